// The looks of a slide title's letters its binding gives, and those it states
// itself: a paragraph put on another list level keeps the flags its runs
// state, text typed into an empty title shows the underline its level gives,
// an empty title given a colour of its own shows what its paragraph end reads
// back with, and a title whose layout placeholder goes shows the outline of its letters
// that the master gives, as the saved package reads them back.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "cli/layout_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace level_flags_reopen {
namespace {

using layout_reopen::deck_of;
using layout_reopen::elements_of;
using layout_reopen::open;
using layout_reopen::styled_title;
using layout_reopen::title_run;
using pptx::testing::placeholder_sp;
using roundtrip::expect_save_keeps_deck;
using roundtrip::snapshot_deck;
using roundtrip::take;

// The layout's title level makes its text bold, in capitals and doubly
// underlined; its second level gives nothing. A run that states the same
// flags keeps them on the second level; one that states none follows.
TEST(LayoutSaveReopen, FlagsATitlesRunsStateStayOnAnotherListLevel) {
  struct Case {
    std::string_view name;
    std::string_view run_props;  // the title run's a:rPr
    std::string_view after;      // title_run once its paragraph is on the second level
  };
  const Case kCases[] = {
      {"stated", R"(<a:rPr lang="en-US" b="1" cap="all" u="dbl"/>)", R"(true "all" true "dbl")"},
      {"not stated", R"(<a:rPr lang="en-US"/>)", R"(false "none" - -)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string title = placeholder_sp(
        "2", R"(<p:ph type="title"/>)",
        "<a:lstStyle/><a:p><a:r>" + std::string(c.run_props) + "<a:t>Title</a:t></a:r></a:p>");
    Session session =
        open(deck_of({{"Styled", styled_title(R"(<a:defRPr b="1" cap="all" u="dbl"/>)")}}, title));
    EXPECT_EQ(title_run(snapshot_deck(session)), R"(true "all" true "dbl")");
    take(session, "paragraph_format", R"({"slideId":"slide1","elementId":"slide1-2","level":1})");
    EXPECT_EQ(title_run(snapshot_deck(session)), c.after);
    expect_save_keeps_deck(session, std::string(c.name));
  }
}

// Text typed into an empty title without a run shows the underline its
// level gives, and the bold its style shows too, as a read of the saved title
// pins them on its runs.
TEST(LayoutSaveReopen, TextTypedIntoAnEmptyTitleShowsTheUnderlineItsLevelGives) {
  for (std::string_view body : {std::string_view("<a:lstStyle/><a:p/>"), std::string_view()}) {
    SCOPED_TRACE(body);
    Session session = open(deck_of({{"Styled", styled_title(R"(<a:defRPr b="1" u="dbl"/>)")}},
                                   placeholder_sp("2", R"(<p:ph type="title"/>)", body)));
    EXPECT_EQ(title_run(snapshot_deck(session)), "-");
    take(session, "text_splice", R"({"slideId":"slide1","elementId":"slide1-2","at":0,"insert":"Typed\nmore"})");
    EXPECT_EQ(title_run(snapshot_deck(session)), R"(true - true "dbl")");
    expect_save_keeps_deck(session, "typed into an empty title");
  }
}

// The master's title style outlines the letters in accent2; the layout's
// title outlines them otherwise. Once the layout's title is removed, the
// slide's title binds to the master's: an outline it does not state is the
// master's, one its runs state stays.
TEST(LayoutSaveReopen, ATitlesLetterOutlineFollowsItsNewBinding) {
  const std::string styles =
      R"(<p:titleStyle><a:lvl1pPr><a:defRPr><a:ln w="9525"><a:solidFill><a:schemeClr val="accent2"/></a:solidFill>)"
      R"(</a:ln></a:defRPr></a:lvl1pPr></p:titleStyle><p:bodyStyle/><p:otherStyle/>)";
  struct Case {
    std::string_view name;
    std::string_view run_props;  // the title run's a:rPr
    double width;                // the outline's width the title shows afterwards, in EMU
  };
  const Case kCases[] = {
      {"not stated", R"(<a:rPr lang="en-US"/>)", 9525},
      {"stated", R"(<a:rPr lang="en-US"><a:ln w="25400"><a:solidFill><a:srgbClr val="00FF00"/></a:solidFill></a:ln></a:rPr>)",
       25400},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string title = placeholder_sp(
        "2", R"(<p:ph type="title"/>)",
        "<a:lstStyle/><a:p><a:r>" + std::string(c.run_props) + "<a:t>Title</a:t></a:r></a:p>");
    Session session = open(deck_of(
        {{"Styled", styled_title(R"(<a:defRPr><a:ln w="12700"><a:prstDash val="sysDash"/></a:ln></a:defRPr>)")}},
        title, styles));
    take(session, "placeholder_remove", R"({"layoutId":"slideLayout1","kind":"title"})");
    const json::Value shown = snapshot_deck(session);
    const json::Value* outline = elements_of(shown, 0).at(0).get("style")->get("outline");
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->get("width")->to_f64(), c.width);
    expect_save_keeps_deck(session, std::string(c.name));
  }
}

// An empty title given a gallery style whose text colour is not the one it
// inherits: the save states the colour on its paragraph end, which a read
// gives the bold and capitals its level gives; the session's title shows that
// end as the reopened file does, with or without a paragraph end in the file.
TEST(LayoutSaveReopen, AnEmptyTitleGivenAGalleryStyleShowsTheFlagsItsEndReadsBackWith) {
  for (std::string_view body : {std::string_view("<a:lstStyle/><a:p/>"), std::string_view()}) {
    SCOPED_TRACE(body);
    Session session = open(deck_of({{"Styled", styled_title(R"(<a:defRPr b="1" cap="all"/>)")}},
                                   placeholder_sp("2", R"(<p:ph type="title"/>)", body)));
    EXPECT_EQ(title_run(snapshot_deck(session)), "-");
    take(session, "shape_style", R"({"slideId":"slide1","elementIds":["slide1-2"],"style":13})");
    const json::Value shown = snapshot_deck(session);
    const json::Value saved = layout_reopen::saved_deck(session);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(title_run(shown), R"(true "all" - -)");
    EXPECT_EQ(title_run(shown), title_run(saved));
    EXPECT_EQ(layout_reopen::field(shown, 0, 0, "style"), layout_reopen::field(saved, 0, 0, "style"));
    expect_save_keeps_deck(session, "an empty title given a gallery style");
  }
}

}  // namespace
}  // namespace level_flags_reopen
}  // namespace slides::cli
