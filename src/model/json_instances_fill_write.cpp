// The JSON writers of the fill records, compiled once here.
#include "model/json_instances.h"

namespace slides::model {
SLIDES_JSON_FILL_TYPES(SLIDES_JSON_DEFINE_WRITE)
}  // namespace slides::model
