/*
 * Checks two text forms of the load report code: the deck name taken from a path, and the load
 * notes, whose keys come in one order in the printed report and in another in the compact save
 * lists.
 */
#include <gtest/gtest.h>

#include "base/json/write.h"
#include "cli/load_report.h"

namespace slides::cli {
namespace {

TEST(LoadReport, NameHints) {
  // The last dot cuts the extension unless it is the first character, so "..x" gives "." and
  // ".pptx" stays whole; a path with no usable last name, or with bytes that are not UTF-8, falls
  // back to "presentation".
  const std::pair<std::string, std::string> cases[] = {
      {"Q3.review.pptx", "Q3.review"},   {"/tmp/plan.final.pptx", "plan.final"},
      {"deck", "deck"},                  {".pptx", ".pptx"},
      {"dir/sub/", "sub"},               {"dir/..", "presentation"},
      {"/", "presentation"},             {"", "presentation"},
      {"a/./", "a"},                     {"foo.", "foo"},
      {"..x", "."},                      {"bad\xFF.pptx", "presentation"},
  };
  for (const auto& [path, hint] : cases) EXPECT_EQ(deck_name_hint(path), hint) << path;
}

TEST(LoadReport, KeyOrderOfTheReportAndOfTheSaveLists) {
  pptx::LoadResult result;
  result.skipped.push_back({"slide1", "notes-unreadable", ""});
  result.parts = {"presentation", "slide"};
  std::string text = print_load_report(result);
  EXPECT_EQ(text.rfind("{\n  \"deck\": ", 0), 0u);
  EXPECT_NE(text.find("\"skipped\": [\n    {\n      \"location\": \"slide1\",\n      \"kind\": \"notes-unreadable\",\n"
                      "      \"name\": \"\"\n    }\n  ],\n  \"approximated\": [],\n  \"parts\": [\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.back(), '}');
  EXPECT_EQ(json::to_compact(load_notes_to_value(result.skipped)),
            R"([{"kind":"notes-unreadable","location":"slide1","name":""}])");
  EXPECT_EQ(json::to_compact(part_names_to_value(result.parts)), R"(["presentation","slide"])");
}

}  // namespace
}  // namespace slides::cli
