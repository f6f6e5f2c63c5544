// The "changed" report and the slide revisions of a request are worked out from
// the slides the request touched; they must equal those worked out from the
// whole deck serialised before and after.
#include <gtest/gtest.h>

#include <functional>

#include "base/undo_log.h"
#include "document/element_index.h"
#include "document/history.h"
#include "document/opened_slides.h"
#include "document/request.h"
#include "document_fixture.h"
#include "model/element.h"

namespace slides::document {
namespace {

using testing::run;
using testing::slides_document;

struct Step {
  std::string_view op;
  std::string_view params;  // "{el}" stands for the text element of slide3
  std::optional<std::string> author;
};

std::string text_element_of(const CoreDocument& document, std::string_view slide_id) {
  for (const model::Slide& slide : document.deck->slides) {
    if (slide.id != slide_id) continue;
    for (const model::Element& element : slide.elements) {
      if (element_text(element) != nullptr) return model::element_id(element);
    }
  }
  ADD_FAILURE() << "no text element on " << slide_id;
  return {};
}

std::string with_element(std::string_view params, const std::string& element) {
  std::string out(params);
  for (size_t at = out.find("{el}"); at != std::string::npos; at = out.find("{el}")) out.replace(at, 4, element);
  return out;
}

// Requests of every kind that changes slides, the deck's list of them or what
// many slides share, with undos, redos, refusals and previews between.
const std::vector<Step>& report_steps() {
  static const std::optional<std::string> ann = "ann";
  static const std::optional<std::string> bob = "bob";
  static const std::vector<Step> steps = {
      {"slide_add", R"({})", ann},
      {"slide_add", R"({"after":"slide2"})", bob},
      {"notes_set", R"({"slideId":"slide3","notes":"first"})", ann},
      {"text_splice", R"({"slideId":"slide3","elementId":"{el}","at":0,"insert":"He"})", ann},
      {"text_splice", R"({"slideId":"slide3","elementId":"{el}","at":2,"insert":"llo"})", ann},
      {"text_splice", R"({"slideId":"slide3","elementId":"{el}","at":4,"remove":1})", ann},
      {"slide_hide", R"({"slideId":"slide4","hidden":true})", bob},
      {"section_add", R"({"slideId":"slide3","name":"Mid"})", bob},
      {"history_undo", R"({})", ann},
      {"history_undo", R"({})", bob},
      {"history_redo", R"({})", ann},
      {"history_batch",
       R"({"steps":[{"op":"slide_add","params":{"after":"slide3"}},
                    {"op":"notes_set","params":{"slideId":"slide2","notes":"batch"}},
                    {"op":"text_splice","params":{"slideId":"slide3","elementId":"{el}","at":0,"insert":"Oh "}}]})",
       ann},
      {"history_batch", R"({"check":true,"steps":[{"op":"slide_hide","params":{"slideId":"slide5","hidden":true}}]})",
       bob},
      {"slide_remove", R"({"slideId":"nowhere"})", ann},
      {"slide_remove", R"({"slideId":"slide3"})", ann},
      {"history_undo", R"({})", ann},
      {"history_redo", R"({})", ann},
      {"history_undo", R"({})", ann},
      {"slide_add", R"({"after":"slide3"})", bob},
      {"text_splice", R"({"slideId":"slide3","elementId":"{el}","at":0,"insert":"x"})", bob},
      {"text_splice", R"({"slideId":"slide3","elementId":"{el}","at":0,"remove":1})", bob},
      {"history_undo", R"({})", std::nullopt},
      {"history_redo", R"({})", std::nullopt},
      {"slide_hide", R"({"slideId":"slide2","hidden":true})", std::nullopt},
      {"element_group", R"({"slideId":"slide4","elementIds":["slide4-2","slide4-3"]})", ann},
      {"slide_reset", R"({"slideIds":["slide3","slide4"]})", ann},
      {"section_add", R"({"slideId":"slide10","name":"End"})", ann},
      {"section_move", R"({"sectionId":"sec13","index":0})", ann},
      {"history_undo", R"({})", ann},
      {"history_undo", R"({})", ann},
      {"history_batch", R"({"preview":true,"steps":[{"op":"slide_remove","params":{"slideId":"slide2"}}]})",
       std::nullopt},
      {"deck_snapshot", R"({})", std::nullopt},
      {"history_state", R"({})", std::nullopt},
      // Copies, moves and pastes, between refusals and undos, without sections and then with one.
      {"slide_duplicate", R"({"slideId":"slide3"})", ann},
      {"slide_reorder", R"({"slideId":"slide2","index":0})", bob},
      {"element_paste",
       R"({"slideId":"slide4","elements":[{"kind":"shape","preset":"rect","fill":"accent1","text":"pasted",
           "transform":{"x":0,"y":0,"width":914400,"height":914400,"rotation":0}}]})",
       ann},
      {"slide_reorder", R"({"slideId":"nowhere","index":0})", bob},
      {"slide_duplicate", R"({"slideId":"slide4"})", bob},
      {"history_undo", R"({})", bob},
      {"history_undo", R"({})", ann},
      {"history_redo", R"({})", ann},
      {"section_add", R"({"slideId":"slide3","name":"Tail"})", ann},
      {"slide_duplicate", R"({"slideId":"slide2"})", ann},
      {"slide_reorder", R"({"slideId":"slide3","index":0})", ann},
      {"history_undo", R"({})", ann},
      {"history_undo", R"({})", ann},
      // Element edits of two slides in one step, then another author's edit of
      // one of its elements: the step is refused until that edit is undone.
      {"history_batch",
       R"({"steps":[{"op":"element_alt_text","params":{"slideId":"slide4","elementId":"slide4-2","altText":"one"}},
                    {"op":"element_visibility","params":{"slideId":"slide4","elementId":"slide4-2","hidden":true}},
                    {"op":"text_splice","params":{"slideId":"slide3","elementId":"{el}","at":0,"insert":"Z"}}]})",
       ann},
      {"notes_set", R"({"slideId":"slide2","notes":"elsewhere"})", bob},
      {"element_alt_text", R"({"slideId":"slide4","elementId":"slide4-2","altText":"two"})", bob},
      {"history_undo", R"({})", ann},
      {"history_undo", R"({})", bob},
      {"history_undo", R"({})", ann},
      {"history_redo", R"({})", ann},
      // What every slide shows changes: the theme, a layout, the page; then
      // undone and redone, and a request that leaves them as they are.
      {"theme_colors", R"({"colorsId":"blue"})", ann},
      {"layout_rename", R"({"layoutId":"title","name":"Opening"})", bob},
      {"page_size_set", R"({"width":9144000,"height":5143500})", ann},
      {"text_splice", R"({"slideId":"slide3","elementId":"{el}","at":0,"insert":"T"})", bob},
      {"history_undo", R"({})", ann},
      {"history_undo", R"({})", bob},
      {"history_redo", R"({})", bob},
      {"theme_colors", R"({"colorsId":"blue"})", ann},
      {"theme_colors", R"({"colorsId":"office-2013-2022-theme"})", ann},
      // Designs, which put the masters, layouts and slides in place whole and
      // change only some of the slides; edits of one slide between, undone,
      // redone and refused while a later edit stands on what they changed.
      {"theme_apply", R"({"themeId":"berlin"})", ann},
      {"text_splice", R"({"slideId":"slide3","elementId":"{el}","at":0,"insert":"D"})", bob},
      {"theme_fonts", R"({"fontsId":"arial"})", bob},
      {"history_undo", R"({})", ann},
      {"history_undo", R"({})", bob},
      {"history_undo", R"({})", bob},
      {"history_undo", R"({})", ann},
      {"history_redo", R"({})", ann},
      {"notes_set", R"({"slideId":"slide2","notes":"after the design"})", bob},
      {"theme_apply", R"({"themeId":"facet"})", bob},
      {"text_splice", R"({"slideId":"slide3","elementId":"{el}","at":0,"insert":"F"})", ann},
      {"history_undo", R"({})", ann},
      {"history_undo", R"({})", bob},
      {"slide_add", R"({"after":"slide3"})", ann},
      {"history_redo", R"({})", bob},
  };
  return steps;
}

