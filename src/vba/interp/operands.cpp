#include "vba/interp/operands.h"

#include "base/format.h"
#include "vba/interp/builtin_calls.h"
#include "vba/interp/capability_gate.h"
#include "vba/interp/forms.h"
#include "vba/interp/frame.h"
#include "vba/interp/literals.h"
#include "vba/interp/variables.h"
#include "vba/runtime/builtins.h"
#include "vba/runtime/datetime.h"

namespace slides::vba {

namespace {

bool is_dollar_or_date_part_name(std::string_view lowered) {
  return is_builtin_function_name(lowered) || is_date_builtin(lowered);
}

// The declared type text of a name that the run does not model: a local of the
// frame, else a module-level variable of the current module.
std::optional<std::string> unmodelled_type_of(const RunState& state, std::string_view name, const CallFrame& frame) {
  if (const IrType* type = frame_unresolved_type(frame, name)) return type->name;
  if (const std::string* type = find_named(state.module_facts[state.current_module].unmodelled_types, name)) {
    return *type;
  }
  return std::nullopt;
}

// The value of a string literal, shared with every earlier read of the same text.
VbaValue string_literal(RunState& state, const std::string& text) {
  auto it = state.string_literals.find(text);
  if (it == state.string_literals.end()) it = state.string_literals.emplace(text, VbaValue::from_string(text)).first;
  return it->second;
}

}  // namespace

Flow<VbaValue> read_operand(RunState& state, const IrOperand& operand, CallFrame& frame) {
  switch (operand.kind) {
    case OperandKind::Temp:
      if (const VbaValue* value = temporary_value(frame, operand.temp)) return *value;
      return err(Stop(Fault::malformed_ir(fill("temp %{} read before it was defined", operand.temp))));
    case OperandKind::Name:
      return read_global_name(state, operand.text, frame);
    case OperandKind::String:
      return string_literal(state, operand.text);
    default:
      return eval_literal(operand.as_literal());
  }
}

Flow<std::optional<VbaValue>> read_variable_by_name(RunState& state, std::string_view name, CallFrame& frame) {
  if (same_name(name, frame.procedure_name())) {
    return std::optional<VbaValue>(frame.result ? *frame.result : VbaValue::empty());
  }
  return read_variable(state, frame, name);
}

std::optional<VbaValue> me_class_instance(const RunState& state) {
  if (state.module_kind(state.current_module) != ModuleKind::Class) return std::nullopt;
  if (!state.instance_context || state.instance_context->module != state.current_module) return std::nullopt;
  return VbaValue::class_instance(ClassInstanceRef{state.current_module, state.instance_context->id, std::nullopt});
}

std::optional<VbaValue> me_form_instance(const RunState& state) {
  const std::optional<FormKey> form = running_form(state);
  if (!form) return std::nullopt;
  return VbaValue::user_form(UserFormRef{form->module, form->instance});
}

Flow<std::optional<VbaValue>> resolve_name(RunState& state, std::string_view name, CallFrame& frame) {
  if (auto value = SLIDES_TRY(read_variable_by_name(state, name, frame))) return value;
  if (name.size() == 2 && same_name(name, "me")) {
    if (auto form = me_form_instance(state)) return form;
    if (auto instance = me_class_instance(state)) return instance;
  }
  if (const std::optional<FormKey> form = running_form(state)) {
    if (auto control = make_form_control_value(state, *form, name)) return control;
  }
  return std::optional<VbaValue>();
}

Flow<VbaValue> read_global_name(RunState& state, std::string_view name, CallFrame& frame) {
  if (auto value = SLIDES_TRY(read_variable_by_name(state, name, frame))) return std::move(*value);
  if (name.size() == 2 && same_name(name, "me")) {
    if (auto form = me_form_instance(state)) return std::move(*form);
    if (auto instance = me_class_instance(state)) return std::move(*instance);
  }
  if (const std::optional<FormKey> form = running_form(state)) {
    if (auto control = make_form_control_value(state, *form, name)) return std::move(*control);
  }
  if (find_procedure(state, name)) return call_builtin(state, name, {});
  if (auto it = state.public_constants.find(name); it != state.public_constants.end()) {
    if (!it->second) return err(Stop(Fault::language_feature_pending(fill("ambiguous-public-constant: {}", name))));
    return *it->second;
  }
  if (const size_t* module = find_named(state.public_names, name)) {
    if (const VbaValue* value = find_named(state.module_variables[*module], name)) return *value;
  }
  const std::string lowered = lower_name(name);
  if (lowered == "doevents" || lowered == "freefile") return call_builtin(state, name, {});
  if (is_clock_builtin(lowered)) {
    if (module_declares_variable(state, state.current_module, name)) {
      return err(Stop(Fault::language_feature_pending(fill("unresolved-module-variable: {}", name))));
    }
    return call_builtin(state, name, {});
  }
  if (is_dollar_or_date_part_name(lowered)) return err(Stop(Fault::argument_count(std::string(name), "1", 0)));
  if (auto constant = lookup_builtin_constant(lowered)) return std::move(*constant);
  if (state.types.library) {
    if (auto constant = state.types.library->find_constant(lowered)) return std::move(*constant);
  }
  if (auto type = unmodelled_type_of(state, name, frame)) {
    return err(Stop(Fault::language_feature_pending(fill("unmodelled-declared-type: {} As {}", name, *type))));
  }
  if (state.host != nullptr) {
    const MemberPath path{PathSegment::root(std::string(name))};
    SLIDES_TRY(check_capability(state, path));
    auto answer = state.host->call_member(path);
    if (answer.ok()) return std::move(answer).value();
  }
  if (lowered == "err") return VbaValue::from_long(state.err.number);
  return err(Stop(Fault::unbound_name(std::string(name))));
}

std::string render_ir_path(const IrPath& path, size_t segments) {
  std::string out;
  for (size_t i = 0; i < segments && i < path.size(); ++i) {
    const IrPathSegment& segment = path[i];
    switch (segment.kind) {
      case PathSegmentKind::RootName: out += segment.name; break;
      case PathSegmentKind::RootValue: out += "<value>"; break;
      case PathSegmentKind::DotMember: out += "." + segment.name; break;
      case PathSegmentKind::BangMember: out += "!" + segment.name; break;
      case PathSegmentKind::CallArgs: out += fill("({})", segment.args.size()); break;
    }
  }
  return out;
}

const IrType* declared_type_of_name(const RunState& state, std::string_view name, const CallFrame& frame) {
  if (const IrType* kind = frame_slot_kind(frame, name)) return kind;
  if (const VariableSlot* const* slot = find_named(state.module_facts[state.current_module].declarations, name)) {
    return &(*slot)->type;
  }
  return nullptr;
}

bool is_declared_boolean(const RunState& state, std::string_view name, const CallFrame& frame) {
  if (is_boolean_name(frame, name)) return true;
  if (frame_slot_kind(frame, name) != nullptr) return false;
  const VariableSlot* const* slot = find_named(state.module_facts[state.current_module].declarations, name);
  return slot != nullptr && (*slot)->type.kind == IrTypeKind::Boolean;
}

bool is_boolean_operand(const RunState& state, const IrOperand& operand, const CallFrame& frame) {
  switch (operand.kind) {
    case OperandKind::Boolean: return true;
    case OperandKind::Temp: return has_fact(frame, operand.temp, kBooleanFact);
    case OperandKind::Name: return is_declared_boolean(state, operand.text, frame);
    default: return false;
  }
}

bool is_whole_number_operand(const IrOperand& operand, const CallFrame& frame) {
  if (operand.kind == OperandKind::Number) return is_whole_number_literal(operand.text);
  if (operand.kind == OperandKind::Temp) return has_fact(frame, operand.temp, kWholeNumberFact);
  return false;
}

std::pair<bool, bool> operand_literal_facts(const IrOperand& operand, const CallFrame& frame) {
  switch (operand.kind) {
    case OperandKind::Number: return {true, false};
    case OperandKind::String: return {false, true};
    case OperandKind::Temp:
      return {has_fact(frame, operand.temp, kNumericFact), has_fact(frame, operand.temp, kStringFact)};
    default: return {false, false};
  }
}

}  // namespace slides::vba
