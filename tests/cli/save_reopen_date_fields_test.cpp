// Date fields, each saved and opened again: a date field that keeps its own
// colour beside a theme colour of the same value, and a date field without
// text: the saved package must read back exactly what the session shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/base64.h"
#include "base/json/write.h"
#include "cli/save_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"

namespace slides::cli {
namespace {

using roundtrip::ok;
using roundtrip::take;
using roundtrip::reply;
using roundtrip::request;
using roundtrip::snapshot_deck;
using save_reopen::insert_element;
using save_reopen::saved_session;
using save_reopen::new_deck;
using save_reopen::first_slide;
using save_reopen::slide_id;
using save_reopen::element_of;
using save_reopen::field;

// The colour each character shows and the theme colour it follows: the run's
// own, else the style's.
std::vector<std::string> character_colours(const json::Value& element) {
  const json::Value* style = element.get("style");
  std::vector<std::string> out;
  for (const json::Value& run : element.get("runs")->as_array()) {
    const bool own = run.get("color") != nullptr;
    const json::Value& from = own ? run : *style;
    for (size_t i = 0; i < run.get("text")->as_string().size(); ++i) {
      out.push_back(field(from, "color") + " " + field(from, "colorTheme"));
    }
  }
  return out;
}

// A date whose field the user gave a fixed white, on a master whose colour
// map shows tx1 as white too, stays a fixed white: the saved field carries
// the colour, and the reopened deck does not link it to the theme.
TEST(SaveReopen, ADateFieldKeepsItsOwnColourBesideAThemeColourOfTheSameValue) {
  Session session = new_deck();
  const std::string slide = slide_id(snapshot_deck(session));
  take(session, "background_apply", R"({"style":4})");
  take(session, "header_footer_set", R"({"date":{"text":"today","field":"datetime4"},"slideIds":[")" + slide + R"("]})");
  std::string date;
  const json::Value dated = snapshot_deck(session);
  for (const json::Value& element : first_slide(dated).get("elements")->as_array()) {
    if (field(element, "placeholder") == R"("date")") date = element.get("id")->as_string();
  }
  ASSERT_FALSE(date.empty());
  take(session, "shape_style", R"({"slideId":")" + slide + R"(","elementIds":[")" + date + R"("],"style":10})");
  const json::Value shown = element_of(snapshot_deck(session), date);
  // The field takes the tile's colour, as the style does.
  ASSERT_EQ(field(shown, "runs"), R"([{"color":"#FFFFFF","field":"datetime4","text":"today"}])");
  ASSERT_EQ(field(*shown.get("style"), "color"), R"("#FFFFFF")");
  ASSERT_EQ(shown.get("style")->get("colorTheme"), nullptr);

  // The background style's name is not saved (its colour map is); nothing else is noted.
  const json::Value saved = reply(session, request("deck_save", {}));
  ASSERT_TRUE(ok(saved));
  for (const json::Value& note : saved.get("unsaved")->as_array()) {
    EXPECT_EQ(field(note, "kind"), R"("background-style")") << json::to_compact(note);
  }
  auto bytes = base64::decode(saved.get("data")->as_string());
  ASSERT_TRUE(bytes.ok());
  auto reopened = open_session(bytes.value(), "saved", std::nullopt);
  ASSERT_TRUE(reopened.ok());
  Session again = std::move(reopened).value();
  const json::Value back = element_of(snapshot_deck(again), date);
  EXPECT_EQ(character_colours(shown), character_colours(back)) << json::to_compact(back);
  EXPECT_EQ(character_colours(back).front(), R"("#FFFFFF" -)");
}

// A read date placeholder that holds an empty field alone, given a gallery
// style: the field is what a read takes the text's look from, so it carries
// the style's new colour (its paragraph end does not).
TEST(SaveReopen, AnEmptyDateFieldOfAReadDeckKeepsTheColourOfAGalleryStyle) {
  Session made = new_deck();
  const std::string slide = slide_id(snapshot_deck(made));
  take(made, "header_footer_set",
       R"({"slideIds":[")" + slide + R"("],"date":{"text":"","field":"datetime1"},"footer":null,"number":false,"skipTitle":false})");
  std::optional<Session> read = saved_session(made);
  ASSERT_TRUE(read);
  const json::Value opened = snapshot_deck(*read);
  const std::string read_slide = slide_id(opened);
  std::string date;
  for (const json::Value& element : first_slide(opened).get("elements")->as_array()) {
    if (field(element, "placeholder") == R"("date")") date = element.get("id")->as_string();
  }
  ASSERT_FALSE(date.empty());
  take(*read, "shape_style", R"({"slideId":")" + read_slide + R"(","elementIds":[")" + date + R"("],"style":12})");
  const json::Value shown = element_of(snapshot_deck(*read), date);
  ASSERT_EQ(field(shown, "runs"), R"([{"field":"datetime1","text":""}])");
  ASSERT_EQ(field(*shown.get("style"), "color"), R"("#FFFFFF")");
  std::optional<Session> again = saved_session(*read);
  ASSERT_TRUE(again);
  const json::Value back = element_of(snapshot_deck(*again), date);
  EXPECT_EQ(field(*back.get("style"), "color"), R"("#FFFFFF")") << json::to_compact(back);
  EXPECT_EQ(field(*back.get("style"), "colorTheme"), "-") << json::to_compact(back);
}

// A date field whose text is empty is still a field (a viewer works the date
// out again): it reads back as the session shows it beside a field with text
// and a field that follows other text, after undo and redo, and through a
// second save.
TEST(SaveReopen, ADateFieldWithoutTextReadsBackAsAField) {
  Session session = new_session();
  take(session, "deck_new", R"({"title":"T","themeId":"plum"})");
  const std::string slide = slide_id(snapshot_deck(session));
  const std::string page = insert_element(
      session, slide,
      R"({"kind":"text","text":"Page ","transform":{"x":25400,"y":25400,"width":1828800,"height":457200,"rotation":0}})");
  take(session, "field_insert", R"({"slideId":")" + slide + R"(","elementId":")" + page + R"(","field":"slidenum","at":5})");
  take(session, "header_footer_set",
       R"({"slideIds":[")" + slide + R"("],"date":{"text":"","field":"datetime1"},"footer":null,"number":true,"skipTitle":false})");

  // Each placeholder's runs, keyed by kind, and the runs of the page text.
  const auto runs_of_interest = [&page](const json::Value& deck) {
    std::vector<std::string> out;
    for (const json::Value& element : first_slide(deck).get("elements")->as_array()) {
      const std::string placeholder = field(element, "placeholder");
      if (placeholder == R"("date")" || placeholder == R"("number")" || element.get("id")->as_string() == page) {
        out.push_back(placeholder + " " + field(element, "text") + " " + field(element, "runs"));
      }
    }
    return out;
  };
  const std::vector<std::string> expected = {
      R"("date" "" [{"field":"datetime1","text":""}])",
      R"("number" "1" [{"field":"slidenum","text":"1"}])",
      R"(null "Page 1" [{"text":"Page "},{"field":"slidenum","text":"1"}])",
  };
  const json::Value shown = snapshot_deck(session);
  std::vector<std::string> got = runs_of_interest(shown);
  std::sort(got.begin(), got.end());
  ASSERT_EQ(got, expected);

  take(session, "history_undo", "{}");
  take(session, "history_redo", "{}");
  ASSERT_EQ(json::to_compact(*first_slide(snapshot_deck(session)).get("elements")),
            json::to_compact(*first_slide(shown).get("elements")));
  std::optional<Session> once = saved_session(session);
  ASSERT_TRUE(once);
  const json::Value read = snapshot_deck(*once);
  EXPECT_EQ(json::to_compact(*first_slide(read).get("elements")), json::to_compact(*first_slide(shown).get("elements")));
  std::optional<Session> twice = saved_session(*once);
  ASSERT_TRUE(twice);
  EXPECT_EQ(json::to_compact(*first_slide(snapshot_deck(*twice)).get("elements")),
            json::to_compact(*first_slide(read).get("elements")));
}

}  // namespace
}  // namespace slides::cli
