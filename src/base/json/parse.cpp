/*
 * Reads a JSON text into a Value by recursive descent over one byte index that moves only forward.
 * parse_value looks at the first byte and hands over to the method for that kind, and arrays and
 * objects call it again for what they hold. Each step returns false on failure after recording a
 * message and an index, and callers pass the false up at once, so the first failure is the one
 * reported. The nesting depth and the value budget are counted along the way.
 */
#include "base/json/parse.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/utf8.h"

namespace slides::json {

std::string ParseError::to_string() const {
  return message + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

namespace {

constexpr const char* kEofList = "EOF while parsing a list";
constexpr const char* kEofObject = "EOF while parsing an object";
constexpr const char* kEofString = "EOF while parsing a string";
constexpr const char* kEofValue = "EOF while parsing a value";
constexpr const char* kExpectedColon = "expected `:`";
constexpr const char* kExpectedListCommaOrEnd = "expected `,` or `]`";
constexpr const char* kExpectedObjectCommaOrEnd = "expected `,` or `}`";
constexpr const char* kExpectedIdent = "expected ident";
constexpr const char* kExpectedValue = "expected value";
constexpr const char* kInvalidEscape = "invalid escape";
constexpr const char* kInvalidNumber = "invalid number";
constexpr const char* kNumberOutOfRange = "number out of range";
constexpr const char* kInvalidCodePoint = "invalid unicode code point";
constexpr const char* kControlCharacter = "control character (\\u0000-\\u001F) found while parsing a string";
constexpr const char* kKeyMustBeString = "key must be a string";
constexpr const char* kLoneLeadingSurrogate = "lone leading surrogate in hex escape";
constexpr const char* kTrailingComma = "trailing comma";
constexpr const char* kTrailingCharacters = "trailing characters";
constexpr const char* kUnexpectedEndOfHexEscape = "unexpected end of hex escape";
constexpr const char* kRecursionLimit = "recursion limit exceeded";

// A failure carries its message and the byte index its position is computed from.
struct Failure {
  const char* message;
  size_t index;
};

// One object serves one text and one run. It points into the caller's bytes without copying them,
// so the text must outlive it.
class Parser {
 public:
  Parser(std::string_view text, size_t max_values)
      : s_(text.data()), n_(text.size()), values_left_(max_values), max_values_(max_values) {}

  bool run(Value& out) {
    if (!parse_value(out)) return false;
    skip_ws();
    if (i_ < n_) return peek_error(kTrailingCharacters);
    return true;
  }

  ParseError error() const {
    // Line and column of the failure's index, counted as bytes since the last line feed.
    size_t idx = failure_.index;
    size_t start_of_line = 0;
    size_t line = 1;
    for (size_t k = 0; k < idx; ++k) {
      if (s_[k] == '\n') {
        ++line;
        start_of_line = k + 1;
      }
    }
    std::string message = failure_.message != nullptr ? std::string(failure_.message)
                                                       : "more than " + std::to_string(max_values_) + " values";
    return ParseError{std::move(message), line, idx - start_of_line};
  }

 private:
  // The position after what has been consumed.
  bool fail(const char* message) {
    failure_ = {message, i_};
    return false;
  }
  // The position of the byte looked at, counted as consumed.
  bool peek_error(const char* message) {
    // At the end of the text there is no byte to count, so the index stops at n_.
    failure_ = {message, i_ + 1 < n_ ? i_ + 1 : n_};
    return false;
  }

  // Takes one value (or key) from the budget; a spent budget fails where the
  // value begins.
  bool charge() {
    if (values_left_ > 0) {
      --values_left_;
      return true;
    }
    failure_ = {nullptr, i_};
    return false;
  }

  void skip_ws() {
    while (i_ < n_) {
      char c = s_[i_];
      if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
        ++i_;
      } else {
        break;
      }
    }
  }

  // Matches the letters after the first, which parse_value has consumed. A text that stops early,
  // such as "nul", is an end of input; a differing letter is "expected ident".
  bool parse_ident(const char* rest) {
    for (; *rest; ++rest) {
      if (i_ >= n_) return fail(kEofValue);
      char c = s_[i_++];
      if (c != *rest) return fail(kExpectedIdent);
    }
    return true;
  }

  static bool starts_value(char c) {
    switch (c) {
      case 'n': case 't': case 'f': case '-': case '"': case '[': case '{':
      case '0': case '1': case '2': case '3': case '4':
      case '5': case '6': case '7': case '8': case '9':
        return true;
      default:
        return false;
    }
  }

  bool parse_value(Value& out) {
    skip_ws();
    if (i_ >= n_) return peek_error(kEofValue);
    // Checked before the budget, so that a byte that can begin no value is reported as such even
    // when the budget is spent.
    if (!starts_value(s_[i_])) return peek_error(kExpectedValue);
    if (!charge()) return false;
    switch (s_[i_]) {
      case 'n':
        ++i_;
        if (!parse_ident("ull")) return false;
        out = Value();
        return true;
      case 't':
        ++i_;
        if (!parse_ident("rue")) return false;
        out = Value(true);
        return true;
      case 'f':
        ++i_;
        if (!parse_ident("alse")) return false;
        out = Value(false);
        return true;
      case '-':
        // The sign is consumed here; parse_number steps back over it to find where the number's
        // text starts.
        ++i_;
        return parse_number(false, out);
      case '0': case '1': case '2': case '3': case '4':
      case '5': case '6': case '7': case '8': case '9':
        return parse_number(true, out);
      case '"': {
        ++i_;
        std::string str;
        if (!parse_string(str)) return false;
        out = Value(std::move(str));
        return true;
      }
      case '[':
        // The counter starts at kMaxDepth + 1, so 127 open arrays and objects pass and the 128th
        // brings it to zero. It is given back only on success, which is enough because a failure
        // ends the whole parse.
        if (--remaining_depth_ == 0) return peek_error(kRecursionLimit);
        ++i_;
        if (!parse_array(out)) return false;
        ++remaining_depth_;
        return true;
      case '{':
        if (--remaining_depth_ == 0) return peek_error(kRecursionLimit);
        ++i_;
        if (!parse_object(out)) return false;
        ++remaining_depth_;
        return true;
      default:
        return peek_error(kExpectedValue);
    }
  }

  bool parse_array(Value& out) {
    Array items;
    bool first = true;
    for (;;) {
      skip_ws();
      if (i_ >= n_) return peek_error(kEofList);
      char c = s_[i_];
      if (c == ']') break;
      if (!first) {
        if (c != ',') return peek_error(kExpectedListCommaOrEnd);
        ++i_;
        skip_ws();
        if (i_ >= n_) return peek_error(kEofValue);
        // A bracket right after a comma is caught here; left to the top of the loop it would close
        // the list and "[1,]" would be accepted.
        if (s_[i_] == ']') return peek_error(kTrailingComma);
      }
      first = false;
      // The item is parsed in place at the end of the list. Nested calls work on lists of their
      // own, so the reference stays valid until they return.
      items.emplace_back();
      if (!parse_value(items.back())) return false;
    }
    ++i_;  // ']'
    out = Value(std::move(items));
    return true;
  }

  bool parse_object(Value& out) {
    std::vector<Object::Member> members;
    bool first = true;
    for (;;) {
      skip_ws();
      if (i_ >= n_) return peek_error(kEofObject);
      char c = s_[i_];
      if (c == '}') break;
      if (!first) {
        if (c != ',') return peek_error(kExpectedObjectCommaOrEnd);
        ++i_;
        skip_ws();
        if (i_ >= n_) return peek_error(kEofValue);
        c = s_[i_];
      }
      first = false;
      // An empty object has left the loop by now, so a closing brace seen here can only follow a
      // comma.
      if (c != '"') return peek_error(c == '}' ? kTrailingComma : kKeyMustBeString);
      // Charged before the quote is consumed, so a spent budget points at the key. The text
      // {"a":1} costs three: the object, the key and the number.
      if (!charge()) return false;
      ++i_;
      members.emplace_back();
      if (!parse_string(members.back().first)) return false;
      skip_ws();
      if (i_ >= n_) return peek_error(kEofObject);
      if (s_[i_] != ':') return peek_error(kExpectedColon);
      ++i_;
      if (!parse_value(members.back().second)) return false;
    }
    ++i_;  // '}'
    // Members are collected in text order and sorted once at the end; of repeated keys the last
    // one written wins.
    out = Value(Object::from_unsorted(std::move(members)));
    return true;
  }

  // Reads exactly four hexadecimal digits of either case, as in 00e9, which gives 0xE9.
  bool decode_hex(uint16_t& out) {
    if (i_ + 4 > n_) {
      // Moves to the end first, so that the error position is the end of the text and not the
      // start of the digits.
      i_ = n_;
      return fail(kEofString);
    }
    uint16_t v = 0;
    for (int k = 0; k < 4; ++k) {
      char c = s_[i_++];
      int d;
      if (c >= '0' && c <= '9') {
        d = c - '0';
      } else if (c >= 'a' && c <= 'f') {
        d = c - 'a' + 10;
      } else if (c >= 'A' && c <= 'F') {
        d = c - 'A' + 10;
      } else {
        return fail(kInvalidEscape);
      }
      v = static_cast<uint16_t>((v << 4) | d);
    }
    out = v;
    return true;
  }

  bool parse_escape(std::string& out) {
    if (i_ >= n_) return fail(kEofString);
    char c = s_[i_++];
    switch (c) {
      case '"': out.push_back('"'); return true;
      case '\\': out.push_back('\\'); return true;
      case '/': out.push_back('/'); return true;
      case 'b': out.push_back('\b'); return true;
      case 'f': out.push_back('\f'); return true;
      case 'n': out.push_back('\n'); return true;
      case 'r': out.push_back('\r'); return true;
      case 't': out.push_back('\t'); return true;
      case 'u': break;
      default: return fail(kInvalidEscape);
    }
    uint16_t n1;
    if (!decode_hex(n1)) return false;
    if (n1 >= 0xDC00 && n1 <= 0xDFFF) return fail(kLoneLeadingSurrogate);
    if (n1 < 0xD800 || n1 > 0xDBFF) {
      utf8::append(out, n1);
      return true;
    }
    if (i_ >= n_) return fail(kEofString);
    if (s_[i_++] != '\\') return fail(kUnexpectedEndOfHexEscape);
    if (i_ >= n_) return fail(kEofString);
    if (s_[i_++] != 'u') return fail(kUnexpectedEndOfHexEscape);
    uint16_t n2;
    if (!decode_hex(n2)) return false;
    if (n2 < 0xDC00 || n2 > 0xDFFF) return fail(kLoneLeadingSurrogate);
    // Each half carries ten bits. For D83D DE00 they are 0x3D and 0x200, which join to 0xF600, and
    // adding 0x10000 gives U+1F600.
    char32_t cp = ((static_cast<char32_t>(n1 - 0xD800) << 10) | (n2 - 0xDC00)) + 0x10000;
    if (cp > 0x10FFFF) return fail(kInvalidCodePoint);
    utf8::append(out, cp);
    return true;
  }

  // Entered with the opening quote consumed; used for keys and for string values. `start` marks
  // the first byte not yet copied and moves past each escape, so a text without escapes is copied
  // in one piece.
  bool parse_string(std::string& out) {
    bool non_ascii = false;
    size_t start = i_;
    for (;;) {
      // Plain bytes are copied in runs.
      while (i_ < n_) {
        auto c = static_cast<unsigned char>(s_[i_]);
        if (c == '"' || c == '\\' || c < 0x20) break;
        non_ascii |= c >= 0x80;
        ++i_;
      }
      if (i_ >= n_) return fail(kEofString);
      char c = s_[i_];
      if (c == '"') {
        out.append(s_ + start, i_ - start);
        ++i_;
        // UTF-8 is checked once over the finished text, and only if a raw byte of 0x80 or more was
        // seen. Escapes do not set the flag, since they append whole characters.
        if (non_ascii && !utf8::is_valid(out)) return fail(kInvalidCodePoint);
        return true;
      }
      if (c == '\\') {
        out.append(s_ + start, i_ - start);
        ++i_;
        if (!parse_escape(out)) return false;
        start = i_;
        continue;
      }
      ++i_;
      return fail(kControlCharacter);
    }
  }

  static bool is_digit(char c) { return c >= '0' && c <= '9'; }
  bool peek_digit() const { return i_ < n_ && is_digit(s_[i_]); }

  // Reads a number's fraction and exponent after its integer digits; `start`
  // is where the number's text (sign included) begins.
  bool parse_float_tail(size_t start, Value& out) {
    if (i_ < n_ && s_[i_] == '.') {
      ++i_;
      // At least one digit must follow the point: "1." is an end of input, "1.x" an invalid
      // number.
      if (!peek_digit()) return i_ < n_ ? peek_error(kInvalidNumber) : peek_error(kEofValue);
      while (peek_digit()) ++i_;
    }
    if (i_ < n_ && (s_[i_] == 'e' || s_[i_] == 'E')) {
      ++i_;
      if (i_ < n_ && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      if (i_ >= n_) return fail(kEofValue);
      if (!is_digit(s_[i_++])) return fail(kInvalidNumber);
      while (peek_digit()) ++i_;
    }
    double v = 0;
    const char* first = s_ + start;
    const char* last = s_ + i_;
    auto res = std::from_chars(first, last, v);
    // from_chars reports too large and too small alike and leaves v untouched. strtod tells them
    // apart: 1e400 becomes infinite and is refused below, while 1e-400 becomes zero or nearly so
    // and is kept.
    if (res.ec == std::errc::result_out_of_range || res.ptr != last) {
      std::string copy(first, last);
      v = std::strtod(copy.c_str(), nullptr);
    }
    if (!std::isfinite(v)) return fail(kNumberOutOfRange);
    out = Value(v);
    return true;
  }

  bool parse_number(bool positive, Value& out) {
    // The start includes the minus sign, so the float conversion sees the whole number.
    const size_t start = positive ? i_ : i_ - 1;
    if (i_ >= n_) return fail(kEofValue);
    char c = s_[i_++];
    uint64_t sig = 0;
    if (c == '0') {
      // No digit may follow a leading zero, so "01" is refused.
      if (peek_digit()) return peek_error(kInvalidNumber);
    } else if (c >= '1' && c <= '9') {
      sig = static_cast<uint64_t>(c - '0');
      while (peek_digit()) {
        uint64_t d = static_cast<uint64_t>(s_[i_] - '0');
        // Tests whether sig * 10 + d would overflow without computing it. 18446744073709551615
        // still fits; with a last digit of 6 the limit drops to 1844674407370955160, one below
        // sig, and the number is read as a float.
        if (sig > (UINT64_MAX - d) / 10) {
          // Beyond 64 bits: the rest is read as a float.
          while (peek_digit()) ++i_;
          return parse_float_tail(start, out);
        }
        sig = sig * 10 + d;
        ++i_;
      }
    } else {
      return fail(kInvalidNumber);
    }
    if (i_ < n_ && (s_[i_] == '.' || s_[i_] == 'e' || s_[i_] == 'E')) return parse_float_tail(start, out);
    // "-0" lands here too and becomes an unsigned zero.
    if (positive || sig == 0) {
      out = Value(static_cast<unsigned long long>(sig));
    } else if (sig <= static_cast<uint64_t>(INT64_MAX) + 1) {
      // Negated in unsigned arithmetic, because the smallest int64_t, -9223372036854775808, has no
      // positive counterpart to negate.
      out = Value::from_int(static_cast<int64_t>(0 - sig));
    } else {
      out = Value(-static_cast<double>(sig));
    }
    return true;
  }

  const char* s_;
  size_t n_;
  size_t i_ = 0;
  int remaining_depth_ = kMaxDepth + 1;
  size_t values_left_;
  // Kept beside the running count only for the error message.
  size_t max_values_;
  // A null message is the spent value budget.
  Failure failure_{kExpectedValue, 0};
};

}  // namespace

// SIZE_MAX amounts to no budget, as every value or key takes at least one byte of text.
Result<Value, ParseError> parse(std::string_view text) { return parse(text, SIZE_MAX); }

Result<Value, ParseError> parse(std::string_view text, size_t max_values) {
  Parser parser(text, max_values);
  Value out;
  if (!parser.run(out)) return err(parser.error());
  return out;
}

}  // namespace slides::json
