/*
 * Turns p:pic markup into model pictures and checks both the element and the notes left behind.
 * Most tests take a default Pic, change one piece, and hand it to read, which parses the text and
 * resolves relationship ids against Context. A skipped note goes with a picture that was left out,
 * an approximated note with one kept in simpler form. The smaller value readers are also called
 * directly for their number and namespace rules. Towards the end the same markup goes through the
 * shape walker and a whole deck, and the last test covers link checks on a shape.
 */
#include "pptx/read/picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "drawingml/color_map.h"
#include "drawingml/theme.h"
#include "fixture.h"
#include "opc/relationships.h"
#include "pptx/read/presentation.h"
#include "pptx/read/shape_tree.h"
#include "pptx/read/shape_tree_parts.h"
#include "shape_markup.h"

namespace slides::pptx {
namespace {

using testing::markup;

// A slide context with the relationships a picture can name: internal,
// external and outside-package pictures, media and captions.
struct Context : testing::SlideContext {
  // Ids in the tests' markup must match this list or the base context's, which supplies rIdUrl and
  // rIdSlide; rIdMissing and rIdNone are in neither, so that a lookup fails. An Unresolved target
  // is a path that climbs out of the package, and it has to stay distinct from an External one
  // because the two lead to different notes.
  Context()
      : SlideContext("slide1", "slide3",
                     {
                         {opc::TargetMode::Internal, "/ppt/media/image1.png", "rIdImg", "image"},
                         {opc::TargetMode::External, "https://example.com/a.png", "rIdImgExt", "image"},
                         {opc::TargetMode::Unresolved, "../../../a.png", "rIdImgOut", "image"},
                         {opc::TargetMode::Internal, "/ppt/media/media1.mp4", "rIdVid", "video"},
                         {opc::TargetMode::Internal, "/ppt/media/media1.mp4", "rIdMedia", "media"},
                         {opc::TargetMode::External, "file:///C:/movie.mp4", "rIdVidExt", "video"},
                         {opc::TargetMode::Unresolved, "../../../movie.mp4", "rIdVidOut", "video"},
                         {opc::TargetMode::Internal, "/ppt/media/media2.m4a", "rIdAud", "audio"},
                         {opc::TargetMode::Internal, "/ppt/media/captions1.vtt", "rIdCap", "captions"},
                         {opc::TargetMode::External, "https://example.com/c.vtt", "rIdCapExt", "captions"},
                     }) {}
};

// Holds what one reading adds to its two output lists. A dropped picture leaves elements empty,
// and picture() then throws from at(0) instead of reading past the end, so tests of dropped
// pictures look at elements directly.
struct PictureRead {
  std::vector<model::Element> elements;
  LoadNotes notes;
  // A copy, so that a reference to it may outlive the reading.
  model::PictureElement picture() const { return std::get<model::PictureElement>(elements.at(0)); }
};

const std::string kBox = R"(<a:xfrm><a:off x="10" y="20"/><a:ext cx="300" cy="200"/></a:xfrm>)";
// Built from kBox, which therefore has to stay above it: constants of one file are initialised in
// the order in which they are written.
const std::string kSpPr = "<p:spPr>" + kBox + R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr>)";
const std::string kBlipFill = R"(<p:blipFill><a:blip r:embed="rIdImg"/><a:stretch><a:fillRect/></a:stretch></p:blipFill>)";

// The pieces of a p:pic that the tests change one at a time.
struct Pic {
  // Pasted inside the p:cNvPr start tag after the name, so a value has to begin with a space.
  // cnv_children goes between that element's tags, and nv_pr goes into p:nvPr.
  std::string cnv_attrs;
  std::string cnv_children;
  std::string cnv_pic_pr = "<p:cNvPicPr/>";
  std::string nv_pr;
  std::string blip_fill = kBlipFill;
  std::string sp_pr = kSpPr;
  std::string style;

