// The text looks a layout gives a slide put on it: a section layout's bold
// capitals, and a layout's small capitals, typeface, alignment and font scale,
// which follow the slide onto the layout and leave it with the layout: the
// saved package must read back as the slide the session shows.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/write.h"
#include "support/deck_forms.h"
#include "cli/layout_reopen_fixtures.h"
#include "cli/save_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::placeholder_sp;
using roundtrip::expect_save_keeps_deck;
using roundtrip::take;
using roundtrip::snapshot_deck;
using layout_reopen::box;
using layout_reopen::kTitleBox;
using layout_reopen::kBodyBox;
using layout_reopen::text_body;
using layout_reopen::deck_of;
using layout_reopen::open;
using layout_reopen::saved_deck;
using layout_reopen::layout_id;
using layout_reopen::field;
using layout_reopen::expect_same_fields;
using layout_reopen::kContentTree;
using layout_reopen::placeholder_with_body_pr;
using layout_reopen::styled_title;

// A title on a section layout whose list style sets bold and capitals, moved
// to a plain layout and back, and a slide number whose typeface came with its
// old layout: each reads back as the session shows it.
TEST(LayoutSaveReopen, LooksTheOldLayoutGaveFollowTheNewOneInTheFile) {
  const std::string section_title = placeholder_sp(
      "2", R"(<p:ph type="title"/>)",
      R"(<a:lstStyle><a:lvl1pPr><a:defRPr b="1" cap="all"/></a:lvl1pPr></a:lstStyle><a:p><a:endParaRPr/></a:p>)");
  const std::string number = [](std::string_view font) {
    return placeholder_sp("4", R"(<p:ph type="sldNum" sz="quarter" idx="12"/>)",
                          R"(<a:lstStyle><a:lvl1pPr><a:defRPr><a:latin typeface=")" + std::string(font) +
                              R"("/></a:defRPr></a:lvl1pPr></a:lstStyle><a:p><a:endParaRPr/></a:p>)");
  }("Verdana");
  const std::string plain_number =
      placeholder_sp("4", R"(<p:ph type="sldNum" sz="quarter" idx="12"/>)", "<a:lstStyle/><a:p><a:endParaRPr/></a:p>");
  const std::string master_tree =
      placeholder_sp("2", R"(<p:ph type="title"/>)", "", kTitleBox) +
      placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "", kBodyBox) +
      placeholder_sp("4", R"(<p:ph type="sldNum" sz="quarter" idx="12"/>)",
                     R"(<a:lstStyle><a:lvl1pPr><a:defRPr><a:latin typeface="Arial"/></a:defRPr></a:lvl1pPr></a:lstStyle>)"
                     R"(<a:p><a:endParaRPr/></a:p>)",
                     box(8610600, 6356350, 2743200, 365125));
  const std::string slide_number =
      placeholder_sp("4", R"(<p:ph type="sldNum" sz="quarter" idx="12"/>)",
                     R"(<a:lstStyle/><a:p><a:fld id="{B6F15528-21DE-4FAA-801E-634DDDAF4B2B}" type="slidenum">)"
                     R"(<a:rPr lang="en-US"/><a:t>1</a:t></a:fld></a:p>)");
  const std::string bytes =
      deck_of({{"Section Header", section_title + placeholder_sp("3", R"(<p:ph idx="1"/>)") + number},
               {"Title and Content", kContentTree + plain_number}},
              placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Part one")) + slide_number,
              "<p:titleStyle/><p:bodyStyle/><p:otherStyle/>", master_tree);
  Session session = open(bytes);
  const json::Value before = snapshot_deck(session);
  // Read on the section layout the title's run shows bold capitals.
  EXPECT_EQ(field(before, 0, 0, "runs"), R"([{"bold":true,"cap":"all","text":"Part one"}])");
  take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":")" + layout_id(before, 1) + R"("})");
  const json::Value moved = snapshot_deck(session);
  // What the section layout gave goes with it; the number keeps its typeface.
  EXPECT_EQ(field(moved, 0, 0, "runs"), "-");
  json::Value saved = saved_deck(session);
  ASSERT_TRUE(saved.is_object());
  // Compared in the normal form: a look may sit in the runs or in the style.
  expect_same_fields(roundtrip::normal_form(moved), roundtrip::normal_form(saved), {0, 1}, {"runs", "style"});
  expect_save_keeps_deck(session, "to the content layout");
  take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":")" + layout_id(before, 0) + R"("})");
  const json::Value back = snapshot_deck(session);
  // The title's style shows the bold capitals the section layout gives, and
  // its runs state them again, as a read pins them: the title is as it read.
  EXPECT_EQ(field(back, 0, 0, "runs"), field(before, 0, 0, "runs"));
  EXPECT_EQ(field(back, 0, 0, "style"), field(before, 0, 0, "style"));
  saved = saved_deck(session);
  ASSERT_TRUE(saved.is_object());
  EXPECT_EQ(field(back, 0, 0, "style"), field(saved, 0, 0, "style"));
  // The read pins them on the runs again: each character shows the same look.
  expect_save_keeps_deck(session, "back to the section layout");
}

