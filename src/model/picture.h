// Picture, sound and video bytes told apart by their signatures, the natural
// size of a picture, and where a new picture or media element goes on a slide.
// Everything here works on bytes and numbers alone: no deck, no state. Every
// reader is total: truncated, lying or unknown bytes give none, and no read
// goes past the input.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/element.h"
#include "model/fill.h"

namespace slides::model {

// A recognised picture: "image/png", "image/jpeg" or "image/gif", its file
// extension ("png", "jpeg", "gif") and its pixel size (never 0).
struct PictureSniff {
  std::string_view contentType;
  std::string_view extension;
  int64_t pixelWidth = 0;
  int64_t pixelHeight = 0;
  bool operator==(const PictureSniff&) const = default;
};

// A recognised sound or video: kind "audio" or "video", content type and extension.
struct MediaSniff {
  std::string_view kind;
  std::string_view contentType;
  std::string_view extension;
  bool operator==(const MediaSniff&) const = default;
};

// The size a picture shows at: pixels, and EMU.
struct NaturalSize {
  int64_t pixelWidth = 0;
  int64_t pixelHeight = 0;
  int64_t width = 0;
  int64_t height = 0;
  bool operator==(const NaturalSize&) const = default;
};

// The resolution a picture file states: dots along x and y over a unit of
// `unit` EMU (36,000,000 a metre, 914,400 an inch, 360,000 a centimetre).
struct PixelDensity {
  int64_t x = 0;
  int64_t y = 0;
  int64_t unit = 0;
  bool operator==(const PixelDensity&) const = default;
};

// EMU a pixel of a picture without a usable density (144 pixels to the inch).
inline constexpr int64_t kEmuPerPicturePixel = 6350;
// EMU a pixel of a video's poster (a pixel counted as one point).
inline constexpr int64_t kEmuPerPosterPixel = 12700;
// The side of a sound's icon, EMU.
inline constexpr int64_t kSoundIconSide = 812800;
// The widest a picture placed on the page may be, EMU.
inline constexpr int64_t kWidestPlacedPicture = 7772400;

std::optional<PictureSniff> sniff_picture_format(std::string_view bytes);

// A picture part that a deck holds and a picture shows, though no picture is
// placed anew from it: an EMF or WMF metafile ("image/x-emf", "image/x-wmf")
// or a PDF ("application/pdf"), with its extension.
struct PicturePartSniff {
  std::string_view contentType;
  std::string_view extension;
  bool operator==(const PicturePartSniff&) const = default;
};
std::optional<PicturePartSniff> sniff_picture_part_format(std::string_view bytes);
std::optional<MediaSniff> sniff_media_format(std::string_view bytes);
// A sound or video part that a deck holds and a media link plays, though none
// is inserted anew from it, as the link's kind ("video" or "audio") takes it:
// Windows Media (ASF), AVI, MPEG, AIFF or MIDI, or an MP4 container of either kind.
std::optional<MediaSniff> sniff_media_part_format(std::string_view bytes, std::string_view kind);

// The natural size of a BMP, EMF, placeable WMF, PNG, JPEG or GIF picture.
std::optional<NaturalSize> picture_natural_size(std::string_view bytes);
// The pHYs density of a PNG when it comes before the first IDAT and counts dots a metre.
std::optional<PixelDensity> read_png_density(std::string_view bytes);
// The density of a JPEG whose first segment is a JFIF APP0 with dots an inch or a centimetre.
std::optional<PixelDensity> read_jfif_density(std::string_view bytes);
// The size in EMU of w x h pixels at the density (each axis rounded down to whole points).
std::optional<NaturalSize> natural_size_from_pixels(int64_t w, int64_t h, const std::optional<PixelDensity>& density);

// A picture of natural size w x h placed on a page W x H: shrunk to the page,
// then to at most kWidestPlacedPicture wide, centred, rotation 0.
Transform place_picture_on_page(int64_t w, int64_t h, int64_t page_width, int64_t page_height);

struct PicturePlacement {
  Transform transform;
  std::optional<Crop> crop;
  bool operator==(const PicturePlacement&) const = default;
};
// A picture of natural size w x h in a box: with `fill` it takes the box and is
// cropped evenly on two sides to its proportions; without it keeps its size,
// shrunk to the box, centred in it.
PicturePlacement place_picture_in_box(int64_t w, int64_t h, const Transform& box, bool fill);

// The frame of a sound (a fixed icon) or of a video whose poster is pw x ph
// pixels, centred in the box; with `fit`, or when the video is larger than the
// box, the video is scaled to fit it.
Transform place_media_in_box(std::string_view kind, int64_t pw, int64_t ph, const Transform& box, bool fit);

// The part names of stored media: pictures, sounds and videos, caption tracks.
std::string picture_part_name(uint64_t number, std::string_view extension);
std::string media_part_name(uint64_t number, std::string_view extension);
std::string track_part_name(uint64_t number, std::string_view extension);

}  // namespace slides::model
