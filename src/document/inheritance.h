// What a slide placeholder inherits from its layout, master and theme: the
// colour mapping in force, the box, alignment and anchor, and the text style
// (font family, size, colour, bold, italic, caps). All read the deck and
// allocate their results; none fails: a missing source moves on to the next.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/color_maps.h"
#include "catalogue/theme_catalogue.h"
#include "catalogue/theme_layouts.h"
#include "model/deck.h"

namespace slides::document {

// A text element's placeholder: its slide's layout, its idx (0 when none) and kind.
struct PlaceholderRef {
  std::string_view layoutId;
  uint32_t idx = 0;
  std::optional<model::PlaceholderKind> kind;
};

// The built-in design variant of a theme, or null.
const catalogue::DesignVariant* theme_design(const model::Theme& theme);

// The colour mappings in force come from the catalogue's one set of look-ups.
using catalogue::color_mapping_of;
using catalogue::design_title_look;
using catalogue::effective_color_map;
using catalogue::master_color_map;
// A layout's map for its part: its own or what it inherits, none when that
// equals its master's.
std::optional<model::ColorMapping> layout_own_color_map(const model::Deck& deck, const model::Layout& layout);

// The idx a placeholder without one of its own is looked up by: it binds by
// kind alone.
inline constexpr uint32_t kNoIdx = 4294967295U;

std::optional<model::Transform> inherited_placeholder_box(const model::Deck& deck, std::string_view layout_id,
                                                          uint32_t idx, model::PlaceholderKind kind);
std::pair<model::ParagraphAlign, model::TextAnchor> inherited_placeholder_look(const model::Deck& deck,
                                                                               const PlaceholderRef& ref);
std::string inherited_placeholder_string(const model::Deck& deck, std::string_view layout_id, uint32_t idx,
                                         model::PlaceholderKind kind);
std::string inherited_placeholder_font(const model::Deck& deck, std::string_view layout_id, uint32_t idx,
                                       model::PlaceholderKind kind);

// A colour with a theme link takes the colour of the link's slot under the
// mapping, and the link that slot; unchanged without a link or where the
// theme has no such slot.
void follow_theme_color(std::string& color, std::optional<model::ThemeColorRef>& link, const model::Theme& theme,
                        const model::ColorMapping& mapping);

// A text colour and the theme link a style keeps for it.
struct TextInk {
  std::string color;
  std::optional<model::ThemeColorRef> colorTheme;
};

// The colour a placeholder shows on a slide with a colour map of its own of
// the theme colour its binding passes on by a scheme name (tx1, bg1, ...):
// that name's slot under the slide's map, as a read of the slide resolves it.
// None where the link names no scheme colour or the theme has no such slot.
std::optional<TextInk> slide_mapped_ink(const model::ThemeColorRef& link, const model::Theme& theme,
                                        const model::ColorMapping& slide_map);

// The colour a slide placeholder bound by `ref` that shows the colour `shown`
// of its binding takes on a slide with the colour map `slide_map`, as
// follow_slide_color_map gives it; none where `shown` is not the binding's
// scheme colour.
std::optional<TextInk> slide_binding_ink(const model::Deck& deck, const PlaceholderRef& ref, std::string_view shown,
                                         const model::ColorMapping& slide_map);

// The colour and link a slide placeholder bound by `ref` shows as inherited,
// given what its binding resolves to (`resolved`): those, through the slide's
// own colour map `slide_map` where it has one, as slide_binding_ink gives them.
TextInk inherited_ink(const model::Deck& deck, const PlaceholderRef& ref, const model::TextStyle& resolved,
                      const std::optional<model::ColorMapping>& slide_map);

// Whether a layout or master placeholder still passes on what the source of
// its part works out (what a read gave it, or the reader worked out again
// after an edit), not looks edited here.
inline bool passes_on_as_read(const model::Placeholder& placeholder) {
  const model::PassedOnAs& as = placeholder.provenance->passedOnAs;
  return as.source && placeholder.provenance->passedOn &&
         *placeholder.provenance->passedOn == as.source->own_look(as.index);
}

// The look of a kind among looks kept by kind; null when there is none.
const model::PassedOnLook* look_of_kind(const model::KindLooks& looks, model::PlaceholderKind kind);

// What a slide placeholder of the reference is passed on, bound as a package
// binds it: the layout's placeholder (one made here passes on what a read of
// its part as a save writes it gives: its own settings and the colour the part
// states over its master's placeholder or text style of the kind) or
// placeholder shape its list leaves out, else the master's placeholder of the
// kind. None when neither has a look.
//
// With `LooksFrom::UndesignedParts`, a placeholder a design made passes on
// nothing of its own, whatever looks it is given: what its binding passes on
// beneath it, which the writer of a designed part asks for, since the part
// states the design's look in their place.
enum class LooksFrom { EveryPart, UndesignedParts };
std::optional<model::PassedOnLook> passed_on_look(const model::Deck& deck, const PlaceholderRef& ref,
                                                  LooksFrom from = LooksFrom::EveryPart);

// A placeholder on a slide with a colour map of its own shows the colour its
// binding passes on by a scheme name (tx1, bg1, ...) in the slot the slide's
// map gives that name, as a read of the slide resolves it; its style takes
// that colour where it shows the binding's and does not state its colour by
// value (its record); where nothing passes a look on, the text colour tx1
// does so. Nothing changes without a map. An empty one's paragraph end takes
// the flags its level gives, as pin_recoloured_paragraph_end pins them.
void follow_slide_color_map(model::TextElement& element, const model::Deck& deck, std::string_view layout_id,
                            const std::optional<model::ColorMapping>& slide_map);

// A placeholder's body properties when its binding passes on `now` instead of
// `was`: each property its markup states (by its record, `stated`) stays, and
// each other is what `now` passes on. Without a record (an element made here
// from a snapshot), each property it still shows of `was` follows `now`; one
// it set itself stays. Unchanged when either binding passes on no look.
std::optional<model::TextBody> rebased_body(const std::optional<model::TextBody>& own,
                                            const std::optional<model::PassedOnLook>& was,
                                            const std::optional<model::PassedOnLook>& now,
                                            const model::StatedLooks& stated);

// A placeholder's geometry and fill when its binding passes on `now` instead
// of `was`: where its markup states neither (by its record, `stated`; without
// one, where it shows what `was` passes on, which a package read gives it when
// its part states neither), it shows what `now` passes on, or none (a binding
// without a look passes on none); geometry or a fill of its own stays.
void rebase_visual(model::TextElement& element, const std::optional<model::PassedOnLook>& was,
                   const std::optional<model::PassedOnLook>& now, const model::StatedLooks& stated);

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
// The placeholder shape of the layout's part that the list leaves out and a
// read binds a placeholder of the idx to; none where there is none.
const model::HeldPlaceholder* held_placeholder(const model::Deck& deck, std::string_view layout_id, uint32_t idx);

// The texts of a slide that show a preset outline worked out for their
// layout's box (no text rectangle) while their layout does not pass that
// geometry on (they are bound to no placeholder, or their fill or geometry
// differs): the geometry is theirs in the file, and its outline that of their
// own box, with its text rectangle, as a read of the saved slide gives it.
void own_layout_outlines(const model::Deck& deck, model::Slide& slide);
// The same for one element of a slide on the layout given.
void own_layout_outline(const model::Deck& deck, std::string_view layout_id, model::Element& element);

// The placeholders of a slide brought in from elsewhere (another deck, other
// layouts) that show a box their layout here does not pass on: the box is
// theirs, no longer inherited, so that the slide draws it where it is shown.
// Their outlines as own_layout_outlines gives them.
void own_unpassed_boxes(const model::Deck& deck, model::Slide& slide);

// The layout placeholder a slide placeholder binds to, as a package read binds
// it (model::bind_in_list): the one with its idx whatever its kind, else the
// only one of its kind or among several the one whose idx is its own; none
// where several are equally bound or the idx is that of a placeholder shape
// the list leaves out.
const model::Placeholder* layout_placeholder_of(const model::Layout& layout, uint32_t idx, model::PlaceholderKind kind);

// The master's placeholder of a kind as a layout placeholder descends from it:
// the only one of the kind, or among several the only one without idx.
const model::Placeholder* master_placeholder_of_kind(const model::Master& master, model::PlaceholderKind kind);

// The master's text style of a placeholder kind as a package reads it: title,
// body for subtitles and bodies, other for the rest.
const std::vector<model::LevelStyle>& master_text_style_of(const model::Master& master, model::PlaceholderKind kind);

// The level style lists a slide placeholder of the reference binds to, nearest
// first: its layout placeholder's, the master placeholder's of its kind, the
// master's text style for its kind; null where there is none (all of them
// without the layout or a kind).
using LevelLists = std::array<const std::vector<model::LevelStyle>*, 3>;
LevelLists binding_level_lists(const model::Deck& deck, const PlaceholderRef& ref);

// A layout or master placeholder as a package read gives it back: without a
// size or alignment of its own it shows those of the level-1 text style of
// its master for its kind (title; body and subtitle; every other kind).
void fill_master_text_look(model::Placeholder& placeholder, const model::Master& master);

// A subtitle of a layout without a size of its own, on a master whose
// subtitle gives no size (or that holds none), shows on its slides the size of
// the master's first body placeholder; a package read gives such a subtitle
// nothing of the master's body placeholder, so the layout takes that size as
// its own and its saved part states it. Any other placeholder is left as it is.
void fill_unbound_subtitle_size(model::Placeholder& placeholder, const model::Master& master);

// A layout placeholder without a size or alignment of its own takes those a
// slide placeholder bound to it would show: its master placeholder's (the one
// it binds to by kind), else the level-1 text style of its master for its kind,
// else for a subtitle `fill_unbound_subtitle_size`.
void fill_layout_placeholder_look(model::Placeholder& placeholder, const model::Master& master);

// The colour the theme's design gives a placeholder of a layout, as a theme
// colour or a colour text: what a slide placeholder of a layout without a
// look of a package's shows, and what the layout's own list style states when
// it is written. None when the theme of the layout's master is no built-in design.
std::optional<catalogue::DesignInk> designed_placeholder_ink(const model::Deck& deck, const model::Layout& layout,
                                                             uint32_t idx, model::PlaceholderKind kind);
// The same for a placeholder of a master: what the master gives whatever the layout.
std::optional<catalogue::DesignInk> designed_master_placeholder_ink(const model::Deck& deck, const model::Master& master,
                                                                    model::PlaceholderKind kind);

// The look a text element shows for its placeholder reference. A reference
// without kind gives the look of a new text box: the body font of the theme of
// the deck's first master, the default size and the design's body text colour
// (the theme's dk1 for a theme that is no built-in design). `from` as for
// passed_on_look.
model::TextStyle resolve_text_style(const model::Deck& deck, const PlaceholderRef& ref,
                                    LooksFrom from = LooksFrom::EveryPart);

// The look a package read gives a text box that states nothing of its own
// under a theme and colour map: what the reader works out of the
// presentation's default text style (its first level's typeface, size,
// colour, flags and outline; the theme's body font, the default size and the
// text colour tx1 through the map where it states none).
model::TextStyle text_box_look(const model::Deck& deck, const model::Theme& theme, const model::ColorMapping& map);

// The colour of `text_box_look` on a slide of the layout: through the colour
// map in force on the slide (its own map, else its layout's), against the
// theme of the layout's master.
std::string text_box_color(const model::Deck& deck, std::string_view layout_id,
                           const std::optional<model::ColorMapping>& slide_map);
// The look a package read gives a text box on a slide of the layout that
// states nothing of its own: `text_box_look` under the theme of the layout's
// master and the colour map in force on the slide (its own map, else its
// layout's).
model::TextStyle text_box_style(const model::Deck& deck, std::string_view layout_id,
                                const std::optional<model::ColorMapping>& slide_map);
model::TextStyle text_box_style(const model::Deck& deck, const model::Slide& slide);
// Text put into a drawn shape that held none, or an empty run that gives its
// end of paragraph a look, shows the colour and typeface its own list style
// or its style's font reference give, and the bold and italic the
// presentation's default text style turns on at its first level, as a read of
// the saved shape gives them: its runs state them, a theme colour or font as
// the slide's theme and colour map now give it. Text put into an empty slide
// placeholder without a run takes the bold, italic, capitals and underline
// its binding's level styles give (`pin_level_flags`), as a read of the saved
// text pins them. Runs an edit carried into a paragraph of another list
// level show what that level draws (follow_carried_levels). `before` is the
// element as it was; anything else is left as it is.
void show_new_shape_text_as_read(const model::Deck& deck, const model::Slide& slide, const model::Element& before,
                                 model::Element& after);
// A drawn shape without text or a text body that takes body settings is
// saved with an empty text body, whose paragraph a read gives the look text
// typed into it would take (its font reference's): it shows that look as its
// one empty run, as a read does.
void show_new_text_body_as_read(const model::Deck& deck, const model::Slide& slide, const model::Element& before,
                                model::Element& after);

std::optional<model::LevelStyle> first_level_style(const std::vector<model::LevelStyle>& levels);

// A text element without runs whose style font differs from `font` gets one
// run over its whole text carrying its own font.
void pin_text_font(model::TextElement& element, std::string_view font);

// The typeface a text's style reference gives it on a slide of the layout:
// the theme font the reference names (`ThemeLookSources::styleFont`), which
// goes with its markup; none where the reference names none.
std::optional<std::string> referenced_font(const model::Deck& deck, std::string_view layout_id,
                                           const model::TextElement& element);

// What a text's own markup states of its looks beside its typeface and
// colour, by its record, and an edit's setting (`stated`) or clearing of one.
inline model::StatedLooks stated_looks(const model::TextElement& element) {
  return element.provenance->themeLooks.looks;
}
void record_stated_look(model::TextElement& element, model::StatedLook look, bool stated);

// A look of a slide placeholder on a new binding: one its markup states
// (`stated`, by its record) stays, and so does one other than its old binding
// gave (`was`: set in the session, or on an element made here); one that
// shows the old binding's is what the new one gives, `now`.
template <class T>
void follow_unstated(T& value, const T& was, const T& now, bool stated) {
  if (!stated && value == was) value = now;
}

// The size, bold, italic and capitals of a slide placeholder's letters and
// their gradient, outline and effects on a new binding, by `follow_unstated`:
// each becomes the element's own (`own`, `stated` its record) where it states
// it or shows other than the binding that gave `was`, else what the new one
// gives (`now`); `out` takes them, and keeps everything else. An empty text's
// paragraph end holds the flags it states, in its one run: its style states
// none (`letters` is false).
void follow_letter_looks(model::TextStyle& out, const model::TextStyle& own, const model::TextStyle& was,
                         const model::TextStyle& now, const model::StatedLooks& stated, bool letters);

// A placeholder's runs on a new binding: bold, italic and capitals that the
// element's own list style over the level styles of the old binding (the
// layout's placeholder, the master's of its kind and the master's text
// style) pinned on runs stating none of their own, as a read pins them
// (judged against the element's style before, `old_style`), become what its
// own list style over the new binding's gives at that level where the
// element's style does not show it already; so does an underline, with the
// kind of line the new level names. A flag the element states (by its
// record) stays as it is.
void rebase_pinned_run_flags(model::TextElement& element, const model::TextStyle& old_style,
                             const model::Deck& old_deck, const PlaceholderRef& old_ref, const model::Deck& new_deck,
                             const PlaceholderRef& new_ref);

// What the level styles a placeholder of the reference binds to give the runs
// of each paragraph level: bold, italic, capitals and underline, as a read
// takes them.
using BindingFlags = std::array<model::TextRun, 9>;
BindingFlags binding_flags(const model::Deck& deck, const PlaceholderRef& ref);

// The same with the old and the new binding's level flags given.
void rebase_pinned_run_flags(model::TextElement& element, const model::TextStyle& old_style,
                             const BindingFlags& old_bound, const BindingFlags& new_bound);

// Whether the layout holds a placeholder an element of (idx, kind) still
// answers to: one of its kind (idx 0 goes by kind alone), or one with its idx.
bool layout_answers(const model::Layout* layout, uint32_t idx, model::PlaceholderKind kind);

// What binding a placeholder element of the reference gives it, as far as
// binding it again moves it (reinherit_placeholder): whether its layout
// answers to it, the box it inherits and whether a read places it there
// (`placed`) or binds it to several placeholders none more than the others
// (`ambiguous`), the style it resolves to, the colour that shows through the
// slide's own colour map (`slide_map`), the flags each list level gives its
// runs, what the binding passes on, and the alignment and anchor it inherits.
// Kept where the element leaves a slide, so that it can be bound again where
// it comes back.
struct BindingLook {
  bool answered = false;
  std::optional<model::Transform> box;
  bool placed = false;
  bool ambiguous = false;
  model::TextStyle style;
  std::string ink;
  BindingFlags levelFlags;
  // What each list level draws of size, typeface and colour beneath the
  // element's own list style (binding_level_looks).
  model::LevelLooks levelLooks;
  std::optional<model::PassedOnLook> passedOn;
  model::ParagraphAlign align = model::ParagraphAlign::Left;
  model::TextAnchor anchor = model::TextAnchor::Top;
  bool operator==(const BindingLook&) const = default;
};
BindingLook binding_look(const model::Deck& deck, const PlaceholderRef& ref,
                         const std::optional<model::ColorMapping>& slide_map);

// An empty placeholder without a run whose colour its new binding changed
// from `old_style`'s: a save states the colour on its paragraph end, which a
// read gives the bold, italic, capitals and underline its level gives (the
// element's own list style over the binding's level styles), whatever the
// style shows; its one run takes them so. A flag the element states (by its
// record) is left as it is.
void pin_recoloured_paragraph_end(model::TextElement& element, const model::TextStyle& old_style,
                                  const model::Deck& deck, const PlaceholderRef& ref);

// Runs stating no bold, italic, capitals or underline (with its kind of line)
// of their own take what the level styles of the binding give their
// paragraph, where the element's style does not show it already (small
// capitals, a level whose flags are not the first level's), as the text reads
// back from a package; an empty text's paragraph end likewise, and where it
// keeps a run that says something (an underline, say), that run takes all its
// level gives, whatever the style shows, as a read of the end gives it.
void pin_level_flags(model::TextElement& element, const model::Deck& deck, const PlaceholderRef& ref);

// The runs of paragraphs whose list level changed from the one `old_paragraphs`
// gives them (the text unchanged): bold, italic, capitals and underline that
// the old level pinned on runs stating none of their own become what the new
// level gives, as a read of the saved text takes them. A level gives what the
// element's read found there (the levelFlags of its provenance), then for a
// placeholder what its binding's level styles give.
void follow_paragraph_levels(model::TextElement& element, const std::vector<model::ParagraphFormat>& old_paragraphs,
                             const model::Deck& deck, const PlaceholderRef& ref);
// One piece of such a run: what the level it showed (`from`, as
// level_run_defaults gives a level) gave becomes what `to` gives, under the
// element's style `style`; a flag its runs state (`stated`) stays.
void follow_level_flags(model::TextRun& piece, const model::TextRun& from, const model::TextRun& to,
                        const model::TextStyle& style, const model::StatedLooks& stated);
// What each of the nine list levels gives the element's runs that state no
// bold, italic, capitals or underline of their own (level 1 first), taken as
// `follow_paragraph_levels` takes it.
std::vector<model::TextRun> level_run_defaults(const model::TextElement& element, const model::Deck& deck,
                                               const PlaceholderRef& ref);

// The list levels (level 1 first) at which the level styles of the
// placeholder's binding make runs stating none of their own bold, italic,
// underlined or in capitals while some of the element's characters at that
// level show them off: a text that keeps a look of its own (a pasted one)
// states them off there.
struct LevelFlagsUnshown {
  std::array<bool, 9> bold{};
  std::array<bool, 9> italic{};
  std::array<bool, 9> underline{};
  std::array<bool, 9> caps{};
};
LevelFlagsUnshown level_flags_unshown(const model::TextElement& element, const model::Deck& deck,
                                      const PlaceholderRef& ref);

// The run defaults a read takes from the level styles of a placeholder's
// binding (per paragraph: bold, italic and capitals), re-based from the old
// binding to the new one: what repeats the old binding's level for the
// paragraph becomes the new binding's. `levels` holds each paragraph's level;
// the list grows to one entry per paragraph.
std::vector<model::TextRun> rebase_level_defaults(std::vector<model::TextRun> defaults,
                                                  const std::vector<uint8_t>& levels, const model::Deck& old_deck,
                                                  const PlaceholderRef& old_ref, const model::Deck& new_deck,
                                                  const PlaceholderRef& new_ref);

// The typeface of a placeholder's style on its new layout, by what its own
// markup states of it (ThemeLookSources): a typeface stated by value stays,
// a theme font stated is that font of the new layout's theme, and an
// inherited one is the new layout's `new_value`.
std::string keep_own_font_family(const model::Deck& deck, const model::TextElement& element,
                                 std::string_view new_layout_id, std::string new_value);

// The colour of a placeholder's style and its theme link, the pair taken
// together, on its new binding `now_ref` (resolving to `now`), by what its own
// markup states of it: a colour stated by value stays, a theme colour stated
// is that colour through the colour map in force there, and an inherited one
// is what the new binding gives it on its slide. `slide_map` is the slide's
// own colour map, through which a slide shows a scheme colour its binding
// passes on. A text box, and a gradient's colour, stay.
void keep_own_style_color_link(const model::Deck& deck, const model::TextElement& element,
                               const PlaceholderRef& now_ref, const model::TextStyle& now,
                               const std::optional<model::ColorMapping>& slide_map, model::TextStyle& out);

}  // namespace slides::document
