/*
 * Checks the writers that turn text into DrawingML paragraphs by comparing each returned string
 * whole with the expected markup. Plain text, text with per-character markup and model runs enter
 * through separate functions, yet all three start a new paragraph at a line feed and put the end
 * markup handed in on the last paragraph, unless an empty run or field supplies the end properties
 * itself. The last test covers small builders for lists, tab stops, paths and attributes. Because
 * the comparisons are exact, a change in attribute order or spacing fails them too.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../write/markup_support.h"
#include "base/guids.h"
#include "pptx/markup/markup_lists.h"
#include "pptx/markup/markup_text.h"

namespace slides::pptx::markup {
namespace {

using model::TextRun;

TextRun run(std::string text) {
  TextRun r;
  r.text = std::move(text);
  return r;
}

TEST(MarkupText, PlainTextParagraphs) {
  const std::vector<std::string> one = {"<P/>"};
  const std::vector<std::string> two = {"<P1/>", "<P2/>"};
  struct Case {
    std::string text;
    std::vector<std::string> ppr;
    std::optional<std::string_view> rpr;
    std::string expected;
  };
  // The first two rows differ in `rpr` alone: without a value an empty line gets no run, while an
  // empty string still gives it an empty run. Paragraph properties are taken by paragraph, and a
  // single entry serves all three paragraphs of "a\n\nb<". Only the line feed splits: in "x\r\n"
  // the carriage return stays in the text as &#13;, and the trailing line feed opens a second,
  // empty paragraph.
  const Case cases[] = {
      {"", {}, std::nullopt, "<a:p><E/></a:p>"},
      {"", {}, "", "<a:p><a:r><a:t></a:t></a:r><E/></a:p>"},
      {"a\nb", two, std::nullopt, "<a:p><P1/><a:r><a:t>a</a:t></a:r></a:p><a:p><P2/><a:r><a:t>b</a:t></a:r><E/></a:p>"},
      {"a\n\nb<", one, std::nullopt,
       "<a:p><P/><a:r><a:t>a</a:t></a:r></a:p><a:p><P/></a:p><a:p><P/><a:r><a:t>b&lt;</a:t></a:r><E/></a:p>"},
      {"x\r\n", {}, "<R/>", "<a:p><a:r><R/><a:t>x&#13;</a:t></a:r></a:p><a:p><a:r><R/><a:t></a:t></a:r><E/></a:p>"},
  };
  for (const Case& c : cases) EXPECT_EQ(paragraphs_from_text(MarkupPrefixes{}, c.text, c.ppr, c.rpr, "<E/>"), c.expected) << c.text;
}

TEST(MarkupText, StyledTextCutsRunsWhereTheMarkupChanges) {
  // One entry per character of "abc". Equal neighbours share a run, so "ab" is written once with
  // X; the third has no markup and no default to fall back on, so its run has no properties.
  const std::vector<std::optional<std::string>> markups = {std::string("X"), std::string("X"), std::nullopt};
  EXPECT_EQ(paragraphs_from_styled_text(MarkupPrefixes{}, "abc", {}, std::nullopt, markups, ""),
            "<a:p><a:r>X<a:t>ab</a:t></a:r><a:r><a:t>c</a:t></a:r></a:p>");
  // Positions count characters, the line feed included; an empty line takes
  // the markup of its position.
  const std::vector<std::optional<std::string>> across = {std::string("A"), std::nullopt, std::string("B"), std::nullopt,
                                                          std::string("C")};
  // Positions here are é 0, line feeds 1 and 2, ¢ 3 and d 4. The empty line starts at the second
  // line feed and so takes B, ¢ has no entry of its own and takes the default D, and d takes C.
  // Counting bytes would shift these, as é and ¢ take two each in UTF-8.
  EXPECT_EQ(paragraphs_from_styled_text(MarkupPrefixes{}, "é\n\n¢d", {}, std::string("D"), across, "<E/>"),
            "<a:p><a:r>A<a:t>é</a:t></a:r></a:p><a:p><a:r>B<a:t></a:t></a:r></a:p>"
            "<a:p><a:r>D<a:t>¢</a:t></a:r><a:r>C<a:t>d</a:t></a:r><E/></a:p>");
  // Without any per-character markup it is the plain text with the default.
  EXPECT_EQ(paragraphs_from_styled_text(MarkupPrefixes{}, "a", {}, std::string("D"), {}, ""),
            "<a:p><a:r>D<a:t>a</a:t></a:r></a:p>");
}

TEST(MarkupText, RunsSplitAtLineFeedsWithEndPropertiesFromTheRun) {
  TextRun words = run("one\ntwo");
  words.bold = true;
  EXPECT_EQ(paragraphs_from_runs(MarkupPrefixes{}, std::span(&words, 1), {}, RunTemplate{}, "<E/>"),
            R"(<a:p><a:r><a:rPr b="1"/><a:t>one</a:t></a:r><a:endParaRPr b="1"/></a:p>)"
            R"(<a:p><a:r><a:rPr b="1"/><a:t>two</a:t></a:r><E/></a:p>)");
  // A run with no formatting still leaves an empty a:endParaRPr where its line feed closes a
  // paragraph, though its own a:r has no a:rPr.
  const TextRun plain[] = {run("a\n"), run("b")};
  EXPECT_EQ(paragraphs_from_runs(MarkupPrefixes{}, plain, {}, RunTemplate{}, ""),
            "<a:p><a:r><a:t>a</a:t></a:r><a:endParaRPr/></a:p><a:p><a:r><a:t>b</a:t></a:r></a:p>");
  // An empty run writes no a:r at all; its look survives as the paragraph's end properties and
  // displaces the end markup handed in.
  TextRun empty = run("");
  empty.italic = true;
  EXPECT_EQ(paragraphs_from_runs(MarkupPrefixes{}, std::span(&empty, 1), {}, RunTemplate{}, "<E/>"),
            R"(<a:p><a:endParaRPr i="1"/></a:p>)");
}

TEST(MarkupText, FieldsGetStableIdsNumberedInOrder) {
  TextRun field = run("3");
  field.field = "slidenum";
  const TextRun runs[] = {field, run(" of "), field};
  const std::string first = paragraphs_from_runs(MarkupPrefixes{}, runs, {}, RunTemplate{}, "");
  EXPECT_EQ(first, paragraphs_from_runs(MarkupPrefixes{}, runs, {}, RunTemplate{}, ""));
  // The id is derived from the field's kind, its number among the fields and its text. The number
  // keeps two fields with the same text apart, and the plain run between them does not count, so
  // the second is 2. Numbering starts again with each call, which is why the same runs give the
  // same markup twice.
  const std::string id1 = guids::guid_from_id("field slidenum 1 3");
  const std::string id2 = guids::guid_from_id("field slidenum 2 3");
  EXPECT_NE(id1, id2);
  EXPECT_EQ(first, "<a:p><a:fld id=\"" + id1 + "\" type=\"slidenum\"><a:t>3</a:t></a:fld><a:r><a:t> of </a:t></a:r>" +
                       "<a:fld id=\"" + id2 + "\" type=\"slidenum\"><a:t>3</a:t></a:fld></a:p>");
}

// A field whose text is empty is written with an empty a:t, whether it is the
// whole text (its look also ends the paragraph) or sits among other runs.
TEST(MarkupText, AFieldWithoutTextIsWrittenAsAField) {
  TextRun date = run("");
  date.field = "datetime1";
  date.size = 12;
  // The blank at the end matters: the field's empty text follows it.
  const std::string id = guids::guid_from_id("field datetime1 1 ");
  EXPECT_EQ(paragraphs_from_runs(MarkupPrefixes{}, std::span(&date, 1), {}, RunTemplate{}, "<E/>"),
            "<a:p><a:fld id=\"" + id + R"(" type="datetime1"><a:rPr sz="1200"/><a:t></a:t></a:fld>)" +
                R"(<a:endParaRPr sz="1200"/></a:p>)");
  TextRun number = run("");
  number.field = "slidenum";
  const TextRun among[] = {run("a\n"), number, run("b")};
  EXPECT_EQ(paragraphs_from_runs(MarkupPrefixes{}, among, {}, RunTemplate{}, ""),
            "<a:p><a:r><a:t>a</a:t></a:r><a:endParaRPr/></a:p><a:p><a:fld id=\"" +
                guids::guid_from_id("field slidenum 1 ") + R"(" type="slidenum"><a:t></a:t></a:fld><a:r><a:t>b</a:t></a:r></a:p>)");
}

TEST(MarkupText, RunsAreCutWhereTheSourceFontsChange) {
  RunTemplate t;
  RunKeep x{{{"latin", "<a:latin typeface=\"X\"/>"}}, true, false, false};
  RunKeep y{{{"latin", "<a:latin typeface=\"Y\"/>"}}, true, false, false};
  // Keeps are matched to characters by position. The equal entries for a and b give one run, c
  // gets its own, and d lies past the end of the list and is written without fonts.
  t.keeps = {x, x, y};
  const TextRun text = run("abcd");
  EXPECT_EQ(paragraphs_from_runs(MarkupPrefixes{}, std::span(&text, 1), {}, t, ""),
            R"(<a:p><a:r><a:rPr><a:latin typeface="X"/></a:rPr><a:t>ab</a:t></a:r>)"
            R"(<a:r><a:rPr><a:latin typeface="Y"/></a:rPr><a:t>c</a:t></a:r><a:r><a:t>d</a:t></a:r></a:p>)");
}

TEST(MarkupText, ListBuilders) {
  const std::vector<std::string> ppr = {"<1/>", "<2/>"};
  // With three paragraphs and two property entries, the last entry repeats.
  const ParagraphContent paragraphs[] = {{"r1", ""}, {"r2", ""}, {"r3", "e"}};
  EXPECT_EQ(assemble_paragraphs("a:", paragraphs, ppr), "<a:p><1/>r1</a:p><a:p><2/>r2</a:p><a:p><2/>r3e</a:p>");
  EXPECT_EQ(word_initials("  jane   doe smith", 2), "JD");
  EXPECT_EQ(word_initials("straße ärger", 3), "SÄ");
  // The limit counts words, not the letters of the result: ß becomes SS in upper case, so one word
  // gives two letters.
  EXPECT_EQ(word_initials("ßig", 1), "SS");
  EXPECT_EQ(word_initials(" \t ", 2), "");
  const model::TabStop tabs[] = {{10, model::TabAlign::Right}};
  EXPECT_EQ(write_tab_stops("a:", tabs), R"(<a:tab pos="10" algn="r"/>)");
  // Fractions are scaled by 100000, so 0.25 becomes 25000. A zero edge is left out, but a NaN edge
  // is still written, as 0.
  const FractionAttribute edges[] = {{"l", 0.25}, {"t", 0.0}, {"r", -0.1}, {"b", std::nan("")}};
  EXPECT_EQ(relative_rect_attributes(edges), R"( l="25000" r="-10000" b="0")");
  // Coordinates are scaled by 1000 and halves round away from zero: 0.0005 becomes 0.5 and then 1,
  // and its negative becomes -1.
  const PathPoint points[] = {{12.5, 0.0005}, {-0.0005, 0}};
  EXPECT_EQ(write_path_points("a:", points), R"(<a:pt x="12500" y="1"/><a:pt x="-1" y="0"/>)");
  const FlagAttribute flags[] = {{"flipH", false}, {"flipV", true}};
  EXPECT_EQ(flag_attributes(flags), R"( flipV="1")");
}

}  // namespace
}  // namespace slides::pptx::markup
