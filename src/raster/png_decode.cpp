// The tolerant PNG decoder.
//
// Memory: the decoder never trusts the sizes a file claims. A header whose
// image would exceed kMaxDecodedPixelBytes is refused before anything is
// reserved; the inflated rows grow in bounded steps as the stream produces
// them, up to one byte past what the header promised; the RGBA pixels are
// reserved only once every promised row has been inflated.
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <utility>

#include "raster/png.h"
#include "raster/png_format.h"

namespace slides::raster {

namespace {

using png_format::kSignature;
using png_format::paeth;
// The least a chunk takes: length, type and CRC.
constexpr size_t kChunkFrame = 12;
// The first step of the inflated buffer; it then doubles up to the promise.
constexpr size_t kFirstInflateStep = size_t{1} << 16;

RasterError malformed(std::string_view message) { return RasterError{RasterError::Kind::Malformed, message}; }
RasterError unsupported(std::string_view message) { return RasterError{RasterError::Kind::Unsupported, message}; }
RasterError dimensions(std::string_view message) { return RasterError{RasterError::Kind::Dimensions, message}; }

uint32_t read_be32(const char* at) {
  const auto* b = reinterpret_cast<const unsigned char*>(at);
  return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | uint32_t{b[3]};
}

// Calls visit(type, data) for each chunk in file order. The walk ends at IEND
// or at a trailing piece too short to be a chunk; a chunk that claims more
// bytes than remain fails it. CRCs are not looked at.
template <class Visit>
RasterResult<void> walk_chunks(std::string_view bytes, Visit&& visit) {
  size_t offset = kSignature.size();
  while (bytes.size() - offset >= kChunkFrame) {
    const uint64_t length = read_be32(bytes.data() + offset);
    const std::string_view type = bytes.substr(offset + 4, 4);
    if (length > bytes.size() - offset - kChunkFrame) return err(malformed(texts::kChunkPastEnd));
    if (type == "IEND") return {};
    SLIDES_TRY(visit(type, bytes.substr(offset + 8, length)));
    offset += kChunkFrame + length;
  }
  return {};
}

bool supported_depth_and_colour(uint8_t depth, uint8_t colour) {
  if (depth == 8) return colour == 0 || colour == 2 || colour == 3 || colour == 4 || colour == 6;
  return (depth == 1 || depth == 2 || depth == 4) && colour == 3;
}

RasterResult<PngHeader> read_header(std::string_view data) {
  if (data.size() != 13) return err(malformed(texts::kHeaderLength));
  if (data[10] != 0) return err(unsupported(texts::kNotDeflate));
  if (data[11] != 0) return err(unsupported(texts::kFilterMethod));
  if (data[12] != 0) return err(unsupported(texts::kInterlaced));
  PngHeader header;
  header.width = read_be32(data.data());
  header.height = read_be32(data.data() + 4);
  if (header.width == 0 || header.height == 0) return err(dimensions(texts::kZeroSide));
  header.bitDepth = static_cast<uint8_t>(data[8]);
  header.colourType = static_cast<uint8_t>(data[9]);
  if (!supported_depth_and_colour(header.bitDepth, header.colourType)) {
    return err(unsupported(texts::kDepthOrColour));
  }
  return header;
}

// What the chunk walk keeps: views into the file, nothing copied.
struct ChunkState {
  std::optional<PngHeader> header;
  std::string_view palette;
  std::string_view transparency;
};

RasterResult<ChunkState> read_chunks(std::string_view bytes) {
  ChunkState state;
  SLIDES_TRY(walk_chunks(bytes, [&state](std::string_view type, std::string_view data) -> RasterResult<void> {
    if (type == "IHDR") {
      state.header = SLIDES_TRY(read_header(data));
    } else if (type == "PLTE") {
      state.palette = data;
    } else if (type == "tRNS") {
      state.transparency = data;
    }
    return {};
  }));
  if (!state.header) return err(malformed(texts::kNoHeader));
  return state;
}

// Inflates one zlib stream fed in pieces into a buffer that grows with what the
// stream produces and stops one byte past the cap it was given.
class BoundedInflate {
 public:
  explicit BoundedInflate(uint64_t cap) : cap_(cap) { ready_ = inflateInit(&stream_) == Z_OK; }
  ~BoundedInflate() {
    if (ready_) inflateEnd(&stream_);
  }
  BoundedInflate(const BoundedInflate&) = delete;
  BoundedInflate& operator=(const BoundedInflate&) = delete;

  // Inflates as much as the piece allows; stops early once done().
  RasterResult<void> feed(std::string_view input) { return pump(input); }

  // Drains what the decompressor still holds; a stream that has neither ended
  // nor reached the cap has run out of input.
  RasterResult<void> finish() {
    SLIDES_TRY(pump(std::string_view()));
    if (!done()) return err(malformed(texts::kNotInflatable));
    return {};
  }

  bool done() const { return ended_ || produced_ == cap_; }
  uint64_t produced() const { return produced_; }
  std::vector<uint8_t> take() && {
    out_.resize(produced_);
    return std::move(out_);
  }

