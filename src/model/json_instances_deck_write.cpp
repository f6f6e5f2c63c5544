// The JSON writers of the deck records, compiled once here.
#include "model/json_instances.h"

namespace slides::model {
SLIDES_JSON_DECK_TYPES(SLIDES_JSON_DEFINE_WRITE)
}  // namespace slides::model
