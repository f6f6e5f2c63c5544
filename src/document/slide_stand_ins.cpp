#include "document/slide_stand_ins.h"

#include <string_view>
#include <unordered_map>
#include <utility>

#include "base/fatal.h"
#include "base/json/write.h"
#include "document/request.h"
#include "document/slide_values.h"
#include "model/json_write.h"

namespace slides::document {

namespace {

// The keys of a slide's value that its revision input leaves out
// (slide_revision_text, changes.cpp).
constexpr std::string_view kNotRevisionKeys[] = {"notes", "comments", "animations", "transition", "hidden"};
// The same with the elements, for the slide's own fields.
constexpr std::string_view kNotOwnRevisionKeys[] = {"elements", "notes", "comments", "animations", "transition", "hidden"};
constexpr std::string_view kElementsKey[] = {"elements"};

json::Value changed_mark(std::string_view id) {
  json::Object object;
  object.insert_or_assign("id", json::Value(id));
  // No form has a key of this name: the mark equals no value of a form.
  object.insert_or_assign(std::string(1, '\0'), json::Value(true));
  return json::Value(std::move(object));
}

}  // namespace

json::Value stand_in(const std::string& id) {
  json::Object object;
  object.insert_or_assign("id", json::Value(id));
  return json::Value(std::move(object));
}

std::optional<BeforeStandIn> stand_in_before(const model::Slide& was, const model::Slide& now,
                                             const json::Value& now_value) {
  const json::Object* now_object = now_value.if_object();
  const json::Value* now_elements = now_object != nullptr ? now_object->find("elements") : nullptr;
  const json::Array* now_items = now_elements != nullptr ? now_elements->if_array() : nullptr;
  if (now_items == nullptr || now_items->size() != now.elements.size()) return std::nullopt;
  BeforeStandIn out;
  // Whether the forms differ in what the revision input holds; where they do
  // not, its text (which tells either zero apart) decides below.
  bool revision_changed = false;
  if (was == now) {
    out.value = now_value;
  } else {
    if (model::has_repeated_ids(was.elements) || model::has_repeated_ids(now.elements)) return std::nullopt;
    // The slide's own fields (its elements aside), and those of them that its
    // revision input holds. The value now is the form of the record now: the
    // record before is compared with it, with no form of either made. Fields
    // that stay as they were stay so with fewer keys left in: the revision
    // input's are compared only where the others changed.
    const bool whole = !model::same_form_but(was, kElementsKey, now_value);
    revision_changed = whole && !model::same_form_but(was, kNotOwnRevisionKeys, now_value);
    if (was.elements.size() != now.elements.size()) revision_changed = true;
    // A slide reported whole whose revision input is known to have changed
    // needs nothing more of its elements.
    const auto elements_asked = [&] { return !(whole && revision_changed); };
    std::unordered_map<std::string_view, size_t> now_at;
    if (elements_asked()) {
      now_at.reserve(now.elements.size());
      for (size_t i = 0; i < now.elements.size(); ++i) now_at.emplace(model::element_id(now.elements[i]), i);
    }
    json::Array items;
    if (!whole) items.reserve(was.elements.size());
    for (size_t k = 0; k < was.elements.size() && elements_asked(); ++k) {
      const model::Element& element = was.elements[k];
      const std::string_view id = model::element_id(element);
      const auto found = now_at.find(id);
      const bool same = found != now_at.end() && (element == now.elements[found->second] ||
                                                  model::same_form(element, (*now_items)[found->second]));
      if (!same || found->second != k) revision_changed = true;
      if (!whole) items.push_back(same ? (*now_items)[found->second] : changed_mark(id));
    }
    if (whole) {
      // The slide is reported whole: its own fields differ.
      out.value = changed_mark(was.id);
    } else {
      json::Object object = *now_object;
      object.insert_or_assign("elements", json::Value(std::move(items)));
      out.value = json::Value(std::move(object));
    }
  }
  out.revision_changed = revision_changed || model::form_tokens_but(was, kNotRevisionKeys, true) !=
                                                 model::form_tokens_but(now, kNotRevisionKeys, true);
  return out;
}

#ifdef SLIDES_CHECK_OPENED_SLIDES
void check_stand_in(const model::Slide& was, const json::Value& now_value, const BeforeStandIn& stand_in) {
  const json::Value exact = slide_value(was);
  const auto deck_of = [](const json::Value& slide) {
    json::Object deck;
    deck.insert_or_assign("slides", json::Value(json::Array{slide}));
    return json::Value(std::move(deck));
  };
  const auto report = [&](const json::Value& before) {
    auto changed = changed_parts_reply(deck_of(before), deck_of(now_value));
    return changed ? json::to_compact(json::Value(std::move(*changed))) : std::string();
  };
  RevisionState before;
  RevisionState after;
  complete_revision_text(before, was.id, exact);
  complete_revision_text(after, was.id, now_value);
  const bool revision_changed = before.snapshot.slides != after.snapshot.slides;
  if (report(exact) != report(stand_in.value) || revision_changed != stand_in.revision_changed) {
    fatal("заместитель значения слайда разошёлся со значением");
  }
}
#endif

}  // namespace slides::document
