/*
 * Turns JSON values into text in two ways: free functions append the compact form to a string or
 * count its bytes, and a streaming writer builds compact or pretty text entry by entry. Both share
 * the same number and string code, so a scalar reads alike in either style. One escape table
 * decides how each byte of a text is written, counted or copied as it is. The writer keeps one
 * flag per open container and a mark that a key awaits its value; from these it works out commas,
 * line feeds and indentation, so begin, key, value and end calls must come properly nested.
 */
#include "base/json/write.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace slides::json {

// Takes the shortest digits from the scientific form, then places the decimal point by the
// exponent. The sign is taken off first and put back before the digits, so negative zero comes out
// as "-0.0".
void append_float(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out.append("null");
    return;
  }
  // Shortest round-trip digits in scientific form, e.g. "1.5e-07".
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
  bool negative = false;
  if (!sci.empty() && sci[0] == '-') {
    negative = true;
    sci.remove_prefix(1);
  }
  size_t e_pos = sci.find('e');
  std::string_view mantissa = sci.substr(0, e_pos);
  int exponent = 0;
  // from_chars takes a minus sign but not a plus, so a plus is stepped over. The padded "07" of
  // "1.5e-07" reads as 7.
  std::from_chars(sci.data() + e_pos + 1 + (sci[e_pos + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);
  // Shortest round-trip digits of a 64-bit float number at most 17, so they fit.
  char digits[32];
  size_t nd = 0;
  for (char c : mantissa) {
    if (c != '.') digits[nd++] = c;
  }
  if (negative) out.push_back('-');
  if (exponent >= -5 && exponent <= 15) {
    if (exponent >= 0) {
      const size_t int_digits = static_cast<size_t>(exponent) + 1;
      // The digits end before the point does: 100 has the digit "1" and exponent 2, so two zeros
      // are added and then ".0", giving "100.0". The ".0" keeps a whole float distinct from an
      // integer in the text.
      if (nd <= int_digits) {
        out.append(digits, nd);
        out.append(int_digits - nd, '0');
        out.append(".0");
      } else {
        // The point falls among the digits: 123.45 has "12345" and exponent 2, so three digits go
        // before it and "45" after.
        out.append(digits, int_digits);
        out.push_back('.');
        out.append(digits + int_digits, nd - int_digits);
      }
    } else {
      out.append("0.");
      // Exponent -3 puts two zeros after the point, so 1e-03 becomes "0.001".
      out.append(static_cast<size_t>(-exponent - 1), '0');
      out.append(digits, nd);
    }
    return;
  }
  out.push_back(digits[0]);
  if (nd > 1) {
    out.push_back('.');
    out.append(digits + 1, nd - 1);
  }
  out.push_back('e');
  out.push_back(exponent < 0 ? '-' : '+');
  // Written without padding, so "1.5e-07" from to_chars ends as "1.5e-7".
  out.append(std::to_string(exponent < 0 ? -exponent : exponent));
}

std::string format_float(double v) {
  std::string out;
  append_float(out, v);
  return out;
}

namespace {

// 0: as is; otherwise the letter of a short escape, or 'u' for \u00XX.
constexpr auto kEscapes = [] {
  struct Table {
    char e[256];
  } t{};
  // All control characters get the long form first; the short forms below then replace some of
  // them, so this loop must stay ahead. Bytes from 0x80 up keep 0, which lets UTF-8 text through
  // unchanged.
  for (int c = 0; c < 0x20; ++c) t.e[c] = 'u';
  t.e[0x08] = 'b';
  t.e[0x09] = 't';
  t.e[0x0A] = 'n';
  t.e[0x0C] = 'f';
  t.e[0x0D] = 'r';
  t.e[0x22] = '"';
  t.e[0x5C] = '\\';
  return t;
}();

void append_uint(std::string& out, uint64_t v) {
  // The longest 64-bit numbers take 20 characters, sign included, so to_chars can't run out of
  // room here or in append_int.
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

void append_int(std::string& out, int64_t v) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

}  // namespace

namespace {

// How many of the text's first bytes go out as they are: eight at a time
// while none of them is below a space, a quote or a backslash, then byte by
// byte.
size_t plain_prefix(std::string_view s) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHighs = 0x8080808080808080ULL;
  // Tells whether some byte of the word is zero. XOR with a repeated character turns each match
  // into a zero byte, so the same test finds quotes and backslashes.
  const auto has_zero = [](uint64_t x) { return ((x - kOnes) & ~x & kHighs) != 0; };
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t x;
    // Copying the bytes makes the read valid at any alignment. Byte order doesn't matter, as the
    // tests only ask whether such a byte is present.
    std::memcpy(&x, s.data() + i, sizeof x);
    // Subtracting 0x20 sets the high bit of a byte below a space; masking with ~x drops bytes that
    // had it set already, such as those of UTF-8 sequences. A hit only stops the word loop, and
    // the byte loop then finds the exact place.
    const bool below_space = ((x - kOnes * 0x20) & ~x & kHighs) != 0;
    if (below_space || has_zero(x ^ (kOnes * '"')) || has_zero(x ^ (kOnes * '\\'))) break;
  }
  while (i < s.size() && kEscapes.e[static_cast<unsigned char>(s[i])] == 0) ++i;
  return i;
}

// The text quoted, after `lead` unless it is none: most texts need no
// escape and go out in one append, with the lead and the quotes.
void append_quoted(std::string& out, char lead, std::string_view s) {
  const size_t plain = plain_prefix(s);
  char quoted[64];
  // The 3 stands for the lead and two quotes, so plain texts of up to 61 bytes take this path.
  if (plain == s.size() && s.size() + 3 <= sizeof quoted) {
    size_t n = 0;
    if (lead != 0) quoted[n++] = lead;
    quoted[n++] = '"';
    std::memcpy(quoted + n, s.data(), s.size());
    n += s.size();
    quoted[n++] = '"';
    out.append(quoted, n);
    return;
  }
  if (lead != 0) out.push_back(lead);
  out.push_back('"');
  // The scan starts past the plain prefix but the pending run starts at 0, so the first append
  // takes the prefix along. For a"b the run "a" goes out, then the escaped quote, and the final
  // append adds "b".
  size_t start = 0;
  for (size_t i = plain; i < s.size(); ++i) {
    char e = kEscapes.e[static_cast<unsigned char>(s[i])];
    if (e == 0) continue;
    out.append(s.data() + start, i - start);
    out.push_back('\\');
    if (e == 'u') {
      static constexpr char kHex[] = "0123456789abcdef";
      auto c = static_cast<unsigned char>(s[i]);
      out.append("u00");
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    } else {
      out.push_back(e);
    }
    start = i + 1;
  }
  out.append(s.data() + start, s.size() - start);
  out.push_back('"');
}

}  // namespace

