// Comments whose element goes away, each saved and opened again: the comment of
// a removed element, and comments pinned to a text turned into a diagram: the
// saved package must read back exactly what the session shows.
#include <gtest/gtest.h>

#include <string>

#include "base/json/write.h"
#include "cli/save_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"

namespace slides::cli {
namespace {

using roundtrip::take;
using roundtrip::snapshot_deck;
using save_reopen::insert_element;
using save_reopen::saved_and_reopened;
using save_reopen::new_deck;
using save_reopen::first_slide;
using save_reopen::slide_id;
using save_reopen::field;

TEST(SaveReopen, ACommentOfARemovedElementStaysOnTheSlide) {
  Session session = new_deck();
  const std::string slide = slide_id(snapshot_deck(session));
  const std::string id = insert_element(
      session, slide,
      R"({"kind":"text","transform":{"x":25400,"y":25400,"width":1828800,"height":457200,"rotation":0},"text":"x"})");
  take(session, "comment_add",
       R"({"slideId":")" + slide + R"(","text":"On it","author":"Bo","created":"2024-03-05T14:30","elementId":")" + id +
           R"("})");
  take(session, "element_remove", R"({"slideId":")" + slide + R"(","elementId":")" + id + R"("})");
  const json::Value shown = snapshot_deck(session);
  const json::Value& comment = first_slide(shown).get("comments")->as_array().front();
  EXPECT_EQ(field(comment, "elementId"), "-");
  const json::Value read = saved_and_reopened(session);
  ASSERT_TRUE(read.is_object());
  const json::Value& back = first_slide(read).get("comments")->as_array().front();
  for (std::string_view key : {"elementId", "position", "text", "author"}) {
    EXPECT_EQ(field(comment, key), field(back, key)) << key;
  }
}

// A text turned into a diagram keeps the comments pinned to it, pinned to the
// diagram in its place: the session shows them so, with no point of their
// own, the saved deck reads them back so, and an undo pins them to the text
// again. A comment on another element and one on a point of the slide stay
// as they were.
TEST(SaveReopen, ACommentOfATextTurnedIntoADiagramStaysPinned) {
  Session session = new_deck();
  const std::string slide = slide_id(snapshot_deck(session));
  const std::string lines = R"({"kind":"text","text":"First\nSecond","transform":{"x":914400,"y":914400,)"
                            R"("width":6000000,"height":1000000,"rotation":0}})";
  const std::string box = R"({"kind":"text","text":"a","transform":{"x":0,"y":2500000,"width":900000,)"
                          R"("height":300000,"rotation":0}})";
  const std::string text = insert_element(session, slide, lines);
  const std::string other = insert_element(session, slide, box);
  const std::string on = R"({"slideId":")" + slide + R"(","text":"On it","author":"Bo","created":"2024-03-05T14:30",)";
  take(session, "comment_add", on + R"("elementId":")" + text + R"("})");
  take(session, "comment_add", on + R"("elementId":")" + other + R"("})");
  take(session, "comment_add", on + R"("position":{"x":120,"y":340}})");
  const json::Array before = first_slide(snapshot_deck(session)).get("comments")->as_array();
  const json::Value converted =
      take(session, "smartart_convert", R"({"slideId":")" + slide + R"(","elementId":")" + text + R"("})");
  const std::string diagram = converted.get("element")->get("id")->as_string();
  const json::Value shown = snapshot_deck(session);
  const json::Array& comments = first_slide(shown).get("comments")->as_array();
  ASSERT_EQ(comments.size(), 3u);
  EXPECT_EQ(field(comments[0], "elementId"), "\"" + diagram + "\"");
  EXPECT_EQ(field(comments[0], "position"), "-");
  EXPECT_EQ(field(comments[1], "elementId"), "\"" + other + "\"");
  EXPECT_EQ(field(comments[2], "position"), field(before[2], "position"));
  const json::Value read = saved_and_reopened(session);
  ASSERT_TRUE(read.is_object());
  const json::Array& back = first_slide(read).get("comments")->as_array();
  ASSERT_EQ(back.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    for (std::string_view key : {"elementId", "position", "text"}) {
      EXPECT_EQ(field(comments[i], key), field(back[i], key)) << i << " " << key;
    }
  }
  take(session, "history_undo", "{}");
  EXPECT_EQ(json::to_compact(*first_slide(snapshot_deck(session)).get("comments")), json::to_compact(json::Value(before)));
}

}  // namespace
}  // namespace slides::cli
