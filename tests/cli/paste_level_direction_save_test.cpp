// The direction a paragraph draws where it states none comes from its list
// level (a master's title style that reads right to left, say): the session
// shows it on the paragraph, a slide pasted into a deck whose levels draw
// another keeps it (its save states it there, and the paste names no
// direction), and a paragraph whose level or binding changes shows what its
// new level draws, as the save reads back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json/write.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using roundtrip::expect_save_keeps_deck;
using roundtrip::paste_first_slide_across;
using roundtrip::ok;
using roundtrip::saved_package;
using roundtrip::session_of;
using roundtrip::snapshot_deck;
using roundtrip::take;

constexpr std::string_view kDirectionRightToLeftTitle = R"(<a:lvl1pPr algn="l" rtl="1"/>)";
constexpr std::string_view kDirectionRightToLeftBody =
    R"(<a:lvl1pPr marL="0" rtl="1"/><a:lvl2pPr marL="457200" rtl="0"/>)";

// A deck whose master places a title and a body, its title style's and body
// style's levels those given (the inside of p:titleStyle and p:bodyStyle,
// none where empty); its slide holds the title and body texts given (the
// inside of their p:txBody after a:bodyPr).
DeckFixture direction_deck(std::string_view title_levels, std::string_view title_body,
                           std::string_view body_levels = "", std::string_view body_body = "") {
  DeckFixture fixture;
  const std::string title_box = R"(<p:spPr><a:xfrm><a:off x="457200" y="274638"/><a:ext cx="8229600" cy="1143000"/>)"
                                R"(</a:xfrm></p:spPr>)";
  const std::string body_box = R"(<p:spPr><a:xfrm><a:off x="457200" y="1600200"/><a:ext cx="8229600" cy="4525963"/>)"
                               R"(</a:xfrm></p:spPr>)";
  fixture.parts["/ppt/slideMasters/slideMaster1.xml"] =
      pptx::testing::master_xml(pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)", "", title_box) +
                                pptx::testing::placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "", body_box));
  if (!title_levels.empty()) {
    fixture.replace("/ppt/slideMasters/slideMaster1.xml", "<p:titleStyle/>",
                    "<p:titleStyle>" + std::string(title_levels) + "</p:titleStyle>");
  }
  if (!body_levels.empty()) {
    fixture.replace("/ppt/slideMasters/slideMaster1.xml", "<p:bodyStyle/>",
                    "<p:bodyStyle>" + std::string(body_levels) + "</p:bodyStyle>");
  }
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] =
      pptx::testing::layout_xml("Title and Content", pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)") +
                                                         pptx::testing::placeholder_sp("3", R"(<p:ph idx="1"/>)"));
  fixture.replace("/ppt/slideLayouts/slideLayout1.xml", R"( type="title")", R"( type="obj")");
  std::string tree;
  if (!title_body.empty()) tree += pptx::testing::placeholder_sp("4", R"(<p:ph type="title"/>)", title_body);
  if (!body_body.empty()) tree += pptx::testing::placeholder_sp("5", R"(<p:ph idx="1"/>)", body_body);
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(tree);
  return fixture;
}

// One paragraph of one run of the text, its a:pPr given.
std::string direction_paragraph(std::string_view properties, std::string_view text) {
  return "<a:p>" + std::string(properties) + R"(<a:r><a:rPr lang="en-US"/><a:t>)" + std::string(text) +
         "</a:t></a:r></a:p>";
}

// The element of the slide snapshot whose text begins with `text`.
const json::Value* direction_element(const json::Value& slide, std::string_view text) {
  for (const json::Value& element : slide.get("elements")->as_array()) {
    const json::Value* t = element.get("text");
    if (t != nullptr && t->is_string() && t->as_string().starts_with(text)) return &element;
  }
  return nullptr;
}

// Whether the snapshot of that element shows its paragraph `index` right to left.
bool direction_shown(const json::Value& slide, std::string_view text, size_t index) {
  const json::Value* element = direction_element(slide, text);
  if (element == nullptr) return false;
  const json::Value* paragraphs = element->get("paragraphs");
  if (paragraphs == nullptr || !paragraphs->is_array() || paragraphs->as_array().size() <= index) return false;
  const json::Value* rtl = paragraphs->as_array()[index].get("rtl");
  return rtl != nullptr && rtl->is_bool() && rtl->as_bool();
}

// The rtl the saved markup states on the paragraph holding `text` of the
// part ("1", "0", or "" where it states none).
std::string direction_stated(const std::string& markup, std::string_view text) {
  const size_t at = markup.find(">" + std::string(text) + "<");
  const size_t start = at == std::string::npos ? std::string::npos : markup.rfind("<a:p>", at);
  if (start == std::string::npos) return "<no paragraph>";
  const std::string paragraph = markup.substr(start, at - start);
  if (paragraph.find(R"(rtl="1")") != std::string::npos) return "1";
  if (paragraph.find(R"(rtl="0")") != std::string::npos) return "0";
  return "";
}

