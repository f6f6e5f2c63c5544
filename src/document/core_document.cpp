/*
 * Keeps the state around one open deck: opens and clones documents, hands out ids, limits copied
 * table cells, and saves and restores the theme and layouts of the deck. Opening sets the id
 * counters from the highest numbers found, and the id functions raise them from there and refuse
 * at the 64-bit top. A restore makes its copies first and only then writes to the deck. open_deck
 * is the way to a deck that must be there, and calls fatal when there is none.
 */
#include "document/core_document.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "base/fatal.h"
#include "base/format.h"
#include "base/json/write.h"
#include "document/id_counters.h"
#include "document/opened_slides.h"
#include "document/shared.h"
#include "model/json_write.h"

namespace slides::document {

DeckChange::DeckChange() = default;
DeckChange::DeckChange(const DeckChange& other) = default;
DeckChange::DeckChange(DeckChange&& other) noexcept = default;
DeckChange& DeckChange::operator=(const DeckChange& other) = default;
DeckChange& DeckChange::operator=(DeckChange&& other) noexcept = default;
DeckChange::~DeckChange() = default;

DocumentError document_error(std::string_view code, std::string reason) {
  return DocumentError{code, std::move(reason), std::nullopt, std::nullopt};
}

// Cells are counted row by row, so a table with rows of 3 and 2 cells counts 5. An element that is
// no table counts 0.
uint64_t table_cells(const model::Element& element) {
  uint64_t cells = 0;
  if (const auto* table = std::get_if<model::TableElement>(&element)) {
    for (const model::TableRow& row : table->rows) cells += row.cells.size();
  }
  return cells;
}

uint64_t table_cells(const std::vector<model::Element>& elements) {
  uint64_t cells = 0;
  for (const model::Element& element : elements) cells += table_cells(element);
  return cells;
}

void note_table_cells_made(CoreDocument& document, const std::vector<model::Element>& elements) {
  document.table_cells_made += table_cells(elements);
}

namespace {

uint64_t copied_cells_of(const std::vector<HistoryEntry>& stack) {
  uint64_t cells = 0;
  for (const HistoryEntry& entry : stack) cells += entry.copiedCells;
  return cells;
}

}  // namespace

uint64_t copied_table_cells_held(const CoreDocument& document) {
  return copied_cells_of(document.undo) + copied_cells_of(document.redo) + document.table_cells_copying;
}

// Asks for room for `cells` more copied table cells. On success the amount joins
// table_cells_copying, so the next charge sees it as held; on refusal nothing changes and the
// error tells the numbers.
std::optional<DocumentError> charge_copied_cells(CoreDocument& document, uint64_t cells) {
  // A copy of no table cells holds none more: the history, which a long
  // session's copies make long, is not walked for it.
  if (cells == 0) return std::nullopt;
  const uint64_t held = copied_cells_of(document.undo) + document.table_cells_copying;
  const uint64_t limit = document.table_cells_copy_limit;
  // The subtraction avoids an overflow of held + cells, and testing held > limit first keeps limit
  // - held from wrapping. At a limit of 100 with 90 held, 10 more pass and 11 are refused.
  if (held > limit || cells > limit - held) {
    return document_error("invalid-params",
                          fill("the copies that a document and its history hold take at most {} table cells: {} "
                               "held, {} more asked",
                               limit, held, cells));
  }
  document.table_cells_copying += cells;
  return std::nullopt;
}

CoreDocument clone_document(const CoreDocument& document) {
  CoreDocument copy = document;
  copy.element_index.reset();
  copy.spliceTexts = CoreDocument::SpliceTexts{};
  return copy;
}

// Overwrites a slide in place without raising the revision, so data derived from the old content
// is brought in line here. keep runs ahead of the loop, while the deck still has the old slide. A
// held JSON value is replaced, but none is added for a slide without one. An id that matches no
// slide leaves the slides as they are.
void put_slide_past_history(CoreDocument& document, const model::Slide& slide) {
  model::Deck& deck = open_deck(document);
  // The texts held for the history's splices no longer tell what this slide held.
  document.spliceTexts = CoreDocument::SpliceTexts{};
  if (document.openedSlides) document.openedSlides->keep(deck, slide.id);
  if (document.slideValues) {
    if (auto value = document.slideValues->find(slide.id); value != document.slideValues->end()) {
      value->second = json::Value::shared(model::to_json(slide));
    }
  }
  for (model::Slide& held : deck.slides) {
    if (held.id == slide.id) held = slide;
  }
}

CoreDocument empty_document(OperationLookup operations) {
  CoreDocument document;
  document.operations = std::move(operations);
  return document;
}

namespace {

// The number after a prefix: optional "+", digits only, fitting in 64 bits.
std::optional<uint64_t> number_after(std::string_view id, std::string_view prefix) {
  // The prefix alone is no numbered id, hence the <=: "slide12" gives 12, while "slide" and
  // "slideA" give nothing.
  if (id.size() <= prefix.size() || id.substr(0, prefix.size()) != prefix) return std::nullopt;
  return parse_u64(id.substr(prefix.size()));
}

}  // namespace

// Deck, slides and layouts share one counter, which starts one past the highest number among them:
// deck1, slide7 and layout9 give 10. Ids of another shape count as 0. The deck is moved in last,
// because the loops still read it.
CoreDocument open_document(model::Deck deck, OperationLookup operations) {
  CoreDocument document = empty_document(std::move(operations));
  uint64_t highest = number_after(deck.id, "deck").value_or(0);
  for (const model::Slide& slide : deck.slides) {
    highest = std::max(highest, number_after(slide.id, "slide").value_or(0));
  }
  // New layouts keep their ids through a save, so a reopened deck may hold some.
  for (const model::Layout& layout : deck.layouts) {
    highest = std::max(highest, number_after(layout.id, "layout").value_or(0));
  }
  // A counter that reached the top stays there: take_next_id refuses from then on.
  document.next_id = highest == std::numeric_limits<uint64_t>::max() ? highest : highest + 1;
  for (const model::Slide& slide : deck.slides) {
    // The counter holds the last number used, at least 1, and new_element_id goes on with the one
    // after it: a highest element number of 4 leads to 5, and a slide without numbers starts at 2.
    document.element_counters[slide.id] = std::max<uint64_t>(max_element_number(slide), 1);
  }
  document.deck = std::move(deck);
  return document;
}

std::vector<std::string> slide_ids_of(const model::SlideList& slides) {
  std::vector<std::string> ids;
  ids.reserve(slides.size());
  for (const model::Slide& slide : slides) ids.push_back(slide.id);
  return ids;
}

SlideIdList slide_id_list_of(const model::SlideList& slides) {
  SlideIdList ids;
  ids.reserve(slides.size());
  for (const model::Slide& slide : slides) ids.push_back(slide.id);
  return ids;
}

// Call this once the deck holds the new slide and the raised revision. A kept list that is exactly
// one step behind takes just the new id; otherwise the list is rebuilt from the deck.
json::Value slide_id_list_after_insert(CoreDocument& document, size_t index) {
  const model::Deck& deck = open_deck(document);
  json::Value& kept = document.slideIdList;
  const json::TextList* list = kept.if_text_list();
  // The list as the step found it: of the revision before the step's, one
  // slide shorter. Within one request each step raises the revision by one.
  const bool before_step = list != nullptr && deck.rev > 0 && document.slideIdListRev == deck.rev - 1 &&
                           list->size() + 1 == deck.slides.size() && index < deck.slides.size();
  // A list kept at revision 7 with 4 ids fits a deck at revision 8 with 5 slides. Another revision
  // or length, or an index past the end, leads to the rebuild.
  if (before_step) {
    // A list that is also held elsewhere is copied before the insert, so that its other holders do
    // not see it change.
    if (kept.unshared_text_list() == nullptr) kept = json::Value::text_list(std::make_shared<json::TextList>(*list));
    kept.unshared_text_list()->insert(index, deck.slides[index].id);
  } else {
    kept = json::Value::text_list(std::make_shared<json::TextList>(slide_ids_of(deck.slides)));
  }
  document.slideIdListRev = deck.rev;
#ifdef SLIDES_CHECK_OPENED_SLIDES
  json::Array ids;
  for (const model::Slide& slide : deck.slides) ids.emplace_back(slide.id);
  if (kept.if_text_list()->compact() != json::to_compact(json::Value(std::move(ids)))) {
    fatal("список слайдов после вставки разошёлся с колодой");
  }
#endif
  return kept;
}

// Counts the ids that match at the start and then at the end; what lies between is where the lists
// differ. The tail takes no id that the head has counted, so the two cannot overlap: 1,2,3 against
// 1,2,2,3 gives {2, 1}.
std::pair<size_t, size_t> common_slide_id_ends(const SlideIdList& a, const SlideIdList& b) {
  if (&a == &b) return {a.size(), 0};
  size_t head = 0;
  while (head < a.size() && head < b.size() && same_slide_id(a[head], b[head])) ++head;
  size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head &&
         same_slide_id(a[a.size() - 1 - tail], b[b.size() - 1 - tail])) {
    ++tail;
  }
  return {head, tail};
}

