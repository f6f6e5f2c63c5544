// Generated fill, line, effect, geometry and text records read back in every form.
#include <gtest/gtest.h>

#include "model/element.h"
#include "model/roundtrip.h"

namespace slides::model {
namespace {

template <class T>
class FillTextRoundTrip : public ::testing::Test {};

using FillTextTypes = ::testing::Types<Transform, PathSpace, SlidePoint, ShapeAdjust, ShapePath, PathCommand,
    OpaqueReason, StyleColor, ThemeColorRef, ShapeLine, LineEnd, ShapeGradient, BackgroundGradient,
    PatternFill, PictureFill, PictureRecolor, ShapeEffects, FillOverlay, Hyperlink, TextRun,
    ParagraphBullet, TextSpacing, BulletSize, ParagraphFormat, TextBody, TextStyle>;
TYPED_TEST_SUITE(FillTextRoundTrip, FillTextTypes);

TYPED_TEST(FillTextRoundTrip, GeneratedValuesReadBackInEveryForm) {
  testing::check_generated_round_trips<TypeParam>();
}

}  // namespace
}  // namespace slides::model
