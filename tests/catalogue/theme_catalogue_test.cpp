/*
 * Pins the built-in font schemes, colour schemes and theme designs to literal tables, then checks
 * the rules that tie their fields together. Small helpers at the top recognise colour texts and
 * slot names and turn a slot into its colour; the later tests walk the whole catalogue through
 * them. Lookups by id give pointers into the catalogue, so several tests compare addresses and not
 * contents. A new design needs a row in the order table and one in the format scheme table, and an
 * entry in the background style lists unless its style is 1.
 */
#include "catalogue/theme_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace slides::catalogue {
namespace {

using sv = std::string_view;

// Takes one form, '#' and six upper-case hex digits, so "#4472C4" passes while "#4472c4" and
// "#FFF" do not. The length is tested first, which keeps text[0] valid for an empty text.
bool is_color_text(sv text) {
  if (text.size() != 7 || text[0] != '#') return false;
  return std::all_of(text.begin() + 1, text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

bool is_slot_name(sv text) {
  return std::find(kSchemeSlots.begin(), kSchemeSlots.end(), text) != kSchemeSlots.end();
}

// Keeps the stored order and drops the slot names, so a comparison with a literal list checks
// position as well as colour.
std::vector<std::string> scheme_colors(const SchemeColors& colors) {
  std::vector<std::string> out;
  for (const SlotColor& pair : colors) out.emplace_back(pair.color);
  return out;
}

// The colour a text colour stands for on a look: a colour text is itself, a
// slot name is that slot's colour.
std::string resolved(const DesignVariant& look, sv text) {
  // The colour form has to be tested first: scheme_slot_value treats a name it cannot find as a
  // broken invariant and ends the process, so a text like "#FFFFFF" must not reach it.
  if (is_color_text(text)) return std::string(text);
  return std::string(scheme_slot_value(look.colors, text));
}

// The slot a background style is painted from. The numbers repeat the same four slots in groups:
// 1, 5 and 9 give lt1, 4 and 12 give dk1, and 11 gives (11 - 1) % 4 = 2, which is dk2. The style
// must be at least 1, since 0 would make the index -1.
sv style_slot(std::uint8_t style) {
  static constexpr sv kSlots[] = {"lt1", "lt2", "dk2", "dk1"};
  return kSlots[(style - 1) % 4];
}

// Every look of the catalogue: each design's own look and all its variants.
std::vector<std::pair<std::string, const DesignVariant*>> all_looks() {
  // The string is a label for failure messages. The pointers lead into the catalogue's own
  // storage, so no look is copied.
  std::vector<std::pair<std::string, const DesignVariant*>> out;
  for (const ThemeDesign& design : theme_design_catalogue()) {
    out.emplace_back(std::string(design.id) + " 1", &design.look);
    for (std::size_t i = 0; i < design.variants.size(); ++i) {
      // The own look takes number 1, so variants[0] is labelled 2 and "integral 8" means
      // variants[6]. It is the numbering theme_design_variant uses.
      out.emplace_back(std::string(design.id) + " " + std::to_string(i + 2), &design.variants[i]);
    }
  }
  return out;
}

// Comparing whole vectors makes a moved, missing, added or repeated id fail, so the table here has
// to change together with the catalogue.
TEST(FontSchemes, ListedInCatalogueOrder) {
  const std::vector<sv> expected = {"office",
                                    "office-2013-2022",
                                    "office-2007-2010",
                                    "calibri",
                                    "arial",
                                    "corbel",
                                    "candara",
                                    "cambria",
                                    "garamond",
                                    "georgia",
                                    "calibri-cambria",
                                    "consolas-verdana",
                                    "arial-timesnewroman",
                                    "arialblack-arial",
                                    "calibrilight-constantia",
                                    "centurygothic",
                                    "centurygothic-palatinolinotype",
                                    "centuryschoolbook",
                                    "constantia-franklingothicbook",
                                    "franklingothic",
                                    "garamond-trebuchetms",
                                    "gillsansmt",
                                    "timesnewroman-arial",
                                    "trebuchetms",
                                    "twcenmt",
                                    "twcenmt-rockwell"};
  std::vector<sv> ids;
  for (const FontScheme& scheme : font_schemes()) ids.push_back(scheme.id);
  EXPECT_EQ(ids, expected);
}

TEST(FontSchemes, LookupIsExact) {
  struct Case {
    sv id;
    bool found;
    sv name, major, minor;
  };
  // The found rows include schemes whose heading and body fonts differ, which would show the two
  // being swapped. The misses are an upper-case letter, a trailing space, a prefix of a real id
  // and the empty text.
  const Case cases[] = {
      {"office", true, "Office", "Aptos Display", "Aptos"},
      {"calibri", true, "Calibri", "Calibri", "Calibri"},
      {"office-2007-2010", true, "Office 2007 - 2010", "Cambria", "Calibri"},
      {"garamond-trebuchetms", true, "Garamond-trebuchetMs", "Garamond", "Trebuchet MS"},
      {"twcenmt-rockwell", true, "TwCenMT-Rockwell", "Tw Cen MT", "Rockwell"},
      {"Office", false, "", "", ""},
      {"office ", false, "", "", ""},
      {"offic", false, "", "", ""},
      {"", false, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id));
    const FontScheme* scheme = font_scheme_by_id(c.id);
    // An assertion here ends the whole test and not just this case, because the lines below would
    // otherwise read through a null pointer.
    ASSERT_EQ(scheme != nullptr, c.found);
    // An expected miss has no fields to compare.
    if (!scheme) continue;
    EXPECT_EQ(scheme->id, c.id);
    EXPECT_EQ(scheme->name, c.name);
    EXPECT_EQ(scheme->major, c.major);
    EXPECT_EQ(scheme->minor, c.minor);
  }
}

TEST(ColorSchemes, ListedInCatalogueOrderWithEverySlot) {
  const std::vector<sv> expected = {
      "office",      "office-2013-2022", "office-2007-2010", "grayscale",  "blue-warm",
      "blue",        "blue-ii",          "blue-green",       "green",      "green-yellow",
      "yellow",      "yellow-orange",    "orange",           "orange-red", "red-orange",
      "red",         "red-violet",       "violet",           "violet-ii",  "median",
      "paper",       "marquee",          "slipstream",       "aspect"};
  std::vector<sv> ids;
  for (const ColorScheme& scheme : color_schemes()) {
    ids.push_back(scheme.id);
    for (std::size_t i = 0; i < kSchemeSlots.size(); ++i) {
      // Slot i of each scheme must carry the i-th name of kSchemeSlots. Other tests rely on this
      // fixed order when they address a colour by index, such as colors[11] for folHlink.
      EXPECT_EQ(scheme.colors[i].slot, kSchemeSlots[i]) << scheme.id;
      EXPECT_TRUE(is_color_text(scheme.colors[i].color)) << scheme.id << " " << kSchemeSlots[i];
    }
  }
  EXPECT_EQ(ids, expected);
}

TEST(ColorSchemes, LookupIsExact) {
  const ColorScheme* office = color_scheme_by_id("office-2013-2022");
  ASSERT_NE(office, nullptr);
  EXPECT_EQ(office->name, "Office 2013 - 2022");
  // The full list is spelled out for one scheme; the schemes below are sampled through a single
  // slot each.
  EXPECT_EQ(scheme_colors(office->colors),
            (std::vector<std::string>{"#000000", "#FFFFFF", "#44546A", "#E7E6E6", "#4472C4",
                                      "#ED7D31", "#A5A5A5", "#FFC000", "#5B9BD5", "#70AD47",
                                      "#0563C1", "#954F72"}));

  const ColorScheme* blue = color_scheme_by_id("blue-ii");
  ASSERT_NE(blue, nullptr);
  EXPECT_EQ(blue->name, "Blue II");
  EXPECT_EQ(scheme_slot_value(blue->colors, "accent1"), "#1CADE4");

  const ColorScheme* aspect = color_scheme_by_id("aspect");
  ASSERT_NE(aspect, nullptr);
  EXPECT_EQ(scheme_slot_value(aspect->colors, "folHlink"), "#B26B02");

  // Near misses of real ids: a space for the hyphen, other letter case, a prefix of
  // "office-2013-2022", the empty text and a trailing newline. None may be trimmed or folded into
  // a match.
  for (sv unknown : {"blue ii", "Blue-II", "office-2013", "", "aspect\n"}) {
    EXPECT_EQ(color_scheme_by_id(unknown), nullptr) << unknown;
  }
}

TEST(SchemeSlotValue, FirstPairWithTheExactName) {
  const ColorScheme* grayscale = color_scheme_by_id("grayscale");
  ASSERT_NE(grayscale, nullptr);
  EXPECT_EQ(scheme_slot_value(grayscale->colors, "dk2"), "#000000");
  EXPECT_EQ(scheme_slot_value(grayscale->colors, "hlink"), "#5F5F5F");

  // lt1 occurs twice, and the earlier pair wins: "#111111" and not "#333333". The lookup also
  // works on a short list of pairs, not just on a full scheme.
  const SlotColor twice[] = {{"lt1", "#111111"}, {"dk1", "#222222"}, {"lt1", "#333333"}};
  EXPECT_EQ(scheme_slot_value(twice, "lt1"), "#111111");
}

// The DeathTest ending makes GoogleTest run this suite ahead of the ordinary ones, since a death
// test starts a child process.
TEST(SchemeSlotValueDeathTest, MissingSlotIsABrokenInvariant) {
  const SlotColor only[] = {{"dk1", "#000000"}};
  // A difference in case counts as a missing slot. The text is a pattern searched for in what the
  // dying process writes to its error stream, and it holds the name that was asked for.
  EXPECT_DEATH((void)scheme_slot_value(only, "DK1"), "гнездо DK1 каталога");
}

TEST(ThemeColorsFromScheme, EverySlotFromItsPair) {
  // Grayscale has different values in most of the slots checked here, so a slot read from the
  // wrong pair tends to show.
  const model::ThemeColors colors =
      theme_colors_from_scheme(color_scheme_by_id("grayscale")->colors);
  EXPECT_EQ(colors.dk1, "#000000");
  EXPECT_EQ(colors.lt2, "#F8F8F8");
  EXPECT_EQ(colors.dk2, "#000000");
  EXPECT_EQ(colors.accent1, "#DDDDDD");
  EXPECT_EQ(colors.accent6, "#4D4D4D");
  EXPECT_EQ(colors.hlink, "#5F5F5F");
  EXPECT_EQ(colors.folHlink, "#919191");

  // The pairs are found by name, not by position.
  SchemeColors reversed = color_scheme_by_id("office")->colors;
  // Reversing moves the pair at index 0 to index 11 and so on, yet each pair keeps its slot name,
  // so the result must come out equal.
  std::reverse(reversed.begin(), reversed.end());
  EXPECT_EQ(theme_colors_from_scheme(reversed),
            theme_colors_from_scheme(color_scheme_by_id("office")->colors));
}

TEST(ThemeColorsFromSchemeDeathTest, MissingSlotIsABrokenInvariant) {
  SchemeColors colors = color_scheme_by_id("office")->colors;
  // Only the case of one letter changes, but no pair is then named folHlink. The expected message
  // names the slot that was wanted, not the misspelt one that is present.
  colors[11].slot = "folhlink";
  EXPECT_DEATH((void)theme_colors_from_scheme(colors), "гнездо folHlink каталога");
}

TEST(ThemeDesigns, CatalogueOrderNamesAndVariantCounts) {
  struct Row {
    sv id;
    sv name;
    // Counts the variants alone; the design's own look is not among them, so a design with 3 here
    // offers numbers 1 to 4.
    std::size_t variants;
  };
  const std::vector<Row> expected = {
      {"archway", "Archway", 0},
      {"atlas", "Atlas", 3},
      {"axis", "Axis", 0},
      {"badge", "Badge", 3},
      {"berlin", "Berlin", 3},
      {"bjorn", "Bjorn", 0},
      {"celestial", "Celestial", 3},
      {"circuit", "Circuit", 3},
      {"crop", "Crop", 3},
      {"dark-gradient", "Dark gradient", 0},
      {"dividend", "Dividend", 3},
      {"droplet", "Droplet", 3},
      {"dune", "Dune", 0},
      {"editorial", "Editorial", 0},
      {"facet", "Facet", 3},
      {"film-burn", "Film burn", 0},
      {"frame", "Frame", 3},
      {"gallery", "Gallery", 3},
      {"helena", "Helena", 0},
      {"integral", "Integral", 7},
      {"ion-boardroom", "Ion Boardroom", 3},
      {"ion", "Ion", 3},
      {"lines", "Lines", 0},
      {"madison", "Madison", 3},
      {"main-event", "Main Event", 3},
      {"mesh", "Mesh", 3},
      {"modulo", "Modulo", 0},
      {"office-2013-2022-theme", "Office 2013 - 2022 Theme", 3},
      {"office-theme", "Office Theme", 3},
      {"orange-experience", "Orange experience", 0},
      {"organic", "Organic", 3},
      {"parcel", "Parcel", 3},
      {"quotable", "Quotable", 3},
      {"savon", "Savon", 3},
      {"school-days", "School days", 0},
      {"shoji", "Shoji", 0},
      {"vapor-trail", "Vapor Trail", 3},
      {"wisp", "Wisp", 3},
      {"wood-type", "Wood Type", 3},
      {"harbor", "Harbor", 0},
      {"linen", "Linen", 0},
      {"meadow", "Meadow", 0},
      {"graphite", "Graphite", 0},
      {"coral", "Coral", 0},
      {"glacier", "Glacier", 0},
      {"saffron", "Saffron", 0},
      {"plum", "Plum", 0},
      {"pebble", "Pebble", 0},
      {"midnight", "Midnight", 0},
  };
  const auto designs = theme_design_catalogue();
  // Equal sizes are required before the loop, which uses one index for both lists.
  ASSERT_EQ(designs.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(std::string(expected[i].id));
    EXPECT_EQ(designs[i].id, expected[i].id);
    EXPECT_EQ(designs[i].name, expected[i].name);
    EXPECT_EQ(designs[i].variants.size(), expected[i].variants);
    // Compares addresses: the lookup must give the very element at this position. That can hold
    // only because the catalogue value taken above is a view of shared storage and not a copy of
    // the designs.
    EXPECT_EQ(find_theme_design(expected[i].id), &designs[i]);
  }
}

TEST(ThemeDesigns, LookupIsExact) {
  EXPECT_NE(find_theme_design("plum"), nullptr);
  EXPECT_NE(find_theme_design("office-theme"), nullptr);
  // "office" and "office-2013-2022" are ids of colour and font schemes, but the designs of that
  // kind end in "-theme", so the id spaces must not be mixed up.
  for (sv unknown : {"plu", "office", "Plum", "plum ", "office-2013-2022", ""}) {
    EXPECT_EQ(find_theme_design(unknown), nullptr) << unknown;
  }
}

TEST(ThemeDesigns, VariantNumbering) {
  const ThemeDesign* office = find_theme_design("office-theme");
  const ThemeDesign* integral = find_theme_design("integral");
  // Both pointers are checked before the case table, which takes addresses inside the two designs.
  ASSERT_NE(office, nullptr);
  ASSERT_NE(integral, nullptr);
  constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
  struct Case {
    sv id;
    std::uint32_t n;
    const DesignVariant* expected;
  };
  // Number 1 is the design's own look and a number n from 2 up is variants[n - 2], so 4 gives
  // variants[2]. With three variants 5 is already past the end. Zero and the largest value guard
  // the unsigned arithmetic, where 0 - 2 would wrap round to a huge index. An unknown design gives
  // null even for number 1.
  const Case cases[] = {
      {"office-theme", 1, &office->look},
      {"office-theme", 2, &office->variants[0]},
      {"office-theme", 4, &office->variants[2]},
      {"office-theme", 5, nullptr},
      {"office-theme", 0, nullptr},
      {"office-theme", kMax, nullptr},
      {"integral", 8, &integral->variants[6]},
      {"integral", 9, nullptr},
      {"harbor", 1, &find_theme_design("harbor")->look},
      {"harbor", 2, nullptr},
      {"nowhere", 1, nullptr},
      {"Office-theme", 1, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(theme_design_variant(c.id, c.n), c.expected) << c.id << " " << c.n;
  }
}

TEST(ThemeDesigns, OfficeThemeRow) {
  const ThemeDesign* office = find_theme_design("office-theme");
  ASSERT_NE(office, nullptr);
  const DesignVariant& own = office->look;
  EXPECT_EQ(own.format_scheme, 9);
  EXPECT_FALSE(own.title_slide.has_value());
  EXPECT_EQ(own.major_font, "Aptos Display");
  EXPECT_EQ(own.minor_font, "Aptos");
  EXPECT_EQ(own.background_slot, "lt1");
  EXPECT_EQ(own.title_color, "#000000");
  EXPECT_EQ(own.body_color, "#000000");
  // The first two background positions take dk1 text and the last two take lt1. These are slot
  // names, whereas title_color and body_color above hold the colour already looked up.
  const std::vector<std::pair<sv, sv>> text = {
      {"dk1", "dk1"}, {"dk1", "dk1"}, {"lt1", "lt1"}, {"lt1", "lt1"}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(own.text_colors[i].title, text[i].first);
    EXPECT_EQ(own.text_colors[i].body, text[i].second);
  }
  EXPECT_EQ(own.color_map, kUsualColorMap);
  EXPECT_EQ(own.background_style, 1);
  const std::vector<std::string> colors = {"#000000", "#FFFFFF", "#0E2841", "#E8E8E8",
                                           "#156082", "#E97132", "#196B24", "#0F9ED5",
                                           "#A02B93", "#4EA72E", "#467886", "#96607D"};
  EXPECT_EQ(scheme_colors(own.colors), colors);

  // The second look has the same six accents in another order. The colours at 4, 5, 6 and 9 change
  // places, for example "#196B24" moves from 6 to 4, while 7 and 8 stay where they were.
  std::vector<std::string> shuffled = colors;
  shuffled[4] = "#196B24";
  shuffled[5] = "#4EA72E";
  shuffled[6] = "#156082";
  shuffled[7] = "#0F9ED5";
  shuffled[8] = "#A02B93";
  shuffled[9] = "#E97132";
  const DesignVariant& second = office->variants[0];
  EXPECT_EQ(scheme_colors(second.colors), shuffled);
  EXPECT_EQ(second.background_slot, "lt1");
  EXPECT_EQ(second.background_style, 1);

  // The dark look keeps the accents and changes just the two link colours at 10 and 11. Its
  // background slot, text colours, colour map and style move together: style 4 is the one in the
  // first group that stands on dk1.
  std::vector<std::string> dark = colors;
  dark[10] = "#538D9D";
  dark[11] = "#A5738E";
  const DesignVariant& third = office->variants[1];
  EXPECT_EQ(scheme_colors(third.colors), dark);
  EXPECT_EQ(third.background_slot, "dk1");
  EXPECT_EQ(third.title_color, "#FFFFFF");
  EXPECT_EQ(third.body_color, "#FFFFFF");
  EXPECT_EQ(third.color_map, kDarkColorMap);
  EXPECT_EQ(third.background_style, 4);

  // The fourth look joins both changes, the reordered accents of the second and the link colours
  // of the third.
  std::vector<std::string> dark_shuffled = shuffled;
  dark_shuffled[10] = "#538D9D";
  dark_shuffled[11] = "#A5738E";
  const DesignVariant& fourth = office->variants[2];
  EXPECT_EQ(scheme_colors(fourth.colors), dark_shuffled);
  EXPECT_EQ(fourth.background_slot, "dk1");
  EXPECT_EQ(fourth.color_map, kDarkColorMap);
  EXPECT_EQ(fourth.background_style, 4);

  for (const DesignVariant* v : {&second, &third, &fourth}) {
    EXPECT_EQ(v->format_scheme, 9);
    EXPECT_EQ(v->major_font, "Aptos Display");
    EXPECT_EQ(v->minor_font, "Aptos");
  }
}

TEST(ThemeDesigns, Office2013RowMatchesItsColourAndFontSchemes) {
  const DesignVariant* own = theme_design_variant("office-2013-2022-theme", 1);
  ASSERT_NE(own, nullptr);
  // The design's colours are compared with the colour scheme itself and not with literals, so an
  // edit to one of the two rows needs the same edit in the other.
  EXPECT_EQ(own->colors, color_scheme_by_id("office-2013-2022")->colors);
  EXPECT_EQ(own->major_font, "Calibri Light");
  EXPECT_EQ(own->minor_font, "Calibri");
  EXPECT_EQ(own->format_scheme, 0);
}

TEST(ThemeDesigns, TitleSlideLooks) {
  const DesignVariant* dune = theme_design_variant("dune", 1);
  ASSERT_NE(dune, nullptr);
  // Must stop the test when it fails, since the lines below read through the optional.
  ASSERT_TRUE(dune->title_slide.has_value());
  EXPECT_EQ(dune->title_slide->background_slot, "dk1");
  EXPECT_EQ(dune->title_slide->title_color, "#F0EDE6");
  EXPECT_EQ(dune->title_slide->body_color, "#F0EDE6");
  EXPECT_EQ(dune->title_slide->color_map, kDarkColorMap);
  EXPECT_EQ(dune->title_slide->background_style, 4);
  // The dark title slide leaves the look itself light, so the two sets of fields are independent.
  EXPECT_EQ(dune->background_slot, "lt1");
  EXPECT_EQ(dune->background_style, 1);

  const DesignVariant* badge = theme_design_variant("badge", 1);
  ASSERT_NE(badge, nullptr);
  ASSERT_TRUE(badge->title_slide.has_value());
  EXPECT_EQ(badge->title_slide->background_slot, "accent1");
  EXPECT_EQ(badge->title_slide->title_color, "#2A1A00");
  EXPECT_EQ(badge->title_slide->body_color, "#2A1A00");
  // A title slide may leave out its colour map and style. Here the background is accent1, which no
  // style number stands for, as style_slot yields just lt1, lt2, dk2 and dk1.
  EXPECT_FALSE(badge->title_slide->color_map.has_value());
  EXPECT_FALSE(badge->title_slide->background_style.has_value());

  const DesignVariant* frame = theme_design_variant("frame", 1);
  ASSERT_NE(frame, nullptr);
  // A text colour may be a colour text in place of a slot name.
  EXPECT_EQ(frame->text_colors[1].title, "#FFFFFF");
  EXPECT_EQ(frame->text_colors[2].title, "#FFFFFF");
  EXPECT_EQ(frame->text_colors[3].title, "#FFFFFF");
}

TEST(ThemeDesigns, BackgroundStylesOfTheOwnLooks) {
  const std::set<sv> without = {"axis",  "badge",  "crop",     "dark-gradient", "lines",
                                "parcel", "savon", "harbor",   "linen",         "meadow",
                                "graphite", "coral", "glacier", "saffron",     "plum",
                                "pebble", "midnight"};
  const std::vector<std::pair<sv, int>> styled = {
      {"archway", 2},   {"editorial", 2},   {"school-days", 2}, {"quotable", 3},
      {"film-burn", 4}, {"vapor-trail", 4}, {"droplet", 5},     {"main-event", 9},
      {"organic", 9},   {"gallery", 10},    {"wisp", 10},       {"berlin", 11},
      {"celestial", 11}, {"circuit", 11},   {"ion", 11},        {"mesh", 11},
      {"madison", 12}};
  for (const ThemeDesign& design : theme_design_catalogue()) {
    SCOPED_TRACE(std::string(design.id));
    if (without.count(design.id)) {
      EXPECT_FALSE(design.look.background_style.has_value());
      continue;
    }
    // A design in neither list is expected to have style 1, as "atlas" is. A new design without a
    // style therefore fails here until it is added to the first list.
    int expected = 1;
    for (const auto& [id, style] : styled) {
      if (id == design.id) expected = style;
    }
    // An empty optional is unequal to any number, so a missing style fails here too.
    EXPECT_EQ(design.look.background_style, expected);
  }
}

TEST(ThemeDesigns, FormatSchemeOfEveryVariantIsTheDesigns) {
  // Each row gives a format scheme index and the designs that use it. Indexes 0, 9 and 14 are
  // shared by several designs.
  const std::vector<std::pair<int, std::vector<sv>>> schemes = {
      {0, {"archway", "axis", "bjorn", "dark-gradient", "dune", "film-burn", "helena", "modulo",
           "office-2013-2022-theme"}},
      {1, {"atlas"}},
      {2, {"badge"}},
      {3, {"berlin"}},
      {4, {"celestial"}},
      {5, {"circuit"}},
      {6, {"crop"}},
      {7, {"dividend"}},
      {8, {"droplet"}},
      {9, {"editorial", "lines", "office-theme", "orange-experience", "school-days", "shoji",
           "harbor", "linen", "meadow", "graphite", "coral", "glacier", "saffron", "plum",
           "pebble", "midnight"}},
      {10, {"facet"}},
      {11, {"frame"}},
      {12, {"gallery"}},
      {13, {"integral"}},
      {14, {"ion-boardroom", "ion"}},
      {15, {"madison"}},
      {16, {"main-event"}},
      {17, {"mesh"}},
      {18, {"organic"}},
      {19, {"parcel"}},
      {20, {"quotable"}},
      {21, {"savon"}},
      {22, {"vapor-trail"}},
      {23, {"wisp"}},
      {24, {"wood-type"}},
  };
  std::size_t seen = 0;
  for (const auto& [index, ids] : schemes) {
    for (sv id : ids) {
      ++seen;
      const ThemeDesign* design = find_theme_design(id);
      // Stops at an id the catalogue does not know, because the design is read through the pointer
      // next.
      ASSERT_NE(design, nullptr) << id;
      EXPECT_EQ(design->look.format_scheme, index) << id;
      for (const DesignVariant& variant : design->variants) {
        EXPECT_EQ(variant.format_scheme, index) << id;
      }
    }
  }
  // With each design listed once, this catches one that has no row above: 9 + 8 + 16 + 4 + 2 + 10
  // = 49 ids for 49 designs.
  EXPECT_EQ(seen, theme_design_catalogue().size());
}

// The hand-written rows hold together: every field is of its form, and the
// derived fields agree with the ones they follow from.
TEST(ThemeDesigns, EveryLookIsWellFormed) {
  for (const auto& [where, look] : all_looks()) {
    SCOPED_TRACE(where);
    for (std::size_t i = 0; i < kSchemeSlots.size(); ++i) {
      EXPECT_EQ(look->colors[i].slot, kSchemeSlots[i]);
      EXPECT_TRUE(is_color_text(look->colors[i].color)) << look->colors[i].color;
    }
    EXPECT_FALSE(look->major_font.empty());
    EXPECT_FALSE(look->minor_font.empty());
    // The index must be present before it is read below; the 25 format schemes are numbered 0 to
    // 24.
    ASSERT_TRUE(look->format_scheme.has_value());
    EXPECT_LT(*look->format_scheme, 25);

    const sv bg = look->background_slot;
    const auto at = std::find(kTextBackgrounds.begin(), kTextBackgrounds.end(), bg);
    // The position found becomes an index into text_colors below, so an unknown background has to
    // end the test here.
    ASSERT_NE(at, kTextBackgrounds.end()) << bg;
    for (const TextColors& pair : look->text_colors) {
      EXPECT_TRUE(is_slot_name(pair.title) || is_color_text(pair.title)) << pair.title;
      EXPECT_TRUE(is_slot_name(pair.body) || is_color_text(pair.body)) << pair.body;
    }
    // text_colors runs parallel to kTextBackgrounds, so the background's position picks the text
    // pair meant for it.
    const TextColors& on = look->text_colors[at - kTextBackgrounds.begin()];
    // title_color is a stored result of that pair. On the own look of "office-theme" the
    // background lt1 picks dk1, which resolves to "#000000"; a pair already holding "#FFFFFF"
    // resolves to itself.
    EXPECT_EQ(look->title_color, resolved(*look, on.title));
    EXPECT_EQ(look->body_color, resolved(*look, on.body));

    // The colour map follows from the background alone: dk1 and dk2 call for the dark map, lt1 and
    // lt2 for the usual one.
    const bool dark = bg == "dk1" || bg == "dk2";
    EXPECT_EQ(look->color_map, dark ? kDarkColorMap : kUsualColorMap);
    if (look->background_style) {
      EXPECT_GE(*look->background_style, 1);
      EXPECT_LE(*look->background_style, 12);
      // Style and background slot are written separately in a row and must agree; style 11 with a
      // background of lt1 would fail, since 11 stands on dk2.
      EXPECT_EQ(style_slot(*look->background_style), bg);
    }
    if (look->title_slide) {
      // A title slide may stand on any scheme slot, accents included, while the look's own
      // background must be one of kTextBackgrounds.
      EXPECT_TRUE(is_slot_name(look->title_slide->background_slot));
      EXPECT_TRUE(is_color_text(look->title_slide->title_color));
      EXPECT_TRUE(is_color_text(look->title_slide->body_color));
      if (look->title_slide->background_style) {
        EXPECT_EQ(style_slot(*look->title_slide->background_style),
                  look->title_slide->background_slot);
      }
    }
  }
}

TEST(ThemeDesigns, VariantsDifferFromTheirDesign) {
  for (const ThemeDesign& design : theme_design_catalogue()) {
    for (std::size_t i = 0; i < design.variants.size(); ++i) {
      const DesignVariant& v = design.variants[i];
      // A variant has to change the colours or the background slot. One that differs just in fonts
      // or text colours counts as the same.
      const bool same = v.colors == design.look.colors &&
                        v.background_slot == design.look.background_slot;
      EXPECT_FALSE(same) << design.id << " variant " << i + 2;
    }
  }
}

}  // namespace
}  // namespace slides::catalogue
