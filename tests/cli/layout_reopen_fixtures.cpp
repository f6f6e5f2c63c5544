// The decks and helpers of the layout save tests: see layout_reopen_fixtures.h.
#include "cli/layout_reopen_fixtures.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "base/base64.h"
#include "base/json/write.h"
#include "cli/save_roundtrip_harness.h"
#include "pptx/read/fixture.h"

namespace slides::cli::layout_reopen {

using pptx::testing::DeckFixture;
using pptx::testing::placeholder_sp;
using roundtrip::ok;
using roundtrip::reply;
using roundtrip::request;
using roundtrip::snapshot_deck;

// Returns a whole p:spPr element with a position and size and no geometry, ready to pass as the
// last argument of placeholder_sp.
std::string box(int64_t x, int64_t y, int64_t cx, int64_t cy) {
  return "<p:spPr><a:xfrm><a:off x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/><a:ext cx=\"" +
         std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\"/></a:xfrm></p:spPr>";
}

// The two boxes share a left edge and width and do not overlap: the title ends at 365125 + 1325563
// = 1690688, above the body's top at 1825625.
const std::string kTitleBox = box(838200, 365125, 10515600, 1325563);
const std::string kBodyBox = box(838200, 1825625, 10515600, 4351338);

// One paragraph of text in a placeholder's body, with its run properties.
std::string text_body(std::string_view text, std::string_view run_props) {
  // Both strings go in as raw XML, so the text must already be escaped (&amp; for an ampersand)
  // and run_props is a complete a:rPr element or empty. There is no a:bodyPr here because
  // placeholder_sp writes it.
  return "<a:lstStyle/><a:p><a:r>" + std::string(run_props) + "<a:t>" + std::string(text) + "</a:t></a:r></a:p>";
}

// Builds the zipped deck by editing the parts of a stock DeckFixture: one master, the given
// layouts numbered from 1 in list order, and one slide holding the tree. An empty master_tree
// selects a master with the default title and body boxes. If zipping fails, the test is marked
// failed and an empty string comes back.
std::string deck_of(const std::vector<Layout>& layouts, const std::string& tree,
                    const std::string& text_styles,
                    const std::string& master_tree) {
  DeckFixture fixture;
  const std::string master =
      master_tree.empty() ? placeholder_sp("2", R"(<p:ph type="title"/>)", "", kTitleBox) +
                                placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "", kBodyBox)
                          : master_tree;
  fixture.parts["/ppt/slideMasters/slideMaster1.xml"] = pptx::testing::master_xml(master);
  // Must follow the assignment above, which rewrites the whole master part and would discard the
  // styles.
  fixture.replace("/ppt/slideMasters/slideMaster1.xml", "<p:titleStyle/><p:bodyStyle/><p:otherStyle/>", text_styles);
  std::string ids;
  for (size_t i = 0; i < layouts.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    const std::string part = "/ppt/slideLayouts/slideLayout" + n + ".xml";
    std::string xml = pptx::testing::layout_xml(layouts[i].name, layouts[i].tree);
    // 21 is the length of the tag being replaced, so color_map has to be a complete mapping
    // element. The tag must occur in the layout XML, since replace throws when find returns npos.
    xml.replace(xml.find("<a:masterClrMapping/>"), 21, layouts[i].color_map);
    fixture.parts[part] = std::move(xml);
    fixture.parts["/ppt/slideLayouts/_rels/slideLayout" + n + ".xml.rels"] =
        pptx::testing::rels({{"rId1", "slideMaster", "../slideMasters/slideMaster1.xml"}});
    // The first layout gets id 2147483649 and rId11, the second 2147483650 and rId12. The same
    // rId1 + n string is used for the master's relationship below, which ties the list entry to
    // its part.
    ids += "<p:sldLayoutId id=\"" + std::to_string(2147483649 + i) + "\" r:id=\"rId1" + n + "\"/>";
    fixture.add_rels("/ppt/slideMasters/_rels/slideMaster1.xml.rels",
                     {{"rId1" + n, "slideLayout", "../slideLayouts/slideLayout" + n + ".xml"}});
    // The replacement ends with the closing tag again, so the next layout finds its insertion
    // point.
    fixture.replace("/[Content_Types].xml", "</Types>",
                    "<Override PartName=\"" + part +
                        "\" ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml\"/>"
                        "</Types>");
  }
  // Swaps the master's single stock entry for the collected list, in one step after the loop.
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

std::string layout_id(const json::Value& deck, size_t i) {
  return deck.get("layouts")->as_array().at(i).get("id")->as_string();
}

// The reference points into the deck passed in, so the deck must outlive it; do not call this on a
// temporary and keep the result.
const json::Array& elements_of(const json::Value& deck, size_t slide) {
  return deck.get("slides")->as_array().at(slide).get("elements")->as_array();
}

// One field of an element (by position) as compact JSON; "-" where absent.
std::string field(const json::Value& deck, size_t slide, size_t element, std::string_view key) {
  const json::Array& list = elements_of(deck, slide);
  // A missing element and a missing field give different markers. Neither can be mistaken for a
  // string value, which compact JSON puts in quotes.
  if (element >= list.size()) return "<no element>";
  const json::Value* value = list[element].get(key);
  return value != nullptr ? json::to_compact(*value) : "-";
}

// Each of the fields of each of the elements of the first slide is the same in both decks.
void expect_same_fields(const json::Value& expected, const json::Value& actual, std::initializer_list<size_t> elements,
                        std::initializer_list<std::string_view> keys) {
  for (size_t element : elements) {
    for (std::string_view key : keys) {
      // Fields absent from both decks compare as equal, so this shows agreement, not presence.
      // EXPECT_EQ carries on after a mismatch, and the label names the element and key.
      EXPECT_EQ(field(actual, 0, element, key), field(expected, 0, element, key)) << element << " " << key;
    }
  }
}

// Swaps dark and light for backgrounds and text and leaves accents and links as they are.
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
  // Edits the stored slide before the session opens it, so the map is read from the file like any
  // other.
  slide_xml.replace(slide_xml.find("<a:masterClrMapping/>"), 21, kDarkMap);
  opc::put_part(package.value(), "/ppt/slides/slide1.xml", slide_xml);
  return open(opc::package_to_zip(package.value()).value());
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

// The text of a part of the package a save of the session writes.
std::string saved_part(Session& session, const std::string& part) {
  const json::Value saved = reply(session, request("deck_save", {}));
  EXPECT_TRUE(ok(saved));
  auto bytes = base64::decode(saved.get("data")->as_string());
  // Undecodable data, an unreadable package and an absent part all give an empty string, where
  // saved_package would record a failure for the first two.
  if (!bytes.ok()) return {};
  auto package = opc::open_package(bytes.value());
  if (!package.ok() || !package.value().parts.contains(part)) return {};
  return package.value().parts.at(part);
}

// A placeholder shape whose a:bodyPr is given.
std::string placeholder_with_body_pr(std::string_view id, std::string_view ph, std::string_view body_pr,
                                     std::string_view body, std::string_view sp_pr) {
  std::string out = placeholder_sp(id, ph, body, sp_pr);
  // 11 is the length of the empty tag, which placeholder_sp must have written; body_pr replaces it
  // as a whole element.
  return out.replace(out.find("<a:bodyPr/>"), 11, body_pr);
}

// A title placeholder whose first list level has the attributes and the
// a:defRPr given.
std::string title_run(const json::Value& deck) {
  const json::Value* runs = elements_of(deck, 0).at(0).get("runs");
  if (runs == nullptr || !runs->is_array() || runs->as_array().empty()) return "-";
  std::string out;
  // Only the first run counts. The order is fixed: a run with just bold set reads "true - - -",
  // while a title without runs gives a single "-".
  for (std::string_view key : {"bold", "cap", "underline", "underlineStyle"}) {
    const json::Value* value = runs->as_array().front().get(key);
    out += (out.empty() ? "" : " ") + (value != nullptr ? json::to_compact(*value) : std::string("-"));
  }
  return out;
}

// level_attributes is joined straight to the tag name, so it needs a leading space, as in '
// algn="ctr"', or must be empty. The paragraph holds no run, which leaves the title without text.
std::string styled_title(std::string_view default_run_properties, std::string_view level_attributes) {
  return placeholder_sp("2", R"(<p:ph type="title"/>)",
                        "<a:lstStyle><a:lvl1pPr" + std::string(level_attributes) + ">" +
                            std::string(default_run_properties) + "</a:lvl1pPr></a:lstStyle><a:p><a:endParaRPr/></a:p>");
}

}  // namespace slides::cli::layout_reopen
