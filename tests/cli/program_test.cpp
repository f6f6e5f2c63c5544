/*
 * Runs the slides program with chosen arguments, input and environment settings, and checks the
 * exit code and the text on both output streams. Three exit codes are kept apart: 2 for arguments
 * the program does not take, 1 for a setting or file it cannot use, and 0 for a finished command.
 * A request refused inside a session is an answer on the output, and the exit code stays 0.
 */
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace slides {
namespace {

using testing::run_slides;

constexpr const char* kUsage =
    "slides snapshot <файл.pptx> | slides session [--open <файл.pptx>] | slides save <файл.pptx> <куда.pptx> "
    "[--ops <разговор.jsonl>] | slides protocol\n";

TEST(Program, UsageErrors) {
  // Names of commands and options are matched by exact case, and both missing and surplus
  // arguments count as misuse. The refusal comes before a file is tried, since a file that is not
  // there gives code 1 instead of 2.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"snapshot"},
      {"Protocol"},
      {"protocol", "x"},
      {"session", "a.pptx"},
      {"session", "--open"},
      {"save", "a"},
      {"save", "a", "b", "c"},
      {"save", "a", "b", "--ops"},
      {"save", "a", "b", "--OPS", "c"},
      {"session", "--Open", "a.pptx"},
      {"snapshot", "a", "b"},
  };
  for (const auto& args : cases) {
    auto run = run_slides(args);
    EXPECT_EQ(run.exit_code, 2) << ::testing::PrintToString(args);
    EXPECT_EQ(run.err, kUsage) << ::testing::PrintToString(args);
    EXPECT_EQ(run.out, "") << ::testing::PrintToString(args);
  }
}

TEST(Program, ProtocolIsStableAndMatchesTheGreeting) {
  auto first = run_slides({"protocol"});
  auto second = run_slides({"protocol"});
  EXPECT_EQ(first.exit_code, 0);
  EXPECT_EQ(first.err, "");
  EXPECT_EQ(first.out, second.out);
  ASSERT_FALSE(first.out.empty());
  // The 19 characters are the brace, the line break, two spaces of indent, the 13 of the quoted
  // key, the colon and one space.
  EXPECT_EQ(first.out.substr(0, 19), "{\n  \"implemented\": ");
  EXPECT_EQ(first.out.back(), '\n');

  auto session = run_slides({"session"});
  EXPECT_EQ(session.exit_code, 0);
  EXPECT_EQ(session.err, "");
  ASSERT_EQ(std::count(session.out.begin(), session.out.end(), '\n'), 1);
  // The greeting is the description written compactly.
  std::string compact;
  bool in_string = false;
  for (size_t i = 0; i < first.out.size(); ++i) {
    char c = first.out[i];
    // A quote after a backslash belongs to the string and does not end it. Spaces inside strings
    // must stay, or the result would not match the greeting.
    if (c == '"' && (i == 0 || first.out[i - 1] != '\\')) in_string = !in_string;
    if (!in_string && (c == ' ' || c == '\n')) continue;
    compact.push_back(c);
  }
  EXPECT_EQ(session.out, compact + "\n");
}

TEST(Program, MacroWarningOnlyForExactlyOn) {
  const std::string warning =
      "WARNING: VBA macro execution is ON (VELLUMARK_MACROS=on): macro_run executes code that arrived inside an "
      "opened file\n";
  EXPECT_EQ(run_slides({"session"}, "", {"VELLUMARK_MACROS=on"}).err, warning);
  for (const char* value : {"ON", "on ", "1", ""}) {
    EXPECT_EQ(run_slides({"session"}, "", {std::string("VELLUMARK_MACROS=") + value}).err, "") << value;
  }
}

// The memory budget's setting: a text that does not read stops the program
// before any command, one that does bounds the loads.
TEST(Program, MemoryBudgetSetting) {
  // An empty value is refused as well, so it differs from leaving the variable unset. 4GB fails
  // because one unit letter at most may follow the number.
  for (const char* value : {"", "4GB", "0", "lots", "-1"}) {
    auto run = run_slides({"protocol"}, "", {std::string("VELLUMARK_MEMORY_BUDGET=") + value});
    EXPECT_EQ(run.exit_code, 1) << value;
    EXPECT_EQ(run.out, "") << value;
    EXPECT_EQ(run.err, std::string("VELLUMARK_MEMORY_BUDGET: «") + value +
                           "» не размер памяти: целое число байт, можно с буквой K, M или G\n");
  }
  EXPECT_EQ(run_slides({"protocol"}, "", {"VELLUMARK_MEMORY_BUDGET=4G"}).exit_code, 0);
  const std::vector<std::string> decks = testing::corpus_decks();
  if (decks.empty()) GTEST_SKIP() << "no corpus";
  // The same deck loads under 1G and fails under 64K, so the failure comes from the budget and not
  // from the file.
  EXPECT_EQ(run_slides({"snapshot", decks.front()}, "", {"VELLUMARK_MEMORY_BUDGET=1G"}).exit_code, 0);
  auto bounded = run_slides({"snapshot", decks.front()}, "", {"VELLUMARK_MEMORY_BUDGET=64K"});
  EXPECT_EQ(bounded.exit_code, 1);
  EXPECT_NE(bounded.err.find(": чтение вышло за бюджет памяти: занято "), std::string::npos) << bounded.err;
}

TEST(Program, SessionAnswersEveryLineAndEndsAtEndOfInput) {
  // The input is a request, an empty line and a request without a closing line break. The three
  // lines written are the greeting and two more.
  auto run = run_slides({"session"}, "{\"op\":\"deck_snapshot\",\"requestId\":1}\n\n{\"op\":\"x\"}");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 3);
  EXPECT_NE(run.out.find(R"({"code":"no-deck","ok":false,"reason":"open or create a deck first","requestId":1})"),
            std::string::npos);
}

TEST(Program, MissingFilesAreReportedWithTheirPath) {
  auto run = run_slides({"session", "--open", "/nonexistent/deck.pptx"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("/nonexistent/deck.pptx: No such file or directory", 0), 0u) << run.err;
  auto save = run_slides({"save", "/nonexistent/a.pptx", "/tmp/b.pptx", "--ops", "/nonexistent/ops.jsonl"});
  EXPECT_EQ(save.exit_code, 1);
  EXPECT_EQ(save.err.rfind("No such file or directory", 0), 0u) << save.err;
}

}  // namespace
}  // namespace slides
