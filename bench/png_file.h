// A PNG file around an image stream the benchmark made itself: 8-bit RGB,
// one IDAT chunk.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "raster/png.h"

namespace slides::bench {

inline std::string rgb_png_file(uint32_t width, uint32_t height, std::string_view stream) {
  std::string header;
  for (uint32_t v : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<char>(v >> shift));
  }
  header += std::string("\x08\x02\0\0\0", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + raster::write_png_chunk("IHDR", header) +
         raster::write_png_chunk("IDAT", stream) + raster::write_png_chunk("IEND", "");
}

}  // namespace slides::bench
