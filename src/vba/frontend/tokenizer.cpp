// The tokenizer: one left-to-right pass over the module text, then the grouping
// of tokens into logical lines and the position of each line.
#include <algorithm>
#include <array>

#include "base/text.h"
#include "vba/frontend/tokens.h"

namespace slides::vba {
namespace {

// find_keyword returns views into this table, so the spelling here is the canonical one whatever
// case the source uses, and the views stay valid for the whole run.
constexpr std::array<std::string_view, 112> kKeywords = {
    "AddressOf", "And",        "As",      "Attribute", "Boolean",    "ByRef",    "ByVal",
    "Byte",      "Call",       "Case",    "Close",     "Const",      "Currency", "Date",
    "Decimal",   "Declare",    "DefBool", "DefByte",   "DefCur",     "DefDate",  "DefDbl",
    "DefInt",    "DefLng",     "DefObj",  "DefSng",    "DefStr",     "DefVar",   "Dim",
    "Do",        "Double",     "Each",    "Else",      "ElseIf",     "Empty",    "End",
    "Enum",      "Eqv",        "Erase",   "Event",     "Exit",       "False",    "For",
    "Friend",    "Function",   "Get",     "Global",    "GoSub",      "GoTo",     "If",
    "Imp",       "Implements", "In",      "Input",     "Integer",    "Is",       "Let",
    "Lib",       "Like",       "Lock",    "Long",      "LongLong",   "LongPtr",  "Loop",
    "LSet",      "Me",         "Mod",     "New",       "Next",       "Not",      "Nothing",
    "Null",      "On",         "Open",    "Option",    "Optional",   "Or",       "ParamArray",
    "Preserve",  "Print",      "Private", "Property",  "Public",     "Put",      "RaiseEvent",
    "ReDim",     "Rem",        "Resume",  "Return",    "RSet",       "Seek",     "Select",
    "Set",       "Single",     "Static",  "Step",      "Stop",       "String",   "Sub",
    "Then",      "To",         "True",    "Type",      "TypeOf",     "Unlock",   "Until",
    "Variant",   "Wend",       "While",   "With",      "WithEvents", "Write",    "Xor",
};

// Setting bit 0x20 folds upper case onto lower: 'A' (0x41) becomes 'a' (0x61). Bytes from 0x80 up
// keep their high bit and so fall outside the range.
bool is_ascii_letter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool is_blank(unsigned char c) { return c == ' ' || c == '\t'; }
bool is_break(unsigned char c) { return c == '\r' || c == '\n'; }
// Counting every byte from 0x80 up as part of a word keeps a multi-byte UTF-8 character inside one
// token.
bool is_word_byte(unsigned char c) {
  return is_ascii_letter(c) || is_digit(c) || c == '_' || c >= 0x80;
}
bool is_hex_digit(unsigned char c) {
  return is_digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}

}  // namespace

// Each call to next() runs step(), which picks a scanner by the first character; the scanner finds
// the token's end and calls emit() once. The tokens cover the text without gaps, so joining their
// texts gives the input back. The text is held as a view and must outlive the tokenizer.
class Tokenizer {
 public:
  explicit Tokenizer(std::string_view text) : text_(text) {}

  // The next token into `out`; false at the end of the text.
  bool next(Token& out) {
    if (pos_ >= text_.size()) return false;
    out_ = &out;
    step();
    // Must follow step(), because the column count reads the text that emit() has just stored.
    assign_column(out);
    return true;
  }

 private:
  // Reading past the end gives 0, which lets the scanners look ahead without bounds checks. A NUL
  // byte in the text also reads as 0, so loops that run up to a line's end test has() as well.
  unsigned char at(size_t i) const { return i < text_.size() ? text_[i] : 0; }
  bool has(size_t i) const { return i < text_.size(); }

  // The length of the line break at `i` (CR LF, CR or LF), or 0.
  size_t break_length(size_t i) const {
    if (!has(i)) return 0;
    if (text_[i] == '\n') return 1;
    if (text_[i] == '\r') return at(i + 1) == '\n' ? 2 : 1;
    return 0;
  }

