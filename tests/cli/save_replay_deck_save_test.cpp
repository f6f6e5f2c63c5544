// The replay of a recorded conversation by the save command and a session's
// deck_save after the same requests save the same package and note the same
// unsaved things, on the fixture and on every corpus deck.
#include <gtest/gtest.h>

#include "base/base64.h"
#include "base/json/write.h"
#include "cli/envelope.h"
#include "cli/load_report.h"
#include "cli/save_fixtures.h"
#include "cli/saving.h"
#include "cli/session.h"
#include "support/test_support.h"

namespace slides::cli {
namespace {

using saving::kSource;
using saving::code_of;

// The save command's replay and a session's deck_save after the same requests
// save the same package and note the same unsaved things, on the fixture and on
// every corpus deck.
TEST(Replay, SavesWhatDeckSaveAnswersAfterTheSameRequests) {
  struct Case {
    std::string source;
    std::vector<std::string> lines;
  };
  std::vector<Case> cases = {
      {kSource, {}},
      {kSource,
       {R"({"op":"section_add","params":{"name":"S","slideId":"slide1"}})",
        R"({"op":"notes_set","params":{"slideId":"slide1","notes":"n"}})", R"({"op":"history_undo"})"}},
      {kSource, {R"({"op":"deck_new","params":{"title":"Fresh"}})"}},
  };
  for (const std::string& path : slides::testing::corpus_decks()) {
    cases.push_back({slides::testing::read_file(path), {}});
  }
  for (const Case& c : cases) {
    std::string conversation;
    for (const std::string& line : c.lines) conversation += line + "\n";
    auto replayed = replay_conversation(c.source, "deck", conversation);
    auto opened_session = open_session(c.source, "deck", std::nullopt);
    ASSERT_EQ(replayed.ok(), opened_session.ok()) << conversation;
    if (!replayed.ok()) continue;
    Session session = std::move(opened_session).value();
    for (const std::string& line : c.lines) ASSERT_EQ(code_of(saving::reply(session, line)), "ok") << line;
    json::Value saved = saving::reply(session, R"({"op":"deck_save"})");
    ASSERT_EQ(code_of(saved), "ok") << conversation;
    auto data = base64::decode(saved.get("data")->as_string());
    ASSERT_TRUE(data.ok());
    EXPECT_TRUE(data.value() == replayed->bytes) << conversation;
    EXPECT_EQ(json::to_compact(*saved.get("unsaved")), json::to_compact(load_notes_to_value(replayed->unsaved)));
    // The report of the save command too: what the save touched and removed.
    auto session_saved = save_session_deck(session);
    ASSERT_TRUE(session_saved.ok());
    EXPECT_EQ(json::to_compact(save_report(session_saved.value())), json::to_compact(save_report(replayed.value())));
  }
}

}  // namespace
}  // namespace slides::cli
