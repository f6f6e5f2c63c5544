/*
 * Passes the command line to run_program and exits with its result.
 */
#include "cli/program.h"

int main(int argc, char** argv) { return slides::cli::run_program(argc, argv); }
