// The description-driven JSON writer and reader, exercised on small records
// made for the purpose: one of each shape the deck records use.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "base/digest.h"
#include "base/json/parse.h"
#include "base/json/write.h"
#include "model/element.h"
#include "model/json_read.h"
#include "model/json_write.h"
#include "model/generate.h"

namespace slides::model {
namespace probe {

enum class Anchor { Top, Middle, Bottom };
inline auto describe(Tag<Anchor>) { return enumeration<Anchor>("Anchor", {"top", "middle", "bottom"}); }

struct Point {
  int64_t x = 0;
  int64_t y = 0;
  bool operator==(const Point&) const = default;
};
inline auto describe(Tag<Point>) { return record<Point>("Point", field("x", &Point::x), field("y", &Point::y)); }

// Path steps: struct variants, one refusing unknown keys, and a unit variant.
struct Move {
  double x = 0;
  double y = 0;
  bool operator==(const Move&) const = default;
};
inline auto describe(Tag<Move>) {
  return record<Move>("Move", field("x", &Move::x), field("y", &Move::y)).refuse_unknown();
}
struct Close {
  bool operator==(const Close&) const = default;
};
using Step = std::variant<Move, Close>;
inline auto describe(Tag<Step>) { return internally_tagged<Step>("Step", "op", {"move", "close"}, {"Move", "Close"}); }

// Adjacent: content a text, or nothing.
struct NoDrawing {
  bool operator==(const NoDrawing&) const = default;
};
using Reason = std::variant<std::string, NoDrawing>;
inline auto describe(Tag<Reason>) {
  return adjacently_tagged<Reason>("Reason", "kind", "value", {"chartKind", "noDrawing"}, {"ChartKind", "NoDrawing"});
}

// Untagged: a bare number, or {"points": number}.
struct Points {
  double points = 0;
  bool operator==(const Points&) const = default;
};
inline auto describe(Tag<Points>) { return record<Points>("Points", field("points", &Points::points)); }
using Spacing = std::variant<double, Points>;
inline auto describe(Tag<Spacing>) { return untagged<Spacing>("Spacing"); }

// Flattened: the three keys of Gradient stand beside "path".
struct Gradient {
  double angle = 0;
  bool scaled = false;
  std::vector<Point> stops;
  bool operator==(const Gradient&) const = default;
};
inline auto describe(Tag<Gradient>) {
  return record<Gradient>("Gradient", field("angle", &Gradient::angle), field("scaled", &Gradient::scaled),
                          field("stops", &Gradient::stops));
}
struct FlatGradient {
  Gradient gradient;
  std::optional<Point> path;
  bool operator==(const FlatGradient&) const = default;
};
inline auto describe(Tag<FlatGradient>) {
  return record<FlatGradient>("FlatGradient", field("", &FlatGradient::gradient).flatten(),
                              field("path", &FlatGradient::path).omit_none());
}

// Newtype variants over records (texts use the record's own name).
using Item = std::variant<Point, Gradient>;
inline auto describe(Tag<Item>) { return internally_tagged<Item>("Item", "kind", {"point", "gradient"}, {"", ""}); }

// One field of every kind and rule.
struct Probe {
  std::string id;
  std::optional<std::string> note;
  std::optional<int64_t> alpha;
  uint32_t count = 0;
  uint8_t level = 0;
  uint64_t rev = 0;
  uint64_t index = 0;
  double size = 0;
  bool hidden = false;
  Anchor anchor = Anchor::Top;
  std::optional<Anchor> align;
  std::vector<std::string> tags;
  std::vector<Step> steps;
  std::optional<Reason> reason;
  std::optional<Spacing> spacing;
  std::optional<FlatGradient> gradient;
  Box<Point> boxed;
  Settable<std::string> fill;
  std::optional<std::array<double, 4>> rect;
  std::map<std::string, Point> layout;
  std::vector<Item> items;
  uint32_t gap = 150;
  bool operator==(const Probe&) const = default;
};
inline auto describe(Tag<Probe>) {
  return record<Probe>(
      "Probe", field("id", &Probe::id), field("note", &Probe::note), field("alpha", &Probe::alpha).omit_none(),
      field("count", &Probe::count), field("level", &Probe::level).omit_default(), field("rev", &Probe::rev).omit_default(),
      field("index", &Probe::index).as_usize().omit_default(), field("size", &Probe::size).omit_if(0.0),
      field("hidden", &Probe::hidden).omit_false(), field("anchor", &Probe::anchor).omit_default(),
      field("align", &Probe::align).omit_none(), field("tags", &Probe::tags).omit_empty(),
      field("steps", &Probe::steps).omit_empty(), field("reason", &Probe::reason).omit_none(),
      field("spacing", &Probe::spacing).omit_none(), field("gradient", &Probe::gradient).omit_none(),
      field("boxed", &Probe::boxed).omit_none(), field("fill", &Probe::fill).omit_none(),
      field("rect", &Probe::rect).omit_none(), field("layout", &Probe::layout).omit_empty(),
      field("items", &Probe::items).omit_empty(), field("gap", &Probe::gap).omit_if(150));
}

// A field that must be given and hold a value.
struct Held {
  std::optional<Point> at;
  bool operator==(const Held&) const = default;
};
inline auto describe(Tag<Held>) { return record<Held>("Held", field("at", &Held::at).require()); }

// Keys written twice: a flattened record's field and the record's own of one
// key, and an alternative's field of the key of its variant's tag.
struct AngleTwice {
  Gradient gradient;
  double angle = 0;
  bool operator==(const AngleTwice&) const = default;
};
inline auto describe(Tag<AngleTwice>) {
  return record<AngleTwice>("AngleTwice", field("", &AngleTwice::gradient).flatten(),
                            field("angle", &AngleTwice::angle));
}
struct KindNamed {
  int64_t x = 0;
  std::string kind;
  bool operator==(const KindNamed&) const = default;
};
inline auto describe(Tag<KindNamed>) {
  return record<KindNamed>("KindNamed", field("x", &KindNamed::x), field("kind", &KindNamed::kind));
}
using KindItem = std::variant<Point, KindNamed>;
inline auto describe(Tag<KindItem>) {
  return internally_tagged<KindItem>("KindItem", "kind", {"point", "named"}, {"", ""});
}

}  // namespace probe

namespace {

using probe::Probe;

json::Value engine_parse(std::string_view text) {
  auto v = json::parse(text);
  if (!v.ok()) ADD_FAILURE() << "test JSON does not parse: " << text;
  return v.ok() ? std::move(v).value() : json::Value();
}

template <class T>
std::string engine_read_error(std::string_view text, Road road = Road::Value) {
  auto r = from_json<T>(engine_parse(text), road);
  if (r.ok()) return "(read)";
  return r.error().message;
}

Probe full_probe() {
  Probe p;
  p.id = "p1";
  p.note = "n";
  p.alpha = -5;
  p.count = 4294967295u;
  p.level = 255;
  p.rev = std::numeric_limits<uint64_t>::max();
  p.index = 3;
  p.size = 18;
  p.hidden = true;
  p.anchor = probe::Anchor::Bottom;
  p.align = probe::Anchor::Middle;
  p.tags = {"a", "", "ä\n\"q\""};
  p.steps = {probe::Move{0.5, -1}, probe::Close{}};
  p.reason = probe::Reason{std::string("bar")};
  p.spacing = probe::Spacing{probe::Points{12.5}};
  p.gradient = probe::FlatGradient{{90, true, {{1, 2}}}, probe::Point{3, 4}};
  p.boxed = probe::Point{-1, 1};
  p.fill = std::optional<std::string>();
  p.rect = std::array<double, 4>{0, 0.25, 1, 1e-7};
  p.layout = {{"b", {1, 1}}, {"a", {2, 2}}};
  p.items = {probe::Point{7, 8}, probe::Gradient{45, false, {}}};
  p.gap = 0;
  return p;
}

TEST(ModelJsonWrite, ValueTreeSortsKeysAndFollowsTheRules) {
  Probe p;
  p.id = "x";
  // Only the fields that are always written, the optional one as null.
  EXPECT_EQ(json::to_compact(to_json(p)), R"({"count":0,"id":"x","note":null})");

  json::Value full = to_json(full_probe());
  EXPECT_EQ(json::to_compact(full),
            R"({"align":"middle","alpha":-5,"anchor":"bottom","boxed":{"x":-1,"y":1},"count":4294967295,)"
            R"("fill":null,"gap":0,"gradient":{"angle":90.0,"path":{"x":3,"y":4},"scaled":true,)"
            R"("stops":[{"x":1,"y":2}]},"hidden":true,"id":"p1","index":3,)"
            R"("items":[{"kind":"point","x":7,"y":8},{"angle":45.0,"kind":"gradient","scaled":false,"stops":[]}],)"
            R"("layout":{"a":{"x":2,"y":2},"b":{"x":1,"y":1}},"level":255,"note":"n",)"
            R"("reason":{"kind":"chartKind","value":"bar"},"rect":[0.0,0.25,1.0,1e-7],)"
            R"("rev":18446744073709551615,"size":18.0,"spacing":{"points":12.5},)"
            R"("steps":[{"op":"move","x":0.5,"y":-1.0},{"op":"close"}],"tags":["a","","ä\n\"q\""]})");
}

