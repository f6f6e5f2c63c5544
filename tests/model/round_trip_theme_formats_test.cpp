// The theme's format scheme with its fill and line styles through their
// description: generated values of each record (empty, full and extreme) read
// back equal from the object form and the array form (round_trip_forms.h).
#include <gtest/gtest.h>

#include "model/deck.h"
#include "model/round_trip_forms.h"

namespace slides::model {
namespace {

template <class T>
class ModelRoundTripThemeFormats : public ::testing::Test {};

using ThemeFormatRecords = ::testing::Types<ThemeFormats, ThemeFillStyle, ThemeStop, ThemeLineStyle>;
TYPED_TEST_SUITE(ModelRoundTripThemeFormats, ThemeFormatRecords);

TYPED_TEST(ModelRoundTripThemeFormats, ObjectAndArrayFormsReadBackEqual) {
  testing::check_object_and_array_forms<TypeParam>();
}

}  // namespace
}  // namespace slides::model
