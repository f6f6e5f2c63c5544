// Calls whose callee is one plain name: an array element, the default member of
// a Collection, Dictionary or RegExp held in a variable, CallByName, the native
// CreateObject, a procedure of the program, a Declare, a builtin; then the
// default member of a class instance and the host's object model.
#include "base/format.h"
#include "vba/interp/builtin_calls.h"
#include "vba/interp/calls.h"
#include "vba/interp/capability_gate.h"
#include "vba/interp/frame.h"
#include "vba/interp/instructions.h"
#include "vba/interp/objects.h"
#include "vba/interp/operands.h"
#include "vba/interp/paths.h"
#include "vba/interp/subscripts.h"
#include "vba/interp/variables.h"
#include "vba/runtime/arrays.h"
#include "vba/runtime/capability.h"
#include "vba/runtime/collection.h"
#include "vba/runtime/dictionary.h"
#include "vba/runtime/regexp.h"

namespace slides::vba {

namespace {

// Order matters: named_builtin_arguments uses a name's index here as the index of the builtin's
// positional argument, so moving a name would send its value to another argument. The array
// lengths also cap how many positional arguments named_call lets through.
constexpr std::string_view kMsgBoxParameters[] = {"prompt", "buttons", "title", "helpfile", "context"};
constexpr std::string_view kInputBoxParameters[] = {"prompt", "title", "default", "xpos", "ypos", "helpfile", "context"};

// The static type facts of a call's result.
std::pair<bool, bool> static_result_type(const RunState& state, std::string_view name) {
  // The pair reads {numeric, string}, and at most one side is true. A name that matches nothing
  // below gives {false, false}, meaning that nothing is known of the result's type.
  const std::string lowered = lower_name(name);
  static constexpr std::string_view kNumeric[] = {"len",  "asc",  "sgn",  "ubound", "lbound", "cint",    "clng",   "csng",
                                                  "cdbl", "ccur", "lenb", "ascw",   "instr",  "strcomp", "instrrev"};
  for (std::string_view n : kNumeric) {
    if (lowered == n) return {true, false};
  }
  if (lowered == "cstr") return {false, true};
  // The size test keeps a bare "$" from counting as a string function; "mid$", for example, gives
  // {false, true}.
  if (lowered.size() >= 2 && lowered.back() == '$') return {false, true};
  // For a procedure of the program the declared return type decides. A kind outside the five
  // listed sets neither fact, even if the value that comes back happens to be a number or a
  // string.
  if (auto found = find_procedure(state, lowered)) {
    const IrType& type = state.module(found->first).procedures[found->second].return_type;
    switch (type.kind) {
      case IrTypeKind::Integer:
      case IrTypeKind::Long:
      case IrTypeKind::Single:
      case IrTypeKind::Double: return {true, false};
      case IrTypeKind::String: return {false, true};
      default: return {false, false};
    }
  }
  return {false, false};
}

// Answers from the declared return type alone. A name that is no procedure of the program gives
// false, which is why bind_call_result tests CInt and CLng by name itself.
bool is_whole_number_function(const RunState& state, std::string_view name) {
  auto found = find_procedure(state, name);
  if (!found) return false;
  const IrTypeKind kind = state.module(found->first).procedures[found->second].return_type.kind;
  return kind == IrTypeKind::Integer || kind == IrTypeKind::Long;
}

// Sets all three facts each time, false ones included, so that a fact left by an earlier use of
// the same temporary does not outlive the new value.
Status bind_call_result(RunState& state, const ir::CallProcedure& call, CallFrame& frame, VbaValue value) {
  if (!call.dest) return go_on();
  const bool whole_kind = value.is(ValueKind::Integer) || value.is(ValueKind::Long);
  const bool whole_name = same_name(call.name, "cint") || same_name(call.name, "clng");
  // The whole-number fact needs both an Integer or Long value and a name that promises one. CInt
  // returning Integer 3 gets it; the builtin Len returning Long 3 gets the numeric fact but not
  // this one.
  set_fact(frame, *call.dest, kWholeNumberFact, whole_kind && (whole_name || is_whole_number_function(state, call.name)));
  const auto [numeric, text] = static_result_type(state, call.name);
  set_fact(frame, *call.dest, kNumericFact, numeric);
  set_fact(frame, *call.dest, kStringFact, text);
  bind_temporary(frame, *call.dest, std::move(value));
  return go_on();
}

// Binds without touching any fact (the early roads of the positional call).
Status bind_plain(const ir::CallProcedure& call, CallFrame& frame, VbaValue value) {
  // A call made as a statement has no destination, and its value is dropped.
  if (call.dest) bind_temporary(frame, *call.dest, std::move(value));
  return go_on();
}

// An array variable indexed by the call's arguments; none when the name holds no array.
Flow<bool> array_element_call(RunState& state, const ir::CallProcedure& call, CallFrame& frame,
                              const std::vector<VbaValue>& values) {
  // False tells positional_call to try the next meaning of the name. True means that the call is
  // finished, and the element is already bound if the call has a destination.
  const VbaValue* array = find_array_variable(state, call.name, frame);
  if (array == nullptr) return false;
  const std::vector<int32_t> indexes = SLIDES_TRY(coerce_indexes(state, values));
  // Coercing the indexes ran no code, but look again rather than trust the slot.
  array = find_array_variable(state, call.name, frame);
  if (array == nullptr) return err(Stop(make_runtime_error(9)));
  VbaValue element = SLIDES_TRY(as_flow(read_array_element(array->array(), indexes)));
  // This test comes after the read on purpose: an index that cannot be read still stops the
  // statement when nobody wants the element.
  if (!call.dest) return true;
  // Notes where the temporary came from. For a(2, 3) the origin is the name a with one index step
  // holding {2, 3}. The step count, the flag, the field name and the indexes are all overwritten,
  // so nothing of an earlier origin stays in the step.
  RecordOrigin& origin = record_origin(frame, *call.dest, call.name);
  origin.steps.resize(1);
  origin.steps[0].is_index = true;
  origin.steps[0].field.clear();
  origin.steps[0].indexes.assign(indexes.begin(), indexes.end());
  bind_temporary(frame, *call.dest, std::move(element));
  return true;
}

// The default member of a Collection, Dictionary or RegExp object held in a variable.
Flow<std::optional<VbaValue>> object_variable_call(RunState& state, const ir::CallProcedure& call, CallFrame& frame,
                                                   const std::vector<VbaValue>& values) {
  // No variable, or one holding another kind of value, gives an empty answer and the search for a
  // meaning goes on. Once the variable holds one of the three kinds below, a failure is final and
  // no later meaning is tried.
  auto held = SLIDES_TRY(read_variable_by_name(state, call.name, frame));
  if (!held) return std::optional<VbaValue>();
  if (held->is(ValueKind::Collection)) {
    // The default member takes exactly one key or index, so both c() and c(1, 2) stop here with
    // the count that was given.
    if (values.size() != 1) return err(Stop(Fault::argument_count("Collection.Item", "1", values.size())));
    return std::optional<VbaValue>(SLIDES_TRY(as_flow(get_collection_item(held->collection(), values[0], state.locale))));
  }
  if (held->is(ValueKind::Dictionary)) {
    if (values.size() != 1) return err(Stop(Fault::argument_count("Dictionary.Item", "1", values.size())));
    return std::optional<VbaValue>(SLIDES_TRY(as_flow(get_dictionary_item(held->dictionary(), values[0]))));
  }
  if (held->is(ValueKind::RegExp)) {
    // The absent member name asks for the default member. Unlike the two cases above, the argument
    // count is not tested here but left to the callee.
    return std::optional<VbaValue>(
        SLIDES_TRY(as_flow(access_regexp_member(*held, std::nullopt, values, nullptr, state.locale))));
  }
  return std::optional<VbaValue>();
}

// CreateObject of the two ProgIDs the runtime makes itself.
Flow<bool> native_create_object(RunState& state, const ir::CallProcedure& call, CallFrame& frame,
                                const std::vector<VbaValue>& values) {
  // A first argument that is not a String, or a ProgID other than the two below, returns false,
  // and the call goes on to the general lookup.
  if (!same_name(call.name, "createobject") || values.empty() || !values[0].is(ValueKind::String)) return false;
  const std::string_view prog_id = values[0].text();
  const bool regexp = same_name(prog_id, "VBScript.RegExp");
  if (!regexp && !same_name(prog_id, "Scripting.Dictionary")) return false;
  // The grant is asked for before the object exists and also when the result is unused, so a
  // refused call ends without making anything.
  if (state.environment.checks_native_objects) SLIDES_TRY(check_create_object_grant(state, prog_id));
  if (call.dest) {
    // A new Dictionary is tied to the size budget of the run, while the RegExp takes none.
    bind_temporary(frame, *call.dest, regexp ? create_regexp() : new_dictionary(state.locale.size_budget));
  }
  return true;
}

// After the general call found no routine: a class instance's default member,
// then the host.
Flow<VbaValue> unknown_procedure_fallback(RunState& state, const ir::CallProcedure& call, CallFrame& frame,
                                          const std::vector<VbaValue>& values, Stop unknown) {
  // The variable is looked up once and serves twice: as a possible class instance, and further
  // down as the root of the host path.
  auto held = SLIDES_TRY(read_variable_by_name(state, call.name, frame));
  if (held && held->is(ValueKind::ClassInstance)) {
    // The class number of an instance is the index of its module in the program, which gives
    // access to the module's default member.
    const size_t module = static_cast<size_t>(held->class_instance().class_number);
    if (state.module(module).default_member) {
      // The target is resolved from the name followed by its arguments, the same form that a
      // written path has. The call below then passes the values that positional_call has already
      // read.
      const IrPath path{IrPathSegment::root_name(call.name), IrPathSegment::call_args(call.args)};
      auto target = SLIDES_TRY(resolve_class_instance_member(state, path, frame, false, false));
      if (!target) return err(Stop(Fault::unknown_procedure(call.name)));
      return call_in_instance(state, InstanceContext{target->module, target->instance}, target->module,
                              target->procedure, values);
    }
  }
  // Without a host there is nothing left to try, so the caller gets the fault of the general
  // lookup and not a new one.
  if (state.host == nullptr) return err(std::move(unknown));
  MemberPath path;
  // A variable holding an object puts that object at the root of the path; otherwise the bare name
  // becomes the root, and the host decides what it means.
  if (held && held->is_object()) {
    path.push_back(PathSegment::of_value(*held));
  } else {
    path.push_back(PathSegment::root(call.name));
  }
  path.push_back(PathSegment::with_arguments(values));
  // The capability check must stay ahead of the host call, or a refused action would already have
  // taken place.
  SLIDES_TRY(check_capability(state, path));
  auto answer = call.keep_object ? state.host->call_member(path) : state.host->get_member(path);
  if (answer.ok()) return std::move(answer).value();
  // A host failure is reported in two ways. If the path has no classified effect and the error is
  // not 9, the name counts as unknown: error 438 turns into the original unknown-procedure stop.
  // Error 9, or any error on a path with an effect, reaches the program as the host gave it.
  if (!classify_effect(path) && answer.error().number != 9) return err(std::move(unknown));
  return err(Stop(std::move(answer).error()));
}

Status positional_call(RunState& state, const ir::CallProcedure& call, CallFrame& frame) {
  // The arguments are read once, before the meaning of the name is settled, and the steps below
  // share the values. A failing argument therefore stops the call whatever the name turns out to
  // be.
  std::vector<VbaValue> values = SLIDES_TRY(read_operands(state, call.args, frame));
  if (SLIDES_TRY(array_element_call(state, call, frame, values))) return go_on();
  if (auto value = SLIDES_TRY(object_variable_call(state, call, frame, values))) return bind_plain(call, frame, std::move(*value));
  // A procedure of the program that is itself named CallByName wins over the builtin.
  if (same_name(call.name, "callbyname") && !find_procedure(state, call.name)) {
    // The values may be moved away here because this branch returns in either case; the steps
    // further down still need them when it is not taken.
    VbaValue value = SLIDES_TRY(call_by_name(state, std::move(values), call.keep_object, frame));
    return bind_plain(call, frame, std::move(value));
  }
  // Comes before the general lookup, which then sees CreateObject just for the requests that
  // native_create_object turned down.
  if (SLIDES_TRY(native_create_object(state, call, frame, values))) return go_on();
  const std::vector<ByRefTarget> targets = build_byref_targets(call.write_back, call.args, frame);
  Flow<VbaValue> result = call_procedure_by_name(state, call.name, values, targets, frame);
  // The fallback runs for an unknown procedure alone. Other errors, such as one raised inside the
  // called procedure, go to the caller as they are.
  if (!result.ok() && result.error().is_fault_kind(FaultKind::UnknownProcedure)) {
    result = unknown_procedure_fallback(state, call, frame, values, std::move(result).error());
  }
  if (!result.ok()) return err(std::move(result).error());
  // Results of the general call and of the fallback both get their type facts here, unlike those
  // of the earlier steps, which are bound plainly.
  return bind_call_result(state, call, frame, std::move(result).value());
}

// MsgBox and InputBox with named arguments: the slots by their parameter names;
// none when a name is no parameter or a slot is given twice.
template <size_t N>
Flow<std::optional<std::vector<VbaValue>>> named_builtin_arguments(RunState& state, const ir::CallProcedure& call,
                                                                   CallFrame& frame,
                                                                   const std::string_view (&parameters)[N]) {
  // An empty slot means that the argument was not given. The caller must make sure that there are
  // no more than N positional arguments, because the next loop writes by index without a test.
  std::vector<std::optional<VbaValue>> slots(N);
  for (size_t i = 0; i < call.args.size(); ++i) slots[i] = SLIDES_TRY(read_operand(state, call.args[i], frame));
  for (const IrNamedArgument& named : call.named_args) {
    std::optional<size_t> position;
    for (size_t p = 0; p < N; ++p) {
      if (same_name(parameters[p], named.name)) position = p;
    }
    // An empty answer is no error: named_call then goes on with its general road. A positional
    // argument fills its slot too, so MsgBox "Hi", prompt:="Ho" counts as given twice.
    if (!position || slots[*position]) return std::optional<std::vector<VbaValue>>();
    slots[*position] = SLIDES_TRY(read_operand(state, named.value, frame));
  }
  // Unused slots at the end are cut off, while gaps before the last used one are kept as missing
  // values. MsgBox "Hi", title:="T" fills slots 0 and 2, used drops from 5 to 3, and the result is
  // "Hi", missing, "T".
  size_t used = N;
  while (used > 0 && !slots[used - 1]) --used;
  std::vector<VbaValue> values;
  for (size_t i = 0; i < used; ++i) values.push_back(slots[i] ? std::move(*slots[i]) : VbaValue::missing());
  return std::optional<std::vector<VbaValue>>(std::move(values));
}

Status named_call(RunState& state, const ir::CallProcedure& call, CallFrame& frame) {
  const bool msgbox = same_name(call.name, "msgbox");
  const bool inputbox = same_name(call.name, "inputbox");
  // A program procedure of the same name takes precedence, and too many positional arguments skip
  // the slot filling, which could not hold them.
  if ((msgbox || inputbox) && !find_procedure(state, call.name) &&
      call.args.size() <= (msgbox ? std::size(kMsgBoxParameters) : std::size(kInputBoxParameters))) {
    auto values = msgbox ? SLIDES_TRY(named_builtin_arguments(state, call, frame, kMsgBoxParameters))
                         : SLIDES_TRY(named_builtin_arguments(state, call, frame, kInputBoxParameters));
    if (values) {
      VbaValue value = SLIDES_TRY(call_builtin(state, call.name, std::move(*values)));
      return bind_plain(call, frame, std::move(value));
    }
  }
  // The ByRef targets are built over one list, the positional operands first and then the named
  // ones in the order they were written.
  std::vector<IrOperand> operands = call.args;
  for (const IrNamedArgument& named : call.named_args) operands.push_back(named.value);
  const std::vector<ByRefTarget> targets = build_byref_targets(call.write_back, operands, frame);
  auto value = SLIDES_TRY(call_with_named_arguments(state, call.name, call.args, call.named_args, targets, frame));
  // An empty answer differs from a failed one: the failure has already returned above, and this
  // case becomes a fault that names the call.
  if (!value) return err(Stop(Fault::language_feature_pending(fill("named-arguments:{}", call.name))));
  return bind_plain(call, frame, std::move(*value));
}

}  // namespace

Status execute_call_procedure(RunState& state, const ir::CallProcedure& call, CallFrame& frame) {
  // One named argument is enough to choose this road. The array, object-variable and native
  // CreateObject steps belong to the positional road alone.
  if (!call.named_args.empty()) return named_call(state, call, frame);
  return positional_call(state, call, frame);
}

}  // namespace slides::vba
