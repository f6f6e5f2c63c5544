// Stale text edits against the texts recorded since their base: an edit shifted
// over the changes made before it, and a stale text_splice or element_update
// rewritten against the current text, or refused where it cannot be.
#include <gtest/gtest.h>

#include "cli/rebase.h"
#include "cli/rebase_fixtures.h"

namespace slides::cli {
namespace {

using rebasing::parse;
using rebasing::compact;

TEST(ShiftTextEdit, MovesOverChangesBeforeItAndFailsOnOverlap) {
  struct Case {
    TextEdit edit;
    utf16::DiffSpan span;
    std::optional<TextEdit> shifted;
  };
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

TextHistory hello_history() {
  TextHistory history;
  reset_text_history(history, {{"slide2-2", "Hello world"}, {"slide2-3", "other"}}, 4);
  record_element_texts(history, parse(R"({"elements":[{"slideId":"slide2","put":[{"id":"slide2-2","text":"Hello brave world"}],"removed":[]}]})"), 5);
  return history;
}

TEST(MergeStaleTextEdit, RewritesEditsAgainstTheCurrentText) {
  const TextHistory history = hello_history();
  const std::optional<std::string> current = std::string("Hello brave world");
  struct Case {
    std::string op;
    std::string params;
    uint64_t base;
    std::string merged;  // empty: no merge
  };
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
      ASSERT_EQ(merge.outcome, TextMerge::Outcome::Merged) << c.params;
      EXPECT_EQ(compact(merge.params), c.merged);
    }
  }
}

TEST(MergeStaleTextEdit, RefusesATextThatMovedOnWithoutARecord) {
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
  reset_text_history(history, {{"e", "a\xF0\x9F\x98\x80z"}}, 1);  // a😀z: 4 units
  record_element_texts(history, parse(R"({"elements":[{"slideId":"s","put":[{"id":"e","text":"ab\ud83d\ude00z"}]}]})"), 2);
  TextMerge merge =
      merge_stale_text_edit(history, "text_splice", parse(R"({"elementId":"e","at":3,"insert":"!"})"), 1, std::nullopt);
  ASSERT_EQ(merge.outcome, TextMerge::Outcome::Merged);
  EXPECT_EQ(merge.params.get("at")->as_uint(), 4u);
  merge = merge_stale_text_edit(history, "element_update",
                                parse(R"({"elementId":"e","text":"a\ud83d\ude00\ud83d\ude01z"})"), 1, std::nullopt);
  ASSERT_EQ(merge.outcome, TextMerge::Outcome::Merged);
  EXPECT_EQ(merge.params.get("text")->as_string(), "ab\xF0\x9F\x98\x80\xF0\x9F\x98\x81z");
}

}  // namespace
}  // namespace slides::cli