TEST(ChangeReport, TouchedSlidesGiveTheSameAnswersAsTheWholeDeck) {
  CoreDocument fast = slides_document(4);
  CoreDocument whole = slides_document(4);
  whole.wholeDeckReports = true;
  const std::string element = text_element_of(fast, "slide3");
  ASSERT_EQ(element, text_element_of(whole, "slide3"));
  for (const Step& step : report_steps()) {
    const std::string params = with_element(step.params, element);
    fast.author = step.author;
    whole.author = step.author;
    const std::string expected = run(whole, step.op, params);
    EXPECT_EQ(run(fast, step.op, params), expected) << step.op << " " << params;
  }
}

// A deck whose slide id stands twice: slides put in and taken out beside
// either of the two, undone and redone, are reported from the step. What the
// report says of the list (its order, the slides gone, the answer's ids) is
// what the whole deck's report says, and the list is the deck's. (The rest of
// the whole deck's report, which pairs the two sides' slides by id, tells
// twins apart no better than that.)
TEST(ChangeReport, ASlidePutInOrTakenOutWhereAnIdStandsTwiceReportsTheListAsTheWholeDeck) {
  const auto twin_document = [](bool whole) {
    CoreDocument made = slides_document(5);
    model::Deck deck = *made.deck;
    deck.slides[3].id = deck.slides[1].id;
    CoreDocument document = open_document(std::move(deck), testing::test_catalogue);
    document.wholeDeckReports = whole;
    return document;
  };
  const auto member_of = [](const json::Value* value, std::string_view key) -> const json::Value* {
    const json::Object* object = value != nullptr ? value->if_object() : nullptr;
    return object != nullptr ? object->find(key) : nullptr;
  };
  const auto list_parts = [&](const std::string& answer) {
    const json::Value value = testing::parse(answer);
    const json::Value* changed = member_of(&value, "changed");
    std::string out = "slideIds " + testing::compact(member_of(&value, "slideIds"));
    out += " order " + testing::compact(member_of(changed, "order"));
    out += " removed " + testing::compact(member_of(changed, "removed"));
    return out;
  };
  const auto deck_ids = [](const CoreDocument& document) {
    json::Array ids;
    for (const model::Slide& slide : document.deck->slides) ids.emplace_back(slide.id);
    return json::to_compact(json::Value(std::move(ids)));
  };
  CoreDocument fast = twin_document(false);
  CoreDocument whole = twin_document(true);
  const std::string twin = fast.deck->slides[1].id;
  const std::string twin_params = R"({"slideId":")" + twin + R"("})";
  const std::vector<std::pair<std::string_view, std::string>> steps = {
      {"slide_duplicate", twin_params},
      {"slide_add", R"({"after":")" + twin + R"("})"},
      {"slide_remove", twin_params},
      {"history_undo", "{}"},
      {"history_redo", "{}"},
      {"history_undo", "{}"},
      {"slide_remove", R"({"slideId":")" + fast.deck->slides[0].id + R"("})"},
      {"history_undo", "{}"},
      {"history_undo", "{}"},
      {"history_redo", "{}"},
      {"slide_duplicate", R"({"slideId":")" + fast.deck->slides[2].id + R"("})"},
  };
  for (const auto& [op, params] : steps) {
    const std::string answer = run(fast, op, params);
    EXPECT_EQ(list_parts(answer), list_parts(run(whole, op, params))) << op << " " << params;
    const json::Value value = testing::parse(answer);
    if (const json::Value* order = member_of(member_of(&value, "changed"), "order")) {
      EXPECT_EQ(testing::compact(order), deck_ids(fast)) << op << " " << params;
    }
  }
  EXPECT_EQ(*fast.deck, *whole.deck);
}