TEST(ModelJsonWrite, ValueTreeKeepsTheLastWrittenOfAKeyWrittenTwice) {
  // The flattened record's angle is written first, the record's own after it.
  const probe::AngleTwice twice{{10, true, {}}, 20};
  EXPECT_EQ(json::to_compact(to_json(twice)), R"({"angle":20.0,"scaled":true,"stops":[]})");
  // The tag is written first, the alternative's field of its key after it.
  const probe::KindItem named = probe::KindNamed{3, "own"};
  EXPECT_EQ(json::to_compact(to_json(named)), R"({"kind":"own","x":3})");
  const probe::KindItem point = probe::Point{1, 2};
  EXPECT_EQ(json::to_compact(to_json(point)), R"({"kind":"point","x":1,"y":2})");
}

TEST(ModelJsonWrite, NonFiniteFloatsAreNullAndNegativeZeroIsKept) {
  Probe p;
  p.size = std::numeric_limits<double>::quiet_NaN();
  p.rect = std::array<double, 4>{-0.0, std::numeric_limits<double>::infinity(), 1, 2};
  json::Value v = to_json(p);
  EXPECT_TRUE(v.get("size")->is_null());
  EXPECT_EQ(json::to_compact(*v.get("rect")), "[-0.0,null,1.0,2.0]");
  // -0.0 equals the omission value 0.0, so it is left out like 0.0.
  p.size = -0.0;
  EXPECT_EQ(to_json(p).get("size"), nullptr);
}

