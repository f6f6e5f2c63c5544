// The decks and helpers of the layout save tests (save_reopen_layouts_*):
// small decks whose master has a title and a body placeholder and whose
// layouts are given case by case, sessions on them, and the fields of the
// elements a session shows and a saved deck reads back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/value.h"
#include "cli/session.h"
#include "opc/package.h"

namespace slides::cli::layout_reopen {

// A p:spPr holding only a box: its offset and size in EMU.
std::string box(int64_t x, int64_t y, int64_t cx, int64_t cy);

// The boxes of the master's title and body placeholders.
extern const std::string kTitleBox;
extern const std::string kBodyBox;

// One paragraph of text in a placeholder's body, with its run properties.
std::string text_body(std::string_view text, std::string_view run_props = R"(<a:rPr lang="en-US"/>)");

// A deck whose master has a title and a body placeholder (idx 1) and the text
// styles given, with one layout per entry (its name, its shape tree, the inside
// of its p:clrMapOvr) and one slide on the first layout holding `tree`.
struct Layout {
  std::string name;
  std::string tree;
  std::string color_map = "<a:masterClrMapping/>";
};

std::string deck_of(const std::vector<Layout>& layouts, const std::string& tree,
                    const std::string& text_styles = "<p:titleStyle/><p:bodyStyle/><p:otherStyle/>",
                    const std::string& master_tree = "");

// A session on the package (a test failure where it does not open).
Session open(const std::string& bytes);

// The deck a save of the session reads back as.
json::Value saved_deck(Session& session);

// The id of the deck's layout at that position.
std::string layout_id(const json::Value& deck, size_t i);

// The elements of the deck's slide at that position.
const json::Array& elements_of(const json::Value& deck, size_t slide);

// One field of an element (by position) as compact JSON; "-" where absent.
std::string field(const json::Value& deck, size_t slide, size_t element, std::string_view key);

// Each of the fields of each of the elements of the first slide is the same in both decks.
void expect_same_fields(const json::Value& expected, const json::Value& actual, std::initializer_list<size_t> elements,
                        std::initializer_list<std::string_view> keys);

// A colour map override that swaps light and dark.
extern const std::string kDarkMap;

// A layout's shape tree: a title and a body placeholder (idx 1).
extern const std::string kContentTree;

// The deck opened with its slide on a dark colour map of its own.
Session open_on_dark_slide(const std::string& bytes);

// The parts of the package a save of the session writes.
opc::Package saved_package(Session& session);

// The text of a part of the package a save of the session writes.
std::string saved_part(Session& session, const std::string& part);

// A placeholder shape whose a:bodyPr is given.
std::string placeholder_with_body_pr(std::string_view id, std::string_view ph, std::string_view body_pr,
                                     std::string_view body, std::string_view sp_pr = "<p:spPr/>");

// The bold, capitals, underline and kind of underline of the first run of
// the first slide's first element (its title), as compact JSON in that order
// ("-" for one it does not state); "-" where it has no run.
std::string title_run(const json::Value& deck);

// A title placeholder whose first list level has the attributes and the
// a:defRPr given.
std::string styled_title(std::string_view default_run_properties, std::string_view level_attributes = "");

}  // namespace slides::cli::layout_reopen
