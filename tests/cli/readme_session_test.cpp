// The README's first session, its conversation file and the save report, the
// host's script that copies a slide between two sessions, the bullet added
// with a splice and a sub-bullet, the macros listed, previewed and run, and
// the check of a design run against the program as the README shows them, so
// that what a newcomer copies from it works and answers what it quotes.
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
#include "support/macro_deck.h"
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

std::vector<std::string> readme_lines_of(const std::string& text) {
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

// The requests of a block that pipes `printf '%s\n' 'request' …` into a
// session: the quoted texts of all its lines but the format.
std::vector<std::string> printed_requests(const std::vector<std::string>& block) {
  std::vector<std::string> texts;
  for (const std::string& line : block) {
    for (std::string& text : quoted(line)) texts.push_back(std::move(text));
  }
  if (!texts.empty()) texts.erase(texts.begin());
  return texts;
}

// The package that a printf block's session saves last; empty when its last
// reply carries none.
std::string saved_by(const std::vector<std::string>& block) {
  auto run = run_slides({"session"}, joined(printed_requests(block)));
  if (run.exit_code != 0 || run.out.empty()) return {};
  return decoded(data_of(readme_lines_of(run.out).back()));
}

// The lines a program wrote against the lines the README shows of them.
void expect_written_as_shown(const std::vector<std::string>& shown, const std::string& out, const std::string& block) {
  const auto written = readme_lines_of(out);
  ASSERT_EQ(written.size(), shown.size()) << "the " << block << " block shows another number of lines than are written";
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_TRUE(testing::matches_shortened(shown[i], written[i]))
        << "line " << i + 1 << " of the " << block << " block differs from what is written\n  shown:   " << shown[i]
        << "\n  written: " << written[i].substr(0, 2000);
  }
}

// The lines of a block after the prefix (`> ` sent, `< ` written), without it.
std::vector<std::string> marked(const std::vector<std::string>& block, std::string_view prefix) {
  std::vector<std::string> out;
  for (const std::string& line : block) {
    if (line.starts_with(prefix)) out.push_back(line.substr(prefix.size()));
  }
  return out;
}

class ReadmeFolder {
 public:
  ReadmeFolder() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/slides-readme-XXXXXX";
    path_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  }
  ~ReadmeFolder() {
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }
  bool ok() const { return !path_.empty(); }

 private:
  std::string path_;
};

// The README and, in a folder of their own, the decks to try that its
// make-deck and make-other blocks make.
class ReadmeDecks : public ::testing::Test {
 protected:
  void SetUp() override {
    readme = testing::read_file(SLIDES_SOURCE_DIR "/README.md");
    ASSERT_FALSE(readme.empty()) << "README.md is missing";
    ASSERT_TRUE(folder.ok());
    for (const auto& [block, name] : {std::pair{"make-deck", "deck.pptx"}, std::pair{"make-other", "other.pptx"}}) {
      const std::string made = saved_by(readme_block(readme, block));
      ASSERT_FALSE(made.empty()) << "the " << block << " block of README.md saves no deck";
      write_file(folder.file(name), made);
    }
  }

  std::string readme;
  ReadmeFolder folder;
};

// A text at a path of JSON keys; empty when it is not there.
std::string text_at(const json::Value& value, std::initializer_list<std::string_view> keys) {
  const json::Value* at = &value;
  for (std::string_view key : keys) {
    at = at->is_object() ? at->get(key) : nullptr;
    if (at == nullptr) return {};
  }
  return at->is_string() ? at->as_string() : std::string();
}

