// What runs show of their list level after an edit moves them to another
// level, the theme their levels name changes, or a text is emptied: the
// session shows what the saved deck reads back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json/write.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "cli/theme_edit_fixtures.h"
#include "model/deck.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using roundtrip::expect_save_keeps_deck;
using roundtrip::session_of;
using roundtrip::snapshot_deck;

std::string follow_level_box(const std::string& list_style, const std::string& paragraphs) {
  return R"(<p:sp><p:nvSpPr><p:cNvPr id="4" name="Levels 3"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr>)"
         R"(<a:xfrm><a:off x="457200" y="457200"/><a:ext cx="5486400" cy="1828800"/></a:xfrm>)"
         R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr wrap="square"/><a:lstStyle>)" +
         list_style + "</a:lstStyle>" + paragraphs + "</p:txBody></p:sp>";
}

DeckFixture follow_box_deck(const std::string& list_style, const std::string& paragraphs) {
  DeckFixture fixture;
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(follow_level_box(list_style, paragraphs));
  return fixture;
}

const model::TextElement& follow_box_of(const Session& session) {
  return std::get<model::TextElement>(session.document.deck->slides.front().elements.front());
}

const std::string kFollowTwoLevels =
    R"(<a:p><a:r><a:rPr lang="en-US"/><a:t>Top words</a:t></a:r></a:p>)"
    R"(<a:p><a:pPr lvl="1"/><a:r><a:rPr lang="en-US"/><a:t>Deep text</a:t></a:r></a:p>)";
const std::string kFollowBox = R"("slideId":"slide1","elementId":"slide1-4")";

// A splice carries runs from a paragraph of one level into one of another
// (the text replaced whole by words ending as it did, its first paragraph
// removed, a paragraph typed before it): they draw what their new level
// draws, in the session as in the saved deck.
TEST(LevelLooksFollow, RunsCarriedToAnotherLevelShowWhatItDraws) {
  const std::string levels = R"(<a:lvl1pPr><a:defRPr sz="2400"/></a:lvl1pPr>)"
                             R"(<a:lvl2pPr><a:defRPr sz="1600" i="1"/></a:lvl2pPr>)";
  struct Case {
    std::string trail;
    std::string op;
    std::string params;
    std::string paragraphs = kFollowTwoLevels;
    std::string list_style;  // none: the levels above
  };
  // The first run states the size the second level draws. The text set anew,
  // of the deep paragraph's letters, shows that size on the first level: its
  // letters stand on source characters that leave their size to the second.
  const std::string stated_top =
      R"(<a:p><a:r><a:rPr lang="en-US" sz="1600"/><a:t>Top</a:t></a:r></a:p>)"
      R"(<a:p><a:pPr lvl="1"/><a:r><a:rPr lang="en-US"/><a:t>Deep text here</a:t></a:r></a:p>)";
  const Case cases[] = {
      {"replaced whole", "text_splice", "{" + kFollowBox + R"(,"at":0,"remove":19,"insert":"Swept"})"},
      {"first paragraph removed", "text_splice", "{" + kFollowBox + R"(,"at":0,"remove":10})"},
      {"set anew", "element_update", "{" + kFollowBox + R"(,"text":"New top\nand a deep text"})"},
      {"set anew on deep characters", "element_update", "{" + kFollowBox + R"(,"text":"Dep txt hre"})", stated_top,
       R"(<a:lvl1pPr><a:defRPr sz="2400"/></a:lvl1pPr><a:lvl2pPr><a:defRPr sz="1600"/></a:lvl2pPr>)"},
  };
  for (const Case& c : cases) {
    Session session = session_of(follow_box_deck(c.list_style.empty() ? levels : c.list_style, c.paragraphs));
    roundtrip::take(session, c.op, c.params);
    const model::TextElement& box = follow_box_of(session);
    if (c.trail == "replaced whole") {
      for (const model::TextRun& run : box.runs) {
        EXPECT_NE(run.italic, true) << c.trail << ": " << run.text;
        EXPECT_NE(run.size, std::optional<double>(16.0)) << c.trail << ": " << run.text;
      }
    }
    expect_save_keeps_deck(session, c.trail);
  }
}

