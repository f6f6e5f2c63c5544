// Theme-wide edits on small decks built here (theme_edit_fixtures.h), each saved
// and opened again: every edit on every deck reads back as the deck shown, and
// the session shows the new theme's looks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/base64.h"
#include "base/json/write.h"
#include "catalogue/color_maps.h"
#include "catalogue/format_schemes.h"
#include "catalogue/theme_layouts.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "cli/layout_reopen_fixtures.h"
#include "cli/theme_edit_fixtures.h"
#include "drawingml/color_map.h"
#include "model/chart_defaults.h"
#include "model/deck_lookups.h"
#include "pptx/read/fixture.h"
#include "pptx/read/run_props.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using roundtrip::expect_save_keeps_deck;
using roundtrip::take;
using roundtrip::session_of;
using theme_edits::one_theme_deck;
using theme_edits::two_theme_deck;
using theme_edits::two_theme_table_deck;
using theme_edits::theme_looks_deck;
using theme_edits::filled_layout_title_deck;
using theme_edits::default_text_style_deck;
using theme_edits::theme_classes_deck;
using theme_edits::one_font_deck;
using theme_edits::picture_background_deck;
using theme_edits::stated_looks_deck;
using theme_edits::theme_stated_looks_deck;
using theme_edits::themed_cells_deck;
using theme_edits::patterned_shapes_deck;
using theme_edits::Edit;

const Edit kThemeEdits[] = {
    {"theme_fonts", R"({"fontsId":"arial"})"},
    {"theme_colors", R"({"colorsId":"blue"})"},
    {"fonts_replace", R"({"from":"Calibri","to":"Tahoma"})"},
    {"fonts_replace", R"({"from":"Verdana","to":"Tahoma"})"},
    {"theme_apply", R"({"themeId":"dark-gradient"})"},
    {"theme_apply", R"({"themeId":"office-theme"})"},
    {"theme_apply", R"({"themeId":"berlin"})"},
    {"theme_apply", R"({"themeId":"dune"})"},
    {"theme_apply", R"({"themeId":"archway"})"},
};

// Every theme-wide edit, on each deck: what the session shows is what the
// saved deck reads back, the shapes of layouts and masters and the text boxes
// of the second master included.
TEST(ThemeEditsSave, TheSavedDeckIsTheDeckShown) {
  const std::pair<std::string, DeckFixture> decks[] = {
      {"one theme", one_theme_deck()},
      {"two themes", two_theme_deck()},
      {"default text font by name", default_text_style_deck("Calibri")},
      {"default text font of the theme", default_text_style_deck("+mn-lt")},
      {"looks from the theme", theme_looks_deck()},
      {"layout title filled", filled_layout_title_deck()},
      {"theme colours and fonts on every level", theme_classes_deck()},
      {"one font for headings and body", one_font_deck()},
      {"a layout's picture background", picture_background_deck()},
      {"runs stating their look", stated_looks_deck()},
  };
  for (const auto& [name, fixture] : decks) {
    for (const Edit& edit : kThemeEdits) {
      const std::string trail = name + ": " + edit.op + " " + edit.params;
      Session session = session_of(fixture);
      take(session, edit.op, edit.params);
      expect_save_keeps_deck(session, trail);
    }
  }
}

