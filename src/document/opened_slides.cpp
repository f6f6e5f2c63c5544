#include "document/opened_slides.h"

#include <unordered_set>

#include "base/fatal.h"

namespace slides::document {

OpenedSlides::OpenedSlides(const model::Deck& deck) {
  ids_.reserve(deck.slides.size());
  std::unordered_set<std::string_view> seen;
  std::unordered_set<std::string_view> repeated;
  for (const model::Slide& slide : deck.slides) {
    if (seen.insert(slide.id).second) ids_.push_back(slide.id);
    else repeated.insert(slide.id);
  }
  // The keys view the list, which stays as it is from here on.
  positions_.reserve(ids_.size());
  for (const std::string& id : ids_) positions_.emplace(id, 0);
  for (size_t i = 0; i < deck.slides.size(); ++i) {
    auto at = positions_.find(deck.slides[i].id);
    if (at != positions_.end() && repeated.contains(at->first) && !kept_.contains(at->first)) {
      kept_.emplace(at->first, std::make_unique<const model::Slide>(deck.slides[i]));
    }
  }
  unique_ = repeated.empty();
  for (size_t i = deck.slides.size(); i-- > 0;) {
    if (auto at = positions_.find(deck.slides[i].id); at != positions_.end()) at->second = i;
  }
#ifdef SLIDES_CHECK_OPENED_SLIDES
  for (const model::Slide& slide : deck.slides) {
    if (auto at = positions_.find(slide.id); at != positions_.end()) whole_.try_emplace(at->first, slide);
  }
#endif
}

const model::Slide* OpenedSlides::current(std::string_view id, const model::Deck& deck) const {
  auto at = positions_.find(id);
  if (at == positions_.end()) return nullptr;
  if (at->second < deck.slides.size() && deck.slides[at->second].id == id) return &deck.slides[at->second];
  // The slides moved since: every position is looked up again, first of each id.
  for (auto& [name, position] : positions_) position = deck.slides.size();
  for (size_t i = deck.slides.size(); i-- > 0;) {
    if (auto found = positions_.find(deck.slides[i].id); found != positions_.end()) found->second = i;
  }
  return at->second < deck.slides.size() ? &deck.slides[at->second] : nullptr;
}

void OpenedSlides::keep(const model::Deck& deck, std::string_view id) {
  auto at = positions_.find(id);
  if (at == positions_.end() || kept_.contains(id)) return;
  const model::Slide* slide = current(id, deck);
  if (slide == nullptr) return;
  check(id, slide);
  kept_.emplace(at->first, std::make_unique<const model::Slide>(*slide));
}

void OpenedSlides::keep_all(const model::Deck& deck) {
  for (const model::Slide& slide : deck.slides) keep(deck, slide.id);
}

const model::Slide* OpenedSlides::find(std::string_view id, const model::Deck& deck) const {
  if (auto copy = kept_.find(id); copy != kept_.end()) return copy->second.get();
  const model::Slide* slide = current(id, deck);
  if (slide != nullptr) check(id, slide);
  return slide;
}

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
