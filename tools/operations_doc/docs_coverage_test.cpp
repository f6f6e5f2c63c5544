// The documents a user reads against the program's sources: every kind of
// note a save can list in `unsaved` has its entry in docs/unsaved.md, and
// every refusal code the program raises is among the protocol's codes, each
// of which docs/operations.md explains (EveryRefusalCodeIsExplained).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "protocol/catalogue.h"
#include "support/doc_text.h"
#include "support/test_support.h"

namespace slides::tools {
namespace {

// The literal arguments of the calls, over the sources of the folders.
std::set<std::string> literals_of(const std::vector<std::string>& folders,
                                  const std::vector<std::pair<std::string_view, size_t>>& calls) {
  std::set<std::string> found;
  for (const std::string& folder : folders) {
    for (const std::string& source : testing::source_files(std::string(SLIDES_SOURCE_DIR) + "/" + folder)) {
      for (const auto& [call, index] : calls) {
        for (std::string& literal : testing::literal_arguments(source, call, index)) found.insert(std::move(literal));
      }
    }
  }
  return found;
}

// The ways the writer records a note, with the argument that names its kind.
const std::vector<std::pair<std::string_view, size_t>> kNoteCalls{
    {"record_fallback_note(", 2}, {"record_note(", 2},          {"note(", 0},
    {"left_out(", 0},             {"LoadNote{", 1},             {"notes.emplace_back(", 0},
    {"notes.push_back(", 0},      {"kinds.push_back(", 0},      {"unkept.push_back(", 0},
    {"patch_lock_attributes(", 5},
};

TEST(DocsCoverage, EveryUnsavedKindIsInTheUnsavedDocument) {
  const std::string doc = testing::read_file(SLIDES_SOURCE_DIR "/docs/unsaved.md");
  ASSERT_FALSE(doc.empty()) << "docs/unsaved.md is missing";
  std::set<std::string> kinds = literals_of({"src/pptx/write", "src/pptx/markup"}, kNoteCalls);
  // A kind a writer names through a constant of its own.
  for (const std::string& source : testing::source_files(SLIDES_SOURCE_DIR "/src/pptx/write")) {
    for (size_t at = source.find("kNoteKind = \""); at != std::string::npos; at = source.find("kNoteKind = \"", at + 1)) {
      const size_t begin = at + 13;
      kinds.insert(source.substr(begin, source.find('"', begin) - begin));
    }
  }
  ASSERT_GT(kinds.size(), 40u) << "the writer's notes were not found: has the way it records them changed?";
  for (const std::string& kind : kinds) {
    EXPECT_NE(doc.find("`" + kind + "`"), std::string::npos)
        << "the save can list the kind " << kind << " in unsaved, and docs/unsaved.md does not say what it means";
  }
}

// The looks a paste's "level-looks" warning names (the names its table of
// looks gives them) each have their row in docs/unsaved.md, beside the kind.
TEST(DocsCoverage, EveryPastedLookIsInTheUnsavedDocument) {
  const std::string doc = testing::read_file(SLIDES_SOURCE_DIR "/docs/unsaved.md");
  ASSERT_FALSE(doc.empty()) << "docs/unsaved.md is missing";
  const std::string source = testing::read_file(SLIDES_SOURCE_DIR "/src/document/pasted_looks.cpp");
  std::vector<std::string> looks;
  for (size_t at = source.find("{PastedLook::"); at != std::string::npos; at = source.find("{PastedLook::", at + 1)) {
    const size_t open = source.find('"', at);
    const size_t close = open == std::string::npos ? open : source.find('"', open + 1);
    if (close == std::string::npos || source.find('}', at) < open) continue;
    looks.push_back(source.substr(open + 1, close - open - 1));
  }
  ASSERT_GE(looks.size(), 10u) << "the pasted looks' names were not found: has the way they are named changed?";
  EXPECT_NE(doc.find("`level-looks`"), std::string::npos);
  for (const std::string& look : looks) {
    EXPECT_NE(doc.find("| `" + look + "` |"), std::string::npos)
        << "a paste can name the look " << look << " in a level-looks warning, and docs/unsaved.md has no row for it";
  }
}

TEST(DocsCoverage, EveryRaisedRefusalCodeIsAProtocolCode) {
  const std::set<std::string> raised = literals_of(
      {"src/document", "src/cli", "src/protocol"},
      {{"document_error(", 0}, {"session_refusal(", 0}, {"Refusal{", 0}, {"refuse(", 0}, {"refusal_reply(", 1}});
  ASSERT_GT(raised.size(), 30u) << "the refusals were not found: has the way they are made changed?";
  const auto codes = protocol::refusal_codes();
  for (const std::string& code : raised) {
    EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end())
        << "the program refuses with " << code << ", which is not among the protocol's refusal codes";
  }
}

}  // namespace
}  // namespace slides::tools
