// The revisions of the slides as requests move them: the state started for
// every slide, the revisions of a list of slides or of the touched ones, and
// the update after a request that touched some slides, with the revisions it
// changed for the report.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/json/value.h"
#include "document/core_document.h"

namespace slides::document {

// Starts the revision state of every slide, unless the document has one.
void start_revisions(CoreDocument& document);

// The revisions above zero of the listed slides, by id.
json::Object revisions_of(const RevisionState& state, const SlideIdList& ids);

// The revisions above zero of the slides given, by id.
json::Object touched_revisions_of(const RevisionState& state, const std::map<std::string, json::Value>& slides);

// Updates the revisions after a request that touched the `touched` slides
// (`old_values` and `new_values` their values before and after, by id;
// `known_changes` whether their revision input changed where that is known
// without their texts), the undo log noting what changes first, and gives the
// revisions that changed, by id. The slide lists are those before and after
// the request: every slide's revision follows an input that they share.
// The slides in `kept` hold the values they held before (update_touched_revisions).
// With `shared_inputs_unchanged`, the shared inputs are known to be those of
// the snapshot without comparing them; `shared_inputs_of_deck` learns whether
// the snapshot's shared inputs are, after the update, those of the deck.
json::Object update_touched_slide_revisions(CoreDocument& document, const std::set<std::string>& touched,
                                            const SlideIdList& before_ids,
                                            const SlideIdList& after_ids,
                                            const std::map<std::string, json::Value>& old_values,
                                            const std::map<std::string, json::Value>& new_values,
                                            const std::map<std::string, bool>& known_changes,
                                            const std::set<std::string>& kept, bool shared_inputs_unchanged,
                                            bool& shared_inputs_of_deck);

}  // namespace slides::document
