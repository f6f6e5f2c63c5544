/*
 * Builds small pieces of slide markup as strings, reads them as a shape tree and checks the
 * elements and skip notes that come out. Shape and group strings take their geometry from the
 * transform helpers, and walk() wraps them in a tree and hands it to read_shape_tree. The walker
 * tests cover what is kept, passed over or noted; the group tests follow a member's box through
 * the child-to-parent mapping of the groups around it. Element ids and notes carry the context's
 * owner name, so the expected values depend on the owner a test picks.
 */
#include "pptx/read/shape_tree.h"

#include <gtest/gtest.h>

#include "drawingml/color_map.h"
#include "drawingml/theme.h"
#include "fixture.h"
#include "opc/relationships.h"
#include "pptx/read/shape.h"
#include "shape_markup.h"

namespace slides::pptx {
namespace {

using testing::markup;

// A slide context whose slide index holds slide2.
struct TreeContext : testing::SlideContext {
  explicit TreeContext(std::string owner = "slide1") : SlideContext(std::move(owner), "slide2") {}
};

// An empty body leaves out the text body element altogether rather than writing an empty one. The
// text in cnv_attrs is pasted straight after the name attribute, so it must begin with a space.
std::string tree_sp(std::string_view id, std::string_view sp_pr, std::string_view body = "", std::string_view nv_pr = "",
               std::string_view cnv_attrs = "") {
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::string(id) + "\" name=\"Shape " + std::string(id) + "\"" +
         std::string(cnv_attrs) + "/><p:cNvSpPr/><p:nvPr>" + std::string(nv_pr) + "</p:nvPr></p:nvSpPr>" +
         std::string(sp_pr) + (body.empty() ? "" : "<p:txBody><a:bodyPr/>" + std::string(body) + "</p:txBody>") +
         "</p:sp>";
}

// attrs is pasted directly after the tag name and needs its own leading space. This form has no
// child offset or extent, which for a group means that its members are not mapped.
std::string xfrm(int64_t x, int64_t y, int64_t cx, int64_t cy, std::string_view attrs = "") {
  return "<a:xfrm" + std::string(attrs) + "><a:off x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
         "\"/><a:ext cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\"/></a:xfrm>";
}

std::string rect_shape(std::string_view id, int64_t x = 0, int64_t y = 0, int64_t cx = 100, int64_t cy = 100) {
  return tree_sp(id, "<p:spPr>" + xfrm(x, y, cx, cy) + R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr>)");
}

std::string group(std::string_view id, std::string_view grp_xfrm, std::string_view members) {
  return "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"" + std::string(id) + "\" name=\"Group " + std::string(id) +
         "\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr>" + std::string(grp_xfrm) + "</p:grpSpPr>" +
         std::string(members) + "</p:grpSp>";
}

// The first four numbers place the group in its parent; the last four give the box its members'
// coordinates are written in. A member's x maps to x + (member x - chx) * cx / chcx, and y
// likewise with the heights.
std::string group_xfrm(int64_t x, int64_t y, int64_t cx, int64_t cy, int64_t chx, int64_t chy, int64_t chcx,
                       int64_t chcy, std::string_view attrs = "") {
  return "<a:xfrm" + std::string(attrs) + "><a:off x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
         "\"/><a:ext cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\"/><a:chOff x=\"" +
         std::to_string(chx) + "\" y=\"" + std::to_string(chy) + "\"/><a:chExt cx=\"" + std::to_string(chcx) +
         "\" cy=\"" + std::to_string(chcy) + "\"/></a:xfrm>";
}

struct Walk {
  std::vector<model::Element> elements;
  LoadNotes notes;
};

// The tree's own properties carry id 1, which must not turn up among the elements. The parsed
// markup ends with this function, so the tests work on what the elements and notes hold
// themselves.
Walk walk(const TreeContext& c, std::string_view children, PlaceholderMode mode = PlaceholderMode::Keep) {
  auto tree = markup("<p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
                     "<p:grpSpPr/>" + std::string(children) + "</p:spTree>");
  Walk w;
  w.elements = read_shape_tree(c.context, tree.node(), mode, w.notes);
  return w;
}

std::vector<std::string> ids(const Walk& w) {
  std::vector<std::string> out;
  for (const model::Element& e : w.elements) out.push_back(model::element_id(e));
  return out;
}

TEST(ShapeTreeWalker, IdsInDocumentOrderNotMadeUnique) {
  TreeContext c;
  // Both shapes with id 4 come out under the same id, so an element id cannot be taken as a unique
  // key.
  Walk w = walk(c, rect_shape("4") + rect_shape("4") + rect_shape("9"));
  EXPECT_EQ(ids(w), (std::vector<std::string>{"slide1-4", "slide1-4", "slide1-9"}));
  EXPECT_TRUE(w.notes.skipped.empty());
}

TEST(ShapeTreeWalker, DispatchesOnLocalNameWhateverTheNamespace) {
  TreeContext c;
  // The shape's outer tag sits in a foreign namespace and is still read, as the part after the
  // prefix decides. The names extLst and unknown add no element.
  std::string other = R"(<q:sp xmlns:q="urn:elsewhere"><p:nvSpPr><p:cNvPr id="7" name="Q"/></p:nvSpPr><p:spPr>)" +
                      xfrm(0, 0, 10, 10) + R"(<a:prstGeom prst="ellipse"/></p:spPr></q:sp>)";
  Walk w = walk(c, other + "<p:extLst/><p:unknown/>");
  EXPECT_EQ(ids(w), (std::vector<std::string>{"slide1-7"}));
}

TEST(ShapeTreeWalker, BareContentPartIsNotedAndSkipped) {
  TreeContext c;
  Walk w = walk(c, R"(<p:contentPart r:id="rId9"><p:nvContentPartPr><p:cNvPr id="5" name="Ink 5"/></p:nvContentPartPr></p:contentPart>)");
  EXPECT_TRUE(w.elements.empty());
  ASSERT_EQ(w.notes.skipped.size(), 1u);
  // A note holds the owner, the local name of what was left out and the name from its cNvPr.
  EXPECT_EQ(w.notes.skipped[0], (LoadNote{"slide1", "contentPart", "Ink 5"}));
}

TEST(ShapeTreeWalker, SkipModePassesPlaceholdersOver) {
  TreeContext c("layout1");
  std::string placeholder = tree_sp("2", "<p:spPr>" + xfrm(0, 0, 5, 5) + "</p:spPr>", "<a:p/>", R"(<p:ph type="title"/>)");
  // The same markup is read in both modes, so the mode is the only difference. The p:ph entry in
  // nvPr is what makes shape 2 a placeholder.
  Walk layout = walk(c, placeholder + rect_shape("3"), PlaceholderMode::Skip);
  EXPECT_EQ(ids(layout), (std::vector<std::string>{"layout1-3"}));
  Walk slide = walk(c, placeholder + rect_shape("3"), PlaceholderMode::Keep);
  EXPECT_EQ(slide.elements.size(), 2u);
}

TEST(ShapeTreeWalker, NoTreeGivesNoElements) {
  TreeContext c("master1");
  auto doc = testing::document("p:sldMaster", "<p:cSld/>");
  LoadNotes notes;
  EXPECT_TRUE(read_non_placeholder_elements(c.context, *doc.doc, notes).empty());
}

TEST(ShapeTreeWalker, TableTestLooksAtTheFirstGraphicData) {
  auto frame = [](std::string_view data) {
    return markup("<p:graphicFrame><a:graphic>" + std::string(data) + "</a:graphic></p:graphicFrame>");
  };
  EXPECT_TRUE(graphic_frame_holds_table(
      frame(R"(<a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/table"/>)").node()));
  EXPECT_FALSE(graphic_frame_holds_table(
      frame(R"(<a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/chart"/>)").node()));
  EXPECT_FALSE(graphic_frame_holds_table(frame("<a:graphicData/>").node()));
  EXPECT_FALSE(graphic_frame_holds_table(frame("").node()));
  // A uri that merely ends in /table is enough, while a missing uri or a missing graphicData gives
  // false rather than an error.
  EXPECT_TRUE(graphic_frame_holds_table(frame(R"(<a:graphicData uri="/table"/>)").node()));
}

TEST(GroupShapes, MembersCarryTheOutermostGroupIdAndMappedTransforms) {
  TreeContext c("slide2");
  std::string inner = group("20", group_xfrm(0, 0, 100, 100, 0, 0, 100, 100), rect_shape("21", 10, 10, 20, 20));
  std::string outer =
      group("12", group_xfrm(1000, 0, 2000, 100, 0, 0, 1000, 100), rect_shape("13", 100, 0, 100, 50) + inner);
  Walk w = walk(c, outer + rect_shape("30"));
  ASSERT_EQ(w.elements.size(), 3u);
  EXPECT_EQ(ids(w), (std::vector<std::string>{"slide2-13", "slide2-21", "slide2-30"}));
  EXPECT_EQ(model::element_group_id(w.elements[0]), "slide2-g12");
  EXPECT_EQ(model::element_group_id(w.elements[1]), "slide2-g12");
  EXPECT_EQ(model::element_group_id(w.elements[2]), std::nullopt);
  // Width doubled, offset from the child origin doubled.
  EXPECT_EQ(model::element_transform(w.elements[0]), (model::Transform{1200, 0, 200, 50, 0}));
  // Nested members are mapped from the inside out. The inner group maps one to one, so shape 21
  // leaves it at 10,10; the outer one doubles x and adds 1000, giving 1020 and a width of 40,
  // while y and height keep their scale of 1.
  EXPECT_EQ(model::element_transform(w.elements[1]), (model::Transform{1020, 10, 40, 20, 0}));
}

TEST(GroupShapes, WithoutChildBoxPassesTransformsThrough) {
  TreeContext c;
  Walk w = walk(c, group("5", xfrm(500, 500, 10, 10), rect_shape("6", 1, 2, 3, 4)));
  ASSERT_EQ(w.elements.size(), 1u);
  // The group's own offset of 500,500 is not added: with no child box to map from, the member
  // keeps its coordinates. Only its membership is recorded.
  EXPECT_EQ(model::element_transform(w.elements[0]), (model::Transform{1, 2, 3, 4, 0}));
  EXPECT_EQ(model::element_group_id(w.elements[0]), "slide1-g5");
}

TEST(GroupShapes, WithoutGeometryDropsTheWholeGroup) {
  TreeContext c;
  // An empty grpSpPr holds no transform at all, unlike the case above. The member is lost with its
  // group, and the single note names the group.
  Walk w = walk(c, group("5", "", rect_shape("6", 1, 2, 3, 4)));
  EXPECT_TRUE(w.elements.empty());
  ASSERT_EQ(w.notes.skipped.size(), 1u);
  EXPECT_EQ(w.notes.skipped[0], (LoadNote{"slide1", "group-without-geometry", "Group 5"}));
}

TEST(GroupShapes, FlippedGroupCancelsAMemberFlip) {
  TreeContext c;
  std::string member = tree_sp("6", "<p:spPr>" + xfrm(0, 0, 10, 10, R"( flipH="1")") + R"(<a:prstGeom prst="ellipse"/></p:spPr>)");
  Walk w = walk(c, group("5", group_xfrm(0, 0, 10, 10, 0, 0, 10, 10, R"( flipH="1")"), member));
  ASSERT_EQ(w.elements.size(), 1u);
  EXPECT_FALSE(std::get<model::ShapeElement>(w.elements[0]).flipH);
}

TEST(GroupShapes, RotatedMemberSwapsTheScaleFactors) {
  TreeContext c;
  std::string member = tree_sp("6", "<p:spPr>" + xfrm(0, 0, 100, 50, R"( rot="5400000")") + R"(<a:prstGeom prst="ellipse"/></p:spPr>)");
  Walk w = walk(c, group("5", group_xfrm(0, 0, 200, 100, 0, 0, 100, 100), member));
  ASSERT_EQ(w.elements.size(), 1u);
  const model::Transform& t = model::element_transform(w.elements[0]);
  // A rot of 5400000 is 90 degrees in 60000ths of a degree. The group scales x by 200/100 = 2 and
  // y by 1. The turned member's width runs along the group's y axis, so 100 stays 100; its height
  // runs along x, so 50 becomes 100.
  EXPECT_EQ(t.width, 100);
  EXPECT_EQ(t.height, 100);
  EXPECT_EQ(t.rotation, 90.0);
}

TEST(GroupShapes, DeepNestingNeedsNoStack) {
  // Groups nested as deep as the XML reader allows are walked without
  // recursion; each level carries the outermost id.
  TreeContext c;
  std::string text;
  const int depth = 250;
  for (int i = 0; i < depth; ++i) text += group(std::to_string(100 + i), xfrm(0, 0, 10, 10), "").substr(0, 0);
  std::string open, close;
  // Level i gets id 100 + i, so the outermost group is 100. The closing tags are gathered apart,
  // to follow the one shape at the bottom.
  for (int i = 0; i < depth; ++i) {
    open += "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"" + std::to_string(100 + i) +
            "\" name=\"\"/></p:nvGrpSpPr><p:grpSpPr>" + xfrm(0, 0, 10, 10) + "</p:grpSpPr>";
    close += "</p:grpSp>";
  }
  Walk w = walk(c, open + rect_shape("7") + close);
  ASSERT_EQ(w.elements.size(), 1u);
  EXPECT_EQ(model::element_group_id(w.elements[0]), "slide1-g100");
}

TEST(GroupShapes, HugeOffsetsSaturate) {
  TreeContext c;
  // Member x less the child origin is INT64_MAX + INT64_MAX, past 64 bits even before the scale of
  // INT64_MAX / 1 is applied. The result must stop at the largest value instead of wrapping round
  // to a negative one.
  std::string member = rect_shape("6", 9223372036854775807, -9223372036854775807, 9223372036854775807, 10);
  Walk w = walk(c, group("5", group_xfrm(9223372036854775807, 0, 9223372036854775807, 10, -9223372036854775807, 0, 1, 10),
                         member));
  ASSERT_EQ(w.elements.size(), 1u);
  const model::Transform& t = model::element_transform(w.elements[0]);
  EXPECT_EQ(t.x, INT64_MAX);
  EXPECT_EQ(t.width, INT64_MAX);
}

}  // namespace
}  // namespace slides::pptx
