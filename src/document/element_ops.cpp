/*
 * Carries out the edits of single elements and of groups of them: insert, update, remove, change
 * of stacking order and alternative text. The handlers share one path: find the slide or element,
 * check the parameters, build the changed element or a copy of the slide, then hand it to a commit
 * function that returns the new rev. A refusal returns before the commit, so the slide's elements
 * stay as they were. Answers are read from the document again after the commit, so they show what
 * was stored and not what was asked for.
 */
#include "document/element_ops.h"

#include <algorithm>
#include <string_view>
#include <string>
#include <unordered_set>

#include "base/format.h"
#include "base/json/write.h"
#include "document/element_index.h"
#include "document/element_snapshot.h"
#include "document/grouping.h"
#include "document/history.h"
#include "document/binding.h"
#include "document/resolved_style.h"
#include "document/look_params.h"
#include "document/param_checks.h"
#include "document/shared.h"
#include "document/slide_ops.h"
#include "document/targets.h"
#include "drawingml/preset_gallery.h"
#include "model/json_write.h"

namespace slides::document {

namespace {


// A missing key and a value of another type both give an empty string, so this suits only members
// whose type was checked before or for which empty is a fair reading.
std::string string_or_empty(const json::Object& object, std::string_view key) {
  const json::Value* value = object.find(key);
  return value != nullptr && value->is_string() ? value->as_string() : std::string();
}

// The pointers are read here and not kept; they must lead into the slide as it stands after the
// commit, with no further edit in between. The answer keeps the order of the list given.
json::Object elements_answer(uint64_t rev, const std::vector<const model::Element*>& elements) {
  json::Array list;
  list.reserve(elements.size());
  for (const model::Element* element : elements) list.push_back(element_value(*element));
  json::Object answer;
  answer.insert_or_assign("elements", json::Value(std::move(list)));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

json::Object ids_answer(uint64_t rev, const std::vector<model::Element>& elements) {
  json::Object answer;
  answer.insert_or_assign("elementIds", element_ids_value(elements));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

// The shape preset checks of a new shape: found, drawable, and no fill or text on a stroke.
std::optional<DocumentError> check_new_shape_preset(const json::Object& snapshot, bool missing_text_is_text) {
  // A missing preset reads as an empty name and is refused as not found like any unknown one.
  const std::string preset = string_or_empty(snapshot, "preset");
  auto row = drawingml::find_shape_preset(preset);
  if (!row) return document_error("preset-not-found", fill("no shape preset {}", preset));
  if (!row->drawable) {
    return document_error("preset-not-implemented", fill("shape preset {} is catalogued but not drawable yet", preset));
  }
  // The checks below concern only stroke-only presets; others may have both fill and text.
  if (!row->line_like) return std::nullopt;
  const json::Value* fill_value = snapshot.find("fill");
  // An explicit null means no fill and passes, as a missing member does; any other value is
  // refused.
  if (fill_value != nullptr && !fill_value->is_null()) {
    return document_error("fill-not-applicable", fill("{} is stroke-only", preset));
  }
  const json::Value* text = snapshot.find("text");
  // The caller decides what a missing text means. When the member is there, only an empty string
  // counts as no text. element_insert passes false, so a line without a text member is accepted,
  // and so is one with an empty text, while one with "abc" is refused.
  const bool has_text = text == nullptr ? missing_text_is_text : !(text->is_string() && text->as_string().empty());
  if (has_text) return document_error("text-not-applicable", fill("{} is stroke-only", preset));
  return std::nullopt;
}

model::Element build_inserted(const model::Deck& deck, const model::Slide& slide, const json::Object& snapshot,
                              const std::string& kind, std::string id, std::optional<model::TextBody> body) {
  // The given transform is laid over a default one, so parts the snapshot leaves out keep their
  // default values. It must have passed check_transform_param before.
  const model::Transform box = merge_transform_param(model::Transform{}, snapshot.find("transform"));
  if (kind == "shape") {
    model::ShapeElement shape;
    shape.id = std::move(id);
    shape.transform = box;
    shape.preset = string_or_empty(snapshot, "preset");
    // A fill that is missing or null leaves the shape's own default in place.
    if (const json::Value* fill_value = snapshot.find("fill"); fill_value != nullptr && fill_value->is_string()) {
      shape.fill = fill_value->as_string();
    }
    shape.text = string_or_empty(snapshot, "text");
    shape.body = std::move(body);
    // A new shape's text is centred both ways, whatever the snapshot says of anchor or align;
    // these members are not read here.
    shape.anchor = model::TextAnchor::Middle;
    shape.align = model::ParagraphAlign::Center;
    // Runs once the preset and the box are set, so that the outline is fitted to the final shape.
    refit_preset_outline(shape);
    return shape;
  }
  if (kind == "text") {
    model::TextElement text;
    text.id = std::move(id);
    text.transform = box;
    text.text = string_or_empty(snapshot, "text");
    text.body = std::move(body);
    // A text element takes its style from the deck and the slide's layout, which is why the deck
    // and the slide are passed in; the other kinds do not use them.
    text.style = resolve_text_style(deck, PlaceholderRef{slide.layoutId, 0, std::nullopt});
    return text;
  }
  if (kind == "ink") {
    model::InkElement ink;
    ink.id = std::move(id);
    ink.transform = box;
    read_ink_drawing(ink, snapshot);
    return ink;
  }
  // What is neither shape, text nor ink becomes a picture. The caller must therefore have refused
  // opaque and table before, or they would end up here as pictures.
  model::PictureElement picture;
  picture.id = std::move(id);
  picture.transform = box;
  picture.mediaId = string_or_empty(snapshot, "mediaId");
  return picture;
}

DocResult<size_t> slide_of(const CoreDocument& document, const Param& slide_id) {
  return find_slide_index(document, given(slide_id));
}

}  // namespace

// One id for each element, in the order of the slide's list; an empty slide gives an empty list,
// and an id that stands twice is listed twice.
json::Value element_ids_value(const std::vector<model::Element>& elements) {
  json::Array ids;
  ids.reserve(elements.size());
  for (const model::Element& element : elements) ids.emplace_back(model::element_id(element));
  return json::Value(std::move(ids));
}

json::Value element_value(const model::Element& element) { return model::to_json(element); }

json::Object element_answer(uint64_t rev, const model::Element& element) {
  json::Object answer;
  answer.insert_or_assign("element", element_value(element));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

// ---- element_insert ---------------------------------------------------------------------

DocResult<json::Object> handle_element_insert(CoreDocument& document, const ElementInsertParams& params) {
  // The checks run from the slide to the snapshot, the kind, the preset, the transform and the
  // body, and a new id is asked for only when all of them have passed, so a refused snapshot does
  // not use one up.
  auto slide = slide_of(document, params.slideId);
  if (!slide.ok()) return err(std::move(slide).error());
  // Stands in for a missing element parameter, so that one check covers both a missing and an
  // explicitly null snapshot; it is static because snapshot is a reference.
  static const json::Value kNull;
  const json::Value& snapshot = params.element ? *params.element : kNull;
  if (auto bad = check_element_snapshot(snapshot)) return err(invalid_element(std::move(*bad)));
  // as_object() and the kind below are read without a test: check_element_snapshot has to have
  // made sure of both, so this must stay after it.
  const json::Object& object = snapshot.as_object();
  const std::string kind = object.find("kind")->as_string();
  if (kind == "opaque") return err(invalid_element("an opaque part comes with a file, not with element_insert"));
  if (kind == "table") return err(invalid_element("a table is inserted by table_insert"));
  if (kind == "shape") {
    if (auto refusal = check_new_shape_preset(object, false)) return err(std::move(*refusal));
  }
  if (auto bad = check_transform_param(object.find("transform"))) return err(invalid_element(std::move(*bad)));
  // A body is read only for shapes and texts; on ink or a picture it is passed over without a
  // refusal. A null body counts as none.
  std::optional<model::TextBody> body;
  if (const json::Value* body_value = object.find("body");
      body_value != nullptr && !body_value->is_null() && (kind == "shape" || kind == "text")) {
    auto patch = parse_text_body_param(body_value);
    if (!patch.ok()) return err(invalid_element(std::move(patch).error()));
    // The body is given as a patch, as in an update. With no earlier body to lay it over, it is
    // applied to nullopt.
    body = effective_text_body(std::nullopt, patch.value());
  }
  // A copy and not a reference, since new_element_id is handed the document itself and may change
  // it. For the same reason the deck is fetched only after that call.
  const std::string slide_id = open_deck(document).slides[slide.value()].id;
  auto id = new_element_id(document, slide_id, false);
  if (!id.ok()) return err(std::move(id).error());
  const model::Deck& deck = open_deck(document);
  model::Element inserted =
      build_inserted(deck, deck.slides[slide.value()], object, kind, std::move(id).value(), std::move(body));
  // The element goes to the end of the list, so it is drawn in front of the others, and back()
  // finds it again for the answer.
  const uint64_t rev = commit_element_append(document, slide.value(), std::move(inserted));
  return element_answer(rev, open_deck(document).slides[slide.value()].elements.back());
}

// ---- element_update and elements_update -------------------------------------------------

DocResult<json::Object> handle_element_update(CoreDocument& document, const ElementUpdateParams& params) {
  // The patch names its element itself: apply_element_snapshot gives back its position together
  // with the changed element, without committing it. The replacement keeps the position, so the
  // same index serves the commit and the answer.
  auto slide = slide_of(document, params.slideId);
  if (!slide.ok()) return err(std::move(slide).error());
  auto patched = apply_element_snapshot(document, slide.value(), params.patch);
  if (!patched.ok()) return err(std::move(patched).error());
  auto [index, element] = std::move(patched).value();
  const uint64_t rev = commit_element_replace(document, slide.value(), index, std::move(element));
  return element_answer(rev, open_deck(document).slides[slide.value()].elements[index]);
}

// Changes several elements of one slide in a single commit, so the request yields one rev and
// takes effect as a whole or not at all.
DocResult<json::Object> handle_elements_update(CoreDocument& document, const ElementsUpdateParams& params) {
  auto slide = slide_of(document, params.slideId);
  if (!slide.ok()) return err(std::move(slide).error());
  // Missing, not a list, empty, or holding anything but objects: all get the same refusal, before
  // a single change is read.
  const json::Array* updates = params.updates ? params.updates->if_array() : nullptr;
  if (updates == nullptr || updates->empty() ||
      !std::all_of(updates->begin(), updates->end(), [](const json::Value& u) { return u.is_object(); })) {
    return err(document_error("invalid-params", "updates must be a non-empty list of changes"));
  }
  // The ids and the elements go by tables (the index lasts for the request):
  // thousands of changes on a slide of thousands take time linear in them.
  ElementIndexScope indexed(document);
  // Each id is compared by its compact JSON text, so the string "1" and the number 1 are different
  // keys. A missing elementId gives an empty key, and two such changes are already refused here as
  // a repeat.
  std::unordered_set<std::string> keys;
  for (const json::Value& update : *updates) {
    const json::Value* id = update.get("elementId");
    std::string key = id != nullptr ? json::to_compact(*id) : std::string();
    if (!keys.insert(std::move(key)).second) {
      return err(document_error("invalid-params", "each element is changed once"));
    }
  }
  // Each change is worked out against the document as it was before the request, and the results
  // are set aside. If the third of five is refused, the first two have not touched the deck.
  std::vector<std::pair<size_t, model::Element>> results;
  for (const json::Value& update : *updates) {
    auto patch = read_params<ElementPatch>(update);
    if (!patch.ok()) return err(std::move(patch).error());
    auto patched = apply_element_snapshot(document, slide.value(), patch.value());
    if (!patched.ok()) return err(std::move(patched).error());
    results.push_back(std::move(patched).value());
  }
  model::Slide edited = open_deck(document).slides[slide.value()];
  // The positions found above still hold, since a change puts one element in the place of another
  // and moves none. With each element changed once, no result overwrites another.
  for (auto& [index, element] : results) edited.elements[index] = std::move(element);
  const uint64_t rev = commit_slide_edit(document, slide.value(), std::move(edited));
  const model::Slide& now = open_deck(document).slides[slide.value()];
  std::vector<const model::Element*> answered;
  // The elements in results were moved from, so only their positions are used; the answers come
  // from the committed slide. They follow the order of the request: changes of elements 4 and 1
  // are answered as 4, then 1.
  for (const auto& [index, element] : results) answered.push_back(&now.elements[index]);
  return elements_answer(rev, answered);
}

// ---- removal ----------------------------------------------------------------------------

DocResult<json::Object> handle_element_remove(CoreDocument& document, const ElementTargetParams& params) {
  // Takes away the one element at the position found. Animations left without their element go
  // from the same copy before the commit, so both belong to one edit. The answer lists the ids
  // that remain, which may be none.
  auto target = find_element_target(document, params.slideId, params.elementId);
  if (!target.ok()) return err(std::move(target).error());
  model::Slide edited = open_deck(document).slides[target->slide];
  edited.elements.erase(edited.elements.begin() + static_cast<std::ptrdiff_t>(target->element));
  drop_orphan_animations(edited);
  const uint64_t rev = commit_slide_edit(document, target->slide, std::move(edited));
  return ids_answer(rev, open_deck(document).slides[target->slide].elements);
}

// Takes away the elements of all the names given, in one commit. A single unknown name refuses the
// whole request. Unlike element_remove it works by id and not by position: should an id stand more
// than once on the slide, each element carrying it goes.
DocResult<json::Object> handle_elements_remove(CoreDocument& document, const ElementsRemoveParams& params) {
  auto slide = slide_of(document, params.slideId);
  if (!slide.ok()) return err(std::move(slide).error());
  const json::Array* ids = params.elementIds ? params.elementIds->if_array() : nullptr;
  if (ids == nullptr || ids->empty() ||
      !std::all_of(ids->begin(), ids->end(), [](const json::Value& id) { return id.is_string(); })) {
    return err(document_error("invalid-params", "elementIds must be a non-empty list of names"));
  }
  const model::Slide& current = open_deck(document).slides[slide.value()];
  // The slide's ids and the names asked for go by tables: a list of thousands
  // on a slide of thousands is checked in time linear in them.
  std::unordered_set<std::string_view> present;
  present.reserve(current.elements.size());
  for (const model::Element& element : current.elements) present.insert(model::element_id(element));
  std::unordered_set<std::string_view> names;
  for (const json::Value& id : *ids) {
    // A name given twice is no error: the second one is skipped, and ["a", "a"] removes the same
    // as ["a"].
    if (names.contains(id.as_string())) continue;
    if (!present.contains(id.as_string())) {
      return err(document_error("element-not-found", fill("no element {}", id.as_string())));
    }
    names.insert(id.as_string());
  }
  model::Slide edited = current;
  std::erase_if(edited.elements,
                [&names](const model::Element& element) { return names.contains(model::element_id(element)); });
  drop_orphan_animations(edited);
  const uint64_t rev = commit_slide_edit(document, slide.value(), std::move(edited));
  return ids_answer(rev, open_deck(document).slides[slide.value()].elements);
}

// ---- element_arrange ---------------------------------------------------------------------

DocResult<json::Object> handle_element_arrange(CoreDocument& document, const ElementArrangeParams& params) {
  auto target = find_element_target(document, params.slideId, params.elementId);
  if (!target.ok()) return err(std::move(target).error());
  const model::Slide& current = open_deck(document).slides[target->slide];
  // Cannot wrap below zero, since a found target means the slide holds at least one element.
  const size_t last = current.elements.size() - 1;
  const size_t j = target->element;
  const std::string* to = params.to ? params.to->if_string() : nullptr;
  // Stays empty when the direction is missing, not a string or unknown, and the test after the
  // chain refuses all three. The steps stop at the ends: among 5 elements, forward from 4 gives
  // min(5, 4) = 4, and backward from 0 gives 0.
  std::optional<size_t> place;
  if (to != nullptr) {
    if (*to == "back") place = 0;
    else if (*to == "front") place = last;
    else if (*to == "forward") place = std::min(j + 1, last);
    else if (*to == "backward") place = j == 0 ? 0 : j - 1;
  }
  if (!place) return err(document_error("invalid-params", fill("unknown direction {}", value_as_text(given(params.to)))));
  // An element already at its place is a success without a commit: the rev stays as it is and no
  // history step is asked for.
  if (*place == j) return ids_answer(open_deck(document).rev, current.elements);
  model::Slide edited = current;
  // place is the position in the finished list, which works because the element is taken out
  // before it is put back. With a, b, c, d, moving b to the front takes j = 1 and place = 3: the
  // erase leaves a, c, d, and the insert at 3 puts b at the end, giving a, c, d, b. The element is
  // moved out first, since the erase destroys what stands at j.
  model::Element moving = std::move(edited.elements[j]);
  edited.elements.erase(edited.elements.begin() + static_cast<std::ptrdiff_t>(j));
  edited.elements.insert(edited.elements.begin() + static_cast<std::ptrdiff_t>(*place), std::move(moving));
  const uint64_t rev = commit_slide_edit(document, target->slide, std::move(edited));
  return ids_answer(rev, open_deck(document).slides[target->slide].elements);
}

// ---- element_alt_text --------------------------------------------------------------------

DocResult<json::Object> handle_element_alt_text(CoreDocument& document, const ElementAltTextParams& params) {
  auto target = find_element_target(document, params.slideId, params.elementId);
  if (!target.ok()) return err(std::move(target).error());
  // The member must be present: a missing altText is refused, while null is a request to clear the
  // text.
  if (!params.altText || (!params.altText->is_string() && !params.altText->is_null())) {
    return err(document_error("invalid-params", "altText must be a string or null"));
  }
  std::optional<std::string> alt;
  // Null and an empty string both end as no alternative text, so an empty text is never stored by
  // this operation.
  if (params.altText->is_string() && !params.altText->as_string().empty()) alt = params.altText->as_string();
  const model::Element& current = target_element(document, target.value());
  // Setting the text it already has, or clearing one that is not there, answers with the current
  // rev and commits nothing. The comparison comes after the empty string was turned into none, so
  // that case is caught too.
  if (model::element_alt_text(current) == alt) return element_answer(open_deck(document).rev, current);
  model::Slide edited = open_deck(document).slides[target->slide];
  model::element_alt_text(edited.elements[target->element]) = std::move(alt);
  const uint64_t rev = commit_slide_edit(document, target->slide, std::move(edited));
  return element_answer(rev, target_element(document, target.value()));
}

// The names are matched against requests, so they are part of the interface. The single and plural
// forms are separate operations with different parameters and answers.
void register_element_ops(OperationTable& table) {
  table.add<handle_element_insert>("element_insert");
  table.add<handle_element_update>("element_update");
  table.add<handle_elements_update>("elements_update");
  table.add<handle_element_remove>("element_remove");
  table.add<handle_elements_remove>("elements_remove");
  table.add<handle_element_arrange>("element_arrange");
  table.add<handle_element_alt_text>("element_alt_text");
}

}  // namespace slides::document
