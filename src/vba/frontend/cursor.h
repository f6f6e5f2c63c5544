// The cursor over the tokens of one logical line, shared by every statement
// parser and the expression parser.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"
#include "vba/frontend/tokens.h"

namespace slides::vba {

// What every parse operation gives: its value, or a message without position.
template <class T>
using ParseResult = Result<T, std::string>;

// A token is consumed only once accepted, so after a failure the cursor stands
// on the token that caused it.
struct TokenCursor {
  std::span<const Token> tokens;
  size_t pos = 0;
  // How deep the expression parser has recursed, and how many single-line Ifs
  // enclose the statement being parsed.
  uint32_t depth = 0;
  uint32_t statement_depth = 0;

  bool at_end() const { return pos >= tokens.size(); }
  // The current token, or null at the end.
  const Token* current() const { return at_end() ? nullptr : &tokens[pos]; }
  // The token `ahead` places after the current one, or null.
  const Token* peek(size_t ahead) const {
    return pos + ahead < tokens.size() ? &tokens[pos + ahead] : nullptr;
  }
  // The end of the statement: past the last token or on a Separator.
  bool at_statement_end() const { return at_end() || tokens[pos].kind == TokenKind::Separator; }
  // Moves to the next Separator (not consumed) or the end of the line.
  void skip_to_statement_end() {
    while (!at_statement_end()) ++pos;
  }

  // The current token is the keyword `word`, compared ignoring ASCII case.
  bool at_keyword(std::string_view word) const;
  // The current token is an Operator token whose text is `text`.
  bool at_operator(std::string_view text) const;
  bool eat_keyword(std::string_view word);
  // Moves past a Keyword or Identifier token reading `word`.
  bool eat_word(std::string_view word);
  bool eat_operator(std::string_view text);
  ParseResult<void> expect_operator(std::string_view text);
  ParseResult<void> expect_keyword(std::string_view word);
  // A Keyword, Identifier or BracketedIdentifier token's text.
  ParseResult<std::string> expect_name();
  // An Identifier or BracketedIdentifier token's text.
  ParseResult<std::string> expect_identifier();
  // Names joined by ".": "Scripting.Dictionary".
  ParseResult<std::string> parse_dotted_name();
  // The text that fills the "found {}" placeholders for the current token.
  std::string describe_token() const;
};

// Token tests: a Keyword token reading `word` (ASCII case ignored); a Keyword or
// Identifier token reading `word` (for words outside the keyword table, such as
// PtrSafe, Alias, Output, Append, Error); an Operator token whose text is `text`.
bool is_keyword_token(const Token& token, std::string_view word);
bool is_word_token(const Token& token, std::string_view word);
bool is_operator_token(const Token& token, std::string_view text);

}  // namespace slides::vba
