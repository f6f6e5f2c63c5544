// The shapes of a source tree by cNvPr id, and what goes when one is cut out.
#include <gtest/gtest.h>

#include "markup_support.h"
#include "pptx/write/source_shapes.h"

namespace slides::pptx {
namespace {

using markup::testing::parse_fragment;

// The smallest shape the index can find: the id sits in cNvPr, inside the shape's non-visual
// properties.
std::string sp(std::string_view id) {
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::string(id) + "\" name=\"S\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr></p:sp>";
}

// The tree has an id of its own, 1, and an extLst after the children. Neither may turn up in the
// index, so the sizes expected below count only the children passed in.
std::string tree(std::string_view children) {
  return "<p:spTree xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"><p:nvGrpSpPr><p:cNvPr "
         "id=\"1\" name=\"\"/></p:nvGrpSpPr><p:grpSpPr/>" +
         std::string(children) + "<p:extLst/></p:spTree>";
}

// The same id stands in both branches, as they are two forms of one shape. An index that walked
// into both would report it as found twice.
std::string equation_block(std::string_view id) {
  return "<mc:AlternateContent><mc:Choice Requires=\"a14\"><p:sp><p:nvSpPr><p:cNvPr id=\"" + std::string(id) +
         "\" name=\"E\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr></p:sp></mc:Choice><mc:Fallback><p:sp><p:nvSpPr><p:cNvPr id=\"" +
         std::string(id) + "\" name=\"E\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr></p:sp></mc:Fallback></mc:AlternateContent>";
}

// Here too both branches share an id, but the Choice holds a contentPart whose cNvPr is in the p14
// namespace, so the lookup cannot rely on the p prefix alone.
const std::string kInk =
    "<mc:AlternateContent><mc:Choice xmlns:p14=\"http://schemas.microsoft.com/office/powerpoint/2010/main\" "
    "Requires=\"p14\"><p:contentPart r:id=\"rId3\"><p14:nvContentPartPr><p14:cNvPr id=\"7\" name=\"Ink\"/>"
    "</p14:nvContentPartPr></p:contentPart></mc:Choice><mc:Fallback><p:pic><p:nvPicPr><p:cNvPr id=\"7\" name=\"Ink\"/>"
    "</p:nvPicPr></p:pic></mc:Fallback></mc:AlternateContent>";

TEST(SourceShapes, AGroupAndItsMembersEachHaveAnEntry) {
  auto doc = parse_fragment(tree("<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"4\" name=\"G\"/></p:nvGrpSpPr><p:grpSpPr/>" + sp("5") +
                                 sp("6") + "</p:grpSp>" + sp("2")));
  auto index = index_source_shapes(doc.find("spTree"));
  ASSERT_TRUE(index.ok());
  // Ids 4, 5, 6 and 2: the group counts as well as its two members.
  ASSERT_EQ(index->size(), 4u);
  EXPECT_EQ(index->at("4").local_name(), "grpSp");
  EXPECT_EQ(index->at("5").parent().local_name(), "grpSp");
  EXPECT_EQ(index->at("2").parent().local_name(), "spTree");
}

// The second 3 lies inside a group, so ids must be unique over the whole tree and not just among
// siblings. The error is the repeated id itself.
TEST(SourceShapes, AnIdFoundTwiceIsTheAnswer) {
  auto doc = parse_fragment(tree(sp("3") + "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"4\" name=\"G\"/></p:nvGrpSpPr>" + sp("3") +
                                 "</p:grpSp>"));
  auto index = index_source_shapes(doc.find("spTree"));
  ASSERT_FALSE(index.ok());
  EXPECT_EQ(index.error(), "3");
}

TEST(SourceShapes, InkIsFoundByItsOwnIdAndGoesWithItsWrapper) {
  auto doc = parse_fragment(tree(kInk + "<p:contentPart r:id=\"rId4\"><p:nvContentPartPr><p:cNvPr id=\"8\" name=\"I\"/>"
                                        "</p:nvContentPartPr></p:contentPart>"));
  auto index = index_source_shapes(doc.find("spTree"));
  ASSERT_TRUE(index.ok());
  ASSERT_EQ(index->size(), 2u);
  EXPECT_EQ(index->at("7").local_name(), "contentPart");
  // The entry is the contentPart, but cutting only that would leave the Fallback picture behind,
  // so the outer node is the whole wrapper. Ink without a wrapper, id 8, is its own outer node.
  EXPECT_EQ(outer_shape_node(index->at("7")).local_name(), "AlternateContent");
  EXPECT_EQ(outer_shape_node(index->at("8")), index->at("8"));
}

TEST(SourceShapes, AlternateContentIsKeyedByTheFrameOfItsBranch) {
  // Two equations on one slide are two shapes, not one id found twice.
  auto doc = parse_fragment(tree(equation_block("5") + equation_block("6")));
  auto index = index_source_shapes(doc.find("spTree"));
  ASSERT_TRUE(index.ok()) << index.error();
  ASSERT_EQ(index->size(), 2u);
  // Unlike ink, an equation's entry is the AlternateContent block itself, so outer_shape_node has
  // nothing further to climb to.
  EXPECT_EQ(index->at("5").local_name(), "AlternateContent");
  EXPECT_EQ(outer_shape_node(index->at("6")), index->at("6"));
  // Without a branch there is nothing to find.
  auto bare = parse_fragment(tree("<mc:AlternateContent/>"));
  auto empty = index_source_shapes(bare.find("spTree"));
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(empty->empty());
}

}  // namespace
}  // namespace slides::pptx
