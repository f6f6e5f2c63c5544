// Generators and array forms of the fill records, compiled once here.
#include "model/generate.h"

SLIDES_JSON_FILL_TYPES(SLIDES_GENERATE_DEFINE)
