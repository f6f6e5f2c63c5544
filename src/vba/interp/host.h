// The host of a macro run: everything a macro does beyond its own variables
// (the application's object model, dialogs, Debug output, scheduling) goes
// through this interface. The interpreter knows nothing of documents; a run may
// also have no host at all, and then every road that needs one ends in the
// fault or answer that the interpreter gives for that case.
//
// The operations are listed in their fixed slot order; every one is called on
// the run's thread, one at a time.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "vba/runtime/dialogs.h"
#include "vba/runtime/member_path.h"
#include "vba/runtime/run_error.h"
#include "vba/runtime/value.h"

namespace slides::vba {

// The answer of a member read whose arguments may be written back: one entry per
// argument position, absent where the host gives no value back.
struct HostCallResult {
  VbaValue value;
  std::vector<std::optional<VbaValue>> written_back;
};

// Application.OnTime's request.
struct OnTimeRequest {
  std::string procedure;  // "{module}.{procedure}" as the program declares them
  double earliest = 0;
  std::optional<double> latest;
  bool schedule = true;
};

// One scripted answer of a UserForm: a control or form variable and its value.
struct FormAnswer {
  std::string name;
  VbaValue value;
};

// What the user does with a shown form: the answers in order, then the
// procedure of the form that runs (a button's click handler, say).
struct FormActions {
  std::vector<FormAnswer> answers;
  std::optional<std::string> handler;
};

class MacroHost {
 public:
  virtual ~MacroHost();

  // 0: the value of a member path in the host's object model.
  virtual Result<VbaValue, VbaError> get_member(const MemberPath& path) = 0;
  // 1: assigns a member (Set when `is_set`).
  virtual Result<void, VbaError> let_member(const MemberPath& path, const VbaValue& value, bool is_set) = 0;
  // 2: invokes a member as a method; the path ends in the call's arguments.
  virtual Result<VbaValue, VbaError> call_member(const MemberPath& path) = 0;
  // 3: a read whose arguments flagged by reference may be written back.
  virtual Result<HostCallResult, VbaError> get_member_with_arguments(const MemberPath& path,
                                                                     std::span<const bool> by_reference) = 0;
  // 4: Err.Source for an error being raised; none leaves it to the interpreter.
  virtual std::optional<std::string> get_error_source(const VbaError& error, std::string_view procedure) = 0;
  // 5: the default member's value of a host object.
  virtual Result<VbaValue, VbaError> get_default_member(const VbaValue& object) = 0;
  // 6: one line that Debug.Print prints.
  virtual void debug_print(std::string_view text) = 0;
  // 7: an Application.OnTime request.
  virtual Result<void, VbaError> schedule_on_time(const OnTimeRequest& request) = 0;
  // 8: the items of a host collection that For Each walks; none when the path
  // cannot be enumerated.
  virtual Result<std::optional<std::vector<VbaValue>>, VbaError> enumerate_member(const MemberPath& path) = 0;
  // 9: TypeName of a host object; none leaves it to the interpreter.
  virtual std::optional<std::string> get_host_type_name(const VbaValue& object) = 0;
  // 10: the scripted answers for a form being shown; none when there are none.
  virtual Result<std::optional<FormActions>, VbaError> get_form_actions(std::string_view form) = 0;
  // 11 and 12: the answer of a dialog; none when the host cannot answer.
  virtual Result<std::optional<VbaValue>, VbaError> show_msg_box(const MsgBoxArguments& request) = 0;
  virtual Result<std::optional<VbaValue>, VbaError> show_input_box(const InputBoxArguments& request) = 0;
  // 14: asked before code of a module runs; an error refuses it.
  virtual Result<void, VbaError> enter_module(std::string_view module, bool is_document_module) = 0;
};

}  // namespace slides::vba
