// The geometry and fill a layout placeholder passes on: an empty placeholder
// on a filled one, and a placeholder relaid onto a new binding: the saved
// package must draw what the session shows.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/json/write.h"
#include "cli/layout_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::placeholder_sp;
using roundtrip::expect_save_keeps_deck;
using roundtrip::params;
using roundtrip::take;
using roundtrip::snapshot_deck;
using layout_reopen::box;
using layout_reopen::kBodyBox;
using layout_reopen::text_body;
using layout_reopen::deck_of;
using layout_reopen::open;
using layout_reopen::saved_deck;
using layout_reopen::layout_id;
using layout_reopen::elements_of;
using layout_reopen::field;
using layout_reopen::expect_same_fields;
using layout_reopen::kContentTree;
using layout_reopen::saved_package;

// The p:spPr of the slide part's shape of that id.
std::string shape_properties(const opc::Package& package, std::string_view part, std::string_view id) {
  const std::string* text = nullptr;
  if (auto found = package.parts.find(part); found != package.parts.end()) text = &found->second.str();
  if (text == nullptr) return "<no part>";
  const size_t shape = text->find("<p:cNvPr id=\"" + std::string(id) + "\"");
  const size_t from = text->find("<p:spPr", shape);
  if (shape == std::string::npos || from == std::string::npos) return "<no shape>";
  const size_t empty = text->find("/>", from);
  const size_t closed = text->find("</p:spPr>", from);
  if (empty != std::string::npos && text->find('>', from) == empty + 1) return text->substr(from, empty + 2 - from);
  return text->substr(from, closed + 9 - from);
}

