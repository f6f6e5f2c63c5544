// Edits that a save would have to write into a part of the package that does
// not read (a part that is not XML, which the deck shows nothing of and a save
// keeps byte for byte): such an edit is refused and undone, and what a save
// can write beside the part (a new notes slide that relates a notes master
// that does not read) is saved.
#include <gtest/gtest.h>

#include <functional>

#include "base/base64.h"
#include "base/json/write.h"
#include "cli/save_fixtures.h"
#include "cli/session.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"
#include "pptx/read/presentation.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using saving::code_of;
using saving::open_fixture;
using saving::opened;
using saving::zip_of;

constexpr std::string_view kUnreadablePresentationRels = "/ppt/_rels/presentation.xml.rels";
constexpr std::string_view kNotXml = "<notes of a tool we do not know";

// Plants a part that is not XML under the name, related from the presentation
// (or the slide, for a notes slide and comments) with a relationship of the type.
std::function<void(DeckFixture&)> unreadable(std::string part, std::string type) {
  return [part, type](DeckFixture& f) {
    f.parts[part] = std::string(kNotXml);
    if (type == "notesSlide" || type == "comments") {
      f.add_rels("/ppt/slides/_rels/slide1.xml.rels", {{"rId7", type, "../" + part.substr(5)}});
    } else {
      f.add_rels(std::string(kUnreadablePresentationRels), {{"rId9", type, part.substr(5)}});
    }
  };
}

const std::string kNotesSlide = "/ppt/notesSlides/notesSlide1.xml";
const std::string kNotesMaster = "/ppt/notesMasters/notesMaster1.xml";
const std::string kHandoutMaster = "/ppt/handoutMasters/handoutMaster1.xml";
const std::string kPresProps = "/ppt/presProps.xml";
const std::string kAuthors = "/ppt/authors.xml";
const std::string kComments = "/ppt/comments/comment1.xml";
const std::string kAuthorsType = "http://schemas.microsoft.com/office/2018/10/relationships/authors";

// Gives slide1 a comment whose author the authors part names.
void commented(DeckFixture& f) {
  f.parts["/ppt/comments/modernComment_1.xml"] =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      R"(<p188:cmLst xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
      R"(xmlns:p188="http://schemas.microsoft.com/office/powerpoint/2018/8/main">)"
      R"(<p188:cm id="{6290BF02-5C03-471A-8905-000922E5FE75}" authorId="{6835E3FF-59AD-4697-8256-34802E59BA16}" )"
      R"(created="2024-01-01T00:00:00Z"><p188:pos x="0" y="0"/><p188:txBody><a:bodyPr/><a:p><a:r><a:t>Hi</a:t>)"
      R"(</a:r></a:p></p188:txBody></p188:cm></p188:cmLst>)";
  f.add_rels("/ppt/slides/_rels/slide1.xml.rels",
             {{"rId8", "http://schemas.microsoft.com/office/2018/10/relationships/comments",
               "../comments/modernComment_1.xml"}});
}

// The refusal of a request whose save would write `what` into `part`, or in
// place of it (`lost`).
std::string refusal(std::string_view what, std::string_view part, bool lost) {
  return "no save could write what the request made: " + std::string(what) +
         (lost ? " would take the place of " : " would go into ") + std::string(part) +
         (lost ? ", which is not XML and which a save would lose" : ", which is not XML and which a save keeps as it is") +
         "; it was undone and the document is as it was before it";
}

std::string deck_save_data(Session& session) {
  const json::Value saved = saving::reply(session, R"({"op":"deck_save"})");
  EXPECT_EQ(code_of(saved), "ok") << json::to_compact(saved);
  if (code_of(saved) != "ok") return {};
  auto bytes = base64::decode(saved.get("data")->as_string());
  return bytes.ok() ? bytes.value() : std::string();
}

