// A duplicated slide, and an element pasted from the deck itself, are saved
// with the markup of the shapes they copy: what the deck model has no field
// for (a shape's name, its add-in tags, a run's hover link and underline
// colour, a button's sound, the shapes a connector joins) stays with the
// copy, its relationships carried to the copy's part, and the edits made
// since are patched in.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/json/write.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "opc/package.h"
#include "opc/relationships.h"
#include "pptx/read/fixture.h"
#include "support/media_bytes.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using roundtrip::saved_package;
using roundtrip::session_of;
using roundtrip::take;

constexpr std::string_view kTags = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/tags";
constexpr std::string_view kAudio = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/audio";

std::string box(int id, std::string_view name, int x, std::string_view extra = "") {
  return R"(<p:sp><p:nvSpPr><p:cNvPr id=")" + std::to_string(id) + R"(" name=")" + std::string(name) +
         R"("/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x=")" + std::to_string(x) +
         R"(" y="4000000"/><a:ext cx="500000" cy="500000"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom>)"
         R"(</p:spPr>)" + std::string(extra) + "</p:sp>";
}

// Slide 1, named and tagged itself: a tagged box whose first run links on
// hover and has a red underline, a scaled group of two with a name and a
// description, two boxes joined by a
// connector, and a button that plays a sound.
DeckFixture duplicated_deck() {
  DeckFixture fixture;
  const std::string tree =
      R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="Tagged box"/><p:cNvSpPr/><p:nvPr><p:custDataLst><p:tags r:id="rId9"/>)"
      R"(</p:custDataLst></p:nvPr></p:nvSpPr><p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="3000000" cy="600000"/>)"
      R"(</a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr/><a:lstStyle/><a:p>)"
      R"(<a:r><a:rPr lang="en-US" u="sng"><a:uFill><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:uFill>)"
      R"(<a:hlinkMouseOver r:id="rId8"/></a:rPr><a:t>hover</a:t></a:r><a:r><a:rPr lang="en-US"/><a:t> plain</a:t>)"
      R"(</a:r></a:p></p:txBody></p:sp>)"
      R"(<p:grpSp><p:nvGrpSpPr><p:cNvPr id="3" name="Scaled &amp; grouped" descr="Two marks"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr>)"
      R"(<a:xfrm><a:off x="1000000" y="1000000"/><a:ext cx="2000000" cy="2000000"/><a:chOff x="0" y="0"/>)"
      R"(<a:chExt cx="1000000" cy="1000000"/></a:xfrm></p:grpSpPr>)"
      R"(<p:sp><p:nvSpPr><p:cNvPr id="4" name="Member"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm>)"
      R"(<a:off x="100000" y="100000"/><a:ext cx="200000" cy="200000"/></a:xfrm><a:prstGeom prst="ellipse">)"
      R"(<a:avLst/></a:prstGeom></p:spPr></p:sp>)"
      R"(<p:sp><p:nvSpPr><p:cNvPr id="10" name="Member two"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm>)"
      R"(<a:off x="500000" y="500000"/><a:ext cx="200000" cy="200000"/></a:xfrm><a:prstGeom prst="rect">)"
      R"(<a:avLst/></a:prstGeom></p:spPr></p:sp></p:grpSp>)" +
      box(5, "Start", 0) + box(6, "End", 2000000) +
      R"(<p:cxnSp><p:nvCxnSpPr><p:cNvPr id="7" name="Joint"/><p:cNvCxnSpPr><a:stCxn id="5" idx="3"/>)"
      R"(<a:endCxn id="6" idx="1"/></p:cNvCxnSpPr><p:nvPr/></p:nvCxnSpPr><p:spPr><a:xfrm><a:off x="500000" y="4250000"/>)"
      R"(<a:ext cx="1500000" cy="0"/></a:xfrm><a:prstGeom prst="straightConnector1"><a:avLst/></a:prstGeom></p:spPr>)"
      R"(</p:cxnSp>)"
      R"(<p:sp><p:nvSpPr><p:cNvPr id="9" name="Sound button"><a:hlinkClick r:id="" action="ppaction://noaction">)"
      R"(<a:snd r:embed="rId10" name="chime.wav"/></a:hlinkClick></p:cNvPr><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>)"
      R"(<a:xfrm><a:off x="4000000" y="0"/><a:ext cx="500000" cy="500000"/></a:xfrm><a:prstGeom prst="rect">)"
      R"(<a:avLst/></a:prstGeom></p:spPr></p:sp>)";
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(tree);
  fixture.replace("/ppt/slides/slide1.xml", "<p:cSld>", R"(<p:cSld name="Agenda">)");
  fixture.replace("/ppt/slides/slide1.xml", "</p:spTree>",
                  R"(</p:spTree><p:custDataLst><p:tags r:id="rId11"/></p:custDataLst>)");
  fixture.add_rels("/ppt/slides/_rels/slide1.xml.rels", {{"rId8", "hyperlink", "https://example.com/hover", true},
                                                         {"rId9", std::string(kTags), "../tags/tag1.xml"},
                                                         {"rId10", std::string(kAudio), "../media/sound1.wav"},
                                                         {"rId11", std::string(kTags), "../tags/tag2.xml"}});
  for (const std::string n : {"1", "2"}) {
    fixture.parts["/ppt/tags/tag" + n + ".xml"] =
        R"(<?xml version="1.0" encoding="UTF-8"?><p:tagLst xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main">)"
        R"(<p:tag name="ADDIN" val="kept )" + n + R"("/></p:tagLst>)";
  }
  fixture.parts["/ppt/media/sound1.wav"] = std::string("RIFF\x24\0\0\0WAVEfmt ", 16);
  fixture.replace("/[Content_Types].xml", R"(<Default Extension="png")",
                  R"(<Default Extension="wav" ContentType="audio/wav"/><Override PartName="/ppt/tags/tag1.xml" )"
                  R"(ContentType="application/vnd.openxmlformats-officedocument.presentationml.tags+xml"/>)"
                  R"(<Override PartName="/ppt/tags/tag2.xml" )"
                  R"(ContentType="application/vnd.openxmlformats-officedocument.presentationml.tags+xml"/>)"
                  R"(<Default Extension="png")");
  return fixture;
}

