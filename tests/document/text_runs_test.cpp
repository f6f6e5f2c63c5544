// Runs in their normal form and carried over edits; paragraph formats fitted,
// remapped and hoisted.
#include <gtest/gtest.h>

#include "base/json/write.h"
#include "document/history.h"
#include "document/paragraph_params.h"
#include "document/text_runs.h"
#include "document_fixture.h"
#include "model/json_write.h"
#include "model/text_origins.h"

namespace slides::document {
namespace {

// Sets the text and nothing else, so the run carries no format. The helpers below build on it and
// add one property each.
model::TextRun plain(std::string text) {
  model::TextRun r;
  r.text = std::move(text);
  return r;
}
model::TextRun bold(std::string text) {
  model::TextRun r = plain(std::move(text));
  r.bold = true;
  return r;
}
model::TextRun italic(std::string text) {
  model::TextRun r = plain(std::move(text));
  r.italic = true;
  return r;
}
// Takes a finished run, so a field can be laid over any format, as in with_field(bold("b"),
// "slidenum").
model::TextRun with_field(model::TextRun r, std::string field) {
  r.field = std::move(field);
  return r;
}

using testing::runs_json;

// An empty result means that the text is plain throughout. Neighbours of equal format merge, but a
// field run stays on its own even beside an identical one, since each stands for a separate field.
TEST(NormalizeRuns, KeepsTheFewestRunsThatSayTheFormat) {
  // The style has no effect while underline is false, so it is dropped. The false itself is kept,
  // because an explicit false is a format and differs from underline not being set.
  model::TextRun dbl = plain("x");
  dbl.underline = false;
  dbl.underlineStyle = "dbl";
  // sng is what underline true already means, so keeping the style would give two spellings of one
  // format. sngStrike below is dropped for the same reason.
  model::TextRun sng = plain("x");
  sng.underline = true;
  sng.underlineStyle = "sng";
  model::TextRun strike = plain("x");
  strike.strike = true;
  strike.strikeStyle = "sngStrike";
  // The counterpart: wavy says more than the switch does, so both must survive.
  model::TextRun wavy = plain("x");
  wavy.underline = true;
  wavy.underlineStyle = "wavy";
  struct Case {
    std::string_view name;
    std::string text;
    std::vector<model::TextRun> runs;
    std::string_view expected;
  };
  const Case cases[] = {
      {"an empty run is dropped before the merge", "Hello", {bold("He"), italic(""), bold("llo")},
       R"([{"bold":true,"text":"Hello"}])"},
      {"plain runs of any number leave no list", "abc", {plain("a"), plain("b"), plain("c")}, "[]"},
      {"a plain field run stays", "1", {with_field(plain("1"), "slidenum")}, R"([{"field":"slidenum","text":"1"}])"},
      {"field runs never merge", "12", {with_field(plain("1"), "slidenum"), with_field(plain("2"), "slidenum")},
       R"([{"field":"slidenum","text":"1"},{"field":"slidenum","text":"2"}])"},
      {"a bold run does not absorb a bold field run", "ab", {bold("a"), with_field(bold("b"), "slidenum")},
       R"([{"bold":true,"text":"a"},{"bold":true,"field":"slidenum","text":"b"}])"},
      {"a style without its switch goes", "x", {dbl}, R"([{"text":"x","underline":false}])"},
      {"the plain underline style goes, the underline stays", "x", {sng}, R"([{"text":"x","underline":true}])"},
      {"the plain strike style goes", "x", {strike}, R"([{"strike":true,"text":"x"}])"},
      {"another style stays", "x", {wavy}, R"([{"text":"x","underline":true,"underlineStyle":"wavy"}])"},
      {"an empty text keeps the first run's format", "", {bold(""), italic("")}, R"([{"bold":true,"text":""}])"},
      {"an empty text with a plain first run keeps nothing", "", {plain(""), bold("")}, "[]"},
      {"an empty text without runs keeps nothing", "", {}, "[]"},
  };
  // Runs are compared as JSON text, which shows each property that is set and so also catches one
  // that should have gone.
  for (const Case& c : cases) EXPECT_EQ(runs_json(normalize_runs(c.text, c.runs)), c.expected) << c.name;
  // The way back from the normal form: an empty list becomes one plain run over the whole text.
  // Normalizing that run in the next check gives the empty list again.
  EXPECT_EQ(runs_json(runs_of_text("abc", {})), R"([{"text":"abc"}])");
  EXPECT_EQ(runs_json(normalize_runs("abc", runs_of_text("abc", {}))), "[]");
}

// What the old and new text share at both ends keeps its runs, and the text put in between takes
// the format of the character before it, or of the first character when it is put at the start.
// For "Hello world" to "Hello, world" the shared ends are "Hello" and " world", so the comma
// follows the bold o.
TEST(RemapRuns, CarriesRunsOverAnEdit) {
  struct Case {
    std::string_view name;
    std::string old_text;
    std::vector<model::TextRun> runs;
    std::string new_text;
    std::string_view expected;
  };
  // 😀 and 😃 begin with the same UTF-8 bytes and the same high surrogate, so the shared start must
  // stop before the emoji or half a character would be kept. Typed text copies the format of a
  // field run but not its field: the 3 typed after the field "12" is bold and stands in a run of
  // its own.
  const Case cases[] = {
      {"the inserted comma takes the format of the o", "Hello world", {bold("Hello"), plain(" world")},
       "Hello, world", R"([{"bold":true,"text":"Hello,"},{"text":" world"}])"},
      {"an insertion at the start takes the first character's format", "ab", {bold("a"), plain("b")}, "xab",
       R"([{"bold":true,"text":"xa"},{"text":"b"}])"},
      {"an insertion at the end takes the last character's format", "ab", {plain("a"), bold("b")}, "abx",
       R"([{"text":"a"},{"bold":true,"text":"bx"}])"},
      {"a changed emoji is replaced whole, without U+FFFD", "a😀b", {bold("a😀"), plain("b")}, "a😃b",
       R"([{"bold":true,"text":"a😃"},{"text":"b"}])"},
      {"a replaced emoji takes the format of the character before it, not its own", "x😀", {plain("x"), bold("😀")},
       "x😃", "[]"},
      {"the same text gives the normalized runs", "ab", {bold("a"), bold("b")}, "ab",
       R"([{"bold":true,"text":"ab"}])"},
      {"a field run cut by the edit keeps its field on what remains", "p12q",
       {plain("p"), with_field(plain("12"), "slidenum"), plain("q")}, "p1q",
       R"([{"text":"p"},{"field":"slidenum","text":"1"},{"text":"q"}])"},
      {"text typed after a field run does not join the field", "p12", {plain("p"), with_field(bold("12"), "slidenum")},
       "p123", R"([{"text":"p"},{"bold":true,"field":"slidenum","text":"12"},{"bold":true,"text":"3"}])"},
      {"typing into an empty text takes the format it kept", "", {bold("")}, "abc", R"([{"bold":true,"text":"abc"}])"},
      {"no runs give no runs", "abc", {}, "abcd", "[]"},
  };
  for (const Case& c : cases) EXPECT_EQ(runs_json(remap_runs(c.old_text, c.runs, c.new_text)), c.expected) << c.name;
}

TEST(InsertFieldRun, SplitsTheRunAtThePosition) {
  // Position 2 cuts "abcd" into "ab" and "cd". Both halves and the new field run stay italic.
  const std::vector<model::TextRun> runs = {italic("abcd")};
  EXPECT_EQ(runs_json(insert_field_run(runs, 2, "7", "slidenum")),
            R"([{"italic":true,"text":"ab"},{"field":"slidenum","italic":true,"text":"7"},{"italic":true,"text":"cd"}])");
  // At position 0 there is no character before, so the field takes the format of the first run,
  // bold.
  EXPECT_EQ(runs_json(insert_field_run({bold("ab"), plain("cd")}, 0, "7", "slidenum")),
            R"([{"bold":true,"field":"slidenum","text":"7"},{"bold":true,"text":"ab"},{"text":"cd"}])");
  // The field goes after the empty italic run but takes its format from "cd", the last run with
  // text. The empty run is still there, so the result of an insertion is not in normal form.
  EXPECT_EQ(runs_json(insert_field_run({plain("ab"), bold("cd"), italic("")}, 4, "7", "slidenum")),
            R"([{"text":"ab"},{"bold":true,"text":"cd"},{"italic":true,"text":""},{"bold":true,"field":"slidenum","text":"7"}])");
  // Without runs there is no format to take, and the list holds the plain field run alone.
  EXPECT_EQ(runs_json(insert_field_run({}, 0, "7", "slidenum")), R"([{"field":"slidenum","text":"7"}])");
}

// ---- paragraph formats ------------------------------------------------------------

model::ParagraphFormat marked(uint8_t level) {
  model::ParagraphFormat f;
  // The level serves as a name tag: the tests below read it back to see which old format a
  // paragraph was given. A paragraph that was given none shows 0.
  f.level = level;
  return f;
}

// Reduces formats to their tags. Widening from uint8_t to int also makes a failed comparison print
// plain numbers.
std::vector<int> levels(const std::vector<model::ParagraphFormat>& formats) {
  std::vector<int> out;
  for (const auto& f : formats) out.push_back(f.level);
  return out;
}

TEST(ParagraphFormats, AreFittedToTheParagraphsOfTheText) {
  // Even an empty text has one paragraph, so the fitted list has one entry. Normalizing then drops
  // a list that holds nothing but defaults, which is why the next line expects none.
  EXPECT_EQ(paragraph_formats_for_text("", {}).size(), 1u);
  EXPECT_TRUE(normalize_paragraph_formats("", {}).empty());
  const std::vector<model::ParagraphFormat> five(5, marked(1));
  // Two line feeds make three paragraphs, the last one empty, so five formats are cut to three. In
  // the next check a single format is filled up to three with defaults.
  EXPECT_EQ(levels(normalize_paragraph_formats("a\nb\n", five)), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(levels(normalize_paragraph_formats("a\nb\n", {marked(1)})), (std::vector<int>{1, 0, 0}));
  // The order matters: marked(3) belongs to a second paragraph that "a" does not have and is cut
  // first. What is left is all default, so the list becomes empty.
  EXPECT_TRUE(normalize_paragraph_formats("a", {model::ParagraphFormat{}, marked(3)}).empty());
  model::ParagraphFormat rtl;
  rtl.rtl = true;
  model::ParagraphFormat tab;
  tab.tabs.push_back(model::TabStop{});
  // Either property alone must keep a format from counting as default, or normalizing would drop
  // the list and lose it.
  EXPECT_FALSE(is_default_paragraph(rtl));
  EXPECT_FALSE(is_default_paragraph(tab));
}

// A paragraph split from the inside passes its format to both halves, so "c\nd" gives 2 and 2.
// When whole paragraphs are put in before cd, cd keeps its own format and the new ones take that
// of ab: "ab\nX\ncd" gives 1, 1, 2. When the text is replaced throughout, the last paragraph takes
// the old last format and those before it the first.
TEST(ParagraphFormats, FollowTheirTextOverAnEdit) {
  // Old text "ab\ncd" with formats A (level 1) and B (level 2).
  struct Case {
    std::string_view name;
    std::string new_text;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"a letter typed inside ab", "aXb\ncd", {1, 2}},
      {"a line feed typed between c and d", "ab\nc\nd", {1, 2, 2}},
      {"a letter, a line feed and a letter between c and d", "ab\ncX\nYd", {1, 2, 2}},
      {"a second line feed right after the first", "ab\n\ncd", {1, 1, 2}},
      {"a whole new text sharing no end", "x\ny\n", {1, 1, 2}},
      {"a letter typed at the start of cd", "ab\nXcd", {1, 2}},
      {"the text of cd replaced", "ab\nxy", {1, 2}},
      {"a letter and a line feed typed at the start of cd", "ab\nX\ncd", {1, 1, 2}},
      {"the paragraph of ab removed", "cd", {2}},
  };
  const std::vector<model::ParagraphFormat> formats = {marked(1), marked(2)};
  for (const Case& c : cases) {
    EXPECT_EQ(levels(remap_paragraph_formats("ab\ncd", formats, c.new_text)), c.expected) << c.name;
  }
  // No formats means that all paragraphs are default, and an edit must not turn that into a list.
  EXPECT_TRUE(remap_paragraph_formats("ab\ncd", {}, "x").empty());
}

TEST(ParagraphFormats, RangesSelectTheParagraphsTheyTouch) {
  struct Case {
    size_t start;
    size_t end;
    std::vector<size_t> expected;
  };
  // "ab\ncd\nef": paragraphs at 0..2, 3..5, 6..8.
  const Case cases[] = {
      {2, 2, {0}},        // a caret at the end of paragraph 0
      {3, 3, {1}},        // a caret at the start of paragraph 1
      {2, 3, {0}},        // a range that begins at the line feed
      {1, 3, {0}},        // a range that ends where paragraph 1 begins
      {1, 4, {0, 1}},
      {0, 8, {0, 1, 2}},
      {9, 9, {}},         // beyond the text
  };
  for (const Case& c : cases) {
    EXPECT_EQ(paragraphs_in_range("ab\ncd\nef", c.start, c.end), c.expected) << c.start << ".." << c.end;
  }
  // Surrogate pairs count two units.
  EXPECT_EQ(paragraphs_in_range("😀\nb", 3, 3), (std::vector<size_t>{1}));
}

// A line break within a paragraph is no paragraph boundary: a range that
// touches any piece of a paragraph picks all of them.
TEST(ParagraphFormats, RangesPickParagraphsHoldingLineBreaksWhole) {
  struct Case {
    size_t start;
    size_t end;
    std::vector<size_t> expected;
  };
  // "ab\ncd\nef\ngh": a line break starts piece 1 and piece 3, so the
  // paragraphs are pieces {0, 1} and {2, 3}.
  const std::vector<uint32_t> breaks = {1, 3};
  // The pieces begin at 0, 3, 6 and 9. The caret at 4 stands in piece 1 and so also picks piece 0,
  // though the range never reaches it; 6..7 lies in piece 2 and brings piece 3 along. The text
  // ends at 11, so 12 picks nothing.
  const Case cases[] = {
      {0, 1, {0, 1}},     // the first piece's first letter
      {4, 4, {0, 1}},     // a caret in the piece a line break starts
      {6, 7, {2, 3}},
      {1, 7, {0, 1, 2, 3}},
      {12, 12, {}},       // beyond the text
  };
  for (const Case& c : cases) {
    EXPECT_EQ(paragraphs_in_range("ab\ncd\nef\ngh", c.start, c.end, breaks), c.expected) << c.start << ".." << c.end;
  }
  // A format asked of the first line is the whole paragraph's, and so is an alignment.
  model::ParagraphFormat spaced;
  spaced.lineSpacing = model::TextSpacing(1.5);
  ParagraphPatch patch;
  patch.lineSpacing = spaced.lineSpacing;
  // The list holds one format per piece, not per paragraph. With a break before piece 1, the range
  // 0..1 in "ab" sets pieces 0 and 1 alike and leaves "ef" at its default.
  const std::vector<model::ParagraphFormat> formats =
      apply_paragraph_patch("ab\ncd\nef", {}, std::pair<size_t, size_t>{0, 1}, patch, std::vector<uint32_t>{1});
  EXPECT_EQ(formats, (std::vector<model::ParagraphFormat>{spaced, spaced, {}}));
  // The same rule upwards: the break now starts piece 2, so a range inside "ef" also aligns "cd",
  // while "ab" keeps no alignment of its own.
  const std::vector<model::ParagraphFormat> aligned = set_paragraph_align_in_range(
      "ab\ncd\nef", {}, 7, 8, model::ParagraphAlign::Right, std::vector<uint32_t>{2});
  // Stops the test before the indexing below if the list came out short.
  ASSERT_EQ(aligned.size(), 3u);
  EXPECT_EQ(aligned[0].align, std::nullopt);
  EXPECT_EQ(aligned[1].align, model::ParagraphAlign::Right);
  EXPECT_EQ(aligned[2].align, model::ParagraphAlign::Right);
}

// Line breaks follow an edit of the text: the line feeds it leaves alone keep
// what they were, one it puts in is a paragraph break, one it takes out takes
// its kind along. Where the edit says what it left alone (a splice), that
// decides between two line feeds side by side. The lines a line break starts
// are those the text's origins say follow a line break of the text as read.
TEST(ParagraphFormats, LineBreaksFollowEditsOfTheText) {
  struct Case {
    std::string name;
    std::string old_text;
    std::vector<size_t> breaks;  // bytes of the old text, as read
    std::string new_text;
    // Lengths at the head and tail that the edit left alone. Without them, set_element_text is
    // given just the new text.
    std::optional<CarriedEnds> ends;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
      {"a letter typed before the break", "ab\ncd", {2}, "aXb\ncd", std::nullopt, {1}},
      {"a paragraph typed before", "ab\ncd", {2}, "Z\nab\ncd", std::nullopt, {2}},
      {"a line feed typed after the break", "ab\ncd", {2}, "ab\nc\nd", std::nullopt, {1}},
      {"a line feed typed in the first line", "ab\ncd", {2}, "a\nb\ncd", std::nullopt, {2}},
      {"the break removed", "ab\ncd\nef", {2}, "abcd\nef", std::nullopt, {}},
      {"the paragraph break after it removed", "ab\ncd\nef", {2}, "ab\ncdef", std::nullopt, {1}},
      // "a", a line break, an empty piece, a paragraph break, "b".
      {"the break of two side by side removed", "a\n\nb", {1}, "a\nb", CarriedEnds{1, 2}, {}},
      {"the paragraph break of two side by side removed", "a\n\nb", {1}, "a\nb", CarriedEnds{2, 1}, {1}},
      {"the text replaced whole", "ab\ncd", {2}, "x\ny", std::nullopt, {}},
  };
  for (const Case& c : cases) {
    model::TextElement read;
    read.text = c.old_text;
    read.provenance->origins->lineBreaks = c.breaks;
    EXPECT_EQ(model::line_break_lines(*std::as_const(read.provenance)->origins, read.text),
              (std::vector<uint32_t>{1}))
        << c.name << " (as read)";
    // The edit works on a copy held as a general element, and the text element is taken out again
    // afterwards to look at its origins.
    model::Element edited = read;
    if (c.ends) {
      // The texts are ASCII: a UTF-16 unit is a byte.
      const size_t put = c.new_text.size() - c.ends->head - c.ends->tail;
      splice_element_text(edited, c.ends->head, c.old_text.size() - c.ends->tail,
                          std::string_view(c.new_text).substr(c.ends->head, put));
    } else {
      set_element_text(edited, c.new_text);
    }
    const model::TextElement& now = std::get<model::TextElement>(edited);
    // Line indexes mean something only for the expected text, so a wrong text ends the test here.
    ASSERT_EQ(now.text, c.new_text) << c.name;
    EXPECT_EQ(model::line_break_lines(*std::as_const(now.provenance)->origins, now.text), c.expected) << c.name;
  }
  // Origins an edit lost know of no line break.
  model::TextElement lost;
  lost.text = "ab\ncd";
  lost.provenance->origins->lineBreaks = {2};
  // The text still has its line feed at byte 2, but once the origins are lost nothing tells that
  // it was a line break, so it counts as a paragraph break.
  model::lose_origins(lost.provenance->origins);
  EXPECT_TRUE(model::line_break_lines(*std::as_const(lost.provenance)->origins, lost.text).empty());
}

// The first paragraph's alignment moves to the element and leaves the paragraph. A paragraph
// without one had followed the element, so it must be given the element's old alignment, or it
// would change along with the element.
TEST(ParagraphFormats, HoistTheFirstAlignmentOntoTheElement) {
  using A = model::ParagraphAlign;
  auto aligned = [](std::optional<A> a) {
    model::ParagraphFormat f;
    f.align = a;
    return f;
  };
  // The element goes from Left to Center. Paragraph 0 gives up its Center, paragraph 1 had none
  // and gets the old Left, and paragraph 2 keeps its own Right.
  HoistedAlign out = hoist_paragraph_align("a\nb\nc", {aligned(A::Center), aligned({}), aligned(A::Right)}, A::Left);
  EXPECT_EQ(out.align, A::Center);
  ASSERT_EQ(out.formats.size(), 3u);
  EXPECT_EQ(out.formats[0].align, std::nullopt);
  EXPECT_EQ(out.formats[1].align, A::Left);
  EXPECT_EQ(out.formats[2].align, A::Right);
  // With no formats there is nothing to hoist: the element keeps Center and no list is made up.
  out = hoist_paragraph_align("a", {}, A::Center);
  EXPECT_TRUE(out.formats.empty());
  EXPECT_EQ(out.align, A::Center);
  out = hoist_paragraph_align("a\nb", {aligned(A::Right), aligned({})}, A::Left);
  EXPECT_EQ(out.align, A::Right);
  EXPECT_EQ(out.formats[0].align, std::nullopt);
  EXPECT_EQ(out.formats[1].align, A::Left);
}

// Promote lowers the level and demote raises it, by one each time. At the ends, 0 and 8, the level
// stays where it is.
TEST(ParagraphFormats, PatchesPromoteAndDemoteWithinTheLevels) {
  struct Case {
    ParagraphPatch::Level change;
    uint8_t from;
    uint8_t expected;
  };
  const Case cases[] = {{ParagraphPatch::Level::Promote, 0, 0}, {ParagraphPatch::Level::Promote, 3, 2},
                        {ParagraphPatch::Level::Demote, 8, 8},  {ParagraphPatch::Level::Demote, 7, 8}};
  for (const Case& c : cases) {
    ParagraphPatch patch;
    patch.levelChange = c.change;
    EXPECT_EQ(patch_paragraph_format(marked(c.from), patch).level, c.expected);
  }
  ParagraphPatch clear;
  // Engages the outer optional and leaves the inner one empty, which asks for the bullet to be
  // cleared. An untouched field would leave the bullet alone.
  clear.bullet.emplace();
  model::ParagraphFormat with_bullet;
  // BulletNone is a bullet setting that has been made, not the lack of one, so clearing has
  // something to remove.
  with_bullet.bullet = model::BulletNone{};
  EXPECT_FALSE(patch_paragraph_format(with_bullet, clear).bullet.has_value());
  // A patch aimed past the text changes nothing but is still fitted.
  ParagraphPatch demote;
  demote.levelChange = ParagraphPatch::Level::Demote;
  // The text has two units and the range begins at 5, so no paragraph is picked. The fitted list
  // then holds a single default format and is dropped.
  EXPECT_TRUE(apply_paragraph_patch("ab", {}, std::pair<size_t, size_t>{5, 6}, demote).empty());
  // Without a range the patch reaches all paragraphs. Both start from the default level 0, so the
  // missing list becomes two formats at level 1.
  EXPECT_EQ(levels(apply_paragraph_patch("a\nb", {}, std::nullopt, demote)), (std::vector<int>{1, 1}));
}

}  // namespace
}  // namespace slides::document
