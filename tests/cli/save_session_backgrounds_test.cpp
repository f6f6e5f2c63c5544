// Saving from a session (deck_save) a picture that a master and a layout show
// as their backgrounds: the layout's survives a new design.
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
using saving::reply;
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
  ASSERT_EQ(code_of(reply(session, R"({"op":"theme_apply","params":{"themeId":"berlin"}})")), "ok");
  ASSERT_TRUE(session.document.deck->layouts.at(0).backgroundPicture);
  const json::Value snapshot = reply(session, R"({"op":"deck_snapshot"})");
  json::Value saved = reply(session, R"({"op":"deck_save"})");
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
  EXPECT_EQ(layouts_of(reply(reread, R"({"op":"deck_snapshot"})")), layouts_of(snapshot));
}

}  // namespace
}  // namespace slides::cli
