/*
 * Tests the requests that insert, trim, caption, bookmark and start video and sound on a slide,
 * and the media store that names, measures and keeps their bytes. Requests go through probe as
 * JSON text and come back either as one member of the answer in compact form or as a refusal
 * "code: reason", so expected values are plain strings. The rows of a table run in order on one
 * document: ids, part numbers, trims and bookmarks left by one row are the starting point of the
 * next, so rows cannot be moved freely. Where it matters that nothing was recorded, the size of
 * the undo stack is compared before and after the request.
 */
#include <gtest/gtest.h>

#include "base/format.h"
#include "base/guids.h"
#include "document/media_in_use.h"
#include "document/media_store.h"
#include "document/media_uploads.h"
#include "edit_fixture.h"
#include "support/media_bytes.h"

namespace slides::document {
namespace {

using namespace slides::testing;
using slides::document::testing::b64;
using slides::document::testing::compact;
using testing::edit_document;
using testing::picture;
using testing::probe;
using testing::shape;
using testing::text_box;
using testing::video_link;

// The box is 4:3, the same shape as the 320x240 poster used below, so a video fitted into the
// placeholder fills it exactly and its expected transform equals these numbers.
const model::Transform kBody{1000000, 1000000, 4000000, 3000000, 0};

// One element for each situation the tests need: an empty body placeholder (20), a shape that
// holds no media (21), a picture linked to a video (22), a picture without one (23) and a body
// placeholder that already has text (24). The highest id is slide2-24, so the first inserted
// element becomes slide2-25; adding an element here shifts the ids expected below.
CoreDocument media_document() {
  return edit_document({text_box("slide2-20", "", kBody, model::PlaceholderKind::Body), shape("slide2-21"),
                        picture("slide2-22", video_link()), picture("slide2-23"),
                        text_box("slide2-24", "full", kBody, model::PlaceholderKind::Body)});
}

// Takes raw bytes for data and poster and encodes them itself, so a caller that wants broken
// base64 has to write its JSON by hand. The extra text is pasted unescaped before the closing
// brace and must therefore bring its own leading comma, as in ,"placeholderId":"slide2-20".
std::string insert_params(std::string_view kind, std::string_view data, std::string_view poster,
                          std::string_view extra = "") {
  // The last placeholder stands directly against the closing brace of the object; an empty extra
  // leaves valid JSON behind.
  return fill(R"({"slideId":"slide2","name":"clip","kind":"{}","data":"{}","poster":"{}"{}})", kind, b64(data), b64(poster),
              extra);
}

// Ids, part names and the reuse of bytes all depend on the order of the rows, because the four
// inserts share one document.
TEST(MediaInsert, PlacesVideoAndSoundAndStoresTheBytesOnce) {
  CoreDocument document = media_document();
  const std::string video = mp4_bytes("isom", mp4_box("mvhd", mvhd0(1000, 5000)));
  const std::string sound = wav_bytes(wav_chunk("fmt ", wav_fmt(1000), 16) + wav_chunk("data", "", 3000));
  const std::string poster = png_bytes(320, 240);
  struct Case {
    std::string params;
    std::string element;
  };
  // At 12700 EMU a pixel the 320x240 poster becomes 4064000x3048000, and centring on a
  // 12192000x6858000 page gives x = (12192000 - 4064000) / 2 = 4064000 and y = (6858000 - 3048000)
  // / 2 = 1905000. The sound's square is 812800 wide whatever the poster measures: 2000x2000
  // pixels would be 25400000, wider than the page. Media and posters draw numbers from one
  // counter, hence media1, image2, media3, image4.
  const Case cases[] = {
      // A small poster keeps a point a pixel, centred on the page.
      {insert_params("video", video, poster),
       R"({"groupId":null,"id":"slide2-25","kind":"picture","lockAspect":true,"media":{"kind":"video","mediaId":"/ppt/media/media1.mp4","volume":80000},"mediaId":"/ppt/media/image2.png","transform":{"height":3048000,"rotation":0.0,"width":4064000,"x":4064000,"y":1905000}})"},
      // The same bytes again: the stored media and poster are reused.
      {insert_params("video", video, poster, R"(,"box":{"x":10,"y":20,"width":30.0,"height":40,"rotation":90})"),
       R"({"groupId":null,"id":"slide2-26","kind":"picture","lockAspect":true,"media":{"kind":"video","mediaId":"/ppt/media/media1.mp4","volume":80000},"mediaId":"/ppt/media/image2.png","transform":{"height":40,"rotation":90.0,"width":30,"x":10,"y":20}})"},
      // A sound gets the icon square in the middle of the page.
      {insert_params("audio", sound, png_bytes(2000, 2000)),
       R"({"groupId":null,"id":"slide2-27","kind":"picture","lockAspect":true,"media":{"kind":"audio","mediaId":"/ppt/media/media3.wav","volume":80000},"mediaId":"/ppt/media/image4.png","transform":{"height":812800,"rotation":0.0,"width":812800,"x":5689600,"y":3022600}})"},
      // In a placeholder the video is fitted to its box and takes its place.
      {insert_params("video", video, poster, R"(,"placeholderId":"slide2-20")"),
       R"({"groupId":null,"id":"slide2-28","kind":"picture","lockAspect":true,"media":{"kind":"video","mediaId":"/ppt/media/media1.mp4","volume":80000},"mediaId":"/ppt/media/image2.png","transform":{"height":3000000,"rotation":0.0,"width":4000000,"x":1000000,"y":1000000}})"},
  };
  // image1.png belongs to the source package: new names keep clear of it.
  document.package_parts.insert("/ppt/media/image1.png");
  // A reference, not a copy: the checks after the loop use it to see the list as the inserts left
  // it.
  const auto& elements = document.deck->slides[0].elements;
  // The position has to be taken before the inserts, since the last one removes slide2-20 and it
  // could not be looked up afterwards.
  const size_t placeholder_at = static_cast<size_t>(
      std::find_if(elements.begin(), elements.end(), [](const auto& e) { return model::element_id(e) == "slide2-20"; }) -
      elements.begin());
  // The third argument picks the member of the answer that is compared.
  for (const Case& c : cases) EXPECT_EQ(probe(document, "media_insert", c.params, "element"), c.element);
  // Four inserts carry eight byte strings, but only four differ: the video, its poster, the sound
  // and its poster.
  EXPECT_EQ(document.media.size(), 4u);
  // Ordinary inserts append, so slide2-27 stays last; slide2-28 was inserted later but went into
  // the placeholder's slot in the drawing order.
  EXPECT_EQ(model::element_id(elements.back()), "slide2-27");
  EXPECT_EQ(model::element_id(elements[placeholder_at]), "slide2-28");
}

// A "play" added to a medium inserted in this session lasts as long as the
// medium, measured from the bytes the session holds; a medium whose length
// cannot be measured plays the fallback 500 ms.
TEST(MediaInsert, PlayOnAMediumInsertedInTheSessionLastsItsLength) {
  // The three videos go into one document, each followed by a play animation on the element just
  // created.
  CoreDocument document = media_document();
  const std::string poster = png_bytes(320, 240);
  struct Case {
    std::string video;
    std::string duration;
  };
  // The length is the mvhd duration divided by its timescale: 7200 / 600 = 12 seconds, so 12000
  // ms. A timescale other than 1000 shows that the units are converted and not copied. The last
  // file has no mvhd box and so nothing to measure.
  const Case cases[] = {
      {mp4_bytes("isom", mp4_box("mvhd", mvhd0(1000, 5000))), R"("duration":5000)"},
      {mp4_bytes("isom", mp4_box("mvhd", mvhd0(600, 7200))), R"("duration":12000)"},
      {mp4_bytes("isom", ""), R"("duration":500)"},
  };
  // The new id is read from the answer and not written down, so these rows do not depend on how
  // many elements the deck starts with.
  for (const Case& c : cases) {
    const std::string element = probe(document, "media_insert", insert_params("video", c.video, poster), "element");
    // The search text is six characters long and includes the opening quote of the key, so it
    // matches neither "groupId" nor "mediaId". The id then runs from at + 6 up to the next quote.
    const size_t at = element.find(R"("id":")");
    ASSERT_NE(at, std::string::npos) << element;
    const std::string id = element.substr(at + 6, element.find('"', at + 6) - at - 6);
    // No duration is named in the request, which is what makes the default apply.
    const std::string added =
        probe(document, "animation_add", R"({"slideId":"slide2","elementId":")" + id + R"(","effect":"play"})");
    EXPECT_NE(added.find(c.duration), std::string::npos) << added;
  }
}

// Many rows break more than one rule, and the expected refusal shows which check comes first.
// Swapping two checks in the operation changes the answer even though the request is still
// refused.
TEST(MediaInsert, RefusalsInCheckOrderStoreNothing) {
  CoreDocument document = media_document();
  const std::string video = mp4_bytes("isom", "");
  const std::string poster = png_bytes(10, 10);
  // Four characters carry three bytes: 22369624 / 4 * 3 = 16777218, two over the limit of
  // 16777216.
  const std::string oversized(22369624, 'A');  // base64 of 16,777,218 bytes
  // The same text length as oversized, but the two padding characters take two bytes off and land
  // exactly on the limit. A size check that looked only at the number of characters could not tell
  // the two apart.
  const std::string at_limit = std::string(22369622, 'A') + "==";  // base64 of 16,777,216 bytes
  struct Case {
    std::string params;
    std::string expected;
  };
  // From the top: the slide is looked up before the other parameters are read, string types come
  // before kind, and kind is matched with its case. A placeholderId of null is refused as a wrong
  // type and not taken as absent, and naming it together with a box is refused before the element
  // is searched for. Both sizes come before decoding, and decoding before the format: a poster of
  // "a" is reported although the empty data is no video either.
  const Case cases[] = {
      {R"({"slideId":5})", "slide-not-found: no slide 5"},
      {R"({"slideId":"slide2","name":"x","data":"","poster":7})", "invalid-params: name, data and poster must be strings"},
      {R"({"slideId":"slide2","name":"x","data":"","poster":"","kind":"Video"})", "invalid-params: kind must be video or audio"},
      {insert_params("video", video, poster, R"(,"placeholderId":null)"), "invalid-params: placeholderId must be a string"},
      {insert_params("video", video, poster, R"(,"placeholderId":"nope","box":null)"),
       "invalid-params: box and placeholderId exclude each other"},
      {insert_params("video", video, poster, R"(,"placeholderId":"nope")"), "element-not-found: no element nope"},
      {insert_params("video", video, poster, R"(,"placeholderId":"slide2-24")"),
       "invalid-params: slide2-24 is not an empty content placeholder"},
      {insert_params("video", video, poster, R"(,"placeholderId":"slide2-21")"),
       "invalid-params: slide2-21 is not an empty content placeholder"},
      {insert_params("video", video, poster, R"(,"box":{"x":0,"y":0,"width":10})"), "invalid-element: transform.height is missing"},
      {insert_params("video", video, poster, R"(,"box":{"x":0.5,"y":0,"width":10,"height":10,"rotation":0})"),
       "invalid-element: transform.x must be a whole number of EMU"},
      {R"({"slideId":"slide2","name":"big","kind":"video","data":")" + oversized + R"(","poster":""})",
       "media-too-large: big: the media is larger than 16777216 bytes"},
      {R"({"slideId":"slide2","name":"big","kind":"video","data":"","poster":")" + oversized + R"("})",
       "media-too-large: big: the media is larger than 16777216 bytes"},
      // Judged before decoding: no base64 at all, and still too large.
      {R"({"slideId":"slide2","name":"big","kind":"video","data":")" + std::string(22369624, '@') + R"(","poster":""})",
       "media-too-large: big: the media is larger than 16777216 bytes"},
      {R"({"slideId":"slide2","name":"x","kind":"video","data":"abc","poster":""})", "invalid-params: data: строка base64 длиной 3 с добивкой 0: длина обязана делиться на 4"},
      {R"({"slideId":"slide2","name":"x","kind":"video","data":"","poster":"a"})", "invalid-params: poster: строка base64 длиной 1 с добивкой 0: длина обязана делиться на 4"},
      {insert_params("audio", video, poster), "media-format-unknown: clip: not an mp3, m4a or wav sound"},
      {insert_params("video", "ID3", poster), "media-format-unknown: clip: not an mp4 or mov video"},
      {insert_params("video", video, gif_bytes(0, 5)), "picture-format-unknown: clip: the poster is not a png, jpeg or gif picture"},
      {insert_params("video", video, bmp_bytes(5, 5)), "picture-format-unknown: clip: the poster is not a png, jpeg or gif picture"},
      // The limit itself passes the size check (and then fails on the bytes).
      {R"({"slideId":"slide2","name":"x","kind":"video","data":")" + at_limit + R"(","poster":""})",
       "media-format-unknown: x: not an mp4 or mov video"},
  };
  // Some params run to more than 22 million characters, so a failure message shows just the first
  // 200.
  for (const Case& c : cases) EXPECT_EQ(probe(document, "media_insert", c.params), c.expected) << c.params.substr(0, 200);
  // The rows with a good video and a bad poster matter most here: the video must not be stored
  // before the poster has been accepted too.
  EXPECT_TRUE(document.media.empty());
  // A refused insert must not use up a part number either, or the next accepted one would leave a
  // gap.
  EXPECT_EQ(document.next_media_number, 1u);
}

// The rows build on each other: a trim that is not named keeps its value, so trimEnd 2500 from the
// second row is still in force when trimStart is pushed towards the end.
TEST(MediaTrim, BoundsAndTheMediaLength) {
  CoreDocument document = media_document();
  // The video of slide2-22 lives in the source package; the session recorded its length.
  record_media_length(document, "/ppt/media/media1.mp4", 10000);
  struct Case {
    std::string params;
    std::string expected;
  };
  // slide2-22 is the picture with the video link; the text is left without braces so that rows can
  // add their own parameters.
  const std::string target = R"("slideId":"slide2","elementId":"slide2-22")";
  // With a length of 10000 and trimEnd 2500, trimStart 7500 would leave nothing and is refused,
  // while 7499 leaves one millisecond and passes. A trim of 0 is dropped from the link and not
  // written as 0. The number 5.0 is refused although its value is whole, and a null trimEnd fails
  // the request even beside a good trimStart.
  const Case cases[] = {
      {"{" + target + R"(,"trimStart":1000})", R"({"kind":"video","mediaId":"/ppt/media/media1.mp4","trimStart":1000})"},
      {"{" + target + R"(,"trimEnd":2500})",
       R"({"kind":"video","mediaId":"/ppt/media/media1.mp4","trimEnd":2500,"trimStart":1000})"},
      {"{" + target + R"(,"trimStart":0})", R"({"kind":"video","mediaId":"/ppt/media/media1.mp4","trimEnd":2500})"},
      {"{" + target + R"(,"trimStart":7500})", "time-out-of-range: trimStart and trimEnd must leave part of the media"},
      {"{" + target + R"(,"trimStart":7499})",
       R"({"kind":"video","mediaId":"/ppt/media/media1.mp4","trimEnd":2500,"trimStart":7499})"},
      {"{" + target + R"(,"trimStart":3600001})", "invalid-params: trimStart must be milliseconds from 0 to 3600000"},
      {"{" + target + R"(,"trimStart":-1})", "invalid-params: trimStart must be milliseconds from 0 to 3600000"},
      {"{" + target + R"(,"trimStart":5.0})", "invalid-params: trimStart must be milliseconds from 0 to 3600000"},
      {"{" + target + R"(,"trimStart":1,"trimEnd":null})", "invalid-params: trimEnd must be milliseconds from 0 to 3600000"},
      {"{" + target + "}", "invalid-params: name trimStart or trimEnd"},
      {R"({"slideId":"x","trimEnd":1})", "slide-not-found: no slide x"},
      {R"({"slideId":"slide2","elementId":4,"trimEnd":1})", "element-not-found: no element 4 on slide slide2"},
      {R"({"slideId":"slide2","elementId":"slide2-23","trimEnd":1})",
       "animation-not-applicable: trim applies only to video or audio"},
  };
  for (const Case& c : cases) EXPECT_EQ(probe(document, "media_trim", c.params, "media"), c.expected) << c.params;
  // The values it already has: no step.
  const size_t steps = document.undo.size();
  // The refused rows changed nothing, so trimStart is still the 7499 set by the last accepted row
  // and this request has no effect to record.
  probe(document, "media_trim", "{" + target + R"(,"trimStart":7499})");
  EXPECT_EQ(document.undo.size(), steps);
  // Without a known length there is no upper bound but the parameter's.
  CoreDocument unmeasured = media_document();
  // Both trims at their maximum pass, since their sum can be judged only against a known length.
  EXPECT_EQ(probe(unmeasured, "media_trim", "{" + target + R"(,"trimStart":3600000,"trimEnd":3600000})", "media"),
            R"({"kind":"video","mediaId":"/ppt/media/media1.mp4","trimEnd":3600000,"trimStart":3600000})");
}

// Covers how request names map to stored ones, which values remove a member, and which requests
// add an undo step.
TEST(MediaOptions, SetsAndUnsetsPlaybackOptions) {
  CoreDocument document = media_document();
  const std::string target = R"("slideId":"slide2","elementId":"slide2-22")";
  struct Case {
    std::string params;
    std::string expected;
    // Whether the request must add one undo step; false covers both refusals and requests that
    // change nothing.
    bool records;
  };
  // loop is stored as loopPlay, and hideDuringShow is stored inverted as showWhenStopped: false.
  // Values equal to the default remove the member: loop false, hideDuringShow false, volume null
  // and fadeIn 0 all vanish in the third row, while fullScreen, not named there, stays. Null is
  // accepted for volume but refused for fadeIn, and fullScreen null alone counts as naming no
  // option. A bad fadeIn is reported before the unknown element; with a good value the element is.
  const Case cases[] = {
      {"{" + target + R"(,"loop":false})", R"({"kind":"video","mediaId":"/ppt/media/media1.mp4"})", false},
      {"{" + target + R"(,"loop":true,"hideDuringShow":true,"fullScreen":true,"volume":5,"fadeIn":300})",
       R"({"fadeIn":300,"fullScreen":true,"kind":"video","loopPlay":true,"mediaId":"/ppt/media/media1.mp4","showWhenStopped":false,"volume":5})",
       true},
      {"{" + target + R"(,"loop":false,"hideDuringShow":false,"volume":null,"fadeIn":0,"rewind":true,"mute":true,"fadeOut":9})",
       R"({"fadeOut":9,"fullScreen":true,"kind":"video","mediaId":"/ppt/media/media1.mp4","mute":true,"rewind":true})", true},
      {"{" + target + R"(,"fullScreen":null})",
       "invalid-params: name fullScreen, hideDuringShow, loop, rewind, volume, mute, fadeIn or fadeOut", false},
      {R"({"slideId":"slide2","elementId":"nope","fadeIn":3600001})", "invalid-params: fadeIn must be milliseconds from 0 to 3600000",
       false},
      {"{" + target + R"(,"fadeOut":1.5})", "invalid-params: fadeOut must be milliseconds from 0 to 3600000", false},
      {"{" + target + R"(,"fadeIn":null})", "invalid-params: fadeIn must be milliseconds from 0 to 3600000", false},
      {"{" + target + R"(,"volume":100001})", "invalid-params: volume must be a number from 0 to 100000", false},
      {"{" + target + R"(,"mute":1})", "invalid-params: mute must be true or false", false},
      {R"({"slideId":"slide2","elementId":"nope","mute":true})", "element-not-found: no element nope on slide slide2", false},
      {R"({"slideId":"slide2","elementId":"slide2-21","mute":true})",
       "animation-not-applicable: playback options apply only to video or audio", false},
  };
  for (const Case& c : cases) {
    const size_t steps = document.undo.size();
    EXPECT_EQ(probe(document, "media_options", c.params, "media"), c.expected) << c.params;
    // Comparing the stack size catches a request that answers correctly but records an empty step.
    EXPECT_EQ(document.undo.size(), steps + (c.records ? 1 : 0)) << c.params;
  }
}

// Starts from one bookmark with a generated kind of name and one with a free name, to show that
// only the former affects numbering.
TEST(MediaBookmarks, NumberedSortedAndRemovedByName) {
  model::MediaLink link = video_link();
  link.bookmarks = {{"Bookmark 9", 50.0}, {"Intro", 60.0}};
  CoreDocument document = edit_document({picture("slide2-22", link), shape("slide2-21")});
  const std::string target = R"("slideId":"slide2","elementId":"slide2-22")";
  struct Case {
    std::string op, params, expected;
  };
  // The new number is one above the highest in use, not the count plus one: with "Bookmark 9"
  // present the next is 10, although there are just two bookmarks. The one at 100.5 gets number 11
  // yet is listed before number 10, since the list is ordered by time. Fractions of a millisecond
  // are allowed; a second bookmark at the same time is not.
  const Case cases[] = {
      {"media_bookmark_add", "{" + target + R"(,"time":500})",
       R"([{"name":"Bookmark 9","time":50.0},{"name":"Intro","time":60.0},{"name":"Bookmark 10","time":500.0}])"},
      {"media_bookmark_add", "{" + target + R"(,"time":100.5})",
       R"([{"name":"Bookmark 9","time":50.0},{"name":"Intro","time":60.0},{"name":"Bookmark 11","time":100.5},{"name":"Bookmark 10","time":500.0}])"},
      {"media_bookmark_add", "{" + target + R"(,"time":100.5})", "invalid-params: bookmark already at this time"},
      {"media_bookmark_add", "{" + target + R"(,"time":-1})", "invalid-params: time must be milliseconds from 0"},
      {"media_bookmark_add", "{" + target + R"(,"time":"5"})", "invalid-params: time must be milliseconds from 0"},
      {"media_bookmark_remove", "{" + target + R"(,"name":"Bookmark 11"})",
       R"([{"name":"Bookmark 9","time":50.0},{"name":"Intro","time":60.0},{"name":"Bookmark 10","time":500.0}])"},
      {"media_bookmark_remove", "{" + target + R"(,"name":"Bookmark 11"})",
       "element-not-found: no bookmark Bookmark 11 on this media"},
      {"media_bookmark_remove", "{" + target + "}", "invalid-params: name the bookmark to remove"},
      {"media_bookmark_add", R"({"slideId":"slide2","elementId":"slide2-21","time":1})",
       "animation-not-applicable: bookmarks apply only to video or audio"},
  };
  for (const Case& c : cases) {
    std::string got = probe(document, c.op, c.params, "media");
    // A success gives the media object, which starts with a brace, and a refusal is plain text;
    // only the former can be parsed. The parsed value is a temporary, so the bookmarks are turned
    // into text within the same expression.
    if (got.front() == '{') got = compact(testing::parse(got).get("bookmarks"));
    EXPECT_EQ(got, c.expected) << c.op << " " << c.params;
  }
  // Every bookmark of the name goes.
  link.bookmarks = {{"Dup", 1.0}, {"Keep", 2.0}, {"Dup", 3.0}};
  // The name appears twice with another bookmark between, so a removal that stopped at the first
  // match would leave one behind.
  CoreDocument twins = edit_document({picture("slide2-22", link)});
  std::string got = probe(twins, "media_bookmark_remove", "{" + target + R"(,"name":"Dup"})", "media");
  EXPECT_EQ(compact(testing::parse(got).get("bookmarks")), R"([{"name":"Keep","time":2.0}])");
}

// The calls run on one document: each accepted request replaces the whole track list, and a later
// one is matched against what the link then holds.
TEST(MediaCaptions, TracksKeepTheirPartsAndIds) {
  CoreDocument document = media_document();
  const std::string target = R"("slideId":"slide2","elementId":"slide2-22")";
  // Returns the caption list as text, or the refusal unchanged. A link without captions has no
  // such member, which is shown as "[]" so that an emptied list can be compared like the others.
  auto captions = [&](std::string tracks) {
    std::string got = probe(document, "media_captions", "{" + target + R"(,"tracks":)" + tracks + "}", "media");
    if (got.front() != '{') return got;
    const json::Value media = testing::parse(got);
    return media.get("captions") != nullptr ? compact(media.get("captions")) : std::string("[]");
  };
  // Two identical new texts get two parts; the counter (at 3) numbers the tracks.
  EXPECT_EQ(captions(R"([{"label":"English","lang":"en","vtt":"WEBVTT\n\nA"},{"label":"Copy","lang":"en","vtt":"WEBVTT\n\nA"}])"),
            R"([{"id":"track3","label":"English","lang":"en","part":"/ppt/media/track1.vtt"},{"id":"track4","label":"Copy","lang":"en","part":"/ppt/media/track2.vtt"}])");
  // Sent back as they are: same ids, nothing recorded.
  const size_t steps = document.undo.size();
  // The request names parts but no ids; the ids in the answer are taken from the tracks the link
  // already holds.
  EXPECT_EQ(captions(R"([{"label":"English","lang":"en","part":"/ppt/media/track1.vtt"},{"label":"Copy","lang":"en","part":"/ppt/media/track2.vtt"}])"),
            R"([{"id":"track3","label":"English","lang":"en","part":"/ppt/media/track1.vtt"},{"id":"track4","label":"Copy","lang":"en","part":"/ppt/media/track2.vtt"}])");
  EXPECT_EQ(document.undo.size(), steps);
  // A text equal to a stored part reuses it; a new label makes a new id.
  EXPECT_EQ(captions(R"([{"label":"Anglais","lang":"en","vtt":"WEBVTT\n\nA"}])"),
            R"([{"id":"track5","label":"Anglais","lang":"en","part":"/ppt/media/track1.vtt"}])");
  // Still the two parts of the first request: the third one added no bytes, and dropping the
  // "Copy" track did not take its part out of the store.
  EXPECT_EQ(document.media.size(), 2u);
  // Clears the link, which the last refusal below relies on: track2.vtt is in the store but is no
  // longer a caption of this media.
  EXPECT_EQ(captions("[]"), "[]");
  struct Case {
    std::string tracks, expected;
  };
  const Case refusals[] = {
      {"{}", "invalid-params: tracks must be a list"},
      {R"([{"label":1,"lang":"en","vtt":"WEBVTT"}])", "invalid-params: every track must name label and lang as strings"},
      {R"([{"label":"a","lang":"","vtt":"WEBVTT"}])", "invalid-params: lang must not be empty"},
      {R"([{"label":"a","lang":"en","vtt":"\uFEFFWEBVTT"}])", "invalid-params: vtt must start with WEBVTT"},
      {R"([{"label":"a","lang":"en","vtt":5}])", "invalid-params: every track must name vtt or part"},
      {R"([{"label":"a","lang":"en","part":"/ppt/media/track2.vtt"}])",
       "invalid-params: /ppt/media/track2.vtt is not a caption of this media"},
  };
  for (const Case& c : refusals) EXPECT_EQ(captions(c.tracks), c.expected) << c.tracks;
  // slide2-23 is a picture without a media link, so even an empty list is refused.
  EXPECT_EQ(probe(document, "media_captions", R"({"slideId":"slide2","elementId":"slide2-23","tracks":[]})"),
            "animation-not-applicable: captions apply only to video or audio");
}

// A deck saved by an earlier session holds the GUIDs of that session's counter
// names, and a reopened deck counts afresh: new tracks still take "track" and
// the counter, beside the GUIDs the link holds (the writer keeps the saved ids
// distinct).
TEST(MediaCaptions, NewIdsComeFromTheCounterBesideTheLinksGuids) {
  model::MediaLink link = video_link();
  // The ids are the GUIDs derived from "track3" and "track5", as a saved deck would hold them, not
  // the counter names themselves.
  link.captions = {{guids::guid_from_id("track3"), "English", "en", "/ppt/media/track1.vtt"},
                   {guids::guid_from_id("track5"), "Dansk", "da", "/ppt/media/track2.vtt"}};
  CoreDocument document = edit_document({picture("slide2-22", link)});
  // The names expected at the end follow from this starting value, so a different one stops the
  // test here.
  ASSERT_EQ(document.next_id, 3u);
  // English is sent back by its part and keeps its GUID, Dansk is left out and so removed, and the
  // two new texts take the counter's 3 and 4.
  const std::string got = probe(document, "media_captions",
                                R"({"slideId":"slide2","elementId":"slide2-22","tracks":[)"
                                R"({"label":"English","lang":"en","part":"/ppt/media/track1.vtt"},)"
                                R"({"label":"Deutsch","lang":"de","vtt":"WEBVTT\n\nB"},)"
                                R"({"label":"Suomi","lang":"fi","vtt":"WEBVTT\n\nC"}]})",
                                "media");
  // A refusal is not JSON, so the test stops here and shows it instead of going on to parse it.
  ASSERT_EQ(got.front(), '{') << got;
  const json::Value media = testing::parse(got);
  std::vector<std::string> ids;
  for (const json::Value& track : media.get("captions")->as_array()) ids.push_back(track.get("id")->as_string());
  EXPECT_EQ(ids, (std::vector<std::string>{guids::guid_from_id("track3"), "track3", "track4"}));
  // Two new tracks move the counter from 3 to 5; the kept one takes no number.
  EXPECT_EQ(document.next_id, 5u);
}

// Follows one video through changes of its start mode and checks the slide's whole animation list
// after each.
TEST(MediaStart, PlayAndPauseAnimations) {
  CoreDocument document = media_document();
  // The video's bytes are stored: its length is the play animation's duration.
  document.media.push_back(MediaItem{"/ppt/media/media1.mp4",
                                     std::make_shared<const std::string>(mp4_bytes("isom", mp4_box("mvhd", mvhd0(1000, 4321)))),
                                     "video/mp4"});
  const std::string target = R"("slideId":"slide2","elementId":"slide2-22")";
  struct Case {
    std::string start, expected;
    bool records;
  };
  // Switching between the click sequence and automatic start changes only the trigger, so the play
  // animation keeps its id anim3. Starting on a click on the video itself replaces it with a pause
  // triggered by that element, with a new id. Going back to automatic adds a play as anim5 and
  // leaves the pause in place. Asking again for the mode in force records nothing.
  const Case cases[] = {
      {"in-click-sequence",
       R"([{"duration":4321,"effect":"play","elementId":"slide2-22","id":"anim3","trigger":"on-click"}])", true},
      {"automatically",
       R"([{"duration":4321,"effect":"play","elementId":"slide2-22","id":"anim3","trigger":"after-previous"}])", true},
      {"automatically",
       R"([{"duration":4321,"effect":"play","elementId":"slide2-22","id":"anim3","trigger":"after-previous"}])", false},
      {"when-clicked-on",
       R"([{"duration":500,"effect":"pause","elementId":"slide2-22","id":"anim4","trigger":"on-click","triggeredBy":"slide2-22"}])",
       true},
      {"when-clicked-on",
       R"([{"duration":500,"effect":"pause","elementId":"slide2-22","id":"anim4","trigger":"on-click","triggeredBy":"slide2-22"}])",
       false},
      {"automatically",
       R"([{"duration":500,"effect":"pause","elementId":"slide2-22","id":"anim4","trigger":"on-click","triggeredBy":"slide2-22"},{"duration":4321,"effect":"play","elementId":"slide2-22","id":"anim5","trigger":"after-previous"}])",
       true},
      {"Automatically", "invalid-params: start must be one of in-click-sequence, automatically, when-clicked-on", false},
  };
  for (const Case& c : cases) {
    const size_t steps = document.undo.size();
    EXPECT_EQ(probe(document, "media_start", "{" + target + R"(,"start":")" + c.start + "\"}", "animations"), c.expected)
        << c.start;
    EXPECT_EQ(document.undo.size(), steps + (c.records ? 1 : 0)) << c.start;
  }
  EXPECT_EQ(probe(document, "media_start", R"({"slideId":"slide2","elementId":3,"start":"automatically"})"),
            "element-not-found: no element 3");
  EXPECT_EQ(probe(document, "media_start", R"({"slideId":"slide2","elementId":"slide2-23","start":"automatically"})"),
            "animation-not-applicable: the start applies only to video or audio");
  // A length that cannot be measured gives the default of 500.
  CoreDocument unmeasured = media_document();
  // No bytes are stored and no length is recorded for the video in this second document, so
  // neither source can supply a duration.
  EXPECT_EQ(probe(unmeasured, "media_start", "{" + target + R"(,"start":"in-click-sequence"})", "animations"),
            R"([{"duration":500,"effect":"play","elementId":"slide2-22","id":"anim3","trigger":"on-click"}])");
}

// Calls the store's functions directly, without requests. The sections share one document, so
// items and lengths added early still count in the later checks.
TEST(MediaStore, PartNamesLengthsAndMediaInUse) {
  CoreDocument document = media_document();
  document.media.push_back(MediaItem{"/ppt/media/image1.png", std::make_shared<const std::string>("a"), "image/png"});
  document.media.push_back(MediaItem{"/ppt/media/image2.gif", std::make_shared<const std::string>("b"), "image/gif"});
  document.package_parts.insert("/ppt/media/image10.png");
  // The counter skips 1 and 2, which are taken. image2.gif blocks image2.png, so the extension
  // does not make a name free; image10.png must not be mistaken for number 1.
  EXPECT_EQ(new_media_part_name(document, "image", "png"), "/ppt/media/image3.png");
  EXPECT_EQ(document.next_media_number, 4u);
  document.package_parts.insert("/ppt/media/media4.mov");
  // The counter stands at 4 and goes on across prefixes; media4.mov blocks that number for an mp4
  // as well, which gives 5.
  EXPECT_EQ(new_media_part_name(document, "media", "mp4"), "/ppt/media/media5.mp4");

  // Lengths: from the store's bytes when stored (even unmeasurable), else recorded.
  document.media.push_back(MediaItem{"/ppt/media/media7.wav",
                                     std::make_shared<const std::string>(wav_bytes(wav_chunk("fmt ", wav_fmt(100), 16) +
                                                                                   wav_chunk("data", "", 1234))),
                                     "audio/wav"});
  // Recorded for two stored items and one that is not stored. For media8.mp4 the second record
  // replaces the first, and the empty one does not erase it.
  record_media_length(document, "/ppt/media/media7.wav", 5000);
  record_media_length(document, "/ppt/media/image1.png", 5000);
  record_media_length(document, "/ppt/media/media8.mp4", 5000);
  record_media_length(document, "/ppt/media/media8.mp4", 7000);
  record_media_length(document, "/ppt/media/media8.mp4", std::nullopt);
  // 1234 bytes of sound at 100 bytes a second last 12.34 seconds. The stored bytes win over the
  // recorded 5000.
  EXPECT_EQ(media_length_of(document, "/ppt/media/media7.wav"), 12340u);
  // The stored bytes "a" cannot be measured, and the recorded length is not used in their place.
  EXPECT_EQ(media_length_of(document, "/ppt/media/image1.png"), std::nullopt);
  EXPECT_EQ(media_length_of(document, "/ppt/media/media8.mp4"), 7000u);
  EXPECT_EQ(media_length_of(document, "/ppt/media/media9.mp4"), std::nullopt);

  EXPECT_EQ(table_effect_duration("credits"), 15000u);
  EXPECT_EQ(table_effect_duration("appear"), 1u);
  EXPECT_EQ(table_effect_duration("exit-swivel"), 5000u);
  EXPECT_EQ(table_effect_duration("play"), 500u);
  // The second argument is the index of the slide. At this point media1.mp4 is neither stored nor
  // recorded, so the table's value is used.
  EXPECT_EQ(default_effect_duration(document, 0, "slide2-22", "play"), 500u);
  record_media_length(document, "/ppt/media/media1.mp4", 12345);
  EXPECT_EQ(default_effect_duration(document, 0, "slide2-22", "play"), 12345u);
  EXPECT_EQ(default_effect_duration(document, 0, "slide2-23", "play"), 500u);

  // The session measures a source video only while its length is unknown.
  const json::Value slide("slide2");
  const json::Value video("slide2-22");
  const json::Value plain("slide2-23");
  // The length recorded above is what makes the answer empty; the same call on a fresh document
  // names the video.
  EXPECT_EQ(unmeasured_picture_media(document, &slide, &video), std::nullopt);
  CoreDocument fresh = media_document();
  EXPECT_EQ(unmeasured_picture_media(fresh, &slide, &video), "/ppt/media/media1.mp4");
  EXPECT_EQ(unmeasured_picture_media(fresh, &slide, &plain), std::nullopt);
  // The parameters come as pointers to JSON values, and a missing slide is answered with nothing
  // to measure.
  EXPECT_EQ(unmeasured_picture_media(fresh, nullptr, &video), std::nullopt);

  // In use: pictures, media links and their captions, picture fills and backgrounds.
  model::Deck& deck = *document.deck;
  // Gives the video link a caption, so that its part is reached through the link and not through
  // the picture.
  std::get<model::PictureElement>(*model::find_element(deck.slides[0].elements, "slide2-22"))
      .media->captions.push_back({"t1", "a", "en", "/ppt/media/track1.vtt"});
  deck.layouts[0].backgroundPicture = model::PictureFill{"/ppt/media/image2.gif"};
  // image3.png is the counterexample: it is stored, but nothing in the deck refers to it.
  for (std::string_view id : {"/ppt/media/track1.vtt", "/ppt/media/image3.png", "/ppt/media/media1.mp4"}) {
    document.media.push_back(MediaItem{std::string(id), std::make_shared<const std::string>("x"), "x"});
  }
  std::vector<std::string> used;
  for (const MediaItem& item : media_in_use(document)) used.push_back(item.id);
  // The result keeps the order of the store. media7.wav and image3.png are left out, as no
  // element, caption or background uses them.
  EXPECT_EQ(used, (std::vector<std::string>{"/ppt/media/image1.png", "/ppt/media/image2.gif", "/ppt/media/track1.vtt",
                                            "/ppt/media/media1.mp4"}));

  CoreDocument copies = media_document();
  record_element_origin(copies, "slide2-30", "slide2-7");
  // A copy of a copy is traced to the first source: slide2-30 already points to slide2-7, so
  // slide2-31 gets slide2-7 and not slide2-30. This works only because the record for slide2-30
  // was made first.
  record_element_origin(copies, "slide2-31", "slide2-30");
  EXPECT_EQ(copies.element_origins.at("slide2-31"), "slide2-7");
}

}  // namespace
}  // namespace slides::document
