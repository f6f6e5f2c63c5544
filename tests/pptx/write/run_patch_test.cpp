// A run's source properties with only what changed written anew.
#include <gtest/gtest.h>

#include "markup_support.h"
#include "pptx/write/run_matching.h"
#include "pptx/write/run_patch.h"

namespace slides::pptx {
namespace {

using markup::testing::parse_fragment;

// Properties an edit may leave alone: an outline, effects, an underline's
// line and extensions, beside the fill and typeface it may change.
const std::string kSource =
    R"(<a:rPr lang="de-DE" sz="2000" dirty="0"><a:ln w="12700"><a:solidFill><a:schemeClr val="accent1"/></a:solidFill></a:ln>)"
    R"(<a:solidFill><a:srgbClr val="112233"/></a:solidFill><a:effectLst><a:glow rad="63500"/></a:effectLst>)"
    R"(<a:uLnTx/><a:latin typeface="Georgia"/><a:extLst><a:ext uri="{x}"/></a:extLst></a:rPr>)";

std::string patched(const std::string& source, uint32_t fields, const model::TextRun& run,
                    const model::TextStyle* style = nullptr, const model::LevelLook* level = nullptr,
                    std::string_view tag = "rPr") {
  auto doc = parse_fragment(source);
  const opc::XmlNode props = doc.find(tag == "rPr" && source.find("<a:rPr") == 0 ? "rPr" : "endParaRPr");
  return patch_run_properties(*doc.text, props, markup::MarkupPrefixes{}, fields, RunLookToWrite{&run, style, level},
                              tag);
}

std::string with(std::string text, std::string_view from, std::string_view to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

TEST(RunPatch, OnlyWhatChangedIsWrittenAnew) {
  model::TextRun bold;
  bold.bold = true;
  EXPECT_EQ(patched(kSource, kRunBold, bold), with(kSource, R"( dirty="0")", R"( dirty="0" b="1")"));
  model::TextRun sized;
  sized.size = 32;
  EXPECT_EQ(patched(kSource, kRunSize, sized), with(kSource, R"(sz="2000")", R"(sz="3200")"));
  // A size taken away leaves the run to what it inherits.
  EXPECT_EQ(patched(kSource, kRunSize, model::TextRun{}), with(kSource, R"( sz="2000")", ""));
  model::TextRun red;
  red.color = "#FF0000";
  EXPECT_EQ(patched(kSource, kRunColor, red), with(kSource, R"(<a:srgbClr val="112233"/>)", R"(<a:srgbClr val="FF0000"/>)"));
  model::TextRun themed;
  themed.color = "#4472C4";
  themed.colorTheme = model::ThemeColorRef{"accent1", {}, std::nullopt};
  EXPECT_EQ(patched(kSource, kRunColor | kRunFont, themed),
            with(with(kSource, R"(<a:srgbClr val="112233"/>)", R"(<a:schemeClr val="accent1"/>)"),
                 R"(<a:latin typeface="Georgia"/>)", ""));
  model::TextRun arial;
  arial.font = "Arial";
  EXPECT_EQ(patched(kSource, kRunFont, arial), with(kSource, "Georgia", "Arial"));
  // A language taken away is the one a run of none reads as.
  EXPECT_EQ(patched(kSource, kRunLanguage, model::TextRun{}), with(kSource, "de-DE", "en-US"));
}

TEST(RunPatch, ANewChildGoesWhereTheSchemaPutsIt) {
  const std::string plain = R"(<a:rPr lang="en-US"><a:ln w="9525"/><a:effectLst/><a:latin typeface="A"/></a:rPr>)";
  model::TextRun red;
  red.color = "#FF0000";
  EXPECT_EQ(patched(plain, kRunColor, red),
            R"(<a:rPr lang="en-US"><a:ln w="9525"/><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill><a:effectLst/>)"
            R"(<a:latin typeface="A"/></a:rPr>)");
  model::TextRun eastern;
  eastern.eastAsianFont = "MS Mincho";
  EXPECT_EQ(patched(plain, kRunEastAsianFont, eastern),
            R"(<a:rPr lang="en-US"><a:ln w="9525"/><a:effectLst/><a:latin typeface="A"/><a:ea typeface="MS Mincho"/></a:rPr>)");
  const std::string closed = R"(<a:rPr lang="en-US"/>)";
  EXPECT_EQ(patched(closed, kRunColor, red),
            R"(<a:rPr lang="en-US"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:rPr>)");
  // Every child an empty element gains is written, in the schema's order:
  // the colour does not take the typeface's place.
  model::TextRun red_calibri = red;
  red_calibri.font = "Calibri";
  red_calibri.eastAsianFont = "MS Mincho";
  EXPECT_EQ(patched(closed, kRunColor | kRunFont | kRunEastAsianFont, red_calibri),
            R"(<a:rPr lang="en-US"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill>)"
            R"(<a:latin typeface="Calibri"/><a:ea typeface="MS Mincho"/></a:rPr>)");
}

// With the element's style, a run states a size, typeface or colour where it
// shows another than its paragraph's level draws, and leaves it to the level
// where it shows the level's.
TEST(RunPatch, ALookIsStatedAgainstWhatTheLevelDraws) {
  model::TextStyle style;
  style.fontSize = 32;
  style.fontFamily = "Calibri";
  style.color = "#000000";
  model::LevelLook level;
  level.size = 28;
  level.font = "Calibri";
  level.color = "#000000";
  model::TextRun shows_level;
  shows_level.size = 28;
  const std::string source = R"(<a:rPr lang="en-US" sz="2400"/>)";
  EXPECT_EQ(patched(source, kRunSize, shows_level, &style, &level), R"(<a:rPr lang="en-US"/>)");
  // Showing the style's size where the level draws another states it.
  EXPECT_EQ(patched(source, kRunSize, model::TextRun{}, &style, &level), R"(<a:rPr lang="en-US" sz="3200"/>)");
  // Without a level of its own, the level draws the style's.
  EXPECT_EQ(patched(source, kRunSize, model::TextRun{}, &style, nullptr), R"(<a:rPr lang="en-US"/>)");
}

TEST(RunPatch, ATypefaceTheRunNamesByValueStaysNamedBesideALevelThatDrawsItAsATheme) {
  // The run shows Arial, which its markup names by value; the level it is
  // on now draws Arial too, but as the theme's minor font, which a design
  // changes: the run's own face stays named, as it is written.
  model::TextStyle style;
  style.fontSize = 14;
  style.fontFamily = "Arial";
  style.color = "#000000";
  model::LevelLook level;
  level.size = 14;
  level.font = "Arial";
  level.fontTheme = model::ThemeFontSlot::Minor;
  level.color = "#000000";
  const std::string named = R"(<a:rPr lang="en-US"><a:latin typeface="Arial" charset="0"/></a:rPr>)";
  EXPECT_EQ(patched(named, kRunFont, model::TextRun{}, &style, &level), named);
  // A run that names no typeface still leaves it to its level; so does one
  // naming the theme font, as a read shows it (by its slot).
  EXPECT_EQ(patched(R"(<a:rPr lang="en-US"/>)", kRunFont, model::TextRun{}, &style, &level), R"(<a:rPr lang="en-US"/>)");
  model::TextRun themed;
  themed.provenance->sameFontTheme = model::ThemeFontSlot::Minor;
  EXPECT_EQ(patched(R"(<a:rPr lang="en-US"><a:latin typeface="+mn-lt"/></a:rPr>)", kRunFont, themed, &style, &level),
            R"(<a:rPr lang="en-US"></a:rPr>)");
  // One naming it by its East Asian slot's name keeps that name, which a
  // reader taking it by its slot follows still.
  const std::string by_other_slot = R"(<a:rPr lang="en-US"><a:latin typeface="+mn-ea"/></a:rPr>)";
  EXPECT_EQ(patched(by_other_slot, kRunFont, themed, &style, &level), by_other_slot);
  // A run the session gave another typeface states that one.
  model::TextRun georgia;
  georgia.font = "Georgia";
  EXPECT_EQ(patched(named, kRunFont, georgia, &style, &level), R"(<a:rPr lang="en-US"><a:latin typeface="Georgia"/></a:rPr>)");
}

TEST(RunPatch, RunsWithoutPropertiesStateWhatChanged) {
  auto doc = parse_fragment(R"(<a:r><a:t>x</a:t></a:r>)");
  model::TextRun bold;
  bold.bold = true;
  bold.size = 40;
  EXPECT_EQ(patch_run_properties(*doc.text, opc::XmlNode(), markup::MarkupPrefixes{}, kRunBold, RunLookToWrite{&bold},
                                 "rPr"),
            R"(<a:rPr b="1"/>)");
  EXPECT_EQ(patch_run_properties(*doc.text, opc::XmlNode(), markup::MarkupPrefixes{}, kRunBold | kRunSize,
                                 RunLookToWrite{&bold}, "endParaRPr"),
            R"(<a:endParaRPr b="1" sz="4000"/>)");
}

}  // namespace
}  // namespace slides::pptx
