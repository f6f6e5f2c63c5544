/*
 * Builds and serves the record in which one activation of a procedure runs. A call's values first
 * pass through convert_call_arguments, and bind_procedure_frame then places them in the frame's
 * locals, adds defaults and initial values and prepares a function's result. Both judge a slot by
 * the mode that parameter_mode derives from its initializer. The name tables depend only on the
 * declaration, so they are built once per module and procedure, cached in the run state and shared
 * by later frames. The remaining functions read and write the frame's temporaries, whose slots
 * appear on demand, and answer questions about names from the tables.
 */
#include "vba/interp/frame.h"

#include <algorithm>

#include "vba/interp/declared_types.h"
#include "vba/interp/literals.h"
#include "vba/interp/program_setup.h"
#include "vba/interp/slot_coercion.h"
#include "vba/runtime/arrays.h"
#include "vba/runtime/coerce.h"

namespace slides::vba {

namespace {

// Decides which procedures get a result value in bind_procedure_frame; a Sub or a Property Let
// gets none.
bool is_function_like(ProcedureKind kind) {
  return kind == ProcedureKind::Function || kind == ProcedureKind::PropertyGet;
}

// Values that are let through without a record type to match: convert_call_arguments keeps them
// for a Named parameter, and bind_procedure_frame binds them even when the parameter's type did
// not resolve.
bool is_form_or_host_value(const VbaValue& value) {
  return value.is(ValueKind::HostObject) || value.is(ValueKind::UserForm) || value.is(ValueKind::FormControl);
}

// Sorts the slots by whether their type resolves, then derives the name lists from the resolvable
// ones. Type names are looked up in the current module of the registry, so frame_tables sets that
// before calling.
std::shared_ptr<FrameTables> build_frame_tables(const TypeRegistry& types, const IrProcedure& procedure) {
  auto tables = std::make_shared<FrameTables>();
  tables->procedure_name = lower_name(procedure.name);
  for (const std::string& name : procedure.parameters) tables->parameter_names.push_back(lower_name(name));
  for (const VariableSlot& slot : procedure.slots) {
    if (resolve_object_kind(types, slot.type)) {
      // The table keeps the address of the slot inside the procedure, so the procedure's slots
      // must stay in place as long as the tables are used.
      tables->resolvable.push_back(&slot);
    } else if (slot.type.kind == IrTypeKind::Named) {
      // Only Named types are recorded here; a slot of another kind that does not resolve appears
      // in neither table.
      put_named(tables->unresolved_types, slot.name, slot.type);
    }
  }
  for (const VariableSlot* slot : tables->resolvable) {
    const ParameterMode mode = parameter_mode(*slot);
    if (mode != ParameterMode::NotParameter && slot->by_value) {
      tables->by_value_parameters.push_back(lower_name(slot->name));
    }
    put_named(tables->slot_kinds, slot->name, resolve_slot_kind(types, slot->type));
    // A Variant has a slot kind but no entry among the declared types, so a miss there does not
    // mean that the name is undeclared.
    if (slot->type.kind != IrTypeKind::Variant) put_named(tables->declared_types, slot->name, slot->type);
    // A record type wins over a class of the same name: the slot counts as a class only when no
    // record matches.
    if (slot->type.kind == IrTypeKind::Named && find_record_type(types, slot->type.name) == nullptr &&
        is_class_name(types, slot->type.name)) {
      put_named(tables->declared_classes, slot->name, slot->type);
    }
    if (mode == ParameterMode::ParamArray) tables->paramarray_names.push_back(lower_name(slot->name));
  }
  for (const auto& [name, kind] : tables->slot_kinds) {
    if (kind.kind == IrTypeKind::Boolean) tables->boolean_names.push_back(name);
  }
  // std::unique drops only adjacent duplicates, hence the sort: b, a, b becomes a, b, b and then
  // a, b.
  std::sort(tables->paramarray_names.begin(), tables->paramarray_names.end());
  tables->paramarray_names.erase(std::unique(tables->paramarray_names.begin(), tables->paramarray_names.end()),
                                 tables->paramarray_names.end());
  return tables;
}

// Sees only slots whose type resolved. A null answer makes bind_procedure_frame treat the
// parameter as one of unresolved type.
const VariableSlot* find_resolvable(const FrameTables& tables, std::string_view name) {
  for (const VariableSlot* slot : tables.resolvable) {
    if (same_name(slot->name, name)) return slot;
  }
  return nullptr;
}

// The value of an omitted Optional parameter.
Flow<std::optional<VbaValue>> omitted_parameter_value(RunState& state, const VariableSlot& slot, size_t module) {
  // Required parameters, a ParamArray and plain variables have no default; the empty optional
  // tells the caller to create no local at all.
  const ParameterMode mode = parameter_mode(slot);
  if (mode != ParameterMode::OptionalMissing && mode != ParameterMode::OptionalLiteral &&
      mode != ParameterMode::OptionalConstant && mode != ParameterMode::OptionalExpression) {
    return std::optional<VbaValue>();
  }
  IrType slot_kind = slot.type;
  // A library object type counts as a plain Object here; other types go through the usual slot
  // resolution.
  if (slot.type.kind == IrTypeKind::Named &&
      lookup_library_type(state.types.library.get(), slot.type.name).kind == LibraryTypeLookup::Kind::ObjectType) {
    slot_kind = IrType::of(IrTypeKind::Object);
  } else {
    slot_kind = resolve_slot_kind(state.types, slot.type);
  }
  const Fault not_a_literal = Fault::language_feature_pending("optional-default-is-not-a-literal");
  VbaValue value;
  switch (mode) {
    case ParameterMode::OptionalMissing: {
      // A Variant keeps the Missing marker, which VBA's IsMissing tests for. Other scalar kinds
      // cannot hold it and start from their initial value instead, falling back to Missing if they
      // have none.
      if (slot_kind.kind == IrTypeKind::Variant || slot_kind.kind == IrTypeKind::Named) {
        return std::optional<VbaValue>(VbaValue::missing());
      }
      auto initial = make_initial_scalar(slot_kind, state.types.record_types, state.locale.size_budget);
      return std::optional<VbaValue>(initial ? std::move(*initial) : VbaValue::missing());
    }
    case ParameterMode::OptionalLiteral:
      value = SLIDES_TRY(eval_literal(slot.init.literal));
      break;
    case ParameterMode::OptionalConstant: {
      // The constant is looked up from the module of the called procedure, not from that of the
      // caller.
      auto evaluated = evaluate_constant_expression(slot.init.value, module, state.module_constants, state.locale,
                                                    state.types.library.get());
      if (!evaluated) return err(Stop(not_a_literal));
      value = std::move(*evaluated);
      break;
    }
    // Only OptionalExpression arrives here, as the test at the top has returned for the modes
    // without a default.
    default:
      return err(Stop(not_a_literal));
  }
  // A default has the type of its own text, not of the parameter: in Optional x As Double = 1 the
  // literal reads as an Integer and becomes a Double here.
  auto converted = coerce_to_element_kind(conversion_code(slot_kind), std::move(value), state.locale);
  if (!converted.ok()) return err(Stop(std::move(converted).error()));
  return std::optional<VbaValue>(std::move(converted).value());
}

}  // namespace

// Translates how a slot starts into how a call treats it. The return after the switch serves only
// values outside the enumeration.
ParameterMode parameter_mode(const VariableSlot& slot) {
  switch (slot.init.kind) {
    case SlotInitKind::OptionalMissing: return ParameterMode::OptionalMissing;
    case SlotInitKind::LiteralDefault: return ParameterMode::OptionalLiteral;
    case SlotInitKind::ConstDefault: return ParameterMode::OptionalConstant;
    case SlotInitKind::UnusableDefault: return ParameterMode::OptionalExpression;
    case SlotInitKind::Required: return ParameterMode::Required;
    case SlotInitKind::ParamArray: return ParameterMode::ParamArray;
    case SlotInitKind::Variable: return ParameterMode::NotParameter;
  }
  return ParameterMode::NotParameter;
}

// Searches every slot, including those of unresolved type that find_resolvable does not see. The
// result points into the procedure and lives no longer than it.
const VariableSlot* find_declaration(const IrProcedure& procedure, std::string_view name) {
  for (const VariableSlot& slot : procedure.slots) {
    if (same_name(slot.name, name)) return &slot;
  }
  return nullptr;
}

std::shared_ptr<const FrameTables> frame_tables(RunState& state, size_t module, size_t procedure) {
  std::shared_ptr<const FrameTables>& cached = state.frame_tables[module][procedure];
  if (!cached) {
    // Type names must resolve as seen from the module that owns the procedure, while the run may
    // be in another one; the previous module is put back after the build.
    const std::optional<size_t> saved = state.types.current_module;
    state.types.current_module = module;
    cached = build_frame_tables(state.types, state.module(module).procedures[procedure]);
    state.types.current_module = saved;
  }
  return cached;
}

// Works position by position and stops at the first value that fails. Named types resolve in the
// registry's current module, which is not switched here.
Flow<std::vector<VbaValue>> convert_call_arguments(RunState& state, const IrProcedure& procedure,
                                                   std::vector<VbaValue> arguments) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    // Surplus values stay in the list, because bind_procedure_frame gathers them if the procedure
    // has a ParamArray.
    if (i >= procedure.parameters.size()) continue;
    const VariableSlot* slot = find_declaration(procedure, procedure.parameters[i]);
    if (slot == nullptr) continue;
    // From this position on the values become Variant elements, so none of them is converted.
    if (parameter_mode(*slot) == ParameterMode::ParamArray) break;
    VbaValue& value = arguments[i];
    // Missing has to survive until binding, where it selects the parameter's default.
    if (value.is(ValueKind::Missing)) continue;
    value = SLIDES_TRY(check_object_type(state.types, slot->type, std::move(value)));
    const IrType kind = resolve_slot_kind(state.types, slot->type);
    // Set when the value already has the declared kind; otherwise the coercion below runs and may
    // fail.
    bool keep = false;
    switch (kind.kind) {
      case IrTypeKind::Variant:
      case IrTypeKind::Unsupported: keep = true; break;
      case IrTypeKind::Named:
        // Currency comes as a Named kind and is told apart by its name; other Named kinds expect a
        // record.
        keep = is_currency_name(kind.name) ? value.is(ValueKind::Currency) : value.is(ValueKind::Record);
        // A form or host value passes for a Named type only if that name is no record type; for a
        // record it goes on to the coercion.
        if (!keep && !is_currency_name(kind.name) && is_form_or_host_value(value) &&
            find_record_type(state.types, kind.name) == nullptr) {
          keep = true;
        }
        break;
      case IrTypeKind::Object: keep = value.is_object(); break;
      case IrTypeKind::Integer: keep = value.is(ValueKind::Integer); break;
      case IrTypeKind::Long: keep = value.is(ValueKind::Long); break;
      case IrTypeKind::Single: keep = value.is(ValueKind::Single); break;
      case IrTypeKind::Double: keep = value.is(ValueKind::Double); break;
      case IrTypeKind::String: keep = value.is(ValueKind::String); break;
      // The length belongs to the type, so even a String has to be fitted.
      case IrTypeKind::FixedString: keep = false; break;
      case IrTypeKind::Boolean: keep = value.is(ValueKind::Boolean); break;
      case IrTypeKind::Date: keep = value.is(ValueKind::Date); break;
    }
    if (!keep) value = SLIDES_TRY(coerce_to_slot_kind(value, kind, state.locale));
  }
  return arguments;
}

