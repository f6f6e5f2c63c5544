// The sizes and typefaces placeholders take from their master: a new deck's
// orphaned subtitle, a cleared layout placeholder size, a master placeholder's
// new size and the typeface of a title inserted on a layout: the saved package
// must read back the looks the session shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/deck_forms.h"
#include "cli/layout_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "opc/package.h"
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
using layout_reopen::elements_of;
using layout_reopen::field;
using layout_reopen::expect_same_fields;
using layout_reopen::kContentTree;
using layout_reopen::saved_part;
using layout_reopen::saved_package;

// A title placeholder inserted on a layout that had none takes its typeface
// from the master's title style, as a reopen reads it, not the theme's
// heading font: slides added on that layout show and read back the same.
TEST(LayoutSaveReopen, AnInsertedTitleShowsTheTypefaceOfTheMastersTitleStyle) {
  struct Case {
    std::string title_font;
    std::string expected;
  };
  const Case cases[] = {{"Graphik Bold", "Graphik Bold"}, {"+mn-lt", "Graphik"}, {"", "Graphik Semibold"}};
  for (const Case& c : cases) {
    const std::string latin = c.title_font.empty() ? "" : "<a:latin typeface=\"" + c.title_font + "\"/>";
    const std::string text_styles = "<p:titleStyle><a:lvl1pPr><a:defRPr sz=\"4400\" b=\"0\">" + latin +
                                    "</a:defRPr></a:lvl1pPr></p:titleStyle><p:bodyStyle/><p:otherStyle/>";
    auto source = opc::open_package(deck_of({{"Body Only", placeholder_sp("3", R"(<p:ph idx="1"/>)")}},
                                            placeholder_sp("3", R"(<p:ph idx="1"/>)", text_body("Text")), text_styles));
    ASSERT_TRUE(source.ok());
    std::string theme = source.value().parts.at("/ppt/theme/theme1.xml");
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"Calibri Light", "Graphik Semibold"},
                                   {R"("Calibri")", R"("Graphik")"}}) {
      theme.replace(theme.find(from), from.size(), to);
    }
    opc::put_part(source.value(), "/ppt/theme/theme1.xml", theme);
    Session session = open(opc::package_to_zip(source.value()).value());
    const std::string layout = layout_id(snapshot_deck(session), 0);
    take(session, "placeholder_insert", R"({"layoutId":")" + layout + R"(","kind":"title"})");
    take(session, "slide_add", R"({"layoutId":")" + layout + R"("})");
    const json::Value shown = snapshot_deck(session);
    const json::Value saved = saved_deck(session);
    ASSERT_TRUE(saved.is_object());
    const json::Array& added = elements_of(shown, 1);
    const auto title = std::find_if(added.begin(), added.end(), [](const json::Value& element) {
      return element.get("placeholder") && element.get("placeholder")->as_string() == "title";
    });
    ASSERT_NE(title, added.end()) << c.title_font;
    const size_t at = static_cast<size_t>(title - added.begin());
    EXPECT_NE(field(shown, 1, at, "style").find("\"fontFamily\":\"" + c.expected + "\""), std::string::npos)
        << c.title_font << " " << field(shown, 1, at, "style");
    EXPECT_EQ(field(saved, 1, at, "style"), field(shown, 1, at, "style")) << c.title_font;
    expect_save_keeps_deck(session, "inserted title " + c.title_font);
  }
}

