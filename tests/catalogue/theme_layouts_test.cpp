/*
 * Checks how layout texts in JSON are read into a catalogue, how a design's ink is found for a
 * placeholder, and how the stored layouts become model layouts. Some tests read the built-in
 * texts; the others share one small catalogue made from the probe text below, built at first use
 * and then left unchanged. An ink is found by design, then by layout name and type, then by place,
 * and a theme's colours turn it into a colour text.
 */
#include "catalogue/theme_layouts.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace slides::catalogue {
namespace {

using model::PlaceholderKind;

// Each oddity here serves a case below: two layouts share a name but just one has a type, two
// subtitles differ in idx, the master has no subtitle or date, and a box is written once as an
// array and once as an object.
const DesignLayoutText kTexts[] = {
    {"probe", R"({
      "master": {"title": {"ink": {"slot": "tx1"}},
                 "body": {"box": [1, 2, 3, 4], "size": 20, "ink": {"slot": "accent1", "ops": [{"op": "lumMod", "value": 50000}]}},
                 "number": {"ink": {"rgb": "#FFFFFF"}}},
      "textStyles": "<p:txStyles/>",
      "layouts": [
        {"name": "Title Slide", "type": "title", "places": [
          {"kind": "title", "idx": 0, "ink": {"rgb": "#112233"}},
          {"kind": "subtitle", "idx": 1, "ink": {"slot": "accent2"}},
          {"kind": "subtitle", "idx": 7, "ink": {"rgb": "#445566"}}]},
        {"name": "Title Slide", "places": [{"kind": "title", "idx": 0, "ink": {"rgb": "#778899"}}]},
        {"name": "Drawn", "type": "obj", "drawn": true, "background": "accent1",
         "backgroundOps": [{"op": "lumMod", "value": 50000}],
         "colorMap": {"bg1": "dk1", "tx1": "lt1", "bg2": "dk2", "tx2": "lt2"},
         "places": [{"kind": "body", "idx": 1, "box": {"x": 5, "y": 6, "width": 7, "height": 8}, "size": 18,
                     "align": "center", "anchor": "bottom", "ink": {"rgb": "#000000"}}]}]
    })"}};

const ThemeLayoutCatalogue& probe_catalogue() {
  // A function-local static is built on the first call and lives to the end of the program, so
  // references into it stay valid across tests.
  static const ThemeLayoutCatalogue catalogue = read_layout_catalogue(kTexts);
  return catalogue;
}

// Sets the name and the type, the two fields by which a layout is matched to a design's layout.
model::Layout layout_named(std::string name, std::optional<std::string> type) {
  model::Layout layout;
  layout.name = std::move(name);
  layout.layoutType = std::move(type);
  return layout;
}

// Fills the slots these tests resolve and leaves the others at their defaults.
model::ThemeColors colors() {
  model::ThemeColors c;
  c.dk1 = "#000000";
  c.lt1 = "#FFFFFF";
  c.accent1 = "#4472C4";
  c.accent2 = "#ED7D31";
  return c;
}

TEST(ThemeLayoutCatalogue, EveryBuiltinTextReads) {
  for (const DesignLayoutText& design : design_layout_texts()) {
    auto set = read_theme_layout_set_text(design.text);
    // The message after << is evaluated only when the check fails, so error() is not called on a
    // set that was read.
    EXPECT_TRUE(set.ok()) << design.key << ": " << set.error().message;
  }
  // The catalogue is keyed by design, so equal sizes also show that no two texts share a key.
  EXPECT_EQ(theme_layout_catalogue().size(), design_layout_texts().size());
}

TEST(ThemeLayoutCatalogue, OfficeThemeGivesTheStandardLayoutsAndMasterInks) {
  const auto& set = theme_layout_catalogue().at("office-theme");
  // Guards the index 4 used below.
  ASSERT_EQ(set.layouts.size(), 11u);
  EXPECT_EQ(set.layouts[4].name, "Comparison");
  EXPECT_EQ(set.layouts[4].type, std::optional<std::string>("twoTxTwoObj"));
  EXPECT_EQ(set.master.size(), 5u);
  EXPECT_EQ(design_master_ink("office-theme", PlaceholderKind::Footer),
            DesignInk(model::ThemeColorRef{"dk1", {{"tint", 82000}}, std::nullopt}));
  EXPECT_EQ(design_master_ink("office-theme", PlaceholderKind::Picture),
            DesignInk(model::ThemeColorRef{"dk1", {}, std::nullopt}));
  // The title place of "Title Slide" has no ink of its own; a layout of
  // another type matches no design layout.
  EXPECT_FALSE(theme_design_place("office-theme", layout_named("Title Slide", "title"), 0, PlaceholderKind::Title));
  EXPECT_FALSE(theme_design_place("office-theme", layout_named("Title Slide", "obj"), 0, PlaceholderKind::Title));
  // A layout can be known although its title place yields no ink, so the two questions have
  // separate answers.
  EXPECT_TRUE(design_has_layout("office-theme", layout_named("Title Slide", "title")));
  EXPECT_FALSE(design_has_layout("no-such-design", layout_named("Title Slide", "title")));
  EXPECT_FALSE(design_format_scheme_text("office-theme").has_value());
  EXPECT_FALSE(design_text_styles_text("no-such-design").has_value());
}

TEST(ThemeLayoutCatalogue, TextsReadWithNothingButWhiteSpaceAfter) {
  // White space is accepted on both sides of the object, but any other text after it is an error,
  // and so is a missing "master".
  EXPECT_TRUE(read_theme_layout_set_text(" {\"master\":{},\"layouts\":[]} \n\t").ok());
  EXPECT_FALSE(read_theme_layout_set_text("{\"master\":{},\"layouts\":[]} x").ok());
  EXPECT_FALSE(read_theme_layout_set_text("{\"layouts\":[]}").ok());
}

TEST(ThemeDesignPlace, MatchesByNameTypeIdxAndKind) {
  const auto& cat = probe_catalogue();
  struct Case {
    const char* label;
    model::Layout layout;
    std::uint32_t idx;
    PlaceholderKind kind;
    std::optional<DesignInk> expected;
  };
  // The place with the same idx and kind wins, so 7 gives "#445566". With idx 9 no place fits and
  // the first of the kind is taken, which is accent2. A layout without a type matches the untyped
  // entry and not the typed one of the same name. The drawn layout gives nothing, although its
  // body place has idx 1 and an ink.
  const Case cases[] = {
      {"idx and kind", layout_named("Title Slide", "title"), 7, PlaceholderKind::Subtitle,
       DesignInk(std::string("#445566"))},
      {"kind alone", layout_named("Title Slide", "title"), 9, PlaceholderKind::Subtitle,
       DesignInk(model::ThemeColorRef{"accent2", {}, std::nullopt})},
      {"untyped layout of the same name", layout_named("Title Slide", std::nullopt), 0, PlaceholderKind::Title,
       DesignInk(std::string("#778899"))},
      {"type differs", layout_named("Title Slide", "obj"), 0, PlaceholderKind::Title, std::nullopt},
      {"no place of the kind", layout_named("Title Slide", "title"), 0, PlaceholderKind::Body, std::nullopt},
      {"drawn layout", layout_named("Drawn", "obj"), 1, PlaceholderKind::Body, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(theme_design_place(cat, "probe", c.layout, c.idx, c.kind), c.expected) << c.label;
  }
  EXPECT_FALSE(theme_design_place(cat, "absent", layout_named("Title Slide", "title"), 0, PlaceholderKind::Title));
  // A drawn layout still counts as present in the design; it just supplies no ink. Without its
  // type it is not found.
  EXPECT_TRUE(design_has_layout(cat, "probe", layout_named("Drawn", "obj")));
  EXPECT_FALSE(design_has_layout(cat, "probe", layout_named("Drawn", std::nullopt)));
}

TEST(ThemeDesignPlace, MasterInksAndResolvedColours) {
  const auto& cat = probe_catalogue();
  // The probe master has no subtitle, so the body's ink stands in, transforms included. A date has
  // no such substitute and gives nothing.
  EXPECT_EQ(design_master_ink(cat, "probe", PlaceholderKind::Subtitle),
            DesignInk(model::ThemeColorRef{"accent1", {{"lumMod", 50000}}, std::nullopt}));
  EXPECT_EQ(design_master_ink(cat, "probe", PlaceholderKind::Number), DesignInk(std::string("#FFFFFF")));
  EXPECT_FALSE(design_master_ink(cat, "probe", PlaceholderKind::Date));
  EXPECT_FALSE(design_master_ink(cat, "absent", PlaceholderKind::Title));

  model::Theme theme;
  // The theme's id selects the design in the catalogue, and its colours resolve the slot: accent2
  // becomes "#ED7D31", while an rgb ink passes through unchanged.
  theme.id = "probe";
  theme.colors = colors();
  EXPECT_EQ(design_place_color(cat, theme, layout_named("Title Slide", "title"), 1, PlaceholderKind::Subtitle),
            std::optional<std::string>("#ED7D31"));
  EXPECT_EQ(design_place_color(cat, theme, layout_named("Title Slide", "title"), 0, PlaceholderKind::Title),
            std::optional<std::string>("#112233"));
  EXPECT_FALSE(design_place_color(cat, theme, layout_named("Drawn", "obj"), 1, PlaceholderKind::Body));
}

TEST(ThemeLayoutsToLayouts, CarriesPlacesBackgroundsAndColourMaps) {
  const auto& set = probe_catalogue().at("probe");
  // The result keeps the order of the set. The master id is copied into each layout, and the
  // layout ids are left empty.
  auto layouts = theme_layouts_to_layouts(set.layouts, "m7", colors());
  ASSERT_EQ(layouts.size(), 3u);
  for (const auto& layout : layouts) {
    EXPECT_TRUE(layout.id.empty());
    EXPECT_EQ(layout.masterId, "m7");
    EXPECT_TRUE(layout.elements.empty());
  }
  EXPECT_EQ(layouts[0].layoutType, std::optional<std::string>("title"));
  EXPECT_EQ(layouts[0].placeholders.size(), 3u);
  EXPECT_FALSE(layouts[0].background.has_value());
  const auto& drawn = layouts[2];
  // Must hold before the background is read through the optional.
  ASSERT_TRUE(drawn.background.has_value());
  EXPECT_NE(*drawn.background, "#4472C4");  // darkened by the transform
  EXPECT_EQ(drawn.background->size(), 7u);
  ASSERT_TRUE(drawn.colorMap.has_value());
  EXPECT_EQ(drawn.colorMap->bg1, "dk1");
  ASSERT_EQ(drawn.placeholders.size(), 1u);
  const auto& body = drawn.placeholders[0];
  // The object form of the box gives x, y, width and height in that order; the text states no
  // rotation, so it is 0.
  EXPECT_EQ(body.transform, (model::Transform{5, 6, 7, 8, 0.0}));
  EXPECT_EQ(body.fontSize, 18.0);
  EXPECT_EQ(body.align, model::ParagraphAlign::Center);
  EXPECT_EQ(body.anchor, model::TextAnchor::Bottom);
  EXPECT_EQ(body.kind, PlaceholderKind::Body);
}

}  // namespace
}  // namespace slides::catalogue
