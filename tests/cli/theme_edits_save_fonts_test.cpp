// Font edits on small decks built here (theme_edit_fixtures.h), each saved and
// opened again: runs that name the theme's heading font, text boxes whose font
// the presentation's default text style names, and the boldness of runs whose
// font is replaced.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/json/write.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "cli/theme_edit_fixtures.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using roundtrip::expect_save_keeps_deck;
using roundtrip::take;
using roundtrip::saved_package;
using roundtrip::session_of;
using theme_edits::box;
using theme_edits::one_theme_deck;
using theme_edits::default_text_style_deck;
using theme_edits::one_font_deck;
using theme_edits::text_box;
using theme_edits::two_theme_deck;

// Runs naming the heading font of a theme whose fonts were one part from the
// body text when the fonts part and keep naming the heading font through a
// save: the reopened deck's runs are apart, and join again when the fonts are
// one again.
TEST(ThemeEditsSave, RunsKeepTheThemeFontTheyNameThroughFontEditsAndASave) {
  const auto heading_run = [](const model::Deck& deck) -> std::optional<std::string> {
    const auto& text = std::get<model::TextElement>(deck.slides[0].elements.at(5));
    if (text.runs.size() != 2) return std::nullopt;
    return text.runs[1].font;
  };
  Session session = session_of(one_font_deck());
  take(session, "theme_fonts", R"({"fontsId":"office-2013-2022"})");
  EXPECT_EQ(heading_run(*session.document.deck), "Calibri Light");
  expect_save_keeps_deck(session, "theme fonts parted");
  auto zip = opc::package_to_zip(saved_package(session));
  ASSERT_TRUE(zip.ok());
  auto reopened = open_session(zip.value(), "corpus", std::nullopt);
  ASSERT_TRUE(reopened.ok());
  EXPECT_EQ(heading_run(*reopened.value().document.deck), "Calibri Light");
  take(reopened.value(), "theme_fonts", R"({"fontsId":"arial"})");
  EXPECT_TRUE(std::get<model::TextElement>(reopened.value().document.deck->slides[0].elements.at(5)).runs.empty());
  expect_save_keeps_deck(reopened.value(), "theme fonts one again after a save");

  // Parted and one again in the session, then saved: the reopened deck's
  // runs still name the heading font, which parts them again.
  Session joined = session_of(one_font_deck());
  take(joined, "theme_fonts", R"({"fontsId":"office-2013-2022"})");
  take(joined, "theme_fonts", R"({"fontsId":"arial"})");
  expect_save_keeps_deck(joined, "theme fonts parted and one again");
  auto joined_zip = opc::package_to_zip(saved_package(joined));
  ASSERT_TRUE(joined_zip.ok());
  auto joined_again = open_session(joined_zip.value(), "corpus", std::nullopt);
  ASSERT_TRUE(joined_again.ok());
  take(joined_again.value(), "theme_fonts", R"({"fontsId":"office-2013-2022"})");
  EXPECT_EQ(heading_run(*joined_again.value().document.deck), "Calibri Light");
}

// fonts_replace reaches a text box whose font the presentation's default text
// style names: the saved text states the new font. A change of the theme's
// fonts leaves that text box as it is.
TEST(ThemeEditsSave, TextBoxesOfTheDefaultTextStyleKeepOrTakeTheirFont) {
  const auto text_box_font = [](const model::Deck& deck) {
    return std::get<model::TextElement>(deck.slides[0].elements[2]).style.fontFamily;
  };
  Session replaced = session_of(default_text_style_deck("Calibri"));
  take(replaced, "fonts_replace", R"({"from":"Calibri","to":"Tahoma"})");
  EXPECT_EQ(text_box_font(*replaced.document.deck), "Tahoma");
  Session refonted = session_of(default_text_style_deck("Calibri"));
  take(refonted, "theme_fonts", R"({"fontsId":"arial"})");
  EXPECT_EQ(text_box_font(*refonted.document.deck), "Calibri");
  EXPECT_NE(refonted.document.deck->theme.fonts.minor, "Calibri");
}

