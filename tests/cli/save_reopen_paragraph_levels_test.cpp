// A paragraph put on another list level shows what that level gives: bold,
// italic and underline that the master's body levels, a text's own list style
// or the presentation's default text style give level by level follow the
// paragraph, in the session as in the saved package.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/layout_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using layout_reopen::field;
using layout_reopen::kBodyBox;
using layout_reopen::kTitleBox;
using layout_reopen::open;
using pptx::testing::placeholder_sp;
using roundtrip::expect_save_keeps_deck;
using roundtrip::snapshot_deck;
using roundtrip::take;

const json::Value& elements_of_first(const json::Value& deck) {
  return layout_reopen::elements_of(deck, 0).at(0);
}

// Level 2 italic and level 3 bold and underlined, in the master's body style
// and in the presentation's default text style; the text box's own list style
// makes its level 2 bold instead; another's runs turn bold off themselves.
const std::string kLevels =
    R"(<a:lvl2pPr><a:defRPr i="1"/></a:lvl2pPr><a:lvl3pPr><a:defRPr b="1" u="sng"/></a:lvl3pPr>)";

std::string paragraphs(int levels, const std::string& run_props = R"(<a:rPr lang="en-US"/>)") {
  std::string out;
  for (int level = 0; level < levels; ++level) {
    out += "<a:p>" + (level > 0 ? "<a:pPr lvl=\"" + std::to_string(level) + "\"/>" : std::string()) + "<a:r>" +
           run_props + "<a:t>Level " + std::to_string(level + 1) + "</a:t></a:r></a:p>";
  }
  return out;
}

std::string levelled_deck() {
  pptx::testing::DeckFixture fixture;
  fixture.parts["/ppt/slideMasters/slideMaster1.xml"] =
      pptx::testing::master_xml(placeholder_sp("2", R"(<p:ph type="title"/>)", "", kTitleBox) +
                                placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "", kBodyBox));
  fixture.replace("/ppt/slideMasters/slideMaster1.xml", "<p:bodyStyle/>", "<p:bodyStyle>" + kLevels + "</p:bodyStyle>");
  fixture.replace("/ppt/presentation.xml", "</p:presentation>",
                  "<p:defaultTextStyle>" + kLevels + "</p:defaultTextStyle></p:presentation>");
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] =
      pptx::testing::layout_xml("Content", placeholder_sp("2", R"(<p:ph type="title"/>)") +
                                               placeholder_sp("3", R"(<p:ph idx="1"/>)"));
  const auto text_box = [](const std::string& id, const std::string& list_style,
                           const std::string& run_props = R"(<a:rPr lang="en-US"/>)") {
    return R"(<p:sp><p:nvSpPr><p:cNvPr id=")" + id +
           R"(" name="Text"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x="457200" y="5029200"/>)"
           R"(<a:ext cx="4572000" cy="914400"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr>)"
           R"(<p:txBody><a:bodyPr wrap="square"/>)" +
           list_style + paragraphs(3, run_props) + "</p:txBody></p:sp>";
  };
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
      placeholder_sp("3", R"(<p:ph idx="1"/>)", "<a:lstStyle/>" + paragraphs(3)) + text_box("4", "<a:lstStyle/>") +
      text_box("5", R"(<a:lstStyle><a:lvl2pPr><a:defRPr b="1" i="0"/></a:lvl2pPr></a:lstStyle>)") +
      text_box("6", "<a:lstStyle/>", R"(<a:rPr lang="en-US" b="0"/>)"));
  auto zip = opc::package_to_zip(fixture.package());
  EXPECT_TRUE(zip.ok());
  return zip.ok() ? zip.value() : std::string();
}

