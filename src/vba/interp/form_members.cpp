// The members of a UserForm and of its controls, and showing a form with the
// host's scripted answers.
#include <cmath>

#include "base/format.h"
#include "base/text.h"
#include "vba/interp/calls.h"
#include "vba/interp/forms.h"
#include "vba/interp/objects.h"
#include "vba/runtime/coerce.h"
#include "vba/runtime/value_text.h"

namespace slides::vba {

namespace {

// is_builtin_form_member compares these with a lower-cased name, so a new entry must be in lower
// case or it will never match. Members under "font." are not listed because that function accepts
// them by prefix.
constexpr std::string_view kFormMembers[] = {"show", "hide", "name", "caption", "left", "top",
                                             "width", "height", "tag", "visible", "startupposition"};

const std::string& form_name(const RunState& state, const FormKey& form) { return state.module_entry(form.module).name; }

// The last outcome of a property read, reached when there is no stored value, no layout value and
// no default. The fault text keeps the member as the caller wrote it.
Fault layout_not_read(const RunState& state, const FormKey& form, std::string_view member) {
  return Fault::language_feature_pending(fill("form-property-from-layout-not-read: {}.{}", form_name(state, form), member));
}

// The list of a list control (empty when it has none).
std::vector<VbaValue>& control_list(RunState& state, const FormKey& form, const std::string& control) {
  // The lookup inserts an empty list when the control has none yet, so only AddItem goes through
  // here. Reads use find instead and leave the state unchanged.
  return state.control_lists[std::make_pair(form, control)];
}

// No answer means the member is not a list method, and the caller goes on to stored and layout
// values. A handled call without a result answers an Empty value instead, so the two cases stay
// apart. The control name must already be in lower case because it is part of the list key.
Flow<std::optional<VbaValue>> list_method(RunState& state, const FormKey& form, const std::string& control,
                                          std::string_view member, const std::vector<VbaValue>& arguments) {
  const VbaError bad_index{381, "Invalid property array index"};
  const auto key = std::make_pair(form, control);
  if (member == "list") {
    const auto it = state.control_lists.find(key);
    // A control without a list counts as having zero items, so every index then ends in error 381.
    const size_t count = it == state.control_lists.end() ? 0 : it->second.size();
    if (arguments.empty()) return err(Stop(bad_index));
    const int32_t index = SLIDES_TRY(as_flow(coerce_to_long(arguments[0], state.locale)));
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // number. With three items, 0 to 2 are accepted, and -1 and 3 give error 381.
    if (index < 0 || static_cast<size_t>(index) >= count) return err(Stop(bad_index));
    return std::optional<VbaValue>(it->second[static_cast<size_t>(index)]);
  }
  if (member == "listcount") {
    const auto it = state.control_lists.find(key);
    return std::optional<VbaValue>(VbaValue::from_long(it == state.control_lists.end() ? 0 : static_cast<int32_t>(it->second.size())));
  }
  if (member == "additem") {
    VbaValue item = arguments.empty() ? VbaValue::from_string("")
                                      : VbaValue::from_string(SLIDES_TRY(as_flow(coerce_to_string(arguments[0], state.locale))));
    std::optional<int32_t> index;
    // Both conversions come before the list is touched, so an argument that cannot be converted
    // leaves the list as it was.
    if (arguments.size() >= 2) index = SLIDES_TRY(as_flow(coerce_to_long(arguments[1], state.locale)));
    std::vector<VbaValue>& list = control_list(state, form, control);
    // An index equal to the size is valid for insert and puts the item at the end. With two items,
    // index 0 places the new one first and index 2 places it last.
    if (index && *index >= 0 && static_cast<size_t>(*index) <= list.size()) {
      list.insert(list.begin() + *index, std::move(item));
    } else {
      list.push_back(std::move(item));
    }
    return std::optional<VbaValue>(VbaValue::empty());
  }
  if (member == "removeitem") {
    if (arguments.empty()) return err(Stop(bad_index));
    const int32_t index = SLIDES_TRY(as_flow(coerce_to_long(arguments[0], state.locale)));
    auto it = state.control_lists.find(key);
    if (it == state.control_lists.end() || index < 0 || static_cast<size_t>(index) >= it->second.size()) {
      return err(Stop(bad_index));
    }
    // Later items move down by one, so after removing index 0 the former item 1 is read at index
    // 0.
    it->second.erase(it->second.begin() + index);
    return std::optional<VbaValue>(VbaValue::empty());
  }
  if (member == "clear") {
    // Written selection state goes together with the items. With ".listindex" gone from the store,
    // the next ListIndex read falls through to layout_answer and gives -1.
    state.control_lists.erase(key);
    VariableMap& store = form_property_store(state, form);
    store.erase(control + ".text");
    store.erase(control + ".listindex");
    return std::optional<VbaValue>(VbaValue::empty());
  }
  return std::optional<VbaValue>();
}

// The value of a control property never written, from the layout; none when
// the layout cannot answer.
Flow<std::optional<VbaValue>> layout_answer(RunState& state, const FormKey& form, std::string_view control,
                                            std::string_view member, const FormControlLayout* layout,
                                            FormControlClass control_class) {
  using Answer = std::optional<VbaValue>;
  // For text-like properties a missing value is a real answer, the empty string, and not a failed
  // lookup.
  const auto text_or_empty = [](const std::optional<std::string>& text) {
    return Answer(VbaValue::from_string(text.value_or("")));
  };
  if (member == "name") {
    if (layout != nullptr) return Answer(VbaValue::from_string(layout->name));
    // declared_control_name compares its argument with lower-cased names, so the control name has
    // to be lowered here. The answer is the spelling from the declared list.
    if (auto declared = declared_control_name(std::nullopt, state, form.module, lower_name(control))) {
      return Answer(VbaValue::from_string(*declared));
    }
    return Answer();
  }
  if (member == "caption") {
    // Other classes get no answer even if the layout holds a caption, and the caller then reports
    // the property as not set.
    const bool has_caption = control_class == FormControlClass::Label ||
                             control_class == FormControlClass::CommandButton || control_class == FormControlClass::Frame;
    if (has_caption && layout != nullptr && layout->caption) return Answer(VbaValue::from_string(*layout->caption));
    return Answer();
  }
  if (member == "text" && (control_class == FormControlClass::TextBox || control_class == FormControlClass::List)) {
    return text_or_empty(layout != nullptr ? layout->value : std::nullopt);
  }
  if (member == "value" && control_class == FormControlClass::CheckBox) {
    const std::optional<std::string> value = layout != nullptr ? layout->value : std::nullopt;
    // An absent, empty or "0" value reads as False and "1" as True. Any other text gives no
    // answer, which the caller turns into a pending fault rather than a guessed state.
    if (!value || value->empty() || *value == "0") return Answer(VbaValue::from_boolean(false));
    if (*value == "1") return Answer(VbaValue::from_boolean(true));
    return Answer();
  }
  // Reached only while no ListIndex is stored, that is, before a selection or a Text write; -1
  // stands for no selected item.
  if (member == "listindex" && control_class == FormControlClass::List) return Answer(VbaValue::from_long(-1));
  if (member == "tag") return text_or_empty(layout != nullptr ? layout->tag : std::nullopt);
  if (member == "controltiptext") return text_or_empty(layout != nullptr ? layout->control_tip_text : std::nullopt);
  // Only an explicit false in the layout gives False. A missing layout or an unset flag counts as
  // True, and the null test comes first so that the layout is not dereferenced without need.
  if (member == "visible") return Answer(VbaValue::from_boolean(layout == nullptr || layout->visible.value_or(true)));
  if (member == "enabled") return Answer(VbaValue::from_boolean(layout == nullptr || layout->enabled.value_or(true)));
  // The control takes its font from the form, including one written at run time, because
  // access_form_property looks in the store first. If the form's Font.Size was set to 10, the
  // control reads 10; with neither a written nor a layout value it reads 8.25.
  if (member == "font.size") return Answer(SLIDES_TRY(access_form_property(state, form, "Font.Size", nullptr)));
  if (member == "font.name") return Answer(SLIDES_TRY(access_form_property(state, form, "Font.Name", nullptr)));
  if (member == "font.bold" || member == "font.italic") return Answer(VbaValue::from_boolean(false));
  return Answer();
}

// The name is passed twice: as written for the fault text, and in lower case for the store keys.
Status move_control(RunState& state, const FormKey& form, std::string_view control, const std::string& lowered,
                    const std::vector<VbaValue>& arguments) {
  bool all_four = arguments.size() == 4;
  // An argument left out between commas arrives as a Missing value, so counting the arguments
  // alone would not show that all four were given.
  for (const VbaValue& argument : arguments) all_four &= !argument.is(ValueKind::Missing);
  if (!all_four) {
    return err(Stop(Fault::language_feature_pending(
        fill("form-control-move-without-all-four: {}.{}", form_name(state, form), control))));
  }
  // All four numbers are converted before the first one is stored, so a failure in the last
  // argument does not leave the control half moved.
  float values[4];
  for (size_t i = 0; i < 4; ++i) {
    const double x = SLIDES_TRY(as_flow(coerce_to_double(arguments[i], state.locale)));
    values[i] = static_cast<float>(x);
    // The test follows the narrowing to float, so a number that fits a Double but not a Single,
    // such as 1E39, ends in runtime error 6.
    if (!std::isfinite(values[i])) return err(Stop(make_runtime_error(6)));
  }
  VariableMap& store = form_property_store(state, form);
  const char* members[4] = {".left", ".top", ".width", ".height"};
  // These are the same "control.member" keys that access_form_control_member builds, so a later
  // read of Left or Width finds the moved value.
  for (size_t i = 0; i < 4; ++i) put_named(store, lowered + members[i], VbaValue::from_single(values[i]));
  return go_on();
}

}  // namespace

// A null assigned pointer means a read or a method call; otherwise the pointed value is written.
// No answer comes back only when the form does not declare the control. A known control with an
// unanswerable property ends in a fault, and a write or Move answers an Empty value.
Flow<std::optional<VbaValue>> access_form_control_member(RunState& state, const FormKey& form,
                                                         std::string_view control, std::string_view member,
                                                         const std::vector<VbaValue>& arguments,
                                                         const VbaValue* assigned) {
  using Answer = std::optional<VbaValue>;
  if (!find_form_state(state, form.module, control)) return Answer();
  const std::string control_lower = lower_name(control);
  const std::string member_written = lower_name(member);
  const FormControlLayout* layout = find_form_control(state, form.module, control);
  // A declared control without a layout entry is handled as Other, so list methods and the
  // class-specific conversions below do not apply to it.
  const FormControlClass control_class = layout == nullptr ? FormControlClass::Other : control_class_of(layout->class_code);
  std::string member_lower = member_written;
  // Value and Text share one stored entry for text boxes and lists. Writing TextBox1.Value stores
  // "textbox1.text", which a read of TextBox1.Text then finds. The unmapped name is kept for the
  // method checks.
  if ((control_class == FormControlClass::TextBox || control_class == FormControlClass::List) && member_lower == "value") {
    member_lower = "text";
  }
  const std::string key = control_lower + "." + member_lower;
  if (control_class == FormControlClass::List && assigned == nullptr) {
    if (auto value = SLIDES_TRY(list_method(state, form, control_lower, member_written, arguments))) return value;
  }
  if (member_written == "move" && assigned == nullptr) {
    SLIDES_TRY(move_control(state, form, control, control_lower, arguments));
    return Answer(VbaValue::empty());
  }
  VariableMap& store = form_property_store(state, form);
  if (assigned != nullptr) {
    // A copy is needed because the branches below may convert the value, while the caller's value
    // must stay unchanged.
    VbaValue value = *assigned;
    if (control_class == FormControlClass::CheckBox && member_lower == "value") {
      // A nonzero number becomes True, so 1, -1 and 2 all check the box and 0 clears it. Other
      // kinds apart from Boolean, such as String, end in a pending fault.
      if (value.is(ValueKind::Integer) || value.is(ValueKind::Long) || value.is(ValueKind::Double)) {
        value = VbaValue::from_boolean(SLIDES_TRY(as_flow(coerce_to_double(value, state.locale))) != 0);
      } else if (!value.is(ValueKind::Boolean)) {
        return err(Stop(Fault::language_feature_pending(fill("form-control-checkbox-value-from: {}", describe_value(value)))));
      }
    } else if (control_class == FormControlClass::List && member_lower == "listindex") {
      const int32_t index = SLIDES_TRY(as_flow(coerce_to_long(value, state.locale)));
      const auto it = state.control_lists.find(std::make_pair(form, control_lower));
      const size_t count = it == state.control_lists.end() ? 0 : it->second.size();
      if (index < 0 || static_cast<size_t>(index) >= count) return err(Stop(VbaError{380, "Invalid property value"}));
      // Selecting by index also copies the item into the text entry, so Text and Value show the
      // selection. Both entries are written here, and the early return skips the general store
      // below.
      put_named(store, control_lower + ".text", it->second[static_cast<size_t>(index)]);
      put_named(store, control_lower + ".listindex", VbaValue::from_long(index));
      return Answer(VbaValue::empty());
    } else if (control_class == FormControlClass::List && member_lower == "text") {
      std::string text = SLIDES_TRY(as_flow(coerce_to_string(value, state.locale)));
      // Writing text looks for the first String item that matches exactly, including case, and
      // keeps ListIndex in step. With items "a", "b", "b", writing "b" gives index 1 and writing
      // "B" gives -1.
      int32_t index = -1;
      const auto it = state.control_lists.find(std::make_pair(form, control_lower));
      if (it != state.control_lists.end()) {
        for (size_t i = 0; i < it->second.size(); ++i) {
          if (it->second[i].is(ValueKind::String) && it->second[i].text() == text) {
            index = static_cast<int32_t>(i);
            break;
          }
        }
      }
      put_named(store, control_lower + ".listindex", VbaValue::from_long(index));
      value = VbaValue::from_string(std::move(text));
    } else if (control_class == FormControlClass::TextBox && member_lower == "text") {
      value = VbaValue::from_string(SLIDES_TRY(as_flow(coerce_to_string(value, state.locale))));
    }
    put_named(store, key, std::move(value));
    return Answer(VbaValue::empty());
  }
  // A written value wins over the layout, which describes only the starting state of the control.
  if (const VbaValue* stored = find_named(store, key)) return Answer(*stored);
  if (auto value = SLIDES_TRY(layout_answer(state, form, control, member_lower, layout, control_class))) return value;
  return err(Stop(Fault::language_feature_pending(fill("form-control-property-not-set: {}.{}", form_name(state, form), key))));
}

// A variable or procedure that the form module declares hides the built-in member of the same
// name, so the answer is then false.
bool is_builtin_form_member(const RunState& state, size_t form_module, std::string_view member) {
  const std::string lowered = lower_name(member);
  // The whole "font." prefix counts as built in, even for members that access_form_property has no
  // default for, such as Font.Bold.
  bool builtin = lowered.size() >= 5 && lowered.compare(0, 5, "font.") == 0;
  for (std::string_view name : kFormMembers) builtin |= lowered == name;
  if (!builtin) return false;
  const IrModule& module = state.module(form_module);
  for (const VariableSlot& slot : module.variables) {
    if (same_name(slot.name, member)) return false;
  }
  for (const IrProcedure& procedure : module.procedures) {
    if (same_name(procedure.name, member)) return false;
  }
  return true;
}

Flow<VbaValue> access_form_property(RunState& state, const FormKey& form, std::string_view member,
                                    const VbaValue* assigned) {
  const std::string lowered = lower_name(member);
  // The "#" keeps form properties apart from module variables and control entries, which can share
  // the same store. Without it, writing the form's Tag could overwrite a variable named Tag.
  const std::string key = "#" + lowered;
  if (assigned != nullptr) {
    if (lowered == "hide") {
      return err(Stop(Fault::language_feature_pending(fill("form-property-write: {}.Hide", form_name(state, form)))));
    }
    put_named(form_property_store(state, form), key, *assigned);
    return VbaValue::empty();
  }
  if (lowered == "show") return show_form(state, form);
  if (lowered == "hide") {
    // Hide is recorded under the key that a Visible read looks up, so Visible gives False
    // afterwards.
    put_named(form_property_store(state, form), "#visible", VbaValue::from_boolean(false));
    return VbaValue::empty();
  }
  if (const VbaValue* stored = find_named(form_property_store(state, form), key)) return *stored;
  const FormLayout* layout = find_form_layout(state, form.module);
  // An empty layout stands in for a missing one, so the defaults below need no null checks. It
  // must live as long as the reference bound to it.
  const FormLayout empty_layout;
  const FormLayout& values = layout != nullptr ? *layout : empty_layout;
  if (lowered == "tag") return VbaValue::from_string(values.tag.value_or(""));
  if (lowered == "font.size") return VbaValue::from_double(values.font_size.value_or(8.25));
  if (lowered == "font.name") return VbaValue::from_string(values.font_name.value_or("Tahoma"));
  if (lowered == "name") return VbaValue::from_string(form_name(state, form));
  if (lowered == "visible") return VbaValue::from_boolean(false);
  // From here on a property is answered only when the layout holds it; otherwise control reaches
  // the fault at the end.
  if (lowered == "caption" && values.caption) return VbaValue::from_string(*values.caption);
  if (lowered == "width" && values.width) return VbaValue::from_double(*values.width);
  if (lowered == "height" && values.height) return VbaValue::from_double(*values.height);
  if (lowered == "startupposition" && values.start_up_position) return VbaValue::from_long(*values.start_up_position);
  // Left and Top read as 0 only when the layout gives a nonzero start-up position. With position
  // 0, or none, the read ends in the fault below.
  if ((lowered == "left" || lowered == "top") && values.start_up_position && *values.start_up_position != 0) {
    return VbaValue::from_long(0);
  }
  return err(Stop(layout_not_read(state, form, member)));
}

// Shows the form without waiting for a user: the host's answers are written to the controls in
// order, then the named handler runs, if there is one. A later answer for the same control
// replaces an earlier one.
Flow<VbaValue> show_form(RunState& state, const FormKey& form) {
  SLIDES_TRY(load_or_unload_form(state, form, false));
  const std::string& name = form_name(state, form);
  // One fault serves both a run without a host and a host that has no actions for this form.
  const Fault pending = Fault::interaction_pending(fill("{}.Show", name), "");
  if (state.host == nullptr) return err(Stop(pending));
  auto actions = SLIDES_TRY(as_flow(state.host->get_form_actions(name)));
  if (!actions) return err(Stop(pending));
  for (const FormAnswer& answer : actions->answers) {
    const FormControlLayout* control = find_form_control(state, form.module, answer.name);
    // A name that the layout does not know gets code 0 and ends in the plain store at the bottom
    // of the loop.
    const uint16_t code = control != nullptr ? control->class_code : 0;
    if (control != nullptr && (code == 23 || code == 24 || code == 25)) {
      // Going through the member access instead of writing the store directly converts the value
      // to text and, for a list, updates ListIndex as well.
      SLIDES_TRY(access_form_control_member(state, form, answer.name, "Text", {}, &answer.value));
    } else if (control != nullptr && code == 26) {
      const std::string text = SLIDES_TRY(as_flow(coerce_to_string(answer.value, state.locale)));
      // Trimming and lower-casing make " TRUE " the same as "true". Text outside the accepted
      // words stops Show with a fault, as nothing tells whether the box is checked.
      const std::string word = lower_name(text::trim(text));
      bool checked = false;
      if (word == "1" || word == "-1" || word == "true") {
        checked = true;
      } else if (word != "0" && word != "false") {
        return err(Stop(Fault::language_feature_pending(
            fill("form-control-checkbox-answer: {}.{}={}", name, answer.name, text))));
      }
      const VbaValue value = VbaValue::from_boolean(checked);
      SLIDES_TRY(access_form_control_member(state, form, answer.name, "Value", {}, &value));
    } else {
      // Stored under the bare name, with no property part, in the store that also holds module
      // variables when the form has no instance number.
      put_named(form_property_store(state, form), answer.name, answer.value);
    }
  }
  if (!actions->handler) return VbaValue::empty();
  const auto& procedures = state.module(form.module).procedures;
  for (size_t p = 0; p < procedures.size(); ++p) {
    if (!same_name(procedures[p].name, *actions->handler)) continue;
    std::optional<InstanceContext> context;
    // Only a form with an instance number passes a context, so that the handler is called for that
    // instance.
    if (form.instance) context = InstanceContext{form.module, *form.instance};
    SLIDES_TRY(call_in_instance(state, context, form.module, p, {}));
    // The first procedure with a matching name is the one called. Its result is dropped, and Show
    // gives an Empty value.
    return VbaValue::empty();
  }
  return err(Stop(Fault::language_feature_pending(fill("form-handler-not-found: {}.{}", name, *actions->handler))));
}

// A label gives its Caption, and text boxes and lists give Value, which the member access maps to
// Text. The class comes from the layout, so a control without a layout entry has no default and
// ends in a fault, as do check boxes and the remaining classes.
Flow<VbaValue> form_control_default_value(RunState& state, const VbaValue& control) {
  const FormControlRef& ref = control.form_control();
  const FormKey form{static_cast<size_t>(ref.form), ref.instance};
  const Fault no_default = Fault::language_feature_pending(fill("form-control-default-member: {}", ref.name));
  const FormControlLayout* layout = find_form_control(state, form.module, ref.name);
  if (layout == nullptr) return err(Stop(no_default));
  std::string_view member;
  if (layout->class_code == 21) {
    member = "Caption";
  } else if (layout->class_code == 23 || layout->class_code == 24 || layout->class_code == 25) {
    member = "Value";
  } else {
    return err(Stop(no_default));
  }
  auto value = SLIDES_TRY(access_form_control_member(state, form, ref.name, member, {}, nullptr));
  // This happens when the layout lists the control but the form's list of declared names does not.
  if (!value) return err(Stop(no_default));
  return std::move(*value);
}

}  // namespace slides::vba
