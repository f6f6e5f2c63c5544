// Small picture, sound and video files built byte by byte, for the recognition
// and media length tests and the benchmarks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace slides::testing {

inline std::string be16(uint32_t v) { return {static_cast<char>(v >> 8), static_cast<char>(v)}; }
inline std::string be32(uint32_t v) { return be16(v >> 16) + be16(v & 0xFFFF); }
inline std::string be64(uint64_t v) { return be32(static_cast<uint32_t>(v >> 32)) + be32(static_cast<uint32_t>(v)); }
inline std::string le16(uint32_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }
inline std::string le32(uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }

inline std::string png_chunk(std::string_view type, std::string_view data) {
  return be32(static_cast<uint32_t>(data.size())) + std::string(type) + std::string(data) + be32(0);
}
// A PNG header of w x h pixels; "phys" goes before the first IDAT, "late_phys" after it.
inline std::string png_bytes(uint32_t w, uint32_t h, std::string_view phys = "", std::string_view late_phys = "") {
  std::string out = "\x89PNG\r\n\x1a\n";
  out += png_chunk("IHDR", be32(w) + be32(h) + std::string("\x08\x02\0\0\0", 5));
  if (!phys.empty()) out += png_chunk("pHYs", phys);
  out += png_chunk("IDAT", "x");
  if (!late_phys.empty()) out += png_chunk("pHYs", late_phys);
  out += png_chunk("IEND", "");
  return out;
}
// pHYs data: dots along x and y and the unit byte (1: a metre).
inline std::string phys(uint32_t x, uint32_t y, char unit = 1) { return be32(x) + be32(y) + std::string(1, unit); }

// A JPEG with a JFIF APP0 (density units and dots) before its frame header.
inline std::string jpeg_bytes(uint16_t w, uint16_t h, char units = 0, uint16_t dx = 1, uint16_t dy = 1) {
  std::string out = "\xFF\xD8";
  out += "\xFF\xE0" + be16(16) + std::string("JFIF\0\x01\x01", 7) + std::string(1, units) + be16(dx) + be16(dy) +
         std::string("\0\0", 2);
  out += "\xFF\xC0" + be16(17) + "\x08" + be16(h) + be16(w) + std::string(12, '\0');
  out += "\xFF\xD9";
  return out;
}
// A JPEG whose first segment is an Exif APP1.
inline std::string exif_jpeg_bytes(uint16_t w, uint16_t h) {
  std::string out = "\xFF\xD8";
  out += "\xFF\xE1" + be16(8) + std::string("Exif\0\0", 6);
  out += "\xFF\xC2" + be16(17) + "\x08" + be16(h) + be16(w) + std::string(12, '\0');
  return out;
}

inline std::string gif_bytes(uint16_t w, uint16_t h) { return "GIF89a" + le16(w) + le16(h) + std::string(4, '\0'); }

// A BMP with a 40-byte info header; dots a metre along x and y.
inline std::string bmp_bytes(int32_t w, int32_t h, int32_t dx = 0, int32_t dy = 0) {
  std::string out = "BM" + le32(70) + le32(0) + le32(54) + le32(40) + le32(static_cast<uint32_t>(w)) +
                    le32(static_cast<uint32_t>(h)) + le16(1) + le16(24) + le32(0) + le32(16);
  out += le32(static_cast<uint32_t>(dx)) + le32(static_cast<uint32_t>(dy)) + le32(0) + le32(0) + std::string(16, '\0');
  return out;
}

// An EMF header record with its bounds (pixels) and frame (hundredths of a millimetre).
inline std::string emf_bytes(int32_t l, int32_t t, int32_t r, int32_t b, int32_t fl, int32_t ft, int32_t fr,
                             int32_t fb) {
  std::string out = le32(1) + le32(108);
  for (int32_t v : {l, t, r, b, fl, ft, fr, fb}) out += le32(static_cast<uint32_t>(v));
  out += " EMF" + std::string(64, '\0');
  return out;
}

// A placeable WMF header: box in units, units per inch.
inline std::string wmf_bytes(int16_t l, int16_t t, int16_t r, int16_t b, uint16_t units) {
  std::string out = "\xD7\xCD\xC6\x9A" + le16(0);
  for (int16_t v : {l, t, r, b}) out += le16(static_cast<uint16_t>(v));
  out += le16(units) + le32(0) + le16(0);
  return out;
}

inline std::string mp4_box(std::string_view type, std::string_view body) {
  return be32(static_cast<uint32_t>(8 + body.size())) + std::string(type) + std::string(body);
}
// A movie header body of version 0.
inline std::string mvhd0(uint32_t timescale, uint32_t duration) {
  return std::string(4, '\0') + be32(0) + be32(0) + be32(timescale) + be32(duration) + std::string(80, '\0');
}
inline std::string mvhd1(uint32_t timescale, uint64_t duration) {
  return std::string("\x01\0\0\0", 4) + be64(0) + be64(0) + be32(timescale) + be64(duration) + std::string(80, '\0');
}
inline std::string mp4_bytes(std::string_view brand, std::string_view moov_body) {
  return mp4_box("ftyp", std::string(brand) + be32(0)) + mp4_box("moov", moov_body);
}

inline std::string wav_chunk(std::string_view id, std::string_view data, uint32_t size) {
  return std::string(id) + le32(size) + std::string(data);
}
// "fmt " data with the given byte rate (44,100 Hz, two 16-bit channels at 176,400).
inline std::string wav_fmt(uint32_t byte_rate) {
  return le16(1) + le16(2) + le32(44100) + le32(byte_rate) + le16(4) + le16(16);
}
inline std::string wav_bytes(std::string_view chunks) {
  return "RIFF" + le32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + std::string(chunks);
}

}  // namespace slides::testing
