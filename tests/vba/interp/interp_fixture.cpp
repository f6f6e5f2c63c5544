/*
 * Plays a scripted host for the interpreter tests and runs small projects against it. Member paths
 * are rendered to text and logged in calls, and reads are answered from tables keyed by that same
 * text, so a test fills the tables before a run and compares the log afterwards. The run helpers
 * compile the sources anew on each call and start one procedure, and the text helpers turn the
 * outcome into a string to compare. Tables, logs and queued answers belong to the host object and
 * carry over from one run to the next unless the test resets them.
 */
#include "interp_fixture.h"

#include "base/format.h"
#include "vba/runtime/builtins.h"

namespace slides::vba::testing {

Result<VbaValue, VbaError> RecordingHost::answer(const std::string& rendered) {
  // Errors come first, so a path present in both tables fails.
  if (auto e = member_errors.find(rendered); e != member_errors.end()) return err(e->second);
  if (auto it = members.find(rendered); it != members.end()) return it->second;
  return err(VbaError{438, fill("no member {}", rendered)});
}

Result<VbaValue, VbaError> RecordingHost::get_member(const MemberPath& path) {
  const std::string rendered = render_member_path(path);
  // Logged before the lookup, so a read that fails still shows in calls.
  calls.push_back("get " + rendered);
  return answer(rendered);
}

Result<void, VbaError> RecordingHost::let_member(const MemberPath& path, const VbaValue& value, bool is_set) {
  const std::string rendered = render_member_path(path);
  calls.push_back(fill("{} {} = {}", is_set ? "set" : "let", rendered, describe_value(value)));
  // A listed error returns before the store, leaving the old value in place. Otherwise the value
  // is kept under the rendered path, and a later read of the same path returns it. is_set changes
  // only the word in the log.
  if (auto e = member_errors.find(rendered); e != member_errors.end()) return err(e->second);
  members[rendered] = value;
  return {};
}

Result<VbaValue, VbaError> RecordingHost::call_member(const MemberPath& path) {
  const std::string rendered = render_member_path(path);
  // Answers come from the same table as get_member; only the logged word tells a call from a read.
  calls.push_back("call " + rendered);
  return answer(rendered);
}

// Looks in members directly instead of through answer, so member_errors plays no part here and a
// path without an entry yields Empty, not error 438.
Result<HostCallResult, VbaError> RecordingHost::get_member_with_arguments(const MemberPath& path,
                                                                          std::span<const bool> by_reference) {
  const std::string rendered = render_member_path(path);
  std::string flags;
  for (bool flag : by_reference) flags += flag ? '1' : '0';
  calls.push_back(fill("get {} byref {}", rendered, flags));
  VbaValue value = VbaValue::empty();
  if (auto it = members.find(rendered); it != members.end()) value = it->second;
  HostCallResult result{value, {}};
  for (size_t i = 0; i < by_reference.size(); ++i) {
    // The result has one slot per argument, whatever its flag, and an empty slot means nothing was
    // written back. With entries for "#0" and "#1" and three arguments, the slots are value,
    // value, none.
    auto written = members.find(fill("{}#{}", rendered, i));
    result.written_back.push_back(written == members.end() ? std::optional<VbaValue>() : written->second);
  }
  return result;
}

std::optional<std::string> RecordingHost::get_error_source(const VbaError&, std::string_view) { return error_source; }

Result<VbaValue, VbaError> RecordingHost::get_default_member(const VbaValue& object) {
  // The log line and the table key are the same text, for example "default <object 4>".
  const std::string rendered = "default " + describe_value(object);
  calls.push_back(rendered);
  return answer(rendered);
}

void RecordingHost::debug_print(std::string_view text) { printed.emplace_back(text); }

Result<void, VbaError> RecordingHost::schedule_on_time(const OnTimeRequest& request) {
  scheduled.push_back(request);
  return {};
}

Result<std::optional<std::vector<VbaValue>>, VbaError> RecordingHost::enumerate_member(const MemberPath& path) {
  calls.push_back("enum " + render_member_path(path));
  // The same list is returned for every path; an empty optional is a success that says the member
  // cannot be enumerated.
  return enumeration;
}

std::optional<std::string> RecordingHost::get_host_type_name(const VbaValue&) { return std::string("Shape"); }

Result<std::optional<FormActions>, VbaError> RecordingHost::get_form_actions(std::string_view form) {
  auto it = form_actions.find(std::string(form));
  // An unknown form is a success without a value, not an error.
  if (it == form_actions.end()) return std::optional<FormActions>();
  return std::optional<FormActions>(it->second);
}

Result<std::optional<VbaValue>, VbaError> RecordingHost::show_msg_box(const MsgBoxArguments& request) {
  // Recorded before the queue is checked, so an unanswered prompt can still be asserted.
  prompts.push_back(request.prompt);
  if (msgbox_answers.empty()) return std::optional<VbaValue>();
  // Copied before the erase, which destroys the front element.
  VbaValue answer = msgbox_answers.front();
  msgbox_answers.erase(msgbox_answers.begin());
  return std::optional<VbaValue>(answer);
}

Result<std::optional<VbaValue>, VbaError> RecordingHost::show_input_box(const InputBoxArguments& request) {
  prompts.push_back(request.prompt);
  return std::optional<VbaValue>();
}

Result<void, VbaError> RecordingHost::enter_module(std::string_view module, bool is_document_module) {
  // Logged before the refusal, so a refused module still appears in calls. A document module is
  // marked, as in "enter ThisDocument (document)".
  calls.push_back(fill("enter {}{}", module, is_document_module ? " (document)" : ""));
  if (refuse_module) return err(*refuse_module);
  return {};
}

RunEnvironment library_environment() {
  RunEnvironment environment = default_environment();
  environment.library = std::make_shared<const LibraryView>(load_library_tables("PowerPoint", {}));
  return environment;
}

ModuleSource standard(std::string name, std::string source) {
  return ModuleSource{std::move(name), ModuleKind::Standard, std::move(source)};
}
ModuleSource class_module(std::string name, std::string source) {
  return ModuleSource{std::move(name), ModuleKind::Class, std::move(source)};
}
ModuleSource document(std::string name, std::string source) {
  return ModuleSource{std::move(name), ModuleKind::Document, std::move(source)};
}
ModuleSource form(std::string name, std::string source) {
  return ModuleSource{std::move(name), ModuleKind::Form, std::move(source)};
}

RunOutcome run_module(const std::string& source, const std::string& procedure, const RunEnvironment& environment,
                      MacroHost* host) {
  return run_project({standard("Module1", source)}, "Module1", procedure, environment, host);
}

RunOutcome run_project(const std::vector<ModuleSource>& modules, const std::string& module,
                       const std::string& procedure, const RunEnvironment& environment, MacroHost* host,
                       const std::vector<VbaValue>& arguments) {
  // Compile errors are not checked here; they travel in the program and come out as the outcome of
  // run_procedure. The program is a local that lives until the run has returned.
  const IrProgram program = compile_program(modules);
  return run_procedure(program, module, procedure, arguments, environment, host);
}

std::string typed_text(const VbaValue& value) { return type_name_of(value) + " " + describe_value(value); }

std::string outcome_text(const RunOutcome& outcome) {
  if (const auto* completed = std::get_if<RunCompleted>(&outcome.result)) {
    // No value means a Sub, or a run ended by the End statement, even when the entry procedure is
    // a Function.
    if (!completed->value) return "completed";
    return typed_text(*completed->value);
  }
  if (const auto* error = std::get_if<VbaError>(&outcome.result)) {
    return fill("error {}: {}", error->number, error->description);
  }
  return render_fault(std::get<Fault>(outcome.result));
}

std::string local_text(const RunOutcome& outcome, const std::string& name) {
  auto it = outcome.entry_locals.find(name);
  if (it == outcome.entry_locals.end()) return "<none>";
  return describe_value(it->second);
}

}  // namespace slides::vba::testing