// A text box whose first level names the heading font and its second the
// body font, in a theme where both are one typeface: given fonts that
// differ, its second-level text shows the new body font.
TEST(LevelLooksFollow, ALevelsThemeFontFollowsANewFontScheme) {
  const std::string levels = R"(<a:lvl1pPr><a:defRPr><a:latin typeface="+mj-lt"/></a:defRPr></a:lvl1pPr>)"
                             R"(<a:lvl2pPr><a:defRPr><a:latin typeface="+mn-lt"/></a:defRPr></a:lvl2pPr>)";
  for (const std::string design : {"theme_fonts", "theme_apply"}) {
    DeckFixture fixture = follow_box_deck(levels, kFollowTwoLevels);
    fixture.replace("/ppt/theme/theme1.xml", "Calibri Light", "Calibri");
    Session session = session_of(fixture);
    if (design == "theme_fonts") {
      roundtrip::take(session, design, R"({"fontsId":"timesnewroman-arial"})");
    } else {
      roundtrip::take(session, design, R"({"themeId":"archway"})");
    }
    const model::Deck& deck = *session.document.deck;
    ASSERT_NE(deck.theme.fonts.major, deck.theme.fonts.minor) << design;
    const model::TextElement& box = follow_box_of(session);
    EXPECT_EQ(box.style.fontFamily, deck.theme.fonts.major) << design;
    ASSERT_FALSE(box.runs.empty()) << design;
    EXPECT_EQ(box.runs.back().text, "Deep text") << design;
    EXPECT_EQ(box.runs.back().font, deck.theme.fonts.minor) << design;
    expect_save_keeps_deck(session, design);
    // Typed into afterwards, its runs state no typeface their level gives:
    // the body font is named once, by the list style, as it was.
    roundtrip::take(session, "text_splice", "{" + kFollowBox + R"(,"at":0,"insert":"Typed "})");
    const opc::Package saved = roundtrip::saved_package(session);
    const std::string part(opc::part_text(saved, "/ppt/slides/slide1.xml").value());
    size_t named = 0;
    for (size_t at = part.find("+mn-lt"); at != std::string::npos; at = part.find("+mn-lt", at + 1)) ++named;
    EXPECT_EQ(named, 1u) << design << ": " << part;
    expect_save_keeps_deck(session, design + ", typed");
  }
}

// The same text box on the layout, beside a title whose letters are outlined
// with a gradient the model draws no colour of: the layout's own text box
// follows the new fonts, and its part keeps the title's outline as it stood.
TEST(LevelLooksFollow, ALayoutsTextBoxFollowsANewFontSchemeWithoutTheLayoutWrittenAnew) {
  const std::string levels = R"(<a:lvl1pPr><a:defRPr><a:latin typeface="+mj-lt"/></a:defRPr></a:lvl1pPr>)"
                             R"(<a:lvl2pPr><a:defRPr><a:latin typeface="+mn-lt"/></a:defRPr></a:lvl2pPr>)";
  const std::string outline =
      R"(<a:ln w="12700"><a:gradFill><a:gsLst><a:gs pos="0"><a:schemeClr val="accent1"/></a:gs>)"
      R"(<a:gs pos="100000"><a:schemeClr val="tx2"/></a:gs></a:gsLst><a:lin ang="2700000" scaled="1"/></a:gradFill>)"
      R"(<a:prstDash val="sysDash"/></a:ln>)";
  const std::string title = pptx::testing::placeholder_sp(
      "2", R"(<p:ph type="title"/>)",
      "<a:lstStyle><a:lvl1pPr><a:defRPr>" + outline + "</a:defRPr></a:lvl1pPr></a:lstStyle><a:p/>",
      R"(<p:spPr><a:xfrm><a:off x="457200" y="274638"/><a:ext cx="8229600" cy="1143000"/></a:xfrm></p:spPr>)");
  DeckFixture fixture;
  fixture.replace("/ppt/theme/theme1.xml", "Calibri Light", "Calibri");
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] =
      pptx::testing::layout_xml("Title Slide", title + follow_level_box(levels, kFollowTwoLevels));
  Session session = session_of(fixture);
  roundtrip::take(session, "theme_fonts", R"({"fontsId":"timesnewroman-arial"})");
  const model::Deck& deck = *session.document.deck;
  const auto& box = std::get<model::TextElement>(deck.layouts.front().elements.back());
  ASSERT_FALSE(box.runs.empty());
  EXPECT_EQ(box.runs.back().font, deck.theme.fonts.minor);
  const opc::Package saved = roundtrip::saved_package(session);
  EXPECT_NE(opc::part_text(saved, "/ppt/slideLayouts/slideLayout1.xml").value().find(outline), std::string::npos);
  expect_save_keeps_deck(session, "layout text box");
}

