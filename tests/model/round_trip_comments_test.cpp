// Shared slides, comments and their replies through their description:
// generated values of each record (empty, full and extreme) read back equal
// from the object form and the array form (round_trip_forms.h).
#include <gtest/gtest.h>

#include "model/deck.h"
#include "model/round_trip_forms.h"

namespace slides::model {
namespace {

template <class T>
class ModelRoundTripComments : public ::testing::Test {};

using CommentRecords = ::testing::Types<SlideShare, Comment, CommentReply>;
TYPED_TEST_SUITE(ModelRoundTripComments, CommentRecords);

TYPED_TEST(ModelRoundTripComments, ObjectAndArrayFormsReadBackEqual) {
  testing::check_object_and_array_forms<TypeParam>();
}

}  // namespace
}  // namespace slides::model
