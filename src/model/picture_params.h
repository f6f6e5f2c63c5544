// Readers of the crop and tile parameters of the picture operations; each
// gives its record or its one message.
#pragma once

#include <optional>
#include <string>

#include "base/json/value.h"
#include "base/result.h"
#include "model/fill.h"

namespace slides::model {

inline constexpr std::string_view kCropShapeReason = "crop must be null or { left, top, right, bottom } finite shares";
inline constexpr std::string_view kCropVisibleReason = "crop must leave a visible part of the picture";
inline constexpr std::string_view kTileReason =
    "tile must be { x, y: whole EMU; scaleX, scaleY: percent above 0; flip; align }";

// A crop object of four numbers whose opposite sides leave part of the picture;
// null and four zeros give no crop. A missing value (null pointer) fails.
Result<std::optional<Crop>, std::string> parse_crop_param(const json::Value* value);

// A tile object: integer x and y, positive finite scaleX and scaleY, a flip
// (none, x, y, xy) and an alignment (tl, t, tr, l, ctr, r, bl, b, br).
Result<PictureTile, std::string> parse_tile_param(const json::Value& value);

}  // namespace slides::model
