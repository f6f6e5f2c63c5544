/*
 * Runs picture_insert, picture_crop, picture_transparency and shape_picture_fill against small
 * documents and compares the answers as text. probe sends a request and gives back one field of
 * the answer, or the refusal as code and reason, so a single table can hold both outcomes. Rows of
 * a table share one document and run in order: ids, media numbers and the look of a picture carry
 * over from row to row. Besides the answers, the tests watch the undo list and the media list,
 * which refused or idle requests must leave alone.
 */
#include <gtest/gtest.h>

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

// The rotation of 45 tells the placements apart: filling a picture placeholder keeps it, fitting
// into a body placeholder drops it.
const model::Transform kSquare{1000, 2000, 3000000, 3000000, 45};

// One slide with a target for each outcome: empty picture and body placeholders that accept a
// picture, a title placeholder and a text box with words that do not, a shape, and a picture with
// a crop and an alpha already set. The ids end at 25, so the first inserted element becomes
// slide2-26.
CoreDocument picture_document() {
  model::PictureElement cropped = std::get<model::PictureElement>(picture("slide2-23"));
  cropped.crop = model::Crop{0.1, 0, 0, 0};
  cropped.alpha = 30;
  return edit_document({text_box("slide2-20", "", kSquare, model::PlaceholderKind::Picture),
                        text_box("slide2-21", "", kSquare, model::PlaceholderKind::Body), shape("slide2-22"), cropped,
                        text_box("slide2-24", "", kSquare, model::PlaceholderKind::Title),
                        text_box("slide2-25", "words")});
}

// extra is pasted in before the closing brace and must start with its own comma. The name is
// pic.png whatever the bytes are, so a JPEG stored as .jpeg and a refused BMP show that the format
// comes from the data.
std::string insert(std::string_view data, std::string_view extra = "") {
  return fill(R"({"slideId":"slide2","name":"pic.png","data":"{}"{}})", b64(data), extra);
}

// The element's transform and crop, "x,y,w,h,r" and "l,t,r,b" or "-".
std::string placement(const std::string& element_json) {
  // Numbers are printed as the JSON holds them, EMU whole and rotation and shares with a decimal,
  // so 45.0 and 45 would differ.
  const json::Value e = testing::parse(element_json);
  const json::Value* t = e.get("transform");
  std::string out = fill("{},{},{},{},{}", compact(t->get("x")), compact(t->get("y")), compact(t->get("width")),
                         compact(t->get("height")), compact(t->get("rotation")));
  const json::Value* crop = e.get("crop");
  if (crop == nullptr) return out + " -";
  return out + fill(" {},{},{},{}", compact(crop->get("left")), compact(crop->get("top")), compact(crop->get("right")),
                    compact(crop->get("bottom")));
}

TEST(PictureInsert, PlacementsAndReuse) {
  CoreDocument document = picture_document();
  const std::string wide = png_bytes(400, 200);  // 2540000 x 1270000 EMU
  struct Case {
    std::string params;
    std::string placed;
  };
  // The 2:1 picture fills the square box by height, leaving half its width visible: 0.25 off each
  // side. Fitted inside, it becomes 3000000 x 1500000 and moves down by half the spare height,
  // 2000 + 750000 = 752000. The centred rows imply a slide of 12192000 x 6858000, as in (12192000
  // - 2540000) / 2 = 4826000. The last row is narrowed to 7772400 with its 3:2 proportions kept,
  // giving a height of 5181600.
  const Case cases[] = {
      // A picture placeholder is filled: the box, cropped to the picture's proportions.
      {insert(wide, R"(,"placeholderId":"slide2-20")"), "1000,2000,3000000,3000000,45.0 0.25,0.0,0.25,0.0"},
      // A body placeholder: fitted inside, centred, upright.
      {insert(png_bytes(1000, 500), R"(,"placeholderId":"slide2-21")"), "1000,752000,3000000,1500000,0.0 -"},
      {insert(wide, R"(,"box":{"x":5,"y":6,"width":7,"height":8})"), "5,6,7,8,0.0 -"},
      // Neither: the natural size, centred on the slide.
      {insert(wide), "4826000,2794000,2540000,1270000,0.0 -"},
      // Wider than the widest placed picture: narrowed to it.
      {insert(jpeg_bytes(3000, 2000, 1, 300, 300)), "2209800,838200,7772400,5181600,0.0 -"},
  };
  // The message shows just the start of the parameters, since the rest is mostly base64.
  for (const Case& c : cases) EXPECT_EQ(placement(probe(document, "picture_insert", c.params, "element")), c.placed) << c.params.substr(0, 80);
  // Three different pictures, each stored once.
  EXPECT_EQ(document.media.size(), 3u);
  const auto& elements = document.deck->slides[0].elements;
  // Numbering runs across formats: after image1.png and image2.png the JPEG gets 3.
  EXPECT_EQ(std::get<model::PictureElement>(elements.back()).mediaId, "/ppt/media/image3.jpeg");
  // The third insertion, with an explicit box, brought the same bytes as the first and so reuses
  // its medium.
  EXPECT_EQ(std::get<model::PictureElement>(*model::find_element(elements, "slide2-28")).mediaId, "/ppt/media/image1.png");
  EXPECT_TRUE(std::get<model::PictureElement>(elements.back()).lockAspect);
  // The placeholders were replaced where they stood.
  EXPECT_EQ(model::find_element(elements, "slide2-20"), nullptr);
  // Six elements, two replaced in place and three appended, make nine, so this is the first
  // position, where slide2-20 stood.
  EXPECT_EQ(model::element_id(elements[elements.size() - 9]), "slide2-26");
}

