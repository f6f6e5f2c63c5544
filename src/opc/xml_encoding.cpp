#include "opc/xml_encoding.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "base/format.h"
#include "base/text.h"
#include "base/utf16.h"
#include "base/utf8.h"

namespace slides::opc {

namespace {

bool is_xml_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The UTF-8 of the UTF-16 units from `from` on, as far as they are UTF-16,
// and what stops them short of the end.
struct Decoded {
  std::string text;
  std::optional<std::string> flaw;
};

Decoded decode(std::string_view bytes, size_t from, bool big_endian) {
  auto unit = [&](size_t at) {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<char16_t>(big_endian ? (first << 8) | second : (second << 8) | first);
  };
  Decoded out;
  // Markup is mostly ASCII: about one byte of UTF-8 for each unit.
  out.text.reserve((bytes.size() - from) / 2);
  size_t at = from;
  while (at + 1 < bytes.size()) {
    const char16_t u = unit(at);
    if (utf16::is_high_surrogate(u) && at + 3 < bytes.size() && utf16::is_low_surrogate(unit(at + 2))) {
      utf8::append(out.text, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (unit(at + 2) - 0xDC00));
      at += 4;
      continue;
    }
    if (utf16::is_high_surrogate(u) || utf16::is_low_surrogate(u)) {
      out.flaw = fill("UTF-16 text with an unpaired surrogate at byte {}", at);
      return out;
    }
    // No XML text holds U+0000; nor, so, does a text read from UTF-16, which
    // keeps it from being taken for UTF-16 once more.
    if (u == 0) {
      out.flaw = fill("UTF-16 text holding U+0000 at byte {}", at);
      return out;
    }
    utf8::append(out.text, u);
    at += 2;
  }
  if (at < bytes.size()) out.flaw = fill("UTF-16 text ending in half a unit at byte {}", at);
  return out;
}

// Where the encoding name of the XML declaration that begins the text
// stands: its first byte and its length. None without a declaration or
// without an encoding in it.
std::optional<std::pair<size_t, size_t>> declared_encoding(std::string_view text) {
  constexpr std::string_view kOpen = "<?xml";
  constexpr std::string_view kName = "encoding";
  if (!text.starts_with(kOpen) || text.size() <= kOpen.size() || !is_xml_space(text[kOpen.size()])) {
    return std::nullopt;
  }
  const std::string_view declaration = text.substr(0, text.find("?>"));
  for (size_t at = declaration.find(kName); at != std::string_view::npos; at = declaration.find(kName, at + 1)) {
    if (!is_xml_space(declaration[at - 1])) continue;
    size_t p = at + kName.size();
    while (p < declaration.size() && is_xml_space(declaration[p])) ++p;
    if (p >= declaration.size() || declaration[p] != '=') continue;
    ++p;
    while (p < declaration.size() && is_xml_space(declaration[p])) ++p;
    if (p >= declaration.size() || (declaration[p] != '"' && declaration[p] != '\'')) continue;
    const size_t value = p + 1;
    const size_t close = declaration.find(declaration[p], value);
    if (close == std::string_view::npos) return std::nullopt;
    return std::make_pair(value, close - value);
  }
  return std::nullopt;
}

}  // namespace

Utf16Reading utf16_xml_as_utf8(std::string_view bytes) {
  bool big_endian = false;
  bool marked = true;
  if (bytes.starts_with("\xFF\xFE")) {
    big_endian = false;
  } else if (bytes.starts_with("\xFE\xFF")) {
    big_endian = true;
  } else if (bytes.starts_with(std::string_view("<\0?\0", 4))) {
    marked = false;
  } else if (bytes.starts_with(std::string_view("\0<\0?", 4))) {
    big_endian = true;
    marked = false;
  } else {
    return NotUtf16{};
  }
  Decoded decoded = decode(bytes, marked ? 2 : 0, big_endian);
  // Read as far as it is UTF-16, the text says what it is.
  const std::optional<std::pair<size_t, size_t>> encoding = declared_encoding(decoded.text);
  if (!marked) {
    const std::string_view name =
        encoding ? std::string_view(decoded.text).substr(encoding->first, encoding->second) : std::string_view();
    const bool names_utf16 =
        text::ascii_iequals(name, "UTF-16") || text::ascii_iequals(name, big_endian ? "UTF-16BE" : "UTF-16LE");
    if (!names_utf16) return NotUtf16{};
  }
  if (decoded.flaw) return Utf16Flaw{std::move(*decoded.flaw)};
  if (encoding) decoded.text.replace(encoding->first, encoding->second, "UTF-8");
  return std::move(decoded.text);
}

}  // namespace slides::opc
