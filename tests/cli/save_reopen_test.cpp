// Single edits whose result a saved package must read back exactly as the
// session shows it: the name of a layout, the colour of a gradient line, a
// comment whose element is gone, the names of new frames and the look of an
// empty text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "base/base64.h"
#include "base/json/parse.h"
#include "base/json/write.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "support/test_support.h"

namespace slides::cli {
namespace {

using roundtrip::expect_save_keeps_deck;
using roundtrip::ok;
using roundtrip::reply;
using roundtrip::request;
using roundtrip::snapshot_deck;

json::Object params(std::string_view text) {
  auto value = json::parse(text);
  EXPECT_TRUE(value.ok()) << text;
  return value.ok() && value.value().is_object() ? value.value().as_object() : json::Object{};
}

// Runs one request that must be taken; its answer.
json::Value take(Session& session, std::string op, std::string_view text) {
  const json::Value answer = reply(session, request(op, params(text)));
  EXPECT_TRUE(ok(answer)) << op << " " << text << "\n" << json::to_compact(answer).substr(0, 600);
  return answer;
}

// Inserts the element (its JSON) on the slide; the id it was given.
std::string insert_element(Session& session, const std::string& slide, std::string_view element) {
  const json::Value inserted =
      take(session, "element_insert", R"({"slideId":")" + slide + R"(","element":)" + std::string(element) + "}");
  const json::Value* made = inserted.get("element");
  return made != nullptr && made->get("id") != nullptr ? made->get("id")->as_string() : std::string();
}

// The deck a save of the session reads back as; the save must note nothing.
json::Value saved_and_reopened(Session& session) {
  const json::Value saved = reply(session, request("deck_save", {}));
  EXPECT_TRUE(ok(saved)) << json::to_compact(saved).substr(0, 600);
  const json::Value* unsaved = saved.get("unsaved");
  EXPECT_TRUE(unsaved == nullptr || (unsaved->is_array() && unsaved->as_array().empty()))
      << json::to_compact(*unsaved);
  const json::Value* data = saved.get("data");
  if (data == nullptr || !data->is_string()) return json::Value(nullptr);
  auto bytes = base64::decode(data->as_string());
  EXPECT_TRUE(bytes.ok());
  auto reopened = open_session(bytes.value(), "saved", std::nullopt);
  EXPECT_TRUE(reopened.ok());
  if (!reopened.ok()) return json::Value(nullptr);
  Session again = std::move(reopened).value();
  return snapshot_deck(again);
}

Session new_deck() {
  Session session = new_session();
  EXPECT_TRUE(ok(reply(session, request("deck_new", {}))));
  EXPECT_TRUE(ok(reply(session, request("slide_add", {}))));
  return session;
}

const json::Value& first_slide(const json::Value& deck) { return deck.get("slides")->as_array().front(); }

// The first slide's elements as the session shows them and as the deck it
// saves reads them back; none when the saved deck does not reopen.
std::pair<json::Array, json::Array> first_slide_elements_shown_and_saved(Session& session) {
  const json::Value shown = snapshot_deck(session);
  const json::Value read = saved_and_reopened(session);
  if (!read.is_object()) {
    ADD_FAILURE() << "the saved deck does not reopen";
    return {};
  }
  return {first_slide(shown).get("elements")->as_array(), first_slide(read).get("elements")->as_array()};
}

std::string slide_id(const json::Value& deck) { return first_slide(deck).get("id")->as_string(); }

// The slide's element with that id; null when it has none.
json::Value element_of(const json::Value& deck, const std::string& id) {
  for (const json::Value& element : first_slide(deck).get("elements")->as_array()) {
    if (element.get("id")->as_string() == id) return element;
  }
  ADD_FAILURE() << "no element " << id;
  return json::Value(nullptr);
}

std::string field(const json::Value& value, std::string_view key) {
  const json::Value* member = value.is_object() ? value.get(key) : nullptr;
  return member ? json::to_compact(*member) : "-";
}

TEST(SaveReopen, ALayoutInsertedOrRenamedWithAnEmptyNameKeepsItsName) {
  Session session = new_deck();
  const json::Value inserted = take(session, "layout_insert", R"({"name":""})");
  const std::string id = inserted.get("layout")->get("id")->as_string();
  const json::Value shown = snapshot_deck(session);
  const json::Value read = saved_and_reopened(session);
  ASSERT_TRUE(read.is_object());
  EXPECT_EQ(field(shown, "layouts"), field(read, "layouts"));
  bool found = false;
  for (const json::Value& layout : read.get("layouts")->as_array()) {
    if (layout.get("id")->as_string() == id) found = layout.get("name")->as_string() == id;
  }
  EXPECT_TRUE(found) << field(read, "layouts");
}

TEST(SaveReopen, AGradientLineOverASolidOneReadsBackWithItsFirstStop) {
  Session session = new_deck();
  const std::string slide = slide_id(snapshot_deck(session));
  const std::string id = insert_element(
      session, slide,
      R"({"kind":"shape","preset":"rect","transform":{"x":914400,"y":914400,"width":1828800,"height":914400,"rotation":0},"fill":"#4472C4","text":"x"})");
  take(session, "element_update",
       R"({"slideId":")" + slide + R"(","elementId":")" + id + R"(","line":{"width":25400,"color":"#FF0000"}})");
  take(session, "shape_gradient_line",
       R"({"slideId":")" + slide + R"(","elementId":")" + id +
           R"(","gradient":{"angle":90,"scaled":false,"stops":[{"position":0,"color":"#00FF00"},{"position":100,"color":"#0000FF"}]}})");
  const json::Value shown = element_of(snapshot_deck(session), id);
  EXPECT_EQ(field(shown, "line"), R"({"color":"#00FF00","dash":"solid","width":25400})");
  const json::Value read = saved_and_reopened(session);
  ASSERT_TRUE(read.is_object());
  const json::Value back = element_of(read, id);
  for (std::string_view key : {"line", "lineTheme", "lineGradient"}) EXPECT_EQ(field(shown, key), field(back, key)) << key;
}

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

// New frames read back with the title they have or none: an inserted chart,
// equation and diagram have none, their pasted copies the title they were
// given; a chart title the chart markup cannot show (blank) is none in the
// session too.
TEST(SaveReopen, FramesKeepTheirTitlesOrNone) {
  Session session = new_deck();
  const std::string slide = slide_id(snapshot_deck(session));
  take(session, "chart_insert", R"({"slideId":")" + slide + R"("})");
  take(session, "equation_insert", R"({"slideId":")" + slide + R"(","text":"x^2"})");
  take(session, "smartart_insert", R"({"slideId":")" + slide + R"("})");
  json::Array copies;
  const json::Value inserted = snapshot_deck(session);
  for (const json::Value& element : first_slide(inserted).get("elements")->as_array()) {
    const json::Value* kind = element.get("kind");
    if (kind == nullptr || kind->as_string() != "opaque") continue;
    json::Value copy = element;
    copy.as_object().insert_or_assign("title", json::Value("Named " + element.get("part")->as_string()));
    copies.push_back(std::move(copy));
  }
  ASSERT_EQ(copies.size(), 3u);
  json::Value blank = copies.front();
  ASSERT_TRUE(blank.get("chart") != nullptr && blank.get("chart")->is_object());
  blank.as_object().find("chart")->as_object().insert_or_assign("title", json::Value(" \t"));
  copies.push_back(std::move(blank));
  json::Object paste{{"slideId", json::Value(slide)}, {"elements", json::Value(std::move(copies))}};
  ASSERT_TRUE(ok(reply(session, request("element_paste", std::move(paste)))));
  const auto [before, after] = first_slide_elements_shown_and_saved(session);
  ASSERT_EQ(before.size(), after.size());
  size_t titled = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    if (field(before[i], "title").find("Named") != std::string::npos) ++titled;
    EXPECT_EQ(field(before[i], "title"), field(after[i], "title")) << i;
  }
  EXPECT_EQ(titled, 4u);
  EXPECT_EQ(field(*before.back().get("chart"), "title"), "-");
  EXPECT_EQ(field(*before.back().get("chart"), "title"), field(*after.back().get("chart"), "title"));
}

// An empty text keeps the look of its one formatting run (the colour and
// flags its first typed character will take), and a pasted text's runs state
// what differs from its style, as they read back.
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
    for (std::string_view key : {"text", "runs"}) EXPECT_EQ(field(before[i], key), field(after[i], key)) << i << " " << key;
  }
}

