// A fill, outline or effects set over what a shape's style references give, on a small
// deck built here (theme_edit_fixtures.h): it stays the element's own through a
// design and a save; what the references give follows each design.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/base64.h"
#include "base/json/write.h"
#include "catalogue/format_schemes.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "cli/theme_edit_fixtures.h"
#include "support/media_bytes.h"

namespace slides::cli {
namespace {

using roundtrip::expect_save_keeps_deck;
using roundtrip::take;
using roundtrip::session_of;
using pptx::testing::DeckFixture;
using theme_edits::one_theme_deck;
using theme_edits::Edit;

// A fill, outline or effects set over what a shape's style references give
// are its own: set back to what the shape showed as read after a design gave
// it another look, or set before a design, they stay through the design and a
// save.
TEST(ThemeEditsSave, AFillOrOutlineSetOverAStyleReferenceStaysTheElementsOwn) {
  const Edit design{"theme_apply", R"({"themeId":"archway"})"};
  Session probe = session_of(one_theme_deck());
  const json::Value read = roundtrip::snapshot_deck(probe);
  const json::Value& styled = read.get("slides")->as_array().at(0).get("elements")->as_array().at(4);
  const std::string target = R"({"slideId":"slide1","elementId":")" + styled.get("id")->as_string() + R"(",)";
  const json::Value* gradient = styled.get("gradient");
  const json::Value* line = styled.get("line");
  ASSERT_TRUE(line != nullptr && line->get("color") != nullptr);
  const std::string read_fill = gradient != nullptr && gradient->is_object()
                                    ? target + R"("gradient":)" + json::to_compact(*gradient) + "}"
                                    : target + R"("fill":)" + json::to_compact(*styled.get("fill")) + "}";
  const std::string fill_op = gradient != nullptr && gradient->is_object() ? "shape_gradient_fill" : "element_update";
  const std::string read_line = target + R"("line":{"color":)" + json::to_compact(*line->get("color")) + "}}";
  const json::Value* effects = styled.get("effects");
  ASSERT_TRUE(effects != nullptr && effects->is_object() && effects->get("glow") != nullptr &&
              effects->get("shadow") == nullptr);
  // The effects given merge into the shape's: the design's shadow is cleared.
  const std::string read_effects =
      target + R"("effects":{"glow":)" + json::to_compact(*effects->get("glow")) + R"(,"shadow":null}})";
  struct Case {
    const char* what;
    std::vector<Edit> edits;
    std::string key;
  };
  const Case cases[] = {
      {"the fill as read, set after a design", {design, {fill_op, read_fill}}, fill_op == "element_update" ? "fill" : "gradient"},
      {"the outline's colour as read, set after a design", {design, {"element_update", read_line}}, "line"},
      {"a fill of its own, set before a design", {{"element_update", target + R"("fill":"#123456"})"}, design}, "fill"},
      {"the effects as read, set after a design", {design, {"element_update", read_effects}}, "effects"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session session = session_of(one_theme_deck());
    for (const Edit& edit : c.edits) take(session, edit.op, edit.params);
    const json::Value shown = roundtrip::snapshot_deck(session);
    const json::Value& element = shown.get("slides")->as_array().at(0).get("elements")->as_array().at(4);
    const json::Value* value = element.get(c.key);
    ASSERT_NE(value, nullptr);
    if (c.key == "fill" && c.edits.front().op == "element_update") {
      EXPECT_EQ(json::to_compact(*value), R"("#123456")");
    } else if (c.key == "line") {
      EXPECT_EQ(json::to_compact(*value->get("color")), json::to_compact(*line->get("color")));
    } else {
      EXPECT_EQ(json::to_compact(*value), json::to_compact(*styled.get(c.key)));
    }
    expect_save_keeps_deck(session, c.what);
  }
}

// A shape whose whole outline comes through its line reference (the theme's
// third line style): a design whose third line draws none leaves it without
// one, and a design after it whose third line draws one gives it that line,
// as the saved markup, still stating the reference, reads it.
TEST(ThemeEditsSave, AnOutlineADesignDrewAsNoneComesBackWithTheNextDesign) {
  DeckFixture fixture = one_theme_deck();
  fixture.replace("/ppt/slides/slide1.xml", R"(<a:lnRef idx="2">)", R"(<a:lnRef idx="3">)");
  Session session = session_of(fixture);
  const auto line = [&]() -> const json::Value* {
    const json::Value shown = roundtrip::snapshot_deck(session);
    const json::Value* found = shown.get("slides")->as_array().at(0).get("elements")->as_array().at(4).get("line");
    return found != nullptr && found->is_object() ? found : nullptr;
  };
  ASSERT_NE(line(), nullptr);
  take(session, "theme_apply", R"({"themeId":"frame"})");
  ASSERT_EQ(line(), nullptr) << "the design's third line style draws no line";
  take(session, "theme_apply", R"({"themeId":"school-days"})");
  const std::optional<model::ThemeFormats> formats = catalogue::master_format_scheme(session.document.deck->theme);
  ASSERT_TRUE(formats.has_value());
  const auto& shape = std::get<model::ShapeElement>(session.document.deck->slides.at(0).elements.at(4));
  ASSERT_TRUE(shape.line.has_value());
  EXPECT_EQ(shape.line->width, formats->lines.at(2).width);
  expect_save_keeps_deck(session, "frame then school-days");
}

// A shape filled through its fill reference in a modified theme colour, given
// a gradient or a picture of its own: the fill is no longer the reference's,
// and the shape keeps no theme link of it, as the saved shape reads back.
TEST(ThemeEditsSave, AGradientOrPictureFillDropsTheReferencesThemeLink) {
  DeckFixture fixture = one_theme_deck();
  fixture.replace("/ppt/slides/slide1.xml", R"(<a:fillRef idx="3"><a:schemeClr val="accent2"/></a:fillRef>)",
                  R"(<a:fillRef idx="1"><a:schemeClr val="accent2"><a:lumMod val="40000"/><a:lumOff val="60000"/>)"
                  R"(</a:schemeClr></a:fillRef>)");
  const std::string target = R"("slideId":"slide1","elementId":"slide1-6")";
  const Edit edits[] = {
      {"shape_gradient_fill", "{" + target + R"(,"gradient":{"angle":45,"scaled":false,"stops":[)"
                                             R"({"position":0,"color":"#FF0000"},{"position":100,"color":"#0000FF"}]}})"},
      {"shape_picture_fill", R"({"slideId":"slide1","elementIds":["slide1-6"],"name":"fill.png","data":")" +
                                 base64::encode(slides::testing::png_bytes(4, 4)) + R"("})"},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.op);
    Session session = session_of(fixture);
    const auto shape = [&]() -> const model::ShapeElement& {
      return std::get<model::ShapeElement>(session.document.deck->slides.at(0).elements.at(4));
    };
    ASSERT_TRUE(shape().fillTheme.has_value());
    take(session, edit.op, edit.params);
    EXPECT_FALSE(shape().fillTheme.has_value());
    expect_save_keeps_deck(session, edit.op);
  }
}

// An empty title given a gallery style after a dark design, or before it:
// the style's text colour (dark 1) is not what the title now inherits (light
// text through the design's map), so its paragraph end states it, and the
// saved title reads back in the style's colour, not in the design's.
TEST(ThemeEditsSave, AnEmptyTitleStyledAfterADarkDesignKeepsTheStylesTextColour) {
  const Edit design{"theme_apply", R"({"themeId":"quotable"})"};
  const Edit style{"shape_style", R"({"slideId":"slide1","elementIds":["slide1-2"],"style":1})"};
  for (const std::vector<Edit>& edits : {std::vector<Edit>{design, style}, std::vector<Edit>{style, design}}) {
    const std::string trail = edits.front().op + " then " + edits.back().op;
    SCOPED_TRACE(trail);
    pptx::testing::DeckFixture fixture = one_theme_deck();
    fixture.parts["/ppt/slides/slide1.xml"] = theme_edits::slide_part("");
    Session session = session_of(fixture);
    for (const Edit& edit : edits) take(session, edit.op, edit.params);
    expect_save_keeps_deck(session, trail);
  }
}

}  // namespace
}  // namespace slides::cli
