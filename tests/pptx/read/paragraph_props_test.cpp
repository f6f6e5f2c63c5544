/*
 * Feeds small pieces of text markup to the paragraph readers and compares the model formats that
 * come back. The property tests go through props, which wraps attributes and children in one a:pPr
 * and reads that single node. The format tests work one level up: they pass a whole p:txBody
 * together with its text joined by newlines, because formats, line breaks and directions are
 * matched to the lines of that text by position. The alignment test needs no markup and starts
 * from formats already built.
 */
#include "pptx/read/paragraph_props.h"

#include <gtest/gtest.h>

#include "model/text_origins.h"
#include "pptx/read/text_body.h"
#include "shape_markup.h"

namespace slides::pptx {
namespace {

using testing::markup;

// The attributes are pasted straight after the tag name, so a caller has to begin them with a
// space. The format is returned by value while the parsed document m still exists, so no node
// outlives its document.
model::ParagraphFormat props(std::string_view attrs, std::string_view children = "") {
  auto m = markup("<a:pPr" + std::string(attrs) + ">" + std::string(children) + "</a:pPr>");
  return read_paragraph_properties(m.node());
}

TEST(ParagraphProperties, Level) {
  // A level has to fit eight bits and is then capped at 8. "12" and "255" both become 8, while
  // "256" no longer fits and falls back to 0, as do a negative number, a word and an empty value.
  const std::pair<std::string_view, uint8_t> cases[] = {
      {"1", 1}, {"+2", 2}, {"8", 8}, {"12", 8}, {"255", 8}, {"256", 0}, {"-1", 0}, {"x", 0}, {"", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(props(" lvl=\"" + std::string(c.first) + "\"").level, c.second) << c.first;
  }
  // A paragraph without a:pPr arrives as a null node and has to read as the default format, so
  // callers need no check of their own.
  EXPECT_EQ(read_paragraph_properties(opc::XmlNode()), model::ParagraphFormat{});
}

// A margin or indent the paragraph states is its own, whatever its value: a
// level and bullet of PowerPoint's default master give the same, but its
// level's own come from the list styles, and follow a change of level.
TEST(ParagraphProperties, StatedMarginAndIndentAreTheParagraphsOwn) {
  // An empty optional means that the paragraph states nothing, which must stay distinct from a
  // stated 0, as in the third row. Margin and indent are independent: stating one doesn't fill in
  // the other.
  struct Case {
    std::string_view attributes;
    std::string_view children;
    std::optional<int64_t> margin;
    std::optional<int64_t> indent;
  };
  // The last row shows that a number must be readable to its end. "12x" isn't taken as 12 but
  // leaves the margin unstated, and the good indent beside it is still read as -5.
  const Case cases[] = {
      {R"( lvl="1" marL="742950" indent="-285750")", R"(<a:buChar char="•"/>)", 742950, -285750},
      {R"( lvl="1" marL="742950")", R"(<a:buAutoNum type="arabicPeriod"/>)", 742950, std::nullopt},
      {R"( marL="0" indent="0")", "", 0, 0},
      {R"( lvl="1" marL="457200")", "", 457200, std::nullopt},
      {R"( lvl="2")", R"(<a:buChar char="•"/>)", std::nullopt, std::nullopt},
      {R"( marL="12x" indent="-5")", "", std::nullopt, -5},
  };
  for (const Case& c : cases) {
    const model::ParagraphFormat format = props(c.attributes, c.children);
    EXPECT_EQ(format.marginLeft, c.margin) << c.attributes;
    EXPECT_EQ(format.indent, c.indent) << c.attributes;
  }
}

TEST(ParagraphProperties, Bullets) {
  // The first usable bullet in document order decides, so the a:buNone that follows doesn't take
  // the character away.
  auto first = props("", R"(<a:buChar char="-"/><a:buNone/>)");
  EXPECT_EQ(std::get<model::BulletChar>(*first.bullet).char_, "-");
  // Without its char attribute a:buChar is no bullet, and the search goes on to the next element.
  auto fallthrough = props("", R"(<a:buChar/><a:buNone/>)");
  EXPECT_TRUE(std::holds_alternative<model::BulletNone>(*fallthrough.bullet));
  // The font comes from a sibling of the bullet element; the reader joins the two into one
  // BulletChar.
  auto font = props("", R"(<a:buFont typeface="Wingdings"/><a:buChar char="q"/>)");
  EXPECT_EQ(std::get<model::BulletChar>(*font.bullet).font, "Wingdings");
  // An empty attribute isn't the same as an absent one here: char="" still makes a bullet with an
  // empty character, unlike the bare a:buChar above, but an empty typeface counts as no font.
  auto empty_font = props("", R"(<a:buFont typeface=""/><a:buChar char=""/>)");
  EXPECT_EQ(std::get<model::BulletChar>(*empty_font.bullet).char_, "");
  EXPECT_EQ(std::get<model::BulletChar>(*empty_font.bullet).font, std::nullopt);

  // A start of 1 is what numbering does anyway, so it is stored as none, while 0 is kept as a real
  // choice. -3 and 4294967296, one past the largest uint32_t, don't fit the field and are dropped.
  const std::pair<std::string_view, std::optional<uint32_t>> starts[] = {
      {"1", std::nullopt}, {"5", 5u}, {"0", 0u}, {"-3", std::nullopt}, {"4294967296", std::nullopt}};
  for (const auto& s : starts) {
    auto f = props("", R"(<a:buAutoNum type="romanUcPeriod" startAt=")" + std::string(s.first) + R"("/>)");
    EXPECT_EQ(std::get<model::BulletNumber>(*f.bullet).startAt, s.second) << s.first;
    // A start that can't be used costs just the start: the bullet and its scheme remain in each
    // row.
    EXPECT_EQ(std::get<model::BulletNumber>(*f.bullet).scheme, "romanUcPeriod");
  }
  // The numbering type is required; without it there is no scheme to store and so no bullet.
  EXPECT_EQ(props("", "<a:buAutoNum/>").bullet, std::nullopt);
}

TEST(ParagraphProperties, BulletColour) {
  // The accent is kept by its scheme name and a plain hex value is put in upper case behind "#".
  // The colour with a lumMod child gives none, since storing just its base would show a different
  // colour. tx1, the preset colour and an empty a:buClr give none too.
  const std::pair<std::string_view, std::optional<std::string>> cases[] = {
      {R"(<a:schemeClr val="accent2"/>)", "accent2"},
      {R"(<a:schemeClr val="tx1"/>)", std::nullopt},
      {R"(<a:srgbClr val="ff0000"/>)", "#FF0000"},
      {R"(<a:srgbClr val="FF0000"><a:lumMod val="50000"/></a:srgbClr>)", std::nullopt},
      {R"(<a:prstClr val="red"/>)", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(props("", "<a:buClr>" + std::string(c.first) + "</a:buClr>").bulletColor, c.second) << c.first;
  }
}

TEST(ParagraphProperties, BulletSize) {
  // The size is one of two kinds told apart by type: a bare number is a share of the text size,
  // BulletPoints an absolute size.
  auto size = [](std::string_view children) { return props("", children).bulletSize; };
  // Percentages are written in thousandths, so 150000 / 100000 = 1.5. The form with a percent sign
  // has to give the same share.
  EXPECT_EQ(size(R"(<a:buSzPct val="150000"/>)"), model::BulletSize(1.5));
  EXPECT_EQ(size(R"(<a:buSzPct val="150%"/>)"), model::BulletSize(1.5));
  // A percentage out of range still settles the matter: the valid a:buSzPts after it isn't tried.
  // That differs from the last check of this test, where a:buSzPct has no val at all and the
  // points are used.
  EXPECT_EQ(size(R"(<a:buSzPct val="500000"/><a:buSzPts val="1200"/>)"), std::nullopt);
  // Points are written in hundredths: 1200 is 12 points. The 50 below would be half a point, which
  // is too small to be accepted.
  EXPECT_EQ(size(R"(<a:buSzPts val="1200"/>)"), model::BulletSize(model::BulletPoints{12.0}));
  EXPECT_EQ(size(R"(<a:buSzPts val="50"/>)"), std::nullopt);
  EXPECT_EQ(size(R"(<a:buSzPct/><a:buSzPts val="1200"/>)"), model::BulletSize(model::BulletPoints{12.0}));
}

TEST(ParagraphProperties, Spacing) {
  // Zero line spacing is refused, whereas a zero space before the paragraph, checked below, is a
  // value worth keeping.
  EXPECT_EQ(props("", R"(<a:lnSpc><a:spcPct val="0"/></a:lnSpc>)").lineSpacing, std::nullopt);
  EXPECT_EQ(props("", R"(<a:lnSpc><a:spcPct val="150000"/></a:lnSpc>)").lineSpacing, model::TextSpacing(1.5));
  EXPECT_EQ(props("", R"(<a:lnSpc><a:spcPct val="150%"/></a:lnSpc>)").lineSpacing, model::TextSpacing(1.5));
  // The multiple is kept to two decimals: 123456 / 100000 = 1.23456 becomes 1.23.
  EXPECT_EQ(props("", R"(<a:lnSpc><a:spcPct val="123456"/></a:lnSpc>)").lineSpacing, model::TextSpacing(1.23));
  // The SpacingPoints wrapper matters, because a bare 0.0 in TextSpacing would mean a multiple of
  // the line and compare as a different value.
  EXPECT_EQ(props("", R"(<a:spcBef><a:spcPts val="0"/></a:spcBef>)").spaceBefore,
            model::TextSpacing(model::SpacingPoints{0.0}));
  // Negative space is dropped rather than clamped to zero, so the paragraph states nothing here.
  EXPECT_EQ(props("", R"(<a:spcAft><a:spcPts val="-600"/></a:spcAft>)").spaceAfter, std::nullopt);
  // Hundredths of a point again, with the fraction kept: 1250 / 100 = 12.5.
  EXPECT_EQ(props("", R"(<a:spcAft><a:spcPts val="1250"/></a:spcAft>)").spaceAfter,
            model::TextSpacing(model::SpacingPoints{12.5}));
}

TEST(ParagraphProperties, TabsAndRtl) {
  // Tabs keep their document order. Blanks around a position are tolerated, so " 12 " is 12, and a
  // tab without a position isn't dropped but stands at 0.
  auto f = props(R"( rtl="1")",
                 R"(<a:tabLst><a:tab pos="914400" algn="ctr"/><a:tab pos=" 12 " algn="dec"/><a:tab algn="l"/></a:tabLst>)");
  EXPECT_TRUE(f.rtl);
  ASSERT_EQ(f.tabs.size(), 3u);
  EXPECT_EQ(f.tabs[0], (model::TabStop{914400, model::TabAlign::Center}));
  EXPECT_EQ(f.tabs[1], (model::TabStop{12, model::TabAlign::Decimal}));
  EXPECT_EQ(f.tabs[2], (model::TabStop{0, model::TabAlign::Left}));
  // "yes" isn't a boolean in this markup and leaves the paragraph left to right.
  EXPECT_FALSE(props(R"( rtl="yes")").rtl);
}

TEST(ParagraphFormats, OnePerLineOfTheText) {
  // The first paragraph holds two breaks and so spans three lines: "a", "b" and the empty line
  // that its closing break starts. The second paragraph is the fourth line.
  auto body = markup(
      R"(<p:txBody><a:bodyPr/><a:p><a:pPr algn="ctr"/><a:r><a:t>a</a:t></a:r><a:br/><a:r><a:t>b</a:t></a:r><a:br/></a:p><a:p><a:r><a:t>c</a:t></a:r></a:p></p:txBody>)");
  auto formats = read_paragraph_formats("a\nb\n\nc", body.node());
  ASSERT_EQ(formats.size(), 4u);
  // The lines of one paragraph each repeat its format, so a line number can index the list
  // directly.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(formats[i].align, model::ParagraphAlign::Center);
  EXPECT_EQ(formats[3], model::ParagraphFormat{});

  // When no paragraph differs from the default the list comes back empty instead of holding one
  // default per line, although this text has two lines.
  auto plain = markup(R"(<p:txBody><a:p><a:r><a:t>a</a:t></a:r></a:p><a:p/></p:txBody>)");
  EXPECT_TRUE(read_paragraph_formats("a\n", plain.node()).empty());
  // The "dist" alignment isn't carried into the format, which therefore equals the default, and
  // the list collapses to empty as above.
  auto dist = markup(R"(<p:txBody><a:p><a:pPr algn="dist"/></a:p></p:txBody>)");
  EXPECT_TRUE(read_paragraph_formats("", dist.node()).empty());
}

// The lines a line break starts go on their paragraph; the others start one.
// A text cut short (fewer pieces than the markup's lines) names none past it.
TEST(ParagraphFormats, LinesThatALineBreakStarts) {
  auto body = markup(
      R"(<p:txBody><a:bodyPr/><a:p><a:r><a:t>a</a:t></a:r><a:br/><a:r><a:t>b</a:t></a:r><a:br/></a:p>)"
      R"(<a:p><a:r><a:t>c</a:t></a:r></a:p><a:p><a:br/><a:r><a:t>d</a:t></a:r></a:p></p:txBody>)");
  model::TextOrigins read;
  // The breaks are collected from the markup alone; the text joins in later, when line_break_lines
  // turns them into line numbers. That is why one reading can serve both the whole text and the
  // shortened one.
  read.lineBreaks = read_paragraph_bytes(body.node()).lineBreaks;
  EXPECT_EQ(model::line_break_lines(read, "a\nb\n\nc\n\nd"), (std::vector<uint32_t>{1, 2, 5}));
  EXPECT_EQ(model::line_break_lines(read, "a\nb"), (std::vector<uint32_t>{1}));
  // Paragraph boundaries, even before an empty last paragraph, must not be reported as line
  // breaks.
  auto plain = markup(R"(<p:txBody><a:p><a:r><a:t>a</a:t></a:r></a:p><a:p/></p:txBody>)");
  EXPECT_TRUE(read_paragraph_bytes(plain.node()).lineBreaks.empty());
}

// A paragraph's direction is the one it states, else the one its level
// draws (bit i of the levels for level i), past the markup's paragraphs too.
TEST(ParagraphFormats, DirectionsLeftToTheirLevels) {
  // The four paragraphs cover the combinations that matter: a and b state no direction at levels 0
  // and 1, c states left to right at level 0, and d states right to left at level 1.
  auto body = markup(
      R"(<p:txBody><a:bodyPr/><a:p><a:r><a:t>a</a:t></a:r></a:p><a:p><a:pPr lvl="1"/><a:r><a:t>b</a:t></a:r></a:p>)"
      R"(<a:p><a:pPr rtl="0"/><a:r><a:t>c</a:t></a:r></a:p><a:p><a:pPr lvl="1" rtl="1"/><a:r><a:t>d</a:t></a:r></a:p>)"
      R"(</p:txBody>)");
  struct DirectionLevelsCase {
    uint16_t levels;
    std::vector<bool> shown;  // a, b, c, d and a piece past the paragraphs
  };
  // With 0b01 level 0 draws right to left: a turns, and so does the piece e that has no paragraph
  // and counts as level 0, but c keeps its stated rtl="0". With 0b10 just b follows its level,
  // since d is right to left in each row.
  const DirectionLevelsCase cases[] = {
      {0, {false, false, false, true, false}},
      {0b01, {true, false, false, true, true}},
      {0b10, {false, true, false, true, false}},
      {0b11, {true, true, false, true, true}},
  };
  for (const DirectionLevelsCase& c : cases) {
    const std::vector<model::ParagraphFormat> formats = read_paragraph_formats("a\nb\nc\nd\ne", body.node(), c.levels);
    std::vector<bool> shown;
    // The list may be shorter than the text, and what it lacks counts as left to right. The bound
    // has to be tested before the index is used.
    for (size_t i = 0; i < 5; ++i) shown.push_back(i < formats.size() && formats[i].rtl);
    EXPECT_EQ(shown, c.shown) << c.levels;
  }
  // A null node stands for a paragraph at level 0, so bit 0 turns it and bit 1, which is level 1,
  // doesn't.
  EXPECT_TRUE(read_paragraph_properties(opc::XmlNode(), 1).rtl);
  EXPECT_FALSE(read_paragraph_properties(opc::XmlNode(), 2).rtl);
}

TEST(HoistParagraphAlign, FirstParagraphGivesTheElementAlignment) {
  std::vector<model::ParagraphFormat> formats(2);
  formats[0].align = model::ParagraphAlign::Right;
  // The first paragraph's Right moves up to the element and is cleared below. The second stated
  // nothing and so showed the element's old Center; it now has to state Center itself, or it would
  // follow the new Right.
  auto hoisted = hoist_paragraph_align("a\nb", formats, model::ParagraphAlign::Center);
  EXPECT_EQ(hoisted.align, model::ParagraphAlign::Right);
  ASSERT_EQ(hoisted.paragraphs.size(), 2u);
  EXPECT_EQ(hoisted.paragraphs[0].align, std::nullopt);
  EXPECT_EQ(hoisted.paragraphs[1].align, model::ParagraphAlign::Center);

  // Without paragraph formats there is nothing to move: the element keeps the alignment passed in,
  // and no list is made up for its two lines.
  auto same = hoist_paragraph_align("a\nb", {}, model::ParagraphAlign::Justify);
  EXPECT_EQ(same.align, model::ParagraphAlign::Justify);
  EXPECT_TRUE(same.paragraphs.empty());
}

}  // namespace
}  // namespace slides::pptx
