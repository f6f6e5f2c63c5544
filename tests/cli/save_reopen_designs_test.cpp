// Designs and theme schemes, each saved and opened again: the catalogue schemes
// a theme part carries, text boxes on dark designs, and the sizes new slides
// on a new design's layouts take from their master placeholders: the saved
// package must read back exactly what the session shows.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "base/json/write.h"
#include "cli/save_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "model/deck.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using roundtrip::expect_save_keeps_deck;
using roundtrip::params;
using roundtrip::session_of;
using roundtrip::take;
using roundtrip::snapshot_deck;
using save_reopen::insert_element;
using save_reopen::saved_session;
using save_reopen::new_deck;
using save_reopen::corpus_deck;
using save_reopen::field;

// A theme part's schemes read back under the part's name, though they carry a
// catalogue scheme's name and contents; choosing that catalogue scheme again
// is then a change of the theme's scheme id.
TEST(SaveReopen, CatalogueSchemesReadBackUnderTheThemePartsName) {
  Session session = new_deck();
  EXPECT_NE(json::to_compact(take(session, "theme_colors", R"({"colorsId":"office"})")).find(R"("colorsId":"office")"),
            std::string::npos);
  EXPECT_NE(json::to_compact(take(session, "theme_fonts", R"({"fontsId":"office"})")).find(R"("fontsId":"office")"),
            std::string::npos);
  std::optional<Session> again = saved_session(session);
  ASSERT_TRUE(again.has_value());
  const json::Value read = snapshot_deck(*again);
  const json::Value& theme = *read.get("theme");
  EXPECT_EQ(field(theme, "colorsId"), field(theme, "id"));
  EXPECT_EQ(field(theme, "fontsId"), field(theme, "id"));
  const std::string rev = field(read, "rev");
  const json::Value chosen = take(*again, "theme_colors", R"({"colorsId":"office"})");
  EXPECT_NE(json::to_compact(chosen).find(R"("colorsId":"office")"), std::string::npos) << json::to_compact(chosen);
  EXPECT_NE(field(chosen, "rev"), rev);
  const json::Value fonts = take(*again, "theme_fonts", R"({"fontsId":"office"})");
  EXPECT_NE(json::to_compact(fonts).find(R"("fontsId":"office")"), std::string::npos) << json::to_compact(fonts);
}

// A text box whose text nothing of its own colours reads back in the text
// colour of its slide's map: the dark title slide of a light design, every
// slide of a dark design, and a design applied later. The session shows that
// colour for inserted and pasted text boxes alike.
TEST(SaveReopen, TextBoxesOnDarkDesignsKeepTheirColour) {
  struct Case {
    std::string_view name;
    std::string_view make;   // deck_new params
    std::string_view apply;  // theme_apply params, or none
  };
  const Case cases[] = {
      {"dune", R"({"themeId":"dune"})", ""},
      {"graphite", R"({"themeId":"graphite"})", ""},
      {"midnight applied", "{}", R"({"themeId":"midnight"})"},
  };
  const std::string box = R"("transform":{"x":25400,"y":25400,"width":1828800,"height":457200,"rotation":0})";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session session = new_session();
    take(session, "deck_new", c.make);
    if (!c.apply.empty()) take(session, "theme_apply", c.apply);
    take(session, "slide_add", R"({"layoutId":"title-and-content"})");
    const json::Value made = snapshot_deck(session);
    for (const json::Value& slide : made.get("slides")->as_array()) {
      const std::string id = slide.get("id")->as_string();
      insert_element(session, id, R"({"kind":"text","text":"",)" + box + "}");
      insert_element(session, id, R"({"kind":"text","text":"Hello",)" + box + "}");
      take(session, "element_paste",
           R"({"slideId":")" + id + R"(","elements":[{"kind":"text",)" + box +
               R"(,"text":"","runs":[{"text":"","size":24}]},{"kind":"text",)" + box +
               R"(,"text":"","runs":[{"text":"","size":24,"color":"#123456"}]}]})");
    }
    // A new deck's id is made up afresh when its package is read.
    expect_save_keeps_deck(session, std::string(c.name) + ": text boxes inserted and pasted on every slide",
                           [](json::Value deck) {
                             deck.as_object().erase("id");
                             return deck;
                           });
  }
}

