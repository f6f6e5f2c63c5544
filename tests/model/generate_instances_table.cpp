// Generators and array forms of the table records, compiled once here.
#include "model/generate.h"

SLIDES_JSON_TABLE_TYPES(SLIDES_GENERATE_DEFINE)
