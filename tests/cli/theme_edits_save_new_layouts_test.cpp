// Slides put on new layouts, on small decks built here (theme_edit_fixtures.h),
// each saved and opened again: by a design, a title takes the geometry and fill
// of its new layout, no slide of two masters in use is left without a layout,
// and a layout moved to another master leaves its slide number to the master's;
// put on a layout of another master, a text box takes that master's theme.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "base/base64.h"
#include "cli/layout_reopen_fixtures.h"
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
using theme_edits::two_theme_deck;
using theme_edits::replaced_filled_layout_title_deck;

// The deck without its layouts and the slides' layout ids: a layout the save
// keeps under another id, as it declares, is compared no further.
json::Value without_layout_ids(json::Value deck) {
  deck.as_object().erase("layouts");
  for (json::Value& slide : deck.as_object()["slides"].as_array()) slide.as_object().erase("layoutId");
  return deck;
}

// The text of the layout part a save of the session writes that holds the
// name; none where no layout part does.
std::optional<std::string> saved_layout_named(Session& session, std::string_view layout_name) {
  const opc::Package package = saved_package(session);
  for (const auto& [name, part] : package.parts) {
    std::string text = part.str();
    if (name.rfind("/ppt/slideLayouts/slideLayout", 0) == 0 && text.find(layout_name) != std::string::npos) {
      return text;
    }
  }
  return std::nullopt;
}

