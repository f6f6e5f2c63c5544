/*
 * Checks, on small handwritten XML fragments, how slide markup is edited in place: attributes,
 * font children, transforms and the relationships that elements use. Expected strings are compared
 * literally, so quote style, spacing and attribute order count as behaviour. The text tests cover
 * stages of one path: character_fonts gives an entry per character, map_characters_to_source ties
 * those entries to positions in the source body, font_children_per_run looks up the font children
 * kept at such a position, and run_props_texts turns the result into run properties. The remaining
 * tests cover the lookups around that path: removal rules, placeholders, links and relationship
 * ids.
 */
#include <gtest/gtest.h>

#include "markup_support.h"
#include "opc/package.h"
#include "opc/relationships.h"
#include "pptx/markup/markup_patch.h"
#include "pptx/write/markup_fragments.h"
#include "pptx/write/markup_links.h"
#include "pptx/write/markup_opaque.h"
#include "pptx/write/markup_source_runs.h"

namespace slides::pptx::markup {
namespace {

using testing::parse_fragment;

// Each row patches one attribute of one start tag. A replaced value stays inside the quotes the
// source used and is escaped again, so < becomes &lt;. A removal takes the space before the
// attribute with it. A new attribute goes directly after the element name, ahead of the existing
// ones. Names are matched with their prefix, so patching or removing id leaves r:id alone.
TEST(MarkupPatch, AttributesAreSetReplacedAndRemovedInPlace) {
  struct Case {
    std::string element;
    std::string name;
    // No value means remove the attribute; removing one that isn't there leaves the element as it
    // was, as the last row shows.
    std::optional<std::string> value;
    std::string expected;
  };
  const Case cases[] = {
      {R"(<a:pPr algn="ctr"/>)", "algn", "ctr", R"(<a:pPr algn="ctr"/>)"},
      {R"(<a:pPr algn='ctr'/>)", "algn", "r", R"(<a:pPr algn='r'/>)"},
      {R"(<a:pPr x="&amp;"/>)", "x", "&", R"(<a:pPr x="&amp;"/>)"},
      {R"(<a:pPr x='1'/>)", "x", "<", R"(<a:pPr x='&lt;'/>)"},
      {R"(<a:pPr marL="0" indent="0">)", "marL", std::nullopt, R"(<a:pPr indent="0">)"},
      {R"(<a:bodyPr wrap="square"/>)", "anchor", "ctr", R"(<a:bodyPr anchor="ctr" wrap="square"/>)"},
      {R"(<a:x r:id="rId1"/>)", "id", "5", R"(<a:x id="5" r:id="rId1"/>)"},
      {R"(<a:x r:id="rId1"/>)", "id", std::nullopt, R"(<a:x r:id="rId1"/>)"},
  };
  for (const Case& c : cases) {
    // A row may give only a start tag, which would not parse alone, so the end tag is added here.
    // It is hardcoded as a:pPr, so an open row with another element name would need its own end
    // tag.
    const bool open = c.element.find("/>") == std::string::npos;
    testing::Parsed doc = parse_fragment(open ? c.element + "</a:pPr>" : c.element);
    opc::XmlPatch patch(*doc.text);
    patch_attribute(patch, doc.root().first_element_child(), c.name, c.value);
    const std::string out = opc::finish_patch(std::move(patch));
    // The patched text also contains the root around the element, so the expected tag is searched
    // for and not compared with the whole output.
    EXPECT_NE(out.find(c.expected), std::string::npos) << c.element << " -> " << out;
  }
}

// patch_font_children returns the element's text with its latin, ea and similar children swapped
// for the given markup, while attributes and other children keep their bytes. The position matters
// because DrawingML fixes the order of children in rPr: fonts come after the fill and before
// hlinkClick or rtl.
TEST(MarkupPatch, FontChildrenAreReplacedInTheTemplate) {
  const std::string rpr = R"(<a:rPr lang="en-US"><a:latin typeface="A"/><a:ea typeface="B"/><a:hlinkClick r:id="rId2"/></a:rPr>)";
  testing::Parsed doc = parse_fragment(rpr);
  const opc::XmlNode node = doc.find("rPr");
  EXPECT_EQ(patch_font_children(*doc.text, node, R"(<a:cs typeface="C"/>)"),
            R"(<a:rPr lang="en-US"><a:cs typeface="C"/><a:hlinkClick r:id="rId2"/></a:rPr>)");
  // An empty replacement only strips the fonts.
  EXPECT_EQ(patch_font_children(*doc.text, node, ""), R"(<a:rPr lang="en-US"><a:hlinkClick r:id="rId2"/></a:rPr>)");
  // A self-closing element has to be opened into a start and end tag before it can hold the new
  // children.
  testing::Parsed bare = parse_fragment(R"(<a:rPr b="1"/>)");
  EXPECT_EQ(patch_font_children(*bare.text, bare.find("rPr"), "<F/>"), R"(<a:rPr b="1"><F/></a:rPr>)");
  // With no old font child to mark the place, the insertion point comes from the neighbours: after
  // solidFill, before rtl.
  testing::Parsed linked = parse_fragment(R"(<a:rPr><a:solidFill/><a:rtl/></a:rPr>)");
  EXPECT_EQ(patch_font_children(*linked.text, linked.find("rPr"), "<F/>"), R"(<a:rPr><a:solidFill/><F/><a:rtl/></a:rPr>)");
}

// A source body is flattened into one list with an entry per character, per line break and per
// paragraph break between paragraphs. Here that is a, b, paragraph break, c, a:br, é, paragraph
// break, which makes 7. The empty run adds nothing, and neither does the last paragraph, as no
// break follows it.
TEST(MarkupSourceRuns, PositionsOfASourceBody) {
  testing::Parsed doc = parse_fragment(
      R"(<p:txBody><a:p><a:r><a:rPr><a:latin typeface="X"/></a:rPr><a:t>ab</a:t></a:r></a:p><a:p><a:r><a:t>c</a:t></a:r>)"
      R"(<a:br><a:rPr><a:sym typeface="S"/></a:rPr></a:br><a:r><a:t/></a:r><a:fld><a:rPr><a:ea typeface="E"/></a:rPr><a:t>é</a:t></a:fld>)"
      R"(<a:endParaRPr><a:cs typeface="Z"/></a:endParaRPr></a:p><a:p/></p:txBody>)");
  const FontPositions positions = source_font_positions(*doc.text, doc.find("txBody"));
  ASSERT_EQ(positions.size(), 7u);
  const std::vector<KeptChild> latin = {{"latin", R"(<a:latin typeface="X"/>)"}};
  EXPECT_EQ(positions[0], latin);
  EXPECT_EQ(positions[1], latin);
  // The first paragraph has no endParaRPr: its break reads as a copy of the
  // run before it.
  EXPECT_EQ(positions[2], latin);
  // A run without rPr still takes up its position, with an empty list, so later indexes stay
  // aligned with the text.
  EXPECT_TRUE(positions[3].empty());
  EXPECT_EQ(positions[4], (std::vector<KeptChild>{{"sym", R"(<a:sym typeface="S"/>)"}}));
  // Field text counts like run text, and é is one position although it takes two bytes in UTF-8.
  EXPECT_EQ(positions[5], (std::vector<KeptChild>{{"ea", R"(<a:ea typeface="E"/>)"}}));
  // The break that ends the second paragraph takes its fonts from that paragraph's endParaRPr.
  EXPECT_EQ(positions[6], (std::vector<KeptChild>{{"cs", R"(<a:cs typeface="Z"/>)"}}));
}

// The template is the rPr of the first run, even when an endParaRPr stands earlier in the body. If
// the first run has no rPr, the search doesn't go on to later runs but takes the first endParaRPr,
// so sz is 1 and not 2 in the second body. from_run tells the two cases apart, and a body with
// neither gives a null node.
TEST(MarkupSourceRuns, TemplateRunPropertiesFallBackToTheFirstEndParagraph) {
  testing::Parsed with_run = parse_fragment(R"(<p:txBody><a:p><a:endParaRPr sz="1"/></a:p><a:p><a:r><a:rPr sz="2"/></a:r></a:p></p:txBody>)");
  TemplateRunProperties t = template_run_properties(with_run.find("txBody"));
  EXPECT_TRUE(t.from_run);
  EXPECT_EQ(t.node.attribute("sz"), "2");
  testing::Parsed bare_run = parse_fragment(R"(<p:txBody><a:p><a:r><a:t>x</a:t></a:r><a:endParaRPr sz="1"/></a:p><a:p><a:r><a:rPr sz="2"/></a:r></a:p></p:txBody>)");
  t = template_run_properties(bare_run.find("txBody"));
  EXPECT_FALSE(t.from_run);
  EXPECT_EQ(t.node.attribute("sz"), "1");
  testing::Parsed empty = parse_fragment("<p:txBody/>");
  EXPECT_FALSE(template_run_properties(empty.find("txBody")).node);
}

// Follows three runs from their source positions to finished rPr text, first by patching the
// template element and then by rebuilding it from a RunTemplate. A run without a source position
// has no entry, and it gets no text in the patched result either.
TEST(MarkupSourceRuns, RunPropertyTextsPerRun) {
  testing::Parsed doc = parse_fragment(R"(<a:rPr lang="en-US"><a:latin typeface="A"/></a:rPr>)");
  const FontPositions positions = {{{"cs", "<a:cs typeface=\"C\"/>"}}, {}};
  // The outer number is an index into positions. The inner triple has a slot per font kind, latin
  // first and cs last, where 1 means the source child is kept. kNoSourcePosition in the first slot
  // marks a run that has no source. The third run points at a position that exists but has no font
  // children.
  const RunSourcePosition items[] = {{0, {0, 0, 1}}, {0, {kNoSourcePosition, 0, 0}}, {1, {1, 1, 1}}};
  const std::vector<std::optional<RunKeep>> entries = font_children_per_run(items, positions);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_FALSE(entries[1]);
  EXPECT_TRUE(entries[0]->cs);
  EXPECT_FALSE(entries[0]->latin);

  // With false, the template's own text is patched: its font children all go and the kept ones
  // take their place. The third run therefore loses latin A and keeps an open and close tag pair
  // with nothing inside.
  const auto kept = run_props_texts(entries, false, MarkupPrefixes{}, RunTemplate{}, *doc.text, doc.find("rPr"));
  EXPECT_EQ(kept[0], std::optional<std::string>(R"(<a:rPr lang="en-US"><a:cs typeface="C"/></a:rPr>)"));
  EXPECT_FALSE(kept[1]);
  EXPECT_EQ(kept[2], std::optional<std::string>(R"(<a:rPr lang="en-US"></a:rPr>)"));

  RunTemplate t;
  t.attributes = {{"lang", "en-US"}};
  t.children = {{"latin", R"(<a:latin typeface="A"/>)"}};
  // With true, the element is built from t. A template font survives where the run doesn't keep
  // that slot from the source: the first run keeps only cs, so latin A stays beside cs C. The
  // third run keeps all three slots from a position without fonts, so latin A is dropped and the
  // element closes itself.
  const auto rewritten = run_props_texts(entries, true, MarkupPrefixes{}, t, *doc.text, doc.find("rPr"));
  EXPECT_EQ(rewritten[0], std::optional<std::string>(R"(<a:rPr lang="en-US"><a:latin typeface="A"/><a:cs typeface="C"/></a:rPr>)"));
  EXPECT_EQ(rewritten[2], std::optional<std::string>(R"(<a:rPr lang="en-US"/>)"));
}

// The lists are filtered by element name before new properties are written. The first flag removes
// fills, the second removes fonts. ln is untouched by the colour flag, because an outline is a
// separate property from the text fill.
TEST(MarkupSourceRuns, RemovalRules) {
  std::vector<KeptChild> children = {{"ln", ""}, {"solidFill", ""}, {"latin", ""}, {"effectLst", ""}, {"grpFill", ""}};
  std::vector<KeptChild> colour = children;
  remove_replaced_run_children(colour, true, false);
  EXPECT_EQ(colour, (std::vector<KeptChild>{{"ln", ""}, {"latin", ""}, {"effectLst", ""}}));
  std::vector<KeptChild> font = children;
  remove_replaced_run_children(font, false, true);
  EXPECT_EQ(font.size(), 4u);
  remove_ln_entries(font);
  remove_effect_list_entries(font);
  EXPECT_EQ(font, (std::vector<KeptChild>{{"solidFill", ""}, {"grpFill", ""}}));
  std::vector<KeptAttribute> attributes = {{"sz", "1"}, {"b", "1"}, {"sz", "2"}};
  // Every sz entry is removed, not just the first, so a duplicate can't bring the old size back.
  remove_size_attribute(attributes);
  EXPECT_EQ(attributes, (std::vector<KeptAttribute>{{"b", "1"}}));
  testing::Parsed body = parse_fragment(R"(<a:bodyPr><a:prstTxWarp/><a:noAutofit/><a:spAutoFit/><p:normAutofit/></a:bodyPr>)");
  // Only noAutofit and spAutoFit count: prstTxWarp is a different kind of child, and normAutofit
  // has the p prefix here, not a.
  EXPECT_EQ(autofit_children(body.find("bodyPr")).size(), 2u);
}

// Fonts are resolved per character so that edited text can be matched with the source whatever its
// division into runs. The theme slot wins over a font name on the same run, and the default fills
// in when a run has neither. The middle run has no text and so adds no entry, leaving two
// characters plus one.
TEST(MarkupFragments, CharacterFontsAndTheirMappingOntoTheSource) {
  model::TextRun major;
  major.text = "ab";
  major.font = "Ignored";
  major.fontTheme = model::ThemeFontSlot::Major;
  model::TextRun east;
  east.text = "c";
  east.eastAsianFont = "E";
  const model::TextRun runs[] = {major, model::TextRun{}, east};
  const std::vector<CharacterFont> fonts = character_fonts(runs, std::string("Default"));
  ASSERT_EQ(fonts.size(), 3u);
  EXPECT_EQ(fonts[0].latin, std::optional<std::string>("+mj-lt"));
  EXPECT_EQ(fonts[2].latin, std::optional<std::string>("Default"));
  EXPECT_EQ(fonts[2].east_asian, std::optional<std::string>("E"));
  EXPECT_TRUE(character_fonts({}, std::nullopt).empty());

  // "abcde" becomes "abXYde": two characters kept on each side.
  auto chars = [](std::u32string_view text) {
    std::vector<CharacterFont> out;
    for (char32_t c : text) out.push_back({c, std::nullopt, std::nullopt, std::nullopt});
    return out;
  };
  std::vector<CharacterFont> source = chars(U"abcde");
  std::vector<CharacterFont> next = chars(U"abXYde");
  // The last character still matches e by text but now has another latin font, which must clear
  // its latin flag and leave the other two set.
  next[5].latin = "Other";
  // The two 2s are the lengths of the unchanged start and end. The source is one character
  // shorter, so positions in the kept end shift by one: d at 4 maps to 3 and e at 5 maps to 4. X
  // and Y fall between the kept parts and get no source position.
  const std::vector<RunSourcePosition> mapped = map_characters_to_source(next, source, 2, 2, 0, 6);
  const std::vector<RunSourcePosition> expected = {{0, {1, 1, 1}}, {1, {1, 1, 1}}, {0, {kNoSourcePosition, 0, 0}},
                                                   {0, {kNoSourcePosition, 0, 0}}, {3, {1, 1, 1}}, {4, {0, 1, 1}}};
  EXPECT_EQ(mapped, expected);
}

// relative_runs drops what a run shares with the base run, leaving just the differences. Colour
// and alpha are treated as one value: when either differs, both stay. Alpha 60 on the same black
// therefore keeps the colour too, and alpha 50 without a colour is kept although the base also has
// 50.
TEST(MarkupFragments, RelativeRuns) {
  model::TextRun base;
  base.font = "F";
  base.color = "#000000";
  base.colorAlpha = 50;
  model::TextRun same = base;
  same.bold = true;
  model::TextRun other_alpha = base;
  other_alpha.colorAlpha = 60;
  model::TextRun alpha_only;
  alpha_only.colorAlpha = 50;
  model::TextRun other_slot = base;
  other_slot.colorTheme = model::ThemeColorRef{"lt1", {}, "bg1"};
  const model::TextRun runs[] = {same, other_alpha, alpha_only, other_slot};
  const std::vector<model::TextRun> out = relative_runs(runs, base);
  EXPECT_FALSE(out[0].font);
  EXPECT_FALSE(out[0].color);
  EXPECT_FALSE(out[0].colorAlpha);
  EXPECT_EQ(out[0].bold, std::optional<bool>(true));
  EXPECT_FALSE(out[1].font);
  EXPECT_EQ(out[1].color, base.color);
  EXPECT_EQ(out[1].colorAlpha, std::optional<int64_t>(60));
  EXPECT_EQ(out[2].colorAlpha, std::optional<int64_t>(50));
  // The same value through another theme slot is not the base run's colour.
  EXPECT_EQ(out[3].color, base.color);
  EXPECT_EQ(out[3].colorTheme, other_slot.colorTheme);
  // So is a typeface named outright where the base reaches it through a theme font.
  model::TextRun themed;
  themed.font = "F";
  themed.fontTheme = model::ThemeFontSlot::Minor;
  model::TextRun named;
  named.font = "F";
  const model::TextRun against_theme[] = {named, themed};
  const std::vector<model::TextRun> kept = relative_runs(against_theme, themed);
  EXPECT_EQ(kept[0].font, std::optional<std::string>("F"));
  EXPECT_FALSE(kept[1].font);
}

// Shared by the transform and relationship tests, which rely on its document order. The first
// graphicFrame is top level and uses rId1; the one in the rotated group uses rId2. The sp uses
// rId1 again, so that id has two users, and holds a nested group whose xfrm must not be taken for
// the shape's own.
const std::string kTree =
    R"(<p:spTree><p:nvGrpSpPr/><p:grpSpPr><a:xfrm/></p:grpSpPr>)"
    R"(<p:graphicFrame><p:xfrm><a:off x="0" y="0"/><a:ext cx="1" cy="1"/></p:xfrm><a:graphic r:id="rId1"/></p:graphicFrame>)"
    R"(<p:grpSp><p:grpSpPr><a:xfrm rot="5400000"><a:off x="0" y="0"/><a:ext cx="10" cy="10"/><a:chOff x="0" y="0"/><a:chExt cx="10" cy="10"/></a:xfrm></p:grpSpPr>)"
    R"(<p:graphicFrame><p:xfrm><a:off x="1" y="1"/><a:ext cx="1" cy="1"/></p:xfrm><c:chart xmlns:c="urn:c" r:id="rId2"/></p:graphicFrame></p:grpSp>)"
    R"(<p:sp><p:spPr><a:xfrm flipH="true" rot="60"><a:off x="5" y="5"/><a:ext cx="5" cy="5"/></a:xfrm></p:spPr><x r:embed="rId1" r:link="rId3"/>)"
    R"(<p:grpSp><p:spPr><a:xfrm/></p:spPr></p:grpSp></p:sp></p:spTree>)";

TEST(MarkupOpaque, TransformsAreWrittenIntoTheElementsOwnXfrms) {
  testing::Parsed doc = parse_fragment(kTree);
  std::vector<opc::XmlNode> shapes;
  // The frame inside the group is skipped through the parent check, so the list holds the
  // top-level frame and then the sp.
  for (opc::XmlNode n : doc.root().descendants()) {
    if (n.local_name() == "sp" || (n.local_name() == "graphicFrame" && n.parent().local_name() == "spTree")) shapes.push_back(n);
  }
  ASSERT_EQ(shapes.size(), 2u);
  const opc::XmlNode frame = shapes[0];
  const opc::XmlNode shape = shapes[1];
  EXPECT_EQ(collect_element_xfrms(shape).size(), 1u);

  opc::XmlPatch patch(*doc.text);
  // patch_opaque_xfrm returns no value on success and a reason when it declines. Rotation is given
  // in degrees and stored in 60000ths, so 0.5 becomes 30000. flipH="true" already means the wanted
  // value and keeps its spelling, while the absent flipV is added as 1.
  EXPECT_FALSE(patch_opaque_xfrm(patch, shape, {7, 5, 5, 5, 0.5}, true, true, false));
  EXPECT_FALSE(patch_opaque_xfrm(patch, frame, {0, 0, 1, 1, 0}, false, false, false));
  const std::string out = opc::finish_patch(std::move(patch));
  EXPECT_NE(out.find(R"(<a:xfrm flipV="1" flipH="true" rot="30000"><a:off x="7" y="5"/>)"), std::string::npos) << out;
  EXPECT_NE(out.find(R"(<p:xfrm><a:off x="0" y="0"/><a:ext cx="1" cy="1"/></p:xfrm>)"), std::string::npos);

  // A member of a group with a transform is left alone.
  const opc::XmlNode grouped = doc.find("grpSp").last_element_child();
  opc::XmlPatch unchanged(*doc.text);
  EXPECT_EQ(patch_opaque_xfrm(unchanged, grouped, {}, false, false, false), std::optional<std::string>("group-child-geometry"));
  EXPECT_TRUE(unchanged.edits().empty());
  // A true last argument lifts the refusal for group members.
  EXPECT_FALSE(patch_opaque_xfrm(unchanged, grouped, {1, 1, 1, 1, 0}, false, false, true));
  // Without an xfrm there is nothing to write the transform into.
  testing::Parsed bare = parse_fragment("<p:graphicFrame/>");
  opc::XmlPatch none(*bare.text);
  EXPECT_EQ(patch_opaque_xfrm(none, bare.find("graphicFrame"), {}, false, false, false), std::optional<std::string>("geometry"));
}

// The outer group shows a 10 unit child space in a 20 unit box, a scale of 2 from origin 100. The
// inner group at 2 with size 4 therefore lands at 100 + 2 * 2 = 104 with size 8. The child box
// stays that of the innermost group, since the shape's coordinates are expressed in it.
TEST(MarkupOpaque, GroupTransformsComposeFromTheOutside) {
  testing::Parsed doc = parse_fragment(
      R"(<p:spTree><p:grpSp><p:grpSpPr><a:xfrm><a:off x="100" y="100"/><a:ext cx="20" cy="20"/><a:chOff x="0" y="0"/><a:chExt cx="10" cy="10"/></a:xfrm></p:grpSpPr>)"
      R"(<p:grpSp><p:grpSpPr><a:xfrm><a:off x="2" y="2"/><a:ext cx="4" cy="4"/><a:chOff x="0" y="0"/><a:chExt cx="4" cy="4"/></a:xfrm></p:grpSpPr>)"
      R"(<p:sp/></p:grpSp></p:grpSp><p:sp/></p:spTree>)");
  const opc::XmlNode inner = doc.find("sp");
  std::optional<opc::Xfrm> combined = group_transform_of(inner, false);
  ASSERT_TRUE(combined);
  EXPECT_EQ(combined->x, 104);
  EXPECT_EQ(combined->cx, 8);
  EXPECT_EQ(combined->child, (opc::XfrmChildBox{0, 0, 4, 4}));
  EXPECT_FALSE(group_transform_of(inner, true));
  EXPECT_FALSE(group_transform_of(doc.find("spTree").last_element_child(), false));
}

// A relationship may be dropped only if its id occurs inside the removed element and nowhere
// outside it. The first call removes nothing, because the sp still uses rId1; the second drops
// rId2, which only the group uses. Ids count in r:id, r:embed and r:link alike.
TEST(MarkupOpaque, RemovedElementsTakeOnlyTheirOwnRelationships) {
  testing::Parsed doc = parse_fragment(kTree);
  const opc::XmlNode frame = doc.find("graphicFrame");
  EXPECT_EQ(relationship_ids_inside(frame), (std::set<std::string>{"rId1"}));
  EXPECT_EQ(relationship_ids_outside(doc.doc->root(), frame), (std::set<std::string>{"rId1", "rId2", "rId3"}));
  const opc::XmlNode group = doc.find("grpSp");
  EXPECT_EQ(relationship_ids_inside(group), (std::set<std::string>{"rId2"}));

  opc::Package package;
  opc::put_part(package, "/ppt/slides/_rels/slide1.xml.rels",
                R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                R"(<Relationship Id="rId1" Type="t" Target="a.xml"/><Relationship Id="rId2" Type="t" Target="b.xml"/>)"
                R"(<Relationship Id="rId3" Type="t" Target="c.xml"/></Relationships>)");
  ASSERT_TRUE(drop_removed_opaque_relationships(package, "/ppt/slides/slide1.xml", doc.doc->root(), frame).ok());
  ASSERT_TRUE(drop_removed_opaque_relationships(package, "/ppt/slides/slide1.xml", doc.doc->root(), group).ok());
  auto rels = opc::read_relationships(package, "/ppt/slides/slide1.xml");
  ASSERT_TRUE(rels.ok());
  ASSERT_EQ(rels.value().size(), 2u);
  EXPECT_EQ(rels.value()[0].id, "rId1");
  EXPECT_EQ(rels.value()[1].id, "rId3");
}

// The target lookup needs an internal relationship with the exact type, so it passes over the
// external rId1, takes rId2 before rId3, and finds nothing for a shortened type. The layout lookup
// goes by the end of the type: slideLayoutX fails, and the external rId5 is accepted.
TEST(MarkupLinks, RelationshipLookups) {
  using opc::Relationship;
  using opc::TargetMode;
  const std::vector<Relationship> rels = {
      {TargetMode::External, "/ppt/media/image1.png", "rId1", "http://x/image"},
      {TargetMode::Internal, "/ppt/media/image1.png", "rId2", "http://x/image"},
      {TargetMode::Internal, "/ppt/media/image1.png", "rId3", "http://x/image"},
      {TargetMode::Internal, "/ppt/slideLayouts/slideLayout2.xml", "rId4", "http://x/slideLayoutX"},
      {TargetMode::External, "x", "rId5", "http://x/slideLayout"},
      {TargetMode::Internal, "/ppt/media/track1.vtt", "rId6", std::string(kTrackRelationshipType)},
  };
  EXPECT_EQ(take_relationship_by_target(rels, "http://x/image", "/ppt/media/image1.png")->id, "rId2");
  EXPECT_FALSE(take_relationship_by_target(rels, "http://x/imag", "/ppt/media/image1.png"));
  EXPECT_EQ(find_layout_relationship(rels)->id, "rId5");
  EXPECT_EQ(take_relationship_by_id(rels, "rId4")->target, "/ppt/slideLayouts/slideLayout2.xml");
  EXPECT_EQ(caption_track_relationships(rels),
            (std::vector<std::pair<std::string, std::string>>{{"rId6", "/ppt/media/track1.vtt"}}));
}

// Placeholders are collected from sp elements in document order, groups included, so the p:pic
// with a body placeholder is left out.
TEST(MarkupLinks, PlaceholderElementsAndCopiedAttributes) {
  testing::Parsed doc = parse_fragment(
      R"(<p:spTree><p:sp><p:nvSpPr><p:nvPr><p:ph type="body" idx="1"/></p:nvPr></p:nvSpPr></p:sp>)"
      R"(<p:grpSp><p:sp><p:nvSpPr><p:nvPr><p:ph type="body" idx="2"/></p:nvPr></p:nvSpPr></p:sp></p:grpSp>)"
      R"(<p:pic><p:nvPicPr><p:nvPr><p:ph type="body" idx="3"/></p:nvPr></p:nvPicPr></p:pic>)"
      R"(<p:sp><p:nvSpPr><p:nvPr><p:ph type="ctrTitle" idx="4"/></p:nvPr></p:nvSpPr></p:sp>)"
      R"(<p:sp><p:nvSpPr><p:nvPr><p:ph type="other" idx="5"/></p:nvPr></p:nvSpPr></p:sp></p:spTree>)");
  const std::vector<opc::XmlNode> bodies = placeholder_ph_elements(doc.find("spTree"), model::PlaceholderKind::Body);
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(bodies[1].attribute("idx"), "2");
  // The kinds follow the reader: a centred title is a title.
  EXPECT_EQ(placeholder_ph_elements(doc.find("spTree"), model::PlaceholderKind::Title).size(), 1u);
  constexpr std::string_view names[] = {"type", "idx"};
  // Each copied attribute brings its own leading space, so the result can follow an element name
  // directly. Names that are missing add nothing, and values keep their source escaping: a&amp;b
  // isn't decoded.
  EXPECT_EQ(copy_attributes(bodies[0], names), R"( type="body" idx="1")");
  testing::Parsed lone = parse_fragment(R"(<p:ph idx="3" x="a&amp;b"/>)");
  EXPECT_EQ(copy_attributes(lone.find("ph"), names), R"( idx="3")");
  constexpr std::string_view odd[] = {"x", "missing"};
  EXPECT_EQ(copy_attributes(lone.find("ph"), odd), R"( x="a&amp;b")");
}

// Links are appended to the list the caller passes in, keeping what is already there. Cells are
// read in row order and a link is added once, so the three uses of the URL give a single entry
// ahead of the slide link.
TEST(MarkupLinks, TableLinksInOrderOfFirstOccurrence) {
  model::TextRun url;
  url.link = model::UrlLink{"https://example.com/"};
  model::TextRun slide;
  slide.link = model::SlideLink{"slide2"};
  model::TableCell a;
  a.runs = {url, model::TextRun{}, url};
  model::TableCell b;
  b.runs = {slide, url};
  const model::TableRow rows[] = {{1, {a}}, {1, {b}}};
  std::vector<LinkKey> links = {{LinkKind::Macro, "m"}};
  collect_table_links(rows, links);
  EXPECT_EQ(links, (std::vector<LinkKey>{{LinkKind::Macro, "m"}, {LinkKind::Url, "https://example.com/"}, {LinkKind::Slide, "slide2"}}));
}

}  // namespace
}  // namespace slides::pptx::markup
