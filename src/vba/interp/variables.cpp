/*
 * Resolves plain names to storage and moves values in and out of it. Reads and assignments look at
 * the frame's locals first, then the current module or running instance, then the Public
 * variables. An assignment first decides the place, may hand the value to a property procedure
 * instead, and otherwise converts it in steps before the single store at the end. Errors leave
 * through Status or Flow, so a failed conversion keeps the old value. The stores are maps searched
 * by name, and a declared variable may have no entry yet, which is why declarations are consulted
 * beside values.
 */
#include "vba/interp/variables.h"

#include "base/format.h"
#include "vba/interp/calls.h"
#include "vba/interp/declared_types.h"
#include "vba/interp/forms.h"
#include "vba/interp/frame.h"
#include "vba/interp/objects.h"
#include "vba/interp/slot_coercion.h"
#include "vba/runtime/regexp.h"
#include "vba/runtime/value_text.h"

namespace slides::vba {

namespace {

bool returns_value(ProcedureKind kind) {
  return kind == ProcedureKind::Function || kind == ProcedureKind::PropertyGet;
}

// Where a name's variable lives.
struct VariablePlace {
  enum class Kind : uint8_t { None, Local, Own, Public };
  Kind kind = Kind::None;
  size_t module = 0;  // the module whose declarations describe it (Own, Public)
};

// A module-level variable is found by its value or, when its declared type has
// no initial value (Byte, LongLong), by its declaration.
VariablePlace locate_variable(RunState& state, const CallFrame& frame, std::string_view name) {
  // A local counts as soon as the frame knows its slot kind, even with no value stored, so it
  // already hides a module variable of the same name.
  if (find_named(frame.locals, name) != nullptr || frame_slot_kind(frame, name) != nullptr) {
    return {VariablePlace::Kind::Local, 0};
  }
  if (find_named(state.own_variables(), name) != nullptr ||
      module_declares_variable(state, state.current_module, name)) {
    return {VariablePlace::Kind::Own, state.current_module};
  }
  if (const size_t* module = find_named(state.public_names, name)) return {VariablePlace::Kind::Public, *module};
  return {};
}

// A Property Let or Set of the name with one parameter: the current module,
// then the standard modules; first of the kind the assignment asks for, then of
// either kind.
std::optional<std::pair<size_t, size_t>> find_property_setter(const RunState& state, std::string_view name,
                                                              bool is_set) {
  // Gives the index of the first fitting procedure in one module. With exact set, Set accepts only
  // a Property Set and Let only a Property Let; otherwise either kind will do.
  auto search = [&](size_t module, bool exact) -> std::optional<size_t> {
    const auto& procedures = state.module(module).procedures;
    for (size_t p = 0; p < procedures.size(); ++p) {
      const IrProcedure& procedure = procedures[p];
      if (procedure.parameters.size() != 1 || !same_name(procedure.name, name)) continue;
      const bool let = procedure.kind == ProcedureKind::PropertyLet;
      const bool set = procedure.kind == ProcedureKind::PropertySet;
      if (exact ? (is_set ? set : let) : (let || set)) return p;
    }
    return std::nullopt;
  };
  // Exactness is the outer loop, so it outranks nearness. For a Set, a Property Set in another
  // standard module wins over a Property Let in the current module.
  for (const bool exact : {true, false}) {
    if (auto p = search(state.current_module, exact)) return std::make_pair(state.current_module, *p);
    for (size_t m = 0; m < state.program.modules.size(); ++m) {
      if (m == state.current_module || state.module_kind(m) != ModuleKind::Standard) continue;
      if (auto p = search(m, exact)) return std::make_pair(m, *p);
    }
  }
  return std::nullopt;
}

// The result of the running Function, converted to its declared type.
Status assign_result(RunState& state, CallFrame& frame, VbaValue value) {
  const IrProcedure* function = nullptr;
  // The declaration is looked up by the running procedure's name among Functions and Property
  // Gets, because a Property Let or Set may share that name but does not carry the result type.
  // With no match, the value is stored as given.
  for (const IrProcedure& procedure : state.current().procedures) {
    if (returns_value(procedure.kind) && same_name(procedure.name, frame.procedure_name())) {
      function = &procedure;
      break;
    }
  }
  if (function != nullptr && !function->return_type.is_unsupported()) {
    const IrType& declared = function->return_type;
    // The object check runs before the scalar conversions, so a value it refuses never reaches
    // them.
    value = SLIDES_TRY(check_object_type(state.types, declared, std::move(value)));
    if (resolve_object_kind(state.types, declared)) {
      value = SLIDES_TRY(coerce_to_slot_kind(value, resolve_slot_kind(state.types, declared), state.locale));
    } else if (declared.kind == IrTypeKind::Named) {
      // The value is passed without a move because an empty answer means no conversion applied,
      // and the original is then kept.
      if (auto converted = SLIDES_TRY(coerce_to_library_scalar(value, declared.name, state.locale))) {
        value = std::move(*converted);
      }
    }
  }
  // Reached only when every conversion succeeded; after an error the frame keeps its earlier
  // result.
  frame.result = std::move(value);
  return go_on();
}

// The As New step: a variable declared As New that holds no object gets one.
Status make_auto_instance(RunState& state, VariableMap& store, std::string_view name, const std::string& type_name) {
  const VbaValue* current = find_named(store, name);
  // A missing entry and Nothing are treated alike, so a variable declared As New that was set to
  // Nothing gets a new object at its next read.
  if (current != nullptr && !current->is(ValueKind::Nothing)) return go_on();
  VbaValue object = SLIDES_TRY(make_new_object(state, type_name));
  put_named(store, name, std::move(object));
  return go_on();
}

}  // namespace

// Returns a pointer into the store itself, so writing through it changes the variable. The result
// is null for an unknown name, and also for a Public name whose module holds no value for it yet.
VbaValue* find_instance_member(RunState& state, std::string_view name) {
  if (VbaValue* own = find_named(state.own_variables(), name)) return own;
  if (const size_t* module = find_named(state.public_names, name)) {
    return find_named(state.module_variables[*module], name);
  }
  return nullptr;
}

bool names_a_variable(RunState& state, const CallFrame& frame, std::string_view name) {
  const VariablePlace place = locate_variable(state, frame, name);
  if (place.kind == VariablePlace::Kind::None) return false;
  // Must return before the constant check: a Local place carries module 0 only as a filler, and
  // that module's constants say nothing about a local.
  if (place.kind == VariablePlace::Kind::Local) return true;
  // A module's constants share its store, but they are no variables.
  for (const ConstEntry& constant : state.module_constants[place.module]) {
    if (same_name(constant.name, name)) return false;
  }
  return true;
}

Flow<std::optional<VbaValue>> read_variable(RunState& state, CallFrame& frame, std::string_view name) {
  if (!frame.auto_instance_classes.empty()) {
    if (const std::string* type_name = find_named(frame.auto_instance_classes, name)) {
      // The copy keeps the type name independent of the map entry it came from while the object is
      // being made.
      const std::string copy = *type_name;
      SLIDES_TRY(make_auto_instance(state, frame.locals, name, copy));
    }
  }
  // Locals are answered before the module's As New step, so reading a local never creates an
  // object for a module variable it hides.
  if (const VbaValue* local = find_named(frame.locals, name)) return std::optional<VbaValue>(*local);
  const ModuleFacts& facts = state.module_facts[state.current_module];
  if (!facts.auto_new_classes.empty()) {
    if (const std::string* type_name = find_named(facts.auto_new_classes, name)) {
      const std::string copy = *type_name;
      SLIDES_TRY(make_auto_instance(state, state.own_variables(), name, copy));
    }
  }
  if (const VbaValue* own = find_named(state.own_variables(), name)) return std::optional<VbaValue>(*own);
  if (const size_t* module = find_named(state.public_names, name)) {
    // A Public name without a stored value falls through to the empty answer, just as an unknown
    // name does. The caller sees no error in either case.
    if (const VbaValue* value = find_named(state.module_variables[*module], name)) {
      return std::optional<VbaValue>(*value);
    }
  }
  return std::optional<VbaValue>();
}

Status assign_variable(RunState& state, CallFrame& frame, std::string_view name, VbaValue value, bool is_set) {
  // Compared before any lookup: inside a procedure its own name means the result, whatever
  // variables share that name.
  if (same_name(name, frame.procedure_name())) return assign_result(state, frame, std::move(value));
  VariablePlace place = locate_variable(state, frame, name);
  // Locals and the current module's own variables take precedence over property procedures, while
  // a Public variable of another module yields to a matching setter. The value is moved into the
  // call, so this branch has to return.
  if (place.kind == VariablePlace::Kind::None || place.kind == VariablePlace::Kind::Public) {
    if (auto setter = find_property_setter(state, name, is_set)) {
      std::vector<VbaValue> arguments;
      arguments.push_back(std::move(value));
      // Only a Stop from the setter is passed on; a value it yields is dropped.
      SLIDES_TRY(call_user_procedure(state, setter->first, setter->second, std::move(arguments)));
      return go_on();
    }
  }
  // Declared types the run has no kind for (Byte, LongLong, LongPtr, Currency).
  const IrType* local_unmodelled = frame_unresolved_type(frame, name);
  const std::string* module_unmodelled = nullptr;
  // The module's table is consulted only when the frame has no such type for the name and the
  // place is a module, since place.module has no meaning for Local and None.
  if (local_unmodelled == nullptr && (place.kind == VariablePlace::Kind::Own || place.kind == VariablePlace::Kind::Public)) {
    module_unmodelled = find_named(state.module_facts[place.module].unmodelled_types, name);
  }
  if (local_unmodelled != nullptr || module_unmodelled != nullptr) {
    const std::string& type_name = local_unmodelled != nullptr ? local_unmodelled->name : *module_unmodelled;
    // An empty answer leaves the value as it was, so it still goes through the checks below.
    if (auto converted = SLIDES_TRY(coerce_to_library_scalar(value, type_name, state.locale))) {
      value = std::move(*converted);
    }
  }
  // The object check against a declared class.
  const IrType* declared = find_named(frame.tables->declared_types, name);
  // A local without a declared type in the frame is not checked against the module variable it
  // hides.
  if (declared == nullptr && place.kind != VariablePlace::Kind::Local &&
      (place.kind == VariablePlace::Kind::Own || place.kind == VariablePlace::Kind::Public)) {
    if (const VariableSlot* const* slot = find_named(state.module_facts[place.module].declarations, name)) {
      declared = &(*slot)->type;
    }
  }
  if (declared != nullptr) value = SLIDES_TRY(check_object_type(state.types, *declared, std::move(value)));
  // The conversion to the declared kind, wherever the variable lives.
  const IrType* kind = nullptr;
  if (place.kind == VariablePlace::Kind::Local || place.kind == VariablePlace::Kind::None) {
    // For None this gives null, because locate_variable would have answered Local for a name with
    // a slot kind. A new name therefore takes its value unconverted.
    kind = frame_slot_kind(frame, name);
  } else {
    kind = find_named(state.module_facts[place.module].slot_kinds, name);
  }
  // Variant takes a value of any kind, so there is nothing to convert.
  if (kind != nullptr && kind->kind != IrTypeKind::Variant) {
    value = SLIDES_TRY(coerce_to_slot_kind(value, *kind, state.locale));
  }
  // The store comes last, after each step that can fail. None shares the Local case: assigning to
  // an unknown name creates a local.
  switch (place.kind) {
    case VariablePlace::Kind::Local:
    case VariablePlace::Kind::None:
      put_named(frame.locals, name, std::move(value));
      break;
    case VariablePlace::Kind::Own:
      put_named(state.own_variables(), name, std::move(value));
      break;
    case VariablePlace::Kind::Public:
      put_named(state.module_variables[place.module], name, std::move(value));
      break;
  }
  return go_on();
}

// Unlike assign_variable, this runs no property procedure, type check or conversion and cannot
// fail, so the caller must pass a value that already suits the variable.
void store_variable_by_name(RunState& state, std::string_view name, VbaValue value, CallFrame& frame) {
  if (VbaValue* local = find_named(frame.locals, name)) {
    *local = std::move(value);
    return;
  }
  if (VbaValue* member = find_instance_member(state, name)) {
    *member = std::move(value);
    return;
  }
  put_named(frame.locals, name, std::move(value));
}

// Answers a module number and a procedure index within it. Only the name is compared, so of a
// Property Get and Let with one name the first in the module is found.
std::optional<std::pair<size_t, size_t>> find_procedure(const RunState& state, std::string_view name) {
  const auto search = [&](size_t module) -> std::optional<size_t> {
    const auto& procedures = state.module(module).procedures;
    for (size_t p = 0; p < procedures.size(); ++p) {
      if (same_name(procedures[p].name, name)) return p;
    }
    return std::nullopt;
  };
  if (auto p = search(state.current_module)) return std::make_pair(state.current_module, *p);
  for (size_t m = 0; m < state.program.modules.size(); ++m) {
    // The current module was searched above whatever its kind; other modules take part only when
    // they are standard modules.
    if (m == state.current_module || state.module_kind(m) != ModuleKind::Standard) continue;
    if (auto p = search(m)) return std::make_pair(m, *p);
  }
  return std::nullopt;
}

// Goes by the declaration and not by a stored value, so it also holds for a variable that has no
// entry in the store yet.
bool module_declares_variable(const RunState& state, size_t module, std::string_view name) {
  return find_named(state.module_facts[module].declarations, name) != nullptr;
}

Flow<VbaValue> object_default_value(RunState& state, VbaValue value) {
  switch (value.kind()) {
    case ValueKind::ClassInstance: {
      const size_t module = static_cast<size_t>(value.class_instance().class_number);
      // Only modules of kind Class need a default member here; an instance of a module of another
      // kind is returned unchanged.
      if (state.module_kind(module) == ModuleKind::Class && !state.module(module).default_member) {
        return err(Stop(make_runtime_error(438)));
      }
      return value;
    }
    case ValueKind::HostObject: {
      // Without a host the answer is a fault, not a trappable error, so is_error() is false for
      // this Stop.
      if (state.host == nullptr) return err(Stop(Fault::host_op_pending_excel_host(describe_value(value))));
      return as_flow(state.host->get_default_member(value));
    }
    case ValueKind::FormControl: return form_control_default_value(state, value);
    case ValueKind::Dictionary: return err(Stop(make_runtime_error(450)));
    case ValueKind::RegExp: {
      const RegExpRef ref = value.regexp();
      switch (ref.sub_kind) {
        // A Match is read through its Value member with no arguments; the other three kinds end in
        // a fault that names the feature.
        case RegExpSubKind::Match: return as_flow(access_regexp_member(value, "Value", {}, nullptr, state.locale));
        case RegExpSubKind::RegExp: return err(Stop(Fault::language_feature_pending("RegExp-default-value")));
        case RegExpSubKind::MatchCollection:
          return err(Stop(Fault::language_feature_pending("MatchCollection-default-value")));
        case RegExpSubKind::SubMatches:
          return err(Stop(Fault::language_feature_pending("SubMatches-default-value")));
      }
      return value;
    }
    default: return value;
  }
}

}  // namespace slides::vba
