// What a session adds keeps its identity through a save: the saved package
// reads back with the ids the session showed.
#include <gtest/gtest.h>

#include "base/json/parse.h"
#include "base/json/write.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using namespace roundtrip;
using pptx::testing::DeckFixture;

Session open_package(const DeckFixture& fixture) {
  auto zip = opc::package_to_zip(fixture.package());
  EXPECT_TRUE(zip.ok());
  auto session = open_session(zip.ok() ? zip.value() : std::string(), "corpus", std::nullopt);
  EXPECT_TRUE(session.ok());
  return std::move(session).value();
}

json::Value parsed(std::string_view text) {
  auto value = json::parse(text);
  EXPECT_TRUE(value.ok()) << text;
  return value.ok() ? std::move(value).value() : json::Value(nullptr);
}

// Shapes the deck does not show (a media placeholder, a shape inside a kept
// object) still hold their ids in the slide part.
TEST(SaveIdentity, ElementsAddedBesideUnshownShapesKeepTheirIds) {
  const std::string media_placeholder = pptx::testing::placeholder_sp("2", R"(<p:ph type="media" idx="10"/>)");
  const std::string far_placeholder = pptx::testing::placeholder_sp("9", R"(<p:ph type="media" idx="11"/>)");
  for (const std::string& tree : {media_placeholder, media_placeholder + far_placeholder}) {
    DeckFixture fixture;
    fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(tree);
    Session session = open_package(fixture);
    ASSERT_TRUE(session.document.deck->slides.at(0).elements.empty()) << "the placeholders are not shown";
    const json::Value answer = reply(session, request("element_insert", parsed(R"({"slideId":"slide1","element":{
        "kind":"text","transform":{"x":0,"y":0,"width":914400,"height":457200,"rotation":0},"text":"new"}})")
                                                                              .as_object()));
    ASSERT_TRUE(ok(answer)) << json::to_compact(answer);
    expect_save_keeps_deck(session, tree);
  }
}

}  // namespace
}  // namespace slides::cli
