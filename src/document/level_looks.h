// What each list level of a text draws of its letters' size, typeface and
// colour for runs that state none of their own, and the runs of a text that
// show what their level drew following what it draws now: where a paragraph
// changes list level, or the text is bound anew.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "document/binding.h"
#include "document/resolved_binding.h"
#include "document/text_runs.h"
#include "model/deck.h"
#include "model/element.h"

namespace slides::document {

// What each of the nine levels draws for a placeholder bound so, beneath what
// its own list style states: what the binding passes on there, then the
// presentation's default text style, else the default size, the theme's
// heading font (a title's) or body font and the text colour tx1; under the
// theme of the layout's master and the colour map in force on the slide.
model::LevelLooks binding_level_looks(const model::Deck& deck, const PlaceholderRef& ref,
                                      const std::optional<model::ColorMapping>& slide_map);
model::LevelLooks binding_level_looks(const ResolvedBinding& at, const std::optional<model::ColorMapping>& slide_map);

// What each of the nine levels draws for the element's runs: its own list
// style (its provenance's stated.ownLevels) over `beneath` (binding_level_looks for a
// placeholder; for a text box the presentation's default text style's),
// under the theme of the layout's master and the colour map in force on the
// slide.
model::LevelLooks element_level_looks(const model::TextElement& element, const model::Deck& deck,
                                      std::string_view layout_id, const std::optional<model::ColorMapping>& slide_map);
model::LevelLooks element_level_looks(const model::TextElement& element, const model::LevelLooks& beneath,
                                      const model::Deck& deck, std::string_view layout_id,
                                      const std::optional<model::ColorMapping>& slide_map);

// The same under the theme and colour map given.
model::LevelLooks element_level_looks(const model::TextElement& element, const model::LevelLooks& beneath,
                                      const model::Theme& theme, const model::ColorMapping& mapping);

// A key that tells bindings and slide colour maps apart, for what is made once
// for each of them: put in `key` in place of what it held.
void binding_key(std::string& key, const PlaceholderRef& ref, const std::optional<model::ColorMapping>& slide_map);

// binding_level_looks of the placeholders of one state of a deck, made once
// for each binding and slide colour map: the many slides of a long deck are
// bound to few. Kept no longer than the deck stays as it is.
class BindingLevelLooks {
 public:
  const model::LevelLooks& of(const ResolvedBinding& at, const std::optional<model::ColorMapping>& slide_map);

