/*
 * Checks how a slide's background is read from its markup into a colour, an alpha, a gradient or a
 * picture, against a fixture theme and a colour map. Most tests wrap a background fragment in a
 * small slide, take a context from the shared environment and pass both to the reader; some change
 * the context first, to keep slot names or to swap the colour map. Two further readers, for the
 * plain colour outcome and for the theme link, are run on the same documents so that they can be
 * compared with the main one. Input that cannot be resolved is expected to set a flag rather than
 * stop the reading.
 */
#include <gtest/gtest.h>

#include "drawingml/color_map.h"
#include "drawingml/theme.h"
#include "fixture.h"
#include "pptx/read/backgrounds.h"

namespace slides::pptx {
namespace {

using testing::parse;

// Holds what a context points to. The context stores addresses of these members, so the
// environment must outlive every context taken from it, and a later change to a member shows
// through. The one relationship list fills both relationship pointers.
struct Env {
  drawingml::ParsedTheme theme;
  drawingml::ColorMap map = drawingml::default_color_map();
  std::vector<opc::Relationship> rels;
  BackgroundContext context() { return BackgroundContext{&theme, &map, &rels, &rels}; }
};

Env env() {
  Env e;
  // FAFAFA becomes the theme's light colour, which bg1 reaches through the default map. As it
  // differs from pure white, a result of #FAFAFA shows that the theme was really consulted.
  std::string text = testing::theme_xml("Office", "FAFAFA");
  auto parsed = drawingml::parse_theme(text);
  if (!parsed.ok()) ADD_FAILURE() << parsed.error().text();
  e.theme = std::move(parsed).value();
  return e;
}

// An empty `bg` gives a slide with no background element at all, a case of its own in the outcome
// tests.
testing::Parsed part(std::string_view bg) {
  return parse("<p:sld" + testing::kNs + "><p:cSld>" + std::string(bg) + "<p:spTree/></p:cSld></p:sld>");
}

TEST(Backgrounds, SolidWithAlpha) {
  Env e = env();
  testing::Parsed doc =
      part(R"(<p:bg><p:bgPr><a:solidFill><a:schemeClr val="bg1"><a:alpha val="60000"/></a:schemeClr></a:solidFill></p:bgPr></p:bg>)");
  LoadNotes notes;
  ParsedBackground bg = read_background(doc, e.context(), "slide1", notes);
  EXPECT_EQ(bg.color, "#FAFAFA");
  // Alpha is kept in percent: 60000 thousandths become 60, apart from the colour.
  EXPECT_EQ(bg.alpha, 60);
  EXPECT_FALSE(bg.unresolved);
}

// A solid background given as a theme colour, in its own fill or through a
// reference to the theme's solid background fill, keeps that colour,
// modifiers and all (alpha aside), so that it can follow a new theme; nothing
// else keeps one.
TEST(Backgrounds, ThemeColourLinks) {
  Env e = env();
  // Modifiers keep their order and their raw values in thousandths of a percent. The last member
  // holds the name as written when the colour map had to translate it, as bg2 to lt2 below, and is
  // empty when the markup names the slot itself.
  const model::ThemeColorRef tinted{"accent2", {model::ColorOp{"lumMod", 40000}, model::ColorOp{"lumOff", 60000}}, std::nullopt};
  struct Case {
    const char* what;
    std::string bg;
    bool keep_slot;
    std::optional<model::ThemeColorRef> link;
  };
  // A link is there for colours that would otherwise lose their tie to the theme. With `keep_slot`
  // a plain accent2 stays as the slot name, so that row expects no link; with modifiers the slot
  // name alone cannot express the colour, so the link is expected even though slots are kept.
  const std::vector<Case> cases = {
      {"scheme colour with modifiers",
       R"(<p:bg><p:bgPr><a:solidFill><a:schemeClr val="accent2"><a:lumMod val="40000"/><a:lumOff val="60000"/></a:schemeClr></a:solidFill></p:bgPr></p:bg>)",
       true, tinted},
      {"alpha stays out of the link",
       R"(<p:bg><p:bgPr><a:solidFill><a:schemeClr val="accent2"><a:lumMod val="40000"/><a:lumOff val="60000"/><a:alpha val="50000"/></a:schemeClr></a:solidFill></p:bgPr></p:bg>)",
       true, tinted},
      {"mapped name", R"(<p:bg><p:bgPr><a:solidFill><a:schemeClr val="bg2"/></a:solidFill></p:bgPr></p:bg>)", false,
       model::ThemeColorRef{"lt2", {}, "bg2"}},
      {"plain slot kept by name", R"(<p:bg><p:bgPr><a:solidFill><a:schemeClr val="accent2"/></a:solidFill></p:bgPr></p:bg>)",
       true, std::nullopt},
      {"rgb colour", R"(<p:bg><p:bgPr><a:solidFill><a:srgbClr val="123456"/></a:solidFill></p:bgPr></p:bg>)", false,
       std::nullopt},
      // A reference to a solid fill of the placeholder colour is the reference's colour.
      {"style reference", R"(<p:bg><p:bgRef idx="1001"><a:schemeClr val="accent2"/></p:bgRef></p:bg>)", false,
       model::ThemeColorRef{"accent2", {}, std::nullopt}},
      {"style reference through the map", R"(<p:bg><p:bgRef idx="1002"><a:schemeClr val="bg2"/></p:bgRef></p:bg>)",
       false, model::ThemeColorRef{"lt2", {}, "bg2"}},
      {"style reference in rgb", R"(<p:bg><p:bgRef idx="1001"><a:srgbClr val="123456"/></p:bgRef></p:bg>)", false,
       std::nullopt},
  };
  for (const Case& c : cases) {
    LoadNotes notes;
    testing::Parsed doc = part(c.bg);
    BackgroundContext context = e.context();
    context.keep_slot = c.keep_slot;
    ParsedBackground bg = read_background(doc, context, "slide1", notes);
    EXPECT_EQ(bg.colorTheme, c.link) << c.what;
    // The separate link function takes no `keep_slot`; it is given the colour just read instead,
    // and has to agree with the reader in every row.
    EXPECT_EQ(background_theme_link(doc, e.theme, e.map, bg.color), c.link) << c.what;
  }
}

TEST(Backgrounds, ThemeReferences) {
  Env e = env();
  LoadNotes notes;
  // Indexes from 1001 count through the theme's background fills, so 1001 is the first and 1003
  // the third. The colour inside the reference stands in for the placeholder colour of the fill it
  // picks.
  testing::Parsed plain = part(R"(<p:bg><p:bgRef idx="1001"><a:schemeClr val="bg1"/></p:bgRef></p:bg>)");
  ParsedBackground first = read_background(plain, e.context(), "slide1", notes);
  EXPECT_EQ(first.color, "#FAFAFA");
  // No alpha in the markup leaves the value unset rather than 100.
  EXPECT_EQ(first.alpha, std::nullopt);

  testing::Parsed grad = part(R"(<p:bg><p:bgRef idx="1003"><a:srgbClr val="112233"/></p:bgRef></p:bg>)");
  ParsedBackground g = read_background(grad, e.context(), "slide1", notes);
  ASSERT_TRUE(g.gradient);
  ASSERT_EQ(g.gradient->gradient.stops.size(), 2u);
  EXPECT_EQ(g.gradient->gradient.stops[0].color, "#112233");
  EXPECT_EQ(g.gradient->gradient.stops[1].color, "#000000");
  EXPECT_EQ(g.gradient->gradient.angle, 90.0);
  // A gradient background still reports one colour, that of its first stop, here the reference's
  // own.
  EXPECT_EQ(g.color, "#112233");
  EXPECT_FALSE(g.unresolved);
}

TEST(Backgrounds, GradientStopsAndPaths) {
  Env e = env();
  LoadNotes notes;
  auto gradient = [](std::string_view stops, std::string_view shade) {
    return "<p:bg><p:bgPr><a:gradFill><a:gsLst>" + std::string(stops) + "</a:gsLst>" + std::string(shade) +
           "</a:gradFill></p:bgPr></p:bg>";
  };
  // The stops are written in the order 100, 0, 50, 50. They must come back sorted by position,
  // with the two at 50 in document order: swapping them would turn the hard edge from green to
  // near black the wrong way round.
  const std::string stops =
      R"(<a:gs pos="100000"><a:srgbClr val="0000FF"/></a:gs><a:gs pos="0"><a:srgbClr val="FF0000"/></a:gs><a:gs pos="50000"><a:srgbClr val="00FF00"/></a:gs><a:gs pos="50000"><a:srgbClr val="000001"/></a:gs>)";
  testing::Parsed sorted = part(gradient(stops, R"(<a:lin ang="2700000" scaled="1"/>)"));
  ParsedBackground bg = read_background(sorted, e.context(), "slide1", notes);
  ASSERT_TRUE(bg.gradient);
  std::vector<std::pair<double, std::string>> got;
  for (const auto& s : bg.gradient->gradient.stops) got.emplace_back(s.position, s.color);
  EXPECT_EQ(got, (std::vector<std::pair<double, std::string>>{
                     {0.0, "#FF0000"}, {50.0, "#00FF00"}, {50.0, "#000001"}, {100.0, "#0000FF"}}));
  // Angles are written in 60000ths of a degree: 2700000 / 60000 = 45.
  EXPECT_EQ(bg.gradient->gradient.angle, 45.0);
  EXPECT_TRUE(bg.gradient->gradient.scaled);
  // The first stop is taken after sorting, so the colour is the red at 0 and not the blue that
  // comes first in the markup.
  EXPECT_EQ(bg.color, "#FF0000");
  EXPECT_EQ(bg.colorTheme, std::nullopt);

  // Stops given as theme colours keep them, so that they can follow a new
  // theme; the background's colour is its first stop's, link and all.
  const model::ThemeColorRef shaded{"accent1", {model::ColorOp{"lumMod", 75000}}, std::nullopt};
  testing::Parsed linked = part(gradient(
      R"(<a:gs pos="0"><a:schemeClr val="accent1"><a:lumMod val="75000"/></a:schemeClr></a:gs><a:gs pos="100000"><a:srgbClr val="0000FF"/></a:gs>)",
      ""));
  bg = read_background(linked, e.context(), "slide1", notes);
  ASSERT_TRUE(bg.gradient);
  EXPECT_EQ(bg.gradient->gradient.stops[0].provenance->colorTheme, shaded);
  EXPECT_EQ(bg.gradient->gradient.stops[1].provenance->colorTheme, std::nullopt);
  EXPECT_EQ(bg.colorTheme, shaded);

  // Where plain slots are kept (a slide's background), a stop of a plain
  // scheme colour stays its slot, its transparency split off; a stop with
  // modifiers still resolves to its colour and keeps its link.
  testing::Parsed slots = part(gradient(
      R"(<a:gs pos="0"><a:schemeClr val="accent1"><a:alpha val="50000"/></a:schemeClr></a:gs>)"
      R"(<a:gs pos="50000"><a:schemeClr val="bg2"/></a:gs>)"
      R"(<a:gs pos="100000"><a:schemeClr val="accent1"><a:lumMod val="75000"/></a:schemeClr></a:gs>)",
      ""));
  // Each colour check compares a yes or no with `keep`, so the same line demands the slot name in
  // one pass and forbids it in the other. The kept name for bg2 is lt2, the slot after the colour
  // map, not the name in the markup. The third stop has to be a hex colour in both passes.
  for (const bool keep : {false, true}) {
    BackgroundContext context = e.context();
    context.keep_slot = keep;
    bg = read_background(slots, context, "slide1", notes);
    ASSERT_TRUE(bg.gradient);
    const std::vector<model::GradientStop>& got = bg.gradient->gradient.stops;
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].color == "accent1", keep) << got[0].color;
    EXPECT_EQ(got[0].alpha, 50);
    EXPECT_EQ(got[1].color == "lt2", keep) << got[1].color;
    EXPECT_TRUE(got[2].color.starts_with("#")) << got[2].color;
    EXPECT_EQ(got[2].provenance->colorTheme, shaded);
    EXPECT_EQ(bg.color, got[0].color);
  }

