// Designs, font sets and colour sets on small decks built here
// (theme_edit_fixtures.h), saved and opened again: a run that states no
// typeface or colour keeps following what it inherits in the saved markup
// (no typeface or colour of the design written on it), so that a later font
// set reaches it; a run that states a colour by value keeps that colour,
// whatever the theme colour its text's list style names comes to give.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "cli/theme_edit_fixtures.h"
#include "model/deck_lookups.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using roundtrip::expect_save_keeps_deck;
using roundtrip::saved_package;
using roundtrip::session_of;
using roundtrip::take;
using theme_edits::Edit;
using theme_edits::one_theme_deck;
using theme_edits::saved_shape_markup;

const model::TextElement& text_named(const model::Deck& deck, std::string_view text) {
  for (const model::Element& element : deck.slides[0].elements) {
    const auto* found = std::get_if<model::TextElement>(&element);
    if (found != nullptr && found->text == text) return *found;
  }
  ADD_FAILURE() << "no text " << text;
  static const model::TextElement none;
  return none;
}

// The one-theme deck with a clip art placeholder of idx 5 on its layout, which
// the deck does not list, and a slide placeholder bound to it by that idx.
DeckFixture held_clip_art_deck() {
  DeckFixture fixture = one_theme_deck();
  fixture.replace("/ppt/slideLayouts/slideLayout1.xml", "</p:spTree>",
                  pptx::testing::placeholder_sp("12", R"(<p:ph type="clipArt" idx="5"/>)",
                                                R"(<a:p><a:r><a:rPr lang="en-US"/><a:t>Clip art</a:t></a:r></a:p>)",
                                                "<p:spPr>" + theme_edits::box(4000000, 2800000) + "</p:spPr>") +
                      "</p:spTree>");
  fixture.replace("/ppt/slides/slide1.xml", "</p:spTree>",
                  pptx::testing::placeholder_sp("7", R"(<p:ph idx="5"/>)",
                                                R"(<a:p><a:r><a:rPr lang="en-US"/><a:t>Clip text</a:t></a:r></a:p>)") +
                      "</p:spTree>");
  return fixture;
}

// A title, a body, a text box and a placeholder bound by its idx to a shape
// its layout's list leaves out (clip art), whose runs state no typeface (the
// title's follows the theme's heading font, the others its body font): a
// design, then a font set, writes no typeface on them, and each shows the
// font set's font for its slot, in the session and in the saved deck.
TEST(ThemeEditsSaveLinks, RunsStatingNoTypefaceKeepFollowingTheThemeFontsThroughADesign) {
  const std::vector<std::vector<Edit>> chains = {
      {{"theme_apply", R"({"themeId":"office-theme"})"}},
      {{"theme_apply", R"({"themeId":"office-theme"})"}, {"theme_fonts", R"({"fontsId":"consolas-verdana"})"}},
      {{"theme_apply", R"({"themeId":"ion"})"}, {"theme_fonts", R"({"fontsId":"twcenmt-rockwell"})"}},
      {{"theme_fonts", R"({"fontsId":"consolas-verdana"})"}},
      {{"theme_colors", R"({"colorsId":"green"})"}, {"theme_fonts", R"({"fontsId":"consolas-verdana"})"}},
  };
  for (const std::vector<Edit>& chain : chains) {
    std::string trail = "runs stating no typeface:";
    Session session = session_of(held_clip_art_deck());
    for (const Edit& edit : chain) {
      take(session, edit.op, edit.params);
      trail += " " + edit.op + " " + edit.params;
    }
    SCOPED_TRACE(trail);
    const model::Deck& deck = *session.document.deck;
    EXPECT_EQ(text_named(deck, "First title").style.fontFamily, deck.theme.fonts.major);
    EXPECT_EQ(text_named(deck, "Body text").style.fontFamily, deck.theme.fonts.minor);
    EXPECT_EQ(text_named(deck, "Clip text").style.fontFamily, deck.theme.fonts.minor);
    const std::string part(opc::part_text(saved_package(session), "/ppt/slides/slide1.xml").value());
    for (const std::string_view id : {"2", "3", "4", "7"}) {
      const std::string shape = saved_shape_markup(part, id);
      ASSERT_FALSE(shape.empty()) << id;
      EXPECT_EQ(shape.find("typeface="), std::string::npos) << shape;
    }
    expect_save_keeps_deck(session, trail);
  }
}

