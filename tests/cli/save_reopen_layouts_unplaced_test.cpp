// Placeholders a read of the saved slide cannot place on their layout (two
// bodies without idx, a slide number on a layout without one): they still read
// back, and the save declares what such a read does not give them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "base/json/write.h"
#include "cli/layout_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using pptx::testing::placeholder_sp;
using roundtrip::expect_save_keeps_deck;
using roundtrip::ok;
using roundtrip::take;
using roundtrip::reply;
using roundtrip::request;
using roundtrip::snapshot_deck;
using layout_reopen::box;
using layout_reopen::text_body;
using layout_reopen::deck_of;
using layout_reopen::open;
using layout_reopen::saved_deck;
using layout_reopen::layout_id;
using layout_reopen::elements_of;
using layout_reopen::field;
using layout_reopen::expect_same_fields;
using layout_reopen::kContentTree;
using layout_reopen::placeholder_with_body_pr;

// Placeholders a read of the saved slide could not place on their layout
// still read back: two bodies without idx, which a read binds to neither of
// the new layout's two such bodies, and a slide number on a layout and master
// without one. The bodies' looks, which such a read does not give them, are
// reported unsaved.
TEST(LayoutSaveReopen, PlaceholdersWithoutABoxOnTheirLayoutReadBack) {
  const std::string body = R"(<p:ph type="body"/>)";
  const std::string number = R"(<p:ph type="sldNum" sz="quarter" idx="12"/>)";
  const std::string numbered = placeholder_sp("2", R"(<p:ph type="title"/>)") + placeholder_sp("3", body) +
                               placeholder_sp("4", number, "", box(8610600, 6356350, 2743200, 365125));
  const std::string two_bodies = placeholder_sp("2", R"(<p:ph type="title"/>)") +
                                 placeholder_sp("3", body, "", box(838200, 1825625, 5000000, 4351338)) +
                                 placeholder_sp("4", body, "", box(6000000, 1825625, 5000000, 4351338));
  const std::string slide =
      placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) + placeholder_sp("3", body, text_body("One")) +
      placeholder_sp("5", body, text_body("Two")) +
      placeholder_sp("4", number,
                     R"(<a:lstStyle/><a:p><a:fld id="{B6F15528-21DE-4FAA-801E-634DDDAF4B2B}" type="slidenum">)"
                     R"(<a:rPr lang="en-US"/><a:t>1</a:t></a:fld></a:p>)");
  Session session = open(deck_of({{"Numbered", numbered}, {"Two Bodies", two_bodies}}, slide));
  const json::Value before = snapshot_deck(session);
  ASSERT_EQ(elements_of(before, 0).size(), 4u);
  take(session, "slide_apply_layout", R"({"slideId":"slide1","layoutId":")" + layout_id(before, 1) + R"("})");
  const json::Value shown = snapshot_deck(session);
  ASSERT_EQ(elements_of(shown, 0).size(), 4u);
  // Neither the bodies nor the number take a box from the layout now.
  for (size_t element = 1; element < 4; ++element) EXPECT_EQ(field(shown, 0, element, "inherited"), "false") << element;
  const json::Value saved = reply(session, request("deck_save", {}));
  const std::string unsaved = json::to_compact(*saved.get("unsaved"));
  for (size_t element = 1; element < 3; ++element) {
    EXPECT_NE(unsaved.find(elements_of(shown, 0).at(element).get("id")->as_string()), std::string::npos) << unsaved;
  }
  const json::Value reread = saved_deck(session);
  ASSERT_TRUE(reread.is_object());
  ASSERT_EQ(elements_of(reread, 0).size(), elements_of(shown, 0).size());
  expect_same_fields(shown, reread, {0, 1, 2, 3}, {"placeholder", "transform", "inherited", "text"});
  EXPECT_EQ(field(reread, 0, 3, "style"), field(shown, 0, 3, "style"));
}

