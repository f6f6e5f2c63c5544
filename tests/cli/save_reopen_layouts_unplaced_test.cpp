// Placeholders a read of the saved slide cannot place on their layout (two
// bodies without idx, a slide number on a layout without one): they still read
// back, and the save declares what such a read does not give them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json/write.h"
#include "cli/layout_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"
#include "support/media_bytes.h"

namespace slides::cli {

namespace unplaced_pictures {

// A picture of /ppt/media/image1.png (the slide's rId2) without a box of its
// own, filling the placeholder `ph` ("": none).
std::string boxless_picture(std::string_view id, std::string_view name, std::string_view ph) {
  const std::string nv_pr = ph.empty() ? "<p:nvPr/>" : "<p:nvPr>" + std::string(ph) + "</p:nvPr>";
  return R"(<p:pic><p:nvPicPr><p:cNvPr id=")" + std::string(id) + R"(" name=")" + std::string(name) +
         R"("/><p:cNvPicPr><a:picLocks noGrp="1"/></p:cNvPicPr>)" + nv_pr +
         R"(</p:nvPicPr><p:blipFill><a:blip r:embed="rId2"/><a:stretch><a:fillRect/></a:stretch></p:blipFill>)"
         R"(<p:spPr/></p:pic>)";
}

// The deck's package with the picture its slide relates as rId2.
std::string with_slide_picture(const std::string& bytes) {
  auto package = opc::open_package(bytes);
  EXPECT_TRUE(package.ok());
  if (!package.ok()) return {};
  const std::string rels_part = "/ppt/slides/_rels/slide1.xml.rels";
  std::string rels(opc::part_text(package.value(), rels_part).value());
  rels.insert(rels.rfind("</Relationships>"),
              R"(<Relationship Id="rId2" )"
              R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" )"
              R"(Target="../media/image1.png"/>)");
  opc::put_part(package.value(), rels_part, rels);
  opc::put_part(package.value(), "/ppt/media/image1.png", slides::testing::png_bytes(3, 2));
  auto zip = opc::package_to_zip(package.value());
  EXPECT_TRUE(zip.ok());
  return zip.ok() ? zip.value() : std::string();
}

}  // namespace unplaced_pictures

namespace {

using pptx::testing::placeholder_sp;
using roundtrip::expect_save_keeps_deck;
using roundtrip::ok;
using roundtrip::take;
using roundtrip::reply;
using roundtrip::request;
using roundtrip::snapshot_deck;
using layout_reopen::box;
using layout_reopen::text_body;
using layout_reopen::deck_of;
using layout_reopen::open;
using layout_reopen::saved_deck;
using layout_reopen::layout_id;
using layout_reopen::elements_of;
using layout_reopen::field;
using layout_reopen::expect_same_fields;
using layout_reopen::kContentTree;
using layout_reopen::placeholder_with_body_pr;

// Placeholders a read of the saved slide could not place on their layout
// still read back: two bodies without idx, which a read binds to neither of
// the new layout's two such bodies, and a slide number on a layout and master
// without one. The bodies' looks, which such a read does not give them, are
// reported unsaved.
TEST(LayoutSaveReopen, PlaceholdersWithoutABoxOnTheirLayoutReadBack) {
  const std::string body = R"(<p:ph type="body"/>)";
  const std::string number = R"(<p:ph type="sldNum" sz="quarter" idx="12"/>)";
  const std::string numbered = placeholder_sp("2", R"(<p:ph type="title"/>)") + placeholder_sp("3", body) +
                               placeholder_sp("4", number, "", box(8610600, 6356350, 2743200, 365125));
  const std::string two_bodies = placeholder_sp("2", R"(<p:ph type="title"/>)") +
                                 placeholder_sp("3", body, "", box(838200, 1825625, 5000000, 4351338)) +
                                 placeholder_sp("4", body, "", box(6000000, 1825625, 5000000, 4351338));
  const std::string slide =
      placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) + placeholder_sp("3", body, text_body("One")) +
      placeholder_sp("5", body, text_body("Two")) +
      placeholder_sp("4", number,
                     R"(<a:lstStyle/><a:p><a:fld id="{B6F15528-21DE-4FAA-801E-634DDDAF4B2B}" type="slidenum">)"
                     R"(<a:rPr lang="en-US"/><a:t>1</a:t></a:fld></a:p>)");
  Session session = open(deck_of({{"Numbered", numbered}, {"Two Bodies", two_bodies}}, slide));
  const json::Value before = snapshot_deck(session);
  ASSERT_EQ(elements_of(before, 0).size(), 4u);
  take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":")" + layout_id(before, 1) + R"("})");
  const json::Value shown = snapshot_deck(session);
  ASSERT_EQ(elements_of(shown, 0).size(), 4u);
  // Neither the bodies nor the number take a box from the layout now.
  for (size_t element = 1; element < 4; ++element) EXPECT_EQ(field(shown, 0, element, "inherited"), "false") << element;
  const json::Value saved = reply(session, request("deck_save", {}));
  const std::string unsaved = json::to_compact(*saved.get("unsaved"));
  for (size_t element = 1; element < 3; ++element) {
    EXPECT_NE(unsaved.find(elements_of(shown, 0).at(element).get("id")->as_string()), std::string::npos) << unsaved;
  }
  const json::Value reread = saved_deck(session);
  ASSERT_TRUE(reread.is_object());
  ASSERT_EQ(elements_of(reread, 0).size(), elements_of(shown, 0).size());
  expect_same_fields(shown, reread, {0, 1, 2, 3}, {"placeholder", "transform", "inherited", "text"});
  EXPECT_EQ(field(reread, 0, 3, "style"), field(shown, 0, 3, "style"));
}

