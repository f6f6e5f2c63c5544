#include "base/base64.h"

#include <vector>

#include "base/format.h"
#include "base/texts.h"
#include "base/utf16.h"

namespace slides::base64 {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int value_of(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

std::string encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    uint32_t v = (uint32_t{p[i]} << 16) | (uint32_t{p[i + 1]} << 8) | p[i + 2];
    out.push_back(kAlphabet[v >> 18]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(kAlphabet[(v >> 6) & 63]);
    out.push_back(kAlphabet[v & 63]);
  }
  size_t rest = bytes.size() - i;
  if (rest == 1) {
    uint32_t v = uint32_t{p[i]} << 16;
    out.push_back(kAlphabet[v >> 18]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.append("==");
  } else if (rest == 2) {
    uint32_t v = (uint32_t{p[i]} << 16) | (uint32_t{p[i + 1]} << 8);
    out.push_back(kAlphabet[v >> 18]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(kAlphabet[(v >> 6) & 63]);
    out.push_back('=');
  }
  return out;
}

Result<std::string, std::string> decode(std::string_view text) {
  size_t body = text.size();
  while (body > 0 && text[body - 1] == '=') --body;
  const size_t pad = text.size() - body;
  if (text.size() % 4 != 0 || pad > 2) return err(fill(texts::kBase64BadLength, text.size(), pad));
  std::vector<uint8_t> values;
  values.reserve(body);
  for (size_t i = 0; i < body; ++i) {
    int v = value_of(static_cast<unsigned char>(text[i]));
    if (v < 0) return err(fill(texts::kBase64BadLetter, i));
    values.push_back(static_cast<uint8_t>(v));
  }
  std::string out;
  out.reserve(values.size() / 4 * 3 + 2);
  size_t i = 0;
  for (; i + 4 <= values.size(); i += 4) {
    uint32_t v = (uint32_t{values[i]} << 18) | (uint32_t{values[i + 1]} << 12) | (uint32_t{values[i + 2]} << 6) |
                 values[i + 3];
    out.push_back(static_cast<char>(v >> 16));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
    out.push_back(static_cast<char>(v & 0xFF));
  }
  size_t rest = values.size() - i;
  if (rest == 3) {
    uint32_t v = (uint32_t{values[i]} << 18) | (uint32_t{values[i + 1]} << 12) | (uint32_t{values[i + 2]} << 6);
    out.push_back(static_cast<char>(v >> 16));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
  } else if (rest == 2) {
    uint32_t v = (uint32_t{values[i]} << 18) | (uint32_t{values[i + 1]} << 12);
    out.push_back(static_cast<char>(v >> 16));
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