// A master whose text styles state nothing (as LibreOffice writes them): its
// placeholders' text takes the theme's fonts and the text colour through the
// colour map in force. Slides added after a design and a dark background style
// are applied show the new design's fonts and the light text the dark map
// gives, as the saved deck reads them.
TEST(ThemeEditsSave, SlidesAddedOnAMasterOfNoTextStylesFollowTheDesign) {
  DeckFixture fixture = one_theme_deck();
  std::string& master = fixture.parts["/ppt/slideMasters/slideMaster1.xml"];
  const size_t styles_at = master.find("<p:txStyles>");
  master.erase(styles_at, master.find("</p:txStyles>") + 13 - styles_at);
  const std::pair<std::string, std::string> backgrounds[] = {{"none", ""}, {"dark", R"({"style":3})"}};
  for (const auto& [name, background] : backgrounds) {
    Session session = session_of(fixture);
    take(session, "theme_apply", R"({"themeId":"office-theme"})");
    if (!background.empty()) take(session, "background_apply", background);
    std::vector<std::string> layouts;
    for (const model::Layout& layout : session.document.deck->layouts) layouts.push_back(layout.id);
    for (const std::string& layout : layouts) {
      take(session, "slide_add", R"({"after":"slide1","layoutId":")" + layout + R"("})");
    }
    const model::Deck& deck = *session.document.deck;
    const auto& title = std::get<model::TextElement>(deck.slides.at(1).elements.at(0));
    EXPECT_EQ(title.style.fontFamily, deck.theme.fonts.major) << name;
    EXPECT_EQ(title.style.color, background.empty() ? "#000000" : "#FFFFFF") << name;
    expect_save_keeps_deck(session, "a master of no text styles, background " + name);
  }
}

