// Where the elements of a deck's slides stand, by id: what an edit of one
// element needs to know of its slide (where an id stands, whether one stands
// more than once) without a pass over the slide for every edit.
//
// An index belongs to one deck. A slide's entry is built on its first use and
// kept in step by the element steps that put one element in place of another,
// add one at the end or take the last one away; any other change of the slide's
// elements drops the entry, and the next use builds it again. Each use checks
// the entry against the slide (its length, and the element found standing where
// the entry says), so an entry that missed a change is rebuilt rather than
// believed; an id changed in place elsewhere in the slide escapes those checks,
// which is why an index lives only while one owner makes every change of the
// deck through the document: the requests of a session (apply_request keeps
// one from request to request, dropped with the other caches when a request is
// refused or taken back), a history batch, a macro run's copy.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/json/value.h"
#include "document/core_document.h"
#include "model/deck.h"

namespace slides::document {

class ElementIndex {
 public:
  explicit ElementIndex(const model::Deck& deck) : deck_(&deck) {}

  // Whether the index is that of this deck.
  bool describes(const model::Deck& deck) const { return &deck == deck_; }

  // The position of the first element of that id on the slide; none when the
  // slide holds none.
  std::optional<size_t> find(const model::Slide& slide, std::string_view id);
  // How many of the slide's elements carry that id.
  size_t count(const model::Slide& slide, std::string_view id);
  // Whether the slide holds one id more than once.
  bool has_repeated_ids(const model::Slide& slide);

  // The ids of the slide's elements in their order, as a list of texts held
  // with its compact text (json::TextList), whose copies cost a count and
  // which a reply writes in one append. The index keeps it in step with the
  // steps it follows, in place while no copy of it is held elsewhere.
  json::Value order(const model::Slide& slide);

  // After an element was added at the end of the slide.
  void appended(const model::Slide& slide);
  // After the slide's last element, of that id, was taken away.
  void removed_last(const model::Slide& slide, const std::string& id);
  // After the slide's elements changed in any other way (ids in place aside).
  void forget(const std::string& slide_id);
  // After a change that may have replaced or moved whole slides.
  void clear() { slides_.clear(); }

 private:
  struct Place {
    size_t first = 0;
    size_t count = 0;
  };
  struct Entry {
    std::unordered_map<std::string, Place> ids;
    size_t size = 0;
    size_t repeated = 0;  // ids that stand more than once
    json::Value order;    // made on first use (order above); null till then
  };

  // The slide's entry, built when missing or when it no longer fits the slide.
  Entry& entry(const model::Slide& slide);
  // Where that id stands on the slide, checked against the slide; none when absent.
  const Place* place(const model::Slide& slide, std::string_view id);
  static void build(Entry& entry, const model::Slide& slide);

  const model::Deck* deck_;
  std::unordered_map<std::string, Entry> slides_;
};

// The document's index when it has one for its open deck.
ElementIndex* element_index_of(const CoreDocument& document);

// Where the first element of that id stands on the slide: through the index
// when one is given, else by a pass over the slide. None when it holds none.
std::optional<size_t> element_position(const model::Slide& slide, std::string_view id, ElementIndex* index);

// Gives the document an index of its open deck for as long as the scope lasts,
// unless it has one already; the scope leaves it as it found it.
class ElementIndexScope {
 public:
  explicit ElementIndexScope(CoreDocument& document);
  ~ElementIndexScope();
  ElementIndexScope(const ElementIndexScope&) = delete;
  ElementIndexScope& operator=(const ElementIndexScope&) = delete;

 private:
  CoreDocument& document_;
  bool made_ = false;
};

}  // namespace slides::document
