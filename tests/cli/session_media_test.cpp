#include <gtest/gtest.h>

#include "base/base64.h"
#include "base/json/parse.h"
#include "base/json/write.h"
#include "cli/envelope.h"
#include "cli/session.h"
#include "document/opened_slides.h"
#include "document/request.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"
#include "support/media_bytes.h"

namespace slides::cli {
namespace {

using namespace slides::testing;

json::Value send(Session& session, std::string_view line) {
  auto reply = reply_to_raw_line(std::string(line) + "\n", session);
  return reply ? json::Value(*reply) : json::Value(nullptr);
}

std::string compact_media_value(const json::Value* value) {
  return value != nullptr ? json::to_compact(*value) : "<missing>";
}

// The fixture deck with pictures of every kind the recognition knows, a video
// of 5002 ms and a sound whose length cannot be told.
Session media_session() {
  pptx::testing::DeckFixture fixture;
  fixture.replace("/[Content_Types].xml", R"(<Default Extension="png" ContentType="image/png"/>)",
                  R"(<Default Extension="png" ContentType="image/png"/><Default Extension="jpeg" ContentType="image/jpeg"/>)"
                  R"(<Default Extension="gif" ContentType="image/gif"/><Default Extension="bmp" ContentType="image/bmp"/>)"
                  R"(<Default Extension="emf" ContentType="image/x-emf"/><Default Extension="wmf" ContentType="image/x-wmf"/>)"
                  R"(<Default Extension="mp4" ContentType="video/mp4"/><Default Extension="wav" ContentType="audio/wav"/>)");
  opc::Package package = fixture.package();
  opc::put_part(package, "/ppt/media/image1.png", png_bytes(960, 540, phys(3780, 3780)));
  opc::put_part(package, "/ppt/media/image2.jpeg", jpeg_bytes(3000, 2000, 1, 300, 300));
  opc::put_part(package, "/ppt/media/image3.gif", gif_bytes(290, 360));
  opc::put_part(package, "/ppt/media/image4.bmp", bmp_bytes(211, 71));
  opc::put_part(package, "/ppt/media/image5.emf", emf_bytes(2, 2, 1633, 1057, 0, 0, 57651, 37359));
  opc::put_part(package, "/ppt/media/image6.wmf", wmf_bytes(0, 0, 14400, 7200, 1440));
  opc::put_part(package, "/ppt/media/media1.mp4", mp4_bytes("isom", mp4_box("mvhd", mvhd0(600, 3001))));
  opc::put_part(package, "/ppt/media/media2.wav", wav_bytes(""));
  auto zip = opc::package_to_zip(package);
  EXPECT_TRUE(zip.ok());
  auto opened = open_session(zip.value(), "media", std::nullopt);
  EXPECT_TRUE(opened.ok());
  Session session = std::move(opened).value();
  // Two pictures on the slide play the package's video and sound. They are put
  // there as if the slide had been read with them: the slide as opened has them.
  model::Slide& slide = session.document.deck->slides[0];
  for (const auto& [id, media, kind] : {std::tuple{"slide1-90", "/ppt/media/media1.mp4", "video"},
                                        std::tuple{"slide1-91", "/ppt/media/media2.wav", "audio"}}) {
    model::PictureElement picture;
    picture.id = id;
    picture.mediaId = "/ppt/media/image1.png";
    picture.media = model::MediaLink{};
    picture.media->kind = kind;
    picture.media->mediaId = media;
    slide.elements.push_back(std::move(picture));
  }
  session.document.slideValues.reset();
  document::use_opened_slides(session.document, std::make_shared<document::OpenedSlides>(*session.document.deck));
  return session;
}

TEST(SessionMedia, SizesOfEveryPictureFormat) {
  Session session = media_session();
  struct Case {
    std::string part, size;
  };
  const Case cases[] = {
      {"/ppt/media/image1.png", R"({"height":5143500,"pixelHeight":540,"pixelWidth":960,"width":9144000})"},
      {"/ppt/media/image2.jpeg", R"({"height":6096000,"pixelHeight":2000,"pixelWidth":3000,"width":9144000})"},
      {"/ppt/media/image3.gif", R"({"height":2286000,"pixelHeight":360,"pixelWidth":290,"width":1841500})"},
      {"/ppt/media/image4.bmp", R"({"height":450850,"pixelHeight":71,"pixelWidth":211,"width":1339850})"},
      {"/ppt/media/image5.emf", R"({"height":13449240,"pixelHeight":1056,"pixelWidth":1632,"width":20754360})"},
      {"/ppt/media/image6.wmf", R"({"height":4572000,"pixelHeight":720,"pixelWidth":1440,"width":9144000})"},
      {"/ppt/media/media2.wav", "null"},
  };
  for (const Case& c : cases) {
    json::Value reply = send(session, R"({"op":"media_size","params":{"mediaId":")" + c.part + "\"}}");
    EXPECT_EQ(compact_media_value(reply.get("size")), c.size) << c.part << " " << compact_media_value(&reply);
  }
}

TEST(SessionMedia, LengthsOfSourceMediaAreMeasuredBeforeTrimsAndStarts) {
  Session session = media_session();
  // Beyond the measured 5002 ms: refused.
  json::Value trim = send(session, R"({"op":"media_trim","params":{"slideId":"slide1","elementId":"slide1-90","trimStart":5002}})");
  EXPECT_EQ(compact_media_value(trim.get("code")), R"("time-out-of-range")");
  EXPECT_EQ(session.document.media_durations.at("/ppt/media/media1.mp4"), 5002u);
  trim = send(session, R"({"op":"media_trim","params":{"slideId":"slide1","elementId":"slide1-90","trimStart":5001}})");
  EXPECT_EQ(compact_media_value(trim.get("ok")), "true");
  json::Value start =
      send(session, R"({"op":"media_start","params":{"slideId":"slide1","elementId":"slide1-90","start":"automatically"}})");
  EXPECT_EQ(compact_media_value(start.get("animations")->as_array()[0].get("duration")), "5002");
  // A sound whose length cannot be told is looked up again each time and bounds nothing.
  trim = send(session, R"({"op":"media_trim","params":{"slideId":"slide1","elementId":"slide1-91","trimStart":3600000}})");
  EXPECT_EQ(compact_media_value(trim.get("ok")), "true");
  EXPECT_FALSE(session.document.media_durations.contains("/ppt/media/media2.wav"));
}

TEST(SessionMedia, NothingIsMeasuredForTargetsThatNameNoElement) {
  const std::string requests[] = {
      R"({"op":"media_trim","params":{"slideId":5,"elementId":"slide1-90","trimStart":1}})",
      R"({"op":"media_trim","params":{"slideId":"slide1","elementId":null,"trimStart":1}})",
      R"({"op":"media_trim","params":{"elementId":"slide1-90","trimStart":1}})",
      R"({"op":"media_start","params":["slide1","slide1-90"]})",
      R"({"op":"animation_add","params":"slide1-90"})",
  };
  for (const std::string& request : requests) {
    Session session = media_session();
    json::Value reply = send(session, request);
    EXPECT_NE(compact_media_value(reply.get("ok")), "true") << request;
    EXPECT_TRUE(session.document.media_durations.empty()) << request << " " << compact_media_value(&reply);
  }
}

TEST(SessionMedia, NewMediaNamesKeepClearOfThePackage) {
  Session session = media_session();
  const std::string request = R"({"op":"picture_insert","params":{"slideId":"slide1","name":"p","data":")" +
                              base64::encode(png_bytes(5, 5)) + "\"}}";
  json::Value reply = send(session, request);
  EXPECT_EQ(compact_media_value(reply.get("element")->get("mediaId")), R"("/ppt/media/image7.png")")
      << compact_media_value(&reply);
}

}  // namespace
}  // namespace slides::cli
