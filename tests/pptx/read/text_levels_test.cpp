/*
 * Feeds short DrawingML fragments to the readers for spacing, list levels, master text styles and
 * typefaces, and compares what comes back. The inputs sit at the borders: unit conversions, signs,
 * malformed numbers, empty elements and null nodes. Each parsed document stays in a local variable
 * while nodes from it are being read.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "pptx/read/text_levels.h"
#include "pptx/read/list_style.h"

namespace slides::pptx {
namespace {

using testing::parse;

// kNs is joined straight onto the tag name, so it has to bring its own leading space.
std::string list_style(std::string_view levels) { return "<a:lstStyle" + testing::kNs + ">" + std::string(levels) + "</a:lstStyle>"; }

TEST(TextLevels, SpacingValues) {
  using model::SpacingPoints;
  using model::TextSpacing;
  // Points come in hundredths (1250 gives 12.5) and percentages in thousandths (150000 gives the
  // ratio 1.5). Negative points are passed over in favour of the percentage beside them, and 90.4%
  // comes back as 0.9, not 0.904.
  const std::pair<std::string, std::optional<TextSpacing>> cases[] = {
      {R"(<a:spcPts val="1250"/>)", TextSpacing{SpacingPoints{12.5}}},
      {R"(<a:spcPts val="-100"/><a:spcPct val="150000"/>)", TextSpacing{1.5}},
      {R"(<a:spcPct val="150000"/>)", TextSpacing{1.5}},
      {R"(<a:spcPct val="90.4%"/>)", TextSpacing{0.9}},
      {R"(<a:spcPct val="nan%"/>)", std::nullopt},
      {R"(<a:spcPct val="90000"/>)", TextSpacing{0.9}},
      {R"(<a:spcPts val="inf"/>)", std::nullopt},
      {R"(<a:spcPts val="-0"/>)", TextSpacing{SpacingPoints{0.0}}},
      {"", std::nullopt},
  };
  for (const auto& [children, want] : cases) {
    testing::Parsed doc = parse("<a:lnSpc" + testing::kNs + ">" + children + "</a:lnSpc>");
    EXPECT_EQ(read_spacing_value(doc.root_element()), want) << children;
  }
}

TEST(TextLevels, ListLevels) {
  testing::Parsed third = parse(list_style(R"(<a:lvl3pPr marL="+457200"/>)"));
  auto levels = read_list_levels(third.root_element(), 0, 8);
  ASSERT_EQ(levels.size(), 1u);
  // Levels count from zero, so lvl3pPr is level 2; absent levels add no entry.
  EXPECT_EQ(levels[0].level, 2);
  EXPECT_EQ(levels[0].marginLeft, 457200);

  testing::Parsed empty = parse(list_style("<a:lvl1pPr/>"));
  EXPECT_TRUE(read_list_levels(empty.root_element(), 0, 8).empty());

  testing::Parsed small = parse(list_style(R"(<a:lvl1pPr><a:defRPr cap="small"/></a:lvl1pPr>)"));
  auto caps = read_list_level(small.root_element(), 0);
  ASSERT_TRUE(caps);
  // Small caps give an explicit false, which differs from unset and is enough to make the level
  // exist.
  EXPECT_EQ(caps->caps, false);

  testing::Parsed rich = parse(list_style(
      R"(<a:lvl1pPr marL="1.5" indent="-342900" algn="ctr"><a:lnSpc><a:spcPct val="90000"/></a:lnSpc><a:defRPr sz="3200" b="1" cap="all"><a:latin typeface="+mj-lt"/></a:defRPr></a:lvl1pPr>)"));
  auto level = read_list_level(rich.root_element(), 0);
  ASSERT_TRUE(level);
  // A margin that isn't a whole number is dropped alone; the other attributes still come through.
  EXPECT_EQ(level->marginLeft, std::nullopt);
  EXPECT_EQ(level->indent, -342900);
  EXPECT_EQ(level->align, model::ParagraphAlign::Center);
  EXPECT_EQ(level->lineSpacing, model::TextSpacing{0.9});
  EXPECT_EQ(level->size, 32.0);
  EXPECT_EQ(level->bold, true);
  EXPECT_EQ(level->caps, true);
  EXPECT_EQ(level->font, "+mj-lt");
  EXPECT_EQ(level->color, std::nullopt);
}

TEST(TextLevels, RunDefaultsAlignmentAndTypefaces) {
  testing::Parsed style = parse(list_style(R"(<a:lvl1pPr algn="just"><a:defRPr sz="1800"/></a:lvl1pPr><a:lvl9pPr><a:defRPr sz="900"/></a:lvl9pPr>)"));
  auto runs = read_master_text_styles(style.root_element());
  // There are nine slots even for a null node, so the index is the level minus one and a missing
  // level is an empty slot.
  ASSERT_EQ(runs.size(), 9u);
  EXPECT_EQ(runs[0].size, 18.0);
  EXPECT_EQ(runs[8].size, 9.0);
  EXPECT_EQ(runs[4].size, std::nullopt);
  EXPECT_EQ(read_level1_alignment(style.root_element()), model::ParagraphAlign::Justify);
  EXPECT_EQ(read_master_text_styles(opc::XmlNode()).size(), 9u);
  EXPECT_EQ(read_level1_alignment(opc::XmlNode()), std::nullopt);

  testing::Parsed rpr = parse("<a:rPr" + testing::kNs + R"(><a:ea typeface=""/><a:cs typeface="Mangal"/></a:rPr>)");
  EXPECT_EQ(read_typeface_child(rpr.root_element(), "ea"), std::nullopt);
  EXPECT_EQ(read_typeface_child(rpr.root_element(), "cs"), "Mangal");
}

}  // namespace
}  // namespace slides::pptx
