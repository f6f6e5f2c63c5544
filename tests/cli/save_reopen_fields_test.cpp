// Fields, each saved and opened again: a date field that keeps its own colour
// beside a theme colour of the same value, texts of fields alone (formatted in
// a group too) and a date field without text: the saved package must read back
// exactly what the session shows.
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
using save_reopen::saved_and_reopened;
using save_reopen::new_deck;
using save_reopen::first_slide;
using save_reopen::first_slide_elements_shown_and_saved;
using save_reopen::slide_id;
using save_reopen::element_of;
using save_reopen::field;
using save_reopen::character_looks;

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

// A text of fields alone reads back with the look it shows: a pasted slide
// number, a pasted date that shows no value yet, and a slide number put into
// empty texts that keep a look of their own (a bold colour, a size, a font).
TEST(SaveReopen, ATextOfFieldsAloneReadsBackAsShown) {
  Session session = new_deck();
  const std::string slide = slide_id(snapshot_deck(session));
  const std::string box = R"("transform":{"x":25400,"y":25400,"width":1828800,"height":457200,"rotation":0})";
  const std::string texts[] = {
      R"("placeholder":"number","style":{"color":"#000000","fontFamily":"Segoe UI","fontSize":12.0},)"
      R"("text":"1","runs":[{"field":"slidenum","text":"1"}])",
      R"("text":"12","runs":[{"field":"slidenum","text":"1","size":30},{"text":"2","size":30}])",
      R"("text":"","runs":[{"field":"datetime1","text":"","size":12,"color":"#898989"}])",
      R"("text":"","runs":[{"text":"","color":"#00FF00","size":44,"bold":true}])",
      R"("text":"","runs":[{"text":"","size":44,"font":"Georgia"}])",
  };
  std::string elements;
  for (const std::string& text : texts) {
    elements += std::string(elements.empty() ? "" : ",") + R"({"kind":"text",)" + box + "," + text + "}";
  }
  take(session, "element_paste", R"({"slideId":")" + slide + R"(","elements":[)" + elements + "]}");
  const json::Value pasted = snapshot_deck(session);
  const json::Array& all = first_slide(pasted).get("elements")->as_array();
  ASSERT_GE(all.size(), std::size(texts));
  for (size_t i = all.size() - 2; i < all.size(); ++i) {
    take(session, "field_insert",
         R"({"slideId":")" + slide + R"(","elementId":")" + all[i].get("id")->as_string() +
             R"(","field":"slidenum","at":0})");
  }
  const auto [before, after] = first_slide_elements_shown_and_saved(session);
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = before.size() - std::size(texts); i < before.size(); ++i) {
    const std::string& given = texts[i + std::size(texts) - before.size()];
    EXPECT_EQ(field(before[i], "text"), field(after[i], "text")) << given;
    EXPECT_EQ(character_looks(before[i]), character_looks(after[i])) << given;
  }
}

// Pasted copies of a slide-number placeholder are text boxes of fields alone;
// grouped with another text and given a size (a set one, a grown one), each
// reads back with the look it shows.
TEST(SaveReopen, AFormattedTextOfFieldsAloneInAGroupReadsBackAsShown) {
  Session session = new_deck();
  const std::string slide = slide_id(snapshot_deck(session));
  const std::string copy =
      R"({"kind":"text","placeholder":"number","style":{"color":"#000000","fontFamily":"Segoe UI","fontSize":12.0},)"
      R"("transform":{"x":25400,"y":25400,"width":1828800,"height":457200,"rotation":0},)"
      R"("text":"11","runs":[{"field":"slidenum","text":"1"},{"field":"slidenum","text":"1"}]})";
  const std::string formats[] = {
      R"("format":{"size":24})",
      R"("format":{"size":"grow"})",
  };
  const json::Value pasted = take(session, "element_paste",
                                  R"({"slideId":")" + slide + R"(","elements":[)" + copy + "," + copy + "]}");
  std::vector<std::string> ids;
  for (const json::Value& element : pasted.get("elements")->as_array()) ids.push_back(element.get("id")->as_string());
  ASSERT_EQ(ids.size(), std::size(formats));
  const std::string other = insert_element(
      session, slide, R"({"kind":"text","text":"Page","transform":{"x":0,"y":600000,"width":900000,"height":300000,"rotation":0}})");
  take(session, "element_group",
       R"({"slideId":")" + slide + R"(","elementIds":[")" + ids[0] + R"(",")" + ids[1] + R"(",")" + other + R"("]})");
  for (size_t i = 0; i < ids.size(); ++i) {
    take(session, "text_format", R"({"slideId":")" + slide + R"(","elementId":")" + ids[i] + R"(",)" + formats[i] + "}");
  }
  const json::Value shown = snapshot_deck(session);
  const json::Value read = saved_and_reopened(session);
  ASSERT_TRUE(read.is_object());
  for (size_t i = 0; i < ids.size(); ++i) {
    const json::Value before = element_of(shown, ids[i]);
    const json::Value after = element_of(read, ids[i]);
    for (std::string_view key : {"text", "groupId"}) EXPECT_EQ(field(before, key), field(after, key)) << formats[i];
    EXPECT_EQ(character_looks(before), character_looks(after)) << formats[i];
  }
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
