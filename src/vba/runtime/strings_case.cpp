/*
 * Changes letter case in two separate ways and turns single-byte codes into characters. On the
 * per-character path lower_char and upper_char go through map_text_case, and the text functions
 * decode the UTF-8, map one character at a time and append the result to a new string. The full
 * path hands the whole text to ICU in one call, so a character may become several there. No state
 * is kept between calls, and a failed ICU call gives the text back unchanged.
 */
#include "vba/runtime/strings_case.h"

#include <unicode/ucasemap.h>

#include <array>
#include <cstdint>
#include <optional>

#include "base/utf16.h"
#include "base/utf8.h"
#include "vba/runtime/collation.h"

namespace slides::vba {

namespace {

struct Range {
  char32_t first;
  char32_t last;
};

// The characters below U+10000 whose case VBA never changes.
constexpr std::array<Range, 41> kExempt{{
    {0x019B, 0x019B}, {0x023F, 0x0240}, {0x0252, 0x0252}, {0x025C, 0x025C}, {0x0261, 0x0261},
    {0x0264, 0x0266}, {0x026A, 0x026A}, {0x026C, 0x026C}, {0x0282, 0x0282}, {0x0287, 0x0287},
    {0x029D, 0x029E}, {0x037F, 0x037F}, {0x03F3, 0x03F3}, {0x0524, 0x052F}, {0x10C7, 0x10C7},
    {0x10CD, 0x10CD}, {0x10D0, 0x10FA}, {0x10FD, 0x10FF}, {0x13A0, 0x13F5}, {0x13F8, 0x13FD},
    {0x1C89, 0x1C8A}, {0x1C90, 0x1CBA}, {0x1CBD, 0x1CBF}, {0x1D8E, 0x1D8E}, {0x2C2F, 0x2C2F},
    {0x2C5F, 0x2C5F}, {0x2C70, 0x2C70}, {0x2C7E, 0x2C7F}, {0x2CEB, 0x2CEE}, {0x2CF2, 0x2CF3},
    {0x2D27, 0x2D27}, {0x2D2D, 0x2D2D}, {0xA660, 0xA661}, {0xA698, 0xA69B}, {0xA78D, 0xA78D},
    {0xA790, 0xA794}, {0xA796, 0xA7AE}, {0xA7B0, 0xA7DC}, {0xA7F5, 0xA7F6}, {0xAB53, 0xAB53},
    {0xAB70, 0xABBF},
}};

// Indexed by the code minus 0x80: 0x80 gives entry 0, U+20AC, and 0x9F gives entry 31, U+0178.
constexpr std::array<char32_t, 32> kWindows1252High{{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
}};

// From U+1F80 to U+1FAF bit 3 alone tells the two forms apart: U+1F80 | 8 is U+1F88. The three
// later pairs lie 9 apart, so they are listed. None means that the character belongs to neither
// group and the general rules apply.
std::optional<char32_t> iota_subscript(char32_t c, bool upper) {
  if (c >= 0x1F80 && c <= 0x1FAF) return upper ? (c | 0x8) : (c & ~char32_t{0x8});
  switch (c) {
    case 0x1FB3: case 0x1FBC: return upper ? 0x1FBC : 0x1FB3;
    case 0x1FC3: case 0x1FCC: return upper ? 0x1FCC : 0x1FC3;
    case 0x1FF3: case 0x1FFC: return upper ? 0x1FFC : 0x1FF3;
    default: return std::nullopt;
  }
}

// ASCII is mapped at once, without a scan of the exempt table. The Greek pairs come next, so
// neither the exempt table nor the round-trip test applies to them.
char32_t map_text_case(char32_t c, bool upper) {
  if (c < 0x80) return upper ? uppercase_single(c) : lowercase_single(c);
  if (auto greek = iota_subscript(c, upper)) return *greek;
  if (is_case_exempt(c)) return c;
  const char32_t m = upper ? uppercase_single(c) : lowercase_single(c);
  if (m == c) return c;
  // The mapping counts only if it can be undone. U+03C2 and U+03C3 share the capital U+03A3, which
  // leads back to U+03C3 alone, so U+03C2 stays as it is.
  return (upper ? lowercase_single(m) : uppercase_single(m)) == c ? m : c;
}

template <class F>
void for_each_char(std::string_view text, F&& f) {
  // decode_at moves pos past the character it reads, which is what ends the loop.
  size_t pos = 0;
  while (pos < text.size()) f(utf8::decode_at(text, pos));
}

// The full case mapping of a UTF-8 text, done on the UTF-8 bytes themselves.
std::string full_mapping(std::string_view text, bool upper) {
  if (text.empty()) return std::string();
  UErrorCode status = U_ZERO_ERROR;
  UCaseMap* map = ucasemap_open("", 0, &status);
  if (U_FAILURE(status)) return std::string(text);
  const auto mapping = upper ? ucasemap_utf8ToUpper : ucasemap_utf8ToLower;
  // A first guess of one and a half times the size plus 8, so 100 bytes get 158; a longer result
  // takes the second run below.
  std::string out(text.size() + text.size() / 2 + 8, '\0');
  auto run = [&]() {
    // ICU functions do nothing when they are entered with a failure status, so the second run
    // needs the overflow of the first one cleared.
    status = U_ZERO_ERROR;
    return mapping(map, out.data(), static_cast<int32_t>(out.size()), text.data(), static_cast<int32_t>(text.size()),
                   &status);
  };
  int32_t n = run();
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    // On overflow ICU returns the length it needs, so the second run has room.
    out.assign(static_cast<size_t>(n), '\0');
    n = run();
  }
  // Closed before the status is looked at, so the failure return below does not leak the map.
  ucasemap_close(map);
  if (U_FAILURE(status)) return std::string(text);
  out.resize(static_cast<size_t>(n));
  return out;
}

}  // namespace