TEST(DeckSave, EditsASaveWouldWriteIntoAPartThatDoesNotReadAreRefused) {
  const std::string comment =
      R"({"op":"comment_add","params":{"slideId":"slide1","author":"Ann","text":"Hi","created":"2024-01-01T00:00:00Z"}})";
  struct Case {
    const char* label;
    std::string part;
    std::string type;
    std::string request;
    std::string what;  // what the refusal says would go into the part
    std::function<void(DeckFixture&)> more = [](DeckFixture&) {};
    bool lost = false;  // the save would write it in place of the part
  };
  const std::vector<Case> cases = {
      {"notes", kNotesSlide, "notesSlide", R"({"op":"notes_set","params":{"slideId":"slide1","notes":"Lost"}})",
       "the notes of slide slide1"},
      {"notes in a batch after an edit that saves", kNotesSlide, "notesSlide",
       R"({"op":"history_batch","params":{"steps":[{"op":"slide_add"},)"
       R"({"op":"notes_set","params":{"slideId":"slide1","notes":"Lost"}}]}})",
       "the notes of slide slide1"},
      {"the notes pages' header", kNotesMaster, "notesMaster", R"({"op":"header_footer_notes","params":{"header":"H"}})",
       "the header and footer of the notes pages"},
      {"the notes master's placeholders", kNotesMaster, "notesMaster",
       R"({"op":"notes_master_edit","params":{"placeholders":{"header":false}}})",
       "the placeholders of the notes master"},
      // The notes page turned: the default placeholders the master is written with turn too.
      {"the notes page's orientation", kNotesMaster, "notesMaster",
       R"({"op":"page_orientation_set","params":{"notes":"landscape"}})", "the placeholders of the notes master"},
      {"the handout master's placeholders", kHandoutMaster, "handoutMaster",
       R"({"op":"handout_master_edit","params":{"placeholders":{"header":false}}})",
       "the placeholders of the handout master"},
      {"the notes pages' header, which the handout master shows too", kHandoutMaster, "handoutMaster",
       R"({"op":"header_footer_notes","params":{"header":"H"}})", "the header and footer of the notes pages"},
      {"show settings", kPresProps, "presProps", R"({"op":"show_settings","params":{"loop":true}})",
       "the show settings"},
      {"the read-only recommendation", kPresProps, "presProps",
       R"({"op":"document_protect","params":{"readOnlyRecommended":true}})", "the read-only recommendation"},
      {"a comment", kAuthors, kAuthorsType, comment, "the authors of the comments of slide slide1"},
      {"a copy of a slide with comments", kAuthors, kAuthorsType,
       R"({"op":"slide_duplicate","params":{"slideId":"slide1"}})", "the authors of the comments of slide slide2",
       commented},
      {"a comment's reply", kAuthors, kAuthorsType,
       R"({"op":"comment_reply","params":{"slideId":"slide1","commentId":"slide1-c1","author":"Bo","text":"Ho",)"
       R"("created":"2024-01-02T00:00:00Z"}})",
       "the authors of the comments of slide slide1", commented},
      // The save writes a slide's comments anew, in place of every comments
      // part the slide had.
      {"a comment on a slide whose comments do not read", kComments, "comments", comment,
       "the comments of slide slide1", [](DeckFixture&) {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DeckFixture fixture;
    unreadable(c.part, c.type)(fixture);
    c.more(fixture);
    Session session = open_fixture(zip_of(fixture));
    const uint64_t rev = session.document.deck->rev;
    const json::Value refused = saving::reply(session, c.request);
    EXPECT_EQ(code_of(refused), "save-failed") << json::to_compact(refused);
    EXPECT_EQ(refused.get("reason") ? refused.get("reason")->as_string() : "", refusal(c.what, c.part, c.lost));
    EXPECT_EQ(session.document.deck->rev, rev);
    EXPECT_EQ(session.document.deck->slides.size(), 1u);
    EXPECT_TRUE(session.document.deck->slides[0].comments ==
                open_fixture(zip_of(fixture)).document.deck->slides[0].comments);
    // The session goes on, and saves with the part as it was.
    ASSERT_EQ(code_of(saving::reply(session, R"({"op":"slide_add"})")), "ok");
    const std::string bytes = deck_save_data(session);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(opc::part_bytes(opened(bytes), c.part).value_or(""), kNotXml);
  }
}

// A notes master that does not read is kept and related by the notes slides a
// save makes: notes set on a slide without a notes slide, and on a copy of it.
TEST(DeckSave, NotesSlidesMadeBesideANotesMasterThatDoesNotReadSave) {
  DeckFixture fixture;
  unreadable(kNotesMaster, "notesMaster")(fixture);
  Session session = open_fixture(zip_of(fixture));
  ASSERT_EQ(code_of(saving::reply(session, R"({"op":"notes_set","params":{"slideId":"slide1","notes":"Kept"}})")), "ok");
  ASSERT_EQ(code_of(saving::reply(session, R"({"op":"slide_duplicate","params":{"slideId":"slide1"}})")), "ok");
  const std::string bytes = deck_save_data(session);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(opc::part_bytes(opened(bytes), kNotesMaster).value_or(""), kNotXml);
  auto reread = pptx::read_deck(bytes, "deck");
  ASSERT_TRUE(reread.ok());
  ASSERT_EQ(reread->deck.slides.size(), 2u);
  for (const model::Slide& slide : reread->deck.slides) EXPECT_EQ(slide.notes, "Kept") << slide.id;
}

}  // namespace
}  // namespace slides::cli