void append_string(std::string& out, std::string_view s) { append_quoted(out, 0, s); }

// Must count what append_quoted writes: a long escape makes six bytes of one, hence 5 more, and a
// short one makes two, hence 1 more.
uint64_t string_size(std::string_view s) {
  uint64_t bytes = 2 + s.size();
  for (size_t i = plain_prefix(s); i < s.size(); ++i) {
    const char e = kEscapes.e[static_cast<unsigned char>(s[i])];
    if (e == 'u') bytes += 5;
    else if (e != 0) bytes += 1;
  }
  return bytes;
}

uint64_t compact_size(const Value& value) {
  // Asked before kind(), which reports a text list as an array: its length is known without making
  // the items.
  if (const TextList* list = value.if_text_list()) return list->compact().size();
  switch (value.kind()) {
    case Kind::Null: return 4;
    case Kind::Bool: return value.as_bool() ? 4 : 5;
    case Kind::UInt:
    case Kind::Int:
    case Kind::Float: {
      // A number's length is found by writing it to a scratch string, so it can't drift from what
      // append_compact gives.
      std::string number;
      append_compact(number, value);
      return number.size();
    }
    case Kind::String: return string_size(value.as_string());
    case Kind::Array: {
      const Array& items = value.as_array();
      // Two brackets and a comma between neighbours: [1,2] counts 2 + 1 + 1 + 1 = 5. The empty
      // case is split off because size() - 1 would wrap around.
      uint64_t bytes = 2 + (items.empty() ? 0 : items.size() - 1);
      for (const Value& item : items) bytes += compact_size(item);
      return bytes;
    }
    case Kind::Object: return compact_size(value.as_object());
  }
  return 0;
}