// A design's layout placeholder without a size of its own shows what a slide
// placeholder bound to it reads back once saved: its master placeholder's size
// before its master text style's. In test_slides.pptx the master's body
// placeholder states 28 points and its body text style 32; a new slide on each
// layout after a theme change keeps the look the session showed.
//
// A design's layout placeholder that passes on a colour of its own states
// it: on default.pptx, office-theme's section header body is the text colour
// at a 75 % tint, which its slides show, not the plain text colour.
TEST(SaveReopen, SlidesOnLayoutsOfANewDesignKeepTheSizesTheirMasterPlaceholdersGive) {
  const struct {
    const char* deck;
    const char* design;
  } cases[] = {{"test_slides.pptx", "office-2013-2022-theme"}, {"default.pptx", "office-theme"}};
  for (const auto& c : cases) {
    const std::optional<std::string> bytes = corpus_deck(c.deck);
    if (!bytes) GTEST_SKIP() << "no " << c.deck << " in the corpus";
    auto opened = open_session(*bytes, "corpus", std::nullopt);
    ASSERT_TRUE(opened.ok());
    Session session = std::move(opened).value();
    take(session, "theme_apply", R"({"themeId":")" + std::string(c.design) + R"("})");
    std::string trail = std::string(c.deck) + ", theme_apply " + c.design + ", slide_add on";
    const json::Value shown = snapshot_deck(session);
    for (const json::Value& layout : shown.get("layouts")->as_array()) {
      const std::string id = layout.get("id")->as_string();
      take(session, "slide_add", R"({"layoutId":")" + id + R"("})");
      trail += " " + id;
    }
    expect_save_keeps_deck(session, trail);
  }
}

// A session on the package's bytes takes two designs in a row, and its save
// reads back as it shows.
void expect_two_designs_keep_deck(const std::string& bytes, const std::string& first, const std::string& second) {
  auto opened = open_session(bytes, "corpus", std::nullopt);
  ASSERT_TRUE(opened.ok());
  Session session = std::move(opened).value();
  take(session, "theme_apply", R"({"themeId":")" + first + R"("})");
  take(session, "theme_apply", R"({"themeId":")" + second + R"("})");
  expect_save_keeps_deck(session, first + ", then " + second);
}

// Two designs in a row on the corpus's test deck: the second design's ink
// for the title slide's subtitle is stated in the title layout, whose part is
// the first design's layout patched, so the saved slide draws the subtitle in
// the colour the session shows, not the master's text colour.
TEST(SaveReopen, ASecondDesignStatesItsInkInTheLayoutsTheFirstMade) {
  const std::optional<std::string> bytes = corpus_deck("test.pptx");
  if (!bytes) GTEST_SKIP() << "no shared corpus";
  expect_two_designs_keep_deck(*bytes, "office-2013-2022-theme", "vapor-trail");
}

// Two designs in a row on corpus decks whose title layout draws its
// placeholders in filled rounded rectangles: the first design's layout draws
// none, and the second, patching the package's layout part, leaves none of
// that geometry and fill in it, so the saved title and subtitle read back as
// plain as the session shows them. On the wide deck bjorn's title states all
// that the read title does, which must not keep the part's fill either.
TEST(SaveReopen, ASecondDesignLeavesNoGeometryOrFillOfTheReadLayout) {
  const struct {
    const char* deck;
    const char* second;
  } cases[] = {{"no-core-props.pptx", "facet"}, {"shp-embedded-pptx.pptx", "bjorn"}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.deck);
    const std::optional<std::string> bytes = corpus_deck(each.deck);
    if (!bytes) GTEST_SKIP() << "no shared corpus";
    auto package = opc::open_package(*bytes);
    ASSERT_TRUE(package.ok());
    const std::string part = "/ppt/slideLayouts/slideLayout1.xml";
    std::string layout = package.value().parts.at(part);
    const std::string plain = "</a:xfrm></p:spPr>";
    const std::string rounded = R"(</a:xfrm><a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom>)"
                                R"(<a:solidFill><a:schemeClr val="accent3"/></a:solidFill></p:spPr>)";
    for (size_t at = layout.find(plain); at != std::string::npos; at = layout.find(plain, at + rounded.size())) {
      layout.replace(at, plain.size(), rounded);
    }
    ASSERT_NE(layout, package.value().parts.at(part));
    opc::put_part(package.value(), part, layout);
    expect_two_designs_keep_deck(opc::package_to_zip(package.value()).value(), "office-theme", each.second);
  }
}

