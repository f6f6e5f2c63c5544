// The records of the built-in design texts read from JSON: inks without a
// tag, layouts and places with their defaults, boxes and master maps.
#include "model/theme_layouts.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/json/parse.h"
#include "model/json_read.h"
#include "model/theme.h"

namespace slides::model {
namespace {

// Runs both stages, text to value tree and tree to record, and turns a syntax error into a
// ReadError, so callers meet one error type whichever stage failed.
template <class T>
Result<T, ReadError> read_text(std::string_view text) {
  auto value = json::parse(text);
  if (!value) return err(ReadError{value.error().to_string()});
  return from_json<T>(*value);
}

// Gives the error message, or the word "read" when reading succeeded. A check that the result
// differs from "read" thus asks for a refusal without fixing its wording.
template <class T>
std::string error_of(std::string_view text) {
  auto got = read_text<T>(text);
  return got ? std::string("read") : got.error().message;
}

TEST(InkJson, OwnShapeIsTriedBeforeTheThemeShape) {
  struct Case {
    const char* text;
    Ink expected;
  };
  // An ink has no tag, so its keys decide the shape. With both "slot" and "rgb" present the reader
  // stops at the first shape that fits, and the slot is dropped. An op may be written as an object
  // or as a pair, and absent ops read as an empty list.
  const Case cases[] = {
      {R"({"rgb":"#FFFFFF"})", InkOwn{"#FFFFFF"}},
      {R"({"slot":"accent1"})", InkTheme{"accent1", {}}},
      {R"({"slot":"tx1","ops":[{"op":"lumMod","value":75000}]})", InkTheme{"tx1", {{"lumMod", 75000}}}},
      // Both shapes' keys: the own shape wins.
      {R"({"slot":"dk1","rgb":"#123456"})", InkOwn{"#123456"}},
      // Keys of neither shape are passed over.
      {R"({"rgb":"#000000","note":1})", InkOwn{"#000000"}},
      {R"({"slot":"lt1","ops":[["tint",50000]]})", InkTheme{"lt1", {{"tint", 50000}}}},
  };
  for (const auto& c : cases) {
    auto got = read_text<Ink>(c.text);
    ASSERT_TRUE(got.ok()) << c.text << ": " << got.error().message;
    EXPECT_EQ(*got, c.expected) << c.text;
  }
}

TEST(InkJson, ValuesOfNeitherShapeAreRefusedByTheEnumsName) {
  // When both shapes fail, the reason each one failed is lost and a single message stands for all.
  // {"rgb":7} has the key of the own shape with a wrong type, then fails the theme shape for want
  // of a slot; the last text has its slot but an op without a value.
  for (const char* text : {R"({"ops":[]})", R"({})", R"("#FFFFFF")", "null", "[]", R"({"rgb":7})",
                           R"({"slot":"dk1","ops":[{"op":"tint"}]})"}) {
    EXPECT_EQ(error_of<Ink>(text), "data did not match any variant of untagged enum Ink") << text;
  }
}

TEST(ThemeLayoutJson, AbsentKeysTakeTheirDefaultsAndRequiredOnesAreNamed) {
  auto layout = read_text<ThemeLayout>(R"({"name":"Blank","places":[]})");
  ASSERT_TRUE(layout.ok()) << layout.error().message;
  EXPECT_EQ(*layout, (ThemeLayout{"Blank", std::nullopt, false, false, std::nullopt, {}, std::nullopt, {}}));
  // For an optional field null means the same as leaving the key out.
  auto null_type = read_text<ThemeLayout>(R"({"name":"Blank","type":null,"places":[]})");
  ASSERT_TRUE(null_type.ok());
  EXPECT_EQ(*null_type, *layout);

  EXPECT_EQ(error_of<ThemeLayout>(R"({"name":"Blank"})"), "missing field `places`");
  EXPECT_EQ(error_of<ThemeLayout>(R"({"places":[]})"), "missing field `name`");
  // These two keys may be left out, as in the first layout above, but null is not taken for their
  // default.
  EXPECT_NE(error_of<ThemeLayout>(R"({"name":"A","drawn":null,"places":[]})"), "read");
  EXPECT_NE(error_of<ThemeLayout>(R"({"name":"A","backgroundOps":null,"places":[]})"), "read");
  EXPECT_EQ(error_of<ThemeLayout>("7"), "invalid type: integer `7`, expected struct ThemeLayout");
  EXPECT_EQ(error_of<ThemeLayoutSet>(R"({"layouts":[]})"), "missing field `master`");
  EXPECT_EQ(error_of<ThemeLayoutSet>(R"({"master":{}})"), "missing field `layouts`");
}

TEST(PlaceJson, KindsIndicesAndBoxes) {
  // A kind may be a plain string or an object with the kind as its key and null as its value; both
  // give the same enum value.
  auto place = read_text<Place>(R"({"kind":{"title":null},"idx":0})");
  ASSERT_TRUE(place.ok()) << place.error().message;
  EXPECT_EQ(*place, (Place{PlaceholderKind::Title, 0, {}, {}, {}, {}, {}}));

  // The box is written here as an array, read in the order x, y, width, height; further down the
  // same type is read by its keys.
  auto full = read_text<Place>(
      R"({"kind":"title","idx":0,"box":[1051560,1432223,9966960,3035808],"size":96,)"
      R"("align":"left","anchor":"middle","ink":{"rgb":"#FFFFFF"}})");
  ASSERT_TRUE(full.ok()) << full.error().message;
  EXPECT_EQ(full->box, (Box4{1051560, 1432223, 9966960, 3035808}));
  EXPECT_EQ(full->size, 96.0);
  EXPECT_EQ(full->align, ParagraphAlign::Left);
  EXPECT_EQ(full->anchor, TextAnchor::Middle);
  EXPECT_EQ(full->ink, Ink(InkOwn{"#FFFFFF"}));

  // 4294967296 is 2^32, one past the largest unsigned 32-bit number. Like the negative and the
  // fractional index it must be refused, not wrapped or cut to fit.
  for (const char* text : {R"({"kind":"body","idx":4294967296})", R"({"kind":"body","idx":-1})",
                           R"({"kind":"body","idx":1.5})"}) {
    EXPECT_NE(error_of<Place>(text), "read") << text;
  }
  EXPECT_EQ(error_of<Place>(R"({"idx":1})"), "missing field `kind`");
  EXPECT_EQ(error_of<Box4>(R"({"x":1,"y":2,"width":3})"), "missing field `height`");
  EXPECT_NE(error_of<Box4>(R"({"x":1.5,"y":2,"width":3,"height":4})"), "read");
}

TEST(ThemeLayoutSetJson, MasterPlacesKeepTheLaterOfTwoEqualKeys) {
  // The key "body" stands twice, and the second replaces the first whole: its size is 28, and the
  // map holds two entries, not three. An empty object is still an entry, with each field at its
  // default.
  auto set = read_text<ThemeLayoutSet>(
      R"({"master":{"body":{"size":18},"title":{},"body":{"size":28}},"layouts":[]})");
  ASSERT_TRUE(set.ok()) << set.error().message;
  ASSERT_EQ(set->master.size(), 2u);
  EXPECT_EQ(set->master.at("body").size, 28.0);
  EXPECT_EQ(set->master.at("title"), MasterPlace{});
  EXPECT_FALSE(set->textStyles.has_value());
}

TEST(StyleRecordJson, FormatSchemeColoursAndSoftEdges) {
  // The ops are required even when empty, while colour and alpha may be absent or null.
  EXPECT_EQ(error_of<StyleColor>(R"({"color":"#000000"})"), "missing field `ops`");
  auto only_ops = read_text<StyleColor>(R"({"ops":[]})");
  ASSERT_TRUE(only_ops.ok());
  EXPECT_EQ(*only_ops, StyleColor{});
  auto nulls = read_text<StyleColor>(R"({"color":null,"ops":[["tint",50000]],"alpha":null})");
  ASSERT_TRUE(nulls.ok()) << nulls.error().message;
  EXPECT_EQ(*nulls, (StyleColor{std::nullopt, {{"tint", 50000}}, std::nullopt}));
  // A record can also be read from an array of its fields in order. Soft edges need their one
  // element, so "[]" is refused with a length message, whereas the effect style below reads "[]"
  // as its default.
  auto soft = read_text<ShapeSoftEdges>("[12700]");
  ASSERT_TRUE(soft.ok());
  EXPECT_EQ(soft->radius, 12700);
  EXPECT_EQ(error_of<ShapeSoftEdges>("[]"), "invalid length 0, expected struct ShapeSoftEdges with 1 element");
  auto empty_effect = read_text<ThemeEffectStyle>("[]");
  ASSERT_TRUE(empty_effect.ok()) << empty_effect.error().message;
  EXPECT_EQ(*empty_effect, ThemeEffectStyle{});
}

}  // namespace
}  // namespace slides::model
