// Slides put on another layout, reset to theirs, added on layouts of unusual
// markup, copied and pasted: the saved package must read back as the slide the
// session shows. Each deck is made here for the case it shows: a layout that
// overrides the colour map, a section layout whose title is bold and in
// capitals, a layout whose body placeholder is filled, a layout whose
// placeholders share one idx, a presentation whose text is right-aligned.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/base64.h"
#include "base/json/parse.h"
#include "base/json/write.h"
#include "cli/deck_forms.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using pptx::testing::placeholder_sp;
using roundtrip::expect_save_keeps_deck;
using roundtrip::ok;
using roundtrip::params;
using roundtrip::take;
using roundtrip::reply;
using roundtrip::request;
using roundtrip::snapshot_deck;

std::string box(int64_t x, int64_t y, int64_t cx, int64_t cy) {
  return "<p:spPr><a:xfrm><a:off x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/><a:ext cx=\"" +
         std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\"/></a:xfrm></p:spPr>";
}

const std::string kTitleBox = box(838200, 365125, 10515600, 1325563);
const std::string kBodyBox = box(838200, 1825625, 10515600, 4351338);

// One paragraph of text in a placeholder's body, with its run properties.
std::string text_body(std::string_view text, std::string_view run_props = R"(<a:rPr lang="en-US"/>)") {
  return "<a:lstStyle/><a:p><a:r>" + std::string(run_props) + "<a:t>" + std::string(text) + "</a:t></a:r></a:p>";
}

// A deck whose master has a title and a body placeholder (idx 1) and the text
// styles given, with one layout per entry (its name, its shape tree, the inside
// of its p:clrMapOvr) and one slide on the first layout holding `tree`.
struct Layout {
  std::string name;
  std::string tree;
  std::string color_map = "<a:masterClrMapping/>";
};

std::string deck_of(const std::vector<Layout>& layouts, const std::string& tree,
                    const std::string& text_styles = "<p:titleStyle/><p:bodyStyle/><p:otherStyle/>",
                    const std::string& master_tree = "") {
  DeckFixture fixture;
  const std::string master =
      master_tree.empty() ? placeholder_sp("2", R"(<p:ph type="title"/>)", "", kTitleBox) +
                                placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "", kBodyBox)
                          : master_tree;
  fixture.parts["/ppt/slideMasters/slideMaster1.xml"] = pptx::testing::master_xml(master);
  fixture.replace("/ppt/slideMasters/slideMaster1.xml", "<p:titleStyle/><p:bodyStyle/><p:otherStyle/>", text_styles);
  std::string ids;
  for (size_t i = 0; i < layouts.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    const std::string part = "/ppt/slideLayouts/slideLayout" + n + ".xml";
    std::string xml = pptx::testing::layout_xml(layouts[i].name, layouts[i].tree);
    xml.replace(xml.find("<a:masterClrMapping/>"), 21, layouts[i].color_map);
    fixture.parts[part] = std::move(xml);
    fixture.parts["/ppt/slideLayouts/_rels/slideLayout" + n + ".xml.rels"] =
        pptx::testing::rels({{"rId1", "slideMaster", "../slideMasters/slideMaster1.xml"}});
    ids += "<p:sldLayoutId id=\"" + std::to_string(2147483649 + i) + "\" r:id=\"rId1" + n + "\"/>";
    fixture.add_rels("/ppt/slideMasters/_rels/slideMaster1.xml.rels",
                     {{"rId1" + n, "slideLayout", "../slideLayouts/slideLayout" + n + ".xml"}});
    fixture.replace("/[Content_Types].xml", "</Types>",
                    "<Override PartName=\"" + part +
                        "\" ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml\"/>"
                        "</Types>");
  }
  fixture.replace("/ppt/slideMasters/slideMaster1.xml", R"(<p:sldLayoutId id="2147483649" r:id="rId1"/>)", ids);
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(tree);
  auto zip = opc::package_to_zip(fixture.package());
  EXPECT_TRUE(zip.ok());
  return zip.ok() ? zip.value() : std::string();
}

Session open(const std::string& bytes) {
  auto session = open_session(bytes, "corpus", std::nullopt);
  EXPECT_TRUE(session.ok());
  return std::move(session).value();
}

// The deck a save of the session reads back as.
json::Value saved_deck(Session& session) {
  const json::Value saved = reply(session, request("deck_save", {}));
  EXPECT_TRUE(ok(saved)) << json::to_compact(saved).substr(0, 600);
  auto bytes = base64::decode(saved.get("data")->as_string());
  EXPECT_TRUE(bytes.ok());
  if (!bytes.ok()) return json::Value(nullptr);
  Session again = open(bytes.value());
  return snapshot_deck(again);
}

std::string fill_idx(uint64_t idx) { return "idx=\"" + std::to_string(idx) + "\""; }

std::string layout_id(const json::Value& deck, size_t i) {
  return deck.get("layouts")->as_array().at(i).get("id")->as_string();
}

const json::Array& elements_of(const json::Value& deck, size_t slide) {
  return deck.get("slides")->as_array().at(slide).get("elements")->as_array();
}

// One field of an element (by position) as compact JSON; "-" where absent.
std::string field(const json::Value& deck, size_t slide, size_t element, std::string_view key) {
  const json::Array& list = elements_of(deck, slide);
  if (element >= list.size()) return "<no element>";
  const json::Value* value = list[element].get(key);
  return value != nullptr ? json::to_compact(*value) : "-";
}

// Each of the fields of each of the elements of the first slide is the same in both decks.
void expect_same_fields(const json::Value& expected, const json::Value& actual, std::initializer_list<size_t> elements,
                        std::initializer_list<std::string_view> keys) {
  for (size_t element : elements) {
    for (std::string_view key : keys) {
      EXPECT_EQ(field(actual, 0, element, key), field(expected, 0, element, key)) << element << " " << key;
    }
  }
}

const std::string kDarkMap =
    R"(<a:overrideClrMapping bg1="dk1" tx1="lt1" bg2="dk2" tx2="lt2" accent1="accent1" accent2="accent2" )"
    R"(accent3="accent3" accent4="accent4" accent5="accent5" accent6="accent6" hlink="hlink" folHlink="folHlink"/>)";

const std::string kContentTree =
    placeholder_sp("2", R"(<p:ph type="title"/>)") + placeholder_sp("3", R"(<p:ph idx="1"/>)");

// The deck opened with its slide on a dark colour map of its own.
Session open_on_dark_slide(const std::string& bytes) {
  auto package = opc::open_package(bytes);
  EXPECT_TRUE(package.ok());
  if (!package.ok()) return open(bytes);
  std::string slide_xml = package.value().parts.at("/ppt/slides/slide1.xml");
  slide_xml.replace(slide_xml.find("<a:masterClrMapping/>"), 21, kDarkMap);
  opc::put_part(package.value(), "/ppt/slides/slide1.xml", slide_xml);
  return open(opc::package_to_zip(package.value()).value());
}

