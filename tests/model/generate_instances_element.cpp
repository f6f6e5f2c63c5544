// Generators and array forms of the element records, compiled once here.
#include "model/generate.h"

SLIDES_JSON_ELEMENT_TYPES(SLIDES_GENERATE_DEFINE)
