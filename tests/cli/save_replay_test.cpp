// The replay of a recorded conversation by the save command: its messages when
// the conversation fails, and the new package a conversation that begins with
// a new deck saves.
#include <gtest/gtest.h>

#include "cli/save_fixtures.h"
#include "cli/saving.h"
#include "opc/package.h"

namespace slides::cli {
namespace {

using saving::kSource;
using saving::opened;

TEST(Replay, MessagesOfAFailingConversation) {
  struct Case {
    std::string source;
    std::string conversation;
    std::string message;
  };
  const Case cases[] = {
      {kSource, "{\"op\":\"deck_snapshot\"}\n\n{\"op\":\"slide_remove\",\"params\":{\"slideId\":\"nope\"}}\n{x\n",
       "строка 3: slide-not-found "},
      {kSource, "  \r\n{x}\r\n", "строка 2: invalid-request строка запроса не JSON: "},
      {"not a package", "", "пакет не читается как zip: "},
  };
  for (const Case& c : cases) {
    auto saved = replay_conversation(c.source, "deck", c.conversation);
    ASSERT_FALSE(saved.ok()) << c.conversation;
    EXPECT_EQ(saved.error().rfind(c.message, 0), 0u) << saved.error();
  }
}

TEST(Replay, AConversationThatBeginsWithANewDeckSavesANewPackage) {
  auto saved = replay_conversation(kSource, "deck", R"({"op":"deck_new","params":{"title":"Fresh & new"}})");
  ASSERT_TRUE(saved.ok()) << saved.error();
  opc::Package package = opened(saved->bytes);
  EXPECT_FALSE(opened(kSource) == package);
  ASSERT_TRUE(package.parts.contains("/docProps/core.xml"));
  EXPECT_NE(package.parts.at("/docProps/core.xml").str().find("Fresh &amp; new"), std::string::npos);
}

}  // namespace
}  // namespace slides::cli
