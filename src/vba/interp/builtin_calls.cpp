/*
 * Answers a call by name whose arguments are already evaluated, trying its sources in a fixed
 * order. call_builtin asks the special forms first, then the procedures of the program, then the
 * builtin groups that need run state, and last the general library, the dialogs and DoEvents.
 * Ordinary library calls see the default value of an object argument, while the type-inspecting
 * ones see the object itself. For Len of a record, the value is matched to a declared type by its
 * field names and the sizes of that type's fields are added up.
 */
#include "vba/interp/builtin_calls.h"

#include <algorithm>

#include "base/format.h"
#include "base/utf16.h"
#include "base/utf8.h"
#include "vba/interp/builtin_internal.h"
#include "vba/interp/calls.h"
#include "vba/interp/declared_types.h"
#include "vba/interp/forms.h"
#include "vba/interp/variables.h"
#include "vba/runtime/builtins.h"
#include "vba/runtime/coerce.h"
#include "vba/runtime/datetime.h"
#include "vba/runtime/value_text.h"

namespace slides::vba {

namespace {

// Bounds the recursion through nested types, so a type that contains itself ends in none instead
// of recursing without end.
constexpr unsigned kRecordLengthDepth = 16;

// Adds the field sizes with no padding between them: an Integer, a Long and a fixed string of 5
// give 2 + 4 + 5 = 11. None means that the length can't be told.
std::optional<uint32_t> record_byte_length(const RunState& state, const IrTypeDecl& type, unsigned depth) {
  if (depth > kRecordLengthDepth) return std::nullopt;
  // Wider than the result, so that the check at the end can see a sum past 32 bits.
  uint64_t total = 0;
  for (const IrTypeField& field : type.fields) {
    switch (field.type.kind) {
      case IrTypeKind::Integer:
      case IrTypeKind::Boolean: total += 2; break;
      case IrTypeKind::Long:
      case IrTypeKind::Single: total += 4; break;
      case IrTypeKind::Double:
      case IrTypeKind::Date:
      // A string without a fixed length counts 8 however long its text is.
      case IrTypeKind::String: total += 8; break;
      case IrTypeKind::FixedString: total += field.type.length; break;
      case IrTypeKind::Named: {
        // Currency arrives as a named type, so it must be tested before the name is looked up
        // among the records.
        if (is_currency_name(field.type.name)) {
          total += 8;
          break;
        }
        const IrTypeDecl* inner = find_record_type(state.types, field.type.name);
        if (inner == nullptr) return std::nullopt;
        auto length = record_byte_length(state, *inner, depth + 1);
        if (!length) return std::nullopt;
        total += *length;
        break;
      }
      // One field of another kind makes the whole length unknown, and the call then moves on to
      // the later steps of call_builtin.
      default: return std::nullopt;
    }
  }
  if (total > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(total);
}

// The result is a Long, hence the lower limit than in record_byte_length. None also comes back
// when no single type fits the record.
std::optional<VbaValue> record_length(const RunState& state, const VbaValue& record) {
  const IrTypeDecl* type = record_type_of_value(state, record);
  if (type == nullptr) return std::nullopt;
  auto length = record_byte_length(state, *type, 0);
  if (!length || *length > INT32_MAX) return std::nullopt;
  return VbaValue::from_long(static_cast<int32_t>(*length));
}

// Len, LenB, FreeFile and the hidden builtins, answered before any procedure
// of the program; none when the form does not apply.
Flow<std::optional<VbaValue>> special_form(RunState& state, std::string_view lowered, std::string_view written,
                                           const std::vector<VbaValue>& arguments) {
  // Only the cases below are answered here. Len of plain text returns none, so a procedure of the
  // program named Len can still take it.
  if (lowered == "len" || lowered == "lenb") {
    if (arguments.size() != 1) return std::optional<VbaValue>();
    const VbaValue& argument = arguments[0];
    if (argument.is(ValueKind::Record)) return record_length(state, argument);
    if (lowered == "lenb" && argument.is(ValueKind::Null)) return std::optional<VbaValue>(VbaValue::null());
    if (lowered == "lenb" && argument.is(ValueKind::String)) {
      // Counts UTF-16 units of two bytes each: "abc" gives 6, and a character outside the basic
      // plane gives 4.
      const size_t units = utf16::length(argument.text());
      // Half of INT32_MAX is 1073741823, whose double 2147483646 still fits a Long; one unit more
      // would not.
      if (units > INT32_MAX / 2) return err(Stop(make_runtime_error(6)));
      return std::optional<VbaValue>(VbaValue::from_long(static_cast<int32_t>(2 * units)));
    }
    return std::optional<VbaValue>();
  }
  if (lowered == "freefile") return std::optional<VbaValue>(SLIDES_TRY(free_file(state, written, arguments)));
  if (lowered == kTypeOfIsProcedure) return std::optional<VbaValue>(SLIDES_TRY(typeof_is(state, arguments)));
  if (lowered == kForStartProcedure) return std::optional<VbaValue>(SLIDES_TRY(for_start(state, arguments)));
  if (lowered == kMidAssignProcedure) return std::optional<VbaValue>(SLIDES_TRY(mid_assign(state, arguments)));
  return std::optional<VbaValue>();
}

// TypeName, VarType and IsObject see objects as they are.
Flow<VbaValue> inspect_objects(RunState& state, std::string_view lowered, const std::vector<VbaValue>& arguments) {
  if (lowered == "typename" && !arguments.empty()) {
    const VbaValue& first = arguments[0];
    if (first.is(ValueKind::ClassInstance)) {
      return VbaValue::from_string(state.module_entry(first.class_instance().class_number).name);
    }
    if (first.is(ValueKind::UserForm)) return VbaValue::from_string(state.module_entry(first.user_form().form).name);
    // When the host gives no type name, the value goes on to the library like any other.
    if (first.is(ValueKind::HostObject) && state.host != nullptr) {
      if (auto name = state.host->get_host_type_name(first)) return VbaValue::from_string(std::move(*name));
    }
  }
  for (const VbaValue& argument : arguments) {
    // The test covers VarType and IsObject as well as TypeName: a control without a layout or of
    // an unknown class stops the run in all three.
    if (argument.is(ValueKind::FormControl)) {
      const FormControlRef& control = argument.form_control();
      const FormControlLayout* layout = find_form_control(state, control.form, control.name);
      if (layout == nullptr || control_class_of(layout->class_code) == FormControlClass::Other) {
        return err(Stop(Fault::language_feature_pending(fill("form-control-type-name: {}", control.name))));
      }
    }
  }
  // Option Compare of the current module decides how the library compares text.
  return as_flow(dispatch_builtin(lowered, arguments, state.locale,
                                  state.current().option_compare_text ? CompareMode::Text : CompareMode::Binary));
}

Flow<VbaValue> library_call(RunState& state, std::string_view lowered, std::vector<VbaValue> arguments) {
  // The suffix is dropped only for this comparison; the dispatch below still gets the name with
  // its "$".
  const std::string_view bare = strip_dollar_suffix(lowered);
  if (bare == "typename" || bare == "vartype" || bare == "isobject") return inspect_objects(state, bare, arguments);
  // An argument whose default value can't be read stops the call before the library is reached.
  for (VbaValue& argument : arguments) argument = SLIDES_TRY(object_default_value(state, std::move(argument)));
  return as_flow(dispatch_builtin(lowered, arguments, state.locale,
                                  state.current().option_compare_text ? CompareMode::Text : CompareMode::Binary));
}

}  // namespace

bool is_builtin_function_name(std::string_view lowered) { return is_dispatched_builtin(lowered); }

std::optional<std::pair<size_t, size_t>> find_shadowing_procedure(const RunState& state, std::string_view name,
                                                                  size_t argument_count) {
  // Optional parameters count too: F(a, Optional b) does not fit a call with one argument and is
  // then found only by the fallback at the end.
  const auto fits = [&](size_t module) -> std::optional<size_t> {
    const auto& procedures = state.module(module).procedures;
    for (size_t p = 0; p < procedures.size(); ++p) {
      const IrProcedure& procedure = procedures[p];
      if (!same_name(procedure.name, name) || procedure.parameters.size() != argument_count) continue;
      if (procedure.kind == ProcedureKind::Sub || procedure.kind == ProcedureKind::Function ||
          procedure.kind == ProcedureKind::PropertyGet) {
        return p;
      }
    }
    return std::nullopt;
  };
  if (auto p = fits(state.current_module)) return std::make_pair(state.current_module, *p);
  for (size_t m = 0; m < state.program.modules.size(); ++m) {
    // The current module was tried above, whatever its kind; of the others only standard modules
    // are searched by argument count.
    if (m == state.current_module || state.module_kind(m) != ModuleKind::Standard) continue;
    if (auto p = fits(m)) return std::make_pair(m, *p);
  }
  // The count plays no part here, so the caller can get a procedure that does not fit and must be
  // ready for that.
  return find_procedure(state, name);
}

// Both lists of field names are lower-cased and sorted, so case and order make no difference.
// Field types are not compared.
const IrTypeDecl* record_type_of_value(const RunState& state, const VbaValue& record) {
  if (!record.is(ValueKind::Record)) return nullptr;
  std::vector<std::string> wanted;
  for (const RecordField& field : record.record().fields) wanted.push_back(lower_name(field.name));
  std::sort(wanted.begin(), wanted.end());
  const IrTypeDecl* match = nullptr;
  for (const IrTypeDecl* type : state.types.record_types) {
    if (type->fields.size() != wanted.size()) continue;
    std::vector<std::string> names;
    for (const IrTypeField& field : type->fields) names.push_back(lower_name(field.name));
    std::sort(names.begin(), names.end());
    if (names != wanted) continue;
    // Two types with the same field names, say two with x and y, can't be told apart, so the
    // answer is none rather than a guess.
    if (match != nullptr) return nullptr;
    match = type;
  }
  return match;
}

// The lower-cased name drives the choices; the name as written goes along for the messages.
Flow<VbaValue> call_builtin(RunState& state, std::string_view name, std::vector<VbaValue> arguments) {
  const std::string lowered = lower_name(name);
  if (auto value = SLIDES_TRY(special_form(state, lowered, name, arguments))) return std::move(*value);
  // Comes before the builtins below, so a program's own Left replaces the library's. The arguments
  // are moved only when a procedure is found and stay whole for the later steps.
  if (auto procedure = find_shadowing_procedure(state, lowered, arguments.size())) {
    return call_user_procedure(state, procedure->first, procedure->second, std::move(arguments));
  }
  if (lowered == "environ" || lowered == "environ$") return environ_builtin(state, name, arguments);
  if (lowered == "getsetting" || lowered == "savesetting" || lowered == "deletesetting" ||
      lowered == "getallsettings") {
    return settings_builtin(state, lowered, name, arguments);
  }
  if (is_date_builtin(lowered)) {
    return as_flow(eval_date_builtin(lowered, arguments, state.locale, state.clock.now));
  }
  if (is_clock_builtin(lowered)) {
    // A variable of the current module with the name of a clock builtin stops the run instead of
    // being passed over in favour of the clock.
    if (module_declares_variable(state, state.current_module, lowered)) {
      return err(Stop(Fault::language_feature_pending(fill("unresolved-module-variable: {}", name))));
    }
    return as_flow(eval_clock_builtin(lowered, name, arguments, state.locale, state.clock, state.rnd_state));
  }
  if (lowered == "array") {
    // Option Base of the current module goes along, as it sets the lower bound of the new array.
    return as_flow(make_array_builtin(arguments, static_cast<int32_t>(state.current().option_base), state.locale));
  }
  if (is_builtin_function_name(lowered)) return library_call(state, lowered, std::move(arguments));
  if (lowered == "msgbox" || lowered == "inputbox") return dialog_builtin(state, lowered, arguments);
  // Nothing is yielded or run; the call just gives Integer 0.
  if (lowered == "doevents") return VbaValue::from_integer(0);
  return err(Stop(Fault::unknown_procedure(std::string(name))));
}

}  // namespace slides::vba
