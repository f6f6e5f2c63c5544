/*
 * Tests how a request based on an older revision is brought up to the current document, or
 * refused. The first half drives the parts directly: shifting one text edit over one change, a
 * text history that keeps earlier texts as changes, merging a stale edit through that history, and
 * change keys that tell whether two changes touch the same thing. The second half sends whole
 * request lines through a session and checks replies, revisions and the deck. Those later tests
 * depend on request order, since a request is stale only once another write has moved the revision
 * past its base.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "base/base64.h"
#include "base/format.h"
#include "base/json/parse.h"
#include "base/json/write.h"
#include "cli/envelope.h"
#include "cli/rebase.h"
#include "cli/session.h"
#include "document/history.h"
#include "document/opened_slides.h"
#include "document/request.h"
#include "model/element.h"

namespace slides::cli {
namespace {

// EXPECT rather than ASSERT, because a fatal assertion can only be used in a function returning
// void. Malformed text therefore marks the test failed and carries on with a JSON null, and the
// message shows which input it was.
json::Value parse(std::string_view text) {
  auto value = json::parse(text);
  EXPECT_TRUE(value.ok()) << text;
  return value.ok() ? value.value() : json::Value(nullptr);
}

// The expected strings in these tests list keys alphabetically ("at", "elementId", "insert",
// "remove"), whatever order the request had them in. A new expectation has to follow that order,
// as the comparison is on the whole string.
std::string compact(const json::Value& value) { return json::to_compact(value); }

// ---- shifting and merging text edits ---------------------------------------------------

TEST(ShiftTextEdit, MovesOverChangesBeforeItAndFailsOnOverlap) {
  struct Case {
    TextEdit edit;
    // Reads as start, old end, new end. {6, 9, 7} says that units 6 up to 9 became units 6 up to
    // 7, so what lies after the change moves by 7 - 9 = -2, and position 9 becomes 7.
    utf16::DiffSpan span;
    std::optional<TextEdit> shifted;
  };
  // The edges decide most cases. An edit that starts at or after the old end moves, and one that
  // ends at or before the start stays. An empty edit at 6 meets both conditions for the insertion
  // {6, 6, 12} and moves to 12, so the first rule wins; for the replacement {6, 9, 7} it meets
  // just the second and stays at 6. An edit of units 5 and 6 meets neither and has no shifted
  // form.
  const std::vector<Case> cases = {
      // Six units inserted at 6 of an 11-unit text.
      {{11, 0, "!"}, {6, 6, 12}, TextEdit{17, 0, "!"}},
      {{6, 0, "x"}, {6, 6, 12}, TextEdit{12, 0, "x"}},  // same position: after the inserted units
      {{2, 4, ""}, {6, 6, 12}, TextEdit{2, 4, ""}},     // ends where the change starts
      // Units 6 to 9 replaced by one unit.
      {{6, 0, "x"}, {6, 9, 7}, TextEdit{6, 0, "x"}},
      {{7, 0, "x"}, {6, 9, 7}, std::nullopt},
      {{9, 0, "x"}, {6, 9, 7}, TextEdit{7, 0, "x"}},
      {{5, 2, ""}, {6, 9, 7}, std::nullopt},
      {{0, 3, "ab"}, {6, 9, 7}, TextEdit{0, 3, "ab"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shift_text_edit(c.edit, c.span), c.shifted) << c.edit.at << "+" << c.edit.remove;
  }
}

// Revision 4 holds "Hello world" and revision 5 "Hello brave world", so the one recorded change is
// six units inserted at 6. A base of 4 has that change to cross, a base of 5 has none, and a base
// of 3 lies before the first record.
TextHistory hello_history() {
  TextHistory history;
  reset_text_history(history, {{"slide2-2", "Hello world"}, {"slide2-3", "other"}}, 4);
  record_element_texts(history, parse(R"({"elements":[{"slideId":"slide2","put":[{"id":"slide2-2","text":"Hello brave world"}],"removed":[]}]})"), 5);
  return history;
}

TEST(MergeStaleTextEdit, RewritesEditsAgainstTheCurrentText) {
  const TextHistory history = hello_history();
  // Equal to the newest text in the history, which a merge requires when a current text is given.
  // Otherwise the outcome would be Unrecorded for the cases that should merge.
  const std::optional<std::string> current = std::string("Hello brave world");
  struct Case {
    std::string op;
    std::string params;
    uint64_t base;
    std::string merged;  // empty: no merge
  };
  // A merged splice comes back with "remove" filled in as 0 when the request left it out. A
  // whole-text update is reduced to the edit it makes: "Hello world!" against "Hello world" is "!"
  // inserted at 11, which moves to 17 and gives "Hello brave world!". That reduction is for an
  // update of the text alone, so one that also carries a "transform" is not merged.
  const std::vector<Case> cases = {
      {"text_splice", R"({"elementId":"slide2-2","at":11,"insert":"!"})", 4,
       R"({"at":17,"elementId":"slide2-2","insert":"!","remove":0})"},
      {"text_splice", R"({"elementId":"slide2-2","at":0,"remove":5,"insert":"Hi","slideId":"slide2"})", 4,
       R"({"at":0,"elementId":"slide2-2","insert":"Hi","remove":5,"slideId":"slide2"})"},
      // Based on the newest text: nothing to shift.
      {"text_splice", R"({"elementId":"slide2-2","at":17,"insert":"!"})", 5,
       R"({"at":17,"elementId":"slide2-2","insert":"!","remove":0})"},
      {"element_update", R"({"elementId":"slide2-2","slideId":"slide2","text":"Hello world!"})", 4,
       R"({"elementId":"slide2-2","slideId":"slide2","text":"Hello brave world!"})"},
      // Overlapping the change made since, or malformed: no merge.
      {"text_splice", R"({"elementId":"slide2-2","at":4,"remove":3})", 4, ""},
      {"text_splice", R"({"elementId":"slide2-2","insert":"!"})", 4, ""},
      {"text_splice", R"({"elementId":"slide2-2","at":-1})", 4, ""},
      {"text_splice", R"({"elementId":"slide2-2","at":1.0})", 4, ""},
      {"text_splice", R"({"elementId":"slide2-2","at":1,"insert":5})", 4, ""},
      {"text_splice", R"({"elementId":"slide2-2","at":12,"remove":1})", 4, ""},  // ends beyond the text
      {"text_splice", R"({"elementId":"slide9-2","at":1})", 4, ""},
      {"text_splice", R"({"elementId":"slide2-2","at":1})", 3, ""},  // older than every record
      {"element_update", R"({"elementId":"slide2-2","text":"Hello world!","transform":{}})", 4, ""},
      {"element_update", R"({"elementId":"slide2-2","text":5})", 4, ""},
      {"slide_add", R"({"elementId":"slide2-2","at":1})", 4, ""},
      {"text_splice", R"(["slide2-2"])", 4, ""},
  };
  for (const Case& c : cases) {
    TextMerge merge = merge_stale_text_edit(history, c.op, parse(c.params), c.base, current);
    if (c.merged.empty()) {
      EXPECT_EQ(merge.outcome, TextMerge::Outcome::None) << c.params;
    } else {
      // Fatal, so that the params are not compared when no merge took place.
      ASSERT_EQ(merge.outcome, TextMerge::Outcome::Merged) << c.params;
      EXPECT_EQ(compact(merge.params), c.merged);
    }
  }
}

TEST(MergeStaleTextEdit, RefusesATextThatMovedOnWithoutARecord) {
  // The newest recorded text is "Hello brave world", while the call below passes "Hello there
  // world" as the current one. The recorded changes then no longer lead to the text in the
  // document, and a position shifted over them could land anywhere. This gets an outcome of its
  // own, distinct from None, because an unmerged edit may still be judged by its change keys.
  const TextHistory history = hello_history();
  const json::Value params = parse(R"({"elementId":"slide2-2","at":11,"insert":"!"})");
  EXPECT_EQ(merge_stale_text_edit(history, "text_splice", params, 4, std::string("Hello there world")).outcome,
            TextMerge::Outcome::Unrecorded);
  // An element without text (or gone) is left to the operation itself.
  EXPECT_EQ(merge_stale_text_edit(history, "text_splice", params, 4, std::nullopt).outcome,
            TextMerge::Outcome::Merged);
}

TEST(MergeStaleTextEdit, CountsUtf16UnitsAndKeepsPairsWhole) {
  TextHistory history;
  // The emoji takes four bytes in UTF-8 but two UTF-16 units, so position 3 is the one before "z".
  // Counting bytes or characters would put the edits below somewhere else.
  reset_text_history(history, {{"e", "a\xF0\x9F\x98\x80z"}}, 1);  // a😀z: 4 units
  record_element_texts(history, parse(R"({"elements":[{"slideId":"s","put":[{"id":"e","text":"ab\ud83d\ude00z"}]}]})"), 2);
  // The recorded change inserts "b" at unit 1, so the stale position 3 becomes 4, still just
  // before "z".
  TextMerge merge =
      merge_stale_text_edit(history, "text_splice", parse(R"({"elementId":"e","at":3,"insert":"!"})"), 1, std::nullopt);
  ASSERT_EQ(merge.outcome, TextMerge::Outcome::Merged);
  EXPECT_EQ(merge.params.get("at")->as_uint(), 4u);
  // The two emoji share their first UTF-16 unit and differ in the second. Against the base text
  // the update inserts the whole second emoji at 3, which moves to 4, and the result must hold
  // both pairs intact.
  merge = merge_stale_text_edit(history, "element_update",
                                parse(R"({"elementId":"e","text":"a\ud83d\ude00\ud83d\ude01z"})"), 1, std::nullopt);
  ASSERT_EQ(merge.outcome, TextMerge::Outcome::Merged);
  EXPECT_EQ(merge.params.get("text")->as_string(), "ab\xF0\x9F\x98\x80\xF0\x9F\x98\x81z");
}

TEST(TextHistory, KeepsDistinctTextsAndAtMost256PerElement) {
  TextHistory history;
  // With the same id given twice, the later pair replaces the earlier one instead of adding a
  // second entry, so the element starts with a single text.
  reset_text_history(history, {{"e", "t0"}, {"e", "first wins? no, the later pair"}}, 0);
  ASSERT_EQ(history.texts["e"].entries.size(), 1u);
  EXPECT_EQ(history.texts["e"].text, "first wins? no, the later pair");
  for (int i = 1; i <= 300; ++i) {
    const std::string changed = R"({"elements":[{"slideId":"s","put":[{"id":"e","text":"t)" + std::to_string(i) +
                                R"("},{"id":"p"}]}]})";
    record_element_texts(history, parse(changed), static_cast<uint64_t>(i));
    // The much higher revision would show up in the entries if repeating an unchanged text were
    // recorded, and the count and the first revision checked below would then be off.
    record_element_texts(history, parse(changed), static_cast<uint64_t>(i) + 1000);  // same text: no entry
  }
  const auto& list = history.texts["e"];
  ASSERT_EQ(list.entries.size(), kTextHistoryDepth);
  // Revisions 0 to 300 gave 301 different texts. Keeping 256 of them drops the oldest 45,
  // revisions 0 to 44, so the first one left is 45.
  EXPECT_EQ(list.entries.front().revision, 45u);
  EXPECT_EQ(list.text, "t300");
  EXPECT_EQ(text_at(list, 0), "t45");
  EXPECT_EQ(history.texts.count("p"), 0u);  // no text, no record
  // So a base from before the oldest kept text finds nothing to merge against.
  EXPECT_EQ(merge_stale_text_edit(history, "text_splice", parse(R"({"elementId":"e","at":0})"), 10, std::nullopt).outcome,
            TextMerge::Outcome::None);
}

// The "changed" of a reply that put one element with that text.
json::Value put_text(const std::string& id, const std::string& text) {
  // Built from JSON values instead of being parsed from a string, so the text needs no escaping,
  // whatever characters it has.
  json::Object item{{"id", json::Value(id)}, {"text", json::Value(text)}};
  json::Object entry{{"slideId", json::Value("s")}, {"put", json::Value(json::Array{json::Value(std::move(item))})}};
  return json::Value(json::Object{{"elements", json::Value(json::Array{json::Value(std::move(entry))})}});
}

TEST(TextHistory, KeepsEachEarlierTextAsTheChangeThatMadeTheNextOne) {
  // Insertions, removals, replacements and characters of two units, each text
  // recorded at a revision of its own.
  const std::vector<std::string> texts = {
      "Hello world",        "Hello brave world", "Hello brave new world", "Hell\xF0\x9F\x98\x80 new world",
      "\xF0\x9F\x98\x80", "",                  "again",                 "again and again",
      "a",
  };
  TextHistory history;
  reset_text_history(history, {{"e", texts[0]}}, 1);
  // Text i is recorded at revision i + 1, following the reset at revision 1, so entry i and
  // revision i + 1 belong together in the checks below.
  for (size_t i = 1; i < texts.size(); ++i) record_element_texts(history, put_text("e", texts[i]), i + 1);
  const ElementTexts& list = history.texts["e"];
  ASSERT_EQ(list.entries.size(), texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(list.entries[i].revision, i + 1);
    // An earlier text is rebuilt from the newest one by taking back the changes made after it. A
    // mistake in one stored change would spoil the older texts too, which is why each index is
    // checked.
    EXPECT_EQ(text_at(list, i), texts[i]) << i;
  }
  // A stale edit shifts over every change since its base, as whole texts gave it.
  TextMerge merge = merge_stale_text_edit(
      history, "element_update", parse(R"({"elementId":"e","text":"Hello brave world!"})"), 2, std::nullopt);
  ASSERT_EQ(merge.outcome, TextMerge::Outcome::Merged);
  // The update adds "!" at the end of the 17-unit text of revision 2. Through the later texts that
  // end moves to 21, 16, 2, 0, 5, 15 and finally 1, so the edit survives even the step through the
  // empty text and lands after "a".
  EXPECT_EQ(merge.params.get("text")->as_string(), "a!");
  // Revision 8 is "again and again", and reaching "a" removes units 1 up to 15. Position 3 lies
  // inside that stretch, while position 0, tried next, lies before it and stays where it is.
  merge = merge_stale_text_edit(history, "text_splice", parse(R"({"elementId":"e","at":3,"insert":"!"})"), 8,
                                std::nullopt);
  EXPECT_EQ(merge.outcome, TextMerge::Outcome::None);  // inside what was removed since
  merge = merge_stale_text_edit(history, "text_splice", parse(R"({"elementId":"e","at":0,"insert":"!"})"), 8,
                                std::nullopt);
  ASSERT_EQ(merge.outcome, TextMerge::Outcome::Merged);
  EXPECT_EQ(compact(merge.params), R"({"at":0,"elementId":"e","insert":"!","remove":0})");
}

TEST(TextHistory, ARunOfKeystrokesInALongTextHoldsTheTextOnce) {
  // Long enough that a copy of the text kept with each of the history's
  // entries would pass its bytes twice over.
  const size_t length = 2 * kTextHistoryBytes / kTextHistoryDepth;
  TextHistory history;
  std::string text(length, 'a');
  reset_text_history(history, {{"e", text}}, 0);
  for (uint64_t i = 1; i <= 300; ++i) {
    text.insert(text.begin(), 'x');
    record_element_texts(history, put_text("e", text), i);
  }
  EXPECT_EQ(history.held, 0u);  // insertions remove nothing
  const ElementTexts& list = history.texts["e"];
  ASSERT_EQ(list.entries.size(), kTextHistoryDepth);
  // The text of revision 45 is the original with 45 keystrokes in front, and 45 is the oldest kept
  // after 300 insertions, by the same count of 301 - 256.
  EXPECT_EQ(text_at(list, 0), std::string(45, 'x') + std::string(length, 'a'));
  // A keystroke stale by ten revisions lands after the ten made since.
  TextMerge merge = merge_stale_text_edit(history, "text_splice", parse(R"({"elementId":"e","at":290})"), 290,
                                          std::nullopt);
  ASSERT_EQ(merge.outcome, TextMerge::Outcome::Merged);
  EXPECT_EQ(merge.params.get("at")->as_uint(), 300u);
}

TEST(TextHistory, DropsTheOldestTextsBeyondItsBytes) {
  // Whole replacements of a long text: each keeps what it replaced, until the
  // history holds its bytes' worth; then the oldest go.
  const size_t size = kTextHistoryBytes / 3 + 1;
  TextHistory history;
  reset_text_history(history, {{"e", std::string(size, 'a')}, {"f", "short"}}, 0);
  // "short" to "shorter" only inserts, so this change takes nothing from the byte limit that the
  // replacements of "e" use up.
  record_element_texts(history, put_text("f", "shorter"), 1);
  for (uint64_t i = 1; i <= 4; ++i) {
    // Each round uses another letter, so two neighbouring texts have nothing in common and the
    // whole old text must be held. "b" is recorded at revision 2, and "e" at revision 5.
    record_element_texts(history, put_text("e", std::string(size, static_cast<char>('a' + i))), i + 1);
    EXPECT_LE(history.held, kTextHistoryBytes) << i;
  }
  const ElementTexts& list = history.texts["e"];
  // The newest text and the two that fit under the limit: "e" at revision 5, "d" at 4 and "c" at
  // 3. The texts of revisions 0 and 2 are gone.
  ASSERT_EQ(list.entries.size(), 3u);
  EXPECT_EQ(list.entries.front().revision, 3u);
  EXPECT_EQ(text_at(list, 0), std::string(size, 'c'));
  EXPECT_EQ(history.texts["f"].entries.size(), 2u);  // another element's texts stay
  // A request based on a text no longer kept is not merged.
  EXPECT_EQ(merge_stale_text_edit(history, "text_splice", parse(R"({"elementId":"e","at":0})"), 2, std::nullopt).outcome,
            TextMerge::Outcome::None);
  EXPECT_EQ(merge_stale_text_edit(history, "text_splice", parse(R"({"elementId":"e","at":0})"), 3, std::nullopt).outcome,
            TextMerge::Outcome::Merged);
}

TEST(TextHistory, ALogPutsRecordsBackExactly) {
  // Turns the history into one comparable string: the held byte count, then each element's newest
  // text and its entries with their rebuilt texts. The ids are sorted so that the map's iteration
  // order cannot make equal histories look different.
  auto snapshot = [](const TextHistory& history) {
    std::string out = std::to_string(history.held);
    std::vector<std::string> ids;
    for (const auto& [id, list] : history.texts) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    for (const std::string& id : ids) {
      const ElementTexts& list = history.texts.at(id);
      out += "|" + id + ":" + list.text;
      for (size_t i = 0; i < list.entries.size(); ++i) out += fill(",{}={}", list.entries[i].revision, text_at(list, i));
    }
    return out;
  };
  TextHistory history;
  // Two texts of this size together exceed the byte limit and one does not. The first replacement
  // of "g" is therefore kept in full, and the second one, made under the log, forces the oldest
  // out.
  reset_text_history(history, {{"e", "t0"}, {"g", std::string(kTextHistoryBytes / 2 + 1, 'g')}}, 0);
  // With t0 from the reset this makes one text more than the depth, so "e" is exactly full before
  // logging starts, and its next text must push one out.
  for (uint64_t i = 1; i <= kTextHistoryDepth; ++i) record_element_texts(history, put_text("e", fill("t{}", i)), i);
  record_element_texts(history, put_text("g", std::string(kTextHistoryBytes / 2 + 1, 'h')), 300);
  const std::string before = snapshot(history);
  UndoLog log;
  // A new text past the depth (the oldest goes), a new element, and a
  // replacement past the bytes (the oldest goes).
  record_element_texts(history, put_text("e", "t-new"), 400, &log);
  record_element_texts(history, put_text("n", "new element"), 400, &log);
  record_element_texts(history, put_text("g", std::string(kTextHistoryBytes / 2 + 1, 'i')), 400, &log);
  EXPECT_NE(snapshot(history), before);
  // Three texts were recorded for "g" and two remain, which confirms that the byte limit did drop
  // one. Without that, the undo would not be tested on putting a dropped text back.
  EXPECT_EQ(history.texts["g"].entries.size(), 2u);
  // The undo has to reverse additions, the new element and both kinds of dropped entry, and the
  // held count with them. Otherwise a request that is withdrawn would leave the history out of
  // step with the document.
  log.undo();
  EXPECT_EQ(snapshot(history), before);
}

// ---- change keys ---------------------------------------------------------------------------

TEST(ChangeKeys, NameWhatAChangeTouched) {
  struct Case {
    std::string changed;
    std::string keys;
  };
  // Each expected item is the key, then "@" and the slide it belongs to, if it has one. Removing a
  // slide changes the slide order as well as the slide, so it yields two keys. Items of the wrong
  // type, such as a numeric id or a null order, yield no key and do not stop the rest from being
  // read.
  const std::vector<Case> cases = {
      {R"({"deck":{"title":"x"},"unset":["notesSize",5]})", "deck:title deck:notesSize"},
      {R"({"removed":["A"]})", "order slide:A@A"},
      {R"({"order":["A","B"],"slides":[{"id":"B"},{"id":3}]})", "order slide:B@B"},
      {R"({"order":null})", ""},
      {R"({"elements":[{"slideId":"A","put":[{"id":"B"}],"removed":["C"],"order":["B"]}]})",
       "element:A/B@A element:A/C@A z:A@A"},
      {R"({"elements":[{"slideId":5,"put":[{"id":"B"}]}]})", ""},
      {R"({"deck":[1],"unset":"title","slides":{}})", ""},
  };
  for (const Case& c : cases) {
    std::string out;
    for (const ChangeKey& key : change_keys(parse(c.changed))) {
      if (!out.empty()) out += " ";
      out += key.key + (key.slide ? "@" + *key.slide : "");
    }
    EXPECT_EQ(out, c.keys) << c.changed;
  }
}

TEST(ChangeKeys, TouchedSinceComparesWithTheBase) {
  ChangeHistory history;
  // Recording a change to element B at revision 9 also marks its slide A with 9, which makes the
  // whole-slide change below collide with it. The neighbouring element C shares the slide but not
  // the key, so it stays free.
  record_change_keys(history, parse(R"({"elements":[{"slideId":"A","put":[{"id":"B"}],"removed":[]}]})"), 9);
  const json::Value element_c = parse(R"({"elements":[{"slideId":"A","put":[{"id":"C"}],"removed":[]}]})");
  const json::Value element_b = parse(R"({"elements":[{"slideId":"A","put":[{"id":"B"}],"removed":[]}]})");
  const json::Value slide_a = parse(R"({"slides":[{"id":"A"}]})");
  const json::Value insert_a = parse(R"({"elements":[{"slideId":"A","put":[{"id":"D"}],"removed":[],"order":["B","D"]}]})");
  EXPECT_FALSE(touched_since(history, element_c, 8, false));
  EXPECT_TRUE(touched_since(history, element_b, 8, false));
  EXPECT_FALSE(touched_since(history, element_b, 9, false));  // the base already saw revision 9
  EXPECT_TRUE(touched_since(history, slide_a, 8, false));     // the slide map holds 9 for A
  // Putting a new element D yields keys for D and for the stacking order of slide A. Revision 9
  // recorded neither, so inserting beside an edited element does not collide.
  EXPECT_FALSE(touched_since(history, insert_a, 8, false));

  // The collision works in the other direction too: this records the slide as a whole, and an
  // element inside it counts as touched although its own key was never recorded.
  record_change_keys(history, parse(R"({"slides":[{"id":"A"}]})"), 10);
  EXPECT_TRUE(touched_since(history, element_c, 9, false));  // a whole-slide change collides inside it

  record_change_keys(history, parse(R"({"order":["X","A"]})"), 11);
  const json::Value added = parse(R"({"order":["X","A","N"],"slides":[{"id":"N"}]})");
  // The new slide N has no history, so the shared "order" key, recorded at 11, is the one that
  // collides. With the last argument true that collision is passed over, which lets two hosts each
  // add a slide from the same base.
  EXPECT_TRUE(touched_since(history, added, 10, false));
  EXPECT_FALSE(touched_since(history, added, 10, true));
}

// ---- the revision check and the rebase through whole requests -----------------------------

struct Conversation {
  Session session = new_session();
  json::Value value(std::string_view line) {
    // The line end is added here, so callers pass the bare request. No reply at all comes back as
    // a JSON null.
    auto reply = reply_to_raw_line(std::string(line) + "\n", session);
    return reply ? json::Value(*reply) : json::Value(nullptr);
  }
  std::string send(std::string_view line) { return compact(value(line)); }
  // Needs an open deck, since the "deck" of the reply is used without a check. Tests compare this
  // string before and after a refused request to show that nothing was changed.
  std::string deck() { return compact(*value(R"({"op":"deck_snapshot"})").get("deck")); }
  uint64_t rev() { return session.document.deck ? session.document.deck->rev : 0; }
};

std::string notes(std::string_view slide, std::string_view text, std::optional<uint64_t> expected) {
  std::string line = fill(R"({"op":"notes_set","params":{"slideId":"{}","notes":"{}"})", slide, text) + "}";
  // Takes off the brace just added, which leaves the params closed and the envelope open, so that
  // expectedRevision can follow as a field of the envelope. The slide and text go in without
  // escaping and must not contain quotes or backslashes.
  line.pop_back();
  if (expected) line += fill(R"(,"expectedRevision":{})", *expected);
  return line + "}";
}

TEST(RevisionCheck, RefusesWhatCannotBeRebased) {
  Conversation c;
  // With no deck open every expected revision passes.
  EXPECT_EQ(c.value(R"({"op":"deck_snapshot","expectedRevision":3})").get("code")->as_string(), "no-deck");
  EXPECT_EQ(c.value(R"({"op":"deck_new","expectedRevision":3})").get("ok")->as_bool(), true);
  c.send(R"({"op":"slide_add"})");
  ASSERT_EQ(c.rev(), 1u);
  struct Case {
    std::string line;
    std::string reply;
  };
  // The order of the checks shows in the replies. An unknown operation is reported as such even
  // with a wrong revision, and a reading operation is refused for carrying expectedRevision at
  // all, even the right one. A revision ahead of the document is stale like one behind it.
  // Creating or opening a deck replaces everything, so a stale one is refused with no attempt to
  // rebase.
  const std::vector<Case> cases = {
      {R"({"op":"deck_snapshot","expectedRevision":1,"requestId":1})",
       R"({"code":"invalid-params","ok":false,"reason":"expectedRevision: operation deck_snapshot does not write the document","requestId":1})"},
      {R"({"op":"history_state","expectedRevision":0})",
       R"({"code":"invalid-params","ok":false,"reason":"expectedRevision: operation history_state does not write the document"})"},
      {R"({"op":"slide_add","expectedRevision":2})",
       R"({"code":"stale-revision","ok":false,"reason":"the document is at revision 1, the request expected 2","rev":1})"},
      {R"({"op":"deck_new","expectedRevision":0})",
       R"({"code":"stale-revision","ok":false,"reason":"the document is at revision 1, the request expected 0","rev":1})"},
      {R"({"op":"deck_open","expectedRevision":0,"params":{"name":"a","data":""}})",
       R"({"code":"stale-revision","ok":false,"reason":"the document is at revision 1, the request expected 0","rev":1})"},
      {R"({"op":"slide_add","expectedRevision":1.0})",
       R"({"code":"invalid-request","ok":false,"reason":"поле expectedRevision конверта — целое неотрицательное число"})"},
      {R"({"op":"no_such_op","expectedRevision":7})",
       R"({"code":"unknown-operation","ok":false,"reason":"operation no_such_op is not in the contract"})"},
  };
  const std::string deck = c.deck();
  for (const Case& k : cases) {
    EXPECT_EQ(c.send(k.line), k.reply) << k.line;
    EXPECT_EQ(c.deck(), deck);
  }
  // The current revision runs as usual, without "rebased".
  json::Value current = c.value(R"({"op":"deck_open","expectedRevision":1,"params":{"name":"a","data":""}})");
  EXPECT_EQ(current.get("code")->as_string(), "open-unreadable");
  // "rebased" is absent, not false, when the request ran at the revision it expected.
  EXPECT_EQ(c.value(R"({"op":"slide_add","expectedRevision":1})").get("rebased"), nullptr);
}

TEST(Rebase, StaleRequestsRunWhenNothingTheyTouchChanged) {
  Conversation c;
  c.send(R"({"op":"deck_new"})");
  c.send(R"({"op":"slide_add"})");
  c.send(R"({"op":"slide_add"})");
  // A new deck starts at revision 0 and the two added slides bring it to 2. Both notes requests
  // below use this base, and the second must end at base + 2 because the first has already taken
  // base + 1.
  const uint64_t base = c.rev();  // slides 2, 3 and 4

  ASSERT_EQ(c.value(notes("slide2", "mine", base)).get("ok")->as_bool(), true);
  // Another slide from the same base: rebased.
  json::Value other = c.value(notes("slide3", "theirs", base));
  EXPECT_EQ(compact(*other.get("rebased")), "true") << compact(other);
  EXPECT_EQ(other.get("rev")->as_uint(), base + 2);

  // The same slide from the same base: refused, and the document is as it was.
  const std::string deck = c.deck();
  const uint64_t rev = c.rev();
  EXPECT_EQ(c.send(notes("slide2", "late", base)),
            fill(R"({"code":"stale-revision","ok":false,"reason":"the document is at revision {}, the request expected {}, and what it touches was changed since","rev":{}})",
                 rev, base, rev));
  EXPECT_EQ(c.deck(), deck);
  EXPECT_EQ(c.rev(), rev);
  // The refused request left no history step behind.
  EXPECT_EQ(compact(*c.value(R"({"op":"history_state"})").get("history")->get("undoDepth")), "4");

  // A stale slide_add after another host added a slide: only added, so rebased.
  const uint64_t before_adds = c.rev();
  c.send(R"({"op":"slide_add"})");
  EXPECT_EQ(compact(*c.value(R"({"op":"slide_add","expectedRevision":)" + std::to_string(before_adds) + "}")
                         .get("rebased")),
            "true");
}

TEST(Rebase, AStaleRequestThatFailsNowIsRefusedWithTheInnerReason) {
  Conversation c;
  c.send(R"({"op":"deck_new"})");
  c.send(R"({"op":"slide_add"})");
  const uint64_t base = c.rev();
  // Moves the revision on, so that the next request is stale. It touches slide2 while the stale
  // one names slide99, so the keys do not collide and the refusal has to come from running the
  // operation.
  c.send(notes("slide2", "x", std::nullopt));
  const std::string deck = c.deck();
  const std::string line = R"({"op":"notes_set","params":{"slideId":"slide99","notes":"x"},"expectedRevision":)" +
                           std::to_string(base) + "}";
  json::Value reply = c.value(line);
  EXPECT_EQ(reply.get("code")->as_string(), "stale-revision");
  const std::string prefix = fill(
      "the document is at revision {}, the request expected {}, and on the current document it was refused: "
      "slide-not-found: ",
      c.rev(), base);
  // Only the start is compared, up to the inner code, which leaves the wording of the inner reason
  // free to change.
  EXPECT_EQ(reply.get("reason")->as_string().substr(0, prefix.size()), prefix);
  EXPECT_EQ(reply.get("rev")->as_uint(), c.rev());
  EXPECT_EQ(c.deck(), deck);
}

TEST(Rebase, AFailedOpenKeepsTheHistoriesThatJudgeStaleRequests) {
  Conversation c;
  c.send(R"({"op":"deck_new"})");
  c.send(R"({"op":"slide_add"})");
  const uint64_t base = c.rev();
  c.send(notes("slide2", "mine", std::nullopt));
  ASSERT_EQ(c.value(R"({"op":"deck_open","params":{"name":"a","data":"AAAA"}})").get("code")->as_string(),
            "open-unreadable");
  // Had the open cleared the change history, this collision would pass unseen.
  EXPECT_EQ(c.value(notes("slide2", "theirs", base)).get("code")->as_string(), "stale-revision");
}

TEST(Rebase, AStaleTextEditOfATextChangedWithoutRecordIsRefused) {
  Conversation c;
  c.send(R"({"op":"deck_new"})");
  const uint64_t base = c.rev();
  const std::string& slide_id = c.session.document.deck->slides.front().id;
  std::string element_id;
  for (model::Element& element : c.session.document.deck->slides.front().elements) {
    // Elements without text give a null pointer here and are skipped, as there would be nothing to
    // splice into.
    if (document::element_text(element) == nullptr) continue;
    element_id = model::element_id(element);
    document::set_element_text(element, "changed behind the history's back");
    break;
  }
  ASSERT_FALSE(element_id.empty());
  // The direct change above did not move the revision. This request does, which makes the splice
  // below stale and sends it through the merge, where the unrecorded text is noticed.
  c.send(notes(slide_id, "x", std::nullopt));
  const std::string deck = c.deck();
  std::string line = fill(R"({"op":"text_splice","params":{"slideId":"{}","elementId":"{}","at":0,"insert":"!"})",
                          slide_id, element_id);
  line += fill(R"(,"expectedRevision":{}})", base);
  json::Value reply = c.value(line);
  EXPECT_EQ(reply.get("code")->as_string(), "stale-revision");
  EXPECT_EQ(reply.get("reason")->as_string(),
            fill("the document is at revision {}, the request expected {}, and what it touches was changed since",
                 c.rev(), base));
  EXPECT_EQ(c.deck(), deck);
}

TEST(Rebase, StaleTextSplicesAreShiftedOverTheEditsMadeSince) {
  Conversation c;
  c.send(R"({"op":"deck_new"})");
  const std::string slide_id = c.session.document.deck->slides.front().id;
  std::string element_id;
  for (const model::Element& element : c.session.document.deck->slides.front().elements) {
    if (document::element_text(element) != nullptr) {
      element_id = model::element_id(element);
      break;
    }
  }
  ASSERT_FALSE(element_id.empty());
  // Builds the envelope like the notes helper, leaving it open until the optional expectedRevision
  // is in. Without a revision the splice applies to the text as it is now.
  auto splice = [&](uint64_t at, std::string_view insert, std::optional<uint64_t> expected) {
    std::string line = fill(R"({"op":"text_splice","params":{"slideId":"{}","elementId":"{}","at":{},"insert":"{}"})",
                            slide_id, element_id, at, insert) + "}";
    line.pop_back();
    if (expected) line += fill(R"(,"expectedRevision":{})", *expected);
    return c.value(line + "}");
  };
  auto text = [&]() {
    for (const model::Element& element : c.session.document.deck->slides.front().elements) {
      if (model::element_id(element) == element_id) return *document::element_text(element);
    }
    return std::string("gone");
  };
  ASSERT_EQ(splice(0, "Hello world", std::nullopt).get("ok")->as_bool(), true);
  const uint64_t r = c.rev();
  // Inserts six units at 6, so the stale "!" meant for position 11, the end of "Hello world", has
  // to land at 17.
  ASSERT_EQ(splice(6, "brave ", std::nullopt).get("ok")->as_bool(), true);
  json::Value stale = splice(11, "!", r);
  EXPECT_EQ(compact(*stale.get("ok")), "true") << compact(stale);
  EXPECT_EQ(compact(*stale.get("rebased")), "true");
  EXPECT_EQ(text(), "Hello brave world!");

  // An edit overlapping what changed since falls back to the change keys: refused.
  const std::string deck = c.deck();
  json::Value overlapping = c.value(
      fill(R"({"op":"text_splice","params":{"slideId":"{}","elementId":"{}","at":4,"remove":3},"expectedRevision":{}})",
           slide_id, element_id, r));
  EXPECT_EQ(overlapping.get("code")->as_string(), "stale-revision");
  EXPECT_EQ(c.deck(), deck);
}

// A session opened from a package starts its text history from the slides it
// opened and takes an element's texts from there when first needed. Stale text
// edits (of an element edited since and of one never edited, on a slide changed
// since and on one untouched, of an element gone with its slide and back with
// an undo) come out as from a history that took every text at the first request.
TEST(Rebase, AHistoryStartedFromTheOpenedSlidesJudgesAsOneTakenWhole) {
  Conversation maker;
  maker.send(R"({"op":"deck_new"})");
  maker.send(R"({"op":"slide_add"})");
  maker.send(R"({"op":"slide_add"})");
  std::vector<std::pair<std::string, std::string>> texts;  // (slide, element) of each slide's first text
  for (const model::Slide& slide : maker.session.document.deck->slides) {
    for (const model::Element& element : slide.elements) {
      // One text per slide is enough: the loop stops at the first element that has one and gives
      // it a text naming its slide, so the three texts differ.
      if (document::element_text(element) == nullptr) continue;
      maker.send(fill(R"({"op":"text_splice","params":{"slideId":"{}","elementId":"{}","at":0,"insert":"Text of {}"}})",
                      slide.id, model::element_id(element), slide.id));
      texts.emplace_back(slide.id, model::element_id(element));
      break;
    }
  }
  ASSERT_EQ(texts.size(), 3u);
  json::Value saved = maker.value(R"({"op":"deck_save"})");
  auto bytes = base64::decode(saved.get("data")->as_string());
  ASSERT_TRUE(bytes.ok());
  auto opened_lazily = open_session(bytes.value(), "texts", std::nullopt);
  auto opened_whole = open_session(bytes.value(), "texts", std::nullopt);
  ASSERT_TRUE(opened_lazily.ok() && opened_whole.ok());
  Conversation lazy{std::move(opened_lazily).value()};
  Conversation whole{std::move(opened_whole).value()};
  // As a date field refreshed at the open does, the open changed a text of the
  // second slide, which the opened slides kept first.
  for (Conversation* c : {&lazy, &whole}) {
    document::CoreDocument& opened = c->session.document;
    opened.openedSlides->keep(*opened.deck, texts[1].first);
    for (model::Slide& slide : opened.deck->slides) {
      if (model::Element* element = model::find_element(slide.elements, texts[1].second)) {
        document::set_element_text(*element, "Refreshed at the open");
      }
    }
    document::use_opened_slides(opened, opened.openedSlides);
  }
  // Only this session takes all the texts at once, after the refreshed text is in place. The other
  // keeps relying on the opened slides, and the comparison below is between these two ways of
  // starting.
  reset_text_history(whole.session.text_history, element_texts(whole.session.document), whole.rev());
  const uint64_t base = lazy.rev();
  auto splice = [&](size_t i, uint64_t at, std::string_view insert, std::optional<uint64_t> expected) {
    std::string line = fill(R"({"op":"text_splice","params":{"slideId":"{}","elementId":"{}","at":{},"insert":"{}"})",
                            texts[i].first, texts[i].second, at, insert) + "}";
    line.pop_back();
    if (expected) line += fill(R"(,"expectedRevision":{})", *expected);
    return line + "}";
  };
  // The order matters, as each line is judged against what the earlier ones did. The first request
  // adds three units at the front, so the stale "!" at 7 belongs at 10. The third slide is edited,
  // removed, edited while gone, brought back by the undo and edited again. The last line is based
  // on base + 1, after the first request but before the later edits.
  const std::vector<std::string> lines = {
      splice(0, 0, ">> ", std::nullopt),
      notes(texts[1].first, "changed", std::nullopt),
      splice(0, 7, "!", base),
      splice(2, 4, "!", base),
      fill(R"({"op":"element_update","params":{"slideId":"{}","elementId":"{}","text":"Whole"},"expectedRevision":{}})",
           texts[1].first, texts[1].second, base),
      splice(1, 0, "Re-", base),
      fill(R"({"op":"slide_remove","params":{"slideId":"{}"}})", texts[2].first),
      splice(2, 0, "?", base),
      R"({"op":"history_undo"})",
      splice(2, 0, "?", base),
      splice(0, 0, "overlapping", base + 1),
  };
  // The two sessions' answers, but for the key each session draws for its document.
  auto answer = [](Conversation& c, const std::string& line) {
    json::Value reply = c.value(line);
    if (json::Object* object = reply.if_object()) object->erase("documentKey");
    return compact(reply);
  };
  // The answers are compared with each other, not with fixed strings, so refusals and reasons must
  // agree as well as successes.
  for (const std::string& line : lines) EXPECT_EQ(answer(lazy, line), answer(whole, line)) << line;
  EXPECT_EQ(lazy.deck(), whole.deck());
  // Confirms that the two sessions really took different ways: one still refers to the opened
  // slides, and the full reset cleared that reference in the other. Without this, equal answers
  // would prove little.
  EXPECT_TRUE(lazy.session.text_history.opened.has_value());
  EXPECT_FALSE(whole.session.text_history.opened.has_value());
}

TEST(Rebase, TwoStaleSlideChangesFromOneBaseRefuseTheSecond) {
  Conversation c;
  c.send(R"({"op":"deck_new"})");
  c.send(R"({"op":"slide_add"})");
  const uint64_t base = c.rev();
  c.send(R"({"op":"slide_add"})");  // another host moved the document on
  // A rebased write must itself be recorded, at the revision it produced. If it were not, the
  // second request from the same base would find slide2 unchanged and overwrite the first one's
  // notes.
  ASSERT_EQ(compact(*c.value(notes("slide2", "first", base)).get("rebased")), "true");
  const std::string before = c.deck();
  json::Value second = c.value(notes("slide2", "second", base));
  EXPECT_EQ(second.get("code")->as_string(), "stale-revision");
  EXPECT_EQ(c.deck(), before);
}

}  // namespace
}  // namespace slides::cli
