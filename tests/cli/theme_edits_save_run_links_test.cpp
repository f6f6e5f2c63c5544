// Designs on small decks built here (theme_edit_fixtures.h) where what a run
// states of its typeface or colour is the same as what its list level draws
// under the theme as read, but not by the same link: the run keeps naming what
// it names, in the session and in the saved markup, once the design gives the
// level another look.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "cli/theme_edit_fixtures.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using roundtrip::expect_save_keeps_deck;
using roundtrip::saved_package;
using roundtrip::session_of;
using roundtrip::take;
using theme_edits::one_theme_deck;
using theme_edits::saved_shape_markup;

// The deck's layout under the name and type of one the designs hold, which a
// design gives its own look.
void run_links_restyled_layout(DeckFixture& fixture) {
  fixture.replace("/ppt/slideLayouts/slideLayout1.xml", R"( type="title"><p:cSld name="First layout")",
                  R"(><p:cSld name="Title and Content")");
}

// The theme's dark text colour made 001A45, and the master's body style
// stating its first level's colour by value (F89728) and its second the text
// colour.
void run_links_second_level_text_colour(DeckFixture& fixture) {
  fixture.replace("/ppt/theme/theme1.xml", R"(<a:dk1><a:srgbClr val="000000"/>)", R"(<a:dk1><a:srgbClr val="001A45"/>)");
  fixture.replace("/ppt/slideMasters/slideMaster1.xml",
                  R"(<p:bodyStyle><a:lvl1pPr><a:defRPr sz="2800"><a:solidFill><a:schemeClr val="tx1"/>)",
                  R"(<p:bodyStyle><a:lvl1pPr><a:defRPr sz="2800"><a:solidFill><a:srgbClr val="F89728"/>)");
  fixture.replace("/ppt/slideMasters/slideMaster1.xml", "</p:bodyStyle>",
                  R"(<a:lvl2pPr><a:defRPr sz="2400"><a:solidFill><a:schemeClr val="tx1"/></a:solidFill>)"
                  R"(</a:defRPr></a:lvl2pPr></p:bodyStyle>)");
}

const model::TextElement& run_links_text(const Session& session, size_t element) {
  return std::get<model::TextElement>(session.document.deck->slides.at(0).elements.at(element));
}

// The typeface and colour the run holding byte `at` of a text shows.
struct RunLinksShown {
  std::string font;
  std::string color;
};
RunLinksShown run_links_shown_at(const model::TextElement& text, size_t at) {
  size_t start = 0;
  for (const model::TextRun& run : text.runs) {
    if (at < start + run.text.size()) {
      return {run.font.value_or(text.style.fontFamily), run.color.value_or(text.style.color)};
    }
    start += run.text.size();
  }
  return {text.style.fontFamily, text.style.color};
}

