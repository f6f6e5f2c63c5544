// The statement parsers: the dispatcher on a statement's first word and the
// parser of every statement family, with the helpers they share. Each works on
// the cursor of one logical line and gives one line-level record or a message.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "vba/frontend/cursor.h"
#include "vba/frontend/syntax_tree.h"

namespace slides::vba {

// A line number written at the start of a line, without leading zeros.
struct LineNumber {
  std::string digits;
};
using StatementOutcome = std::variant<LineStatement, LineNumber>;

// A complete statement as its line record.
template <class Node>
LineStatement simple_statement(Node node) {
  return LineStatement(LineStatement::Simple{Statement(std::move(node))});
}

// Parses one statement at the cursor. Labels and line numbers are recognised
// only `at_line_start`. Tokens left before the next separator are the caller's
// to report.
ParseResult<StatementOutcome> parse_statement(TokenCursor& cursor, bool at_line_start);

// The dispatcher's own statements.
ParseResult<LineStatement> parse_if(TokenCursor& cursor);
ParseResult<LineStatement> parse_case_line(TokenCursor& cursor);
ParseResult<LoopCondition> parse_loop_condition(TokenCursor& cursor);
ParseResult<LineStatement> parse_option(TokenCursor& cursor);
ParseResult<LineStatement> parse_resume(TokenCursor& cursor);
ParseResult<LineStatement> parse_attribute(TokenCursor& cursor);
ParseResult<LineStatement> parse_erase(TokenCursor& cursor);

// Declarations, procedure headers and control statements.
ParseResult<LineStatement> parse_declaration(TokenCursor& cursor, Scope scope, bool is_static);
ParseResult<LineStatement> parse_const(TokenCursor& cursor, Scope scope);
ParseResult<LineStatement> parse_procedure_header(TokenCursor& cursor, Scope scope, bool is_static);
ParseResult<LineStatement> parse_raise_event(TokenCursor& cursor);
ParseResult<LineStatement> parse_implements(TokenCursor& cursor);
ParseResult<LineStatement> parse_name_statement(TokenCursor& cursor);
ParseResult<LineStatement> parse_on(TokenCursor& cursor);
ParseResult<LineStatement> parse_end(TokenCursor& cursor);
ParseResult<LineStatement> parse_for(TokenCursor& cursor);

// Scope words, Declare, Event and ReDim.
ParseResult<LineStatement> parse_scoped_declaration(TokenCursor& cursor);
ParseResult<LineStatement> parse_declare(TokenCursor& cursor, Scope scope);
ParseResult<LineStatement> parse_event(TokenCursor& cursor, Scope scope);
ParseResult<LineStatement> parse_redim(TokenCursor& cursor);

// File statements (cursor on one of the ten file keywords) and the legacy
// statements led by an identifier ("Line Input", "Name", "Error", "Width");
// the latter gives nothing, consuming nothing, when no form matches.
ParseResult<LineStatement> parse_file_statement(TokenCursor& cursor);
std::optional<LineStatement> parse_identifier_statement(TokenCursor& cursor);
bool is_file_keyword(std::string_view lower_word);

// Shared helpers.
enum class BlockStart : uint8_t { Type, Enum };
// "Type T" or "Enum E" after the keyword: the name, then the rest of the
// statement is skipped.
ParseResult<LineStatement> parse_block_start(TokenCursor& cursor, BlockStart kind);
ParseResult<Parameter> parse_parameter(TokenCursor& cursor);
// Called after "As": optional New, dotted name, "String * n", trailing "()".
ParseResult<TypeClause> parse_type_clause(TokenCursor& cursor);
// Cursor on "(": "(1 To 3, 5)".
ParseResult<std::vector<DeclaredBound>> parse_bound_list(TokenCursor& cursor);
// The target of an assignment or call: a name, Me, ".x" or "!x", then postfix parts.
ParseResult<ExprPtr> parse_reference(TokenCursor& cursor);
// The contents of the string literal after Lib or Alias.
ParseResult<std::string> parse_string_after(TokenCursor& cursor, std::string_view keyword);
// Digits without leading zeros ("0010" → "10", "000" → "0").
std::string normalize_line_number(std::string_view text);
// The word Append of an Open statement.
bool eat_append(TokenCursor& cursor);
// Skips to the end of the statement and names the unmodelled statement.
LineStatement unsupported_to_statement_end(TokenCursor& cursor, std::string_view text);
// The keyword table's spelling of `word`, or `word` itself.
std::string canonical_keyword_spelling(std::string_view word);
// The keywords that may start a statement but are not modelled ("GoSub", "DefInt").
bool is_unsupported_keyword(std::string_view word);
// A Number token made of ASCII digits only.
bool is_digits_number(const Token& token);

}  // namespace slides::vba
