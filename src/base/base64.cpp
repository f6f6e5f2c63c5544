#include "base/base64.h"

#include <array>
#include <cstdint>

#include "base/format.h"
#include "base/texts.h"
#include "base/utf16.h"

namespace slides::base64 {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of each byte as a letter of the alphabet; -1 for a byte that is none.
constexpr std::array<int8_t, 256> kValues = [] {
  std::array<int8_t, 256> values{};
  values.fill(-1);
  for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return values;
}();
}  // namespace

// Both directions size their result once and write it in place: payloads are
// whole packages, megabytes a request, and a character appended at a time
// was most of the time a request spent on them.
std::string encode(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  std::string out((n + 2) / 3 * 4, '=');
  char* o = out.data();
  size_t i = 0;
  for (; i + 3 <= n; i += 3, o += 4) {
    const uint32_t v = (uint32_t{p[i]} << 16) | (uint32_t{p[i + 1]} << 8) | p[i + 2];
    o[0] = kAlphabet[v >> 18];
    o[1] = kAlphabet[(v >> 12) & 63];
    o[2] = kAlphabet[(v >> 6) & 63];
    o[3] = kAlphabet[v & 63];
  }
  const size_t rest = n - i;
  if (rest > 0) {
    const uint32_t v = (uint32_t{p[i]} << 16) | (rest == 2 ? uint32_t{p[i + 1]} << 8 : 0);
    o[0] = kAlphabet[v >> 18];
    o[1] = kAlphabet[(v >> 12) & 63];
    if (rest == 2) o[2] = kAlphabet[(v >> 6) & 63];
  }
  return out;
}

Result<std::string, std::string> decode(std::string_view text) {
  size_t body = text.size();
  while (body > 0 && text[body - 1] == '=') --body;
  const size_t pad = text.size() - body;
  if (text.size() % 4 != 0 || pad > 2) return err(fill(texts::kBase64BadLength, text.size(), pad));
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t rest = body % 4;
  std::string out(body / 4 * 3 + (rest == 3 ? 2 : rest == 2 ? 1 : 0), '\0');
  char* o = out.data();
  // The first letter that is none of the alphabet's, from `from` on.
  const auto bad_letter = [&](size_t from) {
    while (kValues[p[from]] >= 0) ++from;
    return err(fill(texts::kBase64BadLetter, from));
  };
  size_t i = 0;
  for (; i + 4 <= body; i += 4, o += 3) {
    const int a = kValues[p[i]];
    const int b = kValues[p[i + 1]];
    const int c = kValues[p[i + 2]];
    const int d = kValues[p[i + 3]];
    if ((a | b | c | d) < 0) return bad_letter(i);
    const uint32_t v = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c) << 6) | uint32_t(d);
    o[0] = static_cast<char>(v >> 16);
    o[1] = static_cast<char>((v >> 8) & 0xFF);
    o[2] = static_cast<char>(v & 0xFF);
  }
  if (rest >= 2) {
    const int a = kValues[p[i]];
    const int b = kValues[p[i + 1]];
    const int c = rest == 3 ? kValues[p[i + 2]] : 0;
    if ((a | b | c) < 0) return bad_letter(i);
    const uint32_t v = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c) << 6);
    o[0] = static_cast<char>(v >> 16);
    if (rest == 3) o[1] = static_cast<char>((v >> 8) & 0xFF);
  }
  return out;
}

uint64_t decoded_length(std::string_view text) {
  bool ascii = true;
  for (unsigned char c : text) {
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  }
  const uint64_t n = ascii ? text.size() : utf16::length(text);
  uint64_t pad = 0;
  if (text.size() >= 2 && text.substr(text.size() - 2) == "==") {
    pad = 2;
  } else if (!text.empty() && text.back() == '=') {
    pad = 1;
  }
  const uint64_t whole = n / 4 * 3 + (n % 4) * 3 / 4;
  return whole > pad ? whole - pad : 0;
}

}  // namespace slides::base64