// The markup of the saved deck's slide part of the highest number.
std::string direction_last_slide(Session& session) {
  const opc::Package package = saved_package(session);
  std::string markup;
  std::string last;
  for (const auto& [name, part] : package.parts) {
    if (name.starts_with("/ppt/slides/slide") && name.ends_with(".xml") &&
        (name.size() > last.size() || (name.size() == last.size() && name > last))) {
      last = name;
      markup = std::string(part);
    }
  }
  return markup;
}

// Whether the answer warns that the element of the pasted slide whose text
// begins with `text` may not keep its direction.
bool direction_declared(const json::Value& answer, std::string_view text) {
  const json::Value& slide = answer.get("slides")->as_array().front();
  const json::Value* element = direction_element(slide, text);
  if (element == nullptr) return false;
  const std::string head = "unsaved " + slide.get("id")->as_string() + ": level-looks " +
                           element->get("id")->as_string();
  const json::Value* warnings = answer.get("warnings");
  if (warnings == nullptr || !warnings->is_array()) return false;
  for (const json::Value& warning : warnings->as_array()) {
    const std::string& said = warning.as_string();
    if (said == head) return true;
    if (said.starts_with(head + " ") && said.find("direction", head.size()) != std::string::npos) return true;
  }
  return false;
}


struct DirectionPasteCase {
  const char* name;
  std::string_view source_title_levels;
  std::string_view paragraph;  // the title paragraph's a:pPr
  std::string_view target_title_levels;
  bool shown;          // the direction the source shows (and the paste keeps)
  const char* stated;  // what the target's save states of it
};

// A title whose paragraph states no direction shows its master's title
// level's; pasted into a deck whose title level draws another, it keeps it
// and its save states it; one stating its own keeps that; where the levels
// agree the save states nothing. None of them is named for its direction.
TEST(PasteLevelDirection, APastedTitleKeepsTheDirectionItsLevelDrew) {
  const DirectionPasteCase cases[] = {
      {"right-to-left title level into a deck of none", kDirectionRightToLeftTitle, "", "", true, "1"},
      {"stated left to right over a right-to-left level", kDirectionRightToLeftTitle, R"(<a:pPr rtl="0"/>)", "",
       false, ""},
      {"left-to-right title into a right-to-left deck", "", "", kDirectionRightToLeftTitle, false, "0"},
      {"right-to-left into right-to-left", kDirectionRightToLeftTitle, "", kDirectionRightToLeftTitle, true, ""},
  };
  for (const DirectionPasteCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session source =
        session_of(direction_deck(c.source_title_levels, "<a:lstStyle/>" + direction_paragraph(c.paragraph, "Elements")));
    const json::Value from = snapshot_deck(source);
    EXPECT_EQ(direction_shown(from.get("slides")->as_array().front(), "Elements", 0), c.shown);
    Session target = session_of(direction_deck(c.target_title_levels, ""));
    const json::Value pasted = paste_first_slide_across(target, from);
    ASSERT_TRUE(ok(pasted));
    EXPECT_FALSE(direction_declared(pasted, "Elements")) << json::to_compact(pasted).substr(0, 800);
    const json::Value deck = snapshot_deck(target);
    const json::Array& slides = deck.get("slides")->as_array();
    EXPECT_EQ(direction_shown(slides.back(), "Elements", 0), c.shown);
    EXPECT_EQ(direction_stated(direction_last_slide(target), "Elements"), c.stated);
    expect_save_keeps_deck(target, c.name);
  }
}

// A body paragraph moved to a level that draws another direction shows that
// one; one that states its own keeps it, though its old level drew the same.
// The save reads back as shown.
TEST(PasteLevelDirection, AParagraphMovedToAnotherLevelShowsItsDirection) {
  const std::string body = "<a:lstStyle/>" + direction_paragraph("", "First") +
                           direction_paragraph(R"(<a:pPr rtl="1"/>)", "Second") + direction_paragraph("", "Third");
  Session session = session_of(direction_deck("", "", kDirectionRightToLeftBody, body));
  const json::Value before = snapshot_deck(session);
  const json::Value& slide = before.get("slides")->as_array().front();
  EXPECT_TRUE(direction_shown(slide, "First", 0));
  EXPECT_TRUE(direction_shown(slide, "First", 1));
  EXPECT_TRUE(direction_shown(slide, "First", 2));
  const json::Value* element = direction_element(slide, "First");
  ASSERT_NE(element, nullptr);
  const std::string id = element->get("id")->as_string();
  take(session, "paragraph_format",
       R"({"slideId":"slide1","elementId":")" + id + R"(","range":{"start":6,"end":18},"level":1})");
  const json::Value after = snapshot_deck(session);
  const json::Value& moved = after.get("slides")->as_array().front();
  // "Third" showed the direction its level drew: it follows its level.
  // "Second" showed the same, but its markup states it: it keeps it, and its
  // save states it against the level's.
  EXPECT_TRUE(direction_shown(moved, "First", 0));
  EXPECT_TRUE(direction_shown(moved, "First", 1));
  EXPECT_FALSE(direction_shown(moved, "First", 2));
  const std::string saved = direction_last_slide(session);
  EXPECT_EQ(direction_stated(saved, "Second"), "1");
  EXPECT_EQ(direction_stated(saved, "Third"), "");
  expect_save_keeps_deck(session, "paragraphs moved to a level of another direction");
}

