// The table styles part a save gives the built-in styles its tables name:
// made where the package has none, completed where it lacks them, left byte
// for byte where it defines them, and read back as PowerPoint's own
// definitions read.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <variant>

#include "model/builtin_table_styles.h"
#include "model/table_grid.h"
#include "opc/part_name.h"
#include "pptx/markup/table_style_markup.h"
#include "pptx/write/save_fixture.h"
#include "pptx/write/table_styles_part.h"
#include "support/test_support.h"

namespace slides::pptx {
namespace {

using testing::DeckFixture;
using testing::save_with;

const std::string kTableStylesPart = "/ppt/tableStyles.xml";
const std::string kTableStylesContentTypes = "/[Content_Types].xml";
const std::string kTableStylesPresentationRels = "/ppt/_rels/presentation.xml.rels";
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const std::string kListOpen =
    R"(<a:tblStyleLst xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" def="{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}">)";

const model::BuiltinTableStyle& builtin(std::string_view id) {
  const model::BuiltinTableStyle* style = model::find_builtin_table_style(id);
  EXPECT_NE(style, nullptr) << id;
  static const model::BuiltinTableStyle none{};
  return style != nullptr ? *style : none;
}

const std::string kAccent1 = "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}";
const std::string kAccent3 = "{F5AB1C69-6EDB-4FF4-983F-18BD219EF322}";
const std::string kOwnStyle = "{3C2FFA5D-87B4-456A-9821-1D502468CF0F}";

// Puts a new table of each style on the deck's first slide.
auto tables_of(std::vector<std::optional<std::string>> styles) {
  return [styles](model::Deck& deck) {
    int n = 10;
    for (const std::optional<std::string>& style : styles) {
      model::TableElement table = model::new_table_element(deck.pageSize.width, deck.pageSize.height, 2, 2,
                                                           deck.slides.front().id + "-" + std::to_string(n++));
      table.style = style;
      deck.slides.front().elements.push_back(table);
    }
  };
}

void add_styles_part(DeckFixture& fixture, std::string text) {
  testing::add_presentation_part(fixture, "rId20", "tableStyles", kTableStylesPart,
                                 std::string(kTableStylesContentType), std::move(text));
}

TEST(TableStylesPart, BuiltinStylesTheTablesNameAreDefined) {
  const std::string accent1 = markup::builtin_table_style_markup(builtin(kAccent1), "a:");
  const std::string accent3 = markup::builtin_table_style_markup(builtin(kAccent3), "a:");
  const std::string empty_list = kDeclaration + kListOpen.substr(0, kListOpen.size() - 1) + "/>";
  const std::string defined = kDeclaration + kListOpen + accent1 + "</a:tblStyleLst>";
  struct Case {
    std::string name;
    std::optional<std::string> part;  // the package's part; none: no part and no relationship
    std::vector<std::optional<std::string>> tables;
    std::optional<std::string> written;  // none: the package stays as it is
    std::set<std::string> changed;
  };
  const Case cases[] = {
      {"a new table in a package without a part",
       std::nullopt,
       {kAccent1},
       defined,
       {kTableStylesPart, kTableStylesContentTypes, kTableStylesPresentationRels}},
      {"tables of two built-in styles and one of the deck's own",
       std::nullopt,
       {kAccent3, kOwnStyle, kAccent1, kAccent3},
       kDeclaration + kListOpen + accent1 + accent3 + "</a:tblStyleLst>",
       {kTableStylesPart, kTableStylesContentTypes, kTableStylesPresentationRels}},
      {"an empty list", empty_list, {kAccent1}, defined, {kTableStylesPart}},
      {"a list defining the style", defined, {kAccent1, kAccent1}, std::nullopt, {}},
      {"a list defining one of two",
       defined,
       {kAccent3, kAccent1},
       kDeclaration + kListOpen + accent1 + accent3 + "</a:tblStyleLst>",
       {kTableStylesPart}},
      {"a list in the default namespace",
       R"(<tblStyleLst xmlns="http://schemas.openxmlformats.org/drawingml/2006/main" def="{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}"></tblStyleLst>)",
       {kAccent1},
       R"(<tblStyleLst xmlns="http://schemas.openxmlformats.org/drawingml/2006/main" def="{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}">)" +
           markup::builtin_table_style_markup(builtin(kAccent1), "") + "</tblStyleLst>",
       {kTableStylesPart}},
      {"no table", std::nullopt, {}, std::nullopt, {}},
      {"tables of no built-in style", empty_list, {kOwnStyle, std::nullopt}, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeckFixture fixture;
    if (c.part) add_styles_part(fixture, *c.part);
    const opc::Package source = fixture.package();
    const testing::Saved saved = save_with(source, tables_of(c.tables));
    if (c.written) {
      EXPECT_EQ(saved.part(kTableStylesPart), *c.written);
    } else if (c.part) {
      EXPECT_EQ(saved.part(kTableStylesPart), *c.part);
    } else {
      EXPECT_FALSE(saved.package.parts.contains(kTableStylesPart));
    }
    std::set<std::string> expected = c.changed;
    expected.insert("/ppt/slides/slide1.xml");
    if (c.tables.empty()) expected.erase("/ppt/slides/slide1.xml");
    testing::expect_only_changed(source, saved, expected);
    // A table of a style neither the deck nor the built-in ones define is the
    // only one said to draw without its style, by the save and by a read.
    const auto undefined = static_cast<size_t>(std::count(c.tables.begin(), c.tables.end(), kOwnStyle));
    EXPECT_EQ(saved.outcome.unsaved.size(), undefined);
    for (const LoadNote& note : saved.outcome.unsaved) EXPECT_EQ(note.kind, "table-style");
    // The read of the saved deck finds every built-in style its tables name.
    auto read = read_deck(saved.outcome.bytes, "deck");
    ASSERT_TRUE(read.ok());
    for (const std::optional<std::string>& style : c.tables) {
      if (!style || model::find_builtin_table_style(*style) == nullptr) continue;
      EXPECT_TRUE(std::any_of(read->deck.tableStyles.begin(), read->deck.tableStyles.end(),
                              [&](const model::TableStyle& s) { return s.id == *style; }))
          << *style;
    }
    EXPECT_EQ(static_cast<size_t>(std::count_if(read->approximated.begin(), read->approximated.end(),
                                                [](const LoadNote& note) { return note.kind == "table-style"; })),
              undefined);
  }
}

TEST(TableStylesPart, TheNewPartIsRelatedAndTyped) {
  const testing::Saved saved = save_with(DeckFixture{}, tables_of({kAccent1}));
  EXPECT_NE(saved.part(kTableStylesContentTypes)
                .find(R"(<Override PartName="/ppt/tableStyles.xml" ContentType=")" +
                      std::string(kTableStylesContentType) + R"("/>)"),
            std::string::npos)
      << saved.part(kTableStylesContentTypes);
  EXPECT_NE(saved.part(kTableStylesPresentationRels)
                .find(R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/tableStyles" )"
                      R"(Target="tableStyles.xml")"),
            std::string::npos)
      << saved.part(kTableStylesPresentationRels);
}

// A part the save cannot read is left as it is, and what it could not add is said.
TEST(TableStylesPart, AnUnreadablePartIsLeftAndNoted) {
  for (const std::string& part : {std::string("<a:tblStyleLst"), std::string("<other/>")}) {
    DeckFixture fixture;
    add_styles_part(fixture, part);
    const testing::Saved saved = save_with(fixture, tables_of({kAccent1}));
    EXPECT_EQ(saved.part(kTableStylesPart), part);
    EXPECT_EQ(saved.outcome.unsaved, (std::vector<LoadNote>{{"presentation", "table-style", kAccent1}}));
  }
}

// A package whose first slide holds a table naming the style, and that
// defines no table style: what PowerPoint writes, which draws the built-in
// style by its GUID alone.
opc::Package naming_without_defining(const std::string& style) {
  opc::Package package = save_with(DeckFixture{}, tables_of({style})).package;
  package.parts.erase(kTableStylesPart);
  for (const auto& [part, mark] : {std::pair{kTableStylesPresentationRels, std::string("/tableStyles\"")},
                                   std::pair{kTableStylesContentTypes, std::string("\"" + kTableStylesPart + "\"")}}) {
    std::string text(package.parts.at(part).str());
    const size_t at = text.find(mark);
    EXPECT_NE(at, std::string::npos) << part;
    if (at == std::string::npos) continue;
    const size_t start = text.rfind('<', at);
    text.erase(start, text.find("/>", at) + 2 - start);
    package.parts[part] = text;
  }
  return package;
}

// The definitions go into the package for the tables an edit made or
// restyled only: a table the package held draws as it drew.
TEST(TableStylesPart, OnlyTablesAnEditMadeOrRestyledAreDefined) {
  const opc::Package source = naming_without_defining(kAccent1);
  const auto first_table = [](model::Deck& deck) -> model::TableElement& {
    for (model::Element& element : deck.slides.front().elements) {
      if (auto* table = std::get_if<model::TableElement>(&element)) return *table;
    }
    ADD_FAILURE() << "no table";
    static model::TableElement none;
    return none;
  };
  struct Case {
    std::string name;
    std::function<void(model::Deck&)> edit;
    std::optional<std::string> defined;  // the styles the part defines; none: no part
  };
  const Case cases[] = {
      {"no edit", [](model::Deck&) {}, std::nullopt},
      {"the table moved", [&](model::Deck& deck) { first_table(deck).transform.x += 12700; }, std::nullopt},
      {"the deck's title set", [](model::Deck& deck) { deck.title = "Renamed"; }, std::nullopt},
      {"the table restyled", [&](model::Deck& deck) { first_table(deck).style = kAccent3; },
       markup::builtin_table_style_markup(builtin(kAccent3), "a:")},
      {"a new table of the same style",
       [](model::Deck& deck) {
         deck.slides.front().elements.push_back(
             model::new_table_element(deck.pageSize.width, deck.pageSize.height, 2, 2, deck.slides.front().id + "-20"));
       },
       markup::builtin_table_style_markup(builtin(kAccent1), "a:")},
      {"the table's slide copied",
       [](model::Deck& deck) {
         model::Slide copy = deck.slides.front();
         copy.id = "slide9";
         for (model::Element& element : copy.elements) {
           std::visit([](auto& e) { e.id = "slide9-" + e.id.substr(e.id.find('-') + 1); }, element);
         }
         deck.slides.push_back(std::move(copy));
       },
       markup::builtin_table_style_markup(builtin(kAccent1), "a:")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::Saved saved = save_with(source, c.edit);
    if (!c.defined) {
      EXPECT_FALSE(saved.package.parts.contains(kTableStylesPart));
      EXPECT_EQ(saved.part(kTableStylesPresentationRels),
                std::string(source.parts.at(kTableStylesPresentationRels).str()));
      continue;
    }
    EXPECT_EQ(saved.part(kTableStylesPart), kDeclaration + kListOpen + *c.defined + "</a:tblStyleLst>");
  }
}

// The part a save makes takes its usual name, never the target of a
// relationship to a part the package lacks: that may name no part a package
// can hold. The relationship leads to the new part instead.
TEST(TableStylesPart, ARelationshipToAMissingPartLeadsToOneNamedBySave) {
  const std::string targets[] = {"slides/slide1.xml/ts.xml", "/c:/ts.xml", ".", "slides", "ts%00x.xml", "missing.xml"};
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    DeckFixture fixture;
    fixture.add_rels("/ppt/_rels/presentation.xml.rels", {{"rId20", "tableStyles", target}});
    const testing::Saved saved = save_with(fixture, tables_of({kAccent1}));
    EXPECT_EQ(
        saved.part(kTableStylesPart),
        kDeclaration + kListOpen + markup::builtin_table_style_markup(builtin(kAccent1), "a:") + "</a:tblStyleLst>");
    const std::string rels = saved.part(kTableStylesPresentationRels);
    EXPECT_NE(rels.find(R"(<Relationship Id="rId20" Type="http://schemas.openxmlformats.org/officeDocument/2006/)"
                        R"(relationships/tableStyles" Target="tableStyles.xml"/>)"),
              std::string::npos)
        << rels;
    EXPECT_EQ(rels.find("rId21"), std::string::npos) << rels;
    for (const auto& [name, bytes] : saved.package.parts) EXPECT_FALSE(opc::breaks_part_name_rules(name)) << name;
    EXPECT_TRUE(read_deck(saved.outcome.bytes, "deck").ok());
  }
}

// Medium Style 2 - Accent 1 as this save writes it reads back as the
// definition PowerPoint writes of it reads, in a real deck that carries it.
TEST(TableStylesPart, TheDefaultStyleReadsAsPowerPointsOwn) {
  const std::optional<std::string> shared = slides::testing::shared_dir();
  if (!shared) GTEST_SKIP() << "no shared corpus";
  const std::string bytes = slides::testing::read_file(*shared + "/corpus/decks/dml-effect.pptx");
  if (bytes.empty()) GTEST_SKIP() << "no dml-effect.pptx in the corpus";
  opc::Package package = testing::open_zip(bytes);
  auto own = read_deck(bytes, "deck");
  ASSERT_TRUE(own.ok());
  ASSERT_EQ(own->deck.tableStyles.size(), 1u);
  ASSERT_EQ(own->deck.tableStyles.front().id, kAccent1);
  package.parts[kTableStylesPart] =
      kDeclaration + kListOpen + markup::builtin_table_style_markup(builtin(kAccent1), "a:") + "</a:tblStyleLst>";
  auto ours = read_deck(testing::zip_of(package), "deck");
  ASSERT_TRUE(ours.ok());
  ASSERT_EQ(ours->deck.tableStyles.size(), 1u);
  EXPECT_EQ(ours->deck.tableStyles.front(), own->deck.tableStyles.front());
  EXPECT_EQ(ours->skipped, own->skipped);
  EXPECT_EQ(ours->approximated, own->approximated);
}

}  // namespace
}  // namespace slides::pptx
