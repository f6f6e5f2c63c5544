/*
 * Checks how paragraph formats become a:pPr elements, both for new paragraphs and for ones patched
 * over existing source markup. The writer compares a base format with the next one, drops the kept
 * attributes and children that belong to a changed group, writes that group anew and passes the
 * rest through. Alignment takes no part in that comparison and arrives as a separate override. The
 * later tests go through a parsed text body, where properties that did not change must come back
 * byte for byte.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "markup_support.h"
#include "pptx/read/paragraph_props.h"
#include "pptx/write/markup_paragraph.h"

namespace slides::pptx::markup {
namespace {

using model::ParagraphFormat;

ParagraphFormat level(uint8_t n) {
  ParagraphFormat f;
  f.level = n;
  return f;
}

// Writes against a default base with nothing kept, so just the fields that differ from the
// defaults appear, and a default format gives an empty string. The override has three states:
// nullopt leaves algn alone, an engaged but empty one removes it, and one with a token sets it.
std::string fresh(const ParagraphFormat& f, const AlignOverride& align = std::nullopt) {
  return write_paragraph_props(MarkupPrefixes{}, {}, {}, align, ParagraphFormat{}, f);
}

TEST(MarkupParagraph, NewParagraphsWriteEverySetField) {
  ParagraphFormat char_bullet;
  char_bullet.bullet = model::BulletChar{"•", std::string("Arial")};
  ParagraphFormat numbered = level(1);
  // Numbered bullets bring a buFont of +mj-lt although the model names no font; a character bullet
  // without a font writes none.
  numbered.bullet = model::BulletNumber{"arabicPeriod", 3};
  ParagraphFormat explicit_zero;
  explicit_zero.bullet = model::BulletChar{"-", std::nullopt};
  explicit_zero.marginLeft = 0;
  explicit_zero.indent = 0;
  ParagraphFormat second_level_zero = level(1);
  second_level_zero.marginLeft = 0;
  ParagraphFormat ordered = level(2);
  ordered.rtl = true;
  ParagraphFormat spaced;
  // Points are written in hundredths, so 6 becomes 600, and the bullet size of 12.5 below becomes
  // 1250.
  spaced.spaceAfter = model::TextSpacing(model::SpacingPoints{6});
  // A plain number is a proportion of the line: 0.9 becomes 90000, in thousandths of a percent.
  spaced.lineSpacing = model::TextSpacing(0.9);
  // Tab stops keep their given order, and a negative position is written as it stands.
  spaced.tabs = {{914400, model::TabAlign::Decimal}, {-5, model::TabAlign::Center}};
  spaced.bulletColor = std::string("accent1");
  spaced.bulletSize = model::BulletSize(model::BulletPoints{12.5});
  ParagraphFormat none;
  // BulletNone is a stated value and writes buNone, whereas a format with no bullet set writes
  // nothing.
  none.bullet = model::BulletNone{};

  // Child order is fixed whatever order the fields were set in: line spacing, space after, bullet
  // colour, bullet size, bullet font, the bullet itself, then tabs.
  const std::pair<std::string, std::string> cases[] = {
      {fresh(ParagraphFormat{}), ""},
      // A level or bullet states no margin or indent: its level's own from
      // the list styles stand.
      {fresh(level(1)), R"(<a:pPr lvl="1"/>)"},
      {fresh(char_bullet), R"(<a:pPr><a:buFont typeface="Arial"/><a:buChar char="•"/></a:pPr>)"},
      {fresh(numbered),
       R"(<a:pPr lvl="1"><a:buFont typeface="+mj-lt"/><a:buAutoNum type="arabicPeriod" startAt="3"/></a:pPr>)"},
      // Zero margins and indents it states stand: left out, its level's from
      // the list styles would.
      {fresh(explicit_zero), R"(<a:pPr marL="0" indent="0"><a:buChar char="-"/></a:pPr>)"},
      {fresh(second_level_zero), R"(<a:pPr lvl="1" marL="0"/>)"},
      {fresh(ordered, std::optional<std::string>("ctr")), R"(<a:pPr algn="ctr" rtl="1" lvl="2"/>)"},
      {fresh(ParagraphFormat{}, std::optional<std::string>()), ""},
      {fresh(spaced),
       R"(<a:pPr><a:lnSpc><a:spcPct val="90000"/></a:lnSpc><a:spcAft><a:spcPts val="600"/></a:spcAft>)"
       R"(<a:buClr><a:schemeClr val="accent1"/></a:buClr><a:buSzPts val="1250"/>)"
       R"(<a:tabLst><a:tab pos="914400" algn="dec"/><a:tab pos="-5" algn="ctr"/></a:tabLst></a:pPr>)"},
      {fresh(none), R"(<a:pPr><a:buNone/></a:pPr>)"},
  };
  for (const auto& [written, expected] : cases) EXPECT_EQ(written, expected);
}

std::vector<KeptChild> children(std::initializer_list<std::pair<const char*, const char*>> list) {
  std::vector<KeptChild> out;
  for (const auto& [name, markup] : list) out.push_back({name, markup});
  return out;
}

TEST(MarkupParagraph, PatchedParagraphsKeepWhatNoChangedGroupOwns) {
  ParagraphFormat base;
  base.lineSpacing = model::TextSpacing(1.0);
  base.bullet = model::BulletNone{};
  ParagraphFormat next = base;
  // Space before is the sole difference between base and next. Its new element has to land between
  // the kept lnSpc and buNone, while defRPr stays last.
  next.spaceBefore = model::TextSpacing(model::SpacingPoints{6});
  const std::vector<KeptAttribute> attributes = {{"marL", "0"}, {"indent", "0"}, {"fontAlgn", "base"}};
  const auto kept = children({{"lnSpc", "<a:lnSpc><a:spcPct val=\"100000\"/></a:lnSpc>"},
                              {"buNone", "<a:buNone/>"},
                              {"defRPr", "<a:defRPr sz=\"1200\"/>"}});
  EXPECT_EQ(write_paragraph_props(MarkupPrefixes{}, attributes, kept, std::nullopt, base, next),
            R"(<a:pPr marL="0" indent="0" fontAlgn="base"><a:lnSpc><a:spcPct val="100000"/></a:lnSpc>)"
            R"(<a:spcBef><a:spcPts val="600"/></a:spcBef><a:buNone/><a:defRPr sz="1200"/></a:pPr>)");
}

TEST(MarkupParagraph, ChangedGroupsReplaceTheirOwnMarkupOnly) {
  // base describes the state the kept markup came from and next the wanted one. Their difference
  // decides which kept pieces are replaced.
  struct Case {
    std::string name;
    ParagraphFormat base, next;
    std::vector<KeptAttribute> attributes;
    std::vector<KeptChild> kept;
    AlignOverride align;
    std::string expected;
  };
  ParagraphFormat tabbed;
  tabbed.tabs = {{1, model::TabAlign::Left}};
  ParagraphFormat bulleted;
  bulleted.bullet = model::BulletChar{"*", std::nullopt};
  bulleted.bulletColor = std::string("#FF0000");
  // Only the bullet differs from the base here, so the kept colour and size survive although a new
  // font and character are written.
  ParagraphFormat rebulleted = bulleted;
  rebulleted.bullet = model::BulletChar{"o", std::string("Wingdings")};
  ParagraphFormat recoloured;
  recoloured.bulletColor = std::string("#00FF00");
  ParagraphFormat respaced;
  respaced.lineSpacing = model::TextSpacing(model::SpacingPoints{18});
  ParagraphFormat bulletless = bulleted;
  // The colour is left in place on purpose: clearing the bullet removes buFont and buChar, but
  // buClr belongs to another group and stays.
  bulletless.bullet.reset();
  ParagraphFormat stated_margins;
  stated_margins.marginLeft = 5;
  stated_margins.indent = 7;
  // The margin and indent are equal in base and next, so a level change must not touch them.
  ParagraphFormat deeper = stated_margins;
  deeper.level = 1;
  ParagraphFormat remargined = stated_margins;
  remargined.marginLeft = 9;
  ParagraphFormat unindented = stated_margins;
  unindented.indent.reset();

  // A changed attribute is not rewritten in place. The kept ones come first in their old order and
  // the new ones follow, so replacing marL 5 by 9 moves it behind indent. When nothing remains, as
  // with cleared tabs, the result is an empty string rather than an empty pPr.
  const Case cases[] = {
      {"an override without token drops algn", {}, {}, {{"algn", "r"}, {"x", "1"}}, {}, std::optional<std::string>(),
       R"(<a:pPr x="1"/>)"},
      {"no override keeps algn", {}, {}, {{"algn", "r"}}, {}, std::nullopt, R"(<a:pPr algn="r"/>)"},
      {"a level change writes lvl alone and keeps a stated margin and indent", stated_margins, deeper,
       {{"lvl", "0"}, {"marL", "5"}, {"indent", "7"}}, {}, std::nullopt, R"(<a:pPr marL="5" indent="7" lvl="1"/>)"},
      {"a level change onto a paragraph stating no margin writes none", level(0), level(2), {{"lvl", "0"}}, {},
       std::nullopt, R"(<a:pPr lvl="2"/>)"},
      {"a new margin replaces marL alone", stated_margins, remargined, {{"marL", "5"}, {"indent", "7"}}, {},
       std::nullopt, R"(<a:pPr indent="7" marL="9"/>)"},
      {"a cleared indent drops it", stated_margins, unindented, {{"marL", "5"}, {"indent", "7"}}, {}, std::nullopt,
       R"(<a:pPr marL="5"/>)"},
      {"a colour change goes before extLst", ParagraphFormat{}, recoloured, {}, children({{"extLst", "<a:extLst/>"}}),
       std::nullopt, R"(<a:pPr><a:buClr><a:srgbClr val="00FF00"/></a:buClr><a:extLst/></a:pPr>)"},
      {"cleared tabs leave no tabLst", tabbed, ParagraphFormat{}, {}, children({{"tabLst", "<a:tabLst/>"}}), std::nullopt,
       ""},
      {"a removed bullet drops its children and writes none", bulleted, bulletless, {},
       children({{"buClr", "<a:buClr/>"}, {"buFont", "<a:buFont/>"}, {"buChar", "<a:buChar/>"}}), std::nullopt,
       R"(<a:pPr><a:buClr/></a:pPr>)"},
      {"a changed bullet keeps an unchanged colour and the margin", bulleted, rebulleted, {{"marL", "1"}},
       children({{"buClr", "<a:buClr/>"}, {"buSzPct", "<a:buSzPct/>"}, {"buFont", "<a:buFont/>"}, {"buChar", "<a:buChar/>"}}),
       std::nullopt, R"(<a:pPr marL="1"><a:buClr/><a:buSzPct/><a:buFont typeface="Wingdings"/><a:buChar char="o"/></a:pPr>)"},
      {"line spacing in points replaces a percentage", ParagraphFormat{}, respaced, {},
       children({{"lnSpc", "<old/>"}, {"spcBef", "<kept/>"}}), std::nullopt,
       R"(<a:pPr><a:lnSpc><a:spcPts val="1800"/></a:lnSpc><kept/></a:pPr>)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(write_paragraph_props(MarkupPrefixes{}, c.attributes, c.kept, c.align, c.base, c.next), c.expected) << c.name;
  }
}

TEST(MarkupParagraph, PropsListFitsTheFormatsToTheText) {
  // The text decides how many entries come back, one per line. With two lines and three formats,
  // the third format is ignored.
  const ParagraphFormat formats[] = {level(1), level(2), level(3)};
  const std::vector<std::string> two = write_paragraph_props_list(MarkupPrefixes{}, "a\nb", formats, std::nullopt);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1], R"(<a:pPr lvl="2"/>)");
  // Four lines meet one format and two alignment tokens. Lines past the end of the formats take a
  // default format, and those past the end of the tokens get no algn, so everything after the
  // first entry is empty.
  const std::vector<std::string> padded =
      write_paragraph_props_list(MarkupPrefixes{}, "a\nb\nc\nd", std::span(formats, 1), AlignTokens{std::string("ctr"), std::nullopt});
  ASSERT_EQ(padded.size(), 4u);
  EXPECT_EQ(padded[0], R"(<a:pPr algn="ctr" lvl="1"/>)");
  EXPECT_EQ(padded[1], "");
  EXPECT_EQ(padded[3], "");
}

// A text body of the source part with its paragraphs' pPr.
struct SourceBody {
  // Must be declared before props, which is read from it: members are initialised in declaration
  // order, not in the order of the initialiser list.
  testing::Parsed doc;
  std::vector<opc::XmlNode> props;
  explicit SourceBody(std::string paragraphs)
      : doc(testing::parse_fragment("<p:txBody><a:bodyPr/>" + paragraphs + "</p:txBody>")),
        props(source_paragraph_props(doc.find("txBody"))) {}
  // The first paragraph's properties serve as the fallback for paragraphs added past the source's.
  // A body without paragraphs has no such entry, so an empty node is passed instead of reading
  // props[0].
  std::vector<std::string> patched(std::span<const ParagraphFormat> formats, const std::optional<AlignTokens>& align) const {
    return patched_paragraph_props(MarkupPrefixes{}, formats, props, props.empty() ? opc::XmlNode() : props[0], align,
                                   *doc.text);
  }
};

TEST(MarkupParagraph, UnchangedSourcePropertiesStayByteForByte) {
  // Single quotes, spaces around = and a foreign attribute would not survive being parsed and
  // written again, so matching output shows that the source bytes were copied.
  const SourceBody body(R"(<a:p><a:pPr marL='0' lvl = "1" x:foo="&amp;" xmlns:x="urn:x"><a:buFont typeface="X"/><a:extLst/></a:pPr><a:r><a:t>a</a:t></a:r></a:p>)"
                        R"(<a:p><a:r><a:t>b</a:t></a:r></a:p>)");
  // Reading the format from the same pPr makes it equal to the source, which is the condition for
  // the copy.
  ParagraphFormat first = pptx::read_paragraph_properties(body.props[0]);
  const ParagraphFormat formats[] = {first, ParagraphFormat{}, first};
  const std::vector<std::string> out = body.patched(formats, std::nullopt);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], R"(<a:pPr marL='0' lvl = "1" x:foo="&amp;" xmlns:x="urn:x"><a:buFont typeface="X"/><a:extLst/></a:pPr>)");
  EXPECT_EQ(out[1], "");
  // Paragraphs past the source's take the first source pPr.
  EXPECT_EQ(out[2], out[0]);

  // An alignment alone does not force a rewrite: algn is inserted right after the tag name and the
  // remaining bytes keep their odd quoting.
  const std::vector<std::string> centred = body.patched(std::span(formats, 1), AlignTokens{std::string("ctr")});
  EXPECT_EQ(centred[0], R"(<a:pPr algn="ctr" marL='0' lvl = "1" x:foo="&amp;" xmlns:x="urn:x"><a:buFont typeface="X"/><a:extLst/></a:pPr>)");
}

TEST(MarkupParagraph, ChangedSourcePropertiesAreRewrittenAroundTheirKeptMarkup) {
  const SourceBody body(R"(<a:p><a:pPr algn="r" marL="0" x:foo="a&amp;b" xmlns:x="urn:x"><a:defRPr/></a:pPr></a:p>)");
  ParagraphFormat next = pptx::read_paragraph_properties(body.props[0]);
  next.align = model::ParagraphAlign::Center;  // never compared: alignment travels as the override
  // The source algn makes the format count as changed; without an override it stays.
  // The namespace declared on the pPr goes with the attribute that uses it.
  EXPECT_EQ(body.patched(std::span(&next, 1), std::nullopt)[0],
            R"(<a:pPr algn="r" marL="0" x:foo="a&amp;b" xmlns:x="urn:x"><a:defRPr/></a:pPr>)");
  // An empty token list removes algn.
  EXPECT_EQ(body.patched(std::span(&next, 1), AlignTokens{})[0],
            R"(<a:pPr marL="0" x:foo="a&amp;b" xmlns:x="urn:x"><a:defRPr/></a:pPr>)");
  // A real format change rebuilds the tag. lvl goes after the kept attributes, the declaration of
  // x stays so that x:foo still resolves, and &amp; is not escaped a second time.
  next.level = 1;
  const std::string rewritten = body.patched(std::span(&next, 1), std::nullopt)[0];
  EXPECT_EQ(rewritten, R"(<a:pPr algn="r" marL="0" x:foo="a&amp;b" xmlns:x="urn:x" lvl="1"><a:defRPr/></a:pPr>)");
  EXPECT_TRUE(testing::reads_as_xml(rewritten));
}

TEST(MarkupParagraph, SourceParagraphsWithoutPropertiesGetNewOnes) {
  const SourceBody body("<a:p/><a:p><a:pPr/></a:p>");
  // A paragraph without pPr still has an entry, a null node, so that the indexes of props match
  // those of the paragraphs.
  ASSERT_EQ(body.props.size(), 2u);
  EXPECT_FALSE(body.props[0]);
  const ParagraphFormat formats[] = {ParagraphFormat{}, level(1)};
  const std::vector<std::string> out = body.patched(formats, std::nullopt);
  EXPECT_EQ(out[0], "");
  EXPECT_EQ(out[1], R"(<a:pPr lvl="1"/>)");
  // With no source paragraph to patch or fall back on, the properties are made from the format and
  // the alignment alone.
  const SourceBody empty("");
  EXPECT_EQ(empty.patched(std::span(formats, 1), AlignTokens{std::string("just")})[0], R"(<a:pPr algn="just"/>)");
}

// NaN is not equal to itself, so a format holding it differs even from its own copy and never
// counts as unchanged. Here the same object is base and next, yet the group is written, with 0 as
// its value.
TEST(MarkupParagraph, NaNSpacingIsAlwaysAChangeWrittenAsZero) {
  ParagraphFormat nan;
  nan.spaceBefore = model::TextSpacing(std::nan(""));
  EXPECT_FALSE(paragraph_format_eq(nan, nan));
  EXPECT_EQ(write_paragraph_props(MarkupPrefixes{}, {}, {}, std::nullopt, nan, nan),
            R"(<a:pPr><a:spcBef><a:spcPct val="0"/></a:spcBef></a:pPr>)");
}

}  // namespace
}  // namespace slides::pptx::markup
