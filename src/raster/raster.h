// RGBA rasters and the one error of every raster operation.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/result.h"
#include "raster/pixel_bytes.h"

namespace slides::raster {

// The failure of a raster operation: a kind and, except for NotPng, one fixed text.
struct RasterError {
  enum class Kind {
    NotPng,       // the bytes are not a PNG
    Unsupported,  // a PNG form the decoder refuses
    Malformed,    // damaged or inconsistent data, or a failed compression step
    Dimensions,   // a size that cannot be
  };
  Kind kind = Kind::Malformed;
  std::string_view message;
  bool operator==(const RasterError&) const = default;
};

template <class T>
using RasterResult = Result<T, RasterError>;

// The fixed texts of the raster errors.
namespace texts {
inline constexpr std::string_view kNotDeflate = "сжатие не deflate";
inline constexpr std::string_view kFilterMethod = "род фильтра не нулевой";
inline constexpr std::string_view kInterlaced = "переплетение Adam7";
inline constexpr std::string_view kDepthOrColour = "глубина или род цвета вне восьми бит на канал";
inline constexpr std::string_view kChunkPastEnd = "длина чанка выходит за файл";
inline constexpr std::string_view kHeaderLength = "IHDR не из тринадцати байтов";
inline constexpr std::string_view kNoHeader = "нет IHDR";
inline constexpr std::string_view kNotInflatable = "IDAT не разжимается";
inline constexpr std::string_view kFewerRows = "строк меньше, чем обещал IHDR";
inline constexpr std::string_view kRowFilter = "неизвестный род фильтра строки";
inline constexpr std::string_view kOutsidePalette = "точка вне палитры";
inline constexpr std::string_view kPixelLength = "длина точек не отвечает сторонам";
inline constexpr std::string_view kNotCompressible = "строки не сжимаются";
inline constexpr std::string_view kZeroSide = "сторона не может быть нулевой";
inline constexpr std::string_view kTooManyPixels = "слишком много точек";
inline constexpr std::string_view kNoEnlarging = "растр не увеличивают";
inline constexpr std::string_view kNothingVisible = "видимой части не осталось";
}  // namespace texts

// An image of width x height pixels, 4 bytes each (R, G, B, A; alpha 255 is
// opaque), left to right, rows top to bottom, no padding between rows.
struct RgbaRaster {
  PixelBytes pixels;
  uint32_t width = 0;
  uint32_t height = 0;
  bool operator==(const RgbaRaster&) const = default;
};

// Rasters hold fewer than 2^62 pixels.
inline constexpr uint64_t kPixelCountBound = uint64_t{1} << 62;

// The checks of a raster's sides, made before any pixel memory is reserved:
// no zero side, fewer than 2^62 pixels. The result is the pixel count.
RasterResult<uint64_t> check_sides(uint32_t width, uint32_t height);

// A raster of those sides owning the pixels, after the checks of its sides and
// of the pixel vector's length (exactly width x height x 4 bytes).
RasterResult<RgbaRaster> make_raster(uint32_t width, uint32_t height, PixelBytes pixels);

// The same checks of a raster made elsewhere.
RasterResult<void> check_raster(const RgbaRaster& raster);

}  // namespace slides::raster
