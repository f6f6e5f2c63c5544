// Saving from a session (deck_save) a picture that a master and a layout show
// as their backgrounds: the layout's survives a new design. Backgrounds drawn
// through a reference to the theme's fill styles follow a new design as the
// saved file draws them.
#include <gtest/gtest.h>

#include "base/base64.h"
#include "base/json/write.h"
#include "cli/save_fixtures.h"
#include "cli/session.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"
#include "raster/png.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using saving::zip_of;
using saving::code_of;
using saving::opened;
using saving::open_fixture;

const char* const kMasterRels = "/ppt/slideMasters/_rels/slideMaster1.xml.rels";
const char* const kLayoutRels = "/ppt/slideLayouts/_rels/slideLayout1.xml.rels";

// The fixture whose master and content layout show one picture as their backgrounds.
std::string picture_backgrounds() {
  DeckFixture fixture;
  const std::string picture =
      R"(<p:bg><p:bgPr><a:blipFill rotWithShape="1"><a:blip r:embed="rId9"/><a:stretch><a:fillRect/></a:stretch>)"
      R"(</a:blipFill><a:effectLst/></p:bgPr></p:bg>)";
  fixture.replace("/ppt/slideMasters/slideMaster1.xml",
                  R"(<p:bg><p:bgRef idx="1001"><a:schemeClr val="bg1"/></p:bgRef></p:bg>)", picture);
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] = pptx::testing::layout_xml("Title and Content");
  fixture.replace("/ppt/slideLayouts/slideLayout1.xml", R"( type="title")", R"( type="obj")");
  fixture.replace("/ppt/slideLayouts/slideLayout1.xml", "<p:spTree>", picture + "<p:spTree>");
  for (const char* rels : {kMasterRels, kLayoutRels}) fixture.add_rels(rels, {{"rId9", "image", "../media/image1.png"}});
  fixture.parts["/ppt/media/image1.png"] = raster::encode_png(raster::RgbaRaster{raster::PixelBytes(16), 2, 2}).value();
  return zip_of(fixture);
}

TEST(DeckSave, APictureBackgroundOfALayoutSurvivesANewDesign) {
  Session session = open_fixture(picture_backgrounds());
  ASSERT_TRUE(session.document.deck->layouts.at(0).backgroundPicture);
  // The design rewrites the layout whole, which keeps its picture, and gives
  // the master a plain background, which lets its picture go.
  ASSERT_EQ(code_of(saving::reply(session, R"({"op":"theme_apply","params":{"themeId":"berlin"}})")), "ok");
  ASSERT_TRUE(session.document.deck->layouts.at(0).backgroundPicture);
  const json::Value snapshot = saving::reply(session, R"({"op":"deck_snapshot"})");
  json::Value saved = saving::reply(session, R"({"op":"deck_save"})");
  ASSERT_EQ(code_of(saved), "ok") << json::to_compact(saved);
  EXPECT_EQ(json::to_compact(*saved.get("unsaved")).find("picture"), std::string::npos)
      << json::to_compact(*saved.get("unsaved"));
  auto bytes = base64::decode(saved.get("data")->as_string());
  ASSERT_TRUE(bytes.ok());
  const opc::Package package = opened(bytes.value());
  EXPECT_TRUE(package.parts.contains("/ppt/media/image1.png"));
  EXPECT_NE(package.parts.at(kLayoutRels).str().find("image1.png"), std::string::npos);
  EXPECT_EQ(package.parts.at(kMasterRels).str().find("image1.png"), std::string::npos);
  Session reread = open_fixture(bytes.value());
  // The colour beside a picture is what the reader works out from the colour
  // map in force, which the new design changed; the rest reads back as it was.
  auto layouts_of = [](const json::Value& answer) {
    json::Value layouts = *answer.get("deck")->get("layouts");
    for (json::Value& layout : layouts.as_array()) layout.as_object().erase("background");
    return json::to_compact(layouts);
  };
  EXPECT_EQ(layouts_of(saving::reply(reread, R"({"op":"deck_snapshot"})")), layouts_of(snapshot));
}

