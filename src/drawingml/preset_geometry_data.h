// The raw preset shape table, generated into preset_geometry_data.cpp by
// scripts/gen_preset_geometry.py. Use it through preset_geometry.h.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "drawingml/geometry.h"

namespace slides::drawingml {

// One row of the preset table: the preset's name, its definition as four markup
// texts (the `gd` elements of its avLst, those of its gdLst, its `rect` element
// with its own namespace declaration or an empty text, and the `path` elements of
// its pathLst), and the same definition as indexes into the flat arrays of
// preset_data, from which the evaluator builds a GeometryDefinition.
struct PresetGeometry {
  std::string_view name;
  std::string_view av_list;
  std::string_view gd_list;
  std::string_view rect;
  std::string_view path_list;
  // 1 when the outline at the default adjust values, scaled to the box, is not
  // the same in a square box and in a box twice as wide as tall.
  uint8_t aspect_dependent = 0;
  uint32_t first_adjust = 0;  // into preset_data::guides()
  uint32_t adjust_count = 0;
  uint32_t first_guide = 0;  // into preset_data::guides()
  uint32_t guide_count = 0;
  uint32_t rect_first_arg = 0;  // l, t, r, b in preset_data::args(), or kNoRect
  uint32_t first_path = 0;      // into preset_data::paths()
  uint32_t path_count = 0;
};

namespace preset_data {

inline constexpr uint32_t kNoRect = UINT32_MAX;

struct Guide {
  std::string_view name;
  std::string_view formula;
};

// A path step: its operands are args()[first_arg, first_arg + arg_count).
struct Step {
  PathStepKind kind;
  uint32_t first_arg;
  uint32_t arg_count;
};

// A path: w and h as written (empty when absent), the fill and stroke switches,
// and its steps in steps()[first_step, first_step + step_count).
struct Path {
  std::string_view w;
  std::string_view h;
  bool fill;
  bool stroke;
  uint32_t first_step;
  uint32_t step_count;
};

std::span<const std::string_view> args();
std::span<const Guide> guides();
std::span<const Step> steps();
std::span<const Path> paths();
// The 187 presets in their fixed order.
std::span<const PresetGeometry> presets();

}  // namespace preset_data
}  // namespace slides::drawingml
