// Deck records as values: copies are deep, and equality compares every field
// (floats as numbers, an absent value unequal to a present default), except a
// record's provenance, which stays out of the JSON form too.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "base/json/write.h"
#include "model/deck.h"
#include "model/generate.h"
#include "model/json_write.h"

namespace slides::model {
namespace {

// A default text style that makes a text box's text bold.
class BoldTextBoxes final : public TextBoxLooksSource {
 public:
  TextStyle look(const Theme&, const ColorMapping&) const override {
    TextStyle style;
    style.bold = true;
    return style;
  }
  LevelLooks level_looks(const Theme&, const ColorMapping&) const override { return {}; }
  const std::vector<TextRun>& level_flags() const override { return flags_; }

 private:
  std::vector<TextRun> flags_;
};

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
  p.provenance->passedOn.emplace().style.fontFamily = "Arial";
  Placeholder q = p;
  EXPECT_EQ(q.provenance->passedOn, p.provenance->passedOn);
  q.provenance->passedOn.reset();
  EXPECT_TRUE(p.provenance->passedOn.has_value());
  EXPECT_EQ(p, q);
  EXPECT_EQ(json::to_compact(to_json(p)), R"({"fontSize":null,"idx":0,"kind":null,"transform":null})");
}

// A provenance of defaults is dropped; one that holds only what a provenance
// within it holds (the line breaks of a text's origins) keeps it.
TEST(ModelRecords, DroppingDefaultsKeepsAProvenanceHeldWithin) {
  // A provenance that holds none reads the one shared record of defaults.
  const TextElement fresh;
  TextElement plain;
  plain.provenance->stated.levelFlags = {};
  drop_defaults(plain.provenance);
  EXPECT_EQ(&*std::as_const(plain.provenance), &*fresh.provenance);
  TextElement broken;
  broken.provenance->origins->lineBreaks = {3};
  drop_defaults(broken.provenance);
  EXPECT_EQ(std::as_const(broken.provenance)->origins->lineBreaks, (std::vector<size_t>{3}));
}

// A record whose provenance alone was set: copied with it, equal to the record
// without it and alike in JSON, told apart only while a StrictEquality lives.
// A copy that changes its provenance changes no other copy's.
template <class R, class Set>
void expect_provenance_kept_apart(const char* kind, Set set) {
  SCOPED_TRACE(kind);
  const R plain = testing::generated<R>(testing::Fill::Full);
  R read = plain;
  set(*read.provenance);
  const R copy = read;
  R cleared = read;
  *cleared.provenance = {};
  R set_again = cleared;
  set(*set_again.provenance);
  EXPECT_EQ(read, plain);
  EXPECT_EQ(json::to_compact(to_json(read)), json::to_compact(to_json(plain)));
  const StrictEquality strict;
  EXPECT_EQ(copy, read);
  EXPECT_NE(read, plain);
  EXPECT_EQ(cleared, plain);
  EXPECT_EQ(set_again, read);
  EXPECT_NE(cleared, set_again);
}

TEST(ModelRecords, ProvenanceOfEveryKindStaysOutOfEqualityAndJson) {
  const ThemeColorRef accent{"accent1", {{"lumMod", 75000}}, std::nullopt};
  const auto color = [&](ColorProvenance& p) { p.colorTheme = accent; };
  expect_provenance_kept_apart<GradientStop>("gradient stop", color);
  expect_provenance_kept_apart<ShapeShadow>("shadow", color);
  expect_provenance_kept_apart<ShapeGlow>("glow", color);
  expect_provenance_kept_apart<FillOverlay>("fill overlay", color);
  expect_provenance_kept_apart<StyleFill>("table style fill", color);
  const auto duotone = [&](DuotoneProvenance& p) { p.duotoneTheme[1] = accent; };
  expect_provenance_kept_apart<PictureFill>("picture fill", duotone);
  expect_provenance_kept_apart<PictureRecolor>("recolouring", duotone);
  expect_provenance_kept_apart<PatternFill>("pattern", [&](PatternProvenance& p) { p.colorThemes[0] = accent; });
  expect_provenance_kept_apart<TextRun>("run", [](RunProvenance& p) { p.sameFontTheme = ThemeFontSlot::Minor; });
  expect_provenance_kept_apart<LevelStyle>("level", [](LevelProvenance& p) { p.smallCaps = true; });
  expect_provenance_kept_apart<ChartSeries>("series", [&](SeriesProvenance& p) { p.pointThemes = {accent}; });
  expect_provenance_kept_apart<ChartView>("chart", [](ChartProvenance& p) { p.paletteStyle = 42; });
  expect_provenance_kept_apart<ShapeElement>("shape", [](ShapeProvenance& p) { p.newTextLook.font = "Arial"; });
  expect_provenance_kept_apart<TextElement>("text", [](TextProvenance& p) { p.stated.levelFlags = {TextRun{.bold = true}}; });
  expect_provenance_kept_apart<PictureElement>("picture", [](PictureProvenance& p) { p.themeLooks.lineColor = true; });
  expect_provenance_kept_apart<Placeholder>("placeholder", [](PlaceholderProvenance& p) { p.passedOn.emplace(); });
  expect_provenance_kept_apart<Slide>("slide", [](SlideProvenance& p) { p.statedColorMap.emplace(); });
  expect_provenance_kept_apart<Layout>("layout", [](LayoutProvenance& p) { p.held.emplace_back(); });
  expect_provenance_kept_apart<Master>("master", [&](MasterProvenance& p) { p.backgroundTheme = accent; });
  const auto bold_boxes = std::make_shared<const BoldTextBoxes>();
  expect_provenance_kept_apart<Deck>("deck", [&](DeckProvenance& p) { p.textBoxLooks = bold_boxes; });
}

}  // namespace
}  // namespace slides::model