TEST(ParagraphLevelsSave, AParagraphOnAnotherLevelShowsWhatThatLevelGives) {
  struct Case {
    std::string element;
    size_t at;  // the element's position on the slide
    std::string params;
    std::string runs;  // what the session shows after the change ("-": no run, the style's look)
  };
  const std::string level_one = R"("level":0)";
  const std::string plain = "-";
  for (const Case& edit : std::vector<Case>{
           // a body: every paragraph on level 3, then the first back on level 1
           {"slide1-3", 0, R"("level":2)", R"([{"bold":true,"text":"Level 1\nLevel 2\nLevel 3","underline":true}])"},
           {"slide1-3", 0, level_one, plain},
           {"slide1-3", 0, R"("level":"demote","range":{"start":0,"end":1})",
            R"([{"italic":true,"text":"Level 1\nLevel 2\n"},{"bold":true,"text":"Level 3","underline":true}])"},
           // a text box on the presentation's default levels, and one whose own level 2 is bold
           {"slide1-4", 1, R"("level":2)", R"([{"bold":true,"text":"Level 1\nLevel 2\nLevel 3","underline":true}])"},
           {"slide1-4", 1, level_one, plain},
           {"slide1-5", 2, R"("level":1)", R"([{"bold":true,"text":"Level 1\nLevel 2\nLevel 3"}])"},
           {"slide1-5", 2, level_one, plain},
           // runs that turn bold off themselves keep it off on a level that gives it
           {"slide1-6", 3, R"("level":2)",
            R"([{"text":"Level 1\nLevel 2\n","underline":true},{"bold":false,"text":"Level 3","underline":true}])"}}) {
    Session session = open(levelled_deck());
    take(session, "paragraph_format", R"({"slideId":"slide1","elementId":")" + edit.element + "\"," + edit.params + "}");
    EXPECT_EQ(field(snapshot_deck(session), 0, edit.at, "runs"), edit.runs) << edit.element << " " << edit.params;
    expect_save_keeps_deck(session, "paragraph_format " + edit.element + " " + edit.params);
  }
}

// The body's first level turns bold and italic off (b="0", i="0"), its second
// turns bold on and its third italic: a paragraph put on either shows what
// that level gives, its style turning the flag off notwithstanding, as a read
// of the saved text gives it; back on the first level it shows neither.
TEST(ParagraphLevelsSave, AFlagTheFirstLevelTurnsOffShowsOnALevelThatTurnsItOn) {
  pptx::testing::DeckFixture fixture;
  fixture.parts["/ppt/slideMasters/slideMaster1.xml"] =
      pptx::testing::master_xml(placeholder_sp("2", R"(<p:ph type="title"/>)", "", kTitleBox) +
                                placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "", kBodyBox));
  fixture.replace("/ppt/slideMasters/slideMaster1.xml", "<p:bodyStyle/>",
                  R"(<p:bodyStyle><a:lvl1pPr><a:defRPr b="0" i="0"/></a:lvl1pPr><a:lvl2pPr><a:defRPr b="1"/>)"
                  R"(</a:lvl2pPr><a:lvl3pPr><a:defRPr i="1"/></a:lvl3pPr></p:bodyStyle>)");
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] =
      pptx::testing::layout_xml("Content", placeholder_sp("3", R"(<p:ph idx="1"/>)"));
  fixture.parts["/ppt/slides/slide1.xml"] =
      pptx::testing::slide_xml(placeholder_sp("3", R"(<p:ph idx="1"/>)", "<a:lstStyle/>" + paragraphs(1)));
  auto zip = opc::package_to_zip(fixture.package());
  ASSERT_TRUE(zip.ok());
  for (const auto& [level, runs] : std::vector<std::pair<std::string, std::string>>{
           {"1", R"([{"bold":true,"text":"Level 1"}])"}, {"2", R"([{"italic":true,"text":"Level 1"}])"}}) {
    Session session = open(zip.value());
    take(session, "paragraph_format", R"({"slideId":"slide1","elementId":"slide1-3","level":)" + level + "}");
    EXPECT_EQ(field(snapshot_deck(session), 0, 0, "runs"), runs) << "level " << level;
    expect_save_keeps_deck(session, "paragraph_format level " + level);
    take(session, "paragraph_format", R"({"slideId":"slide1","elementId":"slide1-3","level":0})");
    EXPECT_EQ(field(snapshot_deck(session), 0, 0, "runs"), "-") << "back from level " << level;
    expect_save_keeps_deck(session, "paragraph_format back from level " + level);
  }
}

