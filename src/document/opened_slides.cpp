/*
 * Answers what a slide looked like when the deck was opened, copying as few slides as it can. The
 * constructor records the ids and their places; keep() stores a copy before a change, and find()
 * prefers that copy to the deck's own slide. The answers hold only if keep() runs before the slide
 * is changed, since afterwards the opened state is gone.
 */
#include "document/opened_slides.h"

#include "base/fatal.h"

namespace slides::document {

namespace {

// The deck's fields that the look of a slide's elements comes from.
model::Deck drawing_fields(const model::Deck& deck) {
  model::Deck out;
  out.pageSize = deck.pageSize;
  out.theme = deck.theme;
  out.masterThemes = deck.masterThemes;
  out.masters = deck.masters;
  out.layouts = deck.layouts;
  out.tableStyles = deck.tableStyles;
  out.provenance = deck.provenance;
  return out;
}

}  // namespace

// For ids A, B, A the list becomes A, B, the first A is copied and unique_ turns false; a third A
// adds nothing more.
OpenedSlides::OpenedSlides(const model::Deck& deck)
    : drawn_with_(std::make_shared<const model::Deck>(drawing_fields(deck))) {
  // The map keys view the strings of the list, which is reserved whole and so
  // never moves them.
  ids_.reserve(deck.slides.size());
  positions_.reserve(deck.slides.size());
  for (size_t i = 0; i < deck.slides.size(); ++i) {
    const model::Slide& slide = deck.slides[i];
    if (auto first = positions_.find(slide.id); first != positions_.end()) {
      unique_ = false;
      if (!kept_.contains(first->first)) {
        // The key is the view already held in positions_, which points into ids_. A view of
        // slide.id would dangle once the deck drops that slide.
        kept_.emplace(first->first, std::make_shared<const model::Slide>(deck.slides[first->second]));
      }
      continue;
    }
    ids_.push_back(slide.id);
    positions_.emplace(ids_.back(), i);
#ifdef SLIDES_CHECK_OPENED_SLIDES
    whole_.emplace(ids_.back(), slide);
#endif
  }
}

// Compared by value, so a theme changed and then changed back counts as opened again.
bool OpenedSlides::draws_as_opened(const model::Deck& deck) const {
  const model::Deck& was = *drawn_with_;
  return deck.pageSize == was.pageSize && deck.theme == was.theme && deck.masterThemes == was.masterThemes &&
         deck.masters == was.masters && deck.layouts == was.layouts && deck.tableStyles == was.tableStyles;
}

// Though const, this rewrites positions_ when a guess fails. That changes values and adds no keys,
// so the iterator `at` stays valid through the second lookup.
const model::Slide* OpenedSlides::current(std::string_view id, const model::Deck& deck) const {
  auto at = positions_.find(id);
  if (at == positions_.end()) return nullptr;
  // The bound is tested first because the deck may have become shorter since the position was
  // noted.
  if (at->second < deck.slides.size() && deck.slides[at->second].id == id) return &deck.slides[at->second];
  // The slides moved since: every position is looked up again, first of each id.
  for (auto& [name, position] : positions_) position = deck.slides.size();
  // Walking backwards lets the lowest index be written last and win. An id that is not met keeps
  // the slide count as its position, which the return below reads as not held.
  for (size_t i = deck.slides.size(); i-- > 0;) {
    if (auto found = positions_.find(deck.slides[i].id); found != positions_.end()) found->second = i;
  }
  return at->second < deck.slides.size() ? &deck.slides[at->second] : nullptr;
}

void OpenedSlides::keep(const model::Deck& deck, std::string_view id) { keep(deck, id, nullptr); }

void OpenedSlides::keep(const model::Deck& deck, std::string_view id,
                        const std::shared_ptr<const model::Slide>& record) {
  auto at = positions_.find(id);
  // The first copy stays: a later call would see a slide that has already been changed.
  if (at == positions_.end() || kept_.contains(id)) return;
  const model::Slide* slide = current(id, deck);
  if (slide == nullptr) return;
  check(id, slide);
  // The key comes from at->first because the caller's `id` may not outlive this call.
  kept_.emplace(at->first, record && *record == *slide ? record : std::make_shared<const model::Slide>(*slide));
}

void OpenedSlides::keep_all(const model::Deck& deck) {
  for (const model::Slide& slide : deck.slides) keep(deck, slide.id);
}

// A pointer to a copy lasts as long as this object; one into the deck lasts only until its slides
// change.
const model::Slide* OpenedSlides::find(std::string_view id, const model::Deck& deck) const {
  if (auto copy = kept_.find(id); copy != kept_.end()) return copy->second.get();
  const model::Slide* slide = current(id, deck);
  if (slide != nullptr) check(id, slide);
  return slide;
}

// A slide removed after keep() still appears here through its copy; an id with neither a copy nor
// a slide in the deck is skipped, so the result can be shorter than ids_.
std::vector<const model::Slide*> OpenedSlides::all(const model::Deck& deck) const {
  std::vector<const model::Slide*> out;
  out.reserve(ids_.size());
  for (const std::string& id : ids_) {
    if (const model::Slide* slide = find(id, deck)) out.push_back(slide);
  }
  return out;
}

void OpenedSlides::check([[maybe_unused]] std::string_view id, [[maybe_unused]] const model::Slide* found) const {
#ifdef SLIDES_CHECK_OPENED_SLIDES
  auto whole = whole_.find(id);
  if (whole == whole_.end() || !(whole->second == *found)) {
    fatal("слайд, каким его открыли, изменён без копии");
  }
#endif
}

}  // namespace slides::document
