// Parses arbitrary bytes; whatever parses must write and parse back to an equal
// value. Under a small value budget a text parses to the same value or is
// refused for the budget no later than where an error of its own stands; any
// other refusal is the same as without the budget.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/json/parse.h"
#include "base/json/write.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = slides::json::parse(text);
  constexpr size_t kBudget = 24;
  auto budgeted = slides::json::parse(text, kBudget);
  if (budgeted.ok()) {
    if (!parsed.ok() || !(*budgeted == *parsed)) std::abort();
  } else if (budgeted.error().message == "more than 24 values") {
    if (!parsed.ok()) {
      const auto& a = budgeted.error();
      const auto& b = parsed.error();
      if (a.line > b.line || (a.line == b.line && a.column > b.column)) std::abort();
    }
  } else if (parsed.ok() || !(budgeted.error() == parsed.error())) {
    std::abort();
  }
  if (!parsed.ok()) return 0;
  for (const std::string& written : {slides::json::to_compact(*parsed), slides::json::to_pretty(*parsed)}) {
    auto again = slides::json::parse(written);
    if (!again.ok() || !(*again == *parsed)) std::abort();
  }
  return 0;
}
