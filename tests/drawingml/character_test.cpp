/*
 * Feeds small DrawingML snippets to the readers of text properties and checks what comes back,
 * first for a single rPr or fontRef element, then for whole text bodies. The single readers fill a
 * CharacterProperties whose optional fields stay empty where the XML states nothing usable. The
 * body readers walk the runs in document order and build on those properties: one lists them, one
 * summarises them against the first run, and one tells whether sizes, typefaces or colours
 * disagree. Tables of named cases carry most of the checks, and the last test compares outlines
 * directly, without XML.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "color_fixture.h"
#include "drawingml/character.h"

namespace slides::drawingml {
namespace {

using fixture::Snippet;

// The snippet owns the parsed document and dies when this returns, while callers go on comparing
// the result, so the properties have to hold their own strings and not views into the XML.
CharacterProperties read(const std::string& xml) {
  Snippet s(xml);
  return read_character_properties(s.node());
}

TEST(CharacterProperties, AttributesAsWritten) {
  CharacterProperties p = read(
      "<a:rPr sz=\"1800\" b=\"1\" i=\"false\" u=\"sng\" cap=\"all\"><a:solidFill><a:schemeClr val=\"tx1\"/>"
      "</a:solidFill><a:latin typeface=\"+mj-lt\"/></a:rPr>");
  // The sz attribute counts hundredths of a point, so 1800 reads as 18.0 and 1050 further down as
  // 10.5.
  EXPECT_EQ(p.size, 18.0);
  EXPECT_EQ(p.bold, true);
  EXPECT_EQ(p.italic, false);
  // One attribute feeds two fields: the yes or no of being underlined, and the style word as
  // written, so that a double or dotted line is not lost.
  EXPECT_EQ(p.underline, true);
  EXPECT_EQ(p.underline_style, std::optional<std::string>("sng"));
  EXPECT_EQ(p.cap, std::optional<std::string>("all"));
  EXPECT_EQ(p.color, std::optional<Color>(Color{SchemeBase{"tx1"}, {}}));
  // A theme font token stays a token here. Finding the real typeface needs the theme, which this
  // reader is not given.
  EXPECT_EQ(p.latin, std::optional<std::string>("+mj-lt"));
  EXPECT_FALSE(p.fill_none);
  EXPECT_FALSE(p.line);

  EXPECT_EQ(read("<a:rPr sz=\"1050\"/>").size, 10.5);
  // The attribute is a whole number, so a decimal point makes it unreadable. The size is then left
  // empty, not read as 10.5 and not cut to 10 hundredths.
  EXPECT_FALSE(read("<a:rPr sz=\"10.5\"/>").size);

  // An element of another name goes through the same reader, and one without attributes or
  // children equals a default-constructed value: nothing stated, nothing set.
  EXPECT_EQ(read("<a:defRPr/>"), CharacterProperties{});
}

TEST(CharacterProperties, ThreeStateAndCapValues) {
  // An empty optional means the attribute says nothing usable, which differs from false: b="0"
  // switches bold off, while b="True" leaves it unstated.
  struct Case {
    const char* attrs;
    std::optional<bool> bold;
    std::optional<bool> underline;
    std::optional<std::string> underline_style;
    std::optional<std::string> cap;
  };
  // Matching is by exact case, so "True" and "ALL" are unreadable, and an unknown word such as
  // "smallCaps" is dropped. Underlining works the other way round: "none" gives false, and the
  // other values here give true, even the empty string, which is also kept as the style.
  const Case cases[] = {
      {"b=\"True\"", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"b=\"0\" u=\"none\"", false, false, "none", std::nullopt},
      {"b=\"true\" u=\"\"", true, true, "", std::nullopt},
      {"u=\"dbl\" cap=\"small\"", std::nullopt, true, "dbl", "small"},
      {"cap=\"none\"", std::nullopt, std::nullopt, std::nullopt, "none"},
      {"cap=\"ALL\"", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"cap=\"smallCaps\"", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    CharacterProperties p = read(std::string("<a:rPr ") + c.attrs + "/>");
    EXPECT_EQ(p.bold, c.bold) << c.attrs;
    EXPECT_EQ(p.underline, c.underline) << c.attrs;
    EXPECT_EQ(p.underline_style, c.underline_style) << c.attrs;
    EXPECT_EQ(p.cap, c.cap) << c.attrs;
  }
}

TEST(CharacterProperties, ColourFromSolidOrUniformGradient) {
  // Builds a gradient of two stops at the ends of the scale, 0 and 100000, so that a case differs
  // only in the two colours it passes in.
  auto gradient = [](const std::string& a, const std::string& b) {
    return "<a:gradFill><a:gsLst><a:gs pos=\"0\">" + a + "</a:gs><a:gs pos=\"100000\">" + b +
           "</a:gs></a:gsLst></a:gradFill>";
  };
  const std::string red = "<a:srgbClr val=\"FF0000\"/>";
  const std::string red_dim = "<a:srgbClr val=\"FF0000\"><a:lumMod val=\"50000\"/></a:srgbClr>";
  // Same base colour as red_dim with another strength of the same modifier, to show that stops are
  // compared with their modifiers and not by base alone.
  const std::string red_dimmer = "<a:srgbClr val=\"FF0000\"><a:lumMod val=\"40000\"/></a:srgbClr>";

  // The reader adds the leading "#" to the hex digits, and the last case of this test shows
  // lower-case digits turned to upper case, so expected values are written in that form.
  Color plain_red{RgbBase{"#FF0000"}, {}};
  EXPECT_EQ(read("<a:rPr>" + gradient(red, red) + "</a:rPr>").color, std::optional<Color>(plain_red));
  // The shared colour keeps its modifiers unapplied: lumMod stays in the list as 50000 and the
  // base stays pure red.
  EXPECT_EQ(read("<a:rPr>" + gradient(red_dim, red_dim) + "</a:rPr>").color,
            std::optional<Color>(Color{RgbBase{"#FF0000"}, {{"lumMod", 50000}}}));
  EXPECT_FALSE(read("<a:rPr>" + gradient(red_dim, red_dimmer) + "</a:rPr>").color);
  // Both stops carry the text FF0000, but one is an RGB value and the other a scheme name, so the
  // gradient is not uniform and gives no colour.
  EXPECT_FALSE(read("<a:rPr>" + gradient(red, "<a:schemeClr val=\"FF0000\"/>") + "</a:rPr>").color);
  // An empty solidFill lets a uniform gradient give the colour.
  EXPECT_EQ(read("<a:rPr><a:solidFill/>" + gradient(red, red) + "</a:rPr>").color, std::optional<Color>(plain_red));
  // A readable solidFill wins over the gradient.
  EXPECT_EQ(read("<a:rPr>" + gradient(red, red) + "<a:solidFill><a:srgbClr val=\"0000ff\"/></a:solidFill></a:rPr>")
                .color,
            std::optional<Color>(Color{RgbBase{"#0000FF"}, {}}));
}

TEST(CharacterProperties, FillNoneFromTheFirstFillChild) {
  // The two fields are read independently. The noFill comes first and sets fill_none, yet the
  // solidFill after it still supplies the colour.
  CharacterProperties p = read("<a:rPr><a:noFill/><a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill></a:rPr>");
  EXPECT_TRUE(p.fill_none);
  EXPECT_EQ(p.color, std::optional<Color>(Color{RgbBase{"#00FF00"}, {}}));
  // With the order swapped the first fill child is the solid one, so the later noFill no longer
  // counts.
  EXPECT_FALSE(read("<a:rPr><a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill><a:noFill/></a:rPr>").fill_none);
  // The noFill of the outline is not the text's.
  EXPECT_FALSE(read("<a:rPr><a:ln><a:noFill/></a:ln></a:rPr>").fill_none);
}

TEST(FontRef, MajorMinorAndColour) {
  struct Case {
    const char* attrs;
    std::optional<std::string> latin;
  };
  // The index becomes a theme font token, major to "+mj-lt" and minor to "+mn-lt". A capital
  // letter, "none" or a missing attribute gives no typeface, but the colour child is read in each
  // of these cases.
  const Case cases[] = {{" idx=\"major\"", "+mj-lt"}, {" idx=\"minor\"", "+mn-lt"}, {" idx=\"Minor\"", std::nullopt},
                        {" idx=\"none\"", std::nullopt}, {"", std::nullopt}};
  for (const Case& c : cases) {
    Snippet s(std::string("<a:fontRef") + c.attrs + "><a:schemeClr val=\"tx1\"/></a:fontRef>");
    CharacterProperties p = read_font_ref(s.node());
    EXPECT_EQ(p.latin, c.latin) << c.attrs;
    EXPECT_EQ(p.color, std::optional<Color>(Color{SchemeBase{"tx1"}, {}})) << c.attrs;
    // A font reference carries a typeface and a colour and nothing else, so the remaining fields
    // must stay at their defaults.
    EXPECT_FALSE(p.size);
    EXPECT_FALSE(p.fill_none);
  }
}

TEST(RunProperties, CollectsRunsInDocumentOrder) {
  // The sizes 5, 6 and 7 sit on a field, a break and a run of a foreign namespace. Being unlike
  // the real runs' sizes, they would show up in the values below if one of those elements were
  // collected by mistake.
  Snippet s(
      "<p:txBody><a:bodyPr/><a:p><a:r><a:rPr sz=\"1000\"/><a:t>a</a:t></a:r><a:fld id=\"1\"><a:rPr sz=\"5\"/></a:fld>"
      "<a:br><a:rPr sz=\"6\"/></a:br></a:p><a:p><a:r><a:t>b</a:t></a:r><x:r><a:rPr sz=\"7\"/></x:r>"
      "<a:r><a:rPr sz=\"2000\"/></a:r></a:p></p:txBody>");
  std::vector<CharacterProperties> runs = collect_run_properties(s.node());
  // An assertion and not an expectation, because the lines below index into the vector and would
  // read past its end if it were shorter.
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].size, 10.0);
  // A run without an rPr still takes its place in the list, as default properties. Skipping it
  // would shift later runs and hide that it differs from its neighbours.
  EXPECT_EQ(runs[1], CharacterProperties{});
  EXPECT_EQ(runs[2].size, 20.0);

  // The node handed in may itself be the run; it is counted and not only searched for runs inside
  // it.
  Snippet run("<a:r><a:rPr b=\"1\"/></a:r>");
  ASSERT_EQ(collect_run_properties(run.node()).size(), 1u);

  // With fields, the field between the two first runs counts as one.
  std::vector<CharacterProperties> with_fields = collect_run_properties(s.node(), true);
  ASSERT_EQ(with_fields.size(), 4u);
  // The field's sz of 5 reads as 0.05, with no lower limit applied. The break and the foreign run
  // stay out in this mode too, which is why the count is four and not six.
  EXPECT_EQ(with_fields[1].size, 0.05);
  EXPECT_EQ(with_fields[3].size, 20.0);
}

TEST(RunProperties, Summary) {
  // The flag mixed covers a difference in the properties as a whole, outlines included, so in this
  // table outline_mixed never stands without mixed.
  struct Case {
    const char* name;
    std::string runs;
    bool has_outline;
    bool mixed;
    bool outline_mixed;
  };
  auto body = [](const std::string& runs) { return "<p:txBody><a:p>" + runs + "</a:p></p:txBody>"; };
  const std::string line12700 = "<a:ln w=\"12700\"/>";
  // A missing rPr equals an empty one, so that pair is not mixed. An outline counts when it has a
  // width and no fill stated, but not when its fill is noFill. One outlined run among several is
  // enough for has_outline, whether it comes first or second.
  const Case cases[] = {
      {"no runs", "", false, false, false},
      {"one plain run", "<a:r/>", false, false, false},
      {"second bold", "<a:r><a:rPr/></a:r><a:r><a:rPr b=\"1\"/></a:r>", false, true, false},
      {"identical", "<a:r><a:rPr sz=\"1200\" b=\"1\"/></a:r><a:r><a:rPr sz=\"1200\" b=\"1\"/></a:r>", false, false,
       false},
      {"no rPr against empty rPr", "<a:r/><a:r><a:rPr/></a:r>", false, false, false},
      {"colour modifiers differ",
       "<a:r><a:rPr><a:solidFill><a:srgbClr val=\"1\"><a:tint val=\"1\"/></a:srgbClr></a:solidFill></a:rPr></a:r>"
       "<a:r><a:rPr><a:solidFill><a:srgbClr val=\"1\"><a:tint val=\"2\"/></a:srgbClr></a:solidFill></a:rPr></a:r>",
       false, true, false},
      {"outline without fill", "<a:r><a:rPr>" + line12700 + "</a:rPr></a:r>", true, false, false},
      {"outline with noFill", "<a:r><a:rPr><a:ln w=\"12700\"><a:noFill/></a:ln></a:rPr></a:r>", false, false, false},
      {"outline on the second run only", "<a:r/><a:r><a:rPr>" + line12700 + "</a:rPr></a:r>", true, true, true},
      {"outline on the first run only", "<a:r><a:rPr>" + line12700 + "</a:rPr></a:r><a:r/>", true, true, true},
      {"outlines of other widths",
       "<a:r><a:rPr>" + line12700 + "</a:rPr></a:r><a:r><a:rPr><a:ln w=\"25400\"/></a:rPr></a:r>", true, true, true},
      {"same outlines", "<a:r><a:rPr>" + line12700 + "</a:rPr></a:r><a:r><a:rPr>" + line12700 + "</a:rPr></a:r>",
       true, false, false},
  };
  for (const Case& c : cases) {
    Snippet s(body(c.runs));
    RunPropertiesSummary summary = summarize_run_properties(s.node());
    EXPECT_EQ(summary.has_outline, c.has_outline) << c.name;
    EXPECT_EQ(summary.mixed, c.mixed) << c.name;
    EXPECT_EQ(summary.outline_mixed, c.outline_mixed) << c.name;
    // The walk that also tells the disagreement summarises alike.
    RunLooksDisagreement disagreement;
    // This overload also fills an out parameter on the same walk. Its summary is held against the
    // plain one, so a change to either path that lets them drift apart fails here.
    RunPropertiesSummary with = summarize_run_properties(s.node(), disagreement);
    EXPECT_EQ(with.first, summary.first) << c.name;
    EXPECT_EQ(with.has_outline, c.has_outline) << c.name;
    EXPECT_EQ(with.mixed, c.mixed) << c.name;
    EXPECT_EQ(with.outline_mixed, c.outline_mixed) << c.name;
  }

  // With two unlike runs the summary reports the first one's look, 9.0 from 900, and not the 12.0
  // of the second.
  Snippet two(body("<a:r><a:rPr sz=\"900\"/></a:r><a:r><a:rPr sz=\"1200\"/></a:r>"));
  EXPECT_EQ(summarize_run_properties(two.node()).first.size, 9.0);
  // A text field is no run of the summary: a text that opens with one shows
  // its first plain run's look, and the field's outline is none of the runs'.
  Snippet field(body("<a:fld type=\"slidenum\"><a:rPr sz=\"1400\">" + line12700 +
                     "</a:rPr><a:t>3</a:t></a:fld><a:r><a:rPr sz=\"900\"/><a:t>x</a:t></a:r>"));
  const RunPropertiesSummary led = summarize_run_properties(field.node());
  EXPECT_EQ(led.first.size, 9.0);
  EXPECT_FALSE(led.has_outline);
  EXPECT_FALSE(led.outline_mixed);
}

TEST(RunProperties, LooksDisagreement) {
  // Each flag stands for one kind of look, so a case can show that a difference in sizes leaves
  // typefaces and colours untouched.
  struct DisagreementCase {
    const char* name;
    std::string runs;
    bool sizes;
    bool typefaces;
    bool colors;
  };
  // Wraps the text in one paragraph. Cases that need more close it and open the next themselves
  // with "</a:p><a:p>", so their strings are unbalanced until they pass through here.
  auto body = [](const std::string& runs) { return "<p:txBody><a:p>" + runs + "</a:p></p:txBody>"; };
  const std::string red = "<a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>";
  const std::string blue = "<a:solidFill><a:srgbClr val=\"0000FF\"/></a:solidFill>";
  // A stated value against a missing one counts as a difference, as 900 against nothing does.
  // Fields are judged more loosely: one that states 14 points and Cambria beside a run of 9 points
  // and Arial raises no flag, while one that states neither does.
  const DisagreementCase cases[] = {
      {"no runs", "", false, false, false},
      {"a field alone", "<a:fld type=\"slidenum\"><a:rPr sz=\"900\"/></a:fld>", false, false, false},
      {"runs alike", "<a:r><a:rPr sz=\"900\">" + red + "</a:rPr></a:r><a:r><a:rPr sz=\"900\">" + red + "</a:rPr></a:r>",
       false, false, false},
      {"sizes differ", "<a:r><a:rPr sz=\"900\"/></a:r><a:r><a:rPr sz=\"1200\"/></a:r>", true, false, false},
      {"a size against none", "<a:r><a:rPr sz=\"900\"/></a:r><a:r/>", true, false, false},
      {"typefaces differ",
       "<a:r><a:rPr><a:latin typeface=\"Arial\"/></a:rPr></a:r><a:r><a:rPr><a:latin typeface=\"+mn-lt\"/></a:rPr></a:r>",
       false, true, false},
      {"colours differ", "<a:r><a:rPr>" + red + "</a:rPr></a:r><a:r><a:rPr>" + blue + "</a:rPr></a:r>", false, false,
       true},
      // Bold and the like are no look these compare.
      {"bold differs", "<a:r><a:rPr b=\"1\"/></a:r><a:r><a:rPr b=\"0\"/></a:r>", false, false, false},
      // A field that states nothing shows what the text inherits, not the
      // first run's size, typeface or colour; one that states them alike agrees.
      {"a field without what the run states",
       "<a:r><a:rPr sz=\"900\">" + red + "<a:latin typeface=\"Arial\"/></a:rPr></a:r><a:fld type=\"slidenum\"/>",
       true, true, true},
      {"a field stating a size and typeface of its own",
       "<a:r><a:rPr sz=\"900\"><a:latin typeface=\"Arial\"/></a:rPr></a:r>"
       "<a:fld type=\"slidenum\"><a:rPr sz=\"1400\"><a:latin typeface=\"Cambria\"/></a:rPr></a:fld>",
       false, false, false},
      {"a field before runs that differ",
       "<a:fld type=\"slidenum\"><a:rPr sz=\"900\"/></a:fld><a:r><a:rPr sz=\"1200\"/></a:r><a:r><a:rPr sz=\"1400\"/></a:r>",
       true, false, false},
      {"runs of two paragraphs", "<a:r><a:rPr sz=\"900\"/></a:r></a:p><a:p><a:r><a:rPr sz=\"1200\"/></a:r>", true,
       false, false},
      // An empty first paragraph draws its line in its end's look: that end
      // is the first run where runs follow it. The end of a paragraph that
      // holds a break or runs, or of a later one, is none.
      {"an empty first line of another look",
       "<a:endParaRPr sz=\"3600\">" + red + "</a:endParaRPr></a:p><a:p><a:r><a:rPr sz=\"3200\">" + blue +
           "</a:rPr></a:r><a:r><a:rPr sz=\"3200\">" + blue + "</a:rPr></a:r>",
       true, false, true},
      {"an empty first line stating nothing",
       "<a:endParaRPr/></a:p><a:p><a:r><a:rPr><a:latin typeface=\"Arial\"/></a:rPr></a:r>", false, true, false},
      {"an empty first line alike", "<a:endParaRPr sz=\"3200\"/></a:p><a:p><a:r><a:rPr sz=\"3200\"/></a:r>", false,
       false, false},
      {"an empty first line before a field alone",
       "<a:endParaRPr sz=\"3600\"/></a:p><a:p><a:fld type=\"slidenum\"><a:rPr sz=\"900\"/></a:fld>", false, false,
       false},
      {"a first line of a break",
       "<a:br><a:rPr sz=\"3200\"/></a:br><a:endParaRPr sz=\"3600\"/></a:p><a:p><a:r><a:rPr sz=\"3200\"/></a:r>", false,
       false, false},
      {"an empty later line",
       "<a:r><a:rPr sz=\"3200\"/></a:r></a:p><a:p><a:endParaRPr sz=\"3600\"/></a:p><a:p><a:r><a:rPr sz=\"3200\"/></a:r>",
       false, false, false},
  };
  for (const DisagreementCase& c : cases) {
    Snippet s(body(c.runs));
    const RunLooksDisagreement alone = run_looks_disagreement(s.node());
    EXPECT_EQ(alone.sizes, c.sizes) << c.name;
    EXPECT_EQ(alone.typefaces, c.typefaces) << c.name;
    EXPECT_EQ(alone.colors, c.colors) << c.name;
    // A fresh object for the second path, so flags left by the first cannot make it pass. The
    // summary itself is dropped, since only the out parameter matters here.
    RunLooksDisagreement with;
    (void)summarize_run_properties(s.node(), with);
    EXPECT_EQ(with.sizes, c.sizes) << c.name;
    EXPECT_EQ(with.typefaces, c.typefaces) << c.name;
    EXPECT_EQ(with.colors, c.colors) << c.name;
  }
}

TEST(LinePropsEqual, WidthFillAndDash) {
  // Width, fill and dash in that order. The width is in EMU, 12700 to the point, so this is a line
  // of one point.
  LineProps base{12700, DrawingFill(SolidFill{Color{SchemeBase{"tx1"}, {{"lumMod", 1}}}}), "dash"};
  LineProps same = base;
  EXPECT_TRUE(line_props_equal(base, same));
  LineProps other_mod = base;
  // The comparison has to reach down to the modifier values: only lumMod changes here, from 1 to
  // 2, with the base colour and the width left alike.
  std::get<SolidFill>(*other_mod.fill).color.modifiers[0].val = 2;
  EXPECT_FALSE(line_props_equal(base, other_mod));
  LineProps no_fill = base;
  no_fill.fill.reset();
  // An unstated fill is not the same as a stated one, and the missing dash below is treated
  // likewise.
  EXPECT_FALSE(line_props_equal(base, no_fill));
  LineProps other_dash = base;
  other_dash.dash.reset();
  EXPECT_FALSE(line_props_equal(base, other_dash));
  // Two lines that leave width and dash unstated agree on them; empty matches empty.
  EXPECT_TRUE(line_props_equal(LineProps{std::nullopt, DrawingFill(NoFill{}), std::nullopt},
                               LineProps{std::nullopt, DrawingFill(NoFill{}), std::nullopt}));
  // Fills that cannot be modelled still carry the name of their element, and that name takes part,
  // so a gradient and a pattern do not pass for equal.
  EXPECT_FALSE(line_props_equal(LineProps{std::nullopt, DrawingFill(UnsupportedFill{"gradFill"}), std::nullopt},
                                LineProps{std::nullopt, DrawingFill(UnsupportedFill{"pattFill"}), std::nullopt}));
}

}  // namespace
}  // namespace slides::drawingml
