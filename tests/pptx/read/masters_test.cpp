/*
 * Reads small presentation packages and checks what comes out of their slide masters, layouts and
 * themes: which parts are read and in what order, what is noted when something is skipped or
 * simplified, and which look a placeholder hands down. Each test starts from the fixture's
 * one-slide deck, patches its markup by text replacement or by setting whole parts, and then reads
 * it. The later tests follow a look from master through layout to slide, and ask for looks again
 * from the sources a deck keeps after its read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "fixture.h"
#include "pptx/read/presentation.h"

namespace slides::pptx {
namespace {

using testing::DeckFixture;
using testing::rels;

// Part names are the keys of the fixture's part map. A part's relationships live in a separate
// part, so a change that adds a link usually has to touch both.
const std::string kPres = "/ppt/presentation.xml";
const std::string kPresRels = "/ppt/_rels/presentation.xml.rels";
const std::string kMaster = "/ppt/slideMasters/slideMaster1.xml";
const std::string kMasterRels = "/ppt/slideMasters/_rels/slideMaster1.xml.rels";
const std::string kLayout = "/ppt/slideLayouts/slideLayout1.xml";

// ADD_FAILURE marks the test as failed but does not end it, so the caller goes on with an empty
// result. Assert the size of a list before indexing into it.
LoadResult read_ok(const DeckFixture& f) {
  auto result = read_presentation(f.package(), "Fallback");
  if (!result.ok()) {
    ADD_FAILURE() << display_read_error(result.error());
    return {};
  }
  return std::move(result).value();
}

// Compares whole notes: the name of what was read, the kind of note and its detail must all match.
// An empty detail matches only an empty detail.
bool has_note(const std::vector<LoadNote>& notes, const LoadNote& note) {
  return std::find(notes.begin(), notes.end(), note) != notes.end();
}

// A second master (slideMaster2) with its own layout (slideLayout2) and the given theme part.
void add_second_master(DeckFixture& f, const std::string& theme_target) {
  // The relationship id given here must be the one added to the presentation's relationships on
  // the next line, as the master is found through it.
  f.replace(kPres, "</p:sldMasterIdLst>", R"(<p:sldMasterId id="2147483650" r:id="rId30"/></p:sldMasterIdLst>)");
  f.add_rels(kPresRels, {{"rId30", "slideMaster", "slideMasters/slideMaster2.xml"}});
  f.parts["/ppt/slideMasters/slideMaster2.xml"] = testing::master_xml();
  // Only the link to the theme is written. A caller that names a theme part the fixture does not
  // hold must add that part too, as the test of the second theme does.
  f.parts["/ppt/slideMasters/_rels/slideMaster2.xml.rels"] =
      rels({{"rId1", "slideLayout", "../slideLayouts/slideLayout2.xml"}, {"rId2", "theme", theme_target}});
  f.parts["/ppt/slideLayouts/slideLayout2.xml"] = testing::layout_xml("Second");
}

TEST(Masters, SharedThemeIsReadOnce) {
  DeckFixture f;
  f.parts["/ppt/theme/theme1.xml"] = testing::theme_xml("Office", "FFFFFE");
  // A modifier inside a theme slot's colour is read with a note. The number of such notes
  // therefore tells how often the theme was read: two masters that link to the same part must
  // leave one note, not two.
  f.replace("/ppt/theme/theme1.xml", R"(<a:srgbClr val="FFFFFE"/>)",
            R"(<a:srgbClr val="FFFFFE"><a:lumMod val="50000"/></a:srgbClr>)");
  add_second_master(f, "../theme/theme1.xml");
  LoadResult r = read_ok(f);
  ASSERT_EQ(r.deck.masters.size(), 2u);
  // The list holds themes other than the deck's own, so a second master on the shared theme adds
  // nothing to it.
  EXPECT_TRUE(r.deck.masterThemes.empty());
  EXPECT_EQ(std::count(r.parts.begin(), r.parts.end(), "theme"), 1);
  EXPECT_EQ(std::count_if(r.approximated.begin(), r.approximated.end(),
                          [](const LoadNote& n) { return n.kind == "theme-slot-approximated"; }),
            1);
  ASSERT_EQ(r.deck.layouts.size(), 2u);
  EXPECT_EQ(r.deck.layouts[1].masterId, "slideMaster2");
}

TEST(Masters, SecondThemeBecomesAMasterTheme) {
  DeckFixture f;
  add_second_master(f, "../theme/theme2.xml");
  f.parts["/ppt/theme/theme2.xml"] = testing::theme_xml("Other");
  LoadResult r = read_ok(f);
  ASSERT_EQ(r.deck.masterThemes.size(), 1u);
  // The id comes from the part's file name, while the name comes from the theme's markup. The
  // first master's theme stays the deck's own, and the second master points at its theme by id.
  EXPECT_EQ(r.deck.masterThemes[0].id, "theme2");
  EXPECT_EQ(r.deck.masterThemes[0].name, "Other");
  EXPECT_EQ(r.deck.masters[1].themeId, "theme2");
  EXPECT_EQ(r.deck.theme.id, "theme1");
}

TEST(Masters, LayoutOrder) {
  DeckFixture f;
  // This replaces the master's relationships as a whole, so the theme link has to be listed again.
  // The layouts stand in the order 2, 1, 4 here, and the last link is marked as external to the
  // package.
  f.parts[kMasterRels] = rels({{"rId2", "slideLayout", "../slideLayouts/slideLayout2.xml"},
                               {"rId3", "slideLayout", "../slideLayouts/slideLayout1.xml"},
                               {"rId4", "slideLayout", "../slideLayouts/slideLayout4.xml"},
                               {"rId9", "theme", "../theme/theme1.xml"},
                               {"rId5", "slideLayout", "http://example.com/l.xml", true}});
  // The master's own list names layout 1 before layout 2, leaves layout 4 out, and ends with an
  // entry that has no relationship id.
  f.replace(kMaster, R"(<p:sldLayoutId id="2147483649" r:id="rId1"/>)",
            R"(<p:sldLayoutId id="2147483649" r:id="rId3"/><p:sldLayoutId id="2147483650" r:id="rId2"/><p:sldLayoutId id="2147483651"/>)");
  f.parts["/ppt/slideLayouts/slideLayout2.xml"] = testing::layout_xml("Two");
  f.parts["/ppt/slideLayouts/slideLayout4.xml"] = testing::layout_xml("Four");
  LoadResult r = read_ok(f);
  std::vector<std::string> ids;
  for (const auto& l : r.deck.layouts) ids.push_back(l.id);
  // The master's list decides the order first: rId3 is layout 1 and rId2 is layout 2. Layout 4,
  // known only from the relationships, follows them. The entry without an id adds nothing, and the
  // external link ends as a note.
  EXPECT_EQ(ids, (std::vector<std::string>{"slideLayout1", "slideLayout2", "slideLayout4"}));
  EXPECT_TRUE(has_note(r.skipped, {"slideMaster1", "layout-outside-package", "rId5"}));
}

TEST(Masters, BrokenLayoutIsSkipped) {
  DeckFixture f;
  // Markup cut off in the middle of a tag cannot be parsed. The read as a whole must still
  // succeed: the layout is dropped with a note on its master, and the slide that used it stays,
  // with a note of its own.
  f.parts[kLayout] = "<p:sldLayout";
  LoadResult r = read_ok(f);
  EXPECT_TRUE(r.deck.layouts.empty());
  EXPECT_TRUE(has_note(r.skipped, {"slideMaster1", "layout-unreadable", kLayout}));
  EXPECT_TRUE(has_note(r.approximated, {"slide1", "slide-without-layout", ""}));
}

TEST(Masters, ColourMapAndBackground) {
  DeckFixture f;
  f.replace(kMaster, testing::kClrMap, "");
  f.replace(kMaster, R"(<p:bg><p:bgRef idx="1001"><a:schemeClr val="bg1"/></p:bgRef></p:bg>)",
            R"(<p:bg><p:bgPr><a:pattFill prst="pct5"/></p:bgPr></p:bg>)");
  LoadResult r = read_ok(f);
  ASSERT_EQ(r.deck.masters.size(), 1u);
  // A missing map is kept as missing, not filled in with the default one. The note is what tells
  // that the default was used to resolve colours.
  EXPECT_EQ(r.deck.masters[0].colorMap, std::nullopt);
  // The pattern fill is not carried over: the background falls back to white, and the note names
  // the fill that was given up.
  EXPECT_EQ(r.deck.masters[0].background, "#FFFFFF");
  EXPECT_TRUE(has_note(r.approximated, {"slideMaster1", "color-map-default", ""}));
  EXPECT_TRUE(has_note(r.approximated, {"slideMaster1", "background-fill-pattFill", ""}));

  DeckFixture none;
  none.replace(kMaster, R"(<p:bg><p:bgRef idx="1001"><a:schemeClr val="bg1"/></p:bgRef></p:bg>)",
               R"(<p:bg><p:bgPr><a:noFill/></p:bgPr></p:bg>)");
  EXPECT_TRUE(has_note(read_ok(none).approximated, {"slideMaster1", "background-none", ""}));

  DeckFixture swapped;
  // With the two names exchanged, bg1 leads to the dark slot. The same background reference that
  // gives a light colour under the usual map must now give black.
  swapped.replace(kMaster, R"(bg1="lt1" tx1="dk1")", R"(bg1="dk1" tx1="lt1")");
  LoadResult s = read_ok(swapped);
  ASSERT_TRUE(s.deck.masters[0].colorMap);
  EXPECT_EQ(s.deck.masters[0].colorMap->bg1, "dk1");
  EXPECT_EQ(s.deck.masters[0].background, "#000000");
  // The layout does not get a copy of its master's map, so having none of its own remains visible
  // in the model.
  EXPECT_EQ(s.deck.layouts[0].colorMap, std::nullopt);

  // A solid background of a plain scheme colour stays the slot it maps to; one
  // with modifiers, and the theme's background style, give a colour.
  struct Case {
    std::string bg;
    std::string background;
  };
  // All cases run under the swapped map. Plain bg1 becomes the slot name dk1, while accent2 keeps
  // its name. Halving the luminance of black still gives black, so the expected hex value instead
  // of dk1 shows that the modifier alone breaks the link to the slot.
  const Case cases[] = {
      {R"(<p:bg><p:bgPr><a:solidFill><a:schemeClr val="bg1"/></a:solidFill><a:effectLst/></p:bgPr></p:bg>)", "dk1"},
      {R"(<p:bg><p:bgPr><a:solidFill><a:schemeClr val="accent2"/></a:solidFill></p:bgPr></p:bg>)", "accent2"},
      {R"(<p:bg><p:bgPr><a:solidFill><a:schemeClr val="bg1"><a:lumMod val="50000"/></a:schemeClr></a:solidFill></p:bgPr></p:bg>)",
       "#000000"},
      {R"(<p:bg><p:bgRef idx="1001"><a:schemeClr val="bg1"/></p:bgRef></p:bg>)", "#000000"},
  };
  for (const Case& c : cases) {
    // Replacement changes a fixture in place, so each case needs its own copy: after one case the
    // background text to be replaced is gone.
    DeckFixture slot = swapped;
    slot.replace(kMaster, R"(<p:bg><p:bgRef idx="1001"><a:schemeClr val="bg1"/></p:bgRef></p:bg>)", c.bg);
    EXPECT_EQ(read_ok(slot).deck.masters[0].background, c.background) << c.bg;
  }
}

// A slide's solid background of a plain scheme colour stays the slot it maps
// to, as a master's does; its transparency is split off first. Modifiers and
// RGB colours give a colour.
TEST(Masters, SlideBackgroundOfAPlainSchemeColourStaysItsSlot) {
  struct Case {
    std::string fill;
    std::optional<std::string> background;
    std::optional<int64_t> alpha;
  };
  // Under the usual map bg1 leads to lt1 and tx2 to dk2. Alpha is stated in thousandths of a
  // percent, so 60000 reads as 60 and leaves the slot name intact. White at half luminance is
  // 127.5 in each channel and comes out as 7F, not 80.
  const Case cases[] = {
      {R"(<a:solidFill><a:schemeClr val="bg1"/></a:solidFill>)", "lt1", std::nullopt},
      {R"(<a:solidFill><a:schemeClr val="tx2"/></a:solidFill>)", "dk2", std::nullopt},
      {R"(<a:solidFill><a:schemeClr val="accent2"/></a:solidFill>)", "accent2", std::nullopt},
      {R"(<a:solidFill><a:schemeClr val="bg1"><a:alpha val="60000"/></a:schemeClr></a:solidFill>)", "lt1", 60},
      {R"(<a:solidFill><a:schemeClr val="bg1"><a:lumMod val="50000"/></a:schemeClr></a:solidFill>)", "#7F7F7F",
       std::nullopt},
      {R"(<a:solidFill><a:srgbClr val="123456"/></a:solidFill>)", "#123456", std::nullopt},
  };
  for (const Case& c : cases) {
    DeckFixture f;
    // The position is looked up in the result of a second call, which works because both calls
    // return the same text. The 8 is the length of the replaced start tag, which the new text puts
    // back ahead of the background.
    f.parts["/ppt/slides/slide1.xml"] = testing::slide_xml().replace(
        testing::slide_xml().find("<p:cSld>"), 8, "<p:cSld><p:bg><p:bgPr>" + c.fill + "</p:bgPr></p:bg>");
    const LoadResult r = read_ok(f);
    ASSERT_EQ(r.deck.slides.size(), 1u);
    EXPECT_EQ(r.deck.slides[0].background, c.background) << c.fill;
    // Transparency has its own field and stays unset when the markup states none, so an opaque
    // background is not written as 100.
    EXPECT_EQ(r.deck.slides[0].backgroundAlpha, c.alpha) << c.fill;
  }
}

TEST(Masters, LayoutWithoutShapeTreeAndItsBackgroundNote) {
  DeckFixture f;
  // The whole layout part is replaced by one with a background and no shapes, no name and no type.
  // It must still be read as a layout: an empty placeholder list, its file name standing in for
  // the name, and an unset type.
  f.parts[kLayout] = "<p:sldLayout" + testing::kNs +
                     R"(><p:cSld><p:bg><p:bgPr><a:pattFill prst="pct5"/></p:bgPr></p:bg></p:cSld></p:sldLayout>)";
  LoadResult r = read_ok(f);
  ASSERT_EQ(r.deck.layouts.size(), 1u);
  EXPECT_TRUE(r.deck.layouts[0].placeholders.empty());
  EXPECT_EQ(r.deck.layouts[0].name, "slideLayout1");
  EXPECT_EQ(r.deck.layouts[0].layoutType, std::nullopt);
  // The note belongs to the slide that uses the layout, since it is the slide that loses the
  // background. The layout is named in the detail.
  EXPECT_TRUE(has_note(r.approximated, {"slide1", "background-layout", "slideLayout1"}));

  // The same slide with its own background gets no note.
  f.parts["/ppt/slides/slide1.xml"] = testing::slide_xml().replace(
      testing::slide_xml().find("<p:cSld>"), 8,
      R"(<p:cSld><p:bg><p:bgPr><a:solidFill><a:srgbClr val="123456"/></a:solidFill></p:bgPr></p:bg>)");
  LoadResult own = read_ok(f);
  EXPECT_FALSE(has_note(own.approximated, {"slide1", "background-layout", "slideLayout1"}));
  EXPECT_EQ(own.deck.slides[0].background, "#123456");
}

TEST(Masters, PlaceholdersAndTextStyles) {
  DeckFixture f;
  // Sizes in the markup are hundredths of a point, so 4400 reads as 44. The title style names the
  // major Latin font and the body style the minor East Asian one, to cover both kinds of theme
  // font reference.
  f.replace(kMaster, "<p:txStyles><p:titleStyle/><p:bodyStyle/><p:otherStyle/></p:txStyles>",
            R"(<p:txStyles><p:titleStyle><a:lvl1pPr algn="ctr"><a:defRPr sz="4400"><a:latin typeface="+mj-lt"/></a:defRPr></a:lvl1pPr></p:titleStyle><p:bodyStyle><a:lvl1pPr algn="l"><a:defRPr sz="3200"><a:latin typeface="+mn-ea"/></a:defRPr></a:lvl1pPr></p:bodyStyle><p:otherStyle/></p:txStyles>)");
  f.replace(kMaster, "<p:grpSpPr/>",
            "<p:grpSpPr/>" + testing::placeholder_sp("2", R"(<p:ph type="title"/>)") +
                testing::placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)"));
  // The layout uses the title slide's types, which differ from the master's title and body. They
  // state no size of their own, so whatever they show has to come down from the master.
  f.replace(kLayout, "<p:grpSpPr/>", "<p:grpSpPr/>" + testing::placeholder_sp("2", R"(<p:ph type="ctrTitle"/>)") +
                                         testing::placeholder_sp("3", R"(<p:ph type="subTitle" idx="1"/>)"));
  f.replace(kMaster, "<p:sldMaster ", R"(<p:sldMaster preserve="1" )");
  LoadResult r = read_ok(f);
  const model::Master& master = r.deck.masters[0];
  EXPECT_TRUE(master.preserve);
  ASSERT_EQ(master.placeholders.size(), 2u);
  // The placeholder's shape states neither size nor alignment: both come from the title text
  // style.
  EXPECT_EQ(master.placeholders[0].fontSize, 44.0);
  EXPECT_EQ(master.placeholders[0].align, model::ParagraphAlign::Center);
  ASSERT_EQ(master.textStyles.title.size(), 1u);
  EXPECT_EQ(master.textStyles.title[0].font, "Calibri Light");
  // The East Asian reference also resolves to Calibri, the face that the minor Latin reference
  // gives elsewhere in these tests, and is not left as a raw reference.
  EXPECT_EQ(master.textStyles.body[0].font, "Calibri");
  const model::Layout& layout = r.deck.layouts[0];
  ASSERT_EQ(layout.placeholders.size(), 2u);
  // A centred title counts as a plain title in the model and takes the title style's 44 points.
  // The subtitle keeps its own kind but takes size and alignment from the body style.
  EXPECT_EQ(layout.placeholders[0].kind, model::PlaceholderKind::Title);
  EXPECT_EQ(layout.placeholders[0].fontSize, 44.0);
  EXPECT_EQ(layout.placeholders[1].kind, model::PlaceholderKind::Subtitle);
  EXPECT_EQ(layout.placeholders[1].fontSize, 32.0);
  EXPECT_EQ(layout.placeholders[1].align, model::ParagraphAlign::Left);
}

// What a layout or master placeholder passes on is what a slide placeholder
// bound to it and stating nothing of its own reads: the layout's size and
// insets, the master placeholder's tinted colour and anchor, the master
// style's font and alignment.
TEST(Masters, PlaceholdersPassOnWhatTheirSlidePlaceholdersRead) {
  DeckFixture f;
  // The master's style gives font, size, weight and alignment. Each later step adds something
  // different, so every value checked below can be traced to one level of the chain.
  f.replace(kMaster, "<p:txStyles><p:titleStyle/><p:bodyStyle/><p:otherStyle/></p:txStyles>",
            R"(<p:txStyles><p:titleStyle/><p:bodyStyle><a:lvl1pPr algn="ctr"><a:defRPr sz="3200" b="1"><a:latin typeface="+mj-lt"/></a:defRPr></a:lvl1pPr></p:bodyStyle><p:otherStyle/></p:txStyles>)");
  const std::string master_body =
      R"(<a:lstStyle><a:lvl1pPr><a:defRPr><a:solidFill><a:schemeClr val="tx1"><a:tint val="75000"/></a:schemeClr></a:solidFill></a:defRPr></a:lvl1pPr></a:lstStyle><a:p/>)";
  f.replace(kMaster, "<p:grpSpPr/>",
            "<p:grpSpPr/>" + testing::placeholder_sp("3", R"(<p:ph type="subTitle" idx="1"/>)", master_body,
                                                     R"(<p:spPr><a:xfrm><a:off x="1" y="2"/><a:ext cx="30" cy="40"/></a:xfrm></p:spPr>)"));
  // This text is found in the placeholder inserted just above, so the insertion has to come first.
  // The same order holds for the layout's replacement further down.
  f.replace(kMaster, "<a:bodyPr/><a:lstStyle>", R"(<a:bodyPr anchor="b" tIns="0"/><a:lstStyle>)");
  f.replace(kLayout, "<p:grpSpPr/>",
            "<p:grpSpPr/>" + testing::placeholder_sp("3", R"(<p:ph type="subTitle" idx="1"/>)",
                                                     R"(<a:lstStyle><a:lvl1pPr><a:defRPr sz="2000"/></a:lvl1pPr></a:lstStyle><a:p/>)"));
  f.replace(kLayout, "<a:bodyPr/>", R"(<a:bodyPr lIns="0"><a:normAutofit/></a:bodyPr>)");
  // The slide's shape has only an empty paragraph and no box, which leaves everything it shows to
  // be inherited.
  f.replace("/ppt/slides/slide1.xml", "<p:grpSpPr/>",
            "<p:grpSpPr/>" + testing::placeholder_sp("4", R"(<p:ph type="subTitle" idx="1"/>)", "<a:p/>"));
  LoadResult r = read_ok(f);
  ASSERT_EQ(r.deck.layouts[0].placeholders.size(), 1u);
  const std::optional<model::PassedOnLook>& look = r.deck.layouts[0].placeholders[0].provenance->passedOn;
  ASSERT_TRUE(look.has_value());
  // The layout's 20 points win over the 32 of the master's style, as the nearer level comes first.
  // The font, weight and centring are stated only in the master's style and come through
  // unchanged.
  EXPECT_EQ(look->style.fontSize, 20.0);
  EXPECT_EQ(look->style.fontFamily, "Calibri Light");
  EXPECT_EQ(look->fontTheme, model::ThemeFontSlot::Major);
  EXPECT_EQ(look->style.bold, true);
  // The tint has to be applied, so the colour must no longer be the black that plain tx1 gives.
  // The exact shade is left open here.
  EXPECT_NE(look->style.color, "#000000");
  EXPECT_EQ(look->align, model::ParagraphAlign::Center);
  EXPECT_EQ(look->anchor, model::TextAnchor::Bottom);
  ASSERT_TRUE(look->body.has_value());
  // Insets are in the order left, top, right, bottom. The left 0 comes from the layout and the top
  // 0 from the master's placeholder, while 91440 and 45720 are the defaults for the sides that
  // nobody states. Insets are thus merged side by side, not taken as a block from one level.
  EXPECT_EQ(look->body->insets, (model::TextInsets{0, 0, 91440, 45720}));
  EXPECT_EQ(look->body->autofit, model::TextAutofit::Shrink);

  ASSERT_EQ(r.deck.slides[0].elements.size(), 1u);
  const auto& shown = std::get<model::TextElement>(r.deck.slides[0].elements[0]);
  // This is the point of the test: the look stored on the layout and the look the slide was read
  // with must agree in each part, or a placeholder would change when it is bound or reset.
  EXPECT_EQ(shown.style, look->style);
  EXPECT_EQ(shown.body, look->body);
  EXPECT_EQ(shown.align, look->align);
  EXPECT_EQ(shown.anchor, look->anchor);

  // The master's placeholder passes on its own and its text style's look.
  const std::optional<model::PassedOnLook>& master_look = r.deck.masters[0].placeholders[0].provenance->passedOn;
  ASSERT_TRUE(master_look.has_value());
  // The layout's own size and left inset lie below the master and must not flow back up: the
  // master passes on 32 points and the default left inset of 91440, but already has its own top
  // inset of 0.
  EXPECT_EQ(master_look->style.fontSize, 32.0);
  EXPECT_EQ(master_look->style.color, look->style.color);
  ASSERT_TRUE(master_look->body.has_value());
  EXPECT_EQ(master_look->body->insets, (model::TextInsets{91440, 0, 91440, 45720}));
  EXPECT_EQ(r.deck.masters[0].textStyles.body[0].provenance->fontTheme, model::ThemeFontSlot::Major);
}

// The plain text colour (tx1 under the usual map), which a text's own style
// leaves unstated, still passes on with its link to the theme, so that a
// theme change can give it the colour the new mapping names.
TEST(Masters, PlainTextColourPassesOnItsThemeLink) {
  DeckFixture f;
  f.replace(kMaster, "<p:txStyles><p:titleStyle/>",
            R"(<p:txStyles><p:titleStyle><a:lvl1pPr><a:defRPr><a:solidFill><a:schemeClr val="tx1"/></a:solidFill></a:defRPr></a:lvl1pPr></p:titleStyle>)");
  f.replace(kMaster, "<p:grpSpPr/>",
            "<p:grpSpPr/>" + testing::placeholder_sp("2", R"(<p:ph type="title"/>)", "<a:p/>"));
  LoadResult r = read_ok(f);
  ASSERT_FALSE(r.deck.masters[0].placeholders.empty());
  const std::optional<model::PassedOnLook>& look = r.deck.masters[0].placeholders[0].provenance->passedOn;
  ASSERT_TRUE(look.has_value());
  ASSERT_TRUE(look->style.colorTheme.has_value());
  // Both names are kept: the scheme name as the markup states it and the slot it leads to under
  // the current map. With only dk1 stored, a changed map could not move the text to another slot.
  EXPECT_EQ(look->style.colorTheme->scheme, std::optional<std::string>("tx1"));
  EXPECT_EQ(look->style.colorTheme->slot, "dk1");
}

// What a layout's placeholder passes on to a slide placeholder of another kind
// bound to it by idx is worked out on first ask, after the read and its
// package are gone: it is what the read gave such a slide placeholder, and the
// copies of the deck share it.
TEST(Masters, LooksPassedOnToAnotherKindAreWorkedOutOnFirstAsk) {
  DeckFixture f;
  f.replace(kMaster, "<p:txStyles><p:titleStyle/><p:bodyStyle/>",
            R"(<p:txStyles><p:titleStyle/><p:bodyStyle><a:lvl1pPr><a:defRPr sz="2800"><a:latin typeface="+mn-lt"/></a:defRPr></a:lvl1pPr></p:bodyStyle>)");
  // The master's body placeholder colours what its kind shows (and a
  // subtitle's, which it stands in for); nothing on the master binds a title.
  f.replace(kMaster, "<p:grpSpPr/>",
            "<p:grpSpPr/>" + testing::placeholder_sp("2", R"(<p:ph type="body" idx="1"/>)",
                                                     R"(<a:lstStyle><a:lvl1pPr><a:defRPr b="1"><a:solidFill><a:schemeClr val="accent2"/></a:solidFill></a:defRPr></a:lvl1pPr></a:lstStyle><a:p/>)",
                                                     R"(<p:spPr><a:xfrm><a:off x="1" y="2"/><a:ext cx="30" cy="40"/></a:xfrm></p:spPr>)"));
  f.replace(kLayout, "<p:grpSpPr/>",
            "<p:grpSpPr/>" + testing::placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)",
                                                     R"(<a:lstStyle><a:lvl1pPr><a:defRPr sz="2000"/></a:lvl1pPr></a:lstStyle><a:p/>)",
                                                     R"(<p:spPr><a:xfrm><a:off x="5" y="6"/><a:ext cx="70" cy="80"/></a:xfrm></p:spPr>)"));
  // The slide holds a title while the layout's placeholder is a body. They are bound by the shared
  // idx of 1, so the title inherits from a placeholder of another kind.
  f.replace("/ppt/slides/slide1.xml", "<p:grpSpPr/>",
            "<p:grpSpPr/>" + testing::placeholder_sp("4", R"(<p:ph type="title" idx="1"/>)", "<a:p/>"));
  // Both variables are declared outside the block so that they outlive the read result. The
  // block's end destroys that result, and what is asked below has to work from what the deck
  // itself holds.
  model::Deck deck;
  model::TextStyle shown;
  {
    LoadResult r = read_ok(f);
    ASSERT_EQ(r.deck.slides[0].elements.size(), 1u);
    shown = std::get<model::TextElement>(r.deck.slides[0].elements[0]).style;
    deck = r.deck;
  }
  ASSERT_EQ(deck.layouts[0].placeholders.size(), 1u);
  // The const view selects the const access to the provenance although the deck is not const. The
  // reference is also used after the copy below, so the deck must stay unchanged until then.
  const model::PassedOnAs& others = std::as_const(deck.layouts[0].placeholders[0].provenance)->passedOnAs;
  EXPECT_NE(others.source, nullptr);
  // The copy is taken before any look has been asked for. Looks worked out later through the first
  // deck can therefore reach it only by way of the shared source.
  const model::Deck copy = deck;

  // Searches the list of kind and look pairs and gives null if there is no title. The pointer
  // leads into the list passed in, so it is good only as long as that list lives.
  const auto title_look = [](const model::KindLooks& looks) -> const model::PassedOnLook* {
    for (const auto& [kind, look] : looks) {
      if (kind == model::PlaceholderKind::Title) return &look;
    }
    return nullptr;
  };
  // A look whose colour no level states keeps the text colour's link, which
  // a placeholder's own style does not hold.
  const auto as_shown = [](const model::PassedOnLook& look) {
    model::TextStyle style = look.style;
    if (look.colorUnstated) style.colorTheme.reset();
    return style;
  };
  const model::PassedOnLook* look = title_look(others.looks());
  ASSERT_NE(look, nullptr);
  // Nothing on the title's path states a colour: the title style is empty and the layout gives
  // only a size. The accent colour of the master's body placeholder must not leak into it.
  EXPECT_TRUE(look->colorUnstated);
  EXPECT_EQ(as_shown(*look), shown);
  // The size stated on the layout's body placeholder applies to whatever kind is bound to it, so
  // the title gets 20 points as well.
  EXPECT_EQ(look->style.fontSize, 20.0);
  // The look for the placeholder's own kind also takes in the bold and accent colour of the
  // master's body, so the two looks must differ.
  EXPECT_NE(look->style, deck.layouts[0].placeholders[0].provenance->passedOn->style);
  // No look of the placeholder's own kind among them.
  for (const auto& entry : others.looks()) EXPECT_NE(entry.first, model::PlaceholderKind::Body);

  // A copy of the deck shares the source, and its looks with it.
  const model::PassedOnAs& kept = copy.layouts[0].placeholders[0].provenance->passedOnAs;
  // Comparing the pointers proves that the source is shared and not cloned. The looks are then
  // checked through the copy as well, since equal pointers alone would not show that its index
  // still leads to the right placeholder.
  EXPECT_EQ(kept.source, others.source);
  ASSERT_NE(title_look(kept.looks()), nullptr);
  EXPECT_EQ(as_shown(*title_look(kept.looks())), shown);
  EXPECT_TRUE(others == kept);
}

// A master holds no subtitle: its body placeholder styles the subtitles of its
// layouts, over its body text style, and a slide's subtitle shows what they
// give it. A master that holds a subtitle of its own styles them by that; one
// with two bodies, neither without an idx, by neither.
TEST(Masters, SubtitlesTakeTheirLookFromTheMastersBodyPlaceholder) {
  // The two list styles differ only in naming the major or the minor theme font, so the font that
  // arrives at the subtitle tells which master shape it was taken from.
  const std::string heading_body =
      R"(<a:lstStyle><a:lvl1pPr><a:defRPr><a:latin typeface="+mj-lt"/></a:defRPr></a:lvl1pPr></a:lstStyle><a:p/>)";
  const std::string body_font =
      R"(<a:lstStyle><a:lvl1pPr><a:defRPr><a:latin typeface="+mn-lt"/></a:defRPr></a:lvl1pPr></a:lstStyle><a:p/>)";
  const auto master_sp = [](std::string_view id, std::string_view ph, const std::string& body) {
    return testing::placeholder_sp(id, ph, body,
                                   R"(<p:spPr><a:xfrm><a:off x="1" y="2"/><a:ext cx="30" cy="40"/></a:xfrm></p:spPr>)");
  };
  struct SubtitleLookCase {
    const char* what;
    std::string master_shapes;
    std::string font;
    model::ThemeFontSlot slot;
  };
  // The body text style names the minor font. Only the first case can therefore end at Calibri
  // Light, by way of the single body placeholder. In the third case both bodies name the major
  // font, so ending at Calibri shows that neither of them was used.
  const SubtitleLookCase cases[] = {
      {"the master's body", master_sp("2", R"(<p:ph type="body" idx="1"/>)", heading_body), "Calibri Light",
       model::ThemeFontSlot::Major},
      {"the master's own subtitle before its body",
       master_sp("2", R"(<p:ph type="body" idx="1"/>)", heading_body) +
           master_sp("3", R"(<p:ph type="subTitle" idx="1"/>)", body_font),
       "Calibri", model::ThemeFontSlot::Minor},
      {"two bodies of the master, neither without idx",
       master_sp("2", R"(<p:ph type="body" idx="1"/>)", heading_body) +
           master_sp("3", R"(<p:ph type="body" idx="13"/>)", heading_body),
       "Calibri", model::ThemeFontSlot::Minor},
  };
  for (const SubtitleLookCase& c : cases) {
    SCOPED_TRACE(c.what);
    DeckFixture f;
    f.replace(kMaster, "<p:txStyles><p:titleStyle/><p:bodyStyle/>",
              R"(<p:txStyles><p:titleStyle/><p:bodyStyle><a:lvl1pPr><a:defRPr sz="2800"><a:latin typeface="+mn-lt"/></a:defRPr></a:lvl1pPr></p:bodyStyle>)");
    f.replace(kMaster, "<p:grpSpPr/>", "<p:grpSpPr/>" + c.master_shapes);
    f.replace(kLayout, "<p:grpSpPr/>",
              "<p:grpSpPr/>" + testing::placeholder_sp("3", R"(<p:ph type="subTitle" idx="1"/>)", "<a:p/>",
                                                       R"(<p:spPr><a:xfrm><a:off x="5" y="6"/><a:ext cx="70" cy="80"/></a:xfrm></p:spPr>)"));
    f.replace("/ppt/slides/slide1.xml", "<p:grpSpPr/>",
              "<p:grpSpPr/>" + testing::placeholder_sp("4", R"(<p:ph type="subTitle" idx="1"/>)",
                                                       R"(<a:p><a:r><a:rPr lang="en-US"/><a:t>Sub</a:t></a:r></a:p>)"));
    LoadResult r = read_ok(f);
    ASSERT_EQ(r.deck.layouts[0].placeholders.size(), 1u);
    const std::optional<model::PassedOnLook>& look = r.deck.layouts[0].placeholders[0].provenance->passedOn;
    ASSERT_TRUE(look.has_value());
    EXPECT_EQ(look->style.fontFamily, c.font);
    EXPECT_EQ(look->fontTheme, c.slot);
    // The size is stated only in the body text style, so 28 in all three cases shows that this
    // style lies beneath the subtitle whichever placeholder is chosen.
    EXPECT_EQ(look->style.fontSize, 28.0);
    ASSERT_EQ(r.deck.slides[0].elements.size(), 1u);
    EXPECT_EQ(std::get<model::TextElement>(r.deck.slides[0].elements[0]).style.fontFamily, c.font);
  }
}

// A master with a title, a body and a date placeholder and a layout with a
// title and a body, their shapes as given (in that order).
DeckFixture placeholder_deck(const std::vector<std::string>& master, const std::vector<std::string>& layout) {
  DeckFixture f;
  // Title and body get clearly different styles, and the date is given none here, so that a look
  // taken from the wrong style shows up in a comparison.
  f.replace(kMaster, "<p:txStyles><p:titleStyle/><p:bodyStyle/>",
            R"(<p:txStyles><p:titleStyle><a:lvl1pPr algn="ctr"><a:defRPr sz="4400"><a:solidFill><a:schemeClr val="tx1"/></a:solidFill><a:latin typeface="+mj-lt"/></a:defRPr></a:lvl1pPr></p:titleStyle><p:bodyStyle><a:lvl1pPr><a:defRPr sz="2800"><a:latin typeface="+mn-lt"/></a:defRPr></a:lvl1pPr></p:bodyStyle>)");
  // Shapes are joined in the order given, because the tests use a shape's place in this list as
  // its index in the placeholders that are read.
  std::string master_shapes;
  for (const std::string& shape : master) master_shapes += shape;
  std::string layout_shapes;
  for (const std::string& shape : layout) layout_shapes += shape;
  f.replace(kMaster, "<p:grpSpPr/>", "<p:grpSpPr/>" + master_shapes);
  f.replace(kLayout, "<p:grpSpPr/>", "<p:grpSpPr/>" + layout_shapes);
  return f;
}

// Extra markup goes after the transform, where the format expects geometry and fill. Position and
// size are written as they are, with no conversion.
std::string box(int x, int y, int cx, int cy, std::string_view more = "") {
  return "<p:spPr><a:xfrm><a:off x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/><a:ext cx=\"" +
         std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\"/></a:xfrm>" + std::string(more) + "</p:spPr>";
}

// What a part's placeholder passes on, read again from its shape's markup
// alone over the part's source, is what a read of the package whose part
// holds that markup gives: its own kind's look and the looks of other kinds,
// and for a master's, what its layout's placeholders pass on over it.
TEST(Masters, APlaceholderReadAgainFromItsMarkupPassesOnWhatAPackageReadGives) {
  using testing::placeholder_sp;
  // The layout's title states nothing at all and its body only a size and a box. Changes to the
  // master therefore have something to show through on the layout.
  const std::vector<std::string> master{
      placeholder_sp("2", R"(<p:ph type="title"/>)", "<a:p/>", box(10, 20, 3000, 400)),
      placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)",
                     R"(<a:lstStyle><a:lvl1pPr><a:defRPr b="1"><a:solidFill><a:schemeClr val="accent2"/></a:solidFill></a:defRPr></a:lvl1pPr></a:lstStyle><a:p/>)",
                     box(10, 500, 3000, 2000)),
      placeholder_sp("4", R"(<p:ph type="dt" sz="half" idx="10"/>)", "<a:p/>", box(10, 2600, 900, 100))};
  const std::vector<std::string> layout{
      placeholder_sp("2", R"(<p:ph type="title"/>)", "<a:p/>"),
      placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)",
                     R"(<a:lstStyle><a:lvl1pPr><a:defRPr sz="2000"/></a:lvl1pPr></a:lstStyle><a:p/>)",
                     box(5, 6, 700, 800))};
  // The index serves twice: it picks the shape to exchange in the list of markup, and the
  // placeholder to compare in the read deck. Edits must therefore keep the number and order of the
  // shapes.
  struct Case {
    std::string name;
    bool on_master;
    size_t index;
    std::string markup;
  };
  // The first three cases hand back the markup unchanged, which must give the same look as before.
  // The others change text properties, body properties, geometry or box, one placeholder at a
  // time, and one removes what the master's body stated.
  const std::vector<Case> cases{
      {"a layout title as read", false, 0, layout[0]},
      {"a layout body as read", false, 1, layout[1]},
      {"a master body as read", true, 1, master[1]},
      {"a layout body with a size and an alignment of its own", false, 1,
       placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)",
                      R"(<a:lstStyle><a:lvl1pPr algn="r"><a:defRPr sz="3600"/></a:lvl1pPr></a:lstStyle><a:p/>)",
                      box(5, 6, 700, 800))},
      {"a layout title anchored and inset", false, 0,
       "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Title\"/><p:cNvSpPr/><p:nvPr><p:ph type=\"title\"/></p:nvPr>"
       "</p:nvSpPr><p:spPr/><p:txBody><a:bodyPr anchor=\"b\" lIns=\"0\"><a:normAutofit/></a:bodyPr><a:p/>"
       "</p:txBody></p:sp>"},
      {"a layout title with a colour, a typeface and flags", false, 0,
       placeholder_sp("2", R"(<p:ph type="title"/>)",
                      R"(<a:lstStyle><a:lvl1pPr><a:defRPr b="1" i="1" cap="all"><a:solidFill><a:srgbClr val="336699"/></a:solidFill><a:latin typeface="Georgia"/></a:defRPr></a:lvl1pPr></a:lstStyle><a:p/>)")},
      {"a layout body with a geometry and a theme fill", false, 1,
       placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "<a:p/>",
                      box(5, 6, 700, 800,
                          R"(<a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom><a:solidFill><a:schemeClr val="accent1"><a:lumMod val="75000"/></a:schemeClr></a:solidFill>)"))},
      {"a master title with a size, an anchor and a new box", true, 0,
       placeholder_sp("2", R"(<p:ph type="title"/>)",
                      R"(<a:lstStyle><a:lvl1pPr><a:defRPr sz="5400"/></a:lvl1pPr></a:lstStyle><a:p/>)",
                      box(40, 50, 2000, 600))},
      {"a master body stating nothing of its text", true, 1,
       placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "<a:p/>", box(10, 500, 3000, 2000))},
      {"a master date with its own alignment", true, 2,
       placeholder_sp("4", R"(<p:ph type="dt" sz="half" idx="10"/>)",
                      R"(<a:lstStyle><a:lvl1pPr algn="r"><a:defRPr sz="1000"/></a:lvl1pPr></a:lstStyle><a:p/>)",
                      box(10, 2600, 900, 100))},
  };
  // Read once and used by all cases. Each case asks its questions of this unedited deck's sources
  // and compares the answers with a fresh read of the edited package.
  const LoadResult base = read_ok(placeholder_deck(master, layout));
  ASSERT_EQ(base.deck.masters[0].placeholders.size(), 3u);
  ASSERT_EQ(base.deck.layouts[0].placeholders.size(), 2u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> edited_master = master;
    std::vector<std::string> edited_layout = layout;
    (c.on_master ? edited_master : edited_layout)[c.index] = c.markup;
    // The expected values come from the full read path and not from constants, so the test holds
    // the quick path to the slow one whatever the rules of inheritance are.
    const LoadResult expected = read_ok(placeholder_deck(edited_master, edited_layout));
    const model::Master& was_master = base.deck.masters[0];
    const model::Layout& was_layout = base.deck.layouts[0];
    const std::vector<model::Placeholder>& was = c.on_master ? was_master.placeholders : was_layout.placeholders;
    const model::PassedOnAs& as = was[c.index].provenance->passedOnAs;
    ASSERT_NE(as.source, nullptr);
    // The answer is a new source with the one placeholder exchanged, which still goes by the same
    // index. The old source is kept, as later cases and the layout check below start from it.
    const std::shared_ptr<const model::KindLooksSource> again = as.source->reread(as.index, c.markup);
    ASSERT_NE(again, nullptr);
    const std::vector<model::Placeholder>& read = c.on_master ? expected.deck.masters[0].placeholders
                                                              : expected.deck.layouts[0].placeholders;
    EXPECT_EQ(again->own_look(as.index), *read[c.index].provenance->passedOn);
    EXPECT_EQ(again->looks(as.index), read[c.index].provenance->passedOnAs.looks());
    // A layout edit touches only the layout's own placeholders, so its case ends here. A master
    // edit also reaches the text style looks and the layouts that stand on the master.
    if (!c.on_master) continue;
    EXPECT_EQ(again->text_style_looks(), expected.deck.masters[0].provenance->textStyleLooks.looks());
    // The layout's placeholders over the master so read again.
    for (size_t p = 0; p < was_layout.placeholders.size(); ++p) {
      const model::PassedOnAs& on_layout = was_layout.placeholders[p].provenance->passedOnAs;
      // Needs both master sources: the one the layout was read over and the one to put in its
      // place. The layout's own markup is not given again, as its source already holds what is
      // needed.
      const auto over = on_layout.source->over_master(*as.source, *again);
      ASSERT_NE(over, nullptr);
      // Every layout placeholder is compared, not only the one of the edited kind: a change to the
      // master's title must reach the layout's title and leave the layout's body as the full read
      // has it.
      const model::Placeholder& layout_read = expected.deck.layouts[0].placeholders[p];
      EXPECT_EQ(over->own_look(on_layout.index), *layout_read.provenance->passedOn);
      EXPECT_EQ(over->looks(on_layout.index), layout_read.provenance->passedOnAs.looks());
    }
  }
  // What is not one placeholder shape of a kind, or no placeholder of the
  // part's list, reads as nothing.
  const model::PassedOnAs& title = base.deck.layouts[0].placeholders[0].provenance->passedOnAs;
  // In turn: an unclosed tag, no text at all, two shapes in a row, a shape that is no placeholder,
  // and a placeholder of the chart type. Each must give null and not a partly filled source, so
  // callers have to check the result.
  for (const std::string& markup :
       {std::string("<p:sp>"), std::string(), layout[0] + layout[1],
        std::string(R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="Box"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr/></p:sp>)"),
        placeholder_sp("2", R"(<p:ph type="chart" idx="3"/>)", "<a:p/>")}) {
    EXPECT_EQ(title.source->reread(title.index, markup), nullptr) << markup;
  }
  // The markup is good but the layout has only two placeholders, so index 9 is out of range and
  // has to give null as well.
  EXPECT_EQ(title.source->reread(9, layout[0]), nullptr);
}

}  // namespace
}  // namespace slides::pptx