TEST(Readme, FirstSessionAndConversationRunAsShown) {
  const std::string readme = testing::read_file(SLIDES_SOURCE_DIR "/README.md");
  ASSERT_FALSE(readme.empty()) << "README.md is missing";
  ReadmeFolder folder;
  ASSERT_TRUE(folder.ok());

  // The deck to try: the requests of the make-deck line, the last reply's data decoded.
  const auto make = readme_block(readme, "make-deck");
  ASSERT_FALSE(make.empty()) << "README.md shows no make-deck block";
  const std::string made = saved_by(make);
  ASSERT_FALSE(made.empty()) << "the make-deck session saves no deck";
  const std::string deck_data = base64::encode(made);
  write_file(folder.file("deck.pptx"), made);

  // The session: ">" lines are sent, "<" lines are what the program writes.
  const auto session = readme_block(readme, "session");
  const std::vector<std::string> requests = marked(session, "> ");
  const std::vector<std::string> shown = marked(session, "< ");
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
  expect_written_as_shown(shown, run.out, "session");
  const auto written = readme_lines_of(run.out);
  ASSERT_FALSE(written.empty());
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

// The host's script, run by Python as the README runs it, prints what the
// README quotes, and the deck it saves holds the copied slide with the bytes
// of the source's picture.
TEST_F(ReadmeDecks, HostScriptCopiesASlideBetweenTwoSessionsAsShown) {
  const auto script = readme_block(readme, "host");
  ASSERT_FALSE(script.empty()) << "README.md shows no host script";
  write_file(folder.file("copy_slide.py"), joined(script));
  const auto shown = readme_block(readme, "host-run");
  ASSERT_GE(shown.size(), 2u) << "README.md shows no run of the host script";
  ASSERT_EQ(shown.front(), "$ python3 copy_slide.py");
  // The script finds `slides` on the PATH, as a user's does.
  auto run = testing::run_program(
      "/bin/sh", {"-c", R"(cd "$0" && PATH="$1:$PATH" exec python3 copy_slide.py)", folder.path(), SLIDES_BINARY_DIR});
  if (run.exit_code == 127) GTEST_SKIP() << "python3 is not at hand: " << run.err;
  ASSERT_EQ(run.exit_code, 0) << run.err;
  expect_written_as_shown(std::vector<std::string>(shown.begin() + 1, shown.end()), run.out, "host-run");

  auto snapshot = run_slides({"snapshot", folder.file("merged.pptx")});
  ASSERT_EQ(snapshot.exit_code, 0) << snapshot.err;
  auto merged = json::parse(snapshot.out);
  ASSERT_TRUE(merged.ok());
  const json::Value* deck = merged.value().get("deck");
  const json::Value* slides = deck != nullptr ? deck->get("slides") : nullptr;
  ASSERT_TRUE(slides != nullptr && slides->is_array());
  ASSERT_EQ(slides->as_array().size(), 2u);
  const json::Value* elements = slides->as_array()[1].get("elements");
  ASSERT_TRUE(elements != nullptr && elements->is_array());
  std::string picture;
  for (const json::Value& element : elements->as_array()) {
    if (text_at(element, {"kind"}) == "picture") picture = text_at(element, {"mediaId"});
  }
  ASSERT_FALSE(picture.empty()) << "the copy in merged.pptx has no picture";
  std::string sent;
  for (const std::string& request : printed_requests(readme_block(readme, "make-other"))) {
    auto parsed = json::parse(request);
    if (parsed.ok() && text_at(parsed.value(), {"op"}) == "picture_insert") {
      sent = text_at(parsed.value(), {"params", "data"});
    }
  }
  ASSERT_FALSE(sent.empty()) << "the make-other block inserts no picture";
  auto media = run_slides({"session", "--open", folder.file("merged.pptx")},
                          R"({"op":"media_get","params":{"mediaId":")" + picture + "\"}}\n");
  ASSERT_EQ(media.exit_code, 0) << media.err;
  EXPECT_EQ(data_of(readme_lines_of(media.out).back()), sent) << "the copy's picture is not the one of other.pptx";
}

// The bullet the README adds with a splice at the end counted in UTF-16 units,
// and the splice at the end counted in characters that it shows refused.
TEST_F(ReadmeDecks, BulletSpliceRunsAsShown) {
  const auto block = readme_block(readme, "bullet");
  ASSERT_GE(block.size(), 3u) << "README.md shows no bullet block";
  ASSERT_EQ(block.front(), "$ slides session --open other.pptx");
  auto run = run_slides({"session", "--open", folder.file("other.pptx")}, joined(marked(block, "> ")));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  expect_written_as_shown(marked(block, "< "), run.out, "bullet");
}