// The texts standing directly under any of the keys in a value tree, at any depth.
void texts_under(const json::Value& v, const std::set<std::string_view>& keys, std::set<std::string>& out) {
  if (const json::Object* object = v.if_object()) {
    for (const auto& [key, item] : *object) {
      if (keys.contains(key) && item.is_string()) out.insert(item.as_string());
      texts_under(item, keys, out);
    }
  } else if (const json::Array* array = v.if_array()) {
    for (const json::Value& item : *array) texts_under(item, keys, out);
  }
}

// A scan of a value's form finds what its value tree holds: the texts under
// the keys asked for wherever they stand (fields, flattened fields, variant
// tags and contents; not the items of a list under such a key), and every
// float that is not finite, whose null would read back as something else.
TEST(ModelJsonWrite, AScanSeesTheKeyedTextsAndTheFloatsOfTheForm) {
  const std::vector<std::string_view> keys = {"id", "note", "value", "kind", "tags", "b"};
  const Probe full = full_probe();
  FormScan scan(keys);
  scan_json(scan, full);
  EXPECT_TRUE(scan.reads_back());
  std::set<std::string> expected;
  texts_under(to_json(full), std::set<std::string_view>(keys.begin(), keys.end()), expected);
  EXPECT_EQ(std::set<std::string>(scan.texts().begin(), scan.texts().end()), expected);
  EXPECT_EQ(expected, (std::set<std::string>{"p1", "n", "chartKind", "bar", "point", "gradient"}));

  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::function<void(Probe&)> plantings[] = {
      [&](Probe& p) { p.size = nan; },
      [&](Probe& p) { (*p.rect)[1] = -inf; },
      [&](Probe& p) { p.steps = {probe::Move{nan, 0}}; },
      [&](Probe& p) { p.spacing = probe::Spacing{inf}; },
      [&](Probe& p) { p.spacing = probe::Spacing{probe::Points{nan}}; },
      [&](Probe& p) { p.gradient->gradient.angle = nan; },
      [&](Probe& p) { p.items = {probe::Gradient{inf, false, {}}}; },
  };
  for (size_t i = 0; i < std::size(plantings); ++i) {
    SCOPED_TRACE(i);
    Probe planted = full;
    plantings[i](planted);
    FormScan planted_scan;
    scan_json(planted_scan, planted);
    EXPECT_FALSE(planted_scan.reads_back());
    auto read = from_json<Probe>(to_json(planted));
    EXPECT_TRUE(!read.ok() || !(read.value() == planted));
  }

  // A field that must hold a value and holds none is null in the form, which
  // does not read back either.
  probe::Held held;
  FormScan empty;
  scan_json(empty, held);
  EXPECT_FALSE(empty.reads_back());
  EXPECT_FALSE(from_json<probe::Held>(to_json(held)).ok());
  held.at = probe::Point{1, 2};
  FormScan filled;
  scan_json(filled, held);
  EXPECT_TRUE(filled.reads_back());
  EXPECT_TRUE(from_json<probe::Held>(to_json(held)).value() == held);
}

