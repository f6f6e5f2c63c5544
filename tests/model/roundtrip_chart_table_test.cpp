// Generated chart, table, table-style and media records read back in every form.
#include <gtest/gtest.h>

#include "model/element.h"
#include "model/roundtrip.h"

namespace slides::model {
namespace {

template <class T>
class ChartTableRoundTrip : public ::testing::Test {};

using ChartTableTypes = ::testing::Types<ChartView, ChartLayer, ChartSeries, ChartAxis, TableCell, TableRow,
    MediaLink, TableStyle, TableStyleParts, TableStylePart>;
TYPED_TEST_SUITE(ChartTableRoundTrip, ChartTableTypes);

TYPED_TEST(ChartTableRoundTrip, GeneratedValuesReadBackInEveryForm) {
  testing::check_generated_round_trips<TypeParam>();
}

}  // namespace
}  // namespace slides::model