// The sub-bullet made as the README shows it: a paragraph spliced in, then
// put a level down.
TEST_F(ReadmeDecks, ASubBulletIsMadeAsShown) {
  const auto block = readme_block(readme, "sub-bullet");
  ASSERT_GE(block.size(), 3u) << "README.md shows no sub-bullet block";
  ASSERT_EQ(block.front(), "$ slides session --open other.pptx");
  auto run = run_slides({"session", "--open", folder.file("other.pptx")}, joined(marked(block, "> ")));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  expect_written_as_shown(marked(block, "< "), run.out, "sub-bullet");
}

// The macros of a deck whose module holds the README's code, listed,
// previewed and run with the switch on as the README shows them: the grant
// shortened to "…" there is the project's sha256.
TEST_F(ReadmeDecks, MacrosRunAsShown) {
  const auto code = readme_block(readme, "macro-code");
  ASSERT_FALSE(code.empty()) << "README.md shows no macro code";
  write_file(folder.file("report.pptm"), testing::macro_deck({testing::macro_module("Module1", joined(code))}));
  const auto block = readme_block(readme, "macros");
  ASSERT_GE(block.size(), 3u) << "README.md shows no macro session";
  ASSERT_EQ(block.front(), "$ VELLUMARK_MACROS=on slides session --open report.pptm");
  const std::vector<std::string> env{"VELLUMARK_MACROS=on"};
  auto listed = run_slides({"session", "--open", folder.file("report.pptm")}, "{\"op\":\"macro_list\"}\n", env);
  ASSERT_EQ(listed.exit_code, 0) << listed.err;
  auto reply = json::parse(readme_lines_of(listed.out).back());
  ASSERT_TRUE(reply.ok());
  const std::string sha = text_at(reply.value(), {"project", "sha256"});
  ASSERT_EQ(sha.size(), 64u) << listed.out;
  std::vector<std::string> sent;
  const std::string shortened = "\"grant\":\"\u2026\"";
  for (std::string request : marked(block, "> ")) {
    for (size_t at = request.find(shortened); at != std::string::npos; at = request.find(shortened, at)) {
      request.replace(at, shortened.size(), "\"grant\":\"" + sha + "\"");
    }
    sent.push_back(request);
  }
  auto run = run_slides({"session", "--open", folder.file("report.pptm")}, joined(sent), env);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  expect_written_as_shown(marked(block, "< "), run.out, "macros");
}

// The design check, run by Python on the deck the README makes for it, names
// what the README quotes.
TEST_F(ReadmeDecks, DesignCheckNamesWhatTheReadmeQuotes) {
  const auto script = readme_block(readme, "design-check");
  ASSERT_FALSE(script.empty()) << "README.md shows no design check";
  write_file(folder.file("design_check.py"), joined(script));
  const std::string made = saved_by(readme_block(readme, "make-designed"));
  ASSERT_FALSE(made.empty()) << "the make-designed block of README.md saves no deck";
  write_file(folder.file("designed.pptx"), made);
  const auto shown = readme_block(readme, "design-check-run");
  ASSERT_GE(shown.size(), 2u) << "README.md shows no run of the design check";
  ASSERT_EQ(shown.front(), "$ python3 design_check.py designed.pptx");
  auto run = testing::run_program("/bin/sh", {"-c", R"(cd "$0" && PATH="$1:$PATH" exec python3 design_check.py designed.pptx)",
                                              folder.path(), SLIDES_BINARY_DIR});
  if (run.exit_code == 127) GTEST_SKIP() << "python3 is not at hand: " << run.err;
  ASSERT_EQ(run.exit_code, 0) << run.err;
  expect_written_as_shown(std::vector<std::string>(shown.begin() + 1, shown.end()), run.out, "design-check-run");
}

}  // namespace
}  // namespace slides
