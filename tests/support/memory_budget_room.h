// A memory budget for one test: what the program holds when it is made and so
// many bytes more, put back as it was when the test ends. The program must
// count its heap (its test program links src/heap_count.cpp, or runs under
// AddressSanitizer); `counted` tells.
#pragma once

#include <cstdint>

#include "base/memory_budget.h"

namespace slides::testing {

class MemoryBudgetRoom {
 public:
  explicit MemoryBudgetRoom(uint64_t room) : kept_(memory_budget()) { set_memory_budget(heap_bytes_held() + room); }
  ~MemoryBudgetRoom() { set_memory_budget(kept_); }
  MemoryBudgetRoom(const MemoryBudgetRoom&) = delete;
  MemoryBudgetRoom& operator=(const MemoryBudgetRoom&) = delete;

  static bool counted() { return heap_bytes_held() != 0; }

 private:
  uint64_t kept_;
};

}  // namespace slides::testing
