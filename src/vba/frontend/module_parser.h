// The entry of the VBA front end: one module's text into its syntax tree, with
// one diagnostic per logical line, the name references, the procedure spans
// and the position of every logical line.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "vba/frontend/syntax_tree.h"

namespace slides::vba {

// Never fails and never stops early: every problem is written into the
// diagnostic of its line, and the tree holds SyntaxError and Unsupported
// statements where statements failed or were refused.
ParsedModule parse_module(std::string_view text);

// The tokens' texts joined with nothing between them, read as a signed 64-bit
// decimal with an optional leading sign; nothing on any other text or overflow.
std::optional<int64_t> parse_joined_integer(std::span<const Token> tokens);

}  // namespace slides::vba
