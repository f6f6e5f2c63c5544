// Text boxes whose runs name several typefaces: a read gives such a text the
// typeface its runs inherit (the box's list style, else the presentation's
// default text style), so a style typeface the session shows in its place is
// stated by the box's own list style.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/json/write.h"
#include "cli/save_reopen_fixtures.h"
#include "cli/envelope.h"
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
using roundtrip::snapshot_deck;

// A Latin run in Georgia, one naming the theme's minor font and an Arabic run
// that names none; `list_style` is the box's a:lstStyle.
std::string mixed_text_box(const std::string& list_style) {
  return R"(<p:sp><p:nvSpPr><p:cNvPr id="4" name="TextBox 3"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr>)"
         R"(<a:xfrm><a:off x="457200" y="457200"/><a:ext cx="3657600" cy="914400"/></a:xfrm>)"
         R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr wrap="square"/>)" +
         list_style +
         R"(<a:p><a:r><a:rPr lang="en-US"><a:latin typeface="Georgia"/></a:rPr><a:t>Latin </a:t></a:r>)"
         R"(<a:r><a:rPr lang="en-US"><a:latin typeface="+mn-lt"/></a:rPr><a:t>minor </a:t></a:r>)"
         R"(<a:r><a:rPr lang="ar-SA"><a:cs typeface="+mn-cs"/></a:rPr><a:t>نص عربي</a:t></a:r></a:p></p:txBody></p:sp>)";
}

// A deck whose default text style names Arial at the first level, with one
// slide holding the mixed text box.
DeckFixture mixed_deck(const std::string& list_style) {
  DeckFixture fixture;
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(mixed_text_box(list_style));
  fixture.replace("/ppt/presentation.xml", "</p:presentation>",
                  R"(<p:defaultTextStyle><a:lvl1pPr><a:defRPr><a:latin typeface="Arial"/></a:defRPr></a:lvl1pPr>)"
                  R"(</p:defaultTextStyle></p:presentation>)");
  return fixture;
}

const model::TextElement& last_typeface_text(const Session& session, size_t slide) {
  return std::get<model::TextElement>(session.document.deck->slides.at(slide).elements.back());
}

// The typeface the last text of the first slide shows once the deck is saved
// and opened again; empty when the save notes a loss or does not reopen.
std::string saved_style_typeface(Session& session) {
  std::optional<Session> again = save_reopen::saved_session(session);
  return again ? last_typeface_text(*again, 0).style.fontFamily : std::string();
}

json::Object replace_font(const std::string& from, const std::string& to) {
  json::Object params;
  params.insert_or_assign("from", json::Value(from));
  params.insert_or_assign("to", json::Value(to));
  return params;
}

TEST(MixedTypefaceSave, AReplacedStyleTypefaceOfRunsThatNameSeveralReadsBack) {
  struct Case {
    std::string name;
    std::string list_style;
    std::string from;  // the typeface the text shows as read
  };
  const Case cases[] = {
      {"from the default text style", "<a:lstStyle/>", "Arial"},
      {"from the box's list style",
       R"(<a:lstStyle><a:lvl1pPr algn="l"><a:defRPr sz="2000"><a:latin typeface="Verdana" panose="020B0604030504040204"/>)"
       R"(<a:cs typeface="+mn-cs"/></a:defRPr></a:lvl1pPr></a:lstStyle>)",
       "Verdana"},
      {"a list style without a first level", R"(<a:lstStyle><a:lvl2pPr><a:defRPr b="1"/></a:lvl2pPr></a:lstStyle>)",
       "Arial"},
      {"a first level without run defaults", R"(<a:lstStyle><a:lvl1pPr algn="l"/></a:lstStyle>)", "Arial"},
      {"run defaults without a typeface",
       R"(<a:lstStyle><a:lvl1pPr><a:defRPr sz="2000"><a:cs typeface="+mn-cs"/></a:defRPr></a:lvl1pPr></a:lstStyle>)",
       "Arial"},
  };
  for (const Case& c : cases) {
    Session session = session_of(mixed_deck(c.list_style));
    ASSERT_EQ(last_typeface_text(session, 0).style.fontFamily, c.from) << c.name;
    const json::Value answer = reply(session, request("fonts_replace", replace_font(c.from, "Tahoma")));
    ASSERT_TRUE(ok(answer)) << c.name << " " << json::to_compact(answer);
    ASSERT_EQ(last_typeface_text(session, 0).style.fontFamily, "Tahoma") << c.name;
    EXPECT_EQ(saved_style_typeface(session), "Tahoma") << c.name;
    expect_save_keeps_deck(session, c.name);
  }
}

