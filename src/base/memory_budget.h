// What the program holds of the heap, and the most it may hold: one budget
// under every allowance of a load and of a session, so that no input, however
// it is made, takes the machine.
//
// The count of the heap comes from the allocation functions the program is
// linked with (src/heap_count.cpp: malloc and its family, which operator new
// and delete go through, counting each block as the allocator sizes it, so
// that what the C libraries the program uses allocate is counted too), or,
// under AddressSanitizer, which keeps the heap itself, from the sanitizer's
// own count. A program linked with neither counts nothing, and its budget
// never stops it.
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

// The most the program has held since a HeapPeak began (below): every count
// raises it, or, under AddressSanitizer, every look at what the program holds.
inline std::atomic<uint64_t> g_heap_peak{0};

inline void note_heap_peak(uint64_t held) noexcept {
  if (held > g_heap_peak.load(std::memory_order_relaxed)) g_heap_peak.store(held, std::memory_order_relaxed);
}

// A block the count never saw coming back (one a library had of the C
// library before the count began) takes no more than the count holds.
inline void count_heap_bytes(uint64_t added, uint64_t taken) noexcept {
  uint64_t held = g_heap_bytes_counted.load(std::memory_order_relaxed) + added;
  held -= taken < held ? taken : held;
  g_heap_bytes_counted.store(held, std::memory_order_relaxed);
  note_heap_peak(held);
}

// The bytes of the heap that the program holds now.
inline uint64_t heap_bytes_held() noexcept {
#ifdef SLIDES_SANITIZER_HEAP
  const uint64_t held = __sanitizer_get_current_allocated_bytes();
  note_heap_peak(held);
  return held;
#else
  return g_heap_bytes_counted.load(std::memory_order_relaxed);
#endif
}

// The most the program held while a scope ran, as far beyond what it held
// when the scope began as it went. Scopes nest: an outer one sees the peaks
// of those within it.
class HeapPeak {
 public:
  HeapPeak() noexcept : start_(heap_bytes_held()), outer_(g_heap_peak.load(std::memory_order_relaxed)) {
    g_heap_peak.store(start_, std::memory_order_relaxed);
  }
  ~HeapPeak() { note_heap_peak(outer_); }
  HeapPeak(const HeapPeak&) = delete;
  HeapPeak& operator=(const HeapPeak&) = delete;

  uint64_t start() const noexcept { return start_; }
  // What the program held beyond the start at its most, so far.
  uint64_t rise() const noexcept {
    const uint64_t now = heap_bytes_held();
    const uint64_t peak = g_heap_peak.load(std::memory_order_relaxed);
    const uint64_t most = peak > now ? peak : now;
    return most > start_ ? most - start_ : 0;
  }

 private:
  uint64_t start_;
  uint64_t outer_;
};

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

// Whether the program may take `more` bytes of heap and stay within its budget.
// Room allowed counts as held for a HeapPeak: what a piece of work measured
// once asks of the budget when it runs again, even where the count misses the
// moment it held that much (under AddressSanitizer it is seen only where it is
// looked at, and a vector that doubles holds both buffers only while it copies).
inline bool memory_budget_allows(uint64_t more) noexcept {
  const uint64_t held = heap_bytes_held();
  const uint64_t budget = memory_budget();
  if (held > budget || more > budget - held) return false;
  note_heap_peak(held + more);
  return true;
}

// The largest single allocation while a watch is on (a test's probe of what
// one step asks for at once): the allocation functions note each size.
inline std::atomic<int> g_allocation_watches{0};
inline std::atomic<uint64_t> g_largest_allocation{0};

inline void note_allocation(uint64_t bytes) noexcept {
  if (g_allocation_watches.load(std::memory_order_relaxed) == 0) [[likely]] {
    return;
  }
  if (bytes > g_largest_allocation.load(std::memory_order_relaxed)) {
    g_largest_allocation.store(bytes, std::memory_order_relaxed);
  }
}

// The most the program may hold while a piece of work runs that the budget
// holds to it as it goes, not only once it is done (an edit): an allocation
// that would take the program past the line fails as one that memory cannot
// hold does (operator new throws std::bad_alloc, malloc gives null), and is
// counted. No line (UINT64_MAX) outside such work. Only the program's own
// allocation functions draw the line (src/heap_count.cpp); under
// AddressSanitizer, whose functions stay, nothing does.
inline std::atomic<uint64_t> g_allocation_line{UINT64_MAX};
inline std::atomic<uint64_t> g_allocations_refused{0};