uint64_t compact_size(const Object& object) {
  uint64_t bytes = 2 + (object.empty() ? 0 : object.size() - 1);
  for (const auto& [key, member] : object) bytes += string_size(key) + 1 + compact_size(member);
  return bytes;
}

void append_compact(std::string& out, const Value& value) {
  if (const TextList* list = value.if_text_list()) {
    out.append(list->compact());
    return;
  }
  switch (value.kind()) {
    case Kind::Null:
      out.append("null");
      return;
    case Kind::Bool:
      out.append(value.as_bool() ? "true" : "false");
      return;
    case Kind::UInt:
      append_uint(out, value.as_uint());
      return;
    case Kind::Int:
      append_int(out, value.as_int());
      return;
    case Kind::Float:
      append_float(out, value.as_float());
      return;
    case Kind::String:
      append_string(out, value.as_string());
      return;
    case Kind::Array: {
      out.push_back('[');
      bool first = true;
      for (const Value& item : value.as_array()) {
        // A text goes out with the comma before it in one append.
        if (const std::string* text = item.if_string()) {
          append_quoted(out, first ? 0 : ',', *text);
          first = false;
          continue;
        }
        if (!first) out.push_back(',');
        first = false;
        append_compact(out, item);
      }
      out.push_back(']');
      return;
    }
    case Kind::Object:
      append_compact(out, value.as_object());
      return;
  }
}

namespace {

// The key of an object's member with the comma before it (unless it is the
// first) and the colon after it: one that needs no escape, the most, in one
// append.
void append_member_key(std::string& out, std::string_view k, bool first) {
  constexpr size_t kRoom = 64;
  // Besides the key there are up to four bytes: comma, two quotes and colon. Longer keys, or ones
  // with escapes, are put together piece by piece below.
  if (k.size() + 4 <= kRoom && plain_prefix(k) == k.size()) {
    char piece[kRoom];
    size_t n = 0;
    if (!first) piece[n++] = ',';
    piece[n++] = '"';
    std::memcpy(piece + n, k.data(), k.size());
    n += k.size();
    piece[n++] = '"';
    piece[n++] = ':';
    out.append(piece, n);
    return;
  }
  if (!first) out.push_back(',');
  append_string(out, k);
  out.push_back(':');
}

}  // namespace

void append_compact(std::string& out, const Object& object) {
  out.push_back('{');
  bool first = true;
  for (const auto& [k, v] : object) {
    append_member_key(out, k, first);
    first = false;
    append_compact(out, v);
  }
  out.push_back('}');
}

std::string to_compact(const Value& value) {
  std::string out;
  append_compact(out, value);
  return out;
}

std::string to_pretty(const Value& value) {
  Writer w(Writer::Style::Pretty);
  w.value(value);
  return w.take();
}

Writer::Writer(Style style) : style_(style) { out_.reserve(128); }

void Writer::indent() { out_.append(2 * has_entry_.size(), ' '); }

// The size is checked only when an entry begins, so a piece may be larger than the chunk: one long
// text is never split.
void Writer::hand_on(std::function<void(std::string_view)> sink, size_t chunk) {
  sink_ = std::move(sink);
  chunk_ = chunk;
}

void Writer::finish() {
  if (sink_ && !out_.empty()) sink_(out_);
  // The buffer is emptied even when no sink is set, so text meant for take() must be taken before
  // this call.
  out_.clear();
}

// Puts what separates an entry from the one before it, and must run before the entry's own text.
// Handing on here is harmless to the layout, since the state lives in the flags and not in the
// buffer.
void Writer::begin_entry() {
  if (sink_ && out_.size() >= chunk_) finish();
  // The key has already written the separator and marked the container, so its value follows
  // directly.
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (has_entry_.empty()) return;
  if (style_ == Style::Pretty) {
    out_.append(has_entry_.back() ? ",\n" : "\n");
    indent();
  } else if (has_entry_.back()) {
    out_.push_back(',');
  }
  has_entry_.back() = true;
}

