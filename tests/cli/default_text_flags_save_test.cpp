// Text boxes that come onto a slide of a deck whose default text style turns
// bold and italic on: inserted, or pasted from a deck without that style,
// with no bold or italic of their own. Their saved text states both off, and
// the session shows them upright as the saved deck reads back.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/base64.h"
#include "base/json/write.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "model/deck.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"
#include "pptx/read/presentation.h"
#include "support/test_support.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using roundtrip::expect_save_keeps_deck;
using roundtrip::ok;
using roundtrip::reply;
using roundtrip::request;
using roundtrip::session_of;
using roundtrip::snapshot_deck;

const std::string kTextBox =
    R"(<p:sp><p:nvSpPr><p:cNvPr id="4" name="TextBox 3"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr>)"
    R"(<a:xfrm><a:off x="457200" y="457200"/><a:ext cx="3657600" cy="914400"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr>)"
    R"(<p:txBody><a:bodyPr wrap="square"/><a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>Plain words</a:t></a:r></a:p></p:txBody></p:sp>)";

// A deck with one slide holding a text box; with `bold_italic` its default
// text style turns bold and italic on.
DeckFixture text_box_deck(bool bold_italic) {
  DeckFixture fixture;
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(kTextBox);
  if (bold_italic) {
    fixture.replace("/ppt/presentation.xml", "</p:presentation>",
                    R"(<p:defaultTextStyle><a:lvl1pPr><a:defRPr b="1" i="1"/></a:lvl1pPr></p:defaultTextStyle></p:presentation>)");
  }
  return fixture;
}

const model::TextElement& last_text(const Session& session, size_t slide) {
  return std::get<model::TextElement>(session.document.deck->slides.at(slide).elements.back());
}

// What the saved deck reads back of its last slide's last text (its style's
// bold and italic).
std::pair<std::optional<bool>, std::optional<bool>> reopened_flags(const opc::Package& package, size_t slide) {
  auto zip = opc::package_to_zip(package);
  if (!zip.ok()) return {};
  auto read = pptx::read_deck(zip.value(), "deck");
  if (!read.ok() || read.value().deck.slides.size() <= slide) return {};
  const auto* text = std::get_if<model::TextElement>(&read.value().deck.slides[slide].elements.back());
  if (text == nullptr) return {};
  return {text->style.bold, text->style.italic};
}

// The answers give such a text box the style a text box is given on the
// slide, which names no bold or italic; the file still draws it upright, as
// the session shows it: its saved text states both off, and reads back off.
TEST(DefaultTextFlagsSave, NewTextBoxesAnswerNoFlagsAndSaveThemOff) {
  Session plain = session_of(text_box_deck(false));
  const json::Value plain_slide = snapshot_deck(plain).get("slides")->as_array().front();
  const json::Value plain_box = plain_slide.get("elements")->as_array().back();
  ASSERT_EQ(plain_box.get("kind")->as_string(), "text");

  struct Case {
    std::string op;
    json::Object params;
    size_t slide;
  };
  json::Object insert;
  insert.insert_or_assign("slideId", json::Value("slide1"));
  json::Object element;
  element.insert_or_assign("kind", json::Value("text"));
  element.insert_or_assign("text", json::Value("Typed here"));
  element.insert_or_assign("transform", *plain_box.get("transform"));
  insert.insert_or_assign("element", json::Value(std::move(element)));
  json::Object paste;
  paste.insert_or_assign("slideId", json::Value("slide1"));
  json::Array elements;
  elements.push_back(plain_box);
  paste.insert_or_assign("elements", json::Value(std::move(elements)));
  json::Object slide_paste;
  json::Array slides;
  slides.push_back(plain_slide);
  slide_paste.insert_or_assign("slides", json::Value(std::move(slides)));
  const Case cases[] = {{"element_insert", insert, 0}, {"element_paste", paste, 0}, {"slide_paste", slide_paste, 1}};

  for (const Case& c : cases) {
    Session session = session_of(text_box_deck(true));
    // As read, the deck's own text box shows the default's look.
    EXPECT_EQ(last_text(session, 0).style.bold, true) << c.op;
    EXPECT_EQ(last_text(session, 0).style.italic, true) << c.op;
    const json::Value answer = reply(session, request(c.op, c.params));
    ASSERT_TRUE(ok(answer)) << c.op << " " << json::to_compact(answer);
    const json::Value* added = answer.get("element");
    if (added == nullptr && answer.get("elements") != nullptr) added = &answer.get("elements")->as_array().back();
    if (added == nullptr) added = &answer.get("slides")->as_array().back().get("elements")->as_array().back();
    const json::Value& style = *added->get("style");
    EXPECT_EQ(style.get("bold"), nullptr) << c.op << " " << json::to_compact(style);
    EXPECT_EQ(style.get("italic"), nullptr) << c.op << " " << json::to_compact(style);
    EXPECT_EQ(last_text(session, c.slide).style.bold, std::nullopt) << c.op;
    EXPECT_EQ(last_text(session, c.slide).style.italic, std::nullopt) << c.op;
    const opc::Package package = roundtrip::saved_package(session);
    EXPECT_EQ(reopened_flags(package, c.slide), std::make_pair(std::optional<bool>(false), std::optional<bool>(false)))
        << c.op;
    expect_save_keeps_deck(session, c.op);
  }
}

