// The DrawingML preset shapes: lookups over the preset table and the evaluation
// of a preset's outline and text rectangle at a shape's size with its adjust
// values.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drawingml/geometry.h"
#include "drawingml/preset_geometry_data.h"
#include "model/element.h"

namespace slides::drawingml {

// The 187 presets in their fixed order.
std::span<const PresetGeometry> preset_geometries();

// The preset of exactly that name (case-sensitive), or null.
const PresetGeometry* find_preset_geometry(std::string_view name);

// The aspect flag of the named preset; 0 for a name outside the table.
int preset_geometry_flag(std::string_view name);

// The preset's definition with the shape's adjust values: the shape's values
// first, in order, then the preset's defaults that none of them names. None for
// a name outside the table.
std::optional<GeometryDefinition> preset_definition(std::string_view name,
                                                    std::span<const model::ShapeAdjust> adjust);

// The same definition as one DrawingML `geom` element. The adjust names and
// formulas are escaped, so no value can break or add markup.
std::optional<std::string> render_preset_definition(std::string_view name,
                                                    std::span<const model::ShapeAdjust> adjust);

// The preset's outline at a box of width w and height h; none for a name outside
// the table.
std::optional<std::vector<model::ShapePath>> preset_paths(std::string_view name,
                                                          std::span<const model::ShapeAdjust> adjust,
                                                          double w, double h);

// The preset's text rectangle at a box of width w and height h; none for a name
// outside the table, for a preset without one, when it is the whole box and
// when it cannot be given as shares of the box (no width or no height).
std::optional<TextRect> preset_text_rect(std::string_view name, std::span<const model::ShapeAdjust> adjust,
                                         double w, double h);

// Whether a preset shape's outline must be evaluated rather than described by
// its name alone: when it has adjust values, or when its outline depends on the
// aspect ratio and the box is not square. The same rule decides whether a preset
// shape gets a text rectangle. Width and height are the shape's extents in EMU.
bool preset_needs_evaluation(std::string_view name, std::span<const model::ShapeAdjust> adjust, int64_t width,
                             int64_t height);

// What a shape keeps of its geometry: the preset's name ("custGeom" for a custom
// geometry) and its evaluated paths, possibly none.
struct ShapeGeometry {
  std::string preset;
  std::vector<model::ShapePath> paths;
  bool operator==(const ShapeGeometry&) const = default;
};

// A preset shape's geometry: the name as written and, when the rule above asks
// for it, the evaluated paths (none otherwise, and none for a name outside the
// table).
ShapeGeometry preset_shape_geometry(std::string_view name, std::span<const model::ShapeAdjust> adjust,
                                    int64_t width, int64_t height);

// The text rectangle of a preset shape under the same rule; none when the rule
// does not ask for evaluation.
std::optional<TextRect> preset_shape_text_rect(std::string_view name,
                                               std::span<const model::ShapeAdjust> adjust, int64_t width,
                                               int64_t height);

// What an element drawn from a preset keeps of its outline at its box, exactly
// as reading the element gives it: the paths and the text rectangle (in
// fractions of the box) under the evaluation rule above, none of either when
// the rule does not ask for them or the name is outside the table.
std::optional<model::TextRect> preset_box_text_rect(std::string_view name, std::span<const model::ShapeAdjust> adjust,
                                                   int64_t width, int64_t height);
struct PresetOutline {
  std::vector<model::ShapePath> paths;
  std::optional<model::TextRect> textRect;
};
PresetOutline preset_outline(std::string_view name, std::span<const model::ShapeAdjust> adjust, int64_t width,
                             int64_t height);

// Whether the paths are the named preset's outline, without adjust values of
// its own, for a box of that size: an outline that can be drawn again for
// another box. Never for no name or a custom geometry ("custGeom").
bool is_plain_preset_outline(std::string_view name, const std::vector<model::ShapePath>& paths, int64_t width,
                             int64_t height);

}  // namespace slides::drawingml
