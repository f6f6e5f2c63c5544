// The tolerant PNG decoder.
//
// Memory: the decoder never trusts the sizes a file claims. A header whose
// image would exceed kMaxDecodedPixelBytes is refused before anything is
// reserved. The stream is inflated a row at a time into two row buffers that
// grow in bounded steps as bytes arrive, and each finished row is expanded
// into the RGBA pixels, which grow a row at a time; the stream is read up to
// one byte past what the header promised.
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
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
// The first step of a row's buffer; it then doubles up to the stride.
constexpr uint64_t kFirstRowStep = uint64_t{1} << 16;

RasterError malformed(std::string_view message) { return RasterError{RasterError::Kind::Malformed, message}; }
RasterError unsupported(std::string_view message) { return RasterError{RasterError::Kind::Unsupported, message}; }
RasterError dimensions(std::string_view message) { return RasterError{RasterError::Kind::Dimensions, message}; }

uint32_t read_be32(const char* at) {
  const auto* b = reinterpret_cast<const unsigned char*>(at);
  return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | uint32_t{b[3]};
}

// The chunks of a file in order, from the one after the signature. The walk
// ends at IEND or at a trailing piece too short to be a chunk; a chunk that
// claims more bytes than remain fails it. CRCs are not looked at.
class ChunkCursor {
 public:
  struct Chunk {
    std::string_view type;
    std::string_view data;
  };
  explicit ChunkCursor(std::string_view bytes) : bytes_(bytes) {}

  // The next chunk before IEND, none at the end of the walk.
  RasterResult<std::optional<Chunk>> next() {
    if (bytes_.size() - offset_ < kChunkFrame) return std::optional<Chunk>();
    const uint64_t length = read_be32(bytes_.data() + offset_);
    const std::string_view type = bytes_.substr(offset_ + 4, 4);
    if (length > bytes_.size() - offset_ - kChunkFrame) return err(malformed(texts::kChunkPastEnd));
    if (type == "IEND") {
      offset_ = bytes_.size();
      return std::optional<Chunk>();
    }
    const Chunk chunk{type, bytes_.substr(offset_ + 8, length)};
    offset_ += kChunkFrame + length;
    return std::optional<Chunk>(chunk);
  }

 private:
  std::string_view bytes_;
  size_t offset_ = kSignature.size();
};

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
  ChunkCursor cursor(bytes);
  while (auto chunk = SLIDES_TRY(cursor.next())) {
    if (chunk->type == "IHDR") {
      state.header = SLIDES_TRY(read_header(chunk->data));
    } else if (chunk->type == "PLTE") {
      state.palette = chunk->data;
    } else if (chunk->type == "tRNS") {
      state.transparency = chunk->data;
    }
  }
  if (!state.header) return err(malformed(texts::kNoHeader));
  return state;
}

// The image data of every IDAT chunk, joined in file order, inflated as one
// zlib stream on demand. The file's chunks have been walked once already, so
// the walk here meets no broken chunk.
class ImageDataStream {
 public:
  explicit ImageDataStream(std::string_view bytes) : chunks_(bytes) { ready_ = inflateInit(&stream_) == Z_OK; }
  ~ImageDataStream() {
    if (ready_) inflateEnd(&stream_);
  }
  ImageDataStream(const ImageDataStream&) = delete;
  ImageDataStream& operator=(const ImageDataStream&) = delete;

  // Inflates into out[0, n); the count written is below n only when the stream
  // ended. Corrupt data, a wrong check value and input that ends before the
  // stream does are failures.
  RasterResult<size_t> read(uint8_t* out, size_t n) {
    if (!ready_) return err(malformed(texts::kNotInflatable));
    size_t written = 0;
    while (written < n && !ended_) {
      if (stream_.avail_in == 0) load_input();
      stream_.next_out = out + written;
      stream_.avail_out = static_cast<uInt>(std::min<size_t>(n - written, UINT_MAX));
      // Without input the decompressor may still hold output; Z_BUF_ERROR says it holds none.
      const int status = inflate(&stream_, Z_NO_FLUSH);
      written = static_cast<size_t>(stream_.next_out - out);
      if (status == Z_STREAM_END) {
        ended_ = true;
      } else if (status != Z_OK) {
        return err(malformed(texts::kNotInflatable));
      }
    }
    return written;
  }

 private:
  // Points the decompressor at the next piece of image data, if any is left.
  void load_input() {
    while (pending_.empty()) {
      auto chunk = chunks_.next();
      if (!chunk.ok() || !chunk.value()) return;
      if (chunk.value()->type == "IDAT") pending_ = chunk.value()->data;
    }
    const size_t piece = std::min<size_t>(pending_.size(), UINT_MAX);
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(pending_.data()));
    stream_.avail_in = static_cast<uInt>(piece);
    pending_.remove_prefix(piece);
  }

  ChunkCursor chunks_;
  std::string_view pending_;
  z_stream stream_{};
  bool ready_ = false;
  bool ended_ = false;
};

