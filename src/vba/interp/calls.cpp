/*
 * Carries a call from argument values to a result and keeps the run state consistent around it.
 * Calls of program procedures go through run_procedure_call, which checks the depth, converts and
 * binds the arguments, enters the callee's module and runs its blocks; its callers differ in the
 * hooks they pass for before and after. A call by name tries the program's procedures, then its
 * Declares, then the builtins. Named arguments are first sorted into parameter order and then take
 * that same road. The current module, instance context and call depth live in RunState, and scoped
 * guards reset them on early returns as well.
 */
#include "vba/interp/calls.h"

#include <limits>

#include "base/format.h"
#include "vba/interp/builtin_calls.h"
#include "vba/interp/frame.h"
#include "vba/interp/interp_texts.h"
#include "vba/interp/operands.h"
#include "vba/interp/records.h"
#include "vba/interp/run_loop.h"
#include "vba/interp/variables.h"
#include "vba/runtime/arrays.h"
#include "vba/runtime/coerce.h"

namespace slides::vba {

namespace {

// Restores the current module (and the registry's) when a call ends.
class ModuleSwitch {
 public:
  // The saved index is taken from state.current_module and not from the registry, because
  // run_procedure_call has by then already pointed the registry at the callee. Restoring therefore
  // brings both back to the caller's module.
  ModuleSwitch(RunState& state, size_t module) : state_(state), saved_(state.current_module) {
    state_.current_module = module;
    state_.types.current_module = module;
  }
  ~ModuleSwitch() { restore(); }
  // May be called ahead of the destructor, which then just assigns the same index again.
  void restore() {
    state_.current_module = saved_;
    state_.types.current_module = saved_;
  }
  ModuleSwitch(const ModuleSwitch&) = delete;
  ModuleSwitch& operator=(const ModuleSwitch&) = delete;

 private:
  RunState& state_;
  size_t saved_;
};

// Restores the instance context when a call ends.
class InstanceSwitch {
 public:
  // An empty context is installed like any other, so the callee then runs with no instance instead
  // of inheriting the caller's.
  InstanceSwitch(RunState& state, std::optional<InstanceContext> context)
      : state_(state), saved_(state.instance_context) {
    state_.instance_context = context;
  }
  ~InstanceSwitch() { state_.instance_context = saved_; }
  InstanceSwitch(const InstanceSwitch&) = delete;
  InstanceSwitch& operator=(const InstanceSwitch&) = delete;

