/*
 * Checks how raw bytes are recognised as pictures, sounds and videos, how large a picture
 * naturally is, how long a clip runs, and where the result is placed on a page or in a box. Most
 * tests walk a table of named cases through one function under test; the bytes are built in
 * memory, except in the corpus test, which reads real files. A nullopt expectation means the input
 * must be refused rather than guessed at. The loops use EXPECT_EQ, which does not abort, so one
 * failing row is reported by its label and the remaining rows still run.
 */
#include "model/picture.h"

#include <gtest/gtest.h>

#include "support/allocation_probe.h"
#include "support/media_bytes.h"
#include "model/media_length.h"
#include "support/test_support.h"

namespace slides::model {
namespace {

using namespace slides::testing;

// Sizes must be fully present and nonzero for a format to count. A PNG holds its IHDR type at
// offset 12 and its width and height in bytes 16 to 23, so cutting to 23 bytes loses the last byte
// of the height. A GIF's size ends at byte 10, so 9 bytes are too few.
TEST(PictureRecognition, FormatsAndPixelSizes) {
  struct Case {
    std::string name;
    std::string bytes;
    std::optional<PictureSniff> sniff;
  };
  const Case cases[] = {
      {"png", png_bytes(960, 540), PictureSniff{"image/png", "png", 960, 540}},
      {"png without IHDR", png_bytes(960, 540).replace(12, 4, "IHDX"), std::nullopt},
      {"png of zero width", png_bytes(0, 540), std::nullopt},
      {"png cut in its header", png_bytes(960, 540).substr(0, 23), std::nullopt},
      {"gif", gif_bytes(290, 360), PictureSniff{"image/gif", "gif", 290, 360}},
      {"gif of zero width", gif_bytes(0, 360), std::nullopt},
      {"gif cut short", gif_bytes(290, 360).substr(0, 9), std::nullopt},
      {"jpeg", jpeg_bytes(3000, 2000), PictureSniff{"image/jpeg", "jpeg", 3000, 2000}},
      {"progressive jpeg after exif", exif_jpeg_bytes(640, 480), PictureSniff{"image/jpeg", "jpeg", 640, 480}},
      {"jpeg cut in its frame header", jpeg_bytes(3000, 2000).substr(0, 26), std::nullopt},
      {"jpeg scan before a frame", std::string("\xFF\xD8\xFF\xDA\0\x08") + std::string(8, '\0'), std::nullopt},
      {"jpeg segment shorter than its length field", std::string("\xFF\xD8\xFF\xE0\0\x01", 6) + std::string(8, '\0'),
       std::nullopt},
      {"jpeg segment running past the end", std::string("\xFF\xD8\xFF\xE0\xFF\xF0", 6) + std::string(8, '\0'),
       std::nullopt},
      {"five bytes", std::string("\xFF\xD8\xFF\xC0\0", 5), std::nullopt},
      {"bmp is no insertable picture", bmp_bytes(211, 71), std::nullopt},
      {"text", "hello, world", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(sniff_picture_format(c.bytes), c.sniff) << c.name;
}

TEST(PictureRecognition, SoundAndVideoKinds) {
  struct Case {
    std::string name;
    std::string bytes;
    std::optional<MediaSniff> sniff;
  };
  // MP4-family files are told apart by the brand in their first box: "qt  " gives mov, "M4A " and
  // "M4B " both give m4a, and "isom" gives mp4. RIFF alone is not enough for wav, because the form
  // name at offset 8 decides; AVI is refused here.
  const Case cases[] = {
      {"mp4", mp4_bytes("isom", ""), MediaSniff{"video", "video/mp4", "mp4"}},
      {"mov", mp4_bytes("qt  ", ""), MediaSniff{"video", "video/quicktime", "mov"}},
      {"m4a", mp4_bytes("M4A ", ""), MediaSniff{"audio", "audio/mp4", "m4a"}},
      {"m4b", mp4_bytes("M4B ", ""), MediaSniff{"audio", "audio/mp4", "m4a"}},
      {"wav", wav_bytes(""), MediaSniff{"audio", "audio/wav", "wav"}},
      {"riff of another form", std::string("RIFF\0\0\0\0AVI ", 12), std::nullopt},
      {"mp3 with a tag", "ID3", MediaSniff{"audio", "audio/mpeg", "mp3"}},
      {"mp3 frame", "\xFF\xFB", MediaSniff{"audio", "audio/mpeg", "mp3"}},
      {"one byte", "\xFF", std::nullopt},
      {"png", png_bytes(1, 1), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(sniff_media_format(c.bytes), c.sniff) << c.name;
}

// The parts a deck's pictures and media links show that no picture or media
// is inserted from: metafiles and PDFs, and sounds and videos of other forms,
// taken as the link's kind asks.
TEST(PictureRecognition, PartsADeckShows) {
  // Eighteen bytes standing for a WMF with no placeable header. The third word, at offset 4, is
  // the version, which the later case overwrites in a copy to show that the first two words alone
  // do not make a WMF.
  const std::string plain_wmf = le16(1) + le16(9) + le16(0x0300) + std::string(12, '\0');
  struct PictureCase {
    std::string name;
    std::string bytes;
    std::optional<PicturePartSniff> sniff;
  };
  // PNG is expected to be refused here although sniff_picture_format accepts it, so code that may
  // meet either sort of picture has to ask both functions.
  const PictureCase pictures[] = {
      {"emf", emf_bytes(0, 0, 99, 49, 0, 0, 2000, 1000), PicturePartSniff{"image/x-emf", "emf"}},
      {"emf without its signature", emf_bytes(0, 0, 99, 49, 0, 0, 2000, 1000).replace(40, 4, " EMX"), std::nullopt},
      {"placeable wmf", wmf_bytes(0, 0, 1440, 720, 1440), PicturePartSniff{"image/x-wmf", "wmf"}},
      {"plain wmf", plain_wmf, PicturePartSniff{"image/x-wmf", "wmf"}},
      {"plain wmf of another version", std::string(plain_wmf).replace(4, 2, le16(0x0200)), std::nullopt},
      {"pdf", "%PDF-1.7\n", PicturePartSniff{"application/pdf", "pdf"}},
      {"png", png_bytes(1, 1), std::nullopt},
      {"text", "hello, world", std::nullopt},
  };
  for (const PictureCase& c : pictures) EXPECT_EQ(sniff_picture_part_format(c.bytes), c.sniff) << c.name;

  // The length is passed explicitly because the bytes include zeros, and a string built from the
  // bare literal would end at the first one.
  const std::string asf("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
  struct MediaCase {
    std::string name;
    std::string bytes;
    std::string kind;
    std::optional<MediaSniff> sniff;
  };
  // The kind picks the answer when the container can hold either: the same asf bytes are wmv as
  // video and wma as audio, and MP4 bytes follow the kind even against their own brand. A kind
  // that does not suit the container, such as AVI asked for as audio, or an unknown kind gives
  // nullopt.
  const MediaCase media[] = {
      {"wmv", asf, "video", MediaSniff{"video", "video/x-ms-wmv", "wmv"}},
      {"wma", asf, "audio", MediaSniff{"audio", "audio/x-ms-wma", "wma"}},
      {"avi", std::string("RIFF\0\0\0\0AVI ", 12), "video", MediaSniff{"video", "video/x-msvideo", "avi"}},
      {"avi as a sound", std::string("RIFF\0\0\0\0AVI ", 12), "audio", std::nullopt},
      {"mpeg", std::string("\0\0\x01\xBA", 4), "video", MediaSniff{"video", "video/mpeg", "mpg"}},
      {"aiff", std::string("FORM\0\0\0\0AIFF", 12), "audio", MediaSniff{"audio", "audio/x-aiff", "aiff"}},
      {"midi", "MThd", "audio", MediaSniff{"audio", "audio/midi", "mid"}},
      {"mp4 played as a sound", mp4_bytes("isom", ""), "audio", MediaSniff{"audio", "audio/mp4", "m4a"}},
      {"m4a played as a video", mp4_bytes("M4A ", ""), "video", MediaSniff{"video", "video/mp4", "mp4"}},
      {"an unknown kind", asf, "picture", std::nullopt},
      {"text", "hello, world", "video", std::nullopt},
  };
  for (const MediaCase& c : media) EXPECT_EQ(sniff_media_part_format(c.bytes, c.kind), c.sniff) << c.name;
}

// The size holds pixels first and then EMU, at 914400 to the inch. Raster pictures with no usable
// density count 6350 EMU a pixel, which is 144 dots an inch: 960 pixels give 6096000.
TEST(PictureRecognition, NaturalSizes) {
  struct Case {
    std::string name;
    std::string bytes;
    std::optional<NaturalSize> size;
  };
  // With a density, the raster sizes expected are whole steps of 6350 EMU. At 3780 dots a metre,
  // 211 pixels come to about 316.46 steps, and 316 * 6350 = 2006600. An EMF has inclusive pixel
  // bounds, so 2 to 1633 is 1632 pixels, and a frame in hundredths of a millimetre at 360 EMU
  // each: 57651 * 360 = 20754360. A placeable WMF divides its box by its units per inch: 14400 /
  // 1440 is 10 inches, or 9144000 EMU and 1440 pixels.
  const Case cases[] = {
      {"png without density", png_bytes(960, 540), NaturalSize{960, 540, 6096000, 3429000}},
      {"png at 96 dots an inch", png_bytes(960, 540, phys(3780, 3780)), NaturalSize{960, 540, 9144000, 5143500}},
      {"png density of unknown unit", png_bytes(960, 540, phys(3780, 3780, 0)), NaturalSize{960, 540, 6096000, 3429000}},
      {"png density after the image data", png_bytes(960, 540, "", phys(3780, 3780)),
       NaturalSize{960, 540, 6096000, 3429000}},
      {"jpeg at 300 dots an inch", jpeg_bytes(3000, 2000, 1, 300, 300), NaturalSize{3000, 2000, 9144000, 6096000}},
      {"jpeg with an aspect ratio only", jpeg_bytes(3000, 2000, 0, 1, 1), NaturalSize{3000, 2000, 19050000, 12700000}},
      {"jpeg at 118 dots a centimetre", jpeg_bytes(300, 300, 2, 118, 118), NaturalSize{300, 300, 914400, 914400}},
      {"jpeg after exif", exif_jpeg_bytes(100, 50), NaturalSize{100, 50, 635000, 317500}},
      {"gif", gif_bytes(290, 360), NaturalSize{290, 360, 1841500, 2286000}},
      {"bmp", bmp_bytes(211, 71), NaturalSize{211, 71, 1339850, 450850}},
      {"top-down bmp", bmp_bytes(211, -71, 3780, 3780), NaturalSize{211, 71, 2006600, 673100}},
      {"bmp of negative width", bmp_bytes(-211, 71), std::nullopt},
      {"bmp cut short", bmp_bytes(211, 71).substr(0, 25), std::nullopt},
      {"emf", emf_bytes(2, 2, 1633, 1057, 0, 0, 57651, 37359), NaturalSize{1632, 1056, 20754360, 13449240}},
      {"emf with an empty frame", emf_bytes(0, 0, 9, 9, 5, 5, 5, 10), std::nullopt},
      {"first word one without EMF", le32(1) + std::string(60, '\0') + png_bytes(1, 1), std::nullopt},
      {"emf cut short", emf_bytes(0, 0, 9, 9, 0, 0, 10, 10).substr(0, 43), std::nullopt},
      {"placeable wmf", wmf_bytes(0, 0, 14400, 7200, 1440), NaturalSize{1440, 720, 9144000, 4572000}},
      {"wmf without units", wmf_bytes(0, 0, 14400, 7200, 0), std::nullopt},
      {"wmf of flipped box", wmf_bytes(100, 0, 0, 7200, 1440), std::nullopt},
      {"mp3", "ID3xxxxxxxx", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(picture_natural_size(c.bytes), c.size) << c.name;
}

TEST(PictureRecognition, CorpusMedia) {
  auto shared = shared_dir();
  // GTEST_SKIP returns from the test, so the dereference of shared below is reached only when the
  // directory exists.
  if (!shared) GTEST_SKIP() << "no shared corpus";
  const std::string folder = *shared + "/corpus/media/";
  struct Case {
    std::string file;
    std::optional<std::string_view> content_type;
    std::optional<NaturalSize> size;
  };
  // BMP and EMF have no content type here yet still have a natural size: being insertable and
  // being measurable are separate questions. The GIF, BMP and EMF sizes equal those expected of
  // the built bytes in NaturalSizes, which ties the byte builders to real files.
  const Case cases[] = {
      {"monty-truth.png", "image/png", NaturalSize{150, 214, 952500, 1358900}},
      {"python-icon.jpeg", "image/jpeg", NaturalSize{204, 204, 1295400, 1295400}},
      {"sonic.gif", "image/gif", NaturalSize{290, 360, 1841500, 2286000}},
      {"python.bmp", std::nullopt, NaturalSize{211, 71, 1339850, 450850}},
      {"pic.emf", std::nullopt, NaturalSize{1632, 1056, 20754360, 13449240}},
      {"just-two-mice.mp4", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::string bytes = read_file(folder + c.file);
    auto sniff = sniff_picture_format(bytes);
    EXPECT_EQ(sniff ? std::optional<std::string_view>(sniff->contentType) : std::nullopt, c.content_type) << c.file;
    EXPECT_EQ(picture_natural_size(bytes), c.size) << c.file;
  }
  const std::string video = read_file(folder + "just-two-mice.mp4");
  EXPECT_EQ(sniff_media_format(video), (MediaSniff{"video", "video/mp4", "mp4"}));
  EXPECT_EQ(media_duration_ms(video), 7160u);
}

// Proportions are kept and the result is centred, with odd remainders rounded down: for the 1 by 1
// picture, (12192000 - 1) / 2 gives 6095999. The 2:1 picture comes out 7772400 wide, so its left
// edge is (12192000 - 7772400) / 2 = 2209800.
TEST(PicturePlacement, OnThePage) {
  struct Case {
    int64_t w, h;
    Transform expected;
  };
  const Case cases[] = {
      {6096000, 3429000, {3048000, 1714500, 6096000, 3429000, 0}},
      {20000000, 10000000, {2209800, 1485900, 7772400, 3886200, 0}},
      // Taller than the page: the height is the page's.
      {3429000, 13716000, {5238750, 0, 1714500, 6858000, 0}},
      {1, 1, {6095999, 3428999, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(place_picture_on_page(c.w, c.h, 12192000, 6858000), c.expected) << c.w << "x" << c.h;
  }
}

// Filling keeps the box whole, including its last value of 45, and crops the picture evenly on two
// opposite sides. For 16:9 into 4:3 the visible share of the width is (4/3) / (16/9) = 0.75, so
// 0.125 goes from each side. Matching proportions must give no crop at all, not a crop of zeros.
TEST(PicturePlacement, InABox) {
  const Transform square{1000, 2000, 3000000, 3000000, 45};
  const Transform wide_box{0, 0, 4000000, 3000000, 0};
  struct Case {
    std::string name;
    int64_t w, h;
    Transform box;
    bool fill;
    PicturePlacement expected;
  };
  // Fitting shrinks but does not enlarge, centres the picture in the box and sets the last value
  // to 0. The 2:1 picture becomes 3000000 by 1500000, so its top is 2000 + (3000000 - 1500000) / 2
  // = 752000.
  const Case cases[] = {
      {"wide picture filling a square", 4000000, 2000000, square, true, {square, Crop{0.25, 0, 0.25, 0}}},
      {"tall picture filling a square", 2000000, 4000000, square, true, {square, Crop{0, 0.25, 0, 0.25}}},
      {"16:9 filling 4:3", 1600000, 900000, wide_box, true, {wide_box, Crop{0.125, 0, 0.125, 0}}},
      {"same proportions", 1000, 1000, square, true, {square, std::nullopt}},
      {"wide picture fitted into a square", 4000000, 2000000, square, false,
       {{1000, 752000, 3000000, 1500000, 0}, std::nullopt}},
      {"small picture keeps its size", 1000000, 500000, square, false, {{1001000, 1252000, 1000000, 500000, 0}, std::nullopt}},
  };
  for (const Case& c : cases) EXPECT_EQ(place_picture_in_box(c.w, c.h, c.box, c.fill), c.expected) << c.name;
}

// A sound ignores its pixel size and gets a centred square of 812800, whether or not fit is set. A
// video without fit takes 12700 EMU a pixel, so 320 pixels are 4064000, and shrinks if that
// exceeds the box. With fit it is also enlarged, unlike a picture: 20 by 10 grows to 1000000 by
// 500000. The box's last value of 30 is not carried over.
TEST(PicturePlacement, MediaFrames) {
  const Transform page{0, 0, 12192000, 6858000, 0};
  const Transform box{100, 200, 1000000, 1000000, 30};
  struct Case {
    std::string name;
    std::string_view kind;
    int64_t pw, ph;
    Transform box;
    bool fit;
    Transform expected;
  };
  const Case cases[] = {
      {"sound on the page", "audio", 640, 480, page, false, {5689600, 3022600, 812800, 812800, 0}},
      {"sound in a box", "audio", 640, 480, box, true, {93700, 93800, 812800, 812800, 0}},
      {"small video keeps a point a pixel", "video", 320, 240, page, false, {4064000, 1905000, 4064000, 3048000, 0}},
      {"large video shrinks to the page", "video", 1920, 1080, page, false, {0, 0, 12192000, 6858000, 0}},
      {"video fitted to a box, even enlarged", "video", 20, 10, box, true, {100, 250200, 1000000, 500000, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(place_media_in_box(c.kind, c.pw, c.ph, c.box, c.fit), c.expected) << c.name;
}

// Names start with a slash, and the number follows the stem without padding.
TEST(PicturePlacement, PartNames) {
  EXPECT_EQ(picture_part_name(7, "png"), "/ppt/media/image7.png");
  EXPECT_EQ(media_part_name(12, "mp4"), "/ppt/media/media12.mp4");
  EXPECT_EQ(track_part_name(3, "vtt"), "/ppt/media/track3.vtt");
}

TEST(MediaLength, MoviesAndWaves) {
  struct Case {
    std::string name;
    std::string bytes;
    std::optional<uint32_t> ms;
  };
  const std::string free_box = mp4_box("free", "xyz");
  // A 32-bit size of 1 says that the real size follows the type as 64 bits. The 24 counts the
  // whole box: 4 + 4 + 8 bytes of header and 8 of content.
  const std::string mdat64 = be32(1) + "mdat" + be64(24) + "12345678";
  // An MP4 length is duration over timescale, rounded to the nearest millisecond: 3001 / 600 s
  // gives 5002. A zero in either field, or a result too big for 32 bits, gives nullopt. Only the
  // first moov counts, and a box of size zero swallows everything after it, including the moov. A
  // WAV length is the size declared by the data chunk over the byte rate, 1764000 / 176400 = 10 s,
  // even though no samples follow. Chunks of odd size are followed by a pad byte, which the LIST
  // case adds by hand; without skipping it, fmt would be missed.
  const Case cases[] = {
      {"version 0 header", mp4_bytes("isom", mp4_box("mvhd", mvhd0(600, 3001))), 5002},
      {"zero duration", mp4_bytes("isom", mp4_box("mvhd", mvhd0(1000, 0))), std::nullopt},
      {"zero timescale", mp4_bytes("isom", mp4_box("mvhd", mvhd0(0, 10))), std::nullopt},
      {"version 1 header", mp4_bytes("isom", mp4_box("mvhd", mvhd1(90000, 900000000))), 10000000},
      {"version 1 past 2^32 ms", mp4_bytes("isom", mp4_box("mvhd", mvhd1(1, uint64_t{1} << 40))), std::nullopt},
      {"header after other boxes", mp4_bytes("isom", free_box + mp4_box("mvhd", mvhd0(1000, 42))), 42},
      {"moov after a 64-bit mdat", mp4_box("ftyp", "isom") + mdat64 + mp4_box("moov", mp4_box("mvhd", mvhd0(10, 25))),
       2500},
      {"box of size zero runs to the end", mp4_box("ftyp", "isom") + be32(0) + "mdat" +
                                               mp4_box("moov", mp4_box("mvhd", mvhd0(10, 25))),
       std::nullopt},
      {"header only in a second moov",
       mp4_bytes("isom", free_box) + mp4_box("moov", mp4_box("mvhd", mvhd0(1000, 42))), std::nullopt},
      {"header cut short", mp4_bytes("isom", mp4_box("mvhd", mvhd0(1000, 42))).substr(0, 50), std::nullopt},
      {"header box smaller than its fields", mp4_bytes("isom", mp4_box("mvhd", mvhd0(1000, 42).substr(0, 16))),
       std::nullopt},
      {"box size lying past the end", mp4_box("ftyp", "isom") + be32(0x7FFFFFFF) + "moov" + mp4_box("mvhd", mvhd0(1, 1)),
       std::nullopt},
      {"wav", wav_bytes(wav_chunk("fmt ", wav_fmt(176400), 16) + wav_chunk("data", "", 1764000)), 10000},
      {"wav with data before fmt", wav_bytes(wav_chunk("data", "", 1764000) + wav_chunk("fmt ", wav_fmt(176400), 16)),
       std::nullopt},
      {"wav with an odd chunk before fmt",
       wav_bytes(wav_chunk("LIST", "abc", 3) + std::string(1, '\0') + wav_chunk("fmt ", wav_fmt(1000), 16) +
                 wav_chunk("data", "", 2500)),
       2500},
      {"wav with a zero byte rate", wav_bytes(wav_chunk("fmt ", wav_fmt(0), 16) + wav_chunk("data", "", 10)),
       std::nullopt},
      {"wav with a cut fmt", wav_bytes(wav_chunk("fmt ", "", 16)), std::nullopt},
      {"seven bytes", "RIFFabc", std::nullopt},
      {"three bytes", "abc", std::nullopt},
      {"mp3", "ID3\x04\0\0\0\0\0\0", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(media_duration_ms(c.bytes), c.ms) << c.name;
}

// A movie of a million empty boxes before its header, 8 bytes each, is walked
// to the header without a list of the boxes passed.
TEST(MediaLength, StopsAtTheMovieHeaderWithoutListingTheBoxesBefore) {
  std::string boxes;
  // 8388608 bytes cover the 8000000 to be appended, so the string does not regrow in the loop.
  boxes.reserve(size_t{8} << 20);
  for (int i = 0; i < 1000000; ++i) boxes += mp4_box("free", "");
  const std::string movie = mp4_box("ftyp", "isom") + boxes + mp4_box("moov", mp4_box("mvhd", mvhd0(10, 25)));
  // The probe starts only once the movie is built, so the large strings above are not measured.
  // Its reading is copied out and the probe ended before the limit is checked. Moving the
  // construction up would make the eight-megabyte buffers count as the largest allocation.
  std::optional<AllocationProbe> probe(std::in_place);
  EXPECT_EQ(media_duration_ms(movie), 2500u);
  const size_t largest = probe->largest();
  probe.reset();
  // The duration is checked on every build, but the limit only where allocations can be measured.
  // A list of a million boxes would need far more than 4096 bytes in one block, even at one byte
  // an entry.
  if (AllocationProbe::available()) {
    EXPECT_LT(largest, size_t{4096});
  }
}

}  // namespace
}  // namespace slides::model