// A text box whose runs part on colour, one naming the body font, the other
// stating nothing: its style's typeface is the one the default text style names.
DeckFixture parted_colour_deck() {
  DeckFixture fixture = mixed_deck("<a:lstStyle/>");
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
      R"(<p:sp><p:nvSpPr><p:cNvPr id="4" name="TextBox 3"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr>)"
      R"(<a:xfrm><a:off x="457200" y="457200"/><a:ext cx="3657600" cy="914400"/></a:xfrm>)"
      R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr wrap="square"/><a:lstStyle/>)"
      R"(<a:p><a:r><a:rPr lang="en-US"><a:solidFill><a:schemeClr val="accent2"/></a:solidFill><a:latin typeface="+mn-lt"/></a:rPr>)"
      R"(<a:t>accent </a:t></a:r><a:r><a:rPr lang="en-US"/><a:t>plain</a:t></a:r></a:p></p:txBody></p:sp>)");
  return fixture;
}

// A text box whose runs part on colour and typeface (one in an accent and the
// theme's body font, one stating none, which shows the plain text colour tx1
// the default text style gives) has its style's typeface replaced: the run
// stating no colour is written with the style's colour as the theme colour it
// inherits, so a design that makes the text colour light moves it in the
// reopened deck as in the session.
TEST(MixedTypefaceSave, AReplacedTypefaceLeavesTheTextColoursThemeLinkToRunsOfNoColour) {
  DeckFixture fixture = parted_colour_deck();
  fixture.replace("/ppt/presentation.xml", R"(<a:defRPr><a:latin typeface="Arial"/></a:defRPr>)",
                  R"(<a:defRPr><a:solidFill><a:schemeClr val="tx1"/></a:solidFill><a:latin typeface="Arial"/>)"
                  R"(</a:defRPr>)");
  Session session = session_of(fixture);
  ASSERT_TRUE(ok(reply(session, request("fonts_replace", replace_font("Arial", "Tahoma")))));
  expect_save_keeps_deck(session, "a replaced typeface over runs parting on colour");
  std::optional<Session> again = save_reopen::saved_session(session);
  ASSERT_TRUE(again.has_value());
  const json::Object design{{"themeId", json::Value("ion")}};
  ASSERT_TRUE(ok(reply(session, request("theme_apply", design))));
  ASSERT_TRUE(ok(reply(*again, request("theme_apply", design))));
  const auto plain_colour = [](const Session& s) {
    const model::TextElement& text = last_typeface_text(s, 0);
    for (const model::TextRun& run : text.runs) {
      if (run.text == "plain") return run.color.value_or(text.style.color);
    }
    return text.style.color;
  };
  EXPECT_EQ(plain_colour(*again), plain_colour(session));
}

// A typeface replaced in a text's style where nothing it inherits gives the
// new one stays through a later font set or design, as the saved text,
// which states it, keeps it.
TEST(MixedTypefaceSave, AReplacedStyleTypefaceStaysThroughALaterThemeEdit) {
  struct LaterThemeEdit {
    const char* op;
    json::Object params;
  };
  const LaterThemeEdit later[] = {{"theme_fonts", json::Object{{"fontsId", json::Value("georgia")}}},
                                  {"theme_apply", json::Object{{"themeId", json::Value("ion")}}}};
  for (const LaterThemeEdit& edit : later) {
    SCOPED_TRACE(edit.op);
    Session session = session_of(parted_colour_deck());
    ASSERT_TRUE(ok(reply(session, request("fonts_replace", replace_font("Arial", "Tahoma")))));
    ASSERT_EQ(last_typeface_text(session, 0).style.fontFamily, "Tahoma");
    std::optional<Session> again = save_reopen::saved_session(session);
    ASSERT_TRUE(again.has_value());
    ASSERT_TRUE(ok(reply(session, request(edit.op, edit.params))));
    ASSERT_TRUE(ok(reply(*again, request(edit.op, edit.params))));
    EXPECT_EQ(last_typeface_text(session, 0).style.fontFamily, "Tahoma");
    EXPECT_EQ(last_typeface_text(*again, 0).style.fontFamily, last_typeface_text(session, 0).style.fontFamily);
  }
}