 private:
  RasterResult<void> pump(std::string_view input) {
    if (!ready_) return err(malformed(texts::kNotInflatable));
    while (!done()) {
      if (stream_.avail_in == 0 && !input.empty()) {
        const size_t piece = std::min<size_t>(input.size(), UINT_MAX);
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
        stream_.avail_in = static_cast<uInt>(piece);
        input.remove_prefix(piece);
      }
      make_room();
      const int status = inflate(&stream_, Z_NO_FLUSH);
      produced_ = static_cast<uint64_t>(reinterpret_cast<uint8_t*>(stream_.next_out) - out_.data());
      if (status == Z_STREAM_END) {
        ended_ = true;
      } else if (status == Z_BUF_ERROR && stream_.avail_in == 0 && input.empty()) {
        return {};  // every byte given so far is used; more input may follow
      } else if (status != Z_OK) {
        return err(malformed(texts::kNotInflatable));
      }
    }
    return {};
  }

  // Gives the decompressor room to write: the buffer doubles when full, from a
  // first step, never past the cap.
  void make_room() {
    if (produced_ == out_.size()) {
      const uint64_t grown = std::max<uint64_t>(kFirstInflateStep, uint64_t{out_.size()} * 2);
      out_.resize(static_cast<size_t>(std::min(cap_, grown)));
    }
    stream_.next_out = out_.data() + produced_;
    stream_.avail_out = static_cast<uInt>(std::min<uint64_t>(out_.size() - produced_, UINT_MAX));
  }

