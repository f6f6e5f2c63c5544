// What a saved slide keeps besides its shapes: whether the master's shapes
// show on it, and a background look (transparency, gradient, picture) that a
// slide without a background colour of its own cannot carry, a transparency
// over a gradient, or a colour under a picture other than the one it reads
// back with, which the save reports as unsaved.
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

// A picture background is written without a colour: it reads back with the
// background colour of the colour map in force, by its slot. Any other colour
// under the picture is lost and noted; the slot itself comes back as it was.
TEST(SlideSwitches, TheColourUnderAPictureReadsBackAsItsSlotOrIsNoted) {
  struct Case {
    const char* what;
    bool dark_layout;  // the layout maps bg1 to dk1
    std::string color;
    bool noted;
  };
  const Case cases[] = {
      {"the background slot", false, "lt1", false},
      {"a fixed colour", false, "#00FF00", true},
      {"another slot", false, "accent2", true},
      {"the slot of a dark map", true, "dk1", false},
      {"the light slot under a dark map", true, "lt1", true},
  };
  for (const Case& c : cases) {
    testing::DeckFixture fixture;
    fixture.parts["/ppt/media/image1.png"] = "png";
    if (c.dark_layout) {
      fixture.replace("/ppt/slideLayouts/slideLayout1.xml", "<a:masterClrMapping/>",
                      R"(<a:overrideClrMapping bg1="dk1" tx1="lt1" bg2="dk2" tx2="lt2" accent1="accent1" )"
                      R"(accent2="accent2" accent3="accent3" accent4="accent4" accent5="accent5" accent6="accent6" )"
                      R"(hlink="hlink" folHlink="folHlink"/>)");
    }
    const SlideSave saved = save_slide(fixture, "", [&](model::Slide& slide) {
      slide.background = c.color;
      slide.backgroundPicture = model::PictureFill{};
      slide.backgroundPicture->mediaId = "/ppt/media/image1.png";
    });
    const model::Slide back = testing::read_deck_of(saved.saved.outcome.bytes).slides.at(0);
    ASSERT_TRUE(back.backgroundPicture) << c.what;
    EXPECT_EQ(back.backgroundPicture->mediaId, "/ppt/media/image1.png") << c.what;
    EXPECT_EQ(back.background == c.color, !c.noted) << c.what << ": " << back.background.value_or("none");
    ASSERT_EQ(saved.notes().size(), c.noted ? 1u : 0u) << c.what;
    if (c.noted) {
      EXPECT_EQ(saved.notes()[0].kind, "background") << c.what;
      EXPECT_EQ(saved.notes()[0].name, c.color) << c.what;
      EXPECT_EQ(saved.notes()[0].location, back.id) << c.what;
    }
  }
}

}  // namespace
}  // namespace slides::pptx
