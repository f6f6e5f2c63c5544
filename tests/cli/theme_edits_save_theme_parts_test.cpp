// Colour and font edits of the deck's theme on decks of several masters, each on
// a theme part of its own (theme_edit_fixtures.h): each master keeps its own
// theme, and each theme is written into its own part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "cli/theme_edit_fixtures.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using roundtrip::expect_save_keeps_deck;
using roundtrip::take;
using roundtrip::saved_package;
using roundtrip::session_of;
using theme_edits::two_theme_deck;
using theme_edits::several_masters_deck;
using theme_edits::Edit;

// A colour or font edit of the deck's theme reaches the masters on it alone:
// the second master keeps its theme part, theme, dark colour map and looks,
// and its slide is drawn as before; the first master keeps its colour map.
TEST(ThemeEditsSave, FontAndColourEditsKeepEachMastersOwnTheme) {
  const Edit edits[] = {{"theme_fonts", R"({"fontsId":"arial"})"},
                        {"theme_colors", R"({"colorsId":"blue"})"},
                        {"fonts_replace", R"({"from":"Calibri","to":"Tahoma"})"}};
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.op);
    Session session = session_of(two_theme_deck());
    const model::Deck before = *session.document.deck;
    ASSERT_EQ(before.masterThemes.size(), 1u);
    take(session, edit.op, edit.params);
    const model::Deck& after = *session.document.deck;
    ASSERT_EQ(after.masters.size(), 2u);
    EXPECT_EQ(after.masterThemes, before.masterThemes);
    EXPECT_EQ(after.masters[1], before.masters[1]);
    EXPECT_EQ(after.masters[0].colorMap, before.masters[0].colorMap);
    EXPECT_EQ(after.layouts[1], before.layouts[1]);
    EXPECT_EQ(after.slides[1], before.slides[1]);
    const opc::Package saved = saved_package(session);
    EXPECT_TRUE(saved.parts.contains("/ppt/theme/theme2.xml"));
    EXPECT_EQ(saved.parts.at("/ppt/slideMasters/_rels/slideMaster2.xml.rels"),
              two_theme_deck().parts.at("/ppt/slideMasters/_rels/slideMaster2.xml.rels"));
  }
}

// On a deck of several masters each on a theme part of its own, an edit of
// the deck theme's fonts or colours reaches the deck theme's part alone,
// whichever master the presentation's relationships list first and whichever
// part each master follows: every other theme part and every master's
// relationships stay as they were, and the session's master themes too.
TEST(ThemeEditsSave, DeckThemeEditsWriteEachThemeIntoItsOwnPart) {
  struct Layout {
    const char* name;
    std::vector<int> theme_of;
    std::vector<int> listed;
  };
  const Layout layouts[] = {
      {"in order", {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7}},
      {"master 3 listed first", {1, 2, 3, 4, 5, 6, 7}, {3, 1, 2, 4, 5, 6, 7}},
      {"themes 3 and 5 swapped, listed backwards", {1, 2, 5, 4, 3, 6, 7}, {7, 6, 5, 4, 3, 2, 1}},
      {"themes shared, master 2 listed first", {1, 2, 2, 1, 5, 6, 7}, {2, 1, 3, 4, 5, 6, 7}},
  };
  const Edit edits[] = {{"fonts_replace", R"({"from":"Calibri","to":"Verdana"})"},
                        {"theme_fonts", R"({"fontsId":"arial"})"},
                        {"theme_colors", R"({"colorsId":"blue"})"}};
  for (const Layout& layout : layouts) {
    const DeckFixture fixture = several_masters_deck(layout.theme_of, layout.listed);
    for (const Edit& edit : edits) {
      const std::string trail = std::string(layout.name) + ": " + edit.op;
      SCOPED_TRACE(trail);
      Session session = session_of(fixture);
      const model::Deck before = *session.document.deck;
      ASSERT_EQ(before.theme.id, "theme1");
      take(session, edit.op, edit.params);
      const model::Deck& after = *session.document.deck;
      EXPECT_EQ(after.masterThemes, before.masterThemes);
      EXPECT_NE(after.theme, before.theme);
      const opc::Package saved = saved_package(session);
      EXPECT_NE(saved.parts.at("/ppt/theme/theme1.xml"), fixture.parts.at("/ppt/theme/theme1.xml"));
      for (size_t n = 2; n <= layout.theme_of.size(); ++n) {
        const std::string theme = "/ppt/theme/theme" + std::to_string(n) + ".xml";
        // A part no master follows any more leaves the package.
        if (saved.parts.contains(theme)) {
          EXPECT_EQ(saved.parts.at(theme), fixture.parts.at(theme)) << theme;
        }
      }
      for (size_t n = 1; n <= layout.theme_of.size(); ++n) {
        const std::string master_rels = "/ppt/slideMasters/_rels/slideMaster" + std::to_string(n) + ".xml.rels";
        EXPECT_EQ(saved.parts.at(master_rels), fixture.parts.at(master_rels)) << master_rels;
      }
      expect_save_keeps_deck(session, trail);
    }
  }
}

}  // namespace
}  // namespace slides::cli
