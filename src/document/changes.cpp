// The "changed" report, per-slide revisions and the quality report.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "base/fatal.h"
#include "base/format.h"
#include "base/json/write.h"
#include "base/text.h"
#include "document/request.h"
#include "document/shared.h"
#include "model/deck_lookups.h"
#include "model/json_write.h"

namespace slides::document {

namespace {

const json::Array& array_at(const json::Value& value, std::string_view key) {
  static const json::Array kEmpty;
  const json::Value* found = param(value, key);
  return found != nullptr && found->is_array() ? found->as_array() : kEmpty;
}

std::string id_of(const json::Value& value) {
  const json::Value* id = param(value, "id");
  return id != nullptr && id->is_string() ? id->as_string() : std::string();
}

std::vector<std::string> ids_of(const json::Array& items) {
  std::vector<std::string> ids;
  ids.reserve(items.size());
  for (const json::Value& item : items) ids.push_back(id_of(item));
  return ids;
}

// Of a list of ids: a std::vector<std::string> or a SlideIdList.
template <class Ids>
std::unordered_set<std::string_view> id_set(const Ids& ids) {
  std::unordered_set<std::string_view> out;
  out.reserve(ids.size());
  for (const auto& id : ids) out.insert(id);
  return out;
}

template <class Ids>
std::vector<std::string> keep_listed(const Ids& a, const std::unordered_set<std::string_view>& b) {
  std::vector<std::string> out;
  for (const auto& id : a) {
    if (b.count(id) != 0) out.push_back(id);
  }
  return out;
}

template <class Ids>
bool order_changed(const Ids& before, const Ids& after) {
  const auto in_before = id_set(before);
  for (const auto& id : after) {
    if (in_before.count(id) == 0) return true;
  }
  return keep_listed(before, id_set(after)) != keep_listed(after, in_before);
}

template <class Ids>
json::Value strings(const Ids& list) {
  json::Array out;
  out.reserve(list.size());
  for (const auto& s : list) out.emplace_back(s);
  return out;
}

template <class Ids>
std::vector<std::string> missing_from(const Ids& a, const Ids& b) {
  const auto in_b = id_set(b);
  std::vector<std::string> out;
  for (const auto& id : a) {
    if (in_b.count(id) == 0) out.push_back(id);
  }
  return out;
}

// The ids a list lost and whether the order of its ids changed.
struct ListChange {
  std::vector<std::string> removed;
  bool reordered = false;
};

// Whether the ids from `from` to before `to` of the list hold `id`.
bool listed(const SlideIdList& ids, size_t from, size_t to, const std::string& id) {
  for (size_t i = from; i < to; ++i) {
    if (same_slide_id(ids[i], id)) return true;
  }
  return false;
}

// The change between two id lists that differ by a few ids inserted or removed
// in one place, found from their common ends without a table of every id;
// none for other changes.
std::optional<ListChange> small_list_change(const SlideValues& before_side, const SlideValues& after_side) {
  constexpr size_t kFew = 8;
  const SlideIdList& before = before_side.ids;
  const SlideIdList& after = after_side.ids;
  const auto [head, tail] = after_side.shared_ends ? *after_side.shared_ends : common_slide_id_ends(before, after);
  // The ids between the shared ends: those the list before lost, those the list after gained.
  const size_t lost = before.size() - tail - head;
  const size_t added = after.size() - tail - head;
  if (lost != 0 && added != 0) return std::nullopt;
  if (lost > kFew || added > kFew) return std::nullopt;
  ListChange change;
  if (lost == 0) {
    // Every old id is still listed; a new id changes the order.
    for (size_t i = head; i < head + added; ++i) {
      const std::string& id = after[i];
      const bool in_before =
          before_side.first_position ? before_side.first_position(id).has_value() : listed(before, 0, before.size(), id);
      if (!in_before) {
        change.reordered = true;
        return change;
      }
    }
    return std::nullopt;
  }
  // Only old ids went; the order changed when one of them is still listed elsewhere.
  for (size_t i = head; i < head + lost; ++i) {
    const std::string& id = before[i];
    if (listed(after, 0, after.size(), id)) change.reordered = true;
    else change.removed.push_back(id);
  }
  return change;
}

std::string_view id_view(const json::Value& value) {
  const json::Value* id = param(value, "id");
  const std::string* text = id != nullptr ? id->if_string() : nullptr;
  return text != nullptr ? std::string_view(*text) : std::string_view();
}

// The text of an item of a list of ids; empty for an item that is no text.
std::string_view id_text(const json::Value& item) {
  const std::string* text = item.if_string();
  return text != nullptr ? std::string_view(*text) : std::string_view();
}

json::Value view_strings(std::span<const std::string_view> list) {
  json::Array out;
  out.reserve(list.size());
  for (std::string_view s : list) out.emplace_back(s);
  return out;
}

// Where two lists of items part: the items alike at the head (before
// `head`) and at the tail (from `before_end` and `after_end`); none where more
// than a few items on either side lie between.
struct ChangedSpan {
  size_t head = 0;
  size_t before_end = 0;
  size_t after_end = 0;
};
std::optional<ChangedSpan> changed_span(const json::Array& before, const json::Array& after) {
  constexpr size_t kFew = 8;
  const size_t nb = before.size();
  const size_t na = after.size();
  const auto alike = [](const json::Value& a, const json::Value& b) { return a.shares_tree_with(b) || a == b; };
  size_t head = 0;
  while (head < nb && head < na && alike(before[head], after[head])) ++head;
  size_t tail = 0;
  while (tail < nb - head && tail < na - head && alike(before[nb - 1 - tail], after[na - 1 - tail])) ++tail;
  if (nb - tail - head > kFew || na - tail - head > kFew) return std::nullopt;
  return ChangedSpan{head, nb - tail, na - tail};
}

// The entry of element_entry below for two lists that differ in a few
// elements between a run at their start and one at their end that they hold
// alike (a step that put, added or took away a few elements), where neither
// list holds an id twice: the elements alike are passed over, each at the
// cost of a comparison that a tree both share makes at once, and what the
// report lists is found among the few others. None for other lists.
std::optional<json::Object> element_entry_around_change(const json::Array& before, const json::Array& after,
                                                        std::string_view slide_id) {
  const std::optional<ChangedSpan> span = changed_span(before, after);
  if (!span) return std::nullopt;
  const auto [head, b_end, a_end] = *span;
  const size_t nb = before.size();
  const size_t na = after.size();
  std::vector<std::string_view> before_ids;
  before_ids.reserve(nb);
  for (const json::Value& item : before) before_ids.push_back(id_view(item));
  std::unordered_map<std::string_view, size_t> before_at;
  before_at.reserve(nb);
  for (size_t i = 0; i < nb; ++i) {
    if (!before_at.emplace(before_ids[i], i).second) return std::nullopt;
  }
  // The ids of the elements alike are the same on both sides; an id among
  // the others that the old list holds among those alike stands twice in the
  // new one.
  std::vector<std::string_view> changed_ids;
  bool added = false;
  for (size_t i = head; i < a_end; ++i) {
    const std::string_view id = id_view(after[i]);
    if (std::find(changed_ids.begin(), changed_ids.end(), id) != changed_ids.end()) return std::nullopt;
    changed_ids.push_back(id);
    auto at = before_at.find(id);
    if (at == before_at.end()) added = true;
    else if (at->second < head || at->second >= b_end) return std::nullopt;
  }
  json::Array put;
  for (size_t i = head; i < a_end; ++i) {
    auto at = before_at.find(changed_ids[i - head]);
    if (at == before_at.end() || !(before[at->second] == after[i])) put.push_back(after[i]);
  }
  std::vector<std::string_view> removed;
  std::vector<std::string_view> kept;
  for (size_t i = head; i < b_end; ++i) {
    const bool stays = std::find(changed_ids.begin(), changed_ids.end(), before_ids[i]) != changed_ids.end();
    (stays ? kept : removed).push_back(before_ids[i]);
  }
  json::Object entry;
  entry.insert_or_assign("slideId", json::Value(slide_id));
  entry.insert_or_assign("put", json::Value(std::move(put)));
  entry.insert_or_assign("removed", view_strings(removed));
  if (added || kept != changed_ids) {
    std::vector<std::string_view> after_ids(before_ids.begin(), before_ids.begin() + static_cast<std::ptrdiff_t>(head));
    after_ids.reserve(na);
    after_ids.insert(after_ids.end(), changed_ids.begin(), changed_ids.end());
    after_ids.insert(after_ids.end(), before_ids.begin() + static_cast<std::ptrdiff_t>(b_end), before_ids.end());
    entry.insert_or_assign("order", view_strings(after_ids));
  }
  return entry;
}

// The same entry when the ids of the new list are known, none of them twice
// (`known`): the ids of the elements alike are read from there rather than out
// of the items, and whether an id of the old list's few others stands twice in
// it is asked of `known` for the elements alike, which the lists share. None
// where element_entry_around_change gives none.
std::optional<json::Object> element_entry_with_known_ids(const json::Array& before, const json::Array& after,
                                                         std::string_view slide_id, const KnownElementIds& known) {
  const json::Array* ids = known.ids.if_array();
  if (ids == nullptr || ids->size() != after.size()) return std::nullopt;
  const std::optional<ChangedSpan> span = changed_span(before, after);
  if (!span) return std::nullopt;
  const auto [head, b_end, a_end] = *span;
  // The old list's others: none twice among them, nor among the elements
  // alike, whose ids are the new list's at the same places.
  std::vector<std::string_view> others;
  for (size_t i = head; i < b_end; ++i) {
    const std::string_view id = id_view(before[i]);
    if (std::find(others.begin(), others.end(), id) != others.end()) return std::nullopt;
    const std::optional<size_t> at = known.position(id);
    if (at && (*at < head || *at >= a_end)) return std::nullopt;
    others.push_back(id);
  }
  const auto old_at = [&others, first = head](std::string_view id) -> std::optional<size_t> {
    for (size_t k = 0; k < others.size(); ++k) {
      if (others[k] == id) return first + k;
    }
    return std::nullopt;
  };
  bool added = false;
  json::Array put;
  for (size_t i = head; i < a_end; ++i) {
    const std::optional<size_t> at = old_at(id_text((*ids)[i]));
    if (!at) added = true;
    if (!at || !(before[*at] == after[i])) put.push_back(after[i]);
  }
  std::vector<std::string_view> changed_ids;
  changed_ids.reserve(a_end - head);
  for (size_t i = head; i < a_end; ++i) changed_ids.push_back(id_text((*ids)[i]));
  std::vector<std::string_view> removed;
  std::vector<std::string_view> kept;
  for (std::string_view id : others) {
    const bool stays = std::find(changed_ids.begin(), changed_ids.end(), id) != changed_ids.end();
    (stays ? kept : removed).push_back(id);
  }
  json::Object entry;
  entry.insert_or_assign("slideId", json::Value(slide_id));
  entry.insert_or_assign("put", json::Value(std::move(put)));
  entry.insert_or_assign("removed", view_strings(removed));
  if (added || !std::equal(kept.begin(), kept.end(), changed_ids.begin(), changed_ids.end())) {
    entry.insert_or_assign("order", known.ids);
  }
  return entry;
}

json::Object element_entry_whole(const json::Value& before, const json::Value& after);

json::Object element_entry(const json::Value& before, const json::Value& after, const KnownElementIds* known) {
  std::optional<json::Object> quick;
  if (known != nullptr) {
    quick = element_entry_with_known_ids(array_at(before, "elements"), array_at(after, "elements"), id_view(after),
                                         *known);
  }
  if (!quick) {
    quick = element_entry_around_change(array_at(before, "elements"), array_at(after, "elements"), id_view(after));
  }
  if (quick) {
#ifdef SLIDES_CHECK_OPENED_SLIDES
    // The checking build works the entry out over the whole lists as well.
    if (!(json::Value(*quick) == json::Value(element_entry_whole(before, after)))) {
      fatal("отчёт об элементах вокруг правки разошёлся с отчётом по всему списку");
    }
#endif
    return std::move(*quick);
  }
  return element_entry_whole(before, after);
}

json::Object element_entry_whole(const json::Value& before, const json::Value& after) {
  const json::Array& before_elements = array_at(before, "elements");
  const json::Array& after_elements = array_at(after, "elements");
  auto before_ids = ids_of(before_elements);
  auto after_ids = ids_of(after_elements);
  // The first old element with each id, by a table: a slide of many elements
  // is reported in time linear in them.
  std::unordered_map<std::string_view, size_t> before_at;
  before_at.reserve(before_ids.size());
  for (size_t i = 0; i < before_ids.size(); ++i) before_at.emplace(before_ids[i], i);
  json::Array put;
  for (size_t i = 0; i < after_elements.size(); ++i) {
    const auto at = before_at.find(after_ids[i]);
    const json::Value* old = at != before_at.end() ? &before_elements[at->second] : nullptr;
    if (old == nullptr || !(*old == after_elements[i])) put.push_back(after_elements[i]);
  }
  json::Object entry;
  entry.insert_or_assign("slideId", json::Value(id_of(after)));
  entry.insert_or_assign("put", json::Value(std::move(put)));
  entry.insert_or_assign("removed", strings(missing_from(before_ids, after_ids)));
  if (order_changed(before_ids, after_ids)) entry.insert_or_assign("order", strings(after_ids));
  return entry;
}

json::Value without_elements(const json::Value& slide) {
  json::Value copy = slide;
  if (json::Object* object = copy.if_object()) object->insert_or_assign("elements", json::Value(json::Array{}));
  return copy;
}

// Whether two slide values are equal once each one's "elements" is set to an
// empty array (without_elements); objects are compared member by member in
// place of copies.
bool equal_but_elements(const json::Value& a, const json::Value& b) {
  const json::Object* x = a.if_object();
  const json::Object* y = b.if_object();
  if (x == nullptr || y == nullptr) return without_elements(a) == without_elements(b);
  auto i = x->begin();
  auto j = y->begin();
  const auto skip = [](auto& at, const json::Object& object) {
    while (at != object.end() && at->first == "elements") ++at;
  };
  for (;;) {
    skip(i, *x);
    skip(j, *y);
    if (i == x->end() || j == y->end()) return i == x->end() && j == y->end();
    if (i->first != j->first || !(i->second == j->second)) return false;
    ++i;
    ++j;
  }
}

}  // namespace

bool equal_beside_elements(const json::Value& a, const json::Value& b) { return equal_but_elements(a, b); }

SlideValues::Given& SlideValues::at(size_t place) {
  auto it = std::lower_bound(given.begin(), given.end(), place,
                             [](const Given& g, size_t p) { return g.place < p; });
  if (it != given.end() && it->place == place) return *it;
  return *given.insert(it, Given{place});
}

const SlideValues::Given* SlideValues::find(size_t place) const {
  auto it = std::lower_bound(given.begin(), given.end(), place,
                             [](const Given& g, size_t p) { return g.place < p; });
  return it != given.end() && it->place == place ? &*it : nullptr;
}

std::optional<json::Object> changed_parts_reply(const json::Value& before, const json::Value& after) {
  static const json::Object kNone;
  const json::Array& before_slides = array_at(before, "slides");
  const json::Array& after_slides = array_at(after, "slides");
  const SlideIdList before_ids(ids_of(before_slides));
  const SlideIdList after_ids(ids_of(after_slides));
  SlideValues before_list{before_ids};
  SlideValues after_list{after_ids};
  for (size_t i = 0; i < before_slides.size(); ++i) before_list.given.push_back({i, &before_slides[i]});
  for (size_t i = 0; i < after_slides.size(); ++i) after_list.given.push_back({i, &after_slides[i]});
  return changed_report(before.if_object() ? *before.if_object() : kNone, after.if_object() ? *after.if_object() : kNone,
                        before_list, after_list, slide_revisions_delta(before, after));
}

std::optional<json::Object> changed_report(const json::Object& b, const json::Object& a, const SlideValues& before,
                                           const SlideValues& after, std::optional<json::Object> revisions) {
  json::Object out;
  std::set<std::string> keys;
  for (const auto& [key, value] : b) keys.insert(key);
  for (const auto& [key, value] : a) keys.insert(key);
  json::Object deck;
  json::Array unset;
  for (const std::string& key : keys) {
    if (key == "rev" || key == "slides" || key == "slideRevisions") continue;
    const json::Value* old = b.find(key);
    const json::Value* now = a.find(key);
    if (now != nullptr && (old == nullptr || !(*old == *now))) deck.insert_or_assign(key, *now);
    if (now == nullptr) unset.emplace_back(key);
  }
  if (!deck.empty()) out.insert_or_assign("deck", json::Value(std::move(deck)));
  if (!unset.empty()) out.insert_or_assign("unset", json::Value(std::move(unset)));
  const SlideIdList& before_ids = before.ids;
  const SlideIdList& after_ids = after.ids;
  if (&before_ids != &after_ids && before_ids != after_ids) {
    std::optional<ListChange> change = small_list_change(before, after);
    if (!change) change = ListChange{missing_from(before_ids, after_ids), order_changed(before_ids, after_ids)};
    if (!change->removed.empty()) out.insert_or_assign("removed", strings(change->removed));
    if (change->reordered) out.insert_or_assign("order", after.id_list != nullptr ? *after.id_list : strings(after_ids));
  }
  // The first slide of the old list with an id, searched by a table once many slides are asked for.
  size_t asked = 0;
  for (const SlideValues::Given& given : after.given) asked += given.value != nullptr ? 1 : 0;
  std::unordered_map<std::string_view, size_t> before_at;
  if (asked > 8 && !before.first_position) {
    before_at.reserve(before_ids.size());
    for (size_t i = 0; i < before_ids.size(); ++i) before_at.emplace(before_ids[i], i);
  }
  auto old_index = [&](const std::string& id) -> std::optional<size_t> {
    if (before.first_position) return before.first_position(id);
    if (asked > 8) {
      auto at = before_at.find(id);
      return at != before_at.end() ? std::optional<size_t>(at->second) : std::nullopt;
    }
    for (size_t i = 0; i < before_ids.size(); ++i) {
      if (same_slide_id(before_ids[i], id)) return i;
    }
    return std::nullopt;
  };
  json::Array slides;
  json::Array elements;
  for (const SlideValues::Given& given : after.given) {
    const json::Value* now = given.value;
    if (now == nullptr || given.place >= after_ids.size()) continue;
    auto at = old_index(after_ids[given.place]);
    const SlideValues::Given* was = at ? before.find(*at) : nullptr;
    const json::Value* old = was != nullptr ? was->value : nullptr;
    const SteppedSlideReport* stepped = given.stepped;
    if (old != nullptr && stepped != nullptr && stepped->before == old && stepped->after == now) {
#ifdef SLIDES_CHECK_OPENED_SLIDES
      // The checking build compares the values as well.
      const SteppedSlideReport::Outcome compared = *old == *now                    ? SteppedSlideReport::Outcome::Same
                                                   : equal_but_elements(*old, *now) ? SteppedSlideReport::Outcome::Elements
                                                                                    : SteppedSlideReport::Outcome::Whole;
      if (compared != stepped->outcome ||
          (compared == SteppedSlideReport::Outcome::Elements &&
           !(json::Value(stepped->entry) ==
             json::Value(element_entry(*old, *now, given.known))))) {
        fatal("отчёт о шаге разошёлся со сравнением значений слайда");
      }
#endif
      switch (stepped->outcome) {
        case SteppedSlideReport::Outcome::Same: break;
        case SteppedSlideReport::Outcome::Elements: elements.emplace_back(stepped->entry); break;
        case SteppedSlideReport::Outcome::Whole: slides.push_back(*now); break;
      }
      continue;
    }
    if (old == nullptr) {
      slides.push_back(*now);
    } else if (*old == *now) {
      continue;
    } else if (equal_but_elements(*old, *now)) {
      elements.emplace_back(element_entry(*old, *now, given.known));
    } else {
      slides.push_back(*now);
    }
  }
  if (!slides.empty()) out.insert_or_assign("slides", json::Value(std::move(slides)));
  if (!elements.empty()) out.insert_or_assign("elements", json::Value(std::move(elements)));
  if (revisions && !revisions->empty()) out.insert_or_assign("revisions", json::Value(std::move(*revisions)));
  if (out.empty()) return std::nullopt;
  const json::Value* from = b.find("rev");
  out.insert_or_assign("from", from != nullptr ? *from : json::Value(nullptr));
  return out;
}

// ---- per-slide revisions -----------------------------------------------------------

// What the shared revisions are made from: the page size, the table styles,
// the layouts, and the masters with the theme each one shows.
struct SharedRevisionInputs {
  model::PageSize pageSize;
  std::vector<model::TableStyle> tableStyles;
  std::vector<model::Layout> layouts;
  std::vector<model::Master> masters;
  std::vector<model::Theme> masterThemes;  // one per master