// A title whose run names the heading font where its shape's style reference
// names the body font, read under a theme whose two fonts are one typeface: a
// design and then a font set give it the heading font each time, and its
// saved run still names the heading font.
TEST(ThemeEditsSave, ATitleRunNamingTheHeadingFontKeepsItWhereItsStyleReferenceNamesTheBodyFont) {
  DeckFixture fixture = one_theme_deck();
  fixture.replace("/ppt/theme/theme1.xml", R"(typeface="Calibri Light")", R"(typeface="Calibri")");
  const std::string style =
      R"(<p:spPr/><p:style><a:lnRef idx="0"><a:schemeClr val="accent1"/></a:lnRef><a:fillRef idx="0">)"
      R"(<a:schemeClr val="accent1"/></a:fillRef><a:effectRef idx="0"><a:schemeClr val="accent1"/></a:effectRef>)"
      R"(<a:fontRef idx="minor"><a:schemeClr val="lt1"/></a:fontRef></p:style>)";
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(pptx::testing::placeholder_sp(
      "2", R"(<p:ph type="title"/>)",
      R"(<a:p><a:r><a:rPr lang="en-US"><a:latin typeface="+mj-lt"/></a:rPr><a:t>Heading</a:t></a:r></a:p>)", style));
  Session session = session_of(fixture);
  ASSERT_EQ(run_links_shown_at(run_links_text(session, 0), 0).font, "Calibri");
  take(session, "theme_apply", R"({"themeId":"office-theme"})");
  const model::ThemeFonts designed = session.document.deck->theme.fonts;
  ASSERT_NE(designed.major, designed.minor);
  EXPECT_EQ(run_links_shown_at(run_links_text(session, 0), 0).font, designed.major);
  const std::string title = saved_shape_markup(saved_package(session).parts.at("/ppt/slides/slide1.xml"), "2");
  EXPECT_NE(title.find(R"(<a:latin typeface="+mj-lt"/>)"), std::string::npos) << title;
  EXPECT_EQ(title.find("+mn-lt"), std::string::npos) << title;
  take(session, "theme_fonts", R"({"fontsId":"office-2013-2022"})");
  EXPECT_EQ(run_links_shown_at(run_links_text(session, 0), 0).font, session.document.deck->theme.fonts.major);
  expect_save_keeps_deck(session, "a design and a font set under a title naming the heading font");
}

// A deck whose theme's two fonts are one typeface, and whose default text
// style names the body font at its second level.
DeckFixture one_typeface_deck_naming_the_body_font_at_the_second_level() {
  DeckFixture fixture = one_theme_deck();
  fixture.replace("/ppt/theme/theme1.xml", R"(typeface="Calibri Light")", R"(typeface="Calibri")");
  fixture.replace("/ppt/presentation.xml", "</p:presentation>",
                  R"(<p:defaultTextStyle><a:lvl2pPr><a:defRPr><a:latin typeface="+mn-lt"/></a:defRPr></a:lvl2pPr>)"
                  R"(</p:defaultTextStyle></p:presentation>)");
  return fixture;
}

// A title whose run names the heading font, under a theme whose two fonts
// are one typeface and a title style that names the heading font at its
// first level alone, put on its second level, where the default text style
// names the body font: its run still names the heading font, in the session
// and in the saved markup, so a font set reaches it.
TEST(ThemeEditsSave, ATitleRunNamingTheHeadingFontKeepsItThroughALevelChange) {
  DeckFixture fixture = one_typeface_deck_naming_the_body_font_at_the_second_level();
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(pptx::testing::placeholder_sp(
      "2", R"(<p:ph type="title"/>)",
      R"(<a:p><a:r><a:rPr lang="en-US"><a:latin typeface="+mj-lt"/></a:rPr><a:t>Heading</a:t></a:r></a:p>)"));
  Session session = session_of(fixture);
  const std::string id = run_links_text(session, 0).id;
  take(session, "paragraph_format", R"({"slideId":"slide1","elementId":")" + id + R"(","level":1})");
  const std::string title = saved_shape_markup(saved_package(session).parts.at("/ppt/slides/slide1.xml"), "2");
  EXPECT_NE(title.find(R"(<a:latin typeface="+mj-lt"/>)"), std::string::npos) << title;
  EXPECT_EQ(title.find("+mn-lt"), std::string::npos) << title;
  take(session, "theme_fonts", R"({"fontsId":"office-2013-2022"})");
  const model::ThemeFonts& fonts = session.document.deck->theme.fonts;
  ASSERT_NE(fonts.major, fonts.minor);
  EXPECT_EQ(run_links_shown_at(run_links_text(session, 0), 0).font, fonts.major);
  expect_save_keeps_deck(session, "a level change and a font set under a title naming the heading font");
}