// What the session shows after a theme-wide edit is what the new theme gives
// (the saved deck reads the same, TheSavedDeckIsTheDeckShown checks that):
// the effects, fill and outline a shape takes through its style references,
// the background a layout takes from the theme's background fills, the table
// style's borders and fills from its format scheme, the text colours of a
// design's title slide, and a font replaced in runs that followed a theme of
// their master's own.
TEST(ThemeEditsSave, ThemeWideEditsShowTheNewThemesLooks) {
  const auto styled = [](const model::Deck& deck, size_t slide) -> const model::ShapeElement& {
    return std::get<model::ShapeElement>(deck.slides[slide].elements[4]);
  };
  struct Case {
    const char* what;
    DeckFixture deck;
    Edit edit;
    std::function<void(const model::Deck&)> check;
  };
  const Case cases[] = {
      {"the design's third effect style, not the old glow", theme_looks_deck(),
       {"theme_apply", R"({"themeId":"archway"})"},
       [&](const model::Deck& deck) {
         const std::optional<model::ShapeEffects> effects = styled(deck, 0).effects;
         ASSERT_TRUE(effects.has_value());
         EXPECT_FALSE(effects->glow.has_value());
         EXPECT_TRUE(effects->shadow.has_value());
       }},
      {"a picture's outline and effects through its style references, of the design's", theme_looks_deck(),
       {"theme_apply", R"({"themeId":"archway"})"},
       [&](const model::Deck& deck) {
         const std::optional<model::ThemeFormats> formats = catalogue::master_format_scheme(deck.theme);
         ASSERT_TRUE(formats.has_value());
         const model::PictureElement* pictures[] = {
             std::get_if<model::PictureElement>(&deck.layouts[0].elements.back()),
             std::get_if<model::PictureElement>(&deck.slides[0].elements.back())};
         for (const model::PictureElement* picture : pictures) {
           ASSERT_NE(picture, nullptr);
           ASSERT_TRUE(picture->line.has_value());
           EXPECT_EQ(picture->line->width, formats->lines.at(1).width);
           const std::optional<model::ShapeEffects>& effects = picture->effects;
           ASSERT_TRUE(effects.has_value());
           EXPECT_FALSE(effects->glow.has_value());
           EXPECT_TRUE(effects->shadow.has_value());
         }
       }},
      {"the layout's background of the theme's bg2", theme_looks_deck(), {"theme_colors", R"({"colorsId":"blue"})"},
       [](const model::Deck& deck) { EXPECT_EQ(deck.layouts[0].background, "#DBEFF9"); }},
      {"the table style's borders of the design's lines", theme_looks_deck(),
       {"theme_apply", R"({"themeId":"berlin"})"},
       [](const model::Deck& deck) {
         const std::optional<model::ThemeFormats> formats = catalogue::master_format_scheme(deck.theme);
         ASSERT_TRUE(formats.has_value());
         const std::optional<model::TableStylePart>& whole = deck.tableStyles.at(0).parts.wholeTbl;
         ASSERT_TRUE(whole.has_value() && whole->borders.left.has_value());
         EXPECT_EQ(whole->borders.left->width, formats->lines.at(0).width);
       }},
      {"the design's title slide text colours", theme_looks_deck(), {"theme_apply", R"({"themeId":"dune"})"},
       [](const model::Deck& deck) {
         EXPECT_EQ(std::get<model::TextElement>(deck.slides[0].elements[0]).style.color, "#F0EDE6");
       }},
      {"the layout title's fill in the new theme's colour", filled_layout_title_deck(),
       {"theme_colors", R"({"colorsId":"blue"})"},
       [](const model::Deck& deck) {
         const auto& title = std::get<model::TextElement>(deck.slides[0].elements[0]);
         EXPECT_EQ(title.fill,
                   drawingml::resolve_theme_color_ref(
                       model::ThemeColorRef{"accent1", {{"lumMod", 20000}, {"lumOff", 80000}}, {}}, deck.theme.colors));
       }},
      {"a run naming the heading font of a theme whose fonts were one", one_font_deck(),
       {"theme_fonts", R"({"fontsId":"office-2013-2022"})"},
       [](const model::Deck& deck) {
         const model::TextElement& text = std::get<model::TextElement>(deck.slides[0].elements.at(5));
         ASSERT_EQ(text.runs.size(), 2u);
         EXPECT_FALSE(text.runs[0].font.has_value());
         EXPECT_EQ(text.runs[1].font, "Calibri Light");
         EXPECT_EQ(text.runs[1].fontTheme, model::ThemeFontSlot::Major);
       }},
      {"a replaced font named in runs that followed their own master's theme", two_theme_deck(),
       {"fonts_replace", R"({"from":"Verdana","to":"Tahoma"})"},
       [&](const model::Deck& deck) {
         const model::TextRun& run = styled(deck, 1).runs.at(0);
         EXPECT_EQ(run.font, "Tahoma");
         EXPECT_FALSE(run.fontTheme.has_value());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session session = session_of(c.deck);
    take(session, c.edit.op, c.edit.params);
    c.check(*session.document.deck);
  }
}

// A colour and typeface that every run of a text states by value are the
// text's own, though they equal what it inherits: its saved runs keep stating
// them, so the text keeps them through designs (a dark one among them), new
// theme colours and fonts and another layout of the design, on placeholders
// and text boxes alike, in the session and in the saved deck. A text that
// states nothing shows what the new theme gives.
TEST(ThemeEditsSave, ALookEveryRunStatesStaysThroughThemeEdits) {
  const std::vector<std::vector<Edit>> chains = {
      {{"theme_apply", R"({"themeId":"dark-gradient"})"}},
      {{"theme_apply", R"({"themeId":"office-theme"})"}},
      {{"theme_fonts", R"({"fontsId":"arial"})"}},
      {{"theme_apply", R"({"themeId":"dark-gradient"})"}, {"theme_colors", R"({"colorsId":"blue"})"}},
      {{"theme_apply", R"({"themeId":"office-theme"})"}, {"theme_fonts", R"({"fontsId":"georgia"})"}},
      {{"theme_apply", R"({"themeId":"office-theme"})"}, {"background_apply", R"({"style":3})"},
       {"slide_apply_layout", ""}},
  };
  for (const std::vector<Edit>& chain : chains) {
    std::string trail = "runs stating their look:";
    Session session = session_of(stated_looks_deck());
    for (const Edit& edit : chain) {
      std::string params = edit.params;
      // Another layout of the design: the slide's title and body go with it.
      if (edit.op == "slide_apply_layout") {
        const model::Deck& deck = *session.document.deck;
        const std::string& now = deck.slides[0].layoutId;
        for (const model::Layout& layout : deck.layouts) {
          if (layout.id != now && layout.layoutType == std::optional<std::string>("twoObj")) {
            params = R"({"slideId":")" + deck.slides[0].id + R"(","layoutId":")" + layout.id + R"("})";
          }
        }
        ASSERT_FALSE(params.empty()) << "the design has a Two Content layout";
      }
      take(session, edit.op, params);
      trail += " " + edit.op + " " + params;
    }
    SCOPED_TRACE(trail);
    const model::Deck& deck = *session.document.deck;
    const auto text = [&](std::string_view name) -> const model::TextElement& {
      for (const model::Element& element : deck.slides[0].elements) {
        const auto* found = std::get_if<model::TextElement>(&element);
        if (found != nullptr && found->text == name) return *found;
      }
      ADD_FAILURE() << "no text " << name;
      static const model::TextElement none;
      return none;
    };
    const std::pair<std::string_view, std::string_view> stated[] = {
        {"Stated title", "Calibri Light"}, {"Stated body", "Calibri"}, {"Stated box", "Calibri"}};
    for (const auto& [name, face] : stated) {
      EXPECT_EQ(text(name).style.color, "#000000") << name;
      EXPECT_EQ(text(name).style.fontFamily, face) << name;
    }
    const model::TextElement& plain = text("Plain box");
    EXPECT_EQ(plain.style.fontFamily, deck.theme.fonts.minor);
    const bool dark = std::any_of(chain.begin(), chain.end(), [](const Edit& edit) {
      return edit.params.find("dark") != std::string::npos || edit.op == "background_apply";
    });
    if (dark) {
      EXPECT_NE(plain.style.color, "#000000");
    }
    expect_save_keeps_deck(session, trail);
  }

  // A colour and typeface given to part of the text are that part's runs':
  // the rest keeps what its markup states.
  Session part = session_of(stated_looks_deck());
  const model::Slide& slide = part.document.deck->slides[0];
  const auto& box = std::get<model::TextElement>(slide.elements.at(2));
  ASSERT_EQ(box.text, "Stated box");
  take(part, "text_format",
       R"({"slideId":")" + slide.id + R"(","elementId":")" + box.id +
           R"(","range":{"start":0,"end":6},"format":{"color":"#C00000","font":"Georgia"}})");
  take(part, "theme_apply", R"({"themeId":"dark-gradient"})");
  const auto& formatted = std::get<model::TextElement>(part.document.deck->slides[0].elements.at(2));
  EXPECT_EQ(formatted.style.color, "#000000");
  EXPECT_EQ(formatted.style.fontFamily, "Calibri");
  ASSERT_FALSE(formatted.runs.empty());
  EXPECT_EQ(formatted.runs[0].color, "#C00000");
  EXPECT_EQ(formatted.runs[0].font, "Georgia");
  expect_save_keeps_deck(part, "runs stating their look: part of a text formatted, then a design");
}

