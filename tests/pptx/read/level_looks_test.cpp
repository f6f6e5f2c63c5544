// What runs that state nothing show of their paragraph's list level: the
// size, typeface and colour each level draws where it draws other than the
// first level (whose look is the text's style).
#include <gtest/gtest.h>

#include <algorithm>

#include "drawingml/color.h"
#include "fixture.h"
#include "pptx/read/level_looks.h"
#include "pptx/read/presentation.h"

namespace slides::pptx {
namespace {

using testing::DeckFixture;

const std::string kLevelsMaster = "/ppt/slideMasters/slideMaster1.xml";
const std::string kLevelsSlide = "/ppt/slides/slide1.xml";

// A master whose body style gives each of its first three levels its own
// size, colour and flags, a presentation default text style that slants the
// fourth, and a slide body with a paragraph at each level.
DeckFixture levels_deck(std::string_view own_list = "", std::string_view extra_runs = "") {
  DeckFixture f;
  f.replace(kLevelsMaster, "<p:bodyStyle/>",
            R"(<p:bodyStyle><a:lvl1pPr><a:defRPr sz="3200"><a:solidFill><a:schemeClr val="tx1"/></a:solidFill></a:defRPr></a:lvl1pPr>)"
            R"(<a:lvl2pPr><a:defRPr sz="2800"><a:solidFill><a:schemeClr val="accent2"/></a:solidFill></a:defRPr></a:lvl2pPr>)"
            R"(<a:lvl3pPr><a:defRPr sz="2400" b="1"><a:latin typeface="+mj-lt"/></a:defRPr></a:lvl3pPr></p:bodyStyle>)");
  f.replace("/ppt/presentation.xml", "</p:presentation>",
            R"(<p:defaultTextStyle><a:lvl4pPr><a:defRPr i="1"/></a:lvl4pPr></p:defaultTextStyle></p:presentation>)");
  f.replace(kLevelsMaster, "</p:spTree>",
            testing::placeholder_sp("2", R"(<p:ph type="body" idx="1"/>)", "", 
                                    R"(<p:spPr><a:xfrm><a:off x="1" y="2"/><a:ext cx="3" cy="4"/></a:xfrm></p:spPr>)") +
                "</p:spTree>");
  const std::string body = std::string(own_list) +
                           R"(<a:p><a:r><a:rPr lang="en-US"/><a:t>one</a:t></a:r></a:p>)"
                           R"(<a:p><a:pPr lvl="1"/><a:r><a:rPr lang="en-US"/><a:t>two</a:t></a:r></a:p>)"
                           R"(<a:p><a:pPr lvl="2"/><a:r><a:rPr lang="en-US"/><a:t>three</a:t></a:r></a:p>)"
                           R"(<a:p><a:pPr lvl="3"/><a:r><a:rPr lang="en-US"/><a:t>four</a:t></a:r></a:p>)" +
                           std::string(extra_runs);
  f.replace(kLevelsSlide, "</p:spTree>",
            testing::placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", body) + "</p:spTree>");
  return f;
}

const model::TextElement& levels_body_of(const LoadResult& read) {
  return std::get<model::TextElement>(read.deck.slides.at(0).elements.at(0));
}

LoadResult read_levels(const DeckFixture& f) {
  auto result = read_presentation(f.package(), "Fallback");
  if (!result.ok()) {
    ADD_FAILURE() << display_read_error(result.error());
    return {};
  }
  return std::move(result).value();
}

model::TextRun level_run(std::string text) {
  model::TextRun r;
  r.text = std::move(text);
  return r;
}

TEST(LevelLooks, RunsStatingNothingShowWhatTheirLevelDraws) {
  const LoadResult read = read_levels(levels_deck());
  const model::TextElement& body = levels_body_of(read);
  EXPECT_EQ(body.style.fontSize, 32.0);
  EXPECT_EQ(body.style.color, "#000000");
  model::TextRun two = level_run("two\n");
  two.size = 28;
  two.color = "#ED7D31";
  two.colorTheme = model::ThemeColorRef{"accent2", {}, std::nullopt};
  model::TextRun three = level_run("three\n");
  three.size = 24;
  three.bold = true;
  three.font = "Calibri Light";
  three.fontTheme = model::ThemeFontSlot::Major;
  // Nothing states the fourth level's size: the default size; the
  // presentation's default text style slants it.
  model::TextRun four = level_run("four");
  four.size = 18;
  four.italic = true;
  EXPECT_EQ(body.runs, (std::vector<model::TextRun>{level_run("one\n"), two, three, four}));
}

TEST(LevelLooks, WhatARunOrItsOwnListStatesComesFirst) {
  // A run of its own size and colour at the second level keeps them; the
  // slide's own list style restates the third level's size.
  const LoadResult read = read_levels(levels_deck(
      R"(<a:lstStyle><a:lvl3pPr><a:defRPr sz="2000"/></a:lvl3pPr></a:lstStyle>)",
      R"(<a:p><a:pPr lvl="1"/><a:r><a:rPr lang="en-US" sz="3200"><a:solidFill><a:schemeClr val="tx1"/></a:solidFill></a:rPr><a:t>own</a:t></a:r></a:p>)"));
  const model::TextElement& body = levels_body_of(read);
  ASSERT_EQ(body.runs.size(), 5u);
  EXPECT_EQ(body.runs[2].text, "three\n");
  EXPECT_EQ(body.runs[2].size, 20.0);
  EXPECT_EQ(body.runs[4].text, "own");
  EXPECT_EQ(body.runs[4].size, std::nullopt);
  EXPECT_EQ(body.runs[4].color, std::nullopt);
  // A paragraph at the first level shows the style, its own list's first
  // level what that states.
  const LoadResult first = read_levels(levels_deck(R"(<a:lstStyle><a:lvl1pPr><a:defRPr sz="2600"/></a:lvl1pPr></a:lstStyle>)"));
  EXPECT_EQ(levels_body_of(first).style.fontSize, 32.0);
  EXPECT_EQ(levels_body_of(first).runs.at(0).size, 26.0);
}

TEST(LevelLooks, AFillOfTheRunsOwnIsNoColourToTake) {
  const LoadResult read = read_levels(levels_deck(
      "", R"(<a:p><a:pPr lvl="1"/><a:r><a:rPr lang="en-US"><a:gradFill><a:gsLst><a:gs pos="0"><a:srgbClr val="FF0000"/></a:gs>)"
          R"(<a:gs pos="100000"><a:srgbClr val="0000FF"/></a:gs></a:gsLst></a:gradFill></a:rPr><a:t>shaded</a:t></a:r></a:p>)"));
  const model::TextElement& body = levels_body_of(read);
  ASSERT_EQ(body.runs.back().text, "shaded");
  EXPECT_EQ(body.runs.back().color, std::nullopt);
  EXPECT_EQ(body.runs.back().size, 28.0);
}

// Calls in one context that share what they took of the colours their lists
// state give what each call gives alone: lists that state the same colour,
// the same theme colour with other modifiers or through another slot, a
// colour no slot gives and one that resolves to none.
TEST(LevelLooks, ColoursTakenInOneContextServeItsOtherCalls) {
  model::Theme theme;
  theme.colors = {"#000000", "#FFFFFF", "#44546A", "#E7E6E6", "#4472C4", "#ED7D31",
                  "#A5A5A5", "#FFC000", "#5B9BD5", "#70AD47", "#0563C1", "#954F72"};
  const ReadContextUnder under(theme, model::ColorMapping{});
  auto scheme = [](std::string_view slot, std::vector<drawingml::ColorModifier> modifiers = {}) {
    drawingml::Color color = drawingml::scheme_color(slot);
    color.modifiers = std::move(modifiers);
    return color;
  };
  auto level = [](std::optional<drawingml::Color> color, std::optional<double> size = std::nullopt) {
    drawingml::CharacterProperties properties;
    properties.color = std::move(color);
    properties.size = size;
    return properties;
  };
  const std::vector<drawingml::CharacterProperties> first = {
      level(scheme("tx1"), 32), level(scheme("accent1", {{"lumMod", 75000}})), level(scheme("tx1")),
      level(drawingml::Color{drawingml::RgbBase{"#123456"}, {}})};
  const std::vector<drawingml::CharacterProperties> second = {
      level(scheme("accent1", {{"lumMod", 60000}})), level(scheme("tx1", {{"alpha", 50000}})),
      level(scheme("bg1")), level(scheme("phClr"))};
  const std::vector<drawingml::CharacterProperties> third = {level(std::nullopt, 20), level(scheme("accent1"))};
  const std::vector<std::vector<LevelList>> calls = {
      {&first}, {&second}, {&third, &second}, {&first, &second}, {&second, &first}, {&third}, {&first}};
  StatedColors known;
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(stated_level_looks(under.context, calls[i], &known), stated_level_looks(under.context, calls[i]))
        << "call " << i;
  }
}

// A memo knows a context by what its looks depend on, not by the object: a
// copy, or one whose colour map is another map of the same names, is the same
// context; one under another colour map is another. What each draws through
// the memo is what it draws worked out alone.
TEST(LevelLooks, AMemoKnowsAContextByWhatItsLooksDependOn) {
  model::Theme theme;
  theme.colors = {"#000000", "#FFFFFF", "#44546A", "#E7E6E6", "#4472C4", "#ED7D31",
                  "#A5A5A5", "#FFC000", "#5B9BD5", "#70AD47", "#0563C1", "#954F72"};
  const ReadContextUnder under(theme, model::ColorMapping{});
  LevelLooksMemo memo;
  const size_t first = memo.context_of(under.context);
  const drawingml::ColorMap same = *under.context.color_map;
  ReadContext copy = under.context;
  copy.color_map = &same;
  EXPECT_EQ(memo.context_of(copy), first);
  drawingml::ColorMap light = same;
  light["tx1"] = "lt1";
  ReadContext swapped = under.context;
  swapped.color_map = &light;
  const size_t second = memo.context_of(swapped);
  EXPECT_NE(second, first);
  EXPECT_EQ(memo.context_of(under.context), first);

  drawingml::CharacterProperties sized;
  sized.size = 20;
  drawingml::CharacterProperties colored;
  colored.color = drawingml::scheme_color("tx1");
  const std::vector<drawingml::CharacterProperties> list = {sized, colored};
  const LevelList lists[] = {&list};
  const model::LevelLooks none;
  const auto alone = [&](const ReadContext& context, bool major) {
    const model::LevelLooks stated = stated_level_looks(context, lists);
    return context_level_looks({&none, &stated, &none}, context, major);
  };
  for (const bool major : {false, true}) {
    EXPECT_EQ(memo.drawn(first, under.context, lists, major), alone(under.context, major)) << major;
    EXPECT_EQ(memo.drawn(second, swapped, lists, major), alone(swapped, major)) << major;
  }
  EXPECT_EQ(memo.drawn(first, under.context, lists, false).at(1).color, "#000000");
  EXPECT_EQ(memo.drawn(second, swapped, lists, false).at(1).color, "#FFFFFF");
  EXPECT_EQ(memo.stated(second, swapped, lists), stated_level_looks(swapped, lists));
}

// Texts whose chains state the same colour first take it alike, and one that
// does not resolve is noted for each text that takes it, not only the first.
TEST(LevelLooks, TextsOfOneChainTakeItsColourAlikeAndEachNotesItUnresolved) {
  for (const std::string_view slot : {"accent2", "phClr"}) {
    DeckFixture f = levels_deck();
    f.replace(kLevelsMaster, R"(<a:defRPr sz="3200"><a:solidFill><a:schemeClr val="tx1"/>)",
              R"(<a:defRPr sz="3200"><a:solidFill><a:schemeClr val=")" + std::string(slot) + R"("/>)");
    f.replace(kLevelsSlide, "</p:spTree>",
              testing::placeholder_sp("4", R"(<p:ph type="body" idx="1"/>)",
                                      R"(<a:p><a:r><a:rPr lang="en-US"/><a:t>again</a:t></a:r></a:p>)") +
                  "</p:spTree>");
    const LoadResult read = read_levels(f);
    const auto& elements = read.deck.slides.at(0).elements;
    ASSERT_EQ(elements.size(), 2u) << slot;
    const model::TextElement& first = std::get<model::TextElement>(elements.at(0));
    const model::TextElement& second = std::get<model::TextElement>(elements.at(1));
    EXPECT_EQ(first.style.color, second.style.color) << slot;
    EXPECT_EQ(first.style.colorTheme, second.style.colorTheme) << slot;
    const auto noted = [&](std::string_view name) {
      return std::count_if(read.approximated.begin(), read.approximated.end(), [&](const LoadNote& note) {
        return note.name == name && note.kind.starts_with("color-");
      });
    };
    if (slot == "accent2") {
      EXPECT_EQ(first.style.color, "#ED7D31");
      EXPECT_EQ(noted("Placeholder 3"), 0);
    } else {
      EXPECT_EQ(first.style.color, "#000000");
      EXPECT_GE(noted("Placeholder 3"), 1);
    }
    EXPECT_EQ(noted("Placeholder 4"), noted("Placeholder 3")) << slot;
  }
}

}  // namespace
}  // namespace slides::pptx
