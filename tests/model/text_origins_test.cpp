// The record of where a text's characters stand in the text as read, through
// the splices that edit the text, and read back against the two texts.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/text_origins.h"

namespace slides::model {
namespace {

struct Splice {
  size_t from = 0;
  size_t to = 0;
  std::string_view insert;
};

// The text as read, spliced in turn; the origins kept over the splices.
struct Edited {
  std::string text;
  Provenance<TextOrigins> origins;
};
Edited edit(std::string read, const std::vector<Splice>& splices) {
  Edited out{std::move(read), {}};
  for (const Splice& splice : splices) {
    splice_origins(out.origins, out.text.size(), splice.from, splice.to, splice.insert.size());
    out.text.replace(splice.from, splice.to - splice.from, splice.insert);
  }
  return out;
}

// Per byte of the text, the byte of the text as read it is, by the origins.
std::vector<std::optional<size_t>> read_bytes(const Edited& edited) {
  std::vector<std::optional<size_t>> out;
  for (size_t at = 0; at < edited.text.size(); ++at) out.push_back(read_byte(*edited.origins, at));
  return out;
}

TEST(TextOrigins, SplicesKeepWhereEachByteStandsInTheTextAsRead) {
  const std::optional<size_t> put;
  struct Case {
    const char* name;
    std::vector<Splice> splices;
    std::string text;
    std::vector<std::optional<size_t>> bytes;
  };
  // The text as read is "ab\n\ncd" (bytes 0 to 5).
  const Case cases[] = {
      {"nothing done", {}, "ab\n\ncd", {0, 1, 2, 3, 4, 5}},
      {"a line feed typed between two", {{3, 3, "\n"}}, "ab\n\n\ncd", {0, 1, 2, put, 3, 4, 5}},
      {"the first of two line feeds removed", {{2, 3, ""}}, "ab\ncd", {0, 1, 3, 4, 5}},
      {"the second of two line feeds removed", {{3, 4, ""}}, "ab\ncd", {0, 1, 2, 4, 5}},
      {"typed, then removed again", {{1, 1, "xy"}, {1, 3, ""}}, "ab\n\ncd", {0, 1, 2, 3, 4, 5}},
      {"a removed byte typed again is new", {{0, 1, ""}, {0, 0, "a"}}, "ab\n\ncd", {put, 1, 2, 3, 4, 5}},
      {"typed into what was typed", {{6, 6, "ef"}, {7, 7, "X"}}, "ab\n\ncdeXf", {0, 1, 2, 3, 4, 5, put, put, put}},
      {"a splice across typed and kept bytes", {{2, 2, "XY"}, {3, 6, "Z"}}, "abXZcd", {0, 1, put, put, 4, 5}},
      {"the whole text set", {{0, 6, "new"}}, "new", {put, put, put}},
      {"splices in two places", {{0, 0, ">"}, {7, 7, "<"}}, ">ab\n\ncd<", {put, 0, 1, 2, 3, 4, 5, put}},
  };
  for (const Case& c : cases) {
    const Edited edited = edit("ab\n\ncd", c.splices);
    EXPECT_EQ(edited.text, c.text) << c.name;
    EXPECT_EQ(read_bytes(edited), c.bytes) << c.name;
    const std::optional<std::vector<KeptBytes>> kept = kept_bytes(*edited.origins, "ab\n\ncd", edited.text);
    ASSERT_TRUE(kept.has_value()) << c.name;
    // The stretches say the same, each in one piece.
    std::vector<std::optional<size_t>> by_stretch(edited.text.size());
    for (const KeptBytes& stretch : *kept) {
      for (size_t k = 0; k < stretch.length; ++k) by_stretch[stretch.at + k] = stretch.read_at + k;
    }
    EXPECT_EQ(by_stretch, c.bytes) << c.name;
  }
}

TEST(TextOrigins, ATextBackAsReadHoldsNothing) {
  // Typed and taken back: the record holds nothing, as for a text never edited.
  const Edited edited = edit("Hello", {{5, 5, " world"}, {5, 11, ""}});
  EXPECT_TRUE(edited.origins->pieces.empty());
  EXPECT_FALSE(edited.origins->unknown);
  Provenance<TextOrigins> none;
  const StrictEquality strict;
  EXPECT_TRUE(edited.origins == none);
}

TEST(TextOrigins, KeptBytesRefuseOriginsThatDoNotDescribeTheTexts) {
  const Edited edited = edit("ab\n\ncd", {{2, 3, ""}});  // "ab\ncd"
  EXPECT_TRUE(kept_bytes(*edited.origins, "ab\n\ncd", "ab\ncd").has_value());
  // Another text as read, or another text now: lengths or bytes part.
  EXPECT_FALSE(kept_bytes(*edited.origins, "ab\n\ncde", "ab\ncd").has_value());
  EXPECT_FALSE(kept_bytes(*edited.origins, "ab\n\ncd", "ab\ncdx").has_value());
  EXPECT_FALSE(kept_bytes(*edited.origins, "xb\n\ncd", "ab\ncd").has_value());
  // Nothing held: only the text as read itself.
  const TextOrigins nothing;
  EXPECT_TRUE(kept_bytes(nothing, "same", "same").has_value());
  EXPECT_FALSE(kept_bytes(nothing, "same", "sane").has_value());
  // A stretch that would start or end inside a character.
  TextOrigins cut;
  cut.pieces = {{0, 1, 1}};  // the second byte of "é" kept alone
  EXPECT_FALSE(kept_bytes(cut, "\xC3\xA9", "\xA9").has_value());
  // Unknown origins describe nothing, and take no splice.
  Provenance<TextOrigins> lost;
  lose_origins(lost);
  splice_origins(lost, 6, 0, 0, 1);
  EXPECT_TRUE(lost->unknown);
  EXPECT_TRUE(lost->pieces.empty());
  EXPECT_FALSE(kept_bytes(*lost, "ab", "ab").has_value());
  EXPECT_FALSE(read_byte(*lost, 0).has_value());
}

TEST(TextOrigins, TellsTheLineBreaksOfTheTextAsReadWhereverTheyStandNow) {
  // "One" then a line break, a paragraph break and "Two": "One\n\nTwo".
  Edited edited{"One\n\nTwo", {}};
  edited.origins->lineBreaks = {3};
  EXPECT_TRUE(is_read_line_break(*edited.origins, 3));
  EXPECT_FALSE(is_read_line_break(*edited.origins, 4));
  // Text typed before them moves them; a line feed typed is no line break.
  splice_origins(edited.origins, edited.text.size(), 0, 0, 2);
  edited.text.insert(0, ">>");
  splice_origins(edited.origins, edited.text.size(), 5, 5, 1);
  edited.text.insert(5, "\n");
  EXPECT_EQ(edited.text, ">>One\n\n\nTwo");
  EXPECT_FALSE(is_read_line_break(*edited.origins, 5));
  EXPECT_TRUE(is_read_line_break(*edited.origins, 6));
  EXPECT_FALSE(is_read_line_break(*edited.origins, 7));
}

// The paragraphs as read that state their direction are found by the first
// of their bytes that stands as read, wherever the edits moved them: "A\nBb\n"
// then an empty paragraph and "C", the second and third stating it.
TEST(TextOrigins, TellsTheParagraphsAsReadThatStateTheirDirection) {
  Edited edited{"A\nBb\n\nC", {}};
  edited.origins->statedDirections = {{2, 4}, {5, 5}};
  const struct {
    const char* what;
    std::vector<Splice> splices;
    std::string text;
    // Per paragraph of the edited text, [first, end] and whether it states its direction.
    std::vector<std::pair<std::pair<size_t, size_t>, bool>> paragraphs;
  } cases[] = {
      {"as read", {}, "A\nBb\n\nC", {{{0, 1}, false}, {{2, 4}, true}, {{5, 5}, true}, {{6, 7}, false}}},
      {"text typed before them", {{0, 0, "xx"}}, "xxA\nBb\n\nC",
       {{{0, 3}, false}, {{4, 6}, true}, {{7, 7}, true}, {{8, 9}, false}}},
      // The start of "Bb" replaced: its paragraph is found by the "b" kept.
      {"the start of a paragraph typed over", {{2, 3, "Q"}}, "A\nQb\n\nC",
       {{{0, 1}, false}, {{2, 4}, true}, {{5, 5}, true}, {{6, 7}, false}}},
      // A paragraph typed whole, its line feed too, stands on none.
      {"a paragraph typed in", {{2, 2, "N\n"}}, "A\nN\nBb\n\nC",
       {{{0, 1}, false}, {{2, 3}, false}, {{4, 6}, true}, {{7, 7}, true}, {{8, 9}, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Edited now{edited.text, edited.origins};
    for (const Splice& splice : c.splices) {
      splice_origins(now.origins, now.text.size(), splice.from, splice.to, splice.insert.size());
      now.text.replace(splice.from, splice.to - splice.from, splice.insert);
    }
    ASSERT_EQ(now.text, c.text);
    for (const auto& [span, stated] : c.paragraphs) {
      EXPECT_EQ(states_direction_as_read(*now.origins, span.first, span.second), stated) << span.first;
    }
  }
  // Where the origins are lost, no paragraph is known to state it.
  Edited lost{edited.text, edited.origins};
  lose_origins(lost.origins);
  EXPECT_FALSE(states_direction_as_read(*lost.origins, 2, 4));
}

}  // namespace
}  // namespace slides::model
