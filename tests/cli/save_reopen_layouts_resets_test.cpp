// Slides reset to their layout: the run looks a reset drops and the flags the
// layout gives a reset title, as the saved package reads them back.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "cli/layout_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::placeholder_sp;
using roundtrip::expect_save_keeps_deck;
using roundtrip::take;
using roundtrip::snapshot_deck;
using layout_reopen::text_body;
using layout_reopen::deck_of;
using layout_reopen::open;
using layout_reopen::saved_deck;
using layout_reopen::field;
using layout_reopen::kContentTree;
using layout_reopen::saved_part;
using layout_reopen::styled_title;

// slide_reset clears the look of a body's runs; the file keeps none of it,
// whether the runs differed in size, typeface, flags or a line break, stated
// a language, or an empty text took its look from its paragraph end.
TEST(LayoutSaveReopen, AResetTextKeepsNoneOfItsRunLooksInTheFile) {
  const std::string big = R"(<a:r><a:rPr lang="en-US" sz="3200" b="1"><a:latin typeface="Arial Black"/></a:rPr><a:t>Big </a:t></a:r>)";
  const std::string cases[] = {
      big + R"(<a:r><a:rPr lang="en-US"/><a:t>plain</a:t></a:r>)",
      big + R"(<a:br><a:rPr lang="en-US"/></a:br><a:r><a:rPr lang="en-US" i="1"/><a:t>plain</a:t></a:r>)",
      big + R"(</a:p><a:p><a:r><a:rPr lang="en-US" sz="1200"/><a:t>plain</a:t></a:r>)",
      R"(<a:r><a:rPr lang="en-US" sz="3200"><a:latin typeface="Arial Black"/></a:rPr><a:t>all big</a:t></a:r>)",
      R"(<a:endParaRPr lang="de-AT" sz="3200" spc="-1"><a:latin typeface="Arial Black"/></a:endParaRPr>)",
      R"(<a:r><a:rPr lang="en-GB" sz="3200"><a:latin typeface="Arial Black"/></a:rPr><a:t>colour</a:t></a:r>)",
  };
  for (const std::string& runs : cases) {
    const std::string body = placeholder_sp("3", R"(<p:ph idx="1"/>)", "<a:lstStyle/><a:p>" + runs + "</a:p>");
    Session session = open(deck_of({{"Title and Content", kContentTree}}, body));
    // Read, the text shows the heavy typeface, in its runs or, over the whole
    // text, in its style.
    const json::Value read = snapshot_deck(session);
    ASSERT_NE((field(read, 0, 0, "runs") + field(read, 0, 0, "style")).find("Arial Black"), std::string::npos) << runs;
    take(session, "slide_reset", R"({"slideIds":["slide1"]})");
    const json::Value shown = snapshot_deck(session);
    EXPECT_EQ(field(shown, 0, 0, "runs"), "-") << runs;
    const json::Value saved = saved_deck(session);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(field(saved, 0, 0, "runs"), "-") << runs;
    EXPECT_EQ(field(saved, 0, 0, "style"), field(shown, 0, 0, "style")) << runs;
  }
}

// slide_reset drops the bold, italic and capitals the runs set themselves, in
// the file as in the session, and pins nothing against what the layout gives:
// a title whose layout sets bold capitals reads back bold "WELCOME PAGE";
// the session's runs state what the layout gives as a read pins it on them,
// whatever the style shows, small capitals (which a style cannot show) too.
TEST(LayoutSaveReopen, AResetTitleShowsTheFlagsItsLayoutGives) {
  struct Case {
    std::string level;
    std::string run;
    std::string runs;
  };
  const Case cases[] = {
      {R"(b="1" cap="all")", R"(b="0" cap="none")", R"([{"bold":true,"cap":"all","text":"Welcome page"}])"},
      {"", R"(b="0" i="1")", "-"},
      {R"(cap="small")", "", R"([{"cap":"small","text":"Welcome page"}])"},
  };
  for (const Case& c : cases) {
    const std::string title = placeholder_sp("2", R"(<p:ph type="title"/>)",
                                             text_body("Welcome page", R"(<a:rPr lang="en-US" )" + c.run + "/>"));
    Session session = open(deck_of({{"Title Only", styled_title("<a:defRPr " + c.level + "/>")}}, title));
    take(session, "slide_reset", R"({"slideIds":["slide1"]})");
    const json::Value shown = snapshot_deck(session);
    EXPECT_EQ(field(shown, 0, 0, "runs"), c.runs) << c.level << " " << c.run;
    const std::string slide = saved_part(session, "/ppt/slides/slide1.xml");
    for (std::string_view pinned : {R"( b="0")", R"( i="1")", R"( cap="none")"}) {
      EXPECT_EQ(slide.find(pinned), std::string::npos) << c.level << " " << c.run << "\n" << slide;
    }
    expect_save_keeps_deck(session, "reset " + c.level + " " + c.run);
  }
}