// A body on a design's layout, over a master that has no body placeholder and
// whose body style names a theme colour other than the text colour tx1 (by
// its slot, dk1 itself or an accent, as other programs write it, or by
// another scheme name): new slides show that colour, with its link, as the
// saved slide reads it, not the text colour.
TEST(SaveReopen, ABodyOnADesignsLayoutShowsTheColourTheMastersBodyStyleNames) {
  for (const std::string scheme : {"dk1", "accent2", "tx2"}) {
    SCOPED_TRACE(scheme);
    pptx::testing::DeckFixture fixture;
    fixture.replace("/ppt/slideMasters/slideMaster1.xml", "<p:bodyStyle/>",
                    R"(<p:bodyStyle><a:lvl1pPr><a:defRPr><a:solidFill><a:schemeClr val=")" + scheme +
                        R"("/></a:solidFill></a:defRPr></a:lvl1pPr></p:bodyStyle>)");
    Session session = session_of(fixture);
    take(session, "theme_apply", R"({"themeId":"office-2013-2022-theme"})");
    take(session, "slide_add", R"({"layoutId":"two-content"})");
    const model::Deck& deck = *session.document.deck;
    const model::TextElement* body = roundtrip::placeholder_text(deck.slides.back(), model::PlaceholderKind::Body);
    ASSERT_NE(body, nullptr);
    const std::string expected = scheme == "dk1"       ? deck.theme.colors.dk1
                                 : scheme == "accent2" ? deck.theme.colors.accent2
                                                       : deck.theme.colors.dk2;
    EXPECT_EQ(body->style.color, expected);
    expect_save_keeps_deck(session, "a body over the master's " + scheme);
  }
}

// A body added to a new layout after a dark design, over a read master with
// no body placeholder whose body style states no colour: it shows the text
// colour through the design's map without a link of its own, as the saved
// slide reads it.
TEST(SaveReopen, ABodyOverAColourlessBodyStyleShowsTheTextColourWithoutALink) {
  Session session = session_of(pptx::testing::DeckFixture());
  take(session, "theme_apply", R"({"themeId":"film-burn"})");
  const json::Value layout = take(session, "layout_insert", "{}");
  const std::string id = layout.get("layout")->get("id")->as_string();
  take(session, "placeholder_insert", R"({"layoutId":")" + id + R"(","kind":"body"})");
  take(session, "slide_add", R"({"layoutId":")" + id + R"("})");
  const model::TextElement* body =
      roundtrip::placeholder_text(session.document.deck->slides.back(), model::PlaceholderKind::Body);
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(body->style.colorTheme.has_value());
  expect_save_keeps_deck(session, "a body over a colourless body style after film-burn");
}

