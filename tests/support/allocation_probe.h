// Watches the heap: while a probe lives, the size of the largest single
// allocation made through operator new is recorded. Test programs that use it
// link the replacement of the global operator new that records the sizes.
#pragma once

#include <cstddef>

namespace slides::testing {

class AllocationProbe {
 public:
  AllocationProbe();
  ~AllocationProbe();
  AllocationProbe(const AllocationProbe&) = delete;
  AllocationProbe& operator=(const AllocationProbe&) = delete;

  // The largest single allocation since the probe was made.
  size_t largest() const;
};

}  // namespace slides::testing
