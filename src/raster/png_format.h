// What the PNG decoder and encoder share of the format.
#pragma once

#include <cstdint>
#include <string_view>

namespace slides::raster::png_format {

inline constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";

// The Paeth predictor of the left (a), upper (b) and upper-left (c) bytes.
inline uint8_t paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = p > a ? p - a : a - p;
  const int pb = p > b ? p - b : b - p;
  const int pc = p > c ? p - c : c - p;
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  if (pb <= pc) return static_cast<uint8_t>(b);
  return static_cast<uint8_t>(c);
}

}  // namespace slides::raster::png_format
