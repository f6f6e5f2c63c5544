/*
 * Keeps the byte count of a macro run in one account that its budget handles and charges share
 * through a shared_ptr. Checked requests pass through take, which adds to the count only if the
 * bytes fit; copying a charge and overdraw add without asking, while release and shrink subtract.
 * A charge must therefore give back exactly what it added, or the count drifts for the rest of the
 * run.
 */
#include "vba/runtime/size_budget.h"

#include "base/memory_budget.h"

namespace slides::vba {

namespace {

// Takes bytes from an account when they fit, in the account and in the
// program's memory budget; a concurrent change retries.
bool take(detail::BudgetAccount& account, uint64_t bytes) {
  if (!memory_budget_allows(bytes)) return false;
  uint64_t used = account.used.load(std::memory_order_relaxed);
  while (true) {
    // Subtracting from the limit avoids an overflowing sum: with limit 100, used 90 and bytes 20,
    // 90 > 80 refuses.
    if (bytes > account.limit || used > account.limit - bytes) return false;
    // A failed exchange reloads `used`, so the next pass checks the limit against the current
    // count.
    if (account.used.compare_exchange_weak(used, used + bytes, std::memory_order_relaxed)) return true;
  }
}

VbaError out_of_memory() { return make_runtime_error(7); }

}  // namespace

SizeCharge::SizeCharge(const SizeCharge& other) : account_(other.account_), bytes_(other.bytes_) {
  if (account_) account_->used.fetch_add(bytes_, std::memory_order_relaxed);
}

SizeCharge& SizeCharge::operator=(const SizeCharge& other) {
  // Without this test, release would drop the account and zero the bytes before they are copied
  // from the same object.
  if (this == &other) return *this;
  release();
  account_ = other.account_;
  bytes_ = other.bytes_;
  if (account_) account_->used.fetch_add(bytes_, std::memory_order_relaxed);
  return *this;
}

SizeCharge::SizeCharge(SizeCharge&& other) noexcept
    : account_(std::move(other.account_)), bytes_(other.bytes_) {
  // The moved-from charge has lost its account, so its bytes must read zero too.
  other.bytes_ = 0;
}

SizeCharge& SizeCharge::operator=(SizeCharge&& other) noexcept {
  if (this == &other) return *this;
  release();
  account_ = std::move(other.account_);
  bytes_ = other.bytes_;
  other.bytes_ = 0;
  return *this;
}

SizeCharge::~SizeCharge() { release(); }

void SizeCharge::release() {
  if (account_) account_->used.fetch_sub(bytes_, std::memory_order_relaxed);
  account_.reset();
  bytes_ = 0;
}

bool SizeCharge::fits_again() const {
  if (!account_) return true;
  if (!memory_budget_allows(bytes_)) return false;
  const uint64_t used = account_->used.load(std::memory_order_relaxed);
  return bytes_ <= account_->limit && used <= account_->limit - bytes_;
}

Result<void, VbaError> SizeCharge::grow(uint64_t more) {
  if (account_ && !take(*account_, more)) return err(out_of_memory());
  bytes_ += more;
  return {};
}

void SizeCharge::overdraw(uint64_t more) {
  if (account_) account_->used.fetch_add(more, std::memory_order_relaxed);
  bytes_ += more;
}

void SizeCharge::shrink(uint64_t less) {
  // Clamping keeps the unsigned counters from wrapping below zero.
  if (less > bytes_) less = bytes_;
  if (account_) account_->used.fetch_sub(less, std::memory_order_relaxed);
  bytes_ -= less;
}

SizeBudget::SizeBudget() : SizeBudget(kDefaultLimit) {}

SizeBudget::SizeBudget(uint64_t limit) : account_(std::make_shared<detail::BudgetAccount>(limit)) {}

Result<SizeCharge, VbaError> SizeBudget::charge(uint64_t bytes) const {
  if (!take(*account_, bytes)) return err(out_of_memory());
  return SizeCharge(account_, bytes);
}

bool SizeBudget::fits(uint64_t bytes) const {
  if (!memory_budget_allows(bytes)) return false;
  uint64_t used = account_->used.load(std::memory_order_relaxed);
  return bytes <= account_->limit && used <= account_->limit - bytes;
}

}  // namespace slides::vba
