/*
 * Exercises picture compression from the request down to the stored bytes. Part of the tests build
 * a Deck, put elements and media into it by hand, send picture_compress through apply_request and
 * then read back the answer, the picture's mediaId and the media list. The others call
 * picture_target_size, parse_compress_media, count_media_refs and recompress_picture directly.
 * Pictures and media are tied together by id alone, so a short id such as m serves as well as a
 * package path. New pictures are judged by their decoded pixels or dimensions, not by their
 * encoded bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "base/base64.h"
#include "document/document_fixture.h"
#include "document/history.h"
#include "document/picture_compress.h"
#include "document/picture_recompress.h"
#include "raster/png.h"
#include "raster/png_fixture.h"
#include "raster/resample.h"

namespace slides::document {
namespace {

using testing::parse;
using testing::run;
namespace png = slides::testing::png;

// Crop shares that are not finite; the tables below expect them to be read as 0 instead of
// spreading into a pixel size.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// EMU in an inch. At 96 ppi one pixel covers 914400 / 96 = 9525 EMU, so an extent of kInch / 2
// asks for 48 pixels.
constexpr int64_t kInch = 914400;

// Answers for picture_compress itself and hands any other name to the test catalogue, so
// installing it in a document adds one operation and takes none away.
std::optional<OperationFlags> catalogue(std::string_view op) {
  if (op == "picture_compress") return OperationFlags{true, true};
  return testing::test_catalogue(op);
}

// A JPEG as far as its signature goes; never decoded.
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(2000, 'j');

// Places the picture at the origin, unrotated. The extent is in EMU and goes in unchecked, which
// lets a test pass 0 or a negative height.
model::PictureElement picture(std::string id, std::string media, int64_t width, int64_t height,
                              std::optional<model::Crop> crop = std::nullopt) {
  model::PictureElement p;
  p.id = std::move(id);
  p.mediaId = std::move(media);
  p.transform = model::Transform{0, 0, width, height, 0};
  p.crop = crop;
  return p;
}

// The media a picture plays: its kind ("video" or "audio") and media id.
model::MediaLink media_link(std::string kind, std::string media) {
  model::MediaLink link;
  link.kind = std::move(kind);
  link.mediaId = std::move(media);
  return link;
}

// EXPECT does not end the test: bytes that fail to decode record a failure here and yield an empty
// raster, and the caller's comparison still runs against that.
raster::RgbaRaster decoded(std::string_view bytes) {
  auto raster = raster::decode_png(bytes);
  EXPECT_TRUE(raster.ok());
  return raster.ok() ? std::move(raster).value() : raster::RgbaRaster{};
}

// A deck of two slides (slide2, slide3) whose elements and media the test sets.
struct Deck {
  CoreDocument document = testing::slides_document(2);

  Deck() { document.operations = catalogue; }

  model::Slide& slide(size_t index) { return document.deck->slides[index]; }
  // Pushes the element straight into the slide, past apply_request, so slideValues and revisions
  // are reset by hand; otherwise they could still describe the slide without it.
  void add(size_t slide_index, model::Element element) {
    slide(slide_index).elements.push_back(std::move(element));
    document.slideValues.reset();
    document.revisions.reset();
  }
  // Appends without looking for an item of the same id, and stored() returns the first match, so a
  // test should store an id once. The content type stays image/png unless given, even for the JPEG
  // bytes used below.
  void store(std::string id, std::string bytes, std::string type = "image/png") {
    document.media.push_back(MediaItem{std::move(id), std::make_shared<const std::string>(std::move(bytes)), type});
  }
  // The id must exist on that slide, because the result of find_element is dereferenced unchecked;
  // an element of another kind makes std::get throw. The reference points into the deck, so tests
  // copy mediaId out before running a further operation.
  const model::PictureElement& picture_at(size_t slide_index, std::string_view id) {
    return std::get<model::PictureElement>(*model::find_element(slide(slide_index).elements, id));
  }
  // Null when no item has the id. The bytes belong to the media item, so the pointer is good as
  // long as that item keeps its data.
  const std::string* stored(std::string_view id) {
    for (const MediaItem& item : document.media) {
      if (item.id == id) return item.data.get();
    }
    return nullptr;
  }
  uint64_t rev() const { return document.deck->rev; }
  // For requests that should succeed: a refusal fails the test with its code and reason and gives
  // back a JSON null. Refusals are tested through run() instead, which returns them as text.
  json::Value compress(std::string_view params) {
    auto answer = apply_request(document, "picture_compress", parse(params));
    if (!answer.ok()) {
      ADD_FAILURE() << answer.error().code << ": " << answer.error().reason;
      return nullptr;
    }
    return json::Value(answer.value());
  }
};

// Compact text makes one comparison cover the entries, their order and their sizes.
std::string parts_of(const json::Value& answer) { return json::to_compact(*answer.get("parts")); }

TEST(PictureCompressParams, RefusalsLeaveTheDocumentAsItWas) {
  // The rows also fix the order of checks. An unknown slide is reported before a malformed
  // elementIds (slide9 with 9), and a missing element before a malformed media list. Ids are
  // judged one by one in list order: with pic, box, gone the answer names box, and with pic, gone,
  // lost it names gone. 150.0 is refused although it equals 150, so ppi has to be written as an
  // integer.
  const struct {
    const char* params;
    const char* expected;
  } cases[] = {
      {R"({})", "invalid-params: ppi must be one of 96, 150, 220"},
      {R"({"ppi":150.0})", "invalid-params: ppi must be one of 96, 150, 220"},
      {R"({"ppi":"150"})", "invalid-params: ppi must be one of 96, 150, 220"},
      {R"({"ppi":300})", "invalid-params: ppi must be one of 96, 150, 220"},
      {R"({"ppi":-96})", "invalid-params: ppi must be one of 96, 150, 220"},
      {R"({"ppi":96,"discardCropped":"yes"})", "invalid-params: discardCropped must be a boolean"},
      {R"({"ppi":96,"elementIds":["slide2-9"]})",
       "invalid-params: elementIds needs a slideId, and both must be a string and a list of strings"},
      {R"({"ppi":96,"slideId":"slide2","elementIds":"slide2-9"})",
       "invalid-params: elementIds needs a slideId, and both must be a string and a list of strings"},
      {R"({"ppi":96,"slideId":"slide2","elementIds":[9]})",
       "invalid-params: elementIds needs a slideId, and both must be a string and a list of strings"},
      {R"({"ppi":96,"slideId":7})", "slide-not-found: no slide 7"},
      {R"({"ppi":96,"slideId":"slide9","elementIds":9})", "slide-not-found: no slide slide9"},
      {R"({"ppi":96,"slideId":"slide2","elementIds":["pic","box","gone"]})",
       "picture-not-applicable: box is not a picture"},
      {R"({"ppi":96,"slideId":"slide2","elementIds":["pic","gone","lost"]})", "element-not-found: no element gone"},
      {R"({"ppi":96,"slideId":"slide2","elementIds":["gone"],"media":{}})", "element-not-found: no element gone"},
      {R"({"ppi":96,"media":{}})", "invalid-params: media must be a list of { mediaId, data }"},
      {R"({"ppi":96,"media":[{"mediaId":"m","data":"abc"}]})",
       "invalid-params: media m: строка base64 длиной 3 с добивкой 0: длина обязана делиться на 4"},
  };
  // The 200 x 200 picture is shown an inch wide, so at 96 ppi it could shrink to 96 x 96. A
  // request accepted by mistake would therefore leave a trace in the checks after the loop.
  Deck deck;
  deck.add(0, picture("pic", "/ppt/media/image1.png", kInch, kInch));
  model::ShapeElement box;
  box.id = "box";
  deck.add(0, box);
  deck.store("/ppt/media/image1.png", png::stored_picture(200, 200));
  const uint64_t rev = deck.rev();
  for (const auto& c : cases) {
    EXPECT_EQ(run(deck.document, "picture_compress", c.params), c.expected) << c.params;
  }
  // Checked once after all rows: the revision, the number of media and the picture's id must have
  // survived the whole series.
  EXPECT_EQ(deck.rev(), rev);
  EXPECT_EQ(deck.document.media.size(), 1u);
  EXPECT_EQ(deck.picture_at(0, "pic").mediaId, "/ppt/media/image1.png");
}

TEST(PictureCompressTargets, ExtentAtTheResolutionWidenedByTheCrop) {
  // Each axis is extent in inches times ppi, divided by the share the crop leaves visible. A
  // quarter off left and right leaves 0.5, so 96 / 0.5 = 192; a tenth off the left gives 96 / 0.9
  // = 106.67, rounded up to 107. Shares are cleaned first: a bottom of 3 becomes 1, nothing stays
  // visible, and the division is skipped, which keeps 96. The result is at least 1 pixel.
  const struct {
    const char* name;
    int64_t width, height;
    uint32_t ppi;
    std::optional<model::Crop> crop;
    uint32_t target_width, target_height;
  } cases[] = {
      {"an inch at 96", kInch, 2 * kInch, 96, std::nullopt, 96, 192},
      {"an inch at 220", kInch, kInch, 220, std::nullopt, 220, 220},
      {"a quarter cut from left and right", kInch, kInch, 96, model::Crop{0.25, 0, 0.25, 0}, 192, 96},
      {"half cut from the top", kInch, kInch, 150, model::Crop{0, 0.5, 0, 0}, 150, 300},
      {"no extent still gets a pixel", 0, -5, 96, std::nullopt, 1, 1},
      {"nothing visible keeps the extent's size", kInch, kInch, 96, model::Crop{0.5, 0, 0.5, 0}, 96, 96},
      {"NaN and infinite shares count as 0", kInch, kInch, 96, model::Crop{kNaN, kInf, -kInf, kNaN}, 96, 96},
      {"a share above 1 counts as 1", kInch, kInch, 96, model::Crop{0, 0, 0, 3}, 96, 96},
      {"rounded up when widened", kInch, kInch, 96, model::Crop{0.1, 0, 0, 0}, 107, 96},
  };
  for (const auto& c : cases) {
    const PixelSize size = picture_target_size(picture("p", "m", c.width, c.height, c.crop), c.ppi);
    EXPECT_EQ(size.width, c.target_width) << c.name;
    EXPECT_EQ(size.height, c.target_height) << c.name;
  }
}

TEST(PictureCompress, ReplacesAPngByItsNearestNeighbourSamples) {
  Deck deck;
  const std::string source = png::stored_picture(400, 300);
  deck.store("/ppt/media/image1.png", source);
  // One inch by three quarters at 96 ppi gives 96 x 72, the proportions of the 400 x 300 source.
  deck.add(0, picture("pic", "/ppt/media/image1.png", kInch, kInch * 3 / 4));
  const uint64_t rev = deck.rev();

  json::Value answer = deck.compress(R"({"ppi":96})");
  // A copy, not a reference: the undo below changes the picture's mediaId, and the old value is
  // needed after it.
  const std::string new_id = deck.picture_at(0, "pic").mediaId;
  EXPECT_EQ(new_id, "/ppt/media/image2.png");
  const std::string* bytes = deck.stored(new_id);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(deck.document.media.back().contentType, "image/png");
  EXPECT_EQ(*answer.get("rev"), json::Value(rev + 1));
  // Sizes are in bytes: was is the source, now the replacement. With a single medium the totals
  // checked next equal those of its entry.
  EXPECT_EQ(parts_of(answer), fill(R"([{"mediaId":"/ppt/media/image1.png","now":{},"was":{}}])", bytes->size(),
                                   source.size()));
  EXPECT_EQ(*answer.get("was"), json::Value(uint64_t{source.size()}));
  EXPECT_EQ(*answer.get("now"), json::Value(uint64_t{bytes->size()}));
  // Comparing pixels with a direct downscale pins the sampling method without tying the test to
  // the encoder's output.
  EXPECT_EQ(decoded(*bytes), raster::downscale_nearest(decoded(source), 96, 72).value());

  // Undo points the picture back at the old media, which stays stored; redo again.
  EXPECT_NE(run(deck.document, "history_undo").find("\"rev\""), std::string::npos);
  EXPECT_EQ(deck.picture_at(0, "pic").mediaId, "/ppt/media/image1.png");
  // Redo points the picture at this id again, so the bytes have to outlive the undo.
  EXPECT_NE(deck.stored(new_id), nullptr);
  run(deck.document, "history_redo");
  EXPECT_EQ(deck.picture_at(0, "pic").mediaId, new_id);
}

TEST(PictureCompress, OnlyMediaWhoseEveryUseIsSelected) {
  const std::string big = png::stored_picture(300, 300);
  // In the rows that expect nothing, the picture on its own would shrink from 300 to 96 pixels, so
  // what holds it back is the extra use or, in the last row, the empty selection. A picture that
  // also plays m uses it twice, and selecting the picture covers just one of those uses. An empty
  // elementIds differs from an absent one, which selects all pictures in scope.
  const struct {
    const char* name;
    std::function<void(Deck&)> build;
    const char* params;
    // Media ids expected in parts, in answer order. Two pictures sharing m still give one entry.
    std::vector<std::string> processed;
  } cases[] = {
      {"two selected pictures share one media",
       [](Deck& d) {
         d.add(0, picture("a", "m", kInch / 2, kInch / 2));
         d.add(1, picture("b", "m", kInch, kInch / 4));
       },
       R"({"ppi":96})", {"m"}},
      {"a use on another slide keeps it",
       [](Deck& d) {
         d.add(0, picture("a", "m", kInch, kInch));
         d.add(1, picture("b", "m", kInch, kInch));
       },
       R"({"ppi":96,"slideId":"slide2"})", {}},
      {"an unselected picture on the same slide keeps it",
       [](Deck& d) {
         d.add(0, picture("a", "m", kInch, kInch));
         d.add(0, picture("b", "m", kInch, kInch));
       },
       R"({"ppi":96,"slideId":"slide2","elementIds":["a"]})", {}},
      {"a slide background keeps it",
       [](Deck& d) {
         d.add(0, picture("a", "m", kInch, kInch));
         d.slide(1).backgroundPicture = model::PictureFill{"m"};
       },
       R"({"ppi":96})", {}},
      {"a shape's picture fill keeps it",
       [](Deck& d) {
         d.add(0, picture("a", "m", kInch, kInch));
         model::ShapeElement shape;
         shape.id = "s";
         shape.pictureFill = model::PictureFill{"m"};
         d.add(1, shape);
       },
       R"({"ppi":96})", {}},
      {"a picture that also plays the media keeps it",
       [](Deck& d) {
         model::PictureElement p = picture("a", "m", kInch, kInch);
         p.media = media_link("video", "m");
         d.add(0, p);
       },
       R"({"ppi":96})", {}},
      {"an empty list selects nothing",
       [](Deck& d) { d.add(0, picture("a", "m", kInch, kInch)); },
       R"({"ppi":96,"slideId":"slide2","elementIds":[]})", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Deck deck;
    deck.store("m", big);
    c.build(deck);
    const uint64_t rev = deck.rev();
    json::Value answer = deck.compress(c.params);
    const json::Array& parts = answer.get("parts")->as_array();
    // ASSERT, because the loop below indexes processed by the position in parts.
    ASSERT_EQ(parts.size(), c.processed.size());
    for (size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(parts[i].get("mediaId")->as_string(), c.processed[i]);
    // One request is one revision however many pictures it moves, and a request that replaces
    // nothing adds none.
    EXPECT_EQ(deck.rev(), c.processed.empty() ? rev : rev + 1);
    if (c.processed.empty()) {
      // Media kept because of another use get no entry at all, unlike media that were examined and
      // left unchanged.
      EXPECT_EQ(json::to_compact(answer), fill(R"({"now":0,"parts":[],"rev":{},"was":0})", rev));
    }
  }
}

TEST(PictureCompress, SharedMediaTakesTheLargestUseAndBothPicturesMove) {
  Deck deck;
  const std::string source = png::stored_picture(300, 200);
  deck.store("m", source);
  // At 96 ppi this picture needs 96 x 24 and the next one 48 x 96. The largest need is taken per
  // axis, so the shared result is 96 x 96, a size neither asks for alone.
  deck.add(0, picture("wide", "m", kInch, kInch / 4));
  deck.add(1, picture("tall", "m", kInch / 2, kInch));
  deck.compress(R"({"ppi":96})");
  const std::string id = deck.picture_at(0, "wide").mediaId;
  EXPECT_EQ(deck.picture_at(1, "tall").mediaId, id);
  EXPECT_EQ(decoded(*deck.stored(id)), raster::downscale_nearest(decoded(source), 96, 96).value());
}

TEST(PictureCompress, WhereTheBytesComeFromAndWhatIsLeftAlone) {
  const std::string png_bytes = png::stored_picture(300, 300);
  // Serialised with its quotes, so it can be spliced into the request text right after "data":.
  const std::string upload = json::to_compact(json::Value(base64::encode(png_bytes)));
  const struct {
    const char* name;
    std::string store_bytes;  // empty: not in the store
    std::string params;
    // replaced means the picture points at a new medium; listed means the medium has an entry in
    // parts. A medium whose bytes are found is listed even when it stays as it was.
    bool replaced;
    bool listed;
  } cases[] = {
      {"from the store", png_bytes, R"({"ppi":96})", true, true},
      {"from the request's media", "", R"({"ppi":96,"media":[{"mediaId":"m","data":)" + upload + "}]}", true, true},
      {"the store before the request's media", kJpeg, R"({"ppi":96,"media":[{"mediaId":"m","data":)" + upload + "}]}",
       false, true},
      {"nowhere: skipped without an entry", "", R"({"ppi":96})", false, false},
      {"a JPEG is listed unchanged", kJpeg, R"({"ppi":96})", false, true},
      {"a picture already at its size stays", png_bytes, R"({"ppi":220})", false, true},
      {"a damaged PNG stays", png_bytes.substr(0, 200), R"({"ppi":96})", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Deck deck;
    if (!c.store_bytes.empty()) deck.store("m", c.store_bytes);
    // 300 pixels at 220 ppi need 1.36 inches: the picture is shown smaller.
    deck.add(0, picture("a", "m", kInch * 3 / 2, kInch * 3 / 2));
    // The extent of 1.5 inches asks for 144 pixels at 96 ppi, fewer than the 300 stored, but for
    // 330 at 220 ppi. Pictures are not enlarged, so the 220 row stays as it is.
    const uint64_t rev = deck.rev();
    json::Value answer = deck.compress(c.params);
    const json::Array& parts = answer.get("parts")->as_array();
    ASSERT_EQ(parts.size(), c.listed ? 1u : 0u);
    EXPECT_EQ(deck.picture_at(0, "a").mediaId != "m", c.replaced);
    EXPECT_EQ(deck.rev(), c.replaced ? rev + 1 : rev);
    if (c.listed && !c.replaced) {
      // An entry left unchanged reports the same size twice, so it adds no saving to the totals.
      EXPECT_EQ(*parts[0].get("now"), *parts[0].get("was"));
    }
  }
}

TEST(PictureCompress, DiscardingCroppedAreas) {
  const std::string source = png::stored_picture(400, 200);
  const model::Crop quarter{0.25, 0, 0.25, 0};
  const model::Crop other{0, 0.1, 0, 0};
  // In the second row a needs 48 / 0.5 = 96 columns and 96 rows, while b needs 48 columns and 96 /
  // 0.9, rounded up to 107, rows; the maximum per axis is 96 x 107.
  const struct {
    const char* name;
    std::optional<model::Crop> first, second;
    uint32_t width, height;  // of the new picture
    // Once the hidden areas are cut from the pixels the crop has to go as well, or the picture
    // would be cropped a second time.
    bool crops_cleared;
  } cases[] = {
      // Each use shows the middle half of the picture half an inch wide: 48
      // pixels, taken from the 200 columns that remain after the cut.
      {"one shared crop is cut off the pixels", quarter, quarter, 48, 96, true},
      // Different crops: the whole picture is scaled to the widest need of
      // each axis, and the pictures keep their crops.
      {"different crops are kept", quarter, other, 96, 107, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Deck deck;
    deck.store("m", source);
    deck.add(0, picture("a", "m", kInch / 2, kInch, c.first));
    deck.add(0, picture("b", "m", kInch / 2, kInch, c.second));
    deck.compress(R"({"ppi":96,"discardCropped":true})");
    const std::string id = deck.picture_at(0, "a").mediaId;
    ASSERT_NE(id, "m");
    const raster::RgbaRaster result = decoded(*deck.stored(id));
    EXPECT_EQ(result.width, c.width);
    EXPECT_EQ(result.height, c.height);
    EXPECT_EQ(deck.picture_at(0, "a").crop, c.crops_cleared ? std::nullopt : c.first);
    EXPECT_EQ(deck.picture_at(0, "b").crop, c.crops_cleared ? std::nullopt : c.second);
  }
}

TEST(PictureCompress, NewMediaNamesKeepClearOfTheSourcePackage) {
  Deck deck;
  // The first free number is taken, not the one after the highest: 10 does not push the name to
  // 11. The number counts whatever the extension, so image1.jpeg rules out image1.png.
  deck.document.package_parts = {"/ppt/media/image1.jpeg", "/ppt/media/image2.png", "/ppt/media/image10.png"};
  deck.store("m", png::stored_picture(300, 300));
  deck.add(0, picture("a", "m", kInch, kInch));
  deck.compress(R"({"ppi":96})");
  EXPECT_EQ(deck.picture_at(0, "a").mediaId, "/ppt/media/image3.png");
}

TEST(PictureRecompress, ReadsTheMediaList) {
  // A missing key and a JSON null both mean an empty list. Duplicate ids are kept in order, empty
  // data is allowed and unknown keys are ignored. One bad item refuses the whole list, even after
  // a good one, and the letter position in the message counts from 0.
  const struct {
    const char* json;  // null: the key is absent
    std::string expected;
  } cases[] = {
      {nullptr, "[]"},
      {"null", "[]"},
      {R"([])", "[]"},
      {R"([{"mediaId":"a","data":"AAEC"},{"mediaId":"a","data":""},{"data":"AA==","mediaId":"b","x":1}])",
       "a:000102 a: b:00 "},
      {R"({"mediaId":"a","data":"AAEC"})", "media must be a list of { mediaId, data }"},
      {R"("AAEC")", "media must be a list of { mediaId, data }"},
      {R"([7])", "media must be a list of { mediaId, data }"},
      {R"([{"mediaId":"a"}])", "media must be a list of { mediaId, data }"},
      {R"([{"mediaId":1,"data":"AAEC"}])", "media must be a list of { mediaId, data }"},
      {R"([{"mediaId":"ok","data":"AAEC"},{"mediaId":"x y","data":"A*=="}])",
       "media x y: буква 1 не из алфавита base64"},
  };
  for (const auto& c : cases) {
    // Named so that the pointer passed on the next line stays valid through the call.
    const json::Value value = c.json ? parse(c.json) : json::Value(nullptr);
    auto list = parse_compress_media(c.json ? &value : nullptr);
    std::string got;
    if (!list.ok()) {
      got = list.error();
    } else if (list->empty()) {
      got = "[]";
    } else {
      for (const UploadedPicture& item : *list) {
        got += item.mediaId + ":";
        // Two hex digits per byte: AAEC decodes to 00 01 02. Reading the bytes as unsigned char
        // keeps values from 0x80 up from giving a negative index.
        for (unsigned char byte : item.bytes()) got += fill("{}{}", "0123456789abcdef"[byte >> 4], "0123456789abcdef"[byte & 15]);
        got += " ";
      }
    }
    EXPECT_EQ(got, c.expected) << (c.json ? c.json : "absent");
  }
}

TEST(PictureRecompress, CountsEveryKindOfUse) {
  // Shows m and plays it too, which counts as two uses; linked_only shows another medium and
  // counts once for the link.
  model::PictureElement both = picture("p", "m", 1, 1);
  both.media = media_link("audio", "m");
  model::PictureElement linked_only = picture("p", "other", 1, 1);
  linked_only.media = media_link("video", "m");
  model::ShapeElement shape;
  shape.pictureFill = model::PictureFill{"m"};
  model::TextElement text;
  text.pictureFill = model::PictureFill{"m"};
  model::ShapeElement other_fill;
  other_fill.pictureFill = model::PictureFill{"M"};
  const struct {
    const char* name;
    model::Element element;
    unsigned uses;
  } cases[] = {
      {"picture", picture("p", "m", 1, 1), 1}, {"picture playing its own media", both, 2},
      {"picture playing it", linked_only, 1},  {"shape fill", shape, 1},
      {"text box fill", text, 1},              {"ids compare by bytes", other_fill, 0},
      {"table", model::TableElement{}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(count_media_refs(c.element, "m"), c.uses) << c.name;
}

TEST(PictureRecompress, KeepsOnlyWhatPays) {
  const std::string plain = png::stored_picture(100, 100);
  // The same pixels as plain, already written by encode_png, so encoding them again cannot come
  // out shorter.
  const std::string tight = raster::encode_png(decoded(plain)).value();
  const std::string wide = png::stored_picture(1000, 500, true);
  const struct {
    const char* name;
    std::string bytes;
    CompressTarget target;
    bool discard;
    // Empty means recompress_picture returns nothing and the source is to be kept.
    std::optional<std::pair<uint32_t, uint32_t>> result;
  } cases[] = {
      {"not a PNG", kJpeg, {std::nullopt, "m", 1, 10, 10}, true, std::nullopt},
      {"no enlargement, no flag", plain, {std::nullopt, "m", 1, 200, 200}, false, std::nullopt},
      {"the same size with the flag, shorter", plain, {std::nullopt, "m", 1, 200, 200}, true, {{100, 100}}},
      {"the same size with the flag, not shorter", tight, {std::nullopt, "m", 1, 200, 200}, true, std::nullopt},
      {"scaled down", plain, {std::nullopt, "m", 1, 50, 500}, false, {{50, 100}}},
      {"crop cut with the flag", wide, {model::Crop{0.25, 0, 0.25, 0}, "m", 1, 400, 100}, true, {{200, 100}}},
      {"crop ignored without the flag", wide, {model::Crop{0.25, 0, 0.25, 0}, "m", 1, 400, 100}, false,
       {{400, 100}}},
      {"non-finite shares count as 0", wide, {model::Crop{kNaN, 0, kInf, 0}, "m", 1, 400, 100}, true, {{400, 100}}},
      {"a crop that leaves nothing", wide, {model::Crop{0.5, 0, 0.5, 0}, "m", 1, 400, 100}, true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = recompress_picture(c.bytes, c.target, c.discard);
    // ASSERT, since the size check at the end dereferences c.result.
    ASSERT_EQ(result.has_value(), c.result.has_value());
    if (!result) continue;
    // Strictly shorter: a result of equal length would not be worth a new medium.
    EXPECT_LT(result->size(), c.bytes.size());
    const raster::RgbaRaster raster = decoded(*result);
    EXPECT_EQ(std::make_pair(raster.width, raster.height), *c.result);
  }
}

}  // namespace
}  // namespace slides::document