// The places of slide ids a request leaves for the next are those of the
// slides it touched: a run of slide_adds, each touching the slide it adds and
// the one the step before it added, leaves as many places after a hundred as
// after three, and its answers are those of the whole deck.
TEST(ChangeReport, ThePlacesLeftForTheNextRequestAreOfTheSlidesItTouched) {
  CoreDocument fast = slides_document(5);
  CoreDocument whole = slides_document(5);
  whole.wholeDeckReports = true;
  const std::string after = R"({"after":")" + fast.deck->slides[0].id + R"("})";
  size_t after_three = 0;
  for (int i = 1; i <= 100; ++i) {
    const std::string answer = run(fast, "slide_add", after);
    ASSERT_EQ(testing::compact(testing::parse(answer).if_object()->find("changed")),
              testing::compact(testing::parse(run(whole, "slide_add", after)).if_object()->find("changed")))
        << i;
    if (i == 3) after_three = fast.slideIdPlaces.size();
  }
  EXPECT_GT(after_three, 0u);
  EXPECT_EQ(fast.slideIdPlaces.size(), after_three);
  EXPECT_EQ(*fast.deck, *whole.deck);
}

// Font schemes: undone and redone with the slide list as they left it, and
// undone after another author's slide changed the list. The answers are those
// of the whole deck.
TEST(ChangeReport, FontSchemesGiveTheSameAnswersAsTheWholeDeck) {
  const std::optional<std::string> ann = "ann";
  const std::optional<std::string> bob = "bob";
  const std::vector<Step> restyling = {
      {"theme_fonts", R"({"fontsId":"georgia"})", ann},
      {"history_undo", R"({})", ann},
      {"history_redo", R"({})", ann},
      {"slide_add", R"({"after":"slide2"})", bob},
      {"history_undo", R"({})", ann},
      {"history_undo", R"({})", bob},
      {"history_undo", R"({})", ann},
      {"theme_fonts", R"({"fontsId":"consolas-verdana"})", bob},
      {"slide_reorder", R"({"slideId":"slide3","index":0})", ann},
      {"history_undo", R"({})", bob},
      {"history_undo", R"({})", ann},
      {"history_undo", R"({})", bob},
  };
  CoreDocument fast = slides_document(4);
  CoreDocument whole = slides_document(4);
  whole.wholeDeckReports = true;
  for (const Step& step : restyling) {
    fast.author = step.author;
    whole.author = step.author;
    const std::string expected = run(whole, step.op, step.params);
    EXPECT_EQ(run(fast, step.op, step.params), expected) << step.op << " " << step.params;
  }
}

