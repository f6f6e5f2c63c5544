// picture_compress: each PNG picture of the deck cut down to the pixel size
// its largest displayed use needs at 96, 150 or 220 pixels per inch, stored as
// new media when the new PNG is shorter, the pictures pointed at it in one step.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json/value.h"
#include "document/core_document.h"
#include "document/operations.h"
#include "document/picture_recompress.h"

namespace slides::document {

struct PictureCompressParams {
  Param ppi, discardCropped, slideId, elementIds, media;
};
inline auto describe(model::Tag<PictureCompressParams>) {
  using P = PictureCompressParams;
  return model::record<P>("PictureCompressParams", model::field("ppi", &P::ppi),
                          model::field("discardCropped", &P::discardCropped), model::field("slideId", &P::slideId),
                          model::field("elementIds", &P::elementIds), model::field("media", &P::media));
}

// The work one picture_compress may do, in pixel passes: each PNG picture it
// would recompress counts its pixels, as its header gives them, times the five
// passes its recompression may make over them (decoding, cropping, scaling
// and two encodings). A request beyond it is refused before any picture is
// decoded. Seventy photographs of 12 megapixels fit; a deck of a thousand
// blank pictures of the largest size the decoder takes does not.
inline constexpr uint64_t kPictureWorkBudget = uint64_t{1} << 32;
inline constexpr uint64_t kPicturePasses = 5;

DocResult<json::Object> handle_picture_compress(CoreDocument& document, const PictureCompressParams& params);

// The selected pictures of one slide: its index and the indexes of the elements.
struct SlideSelection {
  size_t slide = 0;
  std::vector<size_t> elements;
};

// The media id of every selected picture, once per picture.
std::vector<std::string> selected_picture_media(const model::Deck& deck, const std::vector<SlideSelection>& selection);

// Keeps, in order, the targets whose every use in the deck is among the
// selected pictures (their use count equals the selected pictures showing them).
void keep_fully_selected_targets(std::vector<CompressTarget>& targets, const std::vector<std::string>& selected);

// The target pixel size of one displayed picture: its extent at the resolution,
// widened by its crop so that the visible part gets that resolution.
struct PixelSize {
  uint32_t width = 1;
  uint32_t height = 1;
};
PixelSize picture_target_size(const model::PictureElement& picture, uint32_t ppi);

}  // namespace slides::document
