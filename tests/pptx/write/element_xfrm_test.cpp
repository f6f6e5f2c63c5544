// Transforms written back into a shape's markup, through the child space of
// the groups around it.
#include <gtest/gtest.h>

#include "markup_support.h"
#include "opc/xml_patch.h"
#include "pptx/write/element_xfrm.h"

namespace slides::pptx {
namespace {

using markup::testing::parse_fragment;

// A shape whose p:spPr holds `sp_pr`, inside the groups (innermost last) given.
std::string shape_in(std::string_view sp_pr, std::vector<std::string> groups = {}) {
  // The closing p:spTree and p:sp tags are fixed here, so `sp_pr` has to be a complete p:spPr
  // element, or whatever should stand in its place.
  std::string out = "<p:sp><p:nvSpPr><p:cNvPr id=\"9\" name=\"S\"/></p:nvSpPr>" + std::string(sp_pr) + "</p:sp>";
  // Wrapping works from the inside out, so the list is walked backwards: with {outer, inner} the
  // shape is first put inside inner, and that result inside outer.
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
    out = "<p:grpSp><p:nvGrpSpPr/><p:grpSpPr>" + *it + "</p:grpSpPr>" + out + "</p:grpSp>";
  }
  return "<p:spTree>" + out + "</p:spTree>";
}

// `attrs` is pasted directly behind the tag name, so a non-empty value must begin with a space, as
// in " rot=\"60000\"".
std::string group_xfrm(std::string_view attrs, int64_t x, int64_t y, int64_t cx, int64_t cy, int64_t chx, int64_t chy,
                       int64_t chcx, int64_t chcy) {
  auto n = [](int64_t v) { return std::to_string(v); };
  return "<a:xfrm" + std::string(attrs) + "><a:off x=\"" + n(x) + "\" y=\"" + n(y) + "\"/><a:ext cx=\"" + n(cx) +
         "\" cy=\"" + n(cy) + "\"/><a:chOff x=\"" + n(chx) + "\" y=\"" + n(chy) + "\"/><a:chExt cx=\"" + n(chcx) +
         "\" cy=\"" + n(chcy) + "\"/></a:xfrm>";
}

// What one write leaves behind: the p:spTree part of the patched markup, and the notes gathered in
// the save context. A refused write shows up as unchanged text plus a note.
struct Written {
  std::string text;
  std::vector<LoadNote> notes;
};

// The fragment after writing the transform of its p:sp.
Written write(std::string_view fragment, const model::Transform& t, std::optional<Flips> flips = std::nullopt,
              bool regrouped = false) {
  auto doc = parse_fragment(fragment);
  SaveContext context;
  opc::XmlPatch patch(*doc.text);
  // The slide and shape names given here come back in the notes, which is why the tests expect
  // "slide1" and "slide1-9". `regrouped` travels in the same target.
  patch_element_xfrm(context, patch, markup::MarkupPrefixes{}, doc.find("sp"), t, flips, NoteTarget{"slide1", "slide1-9", regrouped});
  std::string text = opc::finish_patch(std::move(patch));
  const size_t start = text.find("<p:spTree>");
  // Only the tree itself is compared, so anything the parse helper puts around the fragment is cut
  // off. The 11 added below is the length of the closing tag, which keeps that tag in the result.
  // A fragment without p:spTree would make substr throw.
  const size_t end = text.rfind("</p:spTree>");
  return {text.substr(start, end - start + 11), std::move(context.notes)};
}

// The starting transform for most tests: offset (10, 20), extent 30 x 40, no rotation and no
// flips. Where a write must be refused or change nothing, this same string is the expected result.
const std::string kXfrm = "<p:spPr><a:xfrm><a:off x=\"10\" y=\"20\"/><a:ext cx=\"30\" cy=\"40\"/></a:xfrm></p:spPr>";

TEST(ElementXfrm, OutsideAnyGroupTheModelValuesAreWritten) {
  struct Case {
    std::string name;
    std::string sp_pr;
    model::Transform t;
    std::optional<Flips> flips;
    std::string expected;
  };
  // Transforms list x, y, width, height and rotation in degrees. The markup holds 60000 units per
  // degree, so 90.0 becomes 5400000. Flips list horizontal first, then vertical.
  const Case cases[] = {
      {"unchanged values record nothing", kXfrm, {10, 20, 30, 40, 0.0}, std::nullopt, kXfrm},
      {"a turn adds only rot", kXfrm, {10, 20, 30, 40, 90.0}, std::nullopt,
       "<p:spPr><a:xfrm rot=\"5400000\"><a:off x=\"10\" y=\"20\"/><a:ext cx=\"30\" cy=\"40\"/></a:xfrm></p:spPr>"},
      {"rotation 0 removes rot",
       "<p:spPr><a:xfrm rot=\"60000\"><a:off x=\"10\" y=\"20\"/><a:ext cx=\"30\" cy=\"40\"/></a:xfrm></p:spPr>",
       {11, 20, 30, 40, 0.0}, std::nullopt, "<p:spPr><a:xfrm><a:off x=\"11\" y=\"20\"/><a:ext cx=\"30\" cy=\"40\"/></a:xfrm></p:spPr>"},
      {"a rot written with a plus counts as its number",
       "<p:spPr><a:xfrm rot=\"+60000\"><a:off x=\"10\" y=\"20\"/><a:ext cx=\"30\" cy=\"40\"/></a:xfrm></p:spPr>",
       {10, 20, 30, 40, 1.0}, std::nullopt,
       "<p:spPr><a:xfrm rot=\"+60000\"><a:off x=\"10\" y=\"20\"/><a:ext cx=\"30\" cy=\"40\"/></a:xfrm></p:spPr>"},
      {"without flips given none is touched",
       "<p:spPr><a:xfrm flipH=\"1\"><a:off x=\"10\" y=\"20\"/><a:ext cx=\"30\" cy=\"40\"/></a:xfrm></p:spPr>",
       {10, 20, 30, 40, 0.0}, std::nullopt,
       "<p:spPr><a:xfrm flipH=\"1\"><a:off x=\"10\" y=\"20\"/><a:ext cx=\"30\" cy=\"40\"/></a:xfrm></p:spPr>"},
      {"a cleared flip goes, a set one is written 1",
       "<p:spPr><a:xfrm flipH=\"1\" flipV=\"true\"><a:off x=\"10\" y=\"20\"/><a:ext cx=\"30\" cy=\"40\"/></a:xfrm></p:spPr>",
       {10, 20, 30, 40, 0.0}, Flips{false, true},
       "<p:spPr><a:xfrm flipV=\"1\"><a:off x=\"10\" y=\"20\"/><a:ext cx=\"30\" cy=\"40\"/></a:xfrm></p:spPr>"},
      {"a self-closing spPr is opened around the new transform", "<p:spPr/>", {1, 2, 3, 4, 0.0}, Flips{true, false},
       "<p:spPr><a:xfrm flipH=\"1\"><a:off x=\"1\" y=\"2\"/><a:ext cx=\"3\" cy=\"4\"/></a:xfrm></p:spPr>"},
      {"a new transform goes before the geometry", "<p:spPr><a:prstGeom prst=\"rect\"/></p:spPr>", {1, 2, 3, 4, 0.0},
       std::nullopt, "<p:spPr><a:xfrm><a:off x=\"1\" y=\"2\"/><a:ext cx=\"3\" cy=\"4\"/></a:xfrm><a:prstGeom prst=\"rect\"/></p:spPr>"},
      {"a transform without its extent is written whole", "<p:spPr><a:xfrm><a:off x=\"1\" y=\"1\"/></a:xfrm></p:spPr>",
       {1, 2, 3, 4, 0.0}, std::nullopt, "<p:spPr><a:xfrm><a:off x=\"1\" y=\"2\"/><a:ext cx=\"3\" cy=\"4\"/></a:xfrm></p:spPr>"},
  };
  for (const Case& c : cases) {
    const Written out = write(shape_in(c.sp_pr), c.t, c.flips);
    // Both sides are built by the same helper, so this also proves that nothing outside p:spPr
    // changed.
    EXPECT_EQ(out.text, shape_in(c.expected)) << c.name;
    EXPECT_TRUE(out.notes.empty()) << c.name;
  }
}

TEST(ElementXfrm, InsideAGroupTheChildSpaceIsWritten) {
  // The group doubles widths: its ext is twice its chExt.
  const std::string doubled = group_xfrm("", 1000, 0, 200, 100, 0, 0, 100, 100);
  // The slide offset loses the group's origin and is divided by the scale: x = (1020 - 1000) / 2 =
  // 10 and width = 100 / 2 = 50. Height is not scaled, so y and height stay 40.
  const Written fits = write(shape_in(kXfrm, {doubled}), {1020, 40, 100, 40, 0.0});
  EXPECT_EQ(fits.text, shape_in("<p:spPr><a:xfrm><a:off x=\"10\" y=\"40\"/><a:ext cx=\"50\" cy=\"40\"/></a:xfrm></p:spPr>",
                                {doubled}));
  EXPECT_TRUE(fits.notes.empty());
  // 101 has no child width: 50 and 51 map to 100 and 102.
  const Written odd = write(shape_in(kXfrm, {doubled}), {1020, 40, 101, 40, 0.0});
  // The refusal covers the whole transform: y would map exactly to 40, yet the old 20 stays, so a
  // child is never half moved.
  EXPECT_EQ(odd.text, shape_in(kXfrm, {doubled}));
  EXPECT_EQ(odd.notes, (std::vector<LoadNote>{{"slide1", "group-child-geometry", "slide1-9"}}));
}

TEST(ElementXfrm, ATurnedChildSwapsTheScalesOfItsExtents) {
  // Scaled 2 in x and 1 in y; a child turned by 90 degrees divides its width by
  // the y scale and its height by the x scale, while its centre maps by x and y.
  const std::string scaled = group_xfrm("", 0, 0, 200, 100, 0, 0, 100, 100);
  // The slide box has its centre at (80, 30), which is (40, 30) in child space. Width is 40 / 1 =
  // 40 and height 20 / 2 = 10, so the offset is (40 - 20, 30 - 5) = (20, 25).
  const Written out = write(shape_in(kXfrm, {scaled}), {60, 20, 40, 20, 90.0});
  EXPECT_EQ(out.text, shape_in("<p:spPr><a:xfrm rot=\"5400000\"><a:off x=\"20\" y=\"25\"/><a:ext cx=\"40\" cy=\"10\"/></a:xfrm></p:spPr>",
                               {scaled}));
  EXPECT_TRUE(out.notes.empty());
}

TEST(ElementXfrm, NestedGroupsComposeOutermostFirst) {
  // The outer group scales by 2 and the inner one only shifts, so the order shows in the result: x
  // = (140 - 120) / 2 = 10, while composing them the other way round would give 15.
  const std::string outer = group_xfrm("", 100, 100, 200, 200, 0, 0, 100, 100);
  const std::string inner = group_xfrm("", 10, 10, 50, 50, 0, 0, 50, 50);
  // The inner group stands at (120, 120) with extents 100 x 100 on the slide; its child space scales by 2.
  const Written out = write(shape_in(kXfrm, {outer, inner}), {140, 160, 20, 40, 0.0});
  EXPECT_EQ(out.text, shape_in("<p:spPr><a:xfrm><a:off x=\"10\" y=\"20\"/><a:ext cx=\"10\" cy=\"20\"/></a:xfrm></p:spPr>",
                               {outer, inner}));
}

TEST(ElementXfrm, ARotatedGroupLeavesTheChildAloneUnlessItLeavesTheGroup) {
  // One degree of turn with a scale of 1: the numbers would map exactly, so the rotation alone
  // causes the refusal.
  const std::string turned = group_xfrm(" rot=\"60000\"", 0, 0, 100, 100, 0, 0, 100, 100);
  const Written kept = write(shape_in(kXfrm, {turned}), {1, 2, 3, 4, 0.0});
  EXPECT_EQ(kept.text, shape_in(kXfrm, {turned}));
  EXPECT_EQ(kept.notes, (std::vector<LoadNote>{{"slide1", "group-child-geometry", "slide1-9"}}));
  // With `regrouped` set, the values are written as given, without mapping through the group,
  // although the markup still has the shape inside it.
  const Written regrouped = write(shape_in(kXfrm, {turned}), {1, 2, 3, 4, 0.0}, std::nullopt, true);
  EXPECT_EQ(regrouped.text,
            shape_in("<p:spPr><a:xfrm><a:off x=\"1\" y=\"2\"/><a:ext cx=\"3\" cy=\"4\"/></a:xfrm></p:spPr>", {turned}));
  EXPECT_TRUE(regrouped.notes.empty());
}

TEST(ElementXfrm, NoPlaceForATransformIsNoted) {
  // The shape has no p:spPr at all, unlike the self-closing one above, which can be opened. The
  // note is "geometry", not "group-child-geometry", as no group is involved.
  const Written out = write("<p:spTree><p:sp><p:nvSpPr/></p:sp></p:spTree>", {1, 2, 3, 4, 0.0});
  EXPECT_EQ(out.notes, (std::vector<LoadNote>{{"slide1", "geometry", "slide1-9"}}));
}

TEST(ElementXfrm, ChildBoxesMapBackExactly) {
  opc::Xfrm group;
  group.x = 1000;
  group.cx = 300;
  group.cy = 100;
  group.child = opc::XfrmChildBox{0, 0, 100, 100};
  // Thirds of the group's scale have no exact child width for 100, one for 99.
  EXPECT_FALSE(child_transform(group, {1000, 0, 100, 50, 0.0}));
  // Width scales by 3 and height by 1: 99 / 3 = 33, and 50 stays 50. The centre falls on a half
  // unit, 16.5 in child space, and that must not count as inexact, since the offset still comes
  // out whole.
  EXPECT_EQ(child_transform(group, {1000, 0, 99, 50, 0.0}), (model::Transform{0, 0, 33, 50, 0.0}));
}

}  // namespace
}  // namespace slides::pptx
