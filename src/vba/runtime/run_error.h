// How a runtime operation of the VBA interpreter fails. A VbaError is an ordinary
// run-time error that VBA code can trap with On Error; a Fault stops the whole run
// and is never seen by VBA code. A RunError is one of the two.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.h"

namespace slides::vba {

// A trappable run-time error: the VBA error number and its description.
struct VbaError {
  int32_t number = 0;
  std::string description;
  bool operator==(const VbaError&) const = default;
};

// The standard description of an error number ("Type mismatch" for 13); every
// number without its own text gets "Application-defined or object-defined error".
std::string_view runtime_error_description(int32_t number);
// The error of that number with its standard description; never fails.
VbaError make_runtime_error(int32_t number);

// The sixteen ways a run can stop, in their fixed order.
enum class FaultKind : uint8_t {
  UnsupportedIrPath = 0,
  ExcelCompileError = 1,
  HostOpPendingExcelHost = 2,
  LanguageFeaturePending = 3,
  UnboundName = 4,
  EnvironmentSourcePending = 5,
  ProgramSettingsPending = 6,
  UnknownProcedure = 7,
  InteractionPending = 8,
  ArgumentCount = 9,
  InstructionBudget = 10,
  CallDepth = 11,
  Cancelled = 12,
  CapabilityDenied = 13,
  MalformedIr = 14,
  UnresolvedResumePoint = 15,
};
inline constexpr uint8_t kFaultKindCount = 16;

// The kebab-case name of a kind ("capability-denied"): the tag of a stopped run.
std::string_view fault_kind_name(FaultKind kind);

// Why a run was cancelled from outside.
enum class CancelReason : uint8_t { UserRequest, HostShutdown, StepTrigger };
// "user-request", "host-shutdown" or "step-trigger".
std::string_view cancel_reason_text(CancelReason reason);

// A stop of the run: its kind and the details of that kind, in the order its
// message uses them; numbers are kept as their decimal text. Build one with the
// named makers below, which fix the details each kind carries.
struct Fault {
  FaultKind kind = FaultKind::MalformedIr;
  std::vector<std::string> details;
  bool operator==(const Fault&) const = default;

  static Fault unsupported_ir_path(std::string what, uint32_t line);
  static Fault excel_compile_error(std::string module, uint32_t line, std::string code, std::string message);
  static Fault host_op_pending_excel_host(std::string detail);
  static Fault language_feature_pending(std::string detail);
  static Fault unbound_name(std::string name);
  static Fault environment_source_pending(std::string detail);
  static Fault program_settings_pending(std::string detail);
  static Fault unknown_procedure(std::string procedure);
  // `function` is "MsgBox" or "InputBox".
  static Fault interaction_pending(std::string function, std::string prompt);
  // `accepts` says what the callee takes, such as "1 through 5".
  static Fault argument_count(std::string name, std::string accepts, uint64_t given);
  static Fault instruction_budget(uint64_t budget);
  static Fault call_depth(uint32_t limit);
  static Fault cancelled(CancelReason reason, uint64_t instructions);
  static Fault capability_denied(std::string effect, std::string target, std::string member, std::string reason);
  static Fault malformed_ir(std::string detail);
  static Fault unresolved_resume_point(std::string procedure, uint32_t block, uint32_t instruction);
};

// The message of a fault: the kind name and the details through the kind's template,
// such as "argument-count: MsgBox expects 1 through 5, got 7".
std::string render_fault(const Fault& fault);

// The failure of any runtime operation: a trappable error or a stop of the run.
class RunError {
 public:
  RunError() = default;
  RunError(VbaError error) : value_(std::move(error)) {}
  RunError(Fault fault) : value_(std::move(fault)) {}

  bool is_error() const { return value_.index() == 0; }
  bool is_fault() const { return value_.index() == 1; }
  // The error or the fault; asking for the one it does not hold is a broken invariant.
  const VbaError& error() const;
  const Fault& fault() const;
  // The error number, or none for a fault.
  bool is_error_number(int32_t number) const { return is_error() && error().number == number; }

  bool operator==(const RunError&) const = default;

 private:
  std::variant<VbaError, Fault> value_;
};

// A result whose failure can only be a VbaError, as a result that may also stop the run.
template <class T>
Result<T, RunError> to_run_result(Result<T, VbaError> result) {
  if (!result.ok()) return err(RunError(std::move(result).error()));
  return std::move(result).value();
}

}  // namespace slides::vba
