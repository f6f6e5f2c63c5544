// The JSON readers of the fill records, compiled once here.
#include "model/json_instances.h"

namespace slides::model {
SLIDES_JSON_FILL_TYPES(SLIDES_JSON_DEFINE_READ)
}  // namespace slides::model
