/*
 * Both readers fetch arguments by position through one helper that yields null for an omitted one,
 * so leaving out a text means the same in either dialog. Conversions run in argument order, and
 * the first failure ends the read before a record is returned.
 */
#include "vba/runtime/dialogs.h"

#include "vba/runtime/coerce.h"
#include "vba/runtime/value_text.h"

namespace slides::vba {

namespace {

// The argument at `index` (from 0) when it is given.
const VbaValue* given(std::span<const VbaValue> arguments, size_t count, size_t index) {
  // Both limits are needed because count is passed apart from the span: with count 3 and two
  // values, index 2 passes the first test and only the second keeps it from reading past the end.
  if (index >= count || index >= arguments.size()) return nullptr;
  const VbaValue& value = arguments[index];
  if (value.is(ValueKind::Empty) || value.is(ValueKind::Missing)) return nullptr;
  return &value;
}

Result<std::optional<std::string>, RunError> optional_text(std::span<const VbaValue> arguments, size_t count,
                                                           size_t index, const LocaleSettings& settings) {
  const VbaValue* value = given(arguments, count, index);
  if (value == nullptr) return std::optional<std::string>();
  return std::optional<std::string>(SLIDES_TRY(coerce_to_string(*value, settings)));
}

}  // namespace

Result<MsgBoxArguments, RunError> read_msgbox_arguments(std::span<const VbaValue> arguments, size_t count,
                                                        const LocaleSettings& settings) {
  // A fourth and fifth argument are counted here but neither read nor converted, so their values
  // cannot make the call fail.
  if (count < 1 || count > 5) return err(Fault::argument_count("MsgBox", "1 through 5", count));
  MsgBoxArguments out;
  out.prompt = SLIDES_TRY(optional_text(arguments, count, 0, settings)).value_or("");
  if (const VbaValue* buttons = given(arguments, count, 1)) {
    double x = SLIDES_TRY(coerce_to_double(*buttons, settings));
    out.buttons = SLIDES_TRY(round_to_long(x));
  }
  out.title = SLIDES_TRY(optional_text(arguments, count, 2, settings));
  return out;
}

Result<InputBoxArguments, RunError> read_inputbox_arguments(std::span<const VbaValue> arguments, size_t count,
                                                            const LocaleSettings& settings) {
  InputBoxArguments out;
  out.prompt = SLIDES_TRY(optional_text(arguments, count, 0, settings)).value_or("");
  out.title = SLIDES_TRY(optional_text(arguments, count, 1, settings)).value_or("");
  out.default_text = SLIDES_TRY(optional_text(arguments, count, 2, settings));
  return out;
}

}  // namespace slides::vba
