// The package the replay of a recorded conversation saves: the same whatever
// the line ends, and the one a conversation opens.
#include <gtest/gtest.h>

#include "base/base64.h"
#include "base/json/write.h"
#include "cli/save_fixtures.h"
#include "cli/saving.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::DeckFixture;
using saving::zip_of;
using saving::kSource;
using saving::opened;

TEST(Replay, LineEndsDoNotMatterAndAnOpenedPackageIsTheOneSaved) {
  const std::string lines[] = {R"({"op":"section_add","params":{"name":"S","slideId":"slide1"}})",
                               R"({"op":"deck_snapshot"})"};
  auto lf = replay_conversation(kSource, "deck", lines[0] + "\n" + lines[1] + "\n");
  auto crlf = replay_conversation(kSource, "deck", lines[0] + "\r\n\r\n" + lines[1]);
  ASSERT_TRUE(lf.ok()) << lf.error();
  ASSERT_TRUE(crlf.ok()) << crlf.error();
  EXPECT_EQ(lf->bytes, crlf->bytes);
  EXPECT_EQ(lf->touched, std::vector<std::string>{"/ppt/presentation.xml"});

  // A conversation that opens another package saves into that one.
  DeckFixture other;
  other.parts["/ppt/other.xml"] = "<other/>";
  json::Object params{{"name", json::Value("other.pptx")}, {"data", json::Value(base64::encode(zip_of(other)))}};
  std::string open = json::to_compact(json::Value(json::Object{{"op", json::Value("deck_open")},
                                                               {"params", json::Value(std::move(params))}}));
  auto reopened = replay_conversation(kSource, "deck", open);
  ASSERT_TRUE(reopened.ok()) << reopened.error();
  EXPECT_TRUE(opened(reopened->bytes) == other.package());
}

}  // namespace
}  // namespace slides::cli
