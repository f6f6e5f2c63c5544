// Element records as the deck holds them, table styles and fills through their
// description: generated values of each (empty, full and extreme) read back
// equal from the object form and the array form (round_trip_forms.h).
#include <gtest/gtest.h>

#include "model/deck.h"
#include "model/round_trip_forms.h"

namespace slides::model {
namespace {

template <class T>
class ModelRoundTripElements : public ::testing::Test {};

using ElementRecords = ::testing::Types<Element, TableStyle, BackgroundGradient, PictureFill>;
TYPED_TEST_SUITE(ModelRoundTripElements, ElementRecords);

TYPED_TEST(ModelRoundTripElements, ObjectAndArrayFormsReadBackEqual) {
  testing::check_object_and_array_forms<TypeParam>();
}

}  // namespace
}  // namespace slides::model
