// picture_compress through whole request lines: the session hands the core
// document the pictures of the package it opened.
#include <gtest/gtest.h>

#include "base/base64.h"
#include "base/format.h"
#include "base/json/parse.h"
#include "base/json/write.h"
#include "cli/envelope.h"
#include "cli/session.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"
#include "raster/png.h"
#include "raster/png_fixture.h"
#include "raster/resample.h"
#include "support/allocation_probe.h"

namespace slides::cli {
namespace {

namespace png = slides::testing::png;

// Runs picture_compress, snapshots and undo through request lines and checks the replies and the
// deck left behind. deck_with zips a one-slide package around the given pictures, and
// CompressConversation opens it in a session that keeps its state between sends, so the order of
// sends matters. The tests cover a PNG that shrinks, pictures that cannot be recompressed, the
// pixel budget of one request, and which picture list is used with and without a package. The JPEG
// here is 3004 bytes: a four-byte opening and filler, enough to tell by size that it came through
// unchanged.
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(3000, 'j');
// A PNG whose header promises 2^31 x 2^31 pixels.
const std::string kHostile = png::file({png::ihdr({0x80000000u, 0x80000000u, 8, 2}),
                                        png::chunk("IDAT", png::zlib(std::string(1000, '\0'))), png::iend()});

// A p:pic showing the image of relationship rId{n}, width x height EMU.
std::string pic(int n, int64_t width, int64_t height) {
  // The arguments fill the placeholders in order: n + 10 for the shape id and again for its name,
  // n for the relationship, then the size. Picture 2 thus has shape id 12 and embeds rId2.
  return fill(R"(<p:pic><p:nvPicPr><p:cNvPr id="{}" name="Picture {}"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>)"
              R"(<p:blipFill><a:blip r:embed="rId{}"/><a:stretch><a:fillRect/></a:stretch></p:blipFill>)"
              R"(<p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="{}" cy="{}"/></a:xfrm>)"
              R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr></p:pic>)",
              n + 10, n + 10, n, width, height);
}

// A deck whose one slide shows each picture (part name, bytes) an inch wide
// and three quarters of an inch high.
std::string deck_with(const std::vector<std::pair<std::string, std::string>>& pictures) {
  pptx::testing::DeckFixture fixture;
  // The fixture declares only what it needs itself, so the jpeg extension is added in front of the
  // png entry, which is kept. This gives .jpeg parts a content type.
  fixture.replace("/[Content_Types].xml", R"(<Default Extension="png")",
                  R"(<Default Extension="jpeg" ContentType="image/jpeg"/><Default Extension="png")");
  std::string tree;
  std::vector<pptx::testing::Rel> rels;
  for (size_t i = 0; i < pictures.size(); ++i) {
    // Numbering starts at 2, so the first picture gets rId2 and shape id 12. The budget test
    // builds its element ids, from slide1-12 on, out of this offset, so the two must change
    // together.
    const int n = static_cast<int>(i) + 2;
    tree += pic(n, 914400, 685800);
    // Targets are relative to /ppt/slides: dropping the four characters of "/ppt" turns
    // /ppt/media/image1.png into ../media/image1.png. Part names must therefore start with /ppt.
    rels.push_back({fill("rId{}", n), "image", ".." + pictures[i].first.substr(4)});
  }
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(tree);
  fixture.add_rels("/ppt/slides/_rels/slide1.xml.rels", rels);
  opc::Package package = fixture.package();
  for (const auto& [name, bytes] : pictures) opc::put_part(package, name, bytes);
  return opc::package_to_zip(package).value();
}

struct CompressConversation {
  Session session = new_session();

