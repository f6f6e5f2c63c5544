// A run highlighted in a theme colour follows the theme's colours: other
// theme colours, another design and a layout of a master on another theme
// show it in the colour the file then draws.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "cli/theme_edit_fixtures.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using roundtrip::expect_save_keeps_deck;
using roundtrip::session_of;
using roundtrip::take;
using theme_edits::text_box;
using theme_edits::two_theme_deck;

// The highlight of the slide's highlighted run.
std::optional<std::string> highlight(const Session& session) {
  for (const model::Element& element : session.document.deck->slides[0].elements) {
    const auto* text = std::get_if<model::TextElement>(&element);
    if (text == nullptr) continue;
    for (const model::TextRun& run : text->runs) {
      if (run.highlight) return *run.highlight;
    }
  }
  return std::nullopt;
}

TEST(ThemeEditsSave, AHighlightInAThemeColourFollowsTheTheme) {
  DeckFixture fixture = two_theme_deck();
  fixture.parts["/ppt/slides/slide1.xml"] = theme_edits::slide_part(
      "First title", text_box(10, "Marked", R"(<a:highlight><a:schemeClr val="accent4"/></a:highlight>)"));
  struct Case {
    std::string op;
    std::string params;
  };
  for (const Case& edit : std::vector<Case>{{"theme_colors", R"({"colorsId":"office"})"},
                                           {"theme_apply", R"({"themeId":"berlin"})"},
                                           {"slide_apply_layout", R"({"slideId":"slide1","layoutId":"slideLayout2"})"}}) {
    Session session = session_of(fixture);
    const std::optional<std::string> read = highlight(session);
    ASSERT_TRUE(read.has_value());
    take(session, edit.op, edit.params);
    EXPECT_NE(highlight(session), read) << edit.op;
    expect_save_keeps_deck(session, "a highlight in accent4, then " + edit.op);
  }
}

}  // namespace
}  // namespace slides::cli
