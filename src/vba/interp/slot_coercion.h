// Values stored into typed slots (parameters, typed constants, typed variables,
// record fields) take the slot's kind: an Integer slot holds an Integer, a
// String * 5 slot exactly five characters.
#pragma once

#include <optional>
#include <string_view>

#include "vba/interp/stop.h"
#include "vba/ir/ir.h"
#include "vba/runtime/locale_settings.h"
#include "vba/runtime/value.h"

namespace slides::vba {

// The value converted to the slot kind, or the conversion's error (6 Overflow,
// 13 Type mismatch, and the errors of the text, Boolean and Currency rules).
Flow<VbaValue> coerce_to_slot_kind(const VbaValue& value, const IrType& slot_kind, const LocaleSettings& locale);

// Without a slot kind, or when the conversion fails, the value unchanged.
VbaValue coerce_if_declared(const VbaValue& value, const std::optional<IrType>& slot_kind,
                            const LocaleSettings& locale);

// The library scalar types without a kind of their own: Byte (0 to 255, held as
// an Integer), LongLong and LongPtr (whole numbers held as a Double while they
// are exact) and Currency. Any other type name: none (not mine).
Flow<std::optional<VbaValue>> coerce_to_library_scalar(const VbaValue& value, std::string_view type_name,
                                                       const LocaleSettings& locale);

// Byte, LongLong or LongPtr (ASCII case-insensitive).
bool is_library_scalar_name(std::string_view name);
// The zero of a library scalar: Integer 0 for Byte, Double 0 for LongLong and
// LongPtr; none for other names.
std::optional<VbaValue> library_scalar_zero(std::string_view name);

// The object kinds: Nothing through the RegExp family.
inline bool holds_object(const VbaValue& value) { return value.is_object(); }

}  // namespace slides::vba