// A picture filling a placeholder that a read could not place (its layout
// has no placeholder of its idx and kind with a box, or two it might bind to)
// is left out of the session and stays in its slide's part. On a layout
// whose placeholder of its idx has a box a read of the saved slide places it,
// where the session shows none: the save declares it. A picture that fills
// no placeholder and has no box of its own no layout places: it stays out of
// both, with nothing to declare.
TEST(LayoutSaveReopen, PicturePlaceholdersTheReadCouldNotPlaceAreDeclaredOnAnotherLayout) {
  using unplaced_pictures::boxless_picture;
  const std::string pictured = placeholder_sp("2", R"(<p:ph type="title"/>)") +
                               placeholder_sp("3", R"(<p:ph type="pic" idx="10"/>)", "",
                                              box(2743200, 2057400, 3657600, 2743200));
  const std::string two_pictures = placeholder_sp("2", R"(<p:ph type="title"/>)") +
                                   placeholder_sp("3", R"(<p:ph type="pic"/>)", "", box(838200, 1825625, 5000000, 4351338)) +
                                   placeholder_sp("4", R"(<p:ph type="pic"/>)", "", box(6000000, 1825625, 5000000, 4351338));
  struct Case {
    std::string first_layout;  // the one the slide is on
    std::string ph;            // the picture's
    std::string note;          // the one the read left it out with
  };
  const Case cases[] = {
      {placeholder_sp("2", R"(<p:ph type="title"/>)"), R"(<p:ph type="pic" sz="quarter" idx="10"/>)",
       "picture-without-geometry"},
      {two_pictures, R"(<p:ph type="pic" idx="10"/>)", "picture-ambiguous"},
  };
  for (const Case& c : cases) {
    const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) +
                              boxless_picture("3", "Placed Picture", c.ph) +
                              boxless_picture("4", "Loose Picture", "");
    Session session = open(unplaced_pictures::with_slide_picture(
        deck_of({{"Title Only", c.first_layout}, {"Picture", pictured}}, slide)));
    ASSERT_EQ(elements_of(snapshot_deck(session), 0).size(), 1u) << c.note;
    take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":"slideLayout2"})");
    const json::Value shown = snapshot_deck(session);
    const json::Value saved = reply(session, request("deck_save", {}));
    ASSERT_TRUE(ok(saved));
    const std::string unsaved = json::to_compact(*saved.get("unsaved"));
    EXPECT_NE(unsaved.find(R"({"kind":")" + c.note + R"(","location":"slide1","name":"Placed Picture"})"),
              std::string::npos)
        << c.note << " " << unsaved;
    EXPECT_EQ(unsaved.find("Loose Picture"), std::string::npos) << c.note << " " << unsaved;
    // A read of the saved slide gives the picture the new layout's box.
    const json::Value reread = saved_deck(session);
    ASSERT_TRUE(reread.is_object());
    const json::Array& read_back = elements_of(reread, 0);
    ASSERT_EQ(read_back.size(), elements_of(shown, 0).size() + 1) << c.note;
    const auto picture = std::find_if(read_back.begin(), read_back.end(), [](const json::Value& element) {
      return element.get("kind")->as_string() == "picture";
    });
    ASSERT_NE(picture, read_back.end()) << c.note;
    EXPECT_EQ(json::to_compact(*picture->get("transform")),
              R"({"height":2743200,"rotation":0.0,"width":3657600,"x":2743200,"y":2057400})")
        << c.note;
  }
}