// A slide number, which a relayout keeps as it stands, moved onto a layout
// whose slide number gives its text bold and italic: it shows them, as the
// file reads back, its size staying its own; back on its layout it shows
// neither. One whose runs turn bold off keeps it off.
TEST(LayoutSaveReopen, ASlideNumberTakesTheFlagsItsNewLayoutGives) {
  const std::string number_ph = R"(<p:ph type="sldNum" sz="quarter" idx="12"/>)";
  const std::string master_tree = placeholder_sp("2", R"(<p:ph type="title"/>)", "", kTitleBox) +
                                  placeholder_sp("4", number_ph, "<a:lstStyle/><a:p><a:endParaRPr/></a:p>",
                                                 box(8610600, 6356350, 2743200, 365125));
  const std::string flagged = placeholder_sp(
      "4", number_ph,
      R"(<a:lstStyle><a:lvl1pPr><a:defRPr sz="1400" b="1" i="1"/></a:lvl1pPr></a:lstStyle><a:p><a:endParaRPr/></a:p>)");
  const auto number = [&](const std::string& run_props) {
    return placeholder_sp("4", number_ph,
                          R"(<a:lstStyle/><a:p><a:fld id="{B6F15528-21DE-4FAA-801E-634DDDAF4B2B}" type="slidenum">)" +
                              run_props + "<a:t>1</a:t></a:fld></a:p>");
  };
  for (const auto& [run_props, style] : std::vector<std::pair<std::string, std::string>>{
           {R"(<a:rPr lang="en-US"/>)", R"({"bold":true,"color":"#000000","fontFamily":"Calibri","fontSize":18.0,)"
                                        R"("italic":true})"},
           {R"(<a:rPr lang="en-US" b="0"/>)",
            R"({"color":"#000000","fontFamily":"Calibri","fontSize":18.0,"italic":true})"}}) {
    const std::string bytes =
        deck_of({{"Plain", placeholder_sp("4", number_ph, "<a:lstStyle/><a:p><a:endParaRPr/></a:p>")},
                 {"Flagged", flagged}},
                number(run_props), "<p:titleStyle/><p:bodyStyle/><p:otherStyle/>", master_tree);
    Session session = open(bytes);
    const json::Value before = snapshot_deck(session);
    take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":")" + layout_id(before, 1) + R"("})");
    EXPECT_EQ(field(snapshot_deck(session), 0, 0, "style"), style) << run_props;
    expect_save_keeps_deck(session, "onto the flagged layout " + run_props);
    take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":")" + layout_id(before, 0) + R"("})");
    EXPECT_EQ(field(snapshot_deck(session), 0, 0, "style"), field(before, 0, 0, "style")) << run_props;
    expect_save_keeps_deck(session, "back onto the plain layout " + run_props);
  }
}