// Binds parameters first, then locals, then the result. The registry's current module stays at the
// called procedure's module on return, after an error too, so a caller that continues in another
// module has to restore it.
Flow<CallFrame> bind_procedure_frame(RunState& state, size_t module, size_t procedure_index,
                                     std::vector<VbaValue> arguments) {
  const IrProcedure& procedure = state.module(module).procedures[procedure_index];
  state.types.current_module = module;
  CallFrame frame;
  frame.procedure = &procedure;
  frame.module = module;
  frame.procedure_index = procedure_index;
  frame.tables = frame_tables(state, module, procedure_index);
  const FrameTables& tables = *frame.tables;

  for (size_t i = 0; i < tables.parameter_names.size(); ++i) {
    const std::string& name = tables.parameter_names[i];
    const VariableSlot* slot = find_resolvable(tables, name);
    // Without a resolved type only a form or host value is bound; for other values the name gets
    // no local.
    if (slot == nullptr) {
      if (i < arguments.size() && is_form_or_host_value(arguments[i])) put_named(frame.locals, name, arguments[i]);
      continue;
    }
    // Collects the values from this position on into a zero-based Variant array. With five
    // arguments and the ParamArray at index 2 the bounds are 0 To 2; with nothing left they are 0
    // To -1, an empty array.
    if (parameter_mode(*slot) == ParameterMode::ParamArray) {
      std::vector<VbaValue> rest;
      for (size_t k = i; k < arguments.size(); ++k) rest.push_back(arguments[k]);
      const int32_t upper = static_cast<int32_t>(rest.size()) - 1;
      ArrayValue array = SLIDES_TRY(as_flow(build_array_from_values(
          ElementKind::Variant, {ArrayBound{0, upper}}, std::move(rest), state.locale.size_budget)));
      put_named(frame.locals, name, VbaValue::from_array(std::move(array)));
      continue;
    }
    // An explicit Missing counts as an omitted argument, just like a position past the end of the
    // list.
    if (i < arguments.size() && !arguments[i].is(ValueKind::Missing)) {
      put_named(frame.locals, name, std::move(arguments[i]));
      continue;
    }
    std::optional<VbaValue> omitted = SLIDES_TRY(omitted_parameter_value(state, *slot, module));
    if (omitted) put_named(frame.locals, name, std::move(*omitted));
  }

  for (const VariableSlot* slot : tables.resolvable) {
    // Parameters have had their turn above, even those left without a local; an untyped slot gets
    // no initial value here.
    if (!slot->typed || parameter_mode(*slot) != ParameterMode::NotParameter) continue;
    // A name that already has a local keeps it, so an initial value never replaces an argument.
    if (find_named(frame.locals, slot->name) != nullptr) continue;
    if (auto initial = make_initial_value(state.types, slot->type, state.locale.size_budget)) {
      put_named(frame.locals, slot->name, std::move(*initial));
    }
  }
  if (is_function_like(procedure.kind)) {
    // A Function declared without a type returns a Variant.
    const IrType declared =
        procedure.return_type.is_unsupported() ? IrType::of(IrTypeKind::Variant) : procedure.return_type;
    // This is what the function returns if its code never assigns a result.
    frame.result = make_initial_value(state.types, declared, state.locale.size_budget);
  }
  return frame;
}

