// Text typed into a title whose runs a read joined (they name the heading and
// the body font, one typeface under the deck's theme) stays in the save after
// a theme edit that parts those fonts, and the letters read keep the typeface
// their markup names.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json/write.h"
#include "cli/envelope.h"
#include "cli/save_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "model/deck.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using roundtrip::expect_save_keeps_deck;
using roundtrip::ok;
using roundtrip::reply;
using roundtrip::request;
using roundtrip::session_of;

// A theme whose heading and body fonts are one typeface, and a text box whose
// one paragraph holds an empty run naming the heading font, a line break
// naming no typeface (the body font the default text style gives), "Session
// Objectives" naming the heading font and a last line break: its text is
// "\nSession Objectives\n".
DeckFixture joined_fonts_title_deck() {
  DeckFixture fixture;
  fixture.replace("/ppt/theme/theme1.xml", R"(<a:latin typeface="Calibri Light"/>)", R"(<a:latin typeface="Calibri"/>)");
  fixture.replace("/ppt/presentation.xml", "</p:presentation>",
                  R"(<p:defaultTextStyle><a:lvl1pPr><a:defRPr><a:latin typeface="+mn-lt"/></a:defRPr></a:lvl1pPr>)"
                  R"(</p:defaultTextStyle></p:presentation>)");
  const std::string heading = R"(<a:rPr lang="en-US"><a:latin typeface="+mj-lt"/></a:rPr>)";
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
      R"(<p:sp><p:nvSpPr><p:cNvPr id="4" name="TextBox 3"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr>)"
      R"(<a:xfrm><a:off x="457200" y="457200"/><a:ext cx="3657600" cy="914400"/></a:xfrm>)"
      R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr wrap="square"/><a:lstStyle/>)"
      R"(<a:p><a:r>)" + heading + R"(<a:t/></a:r><a:br><a:rPr lang="en-US"/></a:br><a:r>)" + heading +
      R"(<a:t>Session Objectives</a:t></a:r><a:br><a:rPr lang="en-US"/></a:br><a:endParaRPr lang="en-US"/></a:p>)"
      R"(</p:txBody></p:sp>)");
  return fixture;
}

const model::TextElement& joined_fonts_title(const Session& session) {
  return std::get<model::TextElement>(session.document.deck->slides.at(0).elements.back());
}

std::string joined_fonts_title_id(const Session& session) {
  return std::visit([](const auto& element) { return element.id; },
                    session.document.deck->slides.at(0).elements.back());
}

json::Object typed_splice(const Session& session, int64_t at, int64_t remove, const std::string& insert) {
  json::Object params;
  params.insert_or_assign("slideId", json::Value(session.document.deck->slides.at(0).id));
  params.insert_or_assign("elementId", json::Value(joined_fonts_title_id(session)));
  params.insert_or_assign("at", json::Value(at));
  params.insert_or_assign("remove", json::Value(remove));
  params.insert_or_assign("insert", json::Value(insert));
  return params;
}

// The typeface the text shows at the first letter of `word`.
std::string typeface_at_word(const model::TextElement& text, std::string_view word) {
  const size_t at = text.text.find(word);
  size_t start = 0;
  for (const model::TextRun& run : text.runs) {
    if (at < start + run.text.size()) return run.font.value_or(text.style.fontFamily);
    start += run.text.size();
  }
  return text.style.fontFamily;
}

void take_later_theme_steps(Session& session, const std::vector<std::pair<const char*, const char*>>& steps) {
  for (const auto& [op, params_text] : steps) {
    json::Object params = roundtrip::params(params_text);
    if (std::string_view(op) == "paragraph_format") {
      params.insert_or_assign("slideId", json::Value(session.document.deck->slides.at(0).id));
      params.insert_or_assign("elementId", json::Value(joined_fonts_title_id(session)));
    }
    const json::Value answer = reply(session, request(op, std::move(params)));
    ASSERT_TRUE(ok(answer)) << op << " " << json::to_compact(answer);
  }
}

TEST(TypedTextThemeSave, TypingBeforeAThemeEditThatPartsJoinedRunsStaysInTheSave) {
  struct TypedTextEdit {
    const char* name;
    int64_t at;
    int64_t remove;
    const char* insert;
  };
  // "\nSession Objectives\n": 20 UTF-16 units.
  const TypedTextEdit typed[] = {
      {"at the end, after the last break", 20, 0, "X"},
      {"before the last break", 19, 0, "X"},
      {"in the middle", 5, 0, "X"},
      {"after the first break", 1, 0, "X"},
      {"at the start", 0, 0, "X"},
      {"one letter for another, the length kept", 5, 1, "Z"},
  };
  // The edits after the typing, each an operation and its params; a level
  // given to the paragraph comes before a font set in the last.
  struct TypedLaterThemeEdit {
    const char* name;
    std::vector<std::pair<const char*, const char*>> steps;
  };
  const TypedLaterThemeEdit later[] = {
      {"theme_fonts", {{"theme_fonts", R"({"fontsId":"arialblack-arial"})"}}},
      {"theme_apply", {{"theme_apply", R"({"themeId":"facet"})"}}},
      {"theme_colors", {{"theme_colors", R"({"colorsId":"office"})"}}},
      {"paragraph_format level, theme_fonts",
       {{"paragraph_format", R"({"level":1})"}, {"theme_fonts", R"({"fontsId":"arialblack-arial"})"}}},
  };
  for (const TypedLaterThemeEdit& edit : later) {
    for (const TypedTextEdit& t : typed) {
      const std::string trail = std::string(t.name) + ", then " + edit.name;
      SCOPED_TRACE(trail);
      Session session = session_of(joined_fonts_title_deck());
      ASSERT_EQ(joined_fonts_title(session).text, "\nSession Objectives\n");
      const json::Value typing = reply(session, request("text_splice", typed_splice(session, t.at, t.remove, t.insert)));
      ASSERT_TRUE(ok(typing)) << json::to_compact(typing);
      take_later_theme_steps(session, edit.steps);
      const model::TextElement& shown = joined_fonts_title(session);
      // The letters typed around keep the typeface the heading font gives
      // "Objectives", as in the text left as read.
      Session untyped = session_of(joined_fonts_title_deck());
      take_later_theme_steps(untyped, edit.steps);
      EXPECT_EQ(typeface_at_word(shown, "Objectives"), typeface_at_word(joined_fonts_title(untyped), "Objectives"));
      std::string runs_text;
      for (const model::TextRun& run : shown.runs) runs_text += run.text;
      // Runs, where the text has any, hold the whole text.
      if (!shown.runs.empty()) {
        EXPECT_EQ(runs_text, shown.text);
      }
      std::optional<Session> again = save_reopen::saved_session(session);
      ASSERT_TRUE(again.has_value());
      EXPECT_EQ(joined_fonts_title(*again).text, shown.text);
      expect_save_keeps_deck(session, trail);
    }
  }
}

}  // namespace
}  // namespace slides::cli
