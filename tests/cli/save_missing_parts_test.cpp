// Saving from a session edits that write through a relationship naming a part
// the package lacks (a slide's notes slide, the notes master, the comment
// authors, a chart a copied frame shows): the save goes through and the file
// reads back with what the session shows.
#include <gtest/gtest.h>

#include <functional>

#include "base/base64.h"
#include "base/json/write.h"
#include "cli/save_fixtures.h"
#include "cli/session.h"
#include "opc/content_types.h"
#include "opc/relationships.h"
#include "pptx/read/fixture.h"
#include "pptx/read/presentation.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using saving::code_of;
using saving::open_fixture;
using saving::opened;
using saving::zip_of;

constexpr std::string_view kPresentationRels = "/ppt/_rels/presentation.xml.rels";
// Targets in this file are relative to the folder of the slide, hence the "../" in the cases that
// plant one here, while those of the presentation start at /ppt.
constexpr std::string_view kSlideRels = "/ppt/slides/_rels/slide1.xml.rels";

// The relationships of the part in the package whose Type ends with the suffix.
std::vector<opc::Relationship> related(const opc::Package& package, std::string_view part, std::string_view suffix) {
  std::vector<opc::Relationship> out;
  auto relationships = opc::read_relationships(package, part);
  EXPECT_TRUE(relationships.ok());
  // The failure is already recorded; the empty list then also fails the count of one in
  // expect_one_relationship_to_a_part.
  if (!relationships.ok()) return out;
  for (const opc::Relationship& r : relationships.value()) {
    // Types are long URIs, so callers pass the last segment with its slash: "/authors" matches a
    // type ending in "relationships/authors", whatever namespace comes before it.
    if (r.type.ends_with(suffix)) out.push_back(r);
  }
  return out;
}

// The one relationship of the part of the type: it keeps the Id it had and now
// names a part of the package, of the content type given.
void expect_one_relationship_to_a_part(const opc::Package& package, std::string_view part, std::string_view suffix,
                                       std::string_view id, std::string_view content_type) {
  const std::vector<opc::Relationship> found = related(package, part, suffix);
  // Two would mean that the save added a relationship beside the dangling one instead of using it,
  // and none that it dropped it. The check has to stop here, since the lines below index the first
  // element.
  ASSERT_EQ(found.size(), 1u) << part << " " << suffix;
  EXPECT_EQ(found[0].id, id);
  EXPECT_TRUE(opc::has_part(package, found[0].target)) << found[0].target;
  auto type = opc::default_content_type(package, found[0].target);
  ASSERT_TRUE(type.ok());
  // A part without a content type is compared as an empty string, and so fails against the type
  // expected.
  EXPECT_EQ(type.value().value_or(""), content_type) << found[0].target;
}

std::string frame_of_chart(std::string_view rid) {
  // The adjacent literals join before the + applies, and the first run ends inside the r:id
  // attribute just after its opening quote. With "rId7" the result reads r:id="rId7", which must
  // match an Id in the slide's relationships.
  return R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="2" name="Chart 1"/><p:cNvGraphicFramePr/><p:nvPr/>)"
         R"(</p:nvGraphicFramePr><p:xfrm><a:off x="1524000" y="1397000"/><a:ext cx="6096000" cy="4064000"/></p:xfrm>)"
         R"(<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/chart">)"
         R"(<c:chart xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" r:id=")" +
         std::string(rid) + R"("/></a:graphicData></a:graphic></p:graphicFrame>)";
}

