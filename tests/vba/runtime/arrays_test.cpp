/*
 * Exercises the whole life of a script array: creation, indexing, writing, copying, ReDim and
 * Erase, and the charge each step puts on a size budget. Most tests build an array with filled(),
 * act on it, and compare a stored value or an error number. Reads take the ArrayValue inside a
 * VbaValue, while writes, ReDim and Erase take the VbaValue itself, because storage shared with a
 * copy has to be separated before it changes. One budget serves most tests; the last two create
 * small ones so that running out is quick to reach.
 */
#include <gtest/gtest.h>

#include "runtime_test_support.h"
#include "vba/runtime/arrays.h"
#include "vba/runtime/collection.h"

namespace slides::vba {
namespace {

using namespace testing_values;

// The function-local static is built on first use and lasts until the program ends, so it outlives
// each array a test charges to it.
const SizeBudget& budget() {
  static const SizeBudget shared;
  return shared;
}

// Pass only bounds that can be created: EXPECT_TRUE records a failure but does not return, and the
// result is dereferenced next.
VbaValue filled(ElementKind kind, std::vector<ArrayBound> bounds, bool fixed = false) {
  auto array = create_filled_array(kind, std::move(bounds), fixed, budget());
  EXPECT_TRUE(array.ok());
  return VbaValue::from_array(std::move(*array));
}

// Gives a braced index list a concrete type, which a range-for over several lists needs for
// deduction.
std::vector<int32_t> at(std::initializer_list<int32_t> indexes) { return indexes; }

// A failed read or an element that is not a Long comes back as -999, a value no test stores, so
// the caller's comparison fails too.
int64_t long_at(const VbaValue& array, std::initializer_list<int32_t> indexes) {
  auto element = read_array_element(array.array(), at(indexes));
  EXPECT_TRUE(element.ok());
  return element.ok() && element->is(ValueKind::Long) ? element->as_long() : -999;
}

// a(i, j) = 10 * i + j over the bounds.
VbaValue numbered_matrix(ArrayBound rows, ArrayBound columns) {
  VbaValue array = filled(ElementKind::Long, {rows, columns});
  // Both bounds are inclusive. Rows 1 to 2 with columns 1 to 3 hold 11, 12, 13, 21, 22 and 23, so
  // a value tells which indexes it was written at.
  for (int32_t i = rows.lower; i <= rows.upper; ++i) {
    for (int32_t j = columns.lower; j <= columns.upper; ++j) {
      EXPECT_TRUE(write_array_element(array, at({i, j}), L(10 * i + j), LocaleSettings{}).ok());
    }
  }
  return array;
}

TEST(Arrays, SizesAndEmptyDimensions) {
  // Bounds 0 to -1 count -1 - 0 + 1 = 0 elements. The array is still dimensioned, so asking for
  // its upper bound gives -1 and not error 9.
  auto empty_function = build_array_from_values(ElementKind::Variant, {{0, -1}}, {}, budget());
  ASSERT_TRUE(empty_function.ok());
  EXPECT_EQ(empty_function->elements.size(), 0u);
  EXPECT_EQ(array_dimension_bounds(*empty_function, 1)->upper, -1);
  EXPECT_TRUE(list_array_elements(*empty_function).empty());

  EXPECT_EQ(create_filled_array(ElementKind::Long, {{1, 0}}, false, budget())->elements.size(), 0u);
  // 5 to 1 would count as -3, which has to be taken as 0. One empty dimension empties the array,
  // whatever the 1000 beside it says.
  EXPECT_EQ(create_filled_array(ElementKind::Long, {{5, 1}, {1, 1000}}, false, budget())->elements.size(), 0u);
  // 2048 * 2048 = 4194304 elements still fit. One more row makes 4196352 and gives error 7.
  EXPECT_EQ(create_filled_array(ElementKind::Long,
                                {{1, 2048}, {1, 2048}}, true, budget())
                ->elements.size(),
            4194304u);
  EXPECT_EQ(create_filled_array(ElementKind::Long, {{1, 2049}, {1, 2048}}, true, budget()).error(),
            RunError(make_runtime_error(7)));
  EXPECT_EQ(create_filled_array(ElementKind::Long, {}, true, budget()).error(), RunError(make_runtime_error(9)));
  // The first two dimensions span 2^32 values each, so an unchecked 64-bit product would wrap to 0
  // and pass for an empty array. The size check must catch the overflow and report error 7.
  EXPECT_EQ(create_filled_array(ElementKind::Long, {{INT32_MIN, INT32_MAX}, {INT32_MIN, INT32_MAX}, {0, 0}}, false,
                                budget())
                .error(),
            RunError(make_runtime_error(7)));

  // Bounds 0 to 2 need three values and get one. That is a fault of the calling code, not a
  // run-time error with a number.
  auto mismatch = build_array_from_values(ElementKind::Variant, {{0, 2}}, {I(1)}, budget());
  ASSERT_TRUE(mismatch.error().is_fault());
  EXPECT_EQ(render_fault(mismatch.error().fault()), "malformed-ir: array of 3 elements built from 1 values");
}

TEST(Arrays, InitialValuesByKind) {
  const std::pair<ElementKind, VbaValue> cases[] = {
      {ElementKind::Variant, E()},      {ElementKind::Integer, I(0)}, {ElementKind::Long, L(0)},
      {ElementKind::Currency, Cur(0)},  {ElementKind::Single, Sng(0)}, {ElementKind::Double, D(0)},
      {ElementKind::String, S("")},     {ElementKind::Boolean, B(false)}, {ElementKind::Date, Dt(0)},
      {ElementKind::Object, Nothing()},
  };
  for (const auto& [kind, initial] : cases) {
    VbaValue array = filled(kind, {{1, 2}});
    // Index 2 is the last element, so the fill has to reach the end of the array.
    EXPECT_TRUE(SameValue(*read_array_element(array.array(), at({2})), initial));
  }
}

TEST(Arrays, Indexing) {
  VbaValue array = filled(ElementKind::Long, {{-2, 3}});
  EXPECT_TRUE(read_array_element(array.array(), at({-2})).ok());
  EXPECT_TRUE(read_array_element(array.array(), at({3})).ok());
  // Below the range, above it, one index too many and no index at all give the same error 9.
  for (auto bad : {at({-3}), at({4}), at({1, 1}), at({})}) {
    EXPECT_EQ(read_array_element(array.array(), bad).error().number, 9);
  }
  VbaValue matrix = filled(ElementKind::Long, {{0, 1}, {0, 2}});
  EXPECT_EQ(read_array_element(matrix.array(), at({1})).error().number, 9);
  // The highest indexes fall on the last of 2 * 3 = 6 elements, offset 5, whichever dimension
  // varies fastest.
  EXPECT_EQ(*array_flat_index(matrix.array(), at({1, 2})), 5u);
  ArrayValue unallocated;
  EXPECT_EQ(read_array_element(unallocated, at({0})).error().number, 9);
  // An empty index list does not count as a match for an array that has no dimensions.
  EXPECT_EQ(array_flat_index(unallocated, at({})).error().number, 9);
}

TEST(Arrays, ForEachVisitsTheFirstIndexFastest) {
  VbaValue matrix = numbered_matrix({1, 2}, {1, 3});
  std::vector<int32_t> visited;
  for (const VbaValue& element : list_array_elements(matrix.array())) visited.push_back(element.as_long());
  // The first index runs through 1 and 2 before the second one moves, hence 11, 21 and then 12,
  // 22.
  EXPECT_EQ(visited, (std::vector<int32_t>{11, 21, 12, 22, 13, 23}));
}

TEST(Arrays, WritesConvertToTheElementKindOrLeaveTheElement) {
  const LocaleSettings settings;
  VbaValue longs = filled(ElementKind::Long, {{0, 1}});
  ASSERT_TRUE(write_array_element(longs, at({0}), S("12"), settings).ok());
  EXPECT_TRUE(SameValue(*read_array_element(longs.array(), at({0})), L(12)));
  VbaValue integers = filled(ElementKind::Integer, {{0, 1}});
  ASSERT_TRUE(write_array_element(integers, at({1}), I(7), settings).ok());
  // Conversion comes before the store, so the refused object leaves the earlier 7 in place.
  EXPECT_TRUE(write_array_element(integers, at({1}), new_collection(budget()), settings).error().is_error_number(13));
  EXPECT_TRUE(SameValue(*read_array_element(integers.array(), at({1})), I(7)));
  // 40000 is above the Integer maximum of 32767, which is an overflow (6) and not a type mismatch
  // (13).
  EXPECT_TRUE(write_array_element(integers, at({1}), L(40000), settings).error().is_error_number(6));
  EXPECT_TRUE(write_array_element(integers, at({2}), I(1), settings).error().is_error_number(9));
  VbaValue objects = filled(ElementKind::Object, {{0, 0}});
  // A plain number in an Object array gives 424, where the Integer array above answers an object
  // with 13.
  EXPECT_TRUE(write_array_element(objects, at({0}), I(5), settings).error().is_error_number(424));
}

TEST(Arrays, ACopyIsIndependentOfItsSource) {
  const LocaleSettings settings;
  VbaValue original = numbered_matrix({1, 2}, {1, 2});
  VbaValue copy = original;
  ASSERT_TRUE(write_array_element(copy, at({1, 1}), L(99), settings).ok());
  EXPECT_EQ(long_at(original, {1, 1}), 11);
  EXPECT_EQ(long_at(copy, {1, 1}), 99);
  // The slot points into the array's own storage, so an assignment through it takes effect at once
  // and skips the conversion that write_array_element does.
  VbaValue* slot = *array_element_slot(original, at({2, 2}));
  *slot = L(-1);
  EXPECT_EQ(long_at(original, {2, 2}), -1);
  EXPECT_EQ(long_at(copy, {2, 2}), 22);
}

TEST(Arrays, RedimPreserveKeepsWhatFits) {
  const SizeBudget& b = budget();
  VbaValue matrix = numbered_matrix({1, 2}, {1, 3});
  // Growing the last dimension from 3 to 5 keeps each value at its indexes, and the new columns
  // start at 0.
  ASSERT_TRUE(redim_array(matrix, {{1, 2}, {1, 5}}, true, b).ok());
  EXPECT_EQ(long_at(matrix, {2, 3}), 23);
  EXPECT_EQ(long_at(matrix, {1, 1}), 11);
  EXPECT_EQ(long_at(matrix, {2, 5}), 0);
  ASSERT_TRUE(redim_array(matrix, {{1, 2}, {1, 2}}, true, b).ok());
  EXPECT_EQ(long_at(matrix, {2, 2}), 22);
  EXPECT_EQ(read_array_element(matrix.array(), at({2, 3})).error().number, 9);

  // Snapshot for the four refused ReDims below. With Preserve, the first dimension, the number of
  // dimensions and a lower bound may not change (9); without it, 4096 * 4096 elements are too many
  // (7).
  VbaValue before = matrix;
  EXPECT_TRUE(redim_array(matrix, {{1, 3}, {1, 2}}, true, b).error().is_error_number(9));
  EXPECT_TRUE(redim_array(matrix, {{1, 2}}, true, b).error().is_error_number(9));
  EXPECT_TRUE(redim_array(matrix, {{1, 2}, {0, 2}}, true, b).error().is_error_number(9));
  EXPECT_TRUE(redim_array(matrix, {{1, 4096}, {1, 4096}}, false, b).error().is_error_number(7));
  EXPECT_TRUE(value_equals(matrix, before)) << "failed ReDims leave the array as it was";

  VbaValue row = filled(ElementKind::Long, {{1, 4}});
  // The lower bound is fixed under Preserve even when the only dimension is also the last one.
  EXPECT_TRUE(redim_array(row, {{0, 4}}, true, b).error().is_error_number(9));
  ASSERT_TRUE(redim_array(row, {{1, 6}}, false, b).ok());
  EXPECT_EQ(row.array().elements.size(), 6u);
}

TEST(Arrays, RedimPreserveOfASharedArrayLeavesTheOtherCopy) {
  VbaValue row = filled(ElementKind::Long, {{1, 3}});
  ASSERT_TRUE(write_array_element(row, at({1}), L(5), LocaleSettings{}).ok());
  VbaValue copy = row;
  // Both values hold the same three elements here, so the growth must happen in storage that
  // belongs to row alone.
  ASSERT_TRUE(redim_array(row, {{1, 5}}, true, budget()).ok());
  EXPECT_EQ(long_at(row, {1}), 5);
  EXPECT_EQ(copy.array().elements.size(), 3u);
  EXPECT_EQ(long_at(copy, {1}), 5);
}

TEST(Arrays, RedimOfAnUndimensionedArrayAndErase) {
  ArrayValue dynamic;
  dynamic.element_kind = ElementKind::String;
  VbaValue strings = VbaValue::from_array(dynamic);
  // With no bounds there is nothing to keep or to compare, so Preserve acts as a first allocation.
  ASSERT_TRUE(redim_array(strings, {{0, 2}}, true, budget()).ok());
  EXPECT_TRUE(SameValue(*read_array_element(strings.array(), at({2})), S("")));
  // Erasing a dynamic array drops its bounds but keeps the element kind, so a later ReDim knows
  // what to fill in. The fixed array further down keeps its bounds and has its elements reset.
  erase_array(strings);
  EXPECT_FALSE(strings.array().bounds.has_value());
  EXPECT_EQ(array_dimension_bounds(strings.array(), 1).error().number, 9);
  EXPECT_EQ(strings.array().element_kind, ElementKind::String);

  VbaValue fixed = filled(ElementKind::String, {{1, 3}}, true);
  ASSERT_TRUE(write_array_element(fixed, at({2}), S("x"), LocaleSettings{}).ok());
  erase_array(fixed);
  EXPECT_EQ(fixed.array().bounds->front(), (ArrayBound{1, 3}));
  EXPECT_TRUE(SameValue(*read_array_element(fixed.array(), at({2})), S("")));
}

TEST(Arrays, RecordArraysCopyTheirTemplate) {
  RecordValue point;
  point.set("X", L(0));
  point.set("Y", L(0));
  auto records = create_record_array("Point", VbaValue::from_record(point), {{0, 2}}, false, budget());
  ASSERT_TRUE(records.ok());
  VbaValue array = VbaValue::from_array(std::move(*records));
  VbaValue* slot = *array_element_slot(array, at({1}));
  // Field names match regardless of case, so "x" sets "X". The change must reach neither the
  // neighbouring element nor the template.
  slot->record_mut().set("x", L(7));
  EXPECT_EQ(read_array_element(array.array(), at({1}))->record().find("X")->as_long(), 7);
  EXPECT_EQ(read_array_element(array.array(), at({0}))->record().find("X")->as_long(), 0);
  EXPECT_EQ(array.array().record_type->template_value.record().find("X")->as_long(), 0);
  erase_array(array);
  EXPECT_FALSE(array.array().bounds.has_value());
  EXPECT_EQ(array.array().record_type->name, "Point");
  // The record type survives Erase, which lets ReDim fill the new element from the template with
  // both fields.
  ASSERT_TRUE(redim_array(array, {{1, 1}}, false, budget()).ok());
  EXPECT_EQ(read_array_element(array.array(), at({1}))->record().fields.size(), 2u);

  ArrayValue dynamic = new_dynamic_record_array("Point", VbaValue::from_record(point));
  EXPECT_FALSE(dynamic.bounds.has_value());
  EXPECT_FALSE(dynamic.fixed);
}

TEST(Arrays, CreationAndGrowthChargeTheSizeBudget) {
  SizeBudget small(1 << 20);
  auto fits = create_filled_array(ElementKind::Double, {{1, 1000}}, false, small);
  ASSERT_TRUE(fits.ok());
  // At least the elements themselves are charged; the comparison leaves room for overhead.
  EXPECT_GE(small.used(), 1000 * sizeof(VbaValue));
  EXPECT_TRUE(create_filled_array(ElementKind::Double, {{1, 100000}}, false, small).error().is_error_number(7));

  // A record whose field is a fixed array of 1,000 Doubles: 2,000 of them do not fit in 1 MiB.
  auto field = create_filled_array(ElementKind::Double, {{1, 1000}}, true, small);
  RecordValue record;
  record.set("Values", VbaValue::from_array(std::move(*field)));
  // The array nested in the template counts for each record: 2000 * 1000 Doubles, not merely 2000
  // small records.
  EXPECT_TRUE(create_record_array("T", VbaValue::from_record(record), {{1, 2000}}, true, small)
                  .error()
                  .is_error_number(7));

  VbaValue grown = VbaValue::from_array(std::move(*fits));
  EXPECT_TRUE(redim_array(grown, {{1, 100000}}, true, small).error().is_error_number(7));
  EXPECT_EQ(grown.array().elements.size(), 1000u);
}

TEST(Arrays, WritingIntoSharedCopiesCannotOverdrawTheBudget) {
  // Room for 400 values: the original takes 300, so a second set of 300 cannot be charged.
  SizeBudget small(400 * sizeof(VbaValue));
  auto made = create_filled_array(ElementKind::Long, {{1, 300}}, false, small);
  VbaValue original = VbaValue::from_array(std::move(*made));
  // Copying shares the elements and costs nothing yet; the first write has to pay for separate
  // storage.
  VbaValue copy = original;
  EXPECT_TRUE(write_array_element(copy, at({1}), L(1), LocaleSettings{}).error().is_error_number(7));
  EXPECT_EQ(long_at(original, {1}), 0);
  // Dropping the original leaves copy as the sole owner, so the same write now happens in place.
  original = VbaValue();
  EXPECT_TRUE(write_array_element(copy, at({1}), L(1), LocaleSettings{}).ok()) << "no copy is needed any more";
}

}  // namespace
}  // namespace slides::vba
