/*
 * Checks how a VBA value turns into text in two ways. coerce_to_string gives the text a running
 * macro sees, follows the run's locale and can fail. describe_value gives a display text that
 * marks the kind, so a value the first one refuses, such as Null, still has a text in the second.
 * Most tests are tables of inputs and expected texts, and the conversions go through text_of.
 * Tests about failures call coerce_to_string directly, because text_of drops the error. The last
 * two tests cover member paths, whose arguments are written like display texts, and the small
 * trimming and reversing helpers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime_test_support.h"
#include "vba/runtime/collection.h"
#include "vba/runtime/member_path.h"
#include "vba/runtime/value_text.h"

namespace slides::vba {
namespace {

using namespace testing_values;

// Folds a failed conversion into a marker text, so that a table case shows it as an ordinary
// mismatch instead of reading an empty result. The error itself is lost here.
std::string text_of(const VbaValue& value, const LocaleSettings& settings = LocaleSettings{}) {
  auto result = coerce_to_string(value, settings);
  if (!result.ok()) return "<failed>";
  return *result;
}

TEST(ValueText, DoublesWithFifteenSignificantDigits) {
  // The sum 0.1 + 0.2 is stored as 0.30000000000000004; at fifteen digits that is
  // 0.300000000000000, and the trailing zeros go. Large values turn to an exponent once the whole
  // part needs a sixteenth digit: 123456789012345 stays plain, 1e15 does not. Small ones turn when
  // they need more than fifteen decimals: 1e-15 fits, while 1.5e-15 needs sixteen. Negative zero
  // keeps its sign.
  const std::pair<double, std::string_view> cases[] = {
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {123456789012345.0, "123456789012345"},
      {123456789012345.5, "123456789012346"},
      {1e15, "1E+15"},
      {1234567890123456.0, "1.23456789012346E+15"},
      {1e-15, "0.000000000000001"},
      {1e-16, "1E-16"},
      {1.5e-15, "1.5E-15"},
      {-1.5e-7, "-0.00000015"},
      {1e100, "1E+100"},
      {5e-324, "4.94065645841247E-324"},
      {-0.0, "-0"},
      {0.0, "0"},
      {std::nan(""), "NaN"},
      {INFINITY, "1.#INF"},
      {-INFINITY, "-1.#INF"},
      {0.5, "0.5"},
      {-2.5e100, "-2.5E+100"},
      {1.7976931348623157e308, "1.79769313486232E+308"},
  };
  for (const auto& [x, expected] : cases) EXPECT_EQ(text_of(D(x)), expected) << x;
}

TEST(ValueText, SinglesWithSevenSignificantDigits) {
  // The same rules as for doubles, with seven in place of fifteen. Floats near ten million lie 1
  // apart, so 9999999.6f is already stored as 10000000, which has eight whole digits and takes an
  // exponent. 1.5e-7f needs eight decimals and takes one too, though the double of that size is
  // written plainly.
  const std::pair<float, std::string_view> cases[] = {
      {0.1f, "0.1"},        {123456.7f, "123456.7"},      {1e10f, "1E+10"},        {9999999.6f, "1E+07"},
      {12345678.0f, "1.234568E+07"}, {1.5e-7f, "1.5E-07"}, {3.14159265f, "3.141593"},
  };
  for (const auto& [x, expected] : cases) EXPECT_EQ(text_of(Sng(x)), expected) << x;
}

TEST(ValueText, TheRunsDecimalSeparator) {
  LocaleSettings settings;
  // The separator is one code point, not a byte, so a character outside ASCII works as well. It
  // replaces the point in the exponent form too.
  settings.decimal_separator = U',';
  EXPECT_EQ(text_of(D(1.5), settings), "1,5");
  // A currency value is a count of ten-thousandths: 15000 / 10000 is 1.5.
  EXPECT_EQ(text_of(Cur(15000), settings), "1,5");
  EXPECT_EQ(text_of(Sng(1.5e-7f), settings), "1,5E-07");
  // This separator takes two bytes in UTF-8, so the output is longer in bytes than in characters.
  settings.decimal_separator = U'\u066b';
  EXPECT_EQ(text_of(D(2.25), settings), "2\u066b25");
}

TEST(ValueText, CurrencyAmounts) {
  // Counts are ten-thousandths: 5 needs zeros in front to become 0.0005, and 120000 loses its
  // fraction and the separator with it. The smallest int64_t has no positive counterpart in that
  // type, so a formatter that simply negated the count would overflow on the first case.
  const std::pair<int64_t, std::string_view> cases[] = {
      {std::numeric_limits<int64_t>::min(), "-922337203685477.5808"},
      {std::numeric_limits<int64_t>::max(), "922337203685477.5807"},
      {10000, "1"}, {5, "0.0005"}, {-5, "-0.0005"}, {120000, "12"}, {-30000, "-3"}, {0, "0"}, {15000, "1.5"},
  };
  for (const auto& [count, expected] : cases) EXPECT_EQ(format_currency(Currency{count}, U'.'), expected);
}

TEST(ValueText, ConversionByKind) {
  EXPECT_EQ(text_of(E()), "");
  EXPECT_EQ(text_of(I(-32768)), "-32768");
  // Written as a subtraction because 2147483648 does not fit a 32-bit int, so the literal with a
  // minus before it would have a wider type.
  EXPECT_EQ(text_of(L(-2147483647 - 1)), "-2147483648");
  EXPECT_EQ(text_of(B(true)), "True");
  EXPECT_EQ(text_of(Err(2042)), "Error 2042");
  // Dates count days from 30 December 1899, so 2 is 1 January 1900 and .75 of a day is 18:00.
  EXPECT_EQ(text_of(Dt(2.75)), "1/1/1900 6:00:00 PM");
  const LocaleSettings settings;
  // The numbers are VBA's own: 94 is invalid use of Null, 91 an object variable that is not set,
  // 424 object required and 13 type mismatch. The kinds must stay apart, since a macro can read
  // the number of the error it traps.
  EXPECT_EQ(coerce_to_string(Null(), settings).error(), RunError(make_runtime_error(94)));
  EXPECT_EQ(coerce_to_string(Nothing(), settings).error(), RunError(make_runtime_error(91)));
  EXPECT_EQ(coerce_to_string(VbaValue::host_object(1), settings).error(), RunError(make_runtime_error(424)));
  EXPECT_EQ(coerce_to_string(VbaValue::from_record({}), settings).error(), RunError(make_runtime_error(13)));
  auto missing = coerce_to_string(Missing(), settings);
  // An omitted argument ends in a fault, not in a numbered runtime error like the four above. The
  // assertion stops the test before fault() is read from an error of the other sort.
  ASSERT_TRUE(missing.error().is_fault());
  EXPECT_EQ(render_fault(missing.error().fault()), "language-feature-pending: omitted-argument-used-as-a-value");
}

TEST(ValueText, DisplayTextsMarkTheKind) {
  // No bounds are set, which is what the display text reports as unallocated.
  ArrayValue unallocated_long;
  unallocated_long.element_kind = ElementKind::Long;
  ArrayValue matrix;
  // Bounds are lower and upper, both included: 0 To 3 is four places and 1 To 2 is two, hence the
  // eight elements below.
  matrix.bounds = std::vector<ArrayBound>{{0, 3}, {1, 2}};
  matrix.elements.resize(8);
  RecordValue record;
  record.set("a", E());
  record.set("b", E());
  const LocaleSettings settings;
  VbaValue collection = new_collection(settings.size_budget);
  // These texts differ from the conversion on purpose: strings stand in quotes with an inner quote
  // left as it is, currency ends in @, dates show their day number between # signs, and 1e21 is
  // written out in full where the conversion would use an exponent. Infinity is inf here and
  // 1.#INF there. A control path adds the container's name after a dot when one is given.
  const std::pair<VbaValue, std::string_view> cases[] = {
      {S("a\"b"), "\"a\"b\""},
      {VbaValue::from_array(unallocated_long), "Long()(unallocated)"},
      {VbaValue::from_array(matrix), "Variant()(0 To 3, 1 To 2)"},
      {VbaValue::from_record(record), "<record of 2 field(s)>"},
      {Cur(125000), "12.5@"},
      {D(1e21), "1000000000000000000000"},
      {D(0.1), "0.1"},
      {D(3), "3"},
      {D(-0.0), "-0"},
      {D(1.5e-7), "0.00000015"},
      {Sng(0.1f), "0.1"},
      {D(std::nan("")), "NaN"},
      {D(INFINITY), "inf"},
      {D(-INFINITY), "-inf"},
      {Dt(45000.5), "#45000.5#"},
      {E(), "Empty"},
      {Null(), "Null"},
      {Nothing(), "Nothing"},
      {Missing(), "Missing"},
      {VbaValue::host_object(42), "<object 42>"},
      {VbaValue::class_instance({3, 9, std::nullopt}), "<instance 3#9>"},
      {VbaValue::user_form({2, std::nullopt}), "<form 2>"},
      {VbaValue::form_controls({2, std::nullopt, std::nullopt}), "<controls of 2>"},
      {VbaValue::form_controls({2, std::nullopt, "Frame1"}), "<controls of 2.Frame1>"},
      {VbaValue::form_control({2, std::nullopt, "OK", FormControlType::CommandButton}), "<control OK>"},
      {collection, "<Collection of 0>"},
      {Err(7), "Error 7"},
      {B(false), "False"},
  };
  // No settings are passed and no result is unwrapped: a display text has no failure case and does
  // not follow the locale.
  for (const auto& [value, expected] : cases) EXPECT_EQ(describe_value(value), expected);
}

TEST(ValueText, MemberPathsRenderAndSplit) {
  // The root stands without a dot, arguments go in parentheses right after what they apply to, and
  // a member brings its own dot.
  MemberPath path = {PathSegment::root("Slides"), PathSegment::with_arguments({I(1)}), PathSegment::member("Name")};
  EXPECT_EQ(render_member_path(path), "Slides(1).Name");
  // A path can also start from a value, which is then written as its display text. Arguments are
  // written that way too, so the string keeps its quotes and the omitted-looking E() reads Empty.
  MemberPath call = {PathSegment::of_value(VbaValue::host_object(4)), PathSegment::member("Shapes"),
                     PathSegment::with_arguments({S("Title 1")}), PathSegment::bang("x"),
                     PathSegment::with_named_arguments({{"Left", D(1.5)}, {"Top", E()}})};
  EXPECT_EQ(render_member_path(call), "<object 4>.Shapes(\"Title 1\")!x(Left:=1.5, Top:=Empty)");

  // Named arguments in the last segment are split off: five segments leave four, and the two names
  // come back in the order they were given.
  auto [rest, named] = split_call_arguments(call);
  EXPECT_EQ(rest.size(), 4u);
  ASSERT_EQ(named.size(), 2u);
  EXPECT_EQ(named[0].name, "Left");
  // A path that ends in a plain member comes back whole, with no named arguments. The positional
  // argument in its middle stays where it is.
  auto [whole, none] = split_call_arguments(path);
  EXPECT_EQ(whole.size(), 3u);
  EXPECT_TRUE(none.empty());
  // An empty path has no last segment to look at and must give an empty path back.
  EXPECT_TRUE(split_call_arguments({}).first.empty());
}

TEST(ValueText, TrimmingAndReversing) {
  // The ideographic space U+3000 counts as a space, while the tab in the next case does not.
  EXPECT_EQ(trim_spaces("\u3000a "), "a");
  EXPECT_EQ(trim_spaces("\ta"), "\ta");
  EXPECT_EQ(trim_spaces_start("  a  "), "a  ");
  EXPECT_EQ(trim_spaces_end("  a  "), "  a");
  EXPECT_EQ(trim_spaces("   "), "");
  // Each end loses its whole run of the character, two quotes in front and one behind, but the
  // quote inside the text stays.
  EXPECT_EQ(trim_char("''Book1.xlsm'!Macro'", U'\''), "Book1.xlsm'!Macro");
  // The character takes two bytes, so trimming has to compare code points, not bytes.
  EXPECT_EQ(trim_char("ééxé", U'é'), "x");
  std::string out = ">";
  // The reversed text is appended to what the string already holds. It goes by code point, so the
  // bytes of ñ and of the emoji keep their order.
  reverse_text("añ😀b", out);
  EXPECT_EQ(out, ">b😀ña");
  EXPECT_EQ(trim_fraction_zeros("1.500"), "1.5");
  // When the whole fraction is zeros the point goes as well, and the sign stays as long as a digit
  // follows it. The next case has no digit left after trimming, so it becomes a plain 0.
  EXPECT_EQ(trim_fraction_zeros("-0.000"), "-0");
  EXPECT_EQ(trim_fraction_zeros("-.000"), "0");
  // Without a decimal point the zeros belong to the whole number and must stay.
  EXPECT_EQ(trim_fraction_zeros("100"), "100");
}

}  // namespace
}  // namespace slides::vba
