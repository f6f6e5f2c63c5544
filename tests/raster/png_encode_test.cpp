#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "raster/png.h"
#include "raster/png_fixture.h"

namespace slides::raster {
namespace {

namespace png = slides::testing::png;

struct Chunk {
  std::string type;
  std::string data;
  bool crc_ok = false;
};

uint32_t be32_at(const std::string& s, size_t at) {
  return (uint32_t{static_cast<uint8_t>(s[at])} << 24) | (uint32_t{static_cast<uint8_t>(s[at + 1])} << 16) |
         (uint32_t{static_cast<uint8_t>(s[at + 2])} << 8) | uint32_t{static_cast<uint8_t>(s[at + 3])};
}

// The chunks of a file written by the encoder, every byte accounted for.
std::vector<Chunk> chunks_of(const std::string& file) {
  std::vector<Chunk> out;
  EXPECT_EQ(file.substr(0, 8), png::kSignature);
  size_t at = 8;
  while (at + 12 <= file.size()) {
    const uint32_t length = be32_at(file, at);
    Chunk chunk{file.substr(at + 4, 4), file.substr(at + 8, length)};
    const std::string body = chunk.type + chunk.data;
    chunk.crc_ok = be32_at(file, at + 8 + length) ==
                   static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size()));
    out.push_back(chunk);
    at += 12 + length;
  }
  EXPECT_EQ(at, file.size());
  return out;
}

std::string inflate_all(const std::string& stream) {
  std::string out(1 << 20, '\0');
  uLongf size = out.size();
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(stream.data()),
                       stream.size()),
            Z_OK);
  out.resize(size);
  return out;
}

// The filter type of every row of an encoded file.
std::vector<int> row_filters(const std::string& file, uint32_t width, unsigned channels) {
  const std::string rows = inflate_all(chunks_of(file)[1].data);
  std::vector<int> out;
  for (size_t at = 0; at < rows.size(); at += width * channels + 1) out.push_back(static_cast<uint8_t>(rows[at]));
  return out;
}

RgbaRaster raster_of(uint32_t width, uint32_t height, PixelBytes pixels) {
  return RgbaRaster{std::move(pixels), width, height};
}

// A deterministic picture with smooth areas and noise, where the filters matter.
RgbaRaster sample_picture(uint32_t width, uint32_t height, bool with_alpha) {
  RgbaRaster raster{PixelBytes(size_t{width} * height * 4), width, height};
  uint32_t seed = 12345;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      seed = seed * 1103515245u + 12345u;
      uint8_t* p = &raster.pixels[(size_t{y} * width + x) * 4];
      p[0] = static_cast<uint8_t>(x * 3 + y);
      p[1] = static_cast<uint8_t>((seed >> 16) & 7) + static_cast<uint8_t>(y * 2);
      p[2] = static_cast<uint8_t>(x ^ y);
      p[3] = with_alpha ? static_cast<uint8_t>(255 - (x + y) % 7) : 255;
    }
  }
  return raster;
}

