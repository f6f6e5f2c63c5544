// The statement dispatcher on a statement's first word, and the statements it
// parses itself: labels, Let/Set, Call, GoTo, Exit, the block lines, If in both
// forms, Case, Option, Resume, Attribute and Erase.
#include "base/format.h"
#include "base/text.h"
#include "vba/frontend/expression_parser.h"
#include "vba/frontend/messages.h"
#include "vba/frontend/statement_parser.h"

namespace slides::vba {
namespace {

// Shared by Let and Set, with the cursor past the keyword. Reading the target as a reference
// leaves the first "=" for the assignment; the kind is stored so that the two forms stay
// distinguishable from each other and from an assignment without a keyword.
ParseResult<LineStatement> parse_assignment(TokenCursor& cursor, AssignKind kind) {
  ExprPtr target = SLIDES_TRY(parse_reference(cursor));
  SLIDES_TRY(cursor.expect_operator("="));
  ExprPtr value = SLIDES_TRY(parse_expression(cursor));
  return simple_statement(Statement::Assign{std::move(target), std::move(value), kind});
}

ParseResult<LineStatement> parse_call(TokenCursor& cursor) {
  ExprPtr callee = SLIDES_TRY(parse_reference(cursor));
  // The separate argument list stays empty: in "Call Foo(1, 2)" the parentheses are read as part
  // of the callee reference. The flag true records that Call was written, so a consumer must look
  // for the arguments inside the callee in this form.
  return simple_statement(Statement::CallStmt{{}, std::move(callee), true});
}

ParseResult<LineStatement> parse_goto(TokenCursor& cursor) {
  const Token* t = cursor.current();
  if (t && is_digits_number(*t)) {
    ++cursor.pos;
    // Line numbers go through the same normalization here, in Resume, in On Error GoTo and where
    // parse_statement reads them at line start, so a jump and its target compare equal as text.
    return simple_statement(Statement::GoTo{normalize_line_number(t->text)});
  }
  return simple_statement(Statement::GoTo{SLIDES_TRY(cursor.expect_identifier())});
}

ParseResult<LineStatement> parse_exit(TokenCursor& cursor) {
  static constexpr std::pair<std::string_view, ExitKind> kKinds[] = {
      {"Sub", ExitKind::Sub},
      {"Function", ExitKind::Function},
      {"Property", ExitKind::Property},
      {"For", ExitKind::For},
      {"Do", ExitKind::Do},
  };
  for (const auto& [word, kind] : kKinds) {
    if (cursor.eat_keyword(word)) return simple_statement(Statement::Exit{kind});
  }
  return err(slides::fill(messages::kExpectedExitKind, cursor.describe_token()));
}

ParseResult<LineStatement> parse_next(TokenCursor& cursor) {
  LineStatement::NextLine line;
  // A bare Next is valid and leaves the names empty. "Next j, i" keeps both names in source order,
  // which means one line can close several loops.
  if (!cursor.at_statement_end()) {
    do {
      line.names.push_back(SLIDES_TRY(cursor.expect_identifier()));
    } while (cursor.eat_operator(","));
  }
  return LineStatement(std::move(line));
}

// Raises the cursor's depth for a statement nested in a single-line If.
struct NestedStatement {
  // The destructor undoes the increment on every way out, including the early returns of
  // SLIDES_TRY. It runs at the end of each pass of the loop below, so statements side by side
  // share a depth and only real nesting adds to it.
  explicit NestedStatement(TokenCursor& c) : cursor(c) { ++cursor.statement_depth; }
  ~NestedStatement() { --cursor.statement_depth; }
  TokenCursor& cursor;
};

// The statements after "Then" of a single-line If, up to the end of the line.
ParseResult<LineStatement> parse_single_line_if(TokenCursor& cursor, ExprPtr condition) {
  std::vector<Statement> then_list;
  std::optional<std::vector<Statement>> else_list;
  // Runs to the end of the line, not of the statement, since separators belong to the If. "If a
  // Then x: y Else z" puts x and y in then_list and z in else_list. A nested If reads on to the
  // end of the line too, so in "If a Then If b Then x Else y" the Else belongs to the inner one.
  while (!cursor.at_end()) {
    if (cursor.current()->kind == TokenKind::Separator) {
      ++cursor.pos;
      continue;
    }
    if (cursor.eat_keyword("Else")) {
      if (else_list) return err(std::string(messages::kDuplicateElse));
      // Creating the list as soon as Else is seen both detects a second Else and keeps an empty
      // Else part distinct from none.
      else_list.emplace();
      continue;
    }
    // Checked before the recursion into parse_statement, which may come back here through
    // parse_if; this bounds the stack used by a long chain of nested Ifs on one line.
    if (cursor.statement_depth >= kMaxNesting) return err(std::string(messages::kBlockTooDeep));
    NestedStatement nested(cursor);
    StatementOutcome outcome = SLIDES_TRY(parse_statement(cursor, false));
    // No line numbers come back when not at line start.
    LineStatement& line = std::get<LineStatement>(outcome);
    // One unsupported statement makes the whole If unsupported; the statements gathered so far are
    // dropped with it.
    if (auto* unsupported = line.as<LineStatement::UnsupportedLine>()) {
      return LineStatement(std::move(*unsupported));
    }
    auto* s = line.as<LineStatement::Simple>();
    // A line that opens or closes a block, such as "For i = 1 To 3", comes back as its own
    // alternative, not as Simple, and cannot stand inside a single-line If.
    if (!s) return err(std::string(messages::kBlockInSingleLineIf));
    (else_list ? *else_list : then_list).push_back(std::move(s->statement));
    // parse_statement stops after one statement without checking what follows. In "If a Then Exit
    // Sub 5" the 5 is left over and is reported here.
    if (!cursor.at_statement_end() && !cursor.at_keyword("Else")) {
      return err(slides::fill(messages::kUnexpectedAfterStatement, cursor.describe_token()));
    }
  }
  std::vector<IfArm> arms;
  arms.push_back(IfArm{std::move(then_list), std::move(condition)});
  // There is always exactly one arm, and the flag true marks the single-line form.
  return simple_statement(Statement::If{std::move(arms), std::move(else_list), true});
}

// Reads one of the three forms: "Is >= 5" gives Is with GreaterEqual, "1 To 5" gives a Range, and
// "7" gives a Value. A leading Is must be tried first, because the other two both begin with an
// expression.
ParseResult<CaseCondition> parse_case_condition(TokenCursor& cursor) {
  if (cursor.eat_keyword("Is")) {
    static constexpr std::pair<std::string_view, BinaryOp> kComparisons[] = {
        {"=", BinaryOp::Equal},   {"<>", BinaryOp::NotEqual},  {"<", BinaryOp::Less},
        {">", BinaryOp::Greater}, {"<=", BinaryOp::LessEqual}, {">=", BinaryOp::GreaterEqual},
    };
    const Token* t = cursor.current();
    if (!t || t->kind != TokenKind::Operator) {
      return err(slides::fill(messages::kExpectedIsComparison, cursor.describe_token()));
    }
    for (const auto& [text, op] : kComparisons) {
      // The whole operator token is compared, so "<" cannot match the start of "<=" and the order
      // of the table does not matter. An operator outside the table, such as "+", gets a different
      // message from a token that is no operator.
      if (t->text == text) {
        ++cursor.pos;
        ExprPtr value = SLIDES_TRY(parse_expression(cursor));
        return CaseCondition{CaseCondition::Is{std::move(value), op}};
      }
    }
    return err(slides::fill(messages::kExpectedIsOperator, t->text));
  }
  ExprPtr value = SLIDES_TRY(parse_expression(cursor));
  if (cursor.eat_keyword("To")) {
    ExprPtr high = SLIDES_TRY(parse_expression(cursor));
    return CaseCondition{CaseCondition::Range{std::move(value), std::move(high)}};
  }
  return CaseCondition{CaseCondition::Value{std::move(value)}};
}

// The parsers of the first-word table, by the first word in lower case.
ParseResult<LineStatement> dispatch_keyword(TokenCursor& cursor, const Token& first) {
  // Tests use the lower-case copy, so letter case in the source is irrelevant; first.text keeps
  // the original spelling for the error message at the end.
  const std::string word = text::ascii_lowercase(first.text);
  // Parsers that expect their keyword themselves.
  if (word == "attribute") return parse_attribute(cursor);
  if (word == "case") return parse_case_line(cursor);
  if (word == "declare") return parse_declare(cursor, Scope::Unspecified);
  if (word == "end") return parse_end(cursor);
  if (word == "erase") return parse_erase(cursor);
  if (word == "event") return parse_event(cursor, Scope::Unspecified);
  if (word == "for") return parse_for(cursor);
  if (word == "friend" || word == "global" || word == "private" || word == "public" ||
      word == "static") {
    return parse_scoped_declaration(cursor);
  }
  if (word == "function" || word == "property" || word == "sub") {
    return parse_procedure_header(cursor, Scope::Unspecified, false);
  }
  if (word == "if") return parse_if(cursor);
  if (word == "implements") return parse_implements(cursor);
  // Me is a keyword to the lexer but begins a reference, as in "Me.Caption = x", so it takes the
  // path of statements led by a name.
  if (word == "me") return parse_name_statement(cursor);
  if (word == "on") return parse_on(cursor);
  if (word == "option") return parse_option(cursor);
  if (word == "raiseevent") return parse_raise_event(cursor);
  if (word == "redim") return parse_redim(cursor);
  if (word == "resume") return parse_resume(cursor);
  if (is_file_keyword(word)) return parse_file_statement(cursor);

  // Parsers handed the cursor after the keyword.
  const size_t start = cursor.pos;
  ++cursor.pos;
  if (word == "call") return parse_call(cursor);
  if (word == "const") return parse_const(cursor, Scope::Unspecified);
  if (word == "dim") return parse_declaration(cursor, Scope::Dim, false);
  if (word == "do")
    return LineStatement(LineStatement::DoLine{SLIDES_TRY(parse_loop_condition(cursor))});
  // This is the Else of a block If; parse_single_line_if eats its own before parsing a statement.
  if (word == "else") return LineStatement(LineStatement::ElseLine{});
  if (word == "elseif") {
    ExprPtr condition = SLIDES_TRY(parse_expression(cursor));
    SLIDES_TRY(cursor.expect_keyword("Then"));
    return LineStatement(LineStatement::ElseIfLine{std::move(condition)});
  }
  if (word == "enum") return parse_block_start(cursor, BlockStart::Enum);
  if (word == "exit") return parse_exit(cursor);
  if (word == "goto") return parse_goto(cursor);
  if (word == "let") return parse_assignment(cursor, AssignKind::Let);
  if (word == "set") return parse_assignment(cursor, AssignKind::Set);
  if (word == "loop") {
    return LineStatement(LineStatement::LoopLine{SLIDES_TRY(parse_loop_condition(cursor))});
  }
  if (word == "next") return parse_next(cursor);
  if (word == "select") {
    SLIDES_TRY(cursor.expect_keyword("Case"));
    return LineStatement(LineStatement::SelectCaseLine{SLIDES_TRY(parse_expression(cursor))});
  }
  if (word == "type") return parse_block_start(cursor, BlockStart::Type);
  if (word == "wend") return LineStatement(LineStatement::WendLine{});
  if (word == "while")
    return LineStatement(LineStatement::WhileLine{SLIDES_TRY(parse_expression(cursor))});
  if (word == "with")
    return LineStatement(LineStatement::WithLine{SLIDES_TRY(parse_expression(cursor))});
  // No parser took the word, so the cursor goes back onto it and the error leaves the position at
  // the offending keyword.
  cursor.pos = start;
  return err(slides::fill(messages::kKeywordCannotStartStatement, first.text));
}

}  // namespace

// Reads one item, either a line number or one statement, and leaves the separator or whatever
// follows to the caller. The order of the tests matters: labels must be recognized before names,
// and unsupported keywords before the dispatch table.
ParseResult<StatementOutcome> parse_statement(TokenCursor& cursor, bool at_line_start) {
  const Token* t = cursor.current();
  if (!t) return err(std::string(messages::kExpectedStatement));
  if (t->kind == TokenKind::Directive) {
    // A directive takes the rest of the line, so nothing after it is parsed as a statement.
    cursor.pos = cursor.tokens.size();
    return StatementOutcome(LineStatement(LineStatement::UnsupportedLine{t->text}));
  }
  // For "10 x = 1" the first call returns the number 10 and the cursor stays on x, so the caller
  // must call again for the statement. Inside a single-line If at_line_start is false, which is
  // why its caller can take a LineStatement without checking.
  if (at_line_start) {
    if (is_digits_number(*t)) {
      ++cursor.pos;
      return StatementOutcome(LineNumber{normalize_line_number(t->text)});
    }
    const Token* next = cursor.peek(1);
    // At line start "Foo: Bar" makes Foo a label; after Then the same text is a call of Foo
    // followed by a call of Bar. The separator is not consumed.
    if (t->kind == TokenKind::Identifier && next && next->kind == TokenKind::Separator) {
      ++cursor.pos;
      return StatementOutcome(simple_statement(Statement::Label{t->text}));
    }
  }
  if (t->kind == TokenKind::Identifier) {
    // Statements whose first word is lexed as a plain identifier get the first chance. When there
    // is no result, parse_name_statement goes on from the current position, so
    // parse_identifier_statement must not have moved the cursor in that case.
    if (std::optional<LineStatement> legacy = parse_identifier_statement(cursor)) {
      return StatementOutcome(std::move(*legacy));
    }
    return StatementOutcome(SLIDES_TRY(parse_name_statement(cursor)));
  }
  // Other tokens can also begin a reference, such as the "." of ".Text = x" in a With block.
  if (t->kind != TokenKind::Keyword)
    return StatementOutcome(SLIDES_TRY(parse_name_statement(cursor)));
  if (is_unsupported_keyword(t->text)) {
    return StatementOutcome(
        unsupported_to_statement_end(cursor, canonical_keyword_spelling(t->text)));
  }
  return StatementOutcome(SLIDES_TRY(dispatch_keyword(cursor, *t)));
}

ParseResult<LineStatement> parse_if(TokenCursor& cursor) {
  SLIDES_TRY(cursor.expect_keyword("If"));
  ExprPtr condition = SLIDES_TRY(parse_expression(cursor));
  SLIDES_TRY(cursor.expect_keyword("Then"));
  // Only a Then that ends the line opens a block. The test is for the end of the line, not of the
  // statement, so even "If a Then: x" is read as the single-line form.
  if (cursor.at_end()) return LineStatement(LineStatement::IfLine{std::move(condition)});
  return parse_single_line_if(cursor, std::move(condition));
}

ParseResult<LineStatement> parse_case_line(TokenCursor& cursor) {
  SLIDES_TRY(cursor.expect_keyword("Case"));
  if (cursor.eat_keyword("Else")) return LineStatement(LineStatement::CaseElseLine{});
  LineStatement::CaseLine line;
  // Conditions are kept in source order: "Case 1, 3 To 5, Is > 10" gives a Value, a Range and an
  // Is. At least one is required, and a trailing comma is an error.
  do {
    line.conditions.push_back(SLIDES_TRY(parse_case_condition(cursor)));
  } while (cursor.eat_operator(","));
  return LineStatement(std::move(line));
}

// Serves both Do and Loop. With neither While nor Until nothing is consumed and the expression is
// null, so consumers must look at the kind before using it.
ParseResult<LoopCondition> parse_loop_condition(TokenCursor& cursor) {
  LoopConditionKind kind;
  if (cursor.eat_keyword("While")) {
    kind = LoopConditionKind::While;
  } else if (cursor.eat_keyword("Until")) {
    kind = LoopConditionKind::Until;
  } else {
    return LoopCondition{LoopConditionKind::NoCondition, nullptr};
  }
  return LoopCondition{kind, SLIDES_TRY(parse_expression(cursor))};
}

ParseResult<LineStatement> parse_option(TokenCursor& cursor) {
  SLIDES_TRY(cursor.expect_keyword("Option"));
  if (cursor.at_statement_end()) return err(std::string(messages::kExpectedOptionSetting));
  std::string text;
  // Joins the words with single blanks in their source spelling, so "Option  Compare   Text" is
  // stored as "Compare Text". Which settings exist is not checked here; only the kinds of token
  // are, and an operator or a string is rejected.
  while (!cursor.at_statement_end()) {
    const Token& t = *cursor.current();
    if (t.kind != TokenKind::Keyword && t.kind != TokenKind::Identifier &&
        t.kind != TokenKind::Number) {
      return err(slides::fill(messages::kUnexpectedInOption, t.text));
    }
    if (!text.empty()) text.push_back(' ');
    text += t.text;
    ++cursor.pos;
  }
  return simple_statement(Statement::Option{std::move(text)});
}

ParseResult<LineStatement> parse_resume(TokenCursor& cursor) {
  SLIDES_TRY(cursor.expect_keyword("Resume"));
  if (cursor.at_statement_end())
    return simple_statement(Statement::Resume{{ResumeTarget::Plain{}}});
  if (cursor.eat_keyword("Next"))
    return simple_statement(Statement::Resume{{ResumeTarget::Next{}}});
  // The test for the end of the statement above guarantees a current token, so it must stay ahead
  // of this dereference.
  const Token& t = *cursor.current();
  if (is_digits_number(t)) {
    ++cursor.pos;
    return simple_statement(
        Statement::Resume{{ResumeTarget::Label{normalize_line_number(t.text)}}});
  }
  // A number that is not plain digits is refused as unsupported; without this test it would reach
  // expect_identifier and be reported as a syntax error instead.
  if (t.kind == TokenKind::Number) {
    return unsupported_to_statement_end(cursor, messages::kResumeLineNumber);
  }
  std::string label = SLIDES_TRY(cursor.expect_identifier());
  return simple_statement(Statement::Resume{{ResumeTarget::Label{std::move(label)}}});
}

ParseResult<LineStatement> parse_attribute(TokenCursor& cursor) {
  SLIDES_TRY(cursor.expect_keyword("Attribute"));
  std::string name = SLIDES_TRY(cursor.parse_dotted_name());
  ExprPtr value;
  // The value is optional; without "=" it stays null.
  if (cursor.eat_operator("=")) value = SLIDES_TRY(parse_expression(cursor));
  return simple_statement(Statement::Attribute{std::move(name), std::move(value)});
}

ParseResult<LineStatement> parse_erase(TokenCursor& cursor) {
  SLIDES_TRY(cursor.expect_keyword("Erase"));
  std::vector<std::string> names;
  while (true) {
    names.push_back(SLIDES_TRY(cursor.expect_identifier()));
    // Only whole variables are handled. For "Erase a, b(1)" the "(" after b makes the entire
    // statement unsupported, and the name a already collected is discarded.
    if (cursor.at_operator("("))
      return unsupported_to_statement_end(cursor, messages::kEraseIndexed);
    if (cursor.at_operator(".")) {
      return unsupported_to_statement_end(cursor, messages::kEraseMemberPath);
    }
    if (!cursor.eat_operator(",")) break;
  }
  return simple_statement(Statement::Erase{std::move(names)});
}

}  // namespace slides::vba
