// What the program holds of the heap, and the most it may hold: one budget
// under every allowance of a load and of a session, so that no input, however
// it is made, takes the machine.
//
// The count of the heap comes from the allocation functions the program is
// linked with (src/heap_count.cpp: operator new and delete, counting each block
// as the allocator sizes it), or, under AddressSanitizer, which keeps the heap
// itself, from the sanitizer's own count. Memory that C libraries take with
// malloc (the small working state of libzip and zlib) is not counted. A
// program linked with neither counts nothing, and its budget never stops it.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>

#if defined(__SANITIZE_ADDRESS__)
#define SLIDES_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SLIDES_SANITIZER_HEAP 1
#endif
#endif

#ifdef SLIDES_SANITIZER_HEAP
#include <sanitizer/allocator_interface.h>
#endif

namespace slides {

// The bytes of the blocks that the counting operator new has handed out and
// that have not come back. The program has one thread: the count is read and
// written without a locked instruction (each access on its own is atomic).
inline std::atomic<uint64_t> g_heap_bytes_counted{0};

inline void count_heap_bytes(uint64_t added, uint64_t taken) noexcept {
  g_heap_bytes_counted.store(g_heap_bytes_counted.load(std::memory_order_relaxed) + added - taken,
                             std::memory_order_relaxed);
}

// The bytes of the heap that the program holds now.
inline uint64_t heap_bytes_held() noexcept {
#ifdef SLIDES_SANITIZER_HEAP
  return __sanitizer_get_current_allocated_bytes();
#else
  return g_heap_bytes_counted.load(std::memory_order_relaxed);
#endif
}

// The budget when the setting gives none: room for a few sessions on a
// machine of 24 GiB, each far above what the largest real deck a session
// opens (kSessionSizeLimit bytes, inflating to at most kSessionInflatedLimit)
// holds with its history.
inline constexpr uint64_t kDefaultMemoryBudget = uint64_t{4} << 30;

inline std::atomic<uint64_t> g_memory_budget{kDefaultMemoryBudget};

// The most bytes of heap the program may hold (see within_memory_budget).
inline uint64_t memory_budget() noexcept { return g_memory_budget.load(std::memory_order_relaxed); }
inline void set_memory_budget(uint64_t bytes) noexcept { g_memory_budget.store(bytes, std::memory_order_relaxed); }

// Whether what the program holds now is within its budget. Cheap enough to
// ask for every element and table cell a load reads.
inline bool within_memory_budget() noexcept { return heap_bytes_held() <= memory_budget(); }

// The budget a setting's text gives: a whole number of bytes, or of KiB, MiB
// or GiB when the letter K, M or G follows the digits; none for any other text,
// for zero and for a number past 64 bits.
std::optional<uint64_t> parse_memory_budget(std::string_view text);

}  // namespace slides