// An empty body placeholder that a new slide, a layout change or a reset
// gives a slide, on a layout whose body placeholder is a filled rounded
// rectangle, shows that fill and geometry and leaves them to the layout in the
// file: an added one is written <p:spPr/>, a rebound one keeps no geometry or
// fill of its own, a reset one loses the fill it had.
TEST(LayoutSaveReopen, AnEmptyPlaceholderOnAFilledLayoutPlaceholderShowsItsFillAndShape) {
  const std::string filled_body = placeholder_sp(
      "3", R"(<p:ph idx="1"/>)", "<a:lstStyle/><a:p><a:endParaRPr/></a:p>",
      R"(<p:spPr><a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val="FFFF99"/></a:solidFill></p:spPr>)");
  const std::string filled_layout = placeholder_sp("2", R"(<p:ph type="title"/>)") + filled_body;
  const std::string title = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title"));
  const std::string own_fill = placeholder_sp(
      "3", R"(<p:ph idx="1"/>)", text_body("Body"),
      R"(<p:spPr><a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></p:spPr>)");
  struct Case {
    std::string name;
    std::string deck;
    std::string op;
    std::string params;  // {layout} stands for the second layout's id
    size_t slide;        // where the body shows afterwards
    std::string part;    // the saved part that holds it
  };
  const std::vector<Case> cases = {
      {"added by a new slide", deck_of({{"Title Only", placeholder_sp("2", R"(<p:ph type="title"/>)")},
                                        {"Filled", filled_layout}}, title),
       "slide_add", R"({"layoutId":"{layout}"})", 1, "/ppt/slides/slide2.xml"},
      {"added by a layout change", deck_of({{"Title Only", placeholder_sp("2", R"(<p:ph type="title"/>)")},
                                            {"Filled", filled_layout}}, title),
       "slide_apply_layout", R"({"slideId":"slide1","layoutId":"{layout}"})", 0, "/ppt/slides/slide1.xml"},
      {"rebound by a layout change", deck_of({{"Plain", kContentTree}, {"Filled", filled_layout}},
                                             title + placeholder_sp("3", R"(<p:ph idx="1"/>)")),
       "slide_apply_layout", R"({"slideId":"slide1","layoutId":"{layout}"})", 0, "/ppt/slides/slide1.xml"},
      {"reset", deck_of({{"Filled", filled_layout}, {"Plain", kContentTree}}, title + own_fill), "slide_reset",
       R"({"slideIds":["slide1"]})", 0, "/ppt/slides/slide1.xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session session = open(c.deck);
    std::string params = c.params;
    if (const size_t at = params.find("{layout}"); at != std::string::npos) {
      params.replace(at, 8, layout_id(snapshot_deck(session), 1));
    }
    take(session, c.op, params);
    const json::Value shown = snapshot_deck(session);
    ASSERT_EQ(field(shown, c.slide, 1, "placeholder"), R"("body")");
    EXPECT_EQ(field(shown, c.slide, 1, "fill"), R"("#FFFF99")");
    EXPECT_EQ(field(shown, c.slide, 1, "preset"), R"("roundRect")");
    const std::string id = json::to_compact(*elements_of(shown, c.slide).at(1).get("id"));
    const std::string shape_id = id.substr(id.find('-') + 1, id.size() - id.find('-') - 2);
    const std::string written = shape_properties(saved_package(session), c.part, shape_id);
    ASSERT_EQ(written.rfind("<p:spPr", 0), 0u) << written;
    EXPECT_EQ(written.find("Geom"), std::string::npos) << written;
    EXPECT_EQ(written.find("Fill"), std::string::npos) << written;
    if (c.op == "slide_add") {
      EXPECT_EQ(written, "<p:spPr/>");
    }
    expect_save_keeps_deck(session, c.name);
  }
}

// A body filled by its own shape style's reference (fillRef, as PowerPoint
// writes a shape restyled from the gallery) over a layout body that passes on
// a rounded accent1 fill: reset, it shows the layout's geometry and fill, and
// the file draws them: the reference no longer fills it, and its colour is no
// link of the fill the layout passes on.
TEST(LayoutSaveReopen, AResetPlaceholderFilledByItsStyleReferenceShowsItsLayoutsFill) {
  const std::string layout_body = placeholder_sp(
      "3", R"(<p:ph idx="1"/>)", "<a:lstStyle/><a:p><a:endParaRPr/></a:p>",
      R"(<p:spPr><a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom><a:solidFill><a:schemeClr val="accent1"/></a:solidFill></p:spPr>)");
  const std::string styled_body = placeholder_sp(
      "3", R"(<p:ph idx="1"/>)", text_body("Body"),
      R"(<p:spPr/><p:style><a:lnRef idx="2"><a:schemeClr val="accent1"/></a:lnRef><a:fillRef idx="1"><a:schemeClr val="accent1"/></a:fillRef><a:effectRef idx="0"><a:schemeClr val="accent1"/></a:effectRef><a:fontRef idx="minor"><a:schemeClr val="lt1"/></a:fontRef></p:style>)");
  Session session = open(deck_of({{"Filled", placeholder_sp("2", R"(<p:ph type="title"/>)") + layout_body}},
                                 placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) + styled_body));
  ASSERT_EQ(field(snapshot_deck(session), 0, 1, "preset"), "-");
  take(session, "slide_reset", R"({"slideIds":["slide1"]})");
  const json::Value shown = snapshot_deck(session);
  EXPECT_EQ(field(shown, 0, 1, "preset"), R"("roundRect")");
  EXPECT_EQ(field(shown, 0, 1, "fill"), R"("#4472C4")");
  const json::Value saved = saved_deck(session);
  ASSERT_TRUE(saved.is_object());
  expect_same_fields(shown, saved, {1}, {"preset", "fill", "fillTheme"});
  expect_save_keeps_deck(session, "a reset body filled by its style reference");
}

// A rounded, filled layout title passes its geometry and fill on to a slide
// title with a box of its own; put on another layout whose title is rounded
// and filled otherwise, or plain, the title shows the new layout's geometry
// and fill, and the file draws them: never the fill without its geometry. A
// subtitle that the new layout binds by its idx to a rounded, filled body
// shows that body's geometry and fill.
TEST(LayoutSaveReopen, ARelaidPlaceholderShowsTheGeometryAndFillOfItsNewBinding) {
  auto rounded = [](std::string_view colour, std::string_view xfrm) {
    return "<p:spPr>" + std::string(xfrm) + R"(<a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom><a:solidFill>)" +
           R"(<a:srgbClr val=")" + std::string(colour) + R"("/></a:solidFill></p:spPr>)";
  };
  const std::string own_box =
      R"(<a:xfrm><a:off x="685800" y="304800"/><a:ext cx="7772400" cy="1143000"/></a:xfrm>)";
  const std::string first =
      placeholder_sp("2", R"(<p:ph type="title"/>)", "", rounded("DCE6F2", "")) +
      placeholder_sp("3", R"(<p:ph type="subTitle" idx="1"/>)", "", kBodyBox);
  const std::string other_round =
      placeholder_sp("2", R"(<p:ph type="title"/>)", "",
                     rounded("FFE699", R"(<a:xfrm><a:off x="838200" y="365125"/><a:ext cx="10515600" cy="2325563"/></a:xfrm>)")) +
      placeholder_sp("3", R"(<p:ph idx="1"/>)", "", rounded("C6E0B4", ""));
  const std::string plain = kContentTree;
  const std::string slide =
      placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title"), "<p:spPr>" + own_box + "</p:spPr>") +
      placeholder_sp("3", R"(<p:ph type="subTitle" idx="1"/>)", text_body("Subtitle"), kBodyBox);
  const std::string bytes =
      deck_of({{"Rounded", first}, {"Other Rounded", other_round}, {"Plain", plain}}, slide);
  struct Case {
    size_t layout;
    std::string title_fill;
    std::string subtitle_fill;
  };
  const Case cases[] = {{1, R"("#FFE699")", R"("#C6E0B4")"}, {2, "-", "-"}};
  for (const Case& c : cases) {
    Session session = open(bytes);
    take(session, "slide_apply_layout",
         R"({"slideId":"slide1","layoutId":")" + layout_id(snapshot_deck(session), c.layout) + R"("})");
    const json::Value shown = snapshot_deck(session);
    EXPECT_EQ(field(shown, 0, 0, "fill"), c.title_fill) << c.layout;
    EXPECT_EQ(field(shown, 0, 1, "fill"), c.subtitle_fill) << c.layout;
    const json::Value saved = saved_deck(session);
    ASSERT_TRUE(saved.is_object());
    expect_same_fields(shown, saved, {0, 1}, {"preset", "fill", "transform"});
    expect_save_keeps_deck(session, "relaid onto layout " + std::to_string(c.layout));
  }
}


// A slide title over a filled layout title: one whose part states no fill
// (a:noFill) shows none, as it draws; one that leaves the fill to its layout
// and is then given no fill shows none, and its saved part states none, with
// or without the layout's rounded geometry.
TEST(LayoutSaveReopen, AFillTakenFromAPlaceholderWhoseLayoutPassesOneOnStaysTakenAway) {
  const std::string fill = R"(<a:solidFill><a:srgbClr val="DCE6F2"/></a:solidFill>)";
  const std::string layouts[] = {"<p:spPr>" + fill + "</p:spPr>",
                                 R"(<p:spPr><a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom>)" + fill + "</p:spPr>"};
  for (const std::string& layout_title : layouts) {
    SCOPED_TRACE(layout_title);
    const std::string tree = placeholder_sp("2", R"(<p:ph type="title"/>)", "", layout_title) +
                             placeholder_sp("3", R"(<p:ph idx="1"/>)", "", kBodyBox);
    const std::string stated = deck_of(
        {{"Filled", tree}}, placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title"), "<p:spPr><a:noFill/></p:spPr>"));
    Session read = open(stated);
    EXPECT_EQ(field(snapshot_deck(read), 0, 0, "fill"), "-");
    EXPECT_EQ(field(snapshot_deck(read), 0, 0, "preset"), "-");

    Session session = open(deck_of({{"Filled", tree}}, placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title"))));
    ASSERT_EQ(field(snapshot_deck(session), 0, 0, "fill"), R"("#DCE6F2")");
    take(session, "element_update", R"({"slideId":"slide1","elementId":"slide1-2","fill":null})");
    const json::Value shown = snapshot_deck(session);
    EXPECT_EQ(field(shown, 0, 0, "fill"), "-");
    const std::string written = shape_properties(saved_package(session), "/ppt/slides/slide1.xml", "2");
    EXPECT_NE(written.find("<a:noFill/>"), std::string::npos) << written;
    const json::Value saved = saved_deck(session);
    ASSERT_TRUE(saved.is_object());
    expect_same_fields(shown, saved, {0}, {"preset", "fill", "transform"});
    expect_save_keeps_deck(session, "no fill");
  }
}

// A layout placeholder stating a plain rectangle, or no fill, over a master
// placeholder drawn as a filled rounded rectangle passes on a plain box: a new
// slide's title, and a reset one that had a fill of its own, show neither the
// master's fill nor its geometry, as the saved slides draw them.
TEST(LayoutSaveReopen, ALayoutPlaceholderStatingAPlainBoxPassesOnNoneOfItsMastersLook) {
  const std::string master_tree =
      placeholder_sp("2", R"(<p:ph type="title"/>)", "",
                     R"(<p:spPr><a:xfrm><a:off x="457200" y="274638"/><a:ext cx="8229600" cy="1143000"/></a:xfrm>)"
                     R"(<a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val="4F81BD"/></a:solidFill></p:spPr>)") +
      placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "", kBodyBox);
  const std::string plain[] = {R"(<p:spPr><a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:noFill/></p:spPr>)",
                               R"(<p:spPr><a:noFill/></p:spPr>)"};
  for (const std::string& layout_title : plain) {
    SCOPED_TRACE(layout_title);
    const std::string tree = placeholder_sp("2", R"(<p:ph type="title"/>)", "", layout_title) +
                             placeholder_sp("3", R"(<p:ph idx="1"/>)", "", kBodyBox);
    const std::string bytes = deck_of(
        {{"Plain", tree}},
        placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title"),
                       R"(<p:spPr><a:solidFill><a:srgbClr val="C0504D"/></a:solidFill></p:spPr>)"),
        "<p:titleStyle/><p:bodyStyle/><p:otherStyle/>", master_tree);
    Session session = open(bytes);
    ASSERT_EQ(field(snapshot_deck(session), 0, 0, "fill"), R"("#C0504D")");
    take(session, "slide_reset", R"({"slideIds":["slide1"]})");
    take(session, "slide_add", R"({"layoutId":")" + layout_id(snapshot_deck(session), 0) + R"("})");
    const json::Value shown = snapshot_deck(session);
    for (size_t slide : {0u, 1u}) {
      EXPECT_EQ(field(shown, slide, 0, "fill"), "-") << slide;
      EXPECT_EQ(field(shown, slide, 0, "preset"), "-") << slide;
    }
    expect_save_keeps_deck(session, "a plain layout box over a filled master placeholder");
  }
}

}  // namespace
}  // namespace slides::cli
