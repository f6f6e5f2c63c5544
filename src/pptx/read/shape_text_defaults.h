// What a shape's text inherits before its runs are read: the per-paragraph run
// defaults of its list levels, the run template of a drawn shape (colour and
// font from its own list style or its theme font reference), and the anchor,
// alignment and paragraph formats of text boxes and drawn shapes.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drawingml/character.h"
#include "model/text.h"
#include "opc/xml.h"
#include "pptx/read/reader_types.h"
#include "pptx/read/run_props.h"

namespace slides::pptx {

// Nine level records of a list style, a placeholder template or a text style.
using LevelList = const std::vector<drawingml::CharacterProperties>*;

// The lvl of the paragraph's a:pPr, 0 to 8 (above 8 gives 8; unreadable 0).
size_t paragraph_level(opc::XmlNode paragraph);

// The level's raw underline value when it is a known underline type.
std::optional<std::string> known_underline_style(const drawingml::CharacterProperties& level);

// What one list level's run properties give the runs of its paragraphs
// that state none of their own: bold, italic, underline (with its style, when
// a known one) and capitals.
model::TextRun level_flags_of(const drawingml::CharacterProperties& level);

// What `given` gives, put under `into` where `into` gives nothing yet: the
// nearest list that sets a flag at a level gives it, an underline's style
// coming with its underline.
void take_level_flags(model::TextRun& into, const model::TextRun& given);

// What the first list of the chain that sets each flag at the level gives.
model::TextRun level_flag_run(std::span<const LevelList> chain, size_t level);

// What each level of the lists (first list first) gives runs stating none of
// their own: bold, italic, underline, underline style and capitals, level 1
// first; empty when no level gives any.
std::vector<model::TextRun> level_flag_runs(std::span<const LevelList> lists);

// One run per paragraph of the body: bold, italic, underline, underline style
// and capitals from the first of `lists` (the body's own a:lstStyle, then what
// it inherits) that sets each at the paragraph's level. Stored under the
// element id in the notes' table when one of them is not blank.
InheritedRuns read_paragraph_run_defaults(const ReadContext& context, opc::XmlNode body,
                                          std::span<const LevelList> lists, const std::string& element_id,
                                          LoadNotes& notes);

struct AnchorAndParagraphs {
  model::TextAnchor anchor = model::TextAnchor::Top;
  model::ParagraphAlign align = model::ParagraphAlign::Left;
  std::vector<model::ParagraphFormat> paragraphs;
};
// The anchor of bodyPr, the paragraph formats and the element alignment (the
// body's own level-1 alignment, else `default_align`, else left). The
// paragraphs' directions as read_paragraph_formats gives them; a paragraph
// of a deeper level that states no alignment shows what `levels` (the
// text's chain of list levels) gives its level, where they are given.
AnchorAndParagraphs read_text_anchor_and_paragraphs(opc::XmlNode body, std::string_view text,
                                                    std::optional<model::ParagraphAlign> default_align,
                                                    uint16_t right_to_left_levels = 0,
                                                    const model::LevelAligns* levels = nullptr);

// bodyPr anchor: "ctr" middle, "b" bottom, "t" top; none for anything else.
std::optional<model::TextAnchor> body_anchor(opc::XmlNode body);

// What a drawn shape's own markup gives the runs of its text that set neither
// colour nor typeface: its list style's first level, else its style's font
// reference, each as written (a theme font stays "+mj-lt" or "+mn-lt"). A text
// naming neither takes the presentation's default text style.
struct ShapeTextTemplate {
  std::optional<drawingml::Color> color;
  bool color_from_reference = false;
  std::optional<std::string> typeface;
};
ShapeTextTemplate read_shape_text_template(opc::XmlNode body, opc::XmlNode style);

// The template resolved into a run's colour and font fields (a theme font and
// colour keeping their links); a colour that does not resolve is noted.
model::TextRun shape_text_template(const ReadContext& context, opc::XmlNode body, opc::XmlNode style,
                                   std::string_view name, LoadNotes& notes);

// The normalised runs of a text with the look's colour and font (as
// shape_text_template gives them) filling those that state no colour or no
// typeface of their own; normalised again where the look gives either.
std::vector<model::TextRun> with_shape_text_look(std::string_view text, std::vector<model::TextRun> runs,
                                                 const model::TextRun& look);

// The runs of a drawn shape's text, with the template's colour and font filling
// the runs that set neither; the template is kept in the notes' table when not blank.
std::vector<model::TextRun> read_shape_text(const ReadContext& context, opc::XmlNode body, const model::TextRun& tmpl,
                                            std::string_view text, const std::string& element_id, LoadNotes& notes);

}  // namespace slides::pptx
