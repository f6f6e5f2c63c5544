// What the writer states of a text's colour and typeface: every look an edit
// sets, nothing it did not. A gallery style's text colour on a slide with a
// colour map of its own, over runs that state a colour by value and on text
// boxes without letters; runs that state a typeface by value on a duplicated
// slide; runs in the text colour tx1 given a link, and beside a black stated
// by value: each saved package must read back what the session shows.
#include <gtest/gtest.h>

#include <string>

#include "base/json/write.h"
#include "cli/layout_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::placeholder_sp;
using roundtrip::expect_save_keeps_deck;
using roundtrip::take;
using layout_reopen::deck_of;
using layout_reopen::kContentTree;
using layout_reopen::kDarkMap;
using layout_reopen::kTitleBox;
using layout_reopen::kBodyBox;
using layout_reopen::open;
using layout_reopen::open_on_dark_slide;
using layout_reopen::saved_part;
using layout_reopen::text_body;

// A gallery style given to a title on a slide mapping light text on dark:
// the style's text colour is the title's own from then on, stated in the
// file, where a read would otherwise show the light text colour the title
// inherits through the slide's map.
TEST(WrittenLooksSaveReopen, AStylesTextColourOnASlideWithAMapOfItsOwnIsStated) {
  const std::string bytes =
      deck_of({{"Title and Content", kContentTree}},
              placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Dark title")));
  for (const char* style : {"1", "7"}) {
    Session session = open_on_dark_slide(bytes);
    take(session, "shape_style",
         std::string(R"({"slideId":"slide1","elementIds":["slide1-2"],"style":)") + style + "}");
    expect_save_keeps_deck(session, std::string("shape_style ") + style);
  }
}

// Runs stating by value a colour and a typeface other than those the layout's
// title gives: a gallery style whose text colour is the runs' own keeps them
// stated (the text's style shows it only because they state it).
TEST(WrittenLooksSaveReopen, RunsStatingAColourByValueKeepItThroughAStyleOfThatColour) {
  const std::string title = placeholder_sp(
      "2", R"(<p:ph type="title"/>)",
      R"(<a:lstStyle><a:lvl1pPr><a:defRPr><a:solidFill><a:srgbClr val="424242"/></a:solidFill></a:defRPr></a:lvl1pPr>)"
      R"(</a:lstStyle><a:p><a:endParaRPr/></a:p>)",
      kTitleBox);
  const std::string stated = R"(<a:rPr lang="en-US"><a:solidFill><a:srgbClr val="000000"/></a:solidFill>)"
                             R"(<a:latin typeface="Arial"/></a:rPr>)";
  const std::string bytes =
      deck_of({{"Title and Content", title + placeholder_sp("3", R"(<p:ph idx="1"/>)", "", kBodyBox)}},
              placeholder_sp("2", R"(<p:ph type="title"/>)",
                             R"(<a:lstStyle/><a:p><a:r>)" + stated + R"(<a:t>First line</a:t></a:r></a:p><a:p><a:r>)" +
                                 stated + R"(<a:t>Second line</a:t></a:r></a:p>)"));
  Session session = open(bytes);
  take(session, "shape_style", R"({"slideId":"slide1","elementIds":["slide1-2"],"style":50})");
  expect_save_keeps_deck(session, "shape_style 50");
}

// Letters filled with a gradient whose stops name theme slots: the text's
// colour is its first stop's, linked to that slot as a read of the saved
// schemeClr stops links it; a design then moves both alike.
TEST(WrittenLooksSaveReopen, AGradientOfThemeSlotsOnLettersKeepsItsFirstStopsLink) {
  const std::string bytes =
      deck_of({{"Title and Content", kContentTree}},
              placeholder_sp("2", R"(<p:ph type="title"/>)",
                             "<a:lstStyle/><a:p><a:r><a:rPr lang=\"en-US\"/><a:t>Title</a:t></a:r></a:p>"));
  Session session = open(bytes);
  take(session, "text_gradient_fill",
       R"({"slideId":"slide1","elementId":"slide1-2","gradient":{"angle":45,"scaled":false,)"
       R"("stops":[{"position":0,"color":"lt1"},{"position":100,"color":"accent1"}]}})");
  expect_save_keeps_deck(session, "text_gradient_fill");
  take(session, "theme_apply", R"({"themeId":"berlin"})");
  expect_save_keeps_deck(session, "text_gradient_fill; theme_apply berlin");
}

// Runs in the text colour tx1 on body levels drawn in grey and orange: a link given to
// the whole text, or text typed at its end, leaves every run naming tx1 as
// the source did (none turns into the colour by value, the second level's
// runs included, which state it over their level's grey), so that a design
// read from the file moves them as it moves them in the session.
TEST(WrittenLooksSaveReopen, RunsInTheTextColourKeepNamingItWhenRewritten) {
  const std::string body = placeholder_sp(
      "3", R"(<p:ph idx="1"/>)",
      R"(<a:lstStyle><a:lvl1pPr><a:defRPr><a:solidFill><a:srgbClr val="5D5F64"/></a:solidFill></a:defRPr></a:lvl1pPr>)"
      R"(<a:lvl2pPr><a:defRPr><a:solidFill><a:srgbClr val="F89728"/></a:solidFill></a:defRPr></a:lvl2pPr>)"
      R"(</a:lstStyle><a:p><a:endParaRPr/></a:p>)",
      kBodyBox);
  const std::string run =
      R"(<a:rPr lang="en-US" sz="2400"><a:solidFill><a:schemeClr val="tx1"/></a:solidFill></a:rPr>)";
  // An empty first paragraph whose end states the text colour darkened.
  const std::string darkened_end =
      R"(<a:p><a:endParaRPr lang="en-US" sz="1700"><a:solidFill><a:schemeClr val="tx1"><a:lumMod val="90000"/>)"
      R"(<a:lumOff val="10000"/></a:schemeClr></a:solidFill></a:endParaRPr></a:p>)";
  const std::string bytes = deck_of(
      {{"Title and Content", placeholder_sp("2", R"(<p:ph type="title"/>)", "", kTitleBox) + body}},
      placeholder_sp("3", R"(<p:ph idx="1"/>)",
                     "<a:lstStyle/>" + darkened_end + "<a:p><a:r>" + run +
                         R"(<a:t>The issues are:</a:t></a:r></a:p><a:p><a:pPr lvl="1"/><a:r>)" +
                         run + R"(<a:t>leave</a:t></a:r></a:p><a:p><a:pPr lvl="1"/><a:r>)" + run +
                         "<a:t>holidays</a:t></a:r></a:p>"));
  const struct {
    const char* op;
    const char* params;
  } edits[] = {
      {"text_format", R"({"slideId":"slide1","elementId":"slide1-3","format":{"link":{"kind":"url","url":"https://example.com/"}}})"},
      {"text_splice", R"({"slideId":"slide1","elementId":"slide1-3","at":31,"insert":" swept"})"},
  };
  for (const auto& edit : edits) {
    Session session = open(bytes);
    take(session, edit.op, edit.params);
    const std::string slide = saved_part(session, "/ppt/slides/slide1.xml");
    EXPECT_EQ(slide.find("srgbClr"), std::string::npos) << edit.op << "\n" << slide;
    take(session, "theme_apply", R"({"themeId":"berlin"})");
    expect_save_keeps_deck(session, std::string(edit.op) + "; theme_apply berlin");
  }
}

// Texts without letters given a gallery style: a title of three empty
// paragraphs, whose first end states a size and a theme colour and whose
// second names the heading font, shows the style's colour on every end; an
// empty text box whose own first level draws the dark text colour shows that
// colour, link and all. Each saved package reads back what the session shows.
TEST(WrittenLooksSaveReopen, ATextWithoutLettersShowsAGalleryStylesColourOnceSaved) {
  const std::string ends =
      R"(<a:lstStyle/><a:p><a:endParaRPr lang="en-US" sz="2000"><a:solidFill><a:schemeClr val="accent2"/>)"
      R"(</a:solidFill></a:endParaRPr></a:p><a:p><a:endParaRPr lang="en-US"><a:latin typeface="+mj-lt"/>)"
      R"(</a:endParaRPr></a:p><a:p/>)";
  const std::string text_box =
      R"(<p:sp><p:nvSpPr><p:cNvPr id="3" name="Box"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>)"
      R"(<p:spPr><a:xfrm><a:off x="100" y="100"/><a:ext cx="4000000" cy="2000000"/></a:xfrm>)"
      R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr/><a:lstStyle><a:lvl1pPr>)"
      R"(<a:defRPr sz="1800"><a:solidFill><a:schemeClr val="tx1"/></a:solidFill></a:defRPr></a:lvl1pPr>)"
      R"(</a:lstStyle><a:p><a:endParaRPr lang="en-US"/></a:p></p:txBody></p:sp>)";
  const std::string bytes =
      deck_of({{"Title and Content", kContentTree}}, placeholder_sp("2", R"(<p:ph type="title"/>)", ends) + text_box);
  const struct {
    const char* element;
    const char* style;
  } styled[] = {{"slide1-2", "30"}, {"slide1-2", "1"}, {"slide1-3", "1"}, {"slide1-3", "30"}};
  for (const auto& edit : styled) {
    Session session = open(bytes);
    take(session, "shape_style",
         std::string(R"({"slideId":"slide1","elementIds":[")") + edit.element + R"("],"style":)" + edit.style + "}");
    expect_save_keeps_deck(session, std::string("shape_style ") + edit.style + " on " + edit.element);
  }
}

// Runs stating by value a typeface and a colour other than those the master's
// title level draws (Calibri over the theme's heading font, Calibri Light):
// the copy a duplicate makes writes them again, and keeps stating them, as
// the text shows them only because its runs do; so for a later edit of the
// copy's text.
TEST(WrittenLooksSaveReopen, RunsStatingATypefaceByValueKeepItOnADuplicate) {
  const std::string stated = R"(<a:rPr lang="en-US"><a:solidFill><a:srgbClr val="000000"/></a:solidFill>)"
                             R"(<a:latin typeface="Calibri"/></a:rPr>)";
  const std::string bytes = deck_of(
      {{"Title and Content", kContentTree}},
      placeholder_sp("2", R"(<p:ph type="title"/>)", "<a:lstStyle/><a:p><a:r>" + stated + "<a:t>Title</a:t></a:r></a:p>"),
      R"(<p:titleStyle><a:lvl1pPr><a:defRPr sz="4400"><a:solidFill><a:schemeClr val="tx2"/></a:solidFill>)"
      R"(<a:latin typeface="+mj-lt"/></a:defRPr></a:lvl1pPr></p:titleStyle><p:bodyStyle/><p:otherStyle/>)");
  Session session = open(bytes);
  const json::Value answer = take(session, "slide_duplicate", R"({"slideId":"slide1"})");
  const json::Value& slide = *answer.get("slide");
  const std::string copy = saved_part(session, "/ppt/slides/slide2.xml");
  EXPECT_NE(copy.find(R"(typeface="Calibri")"), std::string::npos) << copy;
  expect_save_keeps_deck(session, "slide_duplicate");
  take(session, "text_splice",
       R"({"slideId":")" + slide.get("id")->as_string() + R"(","elementId":")" +
           slide.get("elements")->as_array().at(0).get("id")->as_string() + R"(","at":5,"insert":" copied"})");
  expect_save_keeps_deck(session, "slide_duplicate; text_splice");
}

