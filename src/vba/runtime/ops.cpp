/*
 * Applies the binary and unary operators by sorting operands in stages: special values such as
 * Null, Nothing and Error are settled first, then the operator family picks the code that
 * computes. Bitwise logic, negation and text joining are worked out here, while arithmetic,
 * comparisons, Is and Like are handed to functions declared in other headers. Those helpers rely
 * on the screening done by the dispatcher, so its order of checks decides which error or Null a
 * caller sees. Numeric results are computed as a double or a 32-bit integer and then given their
 * kind through a NumericRank. Failures travel back as error results through SLIDES_TRY, and
 * operands are only read.
 */
#include "vba/runtime/ops.h"

#include <cmath>
#include <limits>
#include <optional>

#include "vba/runtime/like.h"
#include "vba/runtime/ops_internal.h"
#include "vba/runtime/value_text.h"

namespace slides::vba {

using namespace ops_detail;

namespace {

VbaError ops_error(int32_t number) { return make_runtime_error(number); }

// Nothing is 424 and an Error value 13, the left operand checked first.
std::optional<VbaError> screen_objects_and_errors(const VbaValue& left, const VbaValue& right) {
  for (const VbaValue* operand : {&left, &right}) {
    if (operand->is(ValueKind::Nothing)) return ops_error(424);
    if (operand->is(ValueKind::Error)) return ops_error(13);
  }
  return std::nullopt;
}

bool is_null(const VbaValue& value) { return value.is(ValueKind::Null); }

// The Null rules: one Null operand and the other rounded.
Result<VbaValue, RunError> logical_with_null(BinaryOperator op, const VbaValue& other, const LocaleSettings& settings) {
  // The known operand is converted before the operator is looked at, so a text that cannot be read
  // as a number reports its error even where the answer would be Null.
  const int32_t n = SLIDES_TRY(rounded_operand(other, settings));
  switch (op) {
    case BinaryOperator::And:
      // A zero decides And whatever the Null might have been; any other number leaves the result
      // unknown.
      return n == 0 ? VbaValue::from_boolean(false) : VbaValue::null();
    case BinaryOperator::Or:
      return n != 0 ? VbaValue::from_boolean(true) : VbaValue::null();
    default:
      return VbaValue::null();
  }
}

// Works bit by bit on both operands rounded to 32-bit integers. Objects and Error values must
// already be screened out, but Null is allowed in and handled first, because rounding has no
// number for it. For example 5 And 3 gives 1, 5 Xor 3 gives 6 and 5 Imp 3 gives ~5 | 3, which is
// -5.
Result<VbaValue, RunError> logical(BinaryOperator op, const VbaValue& left, const VbaValue& right,
                                   const LocaleSettings& settings) {
  if (is_null(left) && is_null(right)) return VbaValue::null();
  if (is_null(left)) return logical_with_null(op, right, settings);
  if (is_null(right)) return logical_with_null(op, left, settings);
  const int32_t a = SLIDES_TRY(rounded_operand(left, settings));
  const int32_t b = SLIDES_TRY(rounded_operand(right, settings));
  int32_t combined = 0;
  switch (op) {
    case BinaryOperator::Imp:
      combined = ~a | b;
      break;
    case BinaryOperator::Eqv:
      combined = ~(a ^ b);
      break;
    case BinaryOperator::Xor:
      combined = a ^ b;
      break;
    case BinaryOperator::Or:
      combined = a | b;
      break;
    default:
      combined = a & b;
      break;
  }
  // Only two Booleans give a Boolean. With one Boolean the result is a number: True And 5 is -1 &
  // 5, which is 5.
  if (left.is(ValueKind::Boolean) && right.is(ValueKind::Boolean)) return VbaValue::from_boolean(combined != 0);
  // Integer values are sign-extended to 32 bits, so combining two of them stays within -32768 to
  // 32767 and fits the Integer rank. One operand of another kind, even a Double or a String, makes
  // the result Long.
  const NumericRank rank =
      is_integer_like(left.kind()) && is_integer_like(right.kind()) ? NumericRank::Integer : NumericRank::Long;
  return to_run_result(convert_double_to_kind(rank, combined));
}

Result<VbaValue, RunError> screened_concatenation(const VbaValue& left, const VbaValue& right,
                                                  const LocaleSettings& settings) {
  if (auto failure = screen_objects_and_errors(left, right)) return err(*failure);
  // Two Nulls give Null here; concatenate by itself would join them to an empty text, as it counts
  // a single Null as empty.
  if (is_null(left) && is_null(right)) return VbaValue::null();
  return concatenate(left, right, settings);
}

bool counts_as_empty_text(const VbaValue& value) { return value.is(ValueKind::Null) || value.is(ValueKind::Empty); }

}  // namespace

namespace ops_detail {

bool is_integer_like(ValueKind kind) {
  return kind == ValueKind::Empty || kind == ValueKind::Integer || kind == ValueKind::Boolean;
}

Result<int32_t, RunError> rounded_operand(const VbaValue& value, const LocaleSettings& settings) {
  const double x = SLIDES_TRY(coerce_to_double(value, settings));
  return to_run_result(round_to_long(x));
}

}  // namespace ops_detail

NumericRank operand_rank(ValueKind kind) {
  switch (kind) {
    case ValueKind::Empty:
    case ValueKind::Integer:
    case ValueKind::Boolean:
      return NumericRank::Integer;
    case ValueKind::Long:
      return NumericRank::Long;
    case ValueKind::Currency:
      return NumericRank::Currency;
    case ValueKind::Single:
      return NumericRank::Single;
    default:
      return NumericRank::Double;
  }
}

Result<VbaValue, RunError> concatenate(const VbaValue& left, const VbaValue& right, const LocaleSettings& settings) {
  // Texts are read in place; other operands are converted first.
  std::string left_converted;
  std::string right_converted;
  std::string_view left_text;
  std::string_view right_text;
  if (left.is(ValueKind::String)) {
    left_text = left.text();
  } else if (!counts_as_empty_text(left)) {
    left_converted = SLIDES_TRY(coerce_to_string(left, settings));
    left_text = left_converted;
  }
  if (right.is(ValueKind::String)) {
    right_text = right.text();
  } else if (!counts_as_empty_text(right)) {
    right_converted = SLIDES_TRY(coerce_to_string(right, settings));
    right_text = right_converted;
  }
  // The budget is charged before any memory is reserved, so a refused charge returns without
  // building the text. The charge then moves into the new value together with its text.
  SizeCharge charge = SLIDES_TRY(settings.size_budget.charge(left_text.size() + right_text.size()));
  settings.size_budget.note_work(left_text.size() + right_text.size());
  std::string joined;
  joined.reserve(left_text.size() + right_text.size());
  joined.append(left_text);
  joined.append(right_text);
  return VbaValue::from_string(std::move(joined), std::move(charge));
}

Result<VbaValue, RunError> apply_binary_operator(BinaryOperator op, const VbaValue& left, const VbaValue& right,
                                                 const LocaleSettings& settings, const OperandFacts& facts,
                                                 bool text_compare) {
  // Like, Is and & leave before the common screening because they treat special operands in their
  // own way: Is has to accept Nothing, and & takes a single Null as empty text.
  if (op == BinaryOperator::Like) return like_operator(left, right, settings, text_compare);
  if (op == BinaryOperator::Is) return is_operator(left, right);
  if (op == BinaryOperator::Concatenation) return screened_concatenation(left, right, settings);
  if (is_comparison(op)) {
    // For comparisons Null is checked before objects and errors, so Null = Nothing gives Null. The
    // operators below check in the opposite order, so Null + Nothing raises 424.
    if (is_null(left) || is_null(right)) return VbaValue::null();
    if (auto failure = screen_objects_and_errors(left, right)) return err(*failure);
    return comparison(op, left, right, settings, facts, text_compare);
  }
  if (auto failure = screen_objects_and_errors(left, right)) return err(*failure);
  // Logic must come before the Null check that follows, since False And Null is False and not
  // Null. Past that check, arithmetic can count on having no Null, Nothing or Error operand.
  if (is_logical(op)) return logical(op, left, right, settings);
  if (is_null(left) || is_null(right)) return VbaValue::null();
  return arithmetic(op, left, right, settings, facts);
}

Result<VbaValue, RunError> apply_unary_operator(UnaryOperator op, const VbaValue& operand,
                                                const LocaleSettings& settings) {
  if (is_null(operand)) return VbaValue::null();
  if (operand.is(ValueKind::Nothing)) return err(ops_error(424));
  if (operand.is(ValueKind::Error)) return err(ops_error(13));
  if (op == UnaryOperator::Not) {
    const int32_t n = SLIDES_TRY(rounded_operand(operand, settings));
    // A Boolean is inverted directly and stays a Boolean; other kinds have their bits flipped, so
    // Not 5 is -6.
    if (operand.is(ValueKind::Boolean)) return VbaValue::from_boolean(!operand.as_boolean());
    const NumericRank rank = is_integer_like(operand.kind()) ? NumericRank::Integer : NumericRank::Long;
    return to_run_result(convert_double_to_kind(rank, ~n));
  }
  const bool negate = op == UnaryOperator::Negate;
  // Both signs keep the Date kind; the general path at the end would turn it into a Double.
  if (operand.is(ValueKind::Date)) return VbaValue::from_date(negate ? -operand.date_serial() : operand.date_serial());
  if (operand.is(ValueKind::Currency)) {
    const int64_t count = operand.as_currency().count;
    if (!negate) return operand;
    // The lowest 64-bit count has no positive counterpart, and negating it would overflow, so it
    // raises error 6. Currency is negated on its count because a double cannot hold every 64-bit
    // count exactly.
    if (count == std::numeric_limits<int64_t>::min()) return err(ops_error(6));
    return VbaValue::from_currency(Currency{-count});
  }
  const double x = SLIDES_TRY(coerce_to_double(operand, settings));
  // The operand's own rank is the starting kind of the result, so a text such as "5" negates to
  // the Double -5.
  return to_run_result(convert_double_to_kind(operand_rank(operand.kind()), negate ? -x : x));
}

}  // namespace slides::vba
