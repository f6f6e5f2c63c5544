// The history of an element's texts that stale requests are judged against,
// and the keys that name what a change touched.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/format.h"
#include "cli/rebase.h"
#include "cli/rebase_fixtures.h"

namespace slides::cli {
namespace {

using rebasing::parse;
using rebasing::compact;

TEST(TextHistory, KeepsDistinctTextsAndAtMost256PerElement) {
  TextHistory history;
  reset_text_history(history, {{"e", "t0"}, {"e", "first wins? no, the later pair"}}, 0);
  ASSERT_EQ(history.texts["e"].entries.size(), 1u);
  EXPECT_EQ(history.texts["e"].text, "first wins? no, the later pair");
  for (int i = 1; i <= 300; ++i) {
    const std::string changed = R"({"elements":[{"slideId":"s","put":[{"id":"e","text":"t)" + std::to_string(i) +
                                R"("},{"id":"p"}]}]})";
    record_element_texts(history, parse(changed), static_cast<uint64_t>(i));
    record_element_texts(history, parse(changed), static_cast<uint64_t>(i) + 1000);  // same text: no entry
  }
  const auto& list = history.texts["e"];
  ASSERT_EQ(list.entries.size(), kTextHistoryDepth);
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
  for (size_t i = 1; i < texts.size(); ++i) record_element_texts(history, put_text("e", texts[i]), i + 1);
  const ElementTexts& list = history.texts["e"];
  ASSERT_EQ(list.entries.size(), texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(list.entries[i].revision, i + 1);
    EXPECT_EQ(text_at(list, i), texts[i]) << i;
  }
  // A stale edit shifts over every change since its base, as whole texts gave it.
  TextMerge merge = merge_stale_text_edit(
      history, "element_update", parse(R"({"elementId":"e","text":"Hello brave world!"})"), 2, std::nullopt);
  ASSERT_EQ(merge.outcome, TextMerge::Outcome::Merged);
  EXPECT_EQ(merge.params.get("text")->as_string(), "a!");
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
  record_element_texts(history, put_text("f", "shorter"), 1);
  for (uint64_t i = 1; i <= 4; ++i) {
    record_element_texts(history, put_text("e", std::string(size, static_cast<char>('a' + i))), i + 1);
    EXPECT_LE(history.held, kTextHistoryBytes) << i;
  }
  const ElementTexts& list = history.texts["e"];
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
  reset_text_history(history, {{"e", "t0"}, {"g", std::string(kTextHistoryBytes / 2 + 1, 'g')}}, 0);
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
  EXPECT_EQ(history.texts["g"].entries.size(), 2u);
  log.undo();
  EXPECT_EQ(snapshot(history), before);
}

// ---- change keys ---------------------------------------------------------------------------

TEST(ChangeKeys, NameWhatAChangeTouched) {
  struct Case {
    std::string changed;
    std::string keys;
  };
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
  record_change_keys(history, parse(R"({"elements":[{"slideId":"A","put":[{"id":"B"}],"removed":[]}]})"), 9);
  const json::Value element_c = parse(R"({"elements":[{"slideId":"A","put":[{"id":"C"}],"removed":[]}]})");
  const json::Value element_b = parse(R"({"elements":[{"slideId":"A","put":[{"id":"B"}],"removed":[]}]})");
  const json::Value slide_a = parse(R"({"slides":[{"id":"A"}]})");
  const json::Value insert_a = parse(R"({"elements":[{"slideId":"A","put":[{"id":"D"}],"removed":[],"order":["B","D"]}]})");
  EXPECT_FALSE(touched_since(history, element_c, 8, false));
  EXPECT_TRUE(touched_since(history, element_b, 8, false));
  EXPECT_FALSE(touched_since(history, element_b, 9, false));  // the base already saw revision 9
  EXPECT_TRUE(touched_since(history, slide_a, 8, false));     // the slide map holds 9 for A
  EXPECT_FALSE(touched_since(history, insert_a, 8, false));

  record_change_keys(history, parse(R"({"slides":[{"id":"A"}]})"), 10);
  EXPECT_TRUE(touched_since(history, element_c, 9, false));  // a whole-slide change collides inside it

  record_change_keys(history, parse(R"({"order":["X","A"]})"), 11);
  const json::Value added = parse(R"({"order":["X","A","N"],"slides":[{"id":"N"}]})");
  EXPECT_TRUE(touched_since(history, added, 10, false));
  EXPECT_FALSE(touched_since(history, added, 10, true));
}

}  // namespace
}  // namespace slides::cli
