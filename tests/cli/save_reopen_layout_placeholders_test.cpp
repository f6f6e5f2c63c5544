// Layout placeholders of a new deck, each saved and opened again: one added to
// a layout and the placeholder a new slide on it takes, and layout placeholder
// sizes cleared: the saved package must read back the sizes and colours the
// session shows.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cli/save_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "model/deck.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using roundtrip::expect_save_keeps_deck;
using roundtrip::session_of;
using roundtrip::take;
using roundtrip::snapshot_deck;
using save_reopen::saved_and_reopened;
using save_reopen::corpus_deck;
using save_reopen::field;

// A placeholder added to a layout of a new deck, and the placeholder a new
// slide on that layout takes from it, read back with the size and colour the
// session shows, whether the theme changes before the placeholder is added,
// after it, or not at all. Helena's master holds a body placeholder of 28
// points and no subtitle, and its text styles state no size.
TEST(SaveReopen, APlaceholderAddedToALayoutShowsOnANewSlideAsItReadsBack) {
  struct Case {
    std::string_view kind;
    std::string_view layout;
  };
  const Case cases[] = {
      {"title", "blank"},          {"subtitle", "section-header"}, {"subtitle", "blank"}, {"body", "title-only"},
      {"picture", "title-only"}, {"date", "blank"},              {"footer", "blank"},   {"number", "section-header"},
  };
  enum class Theme { Unchanged, Before, After };
  for (const Case& c : cases) {
    for (const Theme theme : {Theme::Unchanged, Theme::Before, Theme::After}) {
      const std::string trail = std::string(c.kind) + " on " + std::string(c.layout) +
                                (theme == Theme::Before  ? ", archway applied before"
                                 : theme == Theme::After ? ", archway applied after"
                                                         : "");
      SCOPED_TRACE(trail);
      Session session = new_session();
      take(session, "deck_new", R"({"themeId":"helena"})");
      if (theme == Theme::Before) take(session, "theme_apply", R"({"themeId":"archway"})");
      take(session, "placeholder_insert",
           R"({"layoutId":")" + std::string(c.layout) + R"(","kind":")" + std::string(c.kind) + R"("})");
      if (theme == Theme::After) take(session, "theme_apply", R"({"themeId":"archway"})");
      take(session, "slide_add", R"({"layoutId":")" + std::string(c.layout) + R"("})");
      take(session, "header_footer_set", R"({"date":{"text":"d"},"footer":"F","number":true})");
      const json::Value shown = snapshot_deck(session);
      const json::Value read = saved_and_reopened(session);
      ASSERT_TRUE(read.is_object());
      // The new slide's placeholder of the kind, as shown and as read back.
      const auto style_of = [&](const json::Value& deck) {
        const json::Value& slide = deck.get("slides")->as_array().back();
        for (const json::Value& element : slide.get("elements")->as_array()) {
          if (field(element, "placeholder") == "\"" + std::string(c.kind) + "\"") return field(element, "style");
        }
        return std::string("-");
      };
      ASSERT_NE(style_of(shown), "-");
      EXPECT_EQ(style_of(read), style_of(shown));
      // A new deck's id is made up afresh when its package is read.
      const auto without_id = [](json::Value deck) {
        deck.as_object().erase("id");
        return deck;
      };
      roundtrip::expect_same_decks(without_id(shown), without_id(read), json::Value(json::Array{}), trail);
    }
  }
}

