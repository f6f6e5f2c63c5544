// The allocation functions of the program, which count what the heap holds for
// it (base/memory_budget.h): each block is counted at the size the allocator
// gives it, when it is handed out and when it comes back. The C library's
// malloc family is replaced by functions that count each block and hand the
// work to the C library's own allocator, so that what libzip, zlib and the
// other C libraries allocate is counted as operator new's blocks are; operator
// new and delete go through them. While a piece of work runs that the budget
// holds to it as it goes (an edit), an allocation past its line fails as one
// that memory cannot hold does. Linked into the program and into the test
// programs that check the budget; under AddressSanitizer, which counts the
// heap itself and keeps its own allocation functions, none of these is made.
#include <errno.h>
#include <malloc.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <new>

#include "base/memory_budget.h"

#ifndef SLIDES_SANITIZER_HEAP

// The C library's own allocator, which the functions below hand the blocks'
// work to (the GNU C library gives it under these names for such a use).
extern "C" {
void* __libc_malloc(size_t size) noexcept;
void __libc_free(void* block) noexcept;
void* __libc_calloc(size_t count, size_t size) noexcept;
void* __libc_realloc(void* block, size_t size) noexcept;
void* __libc_memalign(size_t alignment, size_t size) noexcept;
}

namespace {

void* counted(void* block) noexcept {
  if (block != nullptr) slides::count_heap_bytes(malloc_usable_size(block), 0);
  return block;
}

void* refused() noexcept {
  errno = ENOMEM;
  return nullptr;
}

// A power of two that is a multiple of the size of a pointer, as posix_memalign takes.
bool is_alignment(size_t alignment) noexcept {
  return alignment >= sizeof(void*) && (alignment & (alignment - 1)) == 0;
}

void* aligned(size_t alignment, size_t size) noexcept {
  slides::note_allocation(size);
  if (!slides::allocation_may_take(size)) return refused();
  return counted(__libc_memalign(alignment, size));
}

}  // namespace

extern "C" {

void* malloc(size_t size) noexcept {
  slides::note_allocation(size);
  if (!slides::allocation_may_take(size)) return refused();
  return counted(__libc_malloc(size));
}

void free(void* block) noexcept {
  if (block == nullptr) return;
  slides::count_heap_bytes(0, malloc_usable_size(block));
  __libc_free(block);
}

void* calloc(size_t count, size_t size) noexcept {
  if (size != 0 && count > SIZE_MAX / size) return refused();
  slides::note_allocation(count * size);
  if (!slides::allocation_may_take(count * size)) return refused();
  return counted(__libc_calloc(count, size));
}

void* realloc(void* block, size_t size) noexcept {
  if (block == nullptr) return malloc(size);
  if (size == 0) {
    free(block);
    return nullptr;
  }
  slides::note_allocation(size);
  const size_t had = malloc_usable_size(block);
  if (size > had && !slides::allocation_may_take(size - had)) return refused();
  void* moved = __libc_realloc(block, size);
  // A failed reallocation leaves the block as it was.
  if (moved != nullptr) slides::count_heap_bytes(malloc_usable_size(moved), had);
  return moved;
}

void* reallocarray(void* block, size_t count, size_t size) noexcept {
  if (size != 0 && count > SIZE_MAX / size) return refused();
  return realloc(block, count * size);
}

void* memalign(size_t alignment, size_t size) noexcept { return aligned(alignment, size); }

void* aligned_alloc(size_t alignment, size_t size) noexcept { return aligned(alignment, size); }

int posix_memalign(void** out, size_t alignment, size_t size) noexcept {
  if (!is_alignment(alignment)) return EINVAL;
  void* block = aligned(alignment, size);
  if (block == nullptr) return ENOMEM;
  *out = block;
  return 0;
}

void* valloc(size_t size) noexcept { return aligned(4096, size); }

void* pvalloc(size_t size) noexcept {
  constexpr size_t kPage = 4096;
  if (size > SIZE_MAX - kPage) return refused();
  return aligned(kPage, (size + kPage - 1) & ~(kPage - 1));
}

}  // extern "C"

namespace {

void* try_allocate(std::size_t size, std::size_t alignment) noexcept {
  if (size == 0) size = 1;
  if (alignment <= alignof(std::max_align_t)) return malloc(size);
  return aligned(alignment, size);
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
  if (void* block = malloc(size != 0 ? size : 1)) [[likely]] {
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

void operator delete(void* block) noexcept { free(block); }
void operator delete[](void* block) noexcept { free(block); }
void operator delete(void* block, std::size_t) noexcept { free(block); }
void operator delete[](void* block, std::size_t) noexcept { free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { free(block); }
void operator delete(void* block, std::align_val_t) noexcept { free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { free(block); }

#endif
