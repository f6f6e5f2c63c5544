// Effects of shapes, runs, theme effect styles and table styles: an a:effectLst
// read into the model's effect record (one shadow, reflection, glow, soft edge
// and fill overlay), with what it cannot keep noted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "drawingml/color.h"
#include "model/fill.h"
#include "opc/xml.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

// The effects of the node's a:effectLst (the node is a p:spPr, an a:rPr, a
// theme a:effectStyle or a table style's properties). `reference` replaces a
// placeholder colour (phClr) in the effects, as an effectRef's colour does.
// None without an effect list or when nothing in it is kept.
std::optional<model::ShapeEffects> read_effects(const ReadContext& context, opc::XmlNode node,
                                                const std::optional<drawingml::Color>& reference,
                                                std::string_view name, LoadNotes& notes);

// The colour of one effect element and its opacity in whole percent (100 when
// it has no alpha; not clamped). None without a colour child (no note) or when
// the colour does not resolve (noted "effect-color").
struct EffectColor {
  std::string color;
  int64_t alpha = 100;
  // The theme colour it was written as, for a colour of its own (not a
  // style reference's placeholder colour).
  std::optional<model::ThemeColorRef> link;
};
std::optional<EffectColor> read_effect_color(const ReadContext& context, opc::XmlNode effect,
                                             const std::optional<drawingml::Color>& reference, std::string_view name,
                                             LoadNotes& notes);

// The same for a colour given as a value (an effect style's, say): none when
// it does not resolve.
std::optional<EffectColor> resolve_effect_color(const ReadContext& context, drawingml::Color color,
                                                const std::optional<drawingml::Color>& reference);

// Drops every "alpha" modifier of the colour, keeping the others in order.
void remove_alpha_transforms(drawingml::Color& color);

// The source text of the node's a:effectLst child; empty without one. `text` is
// the text of the node's document.
std::string effect_list_markup(std::string_view text, opc::XmlNode node);

}  // namespace slides::pptx
