// The tokenizer, logical lines and line spans.
#include <gtest/gtest.h>

#include "vba/frontend/tokens.h"

namespace slides::vba {
namespace {

std::string kind_name(TokenKind kind) {
  static const char* const kNames[] = {"kw",  "id", "br",   "num", "str", "date", "rem",
                                       "dir", "op", "cont", "nl",  "sep", "ws",   "bad"};
  return kNames[static_cast<int>(kind)];
}

std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

// "kind:text" per token, blanks shown as "ws".
std::string tokens_of(std::string_view source) {
  std::string out;
  for (const Token& t : tokenize(source)) {
    if (!out.empty()) out += ' ';
    out += kind_name(t.kind);
    if (t.kind != TokenKind::Whitespace) out += ":" + escaped(t.text);
  }
  return out;
}

// The texts of each logical line's tokens, lines separated by " | ".
std::string lines_of(std::string_view source) {
  std::string out;
  for (const LogicalLine& line : split_logical_lines(tokenize(source))) {
    if (!out.empty()) out += " | ";
    std::string texts;
    for (const Token& t : line.tokens) texts += (texts.empty() ? "" : " ") + t.text;
    out += texts;
  }
  return out;
}

TEST(Tokenizer, Lexemes) {
  const struct {
    const char* source;
    const char* tokens;
  } cases[] = {
      {"If x Then y = 1 ' note\r\n",
       "kw:If ws id:x ws kw:Then ws id:y ws op:= ws num:1 ws rem:' note nl:\\r\\n"},
      // Strings: doubled quotes stay inside, an unterminated one stops at the line break.
      {"\"a\"\"b\"", "str:\"a\"\"b\""},
      {"\"abc\nx", "str:\"abc nl:\\n id:x"},
      // Directives only at statement start; dates need a digit; a lone # is an operator.
      {"#If Win64 Then", "dir:#If ws id:Win64 ws kw:Then"},
      {"#End If", "dir:#End If"},
      {"#EndIf", "op:# id:EndIf"},
      {"#Elsewhere", "op:# id:Elsewhere"},
      {"x = #1/2/2020#", "id:x ws op:= ws date:#1/2/2020#"},
      {"x = #a#", "id:x ws op:= ws op:# id:a#"},
      {"Print #1, x", "kw:Print ws op:# num:1 op:, ws id:x"},
      {"Close #1, #2", "kw:Close ws op:# num:1 op:, ws op:# num:2"},
      {"Print #1, #1/2/2020 #", "kw:Print ws op:# num:1 op:, ws date:#1/2/2020 #"},
      {"x = #12:30 PM#", "id:x ws op:= ws date:#12:30 PM#"},
      {"x: #If", "id:x sep:: ws dir:#If"},
      // Numbers: radix forms, fractions, exponents and suffixes.
      {"&HFF&", "num:&HFF&"},
      {"&H ", "op:& id:H ws"},
      {"&O78", "num:&O7 num:8"},
      {"1.5E+3#", "num:1.5E+3#"},
      {".5", "num:.5"},
      {"3% 12^", "num:3% ws num:12^"},
      {"1E+", "num:1 id:E op:+"},
      {"1.", "num:1 op:."},
      // Words: suffixes make identifiers, keywords are case-insensitive.
      {"Left$(s, 1)", "id:Left$ op:( id:s op:, ws num:1 op:)"},
      {"rs!Name", "id:rs! id:Name"},
      {"Date$ DIM", "id:Date$ ws kw:DIM"},
      {"[Big Value]", "br:[Big Value]"},
      {"[open\n", "op:[ kw:open nl:\\n"},
      {"a:=1", "id:a op::= num:1"},
      {"a: b", "id:a sep:: ws id:b"},
      {"a<=b<>c>=d=<e", "id:a op:<= id:b op:<> id:c op:>= id:d op:= op:< id:e"},
      {"`]", "bad:` bad:]"},
      {"é = 1", "id:é ws op:= ws num:1"},
      // Rem is a comment only at statement start.
      {"rem hello", "rem:rem hello"},
      {"x: Rem hi", "id:x sep:: ws rem:Rem hi"},
      {"x = rem", "id:x ws op:= ws kw:rem"},
      // Continuations need a blank before the underscore.
      {"x = 1 _\r\n+ 2", "id:x ws op:= ws num:1 cont: _\\r\\n op:+ ws num:2"},
      {"x = 1_\n+ 2", "id:x ws op:= ws num:1 op:_ nl:\\n op:+ ws num:2"},
      {"x _", "id:x cont: _"},
      // A comment line ending in " _" carries the comment over the line break.
      {"' a _\nb\nc", "rem:' a _\\nb nl:\\n id:c"},
  };
  for (const auto& c : cases) EXPECT_EQ(tokens_of(c.source), c.tokens) << c.source;
}

TEST(Tokenizer, Positions) {
  // The first token with the text, by line, column (in characters) and byte offset.
  const struct {
    const char* source;
    const char* text;
    uint32_t line, column;
    uint64_t offset;
  } cases[] = {
      {"If x Then y = 1", "Then", 1, 6, 5},
      {"é = 1", "=", 1, 3, 3},
      {"a\r\n  é = 2", "2", 2, 7, 10},
      {"a _\r\n  b", "b", 2, 3, 7},
      // The continued comment covers lines 2 and 3; what follows its break is on line 4.
      {"x\n' a _\nb\nz", "z", 4, 1, 10},
      {"x = \"a\nb", "b", 2, 1, 7},
  };
  for (const auto& c : cases) {
    bool found = false;
    for (const Token& t : tokenize(c.source)) {
      if (t.text != c.text) continue;
      EXPECT_EQ(t.line, c.line) << c.source;
      EXPECT_EQ(t.column, c.column) << c.source;
      EXPECT_EQ(t.offset, c.offset) << c.source;
      found = true;
      break;
    }
    EXPECT_TRUE(found) << c.source;
  }
}

TEST(Tokenizer, LogicalLines) {
  const struct {
    const char* source;
    const char* lines;
  } cases[] = {
      {"", ""},
      {"If x Then y = 1 ' note\r\n", "If x Then y = 1"},
      {"x = 1 _\r\n+ 2", "x = 1 + 2"},
      {"x = 1_\n+ 2", "x = 1 _ | + 2"},
      {"a\n\n' c\nb", "a |  |  | b"},
      {"a : b\n", "a : b"},
      {"a\n   ", "a | "},
  };
  for (const auto& c : cases) EXPECT_EQ(lines_of(c.source), c.lines) << c.source;
}

TEST(Tokenizer, LogicalLineRanges) {
  // A line continued over physical lines 2 to 4, then a line without a final break.
  const std::vector<LogicalLine> lines =
      split_logical_lines(tokenize("a\nb _\n c _\n d\n ' only a comment\ne"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(std::make_pair(lines[0].first_line, lines[0].last_line), std::make_pair(1u, 1u));
  EXPECT_EQ(std::make_pair(lines[1].first_line, lines[1].last_line), std::make_pair(2u, 4u));
  EXPECT_EQ(std::make_pair(lines[2].first_line, lines[2].last_line), std::make_pair(5u, 5u));
  EXPECT_TRUE(lines[2].tokens.empty());
  EXPECT_EQ(std::make_pair(lines[3].first_line, lines[3].last_line), std::make_pair(6u, 6u));
}

TEST(Tokenizer, LineSpans) {
  const std::vector<LogicalLine> lines =
      split_logical_lines(tokenize("  x = \"é\" _\n  + 1\n\nDim a"));
  const std::vector<std::optional<LineSpan>> spans = logical_line_spans(lines);
  ASSERT_EQ(spans.size(), 3u);
  // The width runs to the end of the last token on the line's first physical line.
  EXPECT_EQ(spans[0], (LineSpan{2, 1, 3, 7}));
  EXPECT_FALSE(spans[1].has_value());
  EXPECT_EQ(spans[2], (LineSpan{20, 4, 1, 5}));
}

TEST(Tokenizer, ArbitraryBytesNeverFailAndCoverTheText) {
  // Every byte lands in exactly one token, in order, whatever the input.
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  bytes += "[[[[#\"#&H&O:=_ _\r";
  size_t offset = 0;
  for (const Token& t : tokenize(bytes)) {
    EXPECT_EQ(t.offset, offset);
    EXPECT_EQ(bytes.substr(t.offset, t.text.size()), t.text);
    offset += t.text.size();
  }
  EXPECT_EQ(offset, bytes.size());
}

}  // namespace
}  // namespace slides::vba