// A slide added on a layout with two body placeholders without idx, and a
// slide on it reset: the session shows each body the layout's autofit, insets
// and size, which a read of the file, binding neither, does not give them;
// the save declares them.
TEST(LayoutSaveReopen, BodiesThatAReadBindsToNoneOfTwoEqualOnesAreDeclared) {
  const std::string body = R"(<p:ph type="body"/>)";
  const std::string fit = R"(<a:bodyPr lIns="182880" tIns="137160" anchor="ctr"><a:normAutofit/></a:bodyPr>)";
  const std::string sized = R"(<a:lstStyle><a:lvl1pPr><a:defRPr sz="3200"/></a:lvl1pPr></a:lstStyle><a:p><a:endParaRPr/></a:p>)";
  const std::string two_bodies =
      placeholder_sp("2", R"(<p:ph type="title"/>)") +
      placeholder_with_body_pr("3", body, fit, sized, box(838200, 1825625, 5000000, 4351338)) +
      placeholder_with_body_pr("4", body, fit, sized, box(6000000, 1825625, 5000000, 4351338));
  const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) +
                            placeholder_sp("3", body, text_body("One"), box(838200, 1825625, 5000000, 4351338));
  for (std::string_view op : {"slide_add", "slide_reset"}) {
    Session session = open(deck_of({{"Two Bodies", two_bodies}}, slide));
    const std::string layout = layout_id(snapshot_deck(session), 0);
    const json::Value answer = op == "slide_add"
                                   ? take(session, "slide_add", R"({"layoutId":")" + layout + R"("})")
                                   : take(session, "slide_reset", R"({"slideIds":["slide1"]})");
    const json::Value shown = snapshot_deck(session);
    const size_t index = op == "slide_add" ? 1 : 0;
    const json::Array& elements = shown.get("slides")->as_array().at(index).get("elements")->as_array();
    const json::Value saved = reply(session, request("deck_save", {}));
    ASSERT_TRUE(ok(saved));
    const std::string unsaved = json::to_compact(*saved.get("unsaved"));
    for (const json::Value& element : elements) {
      if (element.get("placeholder") == nullptr || element.get("placeholder")->as_string() != "body") continue;
      EXPECT_NE(unsaved.find(element.get("id")->as_string()), std::string::npos) << op << " " << unsaved;
    }
    expect_save_keeps_deck(session, std::string(op) + " on two bodies without idx");
  }
}

// A slide whose two bodies a read could not place (its layout has two bodies
// without idx, they have no box of their own) keeps them in its part when it
// goes onto another layout or its layout changes, where the file may draw
// them: the save declares them.
TEST(LayoutSaveReopen, PlaceholdersTheReadCouldNotPlaceAreDeclaredOnAnotherLayout) {
  const std::string body = R"(<p:ph type="body"/>)";
  const std::string two_bodies = placeholder_sp("2", R"(<p:ph type="title"/>)") +
                                 placeholder_sp("3", body, "", box(838200, 1825625, 5000000, 4351338)) +
                                 placeholder_sp("4", body, "", box(6000000, 1825625, 5000000, 4351338));
  const std::string slide = placeholder_sp("2", R"(<p:ph type="title"/>)", text_body("Title")) +
                            placeholder_sp("3", body, text_body("One")) + placeholder_sp("4", body, text_body("Two"));
  const std::pair<std::string, std::string> edits[] = {
      {"slide_apply_layout", R"({"slideId":"slide1","layoutId":"slideLayout2"})"},
      {"placeholder_remove", R"({"layoutId":"slideLayout1","kind":"title"})"},
  };
  for (const auto& [op, request_params] : edits) {
    Session session = open(deck_of({{"Two Bodies", two_bodies}, {"Title and Content", kContentTree}}, slide));
    ASSERT_EQ(elements_of(snapshot_deck(session), 0).size(), 1u);
    take(session, op, request_params);
    const json::Value saved = reply(session, request("deck_save", {}));
    ASSERT_TRUE(ok(saved));
    const std::string unsaved = json::to_compact(*saved.get("unsaved"));
    EXPECT_NE(unsaved.find("placeholder-ambiguous"), std::string::npos) << op << " " << unsaved;
    expect_save_keeps_deck(session, op + ": bodies the read left out");
  }
}

}  // namespace
}  // namespace slides::cli
