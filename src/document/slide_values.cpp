/*
 * Makes the JSON values of slides and of the deck's own fields, and reuses those already made so
 * that a request serialises little again. A slide's value and its elements are shared trees, which
 * lets value_after_step build the next value out of the previous one and replace one item. The map
 * of values by slide id may hold nulls: resolved_slide_value fills them in place from the opened
 * slides, and deck_value_from and partial_deck_value go through it. Where the map does not fit the
 * deck, deck_value_from falls back to the document's whole shown value. use_opened_slides sets up
 * that map, and prepare_requests the copy of the deck's fields.
 */
#include "document/slide_values.h"

#include <utility>
#include <variant>

#include "base/fatal.h"
#include "document/opened_slides.h"
#include "document/request.h"
#include "document/request_revisions.h"
#include "document/shared.h"
#include "document/shown_table_styles.h"
#include "document/slide_stand_ins.h"
#include "model/json_write.h"

namespace slides::document {

namespace {

// The element items of a slide value; null where it has none.
const json::Array* element_items(const json::Value& value) {
  const json::Value* elements = value.get("elements");
  return elements != nullptr ? elements->if_array() : nullptr;
}

// The view points into the item's own string, so the item must outlive it. An item without a
// string id gives an empty view.
std::string_view item_id(const json::Value& item) {
  const json::Value* id = item.get("id");
  const std::string* text = id != nullptr ? id->if_string() : nullptr;
  return text != nullptr ? std::string_view(*text) : std::string_view();
}

}  // namespace

json::Value deck_fields_value(model::Deck& deck) {
  return without_slides(deck, [](const model::Deck& fields) { return model::to_json(fields); });
}

std::shared_ptr<const model::Deck> copy_deck_fields(model::Deck& deck) {
  return without_slides(deck, [](const model::Deck& fields) { return std::make_shared<const model::Deck>(fields); });
}

// The revision is read from the deck itself and kept apart, because a copy shared from the
// document may carry an older one. The document must hold a deck.
DeckFieldsCopy::DeckFieldsCopy(CoreDocument& document)
    : fields_(document.deckFields ? document.deckFields : copy_deck_fields(*document.deck)),
      rev_(document.deck->rev) {}

// Lends the deck the copy's revision while the records are compared, then puts its own back. With
// the copy at 7 and the deck at 8, both sides compare as 7 and the deck leaves at 8. A
// default-made copy has no fields and must not be asked.
bool DeckFieldsCopy::unchanged_in(model::Deck& deck) const {
  const uint64_t rev = deck.rev;
  deck.rev = fields_->rev;
  const bool same = without_slides(deck, [this](const model::Deck& fields) { return fields == *fields_; });
  deck.rev = rev;
  return same;
}

json::Value DeckFieldsCopy::value() const {
  json::Value value = model::to_json(*fields_);
  // Overwrites the revision the copy was serialised with by the one the request found.
  if (json::Object* object = value.if_object()) object->insert_or_assign("rev", json::Value(rev_));
  return value;
}

json::Value slide_value(const model::Slide& slide) {
  json::Value value = model::to_json(slide);
  if (json::Object* object = value.if_object()) {
    if (json::Value* elements = object->find("elements")) {
      if (json::Array* items = elements->if_array()) {
        // The items are wrapped while the slide's tree is still being built here; the slide itself
        // is wrapped last.
        for (json::Value& item : *items) item = json::Value::shared(std::move(item));
      }
    }
  }
  return json::Value::shared(std::move(value));
}

json::Value answered_slide_value(CoreDocument& document, std::shared_ptr<const model::Slide> slide) {
  json::Value value = slide_value(*slide);
  // The slide is kept with its value so that new_slide_value can tell by comparing records whether
  // the value still holds. It is moved from only after the value has been made from it.
  document.madeSlideValue = CoreDocument::MadeSlideValue{std::move(slide), value};
  return value;
}

json::Value new_slide_value(CoreDocument& document, const model::Slide& slide) {
  std::optional<CoreDocument::MadeSlideValue>& made = document.madeSlideValue;
  // The ids are compared first, which spares comparing whole records for another slide. A match
  // hands the value over and empties the place, so a second call makes it anew; a mismatch leaves
  // the kept value where it is.
  if (made && made->slide->id == slide.id && *made->slide == slide) {
    json::Value value = std::move(made->value);
    made.reset();
    return value;
  }
  return slide_value(slide);
}

json::Value& resolved_slide_value(const CoreDocument& document, const std::string& id, json::Value& value) {
  // What is made below is written into the caller's entry, so the next lookup of that entry
  // returns here at once.
  if (!value.is_null()) return value;
  const OpenedSlides* opened = document.openedSlides.get();
  const model::Slide* slide = opened != nullptr && document.deck ? opened->find(id, *document.deck) : nullptr;
  if (slide == nullptr) fatal("значение слайда без образца");
  value = slide_value(*slide);
  return value;
}

json::Value tracked_deck_value(const CoreDocument& document) {
  json::Value value = deck_shown_value(document);
  if (document.revisions) add_slide_revisions(*document.revisions, *document.deck, value);
  return value;
}

json::Value deck_value_from(const CoreDocument& document, model::Deck& deck, SlideValueMap& values) {
  // A map filled from a deck that repeats an id comes out smaller than the deck: slides a, b, b
  // give 2 entries against 3, and the deck is then serialised whole.
  if (values.size() != deck.slides.size()) return deck_shown_value(document);
  json::Array slides;
  slides.reserve(deck.slides.size());
  for (const model::Slide& slide : deck.slides) {
    auto found = values.find(slide.id);
    if (found == values.end()) return deck_shown_value(document);
    slides.push_back(resolved_slide_value(document, found->first, found->second));
  }
  json::Value value = deck_fields_value(deck);
  if (json::Object* object = value.if_object()) object->insert_or_assign("slides", json::Value(std::move(slides)));
  show_table_styles_a_save_adds(deck, tables_as_opened(document), value);
  return value;
}

void fill_slide_values(SlideValueMap& values, const json::Value& deck) {
  // Cleared before the deck is looked at, so a deck value without a slides array leaves the map
  // empty. Slides without a string id are passed over, and of two with the same id the later one
  // stays.
  values.clear();
  const json::Value* slides = param(deck, "slides");
  if (slides == nullptr || !slides->is_array()) return;
  for (const json::Value& slide : slides->as_array()) {
    const json::Value* id = param(slide, "id");
    if (id != nullptr && id->is_string()) values.insert_or_assign(id->as_string(), json::Value::shared(slide));
  }
}

json::Value partial_deck_value(const CoreDocument& document, json::Value fields, const SlideIdList& ids,
                               SlideValueMap& values, json::Value revisions) {
  json::Array slides;
  slides.reserve(ids.size());
  for (const std::string& id : ids) {
    auto found = values.find(id);
    slides.push_back(found != values.end() ? resolved_slide_value(document, found->first, found->second)
                                           : stand_in(id));
  }
  if (json::Object* object = fields.if_object()) {
    object->insert_or_assign("slides", json::Value(std::move(slides)));
    object->insert_or_assign("slideRevisions", std::move(revisions));
  }
  return fields;
}

std::optional<SteppedValue> value_after_step(model::Slide& now, json::Value& before, const AppliedStep& step,
                                             bool take_before, std::optional<size_t> spliced_at) {
  if (step.change == nullptr) return std::nullopt;
  const auto* edit = std::get_if<change::EditElements>(&step.change->kind);
  const auto* splice = std::get_if<change::TextSplice>(&step.change->kind);
  // A splice must be of this slide and come with its element's place; an element edit must be of
  // this slide and hold exactly one change. Otherwise the caller gets none.
  if (splice != nullptr ? splice->slideId != now.id || !spliced_at
                        : edit == nullptr || edit->slideId != now.id || edit->changes.size() != 1) {
    return std::nullopt;
  }
  const json::Array* items = element_items(std::as_const(before));
  if (items == nullptr) return std::nullopt;
  // The count is taken now because the list that `items` points to may be emptied further down.
  const size_t n = items->size();
  const std::vector<model::Element>& elements = now.elements;
  SteppedValue stepped;
  size_t at = 0;
  // A splice changes the text of one element in place; an element step puts
  // one in place of another, adds one or takes one away.
  const change::ElementChange* c = splice != nullptr ? nullptr : &edit->changes.front();
  const std::string& element_id = splice != nullptr ? splice->elementId : c->elementId;
  // An undone step swaps the two sides: undoing an addition finds the element in `after` as the
  // one leaving and nothing arriving, so it is handled as a removal.
  const auto* leaving = c != nullptr ? &(step.forward ? c->before : c->after) : nullptr;
  const auto* arriving = c != nullptr ? &(step.forward ? c->after : c->before) : nullptr;
  if (splice != nullptr || (*leaving && *arriving)) {
    at = splice != nullptr ? *spliced_at : (*leaving)->index;
    // The element must keep its place, and both the old value and the slide must show its id
    // there, with equal counts. Otherwise writing item `at` would replace the wrong element.
    if ((splice == nullptr && (*arriving)->index != at) || at >= n || elements.size() != n ||
        item_id((*items)[at]) != element_id || model::element_id(elements[at]) != element_id) {
      return std::nullopt;
    }
    stepped.kind = SteppedValue::Kind::Put;
    stepped.item = json::Value::shared(model::to_json(elements[at]));
    // Both comparisons read the old item, so they have to come before the list is taken over and
    // that item replaced.
    stepped.item_equal = (*items)[at] == stepped.item;
    stepped.item_same_text = same_compact_text((*items)[at], stepped.item);
  } else if (*arriving) {
    // Handled only at the end of the list: 3 items before need 4 elements now, the fourth being
    // the one added.
    if (elements.size() != n + 1 || model::element_id(elements.back()) != element_id) return std::nullopt;
    stepped.kind = SteppedValue::Kind::Added;
    stepped.item = json::Value::shared(model::to_json(elements.back()));
  } else if (*leaving) {
    // The mirror case: 3 items before need 2 elements now, and the third item must be the one
    // removed.
    if (n == 0 || elements.size() + 1 != n || item_id(items->back()) != element_id) return std::nullopt;
    stepped.kind = SteppedValue::Kind::Removed;
  } else {
    return std::nullopt;
  }
  // The slide's own fields as they are now, its elements set aside meanwhile.
  struct SetAside {
    model::Slide& slide;
    std::vector<model::Element> elements;
    explicit SetAside(model::Slide& s) : slide(s) { elements.swap(slide.elements); }
    // Swapping back in the destructor restores the slide on an exception too. `elements` above
    // refers to the same vector, so it is filled again once the block ends.
    ~SetAside() { slide.elements.swap(elements); }
  };
  json::Value value;
  {
    SetAside aside(now);
    value = model::to_json(static_cast<const model::Slide&>(now));
  }
  json::Object* object = value.if_object();
  if (object == nullptr) return std::nullopt;
  stepped.fields_equal = equal_beside_elements(before, value);
  stepped.fields_same_revision_input = same_revision_input_beside_elements(before, value);
  // The elements of the value before, taken over where nothing else holds them.
  json::Array out;
  json::Array* own_items = nullptr;
  if (take_before) {
    // Null where another holder shares the tree; the list is then copied, so that holder's value
    // does not change.
    if (json::Value* tree = before.unshared_tree()) {
      json::Value* listed = tree->if_object() != nullptr ? tree->if_object()->find("elements") : nullptr;
      own_items = listed != nullptr ? listed->if_array() : nullptr;
    }
  }
  if (own_items != nullptr) {
    out = std::move(*own_items);
    // A moved-from array may hold anything, so it is emptied explicitly to leave the value before
    // listing no elements.
    own_items->clear();
    stepped.took_before = true;
  } else if (stepped.kind == SteppedValue::Kind::Removed) {
    out.assign(items->begin(), items->end() - 1);
  } else {
    // Room for the added item too, so that appending it need not allocate again.
    if (stepped.kind == SteppedValue::Kind::Added) out.reserve(n + 1);
    out = *items;
  }
  switch (stepped.kind) {
    case SteppedValue::Kind::Put: out[at] = stepped.item; break;
    case SteppedValue::Kind::Added: out.push_back(stepped.item); break;
    case SteppedValue::Kind::Removed:
      // A list taken over still has its last item; a copied one was made without it. From 3 items
      // both ways end at 2.
      if (stepped.took_before) out.pop_back();
      break;
  }
  // The value before is that of the slide as the step found it (the values
  // kept follow every change, which comes through the history), so the
  // elements kept stand where they stood, under their ids: the checking build
  // asks each of them.
#ifdef SLIDES_CHECK_OPENED_SLIDES
  for (size_t i = 0; i < out.size(); ++i) {
    if (item_id(out[i]) != model::element_id(elements[i])) fatal("значение слайда до шага разошлось со слайдом");
  }
#endif
  object->insert_or_assign("elements", json::Value(std::move(out)));
  stepped.value = json::Value::shared(std::move(value));
  return stepped;
}

void prepare_requests(CoreDocument& document) {
  start_revisions(document);
  // An existing copy is left as it is, and a document that reports whole decks gets none.
  if (document.deck && !document.deckFields && !document.wholeDeckReports) {
    document.deckFields = copy_deck_fields(*document.deck);
  }
}

void use_opened_slides(CoreDocument& document, std::shared_ptr<OpenedSlides> opened) {
  // Set even where the checks below return early; the values by slide are then left as they were.
  document.openedSlides = std::move(opened);
  const OpenedSlides* slides = document.openedSlides.get();
  if (!document.deck || slides == nullptr || !slides->ids_unique() || document.wholeDeckReports) return;
  // The document's slides are the opened ones but for those copied already,
  // which may have changed since.
  const model::Deck& deck = *document.deck;
  SlideValueMap values;
  values.reserve(deck.slides.size());
  for (const model::Slide& slide : deck.slides) {
    // A slide not copied yet gets a null, which resolved_slide_value turns into a value when it is
    // first needed.
    json::Value value = slides->kept(slide.id) ? slide_value(slide) : json::Value();
    // A repeated id cannot be keyed, so the half-filled map is dropped before the document is
    // touched.
    if (!values.emplace(slide.id, std::move(value)).second) return;
  }
  // The map, the id list and the places are changed together, after the last check, so they
  // describe the same slides.
  document.slideValues = std::move(values);
  document.slideIds = slide_id_list_of(deck.slides);
  document.slideIdPlaces.clear();
}

}  // namespace slides::document