// A new deck's subtitle holding the slide number, put on the content layout,
// binds by its idx to the body placeholder, whose kind is not its own: it
// reads back at the size the session shows.
TEST(LayoutSaveReopen, AnOrphanedSubtitleKeepsItsSizeOnANewDeck) {
  Session session = new_session();
  const json::Value deck = *take(session, "deck_new", "{}").get("deck");
  const std::string slide = deck.get("slides")->as_array().at(0).get("id")->as_string();
  const json::Value& subtitle = elements_of(deck, 0).at(1);
  take(session, "field_insert",
       R"({"slideId":")" + slide + R"(","elementId":")" + subtitle.get("id")->as_string() +
           R"(","field":"slidenum","at":0})");
  take(session, "slide_apply_layout", R"({"slideId":")" + slide + R"(","layoutId":"title-and-content"})");
  const json::Value shown = snapshot_deck(session);
  EXPECT_NE(field(shown, 0, 1, "style").find(R"("fontSize":28.0)"), std::string::npos);
  const json::Value saved = saved_deck(session);
  ASSERT_TRUE(saved.is_object());
  // The size sits in the field's run properties: compared in the normal form.
  EXPECT_EQ(field(roundtrip::normal_form(saved), 0, 1, "style"), field(roundtrip::normal_form(shown), 0, 1, "style"));
  expect_save_keeps_deck(session, "new deck, slide number in the subtitle");
}

// placeholder_update with a null fontSize answers the cleared size; where
// the slides then show a size that a read of the saved layout would not give
// them (a subtitle on a master without one, whose body placeholder's size the
// session shows), the layout's part states it.
TEST(LayoutSaveReopen, AClearedPlaceholderSizeIsStatedByTheLayoutWhereItsSlidesNeedIt) {
  const std::string master_tree =
      placeholder_sp("2", R"(<p:ph type="title"/>)", "", kTitleBox) +
      placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)",
                     R"(<a:lstStyle><a:lvl1pPr><a:defRPr sz="2000"/></a:lvl1pPr></a:lstStyle><a:p><a:endParaRPr/></a:p>)",
                     kBodyBox);
  const std::string sized = R"(<a:lstStyle><a:lvl1pPr><a:defRPr sz="2400"/></a:lvl1pPr></a:lstStyle><a:p><a:endParaRPr/></a:p>)";
  const std::string layout = placeholder_sp("2", R"(<p:ph type="title"/>)") +
                             placeholder_sp("3", R"(<p:ph type="subTitle" idx="1"/>)", sized, kBodyBox) +
                             placeholder_sp("4", R"(<p:ph type="body" idx="2"/>)", sized, kBodyBox);
  const std::string slide = placeholder_sp("3", R"(<p:ph type="subTitle" idx="1"/>)", text_body("Sub")) +
                            placeholder_sp("4", R"(<p:ph type="body" idx="2"/>)", text_body("Body"));
  const std::string text_styles =
      R"(<p:titleStyle/><p:bodyStyle><a:lvl1pPr><a:defRPr sz="3200"/></a:lvl1pPr></p:bodyStyle><p:otherStyle/>)";
  for (std::string_view kind : {"subtitle", "body"}) {
    Session session = open(deck_of({{"Title Slide", layout}}, slide, text_styles, master_tree));
    const json::Value answer =
        take(session, "placeholder_update",
             R"({"target":{"kind":"layout","id":")" + layout_id(snapshot_deck(session), 0) + R"("},"kind":")" +
                 std::string(kind) + R"(","fontSize":null})");
    EXPECT_TRUE(answer.get("placeholder")->get("fontSize")->is_null()) << kind;
    const json::Value shown = snapshot_deck(session);
    const json::Value saved = saved_deck(session);
    ASSERT_TRUE(saved.is_object());
    SCOPED_TRACE(std::string(kind));
    expect_same_fields(shown, saved, {0, 1}, {"style"});
    expect_save_keeps_deck(session, "cleared " + std::string(kind) + " size");
  }
  // A new deck's title layout: its subtitle shows the master body's 28 points.
  Session fresh = new_session();
  take(fresh, "deck_new", "{}");
  const json::Value answer = take(fresh, "placeholder_update",
                                  R"({"target":{"kind":"layout","id":"title"},"kind":"subtitle","fontSize":null})");
  EXPECT_TRUE(answer.get("placeholder")->get("fontSize")->is_null());
  const json::Value shown = snapshot_deck(fresh);
  EXPECT_NE(field(shown, 0, 1, "style").find(R"("fontSize":28.0)"), std::string::npos);
  const json::Value saved = saved_deck(fresh);
  ASSERT_TRUE(saved.is_object());
  EXPECT_EQ(field(saved, 0, 1, "style"), field(shown, 0, 1, "style"));
}

