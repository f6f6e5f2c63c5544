// What a slide placeholder binds to on its layout and master, as a package
// read binds it: the layout's placeholder, the master's of its kind, the
// master's text style for its kind, or a placeholder shape of the layout's
// part that the list leaves out; where a read places it, and what a layout
// placeholder shows of its master as a read gives it back.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "model/deck.h"
#include "model/placeholder_binding.h"

namespace slides::document {

// A text element's placeholder: its slide's layout, its idx (0 when none) and kind.
struct PlaceholderRef {
  std::string_view layoutId;
  uint32_t idx = 0;
  std::optional<model::PlaceholderKind> kind;
};

// A reference resolved against the deck once (document/resolved_binding.h).
class ResolvedBinding;

// The idx a placeholder without one of its own is looked up by: it binds by
// kind alone.
inline constexpr uint32_t kNoIdx = 4294967295U;

// The look of a kind among looks kept by kind; null when there is none.
const model::PassedOnLook* look_of_kind(const model::KindLooks& looks, model::PlaceholderKind kind);

// What a placeholder of (idx, kind) binds to on the layout's and the
// master's lists (either may be null), as a read binds it
// (model::bind_on_parts). A placeholder shape the layout's list leaves out
// that holds the idx binds it on the layout, as a read does: the layout's
// list then binds none.
model::PartsBinding<model::Placeholder> parts_binding(const model::Layout* layout, const model::Master* master,
                                                      uint32_t idx, model::PlaceholderKind kind);

// How a package read binds a slide placeholder of (idx, kind) on the layout:
// the layout's placeholder of its idx, else the only one of its kind (among
// several the one whose idx is its own), then the master's of its kind
// likewise. Where several are equally bound nothing is (`ambiguous`); `box`
// when one bound gives the placeholder a box, `at` that box. `unlisted` when
// its idx is that of a placeholder shape of the layout's part that is no
// placeholder of the list (a chart or table placeholder): a read binds it
// there, and takes that shape's box (`at`, where it has one) and looks, which
// the deck does not list.
struct ReadPlacement {
  bool box = false;
  bool ambiguous = false;
  std::optional<model::Transform> at;
  bool unlisted = false;
};
ReadPlacement read_placement(const model::Deck& deck, std::string_view layout_id, uint32_t idx,
                             model::PlaceholderKind kind);
ReadPlacement read_placement(const ResolvedBinding& at);
// The placeholder shape of the layout's part that the list leaves out and a
// read binds a placeholder of the idx to; none where there is none.
const model::HeldPlaceholder* held_placeholder(const model::Deck& deck, std::string_view layout_id, uint32_t idx);
const model::HeldPlaceholder* held_placeholder(const model::Layout& layout, uint32_t idx);

// The layout placeholder a slide placeholder binds to, as a package read binds
// it (model::bind_in_list): the one with its idx (of its kind where several
// share the idx, else the first whatever its kind), else the only one of its
// kind or among several the one whose idx is its own; none where several are
// equally bound or the idx is that of a placeholder shape the list leaves out.
const model::Placeholder* layout_placeholder_of(const model::Layout& layout, uint32_t idx, model::PlaceholderKind kind);

// The master's placeholder of a kind as a layout placeholder descends from it:
// the only one of the kind, or among several the only one without idx; where
// the master holds none of the kind, likewise the one of the kind standing in
// for it (a subtitle's body, pptx::master_stand_in_kind).
const model::Placeholder* master_placeholder_of_kind(const model::Master& master, model::PlaceholderKind kind);

// The master's text style of a placeholder kind as a package reads it: title,
// body for subtitles and bodies, other for the rest.
const std::vector<model::LevelStyle>& master_text_style_of(const model::Master& master, model::PlaceholderKind kind);

// The level style lists a slide placeholder of the reference binds to, in
// the chain a read takes them in (model::LevelChain): its layout
// placeholder's (or the held shape's of its idx), the master placeholder's of
// its kind, the master's text style for its kind; null where there is none
// (all of them without the layout or a kind). The records keep the element's
// own list style and the presentation's default text style in other forms,
// so those links stay null.
using LevelLists = model::LevelChain<std::vector<model::LevelStyle>>;
LevelLists binding_level_lists(const model::Deck& deck, const PlaceholderRef& ref);
LevelLists binding_level_lists(const ResolvedBinding& at);

std::optional<model::LevelStyle> first_level_style(const std::vector<model::LevelStyle>& levels);

// The list levels (bit i for level i) at which what a slide placeholder of
// the reference binds to draws right to left the paragraphs that state no
// direction: at each level the direction of the nearest that states one of
// its layout placeholder (or the held shape of its idx), the master's
// placeholder of its kind, the master's text style for its kind and the
// presentation's default text style; none where it binds ambiguously. Of a
// text box (a reference without a kind), the default text style's.
uint16_t binding_right_to_left(const ResolvedBinding& at);
// Those of a text element: its own list style's (as read) over `beneath`,
// what its binding gives; on a slide of the layout.
uint16_t element_right_to_left(const model::TextElement& element, uint16_t beneath);
uint16_t element_right_to_left(const model::Deck& deck, std::string_view layout_id, const model::TextElement& element);

// A text's paragraphs that showed the direction their level drew by `was` show
// the one it draws by `now` (a paragraph that showed another keeps it, as its
// saved markup states it, and so does one whose markup as read states its
// own): where what the text binds to changed.
void follow_level_directions(model::TextElement& element, uint16_t was, uint16_t now);
// Its paragraphs, stating no direction, show the one their level draws by `levels`.
void show_level_directions(model::TextElement& element, uint16_t levels);
// The same for paragraphs whose list level changed from what `before` gave
// them, the text's levels drawing by `levels`: a paragraph whose markup as
// read states its direction keeps it.
void follow_paragraph_levels(model::TextElement& element, const std::vector<model::ParagraphFormat>& before,
                             uint16_t levels);

// The alignment each list level of what a slide placeholder of the
// reference binds to gives the paragraphs that state none, where one of the
// lists of its chain (as for binding_right_to_left) states it, the text
// styles' alone where it binds ambiguously; of a text box the default text
// style's.
model::LevelAligns binding_level_aligns(const ResolvedBinding& at);
// Those of a text element: its own list style's (as read) over `beneath`.
model::LevelAligns element_level_aligns(const model::TextElement& element, const model::LevelAligns& beneath);
model::LevelAligns element_level_aligns(const model::Deck& deck, std::string_view layout_id,
                                        const model::TextElement& element);
// A text's paragraphs of a deeper level that showed the alignment their
// level drew by `was` (the text aligned `old_align` where they showed their
// own) show the one it draws by `now`; the others keep what they showed, and
// so does one whose markup as read states its own: where what the text binds
// to changed. The first level's follow the text's alignment.
void follow_level_aligns(model::TextElement& element, model::ParagraphAlign old_align, const model::LevelAligns& was,
                         const model::LevelAligns& now);
// Its paragraphs of a deeper level, showing the text's alignment, show the one their level draws by `levels`.
void show_level_aligns(model::TextElement& element, const model::LevelAligns& levels);
// The same for paragraphs of any level whose list level changed from what
// `before` (the text aligned `before_align`) gave them and that showed their
// old level's alignment: a paragraph whose markup as read states its
// alignment keeps it.
void follow_paragraph_level_aligns(model::TextElement& element, const std::vector<model::ParagraphFormat>& before,
                                   model::ParagraphAlign before_align, const model::LevelAligns& levels);

// The size the placeholders a slide placeholder of the reference (which has
// a kind) binds to give it: its layout placeholder's, else the master's
// placeholder of its kind's, else for a subtitle the master's first body
// placeholder's; none without the layout.
std::optional<double> resolved_font_size(const model::Layout* layout, const model::Master* master,
                                         const PlaceholderRef& ref);

// Whether the layout holds a placeholder an element of (idx, kind) still
// answers to: one of its kind (idx 0 goes by kind alone), or one with its idx.
bool layout_answers(const model::Layout* layout, uint32_t idx, model::PlaceholderKind kind);

// A layout or master placeholder as a package read gives it back: without a
// size or alignment of its own it shows those of the level-1 text style of
// its master for its kind (title; body and subtitle; every other kind).
void fill_master_text_look(model::Placeholder& placeholder, const model::Master& master);

// A subtitle of a layout without a size of its own, on a master whose
// subtitle gives no size (or that holds neither a subtitle nor a body it binds
// to in its place), shows on its slides the size of the master's first body
// placeholder; a package read then gives such a subtitle nothing of that body
// placeholder, so the layout takes that size as its own and its saved part
// states it. Any other placeholder is left as it is.
void fill_unbound_subtitle_size(model::Placeholder& placeholder, const model::Master& master);

// A layout placeholder without a size or alignment of its own takes those a
// slide placeholder bound to it would show: its master placeholder's (the one
// it binds to by kind), else the level-1 text style of its master for its kind,
// else for a subtitle `fill_unbound_subtitle_size`.
void fill_layout_placeholder_look(model::Placeholder& placeholder, const model::Master& master);

}  // namespace slides::document