// A slide moved onto a layout whose colour map swaps light and dark keeps
// every colour it shows: fills and outlines given as bg1, bg2, tx1, tx2, the
// text of a text box and of a title that names tx2, and its background.
TEST(LayoutSaveReopen, AColourMapOverrideKeepsTheColoursTheSlideShows) {
  const std::string text_box =
      R"(<p:sp><p:nvSpPr><p:cNvPr id="4" name="TextBox 3"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr>)"
      R"(<a:xfrm><a:off x="1000000" y="2000000"/><a:ext cx="4000000" cy="800000"/></a:xfrm>)"
      R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:solidFill><a:schemeClr val="bg1"/></a:solidFill>)"
      R"(<a:ln w="12700"><a:solidFill><a:schemeClr val="tx2"/></a:solidFill></a:ln></p:spPr><p:txBody>)"
      R"(<a:bodyPr wrap="square"/><a:lstStyle/><a:p><a:r><a:rPr lang="en-US"><a:solidFill><a:schemeClr val="tx1"/>)"
      R"(</a:solidFill></a:rPr><a:t>Hello</a:t></a:r></a:p></p:txBody></p:sp>)";
  const std::string shape =
      R"(<p:sp><p:nvSpPr><p:cNvPr id="5" name="Rect 4"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>)"
      R"(<a:xfrm><a:off x="5000000" y="2000000"/><a:ext cx="3000000" cy="1000000"/></a:xfrm>)"
      R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:solidFill><a:schemeClr val="bg2"/></a:solidFill>)"
      R"(<a:ln><a:solidFill><a:schemeClr val="tx1"/></a:solidFill></a:ln></p:spPr></p:sp>)";
  const std::string title = placeholder_sp(
      "2", R"(<p:ph type="title"/>)",
      text_body("Title", R"(<a:rPr lang="en-US"><a:solidFill><a:schemeClr val="tx2"/></a:solidFill></a:rPr>)"));
  std::string bytes = deck_of({{"Light", kContentTree}, {"Dark", kContentTree, kDarkMap}}, title + text_box + shape);
  const std::string background = R"(<p:bg><p:bgPr><a:solidFill><a:schemeClr val="bg2"/></a:solidFill><a:effectLst/></p:bgPr></p:bg>)";
  {
    auto package = opc::open_package(bytes);
    ASSERT_TRUE(package.ok());
    std::string slide = package.value().parts.at("/ppt/slides/slide1.xml");
    slide.replace(slide.find("<p:cSld>"), 8, "<p:cSld>" + background);
    opc::put_part(package.value(), "/ppt/slides/slide1.xml", slide);
    bytes = opc::package_to_zip(package.value()).value();
  }
  Session session = open(bytes);
  const json::Value before = snapshot_deck(session);
  take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":")" + layout_id(before, 1) + R"("})");
  const json::Value shown = snapshot_deck(session);
  // The text box's fill of bg1 follows the new map, as the file's does; the
  // shape keeps its fill of bg2 and outline of tx1, as the session shows them.
  EXPECT_EQ(field(shown, 0, 1, "fill"), R"("dk1")");
  const json::Value saved = saved_deck(session);
  ASSERT_TRUE(saved.is_object());
  for (size_t element = 0; element < 3; ++element) {
    for (std::string_view key : {"fill", "line", "style", "runs"}) {
      EXPECT_EQ(field(shown, 0, element, key), field(saved, 0, element, key)) << element << " " << key;
    }
  }
  const json::Value& slide = shown.get("slides")->as_array().at(0);
  EXPECT_EQ(json::to_compact(*slide.get("background")),
            json::to_compact(*saved.get("slides")->as_array().at(0).get("background")));
  expect_save_keeps_deck(session, "colour map override");
}

// A title on a section layout whose list style sets bold and capitals, moved
// to a plain layout and back, and a slide number whose typeface came with its
// old layout: each reads back as the session shows it.
TEST(LayoutSaveReopen, LooksTheOldLayoutGaveFollowTheNewOneInTheFile) {
  const std::string section_title = placeholder_sp(
      "2", R"(<p:ph type="title"/>)",
      R"(<a:lstStyle><a:lvl1pPr><a:defRPr b="1" cap="all"/></a:lvl1pPr></a:lstStyle><a:p><a:endParaRPr/></a:p>)");
  const std::string number = [](std::string_view font) {
    return placeholder_sp("4", R"(<p:ph type="sldNum" sz="quarter" idx="12"/>)",
                          R"(<a:lstStyle><a:lvl1pPr><a:defRPr><a:latin typeface=")" + std::string(font) +
                              R"("/></a:defRPr></a:lvl1pPr></a:lstStyle><a:p><a:endParaRPr/></a:p>)");
  }("Verdana");
  const std::string plain_number =
      placeholder_sp("4", R"(<p:ph type="sldNum" sz="quarter" idx="12"/>)", "<a:lstStyle/><a:p><a:endParaRPr/></a:p>");
  const std::string master_tree =
      placeholder_sp("2", R"(<p:ph type="title"/>)", "", kTitleBox) +
      placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "", kBodyBox) +
      placeholder_sp("4", R"(<p:ph type="sldNum" sz="quarter" idx="12"/>)",
                     R"(<a:lstStyle><a:lvl1pPr><a:defRPr><a:latin typeface="Arial"/></a:defRPr></a:lvl1pPr></a:lstStyle>)"
                     R"(<a:p><a:endParaRPr/></a:p>)",
                     box(8610600, 6356350, 2743200, 365125));
  const std::string slide_number =
      placeholder_sp("4", R"(<p:ph type="sldNum" sz="quarter" idx="12"/>)",
                     R"(<a:lstStyle/><a:p><a:fld id="{B6F15528-21DE-4FAA-801E-634DDDAF4B2B}" type="slidenum">)"
                     R"(<a:rPr lang="en-US"/><a:t>1</a:t></a:fld></a:p>)");
  const std::string bytes =
      deck_of({{"Section Header", section_title + placeholder_sp("3", R"(<p:ph idx="1"/>)") + number},
               {"Title and Content", kContentTree + plain_number}},
              placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Part one")) + slide_number,
              "<p:titleStyle/><p:bodyStyle/><p:otherStyle/>", master_tree);
  Session session = open(bytes);
  const json::Value before = snapshot_deck(session);
  // Read on the section layout the title's run shows bold capitals.
  EXPECT_EQ(field(before, 0, 0, "runs"), R"([{"bold":true,"cap":"all","text":"Part one"}])");
  take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":")" + layout_id(before, 1) + R"("})");
  const json::Value moved = snapshot_deck(session);
  // What the section layout gave goes with it; the number keeps its typeface.
  EXPECT_EQ(field(moved, 0, 0, "runs"), "-");
  json::Value saved = saved_deck(session);
  ASSERT_TRUE(saved.is_object());
  // Compared in the normal form: a look may sit in the runs or in the style.
  expect_same_fields(roundtrip::normal_form(moved), roundtrip::normal_form(saved), {0, 1}, {"runs", "style"});
  expect_save_keeps_deck(session, "to the content layout");
  take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":")" + layout_id(before, 0) + R"("})");
  const json::Value back = snapshot_deck(session);
  // The title's style shows the bold capitals the section layout gives: its
  // runs do not state them again.
  EXPECT_EQ(field(back, 0, 0, "runs"), "-");
  EXPECT_EQ(field(back, 0, 0, "style"), field(before, 0, 0, "style"));
  saved = saved_deck(session);
  ASSERT_TRUE(saved.is_object());
  EXPECT_EQ(field(back, 0, 0, "style"), field(saved, 0, 0, "style"));
  // The read pins them on the runs again: each character shows the same look.
  expect_save_keeps_deck(session, "back to the section layout");
}