TEST(ModelJsonWrite, PrettyStreamKeepsDeclarationOrderAndPutsTheTagFirst) {
  Probe p;
  p.id = "p";
  p.alpha = 1;
  p.steps = {probe::Move{1, 2}};
  p.reason = probe::Reason{probe::NoDrawing{}};
  p.gradient = probe::FlatGradient{{0, false, {}}, std::nullopt};
  EXPECT_EQ(to_pretty_json(p),
            "{\n"
            "  \"id\": \"p\",\n"
            "  \"note\": null,\n"
            "  \"alpha\": 1,\n"
            "  \"count\": 0,\n"
            "  \"steps\": [\n"
            "    {\n"
            "      \"op\": \"move\",\n"
            "      \"x\": 1.0,\n"
            "      \"y\": 2.0\n"
            "    }\n"
            "  ],\n"
            "  \"reason\": {\n"
            "    \"kind\": \"noDrawing\"\n"
            "  },\n"
            "  \"gradient\": {\n"
            "    \"angle\": 0.0,\n"
            "    \"scaled\": false,\n"
            "    \"stops\": []\n"
            "  }\n"
            "}");
}

TEST(ModelJsonRead, ObjectAndArrayFormsReadBackEqual) {
  Probe p = full_probe();
  json::Value v = to_json(p);
  auto back = from_json<Probe>(v);
  ASSERT_TRUE(back.ok()) << back.error().message;
  EXPECT_EQ(back.value(), p);

  // The pretty stream is the same value.
  auto reparsed = json::parse(to_pretty_json(p));
  ASSERT_TRUE(reparsed.ok());
  EXPECT_EQ(reparsed.value(), v);

  // The array form: every field in declaration order.
  std::string arr =
      R"(["p1","n",-5,4294967295,255,18446744073709551615,3,18,true,"bottom","middle",["a","","ä\n\"q\""],)"
      R"([["move",0.5,-1],["close"]],["chartKind","bar"],{"points":12.5},)"
      R"({"angle":90,"scaled":true,"stops":[[1,2]],"path":[3,4]},[-1,1],null,[0,0.25,1,1e-7],)"
      R"({"b":[1,1],"a":{"x":2,"y":2}},[["point",7,8],["gradient",45,false,[]]],0])";
  auto from_array = from_json<Probe>(engine_parse(arr));
  ASSERT_TRUE(from_array.ok()) << from_array.error().message;
  EXPECT_EQ(from_array.value(), p);
}

