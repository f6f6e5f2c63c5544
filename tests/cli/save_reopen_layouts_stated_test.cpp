// A slide placeholder whose own markup states a look equal to the one its
// layout gives (a size, bold, italic, capitals, an underline of a kind, an
// alignment, an anchor) keeps it when its binding changes, as its part, which
// still states it, draws it; one that states nothing shows what the new
// binding gives. The saved package reads back as the session shows it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/json/write.h"
#include "cli/layout_reopen_fixtures.h"
#include "cli/save_roundtrip_harness.h"
#include "cli/session.h"
#include "pptx/read/fixture.h"

namespace slides::cli {
namespace {

using layout_reopen::deck_of;
using layout_reopen::elements_of;
using layout_reopen::kContentTree;
using layout_reopen::layout_id;
using layout_reopen::open;
using layout_reopen::placeholder_with_body_pr;
using pptx::testing::placeholder_sp;
using roundtrip::expect_save_keeps_deck;
using roundtrip::snapshot_deck;
using roundtrip::take;

// A look the slide's title states, equal to the one its layout's title gives.
struct TextLook {
  std::string_view name;
  std::string_view level;      // the layout title's first list level's attributes
  std::string_view defaults;   // the attributes of that level's a:defRPr
  std::string_view body_pr;    // the layout title's a:bodyPr, and the slide title's where it states the anchor
  std::string_view run;        // the attributes of the slide title's a:rPr
  std::string_view paragraph;  // the attributes of the slide title's a:pPr
  std::string_view key;        // where the element shows it: "style.<field>", "runs" or a field of the element
  bool empty = false;          // the slide title holds no text: its paragraph end states the look
};

constexpr std::string_view kAll = R"( sz="4000" b="1" i="1" cap="all" u="dbl")";

constexpr TextLook kLooks[] = {
    {"size", "", R"( sz="4000")", "<a:bodyPr/>", R"( sz="4000")", "", "style.fontSize"},
    {"bold", "", R"( b="1")", "<a:bodyPr/>", R"( b="1")", "", "style.bold"},
    {"italic", "", R"( i="1")", "<a:bodyPr/>", R"( i="1")", "", "style.italic"},
    {"capitals", "", R"( cap="all")", "<a:bodyPr/>", R"( cap="all")", "", "style.caps"},
    // (b="0" beside it: the layout's reader keeps no level that gives an underline alone)
    {"underline", "", R"( b="0" u="dbl")", "<a:bodyPr/>", R"( u="dbl")", "", "runs"},
    {"alignment", R"( algn="ctr")", "", "<a:bodyPr/>", "", R"( algn="ctr")", "align"},
    {"anchor", "", "", R"(<a:bodyPr anchor="b"/>)", "", "", "anchor"},
    {"bold of an empty text", "", R"( b="1")", "<a:bodyPr/>", R"( b="1")", "", "runs", true},
    {"capitals of an empty text", "", R"( cap="all")", "<a:bodyPr/>", R"( cap="all")", "", "runs", true},
};

std::string layout_tree(std::string_view level, std::string_view defaults, std::string_view body_pr) {
  return placeholder_with_body_pr("2", R"(<p:ph type="title"/>)", body_pr,
                                  "<a:lstStyle><a:lvl1pPr" + std::string(level) + "><a:defRPr" + std::string(defaults) +
                                      "/></a:lvl1pPr></a:lstStyle><a:p><a:endParaRPr/></a:p>") +
         placeholder_sp("3", R"(<p:ph idx="1"/>)");
}

std::string slide_title(std::string_view body_pr, std::string_view run, std::string_view paragraph, bool empty = false) {
  const std::string text = empty ? "<a:endParaRPr lang=\"en-US\"" + std::string(run) + "/>"
                                 : "<a:r><a:rPr lang=\"en-US\"" + std::string(run) + "/><a:t>Agenda</a:t></a:r>";
  return placeholder_with_body_pr("2", R"(<p:ph type="title"/>)", body_pr,
                                  "<a:lstStyle/><a:p><a:pPr" + std::string(paragraph) + "/>" + text + "</a:p>");
}

// What the deck's first slide's title shows at `key`, as compact JSON; "-" where absent.
std::string look_at(const json::Value& deck, std::string_view key) {
  const json::Value& element = elements_of(deck, 0).at(0);
  const json::Value* value = &element;
  if (key.starts_with("style.")) {
    value = element.get("style");
    key.remove_prefix(6);
  }
  value = value != nullptr ? value->get(key) : nullptr;
  return value != nullptr ? json::to_compact(*value) : "-";
}

struct Relayout {
  std::string_view name;
  std::string_view op;
  std::string_view params;  // {stated} and {plain} stand for the two layouts' ids
};

constexpr Relayout kRelayouts[] = {
    {"another layout applied", "slide_apply_layout", R"({"slideId":"slide1","layoutId":"{plain}"})"},
    {"its layout's title edited", "placeholder_update",
     R"({"target":{"kind":"layout","id":"{stated}"},"kind":"title","idx":0,"fontSize":20,"align":"right","anchor":"top"})"},
    {"a design with layouts of its own", "theme_apply", R"({"themeId":"office-theme"})"},
    {"the slide reset", "slide_reset", R"({"slideIds":["slide1"]})"},
};

std::string with_ids(std::string_view text, const json::Value& deck) {
  std::string out(text);
  auto put = [&](std::string_view key, const std::string& id) {
    for (size_t at = out.find(key); at != std::string::npos; at = out.find(key)) out.replace(at, key.size(), id);
  };
  put("{stated}", layout_id(deck, 0));
  put("{plain}", layout_id(deck, 1));
  return out;
}

TEST(LayoutSaveReopen, ALookTheSlideStatesEqualToItsLayoutsStaysWhenTheBindingChanges) {
  for (const TextLook& look : kLooks) {
    for (const Relayout& relayout : kRelayouts) {
      const std::string trail = std::string(look.name) + ", " + std::string(relayout.name);
      SCOPED_TRACE(trail);
      Session session =
          open(deck_of({{"Title Slide", layout_tree(look.level, look.defaults, look.body_pr)}, {"Plain", kContentTree}},
                       slide_title(look.body_pr, look.run, look.paragraph, look.empty)));
      const json::Value before = snapshot_deck(session);
      ASSERT_NE(look_at(before, look.key), "-");
      take(session, std::string(relayout.op), with_ids(relayout.params, before));
      // A reset makes an empty text again from its binding, which shows the
      // flags in its style rather than on its paragraph end.
      if (!look.empty || relayout.op != "slide_reset") {
        EXPECT_EQ(look_at(snapshot_deck(session), look.key), look_at(before, look.key));
      }
      expect_save_keeps_deck(session, trail);
    }
  }
}

// The same looks given by the layout alone: the slide's title shows what each
// new binding gives.
TEST(LayoutSaveReopen, ALookTheSlideDoesNotStateFollowsItsNewBinding) {
  for (const Relayout& relayout : kRelayouts) {
    SCOPED_TRACE(relayout.name);
    Session session = open(deck_of({{"Title Slide", layout_tree(R"( algn="ctr")", kAll, R"(<a:bodyPr anchor="b"/>)")},
                                    {"Plain", kContentTree}},
                                   slide_title("<a:bodyPr/>", "", "")));
    const json::Value before = snapshot_deck(session);
    EXPECT_EQ(look_at(before, "style.fontSize"), "40.0");
    EXPECT_EQ(look_at(before, "align"), R"("center")");
    EXPECT_EQ(look_at(before, "anchor"), R"("bottom")");
    take(session, std::string(relayout.op), with_ids(relayout.params, before));
    const json::Value after = snapshot_deck(session);
    if (relayout.op == "slide_apply_layout" || relayout.op == "placeholder_update") {
      EXPECT_NE(look_at(after, "style.fontSize"), "40.0");
      EXPECT_NE(look_at(after, "align"), R"("center")");
      EXPECT_EQ(look_at(after, "anchor"), "-");
    }
    expect_save_keeps_deck(session, std::string(relayout.name));
  }
}

// An alignment or anchor set in the session is the text's own: its layout
// edited to give the same, then another layout applied, the slide keeps it,
// as its saved part states it; one given back (null) follows the layout.
TEST(LayoutSaveReopen, AnAlignmentOrAnchorSetInTheSessionStaysThroughALayoutGivingTheSame) {
  struct Edit {
    std::string_view paragraph;  // the attributes of the slide title's a:pPr
    std::string_view set;        // the paragraph_format request's own key and value
    std::string_view layout;     // the placeholder_update's
    std::string_view key;
    std::string_view after;      // what the slide's title shows on the plain layout
  };
  constexpr Edit kEdits[] = {
      {"", R"("align":"center")", R"("align":"center")", "align", R"("center")"},
      {"", R"("anchor":"bottom")", R"("anchor":"bottom")", "anchor", R"("bottom")"},
      {R"( algn="r")", R"("align":null)", R"("align":"center")", "align", "-"},
  };
  for (const Edit& edit : kEdits) {
    SCOPED_TRACE(edit.set);
    Session session = open(deck_of({{"Title Slide", kContentTree}, {"Plain", kContentTree}},
                                   slide_title("<a:bodyPr/>", "", edit.paragraph)));
    const json::Value before = snapshot_deck(session);
    take(session, "paragraph_format", R"({"slideId":"slide1","elementId":"slide1-2",)" + std::string(edit.set) + "}");
    take(session, "placeholder_update",
         with_ids(R"({"target":{"kind":"layout","id":"{stated}"},"kind":"title","idx":0,)", before) +
             std::string(edit.layout) + "}");
    take(session, "slide_apply_layout", with_ids(kRelayouts[0].params, before));
    EXPECT_EQ(look_at(snapshot_deck(session), edit.key), edit.after);
    expect_save_keeps_deck(session, std::string(edit.set));
  }
}

// What the first slide's title shows of a look (its run's `run_key`, else its
// style's `style_key`) at the first byte of `words`, as compact JSON.
std::string stated_value_shown_at(const json::Value& deck, std::string_view words, std::string_view run_key,
                                  std::string_view style_key) {
  const json::Value& element = elements_of(deck, 0).at(0);
  const std::string& text = element.get("text")->as_string();
  const size_t at = text.find(words);
  size_t start = 0;
  const json::Value* runs = element.get("runs");
  for (const json::Value& run : runs != nullptr ? runs->as_array() : json::Array{}) {
    const size_t size = run.get("text")->as_string().size();
    if (at >= start && at < start + size) {
      if (const json::Value* own = run.get(run_key)) return json::to_compact(*own);
      break;
    }
    start += size;
  }
  const json::Value* style = element.get("style")->get(style_key);
  return style != nullptr ? json::to_compact(*style) : "-";
}

// A title run that states by value the typeface or colour its layout's title
// gives, beside one stating none, typed into beside it and at the end: it
// keeps that typeface or colour by value when the binding changes, as its
// saved part, which still states it, draws it.
TEST(LayoutSaveReopen, ATypedIntoRunStatingByValueTheLayoutsTypefaceOrColourKeepsItWhenTheBindingChanges) {
  struct StatedValueCase {
    std::string_view name;
    std::string_view defaults;  // inside the layout title's first level's a:defRPr
    std::string_view run_key;
    std::string_view style_key;
  };
  constexpr StatedValueCase kStatedValues[] = {
      {"typeface", R"(<a:latin typeface="Georgia"/>)", "font", "fontFamily"},
      {"colour", R"(<a:solidFill><a:srgbClr val="00B050"/></a:solidFill>)", "color", "color"},
  };
  for (const StatedValueCase& look : kStatedValues) {
    for (const Relayout& relayout : kRelayouts) {
      const std::string trail = std::string(look.name) + ", " + std::string(relayout.name);
      SCOPED_TRACE(trail);
      const std::string layout = placeholder_with_body_pr(
          "2", R"(<p:ph type="title"/>)", "<a:bodyPr/>",
          "<a:lstStyle><a:lvl1pPr><a:defRPr>" + std::string(look.defaults) +
              "</a:defRPr></a:lvl1pPr></a:lstStyle><a:p><a:endParaRPr/></a:p>") +
                                 placeholder_sp("3", R"(<p:ph idx="1"/>)");
      const std::string title = placeholder_with_body_pr(
          "2", R"(<p:ph type="title"/>)", "<a:bodyPr/>",
          R"(<a:lstStyle/><a:p><a:r><a:rPr lang="en-US">)" + std::string(look.defaults) +
              R"(</a:rPr><a:t>Stated</a:t></a:r><a:r><a:rPr lang="en-US" b="1"/><a:t>Plain</a:t></a:r></a:p>)");
      Session session = open(deck_of({{"Title Slide", layout}, {"Plain", kContentTree}}, title));
      const json::Value before = snapshot_deck(session);
      const std::string stated = stated_value_shown_at(before, "Sta", look.run_key, look.style_key);
      for (const char* at : {"3", "12"}) {
        take(session, "text_splice",
             std::string(R"({"slideId":"slide1","elementId":"slide1-2","at":)") + at + R"(,"remove":0,"insert":"!"})");
      }
      take(session, std::string(relayout.op), with_ids(relayout.params, before));
      EXPECT_EQ(stated_value_shown_at(snapshot_deck(session), "ted", look.run_key, look.style_key), stated);
      expect_save_keeps_deck(session, trail);
    }
  }
}

}  // namespace
}  // namespace slides::cli