std::vector<std::string> document_slide_ids(const CoreDocument& document) {
  return document.deck ? slide_ids_of(document.deck->slides) : std::vector<std::string>{};
}

model::Deck& open_deck(CoreDocument& document) {
  if (!document.deck) fatal("колода открыта");
  return *document.deck;
}

const model::Deck& open_deck(const CoreDocument& document) {
  if (!document.deck) fatal("колода открыта");
  return *document.deck;
}

// The top 64-bit value marks a used-up counter and is not given out, so the increment cannot wrap
// to 0. At next_id 42 the prefix "slide" gives "slide42" and leaves 43.
DocResult<std::string> take_next_id(CoreDocument& document, std::string_view prefix) {
  if (document.next_id == std::numeric_limits<uint64_t>::max()) {
    return err(document_error("invalid-params", "the document has used up its numbers for new ids"));
  }
  std::string id = fill("{}{}", prefix, document.next_id);
  document.next_id += 1;
  return id;
}

// Building the id again from its number rules out other spellings: with `since` 5, "slide7" counts
// as taken, "slide07" and "slide+7" do not, and "slide4" is too low.
bool slide_id_taken_since(std::string_view id, uint64_t since) {
  const std::optional<uint64_t> number = number_after(id, "slide");
  return number && *number >= since && id == fill("slide{}", *number);
}

