// Slide placeholders: how a placeholder shape binds to the placeholders of its
// layout and master, and what it takes from them (box, text levels, alignment,
// anchor, body settings, geometry and fill).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "drawingml/character.h"
#include "model/placeholder_binding.h"
#include "model/box.h"
#include "model/element.h"
#include "model/slide.h"
#include "pptx/read/body_props.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

// One placeholder shape of a layout or master as the binding reads it.
struct PlaceholderTemplate {
  std::optional<model::Transform> transform;
  // The defRPr of the nine levels of its own a:lstStyle, level 1 first.
  std::vector<drawingml::CharacterProperties> levels;
  BodyProperties body;
  std::optional<std::string> fill;
  std::optional<int64_t> fillAlpha;
  std::optional<model::BackgroundGradient> gradient;
  model::Box<model::PictureFill> pictureFill;
  // The theme colour its own solid fill was written as.
  std::optional<model::ThemeColorRef> fillTheme;
  std::string preset;  // empty when it has no geometry
  std::vector<model::ShapePath> paths;
  // Its part states a geometry or a fill, a rectangle or no fill included:
  // it passes on what it states, not its master's.
  bool statesVisual = false;
  std::optional<uint32_t> idx;
  std::string type;  // placeholder_type of its p:ph
  std::optional<model::TextAnchor> anchor;
  std::optional<model::ParagraphAlign> align;
  // The direction each level of its own a:lstStyle states.
  model::LevelDirections directions;
  model::LevelAligns aligns;
};

// What the placeholders of a part can bind to: the templates of the layout and
// of the master in force (each none when there is none) and the master's three
// text styles.
struct PlaceholderSources {
  const std::vector<PlaceholderTemplate>* layout = nullptr;
  const std::vector<PlaceholderTemplate>* master = nullptr;
  const TextStyleLevels* title_style = nullptr;
  const TextStyleLevels* body_style = nullptr;
  const TextStyleLevels* other_style = nullptr;
};

// Supplied by the presentation reader from the layout and master records that
// the context refers to.
PlaceholderSources placeholder_sources(const ReadContext& context);

// The master text style of a type: "title" the title style, "body" and
// "subTitle" the body style, any other the other style.
const TextStyleLevels* master_style_for_type(const PlaceholderSources& sources, std::string_view type);


struct AmbiguousBinding {};
using PlaceholderMatch = std::variant<std::monostate, const PlaceholderTemplate*, AmbiguousBinding>;

// One list: the first template with the idx wins whatever its type; otherwise
// the templates of the type, among several the single one whose idx (0 when
// unset) equals the wanted idx (0 when none).
PlaceholderMatch match_placeholder(const std::vector<PlaceholderTemplate>& templates, std::string_view type,
                                   std::optional<uint32_t> idx);

// The master's placeholder a placeholder of the type binds to: by type alone
// (match_placeholder without an idx), else the one its type's stand-in
// (master_stand_in_type) binds, where exactly one does.
PlaceholderMatch match_master_placeholder(const std::vector<PlaceholderTemplate>& templates, std::string_view type);

// The layout's match by type and idx, then the master's by type alone, else
// by its type's stand-in (model::bind_on_parts).
model::PartsBinding<PlaceholderTemplate> bind_placeholder(const PlaceholderSources& sources, std::string_view type,
                                                          std::optional<uint32_t> idx);
// The templates of a binding, the layout's first; none when it is ambiguous.
std::optional<std::vector<const PlaceholderTemplate*>> bound_templates(
    const model::PartsBinding<PlaceholderTemplate>& binding);
std::optional<std::vector<const PlaceholderTemplate*>> find_bound_placeholders(const PlaceholderSources& sources,
                                                                                std::string_view type,
                                                                                std::optional<uint32_t> idx);

// What the placeholders a placeholder binds to (its layout's first, then its
// master's; null entries skipped) give it of a field it states none of: the
// first of them that states it. Templates over markup and the model's
// placeholders alike.
template <class Range, class Bound, class Field>
std::optional<Field> first_stated(const Range& bound, std::optional<Field> Bound::*field) {
  for (const Bound* placeholder : bound) {
    if (placeholder != nullptr && placeholder->*field) return placeholder->*field;
  }
  return std::nullopt;
}

// The shape's own body properties with every unset value taken from the first
// template that sets it (the autofit as one unit).
BodyProperties merge_body_properties(BodyProperties own, const std::vector<const PlaceholderTemplate*>& templates);

// What a template passes on of a geometry and fill: a look of its own (a
// geometry or a fill), a plain box (a rectangle or no fill stated, and no
// gradient or picture), or nothing, where the next template's shows.
enum class StatedVisual { Unstated, Plain, Own };
StatedVisual stated_visual(const PlaceholderTemplate& t);

// The geometry and fill a slide placeholder that states neither of its own
// takes from the templates it binds to: the first that has either.
std::optional<model::PlaceholderVisual> bound_visual(const std::vector<const PlaceholderTemplate*>& templates);

// That geometry and fill under other theme colours and mapping: its fill and
// gradient stops written as theme colours take their slots' colours there.
void follow_visual_theme(model::PlaceholderVisual& drawn, const model::ThemeColors& colors,
                         const model::ColorMapping& mapping);

// The alignment and anchor passed on to a placeholder: those of the first
// placeholder bound to that states each (`align`, `anchor`), the alignment
// else its master text style's first level's (`style_align`); left and top
// where nothing states one.
template <class Range, class Bound>
std::pair<model::ParagraphAlign, model::TextAnchor> passed_on_settings(
    const Range& bound, std::optional<model::ParagraphAlign> Bound::*align,
    std::optional<model::TextAnchor> Bound::*anchor, std::optional<model::ParagraphAlign> style_align) {
  return {first_stated(bound, align).value_or(style_align.value_or(model::ParagraphAlign::Left)),
          first_stated(bound, anchor).value_or(model::TextAnchor::Top)};
}

struct StatedColor;  // pptx/read/level_looks.h

// What a slide placeholder bound to the templates (layout's first) shows when
// it states nothing of its own: the text look of their level-1 run defaults
// and the master style of its type, their alignment, anchor and body
// properties. Read in the context of the part that holds the first template;
// `known` holds the colours stated levels gave in that context before (see
// stated_level_looks).
model::PassedOnLook passed_on_look(const ReadContext& context, const std::vector<const PlaceholderTemplate*>& templates,
                                   const TextStyleLevels* master_style, bool title,
                                   std::vector<StatedColor>* known = nullptr);

}  // namespace slides::pptx