TEST(PictureInsert, RefusalsInCheckOrder) {
  CoreDocument document = picture_document();
  const std::string png = png_bytes(10, 10);
  struct Case {
    std::string params, expected;
  };
  // Each row gets past the checks of the rows before it. Box together with placeholderId is
  // refused before either is looked at, hence the unknown id and empty box there. A null box
  // counts as given and is refused. 22369624 base64 letters stand for 22369624 / 4 * 3 = 16777218
  // bytes, two over the limit.
  const Case cases[] = {
      {R"({"slideId":null})", "slide-not-found: no slide null"},
      {R"({"slideId":"slide2","name":"a"})", "invalid-params: name and data must be strings"},
      {insert(png, R"(,"placeholderId":7)"), "invalid-params: placeholderId must be a string"},
      {insert(png, R"(,"placeholderId":"nope","box":{})"), "invalid-params: box and placeholderId exclude each other"},
      {insert(png, R"(,"placeholderId":"nope")"), "element-not-found: no element nope"},
      {insert(png, R"(,"placeholderId":"slide2-24")"), "invalid-params: slide2-24 is not an empty picture or content placeholder"},
      {insert(png, R"(,"placeholderId":"slide2-25")"), "invalid-params: slide2-25 is not an empty picture or content placeholder"},
      {insert(png, R"(,"box":{"x":0,"y":0,"height":5})"), "invalid-element: transform.width is missing"},
      {insert(png, R"(,"box":{"x":0,"y":0,"width":0,"height":5})"), "invalid-element: width and height must be positive"},
      {insert(png, R"(,"box":{"x":27273042316901,"y":0,"width":1,"height":5})"),
       "invalid-element: transform.x is outside the EMU range"},
      {insert(png, R"(,"box":null)"), "invalid-element: transform must be an object"},
      {R"({"slideId":"slide2","name":"big","data":")" + std::string(22369624, 'A') + "\"}",
       "media-too-large: big: the picture is larger than 16777216 bytes"},
      // The size is judged before decoding: text that is no base64 at all is still too large.
      {R"({"slideId":"slide2","name":"big","data":")" + std::string(22369624, '@') + "\"}",
       "media-too-large: big: the picture is larger than 16777216 bytes"},
      {R"({"slideId":"slide2","name":"p","data":"a"})",
       "invalid-params: data: строка base64 длиной 1 с добивкой 0: длина обязана делиться на 4"},
      {insert(bmp_bytes(4, 4)), "picture-format-unknown: pic.png: not a png, jpeg or gif picture"},
  };
  for (const Case& c : cases) EXPECT_EQ(probe(document, "picture_insert", c.params), c.expected) << c.params.substr(0, 100);
  // No refused insertion may leave its picture behind in the media list.
  EXPECT_TRUE(document.media.empty());
}

