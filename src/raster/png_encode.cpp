// The PNG encoder: signature, IHDR, one IDAT, IEND.
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#include "raster/png.h"
#include "raster/png_format.h"

namespace slides::raster {

namespace {

using png_format::kSignature;
using png_format::paeth;
// A chunk's data length is at most 2^31 - 1 bytes.
constexpr uint64_t kMaxChunkData = 0x7FFFFFFF;
constexpr size_t kFirstDeflateStep = size_t{1} << 16;

void append_be32(std::string& out, uint32_t value) {
  out.push_back(static_cast<char>(value >> 24));
  out.push_back(static_cast<char>(value >> 16));
  out.push_back(static_cast<char>(value >> 8));
  out.push_back(static_cast<char>(value));
}

bool every_pixel_opaque(const RgbaRaster& raster) {
  for (size_t i = 3; i < raster.pixels.size(); i += 4) {
    if (raster.pixels[i] != 255) return false;
  }
  return true;
}

unsigned magnitude(uint8_t byte) { return byte < 128 ? byte : 256u - byte; }

// The three filtered forms of a row besides None, and the choice among the four.
class RowFilters {
 public:
  explicit RowFilters(size_t length) : sub_(length), up_(length), paeth_(length) {}

  // Writes the filter type and the row's bytes in the cheapest form: the
  // smallest sum of signed magnitudes, the earliest of None, Sub, Up, Paeth on
  // a tie. `above` is the unfiltered row above (zeros for the first row).
  void write_cheapest(const uint8_t* row, const uint8_t* above, size_t channels, uint8_t* out) {
    const size_t length = sub_.size();
    uint64_t none = 0, sub = 0, up = 0, paeth_sum = 0;
    for (size_t i = 0; i < length; ++i) {
      const uint8_t x = row[i];
      const uint8_t a = i >= channels ? row[i - channels] : 0;
      const uint8_t c = i >= channels ? above[i - channels] : 0;
      sub_[i] = static_cast<uint8_t>(x - a);
      up_[i] = static_cast<uint8_t>(x - above[i]);
      paeth_[i] = static_cast<uint8_t>(x - paeth(a, above[i], c));
      none += magnitude(x);
      sub += magnitude(sub_[i]);
      up += magnitude(up_[i]);
      paeth_sum += magnitude(paeth_[i]);
    }
    uint8_t type = 0;
    const uint8_t* bytes = row;
    uint64_t score = none;
    if (sub < score) type = 1, bytes = sub_.data(), score = sub;
    if (up < score) type = 2, bytes = up_.data(), score = up;
    if (paeth_sum < score) type = 4, bytes = paeth_.data();
    out[0] = type;
    std::memcpy(out + 1, bytes, length);
  }

 private:
  std::vector<uint8_t> sub_, up_, paeth_;
};

// The bytes of one raster row in `channels` bytes per pixel: the raster's own
// row for 4, else the first three bytes of each pixel gathered into `buffer`.
const uint8_t* row_bytes(const RgbaRaster& raster, uint64_t y, unsigned channels, std::vector<uint8_t>& buffer) {
  const uint8_t* source = raster.pixels.data() + y * raster.width * 4;
  if (channels == 4) return source;
  for (uint64_t x = 0; x < raster.width; ++x) std::memcpy(buffer.data() + 3 * x, source + 4 * x, 3);
  return buffer.data();
}

}  // namespace

std::vector<uint8_t> filter_png_rows(const RgbaRaster& raster, unsigned channels, unsigned strategy) {
  const size_t length = static_cast<size_t>(uint64_t{raster.width} * channels);
  std::vector<uint8_t> out((length + 1) * raster.height);
  std::vector<uint8_t> current(channels == 4 ? 0 : length);
  std::vector<uint8_t> previous(channels == 4 ? 0 : length);
  const std::vector<uint8_t> zero_row(length, 0);
  RowFilters filters(strategy == 0 ? 0 : length);
  const uint8_t* above = zero_row.data();
  uint8_t* target = out.data();
  for (uint64_t y = 0; y < raster.height; ++y, target += length + 1) {
    const uint8_t* row = row_bytes(raster, y, channels, current);
    if (strategy == 0) {
      target[0] = 0;
      std::memcpy(target + 1, row, length);
    } else {
      filters.write_cheapest(row, above, channels, target);
    }
    if (channels == 4) {
      above = row;
    } else {
      std::swap(current, previous);
      above = previous.data();
    }
  }
  return out;
}

namespace {

// Compresses the scanlines into `out`; false, with `out` unfinished, when the
// stream runs to `give_up_at` bytes first.
RasterResult<bool> deflate_rows(const std::vector<uint8_t>& scanlines, int level, uint64_t give_up_at,
                                std::string& out) {
  const RasterError failure{RasterError::Kind::Malformed, texts::kNotCompressible};
  z_stream stream{};
  if (deflateInit(&stream, level) != Z_OK) return err(failure);
  out.clear();
  const uint8_t* input = scanlines.data();
  size_t remaining = scanlines.size();
  uint64_t written = 0;
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    if (written >= give_up_at) {
      deflateEnd(&stream);
      return false;
    }
    if (stream.avail_in == 0 && remaining > 0) {
      const size_t piece = std::min<size_t>(remaining, UINT_MAX);
      stream.next_in = const_cast<Bytef*>(input);
      stream.avail_in = static_cast<uInt>(piece);
      input += piece;
      remaining -= piece;
    }
    if (written == out.size()) out.resize(std::max(kFirstDeflateStep, out.size() * 2));
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + written);
    stream.avail_out = static_cast<uInt>(std::min<uint64_t>(out.size() - written, UINT_MAX));
    status = deflate(&stream, remaining == 0 ? Z_FINISH : Z_NO_FLUSH);
    written = static_cast<uint64_t>(reinterpret_cast<char*>(stream.next_out) - out.data());
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
      deflateEnd(&stream);
      return err(failure);
    }
  }
  deflateEnd(&stream);
  out.resize(static_cast<size_t>(written));
  return written < give_up_at;
}

}  // namespace