// A slide added on a layout with two body placeholders without idx: the
// session shows each new body the layout's autofit, insets and size, which a
// read of the file, binding neither, does not give them; the save declares
// them. A slide on it reset keeps its body bound to neither, as a read binds
// it: none of the layout's looks, nothing to declare.
TEST(LayoutSaveReopen, BodiesThatAReadBindsToNoneOfTwoEqualOnesAreDeclared) {
  const std::string body = R"(<p:ph type="body"/>)";
  const std::string fit = R"(<a:bodyPr lIns="182880" tIns="137160" anchor="ctr"><a:normAutofit/></a:bodyPr>)";
  const std::string sized = R"(<a:lstStyle><a:lvl1pPr><a:defRPr sz="3200"/></a:lvl1pPr></a:lstStyle><a:p><a:endParaRPr/></a:p>)";
  const std::string two_bodies =
      placeholder_sp("2", R"(<p:ph type="title"/>)") +
      placeholder_with_body_pr("3", body, fit, sized, box(838200, 1825625, 5000000, 4351338)) +
      placeholder_with_body_pr("4", body, fit, sized, box(6000000, 1825625, 5000000, 4351338));
  const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) +
                            placeholder_sp("3", body, text_body("One"), box(838200, 1825625, 5000000, 4351338));
  for (std::string_view op : {"slide_add", "slide_reset"}) {
    Session session = open(deck_of({{"Two Bodies", two_bodies}}, slide));
    const std::string layout = layout_id(snapshot_deck(session), 0);
    const json::Value answer = op == "slide_add"
                                   ? take(session, "slide_add", R"({"layoutId":")" + layout + R"("})")
                                   : take(session, "slide_reset", R"({"slideIds":["slide1"]})");
    const json::Value shown = snapshot_deck(session);
    const size_t index = op == "slide_add" ? 1 : 0;
    const json::Array& elements = shown.get("slides")->as_array().at(index).get("elements")->as_array();
    const json::Value saved = reply(session, request("deck_save", {}));
    ASSERT_TRUE(ok(saved));
    const std::string unsaved = json::to_compact(*saved.get("unsaved"));
    for (const json::Value& element : elements) {
      if (element.get("placeholder") == nullptr || element.get("placeholder")->as_string() != "body") continue;
      if (op == "slide_add") {
        EXPECT_NE(unsaved.find(element.get("id")->as_string()), std::string::npos) << op << " " << unsaved;
        continue;
      }
      EXPECT_EQ(unsaved.find(element.get("id")->as_string()), std::string::npos) << op << " " << unsaved;
      EXPECT_TRUE(element.get("body") == nullptr || element.get("body")->is_null()) << json::to_compact(element);
      EXPECT_EQ(element.get("style")->get("fontSize")->to_f64(), 18.0) << json::to_compact(element);
    }
    expect_save_keeps_deck(session, std::string(op) + " on two bodies without idx");
  }
}