// A placeholder whose own list style centres its first level: its alignment
// set back to the inherited one (the layout's, left) shows left, and the saved
// paragraph states it, as the list style would otherwise centre it again. A
// text set to the list style's alignment reads back so too.
TEST(ParagraphLevelsSave, AnAlignmentSetBackToTheInheritedOneOutweighsTheTextsOwnListStyle) {
  pptx::testing::DeckFixture fixture;
  fixture.parts["/ppt/slideMasters/slideMaster1.xml"] =
      pptx::testing::master_xml(placeholder_sp("2", R"(<p:ph type="title"/>)", "", kTitleBox));
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] =
      pptx::testing::layout_xml("Title Only", placeholder_sp("2", R"(<p:ph type="title"/>)"));
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(placeholder_sp(
      "2", R"(<p:ph type="title"/>)",
      R"(<a:lstStyle><a:lvl1pPr algn="ctr"/></a:lstStyle><a:p><a:pPr algn="ctr"/><a:r><a:rPr lang="en-US"/><a:t>Own</a:t></a:r></a:p>)"));
  auto zip = opc::package_to_zip(fixture.package());
  ASSERT_TRUE(zip.ok());
  for (const char* align : {"null", R"("left")", R"("right")", R"("center")"}) {
    SCOPED_TRACE(align);
    Session session = open(zip.value());
    ASSERT_EQ(field(snapshot_deck(session), 0, 0, "align"), R"("center")");
    take(session, "paragraph_format",
         std::string(R"({"slideId":"slide1","elementId":"slide1-2","align":)") + align + "}");
    expect_save_keeps_deck(session, align);
  }
}


// A body whose master's levels draw sizes, colours and typefaces of their
// own: a paragraph moved to another level shows that level's where its runs
// state none, a run stating its own keeps it, and the saved package states
// nothing the runs did not state (the level draws it).
std::string sized_levels_deck(const std::string& second_layout_body = "") {
  pptx::testing::DeckFixture fixture;
  fixture.parts["/ppt/slideMasters/slideMaster1.xml"] =
      pptx::testing::master_xml(placeholder_sp("2", R"(<p:ph type="title"/>)", "", kTitleBox) +
                                placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "", kBodyBox));
  fixture.replace("/ppt/slideMasters/slideMaster1.xml", "<p:bodyStyle/>",
                  R"(<p:bodyStyle><a:lvl1pPr><a:defRPr sz="3200"/></a:lvl1pPr>)"
                  R"(<a:lvl2pPr><a:defRPr sz="2400"><a:solidFill><a:schemeClr val="accent2"/></a:solidFill></a:defRPr></a:lvl2pPr>)"
                  R"(<a:lvl3pPr><a:defRPr sz="2000"><a:latin typeface="+mj-lt"/></a:defRPr></a:lvl3pPr></p:bodyStyle>)");
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] =
      pptx::testing::layout_xml("Content", placeholder_sp("2", R"(<p:ph type="title"/>)") +
                                               placeholder_sp("3", R"(<p:ph idx="1"/>)"));
  fixture.add_layout(2, pptx::testing::layout_xml("Other", placeholder_sp("2", R"(<p:ph type="title"/>)") +
                                                               placeholder_sp("3", R"(<p:ph idx="1"/>)",
                                                                              second_layout_body)));
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(placeholder_sp(
      "3", R"(<p:ph idx="1"/>)",
      "<a:lstStyle/>" + paragraphs(2) +
          R"(<a:p><a:r><a:rPr lang="en-US" sz="1000"/><a:t>Small</a:t></a:r></a:p>)"));
  auto zip = opc::package_to_zip(fixture.package());
  EXPECT_TRUE(zip.ok());
  return zip.ok() ? zip.value() : std::string();
}

