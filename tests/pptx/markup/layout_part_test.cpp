/*
 * Checks the markup written for layout placeholders in two ways. The first test looks for
 * fragments of a whole placeholder shape, so text outside those fragments is not held fixed. The
 * second makes a round trip: it writes a list style, wraps it in an element that declares its
 * prefix, parses it and reads the levels back. A placeholder's own alignment and size share the
 * first level's element with the listed level, so the levels read are pruned before they are
 * compared, and the shared values are checked apart.
 */
#include "pptx/markup/layout_part.h"

#include <gtest/gtest.h>

#include "opc/xml.h"
#include "pptx/read/placeholders.h"
#include "pptx/read/text_levels.h"

namespace slides::pptx::markup {
namespace {

using model::Placeholder;
using model::PlaceholderKind;

TEST(LayoutMarkup, PlaceholderShapesCarryTheirKindIdxBoxAndListStyle) {
  const MarkupPrefixes prefixes = default_prefixes();
  Placeholder date;
  date.idx = 10;
  date.kind = PlaceholderKind::Date;
  Placeholder title;
  title.kind = PlaceholderKind::Title;
  title.transform = model::Transform{1, 2, 3, 4, 0};
  title.fontSize = 10.125;
  title.align = model::ParagraphAlign::Center;
  title.anchor = model::TextAnchor::Bottom;

  // The number in the name is one less than the shape id: id 4 gives "Date Placeholder 3". With no
  // transform or text style set, the box and the list style are still written, but empty.
  const std::string date_shape = write_placeholder_shape(prefixes, 4, date, std::nullopt, std::nullopt);
  EXPECT_NE(date_shape.find(R"(name="Date Placeholder 3")"), std::string::npos) << date_shape;
  EXPECT_NE(date_shape.find(R"(<p:ph type="dt" sz="half" idx="10"/>)"), std::string::npos) << date_shape;
  EXPECT_NE(date_shape.find("<p:spPr></p:spPr>"), std::string::npos);
  EXPECT_NE(date_shape.find("<a:bodyPr/><a:lstStyle></a:lstStyle>"), std::string::npos);

  // The 0u argument puts idx="0" into the markup, though the test sets no idx on the title.
  const std::string forced = write_placeholder_shape(prefixes, 2, title, 0u, std::string("#1F497D"));
  EXPECT_NE(forced.find(R"(<p:ph type="title" idx="0"/>)"), std::string::npos) << forced;
  EXPECT_NE(forced.find(R"(<a:off x="1" y="2"/>)"), std::string::npos) << forced;
  EXPECT_NE(forced.find(R"(<a:bodyPr anchor="b"/>)"), std::string::npos) << forced;
  // Sizes are written in hundredths of a point, rounded to a whole number: 10.125 gives 1012.5,
  // and so 1013. The look's colour loses its '#'.
  EXPECT_NE(forced.find(R"(<a:lvl1pPr algn="ctr"><a:defRPr sz="1013"><a:solidFill><a:srgbClr val="1F497D"/>)"),
            std::string::npos)
      << forced;
  EXPECT_EQ(write_placeholder_list_style(prefixes, Placeholder{}, std::nullopt), "");
}

// A layout written whole keeps the list levels its placeholders state: each
// reads back from the written list style as it stood, the first level beside
// the placeholder's own alignment, size and colour.
TEST(LayoutMarkup, PlaceholderListLevelsReadBackFromTheWrittenListStyle) {
  const MarkupPrefixes prefixes = default_prefixes();
  auto level = [](uint8_t number) {
    model::LevelStyle out;
    out.level = number;
    return out;
  };
  model::LevelStyle first = level(0);
  // Levels count from 0, so this one is written as lvl1pPr. The zeros here, like the false flags
  // below, must come back as stated values and not drop out as if unset.
  first.marginLeft = 0;
  first.indent = 0;
  model::LevelStyle second = level(1);
  second.marginLeft = 457200;
  second.indent = -228600;
  second.align = model::ParagraphAlign::Center;
  second.lineSpacing = model::TextSpacing{0.9};
  second.spaceBefore = model::TextSpacing{model::SpacingPoints{5.0}};
  second.size = 20.0;
  second.bold = true;
  second.italic = false;
  second.caps = true;
  // The ampersand has to be escaped in the written style, or the parse below would fail.
  second.font = "Georgia & Co";
  model::LevelStyle ninth = level(8);
  ninth.spaceAfter = model::TextSpacing{model::SpacingPoints{0.0}};
  ninth.caps = false;
  model::LevelStyle sized_first = level(0);
  sized_first.bold = true;

  struct Case {
    const char* name;
    std::vector<model::LevelStyle> levels;
    std::optional<model::ParagraphAlign> align;
    std::optional<double> size;
    PlaceholderLook look;
  };
  const Case cases[] = {
      {"levels with align, size and look", {first, second, ninth}, model::ParagraphAlign::Center, 32.0,
       std::string("#1F497D")},
      {"levels without a first", {second}, std::nullopt, std::nullopt, std::nullopt},
      {"a first level only, beside a size", {sized_first}, std::nullopt, 18.0, std::nullopt},
      {"no levels", {}, model::ParagraphAlign::Right, 12.5, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Placeholder placeholder;
    placeholder.kind = PlaceholderKind::Subtitle;
    placeholder.idx = 1;
    placeholder.levels = c.levels;
    placeholder.align = c.align;
    placeholder.fontSize = c.size;
    const std::string style = write_placeholder_list_style(prefixes, placeholder, c.look);
    const std::string text = R"(<a:lstStyle xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main">)" +
                             style + "</a:lstStyle>";
    auto parsed = opc::parse_xml(text);
    ASSERT_TRUE(parsed.ok()) << text;
    const opc::XmlNode list = parsed.value().root_element();
    const std::vector<model::LevelStyle> read = read_list_levels(list, 0, 8);
    // In the "no levels" case the style still holds a first level, with right alignment and 12.5
    // points. Pruning has to drop that level altogether for the result to equal the empty list.
    EXPECT_EQ(prune_placeholder_levels(read), c.levels) << text;
    const std::optional<model::LevelStyle> level_one = read_list_level(list, 0);
    EXPECT_EQ(level_one ? level_one->align : std::nullopt, c.align) << text;
    EXPECT_EQ(level_one ? level_one->size : std::nullopt, c.size) << text;
    // No level in the cases states a colour, so srgbClr can come only from the look.
    EXPECT_EQ(text.find("srgbClr") != std::string::npos, c.look.has_value()) << text;
  }
}

}  // namespace
}  // namespace slides::pptx::markup
