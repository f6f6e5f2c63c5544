/*
 * Reads builtin arguments and builds result texts whose bytes are paid for from the run's size
 * budget. A BudgetedText takes budget through ensure() before its text grows, and into_value()
 * then hands text and charge together to the finished value. A failed charge comes back as an
 * error and leaves the text as it was.
 */
#include "vba/runtime/builtins_common.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/format.h"
#include "base/utf8.h"
#include "vba/runtime/value_text.h"

namespace slides::vba {

Result<void, RunError> check_argument_count(std::string_view name, size_t count, std::string_view expected, bool accepted) {
  if (accepted) return {};
  return err(Fault::argument_count(std::string(name), std::string(expected), count));
}

double round_half_away(double x) { return std::round(x); }

Result<int32_t, RunError> read_long(const VbaValue& value, const LocaleSettings& locale) {
  return SLIDES_TRY(coerce_to_long(value, locale));
}

// Null is tested before the conversion, so it gives error 94 whatever coerce_to_long would make of
// it.
Result<int32_t, RunError> read_whole_number(const VbaValue& value, const LocaleSettings& locale) {
  if (value.is(ValueKind::Null)) return err(invalid_use_of_null());
  return read_long(value, locale);
}

Result<std::string, RunError> read_text(const VbaValue& value, const LocaleSettings& locale) {
  return coerce_to_string(value, locale);
}

// A String is kept as a pointer to the caller's value; a null source_ means the converted text is
// in use. view() works this out on each call, so moving the object leaves no stale view of
// converted_.
Result<TextArgument, RunError> TextArgument::read(const VbaValue& value, const LocaleSettings& locale) {
  TextArgument argument;
  if (value.is(ValueKind::String)) argument.source_ = &value;
  else argument.converted_ = SLIDES_TRY(coerce_to_string(value, locale));
  return argument;
}

VbaError invalid_argument() { return make_runtime_error(5); }
VbaError overflow() { return make_runtime_error(6); }
VbaError type_mismatch() { return make_runtime_error(13); }
VbaError invalid_use_of_null() { return make_runtime_error(94); }

Fault lone_surrogate_fault(std::string_view name, char16_t unit) {
  char hex[8];
  // A 16-bit unit needs four hex digits at most, so digits and terminator fit in the buffer:
  // 0xD83D gives "D83D".
  std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(unit));
  return Fault::language_feature_pending(fill("utf16-lone-surrogate:{}:U+{}", name, std::string_view(hex)));
}

// Makes the charge cover `total` bytes, the size of the whole text and not the increase.
Result<void, VbaError> BudgetedText::ensure(uint64_t total) {
  const uint64_t held = charge_.bytes();
  if (total <= held) return {};
  const uint64_t deficit = total - held;
  // Room is taken ahead in growing steps, and exactly when the steps do not fit.
  const uint64_t generous = std::max(deficit, std::min<uint64_t>(held, uint64_t{1} << 20));
  if (!charge_.bound()) {
    auto first = budget_.charge(generous);
    if (!first.ok()) first = budget_.charge(deficit);
    if (!first.ok()) return err(first.error());
    charge_ = std::move(first).value();
    return {};
  }
  if (charge_.grow(generous).ok()) return {};
  return charge_.grow(deficit);
}

Result<void, VbaError> BudgetedText::reserve(uint64_t bytes) {
  SLIDES_TRY(ensure(text_.size() + bytes));
  text_.reserve(text_.size() + bytes);
  return {};
}

Result<void, VbaError> BudgetedText::append(std::string_view s) {
  SLIDES_TRY(ensure(text_.size() + s.size()));
  budget_.note_work(s.size());
  text_.append(s);
  return {};
}

Result<void, VbaError> BudgetedText::append_char(char32_t c) {
  std::string bytes;
  utf8::append(bytes, c);
  return append(bytes);
}

// The repeated text must not be a view of this object's own text, whose buffer the reserve may
// move.
Result<void, VbaError> BudgetedText::append_repeated(std::string_view s, uint64_t count) {
  if (s.empty() || count == 0) return {};
  // Keeps the product at or below 2^62. A wrapped product would charge too little for the copies
  // the loop appends.
  if (count > (uint64_t{1} << 62) / s.size()) return err(make_runtime_error(7));
  SLIDES_TRY(reserve(s.size() * count));
  budget_.note_work(s.size() * count);
  for (uint64_t i = 0; i < count; ++i) text_.append(s);
  return {};
}

// Moves text and charge out, so the builder is finished afterwards. Room taken ahead is given
// back: 2000 bytes charged for a text of 1010 returns 990.
VbaValue BudgetedText::into_value() && {
  if (!charge_.bound()) {
    auto exact = budget_.charge(text_.size());
    if (exact.ok()) charge_ = std::move(exact).value();
  } else if (charge_.bytes() > text_.size()) {
    charge_.shrink(charge_.bytes() - text_.size());
  }
  return VbaValue::from_string(std::move(text_), std::move(charge_));
}

// Charges a text that already exists, so it suits short results; larger ones can use BudgetedText
// or build_within, which take the room first.
Result<VbaValue, VbaError> budgeted_string(std::string text, const SizeBudget& budget) {
  SizeCharge charge = SLIDES_TRY(budget.charge(text.size()));
  budget.note_work(text.size());
  return VbaValue::from_string(std::move(text), std::move(charge));
}

}  // namespace slides::vba