  testing::Parsed shape_path = part(gradient(stops, R"(<a:path path="shape"><a:fillToRect l="50000" t="25000" r="50000" b="75000"/></a:path>)"));
  bg = read_background(shape_path, e.context(), "slide1", notes);
  ASSERT_TRUE(bg.gradient && bg.gradient->path);
  // The rectangle's edges are in percent and in the order left, top, right, bottom, so t="25000"
  // becomes 25.0.
  EXPECT_EQ(*bg.gradient->path, (model::GradientPath{"shape", 50.0, 25.0, 50.0, 75.0}));

  // An unknown path kind and a single stop whose colour cannot be resolved both drop the whole
  // gradient; no partial gradient is handed back.
  for (std::string bad : {gradient(stops, R"(<a:path path="spiral"/>)"),
                          gradient(R"(<a:gs pos="0"><a:prstClr val="notAColour"/></a:gs>)", "")}) {
    testing::Parsed doc = part(bad);
    bg = read_background(doc, e.context(), "slide1", notes);
    EXPECT_FALSE(bg.gradient) << bad;
    EXPECT_TRUE(bg.unresolved) << bad;
  }
  // The notes have collected every read in this test, the two failed ones included. Those failures
  // show in the `unresolved` flag and add nothing to the approximations.
  EXPECT_TRUE(notes.approximated.empty());
}