// A title whose first run states by value the typeface both theme fonts are
// and whose second states none, put on its second level, where the default
// text style names the body font, as read and once typed into: the first run
// still states its typeface by value in the saved markup and, as read, in the
// session, so a font set moves the second run alone, in both.
TEST(ThemeEditsSave, ATitleRunStatingTheThemeTypefaceByValueKeepsItThroughALevelChangeBesideOneStatingNone) {
  DeckFixture fixture = one_typeface_deck_naming_the_body_font_at_the_second_level();
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(pptx::testing::placeholder_sp(
      "2", R"(<p:ph type="title"/>)",
      R"(<a:p><a:r><a:rPr lang="en-US"><a:latin typeface="Calibri"/></a:rPr><a:t>Stated</a:t></a:r>)"
      R"(<a:r><a:rPr lang="en-US" b="1"/><a:t>Plain</a:t></a:r></a:p>)"));
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed into first" : "as read");
    Session session = session_of(fixture);
    const std::string id = run_links_text(session, 0).id;
    if (typed) {
      take(session, "text_splice",
           R"({"slideId":"slide1","elementId":")" + id + R"(","at":11,"remove":0,"insert":"!"})");
    }
    take(session, "paragraph_format", R"({"slideId":"slide1","elementId":")" + id + R"(","level":1})");
    const std::string title = saved_shape_markup(saved_package(session).parts.at("/ppt/slides/slide1.xml"), "2");
    const std::string stated = title.substr(0, title.find("<a:t>Stated</a:t>"));
    EXPECT_NE(stated.substr(stated.rfind("<a:r>")).find(R"(<a:latin typeface="Calibri"/>)"), std::string::npos)
        << title;
    if (typed) {
      expect_save_keeps_deck(session, "a level change under a typed-into title run stating its typeface by value");
      continue;
    }
    take(session, "theme_fonts", R"({"fontsId":"arialblack-arial"})");
    const model::ThemeFonts& fonts = session.document.deck->theme.fonts;
    ASSERT_EQ(fonts.minor, "Arial");
    const model::TextElement& text = run_links_text(session, 0);
    EXPECT_EQ(run_links_shown_at(text, text.text.find("Stated")).font, "Calibri");
    EXPECT_EQ(run_links_shown_at(text, text.text.find("Plain")).font, fonts.minor);
    expect_save_keeps_deck(session, "a level change and a font set under a title run stating its typeface by value");
  }
}

// A title whose first run states by value the typeface both theme fonts are,
// or by value the colour its style draws as the text colour, and whose second
// states none, typed into beside the first run and at the end: a font set, or
// a dark design, moves the second run alone, in the session as in the saved
// markup, which states the first run's typeface or colour by value as read.
TEST(ThemeEditsSave, ATypedIntoTitleRunStatingItsStyleTypefaceOrColourByValueKeepsItThroughAThemeChange) {
  struct RunLinksTypedCase {
    const char* name;
    const char* stated;
    const char* op;
    const char* params;
  };
  const RunLinksTypedCase cases[] = {
      {"typeface", R"(<a:latin typeface="Calibri"/>)", "theme_fonts", R"({"fontsId":"arialblack-arial"})"},
      {"colour", R"(<a:solidFill><a:srgbClr val="000000"/></a:solidFill>)", "theme_apply", R"({"themeId":"berlin"})"},
  };
  DeckFixture fixture = one_theme_deck();
  fixture.replace("/ppt/theme/theme1.xml", R"(typeface="Calibri Light")", R"(typeface="Calibri")");
  for (const RunLinksTypedCase& each : cases) {
    SCOPED_TRACE(each.name);
    fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(pptx::testing::placeholder_sp(
        "2", R"(<p:ph type="title"/>)",
        std::string(R"(<a:p><a:r><a:rPr lang="en-US">)") + each.stated + R"(</a:rPr><a:t>Stated</a:t></a:r>)" +
            R"(<a:r><a:rPr lang="en-US" b="1"/><a:t>Plain</a:t></a:r></a:p>)"));
    Session session = session_of(fixture);
    const model::TextElement& read = run_links_text(session, 0);
    const RunLinksShown stated_as_read = run_links_shown_at(read, 0);
    const std::string id = read.id;
    for (const char* at : {"3", "12"}) {
      take(session, "text_splice",
           R"({"slideId":"slide1","elementId":")" + id + R"(","at":)" + at + R"(,"remove":0,"insert":"!"})");
    }
    take(session, each.op, each.params);
    const model::TextElement& text = run_links_text(session, 0);
    const RunLinksShown stated = run_links_shown_at(text, text.text.find("ted"));
    const RunLinksShown plain = run_links_shown_at(text, text.text.find("Plain"));
    const bool typeface = std::string_view(each.name) == "typeface";
    EXPECT_EQ(typeface ? stated.font : stated.color, typeface ? stated_as_read.font : stated_as_read.color);
    EXPECT_NE(typeface ? plain.font : plain.color, typeface ? stated.font : stated.color);
    const std::string title = saved_shape_markup(saved_package(session).parts.at("/ppt/slides/slide1.xml"), "2");
    const std::string before = title.substr(0, title.find("ted</a:t>"));
    EXPECT_NE(before.substr(before.rfind("<a:r>")).find(each.stated), std::string::npos) << title;
    expect_save_keeps_deck(session, std::string("typing and a theme change under a title run stating its ") +
                                        each.name + " by value");
  }
}

