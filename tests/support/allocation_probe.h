// Watches the heap: while a probe lives, the size of the largest single
// allocation (malloc, calloc, realloc, and so operator new) is recorded. Test
// programs that use it link the malloc wrappers that record the sizes; under
// a sanitizer, which keeps the heap itself, the probe is unavailable.
#pragma once

#include <cstddef>

namespace slides::testing {

class AllocationProbe {
 public:
  AllocationProbe();
  ~AllocationProbe();
  AllocationProbe(const AllocationProbe&) = delete;
  AllocationProbe& operator=(const AllocationProbe&) = delete;

  // Whether allocations are seen at all in this build.
  static bool available();
  // The largest single allocation since the probe was made.
  size_t largest() const;
};

}  // namespace slides::testing
