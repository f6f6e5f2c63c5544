// Where a name lives and how values get there: the frame's locals, the members
// of the running class instance, the current module's variables and the Public
// variables of standard modules. Assignments convert a value to the declared
// type of the variable that receives it, wherever that variable lives.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "vba/interp/state.h"
#include "vba/interp/stop.h"

namespace slides::vba {

// The slot of a module-level variable seen from the current code: the running
// instance's members or the current module's variables, then the Public
// variables of the standard module that declares the name.
VbaValue* find_instance_member(RunState& state, std::string_view name);

// A copy of the variable's value (locals first, As New variables made on first
// use); none when no variable has the name.
Flow<std::optional<VbaValue>> read_variable(RunState& state, CallFrame& frame, std::string_view name);

// Let or Set of a plain name: the function's own result, a variable (converted
// to its declared type), a Property Let or Set procedure, or a new local.
Status assign_variable(RunState& state, CallFrame& frame, std::string_view name, VbaValue value, bool is_set);

// Stores without conversion into the first place that has the name (locals,
// the running instance or current module, a Public variable), else a new local.
void store_variable_by_name(RunState& state, std::string_view name, VbaValue value, CallFrame& frame);

// Whether the name denotes a variable now: a local, a member of the running
// instance or current module, or a Public variable.
bool names_a_variable(RunState& state, const CallFrame& frame, std::string_view name);

// The first procedure of that name: the current module, then the other
// standard modules in program order.
std::optional<std::pair<size_t, size_t>> find_procedure(const RunState& state, std::string_view name);

bool module_declares_variable(const RunState& state, size_t module, std::string_view name);

// The value an object stands for where a plain value is needed (the default
// member of a host object, a class with a default member stays itself, a Match
// gives its text); every other value unchanged.
Flow<VbaValue> object_default_value(RunState& state, VbaValue value);

}  // namespace slides::vba
