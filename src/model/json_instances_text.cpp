// The JSON readers and writers of the text records, compiled once here.
#include "model/json_instances.h"

namespace slides::model {
SLIDES_JSON_TEXT_TYPES(SLIDES_JSON_DEFINE)
}  // namespace slides::model
