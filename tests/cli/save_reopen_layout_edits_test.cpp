// Layout edits, each saved and opened again: the empty name of a layout, and
// the levels and inherited alignment of layout placeholders after a design or
// a master placeholder edit: the saved package must read back exactly what
// the session shows.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/base64.h"
#include "base/json/write.h"
#include "cli/layout_reopen_fixtures.h"
#include "cli/save_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using roundtrip::expect_save_keeps_deck;
using roundtrip::params;
using roundtrip::take;
using roundtrip::snapshot_deck;
using save_reopen::new_deck;
using save_reopen::corpus_deck;
using save_reopen::field;

// A layout given an empty name keeps it: the session answers it, and the saved
// layout part states it. A read names a layout without a name by its id.
TEST(SaveReopen, ALayoutInsertedOrRenamedWithAnEmptyNameKeepsItEmpty) {
  Session session = new_deck();
  const json::Value inserted = take(session, "layout_insert", R"({"name":""})");
  EXPECT_EQ(field(*inserted.get("layout"), "name"), R"("")");
  const std::string added = inserted.get("layout")->get("id")->as_string();
  const std::string renamed = snapshot_deck(session).get("layouts")->as_array().front().get("id")->as_string();
  const json::Value rename = take(session, "layout_rename", R"({"layoutId":")" + renamed + R"(","name":""})");
  EXPECT_EQ(field(*rename.get("layout"), "name"), R"("")");
  const json::Value shown = snapshot_deck(session);
  for (const json::Value& layout : shown.get("layouts")->as_array()) {
    const std::string id = layout.get("id")->as_string();
    if (id == added || id == renamed) {
      EXPECT_EQ(field(layout, "name"), R"("")") << id;
    }
  }
  const json::Value saved = take(session, "deck_save", "{}");
  auto bytes = base64::decode(saved.get("data")->as_string());
  ASSERT_TRUE(bytes.ok());
  auto package = opc::open_package(bytes.value());
  ASSERT_TRUE(package.ok());
  size_t unnamed = 0;
  for (const auto& [name, part] : package.value().parts) {
    if (!name.starts_with("/ppt/slideLayouts/") || name.find("/_rels/") != std::string::npos) continue;
    if (part.str().find(R"(<p:cSld name="">)") != std::string::npos) ++unnamed;
  }
  EXPECT_EQ(unnamed, 2u);
  auto reopened = open_session(bytes.value(), "saved", std::nullopt);
  ASSERT_TRUE(reopened.ok());
  size_t named_by_id = 0;
  const json::Value read = snapshot_deck(reopened.value());
  for (const json::Value& layout : read.get("layouts")->as_array()) {
    if (layout.get("name")->as_string() == layout.get("id")->as_string()) ++named_by_id;
  }
  EXPECT_EQ(named_by_id, 2u);
}

