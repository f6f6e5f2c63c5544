#include <gtest/gtest.h>

#include "catalogue/color_maps.h"
#include "document/binding.h"
#include "document/resolved_style.h"
#include "default_text_style_fixture.h"
#include "document_fixture.h"
#include "edit_fixture.h"
#include "looks_fixture.h"
#include "model/deck_lookups.h"
#include "pptx/read/chart.h"
#include "pptx/read/run_props.h"
#include "pptx/read/style_sources.h"

namespace slides::document {
namespace {

using testing::LookStep;
using testing::run;
using testing::run_look_steps;

// A colour read from a theme colour and never changed since: backgrounds of
// slides, layouts and masters, chart series, points and a style's palette.
struct LinkedLooks {
  model::ThemeColorRef tinted{"accent2", {model::ColorOp{"lumMod", 40000}, model::ColorOp{"lumOff", 60000}}, std::nullopt};
  model::ThemeColorRef accent1{"accent1", {}, std::nullopt};
  model::ThemeColorRef text2{"dk2", {}, "tx2"};
  size_t layout = 0;
};

std::string resolved(const model::ThemeColorRef& ref, const model::Deck& deck) {
  return pptx::resolve_theme_color_ref(ref, deck.theme.colors).value_or("?");
}

model::ChartSeries linked_series(const model::ThemeColorRef& ref, const model::Deck& deck) {
  model::ChartSeries series;
  series.values = {1.0, 2.0};
  series.color = resolved(ref, deck);
  series.provenance->colorTheme = ref;
  return series;
}

// Slide 1 and its chart, a layout that is no title layout and the master take
// linked colours; slide 2 and the chart's second series show the same colours
// set by hand.
LinkedLooks link_looks(model::Deck& deck) {
  LinkedLooks links;
  model::Slide& linked = deck.slides[0];
  linked.background = resolved(links.tinted, deck);
  linked.provenance->backgroundTheme = links.tinted;
  deck.slides[1].background = linked.background;
  while (deck.layouts[links.layout].layoutType == std::optional<std::string>("title")) ++links.layout;
  deck.layouts[links.layout].background = resolved(links.text2, deck);
  deck.layouts[links.layout].provenance->backgroundTheme = links.text2;
  // The master's background is a gradient from a linked stop to a fixed one.
  deck.masters[0].background = resolved(links.accent1, deck);
  deck.masters[0].provenance->backgroundTheme = links.accent1;
  model::BackgroundGradient gradient;
  gradient.gradient.stops = {
      model::GradientStop{0.0, resolved(links.accent1, deck), std::nullopt, model::ColorProvenance{links.accent1}},
      model::GradientStop{100.0, "#123456", std::nullopt, {}}};
  deck.masters[0].backgroundGradient = gradient;

  model::OpaqueElement frame;
  frame.id = "chart";
  frame.part = model::OpaqueKind::Chart;
  model::ChartView chart;
  chart.series = {linked_series(links.accent1, deck), linked_series(links.accent1, deck)};
  chart.series[1].provenance->colorTheme.reset();
  chart.series[0].points = {std::nullopt, resolved(links.tinted, deck)};
  chart.series[0].provenance->pointThemes = {std::nullopt, links.tinted};
  model::ChartLayer layer;
  layer.kind = model::ChartKind::Line;
  layer.series = {linked_series(links.text2, deck)};
  chart.combo = {layer};
  chart.palette = *pptx::chart_style_palette(3, pptx::accent_palette(deck.theme.colors), 3);
  chart.provenance->paletteStyle = 3;
  frame.chart = chart;
  linked.elements.push_back(frame);
  return links;
}

const model::ChartView& chart_of(const model::Deck& deck) {
  return *std::get<model::OpaqueElement>(deck.slides[0].elements.back()).chart;
}

TEST(ThemeOps, ThemeLinkedBackgroundsAndChartColoursFollow) {
  CoreDocument document = testing::slides_document(2);
  const LinkedLooks links = link_looks(*document.deck);
  const model::Deck before = *document.deck;
  const std::string hand_set = *before.slides[1].background;

  run_look_steps(document, {{"theme_colors", R"({"colorsId":"blue"})", R"("colorsId":"blue")"}});
  const model::Deck& now = *document.deck;
  ASSERT_NE(resolved(links.tinted, now), resolved(links.tinted, before));
  EXPECT_EQ(now.slides[0].background, resolved(links.tinted, now));
  EXPECT_EQ(now.slides[1].background, hand_set);
  EXPECT_EQ(now.layouts[links.layout].background, resolved(links.text2, now));
  EXPECT_EQ(now.masters[0].background, resolved(links.accent1, now));
  const std::vector<model::GradientStop>& stops = now.masters[0].backgroundGradient->gradient.stops;
  EXPECT_EQ(stops[0].color, resolved(links.accent1, now));
  EXPECT_EQ(stops[1].color, "#123456");
  const model::ChartView& chart = chart_of(now);
  EXPECT_EQ(chart.series[0].color, resolved(links.accent1, now));
  EXPECT_EQ(chart.series[1].color, resolved(links.accent1, before));
  EXPECT_EQ(chart.series[0].points, (std::vector<std::optional<std::string>>{std::nullopt, resolved(links.tinted, now)}));
  EXPECT_EQ(chart.combo[0].series[0].color, resolved(links.text2, now));
  EXPECT_EQ(chart.palette, *pptx::chart_style_palette(3, pptx::accent_palette(now.theme.colors), 3));

  // Undo gives back the colours and the links (run_look_steps ended on redo).
  ASSERT_NE(run(document, "history_undo").find("\"rev\""), std::string::npos);
  const model::Deck& undone = *document.deck;
  EXPECT_EQ(undone.theme, before.theme);
  EXPECT_EQ(undone.slides, before.slides);
  EXPECT_EQ(undone.layouts, before.layouts);
  EXPECT_EQ(undone.masters, before.masters);
  EXPECT_EQ(undone.slides[0].provenance->backgroundTheme, links.tinted);
  EXPECT_EQ(undone.layouts[links.layout].provenance->backgroundTheme, links.text2);
  EXPECT_EQ(undone.masters[0].provenance->backgroundTheme, links.accent1);
  EXPECT_EQ(chart_of(undone).series[0].provenance->colorTheme, links.accent1);
  EXPECT_EQ(chart_of(undone).series[0].provenance->pointThemes, chart_of(before).series[0].provenance->pointThemes);
}

// A design's own master background replaces the linked one, and the link goes
// with it; the slide's linked background follows the design's colours.
TEST(ThemeOps, DesignBackgroundDropsTheMastersLink) {
  CoreDocument document = testing::slides_document(2);
  const LinkedLooks links = link_looks(*document.deck);
  run_look_steps(document, {{"theme_apply", R"({"themeId":"berlin"})", R"("id":"berlin")"}});
  const model::Deck& now = *document.deck;
  EXPECT_EQ(now.masters[0].background, "dk2");
  EXPECT_EQ(now.masters[0].provenance->backgroundTheme, std::nullopt);
  EXPECT_EQ(now.slides[0].background, resolved(links.tinted, now));
  ASSERT_NE(run(document, "history_undo").find("\"rev\""), std::string::npos);
  EXPECT_EQ(document.deck->masters[0].provenance->backgroundTheme, links.accent1);
}

// A background set by hand is no longer the theme's: later theme changes leave it.
TEST(ThemeOps, BackgroundSetByHandLeavesTheTheme) {
  const std::string slide_id = testing::slides_document(1).deck->slides[0].id;
  const std::vector<std::pair<std::string, std::string>> edits = {
      {"slide_set_background", R"({"slideIds":[")" + slide_id + R"("],"background":"#123456"})"},
      {"slide_background_gradient",
       R"({"slideIds":[")" + slide_id + R"("],"gradient":{"angle":0,"scaled":false,"stops":[{"position":0,"color":"#123456"},{"position":100,"color":"#FFFFFF"}]}})"},
  };
  for (const auto& edit : edits) {
    SCOPED_TRACE(edit.first);
    CoreDocument copy = testing::slides_document(2);
    link_looks(*copy.deck);
    ASSERT_NE(run(copy, edit.first, edit.second).find("\"rev\""), std::string::npos);
    EXPECT_EQ(copy.deck->slides[0].provenance->backgroundTheme, std::nullopt);
    ASSERT_NE(run(copy, "theme_colors", R"({"colorsId":"blue"})").find("\"rev\""), std::string::npos);
    EXPECT_EQ(copy.deck->slides[0].background, "#123456");
  }
}

model::ThemeColorRef slot_ref(std::string_view slot, std::vector<model::ColorOp> ops) {
  return {std::string(slot), std::move(ops), std::nullopt};
}

std::string colour_of(const model::Deck& deck, const model::ThemeColorRef& ref) {
  return pptx::resolve_theme_color_ref(ref, deck.theme.colors).value_or("");
}

model::GradientStop linked_stop(const model::Deck& deck, double position, const model::ThemeColorRef& ref) {
  model::GradientStop stop{position, colour_of(deck, ref), std::nullopt, {}};
  stop.provenance->colorTheme = ref;
  return stop;
}

// A rectangle "linked" whose own fill and outline were read as the theme
// colours given.
model::ShapeElement linked_shape(const model::Deck& deck, const model::ThemeColorRef& fill,
                                 const model::ThemeColorRef& line) {
  model::ShapeElement shape;
  shape.id = "linked";
  shape.preset = "rect";
  shape.fill = colour_of(deck, fill);
  shape.provenance->themeLooks.ownFill = fill;
  shape.line = model::ShapeLine{colour_of(deck, line), 12700, "solid"};
  shape.provenance->themeLooks.ownLine = line;
  return shape;
}

// Colours a shape was written with as theme colours (its own fill and line,
// each gradient stop) follow the new theme, as a package read under it gives
// them; a colour edited since keeps its value; undo gives back the old
// colours with their links for the next change.
TEST(ThemeOps, ThemeLinkedFillLineAndStopColoursFollowTheNewTheme) {
  CoreDocument document = testing::slides_document(1);
  model::Deck& deck = *document.deck;
  const model::ThemeColorRef fill_ref = slot_ref("accent3", {{"lumMod", 40000}, {"lumOff", 60000}});
  const model::ThemeColorRef line_ref = slot_ref("accent2", {{"lumMod", 75000}});
  const model::ThemeColorRef stop_ref = slot_ref("accent1", {{"shade", 51000}, {"satMod", 130000}});
  const model::ShapeElement shape = linked_shape(deck, fill_ref, line_ref);
  model::ShapeElement edited = shape;
  edited.id = "edited";
  edited.fill = "#123456";
  model::ShapeElement gradient;
  gradient.id = "gradient";
  gradient.preset = "rect";
  gradient.gradient = model::BackgroundGradient{};
  gradient.gradient->gradient.stops = {linked_stop(deck, 0.0, stop_ref),
                                       model::GradientStop{100.0, "#2CB731", std::nullopt, {}}};
  // A diagram's drawn shape: its stop colours follow as a slide shape's do.
  model::OpaqueElement diagram;
  diagram.id = "diagram";
  diagram.part = model::OpaqueKind::Smartart;
  diagram.shapes = {gradient};
  model::PictureElement picture;
  picture.id = "picture";
  picture.line = shape.line;
  picture.provenance->themeLooks.ownLine = line_ref;
  deck.slides[0].elements.insert(deck.slides[0].elements.end(), {shape, edited, gradient, diagram, picture});
  const std::vector<model::Element> before = deck.slides[0].elements;

  run_look_steps(document, {{"theme_apply", R"({"themeId":"berlin"})", ""}});
  const model::Deck& now = *document.deck;
  ASSERT_NE(colour_of(now, fill_ref), *shape.fill);
  const std::vector<model::Element>& elements = now.slides[0].elements;
  const size_t first = elements.size() - 5;
  const auto& linked = std::get<model::ShapeElement>(elements[first]);
  EXPECT_EQ(linked.fill, colour_of(now, fill_ref));
  EXPECT_EQ(linked.line->color, colour_of(now, line_ref));
  const auto& kept = std::get<model::ShapeElement>(elements[first + 1]);
  EXPECT_EQ(kept.fill, "#123456");
  EXPECT_EQ(kept.line->color, colour_of(now, line_ref));
  for (const model::ShapeElement* stops_of : {&std::get<model::ShapeElement>(elements[first + 2]),
                                              &std::get<model::OpaqueElement>(elements[first + 3]).shapes.at(0)}) {
    const std::vector<model::GradientStop>& stops = stops_of->gradient->gradient.stops;
    EXPECT_EQ(stops[0].color, colour_of(now, stop_ref));
    EXPECT_EQ(stops[0].provenance->colorTheme, stop_ref);
    EXPECT_EQ(stops[1].color, "#2CB731");
  }
  EXPECT_EQ(std::get<model::PictureElement>(elements[first + 4]).line->color, colour_of(now, line_ref));

  ASSERT_NE(run(document, "history_undo").find("\"rev\""), std::string::npos);
  const std::vector<model::Element>& undone = document.deck->slides[0].elements;
  EXPECT_EQ(undone, before);
  const auto& restored = std::get<model::ShapeElement>(undone[first]);
  EXPECT_EQ(restored.provenance->themeLooks, shape.provenance->themeLooks);
  EXPECT_EQ(std::get<model::ShapeElement>(undone[first + 2]).gradient->gradient.stops[0].provenance->colorTheme,
            stop_ref);
}

// A fill or outline colour set by an operation is no longer the theme colour
// it was read as (a save would otherwise keep the old theme colour in the
// markup): a theme change leaves it as it was set.
TEST(ThemeOps, ColoursSetByHandDropTheirThemeLinks) {
  CoreDocument document = testing::slides_document(1);
  model::Deck& deck = *document.deck;
  const model::ThemeColorRef ref = slot_ref("accent3", {{"lumMod", 75000}});
  const model::ShapeElement shape = linked_shape(deck, ref, ref);
  deck.slides[0].elements.push_back(shape);
  const std::string same = "#0A0B0C";
  const std::string answer = run(document, "element_update",
                                 R"({"slideId":")" + deck.slides[0].id + R"(","elementId":"linked","fill":")" + same +
                                     R"(","line":{"color":")" + same + R"("}})");
  ASSERT_NE(answer.find("\"rev\""), std::string::npos) << answer;
  const auto& set = std::get<model::ShapeElement>(document.deck->slides[0].elements.back());
  EXPECT_FALSE(set.provenance->themeLooks.ownFill);
  EXPECT_FALSE(set.provenance->themeLooks.ownLine);
  run(document, "theme_apply", R"({"themeId":"berlin"})");
  const auto& after = std::get<model::ShapeElement>(document.deck->slides[0].elements.back());
  EXPECT_EQ(after.fill, same);
  EXPECT_EQ(after.line->color, same);
}

// Table style fills linked to the theme follow the new theme and colour map
// as the styles read again under them would; a colour that no longer is what
// the old theme gave, or one without a link, stays. Undo gives back the fills
// with their links.
TEST(ThemeOps, TableStyleFillsFollowTheNewTheme) {
  CoreDocument document = testing::slides_document(1);
  model::Deck& deck = *document.deck;
  const model::ThemeColors old_colors = deck.theme.colors;
  auto linked = [&old_colors](model::ThemeColorRef ref, bool resolved) {
    model::StyleFill fill;
    fill.color = resolved ? *pptx::resolve_theme_color_ref(ref, old_colors) : ref.slot;
    fill.provenance->colorTheme = std::move(ref);
    model::TableStylePart part;
    part.fill = std::move(fill);
    return part;
  };
  const model::ThemeColorRef tint{"accent1", {{"tint", 20000}}, std::nullopt};
  const model::ThemeColorRef bg1{"lt1", {}, "bg1"};
  model::TableStyle style;
  style.id = "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}";
  style.name = "Medium Style 2 - Accent 1";
  style.background = linked({"dk1", {{"lumMod", 75000}}, "tx1"}, true).fill;
  style.parts.wholeTbl = linked(tint, true);
  style.parts.band1H = linked(tint, true);
  style.parts.band1H->fill->color = "#010203";
  style.parts.firstRow = linked({"accent2", {}, std::nullopt}, false);
  style.parts.lastRow = linked(bg1, false);
  style.parts.band2H.emplace().fill = model::StyleFill{"#D0D8E8", std::nullopt, {}};
  deck.tableStyles = {style};

  run_look_steps(document, {{"theme_apply", R"({"themeId":"berlin"})", ""}});
  const model::Deck& now = *document.deck;
  const model::ColorMapping mapping = catalogue::master_color_map(now, &now.masters.front());
  ASSERT_EQ(mapping.bg1, "dk1");
  const model::TableStyle& got = now.tableStyles.at(0);
  auto expect_fill = [](const std::optional<model::TableStylePart>& part, const std::optional<std::string>& color,
                        const std::optional<model::ThemeColorRef>& link) {
    ASSERT_TRUE(part && part->fill);
    EXPECT_EQ(part->fill->color, color);
    EXPECT_EQ(part->fill->provenance->colorTheme, link);
  };
  ASSERT_NE(now.theme.colors.accent1, old_colors.accent1);
  expect_fill(got.parts.wholeTbl, pptx::resolve_theme_color_ref(tint, now.theme.colors), tint);
  expect_fill(got.parts.band1H, "#010203", tint);
  expect_fill(got.parts.firstRow, "accent2", model::ThemeColorRef{"accent2", {}, std::nullopt});
  expect_fill(got.parts.lastRow, "dk1", model::ThemeColorRef{"dk1", {}, "bg1"});
  expect_fill(got.parts.band2H, "#D0D8E8", std::nullopt);
  const model::ThemeColorRef tx1_now{mapping.tx1, {{"lumMod", 75000}}, "tx1"};
  ASSERT_TRUE(got.background);
  EXPECT_EQ(got.background->color, pptx::resolve_theme_color_ref(tx1_now, now.theme.colors));
  EXPECT_EQ(got.background->provenance->colorTheme, tx1_now);

  ASSERT_NE(run(document, "history_undo").find("\"rev\""), std::string::npos);
  const model::TableStyle& undone = document.deck->tableStyles.at(0);
  EXPECT_EQ(undone, style);
  EXPECT_EQ(undone.parts.lastRow->fill->provenance->colorTheme, bg1);
  EXPECT_EQ(undone.background->provenance->colorTheme, style.background->provenance->colorTheme);
}

// A deck whose second master draws with a theme of its own (other colours
// and fonts), on a layout that a slide uses; the first master has a dark
// colour map of its own.
struct TwoThemes {
  CoreDocument document = testing::slides_document(2);
  model::Theme spare_theme;
  model::Master spare;
  model::Layout spare_layout;