// A drawn shape without text on such a deck, given text: typed, set, or a
// slide number put in. A read of the saved shape gives its text the default
// style's bold and italic, and so does the session.
TEST(DefaultTextFlagsSave, TextPutIntoAShapeWithoutTextShowsTheDefaultsBoldAndItalic) {
  DeckFixture fixture = text_box_deck(true);
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
      R"(<p:sp><p:nvSpPr><p:cNvPr id="4" name="Oval 3"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm>)"
      R"(<a:off x="457200" y="457200"/><a:ext cx="1828800" cy="914400"/></a:xfrm><a:prstGeom prst="ellipse">)"
      R"(<a:avLst/></a:prstGeom><a:solidFill><a:schemeClr val="accent1"/></a:solidFill></p:spPr></p:sp>)");
  const std::string shape = R"("slideId":"slide1","elementId":"slide1-4")";
  const std::pair<std::string, std::string> edits[] = {
      {"text_splice", "{" + shape + R"(,"at":0,"insert":"Typed\nand more"})"},
      {"element_update", "{" + shape + R"(,"text":"Set"})"},
      {"field_insert", "{" + shape + R"(,"field":"slidenum","at":0})"},
  };
  for (const auto& [op, params] : edits) {
    Session session = session_of(fixture);
    roundtrip::take(session, op, params);
    const auto& shown = std::get<model::ShapeElement>(session.document.deck->slides.front().elements.front());
    ASSERT_FALSE(shown.runs.empty()) << op;
    for (const model::TextRun& run : shown.runs) {
      EXPECT_EQ(run.bold, true) << op;
      EXPECT_EQ(run.italic, true) << op;
    }
    expect_save_keeps_deck(session, op);
  }
}

// A shape drawn through the theme's style matrix, without text: text put into
// it takes the colour and theme font its font reference gives (light text on
// the accent fill), before and after a change of the theme's colours, as a
// read of the saved shape gives them; so does the empty run of the text body
// that body settings give it.
TEST(DefaultTextFlagsSave, TextPutIntoAStyledShapeTakesItsFontReferencesLook) {
  DeckFixture fixture = text_box_deck(false);
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
      R"(<p:sp><p:nvSpPr><p:cNvPr id="4" name="Right Arrow 3"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm>)"
      R"(<a:off x="457200" y="457200"/><a:ext cx="2743200" cy="914400"/></a:xfrm><a:prstGeom prst="rightArrow">)"
      R"(<a:avLst/></a:prstGeom></p:spPr><p:style><a:lnRef idx="2"><a:schemeClr val="accent1"/></a:lnRef>)"
      R"(<a:fillRef idx="1"><a:schemeClr val="accent1"/></a:fillRef><a:effectRef idx="0"><a:schemeClr val="accent1"/>)"
      R"(</a:effectRef><a:fontRef idx="minor"><a:schemeClr val="lt1"/></a:fontRef></p:style></p:sp>)");
  const std::string shape = R"("slideId":"slide1","elementId":"slide1-4")";
  const std::string body_insets =
      R"({"slideId":"slide1","elementIds":["slide1-4"],"body":{"insets":{"left":0,"top":0,"right":0,"bottom":0}}})";
  const std::vector<std::vector<std::pair<std::string, std::string>>> edits = {
      {{"text_splice", "{" + shape + R"(,"at":0,"insert":"Typed"})"}},
      {{"element_update", "{" + shape + R"(,"text":"Set\nin two"})"}},
      {{"field_insert", "{" + shape + R"(,"field":"slidenum","at":0})"}},
      {{"theme_colors", R"({"colorsId":"red-violet"})"}, {"text_splice", "{" + shape + R"(,"at":0,"insert":"Typed"})"}},
      {{"theme_fonts", R"({"fontsId":"georgia"})"}, {"text_splice", "{" + shape + R"(,"at":0,"insert":"Typed"})"}},
      {{"text_body_set", body_insets}},
      {{"theme_colors", R"({"colorsId":"red-violet"})"}, {"text_body_set", body_insets}},
  };
  for (const auto& steps : edits) {
    Session session = session_of(fixture);
    std::string trail = "styled shape:";
    for (const auto& [op, params] : steps) {
      roundtrip::take(session, op, params);
      trail += " " + op;
    }
    const model::Deck& deck = *session.document.deck;
    const auto& shown = std::get<model::ShapeElement>(deck.slides.front().elements.front());
    ASSERT_FALSE(shown.runs.empty()) << trail;
    for (const model::TextRun& run : shown.runs) {
      EXPECT_EQ(run.color, deck.theme.colors.lt1) << trail;
      EXPECT_EQ(run.font, deck.theme.fonts.minor) << trail;
    }
    expect_save_keeps_deck(session, trail);
  }
}

