#include "pptx/write/layout_patches.h"

#include <gtest/gtest.h>

#include "base/format.h"
#include "pptx/write/save_fixture.h"

namespace slides::pptx {
namespace {

const std::string kPart = "/ppt/slideLayouts/slideLayout1.xml";

model::Placeholder placeholder(model::PlaceholderKind kind, uint32_t idx = 0) {
  model::Placeholder out;
  out.kind = kind;
  out.idx = idx;
  return out;
}

// The part after patching it from `before` to `now`, with the notes recorded.
struct Patched {
  std::string text;
  std::vector<LoadNote> notes;
  bool claimed = false;
};

Patched patch_shapes(const std::string& tree, const std::vector<model::Placeholder>& before,
                     const std::vector<model::Placeholder>& now, std::optional<std::string> name = std::nullopt) {
  testing::DeckFixture fixture;
  fixture.parts[kPart] = testing::layout_xml("Layout", tree);
  SaveContext context = testing::context_of(fixture.package());
  auto result = patch_placeholder_shapes(context, kPart, name, before, now, "slideLayout1");
  EXPECT_TRUE(result.ok());
  return {std::string(opc::part_text(context.output, kPart).value()), context.notes, context.claimed.contains(kPart)};
}

using K = model::PlaceholderKind;

// A shape tree of one placeholder shape per placeholder, in order, with ids from 2.
std::string shapes_of(const std::vector<model::Placeholder>& placeholders) {
  std::string tree;
  for (size_t n = 0; n < placeholders.size(); ++n) {
    const std::string_view type = placeholders[n].kind == K::Date     ? "dt"
                                  : placeholders[n].kind == K::Footer ? "ftr"
                                                                      : "body";
    tree += testing::placeholder_sp(std::to_string(n + 2),
                                    fill(R"(<p:ph type="{}" idx="{}"/>)", type, placeholders[n].idx), "<a:p/>");
  }
  return tree;
}

TEST(PlaceholderPatcher, EditsOnlyWhatChangedAndRefusesShapesThatDoNotLineUp) {
  const std::string body = testing::placeholder_sp("2", R"(<p:ph type="body" idx="1"/>)",
                                                   R"(<a:lstStyle><a:lvl1pPr algn="ctr"/></a:lstStyle><a:p/>)");
  const std::string source = testing::layout_xml("Layout", body);

  // Levels alone give no edit at all; a new idx goes into the shape's ph.
  model::Placeholder same = placeholder(K::Body, 1);
  model::Placeholder with_levels = same;
  with_levels.levels.push_back(model::LevelStyle{});
  Patched unchanged = patch_shapes(body, {same}, {with_levels});
  EXPECT_EQ(unchanged.text, source);
  EXPECT_FALSE(unchanged.claimed);
  EXPECT_TRUE(unchanged.notes.empty());
  Patched renumbered = patch_shapes(body, {same}, {placeholder(K::Body, 7)});
  std::string wanted = source;
  wanted.replace(wanted.find(R"(idx="1")"), 7, R"(idx="7")");
  EXPECT_EQ(renumbered.text, wanted);
  EXPECT_TRUE(renumbered.notes.empty());

  // A size on a self-closing lvl1pPr opens it around the new defRPr.
  model::Placeholder sized = same;
  sized.fontSize = 18.5;
  Patched size = patch_shapes(body, {same}, {sized});
  EXPECT_NE(size.text.find(R"(<a:lvl1pPr algn="ctr"><a:defRPr sz="1850"/></a:lvl1pPr>)"), std::string::npos) << size.text;
  EXPECT_TRUE(size.claimed);

  // A title placeholder against a body shape: nothing written, not even the name.
  Patched refused = patch_shapes(body, {placeholder(K::Title)}, {placeholder(K::Title)}, "New name");
  EXPECT_EQ(refused.text, source);
  ASSERT_EQ(refused.notes.size(), 1u);
  EXPECT_EQ(refused.notes[0].kind, "placeholders");
}

// A placeholder that loses its own list levels (a design's layout taking an
// old layout's part) keeps none of the shape's: the list style holds only what
// the placeholder states.
TEST(PlaceholderPatcher, DroppedLevelsLeaveTheListStyle) {
  const std::string body = testing::placeholder_sp(
      "2", R"(<p:ph type="body" idx="1"/>)",
      R"(<a:lstStyle><a:lvl1pPr marL="0"/><a:lvl2pPr marL="457200"><a:defRPr sz="2000"/></a:lvl2pPr></a:lstStyle><a:p/>)");
  model::Placeholder before = placeholder(K::Body, 1);
  before.levels = {model::LevelStyle{.level = 0, .marginLeft = 0}, model::LevelStyle{.level = 1, .marginLeft = 457200, .size = 20}};
  model::Placeholder now = placeholder(K::Body, 1);
  now.fontSize = 24;
  Patched patched = patch_shapes(body, {before}, {now});
  EXPECT_NE(patched.text.find(R"(<a:lstStyle><a:lvl1pPr><a:defRPr sz="2400"/></a:lvl1pPr></a:lstStyle>)"), std::string::npos)
      << patched.text;
  EXPECT_EQ(patched.text.find("lvl2pPr"), std::string::npos) << patched.text;
  now.fontSize.reset();
  Patched bare = patch_shapes(body, {before}, {now});
  EXPECT_NE(bare.text.find("<a:lstStyle></a:lstStyle>"), std::string::npos) << bare.text;
}

TEST(PlaceholderPatcher, AddedShapesTakeFreeIdsAndIdx) {
  const std::string body = testing::placeholder_sp("5", R"(<p:ph type="body" idx="1"/>)", "<a:p/>");
  const std::vector<model::Placeholder> before{placeholder(K::Body, 1)};
  struct Case {
    uint32_t idx;
    std::string ph;
  };
  const Case cases[] = {{0, R"(<p:ph type="body"/>)"}, {4, R"(<p:ph type="body" idx="4"/>)"},
                        {1, R"(<p:ph type="body" idx="2"/>)"}};
  for (const Case& c : cases) {
    Patched added = patch_shapes(body, before, {placeholder(K::Body, 1), placeholder(K::Body, c.idx)});
    EXPECT_NE(added.text.find(R"(<p:cNvPr id="6" name="Text Placeholder 5"/>)"), std::string::npos) << added.text;
    EXPECT_NE(added.text.find(c.ph), std::string::npos) << c.idx << ": " << added.text;
    EXPECT_NE(added.text.find("</p:sp><p:sp>"), std::string::npos) << "appended after the last shape";
  }
}

// An added placeholder keeps its idx where the only shape that held it is
// removed or renumbered by the same patch (slides bind to a layout's
// placeholders by idx); a shape that stays, of a kind the model does not
// list, still pushes it past the largest idx in use.
TEST(PlaceholderPatcher, AnIdxGivenUpInThePatchIsFreeForAnAddedPlaceholder) {
  const std::string body1 = shapes_of({placeholder(K::Body, 1)});
  const std::string body2 = shapes_of({placeholder(K::Body, 1), placeholder(K::Body, 2)});
  const std::string chart = testing::placeholder_sp("4", R"(<p:ph type="chart" idx="7"/>)", "<a:p/>");
  struct Case {
    std::string name;
    std::string tree;
    std::vector<model::Placeholder> before;
    std::vector<model::Placeholder> now;
    std::string added;
  };
  const Case cases[] = {
      {"a removed body's idx", body2, {placeholder(K::Body, 1), placeholder(K::Body, 2)},
       {placeholder(K::Body, 2), placeholder(K::Picture, 1)}, R"(<p:ph type="pic" idx="1"/>)"},
      {"the only body removed", body1, {placeholder(K::Body, 1)}, {placeholder(K::Picture, 1)},
       R"(<p:ph type="pic" idx="1"/>)"},
      {"a renumbered body's old idx", body1, {placeholder(K::Body, 1)},
       {placeholder(K::Body, 3), placeholder(K::Picture, 1)}, R"(<p:ph type="pic" idx="1"/>)"},
      {"an idx a chart placeholder keeps", body1 + chart, {placeholder(K::Body, 1)},
       {placeholder(K::Body, 1), placeholder(K::Picture, 7)}, R"(<p:ph type="pic" idx="8"/>)"},
  };
  for (const Case& c : cases) {
    const Patched patched = patch_shapes(c.tree, c.before, c.now);
    EXPECT_NE(patched.text.find(c.added), std::string::npos) << c.name << ": " << patched.text;
    EXPECT_TRUE(patched.notes.empty()) << c.name;
  }
}

TEST(PlaceholderPatcher, ARemovedPlaceholderTakesItsOwnShape) {
  const std::vector<model::Placeholder> before{placeholder(K::Body, 1), placeholder(K::Body, 2),
                                               placeholder(K::Body, 3)};
  const std::string tree = shapes_of(before);
  struct Case {
    std::vector<model::Placeholder> now;
    std::string gone;
  };
  const Case cases[] = {{{placeholder(K::Body, 2), placeholder(K::Body, 3)}, R"(idx="1")"},
                        {{placeholder(K::Body, 1), placeholder(K::Body, 3)}, R"(idx="2")"},
                        {{placeholder(K::Body, 1), placeholder(K::Body, 2)}, R"(idx="3")"}};
  for (const Case& c : cases) {
    const Patched patched = patch_shapes(tree, before, c.now);
    EXPECT_EQ(patched.text.find(c.gone), std::string::npos) << patched.text;
    for (const model::Placeholder& kept : c.now) {
      EXPECT_NE(patched.text.find("idx=\"" + std::to_string(kept.idx) + "\""), std::string::npos) << patched.text;
    }
  }
}

// A placeholder that no old shape holds by its idx takes the next old shape
// of its kind only where the part then lists the placeholders in the model's
// order; one the list holds after shapes that stay (a placeholder removed and
// one of its kind inserted again, which goes last) gets a new shape after them.
TEST(PlaceholderPatcher, ShapesStandInTheOrderOfTheList) {
  const std::vector<model::Placeholder> before{placeholder(K::Body, 1), placeholder(K::Date, 10),
                                               placeholder(K::Footer, 11)};
  const std::string tree = shapes_of(before);
  struct Case {
    std::string name;
    std::vector<model::Placeholder> now;
    std::vector<std::string> order;  // the placeholders' idx in the patched part, in order
  };
  const Case cases[] = {
      {"the date last", {placeholder(K::Body, 1), placeholder(K::Footer, 11), placeholder(K::Date, 2)},
       {R"(idx="1")", R"(idx="11")", R"(idx="2")"}},
      {"the date in its place", {placeholder(K::Body, 1), placeholder(K::Date, 2), placeholder(K::Footer, 11)},
       {R"(idx="1")", R"(idx="2")", R"(idx="11")"}},
      // Added placeholders go before the next kept one of the list.
      {"a title added first",
       {placeholder(K::Title), placeholder(K::Body, 1), placeholder(K::Date, 10), placeholder(K::Footer, 11)},
       {R"(type="title")", R"(idx="1")", R"(idx="10")", R"(idx="11")"}},
      {"a title first and a body between",
       {placeholder(K::Title), placeholder(K::Body, 1), placeholder(K::Body, 5), placeholder(K::Date, 10),
        placeholder(K::Footer, 11)},
       {R"(type="title")", R"(idx="1")", R"(idx="5")", R"(idx="10")", R"(idx="11")"}},
      // Kept shapes the list holds in another order move into its order.
      {"kept shapes moved", {placeholder(K::Footer, 11), placeholder(K::Body, 1), placeholder(K::Date, 10)},
       {R"(idx="11")", R"(idx="1")", R"(idx="10")"}},
      {"kept shapes moved around an added title and a removed date",
       {placeholder(K::Footer, 11), placeholder(K::Title), placeholder(K::Body, 1)},
       {R"(idx="11")", R"(type="title")", R"(idx="1")"}},
  };
  for (const Case& c : cases) {
    const Patched patched = patch_shapes(tree, before, c.now);
    size_t at = 0;
    for (const std::string& idx : c.order) {
      at = patched.text.find(idx, at);
      ASSERT_NE(at, std::string::npos) << c.name << ": " << idx << " in order\n" << patched.text;
    }
    const bool date_kept = std::any_of(c.now.begin(), c.now.end(),
                                       [](const model::Placeholder& p) { return p.idx == 10; });
    EXPECT_EQ(patched.text.find(R"(idx="10")") != std::string::npos, date_kept) << c.name;
  }
}

// Moving shapes into the list's order moves each whole, bytes unchanged, into
// the place of another placeholder's shape; a shape of no placeholder stays
// where it stands.
TEST(PlaceholderPatcher, MovedShapesKeepTheirBytesAndOtherShapesTheirPlaces) {
  const std::string body = testing::placeholder_sp("3", R"(<p:ph idx="1"/>)", "<a:lstStyle/><a:p/>");
  const std::string logo = testing::placeholder_sp("9", "", "<a:p/>");
  const std::string title = testing::placeholder_sp("7", R"(<p:ph type="title"/>)", "<a:p/>");
  const Patched patched = patch_shapes(body + logo + title, {placeholder(K::Body, 1), placeholder(K::Title)},
                                       {placeholder(K::Title), placeholder(K::Body, 1)});
  EXPECT_EQ(patched.text, testing::layout_xml("Layout", title + logo + body));
  EXPECT_TRUE(patched.claimed);
  EXPECT_TRUE(patched.notes.empty());
}

const std::string kLayoutRels = "/ppt/slideLayouts/_rels/slideLayout1.xml.rels";
const std::string kImage = "/ppt/media/image1.png";

// The layout part of the fixture patched for the layout, with the context.
struct PatchedBackground {
  SaveContext context;
  std::string text;
  std::string rels;
};

PatchedBackground patch_background_of(const testing::DeckFixture& fixture, const model::Layout& layout) {
  PatchedBackground out{testing::context_of(fixture.package()), {}, {}};
  EXPECT_TRUE(patch_layout_background(out.context, kPart, layout).ok());
  out.text = std::string(opc::part_text(out.context.output, kPart).value());
  out.rels = std::string(opc::part_text(out.context.output, kLayoutRels).value());
  return out;
}

TEST(LayoutBackgroundPatcher, PicturesGradientsAndColoursAreWritten) {
  model::Layout coloured;
  coloured.id = "slideLayout1";
  coloured.background = "#00FF00";
  model::Layout gradient = coloured;
  gradient.backgroundGradient = model::BackgroundGradient{};
  gradient.backgroundGradient->gradient.stops = {{0, "#000000", std::nullopt}, {100, "#FFFFFF", std::nullopt}};
  model::Layout picture = gradient;
  picture.backgroundPicture = model::PictureFill{};
  picture.backgroundPicture->mediaId = kImage;
  model::Layout lost_picture = picture;
  lost_picture.backgroundPicture->mediaId = "/ppt/media/image9.png";
  // A colour that follows a theme colour, plain or modified, is written as it.
  model::Layout linked = coloured;
  linked.background = "#4472C4";
  linked.provenance->backgroundTheme = model::ThemeColorRef{"accent1", {}, std::nullopt};
  struct Case {
    const model::Layout* layout;
    std::string expected;  // a text the part holds afterwards
    std::string note;      // the one note recorded, or empty
  };
  const Case cases[] = {
      {&coloured, R"(<p:cSld name="Layout"><p:bg><p:bgPr><a:solidFill><a:srgbClr val="00FF00"/>)", ""},
      {&gradient, R"(<p:cSld name="Layout"><p:bg><p:bgPr><a:gradFill)", ""},
      {&picture, R"(<p:cSld name="Layout"><p:bg><p:bgPr><a:blipFill rotWithShape="1"><a:blip r:embed="rId2">)", ""},
      // A picture whose media the package lacks gives way to the gradient.
      {&lost_picture, R"(<p:cSld name="Layout"><p:bg><p:bgPr><a:gradFill)", "picture-fill-media-missing"},
      {&linked, R"(<p:cSld name="Layout"><p:bg><p:bgPr><a:solidFill><a:schemeClr val="accent1"/>)", ""},
  };
  for (const Case& c : cases) {
    testing::DeckFixture fixture;
    fixture.parts[kPart] = testing::layout_xml("Layout");
    fixture.parts[kImage] = "png";
    PatchedBackground patched = patch_background_of(fixture, *c.layout);
    EXPECT_NE(patched.text.find(c.expected), std::string::npos) << patched.text;
    EXPECT_TRUE(patched.context.claimed.contains(kPart));
    ASSERT_EQ(patched.context.notes.size(), c.note.empty() ? 0u : 1u) << c.expected;
    if (!c.note.empty()) {
      EXPECT_EQ(patched.context.notes[0].kind, c.note);
    }
    const bool bound = patched.rels.find("Target=\"../media/image1.png\"") != std::string::npos;
    EXPECT_EQ(bound, c.layout == &picture) << patched.rels;
    EXPECT_EQ(patched.context.claimed.contains(kLayoutRels), bound);
  }
}

TEST(LayoutBackgroundPatcher, APictureSharesItsRelationshipAndLeavesItWhenGone) {
  testing::DeckFixture fixture;
  const std::string picture_bg =
      R"(<p:bg><p:bgPr><a:blipFill><a:blip r:embed="rId7"/><a:stretch><a:fillRect/></a:stretch></a:blipFill>)"
      R"(<a:effectLst/></p:bgPr></p:bg>)";
  fixture.parts[kPart] = testing::layout_xml("Layout");
  fixture.replace(kPart, R"(<p:cSld name="Layout">)", R"(<p:cSld name="Layout">)" + picture_bg);
  fixture.add_rels(kLayoutRels, {{"rId7", "image", "../media/image1.png"}});
  fixture.parts[kImage] = "png";

  model::Layout layout;
  layout.id = "slideLayout1";
  layout.background = "lt1";
  layout.backgroundPicture = model::PictureFill{};
  layout.backgroundPicture->mediaId = kImage;
  layout.backgroundPicture->alpha = 50;
  PatchedBackground tinted = patch_background_of(fixture, layout);
  EXPECT_NE(tinted.text.find(R"(<a:blip r:embed="rId7"><a:alphaModFix amt="50000"/></a:blip>)"), std::string::npos)
      << tinted.text;
  EXPECT_EQ(tinted.rels, fixture.parts.at(kLayoutRels));

  layout.background = "#112233";
  layout.backgroundPicture.reset();
  PatchedBackground plain = patch_background_of(fixture, layout);
  std::string expected = fixture.parts.at(kPart);
  expected.replace(expected.find(picture_bg), picture_bg.size(),
                   R"(<p:bg><p:bgPr><a:solidFill><a:srgbClr val="112233"/></a:solidFill><a:effectLst/></p:bgPr></p:bg>)");
  EXPECT_EQ(plain.text, expected);
  EXPECT_EQ(plain.rels.find("image"), std::string::npos) << plain.rels;
  EXPECT_TRUE(plain.context.claimed.contains(kLayoutRels));
}

}  // namespace
}  // namespace slides::pptx
