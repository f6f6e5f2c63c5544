// Paragraph formats beside a text: one per "\n"-separated piece or none at
// all (the pieces of a paragraph that holds line breaks alike), how they
// follow edits, how alignment moves between an element and its paragraphs,
// and the paragraph_format changes applied to a range of paragraphs (their
// request parameters: paragraph_params.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/element.h"
#include "model/text.h"

namespace slides::document {

// What paragraph_format changes in each selected paragraph. For the optional
// fields: none leaves the field, a held none clears it, a held value sets it.
struct ParagraphPatch {
  enum class Level { Unchanged, Set, Promote, Demote };
  Level levelChange = Level::Unchanged;
  uint8_t level = 0;
  std::optional<std::optional<model::ParagraphBullet>> bullet;
  std::optional<std::optional<model::TextSpacing>> lineSpacing;
  std::optional<std::optional<model::TextSpacing>> spaceBefore;
  std::optional<std::optional<model::TextSpacing>> spaceAfter;
  bool empty() const {
    return levelChange == Level::Unchanged && !bullet && !lineSpacing && !spaceBefore && !spaceAfter;
  }
};

size_t paragraph_count(std::string_view text);
bool is_default_paragraph(const model::ParagraphFormat& format);
// Whether any of the formats puts its paragraph below the first list level.
bool has_deeper_levels(const std::vector<model::ParagraphFormat>& formats);

std::vector<model::ParagraphFormat> fit_paragraph_formats(const std::vector<model::ParagraphFormat>& formats,
                                                          size_t count);
// One format per paragraph of the text, never empty.
std::vector<model::ParagraphFormat> paragraph_formats_for_text(std::string_view text,
                                                               const std::vector<model::ParagraphFormat>& formats);
// The fitted list, or none at all when every entry is default.
std::vector<model::ParagraphFormat> normalize_paragraph_formats(std::string_view text,
                                                                const std::vector<model::ParagraphFormat>& formats);

struct HoistedAlign {
  std::vector<model::ParagraphFormat> formats;
  std::optional<model::ParagraphAlign> align;
};
// The first paragraph's alignment becomes the element's; paragraphs keep their
// own only where it differs from that.
HoistedAlign hoist_paragraph_align(std::string_view text, const std::vector<model::ParagraphFormat>& formats,
                                   std::optional<model::ParagraphAlign> element_align);
void hoist_element_paragraph_align(model::TextElement& element);

// Per paragraph of `new_text`, an edited form of `old_text`, the paragraph of
// `old_text` whose format it carries: the paragraph at the same place in the
// unchanged beginning or end, and for a paragraph that begins inside the
// change the paragraph in which the change begins (where it begins at the
// start of a paragraph, that paragraph for the one that runs on into the
// unchanged end, the paragraph before for those a typed line feed ends). A
// text emptied whole carries its first paragraph.
std::vector<size_t> carried_paragraphs(std::string_view old_text, std::string_view new_text);
// The same where the edit says what it left as it was (a splice): the first
// `head` and the last `tail` UTF-16 units of each text.
std::vector<size_t> carried_paragraphs(std::string_view old_text, std::string_view new_text, size_t head,
                                       size_t tail);

// The formats of `old_text` carried over to its edited form `new_text`.
std::vector<model::ParagraphFormat> remap_paragraph_formats(std::string_view old_text,
                                                            const std::vector<model::ParagraphFormat>& formats,
                                                            std::string_view new_text);
// The same with the edit's own ends (see carried_paragraphs).
std::vector<model::ParagraphFormat> remap_paragraph_formats(std::string_view old_text,
                                                            const std::vector<model::ParagraphFormat>& formats,
                                                            std::string_view new_text, size_t head, size_t tail);

// Indices of the "\n"-separated pieces that the range [start, end) touches, or
// that hold the caret, with the other pieces of the paragraphs they are in:
// `line_breaks` (ascending) are the pieces that a line break within a
// paragraph starts, which go on the paragraph before them (as
// model::line_break_lines gives them).
std::vector<size_t> paragraphs_in_range(std::string_view text, size_t start, size_t end,
                                        std::span<const uint32_t> line_breaks = {});

std::vector<model::ParagraphFormat> clear_paragraph_aligns(std::string_view text,
                                                           const std::vector<model::ParagraphFormat>& formats);
std::vector<model::ParagraphFormat> set_paragraph_align_in_range(std::string_view text,
                                                                 const std::vector<model::ParagraphFormat>& formats,
                                                                 size_t start, size_t end,
                                                                 std::optional<model::ParagraphAlign> align,
                                                                 std::span<const uint32_t> line_breaks = {});
std::vector<model::ParagraphFormat> apply_paragraph_patch(std::string_view text,
                                                          const std::vector<model::ParagraphFormat>& formats,
                                                          std::optional<std::pair<size_t, size_t>> range,
                                                          const ParagraphPatch& patch,
                                                          std::span<const uint32_t> line_breaks = {});
model::ParagraphFormat patch_paragraph_format(const model::ParagraphFormat& format, const ParagraphPatch& patch);

}  // namespace slides::document
