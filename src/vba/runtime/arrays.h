// The arrays of the VBA runtime: creation (Dim, ReDim, the array builders),
// indexing, enumeration (For Each), re-dimensioning and Erase. Arrays are values;
// their buffers are shared between copies until one is written, and every write
// path here copies a shared buffer first (charging the run's budget for the copy).
//
// Every creation and ReDim admits at most kMaxArrayElements elements, checked
// before anything is allocated, and charges the size budget for its elements (the
// full size of a record template, fixed-array fields included, for each element).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "vba/runtime/locale_settings.h"
#include "vba/runtime/run_error.h"
#include "vba/runtime/size_budget.h"
#include "vba/runtime/value.h"

namespace slides::vba {

inline constexpr uint64_t kMaxArrayElements = 4194304;

// The number of elements of these bounds: error 9 for no bounds, error 7 above
// kMaxArrayElements.
Result<uint64_t, VbaError> array_element_count(std::span<const ArrayBound> bounds);

// The initial value of a new element of that kind: Empty, 0 of the numeric kinds
// and Date, "", False, Nothing.
VbaValue initial_value_of(ElementKind kind);
// A copy of the record template, or the initial value of the array's element kind.
VbaValue initial_element_value(const ArrayValue& array);

// An array of these values in storage order (not fixed). A number of values other
// than the bounds' count stops the run (malformed-ir).
Result<ArrayValue, RunError> build_array_from_values(ElementKind kind, std::vector<ArrayBound> bounds,
                                                     std::vector<VbaValue> values, const SizeBudget& budget);
// An array whose elements all hold the kind's initial value.
Result<ArrayValue, RunError> create_filled_array(ElementKind kind, std::vector<ArrayBound> bounds, bool fixed,
                                                 const SizeBudget& budget);
// An array of a user-defined Type: element kind Variant, every element a copy of the template.
Result<ArrayValue, RunError> create_record_array(std::string type_name, VbaValue template_value,
                                                 std::vector<ArrayBound> bounds, bool fixed, const SizeBudget& budget);
// A dynamic array of a user-defined Type, not dimensioned yet (Dim a() As SomeType).
ArrayValue new_dynamic_record_array(std::string type_name, VbaValue template_value);

// The row-major position of an index tuple: error 9 without bounds, for a wrong
// number of indexes or an index outside its dimension.
Result<size_t, VbaError> array_flat_index(const ArrayValue& array, std::span<const int32_t> indexes);
// A copy of the element.
Result<VbaValue, VbaError> read_array_element(const ArrayValue& array, std::span<const int32_t> indexes);
// The element in place, for reaching its members (a(i).Name); `array` holds an Array.
Result<VbaValue*, RunError> array_element_slot(VbaValue& array, std::span<const int32_t> indexes);
// Stores the value converted to the element kind; on failure the array is unchanged.
Result<void, RunError> write_array_element(VbaValue& array, std::span<const int32_t> indexes, VbaValue value,
                                           const LocaleSettings& settings);
// Copies of the elements in For Each order: the first index varies fastest.
std::vector<VbaValue> list_array_elements(const ArrayValue& array);
// ReDim [Preserve] of a dynamic array; on failure the array is unchanged. Preserve
// keeps the dimensions and every bound but the last upper one (else error 9).
Result<void, RunError> redim_array(VbaValue& array, std::vector<ArrayBound> new_bounds, bool preserve,
                                   const SizeBudget& budget);
// Erase: a dynamic array loses its bounds and elements; a fixed one resets its elements.
void erase_array(VbaValue& array);

}  // namespace slides::vba
