// Path steps for UserForms: members of form controls, Controls collections, and
// paths that start at a form (its controls, container shortcuts, its own
// members).
#include "base/format.h"
#include "vba/interp/forms.h"
#include "vba/interp/instructions.h"
#include "vba/interp/objects.h"
#include "vba/interp/operands.h"
#include "vba/interp/paths.h"
#include "vba/interp/subscripts.h"
#include "vba/interp/variables.h"
#include "vba/runtime/value_text.h"

namespace slides::vba {

namespace {

// The segment kind is tested as well as the name, so parenthesised arguments or a path head can
// never pass for a member.
bool is_member_named(const IrPathSegment& segment, std::string_view name) {
  return segment.kind == PathSegmentKind::DotMember && same_name(segment.name, name);
}

// A rewritten instruction: the new path, the other fields copied (the
// assignment only when asked).
Status run_rewritten(RunState& state, const ir::CallMember& instruction, CallFrame& frame, IrPath path,
                     bool keep_assignment) {
  // The copy keeps the destination and the arguments, so the result of the rewritten path lands
  // where the original one was to go. The new path runs through the general path execution again
  // and may meet these same steps, which is why a rewrite has to make the path shorter.
  ir::CallMember rewritten = instruction;
  rewritten.path = std::move(path);
  if (!keep_assignment) rewritten.assign.reset();
  return execute_path_access(state, rewritten, frame);
}

Flow<std::vector<VbaValue>> operand_values(RunState& state, const std::vector<IrOperand>* split,
                                           const ir::CallMember& instruction, CallFrame& frame) {
  // Arguments split out of the path win. When there are none, or the parentheses are empty, the
  // instruction's own arguments are used.
  const std::vector<IrOperand>& operands = split != nullptr && !split->empty() ? *split : instruction.args;
  return read_operands(state, operands, frame);
}

Flow<std::optional<VbaValue>> assigned_value(RunState& state, const ir::CallMember& instruction, CallFrame& frame) {
  // An absent answer marks a read. It differs from an assigned Empty, which is a value, and
  // callers turn the difference into a null or non-null pointer.
  if (!instruction.assign) return std::optional<VbaValue>();
  return std::optional<VbaValue>(SLIDES_TRY(read_operand(state, instruction.assign->value, frame)));
}

// The name a Controls index selects: a whole number by position, anything else
// as a name.
Flow<std::string> indexed_control_name(RunState& state, size_t module, const std::optional<std::string>& container,
                                       const IrOperand& operand, CallFrame& frame) {
  const VbaValue index = SLIDES_TRY(read_operand(state, operand, frame));
  // Controls(0) goes by position and Controls("Text1") by name. The container limits only the
  // positional lookup; a name is returned as text and its existence is checked by the caller.
  if (auto position = whole_number_of(index)) return control_name_at_index(state, module, container, *position);
  return as_flow(coerce_to_string(index, state.locale));
}

// Where a Controls collection starts: which form, which container in it, and how much of the path
// that used up. For Me.Controls(0).Value, rest is 2, the position of the (0) segment.
struct ControlsRoot {
  FormKey form;
  // Absent for the form's own Controls; otherwise the name of the control whose children are
  // meant.
  std::optional<std::string> container;
  size_t rest = 0;  // the first segment after the Controls part
};

// Recognises three beginnings: a value that already is a Controls collection, form.Controls, and
// form.container.Controls. They use up one, two and three segments. Anything else gives an empty
// answer.
Flow<std::optional<ControlsRoot>> resolve_controls_root(RunState& state, const IrPath& path, CallFrame& frame) {
  using Answer = std::optional<ControlsRoot>;
  if (path.empty()) return Answer();
  std::optional<VbaValue> root;
  if (path[0].kind == PathSegmentKind::RootName) {
    root = SLIDES_TRY(read_variable_by_name(state, path[0].name, frame));
  } else if (path[0].kind == PathSegmentKind::RootValue) {
    root = SLIDES_TRY(read_operand(state, path[0].value, frame));
  }
  // A stored collection carries its own form and container, so a variable set to a frame's
  // Controls keeps meaning that frame.
  if (root && root->is(ValueKind::FormControls)) {
    return Answer(ControlsRoot{form_key_of(*root), root->form_controls().container, 1});
  }
  const auto form = SLIDES_TRY(resolve_form_reference(state, path, frame));
  if (!form) return Answer();
  if (path.size() >= 2 && is_member_named(path[1], "controls")) return Answer(ControlsRoot{*form, std::nullopt, 2});
  if (path.size() > 2 && path[1].kind == PathSegmentKind::DotMember && is_member_named(path[2], "controls") &&
      find_form_state(state, form->module, path[1].name)) {
    return Answer(ControlsRoot{*form, path[1].name, 3});
  }
  return Answer();
}

// A Controls path's answer: a value, a path to run instead, or decline.
struct ControlsAnswer {
  // An answer has exactly one of these two set; a declined path is shown by the absence of the
  // whole answer, not by two empty fields.
  std::optional<VbaValue> value;
  std::optional<IrPath> path;
};

// Evaluates what follows the Controls part: nothing, Count, (i) or Item(i), the last two
// optionally followed by more members. In Me.Controls.Item(2).Text the root uses two segments, the
// index sits at position 3, and the result is the path of the chosen control with .Text appended.
Flow<std::optional<ControlsAnswer>> eval_controls_path(RunState& state, const IrPath& path, CallFrame& frame) {
  using Answer = std::optional<ControlsAnswer>;
  const auto root = SLIDES_TRY(resolve_controls_root(state, path, frame));
  if (!root) return Answer();
  const size_t rest = path.size() - root->rest;
  // Nothing follows, so the collection itself is the value, with its form, instance and container
  // kept for later use.
  if (rest == 0) {
    return Answer(ControlsAnswer{VbaValue::form_controls(FormControlsRef{root->form.module, root->form.instance,
                                                                         root->container}),
                                 std::nullopt});
  }
  const IrPathSegment& first = path[root->rest];
  std::optional<size_t> index_at;
  if (rest == 1) {
    if (first.kind == PathSegmentKind::CallArgs && first.args.size() == 1) {
      index_at = root->rest;
    } else if (is_member_named(first, "count")) {
      auto names = list_form_control_names(state, root->form.module, root->container);
      // No list of names means the controls cannot be enumerated, and the path is declined; that
      // is different from an empty list, whose Count is 0.
      if (!names) return Answer();
      return Answer(ControlsAnswer{VbaValue::from_long(static_cast<int32_t>(names->size())), std::nullopt});
    } else {
      return Answer();
    }
  } else if (is_member_named(first, "item") && path[root->rest + 1].kind == PathSegmentKind::CallArgs &&
             path[root->rest + 1].args.size() == 1) {
    index_at = root->rest + 1;
  } else if (first.kind == PathSegmentKind::CallArgs && first.args.size() == 1) {
    index_at = root->rest;
  } else {
    return Answer();
  }
  const std::string name =
      SLIDES_TRY(indexed_control_name(state, root->form.module, root->container, path[*index_at].args[0], frame));
  // An index that selects no known control is declined here and raises no error of its own.
  if (!find_form_state(state, root->form.module, name)) return Answer();
  // The index is the last segment, so the answer is the control itself as a value, and no path is
  // left to run.
  if (*index_at + 1 == path.size()) {
    auto value = make_form_control_value(state, root->form, name);
    if (!value) return Answer();
    return Answer(ControlsAnswer{std::move(*value), std::nullopt});
  }
  IrPath continuation;
  const IrPathSegment& head = path[0];
  // True when the head is a name that no variable answers to, such as the form's own name. It can
  // then stay at the front of the new path unchanged.
  const bool root_is_free_name =
      head.kind == PathSegmentKind::RootName && !SLIDES_TRY(read_variable_by_name(state, head.name, frame));
  if (root_is_free_name) {
    continuation.push_back(head);
  } else {
    // A module name carries no instance, so when an operand head belongs to a particular form
    // instance, the path cannot be expressed this way and is declined.
    if (root->form.instance && head.kind == PathSegmentKind::RootValue) return Answer();
    continuation.push_back(IrPathSegment::root_name(state.module_entry(root->form.module).name));
  }
  // The collection and its index are replaced by the control's name, and the members after the
  // index follow unchanged.
  continuation.push_back(IrPathSegment::dot(name));
  for (size_t i = *index_at + 1; i < path.size(); ++i) continuation.push_back(path[i]);
  return Answer(ControlsAnswer{std::nullopt, std::move(continuation)});
}

// Me.Controls(i).rest and Me.Container.Controls(i).rest as the plain path of
// the control.
Flow<std::optional<IrPath>> resolve_container_control_path(RunState& state, size_t module, const IrPath& path,
                                                           CallFrame& frame) {
  using Answer = std::optional<IrPath>;
  // Position of the parenthesised index: 2 for form.Controls(i), 3 for form.container.Controls(i).
  // Both shapes require at least one further segment, since an index at the very end means the
  // control as a value and is handled elsewhere.
  size_t arguments_at = 0;
  if (path.size() > 3 && path[1].kind == PathSegmentKind::DotMember && path[2].kind == PathSegmentKind::CallArgs) {
    arguments_at = 2;
  } else if (path.size() > 4 && path[1].kind == PathSegmentKind::DotMember &&
             path[2].kind == PathSegmentKind::DotMember && path[3].kind == PathSegmentKind::CallArgs) {
    arguments_at = 3;
  } else {
    return Answer();
  }
  // The segment before the index has to be Controls; without this test any member with one
  // argument would match the shape.
  if (!is_member_named(path[arguments_at - 1], "controls") || path[arguments_at].args.size() != 1) return Answer();
  std::optional<std::string> container;
  if (arguments_at == 3) {
    if (!find_form_state(state, module, path[1].name)) return Answer();
    container = path[1].name;
  } else if (find_form_state(state, module, path[1].name)) {
    container = path[1].name;
  }
  const std::string name = SLIDES_TRY(indexed_control_name(state, module, container, path[arguments_at].args[0], frame));
  if (!find_form_state(state, module, name)) return Answer();
  // The container is dropped, because a control is addressed by its name within the form: if the
  // index selects Text1, Me.Frame1.Controls(0).Value becomes Me.Text1.Value.
  IrPath rewritten{path[0], IrPathSegment::dot(name)};
  for (size_t i = arguments_at + 1; i < path.size(); ++i) rewritten.push_back(path[i]);
  return Answer(std::move(rewritten));
}

// A path through a form, divided into the control and what is wanted of it.
struct SplitControlPath {
  std::string control;
  std::string member;
  // Points into the path that was split and owns nothing, so it must not outlive that path. Null
  // means the path has no parentheses after the member.
  const std::vector<IrOperand>* arguments = nullptr;
  // Set when the member belongs to the control's Font; the caller then puts the font prefix before
  // its name.
  bool font = false;
};

std::optional<SplitControlPath> split_form_control_path(const RunState& state, size_t module, const IrPath& path,
                                                        bool has_assignment) {
  const auto member = [&](size_t i) { return path[i].kind == PathSegmentKind::DotMember; };
  // A control read without a member stands for one of its properties: Caption for class code 21,
  // Value for 23 to 25. Other codes have no such property here. An assignment does not take this
  // route.
  if (path.size() == 2 && !has_assignment && member(1)) {
    const FormControlLayout* control = find_form_control(state, module, path[1].name);
    if (control == nullptr) return std::nullopt;
    if (control->class_code == 21) return SplitControlPath{path[1].name, "Caption", nullptr, false};
    if (control->class_code >= 23 && control->class_code <= 25) return SplitControlPath{path[1].name, "Value", nullptr, false};
    return std::nullopt;
  }
  if (path.size() < 3 || !member(1) || !find_form_state(state, module, path[1].name)) return std::nullopt;
  if (path.size() == 3 && member(2)) return SplitControlPath{path[1].name, path[2].name, nullptr, false};
  if (path.size() == 4 && member(2) && path[3].kind == PathSegmentKind::CallArgs) {
    return SplitControlPath{path[1].name, path[2].name, &path[3].args, false};
  }
  // Me.Label1.Font.Bold gives control Label1 and member Bold with the font flag set. Only the
  // member name Font is followed one level deeper; other four-segment paths need parentheses at
  // the end.
  if (path.size() == 4 && member(2) && member(3) && same_name(path[2].name, "font")) {
    return SplitControlPath{path[1].name, path[3].name, nullptr, true};
  }
  return std::nullopt;
}

// [form, .Controls, (i)], [form, .container, .Controls, (i)] and [form, .name]
// as a control value of the form.
Flow<std::optional<VbaValue>> make_form_control_reference(RunState& state, const FormKey& form, const IrPath& path,
                                                          CallFrame& frame) {
  using Answer = std::optional<VbaValue>;
  std::optional<std::string> name;
  if (path.size() == 3 && is_member_named(path[1], "controls") && path[2].kind == PathSegmentKind::CallArgs &&
      path[2].args.size() == 1) {
    name = SLIDES_TRY(indexed_control_name(state, form.module, std::nullopt, path[2].args[0], frame));
  } else if (path.size() == 4 && path[1].kind == PathSegmentKind::DotMember && is_member_named(path[2], "controls") &&
             path[3].kind == PathSegmentKind::CallArgs && path[3].args.size() == 1) {
    name = SLIDES_TRY(indexed_control_name(state, form.module, path[1].name, path[3].args[0], frame));
  } else if (path.size() == 2 && path[1].kind == PathSegmentKind::DotMember) {
    // The name is taken as written; whether the form has such a control is left to the call that
    // makes the value.
    name = path[1].name;
  }
  if (!name) return Answer();
  return Answer(make_form_control_value(state, form, *name));
}

}  // namespace

// Handles c.Member and c.Member(args) where c is a value holding a control. The shape is checked
// in full before the head is read, so an operand is not evaluated for a path that could not match.
Flow<bool> path_step_control_member(RunState& state, const ir::CallMember& instruction, CallFrame& frame) {
  const IrPath& path = instruction.path;
  if (path.size() != 2 && path.size() != 3) return false;
  if (path[1].kind != PathSegmentKind::DotMember) return false;
  if (path.size() == 3 && path[2].kind != PathSegmentKind::CallArgs) return false;
  std::optional<VbaValue> head;
  if (path[0].kind == PathSegmentKind::RootName) {
    head = SLIDES_TRY(resolve_name(state, path[0].name, frame));
  } else if (path[0].kind == PathSegmentKind::RootValue) {
    head = SLIDES_TRY(read_operand(state, path[0].value, frame));
  }
  if (!head || !head->is(ValueKind::FormControl)) return false;
  const std::vector<VbaValue> values =
      SLIDES_TRY(operand_values(state, path.size() == 3 ? &path[2].args : nullptr, instruction, frame));
  // The assigned value is read after the arguments. A null pointer in the access below asks for a
  // read, and a pointer to a value asks for a write.
  const auto assigned = SLIDES_TRY(assigned_value(state, instruction, frame));
  const FormControlRef control = head->form_control();
  auto value = SLIDES_TRY(access_form_control_member(state, form_key_of(*head), control.name, path[1].name, values,
                                                     assigned ? &*assigned : nullptr));
  if (!value) return false;
  complete_with(instruction, frame, std::move(*value));
  return true;
}

// Serves reads only; an assignment through Controls(i) is declined here and goes through the
// rewriting in the form step. The answer is either a value to hand out or a path to run in place
// of this one.
Flow<bool> path_step_controls_collection(RunState& state, const ir::CallMember& instruction, CallFrame& frame) {
  if (instruction.assign) return false;
  auto answer = SLIDES_TRY(eval_controls_path(state, instruction.path, frame));
  if (!answer) return false;
  if (answer->path) {
    SLIDES_TRY(run_rewritten(state, instruction, frame, std::move(*answer->path), false));
    return true;
  }
  const auto form = SLIDES_TRY(resolve_form_reference(state, instruction.path, frame));
  // This applies only when the path starts at a form. A path whose head does not resolve to a
  // form, such as a stored collection, skips it.
  if (form) SLIDES_TRY(load_or_unload_form(state, *form, false));
  complete_with(instruction, frame, std::move(*answer->value));
  return true;
}

// Handles paths that start at a form by trying the cases below in order. The first two rewrite the
// path and run it again, the rest work on the form directly. The order settles names that would
// fit twice: a control is tried before the form's own member of the same name.
Flow<bool> path_step_form_reference(RunState& state, const ir::CallMember& instruction, CallFrame& frame) {
  const IrPath& path = instruction.path;
  const auto form = SLIDES_TRY(resolve_form_reference(state, path, frame));
  if (!form) return false;
  const size_t module = form->module;
  // 4a: a frame's child reached through the frame.
  if (path.size() > 3 && path[1].kind == PathSegmentKind::DotMember && path[2].kind == PathSegmentKind::DotMember) {
    const FormControlLayout* container = find_form_control(state, module, path[1].name);
    if (container != nullptr && container->class_code == 14 && find_form_state(state, module, path[2].name)) {
      // The frame is removed and its child takes its place: Me.Frame1.Text1.Value becomes
      // Me.Text1.Value. Each pass shortens the path by one segment, so frames inside frames are
      // peeled off one at a time and the repetition ends.
      IrPath shortened{path[0], path[2]};
      for (size_t i = 3; i < path.size(); ++i) shortened.push_back(path[i]);
      SLIDES_TRY(run_rewritten(state, instruction, frame, std::move(shortened), true));
      return true;
    }
  }
  // 4b: Controls(i) followed by members.
  if (auto rewritten = SLIDES_TRY(resolve_container_control_path(state, module, path, frame))) {
    // The assignment is kept, so Me.Controls(0).Value = 5 is carried out as a write to the
    // control's plain path.
    SLIDES_TRY(run_rewritten(state, instruction, frame, std::move(*rewritten), true));
    return true;
  }
  // 4c: a control of the form as a value.
  if (auto control = SLIDES_TRY(make_form_control_reference(state, *form, path, frame))) {
    SLIDES_TRY(load_or_unload_form(state, *form, false));
    complete_with(instruction, frame, std::move(*control));
    return true;
  }
  // 4d: the form's own members.
  std::optional<std::string> member;
  if (path.size() == 2 && path[1].kind == PathSegmentKind::DotMember) {
    member = path[1].name;
  } else if (path.size() == 3 && path[1].kind == PathSegmentKind::DotMember &&
             path[2].kind == PathSegmentKind::DotMember && path[1].name.size() == 4 && same_name(path[1].name, "font")) {
    // The form's own font has two segments after the head, and they are joined into one member
    // name: Me.Font.Size is asked for as Font.Size.
    member = fill("Font.{}", path[2].name);
  }
  // Only names known as the form's own members are taken here. Others go on to the control case
  // with nothing evaluated yet.
  if (member && is_builtin_form_member(state, module, *member)) {
    const auto assigned = SLIDES_TRY(assigned_value(state, instruction, frame));
    SLIDES_TRY(load_or_unload_form(state, *form, false));
    VbaValue value = SLIDES_TRY(access_form_property(state, *form, *member, assigned ? &*assigned : nullptr));
    complete_with(instruction, frame, std::move(value));
    return true;
  }
  // 4e: a member of a control through the form.
  const auto split = split_form_control_path(state, module, path, instruction.assign.has_value());
  if (!split) return false;
  const std::string member_name = split->font ? fill("font.{}", split->member) : split->member;
  const std::vector<VbaValue> values = SLIDES_TRY(operand_values(state, split->arguments, instruction, frame));
  const auto assigned = SLIDES_TRY(assigned_value(state, instruction, frame));
  // The arguments and the assigned value have been read by now, so one that fails stops the step
  // before the form is touched.
  SLIDES_TRY(load_or_unload_form(state, *form, false));
  auto value = SLIDES_TRY(access_form_control_member(state, *form, split->control, member_name, values,
                                                     assigned ? &*assigned : nullptr));
  if (!value) return false;
  complete_with(instruction, frame, std::move(*value));
  return true;
}

// Lists the controls of a Controls collection as values, in the order of their names' list. The
// path must end exactly at the collection: Me.Controls qualifies, Me.Controls(0) does not. A
// collection without controls gives an empty list, while an absent answer means the path is no
// such collection.
Flow<std::optional<std::vector<VbaValue>>> path_form_controls(RunState& state, const IrPath& path, CallFrame& frame) {
  using Answer = std::optional<std::vector<VbaValue>>;
  const auto root = SLIDES_TRY(resolve_controls_root(state, path, frame));
  if (!root || root->rest != path.size()) return Answer();
  const auto names = list_form_control_names(state, root->form.module, root->container);
  if (!names) return Answer();
  std::vector<VbaValue> controls;
  for (const std::string& name : *names) {
    // A name for which no control value can be made is left out, so the result may be shorter than
    // the list of names.
    if (auto value = make_form_control_value(state, root->form, name)) controls.push_back(std::move(*value));
  }
  return Answer(std::move(controls));
}

}  // namespace slides::vba
