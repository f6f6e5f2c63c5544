// The idx by which slide placeholders bind to their layout's: layouts whose
// placeholders share one idx, the idx the session gives a layout placeholder,
// and a body that another layout numbers otherwise: the saved package must
// bind them where the session shows them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json/write.h"
#include "cli/layout_reopen_fixtures.h"
#include "cli/save_reopen_fixtures.h"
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
using layout_reopen::kTitleBox;
using layout_reopen::kBodyBox;
using layout_reopen::text_body;
using layout_reopen::deck_of;
using layout_reopen::open;
using layout_reopen::saved_deck;
using layout_reopen::layout_id;
using layout_reopen::elements_of;
using layout_reopen::field;
using layout_reopen::kContentTree;
using layout_reopen::saved_package;
using layout_reopen::saved_part;
using layout_reopen::placeholder_with_body_pr;

std::string fill_idx(uint64_t idx) { return "idx=\"" + std::to_string(idx) + "\""; }

// On a layout whose title and body placeholders carry one idx (the one of a
// placeholder without idx, or 0), the body of a new slide reads back with the
// body's box, not the title's, and a reset slide's placeholders read back
// with the boxes the session shows.
TEST(LayoutSaveReopen, ANewPlaceholderBindsToTheLayoutPlaceholderItShows) {
  for (std::string_view idx : {R"( idx="4294967295")", R"( idx="0")", ""}) {
    const std::string title = R"(<p:ph type="title")" + std::string(idx) + "/>";
    const std::string body = "<p:ph" + std::string(idx) + "/>";
    const std::string layout = placeholder_sp("2", title, "", box(838200, 512064, 10515600, 914400)) +
                               placeholder_sp("3", body, "", box(838200, 1783560, 10515600, 4572000));
    Session session = open(deck_of({{"Title and Content", layout}},
                                   placeholder_sp("2", title, text_body("Title")) +
                                       placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", text_body("Body"))));
    take(session, "slide_add", R"({"layoutId":")" + layout_id(snapshot_deck(session), 0) + R"("})");
    take(session, "slide_reset", R"({"slideIds":["slide1"]})");
    const json::Value shown = snapshot_deck(session);
    const json::Value saved = saved_deck(session);
    ASSERT_TRUE(saved.is_object());
    ASSERT_EQ(elements_of(shown, 1).size(), 2u) << idx;
    EXPECT_EQ(field(shown, 1, 1, "transform"), R"({"height":4572000,"rotation":0.0,"width":10515600,"x":838200,"y":1783560})");
    EXPECT_EQ(field(saved, 1, 1, "transform"), field(shown, 1, 1, "transform")) << idx;
    EXPECT_EQ(field(saved, 1, 1, "placeholder"), R"("body")") << idx;
    ASSERT_EQ(elements_of(saved, 0).size(), elements_of(shown, 0).size()) << idx;
    for (size_t element = 0; element < elements_of(shown, 0).size(); ++element) {
      for (std::string_view key : {"transform", "placeholder", "style"}) {
        EXPECT_EQ(field(saved, 0, element, key), field(shown, 0, element, key)) << idx << " " << element << " " << key;
      }
    }
  }
}

// A layout placeholder reads back with the idx the session gave it, which
// slides bind to: an idx given up by a placeholder removed in the same
// session is taken again, and a copy of a layout is not made from a layout
// whose part holds a placeholder the model does not list (here a chart
// placeholder with the idx of the copy's picture).
TEST(LayoutSaveReopen, LayoutPlaceholdersKeepTheIdxTheSessionGives) {
  const std::string chart = placeholder_sp("2", R"(<p:ph type="chart" idx="10"/>)", "", box(1, 2, 3, 4));
  const std::string picture = placeholder_sp("2", R"(<p:ph type="pic" idx="10"/>)", "", box(5, 6, 7, 8));
  struct Case {
    std::string name;
    std::vector<std::string> steps;  // op and params, {layout} for the layout's id and {copy} for the copy's
    size_t layout;                   // the layout whose placeholders are checked: the first, or the last
    std::string idx;
  };
  const Case cases[] = {
      {"body removed, picture inserted",
       {"placeholder_remove", R"({"layoutId":"{layout}","kind":"body"})", "placeholder_insert",
        R"({"layoutId":"{layout}","kind":"picture"})"},
       0, "[0,1]"},
      {"title removed and inserted again",
       {"placeholder_remove", R"({"layoutId":"{layout}","kind":"title"})", "placeholder_insert",
        R"({"layoutId":"{layout}","kind":"title"})"},
       0, "[1,2]"},
      {"picture layout copied and its placeholder moved",
       {"layout_duplicate", R"({"layoutId":"{picture}"})", "placeholder_update",
        R"({"target":{"kind":"layout","id":"{copy}"},"kind":"picture","transform":{"x":50}})"},
       3, "[10]"},
  };
  for (const Case& c : cases) {
    Session session = open(deck_of({{"Title and Content", kContentTree}, {"Chart", chart}, {"Picture", picture}},
                                   placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) +
                                       placeholder_sp("3", R"(<p:ph idx="1"/>)", text_body("Body"))));
    const json::Value opened = snapshot_deck(session);
    std::string copy;
    for (size_t n = 0; n + 1 < c.steps.size(); n += 2) {
      std::string params = c.steps[n + 1];
      for (const auto& [key, value] : {std::pair<std::string, std::string>{"{layout}", layout_id(opened, 0)},
                                       {"{picture}", layout_id(opened, 2)}, {"{copy}", copy}}) {
        if (const size_t at = params.find(key); at != std::string::npos) params.replace(at, key.size(), value);
      }
      const json::Value answer = take(session, c.steps[n], params);
      if (const json::Value* layout = answer.get("layout")) copy = layout->get("id")->as_string();
    }
    const auto idx_of = [&](const json::Value& deck) {
      json::Array list;
      const json::Array& layouts = deck.get("layouts")->as_array();
      const json::Value& layout = c.layout < layouts.size() ? layouts[c.layout] : layouts.back();
      for (const json::Value& placeholder : layout.get("placeholders")->as_array()) list.push_back(*placeholder.get("idx"));
      return json::to_compact(json::Value(std::move(list)));
    };
    const json::Value shown = snapshot_deck(session);
    EXPECT_EQ(idx_of(shown), c.idx) << c.name;
    const json::Value saved = saved_deck(session);
    ASSERT_TRUE(saved.is_object()) << c.name;
    EXPECT_EQ(idx_of(saved), c.idx) << c.name;
    expect_save_keeps_deck(session, c.name);
  }
}

// A body that the new layout binds by another idx (its idx 1 is a picture
// placeholder there, its body is idx 2) is saved with that idx, so that a read
// binds it where the session shows it.
TEST(LayoutSaveReopen, ABodyOnALayoutThatNumbersItsBodyOtherwiseTakesItsIdx) {
  const std::string picture_tree = placeholder_sp("2", R"(<p:ph type="title"/>)") +
                                   placeholder_sp("3", R"(<p:ph type="pic" idx="1"/>)", "", kTitleBox) +
                                   placeholder_sp("4", R"(<p:ph type="body" idx="2"/>)", "", kBodyBox);
  const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) +
                            placeholder_sp("3", R"(<p:ph idx="1"/>)", text_body("Body"));
  Session session = open(deck_of({{"Title and Content", kContentTree}, {"Picture with Caption", picture_tree}}, slide));
  const std::string picture_layout = layout_id(snapshot_deck(session), 1);
  take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":")" + picture_layout + R"("})");
  const json::Value shown = snapshot_deck(session);
  ASSERT_EQ(field(shown, 0, 1, "text"), R"("Body")");
  EXPECT_EQ(field(shown, 0, 1, "placeholderIdx"), "2");
  const std::string part = saved_package(session).parts.at("/ppt/slides/slide1.xml");
  EXPECT_NE(part.find(R"(<p:ph idx="2"/>)"), std::string::npos) << part;
  const json::Value saved = saved_deck(session);
  ASSERT_TRUE(saved.is_object());
  for (std::string_view key : {"placeholderIdx", "transform", "text"}) {
    EXPECT_EQ(field(saved, 0, 1, key), field(shown, 0, 1, key)) << key;
  }
  expect_save_keeps_deck(session, "a body bound by another idx");
}