// A design that puts a slide on a new layout: the slide's title showed the
// rounded box and fill its old layout passed on and shows what the new one
// passes on, nothing; a fill the title states itself stays. The saved slide
// reads back so.
TEST(ThemeEditsSave, ASlideTitleShowsTheGeometryAndFillOfItsNewLayout) {
  for (const bool own_fill : {false, true}) {
    for (const char* design : {"office-theme", "office-2013-2022-theme"}) {
      const std::string trail = std::string(design) + (own_fill ? ", title filled itself" : "");
      SCOPED_TRACE(trail);
      Session session = session_of(replaced_filled_layout_title_deck(own_fill));
      const auto title = [&]() -> const model::TextElement& {
        return std::get<model::TextElement>(session.document.deck->slides[0].elements[0]);
      };
      ASSERT_EQ(title().preset, own_fill ? "" : "roundRect");
      take(session, "theme_apply", std::string(R"({"themeId":")") + design + R"("})");
      ASSERT_EQ(session.document.deck->layouts.front().name, "Title Slide");
      EXPECT_EQ(title().preset, "");
      EXPECT_TRUE(title().paths.empty());
      EXPECT_EQ(title().fill, own_fill ? std::optional<std::string>("#C00000") : std::nullopt);
      expect_save_keeps_deck(session, trail);
    }
  }
}

// A design over two masters moves the second master's layout onto the first,
// written into a part of its own, whose title passes on a rounded box filled
// white at half transparency: the part states them, so that its slide's
// title and the one added on it, which state neither, show them after the
// save as in the session.
TEST(ThemeEditsSave, ALayoutMovedToAnotherMasterStillPassesOnItsTitlesGeometryAndFill) {
  DeckFixture fixture = two_theme_deck();
  // A layout of no type, so that the design keeps it apart from the first
  // master's, holding its two placeholders alone (a save writes no other
  // shapes of a moved layout).
  fixture.parts["/ppt/slideLayouts/slideLayout2.xml"] = pptx::testing::layout_xml(
      "Second layout",
      pptx::testing::placeholder_sp(
          "2", R"(<p:ph type="title"/>)", "<a:p><a:endParaRPr/></a:p>",
          R"(<p:spPr><a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom>)"
          R"(<a:solidFill><a:srgbClr val="FFFFFF"><a:alpha val="50000"/></a:srgbClr></a:solidFill></p:spPr>)") +
          pptx::testing::placeholder_sp("3", R"(<p:ph idx="1"/>)", "<a:p><a:endParaRPr/></a:p>"));
  fixture.replace("/ppt/slideLayouts/slideLayout2.xml", R"( type="title")", "");
  Session session = session_of(fixture);
  take(session, "slide_add", R"({"layoutId":"slideLayout2"})");
  take(session, "theme_apply", R"({"themeId":"office-theme"})");
  const model::Deck& deck = *session.document.deck;
  ASSERT_EQ(deck.slides.size(), 3u);
  for (size_t s = 1; s < 3; ++s) {
    SCOPED_TRACE(deck.slides[s].id);
    const auto& title = std::get<model::TextElement>(deck.slides[s].elements.at(0));
    ASSERT_EQ(title.placeholder, model::PlaceholderKind::Title);
    EXPECT_EQ(title.preset, "roundRect");
    EXPECT_EQ(title.fill, std::optional<std::string>("#FFFFFF"));
    EXPECT_EQ(title.fillAlpha, std::optional<int64_t>(50));
  }
  // The save notes the slides' new layout ids, which leave the slides out of
  // its comparison: the titles are compared here.
  const json::Value saved = layout_reopen::saved_deck(session);
  for (size_t s = 1; s < 3; ++s) {
    SCOPED_TRACE(s);
    for (std::string_view key : {"preset", "fill", "fillAlpha"}) {
      EXPECT_EQ(layout_reopen::field(saved, s, 0, key), layout_reopen::field(roundtrip::snapshot_deck(session), s, 0, key))
          << key;
    }
  }
  expect_save_keeps_deck(session, "a moved layout's filled title", without_layout_ids);
}

// A design moves the second master's layout onto the first, written into a
// part of its own: its title's first level keeps what its run properties
// state beyond what the layout's levels hold (an outline of a gradient, the
// East Asian typeface, a shadow), each in its place around the fill and Latin
// typeface written, and the slide's title reads back with the outline the
// session shows.
TEST(ThemeEditsSave, ALayoutWrittenAfreshByADesignKeepsWhatItsLevelsRunsStateBeyondItsLevels) {
  const std::string outline =
      R"(<a:ln w="12700"><a:gradFill><a:gsLst><a:gs pos="0"><a:schemeClr val="accent1"/></a:gs>)"
      R"(<a:gs pos="100000"><a:schemeClr val="tx2"/></a:gs></a:gsLst><a:lin ang="2700000" scaled="1"/></a:gradFill>)"
      R"(<a:prstDash val="sysDash"/></a:ln>)";
  const std::string shadow = R"(<a:effectLst><a:outerShdw blurRad="38100" dist="38100" dir="2700000">)"
                             R"(<a:srgbClr val="000000"/></a:outerShdw></a:effectLst>)";
  const std::string east_asian = R"(<a:ea typeface="MS Mincho"/>)";
  const std::string title = pptx::testing::placeholder_sp(
      "2", R"(<p:ph type="title"/>)",
      R"(<a:lstStyle><a:lvl1pPr><a:defRPr sz="3600" b="1">)" + outline +
          R"(<a:solidFill><a:schemeClr val="tx2"/></a:solidFill>)" + shadow + R"(<a:latin typeface="Georgia"/>)" +
          east_asian + "</a:defRPr></a:lvl1pPr></a:lstStyle><a:p/>",
      R"(<p:spPr><a:xfrm><a:off x="457200" y="274638"/><a:ext cx="8229600" cy="1143000"/></a:xfrm></p:spPr>)");
  // The second master's layout, of no type and holding its placeholders
  // alone: a design moves it onto the first master, into a part of its own.
  DeckFixture fixture = two_theme_deck();
  fixture.parts["/ppt/slideLayouts/slideLayout2.xml"] = pptx::testing::layout_xml(
      "Second layout", title + pptx::testing::placeholder_sp("3", R"(<p:ph idx="1"/>)", "<a:p><a:endParaRPr/></a:p>"));
  fixture.replace("/ppt/slideLayouts/slideLayout2.xml", R"( type="title")", "");
  Session session = session_of(fixture);
  const auto title_outline = [&] {
    return std::get<model::TextElement>(session.document.deck->slides.back().elements.front()).style.outline;
  };
  ASSERT_TRUE(title_outline().has_value());
  take(session, "theme_apply", R"({"themeId":"office-theme"})");
  ASSERT_TRUE(title_outline().has_value());
  const std::optional<std::string> part = saved_layout_named(session, "Second layout");
  ASSERT_TRUE(part.has_value());
  EXPECT_NE(part->find(outline + R"(<a:solidFill>)"), std::string::npos) << *part;
  EXPECT_NE(part->find(shadow + R"(<a:latin typeface="Georgia"/>)" + east_asian), std::string::npos) << *part;
  // The save notes the slide's new layout id, which leaves the slide out of
  // its comparison: the title's style is compared here.
  const json::Value saved = layout_reopen::saved_deck(session);
  EXPECT_EQ(layout_reopen::field(saved, 1, 0, "style"),
            layout_reopen::field(roundtrip::snapshot_deck(session), 1, 0, "style"));
  expect_save_keeps_deck(session, "a moved layout's outlined title", without_layout_ids);
}

// A theme design applied to a deck whose two masters are both in use puts
// every slide on a layout the deck has.
TEST(ThemeEditsSave, ADesignOverTwoMastersInUseLeavesNoSlideWithoutItsLayout) {
  Session session = session_of(two_theme_deck());
  take(session, "theme_apply", R"({"themeId":"office-theme"})");
  const model::Deck& deck = *session.document.deck;
  for (const model::Slide& slide : deck.slides) {
    const bool found = std::any_of(deck.layouts.begin(), deck.layouts.end(),
                                   [&](const model::Layout& layout) { return layout.id == slide.layoutId; });
    EXPECT_TRUE(found) << slide.id << " names " << slide.layoutId;
  }
}

// A design over two masters moves the second master's layout, whose slide
// number states no look of its own, onto the first master: the layout is
// written into a part of its own, and the slide number on its slide shows and
// reads back the alignment, size and colour of the master's slide number, not
// those of the master's text style (left, 18 pt, tx1) that the layout's
// answer shows. The saved layout states no alignment or colour of its own
// (the size it may state is its answer's, which a read of it gives).
TEST(ThemeEditsSave, ALayoutMovedToAnotherMasterLeavesItsSlideNumberToTheMasters) {
  DeckFixture fixture = two_theme_deck();
  const std::string master_number = pptx::testing::placeholder_sp(
      "12", R"(<p:ph type="sldNum" sz="quarter" idx="4"/>)",
      R"(<a:lstStyle><a:lvl1pPr algn="r"><a:defRPr sz="1000"><a:solidFill><a:schemeClr val="accent1"/></a:solidFill></a:defRPr></a:lvl1pPr></a:lstStyle><a:p><a:endParaRPr/></a:p>)",
      "<p:spPr>" + box(6553200, 6356350) + "</p:spPr>");
  for (const char* master : {"/ppt/slideMasters/slideMaster1.xml", "/ppt/slideMasters/slideMaster2.xml"}) {
    fixture.replace(master, "</p:spTree>", master_number + "</p:spTree>");
    fixture.replace(master, "<p:otherStyle><a:lvl1pPr>", R"(<p:otherStyle><a:lvl1pPr algn="l">)");
  }
  // A layout of no type, so that the design keeps it apart from the first master's.
  fixture.replace("/ppt/slideLayouts/slideLayout2.xml", R"( type="title"><p:cSld name="Second layout">)",
                  R"(><p:cSld name="Second layout">)");
  const std::string number_field = R"(<a:p><a:fld id="{B6F15528-21DE-4FAA-801E-634DDDAF4B2B}" type="slidenum"><a:rPr lang="en-US"/><a:t>2</a:t></a:fld></a:p>)";
  fixture.replace("/ppt/slideLayouts/slideLayout2.xml", "</p:spTree>",
                  pptx::testing::placeholder_sp("12", R"(<p:ph type="sldNum" sz="quarter" idx="12"/>)",
                                                "<a:lstStyle/>" + number_field) +
                      "</p:spTree>");
  fixture.replace("/ppt/slides/slide2.xml", "</p:spTree>",
                  pptx::testing::placeholder_sp("12", R"(<p:ph type="sldNum" sz="quarter" idx="12"/>)",
                                                "<a:lstStyle/>" + number_field) +
                      "</p:spTree>");
  Session session = session_of(fixture);
  take(session, "theme_apply", R"({"themeId":"office-2013-2022-theme"})");
  const model::Deck& deck = *session.document.deck;
  ASSERT_EQ(deck.masters.size(), 1u);
  const model::TextElement* number = roundtrip::placeholder_text(deck.slides[1], model::PlaceholderKind::Number);
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->align, model::ParagraphAlign::Right);
  EXPECT_EQ(number->style.fontSize, 10.0);
  EXPECT_EQ(number->style.colorTheme, (model::ThemeColorRef{"accent1", {}, std::nullopt}));
  // The kept layout is saved under a new id, as the save declares.
  expect_save_keeps_deck(session, "office-2013-2022-theme", without_layout_ids);
  const std::optional<std::string> text = saved_layout_named(session, "Second layout");
  ASSERT_TRUE(text.has_value());
  const size_t number_at = text->find(R"(type="sldNum")");
  ASSERT_NE(number_at, std::string::npos);
  const std::string shape = text->substr(number_at, text->find("</p:sp>", number_at) - number_at);
  EXPECT_EQ(shape.find("algn="), std::string::npos) << shape;
  EXPECT_EQ(shape.find("Clr"), std::string::npos) << shape;
}

