// Generators and array forms of the deck records, compiled once here.
#include "model/generate.h"

SLIDES_JSON_DECK_TYPES(SLIDES_GENERATE_DEFINE)
