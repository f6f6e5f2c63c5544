/*
 * Checks how one run property element is merged from several sources. The run's own fields come
 * first, a template brings attributes, children and a base run taken from source markup, and an
 * optional keep adds elements belonging to the characters themselves. Attributes and children are
 * then written in a fixed order, so the tests compare whole strings. When no source supplies
 * anything, the result is empty rather than an empty tag.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../write/markup_support.h"
#include "pptx/markup/markup_run.h"

namespace slides::pptx::markup {
namespace {

using model::TextRun;

// Lets a test pass just the sources it is about; the rest default to an empty template, no keep
// and the standard prefixes.
std::string props(const TextRun& run, const RunTemplate& t = {}, std::string_view tag = "rPr",
                  const RunKeep* keep = nullptr, const MarkupPrefixes& prefixes = MarkupPrefixes{}) {
  return write_run_props(prefixes, run, t, tag, keep);
}

TEST(MarkupRun, NewRunsWriteTheirOwnFields) {
  TextRun bold_red;
  bold_red.size = 18;
  bold_red.bold = true;
  bold_red.color = "#ff0000";
  TextRun lines;
  lines.underline = true;
  lines.strike = false;
  TextRun off;
  // An underline switched off gives u="none" whatever the style says, while a strike switched on
  // uses its style, escaped.
  off.underline = false;
  off.strike = true;
  off.strikeStyle = "dbl\"Strike";
  off.underlineStyle = "wavy";
  TextRun fonts;
  // The theme slot wins over the font name next to it, so latin becomes "+mn-lt" and Arial is not
  // written there.
  fonts.fontTheme = model::ThemeFontSlot::Minor;
  fonts.font = "Arial";
  fonts.eastAsianFont = "MS <Gothic>";
  fonts.complexFont = "Arial";
  TextRun placed;
  // Baseline is a percentage written in thousandths and spacing is in hundredths of a point: 30
  // gives 30000 and -1.5 gives -150.
  placed.baseline = 30;
  placed.spacing = -1.5;
  placed.italic = false;
  placed.cap = model::TextCap::Small;
  placed.highlight = "#ffff00";
  // The explicit "no fill" wins over the colour set after it.
  placed.fillNone = true;
  placed.color = "#000000";
  TextRun themed;
  themed.color = "#4472C4";
  themed.colorTheme = model::ThemeColorRef{"accent1", {{"lumMod", 50000}}, std::nullopt};
  // The theme reference replaces the hex colour, and the alpha follows the reference's own colour
  // operations as 40000.
  themed.colorAlpha = 40;
  TextRun only_theme;
  only_theme.colorTheme = model::ThemeColorRef{"accent1", {}, std::nullopt};
  only_theme.lang = "fr-FR";

  // Unset and false differ: a strike set to false writes noStrike, while an unset one writes
  // nothing.
  const std::pair<std::string, std::string> cases[] = {
      {props(TextRun{}), ""},
      {props(bold_red), R"(<a:rPr b="1" sz="1800"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:rPr>)"},
      {props(lines), R"(<a:rPr u="sng" strike="noStrike"/>)"},
      {props(off), R"(<a:rPr u="none" strike="dbl&quot;Strike"/>)"},
      {props(fonts), R"(<a:rPr><a:latin typeface="+mn-lt"/><a:ea typeface="MS &lt;Gothic&gt;"/><a:cs typeface="Arial"/></a:rPr>)"},
      {props(placed),
       R"(<a:rPr baseline="30000" spc="-150" i="0" cap="small"><a:noFill/><a:highlight><a:srgbClr val="FFFF00"/></a:highlight></a:rPr>)"},
      {props(themed),
       R"(<a:rPr><a:solidFill><a:schemeClr val="accent1"><a:lumMod val="50000"/><a:alpha val="40000"/></a:schemeClr></a:solidFill></a:rPr>)"},
      // A theme reference without a colour writes no fill; a new run keeps its language.
      {props(only_theme), R"(<a:rPr lang="fr-FR"/>)"},
  };
  for (const auto& [written, expected] : cases) EXPECT_EQ(written, expected);
}

RunTemplate source_template(std::vector<KeptAttribute> attributes, std::vector<KeptChild> children) {
  RunTemplate t;
  t.attributes = std::move(attributes);
  t.children = std::move(children);
  return t;
}

TEST(MarkupRun, TemplatesCarryTheSourceMarkupTheModelDoesNotOwn) {
  TextRun tagged;
  tagged.lang = "de-DE\"";
  // The run's language replaces the template's, and dirty is copied because the model has no field
  // for it. The template's b="1" is dropped, since the run leaves bold unset.
  EXPECT_EQ(props(tagged, source_template({{"lang", "en-US"}, {"dirty", "0"}, {"b", "1"}}, {})),
            R"(<a:rPr lang="de-DE&quot;" dirty="0"/>)");
  // For a run that sets nothing, the size and the explicit off values i="0" and noStrike carry
  // over, but the underline and spacing do not.
  EXPECT_EQ(props(TextRun{}, source_template({{"sz", "2400"}, {"i", "0"}, {"u", "sng"}, {"spc", "100"}, {"strike", "noStrike"}}, {})),
            R"(<a:rPr sz="2400" i="0" strike="noStrike"/>)");
  TextRun sized;
  sized.size = 12;
  sized.strike = true;
  // The run's values replace the template's and follow the writer's order, so strike comes before
  // sz although the template lists them the other way.
  EXPECT_EQ(props(sized, source_template({{"sz", "2400"}, {"strike", "noStrike"}}, {})), R"(<a:rPr strike="sngStrike" sz="1200"/>)");

  TextRun red;
  red.color = "#FF0000";
  // The run's colour takes the place of the old fill, between the kept line and font, as the
  // schema order demands.
  EXPECT_EQ(props(red, source_template({}, {{"ln", "<a:ln w=\"9525\"/>"}, {"solidFill", "<old/>"}, {"latin", "<a:latin typeface=\"T\"/>"}})),
            R"(<a:rPr><a:ln w="9525"/><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill><a:latin typeface="T"/></a:rPr>)");
  // Without a colour in the run, the template's fill survives, whatever its type, and is copied
  // verbatim.
  EXPECT_EQ(props(TextRun{}, source_template({}, {{"gradFill", "<g/>"}, {"sym", "<a:sym typeface=\"S\"/>"}})),
            R"(<a:rPr><g/><a:sym typeface="S"/></a:rPr>)");
}

TEST(MarkupRun, MergedChildrenKeepTheSchemaOrder) {
  TextRun run;
  run.color = "#112233";
  run.highlight = "#00ff00";
  run.font = "Body";
  run.link = model::JumpLink{"next"};
  const RunTemplate t = source_template(
      {}, {{"ln", "<L/>"}, {"effectLst", "<E/>"}, {"highlight", "<H/>"}, {"uLn", "<U/>"}, {"ea", "<EA/>"},
           {"hlinkClick", "<C/>"}, {"hlinkMouseOver", "<M/>"}, {"rtl", "<R/>"}, {"extLst", "<X/>"}});
  // The template's underline, hover link, direction and extensions are its own run's; the character's keep
  // brings its own, each where the schema puts it.
  RunKeep keep;
  // These land among the model's elements: uFill between highlight and latin, the hover link and
  // extensions after the click link.
  keep.own = {{"uFill", "<UF/>"}, {"hlinkMouseOver", "<K/>"}, {"extLst", "<KX/>"}};
  EXPECT_EQ(props(run, t, "rPr", &keep),
            R"(<a:rPr><L/><a:solidFill><a:srgbClr val="112233"/></a:solidFill><E/>)"
            R"(<a:highlight><a:srgbClr val="00FF00"/></a:highlight><UF/><a:latin typeface="Body"/>)"
            R"(<a:hlinkClick r:id="" action="ppaction://hlinkshowjump?jump=nextslide"/><K/><KX/></a:rPr>)");
  // Without a keep those places stay empty; the template's versions do not fill them.
  EXPECT_EQ(props(run, t),
            R"(<a:rPr><L/><a:solidFill><a:srgbClr val="112233"/></a:solidFill><E/>)"
            R"(<a:highlight><a:srgbClr val="00FF00"/></a:highlight><a:latin typeface="Body"/>)"
            R"(<a:hlinkClick r:id="" action="ppaction://hlinkshowjump?jump=nextslide"/></a:rPr>)");
  // The end of a paragraph carries no click link.
  EXPECT_EQ(props(run, RunTemplate{}, "endParaRPr").find("hlinkClick"), std::string::npos);
}

TEST(MarkupRun, BaseRunSuppliesSizeFontAndColour) {
  // The base run is consulted field by field. A bare run takes all three values, so size 20 gives
  // 2000, while the second run below overrides size and font and still inherits the colour.
  RunTemplate t;
  t.base.size = 20;
  t.base.font = "Base";
  t.base.color = "#abcdef";
  EXPECT_EQ(props(TextRun{}, t),
            R"(<a:rPr sz="2000"><a:solidFill><a:srgbClr val="ABCDEF"/></a:solidFill><a:latin typeface="Base"/></a:rPr>)");
  TextRun own;
  own.size = 10;
  own.font = "Own";
  EXPECT_EQ(props(own, t),
            R"(<a:rPr sz="1000"><a:solidFill><a:srgbClr val="ABCDEF"/></a:solidFill><a:latin typeface="Own"/></a:rPr>)");
}

TEST(MarkupRun, KeepsChooseTheSourceFontElements) {
  TextRun run;
  run.font = "Model";
  run.eastAsianFont = "ModelEA";
  RunKeep keep;
  keep.fonts = {{"ea", "<a:ea typeface=\"SourceEA\"/>"}, {"sym", "<a:sym typeface=\"S\"/>"}};
  // The flag picks the source and is not a fallback: once latin is set, the run's own font is not
  // written even though the keep holds no latin element.
  keep.latin = true;
  // latin comes from the keep, which has none; ea from the model; sym always from the keep.
  EXPECT_EQ(props(run, RunTemplate{}, "rPr", &keep), R"(<a:rPr><a:ea typeface="ModelEA"/><a:sym typeface="S"/></a:rPr>)");
  // The source ea element was in the keep all along; this flag is what makes it replace the
  // model's font.
  keep.ea = true;
  EXPECT_EQ(props(run, RunTemplate{}, "rPr", &keep), R"(<a:rPr><a:ea typeface="SourceEA"/><a:sym typeface="S"/></a:rPr>)");
}

TEST(MarkupRun, NaNNumbersAreWrittenAsZero) {
  TextRun run;
  // A NaN still counts as a set value, so the attributes are written, but as 0 because they must
  // hold integers.
  run.size = std::nan("");
  run.baseline = std::nan("");
  EXPECT_EQ(props(run), R"(<a:rPr baseline="0" sz="0"/>)");
}

}  // namespace
}  // namespace slides::pptx::markup