// The parts of the package a save of the session writes.
opc::Package saved_package(Session& session) {
  const json::Value saved = reply(session, request("deck_save", {}));
  EXPECT_TRUE(ok(saved));
  auto bytes = base64::decode(saved.get("data")->as_string());
  EXPECT_TRUE(bytes.ok());
  auto package = opc::open_package(bytes.ok() ? bytes.value() : std::string());
  EXPECT_TRUE(package.ok());
  return package.ok() ? std::move(package).value() : opc::Package{};
}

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

// A change of the theme's colours reaches the fill that a body placeholder
// shows of its layout's, on a slide read and on a new one, as the file draws
// it from the layout.
TEST(LayoutSaveReopen, ALayoutFillAPlaceholderShowsFollowsTheThemeColours) {
  const std::string filled_layout =
      placeholder_sp("2", R"(<p:ph type="title"/>)") +
      placeholder_sp("3", R"(<p:ph idx="1"/>)", "<a:lstStyle/><a:p><a:endParaRPr/></a:p>",
                     R"(<p:spPr><a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom>)"
                     R"(<a:solidFill><a:schemeClr val="accent1"/></a:solidFill></p:spPr>)");
  Session session = open(deck_of({{"Filled", filled_layout}},
                                 placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) +
                                     placeholder_sp("3", R"(<p:ph idx="1"/>)", text_body("Body"))));
  take(session, "slide_add", R"({"layoutId":")" + layout_id(snapshot_deck(session), 0) + R"("})");
  const json::Value before = snapshot_deck(session);
  take(session, "theme_colors", R"({"colorsId":"blue"})");
  const json::Value after = snapshot_deck(session);
  const std::string accent1 = json::to_compact(*after.get("theme")->get("colors")->get("accent1"));
  ASSERT_NE(accent1, json::to_compact(*before.get("theme")->get("colors")->get("accent1")));
  for (size_t slide = 0; slide < 2; ++slide) {
    EXPECT_EQ(field(before, slide, 1, "preset"), R"("roundRect")") << slide;
    EXPECT_EQ(field(after, slide, 1, "fill"), accent1) << slide;
  }
  expect_save_keeps_deck(session, "theme colours over a layout's fill");
}

// slide_reset clears the look of a body's runs; the file keeps none of it,
// whether the runs differed in size, typeface, flags or a line break.
TEST(LayoutSaveReopen, AResetTextKeepsNoneOfItsRunLooksInTheFile) {
  const std::string big = R"(<a:r><a:rPr lang="en-US" sz="3200" b="1"><a:latin typeface="Arial Black"/></a:rPr><a:t>Big </a:t></a:r>)";
  const std::string cases[] = {
      big + R"(<a:r><a:rPr lang="en-US"/><a:t>plain</a:t></a:r>)",
      big + R"(<a:br><a:rPr lang="en-US"/></a:br><a:r><a:rPr lang="en-US" i="1"/><a:t>plain</a:t></a:r>)",
      big + R"(</a:p><a:p><a:r><a:rPr lang="en-US" sz="1200"/><a:t>plain</a:t></a:r>)",
      R"(<a:r><a:rPr lang="en-US" sz="3200"><a:latin typeface="Arial Black"/></a:rPr><a:t>all big</a:t></a:r>)",
  };
  for (const std::string& runs : cases) {
    const std::string body = placeholder_sp("3", R"(<p:ph idx="1"/>)", "<a:lstStyle/><a:p>" + runs + "</a:p>");
    Session session = open(deck_of({{"Title and Content", kContentTree}}, body));
    // Read, the text shows the heavy typeface, in its runs or, over the whole
    // text, in its style.
    const json::Value read = snapshot_deck(session);
    ASSERT_NE((field(read, 0, 0, "runs") + field(read, 0, 0, "style")).find("Arial Black"), std::string::npos) << runs;
    take(session, "slide_reset", R"({"slideIds":["slide1"]})");
    const json::Value shown = snapshot_deck(session);
    EXPECT_EQ(field(shown, 0, 0, "runs"), "-") << runs;
    const json::Value saved = saved_deck(session);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(field(saved, 0, 0, "runs"), "-") << runs;
    EXPECT_EQ(field(saved, 0, 0, "style"), field(shown, 0, 0, "style")) << runs;
  }
}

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

// A slide and elements copied within the deck keep their runs' language, the
// theme colour their outline takes from its style, and a title's own
// typeface where its layout gives another.
TEST(LayoutSaveReopen, CopiesKeepLanguagesThemeLinksAndTypefaces) {
  const std::string title = placeholder_sp(
      "2", R"(<p:ph type="title"/>)", text_body("Titel", R"(<a:rPr lang="de-DE"><a:latin typeface="Calibri"/></a:rPr>)"));
  const std::string shape =
      R"(<p:sp><p:nvSpPr><p:cNvPr id="5" name="Rect 4"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>)"
      R"(<a:xfrm><a:off x="5000000" y="2000000"/><a:ext cx="3000000" cy="1000000"/></a:xfrm>)"
      R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:style><a:lnRef idx="2"><a:schemeClr val="accent1">)"
      R"(<a:shade val="50000"/></a:schemeClr></a:lnRef><a:fillRef idx="1"><a:schemeClr val="accent1"/></a:fillRef>)"
      R"(<a:effectRef idx="0"><a:schemeClr val="accent1"/></a:effectRef><a:fontRef idx="minor"><a:schemeClr val="lt1"/>)"
      R"(</a:fontRef></p:style><p:txBody><a:bodyPr rtlCol="0" anchor="ctr"/><a:lstStyle/><a:p><a:pPr algn="ctr"/><a:r>)"
      R"(<a:rPr lang="fr-FR"/><a:t>Salut</a:t></a:r></a:p></p:txBody></p:sp>)";
  const std::string text_styles =
      R"(<p:titleStyle><a:lvl1pPr><a:defRPr sz="4400"><a:latin typeface="Arial"/></a:defRPr></a:lvl1pPr></p:titleStyle>)"
      "<p:bodyStyle/><p:otherStyle/>";
  Session session = open(deck_of({{"Title and Content", kContentTree}}, title + shape, text_styles));
  const json::Value before = snapshot_deck(session);
  ASSERT_EQ(field(before, 0, 1, "lineTheme"), R"({"ops":[{"op":"shade","value":50000}],"slot":"accent1"})");
  take(session, "slide_duplicate", R"({"slideId":"slide1"})");
  const std::string pasted = json::to_compact(json::Value(elements_of(before, 0)));
  take(session, "element_paste", R"({"slideId":"slide1","elements":)" + pasted + "}");
  // Compared in the normal form: a look may sit in the runs or in the style.
  const json::Value shown = roundtrip::normal_form(snapshot_deck(session));
  const json::Value saved = roundtrip::normal_form(saved_deck(session));
  ASSERT_TRUE(saved.is_object());
  for (const auto& [slide, element] : {std::pair<size_t, size_t>{1, 0}, {1, 1}, {0, 2}, {0, 3}}) {
    for (std::string_view key : {"runs", "style", "lineTheme", "fillTheme", "anchor"}) {
      EXPECT_EQ(field(shown, slide, element, key), field(saved, slide, element, key))
          << slide << " " << element << " " << key;
    }
  }
  // The copied title keeps its typeface and language.
  EXPECT_EQ(field(saved, 1, 0, "runs"), R"([{"lang":"de-DE","text":"Titel"}])");
  EXPECT_NE(field(saved, 1, 0, "style").find(R"("fontFamily":"Calibri")"), std::string::npos);
  expect_save_keeps_deck(session, "copies");
}

