#include "support/allocation_probe.h"

#include <cstddef>

#include "base/memory_budget.h"

#if defined(__SANITIZE_ADDRESS__)
#define SLIDES_PROBE_AVAILABLE 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define SLIDES_PROBE_AVAILABLE 0
#endif
#endif
#ifndef SLIDES_PROBE_AVAILABLE
#define SLIDES_PROBE_AVAILABLE 1
#endif

#if SLIDES_PROBE_AVAILABLE
// In a test program that does not count its heap (src/heap_count.cpp, whose
// allocation functions note the sizes themselves and take the place of these),
// wrappers of glibc's own allocator under its internal names note the size
// and hand the call on, so every block still comes from and goes back to it.
extern "C" {
void* __libc_malloc(size_t size) noexcept;
void* __libc_calloc(size_t count, size_t size) noexcept;
void* __libc_realloc(void* block, size_t size) noexcept;
void __libc_free(void* block) noexcept;

__attribute__((weak)) void* malloc(size_t size) noexcept {
  slides::note_allocation(size);
  return __libc_malloc(size);
}
__attribute__((weak)) void* calloc(size_t count, size_t size) noexcept {
  slides::note_allocation(count * size);
  return __libc_calloc(count, size);
}
__attribute__((weak)) void* realloc(void* block, size_t size) noexcept {
  slides::note_allocation(size);
  return __libc_realloc(block, size);
}
__attribute__((weak)) void free(void* block) noexcept { __libc_free(block); }
}
#endif

namespace slides::testing {

AllocationProbe::AllocationProbe() {
  g_largest_allocation.store(0);
  g_allocation_watches.fetch_add(1);
}

AllocationProbe::~AllocationProbe() { g_allocation_watches.fetch_sub(1); }

bool AllocationProbe::available() { return SLIDES_PROBE_AVAILABLE != 0; }

size_t AllocationProbe::largest() const { return static_cast<size_t>(g_largest_allocation.load()); }

}  // namespace slides::testing
