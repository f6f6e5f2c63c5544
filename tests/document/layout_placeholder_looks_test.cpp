#include <gtest/gtest.h>

#include <algorithm>

#include "document/binding.h"
#include "document/shared.h"
#include "bare_deck_fixture.h"
#include "document_fixture.h"

namespace slides::document {
namespace {

using testing::bare_deck;
using testing::first_of;
using testing::run_value;

TEST(PlaceholderInsert, TakesTheFirstLevelOfItsMastersTextStyle) {
  CoreDocument made = testing::new_deck_document();
  model::Deck deck = *made.deck;
  deck.rev = 0;
  model::LevelStyle first;
  first.size = 27.0;
  first.align = model::ParagraphAlign::Right;
  deck.masters[0].textStyles.body = {first};
  std::string layout_id;
  for (const model::Layout& layout : deck.layouts) {
    const bool has_body = std::any_of(layout.placeholders.begin(), layout.placeholders.end(),
                                      [](const model::Placeholder& p) { return p.kind == model::PlaceholderKind::Body; });
    if (!has_body && layout_id.empty()) layout_id = layout.id;
  }
  ASSERT_FALSE(layout_id.empty());
  CoreDocument document = open_document(std::move(deck), testing::test_catalogue);
  json::Value answer =
      run_value(document, "placeholder_insert", R"({"layoutId":")" + layout_id + R"(","kind":"body"})");
  const json::Value* placeholder = param(answer, "placeholder");
  ASSERT_TRUE(placeholder != nullptr);
  EXPECT_EQ(testing::compact(param(*placeholder, "fontSize")), "27.0");
  EXPECT_EQ(testing::compact(param(*placeholder, "align")), R"("right")");
}

// A deck whose first master has no subtitle placeholder, a body placeholder of
// 28 points and, when given, a body text style of that size; its last layout
// belongs to that master.
model::Deck deck_of_sized_master(std::optional<double> body_style) {
  model::Deck deck = bare_deck();
  deck.rev = 0;
  model::Master& master = deck.masters[0];
  std::erase_if(master.placeholders,
                [](const model::Placeholder& p) { return p.kind == model::PlaceholderKind::Subtitle; });
  first_of(master.placeholders, model::PlaceholderKind::Body).fontSize = 28.0;
  master.textStyles = {};
  if (body_style) {
    model::LevelStyle first;
    first.size = body_style;
    master.textStyles.body = {first};
  }
  deck.layouts.back().masterId = master.id;
  return deck;
}
// A placeholder added to a layout states the size the slides on that layout
// show, where a package read would give them another. A subtitle whose master
// holds no subtitle binds, read back, to the master's body placeholder and
// shows its size, as a body does: it keeps no size of its own. Nor do other
// kinds, bound to their master placeholder when read back.
TEST(PlaceholderInsert, ASubtitleTakesTheSizeItsSlidesShow) {
  using K = model::PlaceholderKind;
  struct Case {
    const char* name;
    K kind;
    std::optional<double> master_subtitle;  // a master subtitle of that size; none: no master subtitle
    std::optional<double> body_style;       // the master's body text style size
    std::optional<double> own;              // the new placeholder's size
    double shown;                           // the size a new slide's placeholder shows
  };
  const Case cases[] = {
      {"a subtitle on a master without one", K::Subtitle, std::nullopt, std::nullopt, std::nullopt, 28.0},
      {"a subtitle on a master with a sized one", K::Subtitle, 20.0, std::nullopt, std::nullopt, 20.0},
      {"a subtitle under a sized body text style", K::Subtitle, std::nullopt, 32.0, 32.0, 32.0},
      {"a body", K::Body, std::nullopt, std::nullopt, std::nullopt, 28.0},
      {"a title", K::Title, std::nullopt, std::nullopt, std::nullopt, 44.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model::Deck deck = deck_of_sized_master(c.body_style);
    model::Master& master = deck.masters[0];
    first_of(master.placeholders, K::Title).fontSize = 44.0;
    if (c.master_subtitle) {
      model::Placeholder subtitle = first_of(master.placeholders, K::Body);
      subtitle.kind = K::Subtitle;
      subtitle.idx = 0;
      subtitle.fontSize = c.master_subtitle;
      master.placeholders.push_back(subtitle);
    }
    // A layout of the master without any placeholder.
    model::Layout& layout = deck.layouts.back();
    layout.placeholders.clear();
    const std::string layout_id = layout.id;
    CoreDocument document = open_document(std::move(deck), testing::test_catalogue);
    const std::string kind = c.kind == K::Subtitle ? "subtitle" : c.kind == K::Body ? "body" : "title";
    json::Value answer = run_value(document, "placeholder_insert",
                                   R"({"layoutId":")" + layout_id + R"(","kind":")" + kind +
                                       R"(","transform":{"x":1,"y":2,"width":3,"height":4,"rotation":0}})");
    const json::Value* placeholder = param(answer, "placeholder");
    ASSERT_TRUE(placeholder != nullptr);
    EXPECT_EQ(testing::compact(param(*placeholder, "fontSize")),
              c.own ? json::to_compact(json::Value(*c.own)) : "null");
    run_value(document, "slide_add", R"({"layoutId":")" + layout_id + R"("})");
    const model::Slide& slide = document.deck->slides.back();
    ASSERT_EQ(slide.elements.size(), 1u);
    EXPECT_EQ(std::get<model::TextElement>(slide.elements[0]).style.fontSize, c.shown);
  }
}

// Clearing the size of a layout placeholder leaves it none, and a new slide
// on the layout shows its master's body placeholder's size, a subtitle too
// (where a read would give its slides another size, the layout's saved part
// states it).
TEST(PlaceholderUpdate, AClearedLayoutSizeIsNoneAndItsSlidesShowTheMastersBodySize) {
  using K = model::PlaceholderKind;
  const struct {
    K kind;
    const char* name;
    std::optional<double> body_style;
    const char* size;
    double shown;
  } cases[] = {
      {K::Subtitle, "subtitle", std::nullopt, "null", 28.0},
      {K::Subtitle, "subtitle", 32.0, "null", 28.0},
      {K::Subtitle, "subtitle", 28.0, "null", 28.0},
      {K::Body, "body", std::nullopt, "null", 28.0},
      {K::Body, "body", 32.0, "null", 28.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.body_style ? ", a sized body text style" : ""));
    model::Deck deck = deck_of_sized_master(c.body_style);
    model::Layout& layout = deck.layouts.back();
    model::Placeholder own;
    own.idx = 1;
    own.kind = c.kind;
    own.fontSize = 20.0;
    own.transform = model::Transform{1, 2, 3, 4, 0};
    layout.placeholders = {own};
    const std::string layout_id = layout.id;
    CoreDocument document = open_document(std::move(deck), testing::test_catalogue);
    json::Value answer = run_value(document, "placeholder_update",
                                   R"({"target":{"kind":"layout","id":")" + layout_id + R"("},"kind":")" +
                                       std::string(c.name) + R"(","fontSize":null})");
    const json::Value* placeholder = param(answer, "placeholder");
    ASSERT_TRUE(placeholder != nullptr);
    EXPECT_EQ(testing::compact(param(*placeholder, "fontSize")), c.size);
    run_value(document, "slide_add", R"({"layoutId":")" + layout_id + R"("})");
    const model::Slide& slide = document.deck->slides.back();
    ASSERT_EQ(slide.elements.size(), 1u);
    EXPECT_EQ(std::get<model::TextElement>(slide.elements[0]).style.fontSize, c.shown);
  }
}