  static SharedRevisionInputs of(const model::Deck& deck) {
    SharedRevisionInputs inputs{deck.pageSize, deck.tableStyles, deck.layouts, deck.masters, {}};
    inputs.masterThemes.reserve(deck.masters.size());
    for (const model::Master& master : deck.masters) inputs.masterThemes.push_back(model::theme_of(deck, &master));
    return inputs;
  }

  bool same_as(const model::Deck& deck) const {
    if (!(pageSize == deck.pageSize && tableStyles == deck.tableStyles && layouts == deck.layouts &&
          masters == deck.masters)) {
      return false;
    }
    for (size_t i = 0; i < masters.size(); ++i) {
      if (!(masterThemes[i] == model::theme_of(deck, &deck.masters[i]))) return false;
    }
    return true;
  }
};

namespace {

// The revision input of one slide: its value without what does not count as
// an edit of it, written as the value's compact text would be without those
// keys.
std::string slide_revision_text(const json::Value& value) {
  const json::Object* object = value.if_object();
  if (object == nullptr) return json::to_compact(value);
  constexpr std::string_view kLeftOut[] = {"notes", "comments", "animations", "transition", "hidden"};
  std::string out;
  out.push_back('{');
  bool first = true;
  for (const auto& [key, member] : *object) {
    if (std::find(std::begin(kLeftOut), std::end(kLeftOut), key) != std::end(kLeftOut)) continue;
    if (!first) out.push_back(',');
    first = false;
    json::append_string(out, key);
    out.push_back(':');
    json::append_compact(out, member);
  }
  out.push_back('}');
  return out;
}

// Whether two values have the same compact text: equal, with floats told
// apart by their bits (the two zeros write differently); a tree that both
// share is passed over.
bool same_text(const json::Value& a, const json::Value& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case json::Kind::Null:
      return true;
    case json::Kind::Bool:
      return a.as_bool() == b.as_bool();
    case json::Kind::UInt:
      return a.as_uint() == b.as_uint();
    case json::Kind::Int:
      return a.as_int() == b.as_int();
    case json::Kind::Float: {
      const double x = a.as_float();
      const double y = b.as_float();
      return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case json::Kind::String:
      return a.as_string() == b.as_string();
    case json::Kind::Array: {
      const json::Array& x = a.as_array();
      const json::Array& y = b.as_array();
      if (&x == &y) return true;
      if (x.size() != y.size()) return false;
      for (size_t i = 0; i < x.size(); ++i) {
        if (!same_text(x[i], y[i])) return false;
      }
      return true;
    }
    case json::Kind::Object: {
      const json::Object& x = a.as_object();
      const json::Object& y = b.as_object();
      if (&x == &y) return true;
      if (x.size() != y.size()) return false;
      for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j) {
        if (i->first != j->first || !same_text(i->second, j->second)) return false;
      }
      return true;
    }
  }
  return false;
}

// The revision inputs shared by many slides: page size and table styles, layouts, masters with their themes.
RevisionSnapshot compute_shared_revisions(const model::Deck& deck) {
  RevisionSnapshot snapshot;
  snapshot.sharedInputs = std::make_shared<const SharedRevisionInputs>(SharedRevisionInputs::of(deck));
  json::Array presentation;
  presentation.push_back(model::to_json(deck.pageSize));
  presentation.push_back(model::to_json(deck.tableStyles));
  snapshot.deck = json::to_compact(json::Value(std::move(presentation)));
  for (const model::Layout& layout : deck.layouts) snapshot.layouts[layout.id] = json::to_compact(model::to_json(layout));
  for (const model::Master& master : deck.masters) {
    json::Array pair;
    pair.push_back(model::to_json(master));
    pair.push_back(model::to_json(model::theme_of(deck, &master)));
    snapshot.masters[master.id] = json::to_compact(json::Value(std::move(pair)));
  }
  return snapshot;
}

}  // namespace

