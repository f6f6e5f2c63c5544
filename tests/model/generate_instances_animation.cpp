// Generators and array forms of the animation, chart, deck records, compiled once here.
#include "model/generate.h"

SLIDES_JSON_ANIMATION_TYPES(SLIDES_GENERATE_DEFINE)
SLIDES_JSON_CHART_TYPES(SLIDES_GENERATE_DEFINE)
SLIDES_JSON_DECK_TYPES(SLIDES_GENERATE_DEFINE)