// A title whose runs state nothing, under a layout whose level sets capitals
// or bold, is what a reset makes of it
// already: the reset answers no slide changed. One whose runs state their own
// look the reset clears, and its runs read back from the file exactly as the
// session shows them, capitals and all.
TEST(LayoutSaveReopen, AResetTitleUnderItsLevelFlagsShowsItsRunsAsTheFileReadsThem) {
  struct ResetPinnedCase {
    std::string level;
    std::string run;
    bool changes;
  };
  const ResetPinnedCase cases[] = {
      {R"(cap="all")", "", false},
      {R"(cap="all" sz="3200")", "", false},
      {R"(b="1" i="1")", "", false},
      {R"(cap="all")", R"(b="1" cap="none")", true},
      {R"(cap="small")", R"(i="1")", true},
  };
  for (const ResetPinnedCase& c : cases) {
    const std::string title = placeholder_sp("2", R"(<p:ph type="title"/>)",
                                             text_body("Welcome page", R"(<a:rPr lang="en-US" )" + c.run + "/>"));
    Session session = open(deck_of({{"Title Only", styled_title("<a:defRPr " + c.level + "/>")}}, title));
    const json::Value read = snapshot_deck(session);
    const json::Value answer = take(session, "slide_reset", R"({"slideIds":["slide1"]})");
    const json::Value* changed = answer.get("slideIds");
    ASSERT_NE(changed, nullptr) << c.level << " " << c.run;
    EXPECT_EQ(changed->as_array().size(), c.changes ? 1u : 0u) << c.level << " " << c.run;
    const json::Value shown = snapshot_deck(session);
    if (!c.changes) {
      EXPECT_EQ(field(shown, 0, 0, "runs"), field(read, 0, 0, "runs")) << c.level;
    }
    const json::Value saved = saved_deck(session);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(field(saved, 0, 0, "runs"), field(shown, 0, 0, "runs")) << c.level << " " << c.run;
    EXPECT_EQ(field(saved, 0, 0, "style"), field(shown, 0, 0, "style")) << c.level << " " << c.run;
  }
}

// An empty title whose paragraph end stated white and a size, as LibreOffice
// writes it, reset and then given a gallery style whose text is white: the
// paragraph end the reset rewrote states the colour again, so the saved title
// is white, as the session shows it, not the layout's black.
TEST(LayoutSaveReopen, AResetEmptyTitleStyledWhiteStatesItsColourAgain) {
  const std::string title = placeholder_sp(
      "2", R"(<p:ph type="title"/>)",
      R"(<a:lstStyle/><a:p><a:endParaRPr lang="en-US" sz="4400" spc="-1"><a:solidFill><a:srgbClr val="FFFFFF"/></a:solidFill></a:endParaRPr></a:p>)");
  Session session = open(deck_of({{"Title Only", styled_title("<a:defRPr/>")}}, title));
  take(session, "slide_reset", R"({"slideIds":["slide1"]})");
  const std::string id = snapshot_deck(session).get("slides")->as_array().at(0).get("elements")->as_array().at(0)
                             .get("id")->as_string();
  take(session, "shape_style", R"({"slideId":"slide1","elementIds":[")" + id + R"("],"style":13})");
  ASSERT_EQ(field(snapshot_deck(session), 0, 0, "style").find(R"("color":"#000000")"), std::string::npos);
  expect_save_keeps_deck(session, "a reset empty title given a white gallery style");
}

}  // namespace
}  // namespace slides::cli