TEST(PictureLook, CropAndTransparency) {
  CoreDocument document = picture_document();
  const std::string target = R"("slideId":"slide2","elementId":"slide2-23")";
  struct Case {
    std::string op, params, expected;
    // Whether the request adds an undo step.
    bool records;
  };
  // Rows build on each other: the second sets the rotation of 90 that later rows show. A crop of
  // four zeros is stored as no crop, so the null crop after it changes nothing and records
  // nothing. Negative shares are allowed, and 0.6 + 0.3 still leaves a tenth visible, while 0.5 +
  // 0.5 leaves nothing. A partial transform changes just the fields it names; 5.0 passes as a
  // whole number and 1.5 does not.
  const Case cases[] = {
      {"picture_crop", "{" + target + R"(,"crop":{"left":0.6,"right":0.3,"top":-0.2,"bottom":0}})",
       "0,0,1000000,1000000,0.0 0.6,-0.2,0.3,0.0", true},
      {"picture_crop", "{" + target + R"(,"crop":{"left":0,"right":0,"top":0,"bottom":0},"transform":{"rotation":90}})",
       "0,0,1000000,1000000,90.0 -", true},
      {"picture_crop", "{" + target + R"(,"crop":null})", "0,0,1000000,1000000,90.0 -", false},
      {"picture_crop", "{" + target + R"(,"crop":null,"transform":{"x":-3,"width":5.0}})", "-3,0,5,1000000,90.0 -", true},
      {"picture_crop", "{" + target + R"(,"transform":{"x":1}})",
       "invalid-params: crop must be null or { left, top, right, bottom } finite shares", false},
      {"picture_crop", "{" + target + R"(,"crop":{"left":0.5,"right":0.5,"top":0,"bottom":0}})",
       "invalid-params: crop must leave a visible part of the picture", false},
      {"picture_crop", "{" + target + R"(,"crop":{"left":0,"right":0,"top":0}})",
       "invalid-params: crop must be null or { left, top, right, bottom } finite shares", false},
      {"picture_crop", "{" + target + R"(,"crop":null,"transform":{"width":0}})",
       "invalid-params: width and height must be positive", false},
      {"picture_crop", "{" + target + R"(,"crop":null,"transform":{"x":1.5}})",
       "invalid-params: transform.x must be a whole number of EMU", false},
      {"picture_crop", R"({"slideId":"slide2","elementId":"slide2-22","crop":null})",
       "picture-not-applicable: slide2-22 is not a picture", false},
  };
  for (const Case& c : cases) {
    const size_t steps = document.undo.size();
    std::string got = probe(document, c.op, c.params, "element");
    // An element begins with a brace and is reduced to its placement; a refusal is compared as it
    // came.
    if (got.front() == '{') got = placement(got);
    EXPECT_EQ(got, c.expected) << c.params;
    EXPECT_EQ(document.undo.size(), steps + (c.records ? 1 : 0)) << c.params;
  }
  struct Alpha {
    std::string transparency, alpha;
  };
  // Alpha is 100 minus transparency, so 40.0 gives 60. Transparency 0 removes the alpha of 30 set
  // by picture_document instead of storing 100. The values are pasted in as raw JSON, which is why
  // the string case carries its own quotes.
  const Alpha alphas[] = {{"0", "<missing>"}, {"100", "0"}, {"40.0", "60"}, {"50.5", "invalid-params: transparency must be a whole percent 0\u2026100"},
                          {"101", "invalid-params: transparency must be a whole percent 0\u2026100"},
                          {"\"50\"", "invalid-params: transparency must be a whole percent 0\u2026100"}};
  for (const Alpha& a : alphas) {
    std::string got = probe(document, "picture_transparency", "{" + target + R"(,"transparency":)" + a.transparency + "}",
                            "element");
    if (got.front() == '{') got = compact(testing::parse(got).get("alpha"));
    EXPECT_EQ(got, a.alpha) << a.transparency;
  }
}

// A rounded picture cropped into a box of other proportions shows the outline
// of its preset worked out for the new box, as one moved by element_update
// does and as a read of the saved picture gives it.
TEST(PictureLook, ACropIntoAnotherBoxRefitsThePresetOutline) {
  model::PictureElement rounded = std::get<model::PictureElement>(picture("slide2-23"));
  rounded.preset = "roundRect";
  const std::string target = R"("slideId":"slide2","elementId":"slide2-23")";
  // Three to one, unlike the picture's own square box, so an outline left over from the old box
  // would not match.
  const std::string box = R"({"x":0,"y":0,"width":3000000,"height":1000000})";
  CoreDocument cropped = edit_document({rounded});
  const std::string by_crop = probe(cropped, "picture_crop", "{" + target + R"(,"crop":null,"transform":)" + box + "}",
                                    "element");
  // A second document from the same starting element, so neither operation sees the other's
  // result.
  CoreDocument moved = edit_document({rounded});
  const std::string by_update = probe(moved, "element_update", "{" + target + R"(,"transform":)" + box + "}", "element");
  const json::Value cropped_element = testing::parse(by_crop);
  const json::Value moved_element = testing::parse(by_update);
  // Without this check two missing outlines could pass for equal ones.
  ASSERT_NE(cropped_element.get("paths"), nullptr) << by_crop;
  EXPECT_EQ(compact(cropped_element.get("paths")), compact(moved_element.get("paths")));
}

