/*
 * Checks how the argument lists of MsgBox and InputBox become typed structures or run errors. The
 * msgbox helper passes the vector's own size and default locale settings, while the InputBox test
 * calls its reader directly so that the count can differ from the vector.
 */
#include <gtest/gtest.h>

#include "runtime_test_support.h"
#include "vba/runtime/dialogs.h"

namespace slides::vba {
namespace {

using namespace testing_values;

Result<MsgBoxArguments, RunError> msgbox(std::vector<VbaValue> arguments) {
  return read_msgbox_arguments(arguments, arguments.size(), LocaleSettings{});
}

TEST(Dialogs, MsgBoxArgumentCount) {
  // These counts lie just outside the accepted range of 1 through 5, and the result must be a
  // fault, not a numbered VBA error.
  for (size_t count : {size_t{0}, size_t{6}, size_t{7}}) {
    auto result = msgbox(std::vector<VbaValue>(count, S("x")));
    ASSERT_FALSE(result.ok());
    ASSERT_TRUE(result.error().is_fault());
    EXPECT_EQ(render_fault(result.error().fault()),
              "argument-count: MsgBox expects 1 through 5, got " + std::to_string(count));
  }
}

TEST(Dialogs, MsgBoxButtonsAndTitle) {
  struct Case {
    std::vector<VbaValue> arguments;
    MsgBoxArguments expected;
  };
  // Button numbers round halves to even, so 4.5 gives 4 and 5.5 gives 6. A missing or Empty title
  // leaves the title unset, and arguments after the third do not reach the result.
  const Case cases[] = {
      {{S("Hi"), D(4.5)}, {"Hi", 4, std::nullopt}},
      {{S("Hi"), D(5.5)}, {"Hi", 6, std::nullopt}},
      {{S("Hi"), S("3")}, {"Hi", 3, std::nullopt}},
      {{S("Hi"), Missing(), S("T")}, {"Hi", 0, "T"}},
      {{S("Hi"), L(1), E()}, {"Hi", 1, std::nullopt}},
      {{E()}, {"", 0, std::nullopt}},
      {{D(1.5), I(2), L(7), S("help.chm"), L(12)}, {"1.5", 2, "7"}},
  };
  for (const Case& c : cases) {
    auto result = msgbox(c.arguments);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(*result, c.expected) << c.expected.prompt << " " << c.expected.buttons;
  }
}

TEST(Dialogs, MsgBoxErrorsInReadingOrder) {
  EXPECT_TRUE(msgbox({S("Hi"), S("x")}).error().is_error_number(13));
  EXPECT_TRUE(msgbox({Null()}).error().is_error_number(94));
  EXPECT_TRUE(msgbox({Null(), S("x")}).error().is_error_number(94)) << "the prompt is read first";
  EXPECT_TRUE(msgbox({S("a"), D(3e9)}).error().is_error_number(6));
  EXPECT_TRUE(msgbox({VbaValue::host_object(1)}).error().is_error_number(424));
}

TEST(Dialogs, InputBoxReadsThreeArguments) {
  const LocaleSettings settings;
  std::vector<VbaValue> one = {S("Name?")};
  EXPECT_EQ(*read_inputbox_arguments(one, 1, settings), (InputBoxArguments{"Name?", "", std::nullopt}));
  // The Nulls after the third argument cause no error because they are not read.
  std::vector<VbaValue> nine = {S("Name?"), S("T"), S("x"), Null(), Null(), Null(), Null(), Null(), Null()};
  EXPECT_EQ(*read_inputbox_arguments(nine, 9, settings), (InputBoxArguments{"Name?", "T", "x"}));
  // The passed count rules, not the vector's size: with 2, the third value is ignored.
  std::vector<VbaValue> counted = {S("Name?"), S("T"), S("x")};
  EXPECT_EQ(*read_inputbox_arguments(counted, 2, settings), (InputBoxArguments{"Name?", "T", std::nullopt}));
}

}  // namespace
}  // namespace slides::vba