// A title placeholder inserted on a layout that had none takes its typeface
// from the master's title style, as a reopen reads it, not the theme's
// heading font: slides added on that layout show and read back the same.
TEST(LayoutSaveReopen, AnInsertedTitleShowsTheTypefaceOfTheMastersTitleStyle) {
  struct Case {
    std::string title_font;
    std::string expected;
  };
  const Case cases[] = {{"Graphik Bold", "Graphik Bold"}, {"+mn-lt", "Graphik"}, {"", "Graphik Semibold"}};
  for (const Case& c : cases) {
    const std::string latin = c.title_font.empty() ? "" : "<a:latin typeface=\"" + c.title_font + "\"/>";
    const std::string text_styles = "<p:titleStyle><a:lvl1pPr><a:defRPr sz=\"4400\" b=\"0\">" + latin +
                                    "</a:defRPr></a:lvl1pPr></p:titleStyle><p:bodyStyle/><p:otherStyle/>";
    auto source = opc::open_package(deck_of({{"Body Only", placeholder_sp("3", R"(<p:ph idx="1"/>)")}},
                                            placeholder_sp("3", R"(<p:ph idx="1"/>)", text_body("Text")), text_styles));
    ASSERT_TRUE(source.ok());
    std::string theme = source.value().parts.at("/ppt/theme/theme1.xml");
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"Calibri Light", "Graphik Semibold"},
                                   {R"("Calibri")", R"("Graphik")"}}) {
      theme.replace(theme.find(from), from.size(), to);
    }
    opc::put_part(source.value(), "/ppt/theme/theme1.xml", theme);
    Session session = open(opc::package_to_zip(source.value()).value());
    const std::string layout = layout_id(snapshot_deck(session), 0);
    take(session, "placeholder_insert", R"({"layoutId":")" + layout + R"(","kind":"title"})");
    take(session, "slide_add", R"({"layoutId":")" + layout + R"("})");
    const json::Value shown = snapshot_deck(session);
    const json::Value saved = saved_deck(session);
    ASSERT_TRUE(saved.is_object());
    const json::Array& added = elements_of(shown, 1);
    const auto title = std::find_if(added.begin(), added.end(), [](const json::Value& element) {
      return element.get("placeholder") && element.get("placeholder")->as_string() == "title";
    });
    ASSERT_NE(title, added.end()) << c.title_font;
    const size_t at = static_cast<size_t>(title - added.begin());
    EXPECT_NE(field(shown, 1, at, "style").find("\"fontFamily\":\"" + c.expected + "\""), std::string::npos)
        << c.title_font << " " << field(shown, 1, at, "style");
    EXPECT_EQ(field(saved, 1, at, "style"), field(shown, 1, at, "style")) << c.title_font;
    expect_save_keeps_deck(session, "inserted title " + c.title_font);
  }
}

