// The operators and conversions over values made from arbitrary bytes: never a
// crash, errors only with their standard texts, results of the kinds the
// operators promise, and number texts that read back as the numbers written.
//
// Links: slides_vba_runtime
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "vba/runtime/arrays.h"
#include "vba/runtime/coerce.h"
#include "vba/runtime/collection.h"
#include "vba/runtime/dictionary.h"
#include "vba/runtime/ops.h"
#include "vba/runtime/value_text.h"

namespace {

using namespace slides::vba;

// Cuts the fuzz input into typed pieces from front to back; every method moves the one cursor, so
// the order of calls decides what each byte means. Past the end, byte() returns 0 instead of
// failing, so callers need no length checks. The bytes are borrowed and must outlive the reader.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  // Takes sizeof(T) bytes in the machine's own order; on a little-endian machine 0x01 0x02 become
  // the int16_t 0x0201. When the input runs short, the remaining bytes are zero. Any bit pattern
  // can come out, so a float or double may be NaN, infinite or subnormal.
  template <class T>
  T raw() {
    T value{};
    uint8_t bytes[sizeof(T)] = {};
    for (uint8_t& b : bytes) b = byte();
    std::memcpy(&value, bytes, sizeof(T));
    return value;
  }
  // The length, 0 to 23, counts characters and not bytes, since those appended from 200 upwards
  // take two or three bytes in UTF-8. The text ends early when the input does.
  std::string text() {
    const size_t length = byte() % 24;
    std::string out;
    for (size_t i = 0; i < length && !done(); ++i) {
      const uint8_t b = byte();
      // Mostly the characters of numbers, dates and booleans, some others.
      static constexpr char kCharacters[] = "0123456789.,+-()&HhOoEeDd $tTrRuUeEfFaAlLsS:/#\t";
      if (b < 200) {
        // The array's terminating NUL is left out of the modulus, so it can't be picked.
        out.push_back(kCharacters[b % (sizeof kCharacters - 1)]);
      } else {
        // Spreads 200 to 255 over U+00A0 to U+0893 in steps of 37, all below the surrogates, so
        // the text stays valid UTF-8.
        slides::utf8::append(out, 0xA0 + (b - 200) * 37);
      }
    }
    return out;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// One byte picks the kind, then each case reads what it needs. Text holds two of the twenty cases
// and so comes up twice as often as most others. After the input ends the selector is 0, which
// gives a default value, so a container cut short is filled with default values.
VbaValue read_value(Reader& in, const SizeBudget& budget, int depth = 0) {
  switch (in.byte() % 20) {
    case 0:
      return VbaValue();
    case 1:
      return VbaValue::null();
    case 2:
      return VbaValue::from_integer(in.raw<int16_t>());
    case 3:
      return VbaValue::from_long(in.raw<int32_t>());
    case 4:
      return VbaValue::from_currency(Currency{in.raw<int64_t>()});
    case 5:
      return VbaValue::from_single(in.raw<float>());
    case 6:
      return VbaValue::from_double(in.raw<double>());
    case 7:
      return VbaValue::from_date(in.raw<double>());
    case 8:
    case 9:
      return VbaValue::from_string(in.text());
    case 10:
      return VbaValue::nothing();
    case 11:
      return VbaValue::host_object(in.byte());
    case 12:
      return new_collection(budget);
    case 13:
      return new_dictionary(budget);
    case 14:
      return VbaValue::from_error(in.raw<int32_t>());
    case 15:
      return VbaValue::from_boolean(in.byte() & 1);
    case 16: {
      // Arrays and records nest through depths 0, 1 and 2; at depth 3 an array becomes a default
      // value and a record gets a default field, which bounds the recursion whatever the input.
      if (depth > 2) return VbaValue();
      std::vector<VbaValue> values;
      const size_t count = in.byte() % 4;
      for (size_t i = 0; i < count; ++i) values.push_back(read_value(in, budget, depth + 1));
      // The bounds run from 0 to count - 1, so three values give 0 to 2 and none gives 0 to -1, an
      // empty array. The cast comes before the subtraction; in size_t, 0 - 1 would wrap.
      auto array = build_array_from_values(ElementKind::Variant, {{0, static_cast<int32_t>(count) - 1}},
                                           std::move(values), budget);
      return array.ok() ? VbaValue::from_array(std::move(*array)) : VbaValue();
    }
    case 17: {
      RecordValue record;
      record.set("Field", depth > 2 ? VbaValue() : read_value(in, budget, depth + 1));
      return VbaValue::from_record(std::move(record));
    }
    case 18:
      return VbaValue::missing();
    default:
      // Items in braces are evaluated left to right, so the two bytes land in a fixed order and an
      // input gives the same value on every run.
      return VbaValue::class_instance({in.byte(), in.byte(), std::nullopt});
  }
}

// Builds the standard error anew from the number and compares the descriptions, so an operator
// that words an error its own way aborts the run. A RunError for which is_error() is false passes
// without a check.
void check_error(const RunError& error) {
  if (error.is_error() && error.error().description != make_runtime_error(error.error().number).description) {
    std::abort();
  }
}

bool is_text_or_null(const VbaValue& value) { return value.is(ValueKind::String) || value.is(ValueKind::Null); }

// Tests the kind of the result, not its value. An error is a permitted outcome for every operator,
// as long as check_error accepts it.
void check_binary(BinaryOperator op, const VbaValue& left, const VbaValue& right, const LocaleSettings& settings,
                  const OperandFacts& facts, bool text_compare) {
  auto result = apply_binary_operator(op, left, right, settings, facts, text_compare);
  if (!result.ok()) {
    check_error(result.error());
    return;
  }
  const VbaValue& value = *result;
  if (is_comparison(op) && !value.is(ValueKind::Boolean) && !value.is(ValueKind::Null)) std::abort();
  // Is and Like are named here so that their check holds whether or not is_comparison counts them.
  if ((op == BinaryOperator::Is || op == BinaryOperator::Like) && !value.is(ValueKind::Boolean) &&
      !value.is(ValueKind::Null)) {
    std::abort();
  }
  if (op == BinaryOperator::Concatenation && !is_text_or_null(value)) std::abort();
  // Operands can be infinite or NaN, since read_value takes raw doubles, yet a Double from
  // arithmetic must be finite; an overflow has to come back as an error. Other result kinds,
  // Single among them, are not tested here.
  if (is_arithmetic(op) && value.is(ValueKind::Double) && !std::isfinite(value.as_double())) std::abort();
  (void)describe_value(value);
}

// Number texts read back as what they were written from.
void check_round_trips(const VbaValue& value, const LocaleSettings& settings) {
  // Written with a point and read under default settings, so the run's own separators play no
  // part. The integer counts must match exactly, with no tolerance.
  if (value.is(ValueKind::Currency)) {
    const std::string written = format_currency(value.as_currency(), U'.');
    auto back = coerce_to_currency(VbaValue::from_string(written), LocaleSettings{});
    if (!back.ok() || back->count != value.as_currency().count) std::abort();
  }
  // A double within rounding of the largest one is written with fifteen
  // digits as a number beyond it (1.79769313486232E+308), which reads back as
  // an overflow, as it does in VBA: only smaller ones round trip.
  if (value.is(ValueKind::Double) && std::isfinite(value.as_double()) &&
      std::fabs(value.as_double()) <= 1.79769313486231e308) {
    const double x = value.as_double();
    auto written = coerce_to_string(value, settings);
    auto back = parse_number_text(*written, settings);
    if (!back.ok()) std::abort();
    // Below about 2.2e-308 a double loses digits, so there the text need only parse. Zero counts
    // as subnormal here too.
    const bool subnormal = std::fabs(x) < 2.3e-308;
    // Fifteen significant digits put the text at most about 5e-15 of x away from x, which the
    // 1e-14 bound covers with room for the rounding of the read.
    if (!subnormal && std::fabs(*back - x) > std::fabs(x) * 1e-14) std::abort();
  }
}

void check_conversions(const VbaValue& value, const LocaleSettings& settings) {
  auto as_double = coerce_to_double(value, settings);
  if (!as_double.ok()) check_error(as_double.error());
  if (auto r = coerce_to_long(value, settings); !r.ok()) check_error(r.error());
  if (auto r = coerce_to_integer(value, settings); !r.ok()) check_error(r.error());
  if (auto r = coerce_to_currency(value, settings); !r.ok()) check_error(r.error());
  if (auto r = coerce_to_boolean(value, settings); !r.ok()) check_error(r.error());
  if (auto r = coerce_to_string(value, settings); !r.ok()) check_error(r.error());
  // Visits the kinds by number, so it covers them all only while the enumerators run from 0
  // without gaps up to kElementKindCount; the operator loops rest on the same rule.
  for (uint8_t kind = 0; kind < kElementKindCount; ++kind) {
    auto r = coerce_to_element_kind(static_cast<ElementKind>(kind), value, settings);
    if (!r.ok()) check_error(r.error());
  }
  for (uint8_t op = 0; op < kUnaryOpCount; ++op) {
    auto r = apply_unary_operator(static_cast<UnaryOperator>(op), value, settings);
    if (!r.ok()) check_error(r.error());
  }
  if (value.is(ValueKind::String)) {
    auto number = parse_number_text(value.text(), settings);
    if (number.ok() && std::isnan(*number)) std::abort();
  }
  check_round_trips(value, settings);
  (void)describe_value(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in(data, size);
  LocaleSettings settings;
  settings.size_budget = SizeBudget(1 << 20);
  // The first byte goes to the locale before any value is read: an odd one swaps the roles of
  // comma and point.
  if (in.byte() & 1) {
    settings.decimal_separator = U',';
    settings.thousands_separator = U'.';
  }
  std::vector<VbaValue> values;
  while (!in.done() && values.size() < 8) values.push_back(read_value(in, settings.size_budget));
  for (const VbaValue& value : values) check_conversions(value, settings);
  // Writing i + 1 on the left keeps the loop from running when there are no values; size() - 1
  // would wrap. Eight values give seven neighbouring pairs.
  for (size_t i = 0; i + 1 < values.size(); ++i) {
    // Reuses input bytes already read as values. The modulus can't be zero here, because an empty
    // input yields no values and so no pairs. The low seven bits fill the facts and the top one
    // asks for text comparison: 0x81 sets the first fact and text_compare.
    const uint8_t flags = data[i % size];
    OperandFacts facts{bool(flags & 1), bool(flags & 2), bool(flags & 4), bool(flags & 8),
                       bool(flags & 16), bool(flags & 32), bool(flags & 64)};
    for (uint8_t op = 0; op < kBinaryOpCount; ++op) {
      check_binary(static_cast<BinaryOperator>(op), values[i], values[i + 1], settings, facts, flags & 128);
    }
  }
  return 0;
}
