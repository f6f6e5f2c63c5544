// The five parts of a new SmartArt diagram written from its shapes, and the
// graphic frame that refers to them: the drawing draws each shape with every
// look the model holds of it; the data, layout, quick style and colours
// describe a horizontal list of boxes, one per shape.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/element.h"
#include "pptx/markup/markup_prefixes.h"

namespace slides::pptx {

inline constexpr std::string_view kDiagramUniqueId = "urn:vellumark:slides:smartart:row";
inline constexpr std::string_view kDiagramTitle = "Horizontal list";
inline constexpr std::string_view kDiagramColorCategory = "accent1";

// "{00000000-0000-RRRR-0000-NNNNNNNNNNNN}": role and number in decimal.
std::string diagram_model_id(uint32_t role, uint64_t number);

// The drawing part: each shape as the model holds it, its picture fill where
// `pictures` gives the relationship of its picture (by the shape's position).
std::string diagram_drawing_xml(const std::vector<model::ShapeElement>& shapes,
                                std::span<const std::optional<std::string>> pictures = {});
std::string write_default_smartart(const std::vector<model::ShapeElement>& shapes, std::string_view drawing_relationship);
std::string diagram_layout_xml(std::string_view unique_id, std::string_view title);
std::string diagram_quick_style_xml(std::string_view unique_id, std::string_view title);
std::string diagram_colors_xml(std::string_view unique_id, std::string_view title, std::string_view category);

struct DiagramRelationships {
  std::string data, layout, quick_style, colors;
};
std::string diagram_frame_markup(const markup::MarkupPrefixes& prefixes, uint32_t shape_id,
                                 const model::OpaqueElement& element, const DiagramRelationships& relationships);

}  // namespace slides::pptx