  // The fixed id 4 and name "Picture 4" are what the tests later expect as the element id
  // "slide1-4" and as the name in each note.
  std::string text() const {
    return R"(<p:pic><p:nvPicPr><p:cNvPr id="4" name="Picture 4")" + cnv_attrs + ">" + cnv_children + "</p:cNvPr>" + cnv_pic_pr +
           "<p:nvPr>" + nv_pr + "</p:nvPr></p:nvPicPr>" + blip_fill + sp_pr + style + "</p:pic>";
  }
};

// Effects and recolouring are children of a:blip and go in the first argument. The crop rectangle
// is a sibling and goes in the second, between the blip and a:stretch.
std::string blip_fill_with(std::string_view blip_children, std::string_view after_blip = "") {
  return R"(<p:blipFill><a:blip r:embed="rIdImg">)" + std::string(blip_children) + "</a:blip>" +
         std::string(after_blip) + "<a:stretch><a:fillRect/></a:stretch></p:blipFill>";
}

// The defaults describe a picture that stands directly on the slide: no placeholder templates, no
// group box to map through and no group id. The parsed markup ends with this call, so what the
// tests look at has to be in r.
PictureRead read(const Context& c, const Pic& pic, const PlaceholderSources& sources = {},
                 const std::optional<opc::Xfrm>& parent = std::nullopt,
                 const std::optional<std::string>& group_id = std::nullopt) {
  auto m = markup(pic.text());
  PictureRead r;
  read_picture_with(c.context, sources, m.node(), parent, group_id, r.elements, r.notes);
  return r;
}

TEST(PictureReader, PlainPictureFillsTheElement) {
  Context c;
  PictureRead r = read(c, Pic{});
  ASSERT_EQ(r.elements.size(), 1u);
  // The whole element is compared, so a field that the reader sets without cause also fails here.
  // The id joins the slide's id and the shape's.
  model::PictureElement expected;
  expected.id = "slide1-4";
  expected.transform = model::Transform{10, 20, 300, 200, 0};
  expected.mediaId = "/ppt/media/image1.png";
  EXPECT_EQ(r.picture(), expected);
  EXPECT_TRUE(r.notes.skipped.empty());
  EXPECT_TRUE(r.notes.approximated.empty());
}

TEST(PictureReader, NonVisualFieldsAndLocks) {
  Context c;
  Pic pic;
  pic.cnv_attrs = R"( descr="A cat" hidden="1")";
  pic.cnv_children = R"(<a:extLst><a:ext uri="{C183D7F6-B498-43B3-948B-1728B52AA6E4}"><adec:decorative val="1"/></a:ext></a:extLst>)";
  pic.cnv_pic_pr = R"(<p:cNvPicPr><a:picLocks noGrp="1" noSelect="1" noChangeAspect="1"/></p:cNvPicPr>)";
  const model::PictureElement& e = read(c, pic, {}, std::nullopt, std::string("slide1-g7")).picture();
  EXPECT_EQ(e.altText, "A cat");
  EXPECT_EQ(e.hidden, true);
  EXPECT_EQ(e.decorative, true);
  EXPECT_EQ(e.noSelect, true);
  EXPECT_TRUE(e.lockAspect);
  EXPECT_EQ(e.groupId, "slide1-g7");

  // A false hidden is stored as unset, so an attribute that is absent and one that says no give
  // equal elements. The aspect lock is a plain bool instead, and "0" clears it.
  pic.cnv_attrs = R"( hidden="false")";
  pic.cnv_children.clear();
  pic.cnv_pic_pr = R"(<p:cNvPicPr><a:picLocks noChangeAspect="0"/></p:cNvPicPr>)";
  const model::PictureElement& plain = read(c, pic).picture();
  EXPECT_EQ(plain.hidden, std::nullopt);
  EXPECT_EQ(plain.decorative, std::nullopt);
  EXPECT_EQ(plain.noSelect, std::nullopt);
  EXPECT_FALSE(plain.lockAspect);
}

TEST(PictureReader, DroppedPicturesAreNotedOnce) {
  Context c;
  auto with_blip = [](std::string_view blip) {
    return "<p:blipFill>" + std::string(blip) + "<a:stretch><a:fillRect/></a:stretch></p:blipFill>";
  };
  struct Case {
    std::string sp_pr;
    std::string blip_fill;
    std::string kind;
  };
  // Without a box the picture can't be placed. The media rows turn on r:embed: r:link alone isn't
  // followed, and an embed without the r: prefix is a different attribute. When the id does
  // resolve, an External target gives "picture-linked" and an Unresolved one
  // "picture-media-outside-package".
  const Case cases[] = {
      {"<p:spPr/>", kBlipFill, "picture-without-geometry"},
      {"", kBlipFill, "picture-without-geometry"},
      {kSpPr, with_blip(R"(<a:blip r:link="rIdImgExt"/>)"), "picture-without-media"},
      {kSpPr, with_blip("<a:blip/>"), "picture-without-media"},
      {kSpPr, "<p:blipFill/>", "picture-without-media"},
      {kSpPr, "", "picture-without-media"},
      {kSpPr, with_blip(R"(<a:blip r:embed="rIdMissing"/>)"), "picture-without-media"},
      {kSpPr, with_blip(R"(<a:blip embed="rIdImg"/>)"), "picture-without-media"},
      {kSpPr, with_blip(R"(<a:blip r:embed="rIdImgExt"/>)"), "picture-linked"},
      {kSpPr, with_blip(R"(<a:blip r:embed="rIdImgOut"/>)"), "picture-media-outside-package"},
  };
  for (const Case& test : cases) {
    Pic pic;
    pic.sp_pr = test.sp_pr;
    pic.blip_fill = test.blip_fill;
    PictureRead r = read(c, pic);
    EXPECT_TRUE(r.elements.empty()) << test.kind;
    // One reason is reported for each dropped picture, and nothing goes to the approximated list,
    // which is for pictures that stay.
    ASSERT_EQ(r.notes.skipped.size(), 1u) << test.kind;
    EXPECT_EQ(r.notes.skipped[0], (LoadNote{"slide1", test.kind, "Picture 4"}));
    EXPECT_TRUE(r.notes.approximated.empty()) << test.kind;
  }
}

TEST(PictureReader, OwnBoxIsMappedThroughTheGroupAndKeepsFlips) {
  Context c;
  Pic pic;
  // Angles are written in 60000ths of a degree, so 5400000 is the 90 degrees expected below.
  pic.sp_pr = R"(<p:spPr><a:xfrm rot="5400000" flipH="1"><a:off x="10" y="20"/><a:ext cx="30" cy="40"/></a:xfrm></p:spPr>)";
  opc::Xfrm group;
  group.x = 1000;
  group.y = 2000;
  group.cx = 200;
  group.cy = 200;
  // The group shows a child area of 100 by 100 in a box of 200 by 200, a scale of 2. The picture's
  // x becomes 1000 + 10 * 2 = 1020, its y 2000 + 20 * 2 = 2040, and its size 60 by 80. Rotation
  // and flip pass through unchanged.
  group.child = opc::XfrmChildBox{0, 0, 100, 100};
  const model::PictureElement& e = read(c, pic, {}, group, std::string("slide1-g2")).picture();
  EXPECT_EQ(e.transform, (model::Transform{1020, 2040, 60, 80, 90.0}));
  EXPECT_TRUE(e.flipH);
  EXPECT_FALSE(e.flipV);
}

// Builds a template with the fields that placement looks at. An empty idx leaves the type as the
// thing to match, and an empty box makes the reader look further up.
PlaceholderTemplate tmpl(std::string type, std::optional<uint32_t> idx, std::optional<model::Transform> box) {
  PlaceholderTemplate t;
  t.type = std::move(type);
  t.idx = idx;
  t.transform = box;
  return t;
}

TEST(PictureReader, PlaceholderPictureTakesTheTemplateBoxUnchanged) {
  Context c;
  const model::Transform layout_box{100, 200, 300, 400, 0};
  const model::Transform master_box{1, 2, 3, 4, 0};
  std::vector<PlaceholderTemplate> layout{tmpl("pic", 1, layout_box)};
  std::vector<PlaceholderTemplate> master{tmpl("pic", std::nullopt, master_box)};
  PlaceholderSources sources;
  // The sources hold pointers, so both vectors have to outlive the reads. It also means that the
  // box cleared in layout further down is seen by the second read without setting sources again.
  sources.layout = &layout;
  sources.master = &master;

  Pic pic;
  pic.nv_pr = R"(<p:ph type="pic" idx="1"/>)";
  pic.sp_pr = "<p:spPr/>";
  // This group would move the picture a long way: with a scale of 10, x = 100 would become 5000 +
  // 100 * 10 = 6000. A template's box is already in slide coordinates, so the result must equal it
  // exactly.
  opc::Xfrm group;
  group.x = 5000;
  group.cx = 10;
  group.cy = 10;
  group.child = opc::XfrmChildBox{0, 0, 1, 1};
  PictureRead r = read(c, pic, sources, group, std::string("slide1-g9"));
  ASSERT_EQ(r.elements.size(), 1u);
  EXPECT_EQ(r.picture().transform, layout_box);
  EXPECT_FALSE(r.picture().flipH);
  EXPECT_FALSE(r.picture().flipV);

  // The layout's placeholder has no box: the master's is used.
  layout[0].transform.reset();
  // The master's template has no index, yet it is found for idx="1" by its type.
  EXPECT_EQ(read(c, pic, sources).picture().transform, master_box);
}

TEST(PictureReader, PlaceholderPicturesThatCannotBePlacedAreDropped) {
  Context c;
  std::vector<PlaceholderTemplate> without_box{tmpl("pic", 1, std::nullopt)};
  // Neither index is the 1 that the picture asks for, and both types fit, so the type can't choose
  // between them. That is reported as ambiguous and not as a lack of geometry.
  std::vector<PlaceholderTemplate> two_pics{tmpl("pic", 3, model::Transform{}), tmpl("pic", 4, model::Transform{})};
  PlaceholderSources none;
  // Here a template does match but has no box, and there is no master to fall back on, so the
  // outcome is the same as with no template.
  PlaceholderSources boxless;
  boxless.layout = &without_box;
  PlaceholderSources ambiguous;
  ambiguous.master = &two_pics;
  const std::pair<PlaceholderSources, std::string> cases[] = {
      {none, "picture-without-geometry"},
      {boxless, "picture-without-geometry"},
      {ambiguous, "picture-ambiguous"},
  };
  for (const auto& [sources, kind] : cases) {
    Pic pic;
    pic.nv_pr = R"(<p:ph type="pic" idx="1"/>)";
    pic.sp_pr = "<p:spPr/>";
    PictureRead r = read(c, pic, sources);
    EXPECT_TRUE(r.elements.empty()) << kind;
    ASSERT_EQ(r.notes.skipped.size(), 1u) << kind;
    EXPECT_EQ(r.notes.skipped[0], (LoadNote{"slide1", kind, "Picture 4"}));
  }
}

TEST(PictureReader, FractionAttribute) {
  // Shares are written in hundred-thousandths: 25000 / 100000 = 0.25. The whole value must be an
  // integer with an optional sign; a decimal, a leading blank, a lone sign or a number too large
  // for the parser gives 0, as does a missing attribute. Negative shares are kept.
  const std::pair<std::string, double> cases[] = {
      {R"(l="25000")", 0.25},
      {R"(l="-5000")", -0.05},
      {R"(l="+100000")", 1.0},
      {R"(l="12.5")", 0.0},
      {R"(l="")", 0.0},
      {R"(l="-")", 0.0},
      {R"(l=" 5")", 0.0},
      {R"(l="99999999999999999999")", 0.0},
      {"", 0.0},
  };
  for (const auto& [attrs, share] : cases) {
    auto m = markup("<a:srcRect " + attrs + "/>");
    EXPECT_DOUBLE_EQ(fraction_attribute(m.node(), "l"), share) << attrs;
  }
}

TEST(PictureReader, Crop) {
  Context c;
  // The model's order is left, top, right, bottom, as the second row shows: t="2000" is 0.02 and
  // r="-3000" is -0.03. When each side comes to zero, whether stated or unreadable, there is no
  // crop at all, so an uncropped picture has one form.
  const std::pair<std::string, std::optional<model::Crop>> cases[] = {
      {R"(<a:srcRect l="10000"/>)", model::Crop{0.1, 0, 0, 0}},
      {R"(<a:srcRect l="1" t="2000" r="-3000" b="100000"/>)", model::Crop{0.00001, 0.02, -0.03, 1.0}},
      {R"(<a:srcRect l="0" t="0" r="0" b="0"/>)", std::nullopt},
      {"<a:srcRect/>", std::nullopt},
      {R"(<a:srcRect l="x" b="99999999999999999999"/>)", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [rect, crop] : cases) {
    Pic pic;
    pic.blip_fill = blip_fill_with("", rect);
    EXPECT_EQ(read(c, pic).picture().crop, crop) << rect;
  }
}

TEST(PictureReader, AlphaPercent) {
  // Amounts are thousandths of a percent, rounded to the nearest whole percent with halves going
  // up, then held within 0 to 100: 99499 gives 99 and 99500 gives 100. A missing amount means
  // fully opaque. The two int64_t extremes make sure that the rounding doesn't overflow before the
  // limits apply.
  const std::pair<std::optional<int64_t>, int64_t> cases[] = {
      {50000, 50},
      {100000, 100},
      {std::nullopt, 100},
      {149, 0},
      {500, 1},
      {-500, 0},
      {-5000, 0},
      {99499, 99},
      {99500, 100},
      {250000, 100},
      {std::numeric_limits<int64_t>::max(), 100},
      {std::numeric_limits<int64_t>::min(), 0},
  };
  for (const auto& [amt, percent] : cases) {
    // The -1 just labels the case without an amount in a failure message.
    EXPECT_EQ(alpha_percent_of(amt), percent) << amt.value_or(-1);
  }
}

TEST(PictureReader, AlphaFromTheBlip) {
  Context c;
  // Full opacity is stored as none, whether it was stated, missing, unreadable or cut down from a
  // huge amount. A result of 0 is kept, since a fully transparent picture is not the default.
  const std::pair<std::string, std::optional<int64_t>> cases[] = {
      {R"(<a:alphaModFix amt="50000"/>)", 50},
      {R"(<a:alphaModFix amt="100000"/>)", std::nullopt},
      {R"(<a:alphaModFix/>)", std::nullopt},
      {R"(<a:alphaModFix amt="half"/>)", std::nullopt},
      {R"(<a:alphaModFix amt="149"/>)", 0},
      {R"(<a:alphaModFix amt="-5000"/>)", 0},
      {R"(<a:alphaModFix amt="9223372036854775807"/>)", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [modifier, alpha] : cases) {
    Pic pic;
    pic.blip_fill = blip_fill_with(modifier);
    EXPECT_EQ(read(c, pic).picture().alpha, alpha) << modifier;
  }
}

TEST(PictureReader, GeometryDropsThePlainRectangle) {
  Context c;
  // Each call reads a fresh picture with the same box, so the geometry is the one thing that
  // differs between the results.
  auto preset_of = [&](std::string_view geometry) {
    Pic pic;
    pic.sp_pr = "<p:spPr>" + kBox + std::string(geometry) + "</p:spPr>";
    return read(c, pic).picture();
  };
  const model::PictureElement adjusted_rect =
      preset_of(R"(<a:prstGeom prst="rect"><a:avLst><a:gd name="adj" fmla="val 5000"/></a:avLst></a:prstGeom>)");
  // A rectangle is what a picture has by default, so its preset name is dropped, even when it
  // carries an adjustment. The result equals that of a picture with no geometry at all, checked
  // below.
  EXPECT_EQ(adjusted_rect.preset, "");
  EXPECT_TRUE(adjusted_rect.paths.empty());
  EXPECT_EQ(preset_of(R"(<a:prstGeom prst="ellipse"/>)").preset, "ellipse");
  EXPECT_EQ(preset_of("").preset, "");
  const model::PictureElement custom = preset_of(
      R"(<a:custGeom><a:pathLst><a:path w="10" h="10"><a:moveTo><a:pt x="0" y="0"/></a:moveTo><a:lnTo><a:pt x="10" y="10"/></a:lnTo></a:path></a:pathLst></a:custGeom>)");
  // Custom geometry has no preset name of its own; the element's name stands in for it, and the
  // shape itself is in the paths.
  EXPECT_EQ(custom.preset, "custGeom");
  EXPECT_FALSE(custom.paths.empty());
}

TEST(PictureReader, OutlineAndEffects) {
  Context c;
  Pic pic;
  pic.sp_pr = "<p:spPr>" + kBox +
              R"(<a:ln w="12700"><a:solidFill><a:srgbClr val="FF0000"><a:alpha val="40000"/></a:srgbClr></a:solidFill></a:ln>)"
              R"(<a:effectLst><a:glow rad="63500"><a:srgbClr val="00FF00"/></a:glow></a:effectLst></p:spPr>)";
  const model::PictureElement& e = read(c, pic).picture();
  ASSERT_TRUE(e.line.has_value());
  EXPECT_EQ(e.line->color, "#FF0000");
  EXPECT_EQ(e.line->width, 12700);
  // The colour's opacity is split off from its hex value: the colour stays "#FF0000" and 40000
  // thousandths of a percent become 40.
  EXPECT_EQ(e.lineAlpha, 40);
  ASSERT_TRUE(e.effects.has_value());
  ASSERT_TRUE(e.effects->glow.has_value());
  EXPECT_EQ(e.effects->glow->radius, 63500);
}

TEST(PictureReader, ClickActions) {
  Context c;
  struct Case {
    std::string click;
    std::optional<model::Hyperlink> link;
    size_t notes;
  };
  // A URL and a slide jump are resolved through their relationships. The media action gives
  // neither a link nor a note, while a custom show has no form in the model and so is noted. The
  // picture itself is kept in each case.
  const Case cases[] = {
      {R"(<a:hlinkClick r:id="rIdUrl"/>)", model::Hyperlink{model::UrlLink{"https://example.com/"}}, 0},
      {R"(<a:hlinkClick r:id="rIdSlide" action="ppaction://hlinksldjump"/>)",
       model::Hyperlink{model::SlideLink{"slide3"}}, 0},
      {R"(<a:hlinkClick r:id="" action="ppaction://media"/>)", std::nullopt, 0},
      {R"(<a:hlinkClick r:id="" action="ppaction://customshow?id=0"/>)", std::nullopt, 1},
      {"", std::nullopt, 0},
  };
  for (const Case& test : cases) {
    Pic pic;
    pic.cnv_children = test.click;
    PictureRead r = read(c, pic);
    EXPECT_EQ(r.picture().link, test.link) << test.click;
    ASSERT_EQ(r.notes.approximated.size(), test.notes) << test.click;
    if (test.notes) {
      EXPECT_EQ(r.notes.approximated[0], (LoadNote{"slide1", "link-action", "Picture 4"}));
    }
  }
}

// The p14 prefix isn't declared here, so the surrounding markup has to declare it; the whole-deck
// test does so through slide_xml.
std::string p14_media(std::string_view attrs, std::string_view inner = "") {
  return R"(<p:extLst><p:ext uri="{DAA4B4D4-6D71-4841-9C94-3DE7FCFB9230}"><p14:media)" + std::string(attrs) + ">" +
         std::string(inner) + "</p14:media></p:ext></p:extLst>";
}

TEST(PictureReader, MediaPartOfAVideoOrSound) {
  Context c;
  struct Case {
    std::string nv_pr;
    std::optional<std::string> media_id;  // none: no media link
    std::string kind;
    bool linked_note;
  };
  // The embed of p14:media is looked up first. If it names a relationship, that one decides, even
  // when its target is external and the r:link beside it would have worked. If it names none,
  // r:link is used. The kind follows from the element, videoFile or audioFile. a:wavAudioFile
  // isn't read as media and leaves no note.
  const Case cases[] = {
      {R"(<a:videoFile r:link="rIdVidExt"/>)" + p14_media(R"( r:embed="rIdMedia")"), "/ppt/media/media1.mp4",
       "video", false},
      {R"(<a:videoFile r:link="rIdVid"/>)", "/ppt/media/media1.mp4", "video", false},
      {R"(<a:audioFile r:link="rIdAud"/>)", "/ppt/media/media2.m4a", "audio", false},
      // A p14:media whose r:embed names no relationship leaves the choice to r:link.
      {R"(<a:videoFile r:link="rIdVid"/>)" + p14_media(R"( r:embed="rIdNone")"), "/ppt/media/media1.mp4", "video",
       false},
      {R"(<a:videoFile r:link="rIdVid"/>)" + p14_media(""), "/ppt/media/media1.mp4", "video", false},
      // A p14:media that names a part outside the package decides: no media.
      {R"(<a:videoFile r:link="rIdVid"/>)" + p14_media(R"( r:embed="rIdVidExt")"), std::nullopt, "", true},
      {R"(<a:videoFile r:link="rIdVid"/>)" + p14_media(R"( r:embed="rIdVidOut")"), std::nullopt, "", true},
      {R"(<a:videoFile r:link="rIdVidExt"/>)", std::nullopt, "", true},
      {R"(<a:videoFile r:link="rIdVidOut"/>)", std::nullopt, "", true},
      {R"(<a:videoFile r:link="rIdNone"/>)", std::nullopt, "", true},
      {R"(<a:audioFile/>)", std::nullopt, "", true},
      {"", std::nullopt, "", false},
      {R"(<a:wavAudioFile r:embed="rIdAud"/>)", std::nullopt, "", false},
  };
  for (const Case& test : cases) {
    Pic pic;
    pic.nv_pr = test.nv_pr;
    PictureRead r = read(c, pic);
    ASSERT_EQ(r.elements.size(), 1u) << test.nv_pr;
    const model::PictureElement& e = r.picture();
    // The picture shown on the slide stays the same whatever happens to the media, which has its
    // own id in the media link.
    EXPECT_EQ(e.mediaId, "/ppt/media/image1.png") << test.nv_pr;
    ASSERT_EQ(e.media.has_value(), test.media_id.has_value()) << test.nv_pr;
    if (e.media) {
      EXPECT_EQ(e.media->mediaId, *test.media_id) << test.nv_pr;
      EXPECT_EQ(e.media->kind, test.kind) << test.nv_pr;
    }
    // Losing the media leaves the picture in place, so the note belongs to the approximated list
    // and skipped stays empty.
    ASSERT_EQ(r.notes.approximated.size(), test.linked_note ? 1u : 0u) << test.nv_pr;
    if (test.linked_note) {
      EXPECT_EQ(r.notes.approximated[0], (LoadNote{"slide1", "media-linked", "Picture 4"}));
    }
    EXPECT_TRUE(r.notes.skipped.empty());
  }
}

TEST(PictureReader, VideoWithTrimFadesBookmarksAndCaptions) {
  Context c;
  Pic pic;
  pic.nv_pr = R"(<a:videoFile r:link="rIdVid"/>)" +
              p14_media(R"( r:embed="rIdMedia")",
                        R"(<p14:trim st="0" end="2500"/><p14:fade in="500" out="750"/>)"
                        R"(<p14:bmkLst><p14:bmk name="Start" time="1234.5"/></p14:bmkLst>)"
                        R"(<p14:extLst><p14:ext uri="{X}"><pc:tracks xmlns:pc="http://schemas.microsoft.com/office/powerpoint/2017/3/main">)"
                        R"(<pc:track id="1" label="English" lang="en" r:embed="rIdCap"/></pc:tracks></p14:ext></p14:extLst>)");
  const model::PictureElement& e = read(c, pic).picture();
  ASSERT_TRUE(e.media.has_value());
  // The st="0" of the trim doesn't appear, because a trim of zero is stored as none. Volume is
  // unset too: it comes from the slide's timing, which this markup doesn't have.
  model::MediaLink expected;
  expected.kind = "video";
  expected.mediaId = "/ppt/media/media1.mp4";
  expected.trimEnd = 2500;
  expected.fadeIn = 500;
  expected.fadeOut = 750;
  expected.bookmarks = {model::MediaBookmark{"Start", 1234.5}};
  // The fields are id, label, language and part. The extension's uri is just {X}, so the track is
  // found by its element and namespace and not by that uri.
  expected.captions = {model::CaptionTrack{"1", "English", "en", "/ppt/media/captions1.vtt"}};
  EXPECT_EQ(*e.media, expected);
}

TEST(PictureReader, TrimAndFadeValues) {
  // A value must be a positive whole number that fits uint32_t, so 4294967295 is the last one
  // accepted. Zero counts as no trim or fade, and fractions and blanks are refused.
  const std::pair<std::string, std::optional<uint32_t>> cases[] = {
      {R"(st="2500")", 2500},
      {R"(st="+7")", 7},
      {R"(st="0")", std::nullopt},
      {R"(st="-1")", std::nullopt},
      {R"(st="1500.5")", std::nullopt},
      {R"(st="")", std::nullopt},
      {R"(st=" 5")", std::nullopt},
      {R"(st="4294967295")", 4294967295u},
      {R"(st="4294967296")", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [attrs, value] : cases) {
    // The second p14:trim is there to be ignored. The first one decides even if its value is
    // unusable; otherwise the rows that expect none would give 9.
    auto trim = markup("<p14:media><p14:trim " + attrs + R"(/><p14:trim st="9"/></p14:media>)");
    EXPECT_EQ(read_trim_value(trim.node(), "st"), value) << attrs;
    // Reuses the table for fades by swapping the two-letter attribute name: st="2500" becomes
    // in="2500". The empty row has nothing to cut and stays empty.
    std::string fade_attrs = attrs.empty() ? "" : "in" + attrs.substr(2);
    auto fade = markup("<p14:media><p14:fade " + fade_attrs + "/></p14:media>");
    EXPECT_EQ(read_fade_value(fade.node(), "in"), value) << fade_attrs;
  }
  // A trim element with the a: prefix belongs to another namespace and doesn't count, and a null
  // node reads as no value.
  auto other_namespace = markup(R"(<p14:media><a:trim st="5"/></p14:media>)");
  EXPECT_EQ(read_trim_value(other_namespace.node(), "st"), std::nullopt);
  EXPECT_EQ(read_trim_value(opc::XmlNode(), "st"), std::nullopt);
}

TEST(PictureReader, Bookmarks) {
  // A bookmark needs a name attribute, which may be empty, and a finite time, which may be
  // negative. "nan", "inf" and 1e400, too large for a double, are dropped. Both p14 lists are read
  // in order, but a bookmark or a list under the a: prefix is passed over, so h and i don't
  // appear.
  auto m = markup(
      R"(<p14:media><p14:bmkLst>)"
      R"(<p14:bmk name="a" time="1234.5"/><p14:bmk time="10"/><p14:bmk name="b"/><p14:bmk name="c" time="soon"/>)"
      R"(<p14:bmk name="d" time="nan"/><p14:bmk name="e" time="inf"/><p14:bmk name="f" time="1e400"/>)"
      R"(<p14:bmk name="g" time="-3"/><a:bmk name="h" time="1"/></p14:bmkLst>)"
      R"(<p14:trim/><p14:bmkLst><p14:bmk name="" time="+2"/></p14:bmkLst><a:bmkLst><p14:bmk name="i" time="1"/></a:bmkLst>)"
      R"(</p14:media>)");
  const std::vector<model::MediaBookmark> expected{{"a", 1234.5}, {"g", -3.0}, {"", 2.0}};
  EXPECT_EQ(read_media_bookmarks(m.node()), expected);
  EXPECT_TRUE(read_media_bookmarks(opc::XmlNode()).empty());
}

TEST(PictureReader, CaptionTracks) {
  Context c;
  // A track is kept if its embed resolves to a part inside the package, so tracks 2 to 5 go, and
  // the p14:track goes for its namespace. The one nested in pc:group is found as well; its absent
  // id, label and language become empty strings.
  auto m = markup(
      R"(<p14:media xmlns:pc="http://schemas.microsoft.com/office/powerpoint/2017/3/main"><p14:extLst><p14:ext><pc:tracks>)"
      R"(<pc:track id="1" label="English" lang="en" r:embed="rIdCap"/>)"
      R"(<pc:track id="2" r:embed="rIdCapExt"/><pc:track id="3" r:embed="rIdNone"/><pc:track id="4"/>)"
      R"(<pc:track id="5" r:embed="rIdImgOut"/><p14:track id="6" r:embed="rIdCap"/>)"
      R"(<pc:group><pc:track r:embed="rIdCap"/></pc:group>)"
      R"(</pc:tracks></p14:ext></p14:extLst></p14:media>)");
  const std::vector<model::CaptionTrack> expected{{"1", "English", "en", "/ppt/media/captions1.vtt"},
                                                  {"", "", "", "/ppt/media/captions1.vtt"}};
  EXPECT_EQ(read_caption_tracks(c.context, m.node()), expected);
}

TEST(PictureReader, Recolouring) {
  Context c;
  model::PictureRecolor gray;
  gray.grayscale = true;
  model::PictureRecolor duotone;
  // Colours are stored as final hex values: the scheme colour accent1 has been looked up in the
  // context's theme by then.
  duotone.duotone = model::ColorPair{"#4472C4", "#FFFFFF"};
  model::PictureRecolor change;
  // The third field is the opacity of the new colour, in percent, and is empty when not stated.
  // The last is true for useA="0" and false when that attribute is absent.
  change.colorChange = model::ColorChange{"#FFFFFF", "#FFFFFF", 0, true};
  model::PictureRecolor change_opaque;
  // The old colour in this case carries an opacity of its own, which isn't kept; no field here
  // shows it.
  change_opaque.colorChange = model::ColorChange{"#000000", "#FF0000", std::nullopt, false};
  model::PictureRecolor lum;
  // Thousandths of a percent again, with fractions kept: -10500 / 1000 = -10.5.
  lum.brightness = 20.0;
  lum.contrast = -10.5;
  model::PictureRecolor bright_only;
  bright_only.brightness = 1.0;

  // A zero brightness or contrast is stored as none, and when both are zero there is no
  // recolouring at all. a:alphaModFix changes opacity, which has its own field, so it must not
  // count as recolouring either.
  const std::pair<std::string, std::optional<model::PictureRecolor>> cases[] = {
      {"<a:grayscl/>", gray},
      {R"(<a:duotone><a:schemeClr val="accent1"/><a:srgbClr val="FFFFFF"/></a:duotone>)", duotone},
      {R"(<a:clrChange useA="0"><a:clrFrom><a:srgbClr val="FFFFFF"/></a:clrFrom><a:clrTo><a:srgbClr val="FFFFFF"><a:alpha val="0"/></a:srgbClr></a:clrTo></a:clrChange>)",
       change},
      {R"(<a:clrChange><a:clrFrom><a:srgbClr val="000000"><a:alpha val="50000"/></a:srgbClr></a:clrFrom><a:clrTo><a:srgbClr val="FF0000"/></a:clrTo></a:clrChange>)",
       change_opaque},
      {R"(<a:lum bright="20000" contrast="-10500"/>)", lum},
      {R"(<a:lum bright="1000" contrast="0"/>)", bright_only},
      {R"(<a:lum bright="0" contrast="0"/>)", std::nullopt},
      {R"(<a:alphaModFix amt="50000"/>)", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [blip, expected] : cases) {
    Pic pic;
    pic.blip_fill = blip_fill_with(blip);
    PictureRead r = read(c, pic);
    EXPECT_EQ(r.picture().recolor, expected) << blip;
    EXPECT_TRUE(r.notes.approximated.empty()) << blip;
  }
}

TEST(PictureReader, RecolouringThatCannotBeKeptIsNoted) {
  Context c;
  // phClr stands for a colour that the using shape supplies, so it has no value here. The
  // grayscale beside it would be usable alone, which lets the cases show what happens to it.
  const std::string unresolved_duotone =
      R"(<a:grayscl/><a:duotone><a:schemeClr val="phClr"/><a:srgbClr val="FFFFFF"/></a:duotone>)";
  const std::string unresolved_change =
      R"(<a:clrChange><a:clrFrom><a:srgbClr val="000000"/></a:clrFrom><a:clrTo><a:schemeClr val="nothing"/></a:clrTo></a:clrChange>)";
  struct Case {
    std::string blip;
    std::vector<std::string> kinds;
    bool grayscale;
  };
  // A colour that can't be resolved drops the whole recolouring, grayscale included, whichever
  // comes first. An effect that the model lacks costs just itself, so grayscale survives beside
  // a:biLevel. A duotone with one colour counts as such an effect and not as a colour problem.
  const Case cases[] = {
      {unresolved_duotone, {"picture-recolor-color"}, false},
      {unresolved_change + "<a:grayscl/>", {"picture-recolor-color"}, false},
      {R"(<a:biLevel thresh="50000"/><a:grayscl/>)", {"picture-blip-effect"}, true},
      {R"(<a:duotone><a:srgbClr val="000000"/></a:duotone>)", {"picture-blip-effect"}, false},
      {R"(<a:biLevel thresh="50000"/>)" + unresolved_duotone, {"picture-blip-effect", "picture-recolor-color"}, false},
  };
  for (const Case& test : cases) {
    Pic pic;
    pic.blip_fill = blip_fill_with(test.blip);
    PictureRead r = read(c, pic);
    ASSERT_EQ(r.elements.size(), 1u) << test.blip;
    // Grayscale is the one recolouring that can survive in these cases, so its flag also says
    // whether the field is set.
    EXPECT_EQ(r.picture().recolor.has_value(), test.grayscale) << test.blip;
    std::vector<std::string> kinds;
    for (const LoadNote& note : r.notes.approximated) {
      kinds.push_back(note.kind);
      EXPECT_EQ(note.name, "Picture 4");
    }
    // Compared as an ordered list: the effect note comes before the colour note when one blip
    // causes both.
    EXPECT_EQ(kinds, test.kinds) << test.blip;
  }
}

TEST(PictureReader, TheWalkerReadsPictures) {
  Context c;
  Pic pic;
  auto tree = markup("<p:spTree>" + pic.text() + "</p:spTree>");
  LoadNotes notes;
  // The picture is now found by its element inside a p:spTree rather than handed over, which
  // checks that the walker passes p:pic on to the picture reader.
  std::vector<model::Element> elements = read_shape_tree(c.context, tree.node(), PlaceholderMode::Keep, notes);
  ASSERT_EQ(elements.size(), 1u);
  EXPECT_EQ(std::get<model::PictureElement>(elements[0]).mediaId, "/ppt/media/image1.png");
}

TEST(PictureReader, WholeDeckPlaceholderPictureAndVideo) {
  testing::DeckFixture f;
  // The layout's placeholder carries the box that the slide's placeholder picture leaves out; type
  // and index match between the two.
  const std::string layout_pic = testing::placeholder_sp(
      "2", R"(<p:ph type="pic" idx="1"/>)", "",
      R"(<p:spPr><a:xfrm><a:off x="100" y="200"/><a:ext cx="300" cy="400"/></a:xfrm></p:spPr>)");
  f.parts["/ppt/slideLayouts/slideLayout1.xml"] = testing::layout_xml("Picture", layout_pic);
  const std::string placeholder_pic =
      R"(<p:pic><p:nvPicPr><p:cNvPr id="4" name="Picture Placeholder 3"/><p:cNvPicPr/><p:nvPr><p:ph type="pic" idx="1"/></p:nvPr></p:nvPicPr>)"
      R"(<p:blipFill><a:blip r:embed="rId2"/><a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr/></p:pic>)";
  // The group lies far from the layout's box and doubles its content, so a box wrongly mapped
  // through it would show. The group gives no element of its own; it appears as the "slide1-g7" on
  // its picture.
  const std::string group =
      R"(<p:grpSp><p:nvGrpSpPr><p:cNvPr id="7" name="Group 6"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>)"
      R"(<p:grpSpPr><a:xfrm><a:off x="5000" y="5000"/><a:ext cx="20" cy="20"/><a:chOff x="0" y="0"/><a:chExt cx="10" cy="10"/></a:xfrm></p:grpSpPr>)" +
      placeholder_pic + "</p:grpSp>";
  // The r:link leads to a file outside the package, so the video depends on the embed of
  // p14:media. Its shape id 5 is the target that the timing below names.
  const std::string video =
      R"(<p:pic><p:nvPicPr><p:cNvPr id="5" name="Movie 4"/><p:cNvPicPr/><p:nvPr><a:videoFile r:link="rId3"/>)" +
      p14_media(R"( r:embed="rId4")", R"(<p14:trim end="2500"/>)") +
      R"(</p:nvPr></p:nvPicPr><p:blipFill><a:blip r:embed="rId2"/><a:stretch><a:fillRect/></a:stretch></p:blipFill>)"
      R"(<p:spPr><a:xfrm><a:off x="1" y="2"/><a:ext cx="3" cy="4"/></a:xfrm></p:spPr></p:pic>)";
  // Has the same outside link but no embed to fall back on, so it ends up as a picture without
  // media.
  const std::string linked_video =
      R"(<p:pic><p:nvPicPr><p:cNvPr id="6" name="Movie 5"/><p:cNvPicPr/><p:nvPr><a:videoFile r:link="rId3"/></p:nvPr></p:nvPicPr>)"
      R"(<p:blipFill><a:blip r:embed="rId2"/></p:blipFill><p:spPr><a:xfrm><a:off x="1" y="2"/><a:ext cx="3" cy="4"/></a:xfrm></p:spPr></p:pic>)";
  // The volume is stored apart from the picture, in the slide's timing tree, and reaches the media
  // link through spid="5".
  const std::string timing =
      R"(<p:timing><p:tnLst><p:par><p:cTn id="1" nodeType="tmRoot"><p:childTnLst><p:video><p:cMediaNode vol="80000">)"
      R"(<p:cTn id="2" fill="hold"/><p:tgtEl><p:spTgt spid="5"/></p:tgtEl></p:cMediaNode></p:video></p:childTnLst></p:cTn></p:par></p:tnLst></p:timing>)";
  f.parts["/ppt/slides/slide1.xml"] = testing::slide_xml(
      group + video + linked_video, R"( xmlns:p14="http://schemas.microsoft.com/office/powerpoint/2010/main")");
  // Has to follow the assignment of the slide's text, since it puts the timing in front of that
  // text's closing tag.
  f.replace("/ppt/slides/slide1.xml", "</p:sld>", timing + "</p:sld>");
  f.add_rels("/ppt/slides/_rels/slide1.xml.rels",
             {{"rId2", "image", "../media/image1.png"},
              {"rId3", "video", "file:///C:/movie.mp4", true},
              {"rId4", "http://schemas.microsoft.com/office/2007/relationships/media", "../media/media1.mp4"}});
  // These bytes are no image, and the load still succeeds: the reader refers to the part by name
  // and doesn't decode it.
  f.parts["/ppt/media/image1.png"] = "not really a picture";

  auto result = read_presentation(f.package(), "Deck");
  ASSERT_TRUE(result.ok()) << display_read_error(result.error());
  const LoadResult& load = result.value();
  const std::vector<model::Element>& elements = load.deck.slides.at(0).elements;
  ASSERT_EQ(elements.size(), 3u);

  const auto& placed = std::get<model::PictureElement>(elements[0]);
  EXPECT_EQ(placed.id, "slide1-4");
  EXPECT_EQ(placed.groupId, "slide1-g7");
  // Exactly the layout's box, although the picture sits inside the group.
  EXPECT_EQ(placed.transform, (model::Transform{100, 200, 300, 400, 0}));
  EXPECT_EQ(placed.mediaId, "/ppt/media/image1.png");

  const auto& movie = std::get<model::PictureElement>(elements[1]);
  ASSERT_TRUE(movie.media.has_value());
  EXPECT_EQ(movie.media->mediaId, "/ppt/media/media1.mp4");
  EXPECT_EQ(movie.media->trimEnd, 2500u);
  EXPECT_EQ(movie.media->volume, 80000u);

  EXPECT_FALSE(std::get<model::PictureElement>(elements[2]).media.has_value());
  // Just the video without an embed is noted. The first one also has an outside link, but its
  // embed took precedence, so nothing was lost.
  const std::vector<LoadNote> linked{{"slide1", "media-linked", "Movie 5"}};
  EXPECT_EQ(load.approximated, linked);
  EXPECT_TRUE(load.skipped.empty());
}

// ---- link checks ------------------------------------------------------------

TEST(LinkChecks, OneNoteForTheFirstActionWithoutModelForm) {
  Context c;
  const std::string custom_show = R"(<a:hlinkClick r:id="" action="ppaction://customshow?id=0"/>)";
  const std::string program = R"(<a:hlinkClick r:id="" action="ppaction://program"/>)";
  const std::string url = R"(<a:hlinkClick r:id="rIdUrl"/>)";
  // Puts one piece of markup on the shape itself and one on its single text run, the two places
  // where a click action may stand.
  auto shape = [](std::string_view on_shape, std::string_view in_run) {
    return R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="Shape 2">)" + std::string(on_shape) +
           R"(</p:cNvPr><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:p><a:r><a:rPr>)" +
           std::string(in_run) + "</a:rPr><a:t>x</a:t></a:r></a:p></p:txBody></p:sp>";
  };
  struct Case {
    std::string shape;
    size_t notes;
  };
  // Two bad actions still give one note. A slide relationship without the jump action is noted,
  // and so is a click with an empty id that just plays a sound. The media action stays quiet,
  // hover actions aren't checked, and an hlinkClick with the p: prefix is a different element.
  const Case cases[] = {
      {shape("", custom_show), 1},
      {shape(program, custom_show), 1},
      {shape(url, ""), 0},
      {shape(url, R"(<a:hlinkClick r:id="" action="ppaction://media"/>)"), 0},
      {shape("", R"(<a:hlinkClick r:id="rIdSlide"/>)"), 1},
      {shape("", R"(<a:hlinkClick r:id=""><a:snd r:embed="rIdAud" name="x"/></a:hlinkClick>)"), 1},
      {shape("", R"(<a:hlinkHover r:id="" action="ppaction://program"/>)"), 0},
      {shape("", R"(<p:hlinkClick r:id="" action="ppaction://program"/>)"), 0},
      {shape("", ""), 0},
  };
  for (const Case& test : cases) {
    auto m = markup(test.shape);
    LoadNotes notes;
    // The caller supplies the shape's name, which goes into the note as given. Notes are collected
    // in a fresh object for each case, so the counts don't add up across cases.
    check_link_actions(c.context, m.node(), "Shape 2", notes);
    ASSERT_EQ(notes.approximated.size(), test.notes) << test.shape;
    if (test.notes) {
      EXPECT_EQ(notes.approximated[0], (LoadNote{"slide1", "link-action", "Shape 2"}));
    }
    EXPECT_TRUE(notes.skipped.empty());
  }
}

}  // namespace
}  // namespace slides::pptx
