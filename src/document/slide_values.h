// The values of the slides (as model::to_json gives them) that the document
// keeps from one writing request to the next, and the deck's fields beside
// them: a request makes again only the values of the slides it touched,
// compares and reports those, and makes a whole deck's value from the rest.
// A value still pending (null) is made from the slide as opened.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json/value.h"
#include "document/core_document.h"
#include "document/touched_slides.h"

namespace slides::document {

// The deck's value without its slides: the deck-wide fields, layouts, masters and theme.
json::Value deck_fields_value(model::Deck& deck);

// A copy of the deck's fields, its slides left out.
std::shared_ptr<const model::Deck> copy_deck_fields(model::Deck& deck);

// The deck's fields as a request found them: the document's copy of them,
// which the last writing request left equal to them, or a copy made now. Most
// requests leave them alone: comparing records then spares serialising them
// before and after, and copying them again.
class DeckFieldsCopy {
 public:
  DeckFieldsCopy() = default;
  explicit DeckFieldsCopy(CoreDocument& document);

  // Whether the deck's fields still equal the copy, the revision aside.
  bool unchanged_in(model::Deck& deck) const;

  json::Value value() const;
  uint64_t rev() const { return rev_; }
  const std::shared_ptr<const model::Deck>& fields() const { return fields_; }

 private:
  std::shared_ptr<const model::Deck> fields_;
  uint64_t rev_ = 0;
};

// A slide's value as model::to_json gives it, its elements each held as a
// shared tree: a value made from it for the slide changed since, where an
// element stayed as it was, takes that element's tree without a copy, and
// comparing the two passes over it at the cost of a count.
json::Value slide_value(const model::Slide& slide);
// The value of a slide the request adds, for its answer: made once, a copy of
// it kept for the request's report (new_slide_value), which shares it.
json::Value answered_slide_value(CoreDocument& document, std::shared_ptr<const model::Slide> slide);
// The value of a slide of the deck that the request's report makes: the one
// answered_slide_value made, when the deck holds that slide as it was made,
// else made now.
json::Value new_slide_value(CoreDocument& document, const model::Slide& slide);

// The value the cache holds for a slide, made from its namesake among the
// opened slides when it is still pending (null).
json::Value& resolved_slide_value(const CoreDocument& document, const std::string& id, json::Value& value);

// The deck's value as a request reports it: its slides with their revisions.
json::Value tracked_deck_value(const CoreDocument& document);

// The deck's value with each slide's value taken from `values` (by id), as
// model::to_json gives it; serialised whole when the values do not cover every
// slide exactly once.
json::Value deck_value_from(const CoreDocument& document, model::Deck& deck, SlideValueMap& values);

// Puts in `values` the value of each slide of a deck's value, by id.
void fill_slide_values(SlideValueMap& values, const json::Value& deck);

// The deck value with the given slides in full and the others as stand-ins,
// plus the revisions given.
json::Value partial_deck_value(const CoreDocument& document, json::Value fields, const SlideIdList& ids,
                               SlideValueMap& values, json::Value revisions);

// The value of a slide after an element step of the request that put one
// element in place of the one of its id, added one at the end or took the
// last one away, made from its value before: the other elements keep their
// trees and only the one the step brought is made, with the slide's own
// fields. None for other steps, or where the value before does not fit the
// step as the slide shows it now (it is then made whole).
// With `take_before`, the elements list of the value before is taken over
// rather than copied where no other copy holds that value: the value before
// then lists no elements, and what the report needs of it comes with the
// value after (SteppedValue).
struct SteppedValue {
  enum class Kind { Put, Added, Removed };
  json::Value value;
  Kind kind = Kind::Put;
  // The element the step brought (Put, Added): its item in the value after.
  json::Value item;
  // Of a Put: whether the item equals the one it replaced, and writes alike.
  bool item_equal = false;
  bool item_same_text = false;
  // Whether the slide's own fields (its elements aside) equal those before,
  // and whether they give the same revision input.
  bool fields_equal = false;
  bool fields_same_revision_input = false;
  // Whether the elements list of the value before was taken over.
  bool took_before = false;
};
// `spliced_at` is where the element a splice step edits stands on the slide.
std::optional<SteppedValue> value_after_step(model::Slide& now, json::Value& before, const AppliedStep& step,
                                             bool take_before, std::optional<size_t> spliced_at = std::nullopt);

}  // namespace slides::document
