// Reads arbitrary bytes as a deck and prints its snapshot, as `slides snapshot`
// does. A deck either reads or ends in a read error with a text; nothing else.
// The mutator opens the input as a package when it can and mutates the bytes of
// one part, so that the reader's XML, not only the ZIP container, is explored.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "base/json/parse.h"
#include "cli/load_report.h"
#include "opc/package.h"
#include "pptx/read/presentation.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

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
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto package = slides::opc::open_package(bytes, slides::opc::OpenLimits{uint64_t{64} << 20});
  if (!package.ok() || package.value().parts.empty() || seed % 8 == 0) {
    return LLVMFuzzerMutate(data, size, max_size);
  }
  auto& parts = package.value().parts;
  auto it = parts.begin();
  std::advance(it, static_cast<long>((seed / 8) % parts.size()));
  std::string& part = it->second;
  const size_t used = part.size();
  part.resize(used + used / 8 + 64);
  part.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(part.data()), used, part.size()));
  auto zip = slides::opc::package_to_zip(package.value());
  if (!zip.ok() || zip.value().size() > max_size) return LLVMFuzzerMutate(data, size, max_size);
  std::memcpy(data, zip.value().data(), zip.value().size());
  return zip.value().size();
}