// The same for a body with a box of its own, which keeps its text and box:
// relaid onto that layout directly or through one without a body, it takes
// the idx of the layout's body, as a read would otherwise bind it by its own
// idx to the picture placeholder and show that one's look.
TEST(LayoutSaveReopen, ABodyOfItsOwnBoxOnALayoutThatNumbersItsBodyOtherwiseTakesItsIdx) {
  const std::string picture_tree =
      placeholder_sp("2", R"(<p:ph type="title"/>)") + placeholder_sp("3", R"(<p:ph type="pic" idx="1"/>)", "", kTitleBox) +
      placeholder_sp("4", R"(<p:ph type="body" idx="2"/>)",
                     R"(<a:lstStyle><a:lvl1pPr><a:defRPr sz="1600"/></a:lvl1pPr></a:lstStyle><a:p><a:endParaRPr/></a:p>)",
                     kBodyBox);
  const std::string title_only = placeholder_sp("2", R"(<p:ph type="title"/>)");
  const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) +
                            placeholder_sp("3", R"(<p:ph idx="1"/>)", text_body("Body"), box(457200, 1600200, 4038600, 3200400));
  for (const bool through : {false, true}) {
    SCOPED_TRACE(through ? "through a layout without a body" : "directly");
    Session session = open(deck_of(
        {{"Title and Content", kContentTree}, {"Picture with Caption", picture_tree}, {"Title Only", title_only}}, slide));
    const json::Value read = snapshot_deck(session);
    if (through) {
      take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":")" + layout_id(read, 2) + R"("})");
    }
    take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":")" + layout_id(read, 1) + R"("})");
    const json::Value shown = snapshot_deck(session);
    ASSERT_EQ(field(shown, 0, 1, "text"), R"("Body")");
    EXPECT_EQ(field(shown, 0, 1, "placeholderIdx"), "2");
    expect_save_keeps_deck(session, "a body of its own box bound by another idx");
  }
}