// A slide number whose size and alignment come from its master's, moved onto
// a layout made here whose slide number states the size and alignment of the
// master's other text: it keeps its own, in the session as in the file.
TEST(LayoutSaveReopen, ASlideNumberKeepsItsSizeOnALayoutMadeHere) {
  const std::string number_ph = R"(<p:ph type="sldNum" sz="quarter" idx="12"/>)";
  const std::string master_tree =
      placeholder_sp("2", R"(<p:ph type="title"/>)", "", kTitleBox) +
      placeholder_sp("4", R"(<p:ph type="sldNum" sz="quarter" idx="4"/>)",
                     R"(<a:lstStyle><a:lvl1pPr algn="r"><a:defRPr sz="1000"/></a:lvl1pPr></a:lstStyle>)"
                     R"(<a:p><a:endParaRPr/></a:p>)",
                     box(8610600, 6356350, 2743200, 365125));
  const std::string bytes = deck_of(
      {{"Blank", placeholder_sp("4", number_ph, "<a:lstStyle/><a:p><a:endParaRPr/></a:p>")}},
      placeholder_sp("4", number_ph,
                     R"(<a:lstStyle/><a:p><a:fld id="{B6F15528-21DE-4FAA-801E-634DDDAF4B2B}" type="slidenum">)"
                     R"(<a:rPr lang="en-US"/><a:t>1</a:t></a:fld></a:p>)"),
      R"(<p:titleStyle/><p:bodyStyle/><p:otherStyle><a:lvl1pPr algn="l"><a:defRPr sz="1800"/></a:lvl1pPr></p:otherStyle>)",
      master_tree);
  Session session = open(bytes);
  const json::Value made = take(session, "layout_insert", R"({"name":"Inserted"})");
  const json::Value* layout = made.get("layout");
  ASSERT_TRUE(layout != nullptr && layout->get("id") != nullptr) << json::to_compact(made).substr(0, 300);
  take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":")" + layout->get("id")->as_string() + R"("})");
  const json::Value moved = snapshot_deck(session);
  EXPECT_EQ(field(moved, 0, 0, "align"), R"("right")");
  EXPECT_EQ(field(moved, 0, 0, "style"), R"({"color":"#000000","fontFamily":"Calibri","fontSize":10.0})");
  expect_save_keeps_deck(session, "onto a layout made here");
}

// slide_apply_layout onto a layout whose title is centred, small capitals and
// Georgia and whose body shrinks its text to 85 % from the top: the file
// draws what the session shows, and back on the plain layout both lose it.
TEST(LayoutSaveReopen, ALayoutsCapitalsTypefaceAlignmentAndFontScaleFollowTheSlide) {
  const std::string styled =
      styled_title(R"(<a:defRPr cap="small"><a:latin typeface="Georgia"/></a:defRPr>)", R"( algn="ctr")") +
      placeholder_with_body_pr("3", R"(<p:ph idx="1"/>)",
                               R"(<a:bodyPr anchor="t"><a:normAutofit fontScale="85000" lnSpcReduction="10000"/></a:bodyPr>)",
                               "<a:lstStyle/><a:p><a:endParaRPr/></a:p>");
  const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Agenda")) +
                            placeholder_sp("3", R"(<p:ph idx="1"/>)", text_body("Point"));
  std::string bytes = deck_of({{"Plain", kContentTree}, {"Styled", styled}}, slide);
  Session session = open(bytes);
  const json::Value before = snapshot_deck(session);
  take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":")" + layout_id(before, 1) + R"("})");
  const json::Value shown = snapshot_deck(session);
  EXPECT_EQ(field(shown, 0, 0, "runs"), R"([{"cap":"small","text":"Agenda"}])");
  EXPECT_EQ(field(shown, 0, 0, "align"), R"("center")");
  EXPECT_NE(field(shown, 0, 0, "style").find(R"("fontFamily":"Georgia")"), std::string::npos);
  EXPECT_EQ(field(shown, 0, 1, "body"), R"({"autofit":"shrink","fontScale":85000,"lineSpacingReduction":10000})");
  const json::Value saved = saved_deck(session);
  ASSERT_TRUE(saved.is_object());
  expect_same_fields(shown, saved, {0, 1}, {"runs", "align", "anchor", "body"});
  expect_save_keeps_deck(session, "to the styled layout");
  take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":")" + layout_id(before, 0) + R"("})");
  const json::Value back = snapshot_deck(session);
  EXPECT_EQ(field(back, 0, 0, "runs"), "-");
  EXPECT_EQ(field(back, 0, 1, "body"), "-");
  expect_save_keeps_deck(session, "back to the plain layout");
}

// A slide put on a layout whose body sets its text vertical (the corpus's
// test deck, its "Title and Vertical Text"), which a design then keeps and
// writes again whole: the layout's part still states the direction, so the
// slide's subtitle and body read back vertical, as the session shows them.
// (The subtitle shrinks its text to fit as the master's body, which stands in
// for the subtitle the master lacks, has it.)
TEST(LayoutSaveReopen, ALayoutWrittenAgainKeepsItsBodysTextDirection) {
  const std::optional<std::string> bytes = save_reopen::corpus_deck("test.pptx");
  if (!bytes) GTEST_SKIP() << "no shared corpus";
  Session session = open(*bytes);
  take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":"slideLayout10"})");
  ASSERT_EQ(field(snapshot_deck(session), 0, 1, "body"), R"({"autofit":"shrink","vertical":"eaVert"})");
  take(session, "theme_apply", R"({"themeId":"office-theme"})");
  expect_save_keeps_deck(session, "a vertical body after a design");
}