// A run whose typeface names the theme's East Asian or complex script slot
// of the body or heading font: a read resolves it to that font, and a new
// font scheme, a design or a stated size carries it on to the new one; its
// saved markup keeps naming the slot it named.
TEST(LevelLooksFollow, ARunNamingAnotherScriptsThemeSlotFollowsTheTheme) {
  struct Case {
    std::string slot;
    std::string op;
    std::string params;
  };
  const Case cases[] = {
      {"+mn-ea", "theme_fonts", R"({"fontsId":"timesnewroman-arial"})"},
      {"+mj-cs", "theme_fonts", R"({"fontsId":"timesnewroman-arial"})"},
      {"+mn-ea", "theme_apply", R"({"themeId":"archway"})"},
  };
  for (const Case& c : cases) {
    const std::string paragraphs =
        R"(<a:p><a:r><a:rPr lang="en-US"><a:latin typeface="Georgia"/></a:rPr><a:t>Stated </a:t></a:r>)"
        R"(<a:r><a:rPr lang="en-US"><a:latin typeface=")" + c.slot + R"("/></a:rPr><a:t>slot words</a:t></a:r></a:p>)";
    Session session = session_of(follow_box_deck("", paragraphs));
    roundtrip::take(session, c.op, c.params);
    // And an edit of its run, which writes its typeface's slot again.
    roundtrip::take(session, "text_format",
                    "{" + kFollowBox + R"(,"range":{"start":7,"end":17},"format":{"size":30}})");
    const model::Deck& deck = *session.document.deck;
    const std::string& font = c.slot.starts_with("+mj") ? deck.theme.fonts.major : deck.theme.fonts.minor;
    const model::TextElement& box = follow_box_of(session);
    ASSERT_FALSE(box.runs.empty()) << c.slot;
    EXPECT_EQ(box.runs.back().font.value_or(box.style.fontFamily), font) << c.slot << " " << c.op;
    const opc::Package saved = roundtrip::saved_package(session);
    EXPECT_NE(opc::part_text(saved, "/ppt/slides/slide1.xml").value().find("typeface=\"" + c.slot + "\""),
              std::string::npos)
        << c.slot;
    expect_save_keeps_deck(session, c.slot + " " + c.op);
  }
}

// Texts relaid onto a layout of a master on another theme, whose first
// levels name the heading font and second the body font, in an old theme
// where both are one typeface: a body bound again, one the new layout has no
// place for, and a text box with a list style of its own. Their second
// level, which drew what the style did, draws the new body font, other than
// the new style's heading font. A slide number kept as it is shows the
// colour its own first level gives, over the new binding's, and the new
// binding's typeface.
TEST(LevelLooksFollow, DeepLevelsRelaidOntoAnotherThemeShowWhatTheyDrawThere) {
  DeckFixture fixture = theme_edits::two_theme_deck();
  std::string& theme = fixture.parts["/ppt/theme/theme1.xml"];
  theme.replace(theme.find("Calibri Light"), 13, "Calibri");
  for (const char* name : {"/ppt/slideMasters/slideMaster1.xml", "/ppt/slideMasters/slideMaster2.xml"}) {
    std::string& master = fixture.parts[name];
    const size_t styles = master.find("</a:lvl1pPr>", master.find("<p:bodyStyle>")) + 12;
    master.insert(styles, R"(<a:lvl2pPr><a:defRPr sz="2400"><a:latin typeface="+mn-lt"/></a:defRPr></a:lvl2pPr>)");
    const std::string plain = "<a:bodyPr/><a:p>";
    master.replace(master.find(plain, master.find(R"(type="body")")), plain.size(),
                   R"(<a:bodyPr/><a:lstStyle><a:lvl1pPr><a:defRPr><a:latin typeface="+mj-lt"/></a:defRPr>)"
                   R"(</a:lvl1pPr></a:lstStyle><a:p>)");
  }
  // The first master's slide number gives the colour the slide's own states.
  const std::string accent_level =
      R"(<a:lstStyle><a:lvl1pPr><a:defRPr><a:solidFill><a:schemeClr val="accent2"/></a:solidFill></a:defRPr>)"
      R"(</a:lvl1pPr></a:lstStyle>)";
  std::string& first_master = fixture.parts["/ppt/slideMasters/slideMaster1.xml"];
  first_master.insert(first_master.find("</p:spTree>"),
                      pptx::testing::placeholder_sp("7", R"(<p:ph type="sldNum" sz="quarter" idx="12"/>)",
                                                    accent_level + "<a:p><a:endParaRPr/></a:p>",
                                                    "<p:spPr>" + theme_edits::box(838200, 6000000) + "</p:spPr>"));
  const std::string two_levels = R"(<a:p><a:r><a:rPr lang="en-US"/><a:t>Top</a:t></a:r></a:p>)"
                                 R"(<a:p><a:pPr lvl="1"/><a:r><a:rPr lang="en-US"/><a:t>Deep</a:t></a:r></a:p>)";
  const std::string box_levels = R"(<a:lvl1pPr><a:defRPr><a:latin typeface="+mj-lt"/></a:defRPr></a:lvl1pPr>)"
                                 R"(<a:lvl2pPr><a:defRPr><a:latin typeface="+mn-lt"/></a:defRPr></a:lvl2pPr>)";
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
      pptx::testing::placeholder_sp("3", R"(<p:ph idx="1"/>)", two_levels) +
      pptx::testing::placeholder_sp("5", R"(<p:ph idx="13"/>)", two_levels,
                                    "<p:spPr>" + theme_edits::box(838200, 4000000) + "</p:spPr>") +
      follow_level_box(box_levels, two_levels) +
      pptx::testing::placeholder_sp(
          "6", R"(<p:ph type="sldNum" sz="quarter" idx="12"/>)",
          accent_level + R"(<a:p><a:fld id="{B6F15528-21DE-4FAA-801E-634DDDAF4B2B}" type="slidenum">)"
                         R"(<a:rPr lang="en-US"/><a:t>1</a:t></a:fld></a:p>)",
          "<p:spPr>" + theme_edits::box(838200, 6000000) + "</p:spPr>"));
  Session session = session_of(fixture);
  roundtrip::take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":"slideLayout2"})");
  for (const model::Element& element : session.document.deck->slides.front().elements) {
    const model::TextElement& text = std::get<model::TextElement>(element);
    // The layout's title given anew, and the slide number (whose colour its
    // own list style gives: the save shows whether the session follows it).
    if (text.text != "Top\nDeep") continue;
    EXPECT_EQ(text.style.fontFamily, "Georgia") << text.id;
    ASSERT_EQ(text.runs.size(), 2u) << text.id;
    EXPECT_EQ(text.runs[1].font, std::optional<std::string>("Verdana")) << text.id;
  }
  expect_save_keeps_deck(session, "relaid");
}

