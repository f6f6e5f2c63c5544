// The model's record of a theme part, with a typed copy of its format scheme.
#pragma once

#include <optional>

#include "model/theme.h"
#include "opc/xml.h"

namespace slides::pptx {

// The fill, line and effect style lists of the first a:fmtScheme of the
// document; none when it has none. A missing list is an empty one.
std::optional<model::ThemeFormats> read_theme_formats(const opc::XmlDocument& document);

// One entry of a:fillStyleLst: "other" for whatever the model does not describe.
model::ThemeFillStyle read_theme_fill_style(opc::XmlNode element);
// One a:ln of a:lnStyleLst.
model::ThemeLineStyle read_theme_line_style(opc::XmlNode element);
// One a:effectStyle of a:effectStyleLst.
model::ThemeEffectStyle read_theme_effect_style(opc::XmlNode element);
// The colour that a fill or effect element holds as its first child; none when
// it is not one the model keeps or a transform does not read.
std::optional<model::StyleColor> read_style_color(opc::XmlNode fill);

}  // namespace slides::pptx
