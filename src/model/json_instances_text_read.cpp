// The JSON readers of the text records, compiled once here.
#include "model/json_instances.h"

namespace slides::model {
SLIDES_JSON_TEXT_TYPES(SLIDES_JSON_DEFINE_READ)
}  // namespace slides::model
