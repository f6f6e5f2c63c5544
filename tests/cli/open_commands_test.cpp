// The snapshot command and the session command with --open, through the real program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>


#include "base/json/parse.h"
#include "base/json/write.h"
#include "cli/load_report.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"
#include "pptx/read/presentation.h"
#include "support/run_folder.h"
#include "support/test_support.h"

namespace slides {
namespace {

using testing::corpus_decks;
using testing::run_slides;

// Writes bytes to a fresh file in this run's temporary folder and gives its path. The folder is named
// by the process so that test runs side by side never read each other's files, and goes when the run ends.
std::string temp_deck_file(const std::string& name, const std::string& bytes) {
  // Function-local static, so the first call sets up the folder and every later call in the
  // process shares it. Tests therefore need distinct file names: a second call with the same name
  // would overwrite the first file.
  static const testing::RunFolder folder("slides_open_commands");
  std::filesystem::create_directories(folder.path());
  std::filesystem::path path = folder.path() / name;
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the path reaches the program under test. Binary mode keeps zip bytes from newline
  // translation.
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

// A line feed ends a line rather than opening another: "a\n\nb\n" gives "a", "" and "b", and empty
// text gives no lines. The exact line counts in the session tests rest on this.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t lf = text.find('\n', start);
    // Text after the last line feed still counts as a line; start then moves past the end and the
    // loop stops.
    if (lf == std::string::npos) lf = text.size();
    out.push_back(text.substr(start, lf - start));
    start = lf + 1;
  }
  return out;
}

// The number of slide entries in the package's presentation part.
size_t listed_slides(const std::string& bytes) {
  auto package = opc::open_package(bytes);
  // SIZE_MAX stands for a package or part that could not be read. No real slide count equals it,
  // so the caller's comparison fails instead of passing on a zero.
  if (!package.ok()) return SIZE_MAX;
  auto text = opc::part_text(package.value(), "/ppt/presentation.xml");
  if (!text.ok()) return SIZE_MAX;
  // The namespace prefix is optional. The character required after the name keeps the enclosing
  // sldIdLst element out of the count: "<p:sldId " matches, "<p:sldIdLst>" does not.
  static const std::regex kSlideId(R"(<([A-Za-z_][\w.-]*:)?sldId[\s/>])");
  // The regex iterators point into this string, so it needs a name and must outlive the count.
  std::string part(text.value());
  return static_cast<size_t>(std::distance(std::sregex_iterator(part.begin(), part.end(), kSlideId),
                                           std::sregex_iterator()));
}

// The keys of the top-level object in the order the pretty text writes them.
std::vector<std::string> top_level_keys(const std::string& pretty) {
  std::vector<std::string> keys;
  // Exactly two spaces before the quote pick out the top level: a nested key is indented further,
  // so its third character is a space and the pattern fails.
  static const std::regex kKey(R"re(^  "([^"]+)": )re");
  for (const std::string& line : lines_of(pretty)) {
    std::smatch match;
    if (std::regex_search(line, match, kKey)) keys.push_back(match[1]);
  }
  return keys;
}

TEST(SnapshotCommand, ReadsEveryCorpusDeck) {
  const auto decks = corpus_decks();
  if (decks.empty()) GTEST_SKIP() << "no shared corpus";
  for (const std::string& path : decks) {
    auto run = run_slides({"snapshot", path});
    ASSERT_EQ(run.exit_code, 0) << path << ": " << run.err;
    EXPECT_EQ(run.err, "") << path;
    EXPECT_EQ(run.out.back(), '\n') << path;
    EXPECT_EQ(top_level_keys(run.out), (std::vector<std::string>{"deck", "skipped", "approximated", "parts"}))
        << path;
    // Printed as it is written, the report is the one made whole.
    auto read = pptx::read_deck(testing::read_file(path), cli::deck_name_hint(path));
    ASSERT_TRUE(read.ok()) << path;
    // Compared as a bool, so a mismatch reports the path without printing two whole reports.
    EXPECT_TRUE(run.out == cli::print_load_report(read.value()) + "\n") << path;
    // Drops the closing line feed checked above, leaving the report alone to parse.
    auto value = json::parse(run.out.substr(0, run.out.size() - 1));
    ASSERT_TRUE(value.ok()) << path;
    const json::Value* slides = value.value().get("deck")->get("slides");
    ASSERT_NE(slides, nullptr) << path;
    // The expected count comes from a text search of the package, independent of the deck reader
    // being tested.
    EXPECT_EQ(slides->as_array().size(), listed_slides(testing::read_file(path))) << path;
  }
}

TEST(SnapshotCommand, FailuresNameThePath) {
  pptx::testing::DeckFixture fixture;
  fixture.parts["/ppt/title.xml"] = "";
  // Holds content types but no presentation part, so it opens as a zip and fails at a later step
  // than the plain text file.
  opc::Package no_presentation;
  opc::put_part(no_presentation, "/[Content_Types].xml", pptx::testing::kContentTypes);
  const std::string not_zip = temp_deck_file("notes.pptx", "plain text, no package");
  const std::string empty_zip = temp_deck_file("empty.pptx", opc::package_to_zip(no_presentation).value());
  // Two dots in the name show that only the last extension is dropped for the title.
  const std::string good = temp_deck_file("plan.final.pptx", opc::package_to_zip(fixture.package()).value());
  struct Case {
    std::string path;
    std::string err_start;
  };
  const std::vector<Case> cases = {
      {"/nonexistent/deck.pptx", "/nonexistent/deck.pptx: "},
      {not_zip, not_zip + ": пакет не читается как zip: "},
      {empty_zip, empty_zip + ": "},
  };
  for (const Case& c : cases) {
    auto run = run_slides({"snapshot", c.path});
    EXPECT_EQ(run.exit_code, 1) << c.path;
    EXPECT_EQ(run.out, "") << c.path;
    EXPECT_EQ(run.err.substr(0, c.err_start.size()), c.err_start) << run.err;
    // One line feed means the whole failure is a single line.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  auto run = run_slides({"snapshot", good});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // Without a title in the core properties the file name gives it.
  EXPECT_EQ(json::parse(run.out).value().get("deck")->get("title")->as_string(), "plan.final");
}

TEST(SessionCommand, OpensAFileOrSaysWhyNot) {
  auto missing = run_slides({"session", "--open", "/nonexistent/deck.pptx"}, R"({"op":"deck_snapshot"})");
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.out, "");
  // 24 is the length of the path, 22, plus the colon and space.
  EXPECT_EQ(missing.err.substr(0, 24), "/nonexistent/deck.pptx: ");

  const std::string not_zip = temp_deck_file("session.pptx", "plain text");
  auto broken = run_slides({"session", "--open", not_zip}, R"({"op":"deck_snapshot"})");
  EXPECT_EQ(broken.exit_code, 1);
  EXPECT_EQ(broken.out, "");
  EXPECT_EQ(broken.err.substr(0, not_zip.size() + 2), not_zip + ": ");

  pptx::testing::DeckFixture fixture;
  const std::string good = temp_deck_file("good.pptx", opc::package_to_zip(fixture.package()).value());
  auto run = run_slides({"session", "--open", good}, "{\"op\":\"deck_snapshot\"}\n{\"op\":\"slide_add\"}\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  auto lines = lines_of(run.out);
  // One opening line, which carries the document key, then one reply for each of the two requests.
  ASSERT_EQ(lines.size(), 3u);
  const std::string key = json::parse(lines[0]).value().get("documentKey")->as_string();
  for (size_t i = 1; i < lines.size(); ++i) {
    json::Value reply = json::parse(lines[i]).value();
    EXPECT_TRUE(reply.get("ok")->as_bool()) << lines[i];
    EXPECT_EQ(reply.get("documentKey")->as_string(), key);
  }
}

TEST(SessionCommand, EveryCorpusDeckAnswersAndUndoesAnAddedSlide) {
  const auto decks = corpus_decks();
  if (decks.empty()) GTEST_SKIP() << "no shared corpus";
  const std::string input =
      "{\"op\":\"deck_snapshot\"}\n{\"op\":\"slide_add\"}\n{\"op\":\"history_undo\"}\n{\"op\":\"deck_snapshot\"}\n";
  for (const std::string& path : decks) {
    auto run = run_slides({"session", "--open", path}, input);
    ASSERT_EQ(run.exit_code, 0) << path << ": " << run.err;
    auto lines = lines_of(run.out);
    // The opening line plus four replies, so replies[0] and replies[3] below are the two
    // snapshots.
    ASSERT_EQ(lines.size(), 5u) << path;
    std::vector<json::Value> replies;
    for (size_t i = 1; i < lines.size(); ++i) {
      replies.push_back(json::parse(lines[i]).value());
      EXPECT_TRUE(replies.back().get("ok")->as_bool()) << path << ": " << lines[i].substr(0, 300);
    }
    // The deck is back as it was, save for its revision, which the undo raised.
    json::Value before = *replies[0].get("deck");
    json::Value after = *replies[3].get("deck");
    EXPECT_EQ(before.get("rev")->as_uint(), 0u);
    // Undo does not wind the revision back: the added slide and its undo each count, taking 0 to
    // 2.
    EXPECT_EQ(after.get("rev")->as_uint(), 2u);
    before.as_object().erase("rev");
    after.as_object().erase("rev");
    EXPECT_EQ(json::to_compact(before), json::to_compact(after)) << path;
  }
}

}  // namespace
}  // namespace slides
