// What an undo or a redo brings back follows what other authors changed in
// the meantime: a theme change reaches the element copies the step kept, and
// a comment pinned to an element the step takes away belongs to the slide.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "document/history.h"
#include "edit_fixture.h"
#include "model/deck_lookups.h"

namespace slides::document {
namespace {

using testing::run;

bool as(CoreDocument& document, const char* author, std::string_view op, const std::string& params) {
  document.author = author;
  const auto answer = apply_request(document, op, testing::parse(params));
  EXPECT_TRUE(answer.ok()) << author << " " << op << " " << params << ": "
                           << (answer.ok() ? "" : answer.error().reason);
  return answer.ok();
}

const model::TextElement* text_element(const model::Deck& deck, size_t slide, const std::string& id) {
  return std::get_if<model::TextElement>(model::find_element(deck.slides[slide].elements, id));
}

struct ThemeCase {
  std::string name;
  std::string design;  // empty: the default design
  std::string op;
  std::string params;  // "{minor}" stands for the deck's body font
  // Prepares the body placeholder of the second slide before any step.
  std::function<void(model::TextElement&)> prepare;
};

// A document on the design with a title slide and a title-and-content slide;
// gives the id of the second slide's body placeholder.
CoreDocument two_slide_document(const ThemeCase& c, std::string& body) {
  CoreDocument document = empty_document(testing::test_catalogue);
  run(document, "deck_new", c.design.empty() ? "{}" : R"({"themeId":")" + c.design + R"("})");
  run(document, "slide_add");
  document.undo.clear();
  for (model::Element& element : document.deck->slides[1].elements) {
    auto* text = std::get_if<model::TextElement>(&element);
    if (text == nullptr || text->placeholder != model::PlaceholderKind::Body) continue;
    body = text->id;
    if (c.prepare) c.prepare(*text);
  }
  return document;
}

std::string with_minor(std::string params, const model::Deck& deck) {
  const std::string key = "{minor}";
  if (const size_t at = params.find(key); at != std::string::npos) params.replace(at, key.size(), deck.theme.fonts.minor);
  return params;
}

// Bob makes an edit on `control`, where the body stays, and on `document`
// between Ann's removal of the body and her undo: the body as it stayed and
// as it came back (null where either is missing).
std::pair<const model::TextElement*, const model::TextElement*> stayed_and_back(CoreDocument& control,
                                                                                 CoreDocument& document,
                                                                                 const std::string& body,
                                                                                 const std::string& op,
                                                                                 const std::string& params) {
  if (!as(control, "bob", op, params)) return {};
  if (!as(document, "ann", "element_remove", R"({"slideId":"slide3","elementId":")" + body + R"("})") ||
      !as(document, "bob", op, params) || !as(document, "ann", "history_undo", "{}")) {
    return {};
  }
  return {text_element(*control.deck, 1, body), text_element(*document.deck, 1, body)};
}

// One author takes a placeholder away, another changes the deck's theme, and
// the first undoes: the placeholder comes back as it would show had it stayed
// on the slide through the theme change (an inherited look follows, a font set
// by hand stays), which is what its saved slide reads back. Redone and undone
// again, the step gives back the same deck.
TEST(UndoFollow, AnElementBroughtBackFollowsAThemeChangeMadeSince) {
  const auto by_hand = [](model::TextElement& body) { body.style.fontFamily = "Hand Picked"; };
  const auto theme_runs = [](model::TextElement& body) {
    body.text = "ab";
    body.runs = {model::TextRun{"a"}, model::TextRun{"b"}};
    body.runs[0].font = body.style.fontFamily;
    body.runs[0].fontTheme = model::ThemeFontSlot::Minor;
    body.runs[1].font = "Hand Picked";
  };
  const ThemeCase cases[] = {
      {"another design", "wisp", "theme_apply", R"({"themeId":"berlin"})", nullptr},
      {"another design, a font set by hand", "wisp", "theme_apply", R"({"themeId":"berlin"})", by_hand},
      {"a variant of the design", "plum", "theme_variant_apply", R"({"variant":1})", nullptr},
      {"the body font replaced", "", "fonts_replace", R"({"from":"{minor}","to":"Georgia"})", nullptr},
      {"the body font replaced, runs on the theme font", "", "fonts_replace", R"({"from":"{minor}","to":"Georgia"})",
       theme_runs},
  };
  for (const ThemeCase& c : cases) {
    std::string body;
    CoreDocument document = two_slide_document(c, body);
    ASSERT_FALSE(body.empty()) << c.name;
    CoreDocument control = two_slide_document(c, body);
    const std::string params = with_minor(c.params, *document.deck);
    const auto [stayed, back] = stayed_and_back(control, document, body, c.op, params);
    ASSERT_NE(stayed, nullptr) << c.name;
    ASSERT_NE(back, nullptr) << c.name;
    EXPECT_EQ(back->style, stayed->style) << c.name;
    EXPECT_EQ(back->runs, stayed->runs) << c.name;
    EXPECT_TRUE(*back == *stayed) << c.name;

    const model::Deck shown = testing::without_rev(*document.deck);
    ASSERT_TRUE(as(document, "ann", "history_redo", "{}")) << c.name;
    EXPECT_EQ(text_element(*document.deck, 1, body), nullptr) << c.name;
    ASSERT_TRUE(as(document, "ann", "history_undo", "{}")) << c.name;
    EXPECT_EQ(testing::without_rev(*document.deck), shown) << c.name;
  }
}

// One author takes a placeholder away, another edits what the layout or the
// master passes on to it (its size, alignment and anchor) or takes the
// layout's placeholder away, and the first undoes: the placeholder comes back
// bound as it would be had it stayed on the slide through the edit, which is
// what its saved slide reads back, and not with what the old binding gave it
// (nor, where nothing places it any more, following a box no part gives: a
// read of its saved slide would find no box for it and drop it).
TEST(UndoFollow, APlaceholderBroughtBackTakesWhatItsLayoutAndMasterPassOnNow) {
  struct Case {
    std::string name;
    std::string op;
    // "{master}" and "{layout}" stand for the second slide's master and layout
    std::string params;
  };
  const Case cases[] = {
      {"the master's body restated", "placeholder_update",
       R"({"target":{"kind":"master","id":"{master}"},"kind":"body","fontSize":37,"align":"right","anchor":"bottom"})"},
      {"the layout's body restated", "placeholder_update",
       R"({"target":{"kind":"layout","id":"{layout}"},"kind":"body","fontSize":23,"align":"center","anchor":"middle"})"},
      {"the layout's body taken away", "placeholder_remove", R"({"layoutId":"{layout}","kind":"body"})"},
  };
  for (const Case& c : cases) {
    // With text of its own, so that it stays where its layout holds none of
    // its kind.
    const ThemeCase design{c.name, "wisp", "", "", [](model::TextElement& text) {
                             text.text = "Kept";
                             text.runs = {model::TextRun{"Kept"}};
                           }};
    std::string body;
    CoreDocument document = two_slide_document(design, body);
    ASSERT_FALSE(body.empty()) << c.name;
    CoreDocument control = two_slide_document(design, body);
    const model::Deck& deck = *document.deck;
    const model::Slide& slide = deck.slides[1];
    std::string params = c.params;
    const auto put = [&](const std::string& key, const std::string& value) {
      if (const size_t at = params.find(key); at != std::string::npos) params.replace(at, key.size(), value);
    };
    put("{layout}", slide.layoutId);
    put("{master}", model::master_of_layout_id(deck, slide.layoutId)->id);
    const auto [stayed, back] = stayed_and_back(control, document, body, c.op, params);
    ASSERT_NE(stayed, nullptr) << c.name;
    ASSERT_NE(back, nullptr) << c.name;
    EXPECT_EQ(back->style.fontSize, stayed->style.fontSize) << c.name;
    EXPECT_EQ(back->align, stayed->align) << c.name;
    EXPECT_EQ(back->anchor, stayed->anchor) << c.name;
    EXPECT_EQ(back->inherited, stayed->inherited) << c.name;
    EXPECT_EQ(back->transform, stayed->transform) << c.name;
    EXPECT_TRUE(*back == *stayed) << c.name;
  }
}

// The copy a redo brings back follows as well: Ann's element, added under one
// design and taken away again, comes back after Bob has undone that design in
// the look the deck's design gives it now.
TEST(UndoFollow, AnElementARedoBringsBackFollowsToo) {
  const ThemeCase c{"another design", "wisp", "theme_apply", R"({"themeId":"berlin"})", nullptr};
  std::string body;
  CoreDocument document = two_slide_document(c, body);
  const CoreDocument untouched = two_slide_document(c, body);
  ASSERT_TRUE(as(document, "bob", c.op, c.params));
  model::Element copy = *model::find_element(document.deck->slides[1].elements, body);
  std::get<model::TextElement>(copy).id = "slide3-9";
  document.author = "ann";
  commit_element_append(document, 1, copy);
  ASSERT_TRUE(as(document, "ann", "history_undo", "{}"));
  ASSERT_TRUE(as(document, "bob", "history_undo", "{}"));
  ASSERT_TRUE(as(document, "ann", "history_redo", "{}"));
  const model::TextElement* back = text_element(*document.deck, 1, "slide3-9");
  const model::TextElement* stayed = text_element(*untouched.deck, 1, body);
  ASSERT_NE(back, nullptr);
  ASSERT_NE(stayed, nullptr);
  EXPECT_EQ(back->style, stayed->style);
}

const model::Comment* comment_of(const CoreDocument& document, const std::string& id) {
  for (const model::Comment& comment : document.deck->slides[0].comments) {
    if (comment.id == id) return &comment;
  }
  return nullptr;
}

// A comment pinned to an element that an undo takes away belongs to the
// slide at the slide's origin, as a slide edit that removes the element leaves
// it; the redo pins it again, and undo and redo give back the exact decks.
TEST(UndoFollow, CommentsPinnedToAnElementAnUndoTakesAwayBelongToTheSlide) {
  CoreDocument document = testing::edit_document();
  ASSERT_TRUE(as(document, "ann", "element_insert",
                 R"({"slideId":"slide2","element":{"kind":"text","text":"x","transform":{"x":0,"y":0,"width":10,"height":10,"rotation":0}}})"));
  const std::string element = model::element_id(document.deck->slides[0].elements.back());
  ASSERT_TRUE(as(document, "bob", "comment_add",
                 R"({"slideId":"slide2","text":"Look","author":"Bo","created":"2024-03-05T14:30","elementId":")" +
                     element + R"("})"));
  const std::string comment = document.deck->slides[0].comments.back().id;
  const model::Deck pinned = testing::without_rev(*document.deck);
  ASSERT_TRUE(as(document, "ann", "history_undo", "{}"));
  ASSERT_EQ(model::find_element(document.deck->slides[0].elements, element), nullptr);
  const model::Comment* unpinned = comment_of(document, comment);
  ASSERT_NE(unpinned, nullptr);
  EXPECT_FALSE(unpinned->elementId);
  EXPECT_EQ(unpinned->position, model::SlidePoint{});
  const model::Deck taken = testing::without_rev(*document.deck);
  ASSERT_TRUE(as(document, "ann", "history_redo", "{}"));
  EXPECT_EQ(testing::without_rev(*document.deck), pinned);
  ASSERT_TRUE(as(document, "ann", "history_undo", "{}"));
  EXPECT_EQ(testing::without_rev(*document.deck), taken);
}

}  // namespace
}  // namespace slides::document
