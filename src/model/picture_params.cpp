/*
 * Checks a JSON value completely before building a crop or tile record from it, so a caller gets a
 * whole record or a fixed message, not a partly filled one. Small helpers turn a missing or
 * mistyped member into a plain failure that the two readers map to their messages.
 */
#include "model/picture_params.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace slides::model {

namespace {

constexpr std::string_view kFlips[] = {"none", "x", "y", "xy"};
constexpr std::string_view kAligns[] = {"tl", "t", "tr", "l", "ctr", "r", "bl", "b", "br"};

// False for a missing or non-string value; the match is exact, so "CTR" is refused.
template <size_t N>
bool is_one_of(const json::Value* value, const std::string_view (&names)[N]) {
  return value != nullptr && value->is_string() &&
         std::find(std::begin(names), std::end(names), value->as_string()) != std::end(names);
}

std::optional<double> positive_scale(const json::Value* value) {
  const std::optional<double> v = value != nullptr ? value->to_f64() : std::nullopt;
  if (!v || !std::isfinite(*v) || *v <= 0) return std::nullopt;
  return v;
}

}  // namespace

Result<std::optional<Crop>, std::string> parse_crop_param(const json::Value* value) {
  // A missing value is an error, while an explicit null below is a valid request for no crop.
  if (value == nullptr) return err(std::string(kCropShapeReason));
  if (value->is_null()) return std::optional<Crop>{};
  if (!value->is_object()) return err(std::string(kCropShapeReason));
  double sides[4] = {};
  // The order matters: Crop is filled by position from these four.
  const char* keys[4] = {"left", "top", "right", "bottom"};
  for (int i = 0; i < 4; ++i) {
    const json::Value* side = value->get(keys[i]);
    if (side == nullptr || !side->is_number()) return err(std::string(kCropShapeReason));
    sides[i] = *side->to_f64();
  }
  const Crop crop{sides[0], sides[1], sides[2], sides[3]};
  // Opposite shares must add up to less than 1: 0.5 and 0.5 leave nothing and fail, 0.4 and 0.5
  // leave a tenth.
  if (crop.left + crop.right >= 1 || crop.top + crop.bottom >= 1) return err(std::string(kCropVisibleReason));
  if (crop == Crop{}) return std::optional<Crop>{};
  return std::optional<Crop>(crop);
}

Result<PictureTile, std::string> parse_tile_param(const json::Value& value) {
  const std::optional<int64_t> x = value.get("x") != nullptr ? value.get("x")->to_i64() : std::nullopt;
  const std::optional<int64_t> y = value.get("y") != nullptr ? value.get("y")->to_i64() : std::nullopt;
  const std::optional<double> scale_x = positive_scale(value.get("scaleX"));
  const std::optional<double> scale_y = positive_scale(value.get("scaleY"));
  const json::Value* flip = value.get("flip");
  const json::Value* align = value.get("align");
  // Passing is_one_of also proves that flip and align are present strings, which the as_string
  // calls below rely on.
  if (!x || !y || !scale_x || !scale_y || !is_one_of(flip, kFlips) || !is_one_of(align, kAligns)) {
    return err(std::string(kTileReason));
  }
  return PictureTile{*x, *y, *scale_x, *scale_y, flip->as_string(), align->as_string()};
}

}  // namespace slides::model