  // Text, offset and line are stored before pos_ and line_ move on, so a token that spans several
  // lines carries the line it starts on. `end` must lie beyond pos_, or next() would return tokens
  // forever.
  void emit(TokenKind kind, size_t end, uint32_t lines_swallowed = 0) {
    out_->text.assign(text_.substr(pos_, end - pos_));
    out_->offset = pos_;
    out_->line = line_;
    out_->kind = kind;
    pos_ = end;
    line_ += lines_swallowed;
  }

  void step() {
    const unsigned char c = text_[pos_];
    if (is_blank(c)) return blanks();
    if (is_break(c)) {
      emit(TokenKind::Newline, pos_ + break_length(pos_), 1);
      statement_start_ = true;
      return;
    }
    if (c == '"') return string_literal();
    if (c == '#') return hash();
    if (c == '&') return ampersand();
    if (c == '\'') return remark(pos_);
    // A point starts a number only when a digit follows: ".5" is one Number, while ".Name" gives
    // an Operator and then a word.
    if (is_digit(c) || (c == '.' && is_digit(at(pos_ + 1)))) return number();
    if (c == '[') return bracket();
    if (is_ascii_letter(c) || c >= 0x80) return word();
    if (c == ':') {
      // ":=" binds a named argument and stays inside the statement; a lone ":" ends the statement,
      // so "Rem" or a directive may follow it.
      if (at(pos_ + 1) == '=') {
        emit(TokenKind::Operator, pos_ + 2);
        statement_start_ = false;
      } else {
        emit(TokenKind::Separator, pos_ + 1);
        statement_start_ = true;
      }
      return;
    }
    operator_or_unrecognized(c);
  }

  // A run of blanks, or a line continuation: blanks, "_", blanks, line break.
  void blanks() {
    size_t end = pos_;
    while (is_blank(at(end))) ++end;
    if (at(end) == '_') {
      size_t after = end + 1;
      while (is_blank(at(after))) ++after;
      // The end of the text serves as well as a break here; break_length is then 0. If anything
      // else follows the "_", only the blanks before it are emitted and the "_" becomes a token of
      // its own.
      if (!has(after) || is_break(at(after))) {
        emit(TokenKind::LineContinuation, after + break_length(after), 1);
        return;
      }
    }
    emit(TokenKind::Whitespace, end);
  }

  // A doubled quote stands for a quote inside the literal, so "a""b" is one token of six
  // characters. An unclosed literal stops before the line break, which leaves the Newline token
  // intact.
  void string_literal() {
    size_t i = pos_ + 1;
    while (has(i) && !is_break(at(i))) {
      if (at(i) == '"') {
        if (at(i + 1) == '"') {
          i += 2;
          continue;
        }
        ++i;
        break;
      }
      ++i;
    }
    emit(TokenKind::StringLiteral, i);
    statement_start_ = false;
  }

  // A directive word after "#" at statement start, or nothing.
  size_t directive_length() const {
    static constexpr std::string_view kWords[] = {"End If", "ElseIf", "Else", "Const", "If"};
    const std::string_view rest = text_.substr(pos_ + 1);
    for (std::string_view word : kWords) {
      if (rest.size() < word.size() || !text::ascii_iequals(rest.substr(0, word.size()), word)) {
        continue;
      }
      // The directive must end where the word ends, otherwise "#Iffy" would be cut as "#If".
      if (rest.size() > word.size() && is_word_byte_ascii(rest[word.size()])) continue;
      // The extra 1 is the "#" itself, so "#If" gives 3. The condition after it is tokenized as
      // ordinary code.
      return 1 + word.size();
    }
    return 0;
  }
  static bool is_word_byte_ascii(unsigned char c) {
    return is_ascii_letter(c) || is_digit(c) || c == '_';
  }

