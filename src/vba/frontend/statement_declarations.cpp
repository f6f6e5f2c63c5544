// Variable and constant declarations, procedure headers, RaiseEvent, Implements,
// statements led by a name, On Error, End in all its forms and For headers.
#include <optional>

#include "base/format.h"
#include "base/text.h"
#include "vba/frontend/expression_parser.h"
#include "vba/frontend/messages.h"
#include "vba/frontend/statement_parser.h"

namespace slides::vba {
namespace {

// Copies the keyword's text and wraps the node as a Statement inside a KeywordStatement. That is a
// different alternative of LineStatement from the one simple_statement builds, so whoever takes
// the line can still tell which keyword led it.
template <class Node>
LineStatement keyword_statement(std::string_view keyword, Node node) {
  return LineStatement(
      LineStatement::KeywordStatement{std::string(keyword), Statement(std::move(node))});
}

// The "Debug.Print" statement, cursor past its three tokens: items separated by
// "," or ";" up to the end of the statement or the keyword Else.
ParseResult<LineStatement> parse_debug_print(TokenCursor& cursor) {
  std::vector<Argument> items;
  // Else ends the item list as well as the statement end does, so in "If a Then Debug.Print x Else
  // y" the print takes only x and leaves Else to parse_single_line_if.
  while (!cursor.at_statement_end() && !cursor.at_keyword("Else")) {
    items.push_back(SLIDES_TRY(parse_argument(cursor)));
    // The separators themselves are not kept: "a; b" and "a, b" give the same two items. A
    // trailing separator is accepted, because the loop condition then sees the end of the
    // statement.
    if (!cursor.eat_operator(",") && !cursor.eat_operator(";")) break;
  }
  // The callee is built by hand as the member Print of the name Debug, so the statement has the
  // same shape as an ordinary call written without Call.
  ExprPtr callee = make_expression(
      Expression::Member{make_expression(Expression::Name{"Debug"}), std::string("Print")});
  return simple_statement(Statement::CallStmt{std::move(items), std::move(callee), false});
}

// Looks ahead without moving the cursor. The caller relies on that: it skips exactly three tokens
// on true and parses the same tokens as an ordinary name on false.
bool at_debug_print(const TokenCursor& cursor) {
  const Token* debug = cursor.current();
  const Token* dot = cursor.peek(1);
  const Token* print = cursor.peek(2);
  return debug && dot && print && text::ascii_iequals(debug->text, "Debug") && dot->text == "." &&
         text::ascii_iequals(print->text, "Print");
}

// Takes over after "On Error GoTo". Zero is tested on the normalized text and before the general
// digits case, otherwise "GoTo 0" would become a jump to a label named 0. A number that is not
// plain digits makes the statement unsupported, not a syntax error.
ParseResult<LineStatement> parse_on_error_goto(TokenCursor& cursor) {
  const Token* t = cursor.current();
  if (t && t->kind == TokenKind::Number) {
    ++cursor.pos;
    const std::string normalized = normalize_line_number(t->text);
    if (normalized == "0") return simple_statement(Statement::OnError{{OnErrorTarget::GoToZero{}}});
    if (is_digits_number(*t)) {
      return simple_statement(Statement::OnError{{OnErrorTarget::GoToLabel{normalized}}});
    }
    return unsupported_to_statement_end(cursor, messages::kOnErrorGoToLineNumber);
  }
  std::string label = SLIDES_TRY(cursor.expect_identifier());
  return simple_statement(Statement::OnError{{OnErrorTarget::GoToLabel{std::move(label)}}});
}

// Blanks stand between two tokens of one physical line (a line continuation
// between them does not count).
bool spaced_apart(const Token& before, const Token& after) {
  return before.line == after.line && after.offset > before.offset + before.text.size();
}

bool is_operator_at(const TokenCursor& cursor, size_t i, std::string_view text) {
  return i < cursor.tokens.size() && is_operator_token(cursor.tokens[i], text);
}

// Where the arguments of a call statement written without Call begin inside
// what would otherwise read as its callee: at a "." or "!" set apart from the
// name before it by blanks («MsgBox .Text» in a With block passes .Text), or at
// a spaced "(" whose closing ")" the statement goes on after with an operator
// or a further argument («MsgBox (a) & b», «Foo (1), 2»). A callee such as
// «a(1).b» or «Foo (x)» alone is left whole. None when no such place exists.
std::optional<size_t> call_arguments_start(const TokenCursor& cursor) {
  const auto at_end = [&](size_t i) {
    return i >= cursor.tokens.size() || cursor.tokens[i].kind == TokenKind::Separator ||
           is_keyword_token(cursor.tokens[i], "Else");
  };
  // Indexes here are absolute positions in cursor.tokens, not offsets from the cursor;
  // parse_name_statement depends on this when it cuts the token span at the returned index.
  size_t i = cursor.pos;
  if (at_end(i)) return std::nullopt;
  const Token& head = cursor.tokens[i];
  if (head.kind == TokenKind::Identifier || head.kind == TokenKind::BracketedIdentifier ||
      is_keyword_token(head, "Me")) {
    i += 1;
  } else if (is_operator_token(head, ".") || is_operator_token(head, "!")) {
    // A statement may open with "." or "!" inside a With block. The sign and the name after it are
    // skipped together, so that the leading sign is not taken for the start of an argument.
    i += 2;
  } else {
    return std::nullopt;
  }
  while (!at_end(i)) {
    const Token& token = cursor.tokens[i];
    const bool spaced = spaced_apart(cursor.tokens[i - 1], token);
    if (is_operator_token(token, ".") || is_operator_token(token, "!")) {
      // In "MsgBox .Text" the dot has a blank before it, so index 1 is returned and .Text becomes
      // the argument. In "a.b" nothing separates them, and the scan steps over the dot and the
      // member name.
      if (spaced) return i;
      i += 2;
      continue;
    }
    if (!is_operator_token(token, "(")) return std::nullopt;
    // Finds the ")" matching this "(". The first token scanned is the "(" itself, so depth is 1
    // before a ")" can lower it and the unsigned count cannot wrap. A separator or the end of the
    // tokens before the match leaves depth above zero; the search then gives up and the whole text
    // is parsed as a reference.
    size_t depth = 0;
    size_t close = i;
    for (; close < cursor.tokens.size() && cursor.tokens[close].kind != TokenKind::Separator; ++close) {
      if (is_operator_token(cursor.tokens[close], "(")) ++depth;
      if (is_operator_token(cursor.tokens[close], ")") && --depth == 0) break;
    }
    if (depth != 0) return std::nullopt;
    const size_t after = close + 1;
    // What follows the ")" decides. "MsgBox (a) & b" has its "(" at 1 and ")" at 3; token 4 is
    // "&", so 1 is returned and the argument is "(a) & b". In "a (1) = 2" token 4 is "=", so the
    // parentheses stay with the assignment target.
    const bool callee_goes_on = at_end(after) || is_operator_at(cursor, after, "=") ||
                                is_operator_at(cursor, after, ".") || is_operator_at(cursor, after, "!") ||
                                is_operator_at(cursor, after, "(");
    if (spaced && !callee_goes_on) return i;
    i = after;
  }
  return std::nullopt;
}

}  // namespace

// Expects the cursor past the introducing keyword. Each declarator is read in the fixed order
// WithEvents, name, bounds, type. One WithEvents anywhere turns the whole line into a keyword
// statement, while each declarator keeps its own flag: in "WithEvents a As X, b As Y" only a has
// it set. After a comma another name is required.
ParseResult<LineStatement> parse_declaration(TokenCursor& cursor, Scope scope, bool is_static) {
  Statement::Dim dim{{}, is_static, scope};
  bool with_events = false;
  do {
    Declarator d;
    d.with_events = cursor.eat_keyword("WithEvents");
    with_events = with_events || d.with_events;
    d.name = SLIDES_TRY(cursor.expect_identifier());
    if (cursor.at_operator("(")) d.bounds = SLIDES_TRY(parse_bound_list(cursor));
    if (cursor.eat_keyword("As")) d.type = SLIDES_TRY(parse_type_clause(cursor));
    dim.declarators.push_back(std::move(d));
  } while (cursor.eat_operator(","));
  if (with_events) return keyword_statement("WithEvents", std::move(dim));
  return simple_statement(std::move(dim));
}

// Unlike a variable, every constant must have "=" and a value; only the type is optional. "A = 1,
// B = 2" gives two declarators in one statement, sharing the scope.
ParseResult<LineStatement> parse_const(TokenCursor& cursor, Scope scope) {
  Statement::Const constant{{}, scope};
  do {
    ConstDeclarator d;
    d.name = SLIDES_TRY(cursor.expect_identifier());
    if (cursor.eat_keyword("As")) d.type = SLIDES_TRY(parse_type_clause(cursor));
    SLIDES_TRY(cursor.expect_operator("="));
    d.value = SLIDES_TRY(parse_expression(cursor));
    constant.declarators.push_back(std::move(d));
  } while (cursor.eat_operator(","));
  return simple_statement(std::move(constant));
}

// Expects the cursor on Sub, Function or Property, since the word chosen here sets the kind. The
// result is only the header line; the body comes as separate statements.
ParseResult<LineStatement> parse_procedure_header(TokenCursor& cursor, Scope scope,
                                                  bool is_static) {
  ProcedureHeader header;
  header.scope = scope;
  header.is_static = is_static;
  if (cursor.eat_keyword("Sub")) {
    header.kind = ProcedureKind::Sub;
  } else if (cursor.eat_keyword("Function")) {
    header.kind = ProcedureKind::Function;
  } else {
    SLIDES_TRY(cursor.expect_keyword("Property"));
    if (cursor.eat_keyword("Get")) {
      header.kind = ProcedureKind::PropertyGet;
    } else if (cursor.eat_keyword("Let")) {
      header.kind = ProcedureKind::PropertyLet;
    } else if (cursor.eat_keyword("Set")) {
      header.kind = ProcedureKind::PropertySet;
    } else {
      return err(slides::fill(messages::kExpectedPropertyKind, cursor.describe_token()));
    }
  }
  header.name = SLIDES_TRY(cursor.expect_identifier());
  if (cursor.eat_operator("(")) {
    // "()" has to be caught before the loop, which demands at least one parameter. A header with
    // no parentheses at all also ends with an empty parameter list.
    if (!cursor.at_operator(")")) {
      do {
        header.params.push_back(SLIDES_TRY(parse_parameter(cursor)));
      } while (cursor.eat_operator(","));
    }
    SLIDES_TRY(cursor.expect_operator(")"));
  }
  if (cursor.eat_keyword("As")) header.return_type = SLIDES_TRY(parse_type_clause(cursor));
  return LineStatement(LineStatement::ProcedureLine{std::move(header)});
}

ParseResult<LineStatement> parse_raise_event(TokenCursor& cursor) {
  SLIDES_TRY(cursor.expect_keyword("RaiseEvent"));
  Statement::RaiseEvent event;
  event.name = SLIDES_TRY(cursor.expect_identifier());
  if (cursor.eat_operator("(")) {
    // An argument list is parsed only when something stands between the parentheses, so
    // "RaiseEvent Foo" and "RaiseEvent Foo()" both carry no arguments.
    if (!cursor.at_operator(")")) event.args = SLIDES_TRY(parse_argument_list(cursor));
    SLIDES_TRY(cursor.expect_operator(")"));
  }
  return keyword_statement("RaiseEvent", std::move(event));
}

ParseResult<LineStatement> parse_implements(TokenCursor& cursor) {
  SLIDES_TRY(cursor.expect_keyword("Implements"));
  std::string name = SLIDES_TRY(cursor.parse_dotted_name());
  return keyword_statement("Implements", Statement::Implements{std::move(name)});
}

// Handles assignment without Let and call without Call, which start alike: the target is read
// first and the token after it decides between them.
ParseResult<LineStatement> parse_name_statement(TokenCursor& cursor) {
  if (at_debug_print(cursor)) {
    cursor.pos += 3;
    return parse_debug_print(cursor);
  }
  ExprPtr target;
  if (const std::optional<size_t> arguments = call_arguments_start(cursor)) {
    // The callee is parsed on a copy whose tokens stop where the arguments begin, so
    // parse_reference cannot swallow them. Both spans start at the same token, so the copy's
    // position can be written back directly, and this is done before the error checks so that
    // errors refer to the place reached.
    TokenCursor callee = cursor;
    callee.tokens = cursor.tokens.first(*arguments);
    auto parsed = parse_reference(callee);
    cursor.pos = callee.pos;
    if (!parsed.ok()) return err(std::move(parsed).error());
    if (!callee.at_end()) return err(slides::fill(messages::kUnexpectedInExpression, cursor.describe_token()));
    target = std::move(parsed).value();
  } else {
    target = SLIDES_TRY(parse_reference(cursor));
  }
  // Only the first "=" assigns. In "a = b = c" the target is a and the rest is one expression, a
  // comparison of b with c.
  if (cursor.eat_operator("=")) {
    ExprPtr value = SLIDES_TRY(parse_expression(cursor));
    return simple_statement(
        Statement::Assign{std::move(target), std::move(value), AssignKind::Implicit});
  }
  std::vector<Argument> args;
  if (!cursor.at_statement_end() && !cursor.at_keyword("Else")) {
    do {
      args.push_back(SLIDES_TRY(parse_argument(cursor)));
    } while (cursor.eat_operator(","));
  }
  return simple_statement(Statement::CallStmt{std::move(args), std::move(target), false});
}

ParseResult<LineStatement> parse_on(TokenCursor& cursor) {
  SLIDES_TRY(cursor.expect_keyword("On"));
  // The other On forms are refused as unsupported, keeping them apart from syntax errors. Within
  // On Error, however, Resume without Next is an error, as no other continuation is accepted
  // there.
  if (!cursor.eat_word("Error"))
    return unsupported_to_statement_end(cursor, messages::kOnStatement);
  if (cursor.eat_keyword("Resume")) {
    if (!cursor.eat_keyword("Next")) {
      return err(slides::fill(messages::kExpectedResumeNext, cursor.describe_token()));
    }
    return simple_statement(Statement::OnError{{OnErrorTarget::ResumeNext{}}});
  }
  if (cursor.eat_keyword("GoTo")) return parse_on_error_goto(cursor);
  return unsupported_to_statement_end(cursor, messages::kOnError);
}

ParseResult<LineStatement> parse_end(TokenCursor& cursor) {
  SLIDES_TRY(cursor.expect_keyword("End"));
  if (cursor.eat_keyword("If")) return LineStatement(LineStatement::EndIfLine{});
  if (cursor.eat_keyword("Select")) return LineStatement(LineStatement::EndSelectLine{});
  if (cursor.eat_keyword("With")) return LineStatement(LineStatement::EndWithLine{});
  for (std::string_view word : {"Sub", "Function", "Property"}) {
    if (cursor.eat_keyword(word)) {
      // Stores the spelling from the list, not from the source, so later comparison with the kind
      // of the open procedure need not care about letter case.
      return LineStatement(LineStatement::EndProcedureLine{std::string(word)});
    }
  }
  // A bare End is a statement of its own; the forms above only close a block or a procedure.
  if (cursor.at_statement_end()) return simple_statement(Statement::End{});
  return err(slides::fill(messages::kUnexpectedAfterEnd, cursor.describe_token()));
}

ParseResult<LineStatement> parse_for(TokenCursor& cursor) {
  SLIDES_TRY(cursor.expect_keyword("For"));
  if (cursor.eat_keyword("Each")) {
    ExprPtr element = SLIDES_TRY(parse_reference(cursor));
    SLIDES_TRY(cursor.expect_keyword("In"));
    ExprPtr collection = SLIDES_TRY(parse_expression(cursor));
    return LineStatement(LineStatement::ForEachLine{std::move(element), std::move(collection)});
  }
  LineStatement::ForLine line;
  // The counter is read as a reference, because a full expression would take the "=" of "i = 1" as
  // a comparison. "For i = 1 To 10 Step 2" gives counter i, start 1, end 10 and step 2; without
  // Step the field keeps its initial value.
  line.counter = SLIDES_TRY(parse_reference(cursor));
  SLIDES_TRY(cursor.expect_operator("="));
  line.start = SLIDES_TRY(parse_expression(cursor));
  SLIDES_TRY(cursor.expect_keyword("To"));
  line.end = SLIDES_TRY(parse_expression(cursor));
  if (cursor.eat_keyword("Step")) line.step = SLIDES_TRY(parse_expression(cursor));
  return LineStatement(std::move(line));
}

}  // namespace slides::vba