void Writer::key(std::string_view k) {
  // A key of a pretty text mostly follows an entry of an object: what goes
  // before it (the comma, the line feed and the indentation), the key and
  // the colon are put together and go on in one append.
  // Indentation of up to kSpaces bytes goes in as that many spaces at once,
  // a copy of a known length, and the position moves on by what it takes.
  constexpr size_t kRoom = 256;
  constexpr size_t kSpaces = 64;
  static constexpr char kBlank[kSpaces + 1] = "                                                                ";
  const size_t depth = has_entry_.size();
  const auto plain_key = [](std::string_view text) {
    unsigned char escapes = 0;
    for (char c : text) escapes |= static_cast<unsigned char>(kEscapes.e[static_cast<unsigned char>(c)]);
    return escapes == 0;
  };
  // Limits this path to depths 1 to 32 and keys of up to 186 bytes; the 6 covers comma, line feed,
  // two quotes, colon and space. The scan for escapes comes last, so it runs only on keys that
  // fit.
  if (style_ == Style::Pretty && !after_key_ && depth > 0 && 2 * depth <= kSpaces && kSpaces + k.size() + 6 <= kRoom &&
      plain_key(k)) {
    // This path skips begin_entry, so it has to do the same work itself: hand on a full buffer,
    // place the comma and mark the container.
    if (sink_ && out_.size() >= chunk_) finish();
    char piece[kRoom];
    size_t n = 0;
    if (has_entry_.back()) piece[n++] = ',';
    piece[n++] = '\n';
    std::memcpy(piece + n, kBlank, kSpaces);
    // At depth 2 the position moves by 4 though 64 blanks were copied; the key overwrites the
    // surplus or it is left out of the append.
    n += 2 * depth;
    piece[n++] = '"';
    std::memcpy(piece + n, k.data(), k.size());
    n += k.size();
    piece[n++] = '"';
    piece[n++] = ':';
    piece[n++] = ' ';
    out_.append(piece, n);
    has_entry_.back() = true;
    after_key_ = true;
    return;
  }
  begin_entry();
  append_string(out_, k);
  out_.append(style_ == Style::Pretty ? ": " : ":");
  after_key_ = true;
}

void Writer::begin_object() {
  // Has to come before the push, because it separates and marks the enclosing container; the new
  // one starts without entries.
  begin_entry();
  out_.push_back('{');
  has_entry_.push_back(false);
}

void Writer::begin_array() {
  begin_entry();
  out_.push_back('[');
  has_entry_.push_back(false);
}

void Writer::end_object() {
  bool had = has_entry_.back();
  // Popped before indenting, so the closing brace lines up one level out. An empty object stays
  // "{}" with no line feed. A container must be open here, as back() and pop_back() need one.
  has_entry_.pop_back();
  if (had && style_ == Style::Pretty) {
    out_.push_back('\n');
    indent();
  }
  out_.push_back('}');
}

void Writer::end_array() {
  bool had = has_entry_.back();
  has_entry_.pop_back();
  if (had && style_ == Style::Pretty) {
    out_.push_back('\n');
    indent();
  }
  out_.push_back(']');
}

void Writer::null() {
  begin_entry();
  out_.append("null");
}
void Writer::boolean(bool b) {
  begin_entry();
  out_.append(b ? "true" : "false");
}
void Writer::uint(uint64_t v) {
  begin_entry();
  append_uint(out_, v);
}
void Writer::integer(int64_t v) {
  begin_entry();
  append_int(out_, v);
}
void Writer::number(double v) {
  begin_entry();
  append_float(out_, v);
}
void Writer::string(std::string_view s) {
  begin_entry();
  append_string(out_, s);
}

void Writer::value(const Value& v) {
  switch (v.kind()) {
    case Kind::Array:
      begin_array();
      for (const Value& item : v.as_array()) value(item);
      end_array();
      return;
    case Kind::Object:
      begin_object();
      for (const auto& [k, item] : v.as_object()) {
        key(k);
        value(item);
      }
      end_object();
      return;
    default:
      // Scalars look the same in both styles, so the compact form serves after the separator.
      // Containers are walked above instead, because their layout depends on the style and depth.
      begin_entry();
      append_compact(out_, v);
      return;
  }
}

}  // namespace slides::json