// A slide whose two bodies a read could not place (its layout has two bodies
// without idx, they have no box of their own) keeps them in its part when it
// goes onto another layout or its layout changes, where the file may draw
// them: the save declares them.
TEST(LayoutSaveReopen, PlaceholdersTheReadCouldNotPlaceAreDeclaredOnAnotherLayout) {
  const std::string body = R"(<p:ph type="body"/>)";
  const std::string two_bodies = placeholder_sp("2", R"(<p:ph type="title"/>)") +
                                 placeholder_sp("3", body, "", box(838200, 1825625, 5000000, 4351338)) +
                                 placeholder_sp("4", body, "", box(6000000, 1825625, 5000000, 4351338));
  const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) +
                            placeholder_sp("3", body, text_body("One")) + placeholder_sp("4", body, text_body("Two"));
  const std::pair<std::string, std::string> edits[] = {
      {"slide_apply_layout", R"({"slideId":"slide1","layoutId":"slideLayout2"})"},
      {"placeholder_remove", R"({"layoutId":"slideLayout1","kind":"title"})"},
  };
  for (const auto& [op, request_params] : edits) {
    Session session = open(deck_of({{"Two Bodies", two_bodies}, {"Title and Content", kContentTree}}, slide));
    ASSERT_EQ(elements_of(snapshot_deck(session), 0).size(), 1u);
    take(session, op, request_params);
    const json::Value saved = reply(session, request("deck_save", {}));
    ASSERT_TRUE(ok(saved));
    const std::string unsaved = json::to_compact(*saved.get("unsaved"));
    EXPECT_NE(unsaved.find("placeholder-ambiguous"), std::string::npos) << op << " " << unsaved;
    expect_save_keeps_deck(session, op + ": bodies the read left out");
  }
}

// A body of an idx its layout lacks, on a layout of two bodies with idx of
// their own and looks of their own: a read binds it to neither, nor to the
// master's body, and it shows none of their looks. Edits that move it, leave
// it where it is or take one of the two away show what a read of the saved
// slide gives it then: on a layout without a body the master's (bottom,
// bold), on the layout left with one body that body's (centred, 16 pt, at
// the bottom as its master's).
TEST(LayoutSaveReopen, ABodyBoundToNoneOfSeveralShowsWhatTheReadGivesItAfterAnEdit) {
  const std::string looked = R"(<a:lstStyle><a:lvl1pPr algn="r"><a:defRPr sz="2400"/></a:lvl1pPr></a:lstStyle>)"
                             R"(<a:p><a:endParaRPr/></a:p>)";
  const std::string centred = R"(<a:lstStyle><a:lvl1pPr algn="ctr"><a:defRPr sz="1600"/></a:lvl1pPr></a:lstStyle>)"
                              R"(<a:p><a:endParaRPr/></a:p>)";
  const std::string two_bodies =
      placeholder_sp("2", R"(<p:ph type="title"/>)") +
      placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", looked, box(838200, 1825625, 5000000, 4351338)) +
      placeholder_sp("4", R"(<p:ph type="body" idx="2"/>)", centred, box(6000000, 1825625, 5000000, 4351338));
  const std::string title_only = placeholder_sp("2", R"(<p:ph type="title"/>)");
  const std::string master =
      placeholder_sp("2", R"(<p:ph type="title"/>)", "", layout_reopen::kTitleBox) +
      placeholder_with_body_pr("3", R"(<p:ph type="body" idx="1"/>)", R"(<a:bodyPr anchor="b"/>)",
                               R"(<a:lstStyle/><a:p><a:endParaRPr/></a:p>)", layout_reopen::kBodyBox);
  const std::string styles = R"(<p:titleStyle/><p:bodyStyle><a:lvl1pPr><a:defRPr b="1"/></a:lvl1pPr></p:bodyStyle>)"
                             R"(<p:otherStyle/>)";
  const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) +
                            placeholder_sp("3", R"(<p:ph type="body" idx="13"/>)", text_body("Unbound body"),
                                           box(838200, 5000000, 5000000, 762000));
  struct Case {
    std::string op;
    std::string params;
    std::string anchor;  // the body's, as a read of the saved slide gives it ("-": top)
    std::string align;   // "-": left
  };
  const Case cases[] = {
      {"slide_apply_layout", R"({"slideId":"slide1","layoutId":"slideLayout2"})", R"("bottom")", "-"},
      {"paragraph_format", R"({"slideId":"slide1","elementId":"slide1-3","align":null})", "-", "-"},
      {"placeholder_remove", R"({"layoutId":"slideLayout1","kind":"body"})", R"("bottom")", R"("center")"},
  };
  for (const Case& c : cases) {
    Session session = open(deck_of({{"Two Bodies", two_bodies}, {"Title Only", title_only}}, slide, styles, master));
    const json::Value before = snapshot_deck(session);
    ASSERT_EQ(elements_of(before, 0).size(), 2u);
    EXPECT_EQ(field(before, 0, 1, "align"), "-");
    take(session, c.op, c.params);
    const json::Value shown = snapshot_deck(session);
    EXPECT_EQ(field(shown, 0, 1, "anchor"), c.anchor) << c.op;
    EXPECT_EQ(field(shown, 0, 1, "align"), c.align) << c.op;
    expect_save_keeps_deck(session, c.op + " on a body bound to none of two");
  }
}

