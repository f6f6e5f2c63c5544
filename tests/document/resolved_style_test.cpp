#include <gtest/gtest.h>

#include "document/passed_on_look.h"
#include "document/request.h"
#include "document/resolved_style.h"
#include "document/shared.h"
#include "catalogue/theme_catalogue.h"
#include "drawingml/color_map.h"
#include "bare_deck_fixture.h"
#include "default_text_style_fixture.h"
#include "document_fixture.h"

namespace slides::document {
namespace {

using testing::bare_deck;
using testing::first_of;
using testing::run_value;

TEST(TextStyle, WalksLayoutMasterAndThemeForSizeFontAndFlags) {
  using K = model::PlaceholderKind;
  model::Deck deck = bare_deck();
  const std::string layout = "title";
  // Without a kind: the minor font of the first master's theme and 18 points.
  model::TextStyle plain = resolve_text_style(deck, PlaceholderRef{});
  EXPECT_EQ(plain.fontFamily, deck.theme.fonts.minor);
  EXPECT_EQ(plain.fontSize, 18.0);
  EXPECT_FALSE(plain.bold);
  // A title takes the major font; a size from the master placeholder when the layout has none.
  first_of(deck.masters[0].placeholders, K::Title).fontSize = 44.0;
  model::TextStyle title = resolve_text_style(deck, PlaceholderRef{layout, 0, K::Title});
  EXPECT_EQ(title.fontFamily, deck.theme.fonts.major);
  EXPECT_EQ(title.fontSize, 44.0);
  // A subtitle without sizes falls back to the master's first body placeholder.
  first_of(deck.masters[0].placeholders, K::Body).fontSize = 28.0;
  EXPECT_EQ(resolve_text_style(deck, PlaceholderRef{layout, 1, K::Subtitle}).fontSize, 28.0);
  // A level-0 style of the layout placeholder wins over the master's text styles; level 1 alone is ignored.
  model::LevelStyle bold_off;
  bold_off.bold = false;
  model::LevelStyle bold_on;
  bold_on.bold = true;
  bold_on.italic = true;
  deck.masters[0].textStyles.title = {bold_on};
  model::Placeholder& layout_title = first_of(deck.layouts[0].placeholders, K::Title);
  model::LevelStyle level_one = bold_on;
  level_one.level = 1;
  level_one.italic = false;
  layout_title.levels = {bold_off, level_one};
  model::TextStyle flags = resolve_text_style(deck, PlaceholderRef{deck.layouts[0].id, 0, K::Title});
  EXPECT_EQ(flags.bold, false);
  EXPECT_EQ(flags.italic, true);
  // A theme that is no built-in design gives its dk1 colour.
  deck.theme.id = "own-theme";
  deck.theme.colors.dk1 = "#123456";
  deck.masters[0].themeId = "own-theme";
  EXPECT_EQ(resolve_text_style(deck, PlaceholderRef{deck.layouts[0].id, 0, K::Title}).color, "#123456");
}

// Where no read worked out what the parts pass on, a placeholder without an
// alignment of its own on its layout, and none of its kind on the master,
// takes the first level's alignment of the master's text style of its kind,
// as a read of the saved parts does; an alignment the layout states wins.
TEST(TextStyle, WithoutReadLooksAnAlignmentComesFromTheMastersTextStyle) {
  using K = model::PlaceholderKind;
  model::Deck deck = bare_deck();
  model::Layout& layout = deck.layouts[0];
  std::erase_if(layout.placeholders, [](const model::Placeholder& p) { return p.kind == K::Date; });
  model::Placeholder made;
  made.kind = K::Date;
  made.idx = 10;
  made.transform = model::Transform{457200, 6356350, 2743200, 365125};
  layout.placeholders.push_back(made);
  std::erase_if(deck.masters[0].placeholders, [](const model::Placeholder& p) { return p.kind == K::Date; });
  model::LevelStyle centred;
  centred.align = model::ParagraphAlign::Center;
  deck.masters[0].textStyles.other = {centred};
  model::Placeholder& date = layout.placeholders.back();
  const PlaceholderRef ref{layout.id, date.idx, K::Date};
  ASSERT_FALSE(passed_on_look(deck, ref));
  EXPECT_EQ(inherited_placeholder_look(deck, ref).first, model::ParagraphAlign::Center);
  date.align = model::ParagraphAlign::Right;
  EXPECT_EQ(inherited_placeholder_look(deck, ref).first, model::ParagraphAlign::Right);
}

// A look as a package reader passes it on, unlike anything the built-in design gives.
model::PassedOnLook read_look(double size, std::string color) {
  model::PassedOnLook look;
  look.style.fontFamily = "Read Font";
  look.style.fontSize = size;
  look.style.color = std::move(color);
  look.style.italic = true;
  look.align = model::ParagraphAlign::Right;
  look.anchor = model::TextAnchor::Bottom;
  model::TextBody body;
  body.wrap = false;
  look.body = body;
  return look;
}

TEST(TextStyle, FollowsWhatTheLayoutThenTheMasterPassOn) {
  using K = model::PlaceholderKind;
  model::Deck deck = bare_deck();
  const std::string layout = deck.layouts[0].id;
  const model::TextStyle designed = resolve_text_style(deck, PlaceholderRef{layout, 1, K::Subtitle});
  // The master's body placeholder passes its look on to a layout subtitle that was not read.
  model::Placeholder& master_body = first_of(deck.masters[0].placeholders, K::Body);
  master_body.kind = K::Subtitle;
  master_body.provenance->passedOn = read_look(24.0, "#898989");
  model::Placeholder& subtitle = first_of(deck.layouts[0].placeholders, K::Subtitle);
  subtitle.fontSize = 30.0;
  subtitle.align.reset();
  subtitle.anchor.reset();
  const PlaceholderRef ref{layout, subtitle.idx, K::Subtitle};
  model::TextStyle from_master = resolve_text_style(deck, ref);
  EXPECT_EQ(from_master.color, "#898989");
  EXPECT_EQ(from_master.fontFamily, "Read Font");
  EXPECT_EQ(from_master.fontSize, 30.0) << "the layout's own size is laid over";
  EXPECT_EQ(inherited_placeholder_look(deck, ref),
            std::make_pair(model::ParagraphAlign::Right, model::TextAnchor::Bottom));
  EXPECT_NE(from_master, designed);
  // A layout placeholder that was read passes on its own look, whatever its master's.
  subtitle.provenance->passedOn = read_look(20.0, "#404040");
  EXPECT_EQ(resolve_text_style(deck, ref).color, "#404040");
  EXPECT_EQ(resolve_text_style(deck, ref).fontSize, 20.0);
  EXPECT_EQ(inherited_placeholder_string(deck, layout, subtitle.idx, K::Subtitle), "#404040");
  // A new slide placeholder carries the look, its alignment and anchor, and the body it inherits.
  auto element = new_placeholder_element(deck, layout, subtitle.idx, K::Subtitle, "e1", "");
  ASSERT_TRUE(element.has_value());
  const auto& text = std::get<model::TextElement>(*element);
  EXPECT_EQ(text.style, subtitle.provenance->passedOn->style);
  EXPECT_EQ(text.align, model::ParagraphAlign::Right);
  EXPECT_EQ(text.anchor, model::TextAnchor::Bottom);
  EXPECT_EQ(text.body, subtitle.provenance->passedOn->body);
}

TEST(TextStyle, AResetPlaceholderStatesTheSizesOfItsDeeperListLevels) {
  CoreDocument made = testing::new_deck_document();
  model::Deck deck = *made.deck;
  deck.rev = 0;
  auto& title = std::get<model::TextElement>(deck.slides[0].elements[0]);
  ASSERT_TRUE(title.placeholder.has_value());
  title.text = "ab\ncd\ne";
  title.paragraphs.resize(3);
  title.paragraphs[1].level = 1;
  model::Layout& layout = deck.layouts[0];
  ASSERT_EQ(layout.id, deck.slides[0].layoutId);
  for (model::Placeholder& p : layout.placeholders) p.levels.clear();
  for (model::Placeholder& p : deck.masters[0].placeholders) p.levels.clear();
  model::LevelStyle second;
  second.level = 1;
  second.size = 13.5;
  deck.masters[0].textStyles.title = {second};
  deck.masters[0].textStyles.body = {second};
  CoreDocument document = open_document(std::move(deck), testing::test_catalogue);
  run_value(document, "slide_reset", R"({"slideIds":["slide2"]})");
  const auto& reset = std::get<model::TextElement>(document.deck->slides[0].elements[0]);
  // Character by character: the second paragraph and its break show the level's size.
  std::vector<std::optional<double>> sizes;
  for (const model::TextRun& run : reset.runs) {
    for (char c : run.text) {
      static_cast<void>(c);
      sizes.push_back(run.size);
    }
  }
  const std::vector<std::optional<double>> expected{std::nullopt, std::nullopt, std::nullopt, 13.5, 13.5, 13.5,
                                                    std::nullopt};
  EXPECT_EQ(sizes, expected);
}

TEST(TextStyle, NewPlaceholdersCarryItAndTextSizesGrowFromIt) {
  CoreDocument document = testing::new_deck_document();
  const model::Deck& deck = *document.deck;
  const auto& title = std::get<model::TextElement>(deck.slides[0].elements[0]);
  const model::TextStyle expected =
      resolve_text_style(deck, PlaceholderRef{deck.slides[0].layoutId, title.placeholderIdx.value_or(0), title.placeholder});
  EXPECT_EQ(title.style, expected);
  EXPECT_FALSE(title.style.fontFamily.empty());
  EXPECT_FALSE(title.style.color.empty());
  // Read before the edits: they may move the slide's elements.
  const double inherited = title.style.fontSize;
  // grow on a title without runs of its own starts from the inherited size.
  run_value(document, "text_splice", R"({"slideId":"slide2","elementId":"slide2-2","at":0,"insert":"Hi"})");
  json::Value grown = run_value(document, "text_format",
                                R"({"slideId":"slide2","elementId":"slide2-2","format":{"size":"grow"}})");
  ASSERT_TRUE(param(grown, "element") != nullptr);
  const json::Value* runs = param(*param(grown, "element"), "runs");
  ASSERT_TRUE(runs != nullptr && runs->is_array() && !runs->as_array().empty());
  EXPECT_GT(*param(runs->as_array()[0], "size")->to_f64(), inherited);
}

// A new deck on a built-in design.
model::Deck design_deck(std::string_view theme) {
  CoreDocument document = empty_document(testing::test_catalogue);
  run_value(document, "deck_new", fill(R"({"themeId":"{}"})", theme));
  EXPECT_TRUE(document.deck);
  return document.deck ? *document.deck : model::Deck{};
}

// A text box read from a package takes its colour from nothing but the
// presentation's defaults: the text colour tx1 through the map in force on its
// slide, whatever the design's placeholders show.
TEST(TextBoxStyle, ShowsTheTextColourOfTheMapInForceOnItsSlide) {
  const model::ColorMapping dark{"dk1", "lt1", "dk2", "lt2"};
  struct Case {
    std::string name;
    std::string theme;
    std::string layout;
    std::optional<model::ColorMapping> slide_map;
    std::string slot;  // the theme slot of the colour shown
  };
  const std::vector<Case> cases = {
      {"a dark title layout over a light master", "dune", "title", std::nullopt, "lt1"},
      {"a light layout of the same master", "dune", "title-and-content", std::nullopt, "dk1"},
      {"a slide's own dark map", "dune", "title-and-content", dark, "lt1"},
      {"no layout: the first master's map", "dune", "", std::nullopt, "dk1"},
      {"a dark master", "graphite", "title-and-content", std::nullopt, "lt1"},
      {"a light slide map on a dark master", "graphite", "title", model::ColorMapping{}, "dk1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const model::Deck deck = design_deck(c.theme);
    const std::string expected = *drawingml::theme_color_by_slot(deck.theme.colors, c.slot);
    EXPECT_EQ(text_box_color(deck, c.layout, c.slide_map), expected);
    model::Slide slide;
    slide.layoutId = c.layout;
    slide.colorMap = c.slide_map;
    const model::TextStyle style = text_box_style(deck, slide);
    EXPECT_EQ(style.color, expected);
    EXPECT_FALSE(style.colorTheme);
    EXPECT_EQ(style.fontFamily, deck.theme.fonts.minor);
  }
}

// A new text box shows the look of the first master whatever its slide: the
// body font of that master's theme, 18 points, no flags, and the design's body
// text colour as it is (the theme's dk1 for a theme that is no built-in
// design), neither the presentation's default text style nor the slide's
// colour map changing it.
TEST(TextBoxStyle, ANewTextBoxShowsTheFirstMastersLook) {
  const model::ColorMapping dark{"dk1", "lt1", "dk2", "lt2"};
  struct Case {
    std::string name;
    std::string theme;
    std::string layout;
    bool own_theme;  // the deck's theme renamed: no built-in design
  };
  const std::vector<Case> cases = {
      {"the dark title layout of a light design", "dune", "title", false},
      {"a content layout of a dark design", "graphite", "title-and-content", false},
      {"no layout", "dune", "", false},
      {"a theme of the deck's own", "dune", "title", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model::Deck deck = design_deck(c.theme);
    testing::set_default_text_style(deck, R"(<a:defRPr><a:solidFill><a:schemeClr val="accent2"/></a:solidFill>)"
                                          R"(<a:latin typeface="Comic Sans MS"/></a:defRPr>)");
    if (c.own_theme) deck.theme.id = "own";
    const catalogue::DesignVariant* design = catalogue::theme_design_variant(deck.theme.id, deck.theme.variant);
    ASSERT_EQ(design == nullptr, c.own_theme);
    const std::string expected = design != nullptr ? std::string(design->body_color) : deck.theme.colors.dk1;
    for (const std::optional<model::ColorMapping>& map : {std::optional<model::ColorMapping>(), std::optional(dark)}) {
      model::Deck on_slide = deck;
      if (map) {
        for (model::Layout& layout : on_slide.layouts) layout.colorMap = map;
      }
      const model::TextStyle style = resolve_text_style(on_slide, PlaceholderRef{c.layout, 0, std::nullopt});
      model::TextStyle wanted;
      wanted.fontFamily = deck.theme.fonts.minor;
      wanted.fontSize = 18.0;
      wanted.color = expected;
      EXPECT_EQ(style, wanted);
    }
  }
}

// An inserted or pasted text box shows the look of a new text box, on the
// dark title slide of a light design too; a pasted text keeps the colour its
// runs give it where that differs.
TEST(TextBoxStyle, InsertedAndPastedTextBoxesShowTheLookOfANewTextBox) {
  CoreDocument document = empty_document(testing::test_catalogue);
  run_value(document, "deck_new", R"({"themeId":"dune"})");
  ASSERT_TRUE(document.deck);
  const std::string shown = resolve_text_style(*document.deck, PlaceholderRef{}).color;
  const std::string dark = "#010203";
  ASSERT_NE(shown, dark);
  const std::string box = R"("transform":{"x":0,"y":0,"width":100,"height":100,"rotation":0})";
  const json::Value inserted = run_value(document, "element_insert",
                                         fill(R"({"slideId":"slide2","element":{"kind":"text","text":"",{}}})", box));
  ASSERT_TRUE(param(inserted, "element") != nullptr);
  EXPECT_EQ(testing::compact(param(*param(inserted, "element"), "style")),
            fill(R"({"color":"{}","fontFamily":"{}","fontSize":18.0})", shown, document.deck->theme.fonts.minor));
  const json::Value pasted = run_value(
      document, "element_paste",
      fill(R"({"slideId":"slide2","elements":[{"kind":"text","text":"",{},)"
           R"("runs":[{"text":"","size":24,"color":"{}"}]}]})",
           box, dark));
  const json::Value* elements = param(pasted, "elements");
  ASSERT_TRUE(elements != nullptr && elements->is_array() && elements->as_array().size() == 1);
  const json::Value& text = elements->as_array()[0];
  EXPECT_EQ(testing::compact(param(*param(text, "style"), "color")), fill(R"("{}")", shown));
  EXPECT_EQ(testing::compact(param(text, "runs")), fill(R"([{"color":"{}","size":24.0,"text":""}])", dark));
}

// A slide placeholder binds to its layout's placeholder of its idx whatever
// its kind, as a package binds it, and to one of its kind only without one.
TEST(TextStyle, ALayoutPlaceholderOfTheSameIdxPassesItsLookOnWhateverItsKind) {
  using K = model::PlaceholderKind;
  model::Deck deck = bare_deck();
  model::Layout& layout = deck.layouts[0];
  model::Placeholder& subtitle = first_of(layout.placeholders, K::Subtitle);
  subtitle.provenance->passedOn = read_look(20.0, "#404040");
  subtitle.provenance->madeByDesign = false;  // as a package's layout placeholder reads
  const uint32_t subtitle_idx = subtitle.idx;
  model::Placeholder body = subtitle;
  body.kind = K::Body;
  body.idx = 7;
  body.provenance->passedOn = read_look(28.0, "#112233");
  layout.placeholders.push_back(body);
  EXPECT_EQ(resolve_text_style(deck, PlaceholderRef{layout.id, 7, K::Subtitle}).color, "#112233");
  EXPECT_EQ(resolve_text_style(deck, PlaceholderRef{layout.id, subtitle_idx, K::Subtitle}).color, "#404040");
  EXPECT_EQ(resolve_text_style(deck, PlaceholderRef{layout.id, 99, K::Subtitle}).color, "#404040");
}

// With several master placeholders of its kind and none without idx, a
// package binds a slide placeholder to nothing: it shows no list level of its
// master's, only the theme's font and the default size.
TEST(TextStyle, SeveralIndexedMasterPlaceholdersOfAKindPassNothingOn) {
  using K = model::PlaceholderKind;
  model::Deck deck = bare_deck();
  model::Master& master = deck.masters[0];
  first_of(master.placeholders, K::Body).provenance->passedOn = read_look(27.0, "#898989");
  model::Layout& layout = deck.layouts[0];
  std::erase_if(layout.placeholders, [](const model::Placeholder& p) { return p.kind == K::Body; });
  const PlaceholderRef ref{layout.id, 5, K::Body};
  EXPECT_EQ(resolve_text_style(deck, ref).fontSize, 27.0) << "one master body passes its look on";
  model::Placeholder body = first_of(master.placeholders, K::Body);
  for (model::Placeholder& p : master.placeholders) {
    if (p.kind == K::Body) p.idx = 1;
  }
  body.idx = 2;
  master.placeholders.push_back(body);
  const model::TextStyle style = resolve_text_style(deck, ref);
  EXPECT_EQ(style.fontSize, 18.0);
  EXPECT_FALSE(style.italic.has_value());
  EXPECT_EQ(style.fontFamily, deck.theme.fonts.minor);
}

}  // namespace
}  // namespace slides::document
