// The checks the test programs that save make of every save (their main sets
// them): the saved package holds together, and (for the sessions' saves) the
// deck it reads back is the deck that was saved, as the sweep compares them (tools/sweep/sweep.py): both
// in the shared normal form, text per drawn character, a difference at a place
// the save declared unsaved being no fault. A fault is a failure of the test
// that saved.
#pragma once

#include <string>
#include <vector>

#include "base/json/value.h"
#include "pptx/read/reader_types.h"
#include "pptx/write/save.h"
#include "support/test_support.h"

namespace slides::testing {

// The differences between the deck shown and the deck read back (their JSON
// forms) that the forms and the unsaved notes leave; at most 40, each as
// "place: shown | read back".
std::vector<std::string> read_back_differences(json::Value shown, json::Value read_back,
                                               const std::vector<pptx::LoadNote>& unsaved);

// The checks of one verified save, each fault a test failure: the package
// alone, for saves of decks that tests build by hand (a session never shows
// them: they lack what a session's decks carry), and the package with the deck
// read back, for the saves of sessions.
void check_saved_package(const pptx::VerifiedSave& save);
void check_save(const pptx::VerifiedSave& save);

// The package check of every package a run of the `slides` program saved (to
// the destination of its save command, or in a session's reply as base64),
// once the run has ended: the faults that none of the packages it opened (the
// source file, the --open file, a deck_open's data) had already.
void check_program_saves(const std::vector<std::string>& args, const std::string& input, const ProgramRun& run);

// While one lives, the deck a save reads back is not compared with the deck
// saved (the package still is): for a test whose save shows a difference that
// is known and left to other work, named where the test makes it.
class ReadBackChecksOff {
 public:
  ReadBackChecksOff();
  ~ReadBackChecksOff();
  ReadBackChecksOff(const ReadBackChecksOff&) = delete;
  ReadBackChecksOff& operator=(const ReadBackChecksOff&) = delete;
};

}  // namespace slides::testing
