// What a saved slide keeps besides its shapes: whether the master's shapes
// show on it, and a background look (transparency, gradient, picture) that a
// slide without a background colour of its own cannot carry, or a
// transparency over a gradient, which the save reports as unsaved.
#include <gtest/gtest.h>

#include "slide_save_support.h"

namespace slides::pptx {
namespace {

using testing::save_slide;
using testing::SlideSave;

TEST(SlideSwitches, HiddenMasterShapesAreSavedBothWays) {
  const SlideSave hidden = save_slide("", [](model::Slide& slide) { slide.hidesMasterShapes = true; });
  EXPECT_NE(hidden.after().find(R"( showMasterSp="0")"), std::string::npos);
  EXPECT_TRUE(testing::read_deck_of(hidden.saved.outcome.bytes).slides.at(0).hidesMasterShapes);
  EXPECT_TRUE(hidden.notes().empty());

  const SlideSave shown = save_slide("", [](model::Slide& slide) { slide.hidesMasterShapes = false; },
                                     R"( showMasterSp="0")");
  EXPECT_EQ(shown.after().find("showMasterSp"), std::string::npos);
  EXPECT_FALSE(testing::read_deck_of(shown.saved.outcome.bytes).slides.at(0).hidesMasterShapes);
}

TEST(SlideSwitches, BackgroundLooksWithoutAColourAreNoted) {
  const std::function<void(model::Slide&)> changes[] = {
      [](model::Slide& slide) { slide.backgroundAlpha = 60; },
      [](model::Slide& slide) { slide.backgroundGradient = model::BackgroundGradient{}; },
  };
  for (const auto& change : changes) {
    const SlideSave saved = save_slide("", change);
    ASSERT_EQ(saved.notes().size(), 1u);
    EXPECT_EQ(saved.notes()[0].kind, "background");
    EXPECT_EQ(saved.notes()[0].location, testing::read_deck_of(saved.saved.outcome.bytes).slides.at(0).id);
  }
  // With a colour the transparency is written and nothing is noted.
  const SlideSave coloured = save_slide("", [](model::Slide& slide) {
    slide.background = "#112233";
    slide.backgroundAlpha = 60;
  });
  EXPECT_TRUE(coloured.notes().empty());
  EXPECT_EQ(testing::read_deck_of(coloured.saved.outcome.bytes).slides.at(0).backgroundAlpha, 60);
  // Over a gradient the transparency has no place and is noted.
  const SlideSave shaded = save_slide("", [](model::Slide& slide) {
    slide.background = "#FF0000";
    slide.backgroundGradient = model::BackgroundGradient{};
    slide.backgroundGradient->gradient.stops = {{0.0, "#FF0000", std::nullopt}, {100.0, "#0000FF", std::nullopt}};
    slide.backgroundAlpha = 60;
  });
  ASSERT_EQ(shaded.notes().size(), 1u);
  EXPECT_EQ(shaded.notes()[0].kind, "background-alpha");
  EXPECT_EQ(shaded.notes()[0].name, "60");
  EXPECT_FALSE(testing::read_deck_of(shaded.saved.outcome.bytes).slides.at(0).backgroundAlpha);
}

}  // namespace
}  // namespace slides::pptx
