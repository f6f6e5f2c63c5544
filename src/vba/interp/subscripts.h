// Array subscripts and dimension bounds from any value: rounded half to even
// into the signed 32-bit range.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "vba/interp/state.h"
#include "vba/interp/stop.h"
#include "vba/runtime/value.h"

namespace slides::vba {

// Each value as a subscript: its number rounded half to even; outside the
// 32-bit range, infinite or NaN is error 6.
Flow<std::vector<int32_t>> coerce_indexes(const RunState& state, std::span<const VbaValue> values);
// The same into a reused list (no allocation once it has room).
Status coerce_indexes_into(const RunState& state, std::span<const VbaValue> values, std::vector<int32_t>& out);

// The subscripts of one argument list, read and converted without allocating
// for up to four of them.
class IndexList {
 public:
  // Reads the operands in order, then converts the values.
  Status read(RunState& state, const std::vector<IrOperand>& operands, CallFrame& frame);
  std::span<const int32_t> view() const {
    return large_.empty() ? std::span<const int32_t>(small_.data(), size_) : std::span<const int32_t>(large_);
  }

 private:
  static constexpr size_t kInline = 4;
  std::array<int32_t, kInline> small_{};
  std::vector<int32_t> large_;
  size_t size_ = 0;
};

// Reads and converts the operands of an argument list.
Flow<std::vector<VbaValue>> read_operands(RunState& state, const std::vector<IrOperand>& operands, CallFrame& frame);

// The (lower, upper) pairs of Dim and ReDim: error 9 for an upper bound below
// its lower bound.
Flow<std::vector<ArrayBound>> evaluate_array_bounds(RunState& state, const std::vector<IrBound>& bounds,
                                                    CallFrame& frame);

}  // namespace slides::vba
