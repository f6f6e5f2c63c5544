// + - * / \ Mod ^: Currency exactly in 128 bits, Date arithmetic, and the ranks
// through which Variant results widen.
#include <cmath>
#include <limits>

#include "vba/runtime/ops_internal.h"
#include "vba/runtime/wide_int.h"

namespace slides::vba::ops_detail {

namespace {

VbaError error(int32_t number) { return make_runtime_error(number); }

bool is_string(const VbaValue& v) { return v.is(ValueKind::String); }
bool is_empty(const VbaValue& v) { return v.is(ValueKind::Empty); }

// The kinds that multiply as Currency when the other operand is Currency.
bool multiplies_as_currency(ValueKind kind) {
  // Single, Double, Date and String are left out: multiplied by a Currency they give a Double.
  return kind == ValueKind::Empty || kind == ValueKind::Integer || kind == ValueKind::Long ||
         kind == ValueKind::Currency || kind == ValueKind::Boolean;
}

// Sums and products arrive in 128 bits, so the range check sees the true result before it is
// narrowed to 64 bits. A count outside that range is error 6.
Result<VbaValue, RunError> currency_value(Int128 count) {
  if (count > std::numeric_limits<int64_t>::max() || count < std::numeric_limits<int64_t>::min()) {
    return err(error(6));
  }
  return VbaValue::from_currency(Currency{static_cast<int64_t>(count)});
}

// The product of two Currency counts, scaled back by 10,000 with half to even.
Result<VbaValue, RunError> currency_product(Currency a, Currency b) {
  // Two 64-bit counts always fit a 128-bit product. Each count carries the factor 10,000, so the
  // product carries it twice and one has to be divided out.
  const Int128 product = static_cast<Int128>(a.count) * b.count;
  Int128 quotient = product / kCurrencyScale;
  const Int128 remainder = product % kCurrencyScale;  // the sign of the product
  const Int128 magnitude = remainder < 0 ? -remainder : remainder;
  const Int128 half = kCurrencyScale / 2;
  // Division cuts toward zero, so rounding moves the quotient away from zero by one. The sign
  // comes from the product because the quotient may already be 0. For 1.0003 * 0.5 the counts
  // 10003 * 5000 give 50015000, quotient 5001 with remainder 5000; that is exactly half and 5001
  // is odd, so the count becomes 5002, or 0.5002. For 1.0001 * 0.5 the quotient 5000 is even and
  // stays.
  if (magnitude > half || (magnitude == half && (quotient & 1) != 0)) quotient += product < 0 ? -1 : 1;
  return currency_value(quotient);
}

// Whether + - * of these operands goes the Currency way: one of them is Currency,
// and for + and - neither is a Date.
bool currency_path(BinaryOperator op, const VbaValue& left, const VbaValue& right) {
  if (!left.is(ValueKind::Currency) && !right.is(ValueKind::Currency)) return false;
  // Multiplication is taken even with a Date operand; currency_arithmetic then sends that pair to
  // Double.
  if (op == BinaryOperator::Multiplication) return true;
  if (op != BinaryOperator::Addition && op != BinaryOperator::Subtraction) return false;
  return !left.is(ValueKind::Date) && !right.is(ValueKind::Date);
}

Result<VbaValue, RunError> currency_arithmetic(BinaryOperator op, const VbaValue& left, const VbaValue& right,
                                               const LocaleSettings& settings) {
  // Only multiplication looks at the kind of the other operand. For + and - both sides are
  // converted to Currency whatever they are, so a Double operand is first brought to four decimal
  // places.
  if (op == BinaryOperator::Multiplication &&
      !(multiplies_as_currency(left.kind()) && multiplies_as_currency(right.kind()))) {
    const double a = SLIDES_TRY(coerce_to_double(left, settings));
    const double b = SLIDES_TRY(coerce_to_double(right, settings));
    return to_run_result(convert_double_to_kind(NumericRank::Double, a * b));
  }
  const Currency a = SLIDES_TRY(coerce_to_currency(left, settings));
  const Currency b = SLIDES_TRY(coerce_to_currency(right, settings));
  switch (op) {
    case BinaryOperator::Addition:
      // One side is widened before adding, which makes the whole sum 128-bit; a 64-bit sum could
      // overflow before currency_value checks it.
      return currency_value(Int128{a.count} + b.count);
    case BinaryOperator::Subtraction:
      return currency_value(Int128{a.count} - b.count);
    default:
      return currency_product(a, b);
  }
}

// \ and Mod on operands rounded to whole numbers.
Result<VbaValue, RunError> integer_division(BinaryOperator op, const VbaValue& left, const VbaValue& right,
                                            const LocaleSettings& settings) {
  const int64_t a = SLIDES_TRY(rounded_operand(left, settings));
  const int64_t b = SLIDES_TRY(rounded_operand(right, settings));
  // Tested after rounding, so a divisor such as 0.2 that rounds to 0 also raises error 11.
  if (b == 0) return err(error(11));
  const int64_t result = op == BinaryOperator::IntegerDivision ? a / b : a % b;
  const NumericRank rank =
      is_integer_like(left.kind()) && is_integer_like(right.kind()) ? NumericRank::Integer : NumericRank::Long;
  return to_run_result(convert_double_to_kind(rank, static_cast<double>(result)));
}

// Adds or subtracts day serials. The difference of two Dates is a plain Double count of days, so
// 45000 less 44990 gives 10; every other combination, including Date + Date, stays a Date.
Result<VbaValue, RunError> date_sum(BinaryOperator op, const VbaValue& left, const VbaValue& right, double a,
                                    double b) {
  const double result = op == BinaryOperator::Addition ? a + b : a - b;
  if (!std::isfinite(result)) return err(error(6));
  if (op == BinaryOperator::Subtraction && left.is(ValueKind::Date) && right.is(ValueKind::Date)) {
    return VbaValue::from_double(result);
  }
  return VbaValue::from_date(result);
}

// The rank of + - * on the numeric path: the higher one, Long with Single giving Double.
NumericRank result_rank(ValueKind left, ValueKind right) {
  const NumericRank a = operand_rank(left);
  const NumericRank b = operand_rank(right);
  // A Single has 24 significant bits and cannot hold every Long, for example 16777217, so this
  // pair goes up to Double.
  if ((a == NumericRank::Long && b == NumericRank::Single) || (a == NumericRank::Single && b == NumericRank::Long)) {
    return NumericRank::Double;
  }
  // Relies on NumericRank being declared from the narrowest kind to the widest. Currency operands
  // of + - * have taken another path before this point.
  return std::max(a, b);
}

// Gives a computed number its kind. With strict_integer a result outside its rank is error 6, so
// 30000 + 10000 fails for two declared Integers, while without it the conversion may widen to
// Long. An infinity skips the strict checks and is left to the conversion.
Result<VbaValue, RunError> ranked_result(double x, NumericRank rank, bool strict_integer) {
  if (strict_integer && std::isfinite(x)) {
    if (rank == NumericRank::Integer && (x < -32768.0 || x > 32767.0)) return err(error(6));
    if (rank == NumericRank::Long && (x < -2147483648.0 || x > 2147483647.0)) return err(error(6));
  }
  return to_run_result(convert_double_to_kind(rank, x));
}

// Computes in double, which holds any sum of two Longs exactly. A Date in + or - branches off
// before a rank is chosen, as no rank stands for Date.
Result<VbaValue, RunError> numeric(BinaryOperator op, const VbaValue& left, const VbaValue& right,
                                   const LocaleSettings& settings, const OperandFacts& facts) {
  const double a = SLIDES_TRY(coerce_to_double(left, settings));
  const double b = SLIDES_TRY(coerce_to_double(right, settings));
  switch (op) {
    case BinaryOperator::Addition:
    case BinaryOperator::Subtraction:
      if (left.is(ValueKind::Date) || right.is(ValueKind::Date)) return date_sum(op, left, right, a, b);
      return ranked_result(op == BinaryOperator::Addition ? a + b : a - b, result_rank(left.kind(), right.kind()),
                           facts.strict_integer);
    case BinaryOperator::Multiplication:
      return ranked_result(a * b, result_rank(left.kind(), right.kind()), facts.strict_integer);
    case BinaryOperator::Division:
      // Zero divisors are caught before dividing, which would give NaN or an infinity: 0 / 0 is
      // error 6 and 5 / 0 is error 11.
      if (b == 0) return err(error(a == 0 ? 6 : 11));
      return to_run_result(convert_double_to_kind(NumericRank::Double, a / b));
    default: {  // Power
      const double power = std::pow(a, b);
      // NaN arises where no real power exists, as in (-8) ^ 0.5.
      if (std::isnan(power)) return err(error(5));
      return to_run_result(convert_double_to_kind(NumericRank::Double, power));
    }
  }
}

}  // namespace

Result<VbaValue, RunError> arithmetic(BinaryOperator op, const VbaValue& left, const VbaValue& right,
                                      const LocaleSettings& settings, const OperandFacts& facts) {
  if (op == BinaryOperator::IntegerDivision || op == BinaryOperator::Modulo) {
    return integer_division(op, left, right, settings);
  }
  // + joins only when both sides are texts or one is a text and the other Empty: "2" + "3" is
  // "23", while "2" + 3 goes on to the numeric path and gives 5.
  if (op == BinaryOperator::Addition &&
      ((is_string(left) && (is_string(right) || is_empty(right))) || (is_empty(left) && is_string(right)))) {
    return concatenate(left, right, settings);
  }
  if (currency_path(op, left, right)) return currency_arithmetic(op, left, right, settings);
  return numeric(op, left, right, settings, facts);
}

}  // namespace slides::vba::ops_detail
