/*
 * Cuts edges off a raster or shrinks it by picking source pixels. Both operations check the new
 * sides before allocating, copy pixels into a fresh buffer and pass it to make_raster, which
 * checks the result again. When nothing would change, they return a copy of the input.
 */
#include "raster/resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace slides::raster {

namespace {

RasterError dimensions_error(std::string_view message) { return RasterError{RasterError::Kind::Dimensions, message}; }

// What remains of a side of n pixels without `from` pixels at its start and
// `to` at its end; none when nothing does.
std::optional<uint32_t> kept_side(uint32_t n, uint32_t from, uint32_t to) {
  // Clamping to 0 keeps the unsigned subtraction from wrapping. With n = 10, from = 3 and to = 2
  // the result is 5; with to = 7 nothing remains.
  const uint32_t after_start = from > n ? 0 : n - from;
  if (to >= after_start) return std::nullopt;
  return after_start - to;
}

}  // namespace

uint32_t share_pixels(double share, uint32_t n) {
  // NaN and both infinities count as no share, so an infinite share gives 0, not the whole side.
  if (!std::isfinite(share) || share <= 0) return 0;
  const double pixels = std::floor(std::min(share, 1.0) * n);
  if (pixels >= static_cast<double>(std::numeric_limits<uint32_t>::max())) return std::numeric_limits<uint32_t>::max();
  return static_cast<uint32_t>(pixels);
}

RasterResult<RgbaRaster> crop_fractions(const RgbaRaster& raster, double left, double top, double right,
                                        double bottom) {
  SLIDES_TRY(check_raster(raster));
  // Each share is taken of the full side, not of what the opposite cut leaves: 0.5 from the left
  // and 0.5 from the right of 10 columns leave none.
  const uint32_t from_left = share_pixels(left, raster.width);
  const auto width = kept_side(raster.width, from_left, share_pixels(right, raster.width));
  if (!width) return err(dimensions_error(texts::kNothingVisible));
  const uint32_t from_top = share_pixels(top, raster.height);
  const auto height = kept_side(raster.height, from_top, share_pixels(bottom, raster.height));
  if (!height) return err(dimensions_error(texts::kNothingVisible));
  if (*width == raster.width && *height == raster.height && from_left == 0 && from_top == 0) return raster;

  const uint64_t count = SLIDES_TRY(check_sides(*width, *height));
  PixelBytes pixels(static_cast<size_t>(count * 4));
  const uint64_t source_row = uint64_t{raster.width} * 4;
  const uint64_t kept_row = uint64_t{*width} * 4;
  for (uint64_t y = 0; y < *height; ++y) {
    std::memcpy(pixels.data() + y * kept_row, raster.pixels.data() + (from_top + y) * source_row + from_left * 4,
                kept_row);
  }
  return make_raster(*width, *height, std::move(pixels));
}

RasterResult<RgbaRaster> downscale_nearest(const RgbaRaster& raster, uint32_t width, uint32_t height) {
  const uint64_t count = SLIDES_TRY(check_sides(width, height));
  if (width > raster.width || height > raster.height) return err(dimensions_error(texts::kNoEnlarging));
  SLIDES_TRY(check_raster(raster));
  if (width == raster.width && height == raster.height) return raster;

  std::vector<uint32_t> columns(width);
  // Rounding down keeps the last index inside the source: 10 columns reduced to 4 take 0, 2, 5 and
  // 7. The table is computed once and reused for each row.
  for (uint64_t x = 0; x < width; ++x) columns[x] = static_cast<uint32_t>(uint64_t{raster.width} * x / width);
  PixelBytes pixels(static_cast<size_t>(count * 4));
  const uint64_t source_row = uint64_t{raster.width} * 4;
  uint8_t* out = pixels.data();
  for (uint64_t y = 0; y < height; ++y) {
    const uint8_t* row = raster.pixels.data() + (uint64_t{raster.height} * y / height) * source_row;
    for (uint32_t column : columns) {
      std::memcpy(out, row + uint64_t{column} * 4, 4);
      out += 4;
    }
  }
  return make_raster(width, height, std::move(pixels));
}

}  // namespace slides::raster