// A design that moves a slide from the second master to a layout of the
// first, where neither layout nor master has a slide number: the slide's
// number, which took its box from its old master, keeps that box as its own,
// as the saved slide states it and a read finds it.
TEST(ThemeEditsSave, ASlideNumberLeftWithoutABoxToInheritKeepsItsOwn) {
  DeckFixture fixture = two_theme_deck();
  fixture.replace("/ppt/slideMasters/slideMaster2.xml", "</p:spTree>",
                  pptx::testing::placeholder_sp("12", R"(<p:ph type="sldNum" sz="quarter" idx="4"/>)",
                                                "<a:lstStyle/><a:p><a:endParaRPr/></a:p>",
                                                "<p:spPr>" + box(6553200, 6356350) + "</p:spPr>") +
                      "</p:spTree>");
  fixture.replace("/ppt/slides/slide2.xml", "</p:spTree>",
                  pptx::testing::placeholder_sp(
                      "12", R"(<p:ph type="sldNum" sz="quarter" idx="4"/>)",
                      R"(<a:lstStyle/><a:p><a:fld id="{B6F15528-21DE-4FAA-801E-634DDDAF4B2B}" type="slidenum"><a:rPr lang="en-US"/><a:t>2</a:t></a:fld></a:p>)") +
                      "</p:spTree>");
  for (const char* design : {"office-theme", "office-2013-2022-theme"}) {
    SCOPED_TRACE(design);
    Session session = session_of(fixture);
    const auto number = [&]() -> const model::TextElement* {
      for (const model::Element& element : session.document.deck->slides[1].elements) {
        const auto* text = std::get_if<model::TextElement>(&element);
        if (text != nullptr && text->placeholder == model::PlaceholderKind::Number) return text;
      }
      return nullptr;
    };
    ASSERT_NE(number(), nullptr);
    ASSERT_TRUE(number()->inherited);
    const model::Transform was = number()->transform;
    take(session, "theme_apply", std::string(R"({"themeId":")") + design + R"("})");
    ASSERT_NE(number(), nullptr);
    EXPECT_FALSE(number()->inherited);
    EXPECT_EQ(number()->transform, was);
    expect_save_keeps_deck(session, design);
  }
}

// A design that keeps a layout it has no successor for, one whose subtitle
// states no size and whose master has no subtitle: the layout's subtitle
// takes the size of the new master's body, which the saved layout states, and
// so does the empty subtitle of a slide on it. The slide kept the size the
// layout passed on as read.
TEST(ThemeEditsSave, AnEmptySubtitleOnAKeptLayoutTakesTheSizeTheLayoutNowStates) {
  DeckFixture fixture;
  fixture.parts["/ppt/slideMasters/slideMaster1.xml"] = pptx::testing::master_xml(
      pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)", "<a:lstStyle/><a:p><a:endParaRPr/></a:p>",
                                    "<p:spPr>" + box(457200, 274680) + "</p:spPr>") +
      pptx::testing::placeholder_sp("3", R"(<p:ph type="body"/>)", "<a:lstStyle/><a:p><a:endParaRPr/></a:p>",
                                    "<p:spPr>" + box(457200, 1604520) + "</p:spPr>"));
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] = pptx::testing::layout_xml(
      "Centered Text", pptx::testing::placeholder_sp("10", R"(<p:ph type="subTitle"/>)",
                                                     R"(<a:lstStyle/><a:p><a:pPr algn="ctr"/><a:endParaRPr/></a:p>)",
                                                     "<p:spPr>" + box(457200, 274680) + "</p:spPr>"));
  fixture.replace("/ppt/slideLayouts/slideLayout1.xml", R"(type="title")", R"(type="objOnly")");
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(pptx::testing::placeholder_sp(
      "2", R"(<p:ph type="subTitle"/>)", "<a:lstStyle/><a:p><a:endParaRPr/></a:p>"));
  Session session = session_of(fixture);
  const auto subtitle = [&]() -> const model::TextElement& {
    return std::get<model::TextElement>(session.document.deck->slides.front().elements.front());
  };
  ASSERT_EQ(subtitle().placeholder, model::PlaceholderKind::Subtitle);
  const double was = subtitle().style.fontSize;
  take(session, "theme_apply", R"({"themeId":"office-theme"})");
  const model::Deck& deck = *session.document.deck;
  const model::Layout* layout = nullptr;
  for (const model::Layout& each : deck.layouts) {
    if (each.id == deck.slides.front().layoutId) layout = &each;
  }
  ASSERT_NE(layout, nullptr);
  ASSERT_EQ(layout->name, "Centered Text");
  ASSERT_EQ(layout->placeholders.size(), 1u);
  ASSERT_TRUE(layout->placeholders.front().fontSize.has_value());
  ASSERT_NE(*layout->placeholders.front().fontSize, was);
  EXPECT_EQ(subtitle().style.fontSize, *layout->placeholders.front().fontSize);
  expect_save_keeps_deck(session, "office-theme");
}

