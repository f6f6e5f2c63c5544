/*
 * Creates, indexes, lists, resizes and erases the arrays that VBA values hold. Elements lie in one
 * flat vector with the last dimension varying fastest, a layout that indexing, listing and ReDim
 * Preserve all rely on. Creation counts the elements, charges the budget and then allocates, so a
 * refused size allocates nothing. Element writes go through a check for shared buffers, while
 * ReDim and Erase build a fresh array and put it in place of the old one.
 */
#include "vba/runtime/arrays.h"

#include <algorithm>
#include <type_traits>

#include "base/format.h"
#include "vba/runtime/coerce.h"

namespace slides::vba {

namespace {

// The numbers are VBA's own runtime errors: 9 is "Subscript out of range" and 7 is "Out of
// memory".
VbaError error(int32_t number) { return make_runtime_error(number); }

// The bytes that `count` elements made from `element` hold.
uint64_t elements_bytes(uint64_t count, const VbaValue& element) { return count * value_footprint(element); }

// Sets the shape alone. The caller still has to charge the budget and supply as many elements as
// the bounds call for.
ArrayValue shaped(ElementKind kind, std::vector<ArrayBound> bounds, bool fixed) {
  ArrayValue array;
  array.element_kind = kind;
  array.bounds = std::move(bounds);
  array.fixed = fixed;
  return array;
}

// Fills a new array of `count` copies of its initial element, charged to the budget.
Result<ArrayValue, RunError> filled(ArrayValue array, uint64_t count, const SizeBudget& budget) {
  // Reads the record type as well as the element kind, so both must be set on the array before it
  // is passed in.
  const VbaValue initial = initial_element_value(array);
  array.charge = SLIDES_TRY(budget.charge(elements_bytes(count, initial)));
  budget.note_work(count * sizeof(VbaValue));
  array.elements.assign(static_cast<size_t>(count), initial);
  return array;
}

// The array of `holder` for writing, its buffer copied first when another value
// shares it; error 7 when the budget has no room for the copy.
Result<ArrayValue*, RunError> writable(VbaValue& holder) {
  // A sole owner skips this block and is written in place, with no budget check and no copying
  // work noted.
  if (holder.shares_buffer()) {
    const ArrayValue& shared = holder.array();
    if (!shared.charge.fits_again()) return err(error(7));
    shared.charge.note_work(shared.elements.size() * sizeof(VbaValue));
  }
  return &holder.array_mut();
}

std::vector<uint64_t> extents(const std::vector<ArrayBound>& bounds) {
  std::vector<uint64_t> out;
  out.reserve(bounds.size());
  for (const ArrayBound& bound : bounds) out.push_back(bound.extent());
  return out;
}

// ReDim Preserve may change only the upper bound of the last dimension.
bool preserve_keeps_shape(const std::vector<ArrayBound>& old_bounds, const std::vector<ArrayBound>& new_bounds) {
  if (old_bounds.size() != new_bounds.size()) return false;
  // Leading dimensions must match in both bounds. From (1 To 2, 1 To 3), a change to (1 To 2, 1 To
  // 5) passes and one to (1 To 3, 1 To 3) fails.
  for (size_t k = 0; k + 1 < old_bounds.size(); ++k) {
    if (old_bounds[k] != new_bounds[k]) return false;
  }
  // back() needs a dimension to exist: redim_array has already had the new bounds counted, which
  // rejects an empty list, and the size test above extends that to the old ones.
  return old_bounds.back().lower == new_bounds.back().lower;
}

// The elements of the old shape moved (or, from a buffer that another value
// shares, copied) into their places in the new one.
template <class Elements>
void move_preserved(Elements& old_elements, const std::vector<ArrayBound>& old_bounds,
                    std::vector<VbaValue>& new_elements, const std::vector<ArrayBound>& new_bounds) {
  // u and v are the old and new row lengths, and m is the part of each row that survives. When the
  // array shrinks, the rest of the row is left behind; when it grows, the extra places keep their
  // initial value.
  const uint64_t u = old_bounds.back().extent();
  const uint64_t v = new_bounds.back().extent();
  const uint64_t m = std::min(u, v);
  uint64_t rows = 1;
  for (size_t k = 0; k + 1 < new_bounds.size(); ++k) rows *= new_bounds[k].extent();
  if (u == 0 && v == 0) rows = 0;
  for (uint64_t r = 0; r < rows; ++r) {
    for (uint64_t j = 0; j < m; ++j) {
      // Rows change length, so elements change position: going from 3 to 5 columns, row 1 column 2
      // moves from 1*3+2 = 5 to 1*5+2 = 7.
      const uint64_t from = r * u + j;
      const uint64_t to = r * v + j;
      if (from < old_elements.size() && to < new_elements.size()) {
        if constexpr (std::is_const_v<Elements>) new_elements[to] = old_elements[from];
        else new_elements[to] = std::move(old_elements[from]);
      }
    }
  }
}

}  // namespace

Result<uint64_t, VbaError> array_element_count(std::span<const ArrayBound> bounds) {
  if (bounds.empty()) return err(error(9));
  uint64_t product = 1;
  for (const ArrayBound& bound : bounds) {
    product *= bound.extent();  // at most 4,194,304 times 2^32: no overflow
    // Testing after each dimension, not once at the end, is what keeps the product small enough
    // for the next multiplication.
    if (product > kMaxArrayElements) return err(error(7));
  }
  return product;
}

VbaValue initial_value_of(ElementKind kind) {
  switch (kind) {
    case ElementKind::Integer:
      return VbaValue::from_integer(0);
    case ElementKind::Long:
      return VbaValue::from_long(0);
    case ElementKind::Currency:
      return VbaValue::from_currency(Currency{0});
    case ElementKind::Single:
      return VbaValue::from_single(0);
    case ElementKind::Double:
      return VbaValue::from_double(0);
    case ElementKind::String:
      return VbaValue::from_string("");
    case ElementKind::Boolean:
      return VbaValue::from_boolean(false);
    case ElementKind::Date:
      return VbaValue::from_date(0);
    case ElementKind::Object:
      return VbaValue::nothing();
    case ElementKind::Variant:
      break;
  }
  return VbaValue();
}

VbaValue initial_element_value(const ArrayValue& array) {
  // The record type is tested first because create_record_array gives its arrays the kind Variant,
  // which would otherwise yield a plain default value instead of the template.
  if (array.record_type) return array.record_type->template_value;
  return initial_value_of(array.element_kind);
}

// Takes the values as they come, without coercion, in flat storage order. The result is marked as
// not fixed.
Result<ArrayValue, RunError> build_array_from_values(ElementKind kind, std::vector<ArrayBound> bounds,
                                                     std::vector<VbaValue> values, const SizeBudget& budget) {
  const uint64_t count = SLIDES_TRY(array_element_count(bounds));
  // A count that does not match is reported as a malformed program, not as a numbered VBA error.
  if (count != values.size()) {
    return err(Fault::malformed_ir(fill("array of {} elements built from {} values", count, values.size())));
  }
  ArrayValue array = shaped(kind, std::move(bounds), false);
  uint64_t bytes = 0;
  // Footprints are added one by one since the given values may differ in size, unlike the
  // identical copies that `filled` charges for.
  for (const VbaValue& value : values) bytes += value_footprint(value);
  array.charge = SLIDES_TRY(budget.charge(bytes));
  budget.note_work(bytes);
  array.elements = std::move(values);
  return array;
}

Result<ArrayValue, RunError> create_filled_array(ElementKind kind, std::vector<ArrayBound> bounds, bool fixed,
                                                 const SizeBudget& budget) {
  // The bounds are counted before they are moved into the array.
  const uint64_t count = SLIDES_TRY(array_element_count(bounds));
  return filled(shaped(kind, std::move(bounds), fixed), count, budget);
}

Result<ArrayValue, RunError> create_record_array(std::string type_name, VbaValue template_value,
                                                 std::vector<ArrayBound> bounds, bool fixed, const SizeBudget& budget) {
  const uint64_t count = SLIDES_TRY(array_element_count(bounds));
  ArrayValue array = shaped(ElementKind::Variant, std::move(bounds), fixed);
  // Must come before `filled`, which takes the initial element from this template.
  array.record_type = RecordType{std::move(type_name), std::move(template_value)};
  return filled(std::move(array), count, budget);
}

// The array has no bounds, so indexing it gives error 9 until redim_array gives it some. The
// stored template is what that call then fills it with.
ArrayValue new_dynamic_record_array(std::string type_name, VbaValue template_value) {
  ArrayValue array;
  array.record_type = RecordType{std::move(type_name), std::move(template_value)};
  return array;
}

// Folds the indexes into one position, dimension by dimension. For bounds (0 To 1, 1 To 3) and
// indexes (1, 2) it goes 0*2+1 = 1, then 1*3+1 = 4.
Result<size_t, VbaError> array_flat_index(const ArrayValue& array, std::span<const int32_t> indexes) {
  if (!array.bounds || indexes.size() != array.bounds->size()) return err(error(9));
  uint64_t position = 0;
  for (size_t k = 0; k < indexes.size(); ++k) {
    const ArrayBound& bound = (*array.bounds)[k];
    if (indexes[k] < bound.lower || indexes[k] > bound.upper) return err(error(9));
    // Subtracting in 64 bits avoids overflow when the lower bound is far below zero. The range
    // test above guarantees the difference is not negative.
    position = position * bound.extent() + static_cast<uint64_t>(int64_t{indexes[k]} - bound.lower);
  }
  return static_cast<size_t>(position);
}

Result<VbaValue, VbaError> read_array_element(const ArrayValue& array, std::span<const int32_t> indexes) {
  const size_t position = SLIDES_TRY(array_flat_index(array, indexes));
  if (position >= array.elements.size()) return err(error(9));
  return array.elements[position];
}

// The index is checked before `writable`, so a bad one never causes a copy. The pointer leads into
// the array's element vector and must be fetched again after a ReDim, an Erase or another
// assignment to the array.
Result<VbaValue*, RunError> array_element_slot(VbaValue& array, std::span<const int32_t> indexes) {
  const size_t position = SLIDES_TRY(array_flat_index(array.array(), indexes));
  if (position >= array.array().elements.size()) return err(error(9));
  ArrayValue* target = SLIDES_TRY(writable(array));
  return &target->elements[position];
}

Result<void, RunError> write_array_element(VbaValue& array, std::span<const int32_t> indexes, VbaValue value,
                                           const LocaleSettings& settings) {
  const size_t position = SLIDES_TRY(array_flat_index(array.array(), indexes));
  // Conversion comes after the index check and before any copying: a bad index is reported ahead
  // of a bad value, and a failed conversion leaves the array untouched.
  VbaValue converted = SLIDES_TRY(coerce_to_element_kind(array.array().element_kind, std::move(value), settings));
  if (position >= array.array().elements.size()) return err(error(9));
  ArrayValue* target = SLIDES_TRY(writable(array));
  target->elements[position] = std::move(converted);
  return {};
}

// Lists the elements with the first dimension varying fastest, the reverse of the storage order. A
// 2 by 3 array has strides 3 and 1 and is read at positions 0, 3, 1, 4, 2, 5.
std::vector<VbaValue> list_array_elements(const ArrayValue& array) {
  std::vector<VbaValue> out;
  if (!array.bounds || array.elements.empty()) return out;
  const std::vector<uint64_t> extent = extents(*array.bounds);
  const size_t dimensions = extent.size();
  std::vector<uint64_t> stride(dimensions, 1);
  // Runs from the second-last dimension down to the first; with one dimension the body is skipped
  // and the stride stays 1.
  for (size_t k = dimensions - 1; k-- > 0;) stride[k] = stride[k + 1] * extent[k + 1];
  std::vector<uint64_t> counter(dimensions, 0);
  out.reserve(array.elements.size());
  for (size_t step = 0; step < array.elements.size(); ++step) {
    uint64_t position = 0;
    for (size_t k = 0; k < dimensions; ++k) position += counter[k] * stride[k];
    out.push_back(array.elements[static_cast<size_t>(position)]);
    // Counts like an odometer whose first wheel turns fastest: a wheel that reaches its extent
    // returns to 0 and carries into the next.
    for (size_t k = 0; k < dimensions; ++k) {
      if (++counter[k] < extent[k]) break;
      counter[k] = 0;
    }
  }
  return out;
}

Result<void, RunError> redim_array(VbaValue& array, std::vector<ArrayBound> new_bounds, bool preserve,
                                   const SizeBudget& budget) {
  const uint64_t count = SLIDES_TRY(array_element_count(new_bounds));
  const ArrayValue& current = array.array();
  // Preserve on an array that has no bounds yet acts as a plain ReDim.
  const bool keep = preserve && current.bounds.has_value();
  if (keep && !preserve_keeps_shape(*current.bounds, new_bounds)) return err(error(9));

  ArrayValue resized;
  resized.record_type = current.record_type;
  resized.class_name = current.class_name;
  resized.fixed = current.fixed;
  resized.element_kind = current.element_kind;
  const VbaValue initial = initial_element_value(current);
  // The old array is still in place at this point, so the new one is charged while the old
  // elements exist.
  resized.charge = SLIDES_TRY(budget.charge(elements_bytes(count, initial)));
  budget.note_work((count + (keep ? current.elements.size() : 0)) * sizeof(VbaValue));
  resized.elements.assign(static_cast<size_t>(count), initial);
  if (keep) {
    std::vector<ArrayBound> old_bounds = *current.bounds;
    // `current` is const, so move_preserved copies and the other holder keeps its elements. A sole
    // owner passes a mutable vector instead, and its elements are moved.
    if (array.shares_buffer()) {
      move_preserved(current.elements, old_bounds, resized.elements, new_bounds);
    } else {
      move_preserved(array.array_mut().elements, old_bounds, resized.elements, new_bounds);
    }
  }
  // Moved in this late because move_preserved still reads the new bounds.
  resized.bounds = std::move(new_bounds);
  // Every failure returns before the elements are touched, leaving the old array whole. `current`
  // refers to the replaced value and must not be used past this line.
  array = VbaValue::from_array(std::move(resized));
  return {};
}

void erase_array(VbaValue& array) {
  const ArrayValue& current = array.array();
  ArrayValue erased;
  erased.record_type = current.record_type;
  erased.class_name = current.class_name;
  erased.fixed = current.fixed;
  erased.element_kind = current.element_kind;
  // A fixed array keeps its bounds and has its elements reset. Any other loses bounds and
  // elements, so indexing it gives error 9 until the next ReDim.
  if (current.fixed) {
    erased.bounds = current.bounds;
    // Copying the existing charge rather than asking a budget for a new one lets Erase do without
    // an error result.
    erased.charge = current.charge;
    erased.elements.assign(current.elements.size(), initial_element_value(current));
  }
  array = VbaValue::from_array(std::move(erased));
}

}  // namespace slides::vba