// Bound to a layout whose placeholder's level draws left to right, a title
// that showed its master's right-to-left level shows left to right, and one
// whose paragraph states right to left keeps it; the save reads back as the
// session shows, and bound back each shows right to left again.
TEST(PasteLevelDirection, ATitleOnAnotherLayoutShowsItsLevelsDirection) {
  const struct {
    const char* name;
    std::string_view paragraph;  // the title paragraph's a:pPr
    bool kept;
  } cases[] = {
      {"a title stating no direction", "", false},
      {"a title stating right to left", R"(<a:pPr rtl="1"/>)", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeckFixture fixture =
        direction_deck(kDirectionRightToLeftTitle, "<a:lstStyle/>" + direction_paragraph(c.paragraph, "Elements"));
    fixture.add_layout(2, pptx::testing::layout_xml(
                              "Title Only", pptx::testing::placeholder_sp(
                                                "2", R"(<p:ph type="title"/>)",
                                                R"(<a:lstStyle><a:lvl1pPr rtl="0"/></a:lstStyle>)"
                                                R"(<a:p><a:endParaRPr lang="en-US"/></a:p>)")));
    Session session = session_of(fixture);
    EXPECT_TRUE(direction_shown(snapshot_deck(session).get("slides")->as_array().front(), "Elements", 0));
    take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":"slideLayout2"})");
    EXPECT_EQ(direction_shown(snapshot_deck(session).get("slides")->as_array().front(), "Elements", 0), c.kept);
    EXPECT_EQ(direction_stated(direction_last_slide(session), "Elements"), c.kept ? "1" : "");
    expect_save_keeps_deck(session, "a title bound to a layout of another direction");
    take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":"slideLayout1"})");
    EXPECT_TRUE(direction_shown(snapshot_deck(session).get("slides")->as_array().front(), "Elements", 0));
    expect_save_keeps_deck(session, "the title bound back");
  }
}

// A deck of direction_deck without placeholders on its slide, whose
// presentation's default text style's first level is the one given (none
// where empty), and whose slide holds, `with_texts`, a text box and a drawn
// shape, neither stating a direction.
DeckFixture default_direction_deck(std::string_view first_level, bool with_texts) {
  DeckFixture fixture = direction_deck("", "");
  if (!first_level.empty()) {
    fixture.replace("/ppt/presentation.xml", "</p:presentation>",
                    "<p:defaultTextStyle>" + std::string(first_level) + "</p:defaultTextStyle></p:presentation>");
  }
  if (!with_texts) return fixture;
  const std::string box = R"(<a:xfrm><a:off x="457200" y="457200"/><a:ext cx="4572000" cy="914400"/></a:xfrm>)";
  fixture.replace("/ppt/slides/slide1.xml", "</p:spTree>",
                  R"(<p:sp><p:nvSpPr><p:cNvPr id="6" name="Box"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr>)" +
                      box + R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom><a:noFill/></p:spPr>)" +
                      R"(<p:txBody><a:bodyPr/><a:lstStyle/>)" + direction_paragraph("", "In a box") +
                      R"(</p:txBody></p:sp><p:sp><p:nvSpPr><p:cNvPr id="7" name="Drawn"/><p:cNvSpPr/><p:nvPr/>)" +
                      R"(</p:nvSpPr><p:spPr>)" + box +
                      R"(<a:prstGeom prst="ellipse"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val="FF0000"/>)" +
                      R"(</a:solidFill></p:spPr><p:txBody><a:bodyPr/><a:lstStyle/>)" +
                      direction_paragraph("", "In a shape") + "</p:txBody></p:sp></p:spTree>");
  return fixture;
}

