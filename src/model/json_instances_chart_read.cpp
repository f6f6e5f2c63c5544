// The JSON readers of the chart records, compiled once here.
#include "model/json_instances.h"

namespace slides::model {
SLIDES_JSON_CHART_TYPES(SLIDES_JSON_DEFINE_READ)
}  // namespace slides::model