// A picture background carries no colour of its own: the colour under it is
// the one the colour map gives for bg1. Where slots are kept (a slide's
// background) it stays that slot, as the picture background operation stores
// it, so that a saved slide reads back the colour it showed.
TEST(Backgrounds, ColourUnderAPicture) {
  Env e = env();
  // The id has to match the r:embed of the picture below. The media id expected later is this
  // relationship's target.
  e.rels.push_back(opc::Relationship{opc::TargetMode::Internal, "/ppt/media/image1.png", "rId7",
                                     "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image"});
  testing::Parsed doc = part(
      R"(<p:bg><p:bgPr><a:blipFill rotWithShape="1"><a:blip r:embed="rId7"/><a:stretch/></a:blipFill><a:effectLst/></p:bgPr></p:bg>)");
  // A copy of the default map with bg1 turned to the dark slot, which resolves to #000000 in this
  // theme. Changing the map and nothing else shows that the colour under the picture comes through
  // it.
  drawingml::ColorMap dark = drawingml::default_color_map();
  dark["bg1"] = "dk1";
  struct Case {
    const char* what;
    bool keep_slot;
    const drawingml::ColorMap* map;
    std::string color;
  };
  const Case cases[] = {
      {"resolved", false, &e.map, "#FAFAFA"},
      {"resolved through a dark map", false, &dark, "#000000"},
      {"kept slot", true, &e.map, "lt1"},
      {"kept slot through a dark map", true, &dark, "dk1"},
  };
  for (const Case& c : cases) {
    BackgroundContext context = e.context();
    context.keep_slot = c.keep_slot;
    context.color_map = c.map;
    LoadNotes notes;
    ParsedBackground bg = read_background(doc, context, "slide1", notes);
    ASSERT_TRUE(bg.picture) << c.what;
    EXPECT_EQ(bg.picture->mediaId, "/ppt/media/image1.png") << c.what;
    EXPECT_EQ(bg.color, c.color) << c.what;
    EXPECT_FALSE(bg.gradient) << c.what;
    EXPECT_FALSE(bg.unresolved) << c.what;
  }
}