// placeholder_update of a master's date placeholder (its own size 12 pt and
// left alignment, where the master's other text style says 18 pt): a layout
// date placeholder that states neither gets the new alignment written, never
// the 18 pt of the text style, and a slide's date shows the new size in the
// session and in the file.
TEST(LayoutSaveReopen, AMasterPlaceholderUpdatePinsNoStaleSizeOnItsLayouts) {
  const std::string date = R"(<p:ph type="dt" sz="half" idx="2"/>)";
  const std::string master_tree =
      placeholder_sp("2", R"(<p:ph type="title"/>)", "", kTitleBox) +
      placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "", kBodyBox) +
      placeholder_sp("4", date,
                     R"(<a:lstStyle><a:lvl1pPr algn="l"><a:defRPr sz="1200"/></a:lvl1pPr></a:lstStyle><a:p><a:endParaRPr/></a:p>)",
                     box(457200, 6356350, 2133600, 365125));
  const std::string layout_date = R"(<p:ph type="dt" sz="half" idx="10"/>)";
  const std::string layout = kContentTree + placeholder_sp("4", layout_date, "<a:lstStyle/><a:p><a:endParaRPr/></a:p>");
  const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) +
                            placeholder_sp("4", layout_date, text_body("16 December"));
  const std::string text_styles =
      R"(<p:titleStyle/><p:bodyStyle/><p:otherStyle><a:lvl1pPr><a:defRPr sz="1800"/></a:lvl1pPr></p:otherStyle>)";
  Session session = open(deck_of({{"Title and Content", layout}}, slide, text_styles, master_tree));
  ASSERT_NE(field(snapshot_deck(session), 0, 1, "style").find(R"("fontSize":12.0)"), std::string::npos);
  take(session, "placeholder_update",
       R"({"target":{"kind":"master","id":"slideMaster1"},"kind":"date","fontSize":13,"align":"center"})");
  const json::Value shown = snapshot_deck(session);
  EXPECT_NE(field(shown, 0, 1, "style").find(R"("fontSize":13.0)"), std::string::npos) << field(shown, 0, 1, "style");
  const std::string part = saved_part(session, "/ppt/slideLayouts/slideLayout1.xml");
  EXPECT_EQ(part.find(R"(sz="1800")"), std::string::npos) << part;
  const json::Value saved = saved_deck(session);
  ASSERT_TRUE(saved.is_object());
  expect_same_fields(shown, saved, {1}, {"style", "align"});
  expect_save_keeps_deck(session, "a master date placeholder's size and alignment");
}

