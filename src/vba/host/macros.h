// The macro project of an open presentation and the runs of its macros.
//
// A macro-enabled deck carries its VBA code in the part vbaProject.bin. The
// session loads the part once into a MacroProject (its modules and its
// identity, the SHA-256 of the part's bytes, which a grant to run must name),
// lists the runnable macros, and runs one macro against a working copy of the
// deck: every change the macro makes reaches that copy as an ordinary deck
// operation through the OpCallback, and is recorded as a step, so that the
// session can replay the steps of a completed run on the real document as one
// history batch.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/value.h"
#include "base/result.h"
#include "vba/interp/program.h"

namespace slides::vba {

// One module of the project as the reader decoded it.
struct MacroModule {
  std::string name;    // as the project spells it
  std::string source;  // the decoded source text
  ModuleKind kind = ModuleKind::Standard;
  bool operator==(const MacroModule&) const = default;
};

// The VBA project of an open document; never changes once loaded.
struct MacroProject {
  // The SHA-256 of the part's bytes as 64 lower-case hexadecimal digits.
  std::string identity;
  std::vector<MacroModule> modules;     // in the reader's order
  std::vector<std::string> references;  // the reference names, in the reader's order
  bool operator==(const MacroProject&) const = default;
};

// The part name that the reader's error texts name.
inline constexpr std::string_view kVbaProjectPartName = "ppt/vbaProject.bin";

// Reads the bytes of vbaProject.bin; the error is the reader's display text.
Result<MacroProject, std::string> load_vba_project(std::string_view part_bytes);

// The lower-case hexadecimal SHA-256 digest of the bytes.
std::string project_identity(std::string_view part_bytes);

// Compiles each module on its own, in the given order. A module whose source
// does not parse or lower still yields a compiled module; its procedures fail
// when they run.
IrProgram compile_modules(const std::vector<MacroModule>& modules);
// Every module of the project, of every kind.
IrProgram compile_project(const MacroProject& project);

// The runnable macros, "{module}.{procedure}": the parameterless Subs of the
// standard modules, in module order and, within a module, in source order, as
// compiling the modules would give them; the modules are parsed, not lowered.
// A module too large to compile lists nothing, and so does one that would take
// the source parsed past 16 MiB in all.
std::vector<std::string> list_macros(const MacroProject& project);

// The session's entry for the deck operations of a run: takes an operation
// name and its params object (consumed), applies the request to the run's
// working copy of the document, and answers the reply object with "ok": true,
// or {"ok": false, "code", "reason"} for a refusal.
using OpCallback = std::function<json::Object(std::string_view op, json::Value params)>;

// What one run did.
struct MacroRun {
  // {"op": name, "params": params} of every deck operation the document
  // accepted, in the order sent; replayed as the "steps" of a history batch.
  std::vector<json::Value> steps;
  // The prompt of every MsgBox the macro showed, in order.
  std::vector<std::string> messages;
  // {"kind": "completed"}, {"kind": "error", "number", "description"} or
  // {"kind": "stopped", "tag", "reason"}.
  json::Object outcome;
};

// Runs one macro, "{module}.{procedure}", of the project to its end; every way
// a run can end is an outcome, so it never fails as a whole.
MacroRun run_macro(const MacroProject& project, std::string_view macro, const OpCallback& callback);

// Whether the run completed (its outcome's "kind" is "completed").
bool is_macro_completed(const MacroRun& run);

}  // namespace slides::vba
