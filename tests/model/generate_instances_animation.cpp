// Generators and array forms of the animation records, compiled once here.
#include "model/generate.h"

SLIDES_JSON_ANIMATION_TYPES(SLIDES_GENERATE_DEFINE)