// fonts_replace rewrites runs whose flags stand against what their level
// gives: a title or body run stated regular under a bold level stays regular,
// one stating nothing under it stays bold, in the session as in the file.
TEST(ThemeEditsSave, FontsReplaceKeepsEachRunsBoldness) {
  struct Case {
    std::string name;
    std::string level;     // the master's level that becomes bold
    std::string title;     // the run properties of the slide's title
    std::string body;      // the run properties of the slide's body
  };
  const std::string calibri = R"(<a:latin typeface="Calibri"/>)";
  const std::vector<Case> cases = {
      {"a regular title under a bold title style", R"(<a:defRPr sz="4400">)", R"(b="0">)" + calibri, ">" + calibri},
      {"a regular body under a bold body style", R"(<a:defRPr sz="2800">)", ">" + calibri, R"(b="0">)" + calibri},
      {"runs stating nothing under a bold body style", R"(<a:defRPr sz="2800">)", ">" + calibri, ">" + calibri},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeckFixture fixture = one_theme_deck();
    std::string bold = c.level;
    bold.insert(bold.size() - 1, R"( b="1")");
    fixture.replace("/ppt/slideMasters/slideMaster1.xml", c.level, bold);
    fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
        pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)",
                                      R"(<a:p><a:r><a:rPr lang="en-US" )" + c.title + "</a:rPr><a:t>Title</a:t></a:r></a:p>") +
        pptx::testing::placeholder_sp("3", R"(<p:ph idx="1"/>)",
                                      R"(<a:p><a:r><a:rPr lang="en-US" )" + c.body + "</a:rPr><a:t>Body</a:t></a:r></a:p>"));
    Session session = session_of(fixture);
    const json::Value before = roundtrip::snapshot_deck(session);
    take(session, "fonts_replace", R"({"from":"Calibri","to":"Tahoma"})");
    const json::Value after = roundtrip::snapshot_deck(session);
    const auto bold_of = [](const json::Value& deck, size_t element) {
      const json::Value& e = deck.get("slides")->as_array().at(0).get("elements")->as_array().at(element);
      const json::Value* runs = e.get("runs");
      const json::Value* run_bold = runs != nullptr ? runs->as_array().at(0).get("bold") : nullptr;
      const json::Value* style_bold = e.get("style")->get("bold");
      if (run_bold != nullptr) return run_bold->as_bool();
      return style_bold != nullptr && style_bold->as_bool();
    };
    for (size_t element : {0u, 1u}) {
      EXPECT_EQ(bold_of(after, element), bold_of(before, element)) << element;
      const json::Value& e = after.get("slides")->as_array().at(0).get("elements")->as_array().at(element);
      EXPECT_NE(json::to_compact(e).find("Tahoma"), std::string::npos) << json::to_compact(e);
    }
    expect_save_keeps_deck(session, c.name);
  }
}

// fonts_replace of the deck theme's body font that the second master's theme
// has as well: a body on that master whose runs name the theme's body font
// shows the new typeface, and its saved runs state it (the second theme,
// which a read of them would follow, keeps the old one), whether the save
// splices the slide's part or writes it afresh.
TEST(ThemeEditsSave, FontsReplaceReachesRunsNamingAnotherMastersThemeFont) {
  DeckFixture fixture = two_theme_deck();
  fixture.replace("/ppt/theme/theme2.xml", R"(typeface="Verdana")", R"(typeface="Calibri")");
  const std::string named = R"(<a:latin typeface="+mn-lt"/>)";
  fixture.parts["/ppt/slides/slide2.xml"] = pptx::testing::slide_xml(pptx::testing::placeholder_sp(
      "3", R"(<p:ph idx="1"/>)",
      R"(<a:p><a:r><a:rPr lang="en-US">)" + named + R"(</a:rPr><a:t>Body</a:t></a:r><a:r><a:rPr lang="en-US" b="1">)" +
          named + "</a:rPr><a:t> text</a:t></a:r></a:p>") +
      // A text box whose runs give its typeface by value and as the theme's
      // body and heading fonts, all one in the second theme.
      text_box(4, "by value ", R"(<a:latin typeface="Calibri"/>)") );
  fixture.replace("/ppt/theme/theme2.xml", R"(typeface="Georgia")", R"(typeface="Calibri")");
  fixture.replace("/ppt/slides/slide2.xml", "<a:t>by value </a:t></a:r>",
                  R"(<a:t>by value </a:t></a:r><a:r><a:rPr lang="en-US">)" + named +
                      R"(</a:rPr><a:t>minor </a:t></a:r><a:r><a:rPr lang="en-US" b="1"><a:latin typeface="+mj-lt"/>)"
                      "</a:rPr><a:t>major</a:t></a:r>");
  // As read, and as a copy of the slide whose source slide is gone, which a
  // save writes afresh.
  for (const bool copy : {false, true}) {
    SCOPED_TRACE(copy ? "a copy of the slide" : "the slide as read");
    Session session = session_of(fixture);
    if (copy) {
      take(session, "slide_duplicate", R"({"slideId":"slide2"})");
      take(session, "slide_remove", R"({"slideId":"slide2"})");
    }
    ASSERT_EQ(std::get<model::TextElement>(session.document.deck->slides.at(1).elements.at(0)).style.fontFamily,
              "Calibri");
    take(session, "fonts_replace", R"({"from":"Calibri","to":"Tahoma"})");
    EXPECT_EQ(std::get<model::TextElement>(session.document.deck->slides.at(1).elements.at(0)).style.fontFamily,
              "Tahoma");
    expect_save_keeps_deck(session, "fonts_replace reaching runs naming the second master's theme font");
  }
}

