// The theme's fonts and their script fonts through their description:
// generated values of each record (empty, full and extreme) read back equal
// from the object form and the array form (round_trip_forms.h).
#include <gtest/gtest.h>

#include "model/deck.h"
#include "model/round_trip_forms.h"

namespace slides::model {
namespace {

template <class T>
class ModelRoundTripThemeFonts : public ::testing::Test {};

using ThemeFontRecords = ::testing::Types<ThemeFonts, ScriptFonts, ScriptFont>;
TYPED_TEST_SUITE(ModelRoundTripThemeFonts, ThemeFontRecords);

TYPED_TEST(ModelRoundTripThemeFonts, ObjectAndArrayFormsReadBackEqual) {
  testing::check_object_and_array_forms<TypeParam>();
}

}  // namespace
}  // namespace slides::model
