/*
 * Parses small XML fragments and checks what three lookups on a node give back: the chosen branch
 * of an alternate-content element, the attributes without a prefix, and the column widths of a
 * table grid.
 */
#include <gtest/gtest.h>

#include "pptx/read/markup_queries.h"
#include "fixture.h"

namespace slides::pptx {
namespace {

using testing::parse;

const std::string kMc = " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"";

TEST(AlternateContentBranch, PicksTheFirstBranchWithAnElement) {
  // The first Choice is empty and the second opens with a comment and text: neither counts, so the
  // answer is the shape after them.
  auto doc = parse("<mc:AlternateContent" + kMc + testing::kNs +
                   "><mc:Choice Requires=\"x\"/><mc:Choice><!-- c -->text<p:sp/></mc:Choice>"
                   "<mc:Fallback><p:pic/></mc:Fallback></mc:AlternateContent>");
  EXPECT_EQ(alternate_content_branch(doc.root_element(), "Choice").local_name(), "sp");
  EXPECT_EQ(alternate_content_branch(doc.root_element(), "Fallback").local_name(), "pic");

  // A Choice in another namespace is no branch, so asking for one gives a null node.
  auto only_fallback = parse("<mc:AlternateContent" + kMc + testing::kNs +
                             "><p:Choice><p:sp/></p:Choice><mc:Fallback><p:pic/></mc:Fallback></mc:AlternateContent>");
  EXPECT_FALSE(alternate_content_branch(only_fallback.root_element(), "Choice"));
  EXPECT_EQ(alternate_content_branch(only_fallback.root_element(), "Fallback").local_name(), "pic");
}

TEST(PlainAttributes, SkipsNamespacedOnes) {
  // The prefixed r:id is left out and the entity arrives decoded.
  auto doc = parse("<p:x" + testing::kNs + " a=\"1\" r:id=\"rId1\" b=\"&amp;\"/>");
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(plain_attributes(doc.root_element()), (Pairs{{"a", "1"}, {"b", "&"}}));
}

TEST(GridColumnWidths, EveryWidthAtLeastOne) {
  // Eight elements give seven widths, as the one in the other namespace does not count. Zero,
  // negative, space-led, absent and overflowing values become 1.
  auto doc = parse("<a:tblGrid" + testing::kNs +
                   "><a:gridCol w=\"914400\"/><a:gridCol w=\"0\"/><a:gridCol w=\"-5\"/><a:gridCol w=\"+7\"/>"
                   "<a:gridCol w=\" 12\"/><a:gridCol/><p:gridCol w=\"5\"/><a:gridCol w=\"99999999999999999999\"/></a:tblGrid>");
  EXPECT_EQ(grid_column_widths(doc.root_element()), (std::vector<int64_t>{914400, 1, 1, 7, 1, 1, 1}));
  EXPECT_TRUE(grid_column_widths(opc::XmlNode()).empty());
}

}  // namespace
}  // namespace slides::pptx
