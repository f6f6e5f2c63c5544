// Runs re-stated against their paragraphs' base runs, and old and new texts
// aligned character by character.
#include <gtest/gtest.h>

#include "pptx/write/run_matching.h"

namespace slides::pptx {
namespace {

model::TextRun run(std::string text) {
  model::TextRun r;
  r.text = std::move(text);
  return r;
}

TEST(RunMatching, WithoutBaseRunsTheRunsStayAsTheyAre) {
  model::TextRun empty = run("");
  empty.bold = true;
  const std::vector<model::TextRun> runs = {run("a"), empty, run("b")};
  EXPECT_EQ(match_runs({}, "slide1-2", "ab", runs), runs);
}

TEST(RunMatching, RunsAreCutAtLineEndsAndStatedAgainstTheirParagraph) {
  model::TextRun bold_base;
  bold_base.bold = true;
  const BaseRunTable table = {{"slide1-2", {bold_base, model::TextRun{}}}};
  model::TextRun both = run("a\nb");
  both.bold = true;
  const std::vector<model::TextRun> out = match_runs(table, "slide1-2", "a\nb", std::vector{both});
  model::TextRun first = run("a\n");
  model::TextRun second = run("b");
  second.bold = true;
  EXPECT_EQ(out, (std::vector<model::TextRun>{first, second}));
}

TEST(RunMatching, FlagsAgainstTheBaseRun) {
  struct Case {
    std::string name;
    model::TextRun run;
    model::TextRun base;
    model::TextRun expected;  // text "x"
  };
  auto with = [](auto setter) {
    model::TextRun r = run("x");
    setter(r);
    return r;
  };
  const Case cases[] = {
      {"absent over bold is stated false", run("x"), with([](auto& r) { r.bold = true; }),
       with([](auto& r) { r.bold = false; })},
      {"cap absent over all is none", run("x"), with([](auto& r) { r.cap = model::TextCap::All; }),
       with([](auto& r) { r.cap = model::TextCap::None; })},
      {"cap none over absent is absent", with([](auto& r) { r.cap = model::TextCap::None; }), run("x"), run("x")},
      {"an underline style of its own keeps the underline",
       with([](auto& r) {
         r.underline = true;
         r.underlineStyle = "dbl";
       }),
       with([](auto& r) { r.underline = true; }),
       with([](auto& r) {
         r.underline = true;
         r.underlineStyle = "dbl";
       })},
      {"italic repeating the base goes", with([](auto& r) { r.italic = true; }),
       with([](auto& r) { r.italic = true; }), run("x")},
  };
  for (const Case& c : cases) {
    const BaseRunTable table = {{"e", {c.base}}};
    const std::vector<model::TextRun> out = match_runs(table, "e", "x", std::vector{c.run});
    const std::vector<model::TextRun> expected =
        c.expected == run("x") ? std::vector<model::TextRun>{} : std::vector<model::TextRun>{c.expected};
    EXPECT_EQ(out, expected) << c.name;
  }
}

// A text whose style shows bold off: its run turned bold states it over a
// bold base (the source run may state it off); one of a bold style leaves it
// to the base.
TEST(RunMatching, AFlagOnOverAStyleOffIsStatedOverTheBase) {
  model::TextRun bold_base;
  bold_base.bold = true;
  const BaseRunTable table = {{"e", {bold_base}}};
  model::TextRun bold = run("x");
  bold.bold = true;
  model::TextStyle style;
  style.bold = false;
  EXPECT_EQ(match_runs(table, "e", "x", std::vector{bold}, &style), std::vector{bold});
  style.bold = true;
  EXPECT_EQ(match_runs(table, "e", "x", std::vector{bold}, &style), std::vector<model::TextRun>{});
}

TEST(RunMatching, ParagraphsPastTheBaseListMatchTheEmptyRun) {
  const BaseRunTable table = {{"e", {model::TextRun{}}}};
  model::TextRun bold = run("a\nb");
  bold.bold = true;
  model::TextRun not_bold = run("c");
  not_bold.bold = false;
  const std::vector<model::TextRun> out = match_runs(table, "e", "a\nbc", std::vector{bold, not_bold});
  model::TextRun expected = run("a\nb");
  expected.bold = true;
  EXPECT_EQ(out, (std::vector<model::TextRun>{expected, run("c")}));
}

std::vector<std::optional<size_t>> positions(const CharacterAlignment& alignment) {
  std::vector<std::optional<size_t>> out;
  for (const markup::RunSourcePosition& c : alignment.characters) {
    if (c.keep[0] == markup::kNoSourcePosition) {
      out.emplace_back();
    } else {
      out.emplace_back(c.position);
    }
  }
  return out;
}

TEST(RunMatching, CharactersAlignByTheirCommonHeadAndTail) {
  const CharacterAlignment changed = align_text_characters({"abcXdef", {}, {}}, {"abcYYdef", {}, {}});
  EXPECT_EQ(changed.old_count, 7u);
  using P = std::optional<size_t>;
  EXPECT_EQ(positions(changed), (std::vector<P>{0, 1, 2, std::nullopt, std::nullopt, 4, 5, 6}));
  const CharacterAlignment shorter = align_text_characters({"aaa", {}, {}}, {"aa", {}, {}});
  EXPECT_EQ(positions(shorter), (std::vector<P>{0, 1}));
  // Characters count as Unicode scalar values.
  const CharacterAlignment wide = align_text_characters({"\u00e9\U0001F600x", {}, {}}, {"\u00e9\U0001F600yx", {}, {}});
  EXPECT_EQ(wide.old_count, 3u);
  EXPECT_EQ(positions(wide), (std::vector<P>{0, 1, std::nullopt, 2}));
}

TEST(RunMatching, AlignedCharactersCompareTheirTypefaces) {
  model::TextRun georgia = run("ab");
  georgia.font = "Georgia";
  model::TextRun major = run("ab");
  major.fontTheme = model::ThemeFontSlot::Major;
  major.font = "Georgia";
  const CharacterAlignment same = align_text_characters({"ab", std::vector{georgia}, {}}, {"ab", {}, "Georgia"});
  EXPECT_EQ(same.characters[0].keep, (std::array<uint8_t, 3>{1, 1, 1}));
  const CharacterAlignment theme = align_text_characters({"ab", std::vector{georgia}, {}}, {"ab", std::vector{major}, {}});
  EXPECT_EQ(theme.characters[1].keep, (std::array<uint8_t, 3>{0, 1, 1}));
}

// Per new character: whether it keeps the run properties of the old character
// it stands on.
TEST(RunMatching, AlignedCharactersCompareTheirRunProperties) {
  model::TextRun bold = run("b\nc");
  bold.bold = true;
  model::TextRun bold_more = run("b\ncd");
  bold_more.bold = true;
  model::TextRun sized = run("\n");
  sized.size = 20;
  const CharacterAlignment out = align_text_characters({"ab\nc", std::vector{run("a"), bold}, {}},
                                                      {"ab\ncd\n", std::vector{run("a"), bold_more, sized}, {}});
  EXPECT_EQ(out.same_properties, (std::vector<bool>{true, true, true, true, false, false}));
  // A text without runs is plain throughout.
  const CharacterAlignment plain = align_text_characters({"\nx", {}, {}}, {"\nx", {}, {}});
  EXPECT_EQ(plain.same_properties, (std::vector<bool>{true, true}));
  const CharacterAlignment opening = align_text_characters({"\nx", {}, {}}, {"\nx", std::vector{sized, run("x")}, {}});
  EXPECT_EQ(opening.same_properties, (std::vector<bool>{false, true}));
}


// Edits in several places: what lies between them stands on the old text,
// and each new line keeps the paragraph properties of the line it stands on.
TEST(RunMatching, CharactersBetweenSeveralEditsStandOnTheOldText) {
  using P = std::optional<size_t>;
  const CharacterAlignment two = align_text_characters({"ab\ncd\nef", {}, {}}, {"aXb\ncd\neYf", {}, {}});
  EXPECT_EQ(positions(two), (std::vector<P>{0, std::nullopt, 1, 2, 3, 4, 5, 6, std::nullopt, 7}));
  EXPECT_EQ(two.lines, (std::vector<size_t>{0, 1, 2}));
  // A paragraph typed between two: it follows the one it was split from; the
  // ones after keep their own.
  const CharacterAlignment typed = align_text_characters({"ab\ncd", {}, {}}, {"ab\nnew\ncd", {}, {}});
  EXPECT_EQ(typed.lines, (std::vector<size_t>{0, 0, 1}));
  // Text typed at the start of a paragraph keeps that paragraph's; two joined
  // keep the first's.
  EXPECT_EQ(align_text_characters({"ab\ncd\nef", {}, {}}, {"ab\nXcd\nef", {}, {}}).lines,
            (std::vector<size_t>{0, 1, 2}));
  EXPECT_EQ(align_text_characters({"ab\ncd\nef", {}, {}}, {"abcd\nef", {}, {}}).lines,
            (std::vector<size_t>{0, 2}));
  // Typed into the empty last paragraph.
  EXPECT_EQ(align_text_characters({"a\n", {}, {}}, {"a\nX", {}, {}}).lines, (std::vector<size_t>{0, 1}));
}

// A character typed into a run shows the run properties of its neighbours in
// that run and line; one standing on an old character of other properties,
// and one typed into another run, show none.
TEST(RunMatching, TypedCharactersTakeTheirNeighboursRunProperties) {
  using P = std::optional<size_t>;
  model::TextRun bold = run("cd");
  bold.bold = true;
  const CharacterAlignment out = align_text_characters({"ab\ncd", std::vector{run("ab\n"), bold}, {}},
                                                      {"aXb\nYcd", std::vector{run("aXb\n"), run("Y"), bold}, {}});
  // X (typed between a and b, in their run) shows a's; Y, a run of its own, none.
  EXPECT_EQ(out.donors, (std::vector<P>{0, 0, 2, 3, std::nullopt, 5, 6}));
  // A line feed typed ends its line with the properties of what comes before it.
  const CharacterAlignment split = align_text_characters({"abcd", {}, {}}, {"ab\ncd", {}, {}});
  EXPECT_EQ(split.donors, (std::vector<P>{0, 1, 1, 3, 4}));
}

// Where the new text's origins say where its characters stand in the old
// text, each stands there, however an alignment would pair equal line feeds
// and letters; origins of other texts are passed over.
TEST(RunMatching, CharactersStandWhereTheirOriginsSay) {
  using P = std::optional<size_t>;
  const auto origins = [](std::vector<model::TextOrigin> pieces) {
    model::TextOrigins out;
    out.pieces = std::move(pieces);
    return out;
  };
  struct Case {
    const char* name;
    std::string was;
    std::string now;
    model::TextOrigins origins;
    std::vector<P> aligned;  // without the origins
    std::vector<P> placed;   // with them
  };
  const Case cases[] = {
      {"the first of two line feeds removed", "A\n\nB", "A\nB", origins({{0, 0, 1}, {0, 1, 2}}), {0, 1, 3}, {0, 2, 3}},
      {"a line feed typed before two", "A\n\nB", "A\n\n\nB", origins({{0, 0, 1}, {1, 0, 3}}),
       {0, 1, 2, std::nullopt, 3}, {0, std::nullopt, 1, 2, 3}},
      {"a word typed before its first letter", "Sa", "S Sa", origins({{2, 0, 2}}), {0, std::nullopt, std::nullopt, 1},
       {std::nullopt, std::nullopt, 0, 1}},
      {"origins of another text", "A\n\nB", "A\nB", origins({{0, 0, 2}, {0, 1, 1}, {0, 0, 9}}), {0, 1, 3}, {0, 1, 3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(positions(align_text_characters({c.was, {}, {}}, {c.now, {}, {}})), c.aligned) << c.name;
    const CharacterAlignment placed = align_text_characters({c.was, {}, {}}, {c.now, {}, {}}, &c.origins);
    EXPECT_EQ(positions(placed), c.placed) << c.name;
  }
}

// Without origins, lines of the same text pair by position: a paragraph
// edited before paragraphs that repeat its words pairs with the old one it
// was, and they with their own.
TEST(RunMatching, EqualLinesPairByPosition) {
  const CharacterAlignment twins = align_text_characters({"T\nT\nT\nQ", {}, {}}, {"sT\nT\nT\nQs", {}, {}});
  EXPECT_EQ(twins.lines, (std::vector<size_t>{0, 1, 2, 3}));
  EXPECT_EQ(positions(twins)[3], std::optional<size_t>(2));  // the second T stands on the second
  EXPECT_EQ(positions(twins)[5], std::optional<size_t>(4));
  // The same lines typed after them pair with nothing old.
  const CharacterAlignment more = align_text_characters({"T\nT\nQ", {}, {}}, {"T\nT\nQ\nT", {}, {}});
  EXPECT_EQ(more.lines, (std::vector<size_t>{0, 1, 2, 2}));
}

}  // namespace
}  // namespace slides::pptx