// A body put on a layout whose placeholder of its idx is a clip art
// placeholder (a shape the deck does not list) draws what that shape states of
// a geometry and fill: a plain box where it states a rectangle, the master
// body's filled rounded box where it states nothing, each as the session shows
// it and a read of the saved slide gives it back.
TEST(LayoutSaveReopen, ABodyBoundToAnUnlistedShapeDrawsTheBoxThatShapeStates) {
  const std::string rounded = R"(<p:spPr><a:xfrm><a:off x="457200" y="1600200"/><a:ext cx="8229600" cy="1143000"/>)"
                              R"(</a:xfrm><a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom><a:solidFill>)"
                              R"(<a:srgbClr val="F79646"/></a:solidFill></p:spPr>)";
  const std::string master = placeholder_sp("2", R"(<p:ph type="title"/>)", "", layout_reopen::kTitleBox) +
                             placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "", rounded);
  const std::string slide_box = box(2743200, 2057400, 3657600, 2743200);
  const std::string content = placeholder_sp("2", R"(<p:ph type="title"/>)") +
                              placeholder_sp("3", R"(<p:ph type="body" sz="quarter" idx="10"/>)", "", slide_box);
  const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) +
                            placeholder_sp("3", R"(<p:ph type="body" sz="quarter" idx="10"/>)", text_body("Body"));
  struct Case {
    std::string clip_art_shape;
    std::string preset;  // the body's on the new layout ("-": none)
  };
  const Case cases[] = {
      {R"(<p:spPr><a:xfrm><a:off x="2743200" y="2057400"/><a:ext cx="3657600" cy="2743200"/></a:xfrm>)"
       R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr>)",
       "-"},
      {slide_box, R"("roundRect")"},
  };
  for (const Case& c : cases) {
    const std::string clip_art =
        placeholder_sp("4", R"(<p:ph type="clipArt" sz="quarter" idx="10"/>)", "", c.clip_art_shape);
    Session session = open(deck_of({{"Content", content}, {"Clip Art", clip_art}}, slide, "<p:titleStyle/><p:bodyStyle/><p:otherStyle/>", master));
    ASSERT_EQ(elements_of(snapshot_deck(session), 0).size(), 2u);
    take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":"slideLayout2"})");
    const json::Value shown = snapshot_deck(session);
    EXPECT_EQ(field(shown, 0, 1, "preset"), c.preset) << c.clip_art_shape;
    expect_save_keeps_deck(session, "a body on a clip art placeholder: " + c.clip_art_shape);
  }
}