// A body whose first paragraphs state the text colour tx1 and whose last, on
// the second level, states none: on layouts whose second level draws orange
// it shows orange, and moved to a layout whose first level draws orange and
// whose second draws tx1 (the master's), or reset on it, every character
// shows tx1, which the text then shows as its own colour, as a read of the
// saved slide gives it.
TEST(WrittenLooksSaveReopen, RunsThatAllComeToShowTheTextColourShowItAsTheTexts) {
  const auto body_of_layout = [](const std::string& levels) {
    return placeholder_sp("2", R"(<p:ph type="title"/>)", "", kTitleBox) +
           placeholder_sp("3", R"(<p:ph idx="1"/>)", "<a:lstStyle>" + levels + "</a:lstStyle><a:p><a:endParaRPr/></a:p>",
                          kBodyBox);
  };
  const std::string grey_then_orange =
      R"(<a:lvl1pPr><a:defRPr><a:solidFill><a:srgbClr val="5D5F64"/></a:solidFill></a:defRPr></a:lvl1pPr>)"
      R"(<a:lvl2pPr><a:defRPr><a:solidFill><a:srgbClr val="F89728"/></a:solidFill></a:defRPr></a:lvl2pPr>)";
  const std::string orange_first =
      R"(<a:lvl1pPr><a:defRPr><a:solidFill><a:srgbClr val="F89728"/></a:solidFill></a:defRPr></a:lvl1pPr>)";
  const std::string run = R"(<a:rPr lang="en-US"><a:solidFill><a:schemeClr val="tx1"/></a:solidFill></a:rPr>)";
  const std::string bytes = deck_of(
      {{"Orange Second", body_of_layout(grey_then_orange)}, {"Orange First", body_of_layout(orange_first)}},
      placeholder_sp("3", R"(<p:ph idx="1"/>)",
                     R"(<a:lstStyle/><a:p><a:pPr lvl="1"/><a:r>)" + run + R"(<a:t>Stated one</a:t></a:r></a:p>)" +
                         R"(<a:p><a:pPr lvl="1"/><a:r>)" + run + R"(<a:t>Stated two</a:t></a:r></a:p>)" +
                         R"(<a:p><a:pPr lvl="1"/><a:r><a:rPr lang="en-US"/><a:t>Unstated</a:t></a:r></a:p>)"),
      R"(<p:titleStyle/><p:bodyStyle><a:lvl1pPr><a:defRPr sz="2800"/></a:lvl1pPr><a:lvl2pPr><a:defRPr>)"
      R"(<a:solidFill><a:schemeClr val="tx1"/></a:solidFill></a:defRPr></a:lvl2pPr></p:bodyStyle><p:otherStyle/>)");
  {
    Session session = open(bytes);
    const std::string to = layout_reopen::layout_id(roundtrip::snapshot_deck(session), 1);
    take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":")" + to + R"("})");
    expect_save_keeps_deck(session, "slide_apply_layout");
    take(session, "theme_apply", R"({"themeId":"berlin"})");
    expect_save_keeps_deck(session, "slide_apply_layout; theme_apply berlin");
  }
  {
    Session session = open(bytes);
    take(session, "theme_apply", R"({"themeId":"office-theme"})");
    take(session, "slide_reset", R"({"slideIds":["slide1"]})");
    expect_save_keeps_deck(session, "theme_apply office-theme; slide_reset");
  }
}

