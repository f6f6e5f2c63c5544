// Statements led by a scope word, Declare, Event and ReDim.
#include "base/format.h"
#include "base/text.h"
#include "vba/frontend/messages.h"
#include "vba/frontend/statement_parser.h"

namespace slides::vba {
namespace {

// The parameters of a Declare or Event, cursor on "(".
ParseResult<std::vector<Parameter>> parse_parameter_list(TokenCursor& cursor) {
  std::vector<Parameter> params;
  ++cursor.pos;
  if (!cursor.at_operator(")")) {
    do {
      params.push_back(SLIDES_TRY(parse_parameter(cursor)));
    } while (cursor.eat_operator(","));
  }
  SLIDES_TRY(cursor.expect_operator(")"));
  return params;
}

}  // namespace

ParseResult<LineStatement> parse_scoped_declaration(TokenCursor& cursor) {
  const Token& scope_word = *cursor.current();
  const std::string word = text::ascii_lowercase(scope_word.text);
  ++cursor.pos;
  Scope scope = Scope::Static;
  bool is_static = true;
  bool static_after_scope = false;
  if (word != "static") {
    scope = word == "private" ? Scope::Private : word == "friend" ? Scope::Friend : Scope::Public;
    is_static = static_after_scope = cursor.eat_keyword("Static");
  }
  if (cursor.at_keyword("Sub") || cursor.at_keyword("Function") || cursor.at_keyword("Property")) {
    return parse_procedure_header(cursor, scope, is_static);
  }
  if (static_after_scope) return err(slides::fill(messages::kExpectedProcedureAfterStatic, word));
  if (cursor.eat_keyword("Const")) return parse_const(cursor, scope);
  if (cursor.at_keyword("Declare")) return parse_declare(cursor, scope);
  if (cursor.at_keyword("Event")) return parse_event(cursor, scope);
  const Token* next = cursor.current();
  if (next && next->kind == TokenKind::Keyword && is_unsupported_keyword(next->text)) {
    return unsupported_to_statement_end(cursor, canonical_keyword_spelling(next->text));
  }
  if (cursor.eat_keyword("Enum")) return parse_block_start(cursor, BlockStart::Enum);
  if (cursor.eat_keyword("Type")) return parse_block_start(cursor, BlockStart::Type);
  return parse_declaration(cursor, scope, is_static);
}

ParseResult<LineStatement> parse_declare(TokenCursor& cursor, Scope scope) {
  SLIDES_TRY(cursor.expect_keyword("Declare"));
  Statement::Declare declare;
  declare.scope = scope;
  declare.ptr_safe = cursor.eat_word("PtrSafe");
  if (cursor.eat_keyword("Sub")) {
    declare.is_function = false;
  } else if (cursor.eat_keyword("Function")) {
    declare.is_function = true;
  } else {
    return err(slides::fill(messages::kExpectedDeclareKind, cursor.describe_token()));
  }
  declare.name = SLIDES_TRY(cursor.expect_identifier());
  SLIDES_TRY(cursor.expect_keyword("Lib"));
  declare.lib = SLIDES_TRY(parse_string_after(cursor, "Lib"));
  if (cursor.eat_word("Alias")) declare.alias = SLIDES_TRY(parse_string_after(cursor, "Alias"));
  if (cursor.at_operator("(")) declare.params = SLIDES_TRY(parse_parameter_list(cursor));
  if (cursor.eat_keyword("As")) declare.return_type = SLIDES_TRY(parse_type_clause(cursor));
  return LineStatement(LineStatement::KeywordStatement{"Declare", Statement(std::move(declare))});
}

ParseResult<LineStatement> parse_event(TokenCursor& cursor, Scope scope) {
  SLIDES_TRY(cursor.expect_keyword("Event"));
  Statement::Event event;
  event.scope = scope;
  event.name = SLIDES_TRY(cursor.expect_identifier());
  if (cursor.at_operator("(")) event.params = SLIDES_TRY(parse_parameter_list(cursor));
  return LineStatement(LineStatement::KeywordStatement{"Event", Statement(std::move(event))});
}

ParseResult<LineStatement> parse_redim(TokenCursor& cursor) {
  SLIDES_TRY(cursor.expect_keyword("ReDim"));
  Statement::ReDim redim;
  redim.preserve = cursor.eat_keyword("Preserve");
  do {
    ReDimItem item;
    item.name = SLIDES_TRY(cursor.expect_identifier());
    while (cursor.eat_operator(".")) {
      item.name.push_back('.');
      item.name += SLIDES_TRY(cursor.expect_name());
    }
    if (!cursor.at_operator("(")) {
      return unsupported_to_statement_end(cursor, messages::kReDimWithoutBounds);
    }
    item.bounds = SLIDES_TRY(parse_bound_list(cursor));
    if (item.bounds.empty())
      return unsupported_to_statement_end(cursor, messages::kReDimEmptyBounds);
    if (cursor.eat_keyword("As")) item.type = SLIDES_TRY(parse_type_clause(cursor));
    redim.items.push_back(std::move(item));
  } while (cursor.eat_operator(","));
  return LineStatement(LineStatement::Simple{Statement(std::move(redim))});
}

}  // namespace slides::vba
