// What a text's own markup states of its looks (its record), and how the
// looks it states and those it shows of its binding fare when its binding
// changes: a stated look stays, one it shows of the old binding takes the new
// binding's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "document/binding.h"
#include "document/follow.h"
#include "model/deck.h"

namespace slides::document {

// What a text's own markup states of its looks beside its typeface and
// colour, by its record, and an edit's setting (`stated`) or clearing of one.
inline model::StatedLooks stated_looks(const model::TextElement& element) {
  return element.provenance->stated.looks;
}
void record_stated_look(model::TextElement& element, model::TextLook look, bool stated);

// A look of a slide placeholder on a new binding: one its markup states
// (`stated`, by its record) stays, and so does one other than its old binding
// gave (`was`: set in the session, or on an element made here); one that
// shows the old binding's is what the new one gives, `now`.
template <class T>
void follow_unstated(T& value, const T& was, const T& now, bool stated) {
  if (!stated) follow_change(value, was, now);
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
// Its bold, italic and capitals alone, so: for a placeholder of a kind a
// relayout keeps as it stands (a slide number, date or footer), whose size
// stays.
void follow_letter_flags(model::TextStyle& out, const model::TextStyle& own, const model::TextStyle& was,
                         const model::TextStyle& now, const model::StatedLooks& stated, bool letters);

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

// A text element without runs whose style font differs from `font` gets one
// run over its whole text carrying its own font.
void pin_text_font(model::TextElement& element, std::string_view font);

// The typeface a text's style reference gives it on a slide of the layout:
// the theme font the reference names (`StatedText::referenceFont`), which
// goes with its markup; none where the reference names none.
std::optional<std::string> referenced_font(const model::Deck& deck, std::string_view layout_id,
                                           const model::TextElement& element);

// The typeface of a placeholder's style on its new layout, by what its own
// markup states of it (StatedText): a typeface stated by value stays,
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