// An empty body whose own list style names the heading font, in a theme
// whose heading and body fonts are one typeface, given fonts that differ: its
// paragraph end, which gives the next character typed its look, shows the
// new heading font, as the saved deck reads it.
TEST(LevelLooksFollow, AnEmptyTextsEndFollowsTheThemeFontItsOwnLevelNames) {
  DeckFixture fixture = theme_edits::one_theme_deck();
  std::string& theme = fixture.parts["/ppt/theme/theme1.xml"];
  theme.replace(theme.find("Calibri Light"), 13, "Calibri");
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(pptx::testing::placeholder_sp(
      "3", R"(<p:ph idx="1"/>)",
      R"(<a:lstStyle><a:lvl1pPr><a:defRPr sz="2600"><a:latin typeface="+mj-lt"/></a:defRPr></a:lvl1pPr></a:lstStyle>)"
      R"(<a:p><a:endParaRPr lang="en-US"/></a:p>)"));
  Session session = session_of(fixture);
  roundtrip::take(session, "theme_fonts", R"({"fontsId":"office-2013-2022"})");
  const model::TextElement& text = follow_box_of(session);
  const std::string shown = text.runs.empty() || !text.runs.front().font ? text.style.fontFamily
                                                                         : *text.runs.front().font;
  EXPECT_EQ(shown, "Calibri Light");
  expect_save_keeps_deck(session, "new fonts");
}

// A run stating the text colour through modifiers that give the colour
// the style shows (tx1 darkened, on black), reset after its fonts were
// replaced: the saved run shows the style's colour and link, as the session
// does, not the modified one a later design would part from it.
TEST(LevelLooksFollow, AResetRunKeepsNoColourLinkTheSessionDoesNotShow) {
  DeckFixture fixture = theme_edits::one_theme_deck();
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(pptx::testing::placeholder_sp(
      "3", R"(<p:ph idx="1"/>)",
      R"(<a:p><a:r><a:rPr lang="en-US"><a:solidFill><a:schemeClr val="tx1"><a:lumMod val="50000"/></a:schemeClr>)"
      R"(</a:solidFill></a:rPr><a:t>Dark words</a:t></a:r></a:p>)"));
  Session session = session_of(fixture);
  roundtrip::take(session, "fonts_replace", R"({"from":"Calibri","to":"Georgia"})");
  roundtrip::take(session, "slide_reset", R"({"slideIds":["slide1"]})");
  const opc::Package saved = roundtrip::saved_package(session);
  const std::string_view part = opc::part_text(saved, "/ppt/slides/slide1.xml").value();
  EXPECT_EQ(part.find("lumMod"), std::string_view::npos) << part;
  expect_save_keeps_deck(session, "reset");
}

// A paragraph moved to a level that underlines it with another kind of line
// shows that kind, as its saved part reads: the double line of its first
// level does not go with it to a level of a single one.
TEST(LevelLooksFollow, AParagraphMovedToAnotherLevelShowsItsKindOfUnderline) {
  const std::string levels = R"(<a:lvl1pPr><a:defRPr u="dbl"/></a:lvl1pPr><a:lvl2pPr><a:defRPr u="sng"/></a:lvl2pPr>)";
  Session session =
      session_of(follow_box_deck(levels, R"(<a:p><a:r><a:rPr lang="en-US"/><a:t>Lined words</a:t></a:r></a:p>)"));
  roundtrip::take(session, "paragraph_format", "{" + kFollowBox + R"(,"level":1})");
  for (const model::TextRun& run : follow_box_of(session).runs) {
    EXPECT_EQ(run.underline, std::optional<bool>(true)) << run.text;
    EXPECT_NE(run.underlineStyle, std::optional<std::string>("dbl")) << run.text;
  }
  expect_save_keeps_deck(session, "moved");
}

