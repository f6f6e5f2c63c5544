// Tables whose cells format their own text (bold, a theme colour and a theme
// font on one cell, a size and italic on another; a tinted accent fill and a
// border in a mapped colour on that one) edited in every way that writes the
// table again or changes its cells, and under other theme colours and
// designs, each saved and opened again: the formatting is shown, kept, and
// read back as the session shows it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "model/deck.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using roundtrip::expect_save_keeps_deck;
using roundtrip::saved_package;
using roundtrip::session_of;
using roundtrip::take;

std::string cell(const std::string& run_properties, const std::string& text, const std::string& properties = "/>") {
  return R"(<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang="en-US")" + run_properties + "<a:t>" + text +
         "</a:t></a:r></a:p></a:txBody><a:tcPr" + properties + "</a:tc>";
}

// A deck whose one slide holds a table of two columns with the rows given.
pptx::testing::DeckFixture two_column_table_deck(const std::string& rows) {
  pptx::testing::DeckFixture fixture;
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
      R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="2" name="Table 1"/><p:cNvGraphicFramePr/><p:nvPr/>)"
      R"(</p:nvGraphicFramePr><p:xfrm><a:off x="457200" y="457200"/><a:ext cx="3657600" cy="741680"/></p:xfrm>)"
      R"(<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/table"><a:tbl>)"
      R"(<a:tblGrid><a:gridCol w="1828800"/><a:gridCol w="1828800"/></a:tblGrid>)" +
      rows + "</a:tbl></a:graphicData></a:graphic></p:graphicFrame>");
  return fixture;
}

pptx::testing::DeckFixture table_deck() {
  const std::string head = cell(R"( b="1"><a:solidFill><a:schemeClr val="accent1"/></a:solidFill><a:latin typeface="+mj-lt"/></a:rPr>)",
                                "Head");
  // A tint of an accent as the cell's fill, a border in the second text
  // colour: the model holds the one as a colour, the other as the slot the
  // colour map gives it.
  const std::string small = cell(R"( sz="1000" i="1"/>)", "small",
                                 R"(><a:lnB w="28575"><a:solidFill><a:schemeClr val="tx2"/></a:solidFill></a:lnB>)"
                                 R"(<a:solidFill><a:schemeClr val="accent1"><a:lumMod val="40000"/>)"
                                 R"(<a:lumOff val="60000"/></a:schemeClr></a:solidFill></a:tcPr>)");
  const std::string plain = cell("/>", "plain");
  return two_column_table_deck(R"(<a:tr h="370840">)" + head + small + R"(</a:tr><a:tr h="370840">)" + plain + plain +
                               "</a:tr>");
}

const model::TableElement& table_of(const Session& session) {
  return std::get<model::TableElement>(session.document.deck->slides.front().elements.front());
}

TEST(TableTextsSave, CellFormattingIsShownKeptAndReadBack) {
  const std::string table = R"("slideId":"slide1","elementId":"slide1-2")";
  const std::vector<std::pair<std::string, std::string>> edits = {
      {"table_row_insert", "{" + table + R"(,"index":0})"},
      {"table_row_insert", "{" + table + R"(,"index":2})"},
      {"table_column_insert", "{" + table + R"(,"index":1})"},
      {"table_cells_merge", "{" + table + R"(,"from":{"row":0,"column":0},"to":{"row":0,"column":1}})"},
      {"table_cell_split", "{" + table + R"(,"cell":{"row":0,"column":0},"rows":1,"columns":2})"},
      {"element_update", "{" + table + R"(,"cell":{"row":0,"column":0},"text":"Headline"})"},
      {"table_cell_format", "{" + table + R"(,"fill":"accent2"})"},
      {"theme_colors", R"({"colorsId":"red-violet"})"},
      {"theme_apply", R"({"themeId":"berlin"})"},
  };
  for (const auto& [op, params] : edits) {
    Session session = session_of(table_deck());
    const model::TableCell& read = table_of(session).rows[0].cells[0];
    ASSERT_EQ(read.runs.size(), 1u);
    EXPECT_EQ(read.runs[0].bold, true);
    take(session, op, params);
    const std::string trail = "formatted cells: " + op + " " + params;
    // The formatted cell's bold is still shown wherever its text went.
    bool bold = false;
    for (const model::TableRow& row : table_of(session).rows) {
      for (const model::TableCell& cell : row.cells) {
        for (const model::TextRun& run : cell.runs) bold = bold || run.bold == true;
      }
    }
    EXPECT_TRUE(bold) << trail;
    expect_save_keeps_deck(session, trail);
  }
}

// Cells merged again where they are merged already: the covered cell gave
// the merge nothing and stays as it was, its paragraph end's language with
// it, as its markup, which no edit changes, keeps it.
TEST(TableTextsSave, MergingCellsMergedAlreadyLeavesTheCoveredCellAsItWas) {
  const std::string covered =
      R"(<a:tc hMerge="1"><a:txBody><a:bodyPr/><a:lstStyle/><a:p><a:endParaRPr lang="fr-FR"/></a:p></a:txBody>)"
      R"(<a:tcPr/></a:tc>)";
  const std::string joined = cell("/>", "joined");
  const std::string anchor = "<a:tc gridSpan=\"2\">" + joined.substr(std::string("<a:tc>").size());
  Session session = session_of(
      two_column_table_deck(R"(<a:tr h="370840">)" + anchor + covered + R"(</a:tr><a:tr h="370840">)" +
                            cell("/>", "one") + cell("/>", "two") + "</a:tr>"));
  const model::TableCell before = table_of(session).rows[0].cells[1];
  ASSERT_TRUE(before.hMerge);
  ASSERT_EQ(before.runs.size(), 1u);
  take(session, "table_cells_merge",
       R"({"slideId":"slide1","elementId":"slide1-2","from":{"row":0,"column":0},"to":{"row":0,"column":1}})");
  EXPECT_EQ(table_of(session).rows[0].cells[1], before);
  EXPECT_EQ(table_of(session).rows[0].cells[0].text, "joined");
  expect_save_keeps_deck(session, "cells merged again");
}

