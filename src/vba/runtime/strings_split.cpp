// Split, Join and Filter: texts into arrays of texts and back.
#include "vba/runtime/arrays.h"
#include "vba/runtime/collation.h"
#include "vba/runtime/strings.h"
#include "vba/runtime/strings_search.h"
#include "vba/runtime/value_text.h"

namespace slides::vba {

namespace {

// A one-dimensional String array with bounds 0 to n - 1. Each text's bytes are
// taken from the run's budget before it is added, so a split into too many pieces
// fails before they are all made; the array builder then takes the bytes over.
class StringArrayBuilder {
 public:
  explicit StringArrayBuilder(const LocaleSettings& locale) : budget_(locale.size_budget) {}

  Result<void, RunError> add(std::string_view text) {
    if (texts_.size() >= kMaxArrayElements) return err(make_runtime_error(7));
    const uint64_t bytes = sizeof(VbaValue) + text.size();
    if (!charge_.bound()) charge_ = SLIDES_TRY(budget_.charge(bytes));
    else SLIDES_TRY(charge_.grow(bytes));
    texts_.emplace_back(text);
    return {};
  }

  Result<VbaValue, RunError> finish() && {
    std::vector<VbaValue> values;
    values.reserve(texts_.size());
    for (std::string& t : texts_) values.push_back(VbaValue::from_string(std::move(t)));
    const auto upper = static_cast<int32_t>(values.size()) - 1;
    charge_ = SizeCharge();
    return VbaValue::from_array(SLIDES_TRY(
        build_array_from_values(ElementKind::String, {ArrayBound{0, upper}}, std::move(values), budget_)));
  }

 private:
  SizeBudget budget_;
  SizeCharge charge_;
  std::vector<std::string> texts_;
};

Result<std::string, RunError> delimiter_argument(Arguments args, size_t index, const LocaleSettings& locale) {
  if (!is_present(args, index)) return std::string(" ");
  if (args[index].is(ValueKind::Null)) return err(invalid_use_of_null());
  return read_text(args[index], locale);
}

}  // namespace

BuiltinResult eval_split(Arguments args, const LocaleSettings& locale, CompareMode compare) {
  if (args[0].is(ValueKind::Null)) return err(invalid_use_of_null());
  const std::string expression = SLIDES_TRY(read_text(args[0], locale));
  const std::string delimiter = SLIDES_TRY(delimiter_argument(args, 1, locale));
  const int32_t limit = is_present(args, 2) ? SLIDES_TRY(read_whole_number(args[2], locale)) : -1;
  const CompareMode mode = SLIDES_TRY(read_compare_mode(args, 3, locale, compare));
  if (limit < -1) return err(invalid_argument());
  StringArrayBuilder pieces(locale);
  if (limit == 0 || (expression.empty() && !delimiter.empty())) return std::move(pieces).finish();
  if (delimiter.empty()) {
    SLIDES_TRY(pieces.add(expression));
    return std::move(pieces).finish();
  }
  const IndexedText text = utf16_offsets(expression);
  const std::u32string needle = to_code_points(delimiter);
  size_t position = 0;
  for (int64_t count = 1; limit == -1 || count < limit; ++count) {
    auto found = find_text(std::u32string_view(text.characters).substr(position), needle, 0, mode);
    if (!found) break;
    SLIDES_TRY(pieces.add(text.slice(expression, position, position + found->start)));
    position += found->end;
  }
  SLIDES_TRY(pieces.add(text.slice(expression, position, text.characters.size())));
  return std::move(pieces).finish();
}

BuiltinResult eval_join(Arguments args, const LocaleSettings& locale) {
  if (!args[0].is(ValueKind::Array)) return err(type_mismatch());
  const std::string delimiter = SLIDES_TRY(delimiter_argument(args, 1, locale));
  BudgetedText out(locale.size_budget);
  bool first = true;
  for (const VbaValue& element : args[0].array().elements) {
    if (!first) SLIDES_TRY(out.append(delimiter));
    first = false;
    SLIDES_TRY(out.append(SLIDES_TRY(read_text(element, locale))));
  }
  return std::move(out).into_value();
}

BuiltinResult eval_filter(Arguments args, const LocaleSettings& locale, CompareMode compare) {
  if (!args[0].is(ValueKind::Array)) return err(type_mismatch());
  if (args[1].is(ValueKind::Null)) return err(invalid_use_of_null());
  const std::string match = SLIDES_TRY(read_text(args[1], locale));
  bool include = true;
  if (is_present(args, 2)) {
    if (args[2].is(ValueKind::Null)) return err(invalid_use_of_null());
    include = SLIDES_TRY(coerce_to_boolean(args[2], locale));
  }
  const CompareMode mode = SLIDES_TRY(read_compare_mode(args, 3, locale, compare));
  const ArrayValue& source = args[0].array();
  if (source.element_kind != ElementKind::Variant && source.element_kind != ElementKind::String) {
    return err(type_mismatch());
  }
  if (!source.bounds) {
    ArrayValue empty;
    empty.element_kind = ElementKind::String;
    return VbaValue::from_array(std::move(empty));
  }
  if (source.dimension_count() > 1) return err(type_mismatch());
  const std::u32string needle = to_code_points(match);
  StringArrayBuilder kept(locale);
  for (const VbaValue& element : source.elements) {
    const std::string text = SLIDES_TRY(read_text(element, locale));
    if (find_text(to_code_points(text), needle, 0, mode).has_value() == include) SLIDES_TRY(kept.add(text));
  }
  return std::move(kept).finish();
}

}  // namespace slides::vba