// A theme colour and font that the runs of a text state are the text's own,
// though its binding gives another colour: the text shows that theme colour
// through the colour map in force, and that font, through designs (dark ones
// among them, which map the text colour to a light one), new theme colours
// and fonts and a layout of a master with the dark map, as its saved runs
// draw them. A text that states nothing shows what its binding gives.
TEST(ThemeEditsSave, AThemeLookTheRunsStateFollowsTheTheme) {
  const std::vector<std::vector<Edit>> chains = {
      {{"theme_apply", R"({"themeId":"berlin"})"}},
      {{"theme_apply", R"({"themeId":"dark-gradient"})"}},
      {{"theme_apply", R"({"themeId":"office-theme"})"}},
      {{"theme_colors", R"({"colorsId":"blue"})"}},
      {{"theme_fonts", R"({"fontsId":"georgia"})"}},
      {{"theme_apply", R"({"themeId":"berlin"})"}, {"theme_fonts", R"({"fontsId":"arial"})"}},
      {{"slide_apply_layout", ""}},
  };
  for (const std::vector<Edit>& chain : chains) {
    std::string trail = "runs stating theme looks:";
    Session session = session_of(theme_stated_looks_deck(true));
    for (const Edit& edit : chain) {
      std::string params = edit.params;
      // The layout of the second master, whose map is dark.
      if (edit.op == "slide_apply_layout") {
        const model::Deck& deck = *session.document.deck;
        params = R"({"slideId":")" + deck.slides[0].id + R"(","layoutId":")" + deck.layouts.at(1).id + R"("})";
      }
      take(session, edit.op, params);
      trail += " " + edit.op + " " + params;
    }
    SCOPED_TRACE(trail);
    const model::Deck& deck = *session.document.deck;
    const model::Slide& slide = deck.slides[0];
    const model::Theme& theme = model::theme_of_layout(deck, slide.layoutId);
    const model::ColorMapping map = catalogue::effective_color_map(deck, slide.layoutId, slide.colorMap);
    const auto shown = [&](std::string_view scheme) {
      return pptx::resolve_theme_color_ref(
          model::ThemeColorRef{model::map_color_mapping_slot(map, scheme), {}, std::string(scheme)}, theme.colors);
    };
    const auto text = [&](std::string_view name) -> const model::TextElement& {
      for (const model::Element& element : slide.elements) {
        const auto* found = std::get_if<model::TextElement>(&element);
        if (found != nullptr && found->text == name) return *found;
      }
      ADD_FAILURE() << "no text " << name;
      static const model::TextElement none;
      return none;
    };
    EXPECT_EQ(text("Stated title").style.color, shown("tx1"));
    EXPECT_EQ(text("Stated title").style.fontFamily, theme.fonts.minor);
    EXPECT_EQ(text("Stated body").style.color, shown("accent1"));
    EXPECT_EQ(text("Stated body").style.fontFamily, theme.fonts.major);
    EXPECT_EQ(text("Stated box").style.color, shown("tx2"));
    EXPECT_EQ(text("Stated box").style.fontFamily, theme.fonts.major);
    EXPECT_EQ(text("Plain box").style.fontFamily, theme.fonts.minor);
    expect_save_keeps_deck(session, trail);
  }
}

