// The colour maps, placeholders and text styles of pages through their
// description: generated values of each (empty, full and extreme) read back
// equal from the object form and the array form (round_trip_forms.h).
#include <gtest/gtest.h>

#include "model/deck.h"
#include "model/round_trip_forms.h"

namespace slides::model {
namespace {

template <class T>
class ModelRoundTripPageStyles : public ::testing::Test {};

using PageStyleRecords = ::testing::Types<ColorMapping, Placeholder, MasterTextStyles, LevelStyle>;
TYPED_TEST_SUITE(ModelRoundTripPageStyles, PageStyleRecords);

TYPED_TEST(ModelRoundTripPageStyles, ObjectAndArrayFormsReadBackEqual) {
  testing::check_object_and_array_forms<TypeParam>();
}

}  // namespace
}  // namespace slides::model
