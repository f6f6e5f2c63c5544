// = <> < > <= >= and Is.
#include <cmath>
#include <limits>

#include "base/text.h"
#include "vba/runtime/collation.h"
#include "vba/runtime/ops_internal.h"
#include "vba/runtime/value_text.h"

namespace slides::vba::ops_detail {

namespace {

VbaError compare_error(int32_t number) { return make_runtime_error(number); }

bool is_string_value(const VbaValue& v) { return v.is(ValueKind::String); }

int order_of(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

// order_of finds NaN neither smaller nor greater and would call it equal to everything, so NaN is
// turned into error 13 first.
Result<int, RunError> compare_numbers(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return err(compare_error(13));
  return order_of(a, b);
}

// A Double at Single precision for comparing it with a Single; beyond the Single
// range it becomes an infinity of its sign.
double at_single_precision(double x) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (std::isnan(x)) return x;
  // The range is tested before the cast because converting a double outside the float range is
  // undefined in C++.
  if (std::fabs(x) > kMax) return std::copysign(static_cast<double>(INFINITY), x);
  return static_cast<double>(static_cast<float>(x));
}

// One operand a String, the other `other`: the order of the String against it, by
// rules 2 to 8 (the caller flips the sign when the String is the right operand).
struct Sides {
  const VbaValue& text;
  const VbaValue& other;
  bool text_static_string;
  bool other_static_numeric;
  bool other_static_boolean;
};

// A positive result means the String is the greater one. What happens depends on the other
// operand's kind and on what is statically known of both sides, so the same two values can compare
// differently as declared variables and as Variants.
Result<int, RunError> text_against(const Sides& s, const LocaleSettings& settings, bool text_compare) {
  const std::string_view text = s.text.text();
  const VbaValue& other = s.other;
  settings.size_budget.note_work(text.size() * (text_compare ? kCharacterWork : kByteWork));
  if (other.is_numeric()) {
    // Against a statically numeric operand the text is read as a number, so "10" equals 10. If it
    // cannot be read, a static String raises error 13, while any other String simply ranks above
    // the number.
    if (s.other_static_numeric) {
      auto parsed = parse_number_text(text, settings);
      if (!parsed.ok()) {
        if (s.text_static_string) return err(compare_error(13));
        return 1;
      }
      const double number = SLIDES_TRY(coerce_to_double(other, settings));
      return compare_numbers(*parsed, number);
    }
    // Here only the text's type is known, so the number is turned into text and compared by
    // characters: in binary mode "10" against 9 compares "10" with "9" and comes out smaller.
    if (s.text_static_string) {
      const std::string number_text = SLIDES_TRY(coerce_to_string(other, settings));
      return compare_texts(text, number_text, text_compare ? CompareMode::Text : CompareMode::Binary);
    }
    // With neither side known statically, a String ranks above any number whatever it contains, so
    // "1" is greater than 5.
    return 1;
  }
  if (other.is(ValueKind::Boolean) && !s.other_static_boolean) {
    double text_number = 0;
    // Only these exact spellings count, so "true" ranks above either Boolean. True stands for -1
    // and False for 0, which puts "True" level with True and below False.
    if (text == "True") {
      text_number = -1;
    } else if (text != "False") {
      return 1;
    }
    return order_of(text_number, other.as_boolean() ? -1 : 0);
  }
  // Empty acts as an empty text: only "" equals it, and any other text is greater.
  if (other.is(ValueKind::Empty)) return text.empty() ? 0 : 1;
  if (other.is(ValueKind::Boolean)) {
    // A statically Boolean operand makes the text be parsed as a Boolean, and a text that cannot
    // be parsed fails the comparison with the parser's error.
    const bool truth = SLIDES_TRY(parse_boolean_text(text, settings));
    if (truth == other.as_boolean()) return 0;
    return truth ? 1 : -1;
  }
  return 1;
}

// Gives a negative, zero or positive order from which every comparison operator takes its answer.
// Null, Nothing and Error operands are expected to be gone already. String cases come first, so
// the numeric code below never converts a text.
Result<int, RunError> order_values(const VbaValue& left, const VbaValue& right, const LocaleSettings& settings,
                                   const OperandFacts& facts, bool text_compare) {
  if (is_string_value(left) && is_string_value(right)) {
    settings.size_budget.note_work((left.text().size() + right.text().size()) *
                                   (text_compare ? kCharacterWork : kByteWork));
    return compare_texts(left.text(), right.text(), text_compare ? CompareMode::Text : CompareMode::Binary);
  }
  if (is_string_value(left)) {
    return text_against({left, right, facts.left_string, facts.right_numeric, facts.right_boolean}, settings,
                        text_compare);
  }
  if (is_string_value(right)) {
    const int order = SLIDES_TRY(text_against(
        {right, left, facts.right_string, facts.left_numeric, facts.left_boolean}, settings, text_compare));
    // text_against ordered the right operand against the left, so the sign is turned round. For
    // two Variants, 5 < "abc" gets 1 from it, becomes -1 here and is True.
    return -order;
  }
  // Two Currency values are compared by their counts, since counts beyond 2^53 could become equal
  // as doubles. Currency with another kind does go through double.
  if (left.is(ValueKind::Currency) && right.is(ValueKind::Currency)) {
    const int64_t a = left.as_currency().count;
    const int64_t b = right.as_currency().count;
    return a < b ? -1 : (a > b ? 1 : 0);
  }
  double a = SLIDES_TRY(coerce_to_double(left, settings));
  double b = SLIDES_TRY(coerce_to_double(right, settings));
  const bool single_with_double = (left.is(ValueKind::Single) && right.is(ValueKind::Double)) ||
                                  (left.is(ValueKind::Double) && right.is(ValueKind::Single));
  // A Single 0.1 widened to double is about 0.1000000015 and would differ from the Double 0.1;
  // rounding both to Single precision makes them equal.
  if (single_with_double) {
    a = at_single_precision(a);
    b = at_single_precision(b);
  }
  return compare_numbers(a, b);
}

// Two absent instances count as the same, and an absent one never matches one that is set.
bool same_instance(const std::optional<uint64_t>& a, const std::optional<uint64_t>& b) { return a == b; }

}  // namespace

Result<VbaValue, RunError> comparison(BinaryOperator op, const VbaValue& left, const VbaValue& right,
                                      const LocaleSettings& settings, const OperandFacts& facts, bool text_compare) {
  const int order = SLIDES_TRY(order_values(left, right, settings, facts, text_compare));
  switch (op) {
    case BinaryOperator::Equal:
      return VbaValue::from_boolean(order == 0);
    case BinaryOperator::NotEqual:
      return VbaValue::from_boolean(order != 0);
    case BinaryOperator::Less:
      return VbaValue::from_boolean(order < 0);
    case BinaryOperator::Greater:
      return VbaValue::from_boolean(order > 0);
    case BinaryOperator::LessEqual:
      return VbaValue::from_boolean(order <= 0);
    // Any operator not named above is answered as >=, so a new comparison needs its own case.
    default:
      return VbaValue::from_boolean(order >= 0);
  }
}

// Compares identity and never contents. It is called before the operands are screened, so it
// rejects non-objects itself with error 424.
Result<VbaValue, RunError> is_operator(const VbaValue& left, const VbaValue& right) {
  if (!left.is_object() || !right.is_object()) return err(compare_error(424));
  if (left.is(ValueKind::Nothing)) return VbaValue::from_boolean(right.is(ValueKind::Nothing));
  // This also answers False when only the right side is Nothing. Past this point both kinds are
  // equal, so the accessors used for one side fit the other.
  if (left.kind() != right.kind()) return VbaValue::from_boolean(false);
  bool same = false;
  switch (right.kind()) {
    case ValueKind::HostObject:
      same = left.host_handle() == right.host_handle();
      break;
    case ValueKind::ClassInstance:
      same = left.class_instance().object_number == right.class_instance().object_number;
      break;
    case ValueKind::Collection:
    case ValueKind::Dictionary:
      same = left.shared_identity() == right.shared_identity();
      break;
    case ValueKind::RegExp:
      // The shared identity alone is not enough here; the sub_kind has to agree as well.
      same = left.regexp().sub_kind == right.regexp().sub_kind && left.shared_identity() == right.shared_identity();
      break;
    case ValueKind::UserForm:
      same = left.user_form().form == right.user_form().form &&
             same_instance(left.user_form().instance, right.user_form().instance);
      break;
    case ValueKind::FormControl: {
      const FormControlRef& a = left.form_control();
      const FormControlRef& b = right.form_control();
      // Controls are matched by form, instance and name rather than by a handle. ASCII case is
      // ignored in the name, so TextBox1 and textbox1 on the same form instance are the same
      // control.
      same = a.form == b.form && same_instance(a.instance, b.instance) && text::ascii_iequals(a.name, b.name);
      break;
    }
    default:  // a form's Controls is never the same as anything
      same = false;
      break;
  }
  return VbaValue::from_boolean(same);
}

}  // namespace slides::vba::ops_detail