  // Adds the newline that ends a request line. No reply becomes JSON null, so callers always have
  // a value to look into.
  json::Value send(std::string_view line) {
    auto reply = reply_to_raw_line(std::string(line) + "\n", session);
    return reply ? json::Value(*reply) : json::Value(nullptr);
  }
  json::Value open(const std::string& package) {
    json::Object params{{"name", json::Value("pictures.pptx")}, {"data", json::Value(base64::encode(package))}};
    json::Object request{{"op", json::Value("deck_open")}, {"params", json::Value(std::move(params))}};
    return send(json::to_compact(json::Value(std::move(request))));
  }
  // The media ids of the first slide's pictures, in slide order.
  std::vector<std::string> picture_media() {
    // Reads a fresh snapshot each time, so it shows edits and undo. Each element must have a
    // mediaId, which holds because deck_with puts only pictures on the slide.
    std::vector<std::string> out;
    json::Value deck = send(R"({"op":"deck_snapshot"})");
    for (const json::Value& element : deck.get("deck")->get("slides")->as_array()[0].get("elements")->as_array()) {
      out.push_back(element.get("mediaId")->as_string());
    }
    return out;
  }
};

// A missing member becomes text, so a failed lookup shows up as a readable mismatch instead of a
// null dereference. Strings keep their JSON quotes, which is why expected strings carry them too.
std::string compact_value(const json::Value* value) { return value ? json::to_compact(*value) : "<missing>"; }

// (type, data length) of every chunk of a PNG written by the encoder.
std::vector<std::string> chunk_types(const std::string& file) {
  std::vector<std::string> out;
  // Skips the 8-byte signature, then steps over chunks. Each takes 12 bytes besides its data: 4
  // for the length, 4 for the type and 4 for the checksum.
  for (size_t at = 8; at + 12 <= file.size();) {
    // The length is big-endian. Each char goes through uint8_t first, since a signed char above
    // 0x7F would otherwise spread ones into the higher bits.
    const uint32_t length = (uint32_t{static_cast<uint8_t>(file[at])} << 24) |
                            (uint32_t{static_cast<uint8_t>(file[at + 1])} << 16) |
                            (uint32_t{static_cast<uint8_t>(file[at + 2])} << 8) | static_cast<uint8_t>(file[at + 3]);
    out.push_back(file.substr(at + 4, 4));
    at += 12 + length;
  }
  return out;
}

TEST(SessionPictureCompress, ALargePngShrinksAndTheRestStaysAsItWas) {
  const std::string photo = png::stored_picture(1200, 900);
  CompressConversation c;
  ASSERT_EQ(compact_value(c.open(deck_with({{"/ppt/media/image1.png", photo},
                                            {"/ppt/media/image2.jpeg", kJpeg},
                                            {"/ppt/media/image3.png", kHostile}}))
                              .get("ok")),
            "true");
  // The host's own list is replaced by the package's pictures: this PNG never counts.
  const std::string host_media =
      json::to_compact(json::Value(base64::encode(png::stored_picture(50, 50))));
  // Offers a PNG under the JPEG's id. If the host's list were used, the second part would report
  // that PNG's size instead of the JPEG's 3004 bytes.
  json::Value reply = c.send(R"({"op":"picture_compress","requestId":"r1","params":{"ppi":96,"media":[)"
                             R"({"mediaId":"/ppt/media/image2.jpeg","data":)" +
                             host_media + "}]}}");
  ASSERT_EQ(compact_value(reply.get("ok")), "true") << compact_value(&reply);
  EXPECT_EQ(compact_value(reply.get("rev")), "1");
  const json::Array& parts = reply.get("parts")->as_array();
  ASSERT_EQ(parts.size(), 3u);
  // A picture that is not recompressed is still listed, with equal sizes before and after, and
  // keeps its media id.
  EXPECT_EQ(compact_value(&parts[1]),
            fill(R"({"mediaId":"/ppt/media/image2.jpeg","now":{},"was":{}})", kJpeg.size(), kJpeg.size()));
  EXPECT_EQ(compact_value(&parts[2]),
            fill(R"({"mediaId":"/ppt/media/image3.png","now":{},"was":{}})", kHostile.size(), kHostile.size()));
  const uint64_t now = parts[0].get("now")->as_uint();
  EXPECT_EQ(compact_value(parts[0].get("was")), std::to_string(photo.size()));
  EXPECT_LT(now, photo.size());

  // The new picture takes the first name the package leaves free.
  EXPECT_EQ(c.picture_media(),
            (std::vector<std::string>{"/ppt/media/image4.png", "/ppt/media/image2.jpeg", "/ppt/media/image3.png"}));
  json::Value got = c.send(R"({"op":"media_get","params":{"mediaId":"/ppt/media/image4.png"}})");
  EXPECT_EQ(compact_value(got.get("contentType")), R"("image/png")");
  const std::string bytes = base64::decode(got.get("data")->as_string()).value();
  EXPECT_EQ(bytes.size(), now);
  EXPECT_EQ(chunk_types(bytes), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  // The signature takes bytes 0 to 7 and the IHDR length and type 8 to 15. Width, height and bit
  // depth follow, which puts the colour type at 25; 2 means RGB without alpha.
  EXPECT_EQ(bytes[25], 2) << "colour type";
  const raster::RgbaRaster source = raster::decode_png(photo).value();
  // The picture is shown 1 by 0.75 inch, so 96 ppi needs 96 by 72 pixels out of 1200 by 900.
  // Equality is exact, so another resampling method would fail here.
  EXPECT_EQ(raster::decode_png(bytes).value(), raster::downscale_nearest(source, 96, 72).value());

  // Undo points the slide back at the package's own picture.
  EXPECT_EQ(compact_value(c.send(R"({"op":"history_undo"})").get("ok")), "true");
  EXPECT_EQ(c.picture_media()[0], "/ppt/media/image1.png");
}

TEST(SessionPictureCompress, HostilePicturesCostLittle) {
  if (!testing::AllocationProbe::available()) GTEST_SKIP() << "the heap is the sanitizer's";
  CompressConversation c;
  ASSERT_EQ(compact_value(
                c.open(deck_with({{"/ppt/media/image1.png", kHostile}, {"/ppt/media/image2.jpeg", kJpeg}})).get("ok")),
            "true");
  // Created after the deck is open, so that building and opening the package are not held to the
  // limit of 1 MiB for a single allocation.
  testing::AllocationProbe probe;
  json::Value reply = c.send(R"({"op":"picture_compress","params":{"ppi":220}})");
  EXPECT_LT(probe.largest(), size_t{1} << 20);
  // Nothing got smaller, so the request leaves the revision at 0 and adds no edit.
  EXPECT_EQ(compact_value(reply.get("rev")), "0");
  EXPECT_EQ(compact_value(reply.get("now")), compact_value(reply.get("was")));
  EXPECT_EQ(reply.get("parts")->as_array().size(), 2u);
}

// A request may recompress pictures of so many pixels in all: each PNG counts
// the pixels its header gives, five passes over each, before any is decoded.
TEST(SessionPictureCompress, WorkBeyondTheBudgetIsRefusedBeforeAnyPictureIsDecoded) {
  // The largest picture the decoder takes, with image data that never decodes.
  const std::string largest = png::file({png::ihdr({4096, 4096, 8, 2}), png::chunk("IDAT", "x"), png::iend()});
  // 4096 x 4096 x 5 is 83,886,080 passes. The budget of 2^32 holds 51 such pictures (4,278,190,080
  // passes), while 52 need 4,362,076,160.
  const uint64_t passes = uint64_t{4096} * 4096 * 5;
  const size_t within = static_cast<size_t>(uint64_t{1} << 32) / passes;
  std::vector<std::pair<std::string, std::string>> pictures;
  // The inclusive bound makes one picture more than the budget holds, 52 in all.
  for (size_t i = 0; i <= within; ++i) pictures.emplace_back(fill("/ppt/media/image{}.png", i + 1), largest);
  CompressConversation c;
  ASSERT_EQ(compact_value(c.open(deck_with(pictures)).get("ok")), "true");
  std::string ids;
  // Names the first 51 pictures, slide1-12 to slide1-62, leaving out the last one.
  for (size_t i = 0; i < within; ++i) ids += fill(R"({}"slide1-{}")", i == 0 ? "" : ",", i + 12);
  struct Case {
    const char* label;
    std::string params;
    std::string expected;  // the refusal's reason, or the number of parts
  };
  const std::vector<Case> cases = {
      {"every picture", R"({"ppi":96})",
       fill("the pictures would take {} pixel passes to recompress, more than the 4294967296 one request may; "
            "select fewer with slideId and elementIds",
            passes * (within + 1))},
      {"as many as the budget holds", R"({"ppi":96,"slideId":"slide1","elementIds":[)" + ids + "]}",
       std::to_string(within)},
  };
  for (const Case& k : cases) {
    json::Value reply = c.send(R"({"op":"picture_compress","params":)" + k.params + "}");
    // The reply picks the branch, not the case. A wrong outcome still fails, because a refusal's
    // reason never equals a part count such as 51.
    if (reply.get("code") != nullptr) {
      EXPECT_EQ(compact_value(reply.get("code")), R"("media-too-large")") << k.label;
      EXPECT_EQ(reply.get("reason")->as_string(), k.expected) << k.label;
    } else {
      EXPECT_EQ(std::to_string(reply.get("parts")->as_array().size()), k.expected) << k.label;
      // The image data cannot be decoded, so pictures within the budget are accepted, tried and
      // left at their old size.
      EXPECT_EQ(compact_value(reply.get("now")), compact_value(reply.get("was"))) << k.label;
    }
    EXPECT_EQ(compact_value(c.send(R"({"op":"deck_snapshot"})").get("rev")), "0") << k.label;
  }
}

// Each case tells by the reply alone which list was used. An empty parts array means that no
// picture was considered, unlike an unreadable picture, which is listed with equal sizes.
TEST(SessionPictureCompress, WhatTheCoreDocumentReceives) {
  const std::string photo = png::stored_picture(300, 300);
  const std::string upload = json::to_compact(json::Value(base64::encode(photo)));
  const struct {
    const char* name;
    bool opened;  // from a package; else a new deck
    uint64_t limit;
    std::string request;
    std::string expected;  // the reply's code, or its parts
  } cases[] = {
      {"params that are no object pass unchanged", true, kSessionSizeLimit,
       R"({"op":"picture_compress","params":5})", "invalid-params"},
      {"a picture over the size limit is not collected", true, 1000, R"({"op":"picture_compress","params":{"ppi":96}})",
       "[]"},
      {"without a package the host's list is used", false, kSessionSizeLimit,
       R"({"op":"picture_compress","params":{"ppi":96,"media":[{"mediaId":"x","data":)" + upload + "}]}}", "[]"},
      {"without a package a bad list is refused", false, kSessionSizeLimit,
       R"({"op":"picture_compress","params":{"ppi":96,"media":"x"}})", "invalid-params"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CompressConversation conversation;
    if (c.opened) {
      conversation.open(deck_with({{"/ppt/media/image1.png", photo}}));
    } else {
      conversation.send(R"({"op":"deck_new"})");
    }
    // Lowered only after the deck is open, so that the 1000-byte limit bears on collecting the
    // picture and not on opening the package that holds it.
    conversation.session.size_limit = c.limit;
    json::Value reply = conversation.send(c.request);
    const json::Value* code = reply.get("code");
    // A refusal is compared by its bare code, a success by its parts as compact JSON, so one
    // expected string serves both.
    EXPECT_EQ(code ? code->as_string() : compact_value(reply.get("parts")), c.expected) << compact_value(&reply);
  }
}

}  // namespace
}  // namespace slides::cli
