#include <gtest/gtest.h>

#include <algorithm>

#include "document/binding.h"
#include "document/passed_on_look.h"
#include "document/placeholder_ink.h"
#include "document/resolved_style.h"
#include "document/run_level_flags.h"
#include "document/stated_looks.h"
#include "document/request.h"
#include "document/shared.h"
#include "document/text_slice.h"
#include "catalogue/theme_catalogue.h"
#include "drawingml/color_map.h"
#include "default_text_style_fixture.h"
#include "document_fixture.h"

namespace slides::document {
namespace {

using testing::run_value;

// A deck of the built-in layouts on the Office master, whose placeholders carry
// no size of their own, so that each case sets what it tests.
model::Deck bare_deck() {
  CoreDocument document = testing::new_deck_document();
  model::Deck deck = *document.deck;
  testing::drop_reader_looks(deck);
  for (model::Layout& layout : deck.layouts) {
    for (model::Placeholder& p : layout.placeholders) p.fontSize.reset();
  }
  for (model::Placeholder& p : deck.masters[0].placeholders) p.fontSize.reset();
  return deck;
}

model::Placeholder& first_of(std::vector<model::Placeholder>& list, model::PlaceholderKind kind) {
  for (model::Placeholder& p : list) {
    if (p.kind == kind) return p;
  }
  ADD_FAILURE() << "no placeholder of that kind";
  return list.front();
}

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

TEST(PlaceholderInsert, TakesTheFirstLevelOfItsMastersTextStyle) {
  CoreDocument made = testing::new_deck_document();
  model::Deck deck = *made.deck;
  deck.rev = 0;
  model::LevelStyle first;
  first.size = 27.0;
  first.align = model::ParagraphAlign::Right;
  deck.masters[0].textStyles.body = {first};
  std::string layout_id;
  for (const model::Layout& layout : deck.layouts) {
    const bool has_body = std::any_of(layout.placeholders.begin(), layout.placeholders.end(),
                                      [](const model::Placeholder& p) { return p.kind == model::PlaceholderKind::Body; });
    if (!has_body && layout_id.empty()) layout_id = layout.id;
  }
  ASSERT_FALSE(layout_id.empty());
  CoreDocument document = open_document(std::move(deck), testing::test_catalogue);
  json::Value answer =
      run_value(document, "placeholder_insert", R"({"layoutId":")" + layout_id + R"(","kind":"body"})");
  const json::Value* placeholder = param(answer, "placeholder");
  ASSERT_TRUE(placeholder != nullptr);
  EXPECT_EQ(testing::compact(param(*placeholder, "fontSize")), "27.0");
  EXPECT_EQ(testing::compact(param(*placeholder, "align")), R"("right")");
}

// A deck whose first master has no subtitle placeholder, a body placeholder of
// 28 points and, when given, a body text style of that size; its last layout
// belongs to that master.
model::Deck deck_of_sized_master(std::optional<double> body_style) {
  model::Deck deck = bare_deck();
  deck.rev = 0;
  model::Master& master = deck.masters[0];
  std::erase_if(master.placeholders,
                [](const model::Placeholder& p) { return p.kind == model::PlaceholderKind::Subtitle; });
  first_of(master.placeholders, model::PlaceholderKind::Body).fontSize = 28.0;
  master.textStyles = {};
  if (body_style) {
    model::LevelStyle first;
    first.size = body_style;
    master.textStyles.body = {first};
  }
  deck.layouts.back().masterId = master.id;
  return deck;
}
// A placeholder added to a layout states the size the slides on that layout
// show, where a package read would give them another: a subtitle whose master
// holds no sized subtitle shows the master's body placeholder's size, which
// only a size of its own carries into the saved layout. Other kinds bind to
// their master placeholder when read back and keep no size of their own.
TEST(PlaceholderInsert, ASubtitleTakesTheSizeItsSlidesShow) {
  using K = model::PlaceholderKind;
  struct Case {
    const char* name;
    K kind;
    std::optional<double> master_subtitle;  // a master subtitle of that size; none: no master subtitle
    std::optional<double> body_style;       // the master's body text style size
    std::optional<double> own;              // the new placeholder's size
    double shown;                           // the size a new slide's placeholder shows
  };
  const Case cases[] = {
      {"a subtitle on a master without one", K::Subtitle, std::nullopt, std::nullopt, 28.0, 28.0},
      {"a subtitle on a master with a sized one", K::Subtitle, 20.0, std::nullopt, std::nullopt, 20.0},
      {"a subtitle under a sized body text style", K::Subtitle, std::nullopt, 32.0, 32.0, 32.0},
      {"a body", K::Body, std::nullopt, std::nullopt, std::nullopt, 28.0},
      {"a title", K::Title, std::nullopt, std::nullopt, std::nullopt, 44.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model::Deck deck = deck_of_sized_master(c.body_style);
    model::Master& master = deck.masters[0];
    first_of(master.placeholders, K::Title).fontSize = 44.0;
    if (c.master_subtitle) {
      model::Placeholder subtitle = first_of(master.placeholders, K::Body);
      subtitle.kind = K::Subtitle;
      subtitle.idx = 0;
      subtitle.fontSize = c.master_subtitle;
      master.placeholders.push_back(subtitle);
    }
    // A layout of the master without any placeholder.
    model::Layout& layout = deck.layouts.back();
    layout.placeholders.clear();
    const std::string layout_id = layout.id;
    CoreDocument document = open_document(std::move(deck), testing::test_catalogue);
    const std::string kind = c.kind == K::Subtitle ? "subtitle" : c.kind == K::Body ? "body" : "title";
    json::Value answer = run_value(document, "placeholder_insert",
                                   R"({"layoutId":")" + layout_id + R"(","kind":")" + kind +
                                       R"(","transform":{"x":1,"y":2,"width":3,"height":4,"rotation":0}})");
    const json::Value* placeholder = param(answer, "placeholder");
    ASSERT_TRUE(placeholder != nullptr);
    EXPECT_EQ(testing::compact(param(*placeholder, "fontSize")),
              c.own ? json::to_compact(json::Value(*c.own)) : "null");
    run_value(document, "slide_add", R"({"layoutId":")" + layout_id + R"("})");
    const model::Slide& slide = document.deck->slides.back();
    ASSERT_EQ(slide.elements.size(), 1u);
    EXPECT_EQ(std::get<model::TextElement>(slide.elements[0]).style.fontSize, c.shown);
  }
}

// Clearing the size of a layout placeholder leaves it none, and a new slide
// on the layout shows its master's body placeholder's size, a subtitle too
// (where a read would give its slides another size, the layout's saved part
// states it).
TEST(PlaceholderUpdate, AClearedLayoutSizeIsNoneAndItsSlidesShowTheMastersBodySize) {
  using K = model::PlaceholderKind;
  const struct {
    K kind;
    const char* name;
    std::optional<double> body_style;
    const char* size;
    double shown;
  } cases[] = {
      {K::Subtitle, "subtitle", std::nullopt, "null", 28.0},
      {K::Subtitle, "subtitle", 32.0, "null", 28.0},
      {K::Subtitle, "subtitle", 28.0, "null", 28.0},
      {K::Body, "body", std::nullopt, "null", 28.0},
      {K::Body, "body", 32.0, "null", 28.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.body_style ? ", a sized body text style" : ""));
    model::Deck deck = deck_of_sized_master(c.body_style);
    model::Layout& layout = deck.layouts.back();
    model::Placeholder own;
    own.idx = 1;
    own.kind = c.kind;
    own.fontSize = 20.0;
    own.transform = model::Transform{1, 2, 3, 4, 0};
    layout.placeholders = {own};
    const std::string layout_id = layout.id;
    CoreDocument document = open_document(std::move(deck), testing::test_catalogue);
    json::Value answer = run_value(document, "placeholder_update",
                                   R"({"target":{"kind":"layout","id":")" + layout_id + R"("},"kind":")" +
                                       std::string(c.name) + R"(","fontSize":null})");
    const json::Value* placeholder = param(answer, "placeholder");
    ASSERT_TRUE(placeholder != nullptr);
    EXPECT_EQ(testing::compact(param(*placeholder, "fontSize")), c.size);
    run_value(document, "slide_add", R"({"layoutId":")" + layout_id + R"("})");
    const model::Slide& slide = document.deck->slides.back();
    ASSERT_EQ(slide.elements.size(), 1u);
    EXPECT_EQ(std::get<model::TextElement>(slide.elements[0]).style.fontSize, c.shown);
  }
}