// A title whose shape style names the body font, reset to its layout: the
// shape keeps its style reference, which a read takes ahead of the layout's
// heading font, so the title keeps showing the body font, before a design
// and after it.
TEST(LevelLooksFollow, AResetTitleKeepsTheFontItsStyleReferenceNames) {
  DeckFixture fixture = theme_edits::one_theme_deck();
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(pptx::testing::placeholder_sp(
      "2", R"(<p:ph type="title"/>)", R"(<a:p><a:r><a:rPr lang="en-US"/><a:t>Styled title</a:t></a:r></a:p>)",
      R"(<p:spPr/><p:style><a:lnRef idx="0"><a:schemeClr val="accent1"/></a:lnRef><a:fillRef idx="0">)"
      R"(<a:schemeClr val="accent1"/></a:fillRef><a:effectRef idx="0"><a:schemeClr val="accent1"/></a:effectRef>)"
      R"(<a:fontRef idx="minor"><a:schemeClr val="tx1"/></a:fontRef></p:style>)"));
  Session session = session_of(fixture);
  const auto shown_font = [&] {
    const model::TextElement& title = follow_box_of(session);
    return title.runs.empty() || !title.runs.front().font ? title.style.fontFamily : *title.runs.front().font;
  };
  ASSERT_EQ(shown_font(), "Calibri");
  roundtrip::take(session, "slide_reset", R"({"slideIds":["slide1"]})");
  EXPECT_EQ(shown_font(), "Calibri");
  expect_save_keeps_deck(session, "reset");
  roundtrip::take(session, "theme_fonts", R"({"fontsId":"office-2007-2010"})");
  expect_save_keeps_deck(session, "reset, new fonts");
}

// A text box whose levels name the heading and the body font, given a design
// whose two fonts are one typeface: its second level's run, which leaves
// its typeface to that level, is saved leaving it so, with the level's theme
// link, not stating the typeface by name.
TEST(LevelLooksFollow, ADeepRunUnderADesignOfOneTypefaceKeepsItsLevelsLink) {
  const std::string levels = R"(<a:lvl1pPr><a:defRPr><a:latin typeface="+mj-lt"/></a:defRPr></a:lvl1pPr>)"
                             R"(<a:lvl2pPr><a:defRPr><a:latin typeface="+mn-lt"/></a:defRPr></a:lvl2pPr>)";
  Session session = session_of(follow_box_deck(levels, kFollowTwoLevels));
  roundtrip::take(session, "theme_apply", R"({"themeId":"organic"})");
  const opc::Package saved = roundtrip::saved_package(session);
  const std::string_view part = opc::part_text(saved, "/ppt/slides/slide1.xml").value();
  const size_t deep = part.find("Deep text");
  ASSERT_NE(deep, std::string_view::npos);
  const std::string_view run = part.substr(part.rfind("<a:r>", deep), deep - part.rfind("<a:r>", deep));
  EXPECT_EQ(run.find("typeface"), std::string_view::npos) << run;
  expect_save_keeps_deck(session, "one typeface");
}

// A text whose level draws its letters see-through, emptied: its paragraph
// end has no letters to draw so and shows no opacity, as it reads back.
TEST(LevelLooksFollow, AnEmptiedTextShowsNoOpacityOfItsLevel) {
  const std::string levels =
      R"(<a:lvl1pPr><a:defRPr><a:solidFill><a:srgbClr val="1F497D"><a:alpha val="60000"/></a:srgbClr>)"
      R"(</a:solidFill></a:defRPr></a:lvl1pPr>)";
  Session session =
      session_of(follow_box_deck(levels, R"(<a:p><a:r><a:rPr lang="en-US"/><a:t>Faint words</a:t></a:r></a:p>)"));
  ASSERT_FALSE(follow_box_of(session).runs.empty());
  roundtrip::take(session, "text_splice", "{" + kFollowBox + R"(,"at":0,"remove":11})");
  for (const model::TextRun& run : follow_box_of(session).runs) EXPECT_EQ(run.colorAlpha, std::nullopt);
  expect_save_keeps_deck(session, "emptied");
}