// Whether what every slide shows changed since the revisions were last worked
// out is told from the deck's parts kept beside them as the texts made from
// those parts tell it, for each part such a change can be in.
TEST(ChangeReport, SharedRevisionsChangeWithWhatEverySlideShows) {
  const CoreDocument document = slides_document(2);
  RevisionState state;
  reset_revisions(state, *document.deck);
  RevisionState texts_only = state;
  texts_only.snapshot.sharedInputs.reset();
  const std::vector<std::pair<std::string, std::function<void(model::Deck&)>>> edits = {
      {"nothing", [](model::Deck&) {}},
      {"a slide", [](model::Deck& deck) { deck.slides.front().hidden = !deck.slides.front().hidden; }},
      {"the page", [](model::Deck& deck) { deck.pageSize.width += 1; }},
      {"the theme", [](model::Deck& deck) { deck.theme.colors.accent1 = "123456"; }},
      {"a layout", [](model::Deck& deck) { deck.layouts.back().name += " again"; }},
      {"a master", [](model::Deck& deck) { deck.masters.front().name += " again"; }},
      {"the table styles", [](model::Deck& deck) { deck.tableStyles.emplace_back().id = "{00000000-0000-0000-0000-000000000001}"; }},
  };
  for (const auto& [what, edit] : edits) {
    model::Deck deck = *document.deck;
    edit(deck);
    const bool changed = shared_revisions_changed(state, deck);
    EXPECT_EQ(changed, what != "nothing" && what != "a slide") << what;
    EXPECT_EQ(changed, shared_revisions_changed(texts_only, deck)) << what;
  }
}

