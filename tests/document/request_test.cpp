/*
 * Runs operations by name, with their params as JSON text, against a document held in memory and
 * compares the answers with exact text. An accepted operation answers with JSON; a refused one
 * with a code, a colon and a reason, and both wordings are checked here. Each test makes its own
 * document, but the calls inside a test share it: ids, revisions and history carry over from one
 * call to the next. The numbers expected late in a test therefore count the accepted calls above
 * them, and adding or moving a call shifts them. Some tests change the document's fields directly
 * to reach states that are long to reach by operations.
 */
#include <gtest/gtest.h>

#include "document/history.h"
#include "document/shared.h"
#include "document_fixture.h"

namespace slides::document {
namespace {

using testing::compact;
using testing::new_deck_document;
using testing::parse;
using testing::run;
using testing::run_value;
using testing::test_catalogue;

TEST(Dispatcher, RefusesUnknownNamesAndEverythingButDeckNewWithoutADeck) {
  CoreDocument document = empty_document(test_catalogue);
  struct Case {
    std::string_view op;
    std::string_view expected;
  };
  // Names are compared exactly, capitals and the trailing space included. The first two rows also
  // fix the order of the checks: with no deck open, an unknown name is still reported as unknown,
  // not as a missing deck.
  const Case cases[] = {
      {"Deck_new", "unknown-operation: operation Deck_new is not in the contract"},
      {"deck_new ", "unknown-operation: operation deck_new  is not in the contract"},
      {"deck_snapshot", "no-deck: open or create a deck first"},
      {"history_state", "no-deck: open or create a deck first"},
      {"deck_open", "no-deck: open or create a deck first"},
      {"macro_run", "no-deck: open or create a deck first"},
      {"slide_remove", "no-deck: open or create a deck first"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(document, c.op), c.expected) << c.op;
  run_value(document, "deck_new");
  // The same call answered no-deck above. The check for a deck thus comes before the check for a
  // branch, and a known name without a branch is told apart from an unknown one.
  EXPECT_EQ(run(document, "deck_open"),
            "operation-not-implemented: operation deck_open has no branch in the core document");
  EXPECT_EQ(run(document, "macro_list"),
            "operation-not-implemented: operation macro_list has no branch in the core document");
  // The slide exists, so the reason is about the element; the absent elementId is quoted as the
  // word undefined.
  EXPECT_EQ(run(document, "element_update", R"({"slideId":"slide2"})"), "element-not-found: no element undefined");
  EXPECT_EQ(run(document, "Deck_new"), "unknown-operation: operation Deck_new is not in the contract");
}

TEST(Dispatcher, ReadsParamsIntoRecordsThatIgnoreOtherKeys) {
  CoreDocument document = testing::slides_document(2);
  // Params that are not an object hand every key over as missing.
  EXPECT_EQ(run(document, "slide_remove", "[\"slide2\"]"), "slide-not-found: no slide undefined");
  EXPECT_EQ(run(document, "notes_set", "5"), "slide-not-found: no slide undefined");
  EXPECT_EQ(run(document, "notes_get", "null"), "slide-not-found: no slide undefined");
  // A key the operation does not read changes nothing; null is a value, not a missing key.
  EXPECT_EQ(run(document, "notes_set", R"({"slideId":"slide2","notes":null})"), "invalid-params: notes must be a string");
  // The document starts with slide2 and slide3, so removing slide3 leaves slide2 alone. This is
  // also the step that the undo below takes back, and that undo moves the revision on to 3 instead
  // of returning it to an earlier number.
  EXPECT_EQ(compact(param(run_value(document, "slide_remove", R"({"slideId":"slide3","also":[1,2]})"), "slideIds")),
            R"(["slide2"])");
  // History operations ignore their params entirely.
  EXPECT_EQ(compact(param(run_value(document, "history_undo", "[1]"), "rev")), "3");
}

// Text that XML cannot hold is refused whatever operation brings it, before
// the operation runs, so that no accepted edit makes the deck unsavable.
TEST(Dispatcher, TextASavedDeckCannotHoldIsRefusedEverywhere) {
  CoreDocument document = testing::slides_document(2);
  // Kept from before the refusals, to show afterwards that none of them moved the revision.
  const std::string rev = compact(param(run_value(document, "history_state"), "rev"));
  struct Case {
    std::string_view op;
    std::string_view params;
    std::string_view expected;
  };
  // The raw strings hand the escapes to the JSON reader, which turns them into the characters
  // themselves. The check goes down through arrays and nested objects and gives the path to the
  // text, as in shows[1].name or steps[0].params.notes; for a key it says just that a key holds
  // the character. It covers reading operations such as notes_get too, and it comes before ids are
  // looked up: the slideId with U+0002 is reported for its character, not as a slide that is not
  // found.
  const Case cases[] = {
      {"section_add", R"({"name":"a\u0001b"})", "name holds the character U+0001"},
      {"section_add", R"({"slideId":"slide2","firstName":"\u001f"})", "firstName holds the character U+001F"},
      {"section_rename", R"({"sectionId":"s","name":"\u0000"})", "name holds the character U+0000"},
      {"custom_shows_set", R"({"shows":[{"name":"ok","slideIds":[]},{"name":"\u000b","slideIds":[]}]})",
       "shows[1].name holds the character U+000B"},
      {"element_alt_text", R"({"slideId":"slide2","elementId":"slide2-2","altText":"x\u0008"})",
       "altText holds the character U+0008"},
      {"notes_set", R"({"slideId":"slide2","notes":"\uffff"})", "notes holds the character U+FFFF"},
      {"notes_set", R"({"slideId":"slide2","notes":"\ufffe"})", "notes holds the character U+FFFE"},
      {"text_splice", R"({"slideId":"slide2","elementId":"slide2-2","at":0,"remove":0,"insert":"\u000e"})",
       "insert holds the character U+000E"},
      {"history_batch", R"({"steps":[{"op":"notes_set","params":{"slideId":"slide2","notes":"\u000c"}}]})",
       "steps[0].params.notes holds the character U+000C"},
      {"element_update", R"({"slideId":"slide2","\u0001":1})", "a key holds the character U+0001"},
      {"notes_get", R"({"slideId":"slide\u0002"})", "slideId holds the character U+0002"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(document, c.op, c.params),
              "invalid-params: " + std::string(c.expected) + ", which a saved deck cannot hold")
        << c.op << " " << c.params;
  }
  // The batch row is covered by this as well: its step was refused before anything was recorded.
  EXPECT_EQ(compact(param(run_value(document, "history_state"), "rev")), rev);
  // Tab, line ends and every other character are text a deck holds.
  EXPECT_EQ(compact(param(run_value(document, "notes_set", R"({"slideId":"slide2","notes":"a\tb\r\nc \ufffd \ud83d\ude00"})"),
                          "notes")),
            "\"a\\tb\\r\\nc \xEF\xBF\xBD \xF0\x9F\x98\x80\"");
}

TEST(DeckNew, MakesIdsFromOneGrowingCounter) {
  CoreDocument document = empty_document(test_catalogue);
  // The deck takes number 1 and its slide number 2 from the same counter, so the ids read deck1
  // and slide2.
  json::Value first = run_value(document, "deck_new");
  const json::Value& deck = *param(first, "deck");
  EXPECT_EQ(compact(param(deck, "id")), R"("deck1")");
  EXPECT_EQ(compact(param(deck, "title")), R"("Presentation1")");
  EXPECT_EQ(compact(param(deck, "pageSize")), R"({"height":6858000,"width":12192000})");
  EXPECT_EQ(compact(param(first, "rev")), "0");
  EXPECT_EQ(compact(param(deck, "slideRevisions")), "{}");
  const json::Value& slide = param(deck, "slides")->as_array().at(0);
  EXPECT_EQ(compact(param(slide, "id")), R"("slide2")");
  EXPECT_EQ(compact(param(slide, "layoutId")), R"("title")");
  // The first element id of a new slide is number 2.
  ASSERT_FALSE(param(slide, "elements")->as_array().empty());
  // An element id is the slide's id, a hyphen and a number counted per slide. Elements take
  // nothing from the document's counter, which is why the next deck below is number 3.
  EXPECT_EQ(compact(param(param(slide, "elements")->as_array()[0], "id")), R"("slide2-2")");
  EXPECT_FALSE(first.as_object().contains("changed"));

  // Refusals use up no number; a second deck continues the count.
  EXPECT_EQ(run(document, "deck_new", R"({"themeId":null})"), "invalid-params: themeId must be a string");
  // A themeId must name a theme of the catalogue; there is no falling back to a default, unlike
  // the title of the wrong type in the next call.
  EXPECT_EQ(run(document, "deck_new", R"({"themeId":"nope"})"),
            "unknown-theme: no theme nope in the built-in catalog");
  // The title 42 is not a string and gives way to the default title without a refusal. The deck
  // takes number 3 and its slide number 4.
  json::Value second = run_value(document, "deck_new", R"({"title":42})");
  EXPECT_EQ(compact(param(*param(second, "deck"), "id")), R"("deck3")");
  EXPECT_EQ(compact(param(*param(second, "deck"), "title")), R"("Presentation1")");
  // The new deck replaces the one before it: slide2 is gone from the document.
  EXPECT_EQ(document_slide_ids(document), std::vector<std::string>{"slide4"});
  // An empty title is still a string, so it is kept and not replaced by the default.
  json::Value third = run_value(document, "deck_new", R"({"title":""})");
  EXPECT_EQ(compact(param(*param(third, "deck"), "title")), R"("")");
}

// The master shows what its new package reads back: a background that is the
// theme slot, and text styles that name the theme's heading and body fonts.
TEST(DeckNew, TheMasterLooksAsItsPackageReadsBack) {
  CoreDocument document = empty_document(test_catalogue);
  run_value(document, "deck_new");
  const model::Master& master = document.deck->masters.at(0);
  const model::ThemeFonts& fonts = document.deck->theme.fonts;
  ASSERT_FALSE(fonts.major.empty());
  // The slot's name is expected here, not the colour the theme holds in it.
  EXPECT_EQ(master.background, "lt1");
  ASSERT_EQ(master.textStyles.title.size(), 1u);
  EXPECT_EQ(master.textStyles.title[0].level, 0);
  EXPECT_EQ(master.textStyles.title[0].font, fonts.major);
  ASSERT_EQ(master.textStyles.body.size(), 1u);
  EXPECT_EQ(master.textStyles.body[0].font, fonts.minor);
  // The styles for other text equal the body's, so they name the minor font too.
  EXPECT_EQ(master.textStyles.other, master.textStyles.body);
}

TEST(DeckNew, PreviewChangesNothing) {
  CoreDocument document = empty_document(test_catalogue);
  EXPECT_EQ(run(document, "deck_new", R"({"preview":"x"})"), "invalid-params: preview must be a boolean");
  json::Value preview = run_value(document, "deck_new", R"({"preview":true})");
  EXPECT_EQ(compact(param(preview, "preview")), "true");
  // The preview answered in full, yet the document still has no deck.
  EXPECT_FALSE(document.deck.has_value());
  json::Value real = run_value(document, "deck_new", R"({"preview":false})");
  EXPECT_FALSE(real.as_object().contains("preview"));
  // The real call gets deck1, so the preview used up no number either.
  EXPECT_EQ(compact(param(*param(real, "deck"), "id")), R"("deck1")");
  // After deck_new nothing is left to undo.
  EXPECT_EQ(run(document, "history_undo"), "nothing-to-undo: undo stack is empty");
}

TEST(OpenDocument, SeedsCountersFromTheHighestNumberInUse) {
  struct Case {
    std::string deck_id;
    std::vector<std::string> slide_ids;
    uint64_t next;
    std::vector<std::string> layout_ids = {};
  };
  // The next number is one more than the highest found: slide12 beats deck7 and gives 13, while
  // intro has no number and does not count. A plus sign is read as part of the number, so deck+20
  // gives 21, but deck-4 counts for nothing. A number too large for 64 bits is passed over, which
  // leaves deck1 to give 2. Of the layouts, layout7 gives 8, while slideLayout12 does not count:
  // with slide9 the next number is 10, not 13.
  const Case cases[] = {
      {"deck7", {"slide2", "slide12", "intro"}, 13},
      {"deck+20", {"slide3"}, 21},
      {"deck", {}, 1},
      {"deck-4", {"slide"}, 1},
      {"deck1", {"slide99999999999999999999"}, 2},
      // The top of the range saturates instead of wrapping to 0.
      {"deck18446744073709551615", {}, 18446744073709551615ULL},
      // A saved deck keeps the ids of its new layouts: new ones must not repeat them.
      {"deck1", {"slide2"}, 8, {"slideLayout1", "layout7", "layout3"}},
      {"deck1", {"slide9"}, 10, {"slideLayout12", "layout"}},
  };
  for (const Case& c : cases) {
    model::Deck deck;
    deck.id = c.deck_id;
    for (const auto& id : c.slide_ids) deck.slides.emplace_back().id = id;
    for (const auto& id : c.layout_ids) deck.layouts.emplace_back().id = id;
    CoreDocument document = open_document(deck, test_catalogue);
    EXPECT_EQ(document.next_id, c.next) << c.deck_id;
  }
}

TEST(IdCounters, RefuseInsteadOfWrapping) {
  CoreDocument document = new_deck_document();
  // The last value the counter can hold serves as the mark that the numbers are used up, so it is
  // never handed out as an id.
  document.next_id = UINT64_MAX;
  EXPECT_EQ(run(document, "slide_add"), "invalid-params: the document has used up its numbers for new ids");
  EXPECT_EQ(document_slide_ids(document), std::vector<std::string>{"slide2"});
  // The refusal comes before any change: no slide was added and the revision stands still.
  EXPECT_EQ(document.deck->rev, 0u);

  document.element_counters["slide2"] = UINT64_MAX;
  auto id = new_element_id(document, "slide2", false);
  ASSERT_FALSE(id.ok());
  EXPECT_EQ(id.error().code, "invalid-params");
  // Unlike next_id, an element counter holds the last number given out. One below the top
  // therefore still yields one id, with the top number itself, and at the top the call above is
  // refused. Passing true puts a g before the number.
  document.element_counters["slide2"] = UINT64_MAX - 1;
  EXPECT_EQ(new_element_id(document, "slide2", true).value(), "slide2-g18446744073709551615");
}

TEST(SlideAdd, ChoosesItsLayoutAndPosition) {
  CoreDocument document = new_deck_document();
  // After the title slide: the title-and-body layout, not the title layout again.
  json::Value answer = run_value(document, "slide_add");
  const json::Value& slide = *param(answer, "slide");
  EXPECT_EQ(compact(param(slide, "id")), R"("slide3")");
  EXPECT_EQ(compact(param(answer, "slideIds")), R"(["slide2","slide3"])");
  EXPECT_EQ(compact(param(answer, "rev")), "1");
  const std::string body_layout = param(slide, "layoutId")->as_string();
  EXPECT_NE(body_layout, "title");
  // After a slide that is not a title slide: its layout again.
  json::Value again = run_value(document, "slide_add", R"({"after":"slide3"})");
  EXPECT_EQ(param(*param(again, "slide"), "layoutId")->as_string(), body_layout);
  // "after" in the middle; "layoutId" given.
  json::Value middle = run_value(document, "slide_add", R"({"after":"slide2","layoutId":"title"})");
  // The slide added after slide2 is the third accepted call, so it is slide5 even though it stands
  // second in the order.
  EXPECT_EQ(compact(param(middle, "slideIds")), R"(["slide2","slide5","slide3","slide4"])");
  EXPECT_EQ(param(*param(middle, "slide"), "layoutId")->as_string(), "title");
  // The answer reports the new slide under "changed".
  const json::Value* changed = param(middle, "changed");
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(compact(param(*changed, "order")), R"(["slide2","slide5","slide3","slide4"])");
  EXPECT_EQ(compact(param(*changed, "from")), "2");
  // The order names all four slides, but just the new one is sent in full.
  EXPECT_EQ(param(*changed, "slides")->as_array().size(), 1u);

  struct Refusal {
    std::string_view params;
    std::string_view expected;
  };
  // A wrong type is not refused as such here: the value is turned into text and looked up as an
  // id. A null after is therefore a slide called null, not the same as leaving the key out.
  const Refusal refusals[] = {
      {R"({"after":"nope"})", "slide-not-found: no slide nope"},
      {R"({"after":null})", "slide-not-found: no slide null"},
      {R"({"layoutId":3})", "layout-not-found: no layout 3"},
  };
  for (const Refusal& r : refusals) EXPECT_EQ(run(document, "slide_add", r.params), r.expected) << r.params;
  document.deck->layouts.clear();
  EXPECT_EQ(run(document, "slide_add"), "layout-not-found: the deck has no layouts");
  // Three slides were added above; none of the refusals counted.
  EXPECT_EQ(document.deck->rev, 3u);
}

TEST(NotesSet, AlwaysRecordsAStepAndLeavesSlideRevisions) {
  CoreDocument document = new_deck_document();
  EXPECT_EQ(run(document, "notes_set", R"({"slideId":"slide2","notes":"Hi"})").substr(0, 0), "");
  EXPECT_EQ(run(document, "notes_get", R"({"slideId":"slide2"})"), R"({"notes":"Hi","rev":1})");
  // The same text again still advances the revision.
  json::Value again = run_value(document, "notes_set", R"({"slideId":"slide2","notes":"Hi"})");
  // An edit that leaves the text as it was is not dropped, so a caller cannot take a new revision
  // as a sign that the notes differ.
  EXPECT_EQ(compact(param(again, "rev")), "2");
  EXPECT_FALSE(again.as_object().contains("changed"));
  struct Refusal {
    std::string_view op, params, expected;
  };
  // In the last row the list is joined with commas, the inner list joined the same way and null
  // giving nothing: 1, then 2,3, then an empty place, then a.
  const Refusal refusals[] = {
      {"notes_set", R"({"notes":"x"})", "slide-not-found: no slide undefined"},
      {"notes_set", R"({"slideId":5,"notes":"x"})", "slide-not-found: no slide 5"},
      {"notes_set", R"({"slideId":"slide2","notes":null})", "invalid-params: notes must be a string"},
      {"notes_get", R"({})", "slide-not-found: no slide undefined"},
      {"animation_list", R"({"slideId":[1,[2,3],null,"a"]})", "slide-not-found: no slide 1,2,3,,a"},
  };
  for (const Refusal& r : refusals) EXPECT_EQ(run(document, r.op, r.params), r.expected) << r.params;
  // Notes do not count for the slide's revision.
  EXPECT_EQ(compact(param(*param(run_value(document, "deck_snapshot"), "deck"), "slideRevisions")), "{}");
}

TEST(ReadOnlyAnswers, AnswerWithoutMovingTheRevision) {
  CoreDocument document = new_deck_document();
  EXPECT_EQ(run(document, "history_state"), R"({"history":{"mark":0,"redoDepth":0,"undoDepth":0},"rev":0})");
  EXPECT_EQ(run(document, "deck_save"),
            "save-no-source: the document holds no source package to write pptx over");
  EXPECT_EQ(run(document, "media_get", R"({"mediaId":1})"), "invalid-params: mediaId must be a string");
  EXPECT_EQ(run(document, "media_get", R"({"mediaId":"m1"})"),
            "media-not-found: the document holds no media of a package: m1");
  // Put in directly, because a deck made by deck_new comes with no package to take media from.
  document.media.push_back(MediaItem{"m1", std::make_shared<const std::string>("abc"), "audio/mpeg"});
  // The bytes are answered in base64: the three letters abc become the four characters YWJj.
  EXPECT_EQ(run(document, "media_get", R"({"mediaId":"m1"})"), R"({"contentType":"audio/mpeg","data":"YWJj","rev":0})");
  EXPECT_EQ(run(document, "media_size", R"({"mediaId":"m1"})"), R"({"rev":0,"size":null})");
  json::Value themes = run_value(document, "theme_list");
  EXPECT_GT(param(themes, "themes")->as_array().size(), 1u);
  EXPECT_EQ(compact(param(themes, "rev")), "0");
  EXPECT_EQ(run(document, "animation_list", R"({"slideId":"slide2"})"), R"({"animations":[],"rev":0})");
  // Neither the answers nor the refusals above moved the revision.
  EXPECT_EQ(document.deck->rev, 0u);
}

TEST(ValueAsText, RendersValuesAsReasonsQuoteThem) {
  struct Case {
    std::string_view json;
    std::string_view text;
  };
  // Inside a list null gives empty text, while on its own it gives the word null.
  const Case cases[] = {{R"({"a":1})", "[object Object]"}, {R"("x")", "x"}, {"true", "true"},
                        {"[]", ""},  {"[null]", ""}, {"[[]]", ""}, {"1.5", "1.5"}, {"null", "null"}};
  for (const Case& c : cases) {
    json::Value v = parse(c.json);
    EXPECT_EQ(value_as_text(&v), c.text) << c.json;
  }
  // A null pointer stands for a key that is missing, which keeps it apart from a key whose value
  // is null.
  EXPECT_EQ(value_as_text(nullptr), "undefined");
  EXPECT_EQ(numbered_id_value("slide3", "slide3-+4"), 4u);
  EXPECT_EQ(numbered_id_value("slide3", "slide3-g7"), 7u);
  // The slide id must be followed by a hyphen. Comparing just the beginning would count the
  // elements of slide31 as those of slide3.
  EXPECT_EQ(numbered_id_value("slide3", "slide31-2"), std::nullopt);
  EXPECT_EQ(numbered_id_value("slide3", "slide3-g"), std::nullopt);
}

}  // namespace
}  // namespace slides::document
