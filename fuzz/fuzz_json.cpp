// Parses arbitrary bytes; whatever parses must write and parse back to an equal value.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/json/parse.h"
#include "base/json/write.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = slides::json::parse(text);
  if (!parsed.ok()) return 0;
  for (const std::string& written : {slides::json::to_compact(*parsed), slides::json::to_pretty(*parsed)}) {
    auto again = slides::json::parse(written);
    if (!again.ok() || !(*again == *parsed)) std::abort();
  }
  return 0;
}