// Size, alignment and anchor edits of master and layout placeholders reach
// every look a layout passes on as a read of the saved parts gives it: to its
// own kinds, to a subtitle bound by idx to its body, to a body bound to a chart
// placeholder its list leaves out, and through a layout that states its own
// size, alignment and anchor. Edits one after another build on each other.
TEST(LayoutSaveReopen, PlaceholderEditsReachEveryLookALayoutPassesOnAsTheSavedPartsReadBack) {
  const std::string styles =
      R"(<p:titleStyle><a:lvl1pPr algn="ctr"><a:defRPr sz="4400"/></a:lvl1pPr></p:titleStyle>)"
      R"(<p:bodyStyle><a:lvl1pPr><a:defRPr sz="2800" b="1"/></a:lvl1pPr></p:bodyStyle><p:otherStyle/>)";
  const std::string content =
      kContentTree + placeholder_sp("4", R"(<p:ph type="chart" sz="quarter" idx="10"/>)",
                                    R"(<a:lstStyle><a:lvl1pPr><a:defRPr sz="2000" i="1"/></a:lvl1pPr></a:lstStyle>)"
                                    R"(<a:p><a:endParaRPr lang="en-US"/></a:p>)",
                                    box(2743200, 2057400, 3657600, 2743200));
  const std::string stated =
      placeholder_sp("2", R"(<p:ph type="title"/>)",
                     R"(<a:bodyPr anchor="b"/><a:lstStyle><a:lvl1pPr algn="r"><a:defRPr sz="3600"/></a:lvl1pPr>)"
                     R"(</a:lstStyle><a:p><a:endParaRPr lang="en-US"/></a:p>)") +
      placeholder_sp("3", R"(<p:ph idx="1"/>)",
                     R"(<a:lstStyle><a:lvl1pPr><a:defRPr sz="2000"/></a:lvl1pPr></a:lstStyle><a:p><a:endParaRPr lang="en-US"/></a:p>)");
  const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) +
                            placeholder_sp("3", R"(<p:ph type="subTitle" idx="1"/>)", text_body("Subtitle")) +
                            placeholder_sp("4", R"(<p:ph idx="10"/>)", text_body("On the chart"));
  const std::string bytes = deck_of({{"Content", content}, {"Stated", stated}}, slide, styles);
  const std::string master = R"({"target":{"kind":"master","id":"slideMaster1"},)";
  const std::string content_layout = R"({"target":{"kind":"layout","id":"slideLayout1"},)";
  const std::string stated_layout = R"({"target":{"kind":"layout","id":"slideLayout2"},)";
  const std::vector<std::vector<std::string>> cases = {
      {master + R"("kind":"body","idx":1,"fontSize":24})"},
      {master + R"("kind":"body","idx":1,"align":"center","anchor":"bottom"})"},
      {master + R"("kind":"title","fontSize":50,"align":"right"})"},
      {master + R"("kind":"title","anchor":"middle"})"},
      {content_layout + R"("kind":"body","idx":1,"fontSize":30,"align":"right"})"},
      {stated_layout + R"("kind":"title","fontSize":null,"align":null,"anchor":null})"},
      {stated_layout + R"("kind":"body","idx":1,"fontSize":null})"},
      {master + R"("kind":"body","idx":1,"fontSize":24})", content_layout + R"("kind":"body","idx":1,"fontSize":30})",
       master + R"("kind":"body","idx":1,"fontSize":20,"anchor":"middle"})"},
      {content_layout + R"("kind":"body","idx":1,"align":"center"})", master + R"("kind":"body","idx":1,"align":"right"})",
       master + R"("kind":"title","fontSize":40})"},
  };
  for (const std::vector<std::string>& edits : cases) {
    Session session = open(bytes);
    std::string trail;
    for (const std::string& edit : edits) {
      take(session, "placeholder_update", edit);
      trail += edit + " ";
    }
    for (const char* layout : {"slideLayout1", "slideLayout2"}) {
      take(session, "slide_add", std::string(R"({"layoutId":")") + layout + R"("})");
    }
    expect_save_keeps_deck(session, "placeholder edits " + trail);
  }
}