// Runs naming the text colour tx1 beside a text whose colour is stated by
// value at the same black (a text box's own first level, a title's layout
// level): each keeps its link, so that moved to a layout mapping tx1 to the
// light colour those runs turn light in the session as a read of the saved
// slide gives them, and the rest stay black.
TEST(WrittenLooksSaveReopen, RunsNamingTheTextColourBesideAFixedBlackKeepTheirLink) {
  const std::string runs =
      R"(<a:p><a:r><a:rPr lang="en-US"><a:solidFill><a:schemeClr val="tx1"/></a:solidFill></a:rPr><a:t>linked </a:t>)"
      R"(</a:r><a:r><a:rPr lang="en-US"><a:solidFill><a:schemeClr val="accent1"/></a:solidFill></a:rPr>)"
      R"(<a:t>accent </a:t></a:r><a:r><a:rPr lang="en-US"/><a:t>plain</a:t></a:r></a:p>)";
  const std::string black_level =
      R"(<a:lstStyle><a:lvl1pPr><a:defRPr><a:solidFill><a:srgbClr val="000000"/></a:solidFill></a:defRPr>)"
      R"(</a:lvl1pPr></a:lstStyle>)";
  const std::string text_box =
      R"(<p:sp><p:nvSpPr><p:cNvPr id="3" name="Box"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>)"
      R"(<p:spPr><a:xfrm><a:off x="100" y="100"/><a:ext cx="4000000" cy="2000000"/></a:xfrm>)"
      R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr/>)" +
      black_level + runs + "</p:txBody></p:sp>";
  const std::string black_title = placeholder_sp("2", R"(<p:ph type="title"/>)",
                                                 black_level + "<a:p><a:endParaRPr/></a:p>", kTitleBox) +
                                  placeholder_sp("3", R"(<p:ph idx="1"/>)", "", kBodyBox);
  const struct {
    const char* label;
    std::string bytes;
  } decks[] = {
      {"text box", deck_of({{"Title and Content", kContentTree}, {"Dark", kContentTree, kDarkMap}}, text_box)},
      {"title", deck_of({{"Title and Content", black_title}, {"Dark", black_title, kDarkMap}},
                        placeholder_sp("2", R"(<p:ph type="title"/>)", "<a:lstStyle/>" + runs))},
  };
  for (const auto& deck : decks) {
    Session session = open(deck.bytes);
    const std::string dark = layout_reopen::layout_id(roundtrip::snapshot_deck(session), 1);
    take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":")" + dark + R"("})");
    expect_save_keeps_deck(session, std::string("slide_apply_layout on the ") + deck.label);
  }
}

