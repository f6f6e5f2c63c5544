// Deck records as values: copies are deep, and equality compares every field
// (floats as numbers, an absent value unequal to a present default), except the
// reader-only fields of a placeholder, which stay out of the JSON form too.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "base/json/write.h"
#include "model/deck.h"
#include "model/generate.h"
#include "model/json_write.h"

namespace slides::model {
namespace {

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
