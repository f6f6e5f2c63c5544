// What a shape takes from the theme's format scheme through its style
// references (fillRef, lnRef, effectRef): the record of those references that
// the reader keeps on the shape, and the same looks taken afresh from another
// theme, as the reader would take them from a package that has that theme.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "drawingml/color_map.h"
#include "drawingml/fill.h"
#include "drawingml/theme.h"
#include "model/element.h"
#include "model/slide.h"
#include "model/theme.h"
#include "pptx/read/shape_tree_parts.h"

namespace slides::pptx {

// The model's form of a style reference; none when its colour is not one the
// model keeps.
std::optional<model::StyleReference> model_style_reference(const drawingml::StyleRef& reference);
drawingml::StyleRef drawing_style_ref(const model::StyleReference& reference);

// Which looks came through the references, from the fill and outline readings
// (no fill reading for a fill taken from elsewhere) and the effectRef that the
// effects fell back to.
model::ThemeLookSources theme_look_sources(const ShapeFillReading* fill, const OutlineReading& outline,
                                           const std::optional<drawingml::StyleRef>& effects);

// The theme colours of the element's own solid fill and outline (ownFill,
// ownLine of `sources`): each kept only where the look does not come through
// a style reference, no visible theme reference links it already and the
// colour reproduces the element's `fill` or `line` colour exactly.
void record_own_theme_colors(const ReadContext& context, opc::XmlNode sp_pr, opc::XmlNode style,
                             const std::optional<std::string>& fill, const std::optional<std::string>& line,
                             bool linked_fill, bool linked_line, model::ThemeLookSources& sources);

// A model theme as the reader parses the theme part written from it: its
// colours and fonts, and the fill and line style lists of its format scheme.
drawingml::ParsedTheme parsed_theme_of(const model::Theme& theme);

// A model colour mapping as the reader's colour map: the four mapped names,
// the other scheme names as themselves.
drawingml::ColorMap color_map_of(const model::ColorMapping& mapping);

// A model theme in the form the looks are taken from: as parsed, with its
// effect style list.
struct StyleTheme {
  drawingml::ParsedTheme parsed;
  std::vector<model::ThemeEffectStyle> effects;
};
StyleTheme style_theme_of(const model::Theme& theme);

// The looks the references give under a theme and colour map; only those
// whose source is recorded are set. With `keep_slots` a plain theme colour
// stays the slot it names, as on slides.
struct StyledLooks {
  std::optional<std::string> fill;
  std::optional<int64_t> fillAlpha;
  std::optional<model::BackgroundGradient> gradient;
  std::optional<model::ThemeColorRef> fillTheme;
  std::optional<std::string> lineColor;
  std::optional<model::ThemeColorRef> lineTheme;
  int64_t lineWidth = 0;
  std::string lineDash;
  bool hasLine = false;
  std::optional<model::ShapeEffects> effects;
  bool operator==(const StyledLooks&) const = default;
};
StyledLooks styled_looks(const model::ThemeLookSources& sources, const StyleTheme& theme,
                         const model::ColorMapping& mapping, bool keep_slots);

// The effects an effect style of the list gives through a reference, as the
// reader takes them from the effect style written for it; none for an index
// outside the list or a style without effects.
std::optional<model::ShapeEffects> styled_effects(const ReadContext& context,
                                                  const std::vector<model::ThemeEffectStyle>& styles,
                                                  const model::StyleReference& source);

// The table styles of a table styles part's text read under a model theme and
// the colour map of the first master, as a package holding that theme reads
// them.
std::vector<model::TableStyle> table_styles_under(std::string_view source, const StyleTheme& theme,
                                                 const model::ColorMapping& mapping);

// The element's looks replaced by `next` wherever they still are what
// `previous` gives (a look edited since it was read stays).
void restyle_element(model::ShapeElement& element, const StyledLooks& previous, const StyledLooks& next);
void restyle_element(model::TextElement& element, const StyledLooks& previous, const StyledLooks& next);
// A picture's outline and effects (it takes no fill through a reference).
void restyle_element(model::PictureElement& element, const StyledLooks& previous, const StyledLooks& next);

}  // namespace slides::pptx