// A text box and a drawn shape whose paragraphs state no direction draw the
// one their deck's default text style gives. Pasted into a deck whose
// default text style draws another, the text box keeps it (its snapshot
// shows it, its save states it, and the paste names no direction); the
// drawn shape's snapshot shows no direction, whatever its deck drew, and the
// paste names it for its direction, English letters, a run in English and a
// left alignment shown notwithstanding.
TEST(PasteLevelDirection, ATextLeftToTheDefaultTextStyleKeepsOrDeclaresItsDirection) {
  constexpr std::string_view kRightToLeft = R"(<a:lvl1pPr algn="r" rtl="1"/>)";
  const struct {
    const char* name;
    std::string_view source_level;
    std::string_view target_level;
    bool shown;          // the direction the text box shows (and the paste keeps)
    const char* stated;  // what the target's save states of the text box's
  } cases[] = {
      {"right-to-left default into a deck of none", kRightToLeft, "", true, "1"},
      {"left-to-right default into a right-to-left deck", "", kRightToLeft, false, "0"},
      {"right-to-left into right-to-left", kRightToLeft, kRightToLeft, true, ""},
      {"left to right into left to right", "", "", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session source = session_of(default_direction_deck(c.source_level, true));
    const json::Value from = snapshot_deck(source);
    const json::Value& slide = from.get("slides")->as_array().front();
    EXPECT_EQ(direction_shown(slide, "In a box", 0), c.shown);
    const json::Value* shape = direction_element(slide, "In a shape");
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->get("kind")->as_string(), "shape");
    Session target = session_of(default_direction_deck(c.target_level, false));
    const json::Value pasted = paste_first_slide_across(target, from);
    ASSERT_TRUE(ok(pasted));
    EXPECT_FALSE(direction_declared(pasted, "In a box")) << json::to_compact(pasted).substr(0, 800);
    EXPECT_TRUE(direction_declared(pasted, "In a shape")) << json::to_compact(pasted).substr(0, 800);
    const json::Value deck = snapshot_deck(target);
    EXPECT_EQ(direction_shown(deck.get("slides")->as_array().back(), "In a box", 0), c.shown);
    EXPECT_EQ(direction_stated(direction_last_slide(target), "In a box"), c.stated);
    expect_save_keeps_deck(target, c.name);
  }
}

// A table cell whose paragraph states no direction shows none in the
// snapshot, whatever its deck's default text style drew: pasted into another
// deck, the table is named for its direction, English letters
// notwithstanding, and the save reads back as the session shows.
TEST(PasteLevelDirection, ATableCellLeftToTheDefaultTextStyleIsDeclaredForItsDirection) {
  constexpr std::string_view kRightToLeft = R"(<a:lvl1pPr algn="r" rtl="1"/>)";
  const struct {
    const char* name;
    std::string_view source_level;
  } cases[] = {
      {"right-to-left default", kRightToLeft},
      {"left-to-right default", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeckFixture fixture = default_direction_deck(c.source_level, false);
    const std::string cell =
        R"(<a:tc><a:txBody><a:bodyPr/><a:lstStyle/>)" + direction_paragraph("", "In a cell") + R"(</a:txBody><a:tcPr/></a:tc>)";
    fixture.replace("/ppt/slides/slide1.xml", "</p:spTree>",
                    R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="8" name="Table 1"/><p:cNvGraphicFramePr/><p:nvPr/>)"
                    R"(</p:nvGraphicFramePr><p:xfrm><a:off x="457200" y="457200"/><a:ext cx="3657600" cy="370840"/></p:xfrm>)"
                    R"(<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/table"><a:tbl>)"
                    R"(<a:tblGrid><a:gridCol w="3657600"/></a:tblGrid><a:tr h="370840">)" +
                        cell + "</a:tr></a:tbl></a:graphicData></a:graphic></p:graphicFrame></p:spTree>");
    Session source = session_of(fixture);
    const json::Value from = snapshot_deck(source);
    std::string table_id;
    for (const json::Value& element : from.get("slides")->as_array().front().get("elements")->as_array()) {
      if (element.get("kind")->as_string() == "table") table_id = element.get("id")->as_string();
    }
    ASSERT_FALSE(table_id.empty());
    Session target = session_of(default_direction_deck("", false));
    const json::Value pasted = paste_first_slide_across(target, from);
    ASSERT_TRUE(ok(pasted));
    const json::Value& slide = pasted.get("slides")->as_array().front();
    std::string pasted_table;
    for (const json::Value& element : slide.get("elements")->as_array()) {
      if (element.get("kind")->as_string() == "table") pasted_table = element.get("id")->as_string();
    }
    ASSERT_FALSE(pasted_table.empty());
    const std::string head = "unsaved " + slide.get("id")->as_string() + ": level-looks " + pasted_table;
    bool declared = false;
    for (const json::Value& warning : pasted.get("warnings")->as_array()) {
      const std::string& said = warning.as_string();
      declared = declared || said == head ||
                 (said.starts_with(head + " ") && said.find("direction", head.size()) != std::string::npos);
    }
    EXPECT_TRUE(declared) << json::to_compact(pasted).substr(0, 800);
    expect_save_keeps_deck(target, c.name);
  }
}

}  // namespace
}  // namespace slides::cli