// A slide body without a text body of its own on a layout whose body sets its
// direction, insets, columns, wrap or autofit: typed into, it gains a text
// body that states none of them, so the file draws the body the layout gives,
// as the session shows it.
TEST(LayoutSaveReopen, AnEmptyBodyTypedIntoKeepsTheBodyPropertiesItsLayoutGives) {
  const std::string_view layout_bodies[] = {
      R"(<a:bodyPr vert="eaVert" upright="1"/>)",
      R"(<a:bodyPr vert="vert270"/>)",
      R"(<a:bodyPr lIns="0" tIns="45720" rIns="0" bIns="45720"/>)",
      R"(<a:bodyPr numCol="2" spcCol="228600"/>)",
      R"(<a:bodyPr wrap="none"/>)",
      R"(<a:bodyPr><a:normAutofit/></a:bodyPr>)",
  };
  for (const std::string_view body_pr : layout_bodies) {
    SCOPED_TRACE(body_pr);
    const std::string layout = placeholder_sp("2", R"(<p:ph type="title"/>)", "<a:p><a:endParaRPr/></a:p>") +
                               placeholder_with_body_pr("3", R"(<p:ph idx="1"/>)", body_pr,
                                                        "<a:lstStyle/><a:p><a:endParaRPr/></a:p>");
    const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Agenda")) +
                              placeholder_sp("3", R"(<p:ph idx="1"/>)");
    Session session = open(deck_of({{"Shaped body", layout}}, slide));
    const json::Value before = snapshot_deck(session);
    ASSERT_NE(field(before, 0, 1, "body"), "-");
    take(session, "text_splice", R"({"slideId":"slide1","elementId":"slide1-3","at":0,"insert":"Typed"})");
    const json::Value shown = snapshot_deck(session);
    EXPECT_EQ(field(shown, 0, 1, "body"), field(before, 0, 1, "body"));
    const std::string part = layout_reopen::saved_part(session, "/ppt/slides/slide1.xml");
    EXPECT_NE(part.find("<a:bodyPr/>"), std::string::npos) << part;
    expect_save_keeps_deck(session, std::string(body_pr));
  }
}

// Two layouts alike but for the direction their bodies pass on: a copy of the
// second, and a slide added on it, show the second's direction, and the
// saved copy states it, so the file draws what the session shows.
TEST(LayoutSaveReopen, ACopyOfALayoutIsWrittenFromItsOriginNotFromOneAlike) {
  const auto layout = [](std::string_view body_pr) {
    return placeholder_sp("2", R"(<p:ph type="title"/>)", "<a:p><a:endParaRPr/></a:p>") +
           placeholder_with_body_pr("3", R"(<p:ph idx="1"/>)", body_pr, "<a:lstStyle/><a:p><a:endParaRPr/></a:p>");
  };
  const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Agenda"));
  Session session = open(deck_of({{"Down", layout(R"(<a:bodyPr vert="vert270"/>)")},
                                  {"Upright", layout(R"(<a:bodyPr vert="eaVert"/>)")}},
                                 slide));
  const json::Value before = snapshot_deck(session);
  const std::string copy =
      take(session, "layout_duplicate", R"({"layoutId":")" + layout_id(before, 1) + R"("})").get("layout")->get("id")->as_string();
  take(session, "slide_add", R"({"layoutId":")" + copy + R"("})");
  const json::Value shown = snapshot_deck(session);
  EXPECT_EQ(field(shown, 1, 1, "body"), R"({"vertical":"eaVert"})");
  const json::Value saved = saved_deck(session);
  ASSERT_TRUE(saved.is_object());
  EXPECT_EQ(field(saved, 1, 1, "body"), R"({"vertical":"eaVert"})");
  expect_save_keeps_deck(session, "a slide on the copy");
}

