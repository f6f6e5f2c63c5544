// Run formats applied to ranges, the size ladder, letter case with full Unicode
// case mappings, and date and time fields.
#include <gtest/gtest.h>

#include "base/json/write.h"
#include "document/date_fields.h"
#include "document/text_case.h"
#include "document_fixture.h"
#include "model/json_write.h"

namespace slides::document {
namespace {

using testing::parse;

using testing::runs_json;

// Turns a JSON object into a RunFormat through apply_run_format, the way the tests below state
// their formats. A refused format is recorded as a failure with its reason, and an empty RunFormat
// is returned so the test goes on; a fatal assertion could not stand here, as gtest allows those
// only in functions that return void.
RunFormat read_format(std::string_view text) {
  json::Value v = parse(text);
  auto format = apply_run_format(&v);
  if (!format.ok()) ADD_FAILURE() << format.error().reason;
  return format.ok() ? format.value() : RunFormat{};
}

TEST(SizeLadder, GrowsAndShrinksOneStep) {
  struct Case {
    double from;
    double grown;
    double shrunk;
  };
  // A size between two rungs goes to the neighbour on either side: 13 grows to 14 and shrinks to
  // 12. From 96 the rungs are ten apart, up to 3996, and the last step is cut short at 4000, so
  // 4000 shrinks to 3996 and not to 3990. Below 8, growing jumps straight to 8 (1.5 gives 8),
  // while shrinking goes to the next whole number down and stops at 1.
  const Case cases[] = {
      {18, 20, 16}, {10, 10.5, 9}, {10.5, 11, 10}, {96, 106, 88}, {106, 116, 96}, {100, 106, 96},
      {3996, 4000, 3986}, {4000, 4000, 3996}, {13, 14, 12}, {8, 9, 7}, {1.5, 8, 1}, {1, 8, 1}, {7.5, 8, 7},
  };
  for (const Case& c : cases) {
    // Exact comparison of doubles holds here because the expected sizes, 10.5 included, have exact
    // binary forms.
    EXPECT_EQ(grow_font_size(c.from), c.grown) << c.from;
    EXPECT_EQ(shrink_font_size(c.from), c.shrunk) << c.from;
  }
}

// The run starts with a theme font, a theme colour and a wavy underline, so that a format which
// sets one property shows what happens to the property tied to it. The cases all start from this
// same run.
TEST(FormatOneRun, AppliesEachPropertyWithItsCompanions) {
  model::TextRun run;
  run.text = "x";
  run.fontTheme = model::ThemeFontSlot::Major;
  run.colorTheme = model::ThemeColorRef{.slot = "dk1"};
  run.underline = true;
  run.underlineStyle = "wavy";
  struct Case {
    std::string_view format;
    std::string_view expected;
  };
  // A plain font displaces the theme font, and a null colour clears the theme colour. Turning the
  // underline off drops its style but keeps an explicit false, "sng" leaves a bare underline with
  // no style, and a strike style turns the strike on. The language en-US leaves no "lang" in the
  // JSON, where en-GB does.
  const Case cases[] = {
      {R"({"font":"Arial"})", R"({"colorTheme":{"slot":"dk1"},"font":"Arial","text":"x","underline":true,"underlineStyle":"wavy"})"},
      {R"({"color":null})", R"({"fontTheme":"major","text":"x","underline":true,"underlineStyle":"wavy"})"},
      {R"({"underline":false})", R"({"colorTheme":{"slot":"dk1"},"fontTheme":"major","text":"x","underline":false})"},
      {R"({"underlineStyle":"sng"})", R"({"colorTheme":{"slot":"dk1"},"fontTheme":"major","text":"x","underline":true})"},
      {R"({"strikeStyle":"dblStrike"})",
       R"({"colorTheme":{"slot":"dk1"},"fontTheme":"major","strike":true,"strikeStyle":"dblStrike","text":"x","underline":true,"underlineStyle":"wavy"})"},
      {R"({"lang":"en-US","size":"grow"})",
       R"({"colorTheme":{"slot":"dk1"},"fontTheme":"major","size":20.0,"text":"x","underline":true,"underlineStyle":"wavy"})"},
      {R"({"lang":"en-GB"})",
       R"({"colorTheme":{"slot":"dk1"},"fontTheme":"major","lang":"en-GB","text":"x","underline":true,"underlineStyle":"wavy"})"},
  };
  for (const Case& c : cases) {
    // The run has no size of its own, so "grow" steps from the 18 passed here and gives 20. The
    // comparison is of the compact JSON as a string, so key order and the form "20.0" count too.
    EXPECT_EQ(json::to_compact(model::to_json(format_one_run(run, read_format(c.format), 18))), c.expected) << c.format;
  }
}

// Passing no runs means the whole text is unformatted. Range ends count UTF-16 units, the end not
// included, and a result without any formatting comes back as an empty list rather than as one
// plain run.
TEST(FormatRunRange, CutsRunsAtTheRangeAndNormalizes) {
  const RunFormat bold = read_format(R"({"bold":true})");
  EXPECT_EQ(runs_json(format_run_range("Hello world", {}, 0, 5, bold, 18)), R"([{"bold":true,"text":"Hello"},{"text":" world"}])");
  EXPECT_EQ(runs_json(format_run_range("Hello world", {}, 0, 11, bold, 18)), R"([{"bold":true,"text":"Hello world"}])");
  // An empty range inside a text that has letters formats nothing, unlike the empty text further
  // down.
  EXPECT_EQ(runs_json(format_run_range("Hello world", {}, 3, 3, bold, 18)), "[]");
  // A surrogate pair is never cut: the range ends sit between characters.
  EXPECT_EQ(runs_json(format_run_range("a😀b", {}, 1, 3, bold, 18)), R"([{"text":"a"},{"bold":true,"text":"😀"},{"text":"b"}])");
  // An empty text keeps the format as its one empty run, until it is cleared.
  auto empty = format_run_range("", {}, 0, 0, bold, 18);
  // This result is fed back in below: clearing bold leaves the empty run with no format, and it is
  // then dropped.
  EXPECT_EQ(runs_json(empty), R"([{"bold":true,"text":""}])");
  EXPECT_EQ(runs_json(format_run_range("", empty, 0, 0, read_format(R"({"bold":null})"), 18)), "[]");
}

// Looks the case up by name and applies it to the UTF-16 range from start to end. The default end
// of 1000 lies past the test texts, which relies on change_text_case accepting an end beyond the
// text.
std::string cased(std::string_view text, std::string_view which, size_t start = 0, size_t end = 1000) {
  static const std::pair<std::string_view, TextCase> kCases[] = {{"sentence", TextCase::Sentence},
                                                                 {"lower", TextCase::Lower},
                                                                 {"upper", TextCase::Upper},
                                                                 {"title", TextCase::Title},
                                                                 {"toggle", TextCase::Toggle}};
  for (const auto& [name, value] : kCases) {
    if (name == which) return change_text_case(text, start, end, value);
  }
  // An unknown name gives a text that matches no expected value, so a misspelt case in the table
  // fails.
  return "?";
}

TEST(TextCase, MapsLettersWithoutMovingPositions) {
  struct Case {
    std::string_view text;
    std::string_view which;
    size_t start;
    size_t end;
    std::string_view expected;
  };
  // The text outside the range stays as it is but still decides what a letter is: in "end. start"
  // from 5, the full stop before the range makes the "s" a sentence start. A full stop needs no
  // space after it ("a.b" gives "A.B"), and a line feed starts a sentence too. In title case a
  // hyphen does not start a word, while a no-break space and U+FEFF do. A sigma followed by an
  // apostrophe and a letter is not final.
  const Case cases[] = {
      {"hello wORLD", "title", 0, 100, "Hello World"},
      {"well-known", "title", 0, 100, "Well-known"},
      {"one. TWO three", "sentence", 0, 100, "One. Two three"},
      {"a.b", "sentence", 0, 100, "A.B"},
      {"end. start", "sentence", 5, 10, "end. Start"},
      {"\"quoted\" text", "sentence", 0, 100, "\"Quoted\" text"},
      {"line\nnext", "sentence", 0, 100, "Line\nNext"},
      {"aB", "toggle", 0, 100, "Ab"},
      {"hello world", "upper", 2, 7, "heLLO World"},
      {"a\u00A0b c\uFEFFd", "title", 0, 100, "A\u00A0B C\uFEFFD"},
      // German sharp s: its upper-case mapping SS is two characters, so it stays.
      {"straße", "upper", 0, 100, "STRAßE"},
      {"STRASSE", "lower", 0, 100, "strasse"},
      // Turkish dotted capital I: its lower-case mapping has a combining dot, so it stays.
      {"İstanbul", "lower", 0, 100, "İstanbul"},
      {"istanbul", "upper", 0, 100, "ISTANBUL"},
      {"ı", "upper", 0, 100, "I"},
      // Greek: a capital sigma at the end of a word lowers to the final sigma.
      {"ΟΔΟΣ ΣΟΦΟΣ.", "lower", 0, 100, "οδος σοφος."},
      {"ΟΔΟΣ", "title", 0, 100, "Οδος"},
      {"Σ", "lower", 0, 100, "σ"},
      {"ΑΣ'Α", "lower", 0, 100, "ασ'α"},
      // Characters outside the Basic Multilingual Plane keep their two units.
      {"𐐨𐐩", "upper", 0, 100, "𐐀𐐁"},
      {"𐐨𐐩", "upper", 2, 4, "𐐨𐐁"},
      {"ﬁne", "upper", 0, 100, "ﬁNE"},
      {"123 !?", "toggle", 0, 100, "123 !?"},
  };
  for (const Case& c : cases) {
    const std::string out = cased(c.text, c.which, c.start, c.end);
    EXPECT_EQ(out, c.expected) << c.text << " " << c.which;
  }
}

TEST(ApplyTextFormat, ChangesCaseAndLaysTheRunsOverTheNewText) {
  const std::vector<model::TextRun> runs = {model::TextRun{.text = "ab", .bold = true}, model::TextRun{.text = "cd"}};
  // The new text has the same length, so the runs keep their bounds of two units each: "aBCd" is
  // dealt out again as "aB" and "Cd".
  FormattedText out = apply_text_format("abcd", runs, 1, 3, read_format(R"({"case":"upper"})"), 18);
  EXPECT_EQ(out.text, "aBCd");
  EXPECT_EQ(runs_json(out.runs), R"([{"bold":true,"text":"aB"},{"text":"Cd"}])");
  // Italic on 1 to 3 cuts both runs in the middle, giving four: bold, bold italic, italic and
  // plain.
  out = apply_text_format("abcd", runs, 1, 3, read_format(R"({"case":"upper","italic":true})"), 18);
  EXPECT_EQ(runs_json(out.runs),
            R"([{"bold":true,"text":"a"},{"bold":true,"italic":true,"text":"B"},{"italic":true,"text":"C"},{"text":"d"}])");
  // A case change alone still merges runs it leaves alike.
  const std::vector<model::TextRun> alike = {model::TextRun{.text = "ab", .bold = true},
                                             model::TextRun{.text = "cd", .bold = true}};
  // The text is lower case already, so the merge does not depend on a letter changing.
  out = apply_text_format("abcd", alike, 0, 4, read_format(R"({"case":"lower"})"), 18);
  EXPECT_EQ(runs_json(out.runs), R"([{"bold":true,"text":"abcd"}])");
}

// ---- date and time fields ------------------------------------------------------------

TEST(DateFields, ParseOnlyExactLocalTimes) {
  // 2000 is a leap year because it divides by 400; 1900, refused below, is not. Years keep four
  // digits, so year 5 is written 0005.
  for (std::string_view ok : {"2024-02-29T00:00:00", "2000-02-29T00:00:00", "0005-12-31T23:59:59"}) {
    EXPECT_TRUE(parse_local_datetime(ok).has_value()) << ok;
  }
  // Each of these breaks one rule: the day must exist in its month, the hour stops at 23, "T"
  // separates date and time, no zone may follow, month 0 does not exist, and every field has its
  // full count of digits, with no sign standing in for one.
  for (std::string_view bad : {"2023-02-29T00:00:00", "1900-02-29T00:00:00", "2024-04-31T10:00:00",
                               "2024-01-01T24:00:00", "2024-01-01 10:00:00", "2024-01-01T10:00:00Z",
                               "2024-00-10T10:00:00", "2024-1-01T10:00:00", "+024-01-01T10:00:00"}) {
    EXPECT_FALSE(parse_local_datetime(bad).has_value()) << bad;
  }
}

TEST(DateFields, ShowTheUsAndBritishFormats) {
  const LocalDateTime now = *parse_local_datetime("2024-03-05T14:07:09");
  // Entry i - 1 is the text of "datetime" followed by i. A field without a language reads the same
  // as one in en-US.
  const std::string_view us[] = {"3/5/24",     "Tuesday, March 5, 2024", "5 March 2024", "March 5, 2024",
                                 "5-Mar-24",   "March 24",               "Mar-24",       "3/5/24 2:07 PM",
                                 "3/5/24 2:07:09 PM", "14:07",           "14:07:09",     "2:07 PM",
                                 "2:07:09 PM"};
  for (int i = 1; i <= 13; ++i) {
    EXPECT_EQ(date_field_text("datetime" + std::to_string(i), std::nullopt, now).value_or("-"), us[i - 1]) << i;
    EXPECT_EQ(date_field_text("datetime" + std::to_string(i), std::string("en-US"), now).value_or("-"), us[i - 1]);
  }
  struct Case {
    std::string_view type;
    std::optional<std::string> lang;
    std::string_view expected;  // "-" for no text
  };
  // A type with no number falls back to format 1, and "+2" is read as 2. Numbers outside 1 to 13,
  // a leading zero and a minus sign give no text. The language is matched exactly, so "en-gb"
  // gives none either.
  const Case cases[] = {
      {"datetime1", "en-GB", "05/03/2024"},
      {"datetime2", "en-GB", "Tuesday, 5 March 2024"},
      {"datetime3", "en-GB", "5 March, 2024"},
      {"datetime8", "en-GB", "05/03/2024 14:07"},
      {"datetime13", "en-GB", "2:07:09 pm"},
      {"datetime", std::nullopt, "3/5/24"},
      {"datetimeFigureOut", std::nullopt, "3/5/24"},
      {"datetime+2", std::nullopt, "Tuesday, March 5, 2024"},
      {"datetime14", std::nullopt, "-"},
      {"datetime0", std::nullopt, "-"},
      {"datetime01", std::nullopt, "-"},
      {"datetime-1", std::nullopt, "-"},
      {"slidenum", std::nullopt, "-"},
      {"datetime1", "en-gb", "-"},
      {"datetime1", "fr-FR", "-"},
  };
  for (const Case& c : cases) EXPECT_EQ(date_field_text(c.type, c.lang, now).value_or("-"), c.expected) << c.type;

  // On the twelve-hour clock hour 0 is shown as 12 AM and hour 12 as 12 PM, so neither may come
  // out as 0.
  EXPECT_EQ(*date_field_text("datetime12", std::nullopt, *parse_local_datetime("2024-03-05T00:05:00")), "12:05 AM");
  EXPECT_EQ(*date_field_text("datetime12", std::nullopt, *parse_local_datetime("2024-03-05T12:05:00")), "12:05 PM");
  // The British short date pads the year to four digits, and the next format shows its last two,
  // so year 5 gives "0005" and "05".
  EXPECT_EQ(*date_field_text("datetime1", std::string("en-GB"), *parse_local_datetime("0005-01-02T00:00:00")),
            "02/01/0005");
  EXPECT_EQ(*date_field_text("datetime5", std::nullopt, *parse_local_datetime("0005-01-02T00:00:00")), "2-Jan-05");
}

TEST(DateFields, RefreshTheRunsThatSpellTheText) {
  const LocalDateTime now = *parse_local_datetime("2024-03-05T14:07:09");
  model::TextRun label{.text = "Date: "};
  model::TextRun date{.text = "1/1/24"};
  date.field = "datetime1";
  model::TextRun number{.text = "4"};
  number.field = "slidenum";
  std::string text = "Date: 1/1/244";
  std::vector<model::TextRun> runs = {label, date, number};
  // The run texts joined, "Date: " + "1/1/24" + "4", equal the text, which is what lets the date
  // be replaced in both. The slide number is a field too but not a date, so its "4" stays. The
  // vector holds copies, so `date` itself keeps the old text for the cases below.
  refresh_date_fields(text, runs, now);
  EXPECT_EQ(text, "Date: 3/5/244");
  EXPECT_EQ(runs[1].text, "3/5/24");
  EXPECT_EQ(runs[2].text, "4");

  // Runs that do not spell the text leave both alone.
  label.text = "Date:";
  text = "Date: 1/1/24";
  runs = {label, date};
  // Without the space the runs join to "Date:1/1/24", one character short of the text, so the
  // position of the date in it cannot be relied on.
  refresh_date_fields(text, runs, now);
  EXPECT_EQ(text, "Date: 1/1/24");
  EXPECT_EQ(runs[1].text, "1/1/24");

  // A whole deck: shapes, text elements and table cells.
  model::Deck deck;
  model::Slide slide;
  model::ShapeElement shape;
  shape.text = "1/1/24";
  shape.runs = {date};
  model::TableElement table;
  table.rows.resize(1);
  table.rows[0].cells.resize(1);
  table.rows[0].cells[0].text = "1/1/24";
  table.rows[0].cells[0].runs = {date};
  // Both elements carry the date run with a text it spells exactly, the condition the refresh
  // needs. The slide is then copied into the deck, so the results are read from the deck and not
  // from `slide`.
  slide.elements = {shape, table};
  deck.slides.push_back(slide);
  refresh_deck_date_fields(deck, now);
  EXPECT_EQ(std::get<model::ShapeElement>(deck.slides[0].elements[0]).text, "3/5/24");
  EXPECT_EQ(std::get<model::TableElement>(deck.slides[0].elements[1]).rows[0].cells[0].text, "3/5/24");
}

}  // namespace
}  // namespace slides::document