// On a presentation whose text is right-aligned by default, an inserted text
// box and a pasted title read back with the alignment the session shows.
TEST(LayoutSaveReopen, TextBoxesKeepTheirAlignmentWhateverThePresentationsDefault) {
  for (std::string_view align : {"r", "ctr"}) {
    auto source = opc::open_package(deck_of(
        {{"Title and Content", kContentTree}}, placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title"))));
    ASSERT_TRUE(source.ok());
    std::string presentation = source.value().parts.at("/ppt/presentation.xml");
    presentation.replace(presentation.find("</p:presentation>"), 17,
                         R"(<p:defaultTextStyle><a:lvl1pPr algn=")" + std::string(align) +
                             R"("><a:defRPr sz="1800"/></a:lvl1pPr></p:defaultTextStyle></p:presentation>)");
    opc::put_part(source.value(), "/ppt/presentation.xml", presentation);
    Session session = open(opc::package_to_zip(source.value()).value());
    const json::Value before = snapshot_deck(session);
    take(session, "element_insert",
         R"({"slideId":"slide1","element":{"kind":"text","text":"typed","align":"right",)"
         R"("transform":{"x":100000,"y":100000,"width":2000000,"height":500000,"rotation":0}}})");
    take(session, "element_paste",
         R"({"slideId":"slide1","elements":[)" + json::to_compact(elements_of(before, 0).front()) + "]}");
    const json::Value shown = snapshot_deck(session);
    const json::Value saved = saved_deck(session);
    ASSERT_TRUE(saved.is_object());
    for (size_t element = 1; element < 3; ++element) {
      EXPECT_EQ(field(shown, 0, element, "align"), field(saved, 0, element, "align")) << align << " " << element;
      EXPECT_EQ(field(shown, 0, element, "paragraphs"), field(saved, 0, element, "paragraphs")) << align;
    }
  }
}

// A text style's bold or italic stated off draws as one not stated: dropped
// from every element's style.
json::Value without_flags_off(json::Value deck) {
  for (json::Value& slide : deck.as_object().find("slides")->as_array()) {
    for (json::Value& element : slide.as_object().find("elements")->as_array()) {
      json::Value* style = element.as_object().find("style");
      if (style == nullptr || !style->is_object()) continue;
      for (std::string_view flag : {"bold", "italic"}) {
        const json::Value* value = style->as_object().find(flag);
        if (value != nullptr && value->is_bool() && !value->as_bool()) style->as_object().erase(flag);
      }
    }
  }
  return deck;
}

// On a presentation whose default text style names another typeface and
// colour, is bold, italic, underlined, in capitals or outlined, at the first
// level or another, a new text box shows the look of a new text box (the
// theme's body font, 18 points, the theme's text colour, upright and
// regular: its style says bold and italic off where the default's first
// level turns them on), a new shape's text shows none of those flags, and
// the saved package draws them so: its text box and shape state off what the
// presentation's default would add.
TEST(LayoutSaveReopen, NewTextBoxesAndShapesShowNoneOfThePresentationsDefaultLook) {
  const std::string arial = R"(<a:solidFill><a:schemeClr val="accent2"/></a:solidFill><a:latin typeface="Arial"/>)";
  const std::string outline = R"(<a:ln w="12700"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:ln>)";
  struct Case {
    std::string name;
    std::string levels;  // the inside of p:defaultTextStyle
    bool bold_off;       // whether the new text box's style says bold off
    bool italic_off;     // and italic off
  };
  const std::vector<Case> cases = {
      {"Arial, italic, centred", R"(<a:lvl1pPr algn="ctr"><a:defRPr sz="2400" i="1">)" + arial + "</a:defRPr></a:lvl1pPr>", false,
       true},
      {"Arial, bold, underlined, capitals",
       R"(<a:lvl1pPr><a:defRPr sz="1800" b="1" u="sng" cap="all">)" + arial + "</a:defRPr></a:lvl1pPr>", true, false},
      {"the major font, bold and italic, outlined",
       R"(<a:lvl1pPr algn="r"><a:defRPr b="1" i="1">)" + outline + R"(<a:latin typeface="+mj-lt"/></a:defRPr></a:lvl1pPr>)", true,
       true},
      {"bold at the second level", R"(<a:lvl1pPr><a:defRPr sz="1800"/></a:lvl1pPr><a:lvl2pPr><a:defRPr b="1"/></a:lvl2pPr>)", false,
       false},
  };
  const std::string box = R"("transform":{"x":100000,"y":100000,"width":2000000,"height":500000,"rotation":0})";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto source = opc::open_package(deck_of(
        {{"Title and Content", kContentTree}}, placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title"))));
    ASSERT_TRUE(source.ok());
    std::string presentation = source.value().parts.at("/ppt/presentation.xml");
    presentation.replace(presentation.find("</p:presentation>"), 17,
                         "<p:defaultTextStyle>" + c.levels + "</p:defaultTextStyle></p:presentation>");
    opc::put_part(source.value(), "/ppt/presentation.xml", presentation);
    Session session = open(opc::package_to_zip(source.value()).value());
    const json::Value inserted = take(session, "element_insert",
                                      R"({"slideId":"slide1","element":{"kind":"text","text":"typed",)" + box + "}}");
    EXPECT_EQ(json::to_compact(*inserted.get("element")->get("style")),
              std::string("{") + (c.bold_off ? R"("bold":false,)" : "") +
                  R"("color":"#000000","fontFamily":"Calibri","fontSize":18.0)" + (c.italic_off ? R"(,"italic":false)" : "") +
                  "}");
    take(session, "element_insert", R"({"slideId":"slide1","element":{"kind":"text","text":"",)" + box + "}}");
    take(session, "element_insert",
         R"({"slideId":"slide1","element":{"kind":"shape","preset":"rect","fill":"#4472C4","text":"shape",)" + box +
             "}}");
    take(session, "paragraph_format",
         R"({"slideId":"slide1","elementId":"slide1-3","level":1})");
    const json::Value shown = snapshot_deck(session);
    const json::Value saved = saved_deck(session);
    ASSERT_TRUE(saved.is_object());
    // An outline without a colour draws nothing, so only a coloured one counts.
    for (size_t element = 1; element < 4; ++element) {
      for (std::string_view key : {"runs", "style"}) {
        const std::string look = field(saved, 0, element, key);
        for (std::string_view on : {R"("bold":true)", R"("italic":true)", R"("underline":true)", R"("caps":true)",
                                    R"("cap":"all")", R"("outline":{"color":")", "Arial"}) {
          EXPECT_EQ(look.find(on), std::string::npos) << element << " " << key << " " << look;
        }
      }
    }
    expect_save_keeps_deck(session, c.name, without_flags_off);
  }
}

// A chart pasted from elsewhere is written from its model: its series
// colours, the rotation of its category labels and the size of each title
// line read back.
TEST(LayoutSaveReopen, APastedChartKeepsSeriesColoursLabelRotationAndTitleLook) {
  Session session = open(deck_of({{"Title and Content", kContentTree}}, ""));
  const std::string chart =
      R"({"kind":"column","categories":["A","B","C"],"axis":{"min":0,"max":4,"unit":1},"legend":"right",)"
      R"("series":[{"name":"S1","values":[1,2,3],"color":"#FF6600","lineWidth":25400},{"name":"S2","values":[3,2,1]}],)"
      R"("title":"Sales\nby month","titleSizes":[20.0,14.0],"categoryRotation":-45.0,)"
      R"("text":{"title":{"size":20.0,"bold":true,"color":"#1F4E79","family":"Georgia"},"catAx":{"size":9.0}}})";
  take(session, "element_paste",
       R"({"slideId":"slide1","elements":[{"kind":"opaque","part":"chart","chart":)" + chart +
           R"(,"transform":{"x":1000000,"y":1000000,"width":6000000,"height":4000000,"rotation":0}}]})");
  const json::Value shown = snapshot_deck(session);
  const json::Value saved = saved_deck(session);
  ASSERT_TRUE(saved.is_object());
  const std::string chart_shown = field(shown, 0, 0, "chart");
  for (std::string_view look : {R"("color":"#FF6600")", R"("categoryRotation":-45)", R"("family":"Georgia")"}) {
    EXPECT_NE(chart_shown.find(look), std::string::npos) << look << "\n" << chart_shown;
  }
  // The value axis is written linked to the data's General format, which a
  // read names; the session's chart states none.
  json::Value chart_saved = *elements_of(saved, 0).at(0).get("chart");
  if (json::Value* axis = chart_saved.as_object().find("axis"); axis && axis->get("format") &&
                                                              *axis->get("format") == json::Value("General")) {
    axis->as_object().erase("format");
  }
  EXPECT_EQ(json::to_compact(chart_saved), chart_shown);
}


// The text of a part of the package a save of the session writes.
std::string saved_part(Session& session, const std::string& part) {
  const json::Value saved = reply(session, request("deck_save", {}));
  EXPECT_TRUE(ok(saved));
  auto bytes = base64::decode(saved.get("data")->as_string());
  if (!bytes.ok()) return {};
  auto package = opc::open_package(bytes.value());
  if (!package.ok() || !package.value().parts.contains(part)) return {};
  return package.value().parts.at(part);
}

// A placeholder shape whose a:bodyPr is given.
std::string placeholder_with_body_pr(std::string_view id, std::string_view ph, std::string_view body_pr,
                                     std::string_view body, std::string_view sp_pr = "<p:spPr/>") {
  std::string out = placeholder_sp(id, ph, body, sp_pr);
  return out.replace(out.find("<a:bodyPr/>"), 11, body_pr);
}

// A title placeholder whose first list level has the attributes and the
// a:defRPr given.
std::string styled_title(std::string_view default_run_properties, std::string_view level_attributes = "") {
  return placeholder_sp("2", R"(<p:ph type="title"/>)",
                        "<a:lstStyle><a:lvl1pPr" + std::string(level_attributes) + ">" +
                            std::string(default_run_properties) + "</a:lvl1pPr></a:lstStyle><a:p><a:endParaRPr/></a:p>");
}

// slide_reset drops the bold, italic and capitals the runs set themselves, in
// the file as in the session, and pins nothing against what the layout gives:
// a title whose layout sets bold capitals reads back bold "WELCOME PAGE";
// small capitals, which a style cannot show, the session's runs state.
TEST(LayoutSaveReopen, AResetTitleShowsTheFlagsItsLayoutGives) {
  struct Case {
    std::string level;
    std::string run;
    std::string runs;
  };
  const Case cases[] = {
      {R"(b="1" cap="all")", R"(b="0" cap="none")", "-"},
      {"", R"(b="0" i="1")", "-"},
      {R"(cap="small")", "", R"([{"cap":"small","text":"Welcome page"}])"},
  };
  for (const Case& c : cases) {
    const std::string title = placeholder_sp("2", R"(<p:ph type="title"/>)",
                                             text_body("Welcome page", R"(<a:rPr lang="en-US" )" + c.run + "/>"));
    Session session = open(deck_of({{"Title Only", styled_title("<a:defRPr " + c.level + "/>")}}, title));
    take(session, "slide_reset", R"({"slideIds":["slide1"]})");
    const json::Value shown = snapshot_deck(session);
    EXPECT_EQ(field(shown, 0, 0, "runs"), c.runs) << c.level << " " << c.run;
    const std::string slide = saved_part(session, "/ppt/slides/slide1.xml");
    for (std::string_view pinned : {R"( b="0")", R"( i="1")", R"( cap="none")"}) {
      EXPECT_EQ(slide.find(pinned), std::string::npos) << c.level << " " << c.run << "\n" << slide;
    }
    expect_save_keeps_deck(session, "reset " + c.level + " " + c.run);
  }
}

// slide_apply_layout onto a layout whose title is centred, small capitals and
// Georgia and whose body shrinks its text to 85 % from the top: the file
// draws what the session shows, and back on the plain layout both lose it.
TEST(LayoutSaveReopen, ALayoutsCapitalsTypefaceAlignmentAndFontScaleFollowTheSlide) {
  const std::string styled =
      styled_title(R"(<a:defRPr cap="small"><a:latin typeface="Georgia"/></a:defRPr>)", R"( algn="ctr")") +
      placeholder_with_body_pr("3", R"(<p:ph idx="1"/>)",
                               R"(<a:bodyPr anchor="t"><a:normAutofit fontScale="85000" lnSpcReduction="10000"/></a:bodyPr>)",
                               "<a:lstStyle/><a:p><a:endParaRPr/></a:p>");
  const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Agenda")) +
                            placeholder_sp("3", R"(<p:ph idx="1"/>)", text_body("Point"));
  std::string bytes = deck_of({{"Plain", kContentTree}, {"Styled", styled}}, slide);
  Session session = open(bytes);
  const json::Value before = snapshot_deck(session);
  take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":")" + layout_id(before, 1) + R"("})");
  const json::Value shown = snapshot_deck(session);
  EXPECT_EQ(field(shown, 0, 0, "runs"), R"([{"cap":"small","text":"Agenda"}])");
  EXPECT_EQ(field(shown, 0, 0, "align"), R"("center")");
  EXPECT_NE(field(shown, 0, 0, "style").find(R"("fontFamily":"Georgia")"), std::string::npos);
  EXPECT_EQ(field(shown, 0, 1, "body"), R"({"autofit":"shrink","fontScale":85000,"lineSpacingReduction":10000})");
  const json::Value saved = saved_deck(session);
  ASSERT_TRUE(saved.is_object());
  expect_same_fields(shown, saved, {0, 1}, {"runs", "align", "anchor", "body"});
  expect_save_keeps_deck(session, "to the styled layout");
  take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":")" + layout_id(before, 0) + R"("})");
  const json::Value back = snapshot_deck(session);
  EXPECT_EQ(field(back, 0, 0, "runs"), "-");
  EXPECT_EQ(field(back, 0, 1, "body"), "-");
  expect_save_keeps_deck(session, "back to the plain layout");
}

// A new deck's subtitle holding the slide number, put on the content layout,
// binds by its idx to the body placeholder, whose kind is not its own: it
// reads back at the size the session shows.
TEST(LayoutSaveReopen, AnOrphanedSubtitleKeepsItsSizeOnANewDeck) {
  Session session = new_session();
  const json::Value deck = *take(session, "deck_new", "{}").get("deck");
  const std::string slide = deck.get("slides")->as_array().at(0).get("id")->as_string();
  const json::Value& subtitle = elements_of(deck, 0).at(1);
  take(session, "field_insert",
       R"({"slideId":")" + slide + R"(","elementId":")" + subtitle.get("id")->as_string() +
           R"(","field":"slidenum","at":0})");
  take(session, "slide_apply_layout", R"({"slideId":")" + slide + R"(","layoutId":"title-and-content"})");
  const json::Value shown = snapshot_deck(session);
  EXPECT_NE(field(shown, 0, 1, "style").find(R"("fontSize":28.0)"), std::string::npos);
  const json::Value saved = saved_deck(session);
  ASSERT_TRUE(saved.is_object());
  // The size sits in the field's run properties: compared in the normal form.
  EXPECT_EQ(field(roundtrip::normal_form(saved), 0, 1, "style"), field(roundtrip::normal_form(shown), 0, 1, "style"));
  expect_save_keeps_deck(session, "new deck, slide number in the subtitle");
}

