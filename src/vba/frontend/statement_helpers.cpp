// The small operations that every statement parser shares.
#include <array>

#include "base/format.h"
#include "base/text.h"
#include "vba/frontend/expression_parser.h"
#include "vba/frontend/messages.h"
#include "vba/frontend/statement_parser.h"

namespace slides::vba {
namespace {

constexpr std::array<std::string_view, 17> kUnsupportedKeywords = {
    "GoSub",   "LSet",   "RSet",   "Stop",   "Return", "AddressOf", "DefBool", "DefByte", "DefCur",
    "DefDate", "DefDbl", "DefInt", "DefLng", "DefObj", "DefSng",    "DefStr",  "DefVar",
};

}  // namespace

ParseResult<LineStatement> parse_block_start(TokenCursor& cursor, BlockStart kind) {
  std::string name = SLIDES_TRY(cursor.expect_identifier());
  cursor.skip_to_statement_end();
  if (kind == BlockStart::Enum) return LineStatement(LineStatement::EnumStart{std::move(name)});
  return LineStatement(LineStatement::TypeStart{std::move(name)});
}

ParseResult<Parameter> parse_parameter(TokenCursor& cursor) {
  Parameter p;
  while (true) {
    if (cursor.eat_keyword("Optional")) {
      p.optional = true;
    } else if (cursor.eat_keyword("ByVal")) {
      p.passing = ArgPassing::ByVal;
    } else if (cursor.eat_keyword("ByRef")) {
      p.passing = ArgPassing::ByRef;
    } else if (cursor.eat_keyword("ParamArray")) {
      p.param_array = true;
    } else {
      break;
    }
  }
  p.name = SLIDES_TRY(cursor.expect_identifier());
  if (cursor.eat_operator("(")) {
    SLIDES_TRY(cursor.expect_operator(")"));
    p.is_array = true;
  }
  if (cursor.eat_keyword("As")) p.type = SLIDES_TRY(parse_type_clause(cursor));
  if (cursor.eat_operator("=")) p.default_value = SLIDES_TRY(parse_expression(cursor));
  return p;
}

ParseResult<TypeClause> parse_type_clause(TokenCursor& cursor) {
  TypeClause clause;
  clause.is_new = cursor.eat_keyword("New");
  clause.type_name = SLIDES_TRY(cursor.parse_dotted_name());
  if (text::ascii_iequals(clause.type_name, "String") && cursor.eat_operator("*")) {
    clause.fixed_length = SLIDES_TRY(parse_expression(cursor));
  }
  if (cursor.eat_operator("(")) {
    if (!cursor.eat_operator(")")) return err(std::string(messages::kExpectedArrayTypeClose));
    clause.is_array = true;
  }
  return clause;
}

ParseResult<std::vector<DeclaredBound>> parse_bound_list(TokenCursor& cursor) {
  SLIDES_TRY(cursor.expect_operator("("));
  std::vector<DeclaredBound> bounds;
  if (!cursor.at_operator(")")) {
    do {
      ExprPtr first = SLIDES_TRY(parse_expression(cursor));
      if (cursor.eat_keyword("To")) {
        ExprPtr second = SLIDES_TRY(parse_expression(cursor));
        bounds.push_back(DeclaredBound{std::move(second), std::move(first)});
      } else {
        bounds.push_back(DeclaredBound{std::move(first), nullptr});
      }
    } while (cursor.eat_operator(","));
  }
  SLIDES_TRY(cursor.expect_operator(")"));
  return bounds;
}

ParseResult<ExprPtr> parse_reference(TokenCursor& cursor) {
  const Token* t = cursor.current();
  ExprPtr start;
  if (t && (t->kind == TokenKind::Identifier || t->kind == TokenKind::BracketedIdentifier)) {
    start = make_expression(Expression::Name{t->text});
    ++cursor.pos;
  } else if (cursor.eat_keyword("Me")) {
    start = make_expression(Expression::Me{});
  } else if (cursor.eat_operator(".")) {
    start = make_expression(Expression::Member{nullptr, SLIDES_TRY(cursor.expect_name())});
  } else if (cursor.eat_operator("!")) {
    start = make_expression(Expression::Bang{nullptr, SLIDES_TRY(cursor.expect_name())});
  } else {
    return err(slides::fill(messages::kExpectedName, cursor.describe_token()));
  }
  return parse_postfix_parts(cursor, std::move(start));
}

ParseResult<std::string> parse_string_after(TokenCursor& cursor, std::string_view keyword) {
  const Token* t = cursor.current();
  if (!t || t->kind != TokenKind::StringLiteral) {
    return err(slides::fill(messages::kExpectedString, keyword, cursor.describe_token()));
  }
  ++cursor.pos;
  std::string_view inner = t->text;
  if (inner.size() > 1 && inner.front() == '"' && inner.back() == '"') {
    inner = inner.substr(1, inner.size() - 2);
  }
  std::string contents;
  for (size_t i = 0; i < inner.size(); ++i) {
    contents.push_back(inner[i]);
    if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"') ++i;
  }
  return contents;
}

std::string normalize_line_number(std::string_view text) {
  std::string_view digits = text::trim(text);
  while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
  return digits.empty() ? std::string("0") : std::string(digits);
}

bool eat_append(TokenCursor& cursor) { return cursor.eat_word("Append"); }

LineStatement unsupported_to_statement_end(TokenCursor& cursor, std::string_view text) {
  cursor.skip_to_statement_end();
  return LineStatement(LineStatement::UnsupportedLine{std::string(text)});
}

std::string canonical_keyword_spelling(std::string_view word) {
  return std::string(find_keyword(word).value_or(word));
}

bool is_unsupported_keyword(std::string_view word) {
  for (std::string_view keyword : kUnsupportedKeywords) {
    if (text::ascii_iequals(keyword, word)) return true;
  }
  return false;
}

bool is_digits_number(const Token& token) {
  if (token.kind != TokenKind::Number || token.text.empty()) return false;
  for (char c : token.text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace slides::vba
