// Matched shapes patched in place: each changed field group rewrites only the
// markup that owns it, and what the markup cannot carry is noted.
#include <gtest/gtest.h>

#include "slide_save_support.h"

namespace slides::pptx {
namespace {

using testing::drawn;
using testing::element_of;
using testing::replaced;
using testing::save_slide;
using testing::with_video_timing;
using testing::text_box;

const std::string kRect = R"(<a:xfrm><a:off x="0" y="0"/><a:ext cx="100" cy="100"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom>)";

TEST(ShapePatch, NonVisualFlagsLinksAndDecorativeMarks) {
  // hidden from absent to false removes nothing that is not there; from true to false removes it.
  auto hidden = save_slide(drawn("2", kRect, "", " hidden=\"1\""),
                           [](model::Slide& s) { element_of<model::ShapeElement>(s, "slide1-2").hidden = false; });
  EXPECT_EQ(hidden.after(), replaced(hidden.before, " hidden=\"1\"", ""));

  // A self-closing cNvPr that gains a link is opened around it; its relationship is added.
  auto linked = save_slide(drawn("2", kRect), [](model::Slide& s) {
    element_of<model::ShapeElement>(s, "slide1-2").link = model::Hyperlink(model::UrlLink{"https://example.com/?a&b"});
  });
  EXPECT_EQ(linked.after(), replaced(linked.before, R"(<p:cNvPr id="2" name="Shape 2"/>)",
                                     R"(<p:cNvPr id="2" name="Shape 2"><a:hlinkClick r:id="rId2"/></p:cNvPr>)"));
  EXPECT_NE(linked.saved.part(testing::kSlideRels).find(R"(Target="https://example.com/?a&amp;b" TargetMode="External")"),
            std::string::npos);

  // With children: the link goes first, a new decorative extension last.
  const std::string with_children =
      R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="S"><a:extLst><a:ext uri="{x}"/></a:extLst></p:cNvPr><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>)" +
      kRect + "</p:spPr></p:sp>";
  auto marked = save_slide(with_children, [](model::Slide& s) {
    auto& shape = element_of<model::ShapeElement>(s, "slide1-2");
    shape.link = model::Hyperlink(model::JumpLink{"next"});
    shape.decorative = true;
  });
  EXPECT_EQ(marked.after(),
            replaced(marked.before, R"(<a:extLst><a:ext uri="{x}"/></a:extLst></p:cNvPr>)",
                     R"(<a:hlinkClick r:id="" action="ppaction://hlinkshowjump?jump=nextslide"/><a:extLst><a:ext uri="{x}"/>)"
                     R"(<a:ext uri="{C183D7F6-B498-43B3-948B-1728B52AA6E4}"><adec:decorative xmlns:adec="http://schemas.microsoft.com/office/drawing/2017/decorative" val="1"/></a:ext></a:extLst></p:cNvPr>)"));
  // Decorative from absent to false writes nothing.
  auto not_decorative = save_slide(drawn("2", kRect), [](model::Slide& s) {
    element_of<model::ShapeElement>(s, "slide1-2").decorative = false;
  });
  EXPECT_EQ(not_decorative.after(), not_decorative.before);
}

TEST(ShapePatch, WhatTheMarkupCannotCarryIsNoted) {
  // A picture that plays media keeps its click link: another would stop the playing.
  const std::string video =
      R"(<p:pic><p:nvPicPr><p:cNvPr id="3" name="V"><a:hlinkClick r:id="" action="ppaction://media"/></p:cNvPr><p:cNvPicPr/>)"
      R"(<p:nvPr><a:videoFile r:link="rId3"/><p:extLst><p:ext uri="{DAA4B4D4-6D71-4841-9C94-3DE7FCFB9230}"><p14:media )"
      R"(xmlns:p14="http://schemas.microsoft.com/office/powerpoint/2010/main" r:embed="rId4"/></p:ext></p:extLst></p:nvPr></p:nvPicPr>)"
      R"(<p:blipFill><a:blip r:embed="rId2"/></p:blipFill><p:spPr>)" + kRect + "</p:spPr></p:pic>";
  testing::DeckFixture fixture;
  fixture.parts["/ppt/media/image1.png"] = "png";
  fixture.parts["/ppt/media/media1.mp4"] = "mp4";
  fixture.add_rels(testing::kSlideRels, {{"rId2", "image", "../media/image1.png"},
                                          {"rId3", "video", "../media/media1.mp4"},
                                          {"rId4", "http://schemas.microsoft.com/office/2007/relationships/media", "../media/media1.mp4"}});
  auto media = save_slide(fixture, video, [](model::Slide& s) {
    element_of<model::PictureElement>(s, "slide1-3").link = model::Hyperlink(model::JumpLink{"next"});
  });
  EXPECT_EQ(media.after(), with_video_timing(media.before));
  EXPECT_EQ(media.notes(), (std::vector<LoadNote>{{"slide1", "link", "slide1-3"}}));

  // A shape that became a picture keeps its markup.
  auto kind = save_slide(drawn("2", kRect), [](model::Slide& s) {
    model::PictureElement picture;
    picture.id = "slide1-2";
    picture.transform = model::element_transform(s.elements[0]);
    s.elements[0] = picture;
  });
  EXPECT_EQ(kind.after(), kind.before);
  EXPECT_EQ(kind.notes(), (std::vector<LoadNote>{{"slide1", "kind", "slide1-2"}}));

  // A line gradient on a shape without a line has no outline to paint.
  auto gradient = save_slide(drawn("2", kRect), [](model::Slide& s) {
    element_of<model::ShapeElement>(s, "slide1-2").lineGradient =
        model::ShapeGradient{90, false, {{0, "#00FF00", std::nullopt}, {100, "#0000FF", std::nullopt}}};
  });
  EXPECT_EQ(gradient.after(), gradient.before);
  EXPECT_EQ(gradient.notes(), (std::vector<LoadNote>{{"slide1", "outline", "slide1-2"}}));
}

// A shaded theme colour reads as its value with the theme reference beside it;
// a new value under the same reference (a theme change) writes nothing.
TEST(ShapePatch, AColourThatOnlyFollowsTheThemeIsNoChange) {
  const std::string themed = drawn(
      "2", kRect,
      R"(<p:style><a:lnRef idx="1"><a:schemeClr val="accent1"/></a:lnRef><a:fillRef idx="1"><a:schemeClr val="accent1"><a:shade val="50000"/></a:schemeClr></a:fillRef>)"
      R"(<a:effectRef idx="0"><a:schemeClr val="accent1"/></a:effectRef><a:fontRef idx="minor"><a:schemeClr val="lt1"/></a:fontRef></p:style>)"
      R"(<p:txBody><a:bodyPr/><a:p><a:r><a:rPr><a:solidFill><a:schemeClr val="accent2"/></a:solidFill></a:rPr><a:t>x</a:t></a:r></a:p></p:txBody>)");
  auto saved = save_slide(themed, [](model::Slide& s) {
    auto& shape = element_of<model::ShapeElement>(s, "slide1-2");
    shape.fill = "#123456";
    shape.runs.at(0).color = "#654321";
  });
  EXPECT_EQ(saved.after(), saved.before);
  EXPECT_TRUE(saved.notes().empty());
}

// The same for colours the shape's own markup writes as shaded theme colours
// (fill, outline, gradient stops), which no visible reference carries; once
// the link is dropped (a colour set by hand) the new colour is written.
TEST(ShapePatch, OwnThemeColoursThatOnlyFollowTheThemeAreNoChange) {
  const std::string shaded = R"(<a:schemeClr val="accent3"><a:lumMod val="40000"/><a:lumOff val="60000"/></a:schemeClr>)";
  const std::string own = drawn(
      "2", kRect + "<a:solidFill>" + shaded + R"(</a:solidFill><a:ln w="12700"><a:solidFill>)" + shaded +
               "</a:solidFill></a:ln>");
  const std::string graded = drawn(
      "2", kRect + R"(<a:gradFill><a:gsLst><a:gs pos="0">)" + shaded +
               R"(</a:gs><a:gs pos="100000"><a:srgbClr val="2CB731"/></a:gs></a:gsLst><a:lin ang="0" scaled="0"/></a:gradFill>)");
  auto filled = save_slide(own, [](model::Slide& s) {
    auto& shape = element_of<model::ShapeElement>(s, "slide1-2");
    shape.fill = "#123456";
    shape.line->color = "#654321";
  });
  EXPECT_EQ(filled.after(), filled.before);
  auto stops = save_slide(graded, [](model::Slide& s) {
    element_of<model::ShapeElement>(s, "slide1-2").gradient->gradient.stops.at(0).color = "#123456";
  });
  EXPECT_EQ(stops.after(), stops.before);

  auto set = save_slide(own, [](model::Slide& s) {
    auto& shape = element_of<model::ShapeElement>(s, "slide1-2");
    shape.fill = "#123456";
    shape.provenance->themeLooks.ownFill.reset();
  });
  EXPECT_EQ(set.after(), replaced(set.before, "<a:solidFill>" + shaded + "</a:solidFill><a:ln",
                                  R"(<a:solidFill><a:srgbClr val="123456"/></a:solidFill><a:ln)"));
  auto set_stop = save_slide(graded, [](model::Slide& s) {
    model::GradientStop& stop = element_of<model::ShapeElement>(s, "slide1-2").gradient->gradient.stops.at(0);
    stop.color = "#123456";
    stop.provenance->colorTheme.reset();
  });
  EXPECT_NE(set_stop.after().find(R"(<a:srgbClr val="123456"/>)"), std::string::npos);
  // A fill taken away (a gradient set and then cleared leaves the link to
  // the old colour behind) is no theme change: the shape draws no fill.
  auto removed = save_slide(own, [](model::Slide& s) { element_of<model::ShapeElement>(s, "slide1-2").fill.reset(); });
  EXPECT_EQ(removed.after(), replaced(removed.before, "<a:solidFill>" + shaded + "</a:solidFill><a:ln", "<a:noFill/><a:ln"));
}

TEST(ShapePatch, ShapeGeometryFillOutlineAndText) {
  const std::string adjusted = R"(<a:xfrm><a:off x="0" y="0"/><a:ext cx="100" cy="100"/></a:xfrm><a:prstGeom prst="roundRect"><a:avLst><a:gd name="adj" fmla="val 1"/></a:avLst></a:prstGeom><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill>)";
  auto geometry = save_slide(drawn("2", adjusted), [](model::Slide& s) {
    element_of<model::ShapeElement>(s, "slide1-2").adjust = {{"adj", "val 2"}};
  });
  EXPECT_EQ(geometry.after(), replaced(geometry.before, R"(fmla="val 1")", R"(fmla="val 2")"));

  // A geometry where there was none goes right after the transform.
  const std::string filled = R"(<a:xfrm><a:off x="0" y="0"/><a:ext cx="100" cy="100"/></a:xfrm><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill>)";
  auto added = save_slide(text_box("2", "x", filled), [](model::Slide& s) {
    element_of<model::TextElement>(s, "slide1-2").preset = "ellipse";
  });
  EXPECT_EQ(added.after(), replaced(added.before, "</a:xfrm>", R"(</a:xfrm><a:prstGeom prst="ellipse"><a:avLst/></a:prstGeom>)"));

  // No fill left: an explicit noFill takes the old fill's place.
  auto unfilled = save_slide(drawn("2", adjusted), [](model::Slide& s) {
    element_of<model::ShapeElement>(s, "slide1-2").fill.reset();
  });
  EXPECT_EQ(unfilled.after(), replaced(unfilled.before, R"(<a:solidFill><a:srgbClr val="FF0000"/></a:solidFill>)", "<a:noFill/>"));

  // An arrow head rewrites the whole outline.
  const std::string lined = kRect + R"(<a:ln w="12700"><a:solidFill><a:srgbClr val="000000"/></a:solidFill></a:ln>)";
  auto head = save_slide(drawn("2", lined), [](model::Slide& s) {
    element_of<model::ShapeElement>(s, "slide1-2").lineHead = model::LineEnd{"triangle", "med", "med"};
  });
  EXPECT_EQ(head.after(),
            replaced(head.before, R"(<a:ln w="12700"><a:solidFill><a:srgbClr val="000000"/></a:solidFill></a:ln>)",
                     R"(<a:ln w="12700"><a:solidFill><a:srgbClr val="000000"/></a:solidFill><a:prstDash val="solid"/><a:headEnd type="triangle" w="med" len="med"/></a:ln>)"));
}

// An outline or effects taken away must not come back from the shape's style
// references: the reference that gives them points at no style.
TEST(ShapePatch, WhatTheStyleReferencesGaveStaysRemoved) {
  testing::DeckFixture fixture;
  fixture.replace("/ppt/theme/theme1.xml", "<a:effectStyle><a:effectLst/></a:effectStyle>",
                  R"(<a:effectStyle><a:effectLst><a:outerShdw blurRad="40000" dist="23000" dir="5400000" rotWithShape="0">)"
                  R"(<a:srgbClr val="000000"><a:alpha val="35000"/></a:srgbClr></a:outerShdw></a:effectLst></a:effectStyle>)");
  const std::string styled = drawn(
      "2", kRect,
      R"(<p:style><a:lnRef idx="1"><a:schemeClr val="accent1"/></a:lnRef><a:fillRef idx="1"><a:schemeClr val="accent1"/></a:fillRef>)"
      R"(<a:effectRef idx="1"><a:schemeClr val="accent1"/></a:effectRef><a:fontRef idx="minor"><a:schemeClr val="lt1"/></a:fontRef></p:style>)");
  auto saved = save_slide(fixture, styled, [](model::Slide& s) {
    auto& shape = element_of<model::ShapeElement>(s, "slide1-2");
    EXPECT_TRUE(shape.line.has_value());
    EXPECT_TRUE(shape.effects.has_value());
    shape.line.reset();
    shape.lineTheme.reset();
    shape.effects.reset();
  });
  EXPECT_EQ(saved.after(), replaced(replaced(saved.before, R"(<a:lnRef idx="1">)", R"(<a:lnRef idx="0">)"),
                                    R"(<a:effectRef idx="1">)", R"(<a:effectRef idx="0">)"));
  const model::Deck deck = testing::read_deck_of(saved.saved.outcome.bytes);
  const auto& shape = std::get<model::ShapeElement>(deck.slides.at(0).elements.at(0));
  EXPECT_FALSE(shape.line.has_value());
  EXPECT_FALSE(shape.effects.has_value());
}

// A line taken away (a gallery style without an outline) keeps the shape's
// arrow ends in an outline that draws nothing of its own, as the style
// reference now gives none: the markup keeps what a line given later shows.
TEST(ShapePatch, ALineTakenAwayKeepsItsArrowEnds) {
  testing::DeckFixture fixture;
  const std::string arrow = drawn(
      "2",
      R"(<a:xfrm><a:off x="0" y="0"/><a:ext cx="100" cy="0"/></a:xfrm><a:prstGeom prst="straightConnector1"><a:avLst/>)"
      R"(</a:prstGeom><a:ln><a:headEnd type="oval"/><a:tailEnd type="arrow"/></a:ln>)",
      R"(<p:style><a:lnRef idx="2"><a:schemeClr val="accent1"/></a:lnRef><a:fillRef idx="0"><a:schemeClr val="accent1"/>)"
      R"(</a:fillRef><a:effectRef idx="0"><a:schemeClr val="accent1"/></a:effectRef><a:fontRef idx="minor">)"
      R"(<a:schemeClr val="tx1"/></a:fontRef></p:style>)");
  auto saved = save_slide(fixture, arrow, [](model::Slide& s) {
    auto& shape = element_of<model::ShapeElement>(s, "slide1-2");
    ASSERT_TRUE(shape.line.has_value());
    ASSERT_NE(shape.lineTail.get(), nullptr);
    shape.line.reset();
    shape.lineTheme.reset();
  });
  EXPECT_EQ(saved.after(),
            replaced(replaced(saved.before, R"(<a:ln><a:headEnd type="oval"/><a:tailEnd type="arrow"/></a:ln>)",
                              R"(<a:ln><a:headEnd type="oval" w="med" len="med"/><a:tailEnd type="arrow" w="med" len="med"/></a:ln>)"),
                     R"(<a:lnRef idx="2">)", R"(<a:lnRef idx="0">)"));
  EXPECT_TRUE(saved.notes().empty());
}

// Several additions to an empty p:spPr all land: a placeholder given a box of
// its own and an outline gets both.
TEST(ShapePatch, AnEmptyShapePropertiesElementTakesEveryAddition) {
  const std::string title =
      R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="Title"/><p:cNvSpPr/><p:nvPr><p:ph type="title"/></p:nvPr></p:nvSpPr>)"
      R"(<p:spPr/><p:txBody><a:bodyPr/><a:p><a:r><a:t>T</a:t></a:r></a:p></p:txBody></p:sp>)";
  testing::DeckFixture fixture;
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] = testing::layout_xml(
      "Title", testing::placeholder_sp("2", R"(<p:ph type="title"/>)", "",
                                       R"(<p:spPr><a:xfrm><a:off x="1" y="2"/><a:ext cx="3" cy="4"/></a:xfrm></p:spPr>)"));
  auto saved = save_slide(fixture, title, [](model::Slide& s) {
    auto& text = element_of<model::TextElement>(s, "slide1-2");
    text.inherited = false;
    text.transform = {10, 20, 30, 40, 0};
    text.line = model::ShapeLine{std::string("#FF0000"), 12700, "solid"};
  });
  EXPECT_EQ(saved.after(),
            replaced(saved.before, "<p:spPr/>",
                     R"(<p:spPr><a:xfrm><a:off x="10" y="20"/><a:ext cx="30" cy="40"/></a:xfrm>)"
                     R"(<a:ln w="12700"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill><a:prstDash val="solid"/></a:ln></p:spPr>)"));
}

// A transparency is a solid fill's: an element whose written fill is none, a
// gradient or a picture has no markup to carry it, which the save reports.
TEST(ShapePatch, AFillTransparencyWithoutASolidFillIsNoted) {
  const std::string placeholder =
      R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="Title"/><p:cNvSpPr/><p:nvPr><p:ph type="title"/></p:nvPr></p:nvSpPr>)"
      R"(<p:spPr><a:xfrm><a:off x="1" y="2"/><a:ext cx="3" cy="4"/></a:xfrm></p:spPr>)"
      R"(<p:txBody><a:bodyPr/><a:p><a:r><a:t>T</a:t></a:r></a:p></p:txBody></p:sp>)";
  const std::string green = R"(<a:solidFill><a:srgbClr val="00FF00"/></a:solidFill>)";
  struct Case {
    std::string name;
    std::string tree;
    bool shape;
    bool gradient;
    std::vector<LoadNote> notes;
  };
  const Case cases[] = {
      {"a placeholder without a fill", placeholder, false, false, {{"slide1", "fill", "slide1-2"}}},
      {"a text box without a fill", text_box("2", "x", kRect), false, false, {{"slide1", "fill", "slide1-2"}}},
      // Where no fill can be written at all the one note says it.
      {"a text box with nowhere to put a fill", text_box("2", "x"), false, false, {{"slide1", "fill", "slide1-2"}}},
      {"a text box with a solid fill", text_box("2", "x", kRect + green), false, false, {}},
      {"a shape with a solid fill", drawn("2", kRect + green), true, false, {}},
      {"a shape given a gradient", drawn("2", kRect + green), true, true, {{"slide1", "fill", "slide1-2"}}},
  };
  for (const Case& c : cases) {
    auto saved = save_slide(c.tree, [&c](model::Slide& s) {
      const model::BackgroundGradient gradient{
          model::ShapeGradient{90, false, {{0, "#00FF00", std::nullopt}, {100, "#0000FF", std::nullopt}}}, std::nullopt};
      if (c.shape) {
        auto& shape = element_of<model::ShapeElement>(s, "slide1-2");
        shape.fillAlpha = 40;
        if (c.gradient) shape.gradient = gradient;
      } else {
        element_of<model::TextElement>(s, "slide1-2").fillAlpha = 40;
      }
    });
    EXPECT_EQ(saved.notes(), c.notes) << c.name;
    if (c.notes.empty()) {
      EXPECT_NE(saved.after().find(R"(<a:srgbClr val="00FF00"><a:alpha val="40000"/></a:srgbClr>)"), std::string::npos)
          << c.name << "\n" << saved.after();
    }
  }
}

// A shape or text element added in the session is written whole: its fill
// transparency is noted just the same where no solid fill carries it.
TEST(ShapePatch, ANewElementsFillTransparencyWithoutASolidFillIsNoted) {
  const model::Transform box{10, 20, 30, 40, 0.0};
  model::TextElement bare;
  bare.id = "slide1-9";
  bare.text = "new";
  bare.transform = box;
  bare.fillAlpha = 40;
  model::TextElement solid = bare;
  solid.fill = "#00FF00";
  model::ShapeElement shape;
  shape.id = "slide1-9";
  shape.preset = "rect";
  shape.transform = box;
  shape.fill = "#00FF00";
  shape.fillAlpha = 40;
  model::ShapeElement gradient = shape;
  gradient.gradient = model::BackgroundGradient{
      model::ShapeGradient{90, false, {{0, "#00FF00", std::nullopt}, {100, "#0000FF", std::nullopt}}}, std::nullopt};
  struct Case {
    std::string name;
    model::Element element;
    std::vector<LoadNote> notes;
  };
  const Case cases[] = {
      {"a text box without a fill", bare, {{"slide1", "fill", "slide1-9"}}},
      {"a text box with a solid fill", solid, {}},
      {"a shape with a solid fill", shape, {}},
      {"a shape with a gradient", gradient, {{"slide1", "fill", "slide1-9"}}},
  };
  for (const Case& c : cases) {
    auto saved = save_slide(text_box("2", "a"), [&c](model::Slide& s) { s.elements.push_back(c.element); });
    EXPECT_EQ(saved.notes(), c.notes) << c.name;
    if (c.notes.empty()) {
      EXPECT_NE(saved.after().find(R"(<a:srgbClr val="00FF00"><a:alpha val="40000"/></a:srgbClr>)"), std::string::npos)
          << c.name << "\n" << saved.after();
    }
  }
}

// The line transparency of the element with the id in the deck, for any kind
// with a line.
std::optional<int64_t> line_alpha_of(const model::Deck& deck, std::string_view id) {
  if (deck.slides.empty()) return std::nullopt;
  const model::Element* element = model::find_element(deck.slides[0].elements, id);
  if (element == nullptr) return std::nullopt;
  return std::visit(
      [](const auto& e) -> std::optional<int64_t> {
        if constexpr (requires { e.lineAlpha; }) {
          return e.lineAlpha;
        } else {
          return std::nullopt;
        }
      },
      *element);
}

const std::string kRedAlpha = R"(<a:srgbClr val="FF0000"><a:alpha val="60000"/></a:srgbClr>)";

// A transparency is a solid line's: an element whose written outline is none,
// a line without a colour or a gradient has no markup to carry it, which the
// save reports, leaving the outline as it was. A solid line, its own or the
// one its style gives, carries it, and the saved deck reads it back.
TEST(ShapePatch, ALineTransparencyWithoutASolidLineIsNoted) {
  const std::string red = R"(<a:ln w="12700"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:ln>)";
  const std::string none = R"(<a:ln><a:noFill/></a:ln>)";
  const std::string gradient =
      R"(<a:ln w="12700"><a:gradFill><a:gsLst><a:gs pos="0"><a:srgbClr val="FF0000"/></a:gs>)"
      R"(<a:gs pos="100000"><a:srgbClr val="0000FF"/></a:gs></a:gsLst><a:lin ang="0" scaled="0"/></a:gradFill></a:ln>)";
  const std::string style =
      R"(<p:style><a:lnRef idx="2"><a:srgbClr val="FF0000"/></a:lnRef><a:fillRef idx="0"><a:schemeClr val="accent1"/></a:fillRef>)"
      R"(<a:effectRef idx="0"><a:schemeClr val="accent1"/></a:effectRef><a:fontRef idx="minor"/></p:style>)";
  const auto picture = [](std::string_view sp_pr) {
    return R"(<p:pic><p:nvPicPr><p:cNvPr id="3" name="P"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>)"
           R"(<p:blipFill><a:blip r:embed="rId2"/></p:blipFill><p:spPr>)" +
           std::string(sp_pr) + "</p:spPr></p:pic>";
  };
  const std::string text_with_style =
      replaced(text_box("2", "x", kRect), "</p:spPr>", "</p:spPr>" + style);
  const std::string themed = R"(<a:ln w="12700"><a:solidFill><a:schemeClr val="accent2"/></a:solidFill></a:ln>)";
  struct Case {
    std::string name;
    std::string tree;
    std::string id;
    bool noted;
    std::string written = kRedAlpha;
  };
  const Case cases[] = {
      {"a shape with a solid line", drawn("2", kRect + red), "slide1-2", false},
      {"a shape with a theme colour line", drawn("2", kRect + themed), "slide1-2", false,
       R"(<a:schemeClr val="accent2"><a:alpha val="60000"/></a:schemeClr>)"},
      {"a shape whose line is its style's", drawn("2", kRect, style), "slide1-2", false},
      {"a shape without a line", drawn("2", kRect), "slide1-2", true},
      {"a shape whose line has no fill", drawn("2", kRect + none), "slide1-2", true},
      {"a shape with a gradient line", drawn("2", kRect + gradient), "slide1-2", true},
      {"a text box with a solid line", text_box("2", "x", kRect + red), "slide1-2", false},
      {"a text box whose line is its style's", text_with_style, "slide1-2", false},
      {"a text box without a line", text_box("2", "x", kRect), "slide1-2", true},
      {"a picture with a solid line", picture(kRect + red), "slide1-3", false},
      {"a picture without a line", picture(kRect), "slide1-3", true},
  };
  for (const Case& c : cases) {
    testing::DeckFixture fixture;
    fixture.parts["/ppt/media/image1.png"] = "png";
    fixture.add_rels(testing::kSlideRels, {{"rId2", "image", "../media/image1.png"}});
    auto saved = save_slide(fixture, c.tree, [&c](model::Slide& s) {
      model::Element* element = model::find_element(s.elements, c.id);
      ASSERT_NE(element, nullptr) << c.name;
      std::visit(
          [](auto& e) {
            if constexpr (requires { e.lineAlpha; }) e.lineAlpha = 60;
          },
          *element);
    });
    if (c.noted) {
      EXPECT_EQ(saved.notes(), (std::vector<LoadNote>{{"slide1", "outline", c.id}})) << c.name;
      EXPECT_EQ(saved.after(), saved.before) << c.name;
    } else {
      EXPECT_TRUE(saved.notes().empty()) << c.name;
      EXPECT_NE(saved.after().find(c.written), std::string::npos) << c.name << "\n" << saved.after();
      EXPECT_EQ(line_alpha_of(testing::read_deck_of(saved.saved.outcome.bytes), c.id), 60) << c.name;
    }
  }
}

// Elements added in the session are written whole: their line transparency is
// noted the same way where no solid line carries it (once, with a gradient
// that has no line to paint), and read back where one does.
TEST(ShapePatch, ANewElementsLineTransparencyWithoutASolidLineIsNoted) {
  const model::Transform box{10, 20, 30, 40, 0.0};
  const model::ShapeLine red{std::string("#FF0000"), 12700, "solid"};
  const model::ShapeGradient gradient{90, false, {{0, "#00FF00", std::nullopt}, {100, "#0000FF", std::nullopt}}};
  model::ShapeElement shape;
  shape.id = "slide1-9";
  shape.preset = "rect";
  shape.transform = box;
  shape.lineAlpha = 60;
  model::ShapeElement solid_shape = shape;
  solid_shape.line = red;
  model::ShapeElement colourless = shape;
  colourless.line = model::ShapeLine{std::nullopt, 12700, "solid"};
  model::ShapeElement graded = solid_shape;
  graded.lineGradient = gradient;
  model::ShapeElement gradient_only = shape;
  gradient_only.lineGradient = gradient;
  model::TextElement text;
  text.id = "slide1-9";
  text.text = "new";
  text.transform = box;
  text.lineAlpha = 60;
  model::TextElement solid_text = text;
  solid_text.line = red;
  model::PictureElement picture;
  picture.id = "slide1-9";
  picture.mediaId = "/ppt/media/image1.png";
  picture.transform = box;
  picture.lineAlpha = 60;
  model::PictureElement solid_picture = picture;
  solid_picture.line = red;
  struct Case {
    std::string name;
    model::Element element;
    bool noted;
  };
  const Case cases[] = {
      {"a shape with a solid line", solid_shape, false},
      {"a shape without a line", shape, true},
      {"a shape whose line has no colour", colourless, true},
      {"a shape with a gradient line", graded, true},
      {"a shape with a gradient and no line", gradient_only, true},
      {"a text box with a solid line", solid_text, false},
      {"a text box without a line", text, true},
      {"a picture with a solid line", solid_picture, false},
      {"a picture without a line", picture, true},
  };
  for (const Case& c : cases) {
    testing::DeckFixture fixture;
    fixture.parts["/ppt/media/image1.png"] = "png";
    auto saved = save_slide(fixture, text_box("2", "a"), [&c](model::Slide& s) { s.elements.push_back(c.element); });
    const std::optional<int64_t> read_back = line_alpha_of(testing::read_deck_of(saved.saved.outcome.bytes), "slide1-9");
    if (c.noted) {
      EXPECT_EQ(saved.notes(), (std::vector<LoadNote>{{"slide1", "outline", "slide1-9"}})) << c.name;
      EXPECT_EQ(read_back, std::nullopt) << c.name;
    } else {
      EXPECT_TRUE(saved.notes().empty()) << c.name;
      EXPECT_NE(saved.after().find(kRedAlpha), std::string::npos) << c.name << "\n" << saved.after();
      EXPECT_EQ(read_back, 60) << c.name;
    }
  }
}

// A text style's gradient is written into the runs that have no fill of
// their own, and read back from the first run with a character, or from the
// paragraph end of an empty text. Where that run fills itself (a colour of
// its own, or none), the gradient is written nowhere and noted; a written
// gradient reads back with its first stop as the text's colour, even beside
// runs of other colours. The same holds for a new element and for one whose
// text is written again.
TEST(ShapePatch, AStyleGradientNoRunShowsIsNoted) {
  model::BackgroundGradient gradient;
  gradient.gradient = {90, false, {{0, "#FF0000", std::nullopt}, {100, "#0000FF", std::nullopt}}};
  auto run = [](std::string text, std::optional<std::string> color) {
    model::TextRun out;
    out.text = std::move(text);
    out.color = std::move(color);
    return out;
  };
  model::TextRun unfilled = run("Hi", std::nullopt);
  unfilled.fillNone = true;
  model::TextRun sized = run("", std::nullopt);
  sized.size = 40;
  struct Case {
    std::string name;
    std::string text;
    std::vector<model::TextRun> runs;
    bool noted;
  };
  const Case cases[] = {
      {"no runs", "Hi", {}, false},
      {"a first run without a colour", "Hello", {run("He", std::nullopt), run("llo", "#00FF00")}, false},
      {"a first run with a colour", "Hello", {run("He", "#00FF00"), run("llo", std::nullopt)}, true},
      {"a first run without a fill", "Hi", {unfilled}, true},
      {"an empty run without a colour", "", {sized}, false},
      {"an empty run with a colour", "", {run("", "#00FF00")}, true},
  };
  for (const bool added : {true, false}) {
    for (const Case& c : cases) {
      const std::string what = c.name + (added ? " (new)" : " (rewritten)");
      auto saved = save_slide(text_box("2", "x"), [&](model::Slide& s) {
        model::TextElement* text = &element_of<model::TextElement>(s, "slide1-2");
        if (added) {
          model::TextElement fresh = *text;
          fresh.id = "slide1-9";
          s.elements.push_back(fresh);
          text = &std::get<model::TextElement>(s.elements.back());
        }
        text->text = c.text;
        text->runs = c.runs;
        text->style.gradient = gradient;
        text->style.color = "#FF0000";
        text->style.colorTheme.reset();
      });
      const std::string id = added ? "slide1-9" : "slide1-2";
      if (c.noted) {
        EXPECT_EQ(saved.notes(), (std::vector<LoadNote>{{"slide1", "text-style", id}})) << what;
        continue;
      }
      // A rewritten text without characters is noted whenever its gradient
      // changes, whether or not its paragraph end carries it.
      if (added || !c.text.empty()) {
        EXPECT_TRUE(saved.notes().empty()) << what;
      }
      model::Deck back = testing::read_deck_of(saved.saved.outcome.bytes);
      const model::TextElement& read = element_of<model::TextElement>(back.slides.at(0), id);
      ASSERT_TRUE(read.style.gradient) << what << "\n" << saved.after();
      EXPECT_EQ(read.style.gradient->gradient.stops, gradient.gradient.stops) << what;
      EXPECT_EQ(read.style.color, "#FF0000") << what;
      EXPECT_EQ(read.text, c.text) << what;
      std::vector<std::optional<std::string>> colors;
      for (const model::TextRun& r : read.runs) colors.push_back(r.color);
      std::vector<std::optional<std::string>> want;
      for (const model::TextRun& r : c.runs) want.push_back(r.color);
      EXPECT_EQ(colors, want) << what;
    }
  }
}

TEST(ShapePatch, TextElementSteps) {
  // A style change the markup cannot carry is noted for a text box.
  auto styled = save_slide(text_box("2", "x"), [](model::Slide& s) {
    element_of<model::TextElement>(s, "slide1-2").style.fontSize = 40;
  });
  EXPECT_EQ(styled.after(), styled.before);
  EXPECT_EQ(styled.notes(), (std::vector<LoadNote>{{"slide1", "text-style", "slide1-2"}}));

  // A text box without fill gets an explicit noFill; a placeholder loses its fill element.
  auto box = save_slide(text_box("2", "x", R"(<a:solidFill><a:srgbClr val="00FF00"/></a:solidFill>)"),
                        [](model::Slide& s) { element_of<model::TextElement>(s, "slide1-2").fill.reset(); });
  EXPECT_EQ(box.after(), replaced(box.before, R"(<a:solidFill><a:srgbClr val="00FF00"/></a:solidFill>)", "<a:noFill/>"));

  const std::string title =
      R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="Title"/><p:cNvSpPr/><p:nvPr><p:ph type="title"/></p:nvPr></p:nvSpPr>)"
      R"(<p:spPr><a:xfrm><a:off x="1" y="2"/><a:ext cx="3" cy="4"/></a:xfrm><a:solidFill><a:srgbClr val="00FF00"/></a:solidFill></p:spPr>)"
      R"(<p:txBody><a:bodyPr/><a:p><a:r><a:t>T</a:t></a:r></a:p></p:txBody></p:sp>)";
  auto placeholder = save_slide(title, [](model::Slide& s) {
    auto& text = element_of<model::TextElement>(s, "slide1-2");
    text.fill.reset();
    text.inherited = true;
    text.style.fontSize = 40;
  });
  // Its layout and master give a title no box here: it keeps its own, so
  // that a read does not drop it.
  EXPECT_EQ(placeholder.after(),
            replaced(placeholder.before, R"(<a:solidFill><a:srgbClr val="00FF00"/></a:solidFill>)", ""));
  EXPECT_TRUE(placeholder.notes().empty());

  // A text without runs has nowhere to carry a gradient or effects of its style.
  auto runless = save_slide(text_box("2", ""), [](model::Slide& s) {
    auto& text = element_of<model::TextElement>(s, "slide1-2");
    text.text.clear();
    text.runs.clear();
    text.style.gradient = model::BackgroundGradient{};
  });
  EXPECT_EQ(runless.notes(), (std::vector<LoadNote>{{"slide1", "text-style", "slide1-2"}}));
}

}  // namespace
}  // namespace slides::pptx
