// Erase, New, As New declarations, and Load and Unload of forms.
#include "vba/interp/forms.h"
#include "vba/interp/frame.h"
#include "vba/interp/instructions.h"
#include "vba/interp/objects.h"
#include "vba/interp/operands.h"
#include "vba/runtime/arrays.h"

namespace slides::vba {

Status execute_erase_arrays(RunState&, const ir::EraseArrays& instruction, CallFrame& frame) {
  for (const std::string& name : instruction.names) {
    // Searches the frame's locals and no other scope. A name not found there is an unbound-name
    // fault, and a value that is no array gives error 13. Arrays listed before the failing name
    // stay erased.
    VbaValue* local = find_named(frame.locals, name);
    if (local == nullptr) return err(Stop(Fault::unbound_name(name)));
    if (!local->is(ValueKind::Array)) return err(Stop(make_runtime_error(13)));
    erase_array(*local);
  }
  return go_on();
}

Status execute_new_object(RunState& state, const ir::NewObject& instruction, CallFrame& frame) {
  // The object is made before the temporary is bound, so a class that cannot be created leaves the
  // destination unchanged.
  VbaValue object = SLIDES_TRY(make_new_object(state, instruction.class_name));
  bind_temporary(frame, instruction.dest, std::move(object));
  return go_on();
}

Status execute_declare_as_new(RunState&, const ir::DeclareAsNew& instruction, CallFrame& frame) {
  // Records which class belongs to the variable and makes no object; the declaration itself runs
  // no code of the class.
  put_named(frame.auto_instance_classes, instruction.variable, instruction.class_name);
  return go_on();
}

Status execute_load_form(RunState& state, const ir::LoadForm& instruction, CallFrame& frame) {
  // One fault, named after the statement, serves all the ways in which the name can fail to be a
  // form.
  const Fault not_a_form = Fault::unknown_procedure(instruction.unload ? "Unload" : "Load");
  std::optional<FormKey> form;
  if (instruction.form.size() == 2 && same_name(instruction.form, "me")) {
    // Me stands for the form whose code is running; outside a form there is none, and the
    // statement fails.
    form = running_form(state);
    if (!form) return err(Stop(not_a_form));
  } else {
    // A value held under the name goes before a module of that name. An instance of a form class
    // gives a key with its own object number, so that exact instance is meant.
    auto value = SLIDES_TRY(resolve_name(state, instruction.form, frame));
    if (value && value->is(ValueKind::ClassInstance)) {
      const size_t module = static_cast<size_t>(value->class_instance().class_number);
      if (state.module_kind(module) != ModuleKind::Form) return err(Stop(not_a_form));
      form = FormKey{module, value->class_instance().object_number};
    } else if (value && value->is(ValueKind::UserForm)) {
      form = FormKey{static_cast<size_t>(value->user_form().form), value->user_form().instance};
    } else {
      // Reached when the name gave neither kind of form value. The key then carries no instance
      // number, just the module. The first module with the name decides: if it is no form, the
      // search ends in the fault.
      for (size_t m = 0; m < state.program.modules.size() && !form; ++m) {
        if (same_name(state.module_entry(m).name, instruction.form)) {
          if (state.module_kind(m) != ModuleKind::Form) return err(Stop(not_a_form));
          form = FormKey{m, std::nullopt};
        }
      }
    }
  }
  if (!form) return err(Stop(not_a_form));
  return load_or_unload_form(state, *form, instruction.unload);
}

}  // namespace slides::vba