// Texts without letters in text boxes, given a gallery style whose text colour
// is not the one their markup gives them (their own first level's, through a
// slide's map of its own, or the one a text box inherits): a read takes such a
// text's style from its list levels, so the colour is stated at the first.
TEST(WrittenLooksSaveReopen, ALetterlessTextBoxStatesAStylesColourAtItsFirstLevel) {
  const auto box = [](const std::string& list, const std::string& paragraphs) {
    return R"(<p:sp><p:nvSpPr><p:cNvPr id="3" name="Box"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>)"
           R"(<p:spPr><a:xfrm><a:off x="100" y="100"/><a:ext cx="4000000" cy="2000000"/></a:xfrm>)"
           R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr/>)" +
           list + paragraphs + "</p:txBody></p:sp>";
  };
  const std::string tx1_level =
      R"(<a:lstStyle><a:lvl1pPr><a:defRPr sz="1800"><a:solidFill><a:schemeClr val="tx1"/></a:solidFill>)"
      R"(<a:latin typeface="Arial"/></a:defRPr></a:lvl1pPr></a:lstStyle>)";
  const std::string second_level_only =
      R"(<a:lstStyle><a:lvl2pPr><a:defRPr sz="1400"/></a:lvl2pPr></a:lstStyle>)";
  const std::string empty = R"(<a:p><a:endParaRPr lang="en-US"/></a:p>)";
  const std::string two_ends = R"(<a:p><a:endParaRPr lang="en-US"/></a:p><a:p><a:endParaRPr lang="en-US"/></a:p>)";
  const struct {
    const char* label;
    std::string tree;
    bool dark;
  } boxes[] = {
      {"own level in tx1 on a dark slide", box(tx1_level, empty), true},
      {"own level in tx1", box(tx1_level, empty), false},
      {"no list style", box("<a:lstStyle/>", empty), false},
      {"a second level only", box(second_level_only, empty), false},
      {"two empty paragraphs", box("<a:lstStyle/>", two_ends), true},
  };
  for (const auto& entry : boxes) {
    const std::string bytes = deck_of({{"Title and Content", kContentTree}}, entry.tree);
    for (const char* style : {"1", "30"}) {
      Session session = entry.dark ? open_on_dark_slide(bytes) : open(bytes);
      take(session, "shape_style",
           std::string(R"({"slideId":"slide1","elementIds":["slide1-3"],"style":)") + style + "}");
      // A text without characters shows its colour through its style alone,
      // which the comparison of characters does not reach (the plain text
      // colour tx1 is the colour a text box inherits, with or without a link).
      const auto style_of = [](const json::Value& deck) {
        const json::Value& style = *deck.get("slides")->as_array().at(0).get("elements")->as_array().at(0).get("style");
        const json::Value* link = style.get("colorTheme");
        const std::string named = link != nullptr ? json::to_compact(*link) : "-";
        return style.get("color")->as_string() + " " + (named == R"({"scheme":"tx1","slot":"dk1"})" ? "-" : named);
      };
      const std::string shown = style_of(roundtrip::snapshot_deck(session));
      EXPECT_EQ(style_of(layout_reopen::saved_deck(session)), shown) << style << " on a box with " << entry.label;
      expect_save_keeps_deck(session, std::string("shape_style ") + style + " on a box with " + entry.label);
    }
  }
}