// A text box of a master or a layout whose runs state a typeface or a colour
// of their own, equal to the theme's body font or text colour but not named
// as the theme's, keeps it through a change of the theme, in the session as in
// the saved deck (the parts of masters and layouts are not rewritten).
TEST(ThemeEditsSave, TreeTextBoxesStatingTheThemesLookKeepItThroughThemeEdits) {
  const auto font = [](const model::TextElement& text) { return text.style.fontFamily; };
  const auto color = [](const model::TextElement& text) { return text.style.color; };
  struct Case {
    std::string op, params, run_props, expected;
    std::string (*look)(const model::TextElement&);
  };
  const Case cases[] = {
      {"theme_fonts", R"({"fontsId":"arial"})", R"(<a:latin typeface="Calibri"/>)", "Calibri", +font},
      {"theme_fonts", R"({"fontsId":"office-2013-2022"})", R"(<a:latin typeface="Calibri"/>)", "Calibri", +font},
      // A dark design: its text colour is light.
      {"theme_apply", R"({"themeId":"dark-gradient"})", R"(<a:solidFill><a:srgbClr val="000000"/></a:solidFill>)",
       "#000000", +color},
  };
  for (const Case& c : cases) {
    DeckFixture fixture = one_theme_deck();
    fixture.replace("/ppt/slideMasters/slideMaster1.xml", "</p:spTree>",
                    text_box(10, "master box", c.run_props) + "</p:spTree>");
    fixture.replace("/ppt/slideLayouts/slideLayout1.xml", "</p:spTree>",
                    text_box(11, "layout box", c.run_props) + "</p:spTree>");
    Session session = session_of(fixture);
    take(session, c.op, c.params);
    const model::Deck& deck = *session.document.deck;
    const auto look_of = [&](const std::vector<model::Element>& elements) -> std::string {
      if (elements.empty() || !std::holds_alternative<model::TextElement>(elements.back())) return "no text box";
      return c.look(std::get<model::TextElement>(elements.back()));
    };
    EXPECT_EQ(look_of(deck.masters.at(0).elements), c.expected) << c.op << " " << c.params;
    EXPECT_EQ(look_of(deck.layouts.at(0).elements), c.expected) << c.op << " " << c.params;
    expect_save_keeps_deck(session, c.params);
  }
}

