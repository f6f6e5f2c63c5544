/*
 * Signatures at the start of the bytes pick a reader, and the reader checks that enough bytes are
 * there before it dereferences a field at a fixed offset. For a natural size, pixel formats pass
 * their pixels and density through natural_size_from_pixels, while metafiles work out EMU from
 * their own frame. The placing functions take such sizes, compare proportions by cross products in
 * Wide so that no division loses precision, and centre what they scaled. Signature checks and size
 * readers are separate steps: a known signature with a broken header still gives none.
 */
#include "model/picture.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "model/byte_fields.h"
#include "model/wide_math.h"

namespace slides::model {

namespace {


// Keeps a side that rounds to 0 visible: a 10000 x 1 picture shrunk to a width of 100 would have a
// height of 0.01, and gets 1.
int64_t at_least_one(Wide v) { return v < 1 ? 1 : static_cast<int64_t>(v); }

// substr clips at the end of the input, so bytes shorter than the prefix compare unequal and need
// no length check first.
bool starts_with(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

std::optional<PictureSniff> sniff_png(std::string_view bytes) {
  // 24 bytes cover the signature (8), the chunk length (4), the type IHDR (4) and the big-endian
  // width and height (4 each), so both reads below have a value.
  if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
  const uint32_t w = *read_be32(bytes, 16);
  const uint32_t h = *read_be32(bytes, 20);
  if (w == 0 || h == 0) return std::nullopt;
  return PictureSniff{"image/png", "png", w, h};
}

std::optional<PictureSniff> sniff_gif(std::string_view bytes) {
  // Six signature bytes, then width and height as little-endian 16-bit numbers.
  if (bytes.size() < 10) return std::nullopt;
  const uint16_t w = *read_le16(bytes, 6);
  const uint16_t h = *read_le16(bytes, 8);
  if (w == 0 || h == 0) return std::nullopt;
  return PictureSniff{"image/gif", "gif", w, h};
}

// C4, C8 and CC lie inside the range but are not frame headers (Huffman tables, a reserved code,
// arithmetic conditioning), so reading a size from them would give nonsense.
bool is_start_of_frame(unsigned char marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the JPEG markers from the one after start-of-image to the first frame header.
std::optional<PictureSniff> sniff_jpeg(std::string_view bytes) {
  const size_t n = bytes.size();
  // Starts past the two start-of-image bytes. Each pass moves pos forward, so the walk ends on any
  // input.
  size_t pos = 2;
  while (true) {
    // A segment must begin with FF; further FF bytes before the marker code are padding and are
    // skipped by the loop below.
    if (pos >= n || static_cast<unsigned char>(bytes[pos]) != 0xFF) return std::nullopt;
    while (pos < n && static_cast<unsigned char>(bytes[pos]) == 0xFF) ++pos;
    if (pos >= n) return std::nullopt;
    const size_t marker_at = pos;
    const auto marker = static_cast<unsigned char>(bytes[marker_at]);
    // These markers stand alone without a length field, so the walk steps over the code itself.
    if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) {
      pos = marker_at + 1;
    } else if (marker == 0xD9 || marker == 0xDA) {
      // The image ended or its scan data began before a frame header, so no size can follow in
      // marker form.
      return std::nullopt;
    } else {
      const std::optional<uint16_t> length = read_be16(bytes, marker_at + 1);
      if (!length) return std::nullopt;
      if (is_start_of_frame(marker)) {
        // The seven bytes are the length (2), the sample precision (1), the height (2) and the
        // width (2). Height comes before width here, unlike in PNG and GIF.
        if (!has_bytes(bytes, marker_at + 1, 7)) return std::nullopt;
        const uint16_t h = *read_be16(bytes, marker_at + 4);
        const uint16_t w = *read_be16(bytes, marker_at + 6);
        if (w == 0 || h == 0) return std::nullopt;
        return PictureSniff{"image/jpeg", "jpeg", w, h};
      }
      // The length counts its own two bytes, so a smaller value is malformed. With the marker code
      // at 3 and a length of 16, the next segment starts at 3 + 1 + 16 = 20.
      if (*length < 2) return std::nullopt;
      pos = marker_at + 1 + *length;
    }
    if (!has_bytes(bytes, pos, 4)) return std::nullopt;
  }
}

std::optional<NaturalSize> bmp_natural_size(std::string_view bytes) {
  if (bytes.size() < 26) return std::nullopt;
  const int64_t w = *read_le32s(bytes, 18);
  // The stored height is negative for a bitmap whose rows run top-down. It is widened to 64 bits
  // before abs, because the lowest 32-bit value has no positive counterpart in 32 bits.
  const int64_t h = std::abs(static_cast<int64_t>(*read_le32s(bytes, 22)));
  std::optional<PixelDensity> density;
  // The dots-per-metre fields exist only in an info header of at least 40 bytes and end at byte
  // 46. Zero or negative values are passed on, and natural_size_from_pixels then uses the default
  // pixel size.
  if (bytes.size() >= 46 && *read_le32s(bytes, 14) >= 40) {
    density = PixelDensity{*read_le32s(bytes, 38), *read_le32s(bytes, 42), 36000000};
  }
  return natural_size_from_pixels(w, h, density);
}

std::optional<NaturalSize> emf_natural_size(std::string_view bytes) {
  if (bytes.size() < 44 || bytes.substr(40, 4) != " EMF") return std::nullopt;
  auto field = [&bytes](size_t at) { return static_cast<int64_t>(*read_le32s(bytes, at)); };
  const int64_t frame_width = field(32) - field(24);
  const int64_t frame_height = field(36) - field(28);
  if (frame_width <= 0 || frame_height <= 0) return std::nullopt;
  // The bounds at 8 to 20 include their last pixel, hence the + 1. The frame at 24 to 36 counts
  // hundredths of a millimetre, 360 EMU each: a frame 2540 wide gives 914,400 EMU, one inch.
  return NaturalSize{field(16) - field(8) + 1, field(20) - field(12) + 1, frame_width * 360, frame_height * 360};
}

std::optional<NaturalSize> wmf_natural_size(std::string_view bytes) {
  if (bytes.size() < 16) return std::nullopt;
  // Units per inch, unsigned, whereas the corners read below are signed and may lie left of or
  // above the origin.
  const int64_t units = *read_le16(bytes, 14);
  auto field = [&bytes](size_t at) { return static_cast<int64_t>(static_cast<int16_t>(*read_le16(bytes, at))); };
  const int64_t w = field(10) - field(6);
  const int64_t h = field(12) - field(8);
  if (units == 0 || w <= 0 || h <= 0) return std::nullopt;
  // Both conversions round to the nearest whole number, at 144 pixels and 914,400 EMU an inch.
  // With 1440 units an inch, a side of 2880 gives 288 pixels and 1,828,800 EMU.
  auto pixels = [units](int64_t s) { return (288 * s + units) / (2 * units); };
  auto emu = [units](int64_t s) { return (1828800 * s + units) / (2 * units); };
  return NaturalSize{pixels(w), pixels(h), emu(w), emu(h)};
}

// One side of a picture at its density: whole points when the density makes
// at least one dot an inch, else the default pixel size.
int64_t side_at_density(int64_t pixels, int64_t dots, int64_t unit) {
  // Dots an inch, rounded to nearest: 11,811 dots a metre (unit 36,000,000) give 300. Rounding
  // first lets densities stored per metre land on the usual whole values.
  const Wide dpi = (static_cast<Wide>(dots) * 1828800 + unit) / (static_cast<Wide>(2) * unit);
  if (dpi < 1) return pixels * kEmuPerPicturePixel;
  // Multiplying by 72 before dividing keeps the fraction until the end: 1000 pixels at 300 dots an
  // inch are 240 points, or 3,048,000 EMU.
  return static_cast<int64_t>(static_cast<Wide>(pixels) * 72 / dpi) * 12700;
}

// Steps 1 to 3 of placing on a page: the size shrunk to W x H, proportions kept.
std::pair<int64_t, int64_t> fit_size(int64_t w, int64_t h, int64_t page_width, int64_t page_height) {
  // Sides of 0 or less become 1, since w and h are divisors below.
  w = std::max<int64_t>(w, 1);
  h = std::max<int64_t>(h, 1);
  if (w <= page_width && h <= page_height) return {w, h};
  const Wide W = page_width;
  const Wide H = page_height;
  // True when the picture is narrower in proportion than the page, so the height is the limit. For
  // 4000 x 3000 on 1600 x 900, 3,600,000 < 4,800,000 gives height 900 and width 1200.
  if (static_cast<Wide>(w) * H < W * h) {
    return {at_least_one((h + 2 * static_cast<Wide>(w) * H) / (2 * static_cast<Wide>(h))), page_height};
  }
  return {page_width, at_least_one((w + 2 * static_cast<Wide>(h) * W) / (2 * static_cast<Wide>(w)))};
}

// The area's own rotation is not carried over. A frame larger than the area gets a negative
// offset: a sound icon of 812,800 in a box 400,000 wide starts 206,400 to the left of it.
Transform centred_in(const Transform& area, int64_t width, int64_t height) {
  Transform t;
  t.x = static_cast<int64_t>(area.x + floor_div(static_cast<Wide>(area.width) - width, 2));
  t.y = static_cast<int64_t>(area.y + floor_div(static_cast<Wide>(area.height) - height, 2));
  t.width = width;
  t.height = height;
  t.rotation = 0.0;
  return t;
}

// Half the share of the longer side that the box's proportions cut away, in
// five decimals.
double crop_share(double kept) { return std::round((1.0 - kept) * 0.5 * 100000.0) / 100000.0; }

}  // namespace

std::optional<PictureSniff> sniff_picture_format(std::string_view bytes) {
  if (bytes.size() < 6) return std::nullopt;
  if (bytes.size() >= 8 && starts_with(bytes, kPngSignature)) return sniff_png(bytes);
  if (starts_with(bytes, "GIF87a") || starts_with(bytes, "GIF89a")) return sniff_gif(bytes);
  if (starts_with(bytes, "\xFF\xD8")) return sniff_jpeg(bytes);
  return std::nullopt;
}

std::optional<PicturePartSniff> sniff_picture_part_format(std::string_view bytes) {
  if (bytes.size() >= 44 && *read_le32(bytes, 0) == 1 && bytes.substr(40, 4) == " EMF") {
    return PicturePartSniff{"image/x-emf", "emf"};
  }
  // A placeable metafile, or a plain one: its type (in memory or on disk), a
  // header of nine words and a version of 1.0 or 3.0.
  if (starts_with(bytes, "\xD7\xCD\xC6\x9A")) return PicturePartSniff{"image/x-wmf", "wmf"};
  // 18 bytes are the nine 16-bit words of the plain header.
  if (bytes.size() >= 18) {
    const uint16_t type = *read_le16(bytes, 0);
    const uint16_t version = *read_le16(bytes, 4);
    if ((type == 1 || type == 2) && *read_le16(bytes, 2) == 9 && (version == 0x0100 || version == 0x0300)) {
      return PicturePartSniff{"image/x-wmf", "wmf"};
    }
  }
  if (starts_with(bytes, "%PDF-")) return PicturePartSniff{"application/pdf", "pdf"};
  return std::nullopt;
}

std::optional<MediaSniff> sniff_media_format(std::string_view bytes) {
  if (bytes.size() >= 12 && bytes.substr(4, 4) == "ftyp") {
    const std::string_view brand = bytes.substr(8, 4);
    if (brand == "M4A " || brand == "M4B ") return MediaSniff{"audio", "audio/mp4", "m4a"};
    if (brand == "qt  ") return MediaSniff{"video", "video/quicktime", "mov"};
    return MediaSniff{"video", "video/mp4", "mp4"};
  }
  if (bytes.size() >= 12 && starts_with(bytes, "RIFF")) {
    if (bytes.substr(8, 4) == "WAVE") return MediaSniff{"audio", "audio/wav", "wav"};
    // Other RIFF files, AVI among them, stop here with none; sniff_media_part_format is the one
    // that takes AVI.
    return std::nullopt;
  }
  // An MP3 begins with an ID3 tag or directly with a frame, whose first 11 bits are set. A JPEG's
  // FF D8 does not pass, as D8 is below E0.
  if (starts_with(bytes, "ID3") ||
      (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) >= 0xE0)) {
    return MediaSniff{"audio", "audio/mpeg", "mp3"};
  }
  return std::nullopt;
}

std::optional<MediaSniff> sniff_media_part_format(std::string_view bytes, std::string_view kind) {
  const bool video = kind == "video";
  if (!video && kind != "audio") return std::nullopt;
  // The brand is not looked at here: the same container is a video or a sound according to the
  // link's kind.
  if (bytes.size() >= 12 && bytes.substr(4, 4) == "ftyp") {
    return video ? MediaSniff{"video", "video/mp4", "mp4"} : MediaSniff{"audio", "audio/mp4", "m4a"};
  }
  // The explicit length is needed because the signature contains zero bytes, at which a plain
  // literal would be cut off.
  if (starts_with(bytes, std::string_view("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16))) {
    return video ? MediaSniff{"video", "video/x-ms-wmv", "wmv"} : MediaSniff{"audio", "audio/x-ms-wma", "wma"};
  }
  if (video) {
    if (bytes.size() >= 12 && starts_with(bytes, "RIFF") && bytes.substr(8, 4) == "AVI ") {
      return MediaSniff{"video", "video/x-msvideo", "avi"};
    }
    // Without the length 4 these views would be empty, and an empty prefix matches every input.
    const std::string_view pack("\x00\x00\x01\xBA", 4);
    const std::string_view sequence("\x00\x00\x01\xB3", 4);
    if (starts_with(bytes, pack) || starts_with(bytes, sequence)) {
      return MediaSniff{"video", "video/mpeg", "mpg"};
    }
    return std::nullopt;
  }
  const bool aiff = bytes.size() >= 12 && (bytes.substr(8, 4) == "AIFF" || bytes.substr(8, 4) == "AIFC");
  if (aiff && starts_with(bytes, "FORM")) {
    return MediaSniff{"audio", "audio/x-aiff", "aiff"};
  }
  if (starts_with(bytes, "MThd")) return MediaSniff{"audio", "audio/midi", "mid"};
  return std::nullopt;
}

std::optional<NaturalSize> picture_natural_size(std::string_view bytes) {
  if (starts_with(bytes, "BM")) return bmp_natural_size(bytes);
  if (bytes.size() >= 4 && *read_le32(bytes, 0) == 1) return emf_natural_size(bytes);
  if (starts_with(bytes, "\xD7\xCD\xC6\x9A")) return wmf_natural_size(bytes);
  const std::optional<PictureSniff> sniff = sniff_picture_format(bytes);
  if (!sniff) return std::nullopt;
  // A GIF keeps this empty density and so gets the default pixel size.
  std::optional<PixelDensity> density;
  if (sniff->extension == "png") density = read_png_density(bytes);
  if (sniff->extension == "jpeg") density = read_jfif_density(bytes);
  return natural_size_from_pixels(sniff->pixelWidth, sniff->pixelHeight, density);
}

std::optional<PixelDensity> read_png_density(std::string_view bytes) {
  if (bytes.size() < 16) return std::nullopt;
  // Chunks follow the 8 signature bytes, which are not checked here. The position is 64-bit so
  // that adding a length near 4,294,967,295 does not wrap.
  uint64_t pos = 8;
  while (has_bytes(bytes, pos, 8)) {
    const uint32_t length = *read_be32(bytes, pos);
    const std::string_view type = bytes.substr(pos + 4, 4);
    // The nine data bytes are x (4), y (4) and the unit, where 1 means metre. With another unit
    // the numbers state only a pixel's proportions, so the chunk is passed over.
    if (type == "pHYs" && has_bytes(bytes, pos + 8, 9) && bytes[pos + 16] == 1) {
      return PixelDensity{*read_be32(bytes, pos + 8), *read_be32(bytes, pos + 12), 36000000};
    }
    if (type == "IDAT") return std::nullopt;
    // 12 is the length, type and checksum fields, 4 bytes each: an IHDR at 8 with 13 data bytes
    // puts the next chunk at 33.
    pos += uint64_t{length} + 12;
  }
  return std::nullopt;
}

std::optional<PixelDensity> read_jfif_density(std::string_view bytes) {
  if (bytes.size() < 18 || bytes.substr(2, 2) != "\xFF\xE0" || bytes.substr(6, 5) != std::string_view("JFIF\0", 5)) {
    return std::nullopt;
  }
  int64_t unit = 0;
  if (bytes[13] == 1) unit = 914400;
  else if (bytes[13] == 2) unit = 360000;
  else return std::nullopt;
  return PixelDensity{*read_be16(bytes, 14), *read_be16(bytes, 16), unit};
}

std::optional<NaturalSize> natural_size_from_pixels(int64_t w, int64_t h, const std::optional<PixelDensity>& density) {
  if (w <= 0 || h <= 0) return std::nullopt;
  // One unusable value drops the density for both axes, so the picture keeps its pixel
  // proportions: 100 x 50 pixels become 635,000 x 317,500 EMU.
  if (!density || density->x <= 0 || density->y <= 0 || density->unit <= 0) {
    return NaturalSize{w, h, w * kEmuPerPicturePixel, h * kEmuPerPicturePixel};
  }
  return NaturalSize{w, h, side_at_density(w, density->x, density->unit), side_at_density(h, density->y, density->unit)};
}

Transform place_picture_on_page(int64_t w, int64_t h, int64_t page_width, int64_t page_height) {
  w = std::max<int64_t>(w, 1);
  h = std::max<int64_t>(h, 1);
  auto [width, height] = fit_size(w, h, page_width, page_height);
  // The cap also applies to a picture that already fitted a wide page. The height is recomputed
  // from the original w and h, so the first step's rounding does not carry over: 16,000,000 x
  // 9,000,000 on 12,192,000 x 6,858,000 ends as 7,772,400 x 4,371,975.
  if (width > kWidestPlacedPicture) {
    width = kWidestPlacedPicture;
    height = at_least_one((static_cast<Wide>(h) * 2 * kWidestPlacedPicture + w) / (2 * static_cast<Wide>(w)));
  }
  return centred_in(Transform{0, 0, page_width, page_height, 0.0}, width, height);
}

PicturePlacement place_picture_in_box(int64_t w, int64_t h, const Transform& box, bool fill) {
  if (!fill) {
    auto [width, height] = fit_size(w, h, box.width, box.height);
    return PicturePlacement{centred_in(box, width, height), std::nullopt};
  }
  const Wide picture = static_cast<Wide>(w) * box.height;
  const Wide frame = static_cast<Wide>(box.width) * h;
  if (picture == frame) return PicturePlacement{box, std::nullopt};
  Crop crop;
  // The picture is wider in proportion than the box, so left and right are cut. A 4000 x 3000
  // picture in a square box keeps 0.75 of its width and loses 0.125 on each side.
  if (picture > frame) {
    const double share = crop_share(static_cast<double>(h) * box.width / (static_cast<double>(w) * box.height));
    crop.left = crop.right = share;
  } else {
    const double share = crop_share(static_cast<double>(w) * box.height / (static_cast<double>(box.width) * h));
    crop.top = crop.bottom = share;
  }
  // Nearly equal proportions can round to a share of 0, which counts as no crop.
  if (crop == Crop{}) return PicturePlacement{box, std::nullopt};
  return PicturePlacement{box, crop};
}

Transform place_media_in_box(std::string_view kind, int64_t pw, int64_t ph, const Transform& box, bool fit) {
  // A sound ignores the poster size and `fit`; other kinds are placed as video.
  if (kind == "audio") return centred_in(box, kSoundIconSide, kSoundIconSide);
  pw = std::max<int64_t>(pw, 1);
  ph = std::max<int64_t>(ph, 1);
  const Wide W = static_cast<Wide>(pw) * kEmuPerPosterPixel;
  const Wide H = static_cast<Wide>(ph) * kEmuPerPosterPixel;
  int64_t width = static_cast<int64_t>(W);
  int64_t height = static_cast<int64_t>(H);
  if (fit || W > box.width || H > box.height) {
    // The box is wider in proportion than the video, so its height is the limit; otherwise its
    // width is.
    if (static_cast<Wide>(box.height) * W < static_cast<Wide>(box.width) * H) {
      height = box.height;
      width = at_least_one((static_cast<Wide>(pw) * box.height * 25400 + H) / (static_cast<Wide>(ph) * 25400));
    } else {
      width = box.width;
      // Adding W, half the divisor, rounds to nearest. A 1920 x 1080 poster (24,384,000 x
      // 13,716,000 EMU) in a box of 9,144,000 x 6,858,000 becomes 9,144,000 x 5,143,500.
      height = at_least_one((static_cast<Wide>(ph) * box.width * 25400 + W) / (static_cast<Wide>(pw) * 25400));
    }
  }
  return centred_in(box, width, height);
}

// The extension comes without its dot: 3 and "png" give "/ppt/media/image3.png". The differing
// stems keep equal numbers of pictures, media and tracks apart.
std::string picture_part_name(uint64_t number, std::string_view extension) {
  return fill("/ppt/media/image{}.{}", number, extension);
}
std::string media_part_name(uint64_t number, std::string_view extension) {
  return fill("/ppt/media/media{}.{}", number, extension);
}
std::string track_part_name(uint64_t number, std::string_view extension) {
  return fill("/ppt/media/track{}.{}", number, extension);
}

}  // namespace slides::model
