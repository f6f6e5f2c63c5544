// Paths on class instances (member variables, methods and property procedures,
// the default member, interface views), Show on a form instance, qualified
// constants and module-qualified procedures.
#include "base/format.h"
#include "vba/interp/calls.h"
#include "vba/interp/capability_gate.h"
#include "vba/interp/declared_types.h"
#include "vba/interp/forms.h"
#include "vba/interp/operands.h"
#include "vba/interp/paths.h"
#include "vba/interp/slot_coercion.h"
#include "vba/interp/subscripts.h"
#include "vba/interp/variables.h"

namespace slides::vba {

namespace {

// The kinds that a path without an assignment may call. Sub belongs here because a call statement
// goes through the same lookup as a read.
bool is_read_kind(ProcedureKind kind) {
  return kind == ProcedureKind::Sub || kind == ProcedureKind::Function || kind == ProcedureKind::PropertyGet;
}

// The head's value: a name through resolve_name (so Me in a class module is the
// running instance), an operand read; none for other heads and unknown names.
Flow<std::optional<VbaValue>> instance_head(RunState& state, const IrPath& path, CallFrame& frame) {
  if (path.empty()) return std::optional<VbaValue>();
  if (path[0].kind == PathSegmentKind::RootName) return resolve_name(state, path[0].name, frame);
  if (path[0].kind == PathSegmentKind::RootValue) {
    return std::optional<VbaValue>(SLIDES_TRY(read_operand(state, path[0].value, frame)));
  }
  return std::optional<VbaValue>();
}

// Returns a pointer into the module's own list, or null. A private variable counts as absent, so
// outside code cannot tell it from a missing one.
const VariableSlot* public_member_declaration(const IrModule& module, std::string_view member) {
  for (const VariableSlot& slot : module.variables) {
    if (slot.is_public && same_name(slot.name, member)) return &slot;
  }
  return nullptr;
}

// Matches a procedure of any kind, private ones included; it is used to let a procedure take
// precedence over a member variable of the same name.
bool has_procedure_named(const IrModule& module, std::string_view name) {
  for (const IrProcedure& procedure : module.procedures) {
    if (same_name(procedure.name, name)) return true;
  }
  return false;
}

// The answer is a position in the program's module list. The kind of module is not looked at, so
// callers test it themselves before using the module as a qualifier.
std::optional<size_t> find_module_by_name(const RunState& state, std::string_view name) {
  for (size_t m = 0; m < state.program.modules.size(); ++m) {
    if (same_name(state.module_entry(m).name, name)) return m;
  }
  return std::nullopt;
}

// The argument operands of a class procedure called through a path.
const std::vector<IrOperand>* class_call_operands(const ir::CallMember& instruction) {
  const IrPath& path = instruction.path;
  // Arguments on the instruction win over those inside the path. Otherwise they come from obj(i),
  // which calls the default member, or from obj.m(i). Null means the call has no positional
  // arguments.
  if (!instruction.args.empty()) return &instruction.args;
  if (path.size() == 2 && path[1].kind == PathSegmentKind::CallArgs) return &path[1].args;
  if (path.size() >= 3 && path[2].kind == PathSegmentKind::CallArgs) return &path[2].args;
  return nullptr;
}

}  // namespace

// Picks a procedure by name, kind and parameter count, and returns its position in the module's
// list. An exact match ends the search; otherwise the first acceptable near match is used, so
// declaration order matters only among near matches. When nothing fits, the error is 438 with a
// text that tells the cases apart.
Flow<size_t> resolve_class_member(RunState& state, size_t module, std::optional<uint64_t> interface_module,
                                  std::string_view member, size_t argument_count, bool is_assignment, bool is_set,
                                  std::string_view path_text) {
  std::string key(member);
  // Through an interface view only the implementing procedures are visible: member Area seen
  // through IShape is looked up as IShape_Area, and a plain Area in the class is not considered.
  if (interface_module) key = fill("{}_{}", state.module_entry(*interface_module).name, member);
  const auto& procedures = state.module(module).procedures;
  std::optional<size_t> fallback;
  for (size_t p = 0; p < procedures.size(); ++p) {
    const IrProcedure& procedure = procedures[p];
    if (!same_name(procedure.name, key)) continue;
    if (!is_assignment) {
      // A read prefers a readable procedure with exactly the given number of arguments. Failing
      // that, the first procedure of this name is taken whatever its count, so a call that leaves
      // out arguments still finds its target.
      if (is_read_kind(procedure.kind) && procedure.parameters.size() == argument_count) return p;
      if (!fallback) fallback = p;
      continue;
    }
    // A property's assigned value is its last parameter, hence the extra one: obj.Item(3) = v has
    // one argument and needs a procedure with two parameters. Another count is never accepted for
    // an assignment.
    if (procedure.parameters.size() != argument_count + 1) continue;
    const ProcedureKind wanted = is_set ? ProcedureKind::PropertySet : ProcedureKind::PropertyLet;
    if (procedure.kind == wanted) return p;
    // Set looks for Property Set and a plain assignment for Property Let; when only the other kind
    // exists with the right count, it is used.
    if (!fallback && (procedure.kind == ProcedureKind::PropertyLet || procedure.kind == ProcedureKind::PropertySet)) {
      fallback = p;
    }
  }
  if (fallback) return *fallback;
  const std::string& class_name = state.module_entry(module).name;
  // The interface case is tested before the form case, so a form seen through an interface is
  // reported by the missing interface member.
  if (interface_module) {
    const std::string& interface_name = state.module_entry(*interface_module).name;
    return err(Stop(VbaError{438, fill("{} реализует {}, но члена {}_{} в нём нет: {}", class_name, interface_name,
                                       interface_name, member, path_text)}));
  }
  if (state.module_kind(module) == ModuleKind::Form) {
    return err(Stop(VbaError{
        438, fill("свойства САМОЙ формы этот редактор не моделирует (их набор не сверен ни с одной живой "
                  "библиотекой): {} у {}",
                  member, path_text)}));
  }
  return err(Stop(VbaError{438, fill("the class has no member named {}: {}", member, path_text)}));
}

// Turns a path on a class instance into a concrete procedure of a concrete object. An empty answer
// means the head is not an instance and the path belongs elsewhere. Once the head is an instance,
// an unsupported shape or an unknown member stops the program instead.
Flow<std::optional<ClassMemberCall>> resolve_class_instance_member(RunState& state, const IrPath& path,
                                                                   CallFrame& frame, bool is_assignment,
                                                                   bool is_set) {
  auto head = SLIDES_TRY(instance_head(state, path, frame));
  if (!head || !head->is(ValueKind::ClassInstance)) return std::optional<ClassMemberCall>();
  const ClassInstanceRef ref = head->class_instance();
  const size_t module = static_cast<size_t>(ref.class_number);
  const Fault refused = Fault::language_feature_pending(fill("class-instance-path:{}", render_ir_path(path)));
  std::string member;
  size_t count = 0;
  if (path.size() == 2 && path[1].kind == PathSegmentKind::DotMember) {
    member = path[1].name;
  } else if (path.size() == 2 && path[1].kind == PathSegmentKind::CallArgs) {
    // obj(i) names no member, so the class must declare a default one; without it the path is
    // refused. The parenthesised arguments become the arguments of that member.
    if (!state.module(module).default_member) return err(Stop(refused));
    member = *state.module(module).default_member;
    count = path[1].args.size();
  } else if (path.size() == 3 && path[1].kind == PathSegmentKind::DotMember &&
             path[2].kind == PathSegmentKind::CallArgs) {
    member = path[1].name;
    count = path[2].args.size();
  } else {
    return err(Stop(refused));
  }
  // The interface view travels with the reference, so the same object can resolve one member name
  // to different procedures depending on the variable it is reached through.
  const size_t procedure = SLIDES_TRY(
      resolve_class_member(state, module, ref.view_class, member, count, is_assignment, is_set, render_ir_path(path)));
  return std::optional<ClassMemberCall>(ClassMemberCall{module, procedure, ref.object_number, count});
}

// Finds the object and the member key for obj.m when m is a public variable of the class. The
// shape is tested before the head is read, so other paths cost no evaluation. A reference seen
// through an interface is declined, since its members are looked up as procedures.
Flow<std::optional<std::pair<uint64_t, std::string>>> class_member_variable_target(RunState& state,
                                                                                   const IrPath& path,
                                                                                   CallFrame& frame) {
  using Target = std::optional<std::pair<uint64_t, std::string>>;
  if (path.size() != 2 || path[1].kind != PathSegmentKind::DotMember) return Target();
  auto head = SLIDES_TRY(instance_head(state, path, frame));
  if (!head || !head->is(ValueKind::ClassInstance) || head->class_instance().view_class) return Target();
  const ClassInstanceRef ref = head->class_instance();
  const IrModule& module = state.module(static_cast<size_t>(ref.class_number));
  const std::string& member = path[1].name;
  // A procedure of this name wins over the variable, so the path is left to the procedure lookup.
  if (has_procedure_named(module, member)) return Target();
  const VariableSlot* declaration = public_member_declaration(module, member);
  if (declaration == nullptr) return Target();
  // A declared type that cannot be resolved stops the program here, for reads as well as writes,
  // instead of letting a value of unknown kind through.
  if (!resolve_object_kind(state.types, declaration->type)) {
    return err(Stop(Fault::language_feature_pending(
        fill("unmodelled-declared-type: {} As {}", member, declaration->type.name))));
  }
  // The object is passed on by number and the member by its lowered name, which is the key the
  // instance's values are read and written under.
  return Target(std::make_pair(ref.object_number, lower_name(member)));
}

Flow<bool> path_step_class_member_variable(RunState& state, const ir::CallMember& instruction, CallFrame& frame) {
  auto target = SLIDES_TRY(class_member_variable_target(state, instruction.path, frame));
  if (!target) return false;
  const auto& [id, member] = *target;
  if (!instruction.assign) {
    // A member that has no stored value yet reads as Empty.
    const VbaValue* value = find_named(state.instance(id).members, member);
    complete_with(instruction, frame, value != nullptr ? *value : VbaValue::empty());
    return true;
  }
  VbaValue value = SLIDES_TRY(read_operand(state, instruction.assign->value, frame));
  // The right-hand side has just been read and may have run code, so the instance is looked up by
  // its number here and again at the write, and no reference to it is kept in between.
  const size_t module = state.instance(id).module;
  if (const VariableSlot* declaration = public_member_declaration(state.module(module), member)) {
    // A Variant member takes the value as it is. Any other declared type goes through the object
    // check and then the conversion, and either may stop the program before the member changes.
    if (declaration->type.kind != IrTypeKind::Variant) {
      value = SLIDES_TRY(check_object_type(state.types, declaration->type, std::move(value)));
      const std::optional<size_t> saved = state.types.current_module;
      // The declared type name must be resolved as the class's module sees it, not as the caller's
      // does, so the current module is switched for this one call. Nothing between the switch and
      // the restore can return early; a step added there must keep that true, or later lookups
      // would run in the wrong module.
      state.types.current_module = module;
      const IrType kind = resolve_slot_kind(state.types, declaration->type);
      state.types.current_module = saved;
      value = SLIDES_TRY(coerce_to_slot_kind(value, kind, state.locale));
    }
  }
  put_named(state.instance(id).members, member, std::move(value));
  return true;
}

// Handles f.Show where f holds a form instance. The name and shape are tested first, so the head
// is read only for a path that really ends in Show.
Flow<bool> path_step_form_instance_show(RunState& state, const ir::CallMember& instruction, CallFrame& frame) {
  const IrPath& path = instruction.path;
  if (instruction.assign || path.size() != 2 || path[1].kind != PathSegmentKind::DotMember ||
      !same_name(path[1].name, "show")) {
    return false;
  }
  std::optional<VbaValue> head;
  if (path[0].kind == PathSegmentKind::RootName) {
    head = SLIDES_TRY(resolve_name(state, path[0].name, frame));
  } else if (path[0].kind == PathSegmentKind::RootValue) {
    head = SLIDES_TRY(read_operand(state, path[0].value, frame));
  }
  // The head must be an instance held directly: an empty name, another kind of value and an
  // interface view are all declined, and so is an instance of an ordinary class, whose own Show
  // procedure is then left to the class lookup.
  if (!head || !head->is(ValueKind::ClassInstance) || head->class_instance().view_class) return false;
  const size_t module = static_cast<size_t>(head->class_instance().class_number);
  if (state.module_kind(module) != ModuleKind::Form) return false;
  // The object number in the key makes this the very instance the variable holds, so two instances
  // of one form module stay separate.
  VbaValue shown = SLIDES_TRY(show_form(state, FormKey{module, head->class_instance().object_number}));
  complete_with(instruction, frame, std::move(shown));
  return true;
}

// Calls a method or property procedure on an instance. The target is resolved before any argument
// is read, so an unknown member stops the program without running argument code. The arguments are
// then gathered in the order positional, named, assigned value.
Flow<bool> path_step_class_procedure(RunState& state, const ir::CallMember& instruction, CallFrame& frame) {
  const bool is_assignment = instruction.assign.has_value();
  auto target = SLIDES_TRY(resolve_class_instance_member(state, instruction.path, frame, is_assignment,
                                                        is_assignment && instruction.assign->is_set));
  if (!target) return false;
  std::vector<VbaValue> arguments;
  if (const std::vector<IrOperand>* operands = class_call_operands(instruction)) {
    arguments = SLIDES_TRY(read_operands(state, *operands, frame));
  }
  if (!instruction.named_args.empty()) {
    const IrProcedure& callee = state.module(target->module).procedures[target->procedure];
    for (const IrNamedArgument& named : instruction.named_args) {
      std::optional<size_t> position;
      for (size_t p = 0; p < callee.parameters.size(); ++p) {
        if (same_name(callee.parameters[p], named.name)) {
          position = p;
          break;
        }
      }
      if (!position) {
        return err(Stop(Fault::language_feature_pending(
            fill("named-argument-not-found:{} in {}", named.name, render_ir_path(instruction.path)))));
      }
      // A named argument goes to its parameter's position, and the gap before it is marked as
      // missing. With parameters a, b, c, the call m(1, c:=3) grows the list from one entry to
      // three: 1, missing, 3.
      if (arguments.size() <= *position) arguments.resize(*position + 1, VbaValue::missing());
      arguments[*position] = SLIDES_TRY(read_operand(state, named.value, frame));
    }
  }
  // The assigned value goes last, matching the extra parameter the lookup asked for: obj.Item(3) =
  // v passes 3 and then v.
  if (is_assignment) arguments.push_back(SLIDES_TRY(read_operand(state, instruction.assign->value, frame)));
  VbaValue result = SLIDES_TRY(call_in_instance(state, InstanceContext{target->module, target->instance},
                                                target->module, target->procedure, std::move(arguments)));
  if (!is_assignment) complete_with(instruction, frame, std::move(result));
  return true;
}

// Reads Enum.Member, Module.Constant and Module.variable. Enumerations are searched first, so an
// enumeration hides a module of the same name. Me is left out because it stands for the running
// module or instance, not for a qualifier.
Flow<bool> path_step_qualified_constant(RunState& state, const ir::CallMember& instruction, CallFrame& frame) {
  const IrPath& path = instruction.path;
  if (instruction.assign || path.size() != 2 || path[0].kind != PathSegmentKind::RootName ||
      path[1].kind != PathSegmentKind::DotMember || same_name(path[0].name, "me")) {
    return false;
  }
  const std::string& root = path[0].name;
  const std::string& member = path[1].name;
  // An enumeration: the current module's first, then every module's in order.
  std::vector<size_t> order{state.current_module};
  // The current module is listed a second time here, which changes nothing: its enumerations have
  // already been tried by then.
  for (size_t m = 0; m < state.program.modules.size(); ++m) order.push_back(m);
  for (size_t m : order) {
    for (const IrEnum& e : state.module(m).enums) {
      if (!same_name(e.name, root)) continue;
      for (const std::string& name : e.members) {
        if (!same_name(name, member)) continue;
        // The enumeration lists only its members' names; their values are kept among the constants
        // of the module that declares it.
        for (const ConstEntry& entry : state.module_constants[m]) {
          if (same_name(entry.name, member)) {
            complete_with(instruction, frame, entry.value);
            return true;
          }
        }
      }
      // The first enumeration with this name settles the search. If it yields no value for the
      // member, the path is declined, and neither a later enumeration nor a module of the same
      // name is tried.
      return false;
    }
  }
  const auto module = find_module_by_name(state, root);
  if (!module) return false;
  const ModuleKind kind = state.module_kind(*module);
  // Only standard and document modules act as qualifiers here; a class or form name is declined.
  if (kind != ModuleKind::Standard && kind != ModuleKind::Document) return false;
  for (const ConstEntry& entry : state.module_constants[*module]) {
    if (entry.is_public && same_name(entry.name, member)) {
      complete_with(instruction, frame, entry.value);
      return true;
    }
  }
  // A variable is read only if the module both declares it and holds a value for it; otherwise the
  // path is declined.
  if (module_declares_variable(state, *module, member)) {
    if (const VbaValue* value = find_named(state.module_variables[*module], member)) {
      complete_with(instruction, frame, *value);
      return true;
    }
  }
  return false;
}

// Calls Module.Procedure, or a procedure of the running module through Me. The shapes accepted are
// the qualifier with one member, optionally followed by parenthesised arguments.
Flow<bool> path_step_qualified_procedure(RunState& state, const ir::CallMember& instruction, CallFrame& frame) {
  const IrPath& path = instruction.path;
  if (path.empty() || path.size() > 3 || path[0].kind != PathSegmentKind::RootName) return false;
  size_t module = 0;
  // Me takes the current module whatever its kind, so it skips the test that a written module name
  // has to pass.
  if (path[0].name.size() == 2 && same_name(path[0].name, "me")) {
    module = state.current_module;
  } else {
    const auto found = find_module_by_name(state, path[0].name);
    if (!found) return false;
    const ModuleKind kind = state.module_kind(*found);
    if (kind != ModuleKind::Standard && kind != ModuleKind::Document) return false;
    module = *found;
  }
  size_t count = 0;
  if (path.size() == 1 || path[1].kind != PathSegmentKind::DotMember) return false;
  if (path.size() == 3) {
    if (path[2].kind != PathSegmentKind::CallArgs) return false;
    count = path[2].args.size();
  }
  const std::string& member = path[1].name;
  const auto& procedures = state.module(module).procedures;
  std::optional<size_t> chosen;
  std::optional<size_t> fallback;
  for (size_t p = 0; p < procedures.size() && !chosen; ++p) {
    const IrProcedure& procedure = procedures[p];
    if (!same_name(procedure.name, member)) continue;
    if (instruction.assign) {
      // A module's property has no arguments of its own here, so its Let or Set must have exactly
      // one parameter, the assigned value.
      if ((procedure.kind == ProcedureKind::PropertyLet || procedure.kind == ProcedureKind::PropertySet) &&
          procedure.parameters.size() == 1) {
        chosen = p;
      }
      continue;
    }
    if (is_read_kind(procedure.kind) && procedure.parameters.size() == count) chosen = p;
    if (!fallback) fallback = p;
  }
  // A read with no exact match uses the first procedure of that name, whatever its parameter
  // count. An assignment gets no such near match.
  if (!chosen && !instruction.assign) chosen = fallback;
  // The choice is made before any operand is read, so declining leaves no side effects behind.
  if (!chosen) return false;
  std::vector<VbaValue> arguments = SLIDES_TRY(read_operands(state, instruction.args, frame));
  if (instruction.assign) arguments.push_back(SLIDES_TRY(read_operand(state, instruction.assign->value, frame)));
  VbaValue result = SLIDES_TRY(call_user_procedure(state, module, *chosen, std::move(arguments)));
  if (!instruction.assign) complete_with(instruction, frame, std::move(result));
  return true;
}

}  // namespace slides::vba