TEST(MixedTypefaceSave, APastedTextOfSeveralTypefacesKeepsItsStyleTypeface) {
  // The pasted text's style takes this deck's look for a new text box, which
  // names the theme's minor font where the default text style names Arial; the
  // run naming the minor font then names the text's own typeface and shows no
  // font of its own, as a read of it gives.
  Session source = session_of(mixed_deck("<a:lstStyle/>"));
  json::Value box = snapshot_deck(source).get("slides")->as_array().front().get("elements")->as_array().back();
  // Another deck's box: this deck holds none of its id.
  box.as_object().insert_or_assign("id", json::Value("slide1-99"));
  Session session = session_of(mixed_deck("<a:lstStyle/>"));
  json::Object paste;
  paste.insert_or_assign("slideId", json::Value("slide1"));
  json::Array elements;
  elements.push_back(box);
  paste.insert_or_assign("elements", json::Value(std::move(elements)));
  const json::Value answer = reply(session, request("element_paste", paste));
  ASSERT_TRUE(ok(answer)) << json::to_compact(answer);
  const model::TextElement& pasted = last_typeface_text(session, 0);
  ASSERT_NE(pasted.style.fontFamily, "Arial");
  ASSERT_EQ(pasted.runs.size(), 3u);
  EXPECT_EQ(pasted.runs[0].font, "Georgia");
  EXPECT_FALSE(pasted.runs[1].font);
  EXPECT_FALSE(pasted.runs[1].fontTheme);
  EXPECT_EQ(saved_style_typeface(session), pasted.style.fontFamily);
  expect_save_keeps_deck(session, "element_paste");
}

// A rewritten text whose first run is Arabic: a later run of the default
// language keeps it, not the first run's.
TEST(MixedTypefaceSave, ARunOfTheDefaultLanguageAfterAnArabicOneKeepsItsLanguage) {
  DeckFixture fixture;
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
      R"(<p:sp><p:nvSpPr><p:cNvPr id="4" name="TextBox 3"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr>)"
      R"(<a:xfrm><a:off x="457200" y="457200"/><a:ext cx="3657600" cy="914400"/></a:xfrm>)"
      R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr wrap="square"/><a:lstStyle/>)"
      R"(<a:p><a:pPr algn="r" rtl="1"/><a:r><a:rPr lang="ar-SA" b="1"><a:cs typeface="+mj-cs"/></a:rPr>)"
      R"(<a:t>العدد </a:t></a:r><a:r><a:rPr lang="en-US"/><a:t>2026</a:t></a:r></a:p></p:txBody></p:sp>)");
  Session session = session_of(fixture);
  json::Object params;
  params.insert_or_assign("fontsId", json::Value("office"));
  const json::Value answer = reply(session, request("theme_fonts", params));
  ASSERT_TRUE(ok(answer)) << json::to_compact(answer);
  std::optional<Session> again = save_reopen::saved_session(session);
  ASSERT_TRUE(again);
  const model::TextElement& saved = last_typeface_text(*again, 0);
  ASSERT_EQ(saved.runs.size(), 2u);
  EXPECT_EQ(saved.runs[0].lang, std::optional<std::string>("ar-SA"));
  EXPECT_EQ(saved.runs[1].lang, std::nullopt);
  expect_save_keeps_deck(session, "theme_fonts over an Arabic run and a run of the default language");
}

// A deck whose default text style gives a text box another colour and size
// than the session gives a new one (its theme's dark text colour, 18 points).
DeckFixture light_default_deck() {
  DeckFixture fixture = mixed_deck("<a:lstStyle/>");
  fixture.replace("/ppt/presentation.xml", R"(<a:defRPr><a:latin typeface="Arial"/></a:defRPr>)",
                  R"(<a:defRPr sz="2400"><a:solidFill><a:srgbClr val="FFFF66"/></a:solidFill>)"
                  R"(<a:latin typeface="Arial"/></a:defRPr>)");
  return fixture;
}

