// The builtins of the lowering's hidden forms (TypeOf ... Is, the start of a For
// counter, the Mid statement) and FreeFile.
#include <cmath>

#include "base/format.h"
#include "base/utf8.h"
#include "vba/interp/builtin_internal.h"
#include "vba/interp/forms.h"
#include "vba/interp/names.h"
#include "vba/runtime/builtins_common.h"
#include "vba/runtime/coerce.h"
#include "vba/runtime/value_text.h"

namespace slides::vba {

namespace {

// The highest number FreeFile hands out; it fits the Integer result.
constexpr int32_t kHighestFileNumber = 511;

// Ranks the kinds for for_start, which lets the highest rank decide the type of the counter. Kinds
// not listed, such as Double and String, rank 4 and lead to a Double.
uint8_t for_rank(ValueKind kind) {
  switch (kind) {
    case ValueKind::Empty:
    case ValueKind::Integer:
    case ValueKind::Boolean: return 0;
    case ValueKind::Long: return 1;
    case ValueKind::Currency: return 2;
    default: return 4;
  }
}

// The names serve only the text of the pending-feature fault in typeof_is.
std::string_view control_class_name(FormControlClass control_class) {
  switch (control_class) {
    case FormControlClass::TextBox: return "TextBox";
    case FormControlClass::Label: return "Label";
    case FormControlClass::CheckBox: return "CheckBox";
    // The list class has one name here, so a list control is reported as a ComboBox.
    case FormControlClass::List: return "ComboBox";
    case FormControlClass::CommandButton: return "CommandButton";
    case FormControlClass::Frame: return "Frame";
    case FormControlClass::Other: return "Object";
  }
  return "Object";
}

std::string_view regexp_type_name(RegExpSubKind kind) {
  switch (kind) {
    case RegExpSubKind::RegExp: return "RegExp";
    case RegExpSubKind::MatchCollection: return "MatchCollection";
    case RegExpSubKind::Match: return "Match";
    case RegExpSubKind::SubMatches: return "SubMatches";
  }
  return "RegExp";
}

// The byte offset of the character after the first `characters` code points;
// the text's length when it has no more.
size_t character_offset(std::string_view text, size_t characters) {
  // decode_at moves the offset past one whole character, so it never ends inside one. In "añb" two
  // characters end at byte 3, as ñ takes two bytes.
  size_t at = 0;
  for (size_t k = 0; k < characters && at < text.size(); ++k) utf8::decode_at(text, at);
  return at;
}

}  // namespace

// Gives the lowest number not in use. It reserves nothing, so two calls with no file opened in
// between give the same number.
Flow<VbaValue> free_file(const RunState& state, std::string_view written, const std::vector<VbaValue>& arguments) {
  if (!arguments.empty()) return err(Stop(Fault::argument_count(std::string(written), "0", arguments.size())));
  for (int32_t number = 1; number <= kHighestFileNumber; ++number) {
    if (state.open_files.find(number) == state.open_files.end()) {
      return VbaValue::from_integer(static_cast<int16_t>(number));
    }
  }
  // Reached only when all the numbers from 1 to 511 are open.
  return err(Stop(make_runtime_error(67)));
}

// Expects the value and the type name as written. The kinds it can decide give a Boolean, the
// others stop the run.
Flow<VbaValue> typeof_is(const RunState& state, const std::vector<VbaValue>& arguments) {
  if (arguments.size() != 2 || !arguments[1].is(ValueKind::String)) {
    return err(Stop(Fault::malformed_ir("typeof-is arguments")));
  }
  const VbaValue& value = arguments[0];
  const std::string_view written = arguments[1].text();
  const size_t dot = written.rfind('.');
  // Only the part after the last dot is compared, so "Scripting.Dictionary" is tested as
  // "dictionary".
  const std::string wanted = lower_name(dot == std::string_view::npos ? written : written.substr(dot + 1));
  // Stands before the switch so that a host object or a form, which would stop there, still
  // answers True for Object. Nothing is left to the switch, which gives False.
  if (wanted == "object" && value.is_object() && !value.is(ValueKind::Nothing)) return VbaValue::from_boolean(true);
  switch (value.kind()) {
    case ValueKind::Nothing: return VbaValue::from_boolean(false);
    case ValueKind::ClassInstance: {
      const size_t module = static_cast<size_t>(value.class_instance().class_number);
      if (same_name(state.module_entry(module).name, wanted)) return VbaValue::from_boolean(true);
      // A class also matches each interface it implements. Those names are cut at their last dot
      // in the same way as the wanted one.
      for (const std::string& implemented : state.module(module).implements) {
        const size_t cut = implemented.rfind('.');
        const std::string_view name =
            cut == std::string::npos ? std::string_view(implemented) : std::string_view(implemented).substr(cut + 1);
        if (same_name(name, wanted)) return VbaValue::from_boolean(true);
      }
      return VbaValue::from_boolean(false);
    }
    case ValueKind::Collection: return VbaValue::from_boolean(wanted == "collection");
    case ValueKind::Dictionary: return VbaValue::from_boolean(wanted == "dictionary");
    // Stops instead of answering False, which would send the program down a branch without the
    // type having been tested. The form kinds below do the same.
    case ValueKind::HostObject:
      return err(Stop(Fault::language_feature_pending(fill("typeof-is-host-object:{}", written))));
    case ValueKind::UserForm:
      return err(Stop(Fault::language_feature_pending(fill("typeof-is:{}:{}", std::string_view("Object"), written))));
    case ValueKind::FormControls:
      return err(Stop(Fault::language_feature_pending(fill("typeof-is:{}:{}", std::string_view("Controls"), written))));
    case ValueKind::FormControl: {
      const FormControlRef& control = value.form_control();
      const FormControlLayout* layout = find_form_control(state, control.form, control.name);
      const FormControlClass control_class =
          layout == nullptr ? FormControlClass::Other : control_class_of(layout->class_code);
      return err(Stop(Fault::language_feature_pending(fill("typeof-is:{}:{}", control_class_name(control_class), written))));
    }
    case ValueKind::RegExp:
      return err(Stop(
          Fault::language_feature_pending(fill("typeof-is:{}:{}", regexp_type_name(value.regexp().sub_kind), written))));
    // A value that is no object, such as a number or a string, gives error 424.
    default: return err(Stop(make_runtime_error(424)));
  }
}

// Converts the start value to the type the counter will have; the further arguments only influence
// that type. With 1 and 40000, an Integer and a Long, the highest rank is 1 and the result is Long
// 1; with 1 and 2.5 it is Double 1.
Flow<VbaValue> for_start(const RunState& state, const std::vector<VbaValue>& arguments) {
  if (arguments.empty()) return err(Stop(Fault::malformed_ir("for-start arguments")));
  // A Date start keeps its type, and the other arguments are not checked.
  if (arguments[0].is(ValueKind::Date)) return arguments[0];
  uint8_t rank = for_rank(arguments[0].kind());
  for (size_t i = 1; i < arguments.size(); ++i) {
    // The number is thrown away: the conversion is there so that a limit or step that is not
    // numeric fails before the loop begins.
    SLIDES_TRY(as_flow(coerce_to_double(arguments[i], state.locale)));
    rank = std::max(rank, for_rank(arguments[i].kind()));
  }
  // Rank 2 means that a Currency takes part and nothing of rank 4 does. It is settled here because
  // the steps below work on a Double.
  if (rank == 2) return VbaValue::from_currency(SLIDES_TRY(as_flow(coerce_to_currency(arguments[0], state.locale))));
  const double x = SLIDES_TRY(as_flow(coerce_to_double(arguments[0], state.locale)));
  if (!std::isfinite(x)) return err(Stop(make_runtime_error(6)));
  // The range and whole-number tests must come before the cast, which is undefined for a value
  // that does not fit. A value that fails them tries Long next and then stays a Double.
  if (rank == 0 && x >= -32768.0 && x <= 32767.0 && x == std::trunc(x)) {
    return VbaValue::from_integer(static_cast<int16_t>(x));
  }
  if (rank <= 1 && x >= -2147483648.0 && x <= 2147483647.0 && x == std::trunc(x)) {
    return VbaValue::from_long(static_cast<int32_t>(x));
  }
  return VbaValue::from_double(x);
}

// Takes the target, the start, the length or Missing, and the replacement, and returns the whole
// new text; storing it is left to the caller. "abcdef" with start 3, length 2 and "XYZ" gives
// "abXYef": begins is 2, two characters are taken, and the target goes on at byte 4.
Flow<VbaValue> mid_assign(const RunState& state, const std::vector<VbaValue>& arguments) {
  if (arguments.size() != 4) return err(Stop(Fault::malformed_ir("mid-assign arguments")));
  const LocaleSettings& locale = state.locale;
  const TextArgument target_argument = SLIDES_TRY(as_flow(TextArgument::read(arguments[0], locale)));
  const std::string_view target = target_argument.view();
  const int32_t start = SLIDES_TRY(as_flow(coerce_to_long(arguments[1], locale)));
  // Characters are counted as code points; the text is read up to the start.
  if (start < 1) return err(Stop(make_runtime_error(5)));
  const size_t begins = character_offset(target, static_cast<size_t>(start) - 1);
  // A start past the last character gives error 5, as start 4 in "abc" does, where the offset 3
  // equals the size. An empty target fails here for every start.
  if (begins >= target.size()) return err(Stop(make_runtime_error(5)));
  const TextArgument replacement_argument = SLIDES_TRY(as_flow(TextArgument::read(arguments[3], locale)));
  const std::string_view replacement = replacement_argument.view();
  // Stands for no limit when the length is Missing; the two texts then end the loop.
  size_t count = SIZE_MAX;
  if (!arguments[2].is(ValueKind::Missing)) {
    const int32_t length = SLIDES_TRY(as_flow(coerce_to_long(arguments[2], locale)));
    // A length of 0 is allowed and gives the target back unchanged.
    if (length < 0) return err(Stop(make_runtime_error(5)));
    count = static_cast<size_t>(length);
  }
  // As many characters as the rest of the target, the replacement and the
  // length all have.
  size_t taken = 0;
  size_t in_target = begins;
  size_t in_replacement = 0;
  // Both texts advance by one character a turn, each by its own byte width. Putting "e" over "é"
  // moves two bytes in the target and one in the replacement, so the character count stays the
  // same while the byte length shrinks.
  while (taken < count && in_target < target.size() && in_replacement < replacement.size()) {
    utf8::decode_at(target, in_target);
    utf8::decode_at(replacement, in_replacement);
    ++taken;
  }
  BudgetedText out(locale.size_budget);
  // The work is noted before the text is built, for the bytes walked through in both texts.
  locale.size_budget.note_work((begins + in_replacement) * kByteWork);
  // The sum is the exact size of the three pieces appended below; a failure here ends the call
  // before any text is copied.
  SLIDES_TRY(as_flow(out.reserve(begins + in_replacement + (target.size() - in_target))));
  SLIDES_TRY(as_flow(out.append(target.substr(0, begins))));
  SLIDES_TRY(as_flow(out.append(replacement.substr(0, in_replacement))));
  SLIDES_TRY(as_flow(out.append(target.substr(in_target))));
  return std::move(out).into_value();
}

}  // namespace slides::vba