// Such a shape given a gallery style: its empty text takes the style's text
// colour, and the typeface its font reference gives with the default style's
// bold and italic, as a read of the saved shape gives them; so does text
// typed into it afterwards.
TEST(DefaultTextFlagsSave, AStyledShapeWithoutTextGivenAGalleryStyleShowsItsFontReferencesTypeface) {
  const std::string arrow =
      R"(<p:sp><p:nvSpPr><p:cNvPr id="4" name="Right Arrow 3"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm>)"
      R"(<a:off x="457200" y="457200"/><a:ext cx="2743200" cy="914400"/></a:xfrm><a:prstGeom prst="rightArrow">)"
      R"(<a:avLst/></a:prstGeom></p:spPr><p:style><a:lnRef idx="2"><a:schemeClr val="accent1"/></a:lnRef>)"
      R"(<a:fillRef idx="1"><a:schemeClr val="accent1"/></a:fillRef><a:effectRef idx="0"><a:schemeClr val="accent1"/>)"
      R"(</a:effectRef><a:fontRef idx="major"><a:schemeClr val="lt1"/></a:fontRef></p:style></p:sp>)";
  const std::string shape = R"("slideId":"slide1","elementId":"slide1-4")";
  const std::string style = R"({"slideId":"slide1","elementIds":["slide1-4"],"style":1})";
  for (const bool flags : {false, true}) {
    for (const bool typed : {false, true}) {
      DeckFixture fixture = text_box_deck(flags);
      fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(arrow);
      Session session = session_of(fixture);
      const std::string trail = std::string(flags ? "bold italic deck" : "plain deck") + (typed ? ", typed" : "");
      roundtrip::take(session, "shape_style", style);
      if (typed) roundtrip::take(session, "text_splice", "{" + shape + R"(,"at":0,"insert":"Typed"})");
      const model::Deck& deck = *session.document.deck;
      const auto& shown = std::get<model::ShapeElement>(deck.slides.front().elements.front());
      ASSERT_FALSE(shown.runs.empty()) << trail;
      for (const model::TextRun& run : shown.runs) {
        EXPECT_EQ(run.font, deck.theme.fonts.major) << trail;
        EXPECT_EQ(run.bold, flags ? std::optional<bool>(true) : std::nullopt) << trail;
        EXPECT_EQ(run.italic, flags ? std::optional<bool>(true) : std::nullopt) << trail;
      }
      expect_save_keeps_deck(session, trail);
    }
  }
}

// A styled shape of a real deck whose text is empty, its paragraph end
// stating nothing (its font reference gives it light text), given a gallery
// style of dark text: the save states the dark colour on the paragraph end,
// which it kept as it stood, so that the shape reads back as the session
// shows it.
TEST(DefaultTextFlagsSave, AnEmptyStyledShapeGivenAGalleryStyleKeepsItsTextColourSaved) {
  const std::vector<std::string> decks = slides::testing::corpus_decks();
  const auto found = std::find_if(decks.begin(), decks.end(),
                                  [](const std::string& path) { return path.ends_with("/shp-shapes.pptx"); });
  if (found == decks.end()) GTEST_SKIP() << "no shp-shapes.pptx in the shared corpus";
  auto opened = open_session(slides::testing::read_file(*found), "corpus", std::nullopt);
  ASSERT_TRUE(opened.ok());
  Session session = std::move(opened).value();
  const auto triangle = [](const Session& of) -> const model::ShapeElement& {
    return std::get<model::ShapeElement>(*model::find_element(of.document.deck->slides.at(1).elements, "slide2-4"));
  };
  ASSERT_TRUE(triangle(session).text.empty());
  ASSERT_EQ(triangle(session).runs.at(0).color, session.document.deck->theme.colors.lt1);
  roundtrip::take(session, "shape_style", R"({"slideId":"slide2","elementIds":["slide2-4"],"style":6})");
  EXPECT_EQ(triangle(session).runs.at(0).color, session.document.deck->theme.colors.dk1);
  // The slide holds what a save declares unsaved (so the whole-deck
  // comparison passes over it): the shape is compared itself.
  const json::Value saved = reply(session, request("deck_save", {}));
  ASSERT_TRUE(ok(saved));
  auto reopened = open_session(base64::decode(saved.get("data")->as_string()).value(), "saved", std::nullopt);
  ASSERT_TRUE(reopened.ok());
  EXPECT_EQ(triangle(reopened.value()).runs, triangle(session).runs);
}

