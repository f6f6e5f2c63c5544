/*
 * Converts between UTF-8 and UTF-16 and maps positions from one to the other by walking the text
 * from its start. Splicing rests on the position mapping, and the UTF-8 form of the diff converts
 * both texts and hands them to the UTF-16 form.
 */
#include "base/utf16.h"

#include <algorithm>

#include "base/utf8.h"

namespace slides::utf16 {

size_t length(std::string_view utf8) {
  size_t units = 0;
  for (unsigned char b : utf8) {
    // Continuation bytes count nothing; a lead byte of F0 or above starts a four-byte character,
    // which takes two units.
    if ((b & 0xC0) != 0x80) units += (b >= 0xF0) ? 2 : 1;
  }
  return units;
}

std::u16string from_utf8(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t c = utf8::decode_at(utf8, pos);
    if (c >= 0x10000) {
      // For U+1F600 this leaves 0xF600: the top ten bits, 0x3D, give D83D and the low ten, 0x200,
      // give DE00.
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::string to_utf8(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    char16_t u = units[i];
    if (is_high_surrogate(u) && i + 1 < units.size() && is_low_surrogate(units[i + 1])) {
      char32_t c = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      utf8::append(out, c);
      ++i;
    } else {
      utf8::append(out, u);
    }
  }
  return out;
}

std::optional<size_t> byte_offset(std::string_view utf8, size_t unit) {
  size_t units = 0;
  size_t pos = 0;
  while (pos < utf8.size()) {
    if (units == unit) return pos;
    // A two-unit character jumped over the wanted position, which therefore lies between the
    // halves of a pair.
    if (units > unit) return std::nullopt;
    const auto b = static_cast<unsigned char>(utf8[pos]);
    const size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    units += len == 4 ? 2 : 1;
    pos += len;
  }
  if (units == unit) return pos;
  return std::nullopt;
}

size_t unit_offset(std::string_view utf8, size_t byte) {
  return length(utf8.substr(0, std::min(byte, utf8.size())));
}

std::optional<std::string> splice(std::string_view utf8, size_t start, size_t end, std::string_view insert) {
  if (start > end) return std::nullopt;
  auto b_start = byte_offset(utf8, start);
  if (!b_start) return std::nullopt;
  // This offset counts from b_start, not from the start of the text, hence the sums below.
  auto b_end = byte_offset(utf8.substr(*b_start), end - start);
  if (!b_end) return std::nullopt;
  std::string out;
  out.reserve(utf8.size() - *b_end + insert.size());
  out.append(utf8.substr(0, *b_start));
  out.append(insert);
  out.append(utf8.substr(*b_start + *b_end));
  return out;
}

DiffSpan text_diff_span(std::u16string_view older, std::u16string_view newer) {
  const size_t ol = older.size();
  const size_t nl = newer.size();
  size_t start = 0;
  const size_t shortest = std::min(ol, nl);
  while (start < shortest && older[start] == newer[start]) ++start;
  size_t suffix = 0;
  // The suffix stops where the common prefix ended, so the two never overlap: "aa" to "aaa" gives
  // start 2, old_end 2, new_end 3.
  while (suffix < ol - start && suffix < nl - start && older[ol - 1 - suffix] == newer[nl - 1 - suffix]) {
    ++suffix;
  }
  DiffSpan span{start, ol - suffix, nl - suffix};
  // A shared high surrogate before the difference belongs to a changed character. From D83D DE00
  // to D83D DE01 the prefix is 1, and start goes back to 0.
  if (span.start >= 1 && span.start < std::max(ol, nl) && span.start - 1 < ol &&
      is_high_surrogate(older[span.start - 1])) {
    span.start -= 1;
  }
  // Likewise a shared low surrogate at the head of the suffix joins the difference, moving both
  // ends by the one unit.
  if (suffix > 0 && span.old_end < ol && is_low_surrogate(older[span.old_end])) {
    span.old_end += 1;
    span.new_end += 1;
  }
  span.old_end = std::max(span.old_end, span.start);
  span.new_end = std::max(span.new_end, span.start);
  return span;
}

DiffSpan text_diff_span(std::string_view older_utf8, std::string_view newer_utf8) {
  return text_diff_span(from_utf8(older_utf8), from_utf8(newer_utf8));
}

}  // namespace slides::utf16
