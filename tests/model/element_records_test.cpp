// Copy and equality of the element, fill, text, chart and table records.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/element.h"
#include "model/element_owner.h"

namespace slides::model {
namespace {

// An element of kind E with only its id set.
template <class E>
Element with_id(std::string id) {
  // Members other than id keep whatever the default construction of E gives them, so a test that
  // needs more fields set has to set them itself.
  E e;
  e.id = std::move(id);
  return e;
}

// Two calls with one id give equal elements, so a test that changes a single field afterwards
// knows that this field alone caused the inequality.
ShapeElement shape(std::string id) {
  ShapeElement s;
  s.id = std::move(id);
  s.preset = "rect";
  s.transform = {10, 20, 300, 400, 0.0};
  return s;
}

// The text element gets the same id and transform as the shape. Element is a variant, and variants
// holding different alternatives are unequal before their contents are looked at.
TEST(ElementRecords, KindTakesPartInEquality) {
  TextElement t;
  t.id = "s1-1";
  t.transform = shape("s1-1").transform;
  Element a = shape("s1-1");
  Element b = t;
  EXPECT_NE(a, b);
  EXPECT_EQ(element_kind(a), "shape");
  EXPECT_EQ(element_kind(b), "text");
  EXPECT_EQ(element_id(a), element_id(b));
}

TEST(ElementRecords, FloatsCompareAsNumbers) {
  ShapeElement a = shape("x");
  ShapeElement b = a;
  // The rotation of a is 0.0, and -0.0 == 0.0 holds for doubles. A bytewise comparison of the
  // records would fail here, because the sign bits differ.
  b.transform.rotation = -0.0;
  EXPECT_EQ(a, b);
  a.transform.rotation = std::numeric_limits<double>::quiet_NaN();
  ShapeElement copy = a;
  EXPECT_NE(a, copy);  // NaN is unequal even to its own copy
}

TEST(ElementRecords, AbsentDiffersFromPresentDefault) {
  ShapeElement a = shape("x");
  ShapeElement b = a;
  // A rectangle of zeros is still a value, so the optional is engaged and differs from the unset
  // one in a.
  b.textRect = TextRect{0, 0, 0, 0};
  EXPECT_NE(a, b);

  PictureFill f{"/ppt/media/image1.png"};
  PictureFill g = f;
  g.stretch = Crop{};
  EXPECT_NE(f, g);

  // The fill of a cell has three states: not given, given as nothing, and given as a colour.
  // Assigning an empty optional<string> engages the outer optional and leaves the inner one empty,
  // whereas assigning std::nullopt would leave the cell equal to absent.
  TableCell absent, empty, white;
  empty.fill = std::optional<std::string>{};
  white.fill = std::optional<std::string>{"#FFFFFF"};
  EXPECT_NE(absent, empty);
  EXPECT_NE(empty, white);
  EXPECT_NE(absent, white);

  TableCell span1;
  // A span of 1 that is written out must stay distinct from no span, even though both describe a
  // single column.
  span1.gridSpan = 1;
  EXPECT_NE(absent, span1);
}

TEST(ElementRecords, ListOrderMatters) {
  std::vector<Element> list{shape("a"), shape("b")};
  std::vector<Element> swapped{shape("b"), shape("a")};
  EXPECT_NE(list, swapped);

  // Both references hold the same two pairs and differ only in their order, so a comparison that
  // sorted them or treated them as a set would fail.
  ThemeColorRef r1{"dk1", {{"lumMod", 75000}, {"lumOff", 25000}}, std::nullopt};
  ThemeColorRef r2{"dk1", {{"lumOff", 25000}, {"lumMod", 75000}}, std::nullopt};
  EXPECT_NE(r1, r2);

  MediaLink m;
  m.kind = "video";
  m.mediaId = "/ppt/media/media1.mp4";
  m.bookmarks = {{"Bookmark 1", 10.0}, {"Bookmark 2", 20.0}};
  MediaLink n = m;
  std::swap(n.bookmarks[0], n.bookmarks[1]);
  EXPECT_NE(m, n);
}

TEST(ElementRecords, BoxedFieldsCopyDeeplyAndCompareByValue) {
  ShapeElement a = shape("x");
  a.pictureFill = PictureFill{"/ppt/media/image1.png"};
  a.lineHead = LineEnd{"triangle", "med", "lg"};
  ShapeElement b = a;
  EXPECT_EQ(a, b);
  // Writing through the box of b must not reach a. If a copy shared the boxed record, a would show
  // alpha 40 as well and the two would still compare equal.
  b.pictureFill->alpha = 40;
  EXPECT_FALSE(a.pictureFill->alpha.has_value());
  EXPECT_NE(a, b);
  // Assignment over a box that already holds a value must replace the contents, so the alpha of 40
  // is gone and equality returns.
  b = a;
  EXPECT_EQ(a, b);
  b.lineHead.reset();
  EXPECT_NE(a, b);

  OpaqueElement o;
  o.id = "s1-2";
  o.part = OpaqueKind::Chart;
  o.chart = ChartView{};
  OpaqueElement p = o;
  // The same independence is checked one level deeper: the list inside the boxed chart of p grows
  // while the one in o stays empty.
  p.chart->categories.push_back("Q1");
  EXPECT_TRUE(o.chart->categories.empty());
  EXPECT_NE(o, p);
}

TEST(ElementRecords, NestedShapesAndReasons) {
  OpaqueElement a;
  a.shapes = {shape("x")};
  OpaqueElement b = a;
  b.shapes[0].fillAlpha = 50;
  EXPECT_NE(a, b);

  // The first pair has one alternative with different texts, and the second has two alternatives
  // without content, so only the kind of reason can tell them apart.
  EXPECT_NE(OpaqueReason{std::string("bubble")}, OpaqueReason{std::string("radar")});
  EXPECT_NE(OpaqueReason{NoDrawingReason{}}, OpaqueReason{NoPreviewReason{}});

  TextElement t1, t2;
  t2.inherited = true;
  EXPECT_NE(t1, t2);
}

TEST(ElementRecords, VariantsOfTextRecords) {
  // Both links carry the text "slide2", so the difference has to come from the alternative. The
  // plain 12.0 and the SpacingPoints of 12.0 below test the same rule.
  EXPECT_NE(Hyperlink{SlideLink{"slide2"}}, Hyperlink{UrlLink{"slide2"}});
  EXPECT_NE(Hyperlink{JumpLink{"next"}}, Hyperlink{JumpLink{"last"}});
  // A list without a start number is not the same as one that starts explicitly at 1.
  ParagraphBullet unnumbered = BulletNumber{"arabicPeriod", std::nullopt};
  ParagraphBullet fromOne = BulletNumber{"arabicPeriod", 1u};
  EXPECT_NE(unnumbered, fromOne);
  EXPECT_NE(TextSpacing{12.0}, TextSpacing{SpacingPoints{12.0}});
  EXPECT_EQ(ParagraphFormat{}, ParagraphFormat{});
}

TEST(ElementRecords, SharedFieldsAreReachableWhateverTheKind) {
  std::vector<Element> list{shape("s1-1"), with_id<InkElement>("s1-2"), with_id<TableElement>("s1-3")};
  Element* ink = find_element(list, "s1-2");
  ASSERT_NE(ink, nullptr);
  // The accessors return references into the alternative held by the list item. The writes must
  // therefore show up in the InkElement that std::get reads below; a returned copy would leave it
  // unchanged.
  element_group_id(*ink) = "s1-g4";
  element_hidden(*ink) = false;
  element_transform(*ink).width = 5;
  const auto& stroke = std::get<InkElement>(*ink);
  EXPECT_EQ(stroke.groupId, "s1-g4");
  EXPECT_EQ(stroke.hidden, false);
  EXPECT_EQ(stroke.transform.width, 5);
  EXPECT_EQ(find_element(list, "s1-9"), nullptr);
}

TEST(ElementRecords, ElementsMoveToANewOwnerByTheirIdPrefix) {
  // The list mixes ids that must move with near misses: a longer owner name, the bare owner
  // without "-", and the owner name in the middle of an id.
  std::vector<Element> list{shape("L1-3"), with_id<InkElement>("L1-4"), with_id<OpaqueElement>("L10-5"), shape("L1"), shape("xL1-6")};
  element_group_id(list[1]) = "L1-g2";
  // This element belongs to L10 by its id but to a group of L1. The group id is judged by its own
  // prefix, so it becomes "layout9-g2" while the element id stays "L10-5".
  element_group_id(list[2]) = "L1-g2";
  move_elements_to_owner(list, "L1", "layout9");
  const std::vector<std::string> ids = {element_id(list[0]), element_id(list[1]), element_id(list[2]),
                                        element_id(list[3]), element_id(list[4])};
  // Only ids of the owner followed by "-" move; "L10-5" belongs to another owner.
  EXPECT_EQ(ids, (std::vector<std::string>{"layout9-3", "layout9-4", "L10-5", "L1", "xL1-6"}));
  EXPECT_EQ(element_group_id(list[1]), "layout9-g2");
  EXPECT_EQ(element_group_id(list[2]), "layout9-g2");
  EXPECT_EQ(element_group_id(list[0]), std::nullopt);
}

TEST(TableStyleRecords, EmptinessAndSlots) {
  TableStyleParts parts;
  EXPECT_TRUE(table_style_parts_is_empty(parts));
  // A part that is present counts even when nothing in it is set, so emptiness means that no slot
  // is engaged.
  parts.wholeTbl = TableStylePart{};
  EXPECT_FALSE(table_style_parts_is_empty(parts));

  StyleBorders borders;
  EXPECT_TRUE(style_borders_is_empty(borders));
  borders.insideV = ShapeLine{std::nullopt, 12700, "solid"};
  EXPECT_FALSE(style_borders_is_empty(borders));

  CellBorders cell;
  EXPECT_TRUE(cell_borders_is_empty(cell));
  cell.diagonalUp = ShapeLine{"#000000", 12700, "dash"};
  EXPECT_FALSE(cell_borders_is_empty(cell));

  TableStyleParts slots;
  // The result is compared by address, because the caller must get the slot inside this very
  // object. Names match exactly, including case, and an unknown or empty name gives null.
  EXPECT_EQ(table_style_part_slot(slots, "firstRow"), &slots.firstRow);
  EXPECT_EQ(table_style_part_slot(slots, "nwCell"), &slots.nwCell);
  EXPECT_EQ(table_style_part_slot(slots, "wholeTbl"), &slots.wholeTbl);
  EXPECT_EQ(table_style_part_slot(slots, "FirstRow"), nullptr);
  EXPECT_EQ(table_style_part_slot(slots, "firstrow"), nullptr);
  EXPECT_EQ(table_style_part_slot(slots, ""), nullptr);
}

}  // namespace
}  // namespace slides::model
