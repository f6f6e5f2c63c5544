/*
 * Checks how the JSON snapshots of elements are judged and read, and tests media uploads and cell
 * addresses beside them. For snapshots there are two paths: verdict runs the two checks and gives
 * the first reason, while parsed hands a snapshot straight to the reader, which makes an element
 * even of one the checks refuse. The chart test joins both paths and then sends element_paste
 * requests to a document. The last two tests call the media helpers and find_cell directly and
 * need no snapshot.
 */
#include <gtest/gtest.h>

#include <optional>

#include "document/element_snapshot.h"
#include "document/media_store.h"
#include "document/media_uploads.h"
#include "document/param_checks.h"
#include "document_fixture.h"
#include "looks_fixture.h"
#include "model/chart.h"
#include "model/json_write.h"
#include "model/picture.h"

namespace slides::document {
namespace {

using testing::parse;

// Takes the place of the first {} in a snapshot given to fill. Its size is positive and its
// rotation is present, so a case that uses it fails for the field under test and not for the
// transform.
constexpr std::string_view kSnapshotBox = R"("transform":{"x":0,"y":0,"width":100,"height":100,"rotation":0})";

// The element a checked snapshot stands for on the deck's first slide.
model::Element parsed(const CoreDocument& document, const json::Value& snapshot, std::string id) {
  // No check runs before the read, so tests can give the reader snapshots that the checks refuse,
  // such as a table with a text among its columns.
  return parse_slide_snapshot(document, document.deck->slides.front(), snapshot, std::move(id), std::nullopt);
}

// The first fault of the structure check, then of the field check; "ok" when both pass.
std::string verdict(std::string_view snapshot) {
  const json::Value value = parse(snapshot);
  // The order settles the reason when a snapshot breaks rules of both checks: the structure fault
  // wins and the field check does not run.
  if (auto bad = check_element_snapshot(value)) return *bad;
  if (auto bad = parse_element_fields(value)) return *bad;
  return "ok";
}

// Reasons are compared word for word, so a reworded message or a new order of rules shows up here.
// The last ink case breaks two rules, lockAspect as a string and flipH as a number, and expects
// lockAspect to be named.
TEST(ElementSnapshot, RefusesTheFirstFaultOfEachKind) {
  struct Case {
    std::string snapshot;
    std::string_view expected;
  };
  // Columns add up to 200 and the row to 100, as the transform of its case does, so the sums hold
  // and the spans get their turn. The second cell starts in the last of two columns, and a
  // gridSpan of 2 would reach a third.
  const std::string table_rows = R"("columns":[100,100],"rows":[{"height":100,"cells":[{"text":""},{"text":"","gridSpan":2}]}])";
  // Neighbouring cases fix the edge of a rule. Width 0 passes for a line but not for a rect; a
  // shape must state its fill, if only as null, where a text need not; columns of 100 and 100 miss
  // a width of 201 by one; runs ab and c cover abc but not abd. In the last case the box takes the
  // first {} and the second stays as an empty effects object, which is refused.
  const Case cases[] = {
      {"[]", "element must be an object"},
      {"{}", "unknown kind undefined"},
      {R"({"kind":"Shape"})", "unknown kind Shape"},
      {R"({"kind":"shape","preset":"rect","fill":null,"text":""})", "transform must be an object"},
      {R"({"kind":"shape","transform":{"x":0,"y":0,"width":1,"height":1},"preset":"rect"})", "transform.rotation is missing"},
      {R"({"kind":"shape","preset":"line","transform":{"x":0,"y":0,"width":0,"height":100,"rotation":0},"fill":null,"text":""})", "ok"},
      {R"({"kind":"shape","preset":"rect","transform":{"x":0,"y":0,"width":0,"height":100,"rotation":0},"fill":null,"text":""})",
       "width and height must be positive"},
      {fill(R"({"kind":"shape","preset":"rect",{},"text":""})", kSnapshotBox), "fill must be a #RRGGBB colour, a theme colour slot or null"},
      {fill(R"({"kind":"text",{},"text":""})", kSnapshotBox), "ok"},
      {fill(R"({"kind":"shape","preset":"custGeom",{},"fill":null,"text":"","paths":[]})", kSnapshotBox), "paths must be a list of { d }"},
      {fill(R"({"kind":"shape","preset":"custGeom",{},"fill":null,"text":""})", kSnapshotBox), "custGeom shape needs paths"},
      {fill(R"({"kind":"text",{},"text":"","paths":null})", kSnapshotBox), "paths must be a list of { d }"},
      {fill(R"({"kind":"shape","preset":"rect",{},"fill":null,"text":"","lineHead":null})", kSnapshotBox),
       "lineHead must name kind (triangle, stealth, diamond, oval, arrow), width and length (sm, med, lg)"},
      {fill(R"({"kind":"text",{},"text":"","fillTheme":null})", kSnapshotBox),
       "fillTheme and lineTheme must name a theme colour slot and whole modifiers of { op, value }"},
      {fill(R"({"kind":"table","transform":{"x":0,"y":0,"width":201,"height":100,"rotation":0},"columns":[100,100],"rows":[{"height":100,"cells":[{"text":""},{"text":""}]}],"firstRow":true,"bandRow":false})", ""),
       "table columns and rows must add up to its transform"},
      {fill(R"({"kind":"table","transform":{"x":0,"y":0,"width":200,"height":100,"rotation":0},{},"firstRow":true,"bandRow":false})", table_rows),
       "gridSpan and rowSpan must be whole numbers from 2 within the grid, hMerge and vMerge must be true"},
      {fill(R"({"kind":"opaque",{},"part":"diagram"})", kSnapshotBox), "part must be one of chart, smartart, equation, ole, other"},
      {fill(R"({"kind":"opaque",{},"part":"chart","shapes":[]})", kSnapshotBox), "ok"},
      {fill(R"({"kind":"opaque",{},"part":"chart","shapes":[{"kind":"text"}]})", kSnapshotBox), "shapes must be a list of snapshot shapes"},
      {fill(R"({"kind":"ink",{},"path":{"width":10,"height":10},"points":[{"x":0,"y":0}],"color":"dk1","width":1})", kSnapshotBox),
       "points must be a list of at least 2 points"},
      {fill(R"({"kind":"ink",{},"path":{"width":10,"height":10},"points":[{"x":0,"y":0},{"x":10,"y":10}],"color":null,"width":1})", kSnapshotBox),
       "color must be a #RRGGBB colour or a theme colour slot"},
      {fill(R"({"kind":"ink",{},"path":{"width":10,"height":10},"points":[{"x":0,"y":0},{"x":10,"y":10}],"color":"dk1","width":1,"lockAspect":"yes","flipH":1})", kSnapshotBox),
       "lockAspect must be a boolean"},
      // The field check.
      {fill(R"({"kind":"shape","preset":"rect",{},"fill":null,"text":"abc","runs":[{"text":"ab"},{"text":"c"}]})", kSnapshotBox), "ok"},
      {fill(R"({"kind":"shape","preset":"rect",{},"fill":null,"text":"abd","runs":[{"text":"ab"},{"text":"c"}]})", kSnapshotBox),
       "runs must be fragments with known text properties covering the text"},
      {fill(R"({"kind":"shape","preset":"rect",{},"fill":null,"text":"a","runs":[{"text":"a","bold":null}]})", kSnapshotBox),
       "runs must be fragments with known text properties covering the text"},
      {fill(R"({"kind":"shape","preset":"rect",{},"fill":null,"text":"a","runs":[{"text":"a","fontTheme":"major"}]})", kSnapshotBox), "ok"},
      {fill(R"({"kind":"shape","preset":"rect",{},"fill":null,"text":"a","runs":[{"text":"a","colorAlpha":50.0}]})", kSnapshotBox),
       "runs must be fragments with known text properties covering the text"},
      {fill(R"({"kind":"text",{},"text":"","placeholder":"title"})", kSnapshotBox), "style of a placeholder must name a font, a size and a #RRGGBB colour"},
      {fill(R"({"kind":"text",{},"text":"","placeholder":"picture"})", kSnapshotBox),
       "placeholder must be title, subtitle, body, date, footer, number or null"},
      {fill(R"({"kind":"text",{},"text":"","line":null})", kSnapshotBox), "line of a snapshot must carry color, width and dash"},
      {fill(R"({"kind":"picture",{},"mediaId":"m","crop":{"left":0,"top":0,"right":0}})", kSnapshotBox), "crop must carry four finite shares"},
      {fill(R"({"kind":"picture",{},"mediaId":"m","media":{"kind":"audio"}})", kSnapshotBox), "media must carry kind video or audio and a mediaId"},
      {fill(R"({"kind":"picture",{},"mediaId":"m","effects":{}})", kSnapshotBox), "effects of a snapshot must carry at least one effect"},
  };
  for (const Case& c : cases) EXPECT_EQ(verdict(c.snapshot), c.expected) << c.snapshot;
}

TEST(ElementSnapshot, ReaderFallsBackFieldByField) {
  CoreDocument document = testing::new_deck_document();
  // The {} after effects has no argument left and stays an empty object. The snapshot's own
  // groupId and id must not reach the element, whose id comes from the caller.
  const json::Value snapshot = parse(fill(
      R"({"kind":"text",{},"text":"ab","hidden":false,"noSelect":true,"altText":"","fillAlpha":100,"lineAlpha":99,)"
      R"("placeholder":"title","style":{"fontFamily":"Serif","fontSize":40,"color":"#112233"},"runs":[{"text":"ab","font":"Own"}],)"
      R"("effects":{},"groupId":"ignored","id":"ignored"})",
      kSnapshotBox));
  auto element = std::get<model::TextElement>(parsed(document, snapshot, "new-1"));
  EXPECT_EQ(element.id, "new-1");
  EXPECT_FALSE(element.groupId);
  EXPECT_FALSE(element.hidden);
  EXPECT_EQ(element.noSelect, true);
  // This tests presence, not content: an empty alternative text is read as none at all.
  EXPECT_FALSE(element.altText);
  // An alpha of 100 is read as not stated, while 99 on the next field is kept.
  EXPECT_FALSE(element.fillAlpha);
  EXPECT_EQ(element.lineAlpha, 99);
  EXPECT_FALSE(element.effects);
  // The placeholder mark is dropped but its look is not lost: the run below keeps its own font and
  // takes size 40 and colour #112233 from the style.
  EXPECT_FALSE(element.placeholder);
  ASSERT_EQ(element.runs.size(), 1u);
  EXPECT_EQ(element.runs[0].font, "Own");
  EXPECT_EQ(element.runs[0].size, 40.0);
  EXPECT_EQ(element.runs[0].color, "#112233");
  // Bad values are left out one by one instead of spoiling the table: "x" is skipped among the
  // columns and 200.7 is cut to 200, cells that are no list give a row without cells, and gridSpan
  // 2.0 and hMerge 1 are dropped.
  const json::Value table = parse(R"({"kind":"table","columns":[100,"x",200.7],"rows":[{"cells":5},{"height":3,"cells":[{"text":"a","fill":null,"gridSpan":2.0,"hMerge":1}]}]})");
  auto read = std::get<model::TableElement>(parsed(document, table, "t"));
  EXPECT_EQ(read.columns, (std::vector<int64_t>{100, 200}));
  ASSERT_EQ(read.rows.size(), 2u);
  EXPECT_TRUE(read.rows[0].cells.empty());
  // The outer optional says whether the cell states a fill, the inner one which colour. A null in
  // the snapshot is a stated absence, so the outer is set and the inner is empty.
  EXPECT_EQ(read.rows[1].cells[0].fill, std::optional<std::optional<std::string>>(std::optional<std::string>()));
  EXPECT_FALSE(read.rows[1].cells[0].gridSpan);
  EXPECT_FALSE(read.rows[1].cells[0].hMerge);
  // The structure check refuses the part diagram, whereas the reader turns it into Other.
  const json::Value opaque = parse(R"({"kind":"opaque","part":"diagram"})");
  EXPECT_EQ(std::get<model::OpaqueElement>(parsed(document, opaque, "o")).part, model::OpaqueKind::Other);
}

// A pasted text keeps its runs' looks, and its style is the look a text box
// shows on the slide, with the capitals its first run states (the runs not in
// capitals then state them off, as a read gives them); the runs of a
// placeholder's copy take its style's size, font and colour where they have
// none of their own.
TEST(ElementSnapshot, APastedTextKeepsItsRunsLooks) {
  CoreDocument document = testing::new_deck_document();
  // Read from a text without runs or placeholder, this is the baseline for the style of each case
  // below.
  const model::TextStyle plain =
      std::get<model::TextElement>(parsed(document, parse(fill(R"({"kind":"text",{},"text":"ab"})", kSnapshotBox)), "p")).style;
  struct Case {
    std::string name;
    std::string fields;
    std::string runs;
    std::optional<bool> caps = std::nullopt;
  };
  const std::string placeholder = R"("placeholder":"title","style":{"fontFamily":"Serif","fontSize":40,"color":"#112233"},)";
  // The snapshot writes this size as a whole number and the result shows it with .0 behind it. A
  // baseline size with a fraction would be cut here, and the case would no longer restate the
  // style.
  const int plain_size = static_cast<int>(plain.fontSize);
  // Expected runs are compact JSON with keys in alphabetical order. A size equal to the style's is
  // still written on its run. A text without characters gives one empty run, which carries the
  // look or the field.
  const Case cases[] = {
      {"a placeholder's look", placeholder + R"("text":"ab")", R"([{"color":"#112233","font":"Serif","size":40.0,"text":"ab"}])"},
      {"a placeholder's look over lines", placeholder + R"("text":"a\nb")",
       R"([{"color":"#112233","font":"Serif","size":40.0,"text":"a\nb"}])"},
      {"one colour, two sizes", R"("text":"ab","runs":[{"text":"a","size":30,"color":"#00FF00"},{"text":"b","size":12,"color":"#00FF00"}])",
       R"([{"color":"#00FF00","size":30.0,"text":"a"},{"color":"#00FF00","size":12.0,"text":"b"}])"},
      {"the style restated", fill(R"("text":"a","runs":[{"text":"a","size":{},"color":"#000000"}])", plain_size),
       fill(R"([{"color":"#000000","size":{}.0,"text":"a"}])", plain_size)},
      {"the first run bold", R"("text":"ab","runs":[{"text":"a","bold":true},{"text":"b"}])",
       R"([{"bold":true,"text":"a"},{"text":"b"}])"},
      {"capitals first", R"("text":"ab","runs":[{"text":"a","cap":"all"},{"text":"b"}])",
       R"([{"cap":"all","text":"a"},{"cap":"none","text":"b"}])", true},
      {"a field beside a run", R"("text":"ab","runs":[{"text":"a","size":30},{"text":"b","size":30,"field":"slidenum"}])",
       R"([{"size":30.0,"text":"a"},{"field":"slidenum","size":30.0,"text":"b"}])"},
      {"a field alone", R"("text":"1","runs":[{"text":"1","field":"slidenum","size":12,"color":"#00FF00","bold":true}])",
       R"([{"bold":true,"color":"#00FF00","field":"slidenum","size":12.0,"text":"1"}])"},
      {"an empty field alone", R"("text":"","runs":[{"text":"","field":"datetime1","size":12,"color":"#898989"}])",
       R"([{"color":"#898989","field":"datetime1","size":12.0,"text":""}])"},
      {"an empty date placeholder", R"("placeholder":"date","style":{"fontFamily":"Serif","fontSize":12,"color":"#898989"},)"
       R"("text":"","runs":[{"text":"","field":"datetime1"}])",
       R"([{"color":"#898989","field":"datetime1","font":"Serif","size":12.0,"text":""}])"},
      {"an empty text", placeholder + R"("text":"")", R"([{"color":"#112233","font":"Serif","size":40.0,"text":""}])"},
  };
  for (const Case& c : cases) {
    const json::Value snapshot = parse(fill(R"({"kind":"text",{},{}})", kSnapshotBox, c.fields));
    const auto element = std::get<model::TextElement>(parsed(document, snapshot, "p"));
    // Starts from the baseline and not from the placeholder's style, so a case fails if Serif or
    // size 40 gets into the element's style instead of its runs.
    model::TextStyle shown = plain;
    shown.caps = c.caps;
    EXPECT_EQ(element.style, shown) << c.name;
    EXPECT_EQ(json::to_compact(model::to_json(element.runs)), c.runs) << c.name;
  }
}

// The chart view of a kept chart frame: a snapshot's "chart" is checked as a
// whole view (null stands for none) and refused with one reason whatever is
// wrong in it; the parser takes a view that reads and leaves out one that
// does not.
TEST(ElementSnapshot, ChartViewsAreReadWholeOrNotAtAll) {
  constexpr std::string_view kReason =
      "chart must be a chart view: a known kind, an axis with min, max and unit, and series with values";
  const json::Value good = model::to_json(model::ChartView{});
  // Copies the good view and replaces one key, or erases it when value is nullopt. A JSON null
  // counts as a value, which keeps "no kind" and "a null kind" two different cases.
  const auto changed = [&good](std::string_view key, std::optional<json::Value> value) {
    json::Value out = good;
    if (value) out.as_object().insert_or_assign(std::string(key), std::move(*value));
    else out.as_object().erase(key);
    return out;
  };
  struct Case {
    std::string name;
    json::Value chart;
    std::string_view expected;
  };
  // From "no kind" on, each case spoils one key of an otherwise whole view, so a refusal can only
  // come from that key.
  const Case cases[] = {
      {"a whole view", good, "ok"},
      {"null", json::Value(nullptr), "ok"},
      {"a string", json::Value("chart"), kReason},
      {"a number", json::Value(int64_t{3}), kReason},
      {"an empty object", parse("{}"), kReason},
      {"no kind", changed("kind", std::nullopt), kReason},
      {"an unknown kind", changed("kind", json::Value("radar")), kReason},
      {"a null kind", changed("kind", json::Value(nullptr)), kReason},
      {"no series", changed("series", std::nullopt), kReason},
      {"a series without values", changed("series", parse(R"([{"name":"S"}])")), kReason},
      {"no axis", changed("axis", std::nullopt), kReason},
      {"an axis without a unit", changed("axis", parse(R"({"min":0,"max":10})")), kReason},
      {"a category that is no text", changed("categories", parse("[1]")), kReason},
  };
  CoreDocument document = testing::new_deck_document();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json::Value snapshot = parse(fill(R"({"kind":"opaque",{},"part":"chart"})", kSnapshotBox));
    snapshot.as_object().insert_or_assign("chart", c.chart);
    EXPECT_EQ(verdict(json::to_compact(snapshot)), c.expected);
    // Read even when the check has just refused the snapshot: the frame still comes back as an
    // opaque element, only without its chart.
    const auto element = std::get<model::OpaqueElement>(parsed(document, snapshot, "o"));
    // A null chart passes the check yet gives no view, so "ok" alone is not enough to expect one.
    const bool read = c.expected == "ok" && !c.chart.is_null();
    // Has to stop the test on a mismatch, because the comparison below dereferences the chart.
    ASSERT_EQ(element.chart.get() != nullptr, read);
    if (read) {
      EXPECT_EQ(*element.chart, model::ChartView{});
    }
  }
  // A paste with a broken view is refused and changes nothing; a null view pastes a frame without one.
  const std::string before = testing::deck_text(document);
  const std::string broken = fill(R"({"slideId":"slide2","elements":[{"kind":"opaque",{},"part":"chart","chart":{"kind":"radar","series":[]}}]})", kSnapshotBox);
  // The paste gives the reason of the structure check in the same words, behind the code
  // invalid-element.
  EXPECT_EQ(testing::run(document, "element_paste", broken), "invalid-element: " + std::string(kReason));
  EXPECT_EQ(testing::deck_text(document), before);
  const std::string none = fill(R"({"slideId":"slide2","elements":[{"kind":"opaque",{},"part":"chart","chart":null}]})", kSnapshotBox);
  const json::Value answer = testing::run_value(document, "element_paste", none);
  const json::Value* pasted = answer.get("elements");
  ASSERT_TRUE(pasted != nullptr && pasted->is_array() && pasted->as_array().size() == 1) << json::to_compact(answer);
  // A null pointer means that the key is absent, so the answer must leave the chart out and not
  // write it as null.
  EXPECT_EQ(pasted->as_array()[0].get("chart"), nullptr);
  EXPECT_EQ(pasted->as_array()[0].get("part")->as_string(), "chart");
}

TEST(MediaUploads, SniffVetAndName) {
  // The length is given because the data holds zero bytes, at which a plain literal would end.
  // After 8 bytes of signature, 4 of length and 4 for IHDR come width and height, 4 bytes each
  // with the highest first: 2 and 3.
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x02\0\0\0\x03", 24);
  auto picture = model::sniff_picture_format(png);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->pixelWidth, 2);
  EXPECT_EQ(picture->pixelHeight, 3);
  // This GIF header states a width of 0 and a height of 1, and the JPEG on the next line ends
  // inside the header of its first segment.
  EXPECT_FALSE(model::sniff_picture_format(std::string("GIF89a\0\0\1\0", 10)));
  EXPECT_FALSE(model::sniff_picture_format(std::string("\xFF\xD8\xFF\xC0\0", 5)));
  EXPECT_EQ(model::sniff_media_format("\xFF\xFB")->extension, "mp3");
  // RIFF holds several formats, so the word after the size decides: WAVE is audio, AVI is refused.
  EXPECT_FALSE(model::sniff_media_format("RIFF0000AVI "));
  EXPECT_EQ(model::sniff_media_format("RIFF0000WAVE")->kind, "audio");
  const std::vector<MediaRef> video{{"v", std::string("video")}};
  const json::Value wav = parse(R"([{"mediaId":"v","data":"UklGRjAwMDBXQVZF"}])");
  // The kind in the ref decides which bytes are accepted: the same data is refused for a video and
  // taken for an audio.
  auto refused = parse_media_uploads(&wav, video);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().reason, "v: not an mp4 or mov video");
  const std::vector<MediaRef> audio{{"v", std::string("audio")}};
  EXPECT_TRUE(parse_media_uploads(&wav, audio).ok());
  CoreDocument document = testing::new_deck_document();
  document.package_parts.insert("/ppt/media/image1.png");
  document.media.push_back(MediaItem{"/ppt/media/image2.gif", nullptr, "image/gif"});
  // Numbers 1 and 2 are in use by a package part and by a media item, both with other extensions,
  // and the new jpeg gets 3. The counter then stands one past the number given out.
  EXPECT_EQ(new_media_part_name(document, "image", "jpeg"), "/ppt/media/image3.jpeg");
  EXPECT_EQ(document.next_media_number, 4u);
  model::Slide slide;
  model::PictureElement picture_element;
  picture_element.mediaId = "a";
  slide.elements.push_back(picture_element);
  slide.backgroundPicture = model::PictureFill{};
  slide.backgroundPicture->mediaId = "a";
  // An id is renamed once: a becomes b and is not carried on to c by the second pair. The
  // background picture keeps its id outside the element list and has to follow too.
  rename_media_ids(slide, {{"a", "b"}, {"b", "c"}});
  EXPECT_EQ(std::get<model::PictureElement>(slide.elements[0]).mediaId, "b");
  EXPECT_EQ(slide.backgroundPicture->mediaId, "b");
}

TEST(CellAddress, NeedsIntegersWithinTheRows) {
  std::vector<model::TableRow> rows(2);
  rows[0].cells.resize(2);
  rows[1].cells.resize(2);
  // 1.0 equals 1 but does not count as a whole number here, so the message passed by the caller
  // comes back.
  const json::Value whole = parse(R"({"row":1.0,"column":0})");
  EXPECT_EQ(find_cell(rows, &whole, "cell must be { row, column } whole numbers").error().reason,
            "cell must be { row, column } whole numbers");
  // An integer outside the rows gets a reason that names the address; had the type been at fault,
  // the caller's "x" would show.
  const json::Value negative = parse(R"({"row":-1,"column":0})");
  EXPECT_EQ(find_cell(rows, &negative, "x").error().reason, "no cell -1:0");
  const json::Value good = parse(R"({"row":1,"column":1})");
  // The pair is row, then column, both counted from 0, so 1:1 is the last cell of the 2 by 2 grid.
  EXPECT_EQ(find_cell(rows, &good, "x").value(), (std::pair<size_t, size_t>{1, 1}));
}

}  // namespace
}  // namespace slides::document