TEST(PngEncode, WritesAMinimalFileOfThreeChunks) {
  const struct {
    const char* name;
    RgbaRaster raster;
    char colour_type;
  } cases[] = {
      {"all opaque", raster_of(2, 1, png::rgba({0x102030FF, 0x405060FF})), 2},
      {"one alpha of 254", raster_of(2, 1, png::rgba({0x102030FF, 0x405060FE})), 6},
      {"one pixel", raster_of(1, 1, png::rgba({0x000000FF})), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto encoded = encode_png(c.raster);
    ASSERT_TRUE(encoded.ok());
    const std::vector<Chunk> chunks = chunks_of(*encoded);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    const std::string header_tail{8, c.colour_type, 0, 0, 0};
    EXPECT_EQ(chunks[0].data, png::be32(c.raster.width) + png::be32(c.raster.height) + header_tail);
    EXPECT_EQ(chunks[1].type, "IDAT");
    for (const Chunk& chunk : chunks) EXPECT_TRUE(chunk.crc_ok) << chunk.type;
    EXPECT_EQ(encoded->substr(encoded->size() - 12), png::bytes({0, 0, 0, 0, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42,
                                                                  0x60, 0x82}));
  }
}

TEST(PngEncode, DecodingTheOutputGivesThePixelsBack) {
  const struct {
    const char* name;
    RgbaRaster raster;
  } cases[] = {
      {"opaque", sample_picture(37, 23, false)},
      {"with alpha", sample_picture(29, 31, true)},
      {"one column", sample_picture(1, 40, true)},
      {"one row", sample_picture(50, 1, false)},
      {"flat", raster_of(3, 2, png::pixels_of(std::vector<uint8_t>(24, 255)))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto encoded = encode_png(c.raster);
    ASSERT_TRUE(encoded.ok());
    auto decoded = decode_png(*encoded);
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    EXPECT_EQ(*decoded, c.raster);
  }
}

TEST(PngEncode, FilterChoicePerRow) {
  // Rows of grey pixels (r = g = b): Sub wins the first row, Paeth the
  // second, Up the third (tied with Paeth, and earlier).
  auto grey_rows = [](std::initializer_list<std::initializer_list<uint8_t>> rows) {
    std::vector<uint8_t> pixels;
    for (auto row : rows) {
      for (uint8_t v : row) pixels.insert(pixels.end(), {v, v, v, 255});
    }
    return pixels;
  };
  const RgbaRaster raster = raster_of(3, 3, png::pixels_of(grey_rows({{10, 10, 50}, {0, 0, 50}, {0, 0, 50}})));
  const std::vector<uint8_t> none = filter_png_rows(raster, 3, 0);
  const std::vector<uint8_t> chosen = filter_png_rows(raster, 3, 1);
  ASSERT_EQ(chosen.size(), 3u * 10);
  EXPECT_EQ((std::vector<int>{none[0], none[10], none[20]}), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ((std::vector<int>{chosen[0], chosen[10], chosen[20]}), (std::vector<int>{1, 4, 2}));
  // Sub on the first row: the first pixel as it is, then differences.
  EXPECT_EQ(std::vector<uint8_t>(chosen.begin() + 1, chosen.begin() + 10),
            (std::vector<uint8_t>{10, 10, 10, 0, 0, 0, 40, 40, 40}));
  // Four channels step a whole pixel to the left.
  const RgbaRaster alpha = raster_of(2, 1, png::rgba({0x0A0A0A80, 0x14141490}));
  EXPECT_EQ(filter_png_rows(alpha, 4, 1), (std::vector<uint8_t>{1, 10, 10, 10, 0x80, 10, 10, 10, 0x10}));
}

TEST(PngEncode, EqualStreamsKeepTheUnfilteredRows) {
  // Every candidate of an all-black picture scores 0, so both strategies
  // write the same rows and the same stream.
  auto encoded = encode_png(raster_of(4, 3, png::rgba({0x000000FF, 0x000000FF, 0x000000FF, 0x000000FF,
                                                       0x000000FF, 0x000000FF, 0x000000FF, 0x000000FF,
                                                       0x000000FF, 0x000000FF, 0x000000FF, 0x000000FF})));
  ASSERT_TRUE(encoded.ok());
  EXPECT_EQ(row_filters(*encoded, 4, 3), (std::vector<int>{0, 0, 0}));
}

TEST(PngEncode, KeepsTheShorterStrategy) {
  const RgbaRaster raster = sample_picture(64, 64, false);
  auto plain = zlib_compress_rows(filter_png_rows(raster, 3, 0));
  auto filtered = zlib_compress_rows(filter_png_rows(raster, 3, 1));
  ASSERT_TRUE(plain.ok() && filtered.ok());
  auto encoded = encode_png(raster);
  ASSERT_TRUE(encoded.ok());
  const std::string kept = chunks_of(*encoded)[1].data;
  EXPECT_EQ(kept.size(), std::min(plain->size(), filtered->size()));
  EXPECT_EQ(kept, plain->size() <= filtered->size() ? *plain : *filtered);
}

// The match search is held to a budget of scanline bytes times the chain a
// level follows, twice over: level 9 while it fits, then the highest level
// that does, never below level 4.
TEST(PngEncode, TheSearchKeepsToItsBudget) {
  const struct {
    uint64_t bytes;
    int level;
  } cases[] = {
      {1, 9},
      {uint64_t{512} << 10, 9},
      {(uint64_t{512} << 10) + 1, 8},
      {uint64_t{2} << 20, 8},
      {uint64_t{8} << 20, 7},
      {uint64_t{16} << 20, 6},
      {(uint64_t{16} << 20) + 1, 5},
      // The largest raster the decoder makes: 4096 x 4096 pixels, opaque or not.
      {(4096 * 3 + 1) * 4096, 5},
      {(4096 * 4 + 1) * 4096, 4},
      {uint64_t{1} << 40, 4},
  };
  for (const auto& c : cases) EXPECT_EQ(png_compression_level(c.bytes), c.level) << c.bytes;
}

// An encoding is of use only when shorter than the bytes it would replace: a
// stream that runs past that is given up, and nothing comes back.
TEST(PngEncode, GivesUpWhatCannotComeOutShorter) {
  const RgbaRaster raster = sample_picture(64, 64, false);
  const std::string full = encode_png(raster).value();
  for (uint64_t limit : {uint64_t{0}, uint64_t{57}, uint64_t{100}, uint64_t{full.size()}}) {
    auto encoded = encode_png_shorter_than(raster, limit);
    ASSERT_TRUE(encoded.ok());
    EXPECT_FALSE(encoded->has_value()) << limit;
  }
  auto shorter = encode_png_shorter_than(raster, full.size() + 1);
  ASSERT_TRUE(shorter.ok() && shorter->has_value());
  EXPECT_EQ(**shorter, full);
  // A lower level still gives a stream that inflates back to the rows.
  const std::vector<uint8_t> rows = filter_png_rows(raster, 3, 1);
  auto shallow = zlib_compress_rows(rows, kPngLowestLevel, UINT64_MAX);
  ASSERT_TRUE(shallow.ok() && shallow->has_value());
  std::vector<uint8_t> back(rows.size());
  uLongf size = back.size();
  ASSERT_EQ(uncompress(back.data(), &size, reinterpret_cast<const Bytef*>((*shallow)->data()), (*shallow)->size()),
            Z_OK);
  EXPECT_EQ(back, rows);
}

TEST(PngEncode, RefusesARasterThatBreaksItsInvariants) {
  const struct {
    const char* name;
    RgbaRaster raster;
    RasterError::Kind kind;
    std::string_view message;
  } cases[] = {
      {"zero width", raster_of(0, 1, {}), RasterError::Kind::Dimensions, texts::kZeroSide},
      {"zero height", raster_of(1, 0, {}), RasterError::Kind::Dimensions, texts::kZeroSide},
      {"pixels too short", raster_of(2, 2, PixelBytes(12)), RasterError::Kind::Malformed,
       texts::kPixelLength},
      {"pixels too long", raster_of(1, 1, PixelBytes(5)), RasterError::Kind::Malformed,
       texts::kPixelLength},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto encoded = encode_png(c.raster);
    ASSERT_FALSE(encoded.ok());
    EXPECT_EQ(encoded.error().kind, c.kind);
    EXPECT_EQ(encoded.error().message, c.message);
  }
}

}  // namespace
}  // namespace slides::raster
