// The harness of the save round trips: a session takes edits, is saved, and
// the saved package is opened again; the deck it shows must be the deck the
// session showed before the save, apart from what the save reports as unsaved.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/value.h"
#include "cli/session.h"
#include "model/deck.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"

namespace slides::cli::roundtrip {

// The session's answer to one request (null when it gives none).
json::Value reply(Session& session, const json::Value& request);
bool ok(const json::Value& answer);
json::Value request(std::string op, json::Object params);
// The params of a request written as JSON text (an empty object, and a test
// failure, where the text is no JSON object).
json::Object params(std::string_view text);
// Runs one request that must be taken; its answer.
json::Value take(Session& session, std::string op, std::string_view params_text);

// The element's text when it has one the text operations edit.
const std::string* editable_text(const model::Element& element);
// The slide's last text placeholder of the kind; null when it has none.
const model::TextElement* placeholder_text(const model::Slide& slide, model::PlaceholderKind kind);
// The UTF-16 offsets of the character boundaries of a text.
std::vector<uint64_t> boundaries(const std::string& text);

// The deck as the session shows it (deck_snapshot).
json::Value snapshot_deck(Session& session);

// The answer to a paste of the first slide of the snapshot `from` at the end
// of the session's deck, with its layouts described as a client copying
// between two sessions sends them (their ids and names); a test failure where
// the paste is refused.
json::Value paste_first_slide_across(Session& session, const json::Value& from);

// A session on the fixture's package, named as a reopened save is.
Session session_of(const pptx::testing::DeckFixture& fixture);
// The package a save of the session writes, opened (empty, and a test failure,
// where the save fails); its unsaved notes go to `unsaved` when given.
opc::Package saved_package(Session& session, json::Value* unsaved = nullptr);

// Every difference between the deck shown and the deck saved that no unsaved
// note accounts for is a test failure; `trail` names the deck and its edits.
void expect_same_decks(const json::Value& shown, const json::Value& saved, const json::Value& unsaved,
                       const std::string& trail);
// Saves the session, opens the saved package and expects the deck shown; both
// decks pass through `prepare` first (to drop what the format cannot name).
using DeckFilter = json::Value (*)(json::Value);
void expect_save_keeps_deck(Session& session, const std::string& trail, DeckFilter prepare = nullptr);

// SLIDES_SAVE_ROUNDS, else 1.
size_t rounds();
// The corpus decks, or one empty name when the corpus is absent (the test skips).
std::vector<std::string> corpus_or_nothing();
// A test name from a deck's file name.
std::string deck_test_name(const ::testing::TestParamInfo<std::string>& info);

}  // namespace slides::cli::roundtrip