TEST(DeckSave, EditsThroughARelationshipToAMissingPartSaveAndReadBack) {
  struct Case {
    const char* label;
    std::function<void(DeckFixture&)> make;  // plants the relationship to a part the package lacks
    std::string request;
    // Gets the same saved bytes in two forms: the package, to look at parts and relationships, and
    // the deck read from it, to look at what a reader shows.
    std::function<void(const opc::Package& saved, const model::Deck& reread)> check;
  };
  const auto notes_master_in_list = [](DeckFixture& f) {
    f.add_rels(std::string(kPresentationRels), {{"rId9", "notesMaster", "notesMasters/notesMaster1.xml"}});
    // The list entry uses the rId9 planted on the line above, and goes right after the slide
    // masters because the schema fixes the order of the presentation's children.
    f.replace("/ppt/presentation.xml", "</p:sldMasterIdLst>",
              R"(</p:sldMasterIdLst><p:notesMasterIdLst><p:notesMasterId r:id="rId9"/></p:notesMasterIdLst>)");
  };
  // The notes master the save made in the missing one's place: related as the
  // missing one was, and listed once in the presentation.
  const auto one_notes_master = [](const opc::Package& saved) {
    expect_one_relationship_to_a_part(saved, "/ppt/presentation.xml", "/notesMaster", "rId9",
                                      "application/vnd.openxmlformats-officedocument.presentationml.notesMaster+xml");
    const std::string presentation(opc::part_bytes(saved, "/ppt/presentation.xml").value());
    // Equal first and last positions rule out a second list, but they are also equal when there is
    // no list at all; the next check, for the entry itself, excludes that.
    EXPECT_EQ(presentation.find("<p:notesMasterIdLst>"), presentation.rfind("<p:notesMasterIdLst>"));
    EXPECT_NE(presentation.find(R"(<p:notesMasterId r:id="rId9"/>)"), std::string::npos) << presentation;
  };
  const std::vector<Case> cases = {
      {"a notes slide the package lacks",
       [](DeckFixture& f) { f.add_rels(std::string(kSlideRels), {{"rId7", "notesSlide", "../notesSlides/notesSlide4.xml"}}); },
       R"({"op":"notes_set","params":{"slideId":"slide1","notes":"Kept"}})",
       [](const opc::Package& saved, const model::Deck& reread) {
         EXPECT_EQ(reread.slides.at(0).notes, "Kept");
         expect_one_relationship_to_a_part(saved, "/ppt/slides/slide1.xml", "/notesSlide", "rId7",
                                           "application/vnd.openxmlformats-officedocument.presentationml.notesSlide+xml");
       }},
      {"a notes master the package lacks, listed in the presentation", notes_master_in_list,
       R"({"op":"notes_set","params":{"slideId":"slide1","notes":"Kept"}})",
       [&](const opc::Package& saved, const model::Deck& reread) {
         EXPECT_EQ(reread.slides.at(0).notes, "Kept");
         one_notes_master(saved);
       }},
      {"a notes master the package lacks, not listed",
       [](DeckFixture& f) {
         // Only the relationship is planted, so the list entry that one_notes_master looks for has
         // to come from the save.
         f.add_rels(std::string(kPresentationRels), {{"rId9", "notesMaster", "notesMasters/notesMaster1.xml"}});
       },
       R"({"op":"notes_set","params":{"slideId":"slide1","notes":"Kept"}})",
       [&](const opc::Package& saved, const model::Deck& reread) {
         EXPECT_EQ(reread.slides.at(0).notes, "Kept");
         one_notes_master(saved);
       }},
      {"a notes master the package lacks, for the notes pages' header", notes_master_in_list,
       R"({"op":"header_footer_notes","params":{"header":"Head"}})",
       [&](const opc::Package& saved, const model::Deck& reread) {
         ASSERT_TRUE(reread.notesHeaderFooter.has_value());
         EXPECT_EQ(reread.notesHeaderFooter->header.value_or(""), "Head");
         one_notes_master(saved);
       }},
      {"comment authors the package lacks",
       [](DeckFixture& f) {
         // The type is written out in full because it belongs to Microsoft's own namespace, not to
         // the one of the standard office relationships.
         f.add_rels(std::string(kPresentationRels),
                    {{"rId9", "http://schemas.microsoft.com/office/2018/10/relationships/authors", "authors.xml"}});
       },
       R"({"op":"comment_add","params":{"slideId":"slide1","author":"Ann","text":"Hi","created":"2024-01-01T00:00:00Z"}})",
       [](const opc::Package& saved, const model::Deck& reread) {
         ASSERT_EQ(reread.slides.at(0).comments.size(), 1u);
         EXPECT_EQ(reread.slides.at(0).comments[0].author, "Ann");
         expect_one_relationship_to_a_part(saved, "/ppt/presentation.xml", "/authors", "rId9",
                                           "application/vnd.ms-powerpoint.authors+xml");
       }},
      {"a chart the package lacks, on a slide duplicated",
       [](DeckFixture& f) {
         // The slide's whole content becomes this one frame, whose rId7 is the relationship
         // planted on the next line.
         f.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(frame_of_chart("rId7"));
         f.add_rels(std::string(kSlideRels), {{"rId7", "chart", "../charts/chart4.xml"}});
       },
       R"({"op":"slide_duplicate","params":{"slideId":"slide1"}})",
       [](const opc::Package& saved, const model::Deck& reread) {
         ASSERT_EQ(reread.slides.size(), 2u);
         // Only the counts are compared, so the check holds however the reader treats a frame
         // whose chart is absent.
         EXPECT_EQ(reread.slides[1].elements.size(), reread.slides[0].elements.size());
         // The copy names the chart as its origin does: there is nothing to copy.
         EXPECT_FALSE(opc::has_part(saved, "/ppt/charts/chart4.xml"));
       }},
  };
  for (const Case& c : cases) {
    // Names the case in each failure below, including those raised inside the helpers. An ASSERT
    // in this loop body ends the whole test and skips the later cases, while one inside a check
    // leaves only that check.
    SCOPED_TRACE(c.label);
    DeckFixture fixture;
    c.make(fixture);
    Session session = open_fixture(zip_of(fixture));
    // The edit must be accepted before the save means anything: a refused request would leave the
    // deck as it was, and a save of that would not exercise the missing part.
    ASSERT_EQ(code_of(saving::reply(session, c.request)), "ok");
    const json::Value saved = saving::reply(session, R"({"op":"deck_save"})");
    ASSERT_EQ(code_of(saved), "ok") << json::to_compact(saved);
    // The answer carries the file as base64 text in "data". The code is checked first because get
    // returns a pointer, which is dereferenced here without a test.
    auto bytes = base64::decode(saved.get("data")->as_string());
    ASSERT_TRUE(bytes.ok());
    auto reread = pptx::read_deck(bytes.value(), "deck");
    ASSERT_TRUE(reread.ok());
    // The package opened here is a temporary that lives until the call returns, so a check may use
    // it freely but must not keep a reference to it.
    c.check(opened(bytes.value()), reread->deck);
  }
}

}  // namespace
}  // namespace slides::cli
