// The outline of a body that shows its layout's rounded geometry: pasted as a
// text of its own, and through new page sizes, resizes and a fill of its own:
// the saved package must draw what the session shows.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json/write.h"
#include "cli/layout_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::placeholder_sp;
using roundtrip::expect_save_keeps_deck;
using roundtrip::saved_package;
using roundtrip::take;
using roundtrip::snapshot_deck;
using layout_reopen::box;
using layout_reopen::text_body;
using layout_reopen::deck_of;
using layout_reopen::open;
using layout_reopen::layout_id;
using layout_reopen::elements_of;
using layout_reopen::field;

// A layout's title, and its body in a rounded rectangle filled with a colour.
std::string rounded_body_layout() {
  const std::string rounded =
      R"(<p:spPr><a:xfrm><a:off x="838200" y="1825625"/><a:ext cx="10515600" cy="4351338"/></a:xfrm>)"
      R"(<a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val="DCE6F2"/></a:solidFill></p:spPr>)";
  return placeholder_sp("2", R"(<p:ph type="title"/>)") +
         placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "", rounded);
}

// A body that shows its layout's rounded, filled geometry in a box of another
// shape, pasted as a text of its own onto slides of that layout and of a blank
// one: the outline it shows is that of its own box, as the file draws it and
// reads it back, not the layout's.
TEST(LayoutSaveReopen, APastedPlaceholderShowsTheOutlineOfItsOwnBox) {
  const std::string layout = rounded_body_layout();
  const std::string slide = placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", text_body("Rounded"),
                                           box(838200, 1825625, 3000000, 4351338));
  for (size_t target : {0u, 1u}) {
    Session session = open(deck_of({{"Rounded Body", layout}, {"Blank", ""}}, slide));
    const json::Value deck = snapshot_deck(session);
    const json::Value& body = elements_of(deck, 0).at(0);
    ASSERT_EQ(body.get("preset")->as_string(), "roundRect");
    const json::Value added = take(session, "slide_add", R"({"layoutId":")" + layout_id(deck, target) + R"("})");
    take(session, "element_paste",
         R"({"slideId":")" + added.get("slide")->get("id")->as_string() + R"(","elements":[)" + json::to_compact(body) +
             "]}");
    const json::Value shown = snapshot_deck(session);
    const json::Value& copy = elements_of(shown, 1).back();
    EXPECT_NE(copy.get("textRect"), nullptr) << target;
    EXPECT_NE(json::to_compact(*copy.get("paths")), json::to_compact(*body.get("paths"))) << target;
    expect_save_keeps_deck(session, "a rounded body pasted onto layout " + std::to_string(target));
  }
}

// A body showing its layout's rounded geometry in the layout's box: a new page
// size rescales the box, and the outline the body shows is the rescaled box's,
// as a read of the saved deck gives it; resized, it still shows the outline
// its layout passes on, as the read does; given a fill of its own, the
// geometry is its own in the file, with its own box's outline and text
// rectangle.
TEST(LayoutSaveReopen, ThePassedOnOutlineFollowsPageSizesResizesAndAnOwnFill) {
  const std::string layout = rounded_body_layout();
  const std::string slide = placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", text_body("Rounded"));
  Session session = open(deck_of({{"Rounded Body", layout}}, slide));
  const std::string before = field(snapshot_deck(session), 0, 0, "paths");
  ASSERT_NE(before, "-");
  take(session, "page_size_set", R"({"width":9144000,"height":6858000})");
  EXPECT_NE(field(snapshot_deck(session), 0, 0, "paths"), before);
  expect_save_keeps_deck(session, "a rounded body on a new page size");
  const std::string id = elements_of(snapshot_deck(session), 0).at(0).get("id")->as_string();
  take(session, "element_update",
       R"({"slideId":"slide1","elementId":")" + id + R"(","transform":{"width":1270000,"height":3635000}})");
  expect_save_keeps_deck(session, "a rounded body resized");
  take(session, "shape_fill_alpha", R"({"slideId":"slide1","elementId":")" + id + R"(","transparency":50})");
  EXPECT_NE(field(snapshot_deck(session), 0, 0, "textRect"), "-");
  expect_save_keeps_deck(session, "a rounded body with a fill of its own");
}

