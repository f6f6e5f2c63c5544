// Operands and bare names: a literal, a temporary or a name becomes a value. A
// bare name is looked up in a fixed order that ends with builtins, constants,
// the host and Err.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vba/interp/state.h"
#include "vba/interp/stop.h"

namespace slides::vba {

Flow<VbaValue> read_operand(RunState& state, const IrOperand& operand, CallFrame& frame);

// A variable, or the running function's own result under its name; none when
// the name is no variable.
Flow<std::optional<VbaValue>> read_variable_by_name(RunState& state, std::string_view name, CallFrame& frame);

// The value of a bare name, in the global lookup order.
Flow<VbaValue> read_global_name(RunState& state, std::string_view name, CallFrame& frame);

// The general name lookup of the path resolvers: a variable (or the function's
// own result), Me, a control of the running form; none when the name is none
// of them.
Flow<std::optional<VbaValue>> resolve_name(RunState& state, std::string_view name, CallFrame& frame);

// Me inside a class module whose instance runs; none elsewhere.
std::optional<VbaValue> me_class_instance(const RunState& state);
// Me inside a UserForm module: the running instance, or the default form.
std::optional<VbaValue> me_form_instance(const RunState& state);

// A path as text for messages: names as written, ".m", "!m", "(n)" for an
// argument list of n operands, "<value>" for an operand head.
std::string render_ir_path(const IrPath& path, size_t segments);
inline std::string render_ir_path(const IrPath& path) { return render_ir_path(path, path.size()); }

bool is_boolean_operand(const RunState& state, const IrOperand& operand, const CallFrame& frame);
bool is_whole_number_operand(const IrOperand& operand, const CallFrame& frame);
// (numeric-typed, string-typed) of an operand.
std::pair<bool, bool> operand_literal_facts(const IrOperand& operand, const CallFrame& frame);

// The declared type of a name for the static facts: the frame's slot kinds
// first, then the current module's variable declarations.
const IrType* declared_type_of_name(const RunState& state, std::string_view name, const CallFrame& frame);
bool is_declared_boolean(const RunState& state, std::string_view name, const CallFrame& frame);

}  // namespace slides::vba