// An empty placeholder a slide is given anew in a deck whose default text
// style sets italic: on a slide whose colour map turns the text colour light
// (its paragraph end saved with the light colour), or bound to a layout body
// whose letters are outlined (its paragraph end saved with the outline). A
// read gives that end the italic of its level, and so does the session.
TEST(LevelLooksFollow, ANewEmptyPlaceholderWhoseEndASaveStatesShowsItsLevelsFlags) {
  const std::string frame =
      R"(<p:spPr><a:xfrm><a:off x="457200" y="1600200"/><a:ext cx="8229600" cy="4525963"/></a:xfrm></p:spPr>)";
  const std::string outlined =
      R"(<a:lstStyle><a:lvl1pPr><a:defRPr><a:ln w="12700"><a:solidFill><a:srgbClr val="C00000"/></a:solidFill>)"
      R"(</a:ln></a:defRPr></a:lvl1pPr></a:lstStyle><a:p/>)";
  const auto deck_of = [&](bool outline, bool on_body_layout) {
    DeckFixture fixture;
    fixture.replace("/ppt/presentation.xml", "</p:presentation>",
                    R"(<p:defaultTextStyle><a:lvl1pPr><a:defRPr i="1"/></a:lvl1pPr></p:defaultTextStyle>)"
                    R"(</p:presentation>)");
    fixture.parts["/ppt/slideMasters/slideMaster1.xml"] = pptx::testing::master_xml(
        pptx::testing::placeholder_sp("2", R"(<p:ph type="body" idx="1"/>)", "<a:lstStyle/><a:p/>", frame));
    fixture.add_layout(2, pptx::testing::layout_xml(
                              "Body", pptx::testing::placeholder_sp("2", R"(<p:ph type="body" idx="1"/>)",
                                                                    outline ? outlined : "<a:lstStyle/><a:p/>", frame)));
    if (!outline) {
      fixture.replace("/ppt/slides/slide1.xml", "<a:masterClrMapping/>",
                      R"(<a:overrideClrMapping bg1="dk1" tx1="lt1" bg2="dk2" tx2="lt2" accent1="accent1" )"
                      R"(accent2="accent2" accent3="accent3" accent4="accent4" accent5="accent5" accent6="accent6" )"
                      R"(hlink="hlink" folHlink="folHlink"/>)");
    }
    // On the layout already, without the body, which a reset adds.
    if (on_body_layout) fixture.replace("/ppt/slides/_rels/slide1.xml.rels", "slideLayout1.xml", "slideLayout2.xml");
    return fixture;
  };
  struct Case {
    std::string trail;
    bool outline;
    bool on_body_layout;
    std::string op;
    std::string params;
    size_t slide;
  };
  const Case cases[] = {
      {"recoloured, put on the layout", false, false, "slide_apply_layout",
       R"({"slideId":"slide1","layoutId":"slideLayout2"})", 0},
      {"recoloured, reset", false, true, "slide_reset", R"({"slideIds":["slide1"]})", 0},
      {"outlined, put on the layout", true, false, "slide_apply_layout",
       R"({"slideId":"slide1","layoutId":"slideLayout2"})", 0},
      {"outlined, reset", true, true, "slide_reset", R"({"slideIds":["slide1"]})", 0},
      {"outlined, a new slide", true, false, "slide_add", R"({"layoutId":"slideLayout2"})", 1},
  };
  for (const Case& c : cases) {
    Session session = session_of(deck_of(c.outline, c.on_body_layout));
    roundtrip::take(session, c.op, c.params);
    const auto body_of = [&]() -> const model::TextElement* {
      const model::Slide& slide = session.document.deck->slides.at(c.slide);
      return slide.elements.empty() ? nullptr : std::get_if<model::TextElement>(&slide.elements.back());
    };
    ASSERT_NE(body_of(), nullptr) << c.trail;
    ASSERT_TRUE(body_of()->text.empty()) << c.trail;
    ASSERT_FALSE(body_of()->runs.empty()) << c.trail;
    EXPECT_EQ(body_of()->runs.front().italic, true) << c.trail;
    expect_save_keeps_deck(session, c.trail);
    // An edit of the layouts binds the placeholders again, over the same
    // default text style: the end keeps its italic.
    roundtrip::take(session, "layout_duplicate", R"({"layoutId":"slideLayout2"})");
    ASSERT_FALSE(body_of()->runs.empty()) << c.trail;
    EXPECT_EQ(body_of()->runs.front().italic, true) << c.trail << ", layouts edited";
    expect_save_keeps_deck(session, c.trail + ", layouts edited");
  }
}

// The answer to a paste of the first slide of a session of `source` into
// `session`, with the layouts of the source's snapshot described as a client
// copying between two sessions describes them.
json::Value paste_first_slide_of(const DeckFixture& source, Session& session) {
  Session from = session_of(source);
  const json::Value shown = snapshot_deck(from);
  json::Array descriptors;
  for (const json::Value& layout : shown.get("layouts")->as_array()) {
    descriptors.emplace_back(json::Object{{"id", *layout.get("id")}, {"name", *layout.get("name")}});
  }
  return roundtrip::reply(
      session, roundtrip::request("slide_paste",
                                  json::Object{{"slides", json::Value(json::Array{shown.get("slides")->as_array().front()})},
                                               {"layouts", json::Value(std::move(descriptors))}}));
}

