// The bold, italic, capitals and underline that list levels give a text's
// runs stating none of their own, as a read pins them, and how the runs
// follow when their level or their binding changes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "document/binding.h"
#include "model/deck.h"

namespace slides::document {

// What the level styles a placeholder of the reference binds to give the runs
// of each paragraph level: bold, italic, capitals and underline, as a read
// takes them.
using BindingFlags = std::array<model::TextRun, 9>;
BindingFlags binding_flags(const model::Deck& deck, const PlaceholderRef& ref);
BindingFlags binding_flags(const ResolvedBinding& at);

// A placeholder's runs on a new binding: bold, italic and capitals that the
// element's own list style over the level styles of the old binding (the
// layout's placeholder, the master's of its kind and the master's text
// style) pinned on runs stating none of their own, as a read pins them
// (judged against the element's style before, `old_style`), become what its
// own list style over the new binding's gives at that level, pinned as a read
// pins it whatever the element's style shows (an empty text's style shows
// what it can); so does an underline, with the kind of line the new level
// names. A flag the element states (by its
// record) stays as it is.
void rebase_pinned_run_flags(model::TextElement& element, const model::TextStyle& old_style,
                             const model::Deck& old_deck, const PlaceholderRef& old_ref, const model::Deck& new_deck,
                             const PlaceholderRef& new_ref);

// The same with the old and the new binding's level flags given.
void rebase_pinned_run_flags(model::TextElement& element, const model::TextStyle& old_style,
                             const BindingFlags& old_bound, const BindingFlags& new_bound);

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
// paragraph, whatever the element's style shows, as the text reads back from a
// package (a read pins them on the runs even where the style shows them too);
// an empty text leaves to its style what that shows, and where it keeps a run
// that says something (an underline, say), that run takes all its level
// gives, whatever the style shows, as a read of the end gives it.
void pin_level_flags(model::TextElement& element, const model::Deck& deck, const PlaceholderRef& ref);
void pin_level_flags(model::TextElement& element, const BindingFlags& flags);

// One piece of a run whose paragraph's list level (or what the level gives)
// changed: the bold, italic, capitals and underline it showed of what the
// level it showed gave (`from`, as level_run_defaults gives a level, under
// the element's style then, `old_style`) become what `to` gives, under the
// element's style `style`, as a read of the saved text pins them on the run,
// whatever the style shows; a flag its runs state (`stated`) stays.
void follow_level_flags(model::TextRun& piece, const model::TextRun& from, const model::TextRun& to,
                        const model::TextStyle& old_style, const model::TextStyle& style,
                        const model::StatedLooks& stated);
// What each of the nine list levels gives the element's runs that state no
// bold, italic, capitals or underline of their own (level 1 first): what the
// element's read found there (the stated.levelFlags of its provenance), then for a
// placeholder what its binding's level styles give.
std::vector<model::TextRun> level_run_defaults(const model::TextElement& element, const model::Deck& deck,
                                               const PlaceholderRef& ref);

// The list levels (level 1 first) at which the level styles of the
// placeholder's binding make runs stating none of their own bold, italic,
// underlined or in capitals while some of the element's characters at that
// level show them off: a text that keeps a look of its own (a pasted one)
// states them off there. Where it binds to a layout's placeholder shape of
// another kind (or to one the list leaves out, a content placeholder),
// readers part on whether the master's placeholder and text style beneath
// that shape are of the text's kind or of the shape's: what either gives
// counts.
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

}  // namespace slides::document