// A gallery style on a body whose markup leaves its box, geometry and fill to
// its layout (an empty p:spPr): the style's fill goes into the markup, and
// over a layout's rounded rectangle so does the geometry it is drawn in, so
// the saved slide reads back with the style's fill in the outline the session
// shows and nothing unsaved.
TEST(LayoutSaveReopen, AGalleryStyleOnAPlaceholderLeavingItsLookToTheLayoutIsSaved) {
  const std::string plain =
      placeholder_sp("2", R"(<p:ph type="title"/>)") +
      placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "", box(838200, 1825625, 10515600, 4351338));
  for (const auto& [trail, layout] : {std::pair{"a plain layout body", plain},
                                      std::pair{"a rounded, filled layout body", rounded_body_layout()}}) {
    SCOPED_TRACE(trail);
    Session session = open(deck_of({{"Body", layout}},
                                   placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", text_body("Styled"))));
    const std::string id = elements_of(snapshot_deck(session), 0).at(0).get("id")->as_string();
    take(session, "shape_style", R"({"slideId":"slide1","elementIds":[")" + id + R"("],"style":3})");
    json::Value unsaved;
    saved_package(session, &unsaved);
    EXPECT_EQ(json::to_compact(unsaved), "[]");
    expect_save_keeps_deck(session, trail);
  }
}

// A body in the box its layout gives, given a gallery style over the layout's
// rounded outline, shows that outline as its own: a page of another shape
// rescales the box it inherits, and the outline is drawn again for that box,
// as a read of the saved deck draws it.
TEST(LayoutSaveReopen, AnOwnOutlineInAnInheritedBoxFollowsANewPageSize) {
  Session session = open(deck_of({{"Rounded Body", rounded_body_layout()}},
                                 placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", text_body("Rounded"))));
  const std::string id = elements_of(snapshot_deck(session), 0).at(0).get("id")->as_string();
  take(session, "shape_style", R"({"slideId":"slide1","elementIds":[")" + id + R"("],"style":3})");
  const std::string before = field(snapshot_deck(session), 0, 0, "paths");
  ASSERT_NE(before, "-");
  expect_save_keeps_deck(session, "a styled rounded body");
  take(session, "page_size_set", R"({"width":9144000,"height":12192000})");
  EXPECT_NE(field(snapshot_deck(session), 0, 0, "paths"), before);
  expect_save_keeps_deck(session, "a styled rounded body on a tall page");
}

// A rounded body whose box a page size makes square, where the preset's name
// alone describes its outline (no paths), then a page of another shape: the
// outline is drawn again for the box it has then, passed on by its layout or
// its own after a gallery style, as a read of the saved deck draws it.
TEST(LayoutSaveReopen, AnOutlineAtASquareBoxIsDrawnAgainForTheNextPageSize) {
  const std::string layout =
      placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "",
                     R"(<p:spPr><a:xfrm><a:off x="1000000" y="1000000"/><a:ext cx="6096000" cy="3429000"/></a:xfrm>)"
                     R"(<a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom></p:spPr>)");
  for (const bool styled : {false, true}) {
    SCOPED_TRACE(styled ? "its own outline" : "the outline passed on");
    Session session = open(deck_of({{"Rounded Body", layout}},
                                   placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", text_body("Rounded"))));
    if (styled) {
      const std::string id = elements_of(snapshot_deck(session), 0).at(0).get("id")->as_string();
      take(session, "shape_style", R"({"slideId":"slide1","elementIds":[")" + id + R"("],"style":3})");
    }
    take(session, "page_size_set", R"({"width":12192000,"height":12192000})");
    EXPECT_EQ(field(snapshot_deck(session), 0, 0, "paths"), "-");
    take(session, "page_size_set", R"({"width":12192000,"height":6858000})");
    EXPECT_NE(field(snapshot_deck(session), 0, 0, "paths"), "-");
    expect_save_keeps_deck(session, "a rounded body after a square page");
  }
}

// A master whose body is a rounded rectangle at the box given, filled with
// the colour given.
std::string rounded_body_master(std::string_view x, std::string_view y, std::string_view cx, std::string_view cy,
                                std::string_view color) {
  return placeholder_sp("2", R"(<p:ph type="title"/>)", "", layout_reopen::kTitleBox) +
         placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "",
                        std::string(R"(<p:spPr><a:xfrm><a:off x=")") + std::string(x) + R"(" y=")" + std::string(y) +
                            R"("/><a:ext cx=")" + std::string(cx) + R"(" cy=")" + std::string(cy) +
                            R"("/></a:xfrm><a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom><a:solidFill>)" +
                            std::string(color) + "</a:solidFill></p:spPr>");
}

// The bodies of a layout that states nothing of its own, taking the master's
// box or with the box given (a p:spPr), each with its description.
std::vector<std::pair<std::string, std::string>> body_layouts(const std::string& own_box) {
  return {{"the master's box", placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)")},
          {"a box of its own", placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "", own_box)}};
}

// The master's body a rounded rectangle filled with a colour, passed on by
// layouts whose body states nothing of its own, with and without a box of its
// own: a new page size rescales the master's box, and the outline the slides'
// bodies show is drawn for that box, as a read of the saved deck gives it;
// and so after a further edit of the master's body and a design.
TEST(LayoutSaveReopen, AnOutlinePassedOnFromTheMasterFollowsANewPageSize) {
  const std::string master = rounded_body_master("838200", "1825625", "10515600", "4351338", R"(<a:srgbClr val="DCE6F2"/>)");
  for (const auto& [trail, layout] : body_layouts(box(838200, 1825625, 5000000, 4351338))) {
    SCOPED_TRACE(trail);
    Session session = open(deck_of({{"Body", layout}}, placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)",
                                                                      text_body("Rounded")),
                                   "<p:titleStyle/><p:bodyStyle/><p:otherStyle/>", master));
    ASSERT_EQ(field(snapshot_deck(session), 0, 0, "preset"), R"("roundRect")");
    const std::string before = field(snapshot_deck(session), 0, 0, "paths");
    take(session, "page_size_set", R"({"width":9144000,"height":6858000})");
    EXPECT_NE(field(snapshot_deck(session), 0, 0, "paths"), before);
    expect_save_keeps_deck(session, std::string("a body in ") + trail + " on a new page size");
    // What the rescaled parts pass on goes on following later edits: of the
    // master's body, a slide added, then a design.
    const std::string master_id = snapshot_deck(session).get("masters")->as_array().at(0).get("id")->as_string();
    take(session, "placeholder_update",
         R"({"target":{"kind":"master","id":")" + master_id + R"("},"kind":"body","fontSize":13,"align":"center"})");
    take(session, "slide_add", R"({"layoutId":")" + layout_id(snapshot_deck(session), 0) + R"("})");
    expect_save_keeps_deck(session, std::string("a body in ") + trail + " on a new page size, its master's edited");
    take(session, "theme_apply", R"({"themeId":"office-theme"})");
    expect_save_keeps_deck(session, std::string("a body in ") + trail + " on a new page size, then a design");
  }
}

// A design that gives the master's rounded body another box: the outline the
// body passes on is drawn for the new box, in the session as in a read of the
// saved deck, for layouts whose body takes the master's box or has its own.
TEST(LayoutSaveReopen, AnOutlinePassedOnFromTheMasterFollowsTheBoxADesignGivesIt) {
  const std::string master = rounded_body_master("457200", "5029200", "8229600", "1143000", R"(<a:schemeClr val="accent6"/>)");
  for (const auto& [trail, layout] : body_layouts(box(457200, 1600200, 4038600, 3200400))) {
    for (const char* design : {"office-theme", "office-2013-2022-theme"}) {
      SCOPED_TRACE(std::string(trail) + ", " + design);
      Session session = open(deck_of({{"Title and Content", layout}},
                                     placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", text_body("Rounded")),
                                     "<p:titleStyle/><p:bodyStyle/><p:otherStyle/>", master));
      ASSERT_EQ(field(snapshot_deck(session), 0, 0, "preset"), R"("roundRect")");
      take(session, "theme_apply", std::string(R"({"themeId":")") + design + R"("})");
      expect_save_keeps_deck(session, std::string("a body in ") + trail + " under " + design);
    }
  }
}

}  // namespace
}  // namespace slides::cli
