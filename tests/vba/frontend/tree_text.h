// A compact text of syntax trees, so that tests compare whole trees as strings.
//
// Expressions are S-expressions: (+ a (* b 2)), (- x) for a negation,
// (. obj name), (. name) for ".name", (! obj name), (call f a _ k:=1 ByVal v),
// (paren x), (New T), (TypeOf x T); leaves print as written.
// Statements print as Kind(fields){body}, bodies as {a; b}.
#pragma once

#include <string>
#include <vector>

#include "vba/frontend/statement_parser.h"
#include "vba/frontend/syntax_tree.h"

namespace slides::vba::testing {

std::string text_of(const Expression& e);
std::string text_of(const ExprPtr& e);  // "-" when absent
std::string text_of(const Statement& s);
std::string text_of(const std::vector<Statement>& body);  // "{a; b}"
std::string text_of(const LineStatement& line);
std::string text_of(const StatementOutcome& outcome);
std::string text_of(const TypeClause& type);
std::string text_of(const Parameter& p);
std::string text_of(const ProcedureHeader& header);

// The tokens of the first logical line of `source`.
std::vector<Token> first_line_tokens(std::string_view source);

}  // namespace slides::vba::testing
