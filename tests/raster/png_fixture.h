// Hand-built PNG files for the codec tests: chunks with good or broken CRCs,
// headers of any form and zlib streams of raw rows.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "raster/pixel_bytes.h"

namespace slides::testing::png {

inline const std::string kSignature("\x89PNG\r\n\x1a\n", 8);

inline std::string be32(uint32_t v) {
  return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                     static_cast<char>(v)};
}

inline std::string chunk(std::string_view type, std::string_view data, bool good_crc = true) {
  std::string body = std::string(type) + std::string(data);
  uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size()));
  if (!good_crc) crc ^= 0x5A5A5A5A;
  return be32(static_cast<uint32_t>(data.size())) + body + be32(crc);
}

struct Header {
  uint32_t width = 1;
  uint32_t height = 1;
  uint8_t depth = 8;
  uint8_t colour = 2;
  uint8_t compression = 0;
  uint8_t filter = 0;
  uint8_t interlace = 0;
};

inline std::string ihdr_data(const Header& h) {
  return be32(h.width) + be32(h.height) +
         std::string{static_cast<char>(h.depth), static_cast<char>(h.colour), static_cast<char>(h.compression),
                     static_cast<char>(h.filter), static_cast<char>(h.interlace)};
}
inline std::string ihdr(const Header& h) { return chunk("IHDR", ihdr_data(h)); }

// A complete zlib stream of the bytes (level 0 stores them uncompressed).
inline std::string zlib(std::string_view raw, int level = 9) {
  uLongf size = compressBound(raw.size());
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size(),
            level);
  out.resize(size);
  return out;
}

inline std::string iend() { return chunk("IEND", ""); }

inline std::string file(std::initializer_list<std::string> chunks) {
  std::string out = kSignature;
  for (const std::string& c : chunks) out += c;
  return out;
}

// Signature, IHDR, one IDAT of the raw rows (filter bytes included), IEND.
inline std::string simple(const Header& h, std::string_view rows, int level = 9) {
  return file({ihdr(h), chunk("IDAT", zlib(rows, level)), iend()});
}

// An RGB or RGBA picture whose pixels vary smoothly with some noise, written
// with its rows unfiltered and stored without compression: a PNG that any
// re-encoding makes shorter.
inline std::string stored_picture(uint32_t width, uint32_t height, bool alpha = false) {
  const size_t channels = alpha ? 4 : 3;
  std::string rows;
  rows.reserve((width * channels + 1) * size_t{height});
  uint32_t seed = 7;
  for (uint32_t y = 0; y < height; ++y) {
    rows.push_back('\0');
    for (uint32_t x = 0; x < width; ++x) {
      seed = seed * 1664525u + 1013904223u;
      rows.push_back(static_cast<char>(x / 4 + y / 3));
      rows.push_back(static_cast<char>(y / 2 + ((seed >> 20) & 3)));
      rows.push_back(static_cast<char>((x + y) / 5));
      if (alpha) rows.push_back(static_cast<char>(200 + x % 50));
    }
  }
  return simple({width, height, 8, static_cast<uint8_t>(alpha ? 6 : 2)}, rows, 0);
}

// Raster bytes from a byte vector.
inline raster::PixelBytes pixels_of(const std::vector<uint8_t>& bytes) {
  return raster::PixelBytes(std::span<const uint8_t>(bytes));
}

// RGBA bytes from a list of pixel values 0xRRGGBBAA.
inline raster::PixelBytes rgba(std::initializer_list<uint32_t> pixels) {
  std::vector<uint8_t> out;
  for (uint32_t p : pixels) {
    out.push_back(static_cast<uint8_t>(p >> 24));
    out.push_back(static_cast<uint8_t>(p >> 16));
    out.push_back(static_cast<uint8_t>(p >> 8));
    out.push_back(static_cast<uint8_t>(p));
  }
  return pixels_of(out);
}

inline std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

}  // namespace slides::testing::png
