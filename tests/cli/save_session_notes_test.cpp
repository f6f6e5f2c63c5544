// Saving from a session (deck_save) notes that several slides share: the
// others' stay when one slide's notes change.
#include <gtest/gtest.h>

#include "base/base64.h"
#include "base/json/write.h"
#include "cli/save_fixtures.h"
#include "cli/session.h"
#include "pptx/read/fixture.h"
#include "pptx/read/presentation.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using saving::zip_of;
using saving::code_of;
using saving::open_fixture;

// Three slides whose parts relate one notes slide, its notes "Shared".
std::string slides_sharing_notes() {
  DeckFixture fixture;
  // Each r:id here needs a relationship of the same id in the presentation's rels. rId4 and rId5
  // are added just below, while rId2 is left to the fixture's own entry.
  fixture.parts["/ppt/presentation.xml"] = pptx::testing::presentation_xml(
      R"(<p:sldId id="256" r:id="rId2"/><p:sldId id="257" r:id="rId4"/><p:sldId id="258" r:id="rId5"/>)");
  fixture.add_rels("/ppt/_rels/presentation.xml.rels",
                   {{"rId4", "slide", "slides/slide2.xml"}, {"rId5", "slide", "slides/slide3.xml"}});
  // Assigning the rels whole gives every slide the same two targets, so slide1, slide2 and slide3
  // all reach the one notesSlide1.xml.
  for (const std::string n : {"1", "2", "3"}) {
    fixture.parts["/ppt/slides/slide" + n + ".xml"] = pptx::testing::slide_xml();
    fixture.parts["/ppt/slides/_rels/slide" + n + ".xml.rels"] =
        pptx::testing::rels({{"rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"},
                             {"rId2", "notesSlide", "../notesSlides/notesSlide1.xml"}});
  }
  fixture.parts["/ppt/notesSlides/notesSlide1.xml"] =
      "<p:notes" + pptx::testing::kNs +
      R"(><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>)"
      R"(<p:sp><p:nvSpPr><p:cNvPr id="3" name="Notes"/><p:cNvSpPr/><p:nvPr><p:ph type="body" idx="1"/></p:nvPr></p:nvSpPr>)"
      R"(<p:spPr/><p:txBody><a:bodyPr/><a:p><a:r><a:t>Shared</a:t></a:r></a:p></p:txBody></p:sp></p:spTree></p:cSld></p:notes>)";
  // The notes part points back at slide1 alone, so the test's edit to the second slide changes a
  // slide that these rels don't name.
  fixture.parts["/ppt/notesSlides/_rels/notesSlide1.xml.rels"] =
      pptx::testing::rels({{"rId1", "slide", "../slides/slide1.xml"}});
  // The closing tag is the anchor for the insertion, so the replacement has to end with it again.
  fixture.replace("/[Content_Types].xml", "</Types>",
                  R"(<Override PartName="/ppt/notesSlides/notesSlide1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.notesSlide+xml"/></Types>)");
  return zip_of(fixture);
}

// Notes that three slides share stay the others' when the second slide's
// notes are set or cleared: the saved deck reads back what the session shows.
TEST(DeckSave, NotesSharedBySlidesStayTheOthersWhenOneSlidesNotesChange) {
  const std::string source = slides_sharing_notes();
  // Each pass opens its own session from the same bytes, so clearing with "" starts from "Shared"
  // and not from "Mine".
  for (const std::string notes : {"Mine", ""}) {
    Session session = open_fixture(source);
    const model::SlideList& slides = session.document.deck->slides;
    ASSERT_EQ(slides.size(), 3u);
    for (const model::Slide& slide : slides) ASSERT_EQ(slide.notes, "Shared");
    // The id and the notes are joined into the JSON unescaped, so values added to the loop must
    // not hold quotes or backslashes.
    const std::string set = R"({"op":"notes_set","params":{"slideId":")" + slides[1].id + R"(","notes":")" + notes + R"("}})";
    ASSERT_EQ(code_of(saving::reply(session, set)), "ok") << notes;
    const json::Value saved = saving::reply(session, R"({"op":"deck_save"})");
    ASSERT_EQ(code_of(saved), "ok") << json::to_compact(saved);
    EXPECT_EQ(json::to_compact(*saved.get("unsaved")), "[]");
    auto bytes = base64::decode(saved.get("data")->as_string());
    ASSERT_TRUE(bytes.ok());
    auto reread = pptx::read_deck(bytes.value(), "deck");
    ASSERT_TRUE(reread.ok());
    ASSERT_EQ(reread->deck.slides.size(), 3u);
    // slides refers to the session's own list, so the file is compared with the deck after
    // notes_set.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(reread->deck.slides[i].notes, slides[i].notes) << notes << " " << i;
    // Agreement with the session alone would also hold if notes_set had done nothing, so the
    // second slide is checked against the literal text too.
    EXPECT_EQ(reread->deck.slides[1].notes, notes);
  }
}

}  // namespace
}  // namespace slides::cli