// The attribute of the element with that cNvPr name: the first `attribute="…"`
// after the name in the markup, or none.
std::optional<std::string> after_name(const std::string& markup, std::string_view name, std::string_view attribute) {
  const size_t at = markup.find("name=\"" + std::string(name) + "\"");
  if (at == std::string::npos) return std::nullopt;
  const std::string key = std::string(attribute) + "=\"";
  const size_t value = markup.find(key, at);
  if (value == std::string::npos) return std::nullopt;
  const size_t start = value + key.size();
  return markup.substr(start, markup.find('"', start) - start);
}

// The cNvPr id of the shape with that name (written `<p:cNvPr id="…" name="…"`).
std::string id_of(const std::string& markup, std::string_view name) {
  const size_t named = markup.find("\" name=\"" + std::string(name) + "\"");
  const std::string opening = R"(<p:cNvPr id=")";
  const size_t tag = named == std::string::npos ? std::string::npos : markup.rfind(opening, named);
  if (tag == std::string::npos) return std::string();
  const std::string id = markup.substr(tag + opening.size(), named - tag - opening.size());
  return !id.empty() && id.find_first_not_of("0123456789") == std::string::npos ? id : std::string();
}

const opc::Relationship* relationship(const std::vector<opc::Relationship>& all, const std::string& id) {
  for (const opc::Relationship& r : all) {
    if (r.id == id) return &r;
  }
  return nullptr;
}

// The ids of the copy's elements in order, from the slide_duplicate answer.
std::vector<std::string> copied_ids(const json::Value& answer) {
  std::vector<std::string> ids;
  for (const json::Value& element : answer.get("slide")->get("elements")->as_array()) {
    ids.push_back(element.get("id")->as_string());
  }
  return ids;
}