TEST(ParagraphLevelsSave, AParagraphOnAnotherLevelShowsTheSizeTypefaceAndColourItDraws) {
  struct Case {
    std::string params;
    std::string runs;
  };
  for (const Case& edit : std::vector<Case>{
           {R"("level":1,"range":{"start":0,"end":9})",
            R"([{"color":"#ED7D31","colorTheme":{"slot":"accent2"},"size":24.0,"text":"Level 1\nLevel 2\n"},{"size":10.0,"text":"Small"}])"},
           {R"("level":2)",
            R"([{"font":"Calibri Light","fontTheme":"major","size":20.0,"text":"Level 1\nLevel 2\n"},{"font":"Calibri Light","fontTheme":"major","size":10.0,"text":"Small"}])"},
           {R"("level":0)", R"([{"text":"Level 1\nLevel 2\n"},{"size":10.0,"text":"Small"}])"}}) {
    Session session = open(sized_levels_deck());
    take(session, "paragraph_format", R"({"slideId":"slide1","elementId":"slide1-3",)" + edit.params + "}");
    EXPECT_EQ(field(snapshot_deck(session), 0, 0, "runs"), edit.runs) << edit.params;
    expect_save_keeps_deck(session, "paragraph_format " + edit.params);
    // What the level draws is left to it.
    const std::string part = layout_reopen::saved_part(session, "/ppt/slides/slide1.xml");
    EXPECT_EQ(part.find(R"(sz="2400")"), std::string::npos) << part;
    EXPECT_EQ(part.find(R"(sz="2000")"), std::string::npos) << part;
  }
}

// A placeholder reset to its layout states nothing of its own: each
// paragraph shows what its level draws, as the saved slide draws it.
TEST(ParagraphLevelsSave, AResetPlaceholderShowsWhatEachLevelDraws) {
  Session session = open(sized_levels_deck());
  take(session, "slide_reset", R"({"slideIds":["slide1"]})");
  EXPECT_EQ(field(snapshot_deck(session), 0, 0, "runs"),
            R"([{"text":"Level 1\n"},{"color":"#ED7D31","colorTheme":{"slot":"accent2"},"size":24.0,"text":"Level 2\n"},{"text":"Small"}])");
  expect_save_keeps_deck(session, "slide_reset");
}

// On another layout whose body draws its second level at another size, the
// runs that showed the old level's size show the new one's.
TEST(ParagraphLevelsSave, RunsOnALevelFollowWhatItDrawsOnAnotherLayout) {
  Session session = open(sized_levels_deck(R"(<a:lstStyle><a:lvl2pPr><a:defRPr sz="1600"/></a:lvl2pPr></a:lstStyle>)"));
  take(session, "paragraph_format", R"({"slideId":"slide1","elementId":"slide1-3","level":1})");
  const json::Value deck = snapshot_deck(session);
  take(session, "slide_apply_layout",
       R"({"slideId":"slide1","layoutId":")" + layout_reopen::layout_id(deck, 1) + "\"}");
  // Every run shows the second level's colour, which the text then shows.
  const json::Value relaid = snapshot_deck(session);
  EXPECT_EQ(field(relaid, 0, 0, "runs"), R"([{"size":16.0,"text":"Level 1\nLevel 2\n"},{"size":10.0,"text":"Small"}])");
  EXPECT_NE(field(relaid, 0, 0, "style").find(R"("color":"#ED7D31","colorTheme":{"slot":"accent2"})"), std::string::npos)
      << field(relaid, 0, 0, "style");
  expect_save_keeps_deck(session, "slide_apply_layout");
}


// Runs that state the size their layout gives, beside runs that state none:
// on a layout that gives another size, those that state it keep theirs, as
// their saved markup does, and the others show the new layout's.
TEST(ParagraphLevelsSave, ASizeRunsStateStaysOnALayoutOfAnotherSize) {
  pptx::testing::DeckFixture fixture;
  fixture.parts["/ppt/slideMasters/slideMaster1.xml"] =
      pptx::testing::master_xml(placeholder_sp("2", R"(<p:ph type="title"/>)", "", kTitleBox) +
                                placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "", kBodyBox));
  const auto body_sized = [](const std::string& size) {
    return placeholder_sp("3", R"(<p:ph idx="1"/>)",
                          R"(<a:lstStyle><a:lvl1pPr><a:defRPr sz=")" + size + R"("/></a:lvl1pPr></a:lstStyle><a:p/>)");
  };
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] =
      pptx::testing::layout_xml("Twenty", placeholder_sp("2", R"(<p:ph type="title"/>)") + body_sized("2000"));
  fixture.add_layout(2, pptx::testing::layout_xml("Larger", placeholder_sp("2", R"(<p:ph type="title"/>)") +
                                                                body_sized("2800")));
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(placeholder_sp(
      "3", R"(<p:ph idx="1"/>)",
      R"(<a:p><a:r><a:rPr lang="en-US" sz="2000"/><a:t>Stated </a:t></a:r><a:r><a:rPr lang="en-US"/><a:t>plain</a:t></a:r></a:p>)"));
  auto zip = opc::package_to_zip(fixture.package());
  ASSERT_TRUE(zip.ok());
  Session session = open(zip.value());
  const json::Value before = snapshot_deck(session);
  EXPECT_EQ(field(before, 0, 0, "runs"), "-");
  take(session, "slide_apply_layout",
       R"({"slideId":"slide1","layoutId":")" + layout_reopen::layout_id(before, 1) + "\"}");
  const json::Value after = snapshot_deck(session);
  EXPECT_EQ(elements_of_first(after).get("style")->get("fontSize")->as_float(), 28.0);
  EXPECT_EQ(field(after, 0, 0, "runs"), R"([{"size":20.0,"text":"Stated "},{"text":"plain"}])");
  expect_save_keeps_deck(session, "a layout of another size");
}

