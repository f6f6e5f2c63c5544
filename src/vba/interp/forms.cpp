// The model of UserForms: control names and layouts from the run environment,
// the values written on a form instance, control values, and the Controls
// collection's names.
#include "vba/interp/forms.h"

#include <cmath>

#include "base/format.h"
#include "vba/interp/operands.h"
#include "vba/interp/variables.h"

namespace slides::vba {

namespace {

// Scans all keys because names must match by same_name, not by the map's own key order; the first
// match wins. The pointer refers into the map, so it must not be kept past a change to the map.
template <class Map>
auto find_by_module_name(const Map& map, std::string_view name) -> decltype(&map.begin()->second) {
  for (const auto& [key, value] : map) {
    if (same_name(key, name)) return &value;
  }
  return nullptr;
}

// Both list class codes have already been merged into List, so either one is reported as a
// ComboBox here.
FormControlType control_type_of(FormControlClass control_class) {
  switch (control_class) {
    case FormControlClass::TextBox: return FormControlType::TextBox;
    case FormControlClass::Label: return FormControlType::Label;
    case FormControlClass::CheckBox: return FormControlType::CheckBox;
    case FormControlClass::List: return FormControlType::ComboBox;
    case FormControlClass::CommandButton: return FormControlType::CommandButton;
    case FormControlClass::Frame: return FormControlType::Frame;
    case FormControlClass::Other: return FormControlType::Other;
  }
  return FormControlType::Other;
}

}  // namespace

// Codes 24 and 25 share the List class and thus all list behaviour. Unlisted codes become Other,
// the same class that callers use for a control without a layout.
FormControlClass control_class_of(uint16_t class_code) {
  switch (class_code) {
    case 23: return FormControlClass::TextBox;
    case 21: return FormControlClass::Label;
    case 26: return FormControlClass::CheckBox;
    case 24:
    case 25: return FormControlClass::List;
    case 17: return FormControlClass::CommandButton;
    case 14: return FormControlClass::Frame;
    default: return FormControlClass::Other;
  }
}

// Callers should check the kind first: a value of another kind gives a default key and no error,
// which cannot be told apart from a real key.
FormKey form_key_of(const VbaValue& value) {
  switch (value.kind()) {
    case ValueKind::UserForm: return FormKey{static_cast<size_t>(value.user_form().form), value.user_form().instance};
    case ValueKind::FormControls:
      return FormKey{static_cast<size_t>(value.form_controls().form), value.form_controls().instance};
    case ValueKind::FormControl:
      return FormKey{static_cast<size_t>(value.form_control().form), value.form_control().instance};
    default: return FormKey{};
  }
}

std::optional<FormKey> running_form(const RunState& state) {
  if (state.module_kind(state.current_module) != ModuleKind::Form) return std::nullopt;
  // The instance context counts only if it belongs to the module now running. Otherwise the key
  // carries no instance and refers to the form by its module alone.
  if (state.instance_context && state.instance_context->module == state.current_module) {
    return FormKey{state.current_module, state.instance_context->id};
  }
  return FormKey{state.current_module, std::nullopt};
}

// The list of declared names decides whether a control exists, whatever the layout holds. The
// result is the lower-case name.
std::optional<std::string> find_form_state(const RunState& state, size_t form_module, std::string_view name) {
  const auto* names = find_by_module_name(state.environment.form_control_lists, state.module_entry(form_module).name);
  if (names == nullptr) return std::nullopt;
  for (const std::string& control : *names) {
    if (same_name(control, name)) return lower_name(control);
  }
  return std::nullopt;
}

const FormLayout* find_form_layout(const RunState& state, size_t form_module) {
  return find_by_module_name(state.environment.form_layouts, state.module_entry(form_module).name);
}

// Null means either that the form has no layout or that the layout lacks the control; callers
// treat both alike.
const FormControlLayout* find_form_control(const RunState& state, size_t form_module, std::string_view name) {
  const FormLayout* layout = find_form_layout(state, form_module);
  if (layout == nullptr) return nullptr;
  for (const FormControlLayout& control : layout->controls) {
    if (same_name(control.name, name)) return &control;
  }
  return nullptr;
}

// Existence comes from the declared names and the type from the layout, so a declared control
// without a layout still gets a value, of type Other.
std::optional<VbaValue> make_form_control_value(const RunState& state, const FormKey& form, std::string_view name) {
  if (!find_form_state(state, form.module, name)) return std::nullopt;
  const FormControlLayout* layout = find_form_control(state, form.module, name);
  const FormControlClass control_class = layout == nullptr ? FormControlClass::Other : control_class_of(layout->class_code);
  return VbaValue::form_control(FormControlRef{form.module, form.instance, std::string(name), control_type_of(control_class)});
}

// No result means the form has no layout, while an empty list means nothing matched. Names keep
// the layout's order, which gives positions their meaning in control_name_at_index.
std::optional<std::vector<std::string>> list_form_control_names(const RunState& state, size_t form_module,
                                                                const std::optional<std::string>& container) {
  const FormLayout* layout = find_form_layout(state, form_module);
  if (layout == nullptr) return std::nullopt;
  std::vector<std::string> names;
  for (const FormControlLayout& control : layout->controls) {
    // Only direct children of the container match. Controls nested deeper, or without a parent,
    // are left out when a container is given.
    if (!container || (control.parent && same_name(*control.parent, *container))) names.push_back(control.name);
  }
  return names;
}

Flow<std::string> control_name_at_index(const RunState& state, size_t form_module,
                                        const std::optional<std::string>& container, int64_t position) {
  const std::vector<std::string> names = list_form_control_names(state, form_module, container).value_or(std::vector<std::string>());
  // Positions start at 0, so three names accept 0 to 2. A missing layout was turned into an empty
  // list above, so every position then fails with this error.
  if (position < 0 || static_cast<uint64_t>(position) >= names.size()) {
    return err(Stop(VbaError{-2147024809, "Invalid argument."}));
  }
  return names[static_cast<size_t>(position)];
}

// A name that is already known is passed through without a search. Otherwise wanted must be in
// lower case, because only the declared side is lowered; the result keeps the declared spelling.
std::optional<std::string> declared_control_name(std::optional<std::string> known, const RunState& state,
                                                 size_t form_module, std::string_view wanted) {
  if (known) return known;
  const auto* names = find_by_module_name(state.environment.form_control_lists, state.module_entry(form_module).name);
  if (names == nullptr) return std::nullopt;
  for (const std::string& control : *names) {
    if (lower_name(control) == wanted) return control;
  }
  return std::nullopt;
}

VariableMap& form_property_store(RunState& state, const FormKey& form) {
  if (form.instance) {
    auto it = state.class_instances.find(*form.instance);
    if (it == state.class_instances.end()) {
      // The instance's entry is created on first use, so a property can be written before anything
      // else has registered the instance.
      it = state.class_instances.emplace(*form.instance, ClassInstance{form.module, {}}).first;
    }
    return it->second.members;
  }
  // Without an instance, properties live among the module's own variables, which is why their keys
  // carry a "#" or a dot.
  return state.module_variables[form.module];
}

// A Double counts only when it has no fraction: 3.0 gives 3, while 3.5, NaN and the infinities
// give nothing. Kinds other than Integer, Long and Double give nothing either.
std::optional<int64_t> whole_number_of(const VbaValue& value) {
  if (value.is(ValueKind::Integer)) return value.as_integer();
  if (value.is(ValueKind::Long)) return value.as_long();
  if (value.is(ValueKind::Double)) {
    const double x = value.as_double();
    if (!std::isfinite(x) || x - std::trunc(x) != 0) return std::nullopt;
    // The literal rounds up to 2^63 as a double, one above the largest int64_t. Clamping here
    // avoids a cast that would be undefined for such values.
    if (x >= 9223372036854775807.0) return INT64_MAX;
    if (x <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(x);
  }
  return std::nullopt;
}

// Looks only at the head of the path. An empty answer means that the head does not name a form; it
// is not an error.
Flow<std::optional<FormKey>> resolve_form_reference(RunState& state, const IrPath& path, CallFrame& frame) {
  using Answer = std::optional<FormKey>;
  if (path.empty()) return Answer();
  const IrPathSegment& head = path[0];
  if (head.kind == PathSegmentKind::RootValue) {
    const VbaValue value = SLIDES_TRY(read_operand(state, head.value, frame));
    if (value.is(ValueKind::UserForm)) return Answer(form_key_of(value));
    return Answer();
  }
  if (head.kind != PathSegmentKind::RootName) return Answer();
  if (head.name.size() == 2 && same_name(head.name, "me")) return Answer(running_form(state));
  // Variables are tried before form modules, so a variable with a form's name hides that form even
  // when its value is not a form.
  if (auto value = SLIDES_TRY(read_variable_by_name(state, head.name, frame))) {
    if (value->is(ValueKind::UserForm)) return Answer(form_key_of(*value));
    // A class instance also counts as a form if its class number is that of a form module; its
    // object number then serves as the instance in the key.
    if (value->is(ValueKind::ClassInstance) && !value->class_instance().view_class) {
      const size_t module = static_cast<size_t>(value->class_instance().class_number);
      if (state.module_kind(module) == ModuleKind::Form) return Answer(FormKey{module, value->class_instance().object_number});
    }
    return Answer();
  }
  for (size_t m = 0; m < state.program.modules.size(); ++m) {
    if (state.module_kind(m) == ModuleKind::Form && same_name(state.module_entry(m).name, head.name)) {
      // A bare form name gives a key without an instance, so its properties go to the module's
      // variables.
      return Answer(FormKey{m, std::nullopt});
    }
  }
  return Answer();
}

}  // namespace slides::vba
