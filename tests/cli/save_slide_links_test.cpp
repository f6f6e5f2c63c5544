// Links that jump to a slide the session removed: the save keeps no
// relationship to the removed slide's part (which would hold the slide in the
// package outside the slide list, a file a presentation program repairs), and
// declares each such link lost for the slide that had it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/json/write.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "opc/package.h"
#include "opc/relationships.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using pptx::testing::rels;
using roundtrip::saved_package;
using roundtrip::session_of;
using roundtrip::take;

// A shape on slide 1 whose click jumps to slide 2, whose text jumps there on
// hover, and whose second run opens a web page.
std::string jumping_shape() {
  return R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="Jump"><a:hlinkClick r:id="rId7" action="ppaction://hlinksldjump"/>)"
         R"(</p:cNvPr><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="100" cy="100"/>)"
         R"(</a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr/><a:lstStyle/><a:p>)"
         R"(<a:r><a:rPr lang="en-US"><a:hlinkMouseOver r:id="rId7" action="ppaction://hlinksldjump"/></a:rPr>)"
         R"(<a:t>hover</a:t></a:r><a:r><a:rPr lang="en-US"><a:hlinkClick r:id="rId8"/></a:rPr><a:t> web</a:t></a:r>)"
         R"(</a:p></p:txBody></p:sp>)";
}

// Three slides; slide 1 (kept or edited as each case says) links to slide 2.
DeckFixture linked_deck() {
  DeckFixture fixture;
  fixture.parts["/ppt/presentation.xml"] = pptx::testing::presentation_xml(
      R"(<p:sldId id="256" r:id="rId2"/><p:sldId id="257" r:id="rId4"/><p:sldId id="258" r:id="rId5"/>)");
  fixture.add_rels("/ppt/_rels/presentation.xml.rels",
                   {{"rId4", "slide", "slides/slide2.xml"}, {"rId5", "slide", "slides/slide3.xml"}});
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(jumping_shape());
  fixture.add_rels("/ppt/slides/_rels/slide1.xml.rels",
                   {{"rId7", "slide", "slide2.xml"}, {"rId8", "hyperlink", "https://example.com/", true}});
  for (const std::string n : {"2", "3"}) {
    fixture.parts["/ppt/slides/slide" + n + ".xml"] = pptx::testing::slide_xml();
    fixture.parts["/ppt/slides/_rels/slide" + n + ".xml.rels"] =
        rels({{"rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"}});
  }
  return fixture;
}

TEST(SaveSlideLinks, AJumpToARemovedSlideGoesWithItsRelationshipAndIsDeclared) {
  struct Case {
    std::string name;
    std::vector<std::pair<std::string, std::string>> requests;
    std::vector<std::string> declared;  // the slides whose link to slide2 the save declares lost
  };
  const Case cases[] = {
      {"the linking slide kept as it is", {{"slide_remove", R"({"slideId":"slide2"})"}}, {"slide1"}},
      {"the linking slide edited",
       {{"slide_hide", R"({"slideId":"slide1","hidden":true})"}, {"slide_remove", R"({"slideId":"slide2"})"}},
       {"slide1"}},
      {"the linking slide duplicated first",
       {{"slide_duplicate", R"({"slideId":"slide1"})"}, {"slide_remove", R"({"slideId":"slide2"})"}},
       {"slide1", "slide4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session session = session_of(linked_deck());
    for (const auto& [op, params] : c.requests) take(session, op, params);
    json::Value unsaved;
    const opc::Package saved = saved_package(session, &unsaved);
    EXPECT_FALSE(opc::has_part(saved, "/ppt/slides/slide2.xml"));
    auto relationships = opc::read_relationships(saved, "/ppt/slides/slide1.xml");
    ASSERT_TRUE(relationships.ok());
    for (const opc::Relationship& r : relationships.value()) EXPECT_NE(r.target, "/ppt/slides/slide2.xml");
    const std::string& markup = saved.parts.at("/ppt/slides/slide1.xml");
    EXPECT_EQ(markup.find("hlinksldjump"), std::string::npos) << markup;
    EXPECT_NE(markup.find(R"(<a:hlinkClick r:id="rId8"/>)"), std::string::npos) << markup;
    std::vector<std::string> declared;
    for (const json::Value& note : unsaved.as_array()) {
      if (note.get("kind")->as_string() != "link-slide") continue;
      EXPECT_EQ(note.get("name")->as_string(), "slide2");
      declared.push_back(note.get("location")->as_string());
    }
    std::sort(declared.begin(), declared.end());
    EXPECT_EQ(declared, c.declared);
  }
}

// The jump stays when its slide stays, though another slide goes.
TEST(SaveSlideLinks, AJumpToASlideThatStaysIsKept) {
  Session session = session_of(linked_deck());
  take(session, "slide_remove", R"({"slideId":"slide3"})");
  json::Value unsaved;
  const opc::Package saved = saved_package(session, &unsaved);
  EXPECT_EQ(saved.parts.at("/ppt/slides/slide1.xml"), linked_deck().parts.at("/ppt/slides/slide1.xml"));
  EXPECT_EQ(json::to_compact(unsaved), "[]");
}

}  // namespace
}  // namespace slides::cli