// A subtitle put on a layout whose idx 1 is a vertical body (the corpus's
// no-core-props deck, its last layout), bound to that body by its idx, the
// master holding no subtitle: a new size of the master's body, or a design
// that gives the body another size, reaches the layout's body, whose part then
// states it, and the subtitle shows it, as the saved slide reads.
TEST(LayoutSaveReopen, ASubtitleBoundToALayoutsBodyFollowsANewMasterBodySize) {
  const std::optional<std::string> bytes = save_reopen::corpus_deck("no-core-props.pptx");
  if (!bytes) GTEST_SKIP() << "no shared corpus";
  for (const auto& [op, request] :
       {std::pair{"placeholder_update",
                  R"({"target":{"kind":"master","id":"slideMaster1"},"kind":"body","fontSize":20})"},
        std::pair{"theme_apply", R"({"themeId":"office-2013-2022-theme"})"}}) {
    SCOPED_TRACE(op);
    Session session = open(*bytes);
    take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":"slideLayout11"})");
    take(session, op, request);
    expect_save_keeps_deck(session, std::string("a subtitle on the vertical layout, then ") + op);
  }
}

// A picture placeholder bound by its idx to a layout's body, of a master
// without a picture placeholder and whose other text style (which pictures
// take) differs from its body style: a read takes its anchor from the
// layout's body alone, so a new anchor of the master's body, which the layout's body
// takes and its saved part states, reaches the picture too, whether the slide
// comes onto the layout before or after.
TEST(LayoutSaveReopen, APictureBoundToALayoutsBodyFollowsANewMasterBodyAnchor) {
  const std::string layout = placeholder_sp("2", R"(<p:ph type="title"/>)") + placeholder_sp("3", R"(<p:ph idx="1"/>)");
  const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) +
                            placeholder_sp("3", R"(<p:ph type="pic" idx="1"/>)", text_body("Caption"));
  const std::string anchor = R"({"target":{"kind":"master","id":"slideMaster1"},"kind":"body","anchor":"bottom"})";
  const std::string relaid = R"({"slideId":"slide1","layoutId":"slideLayout2"})";
  const std::string picture = placeholder_sp("2", R"(<p:ph type="title"/>)") +
                              placeholder_sp("3", R"(<p:ph type="pic" idx="1"/>)", "", kBodyBox);
  // Pictures take the master's other style, which gives another size than
  // its body style: the layout's body passes a look of their own to them.
  const std::string styles = R"(<p:titleStyle/><p:bodyStyle><a:lvl1pPr><a:defRPr sz="2800"/></a:lvl1pPr></p:bodyStyle>)"
                             R"(<p:otherStyle><a:lvl1pPr><a:defRPr sz="1400"/></a:lvl1pPr></p:otherStyle>)";
  const std::string bytes = deck_of({{"Picture", picture}, {"Content", layout}}, slide, styles);
  const std::pair<std::string, std::string> orders[][2] = {
      {{"placeholder_update", anchor}, {"slide_apply_layout", relaid}},
      {{"slide_apply_layout", relaid}, {"placeholder_update", anchor}},
  };
  for (const auto& order : orders) {
    SCOPED_TRACE(order[0].first);
    Session session = open(bytes);
    for (const auto& [op, params] : order) take(session, op, params);
    EXPECT_EQ(field(snapshot_deck(session), 0, 1, "placeholder"), R"("picture")");
    EXPECT_EQ(field(snapshot_deck(session), 0, 1, "anchor"), R"("bottom")");
    expect_save_keeps_deck(session, order[0].first + " first");
  }
}