// The fixture whose content layout and slide draw their backgrounds through
// the theme's second fill style, a gradient (which the reader leaves
// unresolved for a fill style reference: they show no background).
std::string fill_style_backgrounds() {
  DeckFixture fixture;
  const std::string solid = R"(<a:solidFill><a:schemeClr val="phClr"/></a:solidFill>)";
  fixture.replace("/ppt/theme/theme1.xml", "<a:fillStyleLst>" + solid + solid,
                  "<a:fillStyleLst>" + solid +
                      R"(<a:gradFill><a:gsLst><a:gs pos="0"><a:schemeClr val="phClr"/></a:gs>)"
                      R"(<a:gs pos="100000"><a:schemeClr val="phClr"><a:shade val="50000"/></a:schemeClr></a:gs>)"
                      R"(</a:gsLst><a:lin ang="5400000" scaled="0"/></a:gradFill>)");
  const std::string reference = R"(<p:bg><p:bgRef idx="2"><a:schemeClr val="accent5"/></p:bgRef></p:bg>)";
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] = pptx::testing::layout_xml("Title and Content");
  fixture.replace("/ppt/slideLayouts/slideLayout1.xml", R"( type="title")", R"( type="obj")");
  fixture.replace("/ppt/slideLayouts/slideLayout1.xml", "<p:spTree>", reference + "<p:spTree>");
  fixture.replace("/ppt/slides/slide1.xml", "<p:spTree>", reference + "<p:spTree>");
  return zip_of(fixture);
}

TEST(DeckSave, ABackgroundThroughAFillStyleFollowsANewDesign) {
  // Designs whose second fill style is a plain colour: the layout and the
  // slide now show it in the design's accent 5, as the saved parts draw it.
  for (const char* design : {"droplet", "wisp"}) {
    SCOPED_TRACE(design);
    Session session = open_fixture(fill_style_backgrounds());
    ASSERT_FALSE(session.document.deck->layouts.at(0).background);
    ASSERT_FALSE(session.document.deck->slides.at(0).background);
    const json::Value applied =
        saving::reply(session, std::string(R"({"op":"theme_apply","params":{"themeId":")") + design + R"("}})");
    ASSERT_EQ(code_of(applied), "ok") << json::to_compact(applied);
    const model::Deck& deck = *session.document.deck;
    ASSERT_TRUE(deck.layouts.at(0).background);
    ASSERT_TRUE(deck.slides.at(0).background);
    const json::Value snapshot = saving::reply(session, R"({"op":"deck_snapshot"})");
    json::Value saved = saving::reply(session, R"({"op":"deck_save"})");
    ASSERT_EQ(code_of(saved), "ok") << json::to_compact(saved);
    auto bytes = base64::decode(saved.get("data")->as_string());
    ASSERT_TRUE(bytes.ok());
    // The parts keep drawing through the reference.
    const opc::Package package = opened(bytes.value());
    for (const char* part : {"/ppt/slideLayouts/slideLayout1.xml", "/ppt/slides/slide1.xml"}) {
      EXPECT_NE(package.parts.at(part).str().find(R"(<p:bgRef idx="2">)"), std::string::npos) << part;
    }
    Session reread = open_fixture(bytes.value());
    const json::Value again = saving::reply(reread, R"({"op":"deck_snapshot"})");
    for (const char* kind : {"layouts", "slides"}) {
      const json::Value& was = snapshot.get("deck")->get(kind)->as_array().at(0);
      const json::Value& now = again.get("deck")->get(kind)->as_array().at(0);
      ASSERT_NE(now.get("background"), nullptr) << kind;
      ASSERT_NE(was.get("background"), nullptr) << kind;
      EXPECT_EQ(json::to_compact(*now.get("background")), json::to_compact(*was.get("background"))) << kind;
    }
  }
}

// A transparency set on a slide drawn through such a reference: its saved
// part keeps the reference, which holds no transparency of the slide's own,
// and the save says it could not keep the transparency.
TEST(DeckSave, ATransparencyOnABackgroundThroughAFillStyleIsDeclaredUnsaved) {
  Session session = open_fixture(fill_style_backgrounds());
  const json::Value set = saving::reply(
      session, R"({"op":"slide_background_alpha","params":{"slideIds":["slide1"],"transparency":30}})");
  ASSERT_EQ(code_of(set), "ok") << json::to_compact(set);
  json::Value saved = saving::reply(session, R"({"op":"deck_save"})");
  ASSERT_EQ(code_of(saved), "ok") << json::to_compact(saved);
  EXPECT_EQ(json::to_compact(*saved.get("unsaved")),
            R"([{"kind":"background-alpha","location":"slide1","name":"70"}])");
  auto bytes = base64::decode(saved.get("data")->as_string());
  ASSERT_TRUE(bytes.ok());
  const opc::Package package = opened(bytes.value());
  EXPECT_NE(package.parts.at("/ppt/slides/slide1.xml").str().find(R"(<p:bgRef idx="2">)"), std::string::npos);
}

}  // namespace
}  // namespace slides::cli
