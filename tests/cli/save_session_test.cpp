// Saving from a session (deck_save): the package it answers, which leaves the
// session as it was, and the refusals of the save.
#include <gtest/gtest.h>

#include "base/base64.h"
#include "base/json/write.h"
#include "cli/save_fixtures.h"
#include "cli/session.h"
#include "pptx/read/presentation.h"

namespace slides::cli {
namespace {

using saving::code_of;
using saving::open_fixture;

TEST(DeckSave, AnswersThePackageAndLeavesTheSessionAsItWas) {
  Session session = open_fixture();
  ASSERT_EQ(code_of(saving::reply(session, R"({"op":"notes_set","params":{"slideId":"slide1","notes":"n"}})")), "ok");
  const uint64_t rev = session.document.deck->rev;
  const size_t undo = session.document.undo.size();
  json::Value first = saving::reply(session, R"({"op":"deck_save","requestId":7})");
  ASSERT_EQ(code_of(first), "ok") << json::to_compact(first);
  EXPECT_EQ(first.get("rev")->as_uint(), rev);
  EXPECT_EQ(first.get("extension")->as_string(), "pptx");
  EXPECT_EQ(first.get("contentType")->as_string(),
            "application/vnd.openxmlformats-officedocument.presentationml.presentation");
  // The notes reach a new notes slide; nothing is left unsaved.
  EXPECT_EQ(json::to_compact(*first.get("unsaved")), "[]");
  EXPECT_EQ(first.get("touched"), nullptr);
  auto bytes = base64::decode(first.get("data")->as_string());
  ASSERT_TRUE(bytes.ok());
  auto reread = pptx::read_deck(bytes.value(), "deck");
  ASSERT_TRUE(reread.ok());
  EXPECT_EQ(reread->deck.slides.at(0).notes, "n");
  EXPECT_EQ(session.document.deck->rev, rev);
  EXPECT_EQ(session.document.undo.size(), undo);
  json::Value second = saving::reply(session, R"({"op":"deck_save"})");
  EXPECT_EQ(second.get("data")->as_string(), first.get("data")->as_string());
}

TEST(DeckSave, RefusalsOfTheSave) {
  Session empty = new_session();
  EXPECT_EQ(code_of(saving::reply(empty, R"({"op":"deck_save"})")), "no-deck");

  Session small = open_fixture();
  small.size_limit = 100;
  json::Value too_large = saving::reply(small, R"({"op":"deck_save"})");
  EXPECT_EQ(code_of(too_large), "save-too-large");
  EXPECT_EQ(too_large.get("reason")->as_string().rfind("the saved package is ", 0), 0u);
  EXPECT_NE(too_large.get("reason")->as_string().find(" bytes, the session gives at most 100"), std::string::npos);

  // A deck whose snapshot does not read back: the reader's message, nothing changed.
  Session broken = open_fixture();
  broken.document.deck->layouts.at(0).placeholders.push_back(model::Placeholder{});
  json::Value refused = saving::reply(broken, R"({"op":"deck_save"})");
  EXPECT_EQ(code_of(refused), "save-failed");
  EXPECT_EQ(refused.get("reason")->as_string(), "invalid type: null, expected string or map");
}

}  // namespace
}  // namespace slides::cli
