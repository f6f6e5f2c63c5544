/*
 * Checks the XML lookup helpers and the shape geometry read through them. Small markup strings are
 * parsed by Doc, directly or through wrap, and queried from root(), while the rounding and group
 * transform tests build their numbers by hand and parse nothing. A lookup that fails gives a null
 * node, nullopt, false or an empty string, so calls can be chained without a check between them.
 * The tests share no mutable state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "opc/xml.h"
#include "opc/xml_lookup.h"

namespace slides::opc {
namespace {

// The leading space lets this be spliced in straight after a tag name, as wrap does after "<root".
constexpr char kNs[] =
    " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
    " xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";

// Keeps the markup together with its parsed form. Members are initialised in declaration order, so
// text has to stay above doc: the constructor parses the member, not the argument, which has been
// moved from by then.
struct Doc {
  std::string text;
  XmlDocument doc;
  explicit Doc(std::string t) : text(std::move(t)), doc(parse_xml(text).value()) {}
  XmlNode root() const { return doc.root_element(); }
};

// "<root NS>" + body + "</root>".
Doc wrap(const std::string& body) { return Doc("<root" + std::string(kNs) + ">" + body + "</root>"); }

TEST(XmlLookup, FindChildByExpandedName) {
  Doc d = wrap("<!--c-->text<spPr/><a:spPr id=\"a\"/><p:xfrm id=\"p\"/><a:xfrm id=\"a2\"/><p:spPr id=\"p2\"/>");
  XmlNode root = d.root();
  // a:spPr comes earlier in the markup, so a match on the local name alone would give "a" here.
  EXPECT_EQ(find_child(root, ns::kPresentationML, "spPr").attribute("id"), "p2");
  EXPECT_EQ(find_child(root, ns::kDrawingML, "spPr").attribute("id"), "a");
  EXPECT_FALSE(find_child(root, ns::kDrawingML, "SPPR"));
  EXPECT_FALSE(find_child(root, "", "spPr"));  // no namespace never matches
  // The name-only search takes the first match in document order whatever its prefix: p:xfrm
  // stands before a:xfrm, hence "p" and not "a2".
  EXPECT_EQ(find_child_by_name(root, "xfrm").attribute("id"), "p");
  EXPECT_EQ(find_child_by_name(root, "spPr").attribute("id"), std::nullopt);  // the unprefixed one
  // Shows that the nullopt above comes from a found element that has no id, not from a null node.
  EXPECT_TRUE(find_child_by_name(root, "spPr"));
  EXPECT_FALSE(find_child_by_name(root, "nothing"));
  // Only direct children; lookups chain through the null node.
  Doc nested = wrap("<a:outer><a:inner/></a:outer>");
  EXPECT_FALSE(find_child(nested.root(), ns::kDrawingML, "inner"));
  EXPECT_TRUE(find_child(find_child(nested.root(), ns::kDrawingML, "outer"), ns::kDrawingML, "inner"));
  EXPECT_FALSE(find_child(find_child(nested.root(), ns::kDrawingML, "none"), ns::kDrawingML, "inner"));
}

TEST(XmlLookup, BoolAndWholeNumberAttributes) {
  struct Case {
    std::string_view value;
    bool expected;
  };
  // Just "1" and "true" count as true. Case matters and spaces are not trimmed, so "TRUE" and "
  // true" are false, the same as a missing attribute.
  const Case bools[] = {{"1", true}, {"true", true}, {"TRUE", false}, {"True", false}, {"0", false},
                        {"false", false}, {"", false}, {" true", false}, {"true ", false}};
  for (const Case& c : bools) {
    Doc d("<r" + std::string(kNs) + " flipH=\"" + std::string(c.value) + "\" a:flipV=\"1\"/>");
    EXPECT_EQ(bool_attribute(d.root(), "flipH"), c.expected) << c.value;
    EXPECT_FALSE(bool_attribute(d.root(), "flipV"));  // only attributes without namespace
    EXPECT_FALSE(bool_attribute(d.root(), "missing"));
  }

  struct Number {
    std::string_view text;
    std::optional<int64_t> value;
  };
  // The whole string must be one decimal number with at most one sign. Leading zeros do not mean
  // octal, so "007" is 7. Both ends of the int64_t range parse, and one step past either end gives
  // nullopt instead of a wrapped or clamped value.
  const Number numbers[] = {
      {"0", 0},
      {"+12", 12},
      {"-12", -12},
      {"007", 7},
      {"9223372036854775807", std::numeric_limits<int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775809", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"1.5", std::nullopt},
      {"1e3", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"+-1", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const Number& n : numbers) EXPECT_EQ(parse_whole_i64(n.text), n.value) << n.text;
  Doc d("<r x=\"5\" y=\"z\"/>");
  EXPECT_EQ(i64_attribute(d.root(), "x"), 5);
  EXPECT_EQ(i64_attribute(d.root(), "y"), std::nullopt);
  EXPECT_EQ(i64_attribute(XmlNode(), "x"), std::nullopt);
}

TEST(XmlLookup, PlainTextOfATextBody) {
  struct Case {
    std::string body;
    std::string text;
  };
  // Runs join with nothing between them, while paragraphs join with a newline and a:br adds one.
  // In the first case "Hel" and "lo" make "Hello", and the empty second paragraph still brings its
  // separator, giving "Hello\n". Elements from another namespace are passed over, and a run whose
  // a:t begins with a comment adds nothing.
  const Case cases[] = {
      {"<a:bodyPr/><a:lstStyle/><a:p><a:r><a:t>Hel</a:t></a:r><a:r><a:t>lo</a:t></a:r></a:p><a:p/>", "Hello\n"},
      {"<a:p><a:r><a:t>a</a:t></a:r><a:br/><a:r><a:t>b</a:t></a:r></a:p>", "a\nb"},
      {"<a:p><a:fld id=\"1\" type=\"slidenum\"><a:rPr/><a:t>7</a:t></a:fld><a:endParaRPr/></a:p>", "7"},
      {"<a:bodyPr/>", ""},
      {"", ""},
      {"<a:p><a:r><a:t>x &amp; y</a:t></a:r></a:p><p:p><a:r><a:t>skip</a:t></a:r></p:p>", "x & y"},
      {"<a:p><a:r><a:rPr/></a:r><a:r><a:t/></a:r><a:r><a:t><!--c-->z</a:t></a:r></a:p>", ""},
      {"<a:p><a:r><p:t>wrong namespace</p:t></a:r></a:p>", ""},
      {"<a:p><a:r><a:t><![CDATA[<c>]]>d</a:t></a:r></a:p>", "<c>d"},
      {"<a:p><a:r><a:t> </a:t></a:r></a:p><a:p><a:r><a:t>\xD1\x8F</a:t></a:r></a:p>", " \n\xD1\x8F"},
  };
  for (const Case& c : cases) {
    Doc d = wrap("<p:txBody>" + c.body + "</p:txBody>");
    EXPECT_EQ(plain_text(d.root().first_child()), c.text) << c.body;
  }
  EXPECT_EQ(plain_text(XmlNode()), "");
}

// Places the markup inside p:spPr, the element read_xfrm is given. Empty markup therefore tests a
// shape with no xfrm at all. The result holds plain values, so it can outlive the local document.
std::optional<Xfrm> xfrm_of(const std::string& xfrm_markup) {
  Doc d = wrap("<p:spPr>" + xfrm_markup + "</p:spPr>");
  return read_xfrm(d.root().first_child());
}

TEST(XmlLookup, ReadXfrm) {
  auto basic = xfrm_of("<a:xfrm><a:off x=\"1\" y=\"-2\"/><a:ext cx=\"30\" cy=\"40\"/></a:xfrm>");
  ASSERT_TRUE(basic);
  // The values run x, y, cx, cy, child box, rotation in degrees, flip_h, flip_v; the tables below
  // rely on this order.
  EXPECT_EQ(*basic, (Xfrm{1, -2, 30, 40, std::nullopt, 0.0, false, false}));

  struct Case {
    std::string markup;
    std::optional<Xfrm> expected;
  };
  const std::string box = "<a:off x=\"1\" y=\"2\"/><a:ext cx=\"3\" cy=\"4\"/>";
  // rot counts 60,000ths of a degree, so 5400000 / 60000 = 90. A rot that is not a whole number
  // falls back to 0, but a bad or missing off or ext value rejects the whole xfrm. The xfrm
  // element may have either prefix, while off must be in the a namespace. chOff without chExt just
  // leaves the child box unset; with both present, a missing cy makes the result nullopt.
  const Case cases[] = {
      {"<a:xfrm rot=\"5400000\">" + box + "</a:xfrm>", Xfrm{1, 2, 3, 4, std::nullopt, 90.0, false, false}},
      {"<a:xfrm rot=\"-5400000\">" + box + "</a:xfrm>", Xfrm{1, 2, 3, 4, std::nullopt, -90.0, false, false}},
      {"<a:xfrm rot=\"1.5\">" + box + "</a:xfrm>", Xfrm{1, 2, 3, 4, std::nullopt, 0.0, false, false}},
      {"<a:xfrm flipH=\"1\" flipV=\"true\">" + box + "</a:xfrm>", Xfrm{1, 2, 3, 4, std::nullopt, 0.0, true, true}},
      {"<p:xfrm>" + box + "</p:xfrm>", Xfrm{1, 2, 3, 4, std::nullopt, 0.0, false, false}},
      {"<a:xfrm><a:off x=\"1.5\" y=\"2\"/><a:ext cx=\"3\" cy=\"4\"/></a:xfrm>", std::nullopt},
      {"<a:xfrm><a:off x=\"1\"/><a:ext cx=\"3\" cy=\"4\"/></a:xfrm>", std::nullopt},
      {"<a:xfrm><a:ext cx=\"3\" cy=\"4\"/></a:xfrm>", std::nullopt},
      {"<a:xfrm><p:off x=\"1\" y=\"2\"/><a:ext cx=\"3\" cy=\"4\"/></a:xfrm>", std::nullopt},
      {"<a:xfrm>" + box + "<a:chOff x=\"5\" y=\"6\"/></a:xfrm>", Xfrm{1, 2, 3, 4, std::nullopt, 0.0, false, false}},
      {"<a:xfrm>" + box + "<a:chOff x=\"5\" y=\"6\"/><a:chExt cx=\"7\" cy=\"8\"/></a:xfrm>",
       Xfrm{1, 2, 3, 4, XfrmChildBox{5, 6, 7, 8}, 0.0, false, false}},
      {"<a:xfrm>" + box + "<a:chOff x=\"5\" y=\"6\"/><a:chExt cx=\"7\"/></a:xfrm>", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(xfrm_of(c.markup), c.expected) << c.markup;
}

TEST(XmlLookup, RotationSwapsAxes) {
  struct Case {
    double degrees;
    bool swaps;
  };
  // Axes swap from 45 up to but not including 135, and from 225 up to but not including 315.
  // Angles outside one turn are reduced first: -90 acts as 270 and 450 as 90. NaN and infinity
  // have no direction and never swap.
  const Case cases[] = {{44.999, false}, {45, true},   {134.9, true}, {135, false}, {225, true},
                        {315, false},    {-90, true},  {450, true},   {0, false},   {270, true},
                        {NAN, false},    {INFINITY, false}};
  for (const Case& c : cases) EXPECT_EQ(rotation_swaps_axes(c.degrees), c.swaps) << c.degrees;
}

TEST(XmlLookup, RoundSaturating) {
  // Halves round away from zero, on both sides.
  EXPECT_EQ(round_saturating(2.5), 3);
  EXPECT_EQ(round_saturating(-2.5), -3);
  EXPECT_EQ(round_saturating(2.4999), 2);
  EXPECT_EQ(round_saturating(NAN), 0);
  EXPECT_EQ(round_saturating(1e300), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(round_saturating(-1e300), std::numeric_limits<int64_t>::min());
  // As a double this literal becomes 2^63, one more than int64_t can hold, so it has to be clamped
  // before the conversion; a direct cast would be undefined behaviour.
  EXPECT_EQ(round_saturating(9223372036854775807.0), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(round_saturating(-9223372036854775808.0), std::numeric_limits<int64_t>::min());
}

TEST(XmlLookup, ApplyGroupTransform) {
  const Xfrm child{10, 20, 30, 40, std::nullopt, 0.0, false, false};
  // No child box: unchanged.
  Xfrm plain{0, 0, 100, 100, std::nullopt, 45.0, true, false};
  EXPECT_EQ(apply_group_transform(plain, child), child);
  // A child box equal to the group's own box, no rotation or flips: unchanged.
  Xfrm identity{5, 6, 100, 200, XfrmChildBox{5, 6, 100, 200}, 0.0, false, false};
  EXPECT_EQ(apply_group_transform(identity, child), child);
  // Twice as wide: x and cx double.
  Xfrm wide{0, 0, 200, 100, XfrmChildBox{0, 0, 100, 100}, 0.0, false, false};
  Xfrm doubled = apply_group_transform(wide, child);
  // The horizontal scale is 200 / 100 = 2, so x goes from 10 to 20 and cx from 30 to 60. The
  // vertical scale is 1, which leaves y and cy alone.
  EXPECT_EQ(doubled.x, 20);
  EXPECT_EQ(doubled.cx, 60);
  EXPECT_EQ(doubled.y, 20);
  EXPECT_EQ(doubled.cy, 40);
  // Flipped horizontally: a child at the left edge goes to the right edge.
  Xfrm flipped{0, 0, 100, 100, XfrmChildBox{0, 0, 100, 100}, 0.0, true, false};
  Xfrm left{0, 0, 10, 10, std::nullopt, 0.0, false, false};
  Xfrm mirrored = apply_group_transform(flipped, left);
  // The child covers 0 to 10 in a box 100 wide; mirrored, it covers 90 to 100, so its left edge is
  // at 90.
  EXPECT_EQ(mirrored.x, 90);
  EXPECT_TRUE(mirrored.flip_h);
  EXPECT_FALSE(mirrored.flip_v);
  // A child rotated 90 degrees in a group scaled 2 by 1 has its axes swapped.
  Xfrm rotated_child{0, 0, 10, 20, std::nullopt, 90.0, false, false};
  Xfrm scaled = apply_group_transform(wide, rotated_child);
  // At 90 degrees the child's own height lies along the group's x axis, so the factor 2 goes to
  // cy, 20 to 40, and cx keeps its 10.
  EXPECT_EQ(scaled.cx, 10);
  EXPECT_EQ(scaled.cy, 40);
  EXPECT_EQ(scaled.rotation, 90.0);
  // A flipped group turns the child's rotation the other way.
  Xfrm turned_child{0, 0, 10, 10, std::nullopt, 30.0, false, false};
  Xfrm flipped_turned{0, 0, 100, 100, XfrmChildBox{0, 0, 100, 100}, 10.0, true, false};
  // The single flip turns 30 into -30; adding the group's 10 gives -20, which is brought into one
  // turn as 340.
  EXPECT_DOUBLE_EQ(apply_group_transform(flipped_turned, turned_child).rotation, 340.0);
  // The angles add as the markup writes them, in 60,000ths of a degree: the
  // child shows the rotation a saved rot of the sum gives, not a double's sum.
  Xfrm tilted{0, 0, 100, 100, XfrmChildBox{0, 0, 100, 100}, 755916 / 60000.0, false, false};
  Xfrm tilted_child{0, 0, 10, 10, std::nullopt, 18792219 / 60000.0, false, false};
  // Compared exactly, not with EXPECT_DOUBLE_EQ: 755916 + 18792219 = 19548135 is added in whole
  // units and divided once, so no error from adding two fractions may remain.
  EXPECT_EQ(apply_group_transform(tilted, tilted_child).rotation, 19548135 / 60000.0);
  // A combined rotation a hair under 360 becomes 0.
  Xfrm almost{0, 0, 100, 100, XfrmChildBox{0, 0, 100, 100}, 359.9999999999, false, false};
  // In 60,000ths of a degree the angle rounds to 21,600,000, a full turn, which must come out as 0
  // and not 360.
  EXPECT_EQ(apply_group_transform(almost, child).rotation, 0.0);
  // The group's rotation turns the child about the group's centre.
  Xfrm half_turn{0, 0, 100, 100, XfrmChildBox{0, 0, 100, 100}, 180.0, false, false};
  Xfrm turned = apply_group_transform(half_turn, left);
  // The child's centre (5, 5) turns about (50, 50) to (95, 95); taking off half its size, 5, gives
  // 90 for both x and y.
  EXPECT_EQ(turned.x, 90);
  EXPECT_EQ(turned.y, 90);
  EXPECT_EQ(turned.rotation, 180.0);
  // The child keeps its own child box.
  Xfrm inner_group{0, 0, 10, 10, XfrmChildBox{1, 2, 3, 4}, 0.0, false, false};
  EXPECT_EQ(apply_group_transform(wide, inner_group).child, inner_group.child);
}

TEST(XmlLookup, GroupOffsetsFarApartSaturateInsteadOfWrapping) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  // child.x - ch_x overflows: it must stay at the far end, not wrap to the other.
  Xfrm group{0, 0, 100, 100, XfrmChildBox{kMin, kMax, 100, 100}, 0.0, false, false};
  Xfrm child{kMax, kMin, 10, 10, std::nullopt, 0.0, false, false};
  Xfrm out = apply_group_transform(group, child);
  EXPECT_EQ(out.x, kMax);
  EXPECT_EQ(out.y, kMin);
  EXPECT_EQ(out.cx, 10);
}

TEST(XmlLookup, ElementText) {
  // Text counts only when it is the element's first child. In d, the CDATA section joins the text
  // on both sides of it, giving "pqr", and the comment ends the value, so "t" is left out. b has
  // no children, c begins with a comment and e with an element, so all three give nullopt.
  Doc d("<r><a>x</a><b/><c><!--n-->y</c><d>p<![CDATA[q]]>r<!--s-->t</d><e><f/>g</e></r>");
  auto text_of = [&](std::string_view name) { return element_text(find_child_by_name(d.root(), name)); };
  EXPECT_EQ(text_of("a"), "x");
  EXPECT_EQ(text_of("b"), std::nullopt);
  EXPECT_EQ(text_of("c"), std::nullopt);
  EXPECT_EQ(text_of("d"), "pqr");
  EXPECT_EQ(text_of("e"), std::nullopt);
}

}  // namespace
}  // namespace slides::opc
