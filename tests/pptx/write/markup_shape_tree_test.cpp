/*
 * Checks the helpers that plan a slide's shape tree and the presentation's slide list, on
 * hand-made values and small parsed fragments. Element ids such as "slide2-7" are turned into
 * numbers, matched with nodes of a parsed tree and paired between a base and a next list of
 * elements, and planned items are written out as markup. The presentation tests do the like for
 * slides: list entries are read together with their relationships, then slides without a source
 * entry get numbers the source does not use. Node handles come from a parsed document that stays a
 * local of the test while they are in use.
 */
#include <gtest/gtest.h>

#include "markup_support.h"
#include "pptx/markup/markup_color.h"
#include "pptx/write/markup_presentation.h"
#include "pptx/write/markup_shape_tree.h"

namespace slides::pptx::markup {
namespace {

// Sets just the id and the group, the two fields these tests depend on, and returns the shape
// converted to the general element type.
model::Element shape(std::string id, std::optional<std::string> group = std::nullopt) {
  model::ShapeElement s;
  s.id = std::move(id);
  s.groupId = std::move(group);
  return s;
}

TEST(MarkupShapeTree, ElementNumbers) {
  // One "g" or "+" before the digits is accepted, so "slide2-g7" and "slide2-+7" both give 7. The
  // number 1 gives none although it is well formed. 4294967295 is the largest value a uint32_t
  // holds, and one more is refused instead of wrapping round to 0.
  const std::pair<std::string, std::optional<uint32_t>> cases[] = {
      {"slide2-7", 7},          {"slide2-g7", 7},  {"slide2-+7", 7},          {"slide2-1", std::nullopt},
      {"slide2-", std::nullopt}, {"slide2--3", std::nullopt}, {"slide3-7", std::nullopt},
      {"slide2-4294967296", std::nullopt}, {"slide2-4294967295", 4294967295u}, {"slide2-g", std::nullopt},
  };
  for (const auto& [id, number] : cases) EXPECT_EQ(parse_element_number("slide2-", id), number) << id;
  const model::Element elements[] = {shape("slide2-5"), shape("slide2-6", "slide2-g9"), shape("slide3-4")};
  // Group ids count beside element ids, hence the 9 from "slide2-g9". The 5 is missing because the
  // last argument leaves it out, and "slide3-4" because its prefix is another slide's.
  EXPECT_EQ(element_id_numbers(elements, "slide2-", {5}), (std::set<uint32_t>{6, 9}));
}

TEST(MarkupShapeTree, IdsInUseAndGroups) {
  testing::Parsed doc = testing::parse_fragment(
      R"(<p:cNvPr id="7"/><x:cNvPr xmlns:x="urn:x" id="x"/><p:cNvPr id="+8"/><p:cNvPr id="4294967296"/><a:cNvPr id="9"/>)");
  // The id 9 sits on an a:cNvPr and still counts, so the p namespace is not required here. "+8"
  // reads as 8, while "x" and the value beyond 32 bits add nothing and do not fail the call.
  EXPECT_EQ(cnvpr_ids_in_use(doc.doc->root()), (std::set<uint32_t>{7, 8, 9}));

  const model::Element elements[] = {shape("s-1"), shape("s-2", "g1"), shape("s-3", "g2"), shape("s-4", "g1"),
                                     shape("s-5", "g3"), shape("s-6", "g3")};
  EXPECT_EQ(group_ids_of(elements), (std::set<std::string>{"g1", "g2", "g3"}));
  // g1 holds positions 1 and 3 with s-3 of g2 between them, so it is not contiguous. g3 holds 4
  // and 5, and a group with a single member, such as g2, counts as contiguous.
  EXPECT_EQ(contiguous_group_ids(group_positions(elements)), (std::set<std::string>{"g2", "g3"}));
  // Two elements with the same id give one entry. Both are temporaries that end with this
  // statement, so what follows reads the size alone.
  const ElementIndex index = element_id_map(std::initializer_list<model::Element>{shape("a"), shape("a", "later")});
  ASSERT_EQ(index.size(), 1u);
}

TEST(MarkupShapeTree, NodesOfAGroupedTree) {
  testing::Parsed doc = testing::parse_fragment(
      R"(<p:spTree><p:nvGrpSpPr/><p:grpSpPr/><p:sp id="a"/><p:grpSp><p:nvGrpSpPr/><p:grpSpPr/><p:grpSp><p:sp id="b"/></p:grpSp>)"
      R"(<p:sp id="c"/><p:extLst/></p:grpSp></p:spTree>)");
  const opc::XmlNode tree = doc.find("spTree");
  const std::vector<opc::XmlNode> top = shape_children(tree);
  // The property nodes of the tree are not shapes, which leaves the sp "a" and the outer group. In
  // the same way the outer group has two children, the inner group and "c", without its extLst.
  ASSERT_EQ(top.size(), 2u);
  const opc::XmlNode outer = top[1];
  EXPECT_EQ(shape_children(outer).size(), 2u);
  opc::XmlNode b;
  opc::XmlNode c;
  // Three nodes are named sp, so a search by local name would stop at "a"; the other two are
  // picked by their id attribute.
  for (opc::XmlNode n : doc.doc->root().descendants()) {
    if (n.attribute("id") == "b") b = n;
    if (n.attribute("id") == "c") c = n;
  }
  EXPECT_TRUE(group_ancestors(top[0]).empty());
  const std::vector<opc::XmlNode> ancestors = group_ancestors(b);
  ASSERT_EQ(ancestors.size(), 2u);
  // Ancestors are listed from the nearest group outwards. The spTree is not one of them, which is
  // why the top-level shape has none.
  EXPECT_EQ(ancestors[0], b.parent());
  EXPECT_EQ(ancestors[1], outer);

  const NodeIndex index = {{"1", top[0]}, {"2", b}, {"3", c}, {"g4", outer}, {"g5", b.parent()}};
  // "g5" lies inside the outer group too, but it names a group node and is left out; "1" lies
  // outside it.
  EXPECT_EQ(ids_inside_node(index, outer), (std::vector<std::string>{"2", "3"}));

  const model::Element base[] = {shape("slide1-2"), shape("slide1-3")};
  // The same ids in the opposite order, so that pairing by position would give a different result
  // from pairing by id.
  const model::Element next[] = {shape("slide1-3"), shape("slide1-2")};
  const GroupMembers members = group_member_pairs(outer, index, "slide1-", {}, element_id_map(base), element_id_map(next));
  EXPECT_FALSE(members.unmatched);
  ASSERT_EQ(members.pairs.size(), 2u);
  // The index key "2" with the prefix "slide1-" gives the id looked up in both maps. The pairs
  // follow the index, not the order of the next list, so "slide1-2" comes first.
  EXPECT_EQ(model::element_id(*members.pairs[0].second), "slide1-2");
  // An id in the given set is passed over and does not count as unmatched, which leaves the pair
  // of "slide1-3".
  const GroupMembers skipped = group_member_pairs(outer, index, "slide1-", {"slide1-2"}, element_id_map(base), element_id_map(next));
  EXPECT_EQ(skipped.pairs.size(), 1u);
  const GroupMembers missing =
      group_member_pairs(outer, index, "slide1-", {}, element_id_map(base), element_id_map(std::span(next, 1)));
  // The next list is cut to "slide1-3", so "slide1-2" has no partner. One such member empties the
  // pairs of the whole group, and a caller never sees half a group.
  EXPECT_TRUE(missing.unmatched);
  EXPECT_TRUE(missing.pairs.empty());

  const TreePlanItem plan[] = {std::string("<new/>"), c, GroupEntry{"g", 3}, top[0]};
  // Nodes are taken in plan order, while new markup and group entries are passed over. The filter
  // after it keeps the order of the listed nodes instead and drops b, which the plan does not
  // hold.
  EXPECT_EQ(kept_plan_nodes(plan), (std::vector<opc::XmlNode>{c, top[0]}));
  const opc::XmlNode listed[] = {top[0], b, c};
  EXPECT_EQ(kept_children(listed, plan), (std::vector<opc::XmlNode>{top[0], c}));

  const PlacedNode placed[] = {{0, outer}, {2, top[0]}, {1, outer}};
  EXPECT_EQ(positions_of_node(placed, outer), (std::vector<size_t>{0, 1}));
  const std::map<std::string, uint32_t, std::less<>> numbers = {{"3", 30}};
  // Positions 0 and 1 hold the outer node and lead to "slide1-3" and "slide1-2" in the next list.
  // The map is keyed by the id without its prefix and knows just "3", so the other element adds no
  // number.
  EXPECT_EQ(numbers_of_node(placed, outer, next, "slide1-", numbers), (std::vector<uint32_t>{30}));
}

TEST(MarkupShapeTree, NewTreeItemsAndGroupBounds) {
  // The empty alternative writes nothing and a string is written as it stands, so the output
  // begins with "<a/>".
  const std::vector<TreeItem> items = {std::monostate{}, std::string("<a/>"), GroupEntry{"slide1-g2", 12},
                                       GroupEntry{"slide1-g3", 13}};
  GroupMemberMap members;
  // The boxes span x from -5 to 30 and y from 50 to 100, which gives an extent of 35 by 50. The 45
  // in the first transform does not widen the box. One member is flagged false, so the group gets
  // no locks.
  members["slide1-g2"] = {{"<m1/>", {10, 50, 20, 5, 45}, true}, {"<m2/>", {-5, 60, 10, 40, 0}, false}};
  members["slide1-g3"] = {};
  const std::string markup = write_tree_items(items, MarkupPrefixes{}, members);
  EXPECT_EQ(markup.substr(0, 4), "<a/>");
  EXPECT_NE(markup.find(R"(<p:cNvPr id="12" name="Group 12"/><p:cNvGrpSpPr/>)"), std::string::npos);
  // The child offset and extent repeat the group's own, so the members keep their slide
  // coordinates without being scaled or moved.
  EXPECT_NE(markup.find(R"(<a:off x="-5" y="50"/><a:ext cx="35" cy="50"/><a:chOff x="-5" y="50"/><a:chExt cx="35" cy="50"/>)"),
            std::string::npos);
  EXPECT_NE(markup.find("</p:grpSpPr><m1/><m2/></p:grpSp>"), std::string::npos);
  // An empty group is locked (every one of its no members is) and has an empty box.
  EXPECT_NE(markup.find(R"(<p:cNvPr id="13" name="Group 13"/><p:cNvGrpSpPr><a:grpSpLocks)"), std::string::npos);
  EXPECT_NE(markup.find(R"(<a:off x="0" y="0"/><a:ext cx="0" cy="0"/>)"), std::string::npos);

  std::map<std::string, uint32_t, std::less<>> ids = {{"slide1-g2", 1}};
  extend_string_u32_map(ids, collect_named_ids(items));
  // An entry collected from the items replaces the number already held for its key, so 1 becomes
  // 12, and a new key is added.
  EXPECT_EQ(ids, (std::map<std::string, uint32_t, std::less<>>{{"slide1-g2", 12}, {"slide1-g3", 13}}));
}

TEST(MarkupShapeTree, ParagraphAlignment) {
  const model::ParagraphAlign aligns[] = {model::ParagraphAlign::Center, model::ParagraphAlign::Left,
                                          model::ParagraphAlign::Justify};
  // A paragraph whose alignment equals the second argument gets no value of its own; the others
  // get the token written in the markup.
  EXPECT_EQ(paragraph_align_values(aligns, model::ParagraphAlign::Center),
            (std::vector<std::optional<std::string>>{std::nullopt, std::string("l"), std::string("just")}));
}

std::vector<SourceSlideEntry> entries_of(const testing::Parsed& doc) {
  const std::vector<opc::Relationship> rels = {
      {opc::TargetMode::Internal, "/ppt/slides/slide1.xml", "rId2", "slide"},
      {opc::TargetMode::External, "http://x", "rId3", "slide"},
      // A repeated id: the first relationship of an id is the one an entry names.
      {opc::TargetMode::External, "http://later", "rId2", "slide"},
      {opc::TargetMode::Internal, "/ppt/slides/slide9.xml", "rId3", "slide"},
  };
  // For rId3 the external relationship comes first, so the internal one after it does not give
  // that entry a target.
  return read_source_slide_entries(doc.find("sldIdLst"), rels);
}

TEST(MarkupPresentation, SourceSlideEntries) {
  testing::Parsed doc = testing::parse_fragment(
      R"(<p:sldIdLst><p:sldId id="+257" r:id="rId2"/><p:sldId id="-1" r:id="rId3"/><a:sldId id="5"/><p:sldId id="abc"/>)"
      R"(<p:sldId r:id="rId9"/><p:sldId id=""/></p:sldIdLst>)");
  const std::vector<SourceSlideEntry> entries = entries_of(doc);
  // Six children give five entries, since a:sldId is in another namespace. An entry with a missing
  // or unreadable id is still kept, because slides refer to entries by index and dropping one
  // would shift the rest.
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].id, std::optional<uint64_t>(257));
  EXPECT_EQ(entries[0].target, std::optional<std::string>("/ppt/slides/slide1.xml"));
  EXPECT_FALSE(entries[1].id);
  EXPECT_FALSE(entries[1].target);
  EXPECT_FALSE(entries[2].id);
  EXPECT_EQ(entries[2].relationship_id, "");
  EXPECT_FALSE(entries[3].target);
  EXPECT_EQ(resolved_entry_indices(entries), std::vector<size_t>{0});
  EXPECT_EQ(source_slide_id_set(entries), std::set<uint64_t>{257});
}

