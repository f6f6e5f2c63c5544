#include "support/allocation_probe.h"

#include <atomic>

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

namespace {

std::atomic<int> g_probes{0};
std::atomic<size_t> g_largest{0};

[[maybe_unused]] void note(size_t size) {
  if (g_probes.load(std::memory_order_relaxed) == 0) return;
  size_t seen = g_largest.load(std::memory_order_relaxed);
  while (size > seen && !g_largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
  }
}

}  // namespace

#if SLIDES_PROBE_AVAILABLE
// glibc's own allocator under its internal names: the wrappers note the size
// and hand the call on, so every block still comes from and goes back to it.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void __libc_free(void* block);

void* malloc(size_t size) {
  note(size);
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  note(count * size);
  return __libc_calloc(count, size);
}
void* realloc(void* block, size_t size) {
  note(size);
  return __libc_realloc(block, size);
}
void free(void* block) { __libc_free(block); }
}
#endif

namespace slides::testing {

AllocationProbe::AllocationProbe() {
  g_largest.store(0);
  g_probes.fetch_add(1);
}

AllocationProbe::~AllocationProbe() { g_probes.fetch_sub(1); }

bool AllocationProbe::available() { return SLIDES_PROBE_AVAILABLE != 0; }

size_t AllocationProbe::largest() const { return g_largest.load(); }

}  // namespace slides::testing
