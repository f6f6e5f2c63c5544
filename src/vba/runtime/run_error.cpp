/*
 * Builds and words the two ways a run can fail: numbered VBA errors with their descriptions, and
 * named faults that stop the run. A fault is stored as a kind and a list of strings, and becomes a
 * sentence only when render_fault fills the template of its kind. The order of the details in each
 * factory must therefore match the order of the placeholders in that template. The RunError
 * accessors at the end hand out one side of a result, and the caller must have checked which side
 * it holds.
 */
#include "vba/runtime/run_error.h"

#include "base/fatal.h"
#include "vba/runtime/runtime_texts.h"

namespace slides::vba {

namespace {

struct ErrorText {
  int32_t number;
  std::string_view description;
};

// Searched from the top by number, so the order of entries does not affect the result. Numbers
// without an entry, such as 5018 and 5020, get the generic description.
constexpr ErrorText kErrorTexts[] = {
    {5, "Invalid procedure call or argument"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {9, "Subscript out of range"},
    {10, "This array is fixed or temporarily locked"},
    {11, "Division by zero"},
    {13, "Type mismatch"},
    {20, "Resume without error"},
    {91, "Object variable or With block variable not set"},
    {92, "For loop not initialized"},
    {93, "Invalid pattern string"},
    {94, "Invalid use of Null"},
    {380, "Invalid property value"},
    {381, "Invalid property array index"},
    {424, "Object required"},
    {438, "Object doesn't support this property or method"},
    {450, "Wrong number of arguments or invalid property assignment"},
    {457, "This key is already associated with an element of this collection"},
};
constexpr std::string_view kGenericDescription = "Application-defined or object-defined error";

// Indexed by the numeric value of FaultKind, so the order must follow the enumerators. A missing
// name at the end would still compile and leave an empty text.
constexpr std::string_view kFaultKindNames[kFaultKindCount] = {
    "unsupported-ir-path",
    "excel-compile-error",
    "host-op-pending-excel-host",
    "language-feature-pending",
    "unbound-name",
    "environment-source-pending",
    "program-settings-pending",
    "unknown-procedure",
    "interaction-pending",
    "argument-count",
    "instruction-budget",
    "call-depth",
    "cancelled",
    "capability-denied",
    "malformed-ir",
    "unresolved-resume-point",
};

// The message template of a kind: the kind name fills the first "{}", the details the others.
std::string_view fault_template(FaultKind kind) {
  // A kind whose factory gives more than one detail needs its own case here; under the default
  // template, details after the first would not be shown.
  switch (kind) {
    case FaultKind::UnsupportedIrPath:
      return "{}: {} (line {})";
    case FaultKind::ExcelCompileError:
      return "{}: {} line {} \u2014 `{}` \u2014 Excel says \"{}\"; the whole project refuses to compile, so no "
             "macro in it runs";
    case FaultKind::InteractionPending:
      return "{}: {} asked \"{}\" and no host was bound to answer it";
    case FaultKind::ArgumentCount:
      return "{}: {} expects {}, got {}";
    case FaultKind::Cancelled:
      return "{}: {} after {} instructions";
    case FaultKind::CapabilityDenied:
      return "{}: {} of `{}` at {} \u2014 {}";
    case FaultKind::UnresolvedResumePoint:
      return "{}: {} bb{}+{}";
    default:
      return "{}: {}";
  }
}

Fault make_fault(FaultKind kind, std::vector<std::string> details) { return Fault{kind, std::move(details)}; }

}  // namespace

std::string_view runtime_error_description(int32_t number) {
  for (const ErrorText& entry : kErrorTexts) {
    if (entry.number == number) return entry.description;
  }
  return kGenericDescription;
}

// Copies the description, so the error owns its text and does not refer to the table.
VbaError make_runtime_error(int32_t number) {
  return VbaError{number, std::string(runtime_error_description(number))};
}

// No bounds check: the kind must be one of the enumerators.
std::string_view fault_kind_name(FaultKind kind) { return kFaultKindNames[static_cast<uint8_t>(kind)]; }

std::string_view cancel_reason_text(CancelReason reason) {
  switch (reason) {
    case CancelReason::UserRequest:
      return "user-request";
    case CancelReason::HostShutdown:
      return "host-shutdown";
    case CancelReason::StepTrigger:
      return "step-trigger";
  }
  // Reached only for a value outside the enumerators, which is then worded as a user request.
  return "user-request";
}

// Numbers become text here, so a fault carries strings alone and rendering needs no knowledge of
// their types.
Fault Fault::unsupported_ir_path(std::string what, uint32_t line) {
  return make_fault(FaultKind::UnsupportedIrPath, {std::move(what), std::to_string(line)});
}
Fault Fault::excel_compile_error(std::string module, uint32_t line, std::string code, std::string message) {
  return make_fault(FaultKind::ExcelCompileError,
                    {std::move(module), std::to_string(line), std::move(code), std::move(message)});
}
Fault Fault::host_op_pending_excel_host(std::string detail) {
  return make_fault(FaultKind::HostOpPendingExcelHost, {std::move(detail)});
}
Fault Fault::language_feature_pending(std::string detail) {
  return make_fault(FaultKind::LanguageFeaturePending, {std::move(detail)});
}
Fault Fault::unbound_name(std::string name) { return make_fault(FaultKind::UnboundName, {std::move(name)}); }
Fault Fault::environment_source_pending(std::string detail) {
  return make_fault(FaultKind::EnvironmentSourcePending, {std::move(detail)});
}
Fault Fault::program_settings_pending(std::string detail) {
  return make_fault(FaultKind::ProgramSettingsPending, {std::move(detail)});
}
Fault Fault::unknown_procedure(std::string procedure) {
  return make_fault(FaultKind::UnknownProcedure, {std::move(procedure)});
}
Fault Fault::interaction_pending(std::string function, std::string prompt) {
  return make_fault(FaultKind::InteractionPending, {std::move(function), std::move(prompt)});
}
// "Foo", "1" and 3 render as "argument-count: Foo expects 1, got 3".
Fault Fault::argument_count(std::string name, std::string accepts, uint64_t given) {
  return make_fault(FaultKind::ArgumentCount, {std::move(name), std::move(accepts), std::to_string(given)});
}
Fault Fault::instruction_budget(uint64_t budget) {
  return make_fault(FaultKind::InstructionBudget, {std::to_string(budget)});
}
Fault Fault::call_depth(uint32_t limit) { return make_fault(FaultKind::CallDepth, {std::to_string(limit)}); }
Fault Fault::cancelled(CancelReason reason, uint64_t instructions) {
  return make_fault(FaultKind::Cancelled, {std::string(cancel_reason_text(reason)), std::to_string(instructions)});
}
Fault Fault::capability_denied(std::string effect, std::string target, std::string member, std::string reason) {
  return make_fault(FaultKind::CapabilityDenied,
                    {std::move(effect), std::move(target), std::move(member), std::move(reason)});
}
Fault Fault::malformed_ir(std::string detail) { return make_fault(FaultKind::MalformedIr, {std::move(detail)}); }
// Procedure "Main", block 3 and instruction 7 render as "unresolved-resume-point: Main bb3+7".
Fault Fault::unresolved_resume_point(std::string procedure, uint32_t block, uint32_t instruction) {
  return make_fault(FaultKind::UnresolvedResumePoint,
                    {std::move(procedure), std::to_string(block), std::to_string(instruction)});
}

// Uses up the template from the left, one "{}" at a time. Inserted text goes straight to the
// output and is not searched again, so a detail that contains "{}" appears as it is.
std::string render_fault(const Fault& fault) {
  std::string_view pattern = fault_template(fault.kind);
  std::string out;
  size_t filled = 0;
  while (true) {
    size_t at = pattern.find("{}");
    if (at == std::string_view::npos) break;
    out.append(pattern.substr(0, at));
    // `filled` counts placeholders, and the first belongs to the kind name, so placeholder k takes
    // detail k - 1. A missing detail leaves its place empty and a surplus one is ignored.
    if (filled == 0) {
      out.append(fault_kind_name(fault.kind));
    } else if (filled - 1 < fault.details.size()) {
      out.append(fault.details[filled - 1]);
    }
    ++filled;
    pattern.remove_prefix(at + 2);
  }
  // What follows the last placeholder, such as the end of the InteractionPending sentence.
  out.append(pattern);
  return out;
}

// Call only when is_error() holds; the wrong side is reported through fatal with its own text,
// ahead of the variant access.
const VbaError& RunError::error() const {
  if (!is_error()) fatal(texts::kWrongRunErrorSide);
  return std::get<0>(value_);
}

// The counterpart of error(), with the same precondition on is_fault().
const Fault& RunError::fault() const {
  if (!is_fault()) fatal(texts::kWrongRunErrorSide);
  return std::get<1>(value_);
}

}  // namespace slides::vba
