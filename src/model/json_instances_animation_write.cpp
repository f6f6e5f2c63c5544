// The JSON writers of the animation records, compiled once here.
#include "model/json_instances.h"

namespace slides::model {
SLIDES_JSON_ANIMATION_TYPES(SLIDES_JSON_DEFINE_WRITE)
}  // namespace slides::model
