// A slide placeholder's frame (its body properties, its geometry and fill)
// follows its binding by what its markup states: a property stated equal to
// the one its layout gives stays when the binding changes, as its part, which
// still states it, draws it; one its markup leaves to the layout shows what
// the new binding gives. So does what an edit sets. The saved package reads
// back as the session shows it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/json/write.h"
#include "cli/layout_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {
// Its own namespace: the test programs may be built a few files to a unit.
namespace stated_frames {

using layout_reopen::deck_of;
using layout_reopen::elements_of;
using layout_reopen::kContentTree;
using layout_reopen::kTitleBox;
using layout_reopen::layout_id;
using layout_reopen::open;
using layout_reopen::placeholder_with_body_pr;
using pptx::testing::placeholder_sp;
using roundtrip::expect_save_keeps_deck;
using roundtrip::snapshot_deck;
using roundtrip::take;

// Shape properties drawing the title as a rounded box filled white at half
// transparency, with its master's box or none (the slide's title then takes
// its box from its layout).
constexpr std::string_view kDrawn =
    R"(<a:prstGeom prst="roundRect"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val="FFFFFF"><a:alpha val="50000"/></a:srgbClr></a:solidFill>)";
// Made when asked: the title's box is another file's constant, which may not
// be made yet while this file's are.
std::string drawn_title() {
  return kTitleBox.substr(0, kTitleBox.size() - std::string_view("</p:spPr>").size()) + std::string(kDrawn) +
         "</p:spPr>";
}
std::string drawn_unplaced() { return "<p:spPr>" + std::string(kDrawn) + "</p:spPr>"; }

struct Frame {
  std::string_view name;
  std::string_view body_pr;  // the layout title's a:bodyPr, and the slide title's where it states it
  std::string (*sp_pr)();    // the layout title's p:spPr, and the slide title's where it states it; null: none
  std::string_view key;      // where the element shows it
};

const Frame kFrames[] = {
    {"an inset", R"(<a:bodyPr lIns="0"/>)", nullptr, "body"},
    {"the autofit with its scale", R"(<a:bodyPr><a:normAutofit fontScale="62500"/></a:bodyPr>)", nullptr, "body"},
    {"the text direction", R"(<a:bodyPr vert="vert270"/>)", nullptr, "body"},
    {"the wrapping", R"(<a:bodyPr wrap="none"/>)", nullptr, "body"},
    {"the columns", R"(<a:bodyPr numCol="2" spcCol="91440"/>)", nullptr, "body"},
    {"the geometry and fill", "<a:bodyPr/>", &drawn_title, "fill"},
    {"the geometry and fill in the layout's box", "<a:bodyPr/>", &drawn_unplaced, "fill"},
};

std::string layout_tree(const Frame& frame) {
  return placeholder_with_body_pr("2", R"(<p:ph type="title"/>)", frame.body_pr,
                                  "<a:lstStyle/><a:p><a:endParaRPr/></a:p>",
                                  frame.sp_pr != nullptr ? frame.sp_pr() : std::string("<p:spPr/>")) +
         placeholder_sp("3", R"(<p:ph idx="1"/>)");
}

// The slide's title, stating the layout's frame or leaving it to the layout.
std::string slide_title(const Frame& frame, bool stated) {
  return placeholder_with_body_pr(
      "2", R"(<p:ph type="title"/>)", stated ? frame.body_pr : "<a:bodyPr/>",
      R"(<a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>Agenda</a:t></a:r></a:p>)",
      stated && frame.sp_pr != nullptr ? frame.sp_pr() : std::string("<p:spPr/>"));
}

// What the deck's first slide's title shows at `key` (with its preset and
// transparency beside a fill), as compact JSON; "-" where absent.
std::string frame_at(const json::Value& deck, std::string_view key) {
  const json::Value& element = elements_of(deck, 0).at(0);
  std::string out;
  const std::vector<std::string_view> parts =
      key == "fill" ? std::vector<std::string_view>{"preset", "fill", "fillAlpha"} : std::vector<std::string_view>{key};
  for (std::string_view part : parts) {
    const json::Value* value = element.get(part);
    out += (value != nullptr && !value->is_null() ? json::to_compact(*value) : std::string("-")) + " ";
  }
  return out;
}

struct Relayout {
  std::string_view name;
  std::string_view op;
  std::string_view params;  // {plain} stands for the plain layout's id
};

constexpr Relayout kRelayouts[] = {
    {"another layout applied", "slide_apply_layout", R"({"slideId":"slide1","layoutId":"{plain}"})"},
    {"a design with layouts of its own", "theme_apply", R"({"themeId":"office-theme"})"},
};

std::string with_plain(std::string_view text, const json::Value& deck) {
  std::string out(text);
  const std::string key = "{plain}";
  if (size_t at = out.find(key); at != std::string::npos) out.replace(at, key.size(), layout_id(deck, 1));
  return out;
}

Session open_frame(const Frame& frame, bool stated) {
  return open(deck_of({{"Title Slide", layout_tree(frame)}, {"Plain", kContentTree}}, slide_title(frame, stated)));
}

TEST(LayoutSaveReopen, AFrameTheSlideStatesEqualToItsLayoutsStaysWhenTheBindingChanges) {
  for (const Frame& frame : kFrames) {
    for (const Relayout& relayout : kRelayouts) {
      const std::string trail = std::string(frame.name) + ", " + std::string(relayout.name);
      SCOPED_TRACE(trail);
      Session session = open_frame(frame, true);
      const json::Value before = snapshot_deck(session);
      ASSERT_NE(frame_at(before, frame.key).substr(0, 2), "- ");
      take(session, std::string(relayout.op), with_plain(relayout.params, before));
      EXPECT_EQ(frame_at(snapshot_deck(session), frame.key), frame_at(before, frame.key));
      expect_save_keeps_deck(session, trail);
    }
  }
}

TEST(LayoutSaveReopen, AFrameTheSlideLeavesToItsLayoutFollowsItsNewBinding) {
  for (const Frame& frame : kFrames) {
    for (const Relayout& relayout : kRelayouts) {
      const std::string trail = std::string(frame.name) + ", " + std::string(relayout.name);
      SCOPED_TRACE(trail);
      Session session = open_frame(frame, false);
      const json::Value before = snapshot_deck(session);
      ASSERT_NE(frame_at(before, frame.key).substr(0, 2), "- ");
      take(session, std::string(relayout.op), with_plain(relayout.params, before));
      EXPECT_NE(frame_at(snapshot_deck(session), frame.key), frame_at(before, frame.key));
      expect_save_keeps_deck(session, trail);
    }
  }
}

// A frame set in the session is the text's own: another layout applied, the
// slide keeps it, as its saved part states it.
TEST(LayoutSaveReopen, AFrameSetInTheSessionStaysThroughAnotherLayout) {
  struct Edit {
    std::string_view name;
    size_t frame;  // the frame of kFrames the layout gives
    std::string_view op, params;
  };
  constexpr Edit kEdits[] = {
      {"the text direction set", 2, "text_body_set",
       R"({"slideId":"slide1","elementIds":["slide1-2"],"body":{"vertical":"vert"}})"},
      {"a fill set", 5, "element_update", R"({"slideId":"slide1","elementId":"slide1-2","fill":"#FFFFFF"})"},
  };
  for (const Edit& edit : kEdits) {
    SCOPED_TRACE(edit.name);
    const Frame& frame = kFrames[edit.frame];
    Session session = open_frame(frame, false);
    const json::Value before = snapshot_deck(session);
    take(session, std::string(edit.op), std::string(edit.params));
    const json::Value edited = snapshot_deck(session);
    take(session, "slide_apply_layout", with_plain(kRelayouts[0].params, before));
    EXPECT_EQ(frame_at(snapshot_deck(session), frame.key), frame_at(edited, frame.key));
    expect_save_keeps_deck(session, std::string(edit.name));
  }
}

}  // namespace stated_frames
}  // namespace
}  // namespace slides::cli