// A layout whose body underlines its second list level: a body with a first
// and a second level paragraph shows the second underlined. Reset, it keeps
// the underline; put on a plain layout, or left bound to the master's body
// once the layout's is removed, it loses it; in the session and in the file
// alike.
TEST(LayoutSaveReopen, AnUnderlineALayoutsLevelGivesFollowsTheSlide) {
  const std::string underlined =
      placeholder_sp("2", R"(<p:ph type="title"/>)") +
      placeholder_sp("3", R"(<p:ph idx="1"/>)",
                     R"(<a:lstStyle><a:lvl2pPr><a:defRPr sz="2400" u="sng"/></a:lvl2pPr></a:lstStyle>)"
                     R"(<a:p><a:endParaRPr lang="en-US"/></a:p>)");
  const std::string slide =
      placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) +
      placeholder_sp("3", R"(<p:ph idx="1"/>)",
                     R"(<a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>First</a:t></a:r></a:p>)"
                     R"(<a:p><a:pPr lvl="1"/><a:r><a:rPr lang="en-US"/><a:t>Second</a:t></a:r></a:p>)");
  struct Case {
    std::string op;
    std::string params;
    bool underlined;
  };
  for (const Case& edit : std::vector<Case>{
           {"slide_reset", R"({"slideIds":["slide1"]})", true},
           {"slide_apply_layout", R"({"slideId":"slide1","layoutId":"slideLayout2"})", false},
           {"placeholder_remove", R"({"layoutId":"slideLayout1","kind":"body"})", false}}) {
    Session session = open(deck_of({{"Underlined", underlined}, {"Plain", kContentTree}}, slide));
    ASSERT_NE(field(snapshot_deck(session), 0, 1, "runs").find(R"("underline":true)"), std::string::npos);
    take(session, edit.op, edit.params);
    const std::string runs = field(snapshot_deck(session), 0, 1, "runs");
    EXPECT_EQ(runs.find(R"("underline":true)") != std::string::npos, edit.underlined) << edit.op << " " << runs;
    expect_save_keeps_deck(session, "a body on a layout underlining its second level, then " + edit.op);
  }
}

// A title whose own list style sets bold at its first level, on a layout whose
// title sets bold and italic: left bound to the master's title once the
// layout's is removed, or put on a plain layout, it loses the layout's italic
// and keeps its own bold, typed into or empty; in the session and in the file
// alike.
TEST(LayoutSaveReopen, ATitlesOwnBoldOutlastsItsLayoutsTitle) {
  const std::string bold_title =
      placeholder_sp("2", R"(<p:ph type="title"/>)",
                     R"(<a:lstStyle><a:lvl1pPr><a:defRPr b="1" i="1"/></a:lvl1pPr></a:lstStyle>)"
                     R"(<a:p><a:endParaRPr lang="en-US"/></a:p>)") +
      placeholder_sp("3", R"(<p:ph idx="1"/>)");
  const auto slide = [](std::string_view paragraph) {
    return placeholder_sp("2", R"(<p:ph type="title"/>)",
                          R"(<a:lstStyle><a:lvl1pPr><a:defRPr b="1"/></a:lvl1pPr></a:lstStyle>)" +
                              std::string(paragraph));
  };
  struct Case {
    std::string op;
    std::string params;
  };
  for (std::string_view paragraph :
       {R"(<a:p><a:r><a:rPr lang="en-US"/><a:t>Title</a:t></a:r></a:p>)", R"(<a:p><a:endParaRPr lang="en-US"/></a:p>)"}) {
    for (const Case& edit : std::vector<Case>{
             {"placeholder_remove", R"({"layoutId":"slideLayout1","kind":"title"})"},
             {"slide_apply_layout", R"({"slideId":"slide1","layoutId":"slideLayout2"})"}}) {
      Session session = open(deck_of({{"Bold", bold_title}, {"Plain", kContentTree}}, slide(paragraph)));
      take(session, edit.op, edit.params);
      const json::Value after = snapshot_deck(session);
      const std::string looks = field(after, 0, 0, "runs") + field(after, 0, 0, "style");
      EXPECT_NE(looks.find(R"("bold":true)"), std::string::npos) << edit.op << " " << looks;
      EXPECT_EQ(looks.find(R"("italic":true)"), std::string::npos) << edit.op << " " << looks;
      expect_save_keeps_deck(session, "a title bold of its own, then " + edit.op + " " + std::string(paragraph));
    }
  }
}

}  // namespace
}  // namespace slides::cli