// Asking for temporary 4 in a frame with two slots grows it to five. Growth can move the slots, so
// a reference from an earlier call must not be kept across it. The cast comes before the addition
// so that the highest index does not wrap to zero.
TempSlot& temp_slot(CallFrame& frame, uint32_t temp) {
  if (temp >= frame.temporaries.size()) frame.temporaries.resize(static_cast<size_t>(temp) + 1);
  return frame.temporaries[temp];
}

// Facts and origin of an earlier binding remain in the slot until set_fact and clear_origin change
// them.
void bind_temporary(CallFrame& frame, uint32_t temp, VbaValue value) {
  TempSlot& slot = temp_slot(frame, temp);
  slot.value = std::move(value);
  slot.defined = true;
}

// A slot may exist without a value, because set_fact and record_origin create slots too; the
// defined flag tells the difference.
const VbaValue* temporary_value(const CallFrame& frame, uint32_t temp) {
  if (temp >= frame.temporaries.size() || !frame.temporaries[temp].defined) return nullptr;
  return &frame.temporaries[temp].value;
}

// Facts are bits of one byte: clearing 001 in 101 leaves 100. The slot is created even when a fact
// is only cleared.
void set_fact(CallFrame& frame, uint32_t temp, TempFact fact, bool on) {
  TempSlot& slot = temp_slot(frame, temp);
  if (on) {
    slot.facts = static_cast<uint8_t>(slot.facts | fact);
  } else {
    slot.facts = static_cast<uint8_t>(slot.facts & ~fact);
  }
}