// A design that keeps a layout whose part holds placeholder shapes its list
// leaves out (a chart placeholder with a box, geometry and fill of its own, a
// clip art placeholder with a box) writes that layout into a part of its own:
// the part keeps those shapes, so slide texts bound to them by idx, stating
// nothing, keep the box, geometry and fill they showed, after the save as
// before it.
TEST(ThemeEditsSave, AKeptLayoutKeepsThePlaceholderShapesItsListLeavesOut) {
  DeckFixture fixture = two_theme_deck();
  // A layout of no type, so that the design keeps it apart from the first master's.
  fixture.replace("/ppt/slideLayouts/slideLayout2.xml", R"( type="title"><p:cSld name="Second layout">)",
                  R"(><p:cSld name="Second layout">)");
  const std::string chart_look =
      R"(<p:spPr><a:xfrm><a:off x="914400" y="1828800"/><a:ext cx="2743200" cy="1371600"/></a:xfrm><a:prstGeom prst="ellipse"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val="C00000"/></a:solidFill></p:spPr>)";
  const std::string clip_art =
      R"(<p:sp><p:nvSpPr><p:cNvPr id="5" name="Clip Art 4"/><p:cNvSpPr><a:spLocks noGrp="1"/></p:cNvSpPr><p:nvPr><p:ph type="clipArt" idx="11"/></p:nvPr></p:nvSpPr><p:spPr><a:xfrm><a:off x="4572000" y="1828800"/><a:ext cx="3657600" cy="2743200"/></a:xfrm></p:spPr><p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:endParaRPr lang="en-US"/></a:p></p:txBody></p:sp>)";
  fixture.replace("/ppt/slideLayouts/slideLayout2.xml", "</p:spTree>",
                  pptx::testing::placeholder_sp("4", R"(<p:ph type="chart" idx="10"/>)",
                                                "<a:lstStyle/><a:p><a:endParaRPr/></a:p>", chart_look) +
                      clip_art + "</p:spTree>");
  fixture.replace("/ppt/slides/slide2.xml", "</p:spTree>",
                  pptx::testing::placeholder_sp("12", R"(<p:ph type="body" idx="10"/>)",
                                                "<a:lstStyle/><a:p><a:r><a:t>Bound</a:t></a:r></a:p>") +
                      pptx::testing::placeholder_sp("13", R"(<p:ph idx="11"/>)",
                                                    "<a:lstStyle/><a:p><a:r><a:t>Clip</a:t></a:r></a:p>") +
                      "</p:spTree>");
  for (const char* design : {"office-theme", "office-2013-2022-theme"}) {
    SCOPED_TRACE(design);
    Session session = session_of(fixture);
    const auto bound_in = [](const Session& in, uint32_t idx) -> const model::TextElement* {
      for (const model::Element& element : in.document.deck->slides[1].elements) {
        const auto* text = std::get_if<model::TextElement>(&element);
        if (text != nullptr && text->placeholderIdx == idx) return text;
      }
      return nullptr;
    };
    const auto bound = [&](uint32_t idx) { return bound_in(session, idx); };
    ASSERT_NE(bound(10), nullptr);
    ASSERT_NE(bound(11), nullptr);
    ASSERT_EQ(bound(10)->preset, "ellipse");
    ASSERT_EQ(bound(10)->fill, std::optional<std::string>("#C00000"));
    ASSERT_EQ(bound(10)->transform.x, 914400);
    ASSERT_EQ(bound(11)->transform.x, 4572000);
    take(session, "theme_apply", std::string(R"({"themeId":")") + design + R"("})");
    ASSERT_EQ(session.document.deck->masters.size(), 1u);
    ASSERT_NE(bound(10), nullptr);
    EXPECT_EQ(bound(10)->preset, "ellipse");
    // The save notes the slide's layout as read back under another id; the
    // texts bound to the shapes read back as shown all the same.
    const json::Value saved = roundtrip::reply(session, roundtrip::request("deck_save", {}));
    ASSERT_TRUE(roundtrip::ok(saved));
    auto bytes = base64::decode(saved.get("data")->as_string());
    ASSERT_TRUE(bytes.ok());
    auto reopened = open_session(std::move(bytes).value(), "saved", std::nullopt);
    ASSERT_TRUE(reopened.ok());
    for (uint32_t idx : {10u, 11u}) {
      SCOPED_TRACE(idx);
      const model::TextElement* read = bound_in(reopened.value(), idx);
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(read->transform, bound(idx)->transform);
      EXPECT_EQ(read->preset, bound(idx)->preset);
      EXPECT_EQ(read->fill, bound(idx)->fill);
    }
    // The kept layout is saved under a new id, as the save declares.
    expect_save_keeps_deck(session, design, without_layout_ids);
    const std::optional<std::string> text = saved_layout_named(session, "Second layout");
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find(R"(<p:ph type="chart" idx="10"/>)"), std::string::npos) << *text;
    EXPECT_NE(text->find(R"(<p:ph type="clipArt" idx="11"/>)"), std::string::npos) << *text;
  }
}

// A slide put on a layout of another master: its text box takes the typeface
// and text colour of that master's theme and colour map, in the session as in
// the file, and so do its placeholders.
TEST(ThemeEditsSave, ATextBoxOnALayoutOfAnotherMasterTakesItsTheme) {
  Session session = session_of(two_theme_deck());
  const json::Value moved = take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":"slideLayout2"})");
  const json::Array& elements = moved.get("slide")->get("elements")->as_array();
  const auto box = std::find_if(elements.begin(), elements.end(),
                                [](const json::Value& e) { return e.get("id")->as_string() == "slide1-4"; });
  ASSERT_NE(box, elements.end());
  EXPECT_EQ(box->get("style")->get("fontFamily")->as_string(), "Verdana");
  EXPECT_EQ(box->get("style")->get("color")->as_string(), "#F0F0F0");
  expect_save_keeps_deck(session, "slide on the second master's layout");
}

}  // namespace
}  // namespace slides::cli