// A design's layout placeholder without a size of its own shows what a slide
// placeholder bound to it reads back once saved: its master placeholder's size
// before its master text style's. In test_slides.pptx the master's body
// placeholder states 28 points and its body text style 32; a new slide on each
// layout after a theme change keeps the look the session showed.
TEST(SaveReopen, SlidesOnLayoutsOfANewDesignKeepTheSizesTheirMasterPlaceholdersGive) {
  const std::optional<std::string> shared = slides::testing::shared_dir();
  const std::string path = shared ? *shared + "/corpus/decks/test_slides.pptx" : std::string();
  if (path.empty() || !std::filesystem::is_regular_file(path)) GTEST_SKIP() << "no test_slides.pptx in the corpus";
  auto opened = open_session(slides::testing::read_file(path), "corpus", std::nullopt);
  ASSERT_TRUE(opened.ok());
  Session session = std::move(opened).value();
  take(session, "theme_apply", R"({"themeId":"office-2013-2022-theme"})");
  std::string trail = "test_slides.pptx, theme_apply office-2013-2022-theme, slide_add on";
  const json::Value shown = snapshot_deck(session);
  for (const json::Value& layout : shown.get("layouts")->as_array()) {
    const std::string id = layout.get("id")->as_string();
    take(session, "slide_add", R"({"layoutId":")" + id + R"("})");
    trail += " " + id;
  }
  expect_save_keeps_deck(session, trail);
}

}  // namespace
}  // namespace slides::cli