// A table cell's fill and border lines written as theme colours follow a new
// theme and colour map as its saved markup draws them (a tinted accent, a
// text colour the dark map moves), and the save leaves them written as the
// theme colours they are; one written by value stays.
TEST(ThemeEditsSave, TableCellsFollowTheThemeColoursTheyAreWrittenIn) {
  const Edit edits[] = {{"theme_apply", R"({"themeId":"berlin"})"},
                        {"theme_colors", R"({"colorsId":"blue"})"},
                        {"theme_apply", R"({"themeId":"office-theme"})"}};
  for (const Edit& edit : edits) {
    const std::string trail = "themed cells: " + edit.op + " " + edit.params;
    SCOPED_TRACE(trail);
    Session session = session_of(themed_cells_deck());
    take(session, edit.op, edit.params);
    const model::Deck& deck = *session.document.deck;
    const model::Slide& slide = deck.slides[0];
    const model::Theme& theme = model::theme_of_layout(deck, slide.layoutId);
    const model::ColorMapping map = catalogue::effective_color_map(deck, slide.layoutId, slide.colorMap);
    const model::TableElement* table = nullptr;
    for (const model::Element& element : slide.elements) {
      if (const auto* found = std::get_if<model::TableElement>(&element)) table = found;
    }
    ASSERT_NE(table, nullptr);
    const model::TableCell& first = table->rows.at(0).cells.at(0);
    const model::TableCell& second = table->rows.at(0).cells.at(1);
    ASSERT_TRUE(first.fill && *first.fill);
    EXPECT_EQ(**first.fill, pptx::resolve_theme_color_ref(
                                model::ThemeColorRef{"accent1", {{"lumMod", 40000}, {"lumOff", 60000}}, std::nullopt},
                                theme.colors));
    ASSERT_TRUE(first.borders.bottom && first.borders.left);
    EXPECT_EQ(first.borders.bottom->color, model::map_color_mapping_slot(map, "tx2"));
    EXPECT_EQ(first.borders.left->color, "accent3");
    ASSERT_TRUE(second.fill && *second.fill && second.borders.right);
    EXPECT_EQ(**second.fill, model::map_color_mapping_slot(map, "bg2"));
    EXPECT_EQ(second.borders.right->color, "#FF0000");
    const std::string part = layout_reopen::saved_part(session, "/ppt/slides/slide1.xml");
    for (const std::string_view link : {R"(<a:lnL w="12700"><a:solidFill><a:schemeClr val="accent3"/>)",
                                        R"(<a:lnB w="12700"><a:solidFill><a:schemeClr val="tx2"/>)",
                                        R"(<a:solidFill><a:schemeClr val="accent1"><a:lumMod val="40000"/>)",
                                        R"(<a:solidFill><a:schemeClr val="bg2"/></a:solidFill>)"}) {
      EXPECT_NE(part.find(link), std::string::npos) << link;
    }
    expect_save_keeps_deck(session, trail);
  }
}

