/*
 * Exercises VbaValue as a container: which kinds behave as separate values after a copy and which
 * stay one shared object, and what value_equals calls equal. Reads go through accessors such as
 * array(), writes through the matching _mut ones, and that split is what keeps copies apart.
 * Record fields and array bounds are tested on the plain structs that a VbaValue wraps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vba/runtime/collection.h"
#include "vba/runtime/dictionary.h"
#include "vba/runtime/value.h"

namespace slides::vba {
namespace {

// Builds an allocated one-dimensional array from index 0. No items give the bounds 0 to -1, which
// is still not the same as an array without bounds.
VbaValue long_array(std::vector<int32_t> items) {
  ArrayValue array;
  array.element_kind = ElementKind::Long;
  array.bounds = std::vector<ArrayBound>{{0, static_cast<int32_t>(items.size()) - 1}};
  for (int32_t item : items) array.elements.push_back(VbaValue::from_long(item));
  return VbaValue::from_array(std::move(array));
}

// An array whose bounds were never set; only its element kind tells two of them apart.
VbaValue unallocated(ElementKind kind) {
  ArrayValue array;
  array.element_kind = kind;
  return VbaValue::from_array(std::move(array));
}

TEST(VbaValue, TextsArraysAndRecordsAreCopiedSharedObjectsAreNot) {
  VbaValue array = long_array({1, 2, 3});
  VbaValue array_copy = array;
  // Copying doesn't duplicate the elements, so both values show the same address until one is
  // written. array_mut() must then give the written copy a buffer of its own, or the 9 below would
  // show up in the first array too.
  EXPECT_EQ(&array.array(), &array_copy.array()) << "a read shares the buffer";
  array_copy.array_mut().elements[0] = VbaValue::from_long(9);
  EXPECT_EQ(array.array().elements[0].as_long(), 1);
  EXPECT_EQ(array_copy.array().elements[0].as_long(), 9);

  RecordValue fields;
  fields.set("Name", VbaValue::from_string("a"));
  VbaValue record = VbaValue::from_record(fields);
  VbaValue record_copy = record;
  // Field names match without regard to case, so this replaces "Name" in the copy instead of
  // adding a second field; the size check below depends on it.
  record_copy.record_mut().set("name", VbaValue::from_string("b"));
  EXPECT_EQ(record.record().find("NAME")->text(), "a");
  EXPECT_EQ(record_copy.record().find("Name")->text(), "b");
  EXPECT_EQ(record_copy.record().fields.size(), 1u);

  VbaValue text = VbaValue::from_string("abc");
  VbaValue text_copy = text;
  text_copy.text_mut().push_back('d');
  EXPECT_EQ(text.text(), "abc");
  EXPECT_EQ(text_copy.text(), "abcd");

  SizeBudget budget;
  // Collections are objects: the alias refers to the same one, and a change through either name
  // would be seen through both.
  VbaValue collection = new_collection(budget);
  VbaValue alias = collection;
  EXPECT_EQ(&alias.collection(), &collection.collection());
  EXPECT_TRUE(value_equals(alias, collection));
}

TEST(VbaValue, RecordFieldsStayInNameOrderWithTheirSpelling) {
  RecordValue record;
  record.set("Zeta", VbaValue::from_long(1));
  record.set("alpha", VbaValue::from_long(2));
  record.set("Beta", VbaValue::from_long(3));
  ASSERT_EQ(record.fields.size(), 3u);
  // The order is by bytes, so capitals come before small letters: Z (90) sorts before a (97).
  // Lookup ignores case all the same, so a search by exact byte order alone would miss "ALPHA".
  EXPECT_EQ(record.fields[0].name, "Beta");
  EXPECT_EQ(record.fields[1].name, "Zeta");
  EXPECT_EQ(record.fields[2].name, "alpha");
  EXPECT_EQ(record.find("ALPHA")->as_long(), 2);
  EXPECT_EQ(record.find("gamma"), nullptr);
}

TEST(VbaValue, StructuralEquality) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  SizeBudget budget;
  VbaValue dictionary = new_dictionary(budget);
  struct Case {
    const char* name;
    VbaValue a, b;
    bool equal;
  };
  // Kind is compared before content, so Integer 1 and Long 1 differ. Arrays are compared element
  // by element, but a Dictionary equals only itself, even when both are empty. Empty and Null each
  // equal themselves here, unlike in a VBA comparison, where Null gives Null.
  const Case cases[] = {
      {"Integer 1 and Long 1 differ in kind", VbaValue::from_integer(1), VbaValue::from_long(1), false},
      {"NaN is not equal to itself", VbaValue::from_double(nan), VbaValue::from_double(nan), false},
      {"0 and -0 are equal", VbaValue::from_double(0.0), VbaValue::from_double(-0.0), true},
      {"Double and Date differ in kind", VbaValue::from_double(1), VbaValue::from_date(1), false},
      {"Empty equals Empty", VbaValue(), VbaValue(), true},
      {"Null equals Null", VbaValue::null(), VbaValue::null(), true},
      {"Empty is not Null", VbaValue(), VbaValue::null(), false},
      {"texts byte for byte", VbaValue::from_string("a"), VbaValue::from_string("A"), false},
      {"two unallocated Variant arrays", unallocated(ElementKind::Variant), unallocated(ElementKind::Variant), true},
      {"unallocated arrays of two kinds", unallocated(ElementKind::Variant), unallocated(ElementKind::Long), false},
      {"equal arrays", long_array({1, 2}), long_array({1, 2}), true},
      {"arrays with one element apart", long_array({1, 2}), long_array({1, 3}), false},
      {"the same Dictionary", dictionary, dictionary, true},
      {"two empty Dictionaries", new_dictionary(budget), new_dictionary(budget), false},
      {"class instances viewed alike", VbaValue::class_instance({1, 7, std::nullopt}),
       VbaValue::class_instance({1, 7, std::nullopt}), true},
      {"class instance with and without a view", VbaValue::class_instance({1, 7, 2}),
       VbaValue::class_instance({1, 7, std::nullopt}), false},
      {"form controls named alike", VbaValue::form_control({1, std::nullopt, "OK", FormControlType::CommandButton}),
       VbaValue::form_control({1, std::nullopt, "ok", FormControlType::CommandButton}), false},
      {"host objects by handle", VbaValue::host_object(5), VbaValue::host_object(5), true},
      {"error values by number", VbaValue::from_error(2042), VbaValue::from_error(2042), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(value_equals(c.a, c.b), c.equal) << c.name;
    // Swapped operands must give the same answer, which catches a rule that looks at one side
    // only.
    EXPECT_EQ(value_equals(c.b, c.a), c.equal) << c.name;
  }
}

TEST(VbaValue, AnArrayHoldingNaNIsNotEqualEvenToItsOwnCopy) {
  ArrayValue array;
  array.bounds = std::vector<ArrayBound>{{0, 0}};
  array.elements.push_back(VbaValue::from_double(std::nan("")));
  VbaValue value = VbaValue::from_array(std::move(array));
  VbaValue copy = value;
  // Both values share one buffer at this point, so a shortcut that takes the same address for
  // equality would wrongly answer true.
  EXPECT_FALSE(value_equals(value, copy));
}

TEST(VbaValue, DimensionBounds) {
  ArrayValue matrix;
  // Two dimensions of 4 and 2 places, hence the 8 elements below.
  matrix.bounds = std::vector<ArrayBound>{{0, 3}, {1, 2}};
  matrix.elements.resize(8);
  ASSERT_TRUE(array_dimension_bounds(matrix, 2).ok());
  EXPECT_EQ(*array_dimension_bounds(matrix, 2), (ArrayBound{1, 2}));
  // Dimensions are numbered from 1, so with two of them 0, 3 and -1 are out of range and give
  // error 9. An array without bounds gives the same error for dimension 1.
  for (int64_t bad : {0, 3, -1}) EXPECT_EQ(array_dimension_bounds(matrix, bad).error().number, 9) << bad;
  EXPECT_EQ(array_dimension_bounds(unallocated(ElementKind::Long).array(), 1).error().number, 9);
}

TEST(VbaValue, EmptyDimensionsHaveNoExtent) {
  EXPECT_EQ((ArrayBound{1, 0}).extent(), 0u);
  // An upper bound below the lower one counts as empty: 1 - 5 + 1 is -3, which would wrap to a
  // huge unsigned number. The full int32_t range has 4294967296 places, one more than 32 bits can
  // hold, so the subtraction needs 64 bits.
  EXPECT_EQ((ArrayBound{5, 1}).extent(), 0u);
  EXPECT_EQ((ArrayBound{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}).extent(),
            uint64_t{1} << 32);
}

}  // namespace
}  // namespace slides::vba