// Runs each request under a log and takes it back, as a request that fails
// half-way is taken back.
void run_taken_back(CoreDocument& document, const std::vector<std::pair<std::string, std::string>>& requests) {
  UndoLog log;
  document.undo_log.set(&log);
  for (const auto& [op, params] : requests) {
    run(document, op, params);
    log.undo();
  }
  document.undo_log.set(nullptr);
}

constexpr std::string_view kTakenBackSplice = R"({"slideId":"slide3","elementId":"{el}","at":0,"insert":"Q"})";

// A document opened beside the slides it was read from (as a session keeps
// them for its saves) makes a slide's value from there only when a request
// first needs it; one slide copied and changed before the first request (as a
// refreshed date field is) has its value made at once. Its answers are those
// of a document that serialises the whole deck, also after requests that
// failed half-way were taken back, which leaves its caches to be built again.
TEST(ChangeReport, SlidesValuedFromTheOpenedSlidesGiveTheSameAnswers) {
  CoreDocument lazy = slides_document(4);
  CoreDocument whole = slides_document(4);
  whole.wholeDeckReports = true;
  auto opened = std::make_shared<OpenedSlides>(*lazy.deck);
  opened->keep(*lazy.deck, lazy.deck->slides[1].id);
  lazy.deck->slides[1].notes = "refreshed";
  whole.deck->slides[1].notes = "refreshed";
  use_opened_slides(lazy, opened);
  ASSERT_TRUE(lazy.slideValues.has_value());
  EXPECT_FALSE(lazy.slideValues->at(lazy.deck->slides[1].id).is_null());
  EXPECT_TRUE(lazy.slideValues->at(lazy.deck->slides[2].id).is_null());
  // Both start their revisions afresh with the first request, as a document just opened does.
  lazy.revisions.reset();
  whole.revisions.reset();
  const std::string element = text_element_of(lazy, "slide3");
  const std::vector<Step>& steps = report_steps();
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    const std::string params = with_element(step.params, element);
    lazy.author = step.author;
    whole.author = step.author;
    if (i == 6) {
      // Requests taken back as failures take back: the whole deck never sees
      // them. The second changed the deck's own fields.
      run_taken_back(lazy, {{"text_splice", with_element(kTakenBackSplice, element)},
                            {"section_add", R"({"slideId":"slide2","name":"Taken back"})"}});
    }
    const std::string expected = run(whole, step.op, params);
    EXPECT_EQ(run(lazy, step.op, params), expected) << i << " " << step.op << " " << params;
  }
}

// Slide ids that repeat leave the document serialising its slides itself; the
// first slide of a repeated id is copied at once, as only an id held once can
// stand for itself.
TEST(ChangeReport, RepeatedSlideIdsLeaveTheValuesToTheDocument) {
  CoreDocument document = slides_document(3);
  document.deck->slides[2].id = document.deck->slides[0].id;
  auto opened = std::make_shared<OpenedSlides>(*document.deck);
  EXPECT_FALSE(opened->ids_unique());
  EXPECT_TRUE(opened->kept(document.deck->slides[0].id));
  EXPECT_FALSE(opened->kept(document.deck->slides[1].id));
  // As a document just opened, it has no slide values yet.
  document.slideValues.reset();
  use_opened_slides(document, opened);
  EXPECT_EQ(document.openedSlides, opened);
  EXPECT_FALSE(document.slideValues.has_value());
  const std::vector<const model::Slide*> all = opened->all(*document.deck);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(*all[0], document.deck->slides[0]);
  EXPECT_EQ(*all[1], document.deck->slides[1]);
}

