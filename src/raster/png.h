// The PNG codec of picture compression.
//
// The decoder is tolerant: it takes 8-bit grey, RGB, grey with alpha and RGBA
// images and palette images of 1, 2, 4 or 8 bits, checks no CRC, reads no
// ancillary chunk besides tRNS, and refuses interlaced images and 16-bit
// samples. The encoder writes a minimal PNG (IHDR, one IDAT, IEND) in colour
// type 2 when every pixel is opaque, else 6, keeping the shorter of two
// filterings compressed at zlib level 9, or lower where its match search
// would pass a budget.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "raster/raster.h"

namespace slides::raster {

// The most bytes of RGBA pixels the decoder makes: the size limit the session
// puts on one media item. A file whose header promises more is refused with
// "слишком много точек" before anything is reserved for it.
inline constexpr uint64_t kMaxDecodedPixelBytes = uint64_t{1} << 26;

// The values the decoder keeps from IHDR.
struct PngHeader {
  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t bitDepth = 0;
  uint8_t colourType = 0;
  bool operator==(const PngHeader&) const = default;
};

// Samples per pixel of a colour type the decoder takes (0, 2, 3, 4, 6).
unsigned png_channels(uint8_t colour_type);

// The row geometry of an image: bytes of one row without its filter byte, the
// stride (row + filter byte) and the size of the whole inflated data.
struct PngRowGeometry {
  uint64_t rowBytes = 0;
  uint64_t stride = 0;
  uint64_t promised = 0;
};
// Fails with "слишком много точек" when the promised size does not fit in 64 bits.
RasterResult<PngRowGeometry> png_row_geometry(const PngHeader& header);

// Decodes a whole PNG file into a raster that owns fresh memory.
RasterResult<RgbaRaster> decode_png(std::string_view bytes);
// The header of a PNG file as decode_png reads it, without its image: the
// failures are decode_png's up to its image data.
RasterResult<PngHeader> read_png_header(std::string_view bytes);

// Undoes the row filters of the inflated data (at least the promised size) in place.
RasterResult<void> unfilter_png_rows(const PngHeader& header, std::span<uint8_t> data);

// Turns unfiltered rows into RGBA.
RasterResult<RgbaRaster> expand_to_rgba(const PngHeader& header, std::span<const uint8_t> data,
                                        std::string_view palette, std::string_view transparency);

// The match search of one encoding is held to this many probes in all:
// scanline bytes times the chain of earlier matches zlib follows at each
// byte, twice over for the two filterings. Level 9 follows up to 4,096 and
// costs a few probes a byte on most pictures but its whole chain on some
// (noise of two values, say): minutes for the largest raster the decoder
// makes. Both filterings are compressed at the highest level whose chain
// keeps them within the budget, and never below kPngLowestLevel, which keeps
// the largest raster the decoder makes within it.
inline constexpr uint64_t kPngSearchBudget = uint64_t{1} << 32;
inline constexpr int kPngLowestLevel = 4;

// The zlib level for scanlines of that many bytes: 9 up to 512 KiB.
int png_compression_level(uint64_t scanline_bytes);

// The PNG bytes of a raster.
RasterResult<std::string> encode_png(const RgbaRaster& raster);
// The PNG bytes of a raster when they come to fewer than `shorter_than` bytes,
// else none: a stream is given up as soon as it runs past what could be kept.
RasterResult<std::optional<std::string>> encode_png_shorter_than(const RgbaRaster& raster, uint64_t shorter_than);

// The filtered scanlines of the whole image: per row a filter-type byte and
// width x channels bytes (channels 3 drops the alpha byte). Strategy 0 writes
// every row unfiltered; strategy 1 picks per row the filter (None, Sub, Up or
// Paeth) whose bytes have the smallest sum of signed magnitudes.
std::vector<uint8_t> filter_png_rows(const RgbaRaster& raster, unsigned channels, unsigned strategy);

// One complete zlib stream of the scanlines at level 9, or "строки не сжимаются".
RasterResult<std::string> zlib_compress_rows(const std::vector<uint8_t>& scanlines);
// The same at another level; none as soon as the stream runs to `give_up_at` bytes.
RasterResult<std::optional<std::string>> zlib_compress_rows(const std::vector<uint8_t>& scanlines, int level,
                                                            uint64_t give_up_at);

// A chunk: big-endian data length, the four type bytes, the data and the
// CRC-32 of type and data.
std::string write_png_chunk(std::string_view type, std::string_view data);

}  // namespace slides::raster