// A layout inserted beside ones whose title and body state colours of their
// own (yellow, orange) is saved as a copy of one of them, its shapes being a
// part of the new one's: a slide added on it shows its master's colours, and
// so does the saved slide, the copy stating none of the colours its template
// did. With the four placeholders a new layout holds, and with a body added.
TEST(SaveReopen, ASlideOnAnInsertedLayoutShowsItsMastersColoursInTheFile) {
  using pptx::testing::placeholder_sp;
  const auto coloured = [](const std::string& id, const std::string& ph, const std::string& color) {
    return placeholder_sp(id, ph,
                          R"(<a:lstStyle><a:lvl1pPr><a:defRPr><a:solidFill><a:srgbClr val=")" + color +
                              R"("/></a:solidFill></a:defRPr></a:lvl1pPr></a:lstStyle><a:p><a:endParaRPr/></a:p>)");
  };
  const std::string title = coloured("2", R"(<p:ph type="title"/>)", "FFFF00");
  const std::string bytes = layout_reopen::deck_of(
      {{"Coloured body", title + coloured("3", R"(<p:ph idx="1"/>)", "F89728")}, {"Coloured", title}},
      placeholder_sp("2", R"(<p:ph type="title"/>)", layout_reopen::text_body("Title")));
  // Layouts of no type, as the new one is, so that they serve as its source.
  auto package = opc::open_package(bytes);
  ASSERT_TRUE(package.ok());
  for (const std::string part : {"/ppt/slideLayouts/slideLayout1.xml", "/ppt/slideLayouts/slideLayout2.xml"}) {
    std::string xml(package.value().parts.at(part).str());
    xml.replace(xml.find(R"( type="title")"), 13, "");
    opc::put_part(package.value(), part, xml);
  }
  auto untyped = opc::package_to_zip(package.value());
  ASSERT_TRUE(untyped.ok());
  for (const bool with_body : {false, true}) {
    Session session = layout_reopen::open(untyped.value());
    const json::Value made = take(session, "layout_insert", "{}");
    const std::string layout = made.get("layout")->get("id")->as_string();
    if (with_body) take(session, "placeholder_insert", R"({"layoutId":")" + layout + R"(","kind":"body"})");
    take(session, "slide_add", R"({"layoutId":")" + layout + R"("})");
    const json::Value shown = snapshot_deck(session);
    for (size_t element = 0; element < (with_body ? 2u : 1u); ++element) {
      EXPECT_NE(layout_reopen::field(shown, 1, element, "style").find(R"("color":"#000000")"), std::string::npos)
          << with_body << " " << element << " " << layout_reopen::field(shown, 1, element, "style");
    }
    expect_save_keeps_deck(session, with_body ? "a new layout given a body" : "a new layout");
  }
}

// A layout a design keeps (renamed, with a slide on it) goes after the
// design's own; with the design's twin of it removed, the master has the
// layouts it was read with, in another order: the saved master lists them
// in the session's order.
TEST(SaveReopen, LayoutsADesignReordersReadBackInTheSessionsOrder) {
  Session made = new_deck();
  take(made, "slide_add", R"({"layoutId":"section-header"})");
  std::optional<Session> read = save_reopen::saved_session(made);
  ASSERT_TRUE(read);
  take(*read, "layout_rename", R"({"layoutId":"section-header","name":"A name"})");
  take(*read, "theme_apply", R"({"themeId":"office-theme"})");
  take(*read, "layout_remove", R"({"layoutId":"section-header-2"})");
  const auto ids = [](const json::Value& deck) {
    std::vector<std::string> out;
    for (const json::Value& layout : deck.get("layouts")->as_array()) out.push_back(layout.get("id")->as_string());
    return out;
  };
  const std::vector<std::string> shown = ids(snapshot_deck(*read));
  ASSERT_EQ(shown.back(), "section-header");
  const json::Value back = save_reopen::saved_and_reopened(*read);
  ASSERT_TRUE(back.is_object());
  EXPECT_EQ(ids(back), shown);
}

// Layout placeholders read back as the session shows them after a theme change
// that rewrites the layouts whole (their list levels stay) and after a master
// placeholder loses its own alignment (the layouts show what they inherit).
TEST(SaveReopen, LayoutPlaceholdersKeepTheirLevelsAndInheritedAlignment) {
  struct Case {
    const char* deck;
    const char* op;
    const char* params;
  };
  const Case cases[] = {
      {"default.pptx", "theme_apply", R"({"themeId":"office-theme"})"},
      {"shp-embedded-pptx.pptx", "placeholder_update",
       R"({"target":{"kind":"master","id":"slideMaster1"},"kind":"title","idx":0,"fontSize":1,"align":null,)"
       R"("anchor":"bottom"})"},
      {"shp-embedded-pptx.pptx", "placeholder_update",
       R"({"target":{"kind":"master","id":"slideMaster1"},"kind":"title","fontSize":null})"},
  };
  size_t ran = 0;
  for (const Case& c : cases) {
    const std::optional<std::string> bytes = corpus_deck(c.deck);
    if (!bytes) continue;
    ++ran;
    auto opened = open_session(*bytes, "corpus", std::nullopt);
    ASSERT_TRUE(opened.ok()) << c.deck;
    Session session = std::move(opened).value();
    take(session, c.op, c.params);
    expect_save_keeps_deck(session, std::string(c.deck) + " " + c.op + " " + c.params);
  }
  if (ran == 0) GTEST_SKIP() << "no corpus decks";
}

// A layout placeholder shape the layout's list leaves out (a chart
// placeholder) is copied into the saved layout part as it was read: after its
// master placeholder's size, alignment or anchor changes, the slide
// placeholder bound to it shows what a read of that markup over the edited
// master gives, whether the shape states the master's old value or states
// nothing.
TEST(SaveReopen, AShapeTheLayoutListLeavesOutPassesOnWhatItsMarkupGivesAfterAMasterEdit) {
  using layout_reopen::box;
  using layout_reopen::placeholder_with_body_pr;
  using layout_reopen::text_body;
  using pptx::testing::placeholder_sp;
  const std::string body_level = R"(<p:bodyStyle><a:lvl1pPr algn="l"><a:defRPr sz="2800"/></a:lvl1pPr></p:bodyStyle>)";
  struct Case {
    const char* name;
    const char* body_pr;     // the chart placeholder's a:bodyPr
    const char* level;       // its list style's first level
    const char* update;      // the master body placeholder's new settings
  };
  const Case cases[] = {
      {"anchor stated as the master's", R"(<a:bodyPr anchor="t"/>)", "", R"("anchor":"bottom")"},
      {"anchor not stated", "<a:bodyPr/>", "", R"("anchor":"bottom")"},
      {"size and alignment stated", "<a:bodyPr/>", R"(<a:lvl1pPr algn="l"><a:defRPr sz="2800"/></a:lvl1pPr>)",
       R"("fontSize":18,"align":"center")"},
      {"size and alignment not stated", "<a:bodyPr/>", "", R"("fontSize":18,"align":"center")"},
  };
  for (const Case& c : cases) {
    const std::string chart =
        placeholder_with_body_pr("4", R"(<p:ph type="chart" idx="10"/>)", c.body_pr,
                                 std::string("<a:lstStyle>") + c.level + "</a:lstStyle><a:p><a:endParaRPr lang=\"en-US\"/></a:p>",
                                 box(838200, 1825625, 5000000, 4000000));
    const std::string layout = placeholder_sp("2", R"(<p:ph type="title"/>)", "", layout_reopen::kTitleBox) + chart;
    Session session = layout_reopen::open(layout_reopen::deck_of(
        {{"Title and Chart", layout}},
        placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) +
            placeholder_sp("3", R"(<p:ph idx="10"/>)", text_body("Body")),
        "<p:titleStyle/>" + body_level + "<p:otherStyle/>"));
    take(session, "placeholder_update",
         std::string(R"({"target":{"kind":"master","id":"slideMaster1"},"kind":"body",)") + c.update + "}");
    expect_save_keeps_deck(session, c.name);
  }
}