// The slides kept as opened stay the slides the document was opened with
// through requests of every kind (each slide copied before the first change
// that reaches it, whatever way the change takes: a step, an undo or redo, a
// batch, typing joined to a step, a request taken back), while a slide no
// request reached is never copied.
TEST(OpenedSlides, StayAsOpenedThroughRequestsOfEveryKind) {
  CoreDocument document = slides_document(4);
  const model::SlideList as_opened = document.deck->slides;
  use_opened_slides(document, std::make_shared<OpenedSlides>(*document.deck));
  document.revisions.reset();
  const OpenedSlides& opened = *document.openedSlides;
  const std::string element = text_element_of(document, "slide3");
  auto check = [&](std::string_view after) {
    const std::vector<const model::Slide*> all = opened.all(*document.deck);
    ASSERT_EQ(all.size(), as_opened.size()) << after;
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(*all[i], as_opened[i]) << after;
  };
  std::vector<Step> steps = report_steps();
  // Previews, which run on a copy of the document, and what reaches many slides at once.
  const std::vector<Step> deck_wide = {
      {"history_batch", R"({"preview":true,"steps":[{"op":"notes_set","params":{"slideId":"slide4","notes":"p"}}]})",
       std::nullopt},
      {"deck_new", R"({"preview":true})", std::nullopt},
      {"transition_apply_all", R"({"slideId":"slide2"})", std::nullopt},
      {"history_undo", R"({})", std::nullopt},
      {"theme_apply", R"({"themeId":"berlin"})", std::nullopt},
      {"history_undo", R"({})", std::nullopt},
      {"history_redo", R"({})", std::nullopt},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    document.author = step.author;
    if (i == 6) run_taken_back(document, {{"text_splice", with_element(kTakenBackSplice, element)}});
    run(document, step.op, with_element(step.params, element));
    check(step.op);
    if (i == 5) {
      // Adding slides and typing on slide3 reached no other opened slide.
      EXPECT_TRUE(opened.kept("slide3"));
      for (const char* id : {"slide1", "slide2", "slide4"}) EXPECT_FALSE(opened.kept(id)) << id;
    }
  }
  for (const Step& step : deck_wide) {
    const std::string answer = run(document, step.op, step.params);
    EXPECT_TRUE(answer.starts_with("{")) << step.op << " " << answer;
    check(step.op);
  }
}
// The index of the elements that the requests keep from one to the next
// answers, after every request, as one built afresh from the deck does.
void expect_index_as_fresh(const CoreDocument& document, const std::string& when) {
  ElementIndex* kept = element_index_of(document);
  if (kept == nullptr) return;
  ElementIndex fresh(*document.deck);
  for (const model::Slide& slide : document.deck->slides) {
    EXPECT_EQ(kept->has_repeated_ids(slide), fresh.has_repeated_ids(slide)) << when << " " << slide.id;
    for (const model::Element& element : slide.elements) {
      const std::string& id = model::element_id(element);
      EXPECT_EQ(kept->find(slide, id), fresh.find(slide, id)) << when << " " << id;
      EXPECT_EQ(kept->count(slide, id), fresh.count(slide, id)) << when << " " << id;
    }
  }
}

