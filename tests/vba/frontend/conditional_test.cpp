// Conditional compilation: directive words, conditions, #Const and which lines
// of a module are compiled.
#include "vba/frontend/conditional.h"

#include <gtest/gtest.h>

#include "tree_text.h"
#include "vba/frontend/module_parser.h"

namespace slides::vba {
namespace {

using testing::first_line_tokens;

constexpr const char* kDefaultSummary = "mac=False vba7=True win16=False win32=True win64=True";

TEST(ConditionalCompilation, DirectiveKinds) {
  EXPECT_EQ(directive_kind("#If"), DirectiveKind::If);
  EXPECT_EQ(directive_kind("#ELSEIF"), DirectiveKind::ElseIf);
  EXPECT_EQ(directive_kind("#else"), DirectiveKind::Else);
  EXPECT_EQ(directive_kind("#End If"), DirectiveKind::EndIf);
  EXPECT_EQ(directive_kind("#Const"), DirectiveKind::Const);
  EXPECT_EQ(directive_kind("#EndIf"), std::nullopt);
}

TEST(ConditionalCompilation, Conditions) {
  ConstTable table = default_const_table();
  table["level"] = 5;
  const struct {
    const char* tokens;
    Condition answer;
  } cases[] = {
      {"Win64 Then", Condition::True},
      {"Mac Then", Condition::False},
      {"win16 Or VBA7", Condition::True},
      {"Foo", Condition::False},  // undefined names are 0
      {"1 Then:", Condition::True},
      {"Not 0 = 2 Then", Condition::False},  // Not binds to the primary
      {"Not (0 = 2)", Condition::True},
      {"Level = 5 And Not Mac", Condition::True},
      {"Level > 4 Or Level < 0 And Mac", Condition::True},  // And binds tighter
      {"True And False", Condition::False},
      {"Level", Condition::True},
      {"Len(x) > 0 Then", Condition::Undecidable},
      {"1 = 1 = 1", Condition::Undecidable},  // one comparison only
      {"-1", Condition::Undecidable},
      {"&H1", Condition::Undecidable},
      {"1.5", Condition::Undecidable},
      {"99999999999999999999", Condition::Undecidable},
      {"(1", Condition::Undecidable},
      {"", Condition::Undecidable},
      {"\"a\"", Condition::Undecidable},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(eval_directive_condition(first_line_tokens(c.tokens), table), c.answer) << c.tokens;
  }
}

TEST(ConditionalCompilation, ConstantValuesAndSummary) {
  const std::vector<Token> tokens = first_line_tokens("5 + 1");
  std::optional<ConstValue> value = eval_const_expression(tokens, default_const_table());
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(value->value, 5);  // a lone primary keeps its raw value
  EXPECT_EQ(value->used, 1u);
  EXPECT_EQ(const_table_summary(default_const_table()), kDefaultSummary);
  EXPECT_EQ(const_table_summary(default_const_table(), 20), "mac=False vba7=True …");
}

TEST(ConditionalCompilation, DeepConditionsAreUndecidableNotACrash) {
  std::string deep(100000, '(');
  deep += "1";
  EXPECT_EQ(eval_directive_condition(first_line_tokens(deep), default_const_table()),
            Condition::Undecidable);
  std::string nots;
  for (int i = 0; i < 100000; ++i) nots += "Not ";
  EXPECT_EQ(eval_directive_condition(first_line_tokens(nots + "0"), default_const_table()),
            Condition::Undecidable);
}

// The kind of each line's diagnostic: C clean, S skipped, E error, U unsupported.
std::string statuses(const ParsedModule& m) {
  std::string out;
  for (const Diagnostic& d : m.diagnostics) {
    out += d.kind == DiagnosticKind::Clean     ? 'C'
           : d.kind == DiagnosticKind::Skipped ? 'S'
           : d.kind == DiagnosticKind::Error   ? 'E'
                                               : 'U';
  }
  return out;
}

TEST(ConditionalCompilation, CompiledAndSkippedLines) {
  const struct {
    const char* source;
    const char* statuses;
  } cases[] = {
      {"#If Win64 Then\na = 1\n#Else\na = 2\n#End If\nb = 3", "CCCSCC"},
      {"#If Mac Then\na\n#ElseIf VBA7 Then\nb\n#Else\nc\n#End If", "CSCCCSC"},
      {"#Const DEBUG_ON = 1\n#If Debug_On Then\na\n#End If", "CCCC"},
      {"#If Foo Then\na\n#End If", "CSC"},
      {"#If Len(x) > 0 Then\na\n#Else\nb\n#End If", "CCCCC"},
      {"#Const X = -1\n#If X Then\na\n#End If", "CCSC"},
      {"#If 1 Then:\na\n#End If", "CCC"},
      {"#If Not 0 = 2 Then\na\n#End If", "CSC"},
      // Nested: the inner #Else stays skipped inside an inactive outer branch.
      {"#If Mac Then\n#If 1 Then\na\n#Else\nb\n#End If\n#End If\nc", "CCSCSCCC"},
      {"#If 1 Then\n#If 0 Then\na\n#Else\nb\n#End If\n#End If", "CCSCCCC"},
      // A second #Else compiles nothing; stray directives are ignored.
      {"#If 0 Then\na\n#Else\nb\n#Else\nc\n#End If", "CSCCCSC"},
      {"#Else\n#End If\n#ElseIf 1 Then\na", "CCCC"},
      // #Const acts only in compiled regions and only on later lines.
      {"#If 0 Then\n#Const A = 1\n#End If\n#If A Then\nx\n#End If", "CCCCSC"},
      {"#If A Then\nx\n#End If\n#Const A = 1", "CSCC"},
      // A directive after ":" is no directive line: the statement parser refuses it.
      {"x = 1: #If 0 Then\ny", "UC"},
  };
  for (const auto& c : cases) EXPECT_EQ(statuses(parse_module(c.source)), c.statuses) << c.source;
}

TEST(ConditionalCompilation, SkippedLinesNameTheConstants) {
  ParsedModule m = parse_module("#Const DEBUG_ON = 1\n#If Mac Then\nx\n#End If");
  EXPECT_EQ(m.diagnostics[2].message,
            "#If branch not taken with debug_on=True mac=False vba7=True win16=False "
            "win32=True win64=True");
  m = parse_module("#If Mac Then\nx = 1\n#End If");
  EXPECT_EQ(m.diagnostics[1].message, std::string("#If branch not taken with ") + kDefaultSummary);
  // Skipped lines yield no statements and no references.
  EXPECT_TRUE(m.items.empty());
  EXPECT_TRUE(m.references.empty());
}

TEST(ConditionalCompilation, SkippedLineMessagesStayBounded) {
  // Many constants and many skipped lines must not multiply into huge messages.
  std::string source;
  for (int i = 0; i < 2000; ++i) source += "#Const constant_number_" + std::to_string(i) + " = 1\n";
  source += "#If 0 Then\n";
  for (int i = 0; i < 2000; ++i) source += "x\n";
  const ParsedModule m = parse_module(source);
  size_t total = 0;
  for (const Diagnostic& d : m.diagnostics) total += d.message ? d.message->size() : 0;
  EXPECT_LT(total, 2000u * 1100u);
  const std::string& first = *m.diagnostics[2001].message;
  EXPECT_EQ(first.rfind("#If branch not taken with constant_number_0=True ", 0), 0u);
  EXPECT_EQ(first.substr(first.size() - 3), "…");
}

}  // namespace
}  // namespace slides::vba