// A body bound to none of its layout's two bodies (its idx is neither's), whose
// runs state nothing, shows the theme's body font. A design and a font set
// move it, and the saved runs that state the look the session gives it name
// that typeface as the theme's body font: a later font set, before the save
// or after a reopen, reaches it as it reaches every text that follows the
// theme's fonts.
TEST(ThemeEditsSave, ABodyBoundToNoneOfTwoLayoutBodiesKeepsFollowingTheBodyFont) {
  DeckFixture fixture = one_theme_deck();
  fixture.replace("/ppt/slideLayouts/slideLayout1.xml", "</p:spTree>",
                  pptx::testing::placeholder_sp("20", R"(<p:ph type="body" idx="2"/>)", "<a:p><a:endParaRPr/></a:p>",
                                                "<p:spPr>" + box(100000, 4000000) + "</p:spPr>") +
                      pptx::testing::placeholder_sp("21", R"(<p:ph type="body" idx="3"/>)",
                                                    "<a:p><a:endParaRPr/></a:p>",
                                                    "<p:spPr>" + box(4000000, 4000000) + "</p:spPr>") +
                      "</p:spTree>");
  fixture.replace("/ppt/slides/slide1.xml", "</p:spTree>",
                  pptx::testing::placeholder_sp("30", R"(<p:ph type="body" idx="13"/>)", R"(<a:p><a:r><a:rPr lang="en-US"/><a:t>Unbound body</a:t></a:r></a:p>)",
                                                "<p:spPr>" + box(100000, 5000000) + "</p:spPr>") +
                      "</p:spTree>");
  const auto unbound = [](const Session& session) -> const model::TextElement& {
    return std::get<model::TextElement>(session.document.deck->slides.at(0).elements.back());
  };
  Session session = session_of(fixture);
  ASSERT_EQ(unbound(session).text, "Unbound body");
  ASSERT_EQ(unbound(session).style.fontFamily, "Calibri");
  take(session, "theme_apply", R"({"themeId":"dark-gradient"})");
  take(session, "theme_fonts", R"({"fontsId":"arial"})");
  const std::string minor = session.document.deck->theme.fonts.minor;
  ASSERT_NE(minor, "Calibri");
  EXPECT_EQ(unbound(session).style.fontFamily, minor);
  const std::string slide = saved_package(session).parts.at("/ppt/slides/slide1.xml");
  const std::string shape = slide.substr(slide.find(R"(name="Placeholder 30")"));
  const std::string runs = shape.substr(0, shape.find("</p:sp>"));
  EXPECT_EQ(runs.find(R"(typeface=")" + minor + R"(")"), std::string::npos) << runs;
  EXPECT_NE(runs.find(R"(<a:latin typeface="+mn-lt"/>)"), std::string::npos) << runs;

  auto zip = opc::package_to_zip(saved_package(session));
  ASSERT_TRUE(zip.ok());
  auto reopened = open_session(zip.value(), "corpus", std::nullopt);
  ASSERT_TRUE(reopened.ok());
  take(reopened.value(), "theme_fonts", R"({"fontsId":"office-2013-2022"})");
  EXPECT_EQ(unbound(reopened.value()).style.fontFamily, reopened.value().document.deck->theme.fonts.minor);
  EXPECT_NE(unbound(reopened.value()).style.fontFamily, minor);
}

// A text box cut from its slide and pasted back from the snapshot taken
// before: the paste is the cut element, its markup carried over, only while
// the deck shows what it showed as opened. After a font edit the markup would
// draw the new theme font, so the paste shows and saves the typeface its
// snapshot gives.
TEST(ThemeEditsSave, ATextCutAndPastedAfterAFontEditKeepsTheTypefaceItsSnapshotGives) {
  // The typeface each run of the pasted text shows.
  const auto pasted_fonts = [](const Session& session) {
    const auto& text = std::get<model::TextElement>(session.document.deck->slides[0].elements.back());
    std::vector<std::string> fonts;
    for (const model::TextRun& run : text.runs) fonts.push_back(run.font.value_or(text.style.fontFamily));
    if (text.runs.empty()) fonts.push_back(text.style.fontFamily);
    return fonts;
  };
  for (const bool font_edit : {false, true}) {
    SCOPED_TRACE(font_edit ? "after a font edit" : "no edit between");
    Session session = session_of(one_theme_deck());
    const json::Value deck = roundtrip::snapshot_deck(session);
    std::string snapshot;
    for (const json::Value& element : deck.get("slides")->as_array().front().get("elements")->as_array()) {
      if (element.get("id")->as_string() == "slide1-4") snapshot = json::to_compact(element);
    }
    ASSERT_NE(snapshot.find(R"("fontFamily":"Calibri")"), std::string::npos) << snapshot;
    take(session, "element_remove", R"({"slideId":"slide1","elementId":"slide1-4"})");
    if (font_edit) take(session, "fonts_replace", R"({"from":"Calibri","to":"Tahoma"})");
    take(session, "element_paste", R"({"slideId":"slide1","elements":[)" + snapshot + "]}");
    EXPECT_EQ(pasted_fonts(session), std::vector<std::string>{"Calibri"});
    const std::string slide = saved_package(session).parts.at("/ppt/slides/slide1.xml");
    // With nothing changed between, the paste writes the cut element's markup.
    if (!font_edit) {
      EXPECT_NE(slide.find(R"(name="Placeholder 4")"), std::string::npos) << slide;
    }
    expect_save_keeps_deck(session, "a text cut and pasted");
  }
}

}  // namespace
}  // namespace slides::cli
