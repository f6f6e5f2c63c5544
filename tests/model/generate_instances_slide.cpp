// Generators and array forms of the slide records, compiled once here.
#include "model/generate.h"

SLIDES_JSON_SLIDE_TYPES(SLIDES_GENERATE_DEFINE)
