// Lines and frames, each saved and opened again: the colour of a gradient line
// over a solid one, and the names of new charts, equations and diagrams and of
// their pasted copies: the saved package must read back exactly what the
// session shows.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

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
using save_reopen::saved_and_reopened;
using save_reopen::new_deck;
using save_reopen::first_slide;
using save_reopen::first_slide_elements_shown_and_saved;
using save_reopen::slide_id;
using save_reopen::element_of;
using save_reopen::field;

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

// New frames are named "Chart {shape id}", "Diagram {shape id}" or
// "Equation {shape id}", which read back as their titles, and a frame with a
// title is named by it: an inserted chart, equation and diagram read back with
// their default names, their pasted copies with the title they were given; a
// chart title the chart markup cannot show (blank) is none in the session too.
// The diagram's inner shapes read back numbered under the diagram's name.
TEST(SaveReopen, FramesKeepTheirTitlesOrTheirDefaultNames) {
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
  const std::map<std::string, std::string> words = {{"chart", "Chart "}, {"equation", "Equation "}, {"smartart", "Diagram "}};
  size_t titled = 0;
  size_t named = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    const json::Value* part = before[i].get("part");
    if (part == nullptr) continue;
    if (field(before[i], "title").find("Named") != std::string::npos) {
      ++titled;
      EXPECT_EQ(field(before[i], "title"), field(after[i], "title")) << i;
      continue;
    }
    EXPECT_EQ(field(before[i], "title"), "-") << i;
    const json::Value* title = after[i].get("title");
    ASSERT_TRUE(title != nullptr && title->is_string()) << i;
    const std::string& word = words.at(part->as_string());
    ASSERT_TRUE(title->as_string().starts_with(word)) << title->as_string();
    const std::string number = title->as_string().substr(word.size());
    EXPECT_TRUE(!number.empty() && number.find_first_not_of("0123456789") == std::string::npos) << title->as_string();
    ++named;
    if (part->as_string() != "smartart") continue;
    const json::Value* shapes = after[i].get("shapes");
    ASSERT_TRUE(shapes != nullptr && !shapes->as_array().empty());
    for (const json::Value& shape : shapes->as_array()) {
      EXPECT_TRUE(shape.get("id")->as_string().starts_with(slide + "-" + title->as_string() + "-")) << field(shape, "id");
    }
  }
  EXPECT_EQ(titled, 4u);
  EXPECT_EQ(named, 3u);
  EXPECT_EQ(field(*before.back().get("chart"), "title"), "-");
  EXPECT_EQ(field(*before.back().get("chart"), "title"), field(*after.back().get("chart"), "title"));
}

}  // namespace
}  // namespace slides::cli
