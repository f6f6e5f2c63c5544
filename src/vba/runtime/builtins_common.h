// Helpers shared by the families of the builtin library: argument counts, the
// reading of whole-number arguments, the stop for a split surrogate pair, and
// texts whose bytes are taken from the run's size budget before they are built.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "base/result.h"
#include "vba/runtime/coerce.h"
#include "vba/runtime/locale_settings.h"
#include "vba/runtime/run_error.h"
#include "vba/runtime/size_budget.h"
#include "vba/runtime/value.h"

namespace slides::vba {

using Arguments = std::span<const VbaValue>;
using BuiltinResult = Result<VbaValue, RunError>;

// Nothing when `accepted`, else the argument-count fault with the builtin's name,
// the text of what it accepts and the number of arguments given.
Result<void, RunError> check_argument_count(std::string_view name, size_t count, std::string_view expected,
                                            bool accepted);

// An argument that was given and is not Missing.
inline bool is_present(Arguments args, size_t index) {
  return index < args.size() && !args[index].is(ValueKind::Missing);
}

// Rounds half away from zero (2.5 to 3, -2.5 to -3); halves to even are
// coerce.h's round_half_even.
double round_half_away(double x);

// A whole number as CLng reads it: the value as a Double rounded half to even;
// error 6 "Overflow" outside the Long range or not finite. No Null test.
Result<int32_t, RunError> read_long(const VbaValue& value, const LocaleSettings& locale);
// The same after a Null test: Null is error 94 "Invalid use of Null".
Result<int32_t, RunError> read_whole_number(const VbaValue& value, const LocaleSettings& locale);
// A text argument as CStr converts it.
Result<std::string, RunError> read_text(const VbaValue& value, const LocaleSettings& locale);

// A text argument read in place: a String's own text, not copied, or the text
// another value converts to. The value must outlive it.
class TextArgument {
 public:
  static Result<TextArgument, RunError> read(const VbaValue& value, const LocaleSettings& locale);
  std::string_view view() const { return source_ != nullptr ? source_->text() : std::string_view(converted_); }
  size_t size() const { return view().size(); }
  bool empty() const { return view().empty(); }

 private:
  const VbaValue* source_ = nullptr;
  std::string converted_;
};

VbaError invalid_argument();  // 5 "Invalid procedure call or argument"
VbaError overflow();          // 6 "Overflow"
VbaError type_mismatch();     // 13 "Type mismatch"
VbaError invalid_use_of_null();  // 94 "Invalid use of Null"

// The stop of a run whose result would hold half of a surrogate pair:
// "utf16-lone-surrogate:{name}:U+{unit as four upper-case hex digits}".
Fault lone_surrogate_fault(std::string_view name, char16_t unit);

// A text built by a builtin. Every append first takes its bytes from the run's
// budget, so a text too large for the run fails with error 7 "Out of memory"
// before it is built; the finished value keeps the charge while it lives. The
// bytes appended count as work of the run.
class BudgetedText {
 public:
  explicit BudgetedText(const SizeBudget& budget) : budget_(budget) {}

  // Takes room for `bytes` more in advance.
  Result<void, VbaError> reserve(uint64_t bytes);
  Result<void, VbaError> append(std::string_view s);
  Result<void, VbaError> append_char(char32_t c);
  // Appends `count` copies of a text.
  Result<void, VbaError> append_repeated(std::string_view s, uint64_t count);

  const std::string& text() const { return text_; }
  VbaValue into_value() &&;

 private:
  Result<void, VbaError> ensure(uint64_t total);

  SizeBudget budget_;
  SizeCharge charge_;
  std::string text_;
};

// A String value of a text, charged to the budget.
Result<VbaValue, VbaError> budgeted_string(std::string text, const SizeBudget& budget);

// Takes room for at most `bound` bytes from the budget, then builds the text
// (error 7 before anything is built when the room is not there); the value
// keeps the bytes its text holds.
template <class Build>
Result<VbaValue, VbaError> build_within(const SizeBudget& budget, uint64_t bound, Build&& build) {
  SizeCharge room = SLIDES_TRY(budget.charge(bound));
  std::string text = std::forward<Build>(build)();
  budget.note_work(text.size());
  if (room.bytes() > text.size()) room.shrink(room.bytes() - text.size());
  else SLIDES_TRY(room.grow(text.size() - room.bytes()));
  return VbaValue::from_string(std::move(text), std::move(room));
}

}  // namespace slides::vba