// An empty picture placeholder pasted from another deck onto a layout whose
// placeholder of its index is a body: a read binds the picture by its kind to
// the master's, whose letters are coloured, and the save states the colour
// the session shows on its paragraph end, whatever the body gives.
TEST(LevelLooksFollow, AnEmptyPastedPlaceholderBoundByKindElsewhereKeepsItsColourSaved) {
  const std::string frame =
      R"(<p:spPr><a:xfrm><a:off x="2743200" y="2057400"/><a:ext cx="3657600" cy="2743200"/></a:xfrm></p:spPr>)";
  DeckFixture source;
  source.parts["/ppt/slides/slide1.xml"] =
      pptx::testing::slide_xml(pptx::testing::placeholder_sp("2", R"(<p:ph type="pic" idx="10"/>)", "", frame));
  DeckFixture target;
  target.parts["/ppt/slideMasters/slideMaster1.xml"] = pptx::testing::master_xml(pptx::testing::placeholder_sp(
      "2", R"(<p:ph type="pic" idx="1"/>)",
      R"(<a:lstStyle><a:lvl1pPr><a:defRPr><a:solidFill><a:schemeClr val="accent2"/></a:solidFill></a:defRPr>)"
      R"(</a:lvl1pPr></a:lstStyle><a:p/>)",
      frame));
  target.parts["/ppt/slideLayouts/slideLayout1.xml"] = pptx::testing::layout_xml(
      "Title Slide", pptx::testing::placeholder_sp("2", R"(<p:ph idx="10"/>)", "<a:lstStyle/><a:p/>", frame));
  Session session = session_of(target);
  const json::Value pasted = paste_first_slide_of(source, session);
  ASSERT_TRUE(roundtrip::ok(pasted)) << json::to_compact(pasted).substr(0, 400);
  expect_save_keeps_deck(session, "pasted empty picture placeholder");
}

// A body with letters pasted from another deck onto a layout whose
// placeholder of its index is a date: this read binds it to the master's
// body, others to the date, whose letters are coloured and drawn in the
// heading font. Its runs state the colour and the typeface the session
// shows, the typeface through the theme font that draws it.
TEST(LevelLooksFollow, APastedPlaceholderWhoseIndexIsAnotherKindStatesItsLook) {
  const std::string frame =
      R"(<p:spPr><a:xfrm><a:off x="2743200" y="2057400"/><a:ext cx="3657600" cy="2743200"/></a:xfrm></p:spPr>)";
  DeckFixture source;
  source.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(pptx::testing::placeholder_sp(
      "2", R"(<p:ph type="body" idx="10"/>)",
      R"(<a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>Pasted words</a:t></a:r></a:p>)", frame));
  DeckFixture target;
  target.parts["/ppt/slideMasters/slideMaster1.xml"] = pptx::testing::master_xml(
      pptx::testing::placeholder_sp(
          "2", R"(<p:ph type="dt" idx="2"/>)",
          R"(<a:lstStyle><a:lvl1pPr><a:defRPr><a:solidFill><a:schemeClr val="accent2"/></a:solidFill>)"
          R"(<a:latin typeface="+mj-lt"/></a:defRPr></a:lvl1pPr></a:lstStyle><a:p/>)",
          frame) +
      pptx::testing::placeholder_sp(
          "3", R"(<p:ph type="body" idx="1"/>)",
          R"(<a:lstStyle><a:lvl1pPr><a:defRPr><a:latin typeface="+mn-lt"/></a:defRPr></a:lvl1pPr></a:lstStyle><a:p/>)",
          frame));
  target.parts["/ppt/slideLayouts/slideLayout1.xml"] = pptx::testing::layout_xml(
      "Title Slide", pptx::testing::placeholder_sp("2", R"(<p:ph type="dt" idx="10"/>)", "<a:lstStyle/><a:p/>", frame));
  Session session = session_of(target);
  const json::Value pasted = paste_first_slide_of(source, session);
  ASSERT_TRUE(roundtrip::ok(pasted)) << json::to_compact(pasted).substr(0, 400);
  const opc::Package saved = roundtrip::saved_package(session);
  const std::string_view part = opc::part_text(saved, "/ppt/slides/slide2.xml").value();
  const size_t words = part.find("Pasted words");
  ASSERT_NE(words, std::string_view::npos) << part;
  const size_t run_start = part.rfind("<a:r>", words);
  const std::string_view run = part.substr(run_start, words - run_start);
  EXPECT_NE(run.find("<a:solidFill>"), std::string_view::npos) << run;
  EXPECT_NE(run.find(R"(<a:latin typeface="+mn-lt"/>)"), std::string_view::npos) << run;
  expect_save_keeps_deck(session, "pasted body on a date's index");
}

// A run naming the body font, under a design whose body font is another
// typeface: words typed at its start take its markup, theme font and all,
// and the letters they stand beside keep theirs.
TEST(LevelLooksFollow, WordsTypedAfterADesignIntoARunNamingAThemeFontKeepItsLink) {
  Session session = session_of(follow_box_deck(
      "", R"(<a:p><a:r><a:rPr lang="en-US"><a:solidFill><a:schemeClr val="tx1"/></a:solidFill>)"
          R"(<a:latin typeface="+mn-lt"/></a:rPr><a:t>Shape words</a:t></a:r></a:p>)"));
  roundtrip::take(session, "theme_apply", R"({"themeId":"midnight"})");
  roundtrip::take(session, "text_splice", "{" + kFollowBox + R"(,"at":0,"insert":"Swept "})");
  const opc::Package saved = roundtrip::saved_package(session);
  const std::string_view part = opc::part_text(saved, "/ppt/slides/slide1.xml").value();
  EXPECT_NE(part.find(R"(<a:latin typeface="+mn-lt"/></a:rPr><a:t>Swept Shape words</a:t>)"), std::string_view::npos)
      << part;
  expect_save_keeps_deck(session, "typed after a design");
}