// The last number comes from the slide's counter, else from the slide's elements in the deck, else
// it is 1; `fresh` skips the look into the deck. Groups and other elements share the numbering:
// after slide3-4 a group gets slide3-g5, and the next plain element slide3-6.
DocResult<std::string> new_element_id(CoreDocument& document, const std::string& slide_id, bool group, bool fresh) {
  uint64_t k = 1;
  auto found = document.element_counters.find(slide_id);
  if (found != document.element_counters.end()) {
    k = found->second;
  } else if (document.deck && !fresh) {
    for (const model::Slide& slide : document.deck->slides) {
      if (same_slide_id(slide.id, slide_id)) {
        k = std::max<uint64_t>(max_element_number(slide), 1);
        break;
      }
    }
  }
  if (k == std::numeric_limits<uint64_t>::max()) {
    return err(document_error("invalid-params", fill("slide {} has used up its numbers for new element ids", slide_id)));
  }
  uint64_t n = k + 1;
  note_map_entry(document, document.element_counters, slide_id);
  document.element_counters[slide_id] = n;
  return fill("{}-{}{}", slide_id, group ? "g" : "", n);
}

// Has to be called before the slide's counter is raised. The first call for a slide wins, so a
// later one cannot replace the old value with a raised one; a slide without a counter is kept as
// nullopt.
void IdCountersMark::keep(const CoreDocument& document, const std::string& slide_id) {
  for (const auto& entry : kept_) {
    if (entry.first == slide_id) return;
  }
  auto found = document.element_counters.find(slide_id);
  kept_.emplace_back(slide_id, found != document.element_counters.end() ? std::optional<uint64_t>(found->second)
                                                                         : std::nullopt);
}

// A slide that had no counter loses its entry again, so new_element_id goes back to looking at the
// deck. Counters of slides that were not passed to keep stay as they are.
void IdCountersMark::restore(CoreDocument& document) const {
  document.next_id = next_id_;
  for (const auto& entry : kept_) {
    if (entry.second) document.element_counters.insert_or_assign(entry.first, *entry.second);
    else document.element_counters.erase(entry.first);
  }
}