// Many separate element requests on one slide, which the requests answer from
// the index they keep and the ids of the slide they read from it: added one by
// one and several at once, given an id the slide holds already (which stands
// twice then), put in another place, edited, removed, undone and redone by two
// authors, batched, refused and taken back. The answers are those of a
// document that serialises the whole deck, and the index stays that of the deck.
TEST(ChangeReport, ManyElementRequestsOnOneSlideGiveTheSameAnswersAsTheWholeDeck) {
  CoreDocument fast = slides_document(3);
  CoreDocument whole = slides_document(3);
  whole.wholeDeckReports = true;
  const std::string shape =
      R"({"kind":"shape","preset":"rect","fill":"accent1","text":"s","transform":{"x":0,"y":0,"width":914400,"height":914400,"rotation":0}})";
  const std::string insert = R"({"slideId":"slide2","element":)" + shape + "}";
  const std::string paste_one = R"({"slideId":"slide2","elements":[)" + shape + "]}";
  const std::string paste_three = R"({"slideId":"slide2","elements":[)" + shape + "," + shape + "," + shape + "]}";
  const auto element = [](std::string_view id) { return R"("slideId":"slide2","elementId":")" + std::string(id) + '"'; };
  std::vector<std::pair<std::string, std::string>> steps;
  for (int i = 0; i < 12; ++i) steps.emplace_back(i % 3 == 0 ? "element_paste" : "element_insert", i % 3 == 0 ? paste_one : insert);
  const std::pair<std::string_view, std::string> table[] = {
      // The last element is given the id of the one before it first (below).
      {"element_remove", "{" + element("slide2-14") + "}"},
      {"element_paste", paste_three},
      {"element_update", "{" + element("slide2-5") + R"(,"text":"edited"})"},
      {"element_arrange", "{" + element("slide2-4") + R"(,"to":"front"})"},
      {"element_insert", insert},
      {"history_undo", "{}"},
      {"history_undo", "{}"},
      {"history_redo", "{}"},
      {"element_remove", "{" + element("slide2-6") + "}"},
      {"element_remove", "{" + element("nowhere") + "}"},
      {"element_insert", insert},
      {"history_batch", R"({"steps":[{"op":"element_insert","params":)" + insert +
                            R"(},{"op":"element_update","params":{)" + element("slide2-8") +
                            R"(,"text":"batched"}},{"op":"element_insert","params":)" + insert + "}]}"},
      {"element_insert", insert},
      {"history_undo", "{}"},
      {"history_undo", "{}"},
      {"history_redo", "{}"},
      {"history_redo", "{}"},
      {"element_paste", R"({"slideId":"slide2","elements":[)" + shape.substr(0, shape.size() - 1) +
                            R"(,"id":"slide2-7"}]})"},
      {"element_insert", insert},
      {"element_remove", "{" + element("slide2-7") + "}"},
      {"history_undo", "{}"},
      {"element_insert", insert},
      {"history_undo", "{}"},
      {"history_undo", "{}"},
      {"history_undo", "{}"},
      {"element_insert", insert},
  };
  for (const auto& [op, params] : table) steps.emplace_back(op, params);
  for (size_t i = 0; i < steps.size(); ++i) {
    const auto& [op, params] = steps[i];
    const std::optional<std::string> author(i % 4 == 3 ? "bob" : "ann");
    fast.author = author;
    whole.author = author;
    if (i == 12) {
      // As a slide read from a file may hold it: one id twice, at the end of
      // the slide, which the documents then open anew: their revisions start
      // afresh, and nothing they kept of the deck is believed.
      for (CoreDocument* document : {&fast, &whole}) {
        model::element_id(document->deck->slides[1].elements.back()) = "slide2-14";
        document->element_index.reset();
        document->slideValues.reset();
        document->revisions.reset();
      }
    }
    if (i == 20) run_taken_back(fast, {{"element_insert", insert}, {"element_remove", "{" + element("slide2-3") + "}"}});
    const std::string expected = run(whole, op, params);
    EXPECT_EQ(run(fast, op, params), expected) << i << " " << op << " " << params;
    expect_index_as_fresh(fast, std::to_string(i) + " " + op);
  }
  EXPECT_NE(element_index_of(fast), nullptr);
}

// A copy of the document shares the slides kept as opened. A slide put into the
// copy past its history (as a macro's working copy takes back the slides it
// edited apart) is kept as opened first, so that the copy's later requests on it
// leave the original's opened slides as they were; the copy's value of the
// slide is the slide put in.
TEST(OpenedSlides, ASlidePutIntoACopyPastItsHistoryLeavesThemAsOpened) {
  CoreDocument document = slides_document(3);
  const model::SlideList as_opened = document.deck->slides;
  use_opened_slides(document, std::make_shared<OpenedSlides>(*document.deck));
  CoreDocument copy = clone_document(document);
  model::Slide edited = copy.deck->slides[1];
  edited.notes = "edited apart";
  put_slide_past_history(copy, edited);
  EXPECT_EQ(copy.deck->slides[1], edited);
  EXPECT_NE(run(copy, "deck_snapshot").find("edited apart"), std::string::npos);
  run(copy, "notes_set", R"({"slideId":")" + edited.id + R"(","notes":"then this"})");
  const std::vector<const model::Slide*> all = document.openedSlides->all(*document.deck);
  ASSERT_EQ(all.size(), as_opened.size());
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(*all[i], as_opened[i]) << i;
}

}  // namespace
}  // namespace slides::document