// A title whose first line break follows an empty run that states nothing,
// before runs naming tx1, over a layout title drawn in grey and in Arial: a
// read takes the runs for not sharing one colour, so the title shows the grey
// its layout gives and the runs their tx1. Rewritten by an edit (a typeface
// replaced, a format over the whole text), the saved title keeps that run
// before its break and reads back so.
TEST(WrittenLooksSaveReopen, AnEmptyRunBeforeALineBreakStaysThroughARewrite) {
  const std::string grey_title = placeholder_sp(
      "2", R"(<p:ph type="title"/>)",
      R"(<a:lstStyle><a:lvl1pPr><a:defRPr><a:solidFill><a:schemeClr val="tx1"><a:lumMod val="75000"/>)"
      R"(<a:lumOff val="25000"/></a:schemeClr></a:solidFill><a:latin typeface="Arial"/></a:defRPr></a:lvl1pPr>)"
      R"(</a:lstStyle><a:p><a:endParaRPr/></a:p>)",
      kTitleBox);
  const std::string linked = R"(<a:rPr lang="de-DE"><a:solidFill><a:schemeClr val="tx1"/></a:solidFill></a:rPr>)";
  const std::string title = placeholder_sp(
      "2", R"(<p:ph type="title"/>)",
      R"(<a:lstStyle/><a:p><a:r><a:rPr lang="de-DE" dirty="0"/><a:t/></a:r><a:br><a:rPr lang="de-DE" dirty="0"/></a:br>)"
      "<a:r>" + linked + "<a:t>Das</a:t></a:r><a:br>" + linked + "</a:br><a:r>" + linked +
          R"(<a:t>Charisma</a:t></a:r></a:p>)");
  const std::string bytes =
      deck_of({{"Title and Content", grey_title + placeholder_sp("3", R"(<p:ph idx="1"/>)", "", kBodyBox)}}, title);
  const struct {
    const char* op;
    const char* params;
  } edits[] = {
      {"fonts_replace", R"({"from":"Arial","to":"Verdana"})"},
      {"text_format", R"({"slideId":"slide1","elementId":"slide1-2","format":{"italic":true}})"},
  };
  for (const auto& edit : edits) {
    Session session = open(bytes);
    take(session, edit.op, edit.params);
    const std::string slide = saved_part(session, "/ppt/slides/slide1.xml");
    EXPECT_NE(slide.find("<a:t/></a:r><a:br>"), std::string::npos) << edit.op << "\n" << slide;
    expect_save_keeps_deck(session, edit.op);
  }
}

