/*
 * Keeps, for each slide asked about, a table from element id to its first position and its count,
 * plus a list of the ids in order. Questions go through entry() and place(), which build the table
 * again when it no longer fits the slide. appended() and removed_last() are told of a change after
 * it was made and adjust the table only if its old length fits that change; otherwise they drop
 * the entry. ElementIndexScope lends a document such an index, and element_position works with or
 * without one.
 */
#include "document/element_index.h"

#include <memory>
#include <utility>

#include "base/fatal.h"
#include "base/json/write.h"

namespace slides::document {

// Reads the slide afresh. For ids a, b, a it leaves a at 0 with count 2, b at 1 with count 1, and
// repeated 1; a third a would raise the count but not repeated, which counts ids and not extra
// elements. The size stays 0 until the loop is done, so a build cut short by an exception does not
// fit a non-empty slide and is done again on the next use.
void ElementIndex::build(Entry& entry, const model::Slide& slide) {
  entry.ids.clear();
  entry.repeated = 0;
  entry.size = 0;
  entry.ids.reserve(slide.elements.size());
  for (size_t i = 0; i < slide.elements.size(); ++i) {
    // try_emplace leaves a known id alone, which keeps its first position; the count starts at 0
    // because the next line raises it for new and known ids alike.
    auto [at, added] = entry.ids.try_emplace(model::element_id(slide.elements[i]), Place{i, 0});
    if (++at->second.count == 2) ++entry.repeated;
  }
  entry.size = slide.elements.size();
  entry.order = json::Value();
}

namespace {

// The list of texts an entry's order holds, to be changed in place; null when
// it is not made or other copies hold it.
json::TextList* order_in_place(json::Value& order) { return order.unshared_text_list(); }

}  // namespace

// Makes the list when it is absent, of another length than the slide, or ends in another id;
// otherwise the held one is given out at once. Only the last id is compared, to keep the check
// cheap, so a reordering that leaves the last element in place must be reported through forget().
json::Value ElementIndex::order(const model::Slide& slide) {
  Entry& at = entry(slide);
  const std::vector<model::Element>& elements = slide.elements;
  const json::TextList* order = at.order.if_text_list();
  const json::Array* listed = order != nullptr ? &order->items() : nullptr;
  // The length is compared before back() is called, so an empty list is never asked for its last
  // id.
  if (listed == nullptr || listed->size() != elements.size() ||
      (!elements.empty() && listed->back().as_string() != model::element_id(elements.back()))) {
    json::Array ids;
    ids.reserve(elements.size());
    for (const model::Element& element : elements) ids.emplace_back(model::element_id(element));
    at.order = json::Value::text_list(std::make_shared<json::TextList>(std::move(ids)));
  }
#ifdef SLIDES_CHECK_OPENED_SLIDES
  const json::Array& ids = std::as_const(at.order).as_array();
  for (size_t i = 0; i < elements.size(); ++i) {
    if (ids[i].as_string() != model::element_id(elements[i])) fatal("порядок элементов в индексе разошёлся со слайдом");
  }
  if (at.order.if_text_list()->compact() != json::to_compact(json::Value(ids))) {
    fatal("текст порядка элементов в индексе разошёлся со списком");
  }
#endif
  return at.order;
}

// A slide not met before gets an empty entry of size 0, which differs from any slide with elements
// and so is built. For an empty slide the empty entry is already right.
ElementIndex::Entry& ElementIndex::entry(const model::Slide& slide) {
  Entry& found = slides_[slide.id];
  if (found.size != slide.elements.size()) build(found, slide);
  return found;
}

// The pointer leads into the entry's table and holds only until the entry is rebuilt or dropped,
// so callers read it at once.
const ElementIndex::Place* ElementIndex::place(const model::Slide& slide, std::string_view id) {
  Entry* at = &entry(slide);
  const std::string key(id);
  auto found = at->ids.find(key);
  if (found != at->ids.end() && (found->second.first >= slide.elements.size() ||
                                 model::element_id(slide.elements[found->second.first]) != id)) {
    // The entry missed a change: it is built again and asked once more.
    build(*at, slide);
    found = at->ids.find(key);
  }
  return found == at->ids.end() ? nullptr : &found->second;
}

std::optional<size_t> ElementIndex::find(const model::Slide& slide, std::string_view id) {
  const Place* at = place(slide, id);
  if (at == nullptr) return std::nullopt;
  return at->first;
}

size_t ElementIndex::count(const model::Slide& slide, std::string_view id) {
  const Place* at = place(slide, id);
  return at == nullptr ? 0 : at->count;
}

bool ElementIndex::has_repeated_ids(const model::Slide& slide) { return entry(slide).repeated > 0; }

// Called when the slide already holds the new element, so the entry must be exactly one shorter: 3
// against 4. Without an entry there is nothing to keep in step.
void ElementIndex::appended(const model::Slide& slide) {
  auto known = slides_.find(slide.id);
  if (known == slides_.end()) return;
  Entry& at = known->second;
  if (slide.elements.empty() || at.size + 1 != slide.elements.size()) {
    slides_.erase(known);
    return;
  }
  const size_t last = slide.elements.size() - 1;
  try {
    auto [place, added] = at.ids.try_emplace(model::element_id(slide.elements[last]), Place{last, 0});
    if (++place->second.count == 2) ++at.repeated;
    at.size = slide.elements.size();
    if (json::TextList* ids = order_in_place(at.order)) {
      ids->push_back(place->first);
    } else {
      at.order = json::Value();
    }
  } catch (...) {
    // A throw may leave the ids ahead of the size or the order; the half-changed entry is dropped
    // before the exception goes on.
    slides_.erase(known);
    throw;
  }
}

// The slide is already shorter, so the id is passed in. With 3 elements left, the entry must have
// size 4 and the id must stand once, at 3; a repeated id has its first position earlier, and the
// entry is dropped instead.
void ElementIndex::removed_last(const model::Slide& slide, const std::string& id) {
  auto known = slides_.find(slide.id);
  if (known == slides_.end()) return;
  Entry& at = known->second;
  auto place = at.ids.find(id);
  if (at.size != slide.elements.size() + 1 || place == at.ids.end() || place->second.count != 1 ||
      place->second.first != slide.elements.size()) {
    slides_.erase(known);
    return;
  }
  at.ids.erase(place);
  at.size = slide.elements.size();
  json::TextList* ids = order_in_place(at.order);
  if (ids != nullptr && !ids->items().empty() && ids->items().back().as_string() == id) {
    ids->pop_back();
  } else {
    at.order = json::Value();
  }
}

void ElementIndex::forget(const std::string& slide_id) { slides_.erase(slide_id); }

// An index made for another deck object counts as none: decks are compared by address, not by
// content.
ElementIndex* element_index_of(const CoreDocument& document) {
  ElementIndex* index = document.element_index.get();
  if (index == nullptr || !document.deck || !index->describes(*document.deck)) return nullptr;
  return index;
}

std::optional<size_t> element_position(const model::Slide& slide, std::string_view id, ElementIndex* index) {
  if (index != nullptr) return index->find(slide, id);
  for (size_t i = 0; i < slide.elements.size(); ++i) {
    if (model::element_id(slide.elements[i]) == id) return i;
  }
  return std::nullopt;
}

// Makes an index only when the document has no usable one, so scopes may nest: the inner one finds
// the outer one's index and, with made_ false, leaves it in place at its end.
ElementIndexScope::ElementIndexScope(CoreDocument& document) : document_(document) {
  if (!document.deck || element_index_of(document) != nullptr) return;
  document.element_index = std::make_shared<ElementIndex>(*document.deck);
  made_ = true;
}

ElementIndexScope::~ElementIndexScope() {
  if (made_) document_.element_index.reset();
}

}  // namespace slides::document
