// Generators and array forms of the chart records, compiled once here.
#include "model/generate.h"

SLIDES_JSON_CHART_TYPES(SLIDES_GENERATE_DEFINE)
