// Values that stand in for a slide's value where making it would cost the
// whole slide and nothing needs it whole: a slide the request left alone is
// its id; a touched slide whose value before the request was never made (the
// slide as opened) is made from its value now, as the report and the
// revisions compare them.
#pragma once

#include <optional>
#include <string>

#include "base/json/value.h"
#include "model/deck.h"

namespace slides::document {

// A slide left untouched, in a deck value that holds only the touched slides whole.
json::Value stand_in(const std::string& id);

// What the report and the revisions need of the value a slide had before a
// request where that value was never made (the slide as opened): a stand-in
// that compares with the slide's value now as the value before would, and
// whether its revision input changed. Made from the two records: where an
// element, or the slide's own fields, stayed as their forms show them, the
// stand-in holds the value now; where they changed, a value no form equals.
// None where ids repeat on either side, which makes the value before itself.
struct BeforeStandIn {
  json::Value value;
  bool revision_changed = false;
};

std::optional<BeforeStandIn> stand_in_before(const model::Slide& was, const model::Slide& now,
                                             const json::Value& now_value);

#ifdef SLIDES_CHECK_OPENED_SLIDES
// The checking build makes the value before as well and checks that the
// stand-in gives the report and the revision it gives.
void check_stand_in(const model::Slide& was, const json::Value& now_value, const BeforeStandIn& stand_in);
#endif

}  // namespace slides::document
