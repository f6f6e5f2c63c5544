// The builtins that read the run's environment or reach the host (Environ, the
// program settings, MsgBox, InputBox), CallByName and the library-qualified
// builtins.
#include <cmath>

#include "base/format.h"
#include "vba/interp/builtin_calls.h"
#include "vba/interp/builtin_internal.h"
#include "vba/interp/frame.h"
#include "vba/interp/interp_texts.h"
#include "vba/interp/operands.h"
#include "vba/interp/run_loop.h"
#include "vba/interp/settings_store.h"
#include "vba/interp/subscripts.h"
#include "vba/interp/variables.h"
#include "vba/runtime/arrays.h"
#include "vba/runtime/builtins.h"
#include "vba/runtime/coerce.h"
#include "vba/runtime/datetime.h"
#include "vba/runtime/dialogs.h"
#include "vba/runtime/value_text.h"

namespace slides::vba {

namespace {

// is_qualifier compares these with a name that has already been lowered, so an entry with a
// capital letter would never match.
constexpr std::string_view kQualifiers[] = {"vba",         "conversion",  "filesystem", "strings",
                                            "information", "interaction", "datetime",   "math",
                                            "financial",   "constants",   "colorconstants"};

bool is_qualifier(std::string_view lowered) {
  for (std::string_view q : kQualifiers) {
    if (q == lowered) return true;
  }
  return false;
}

// The range test comes after rounding to even, so 2.5 gives 2, and 2147483647.4 passes as
// 2147483647 while 2147483647.5 becomes 2147483648 and raises error 6. NaN fails both comparisons,
// so isfinite is what stops it.
Flow<double> rounded_number(const RunState& state, const VbaValue& value) {
  const double x = round_half_even(SLIDES_TRY(as_flow(coerce_to_double(value, state.locale))));
  if (!std::isfinite(x) || x < -2147483648.0 || x > 2147483647.0) return err(Stop(make_runtime_error(6)));
  return x;
}

}  // namespace

// The kind of the argument picks the lookup: a String is taken as a name, even one like "3", and
// other kinds are converted to an index. A name or index that is not found gives an empty string
// rather than an error.
Flow<VbaValue> environ_builtin(const RunState& state, std::string_view written, const std::vector<VbaValue>& arguments) {
  if (!state.environ) return err(Stop(Fault::environment_source_pending(std::string(written))));
  if (arguments.empty()) return err(Stop(Fault::argument_count(std::string(written), "1", 0)));
  if (arguments[0].is(ValueKind::String)) {
    return VbaValue::from_string(environ_by_name(*state.environ, arguments[0].text()).value_or(""));
  }
  const double index = SLIDES_TRY(rounded_number(state, arguments[0]));
  // The index is converted before this test, so a value that is no number or is out of range still
  // stops the call when the list is not complete.
  if (!state.environ->complete) return VbaValue::from_string("");
  return VbaValue::from_string(environ_by_index(*state.environ, static_cast<int64_t>(index)).value_or(""));
}

Flow<VbaValue> settings_builtin(RunState& state, std::string_view lowered, std::string_view written,
                                const std::vector<VbaValue>& arguments) {
  if (!state.settings.entries) return err(Stop(Fault::program_settings_pending(std::string(written))));
  std::vector<std::string> texts;
  // All arguments become text before their number is checked, so a failed conversion is reported
  // ahead of a wrong count.
  for (const VbaValue& argument : arguments) texts.push_back(SLIDES_TRY(as_flow(coerce_to_string(argument, state.locale))));
  const size_t n = texts.size();
  const auto too_few = [&](std::string_view expected) {
    return err(Stop(Fault::argument_count(std::string(written), std::string(expected), n)));
  };
  if (lowered == "getsetting") {
    if (n < 3) return too_few("3 or 4");
    // A stored value wins over the caller's default. The fourth argument is used only when nothing
    // is stored, and without it the result is an empty string.
    if (auto stored = get_setting(state.settings, texts[0], texts[1], texts[2])) {
      return VbaValue::from_string(std::move(*stored));
    }
    return VbaValue::from_string(n >= 4 ? texts[3] : std::string());
  }
  if (lowered == "savesetting") {
    if (n < 4) return too_few("4");
    save_setting(state.settings, texts[0], texts[1], texts[2], texts[3]);
    return VbaValue::empty();
  }
  if (lowered == "deletesetting") {
    if (n < 1) return too_few("1 to 3");
    // Left-out arguments are passed as nullopt and not as empty text, which keeps "no section
    // given" apart from a section named "".
    delete_settings(state.settings, texts[0], n >= 2 ? std::optional<std::string_view>(texts[1]) : std::nullopt,
                    n >= 3 ? std::optional<std::string_view>(texts[2]) : std::nullopt);
    return VbaValue::empty();
  }
  // Names other than the three tested above end here, so the caller must pass in only names that
  // belong to this group.
  if (n < 2) return too_few("2");
  const auto pairs = get_all_settings(state.settings, texts[0], texts[1]);
  // With no pairs the result is Empty and not an array. This also keeps the upper bound below from
  // becoming -1.
  if (pairs.empty()) return VbaValue::empty();
  std::vector<VbaValue> values;
  for (const auto& [key, setting] : pairs) {
    values.push_back(VbaValue::from_string(key));
    values.push_back(VbaValue::from_string(setting));
  }
  // The values were pushed as key, setting, key, setting. Three pairs therefore give six values
  // for an array with bounds 0 to 2 and 0 to 1.
  const int32_t upper = static_cast<int32_t>(pairs.size()) - 1;
  ArrayValue array = SLIDES_TRY(as_flow(build_array_from_values(
      ElementKind::Variant, {ArrayBound{0, upper}, ArrayBound{0, 1}}, std::move(values), state.locale.size_budget)));
  return VbaValue::from_array(std::move(array));
}

Flow<VbaValue> dialog_builtin(RunState& state, std::string_view lowered, const std::vector<VbaValue>& arguments) {
  if (lowered == "msgbox") {
    // The arguments are read before the host is looked at, because the fault for an absent host
    // carries the prompt.
    MsgBoxArguments request = SLIDES_TRY(as_flow(read_msgbox_arguments(arguments, arguments.size(), state.locale)));
    if (state.host == nullptr) return err(Stop(Fault::interaction_pending("MsgBox", request.prompt)));
    // The host keeps every prompt for the run's report: they count against the
    // run's memory.
    SLIDES_TRY(as_flow(state.message_charge.grow(request.prompt.size())));
    // Charge and work are booked before the dialog is shown, so a prompt that does not fit the
    // budget stops the run without reaching the host.
    state.locale.size_budget.note_work(request.prompt.size());
    auto answer = SLIDES_TRY(as_flow(state.host->show_msg_box(request)));
    // An error from the host has already left through SLIDES_TRY. An empty answer is a different
    // case: the host gave no reply, and the run stops with the prompt as a pending interaction.
    if (!answer) return err(Stop(Fault::interaction_pending("MsgBox", request.prompt)));
    return std::move(*answer);
  }
  InputBoxArguments request = SLIDES_TRY(as_flow(read_inputbox_arguments(arguments, arguments.size(), state.locale)));
  if (state.host == nullptr) return err(Stop(Fault::interaction_pending("InputBox", request.prompt)));
  auto answer = SLIDES_TRY(as_flow(state.host->show_input_box(request)));
  if (!answer) return err(Stop(Fault::interaction_pending("InputBox", request.prompt)));
  return std::move(*answer);
}

// Puts the object into a reserved local and the remaining arguments into temporaries, then
// executes a CallMember instruction built on the spot. Member lookup and assignment thus follow
// the interpreter's normal instruction path instead of a second implementation.
Flow<VbaValue> call_by_name(RunState& state, std::vector<VbaValue> arguments, bool object_wanted, CallFrame& frame) {
  if (arguments.size() < 3) return err(Stop(make_runtime_error(450)));
  if (arguments[0].is(ValueKind::Nothing)) return err(Stop(make_runtime_error(5)));
  const std::string member = SLIDES_TRY(as_flow(coerce_to_string(arguments[1], state.locale)));
  // The call type is rounded first, so 1.6 counts as 2 and the exact comparisons of doubles below
  // hold.
  const double call_type = SLIDES_TRY(rounded_number(state, arguments[2]));
  std::vector<IrOperand> operands;
  // New temporaries are numbered from the current count, which keeps the existing ones intact.
  // With 4 in the frame and 2 member arguments, the arguments take 4 and 5 and the result takes 6.
  uint32_t next = static_cast<uint32_t>(frame.temporaries.size());
  for (size_t i = 3; i < arguments.size(); ++i) {
    bind_temporary(frame, next, arguments[i]);
    operands.push_back(IrOperand::temporary(next));
    ++next;
  }
  const uint32_t result_temp = next;
  ir::CallMember call;
  call.path = {IrPathSegment::root_name(std::string(interp_texts::kCallByNameLocal)), IrPathSegment::dot(member)};
  call.keep_object = object_wanted;
  // Types 1 and 2 pass all operands on and ask for a result. Types 4 and 8 treat the last operand
  // as the value to assign and the ones before it as the member's arguments.
  const bool is_get = call_type == 1 || call_type == 2;
  if (is_get) {
    call.args = std::move(operands);
    call.dest = result_temp;
  } else if (call_type == 4 || call_type == 8) {
    if (operands.empty()) return err(Stop(make_runtime_error(450)));
    // This must be a copy, since pop_back destroys the element that back() refers to.
    const IrOperand value = operands.back();
    operands.pop_back();
    call.args = std::move(operands);
    call.assign = IrAssign{value, call_type == 8};
  } else {
    return err(Stop(make_runtime_error(438)));
  }
  // The value is copied out because the pointer leads into the locals, where put_named is about to
  // store the new object under the same name.
  std::optional<VbaValue> saved;
  if (VbaValue* held = find_named(frame.locals, interp_texts::kCallByNameLocal)) saved = *held;
  put_named(frame.locals, interp_texts::kCallByNameLocal, arguments[0]);
  // The status is held back instead of returned at once, so that the reserved local is put back or
  // removed on failure too.
  Status status = execute_instruction(state, IrInstruction(std::move(call)), frame);
  if (saved) {
    put_named(frame.locals, interp_texts::kCallByNameLocal, std::move(*saved));
  } else {
    frame.locals.erase(std::string(interp_texts::kCallByNameLocal));
  }
  if (!status.ok()) return err(std::move(status).error());
  if (!is_get) return VbaValue::empty();
  // A member that leaves no value in the result temporary yields Empty.
  if (const VbaValue* value = temporary_value(frame, result_temp)) return *value;
  return VbaValue::empty();
}

// Handles calls such as Strings.Left(s, 2) and VBA.Strings.Left(s, 2). An empty optional means
// that the path is not such a call and the caller may resolve it in another way; it is not an
// error.
Flow<std::optional<VbaValue>> call_qualified_builtin(RunState& state, const IrPath& path,
                                                     const std::vector<IrOperand>& arguments, CallFrame& frame) {
  if (path.empty() || path[0].kind != PathSegmentKind::RootName) return std::optional<VbaValue>();
  const std::string root = lower_name(path[0].name);
  if (!is_qualifier(root)) return std::optional<VbaValue>();
  // The program's own names come first: a module or variable called Strings hides the library
  // qualifier.
  for (const ProgramModule& module : state.program.modules) {
    if (same_name(module.name, root)) return std::optional<VbaValue>();
  }
  if (SLIDES_TRY(read_variable_by_name(state, path[0].name, frame))) return std::optional<VbaValue>();
  size_t at = 1;
  // Here `at` is the position of the member. It stays 1 for VBA.Left and moves to 2 for
  // VBA.Strings.Left; a path that ends at the qualifier, such as VBA.Strings, fails the next test.
  if (root == "vba" && at < path.size() && path[at].kind == PathSegmentKind::DotMember) {
    const std::string second = lower_name(path[at].name);
    if (second != "vba" && is_qualifier(second)) ++at;
  }
  if (at >= path.size() || path[at].kind != PathSegmentKind::DotMember) return std::optional<VbaValue>();
  const std::string& member = path[at].name;
  const std::string lowered = lower_name(member);
  const std::vector<IrOperand>* operands = nullptr;
  // The operands come from the instruction when the member ends the path, or from the CallArgs
  // segment right after it. Longer paths are left to the caller.
  if (at + 1 == path.size()) {
    if (arguments.empty()) {
      if (auto constant = lookup_builtin_constant(lowered)) return std::optional<VbaValue>(std::move(*constant));
    }
    operands = &arguments;
  } else if (at + 2 == path.size() && path[at + 1].kind == PathSegmentKind::CallArgs) {
    operands = &path[at + 1].args;
  } else {
    return std::optional<VbaValue>();
  }
  // CallByName is taken out here because it needs the caller's frame, which call_builtin does not
  // receive.
  if (lowered == "callbyname") {
    std::vector<VbaValue> values = SLIDES_TRY(read_operands(state, *operands, frame));
    return std::optional<VbaValue>(SLIDES_TRY(call_by_name(state, std::move(values), false, frame)));
  }
  // The name is checked before the operands are read, so an unknown member returns without having
  // evaluated its arguments.
  if (!is_builtin_function_name(lowered) && !is_date_builtin(lowered) && !is_clock_builtin(lowered) &&
      lowered != "array") {
    return std::optional<VbaValue>();
  }
  std::vector<VbaValue> values = SLIDES_TRY(read_operands(state, *operands, frame));
  return std::optional<VbaValue>(SLIDES_TRY(call_builtin(state, member, std::move(values))));
}

}  // namespace slides::vba
