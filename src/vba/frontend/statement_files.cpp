// File statements (Open, Close and "Print #" are modelled, the rest named as
// unsupported) and the legacy statements led by an identifier.
#include "base/text.h"
#include "vba/frontend/expression_parser.h"
#include "vba/frontend/messages.h"
#include "vba/frontend/statement_parser.h"

namespace slides::vba {
namespace {

// Any token but a Separator and the operators "!", "(", ".", "=" and ":=".
bool can_start_operand(const Token& token) {
  if (token.kind == TokenKind::Separator) return false;
  if (token.kind != TokenKind::Operator) return true;
  return token.text != "!" && token.text != "(" && token.text != "." && token.text != "=" &&
         token.text != ":=";
}

bool is_input_keyword(const Token& token) { return is_keyword_token(token, "Input"); }

// A Keyword token "As" before the end of the statement, from the cursor on.
bool statement_holds_as(const TokenCursor& cursor) {
  for (size_t i = cursor.pos; i < cursor.tokens.size(); ++i) {
    const Token& t = cursor.tokens[i];
    if (t.kind == TokenKind::Separator) return false;
    if (is_keyword_token(t, "As")) return true;
  }
  return false;
}

ParseResult<LineStatement> parse_open(TokenCursor& cursor) {
  ExprPtr path = SLIDES_TRY(parse_expression(cursor));
  SLIDES_TRY(cursor.expect_keyword("For"));
  bool append;
  if (cursor.eat_word("Output")) {
    append = false;
  } else if (eat_append(cursor)) {
    append = true;
  } else {
    const bool holds_as = statement_holds_as(cursor);
    cursor.skip_to_statement_end();
    if (holds_as) return LineStatement(LineStatement::UnsupportedLine{"Open"});
    return err(std::string(messages::kExpectedOpenAs));
  }
  if (!cursor.eat_keyword("As")) return unsupported_to_statement_end(cursor, "Open");
  cursor.eat_operator("#");
  ExprPtr file_number = SLIDES_TRY(parse_expression(cursor));
  if (!cursor.at_statement_end()) return unsupported_to_statement_end(cursor, "Open");
  return simple_statement(Statement::Open{std::move(path), std::move(file_number), append});
}

ParseResult<LineStatement> parse_close(TokenCursor& cursor) {
  Statement::Close close;
  while (!cursor.at_statement_end()) {
    cursor.eat_operator("#");
    close.file_numbers.push_back(SLIDES_TRY(parse_expression(cursor)));
    if (!cursor.eat_operator(",")) break;
  }
  return simple_statement(std::move(close));
}

ParseResult<LineStatement> parse_print(TokenCursor& cursor) {
  if (!cursor.eat_operator("#")) return unsupported_to_statement_end(cursor, "Print");
  Statement::PrintFile print;
  print.file_number = SLIDES_TRY(parse_expression(cursor));
  SLIDES_TRY(cursor.expect_operator(","));
  while (!cursor.at_statement_end()) {
    PrintItem item{SLIDES_TRY(parse_expression(cursor)), PrintSeparator::NoSeparator};
    const bool more = cursor.eat_operator(";") ? (item.separator = PrintSeparator::Semicolon, true)
                      : cursor.eat_operator(",") ? (item.separator = PrintSeparator::Comma, true)
                                                 : false;
    print.items.push_back(std::move(item));
    if (!more) break;
  }
  return simple_statement(std::move(print));
}

}  // namespace

bool is_file_keyword(std::string_view lower_word) {
  static constexpr std::string_view kWords[] = {"close", "get", "input", "lock",   "open",
                                                "print", "put", "seek",  "unlock", "write"};
  for (std::string_view w : kWords) {
    if (w == lower_word) return true;
  }
  return false;
}

ParseResult<LineStatement> parse_file_statement(TokenCursor& cursor) {
  const std::string keyword = canonical_keyword_spelling(cursor.current()->text);
  ++cursor.pos;
  if (keyword == "Open") return parse_open(cursor);
  if (keyword == "Close") return parse_close(cursor);
  if (keyword == "Print") return parse_print(cursor);
  return unsupported_to_statement_end(cursor, keyword);
}

std::optional<LineStatement> parse_identifier_statement(TokenCursor& cursor) {
  const std::string word = text::ascii_lowercase(cursor.current()->text);
  const Token* next = cursor.peek(1);
  bool matched = false;
  std::string_view name;
  if (word == "line") {
    matched = next && is_input_keyword(*next);
    name = messages::kLineInput;
  } else if (word == "name") {
    if (next && can_start_operand(*next)) {
      TokenCursor rest = cursor;
      rest.pos += 1;
      matched = statement_holds_as(rest);
    }
    name = messages::kNameStatement;
  } else if (word == "error") {
    matched = next && can_start_operand(*next);
    name = messages::kErrorStatement;
  } else if (word == "width") {
    matched = next && is_operator_token(*next, "#");
    name = messages::kWidthStatement;
  }
  if (!matched) return std::nullopt;
  return unsupported_to_statement_end(cursor, name);
}

}  // namespace slides::vba