// A master whose title draws its letters at 80% opacity and whose body's
// second level at 60%: runs stating no colour show the opacity their level
// draws (no style holds one), an empty title shows none until text is typed
// into it, a paragraph moved off the level loses it, and a save reads back as
// the session shows.
std::string see_through_levels_deck() {
  pptx::testing::DeckFixture fixture;
  fixture.parts["/ppt/slideMasters/slideMaster1.xml"] =
      pptx::testing::master_xml(placeholder_sp("2", R"(<p:ph type="title"/>)", "", kTitleBox) +
                                placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "", kBodyBox));
  fixture.replace("/ppt/slideMasters/slideMaster1.xml", "<p:titleStyle/>",
                  R"(<p:titleStyle><a:lvl1pPr><a:defRPr><a:solidFill><a:schemeClr val="tx1"><a:alpha val="80000"/>)"
                  R"(</a:schemeClr></a:solidFill></a:defRPr></a:lvl1pPr></p:titleStyle>)");
  fixture.replace("/ppt/slideMasters/slideMaster1.xml", "<p:bodyStyle/>",
                  R"(<p:bodyStyle><a:lvl2pPr><a:defRPr><a:solidFill><a:schemeClr val="tx1"><a:alpha val="60000"/>)"
                  R"(</a:schemeClr></a:solidFill></a:defRPr></a:lvl2pPr></p:bodyStyle>)");
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] =
      pptx::testing::layout_xml("Content", placeholder_sp("2", R"(<p:ph type="title"/>)") +
                                               placeholder_sp("3", R"(<p:ph idx="1"/>)"));
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
      placeholder_sp("2", R"(<p:ph type="title"/>)", R"(<a:lstStyle/><a:p><a:endParaRPr lang="en-US"/></a:p>)") +
      placeholder_sp("3", R"(<p:ph idx="1"/>)",
                     "<a:lstStyle/>" + paragraphs(2) +
                         R"(<a:p><a:pPr lvl="1"/><a:r><a:rPr lang="en-US"><a:solidFill><a:srgbClr val="FF0000"/>)"
                         R"(</a:solidFill></a:rPr><a:t>Red</a:t></a:r></a:p>)"));
  auto zip = opc::package_to_zip(fixture.package());
  EXPECT_TRUE(zip.ok());
  return zip.ok() ? zip.value() : std::string();
}

