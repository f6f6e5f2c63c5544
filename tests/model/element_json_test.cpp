// The JSON form of the element, fill, text, chart, table-style and media
// records: what is written, what is left out, and what reading refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/json/parse.h"
#include "base/json/write.h"
#include "model/element.h"
#include "model/json_read.h"
#include "model/json_write.h"

namespace slides::model {
namespace {

// ADD_FAILURE does not stop the test, so a typo in a test string is reported under its own message
// and the caller goes on with a default json::Value. The read that follows may then fail as well;
// the first message is the one to look at.
json::Value parse(std::string_view text) {
  auto v = json::parse(text);
  if (!v.ok()) ADD_FAILURE() << "test JSON does not parse: " << text;
  return v.ok() ? std::move(v).value() : json::Value();
}

// The to_json overload follows from the static type of x, so an element has to be wrapped in
// Element to get its kind tag. Compact output sorts object keys by name, so these strings say
// nothing about declaration order; the pretty printout shows that.
template <class T>
std::string compact(const T& x) {
  return json::to_compact(to_json(x));
}

// A read that unexpectedly succeeds yields "(read)" instead of an empty string, so the comparison
// in a refusal test fails with a clear mismatch. The road has to be passed explicitly where the
// buffered wording or the buffered leniency is wanted.
template <class T>
std::string read_error(std::string_view text, Road road = Road::Value) {
  auto r = from_json<T>(parse(text), road);
  if (r.ok()) return "(read)";
  return r.error().message;
}

// T must be default constructible: after a failed read the failure is recorded and T{} is
// returned, so the caller's later checks run against a default value and can fail in turn.
template <class T>
T read_ok(std::string_view text, Road road = Road::Value) {
  auto r = from_json<T>(parse(text), road);
  if (!r.ok()) {
    ADD_FAILURE() << text << " -> " << r.error().message;
    return T{};
  }
  return std::move(r).value();
}

ShapeElement plain_shape() {
  ShapeElement s;
  s.id = "s1-1";
  s.preset = "rect";
  // The values go in as x, y, width, height, rotation. The compact string lists the same fields by
  // name, which puts height first and x near the end.
  s.transform = {0, 0, 914400, 914400, 0.0};
  return s;
}

TEST(ElementJson, ShapeAndTextElementsWriteFillPresetAndPlaceholderDifferently) {
  // The kind in the expected string comes from the alternative the Element holds, not from a field
  // set in plain_shape. A shape without fill still writes "fill":null, while unset optional fields
  // such as align or hidden leave no key at all.
  Element shape = plain_shape();
  EXPECT_EQ(compact(shape),
            R"({"fill":null,"groupId":null,"id":"s1-1","kind":"shape","preset":"rect","text":"",)"
            R"("transform":{"height":914400,"rotation":0.0,"width":914400,"x":0,"y":0}})");

  // A text element writes placeholder as null and inherited as false even when neither was set,
  // but has no fill or preset key here. The shape above does the reverse, so the rule for an unset
  // field belongs to the record and not to the field name.
  TextElement t;
  t.id = "s1-2";
  t.style.fontFamily = "Calibri";
  t.style.fontSize = 18.0;
  t.style.color = "#000000";
  EXPECT_EQ(compact(Element{t}),
            R"({"groupId":null,"id":"s1-2","inherited":false,"kind":"text","placeholder":null,)"
            R"("style":{"color":"#000000","fontFamily":"Calibri","fontSize":18.0},"text":"",)"
            R"("transform":{"height":0,"rotation":0.0,"width":0,"x":0,"y":0}})");

  ShapeElement centred = plain_shape();
  centred.align = ParagraphAlign::Center;
  centred.anchor = TextAnchor::Bottom;
  // An optional flag holding false differs from an unset one: it is written as false, whereas
  // plain_shape, which never sets hidden, writes no such key.
  centred.hidden = false;
  centred.preset = "";
  json::Value v = to_json(Element{centred});
  EXPECT_EQ(v.get("align")->as_string(), "center");
  EXPECT_EQ(v.get("anchor")->as_string(), "bottom");
  EXPECT_EQ(*v.get("hidden"), json::Value(false));
  EXPECT_EQ(v.get("preset")->as_string(), "");  // a shape always writes its preset

  PictureElement p;
  p.id = "s1-3";
  p.mediaId = "/ppt/media/image1.png";
  json::Value pv = to_json(Element{p});
  // get returns a null pointer for a key that was not written, and a pointer to a JSON null for
  // one written as null. The two checks keep these apart: a picture leaves out an unset preset but
  // does write an unset groupId.
  EXPECT_EQ(pv.get("preset"), nullptr);
  EXPECT_TRUE(pv.get("groupId")->is_null());
}

TEST(ElementJson, TableFlagsAndCellStates) {
  TableElement t;
  t.id = "s1-4";
  // Only firstRow is set, yet bandRow appears as false in the output. Reading a table object
  // without bandRow is refused, so leaving out a false value here would break the round trip. The
  // other flags, such as lastRow, are left out when unset.
  t.firstRow = true;
  t.columns = {100, 200};
  TableCell absent;
  TableCell cleared;
  // A cell's fill has three states. Assigning a typed empty optional sets the outer value and
  // leaves the inner one empty, which is written as "fill":null. Assigning std::nullopt would
  // clear the outer value instead and give the same output as the absent cell, with no fill key.
  cleared.fill = std::optional<std::string>();
  TableCell filled;
  filled.fill = std::optional<std::string>("#FFFFFF");
  filled.borders.top = ShapeLine{"#000000", 12700, "solid"};
  t.rows = {TableRow{300, {absent, cleared, filled}}};
  EXPECT_EQ(compact(Element{t}),
            R"({"bandRow":false,"columns":[100,200],"firstRow":true,"groupId":null,"id":"s1-4",)"
            R"("kind":"table","rows":[{"cells":[{"text":""},{"fill":null,"text":""},)"
            R"({"borders":{"top":{"color":"#000000","dash":"solid","width":12700}},"fill":"#FFFFFF",)"
            R"("text":""}],"height":300}],"transform":{"height":0,"rotation":0.0,"width":0,"x":0,"y":0}})");
  // The round trip shows that reading keeps a missing fill and a null fill apart; if both were
  // read as the same state, the first or the second cell would no longer compare equal.
  auto back = from_json<Element>(to_json(Element{t}));
  ASSERT_TRUE(back.ok()) << back.error().message;
  EXPECT_EQ(back.value(), Element{t});
}

TEST(ElementJson, OpaqueShapesAreWrittenAsShapeElementsAndReadBack) {
  OpaqueElement o;
  o.id = "s1-5";
  o.part = OpaqueKind::Smartart;
  o.shapes = {plain_shape(), plain_shape()};
  o.shapes[1].id = "s1-6";
  o.reason = NoDrawingReason{};
  json::Value v = to_json(Element{o});
  ASSERT_EQ(v.get("shapes")->as_array().size(), 2u);
  // Shapes kept inside an opaque element are held as plain ShapeElement values, but are written
  // like standalone elements, with the kind tag and with the nulls for fill and groupId.
  for (const json::Value& s : v.get("shapes")->as_array()) {
    EXPECT_EQ(s.get("kind")->as_string(), "shape");
    EXPECT_TRUE(s.get("fill")->is_null());
    EXPECT_TRUE(s.get("groupId")->is_null());
  }
  EXPECT_EQ(compact(*o.reason), R"({"kind":"noDrawing"})");
  // The string alternative of OpaqueReason stands for chartKind and is the one shown with a value
  // key. The empty alternatives, such as NoDrawingReason, write the kind alone.
  EXPECT_EQ(compact(OpaqueReason{std::string("bubble")}), R"({"kind":"chartKind","value":"bubble"})");

  auto back = from_json<Element>(v);
  ASSERT_TRUE(back.ok()) << back.error().message;
  EXPECT_EQ(back.value(), Element{o});

  // The pretty printout opens every element, kept shapes included, with its kind.
  std::string pretty = to_pretty_json(Element{o});
  // rfind with start position 0 can match only at the very beginning, so this is a prefix test.
  // The tag comes first and id follows, unlike in the sorted compact form.
  EXPECT_EQ(pretty.rfind("{\n  \"kind\": \"opaque\",\n  \"id\": \"s1-5\"", 0), 0u) << pretty;
  EXPECT_NE(pretty.find("\"shapes\": [\n    {\n      \"kind\": \"shape\",\n      \"id\": \"s1-1\""),
            std::string::npos)
      << pretty;
  // Parsing the printout gives a value equal to v although the keys were printed in another order,
  // so the pretty form changes the layout and not the content.
  auto reparsed = json::parse(pretty);
  ASSERT_TRUE(reparsed.ok());
  EXPECT_EQ(reparsed.value(), v);

  // An empty shapes list is left out rather than written as [], so get returns a null pointer.
  o.shapes.clear();
  EXPECT_EQ(to_json(Element{o}).get("shapes"), nullptr);
}

TEST(ElementJson, TextRecordForms) {
  EXPECT_EQ(compact(TextRun{"a"}), R"({"text":"a"})");
  // bold has three states as well: unset writes nothing, as in the run above, while an explicit
  // false is written and so survives as a setting of its own.
  TextRun bold{"a"};
  bold.bold = false;
  EXPECT_EQ(compact(bold), R"({"bold":false,"text":"a"})");
  EXPECT_EQ(compact(ParagraphFormat{}), "{}");
  ParagraphFormat p;
  p.level = 1;
  EXPECT_EQ(compact(p), R"({"level":1})");
  // Spacing is written by its alternative: a plain double as a bare number, a SpacingPoints as an
  // object with points. Here 1.0 becomes 1.0 and 12.0 becomes {"points":12.0}. The wrapper type
  // alone tells them apart, and bulletSize works the same way.
  p.lineSpacing = TextSpacing{1.0};
  p.spaceBefore = TextSpacing{SpacingPoints{12.0}};
  p.bulletSize = BulletSize{BulletPoints{9.5}};
  p.bullet = ParagraphBullet{BulletChar{"•", std::nullopt}};
  // The default alignment Left is dropped, so the first stop is only {"position":914400}, while
  // Decimal is written. The stops keep the order of the vector; they are not sorted by position,
  // as 914400 before 10 shows.
  p.tabs = {TabStop{914400, TabAlign::Left}, TabStop{10, TabAlign::Decimal}};
  EXPECT_EQ(compact(p),
            R"({"bullet":{"char":"•","kind":"char"},"bulletSize":{"points":9.5},"level":1,)"
            R"("lineSpacing":1.0,"spaceBefore":{"points":12.0},)"
            R"("tabs":[{"position":914400},{"align":"decimal","position":10}]})");
  EXPECT_EQ(compact(ParagraphBullet{BulletNone{}}), R"({"kind":"none"})");
  EXPECT_EQ(compact(Hyperlink{JumpLink{"next"}}), R"({"jump":"next","kind":"jump"})");
}

TEST(ElementJson, FillLineAndEffectForms) {
  // An empty ops list is written for a StyleColor but left out for a ThemeColorRef, so the two
  // records cannot share one rule for it.
  EXPECT_EQ(compact(StyleColor{}), R"({"ops":[]})");
  EXPECT_EQ(compact(ThemeColorRef{"accent1"}), R"({"slot":"accent1"})");
  EXPECT_EQ(compact(ShapePath{"M 0 0 Z"}), R"({"d":"M 0 0 Z"})");
  // fill and stroke are true by default, and only a value that differs is written: {true, false}
  // yields just "stroke":false, and the path above, which sets neither, yields only d.
  EXPECT_EQ(compact(ShapePath{"M 0 0 Z", true, false}), R"({"d":"M 0 0 Z","stroke":false})");
  EXPECT_EQ(compact(PictureRecolor{}), "{}");
  EXPECT_EQ(read_ok<PictureRecolor>("{}"), PictureRecolor{});
  EXPECT_EQ(compact(ShapeLine{std::nullopt, 9525, "solid"}), R"({"color":null,"dash":"solid","width":9525})");
  EXPECT_EQ(compact(Crop{}), R"({"bottom":0.0,"left":0.0,"right":0.0,"top":0.0})");
  PictureFill f{"/ppt/media/image2.png"};
  f.duotone = ColorPair{"#000000", "accent1"};
  EXPECT_EQ(compact(f), R"({"duotone":["#000000","accent1"],"mediaId":"/ppt/media/image2.png"})");

  Transform t;
  // JSON has no spelling for NaN, so the writer puts null in its place. The key itself stays,
  // because rotation is always part of a transform.
  t.rotation = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(compact(t), R"({"height":0,"rotation":null,"width":0,"x":0,"y":0})");
  // A float that is not finite does not come back.
  EXPECT_EQ(read_error<Transform>(compact(t)), "invalid type: null, expected f64");

  // In memory the angle, scaled flag and stops sit in an inner gradient with the path beside it,
  // hence the nested braces. In JSON the inner fields are lifted to the same level as path. The
  // first stop has no alpha and writes none; the second writes 40.
  BackgroundGradient g{{90.0, false, {{0.0, "#FF0000"}, {100.0, "accent1", 40}}},
                       GradientPath{"circle", 50, 50, 50, 50}};
  EXPECT_EQ(compact(g),
            R"({"angle":90.0,"path":{"bottom":50.0,"kind":"circle","left":50.0,"right":50.0,"top":50.0},)"
            R"("scaled":false,"stops":[{"color":"#FF0000","position":0.0},)"
            R"({"alpha":40,"color":"accent1","position":100.0}]})");
  EXPECT_EQ(read_ok<BackgroundGradient>(compact(g)), g);

  ShapeEffects e;
  // The values fill kind, preset, color, alpha, blur, distance and direction in that order. A blur
  // of 0 is still written, while the unset scaleX and scaleY are left out.
  e.shadow = ShapeShadow{ShadowKind::Preset, 3, "#000000", 50, 0, 10, 45};
  e.fillOverlay = FillOverlay{"mult"};
  EXPECT_EQ(compact(e),
            R"({"fillOverlay":{"blend":"mult"},"shadow":{"alpha":50,"blur":0,"color":"#000000",)"
            R"("direction":45,"distance":10,"kind":"preset","preset":3}})");
}

TEST(ElementJson, ChartForms) {
  ChartView c;
  c.series = {ChartSeries{}};
  // A gap in the data is written as null and keeps its place, so 2.5 remains the third value.
  // Dropping it would shift later values onto the wrong categories.
  c.series[0].values = {1.0, std::nullopt, 2.5};
  // The plot box is entered first but legend comes first in the output, since layout is written
  // with sorted keys.
  c.layout = {{"plot", ChartBox{0.1, 0.2}}, {"legend", ChartBox{0.5, 0.9}}};
  EXPECT_EQ(compact(c),
            R"({"axis":{"max":0.0,"min":0.0,"unit":0.0},"gap":150,"kind":"column",)"
            R"("layout":{"legend":{"x":0.5,"y":0.9},"plot":{"x":0.1,"y":0.2}},)"
            R"("series":[{"values":[1.0,null,2.5]}]})");
  // firstSlice is left out at its default 0, as in the string above, and written once it differs.
  // gap follows another rule and is written even at its default 150.
  c.firstSlice = 90;
  EXPECT_EQ(*to_json(c).get("firstSlice"), json::Value(90));

  // Only kind, series and axis are required; gap defaults to 150.
  auto r = read_ok<ChartView>(R"({"kind":"bar","series":[],"axis":{"min":0,"max":1,"unit":0.5}})");
  EXPECT_EQ(r.gap, 150);
  EXPECT_EQ(r.firstSlice, 0);
  EXPECT_EQ(r.kind, ChartKind::Bar);
  // The array form is read by position in declaration order. These nine values run from kind to
  // axis; gap would be the tenth, so it and the fields after it take their defaults.
  EXPECT_EQ(read_ok<ChartView>(R"(["pie",[],[],null,[],null,false,false,[0,1,1]])").gap, 150);
  // The default applies only when the key is missing. A gap of 0 that is present is kept, and in
  // the cases below a null gap is refused rather than replaced by 150.
  EXPECT_EQ(read_ok<ChartView>(R"({"kind":"bar","series":[],"axis":[0,1,1],"gap":0})").gap, 0);

  struct Case {
    const char* json;
    const char* error;
  };
  // For a short array the reported length is the position of the first required field without a
  // value. ["bar",[],[]] has three values; the five optional fields after series take defaults,
  // and axis at index 8 cannot, hence "invalid length 8". An empty array already stops at kind,
  // index 0.
  const Case cases[] = {
      {R"({"series":[]})", "missing field `kind`"},
      {R"({"kind":"bar","axis":[0,1,1]})", "missing field `series`"},
      {R"({"kind":"bar","series":[]})", "missing field `axis`"},
      {R"({"kind":"Bar","series":[],"axis":[0,1,1]})",
       "unknown variant `Bar`, expected one of `column`, `bar`, `line`, `pie`, `doughnut`, `area`, `scatter`"},
      {R"({"kind":"bar","series":[],"axis":[0,1,1],"gap":null})", "invalid type: null, expected i64"},
      {R"({"kind":"bar","series":[],"axis":[0,1,1],"gap":80.5})",
       "invalid type: floating point `80.5`, expected i64"},
      {R"({"kind":"bar","series":[],"axis":[0,1,1],"layout":null})", "invalid type: null, expected a map"},
      {R"({"kind":"bar","series":[{"name":"a"}],"axis":[0,1,1]})", "missing field `values`"},
      {"[]", "invalid length 0, expected struct ChartView with 29 elements"},
      {R"(["bar",[],[]])", "invalid length 8, expected struct ChartView with 29 elements"},
      {R"(["bar",[],[],5])", "invalid type: integer `5`, expected a string"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_error<ChartView>(c.json), c.error) << c.json;

  const std::string thirty =
      R"(["bar",[],[],null,[],null,false,false,[0,1,1],150,null,null,false,0,null,null,[],)"
      R"(null,null,null,null,null,null,false,{},null,null,{},[],null])";
  // The array holds one value more than the 29 fields, and the earlier ones suit their fields, so
  // only the surplus can be refused. The same text gives two messages: the buffered road names the
  // expected count, the default road just says fewer elements.
  EXPECT_EQ(read_error<ChartView>(thirty, Road::Buffered), "invalid length 30, expected 29 elements in sequence");
  EXPECT_EQ(read_error<ChartView>(thirty), "invalid length 30, expected fewer elements in array");
}

TEST(ElementJson, TableStyleForms) {
  TableStyle s;
  s.id = "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}";
  s.name = "Medium Style 2";
  EXPECT_EQ(compact(s), R"({"id":"{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}","name":"Medium Style 2"})");
  TableStylePart bold_only;
  bold_only.bold = true;
  s.parts.firstRow = bold_only;
  // A StyleFill that is present but has no color writes {"color":null}. This differs from having
  // no background, where the key is missing, as in the first expected string.
  s.background = StyleFill{};
  EXPECT_EQ(compact(s),
            R"({"background":{"color":null},"id":"{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}",)"
            R"("name":"Medium Style 2","parts":{"firstRow":{"bold":true}}})");
  EXPECT_EQ(read_ok<TableStyle>(compact(s)), s);
}

TEST(ElementJson, ElementTagRefusals) {
  struct Case {
    const char* json;
    const char* error;
  };
  // In the array form the tag is the first item and is not counted. After "table" come id,
  // transform, columns and rows; style may be missing, but firstRow at index 5 may not, hence
  // "invalid length 5". A text element stops the same way at text, index 3, and a picture at
  // groupId, index 5.
  const Case cases[] = {
      {"{}", "missing field `kind`"},
      {"[]", "missing field `kind`"},
      {R"({"kind":"circle"})",
       "unknown variant `circle`, expected one of `shape`, `text`, `picture`, `table`, `ink`, `opaque`"},
      {R"({"kind":3})", "invalid type: integer `3`, expected variant identifier"},
      {R"("shape")", R"(invalid type: string "shape", expected internally tagged enum Element)"},
      {R"({"kind":"table","id":"t","transform":[0,0,0,0,0],"columns":[],"rows":[],"firstRow":true})",
       "missing field `bandRow`"},
      {R"(["table","t",[0,0,0,0,0],[],[]])", "invalid length 5, expected struct TableElement with 16 elements"},
      {R"(["text","t",[0,0,0,0,0]])", "invalid length 3, expected struct TextElement with 32 elements"},
      {R"(["picture","p",[0,0,0,0,0],"m"])", "invalid length 5, expected struct PictureElement with 22 elements"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_error<Element>(c.json), c.error) << c.json;

  // Leftovers inside an element are judged on the buffered road.
  const std::string shape34 =
      R"(["shape","x","rect",[0,0,0,0,0],null,null,null,null,null,null,null,null,null,null,null,null,null,)"
      R"("",[],null,null,null,null,null,null,false,false,false,null,[],[],null,"left","top",null])";
  // After the tag the array has 34 values for the 33 fields of a shape. The first 33 suit their
  // fields, so the final null is the only reason for the refusal.
  EXPECT_EQ(read_error<Element>(shape34), "invalid length 34, expected 33 elements in sequence");

  // The ink element in both forms.
  InkElement ink;
  ink.id = "s1-7";
  ink.transform = {1, 2, 3, 4, 0.0};
  ink.path = {100, 100};
  ink.points = {{0, 0}, {50, 100}};
  ink.color = "#FF0000";
  ink.width = 12700;
  EXPECT_EQ(read_ok<Element>(compact(Element{ink})), Element{ink});
  // The five nulls at the end fill the fields from groupId to noSelect, and the integer 0 is
  // accepted as the rotation. The result must equal the one read from the object form.
  EXPECT_EQ(read_ok<Element>(R"(["ink","s1-7",[1,2,3,4,0],[100,100],[[0,0],[50,100]],"#FF0000",12700,)"
                             R"(null,null,null,null,null])"),
            Element{ink});
}

TEST(ElementJson, UntaggedSpacingAndBulletSizeRefusals) {
  EXPECT_EQ(read_ok<TextSpacing>("1"), TextSpacing{1.0});
  EXPECT_EQ(read_ok<TextSpacing>(R"({"points":6})"), TextSpacing{SpacingPoints{6.0}});
  EXPECT_EQ(read_ok<TextSpacing>(R"({"points":6,"other":"x"})"), TextSpacing{SpacingPoints{6.0}});
  EXPECT_EQ(read_ok<BulletSize>("0.75"), BulletSize{0.75});
  // An untagged value is matched by shape alone: a number, or an object whose points is a number.
  // When neither fits, one general message replaces the detailed reason, so a string in points
  // gives the same text as a null.
  for (const char* bad : {R"("double")", "null", "true", "[6]", R"({"points":"6"})", R"({"pts":6})", "{}"}) {
    EXPECT_EQ(read_error<TextSpacing>(bad), "data did not match any variant of untagged enum TextSpacing")
        << bad;
    EXPECT_EQ(read_error<BulletSize>(bad), "data did not match any variant of untagged enum BulletSize") << bad;
  }
  // Inside a paragraph format the failure is the spacing's own.
  EXPECT_EQ(read_error<ParagraphFormat>(R"({"lineSpacing":"double"})"),
            "data did not match any variant of untagged enum TextSpacing");
}

TEST(ElementJson, OpaqueReasonRefusals) {
  struct Case {
    const char* json;
    const char* error;
  };
  // A unit reason may omit value or give it as null, but not as 5. The array form is stricter:
  // ["noDrawing"] is refused because both places must be filled, although {"kind":"noDrawing"}
  // would do as an object.
  const Case cases[] = {
      {R"({"kind":1})", "invalid type: integer `1`, expected string or map"},
      {R"({"kind":"chartKind"})", "missing field `value`"},
      {R"({"value":"bubble"})", "missing field `kind`"},
      {R"({"kind":"noDrawing","value":5})", "invalid type: integer `5`, expected unit variant OpaqueReason::NoDrawing"},
      {R"({"kind":"chartKind","value":5})", "invalid type: integer `5`, expected a string"},
      {R"({"kind":"other"})", "unknown variant `other`, expected one of `chartKind`, `noDrawing`, `noPreview`"},
      {R"(["chartKind"])", "invalid length 1, expected adjacently tagged enum OpaqueReason"},
      {R"(["noDrawing"])", "invalid length 1, expected adjacently tagged enum OpaqueReason"},
      {"[]", "invalid length 0, expected adjacently tagged enum OpaqueReason"},
      {R"(["noPreview",null,1])", "invalid length 3, expected fewer elements in array"},
      {R"("noDrawing")", R"(invalid type: string "noDrawing", expected adjacently tagged enum OpaqueReason)"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_error<OpaqueReason>(c.json), c.error) << c.json;

  // value stands before kind here, so the reader must cope with content whose type is not yet
  // known. The unknown key extra is passed over.
  EXPECT_EQ(read_ok<OpaqueReason>(R"({"value":"radar","kind":"chartKind","extra":1})"),
            OpaqueReason{std::string("radar")});
  EXPECT_EQ(read_ok<OpaqueReason>(R"({"kind":{"noPreview":null}})"), OpaqueReason{NoPreviewReason{}});
  // A tag may be given by index, counted in the order chartKind, noDrawing, noPreview, so 1 is
  // noDrawing. Only the buffered road takes it; the next check shows the default road refusing the
  // same text.
  EXPECT_EQ(read_ok<OpaqueReason>("[1,null]", Road::Buffered), OpaqueReason{NoDrawingReason{}});
  EXPECT_EQ(read_error<OpaqueReason>("[1,null]"), "invalid type: integer `1`, expected variant identifier");
}

TEST(ElementJson, FlattenedGradientRefusals) {
  struct Case {
    const char* json;
    const char* error;
  };
  // path is judged before the lifted gradient fields: with both angle and path wrong, the error is
  // about path, and the angle error appears only once path is gone. The stop with four values gets
  // the buffered wording although the read starts on the default road.
  const Case cases[] = {
      {"[90,false,[]]", "invalid type: sequence, expected struct BackgroundGradient"},
      {R"({"angle":"x","path":5,"scaled":false,"stops":[]})", "invalid type: integer `5`, expected struct GradientPath"},
      {R"({"angle":"x","scaled":false,"stops":[]})", R"(invalid type: string "x", expected f64)"},
      {R"({"angle":90,"scaled":false})", "missing field `stops`"},
      {R"({"stops":[]})", "missing field `angle`"},
      {R"({"angle":0,"scaled":false,"stops":[[0,"#FF0000",null,1]]})",
       "invalid length 4, expected 3 elements in sequence"},
      {R"({"angle":0,"scaled":false,"stops":[],"path":["circle",1,2,3]})",
       "invalid length 4, expected struct GradientPath with 5 elements"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_error<BackgroundGradient>(c.json), c.error) << c.json;

  // Only the gradient's own fields are lifted to this level, not those of the path. kind and left
  // placed here are therefore unknown keys, which are passed over, and no path results.
  auto g = read_ok<BackgroundGradient>(R"({"angle":0,"scaled":true,"stops":[],"kind":"circle","left":50})");
  EXPECT_FALSE(g.path.has_value());
  EXPECT_EQ(read_ok<BackgroundGradient>(R"({"angle":90,"scaled":false,"stops":[],"path":null})").gradient.angle,
            90.0);
  // Inside a shape element the gradient stays object-only.
  EXPECT_EQ(read_error<Element>(R"({"kind":"shape","id":"x","preset":"rect","transform":[0,0,0,0,0],)"
                                R"("fill":null,"text":"","groupId":null,"gradient":[0,false,[]]})"),
            "invalid type: sequence, expected struct BackgroundGradient");
}

TEST(ElementJson, RecordsThatRefuseUnknownKeys) {
  EXPECT_EQ(read_error<PatternFill>(R"({"preset":"pct5","foreground":"#000000","background":"#FFFFFF","x":1})"),
            "unknown field `x`, expected one of `preset`, `foreground`, `background`, `foregroundAlpha`, "
            "`backgroundAlpha`");
  struct Case {
    const char* json;
    const char* error;
  };
  // Missing fields are reported in declaration order, so a curve without any control values names
  // x1 first. Numbers in the array form are counted after the tag, so ["move",1] has length 1.
  const Case cases[] = {
      {R"({"op":"line","x":1,"y":2,"z":3})", "unknown field `z`, expected `x` or `y`"},
      {R"({"op":"curve","x":1,"y":1})", "missing field `x1`"},
      {R"({"op":"arc","x":1,"y":1})", "unknown variant `arc`, expected one of `move`, `line`, `curve`, `close`"},
      {R"({"op":0,"x":1,"y":2})", "invalid type: integer `0`, expected variant identifier"},
      {R"({"x":1,"y":2})", "missing field `op`"},
      {R"("move")", R"(invalid type: string "move", expected internally tagged enum PathCommand)"},
      {R"(["move",1])", "invalid length 1, expected struct variant PathCommand::Move with 2 elements"},
      {R"(["move",1,2,3])", "invalid length 3, expected 2 elements in sequence"},
      {R"(["close",1])", "invalid length 1, expected 0 elements in sequence"},
  };
  for (const Case& c : cases) EXPECT_EQ(read_error<PathCommand>(c.json), c.error) << c.json;
  // A close command has no fields and passes over unknown keys in its object form, unlike line
  // above. Its array form still refuses surplus values, as the ["close",1] case shows.
  EXPECT_EQ(read_ok<PathCommand>(R"({"op":"close","x":1})"), PathCommand{PathClose{}});
  // The extra parentheses are required: the preprocessor does not treat braces as grouping, so the
  // commas inside them would otherwise split the macro's arguments.
  EXPECT_EQ(read_ok<PathCommand>(R"(["curve",0,0,1,1,2,2])"), (PathCommand{PathCurve{0, 0, 1, 1, 2, 2}}));
  // Other records pass unknown keys over.
  EXPECT_EQ(read_ok<ShapeLine>(R"({"width":1,"dash":"solid","Color":"#000000"})"),
            (ShapeLine{std::nullopt, 1, "solid"}));
}

TEST(ElementJson, UnitEnumerationsAndLinkTags) {
  EXPECT_EQ(read_error<ParagraphAlign>(R"("Center")"),
            "unknown variant `Center`, expected one of `left`, `center`, `right`, `justify`");
  // A unit value may also be written as an object with one key and null content. With two keys the
  // choice would be ambiguous, and the next check shows it refused.
  EXPECT_EQ(read_ok<ParagraphAlign>(R"({"center":null})"), ParagraphAlign::Center);
  EXPECT_EQ(read_error<ParagraphAlign>(R"({"center":null,"left":null})"),
            "invalid value: map, expected map with a single key");
  EXPECT_EQ(read_error<ParagraphAlign>("1"), "invalid type: integer `1`, expected string or map");
  // The content {} for a unit value depends on the road: refused on the default one, accepted on
  // the buffered one. Code that moves a read from one road to the other changes what is accepted.
  EXPECT_EQ(read_error<TextAutofit>(R"({"shrink":{}})"), "invalid type: map, expected unit");
  EXPECT_EQ(read_ok<TextAutofit>(R"({"shrink":{}})", Road::Buffered), TextAutofit::Shrink);

  // Inside an element everything after the tag is buffered: {} is a unit's content,
  // and a link's tag may be its index.
  auto shape = read_ok<Element>(R"({"kind":"shape","id":"x","preset":"rect","transform":[0,0,0,0,0],)"
                                R"("fill":null,"text":"","groupId":null,"body":{"autofit":{"shrink":{}}},)"
                                R"("link":[2,"last"]})");
  const auto& s = std::get<ShapeElement>(shape);
  EXPECT_EQ(s.body->autofit, TextAutofit::Shrink);
  EXPECT_EQ(s.link, Hyperlink{JumpLink{"last"}});
  // The same link array that was accepted inside the element is refused when read by itself,
  // because its tag is an index and the default road takes only names.
  EXPECT_EQ(read_error<Hyperlink>(R"([2,"last"])"), "invalid type: integer `2`, expected variant identifier");
  EXPECT_EQ(read_error<TextBody>("[null,null,null,null,null,null,null,1]", Road::Buffered),
            "invalid length 8, expected 7 elements in sequence");
}

}  // namespace
}  // namespace slides::model
