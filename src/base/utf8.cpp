/*
 * Checks bytes for well-formed UTF-8, decodes one character at a time and writes characters back
 * as bytes. Only the validator checks bounds and byte ranges; the decoder trusts its input, so
 * text of unknown origin has to pass validation first.
 */
#include "base/utf8.h"

#include "base/format.h"
#include "base/texts.h"

namespace slides::utf8 {

std::string Utf8Error::message() const {
  if (bad_length) return fill(texts::kUtf8Invalid, static_cast<unsigned>(*bad_length), valid_up_to);
  return fill(texts::kUtf8Incomplete, valid_up_to);
}

namespace {
inline bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }
}  // namespace

std::optional<Utf8Error> validate(std::string_view bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    // Runs of ASCII go eight bytes at a time.
    while (i + 8 <= n) {
      uint64_t chunk;
      __builtin_memcpy(&chunk, s + i, 8);
      // A set high bit in one of the eight bytes means a non-ASCII byte; the code below then
      // advances one character at a time until it comes round to this loop again.
      if (chunk & 0x8080808080808080ULL) break;
      i += 8;
    }
    if (i >= n) break;
    const unsigned char first = s[i];
    if (first < 0x80) {
      ++i;
      continue;
    }
    const size_t start = i;
    // The length counts the lead byte and the continuation bytes accepted before the failure. E2
    // 82 41 gives bad(2) at the index of E2, while E2 82 at the end of the text is incomplete.
    auto bad = [&](uint8_t len) { return Utf8Error{start, len}; };
    auto incomplete = [&]() { return Utf8Error{start, std::nullopt}; };
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (first >= 0xC2 && first <= 0xDF) {
      if (i + 1 >= n) return incomplete();
      if (!is_continuation(s[i + 1])) return bad(1);
      i += 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
      if (i + 1 >= n) return incomplete();
      const unsigned char b = s[i + 1];
      // The second byte carries the range limits: after E0 it starts at A0, which bars overlong
      // forms of characters below U+0800, and after ED it ends at 9F, which bars the surrogates.
      const bool second_ok = (first == 0xE0 && b >= 0xA0 && b <= 0xBF) ||
                             (first >= 0xE1 && first <= 0xEC && is_continuation(b)) ||
                             (first == 0xED && b >= 0x80 && b <= 0x9F) ||
                             (first >= 0xEE && is_continuation(b));
      if (!second_ok) return bad(1);
      if (i + 2 >= n) return incomplete();
      if (!is_continuation(s[i + 2])) return bad(2);
      i += 3;
    } else if (first >= 0xF0 && first <= 0xF4) {
      if (i + 1 >= n) return incomplete();
      const unsigned char b = s[i + 1];
      // After F0 the second byte starts at 90, barring overlong forms of characters below U+10000;
      // after F4 it ends at 8F, which keeps the value within U+10FFFF.
      const bool second_ok = (first == 0xF0 && b >= 0x90 && b <= 0xBF) ||
                             (first >= 0xF1 && first <= 0xF3 && is_continuation(b)) ||
                             (first == 0xF4 && b >= 0x80 && b <= 0x8F);
      if (!second_ok) return bad(1);
      if (i + 2 >= n) return incomplete();
      if (!is_continuation(s[i + 2])) return bad(2);
      if (i + 3 >= n) return incomplete();
      if (!is_continuation(s[i + 3])) return bad(3);
      i += 4;
    } else {
      // Stray continuation bytes, C0, C1 and F5 to FF cannot start a character.
      return bad(1);
    }
  }
  return std::nullopt;
}

char32_t decode_at(std::string_view text, size_t& pos) {
  const auto b0 = static_cast<unsigned char>(text[pos]);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  // Reads without a bounds check. For E2 82 AC the pieces are 2, 2 and 0x2C, which combine to
  // 0x20AC.
  auto cont = [&](size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(text[pos + k]) & 0x3F); };
  if (b0 < 0xE0) {
    char32_t c = (static_cast<char32_t>(b0 & 0x1F) << 6) | cont(1);
    pos += 2;
    return c;
  }
  if (b0 < 0xF0) {
    char32_t c = (static_cast<char32_t>(b0 & 0x0F) << 12) | (cont(1) << 6) | cont(2);
    pos += 3;
    return c;
  }
  char32_t c = (static_cast<char32_t>(b0 & 0x07) << 18) | (cont(1) << 12) | (cont(2) << 6) | cont(3);
  pos += 4;
  return c;
}

void append(std::string& out, char32_t c) {
  // The replacement is made before the length is chosen, so it takes the three-byte branch.
  if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace slides::utf8
