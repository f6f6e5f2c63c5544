#include "pptx/write/theme_writer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/format.h"
#include "catalogue/builtin_themes.h"
#include "catalogue/theme_catalogue.h"
#include "catalogue/theme_layouts.h"
#include "pptx/write/interop_keep.h"
#include "raster/png.h"
#include "pptx/write/save_fixture.h"
#include "pptx/write/theme_layout_comment_writers.h"

namespace slides::pptx {
namespace {

using testing::DeckFixture;
using testing::read_deck_of;
using testing::save_with;
using testing::zip_of;

const std::string kTheme = "/ppt/theme/theme1.xml";
const std::string kThemeMaster = "/ppt/slideMasters/slideMaster1.xml";

// The theme part of the fixture after write_theme ran for the changed deck.
struct ThemeRun {
  SaveContext context;
  std::string theme;
};

// The deck is read from `readable` when given (a part the reader refuses can
// still be one the writer meets).
ThemeRun run_theme_writer(const DeckFixture& fixture, const std::function<void(model::Deck&)>& change,
                          const DeckFixture* readable = nullptr) {
  ThemeRun run{testing::context_of(fixture.package()), {}};
  const model::Deck base = read_deck_of(zip_of((readable != nullptr ? *readable : fixture).package()));
  model::Deck deck = base;
  change(deck);
  auto written = write_theme(run.context, "/ppt/presentation.xml", base, deck);
  EXPECT_TRUE(written.ok()) << (written.ok() ? "" : display_save_error(written.error()));
  run.theme = std::string(opc::part_text(run.context.output, kTheme).value());
  return run;
}

TEST(ThemeWriter, AnUnchangedDeckLeavesEveryPartAlone) {
  DeckFixture fixture;
  fixture.replace(kTheme, "<a:srgbClr val=\"4472C4\"/>", "<a:srgbClr  val='4472C4' />");
  ThemeRun run = run_theme_writer(fixture, [](model::Deck&) {});
  EXPECT_TRUE(run.context.claimed.empty());
  EXPECT_EQ(run.theme, fixture.parts.at(kTheme));
  EXPECT_TRUE(run.context.notes.empty());
}

TEST(ThemeWriter, SlotsAreReplacedOnlyWhenTheirColourChanged) {
  DeckFixture fixture;
  // A slot stored with a transform, one stored as a system colour, and a
  // theme bound to another DrawingML prefix.
  fixture.replace(kTheme, R"(<a:srgbClr val="ED7D31"/>)", R"(<a:srgbClr val="ED7D31"><a:lumMod val="75000"/></a:srgbClr>)");
  fixture.replace(kTheme, R"(<a:srgbClr val="000000"/>)", R"(<a:sysClr val="windowText" lastClr="000000"/>)");
  ThemeRun run = run_theme_writer(fixture, [](model::Deck& deck) {
    deck.theme.colors.accent1 = "#4472c4";  // same colour, other letter case
    deck.theme.colors.accent2 = "#ED7D31";
    deck.theme.colors.dk1 = "#111111";
  });
  EXPECT_NE(run.theme.find(R"(<a:accent1><a:srgbClr val="4472C4"/></a:accent1>)"), std::string::npos) << run.theme;
  EXPECT_NE(run.theme.find(R"(<a:accent2><a:srgbClr val="ED7D31"/></a:accent2>)"), std::string::npos) << run.theme;
  EXPECT_NE(run.theme.find(R"(<a:dk1><a:srgbClr val="111111"/></a:dk1>)"), std::string::npos) << run.theme;
  EXPECT_TRUE(run.context.claimed.contains(kTheme));

  DeckFixture other;
  std::string& text = other.parts.at(kTheme);
  for (std::string from : {"<a:", "</a:", "xmlns:a="}) {
    std::string to = from == "xmlns:a=" ? "xmlns:x=" : from.substr(0, from.size() - 2) + "x:";
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
  }
  ThemeRun prefixed = run_theme_writer(other, [](model::Deck& deck) { deck.theme.colors.hlink = "#123456"; });
  EXPECT_NE(prefixed.theme.find(R"(<x:hlink><x:srgbClr val="123456"/></x:hlink>)"), std::string::npos)
      << prefixed.theme;
}

TEST(ThemeWriter, FontsAndScriptFontsFollowTheModel) {
  DeckFixture fixture;
  fixture.replace(kTheme, R"(<a:ea typeface=""/><a:cs typeface=""/></a:majorFont>)",
                  R"(<a:font script="Jpan" typeface="A"/><a:font script="Hang" typeface="B"/></a:majorFont>)");
  ThemeRun run = run_theme_writer(fixture, [](model::Deck& deck) {
    deck.theme.fonts.major = "Georgia";
    deck.theme.fonts.majorScripts.scripts.clear();
    deck.theme.fonts.minorScripts.eastAsian = "MS Gothic";
  });
  EXPECT_NE(run.theme.find(R"(<a:majorFont><a:latin typeface="Georgia"/><a:ea typeface=""/><a:cs typeface=""/></a:majorFont>)"),
            std::string::npos)
      << run.theme;
  EXPECT_NE(run.theme.find(R"(<a:minorFont><a:latin typeface="Calibri"/><a:ea typeface="MS Gothic"/>)"),
            std::string::npos)
      << run.theme;
}

TEST(ThemeWriter, ADesignBringsItsFormatSchemeAndWhatThePartLacksIsReported) {
  const DeckFixture readable;
  DeckFixture fixture;
  fixture.replace(kTheme, R"(<a:latin typeface="Calibri Light"/>)", "");
  const catalogue::ThemeDesign& design = catalogue::theme_design_catalogue()[1];
  ThemeRun run = run_theme_writer(fixture, [&](model::Deck& deck) {
    deck.theme.id = std::string(design.id);
    deck.theme.name = std::string(design.name);
    deck.theme.fonts.major = "Georgia";
  }, &readable);
  const std::optional<std::string> scheme = catalogue::design_format_scheme_text(design.id);
  if (scheme) {
    EXPECT_NE(run.theme.find(*scheme), std::string::npos) << run.theme;
  }
  std::vector<std::string> notes;
  for (const LoadNote& note : run.context.notes) notes.push_back(note.location + "/" + note.kind + "/" + note.name);
  EXPECT_NE(std::find(notes.begin(), notes.end(), "theme/font/majorFont"), notes.end());
  EXPECT_EQ(std::find(notes.begin(), notes.end(), "theme/font/minorFont"), notes.end());
}

// Names, typefaces and colour values with quotes, angle brackets and
// ampersands are written escaped: the part stays readable and reads back.
TEST(ThemeWriter, HostileTextsAreEscaped) {
  DeckFixture fixture;
  const std::string hostile = R"(A "B" <C> & 'D')";
  testing::Saved saved = save_with(fixture, [&](model::Deck& deck) {
    deck.theme.name = hostile;
    deck.theme.fonts.major = hostile;
    deck.theme.fonts.minorScripts.scripts.push_back({"Jpan", hostile});
    deck.theme.colors.accent3 = R"(#12"34)";
  });
  ASSERT_FALSE(saved.outcome.bytes.empty());
  auto parsed = opc::parse_xml(saved.part(kTheme));
  ASSERT_TRUE(parsed.ok()) << saved.part(kTheme);
  const model::Deck back = read_deck_of(saved.outcome.bytes);
  EXPECT_EQ(back.theme.fonts.major, hostile);
  ASSERT_EQ(back.theme.fonts.minorScripts.scripts.size(), 1u);
  EXPECT_EQ(back.theme.fonts.minorScripts.scripts[0].typeface, hostile);
}

TEST(ThemeWriter, EveryBuiltInDesignAndSchemeSavesIntoTheThemeMasterAndLayoutParts) {
  DeckFixture fixture;
  std::vector<std::function<void(model::Deck&)>> changes;
  for (const catalogue::ThemeDesign& design : catalogue::theme_design_catalogue()) {
    changes.push_back([&design](model::Deck& deck) {
      deck.theme.id = std::string(design.id);
      deck.theme.name = std::string(design.name);
      deck.theme.variant = 1;
      deck.theme.formats.reset();
      deck.theme.colors = catalogue::theme_colors_from_scheme(design.look.colors);
      deck.theme.fonts.major = std::string(design.look.major_font);
      deck.theme.fonts.minor = std::string(design.look.minor_font);
    });
  }
  for (const catalogue::ColorScheme& scheme : catalogue::color_schemes()) {
    changes.push_back([&scheme](model::Deck& deck) {
      deck.theme.colorsId = std::string(scheme.id);
      deck.theme.colors = catalogue::theme_colors_from_scheme(scheme.colors);
    });
  }
  for (const catalogue::FontScheme& scheme : catalogue::font_schemes()) {
    changes.push_back([&scheme](model::Deck& deck) {
      deck.theme.fontsId = std::string(scheme.id);
      deck.theme.fonts.major = std::string(scheme.major);
      deck.theme.fonts.minor = std::string(scheme.minor);
    });
  }
  ASSERT_FALSE(changes.empty());
  const std::string base_id = read_deck_of(zip_of(fixture.package())).theme.id;
  for (const auto& change : changes) {
    model::Deck wanted = read_deck_of(zip_of(fixture.package()));
    change(wanted);
    testing::Saved saved = save_with(fixture, change);
    ASSERT_FALSE(saved.outcome.bytes.empty()) << wanted.theme.id << " " << wanted.theme.colorsId;
    testing::keep_saved_deck(fill("theme-{}-{}-{}", wanted.theme.id, wanted.theme.colorsId, wanted.theme.fontsId),
                             saved.outcome.bytes);
    const bool design = wanted.theme.id != base_id;
    for (const std::string& part : saved.outcome.touched) {
      // A design's own layouts are rewritten with it, and its theme moves to a
      // part named after it, the relationships following; nothing else changes.
      const bool layout = part.starts_with("/ppt/slideLayouts/slideLayout") && design;
      const bool moved = design && (part.starts_with("/ppt/theme/") || part.ends_with(".rels") ||
                                    part == opc::CONTENT_TYPES_PART);
      EXPECT_TRUE(part == kTheme || part == kThemeMaster || layout || moved) << part << " for " << wanted.theme.id;
    }
    const model::Deck back = read_deck_of(saved.outcome.bytes);
    if (design) {
      // The design reads back as itself, its format scheme given back by it.
      EXPECT_EQ(back.theme.id, wanted.theme.id);
      EXPECT_EQ(back.masters.front().themeId, wanted.theme.id);
      // A scheme with a fill the record does not describe cannot come back whole: noted.
      const bool noted = std::any_of(saved.outcome.unsaved.begin(), saved.outcome.unsaved.end(), [](const LoadNote& note) {
        return note.location == "presentation" && note.kind == "theme-format-scheme";
      });
      EXPECT_EQ(back.theme.formats.has_value(), noted) << wanted.theme.id;
    }
    EXPECT_EQ(back.theme.colors, wanted.theme.colors) << wanted.theme.id << " " << wanted.theme.colorsId;
    EXPECT_EQ(back.theme.fonts.major, wanted.theme.fonts.major);
    EXPECT_EQ(back.theme.fonts.minor, wanted.theme.fonts.minor);
  }
}

// A design moves the theme to a part named after it, and every relationship
// to the old part follows it, however its target is spelt: in another case,
// with a percent escape or with a character reference, as the reader takes
// each to name the part.
TEST(ThemeWriter, EveryRelationshipToAMovedThemeFollowsItHoweverSpelt) {
  const catalogue::ThemeDesign* design = catalogue::find_theme_design("berlin");
  ASSERT_NE(design, nullptr);
  const std::string moved = "/ppt/theme/" + std::string(design->id) + ".xml";
  const std::string master_rels = "/ppt/slideMasters/_rels/slideMaster1.xml.rels";
  for (std::string_view target :
       {"../theme/theme1.xml", "../theme/THEME1.XML", "../theme/theme%31.xml", "../theme/theme&#49;.xml"}) {
    DeckFixture fixture;
    fixture.replace(master_rels, "../theme/theme1.xml", std::string(target));
    testing::Saved saved = save_with(fixture, [&](model::Deck& deck) {
      deck.theme.id = std::string(design->id);
      deck.theme.name = std::string(design->name);
      deck.theme.colors = catalogue::theme_colors_from_scheme(design->look.colors);
    });
    ASSERT_FALSE(saved.outcome.bytes.empty()) << target;
    const auto relationships = opc::read_relationships(saved.package, kThemeMaster);
    ASSERT_TRUE(relationships.ok()) << target;
    const auto theme = std::find_if(relationships->begin(), relationships->end(),
                                    [](const opc::Relationship& r) { return r.type.ends_with("/theme"); });
    ASSERT_NE(theme, relationships->end()) << target;
    EXPECT_EQ(theme->target, moved) << target;
    EXPECT_NE(std::find(saved.outcome.removed.begin(), saved.outcome.removed.end(), kTheme), saved.outcome.removed.end())
        << target;
    EXPECT_EQ(read_deck_of(saved.outcome.bytes).masters.front().themeId, design->id) << target;
  }
}

// A relationships part that names no theme is not read for the move: one that
// is not XML, of a part the deck does not read, is kept byte for byte.
TEST(ThemeWriter, AMovedThemeReadsOnlyTheRelationshipsThatMayNameIt) {
  const catalogue::ThemeDesign* design = catalogue::find_theme_design("berlin");
  ASSERT_NE(design, nullptr);
  DeckFixture fixture;
  const std::string broken = "/customXml/_rels/item1.xml.rels";
  fixture.parts["/customXml/item1.xml"] = "<x/>";
  fixture.parts[broken] = "<Relationships";
  testing::Saved saved = save_with(fixture, [&](model::Deck& deck) {
    deck.theme.id = std::string(design->id);
    deck.theme.name = std::string(design->name);
    deck.theme.colors = catalogue::theme_colors_from_scheme(design->look.colors);
  });
  ASSERT_FALSE(saved.outcome.bytes.empty());
  EXPECT_EQ(saved.part(broken), "<Relationships");
  EXPECT_EQ(read_deck_of(saved.outcome.bytes).masters.front().themeId, design->id);
}

// Each master reads back with the theme it shows: a master that keeps the old
// theme while the others take a design keeps the old part, and a master theme
// the package lacks gets a part of its own, named after it.
TEST(ThemeWriter, EveryMasterKeepsTheThemeItShows) {
  const catalogue::ThemeDesign& design = catalogue::theme_design_catalogue()[1];
  const auto design_theme = [&design](const model::Theme& from) {
    model::Theme theme = from;
    theme.id = theme.colorsId = theme.fontsId = std::string(design.id);
    theme.name = std::string(design.name);
    theme.formats.reset();
    theme.colors = catalogue::theme_colors_from_scheme(design.look.colors);
    return theme;
  };
  struct Case {
    std::string_view what;
    bool deck_takes_design;  // else the master alone takes it as a master theme
    size_t taker;            // the master that takes the design
  };
  for (const Case& c : {Case{"the deck takes the design", true, 0}, Case{"one master takes the design", false, 1},
                        Case{"the deck takes the design on its second master", true, 1}}) {
    const DeckFixture fixture = testing::two_masters();
    model::Deck wanted;
    testing::Saved saved = save_with(fixture, [&](model::Deck& deck) {
      ASSERT_EQ(deck.masters.size(), 2u);
      if (c.deck_takes_design) {
        deck.masterThemes = {deck.theme};
        deck.theme = design_theme(deck.theme);
      } else {
        deck.masterThemes = {design_theme(deck.theme)};
      }
      deck.masters[c.taker].themeId = std::string(design.id);
      wanted = deck;
    });
    ASSERT_FALSE(saved.outcome.bytes.empty()) << c.what;
    // The master that keeps the old theme still leads to its part.
    EXPECT_EQ(std::count(saved.outcome.removed.begin(), saved.outcome.removed.end(), std::string(kTheme)), 0) << c.what;
    const model::Deck back = read_deck_of(saved.outcome.bytes);
    ASSERT_EQ(back.masters.size(), 2u) << c.what;
    EXPECT_EQ(back.masters[0].themeId, wanted.masters[0].themeId) << c.what;
    EXPECT_EQ(back.masters[1].themeId, wanted.masters[1].themeId) << c.what;
    ASSERT_EQ(back.masterThemes.size(), 1u) << c.what;
    // The package's main theme is its first master's: when that is not the
    // deck's theme, the save says so and the two change places.
    const bool swapped = c.deck_takes_design && c.taker != 0;
    const bool noted = std::any_of(saved.outcome.unsaved.begin(), saved.outcome.unsaved.end(), [](const LoadNote& note) {
      return note.location == "presentation" && note.kind == "theme" && note.name == "first-master";
    });
    EXPECT_EQ(noted, swapped) << c.what;
    const model::Theme& main = swapped ? wanted.masterThemes[0] : wanted.theme;
    const model::Theme& other = swapped ? wanted.theme : wanted.masterThemes[0];
    EXPECT_EQ(back.theme.id, main.id) << c.what;
    EXPECT_EQ(back.theme.colors, main.colors) << c.what;
    EXPECT_EQ(back.masterThemes[0].id, other.id) << c.what;
    EXPECT_EQ(back.masterThemes[0].colors, other.colors) << c.what;
    EXPECT_EQ(back.masterThemes[0].fonts, other.fonts) << c.what;
  }
}

// A master keeping the old theme, edited, while the deck takes a design: its
// theme gets a part of its own, and where that part cannot be named after the
// theme, the master reads back under another theme id, which the save names.
TEST(ThemeWriter, AMasterWhoseThemeReadsBackUnderAnotherIdIsNamed) {
  const catalogue::ThemeDesign& design = catalogue::theme_design_catalogue()[1];
  const DeckFixture fixture = testing::two_masters();
  model::Deck wanted;
  testing::Saved saved = save_with(fixture, [&](model::Deck& deck) {
    model::Theme kept = deck.theme;
    kept.fonts.minor = "Georgia";
    deck.masterThemes = {kept};
    deck.theme.id = deck.theme.colorsId = deck.theme.fontsId = std::string(design.id);
    deck.theme.name = std::string(design.name);
    deck.theme.formats.reset();
    deck.theme.colors = catalogue::theme_colors_from_scheme(design.look.colors);
    deck.masters[1].themeId = deck.theme.id;
    wanted = deck;
  });
  ASSERT_FALSE(saved.outcome.bytes.empty());
  const model::Deck back = read_deck_of(saved.outcome.bytes);
  ASSERT_EQ(back.masters.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const std::string& id = wanted.masters[i].id;
    const bool noted = std::any_of(saved.outcome.unsaved.begin(), saved.outcome.unsaved.end(), [&](const LoadNote& note) {
      return note.location == id && note.kind == "theme" && note.name == "id";
    });
    EXPECT_EQ(noted, back.masters[i].themeId != wanted.masters[i].themeId) << id << " reads back under "
                                                                           << back.masters[i].themeId;
  }
}

TEST(ThemeWriter, MastersFollowNameColourMapPreserveAndBackground) {
  DeckFixture fixture;
  testing::Saved saved = save_with(fixture, [](model::Deck& deck) {
    model::Master& master = deck.masters.at(0);
    master.name = "R&D";
    master.preserve = true;
    master.background = "accent2";
    master.colorMap = model::ColorMapping{"dk1", "lt1", "dk2", "lt2"};
  });
  const std::string master = saved.part(kThemeMaster);
  EXPECT_NE(master.find(R"(<p:cSld name="R&amp;D">)"), std::string::npos) << master;
  EXPECT_NE(master.find(R"( preserve="1")"), std::string::npos) << master;
  EXPECT_NE(master.find(R"(<p:bg><p:bgPr><a:solidFill><a:schemeClr val="accent2"/></a:solidFill><a:effectLst/></p:bgPr></p:bg>)"),
            std::string::npos)
      << master;
  EXPECT_NE(master.find(R"(<p:clrMap bg1="dk1" tx1="lt1" bg2="dk2" tx2="lt2")"), std::string::npos) << master;
  const model::Deck back = read_deck_of(saved.outcome.bytes);
  EXPECT_EQ(back.masters.at(0).name, "R&D");
  EXPECT_TRUE(back.masters.at(0).preserve);
}

TEST(ThemeWriter, BackgroundElementsNameTheRoleOfAThemeSlot) {
  const markup::MarkupPrefixes prefixes = markup::default_prefixes();
  const AttributePairs pairs = color_map_pairs(std::nullopt);
  const model::ThemeColors colors = catalogue::theme_colors_from_scheme(catalogue::color_schemes()[0].colors);
  struct Case {
    std::string background;
    std::string fill;
  };
  const Case cases[] = {{"lt1", R"(<a:schemeClr val="bg1"/>)"},
                        {"accent2", R"(<a:schemeClr val="accent2"/>)"},
                        {"##FF0000", R"(<a:srgbClr val="FF0000"/>)"},
                        {R"(#"x)", R"(<a:srgbClr val="&quot;x"/>)"}};
  for (const Case& c : cases) {
    EXPECT_EQ(write_bg_element(prefixes, pairs, colors, c.background, nullptr, nullptr, ""),
              "<p:bg><p:bgPr><a:solidFill>" + c.fill + "</a:solidFill><a:effectLst/></p:bgPr></p:bg>")
        << c.background;
  }
  // A colour that follows a theme colour is written as it; a slot name stays
  // the role that plays it.
  const model::ThemeColorRef shaded{"dk2", {model::ColorOp{"lumMod", 75000}}, "tx2"};
  EXPECT_EQ(write_bg_element(prefixes, pairs, colors, "#17406D", nullptr, nullptr, "", &shaded),
            R"(<p:bg><p:bgPr><a:solidFill><a:schemeClr val="tx2"><a:lumMod val="75000"/></a:schemeClr></a:solidFill><a:effectLst/></p:bgPr></p:bg>)");
  EXPECT_EQ(write_bg_element(prefixes, pairs, colors, "lt1", nullptr, nullptr, "", &shaded),
            R"(<p:bg><p:bgPr><a:solidFill><a:schemeClr val="bg1"/></a:solidFill><a:effectLst/></p:bgPr></p:bg>)");
}

const std::string kThemeMasterRels = "/ppt/slideMasters/_rels/slideMaster1.xml.rels";
const std::string kThemeImage = "/ppt/media/image1.png";
const std::string kPictureBg =
    R"(<p:bg><p:bgPr><a:blipFill rotWithShape="1"><a:blip r:embed="rId3"/><a:stretch><a:fillRect/></a:stretch>)"
    R"(</a:blipFill><a:effectLst/></p:bgPr></p:bg>)";
const std::string kFixtureBg = R"(<p:bg><p:bgRef idx="1001"><a:schemeClr val="bg1"/></p:bgRef></p:bg>)";

std::string small_png() { return raster::encode_png(raster::RgbaRaster{raster::PixelBytes(16), 2, 2}).value(); }

// The fixture whose master shows image1.png through its relationship rId3.
DeckFixture picture_master() {
  DeckFixture fixture;
  fixture.replace(kThemeMaster, kFixtureBg, kPictureBg);
  fixture.add_rels(kThemeMasterRels, {{"rId3", "image", "../media/image1.png"}});
  fixture.parts[kThemeImage] = small_png();
  return fixture;
}

model::PictureFill picture_of(std::string media) {
  model::PictureFill out;
  out.mediaId = std::move(media);
  return out;
}

TEST(MasterBackgrounds, APictureBackgroundIsReadBackAsItWasSaved) {
  const DeckFixture source = picture_master();
  const model::Deck base = read_deck_of(zip_of(source.package()));
  ASSERT_EQ(base.masters.at(0).backgroundPicture, picture_of(kThemeImage));

  // Renaming the master leaves its background and relationships alone.
  testing::Saved renamed = save_with(source, [](model::Deck& deck) { deck.masters.at(0).name = "Renamed"; });
  EXPECT_NE(renamed.part(kThemeMaster).find(kPictureBg), std::string::npos) << renamed.part(kThemeMaster);
  EXPECT_EQ(renamed.part(kThemeMasterRels), source.parts.at(kThemeMasterRels));

  // A new tint rewrites the background with the same relationship.
  testing::Saved tinted = save_with(source, [](model::Deck& deck) { deck.masters.at(0).backgroundPicture->alpha = 40; });
  testing::keep_saved_deck("master-picture-tinted", tinted.outcome.bytes);
  EXPECT_NE(tinted.part(kThemeMaster).find(R"(<a:blip r:embed="rId3"><a:alphaModFix amt="40000"/></a:blip>)"),
            std::string::npos)
      << tinted.part(kThemeMaster);
  EXPECT_EQ(tinted.part(kThemeMasterRels), source.parts.at(kThemeMasterRels));
  EXPECT_TRUE(tinted.outcome.unsaved.empty());
  model::PictureFill tint = picture_of(kThemeImage);
  tint.alpha = 40;
  EXPECT_EQ(read_deck_of(tinted.outcome.bytes).masters.at(0).backgroundPicture, tint);
}

TEST(MasterBackgrounds, BackToAColourDropsTheRelationshipAndThePicture) {
  const DeckFixture source = picture_master();
  testing::Saved saved = save_with(source, [](model::Deck& deck) {
    model::Master& master = deck.masters.at(0);
    master.background = "#336699";
    master.backgroundPicture.reset();
  });
  testing::keep_saved_deck("master-picture-to-colour", saved.outcome.bytes);
  EXPECT_NE(saved.part(kThemeMaster).find(R"(<p:bg><p:bgPr><a:solidFill><a:srgbClr val="336699"/></a:solidFill>)"),
            std::string::npos)
      << saved.part(kThemeMaster);
  EXPECT_EQ(saved.part(kThemeMasterRels).find("image"), std::string::npos) << saved.part(kThemeMasterRels);
  EXPECT_EQ(saved.part(kThemeImage), "<missing>");
  EXPECT_NE(std::find(saved.outcome.removed.begin(), saved.outcome.removed.end(), kThemeImage),
            saved.outcome.removed.end());
  EXPECT_TRUE(saved.outcome.unsaved.empty());
  EXPECT_FALSE(read_deck_of(saved.outcome.bytes).masters.at(0).backgroundPicture);
}

TEST(MasterBackgrounds, APictureComesFromThePackageOrFromTheMediaOfTheSave) {
  DeckFixture source;
  // The slide already shows image1.png; the master shares the part.
  source.parts[kThemeImage] = small_png();
  source.add_rels("/ppt/slides/_rels/slide1.xml.rels", {{"rId2", "image", "../media/image1.png"}});
  source.replace("/ppt/slides/slide1.xml", "<p:cSld>",
                 R"(<p:cSld><p:bg><p:bgPr><a:blipFill><a:blip r:embed="rId2"/><a:stretch><a:fillRect/></a:stretch>)"
                 R"(</a:blipFill><a:effectLst/></p:bgPr></p:bg>)");
  const std::string bytes = zip_of(source.package());
  const std::string fresh = "/ppt/media/image2.png";
  const std::vector<document::MediaItem> media{
      {fresh, std::make_shared<const std::string>(small_png()), "image/png"}};
  for (const std::string& picture : {kThemeImage, fresh}) {
    model::Deck deck = read_deck_of(bytes);
    deck.masters.at(0).backgroundPicture = picture_of(picture);
    // The session hands over only the media that the deck names.
    auto saved = save_deck(bytes, deck, picture == fresh ? media : std::vector<document::MediaItem>(), {});
    ASSERT_TRUE(saved.ok()) << display_save_error(saved.error());
    testing::keep_saved_deck("master-picture-from-" + picture.substr(11, 6), saved.value().bytes);
    EXPECT_TRUE(saved.value().unsaved.empty()) << picture;
    const opc::Package package = testing::open_zip(saved.value().bytes);
    const std::string rels = package.parts.at(kThemeMasterRels);
    EXPECT_NE(rels.find(R"(Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image")"
                        R"( Target="../media/)" + picture.substr(11) + "\""),
              std::string::npos)
        << rels;
    EXPECT_NE(package.parts.at(kThemeMaster)
                  .str()
                  .find(R"(<p:bg><p:bgPr><a:blipFill rotWithShape="1"><a:blip r:embed="rId3">)"),
              std::string::npos)
        << package.parts.at(kThemeMaster).str();
    EXPECT_EQ(package.parts.contains(fresh), picture == fresh);
    EXPECT_EQ(read_deck_of(saved.value().bytes).masters.at(0), deck.masters.at(0));
  }
}