// A master placeholder's new size, alignment or anchor reaches the layout
// placeholders that state none of their own, and leaves those that state one
// as they are, even one equal to the master's old value: the layout part
// keeps stating it, and the slides on that layout keep showing it.
TEST(SaveReopen, ALayoutPlaceholderKeepsWhatItStatesThroughAMasterEdit) {
  using layout_reopen::placeholder_with_body_pr;
  using layout_reopen::text_body;
  using pptx::testing::placeholder_sp;
  struct Case {
    const char* name;
    const char* body_pr;  // the stating layout body's a:bodyPr
    const char* level;    // the attributes and inside of its first list level
    const char* before;   // a first edit of the master body, so that it states the layout's value (empty: none)
    const char* update;   // its new ones
    const char* key;      // the field of the layout placeholders
    const char* stated;   // what the stating one keeps, as compact JSON
    const char* follows;  // what the other one shows after the edit
  };
  const Case cases[] = {
      {"anchor", R"(<a:bodyPr anchor="t"/>)", "", R"("anchor":"top")", R"("anchor":"bottom")", "anchor",
       R"("top")", R"("bottom")"},
      {"size", "<a:bodyPr/>", R"(<a:lvl1pPr><a:defRPr sz="2800"/></a:lvl1pPr>)", "", R"("fontSize":18)",
       "fontSize", "28.0", "18.0"},
      {"alignment", "<a:bodyPr/>", R"(<a:lvl1pPr algn="l"/>)", "", R"("align":"center")", "align", R"("left")",
       R"("center")"},
  };
  const std::string styles =
      R"(<p:titleStyle/><p:bodyStyle><a:lvl1pPr algn="l"><a:defRPr sz="2800"/></a:lvl1pPr></p:bodyStyle><p:otherStyle/>)";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string stating =
        placeholder_sp("2", R"(<p:ph type="title"/>)") +
        placeholder_with_body_pr("3", R"(<p:ph idx="1"/>)", c.body_pr,
                                 std::string("<a:lstStyle>") + c.level + "</a:lstStyle><a:p><a:endParaRPr lang=\"en-US\"/></a:p>");
    Session session = layout_reopen::open(layout_reopen::deck_of(
        {{"Stating", stating}, {"Silent", layout_reopen::kContentTree}},
        placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) +
            placeholder_sp("3", R"(<p:ph idx="1"/>)", text_body("Body")),
        styles));
    const json::Value read = snapshot_deck(session);
    const auto body_of_layout = [](const json::Value& deck, size_t layout, std::string_view key) {
      for (const json::Value& p : deck.get("layouts")->as_array()[layout].get("placeholders")->as_array()) {
        if (p.get("kind")->as_string() != "body") continue;
        const json::Value* value = p.get(key);
        return value != nullptr && !value->is_null() ? json::to_compact(*value) : std::string("-");
      }
      return std::string("no body");
    };
    ASSERT_EQ(body_of_layout(read, 0, c.key), c.stated);
    const std::string shown = layout_reopen::field(read, 0, 1, c.key == std::string_view("fontSize") ? "style" : c.key);
    const std::string update = "{\"target\":{\"kind\":\"master\",\"id\":\"slideMaster1\"},\"kind\":\"body\",";
    if (*c.before != '\0') take(session, "placeholder_update", update + c.before + "}");
    take(session, "placeholder_update", update + c.update + "}");
    const json::Value now = snapshot_deck(session);
    EXPECT_EQ(body_of_layout(now, 0, c.key), c.stated);
    EXPECT_EQ(body_of_layout(now, 1, c.key), c.follows);
    EXPECT_EQ(layout_reopen::field(now, 0, 1, c.key == std::string_view("fontSize") ? "style" : c.key), shown);
    expect_save_keeps_deck(session, c.name);
  }
}

}  // namespace
}  // namespace slides::cli