RasterResult<std::string> zlib_compress_rows(const std::vector<uint8_t>& scanlines) {
  std::string out;
  SLIDES_TRY(deflate_rows(scanlines, 9, UINT64_MAX, out));
  return out;
}

RasterResult<std::optional<std::string>> zlib_compress_rows(const std::vector<uint8_t>& scanlines, int level,
                                                            uint64_t give_up_at) {
  std::string out;
  if (!SLIDES_TRY(deflate_rows(scanlines, level, give_up_at, out))) return std::optional<std::string>();
  return std::optional<std::string>(std::move(out));
}

std::string write_png_chunk(std::string_view type, std::string_view data) {
  std::string out;
  out.reserve(data.size() + 12);
  append_be32(out, static_cast<uint32_t>(data.size()));
  out.append(type);
  out.append(data);
  uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(type.data()), static_cast<uInt>(type.size()));
  // zlib answers a null buffer with 0, so an empty data part is left out.
  if (!data.empty()) crc = crc32_z(crc, reinterpret_cast<const Bytef*>(data.data()), data.size());
  append_be32(out, static_cast<uint32_t>(crc));
  return out;
}

int png_compression_level(uint64_t scanline_bytes) {
  // The longest chain zlib follows at levels 4 to 9.
  constexpr uint64_t kChains[] = {16, 32, 128, 256, 1024, 4096};
  for (int level = 9; level > kPngLowestLevel; --level) {
    const uint64_t chain = kChains[level - kPngLowestLevel];
    if (scanline_bytes <= kPngSearchBudget / (2 * chain)) return level;
  }
  return kPngLowestLevel;
}

namespace {

// Encodes the raster into `out`; false when no encoding comes to fewer than
// `shorter_than` bytes.
RasterResult<bool> encode_into(const RgbaRaster& raster, uint64_t shorter_than, std::string& out) {
  SLIDES_TRY(check_raster(raster));
  const bool opaque = every_pixel_opaque(raster);
  const unsigned channels = opaque ? 3 : 4;
  // The file around the stream: signature, IHDR, the IDAT frame and IEND.
  constexpr uint64_t kFrame = 8 + 25 + 12 + 12;
  if (shorter_than <= kFrame) return false;
  const int level = png_compression_level((uint64_t{raster.width} * channels + 1) * raster.height);
  // One strategy at a time, so that only one set of scanlines is held; a
  // stream that cannot come out shorter than the kept one is given up.
  std::string kept;
  bool found = false;
  for (unsigned strategy = 0; strategy < 2; ++strategy) {
    const uint64_t give_up_at = found ? kept.size() : shorter_than - kFrame;
    std::string stream;
    if (SLIDES_TRY(deflate_rows(filter_png_rows(raster, channels, strategy), level, give_up_at, stream))) {
      kept = std::move(stream);
      found = true;
    }
  }
  if (!found) return false;
  if (kept.size() > kMaxChunkData) return err(RasterError{RasterError::Kind::Malformed, texts::kNotCompressible});

  std::string header;
  append_be32(header, raster.width);
  append_be32(header, raster.height);
  header.push_back(8);
  header.push_back(static_cast<char>(opaque ? 2 : 6));
  header.append(3, '\0');

  out.assign(kSignature);
  out += write_png_chunk("IHDR", header);
  out += write_png_chunk("IDAT", kept);
  out += write_png_chunk("IEND", {});
  return true;
}

}  // namespace

RasterResult<std::optional<std::string>> encode_png_shorter_than(const RgbaRaster& raster, uint64_t shorter_than) {
  std::string out;
  if (!SLIDES_TRY(encode_into(raster, shorter_than, out))) return std::optional<std::string>();
  return std::optional<std::string>(std::move(out));
}

RasterResult<std::string> encode_png(const RgbaRaster& raster) {
  std::string out;
  SLIDES_TRY(encode_into(raster, UINT64_MAX, out));
  return out;
}

}  // namespace slides::raster