// Theme, master themes and table styles are taken whatever the flags say. `looks` adds the
// backgrounds and related fields of masters and layouts, `styles` the style of text elements with
// their slide and element positions.
ThemeState capture_theme_state(const model::Deck& deck, bool looks, bool styles) {
  ThemeState state;
  state.theme = deck.theme;
  state.masterThemes = deck.masterThemes;
  state.tableStyles = deck.tableStyles;
  state.withLooks = looks;
  state.withStyles = styles;
  if (looks) {
    for (const model::Master& m : deck.masters) {
      state.masters.push_back(MasterLook{m.colorMap, m.name, m.themeId, m.background, m.backgroundGradient,
                                         m.backgroundPicture, m.backgroundStyle, m.provenance->backgroundTheme,
                                         m.provenance->backgroundRef});
    }
    for (const model::Layout& l : deck.layouts) {
      state.layouts.push_back(
          LayoutLook{l.background, l.backgroundGradient, l.backgroundPicture, l.provenance->backgroundTheme,
                     l.provenance->backgroundRef});
    }
  }
  if (!styles) return state;
  state.slideIds.reserve(deck.slides.size());
  for (const model::Slide& slide : deck.slides) state.slideIds.push_back(slide.id);
  for (size_t s = 0; s < deck.slides.size(); ++s) {
    const auto& elements = deck.slides[s].elements;
    for (size_t e = 0; e < elements.size(); ++e) {
      if (const auto* text = std::get_if<model::TextElement>(&elements[e])) {
        state.textStyles.push_back(ThemeState::TextStyleAt{s, e, text->style});
      }
    }
  }
  return state;
}

// Looks and styles go back by position, not by id, so the deck must have the order it had at the
// capture. Positions that are gone, or that now hold another kind of element, are passed over.
// Parts the state was captured without are empty lists and change nothing.
void restore_theme_state(const ThemeState& state, model::Deck& deck) {
  // Everything is copied first and then moved in, so that a failed copy leaves the deck as it was.
  model::Theme theme = state.theme;
  std::vector<model::Theme> master_themes = state.masterThemes;
  std::vector<model::TableStyle> table_styles = state.tableStyles;
  std::vector<MasterLook> masters(state.masters.begin(),
                                  state.masters.begin() + static_cast<std::ptrdiff_t>(
                                                              std::min(state.masters.size(), deck.masters.size())));
  std::vector<LayoutLook> layouts(state.layouts.begin(),
                                  state.layouts.begin() + static_cast<std::ptrdiff_t>(
                                                              std::min(state.layouts.size(), deck.layouts.size())));
  // These are pointers into the deck's elements, so no slide or element may be added or removed
  // before the last loop has used them.
  std::vector<std::pair<model::TextElement*, model::TextStyle>> styles;
  for (const auto& at : state.textStyles) {
    if (at.slide >= deck.slides.size()) continue;
    auto& elements = deck.slides[at.slide].elements;
    if (at.element >= elements.size()) continue;
    if (auto* text = std::get_if<model::TextElement>(&elements[at.element])) styles.emplace_back(text, at.style);
  }
  deck.theme = std::move(theme);
  deck.masterThemes = std::move(master_themes);
  deck.tableStyles = std::move(table_styles);
  for (size_t i = 0; i < masters.size(); ++i) {
    MasterLook& look = masters[i];
    model::Master& m = deck.masters[i];
    m.colorMap = std::move(look.colorMap);
    m.name = std::move(look.name);
    m.themeId = std::move(look.themeId);
    m.background = std::move(look.background);
    m.backgroundGradient = std::move(look.backgroundGradient);
    m.backgroundPicture = std::move(look.backgroundPicture);
    m.backgroundStyle = look.backgroundStyle;
    m.provenance->backgroundTheme = std::move(look.backgroundTheme);
    m.provenance->backgroundRef = std::move(look.backgroundRef);
  }
  for (size_t i = 0; i < layouts.size(); ++i) {
    model::Layout& l = deck.layouts[i];
    l.background = std::move(layouts[i].background);
    l.backgroundGradient = std::move(layouts[i].backgroundGradient);
    l.backgroundPicture = std::move(layouts[i].backgroundPicture);
    l.provenance->backgroundTheme = std::move(layouts[i].backgroundTheme);
    l.provenance->backgroundRef = std::move(layouts[i].backgroundRef);
  }
  for (auto& [text, style] : styles) text->style = std::move(style);
}

