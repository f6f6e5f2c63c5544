// Counts the bytes that operator new holds, so that a benchmark can report the
// peak of what one piece of work held above what was held before it began.
// Include it in one source file of a program only: it replaces the global
// operator new and delete. Memory that C libraries take with malloc (libzip's
// and zlib's small working state) is not counted. One thread.
#pragma once

#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace slides::bench {

inline size_t g_heap_live = 0;
inline size_t g_heap_peak = 0;

// The peak of the live heap bytes while it lives, above those live when it was made.
class HeapPeak {
 public:
  HeapPeak() : base_(g_heap_live) { g_heap_peak = g_heap_live; }
  double bytes() const { return static_cast<double>(g_heap_peak - base_); }

 private:
  size_t base_;
};

// The bytes live now.
inline double heap_live_bytes() { return static_cast<double>(g_heap_live); }

inline void* counted_alloc(size_t size) noexcept {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block != nullptr) {
    g_heap_live += malloc_usable_size(block);
    if (g_heap_live > g_heap_peak) g_heap_peak = g_heap_live;
  }
  return block;
}

inline void counted_free(void* block) noexcept {
  if (block == nullptr) return;
  g_heap_live -= malloc_usable_size(block);
  std::free(block);
}

}  // namespace slides::bench

void* operator new(size_t size) {
  if (void* block = slides::bench::counted_alloc(size)) return block;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return slides::bench::counted_alloc(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return slides::bench::counted_alloc(size); }
void operator delete(void* block) noexcept { slides::bench::counted_free(block); }
void operator delete[](void* block) noexcept { slides::bench::counted_free(block); }
void operator delete(void* block, size_t) noexcept { slides::bench::counted_free(block); }
void operator delete[](void* block, size_t) noexcept { slides::bench::counted_free(block); }
