// Pictures on slides: picture_insert (into a placeholder, a box or the middle
// of the slide), picture_crop, picture_transparency, and shape_picture_fill,
// which fills shapes and text boxes with a picture.
#include <algorithm>

#include "base/format.h"
#include "document/element_ops.h"
#include "document/history.h"
#include "document/media_store.h"
#include "document/operations.h"
#include "document/param_checks.h"
#include "document/targets.h"
#include "document/stated_looks.h"
#include "document/shared.h"
#include "document/slide_ops.h"
#include "model/picture.h"
#include "model/picture_params.h"

namespace slides::document {

namespace {

struct PictureInsertParams {
  Param slideId, name, data, placeholderId, box;
};
inline auto describe(model::Tag<PictureInsertParams>) {
  using P = PictureInsertParams;
  return model::record<P>("PictureInsertParams", model::field("slideId", &P::slideId), model::field("name", &P::name),
                          model::field("data", &P::data), model::field("placeholderId", &P::placeholderId),
                          model::field("box", &P::box));
}
// The handler checks `transform` only when it is present. Without it the picture keeps its box and
// just the crop is replaced.
struct PictureCropParams {
  Param slideId, elementId, crop, transform;
};
inline auto describe(model::Tag<PictureCropParams>) {
  using P = PictureCropParams;
  return model::record<P>("PictureCropParams", model::field("slideId", &P::slideId),
                          model::field("elementId", &P::elementId), model::field("crop", &P::crop),
                          model::field("transform", &P::transform));
}
struct PictureTransparencyParams {
  Param slideId, elementId, transparency;
};
inline auto describe(model::Tag<PictureTransparencyParams>) {
  using P = PictureTransparencyParams;
  return model::record<P>("PictureTransparencyParams", model::field("slideId", &P::slideId),
                          model::field("elementId", &P::elementId), model::field("transparency", &P::transparency));
}
struct ShapePictureFillParams {
  Param slideId, elementIds, name, data, tile;
};
inline auto describe(model::Tag<ShapePictureFillParams>) {
  using P = ShapePictureFillParams;
  return model::record<P>("ShapePictureFillParams", model::field("slideId", &P::slideId),
                          model::field("elementIds", &P::elementIds), model::field("name", &P::name),
                          model::field("data", &P::data), model::field("tile", &P::tile));
}


json::Object element_only(const model::Element& element) {
  json::Object answer;
  answer.insert_or_assign("element", element_value(element));
  return answer;
}

// Commits the edited slide unless its element equals the deck's, and answers with it.
json::Object commit_element(CoreDocument& document, const ElementTarget& target, model::Slide edited) {
  // The answer is built first because the commit below moves `edited` away.
  json::Object answer = element_only(edited.elements[target.element]);
  // An edit that changes nothing commits nothing and answers with the deck's current revision.
  uint64_t rev = open_deck(document).rev;
  // Just the target element is compared with the deck's. A caller must therefore confine its edit
  // to that element: a change elsewhere in `edited` would be dropped whenever the target itself
  // came out equal.
  if (!(edited.elements[target.element] == target_element(document, target))) {
    rev = commit_slide_edit(document, target.slide, std::move(edited));
  }
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

// An empty placeholder that a picture may replace.
struct PicturePlaceholder {
  // Position in the element list of the slide that was searched. It holds for an unaltered copy of
  // that slide too, which is how picture_insert uses it.
  size_t index = 0;
  model::Transform box;
  // True for a Picture placeholder, false for a Body one. The insert passes it to
  // place_picture_in_box along with the box.
  bool picture = false;
};

// Scans for the first element with the id and decides on that one alone. An id that is present but
// unsuitable is refused as invalid params, while an id found nowhere gives element-not-found, so a
// caller can tell the two apart.
DocResult<PicturePlaceholder> find_empty_placeholder(const model::Slide& slide, const std::string& id) {
  for (size_t i = 0; i < slide.elements.size(); ++i) {
    if (model::element_id(slide.elements[i]) != id) continue;
    const auto* text = std::get_if<model::TextElement>(&slide.elements[i]);
    // The null test must come first, since the rest reads through `text`. An unset `hidden` counts
    // as visible, and a member of a group is refused even when it is empty.
    const bool fits = text != nullptr &&
                      (text->placeholder == model::PlaceholderKind::Body ||
                       text->placeholder == model::PlaceholderKind::Picture) &&
                      text->text.empty() && !text->hidden.value_or(false) && !text->groupId;
    if (!fits) return err(invalid_params(fill("{} is not an empty picture or content placeholder", id)));
    return PicturePlaceholder{i, text->transform, text->placeholder == model::PlaceholderKind::Picture};
  }
  return err(document_error("element-not-found", fill("no element {}", id)));
}

// Checks the slide, the strings and the placement before decoding the picture, then builds the
// element, edits a copy of the slide and commits it. Each refusal returns before the commit, so
// the slide is not edited by a failed request. With neither `placeholderId` nor `box`, the
// placement is worked out from the page size.
DocResult<json::Object> handle_picture_insert(CoreDocument& document, const PictureInsertParams& params) {
  auto slide_index = find_slide_index(document, given(params.slideId));
  if (!slide_index.ok()) return err(std::move(slide_index).error());
  const json::Value* name = given(params.name);
  const json::Value* data = given(params.data);
  if (name == nullptr || data == nullptr || !name->is_string() || !data->is_string()) {
    return err(invalid_params("name and data must be strings"));
  }
  std::optional<PicturePlaceholder> placeholder;
  if (params.placeholderId) {
    const json::Value* id = given(params.placeholderId);
    if (!id->is_string()) return err(invalid_params("placeholderId must be a string"));
    // The branch below tests `box` only when no placeholder id came, so without this refusal a box
    // sent alongside one would be silently ignored.
    if (params.box) return err(invalid_params("box and placeholderId exclude each other"));
    auto found = find_empty_placeholder(open_deck(document).slides[slide_index.value()], id->as_string());
    if (!found.ok()) return err(std::move(found).error());
    placeholder = found.value();
  } else if (params.box) {
    if (auto reason = check_box_param(given(params.box))) return err(document_error("invalid-element", std::move(*reason)));
  }
  // Comes after the parameter checks, so a wrong slide, placeholder or box is reported without the
  // picture data being decoded.
  auto picture = decode_picture_param(document, name->as_string(), data->as_string());
  if (!picture.ok()) return err(std::move(picture).error());
  const model::NaturalSize size = picture.value().size;
  model::PictureElement element;
  if (placeholder) {
    // Placement in a placeholder can yield a crop as well as a transform, so both are taken over.
    // The two other branches leave the crop unset.
    model::PicturePlacement placed = model::place_picture_in_box(size.width, size.height, placeholder->box, placeholder->picture);
    element.transform = placed.transform;
    element.crop = placed.crop;
  } else if (params.box) {
    element.transform = merge_transform_param(model::Transform{}, given(params.box));
  } else {
    const model::PageSize& page = open_deck(document).pageSize;
    element.transform = model::place_picture_on_page(size.width, size.height, page.width, page.height);
  }
  const model::Slide& slide = open_deck(document).slides[slide_index.value()];
  auto id = new_element_id(document, slide.id, false);
  if (!id.ok()) return err(std::move(id).error());
  element.id = std::move(id).value();
  element.mediaId = picture.value().mediaId;
  element.lockAspect = true;
  // `slide` refers into the open deck. The edit goes into a copy, and the deck changes through the
  // commit.
  model::Slide edited = slide;
  // Must run before `element` is moved into the slide below.
  json::Object answer = element_only(element);
  // The picture takes the placeholder's position in the list, and the text element goes entirely,
  // its id included: the picture carries the new id made above. Without a placeholder the picture
  // goes to the end of the list.
  if (placeholder) edited.elements[placeholder->index] = std::move(element);
  else edited.elements.push_back(std::move(element));
  // No comparison with the deck is needed here, unlike in commit_element, because an insert always
  // changes the slide.
  const uint64_t rev = commit_slide_edit(document, slide_index.value(), std::move(edited));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

// The crop replaces the old one, and an optional transform is merged over the current box in the
// same edit, so both land in one commit. Both parameters are checked before the slide is copied.
DocResult<json::Object> handle_picture_crop(CoreDocument& document, const PictureCropParams& params) {
  auto target = find_picture_target(document, params.slideId, params.elementId);
  if (!target.ok()) return err(std::move(target).error());
  auto crop = model::parse_crop_param(given(params.crop));
  if (!crop.ok()) return err(invalid_params(std::move(crop).error()));
  if (params.transform) {
    if (auto reason = parse_transform_param(given(params.transform), false, false)) return err(invalid_params(std::move(*reason)));
    if (auto reason = check_transform_param(given(params.transform))) return err(invalid_params(std::move(*reason)));
  }
  model::Slide edited = open_deck(document).slides[target.value().slide];
  // std::get throws on any other element type, so this relies on find_picture_target accepting
  // pictures alone.
  auto& picture = std::get<model::PictureElement>(edited.elements[target.value().element]);
  picture.crop = crop.value();
  if (params.transform) {
    // Kept because the merge overwrites the box. A request that restates the present box, say the
    // same position and size, compares equal and leaves the outline alone, so with an unchanged
    // crop commit_element finds nothing to commit.
    const model::Transform before = picture.transform;
    picture.transform = merge_transform_param(picture.transform, given(params.transform));
    // A preset outline is worked out for the box, as a read of the saved picture does.
    if (!(picture.transform == before)) refit_preset_outline(edited.elements[target.value().element]);
  }
  return commit_element(document, target.value(), std::move(edited));
}

// Parses the parameter into an alpha and sets it on a copy of the slide, leaving it to
// commit_element to decide whether there is anything to commit.
DocResult<json::Object> handle_picture_transparency(CoreDocument& document, const PictureTransparencyParams& params) {
  auto target = find_picture_target(document, params.slideId, params.elementId);
  if (!target.ok()) return err(std::move(target).error());
  auto alpha = parse_transparency_param(given(params.transparency));
  if (!alpha.ok()) return err(std::move(alpha).error());
  model::Slide edited = open_deck(document).slides[target.value().slide];
  auto& picture = std::get<model::PictureElement>(edited.elements[target.value().element]);
  // Full opacity is stored as no alpha at all, never as 100. A picture without an alpha that is
  // set to 100 thus stays equal to the deck's and causes no commit, whereas 99 is stored and does.
  if (alpha.value() < 100) picture.alpha = alpha.value();
  else picture.alpha.reset();
  return commit_element(document, target.value(), std::move(edited));
}

// ---- shape_picture_fill ------------------------------------------------------------

bool takes_picture_fill(const model::Element& element) {
  // Must accept the same types as the `if constexpr` in the handler's visit. A type accepted only
  // here would pass the check and then be left unfilled without an error.
  return std::holds_alternative<model::ShapeElement>(element) || std::holds_alternative<model::TextElement>(element);
}

// Sets the fill on a shape or text element; whether it changed anything.
template <class E>
bool set_picture_fill(E& element, const model::PictureFill& fill) {
  bool pattern = false;
  // The pattern is looked up for shapes only; the compile-time branch keeps the template valid for
  // text elements.
  if constexpr (std::is_same_v<E, model::ShapeElement>) pattern = element.patternFill.has_value();
  const bool same = element.pictureFill && *element.pictureFill == fill;
  // Having the same picture is not enough to skip the work: an element that also has a gradient
  // still needs that cleared, and so counts as changed.
  if (same && !element.fill && !element.gradient && !pattern) return false;
  element.pictureFill = fill;
  element.provenance->themeLooks.fill.reset();
  // The other kinds of fill are removed along with their theme records, so that the picture is the
  // one fill left on the element.
  element.fill.reset();
  element.fillTheme.reset();
  element.provenance->themeLooks.ownFill.reset();
  element.gradient.reset();
  if constexpr (std::is_same_v<E, model::ShapeElement>) element.patternFill.reset();
  if constexpr (std::is_same_v<E, model::TextElement>) record_stated_look(element, model::TextLook::Drawn, true);
  return true;
}

DocResult<json::Object> handle_shape_picture_fill(CoreDocument& document, const ShapePictureFillParams& params) {
  auto slide_index = find_slide_index(document, given(params.slideId));
  if (!slide_index.ok()) return err(std::move(slide_index).error());
  const json::Value* ids = given(params.elementIds);
  // The empty list needs its own test, because std::all_of is true for an empty range. The later
  // calls to as_string rely on each id having been found to be a string here.
  const bool listed = ids != nullptr && ids->is_array() && !ids->as_array().empty() &&
                      std::all_of(ids->as_array().begin(), ids->as_array().end(),
                                  [](const json::Value& id) { return id.is_string(); });
  if (!listed) return err(invalid_params("elementIds must be a non-empty list of element ids"));
  const model::Slide& slide = open_deck(document).slides[slide_index.value()];
  // All ids are looked up before any is tested for its type. If a list names a picture first and
  // an unknown id second, the refusal is about the unknown id.
  for (const json::Value& id : ids->as_array()) {
    if (model::find_element(slide.elements, id.as_string()) == nullptr) {
      return err(document_error("element-not-found", fill("no element {}", id.as_string())));
    }
  }
  for (const json::Value& id : ids->as_array()) {
    const bool fillable = std::any_of(slide.elements.begin(), slide.elements.end(), [&](const model::Element& e) {
      return model::element_id(e) == id.as_string() && takes_picture_fill(e);
    });
    if (!fillable) {
      return err(document_error("invalid-element",
                                fill("{} is not a shape: a picture fill lies inside a shape outline", id.as_string())));
    }
  }
  const json::Value* name = given(params.name);
  const json::Value* data = given(params.data);
  if (name == nullptr || data == nullptr || !name->is_string() || !data->is_string()) {
    return err(invalid_params("name and data must be strings"));
  }
  model::PictureFill picture_fill;
  // Parsed before the picture is decoded, so a bad tile is refused first. When absent, the fill
  // keeps its default tile.
  if (params.tile) {
    auto tile = model::parse_tile_param(*params.tile);
    if (!tile.ok()) return err(invalid_params(std::move(tile).error()));
    picture_fill.tile = std::move(tile).value();
  }
  auto picture = decode_picture_param(document, name->as_string(), data->as_string());
  if (!picture.ok()) return err(std::move(picture).error());
  picture_fill.mediaId = picture.value().mediaId;

  model::Slide edited = open_deck(document).slides[slide_index.value()];
  json::Array changed;
  // Walks the slide rather than the request, so an id given twice is handled once and the answer
  // follows slide order. For elements a, b and a request of b, a, b where both change, the answer
  // is a, b.
  for (model::Element& element : edited.elements) {
    const std::string& id = model::element_id(element);
    const bool named = std::any_of(ids->as_array().begin(), ids->as_array().end(),
                                   [&](const json::Value& v) { return v.as_string() == id; });
    if (!named) continue;
    const bool changed_here = std::visit(
        [&](auto& e) {
          using E = std::decay_t<decltype(e)>;
          if constexpr (std::is_same_v<E, model::ShapeElement> || std::is_same_v<E, model::TextElement>) {
            return set_picture_fill(e, picture_fill);
          } else {
            // The visitor must compile for each element type. Validated ids do not get here.
            return false;
          }
        },
        element);
    // Elements that already had exactly this fill are left out, so the answer lists what changed,
    // not what was asked for.
    if (changed_here) changed.emplace_back(id);
  }
  uint64_t rev = open_deck(document).rev;
  // All filled elements go into one commit. If none changed, the current revision is returned with
  // an empty list.
  if (!changed.empty()) rev = commit_slide_edit(document, slide_index.value(), std::move(edited));
  json::Object answer;
  answer.insert_or_assign("elementIds", json::Value(std::move(changed)));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

}  // namespace

// The handlers have internal linkage, so this table is how the rest of the program reaches them.
void register_picture_ops(OperationTable& table) {
  table.add<handle_picture_insert>("picture_insert");
  table.add<handle_picture_crop>("picture_crop");
  table.add<handle_picture_transparency>("picture_transparency");
  table.add<handle_shape_picture_fill>("shape_picture_fill");
}

}  // namespace slides::document