// A master whose placeholders draw a fill in a theme colour, kept by a
// design that keeps the deck's layouts: a slide on a layout made here (bound
// by kind, or with a body placeholder of its own), added after the design or
// before it, shows the fill in the design's colour and the text box of the
// outline, as the saved deck reads them, not the colour it had under the
// theme as read.
TEST(SaveReopen, ALayoutMadeHerePassesOnTheMastersFillInTheDesignsColour) {
  const std::string filled = R"(<p:spPr><a:xfrm><a:off x="457200" y="274638"/><a:ext cx="8229600" cy="1143000"/>)"
                             R"(</a:xfrm><a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom>)"
                             R"(<a:solidFill><a:schemeClr val="accent1"/></a:solidFill></p:spPr>)";
  pptx::testing::DeckFixture fixture;
  fixture.replace("/ppt/slideMasters/slideMaster1.xml", "<p:grpSpPr/>",
                  "<p:grpSpPr/>" + pptx::testing::placeholder_sp("2", R"(<p:ph type="title"/>)", "", filled) +
                      pptx::testing::placeholder_sp("3", R"(<p:ph type="body" idx="1"/>)", "", filled));
  for (const char* design : {"celestial", "orange-experience"}) {
    for (const auto& [body, first] : {std::pair{false, false}, std::pair{true, false}, std::pair{false, true},
                                      std::pair{true, true}}) {
      SCOPED_TRACE(std::string(design) + (body ? " with a body" : "") + (first ? ", the slide first" : ""));
      Session session = session_of(fixture);
      const std::string apply = std::string(R"({"themeId":")") + design + R"("})";
      if (!first) take(session, "theme_apply", apply);
      const json::Value layout = take(session, "layout_insert", "{}");
      const std::string id = layout.get("layout")->get("id")->as_string();
      if (body) take(session, "placeholder_insert", R"({"layoutId":")" + id + R"(","kind":"body"})");
      take(session, "slide_add", R"({"layoutId":")" + id + R"("})");
      if (first) take(session, "theme_apply", apply);
      const model::Deck& deck = *session.document.deck;
      for (const model::PlaceholderKind kind : {model::PlaceholderKind::Title, model::PlaceholderKind::Body}) {
        if (kind == model::PlaceholderKind::Body && !body) continue;
        const model::TextElement* text = roundtrip::placeholder_text(deck.slides.back(), kind);
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(model::visual_of(*text).has_value());
        EXPECT_EQ(model::visual_of(*text)->fill, deck.theme.colors.accent1);
      }
      expect_save_keeps_deck(session, std::string("a new layout's slide after ") + design);
    }
  }
}

// A design applied to a read deck gives back layouts equal to those it has:
// where the save keeps their parts (office-2013-2022-theme, whose layout set
// the catalogue does not carry) they keep the looks their parts pass on,
// whether or not the design also drops a layout no slide uses (a copy); where
// it writes them anew in the design's look (office-theme) they show that. The subtitle and picture placeholder
// of a dark design's layouts, which state their own colour, show it in the
// session as the saved deck reads it. On a page turned to portrait first, the
// layouts it gives back equal the ones read but not the turned ones: they
// show the design's look, which their saved parts then state.
TEST(SaveReopen, ADesignKeepsTheLooksOfTheLayoutsItGivesBackUnchanged) {
  // Each design with what the save of a new deck on it declares: nothing,
  // for celestial's background style (11) too, which the new deck's theme
  // draws in the colour its master is written with.
  const std::pair<const char*, const char*> designs[] = {
      {"vapor-trail", "[]"},
      {"celestial", "[]"}};
  for (const auto& [design, notes] : designs) {
    for (const auto& [office, before_design] :
         {std::pair{"office-2013-2022-theme", ""}, std::pair{"office-2013-2022-theme", "copy"},
          std::pair{"office-2013-2022-theme", "portrait"}, std::pair{"office-theme", ""},
          std::pair{"office-theme", "copy"}}) {
      SCOPED_TRACE(std::string(design) + " " + before_design + " " + office);
      Session made = new_session();
      take(made, "deck_new", std::string(R"({"themeId":")") + design + R"("})");
      for (const char* layout : {"title", "picture-with-caption", "two-content"}) {
        take(made, "slide_add", std::string(R"({"layoutId":")") + layout + R"("})");
      }
      // Text in every placeholder, which shows the look it is given.
      const json::Value blank = snapshot_deck(made);
      for (const json::Value& slide : blank.get("slides")->as_array()) {
        for (const json::Value& element : slide.get("elements")->as_array()) {
          if (element.get("placeholder") == nullptr || !element.get("placeholder")->is_string()) continue;
          take(made, "text_splice",
               R"({"slideId":")" + slide.get("id")->as_string() + R"(","elementId":")" +
                   element.get("id")->as_string() + R"(","at":0,"insert":"Text"})");
        }
      }
      std::optional<Session> session = saved_session(made, notes);
      ASSERT_TRUE(session.has_value());
      const json::Value read = snapshot_deck(*session);
      const std::string_view step = before_design;
      if (step == "copy") take(*session, "layout_duplicate", R"({"layoutId":"two-content"})");
      if (step == "portrait") take(*session, "page_orientation_set", R"({"slides":"portrait"})");
      take(*session, "theme_apply", std::string(R"({"themeId":")") + office + R"("})");
      const json::Value shown = snapshot_deck(*session);
      // The subtitle of the title slide keeps the colour its layout states.
      const json::Value& before = read.get("slides")->as_array().at(0).get("elements")->as_array().at(1);
      const json::Value& after = shown.get("slides")->as_array().at(0).get("elements")->as_array().at(1);
      if (step != "portrait" && std::string_view(office) != "office-theme") {
        EXPECT_EQ(field(*after.get("style"), "color"), field(*before.get("style"), "color"));
      }
      expect_save_keeps_deck(*session, std::string(design) + " " + before_design + ": " + office + " over it");
    }
  }
}

// The parts of a saved vapor-trail deck with a slide on title-and-content.
pptx::testing::DeckFixture saved_vapor_trail_deck() {
  Session made = new_session();
  take(made, "deck_new", R"({"themeId":"vapor-trail"})");
  take(made, "slide_add", R"({"layoutId":"title-and-content"})");
  pptx::testing::DeckFixture out;
  out.parts.clear();
  for (const auto& [name, part] : roundtrip::saved_package(made).parts) out.parts[name] = part.str();
  return out;
}

// A design whose own layout set holds a layout of the read deck writes that
// layout anew in the design's look, though the design gives it back equal to
// the one read: a body the read layout draws as a filled rounded rectangle
// shows the design's plain body in the session, as the saved deck draws it.
TEST(SaveReopen, ALayoutADesignWritesAnewShowsTheDesignsLookThoughEqualToTheOneRead) {
  pptx::testing::DeckFixture fixture = saved_vapor_trail_deck();
  fixture.replace("/ppt/slideLayouts/title-and-content.xml",
                  R"(<p:ph type="body" idx="1"/></p:nvPr></p:nvSpPr><p:spPr></p:spPr>)",
                  R"(<p:ph type="body" idx="1"/></p:nvPr></p:nvSpPr><p:spPr><a:prstGeom prst="roundRect"><a:avLst/>)"
                  R"(</a:prstGeom><a:solidFill><a:srgbClr val="C1E5F5"/></a:solidFill></p:spPr>)");
  for (const bool copy : {false, true}) {
    SCOPED_TRACE(copy ? "with a layout copy" : "alone");
    Session session = session_of(fixture);
    ASSERT_NE(json::to_compact(snapshot_deck(session)).find(R"("fill":"#C1E5F5")"), std::string::npos);
    if (copy) take(session, "layout_duplicate", R"({"layoutId":"two-content"})");
    take(session, "theme_apply", R"({"themeId":"office-theme"})");
    expect_save_keeps_deck(session, "office-theme over a rounded layout body");
  }
}

// A design that takes over a read layout's part writes its placeholders into
// the part's shapes: the body properties a read title stated (insets, autofit,
// wrap, columns, direction, anchor) were that title's look, which a new slide
// on the layout no longer shows, and the saved part states none of them. The
// read title stands elsewhere than the design's, so that its shape is patched.
TEST(SaveReopen, ADesignsPlaceholderKeepsNoBodyPropertiesOfTheShapeItTakesOver) {
  const pptx::testing::DeckFixture read = saved_vapor_trail_deck();
  const char* const stated[] = {
      R"(<a:bodyPr lIns="0" tIns="0" rIns="0" bIns="0"/>)",
      R"(<a:bodyPr><a:normAutofit fontScale="90000" lnSpcReduction="10000"/></a:bodyPr>)",
      R"(<a:bodyPr><a:spAutoFit/></a:bodyPr>)",
      R"(<a:bodyPr wrap="none"/>)",
      R"(<a:bodyPr numCol="2" spcCol="91440"/>)",
      R"(<a:bodyPr vert="vert"/>)",
      R"(<a:bodyPr anchor="b"/>)",
  };
  for (const char* body : stated) {
    for (const char* design : {"office-theme", "office-2013-2022-theme"}) {
      SCOPED_TRACE(std::string(design) + " over a title stating " + body);
      pptx::testing::DeckFixture fixture = read;
      fixture.replace("/ppt/slideLayouts/title-and-content.xml",
                      R"(<p:ph type="title"/></p:nvPr></p:nvSpPr><p:spPr></p:spPr><p:txBody><a:bodyPr/>)",
                      std::string(R"(<p:ph type="title"/></p:nvPr></p:nvSpPr><p:spPr><a:xfrm><a:off x="457200" )"
                                  R"(y="274638"/><a:ext cx="8229600" cy="1143000"/></a:xfrm></p:spPr><p:txBody>)") +
                          body);
      Session session = session_of(fixture);
      take(session, "theme_apply", std::string(R"({"themeId":")") + design + R"("})");
      take(session, "slide_add", R"({"layoutId":"title-and-content"})");
      expect_save_keeps_deck(session, std::string(design) + " over a title stating " + body);
    }
  }
}

}  // namespace
}  // namespace slides::cli
