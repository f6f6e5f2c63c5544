/*
 * Converts values to the kind a typed slot or a library scalar type holds, or gives the runtime
 * error that the conversion raises. coerce_to_slot_kind picks the rule by the slot's kind; whole
 * numbers and fixed-length text go through helpers that check the range or charge the size budget.
 * Failures of the shared runtime conversions are passed on as stops, except in coerce_if_declared,
 * which drops them and keeps the value. coerce_to_library_scalar works by type name instead and
 * has a third outcome, success without a value, for names it does not handle.
 */
#include "vba/interp/slot_coercion.h"

#include <cmath>

#include "base/format.h"
#include "base/text.h"
#include "base/utf8.h"
#include "vba/interp/declared_types.h"
#include "vba/runtime/builtins_common.h"
#include "vba/runtime/coerce.h"
#include "vba/runtime/value_text.h"

namespace slides::vba {

namespace {

Flow<double> number_of(const VbaValue& value, const LocaleSettings& locale) {
  return as_flow(coerce_to_double(value, locale));
}

// `low` and `high` are inclusive, and `integer` picks an Integer result over a Long; the bounds
// must fit that type, since the casts rely on them.
Flow<VbaValue> whole_in_range(const VbaValue& value, const LocaleSettings& locale, double low, double high,
                              bool integer) {
  // Rounding comes before the range check, with halves going to the even neighbour: for an
  // Integer, 2.5 gives 2 and 32767.4 fits, but 32767.5 becomes 32768 and overflows.
  const double x = round_half_even(SLIDES_TRY(number_of(value, locale)));
  if (!std::isfinite(x) || x < low || x > high) return err(Stop(make_runtime_error(6)));
  if (integer) return VbaValue::from_integer(static_cast<int16_t>(x));
  return VbaValue::from_long(static_cast<int32_t>(x));
}

// The text cut to n characters or padded with blanks to n characters; the
// padding is charged to the budget first.
Flow<VbaValue> fixed_length_text(std::string text, uint32_t n, const LocaleSettings& locale) {
  // `pos` counts bytes and `count` characters, so a cut never splits a multi-byte character.
  size_t pos = 0;
  uint64_t count = 0;
  while (pos < text.size() && count < n) {
    utf8::decode_at(text, pos);
    ++count;
  }
  // Also taken when the text has exactly n characters; the resize then changes nothing.
  if (count == n) {
    text.resize(pos);
    return as_flow(budgeted_string(std::move(text), locale.size_budget));
  }
  const uint64_t padding = n - count;
  // The charge is in bytes, not characters: a two-byte "é" in a String * 5 slot needs 4 blanks and
  // is charged 6.
  SizeCharge room = SLIDES_TRY(as_flow(locale.size_budget.charge(text.size() + padding)));
  text.append(padding, ' ');
  return VbaValue::from_string(std::move(text), std::move(room));
}

}  // namespace

Flow<VbaValue> coerce_to_slot_kind(const VbaValue& value, const IrType& slot_kind, const LocaleSettings& locale) {
  switch (slot_kind.kind) {
    case IrTypeKind::Variant:
    case IrTypeKind::Unsupported:
      return value;
    case IrTypeKind::Named:
      // Currency has no kind of its own and arrives as a named type, so it is tested before the
      // record case.
      if (is_currency_name(slot_kind.name)) {
        return VbaValue::from_currency(SLIDES_TRY(as_flow(coerce_to_currency(value, locale))));
      }
      if (value.is(ValueKind::Record)) return value;
      return err(Stop(make_runtime_error(13)));
    case IrTypeKind::Object:
      if (value.is_object()) return value;
      return err(Stop(make_runtime_error(13)));
    case IrTypeKind::Integer:
      return whole_in_range(value, locale, -32768.0, 32767.0, true);
    case IrTypeKind::Long:
      return whole_in_range(value, locale, -2147483648.0, 2147483647.0, false);
    case IrTypeKind::Single:
      return as_flow(convert_double_to_kind(NumericRank::Single, SLIDES_TRY(number_of(value, locale))));
    case IrTypeKind::Double: {
      const double x = SLIDES_TRY(number_of(value, locale));
      if (!std::isfinite(x)) return err(Stop(make_runtime_error(6)));
      return VbaValue::from_double(x);
    }
    case IrTypeKind::String:
      if (value.is(ValueKind::String)) return value;
      return VbaValue::from_string(SLIDES_TRY(as_flow(coerce_to_string(value, locale))));
    case IrTypeKind::FixedString: {
      std::string text = SLIDES_TRY(as_flow(coerce_to_string(value, locale)));
      return fixed_length_text(std::move(text), slot_kind.length, locale);
    }
    case IrTypeKind::Boolean:
      if (value.is(ValueKind::Boolean)) return value;
      // Text follows the Boolean text rules and never reaches the numeric test below.
      if (value.is(ValueKind::String)) {
        return VbaValue::from_boolean(SLIDES_TRY(as_flow(parse_boolean_text(value.text(), locale))));
      }
      return VbaValue::from_boolean(SLIDES_TRY(number_of(value, locale)) != 0);
    case IrTypeKind::Date: {
      const double x = SLIDES_TRY(number_of(value, locale));
      if (!std::isfinite(x)) return err(Stop(make_runtime_error(6)));
      return VbaValue::from_date(x);
    }
  }
  // Reached only by a kind that matches no case above.
  return value;
}

VbaValue coerce_if_declared(const VbaValue& value, const std::optional<IrType>& slot_kind,
                            const LocaleSettings& locale) {
  if (!slot_kind) return value;
  auto converted = coerce_to_slot_kind(value, *slot_kind, locale);
  return converted.ok() ? std::move(converted).value() : value;
}

bool is_library_scalar_name(std::string_view name) {
  return same_name(name, "byte") || same_name(name, "longlong") || same_name(name, "longptr");
}

std::optional<VbaValue> library_scalar_zero(std::string_view name) {
  if (same_name(name, "byte")) return VbaValue::from_integer(0);
  if (same_name(name, "longlong") || same_name(name, "longptr")) return VbaValue::from_double(0);
  return std::nullopt;
}

Flow<std::optional<VbaValue>> coerce_to_library_scalar(const VbaValue& value, std::string_view type_name,
                                                       const LocaleSettings& locale) {
  std::string_view canonical;
  if (type_name.size() == 4 && same_name(type_name, "byte")) canonical = "Byte";
  else if (type_name.size() == 7 && same_name(type_name, "longptr")) canonical = "LongPtr";
  else if (type_name.size() == 8 && same_name(type_name, "longlong")) canonical = "LongLong";
  else if (is_currency_name(type_name)) canonical = "Currency";
  else return std::optional<VbaValue>();
  // Currency passes through here too, so a value that fails as a Double fails before its own
  // conversion.
  const double x = SLIDES_TRY(number_of(value, locale));
  if (!std::isfinite(x)) return err(Stop(make_runtime_error(6)));
  if (canonical == "Currency") {
    // Converts the original value, not `x`, so the result does not depend on the Double.
    return std::optional<VbaValue>(VbaValue::from_currency(SLIDES_TRY(as_flow(coerce_to_currency(value, locale)))));
  }
  const double r = round_half_even(x);
  if (canonical == "Byte") {
    // Tested after rounding: 255.4 is stored as 255, while 255.5 rounds to 256 and overflows.
    if (r < 0 || r > 255) return err(Stop(make_runtime_error(6)));
    return std::optional<VbaValue>(VbaValue::from_integer(static_cast<int16_t>(r)));
  }
  const double magnitude = std::fabs(r);
  if (magnitude > 9223372036854775808.0) return err(Stop(make_runtime_error(6)));
  // Above 2^53 a Double can no longer hold every whole number, so 2^53 itself is stored but 2^54
  // stops the run as a pending feature.
  if (magnitude > 9007199254740992.0) {
    // 2^63 does not fit int64_t, so the digits for that magnitude are spelled out rather than
    // cast.
    const std::string digits = magnitude == 9223372036854775808.0
                                   ? (r < 0 ? "-9223372036854775808" : "9223372036854775808")
                                   : std::to_string(static_cast<int64_t>(r));
    return err(Stop(Fault::language_feature_pending(fill("{} beyond exact Double range: {}", canonical, digits))));
  }
  return std::optional<VbaValue>(VbaValue::from_double(r));
}

}  // namespace slides::vba
