// The allocation functions of the program, which count what the heap holds for
// it (base/memory_budget.h): each block is counted at the size the allocator
// gives it, when it is handed out and when it comes back. Linked into the
// program and into the test programs that check the budget; under
// AddressSanitizer, which counts the heap itself, its own functions stay.
#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <new>

#include "base/memory_budget.h"

#ifndef SLIDES_SANITIZER_HEAP

namespace {

void* counted(void* block) noexcept {
  if (block != nullptr) slides::count_heap_bytes(malloc_usable_size(block), 0);
  return block;
}

void release(void* block) noexcept {
  if (block == nullptr) return;
  slides::count_heap_bytes(0, malloc_usable_size(block));
  std::free(block);
}

void* try_allocate(std::size_t size, std::size_t alignment) noexcept {
  if (size == 0) size = 1;
  if (alignment <= alignof(std::max_align_t)) return counted(std::malloc(size));
  void* block = nullptr;
  return posix_memalign(&block, alignment, size) == 0 ? counted(block) : nullptr;
}

// As the standard's operator new: the new-handler runs until the block comes
// or there is none.
void* allocate(std::size_t size, std::size_t alignment) {
  for (;;) {
    if (void* block = try_allocate(size, alignment)) return block;
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void* allocate_quietly(std::size_t size, std::size_t alignment) noexcept {
  try {
    return allocate(size, alignment);
  } catch (...) {
    return nullptr;
  }
}

constexpr std::size_t kPlain = alignof(std::max_align_t);

std::size_t align(std::align_val_t alignment) { return static_cast<std::size_t>(alignment); }

// The common case first, inline, with the rest out of the way: a load's
// reading makes millions of allocations.
inline void* allocate_plain(std::size_t size) {
  if (void* block = std::malloc(size != 0 ? size : 1)) [[likely]] {
    slides::count_heap_bytes(malloc_usable_size(block), 0);
    return block;
  }
  return allocate(size, kPlain);
}

}  // namespace

void* operator new(std::size_t size) { return allocate_plain(size); }
void* operator new[](std::size_t size) { return allocate_plain(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate_quietly(size, kPlain); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate_quietly(size, kPlain); }
void* operator new(std::size_t size, std::align_val_t alignment) { return allocate(size, align(alignment)); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocate(size, align(alignment)); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocate_quietly(size, align(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocate_quietly(size, align(alignment));
}

void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete(void* block, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { release(block); }

#endif
