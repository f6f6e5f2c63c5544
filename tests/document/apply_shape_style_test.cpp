#include "document/apply_shape_style.h"

#include <gtest/gtest.h>

#include <string>

namespace slides::document {
namespace {

catalogue::ShapeStyleLook plain_look() {
  catalogue::ShapeStyleLook look;
  look.fill_color = "#112233";
  look.fill_alpha = 50;
  look.line = model::ShapeLine{"#445566", 12700, "solid"};
  look.text_color = "lt1";
  return look;
}

model::ThemeColorRef accent() { return model::ThemeColorRef{"accent1", {}, std::nullopt}; }

TEST(ApplyShapeStyle, ShapeLosesPictureAndPatternFillsAndThemeReferences) {
  model::ShapeElement shape;
  shape.text = "Hello";
  shape.fillTheme = accent();
  shape.lineTheme = accent();
  shape.lineAlpha = 20;
  shape.lineGradient = model::ShapeGradient{};
  shape.pictureFill = model::PictureFill{};
  shape.patternFill = model::PatternFill{"pct5", "#000000", "#FFFFFF", std::nullopt, std::nullopt};
  model::ShapeEffects old_effects;
  old_effects.softEdges = model::ShapeSoftEdges{5};
  shape.effects = old_effects;
  model::Element element = shape;

  apply_shape_style(element, plain_look(), "#FFFFFF");
  const auto& got = std::get<model::ShapeElement>(element);
  EXPECT_EQ(got.fill, std::optional<std::string>("#112233"));
  EXPECT_EQ(got.fillAlpha, std::optional<std::int64_t>(50));
  EXPECT_FALSE(got.fillTheme.has_value());
  EXPECT_FALSE(got.pictureFill.has_value());
  EXPECT_FALSE(got.patternFill.has_value());
  EXPECT_FALSE(got.gradient.has_value());
  EXPECT_EQ(got.line, (model::ShapeLine{"#445566", 12700, "solid"}));
  EXPECT_FALSE(got.lineTheme.has_value());
  EXPECT_FALSE(got.lineAlpha.has_value());
  EXPECT_FALSE(got.lineGradient.has_value());
  // A style without effects leaves the element no effects record.
  EXPECT_FALSE(got.effects.has_value());
  // The text gets one run carrying the colour.
  ASSERT_EQ(got.runs.size(), 1u);
  EXPECT_EQ(got.runs[0].text, "Hello");
  EXPECT_EQ(got.runs[0].color, std::optional<std::string>("#FFFFFF"));
}

// A text box takes the text colour in its style and in every run, and keeps
// a gradient of its letters.
TEST(ApplyShapeStyle, TextBoxRunsAndStyleTakeTheTextColour) {
  model::TextElement text;
  text.text = "ab";
  model::TextRun a;
  a.text = "a";
  a.bold = true;
  a.colorTheme = accent();
  model::TextRun b;
  b.text = "b";
  b.color = "#000000";
  text.runs = {a, b};
  text.style.colorTheme = accent();
  model::BackgroundGradient gradient;
  gradient.gradient.stops = {model::GradientStop{0.0, "#FF0000", std::nullopt, {}},
                             model::GradientStop{100.0, "#0000FF", std::nullopt, {}}};
  text.style.gradient = gradient;
  text.line = model::ShapeLine{"#000000", 9525, "solid"};
  model::Element element = text;

  catalogue::ShapeStyleLook look;
  look.shadow = model::ShapeShadow{};
  look.shadow->color = "#000000";
  apply_shape_style(element, look, "#0000FF");
  const auto& got = std::get<model::TextElement>(element);
  EXPECT_FALSE(got.fill.has_value());
  EXPECT_FALSE(got.line.has_value());
  ASSERT_TRUE(got.effects.has_value());
  EXPECT_TRUE(got.effects->shadow.has_value());
  EXPECT_EQ(got.style.color, "#0000FF");
  EXPECT_FALSE(got.style.colorTheme.has_value());
  EXPECT_EQ(got.style.gradient, text.style.gradient);
  ASSERT_EQ(got.runs.size(), 2u);  // bold keeps the runs apart
  for (const auto& run : got.runs) {
    EXPECT_EQ(run.color, std::optional<std::string>("#0000FF"));
    EXPECT_FALSE(run.colorTheme.has_value());
  }
  EXPECT_EQ(got.runs[0].bold, std::optional<bool>(true));
}

// An empty text box keeps no run: its look is its style's, which a saved
// package gives back; a gradient of its letters stays.
TEST(ApplyShapeStyle, EmptyTextBoxKeepsItsLookInItsStyle) {
  model::TextElement text;
  text.style.outline = model::ShapeLine{"#FF0000", 9525, "solid"};
  text.style.color = "#FF0000";
  model::BackgroundGradient gradient;
  gradient.gradient.stops = {model::GradientStop{0.0, "#FF0000", std::nullopt, {}},
                             model::GradientStop{100.0, "#0000FF", std::nullopt, {}}};
  text.style.gradient = gradient;
  model::TextRun colored;
  colored.color = "#00FF00";
  text.runs = {colored};
  model::Element element = text;
  apply_shape_style(element, plain_look(), "#FFFFFF");
  const auto& got = std::get<model::TextElement>(element);
  EXPECT_TRUE(got.runs.empty());
  EXPECT_EQ(got.style.color, "#FFFFFF");
  EXPECT_EQ(got.style.gradient, text.style.gradient);
  EXPECT_EQ(got.style.outline, text.style.outline);
}

// An empty placeholder or text box whose tile colour is the one it inherits
// states nothing, and reads back with the inherited theme link; one that
// shows another colour, or carries text, has no link.
TEST(ApplyShapeStyle, AnEmptyTextShowingItsInheritedColourKeepsItsLink) {
  model::TextStyle inherited;
  inherited.color = "#FFFFFF";
  inherited.colorTheme = model::ThemeColorRef{"lt1", {}, std::string("tx1")};
  model::TextElement text;
  text.placeholder = model::PlaceholderKind::Title;
  model::Element element = text;
  apply_shape_style(element, plain_look(), "#FFFFFF", &inherited);
  EXPECT_EQ(std::get<model::TextElement>(element).style.colorTheme, inherited.colorTheme);
  element = text;
  apply_shape_style(element, plain_look(), "#000000", &inherited);
  EXPECT_EQ(std::get<model::TextElement>(element).style.colorTheme, std::nullopt);
  text.text = "x";
  element = text;
  apply_shape_style(element, plain_look(), "#FFFFFF", &inherited);
  EXPECT_EQ(std::get<model::TextElement>(element).style.colorTheme, std::nullopt);
  // So does an empty text box, whose saved paragraph end states no colour
  // either: it reads back with what its own list level or the slide gives.
  model::TextElement box;
  element = box;
  apply_shape_style(element, plain_look(), "#FFFFFF", &inherited);
  EXPECT_EQ(std::get<model::TextElement>(element).style.colorTheme, inherited.colorTheme);
}

TEST(ApplyShapeStyle, OtherElementsStayAsTheyAre) {
  model::PictureElement picture;
  picture.id = "p1";
  model::Element element = picture;
  const model::Element before = element;
  apply_shape_style(element, plain_look(), "#FFFFFF");
  EXPECT_EQ(element, before);
}

}  // namespace
}  // namespace slides::document
