// Shared steps of the deck-wide look tests: a request line with what it must
// answer, and the check that one undo and one redo give back the exact deck
// snapshots before and after it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/json/write.h"
#include "document/history.h"
#include "document_fixture.h"
#include "model/deck_json.h"

namespace slides::document::testing {

// The deck snapshot without its revision.
inline std::string deck_text(const CoreDocument& document) {
  model::Deck deck = *document.deck;
  deck.rev = 0;
  return json::to_compact(model::serialize_deck(deck));
}

struct LookStep {
  std::string_view op, params;
  // A refusal "code: reason"; "same" for a request that changes nothing; else
  // a piece of text the answer holds (empty: any answer).
  std::string_view expected;
};

// Runs the steps in order. A refusal and a no-change leave the deck and its
// revision as they were; a change raises the revision by one, and undo then
// redo give back the exact snapshots.
inline void run_look_steps(CoreDocument& document, std::initializer_list<LookStep> steps) {
  for (const LookStep& step : steps) {
    SCOPED_TRACE(std::string(step.op) + " " + std::string(step.params));
    const std::string before = deck_text(document);
    const uint64_t rev = document.deck->rev;
    const std::string answer = run(document, step.op, step.params);
    const bool refused = answer.find("\"rev\"") == std::string::npos;
    if (refused || step.expected == "same") {
      if (refused) {
        EXPECT_EQ(answer, step.expected);
      }
      EXPECT_EQ(document.deck->rev, rev);
      EXPECT_EQ(deck_text(document), before);
      continue;
    }
    EXPECT_NE(answer.find(std::string(step.expected)), std::string::npos) << answer;
    EXPECT_EQ(document.deck->rev, rev + 1);
    const std::string after = deck_text(document);
    EXPECT_NE(after, before);
    EXPECT_NE(run(document, "history_undo").find("\"rev\""), std::string::npos);
    EXPECT_EQ(deck_text(document), before);
    EXPECT_NE(run(document, "history_redo").find("\"rev\""), std::string::npos);
    EXPECT_EQ(deck_text(document), after);
  }
}

}  // namespace slides::document::testing
