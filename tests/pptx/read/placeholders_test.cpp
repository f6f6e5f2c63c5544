/*
 * Checks how placeholder shapes are read from markup, matched to the shapes they inherit from, and
 * turned into model placeholders. The reading tests build small XML trees with the string helpers
 * and inspect the PlaceholderShape values that come back. The matching tests build their shapes by
 * hand with shape(), so that type and idx are the only things that vary. The conversion test adds
 * text defaults to such shapes, and the last test works on level styles alone.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "pptx/read/placeholders.h"
#include "pptx/read/text_levels.h"

namespace slides::pptx {
namespace {

using testing::parse;
using testing::placeholder_sp;

// The namespaces follow the tag name directly, so kNs has to begin with white space.
std::string tree(std::string_view children) { return "<p:spTree" + testing::kNs + ">" + std::string(children) + "</p:spTree>"; }

std::string xfrm_sp_pr(std::string_view geometry) {
  return R"(<p:spPr><a:xfrm><a:off x="10" y="20"/><a:ext cx="300" cy="400"/></a:xfrm>)" + std::string(geometry) +
         "</p:spPr>";
}

TEST(PlaceholderShapes, OnlyDirectPlaceholderShapes) {
  // Three of these six children come back. Shape 2 has no p:ph, shape 3 sits inside a group and
  // the picture is not a p:sp, even though the last two do carry a p:ph. The other three keep
  // their document order.
  std::string children =
      "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"plain\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr></p:sp>" +
      std::string("<p:grpSp>") + placeholder_sp("3", R"(<p:ph type="body"/>)") + "</p:grpSp>" +
      R"(<p:pic><p:nvPicPr><p:cNvPr id="4" name="pic"/><p:cNvPicPr/><p:nvPr><p:ph type="pic"/></p:nvPr></p:nvPicPr></p:pic>)" +
      placeholder_sp("5", R"(<p:ph type="ctrTitle"/>)", "", "") +
      placeholder_sp("6", R"(<p:ph idx="4294967296"/>)", "", xfrm_sp_pr(R"(<a:prstGeom prst="roundRect"/>)")) +
      placeholder_sp("7", R"(<p:ph type="dt" idx="+2"/>)", "", xfrm_sp_pr(R"(<a:prstGeom prst="rect"/>)"));
  testing::Parsed doc = parse(tree(children));
  std::vector<PlaceholderShape> shapes = read_placeholder_shapes(doc.root_element());
  ASSERT_EQ(shapes.size(), 3u);
  // A centred title is folded into the plain title type, so later matching needs one name for
  // both.
  EXPECT_EQ(shapes[0].type, "title");
  EXPECT_EQ(shapes[0].transform, std::nullopt);
  EXPECT_EQ(shapes[0].preset, "");
  EXPECT_EQ(shapes[1].type, "body");
  // 4294967296 is 2^32, one more than a uint32_t holds. The idx is dropped, not wrapped round to
  // 0, and the p:ph without a type still reads as body.
  EXPECT_EQ(shapes[1].idx, std::nullopt);
  EXPECT_EQ(shapes[1].transform, (model::Transform{10, 20, 300, 400, 0.0}));
  EXPECT_EQ(shapes[1].preset, "roundRect");
  // A leading plus sign is accepted in an idx.
  EXPECT_EQ(shapes[2].idx, 2u);
  // A plain rectangle is reported as no preset, so an empty preset stands both for "rect" and for
  // missing geometry.
  EXPECT_EQ(shapes[2].preset, "");
  EXPECT_TRUE(shapes[2].paths.empty());
}

TEST(PlaceholderShapes, AnchorAlignAndLevels) {
  // Anchor values without a counterpart in TextAnchor give nullopt and do not fall back to Top.
  const std::pair<std::string, std::optional<model::TextAnchor>> anchors[] = {
      {"ctr", model::TextAnchor::Middle}, {"b", model::TextAnchor::Bottom}, {"t", model::TextAnchor::Top},
      {"dist", std::nullopt}, {"just", std::nullopt},
  };
  for (const auto& [anchor, want] : anchors) {
    std::string sp = "<p:sp" + testing::kNs +
                     R"(><p:nvSpPr><p:cNvPr id="2" name="x"/><p:cNvSpPr/><p:nvPr><p:ph/></p:nvPr></p:nvSpPr><p:txBody><a:bodyPr anchor=")" +
                     anchor + R"("/><a:lstStyle><a:lvl1pPr algn="r"><a:defRPr sz="2000"/></a:lvl1pPr></a:lstStyle></p:txBody></p:sp>)";
    testing::Parsed doc = parse(sp);
    auto shape = read_placeholder_shape(doc.root_element());
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->anchor, want) << anchor;
    EXPECT_EQ(shape->align, model::ParagraphAlign::Right);
    // The sz attribute counts hundredths of a point: 2000 becomes 20.0.
    EXPECT_EQ(shape->run_defaults.levels[0].size, 20.0);
    ASSERT_EQ(shape->levels.size(), 1u);
  }
}

PlaceholderShape shape(std::string type, std::optional<uint32_t> idx) {
  PlaceholderShape s;
  s.type = std::move(type);
  s.idx = idx;
  return s;
}

TEST(PlaceholderShapes, InheritedAndParent) {
  using Outcome = InheritedPlaceholder::Outcome;
  std::vector<PlaceholderShape> a{shape("title", std::nullopt), shape("body", 1), shape("body", 2)};
  auto found = find_inherited_placeholder(a, "body", 1u);
  EXPECT_EQ(found.outcome, Outcome::Found);
  // The result points into the vector passed in, so that vector must outlive it and must not be
  // resized meanwhile.
  EXPECT_EQ(found.shape, &a[1]);
  std::vector<PlaceholderShape> b{shape("body", 1), shape("body", 2)};
  // Without an idx to ask for, two indexed bodies are equally good. In the next case one body has
  // no idx either, and that one is taken.
  EXPECT_EQ(find_inherited_placeholder(b, "body", std::nullopt).outcome, Outcome::Ambiguous);
  std::vector<PlaceholderShape> c{shape("body", std::nullopt), shape("body", 2)};
  EXPECT_EQ(find_inherited_placeholder(c, "body", std::nullopt).shape, &c[0]);
  EXPECT_EQ(find_inherited_placeholder(c, "dt", std::nullopt).outcome, Outcome::None);
  // An idx match wins whatever the type.
  EXPECT_EQ(find_inherited_placeholder(a, "pic", 2u).shape, &a[2]);
  // Of several sharing the idx, the one of the type; else the first.
  std::vector<PlaceholderShape> shared{shape("obj", 12), shape("sldNum", 12)};
  EXPECT_EQ(find_inherited_placeholder(shared, "sldNum", 12u).shape, &shared[1]);
  EXPECT_EQ(find_inherited_placeholder(shared, "dt", 12u).shape, &shared[0]);

  std::vector<PlaceholderShape> two_indexed{shape("body", 1), shape("body", 13)};
  // The parent lookup has no idx to go by: with several of the type it needs one without an idx,
  // while a single one is taken whatever its idx.
  EXPECT_EQ(find_parent_placeholder(two_indexed, "body"), nullptr);
  std::vector<PlaceholderShape> one_unindexed{shape("body", std::nullopt), shape("body", 13)};
  EXPECT_EQ(find_parent_placeholder(one_unindexed, "body"), &one_unindexed[0]);
  std::vector<PlaceholderShape> single{shape("body", 13)};
  EXPECT_EQ(find_parent_placeholder(single, "body"), &single[0]);
  EXPECT_EQ(find_parent_placeholder(single, "title"), nullptr);
}

TEST(PlaceholderShapes, ToModel) {
  testing::Parsed styles = parse("<p:txStyles" + testing::kNs +
                                 R"(><p:bodyStyle><a:lvl1pPr algn="l"><a:defRPr sz="3200"/></a:lvl1pPr></p:bodyStyle></p:txStyles>)");
  MasterTextDefaults defaults;
  defaults.title = read_text_style_levels(opc::XmlNode());
  defaults.body = read_text_style_levels(styles.root_element().first_element_child());
  defaults.other = read_text_style_levels(opc::XmlNode());

  PlaceholderShape body = shape("body", 1);
  // A hand-built shape gets the run defaults that the reader makes of a missing node, in place of
  // default-constructed ones.
  body.run_defaults = read_text_style_levels(opc::XmlNode());
  PlaceholderShape title = shape("title", std::nullopt);
  title.run_defaults = read_text_style_levels(opc::XmlNode());
  title.align = model::ParagraphAlign::Center;
  std::vector<PlaceholderShape> shapes{body, title, shape("obj", 2), shape("tbl", 3), shape("hdr", 4)};
  for (size_t i = 2; i < shapes.size(); ++i) shapes[i].run_defaults = read_text_style_levels(opc::XmlNode());
  auto placeholders = layout_placeholders_to_model(shapes, {}, defaults);
  // The obj, tbl and hdr shapes give no model placeholder; body and title keep their order.
  ASSERT_EQ(placeholders.size(), 2u);
  EXPECT_EQ(placeholders[0].kind, model::PlaceholderKind::Body);
  // The body has no size or alignment of its own, so both come from level 1 of the master's body
  // style: 3200 gives 32.0.
  EXPECT_EQ(placeholders[0].fontSize, 32.0);
  EXPECT_EQ(placeholders[0].align, model::ParagraphAlign::Left);
  EXPECT_EQ(placeholders[0].idx, 1u);
  EXPECT_EQ(placeholders[1].kind, model::PlaceholderKind::Title);
  EXPECT_EQ(placeholders[1].align, model::ParagraphAlign::Center);
  EXPECT_EQ(placeholders[1].fontSize, std::nullopt);
  // A shape without an idx gets 0 in the model.
  EXPECT_EQ(placeholders[1].idx, 0u);
}

TEST(PlaceholderShapes, PruneLevels) {
  model::LevelStyle only_own;
  only_own.align = model::ParagraphAlign::Center;
  only_own.size = 20.0;
  // A first level holding nothing but alignment and size leaves nothing to keep.
  EXPECT_TRUE(prune_placeholder_levels({only_own}).empty());

  model::LevelStyle with_margin = only_own;
  with_margin.marginLeft = 100;
  model::LevelStyle second = only_own;
  second.level = 1;
  auto pruned = prune_placeholder_levels({with_margin, second});
  ASSERT_EQ(pruned.size(), 2u);
  EXPECT_EQ(pruned[0].marginLeft, 100);
  EXPECT_EQ(pruned[0].align, std::nullopt);
  EXPECT_EQ(pruned[0].size, std::nullopt);
  // Alignment and size are stripped from the first level alone; the level numbered 1 comes through
  // unchanged.
  EXPECT_EQ(pruned[1], second);
}

}  // namespace
}  // namespace slides::pptx
