// The JSON writers of the chart records, compiled once here.
#include "model/json_instances.h"

namespace slides::model {
SLIDES_JSON_CHART_TYPES(SLIDES_JSON_DEFINE_WRITE)
}  // namespace slides::model