// The markup of the saved first slide's run holding `words`, from its <a:r>
// to them ("" where the save holds no such words).
std::string saved_run_before(Session& session, std::string_view words) {
  const opc::Package saved = roundtrip::saved_package(session);
  const std::string_view part = opc::part_text(saved, "/ppt/slides/slide1.xml").value();
  const size_t at = part.find(words);
  if (at == std::string_view::npos) return "";
  const size_t run_start = part.rfind("<a:r>", at);
  return std::string(part.substr(run_start, at - run_start));
}

// A text box one of whose runs fills its letters with a gradient, the others
// plain or coloured: a design moves the colour the session shows, which for
// the gradient run stands in for its fill, and the save keeps that run's
// gradient as its markup states it.
TEST(LevelLooksFollow, AGradientRunKeepsItsFillUnderADesign) {
  const std::string gradient =
      R"(<a:gradFill><a:gsLst><a:gs pos="0"><a:schemeClr val="accent1"/></a:gs>)"
      R"(<a:gs pos="100000"><a:schemeClr val="accent2"/></a:gs></a:gsLst><a:lin ang="0" scaled="0"/></a:gradFill>)";
  Session session = session_of(follow_box_deck(
      "", R"(<a:p><a:r><a:rPr lang="en-US"/><a:t>plain </a:t></a:r>)"
          R"(<a:r><a:rPr lang="en-US" b="1">)" + gradient + R"(</a:rPr><a:t>a gradient </a:t></a:r>)"
          R"(<a:r><a:rPr lang="en-US"><a:ln w="12700"><a:solidFill><a:schemeClr val="accent3"/></a:solidFill></a:ln>)"
          R"(<a:solidFill><a:schemeClr val="bg1"/></a:solidFill></a:rPr><a:t>an outline</a:t></a:r></a:p>)"));
  roundtrip::take(session, "theme_apply", R"({"themeId":"dune"})");
  const std::string run = saved_run_before(session, "a gradient ");
  EXPECT_NE(run.find(gradient), std::string::npos) << run;
}

// A run naming the theme colour its first level draws, beside a bare one, in
// a paragraph put one level deeper, where another colour is drawn: the named
// colour stays the run's, and only the bare run takes the new level's, in
// the session as in the saved deck.
TEST(LevelLooksFollow, ARunNamingItsLevelsThemeColourKeepsItOnAnotherLevel) {
  struct Case {
    std::string scheme;  // what the first level and the run name
    std::string slot;    // the theme colour that reaches
  };
  // tx1 reaching dk1 is the plain text colour, which a style holds as no link.
  const Case cases[] = {{"tx2", "dk2"}, {"accent1", "accent1"}, {"tx1", "dk1"}};
  for (const Case& c : cases) {
    const std::string fill = R"(<a:solidFill><a:schemeClr val=")" + c.scheme + R"("/></a:solidFill>)";
    const std::string levels = "<a:lvl1pPr><a:defRPr>" + fill + "</a:defRPr></a:lvl1pPr>" +
                               R"(<a:lvl2pPr><a:defRPr><a:solidFill><a:schemeClr val="accent6"/></a:solidFill>)"
                               R"(</a:defRPr></a:lvl2pPr>)";
    Session session = session_of(follow_box_deck(
        levels, R"(<a:p><a:r><a:rPr lang="en-US">)" + fill + R"(</a:rPr><a:t>Named colour </a:t></a:r>)"
                R"(<a:r><a:rPr lang="en-US"/><a:t>bare</a:t></a:r></a:p>)"));
    roundtrip::take(session, "paragraph_format", "{" + kFollowBox + R"(,"level":1})");
    const model::TextElement& box = follow_box_of(session);
    ASSERT_EQ(box.runs.size(), 2u) << c.scheme;
    const model::TextRun& named = box.runs.front();
    EXPECT_EQ(named.text, "Named colour ") << c.scheme;
    const std::optional<model::ThemeColorRef>& shown = named.color ? named.colorTheme : box.style.colorTheme;
    EXPECT_EQ(shown ? shown->slot : std::string("dk1"), c.slot) << c.scheme;
    if (!named.color && c.scheme == "tx1") {
      EXPECT_EQ(box.style.color, session.document.deck->theme.colors.dk1) << c.scheme;
    }
    ASSERT_TRUE(box.runs.back().colorTheme.has_value()) << c.scheme;
    EXPECT_EQ(box.runs.back().colorTheme->slot, "accent6") << c.scheme;
    const std::string run = saved_run_before(session, "Named colour ");
    EXPECT_NE(run.find(fill), std::string::npos) << c.scheme << ": " << run;
    expect_save_keeps_deck(session, c.scheme);
  }
}

}  // namespace
}  // namespace slides::cli
