/*
 * Recompresses the pictures a request selects to the pixels their drawn size needs at a chosen
 * ppi, and points them at the new media. The request is read first and narrowed to a selection of
 * slide and element indexes; the selected pictures are then gathered into one target per media
 * item, sized for the largest use. A target goes on only if the selection covers every use of its
 * media in the deck and the whole job fits a work budget. After those checks new items join the
 * document's media store, and a single commit swaps the slide list.
 */
#include "document/picture_compress.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "base/base64.h"
#include "base/format.h"
#include "document/history.h"
#include "document/media_store.h"
#include "document/media_uploads.h"
#include "document/shared.h"
#include "raster/png.h"

namespace slides::document {

namespace {

constexpr std::string_view kPpiReason = "ppi must be one of 96, 150, 220";
constexpr std::string_view kDiscardReason = "discardCropped must be a boolean";
constexpr std::string_view kSelectionReason =
    "elementIds needs a slideId, and both must be a string and a list of strings";
// Picture transforms are measured in EMU, 914400 to the inch, so a width of 1828800 is 2 inches,
// or 300 pixels at 150 ppi.
constexpr double kEmuPerInch = 914400.0;

// A null parameter counts as a missing one.
const json::Value* present(const json::Value* value) { return value != nullptr && !value->is_null() ? value : nullptr; }

// There is no default: a missing, null or non-integer value is refused just like a number outside
// the three.
DocResult<uint32_t> read_ppi(const json::Value* value) {
  if (value != nullptr && value->is_integer()) {
    const auto ppi = value->to_u64();
    if (ppi && (*ppi == 96 || *ppi == 150 || *ppi == 220)) return static_cast<uint32_t>(*ppi);
  }
  return err(document_error("invalid-params", std::string(kPpiReason)));
}

// Missing and null both mean false; any other value that is not a boolean is refused, not
// converted.
DocResult<bool> read_discard_cropped(const json::Value* value) {
  if (present(value) == nullptr) return false;
  if (!value->is_bool()) return err(document_error("invalid-params", std::string(kDiscardReason)));
  return value->as_bool();
}

// The slide to look at (none: every slide) and the ids listed (none: every picture).
struct Scope {
  std::optional<size_t> slide;
  // An empty list is not the same as none: it matches no element, so nothing is selected and the
  // request ends without a change.
  std::optional<std::vector<std::string>> elementIds;
};

// Element ids are looked up within one slide, so a list without a slide is refused. The slide is
// resolved before the list is checked, so an unknown slide is reported ahead of a malformed list.
DocResult<Scope> read_scope(const model::Deck& deck, const json::Value* slide_id, const json::Value* element_ids) {
  slide_id = present(slide_id);
  element_ids = present(element_ids);
  Scope scope;
  if (slide_id == nullptr) {
    if (element_ids != nullptr) return err(document_error("invalid-params", std::string(kSelectionReason)));
    return scope;
  }
  scope.slide = slide_index_of_value(deck, slide_id);
  if (!scope.slide) return err(document_error("slide-not-found", fill("no slide {}", value_as_text(slide_id))));
  if (element_ids == nullptr) return scope;
  const json::Array* list = element_ids->if_array();
  if (list == nullptr) return err(document_error("invalid-params", std::string(kSelectionReason)));
  scope.elementIds.emplace();
  for (const json::Value& id : *list) {
    if (!id.is_string()) return err(document_error("invalid-params", std::string(kSelectionReason)));
    scope.elementIds->push_back(id.as_string());
  }
  return scope;
}

bool listed(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Walks the slide and not the id list, so the indexes come out in element order and an id listed
// twice selects its picture once. Without ids, elements that are not pictures are passed over;
// with ids, a listed one is an error.
DocResult<std::optional<SlideSelection>> select_on_slide(const model::Deck& deck, size_t index,
                                                         const std::optional<std::vector<std::string>>& ids) {
  const model::Slide& slide = deck.slides[index];
  SlideSelection selection{index, {}};
  for (size_t i = 0; i < slide.elements.size(); ++i) {
    const model::Element& element = slide.elements[i];
    if (ids && !listed(*ids, model::element_id(element))) continue;
    if (std::holds_alternative<model::PictureElement>(element)) {
      selection.elements.push_back(i);
    } else if (ids) {
      return err(document_error("picture-not-applicable", fill("{} is not a picture", model::element_id(element))));
    }
  }
  // The walk above cannot notice an id that matches nothing, so each listed id is looked up here.
  // A listed element that is not a picture has already been reported by then.
  if (ids) {
    for (const std::string& id : *ids) {
      if (model::find_element(slide.elements, id) == nullptr) {
        return err(document_error("element-not-found", fill("no element {}", id)));
      }
    }
  }
  // No value, instead of an empty group, lets the caller leave the slide out, so every group in a
  // selection holds at least one picture.
  if (selection.elements.empty()) return std::optional<SlideSelection>();
  return std::optional<SlideSelection>(std::move(selection));
}

DocResult<std::vector<SlideSelection>> select_pictures(const model::Deck& deck, const Scope& scope) {
  std::vector<SlideSelection> out;
  for (size_t index = 0; index < deck.slides.size(); ++index) {
    if (scope.slide && *scope.slide != index) continue;
    auto selection = select_on_slide(deck, index, scope.elementIds);
    if (!selection.ok()) return err(std::move(selection).error());
    if (selection.value()) out.push_back(std::move(*selection.value()));
  }
  return out;
}

// A pixel count from a real number: at least 1, at most 2^32 - 1.
uint32_t pixel_count(double value) {
  // Written as a negated comparison so that NaN, which fails every comparison, also gives 1.
  // Together with the upper bound this keeps the cast below within range, as converting an
  // out-of-range double is undefined.
  if (!(value >= 1)) return 1;
  if (value >= static_cast<double>(std::numeric_limits<uint32_t>::max())) return std::numeric_limits<uint32_t>::max();
  return static_cast<uint32_t>(value);
}

uint32_t widened_for_crop(uint32_t side, double from_start, double from_end) {
  const double visible = (1 - crop_edge_share(from_start)) - crop_edge_share(from_end);
  return visible > 0 ? pixel_count(std::ceil(side / visible)) : side;
}

// The indexes must come from a selection, which holds only pictures; std::get throws on any other
// element.
const model::PictureElement& picture_at(const model::Deck& deck, size_t slide, size_t element) {
  return std::get<model::PictureElement>(deck.slides[slide].elements[element]);
}

// One target per media item, in the order the selected pictures show them.
std::vector<CompressTarget> plan_targets(const model::Deck& deck, const std::vector<SlideSelection>& selection,
                                         uint32_t ppi) {
  std::vector<CompressTarget> targets;
  for (const SlideSelection& group : selection) {
    for (size_t index : group.elements) {
      const model::PictureElement& picture = picture_at(deck, group.slide, index);
      const PixelSize size = picture_target_size(picture, ppi);
      auto same = std::find_if(targets.begin(), targets.end(),
                               [&picture](const CompressTarget& t) { return t.mediaId == picture.mediaId; });
      if (same == targets.end()) {
        // The use count starts at 0 here and is filled in by the handler before targets are
        // filtered by it.
        targets.push_back(CompressTarget{picture.crop, picture.mediaId, 0, size.width, size.height});
        continue;
      }
      // Each side grows on its own, so uses of 300 by 200 and 200 by 250 ask for 300 by 250,
      // enough for both.
      same->width = std::max(same->width, size.width);
      same->height = std::max(same->height, size.height);
      // The crop survives only while every picture seen so far has an equal one. Once cleared it
      // stays cleared, since an empty crop fails this test for each later picture, and pixels that
      // some use may still show are not marked for cutting.
      if (!(same->crop && picture.crop && *same->crop == *picture.crop)) same->crop.reset();
    }
  }
  return targets;
}

// Counts over the whole deck, slide backgrounds included, whatever the selection is.
uint64_t deck_uses(const model::Deck& deck, std::string_view media_id) {
  uint64_t uses = 0;
  for (const model::Slide& slide : deck.slides) {
    if (slide.backgroundPicture && slide.backgroundPicture->mediaId == media_id) ++uses;
    for (const model::Element& element : slide.elements) uses += count_media_refs(element, media_id);
  }
  return uses;
}

// The bytes of a media item, held for the length of its recompression.
struct PictureBytes {
  std::shared_ptr<const std::string> owned;  // when the view is not the document's or the source's
  std::string_view view;
};

// The bytes of a media item: the document's store first, then the source
// package's pictures the session lends, else the request's list, decoded.
std::optional<PictureBytes> picture_bytes(const CoreDocument& document, const std::vector<UploadedPicture>& uploads,
                                          std::string_view id) {
  for (const MediaItem& item : document.media) {
    // Sharing ownership of the stored string keeps the view valid even if document.media grows and
    // moves its items. An item without data gives an empty view, not a miss.
    if (item.id == id) return PictureBytes{item.data, item.data ? std::string_view(*item.data) : std::string_view()};
  }
  // Once a lender is set its answer is final: a picture it does not have is a miss, and the
  // request's list is not searched.
  if (document.source_pictures) {
    if (auto bytes = document.source_pictures(id)) return PictureBytes{nullptr, *bytes};
    return std::nullopt;
  }
  for (const UploadedPicture& upload : uploads) {
    if (upload.mediaId != id) continue;
    // The decoded string lives on the heap behind the shared pointer, so the view still points at
    // it after the result is returned by value. Decoding is repeated on each call.
    auto owned = std::make_shared<const std::string>(upload.bytes());
    return PictureBytes{owned, *owned};
  }
  return std::nullopt;
}

// The pixel passes the targets' recompression may take, from the headers of
// the PNG pictures among them (uploaded ones decoded one at a time).
uint64_t planned_work(const CoreDocument& document, const std::vector<UploadedPicture>& uploads,
                      const std::vector<CompressTarget>& targets) {
  uint64_t pixels = 0;
  for (const CompressTarget& target : targets) {
    std::optional<PictureBytes> bytes = picture_bytes(document, uploads, target.mediaId);
    if (!bytes) continue;
    // A picture the decoder refuses on its header costs nothing.
    if (auto header = raster::read_png_header(bytes->view); header.ok()) {
      // One factor is widened to 64 bits first, so the product of two large sides does not wrap at
      // 32.
      const uint64_t count = uint64_t{header->width} * header->height;
      if (count <= raster::kMaxDecodedPixelBytes / 4) pixels += count;
    }
  }
  // Saturates instead of wrapping, so an enormous total cannot turn into a small one that passes
  // the budget check.
  return pixels > UINT64_MAX / kPicturePasses ? UINT64_MAX : pixels * kPicturePasses;
}

struct Replacement {
  std::string oldId;
  std::string newId;
  bool croppedAway = false;  // the new pixels were cut to the pictures' shared crop
};

// The slide list with every selected picture of a replaced media pointed at the
// new media; a crop whose areas were cut off the pixels is cleared. Slides
// without such a picture stay shared with `slides`.
std::vector<SlidePtr> repointed_slides(std::vector<SlidePtr> slides, const std::vector<SlideSelection>& selection,
                                       const std::vector<Replacement>& replacements) {
  for (const SlideSelection& group : selection) {
    // The edit is made on a copy, as the original slide is shared with the list that the commit
    // records as the state before.
    model::Slide edited = *slides[group.slide];
    bool changed = false;
    for (size_t index : group.elements) {
      auto& picture = std::get<model::PictureElement>(edited.elements[index]);
      for (const Replacement& r : replacements) {
        if (picture.mediaId != r.oldId) continue;
        picture.mediaId = r.newId;
        if (r.croppedAway) picture.crop.reset();
        changed = true;
        // Each media item has at most one replacement, so the first match settles the picture.
        break;
      }
    }
    if (changed) slides[group.slide] = std::make_shared<const model::Slide>(std::move(edited));
  }
  return slides;
}

json::Value part_entry(const std::string& id, uint64_t was, uint64_t now) {
  json::Object entry;
  entry.insert_or_assign("mediaId", json::Value(id));
  entry.insert_or_assign("was", json::Value(was));
  entry.insert_or_assign("now", json::Value(now));
  return json::Value(std::move(entry));
}

}  // namespace

// Gives the size of the whole picture, hidden areas included, so that the visible part alone
// reaches the ppi. A picture 1828800 by 914400 EMU at 150 ppi needs 300 by 150; with a quarter
// cropped off the left and right it needs 600 by 150.
PixelSize picture_target_size(const model::PictureElement& picture, uint32_t ppi) {
  PixelSize size{pixel_count(std::round(picture.transform.width / kEmuPerInch * ppi)),
                 pixel_count(std::round(picture.transform.height / kEmuPerInch * ppi))};
  if (picture.crop) {
    size.width = widened_for_crop(size.width, picture.crop->left, picture.crop->right);
    size.height = widened_for_crop(size.height, picture.crop->top, picture.crop->bottom);
  }
  return size;
}

// Keeps duplicates on purpose of the count made from it: a media item shown by two selected
// pictures appears twice.
std::vector<std::string> selected_picture_media(const model::Deck& deck, const std::vector<SlideSelection>& selection) {
  std::vector<std::string> out;
  for (const SlideSelection& group : selection) {
    for (size_t index : group.elements) {
      if (const auto* picture = std::get_if<model::PictureElement>(&deck.slides[group.slide].elements[index])) {
        out.push_back(picture->mediaId);
      }
    }
  }
  return out;
}

// Drops a target whose media is also used outside the selection. With two selected pictures and
// one slide background on the same media, uses is 3 against a count of 2, so it goes. The use
// counts must be filled in before this call.
void keep_fully_selected_targets(std::vector<CompressTarget>& targets, const std::vector<std::string>& selected) {
  std::erase_if(targets, [&selected](const CompressTarget& target) {
    return target.uses != static_cast<uint64_t>(std::count(selected.begin(), selected.end(), target.mediaId));
  });
}

DocResult<json::Object> handle_picture_compress(CoreDocument& document, const PictureCompressParams& params) {
  const uint32_t ppi = SLIDES_TRY(read_ppi(given(params.ppi)));
  const bool discard_cropped = SLIDES_TRY(read_discard_cropped(given(params.discardCropped)));
  const model::Deck& deck = open_deck(document);
  const Scope scope = SLIDES_TRY(read_scope(deck, given(params.slideId), given(params.elementIds)));
  const std::vector<SlideSelection> selection = SLIDES_TRY(select_pictures(deck, scope));
  // The session lends the source package's pictures in place of the list.
  auto uploads = document.source_pictures ? Result<std::vector<UploadedPicture>, std::string>(
                                                std::vector<UploadedPicture>{})
                                          : parse_compress_media(given(params.media));
  if (!uploads.ok()) return err(document_error("invalid-params", std::move(uploads).error()));

  std::vector<CompressTarget> targets = plan_targets(deck, selection, ppi);
  for (CompressTarget& target : targets) target.uses = deck_uses(deck, target.mediaId);
  keep_fully_selected_targets(targets, selected_picture_media(deck, selection));
  if (const uint64_t work = planned_work(document, uploads.value(), targets); work > kPictureWorkBudget) {
    return err(document_error(
        "media-too-large", fill("the pictures would take {} pixel passes to recompress, more than the {} one request "
                                "may; select fewer with slideId and elementIds",
                                work, kPictureWorkBudget)));
  }

  // Every refusal lies above: from here on the media store grows.
  json::Array parts;
  uint64_t total_was = 0, total_now = 0;
  std::vector<Replacement> replacements;
  for (const CompressTarget& target : targets) {
    std::optional<PictureBytes> bytes = picture_bytes(document, uploads.value(), target.mediaId);
    // A picture whose bytes nobody supplies is skipped and gets no entry in the answer.
    if (!bytes) continue;
    std::optional<std::string> smaller = recompress_picture(bytes->view, target, discard_cropped);
    const uint64_t was = bytes->view.size();
    // Without a recompressed result the picture keeps its media and is reported with equal sizes.
    const uint64_t now = smaller ? smaller->size() : was;
    parts.push_back(part_entry(target.mediaId, was, now));
    total_was += was;
    total_now += now;
    if (!smaller) continue;
    std::string id = new_media_part_name(document, "image", "png");
    // The old item is left in the store, because the slide list from before the change still names
    // it.
    document.media.push_back(
        MediaItem{id, std::make_shared<const std::string>(std::move(*smaller)), std::string("image/png")});
    replacements.push_back(Replacement{target.mediaId, std::move(id), discard_cropped && target.crop.has_value()});
  }

  // With nothing replaced there is no commit, and the reply carries the deck's present revision.
  uint64_t rev = deck.rev;
  if (!replacements.empty()) {
    std::vector<SlidePtr> before;
    before.reserve(deck.slides.size());
    for (const model::Slide& slide : deck.slides) before.push_back(std::make_shared<const model::Slide>(slide));
    std::vector<SlidePtr> after = repointed_slides(before, selection, replacements);
    rev = commit_change(document, DeckChange{change::ReplaceSlideList{std::move(before), std::move(after)}});
  }
  json::Object answer;
  // The totals cover unchanged parts too: parts going from 500 to 200 and from 300 to 300 give 800
  // for "was" and 500 for "now".
  answer.insert_or_assign("now", json::Value(total_now));
  answer.insert_or_assign("parts", json::Value(std::move(parts)));
  answer.insert_or_assign("was", json::Value(total_was));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

void register_picture_compress_ops(OperationTable& table) {
  table.add<handle_picture_compress>("picture_compress");
}

}  // namespace slides::document
