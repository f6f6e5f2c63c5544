// Animations, each saved and opened again: the duration of an instant effect,
// the animations of a text turned into a diagram, and the sequence of a
// triggered animation: the saved package must read back what the session
// shows, or the save notes what it leaves out.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "cli/save_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"

namespace slides::cli {
namespace {

using roundtrip::expect_save_keeps_deck;
using roundtrip::take;
using roundtrip::snapshot_deck;
using save_reopen::insert_element;
using save_reopen::saved_and_reopened;
using save_reopen::new_deck;
using save_reopen::first_slide;
using save_reopen::slide_id;
using save_reopen::field;

// An appear or a disappear keeps the duration the user gives it in the
// session, while the saved markup holds it instant (1 ms).
TEST(SaveReopen, AnInstantEffectIsSavedInstantAndItsDurationNoted) {
  Session session = new_deck();
  const std::string slide = slide_id(snapshot_deck(session));
  const std::string box = R"({"kind":"text","text":"a","transform":{"x":0,"y":0,"width":100000,"height":100000,"rotation":0}})";
  const std::string element = insert_element(session, slide, box);
  const std::string target = R"({"slideId":")" + slide + R"(","elementId":")" + element + R"(",)";
  take(session, "animation_add", target + R"("effect":"appear"})");
  take(session, "animation_add", target + R"("effect":"exit-disappear","duration":900})");
  const std::string other = insert_element(session, slide, box);
  take(session, "animation_add", R"({"slideId":")" + slide + R"(","elementId":")" + other + R"(","effect":"appear"})");
  const json::Value shown = snapshot_deck(session);
  const json::Array& added = first_slide(shown).get("animations")->as_array();
  ASSERT_EQ(added.size(), 3u);
  const std::string first = added[0].get("id")->as_string();
  const std::string second = added[1].get("id")->as_string();
  take(session, "animation_duration", R"({"slideId":")" + slide + R"(","animationId":")" + first + R"(","duration":52950})");
  const json::Value changed = snapshot_deck(session);
  const json::Value& animations = *first_slide(changed).get("animations");
  EXPECT_EQ(field(animations.as_array()[0], "duration"), "52950");
  EXPECT_EQ(field(animations.as_array()[1], "duration"), "900");
  // The session keeps the durations given; the saved deck holds every
  // visibility switch instant and reports the two durations it leaves out.
  const std::string noted = R"({"kind":"animation-duration","location":")" + slide + R"(","name":")";
  const json::Value read =
      saved_and_reopened(session, "[" + noted + first + R"("},)" + noted + second + R"("}])");
  ASSERT_TRUE(read.is_object());
  const json::Value& back = *first_slide(read).get("animations");
  ASSERT_EQ(back.as_array().size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(field(back.as_array()[i], "duration"), "1") << i;
}

// A text turned into a diagram takes its animations with it, those it
// triggers too, as its removal would: the session shows the others alone,
// and so does the saved deck.
TEST(SaveReopen, ATextTurnedIntoADiagramTakesItsAnimationsAway) {
  Session session = new_deck();
  const std::string slide = slide_id(snapshot_deck(session));
  const std::string lines =
      R"({"kind":"text","text":"First\nSecond","transform":{"x":0,"y":0,"width":6000000,"height":1000000,"rotation":0}})";
  const std::string box = R"({"kind":"text","text":"a","transform":{"x":0,"y":1500000,"width":100000,"height":100000,"rotation":0}})";
  const std::string text = insert_element(session, slide, lines);
  const std::string other = insert_element(session, slide, box);
  const std::string on = R"({"slideId":")" + slide + R"(","elementId":")";
  take(session, "animation_add", on + text + R"(","effect":"appear"})");
  take(session, "animation_add", on + other + R"(","effect":"fade"})");
  take(session, "animation_add", on + other + R"(","effect":"spin"})");
  const json::Array added = first_slide(snapshot_deck(session)).get("animations")->as_array();
  ASSERT_EQ(added.size(), 3u);
  take(session, "animation_trigger",
       R"({"slideId":")" + slide + R"(","animationId":")" + added[1].get("id")->as_string() + R"(","elementId":")" + text + R"("})");
  take(session, "smartart_convert", on + text + R"("})");
  const json::Value shown = snapshot_deck(session);
  const json::Array& left = first_slide(shown).get("animations")->as_array();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(field(left[0], "id"), field(added[2], "id"));
  EXPECT_EQ(field(left[0], "elementId"), "\"" + other + "\"");
  expect_save_keeps_deck(session, "a text with animations turned into a diagram");
}

// An animation started by a click on an element keeps its place in the
// session's list; the saved timing holds it in that element's sequence, after
// the click sequence, and each sequence reads back in its own order.
TEST(SaveReopen, ATriggeredAnimationKeepsItsPlaceAndItsSequence) {
  Session session = new_deck();
  const std::string slide = slide_id(snapshot_deck(session));
  const std::string box = R"({"kind":"text","text":"a","transform":{"x":0,"y":0,"width":100000,"height":100000,"rotation":0}})";
  const std::string first = insert_element(session, slide, box);
  const std::string second = insert_element(session, slide, box);
  const std::string on = R"({"slideId":")" + slide + R"(","elementId":")";
  take(session, "animation_add", on + first + R"(","effect":"credits"})");
  take(session, "animation_add", on + second + R"(","effect":"fade"})");
  take(session, "animation_add", on + first + R"(","effect":"spin"})");
  const json::Value added = snapshot_deck(session);
  const std::string id = first_slide(added).get("animations")->as_array().front().get("id")->as_string();
  take(session, "animation_trigger", R"({"slideId":")" + slide + R"(","animationId":")" + id + R"(","elementId":")" + second + R"("})");
  const json::Value shown = snapshot_deck(session);
  const json::Value read = saved_and_reopened(session);
  ASSERT_TRUE(read.is_object());
  // The effects in list order, and the same per sequence: the click sequence, then the trigger's.
  const auto orders = [](const json::Value& deck) {
    std::string listed, clicks, triggered;
    for (const json::Value& a : first_slide(deck).get("animations")->as_array()) {
      listed += field(a, "effect") + " ";
      (a.get("triggeredBy") != nullptr && !a.get("triggeredBy")->is_null() ? triggered : clicks) += field(a, "effect") + " ";
    }
    return std::pair(listed, clicks + "| " + triggered);
  };
  EXPECT_EQ(orders(shown).first, R"("credits" "fade" "spin" )");
  EXPECT_EQ(orders(read).first, R"("fade" "spin" "credits" )");
  EXPECT_EQ(orders(read).second, orders(shown).second);
}

}  // namespace
}  // namespace slides::cli
