#include "vba/frontend/cursor.h"

#include "base/format.h"
#include "base/text.h"
#include "vba/frontend/messages.h"

namespace slides::vba {

bool is_keyword_token(const Token& token, std::string_view word) {
  return token.kind == TokenKind::Keyword && text::ascii_iequals(token.text, word);
}

bool is_word_token(const Token& token, std::string_view word) {
  return (token.kind == TokenKind::Keyword || token.kind == TokenKind::Identifier) &&
         text::ascii_iequals(token.text, word);
}

bool is_operator_token(const Token& token, std::string_view text) {
  return token.kind == TokenKind::Operator && token.text == text;
}

bool TokenCursor::at_keyword(std::string_view word) const {
  return !at_end() && is_keyword_token(tokens[pos], word);
}

bool TokenCursor::at_operator(std::string_view text) const {
  return !at_end() && is_operator_token(tokens[pos], text);
}

bool TokenCursor::eat_word(std::string_view word) {
  if (at_end() || !is_word_token(tokens[pos], word)) return false;
  ++pos;
  return true;
}

bool TokenCursor::eat_keyword(std::string_view word) {
  if (!at_keyword(word)) return false;
  ++pos;
  return true;
}

bool TokenCursor::eat_operator(std::string_view text) {
  if (!at_operator(text)) return false;
  ++pos;
  return true;
}

ParseResult<void> TokenCursor::expect_operator(std::string_view text) {
  if (eat_operator(text)) return {};
  return err(slides::fill(messages::kExpectedToken, text, describe_token()));
}

ParseResult<void> TokenCursor::expect_keyword(std::string_view word) {
  if (eat_keyword(word)) return {};
  return err(slides::fill(messages::kExpectedToken, word, describe_token()));
}

ParseResult<std::string> TokenCursor::expect_name() {
  const Token* t = current();
  if (t && (t->kind == TokenKind::Keyword || t->kind == TokenKind::Identifier ||
            t->kind == TokenKind::BracketedIdentifier)) {
    ++pos;
    return t->text;
  }
  return err(slides::fill(messages::kExpectedName, describe_token()));
}

ParseResult<std::string> TokenCursor::expect_identifier() {
  const Token* t = current();
  if (t && (t->kind == TokenKind::Identifier || t->kind == TokenKind::BracketedIdentifier)) {
    ++pos;
    return t->text;
  }
  return err(slides::fill(messages::kExpectedIdentifier, describe_token()));
}

ParseResult<std::string> TokenCursor::parse_dotted_name() {
  std::string name = SLIDES_TRY(expect_name());
  while (eat_operator(".")) {
    name.push_back('.');
    name += SLIDES_TRY(expect_name());
  }
  return name;
}

std::string TokenCursor::describe_token() const {
  const Token* t = current();
  if (!t) return std::string(messages::kEndOfLine);
  if (t->kind == TokenKind::Unrecognized)
    return slides::fill(messages::kUnrecognizedCharacter, t->text);
  return slides::fill(messages::kQuotedToken, t->text);
}

}  // namespace slides::vba