TEST(ParagraphLevelsSave, RunsShowTheOpacityTheirLevelDrawsTheirColourWith) {
  struct Case {
    std::string op, params, title, body;
  };
  const std::string read_body =
      R"([{"text":"Level 1\n"},{"colorAlpha":60,"text":"Level 2\n"},{"color":"#FF0000","text":"Red"}])";
  for (const Case& edit : std::vector<Case>{
           {"", "", "-", read_body},
           {"text_splice", R"({"slideId":"slide1","elementId":"slide1-2","at":0,"insert":"Typed"})",
            R"([{"colorAlpha":80,"text":"Typed"}])", read_body},
           {"paragraph_format", R"({"slideId":"slide1","elementId":"slide1-3","level":0})", "-",
            R"([{"text":"Level 1\nLevel 2\n"},{"color":"#FF0000","text":"Red"}])"},
           {"paragraph_format", R"({"slideId":"slide1","elementId":"slide1-3","level":1})", "-",
            R"([{"colorAlpha":60,"text":"Level 1\nLevel 2\n"},{"color":"#FF0000","text":"Red"}])"},
           {"text_splice", R"({"slideId":"slide1","elementId":"slide1-3","at":15,"insert":" more"})", "-",
            R"([{"text":"Level 1\n"},{"colorAlpha":60,"text":"Level 2 more\n"},{"color":"#FF0000","text":"Red"}])"}}) {
    Session session = open(see_through_levels_deck());
    if (!edit.op.empty()) take(session, edit.op, edit.params);
    const json::Value deck = snapshot_deck(session);
    EXPECT_EQ(field(deck, 0, 0, "runs"), edit.title) << edit.params;
    EXPECT_EQ(field(deck, 0, 1, "runs"), edit.body) << edit.params;
    expect_save_keeps_deck(session, edit.op + " " + edit.params);
  }
}

// A run naming its typeface by value, where that is the theme's minor font
// its text box shows, keeps it under a design of other fonts, as its saved
// markup does; a run naming the theme font shows the design's.
TEST(ParagraphLevelsSave, ATypefaceARunStatesByValueStaysUnderADesign) {
  pptx::testing::DeckFixture fixture;
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
      R"(<p:sp><p:nvSpPr><p:cNvPr id="4" name="Fonts"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>)"
      R"(<p:spPr><a:xfrm><a:off x="457200" y="457200"/><a:ext cx="4572000" cy="457200"/></a:xfrm>)"
      R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr/><a:lstStyle/>)"
      R"(<a:p><a:r><a:rPr lang="en-US"><a:latin typeface="Calibri"/></a:rPr><a:t>by value </a:t></a:r>)"
      R"(<a:r><a:rPr lang="en-US"><a:latin typeface="+mn-lt"/></a:rPr><a:t>minor</a:t></a:r></a:p></p:txBody></p:sp>)");
  auto zip = opc::package_to_zip(fixture.package());
  ASSERT_TRUE(zip.ok());
  Session session = open(zip.value());
  EXPECT_EQ(field(snapshot_deck(session), 0, 0, "runs"), "-");
  take(session, "theme_apply", R"({"themeId":"savon"})");
  const json::Value after = snapshot_deck(session);
  EXPECT_EQ(elements_of_first(after).get("style")->get("fontFamily")->as_string(), "Garamond");
  EXPECT_EQ(field(after, 0, 0, "runs"), R"([{"font":"Calibri","text":"by value "},{"text":"minor"}])");
  expect_save_keeps_deck(session, "a design of other fonts");
}

}  // namespace
}  // namespace slides::cli
