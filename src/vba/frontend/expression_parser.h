// The expression parser: precedence levels, primaries, postfix parts and
// argument lists over the cursor of one logical line.
#pragma once

#include <vector>

#include "vba/frontend/cursor.h"
#include "vba/frontend/syntax_tree.h"

namespace slides::vba {

// The longest expression whose binary operators all have at least `min_level`
// (statement parsers pass 0). Stops without error at the first token that cannot
// continue it. Trees higher than kMaxNesting levels are refused.
ParseResult<ExprPtr> parse_expression(TokenCursor& cursor, int min_level = 0);

// The arguments after an opening parenthesis; the caller consumes "(" and ")".
ParseResult<std::vector<Argument>> parse_argument_list(TokenCursor& cursor);

// One argument: omitted, ByVal/ByRef, named ("a:=1") or a value ("#1" passes 1).
ParseResult<Argument> parse_argument(TokenCursor& cursor);

// Applies the postfix parts (".name", "!name", "(arguments)") to `start`.
ParseResult<ExprPtr> parse_postfix_parts(TokenCursor& cursor, ExprPtr start);

}  // namespace slides::vba