// A gallery style gives a title whose runs name the text colour tx1, and one
// run red, over a layout title in grey, its black text by value: the saved runs state that black by value
// (the tx1 their source names draws the same black only under this map, and
// parts from it under a map or design that gives tx1 another colour).
TEST(WrittenLooksSaveReopen, AStylesBlackByValueReplacesRunsNamingTheTextColour) {
  const std::string linked = R"(<a:rPr lang="en-US"><a:solidFill><a:schemeClr val="tx1"/></a:solidFill></a:rPr>)";
  const std::string grey_title = placeholder_sp(
      "2", R"(<p:ph type="title"/>)",
      R"(<a:lstStyle><a:lvl1pPr><a:defRPr><a:solidFill><a:schemeClr val="tx1"><a:lumMod val="75000"/>)"
      R"(<a:lumOff val="25000"/></a:schemeClr></a:solidFill></a:defRPr></a:lvl1pPr></a:lstStyle><a:p><a:endParaRPr/></a:p>)",
      kTitleBox);
  const std::string bytes = deck_of(
      {{"Title and Content", grey_title + placeholder_sp("3", R"(<p:ph idx="1"/>)", "", kBodyBox)}},
      placeholder_sp("2", R"(<p:ph type="title"/>)",
                     "<a:lstStyle/><a:p><a:r>" + linked +
                         R"(<a:t>Linked </a:t></a:r><a:r><a:rPr lang="en-US"><a:solidFill><a:srgbClr val="E30916"/>)"
                         R"(</a:solidFill></a:rPr><a:t>red </a:t></a:r><a:r>)" +
                         linked + "<a:t>linked again</a:t></a:r></a:p>"));
  for (const char* style : {"1", "50"}) {
    Session session = open(bytes);
    take(session, "shape_style",
         std::string(R"({"slideId":"slide1","elementIds":["slide1-2"],"style":)") + style + "}");
    const std::string slide = saved_part(session, "/ppt/slides/slide1.xml");
    EXPECT_EQ(slide.find(R"(schemeClr val="tx1")"), std::string::npos) << style << "\n" << slide;
    expect_save_keeps_deck(session, std::string("shape_style ") + style);
  }
}

}  // namespace
}  // namespace slides::cli
