// An empty slide title's paragraph end, whose markup states no flag of its
// own, shows the bold, capitals and underline its level gives as a read of
// its part gives them: pinned on its one run, whatever the text's style shows.
// When its binding changes (another layout, one whose colour map changes the
// colour the save then states on the paragraph end, a design) or its slide is
// reset, the session's run is the one the saved package reads back.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/base64.h"
#include "cli/layout_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace paragraph_end_reopen {
namespace {

using layout_reopen::deck_of;
using layout_reopen::elements_of;
using layout_reopen::kDarkMap;
using layout_reopen::layout_id;
using layout_reopen::open;
using layout_reopen::styled_title;
using layout_reopen::title_run;
using pptx::testing::placeholder_sp;
using roundtrip::expect_save_keeps_deck;
using roundtrip::snapshot_deck;
using roundtrip::take;

// The master's title text in the text colour, so that a colour map that
// swaps light and dark changes the colour the title shows.
constexpr std::string_view kTitleInk =
    R"(<p:titleStyle><a:lvl1pPr><a:defRPr><a:solidFill><a:schemeClr val="tx1"/></a:solidFill></a:defRPr>)"
    R"(</a:lvl1pPr></p:titleStyle><p:bodyStyle/><p:otherStyle/>)";

std::string apply_second_layout(const json::Value& deck) {
  return R"({"slideId":"slide1","layoutId":")" + layout_id(deck, 1) + R"("})";
}

TEST(LayoutSaveReopen, AnEmptyTitlesParagraphEndShowsWhatItsNewLevelGivesAsARead) {
  struct Case {
    std::string_view name;
    std::string_view slide_body;  // the slide title's text body after its a:bodyPr; empty: it has none
    std::string_view first;       // the a:defRPr of the first layout's title level
    std::string_view second;      // the a:defRPr of the second layout's title level
    std::string_view second_map;  // the second layout's colour map
    std::string_view after;       // the title's run afterwards (title_run)
    // Instead of the second layout: a design applied ("theme_apply") or the
    // slide reset ("slide_reset").
    std::string_view op = {};
    std::string_view params = {};
  };
  const Case kCases[] = {
      // Capitals and an underline of another kind: the run pins the new ones,
      // though the style shows the capitals too.
      {"other capitals and underline", R"(<a:lstStyle/><a:p><a:endParaRPr lang="en-US"/></a:p>)",
       R"(<a:defRPr b="1" i="1" cap="small" u="wavy"/>)", R"(<a:defRPr b="1" i="0" cap="all" u="dbl"/>)",
       "<a:masterClrMapping/>", R"(true "all" true "dbl")"},
      // No text body, the same flags, another colour: the save states the
      // colour on a paragraph end, which a read gives the level's flags.
      {"a title without a text body in another colour", "", R"(<a:defRPr b="1" cap="all" u="dbl"/>)",
       R"(<a:defRPr b="1" cap="all" u="dbl"/>)", kDarkMap,
       R"(true "all" true "dbl")"},
      // Nothing of the kind given: no run.
      {"a title without a text body, no flags given", "", "<a:defRPr/>", "<a:defRPr/>", kDarkMap, "-"},
      // The same on its own layout, under a design whose text is light.
      {"a title without a text body under a design", "", R"(<a:defRPr b="1" cap="all" u="dbl"/>)",
       R"(<a:defRPr/>)", "<a:masterClrMapping/>", R"(true "all" true "dbl")", "theme_apply",
       R"({"themeId":"berlin"})"},
      // A reset makes the title again from its layout: its paragraph end, which
      // keeps the underline, pins the capitals and bold too.
      {"a title stating its layout's looks, reset",
       R"(<a:lstStyle/><a:p><a:endParaRPr lang="en-US" sz="4000" b="1" cap="all" u="dbl"/></a:p>)",
       R"(<a:defRPr sz="4000" b="1" cap="all" u="dbl"/>)", "<a:defRPr/>", "<a:masterClrMapping/>",
       R"(true "all" true "dbl")", "slide_reset", R"({"slideIds":["slide1"]})"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string title = placeholder_sp("2", R"(<p:ph type="title"/>)", c.slide_body);
    Session session = open(deck_of({{"First", styled_title(c.first)}, {"Second", styled_title(c.second),
                                    std::string(c.second_map)}},
                                   title, std::string(kTitleInk)));
    const json::Value before = snapshot_deck(session);
    if (c.op.empty()) {
      take(session, "slide_apply_layout", apply_second_layout(before));
    } else {
      take(session, std::string(c.op), std::string(c.params));
    }
    EXPECT_EQ(title_run(snapshot_deck(session)), c.after);
    expect_save_keeps_deck(session, std::string(c.name));
  }
}

// A title of empty paragraphs alone whose shape style colours its text (a
// font reference naming a light colour), reset: the session shows what its
// level gives, which the save states on the last paragraph end as the theme
// colour the level names, so that a read gives it rather than the font
// reference's, and a design moves it on either side alike.
TEST(LayoutSaveReopen, AResetTitleOfEmptyParagraphsUnderAColouringShapeStyleShowsItsLevelsColour) {
  const std::string shape_style =
      R"(<p:spPr/><p:style><a:lnRef idx="0"><a:schemeClr val="lt1"/></a:lnRef><a:fillRef idx="0">)"
      R"(<a:schemeClr val="accent1"/></a:fillRef><a:effectRef idx="0"><a:schemeClr val="accent1"/></a:effectRef>)"
      R"(<a:fontRef idx="minor"><a:schemeClr val="lt1"/></a:fontRef></p:style>)";
  const std::string title = placeholder_sp(
      "2", R"(<p:ph type="title"/>)",
      R"(<a:lstStyle/><a:p><a:endParaRPr lang="en-US" sz="2000"><a:solidFill><a:schemeClr val="accent2"/>)"
      R"(</a:solidFill></a:endParaRPr></a:p><a:p/><a:p/>)",
      shape_style);
  const std::string deck = deck_of({{"First", styled_title("<a:defRPr/>")}}, title, std::string(kTitleInk));
  Session session = open(deck);
  ASSERT_EQ(*elements_of(snapshot_deck(session), 0).at(0).get("style")->get("color"), json::Value("#FFFFFF"));
  take(session, "slide_reset", R"({"slideIds":["slide1"]})");
  EXPECT_EQ(*elements_of(snapshot_deck(session), 0).at(0).get("style")->get("color"), json::Value("#000000"));
  expect_save_keeps_deck(session, "a reset title of empty paragraphs");
  // The saved end names the text colour: a design that makes it light does
  // so in the reopened deck as in the session.
  const json::Value saved = roundtrip::reply(session, roundtrip::request("deck_save", {}));
  auto bytes = base64::decode(saved.get("data")->as_string());
  ASSERT_TRUE(bytes.ok());
  Session reopened = open(bytes.value());
  const std::string design = R"({"themeId":"berlin"})";
  take(session, "theme_apply", design);
  take(reopened, "theme_apply", design);
  EXPECT_EQ(*elements_of(snapshot_deck(reopened), 0).at(0).get("style")->get("color"),
            *elements_of(snapshot_deck(session), 0).at(0).get("style")->get("color"));
}

}  // namespace
}  // namespace paragraph_end_reopen
}  // namespace slides::cli
