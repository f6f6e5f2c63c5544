// Generators and array forms of the text records, compiled once here.
#include "model/generate.h"

SLIDES_JSON_TEXT_TYPES(SLIDES_GENERATE_DEFINE)
