// Every deck record, through its description: generated values (empty, full
// and extreme) are written in the object form and in the array form and read
// back equal; the pretty stream holds the same value as the value tree.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "base/json/parse.h"
#include "base/json/write.h"
#include "model/deck.h"
#include "model/generate.h"
#include "model/json_read.h"
#include "model/json_write.h"

namespace slides::model {
namespace {

// The texts under "mediaId" or "part" anywhere in a value tree.
void media_names(const json::Value& v, std::set<std::string>& out) {
  if (const json::Object* object = v.if_object()) {
    for (const auto& [key, item] : *object) {
      if ((key == "mediaId" || key == "part") && item.is_string()) out.insert(item.as_string());
      media_names(item, out);
    }
  } else if (const json::Array* array = v.if_array()) {
    for (const json::Value& item : *array) media_names(item, out);
  }
}

template <class T>
class ModelRoundTrip : public ::testing::Test {};

using Records = ::testing::Types<
    // Deck level.
    Deck, PageSize, Section, CustomShow, ShowSettings, ShowRange, NotesHeaderFooter, FooterDate, NotesMaster,
    NotesPlaceholder,
    // Pages.
    Slide, Layout, Master, ColorMapping, Placeholder, MasterTextStyles, LevelStyle,
    // Theme.
    Theme, ThemeColors, ThemeFonts, ScriptFonts, ScriptFont, ThemeFormats, ThemeFillStyle, ThemeStop, ThemeLineStyle,
    ThemeEffectStyle, ThemeShadow, ThemeGlow,
    // Animation, transition and comments.
    Transition, Animation, MotionPath, ParagraphRange, SlideShare, Comment, CommentReply,
    // Element records, as the deck holds them.
    Element, TableStyle, BackgroundGradient, PictureFill>;
TYPED_TEST_SUITE(ModelRoundTrip, Records);

TYPED_TEST(ModelRoundTrip, ObjectAndArrayFormsReadBackEqual) {
  using T = TypeParam;
  using testing::Fill;
  for (Fill fill : {Fill::Empty, Fill::Full, Fill::Extreme}) {
    for (size_t turn = 0; turn < 6; ++turn) {
      T value = testing::generated<T>(fill, turn);
      ASSERT_TRUE(value == value) << "a generated value must equal itself";

      json::Value object = to_json(value);
      auto from_object = from_json<T>(object);
      ASSERT_TRUE(from_object.ok()) << from_object.error().message << "\n" << json::to_compact(object);
      EXPECT_TRUE(from_object.value() == value) << json::to_compact(object);
      // A scan of the form finds that it reads back, and the media it names
      // (texts under "mediaId" and "part") as the value tree names them.
      FormScan scan({"mediaId", "part"});
      scan_json(scan, value);
      EXPECT_TRUE(scan.reads_back());
      std::set<std::string> named;
      media_names(object, named);
      EXPECT_EQ(std::set<std::string>(scan.texts().begin(), scan.texts().end()), named);
      // Writing what was read gives the same value tree.
      EXPECT_EQ(to_json(from_object.value()), object);

      // The pretty stream in declaration order parses to the same tree.
      auto streamed = json::parse(to_pretty_json(value));
      ASSERT_TRUE(streamed.ok());
      EXPECT_EQ(streamed.value(), object);

      bool representable = true;
      json::Value array = testing::array_form(value, representable);
      if (!representable) continue;
      auto from_array = from_json<T>(array);
      ASSERT_TRUE(from_array.ok()) << from_array.error().message << "\n" << json::to_compact(array);
      EXPECT_TRUE(from_array.value() == value) << json::to_compact(array);
      // The buffered road reads the same values.
      auto buffered = from_json<T>(array, Road::Buffered);
      ASSERT_TRUE(buffered.ok()) << buffered.error().message;
      EXPECT_TRUE(buffered.value() == value);
    }
  }
}

TEST(ModelRecords, CopiesAreDeepAndEqualityComparesEveryField) {
  Deck deck = testing::generated<Deck>(testing::Fill::Full);
  Deck copy = deck;
  EXPECT_EQ(copy, deck);
  ASSERT_FALSE(copy.slides.empty());
  copy.slides[0].notes += "!";
  EXPECT_NE(copy, deck);
  EXPECT_NE(copy.slides[0].notes, deck.slides[0].notes);

  // Two slides that differ only in element order.
  Slide a = testing::generated<Slide>(testing::Fill::Full);
  ASSERT_GE(a.elements.size(), 2u);
  Slide b = a;
  std::swap(b.elements[0], b.elements[1]);
  EXPECT_NE(a, b);

  // Floats: NaN unequal to itself, 0.0 equal to -0.0.
  Slide nan = a;
  nan.animations = {Animation{"a", "e", "fly", "on-click", 500, {}, {}, MotionPath{{}, {}, std::nan(""), {}, {}, 0, 0}, {}}};
  EXPECT_NE(nan, nan);
  Transform t{0, 0, 1, 1, 0.0};
  Transform u = t;
  u.rotation = -0.0;
  EXPECT_EQ(t, u);

  // An absent value is not a present default.
  Slide absent = a;
  absent.backgroundAlpha.reset();
  Slide hundred = absent;
  hundred.backgroundAlpha = 100;
  EXPECT_NE(absent, hundred);
  Deck no_notes = deck;
  no_notes.notesSize.reset();
  Deck default_notes = no_notes;
  default_notes.notesSize = PageSize{6858000, 9144000};
  EXPECT_NE(no_notes, default_notes);

  // The reader-only fields of a placeholder are copied but not compared, and
  // stay out of the JSON form.
  Placeholder p;
  p.sourceText.value = "<a:lstStyle/>";
  Placeholder q = p;
  EXPECT_EQ(q.sourceText.value, p.sourceText.value);
  q.sourceText.value.reset();
  EXPECT_EQ(p, q);
  EXPECT_EQ(json::to_compact(to_json(p)), R"({"fontSize":null,"idx":0,"kind":null,"transform":null})");
}

}  // namespace
}  // namespace slides::model