// The steps depend on each other: the wanted numbers that are still free are found first, the
// start is worked out from them and the source ids, and then the numbers are assigned. Taking the
// value presumes that a free number exists.
std::vector<uint64_t> numbers(const std::vector<SourceSlideEntry>& entries, const std::vector<SlideListEntry>& slides) {
  const std::set<uint64_t> ids = source_slide_id_set(entries);
  const std::vector<std::optional<uint64_t>> unclaimed = unclaimed_wanted_slide_ids(slides, ids);
  return assign_slide_ids(slides, entries, unclaimed, ids, slide_id_start(ids, unclaimed)).value();
}

TEST(MarkupPresentation, SlideNumbering) {
  auto entry = [](std::optional<uint64_t> id) { return SourceSlideEntry{id, "", std::nullopt, {}}; };
  const std::vector<SourceSlideEntry> two = {entry(256), entry(300)};
  // The first slide keeps entry 0 and its 256. The second wants 300, which a source entry holds
  // even though no slide here keeps that entry, so it gets 301.
  EXPECT_EQ(numbers(two, {{0, std::nullopt}, {std::nullopt, 300}}), (std::vector<uint64_t>{256, 301}));
  const std::vector<SourceSlideEntry> near = {entry(256), entry(257)};
  // Both slides want 280. The first gets it and the second moves on to 281.
  EXPECT_EQ(numbers(near, {{std::nullopt, 280}, {std::nullopt, 280}}), (std::vector<uint64_t>{280, 281}));
  EXPECT_EQ(numbers({}, {{std::nullopt, std::nullopt}}), std::vector<uint64_t>{256});
  // A kept entry without a readable id comes out as 0, and the new slide beside it starts at 256.
  EXPECT_EQ(numbers({entry(std::nullopt)}, {{0, std::nullopt}, {std::nullopt, std::nullopt}}), (std::vector<uint64_t>{0, 256}));
  // With every allowed number taken there is none to give.
  {
    const std::vector<SourceSlideEntry> full = {entry(256), entry(257), entry(258)};
    const std::vector<SlideListEntry> slides = {{0, std::nullopt}, {std::nullopt, std::nullopt}};
    const std::set<uint64_t> ids = source_slide_id_set(full);
    // The last two arguments are the start and the highest number allowed, itself included. 258 is
    // taken, so a limit of 258 gives no result at all, while 259 leaves one number to give.
    EXPECT_FALSE(assign_slide_ids(slides, full, {}, ids, 258, 258));
    EXPECT_EQ(assign_slide_ids(slides, full, {}, ids, 258, 259), (std::vector<uint64_t>{256, 259}));
  }
  // Indices come in slide order, not sorted, and a slide without a source entry adds none.
  EXPECT_EQ(kept_entry_indices(std::vector<SlideListEntry>{{1, std::nullopt}, {std::nullopt, 5}, {0, std::nullopt}}),
            (std::vector<size_t>{1, 0}));
}

