// The copying, moving, destruction and equality of the chart records (model/record_members.h).
#include "model/chart.h"

namespace slides::model {

SLIDES_RECORD_MEMBERS_DEFINE(ChartView)

}  // namespace slides::model
