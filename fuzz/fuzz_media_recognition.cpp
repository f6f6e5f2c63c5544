// Reads arbitrary bytes as a picture, a sound or a video: the format sniffers,
// the natural size with its density readers, the media length with its box
// walk, and the placement of what they find. Nothing may crash or read past the
// input (ASan watches the reads); what comes back must make sense.
//
// Links: slides_model
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/media_length.h"
#include "model/picture.h"

namespace {

using namespace slides::model;

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  if (auto picture = sniff_picture_format(bytes)) {
    check(picture->pixelWidth > 0 && picture->pixelHeight > 0);
    check(picture->contentType == "image/png" || picture->contentType == "image/jpeg" ||
          picture->contentType == "image/gif");
  }
  if (auto media = sniff_media_format(bytes)) check(media->kind == "audio" || media->kind == "video");

  read_png_density(bytes);
  read_jfif_density(bytes);
  if (auto natural = picture_natural_size(bytes)) {
    // A picture placed on a page or in a box gets a frame of at least one EMU.
    const Transform page = place_picture_on_page(natural->width, natural->height, 12192000, 6858000);
    check(page.width >= 1 && page.height >= 1 && page.width <= kWidestPlacedPicture);
    const Transform box{0, 0, 3000000, 2000000, 0};
    const PicturePlacement fitted = place_picture_in_box(natural->width, natural->height, box, false);
    check(fitted.transform.width >= 1 && fitted.transform.height >= 1);
    const PicturePlacement filled = place_picture_in_box(natural->width, natural->height, box, true);
    if (filled.crop) check(filled.crop->left + filled.crop->right <= 1 && filled.crop->top + filled.crop->bottom <= 1);
  }

  if (auto length = media_duration_ms(bytes)) check(*length >= 1);
  uint64_t last_end = 0;
  for (const BoxSpan& box : list_media_boxes(bytes, 0, bytes.size())) {
    check(box.body <= box.end && box.end <= bytes.size() && box.end > last_end);
    last_end = box.end;
  }
  return 0;
}