// A run that states bold and italic off in such a deck, turned on by the
// user: its saved text states them on, not the source's off.
TEST(DefaultTextFlagsSave, FlagsARunStatedOffTurnsOnAreSavedOn) {
  DeckFixture fixture = text_box_deck(true);
  std::string box = kTextBox;
  box.replace(box.find(R"(<a:rPr lang="en-US"/>)"), 21, R"(<a:rPr lang="en-US" b="0" i="0"/>)");
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(box);
  const std::string text = R"("slideId":"slide1","elementId":"slide1-4")";
  const std::pair<std::string, std::string> edits[] = {
      {"bold", "{" + text + R"(,"format":{"bold":true}})"},
      {"italic", "{" + text + R"(,"format":{"italic":true}})"},
      {"half bold", "{" + text + R"(,"range":{"start":0,"end":5},"format":{"bold":true}})"},
  };
  for (const auto& [trail, params] : edits) {
    Session session = session_of(fixture);
    EXPECT_EQ(last_text(session, 0).style.bold, false) << trail;
    roundtrip::take(session, "text_format", params);
    expect_save_keeps_deck(session, trail);
  }
}

// The default text style colours its first level in a darkened accent2 and
// sizes it at 24 points; a text box that states nothing shows that look, and
// after an edit of the whole deck the look the new theme gives it, as the
// saved deck reads it back: a theme colour with modifiers is no plain tx1.
TEST(DefaultTextFlagsSave, ATextBoxShowsTheColourAndSizeOfTheDefaultTextStyle) {
  DeckFixture fixture = text_box_deck(false);
  fixture.replace("/ppt/presentation.xml", "</p:presentation>",
                  R"(<p:defaultTextStyle><a:lvl1pPr><a:defRPr sz="2400"><a:solidFill><a:schemeClr val="accent2">)"
                  R"(<a:lumMod val="75000"/></a:schemeClr></a:solidFill></a:defRPr></a:lvl1pPr></p:defaultTextStyle>)"
                  R"(</p:presentation>)");
  const std::vector<std::pair<std::string, std::string>> edits = {
      {"theme_colors", R"({"colorsId":"red-violet"})"},
      {"theme_fonts", R"({"fontsId":"georgia"})"},
      {"theme_apply", R"({"themeId":"savon"})"},
      {"fonts_replace", R"({"from":"Calibri","to":"Georgia"})"},
  };
  for (const auto& [op, params] : edits) {
    SCOPED_TRACE(op);
    Session session = session_of(fixture);
    roundtrip::take(session, op, params);
    const model::TextElement& box = last_text(session, 0);
    EXPECT_EQ(box.style.fontSize, 24.0);
    ASSERT_TRUE(box.style.colorTheme);
    EXPECT_EQ(box.style.colorTheme->slot, "accent2");
    EXPECT_NE(box.style.color, session.document.deck->theme.colors.dk1);
    expect_save_keeps_deck(session, op);
  }
}

// The default text style's first level turns bold on, its second gives
// nothing. A text box whose runs state the bold themselves keeps it when its
// paragraph goes to the second level; one whose runs state none follows the
// level, as the saved deck reads both back.
TEST(DefaultTextFlagsSave, BoldATextBoxsRunsStateStaysOnAnotherListLevel) {
  struct Case {
    std::string_view name;
    std::string_view run_props;
    bool bold_after;
  };
  const Case kCases[] = {
      {"stated", R"(<a:rPr lang="en-US" b="1"/>)", true},
      {"not stated", R"(<a:rPr lang="en-US"/>)", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DeckFixture fixture = text_box_deck(true);
    std::string box = kTextBox;
    box.replace(box.find(R"(<a:rPr lang="en-US"/>)"), 21, c.run_props);
    fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(box);
    Session session = session_of(fixture);
    const auto drawn_bold = [&session] {
      const model::TextElement& text = last_text(session, 0);
      return std::all_of(text.runs.begin(), text.runs.end(), [&](const model::TextRun& run) {
        return run.bold.value_or(text.style.bold == true);
      }) && (!text.runs.empty() || text.style.bold == true);
    };
    EXPECT_TRUE(drawn_bold());
    roundtrip::take(session, "paragraph_format", R"({"slideId":"slide1","elementId":"slide1-4","level":1})");
    EXPECT_EQ(drawn_bold(), c.bold_after);
    expect_save_keeps_deck(session, std::string(c.name));
  }
}

}  // namespace
}  // namespace slides::cli