// Reconstructs one row in place from the row above (all zero for the first
// row, which callers give as null). a is the byte one pixel to the left, b the
// byte above, c the byte above and to the left.
bool unfilter_row(uint8_t type, uint8_t* row, const uint8_t* above, size_t length, size_t bpp) {
  const size_t lead = std::min(bpp, length);  // bytes without a left neighbour
  switch (type) {
    case 0:
      return true;
    case 1:
      for (size_t i = bpp; i < length; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
      return true;
    case 2:
      if (above == nullptr) return true;
      for (size_t i = 0; i < length; ++i) row[i] = static_cast<uint8_t>(row[i] + above[i]);
      return true;
    case 3:
      if (above == nullptr) {
        for (size_t i = bpp; i < length; ++i) row[i] = static_cast<uint8_t>(row[i] + (row[i - bpp] >> 1));
        return true;
      }
      for (size_t i = 0; i < lead; ++i) row[i] = static_cast<uint8_t>(row[i] + (above[i] >> 1));
      for (size_t i = bpp; i < length; ++i) {
        row[i] = static_cast<uint8_t>(row[i] + ((unsigned{row[i - bpp]} + above[i]) >> 1));
      }
      return true;
    case 4:
      if (above == nullptr) return unfilter_row(1, row, nullptr, length, bpp);  // Paeth of (a, 0, 0) is a
      for (size_t i = 0; i < lead; ++i) row[i] = static_cast<uint8_t>(row[i] + above[i]);
      for (size_t i = bpp; i < length; ++i) {
        row[i] = static_cast<uint8_t>(row[i] + paeth(row[i - bpp], above[i], above[i - bpp]));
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

// Grey, RGB, grey with alpha and RGBA rows to RGBA; a tRNS chunk has no effect on them.
void expand_direct_row(const uint8_t* row, uint32_t width, uint8_t colour_type, uint8_t* out) {
  switch (colour_type) {
    case 0:
      for (uint64_t x = 0; x < width; ++x, out += 4) put_pixel(out, row[x], row[x], row[x], 255);
      break;
    case 2:
      for (uint64_t x = 0; x < width; ++x, out += 4, row += 3) put_pixel(out, row[0], row[1], row[2], 255);
      break;
    case 4:
      for (uint64_t x = 0; x < width; ++x, out += 4, row += 2) put_pixel(out, row[0], row[0], row[0], row[1]);
      break;
    default:  // 6
      std::memcpy(out, row, size_t{width} * 4);
      break;
  }
}

// Expands one unfiltered row (without its filter byte) into RGBA.
RasterResult<void> expand_row(const PngHeader& header, const uint8_t* row, std::string_view palette,
                              std::string_view transparency, uint8_t* out) {
  if (header.colourType == 3) {
    return expand_palette_row(row, header.width, header.bitDepth, palette, transparency, out);
  }
  expand_direct_row(row, header.width, header.colourType, out);
  return {};
}

size_t bytes_per_pixel(const PngHeader& header) {
  const unsigned bits = header.bitDepth * png_channels(header.colourType);
  return std::max(1u, (bits + 7) / 8);
}

// Turns the inflated stream into RGBA a row at a time: each row is
// reconstructed against the one above and expanded into the pixels, which grow
// as rows arrive. Only two rows of the stream are held, and those too grow as
// their bytes arrive, so memory follows the data, never the header's promise.
// The first failing row filter or palette index is remembered, not returned:
// the stream is read to its promised end first, as its own failures come first.
class RowDecoder {
 public:
  RowDecoder(const PngHeader& header, const PngRowGeometry& geometry, std::string_view palette,
             std::string_view transparency)
      : header_(header), geometry_(geometry), palette_(palette), transparency_(transparency),
        bpp_(bytes_per_pixel(header)), pixel_row_(uint64_t{header.width} * 4) {}

  // Reads every promised row, then one byte more at most.
  RasterResult<void> read(ImageDataStream& stream) {
    while (rows_ < header_.height) {
      if (!make_room()) return err(dimensions(texts::kTooManyPixels));
      const size_t wanted = static_cast<size_t>(current_.size() - filled_);
      const size_t got = SLIDES_TRY(stream.read(current_.data() + filled_, wanted));
      filled_ += got;
      if (filled_ == geometry_.stride) {
        SLIDES_TRY(take_row());
      } else if (got < wanted) {
        return err(malformed(texts::kFewerRows));
      }
    }
    uint8_t surplus = 0;
    SLIDES_TRY(stream.read(&surplus, 1));
    return {};
  }

  RasterResult<RgbaRaster> raster() && {
    if (row_error_) return err(*row_error_);
    if (palette_error_) return err(*palette_error_);
    pixels_.shrink_to_fit();
    return make_raster(header_.width, header_.height, std::move(pixels_));
  }

 private:
  // Room for the next bytes of the current row: it doubles from a first step
  // up to the stride as the row fills.
  bool make_room() {
    if (filled_ < current_.size()) return true;
    const uint64_t grown = std::max<uint64_t>(kFirstRowStep, current_.size() * 2);
    return current_.resize_uninitialised(static_cast<size_t>(std::min(geometry_.stride, grown)));
  }

  RasterResult<void> take_row() {
    if (!row_error_) {
      const uint8_t* above = rows_ > 0 ? above_.data() + 1 : nullptr;
      if (!unfilter_row(current_[0], current_.data() + 1, above, geometry_.rowBytes, bpp_)) {
        row_error_ = malformed(texts::kRowFilter);
      } else if (!palette_error_) {
        if (!pixels_.resize_uninitialised(static_cast<size_t>((rows_ + 1) * pixel_row_))) {
          return err(dimensions(texts::kTooManyPixels));
        }
        auto expanded = expand_row(header_, current_.data() + 1, palette_, transparency_,
                                   pixels_.data() + rows_ * pixel_row_);
        if (!expanded.ok()) palette_error_ = expanded.error();
      }
    }
    std::swap(above_, current_);
    filled_ = 0;
    ++rows_;
    return {};
  }

  const PngHeader header_;
  const PngRowGeometry geometry_;
  const std::string_view palette_, transparency_;
  const size_t bpp_;
  const uint64_t pixel_row_;
  PixelBytes above_, current_, pixels_;
  uint64_t filled_ = 0;
  uint64_t rows_ = 0;
  std::optional<RasterError> row_error_, palette_error_;
};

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

RasterResult<void> unfilter_png_rows(const PngHeader& header, std::span<uint8_t> data) {
  const PngRowGeometry geometry = SLIDES_TRY(png_row_geometry(header));
  if (data.size() < geometry.promised) return err(malformed(texts::kFewerRows));
  const size_t bpp = bytes_per_pixel(header);
  for (uint64_t y = 0; y < header.height; ++y) {
    uint8_t* line = data.data() + y * geometry.stride;
    const uint8_t* above = y > 0 ? line - geometry.stride + 1 : nullptr;
    if (!unfilter_row(line[0], line + 1, above, geometry.rowBytes, bpp)) return err(malformed(texts::kRowFilter));
  }
  return {};
}

RasterResult<RgbaRaster> expand_to_rgba(const PngHeader& header, std::span<const uint8_t> data,
                                        std::string_view palette, std::string_view transparency) {
  const PngRowGeometry geometry = SLIDES_TRY(png_row_geometry(header));
  if (data.size() < geometry.promised) return err(malformed(texts::kFewerRows));
  const uint64_t count = SLIDES_TRY(check_sides(header.width, header.height));
  PixelBytes pixels(static_cast<size_t>(count * 4));
  const uint64_t pixel_row = uint64_t{header.width} * 4;
  for (uint64_t y = 0; y < header.height; ++y) {
    SLIDES_TRY(expand_row(header, data.data() + y * geometry.stride + 1, palette, transparency,
                          pixels.data() + y * pixel_row));
  }
  return make_raster(header.width, header.height, std::move(pixels));
}

namespace {

// The signature checked and the chunks walked.
RasterResult<ChunkState> png_chunks(std::string_view bytes) {
  if (bytes.size() <= 32 || bytes.substr(0, kSignature.size()) != kSignature) {
    return err(RasterError{RasterError::Kind::NotPng, {}});
  }
  return read_chunks(bytes);
}

}  // namespace

RasterResult<PngHeader> read_png_header(std::string_view bytes) {
  const ChunkState chunks = SLIDES_TRY(png_chunks(bytes));
  return *chunks.header;
}

RasterResult<RgbaRaster> decode_png(std::string_view bytes) {
  const ChunkState chunks = SLIDES_TRY(png_chunks(bytes));
  const PngHeader& header = *chunks.header;
  const PngRowGeometry geometry = SLIDES_TRY(png_row_geometry(header));
  const uint64_t count = SLIDES_TRY(check_sides(header.width, header.height));
  if (count > kMaxDecodedPixelBytes / 4) return err(dimensions(texts::kTooManyPixels));
  ImageDataStream stream(bytes);
  RowDecoder rows(header, geometry, chunks.palette, chunks.transparency);
  SLIDES_TRY(rows.read(stream));
  return std::move(rows).raster();
}

}  // namespace slides::raster