// A theme change fills the same size into a layout subtitle that has none.
TEST(LayoutPlaceholderLook, ASubtitleUnboundOnItsMasterTakesItsBodyPlaceholdersSize) {
  using K = model::PlaceholderKind;
  struct Case {
    const char* name;
    std::optional<double> own;
    std::optional<double> master_subtitle;
    std::optional<double> size;
  };
  const Case cases[] = {
      {"no master subtitle", std::nullopt, std::nullopt, 28.0},
      {"its own", 20.0, std::nullopt, 20.0},
      {"a sized master subtitle", std::nullopt, 24.0, 24.0},
  };
  for (const Case& c : cases) {
    model::Master master = bare_deck().masters[0];
    master.textStyles = {};
    std::erase_if(master.placeholders, [](const model::Placeholder& p) { return p.kind == K::Subtitle; });
    first_of(master.placeholders, K::Body).fontSize = 28.0;
    if (c.master_subtitle) {
      model::Placeholder subtitle = first_of(master.placeholders, K::Body);
      subtitle.kind = K::Subtitle;
      subtitle.fontSize = c.master_subtitle;
      master.placeholders.push_back(subtitle);
    }
    model::Placeholder layout_subtitle;
    layout_subtitle.idx = 1;
    layout_subtitle.kind = K::Subtitle;
    layout_subtitle.fontSize = c.own;
    fill_layout_placeholder_look(layout_subtitle, master);
    EXPECT_EQ(layout_subtitle.fontSize, c.size) << c.name;
  }
}

// A layout placeholder without a size or alignment of its own takes what a
// slide placeholder bound to it inherits, in the order a package is read: its
// master placeholder's, else its master's text style's; its own stay.
TEST(LayoutPlaceholderLook, TakesTheMasterPlaceholdersBeforeTheTextStyles) {
  using K = model::PlaceholderKind;
  using A = model::ParagraphAlign;
  struct Case {
    const char* name;
    std::optional<double> own_size;
    std::optional<A> own_align;
    std::optional<double> master_size;
    std::optional<A> master_align;
    bool second_indexed_master_body;
    std::optional<double> size;
    std::optional<A> align;
  };
  const Case cases[] = {
      {"the master placeholder's", std::nullopt, std::nullopt, 28.0, A::Center, false, 28.0, A::Center},
      {"its own", 20.0, A::Right, 28.0, A::Center, false, 20.0, A::Right},
      {"the text style's where the master placeholder has none", std::nullopt, std::nullopt, std::nullopt,
       std::nullopt, false, 32.0, A::Justify},
      {"the text style's where the master binds nothing", std::nullopt, std::nullopt, 28.0, A::Center, true, 32.0,
       A::Justify},
  };
  for (const Case& c : cases) {
    model::Master master = bare_deck().masters[0];
    model::LevelStyle first;
    first.size = 32.0;
    first.align = A::Justify;
    master.textStyles.body = {first};
    model::Placeholder& body = first_of(master.placeholders, K::Body);
    body.fontSize = c.master_size;
    body.align = c.master_align;
    if (c.second_indexed_master_body) {
      body.idx = 1;
      model::Placeholder other = body;
      other.idx = 13;
      master.placeholders.push_back(other);
    }
    model::Placeholder layout_body;
    layout_body.idx = 1;
    layout_body.kind = K::Body;
    layout_body.fontSize = c.own_size;
    layout_body.align = c.own_align;
    fill_layout_placeholder_look(layout_body, master);
    EXPECT_EQ(layout_body.fontSize, c.size) << c.name;
    EXPECT_EQ(layout_body.align, c.align) << c.name;
  }
}

}  // namespace
}  // namespace slides::document
