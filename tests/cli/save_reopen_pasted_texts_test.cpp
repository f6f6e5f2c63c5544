// Pasted texts, each saved and opened again: an empty text that keeps its
// run's look, and texts whose runs or style state their look: every character
// must read back with the look the session shows, and the style with the
// capitals the session shows.
#include <gtest/gtest.h>

#include <string>

#include "cli/save_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"

namespace slides::cli {
namespace {

using roundtrip::take;
using roundtrip::snapshot_deck;
using save_reopen::new_deck;
using save_reopen::first_slide_elements_shown_and_saved;
using save_reopen::slide_id;
using save_reopen::field;
using save_reopen::character_looks;

// An empty text keeps the look of its one formatting run (the colour and
// flags its first typed character will take), and every character of a
// pasted text reads back with the look it shows, runs that restate their
// text's style included.
TEST(SaveReopen, APastedEmptyTextKeepsItsRunsLook) {
  Session session = new_deck();
  const std::string slide = slide_id(snapshot_deck(session));
  const std::string box = R"("transform":{"x":25400,"y":25400,"width":1828800,"height":457200,"rotation":0})";
  const std::string paste = R"({"slideId":")" + slide + R"(","elements":[)" +
                            R"({"kind":"shape","preset":"rect",)" + box +
                            R"(,"fill":null,"text":"","runs":[{"text":"","color":"#FF0000","bold":true}]},)" +
                            R"({"kind":"text",)" + box + R"(,"text":"","runs":[{"text":"","color":"#00FF00","size":30}]},)" +
                            R"({"kind":"shape","preset":"rect",)" + box +
                            R"(,"fill":null,"text":"ab","runs":[{"text":"ab","italic":true},{"text":"","color":"#0000FF"}]},)" +
                            // Runs that restate the text's style: its colour, size and font.
                            R"({"kind":"text",)" + box + R"(,"text":"","runs":[{"text":"","color":"#000000"}]},)" +
                            R"({"kind":"text",)" + box + R"(,"text":"","runs":[{"text":"","color":"#000000","bold":true}]},)" +
                            R"({"kind":"text",)" + box + R"(,"text":"","runs":[{"text":"","size":18,"font":"Calibri"}]},)" +
                            R"({"kind":"text",)" + box +
                            R"(,"text":"ab","runs":[{"text":"a","color":"#000000"},{"text":"b","color":"#FF0000"}]}]})";
  take(session, "element_paste", paste);
  const auto [before, after] = first_slide_elements_shown_and_saved(session);
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(field(before[i], "text"), field(after[i], "text")) << i;
    if (before[i].get("style") == nullptr) {
      EXPECT_EQ(field(before[i], "runs"), field(after[i], "runs")) << i;
    } else {
      EXPECT_EQ(character_looks(before[i]), character_looks(after[i])) << i;
    }
  }
}

// Every character of a pasted text reads back with the look the session
// shows it in, whether its runs or its style state it.
TEST(SaveReopen, APastedTextReadsBackWithItsLooks) {
  Session session = new_deck();
  const std::string slide = slide_id(snapshot_deck(session));
  const std::string box = R"("transform":{"x":25400,"y":25400,"width":1828800,"height":457200,"rotation":0})";
  const std::string placeholder =
      R"("placeholder":"subtitle","style":{"color":"#FF0000","fontFamily":"Georgia","fontSize":24.0},)";
  const std::string texts[] = {
      placeholder + R"("text":"Hello")",
      placeholder + R"("text":"one\ntwo")",
      placeholder + R"("text":"Hello","runs":[{"text":"Hel","size":30},{"text":"lo","bold":true}])",
      R"("text":"ab","runs":[{"text":"a","size":30,"color":"#00FF00"},{"text":"b","size":12,"color":"#00FF00"}])",
      R"("text":"ab","runs":[{"text":"a","color":"#00FF00"},{"text":"b","color":"#0000FF"}])",
      R"("text":"ab","runs":[{"text":"a","bold":true,"font":"Georgia"},{"text":"b","font":"Georgia"}])",
      R"("text":"ab","runs":[{"text":"a","cap":"all"},{"text":"b","italic":true}])",
  };
  std::string elements;
  for (const std::string& text : texts) {
    elements += std::string(elements.empty() ? "" : ",") + R"({"kind":"text",)" + box + "," + text + "}";
  }
  take(session, "element_paste", R"({"slideId":")" + slide + R"(","elements":[)" + elements + "]}");
  const auto [before, after] = first_slide_elements_shown_and_saved(session);
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = before.size() - std::size(texts); i < before.size(); ++i) {
    const std::string& given = texts[i + std::size(texts) - before.size()];
    EXPECT_EQ(field(before[i], "text"), field(after[i], "text")) << given;
    EXPECT_EQ(character_looks(before[i]), character_looks(after[i])) << given;
  }
}

