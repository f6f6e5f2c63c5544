// The look text typed into a shape or an empty placeholder takes, as a read
// of the saved shape gives it.
#pragma once

#include "document/text_runs.h"
#include "model/deck.h"

namespace slides::document {

// Text put into a drawn shape that held none, or an empty run that gives its
// end of paragraph a look, shows the colour and typeface its own list style
// or its style's font reference give, and the bold and italic the
// presentation's default text style turns on at its first level, as a read of
// the saved shape gives them: its runs state them, a theme colour or font as
// the slide's theme and colour map now give it. Text put into an empty slide
// placeholder without a run takes the bold, italic, capitals and underline
// its binding's level styles give (`pin_level_flags`), as a read of the saved
// text pins them. Runs an edit carried into a paragraph of another list
// level show what that level draws (follow_carried_levels; `ends`, where
// given, what the edit left as it was). `before` is the element as it was;
// anything else is left as it is.
void show_new_shape_text_as_read(const model::Deck& deck, const model::Slide& slide, const model::Element& before,
                                 model::Element& after, const CarriedEnds* ends = nullptr);
// A drawn shape without text or a text body that takes body settings is
// saved with an empty text body, whose paragraph a read gives the look text
// typed into it would take (its font reference's): it shows that look as its
// one empty run, as a read does.
void show_new_text_body_as_read(const model::Deck& deck, const model::Slide& slide, const model::Element& before,
                                model::Element& after);

}  // namespace slides::document
