// What a slide placeholder's binding passes on to it (model::PassedOnLook):
// its layout's placeholder, a placeholder shape the layout's list leaves out,
// the master's placeholder of its kind or the master's text style, as a read
// of the parts works it out.
#pragma once

#include <optional>
#include <string_view>

#include "document/binding.h"
#include "document/resolved_binding.h"
#include "model/deck.h"

namespace slides::document {

// Whether a layout or master placeholder still passes on what the source of
// its part works out (what a read gave it, or the reader worked out again
// after an edit), not looks edited here.
inline bool passes_on_its_source_look(const model::Placeholder& placeholder) {
  const model::PassedOnAs& as = placeholder.provenance->passedOnAs;
  return as.source && placeholder.provenance->passedOn &&
         *placeholder.provenance->passedOn == as.source->own_look(as.index);
}

// What a slide placeholder of the reference is passed on, bound as a package
// binds it: the layout's placeholder (one made here passes on what a read of
// its part as a save writes it gives: its own settings and the colour the part
// states over its master's placeholder or text style of the kind) or
// placeholder shape its list leaves out, else the master's placeholder of the
// kind. None when neither has a look.
//
// `designed` says whether the parts a design made pass on looks of their
// own. With `DesignedParts::PassOnNothing`, a placeholder a design made (and
// the text styles of a master a design made) passes on nothing of its own,
// whatever looks it is given: what its binding passes on beneath it, which
// the writer of a designed part asks for, since the part states the design's
// look in their place.
enum class DesignedParts { PassOnTheirLooks, PassOnNothing };
std::optional<model::PassedOnLook> passed_on_look(const model::Deck& deck, const PlaceholderRef& ref,
                                                  DesignedParts designed = DesignedParts::PassOnTheirLooks);
std::optional<model::PassedOnLook> passed_on_look(const ResolvedBinding& at,
                                                  DesignedParts designed = DesignedParts::PassOnTheirLooks);

// The text colour tx1 that the master's text styles name, through the colour
// map in force on the layout's slides.
model::ThemeColorRef text_color_ref(const model::Deck& deck, std::string_view layout_id);
// The same given the colour map in force on the layout's slides.
model::ThemeColorRef text_color_ref(const model::ColorMapping& layout_map);

}  // namespace slides::document
