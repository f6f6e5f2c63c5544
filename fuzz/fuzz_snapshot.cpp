// Reads arbitrary bytes as a deck and prints its snapshot, as `slides snapshot`
// does. A deck either reads or ends in a read error with a text; nothing else.
// The mutator opens the input as a package when it can and mutates the bytes of
// one part, so that the reader's XML, not only the ZIP container, is explored.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/json/parse.h"
#include "cli/load_report.h"
#include "opc/package.h"
#include "package_mutator.h"
#include "pptx/read/presentation.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto result = slides::pptx::read_deck(bytes, "fuzz");
  if (!result.ok()) {
    check(!slides::pptx::display_read_error(result.error()).empty());
    return 0;
  }
  std::string report = slides::cli::print_load_report(result.value());
  check(slides::json::parse(report).ok());
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size, unsigned int seed) {
  return slides::fuzzing::mutate_package_part(data, size, max_size, seed);
}