TEST(SaveDuplicatedSlide, TheCopyKeepsWhatItsShapesMarkupHoldsWithItsRelationshipsCarried) {
  Session session = session_of(duplicated_deck());
  const json::Value answer = take(session, "slide_duplicate", R"({"slideId":"slide1"})");
  const std::string copy_id = answer.get("slide")->get("id")->as_string();
  json::Value unsaved;
  const opc::Package saved = saved_package(session, &unsaved);
  EXPECT_EQ(json::to_compact(unsaved), "[]");
  EXPECT_EQ(saved.parts.at("/ppt/slides/slide1.xml"), duplicated_deck().parts.at("/ppt/slides/slide1.xml"));
  const std::string& copy = saved.parts.at("/ppt/slides/slide2.xml");
  auto relationships = opc::read_relationships(saved, "/ppt/slides/slide2.xml");
  ASSERT_TRUE(relationships.ok());

  for (std::string_view name :
       {"Tagged box", "Scaled &amp; grouped", "Member", "Member two", "Start", "End", "Joint", "Sound button"}) {
    EXPECT_NE(id_of(copy, name), "") << name << " in " << copy;
  }
  EXPECT_EQ(after_name(copy, "Scaled &amp; grouped", "descr"), "Two marks");
  EXPECT_NE(copy.find(R"(<a:uFill><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:uFill>)"), std::string::npos)
      << copy;

  const std::optional<std::string> hover = after_name(copy, "Tagged box", "hlinkMouseOver r:id");
  ASSERT_TRUE(hover) << copy;
  const opc::Relationship* link = relationship(relationships.value(), *hover);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->target, "https://example.com/hover");

  // The tags are the copy's own part, with the origin's data.
  const std::optional<std::string> tags = after_name(copy, "Tagged box", "tags r:id");
  ASSERT_TRUE(tags) << copy;
  const opc::Relationship* tag_part = relationship(relationships.value(), *tags);
  ASSERT_NE(tag_part, nullptr);
  EXPECT_NE(tag_part->target, "/ppt/tags/tag1.xml");
  EXPECT_EQ(saved.parts.at(tag_part->target), duplicated_deck().parts.at("/ppt/tags/tag1.xml"));

  const std::optional<std::string> sound = after_name(copy, "Sound button", "snd r:embed");
  ASSERT_TRUE(sound) << copy;
  const opc::Relationship* audio = relationship(relationships.value(), *sound);
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->target, "/ppt/media/sound1.wav");

  // The slide's own name and tags too.
  EXPECT_NE(copy.find(R"(<p:cSld name="Agenda">)"), std::string::npos) << copy;
  const std::string opening = R"(</p:spTree><p:custDataLst><p:tags r:id=")";
  const size_t slide_tags = copy.find(opening);
  ASSERT_NE(slide_tags, std::string::npos) << copy;
  const size_t own = slide_tags + opening.size();
  const opc::Relationship* own_part = relationship(relationships.value(), copy.substr(own, copy.find('"', own) - own));
  ASSERT_NE(own_part, nullptr);
  EXPECT_NE(own_part->target, "/ppt/tags/tag2.xml");
  EXPECT_EQ(saved.parts.at(own_part->target), duplicated_deck().parts.at("/ppt/tags/tag2.xml"));

  // The connector joins the copies of the boxes it joined.
  EXPECT_EQ(after_name(copy, "Joint", "stCxn id"), id_of(copy, "Start"));
  EXPECT_EQ(after_name(copy, "Joint", "endCxn id"), id_of(copy, "End"));
  // A member of the scaled group stands where the session shows it, in the new group.
  EXPECT_EQ(after_name(copy, "Member", "off x"), "1200000");
  EXPECT_EQ(after_name(copy, "Member", "cx"), "400000");

  roundtrip::expect_save_keeps_deck(session, "duplicated " + copy_id);
}