TEST(MarkupPresentation, RepeatedChildTexts) {
  std::string out;
  const std::pair<std::string_view, bool> flags[] = {{"a", true}, {"b", false}};
  append_flag_attributes(flags, out);
  EXPECT_EQ(out, R"( a="1" b="0")");

  model::ThemeColors colors;
  colors.dk1 = "##1F497D";
  colors.lt1 = "\"><x";
  constexpr std::string_view slots[] = {"dk1", "lt1", "bg1"};
  out.clear();
  append_theme_color_slots(slots, colors, out);
  // Both leading # signs go, other text is escaped instead of checked as a colour, and a slot name
  // without a colour of its own falls back to black.
  EXPECT_EQ(out, R"(<a:dk1><a:srgbClr val="1F497D"/></a:dk1><a:lt1><a:srgbClr val="&quot;&gt;&lt;x"/></a:lt1><a:bg1><a:srgbClr val="000000"/></a:bg1>)");

  out.clear();
  const std::pair<std::string, double> stops[] = {{"<C/>", 0.0025}, {"<D/>", 100}};
  append_gradient_stops(stops, out);
  // Positions are percentages written in thousandths: 0.0025 becomes 2.5 and rounds to 3. The
  // colour markup goes in unescaped, so it must already be XML.
  EXPECT_EQ(out, R"(<a:gs pos="3"><C/></a:gs><a:gs pos="100000"><D/></a:gs>)");

  out.clear();
  const std::string texts[] = {"a<b", "c"};
  append_string_points(texts, 4, out);
  // The second argument is the index of the first point, so a list can continue from earlier
  // points.
  EXPECT_EQ(out, R"(<c:pt idx="4"><c:v>a&lt;b</c:v></c:pt><c:pt idx="5"><c:v>c</c:v></c:pt>)");

  const std::string shows[] = {"slide1", "slide9", "slide2"};
  const std::pair<std::string, std::string> lookup[] = {{"slide2", "rId3"}, {"slide1", "rId&2"}, {"slide2", "rId4"}};
  // The order is that of the show. slide9 has no relationship and is skipped, and of the two ids
  // given for slide2 the first one counts.
  EXPECT_EQ(write_custom_show_slides(shows, relationship_ids_by_slide(lookup), "p:", "r:"),
            R"(<p:sld r:id="rId&amp;2"/><p:sld r:id="rId3"/>)");
  EXPECT_EQ(write_custom_show_slides({}, relationship_ids_by_slide(lookup), "p:", "r:"), "");

  testing::Parsed doc = testing::parse_fragment(R"(<p:txBody><a:bodyPr/><a:p/><p:p/><a:p/></p:txBody>)");
  // The p:p is not counted: a paragraph has to be in the DrawingML namespace.
  EXPECT_EQ(paragraph_nodes(doc.find("txBody")).size(), 2u);
}

}  // namespace
}  // namespace slides::pptx::markup