// A layout whose table placeholder holds idx 1: a body inserted on it takes
// another idx, in the session as in the file, so that slides bind it.
TEST(LayoutSaveReopen, ANewPlaceholderTakesNoIdxAnotherPlaceholderShapeHolds) {
  const std::string layout = placeholder_sp("2", R"(<p:ph type="title"/>)") +
                             placeholder_sp("3", R"(<p:ph type="tbl" idx="1"/>)", "", kBodyBox);
  Session session = open(deck_of({{"Title and Table", layout}}, placeholder_sp("2", R"(<p:ph type="title"/>)",
                                                                               text_body("Title"))));
  const json::Value answer = take(session, "placeholder_insert", R"({"layoutId":"slideLayout1","kind":"body"})");
  const uint64_t idx = answer.get("placeholder")->get("idx")->as_uint();
  EXPECT_NE(idx, 1u);
  const std::string part = saved_part(session, "/ppt/slideLayouts/slideLayout1.xml");
  EXPECT_NE(part.find(fill_idx(idx)), std::string::npos) << part;
  take(session, "slide_add", R"({"layoutId":"slideLayout1"})");
  expect_save_keeps_deck(session, "a body beside a table placeholder");
}

// A layout whose chart placeholder holds idx 1, drawn as a filled rounded box,
// and passes on a size, colour, typeface, bold, italic, alignment, anchor and
// body properties of its own: a read binds a body of idx 1 there. A body
// relaid onto that layout, plain or with a word made bold, shows what the
// chart placeholder passes on, as a read of the saved slide gives it.
TEST(LayoutSaveReopen, ABodyThatAReadBindsToAChartPlaceholderStatesItsLook) {
  const std::string chart_look =
      R"(<a:lstStyle><a:lvl1pPr algn="ctr"><a:defRPr sz="1400" b="1" i="1"><a:solidFill><a:schemeClr val="accent2"/>)"
      R"(</a:solidFill><a:latin typeface="Georgia"/></a:defRPr></a:lvl1pPr></a:lstStyle>)"
      R"(<a:p><a:endParaRPr lang="en-US"/></a:p>)";
  const std::string chart_layout =
      placeholder_sp("2", R"(<p:ph type="title"/>)") +
      placeholder_with_body_pr("3", R"(<p:ph type="chart" idx="1"/>)",
                               R"(<a:bodyPr vert="vert270" anchor="ctr" lIns="0" wrap="none"><a:spAutoFit/></a:bodyPr>)",
                               chart_look, std::string(kBodyBox).replace(
                                               kBodyBox.rfind("</p:spPr>"), 0,
                                               R"(<a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom>)"
                                               R"(<a:solidFill><a:srgbClr val="EBF1DE"/></a:solidFill>)"));
  const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) +
                            placeholder_sp("3", R"(<p:ph idx="1"/>)", text_body("Content"));
  const std::vector<std::pair<std::string, std::string>> relayout = {
      {"slide_apply_layout", R"({"slideId":"slide1","layoutId":"slideLayout2"})"}};
  const std::vector<std::pair<std::string, std::string>> bold_then_relayout = {
      {"text_format", R"({"slideId":"slide1","elementId":"slide1-3","range":{"start":0,"end":3},"format":{"bold":true}})"},
      relayout.front()};
  for (const auto& edits : {relayout, bold_then_relayout}) {
    Session session = open(deck_of({{"Title and Content", kContentTree}, {"Title and Chart", chart_layout}}, slide));
    for (const auto& [op, request_params] : edits) take(session, op, request_params);
    const std::string style = field(snapshot_deck(session), 0, 1, "style");
    EXPECT_NE(style.find("Georgia"), std::string::npos) << style;
    EXPECT_EQ(field(snapshot_deck(session), 0, 1, "preset"), R"("roundRect")");
    expect_save_keeps_deck(session, "a body relaid onto a chart placeholder's idx, " + std::to_string(edits.size()) +
                                        " edits");
  }
}

