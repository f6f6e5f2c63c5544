// Generators and array forms of the theme records, compiled once here.
#include "model/generate.h"

SLIDES_JSON_THEME_TYPES(SLIDES_GENERATE_DEFINE)