bool same_compact_text(const json::Value& a, const json::Value& b) { return same_text(a, b); }

namespace {

bool same_revision_input_but(const json::Value& a, const json::Value& b, bool elements_too) {
  const json::Object* x = a.if_object();
  const json::Object* y = b.if_object();
  if (x == nullptr || y == nullptr) return same_text(a, b);
  if (x == y) return true;
  constexpr std::string_view kLeftOut[] = {"notes", "comments", "animations", "transition", "hidden"};
  const auto left_out = [&](const std::string& key) {
    return std::find(std::begin(kLeftOut), std::end(kLeftOut), key) != std::end(kLeftOut) ||
           (elements_too && key == "elements");
  };
  auto i = x->begin();
  auto j = y->begin();
  for (;;) {
    while (i != x->end() && left_out(i->first)) ++i;
    while (j != y->end() && left_out(j->first)) ++j;
    if (i == x->end() || j == y->end()) return i == x->end() && j == y->end();
    if (i->first != j->first || !same_text(i->second, j->second)) return false;
    ++i;
    ++j;
  }
}

}  // namespace

bool same_revision_input(const json::Value& a, const json::Value& b) { return same_revision_input_but(a, b, false); }

bool same_revision_input_beside_elements(const json::Value& a, const json::Value& b) {
  return same_revision_input_but(a, b, true);
}