  // Tries a directive, then a date, and otherwise emits the "#" alone, so that whatever the date
  // scan looked at is tokenized in the normal way.
  void hash() {
    if (statement_start_) {
      if (size_t length = directive_length()) {
        emit(TokenKind::Directive, pos_ + length);
        statement_start_ = false;
        return;
      }
    }
    bool digit = false;
    unsigned char last = 0;  // the last non-blank character inside
    for (size_t i = pos_ + 1; has(i); ++i) {
      const unsigned char c = at(i);
      // Stopping at a quote keeps the scan out of string literals: in «Print #1, "a#"» it would
      // otherwise meet the second "#" right after a letter and take «#1, "a#» for a date.
      if (is_break(c) || c == '"') break;
      if (c == '#') {
        // A date ends in a digit or a letter («#1/2/2020#», «#1:30 PM#»), never in
        // a separator: «Close #1, #2» holds two file numbers, not «#1, #».
        if (i > pos_ + 1 && digit && (is_digit(last) || is_ascii_letter(last) || last >= 0x80)) {
          emit(TokenKind::DateLiteral, i + 1);
          statement_start_ = false;
          return;
        }
        break;
      }
      digit = digit || is_digit(c);
      if (!is_blank(c)) last = c;
    }
    emit(TokenKind::Operator, pos_ + 1);
    statement_start_ = false;
  }

  void ampersand() {
    const unsigned char radix = at(pos_ + 1) | 0x20;
    size_t i = pos_ + 2;
    if (radix == 'h') {
      while (is_hex_digit(at(i))) ++i;
    } else if (radix == 'o') {
      while (at(i) >= '0' && at(i) <= '7') ++i;
    }
    // At least one digit must follow the radix letter. "&HFF&" is a single Number with its type
    // suffix, while "&O8" has no octal digit and yields the operator "&" followed by a word.
    if ((radix == 'h' || radix == 'o') && i > pos_ + 2) {
      if (at(i) == '%' || at(i) == '&' || at(i) == '^') ++i;
      emit(TokenKind::Number, i);
    } else {
      emit(TokenKind::Operator, pos_ + 1);
    }
    statement_start_ = false;
  }

  void number() {
    size_t i = pos_;
    while (is_digit(at(i))) ++i;
    // The point is taken only with a digit after it, so "1." leaves the point as an Operator. For
    // ".5" the loop above takes nothing and this branch does the work.
    if (at(i) == '.' && is_digit(at(i + 1))) {
      ++i;
      while (is_digit(at(i))) ++i;
    }
    if ((at(i) | 0x20) == 'e') {
      // The exponent is scanned with a separate index and accepted only if it has a digit: "2E-3"
      // is one Number, but "1e+" falls back to "1".
      size_t e = i + 1;
      if (at(e) == '+' || at(e) == '-') ++e;
      if (is_digit(at(e))) {
        while (is_digit(at(e))) ++e;
        i = e;
      }
    }
    static constexpr std::string_view kSuffixes = "!#%&@^";
    if (has(i) && kSuffixes.find(static_cast<char>(at(i))) != std::string_view::npos) ++i;
    emit(TokenKind::Number, i);
    statement_start_ = false;
  }

  void bracket() {
    // A scan that met no "]" before the line's end tells the same for every later
    // "[" of that line, so each line is scanned once.
    if (pos_ >= no_bracket_before_) {
      size_t i = pos_ + 1;
      while (has(i) && !is_break(at(i)) && at(i) != ']') ++i;
      if (at(i) == ']' && has(i)) {
        emit(TokenKind::BracketedIdentifier, i + 1);
        statement_start_ = false;
        return;
      }
      // Holds the offset where the failed scan stopped. For "[[[" at offsets 0 to 2 the first scan
      // stores 3, and the other two become operators without scanning; otherwise a line full of
      // "[" would cost quadratic time.
      no_bracket_before_ = i;
    }
    emit(TokenKind::Operator, pos_ + 1);
    statement_start_ = false;
  }