TEST(ShapePictureFill, FillsTheListedShapesOnce) {
  // Starts with a solid fill and a gradient, the next shape with a pattern: a picture fill has to
  // clear whichever kind was there.
  model::ShapeElement filled = std::get<model::ShapeElement>(shape("slide2-30"));
  filled.fill = "#FF0000";
  filled.gradient = model::BackgroundGradient{};
  model::ShapeElement patterned = std::get<model::ShapeElement>(shape("slide2-31"));
  patterned.patternFill = model::PatternFill{};
  CoreDocument document = edit_document({filled, patterned, text_box("slide2-32", "t"), picture("slide2-33")});
  const std::string png = b64(png_bytes(8, 8));
  // slide2-30 is listed twice and must be answered once. The text box slide2-32 is accepted like a
  // shape.
  const std::string fill_params = R"({"slideId":"slide2","elementIds":["slide2-30","slide2-32","slide2-30"],"name":"p","data":")" + png + "\"}";
  EXPECT_EQ(probe(document, "shape_picture_fill", fill_params, "elementIds"), R"(["slide2-30","slide2-32"])");
  const auto& shape_now = std::get<model::ShapeElement>(*model::find_element(document.deck->slides[0].elements, "slide2-30"));
  EXPECT_FALSE(shape_now.fill || shape_now.gradient);
  EXPECT_EQ(shape_now.pictureFill->mediaId, "/ppt/media/image1.png");
  // Again: nothing to change, nothing recorded, nothing stored twice.
  const size_t steps = document.undo.size();
  // The answer lists the elements that changed, not those requested, so a repeated request gives
  // an empty list.
  EXPECT_EQ(probe(document, "shape_picture_fill", fill_params, "elementIds"), "[]");
  EXPECT_EQ(document.undo.size(), steps);
  EXPECT_EQ(document.media.size(), 1u);
  // A tile makes a different fill; the pattern goes too.
  EXPECT_EQ(probe(document, "shape_picture_fill",
                  R"({"slideId":"slide2","elementIds":["slide2-31","slide2-30"],"name":"p","data":")" + png +
                      R"(","tile":{"x":-914400,"y":0,"scaleX":50,"scaleY":12.5,"flip":"xy","align":"ctr"}})",
                  "elementIds"),
            R"(["slide2-30","slide2-31"])");
  EXPECT_FALSE(std::get<model::ShapeElement>(*model::find_element(document.deck->slides[0].elements, "slide2-31")).patternFill);

  struct Case {
    std::string params, expected;
  };
  // All ids are looked up before their kinds are judged: slide2-33 is a picture, but with nope in
  // the list the missing id is reported. The tile is checked before the data, so those rows can
  // leave data empty. A tile must have whole offsets and scales above 0, and an explicit null is
  // refused rather than read as no tile.
  const Case cases[] = {
      {R"({"slideId":"s"})", "slide-not-found: no slide s"},
      {R"({"slideId":"slide2","elementIds":[]})", "invalid-params: elementIds must be a non-empty list of element ids"},
      {R"({"slideId":"slide2","elementIds":["slide2-30",4]})", "invalid-params: elementIds must be a non-empty list of element ids"},
      {R"({"slideId":"slide2","elementIds":["slide2-33","nope"]})", "element-not-found: no element nope"},
      {R"({"slideId":"slide2","elementIds":["slide2-30","slide2-33"]})",
       "invalid-element: slide2-33 is not a shape: a picture fill lies inside a shape outline"},
      {R"({"slideId":"slide2","elementIds":["slide2-30"],"name":1,"data":""})", "invalid-params: name and data must be strings"},
      {R"({"slideId":"slide2","elementIds":["slide2-30"],"name":"p","data":"","tile":{"x":0,"y":0,"scaleX":0,"scaleY":1,"flip":"x","align":"t"}})",
       "invalid-params: tile must be { x, y: whole EMU; scaleX, scaleY: percent above 0; flip; align }"},
      {R"({"slideId":"slide2","elementIds":["slide2-30"],"name":"p","data":"","tile":{"x":1.5,"y":0,"scaleX":1,"scaleY":1,"flip":"x","align":"t"}})",
       "invalid-params: tile must be { x, y: whole EMU; scaleX, scaleY: percent above 0; flip; align }"},
      {R"({"slideId":"slide2","elementIds":["slide2-30"],"name":"p","data":"","tile":null})",
       "invalid-params: tile must be { x, y: whole EMU; scaleX, scaleY: percent above 0; flip; align }"},
      {R"({"slideId":"slide2","elementIds":["slide2-30"],"name":"p","data":"@@@@"})",
       "invalid-params: data: буква 0 не из алфавита base64"},
      {R"({"slideId":"slide2","elementIds":["slide2-30"],"name":"p","data":")" + b64("ID3abc") + "\"}",
       "picture-format-unknown: p: not a png, jpeg or gif picture"},
  };
  for (const Case& c : cases) EXPECT_EQ(probe(document, "shape_picture_fill", c.params), c.expected) << c.params;
  // Still the one picture stored by the successful requests: a refused fill adds no media.
  EXPECT_EQ(document.media.size(), 1u);
}

}  // namespace
}  // namespace slides::document