// A layout whose clip art placeholder holds idx 5 beside a content
// placeholder of idx 1: a body of idx 5 without a box of its own reads bound
// to the clip art placeholder and shows its box. A text added beside it,
// other theme colours, another page size and an anchor given to the content
// placeholder leave it there, with its box inherited and no anchor, in the
// session and in the saved file alike.
TEST(LayoutSaveReopen, ABodyBoundToAClipArtPlaceholderKeepsItsBoxThroughEdits) {
  const std::string clip_box = box(4648200, 2819400, 2019300, 1066800);
  const std::string layout = placeholder_sp("2", R"(<p:ph type="title"/>)") +
                             placeholder_sp("3", R"(<p:ph idx="1"/>)", "", kBodyBox) +
                             placeholder_sp("4", R"(<p:ph type="clipArt" idx="5"/>)", "", clip_box);
  const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) +
                            placeholder_sp("4", R"(<p:ph idx="5"/>)", text_body("Beside the clip art"));
  const std::vector<std::pair<std::string, std::string>> edits = {
      {"element_insert", R"({"slideId":"slide1","element":{"kind":"text","text":"Added","transform":)"
                         R"({"x":914400,"y":914400,"width":3657600,"height":914400,"rotation":0}}})"},
      {"theme_colors", R"({"colorsId":"office"})"},
      {"page_size_set", R"({"width":12192000,"height":6858000})"},
      {"placeholder_update", R"({"target":{"kind":"layout","id":"slideLayout1"},"kind":"body","anchor":"bottom"})"}};
  for (const auto& [op, request_params] : edits) {
    Session session = open(deck_of({{"Title, Content and Clip Art", layout}}, slide));
    const std::string read = field(snapshot_deck(session), 0, 1, "transform");
    EXPECT_EQ(read, R"({"height":1066800,"rotation":0.0,"width":2019300,"x":4648200,"y":2819400})");
    take(session, op, request_params);
    const json::Value shown = snapshot_deck(session);
    EXPECT_EQ(field(shown, 0, 1, "transform"), read) << op;
    EXPECT_EQ(field(shown, 0, 1, "inherited"), "true") << op;
    EXPECT_EQ(field(shown, 0, 1, "anchor"), "-") << op;
    expect_save_keeps_deck(session, "a body bound to a clip art placeholder, then " + op);
  }
}

// A body put on a layout where its idx is a clip art placeholder draws no fill
// of its own: a transparency given to its fill has nothing to hold it, and the
// save says so.
TEST(LayoutSaveReopen, AFillTransparencyOfABodyRelaidOntoAClipArtPlaceholderIsDeclared) {
  const std::string content = placeholder_sp("2", R"(<p:ph type="title"/>)") +
                              placeholder_sp("4", R"(<p:ph type="body" idx="5"/>)", "", kBodyBox);
  const std::string clip_art = placeholder_sp("2", R"(<p:ph type="title"/>)") +
                               placeholder_sp("4", R"(<p:ph type="clipArt" idx="5"/>)", "", box(4648200, 2819400, 2019300, 1066800));
  const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) +
                            placeholder_sp("4", R"(<p:ph idx="5"/>)", text_body("A fifth body"));
  Session session = open(deck_of({{"Content", content}, {"Clip Art", clip_art}}, slide));
  take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":"slideLayout2"})");
  take(session, "shape_fill_alpha", R"({"slideId":"slide1","elementId":"slide1-4","transparency":40})");
  const std::string unsaved = json::to_compact(*take(session, "deck_save", "{}").get("unsaved"));
  EXPECT_NE(unsaved.find(R"("kind":"fill")"), std::string::npos) << unsaved;
  expect_save_keeps_deck(session, "a body relaid onto a clip art placeholder's idx, then a fill transparency");
}

