/*
 * Feeds decode_png with PNG files built in memory and checks the RGBA pixels or the exact refusal
 * that comes back. The fixture helpers assemble signature, chunks and zlib stream, so a case can
 * damage one layer and leave the others intact. Further tests bound the memory a misleading header
 * can cost and run the two row steps, unfiltering and expansion, without a file around them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raster/png.h"
#include "raster/png_fixture.h"
#include "support/allocation_probe.h"

namespace slides::raster {
namespace {

namespace png = slides::testing::png;
using png::bytes;
using png::Header;
using Kind = RasterError::Kind;

// One picture form with the pixels it must give. An empty palette or transparency means that the
// chunk is left out of the file, not written with no data.
struct FormCase {
  const char* name;
  Header header;
  std::string rows;  // filter byte and row bytes of every row
  std::string palette;
  std::string transparency;
  PixelBytes pixels;
};

// Puts PLTE and tRNS before IDAT, the order the PNG format asks for, and compresses the rows into
// a single IDAT. The rows are taken as given, filter bytes included, so a case decides exactly
// what the unfiltering sees.
std::string file_with(const FormCase& c) {
  std::vector<std::string> chunks{png::ihdr(c.header)};
  if (!c.palette.empty()) chunks.push_back(png::chunk("PLTE", c.palette));
  if (!c.transparency.empty()) chunks.push_back(png::chunk("tRNS", c.transparency));
  chunks.push_back(png::chunk("IDAT", png::zlib(c.rows)));
  chunks.push_back(png::iend());
  std::string out = png::kSignature;
  for (const std::string& chunk : chunks) out += chunk;
  return out;
}

TEST(PngDecode, EveryColourTypeAndDepthAndFilterDecodesToRgba) {
  // Index 0 is black and index 1 white, so each bit of a 1-bit row shows directly as a colour.
  const std::string black_white = bytes({0, 0, 0, 255, 255, 255});
  // Entry n has the value n + 1 in all three channels, so a wrong index can be read off the
  // failing pixel.
  const std::string four = bytes({1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4});
  // Worked values: for palette 4 with Sub, the bytes 0x01 0x11 become 0x01 0x12, giving indices 0,
  // 1, 1, 2. In Average, the second row is 1 + 10 / 2 = 6, then 2 + (6 + 25) / 2 = 17, rounded
  // down. Without wrapping, (100 + 250) / 2 is 175; a sum kept in a byte would give 47. In Paeth,
  // 251 + 15 wraps to 10, then left 10, above 20 and above-left 15 predict 15. A tRNS shorter than
  // its palette leaves the later entries opaque.
  const FormCase cases[] = {
      {"grey 8", {2, 1, 8, 0}, bytes({0, 0x10, 0x80}), "", "", png::rgba({0x101010FF, 0x808080FF})},
      {"rgb 8", {2, 1, 8, 2}, bytes({0, 1, 2, 3, 4, 5, 6}), "", "", png::rgba({0x010203FF, 0x040506FF})},
      {"grey and alpha 8", {2, 1, 8, 4}, bytes({0, 0x20, 0x40, 0x30, 0}), "", "",
       png::rgba({0x20202040, 0x30303000})},
      {"rgba 8, two rows", {1, 2, 8, 6}, bytes({0, 1, 2, 3, 4, 0, 5, 6, 7, 8}), "", "",
       png::rgba({0x01020304, 0x05060708})},
      {"palette 8 with a short tRNS", {3, 1, 8, 3}, bytes({0, 0, 1, 2}), bytes({9, 8, 7, 6, 5, 4, 3, 2, 1}),
       bytes({0x11, 0x22}), png::rgba({0x09080711, 0x06050422, 0x030201FF})},
      {"palette 1 across a byte, padding bits set", {10, 1, 1, 3}, bytes({0, 0b10110010, 0b01111111}), black_white,
       "", png::rgba({0xFFFFFFFF, 0x000000FF, 0xFFFFFFFF, 0xFFFFFFFF, 0x000000FF, 0x000000FF, 0xFFFFFFFF, 0x000000FF,
                      0x000000FF, 0xFFFFFFFF})},
      {"palette 2", {5, 1, 2, 3}, bytes({0, 0b00011011, 0b10000000}), four, "",
       png::rgba({0x010101FF, 0x020202FF, 0x030303FF, 0x040404FF, 0x030303FF})},
      {"palette 4 of width 3 ignores the last low nibble", {3, 1, 4, 3}, bytes({0, 0x12, 0x3F}), four, "",
       png::rgba({0x020202FF, 0x030303FF, 0x040404FF})},
      {"palette 4 with Sub counts one byte per pixel", {4, 1, 4, 3}, bytes({1, 0x01, 0x11}), four, "",
       png::rgba({0x010101FF, 0x020202FF, 0x020202FF, 0x030303FF})},
      {"grey with tRNS stays opaque", {1, 1, 8, 0}, bytes({0, 7}), "", bytes({0, 7}), png::rgba({0x070707FF})},
      {"rgb with tRNS stays opaque", {1, 1, 8, 2}, bytes({0, 1, 2, 3}), "", bytes({0, 1, 0, 2, 0, 3}),
       png::rgba({0x010203FF})},
      {"Sub steps one whole rgb pixel", {2, 1, 8, 2}, bytes({1, 10, 20, 30, 1, 2, 3}), "", "",
       png::rgba({0x0A141EFF, 0x0B1621FF})},
      {"Up on the first row adds nothing", {2, 1, 8, 0}, bytes({2, 5, 6}), "", "",
       png::rgba({0x050505FF, 0x060606FF})},
      {"Average", {2, 2, 8, 0}, bytes({3, 10, 20, 3, 1, 2}), "", "",
       png::rgba({0x0A0A0AFF, 0x191919FF, 0x060606FF, 0x111111FF})},
      {"Average sums without wrapping", {2, 2, 8, 0}, bytes({0, 200, 250, 3, 0, 0}), "", "",
       png::rgba({0xC8C8C8FF, 0xFAFAFAFF, 0x646464FF, 0xAFAFAFFF})},
      {"Paeth picks above, then above-left", {2, 2, 8, 0}, bytes({0, 15, 20, 4, 251, 0}), "", "",
       png::rgba({0x0F0F0FFF, 0x141414FF, 0x0A0A0AFF, 0x0F0F0FFF})},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto decoded = decode_png(file_with(c));
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    EXPECT_EQ(decoded->width, c.header.width);
    EXPECT_EQ(decoded->height, c.header.height);
    EXPECT_EQ(decoded->pixels, c.pixels);
  }
}

// Each file carries the same single pixel behind a different oddity, so one expected value serves
// for the whole table.
TEST(PngDecode, ToleratesWhatThePictureDoesNotNeed) {
  const Header rgb{1, 1, 8, 2};
  const std::string rows = bytes({0, 10, 20, 30});
  const std::string data = png::zlib(rows);
  // The cuts fall inside the zlib stream, so no piece can be inflated by itself. The decoder has
  // to join the IDAT data, across the text chunk too, before it inflates.
  const std::string half1 = data.substr(0, 3), half2 = data.substr(3, 4), half3 = data.substr(7);
  const std::string text = png::chunk("tEXt", "Comment");
  struct Case {
    const char* name;
    std::string file;
  };
  // IEND ends the reading, which is why the overlong chunk after it does no harm. The trailing
  // piece has 6 bytes, too few for the length and type of a chunk. With two headers the last one
  // describes the data, even data that came before it: the 2 by 2 grey header would need 6 bytes
  // of rows, and the stream holds 4.
  const Case cases[] = {
      {"every CRC wrong",
       png::file({png::chunk("IHDR", png::ihdr_data(rgb), false), png::chunk("IDAT", data, false),
                  png::chunk("IEND", "", false)})},
      {"no IEND", png::file({png::ihdr(rgb), png::chunk("IDAT", data)})},
      {"a short trailing piece without IEND", png::file({png::ihdr(rgb), png::chunk("IDAT", data), bytes({0, 0, 0, 0x20, 'I', 'E'})})},
      {"damaged chunk after IEND",
       png::file({png::ihdr(rgb), png::chunk("IDAT", data), png::iend(), png::be32(999) + "IHDRxxxxxxxxxxxx"})},
      {"unknown critical and ancillary chunks",
       png::file({png::ihdr(rgb), png::chunk("ABCD", "whatever"), text, png::chunk("IDAT", data), png::iend()})},
      {"image data over several IDAT chunks with others between",
       png::file({png::ihdr(rgb), png::chunk("IDAT", half1), text, png::chunk("IDAT", half2),
                  png::chunk("IDAT", half3), png::iend()})},
      {"the second of two headers counts",
       png::file({png::ihdr({2, 2, 8, 0}), png::chunk("IDAT", data), png::ihdr(rgb), png::iend()})},
      {"a stream longer than promised",
       png::file({png::ihdr(rgb), png::chunk("IDAT", png::zlib(rows + "surplus")), png::iend()})},
      {"a header after the image data", png::file({png::chunk("IDAT", data), png::ihdr(rgb), png::iend()})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto decoded = decode_png(c.file);
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    // The row bytes 10, 20, 30 in hexadecimal, with full alpha added.
    EXPECT_EQ(decoded->pixels, png::rgba({0x0A141EFF}));
  }
}

// Kind and message are both compared, so these cases also fix which check speaks first when a file
// has more than one fault.
TEST(PngDecode, RefusesWithItsKindAndText) {
  const Header rgb{1, 1, 8, 2};
  const std::string rows = bytes({0, 10, 20, 30});
  const std::string good_idat = png::chunk("IDAT", png::zlib(rows));
  std::string wrong_adler = png::zlib(rows);
  // Flips one bit in the checksum that ends the stream. The deflate data before it stays intact,
  // so only a decoder that compares the Adler-32 notices.
  wrong_adler.back() ^= 1;
  // Five bytes are one more than the checksum, so the deflate data itself loses its end.
  const std::string truncated = png::zlib(rows).substr(0, png::zlib(rows).size() - 5);
  // Wraps a header in an otherwise sound file. The 64 zero bytes are more than the one-pixel
  // headers need, so a refusal there comes from the header and not from a lack of rows.
  auto with_header = [](Header h) {
    return png::file({png::ihdr(h), png::chunk("IDAT", png::zlib(std::string(64, '\0'))), png::iend()});
  };
  // The first case below shows that 32 bytes give NotPng even with the right signature. These 40
  // bytes take the files that use them past that length, so they are refused for their own fault.
  const std::string pad(40, 'x');
  struct Case {
    const char* name;
    std::string file;
    Kind kind;
    std::string_view message;
  };
  // Some headers have two faults to show the order of checks: compression is reported before
  // interlace, and a zero width before an unsupported depth. An 8-byte palette holds two whole
  // entries, so index 1 is valid and index 2 is outside. The limit is 4096 x 4096 = 16777216
  // pixels, which still passes the size check and fails later for lack of rows, while 4096 x 4097
  // is refused at once. For 2^31 x 2^31 the product is 2^62, and times four bytes it would wrap to
  // 0 in 64 bits, so the check must not rely on that byte count.
  const Case cases[] = {
      {"32 bytes starting with the signature", png::kSignature + std::string(24, '\0'), Kind::NotPng, ""},
      {"another signature", "GIF89a" + pad, Kind::NotPng, ""},
      {"a chunk longer than the file", png::file({png::ihdr(rgb), png::be32(100) + "IDAT" + pad}), Kind::Malformed,
       texts::kChunkPastEnd},
      {"a broken chunk after a good image",
       png::file({png::ihdr(rgb), good_idat, png::be32(1000) + "tEXt" + pad}), Kind::Malformed,
       texts::kChunkPastEnd},
      {"a header of 12 bytes", png::file({png::chunk("IHDR", std::string(12, '\1')), png::iend()}), Kind::Malformed,
       texts::kHeaderLength},
      {"compression before interlace", with_header({1, 1, 8, 2, 1, 0, 1}), Kind::Unsupported, texts::kNotDeflate},
      {"filter method 1", with_header({1, 1, 8, 2, 0, 1, 0}), Kind::Unsupported, texts::kFilterMethod},
      {"interlaced", with_header({1, 1, 8, 2, 0, 0, 1}), Kind::Unsupported, texts::kInterlaced},
      {"zero width before the depth", with_header({0, 1, 16, 2}), Kind::Dimensions, texts::kZeroSide},
      {"zero height", with_header({1, 0, 8, 2}), Kind::Dimensions, texts::kZeroSide},
      {"16-bit rgb", with_header({1, 1, 16, 2}), Kind::Unsupported, texts::kDepthOrColour},
      {"4-bit grey", with_header({1, 1, 4, 0}), Kind::Unsupported, texts::kDepthOrColour},
      {"16-bit palette", with_header({1, 1, 16, 3}), Kind::Unsupported, texts::kDepthOrColour},
      {"colour type 1", with_header({1, 1, 8, 1}), Kind::Unsupported, texts::kDepthOrColour},
      {"colour type 5", with_header({1, 1, 8, 5}), Kind::Unsupported, texts::kDepthOrColour},
      {"colour type 7", with_header({1, 1, 8, 7}), Kind::Unsupported, texts::kDepthOrColour},
      {"a bad second header", png::file({png::ihdr(rgb), good_idat, png::ihdr({1, 1, 8, 2, 0, 0, 1}), png::iend()}),
       Kind::Unsupported, texts::kInterlaced},
      {"no header", png::file({png::chunk("tEXt", pad), png::iend()}), Kind::Malformed, texts::kNoHeader},
      {"a header after IEND", png::file({good_idat, png::iend(), png::ihdr(rgb)}), Kind::Malformed,
       texts::kNoHeader},
      {"no image data", png::file({png::ihdr(rgb), png::chunk("tEXt", pad), png::iend()}), Kind::Malformed,
       texts::kNotInflatable},
      {"corrupt deflate data", png::file({png::ihdr(rgb), png::chunk("IDAT", "\x78\xda\xff\xff\xff\xff"), png::iend()}),
       Kind::Malformed, texts::kNotInflatable},
      {"a wrong Adler-32", png::file({png::ihdr(rgb), png::chunk("IDAT", wrong_adler), png::iend()}),
       Kind::Malformed, texts::kNotInflatable},
      {"a stream cut short", png::file({png::ihdr(rgb), png::chunk("IDAT", truncated), png::iend()}),
       Kind::Malformed, texts::kNotInflatable},
      {"fewer rows than promised", png::simple({1, 2, 8, 2}, rows), Kind::Malformed, texts::kFewerRows},
      {"row filter 5", png::simple(rgb, bytes({5, 10, 20, 30})), Kind::Malformed, texts::kRowFilter},
      {"an index equal to the palette's length",
       png::file({png::ihdr({2, 1, 8, 3}), png::chunk("PLTE", bytes({1, 2, 3, 4, 5, 6, 7, 8})),
                  png::chunk("IDAT", png::zlib(bytes({0, 1, 2}))), png::iend()}),
       Kind::Malformed, texts::kOutsidePalette},
      {"a palette image without PLTE", png::simple({1, 1, 8, 3}, bytes({0, 0})), Kind::Malformed,
       texts::kOutsidePalette},
      {"2^31 x 2^31 pixels", with_header({0x80000000u, 0x80000000u, 8, 6}), Kind::Dimensions,
       texts::kTooManyPixels},
      {"the largest sides there are", with_header({0xFFFFFFFFu, 0xFFFFFFFFu, 8, 6}), Kind::Dimensions,
       texts::kTooManyPixels},
      {"one row of pixels past the media limit", with_header({4096, 4097, 8, 0}), Kind::Dimensions,
       texts::kTooManyPixels},
      {"at the media limit, with too little data", with_header({4096, 4096, 8, 6}), Kind::Malformed,
       texts::kFewerRows},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto decoded = decode_png(c.file);
    // Stops the test here on success, because error() is read next.
    ASSERT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.error().kind, c.kind);
    EXPECT_EQ(decoded.error().message, c.message);
  }
}

// A file that promises far more than it holds costs what it holds, not what it promises.
TEST(PngDecode, MemoryFollowsTheDataNotTheHeader) {
  // The limits below mean something only where the probe can watch the heap.
  if (!testing::AllocationProbe::available()) GTEST_SKIP() << "the heap is the sanitizer's";
  // Zeros serve as rows with filter 0 and empty pixels. At 4096 RGBA pixels a row takes 1 + 16384
  // bytes, so 1 MiB holds 63 whole rows of the 4096 promised.
  const std::string small_stream = png::zlib(std::string(1 << 20, '\0'));
  struct Case {
    const char* name;
    Header header;
    std::string idat;
    // Upper limit in bytes for what the probe reports as largest while decoding.
    size_t most_allocated;
  };
  // The wide picture has as many pixels as the square one and so passes the size check, but its
  // data does not fill even one row. The limit of 4 MiB leaves room for a buffer that grows with 1
  // MiB of data and is far below the 64 MiB that reserving by the header would take. Corrupt data
  // yields almost nothing, hence the tighter 256 KiB.
  const Case cases[] = {
      {"2^31 x 2^31 refused from the header", {0x80000000u, 0x80000000u, 8, 6}, png::zlib("x"), 1 << 16},
      {"64 MiB promised, 1 MiB of rows given", {4096, 4096, 8, 6}, small_stream, 4 << 20},
      {"a row of 64 MiB promised, 1 MiB given", {16777216, 1, 8, 6}, small_stream, 4 << 20},
      {"64 MiB promised, corrupt data", {4096, 4096, 8, 6}, "\x78\xda\xff\xff\xff\xff", 1 << 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = png::file({png::ihdr(c.header), png::chunk("IDAT", c.idat), png::iend()});
    // Created after the file is built, so that the fixture's own buffers are not measured.
    testing::AllocationProbe probe;
    auto decoded = decode_png(file);
    EXPECT_FALSE(decoded.ok());
    EXPECT_LE(probe.largest(), c.most_allocated);
  }
}

// The order matters: expansion takes the bytes as finished samples, so the rows must be unfiltered
// first.
TEST(PngDecode, RowStepsCanBeUsedOnTheirOwn) {
  const PngHeader header{2, 1, 8, 2};
  std::vector<uint8_t> rows{1, 10, 20, 30, 1, 2, 3};
  ASSERT_TRUE(unfilter_png_rows(header, rows).ok());
  // The work is done in place. Each byte of the second pixel gains the one three bytes before it,
  // as in 1 + 10 = 11, and the leading filter byte stays 1. Expansion skips that byte and does not
  // apply the filter again.
  EXPECT_EQ(rows, (std::vector<uint8_t>{1, 10, 20, 30, 11, 22, 33}));
  auto raster = expand_to_rgba(header, rows, "", "");
  ASSERT_TRUE(raster.ok());
  EXPECT_EQ(raster->pixels, png::rgba({0x0A141EFF, 0x0B1621FF}));

  // Two RGB pixels need 1 + 6 = 7 bytes and only 3 are given. Each step checks the length for
  // itself, since either may be called without the other.
  std::vector<uint8_t> short_rows{0, 1, 2};
  EXPECT_EQ(unfilter_png_rows(header, short_rows).error().message, texts::kFewerRows);
  EXPECT_EQ(expand_to_rgba(header, short_rows, "", "").error().message, texts::kFewerRows);
}

}  // namespace
}  // namespace slides::raster
