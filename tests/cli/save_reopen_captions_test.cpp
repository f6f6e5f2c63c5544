// The caption tracks of a video, saved and opened again: new tracks are counted
// in the session and saved under GUIDs of their own, which they keep through
// a second save and beside a track added after the reopening.
#include <gtest/gtest.h>

#include <algorithm>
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

using roundtrip::take;
using roundtrip::snapshot_deck;
using save_reopen::saved_session;
using save_reopen::saved_and_reopened;
using save_reopen::new_deck;
using save_reopen::slide_id;
using save_reopen::element_of;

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
