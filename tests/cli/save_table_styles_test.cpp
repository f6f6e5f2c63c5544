// The built-in table styles a session's save defines: those of the tables an
// edit made, never those of tables the package held, which draw as they drew;
// the session shows what the save will define.
#include <gtest/gtest.h>

#include <string>

#include "base/base64.h"
#include "base/json/write.h"
#include "cli/save_fixtures.h"
#include "cli/session.h"
#include "opc/package.h"

namespace slides::cli {
namespace {

using saving::code_of;
using saving::open_fixture;
using saving::reply;

const std::string kPart = "/ppt/tableStyles.xml";
const std::string kAccent1 = "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}";

opc::Package saved_package(Session& session) {
  const json::Value saved = reply(session, R"({"op":"deck_save"})");
  EXPECT_EQ(code_of(saved), "ok") << json::to_compact(saved);
  const json::Value* data = saved.get("data");
  auto bytes = base64::decode(data != nullptr ? data->as_string() : "");
  EXPECT_TRUE(bytes.ok());
  return saving::opened(bytes.ok() ? bytes.value() : std::string());
}

// A package whose slide holds a table naming Medium Style 2 - Accent 1 and
// that defines no table style, as PowerPoint writes one: a new deck's table,
// saved, with the definitions taken out again.
std::string naming_without_defining() {
  Session made = new_session();
  EXPECT_EQ(code_of(reply(made, R"({"op":"deck_new"})")), "ok");
  EXPECT_EQ(code_of(reply(made, R"({"op":"table_insert","params":{"slideId":"slide2","rows":2,"columns":2}})")), "ok");
  opc::Package package = saved_package(made);
  EXPECT_TRUE(package.parts.contains(kPart));
  package.parts.erase(kPart);
  for (const auto& [part, mark] :
       {std::pair<std::string, std::string>{"/ppt/_rels/presentation.xml.rels", "/tableStyles\""},
        std::pair<std::string, std::string>{"/[Content_Types].xml", "\"" + kPart + "\""}}) {
    std::string text = package.parts.at(part).str();
    const size_t at = text.find(mark);
    EXPECT_NE(at, std::string::npos) << part;
    if (at == std::string::npos) continue;
    const size_t start = text.rfind('<', at);
    text.erase(start, text.find("/>", at) + 2 - start);
    package.parts[part] = text;
  }
  auto zip = opc::package_to_zip(package);
  EXPECT_TRUE(zip.ok());
  return zip.ok() ? zip.value() : std::string();
}

std::string shown_styles(Session& session) {
  const json::Value snapshot = reply(session, R"({"op":"deck_snapshot"})");
  const json::Value* styles = snapshot.get("deck") != nullptr ? snapshot.get("deck")->get("tableStyles") : nullptr;
  std::string out;
  if (styles == nullptr) return out;
  for (const json::Value& style : styles->as_array()) out += style.get("id")->as_string() + ";";
  return out;
}

TEST(SaveTableStyles, ASessionDefinesTheStylesOfTheTablesItMade) {
  const std::string source = naming_without_defining();
  const opc::Package read = saving::opened(source);
  Session session = open_fixture(source);
  // As read, and after an edit elsewhere, nothing is defined: every part saves as it was read.
  EXPECT_EQ(shown_styles(session), "");
  EXPECT_TRUE(saved_package(session).parts == read.parts);
  ASSERT_EQ(code_of(reply(session, R"({"op":"slide_add","params":{"layoutId":"title-only"}})")), "ok");
  EXPECT_EQ(shown_styles(session), "");
  EXPECT_FALSE(saved_package(session).parts.contains(kPart));
  // A copy of the table's slide is a table the session made.
  ASSERT_EQ(code_of(reply(session, R"({"op":"slide_duplicate","params":{"slideId":"slide2"}})")), "ok");
  EXPECT_EQ(shown_styles(session), kAccent1 + ";");
  EXPECT_TRUE(saved_package(session).parts.contains(kPart));
  // Undone, and undone again to the deck as read: nothing is defined again.
  ASSERT_EQ(code_of(reply(session, R"({"op":"history_undo"})")), "ok");
  EXPECT_EQ(shown_styles(session), "");
  EXPECT_FALSE(saved_package(session).parts.contains(kPart));
  ASSERT_EQ(code_of(reply(session, R"({"op":"history_undo"})")), "ok");
  EXPECT_TRUE(saved_package(session).parts == read.parts);
}

}  // namespace
}  // namespace slides::cli