// A new page size rescales the master's boxes; a later edit of the master's
// body then reaches a layout body that states no box of its own, as it does
// on the page the deck was read with: its slides and a slide added on it show
// the new size and alignment, as a read of the saved parts gives them.
TEST(LayoutSaveReopen, AMasterPlaceholderEditAfterANewPageSizeReachesLayoutsWithoutBoxes) {
  const std::string master_tree =
      placeholder_sp("2", R"(<p:ph type="title"/>)", "", kTitleBox) +
      placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)",
                     R"(<a:lstStyle><a:lvl1pPr algn="l"><a:defRPr sz="2800"/></a:lvl1pPr></a:lstStyle><a:p><a:endParaRPr/></a:p>)",
                     kBodyBox);
  const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) +
                            placeholder_sp("3", R"(<p:ph idx="1"/>)", text_body("Body"));
  const std::string bytes = deck_of({{"Title and Content", kContentTree}}, slide,
                                    "<p:titleStyle/><p:bodyStyle/><p:otherStyle/>", master_tree);
  for (const char* page : {R"({"width":6858000,"height":9144000})", R"({"width":9144000,"height":6858000})"}) {
    Session session = open(bytes);
    take(session, "page_size_set", page);
    take(session, "placeholder_update",
         R"({"target":{"kind":"master","id":"slideMaster1"},"kind":"body","fontSize":13,"align":"center"})");
    take(session, "slide_add", R"({"layoutId":"slideLayout1"})");
    const json::Value shown = snapshot_deck(session);
    for (size_t s : {0u, 1u}) {
      EXPECT_NE(field(shown, s, 1, "style").find(R"("fontSize":13.0)"), std::string::npos)
          << page << " slide " << s << ": " << field(shown, s, 1, "style");
      EXPECT_EQ(field(shown, s, 1, "align"), R"("center")") << page << " slide " << s;
    }
    expect_save_keeps_deck(session, std::string("a master body edit after the page size ") + page);
    // Undone, the slide shows the master's old size again; redone, the new one.
    take(session, "history_undo", "{}");
    take(session, "history_undo", "{}");
    EXPECT_NE(field(snapshot_deck(session), 0, 1, "style").find(R"("fontSize":28.0)"), std::string::npos) << page;
    take(session, "history_redo", "{}");
    take(session, "history_redo", "{}");
    EXPECT_EQ(field(snapshot_deck(session), 1, 1, "style"), field(shown, 1, 1, "style")) << page;
    expect_save_keeps_deck(session, std::string("the edits undone and redone after the page size ") + page);
  }
}

// A layout whose placeholders state no box of their own (those of a design,
// saved and opened again) passes on the same looks after a new page size, but
// over its master's placeholders as the new size gives them: a later edit of
// the master's body still reaches the layout and its slides, as the saved
// parts read back, and so after an undo.
TEST(LayoutSaveReopen, AMasterEditAfterANewPageSizeReachesALayoutThatStatesNoBox) {
  std::string bytes;
  {
    Session made = new_session();
    take(made, "deck_new", R"({"themeId":"bjorn"})");
    const json::Value deck = snapshot_deck(made);
    std::string layout;
    for (const json::Value& each : deck.get("layouts")->as_array()) {
      if (each.get("name")->as_string() == "Title and Content") layout = each.get("id")->as_string();
    }
    ASSERT_FALSE(layout.empty());
    take(made, "slide_add", R"({"layoutId":")" + layout + R"("})");
    auto zipped = opc::package_to_zip(saved_package(made));
    ASSERT_TRUE(zipped.ok());
    bytes = std::move(zipped).value();
  }
  const std::string page = R"({"width":6858000,"height":9144000})";
  const std::string master_body = R"({"target":{"kind":"master","id":"master1"},"kind":"body","idx":1,)";
  struct Case {
    std::vector<std::pair<std::string, std::string>> steps;
    double size;  // the body's size on the new slide after them
  };
  const Case cases[] = {
      {{{"page_size_set", page}, {"placeholder_update", master_body + R"("fontSize":13,"align":"center"})"}}, 13.0},
      {{{"placeholder_update", master_body + R"("fontSize":13,"align":"center"})"}, {"page_size_set", page}}, 13.0},
      {{{"page_size_set", page},
        {"placeholder_update", master_body + R"("fontSize":13})"},
        {"history_undo", "{}"},
        {"placeholder_update", master_body + R"("fontSize":20})"}},
       20.0},
  };
  for (const Case& c : cases) {
    Session session = open(bytes);
    std::string trail;
    for (const auto& [operation, params] : c.steps) {
      take(session, operation, params);
      trail += operation + " ";
    }
    const json::Value shown = snapshot_deck(session);
    const size_t last = shown.get("slides")->as_array().size() - 1;
    std::optional<double> size;
    for (const json::Value& element : elements_of(shown, last)) {
      const json::Value* kind = element.get("placeholder");
      if (kind != nullptr && kind->as_string() == "body") size = element.get("style")->get("fontSize")->to_f64();
    }
    EXPECT_EQ(size, c.size) << trail;
    expect_save_keeps_deck(session, "a design's layout stating no box after " + trail);
  }
}

}  // namespace
}  // namespace slides::cli
