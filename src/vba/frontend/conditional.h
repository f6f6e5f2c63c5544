// Conditional compilation: the #Const table, directive conditions and the stack
// of open #If blocks that decides which lines are compiled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "vba/frontend/tokens.h"

namespace slides::vba {

// Constant names in ASCII lower case, in ascending byte order.
using ConstTable = std::map<std::string, int64_t>;

// One open #If block.
struct IfFrame {
  uint64_t suppressed_procedures = 0;  // procedure headers refused in its alternative branches
  bool active = false;                 // lines of the current branch are compiled
  bool taken = false;                  // some branch has been chosen already
  bool undecidable = false;            // a condition failed to evaluate: every branch compiles
  bool in_alternative = false;         // an #ElseIf or #Else of this block has been seen
};

enum class DirectiveKind : uint8_t { If, ElseIf, Else, EndIf, Const };

// The table every module starts from: vba7, win64, win32 are 1; win16, mac are 0.
ConstTable default_const_table();

// The kind of a Directive token's text ("#If", "#else", "#End  If"), or nothing.
std::optional<DirectiveKind> directive_kind(std::string_view text);

struct ConstValue {
  int64_t value = 0;
  size_t used = 0;  // tokens consumed
};
// Evaluates Or / And / one comparison / Not, parentheses, True, False, names and
// decimal numbers; nothing on a failure anywhere.
std::optional<ConstValue> eval_const_expression(std::span<const Token> tokens,
                                                const ConstTable& table);

enum class Condition : uint8_t { False = 0, True = 1, Undecidable = 2 };
// The condition after #If or #ElseIf (trailing separators and Then dropped).
Condition eval_directive_condition(std::span<const Token> tokens, const ConstTable& table);

// "name=True name=False ...", one entry per constant in the table's order. A
// summary longer than `max_bytes` is cut there (on a character boundary) and
// ends with "…"; entries past the cut are not even looked at.
std::string const_table_summary(const ConstTable& table, size_t max_bytes = SIZE_MAX);

}  // namespace slides::vba