// Whether an allocation of `bytes` keeps the program within the line; one
// that would not is counted as refused.
inline bool allocation_may_take(uint64_t bytes) noexcept {
  const uint64_t line = g_allocation_line.load(std::memory_order_relaxed);
  if (line == UINT64_MAX) [[likely]] {
    return true;
  }
  const uint64_t held = g_heap_bytes_counted.load(std::memory_order_relaxed);
  if (held <= line && bytes <= line - held) return true;
  g_allocations_refused.store(g_allocations_refused.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  return false;
}

// How many allocations the line has refused since the program began.
inline uint64_t allocations_refused() noexcept { return g_allocations_refused.load(std::memory_order_relaxed); }

// The line drawn for the length of a scope, at `line` bytes or at the line
// already drawn, whichever is lower; the one before comes back at its end.
class AllocationLine {
 public:
  explicit AllocationLine(uint64_t line) noexcept : kept_(g_allocation_line.load(std::memory_order_relaxed)) {
    g_allocation_line.store(line < kept_ ? line : kept_, std::memory_order_relaxed);
  }
  ~AllocationLine() { g_allocation_line.store(kept_, std::memory_order_relaxed); }
  AllocationLine(const AllocationLine&) = delete;
  AllocationLine& operator=(const AllocationLine&) = delete;

 private:
  uint64_t kept_;
};

// No line for the length of a scope (work that must not fail for the budget,
// such as putting back what a refused request changed); the line before comes
// back at its end.
class NoAllocationLine {
 public:
  NoAllocationLine() noexcept : kept_(g_allocation_line.load(std::memory_order_relaxed)) {
    g_allocation_line.store(UINT64_MAX, std::memory_order_relaxed);
  }
  ~NoAllocationLine() { g_allocation_line.store(kept_, std::memory_order_relaxed); }
  NoAllocationLine(const NoAllocationLine&) = delete;
  NoAllocationLine& operator=(const NoAllocationLine&) = delete;

 private:
  uint64_t kept_;
};

// The room that a piece of work may take while it works beside what the
// budget leaves, or beside what the program holds where that is more: an
// eighth of the budget, and 16 MiB at least (the working state of a request
// is no smaller under a small budget).
inline uint64_t working_room(uint64_t budget) noexcept {
  constexpr uint64_t kLeast = uint64_t{16} << 20;
  return budget / 8 > kLeast ? budget / 8 : kLeast;
}

// The budget, for the length of a scope, at least what the program holds now
// and the working room beside it: work that must not be refused for the
// budget (a save, an undo) has room to do its work in a program that holds
// more than its budget already, and no more than that room.
class RoomBesideHeld {
 public:
  RoomBesideHeld() noexcept : kept_(memory_budget()) {
    const uint64_t held = heap_bytes_held();
    const uint64_t room = held + working_room(kept_);
    if (room > kept_ && room > held) set_memory_budget(room);
  }
  ~RoomBesideHeld() { set_memory_budget(kept_); }
  RoomBesideHeld(const RoomBesideHeld&) = delete;
  RoomBesideHeld& operator=(const RoomBesideHeld&) = delete;

 private:
  uint64_t kept_;
};

// How many times a piece of work has stopped short because the budget left it
// no room, counted where the work ends in an error of its own that its callers
// may take for another kind (the XML reader: a text whose tree would not fit),
// and what the program would have held with the last of them done. A load
// compares the count with what it was when the load began, so that a part left
// out for the budget fails the load as the budget does, not as a part that
// does not read.
inline std::atomic<uint64_t> g_memory_budget_stops{0};
inline std::atomic<uint64_t> g_memory_budget_stop_held{0};
inline uint64_t memory_budget_stops() noexcept { return g_memory_budget_stops.load(std::memory_order_relaxed); }
inline uint64_t memory_budget_stop_held() noexcept {
  return g_memory_budget_stop_held.load(std::memory_order_relaxed);
}
inline void count_memory_budget_stop(uint64_t would_hold) noexcept {
  g_memory_budget_stop_held.store(would_hold, std::memory_order_relaxed);
  g_memory_budget_stops.store(memory_budget_stops() + 1, std::memory_order_relaxed);
}

// Hands the free memory the C library's allocator keeps at hand back to the
// system, where it keeps any: after a piece of work that took much and let it
// go (a refused request, a save tried), the process then holds about what the
// heap's count says rather than its peak.
void give_back_free_memory() noexcept;

// The budget a setting's text gives: a whole number of bytes, or of KiB, MiB
// or GiB when the letter K, M or G follows the digits; none for any other text,
// for zero and for a number past 64 bits.
std::optional<uint64_t> parse_memory_budget(std::string_view text);

}  // namespace slides