// A body placeholder added to a layout whose master has none shows on a slide
// with its own dark colour map the text colour that map gives, in the
// session as in the saved deck: with no placeholder to pass a look on, the
// master's text style and its text colour tx1 reach it through the slide's
// map, as they reach a placeholder bound to nothing.
TEST(LayoutSaveReopen, ABodyAddedToALayoutOfAMasterWithoutOneTakesTheSlidesColourMap) {
  const std::string master_tree = placeholder_sp("2", R"(<p:ph type="title"/>)", "", kTitleBox);
  const std::string title = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Dark"));
  const std::string title_only = placeholder_sp("2", R"(<p:ph type="title"/>)");
  Session session = open_on_dark_slide(deck_of({{"Title Only", title_only}, {"Other", title_only}}, title,
                                                "<p:titleStyle/><p:bodyStyle/><p:otherStyle/>", master_tree));
  const json::Value before = snapshot_deck(session);
  const std::string other = layout_id(before, 1);
  take(session, "placeholder_insert",
       R"({"layoutId":")" + other +
           R"(","kind":"body","transform":{"x":838200,"y":1825625,"width":10515600,"height":4351338,"rotation":0}})");
  take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":")" + other + R"("})");
  const json::Value shown = snapshot_deck(session);
  ASSERT_EQ(field(shown, 0, 1, "placeholder"), R"("body")");
  EXPECT_NE(field(shown, 0, 1, "style").find(R"("color":"#FFFFFF")"), std::string::npos) << field(shown, 0, 1, "style");
  const json::Value saved = saved_deck(session);
  ASSERT_TRUE(saved.is_object());
  EXPECT_EQ(field(saved, 0, 1, "style"), field(shown, 0, 1, "style"));
  expect_save_keeps_deck(session, "a body added to a layout of a master without one");
}

// A body that shows its layout's colour through the slide's own dark map,
// moved onto a layout whose body passes on a shade of tx1, shows that shade
// through the map (of lt1 there), as the saved slide reads back; the body set
// a colour of its own keeps it.
TEST(LayoutSaveReopen, ABodyOnADarkSlideTakesTheNewLayoutsShadeThroughTheSlidesMap) {
  const std::string shade =
      R"(<a:lstStyle><a:lvl1pPr><a:defRPr><a:solidFill><a:schemeClr val="tx1"><a:lumMod val="50000"/>)"
      R"(</a:schemeClr></a:solidFill></a:defRPr></a:lvl1pPr></a:lstStyle><a:p><a:endParaRPr lang="en-US"/></a:p>)";
  const std::string shaded = placeholder_sp("2", R"(<p:ph type="title"/>)") +
                             placeholder_sp("3", R"(<p:ph idx="1"/>)", shade, kBodyBox);
  const std::string own = R"(<a:rPr lang="en-US"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:rPr>)";
  const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Red", own)) +
                            placeholder_sp("3", R"(<p:ph idx="1"/>)", text_body("Body"));
  const std::string styles =
      R"(<p:titleStyle/><p:bodyStyle><a:lvl1pPr><a:defRPr sz="1800"><a:solidFill><a:schemeClr val="tx1"/>)"
      R"(</a:solidFill></a:defRPr></a:lvl1pPr></p:bodyStyle><p:otherStyle/>)";
  Session session = open_on_dark_slide(deck_of({{"Plain", kContentTree}, {"Shaded", shaded}}, slide, styles));
  const json::Value before = snapshot_deck(session);
  ASSERT_NE(field(before, 0, 1, "style").find(R"("color":"#FFFFFF")"), std::string::npos);
  take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":")" + layout_id(before, 1) + R"("})");
  const json::Value shown = snapshot_deck(session);
  EXPECT_NE(field(shown, 0, 1, "style").find(R"("color":"#7F7F7F")"), std::string::npos) << field(shown, 0, 1, "style");
  EXPECT_NE(field(shown, 0, 0, "style").find(R"("color":"#FF0000")"), std::string::npos) << field(shown, 0, 0, "style");
  const json::Value saved = saved_deck(session);
  ASSERT_TRUE(saved.is_object());
  expect_same_fields(shown, saved, {0, 1}, {"style", "runs"});
  expect_save_keeps_deck(session, "a body on a dark slide moved onto a shaded layout");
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

// A duplicated slide keeps its title's top anchor and no autofit where the
// master's title is centred and shrinks its text, and its own colour map.
TEST(LayoutSaveReopen, ADuplicateKeepsItsAnchorAutofitAndColourMap) {
  const std::string master_tree =
      placeholder_with_body_pr("2", R"(<p:ph type="title"/>)", R"(<a:bodyPr anchor="ctr"><a:normAutofit/></a:bodyPr>)",
                               "<a:lstStyle/><a:p><a:endParaRPr/></a:p>", kTitleBox) +
      placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "", kBodyBox);
  const std::string title = placeholder_with_body_pr("2", R"(<p:ph type="title"/>)",
                                                     R"(<a:bodyPr anchor="t"><a:noAutofit/></a:bodyPr>)",
                                                     text_body("Top"));
  Session session = open_on_dark_slide(
      deck_of({{"Title and Content", kContentTree}}, title, "<p:titleStyle/><p:bodyStyle/><p:otherStyle/>", master_tree));
  take(session, "slide_duplicate", R"({"slideId":"slide1"})");
  const json::Value shown = snapshot_deck(session);
  for (std::string_view key : {"anchor", "body", "style"}) {
    EXPECT_EQ(field(shown, 1, 0, key), field(shown, 0, 0, key)) << key;
  }
  const json::Value saved = saved_deck(session);
  ASSERT_TRUE(saved.is_object());
  for (std::string_view key : {"anchor", "body", "style"}) {
    EXPECT_EQ(field(saved, 1, 0, key), field(shown, 1, 0, key)) << key;
  }
  EXPECT_EQ(json::to_compact(*saved.get("slides")->as_array().at(1).get("colorMap")),
            json::to_compact(*shown.get("slides")->as_array().at(1).get("colorMap")));
  expect_save_keeps_deck(session, "duplicate");
}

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

// placeholder_update with a null fontSize answers the cleared size; where
// the slides then show a size that a read of the saved layout would not give
// them (a subtitle on a master without one, whose body placeholder's size the
// session shows), the layout's part states it.
TEST(LayoutSaveReopen, AClearedPlaceholderSizeIsStatedByTheLayoutWhereItsSlidesNeedIt) {
  const std::string master_tree =
      placeholder_sp("2", R"(<p:ph type="title"/>)", "", kTitleBox) +
      placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)",
                     R"(<a:lstStyle><a:lvl1pPr><a:defRPr sz="2000"/></a:lvl1pPr></a:lstStyle><a:p><a:endParaRPr/></a:p>)",
                     kBodyBox);
  const std::string sized = R"(<a:lstStyle><a:lvl1pPr><a:defRPr sz="2400"/></a:lvl1pPr></a:lstStyle><a:p><a:endParaRPr/></a:p>)";
  const std::string layout = placeholder_sp("2", R"(<p:ph type="title"/>)") +
                             placeholder_sp("3", R"(<p:ph type="subTitle" idx="1"/>)", sized, kBodyBox) +
                             placeholder_sp("4", R"(<p:ph type="body" idx="2"/>)", sized, kBodyBox);
  const std::string slide = placeholder_sp("3", R"(<p:ph type="subTitle" idx="1"/>)", text_body("Sub")) +
                            placeholder_sp("4", R"(<p:ph type="body" idx="2"/>)", text_body("Body"));
  const std::string text_styles =
      R"(<p:titleStyle/><p:bodyStyle><a:lvl1pPr><a:defRPr sz="3200"/></a:lvl1pPr></p:bodyStyle><p:otherStyle/>)";
  for (std::string_view kind : {"subtitle", "body"}) {
    Session session = open(deck_of({{"Title Slide", layout}}, slide, text_styles, master_tree));
    const json::Value answer =
        take(session, "placeholder_update",
             R"({"target":{"kind":"layout","id":")" + layout_id(snapshot_deck(session), 0) + R"("},"kind":")" +
                 std::string(kind) + R"(","fontSize":null})");
    EXPECT_TRUE(answer.get("placeholder")->get("fontSize")->is_null()) << kind;
    const json::Value shown = snapshot_deck(session);
    const json::Value saved = saved_deck(session);
    ASSERT_TRUE(saved.is_object());
    SCOPED_TRACE(std::string(kind));
    expect_same_fields(shown, saved, {0, 1}, {"style"});
    expect_save_keeps_deck(session, "cleared " + std::string(kind) + " size");
  }
  // A new deck's title layout: its subtitle shows the master body's 28 points.
  Session fresh = new_session();
  take(fresh, "deck_new", "{}");
  const json::Value answer = take(fresh, "placeholder_update",
                                  R"({"target":{"kind":"layout","id":"title"},"kind":"subtitle","fontSize":null})");
  EXPECT_TRUE(answer.get("placeholder")->get("fontSize")->is_null());
  const json::Value shown = snapshot_deck(fresh);
  EXPECT_NE(field(shown, 0, 1, "style").find(R"("fontSize":28.0)"), std::string::npos);
  const json::Value saved = saved_deck(fresh);
  ASSERT_TRUE(saved.is_object());
  EXPECT_EQ(field(saved, 0, 1, "style"), field(shown, 0, 1, "style"));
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

// A slide added on a layout with two body placeholders without idx, and a
// slide on it reset: the session shows each body the layout's autofit, insets
// and size, which a read of the file, binding neither, does not give them;
// the save declares them.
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
      EXPECT_NE(unsaved.find(element.get("id")->as_string()), std::string::npos) << op << " " << unsaved;
    }
    expect_save_keeps_deck(session, std::string(op) + " on two bodies without idx");
  }
}