// A pattern's colours written as theme colours follow a new theme and colour
// map as its saved markup draws them, on the master, the layout and the slide,
// and the save leaves them written as the theme colours they are; one written
// by value stays.
TEST(ThemeEditsSave, PatternsFollowTheThemeColoursTheyAreWrittenIn) {
  const Edit edits[] = {{"theme_apply", R"({"themeId":"berlin"})"},
                        {"theme_colors", R"({"colorsId":"blue"})"},
                        {"theme_apply", R"({"themeId":"dune"})"},
                        {"theme_apply", R"({"themeId":"archway"})"}};
  const model::ThemeColorRef tinted{"accent1", {{"lumMod", 60000}, {"lumOff", 40000}}, std::nullopt};
  for (const Edit& edit : edits) {
    const std::string trail = "patterned shapes: " + edit.op + " " + edit.params;
    SCOPED_TRACE(trail);
    Session session = session_of(patterned_shapes_deck());
    take(session, edit.op, edit.params);
    const model::Deck& deck = *session.document.deck;
    const std::string tint = pptx::resolve_theme_color_ref(tinted, deck.theme.colors).value_or("");
    const auto patterns = [](const std::vector<model::Element>& elements) {
      std::vector<const model::PatternFill*> found;
      for (const model::Element& element : elements) {
        const auto* shape = std::get_if<model::ShapeElement>(&element);
        if (shape && shape->patternFill) found.push_back(&*shape->patternFill);
      }
      return found;
    };
    for (const std::vector<model::Element>* elements :
         {&deck.masters.at(0).elements, &deck.layouts.at(0).elements, &deck.slides.at(0).elements}) {
      const std::vector<const model::PatternFill*> found = patterns(*elements);
      ASSERT_EQ(found.size(), 2u);
      EXPECT_EQ(found[0]->foreground, tint);
      EXPECT_EQ(found[1]->foreground, "#FF0000");
    }
    for (const char* part : {"/ppt/slideMasters/slideMaster1.xml", "/ppt/slides/slide1.xml"}) {
      const std::string saved = layout_reopen::saved_part(session, part);
      EXPECT_NE(saved.find(R"(<a:fgClr><a:schemeClr val="accent1"><a:lumMod val="60000"/>)"), std::string::npos) << part;
      EXPECT_NE(saved.find(R"(<a:fgClr><a:srgbClr val="FF0000"/>)"), std::string::npos) << part;
    }
    expect_save_keeps_deck(session, trail);
  }
}

// The table styles a read gives are those of the theme and colour map of the
// first master listed, which a design may leave as a master it keeps (one
// holding no slide), on a theme of its own and with the dark map: after the
// design, and after a dark
// variant or a dark background style of it, the session shows the table
// styles the saved deck reads back.
TEST(ThemeEditsSave, TableStylesFollowTheThemeAndMapOfTheFirstMaster) {
  const Edit design{"theme_apply", R"({"themeId":"office-theme"})"};
  const std::vector<std::vector<Edit>> sequences = {
      {design},
      {design, {"theme_variant_apply", R"({"variant":3})"}},
      {design, {"background_apply", R"({"style":3})"}},
      {{"theme_colors", R"({"colorsId":"blue"})"}},
  };
  for (const std::vector<Edit>& edits : sequences) {
    std::string trail;
    Session session = session_of(two_theme_table_deck());
    for (const Edit& edit : edits) {
      trail += edit.op + " " + edit.params + "; ";
      take(session, edit.op, edit.params);
    }
    SCOPED_TRACE(trail);
    const json::Value shown = roundtrip::snapshot_deck(session);
    const json::Value saved = layout_reopen::saved_deck(session);
    ASSERT_TRUE(saved.is_object());
    const json::Value* shown_styles = shown.get("tableStyles");
    const json::Value* saved_styles = saved.get("tableStyles");
    ASSERT_TRUE(shown_styles != nullptr && saved_styles != nullptr);
    EXPECT_EQ(json::to_compact(*shown_styles), json::to_compact(*saved_styles));
    // A variant is the session's own record: the file states the map it gives.
    if (edits.back().op != "theme_variant_apply") expect_save_keeps_deck(session, trail);
  }
}

