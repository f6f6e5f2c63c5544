// Services of the shape-tree readers that the presentation reader calls on
// presentation-level markup: the model theme of a theme part, picture fills and
// gradient paths.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "drawingml/color_map.h"
#include "drawingml/fill.h"
#include "drawingml/theme.h"
#include "model/fill.h"
#include "model/theme.h"
#include "opc/relationships.h"
#include "opc/xml.h"

namespace slides::pptx {

// The model theme of a theme part: id, colorsId and fontsId its base name, the
// parsed name, colours and fonts, variant 1 and its format scheme.
model::Theme theme_from_parsed(std::string_view part_name, const drawingml::ParsedTheme& parsed,
                               const opc::XmlDocument& document);

// The picture of a picture fill as the model keeps it, or a short reason why
// it cannot be kept ("without-media", "linked", "outside-package" …).
Result<model::PictureFill, std::string> read_picture_fill(const drawingml::BlipFill& fill,
                                                          const std::vector<opc::Relationship>& relationships,
                                                          const drawingml::ParsedTheme& theme,
                                                          const drawingml::ColorMap& map);

// The path of a path gradient with its insets in percent; none for a linear
// gradient; an error for a path kind other than "rect", "shape" and "circle".
Result<std::optional<model::GradientPath>, std::string> convert_gradient_path(
    const std::optional<drawingml::GradPath>& path);

}  // namespace slides::pptx
