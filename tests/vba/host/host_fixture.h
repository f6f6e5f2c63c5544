// Macro runs against a real core document: a small deck, the session's
// callback over a working copy of it, and projects made of module sources.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/json/value.h"
#include "vba/host/macro_run.h"
#include "vba/host/macros.h"

namespace slides::document {
struct CoreDocument;
}

namespace slides::vba {
class WorkingDeck;
}

namespace slides::vba::testing {

// A project of module sources (no part bytes; the identity stays empty).
MacroProject project_of(std::vector<MacroModule> modules);
MacroModule standard(std::string name, std::string source);
MacroModule of_kind(ModuleKind kind, std::string name, std::string source);

// The core document of a session with a fresh deck of `slides` slides, and
// the callback a session hands to a run: every request reaches the working
// copy; the operations asked are logged by name.
class DeckSession {
 public:
  explicit DeckSession(int slides = 1);
  ~DeckSession();
  DeckSession(const DeckSession&) = delete;
  DeckSession& operator=(const DeckSession&) = delete;

  OpCallback callback();
  // Runs Module1.<procedure> of one standard module, or a macro of a project.
  MacroRun run(const std::string& source, const std::string& macro = "Module1.Main");
  MacroRun run_project(const MacroProject& project, const std::string& macro);
  MacroRun run_in(const std::string& source, const RunEnvironment& environment);

  // The working copy's deck as JSON; a request applied to the copy.
  json::Value deck();
  json::Value request(std::string_view op, const json::Value& params);
  std::vector<std::string> slide_ids();
  // The operation names asked since the last call, then forgotten.
  std::vector<std::string> take_asked();

  // The deck as it stood before any run, and the working copy runs change
  // (without direct reads).
  document::CoreDocument& original() { return *original_; }
  document::CoreDocument& working() { return *working_; }

  std::vector<std::string> asked;
  // When set, a run changes a working copy made as the session makes it
  // (WorkingDeck, over the original) and reads it directly rather than through
  // snapshots.
  bool direct_reads = false;

 private:
  OpCallback direct_callback();

  std::unique_ptr<document::CoreDocument> original_;
  std::unique_ptr<document::CoreDocument> working_;
  std::unique_ptr<WorkingDeck> direct_;
};

// The source of a parameterless Sub with that body.
std::string sub(const std::string& name, const std::string& body);
std::string sub(const std::string& body);  // named Main

// The outcome as compact JSON.
std::string outcome_text(const MacroRun& run);
// The steps as compact JSON, one text per step.
std::vector<std::string> step_texts(const MacroRun& run);
json::Value parse_json(std::string_view text);

}  // namespace slides::vba::testing