// The title layout of a design that colours its title slide's text (badge: a
// dark brown by value; dune: light text on its dark title slide), given a
// placeholder here whose part states the design's colour: a body added to it
// (bound to the master's body) on a new slide, or a placeholder of another
// kind put in the subtitle's place, which the first slide's subtitle binds to
// by its idx. Each slide placeholder shows that colour, as the saved deck
// reads it back, not the text colour of the master's style.
TEST(SaveReopen, APlaceholderMadeOnADesignsTitleLayoutShowsTheColourItsPartStates) {
  struct Case {
    std::string_view design;
    std::vector<std::pair<std::string_view, std::string_view>> edits;
  };
  const Case cases[] = {
      {"badge", {{"placeholder_insert", R"({"layoutId":"title","kind":"body"})"}, {"slide_add", R"({"layoutId":"title"})"}}},
      {"dune", {{"placeholder_insert", R"({"layoutId":"title","kind":"body"})"}, {"slide_add", R"({"layoutId":"title"})"}}},
      {"badge",
       {{"placeholder_remove", R"({"layoutId":"title","kind":"subtitle"})"},
        {"placeholder_insert", R"({"layoutId":"title","kind":"date"})"}}},
      {"dune",
       {{"placeholder_remove", R"({"layoutId":"title","kind":"subtitle"})"},
        {"placeholder_insert", R"({"layoutId":"title","kind":"body"})"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.design) + ", " + std::string(c.edits.front().first));
    Session session = new_session();
    take(session, "deck_new", R"({"themeId":")" + std::string(c.design) + R"("})");
    for (const auto& [op, params] : c.edits) take(session, std::string(op), std::string(params));
    const json::Value shown = snapshot_deck(session);
    const json::Value read = saved_and_reopened(session);
    ASSERT_TRUE(read.is_object());
    const auto styles = [](const json::Value& deck) {
      std::vector<std::string> out;
      for (const json::Value& slide : deck.get("slides")->as_array()) {
        for (const json::Value& element : slide.get("elements")->as_array()) {
          out.push_back(field(element, "placeholder") + " " + field(element, "style"));
        }
      }
      return out;
    };
    EXPECT_EQ(styles(read), styles(shown));
    // The subtitle or body shows the colour of the title beside it.
    const json::Array& elements = shown.get("slides")->as_array().back().get("elements")->as_array();
    ASSERT_GE(elements.size(), 2u);
    EXPECT_EQ(field(*elements.back().get("style"), "color"), field(*elements.front().get("style"), "color"));
  }
}

// A picture placeholder added to a layout whose master has none, on a master
// whose body style names the heading font and whose other-text style the body
// font: a new slide's picture shows the other-text style's typeface, as its
// saved part reads, whether or not a design replaced the theme first.
TEST(SaveReopen, APictureAddedToALayoutTakesTheOtherTextStylesTypeface) {
  for (const bool design : {false, true}) {
    SCOPED_TRACE(design ? "archway applied first" : "own theme");
    pptx::testing::DeckFixture fixture;
    fixture.replace("/ppt/slideMasters/slideMaster1.xml", "<p:bodyStyle/><p:otherStyle/>",
                    R"(<p:bodyStyle><a:lvl1pPr><a:defRPr><a:latin typeface="+mj-lt"/></a:defRPr></a:lvl1pPr>)"
                    R"(</p:bodyStyle><p:otherStyle><a:lvl1pPr><a:defRPr><a:latin typeface="+mn-lt"/></a:defRPr>)"
                    R"(</a:lvl1pPr></p:otherStyle>)");
    Session session = session_of(fixture);
    if (design) take(session, "theme_apply", R"({"themeId":"archway"})");
    take(session, "placeholder_insert", R"({"layoutId":"slideLayout1","kind":"picture"})");
    take(session, "slide_add", R"({"layoutId":"slideLayout1"})");
    const model::Deck& deck = *session.document.deck;
    const model::TextElement* picture =
        roundtrip::placeholder_text(deck.slides.back(), model::PlaceholderKind::Picture);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->style.fontFamily, deck.theme.fonts.minor);
    expect_save_keeps_deck(session, "picture added");
  }
}

// A layout placeholder whose size is cleared shows, on the layout and on a
// new slide, the size its saved part reads back with: in default.pptx the
// master's text styles state sizes; a new Helena deck's master states none and
// passes its body placeholder's size on to the title layout's subtitle.
TEST(SaveReopen, AClearedLayoutPlaceholderSizeReadsBackAsShown) {
  std::vector<std::pair<std::string, std::optional<std::string>>> decks = {{"helena", std::nullopt}};
  if (std::optional<std::string> bytes = corpus_deck("default.pptx")) decks.emplace_back("default.pptx", *bytes);
  for (const auto& [name, bytes] : decks) {
    SCOPED_TRACE(name);
    Session session = new_session();
    if (bytes) {
      auto opened = open_session(*bytes, "corpus", std::nullopt);
      ASSERT_TRUE(opened.ok());
      session = std::move(opened).value();
    } else {
      take(session, "deck_new", R"({"themeId":"helena"})");
    }
    std::string trail = name + ", sizes cleared and a slide added on";
    const json::Value before = snapshot_deck(session);
    for (const json::Value& layout : before.get("layouts")->as_array()) {
      const std::string id = layout.get("id")->as_string();
      for (const json::Value& placeholder : layout.get("placeholders")->as_array()) {
        take(session, "placeholder_update",
             R"({"target":{"kind":"layout","id":")" + id + R"("},"kind":)" + field(placeholder, "kind") +
                 R"(,"idx":)" + field(placeholder, "idx") + R"(,"fontSize":null})");
      }
      take(session, "slide_add", R"({"layoutId":")" + id + R"("})");
      trail += " " + id;
    }
    // A new deck's id is made up afresh when its package is read.
    expect_save_keeps_deck(session, trail, [](json::Value deck) {
      deck.as_object().erase("id");
      return deck;
    });
  }
}

}  // namespace
}  // namespace slides::cli
