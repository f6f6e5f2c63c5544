// The package a session's save (deck_save) writes: a new one for decks made
// with deck_new, and a macro-enabled one for a macro-enabled deck.
#include <gtest/gtest.h>

#include "base/base64.h"
#include "base/json/write.h"
#include "cli/save_fixtures.h"
#include "cli/session.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using saving::zip_of;
using saving::code_of;
using saving::open_fixture;

// A deck made with deck_new saves into a new package that opens again as a
// session whose snapshot is the one it was saved from.
TEST(DeckSave, NewDecksSaveIntoANewPackage) {
  for (std::string_view create : {R"({"op":"deck_new","params":{"title":"Plan <\"A\"> & B"}})",
                                  R"({"op":"deck_new","params":{"themeId":"facet"}})"}) {
    Session fresh = new_session();
    ASSERT_EQ(code_of(saving::reply(fresh, create)), "ok") << create;
    json::Value saved = saving::reply(fresh, R"({"op":"deck_save"})");
    ASSERT_EQ(code_of(saved), "ok") << json::to_compact(saved);
    auto bytes = base64::decode(saved.get("data")->as_string());
    ASSERT_TRUE(bytes.ok());
    Session reopened = open_fixture(bytes.value());
    json::Value before = saving::reply(fresh, R"({"op":"deck_snapshot"})");
    json::Value after = saving::reply(reopened, R"({"op":"deck_snapshot"})");
    ASSERT_NE(before.get("deck"), nullptr);
    ASSERT_NE(after.get("deck"), nullptr);
    const json::Value* title_before = before.get("deck")->get("title");
    const json::Value* title_after = after.get("deck")->get("title");
    ASSERT_NE(title_after, nullptr);
    EXPECT_EQ(json::to_compact(*title_after), json::to_compact(*title_before));
    EXPECT_EQ(json::to_compact(*after.get("deck")->get("theme")), json::to_compact(*before.get("deck")->get("theme")));
    EXPECT_EQ(json::to_compact(*after.get("deck")->get("layouts")),
              json::to_compact(*before.get("deck")->get("layouts")));
  }
}

TEST(DeckSave, AMacroEnabledPackageIsReportedAsSuch) {
  DeckFixture fixture;
  fixture.replace("/[Content_Types].xml", "presentationml.presentation.main+xml",
                  "ms-powerpoint.presentation.macroEnabled.main+xml");
  fixture.replace("/[Content_Types].xml", "application/vnd.openxmlformats-officedocument.ms-powerpoint",
                  "application/vnd.ms-powerpoint");
  Session session = open_fixture(zip_of(fixture));
  json::Value saved = saving::reply(session, R"({"op":"deck_save"})");
  ASSERT_EQ(code_of(saved), "ok") << json::to_compact(saved);
  EXPECT_EQ(saved.get("extension")->as_string(), "pptm");
}

}  // namespace
}  // namespace slides::cli
