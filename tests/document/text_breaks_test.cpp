// A splice removes or adds the line feed at its position, whichever equal
// ones stand beside it: the paragraph formats follow that line feed, a
// paragraph joined to the text after a line break goes on that break's
// paragraph, and the text keeps where each of its characters stands in the
// text as read through the edits, undo and redo.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/utf16.h"
#include "document/history.h"
#include "document/paragraph_formats.h"
#include "document_fixture.h"
#include "model/json_write.h"
#include "model/text_origins.h"

namespace slides::document {
namespace {

using testing::run;

// A deck of one slide "s1" holding the text element "t": one line per level
// given (each line's paragraph format tells the lines apart), the line feeds
// at `line_breaks` (bytes) read as line breaks.
CoreDocument document_of(const std::string& text, const std::vector<uint8_t>& levels,
                         const std::vector<size_t>& line_breaks = {}) {
  model::Deck deck;
  deck.id = "deck1";
  deck.pageSize = {12192000, 6858000};
  model::Slide slide;
  slide.id = "s1";
  model::TextElement element;
  element.id = "t";
  element.text = text;
  element.style.fontSize = 18;
  for (uint8_t level : levels) {
    model::ParagraphFormat format;
    format.level = level;
    element.paragraphs.push_back(format);
  }
  if (!line_breaks.empty()) element.provenance->origins->lineBreaks = line_breaks;
  slide.elements.push_back(std::move(element));
  deck.slides.push_back(std::move(slide));
  return open_document(std::move(deck), testing::test_catalogue);
}

const model::TextElement& text_of(const CoreDocument& document) {
  return std::get<model::TextElement>(document.deck->slides[0].elements[0]);
}

std::vector<uint8_t> levels_of(const CoreDocument& document) {
  const model::TextElement& element = text_of(document);
  std::vector<uint8_t> out;
  for (size_t line = 0; line < paragraph_count(element.text); ++line) {
    out.push_back(line < element.paragraphs.size() ? element.paragraphs[line].level : 0);
  }
  return out;
}

std::string splice(CoreDocument& document, std::string_view rest) {
  return run(document, "text_splice", fill(R"({"slideId":"s1","elementId":"t",{}})", rest));
}

struct BreakCase {
  const char* name;
  std::string params;
  std::string text;
  std::vector<uint8_t> levels;
};

void expect_cases(const std::string& text, const std::vector<uint8_t>& levels, const std::vector<size_t>& breaks,
                  const std::vector<BreakCase>& cases) {
  for (const BreakCase& c : cases) {
    CoreDocument document = document_of(text, levels, breaks);
    const std::string answer = splice(document, c.params);
    ASSERT_EQ(answer.front(), '{') << c.name << ": " << answer;
    EXPECT_EQ(text_of(document).text, c.text) << c.name;
    EXPECT_EQ(levels_of(document), c.levels) << c.name;
  }
}

TEST(TextBreaks, TheFormatsFollowTheLineFeedTheSpliceNames) {
  // "A", three empty paragraphs and "B", each at a level of its own.
  const std::vector<BreakCase> cases = {
      {"the end of the first empty paragraph removed", R"("at":2,"remove":1)", "A\n\n\nB", {0, 2, 3, 4}},
      {"the end of the second empty paragraph removed", R"("at":3,"remove":1)", "A\n\n\nB", {0, 1, 3, 4}},
      {"the end of the last empty paragraph removed", R"("at":4,"remove":1)", "A\n\n\nB", {0, 1, 2, 4}},
      {"a paragraph typed at the end of the first", R"("at":1,"insert":"\n")", "A\n\n\n\n\nB", {0, 0, 1, 2, 3, 4}},
      // Typed at its start, the new paragraph follows the one before; the
      // empty one goes on after it, its own.
      {"a paragraph typed in the first empty one", R"("at":2,"insert":"\n")", "A\n\n\n\n\nB", {0, 0, 1, 2, 3, 4}},
      {"a letter typed at the start of the last", R"("at":5,"insert":"x")", "A\n\n\n\nxB", {0, 1, 2, 3, 4}},
  };
  expect_cases("A\n\n\n\nB", {0, 1, 2, 3, 4}, {}, cases);
}

TEST(TextBreaks, AParagraphJoinedAfterALineBreakGoesOnItsParagraph) {
  // "One", a line break, an empty line, the paragraph's end, then "Two", a
  // line break and "Three" in a second paragraph, then "Four".
  const std::string text = "One\n\nTwo\nThree\nFour";
  const std::vector<uint8_t> levels = {1, 1, 0, 0, 2};
  const std::vector<size_t> breaks = {3, 8};
  const std::vector<BreakCase> cases = {
      {"the paragraph break after a line break removed", R"("at":4,"remove":1)", "One\nTwo\nThree\nFour",
       {1, 1, 1, 2}},
      {"that break replaced by a letter", R"("at":4,"remove":1,"insert":"x")", "One\nxTwo\nThree\nFour",
       {1, 1, 1, 2}},
      {"the line break removed", R"("at":3,"remove":1)", "One\nTwo\nThree\nFour", {1, 0, 0, 2}},
      {"the empty line and the paragraph's end removed with the text after", R"("at":4,"remove":5)",
       "One\nThree\nFour", {1, 1, 2}},
      {"the paragraph after them joined", R"("at":14,"remove":1)", "One\n\nTwo\nThreeFour", {1, 1, 0, 0}},
  };
  expect_cases(text, levels, breaks, cases);
  // Without line breaks as read, the same line feeds end paragraphs.
  expect_cases(text, levels, {},
               {{"a paragraph joined to an empty one", R"("at":4,"remove":1)", "One\nTwo\nThree\nFour",
                 {1, 0, 0, 2}}});
}

TEST(TextBreaks, ASpliceKeepsWhereTheCharactersStandInTheTextAsRead) {
  CoreDocument document = document_of("Senior", {});
  splice(document, R"("at":0,"insert":"Swept ")");
  const model::TextOrigins& origins = *text_of(document).provenance->origins;
  const auto kept = model::kept_bytes(origins, "Senior", text_of(document).text);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(*kept, (std::vector<model::KeptBytes>{{6, 0, 6}}));
  // What a splice puts back of what it takes out stays: a word replaced by
  // itself with a letter more is that letter typed.
  splice(document, R"("at":6,"remove":6,"insert":"Seniors")");
  const auto again = model::kept_bytes(*text_of(document).provenance->origins, "Senior", text_of(document).text);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(*again, (std::vector<model::KeptBytes>{{6, 0, 6}}));
  // A stretch replaced by other text keeps the letters it puts back where
  // they stood, line feeds aside: those it takes out go, those it puts in
  // are new.
  CoreDocument retyped = document_of("Senior\nA", {});
  splice(retyped, R"("at":0,"remove":8,"insert":"Junior\nB")");
  const auto letters = model::kept_bytes(*text_of(retyped).provenance->origins, "Senior\nA", text_of(retyped).text);
  ASSERT_TRUE(letters.has_value());
  EXPECT_EQ(*letters, (std::vector<model::KeptBytes>{{2, 2, 4}}));
  // An element update of the text is the splice between the ends both texts share.
  run(document, "element_update", R"({"slideId":"s1","elementId":"t","text":"Swept Senior!"})");
  const auto updated = model::kept_bytes(*text_of(document).provenance->origins, "Senior", text_of(document).text);
  ASSERT_TRUE(updated.has_value());
  EXPECT_EQ(*updated, (std::vector<model::KeptBytes>{{6, 0, 6}}));
}

// Random splices of a text of line feeds and letters, typing that joins its
// step and fresh ones; then everything is undone and redone. At every depth
// the element is exactly what the edits left there, its origins included, and
// they say of each byte what a plain replay of the splices says.
TEST(TextBreaks, UndoAndRedoGiveBackWhereEachCharacterStands) {
  const std::string read = "a\n\nb\nc\n\n";
  CoreDocument document = document_of(read, {0, 1, 2, 3, 4, 5}, {1});
  std::mt19937 random(7);
  auto pick = [&random](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(random() % n); };
  std::vector<model::TextElement> at_depth{text_of(document)};
  // Per byte of the text, the byte of the text as read it is.
  std::vector<std::optional<size_t>> bytes;
  for (size_t i = 0; i < read.size(); ++i) bytes.emplace_back(i);
  std::vector<std::vector<std::optional<size_t>>> bytes_at_depth{bytes};
  const std::string kPieces[] = {"\n", "x", "\n\n", "yz"};
  for (int n = 0; n < 200; ++n) {
    const size_t length = text_of(document).text.size();
    std::string answer;
    if (pick(3) != 0 || length == 0) {
      const size_t at = pick(length + 1);
      const std::string& piece = kPieces[pick(4)];
      answer = splice(document, fill(R"("at":{},"insert":{},"fresh":{})", at, json::to_compact(json::Value(piece)),
                                     pick(2) == 0 ? "true" : "false"));
      bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), piece.size(), std::nullopt);
    } else {
      const size_t at = pick(length);
      const size_t remove = 1 + pick(std::min<size_t>(3, length - at));
      answer = splice(document, fill(R"("at":{},"remove":{},"fresh":true)", at, remove));
      bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                  bytes.begin() + static_cast<std::ptrdiff_t>(at + remove));
    }
    ASSERT_EQ(answer.front(), '{') << answer;
    const model::TextElement& now = text_of(document);
    std::vector<std::optional<size_t>> said;
    for (size_t at = 0; at < now.text.size(); ++at) said.push_back(model::read_byte(*now.provenance->origins, at));
    ASSERT_EQ(said, bytes) << "after splice " << n;
    const size_t depth = document.undo.size();
    at_depth.resize(depth + 1, now);
    at_depth[depth] = now;
    bytes_at_depth.resize(depth + 1);
    bytes_at_depth[depth] = bytes;
  }
  const auto same = [](const model::TextElement& a, const model::TextElement& b) {
    const model::StrictEquality strict;
    return a == b;
  };
  while (!document.undo.empty()) {
    ASSERT_EQ(run(document, "history_undo").front(), '{');
    ASSERT_TRUE(same(text_of(document), at_depth[document.undo.size()])) << "undone to " << document.undo.size();
  }
  while (!document.redo.empty()) {
    ASSERT_EQ(run(document, "history_redo").front(), '{');
    ASSERT_TRUE(same(text_of(document), at_depth[document.undo.size()])) << "redone to " << document.undo.size();
  }
}

}  // namespace
}  // namespace slides::document