  z_stream stream_{};
  bool ready_ = false;
  bool ended_ = false;
  uint64_t cap_;
  uint64_t produced_ = 0;
  std::vector<uint8_t> out_;
};

// The image data of every IDAT chunk, joined in file order, inflated up to one
// byte past the promise.
RasterResult<std::vector<uint8_t>> inflate_image_data(std::string_view bytes, uint64_t promised) {
  BoundedInflate inflater(promised + 1);
  SLIDES_TRY(walk_chunks(bytes, [&inflater](std::string_view type, std::string_view data) -> RasterResult<void> {
    if (type == "IDAT" && !inflater.done()) SLIDES_TRY(inflater.feed(data));
    return {};
  }));
  SLIDES_TRY(inflater.finish());
  if (inflater.produced() < promised) return err(malformed(texts::kFewerRows));
  return std::move(inflater).take();
}

// Reconstructs one row in place; `above` is the reconstructed row above, or
// null for the first row (whose neighbours above count as 0).
bool unfilter_row(uint8_t type, uint8_t* row, const uint8_t* above, size_t length, size_t bpp) {
  switch (type) {
    case 0:
      return true;
    case 1:
      for (size_t i = bpp; i < length; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
      return true;
    case 2:
      if (above != nullptr) {
        for (size_t i = 0; i < length; ++i) row[i] = static_cast<uint8_t>(row[i] + above[i]);
      }
      return true;
    case 3:
      for (size_t i = 0; i < length; ++i) {
        const unsigned a = i >= bpp ? row[i - bpp] : 0;
        const unsigned b = above != nullptr ? above[i] : 0;
        row[i] = static_cast<uint8_t>(row[i] + ((a + b) >> 1));
      }
      return true;
    case 4:
      for (size_t i = 0; i < length; ++i) {
        const int a = i >= bpp ? row[i - bpp] : 0;
        const int b = above != nullptr ? above[i] : 0;
        const int c = above != nullptr && i >= bpp ? above[i - bpp] : 0;
        row[i] = static_cast<uint8_t>(row[i] + paeth(a, b, c));
      }
      return true;
    default:
      return false;
  }
}

void put_pixel(uint8_t* out, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  out[0] = r;
  out[1] = g;
  out[2] = b;
  out[3] = a;
}

// Moves the pixels of an RGBA image over their filter bytes, so that the rows
// lie back to back from the start of the buffer.
void close_up_rgba_rows(std::vector<uint8_t>& data, uint64_t row_bytes, uint64_t stride, uint32_t height) {
  for (uint64_t y = 0; y < height; ++y) {
    std::memmove(data.data() + y * row_bytes, data.data() + y * stride + 1, row_bytes);
  }
  data.resize(static_cast<size_t>(row_bytes * height));
}

// Palette indexes, most significant bits first, to the entries' colours; the
// transparency bytes give the alpha of the entries they reach.
RasterResult<void> expand_palette_row(const uint8_t* row, uint32_t width, unsigned depth, std::string_view palette,
                                      std::string_view transparency, uint8_t* out) {
  const size_t entries = palette.size() / 3;
  const auto* colours = reinterpret_cast<const uint8_t*>(palette.data());
  const auto* alphas = reinterpret_cast<const uint8_t*>(transparency.data());
  const unsigned mask = (1u << depth) - 1;
  for (uint64_t x = 0; x < width; ++x, out += 4) {
    const uint64_t bit = x * depth;
    const size_t index = (row[bit / 8] >> (8 - depth - bit % 8)) & mask;
    if (index >= entries) return err(malformed(texts::kOutsidePalette));
    const uint8_t* rgb = colours + 3 * index;
    put_pixel(out, rgb[0], rgb[1], rgb[2], index < transparency.size() ? alphas[index] : 255);
  }
  return {};
}

// Grey, RGB and grey with alpha rows to RGBA; a tRNS chunk has no effect on them.
void expand_direct_row(const uint8_t* row, uint32_t width, uint8_t colour_type, uint8_t* out) {
  switch (colour_type) {
    case 0:
      for (uint64_t x = 0; x < width; ++x, out += 4) put_pixel(out, row[x], row[x], row[x], 255);
      break;
    case 2:
      for (uint64_t x = 0; x < width; ++x, out += 4, row += 3) put_pixel(out, row[0], row[1], row[2], 255);
      break;
    default:  // 4
      for (uint64_t x = 0; x < width; ++x, out += 4, row += 2) put_pixel(out, row[0], row[0], row[0], row[1]);
      break;
  }
}

RasterResult<void> expand_rows(const PngHeader& header, const PngRowGeometry& geometry, const uint8_t* data,
                               std::string_view palette, std::string_view transparency, uint8_t* out) {
  const uint64_t out_row = uint64_t{header.width} * 4;
  for (uint64_t y = 0; y < header.height; ++y) {
    const uint8_t* row = data + y * geometry.stride + 1;
    uint8_t* target = out + y * out_row;
    if (header.colourType == 3) {
      SLIDES_TRY(expand_palette_row(row, header.width, header.bitDepth, palette, transparency, target));
    } else {
      expand_direct_row(row, header.width, header.colourType, target);
    }
  }
  return {};
}

}  // namespace

unsigned png_channels(uint8_t colour_type) {
  switch (colour_type) {
    case 2:
      return 3;
    case 4:
      return 2;
    case 6:
      return 4;
    default:
      return 1;
  }
}

RasterResult<PngRowGeometry> png_row_geometry(const PngHeader& header) {
  PngRowGeometry geometry;
  // Below 2^32 x 8 x 4 bits: no overflow.
  const uint64_t bits = uint64_t{header.width} * header.bitDepth * png_channels(header.colourType);
  geometry.rowBytes = (bits + 7) / 8;
  geometry.stride = geometry.rowBytes + 1;
  if (__builtin_mul_overflow(geometry.stride, uint64_t{header.height}, &geometry.promised)) {
    return err(dimensions(texts::kTooManyPixels));
  }
  return geometry;
}

RasterResult<void> unfilter_png_rows(const PngHeader& header, std::vector<uint8_t>& data) {
  const PngRowGeometry geometry = SLIDES_TRY(png_row_geometry(header));
  if (data.size() < geometry.promised) return err(malformed(texts::kFewerRows));
  const unsigned bits = header.bitDepth * png_channels(header.colourType);
  const size_t bpp = std::max(1u, (bits + 7) / 8);
  const size_t length = static_cast<size_t>(geometry.rowBytes);
  for (uint64_t y = 0; y < header.height; ++y) {
    uint8_t* line = data.data() + y * geometry.stride;
    const uint8_t* above = y > 0 ? line - geometry.stride + 1 : nullptr;
    if (!unfilter_row(line[0], line + 1, above, length, bpp)) return err(malformed(texts::kRowFilter));
  }
  return {};
}

RasterResult<RgbaRaster> expand_to_rgba(const PngHeader& header, std::vector<uint8_t> data,
                                        std::string_view palette, std::string_view transparency) {
  const PngRowGeometry geometry = SLIDES_TRY(png_row_geometry(header));
  if (data.size() < geometry.promised) return err(malformed(texts::kFewerRows));
  const uint64_t count = SLIDES_TRY(check_sides(header.width, header.height));
  if (header.colourType == 6 && header.bitDepth == 8) {
    close_up_rgba_rows(data, geometry.rowBytes, geometry.stride, header.height);
    return make_raster(header.width, header.height, std::move(data));
  }
  std::vector<uint8_t> pixels(static_cast<size_t>(count * 4));
  SLIDES_TRY(expand_rows(header, geometry, data.data(), palette, transparency, pixels.data()));
  data = {};
  return make_raster(header.width, header.height, std::move(pixels));
}

RasterResult<RgbaRaster> decode_png(std::string_view bytes) {
  if (bytes.size() <= 32 || bytes.substr(0, kSignature.size()) != kSignature) {
    return err(RasterError{RasterError::Kind::NotPng, {}});
  }
  const ChunkState chunks = SLIDES_TRY(read_chunks(bytes));
  const PngHeader& header = *chunks.header;
  const PngRowGeometry geometry = SLIDES_TRY(png_row_geometry(header));
  const uint64_t count = SLIDES_TRY(check_sides(header.width, header.height));
  if (count > kMaxDecodedPixelBytes / 4) return err(dimensions(texts::kTooManyPixels));
  std::vector<uint8_t> rows = SLIDES_TRY(inflate_image_data(bytes, geometry.promised));
  SLIDES_TRY(unfilter_png_rows(header, rows));
  return expand_to_rgba(header, std::move(rows), chunks.palette, chunks.transparency);
}

}  // namespace slides::raster
