// Split, Join and Filter: texts into arrays of texts and back.
#include "vba/runtime/arrays.h"
#include "vba/runtime/collation.h"
#include "vba/runtime/strings.h"
#include "vba/runtime/strings_search.h"
#include "vba/runtime/value_text.h"

namespace slides::vba {

namespace {

// What each piece of a split, a join or a filter costs besides its bytes: a
// value made or read, a text allocated.
constexpr uint64_t kPieceWork = 256;

// A one-dimensional String array with bounds 0 to n - 1. Each text's bytes, with
// what its value and its place in the list hold, are taken from the run's budget
// before it is added, so a split into too many pieces fails before they are all
// made; the array builder then takes the bytes over.
class StringArrayBuilder {
 public:
  explicit StringArrayBuilder(const LocaleSettings& locale) : budget_(locale.size_budget) {}

  Result<void, RunError> add(std::string_view text) {
    if (values_.size() >= kMaxArrayElements) return err(make_runtime_error(7));
    // The value, its text buffer and room for the list to double.
    const uint64_t bytes = 2 * sizeof(VbaValue) + sizeof(TextBuffer) + 16 + text.size();
    if (!charge_.bound()) charge_ = SLIDES_TRY(budget_.charge(bytes));
    else SLIDES_TRY(charge_.grow(bytes));
    budget_.note_work(text.size() + kPieceWork);
    values_.push_back(VbaValue::from_string(std::string(text)));
    return {};
  }

  Result<VbaValue, RunError> finish() && {
    const auto upper = static_cast<int32_t>(values_.size()) - 1;
    charge_ = SizeCharge();
    return VbaValue::from_array(SLIDES_TRY(
        build_array_from_values(ElementKind::String, {ArrayBound{0, upper}}, std::move(values_), budget_)));
  }

 private:
  SizeBudget budget_;
  SizeCharge charge_;
  std::vector<VbaValue> values_;
};

Result<std::string, RunError> delimiter_argument(Arguments args, size_t index, const LocaleSettings& locale) {
  if (!is_present(args, index)) return std::string(" ");
  if (args[index].is(ValueKind::Null)) return err(invalid_use_of_null());
  return read_text(args[index], locale);
}

}  // namespace

BuiltinResult eval_split(Arguments args, const LocaleSettings& locale, CompareMode compare) {
  if (args[0].is(ValueKind::Null)) return err(invalid_use_of_null());
  const TextArgument expression = SLIDES_TRY(TextArgument::read(args[0], locale));
  const std::string delimiter = SLIDES_TRY(delimiter_argument(args, 1, locale));
  const int32_t limit = is_present(args, 2) ? SLIDES_TRY(read_whole_number(args[2], locale)) : -1;
  const CompareMode mode = SLIDES_TRY(read_compare_mode(args, 3, locale, compare));
  if (limit < -1) return err(invalid_argument());
  StringArrayBuilder pieces(locale);
  const std::string_view text = expression.view();
  if (limit == 0 || (text.empty() && !delimiter.empty())) return std::move(pieces).finish();
  if (delimiter.empty()) {
    SLIDES_TRY(pieces.add(text));
    return std::move(pieces).finish();
  }
  TextSearcher searcher =
      SLIDES_TRY(TextSearcher::make(delimiter, mode, TextSearcher::Direction::Forward, locale.size_budget));
  size_t position = 0;
  for (int64_t count = 1; limit == -1 || count < limit; ++count) {
    const auto found = searcher.find(text, position);
    if (!found) break;
    SLIDES_TRY(pieces.add(text.substr(position, found->start - position)));
    position = found->end;
  }
  SLIDES_TRY(pieces.add(text.substr(position)));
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
    locale.size_budget.note_work(kPieceWork);
    SLIDES_TRY(out.append(SLIDES_TRY(TextArgument::read(element, locale)).view()));
  }
  return std::move(out).into_value();
}

BuiltinResult eval_filter(Arguments args, const LocaleSettings& locale, CompareMode compare) {
  if (!args[0].is(ValueKind::Array)) return err(type_mismatch());
  if (args[1].is(ValueKind::Null)) return err(invalid_use_of_null());
  const TextArgument match = SLIDES_TRY(TextArgument::read(args[1], locale));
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
  TextSearcher searcher =
      SLIDES_TRY(TextSearcher::make(match.view(), mode, TextSearcher::Direction::Forward, locale.size_budget));
  StringArrayBuilder kept(locale);
  for (const VbaValue& element : source.elements) {
    const TextArgument text = SLIDES_TRY(TextArgument::read(element, locale));
    locale.size_budget.note_work(kPieceWork);
    if (searcher.find(text.view(), 0).has_value() == include) SLIDES_TRY(kept.add(text.view()));
  }
  return std::move(kept).finish();
}

}  // namespace slides::vba
