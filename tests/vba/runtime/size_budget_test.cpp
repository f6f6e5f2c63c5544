/*
 * Follows bytes through a shared account: a SizeBudget hands out SizeCharge objects, which add to
 * used() while they live and give their bytes back when destroyed. A request that doesn't fit
 * fails and leaves the account as it was.
 */
#include <gtest/gtest.h>

#include "vba/runtime/size_budget.h"

namespace slides::vba {
namespace {

TEST(SizeBudget, ChargesUntilTheLimitAndGivesBytesBackOnRelease) {
  SizeBudget budget(100);
  {
    auto first = budget.charge(60);
    ASSERT_TRUE(first.ok());
    // 60 + 41 is one byte over, so nothing is taken; 60 + 40 then lands exactly on the limit,
    // which still fits.
    auto second = budget.charge(41);
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error(), make_runtime_error(7));
    EXPECT_EQ(budget.used(), 60u);
    auto exact = budget.charge(40);
    ASSERT_TRUE(exact.ok());
    EXPECT_EQ(budget.used(), 100u);
  }
  EXPECT_EQ(budget.used(), 0u);
}

TEST(SizeBudget, GrowingAndShrinkingAChargeKeepTheAccountLive) {
  SizeBudget budget(100);
  SizeCharge charge = budget.empty_charge();
  ASSERT_TRUE(charge.grow(70).ok());
  EXPECT_FALSE(charge.grow(31).ok());
  EXPECT_EQ(charge.bytes(), 70u);
  charge.shrink(50);
  ASSERT_TRUE(charge.grow(80).ok());
  EXPECT_EQ(budget.used(), 100u);
  // Shrinking by more than the charge holds stops at zero instead of wrapping.
  charge.shrink(1000);
  EXPECT_EQ(budget.used(), 0u);
}

TEST(SizeBudget, ACopiedChargeOverdrawsAndTheNextCheckFails) {
  SizeBudget budget(100);
  SizeCharge charge = *budget.charge(80);
  // Copying can't report failure, so the copy counts its 80 bytes again and passes the limit; even
  // a charge of 0 then fails until one of the two is gone.
  SizeCharge copy = charge;
  EXPECT_EQ(budget.used(), 160u);
  EXPECT_FALSE(budget.charge(0).ok());
  EXPECT_FALSE(budget.fits(1));
  { SizeCharge moved = std::move(copy); }
  EXPECT_EQ(budget.used(), 80u);
  EXPECT_TRUE(budget.charge(20).ok());
}

TEST(SizeBudget, CopiesOfABudgetShareOneAllowance) {
  SizeBudget budget(10);
  SizeBudget handle = budget;
  SizeCharge charge = *handle.charge(10);
  EXPECT_FALSE(budget.charge(1).ok());
  EXPECT_TRUE(handle == budget);
  EXPECT_FALSE(SizeBudget(10) == budget);
}

}  // namespace
}  // namespace slides::vba
