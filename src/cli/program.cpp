#include "cli/program.h"

namespace slides::cli {

int run_program(int, char**) { return 2; }

}  // namespace slides::cli
