// The deck and its page size, sections, custom shows and show settings through
// their description: generated values of each record (empty, full and
// extreme) read back equal from the object form and the array form
// (round_trip_forms.h).
#include <gtest/gtest.h>

#include "model/deck.h"
#include "model/round_trip_forms.h"

namespace slides::model {
namespace {

template <class T>
class ModelRoundTripDeck : public ::testing::Test {};

using DeckRecords = ::testing::Types<Deck, PageSize, Section, CustomShow, ShowSettings, ShowRange>;
TYPED_TEST_SUITE(ModelRoundTripDeck, DeckRecords);

TYPED_TEST(ModelRoundTripDeck, ObjectAndArrayFormsReadBackEqual) {
  testing::check_object_and_array_forms<TypeParam>();
}

}  // namespace
}  // namespace slides::model