TEST(SaveDuplicatedSlide, EditsOfTheCopyArePatchedIntoItsOriginsMarkup) {
  struct Case {
    std::string name;
    // The edit of the copy's elements (by their place on the slide) and what the copy's markup then holds and lacks.
    std::string op;
    size_t element;
    std::string params;
    std::vector<std::string> holds;
    std::vector<std::string> lacks;
  };
  const Case cases[] = {
      {"a bold text",
       "text_format",
       0,
       R"("format":{"bold":true})",
       {R"(name="Tagged box")", "<a:uFill>", "hlinkMouseOver", R"(b="1")"},
       {}},
      {"typing",
       "text_splice",
       0,
       R"("at":0,"insert":"Typed ")",
       {R"(name="Tagged box")", "<a:t>Typed </a:t>", "<a:t>hover</a:t>", "hlinkMouseOver", "<a:uFill>"},
       {}},
      {"a moved member of the group",
       "element_update",
       1,
       R"("transform":{"x":1300000,"y":1200000,"width":400000,"height":400000,"rotation":0})",
       {R"(name="Member")", R"(<a:off x="1300000" y="1200000"/>)"},
       {}},
      {"a joined box removed",
       "element_remove",
       4,
       "",
       {R"(name="Joint")", "<a:stCxn"},
       {"<a:endCxn", R"(name="End")"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session session = session_of(duplicated_deck());
    const json::Value answer = take(session, "slide_duplicate", R"({"slideId":"slide1"})");
    const std::string copy_id = answer.get("slide")->get("id")->as_string();
    const std::vector<std::string> ids = copied_ids(answer);
    std::string params = R"({"slideId":")" + copy_id + R"(","elementId":")" + ids.at(c.element) + "\"";
    if (!c.params.empty()) params += "," + c.params;
    take(session, c.op, params + "}");
    const opc::Package saved = saved_package(session);
    EXPECT_EQ(saved.parts.at("/ppt/slides/slide1.xml"), duplicated_deck().parts.at("/ppt/slides/slide1.xml"));
    const std::string& copy = saved.parts.at("/ppt/slides/slide2.xml");
    for (const std::string& text : c.holds) EXPECT_NE(copy.find(text), std::string::npos) << text << " in " << copy;
    for (const std::string& text : c.lacks) EXPECT_EQ(copy.find(text), std::string::npos) << text << " in " << copy;
    roundtrip::expect_save_keeps_deck(session, c.name);
  }
}

// A copy of a copy goes back to the shapes of the slide first copied.
TEST(SaveDuplicatedSlide, ACopyOfACopyKeepsTheFirstOriginsMarkup) {
  Session session = session_of(duplicated_deck());
  const json::Value first = take(session, "slide_duplicate", R"({"slideId":"slide1"})");
  const std::string first_id = first.get("slide")->get("id")->as_string();
  take(session, "slide_duplicate", R"({"slideId":")" + first_id + R"("})");
  json::Value unsaved;
  const opc::Package saved = saved_package(session, &unsaved);
  EXPECT_EQ(json::to_compact(unsaved), "[]");
  for (const std::string part : {"/ppt/slides/slide2.xml", "/ppt/slides/slide3.xml"}) {
    const std::string& copy = saved.parts.at(part);
    EXPECT_NE(id_of(copy, "Sound button"), "") << part;
    EXPECT_EQ(after_name(copy, "Joint", "endCxn id"), id_of(copy, "End")) << part;
  }
  roundtrip::expect_save_keeps_deck(session, "a copy of a copy");
}

// A second slide, empty, on the first layout.
void add_empty_slide(DeckFixture& fixture) {
  fixture.parts["/ppt/presentation.xml"] =
      pptx::testing::presentation_xml(R"(<p:sldId id="256" r:id="rId2"/><p:sldId id="257" r:id="rId4"/>)");
  fixture.add_rels("/ppt/_rels/presentation.xml.rels", {{"rId4", "slide", "slides/slide2.xml"}});
  fixture.parts["/ppt/slides/slide2.xml"] = pptx::testing::slide_xml();
  fixture.parts["/ppt/slides/_rels/slide2.xml.rels"] =
      pptx::testing::rels({{"rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"}});
}

// The element of the deck snapshot with that id.
json::Value element_snapshot(Session& session, std::string_view id) {
  const json::Value deck = roundtrip::snapshot_deck(session);
  for (const json::Value& slide : deck.get("slides")->as_array()) {
    for (const json::Value& element : slide.get("elements")->as_array()) {
      if (element.get("id")->as_string() == id) return element;
    }
  }
  ADD_FAILURE() << "no element " << id;
  return json::Value();
}

TEST(SavePastedShape, ACopyOfAnElementOfTheDeckKeepsItsMarkupAndAForeignOneDoesNot) {
  struct Case {
    std::string name;
    std::string slide;  // where it is pasted
    bool foreign;       // the snapshot shows another text under the same id
  };
  const Case cases[] = {
      {"onto its own slide", "slide1", false},
      {"onto another slide", "slide2", false},
      {"another deck's element of the same id", "slide2", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeckFixture fixture = duplicated_deck();
    add_empty_slide(fixture);
    Session session = session_of(fixture);
    json::Value snapshot = element_snapshot(session, "slide1-2");
    if (c.foreign) {
      snapshot.as_object().insert_or_assign("text", json::Value("Another deck's text"));
      snapshot.as_object().erase("runs");
    }
    json::Object params;
    params.insert_or_assign("slideId", json::Value(c.slide));
    // With the two members of the group, which go into a group of their own.
    params.insert_or_assign("elements", json::Value(json::Array{snapshot, element_snapshot(session, "slide1-4"),
                                                                element_snapshot(session, "slide1-10")}));
    const json::Value answer = roundtrip::reply(session, roundtrip::request("element_paste", std::move(params)));
    ASSERT_TRUE(roundtrip::ok(answer)) << json::to_compact(answer);
    json::Value unsaved;
    const opc::Package saved = saved_package(session, &unsaved);
    EXPECT_EQ(json::to_compact(unsaved), "[]");
    const std::string& markup = saved.parts.at("/ppt/slides/" + c.slide + ".xml");
    const size_t first = markup.find(R"(name="Tagged box")");
    const size_t names = first == std::string::npos ? 0 : markup.find(R"(name="Tagged box")", first + 1) == std::string::npos ? 1 : 2;
    const size_t expected = (c.slide == "slide1" ? 1 : 0) + (c.foreign ? 0 : 1);
    EXPECT_EQ(names, expected) << markup;
    const bool hover = markup.find("hlinkMouseOver") != std::string::npos;
    EXPECT_EQ(hover, c.slide == "slide1" || !c.foreign) << markup;
    const size_t group = markup.find(R"(name="Scaled &amp; grouped" descr="Two marks")");
    ASSERT_NE(group, std::string::npos) << markup;
    const bool twice = markup.find(R"(name="Scaled &amp; grouped")", group + 1) != std::string::npos;
    EXPECT_EQ(twice, c.slide == "slide1") << markup;
    roundtrip::expect_save_keeps_deck(session, c.name);
  }
}

// A pasted copy keeps the links to the theme its origin reads with that the
// element's JSON form leaves out (a line and fill taken through the shape's
// style, a gradient of theme colours), so that a new colour scheme turns the
// copy in the session as it turns the copy's markup. A pasted slide of the
// deck keeps its name.
TEST(SavePastedShape, ACopyTurnsWithTheThemeAsItsMarkupDoes) {
  const std::string styled =
      R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="Styled"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm>)"
      R"(<a:off x="0" y="0"/><a:ext cx="3000000" cy="600000"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/>)"
      R"(</a:prstGeom></p:spPr><p:style><a:lnRef idx="2"><a:schemeClr val="accent1"/></a:lnRef>)"
      R"(<a:fillRef idx="1"><a:schemeClr val="accent2"/></a:fillRef><a:effectRef idx="0"><a:scrgbClr r="0" g="0" b="0"/>)"
      R"(</a:effectRef><a:fontRef idx="minor"><a:schemeClr val="lt1"/></a:fontRef></p:style></p:sp>)"
      R"(<p:sp><p:nvSpPr><p:cNvPr id="3" name="Shaded"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm>)"
      R"(<a:off x="0" y="1000000"/><a:ext cx="3000000" cy="600000"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/>)"
      R"(</a:prstGeom><a:gradFill><a:gsLst><a:gs pos="0"><a:schemeClr val="accent3"/></a:gs><a:gs pos="100000">)"
      R"(<a:schemeClr val="accent4"><a:lumMod val="75000"/></a:schemeClr></a:gs></a:gsLst><a:lin ang="0" scaled="0"/>)"
      R"(</a:gradFill><a:ln w="12700"><a:gradFill><a:gsLst><a:gs pos="0"><a:schemeClr val="accent5"/></a:gs>)"
      R"(<a:gs pos="100000"><a:schemeClr val="accent6"/></a:gs></a:gsLst><a:lin ang="0" scaled="0"/></a:gradFill></a:ln>)"
      R"(</p:spPr></p:sp>)";
  struct Case {
    std::string name;
    bool whole_slide;     // slide_paste of the slide, else element_paste of its shapes onto slide 2
    bool recolour_first;  // a colour scheme before the paste as well as after
  };
  const Case cases[] = {
      {"shapes pasted, then recoloured", false, false},
      {"shapes recoloured, pasted, recoloured", false, true},
      {"slide pasted, then recoloured", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeckFixture fixture;
    fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(styled);
    fixture.replace("/ppt/slides/slide1.xml", "<p:cSld>", R"(<p:cSld name="Palette">)");
    add_empty_slide(fixture);
    Session session = session_of(fixture);
    if (c.recolour_first) take(session, "theme_colors", R"({"colorsId":"green"})");
    json::Object params;
    if (c.whole_slide) {
      const json::Value deck = roundtrip::snapshot_deck(session);
      params.insert_or_assign("slides", json::Value(json::Array{deck.get("slides")->as_array()[0]}));
    } else {
      params.insert_or_assign("slideId", json::Value("slide2"));
      params.insert_or_assign("elements", json::Value(json::Array{element_snapshot(session, "slide1-2"),
                                                                  element_snapshot(session, "slide1-3")}));
    }
    const json::Value answer = roundtrip::reply(
        session, roundtrip::request(c.whole_slide ? "slide_paste" : "element_paste", std::move(params)));
    ASSERT_TRUE(roundtrip::ok(answer)) << json::to_compact(answer);
    take(session, "theme_colors", c.recolour_first ? R"({"colorsId":"red-violet"})" : R"({"colorsId":"green"})");
    json::Value unsaved;
    const opc::Package saved = saved_package(session, &unsaved);
    EXPECT_EQ(json::to_compact(unsaved), "[]");
    // A pasted slide keeps its name as well.
    for (std::string_view name : {"Styled", "Shaded", "Palette"}) {
      if (name == "Palette" && !c.whole_slide) continue;
      size_t copies = 0;
      for (const auto& [part, markup] : saved.parts) {
        if (part.starts_with("/ppt/slides/slide") && markup.str().find("name=\"" + std::string(name) + "\"") != std::string::npos) {
          ++copies;
        }
      }
      EXPECT_EQ(copies, 2U) << name;
    }
    roundtrip::expect_save_keeps_deck(session, c.name);
  }
}

// A text box pasted from the deck shows as its origin does: its own text
// layout and the colour its runs give it. Pasted from another deck (an id this
// one does not hold) it keeps its text layout and colour as well.
TEST(SavePastedShape, APastedTextBoxShowsAsItsOrigin) {
  const std::string orange =
      R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="Orange note"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr>)"
      R"(<a:xfrm><a:off x="0" y="0"/><a:ext cx="2000000" cy="400000"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/>)"
      R"(</a:prstGeom><a:noFill/></p:spPr><p:txBody><a:bodyPr wrap="none" lIns="0" rtlCol="0"><a:spAutoFit/></a:bodyPr>)"
      R"(<a:lstStyle/><a:p><a:r><a:rPr lang="en-US"><a:solidFill><a:srgbClr val="FF6600"/></a:solidFill></a:rPr>)"
      R"(<a:t>Orange text</a:t></a:r></a:p></p:txBody></p:sp>)";
  for (const bool foreign : {false, true}) {
    SCOPED_TRACE(foreign ? "from another deck" : "from the deck");
    DeckFixture fixture;
    fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(orange);
    Session session = session_of(fixture);
    json::Value snapshot = element_snapshot(session, "slide1-2");
    if (foreign) snapshot.as_object().insert_or_assign("id", json::Value("slide1-99"));
    json::Object params;
    params.insert_or_assign("slideId", json::Value("slide1"));
    params.insert_or_assign("elements", json::Value(json::Array{snapshot}));
    const json::Value answer = roundtrip::reply(session, roundtrip::request("element_paste", std::move(params)));
    ASSERT_TRUE(roundtrip::ok(answer)) << json::to_compact(answer);
    json::Value copy = answer.get("elements")->as_array().at(0);
    ASSERT_NE(copy.get("body"), nullptr) << json::to_compact(copy);
    EXPECT_EQ(json::to_compact(*copy.get("body")), json::to_compact(*snapshot.get("body")));
    const json::Value* runs = copy.get("runs");
    const json::Value* run_color = runs != nullptr && runs->is_array() && !runs->as_array().empty()
                                       ? runs->as_array().front().get("color")
                                       : nullptr;
    const json::Value* shown = run_color != nullptr ? run_color : copy.get("style")->get("color");
    ASSERT_NE(shown, nullptr) << json::to_compact(copy);
    EXPECT_EQ(shown->as_string(), "#FF6600") << json::to_compact(copy);
    if (!foreign) {
      copy.as_object().insert_or_assign("id", *snapshot.get("id"));
      EXPECT_EQ(json::to_compact(copy), json::to_compact(snapshot));
      json::Value unsaved;
      const opc::Package saved = saved_package(session, &unsaved);
      const std::string& markup = saved.parts.at("/ppt/slides/slide1.xml");
      const size_t first = markup.find(R"(name="Orange note")");
      ASSERT_NE(first, std::string::npos) << markup;
      EXPECT_NE(markup.find(R"(name="Orange note")", first + 1), std::string::npos) << markup;
    }
    roundtrip::expect_save_keeps_deck(session, foreign ? "foreign" : "own");
  }
}

// A picture that fills a layout's picture placeholder with the box the layout
// passes on, duplicated, keeps that box in the copy when a new page size
// moves the layout's box (the session keeps the slide's pictures where they
// are), as the picture on its own slide does.
TEST(SaveDuplicatedSlide, APictureInItsPlaceholdersBoxKeepsItWhenThePageChanges) {
  DeckFixture fixture;
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] = pptx::testing::layout_xml(
      "Picture", pptx::testing::placeholder_sp("2", R"(<p:ph type="pic" idx="13"/>)", "",
                                               R"(<p:spPr><a:xfrm><a:off x="2743200" y="2057400"/>)"
                                               R"(<a:ext cx="3657600" cy="2743200"/></a:xfrm></p:spPr>)"));
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
      R"(<p:pic><p:nvPicPr><p:cNvPr id="2" name="Placed picture"/><p:cNvPicPr><a:picLocks noGrp="1"/>)"
      R"(</p:cNvPicPr><p:nvPr><p:ph type="pic" idx="13"/></p:nvPr></p:nvPicPr><p:blipFill><a:blip r:embed="rId7"/>)"
      R"(<a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr/></p:pic>)");
  fixture.add_rels("/ppt/slides/_rels/slide1.xml.rels", {{"rId7", "image", "../media/image7.png"}});
  fixture.parts["/ppt/media/image7.png"] = slides::testing::png_bytes(4, 3);
  Session session = session_of(fixture);
  take(session, "slide_duplicate", R"({"slideId":"slide1"})");
  take(session, "page_size_set", R"({"width":6096000,"height":3429000})");
  roundtrip::expect_save_keeps_deck(session, "a placed picture duplicated, then a new page size");
}