  void word() {
    size_t end = pos_;
    while (has(end) && is_word_byte(at(end))) ++end;
    const std::string_view w = text_.substr(pos_, end - pos_);
    // The whole word is compared, so "Remark" stays an identifier. Away from a statement start,
    // "Rem" is an ordinary keyword token.
    if (statement_start_ && text::ascii_iequals(w, "Rem")) return remark(pos_);
    TokenKind kind = find_keyword(w) ? TokenKind::Keyword : TokenKind::Identifier;
    static constexpr std::string_view kSuffixes = "!#$%&@";
    // A type suffix turns even a keyword into an identifier: "Date" is a Keyword, "Date$" an
    // Identifier. "^" is not in this set, so "x^2" splits at the operator.
    if (has(end) && kSuffixes.find(text_[end]) != std::string_view::npos) {
      ++end;
      kind = TokenKind::Identifier;
    }
    emit(kind, end);
    statement_start_ = false;
  }

  // A comment from `start` to the end of the logical line: a physical line that
  // ends in a blank and "_" carries it over its line break. The flag at
  // statement start is left as it was.
  void remark(size_t start) {
    size_t end = start;
    uint32_t swallowed = 0;
    for (;;) {
      const size_t segment = end;
      while (has(end) && !is_break(at(end))) ++end;
      size_t last = end;
      while (last > segment && is_blank(at(last - 1))) --last;
      // The length test keeps the look at last - 2 within the current physical line. With "' note
      // _", a break and "more", both lines form one Remark and `swallowed` is 1.
      const bool continued =
          last - segment >= 2 && at(last - 1) == '_' && is_blank(at(last - 2)) && has(end);
      if (!continued) break;
      end += break_length(end);
      ++swallowed;
    }
    // The final break is left out, so a Newline token still follows and closes the logical line.
    emit(TokenKind::Remark, end, swallowed);
  }

  void operator_or_unrecognized(unsigned char c) {
    static constexpr std::string_view kSingle = "!$%()*+,-./;<=>?@\\^_";
    statement_start_ = false;
    if (c == '<' && (at(pos_ + 1) == '=' || at(pos_ + 1) == '>')) {
      return emit(TokenKind::Operator, pos_ + 2);
    }
    if (c == '>' && at(pos_ + 1) == '=') return emit(TokenKind::Operator, pos_ + 2);
    if (kSingle.find(static_cast<char>(c)) != std::string_view::npos) {
      return emit(TokenKind::Operator, pos_ + 1);
    }
    // Bytes from 0x80 up went to word() already, so this single byte is ASCII and no UTF-8
    // character is split.
    emit(TokenKind::Unrecognized, pos_ + 1);
  }