RevisionSnapshot compute_revisions(const model::Deck& deck, const json::Value* value) {
  RevisionSnapshot snapshot = compute_shared_revisions(deck);
  const json::Object* object = value != nullptr ? value->if_object() : nullptr;
  const json::Value* slides = object != nullptr ? object->find("slides") : nullptr;
  const bool given = slides != nullptr && slides->is_array() && slides->as_array().size() == deck.slides.size();
  for (size_t i = 0; i < deck.slides.size(); ++i) {
    const model::Slide& slide = deck.slides[i];
    snapshot.slides[slide.id] = slide_revision_text(given ? slides->as_array()[i] : model::to_json(slide));
  }
  return snapshot;
}

void reset_revisions(RevisionState& state, const model::Deck& deck, const SlideValueMap* pending) {
  state.snapshot = compute_shared_revisions(deck);
  for (const model::Slide& slide : deck.slides) {
    if (pending != nullptr) {
      auto found = pending->find(slide.id);
      if (found != pending->end() && found->second.is_null()) continue;
    }
    state.snapshot.slides[slide.id] = slide_revision_text(model::to_json(slide));
  }
  state.slideRevisions.clear();
  for (const model::Slide& slide : deck.slides) state.slideRevisions[slide.id] = 0;
}

void complete_revision_text(RevisionState& state, const std::string& slide_id, const json::Value& value) {
  if (state.snapshot.slides.find(slide_id) == state.snapshot.slides.end()) {
    state.snapshot.slides.emplace(slide_id, slide_revision_text(value));
  }
}