// The deck with its theme part named after a design of the catalogue (a read
// theme of that name is the design's), in the design's typeface.
std::string under_design_name(const std::string& bytes, const std::string& design) {
  auto package = opc::open_package(bytes);
  EXPECT_TRUE(package.ok());
  if (!package.ok()) return bytes;
  opc::Package& parts = package.value();
  std::string theme = *opc::remove_part(parts, "/ppt/theme/theme1.xml");
  for (const char* face : {R"(typeface="Calibri Light")", R"(typeface="Calibri")"}) {
    theme.replace(theme.find(face), std::string_view(face).size(), R"(typeface="Gill Sans MT")");
  }
  opc::put_part(parts, "/ppt/theme/" + design + ".xml", theme);
  for (const char* rels : {"/ppt/_rels/presentation.xml.rels", "/ppt/slideMasters/_rels/slideMaster1.xml.rels"}) {
    std::string text = parts.parts.at(rels);
    text.replace(text.find("theme1.xml"), 10, design + ".xml");
    opc::put_part(parts, rels, text);
  }
  return opc::package_to_zip(parts).value();
}

// A layout's subtitle or body (idx 1) removed and a placeholder of another
// kind inserted in its place, which takes its idx: the slide's placeholder of
// the removed kind, whose runs state no look of their own, keeps the box it
// showed and now binds by that idx to the new placeholder. It shows what a
// read of the saved parts gives it, under a theme of the package's own and
// under one named after a design (where a subtitle showed the master body's
// size and the design's ink, and a body the master body's colour, where the
// file states the design's ink in the new placeholder).
TEST(LayoutSaveReopen, APlaceholderBoundToOneInsertedInItsPlaceShowsWhatTheFileGives) {
  const std::string master =
      placeholder_sp("2", R"(<p:ph type="title"/>)", "", kTitleBox) +
      placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)",
                     R"(<a:lstStyle><a:lvl1pPr><a:defRPr sz="2800"><a:solidFill><a:schemeClr val="accent2"/></a:solidFill></a:defRPr></a:lvl1pPr></a:lstStyle><a:p><a:endParaRPr lang="en-US"/></a:p>)",
                     kBodyBox);
  const std::string stated = R"(<a:lstStyle><a:lvl1pPr><a:defRPr sz="2400"/></a:lvl1pPr></a:lstStyle><a:p><a:endParaRPr lang="en-US"/></a:p>)";
  struct Case {
    const char* removed;
    const char* type;
    const char* inserted;
  };
  for (const Case& c : {Case{"subtitle", "subTitle", "body"}, Case{"subtitle", "subTitle", "picture"},
                        Case{"body", "body", "picture"}}) {
    const std::string ph = std::string(R"(<p:ph type=")") + c.type + R"(" idx="1"/>)";
    const std::string layout = placeholder_sp("2", R"(<p:ph type="title"/>)") +
                               placeholder_sp("3", ph, stated, box(1524000, 3602038, 9144000, 1655762));
    const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title", "")) +
                              placeholder_sp("3", ph, text_body("Text", ""));
    const std::string bytes =
        deck_of({{"Layout", layout}}, slide, "<p:titleStyle/><p:bodyStyle/><p:otherStyle/>", master);
    for (const std::string& deck : {bytes, under_design_name(bytes, "dividend")}) {
      SCOPED_TRACE(std::string(c.removed) + " -> " + c.inserted + (deck == bytes ? "" : ", under a design's name"));
      Session session = open(deck);
      const std::string id = layout_id(snapshot_deck(session), 0);
      take(session, "placeholder_remove", R"({"layoutId":")" + id + R"(","kind":")" + c.removed + R"("})");
      take(session, "placeholder_insert", R"({"layoutId":")" + id + R"(","kind":")" + c.inserted + R"("})");
      expect_save_keeps_deck(session, std::string("a ") + c.removed + " bound to a new " + c.inserted);
    }
  }
}

}  // namespace
}  // namespace slides::cli