// A master's background is written as its colour, never as a reference to a
// background style. Where a design's own style is one of 5 to 12, the style
// draws the theme's second or third background fill in its colour: the save
// notes the style only where that fill is not the plain colour written (a
// gradient, a shade of the colour, a colour of its own, a fill the list
// lacks). A style given to the master is noted whatever it draws: the
// package cannot name it back.
TEST(MasterBackgrounds, ABackgroundStyleIsNotedOnlyWhereItDrawsOtherThanTheColourWritten) {
  const std::string plain = R"(<a:solidFill><a:schemeClr val="phClr"/></a:solidFill>)";
  const std::string shaded =
      R"(<a:solidFill><a:schemeClr val="phClr"><a:shade val="50000"/></a:schemeClr></a:solidFill>)";
  const std::string red = R"(<a:solidFill><a:srgbClr val="FF0000"/></a:solidFill>)";
  const std::string gradient =
      R"(<a:gradFill><a:gsLst><a:gs pos="0"><a:schemeClr val="phClr"/></a:gs><a:gs pos="100000">)"
      R"(<a:srgbClr val="000000"/></a:gs></a:gsLst><a:lin ang="5400000" scaled="0"/></a:gradFill>)";
  struct Case {
    std::string label;
    std::string design;
    std::optional<uint8_t> given;
    std::string fills;  // the theme's background fill styles
    std::vector<std::string> notes;
  };
  const std::vector<Case> cases = {
      {"style 5 over a plain second fill", "droplet", std::nullopt, plain + plain + gradient, {}},
      {"style 10 over a gradient", "wisp", std::nullopt, plain + plain + gradient, {"slideMaster1/10"}},
      {"style 10 over a plain third fill", "wisp", std::nullopt, plain + gradient + plain, {}},
      {"style 5 over a shade of the colour", "droplet", std::nullopt, plain + shaded + plain, {"slideMaster1/5"}},
      {"style 5 over a colour of its own", "droplet", std::nullopt, plain + red + plain, {"slideMaster1/5"}},
      {"style 5 over a list of one fill", "droplet", std::nullopt, plain, {"slideMaster1/5"}},
      {"a style given to the master, over a plain fill", "droplet", 5, plain + plain + plain, {"slideMaster1/5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DeckFixture fixture;
    std::string& theme_part = fixture.parts.at(kTheme);
    const size_t list = theme_part.find("<a:bgFillStyleLst>") + std::string_view("<a:bgFillStyleLst>").size();
    theme_part.replace(list, theme_part.find("</a:bgFillStyleLst>") - list, c.fills);
    const catalogue::ThemeDesign& design = *catalogue::find_theme_design(c.design);
    testing::Saved saved = save_with(fixture, [&](model::Deck& deck) {
      deck.theme = catalogue::build_theme_variant(design, 1).value();
      for (model::Master& master : deck.masters) {
        master.themeId = deck.theme.id;
        master.background = std::string(design.look.background_slot);
        master.backgroundStyle = c.given;
      }
    });
    ASSERT_FALSE(saved.outcome.bytes.empty());
    std::vector<std::string> notes;
    for (const LoadNote& note : saved.outcome.unsaved) {
      if (note.kind == "background-style") notes.push_back(note.location + "/" + note.name);
    }
    EXPECT_EQ(notes, c.notes);
    // The master shows its colour as a fill of its own, and the theme keeps its background fills.
    EXPECT_NE(saved.part(kThemeMaster).find("<p:bg><p:bgPr><a:solidFill><a:schemeClr val="), std::string::npos)
        << saved.part(kThemeMaster);
    const std::string theme = saved.part("/ppt/theme/" + std::string(design.id) + ".xml");
    EXPECT_EQ(theme_background_fills(theme), theme_background_fills(theme_part)) << theme;
  }
}

}  // namespace
}  // namespace slides::pptx