 private:
  std::unordered_map<std::string, model::LevelLooks> made_;
  std::string key_;
};

// element_level_looks of a slide's text, with what its binding gives from `bindings`.
model::LevelLooks element_level_looks(const model::TextElement& element, const model::Deck& deck,
                                      std::string_view layout_id, const std::optional<model::ColorMapping>& slide_map,
                                      BindingLevelLooks& bindings);

// The same for a text that is no placeholder, under the theme and colour map
// of the tree it lies in (a layout's or master's own text box, say).
model::LevelLooks element_level_looks(const model::TextElement& element, const model::Deck& deck,
                                      const model::Theme& theme, const model::ColorMapping& mapping);

// Whether any paragraph of the text can show a look of its level other than
// its style's: one below the first level, or a list style of its own.
bool may_show_level_looks(const model::TextElement& element);
// Whether an empty text's paragraph end can show a look its first level
// draws other than its style's: it has a list style of its own.
bool end_may_show_level_looks(const model::TextElement& element);

// What a run stating nothing shows in each paragraph of the text (one per
// paragraph, pptx::shown_level_look): of the nine drawn `levels` and what its
// own list style states (`own`), under the element's style `style`.
std::vector<model::LevelLook> shown_level_looks(const model::LevelLooks& levels, const model::LevelLooks& own,
                                                std::string_view text,
                                                const std::vector<model::ParagraphFormat>& paragraphs,
                                                const model::TextStyle& style);
// The same for an element's own text and list style.
std::vector<model::LevelLook> shown_level_looks(const model::LevelLooks& levels, const model::TextElement& element,
                                                const model::TextStyle& style);

// Runs that show the size, typeface or colour a run stating nothing showed
// in their paragraph (`was`, shown_level_looks under the element's style
// then, `old_style`) show what it shows now (`now`), left to the element's
// style where that shows it; a run showing another keeps it.
// An empty text's paragraph end, which shows no letters, keeps what it
// shows unless `with_empty_end`.
void follow_level_looks(model::TextElement& element, const std::vector<model::LevelLook>& was,
                        const std::vector<model::LevelLook>& now, const model::TextStyle& old_style,
                        bool with_empty_end = false);

// The runs of paragraphs whose list level changed from the one the text
// `before` gives them take what the new level draws where they showed what
// the old one drew, and so do their bold, italic, capitals and underline
// (follow_level_flags): a flag the runs state stays; so does a size, typeface
// or colour every run of the markup states (its stated looks), and one the
// runs as read state where their style shows it (its provenance's
// stated.runLooks).
void follow_level_look_changes(model::TextElement& element, const model::TextElement& before,
                               const model::Deck& deck, std::string_view layout_id,
                               const std::optional<model::ColorMapping>& slide_map);

// Runs an edit of the text carried from a paragraph of another list level
// (its unchanged beginning or end, or the look of the unit before the change
// given to what is typed, as remap_runs carries them) show the size,
// typeface, colour and flags their new level draws where they showed what the
// old one drew. `before` is the text as it was; `ends`, where given, what the
// edit left as it was (else the longest ends the two texts share).
void follow_carried_levels(model::TextElement& element, const model::TextElement& before, const model::Deck& deck,
                           std::string_view layout_id, const std::optional<model::ColorMapping>& slide_map,
                           const CarriedEnds* ends = nullptr);

// Runs that state no look of their own (made bare, say) show the size,
// typeface, colour and opacity their paragraph's level draws where that is
// other than the element's style: for a text whose levels a read worked out.
void show_level_looks(model::TextElement& element, const model::Deck& deck, std::string_view layout_id,
                      const std::optional<model::ColorMapping>& slide_map);

// Runs that state no colour of their own (made bare, say) show the opacity
// their paragraph's level draws the style's colour with, which no style holds.
void show_level_opacity(model::TextElement& element, const model::Deck& deck, std::string_view layout_id,
                        const std::optional<model::ColorMapping>& slide_map);

// Whether the text and its runs are as read where some of its runs stated
// the size or, by value, the typeface or colour its style showed, or bold or
// italic (the stated.runLooks of its provenance).
bool shows_stated_run_looks_as_read(const model::TextElement& element);
// Those runs keep that size, typeface, colour, bold and italic, whatever the
// style and their level show now (its new binding's, theme's or list level's,
// say); for a text that showed them as read before the change
// (shows_stated_run_looks_as_read). The runs so kept are the ones the record
// holds from then on: the text still shows what its markup states, for the
// next change to keep. With the theme fonts the text is drawn in now
// (`fonts`), the runs that name a theme font their style or level drew show
// that theme font's typeface still, whatever font their level names now.
void keep_stated_run_looks(model::TextElement& element, const model::ThemeFonts* fonts = nullptr);

// What the runs of a text state by value, as read, of the typeface and the
// colour they still show (the record's ranges, reached through the text's
// origins where edits moved it from the text as read, typing say): such a
// run shows that face or colour following no theme font or colour, and the
// markup it stands on states it. Per byte of the text, the typeface and the
// colour (empty where no range states one). Taken before a change that moves
// what the style or levels show (a theme, a list level), and kept after it
// by keep_stated_run_values, on the same text: the pieces standing on those
// bytes show that face or colour by value again, whatever link their level
// or style gave them.
struct StatedRunValues {
  std::vector<std::optional<std::string>> fonts;
  std::vector<std::optional<std::string>> colors;
};
StatedRunValues stated_run_values(const model::TextElement& text);
void keep_stated_run_values(model::TextElement& element, const StatedRunValues& values);

// Runs stating none of a size, typeface or colour where a run stating
// nothing in their paragraph shows another than the element's style (`shown`,
// shown_level_looks) state the style's, so that a save writing them gives
// what the session shows. Where the style's typeface or colour is the text's
// own by value (`by_value`), a level that draws the same through a theme link
// draws another: a design would move it.
struct LooksByValue {
  bool font = false;
  bool color = false;
};
std::vector<model::TextRun> with_style_looks_stated(std::string_view text, std::vector<model::TextRun> runs,
                                                    const model::TextStyle& style,
                                                    const std::vector<model::LevelLook>& shown,
                                                    LooksByValue by_value = {});

}  // namespace slides::document
