// Paragraph properties (a:pPr, a:lvl1pPr … a:lvl9pPr) read into the model's
// ParagraphFormat, and the paragraph formats of a whole text body, one per line
// of its plain text. A zero line spacing reads as unset; a margin or indent
// reads as stated, whatever its value.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "model/text.h"
#include "opc/xml.h"

namespace slides::pptx {

// One paragraph's or list level's properties; the empty format for a null
// node. The alignment is left unset. The direction is the one it states,
// else the one its level draws by `right_to_left_levels` (bit i for level i:
// what the levels of its text give).
model::ParagraphFormat read_paragraph_properties(opc::XmlNode properties, uint16_t right_to_left_levels = 0);

// "l", "ctr", "r", "just"; none for any other value and for none.
std::optional<model::ParagraphAlign> paragraph_align_of(std::optional<std::string_view> algn);

// The formats of a text body: each a:p's properties with its alignment, once
// for the paragraph and once more for each of its line breaks, fitted to the
// "\n"-separated pieces of the text; empty when every piece has the empty format.
// Each direction as read_paragraph_properties gives it.
std::vector<model::ParagraphFormat> read_paragraph_formats(std::string_view text, opc::XmlNode body,
                                                           uint16_t right_to_left_levels = 0);

// The number of "\n"-separated pieces of a text (an empty text is one piece).
size_t text_piece_count(std::string_view text);

// Pads the formats with empty formats or cuts them to the pieces of the text;
// empty when every kept format is the empty format.
std::vector<model::ParagraphFormat> normalize_paragraph_formats(std::string_view text,
                                                                std::vector<model::ParagraphFormat> formats);

// The element-level alignment and the paragraph formats that remain: the
// paragraphs without an alignment take `align` (the first level's), those of
// a deeper level what `levels` (the text's chain of list levels, where
// given) draws at theirs; the first paragraph's alignment becomes the
// element's, and paragraphs that share it drop their own.
struct HoistedAlignment {
  model::ParagraphAlign align = model::ParagraphAlign::Left;
  std::vector<model::ParagraphFormat> paragraphs;
};
HoistedAlignment hoist_paragraph_align(std::string_view text, std::vector<model::ParagraphFormat> formats,
                                       model::ParagraphAlign align, const model::LevelAligns* levels = nullptr);

}  // namespace slides::pptx
