// Designs over slides and layouts with colour maps of their own, on small decks
// built here (theme_edit_fixtures.h), each saved and opened again: a slide's
// stated map, an own map a design makes inherited, and a subtitle and a title
// that show their colours through the slide's map.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/color_maps.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "cli/theme_edit_fixtures.h"
#include "model/deck_lookups.h"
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
using theme_edits::kDarkOverride;
using theme_edits::dark_blank_layout_deck;

// A slide whose part states the colour map it inherits (the read leaves it
// out) keeps stating it when a design gives its master another map: the
// session shows the slide's map, and its title in the colour that map gives,
// as the saved slide reads back.
TEST(ThemeEditsSave, ASlidesStatedColourMapOutlivesItsMastersNewMap) {
  const std::string light = R"(<a:overrideClrMapping bg1="lt1" tx1="dk1" bg2="lt2" tx2="dk2" accent1="accent1" accent2="accent2" accent3="accent3" accent4="accent4" accent5="accent5" accent6="accent6" hlink="hlink" folHlink="folHlink"/>)";
  for (const char* design : {"berlin", "office-theme"}) {
    SCOPED_TRACE(design);
    DeckFixture fixture = one_theme_deck();
    fixture.replace("/ppt/slides/slide1.xml", "<a:masterClrMapping/>", light);
    Session session = session_of(fixture);
    ASSERT_FALSE(session.document.deck->slides[0].colorMap.has_value());
    take(session, "theme_apply", std::string(R"({"themeId":")") + design + R"("})");
    const model::Deck& deck = *session.document.deck;
    const model::ColorMapping stated{"lt1", "dk1", "lt2", "dk2"};
    if (!(catalogue::master_color_map(deck, &deck.masters[0]) == stated)) {
      EXPECT_EQ(deck.slides[0].colorMap, stated);
    }
    EXPECT_EQ(std::get<model::TextElement>(deck.slides[0].elements[0]).style.color, deck.theme.colors.dk1);
    expect_save_keeps_deck(session, design);
  }
}

// A layout or slide with a dark colour map of its own, under a design whose
// master gives that map, shows no map of its own, as its part reads back; a
// light design then shows it again, as does an undo. The slide's part keeps
// its override.
TEST(ThemeEditsSave, AnOwnColourMapADesignMakesInheritedShowsNoneAndComesBack) {
  const model::ColorMapping dark{"dk1", "lt1", "dk2", "lt2"};
  for (const bool layout : {true, false}) {
    const std::string part = layout ? "/ppt/slideLayouts/slideLayout1.xml" : "/ppt/slides/slide1.xml";
    SCOPED_TRACE(part);
    DeckFixture fixture = one_theme_deck();
    fixture.replace(part, "<a:masterClrMapping/>", kDarkOverride);
    Session session = session_of(fixture);
    const auto own = [&]() {
      const model::Deck& deck = *session.document.deck;
      return layout ? model::layout_by_id(deck, "slideLayout1")->colorMap : deck.slides[0].colorMap;
    };
    ASSERT_EQ(own(), dark);
    take(session, "theme_apply", R"({"themeId":"berlin"})");
    const model::Deck& deck = *session.document.deck;
    ASSERT_EQ(catalogue::master_color_map(deck, &deck.masters[0]), dark);
    EXPECT_FALSE(own().has_value());
    expect_save_keeps_deck(session, "berlin");
    if (!layout) {
      EXPECT_NE(std::string(saved_package(session).parts.at(part)).find(kDarkOverride), std::string::npos);
    }
    take(session, "history_undo", "{}");
    EXPECT_EQ(own(), dark);
    take(session, "history_redo", "{}");
    EXPECT_FALSE(own().has_value());
    take(session, "theme_apply", R"({"themeId":"office-theme"})");
    EXPECT_EQ(own(), dark);
    expect_save_keeps_deck(session, "office-theme");
  }
}

// A slide whose part states the dark map its dark "Title Slide" layout gives:
// a design rebuilds that layout light, the slide shows its stated map, and
// its subtitle, which shows what its binding passes on, shows it through
// that map, as the saved slide reads back.
TEST(ThemeEditsSave, ASubtitleShowsItsBindingThroughTheSlidesStatedMapAfterADesign) {
  DeckFixture fixture = one_theme_deck();
  const std::string layout = "/ppt/slideLayouts/slideLayout1.xml";
  fixture.replace(layout, R"(<p:cSld name="First layout">)", R"(<p:cSld name="Title Slide">)");
  fixture.replace(layout, "<a:masterClrMapping/>", kDarkOverride);
  fixture.replace(layout, R"(<p:ph idx="1"/></p:nvPr></p:nvSpPr><p:spPr/>)",
                  R"(<p:ph type="subTitle" idx="1"/></p:nvPr></p:nvSpPr><p:spPr>)" + box(1371600, 3886200) + "</p:spPr>");
  fixture.replace("/ppt/slides/slide1.xml", R"(<p:ph idx="1"/>)", R"(<p:ph type="subTitle" idx="1"/>)");
  fixture.replace("/ppt/slides/slide1.xml", "<a:masterClrMapping/>", kDarkOverride);
  Session session = session_of(fixture);
  take(session, "theme_apply", R"({"themeId":"office-2013-2022-theme"})");
  const model::Deck& deck = *session.document.deck;
  ASSERT_EQ(deck.slides[0].colorMap, (model::ColorMapping{"dk1", "lt1", "dk2", "lt2"}));
  const model::TextElement* subtitle = roundtrip::placeholder_text(deck.slides[0], model::PlaceholderKind::Subtitle);
  ASSERT_NE(subtitle, nullptr);
  EXPECT_EQ(subtitle->style.color, deck.theme.colors.lt1);
  expect_save_keeps_deck(session, "office-2013-2022-theme");
}

// A design that leaves a slide's title bound to nothing, on a slide with a
// colour map of its own: the title shows the master's title colour tx1
// through the slide's map, the theme's lt1, as the saved slide reads back.
TEST(ThemeEditsSave, ATitleLeftUnboundByADesignShowsItsSlidesColourMap) {
  for (const char* design : {"office-theme", "office-2013-2022-theme"}) {
    SCOPED_TRACE(design);
    Session session = session_of(dark_blank_layout_deck());
    const auto title = [&]() -> const model::TextElement& {
      return std::get<model::TextElement>(session.document.deck->slides[0].elements[0]);
    };
    ASSERT_EQ(title().placeholder, model::PlaceholderKind::Title);
    ASSERT_EQ(title().style.color, "#FFFFFF");
    take(session, "theme_apply", std::string(R"({"themeId":")") + design + R"("})");
    const model::Deck& deck = *session.document.deck;
    ASSERT_EQ(title().placeholder, model::PlaceholderKind::Title);
    EXPECT_EQ(title().style.color, deck.theme.colors.lt1);
    EXPECT_EQ(title().style.colorTheme, (model::ThemeColorRef{"lt1", {}, std::string("tx1")}));
    expect_save_keeps_deck(session, design);
  }
}

// A design whose title slide is dark, then other theme colours: the title
// layout's background keeps its link to the design's title slot, so it keeps
// the title look's dark map, and its slide's text stays light, as the saved
// layout (which states that map) draws it.
TEST(ThemeEditsSave, ADarkTitleSlideKeepsItsMapUnderOtherThemeColours) {
  DeckFixture fixture = one_theme_deck();
  fixture.replace("/ppt/slideLayouts/slideLayout1.xml", R"(<p:cSld name="First layout">)",
                  R"(<p:cSld name="Title Slide">)");
  Session session = session_of(fixture);
  take(session, "theme_apply", R"({"themeId":"dune"})");
  const auto title_color = [&] {
    const model::TextElement* title =
        roundtrip::placeholder_text(session.document.deck->slides[0], model::PlaceholderKind::Title);
    return title != nullptr ? title->style.color : std::string("no title");
  };
  ASSERT_EQ(title_color(), session.document.deck->theme.colors.lt1);
  take(session, "theme_colors", R"({"colorsId":"office"})");
  EXPECT_EQ(title_color(), session.document.deck->theme.colors.lt1);
  expect_save_keeps_deck(session, "dune, then the office colours");
}

}  // namespace
}  // namespace slides::cli