// placeholder_update of a master's date placeholder (its own size 12 pt and
// left alignment, where the master's other text style says 18 pt): a layout
// date placeholder that states neither gets the new alignment written, never
// the 18 pt of the text style, and a slide's date shows the new size in the
// session and in the file.
TEST(LayoutSaveReopen, AMasterPlaceholderUpdatePinsNoStaleSizeOnItsLayouts) {
  const std::string date = R"(<p:ph type="dt" sz="half" idx="2"/>)";
  const std::string master_tree =
      placeholder_sp("2", R"(<p:ph type="title"/>)", "", kTitleBox) +
      placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "", kBodyBox) +
      placeholder_sp("4", date,
                     R"(<a:lstStyle><a:lvl1pPr algn="l"><a:defRPr sz="1200"/></a:lvl1pPr></a:lstStyle><a:p><a:endParaRPr/></a:p>)",
                     box(457200, 6356350, 2133600, 365125));
  const std::string layout_date = R"(<p:ph type="dt" sz="half" idx="10"/>)";
  const std::string layout = kContentTree + placeholder_sp("4", layout_date, "<a:lstStyle/><a:p><a:endParaRPr/></a:p>");
  const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) +
                            placeholder_sp("4", layout_date, text_body("16 December"));
  const std::string text_styles =
      R"(<p:titleStyle/><p:bodyStyle/><p:otherStyle><a:lvl1pPr><a:defRPr sz="1800"/></a:lvl1pPr></p:otherStyle>)";
  Session session = open(deck_of({{"Title and Content", layout}}, slide, text_styles, master_tree));
  ASSERT_NE(field(snapshot_deck(session), 0, 1, "style").find(R"("fontSize":12.0)"), std::string::npos);
  take(session, "placeholder_update",
       R"({"target":{"kind":"master","id":"slideMaster1"},"kind":"date","fontSize":13,"align":"center"})");
  const json::Value shown = snapshot_deck(session);
  EXPECT_NE(field(shown, 0, 1, "style").find(R"("fontSize":13.0)"), std::string::npos) << field(shown, 0, 1, "style");
  const std::string part = saved_part(session, "/ppt/slideLayouts/slideLayout1.xml");
  EXPECT_EQ(part.find(R"(sz="1800")"), std::string::npos) << part;
  const json::Value saved = saved_deck(session);
  ASSERT_TRUE(saved.is_object());
  expect_same_fields(shown, saved, {1}, {"style", "align"});
  expect_save_keeps_deck(session, "a master date placeholder's size and alignment");
}

