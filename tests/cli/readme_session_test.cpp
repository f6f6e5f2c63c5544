// The README's first session, its conversation file and the save report run
// against the program as the README shows them, so that what a newcomer
// copies from it works and answers what it quotes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/json/parse.h"
#include "support/doc_text.h"
#include "support/test_support.h"

namespace slides {
namespace {

using testing::run_slides;

// The lines of the fenced block after the marker `<!-- test: name -->`.
std::vector<std::string> readme_block(const std::string& readme, const std::string& name) {
  return testing::fenced_block_after(readme, "<!-- test: " + name + " -->");
}

// The texts between single quotes of a shell line, in order.
std::vector<std::string> quoted(const std::string& line) {
  std::vector<std::string> out;
  for (size_t open = line.find('\''); open != std::string::npos;) {
    const size_t close = line.find('\'', open + 1);
    if (close == std::string::npos) break;
    out.push_back(line.substr(open + 1, close - open - 1));
    open = line.find('\'', close + 1);
  }
  return out;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// The base64 "data" of a reply line; empty when it has none.
std::string data_of(const std::string& reply) {
  auto parsed = json::parse(reply);
  if (!parsed.ok() || !parsed.value().is_object()) return {};
  const json::Value* data = parsed.value().if_object()->find("data");
  return data != nullptr && data->is_string() ? data->as_string() : std::string();
}

std::string decoded(const std::string& text) {
  auto bytes = base64::decode(text);
  return bytes.ok() ? bytes.value() : std::string();
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

class Folder {
 public:
  Folder() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/slides-readme-XXXXXX";
    path_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  }
  ~Folder() {
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  bool ok() const { return !path_.empty(); }

 private:
  std::string path_;
};

TEST(Readme, FirstSessionAndConversationRunAsShown) {
  const std::string readme = testing::read_file(SLIDES_SOURCE_DIR "/README.md");
  ASSERT_FALSE(readme.empty()) << "README.md is missing";
  Folder folder;
  ASSERT_TRUE(folder.ok());

  // The deck to try: the requests of the make-deck line, the last reply's data decoded.
  const auto make = readme_block(readme, "make-deck");
  ASSERT_FALSE(make.empty()) << "README.md shows no make-deck block";
  const auto make_requests = quoted(make.front());
  ASSERT_GE(make_requests.size(), 3u) << make.front();
  const std::vector<std::string> requests_of_make(make_requests.begin() + 1, make_requests.end());
  auto made = run_slides({"session"}, joined(requests_of_make));
  ASSERT_EQ(made.exit_code, 0) << made.err;
  const std::string deck_data = data_of(lines_of(made.out).back());
  ASSERT_FALSE(deck_data.empty()) << "the make-deck session saves no deck: " << made.out.substr(0, 300);
  const std::string deck = folder.file("deck.pptx");
  write_file(deck, decoded(deck_data));

  // The session: ">" lines are sent, "<" lines are what the program writes.
  const auto session = readme_block(readme, "session");
  std::vector<std::string> requests, shown;
  for (const std::string& line : session) {
    if (line.starts_with("> ")) requests.push_back(line.substr(2));
    if (line.starts_with("< ")) shown.push_back(line.substr(2));
  }
  ASSERT_FALSE(requests.empty()) << "README.md shows no session";
  std::vector<std::string> sent;
  for (std::string request : requests) {
    std::string unknown;
    ASSERT_TRUE(testing::fill_shortened(request, {deck_data}, unknown))
        << "the session shortens " << unknown << ", which does not begin the deck's base64";
    sent.push_back(request);
  }

  // The lines that make first-session.jsonl are the session's requests.
  const auto file = readme_block(readme, "session-file");
  ASSERT_GE(file.size(), 3u) << "README.md shows no session-file block";
  const auto printf_args = quoted(file.front());
  ASSERT_FALSE(printf_args.empty()) << file.front();
  std::string first = printf_args.front();
  ASSERT_TRUE(first.ends_with("\\n")) << first;
  first.resize(first.size() - 2);
  ASSERT_NE(first.find("%s"), std::string::npos) << first;
  first.replace(first.find("%s"), 2, deck_data);
  EXPECT_EQ(first, sent.front()) << "the printf line does not write the session's first request";
  std::vector<std::string> heredoc;
  bool inside = false;
  for (const std::string& line : file) {
    if (line == "END") break;
    if (inside) heredoc.push_back(line);
    if (line.ends_with("<<'END'")) inside = true;
  }
  EXPECT_EQ(heredoc, std::vector<std::string>(requests.begin() + 1, requests.end()))
      << "first-session.jsonl gets other requests than the session shows";

  auto run = run_slides({"session"}, joined(sent));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const auto written = lines_of(run.out);
  ASSERT_EQ(written.size(), shown.size()) << "the session writes another number of lines than README.md shows";
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_TRUE(testing::matches_shortened(shown[i], written[i]))
        << "line " << i + 1 << " of the session's output differs from README.md\n  shown:   " << shown[i]
        << "\n  written: " << written[i].substr(0, 2000);
  }
  const std::string session_saved = decoded(data_of(written.back()));
  ASSERT_FALSE(session_saved.empty()) << "the session's last reply carries no saved deck";

  // The conversation file and the save command, run as the README writes it.
  const auto conversation = readme_block(readme, "conversation");
  ASSERT_FALSE(conversation.empty()) << "README.md shows no conversation";
  write_file(folder.file("edits.jsonl"), joined(conversation));
  const auto report = readme_block(readme, "save-report");
  ASSERT_GE(report.size(), 2u) << "README.md shows no save report";
  ASSERT_TRUE(report.front().starts_with("$ slides ")) << report.front();
  std::vector<std::string> args;
  std::istringstream words(report.front().substr(9));
  for (std::string word; words >> word;) {
    args.push_back(word.ends_with(".pptx") || word.ends_with(".jsonl") ? folder.file(word) : word);
  }
  auto saved = run_slides(args);
  ASSERT_EQ(saved.exit_code, 0) << saved.err;
  const std::vector<std::string> report_lines(report.begin() + 1, report.end());
  EXPECT_TRUE(testing::matches_shortened(joined(report_lines), saved.out))
      << "the save report differs from README.md:\n" << saved.out;

  // The conversation makes the deck that the session saved.
  ASSERT_EQ(args.size(), 5u);
  write_file(folder.file("session.pptx"), session_saved);
  auto from_session = run_slides({"snapshot", folder.file("session.pptx")});
  auto from_conversation = run_slides({"snapshot", args[2]});
  ASSERT_EQ(from_conversation.exit_code, 0) << from_conversation.err;
  EXPECT_EQ(from_session.out, from_conversation.out) << "the conversation saves another deck than the session";
}

}  // namespace
}  // namespace slides