 private:
  RunState& state_;
  std::optional<InstanceContext> saved_;
};

// Raises the call depth for the length of an activation.
class DepthGuard {
 public:
  explicit DepthGuard(RunState& state) : state_(state) { ++state_.call_depth; }
  ~DepthGuard() { --state_.call_depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  RunState& state_;
};

// Tests the depth that the new call would reach: with a limit of 100, a call at depth 99 passes
// and one at depth 100 stops. The sum is made in 64 bits so that a narrower counter cannot wrap.
Status check_call_depth(const RunState& state) {
  if (static_cast<uint64_t>(state.call_depth) + 1 > state.environment.call_depth_limit) {
    return err(Stop(Fault::call_depth(state.environment.call_depth_limit)));
  }
  return go_on();
}

// Runs the blocks with the procedure's Static variables restored before and
// saved after, whatever the outcome.
Flow<std::optional<VbaValue>> enter_procedure(RunState& state, size_t module, size_t procedure, CallFrame& frame) {
  const IrProcedure& code = state.module(module).procedures[procedure];
  if (code.static_names.empty()) return run_blocks(state, procedure, frame);
  // The key is the pair of module and procedure index, so procedures of the same name in two
  // modules keep separate Static values.
  const auto key = std::make_pair(module, procedure);
  // Nothing is found on the first call, and the frame then starts as it was bound. Later calls
  // overwrite the locals before the first block runs.
  if (auto saved = state.saved_statics.find(key); saved != state.saved_statics.end()) {
    for (const auto& [name, value] : saved->second) put_named(frame.locals, name, value);
  }
  auto outcome = run_blocks(state, procedure, frame);
  // The outcome is held until the snapshot is taken, so a procedure that stops with an error still
  // keeps its Static values.
  state.saved_statics[key] = snapshot_statics(code, frame.locals);
  return outcome;
}

// The whole call road of a procedure: depth, conversion, frame, module switch,
// entry checks before and after. The callee's frame is handed to `after` while
// it still exists (for ByRef write-back).
template <class Before, class After>
Flow<VbaValue> run_procedure_call(RunState& state, size_t module, size_t procedure, std::vector<VbaValue> arguments,
                                  Before&& before, After&& after) {
  SLIDES_TRY(check_call_depth(state));
  const IrProcedure& code = state.module(module).procedures[procedure];
  const size_t caller_module = state.current_module;
  // Only the registry moves to the callee's module at this point, so conversion and binding work
  // against the callee's types while current_module still names the caller. No guard exists yet,
  // which is why both failure branches below reset it by hand.
  state.types.current_module = module;
  Flow<std::vector<VbaValue>> converted = convert_call_arguments(state, code, std::move(arguments));
  if (!converted.ok()) {
    state.types.current_module = caller_module;
    return err(std::move(converted).error());
  }
  Flow<CallFrame> bound = bind_procedure_frame(state, module, procedure, std::move(converted).value());
  if (!bound.ok()) {
    state.types.current_module = caller_module;
    return err(std::move(bound).error());
  }
  CallFrame frame = std::move(bound).value();
  Flow<std::optional<VbaValue>> outcome = std::optional<VbaValue>();
  {
    ModuleSwitch module_switch(state, module);
    // The check reads current_module and so must follow the switch. If the host refuses, the
    // guard's destructor restores the caller, and neither the hook nor the procedure has run.
    SLIDES_TRY(check_module_entry(state));
    {
      before();
      // The depth rises after the entry check and the hook, so it covers the procedure's blocks
      // alone and is lowered again before the second check.
      DepthGuard depth(state);
      outcome = enter_procedure(state, module, procedure, frame);
    }
    // The caller's module must be current again before this second check, since the host is now
    // asked about going back into the caller. The check also runs after a failed call, and its own
    // stop then replaces the callee's.
    module_switch.restore();
    SLIDES_TRY(check_module_entry(state));
  }
  if (!outcome.ok()) return err(std::move(outcome).error());
  // Reached only when the callee succeeded, so a procedure that stops writes nothing back to its
  // caller.
  SLIDES_TRY(after(frame));
  std::optional<VbaValue> result = std::move(outcome).value();
  return result ? std::move(*result) : VbaValue::empty();
}

// Copies back the final values of ByRef parameters into the caller's variables
// and origins.
Status write_back_arguments(RunState& state, const IrProcedure& callee, const CallFrame& callee_frame,
                            const std::vector<ByRefTarget>& targets, CallFrame& caller) {
  struct Pair {
    const ByRefTarget* target;
    VbaValue value;
  };
  // Values are gathered first and stored in a second pass, in parameter order. If one variable was
  // passed for two ByRef parameters, the value of the later parameter is the one that remains.
  std::vector<Pair> pairs;
  for (size_t i = 0; i < callee.parameters.size(); ++i) {
    const VariableSlot* slot = find_declaration(callee, callee.parameters[i]);
    // A ParamArray covers all remaining arguments, so its elements are spread over the targets
    // from position i. With i = 1 and three elements, they go to targets 1, 2 and 3; elements
    // beyond the list of targets are dropped.
    if (slot != nullptr && parameter_mode(*slot) == ParameterMode::ParamArray) {
      const VbaValue* array = find_named(callee_frame.locals, callee.parameters[i]);
      if (array == nullptr || !array->is(ValueKind::Array)) break;
      const std::vector<VbaValue> elements = list_array_elements(array->array());
      for (size_t k = 0; k < elements.size(); ++k) {
        if (i + k < targets.size() && targets[i + k].kind != ByRefTarget::Kind::None) {
          pairs.push_back(Pair{&targets[i + k], elements[k]});
        }
      }
      break;
    }
    if (i >= targets.size() || targets[i].kind == ByRefTarget::Kind::None) continue;
    // ByVal parameters, and those without a declaration slot, keep their final value to
    // themselves.
    if (slot == nullptr || slot->by_value) continue;
    if (const VbaValue* value = find_named(callee_frame.locals, callee.parameters[i])) {
      pairs.push_back(Pair{&targets[i], *value});
    }
  }
  for (Pair& pair : pairs) {
    if (pair.target->kind == ByRefTarget::Kind::Origin) {
      const RecordOrigin* origin = temporary_origin(caller, pair.target->temp);
      if (origin == nullptr) continue;
      // The origin is copied because the pointer leads into the caller's frame, which the
      // write-back receives and may change.
      const RecordOrigin copy = *origin;
      SLIDES_TRY(write_back_record_path(state, copy, std::move(pair.value), caller));
      continue;
    }
    // Only a name that denotes a variable receives a value back: a constant or a
    // procedure passed by name does not become a new local.
    if (!same_name(pair.target->name, caller.procedure_name()) &&
        !names_a_variable(state, caller, pair.target->name)) {
      // The caller's own procedure name passes the test as well, since a Function sets its result
      // by assigning to its name.
      continue;
    }
    // Object values need the Set form of assignment, other values the plain one.
    const bool is_set = pair.value.is_object();
    SLIDES_TRY(assign_variable(state, caller, pair.target->name, std::move(pair.value), is_set));
  }
  return go_on();
}

// The current module is searched first, private entries included. After that the other standard
// modules are searched in program order for entries that are not private, and the first match
// wins.
const DeclareEntry* find_declare(const RunState& state, std::string_view name) {
  for (const DeclareEntry& entry : state.current().declares) {
    if (same_name(entry.name, name)) return &entry;
  }
  for (size_t m = 0; m < state.program.modules.size(); ++m) {
    if (m == state.current_module || state.module_kind(m) != ModuleKind::Standard) continue;
    for (const DeclareEntry& entry : state.module(m).declares) {
      if (!entry.is_private && same_name(entry.name, name)) return &entry;
    }
  }
  return nullptr;
}

// The clock stops at its maximum instead of wrapping round to a small value: 5 ms below the limit,
// adding 10 moves it by 5.
void advance_clock(RunState& state, uint64_t milliseconds) {
  const uint64_t room = std::numeric_limits<uint64_t>::max() - state.virtual_clock_ms;
  state.virtual_clock_ms += milliseconds > room ? room : milliseconds;
}

// A Currency counter written into the argument's origin (QueryPerformance*).
Status write_counter(RunState& state, const std::vector<ByRefTarget>& targets, uint64_t ticks, CallFrame& frame) {
  // The counter is delivered solely through the argument, so an argument that cannot be written to
  // is an error here.
  if (targets.empty() || targets[0].kind == ByRefTarget::Kind::None) return err(Stop(make_runtime_error(450)));
  // Ticks above the signed range are held at INT64_MAX, since the cast would otherwise turn them
  // negative.
  const VbaValue value = VbaValue::from_currency(
      Currency{static_cast<int64_t>(ticks > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : ticks)});
  if (targets[0].kind == ByRefTarget::Kind::Origin) {
    const RecordOrigin* origin = temporary_origin(frame, targets[0].temp);
    if (origin == nullptr) return go_on();
    const RecordOrigin copy = *origin;
    return write_back_record_path(state, copy, value, frame);
  }
  return assign_variable(state, frame, targets[0].name, value, false);
}

// The emulated timing functions of kernel32 and winmm; none when the Declare is
// not one of them.
Flow<std::optional<VbaValue>> emulate_declare(RunState& state, const DeclareEntry& entry,
                                              const std::vector<VbaValue>& arguments,
                                              const std::vector<ByRefTarget>& targets, CallFrame& frame) {
  // The function is recognised by its alias, so a Declare that gives it another name in the
  // program is still emulated. Library and alias are compared in lower case.
  const std::string lib = lower_name(entry.lib);
  const std::string external = lower_name(entry.alias);
  const bool kernel = lib == "kernel32" || lib == "kernel32.dll";
  // Sleep does not wait. It moves the virtual clock forward by the given milliseconds, and a
  // negative count is an error because the cast to unsigned would make it huge.
  if (kernel && external == "sleep" && arguments.size() == 1) {
    const int32_t count = SLIDES_TRY(as_flow(coerce_to_long(arguments[0], state.locale)));
    if (count < 0) return err(Stop(make_runtime_error(450)));
    advance_clock(state, static_cast<uint64_t>(count));
    return std::optional<VbaValue>(VbaValue::empty());
  }
  if ((kernel && external == "gettickcount" && arguments.empty()) ||
      (lib == "winmm.dll" && external == "timegettime" && arguments.empty())) {
    // Each reading moves the clock by 1 ms. A loop that polls until 50 ms have passed therefore
    // ends after about 50 readings; with a clock that stood still it would never end.
    advance_clock(state, 1);
    // Only the low 32 bits are kept, so the result turns negative once the clock reaches
    // 2147483648 ms and wraps to 0 at 4294967296.
    return std::optional<VbaValue>(VbaValue::from_long(static_cast<int32_t>(static_cast<uint32_t>(state.virtual_clock_ms))));
  }
  if (kernel && external == "queryperformancecounter") {
    if (arguments.size() != 1) return err(Stop(make_runtime_error(450)));
    advance_clock(state, 1);
    // One millisecond is 10000 ticks, which agrees with the frequency of 10000000 per second
    // reported below: 3 ms read as 30000 ticks. The comparison comes first because the product
    // could overflow.
    const uint64_t ticks = state.virtual_clock_ms > UINT64_MAX / 10000 ? UINT64_MAX : state.virtual_clock_ms * 10000;
    SLIDES_TRY(write_counter(state, targets, ticks, frame));
    return std::optional<VbaValue>(VbaValue::from_boolean(true));
  }
  if (kernel && external == "queryperformancefrequency") {
    if (arguments.size() != 1) return err(Stop(make_runtime_error(450)));
    SLIDES_TRY(write_counter(state, targets, 10000000, frame));
    return std::optional<VbaValue>(VbaValue::from_boolean(true));
  }
  return std::optional<VbaValue>();
}

}  // namespace

// Returns one target per name, so that positions match the arguments. An entry that cannot be
// written back stays in the list as None instead of being left out.
std::vector<ByRefTarget> build_byref_targets(const std::vector<std::optional<std::string>>& names,
                                            const std::vector<IrOperand>& arguments, const CallFrame& frame) {
  std::vector<ByRefTarget> targets;
  targets.reserve(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    ByRefTarget target;
    if (names[i]) {
      if (*names[i] == kOriginWriteBack) {
        // The marker alone is not enough. The argument must be a temporary with a recorded origin,
        // or there is no element or field to write to.
        if (i < arguments.size() && arguments[i].is_temp() && temporary_origin(frame, arguments[i].temp) != nullptr) {
          target.kind = ByRefTarget::Kind::Origin;
          target.temp = arguments[i].temp;
        }
      } else if (!names[i]->empty() && names[i]->front() != ' ') {
        // An empty name, or one that starts with a space, does not get here and keeps the kind
        // None.
        target.kind = ByRefTarget::Kind::Variable;
        target.name = *names[i];
      }
    }
    targets.push_back(std::move(target));
  }
  return targets;
}

// Without a host there is nobody to ask, and entry is granted. Otherwise the host learns the
// module's name and whether it is a document module, and its error becomes the stop of the run.
Status check_module_entry(RunState& state) {
  if (state.host == nullptr) return go_on();
  const ProgramModule& module = state.module_entry(state.current_module);
  auto answer = state.host->enter_module(module.name, module.kind == ModuleKind::Document);
  if (!answer.ok()) return err(Stop(std::move(answer).error()));
  return go_on();
}

Flow<VbaValue> call_user_procedure(RunState& state, size_t module, size_t procedure, std::vector<VbaValue> arguments) {
  return run_procedure_call(state, module, procedure, std::move(arguments), [] {},
                            [](const CallFrame&) { return go_on(); });
}

Flow<VbaValue> call_in_instance(RunState& state, std::optional<InstanceContext> context, size_t module,
                                size_t procedure, std::vector<VbaValue> arguments) {
  InstanceSwitch instance_switch(state, context);
  return call_user_procedure(state, module, procedure, std::move(arguments));
}

Flow<VbaValue> call_procedure_by_name(RunState& state, std::string_view name, std::vector<VbaValue> arguments,
                                      const std::vector<ByRefTarget>& targets, CallFrame& frame) {
  // A program procedure hides a Declare or builtin of the same name. It is also the one case in
  // which the targets are used for general ByRef write-back.
  if (auto found = find_procedure(state, name)) {
    const IrProcedure& callee = state.module(found->first).procedures[found->second];
    return run_procedure_call(state, found->first, found->second, std::move(arguments), [] {},
                              [&](const CallFrame& callee_frame) {
                                return write_back_arguments(state, callee, callee_frame, targets, frame);
                              });
  }
  if (const DeclareEntry* entry = find_declare(state, name)) {
    // The emulation takes the arguments by const reference, so they are still whole and can be
    // moved into the builtin call when it returns none.
    if (auto value = SLIDES_TRY(emulate_declare(state, *entry, arguments, targets, frame))) return std::move(*value);
    return call_builtin(state, entry->name, std::move(arguments));
  }
  return call_builtin(state, name, std::move(arguments));
}

Flow<std::optional<VbaValue>> call_with_named_arguments(RunState& state, std::string_view name,
                                                        const std::vector<IrOperand>& positional,
                                                        const std::vector<IrNamedArgument>& named,
                                                        const std::vector<ByRefTarget>& targets, CallFrame& frame) {
  // Returns before an operand is read, so the caller can try another route without evaluating the
  // arguments twice.
  const auto found = find_procedure(state, name);
  if (!found) return std::optional<VbaValue>();
  const IrProcedure& callee = state.module(found->first).procedures[found->second];
  for (const VariableSlot& slot : callee.slots) {
    if (parameter_mode(slot) == ParameterMode::ParamArray) {
      return err(Stop(Fault::language_feature_pending(fill("named-arguments-with-paramarray:{}", name))));
    }
  }
  const size_t count = callee.parameters.size();
  if (positional.size() > count) {
    return err(Stop(Fault::language_feature_pending(fill("named-arguments-too-many-positional:{}", name))));
  }
  // An empty slot marks a parameter that has no value yet. The duplicate check and the trimming at
  // the end both rely on this.
  std::vector<std::optional<VbaValue>> values(count);
  std::vector<ByRefTarget> origins(count);
  for (size_t i = 0; i < positional.size(); ++i) {
    values[i] = SLIDES_TRY(read_operand(state, positional[i], frame));
    if (i < targets.size()) origins[i] = targets[i];
  }
  for (size_t k = 0; k < named.size(); ++k) {
    std::optional<size_t> position;
    for (size_t p = 0; p < count; ++p) {
      if (same_name(callee.parameters[p], named[k].name)) {
        position = p;
        break;
      }
    }
    if (!position) {
      return err(Stop(Fault::language_feature_pending(fill("named-argument-not-found:{} in {}", named[k].name, name))));
    }
    // Catches a parameter given twice, either by two names or by position and name, as in f(1,
    // a:=2) when a is the first parameter. It runs before the second value is read.
    if (values[*position]) {
      return err(Stop(
          Fault::language_feature_pending(fill("named-argument-already-specified:{} in {}", named[k].name, name))));
    }
    values[*position] = SLIDES_TRY(read_operand(state, named[k].value, frame));
    // The targets are listed as written, positional ones first, while origins follows parameter
    // order. With 2 positional arguments, the second named one (k = 1) takes target 3 and stores
    // it at its parameter's position.
    const size_t origin_index = positional.size() + k;
    if (origin_index < targets.size()) origins[*position] = targets[origin_index];
  }
  // Parameters left out at the end are cut off, and gaps before the last given one are filled with
  // a missing value. With values for the first and third of four parameters, three arguments are
  // passed and the second is missing.
  size_t used = count;
  while (used > 0 && !values[used - 1]) --used;
  std::vector<VbaValue> arguments;
  arguments.reserve(used);
  for (size_t i = 0; i < used; ++i) arguments.push_back(values[i] ? std::move(*values[i]) : VbaValue::missing());
  // Trimmed to the same length as the arguments, so that both lists still match by position.
  origins.resize(used);
  return std::optional<VbaValue>(SLIDES_TRY(call_procedure_by_name(state, name, std::move(arguments), origins, frame)));
}

Flow<VbaValue> call_and_inspect(RunState& state, size_t module, size_t procedure, std::vector<VbaValue> arguments,
                                const std::function<void()>& on_entry,
                                const std::function<Status(const CallFrame&)>& inspect) {
  return run_procedure_call(state, module, procedure, std::move(arguments), on_entry, inspect);
}

Status run_event_procedure(RunState& state, std::string_view event, size_t module,
                           std::optional<InstanceContext> context) {
  const auto& procedures = state.module(module).procedures;
  for (size_t p = 0; p < procedures.size(); ++p) {
    // A procedure with the right name but with parameters is passed over, and the search goes on.
    if (!same_name(procedures[p].name, event) || !procedures[p].parameters.empty()) continue;
    // The result is dropped, but a stop inside the event procedure is passed on to the caller.
    SLIDES_TRY(call_in_instance(state, context, module, p, {}));
    return go_on();
  }
  return go_on();
}

}  // namespace slides::vba
