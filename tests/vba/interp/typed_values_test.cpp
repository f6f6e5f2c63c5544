// Typed values: numeric literals, typed assignment with half-to-even rounding
// wherever the variable lives, the library scalar types, and the operators
// with the static type facts of their operands.
#include <gtest/gtest.h>

#include "interp_fixture.h"
#include "vba/interp/literals.h"

namespace slides::vba::testing {
namespace {

// Runs small VBA programs through the interpreter and compares each outcome as text that begins
// with the value's kind, so Integer 2 and Double 2 count as different results. In a table case the
// declarations stand at module level and the body becomes the inside of Function Main, which
// reports by assigning to Main. Run-time errors and faults come back as text too, so failing
// programs sit in the same tables as working ones. Literals skip the interpreter and go straight
// to parse_numeric_literal, and class members need a project of two modules, because the table
// runner builds only one.
struct TypedValueCase {
  const char* declarations;
  const char* body;
  const char* expected;
};

void run_typed_values_table(const std::vector<TypedValueCase>& cases) {
  const RunEnvironment environment = library_environment();
  for (const TypedValueCase& c : cases) {
    // The declarations come before Main, so a case can put a Dim, a Type block or a whole Function
    // there.
    const std::string source =
        std::string(c.declarations) + "\nFunction Main()\n" + c.body + "\nEnd Function\n";
    // A mismatch does not stop the loop, so the remaining cases still run. The rows have no names,
    // so the message prints both source parts to show which one failed.
    EXPECT_EQ(outcome_text(run_module(source, "Main", environment)), c.expected) << c.declarations << " | " << c.body;
  }
}

// Without a suffix, size picks the kind: 32768 is one past the Integer limit and becomes Long, and
// 2147483648 is one past Long and becomes Double. A suffix forces the kind by clamping and
// truncating instead of failing: 40000% gives 32767 and 2.7% gives 2. Radix literals are read as
// bit patterns, so &HFFFF fills 16 bits and means -1, while &HFFFF& is a Long and keeps 65535. A #
// after a radix literal does not make it a Double.
TEST(NumericLiterals, TakeTheKindOfTheirSuffixRadixAndSize) {
  struct Literal {
    const char* text;
    const char* expected;
  };
  for (const Literal& c : std::vector<Literal>{
           {"123", "Integer 123"},        {"32768", "Long 32768"},
           {"2147483648", "Double 2147483648"}, {"1.0", "Double 1"},
           {"1e3", "Double 1000"},        {"1D3", "Double 1000"},
           {"5%", "Integer 5"},           {"40000%", "Integer 32767"},
           {"2.7%", "Integer 2"},         {"-3000000000&", "Long -2147483648"},
           {"3!", "Single 3"},            {"3#", "Double 3"},
           {"12@", "Currency 12@"},       {"1.5@", "Currency 1.5@"},
           {"&HFF", "Integer 255"},       {"&HFFFF", "Integer -1"},
           {"&HFFFF&", "Long 65535"},     {"&H10000", "Long 65536"},
           {"&HFFFFFFFF", "Long -1"},     {"&O777", "Integer 511"},
           {"&h+1F", "Integer 31"},       {"&H1F#", "Integer 31"},
           {" 42 ", "Integer 42"},        {"&H00000000000000001", "Integer 1"},
       }) {
    auto value = parse_numeric_literal(c.text);
    // Must end the test on failure, because the next line dereferences the value.
    ASSERT_TRUE(value.ok()) << c.text;
    EXPECT_EQ(typed_text(*value), c.expected) << c.text;
  }
  struct Bad {
    const char* text;
    const char* fault;
  };
  // The fault quotes the text exactly as given, so " 1x " keeps its outer spaces even though " 42
  // " parses. A radix literal may carry a plus sign but not a minus, and needs at least one digit
  // of its base. The size limit is on the value, not the digit count: leading zeros are accepted
  // above, while a leading 1 in the same place no longer fits 64 bits.
  for (const Bad& c : std::vector<Bad>{
           {"&H", "malformed-ir: radix literal &H is not a number"},
           {"&H+", "malformed-ir: radix literal &H+ is not a number"},
           {"&H-1", "malformed-ir: radix literal &H-1 is not a number"},
           {"&HG", "malformed-ir: radix literal &HG is not a number"},
           {"&O8", "malformed-ir: radix literal &O8 is not a number"},
           {"&H10000000000000000", "malformed-ir: radix literal &H10000000000000000 is not a number"},
           {"1e", "malformed-ir: numeric literal 1e is not a number"},
           {"1.2.3", "malformed-ir: numeric literal 1.2.3 is not a number"},
           {"%", "malformed-ir: numeric literal % is not a number"},
           {" 1x ", "malformed-ir: numeric literal  1x  is not a number"},
       }) {
    auto value = parse_numeric_literal(c.text);
    ASSERT_FALSE(value.ok()) << c.text;
    EXPECT_EQ(render_fault(value.error().fault()), c.fault);
  }
}

// Rounding comes before the range check: 32767.5 rounds to the even 32768 and overflows an
// Integer, as 255.5 becomes 256 and overflows a Byte. Boolean is not rounded first, so 0.1 is
// True. Fixed-length strings are cut or padded with spaces, counted in characters and not in
// encoded bytes, as the accented case shows. Currency keeps four decimals.
TEST(TypedAssignment, ConvertsToTheDeclaredKindWhereverTheVariableLives) {
  // A LongLong is reported as a Double, so it must stay where a Double holds every integer. 2 ^ 60
  // has an exact Double of its own, but lies beyond 2 ^ 53, where neighbouring integers can no
  // longer be told apart, and is refused by its size.
  run_typed_values_table({
      {"", "Dim x As Integer\n  x = 2.5\n  Main = x", "Integer 2"},
      {"", "Dim x As Integer\n  x = 3.5\n  Main = x", "Integer 4"},
      {"", "Dim x As Integer\n  x = -2.5\n  Main = x", "Integer -2"},
      {"", "Dim x As Integer\n  x = 32767.5\n  Main = x", "error 6: Overflow"},
      {"", "Dim x As Long\n  x = \"12\"\n  Main = x", "Long 12"},
      {"", "Dim x As Long\n  x = \"abc\"\n  Main = x", "error 13: Type mismatch"},
      {"", "Dim s As String * 3\n  s = \"abcdef\"\n  Main = s", "String \"abc\""},
      {"", "Dim s As String * 4\n  s = \"ab\"\n  Main = s & \"|\"", "String \"ab  |\""},
      {"", "Dim s As String * 2\n  s = \"\u00e9\u00e8\u00ea\"\n  Main = s", "String \"\u00e9\u00e8\""},
      {"", "Dim b As Boolean\n  b = \"TRUE\"\n  Main = b", "Boolean True"},
      {"", "Dim b As Boolean\n  b = \"0\"\n  Main = b", "Boolean False"},
      {"", "Dim b As Boolean\n  b = 0.1\n  Main = b", "Boolean True"},
      {"", "Dim d As Date\n  d = 1.5\n  Main = d", "Date #1.5#"},
      {"", "Dim m As Currency\n  m = 1.23456\n  Main = m", "Currency 1.2346@"},
      // Module-level, Public and instance variables convert like locals.
      {"Dim level As Integer", "level = 2.5\n  Main = level", "Integer 2"},
      {"Public shared As Integer", "shared = 3.5\n  Main = shared", "Integer 4"},
      {"Dim level As Integer", "level = 70000\n  Main = level", "error 6: Overflow"},
      // Byte, LongLong and LongPtr have no kind of their own.
      {"", "Dim b As Byte\n  b = 255\n  Main = b", "Integer 255"},
      {"", "Dim b As Byte\n  b = 3.5\n  Main = b", "Integer 4"},
      {"", "Dim b As Byte\n  b = 255.5\n  Main = b", "error 6: Overflow"},
      {"", "Dim b As Byte\n  b = -1\n  Main = b", "error 6: Overflow"},
      {"", "Dim q As LongLong\n  q = 2 ^ 52\n  Main = q", "Double 4503599627370496"},
      {"", "Dim q As LongLong\n  q = 2 ^ 60\n  Main = q",
       "language-feature-pending: LongLong beyond exact Double range: 1152921504606846976"},
      {"Dim mb As Byte", "mb = 7.5\n  Main = mb", "Integer 8"},
      // A Function's result takes its declared type.
      {"Function F() As Integer\n  F = 2.5\nEnd Function", "Main = F()", "Integer 2"},
      {"Function F() As Integer\n  F = 40000\nEnd Function", "Main = F()", "error 6: Overflow"},
      {"Dim F2 As Long\nFunction F2x() As Long\n  F2x = 1\nEnd Function", "F2 = 3\n  Main = F2 + F2x()", "Long 4"},
      // Set needs an object; Let of an object uses its default value.
      {"", "Dim x\n  Set x = 5", "error 424: Object required"},
      {"", "Dim x\n  Set x = Nothing\n  Main = x Is Nothing", "Boolean True"},
  });
}

// The parameter of Bump has no type, so 2.5 arrives unrounded and the conversion happens when
// Count is stored: 0 + 2.5 becomes 2. In Wide the same store gets 40000, and the error raised
// inside the class reaches the caller's outcome.
TEST(TypedAssignment, InstanceMembersConvertInsideTheirClass) {
  const std::vector<ModuleSource> project{
      class_module("Counter", "Public Count As Integer\nPublic Sub Bump(by)\n  Count = Count + by\nEnd Sub\n"),
      standard("Module1", "Function Main()\n  Dim c As New Counter\n  c.Bump 2.5\n  Main = c.Count\nEnd Function\n"
                          "Function Wide()\n  Dim c As New Counter\n  c.Bump 40000\nEnd Function\n")};
  EXPECT_EQ(outcome_text(run_project(project, "Module1", "Main")), "Integer 2");
  EXPECT_EQ(outcome_text(run_project(project, "Module1", "Wide")), "error 6: Overflow");
}

// Fields follow the same order of rounding, then range check: 200.5 goes to the even 200 and fits
// a Byte, while 256 does not. Assigning to an unknown field gives a language-feature-pending
// fault, not a numbered VBA error.
TEST(TypedAssignment, RecordFieldsConvertAsVariablesDo) {
  run_typed_values_table({
      {"Type P\n  X As Integer\n  B As Byte\n  Q As LongLong\n  M As Currency\nEnd Type", "Dim p As P\n  p.X = 2.5\n  Main = p.X",
       "Integer 2"},
      {"Type P\n  X As Integer\nEnd Type", "Dim p As P\n  p.X = 40000\n  Main = p.X", "error 6: Overflow"},
      {"Type P\n  B As Byte\nEnd Type", "Dim p As P\n  p.B = 200.5\n  Main = p.B", "Integer 200"},
      {"Type P\n  B As Byte\nEnd Type", "Dim p As P\n  p.B = 256\n  Main = p.B", "error 6: Overflow"},
      {"Type P\n  Q As LongLong\nEnd Type", "Dim p As P\n  p.Q = 2 ^ 40\n  Main = p.Q", "Double 1099511627776"},
      {"Type P\n  M As Currency\nEnd Type", "Dim p As P\n  p.M = 1.5\n  Main = p.M", "Currency 1.5@"},
      {"Type R\n  T As String * 4\nEnd Type", "Dim r As R\n  r.T = \"ab\"\n  Main = r.T & \"|\"", "String \"ab  |\""},
      {"Type P\n  X As Integer\nEnd Type", "Dim p As P\n  p.Y = 1", "language-feature-pending: record has no field named Y"},
  });
}

// The declared type decides whether a result may widen. 200 * 200 has two Integer operands, and
// 40000 exceeds 32767, so it overflows; the same values held in untyped variables give Long 40000.
// Negating -32768 works the same way: it overflows for an Integer variable or a CInt result, but
// becomes Long 32768 from a Variant.
TEST(Operators, UseTheStaticTypesOfTheirOperands) {
  // The Mid case guards the literal "ab" against being changed in place. Each pass turns s into
  // "xb" and appends "xb" & "ab", so two passes give "xbabxbab"; if Mid wrote into the literal
  // itself, the later uses of "ab" would show the x as well.
  run_typed_values_table({
      {"", "Main = 200 * 200", "error 6: Overflow"},
      {"", "Dim a, b\n  a = 200\n  b = 200\n  Main = a * b", "Long 40000"},
      {"", "Dim i As Integer\n  i = -32768\n  Main = -i", "error 6: Overflow"},
      {"", "Dim v\n  v = -32768\n  Main = -v", "Long 32768"},
      {"", "Main = -CInt(-32768)", "error 6: Overflow"},
      {"", "Dim s As String\n  s = \"10\"\n  Main = (s = 10)", "Boolean True"},
      {"", "Main = \"a\" & 1", "String \"a1\""},
      {"", "Dim i, s, t\n  For i = 1 To 2\n    s = \"ab\"\n    Mid(s, 1, 1) = \"x\"\n    t = t & s & \"ab\"\n  Next\n  Main = t",
       "String \"xbabxbab\""},
      {"", "Main = 1 + 2.5", "Double 3.5"},
      {"", "Main = 7 \\ 2", "Integer 3"},
      {"", "Main = 7 Mod 0", "error 11: Division by zero"},
      {"", "Main = \"abc\" Like \"a*\"", "Boolean True"},
      {"", "Dim c As New Collection\n  Dim d\n  Set d = c\n  Main = c Is d", "Boolean True"},
      {"", "Main = 5 Is Nothing", "error 424: Object required"},
      {"", "Main = Not 5", "Integer -6"},
      {"", "Main = Null + 1", "Null Null"},
  });
}

}  // namespace
}  // namespace slides::vba::testing
