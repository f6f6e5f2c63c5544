#include <gtest/gtest.h>

#include "document/resolved_style.h"
#include "document/stated_looks.h"
#include "bare_deck_fixture.h"

namespace slides::document {
namespace {

using testing::bare_deck;

TEST(PlaceholderLook, KeepsWhatTheUserSet) {
  using K = model::PlaceholderKind;
  model::Deck deck = bare_deck();
  model::TextElement element;
  element.placeholder = K::Title;
  // A typeface its markup does not state is the new binding's, whatever it
  // shows; one stated by value stays; a theme font stated is the new
  // layout's theme's.
  element.style.fontFamily = "Mine";
  EXPECT_EQ(keep_own_font_family(deck, element, "title", "New"), "New");
  element.provenance->stated.fontByValue = true;
  EXPECT_EQ(keep_own_font_family(deck, element, "title", "New"), "Mine");
  element.provenance->stated.fontByValue = false;
  element.provenance->stated.referenceFont = model::ThemeFontSlot::Major;
  EXPECT_EQ(keep_own_font_family(deck, element, "title", "New"), deck.theme.fonts.major);
  // The colour goes with its theme link: the new binding's pair where the
  // markup states none, else its own pair, a theme colour through the map.
  const PlaceholderRef now{"title", 0, K::Title};
  const model::TextStyle bound = resolve_text_style(deck, now);
  element.style.color = "#010203";
  element.style.colorTheme.reset();
  model::TextStyle out;
  keep_own_style_color_link(deck, element, now, bound, std::nullopt, out);
  EXPECT_EQ(out.color, bound.color);
  EXPECT_EQ(out.colorTheme, bound.colorTheme);
  element.provenance->stated.colorByValue = true;
  keep_own_style_color_link(deck, element, now, bound, std::nullopt, out);
  EXPECT_EQ(out.color, "#010203");
  EXPECT_EQ(out.colorTheme, std::nullopt);
  element.provenance->stated.colorByValue = false;
  element.provenance->stated.themeColor = model::ThemeColorRef{"accent1", {}, std::nullopt};
  keep_own_style_color_link(deck, element, now, bound, std::nullopt, out);
  EXPECT_EQ(out.color, deck.theme.colors.accent1);
  EXPECT_EQ(out.colorTheme, element.provenance->stated.themeColor);
  element.provenance->stated.themeColor.reset();
  element.placeholder.reset();
  keep_own_style_color_link(deck, element, now, bound, std::nullopt, out);
  EXPECT_EQ(out.color, element.style.color);
  model::TextElement pinned;
  pinned.text = "abc";
  pinned.style.fontFamily = "Own";
  pin_text_font(pinned, "Other");
  ASSERT_EQ(pinned.runs.size(), 1u);
  EXPECT_EQ(pinned.runs[0].font, "Own");
  pin_text_font(pinned, "Third");
  EXPECT_EQ(pinned.runs.size(), 1u);
}

model::TextBody body_of(std::optional<model::TextAutofit> autofit, std::optional<model::TextVertical> vertical) {
  model::TextBody body;
  body.autofit = autofit;
  body.vertical = vertical;
  return body;
}

// What a placeholder still shows of its old binding's body follows the new
// binding, property by property; what it set itself stays.
TEST(PlaceholderLook, BodyPropertiesFollowTheNewBindingWhereTheyShowedTheOld) {
  using A = model::TextAutofit;
  using V = model::TextVertical;
  struct Case {
    std::optional<model::TextBody> own, was, now, expected;
  };
  const Case cases[] = {
      // Nothing of its own: the new binding's body, also where the old passed on none.
      {std::nullopt, std::nullopt, body_of(A::Shrink, std::nullopt), body_of(A::Shrink, std::nullopt)},
      {body_of(A::None, std::nullopt), body_of(A::None, std::nullopt), body_of(A::Shrink, std::nullopt),
       body_of(A::Shrink, std::nullopt)},
      // Its own vertical stays beside the autofit that follows.
      {body_of(A::None, V::Vert), body_of(A::None, std::nullopt), body_of(A::Shrink, V::Vert270),
       body_of(A::Shrink, V::Vert)},
      // An inherited property the new binding lacks goes.
      {body_of(std::nullopt, V::Vert), body_of(std::nullopt, V::Vert), std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    model::PassedOnLook was;
    was.body = c.was;
    model::PassedOnLook now;
    now.body = c.now;
    EXPECT_EQ(rebased_body(c.own, was, now, model::StatedLooks{}), c.expected);
  }
  // Without a look on either side nothing is known to follow.
  EXPECT_EQ(rebased_body(body_of(A::None, std::nullopt), std::nullopt, model::PassedOnLook{}, model::StatedLooks{}),
            body_of(A::None, std::nullopt));
}

// With a record of what its markup states, a placeholder keeps each body
// property it states, equal to the old binding's or not, and takes the new
// binding's for each other, whatever it shows; an inset or the column spacing
// goes alone.
TEST(PlaceholderLook, BodyPropertiesFollowTheNewBindingByWhatTheMarkupStates) {
  using A = model::TextAutofit;
  using V = model::TextVertical;
  using L = model::TextLook;
  const auto with_insets = [](model::TextBody body, model::TextInsets insets) {
    body.insets = insets;
    return body;
  };
  model::TextBody shrunk = body_of(A::Shrink, std::nullopt);
  shrunk.fontScale = 62500;
  shrunk.lineSpacingReduction = 20000;
  struct Case {
    std::string_view name;
    std::optional<model::TextBody> own, was, now;
    std::vector<L> stated;
    std::optional<model::TextBody> expected;
  };
  const Case cases[] = {
      {"an autofit stated equal to the old binding's stays", body_of(A::Shrink, std::nullopt),
       body_of(A::Shrink, std::nullopt), body_of(A::Resize, std::nullopt), {L::Autofit},
       body_of(A::Shrink, std::nullopt)},
      {"its scales go with it", shrunk, shrunk, body_of(A::Resize, std::nullopt), {L::Autofit}, shrunk},
      {"one not stated follows, though it differs from the old binding's", body_of(A::Resize, V::Vert),
       body_of(A::Shrink, std::nullopt), body_of(std::nullopt, V::Vert270), {},
       body_of(std::nullopt, V::Vert270)},
      {"nothing stated, nothing passed on: none", body_of(A::Resize, V::Vert), body_of(A::Resize, V::Vert),
       std::nullopt, {}, std::nullopt},
      {"a stated left inset beside the new binding's other insets",
       with_insets(model::TextBody{}, {0, 45720, 91440, 45720}), std::nullopt,
       with_insets(model::TextBody{}, {5, 6, 7, 8}), {L::InsetLeft},
       with_insets(model::TextBody{}, {0, 6, 7, 8})},
      {"a stated inset equal to the default, against a binding without defaults",
       std::nullopt, std::nullopt, with_insets(model::TextBody{}, {5, 6, 7, 8}), {L::InsetTop},
       with_insets(model::TextBody{}, {5, 45720, 7, 8})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model::StatedLooks stated;
    stated.frameKnown = true;
    for (L look : c.stated) stated.set(look, true);
    model::PassedOnLook was;
    was.body = c.was;
    model::PassedOnLook now;
    now.body = c.now;
    EXPECT_EQ(rebased_body(c.own, was, now, stated), c.expected);
  }
}

}  // namespace
}  // namespace slides::document
