/*
 * Runs the theme and colour code over real presentations instead of handmade snippets. Each deck
 * is walked twice: the first pass parses its theme parts and keeps the first one, the second
 * resolves the colour elements of its XML parts against that theme. The test is skipped when no
 * corpus is present.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "drawingml/character.h"
#include "drawingml/color_map.h"
#include "drawingml/theme.h"
#include "opc/package.h"
#include "opc/xml.h"
#include "support/test_support.h"

namespace slides::drawingml {
namespace {

// Accepts "#" and six upper-case hex digits: "#2F5597" passes, "#2f5597" and "#12" do not. The
// length check comes first, so s[0] and substr(1) are valid.
bool is_color_text(const std::string& s) {
  if (s.size() != 7 || s[0] != '#') return false;
  for (char c : s.substr(1)) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

// Every theme part of the corpus parses, its lists line up, and every colour
// element of every part resolves against the deck's first theme to a colour
// text or a note code.
TEST(ThemeCorpus, ThemesParseAndColoursResolve) {
  auto decks = slides::testing::corpus_decks();
  if (decks.empty()) GTEST_SKIP() << "no shared corpus";
  size_t themes = 0;
  size_t colors = 0;
  for (const std::string& path : decks) {
    SCOPED_TRACE(std::filesystem::path(path).filename().string());
    auto opened = opc::open_package(slides::testing::read_file(path));
    ASSERT_TRUE(opened.ok());
    // Declared inside the deck loop, so one deck's theme is not used for another deck's colours.
    std::optional<ParsedTheme> first_theme;
    for (const auto& [name, bytes] : opened.value().parts) {
      // Theme override parts share the "/ppt/theme/theme" prefix and have to be excluded by name.
      if (!name.starts_with("/ppt/theme/theme") || name.starts_with("/ppt/theme/themeOverride") ||
          !name.ends_with(".xml")) {
        continue;
      }
      SCOPED_TRACE(name);
      auto parsed = parse_theme(bytes);
      ASSERT_TRUE(parsed.ok()) << parsed.error().text();
      const ParsedTheme& t = parsed.value();
      ++themes;
      for (const std::string* c : {&t.colors.dk1, &t.colors.lt1, &t.colors.dk2, &t.colors.lt2, &t.colors.accent1,
                                   &t.colors.accent2, &t.colors.accent3, &t.colors.accent4, &t.colors.accent5,
                                   &t.colors.accent6, &t.colors.hlink, &t.colors.folHlink}) {
        EXPECT_TRUE(is_color_text(*c)) << *c;
      }
      EXPECT_FALSE(t.fonts.major.empty());
      // Gradients and pictures sit in lists parallel to the fill styles, matched by index, so the
      // sizes must agree.
      EXPECT_EQ(t.fill_styles.size(), t.fill_gradients.size());
      EXPECT_EQ(t.background_fill_styles.size(), t.background_fill_gradients.size());
      EXPECT_EQ(t.background_fill_styles.size(), t.background_fill_pictures.size());
      // The usual format scheme: three of each, the subtle one solid.
      EXPECT_GE(t.fill_styles.size(), 3u);
      EXPECT_GE(t.line_styles.size(), 3u);
      StyleRef accent{1, Color{SchemeBase{"accent1"}, {}}};
      auto first_fill = resolve_fill(t, std::nullopt, accent, default_color_map(), false);
      // Success without a fill also counts as a failure, and the message then reads "none".
      EXPECT_TRUE(first_fill.ok() && first_fill.value()) << (first_fill.ok() ? "none" : first_fill.error());
      if (!first_theme) first_theme = t;
    }
    if (!first_theme) continue;

    // A separate pass is needed because a part with colours may come before the theme in the
    // package.
    for (const auto& [name, bytes] : opened.value().parts) {
      if (!name.ends_with(".xml") || !name.starts_with("/ppt/")) continue;
      const std::string& text = bytes;
      auto doc = opc::parse_xml(text);
      if (!doc.ok()) continue;
      opc::XmlNode root = doc.value().root();
      for (opc::XmlNode n : root.descendants()) {
        if (!n.is_element()) continue;
        std::string_view local = n.local_name();
        // The result is dropped; the call only has to get through real text bodies.
        if (local == "txBody") (void)summarize_run_properties(n);
        // fgClr and bgClr wrap a colour element instead of being one.
        if (local.size() < 4 || !local.ends_with("Clr") || local == "fgClr" || local == "bgClr") continue;
        if (local != "srgbClr" && local != "schemeClr" && local != "sysClr" && local != "prstClr" &&
            local != "scrgbClr" && local != "hslClr") {
          continue;
        }
        ++colors;
        // Alpha is taken off first, so only the opaque colour is resolved.
        AlphaSplit split = split_alpha(read_color(n));
        auto resolved = resolve_color(first_theme->colors, *split.color, default_color_map());
        if (resolved.ok()) {
          EXPECT_TRUE(is_color_text(resolved.value())) << name << " " << resolved.value();
        } else {
          EXPECT_TRUE(resolved.error().starts_with("color-")) << name << " " << resolved.error();
        }
      }
    }
  }
  // Without these counts the test would pass even if the filters matched nothing.
  EXPECT_GT(themes, 0u);
  EXPECT_GT(colors, 0u);
}

}  // namespace
}  // namespace slides::drawingml
