/*
 * Derives braced GUID texts from other texts by hashing their bytes with 64-bit FNV-1a and cutting
 * the hashes into hexadecimal digits. Nothing random goes in, so a change to a constant or a shift
 * here changes the GUIDs that existing ids map to.
 */
#include "base/guids.h"

#include <cstdint>

namespace slides::guids {

namespace {

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// `digits` upper-case hexadecimal digits of the value's low bits.
void append_hex(std::string& out, uint64_t value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int i = digits - 1; i >= 0; --i) out += kDigits[(value >> (4 * i)) & 0xF];
}

// 64-bit FNV-1a of the bytes from the given offset basis.
uint64_t fnv1a(std::string_view bytes, uint64_t basis) {
  uint64_t h = basis;
  for (char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  return h;
}

constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ULL;
constexpr uint64_t kSecondOffset = 0x84222325cbf29ce4ULL;

}  // namespace

bool is_braced_guid(std::string_view text) {
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
  // The braces at 0 and 37 are already checked.
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    bool dash = i == 9 || i == 14 || i == 19 || i == 24;
    if (dash ? text[i] != '-' : !is_hex_digit(text[i])) return false;
  }
  return true;
}

std::string guid_from_id(std::string_view id) {
  if (is_braced_guid(id)) return std::string(id);
  const uint64_t h = fnv1a(id, kFnvOffset);
  // Groups come to 8-4-4-4-12 digits. The last one takes the low 48 bits of h, so it repeats the
  // bits already spent on groups two to four.
  std::string out = "{5EC7";
  append_hex(out, h >> 48, 4);
  out += '-';
  append_hex(out, h >> 32, 4);
  out += "-4";
  append_hex(out, h >> 20, 3);
  out += "-8";
  append_hex(out, h >> 8, 3);
  out += '-';
  append_hex(out, h, 12);
  out += '}';
  return out;
}

std::string hashed_guid(std::string_view key) {
  const uint64_t a = fnv1a(key, kFnvOffset);
  const uint64_t b = fnv1a(key, kSecondOffset);
  // a fills the first three groups and b the last two; bits 12 to 15 of a and 48 to 51 of b go
  // unused.
  std::string out = "{";
  append_hex(out, a >> 32, 8);
  out += '-';
  append_hex(out, a >> 16, 4);
  out += "-4";
  append_hex(out, a, 3);
  out += "-8";
  append_hex(out, b >> 52, 3);
  out += '-';
  append_hex(out, b, 12);
  out += '}';
  return out;
}

}  // namespace slides::guids
