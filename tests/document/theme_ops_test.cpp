#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "catalogue/color_maps.h"
#include "document/binding.h"
#include "document/resolved_style.h"
#include "default_text_style_fixture.h"
#include "document_fixture.h"
#include "edit_fixture.h"
#include "looks_fixture.h"
#include "pptx/read/chart.h"
#include "pptx/read/run_props.h"
#include "pptx/read/style_sources.h"

namespace slides::document {
namespace {

using testing::LookStep;
using testing::run;
using testing::run_look_steps;

constexpr std::string_view kNoVariant =
    "unknown-theme-variant: no variant {} of theme office-2013-2022-theme in the built-in catalog";

TEST(ThemeOps, RefusalsLeaveTheDeckAsItWas) {
  CoreDocument document = testing::slides_document(2);
  run_look_steps(document, {
      {"theme_apply", "{}", "invalid-params: themeId must be a string"},
      {"theme_apply", R"({"themeId":null})", "invalid-params: themeId must be a string"},
      {"theme_apply", R"({"themeId":7})", "invalid-params: themeId must be a string"},
      {"theme_apply", R"({"themeId":"Berlin"})", "unknown-theme: no theme Berlin in the built-in catalog"},
      {"theme_fonts", R"({"fontsId":[]})", "invalid-params: fontsId must be a string"},
      {"theme_fonts", R"({"fontsId":"comic"})", "unknown-font-scheme: no font scheme comic in the built-in catalog"},
      {"theme_colors", "{}", "invalid-params: colorsId must be a string"},
      {"theme_colors", R"({"colorsId":"mauve"})",
       "unknown-color-scheme: no colour scheme mauve in the built-in catalog"},
      {"theme_variant_apply", R"({"variant":2.5})", "invalid-params: variant must be an integer"},
      {"theme_variant_apply", R"({"variant":"2"})", "invalid-params: variant must be an integer"},
      {"theme_variant_apply", "{}", "invalid-params: variant must be an integer"},
      {"theme_variant_apply", R"({"variant":0})", fill(kNoVariant, 0)},
      {"theme_variant_apply", R"({"variant":-2})", fill(kNoVariant, -2)},
      {"theme_variant_apply", R"({"variant":5})", fill(kNoVariant, 5)},
      {"background_apply", R"({"style":"3"})", "invalid-params: style must be an integer"},
      {"background_apply", R"({"style":2.5})", "invalid-params: style must be an integer"},
      {"background_apply", "{}", "invalid-params: style must be an integer"},
      {"background_apply", R"({"style":13})", "unknown-background-style: no background style 13: the menu has 12"},
      {"background_apply", R"({"style":0})", "unknown-background-style: no background style 0: the menu has 12"},
      {"background_apply", R"({"style":-2})", "unknown-background-style: no background style -2: the menu has 12"},
      {"fonts_replace", R"({"from":"Calibri","to":"   "})", "invalid-params: from and to must be non-empty font names"},
      {"fonts_replace", R"({"from":12,"to":"Arial"})", "invalid-params: from and to must be non-empty font names"},
      // A package takes such a typeface for the theme's major or minor font.
      {"fonts_replace", R"({"from":"Calibri","to":"+mj-lt"})", "invalid-params: from and to must be non-empty font names"},
  });
  document.deck->theme.id = "read-from-a-package";
  run_look_steps(document, {
      {"theme_variant_apply", R"({"variant":1})",
       "unknown-theme-variant: no variant 1 of theme read-from-a-package in the built-in catalog"},
      {"background_apply", R"({"style":3})",
       "no-background-styles: theme read-from-a-package is not in the built-in catalog: its background fill "
       "styles are not read"},
  });
}

TEST(ThemeOps, ChangesAreOneStepAndTheSameRequestAgainChangesNothing) {
  CoreDocument document = testing::slides_document(3);
  run_look_steps(document, {
      {"theme_apply", R"({"themeId":"office-2013-2022-theme"})", "same"},
      {"theme_fonts", R"({"fontsId":"office-2013-2022-theme"})", "same"},
      {"theme_colors", R"({"colorsId":"office-2013-2022-theme"})", "same"},
      {"theme_variant_apply", R"({"variant":1})", "same"},
      {"theme_variant_apply", R"({"variant":2.0})", R"("variant":2)"},
      {"theme_variant_apply", R"({"variant":2})", "same"},
      {"theme_variant_apply", R"({"variant":4})", R"("variant":4)"},
      {"theme_fonts", R"({"fontsId":"arial"})", R"("fontsId":"arial")"},
      {"theme_fonts", R"({"fontsId":"arial"})", "same"},
      {"theme_colors", R"({"colorsId":"blue"})", R"("colorsId":"blue")"},
      {"theme_colors", R"({"colorsId":"office-2013-2022-theme"})", R"("colorsId":"office-2013-2022-theme")"},
      {"background_apply", R"({"style":6})", R"("backgroundStyle":6)"},
      {"background_apply", R"({"style":6.0})", "same"},
      {"fonts_replace", R"({"from":"Arial","to":"Arial"})", "same"},
      {"fonts_replace", R"({"from":"Nowhere","to":"Arial"})", "same"},
      {"fonts_replace", R"({"from":"Arial","to":"Georgia"})", R"("major":"Georgia","minor":"Georgia")"},
      {"theme_apply", R"({"themeId":"berlin"})", R"("id":"berlin")"},
      {"theme_apply", R"({"themeId":"office-theme"})", R"("id":"office-theme")"},
  });
}

// theme_apply and one undo give back every master, layout and slide look byte
// for byte; a master that is not in use keeps its record and its theme.
TEST(ThemeOps, ThemeApplyRebuildsTheMasterInUseAndUndoRestoresEverything) {
  CoreDocument document = testing::slides_document(3);
  model::Deck& deck = *document.deck;
  model::LevelStyle title_level;
  title_level.size = 44;
  title_level.align = model::ParagraphAlign::Center;
  deck.masters.front().textStyles.title = {title_level};
  model::Master spare = deck.masters.front();
  spare.id = "spare";
  spare.themeId = "spare-theme";
  deck.masters.push_back(spare);
  model::Theme spare_theme = deck.theme;
  spare_theme.id = "spare-theme";
  deck.masterThemes.push_back(spare_theme);
  model::Layout spare_layout = deck.layouts.front();
  spare_layout.id = "spare-layout";
  spare_layout.masterId = "spare";
  deck.layouts.push_back(spare_layout);
  const size_t layouts = deck.layouts.size();

  run_look_steps(document, {{"theme_apply", R"({"themeId":"office-theme"})", R"("id":"office-theme")"}});
  const model::Deck& now = *document.deck;
  EXPECT_EQ(now.theme.id, "office-theme");
  ASSERT_EQ(now.masters.size(), 2u);
  // The rebuilt master and its layouts go after the kept ones.
  EXPECT_EQ(now.masters[0], spare);
  EXPECT_EQ(now.masters[1].themeId, "office-theme");
  EXPECT_EQ(now.masters[1].background, "lt1");
  ASSERT_EQ(now.masterThemes.size(), 1u);
  EXPECT_EQ(now.masterThemes[0], spare_theme);
  EXPECT_EQ(now.layouts.front(), spare_layout);
  EXPECT_GE(now.layouts.size(), layouts);
  for (const model::Slide& slide : now.slides) {
    bool found = false;
    for (const model::Layout& layout : now.layouts) found = found || layout.id == slide.layoutId;
    EXPECT_TRUE(found) << slide.layoutId;
  }
  // The rebuilt master's layouts show the look its text styles give, as they read back.
  for (const model::Layout& layout : now.layouts) {
    if (layout.masterId != now.masters[1].id) continue;
    for (const model::Placeholder& placeholder : layout.placeholders) {
      if (placeholder.kind != model::PlaceholderKind::Title) continue;
      EXPECT_TRUE(placeholder.fontSize && placeholder.align) << layout.id;
    }
  }
}

// A design whose layouts the catalogue does not hold keeps the deck's layouts
// and takes the design's colours, fonts and background.
TEST(ThemeOps, DesignWithoutLayoutsKeepsTheLayouts) {
  CoreDocument document = testing::slides_document(2);
  const std::vector<model::Layout> layouts = document.deck->layouts;
  run_look_steps(document, {{"theme_apply", R"({"themeId":"berlin"})", R"("background":"dk2")"}});
  EXPECT_EQ(document.deck->layouts.size(), layouts.size());
  for (size_t i = 0; i < layouts.size(); ++i) EXPECT_EQ(document.deck->layouts[i].id, layouts[i].id);
  EXPECT_EQ(document.deck->masters[0].name, document.deck->theme.name);
  EXPECT_FALSE(document.deck->masters[0].backgroundStyle);
}

// Text that still shows what the old theme gave it follows the new theme; a
// colour or font set by hand stays.
TEST(ThemeOps, InheritedLooksFollowAndOwnLooksStay) {
  CoreDocument document = testing::slides_document(1);
  model::Slide& slide = document.deck->slides[0];
  ASSERT_GE(slide.elements.size(), 2u);
  auto& title = std::get<model::TextElement>(slide.elements[0]);
  auto& subtitle = std::get<model::TextElement>(slide.elements[1]);
  const std::string old_font = title.style.fontFamily;
  subtitle.style.color = "#123456";
  subtitle.style.fontFamily = "Hand Picked";
  // As runs that state them by value are read.
  subtitle.provenance->stated.colorByValue = true;
  subtitle.provenance->stated.fontByValue = true;
  run_look_steps(document, {{"theme_apply", R"({"themeId":"berlin"})", ""}});
  const auto& new_title = std::get<model::TextElement>(document.deck->slides[0].elements[0]);
  const auto& new_subtitle = std::get<model::TextElement>(document.deck->slides[0].elements[1]);
  EXPECT_EQ(new_title.style.fontFamily, document.deck->theme.fonts.major);
  EXPECT_NE(new_title.style.fontFamily, old_font);
  EXPECT_EQ(new_subtitle.style.color, "#123456");
  EXPECT_EQ(new_subtitle.style.fontFamily, "Hand Picked");
}

// Slides on one layout share what their bindings give, but not across colour
// maps: of two slides on the title layout, the one with a colour map of its
// own shows after a design what it shows on its own, and the other what a
// slide without one shows.
TEST(ThemeOps, SlidesOfOneLayoutFollowTheDesignEachUnderItsOwnColourMap) {
  // The light mapping, where the dark design maps the text to a light colour.
  const model::ColorMapping swapped{"lt1", "dk1", "lt2", "dk2"};
  const auto texts_after_design = [&](const std::vector<bool>& mapped) {
    CoreDocument document = testing::slides_document(1);
    for (size_t i = 1; i < mapped.size(); ++i) run(document, "slide_duplicate", R"({"slideId":"slide2"})");
    model::Deck& deck = *document.deck;
    for (size_t i = 0; i < mapped.size(); ++i) {
      if (mapped[i]) deck.slides[i].colorMap = swapped;
    }
    run(document, "theme_apply", R"({"themeId":"berlin"})");
    std::vector<std::vector<model::TextStyle>> styles;
    for (const model::Slide& slide : document.deck->slides) {
      std::vector<model::TextStyle>& of_slide = styles.emplace_back();
      for (const model::Element& element : slide.elements) {
        if (const auto* text = std::get_if<model::TextElement>(&element)) of_slide.push_back(text->style);
      }
    }
    return styles;
  };
  const auto both = texts_after_design({false, true});
  const auto plain = texts_after_design({false});
  const auto mapped = texts_after_design({true});
  ASSERT_EQ(both.size(), 2u);
  ASSERT_EQ(plain.size(), 1u);
  ASSERT_EQ(mapped.size(), 1u);
  ASSERT_FALSE(plain[0].empty());
  // The fixture shows the fault: the two maps give the texts other looks.
  ASSERT_NE(plain[0], mapped[0]);
  EXPECT_EQ(both[0], plain[0]);
  EXPECT_EQ(both[1], mapped[0]);
}

// A text colour linked to the theme by a scheme name (tx1) follows the new
// mapping as well as the new colours: under a dark design tx1 is lt1.
TEST(ThemeOps, ThemeLinkedTextColoursFollowTheNewMapping) {
  CoreDocument document = testing::slides_document(1);
  auto& subtitle = std::get<model::TextElement>(document.deck->slides[0].elements[1]);
  const model::ThemeColorRef tx1{.slot = "dk1", .scheme = "tx1"};
  subtitle.style.colorTheme = tx1;
  subtitle.style.color = *pptx::resolve_theme_color_ref(tx1, document.deck->theme.colors);
  run_look_steps(document, {{"theme_apply", R"({"themeId":"berlin"})", ""}});
  const model::Deck& deck = *document.deck;
  const auto& now = std::get<model::TextElement>(deck.slides[0].elements[1]);
  const model::ColorMapping mapping = catalogue::effective_color_map(deck, deck.slides[0].layoutId, std::nullopt);
  ASSERT_EQ(mapping.tx1, "lt1");
  ASSERT_TRUE(now.style.colorTheme);
  EXPECT_EQ(now.style.colorTheme->slot, "lt1");
  EXPECT_EQ(now.style.color, deck.theme.colors.lt1);
}

// A text box stating no colour of its own, where the presentation's default
// text style names its colour (tx1), shows the new theme's tx1 after a dark
// design with its link, as a read of its saved slide gives it; with no link
// once the default style names none.
TEST(ThemeOps, TextBoxesKeepTheColourLinkTheyInherit) {
  for (const bool named : {true, false}) {
    SCOPED_TRACE(named ? "tx1 named" : "none named");
    CoreDocument document = testing::slides_document(1);
    model::Slide& slide = document.deck->slides[0];
    if (named) {
      testing::set_default_text_style(*document.deck,
                                      R"(<a:defRPr><a:solidFill><a:schemeClr val="tx1"/></a:solidFill></a:defRPr>)");
    }
    model::TextElement box;
    box.id = "box";
    box.text = "a box";
    box.style = text_box_style(*document.deck, slide);
    slide.elements.push_back(box);
    run_look_steps(document, {{"theme_apply", R"({"themeId":"berlin"})", ""}});
    const model::Deck& deck = *document.deck;
    const auto& now = std::get<model::TextElement>(deck.slides[0].elements.back());
    const model::TextStyle inherited = text_box_style(deck, deck.slides[0]);
    EXPECT_EQ(now.style.color, deck.theme.colors.lt1);
    EXPECT_EQ(now.style.color, inherited.color);
    EXPECT_EQ(now.style.colorTheme, inherited.colorTheme);
    EXPECT_EQ(now.style.colorTheme.has_value(), named);
  }
}

// A placeholder that shows the look it inherits, theme link included, shows
// the one it inherits after a variant change, link and all: the background
// style that linked the title to accent1 goes with the variant, and the title
// colour the master then gives is a plain colour.
TEST(ThemeOps, InheritedColourLinksFollowTheNewInheritedLook) {
  CoreDocument document = empty_document(testing::test_catalogue);
  run(document, "deck_new", R"({"themeId":"dividend"})");
  ASSERT_TRUE(document.deck);
  run_look_steps(document, {{"background_apply", R"({"style":2})", ""}});
  const auto title = [&] { return std::get<model::TextElement>(document.deck->slides[0].elements[0]); };
  ASSERT_EQ(title().placeholder, model::PlaceholderKind::Title);
  ASSERT_TRUE(title().style.colorTheme);
  run_look_steps(document, {{"theme_variant_apply", R"({"variant":1})", ""}});
  const model::Slide& slide = document.deck->slides[0];
  const model::TextStyle inherited = resolve_text_style(
      *document.deck, PlaceholderRef{slide.layoutId, title().placeholderIdx.value_or(0), model::PlaceholderKind::Title});
  EXPECT_EQ(title().style.color, inherited.color);
  EXPECT_EQ(title().style.colorTheme, inherited.colorTheme);
}

// A design that gives the master's placeholders new sizes passes those sizes
// on, as the package reads them back: slide placeholders bound to the master
// show them.
TEST(ThemeOps, MasterPlaceholdersPassOnTheirNewSizes) {
  CoreDocument document = testing::slides_document(1);
  document.deck->layouts.front().name = "A layout of the deck's own";
  for (model::Placeholder& placeholder : document.deck->masters.front().placeholders) {
    placeholder.fontSize = 40;
    model::PassedOnLook look;
    look.style.fontSize = 40;
    placeholder.provenance->passedOn = look;
  }
  run(document, "theme_apply", R"({"themeId":"office-theme"})");
  size_t resized = 0;
  for (const model::Placeholder& placeholder : document.deck->masters.back().placeholders) {
    if (!placeholder.fontSize || !placeholder.provenance->passedOn) continue;
    EXPECT_EQ(placeholder.provenance->passedOn->style.fontSize, *placeholder.fontSize);
    resized += *placeholder.fontSize != 40 ? 1 : 0;
  }
  EXPECT_GT(resized, 0u);
}

// The layouts a design brings show, where the design gives a placeholder no
// size of its own, the size of the master placeholder it binds to before the
// size of the master's text style, as a package is read: the layout states it
// and a new slide placeholder bound to it shows it. The master is as a package
// read gives it: its placeholders pass their looks on, and its body text style
// names another size than its body placeholder.
TEST(ThemeOps, NewLayoutsTakeTheirMasterPlaceholdersSizesBeforeTheTextStyles) {
  using K = model::PlaceholderKind;
  CoreDocument document = testing::slides_document(1);
  document.deck->layouts.front().name = "A layout of the deck's own";
  model::Master& old_master = document.deck->masters.front();
  model::LevelStyle body_level;
  body_level.size = 32;
  old_master.textStyles.body = {body_level};
  run_look_steps(document, {{"theme_apply", R"({"themeId":"office-theme"})", R"("id":"office-theme")"}});
  const model::Deck& deck = *document.deck;
  const model::Master& master = deck.masters.back();
  ASSERT_EQ(first_level_style(master.textStyles.body)->size, 32.0);
  const model::Placeholder* master_body = master_placeholder_of_kind(master, K::Body);
  ASSERT_TRUE(master_body != nullptr && master_body->fontSize);
  ASSERT_NE(*master_body->fontSize, 32.0);
  const model::Layout* content = nullptr;
  for (const model::Layout& layout : deck.layouts) {
    if (layout.masterId == master.id && layout.name == "Title and Content") content = &layout;
  }
  ASSERT_TRUE(content != nullptr);
  const model::Placeholder* body = layout_placeholder_of(*content, 1, K::Body);
  ASSERT_TRUE(body != nullptr);
  EXPECT_EQ(body->fontSize, master_body->fontSize);
  EXPECT_EQ(resolve_text_style(deck, PlaceholderRef{content->id, body->idx, K::Body}).fontSize, *master_body->fontSize);
  const std::string layout_id = content->id;
  run(document, "slide_add", R"({"layoutId":")" + layout_id + R"("})");
  const model::Slide& added = document.deck->slides.back();
  ASSERT_EQ(added.layoutId, layout_id);
  bool seen = false;
  for (const model::Element& element : added.elements) {
    const auto* text = std::get_if<model::TextElement>(&element);
    if (text == nullptr || text->placeholder != K::Body) continue;
    EXPECT_EQ(text->style.fontSize, *master_body->fontSize);
    seen = true;
  }
  EXPECT_TRUE(seen);
}

// Master text style levels that name a theme font (+mj, +mn) show the new
// theme's font in that role, whatever the theme change; a font set by hand
// stays; undo gives the old fonts back.
TEST(ThemeOps, MasterTextStylesFollowTheThemeFonts) {
  const auto level = [](uint8_t n, std::string font, std::optional<model::ThemeFontSlot> slot) {
    model::LevelStyle out{.level = n, .font = std::move(font)};
    out.provenance->fontTheme = slot;
    return out;
  };
  for (const LookStep& step : std::vector<LookStep>{{"theme_apply", R"({"themeId":"berlin"})", ""},
                                                     {"theme_fonts", R"({"fontsId":"arialblack-arial"})", ""}}) {
    CoreDocument document = testing::slides_document(1);
    model::Master& master = document.deck->masters[0];
    const model::ThemeFonts old = document.deck->theme.fonts;
    master.textStyles.title = {level(0, old.major, model::ThemeFontSlot::Major)};
    master.textStyles.body = {level(0, old.minor, model::ThemeFontSlot::Minor), level(1, "Hand Picked", std::nullopt)};
    master.textStyles.other = {level(0, old.major, model::ThemeFontSlot::Major)};
    const model::MasterTextStyles before = master.textStyles;
    run_look_steps(document, {step});
    const model::MasterTextStyles& now = document.deck->masters[0].textStyles;
    const model::ThemeFonts& fonts = document.deck->theme.fonts;
    ASSERT_NE(fonts.major, old.major) << step.op;
    EXPECT_EQ(now.title[0].font, fonts.major) << step.op;
    EXPECT_EQ(now.body[0].font, fonts.minor) << step.op;
    EXPECT_EQ(now.body[1].font, "Hand Picked") << step.op;
    EXPECT_EQ(now.other[0].font, fonts.major) << step.op;
    EXPECT_NE(run(document, "history_undo").find("\"rev\""), std::string::npos) << step.op;
    EXPECT_EQ(document.deck->masters[0].textStyles, before) << step.op;
  }
}

TEST(ThemeOps, FontsReplaceReachesRunsStylesAndTheThemeButNotMasters) {
  CoreDocument document = testing::slides_document(2);
  const std::string minor = document.deck->theme.fonts.minor;
  auto& body = std::get<model::TextElement>(document.deck->slides[1].elements[1]);
  body.text = "ab";
  body.runs = {model::TextRun{"a"}, model::TextRun{"b"}};
  body.runs[0].font = minor;
  body.runs[1].font = minor + " ";
  run_look_steps(document, {{"fonts_replace", R"({"from":")" + minor + R"(","to":"Georgia"})", R"("minor":"Georgia")"}});
  const auto& after = std::get<model::TextElement>(document.deck->slides[1].elements[1]);
  EXPECT_EQ(after.runs[0].font, "Georgia");
  EXPECT_EQ(after.runs[1].font, minor + " ");
  EXPECT_EQ(after.style.fontFamily, "Georgia");
  EXPECT_EQ(document.deck->theme.fontsId, "");
  // A new deck's master text styles name the theme's fonts, and follow them.
  EXPECT_EQ(document.deck->masters[0].textStyles.body.at(0).font, "Georgia");
  EXPECT_EQ(document.deck->masters[0].textStyles.other.at(0).font, "Georgia");
}

// A new deck's masters name the theme's fonts (headings for titles, body for
// the rest), as its package does: replacing or changing the theme's fonts
// reaches them, and undo gives the old fonts back.
TEST(ThemeOps, NewDeckMasterTextStylesFollowTheThemeFonts) {
  struct Case {
    std::string_view op;
    std::string_view params;
  };
  for (const Case& c : {Case{"fonts_replace", R"({"from":"Calibri","to":"Georgia"})"},
                        Case{"fonts_replace", R"({"from":"Calibri Light","to":"Georgia"})"},
                        Case{"theme_fonts", R"({"fontsId":"office"})"},
                        Case{"theme_apply", R"({"themeId":"berlin"})"}}) {
    CoreDocument document = testing::new_deck_document();
    const model::MasterTextStyles before = document.deck->masters.at(0).textStyles;
    ASSERT_NE(run(document, c.op, c.params).find("\"rev\""), std::string::npos) << c.params;
    const model::ThemeFonts& fonts = document.deck->theme.fonts;
    const model::MasterTextStyles& styles = document.deck->masters.at(0).textStyles;
    EXPECT_EQ(styles.title.at(0).font, fonts.major) << c.params;
    EXPECT_EQ(styles.body.at(0).font, fonts.minor) << c.params;
    EXPECT_EQ(styles.other.at(0).font, fonts.minor) << c.params;
    EXPECT_FALSE(styles == before) << c.params;
    run(document, "history_undo");
    EXPECT_EQ(document.deck->masters.at(0).textStyles, before) << c.params;
  }
}

TEST(ThemeOps, DeckNewOnADesignAppliesItAsThemeApplyDoes) {
  CoreDocument plain = testing::new_deck_document();
  run(plain, "theme_apply", R"({"themeId":"office-theme"})");
  CoreDocument designed = empty_document(testing::test_catalogue);
  run(designed, "deck_new", R"({"themeId":"office-theme"})");
  ASSERT_TRUE(designed.deck);
  EXPECT_EQ(designed.deck->theme, plain.deck->theme);
  EXPECT_EQ(designed.deck->masters, plain.deck->masters);
  EXPECT_EQ(designed.deck->layouts, plain.deck->layouts);
  EXPECT_TRUE(designed.undo.empty());
}

// A shape whose fill and line came from the theme's style lists through its
// style references takes them from the new design's lists, as a package read
// under that design gives them; undo gives back the old looks and keeps the
// record for the next change.
TEST(ThemeOps, StyleReferencedLooksFollowTheNewDesignsLists) {
  CoreDocument document = testing::slides_document(1);
  model::Deck& deck = *document.deck;
  model::ThemeLookSources sources;
  sources.fill = model::StyleReference{2, model::StyleColor{"accent1", {}, {}}};
  sources.line = model::StyleReference{3, model::StyleColor{"accent2", {{"shade", 50000}}, {}}};
  sources.lineColor = sources.lineWidth = sources.lineDash = true;
  sources.effects = model::StyleReference{3, model::StyleColor{"accent1", {}, {}}};
  auto looks_under = [](const model::Deck& d, const model::ThemeLookSources& s) {
    return pptx::styled_looks(s, pptx::style_theme_of(d.theme),
                              catalogue::effective_color_map(d, d.slides[0].layoutId, std::nullopt), true);
  };
  const pptx::StyledLooks before = looks_under(deck, sources);
  model::ShapeElement shape;
  shape.id = "styled";
  shape.preset = "ellipse";
  shape.fill = before.fill;
  shape.fillTheme = before.fillTheme;
  shape.gradient = before.gradient;
  shape.line = model::ShapeLine{before.lineColor, before.lineWidth, before.lineDash};
  shape.lineTheme = before.lineTheme;
  shape.effects = before.effects;
  shape.provenance->themeLooks = sources;
  deck.slides[0].elements.push_back(shape);

  run_look_steps(document, {{"theme_apply", R"({"themeId":"berlin"})", ""}});
  const pptx::StyledLooks after = looks_under(*document.deck, sources);
  ASSERT_NE(after, before);
  const auto& now = std::get<model::ShapeElement>(document.deck->slides[0].elements.back());
  EXPECT_EQ(now.fill, after.fill);
  EXPECT_EQ(now.gradient, after.gradient);
  EXPECT_EQ(now.fillTheme, after.fillTheme);
  EXPECT_EQ(now.line, (model::ShapeLine{after.lineColor, after.lineWidth, after.lineDash}));
  EXPECT_EQ(now.lineTheme, after.lineTheme);
  EXPECT_EQ(now.effects, after.effects);

  ASSERT_NE(run(document, "history_undo").find("\"rev\""), std::string::npos);
  const auto& undone = std::get<model::ShapeElement>(document.deck->slides[0].elements.back());
  EXPECT_EQ(undone, shape);
  EXPECT_EQ(undone.provenance->themeLooks, sources);
}

}  // namespace
}  // namespace slides::document
