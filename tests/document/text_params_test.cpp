// Readers of text parameters: paragraph patches and format lists, ranges, links
// and the run format object.
#include <gtest/gtest.h>

#include "base/format.h"
#include "document/paragraph_params.h"
#include "document/text_params.h"
#include "document_fixture.h"

namespace slides::document {
namespace {

using testing::parse;

// Compared whole with EXPECT_EQ, so the wording is part of what is tested. It answers every bullet
// of the wrong shape, including an unknown key such as size or x, an empty char and an empty font.
// Two faults have messages of their own: a scheme outside the list and a startAt out of range.
constexpr std::string_view kBullet =
    "bullet must be {kind: none}, {kind: char, char, font?} or {kind: number, scheme, startAt?}, or null";
// The nine schemes a patch may set. A paragraph format list is looser: hebrew2Minus gets this
// message in a patch but passes in ChecksAWholeList.
constexpr std::string_view kScheme =
    "bullet.scheme must be one of arabicPeriod, arabicParenR, arabicParenBoth, alphaLcPeriod, alphaUcPeriod, "
    "alphaLcParenR, alphaUcParenR, romanLcPeriod, romanUcPeriod";
// Also the answer to null, since a level can't be cleared the way a bullet can, and to 8.0, which
// is refused for being written with a fraction although its value is whole.
constexpr std::string_view kLevel = "level must be a whole number from 0 to 8, promote or demote";
constexpr std::string_view kLineSpacing =
    "lineSpacing must be a multiple of single spacing above 0 up to 132 or {points} above 0 up to 1584, in "
    "hundredths, or null";
constexpr std::string_view kSpaceBefore =
    "spaceBefore must be a multiple of single spacing from 0 up to 132 or {points} from 0 up to 1584, in "
    "hundredths, or null";

// First of two steps: JSON text into the raw params struct. Wrongly typed values such as
// "level":null or "bullet":1 must get through here, because the table expects their message from
// parse_paragraph_patch_param.
ParagraphPatchParams patch_params(std::string_view text) {
  auto read = model::from_json<ParagraphPatchParams>(parse(text));
  // ADD_FAILURE rather than an ASSERT, because fatal assertions need a function that returns void.
  // The test is marked as failed and goes on with empty params.
  if (!read.ok()) ADD_FAILURE() << read.error().message;
  return read.ok() ? std::move(read).value() : ParagraphPatchParams{};
}

// Folds success and failure into one string, so that a table row needs a single expected column.
// The contents of an accepted patch are not looked at here; the checks after the loop do that.
std::string patch_message(std::string_view params) {
  auto patch = parse_paragraph_patch_param(patch_params(params));
  return patch.ok() ? "ok" : patch.error();
}

// The row with level 9 and bullet 1 has two faults and expects the level message, which fixes that
// level is checked before bullet. Most other rows sit on either side of a limit: level 8 and 9,
// startAt 0 and 32767, lineSpacing 132 and 132.01.
TEST(ParagraphPatchParam, ReadsTheFieldsInOrder) {
  struct Case {
    std::string_view params;
    std::string_view expected;
  };
  const Case cases[] = {
      {R"({"level":8})", "ok"},
      {R"({"level":9})", kLevel},
      {R"({"level":8.0})", kLevel},
      {R"({"level":-1})", kLevel},
      {R"({"level":null})", kLevel},
      {R"({"level":"promote"})", "ok"},
      {R"({"level":"Demote"})", kLevel},
      {R"({"level":9,"bullet":1})", kLevel},
      {R"({"bullet":null})", "ok"},
      {R"({"bullet":"none"})", kBullet},
      {R"({"bullet":{"kind":"none"}})", "ok"},
      {R"({"bullet":{"kind":"none","font":"x"}})", kBullet},
      {R"({"bullet":{"kind":"char","char":"-"}})", "ok"},
      {R"({"bullet":{"kind":"char","char":"-","font":"Symbol"}})", "ok"},
      {R"({"bullet":{"kind":"char","char":"-","font":""}})", kBullet},
      {R"({"bullet":{"kind":"char","char":""}})", kBullet},
      {R"({"bullet":{"kind":"char","char":"a\nb"}})", kBullet},
      {R"({"bullet":{"kind":"char","char":"-","size":1}})", kBullet},
      {R"({"bullet":{"kind":"number","scheme":"arabicPeriod"}})", "ok"},
      {R"({"bullet":{"kind":"number","scheme":"hebrew2Minus"}})", kScheme},
      {R"({"bullet":{"kind":"number","scheme":"arabicPeriod","x":1}})", kBullet},
      {R"({"bullet":{"kind":"number","scheme":"arabicPeriod","startAt":0}})",
       "bullet.startAt must be a whole number from 1 to 32767"},
      {R"({"bullet":{"kind":"number","scheme":"arabicPeriod","startAt":32767}})", "ok"},
      {R"({"bullet":{"kind":"star"}})", kBullet},
      {R"({"lineSpacing":0})", kLineSpacing},
      {R"({"spaceBefore":0})", "ok"},
      {R"({"lineSpacing":1.005})", kLineSpacing},
      {R"({"lineSpacing":1.25})", "ok"},
      {R"({"lineSpacing":132})", "ok"},
      {R"({"lineSpacing":132.01})", kLineSpacing},
      {R"({"lineSpacing":{"points":1584}})", "ok"},
      {R"({"lineSpacing":{"points":1584,"x":1}})", kLineSpacing},
      {R"({"lineSpacing":{"points":0}})", kLineSpacing},
      {R"({"spaceBefore":{"points":-1}})", kSpaceBefore},
      {R"({"spaceBefore":"1"})", kSpaceBefore},
  };
  for (const Case& c : cases) EXPECT_EQ(patch_message(c.params), c.expected) << c.params;
  // Patch fields are optionals inside optionals. The outer one says whether the field was named,
  // the inner one whether it has a value, so null (clear it) stays distinct from an absent field
  // (leave it).
  auto patch = parse_paragraph_patch_param(patch_params(R"({"spaceAfter":null,"lineSpacing":{"points":18}})"));
  ASSERT_TRUE(patch.ok());
  // The inner optional is spelled out to build an engaged outer one holding nothing. Comparing
  // with a bare std::nullopt would ask for a field that was never named.
  EXPECT_EQ(patch->spaceAfter, std::optional<std::optional<model::TextSpacing>>(std::optional<model::TextSpacing>()));
  // The object form must arrive as SpacingPoints. A plain 18 would be a multiple of single spacing
  // instead.
  EXPECT_EQ(patch->lineSpacing, std::optional<std::optional<model::TextSpacing>>(model::TextSpacing(model::SpacingPoints{18})));
  // Naming no field is no error: it gives a patch that reports itself empty.
  EXPECT_TRUE(parse_paragraph_patch_param(patch_params("{}"))->empty());
}

// The rules differ from those of a patch. A list states finished formats, so "promote" is refused
// because there is no earlier level to move from, and align null is refused because there is
// nothing to clear.
TEST(ParagraphFormatsParam, ChecksAWholeList) {
  const std::string reason =
      "paragraphs must be paragraph formats: level 0\u20268, bullet none, char or number, lineSpacing, spaceBefore, "
      "spaceAfter, align, rtl, marginLeft, indent";
  // Counted in bytes: the ellipsis takes three in UTF-8, so 146 characters make 148. A change to
  // the expected text shows up here before the table runs.
  EXPECT_EQ(reason.size(), 148u);
  struct Case {
    std::string_view value;
    bool passes;
  };
  // Some limits to keep in mind: bulletSize as a multiple ends at 4, so 4.01 fails; a tab needs a
  // whole position, may leave out align and takes no unknown key such as leader; a bullet scheme
  // may be one that patches refuse, but not an empty one.
  const Case cases[] = {
      {"[]", true},
      {"[{}]", true},
      {"{}", false},
      {"[1]", false},
      {R"([{"level":2,"rtl":true,"marginLeft":5,"indent":-5}])", true},
      {R"([{"level":"promote"}])", false},
      {R"([{"level":9}])", false},
      {R"([{"align":"center"}])", true},
      {R"([{"align":{"center":null}}])", true},
      {R"([{"align":"middle"}])", false},
      {R"([{"align":null}])", false},
      {R"([{"colour":"#FFF"}])", false},
      {R"([{"bulletColor":"#ABC"}])", true},
      {R"([{"bulletColor":"accent1"}])", true},
      {R"([{"bulletColor":"red"}])", false},
      {R"([{"bulletSize":0.25}])", true},
      {R"([{"bulletSize":4}])", true},
      {R"([{"bulletSize":4.01}])", false},
      {R"([{"bulletSize":{"points":0.5}}])", false},
      {R"([{"bulletSize":{"points":12}}])", true},
      {R"([{"tabs":[{"position":914400,"align":"decimal"}]}])", true},
      {R"([{"tabs":[{"align":"left"}]}])", false},
      {R"([{"tabs":[{"position":1.5}]}])", false},
      {R"([{"tabs":[{"position":1,"align":"middle"}]}])", false},
      {R"([{"tabs":[{"position":1,"leader":"dot"}]}])", false},
      {R"([{"bullet":{"kind":"number","scheme":"hebrew2Minus"}}])", true},
      {R"([{"bullet":{"kind":"number","scheme":""}}])", false},
      {R"([{"lineSpacing":0}])", false},
  };
  for (const Case& c : cases) {
    // The result is an optional message, so an empty one means the whole list passed.
    auto message = parse_paragraph_formats_param(parse(c.value));
    EXPECT_EQ(!message.has_value(), c.passes) << c.value;
    // Accepted rows have no message to dereference. For refused rows the same reason is expected
    // whichever field was at fault.
    if (message) {
      EXPECT_EQ(*message, reason);
    }
  }
}

// Gives either "start..end" or "code: reason", so a row checks the error code along with its text.
std::string range_answer(std::string_view value, std::string_view text) {
  // Kept in a named variable because the reader takes the address of the value.
  json::Value v = parse(value);
  auto range = parse_range_param(&v, text);
  if (!range.ok()) return fill("{}: {}", range.error().code, range.error().reason);
  return fill("{}..{}", range->start, range->end);
}

// Positions count UTF-16 units. "a😀" has three: a at 0, then the emoji's two surrogates at 1 and
// 2. So 1..3 selects the emoji, 3..3 is a caret at the end, and 2 as either start or end falls
// between the surrogates.
TEST(RangeParam, TakesWholeUtf16PositionsBetweenCharacters) {
  struct Case {
    std::string_view value;
    std::string_view text;
    std::string_view expected;
  };
  // One message for all faults of form: a reversed pair, a negative, 1.0, a missing end or an
  // array. A well-formed range past the text has a different code, index-out-of-range, and names
  // both numbers.
  constexpr std::string_view kShape = "invalid-params: range is two whole positions, start not after end";
  constexpr std::string_view kSplit = "invalid-params: range splits a character in two";
  const Case cases[] = {
      {R"({"start":0,"end":0})", "", "0..0"},
      {R"({"start":0,"end":1})", "", "index-out-of-range: range end 1 is past the text length 0"},
      {R"({"start":2,"end":1})", "abc", kShape},
      {R"({"start":-1,"end":1})", "abc", kShape},
      {R"({"start":1.0,"end":1})", "abc", kShape},
      {R"({"start":1})", "abc", kShape},
      {"[0,1]", "abc", kShape},
      {R"({"start":0,"end":1})", "a😀", "0..1"},
      {R"({"start":1,"end":3})", "a😀", "1..3"},
      {R"({"start":3,"end":3})", "a😀", "3..3"},
      {R"({"start":0,"end":2})", "a😀", kSplit},
      {R"({"start":2,"end":3})", "a😀", kSplit},
  };
  for (const Case& c : cases) EXPECT_EQ(range_answer(c.value, c.text), c.expected) << c.value << " " << c.text;
}

// The kind is settled first. Without a known one the general message is given; with one, the
// message belongs to that kind, even when the fault is a surplus key such as target.
TEST(LinkParam, AcceptsTheFourKindsWithExactlyTheirKeys) {
  constexpr std::string_view kGeneral =
      "link must be {kind: url, url}, {kind: slide, slideId}, {kind: jump, jump} or {kind: macro, name}";
  constexpr std::string_view kUrl = "link.url must be an address of 1 to 2083 characters without control characters";
  // Exactly at the limit. The table uses it as it is and then with one x added, which makes 2084
  // characters and must fail.
  const std::string long_url(2083, 'u');
  struct Case {
    // Owns its text, unlike the string_view in the other tables: the long_url rows are joined at
    // run time, and a view would outlive the temporary string.
    std::string value;
    std::string_view expected;
  };
  const Case cases[] = {
      {"7", kGeneral},
      {R"({"url":"x"})", kGeneral},
      {R"({"kind":"mail","url":"x"})", kGeneral},
      {R"({"kind":"url","url":"https://example.com"})", "ok"},
      {R"({"kind":"url","url":"x","target":"_blank"})", kUrl},
      {R"({"kind":"url","url":"   "})", kUrl},
      {R"({"kind":"url","url":"a\tb"})", kUrl},
      {R"({"kind":"url","url":")" + long_url + R"("})", "ok"},
      {R"({"kind":"url","url":")" + long_url + R"(x"})", kUrl},
      {R"({"kind":"slide","slideId":""})", "ok"},
      {R"({"kind":"slide","slideId":3})", "link.slideId must be a string"},
      {R"({"kind":"jump","jump":"Next"})", "link.jump must be one of next, previous, first, last"},
      {R"({"kind":"jump","jump":"last"})", "ok"},
      {R"({"kind":"macro","name":"Run"})", "ok"},
      {R"({"kind":"macro","name":" "})", "link.name must be a macro name without control characters"},
  };
  for (const Case& c : cases) {
    auto message = parse_link_param(parse(c.value));
    // An absent message counts as ok. For slideId the type decides: an empty string passes, the
    // number 3 does not.
    EXPECT_EQ(message.value_or("ok"), c.expected) << c.value;
  }
}

// Like range_answer, but an accepted format gives a bare "ok". What was read from it is checked
// after the table.
std::string format_answer(std::string_view value) {
  json::Value v = parse(value);
  auto format = apply_run_format(&v);
  if (!format.ok()) return fill("{}: {}", format.error().code, format.error().reason);
  return "ok";
}

// The order belongs to the reader, not to the JSON: {"cap":1,"bold":2} reports bold though cap is
// written first. For size, 4000.01 is out of range, while 12.345 and 1e300 fail the hundredths
// rule. A null clears most properties, but case refuses it. A style may come alone, yet not beside
// an underline or strike that is false or null.
TEST(RunFormatParam, RefusesTheFirstBadPropertyInItsFixedOrder) {
  struct Case {
    std::string_view value;
    std::string_view expected;
  };
  const Case cases[] = {
      {"null", "invalid-params: format must be an object"},
      {"[]", "invalid-params: format must be an object"},
      {"{}", "invalid-params: format names no property"},
      {R"({"bold":true,"Bold":true})", "invalid-params: format.Bold is not a text property"},
      {R"({"bold":1})", "invalid-params: format.bold must be a boolean or null"},
      {R"({"fillNone":"yes"})", "invalid-params: format.fillNone must be a boolean or null"},
      {R"({"size":4000})", "ok"},
      {R"({"size":4000.01})", "font-size-out-of-range: format.size 4000.01 is outside 1..4000"},
      {R"({"size":4500.5})", "font-size-out-of-range: format.size 4500.5 is outside 1..4000"},
      {R"({"size":0.5})", "font-size-out-of-range: format.size 0.5 is outside 1..4000"},
      {R"({"size":12.345})", "invalid-params: format.size is a whole number of hundredths of a point"},
      {R"({"size":1e300})", "invalid-params: format.size is a whole number of hundredths of a point"},
      {R"({"size":"12"})", "invalid-params: format.size must be points, grow, shrink or null"},
      {R"({"size":"grow"})", "ok"},
      {R"({"font":" "})", "invalid-params: format.font must be a font name or null"},
      {R"({"font":"+mn-lt"})", "invalid-params: format.font must be a font name or null"},
      {R"({"font":" Arial"})", "ok"},
      {R"({"color":"#1a2b3c"})", "ok"},
      {R"({"color":"#ABC"})", "invalid-params: format.color must be #RRGGBB or null"},
      {R"({"highlight":"accent1"})", "invalid-params: format.highlight must be #RRGGBB or null"},
      {R"({"baseline":30.001})", "ok"},
      {R"({"baseline":30.0001})",
       "invalid-params: format.baseline must be a percentage from -100 to 100 in thousandths, or null"},
      {R"({"spacing":-4000})", "ok"},
      {R"({"spacing":4000.5})", "invalid-params: format.spacing must be points from -4000 to 4000 in hundredths, or null"},
      {R"({"link":{"kind":"url","url":""}})",
       "invalid-params: format.link.url must be an address of 1 to 2083 characters without control characters"},
      {R"({"lang":"english"})", "invalid-params: format.lang must be a language tag like en-US or null"},
      {R"({"lang":"zh-Hans-CN"})", "ok"},
      {R"({"colorAlpha":50.0})", "ok"},
      {R"({"colorAlpha":50.5})", "invalid-params: format.colorAlpha must be a whole percentage from 0 to 100, or null"},
      {R"({"underlineStyle":"dbl","underline":false})", "invalid-params: format.underlineStyle needs underline on"},
      {R"({"strikeStyle":"dblStrike","strike":null})", "invalid-params: format.strikeStyle needs strike on"},
      {R"({"underlineStyle":"dbl"})", "ok"},
      {R"({"underlineStyle":"double"})",
       "invalid-params: format.underlineStyle must be one of sng, dbl, heavy, dotted, dottedHeavy, dash, dashHeavy, "
       "dashLong, dashLongHeavy, dotDash, dotDashHeavy, dotDotDash, dotDotDashHeavy, wavy, wavyHeavy, wavyDbl, "
       "words, or null"},
      {R"({"strikeStyle":"sng"})", "invalid-params: format.strikeStyle must be one of sngStrike, dblStrike, or null"},
      {R"({"cap":null})", "ok"},
      {R"({"cap":"caps"})", "invalid-params: format.cap must be one of none, all, small, or null"},
      {R"({"case":null})", "invalid-params: format.case must be one of sentence, lower, upper, title, toggle"},
      // Two bad properties: the one earlier in the fixed order is reported.
      {R"({"cap":1,"bold":2})", "invalid-params: format.bold must be a boolean or null"},
      {R"({"case":1,"size":"big"})", "invalid-params: format.size must be points, grow, shrink or null"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_answer(c.value), c.expected) << c.value;

  // Covers the three states of a property in one object: color has a value, bold is null and
  // italic is not named.
  json::Value v = parse(R"({"color":"#1a2b3c","bold":null,"colorAlpha":50.0})");
  auto format = apply_run_format(&v);
  ASSERT_TRUE(format.ok());
  // The first star opens the outer optional (named), the second the inner one (has a value). Hex
  // digits are stored in upper case whatever the input used.
  EXPECT_EQ(**format->color, "#1A2B3C");
  // Named but without a value, which is how a request to clear bold is told from silence about it.
  EXPECT_TRUE(format->bold.has_value() && !format->bold->has_value());
  // 50.0 is accepted and read as the whole number 50, unlike a paragraph level, where 8.0 is
  // refused.
  EXPECT_EQ(**format->colorAlpha, 50);
  EXPECT_FALSE(format->italic.has_value());
}

// Each hyphen must have a part on both sides, so "en-", "-en" and "en--US" fail. The first part is
// short ("e" and "english" both fail), a later part of nine letters is too long, and digits may
// stand in a later part, as in de-CH-1901.
TEST(LanguageTag, SplitsAtHyphens) {
  for (std::string_view tag : {"en", "en-US", "zh-Hans-CN", "de-CH-1901"}) EXPECT_TRUE(is_language_tag(tag)) << tag;
  for (std::string_view tag : {"english", "e", "en_US", "en-", "-en", "en--US", "en-abcdefghi", ""}) {
    EXPECT_FALSE(is_language_tag(tag)) << tag;
  }
}

}  // namespace
}  // namespace slides::document