// A pasted text box whose runs part on colour or size (each its own, or the
// style's where it states none): a read gives its style what its runs
// inherit, so the style the session shows is stated by its list style and
// reads back, beside runs that agree, which need none.
TEST(MixedTypefaceSave, APastedTextBoxWhoseRunsPartOnColourOrSizeReadsBackItsStyle) {
  struct Case {
    std::string name;
    std::string runs;
  };
  const Case cases[] = {
      {"two colours", R"([{"text":"a","color":"#FF0000"},{"text":"b","color":"#00FF00"}])"},
      {"a colour and the style's", R"([{"text":"a","color":"#FF0000"},{"text":"b"}])"},
      {"two sizes", R"([{"text":"a","size":30},{"text":"b","size":12}])"},
      {"a size and the style's", R"([{"text":"a","size":30},{"text":"b"}])"},
      {"both", R"([{"text":"a","size":30,"color":"#FF0000"},{"text":"b"}])"},
      {"runs that agree", R"([{"text":"a","color":"#FF0000"},{"text":"b","color":"#FF0000"}])"},
  };
  for (const Case& c : cases) {
    Session session = session_of(light_default_deck());
    const std::string line =
        R"({"op":"element_paste","params":{"slideId":"slide1","elements":[{"kind":"text","text":"ab",)"
        R"("transform":{"x":0,"y":0,"width":914400,"height":914400,"rotation":0},"runs":)" +
        c.runs + "}]}}";
    const json::Object answer = handle_request_line(line, session);
    ASSERT_EQ(answer.find("code"), nullptr) << c.name << " " << json::to_compact(json::Value(answer));
    const model::TextElement& pasted = last_typeface_text(session, 0);
    ASSERT_EQ(pasted.style.fontSize, 18.0) << c.name;
    ASSERT_EQ(pasted.style.color, "#000000") << c.name;
    std::optional<Session> again = save_reopen::saved_session(session);
    ASSERT_TRUE(again.has_value()) << c.name;
    const model::TextElement& read = last_typeface_text(*again, 0);
    if (c.name != "runs that agree") {
      EXPECT_EQ(read.style.fontSize, 18.0) << c.name;
      EXPECT_EQ(read.style.color, "#000000") << c.name;
    }
    expect_save_keeps_deck(session, c.name);
  }
}

// A pasted text box that starts with an empty paragraph: the empty line draws
// in its end's look, which a read counts as a run of its own, so where that
// look parts from the runs that follow (which agree among themselves) the
// read gives the style what the runs inherit, and the style the session
// shows (this deck's for a new text box) is stated by the list style.
TEST(MixedTypefaceSave, APastedTextBoxWhoseEmptyFirstLinePartsFromItsRunsReadsBackItsStyle) {
  struct Case {
    std::string name;
    std::string runs;
  };
  const Case cases[] = {
      {"a larger first line", R"([{"text":"\n","size":36},{"text":"ab","size":32}])"},
      {"a first line of the style's size", R"([{"text":"\n"},{"text":"ab","size":32}])"},
      {"a first line in another colour", R"([{"text":"\n","color":"#FF0000"},{"text":"ab","color":"#00FF00"}])"},
      {"a first line in another typeface", R"([{"text":"\n","font":"Georgia"},{"text":"ab","font":"Tahoma"}])"},
      {"a first line like the rest", R"([{"text":"\n","size":32},{"text":"ab","size":32}])"},
  };
  for (const Case& c : cases) {
    Session session = session_of(light_default_deck());
    const std::string line =
        R"({"op":"element_paste","params":{"slideId":"slide1","elements":[{"kind":"text","text":"\nab",)"
        R"("transform":{"x":0,"y":0,"width":914400,"height":914400,"rotation":0},"runs":)" +
        c.runs + "}]}}";
    const json::Object answer = handle_request_line(line, session);
    ASSERT_EQ(answer.find("code"), nullptr) << c.name << " " << json::to_compact(json::Value(answer));
    const model::TextElement& pasted = last_typeface_text(session, 0);
    std::optional<Session> again = save_reopen::saved_session(session);
    ASSERT_TRUE(again.has_value()) << c.name;
    const model::TextElement& read = last_typeface_text(*again, 0);
    if (c.name != "a first line like the rest") {
      EXPECT_EQ(read.style.fontSize, pasted.style.fontSize) << c.name;
      EXPECT_EQ(read.style.color, pasted.style.color) << c.name;
      if (c.name == "a first line in another typeface") {
        EXPECT_EQ(read.style.fontFamily, pasted.style.fontFamily) << c.name;
      }
    }
    expect_save_keeps_deck(session, c.name);
  }
}

}  // namespace
}  // namespace slides::cli
