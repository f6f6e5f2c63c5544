// The theme's effect styles with their shadows and glows through their
// description: generated values of each record (empty, full and extreme) read
// back equal from the object form and the array form (round_trip_forms.h).
#include <gtest/gtest.h>

#include "model/deck.h"
#include "model/round_trip_forms.h"

namespace slides::model {
namespace {

template <class T>
class ModelRoundTripThemeEffects : public ::testing::Test {};

using ThemeEffectRecords = ::testing::Types<ThemeEffectStyle, ThemeShadow, ThemeGlow>;
TYPED_TEST_SUITE(ModelRoundTripThemeEffects, ThemeEffectRecords);

TYPED_TEST(ModelRoundTripThemeEffects, ObjectAndArrayFormsReadBackEqual) {
  testing::check_object_and_array_forms<TypeParam>();
}

}  // namespace
}  // namespace slides::model