// A title whose runs all state the text colour (tx1) where its first level
// draws another theme colour, put on its second level, which draws the text
// colour: the saved runs still state tx1, so that, put back on its first
// level, the title shows the text colour in a read of the save as in the
// session.
TEST(ThemeEditsSave, TitleRunsAllStatingTheTextColourKeepItThroughALevelChangeToALevelDrawingIt) {
  DeckFixture fixture = one_theme_deck();
  std::string& master = fixture.parts["/ppt/slideMasters/slideMaster1.xml"];
  master.replace(master.find("tx1", master.find("<p:titleStyle>")), 3, "tx2");
  fixture.replace("/ppt/presentation.xml", "</p:presentation>",
                  R"(<p:defaultTextStyle><a:lvl2pPr><a:defRPr><a:solidFill><a:schemeClr val="tx1"/></a:solidFill>)"
                  R"(</a:defRPr></a:lvl2pPr></p:defaultTextStyle></p:presentation>)");
  const std::string run = R"(<a:r><a:rPr lang="en-US"><a:solidFill><a:schemeClr val="tx1"/></a:solidFill></a:rPr>)";
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(pptx::testing::placeholder_sp(
      "2", R"(<p:ph type="title"/>)", "<a:p>" + run + "<a:t>Text</a:t></a:r>" + run + "<a:t> colour</a:t></a:r></a:p>"));
  Session session = session_of(fixture);
  const std::string id = run_links_text(session, 0).id;
  const std::string text_colour = run_links_shown_at(run_links_text(session, 0), 0).color;
  ASSERT_NE(text_colour, session.document.deck->theme.colors.dk2);
  take(session, "paragraph_format", R"({"slideId":"slide1","elementId":")" + id + R"(","level":1})");
  const std::string title = saved_shape_markup(saved_package(session).parts.at("/ppt/slides/slide1.xml"), "2");
  const std::string last = title.substr(0, title.find("<a:t> colour</a:t>"));
  EXPECT_NE(last.substr(last.rfind("<a:r>")).find(R"(<a:schemeClr val="tx1"/>)"), std::string::npos) << title;
  expect_save_keeps_deck(session, "a level change under title runs stating the text colour");
  take(session, "paragraph_format", R"({"slideId":"slide1","elementId":")" + id + R"(","level":0})");
  EXPECT_EQ(run_links_shown_at(run_links_text(session, 0), 0).color, text_colour);
  expect_save_keeps_deck(session, "a level change there and back under title runs stating the text colour");
}

