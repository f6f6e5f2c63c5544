#include "pptx/write/new_deck.h"

#include <gtest/gtest.h>

#include "catalogue/builtin_layouts.h"
#include "base/format.h"
#include "catalogue/builtin_themes.h"
#include "catalogue/theme_catalogue.h"
#include "base/json/parse.h"
#include "document/core_document.h"
#include "drawingml/color_map.h"
#include "document/request.h"
#include "opc/relationships.h"
#include "document/designed_parts.h"
#include "document/placeholder_ink.h"
#include "pptx/markup/theme_part.h"
#include "pptx/read/masters.h"
#include "pptx/read/presentation.h"
#include "pptx/write/save.h"
#include "pptx/write/interop_keep.h"
#include "pptx/write/layout_markup.h"
#include "pptx/write/passed_on_checks.h"
#include "pptx/write/save_fixture.h"

namespace slides::pptx {
namespace {

using testing::read_deck_of;

// A deck as a new document starts it: the Office theme, its master and the
// built-in layouts, no slides.
model::Deck fresh_deck() {
  model::Deck deck;
  deck.title = R"(Plan "A" <draft> & more)";
  deck.pageSize = model::PageSize{12192000, 6858000};
  deck.theme = catalogue::office_theme();
  deck.masters.push_back(catalogue::office_master());
  deck.layouts = catalogue::builtin_layouts();
  return deck;
}

// A session holding a new deck of the design (none: "").
document::CoreDocument new_deck_session(const std::string& design) {
  document::CoreDocument session = document::empty_document(
      [](std::string_view) { return std::optional<document::OperationFlags>(document::OperationFlags{true, false}); });
  const std::string params = design.empty() ? "{}" : R"({"themeId":")" + design + R"("})";
  EXPECT_TRUE(document::apply_request(session, "deck_new", json::parse(params).value()).ok()) << design;
  return session;
}

// The deck a read of the new package written for `deck` gives.
model::Deck skeleton_read_back(const model::Deck& deck) {
  auto skeleton = new_package_skeleton(deck);
  EXPECT_TRUE(skeleton.ok());
  if (!skeleton.ok()) return {};
  auto read = read_presentation(skeleton.value().package, "deck");
  EXPECT_TRUE(read.ok());
  return read.ok() ? std::move(read.value().deck) : model::Deck{};
}

TEST(NewPackage, PartNamesFollowIdsUnlessUnusableOrTaken) {
  SkeletonPartNames names("/ppt/slideMasters/", "slideMaster");
  EXPECT_EQ(names.name_for("slideMaster1"), "/ppt/slideMasters/slideMaster1.xml");
  EXPECT_EQ(names.name_for("SLIDEMASTER1"), "/ppt/slideMasters/slideMaster2.xml");
  EXPECT_EQ(names.name_for("a b"), "/ppt/slideMasters/slideMaster3.xml");
  EXPECT_EQ(names.name_for(".hidden"), "/ppt/slideMasters/slideMaster4.xml");
  EXPECT_EQ(names.name_for(""), "/ppt/slideMasters/slideMaster5.xml");
  EXPECT_EQ(names.name_for("My-Master_2.x"), "/ppt/slideMasters/My-Master_2.x.xml");
}

TEST(NewPackage, SkeletonHoldsThemeMastersLayoutsAndNumbersThemFromTwoToTheThirtyFirst) {
  model::Deck deck = fresh_deck();
  deck.masters[0].id = "slideMaster1";
  deck.layouts.resize(2);
  deck.layouts[0].id = "slideLayout1";
  deck.layouts[1].id = "slideLayout2";
  for (model::Layout& layout : deck.layouts) layout.masterId = "slideMaster1";
  deck.theme.id = "my theme";
  auto skeleton = new_package_skeleton(deck);
  ASSERT_TRUE(skeleton.ok());
  const opc::Package& package = skeleton.value().package;
  for (const char* part : {"/ppt/theme/theme1.xml", "/ppt/slideMasters/slideMaster1.xml",
                           "/ppt/slideLayouts/slideLayout1.xml", "/ppt/slideLayouts/slideLayout2.xml",
                           "/ppt/presentation.xml", "/docProps/core.xml"}) {
    ASSERT_TRUE(package.parts.contains(part)) << part;
    EXPECT_TRUE(opc::parse_xml(package.parts.at(part)).ok()) << part;
  }
  const std::string& presentation = package.parts.at("/ppt/presentation.xml");
  EXPECT_NE(presentation.find(R"(<p:sldMasterId id="2147483648" r:id=")"), std::string::npos) << presentation;
  EXPECT_NE(presentation.find(R"(<p:notesSz cx="6858000" cy="9144000"/>)"), std::string::npos);
  const std::string& master = package.parts.at("/ppt/slideMasters/slideMaster1.xml");
  EXPECT_NE(master.find(R"(<p:sldLayoutId id="2147483649" r:id=")"), std::string::npos) << master;
  EXPECT_NE(master.find(R"(<p:sldLayoutId id="2147483650" r:id=")"), std::string::npos) << master;
  EXPECT_NE(package.parts.at("/docProps/core.xml").str().find("<dc:title>Plan &quot;A&quot; &lt;draft&gt; &amp; more</dc:title>"),
            std::string::npos);

  model::Deck empty = fresh_deck();
  empty.masters.clear();
  auto bare = new_package_skeleton(empty);
  ASSERT_TRUE(bare.ok());
  EXPECT_NE(bare.value().package.parts.at("/ppt/presentation.xml").str().find("<p:sldMasterIdLst></p:sldMasterIdLst>"),
            std::string::npos);
  auto theme = opc::relationship_target_by_type(bare.value().package, "/ppt/presentation.xml", "/theme");
  ASSERT_TRUE(theme.ok());
  EXPECT_EQ(theme.value(), std::optional<std::string>("/ppt/theme/" + empty.theme.id + ".xml"));
}

// A master's background style is its column's colour under the style's
// colour map. A style given to the master is one the package cannot name
// back, which the save reports. The design's own style reads back as itself:
// the theme of a new package holds plain background fills, so that every
// style, 5 to 12 too, draws the colour the master is written with.
TEST(NewPackage, MasterBackgroundStylesGivenToTheMasterAreReportedUnsaved) {
  struct Case {
    std::string theme;
    std::string background;
    std::optional<uint8_t> style;
    std::string_view scheme_color;
    std::string_view color_map;
    std::vector<LoadNote> unsaved;
  };
  constexpr std::string_view kDark = R"(bg1="dk1" tx1="lt1" bg2="dk2" tx2="lt2")";
  constexpr std::string_view kUsual = R"(bg1="lt1" tx1="dk1" bg2="lt2" tx2="dk2")";
  const std::vector<Case> cases = {
      {"office-theme", "dk2", 3, "bg2", kDark, {{"master1", "background-style", "3"}}},
      {"office-theme", "lt1", 1, "bg1", kUsual, {{"master1", "background-style", "1"}}},
      {"office-theme", "dk2", 7, "bg2", kDark, {{"master1", "background-style", "7"}}},
      {"office-theme", "lt1", 9, "bg1", kUsual, {{"master1", "background-style", "9"}}},
      {"office-theme", "lt1", std::nullopt, "bg1", kUsual, {}},
      {"droplet", "lt1", std::nullopt, "bg1", kUsual, {}},
      {"droplet", "lt2", std::nullopt, "bg2", kUsual, {}},
      {"wisp", "lt2", std::nullopt, "bg2", kUsual, {}},
  };
  for (const Case& c : cases) {
    model::Deck deck = fresh_deck();
    deck.theme = catalogue::build_theme_variant(*catalogue::find_theme_design(c.theme), 1).value();
    model::Master& master = deck.masters[0];
    master.id = "master1";
    master.themeId = deck.theme.id;
    master.colorMap.reset();
    master.background = c.background;
    master.backgroundStyle = c.style;
    for (model::Layout& layout : deck.layouts) layout.masterId = master.id;
    auto skeleton = new_package_skeleton(deck);
    ASSERT_TRUE(skeleton.ok()) << c.theme;
    const std::string& part = skeleton.value().package.parts.at("/ppt/slideMasters/master1.xml");
    EXPECT_NE(part.find(fill(R"(<p:bg><p:bgPr><a:solidFill><a:schemeClr val="{}"/></a:solidFill><a:effectLst/>)"
                             "</p:bgPr></p:bg>",
                             c.scheme_color)),
              std::string::npos)
        << c.theme << " " << c.background << "\n" << part.substr(0, 600);
    EXPECT_NE(part.find(fill("<p:clrMap {}", c.color_map)), std::string::npos) << c.theme << " " << c.background;
    EXPECT_EQ(skeleton.value().unsaved, c.unsaved) << c.theme << " " << c.background;
    auto saved = save_new_deck(deck, {}, {});
    ASSERT_TRUE(saved.ok()) << display_save_error(saved.error());
    EXPECT_EQ(saved.value().unsaved, c.unsaved) << c.theme << " " << c.background;
  }
}

// Every design of the catalogue, with hostile texts in the names that reach
// markup, saves into a new package that reads back with the same looks.
TEST(NewPackage, NewDecksOfEveryDesignSaveAndReadBack) {
  std::vector<model::Deck> decks{fresh_deck()};
  for (const catalogue::ThemeDesign& design : catalogue::theme_design_catalogue()) {
    model::Deck deck = fresh_deck();
    const std::string old_id = deck.theme.id;
    deck.theme = catalogue::build_theme_variant(design, 1).value();
    for (model::Master& master : deck.masters) {
      if (master.themeId == old_id) master.themeId = deck.theme.id;
    }
    decks.push_back(std::move(deck));
  }
  decks[0].theme.name = R"(Theme "1" <&>)";
  decks[0].masters[0].name = R"(Master <&> "x")";
  decks[0].layouts[0].name = R"(Layout <&> "x")";
  for (const model::Deck& deck : decks) {
    auto saved = save_new_deck(deck, {}, {});
    ASSERT_TRUE(saved.ok()) << deck.theme.id << ": " << display_save_error(saved.error());
    testing::keep_saved_deck("new-" + deck.theme.id, saved.value().bytes);
    const model::Deck back = read_deck_of(saved.value().bytes);
    EXPECT_EQ(back.title, deck.title);
    EXPECT_EQ(back.theme.name, deck.theme.name);
    EXPECT_EQ(back.theme.colors, deck.theme.colors) << deck.theme.id;
    EXPECT_EQ(back.theme.fonts.major, deck.theme.fonts.major);
    ASSERT_EQ(back.masters.size(), deck.masters.size());
    EXPECT_EQ(back.masters[0].name, deck.masters[0].name);
    ASSERT_EQ(back.layouts.size(), deck.layouts.size()) << deck.theme.id;
    for (size_t n = 0; n < deck.layouts.size(); ++n) {
      EXPECT_EQ(back.layouts[n].name, deck.layouts[n].name);
      EXPECT_EQ(back.layouts[n].placeholders.size(), deck.layouts[n].placeholders.size()) << deck.layouts[n].name;
    }
  }
}


// A layout's background in a theme colour reads back as that colour under a
// master whose colour map is not the light one, with the layout stating no
// map of its own and with one that differs from its master's: from the
// package skeleton as from the save over it.
TEST(NewPackage, LayoutBackgroundsInThemeColoursReadBackUnderTheirMastersMap) {
  model::Deck deck = fresh_deck();
  deck.masters[0].colorMap = model::ColorMapping{"dk1", "lt1", "dk2", "lt2"};
  ASSERT_GE(deck.layouts.size(), 3u);
  deck.layouts[0].background = "dk1";
  deck.layouts[1].background = "lt2";
  deck.layouts[2].background = "dk1";
  deck.layouts[2].colorMap = model::ColorMapping{"lt1", "dk1", "lt2", "dk2"};
  auto saved = save_new_deck(deck, {}, {});
  ASSERT_TRUE(saved.ok()) << display_save_error(saved.error());
  for (const model::Deck& back : {read_deck_of(saved.value().bytes), skeleton_read_back(deck)}) {
    ASSERT_EQ(back.layouts.size(), deck.layouts.size());
    for (size_t n = 0; n < 3; ++n) {
      EXPECT_EQ(back.layouts[n].background,
                drawingml::theme_color_by_slot(deck.theme.colors, *deck.layouts[n].background))
          << deck.layouts[n].name;
    }
  }
}


// The parts a new deck's design makes, rendered as its package states them
// and read back, pass on to each placeholder of their layouts (bound by idx,
// or by kind alone, or to nothing) the look the session shows it: typeface,
// size, colour, bold, italic and capitals; for every design of the catalogue.
TEST(NewPackage, DesignedPartsReadBackPassOnTheLooksTheSessionShows) {
  std::vector<std::string> designs = {""};
  for (const catalogue::ThemeDesign& design : catalogue::theme_design_catalogue()) designs.emplace_back(design.id);
  for (const std::string& design : designs) {
    document::CoreDocument session = new_deck_session(design);
    ASSERT_TRUE(session.deck) << design;
    const model::Deck& deck = *session.deck;
    const model::Deck back = skeleton_read_back(deck);
    EXPECT_EQ(testing::passed_on_differences(deck, back, design.empty() ? "(none)" : design),
              std::vector<std::string>{});
  }
}

// A new deck's master and layouts, rendered as its package states them (the
// master part and its theme part as text, each layout part over the master's
// source), read as the package reader reads the same parts: each placeholder
// passes on to its own kind and to the kinds bound to it by idx, and the
// master's text styles to placeholders bound to nothing, what the read of the
// package gives; for every design, of a new deck and applied to one.
TEST(NewPackage, RenderedPartsReadAsThePackageOfThemReads) {
  std::vector<std::pair<std::string, std::string>> cases = {{"", ""}, {"", "facet"}, {"office-theme", "ion"}};
  for (const catalogue::ThemeDesign& design : catalogue::theme_design_catalogue()) cases.emplace_back(design.id, "");
  for (const auto& [made, applied] : cases) {
    const std::string where = (made.empty() ? "(none)" : made) + (applied.empty() ? "" : " then " + applied);
    document::CoreDocument session = new_deck_session(made);
    ASSERT_TRUE(session.deck) << where;
    if (!applied.empty()) {
      const std::string apply = R"({"themeId":")" + applied + R"("})";
      ASSERT_TRUE(document::apply_request(session, "theme_apply", json::parse(apply).value()).ok()) << where;
    }
    const model::Deck& deck = *session.deck;
    const model::Deck back = skeleton_read_back(deck);
    ASSERT_EQ(back.masters.size(), deck.masters.size()) << where;
    ASSERT_EQ(back.layouts.size(), deck.layouts.size()) << where;
    const std::string theme = markup::write_theme_part(deck.theme);
    for (size_t m = 0; m < deck.masters.size(); ++m) {
      const model::Master& master = deck.masters[m];
      std::vector<model::Placeholder> placeholders = master.placeholders;
      const auto source = read_master_of(document::designed_master_part(deck, master), theme, master.id, placeholders);
      ASSERT_NE(source, nullptr) << where;
      EXPECT_EQ(source->text_style_looks(), back.masters[m].provenance->textStyleLooks.looks()) << where;
      ASSERT_EQ(placeholders.size(), back.masters[m].placeholders.size()) << where;
      for (size_t p = 0; p < placeholders.size(); ++p) {
        const model::PlaceholderProvenance& got = *placeholders[p].provenance;
        EXPECT_TRUE(got.madeByDesign && !got.markupFromPackage) << where << " master " << p;
        EXPECT_EQ(got.passedOn, back.masters[m].placeholders[p].provenance->passedOn) << where << " master " << p;
      }
      for (size_t n = 0; n < deck.layouts.size(); ++n) {
        const model::Layout& layout = deck.layouts[n];
        if (layout.masterId != master.id) continue;
        std::vector<model::Placeholder> listed = layout.placeholders;
        const std::string part = write_layout_part(layout, "", document::layout_own_color_map(deck, layout), deck);
        ASSERT_NE(read_layout_of(*source, part, layout.id, listed), nullptr) << where << " " << layout.name;
        const std::vector<model::Placeholder>& want = back.layouts[n].placeholders;
        ASSERT_EQ(listed.size(), want.size()) << where << " " << layout.name;
        for (size_t p = 0; p < listed.size(); ++p) {
          EXPECT_EQ(listed[p].provenance->passedOn, want[p].provenance->passedOn) << where << " " << layout.name << p;
          EXPECT_EQ(listed[p].provenance->passedOnAs.looks(), want[p].provenance->passedOnAs.looks())
              << where << " " << layout.name << " " << p;
        }
      }
    }
  }
  // Texts that are not the parts they stand for give no source and leave
  // the list as it was.
  document::CoreDocument session = new_deck_session("");
  ASSERT_TRUE(session.deck);
  const model::Deck& deck = *session.deck;
  const model::Master& master = deck.masters.front();
  const std::string part = document::designed_master_part(deck, master);
  const std::string theme = markup::write_theme_part(deck.theme);
  std::vector<model::Placeholder> fewer(master.placeholders.begin(), master.placeholders.end() - 1);
  for (const auto& [text, theme_text, list] :
       {std::tuple{std::string("<p:sldMaster"), theme, master.placeholders},
        std::tuple{part, std::string("<a:theme/>"), master.placeholders},
        std::tuple{write_layout_part(deck.layouts.front(), "", std::nullopt, deck), theme, master.placeholders},
        std::tuple{part, theme, fewer}}) {
    std::vector<model::Placeholder> placeholders = list;
    for (model::Placeholder& placeholder : placeholders) placeholder.provenance->passedOn.reset();
    EXPECT_EQ(read_master_of(text, theme_text, master.id, placeholders), nullptr);
    for (const model::Placeholder& placeholder : placeholders) EXPECT_FALSE(placeholder.provenance->passedOn);
  }
}

// After each edit of a new deck's master, layouts, theme or page, the master
// and layouts a design made pass on what the saved deck reads back: the
// master placeholders and text styles, and each kind of slide placeholder on
// each layout; for every design.
TEST(NewPackage, DesignedPartsPassOnWhatTheirSaveReadsBackAfterEachEdit) {
  const std::vector<std::pair<std::string, std::string>> edits = {
      {"placeholder_update",
       R"({"target":{"kind":"master","id":"@master"},"kind":"title","fontSize":13,"align":"center"})"},
      {"theme_apply", R"({"themeId":"ion"})"},
      {"placeholder_update", R"({"target":{"kind":"master","id":"@master"},"kind":"body","anchor":"bottom"})"},
      {"placeholder_update", R"({"target":{"kind":"layout","id":"@layout"},"kind":"title","fontSize":27})"},
      {"placeholder_insert", R"({"layoutId":"@layout","kind":"picture"})"},
      {"theme_colors", R"({"colorsId":"blue"})"},
      {"theme_variant_apply", R"({"variant":2})"},
      {"page_size_set", R"({"width":9144000,"height":6858000})"},
      {"theme_apply", R"({"themeId":"facet"})"},
  };
  std::vector<std::string> designs = {""};
  for (const catalogue::ThemeDesign& design : catalogue::theme_design_catalogue()) designs.emplace_back(design.id);
  for (const std::string& design : designs) {
    document::CoreDocument session = new_deck_session(design);
    ASSERT_TRUE(session.deck) << design;
    for (const auto& [op, edit] : edits) {
      const model::Deck& deck = *session.deck;
      std::string text = edit;
      for (const auto& [name, id] : {std::pair<std::string, std::string>{"@master", deck.masters.front().id},
                                     {"@layout", deck.layouts.at(1).id}}) {
        if (const size_t at = text.find(name); at != std::string::npos) text.replace(at, name.size(), id);
      }
      const std::string where = (design.empty() ? "(none)" : design) + " " + op + " " + text;
      // A variant the design has not, or a kind the layout holds: the next edit.
      if (!document::apply_request(session, op, json::parse(text).value()).ok()) continue;
      auto saved = save_new_deck(*session.deck, {}, {});
      ASSERT_TRUE(saved.ok()) << where;
      const model::Deck back = read_deck_of(saved.value().bytes);
      const model::Deck& now = *session.deck;
      EXPECT_EQ(testing::passed_on_differences(now, back, where), std::vector<std::string>{});
      ASSERT_EQ(back.masters.size(), now.masters.size()) << where;
      for (size_t m = 0; m < now.masters.size(); ++m) {
        EXPECT_EQ(now.masters[m].provenance->textStyleLooks.looks(), back.masters[m].provenance->textStyleLooks.looks())
            << where;
        ASSERT_EQ(now.masters[m].placeholders.size(), back.masters[m].placeholders.size()) << where;
        for (size_t p = 0; p < now.masters[m].placeholders.size(); ++p) {
          EXPECT_EQ(now.masters[m].placeholders[p].provenance->passedOn,
                    back.masters[m].placeholders[p].provenance->passedOn)
              << where << " master placeholder " << p;
        }
      }
    }
  }
}

// A design's placeholders, given the looks a read of their rendered parts
// works out (as a read master's and layout's are), are written as before:
// their part states the design's colour whatever they pass on, and only a
// binding beneath them to parts no design made keeps it from stating one.
TEST(NewPackage, DesignedPlaceholdersGivenReadLooksAreWrittenAsBefore) {
  for (const catalogue::ThemeDesign& design : catalogue::theme_design_catalogue()) {
    document::CoreDocument session = document::empty_document(
        [](std::string_view) { return std::optional<document::OperationFlags>(document::OperationFlags{true, false}); });
    const std::string params = R"({"themeId":")" + std::string(design.id) + R"("})";
    ASSERT_TRUE(document::apply_request(session, "deck_new", json::parse(params).value()).ok()) << design.id;
    model::Deck deck = *session.deck;
    const auto shapes = [](const model::Deck& of) {
      std::vector<std::string> out;
      for (const model::Layout& layout : of.layouts) {
        out.push_back(write_layout_placeholder_shapes(markup::default_prefixes(), of, layout));
      }
      return out;
    };
    const std::vector<std::string> before = shapes(deck);
    auto skeleton = new_package_skeleton(deck);
    ASSERT_TRUE(skeleton.ok()) << design.id;
    auto read = read_presentation(skeleton.value().package, "deck");
    ASSERT_TRUE(read.ok()) << design.id;
    const model::Deck& back = read.value().deck;
    ASSERT_EQ(back.layouts.size(), deck.layouts.size()) << design.id;
    ASSERT_EQ(back.masters.size(), deck.masters.size()) << design.id;
    const auto take_read_looks = [&](std::vector<model::Placeholder>& made, const std::vector<model::Placeholder>& read_back) {
      ASSERT_EQ(made.size(), read_back.size()) << design.id;
      for (size_t n = 0; n < made.size(); ++n) {
        EXPECT_TRUE(made[n].provenance->madeByDesign) << design.id;
        EXPECT_FALSE(read_back[n].provenance->madeByDesign) << design.id;
        ASSERT_TRUE(read_back[n].provenance->passedOn) << design.id;
        made[n].provenance->passedOn = read_back[n].provenance->passedOn;
        made[n].provenance->passedOnAs = read_back[n].provenance->passedOnAs;
      }
    };
    take_read_looks(deck.masters[0].placeholders, back.masters[0].placeholders);
    for (size_t n = 0; n < deck.layouts.size(); ++n) {
      take_read_looks(deck.layouts[n].placeholders, back.layouts[n].placeholders);
    }
    EXPECT_EQ(shapes(deck), before) << design.id;
  }
}

}  // namespace
}  // namespace slides::pptx