// A shape and a text box that take their fill from their group (a:grpFill):
// where they leave the group (an ungroup), or go into a group written anew (a
// duplicated slide's, a paste's), the group's fill is not there to take, so
// their saved markup states the fill they show; on the slide itself they keep
// taking the group's.
TEST(SaveDuplicatedSlide, AShapeTakingItsGroupsFillStatesItWhereTheGroupIsNotItsOwn) {
  const auto member = [](int id, std::string_view name, int x, std::string_view kind) {
    return R"(<p:sp><p:nvSpPr><p:cNvPr id=")" + std::to_string(id) + R"(" name=")" + std::string(name) +
           R"("/><p:cNvSpPr)" + std::string(kind) + R"(/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x=")" +
           std::to_string(x) + R"(" y="0"/><a:ext cx="400000" cy="400000"/></a:xfrm><a:prstGeom prst="rect">)"
           R"(<a:avLst/></a:prstGeom><a:grpFill/></p:spPr><p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r>)"
           R"(<a:rPr lang="en-US"/><a:t>fill</a:t></a:r></a:p></p:txBody></p:sp>)";
  };
  const std::string tree =
      R"(<p:grpSp><p:nvGrpSpPr><p:cNvPr id="2" name="Filled group"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>)"
      R"(<p:grpSpPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="1000000" cy="400000"/><a:chOff x="0" y="0"/>)"
      R"(<a:chExt cx="1000000" cy="400000"/></a:xfrm><a:solidFill><a:schemeClr val="accent2"/></a:solidFill>)"
      R"(</p:grpSpPr>)" + member(3, "Shape", 0, "") + member(4, "Text box", 600000, R"( txBox="1")") + "</p:grpSp>";
  DeckFixture fixture;
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(tree);
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> edits;
  };
  const Case cases[] = {
      {"a duplicated slide", {{"slide_duplicate", R"({"slideId":"slide1"})"}}},
      {"an ungroup", {{"element_ungroup", R"({"slideId":"slide1","groupId":"slide1-g2"})"}}},
      {"unchanged", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session session = session_of(fixture);
    for (const auto& [op, params] : c.edits) take(session, op, params);
    const json::Value shown = roundtrip::snapshot_deck(session);
    for (const json::Value& slide : shown.get("slides")->as_array()) {
      for (const json::Value& element : slide.get("elements")->as_array()) {
        ASSERT_NE(element.get("fill"), nullptr);
        EXPECT_EQ(json::to_compact(*element.get("fill")), R"("accent2")");
      }
    }
    roundtrip::expect_save_keeps_deck(session, c.what);
    const opc::Package saved = saved_package(session);
    const auto slide = saved.parts.find("/ppt/slides/slide1.xml");
    ASSERT_NE(slide, saved.parts.end());
    // The slide's own members keep taking the group's fill unless they left it.
    const bool left = c.edits.size() == 1 && c.edits.front().first == "element_ungroup";
    EXPECT_EQ(slide->second.str().find("<a:grpFill/>") == std::string::npos, left) << slide->second.str();
  }
}