// A body whose own list style names the heading font, its runs naming the
// heading and body fonts by their East Asian slots as their Latin typeface
// (which read as the heading and body fonts): a design keeps each run's
// markup naming its slot as the file wrote it.
TEST(ThemeEditsSave, RunsNamingAThemeFontByAnotherSlotKeepThatNameThroughADesign) {
  DeckFixture fixture = one_theme_deck();
  run_links_restyled_layout(fixture);
  // The master's body level gives a typeface by value: the runs show the
  // heading font their list style names as their own.
  fixture.replace("/ppt/slideMasters/slideMaster1.xml", R"(<p:bodyStyle><a:lvl1pPr><a:defRPr sz="2800"><a:solidFill><a:schemeClr val="tx1"/></a:solidFill><a:latin typeface="+mn-lt"/>)",
                  R"(<p:bodyStyle><a:lvl1pPr><a:defRPr sz="2800"><a:solidFill><a:schemeClr val="tx1"/></a:solidFill><a:latin typeface="Arial"/>)");
  const auto run = [](std::string_view face, std::string_view text) {
    return R"(<a:p><a:r><a:rPr lang="zh-CN"><a:latin typeface=")" + std::string(face) + R"("/><a:ea typeface=")" +
           std::string(face) + R"("/></a:rPr><a:t>)" + std::string(text) + "</a:t></a:r></a:p>";
  };
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(pptx::testing::placeholder_sp(
      "3", R"(<p:ph idx="1"/>)",
      R"(<a:lstStyle><a:lvl1pPr><a:defRPr><a:latin typeface="+mj-lt"/></a:defRPr></a:lvl1pPr></a:lstStyle>)"
      R"(<a:p><a:r><a:rPr lang="en-US"/><a:t>Plain</a:t></a:r></a:p>)" +
          run("+mn-ea", "Body slot") + run("+mj-ea", "Heading slot")));
  for (const std::string_view design : {"main-event", "office-theme"}) {
    SCOPED_TRACE(design);
    Session session = session_of(fixture);
    take(session, "theme_apply", R"({"themeId":")" + std::string(design) + R"("})");
    const std::string body = saved_shape_markup(saved_package(session).parts.at("/ppt/slides/slide1.xml"), "3");
    EXPECT_NE(body.find(R"(<a:latin typeface="+mj-ea"/><a:ea typeface="+mj-ea"/>)"), std::string::npos) << body;
    EXPECT_NE(body.find(R"(<a:latin typeface="+mn-ea"/><a:ea typeface="+mn-ea"/>)"), std::string::npos) << body;
    const model::TextElement& text = run_links_text(session, 0);
    const model::ThemeFonts& fonts = session.document.deck->theme.fonts;
    EXPECT_EQ(run_links_shown_at(text, text.text.find("Heading")).font, fonts.major);
    EXPECT_EQ(run_links_shown_at(text, text.text.find("Body")).font, fonts.minor);
    expect_save_keeps_deck(session, "a design over runs naming a theme font by another slot");
  }
}

