// Generators and array forms of the slide, table records, compiled once here.
#include "model/generate.h"

SLIDES_JSON_SLIDE_TYPES(SLIDES_GENERATE_DEFINE)
SLIDES_JSON_TABLE_TYPES(SLIDES_GENERATE_DEFINE)
