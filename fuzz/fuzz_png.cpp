// Decodes arbitrary bytes as a PNG. A refusal must carry its text (none only
// for bytes that are not a PNG); a decoded raster must hold exactly its
// pixels, and, when small enough to re-encode quickly, encoding it and
// decoding the result must give the same pixels back.
// Links: slides_raster
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "raster/png.h"

namespace {

// Rasters up to this many pixel bytes are re-encoded (level 9, twice).
constexpr size_t kRoundTripBytes = size_t{1} << 20;

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace slides::raster;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto decoded = decode_png(bytes);
  if (!decoded.ok()) {
    check((decoded.error().kind == RasterError::Kind::NotPng) == decoded.error().message.empty());
    return 0;
  }
  const RgbaRaster& raster = *decoded;
  check(raster.pixels.size() == uint64_t{raster.width} * raster.height * 4);
  check(raster.pixels.size() <= kMaxDecodedPixelBytes);
  if (raster.pixels.size() > kRoundTripBytes) return 0;
  auto encoded = encode_png(raster);
  check(encoded.ok());
  auto again = decode_png(*encoded);
  check(again.ok());
  check(*again == raster);
  return 0;
}
