// The lexemes of a VBA module's text and its logical lines.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace slides::vba {

// The kinds of lexeme; the numeric values are the order of the enumeration.
enum class TokenKind : uint8_t {
  Keyword = 0,
  Identifier = 1,
  BracketedIdentifier = 2,
  Number = 3,
  StringLiteral = 4,
  DateLiteral = 5,
  Remark = 6,
  Directive = 7,
  Operator = 8,
  LineContinuation = 9,
  Newline = 10,
  Separator = 11,
  Whitespace = 12,
  Unrecognized = 13,
};

// One lexeme: an owned copy of the source slice it covers.
struct Token {
  std::string text;
  uint64_t offset = 0;  // byte offset of the first byte in the module text
  uint32_t line = 1;    // 1-based physical line where the token starts
  uint32_t column = 1;  // 1-based column, in characters (Unicode scalar values)
  TokenKind kind = TokenKind::Unrecognized;

  bool operator==(const Token&) const = default;
};

// Physical lines joined by continuations, without blanks, comments and breaks.
struct LogicalLine {
  std::vector<Token> tokens;  // Separator tokens stay
  uint32_t first_line = 1;    // line of the first token of the opening physical line
  uint32_t last_line = 1;     // line of the closing Newline, or of the last token

  bool operator==(const LogicalLine&) const = default;
};

// Where a logical line starts: its first token's position and the width, in
// characters, up to the end of the last token that starts on the same physical line.
struct LineSpan {
  uint64_t offset = 0;
  uint32_t line = 1;
  uint32_t column = 1;
  uint32_t width = 0;

  bool operator==(const LineSpan&) const = default;
};

// Cuts the whole module text into tokens, whitespace and line breaks included;
// never fails (characters it cannot place become Unrecognized tokens).
std::vector<Token> tokenize(std::string_view text);

// Groups tokens into logical lines: one per physical line break, continuations
// joined, Whitespace, Remark, LineContinuation and Newline tokens dropped.
std::vector<LogicalLine> split_logical_lines(std::vector<Token> tokens);

// Where each logical line starts; absent for a line without tokens.
std::vector<std::optional<LineSpan>> logical_line_spans(const std::vector<LogicalLine>& lines);
std::optional<LineSpan> logical_line_span(const LogicalLine& line);

// Groups tokens into logical lines one token at a time (split_logical_lines
// does it for a whole list).
class LineGrouper {
 public:
  // Takes the next token; true when it closed a line, which is moved into `done`.
  bool add(Token&& token, LogicalLine& done);
  // After the last token: true when an unclosed line remains, moved into `done`.
  bool finish(LogicalLine& done);

 private:
  void close(LogicalLine& done);

  LogicalLine current_;
  bool started_ = false;
  bool fresh_ = true;  // no token seen since the last close
  uint32_t last_token_line_ = 1;
};

class Tokenizer;

// The logical lines of a module's text one at a time, as tokenize and
// split_logical_lines would give them, without holding every token at once.
class LogicalLineReader {
 public:
  explicit LogicalLineReader(std::string_view text);
  ~LogicalLineReader();
  bool next(LogicalLine& line);

 private:
  std::unique_ptr<Tokenizer> tokenizer_;
  LineGrouper grouper_;
};

// The keyword table: the canonical spelling of `word` when it is a keyword
// (compared ignoring ASCII case), otherwise nothing.
std::optional<std::string_view> find_keyword(std::string_view word);

// The number of characters (Unicode scalar values) in a UTF-8 text.
uint32_t count_characters(std::string_view utf8);

}  // namespace slides::vba