// A cell whose first paragraph has no paragraph end of its own (its break
// shows its run's theme font, as a read takes it) written again under a theme
// or font change: the break reads back in the typeface the session shows.
TEST(TableTextsSave, ACellsParagraphBreakKeepsItsTypefaceUnderAThemeOrFontChange) {
  const std::string run = R"(<a:r><a:rPr lang="en-US"><a:latin typeface="+mn-lt"/></a:rPr><a:t>)";
  const std::string two_paragraphs = R"(<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p>)" + run +
                                     R"(one</a:t></a:r></a:p><a:p>)" + run +
                                     R"(two</a:t></a:r></a:p></a:txBody><a:tcPr/></a:tc>)";
  const pptx::testing::DeckFixture fixture =
      two_column_table_deck(R"(<a:tr h="370840">)" + two_paragraphs + cell("/>", "plain") + "</a:tr>");
  const std::vector<std::pair<std::string, std::string>> edits = {
      {"theme_apply", R"({"themeId":"berlin"})"},
      {"theme_fonts", R"({"fontsId":"georgia"})"},
      {"fonts_replace", R"({"from":"Calibri","to":"Georgia"})"},
  };
  for (const auto& [op, params] : edits) {
    Session session = session_of(fixture);
    take(session, op, params);
    expect_save_keeps_deck(session, "a cell's paragraph break: " + op + " " + params);
  }
}

// A table pasted onto a slide of another design keeps the colours and fonts
// its cells showed where it came from; its saved runs state them.
TEST(TableTextsSave, ATablePastedUnderAnotherDesignKeepsItsCellsLooks) {
  Session source = session_of(table_deck());
  const json::Value snapshot = roundtrip::snapshot_deck(source);
  const json::Value& table = snapshot.get("slides")->as_array().front().get("elements")->as_array().front();
  Session target = session_of(table_deck());
  take(target, "theme_apply", R"({"themeId":"berlin"})");
  json::Array elements;
  elements.push_back(table);
  json::Object paste;
  paste.insert_or_assign("slideId", json::Value("slide1"));
  paste.insert_or_assign("elements", json::Value(std::move(elements)));
  ASSERT_TRUE(roundtrip::ok(roundtrip::reply(target, roundtrip::request("element_paste", std::move(paste)))));
  const model::TableElement& pasted =
      std::get<model::TableElement>(target.document.deck->slides.front().elements.back());
  EXPECT_EQ(pasted.rows[0].cells[0].runs[0].color, table_of(source).rows[0].cells[0].runs[0].color);
  expect_save_keeps_deck(target, "a formatted table pasted under another design");
}

// A table in a group drawn at half its children's size shows its columns and
// rows at that size; when the group is dissolved, its saved grid states them.
TEST(TableTextsSave, ATableOfAScaledGroupKeepsItsSizeWhenTheGroupIsDissolved) {
  pptx::testing::DeckFixture fixture;
  const std::string plain = cell("/>", "plain");
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
      R"(<p:grpSp><p:nvGrpSpPr><p:cNvPr id="5" name="Group 4"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr>)"
      R"(<a:xfrm><a:off x="914400" y="914400"/><a:ext cx="1828800" cy="741680"/><a:chOff x="0" y="0"/>)"
      R"(<a:chExt cx="3657600" cy="1483360"/></a:xfrm></p:grpSpPr><p:graphicFrame><p:nvGraphicFramePr>)"
      R"(<p:cNvPr id="2" name="Table 1"/><p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr><p:xfrm><a:off x="0" y="0"/>)"
      R"(<a:ext cx="3657600" cy="741680"/></p:xfrm><a:graphic><a:graphicData )"
      R"(uri="http://schemas.openxmlformats.org/drawingml/2006/table"><a:tbl><a:tblGrid><a:gridCol w="1828800"/>)"
      R"(<a:gridCol w="1828800"/></a:tblGrid><a:tr h="370840">)" + plain + plain + R"(</a:tr><a:tr h="370840">)" +
      plain + plain + R"(</a:tr></a:tbl></a:graphicData></a:graphic></p:graphicFrame><p:sp><p:nvSpPr>)"
      R"(<p:cNvPr id="3" name="Box 2"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x="0" y="914400"/>)"
      R"(<a:ext cx="3657600" cy="569120"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr></p:sp>)"
      R"(</p:grpSp>)");
  Session session = session_of(fixture);
  const model::TableElement& grouped = table_of(session);
  ASSERT_EQ(grouped.columns, (std::vector<int64_t>{914400, 914400}));
  ASSERT_TRUE(grouped.groupId);
  take(session, "element_ungroup", R"({"slideId":"slide1","groupId":")" + *grouped.groupId + R"("})");
  EXPECT_EQ(table_of(session).columns, (std::vector<int64_t>{914400, 914400}));
  expect_save_keeps_deck(session, "a table of a scaled group, the group dissolved");
}

}  // namespace
}  // namespace slides::cli