// A body bound by its idx to a chart placeholder (a shape the deck does not
// list) drawn as a rounded box filled with a theme colour, its first level
// 20 pt in accent4 and the theme's heading font: the body draws that box with
// no text rectangle and shows that text look, on opening, after an edit of
// its slide and after a change of the theme's colours or fonts (the new
// accents, the new heading font), as a read of the saved slide gives it.
TEST(LayoutSaveReopen, ABodyBoundToAnUnlistedShapeOfItsOwnLookKeepsThatLookThroughEdits) {
  const std::string chart =
      placeholder_sp("2", R"(<p:ph type="title"/>)") +
      placeholder_sp("4", R"(<p:ph type="chart" sz="quarter" idx="10"/>)",
                     R"(<a:lstStyle><a:lvl1pPr><a:defRPr sz="2000"><a:solidFill><a:schemeClr val="accent4"/>)"
                     R"(</a:solidFill><a:latin typeface="+mj-lt"/></a:defRPr></a:lvl1pPr></a:lstStyle>)"
                     R"(<a:p><a:endParaRPr lang="en-US"/></a:p>)",
                     R"(<p:spPr><a:xfrm><a:off x="2743200" y="2057400"/><a:ext cx="3657600" cy="2743200"/>)"
                     R"(</a:xfrm><a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom><a:solidFill>)"
                     R"(<a:schemeClr val="accent2"/></a:solidFill></p:spPr>)");
  const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) +
                            placeholder_sp("3", R"(<p:ph type="body" sz="quarter" idx="10"/>)", text_body("Body"));
  const std::string forward = R"({"slideId":"slide1","elementId":"slide1-2","to":"forward"})";
  struct Case {
    std::vector<std::pair<std::string, std::string>> steps;
    std::vector<std::string> changed;  // the fields of the body that differ from those on opening
  };
  const Case cases[] = {
      {{{"element_arrange", forward}}, {}},
      {{{"theme_colors", R"({"colorsId":"red-violet"})"}, {"element_arrange", forward}}, {"fill", "style"}},
      {{{"theme_fonts", R"({"fontsId":"georgia"})"}, {"element_arrange", forward}}, {"style"}},
  };
  for (const Case& c : cases) {
    Session session = open(deck_of({{"Chart", chart}}, slide));
    const json::Value opened = snapshot_deck(session);
    EXPECT_NE(field(opened, 0, 1, "style").find("20.0"), std::string::npos) << field(opened, 0, 1, "style");
    for (const auto& [operation, params] : c.steps) take(session, operation, params);
    const json::Value shown = snapshot_deck(session);
    const std::string what = c.steps.front().first;
    EXPECT_EQ(field(shown, 0, 0, "preset"), R"("roundRect")") << what;
    EXPECT_EQ(field(shown, 0, 0, "textRect"), "-") << what;
    for (const char* key : {"fill", "style"}) {
      const bool changed = std::find(c.changed.begin(), c.changed.end(), key) != c.changed.end();
      EXPECT_EQ(field(shown, 0, 0, key) != field(opened, 0, 1, key), changed) << what << " " << key;
    }
    expect_save_keeps_deck(session, "a body on a filled rounded chart placeholder after " + what);
  }
}

// A body bound to a chart placeholder its layout's list leaves out, the
// master body's size changed: the shape is saved as it was read, so the body
// shows what a read of it over the edited master gives, as the saved slide
// reads back: the new size where the shape inherits its size, the one it
// states (here the master's old one) where it states one.
TEST(LayoutSaveReopen, ABodyBoundToAnUnlistedShapeFollowsItsMastersSizeChange) {
  const std::string styles =
      R"(<p:titleStyle/><p:bodyStyle><a:lvl1pPr><a:defRPr sz="1800"/></a:lvl1pPr></p:bodyStyle><p:otherStyle/>)";
  const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) +
                            placeholder_sp("3", R"(<p:ph type="body" sz="quarter" idx="10"/>)", text_body("Body"));
  const std::pair<std::string, double> lists[] = {
      {R"(<a:lstStyle><a:lvl1pPr><a:defRPr sz="1800"/></a:lvl1pPr></a:lstStyle>)", 18.0}, {"<a:lstStyle/>", 24.0}};
  for (const auto& [list, size] : lists) {
    const std::string chart =
        placeholder_sp("2", R"(<p:ph type="title"/>)") +
        placeholder_sp("4", R"(<p:ph type="chart" sz="quarter" idx="10"/>)", list + R"(<a:p><a:endParaRPr lang="en-US"/></a:p>)",
                       box(2743200, 2057400, 3657600, 2743200));
    Session session = open(deck_of({{"Chart", chart}}, slide, styles));
    take(session, "placeholder_update",
         R"({"target":{"kind":"master","id":"slideMaster1"},"kind":"body","idx":1,"fontSize":24})");
    const json::Value shown = snapshot_deck(session);
    EXPECT_EQ(shown.get("slides")->as_array().at(0).get("elements")->as_array().at(1).get("style")->get("fontSize")->to_f64(),
              size)
        << list;
    expect_save_keeps_deck(session, "a body on a chart placeholder after its master body's size changed, " + list);
  }
}