// A temporary without a slot has no facts, and asking does not create one.
bool has_fact(const CallFrame& frame, uint32_t temp, TempFact fact) {
  return temp < frame.temporaries.size() && (frame.temporaries[temp].facts & fact) != 0;
}

const RecordOrigin* temporary_origin(const CallFrame& frame, uint32_t temp) {
  if (temp >= frame.temporaries.size() || !frame.temporaries[temp].has_origin) return nullptr;
  return &frame.temporaries[temp].origin;
}

// Drops only the flag; the origin's contents stay in the slot but are no longer reported.
void clear_origin(CallFrame& frame, uint32_t temp) {
  if (temp < frame.temporaries.size()) frame.temporaries[temp].has_origin = false;
}

// Replaces the root alone. Other parts of the origin keep their earlier contents, so the caller
// fills them through the returned reference.
RecordOrigin& record_origin(CallFrame& frame, uint32_t temp, std::string_view root) {
  TempSlot& slot = temp_slot(frame, temp);
  slot.has_origin = true;
  slot.origin.root.assign(root);
  return slot.origin;
}

const IrType* frame_slot_kind(const CallFrame& frame, std::string_view name) {
  return find_named(frame.tables->slot_kinds, name);
}

// Types noted in this frame while it runs take precedence over the table shared by the procedure's
// frames.
const IrType* frame_unresolved_type(const CallFrame& frame, std::string_view name) {
  if (const IrType* type = find_named(frame.dim_unresolved_types, name)) return type;
  return find_named(frame.tables->unresolved_types, name);
}

bool is_paramarray_name(const CallFrame& frame, std::string_view name) {
  for (const std::string& p : frame.tables->paramarray_names) {
    if (same_name(p, name)) return true;
  }
  return false;
}

// The list holds parameters and locals alike, by resolved kind.
bool is_boolean_name(const CallFrame& frame, std::string_view name) {
  for (const std::string& b : frame.tables->boolean_names) {
    if (same_name(b, name)) return true;
  }
  return false;
}

// Copies the values and leaves the locals intact. A static name without a local is skipped, so the
// result may hold fewer names than the procedure declares.
VariableMap snapshot_statics(const IrProcedure& procedure, const VariableMap& locals) {
  VariableMap saved;
  for (const std::string& name : procedure.static_names) {
    if (const VbaValue* value = find_named(locals, name)) put_named(saved, name, *value);
  }
  return saved;
}

}  // namespace slides::vba
