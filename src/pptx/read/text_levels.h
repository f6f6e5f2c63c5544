// List styles: the per-level run defaults and level-1 alignment of text styles,
// the model's list levels, and the spacing and typeface values of paragraph and
// run properties.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawingml/character.h"
#include "model/slide.h"
#include "model/text.h"
#include "opc/xml.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

inline constexpr size_t LIST_LEVELS = 9;

// The a:defRPr of a:lvl1pPr … a:lvl9pPr of a text or list style, level 1 first:
// an empty record for a missing level, nine for a null element.
std::vector<drawingml::CharacterProperties> read_master_text_styles(opc::XmlNode style);

// Both of the above, with the direction each level states.
TextStyleLevels read_text_style_levels(opc::XmlNode style);

// The direction each level (a:lvl1pPr … a:lvl9pPr) of a text or list style
// states by its rtl; none for a null element.
model::LevelDirections read_level_directions(opc::XmlNode style);
// The alignment each level of a text or list style states by its algn; none
// for a null element.
model::LevelAligns read_level_aligns(opc::XmlNode style);

// The levels first..last (0 to 8) of a list style that set anything, in order.
std::vector<model::LevelStyle> read_list_levels(opc::XmlNode list_style, size_t first, size_t last);
// Level i (0 to 8), or none when the element is missing or sets nothing.
std::optional<model::LevelStyle> read_list_level(opc::XmlNode list_style, size_t level);

// The flags a level style read from a list level states, as the run
// properties of that level's markup state them: bold, italic, capitals and
// underline (its style is not kept).
drawingml::CharacterProperties level_flag_properties(const model::LevelStyle& level);

// Those flags with the typeface the level names, as written.
drawingml::CharacterProperties level_letter_properties(const model::LevelStyle& level);

// lnSpc, spcBef or spcAft: a:spcPts in points (hundredths, rounded) or a:spcPct
// as a proportion in whole percents; none when neither reads.
std::optional<model::TextSpacing> read_spacing_value(opc::XmlNode spacing);

// The typeface of the run properties' child named "ea" or "cs"; none when
// missing or empty.
std::optional<std::string> read_typeface_child(opc::XmlNode run_properties, std::string_view name);

}  // namespace slides::pptx