// The capitals a text states, as its snapshot puts them: its style's, then
// for each character of its text its run's (none where the run states none).
// Both forms draw alike where the style and the runs agree, but a save that
// reads back in the other form shows another snapshot.
std::string stated_capitals(const json::Value& element) {
  std::string out = "style " + field(element.get("style") ? *element.get("style") : json::Value(), "caps") + ":";
  const json::Value* runs = element.get("runs");
  if (runs == nullptr || !runs->is_array()) return out;
  for (const json::Value& run : runs->as_array()) {
    const std::string cap = field(run, "cap");
    const json::Value* text = run.get("text");
    const size_t letters = text != nullptr && text->is_string() ? text->as_string().size() : 0;
    for (size_t i = 0; i < letters; ++i) out += " " + cap;
  }
  return out;
}

// A pasted text shows in its style the capitals its first run with letters
// states, as the reopened save does, whatever the snapshot's style said, and
// its runs say capitals off only where the style shows them: a title pasted
// with its runs in capitals (it lands as a text box), runs parting on them,
// small capitals, and a first paragraph that is empty.
TEST(SaveReopen, APastedTextShowsItsFirstRunsCapitals) {
  const std::string box = R"("transform":{"x":25400,"y":25400,"width":1828800,"height":457200,"rotation":0})";
  const std::string title =
      R"("placeholder":"title","placeholderIdx":0,"style":{"bold":true,"caps":true,"color":"#B9975B",)"
      R"("fontFamily":"Calibri","fontSize":24.0},)";
  const std::string capitals = R"("style":{"caps":true,"color":"#000000","fontFamily":"Calibri","fontSize":18.0},)";
  const std::string texts[] = {
      title + R"("text":"Pool tool","runs":[{"text":"Pool tool","bold":true,"cap":"all"}])",
      capitals + R"("text":"ab","runs":[{"text":"ab","cap":"all"}])",
      R"("text":"ab","runs":[{"text":"a","cap":"all"},{"text":"b"}])",
      R"("text":"ab","runs":[{"text":"a","cap":"none"},{"text":"b","cap":"all"}])",
      R"("text":"ab","runs":[{"text":"a","cap":"small"},{"text":"b","cap":"all"}])",
      R"("text":"ab","runs":[{"text":"a","bold":true},{"text":"b","cap":"none"}])",
      capitals + R"("text":"ab","runs":[{"text":"a","cap":"none"},{"text":"b","cap":"all"}])",
      R"("text":"\nab\ncd","runs":[{"text":"\n"},{"text":"ab\n","cap":"all"},{"text":"cd","italic":true}])",
  };
  for (const std::string& text : texts) {
    Session session = new_deck();
    const std::string slide = slide_id(snapshot_deck(session));
    take(session, "element_paste",
         R"({"slideId":")" + slide + R"(","elements":[{"kind":"text",)" + box + "," + text + "}]}");
    const auto [before, after] = first_slide_elements_shown_and_saved(session);
    ASSERT_FALSE(before.empty()) << text;
    ASSERT_EQ(before.size(), after.size()) << text;
    EXPECT_EQ(stated_capitals(before.back()), stated_capitals(after.back())) << text;
    EXPECT_EQ(character_looks(before.back()), character_looks(after.back())) << text;
  }
}

}  // namespace
}  // namespace slides::cli