// A text box whose list style gives tx1, whose first run states a red by
// value and whose second states black by value, the colour tx1 gives: under
// a dark design, which maps tx1 to a light colour, and on a layout of the
// dark colour map, the second run stays black in the session and in its
// saved markup, and a run stating no colour shows the light tx1.
TEST(ThemeEditsSaveLinks, ARunStatingTheInheritedColourByValueKeepsItUnderADarkDesign) {
  const std::string list =
      R"(<a:lstStyle><a:lvl1pPr><a:defRPr><a:solidFill><a:schemeClr val="tx1"/></a:solidFill></a:defRPr></a:lvl1pPr>)"
      R"(</a:lstStyle>)";
  const auto run = [](std::string_view text, std::string_view color) {
    std::string fill;
    if (!color.empty()) fill = R"(<a:solidFill><a:srgbClr val=")" + std::string(color) + R"("/></a:solidFill>)";
    return R"(<a:r><a:rPr lang="en-US">)" + fill + "</a:rPr><a:t>" + std::string(text) + "</a:t></a:r>";
  };
  DeckFixture fixture = one_theme_deck();
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
      pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)", "<a:p>" + run("Title", "") + "</a:p>") +
      pptx::testing::placeholder_sp(
          "4", "",
          list + "<a:p>" + run("Red ", "C00000") + run("black", "000000") + "</a:p><a:p>" + run("plain", "") + "</a:p>",
          "<p:spPr>" + theme_edits::box(100000, 2400000) + "</p:spPr>"));
  fixture.parts["/ppt/slideLayouts/slideLayout2.xml"] = pptx::testing::layout_xml("Dark", "");
  fixture.replace("/ppt/slideLayouts/slideLayout2.xml", "<a:masterClrMapping/>", theme_edits::kDarkOverride);
  fixture.parts["/ppt/slideLayouts/_rels/slideLayout2.xml.rels"] =
      pptx::testing::rels({{"rId1", "slideMaster", "../slideMasters/slideMaster1.xml"}});
  fixture.add_rels("/ppt/slideMasters/_rels/slideMaster1.xml.rels",
                   {{"rId3", "slideLayout", "../slideLayouts/slideLayout2.xml"}});
  fixture.replace("/ppt/slideMasters/slideMaster1.xml", R"(<p:sldLayoutId id="2147483649" r:id="rId1"/>)",
                  R"(<p:sldLayoutId id="2147483649" r:id="rId1"/><p:sldLayoutId id="2147483650" r:id="rId3"/>)");
  const std::vector<std::vector<Edit>> chains = {
      {{"slide_apply_layout", ""}},
      {{"theme_apply", R"({"themeId":"graphite"})"}},
      {{"theme_apply", R"({"themeId":"graphite"})"}, {"theme_fonts", R"({"fontsId":"consolas-verdana"})"}},
      {{"theme_apply", R"({"themeId":"graphite"})"}, {"theme_colors", R"({"colorsId":"blue"})"}},
  };
  for (const std::vector<Edit>& chain : chains) {
    std::string trail = "a run stating black:";
    Session session = session_of(fixture);
    for (const Edit& edit : chain) {
      std::string params = edit.params;
      // The layout of the dark colour map.
      if (edit.op == "slide_apply_layout") {
        const model::Deck& deck = *session.document.deck;
        for (const model::Layout& layout : deck.layouts) {
          if (layout.name == "Dark") params = R"({"slideId":")" + deck.slides[0].id + R"(","layoutId":")" + layout.id + R"("})";
        }
        ASSERT_FALSE(params.empty()) << "the deck has the dark layout";
      }
      take(session, edit.op, params);
      trail += " " + edit.op + " " + params;
    }
    SCOPED_TRACE(trail);
    const model::Deck& deck = *session.document.deck;
    ASSERT_NE(deck.theme.colors.lt1, "#000000");
    const model::TextElement& box = text_named(deck, "Red black\nplain");
    std::string shown_black;
    std::string shown_plain;
    size_t at = 0;
    for (const model::TextRun& piece : box.runs) {
      const std::string color = piece.color.value_or(box.style.color);
      for (size_t i = 0; i < piece.text.size(); ++i, ++at) {
        if (at == 4) shown_black = color;
        if (at == 10) shown_plain = color;
      }
    }
    if (box.runs.empty()) shown_black = shown_plain = box.style.color;
    EXPECT_EQ(shown_black, "#000000");
    EXPECT_NE(shown_plain, "#000000");
    const std::string part(opc::part_text(saved_package(session), "/ppt/slides/slide1.xml").value());
    const std::string shape = saved_shape_markup(part, "4");
    const size_t black = shape.find("<a:t>black</a:t>");
    ASSERT_NE(black, std::string::npos) << shape;
    const size_t props = shape.rfind("<a:rPr", black);
    EXPECT_NE(shape.substr(props, black - props).find(R"(<a:srgbClr val="000000"/>)"), std::string::npos) << shape;
    expect_save_keeps_deck(session, trail);
  }
}

