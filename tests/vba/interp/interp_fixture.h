// Running small VBA projects in tests: compile module sources, run a procedure
// against a recording host, and read the outcome.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "vba/interp/run.h"
#include "vba/runtime/value_text.h"

namespace slides::vba::testing {

// A host that answers from tables and records every call it receives.
class RecordingHost : public MacroHost {
 public:
  // Answers of get_member and call_member by the rendered path; a path without
  // an answer is error 438.
  std::map<std::string, VbaValue> members;
  std::map<std::string, VbaError> member_errors;
  std::optional<std::vector<VbaValue>> enumeration;  // none: not enumerable
  std::vector<VbaValue> msgbox_answers;               // in order; none left: no answer
  std::optional<VbaError> refuse_module;              // enter_module's refusal
  std::map<std::string, FormActions> form_actions;
  std::optional<std::string> error_source;

  std::vector<std::string> calls;  // "get Path", "let Path = value", "call Path", "enum Path", ...
  std::vector<std::string> printed;
  std::vector<std::string> prompts;
  std::vector<OnTimeRequest> scheduled;

  Result<VbaValue, VbaError> get_member(const MemberPath& path) override;
  Result<void, VbaError> let_member(const MemberPath& path, const VbaValue& value, bool is_set) override;
  Result<VbaValue, VbaError> call_member(const MemberPath& path) override;
  Result<HostCallResult, VbaError> get_member_with_arguments(const MemberPath& path,
                                                             std::span<const bool> by_reference) override;
  std::optional<std::string> get_error_source(const VbaError& error, std::string_view procedure) override;
  Result<VbaValue, VbaError> get_default_member(const VbaValue& object) override;
  void debug_print(std::string_view text) override;
  Result<void, VbaError> schedule_on_time(const OnTimeRequest& request) override;
  Result<std::optional<std::vector<VbaValue>>, VbaError> enumerate_member(const MemberPath& path) override;
  std::optional<std::string> get_host_type_name(const VbaValue& object) override;
  Result<std::optional<FormActions>, VbaError> get_form_actions(std::string_view form) override;
  Result<std::optional<VbaValue>, VbaError> show_msg_box(const MsgBoxArguments& request) override;
  Result<std::optional<VbaValue>, VbaError> show_input_box(const InputBoxArguments& request) override;
  Result<void, VbaError> enter_module(std::string_view module, bool is_document_module) override;

 private:
  Result<VbaValue, VbaError> answer(const std::string& rendered);
};

// The default environment with the library tables of PowerPoint, as the
// presentation host gives them.
RunEnvironment library_environment();

// One module: its name, kind and source.
ModuleSource standard(std::string name, std::string source);
ModuleSource class_module(std::string name, std::string source);
ModuleSource document(std::string name, std::string source);
ModuleSource form(std::string name, std::string source);

// Runs Module1.<procedure> of a project made of one standard module.
RunOutcome run_module(const std::string& source, const std::string& procedure = "Main",
                      const RunEnvironment& environment = default_environment(), MacroHost* host = nullptr);
// Runs module.procedure of a project.
RunOutcome run_project(const std::vector<ModuleSource>& modules, const std::string& module,
                       const std::string& procedure, const RunEnvironment& environment = default_environment(),
                       MacroHost* host = nullptr, const std::vector<VbaValue>& arguments = {});

// TypeName and describe_value of a value: "Integer 2", "String \"a\"".
std::string typed_text(const VbaValue& value);
// The outcome as one text: "completed", a Function's result as typed_text,
// "error 13: Type mismatch", or the fault's rendered text.
std::string outcome_text(const RunOutcome& outcome);
// describe_value of an entry local, or "<none>".
std::string local_text(const RunOutcome& outcome, const std::string& name);

}  // namespace slides::vba::testing
