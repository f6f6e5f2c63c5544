// UserForms inside a run: the designs come from the run environment (control
// names and layouts per form module); a form has no window, so what macro code
// writes on a form or a control is kept in the form instance's store and read
// back, what was never written comes from the layout, and what neither answers
// stops the run. A run without designs (the presentation host's) has forms with
// no controls.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vba/interp/state.h"
#include "vba/interp/stop.h"

namespace slides::vba {

// The class of a control, from its layout's class code.
enum class FormControlClass : uint8_t { TextBox = 0, Label = 1, CheckBox = 2, List = 3, CommandButton = 4, Frame = 5, Other = 6 };
FormControlClass control_class_of(uint16_t class_code);

// The form key of a UserForm value, a control or a Controls value.
FormKey form_key_of(const VbaValue& value);
// The form instance whose code runs in a UserForm module: the running instance
// of that module, else its default form. None outside a UserForm module.
std::optional<FormKey> running_form(const RunState& state);

// The control name of the form as declared, lower-cased, when the form lists it.
std::optional<std::string> find_form_state(const RunState& state, size_t form_module, std::string_view name);
// The control's layout, when the form has a layout with that control.
const FormControlLayout* find_form_control(const RunState& state, size_t form_module, std::string_view name);
const FormLayout* find_form_layout(const RunState& state, size_t form_module);
// The form-control value of a control name of the form (the name as passed).
std::optional<VbaValue> make_form_control_value(const RunState& state, const FormKey& form, std::string_view name);
// The control names of a form's layout, all or those inside one container.
std::optional<std::vector<std::string>> list_form_control_names(const RunState& state, size_t form_module,
                                                                const std::optional<std::string>& container);
// The control at a zero-based position, or error -2147024809 "Invalid argument.".
Flow<std::string> control_name_at_index(const RunState& state, size_t form_module,
                                        const std::optional<std::string>& container, int64_t position);
// The declared spelling of a control name of a form module.
std::optional<std::string> declared_control_name(std::optional<std::string> known, const RunState& state,
                                                 size_t form_module, std::string_view wanted);

// The store of a form instance's properties and variables.
VariableMap& form_property_store(RunState& state, const FormKey& form);

// Reads, writes or calls a member of a control; none when the name is no
// control of the form.
Flow<std::optional<VbaValue>> access_form_control_member(RunState& state, const FormKey& form,
                                                         std::string_view control, std::string_view member,
                                                         const std::vector<VbaValue>& arguments,
                                                         const VbaValue* assigned);
// The form's own members (Caption, Width, Show, Hide, Font.Size, ...).
bool is_builtin_form_member(const RunState& state, size_t form_module, std::string_view member);
Flow<VbaValue> access_form_property(RunState& state, const FormKey& form, std::string_view member,
                                    const VbaValue* assigned);
// Shows a form: loads it, applies the host's scripted answers, runs the handler.
Flow<VbaValue> show_form(RunState& state, const FormKey& form);
// The default value of a form control (Caption of a label, Value of a text or list box).
Flow<VbaValue> form_control_default_value(RunState& state, const VbaValue& control);
// The form a path's root names: a UserForm value, Me in form code, a variable
// holding a form or a form instance, or a form module's name; none otherwise.
Flow<std::optional<FormKey>> resolve_form_reference(RunState& state, const IrPath& path, CallFrame& frame);
// The form-control values of a Controls collection that a For Each walks; none
// when the path is no Controls collection or the form has no layout.
Flow<std::optional<std::vector<VbaValue>>> path_form_controls(RunState& state, const IrPath& path, CallFrame& frame);

// Whole numbers of the Controls collection: an Integer, a Long or a Double
// without a fraction.
std::optional<int64_t> whole_number_of(const VbaValue& value);

}  // namespace slides::vba
