// Lines, frames and media, each saved and opened again: the colour of a
// gradient line, the names of new charts, equations and diagrams and of their
// pasted copies, and the ids of new caption tracks: the saved package must
// read back exactly what the session shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/base64.h"
#include "base/guids.h"
#include "base/json/parse.h"
#include "base/json/write.h"
#include "cli/save_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "support/media_bytes.h"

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

// New caption tracks are named "track" and the counter in the session, and a
// save keeps them under the GUIDs of those names: the tracks read back with
// them, keep them through a second save, and a track added after reopening
// (the counter starts afresh, so its name may be one the first session gave)
// is saved under a GUID of its own beside them.
TEST(SaveReopen, NewCaptionTracksAreCountedAndSavedUnderDistinctGuids) {
  Session session = new_deck();
  const std::string slide = slide_id(snapshot_deck(session));
  const std::string video = base64::encode(slides::testing::mp4_bytes("isom", ""));
  const std::string poster = base64::encode(slides::testing::png_bytes(16, 9));
  const json::Value inserted = take(session, "media_insert",
                                    R"({"slideId":")" + slide + R"(","name":"clip","kind":"video","data":")" + video +
                                        R"(","poster":")" + poster + R"("})");
  const std::string media = inserted.get("element")->get("id")->as_string();
  const std::string target = R"({"slideId":")" + slide + R"(","elementId":")" + media + R"(",)";
  take(session, "media_captions",
       target + R"("tracks":[{"label":"English","lang":"en","vtt":"WEBVTT\n\n00:00.000 --> 00:01.000\nhi"},)"
                R"({"label":"Deutsch","lang":"de","vtt":"WEBVTT\n\n00:00.000 --> 00:01.000\nhallo"}]})");
  // The tracks' ids, and each track without its id.
  struct Tracks {
    std::vector<std::string> ids;
    std::vector<std::string> rest;
  };
  auto tracks_of = [&media](const json::Value& deck) {
    Tracks out;
    if (!deck.is_object()) return out;
    const json::Value element = element_of(deck, media);
    const json::Value* link = element.is_object() ? element.get("media") : nullptr;
    const json::Value* captions = link != nullptr ? link->get("captions") : nullptr;
    if (captions == nullptr || !captions->is_array()) return out;
    for (const json::Value& track : captions->as_array()) {
      out.ids.push_back(track.get("id")->as_string());
      json::Value rest = track;
      rest.as_object().erase("id");
      out.rest.push_back(json::to_compact(rest));
    }
    return out;
  };
  const Tracks shown = tracks_of(snapshot_deck(session));
  ASSERT_EQ(shown.ids.size(), 2u);
  std::vector<std::string> guids_of_shown;
  for (const std::string& id : shown.ids) {
    EXPECT_TRUE(id.starts_with("track") && id.size() > 5 && id.find_first_not_of("0123456789", 5) == std::string::npos) << id;
    guids_of_shown.push_back(guids::guid_from_id(id));
  }
  const Tracks read = tracks_of(saved_and_reopened(session));
  EXPECT_EQ(read.ids, guids_of_shown);
  EXPECT_EQ(read.rest, shown.rest);

  take(session, "history_undo", "{}");
  take(session, "history_redo", "{}");
  EXPECT_EQ(tracks_of(snapshot_deck(session)).ids, shown.ids);
  std::optional<Session> reopened = saved_session(session);
  ASSERT_TRUE(reopened.has_value());
  EXPECT_EQ(tracks_of(snapshot_deck(*reopened)).ids, guids_of_shown);
  EXPECT_EQ(tracks_of(saved_and_reopened(*reopened)).ids, guids_of_shown);

  // The reopened deck's counter gives the new track a name the first session
  // gave too; the saved ids stay distinct.
  const json::Value again = snapshot_deck(*reopened);
  const json::Value link = *element_of(again, media).get("media");
  json::Array sent;
  for (const json::Value& track : link.get("captions")->as_array()) {
    json::Value item = track;
    item.as_object().erase("id");
    sent.push_back(std::move(item));
  }
  sent.push_back(json::parse(R"({"label":"Suomi","lang":"fi","vtt":"WEBVTT\n\n00:00.000 --> 00:01.000\nhei"})").value());
  take(*reopened, "media_captions", target + R"("tracks":)" + json::to_compact(json::Value(std::move(sent))) + "}");
  const Tracks added = tracks_of(snapshot_deck(*reopened));
  ASSERT_EQ(added.ids.size(), 3u);
  EXPECT_TRUE(std::find(shown.ids.begin(), shown.ids.end(), added.ids[2]) != shown.ids.end()) << added.ids[2];
  const Tracks saved = tracks_of(saved_and_reopened(*reopened));
  ASSERT_EQ(saved.ids.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(saved.ids.begin(), saved.ids.begin() + 2), guids_of_shown);
  EXPECT_NE(saved.ids[2], saved.ids[0]);
  EXPECT_NE(saved.ids[2], saved.ids[1]);
  EXPECT_EQ(saved.rest, added.rest);
}

}  // namespace
}  // namespace slides::cli