namespace {

const std::string* entry(const std::map<std::string, std::string>& map, const std::string& key) {
  auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

bool differs(const std::string* a, const std::string* b) {
  if (a == nullptr || b == nullptr) return a != b;
  return *a != *b;
}

// Whether a slide's shared revision inputs differ between two snapshots: the
// deck text, its layout's or its master's; each layout and master compared
// once, however many slides share it.
class SharedInputChanges {
 public:
  SharedInputChanges(const RevisionSnapshot& old, const RevisionSnapshot& now)
      : old_(old), now_(now), deck_(old.deck != now.deck) {}

  bool of(const std::string& layout_id, const std::string& master_id) {
    return deck_ || changed(layouts_, old_.layouts, now_.layouts, layout_id) ||
           changed(masters_, old_.masters, now_.masters, master_id);
  }

 private:
  using Texts = std::map<std::string, std::string>;
  static bool changed(std::map<std::string, bool, std::less<>>& known, const Texts& old, const Texts& now,
                      const std::string& id) {
    auto found = known.find(id);
    if (found == known.end()) found = known.emplace(id, differs(entry(old, id), entry(now, id))).first;
    return found->second;
  }

  const RevisionSnapshot& old_;
  const RevisionSnapshot& now_;
  bool deck_;
  std::map<std::string, bool, std::less<>> layouts_;
  std::map<std::string, bool, std::less<>> masters_;
};

// A revision one up, held at the largest number.
void bump(uint64_t& revision) {
  if (revision != UINT64_MAX) revision += 1;
}

}  // namespace

void update_revisions(RevisionState& state, const model::Deck& deck, const json::Value* value) {
  RevisionSnapshot now = compute_revisions(deck, value);
  const RevisionSnapshot& old = state.snapshot;
  SharedInputChanges shared(old, now);
  for (const model::Slide& slide : deck.slides) {
    std::string master_id;
    if (const model::Layout* layout = model::layout_by_id(deck, slide.layoutId)) master_id = layout->masterId;
    bool changed = differs(entry(old.slides, slide.id), entry(now.slides, slide.id)) || shared.of(slide.layoutId, master_id);
    auto found = state.slideRevisions.find(slide.id);
    if (found == state.slideRevisions.end()) {
      state.slideRevisions[slide.id] = 0;
    } else if (changed || entry(old.slides, slide.id) == nullptr) {
      bump(found->second);
    }
  }
  state.snapshot = std::move(now);
}

bool shared_inputs_as_deck(const RevisionState& state, const model::Deck& deck) {
  return state.snapshot.sharedInputs && state.snapshot.sharedInputs->same_as(deck);
}

bool shared_revisions_changed(const RevisionState& state, const model::Deck& deck) {
  // Equal inputs make equal texts; inputs that differ may still make the same ones.
  if (state.snapshot.sharedInputs && state.snapshot.sharedInputs->same_as(deck)) return false;
  RevisionSnapshot shared = compute_shared_revisions(deck);
  const RevisionSnapshot& old = state.snapshot;
  return shared.deck != old.deck || shared.layouts != old.layouts || shared.masters != old.masters;
}

namespace {

// Whether a touched slide's revision input changed where its text before is
// left out: as `known_changes` says for a slide of a stand-in, else it counts
// as changed.
bool changed_without_text(const std::map<std::string, bool>& known_changes, const std::string& id) {
  auto known = known_changes.find(id);
  return known == known_changes.end() || known->second;
}

// Puts in the text before of a touched slide that is left out, made from its
// value before, unless that value is a stand-in.
void complete_from_before(RevisionState& state, const std::string& id, const std::map<std::string, json::Value>& before,
                          const std::map<std::string, bool>& known_changes) {
  if (known_changes.contains(id)) return;
  if (auto was = before.find(id); was != before.end()) complete_revision_text(state, id, was->second);
}

}  // namespace

void update_touched_revisions(RevisionState& state, const model::Deck& deck, const std::set<std::string>& touched,
                              const std::map<std::string, json::Value>& values,
                              const std::map<std::string, json::Value>& before,
                              const std::map<std::string, bool>& known_changes, const std::set<std::string>& kept) {
  (void)deck;
  RevisionSnapshot& old = state.snapshot;
  for (const std::string& id : touched) {
    auto value = values.find(id);
    if (value == values.end()) {
      old.slides.erase(id);
      continue;
    }
    if (kept.count(id) != 0 && old.slides.count(id) != 0) {
      // The same value gives the same text: the revision stays.
      state.slideRevisions.try_emplace(id, 0);
      continue;
    }
    if (auto known = known_changes.find(id); known != known_changes.end()) {
      // Known without the texts: the text now is left out until a request
      // needs it, and then made from the slide's value before that request.
      auto found = state.slideRevisions.find(id);
      if (found == state.slideRevisions.end()) state.slideRevisions[id] = 0;
      else if (known->second) bump(found->second);
      old.slides.erase(id);
      continue;
    }
    complete_from_before(state, id, before, known_changes);
    std::string now = slide_revision_text(value->second);
    auto was = old.slides.find(id);
    auto found = state.slideRevisions.find(id);
    if (found == state.slideRevisions.end()) {
      state.slideRevisions[id] = 0;
    } else if (was == old.slides.end() ? changed_without_text(known_changes, id) : was->second != now) {
      bump(found->second);
    }
    old.slides.insert_or_assign(id, std::move(now));
  }
}

void update_revisions_beside_touched(RevisionState& state, const model::Deck& deck, const std::set<std::string>& touched,
                                     const std::map<std::string, json::Value>& values,
                                     const std::map<std::string, json::Value>& before,
                                     const std::map<std::string, bool>& known_changes,
                                     const std::set<std::string>& kept) {
  RevisionSnapshot now = compute_shared_revisions(deck);
  RevisionSnapshot& old = state.snapshot;
  SharedInputChanges shared(old, now);
  // A touched slide's text counts only where its shared inputs stayed; where
  // they moved, its revision rises whatever its text, which is left out until
  // the next request needs it.
  std::map<std::string, std::string> texts;
  for (const model::Slide& slide : deck.slides) {
    if (touched.count(slide.id) == 0) continue;
    std::string master_id;
    if (const model::Layout* layout = model::layout_by_id(deck, slide.layoutId)) master_id = layout->masterId;
    if (shared.of(slide.layoutId, master_id)) continue;
    auto value = values.find(slide.id);
    if (value == values.end() || known_changes.contains(slide.id)) continue;
    if (const std::string* text = kept.count(slide.id) != 0 ? entry(old.slides, slide.id) : nullptr) {
      // The same value gives the same text.
      texts.insert_or_assign(slide.id, *text);
      continue;
    }
    complete_from_before(state, slide.id, before, known_changes);
    texts.insert_or_assign(slide.id, slide_revision_text(value->second));
  }
  for (const model::Slide& slide : deck.slides) {
    std::string master_id;
    if (const model::Layout* layout = model::layout_by_id(deck, slide.layoutId)) master_id = layout->masterId;
    const bool is_touched = touched.count(slide.id) != 0;
    // An untouched slide's text is as it was, made or still left out.
    const std::string* was = entry(old.slides, slide.id);
    const bool shared_changed = shared.of(slide.layoutId, master_id);
    // A touched slide's change may be known without its texts; one whose
    // text before is left out changed unless known otherwise.
    const auto known = is_touched ? known_changes.find(slide.id) : known_changes.end();
    const bool changed = known != known_changes.end() ? shared_changed || known->second
                         : is_touched && was == nullptr
                             ? shared_changed || changed_without_text(known_changes, slide.id)
                             : shared_changed || (is_touched && differs(was, entry(texts, slide.id)));
    auto found = state.slideRevisions.find(slide.id);
    if (found == state.slideRevisions.end()) {
      state.slideRevisions[slide.id] = 0;
    } else if (changed) {
      bump(found->second);
    }
  }
  now.slides = std::move(old.slides);
  for (const std::string& id : touched) {
    auto text = texts.find(id);
    if (text == texts.end()) now.slides.erase(id);
    else now.slides.insert_or_assign(id, std::move(text->second));
  }
  state.snapshot = std::move(now);
}

void add_slide_revision(json::Object& revisions, const RevisionState& state, const std::string& slide_id) {
  auto found = state.slideRevisions.find(slide_id);
  if (found != state.slideRevisions.end() && found->second > 0) {
    revisions.insert_or_assign(slide_id, json::Value(found->second));
  }
}

void add_slide_revisions(const RevisionState& state, const model::Deck& deck, json::Value& value) {
  json::Object* object = value.if_object();
  if (object == nullptr) return;
  // The revisions above zero, in id order, are as a rule far fewer than the
  // slides: each slide is looked for among them, not in the whole map.
  std::vector<std::pair<std::string_view, uint64_t>> above;
  for (const auto& [id, revision] : state.slideRevisions) {
    if (revision > 0) above.emplace_back(id, revision);
  }
  // Gathered in deck order and sorted once: inserting each slide's key into
  // the sorted object would cost the square of the slides.
  std::vector<json::Object::Member> revisions;
  if (!above.empty()) {
    for (const model::Slide& slide : deck.slides) {
      auto found = std::lower_bound(above.begin(), above.end(), std::string_view(slide.id),
                                    [](const auto& entry, std::string_view id) { return entry.first < id; });
      if (found != above.end() && found->first == slide.id) {
        revisions.emplace_back(slide.id, json::Value(found->second));
      }
    }
  }
  object->insert_or_assign("slideRevisions", json::Value(json::Object::from_unsorted(std::move(revisions))));
}

std::optional<json::Object> slide_revisions_delta(const json::Value& before, const json::Value& after) {
  const json::Value* now = param(after, "slideRevisions");
  if (now == nullptr || !now->is_object()) return std::nullopt;
  const json::Value* old = param(before, "slideRevisions");
  json::Object out;
  for (const auto& [key, value] : now->as_object()) {
    const json::Value* was = old != nullptr ? param(*old, key) : nullptr;
    if (was == nullptr || !(*was == value)) out.insert_or_assign(key, value);
  }
  if (out.empty()) return std::nullopt;
  return out;
}

// ---- quality report --------------------------------------------------------------------

std::optional<std::array<double, 3>> hex_color_fractions(const json::Value* value) {
  if (value == nullptr || !value->is_string()) return std::nullopt;
  const std::string& text = value->as_string();
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::array<double, 3> out{};
  for (size_t i = 0; i < 3; ++i) {
    int hi = digit(text[1 + 2 * i]);
    int lo = digit(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out[i] = static_cast<double>(hi * 16 + lo) / 255.0;
  }
  return out;
}

namespace {

double luminance(const std::array<double, 3>& rgb) {
  auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) + 0.0722 * linear(rgb[2]);
}

std::optional<double> number_at(const json::Value* object, std::string_view key) {
  if (object == nullptr) return std::nullopt;
  const json::Value* v = param(*object, key);
  if (v == nullptr || !v->is_number()) return std::nullopt;
  return v->as_float();
}

}  // namespace

std::vector<std::string> quality_report(const std::vector<json::Value>& slides, double page_width,
                                        double page_height) {
  std::vector<std::string> out;
  for (const json::Value& slide : slides) {
    std::string slide_id = id_of(slide);
    for (const json::Value& item : array_at(slide, "elements")) {
      std::string element_id = id_of(item);
      const json::Value* transform = param(item, "transform");
      auto x = number_at(transform, "x");
      auto y = number_at(transform, "y");
      auto w = number_at(transform, "width");
      auto h = number_at(transform, "height");
      if (x && y && w && h && (*x < 0 || *y < 0 || *x + *w > page_width || *y + *h > page_height)) {
        out.push_back(fill("{} on {} goes past the slide edge", element_id, slide_id));
      }
      const json::Value* kind = param(item, "kind");
      if (kind == nullptr || !kind->is_string() || kind->as_string() != "shape") continue;
      auto fill_color = hex_color_fractions(param(item, "fill"));
      const json::Value* runs = param(item, "runs");
      if (!fill_color || runs == nullptr || !runs->is_array()) continue;
      double l_fill = luminance(*fill_color);
      for (const json::Value& run : runs->as_array()) {
        const json::Value* text = param(run, "text");
        if (text == nullptr || !text->is_string() || text::trim(text->as_string()).empty()) continue;
        auto color = hex_color_fractions(param(run, "color"));
        if (!color) continue;
        double l_text = luminance(*color);
        double ratio = (std::max(l_fill, l_text) + 0.05) / (std::min(l_fill, l_text) + 0.05);
        if (ratio < 3) {
          out.push_back(fill("{} on {} has low text contrast against its fill", element_id, slide_id));
          break;
        }
      }
    }
  }
  return out;
}

}  // namespace slides::document