// A table whose frame states another size than its grid (LibreOffice rounds
// the frame) shows the grid's size; grouped on a duplicated slide, or on the
// slide itself, its frame is written with that size, which a read of a
// grouped table takes in place of the grid's.
TEST(SaveDuplicatedSlide, ATableGroupedOnTheCopyKeepsTheSizeOfItsGrid) {
  const std::string tree =
      R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="2" name="Table"/><p:cNvGraphicFramePr/><p:nvPr/>)"
      R"(</p:nvGraphicFramePr><p:xfrm><a:off x="500000" y="1000000"/><a:ext cx="2999640" cy="999640"/></p:xfrm>)"
      R"(<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/table"><a:tbl><a:tblPr/>)"
      R"(<a:tblGrid><a:gridCol w="2000000"/><a:gridCol w="1000000"/></a:tblGrid><a:tr h="1000000"><a:tc><a:txBody>)"
      R"(<a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>a</a:t></a:r></a:p></a:txBody><a:tcPr/></a:tc>)"
      R"(<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p><a:endParaRPr lang="en-US"/></a:p></a:txBody><a:tcPr/></a:tc>)"
      R"(</a:tr></a:tbl></a:graphicData></a:graphic></p:graphicFrame>)" +
      box(3, "Beside", 4000000);
  DeckFixture fixture;
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(tree);
  for (const bool copy : {true, false}) {
    SCOPED_TRACE(copy ? "on the copy" : "on the slide");
    Session session = session_of(fixture);
    std::string slide = "slide1";
    std::vector<std::string> ids{"slide1-2", "slide1-3"};
    if (copy) {
      const json::Value answer = take(session, "slide_duplicate", R"({"slideId":"slide1"})");
      slide = answer.get("slide")->get("id")->as_string();
      ids = copied_ids(answer);
    }
    take(session, "element_group",
         R"({"slideId":")" + slide + R"(","elementIds":[")" + ids.at(0) + R"(",")" + ids.at(1) + R"("]})");
    const json::Value shown = roundtrip::snapshot_deck(session);
    ASSERT_NE(json::to_compact(shown).find(R"("width":3000000)"), std::string::npos);
    roundtrip::expect_save_keeps_deck(session, copy ? "grouped on the copy" : "grouped on the slide");
  }
}

}  // namespace
}  // namespace slides::cli