  // Columns count characters from the last line break before each token.
  void assign_column(Token& token) {
    token.column = column_;
    const size_t last_break = token.text.find_last_of("\r\n");
    if (last_break == std::string::npos) {
      column_ += count_characters(token.text);
    } else {
      // Applies to Newline, LineContinuation and continued Remark tokens. After a plain Newline
      // nothing follows the break and the column is 1; after a remark whose last line is "bc" it
      // is 3.
      column_ = 1 + count_characters(std::string_view(token.text).substr(last_break + 1));
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
  uint32_t line_ = 1;
  // True at the start of the text and after a Newline or ":" separator. Blanks, continuations and
  // remarks keep it; other tokens clear it.
  bool statement_start_ = true;
  size_t no_bracket_before_ = 0;
  uint32_t column_ = 1;
  Token* out_ = nullptr;
};

std::optional<std::string_view> find_keyword(std::string_view word) {
  // These bounds are the shortest and longest entries of kKeywords ("As", "Implements"); a keyword
  // outside them would never be found unless they are widened too.
  if (word.size() < 2 || word.size() > 10) return std::nullopt;
  for (std::string_view keyword : kKeywords) {
    if (keyword.size() == word.size() && text::ascii_iequals(keyword, word)) return keyword;
  }
  return std::nullopt;
}

uint32_t count_characters(std::string_view utf8) {
  uint32_t count = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "é" (C3 A9) counts once.
  for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
  return count;
}

std::vector<Token> tokenize(std::string_view text) {
  std::vector<Token> tokens;
  Tokenizer tokenizer(text);
  // One Token serves the whole loop: although it is moved from each time, next() sets all its
  // fields again.
  Token token;
  while (tokenizer.next(token)) tokens.push_back(std::move(token));
  return tokens;
}

bool LineGrouper::add(Token&& token, LogicalLine& done) {
  if (fresh_) {
    // Taken from whatever token comes first, blanks and remarks included. A continuation does not
    // set fresh_ again, so the joined lines keep the opening line's number.
    current_.first_line = token.line;
    fresh_ = false;
  }
  last_token_line_ = token.line;
  switch (token.kind) {
    case TokenKind::Whitespace:
    case TokenKind::Remark:
    case TokenKind::LineContinuation:
      // Marks the line as begun though no token is kept, so a last line holding only a comment is
      // still delivered by finish().
      started_ = true;
      return false;
    case TokenKind::Newline:
      current_.last_line = token.line;
      // An empty physical line also closes here and yields a LogicalLine without tokens.
      close(done);
      return true;
    default:
      current_.last_line = token.line;
      current_.tokens.push_back(std::move(token));
      started_ = true;
      return false;
  }
}

bool LineGrouper::finish(LogicalLine& done) {
  // A text that ends in a break has nothing open, so "a" plus a break gives one line, not an extra
  // empty one.
  if (!started_) return false;
  current_.last_line = last_token_line_;
  close(done);
  return true;
}

// Hands the current line over; the caller's old token list is reused for the
// next line, so reading line after line allocates little.
void LineGrouper::close(LogicalLine& done) {
  // The line numbers swapped in are stale, but add() sets first_line on the next token, and
  // last_line is set before every close.
  std::swap(done, current_);
  current_.tokens.clear();
  started_ = false;
  fresh_ = true;
}

// The tokenizer keeps only a view, so the text must outlive the reader.
LogicalLineReader::LogicalLineReader(std::string_view text)
    : tokenizer_(std::make_unique<Tokenizer>(text)) {}
// Defined here because the header only forward-declares Tokenizer, and unique_ptr needs the
// complete type to delete it.
LogicalLineReader::~LogicalLineReader() = default;

bool LogicalLineReader::next(LogicalLine& line) {
  Token token;
  while (tokenizer_->next(token)) {
    if (grouper_.add(std::move(token), line)) return true;
  }
  // Closing clears started_, so further calls after the last line keep returning false.
  return grouper_.finish(line);
}

std::vector<LogicalLine> split_logical_lines(std::vector<Token> tokens) {
  std::vector<LogicalLine> lines;
  LineGrouper grouper;
  LogicalLine line;
  for (Token& token : tokens) {
    // `line` may be moved from when it is passed in again; close() swaps it into the grouper and
    // clears its token list, so no old tokens leak into the next line.
    if (grouper.add(std::move(token), line)) lines.push_back(std::move(line));
  }
  if (grouper.finish(line)) lines.push_back(std::move(line));
  return lines;
}

std::optional<LineSpan> logical_line_span(const LogicalLine& line) {
  if (line.tokens.empty()) return std::nullopt;
  const Token& first = line.tokens.front();
  const Token* last = &first;
  for (const Token& token : line.tokens) {
    if (token.line == first.line) last = &token;
  }
  // For "  x = 1 + _" continued on the next line, the first token is at column 3 and the "+" at
  // column 9, so the width is 9 - 3 + 1 = 7.
  const uint32_t width = last->column - first.column + count_characters(last->text);
  return LineSpan{first.offset, first.line, first.column, width};
}

// The result has one entry per input line at the same index, with an empty entry for a line
// without tokens.
std::vector<std::optional<LineSpan>> logical_line_spans(const std::vector<LogicalLine>& lines) {
  std::vector<std::optional<LineSpan>> spans;
  spans.reserve(lines.size());
  for (const LogicalLine& line : lines) spans.push_back(logical_line_span(line));
  return spans;
}

}  // namespace slides::vba