  TwoThemes() {
    model::Deck& deck = *document.deck;
    spare_theme = deck.theme;
    spare_theme.id = "spare-theme";
    spare_theme.name = "Spare";
    spare_theme.colors.accent1 = "#C82323";
    spare_theme.fonts.major = "Georgia";
    spare_theme.fonts.minor = "Verdana";
    deck.masterThemes.push_back(spare_theme);
    spare = deck.masters.front();
    spare.id = "spare";
    spare.themeId = spare_theme.id;
    spare.name = "Spare master";
    // Its text styles name the theme's fonts, and show its own theme's.
    for (auto* list : {&spare.textStyles.title, &spare.textStyles.body, &spare.textStyles.other}) {
      for (model::LevelStyle& level : *list) {
        if (!level.provenance->fontTheme) continue;
        level.font = *level.provenance->fontTheme == model::ThemeFontSlot::Major ? spare_theme.fonts.major
                                                                                 : spare_theme.fonts.minor;
      }
    }
    deck.masters.push_back(spare);
    spare_layout = deck.layouts.front();
    spare_layout.id = "spare-layout";
    spare_layout.masterId = "spare";
    deck.layouts.push_back(spare_layout);
    deck.masters.front().colorMap = model::ColorMapping{"dk1", "lt1", "dk2", "lt2"};
  }
};

// An edit of the deck theme's own fonts or colours reaches the masters on it
// alone: a master on a theme of its own keeps it, record and all, the master
// themes stay, and the colour map of the master on the deck theme stays.
// Undo gives everything back.
TEST(ThemeOps, FontAndColourEditsKeepEveryMastersOwnTheme) {
  const std::string replace = R"({"from":")" + TwoThemes().document.deck->theme.fonts.minor + R"(","to":"Tahoma"})";
  for (const LookStep& step : std::vector<LookStep>{{"theme_fonts", R"({"fontsId":"arial"})", ""},
                                                     {"theme_colors", R"({"colorsId":"blue"})", ""},
                                                     {"fonts_replace", replace, ""}}) {
    TwoThemes two;
    const model::Deck before = *two.document.deck;
    run_look_steps(two.document, {step});
    const model::Deck& now = *two.document.deck;
    ASSERT_FALSE(now.theme == before.theme) << step.op;
    EXPECT_EQ(now.masterThemes, before.masterThemes) << step.op;
    ASSERT_EQ(now.masters.size(), 2u) << step.op;
    EXPECT_EQ(now.masters[1], two.spare) << step.op;
    EXPECT_EQ(now.masters[0].colorMap, before.masters[0].colorMap) << step.op;
    EXPECT_EQ(model::theme_of(now, &now.masters[1]), two.spare_theme) << step.op;
    ASSERT_NE(run(two.document, "history_undo").find("\"rev\""), std::string::npos) << step.op;
    EXPECT_EQ(two.document.deck->theme, before.theme) << step.op;
    EXPECT_EQ(two.document.deck->masters, before.masters) << step.op;
  }
}

// A text box read from a package draws with the theme of its slide's master,
// and with the font the presentation's default text style names when it names
// one. A new text box takes the body font of the first master's theme,
// whatever the slide and the default text style.
TEST(ThemeOps, TextBoxesInheritTheFontsOfTheirMastersThemeAndDefaultTextStyle) {
  TwoThemes two;
  model::Deck& deck = *two.document.deck;
  const std::string first_layout = deck.layouts.front().id;
  const auto read_font = [&deck](std::string_view layout) {
    return text_box_style(deck, layout, std::nullopt).fontFamily;
  };
  const auto new_font = [&deck](std::string_view layout) {
    return resolve_text_style(deck, PlaceholderRef{layout, 0, std::nullopt}).fontFamily;
  };
  EXPECT_EQ(read_font("spare-layout"), "Verdana");
  EXPECT_EQ(read_font(first_layout), deck.theme.fonts.minor);
  testing::set_default_text_style(deck, R"(<a:defRPr><a:latin typeface="+mj-lt"/></a:defRPr>)");
  EXPECT_EQ(read_font("spare-layout"), "Georgia");
  testing::set_default_text_style(deck, R"(<a:defRPr><a:latin typeface="Comic Sans MS"/></a:defRPr>)");
  EXPECT_EQ(read_font(first_layout), "Comic Sans MS");
  for (std::string_view layout : {std::string_view("spare-layout"), std::string_view(first_layout)}) {
    EXPECT_EQ(new_font(layout), deck.theme.fonts.minor) << layout;
  }
}

// The shapes of layouts and masters follow the theme colours they were read
// with, where they still show them, and the theme fonts their runs name, as
// their parts read back under the new theme; a colour set by hand stays.
// Undo gives them back.
TEST(ThemeOps, LayoutAndMasterShapesFollowTheTheme) {
  CoreDocument document = testing::slides_document(1);
  model::Deck& deck = *document.deck;
  const model::ThemeColorRef accent1 = slot_ref("accent1", {});
  model::ShapeElement linked;
  linked.id = "linked";
  linked.preset = "rect";
  linked.fill = colour_of(deck, accent1);
  linked.provenance->themeLooks.ownFill = accent1;
  linked.text = "x";
  model::TextRun run_of_theme{"x"};
  run_of_theme.font = deck.theme.fonts.minor;
  run_of_theme.fontTheme = model::ThemeFontSlot::Minor;
  linked.runs = {run_of_theme};
  model::ShapeElement fixed = linked;
  fixed.id = "fixed";
  fixed.fill = "#123456";
  deck.layouts.front().elements = {linked, fixed};
  deck.masters.front().elements = {linked};
  const model::Deck before = deck;

  run_look_steps(document, {{"theme_apply", R"({"themeId":"berlin"})", ""}});
  const model::Deck& now = *document.deck;
  ASSERT_NE(colour_of(now, accent1), *linked.fill);
  for (const std::vector<model::Element>* elements : {&now.layouts.front().elements, &now.masters.front().elements}) {
    const auto& shape = std::get<model::ShapeElement>(elements->front());
    EXPECT_EQ(shape.fill, colour_of(now, accent1));
    EXPECT_EQ(shape.runs.at(0).font, now.theme.fonts.minor);
  }
  EXPECT_EQ(std::get<model::ShapeElement>(now.layouts.front().elements.at(1)).fill, "#123456");

  ASSERT_NE(run(document, "history_undo").find("\"rev\""), std::string::npos);
  EXPECT_EQ(document.deck->layouts, before.layouts);
  EXPECT_EQ(document.deck->masters, before.masters);
}

// Whether a provenance holds no record of its own: read through a const view,
// it gives the one record of defaults every such provenance shares.
template <class T>
bool holds_none(const model::Provenance<T>& provenance) {
  static const model::Provenance<T> none;
  return &*provenance == &*none;
}

// A theme edit reads the links of runs, gradient stops and elements without
// giving those that hold none a record of their own: a deck made in the
// session holds as little after a design as before it.
TEST(ThemeOps, ThemeEditsGiveRecordsThatHoldNoProvenanceNone) {
  model::Element text = testing::text_box("slide2-9", "Hello");
  std::get<model::TextElement>(text).runs = {model::TextRun{"Hello"}};
  model::Element shape = testing::shape("slide2-8", "Hi");
  auto& drawn = std::get<model::ShapeElement>(shape);
  drawn.runs = {model::TextRun{"Hi"}};
  drawn.gradient = model::BackgroundGradient{};
  drawn.gradient->gradient.stops = {model::GradientStop{0.0, "#112233"}, model::GradientStop{1.0, "#445566"}};
  for (const auto& [op, params] : {std::pair{"theme_apply", R"({"themeId":"berlin"})"},
                                   std::pair{"theme_colors", R"({"colorsId":"blue"})"},
                                   std::pair{"theme_fonts", R"({"fontsId":"arial"})"}}) {
    SCOPED_TRACE(op);
    CoreDocument document = testing::edit_document({text, shape});
    testing::run_value(document, op, params);
    const model::Slide& slide = document.deck->slides.at(0);
    const auto& edited_text = std::get<model::TextElement>(slide.elements.at(slide.elements.size() - 2));
    const auto& edited_shape = std::get<model::ShapeElement>(slide.elements.back());
    EXPECT_TRUE(holds_none(edited_text.provenance));
    EXPECT_TRUE(holds_none(edited_shape.provenance));
    for (const model::TextRun& r : edited_text.runs) EXPECT_TRUE(holds_none(r.provenance));
    for (const model::TextRun& r : edited_shape.runs) EXPECT_TRUE(holds_none(r.provenance));
    for (const model::GradientStop& stop : edited_shape.gradient->gradient.stops) EXPECT_TRUE(holds_none(stop.provenance));
  }
}

}  // namespace
}  // namespace slides::document