// A body bound to a chart placeholder its layout's list leaves out, which
// states no look of its own: it draws its master body's rounded, filled box.
// After an edit of the master body (its size, its box) the page size changes:
// the rounded outline the body shows is drawn again for the rescaled master
// box, and its text follows the new size and the theme, as the saved slide
// reads back.
TEST(LayoutSaveReopen, ABodyBoundToAnUnlistedShapeFollowsItsMasterThroughLaterEdits) {
  const std::string master =
      placeholder_sp("2", R"(<p:ph type="title"/>)", "", layout_reopen::kTitleBox) +
      placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "",
                     R"(<p:spPr><a:xfrm><a:off x="457200" y="1600200"/><a:ext cx="8229600" cy="4525963"/>)"
                     R"(</a:xfrm><a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom><a:solidFill>)"
                     R"(<a:schemeClr val="accent2"/></a:solidFill></p:spPr>)");
  const std::string chart =
      placeholder_sp("2", R"(<p:ph type="title"/>)") +
      placeholder_sp("4", R"(<p:ph type="chart" sz="quarter" idx="10"/>)", "<a:lstStyle/><a:p><a:endParaRPr lang=\"en-US\"/></a:p>",
                     box(2743200, 2057400, 3657600, 2743200));
  const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) +
                            placeholder_sp("3", R"(<p:ph type="body" sz="quarter" idx="10"/>)", text_body("Body"));
  const std::string styles =
      R"(<p:titleStyle/><p:bodyStyle><a:lvl1pPr><a:defRPr sz="1800"/></a:lvl1pPr></p:bodyStyle><p:otherStyle/>)";
  const std::string master_edits[] = {
      R"({"target":{"kind":"master","id":"slideMaster1"},"kind":"body","idx":1,"fontSize":24})",
      R"({"target":{"kind":"master","id":"slideMaster1"},"kind":"body","idx":1,"fontSize":24,)"
      R"("transform":{"x":457200,"y":1600200,"width":6000000,"height":3000000,"rotation":0}})",
  };
  const std::pair<std::string, std::string> later[] = {
      {"page_size_set", R"({"width":12192000,"height":6858000})"},
      {"theme_colors", R"({"colorsId":"red-violet"})"},
      {"theme_fonts", R"({"fontsId":"georgia"})"},
  };
  for (const std::string& edit : master_edits) {
    for (const auto& [operation, params] : later) {
      Session session = open(deck_of({{"Chart", chart}}, slide, styles, master));
      take(session, "placeholder_update", edit);
      take(session, operation, params);
      const std::string what = edit + " then " + std::string(operation);
      const json::Value shown = snapshot_deck(session);
      EXPECT_EQ(field(shown, 0, 1, "preset"), R"("roundRect")") << what;
      EXPECT_EQ(shown.get("slides")->as_array().at(0).get("elements")->as_array().at(1).get("style")->get("fontSize")->to_f64(),
                24.0)
          << what;
      expect_save_keeps_deck(session, "a body on a chart placeholder after " + what);
    }
  }
}

// A master holding two bodies, each with an idx: a read binds a slide's body
// to nothing, not even to its layout's body of its idx, so a new alignment
// and size of that layout body do not reach it, in the session as in the
// saved deck.
TEST(LayoutSaveReopen, ABodyUnderAMasterOfTwoIndexedBodiesTakesNothingFromItsLayoutsBody) {
  const std::string master =
      placeholder_sp("2", R"(<p:ph type="title"/>)", "", layout_reopen::kTitleBox) +
      placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "", layout_reopen::kBodyBox) +
      placeholder_sp("4", R"(<p:ph type="body" idx="20"/>)", "", box(457200, 5029200, 8229600, 1143000));
  const std::string layout = placeholder_sp("2", R"(<p:ph type="title"/>)") +
                             placeholder_sp("3", R"(<p:ph type="body" idx="10"/>)", "",
                                            box(468313, 1628775, 8207375, 4824413));
  const std::string slide =
      placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) +
      placeholder_sp("3", R"(<p:ph type="body" idx="10"/>)", text_body("Body"), box(468313, 1628775, 4103687, 1728217));
  Session session = open(deck_of({{"Content", layout}}, slide, "<p:titleStyle/><p:bodyStyle/><p:otherStyle/>", master));
  ASSERT_EQ(elements_of(snapshot_deck(session), 0).size(), 2u);
  take(session, "placeholder_update",
       R"({"target":{"kind":"layout","id":"slideLayout1"},"kind":"body","idx":10,"fontSize":13,"align":"center"})");
  const json::Value shown = snapshot_deck(session);
  EXPECT_EQ(field(shown, 0, 1, "align"), "-");
  EXPECT_EQ(shown.get("slides")->as_array().at(0).get("elements")->as_array().at(1).get("style")->get("fontSize")->to_f64(),
            18.0);
  expect_save_keeps_deck(session, "a layout body's look under a master of two indexed bodies");
}

}  // namespace
}  // namespace slides::cli
