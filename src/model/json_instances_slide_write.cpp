// The JSON writers of the slide records, compiled once here.
#include "model/json_instances.h"

namespace slides::model {
SLIDES_JSON_SLIDE_TYPES(SLIDES_JSON_DEFINE_WRITE)
}  // namespace slides::model
