/*
 * Validates a raster in one chain: make_raster runs check_raster on the value it has just built,
 * and check_raster begins with check_sides, so a bad side is reported before a wrong pixel length.
 */
#include "raster/raster.h"

#include <utility>

namespace slides::raster {

RasterResult<uint64_t> check_sides(uint32_t width, uint32_t height) {
  if (width == 0 || height == 0) return err(RasterError{RasterError::Kind::Dimensions, texts::kZeroSide});
  // Both sides are below 2^32, so the product fits in 64 bits.
  const uint64_t count = uint64_t{width} * height;
  if (count >= kPixelCountBound) return err(RasterError{RasterError::Kind::Dimensions, texts::kTooManyPixels});
  return count;
}

RasterResult<void> check_raster(const RgbaRaster& raster) {
  const uint64_t count = SLIDES_TRY(check_sides(raster.width, raster.height));
  // count is below 2^62, so count * 4 stays below 2^64 and cannot wrap.
  if (raster.pixels.size() != count * 4) {
    return err(RasterError{RasterError::Kind::Malformed, texts::kPixelLength});
  }
  return {};
}

RasterResult<RgbaRaster> make_raster(uint32_t width, uint32_t height, PixelBytes pixels) {
  RgbaRaster raster{std::move(pixels), width, height};
  SLIDES_TRY(check_raster(raster));
  return raster;
}

}  // namespace slides::raster