bool is_case_exempt(char32_t c) {
  // Above U+FFFF only U+10400 to U+1044F may change case; the table is not consulted there.
  if (c >= 0x10000) return !(c >= 0x10400 && c <= 0x1044F);
  for (const Range& r : kExempt) {
    if (c >= r.first && c <= r.last) return true;
  }
  return false;
}

char32_t lower_char(char32_t c) { return map_text_case(c, false); }
char32_t upper_char(char32_t c) { return map_text_case(c, true); }

void push_lower_case(std::string& out, std::string_view text) {
  for_each_char(text, [&](char32_t c) { utf8::append(out, lower_char(c)); });
}

void push_upper_case(std::string& out, std::string_view text) {
  for_each_char(text, [&](char32_t c) { utf8::append(out, upper_char(c)); });
}

std::string lower_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  push_lower_case(out, text);
  return out;
}

std::string upper_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  push_upper_case(out, text);
  return out;
}

// Only the characters tested below start a new word, so "a-b c" becomes "A-b C". A digit uses up
// the word start: "1ab" stays "1ab".
std::string proper_case(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool word_start = true;
  for_each_char(text, [&](char32_t c) {
    if ((c >= 0x09 && c <= 0x0D) || c == 0x20) {
      utf8::append(out, c);
      word_start = true;
      return;
    }
    utf8::append(out, word_start ? upper_char(c) : lower_char(c));
    word_start = false;
  });
  return out;
}

std::string full_upper_text(std::string_view text) { return full_mapping(text, true); }
std::string full_lower_text(std::string_view text) { return full_mapping(text, false); }

// The mask keeps the index inside the 32 entries for every code, but the result has a meaning only
// for 0x80 to 0x9F.
char32_t windows_1252_high(uint8_t code) { return kWindows1252High[static_cast<size_t>(code - 0x80) & 31]; }

char32_t windows_1252_char(uint8_t code) { return code >= 0x80 && code <= 0x9F ? windows_1252_high(code) : code; }

}  // namespace slides::vba
