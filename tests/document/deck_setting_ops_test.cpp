/*
 * Tests deck-level setting requests against a CoreDocument: decorative flags, first slide number,
 * read-only advice, page size and orientation, backgrounds, sections and custom shows. A test
 * builds a fresh deck, sometimes edits the model directly to set up a state, then sends requests
 * through run_look_steps as rows of operation, JSON parameters and expected outcome. That outcome
 * is a refusal text, the word same for a request that changes nothing, or a fragment of the
 * answer. Rows run on one shared document, so later rows build on what earlier ones left, and
 * reordering them changes what they prove.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/format.h"
#include "document_fixture.h"
#include "looks_fixture.h"
#include "model/json_write.h"
#include "pptx/read/notes_masters.h"

namespace slides::document {
namespace {

using testing::LookStep;
using testing::run;
using testing::run_look_steps;

// The rows pin which check wins when a request is wrong in several ways, as well as the wording.
// The deck holds slide2 and slide3.
TEST(DeckSettings, RefusalsNameWhatIsWrong) {
  CoreDocument document = testing::slides_document(2);
  // In the first two rows decorative or the element is also bad, yet the missing slide is named
  // first, then the missing element; the value's type is judged last. For section_rename it is the
  // other way round: a name of 5 is refused before the unknown section is looked up. A page size
  // with no height counts as not positive, and a show id written 2.0 is refused although it is
  // whole.
  run_look_steps(document, {
      {"element_decorative", R"({"slideId":"x","elementId":"y","decorative":1})", "slide-not-found: no slide x"},
      {"element_decorative", R"({"slideId":"slide3","elementId":"y","decorative":1})",
       "element-not-found: no element y"},
      {"element_decorative", R"({"slideId":"slide3","elementId":"slide3-2","decorative":"true"})",
       "invalid-params: decorative must be a boolean"},
      {"slide_number_start", R"({"from":3.5})", "invalid-params: from must be a whole slide number of zero or more"},
      {"slide_number_start", R"({"from":65536})", "invalid-params: from must be a whole slide number of zero or more"},
      {"slide_number_start", R"({"from":-1})", "invalid-params: from must be a whole slide number of zero or more"},
      {"document_protect", R"({"readOnlyRecommended":"true"})",
       "invalid-params: readOnlyRecommended must be true or false"},
      {"page_size_set", R"({"width":0,"height":5})", "size-not-positive: page size must be positive"},
      {"page_size_set", R"({"width":-5,"height":5})", "size-not-positive: page size must be positive"},
      {"page_size_set", R"({"width":5})", "size-not-positive: page size must be positive"},
      {"page_size_set", R"({"width":9144000.5,"height":5})", "invalid-params: page size must be a whole number of EMU"},
      {"page_size_set", R"({"width":27273042316901,"height":5})",
       "invalid-params: page size must be a whole number of EMU"},
      {"page_orientation_set", "{}", "invalid-params: name slides or notes orientation"},
      {"page_orientation_set", R"({"slides":"Landscape"})", "invalid-params: slides must be one of portrait, landscape"},
      {"page_orientation_set", R"({"slides":"portrait","notes":null})",
       "invalid-params: notes must be one of portrait, landscape"},
      {"slide_set_background", R"({"slideIds":[],"background":7})",
       "invalid-params: slideIds must be a non-empty list of slide ids"},
      {"slide_set_background", R"({"slideIds":["slide2","x"],"background":"lt1"})", "slide-not-found: no slide x"},
      {"slide_set_background", R"({"slideIds":["slide2"]})",
       "invalid-params: background must be a #RRGGBB colour, a theme colour slot or null"},
      {"section_remove", R"({"all":"yes"})", "invalid-params: all must be true or false"},
      {"section_remove", R"({"all":false})", "invalid-params: name a section or all"},
      {"section_remove", R"({"sectionId":"s"})", "section-not-found: no section s"},
      {"section_rename", R"({"sectionId":"none","name":5})", "invalid-params: name must be a string"},
      {"section_rename", R"({"name":"x"})", "section-not-found: no section undefined"},
      {"custom_shows_set", R"({"shows":{}})", "invalid-params: shows must be an array"},
      {"custom_shows_set", R"({"shows":[{"id":-1,"name":"a","slideIds":[]}]})",
       "invalid-params: id must be a whole non-negative number"},
      {"custom_shows_set", R"({"shows":[{"id":2.0,"name":"a","slideIds":[]}]})",
       "invalid-params: id must be a whole non-negative number"},
      {"custom_shows_set", R"({"shows":[{"id":3,"name":"a","slideIds":[]},{"id":3,"name":"b","slideIds":[]}]})",
       "invalid-params: show id 3 named twice"},
      {"custom_shows_set", R"({"shows":[{"name":"","slideIds":[]}]})",
       "invalid-params: name must be a non-empty string"},
      {"custom_shows_set", R"({"shows":[{"name":"a","slideIds":[1]}]})",
       "invalid-params: slideIds must be an array of slide ids"},
      {"custom_shows_set", R"({"shows":[{"name":"a","slideIds":["slide2","zz"]}]})", "slide-not-found: no slide zz"},
  });
}

// Covers accepted values, and the difference between a value that is stored and one that merely
// equals what the deck already shows.
TEST(DeckSettings, ChangesAreOneStepAndTheSameValueIsNone) {
  CoreDocument document = testing::slides_document(3);
  // Built from the deck's own page size, so the row expecting same holds whatever size a fresh
  // deck has.
  const std::string size = fill(R"({"width":{},"height":{}})", document.deck->pageSize.width,
                                document.deck->pageSize.height);
  // Whole numbers written as 5.0 or 6858000.0 are accepted here. Background slide ids come back in
  // deck order, so slide4, slide2 is answered as slide2, slide4. Shows without an id take the
  // lowest free one: with 0 and 2 given, the other three get 1, 3 and 4. A show may repeat a
  // slide, and a name of one space passes where an empty one is refused.
  run_look_steps(document, {
      {"element_decorative", R"({"slideId":"slide3","elementId":"slide3-2","decorative":false})", "same"},
      {"element_decorative", R"({"slideId":"slide3","elementId":"slide3-2","decorative":true})",
       R"("decorative":true)"},
      {"slide_number_start", R"({"from":1})", "same"},
      {"slide_number_start", R"({"from":0})", R"("firstSlideNumber":0)"},
      {"slide_number_start", R"({"from":5.0})", R"("firstSlideNumber":5)"},
      {"document_protect", R"({"readOnlyRecommended":false})", "same"},
      {"document_protect", R"({"readOnlyRecommended":true})", R"("readOnlyRecommended":true)"},
      {"page_size_set", size, "same"},
      {"page_size_set", R"({"width":6858000.0,"height":6858000})", R"("pageSize":{"height":6858000,"width":6858000})"},
      {"page_orientation_set", R"({"notes":"landscape"})", R"("notesSize":{"height":6858000,"width":9144000})"},
      {"page_orientation_set", R"({"notes":"portrait"})", R"("notesSize":{"height":9144000,"width":6858000})"},
      {"slide_set_background", R"({"slideIds":["slide4","slide2"],"background":"#abc"})",
       R"("slideIds":["slide2","slide4"])"},
      {"section_remove", R"({"all":true})", "same"},
      {"custom_shows_set", R"({"shows":[]})", "same"},
      {"custom_shows_set",
       R"({"shows":[{"id":0,"name":"a","slideIds":["slide2","slide2"]},{"name":" ","slideIds":[]},{"id":2,"name":"c","slideIds":[]},{"name":"d","slideIds":[]},{"name":"e","slideIds":[]}]})",
       R"("customShows":[{"id":0,"name":"a","slideIds":["slide2","slide2"]},{"id":1,"name":" ","slideIds":[]},{"id":2,"name":"c","slideIds":[]},{"id":3,"name":"d","slideIds":[]},{"id":4,"name":"e","slideIds":[]}])"},
  });
  // Both slides got #abc in the steps above. The gradient gives slide2 something to change, so it
  // alone is expected in the next answer.
  document.deck->slides[0].backgroundGradient = model::BackgroundGradient{};
  // A slide that shows the colour already keeps its theme link: left out of
  // the answer, it is not edited either.
  model::Slide& shown_already = document.deck->slides.back();
  // The link below goes on the last slide, while the request names slide4 by id; both must be the
  // same slide.
  ASSERT_EQ(shown_already.id, "slide4");
  const model::ThemeColorRef link{"accent1", {}, std::string("accent1")};
  shown_already.provenance->backgroundTheme = link;
  // Asking for 1 was same on the fresh deck, but after 5 was stored it is a change and is answered
  // as 1.
  run_look_steps(document, {
      {"slide_set_background", R"({"slideIds":["slide2","slide4"],"background":"#abc"})", R"("slideIds":["slide2"])"},
      {"slide_number_start", R"({"from":1})", R"("firstSlideNumber":1)"},
  });
  EXPECT_EQ(document.deck->slides.back().provenance->backgroundTheme, std::optional(link));
  // On the fresh deck this request was same; with false written into the model by hand, the
  // expected answer states the flag instead.
  document.deck->readOnlyRecommended = false;
  run_look_steps(document, {{"document_protect", R"({"readOnlyRecommended":false})", R"("readOnlyRecommended":false)"}});
}

TEST(DeckSettings, APageTurnedScalesLayoutAndMasterBoxesAndTheSlidesFollow) {
  CoreDocument document = testing::slides_document(2);
  model::Deck& deck = *document.deck;
  // Fixed here so that the expected numbers do not depend on the default page size.
  deck.pageSize = {12192000, 6858000};
  model::Placeholder& placeholder = deck.masters[0].placeholders[0];
  placeholder.transform = model::Transform{838200, 365125, 10515600, 1325563, 0.0};
  // One request can turn both pages. Repeating the slide orientation is same, because the page is
  // already portrait.
  run_look_steps(document, {
      {"page_orientation_set", R"({"slides":"portrait","notes":"landscape"})",
       R"("notesSize":{"height":6858000,"width":9144000},"pageSize":{"height":12192000,"width":6858000})"},
      {"page_orientation_set", R"({"slides":"portrait"})", "same"},
  });
  // Read again through document.deck, so the checks do not rely on the reference taken before the
  // requests.
  const model::Transform& box = *document.deck->masters[0].placeholders[0].transform;
  // 838200 * 6858000 / 12192000 is 471487.5, and the fraction is dropped. The width, 10515600 by
  // the same ratio, comes out exactly at 5915025.
  EXPECT_EQ(box.x, 471487);
  EXPECT_EQ(box.width, 5915025);
  // The height grows while the width shrinks, so y uses the inverse ratio and becomes 649111. The
  // LL keeps the product, over four million million, out of 32-bit arithmetic.
  EXPECT_EQ(box.y, 365125 * 12192000LL / 6858000);
  for (const model::Slide& slide : document.deck->slides) {
    for (const model::Element& element : slide.elements) {
      const auto* text = std::get_if<model::TextElement>(&element);
      // Only text that takes its box from a placeholder has to follow the layout; other elements
      // are passed over.
      if (text == nullptr || !text->inherited || !text->placeholder) continue;
      // A box still at the old size would end at 838200 + 10515600 = 11353800, far beyond the new
      // page width.
      EXPECT_LE(text->transform.x + text->transform.width, 6858000) << text->id;
    }
  }
  CoreDocument square = testing::slides_document(1);
  // Swapping equal sides gives the same page, so a square one already counts as portrait.
  square.deck->pageSize = {5000, 5000};
  run_look_steps(square, {{"page_orientation_set", R"({"slides":"portrait"})", "same"}});
  run_look_steps(square, {{"page_size_set", R"({"width":2500,"height":5000})", R"("width":2500)"}});
}

// Builds both the starting lists and the expected ones. The order given by notes_page_kinds
// matters, since lists are later compared index by index.
std::vector<model::NotesPlaceholder> default_notes(pptx::NotesPage page, int64_t width, int64_t height) {
  std::vector<model::NotesPlaceholder> list;
  for (model::NotesPlaceholderKind kind : pptx::notes_page_kinds(page)) {
    list.push_back({kind, pptx::default_notes_box(kind, width, height)});
  }
  return list;
}

// Turning the notes page moves the notes and handout masters' own boxes: a
// box left where the default layout puts it takes the default box of the new
// page, a moved or rotated one scales with the page, and a list that comes out
// as the default is kept as none.
TEST(DeckSettings, ANotesPageTurnedRescalesTheStoredNotesAndHandoutBoxes) {
  CoreDocument document = testing::slides_document(1);
  model::Deck& deck = *document.deck;
  // With no stored size the deck uses its default notes page, which the boxes below assume to be
  // 6858000 x 9144000.
  ASSERT_FALSE(deck.notesSize.has_value());
  using Kind = model::NotesPlaceholderKind;
  model::NotesMaster notes{default_notes(pptx::NotesPage::Notes, 6858000, 9144000)};
  for (model::NotesPlaceholder& placeholder : notes.placeholders) {
    if (placeholder.kind == Kind::Body) {
      ASSERT_EQ(placeholder.transform, (model::Transform{685800, 4400550, 5486400, 3600450, 0.0}));
      // One EMU off the default is enough for the body to be scaled instead of reset.
      placeholder.transform.x += 1;
    }
    // The header keeps its default position, so rotation alone must mark it as changed.
    if (placeholder.kind == Kind::Header) placeholder.transform.rotation = 90.0;
  }
  // A copy taken after the rotation; it relies on the header being the first kind in the list.
  const model::Transform header = notes.placeholders.front().transform;
  deck.notesMaster = notes;
  deck.handoutMaster = model::NotesMaster{default_notes(pptx::NotesPage::Handout, 6858000, 9144000)};
  const model::NotesMaster handout_before = *deck.handoutMaster;

  run_look_steps(document, {{"page_orientation_set", R"({"notes":"landscape"})",
                             R"("notesSize":{"height":6858000,"width":9144000})"}});
  ASSERT_TRUE(document.deck->notesMaster.has_value());
  const model::NotesMaster landscape_defaults{default_notes(pptx::NotesPage::Notes, 9144000, 6858000)};
  const std::vector<model::NotesPlaceholder>& turned = document.deck->notesMaster->placeholders;
  ASSERT_EQ(turned.size(), landscape_defaults.placeholders.size());
  for (size_t i = 0; i < turned.size(); ++i) {
    SCOPED_TRACE(i);
    const Kind kind = turned[i].kind;
    EXPECT_EQ(kind, landscape_defaults.placeholders[i].kind);
    if (kind == Kind::Body) {
      // Horizontal values grow by 4/3 and vertical ones shrink to 3/4, multiplying before
      // dividing. The body becomes 914401, 3300412, 7315200, 2700337, with fractions dropped.
      EXPECT_EQ(turned[i].transform, (model::Transform{685801LL * 9144000 / 6858000,
                                                       4400550LL * 6858000 / 9144000, 5486400LL * 9144000 / 6858000,
                                                       3600450LL * 6858000 / 9144000, 0.0}));
    } else if (kind == Kind::Header) {
      // Rotation is carried over untouched, and the box scales along the page's axes even at 90
      // degrees, without swapping width and height.
      EXPECT_EQ(turned[i].transform, (model::Transform{header.x * 9144000 / 6858000, header.y * 6858000 / 9144000,
                                                       header.width * 9144000 / 6858000,
                                                       header.height * 6858000 / 9144000, 90.0}));
    } else {
      EXPECT_EQ(turned[i].transform, landscape_defaults.placeholders[i].transform);
    }
  }
  // Every handout box sat at its default: the turned list is the default one.
  EXPECT_FALSE(document.deck->handoutMaster.has_value());

  // Turned back, the default boxes come back exactly and a scaled one within an EMU.
  run_look_steps(document, {{"page_orientation_set", R"({"notes":"portrait"})",
                             R"("notesSize":{"height":9144000,"width":6858000})"}});
  EXPECT_FALSE(document.deck->handoutMaster.has_value());
  ASSERT_TRUE(document.deck->notesMaster.has_value());
  for (size_t i = 0; i < notes.placeholders.size(); ++i) {
    const model::Transform& back = document.deck->notesMaster->placeholders[i].transform;
    const model::Transform& was = notes.placeholders[i].transform;
    if (notes.placeholders[i].kind == Kind::Body || notes.placeholders[i].kind == Kind::Header) {
      // Truncating twice can lose a unit: the body's x goes from 685801 to 914401 and back to
      // 685800.
      EXPECT_LE(std::llabs(back.x - was.x), 1) << i;
      EXPECT_LE(std::llabs(back.y - was.y), 1) << i;
      EXPECT_LE(std::llabs(back.width - was.width), 1) << i;
      EXPECT_LE(std::llabs(back.height - was.height), 1) << i;
      EXPECT_EQ(back.rotation, was.rotation) << i;
    } else {
      // Exact, because these boxes are taken from the default layout again and not scaled back.
      EXPECT_EQ(back, was) << i;
    }
  }

  // One undo step per turn gives the stored lists back as they were.
  run(document, "history_undo", "{}");
  // run returns a refusal as text without failing the test, so a refused undo would show only in
  // the checks below.
  run(document, "history_undo", "{}");
  // The second turn had stored an explicit portrait size; undoing both turns must restore its
  // absence.
  EXPECT_FALSE(document.deck->notesSize.has_value());
  EXPECT_EQ(document.deck->notesMaster, notes);
  EXPECT_EQ(document.deck->handoutMaster, handout_before);
}

TEST(DeckSettings, SectionsLoseOneOrAllAndTheirSlidesStayWithANeighbour) {
  CoreDocument document = testing::slides_document(4);
  // firstName names the section that takes slide2, the slide ahead of the new section's start.
  run(document, "section_add", R"({"slideId":"slide3","name":"B","firstName":"A"})");
  run(document, "section_add", R"({"slideId":"slide5","name":"C"})");
  const model::Deck& deck = *document.deck;
  ASSERT_EQ(deck.sections.size(), 3u);
  // Copied as strings, since the ids are needed after their sections have been removed.
  const std::string a = deck.sections[0].id, b = deck.sections[1].id, c = deck.sections[2].id;
  document.undo.clear();
  run_look_steps(document, {
      {"section_rename", fill(R"({"sectionId":"{}","name":"B"})", b), "same"},
      {"section_rename", fill(R"({"sectionId":"{}","name":""})", b), R"("name":"")"},
      {"section_remove", fill(R"({"sectionId":"{}"})", b), ""},
  });
  // The slides of B join the section before it.
  EXPECT_EQ(testing::sections_text(*document.deck), fill("{} A:slide2,slide3,slide4, {} C:slide5, ", a, c));
  run_look_steps(document, {{"section_remove", fill(R"({"sectionId":"{}"})", a), ""}});
  // A has no section before it, so its slides go to the front of the following one, keeping deck
  // order.
  EXPECT_EQ(testing::sections_text(*document.deck), fill("{} C:slide2,slide3,slide4,slide5, ", c));
  run_look_steps(document, {{"section_remove", R"({"all":true})", R"("sections":[])"}});
}

}  // namespace
}  // namespace slides::document
