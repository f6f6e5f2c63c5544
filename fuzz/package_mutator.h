// The mutator of the targets that read whole decks: the input is opened as a
// package when it can be and the bytes of one of its parts are mutated, so that
// the readers' XML, not only the ZIP container, is explored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "opc/package.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

namespace slides::fuzzing {

inline size_t mutate_package_part(uint8_t* data, size_t size, size_t max_size, unsigned int seed) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto package = opc::open_package(bytes, opc::OpenLimits{uint64_t{64} << 20});
  if (!package.ok() || package.value().parts.empty() || seed % 8 == 0) {
    return LLVMFuzzerMutate(data, size, max_size);
  }
  auto& parts = package.value().parts;
  auto it = parts.begin();
  std::advance(it, static_cast<long>((seed / 8) % parts.size()));
  std::string part = it->second;
  const size_t used = part.size();
  part.resize(used + used / 8 + 64);
  part.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(part.data()), used, part.size()));
  it->second = std::move(part);
  auto zip = opc::package_to_zip(package.value());
  if (!zip.ok() || zip.value().size() > max_size) return LLVMFuzzerMutate(data, size, max_size);
  std::memcpy(data, zip.value().data(), zip.value().size());
  return zip.value().size();
}

}  // namespace slides::fuzzing
