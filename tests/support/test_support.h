// Helpers shared by the test programs.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace slides::testing {

// The shared folder with the corpus, or none when it is absent (tests then skip).
std::optional<std::string> shared_dir();
// The decks of the corpus, sorted by name; empty when the shared folder is absent.
std::vector<std::string> corpus_decks();
std::string read_file(const std::string& path);

struct ProgramRun {
  int exit_code = -1;
  std::string out;
  std::string err;
};
// Runs the built `slides` program with the arguments, feeding `input` to its
// standard input. `env` entries ("NAME=value") are added to the environment.
ProgramRun run_slides(const std::vector<std::string>& args, const std::string& input = "",
                      const std::vector<std::string>& env = {});
// What a test program checks of every run of the built `slides` program once
// it has ended (the packages it saved, say): set by the test program's main;
// none by default.
using ProgramRunCheck = void (*)(const std::vector<std::string>& args, const std::string& input,
                                 const ProgramRun& run);
void set_program_run_check(ProgramRunCheck check);
// The same for another program, named by its path.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::string& input = "", const std::vector<std::string>& env = {});

}  // namespace slides::testing
