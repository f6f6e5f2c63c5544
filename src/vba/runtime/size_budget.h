// The memory allowance of one macro run.
//
// A run may not exhaust the process's memory: everything a macro can make grow
// without bound (texts built by concatenation and by the text builtins, arrays
// made by Dim, ReDim and the array builders, Collection and Dictionary entries,
// the messages a run collects) takes its bytes from the run's SizeBudget first.
// A request that does not fit fails with error 7 "Out of memory", which VBA code
// may trap, instead of allocating; so does one that would take the program
// past its memory budget (base/memory_budget.h), however much the run's own
// allowance has left.
//
// Accounting is live: a SizeCharge holds the bytes it took and gives them back
// when it is destroyed, so texts and arrays that a loop builds and drops do not
// add up. A charged buffer keeps its charge beside it (see TextBuffer and
// ArrayValue in value.h).
//
// Where the budget is found: every LocaleSettings carries the run's budget
// (`LocaleSettings::size_budget`), so the coercions, the operators and the
// builtins reach it through the settings they already receive; the array and
// store makers take it as a parameter. Copies of a SizeBudget are handles of one
// allowance. A default-made SizeBudget is a fresh allowance of kDefaultLimit.
//
// Copying a charged buffer (a copy-on-write array about to be written) takes the
// same bytes again without the check, so the copy may overdraw; the next checked
// charge of the run then fails. The write paths of arrays check before they copy.
//
// The same account tallies the run's work that its steps do not show: the bytes
// that builtins, operators and conversions scan, copy or build (`note_work`),
// weighted by how they read them (kByteWork, kCharacterWork).
// The run loop takes the tally at every step and counts each whole
// kWorkBytesPerStep of it as one more step of the instruction budget, so a loop
// over a large text or array ends on the budget about as soon as a loop of plain
// instructions; what one step does below that size is free.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "base/result.h"
#include "vba/runtime/run_error.h"

namespace slides::vba {

namespace detail {
struct BudgetAccount {
  explicit BudgetAccount(uint64_t limit) : limit(limit) {}
  const uint64_t limit;
  std::atomic<uint64_t> used{0};
  std::atomic<uint64_t> work{0};
};
}  // namespace detail

// Bytes taken from a budget, given back when the charge is destroyed. A default
// charge holds nothing and belongs to no budget.
class SizeCharge {
 public:
  SizeCharge() = default;
  SizeCharge(const SizeCharge& other);
  SizeCharge& operator=(const SizeCharge& other);
  SizeCharge(SizeCharge&& other) noexcept;
  SizeCharge& operator=(SizeCharge&& other) noexcept;
  ~SizeCharge();

  uint64_t bytes() const { return bytes_; }
  bool bound() const { return account_ != nullptr; }
  // Whether the budget has room for a copy of this charge (always, for no budget).
  bool fits_again() const;

  // Takes `more` bytes from the same budget: error 7 "Out of memory" when they do
  // not fit (the charge is then unchanged). A charge of no budget grows freely.
  Result<void, VbaError> grow(uint64_t more);
  // Takes `more` bytes without the check, for what was spent before its size
  // could be known: the budget may overdraw, and its next checked charge then fails.
  void overdraw(uint64_t more);
  // Gives `less` bytes back (at most what the charge holds).
  void shrink(uint64_t less);
  // Adds to the work tally of the charge's budget (nothing for no budget).
  void note_work(uint64_t bytes) const {
    if (account_ && bytes != 0) account_->work.fetch_add(bytes, std::memory_order_relaxed);
  }

 private:
  friend class SizeBudget;
  SizeCharge(std::shared_ptr<detail::BudgetAccount> account, uint64_t bytes)
      : account_(std::move(account)), bytes_(bytes) {}
  void release();

  std::shared_ptr<detail::BudgetAccount> account_;
  uint64_t bytes_ = 0;
};

// Work is counted in bytes copied or scanned in bulk. The work that costs one
// step of the instruction budget is about what a plain instruction costs.
inline constexpr uint64_t kWorkBytesPerStep = 1024;
// What reading a text byte by byte costs (a loop over its bytes rather than a
// block copy or search), and what reading it character by character to fold,
// collate or map each one costs, per byte, in bytes copied.
inline constexpr uint64_t kByteWork = 4;
inline constexpr uint64_t kCharacterWork = 32;

class SizeBudget {
 public:
  // 512 MiB: room for several of the largest arrays (4,194,304 elements each).
  static constexpr uint64_t kDefaultLimit = uint64_t{512} << 20;

  SizeBudget();
  explicit SizeBudget(uint64_t limit);

  // Takes `bytes` from the allowance: error 7 "Out of memory" when they do not fit.
  Result<SizeCharge, VbaError> charge(uint64_t bytes) const;
  // A charge of no bytes on this budget, to grow later (a store's running charge).
  SizeCharge empty_charge() const { return SizeCharge(account_, 0); }
  // Whether `bytes` more would fit now (nothing is taken).
  bool fits(uint64_t bytes) const;

  uint64_t limit() const { return account_->limit; }
  uint64_t used() const { return account_->used.load(std::memory_order_relaxed); }

  // Adds bytes scanned, copied or built to the work tally.
  void note_work(uint64_t bytes) const {
    if (bytes != 0) account_->work.fetch_add(bytes, std::memory_order_relaxed);
  }
  // The tally since the last call, which starts again from nothing.
  uint64_t take_work() const {
    if (account_->work.load(std::memory_order_relaxed) == 0) return 0;
    return account_->work.exchange(0, std::memory_order_relaxed);
  }

  // Two handles of one allowance are equal.
  bool operator==(const SizeBudget& other) const { return account_ == other.account_; }

 private:
  std::shared_ptr<detail::BudgetAccount> account_;
};

}  // namespace slides::vba