// A second-level run that states by value the colour its master's level
// draws as the text colour, where its layout's level draws another, keeps that
// colour by value through a design that gives the layout its own look (and so
// the master's level), in the session and in its saved markup; one stating
// none takes what the level draws now.
TEST(ThemeEditsSave, ARunStatingByValueTheColourItsLevelDrawsAsAThemeColourKeepsItThroughADesign) {
  DeckFixture fixture = one_theme_deck();
  run_links_restyled_layout(fixture);
  run_links_second_level_text_colour(fixture);
  // The layout's body draws its levels in colours of its own, which the
  // design's layout does not; the master's first level states its colour by
  // value, its second the text colour.
  fixture.replace("/ppt/slideLayouts/slideLayout1.xml",
                  R"(<p:ph idx="1"/></p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/>)",
                  R"(<p:ph idx="1"/></p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:lstStyle><a:lvl1pPr><a:defRPr>)"
                  R"(<a:solidFill><a:srgbClr val="5D5F64"/></a:solidFill></a:defRPr></a:lvl1pPr><a:lvl2pPr>)"
                  R"(<a:defRPr><a:solidFill><a:srgbClr val="F89728"/></a:solidFill></a:defRPr></a:lvl2pPr>)"
                  R"(</a:lstStyle>)");
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(pptx::testing::placeholder_sp(
      "3", R"(<p:ph idx="1"/>)",
      R"(<a:p><a:r><a:rPr lang="en-US"/><a:t>Lead</a:t></a:r></a:p>)"
      R"(<a:p><a:pPr lvl="1"/><a:r><a:rPr lang="en-US"><a:solidFill><a:srgbClr val="001A45"/></a:solidFill>)"
      R"(</a:rPr><a:t>Stated</a:t></a:r></a:p>)"
      R"(<a:p><a:pPr lvl="1"/><a:r><a:rPr lang="en-US"/><a:t>Plain</a:t></a:r></a:p>)"));
  Session session = session_of(fixture);
  const model::TextElement& read = run_links_text(session, 0);
  ASSERT_EQ(run_links_shown_at(read, read.text.find("Stated")).color, "#001A45");
  ASSERT_EQ(run_links_shown_at(read, read.text.find("Plain")).color, "#F89728");
  take(session, "theme_apply", R"({"themeId":"office-2013-2022-theme"})");
  const model::TextElement& text = run_links_text(session, 0);
  EXPECT_EQ(run_links_shown_at(text, text.text.find("Stated")).color, "#001A45");
  EXPECT_NE(run_links_shown_at(text, text.text.find("Plain")).color, "#001A45");
  const std::string body = saved_shape_markup(saved_package(session).parts.at("/ppt/slides/slide1.xml"), "3");
  const std::string stated = body.substr(0, body.find("<a:t>Stated</a:t>"));
  EXPECT_NE(stated.substr(stated.rfind("<a:r>")).find(R"(<a:srgbClr val="001A45"/>)"), std::string::npos) << body;
  expect_save_keeps_deck(session, "a dark design over a run stating the text colour by value");
}

// Runs that all state by value the colour the master's second level draws as
// the text colour, their paragraph put on that level: the saved runs still
// state it by value, so a design does not move them in the file where it
// leaves them in the session.
TEST(ThemeEditsSave, RunsStatingByValueTheColourTheirNewLevelDrawsAsAThemeColourKeepItThroughALevelChange) {
  DeckFixture fixture = one_theme_deck();
  run_links_second_level_text_colour(fixture);
  const std::string stated = R"(<a:rPr lang="en-US"><a:solidFill><a:srgbClr val="001A45"/></a:solidFill></a:rPr>)";
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(pptx::testing::placeholder_sp(
      "3", R"(<p:ph idx="1"/>)",
      "<a:p><a:r>" + stated + "<a:t>Moved</a:t></a:r></a:p><a:p><a:r>" + stated + "<a:t>Kept</a:t></a:r></a:p>"));
  Session session = session_of(fixture);
  const std::string id = run_links_text(session, 0).id;
  take(session, "paragraph_format",
       R"({"slideId":"slide1","elementId":")" + id + R"(","range":{"start":0,"end":1},"level":1})");
  const model::TextElement& text = run_links_text(session, 0);
  ASSERT_EQ(run_links_shown_at(text, 0).color, "#001A45");
  const std::string body = saved_shape_markup(saved_package(session).parts.at("/ppt/slides/slide1.xml"), "3");
  const std::string moved = body.substr(0, body.find("<a:t>Moved</a:t>"));
  EXPECT_NE(moved.substr(moved.rfind("<a:r>")).find(R"(<a:srgbClr val="001A45"/>)"), std::string::npos) << body;
  expect_save_keeps_deck(session, "a level change under runs stating the text colour by value");
}

}  // namespace
}  // namespace slides::cli
