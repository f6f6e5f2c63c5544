#include <gtest/gtest.h>

#include "markup_support.h"
#include "pptx/markup/markup_run.h"
#include "pptx/write/markup_run_template.h"

namespace slides::pptx::markup {
namespace {

model::TextStyle style() {
  model::TextStyle s;
  s.fontFamily = "Calibri";
  s.fontSize = 24;
  s.color = "#1f497d";
  return s;
}

std::vector<std::string> names(const RunTemplate& t) {
  std::vector<std::string> out;
  for (const KeptChild& c : t.children) out.push_back(c.name);
  return out;
}

TEST(MarkupRunTemplate, NewTextBoxesCarryTheStyleInEveryRun) {
  const RunTemplate t = run_template_for_style(MarkupPrefixes{}, style());
  EXPECT_EQ(write_run_props(MarkupPrefixes{}, model::TextRun{}, t, "rPr", nullptr),
            R"(<a:rPr lang="en-US" sz="2400" dirty="0"><a:solidFill><a:srgbClr val="1F497D"/></a:solidFill>)"
            R"(<a:latin typeface="Calibri"/></a:rPr>)");
  model::TextRun own;
  own.size = 12;
  own.color = "#FF0000";
  EXPECT_EQ(write_run_props(MarkupPrefixes{}, own, t, "rPr", nullptr),
            R"(<a:rPr lang="en-US" dirty="0" sz="1200"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill>)"
            R"(<a:latin typeface="Calibri"/></a:rPr>)");
  // A run that sets only its colour's transparency shows the style's colour through it.
  model::TextRun faded;
  faded.colorAlpha = 30;
  EXPECT_EQ(write_run_props(MarkupPrefixes{}, faded, t, "rPr", nullptr),
            R"(<a:rPr lang="en-US" sz="2400" dirty="0"><a:solidFill><a:srgbClr val="1F497D"><a:alpha val="30000"/>)"
            R"(</a:srgbClr></a:solidFill><a:latin typeface="Calibri"/></a:rPr>)");
}

// A text box shows its style's bold and italic, on or off, in every run that
// sets none of its own; a run's own setting wins. Restyling a source body
// keeps its runs' switches as they stand.
TEST(MarkupRunTemplate, NewTextBoxRunsStateTheStyleSwitches) {
  struct Case {
    const char* name;
    std::optional<bool> style_bold, style_italic, run_bold;
    const char* attributes;
  };
  const Case cases[] = {
      {"style off", false, false, std::nullopt, R"( lang="en-US" sz="2400" dirty="0" b="0" i="0")"},
      {"style on", true, true, std::nullopt, R"( lang="en-US" sz="2400" dirty="0" b="1" i="1")"},
      {"run on under a style off", false, std::nullopt, true, R"( lang="en-US" sz="2400" dirty="0" b="1")"},
      {"run off under a style on", true, std::nullopt, false, R"( lang="en-US" sz="2400" dirty="0" b="0")"},
      {"neither", std::nullopt, std::nullopt, std::nullopt, R"( lang="en-US" sz="2400" dirty="0")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model::TextStyle s = style();
    s.bold = c.style_bold;
    s.italic = c.style_italic;
    model::TextRun run;
    run.bold = c.run_bold;
    const std::string written =
        write_run_props(MarkupPrefixes{}, run, run_template_for_style(MarkupPrefixes{}, s), "rPr", nullptr);
    EXPECT_EQ(written.substr(0, written.find('>')), std::string("<a:rPr") + c.attributes);
  }
  model::TextStyle on = style();
  on.bold = true;
  on.italic = false;
  const RunTemplate restyled = restyle_run_template(RunTemplate{}, true, true, true, &on);
  EXPECT_FALSE(restyled.base.bold);
  EXPECT_FALSE(restyled.base.italic);
}

// A style that follows a theme colour names it, so that a text box copied to
// a new slide keeps following the theme once saved.
TEST(MarkupRunTemplate, ThemeLinkedStyleColoursStayLinked) {
  model::TextStyle s = style();
  s.color = "#95B3D7";
  s.colorTheme = model::ThemeColorRef{"accent1", {{"lumMod", 60000}, {"lumOff", 40000}}, std::nullopt};
  EXPECT_EQ(write_run_props(MarkupPrefixes{}, model::TextRun{}, run_template_for_style(MarkupPrefixes{}, s), "rPr", nullptr),
            R"(<a:rPr lang="en-US" sz="2400" dirty="0"><a:solidFill><a:schemeClr val="accent1"><a:lumMod val="60000"/>)"
            R"(<a:lumOff val="40000"/></a:schemeClr></a:solidFill><a:latin typeface="Calibri"/></a:rPr>)");
  // A scheme name the slide maps is written as that name.
  s.colorTheme = model::ThemeColorRef{"lt1", {}, std::string("tx1")};
  RunTemplate graded;
  graded.children = {{"gradFill", "<g/>"}};
  EXPECT_EQ(apply_text_fill(graded, MarkupPrefixes{}, &s).children.front().markup,
            R"(<a:solidFill><a:schemeClr val="tx1"/></a:solidFill>)");
  // A restyled body states the style's colour in its runs as the theme colour;
  // a run of its own colour states its own.
  const RunTemplate restyled = restyle_run_template(RunTemplate{}, false, false, true, &s);
  EXPECT_EQ(write_run_props(MarkupPrefixes{}, model::TextRun{}, restyled, "rPr", nullptr),
            R"(<a:rPr><a:solidFill><a:schemeClr val="tx1"/></a:solidFill></a:rPr>)");
  model::TextRun own;
  own.color = "#FF0000";
  EXPECT_EQ(write_run_props(MarkupPrefixes{}, own, restyled, "rPr", nullptr),
            R"(<a:rPr><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:rPr>)");
}

TEST(MarkupRunTemplate, StyleOutlineGradientAndEffectsBecomeKeptChildren) {
  model::TextStyle s = style();
  s.fontFamily = "A&B";
  s.outline = model::ShapeLine{std::nullopt, 100, "solid"};
  s.gradient = model::BackgroundGradient{model::ShapeGradient{}, std::nullopt};
  s.effects = model::ShapeEffects{};
  s.effects->glow = model::ShapeGlow{"#000000", 50, 10};
  const RunTemplate t = run_template_for_style(MarkupPrefixes{}, s);
  EXPECT_EQ(names(t), (std::vector<std::string>{"ln", "gradFill", "effectLst", "latin"}));
  EXPECT_EQ(t.children.back().markup, R"(<a:latin typeface="A&amp;B"/>)");
  // An effect list that writes nothing does not come in, and removes a kept one.
  RunTemplate kept;
  kept.children = {{"effectLst", "<old/>"}, {"latin", "<l/>"}};
  model::TextStyle plain = style();
  EXPECT_EQ(names(apply_text_effects(kept, MarkupPrefixes{}, &plain)), std::vector<std::string>{"latin"});
  plain.effects = model::ShapeEffects{};
  EXPECT_EQ(names(apply_text_effects(kept, MarkupPrefixes{}, &plain)), (std::vector<std::string>{"effectLst", "latin"}));
}

TEST(MarkupRunTemplate, RestylingDropsWhatTheFlagsReplace) {
  RunTemplate source;
  source.attributes = {{"lang", "en-US"}, {"sz", "1800"}};
  source.children = {{"ln", "<ln/>"}, {"gradFill", "<g/>"}, {"latin", "<l/>"}, {"sym", "<s/>"}};
  const model::TextStyle s = style();

  const RunTemplate colour = restyle_run_template(source, false, false, true, &s);
  EXPECT_EQ(names(colour), (std::vector<std::string>{"ln", "latin", "sym"}));
  EXPECT_EQ(colour.base.color, std::optional<std::string>("#1f497d"));
  EXPECT_FALSE(colour.base.size);
  // The kept gradFill was removed before apply_text_fill looks for it.
  EXPECT_EQ(names(apply_text_fill(colour, MarkupPrefixes{}, &s)), (std::vector<std::string>{"ln", "latin", "sym"}));

  const RunTemplate unflagged = restyle_run_template(source, false, false, false, &s);
  const RunTemplate solid = apply_text_fill(unflagged, MarkupPrefixes{}, &s);
  EXPECT_EQ(names(solid), (std::vector<std::string>{"ln", "solidFill", "latin", "sym"}));
  EXPECT_EQ(solid.children[1].markup, R"(<a:solidFill><a:srgbClr val="1F497D"/></a:solidFill>)");

  const RunTemplate sized = restyle_run_template(source, true, true, false, nullptr);
  EXPECT_EQ(sized.attributes, (std::vector<KeptAttribute>{{"lang", "en-US"}}));
  EXPECT_EQ(names(sized), (std::vector<std::string>{"ln", "gradFill", "sym"}));
  EXPECT_EQ(sized.base, model::TextRun{});

  model::TextStyle graded = s;
  graded.gradient = model::BackgroundGradient{};
  EXPECT_EQ(names(apply_text_fill(source, MarkupPrefixes{}, &graded)), (std::vector<std::string>{"ln", "gradFill", "latin", "sym"}));
  // A style colour the template was restyled with gives way to the gradient,
  // which a written run would otherwise lose to the colour's solid fill.
  const RunTemplate regraded = apply_text_fill(colour, MarkupPrefixes{}, &graded);
  EXPECT_FALSE(regraded.base.color);
  const std::string written = write_run_props(MarkupPrefixes{}, model::TextRun{}, regraded, "rPr", nullptr);
  EXPECT_NE(written.find("gradFill"), std::string::npos) << written;
  EXPECT_EQ(written.find("solidFill"), std::string::npos) << written;
  graded.outline = model::ShapeLine{std::string("#FF0000"), 1, "dash"};
  const RunTemplate outlined = apply_text_outline(source, MarkupPrefixes{}, &graded);
  EXPECT_EQ(outlined.children.front().markup,
            R"(<a:ln w="1"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill><a:prstDash val="dash"/></a:ln>)");
  EXPECT_EQ(outlined.children.size(), source.children.size());
}

TEST(MarkupRunTemplate, WithoutAStyleNothingIsApplied) {
  RunTemplate source;
  source.children = {{"ln", "<ln/>"}, {"gradFill", "<g/>"}, {"effectLst", "<e/>"}};
  EXPECT_EQ(apply_text_outline(source, MarkupPrefixes{}, nullptr), source);
  EXPECT_EQ(apply_text_effects(source, MarkupPrefixes{}, nullptr), source);
  EXPECT_EQ(apply_text_fill(source, MarkupPrefixes{}, nullptr), source);
}

}  // namespace
}  // namespace slides::pptx::markup