// A theme change fills the same size into a layout subtitle that has none.
TEST(LayoutPlaceholderLook, ASubtitleUnboundOnItsMasterTakesItsBodyPlaceholdersSize) {
  using K = model::PlaceholderKind;
  struct Case {
    const char* name;
    std::optional<double> own;
    std::optional<double> master_subtitle;
    std::optional<double> size;
  };
  const Case cases[] = {
      {"no master subtitle", std::nullopt, std::nullopt, 28.0},
      {"its own", 20.0, std::nullopt, 20.0},
      {"a sized master subtitle", std::nullopt, 24.0, 24.0},
  };
  for (const Case& c : cases) {
    model::Master master = bare_deck().masters[0];
    master.textStyles = {};
    std::erase_if(master.placeholders, [](const model::Placeholder& p) { return p.kind == K::Subtitle; });
    first_of(master.placeholders, K::Body).fontSize = 28.0;
    if (c.master_subtitle) {
      model::Placeholder subtitle = first_of(master.placeholders, K::Body);
      subtitle.kind = K::Subtitle;
      subtitle.fontSize = c.master_subtitle;
      master.placeholders.push_back(subtitle);
    }
    model::Placeholder layout_subtitle;
    layout_subtitle.idx = 1;
    layout_subtitle.kind = K::Subtitle;
    layout_subtitle.fontSize = c.own;
    fill_layout_placeholder_look(layout_subtitle, master);
    EXPECT_EQ(layout_subtitle.fontSize, c.size) << c.name;
  }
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

TEST(ColorMaps, FollowSlideLayoutMasterAndBackgroundStyle) {
  model::Deck deck = bare_deck();
  model::ColorMapping dark{"dk1", "lt1", "dk2", "lt2"};
  EXPECT_EQ(effective_color_map(deck, "nowhere", dark), dark);
  deck.masters[0].colorMap.reset();
  deck.masters[0].backgroundStyle = 4;
  EXPECT_EQ(master_color_map(deck, &deck.masters[0]), dark);
  deck.masters[0].backgroundStyle = 5;
  EXPECT_EQ(master_color_map(deck, &deck.masters[0]), model::ColorMapping{});
  deck.layouts[1].colorMap = master_color_map(deck, &deck.masters[0]);
  EXPECT_FALSE(layout_own_color_map(deck, deck.layouts[1]));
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

TEST(PlaceholderLook, KeepsWhatTheUserSet) {
  using K = model::PlaceholderKind;
  model::Deck deck = bare_deck();
  model::TextElement element;
  element.placeholder = K::Title;
  // A typeface its markup does not state is the new binding's, whatever it
  // shows; one stated by value stays; a theme font stated is the new
  // layout's theme's.
  element.style.fontFamily = "Mine";
  EXPECT_EQ(keep_own_font_family(deck, element, "title", "New"), "New");
  element.provenance->statedText.fontByValue = true;
  EXPECT_EQ(keep_own_font_family(deck, element, "title", "New"), "Mine");
  element.provenance->statedText.fontByValue = false;
  element.provenance->statedText.referenceFont = model::ThemeFontSlot::Major;
  EXPECT_EQ(keep_own_font_family(deck, element, "title", "New"), deck.theme.fonts.major);
  // The colour goes with its theme link: the new binding's pair where the
  // markup states none, else its own pair, a theme colour through the map.
  const PlaceholderRef now{"title", 0, K::Title};
  const model::TextStyle bound = resolve_text_style(deck, now);
  element.style.color = "#010203";
  element.style.colorTheme.reset();
  model::TextStyle out;
  keep_own_style_color_link(deck, element, now, bound, std::nullopt, out);
  EXPECT_EQ(out.color, bound.color);
  EXPECT_EQ(out.colorTheme, bound.colorTheme);
  element.provenance->statedText.colorByValue = true;
  keep_own_style_color_link(deck, element, now, bound, std::nullopt, out);
  EXPECT_EQ(out.color, "#010203");
  EXPECT_EQ(out.colorTheme, std::nullopt);
  element.provenance->statedText.colorByValue = false;
  element.provenance->statedText.themeColor = model::ThemeColorRef{"accent1", {}, std::nullopt};
  keep_own_style_color_link(deck, element, now, bound, std::nullopt, out);
  EXPECT_EQ(out.color, deck.theme.colors.accent1);
  EXPECT_EQ(out.colorTheme, element.provenance->statedText.themeColor);
  element.provenance->statedText.themeColor.reset();
  element.placeholder.reset();
  keep_own_style_color_link(deck, element, now, bound, std::nullopt, out);
  EXPECT_EQ(out.color, element.style.color);
  model::TextElement pinned;
  pinned.text = "abc";
  pinned.style.fontFamily = "Own";
  pin_text_font(pinned, "Other");
  ASSERT_EQ(pinned.runs.size(), 1u);
  EXPECT_EQ(pinned.runs[0].font, "Own");
  pin_text_font(pinned, "Third");
  EXPECT_EQ(pinned.runs.size(), 1u);
}

// Bold, italic and capitals that a read pins on a placeholder's runs from the
// list styles of its binding follow a new binding: they go where it gives
// none, come where it gives them and the element's style does not show them
// already, and a flag the runs set themselves stays.
TEST(PlaceholderLook, RunFlagsPinnedByTheOldBindingFollowTheNewOne) {
  using K = model::PlaceholderKind;
  model::Deck deck = bare_deck();
  model::LevelStyle section;
  section.bold = true;
  section.caps = true;
  first_of(deck.layouts[0].placeholders, K::Title).levels = {section};
  const std::string from = deck.layouts[0].id;
  const std::string to = deck.layouts[1].id;
  model::TextStyle marked;
  marked.bold = true;
  marked.caps = true;
  model::TextRun pinned;
  pinned.bold = true;
  pinned.cap = model::TextCap::All;
  model::TextRun own_italic = pinned;
  own_italic.italic = true;
  struct Case {
    std::vector<model::TextRun> runs;
    bool to_plain;
    std::vector<model::TextRun> expected;
    std::string text = "Part one";
    // The style after the change, where it is not what the new binding shows.
    std::optional<model::TextStyle> style = std::nullopt;
  };
  const auto with_text = [](model::TextRun run, std::string text) {
    run.text = std::move(text);
    return run;
  };
  model::TextRun italic;
  italic.italic = true;
  const Case cases[] = {
      {{with_text(pinned, "Part one")}, true, {}},
      {{with_text(own_italic, "Part"), with_text(pinned, " one")},
       true,
       {with_text(italic, "Part"), with_text(model::TextRun{}, " one")}},
      // The style shows what the new binding gives: the runs say nothing of it.
      {{}, false, {}},
      // A style that does not show it leaves it to the runs.
      {{}, false, {with_text(pinned, "Part one")}, "Part one", model::TextStyle{}},
      // An empty text has no character to pin a flag on: its style shows the look.
      {{}, false, {}, ""},
  };
  for (const Case& c : cases) {
    model::TextElement element;
    element.placeholder = K::Title;
    element.text = c.text;
    element.runs = c.runs;
    const model::TextStyle before = c.to_plain ? marked : model::TextStyle{};
    element.style = c.style ? *c.style : c.to_plain ? model::TextStyle{} : marked;
    const std::string& old_layout = c.to_plain ? from : to;
    const std::string& new_layout = c.to_plain ? to : from;
    rebase_pinned_run_flags(element, before, deck, PlaceholderRef{old_layout, 0, K::Title}, deck,
                            PlaceholderRef{new_layout, 0, K::Title});
    EXPECT_EQ(element.runs, c.expected) << c.runs.size() << " " << c.to_plain;
  }
}

// A reset placeholder's runs, which state no flag of their own, show what
// the level styles of its binding give each paragraph where the element's
// style cannot show it: small capitals, and a level below the first whose
// flags are not the first level's.
TEST(PlaceholderLook, RunsShowTheFlagsOfTheirLevelWhereTheStyleDoesNot) {
  using K = model::PlaceholderKind;
  model::Deck deck = bare_deck();
  model::LevelStyle first;
  first.caps = false;
  first.provenance->smallCaps = true;
  model::LevelStyle second;
  second.level = 1;
  second.bold = true;
  model::LevelStyle all_caps;
  all_caps.caps = true;
  model::TextRun small;
  small.cap = model::TextCap::Small;
  model::TextRun bold;
  bold.bold = true;
  model::TextRun caps_off;
  caps_off.cap = model::TextCap::None;
  const auto with_text = [](model::TextRun run, std::string text) {
    run.text = std::move(text);
    return run;
  };
  struct Case {
    std::vector<model::LevelStyle> levels;
    model::TextStyle style;
    std::vector<model::TextRun> expected;
  };
  model::TextStyle shows_bold;
  shows_bold.bold = true;
  model::TextStyle shows_caps;
  shows_caps.caps = true;
  const Case cases[] = {
      {{first, second}, {}, {with_text(small, "One\n"), with_text(bold, "two")}},
      // A style that is bold shows the second level's bold itself; the first
      // level states it off.
      {{second}, shows_bold, {with_text(model::TextRun{.bold = false}, "One\n"), with_text({}, "two")}},
      // Capitals the style shows need no run; where the level gives none, the runs state none.
      {{all_caps}, shows_caps, {with_text({}, "One\n"), with_text(caps_off, "two")}},
      {{}, {}, {}},
  };
  for (const Case& c : cases) {
    first_of(deck.layouts[0].placeholders, K::Title).levels = c.levels;
    model::TextElement element;
    element.placeholder = K::Title;
    element.text = "One\ntwo";
    element.paragraphs = {model::ParagraphFormat{}, model::ParagraphFormat{.level = 1}};
    element.style = c.style;
    pin_level_flags(element, deck, PlaceholderRef{deck.layouts[0].id, 0, K::Title});
    EXPECT_EQ(element.runs, c.expected) << c.levels.size();
  }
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

// A layout placeholder without a size or alignment of its own takes what a
// slide placeholder bound to it inherits, in the order a package is read: its
// master placeholder's, else its master's text style's; its own stay.
TEST(LayoutPlaceholderLook, TakesTheMasterPlaceholdersBeforeTheTextStyles) {
  using K = model::PlaceholderKind;
  using A = model::ParagraphAlign;
  struct Case {
    const char* name;
    std::optional<double> own_size;
    std::optional<A> own_align;
    std::optional<double> master_size;
    std::optional<A> master_align;
    bool second_indexed_master_body;
    std::optional<double> size;
    std::optional<A> align;
  };
  const Case cases[] = {
      {"the master placeholder's", std::nullopt, std::nullopt, 28.0, A::Center, false, 28.0, A::Center},
      {"its own", 20.0, A::Right, 28.0, A::Center, false, 20.0, A::Right},
      {"the text style's where the master placeholder has none", std::nullopt, std::nullopt, std::nullopt,
       std::nullopt, false, 32.0, A::Justify},
      {"the text style's where the master binds nothing", std::nullopt, std::nullopt, 28.0, A::Center, true, 32.0,
       A::Justify},
  };
  for (const Case& c : cases) {
    model::Master master = bare_deck().masters[0];
    model::LevelStyle first;
    first.size = 32.0;
    first.align = A::Justify;
    master.textStyles.body = {first};
    model::Placeholder& body = first_of(master.placeholders, K::Body);
    body.fontSize = c.master_size;
    body.align = c.master_align;
    if (c.second_indexed_master_body) {
      body.idx = 1;
      model::Placeholder other = body;
      other.idx = 13;
      master.placeholders.push_back(other);
    }
    model::Placeholder layout_body;
    layout_body.idx = 1;
    layout_body.kind = K::Body;
    layout_body.fontSize = c.own_size;
    layout_body.align = c.own_align;
    fill_layout_placeholder_look(layout_body, master);
    EXPECT_EQ(layout_body.fontSize, c.size) << c.name;
    EXPECT_EQ(layout_body.align, c.align) << c.name;
  }
}

model::TextBody body_of(std::optional<model::TextAutofit> autofit, std::optional<model::TextVertical> vertical) {
  model::TextBody body;
  body.autofit = autofit;
  body.vertical = vertical;
  return body;
}

// What a placeholder still shows of its old binding's body follows the new
// binding, property by property; what it set itself stays.
TEST(PlaceholderLook, BodyPropertiesFollowTheNewBindingWhereTheyShowedTheOld) {
  using A = model::TextAutofit;
  using V = model::TextVertical;
  struct Case {
    std::optional<model::TextBody> own, was, now, expected;
  };
  const Case cases[] = {
      // Nothing of its own: the new binding's body, also where the old passed on none.
      {std::nullopt, std::nullopt, body_of(A::Shrink, std::nullopt), body_of(A::Shrink, std::nullopt)},
      {body_of(A::None, std::nullopt), body_of(A::None, std::nullopt), body_of(A::Shrink, std::nullopt),
       body_of(A::Shrink, std::nullopt)},
      // Its own vertical stays beside the autofit that follows.
      {body_of(A::None, V::Vert), body_of(A::None, std::nullopt), body_of(A::Shrink, V::Vert270),
       body_of(A::Shrink, V::Vert)},
      // An inherited property the new binding lacks goes.
      {body_of(std::nullopt, V::Vert), body_of(std::nullopt, V::Vert), std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    model::PassedOnLook was;
    was.body = c.was;
    model::PassedOnLook now;
    now.body = c.now;
    EXPECT_EQ(rebased_body(c.own, was, now, model::StatedLookBits{}), c.expected);
  }
  // Without a look on either side nothing is known to follow.
  EXPECT_EQ(rebased_body(body_of(A::None, std::nullopt), std::nullopt, model::PassedOnLook{}, model::StatedLookBits{}),
            body_of(A::None, std::nullopt));
}

// With a record of what its markup states, a placeholder keeps each body
// property it states, equal to the old binding's or not, and takes the new
// binding's for each other, whatever it shows; an inset or the column spacing
// goes alone.
TEST(PlaceholderLook, BodyPropertiesFollowTheNewBindingByWhatTheMarkupStates) {
  using A = model::TextAutofit;
  using V = model::TextVertical;
  using L = model::StatedLook;
  const auto with_insets = [](model::TextBody body, model::TextInsets insets) {
    body.insets = insets;
    return body;
  };
  model::TextBody shrunk = body_of(A::Shrink, std::nullopt);
  shrunk.fontScale = 62500;
  shrunk.lineSpacingReduction = 20000;
  struct Case {
    std::string_view name;
    std::optional<model::TextBody> own, was, now;
    std::vector<L> stated;
    std::optional<model::TextBody> expected;
  };
  const Case cases[] = {
      {"an autofit stated equal to the old binding's stays", body_of(A::Shrink, std::nullopt),
       body_of(A::Shrink, std::nullopt), body_of(A::Resize, std::nullopt), {L::Autofit},
       body_of(A::Shrink, std::nullopt)},
      {"its scales go with it", shrunk, shrunk, body_of(A::Resize, std::nullopt), {L::Autofit}, shrunk},
      {"one not stated follows, though it differs from the old binding's", body_of(A::Resize, V::Vert),
       body_of(A::Shrink, std::nullopt), body_of(std::nullopt, V::Vert270), {},
       body_of(std::nullopt, V::Vert270)},
      {"nothing stated, nothing passed on: none", body_of(A::Resize, V::Vert), body_of(A::Resize, V::Vert),
       std::nullopt, {}, std::nullopt},
      {"a stated left inset beside the new binding's other insets",
       with_insets(model::TextBody{}, {0, 45720, 91440, 45720}), std::nullopt,
       with_insets(model::TextBody{}, {5, 6, 7, 8}), {L::InsetLeft},
       with_insets(model::TextBody{}, {0, 6, 7, 8})},
      {"a stated inset equal to the default, against a binding without defaults",
       std::nullopt, std::nullopt, with_insets(model::TextBody{}, {5, 6, 7, 8}), {L::InsetTop},
       with_insets(model::TextBody{}, {5, 45720, 7, 8})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model::StatedLookBits stated;
    stated.frameKnown = true;
    for (L look : c.stated) stated.set(look, true);
    model::PassedOnLook was;
    was.body = c.was;
    model::PassedOnLook now;
    now.body = c.now;
    EXPECT_EQ(rebased_body(c.own, was, now, stated), c.expected);
  }
}

TEST(TextSlice, CutsOnlyBetweenCharacters) {
  EXPECT_EQ(utf16_slice("abc", 1, 2), "bc");
  EXPECT_EQ(utf16_slice("abc", 3, 0), "");
  EXPECT_EQ(utf16_slice("abc", 2, 2), std::nullopt);
  EXPECT_EQ(utf16_slice("\xF0\x9F\x98\x80x", 0, 1), std::nullopt);
  EXPECT_EQ(utf16_slice("\xF0\x9F\x98\x80x", 0, 2), "\xF0\x9F\x98\x80");
  EXPECT_EQ(utf16_slice("abc", SIZE_MAX, 2), std::nullopt);
}

}  // namespace
}  // namespace slides::document
