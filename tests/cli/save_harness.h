// What the save round trips share: requests to a session, its snapshot, and
// the comparison of the deck shown before a save with the deck saved.
#pragma once

#include <string>

#include "base/json/value.h"
#include "cli/session.h"

namespace slides::cli::testing {

json::Value reply(Session& session, const json::Value& request);
bool ok(const json::Value& answer);
json::Value request(std::string op, json::Object params);
json::Value snapshot_deck(Session& session);

// Adds a failure for every difference between the deck shown and the deck
// saved that no unsaved note accounts for.
void expect_same_decks(const json::Value& shown, const json::Value& saved, const json::Value& unsaved,
                       const std::string& trail);

}  // namespace slides::cli::testing
