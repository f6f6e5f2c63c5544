// The `slides` program: chooses one of its commands from the argument list.
#pragma once

namespace slides::cli {

// Returns the exit code: 0 success, 1 failure, 2 usage error.
int run_program(int argc, char** argv);

}  // namespace slides::cli