namespace {

// The records, each shared with its namesake among `held` when the two are
// equal in every field, those the records' equality passes over included: the
// history gives back every state exactly.
// Records given as a list to be let go (`Records` not const) are moved into
// their shares rather than copied.
template <class Records, class Record = typename std::remove_cvref_t<Records>::value_type>
std::vector<std::shared_ptr<const Record>> shared_records(Records& records,
                                                          const std::vector<std::shared_ptr<const Record>>* held) {
  const model::StrictEquality strict;
  std::unordered_map<std::string_view, const std::shared_ptr<const Record>*> by_id;
  if (held != nullptr) {
    for (const auto& record : *held) by_id.emplace(record->id, &record);
  }
  std::vector<std::shared_ptr<const Record>> out;
  out.reserve(records.size());
  for (auto& record : records) {
    auto found = by_id.find(record.id);
    // A record with an unknown id or any difference gets a share of its own, so two captures one
    // slide edit apart share all the other slides. On a const record std::move still makes a copy.
    if (found != by_id.end() && **found->second == record) out.push_back(*found->second);
    else out.push_back(std::make_shared<const Record>(std::move(record)));
  }
  return out;
}

template <class Record>
std::vector<Record> record_copies(const std::vector<std::shared_ptr<const Record>>& records) {
  std::vector<Record> out;
  out.reserve(records.size());
  for (const auto& record : records) out.push_back(*record);
  return out;
}

}  // namespace

LayoutsState capture_layouts_state(const model::Deck& deck, const LayoutsState* held) {
  LayoutsState state;
  state.layouts = shared_records(deck.layouts, held != nullptr ? &held->layouts : nullptr);
  state.masters = shared_records(deck.masters, held != nullptr ? &held->masters : nullptr);
  state.slides = shared_records(deck.slides, held != nullptr ? &held->slides : nullptr);
  return state;
}

// `deck` is a non-const lvalue in here, so shared_records moves out the records that `held` does
// not match. The caller must not read those parts of the deck afterwards.
LayoutsState capture_layouts_state(model::Deck&& deck, const LayoutsState* held) {
  LayoutsState state;
  state.layouts = shared_records(deck.layouts, held != nullptr ? &held->layouts : nullptr);
  state.masters = shared_records(deck.masters, held != nullptr ? &held->masters : nullptr);
  state.slides = shared_records(deck.slides, held != nullptr ? &held->slides : nullptr);
  return state;
}

namespace {

bool shares_slides(const std::vector<SlidePtr>& from, const std::vector<SlidePtr>& to, const model::Deck& deck) {
  return from.size() == to.size() && to.size() == deck.slides.size();
}

// The copies of the slides of `to` that the deck does not hold yet, by position.
std::vector<std::pair<size_t, model::Slide>> slides_to_put(const std::vector<SlidePtr>& from,
                                                           const std::vector<SlidePtr>& to) {
  std::vector<std::pair<size_t, model::Slide>> out;
  for (size_t i = 0; i < to.size(); ++i) {
    // Pointers are compared, not contents, which works because shared_records reuses the share of
    // an unchanged slide. An equal slide under another pointer only costs a copy.
    if (to[i] != from[i]) out.emplace_back(i, *to[i]);
  }
  return out;
}

model::SlideList copy_all(const std::vector<SlidePtr>& slides) {
  model::SlideList out;
  out.reserve(slides.size());
  for (const auto& slide : slides) out.push_back(*slide);
  return out;
}

}  // namespace

// `from` must be the state the deck holds now. Then only slides whose share differs are copied: 3
// changed of 200 means 3 copies. Without it, or when the lengths differ, the whole list is copied.
// The copies are finished before the first assignment, so a failed one leaves the deck as it was.
void restore_layouts_state(const LayoutsState& state, model::Deck& deck, const LayoutsState* from) {
  std::vector<model::Layout> layouts = record_copies(state.layouts);
  std::vector<model::Master> masters = record_copies(state.masters);
  if (from != nullptr && shares_slides(from->slides, state.slides, deck)) {
    std::vector<std::pair<size_t, model::Slide>> put = slides_to_put(from->slides, state.slides);
    deck.layouts = std::move(layouts);
    deck.masters = std::move(masters);
    for (auto& [at, slide] : put) deck.slides[at] = std::move(slide);
    return;
  }
  model::SlideList slides = copy_all(state.slides);
  deck.layouts = std::move(layouts);
  deck.masters = std::move(masters);
  deck.slides = std::move(slides);
}

// Relies on the deck holding the slides of `from`: a position where both lists have the same
// pointer is not written, so a slide that differs from `from` there would stay.
void replace_slides(model::Deck& deck, const std::vector<SlidePtr>& from, const std::vector<SlidePtr>& to) {
  if (!shares_slides(from, to, deck)) {
    deck.slides = copy_all(to);
    return;
  }
  for (auto& [at, slide] : slides_to_put(from, to)) deck.slides[at] = std::move(slide);
}

}  // namespace slides::document
