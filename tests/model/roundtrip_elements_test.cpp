// Generated elements of every kind read back in every form.
#include <gtest/gtest.h>

#include "model/element.h"
#include "model/roundtrip.h"

namespace slides::model {
namespace {

template <class T>
class ElementRoundTrip : public ::testing::Test {};

using ElementTypes = ::testing::Types<Element, ShapeElement, TextElement, PictureElement, TableElement, InkElement,
                               OpaqueElement>;
TYPED_TEST_SUITE(ElementRoundTrip, ElementTypes);

TYPED_TEST(ElementRoundTrip, GeneratedValuesReadBackInEveryForm) {
  testing::check_generated_round_trips<TypeParam>();
}

}  // namespace
}  // namespace slides::model