// A text box on the second master's slide, whose theme sets headings and
// body in Calibri (the first theme's body font), whose first run states
// Calibri by value, its second names the body font (+mn-lt) and its third the
// heading font (+mj-lt): a read shows the three in one typeface. A design, which puts the slide on the
// master it rebuilds, and a font set after it leave the first in Calibri in
// the session and in its saved markup, while the others follow the theme
// fonts they name.
TEST(ThemeEditsSaveLinks, ARunStatingTheBodyFontByValueKeepsItBesideOneNamingThatThemeFont) {
  const auto run = [](std::string_view text, std::string_view face) {
    return R"(<a:r><a:rPr lang="en-US"><a:latin typeface=")" + std::string(face) + R"("/></a:rPr><a:t>)" +
           std::string(text) + "</a:t></a:r>";
  };
  DeckFixture fixture = theme_edits::two_theme_deck();
  for (const std::string_view face : {R"(<a:latin typeface="Georgia"/>)", R"(<a:latin typeface="Verdana"/>)"}) {
    fixture.replace("/ppt/theme/theme2.xml", face, R"(<a:latin typeface="Calibri"/>)");
  }
  fixture.parts["/ppt/slides/slide2.xml"] = pptx::testing::slide_xml(
      pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)", "<a:p>" + run("Title", "+mj-lt") + "</a:p>") +
      pptx::testing::placeholder_sp(
          "4", "", "<a:p>" + run("calibri ", "Calibri") + run("minor ", "+mn-lt") + run("major", "+mj-lt") + "</a:p>",
          "<p:spPr>" + theme_edits::box(100000, 2400000) + "</p:spPr>"));
  const std::vector<std::vector<Edit>> chains = {
      {{"theme_apply", R"({"themeId":"office-theme"})"}},
      {{"theme_apply", R"({"themeId":"office-theme"})"}, {"theme_fonts", R"({"fontsId":"timesnewroman-arial"})"}},
      {{"theme_apply", R"({"themeId":"ion"})"}},
      {{"theme_apply", R"({"themeId":"ion"})"}, {"theme_fonts", R"({"fontsId":"twcenmt-rockwell"})"}},
  };
  for (const std::vector<Edit>& chain : chains) {
    std::string trail = "a run stating Calibri by value:";
    Session session = session_of(fixture);
    for (const Edit& edit : chain) {
      take(session, edit.op, edit.params);
      trail += " " + edit.op + " " + edit.params;
    }
    SCOPED_TRACE(trail);
    const model::Deck& deck = *session.document.deck;
    ASSERT_EQ(deck.slides.size(), 2u);
    const model::ThemeFonts& fonts = model::theme_of_layout(deck, deck.slides[1].layoutId).fonts;
    const model::TextElement* box = nullptr;
    for (const model::Element& element : deck.slides[1].elements) {
      const auto* text = std::get_if<model::TextElement>(&element);
      if (text != nullptr && text->text == "calibri minor major") box = text;
    }
    ASSERT_NE(box, nullptr);
    std::string shown;
    for (const model::TextRun& piece : box->runs) {
      for (size_t i = 0; i < piece.text.size(); ++i) shown += piece.font.value_or(box->style.fontFamily) + "|";
    }
    std::string expected;
    const std::pair<size_t, std::string> pieces[] = {{8, "Calibri"}, {6, fonts.minor}, {5, fonts.major}};
    for (const auto& [count, face] : pieces) {
      for (size_t i = 0; i < count; ++i) expected += face + "|";
    }
    EXPECT_EQ(shown, expected);
    const std::string part(opc::part_text(saved_package(session), "/ppt/slides/slide2.xml").value());
    const std::string shape = saved_shape_markup(part, "4");
    const auto props_of = [&](std::string_view text) {
      const size_t at = shape.find("<a:t>" + std::string(text) + "</a:t>");
      if (at == std::string::npos) return std::string();
      const size_t props = shape.rfind("<a:rPr", at);
      return shape.substr(props, at - props);
    };
    EXPECT_NE(props_of("calibri ").find(R"(<a:latin typeface="Calibri"/>)"), std::string::npos) << shape;
    EXPECT_NE(props_of("minor ").find(R"(<a:latin typeface="+mn-lt"/>)"), std::string::npos) << shape;
    EXPECT_NE(props_of("major").find(R"(<a:latin typeface="+mj-lt"/>)"), std::string::npos) << shape;
    expect_save_keeps_deck(session, trail);
  }
}

}  // namespace
}  // namespace slides::cli