// A variant of the design a read deck already has, whose format scheme the
// catalogue does not describe: the theme part keeps its scheme, and so does
// the session (the gallery styles draw from it before and after the save).
TEST(ThemeEditsSave, AVariantOfTheDesignKeepsTheFormatSchemeOfTheThemePart) {
  Session made = new_session();
  take(made, "deck_new", R"({"themeId":"quotable"})");
  take(made, "slide_add", "{}");
  const json::Value saved = take(made, "deck_save", "{}");
  auto bytes = base64::decode(saved.get("data")->as_string());
  ASSERT_TRUE(bytes.ok());
  for (const char* variant : {"1", "2"}) {
    SCOPED_TRACE(variant);
    Session read = layout_reopen::open(bytes.value());
    const json::Value opened = roundtrip::snapshot_deck(read);
    const json::Value* formats = opened.get("theme")->get("formats");
    ASSERT_TRUE(formats != nullptr);
    take(read, "theme_variant_apply", std::string(R"({"variant":)") + variant + "}");
    const json::Value now = roundtrip::snapshot_deck(read);
    const json::Value* shown = now.get("theme")->get("formats");
    ASSERT_TRUE(shown != nullptr);
    EXPECT_EQ(json::to_compact(*shown), json::to_compact(*formats));
    const json::Value back = layout_reopen::saved_deck(read);
    ASSERT_TRUE(back.is_object());
    const json::Value* kept = back.get("theme")->get("formats");
    ASSERT_TRUE(kept != nullptr);
    EXPECT_EQ(json::to_compact(*kept), json::to_compact(*shown));
  }
}

// A read deck of a design whose format scheme the catalogue keeps as text
// alone, taken to another design and back: the session shows the design's
// theme without its scheme record, as after the design applied once, and
// the save says so, as it does then.
TEST(ThemeEditsSave, ADesignAppliedAgainOverTheOneReadDeclaresItsFormatScheme) {
  Session made = new_session();
  take(made, "deck_new", R"({"themeId":"main-event"})");
  const json::Value saved = take(made, "deck_save", "{}");
  auto bytes = base64::decode(saved.get("data")->as_string());
  ASSERT_TRUE(bytes.ok());
  Session read = layout_reopen::open(bytes.value());
  take(read, "theme_apply", R"({"themeId":"orange-experience"})");
  take(read, "theme_apply", R"({"themeId":"main-event"})");
  const json::Value shown = roundtrip::snapshot_deck(read);
  ASSERT_EQ(shown.get("theme")->get("formats"), nullptr);
  const json::Value again = take(read, "deck_save", "{}");
  bool declared = false;
  for (const json::Value& note : again.get("unsaved")->as_array()) {
    declared = declared || note.get("kind")->as_string() == "theme-format-scheme";
  }
  EXPECT_TRUE(declared) << json::to_compact(*again.get("unsaved"));
}

