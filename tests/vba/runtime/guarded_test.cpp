/*
 * Checks that Guarded passes on the result of an access, and that an exception thrown inside one
 * makes the next access end the process with the store's message.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "vba/runtime/guarded.h"
#include "vba/runtime/runtime_texts.h"

namespace slides::vba {
namespace {

TEST(GuardedDeathTest, AnAccessInterruptedWhileLockedPoisonsTheStore) {
  Guarded<int> store(texts::kCollectionPoisoned, 1);
  EXPECT_EQ(store.with([](int& value) { return ++value; }), 2);
  try {
    store.with([](int&) -> int { throw std::runtime_error("interrupted"); });
  } catch (const std::runtime_error&) {
  }
  // The death check runs in a child process, so the test program goes on.
  EXPECT_DEATH(store.with([](int& value) { return value; }), "a VBA collection is touched only by the single run");
}

}  // namespace
}  // namespace slides::vba
