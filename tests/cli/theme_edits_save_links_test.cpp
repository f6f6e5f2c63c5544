// Designs, font sets and colour sets on small decks built here
// (theme_edit_fixtures.h), saved and opened again: a run that states no
// typeface or colour keeps following what it inherits in the saved markup
// (no typeface or colour of the design written on it), so that a later font
// set reaches it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "cli/theme_edit_fixtures.h"
#include "opc/package.h"

namespace slides::cli {
namespace {

using roundtrip::expect_save_keeps_deck;
using roundtrip::saved_package;
using roundtrip::session_of;
using roundtrip::take;
using theme_edits::Edit;
using theme_edits::one_theme_deck;

// The markup of the slide's shape of that id, from its p:sp up to its end.
std::string shape_markup(const std::string& part, std::string_view id) {
  const size_t named = part.find("<p:cNvPr id=\"" + std::string(id) + "\"");
  if (named == std::string::npos) return {};
  const size_t start = part.rfind("<p:sp>", named);
  return part.substr(start, part.find("</p:sp>", named) + 7 - start);
}

const model::TextElement& text_named(const model::Deck& deck, std::string_view text) {
  for (const model::Element& element : deck.slides[0].elements) {
    const auto* found = std::get_if<model::TextElement>(&element);
    if (found != nullptr && found->text == text) return *found;
  }
  ADD_FAILURE() << "no text " << text;
  static const model::TextElement none;
  return none;
}

// A title, a body and a text box whose runs state no typeface (the title's
// follows the theme's heading font, the others its body font): a design,
// then a font set, writes no typeface on them, and each shows the font set's
// font for its slot, in the session and in the saved deck.
TEST(ThemeEditsSaveLinks, RunsStatingNoTypefaceKeepFollowingTheThemeFontsThroughADesign) {
  const std::vector<std::vector<Edit>> chains = {
      {{"theme_apply", R"({"themeId":"office-theme"})"}},
      {{"theme_apply", R"({"themeId":"office-theme"})"}, {"theme_fonts", R"({"fontsId":"consolas-verdana"})"}},
      {{"theme_apply", R"({"themeId":"ion"})"}, {"theme_fonts", R"({"fontsId":"twcenmt-rockwell"})"}},
      {{"theme_fonts", R"({"fontsId":"consolas-verdana"})"}},
      {{"theme_colors", R"({"colorsId":"green"})"}, {"theme_fonts", R"({"fontsId":"consolas-verdana"})"}},
  };
  for (const std::vector<Edit>& chain : chains) {
    std::string trail = "runs stating no typeface:";
    Session session = session_of(one_theme_deck());
    for (const Edit& edit : chain) {
      take(session, edit.op, edit.params);
      trail += " " + edit.op + " " + edit.params;
    }
    SCOPED_TRACE(trail);
    const model::Deck& deck = *session.document.deck;
    EXPECT_EQ(text_named(deck, "First title").style.fontFamily, deck.theme.fonts.major);
    EXPECT_EQ(text_named(deck, "Body text").style.fontFamily, deck.theme.fonts.minor);
    const std::string part(opc::part_text(saved_package(session), "/ppt/slides/slide1.xml").value());
    for (const std::string_view id : {"2", "3", "4"}) {
      const std::string shape = shape_markup(part, id);
      ASSERT_FALSE(shape.empty()) << id;
      EXPECT_EQ(shape.find("typeface="), std::string::npos) << shape;
    }
    expect_save_keeps_deck(session, trail);
  }
}

}  // namespace
}  // namespace slides::cli
