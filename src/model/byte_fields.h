// Fixed-width numbers read out of file headers, with the bounds checked: a
// field that does not lie wholly inside the bytes reads as none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace slides::model {

// Whether `count` bytes from `at` lie inside the input (no overflow on huge offsets).
inline bool has_bytes(std::string_view bytes, uint64_t at, uint64_t count) {
  return at <= bytes.size() && count <= bytes.size() - at;
}

namespace byte_detail {
template <class T, bool BigEndian>
std::optional<T> read(std::string_view bytes, uint64_t at) {
  if (!has_bytes(bytes, at, sizeof(T))) return std::nullopt;
  T value = 0;
  for (size_t i = 0; i < sizeof(T); ++i) {
    const size_t index = BigEndian ? i : sizeof(T) - 1 - i;
    value = static_cast<T>((value << 8) | static_cast<unsigned char>(bytes[at + index]));
  }
  return value;
}
}  // namespace byte_detail

inline std::optional<uint16_t> read_be16(std::string_view b, uint64_t at) { return byte_detail::read<uint16_t, true>(b, at); }
inline std::optional<uint32_t> read_be32(std::string_view b, uint64_t at) { return byte_detail::read<uint32_t, true>(b, at); }
inline std::optional<uint64_t> read_be64(std::string_view b, uint64_t at) { return byte_detail::read<uint64_t, true>(b, at); }
inline std::optional<uint16_t> read_le16(std::string_view b, uint64_t at) { return byte_detail::read<uint16_t, false>(b, at); }
inline std::optional<uint32_t> read_le32(std::string_view b, uint64_t at) { return byte_detail::read<uint32_t, false>(b, at); }
inline std::optional<int32_t> read_le32s(std::string_view b, uint64_t at) {
  auto v = read_le32(b, at);
  if (!v) return std::nullopt;
  return static_cast<int32_t>(*v);
}

}  // namespace slides::model