// One author takes away a shape that takes its fill, outline and effects
// through its style references, another makes a theme-wide edit, and the
// first undoes: the shape comes back with what its references give under the
// deck's theme now, as it shows had it stayed, which is what its saved slide
// reads back; the look it was taken away in is no longer drawn.
TEST(ThemeEditsSave, AShapeAnUndoBringsBackTakesWhatItsStyleReferencesGiveNow) {
  for (const Edit& edit : {kThemeEdits[1], kThemeEdits[4], kThemeEdits[8]}) {
    const std::string trail = edit.op + " " + edit.params;
    Session control = session_of(theme_looks_deck());
    const auto styled = [](const Session& session) -> const model::ShapeElement& {
      return std::get<model::ShapeElement>(session.document.deck->slides[0].elements[4]);
    };
    const std::string id = styled(control).id;
    ASSERT_TRUE(styled(control).effects.has_value()) << trail;
    take(control, edit.op, edit.params);

    Session session = session_of(theme_looks_deck());
    const auto as = [&](const char* author, const std::string& op, std::string_view params) {
      json::Value request = roundtrip::request(op, roundtrip::params(params));
      request.as_object().insert_or_assign("author", json::Value(author));
      const json::Value answer = roundtrip::reply(session, request);
      EXPECT_TRUE(roundtrip::ok(answer)) << trail << ": " << author << " " << op;
    };
    as("ann", "element_remove", R"({"slideId":"slide1","elementId":")" + id + R"("})");
    as("bob", edit.op, edit.params);
    as("ann", "history_undo", "{}");
    const model::ShapeElement& back = styled(session);
    const model::ShapeElement& stayed = styled(control);
    ASSERT_EQ(back.id, id) << trail;
    EXPECT_EQ(back.effects, stayed.effects) << trail;
    EXPECT_EQ(back.fill, stayed.fill) << trail;
    EXPECT_EQ(back.gradient, stayed.gradient) << trail;
    EXPECT_EQ(back.line, stayed.line) << trail;
    expect_save_keeps_deck(session, trail);
  }
}

// A title that takes its box from its layout, on a master whose title gives
// none: one author takes it away, another takes the layout's title away, and
// the first undoes. Nothing places the title any more, so it comes back with
// its box as its own, as one that stayed keeps it; the saved slide states the
// box, and a read of it finds the title again rather than dropping it.
TEST(ThemeEditsSave, APlaceholderAnUndoBringsBackWhereNothingPlacesItKeepsItsBox) {
  DeckFixture fixture = one_theme_deck();
  const std::string master_title_box =
      R"(<p:spPr><a:xfrm><a:off x="838200" y="365125"/><a:ext cx="3000000" cy="500000"/></a:xfrm></p:spPr>)";
  fixture.replace("/ppt/slideMasters/slideMaster1.xml", master_title_box, "<p:spPr/>");
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] = pptx::testing::layout_xml(
      "First layout",
      pptx::testing::placeholder_sp(
          "2", R"(<p:ph type="title"/>)", "<a:p><a:endParaRPr/></a:p>",
          R"(<p:spPr><a:xfrm><a:off x="500000" y="400000"/><a:ext cx="6000000" cy="900000"/></a:xfrm></p:spPr>)") +
          pptx::testing::placeholder_sp("3", R"(<p:ph idx="1"/>)", "<a:p><a:endParaRPr/></a:p>"));
  Session session = session_of(fixture);
  const auto title = [&]() -> const model::TextElement* {
    const model::Slide& slide = session.document.deck->slides[0];
    return roundtrip::placeholder_text(slide, model::PlaceholderKind::Title);
  };
  ASSERT_NE(title(), nullptr);
  ASSERT_TRUE(title()->inherited);
  const std::string id = title()->id;
  const auto as = [&](const char* author, const std::string& op, std::string_view params) {
    json::Value request = roundtrip::request(op, roundtrip::params(params));
    request.as_object().insert_or_assign("author", json::Value(author));
    EXPECT_TRUE(roundtrip::ok(roundtrip::reply(session, request))) << author << " " << op;
  };
  as("ann", "element_remove", R"({"slideId":"slide1","elementId":")" + id + R"("})");
  as("bob", "placeholder_remove", R"({"layoutId":"slideLayout1","kind":"title"})");
  as("ann", "history_undo", "{}");
  ASSERT_NE(title(), nullptr);
  EXPECT_FALSE(title()->inherited);
  EXPECT_EQ(title()->transform.x, 500000);
  expect_save_keeps_deck(session, "a title brought back after its layout's title went");
}

}  // namespace
}  // namespace slides::cli
