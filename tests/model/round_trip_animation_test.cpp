// Transitions and animations through their description: generated values of
// each record (empty, full and extreme) read back equal from the object form
// and the array form (round_trip_forms.h).
#include <gtest/gtest.h>

#include "model/deck.h"
#include "model/round_trip_forms.h"

namespace slides::model {
namespace {

template <class T>
class ModelRoundTripAnimation : public ::testing::Test {};

using AnimationRecords = ::testing::Types<Transition, Animation, MotionPath, ParagraphRange>;
TYPED_TEST_SUITE(ModelRoundTripAnimation, AnimationRecords);

TYPED_TEST(ModelRoundTripAnimation, ObjectAndArrayFormsReadBackEqual) {
  testing::check_object_and_array_forms<TypeParam>();
}

}  // namespace
}  // namespace slides::model
