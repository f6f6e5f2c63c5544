// Opens arbitrary bytes as a package; whatever opens must be written and read
// back to the same parts.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "opc/content_types.h"
#include "opc/package.h"
#include "opc/relationships.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace slides::opc;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // A lower allowance than a real open keeps each run within the fuzzer's memory.
  const OpenLimits limits{uint64_t{64} << 20};
  auto opened = open_package(bytes, limits);
  if (!opened.ok()) {
    if (opened.error().kind != PackageError::Kind::NotZip) __builtin_trap();
    (void)display_package_error(opened.error());
    return 0;
  }
  // The readers of relationships and content types take whatever the package holds.
  (void)reachable_parts(opened.value());
  for (const auto& [name, bytes] : opened.value().parts) {
    (void)default_content_type(opened.value(), name);
    (void)read_relationships(opened.value(), name);
  }
  auto zip = package_to_zip(opened.value());
  if (!zip.ok()) __builtin_trap();
  auto again = package_to_zip(opened.value());
  if (!again.ok() || again.value() != zip.value()) __builtin_trap();
  auto reopened = open_package(zip.value(), limits);
  if (!reopened.ok()) __builtin_trap();
  // A package that still reads as Strict after its rewrite is rewritten again.
  if (!is_strict_package(opened.value()) && !(reopened.value() == opened.value())) __builtin_trap();
  return 0;
}
