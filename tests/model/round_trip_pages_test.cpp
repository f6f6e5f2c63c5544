// Slides, layouts and masters through their description: generated values of
// each (empty, full and extreme) read back equal from the object form and the
// array form (round_trip_forms.h).
#include <gtest/gtest.h>

#include "model/deck.h"
#include "model/round_trip_forms.h"

namespace slides::model {
namespace {

template <class T>
class ModelRoundTripPages : public ::testing::Test {};

using PageRecords = ::testing::Types<Slide, Layout, Master>;
TYPED_TEST_SUITE(ModelRoundTripPages, PageRecords);

TYPED_TEST(ModelRoundTripPages, ObjectAndArrayFormsReadBackEqual) {
  testing::check_object_and_array_forms<TypeParam>();
}

}  // namespace
}  // namespace slides::model