TEST(Backgrounds, ColourOutcomes) {
  Env e = env();
  struct Case {
    std::string bg;
    BackgroundColorOutcome outcome;
    bool unresolved;
  };
  // Three outcomes are kept apart. A slide without the element has no background, which is not a
  // failure. A:noFill and a reference with index 0 are understood but give a colour without a
  // value. An empty p:bg and a pattern fill are unresolved with a reason, the latter naming the
  // fill element. The flag of the main reader is coarser: it is set for the last two groups alike.
  // Hex digits come back in upper case.
  const Case cases[] = {
      {"", NoBackground{}, false},
      {"<p:bg/>", BackgroundUnresolved{"missing"}, true},
      {R"(<p:bg><p:bgPr><a:noFill/></p:bgPr></p:bg>)", BackgroundColor{std::nullopt}, true},
      {R"(<p:bg><p:bgPr><a:pattFill prst="pct5"/></p:bgPr></p:bg>)", BackgroundUnresolved{"fill-pattFill"}, true},
      {R"(<p:bg><p:bgRef idx="0"/></p:bg>)", BackgroundColor{std::nullopt}, true},
      {R"(<p:bg><p:bgPr><a:solidFill><a:srgbClr val="abcdef"/></a:solidFill></p:bgPr></p:bg>)",
       BackgroundColor{"#ABCDEF"}, false},
  };
  for (const Case& c : cases) {
    testing::Parsed doc = part(c.bg);
    EXPECT_EQ(read_background_color(doc, e.theme, e.map), c.outcome) << c.bg;
    LoadNotes notes;
    EXPECT_EQ(read_background(doc, e.context(), "slide1", notes).unresolved, c.unresolved) << c.bg;
  }
}

TEST(Backgrounds, EffectStyleNodes) {
  testing::Parsed theme = parse(testing::theme_xml());
  EXPECT_EQ(theme_effect_style_nodes(theme).size(), 3u);
  // A theme with no format scheme yields an empty list, not an error.
  testing::Parsed bare = parse(R"(<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"/>)");
  EXPECT_TRUE(theme_effect_style_nodes(bare).empty());
}

}  // namespace
}  // namespace slides::pptx