TEST(ModelJsonRead, AbsentAndDefaultedFields) {
  auto r = from_json<Probe>(engine_parse(R"({"id":"x","count":1})"));
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_EQ(r->gap, 150u);
  EXPECT_FALSE(r->note.has_value());
  EXPECT_FALSE(r->fill.has_value());
  EXPECT_FALSE(r->boxed.has_value());

  // Three states of a settable field.
  auto cleared = from_json<Probe>(engine_parse(R"({"id":"x","count":1,"fill":null})"));
  ASSERT_TRUE(cleared.ok());
  ASSERT_TRUE(cleared->fill.has_value());
  EXPECT_FALSE(cleared->fill->has_value());
  auto set = from_json<Probe>(engine_parse(R"({"id":"x","count":1,"fill":"#FF0000"})"));
  ASSERT_TRUE(set.ok());
  EXPECT_EQ(set->fill, Settable<std::string>(std::optional<std::string>("#FF0000")));

  // The array form may end after the last field without a default: note is
  // optional but has none, so it must be there.
  auto short_array = from_json<Probe>(engine_parse(R"(["x",null,null,7])"));
  ASSERT_TRUE(short_array.ok()) << short_array.error().message;
  EXPECT_EQ(short_array->count, 7u);
  EXPECT_EQ(short_array->gap, 150u);

  // Unknown keys are skipped whatever they hold; keys match exactly.
  auto extra = from_json<Probe>(engine_parse(R"({"id":"x","count":1,"Count":"?","zz":[{}],"gap ":1})"));
  ASSERT_TRUE(extra.ok());
  EXPECT_EQ(extra->gap, 150u);

  // Integers read as floats; the unit enumeration's one-key form.
  auto forms = from_json<Probe>(engine_parse(R"({"id":"x","count":1,"size":7,"anchor":{"middle":null}})"));
  ASSERT_TRUE(forms.ok()) << forms.error().message;
  EXPECT_EQ(forms->size, 7.0);
  EXPECT_EQ(forms->anchor, probe::Anchor::Middle);

  // The later of two equal keys in a text wins.
  auto twice = from_json<Probe>(engine_parse(R"({"id":"a","id":"b","count":1})"));
  ASSERT_TRUE(twice.ok());
  EXPECT_EQ(twice->id, "b");
}

struct EngineRefusal {
  const char* input;
  const char* message;
  Road road = Road::Value;
};

// Each row: a Probe text (or another record's, see the tests below) and the
// exact refusal.
TEST(ModelJsonRead, RefusalsOfRecordsAndScalars) {
  const EngineRefusal cases[] = {
      // Entry.
      {R"("x")", R"(invalid type: string "x", expected struct Probe)"},
      {R"(5)", "invalid type: integer `5`, expected struct Probe"},
      {R"(null)", "invalid type: null, expected struct Probe"},
      // Missing fields: the first declared wins; a wrong value beats a missing key.
      {R"({})", "missing field `id`"},
      {R"({"id":"x"})", "missing field `count`"},
      {R"({"count":"1"})", R"(invalid type: string "1", expected u32)"},
      // Of two wrong values the one whose key sorts first.
      {R"({"tags":5,"align":"x","id":"x","count":1})", "unknown variant `x`, expected one of `top`, `middle`, `bottom`"},
      // Null is never a default.
      {R"({"id":"x","count":1,"hidden":null})", "invalid type: null, expected a boolean"},
      {R"({"id":null,"count":1})", "invalid type: null, expected a string"},
      // Numbers.
      {R"({"id":"x","count":-1})", "invalid value: integer `-1`, expected u32"},
      {R"({"id":"x","count":4294967296})", "invalid value: integer `4294967296`, expected u32"},
      {R"({"id":"x","count":700.0})", "invalid type: floating point `700.0`, expected u32"},
      {R"({"id":"x","count":1e3})", "invalid type: floating point `1000.0`, expected u32"},
      {R"({"id":"x","count":1,"level":256})", "invalid value: integer `256`, expected u8"},
      {R"({"id":"x","count":1,"alpha":9223372036854775808})",
       "invalid value: integer `9223372036854775808`, expected i64"},
      {R"({"id":"x","count":1,"alpha":40.5})", "invalid type: floating point `40.5`, expected i64"},
      {R"({"id":"x","count":1,"rev":-1})", "invalid value: integer `-1`, expected u64"},
      {R"({"id":"x","count":1,"rev":1.0})", "invalid type: floating point `1.0`, expected u64"},
      {R"({"id":"x","count":1,"index":-1})", "invalid value: integer `-1`, expected usize"},
      {R"({"id":"x","count":1,"size":"7"})", R"(invalid type: string "7", expected f64)"},
      {R"({"id":"x","count":1,"size":true})", "invalid type: boolean `true`, expected f64"},
      {R"({"id":5,"count":1})", "invalid type: integer `5`, expected a string"},
      // Lists, fixed arrays, maps.
      {R"({"id":"x","count":1,"tags":null})", "invalid type: null, expected a sequence"},
      {R"({"id":"x","count":1,"tags":{}})", "invalid type: map, expected a sequence"},
      {R"({"id":"x","count":1,"tags":["a",1]})", "invalid type: integer `1`, expected a string"},
      {R"({"id":"x","count":1,"rect":{}})", "invalid type: map, expected an array of length 4"},
      {R"({"id":"x","count":1,"rect":[1,2]})", "invalid length 2, expected an array of length 4"},
      {R"({"id":"x","count":1,"rect":[1,"a"]})", R"(invalid type: string "a", expected f64)"},
      {R"({"id":"x","count":1,"rect":[1,2,3,4,5]})", "invalid length 5, expected fewer elements in array"},
      {R"({"id":"x","count":1,"layout":[]})", "invalid type: sequence, expected a map"},
      // Array form.
      {R"([])", "invalid length 0, expected struct Probe with 22 elements"},
      {R"(["x",null,null])", "invalid length 3, expected struct Probe with 22 elements"},
      {R"(["x"])", "invalid length 1, expected struct Probe with 22 elements"},
      {R"(["x",null,null,1,0,0,0,0,false,"top",null,[],[],null,null,null,null,null,null,{},[],150,"extra"])",
       "invalid length 23, expected fewer elements in array"},
      // An error in an element comes before the surplus.
      {R"(["x",null,null,"1",0,0,0,0,false,"top",null,[],[],null,null,null,null,null,null,{},[],150,"extra"])",
       R"(invalid type: string "1", expected u32)"},
      // Boxed records read like plain ones.
      {R"({"id":"x","count":1,"boxed":[1]})", "invalid length 1, expected struct Point with 2 elements"},
      {R"({"id":"x","count":1,"boxed":[1,2,3]})", "invalid length 3, expected fewer elements in array"},
      // The found value's text: escapes and floats.
      {R"({"id":"x","count":"a\"b\\c\n"})", R"(invalid type: string "a\"b\\c\n", expected u32)"},
      {R"({"id":"x","count":2.5e-7})", "invalid type: floating point `2.5e-7`, expected u32"},
      {R"({"id":"x","count":[]})", "invalid type: sequence, expected u32"},
      {R"({"id":"x","count":{}})", "invalid type: map, expected u32"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine_read_error<Probe>(c.input, c.road), c.message) << c.input;
}

TEST(ModelJsonRead, RefusalsOfUnitEnumerations) {
  const EngineRefusal cases[] = {
      {R"({"id":"x","count":1,"anchor":"Top"})", "unknown variant `Top`, expected one of `top`, `middle`, `bottom`"},
      {R"({"id":"x","count":1,"anchor":""})", "unknown variant ``, expected one of `top`, `middle`, `bottom`"},
      {R"({"id":"x","count":1,"anchor":0})", "invalid type: integer `0`, expected string or map"},
      {R"({"id":"x","count":1,"anchor":null})", "invalid type: null, expected string or map"},
      {R"({"id":"x","count":1,"anchor":{}})", "invalid value: map, expected map with a single key"},
      {R"({"id":"x","count":1,"anchor":{"top":null,"x":1}})", "invalid value: map, expected map with a single key"},
      {R"({"id":"x","count":1,"anchor":{"top":1}})", "invalid type: integer `1`, expected unit"},
      // {} as content is taken only from buffered values.
      {R"({"id":"x","count":1,"anchor":{"top":{}}})", "invalid type: map, expected unit"},
      {R"({"id":"x","count":1,"anchor":{"top":{}}})", "(read)", Road::Buffered},
      {R"({"id":"x","count":1,"anchor":{"top":[]}})", "invalid type: sequence, expected unit", Road::Buffered},
  };
  for (const auto& c : cases) EXPECT_EQ(engine_read_error<Probe>(c.input, c.road), c.message) << c.input;
}

TEST(ModelJsonRead, RefusalsOfInternallyTaggedVariants) {
  const EngineRefusal cases[] = {
      {R"("move")", R"(invalid type: string "move", expected internally tagged enum Step)"},
      {R"(null)", "invalid type: null, expected internally tagged enum Step"},
      {R"({"x":1,"y":2})", "missing field `op`"},
      {R"([])", "missing field `op`"},
      {R"({"op":"arc","x":1})", "unknown variant `arc`, expected `move` or `close`"},
      {R"({"op":0,"x":1,"y":2})", "invalid type: integer `0`, expected variant identifier"},
      {R"({"op":{"move":null},"x":1,"y":2})", "invalid type: map, expected variant identifier"},
      // On the buffered road an index names the variant.
      {R"({"op":0,"x":1,"y":2})", "(read)", Road::Buffered},
      {R"({"op":2,"x":1,"y":2})", "invalid value: integer `2`, expected variant index 0 <= i < 2", Road::Buffered},
      {R"({"op":-1})", "invalid type: integer `-1`, expected variant identifier", Road::Buffered},
      // Content: always buffered; the tag key is not an unknown key.
      {R"({"op":"move","x":1,"y":2,"z":3})", "unknown field `z`, expected `x` or `y`"},
      {R"({"op":"move","x":1})", "missing field `y`"},
      {R"(["move",1])", "invalid length 1, expected struct variant Step::Move with 2 elements"},
      {R"(["move",1,2,3])", "invalid length 3, expected 2 elements in sequence"},
      {R"(["close",1])", "invalid length 1, expected 0 elements in sequence"},
      {R"(["close",1,2])", "invalid length 2, expected 0 elements in sequence"},
      {R"({"op":"close","x":1})", "(read)"},
      {R"(["close"])", "(read)"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine_read_error<probe::Step>(c.input, c.road), c.message) << c.input;
}

TEST(ModelJsonRead, NewtypeVariantsUseTheRecordsOwnTexts) {
  const EngineRefusal cases[] = {
      {R"(["point",1])", "invalid length 1, expected struct Point with 2 elements"},
      {R"(["point",1,2,3])", "invalid length 3, expected 2 elements in sequence"},
      {R"({"kind":"point","x":1})", "missing field `y`"},
      {R"({"kind":"point","x":1,"y":2,"kind2":3})", "(read)"},
      {R"({"kind":3})", "invalid type: integer `3`, expected variant identifier"},
      // Inside the content everything is buffered: a nested record's surplus.
      {R"({"kind":"gradient","angle":1,"scaled":false,"stops":[[1,2,3]]})",
       "invalid length 3, expected 2 elements in sequence"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine_read_error<probe::Item>(c.input, c.road), c.message) << c.input;
}

TEST(ModelJsonRead, RefusalsOfTheAdjacentShape) {
  const EngineRefusal cases[] = {
      {R"({"kind":"chartKind","value":"bar"})", "(read)"},
      {R"({"kind":"noDrawing"})", "(read)"},
      {R"({"kind":"noDrawing","value":null,"other":5})", "(read)"},
      {R"({"value":"bar"})", "missing field `kind`"},
      {R"({"kind":"chartKind"})", "missing field `value`"},
      {R"({"kind":1})", "invalid type: integer `1`, expected string or map"},
      {R"({"kind":"pie"})", "unknown variant `pie`, expected `chartKind` or `noDrawing`"},
      {R"({"kind":"noDrawing","value":{}})", "invalid type: map, expected unit variant Reason::NoDrawing"},
      {R"({"kind":"chartKind","value":5})", "invalid type: integer `5`, expected a string"},
      {R"(["chartKind","bar"])", "(read)"},
      {R"([])", "invalid length 0, expected adjacently tagged enum Reason"},
      {R"(["noDrawing"])", "invalid length 1, expected adjacently tagged enum Reason"},
      {R"(["noDrawing",null,1])", "invalid length 3, expected fewer elements in array"},
      {R"(["noDrawing",null,1])", "invalid length 3, expected 2 elements in sequence", Road::Buffered},
      {R"([1,null])", "invalid type: integer `1`, expected variant identifier"},
      {R"([1,null])", "(read)", Road::Buffered},
      {R"("noDrawing")", R"(invalid type: string "noDrawing", expected adjacently tagged enum Reason)"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine_read_error<probe::Reason>(c.input, c.road), c.message) << c.input;
}

TEST(ModelJsonRead, UntaggedTrialsInOrder) {
  EXPECT_EQ(from_json<probe::Spacing>(engine_parse("1")).value(), probe::Spacing(1.0));
  EXPECT_EQ(from_json<probe::Spacing>(engine_parse(R"({"points":3,"x":"skipped"})")).value(),
            probe::Spacing(probe::Points{3}));
  const EngineRefusal cases[] = {
      {R"("1")", "data did not match any variant of untagged enum Spacing"},
      {R"([3])", "data did not match any variant of untagged enum Spacing"},
      {R"({})", "data did not match any variant of untagged enum Spacing"},
      {R"({"points":"3"})", "data did not match any variant of untagged enum Spacing"},
      {R"(null)", "data did not match any variant of untagged enum Spacing"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine_read_error<probe::Spacing>(c.input, c.road), c.message) << c.input;
}

TEST(ModelJsonRead, FlattenedRecordReadsObjectsOnly) {
  const EngineRefusal cases[] = {
      {R"([90,false,[]])", "invalid type: sequence, expected struct FlatGradient"},
      // "path" is read during the walk, the flattened keys after it.
      {R"({"angle":"x","path":5,"scaled":false,"stops":[]})", "invalid type: integer `5`, expected struct Point"},
      {R"({"angle":90,"scaled":false})", "missing field `stops`"},
      {R"({"scaled":false})", "missing field `angle`"},
      // The flattened part is on the buffered road.
      {R"({"angle":0,"scaled":false,"stops":[[0,1,2]]})", "invalid length 3, expected 2 elements in sequence"},
      {R"({"angle":0,"scaled":true,"stops":[],"kind":"circle","left":50})", "(read)"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine_read_error<probe::FlatGradient>(c.input, c.road), c.message) << c.input;
}

TEST(ModelJsonRead, GeneratedValuesReadBackInBothForms) {
  using testing::Fill;
  for (Fill fill : {Fill::Empty, Fill::Full, Fill::Extreme}) {
    size_t arrays = 0;
    for (size_t turn = 0; turn < 8; ++turn) {
      Probe p = testing::generated<Probe>(fill, turn);
      json::Value object = to_json(p);
      auto a = from_json<Probe>(object);
      ASSERT_TRUE(a.ok()) << a.error().message << "\n" << json::to_compact(object);
      EXPECT_EQ(a.value(), p) << json::to_compact(object);
      bool representable = true;
      json::Value array = testing::array_form(p, representable);
      if (!representable) continue;
      ++arrays;
      auto b = from_json<Probe>(array);
      ASSERT_TRUE(b.ok()) << b.error().message << "\n" << json::to_compact(array);
      EXPECT_EQ(b.value(), p) << json::to_compact(array);
    }
    EXPECT_GT(arrays, 0u) << "no value of this fill had an array form";
  }
}

TEST(ModelJsonRead, MalformedValuesNeverCrash) {
  // Deeply nested and oddly shaped values in every field position.
  const char* shapes[] = {"null", "true", "-1", "1.5", "\"\"", "[]", "{}", "[[[]]]", R"({"a":{"b":[null]}})"};
  for (const char* s : shapes) {
    for (const char* key : {"id", "steps", "reason", "spacing", "gradient", "boxed", "fill", "rect", "layout", "items"}) {
      std::string text = std::string(R"({"id":"x","count":1,")") + key + "\":" + s + "}";
      auto r = from_json<Probe>(engine_parse(text));
      if (!r.ok()) {
        EXPECT_FALSE(r.error().message.empty()) << text;
      }
    }
  }
}

// A digest worked out from bytes: how often the bytes were asked for.
struct CountedBytes {
  std::string bytes;
  int asked = 0;
  PartDigest digest() {
    return PartDigest::of_bytes([this]() -> std::string_view {
      ++asked;
      return bytes;
    });
  }
};

TEST(PartDigest, IsWorkedOutOnceWhenShownAndComparesByItsBytesMeanwhile) {
  CountedBytes a{std::string(5000, 'a')};
  CountedBytes same{std::string(5000, 'a')};
  CountedBytes other{std::string(5000, 'b')};
  const PartDigest da = a.digest();
  const PartDigest copy = da;
  EXPECT_FALSE(da.known());
  // Compared with one of other bytes, or of the same bytes, neither is worked out.
  EXPECT_TRUE(da == same.digest());
  EXPECT_FALSE(da == other.digest());
  EXPECT_FALSE(da.known());
  // Shown, it is worked out once for every copy.
  EXPECT_EQ(copy.hex(), digest::sha256_hex(a.bytes));
  EXPECT_TRUE(da.known());
  const int asked = a.asked;
  EXPECT_EQ(da.hex(), copy.hex());
  EXPECT_EQ(a.asked, asked);
  // A digest given as its text equals the one of bytes with that digest.
  EXPECT_TRUE(PartDigest(digest::sha256_hex(other.bytes)) == other.digest());
  EXPECT_FALSE(PartDigest(digest::sha256_hex(other.bytes)) == same.digest());
}

// A frame's digest shows in its JSON form; a scan that keeps no digest (the
// media names a save looks for) leaves it unworked, and reads back as it is.
TEST(PartDigest, ShowsInTheFormAndAScanThatKeepsNoneLeavesItUnworked) {
  CountedBytes object{"the embedded object"};
  OpaqueElement frame;
  frame.id = "slide1-2";
  frame.part = OpaqueKind::Ole;
  frame.digest = object.digest();
  const Element element = frame;
  FormScan scan(std::vector<std::string_view>{"mediaId"});
  scan_json(scan, element);
  EXPECT_TRUE(scan.reads_back());
  EXPECT_EQ(object.asked, 0);
  const json::Value value = to_json(element);
  EXPECT_EQ(object.asked, 1);
  EXPECT_EQ(*value.get("digest"), json::Value(digest::sha256_hex(object.bytes)));
  auto back = from_json<Element>(value);
  ASSERT_TRUE(back.ok());
  EXPECT_TRUE(back.value() == element);
}

// The tokens of two values' forms are equal exactly when the forms are, as
// the value trees compare them: the zeros as one unless told apart, a
// signed whole number that is not negative as an unsigned one, an omitted
// field as no key, and keys left out on request.
TEST(FormTokens, AreEqualExactlyWhenTheFormsAre) {
  const auto shape = [](double rotation, std::optional<std::string> alt) {
    ShapeElement s;
    s.id = "slide1-3";
    s.preset = "rect";
    s.transform.rotation = rotation;
    s.altText = std::move(alt);
    return Element(s);
  };
  const struct {
    const char* what;
    Element a, b;
    bool equal;
  } cases[] = {
      {"the same", shape(0, "x"), shape(0, "x"), true},
      {"the two zeros", shape(0.0, "x"), shape(-0.0, "x"), true},
      {"another rotation", shape(0, "x"), shape(90, "x"), false},
      {"a field left out on one side", shape(0, "x"), shape(0, std::nullopt), false},
      {"another text", shape(0, "x"), shape(0, "y"), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(to_json(c.a) == to_json(c.b), c.equal) << c.what;
    EXPECT_EQ(form_tokens(c.a) == form_tokens(c.b), c.equal) << c.what;
    // The walk compared with the other's tree tells the same, either way round.
    EXPECT_EQ(same_form(c.a, to_json(c.b)), c.equal) << c.what;
    EXPECT_EQ(same_form(c.b, to_json(c.a)), c.equal) << c.what;
  }
  EXPECT_NE(form_tokens(shape(0.0, "x"), true), form_tokens(shape(-0.0, "x"), true));
  // A tree with a member more, or of another kind, is another form.
  json::Value more = to_json(shape(0, "x"));
  more.as_object().insert_or_assign("extra", json::Value(1));
  EXPECT_FALSE(same_form(shape(0, "x"), more));
  EXPECT_FALSE(same_form(shape(0, "x"), json::Value(json::Array{})));
  Slide one;
  one.id = "slide1";
  one.notes = "first";
  Slide two = one;
  two.notes = "second";
  constexpr std::string_view kNotes[] = {"notes"};
  EXPECT_NE(form_tokens(one), form_tokens(two));
  EXPECT_EQ(form_tokens_but(one, kNotes), form_tokens_but(two, kNotes));
  EXPECT_FALSE(same_form(one, to_json(two)));
  EXPECT_TRUE(same_form_but(one, kNotes, to_json(two)));
  two.id = "slide2";
  EXPECT_FALSE(same_form_but(one, kNotes, to_json(two)));
}

}  // namespace
}  // namespace slides::model
