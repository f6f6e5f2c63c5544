/*
 * Checks which texts parse_memory_budget reads as a byte count: decimal digits with an optional
 * capital K, M or G, and nothing for zero or any other form.
 */
#include "base/memory_budget.h"

#include <gtest/gtest.h>

namespace slides {
namespace {

TEST(MemoryBudget, SettingTexts) {
  struct Case {
    const char* text;
    std::optional<uint64_t> bytes;
  };
  // 17179869183 is 2^34 - 1, so 30 more bits still fit in 64; 17179869184G would be 2^64 and is
  // refused, not wrapped to zero.
  const Case cases[] = {
      {"1", 1},
      {"4096", 4096},
      {"512K", uint64_t{512} << 10},
      {"300M", uint64_t{300} << 20},
      {"4G", uint64_t{4} << 30},
      {"18446744073709551615", UINT64_MAX},
      {"17179869183G", uint64_t{17179869183} << 30},
      {"0", std::nullopt},
      {"0G", std::nullopt},
      {"", std::nullopt},
      {"G", std::nullopt},
      {"4g", std::nullopt},
      {"4GB", std::nullopt},
      {" 4G", std::nullopt},
      {"-1", std::nullopt},
      {"1.5G", std::nullopt},
      {"18446744073709551616", std::nullopt},
      {"17179869184G", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_memory_budget(c.text), c.bytes) << c.text;
}

}  // namespace
}  // namespace slides
