// The JSON readers of the deck records, compiled once here.
#include "model/json_instances.h"

namespace slides::model {
SLIDES_JSON_DECK_TYPES(SLIDES_JSON_DEFINE_READ)
}  // namespace slides::model
