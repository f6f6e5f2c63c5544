// The slides of the deck a document was opened from, as they were then, held
// without a second copy of the deck: a slide is copied just before the first
// change that can reach it, and until then the document's own slide of that id
// is the slide as opened.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/deck.h"

namespace slides::document {

class OpenedSlides {
 public:
  // `deck`: the deck as opened, which the document goes on to hold. Where it
  // holds an id more than once, the first slide of that id is copied at once:
  // only an id the deck holds once can stand for itself.
  explicit OpenedSlides(const model::Deck& deck);

  // Copies the slide of this id as `deck` holds it now, unless it is no opened
  // id or was copied before. Called before any change that can reach the
  // slide, or that can give the deck another slide of its id.
  void keep(const model::Deck& deck, std::string_view id);
  // The same, holding `record` in place of a copy where it equals the slide
  // as `deck` holds it: a record the slide was just copied into, as a change
  // of the whole slide list keeps the slides it replaces.
  void keep(const model::Deck& deck, std::string_view id, const std::shared_ptr<const model::Slide>& record);
  // The same for every slide of the deck.
  void keep_all(const model::Deck& deck);

  // The opened slide of this id as of `deck` (the document's deck): its copy,
  // or the deck's own slide; null for an id not opened or no longer held.
  const model::Slide* find(std::string_view id, const model::Deck& deck) const;
  // Every opened slide, in the order of the deck as opened, each id once.
  std::vector<const model::Slide*> all(const model::Deck& deck) const;

  // Whether the deck draws its slides with what it drew them with as opened:
  // its page size, themes, masters, layouts and table styles. Only then does
  // an opened slide's element no longer in the deck show as it was read.
  bool draws_as_opened(const model::Deck& deck) const;

  // The deck as opened with its slides left out: its own fields, themes,
  // masters, layouts and table styles.
  const model::Deck& drawn_with() const { return *drawn_with_; }

  // Whether the deck as opened held each of its ids once.
  bool ids_unique() const { return unique_; }
  // Whether the slide of this id was copied, and whether any was.
  bool kept(std::string_view id) const { return kept_.contains(id); }
  bool any_kept() const { return !kept_.empty(); }

 private:
  const model::Slide* current(std::string_view id, const model::Deck& deck) const;
  void check(std::string_view id, const model::Slide* found) const;

  // The ids of the opened deck in order, each once; the maps' keys view them.
  std::vector<std::string> ids_;
  std::unordered_map<std::string_view, std::shared_ptr<const model::Slide>> kept_;
  // Where the deck held each id when last looked at: a guess, checked first.
  mutable std::unordered_map<std::string_view, size_t> positions_;
  bool unique_ = true;
  // What the deck as opened drew its slides with (slides and the rest left out).
  std::shared_ptr<const model::Deck> drawn_with_;
#ifdef SLIDES_CHECK_OPENED_SLIDES
  // The checking build keeps the whole copy as well and compares every answer with it.
  std::unordered_map<std::string_view, model::Slide> whole_;
#endif
};

// Runs `visit` on the deck with its slides set aside (its own fields, layouts,
// masters and theme, as a copy of them would be made without copying the
// slides); they are back when it returns or fails.
template <class F>
auto without_slides(model::Deck& deck, const F& visit) {
  struct SetAside {
    model::Deck& deck;
    model::SlideList slides;
    explicit SetAside(model::Deck& d) : deck(d) { slides.swap(deck.slides); }
    ~SetAside() { deck.slides.swap(slides); }
  } aside(deck);
  return visit(static_cast<const model::Deck&>(deck));
}

}  // namespace slides::document