// A master without a title placeholder whose title style names lt1: a slide
// title left bound to no placeholder, by the removal of its layout's title or
// on a layout without one, shows the title style's colour, as the file draws it.
TEST(LayoutSaveReopen, ATitleBoundToNoPlaceholderShowsTheMastersTitleStyle) {
  const std::string master_tree = placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "", kBodyBox);
  const std::string text_styles =
      R"(<p:titleStyle><a:lvl1pPr><a:defRPr sz="4400"><a:solidFill><a:schemeClr val="lt1"/></a:solidFill></a:defRPr></a:lvl1pPr></p:titleStyle>)"
      R"(<p:bodyStyle/><p:otherStyle/>)";
  const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title"), kTitleBox);
  const std::string with_title = placeholder_sp("2", R"(<p:ph type="title"/>)", "", kTitleBox);
  const std::pair<std::string, std::string> edits[] = {
      {"placeholder_remove", R"({"layoutId":"slideLayout1","kind":"title"})"},
      {"slide_apply_layout", R"({"slideId":"slide1","layoutId":"slideLayout2"})"},
  };
  for (const auto& [op, request_params] : edits) {
    Session session = open(deck_of({{"Title Only", with_title}, {"Blank", ""}}, slide, text_styles, master_tree));
    take(session, op, request_params);
    const std::string style = field(snapshot_deck(session), 0, 0, "style");
    EXPECT_NE(style.find(R"("color":"#FFFFFF")"), std::string::npos) << op << " " << style;
    expect_save_keeps_deck(session, op + " onto the master's title style");
  }
  // After a theme edit, the title style's theme colour is the new theme's.
  const std::string accent_styles =
      R"(<p:titleStyle><a:lvl1pPr><a:defRPr sz="4400"><a:solidFill><a:schemeClr val="accent1"/></a:solidFill></a:defRPr></a:lvl1pPr></p:titleStyle>)"
      R"(<p:bodyStyle/><p:otherStyle/>)";
  std::string styles[2];
  for (int edited = 0; edited < 2; ++edited) {
    Session session = open(deck_of({{"Title Only", with_title}, {"Blank", ""}}, slide, accent_styles, master_tree));
    if (edited == 1) take(session, "theme_colors", R"({"colorsId":"green"})");
    take(session, "placeholder_remove", R"({"layoutId":"slideLayout1","kind":"title"})");
    styles[edited] = field(snapshot_deck(session), 0, 0, "style");
    expect_save_keeps_deck(session, edited == 1 ? "a theme edit, then the title bound to none" : "the title bound to none");
  }
  EXPECT_NE(styles[0], styles[1]);
}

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

}  // namespace
}  // namespace slides::cli
