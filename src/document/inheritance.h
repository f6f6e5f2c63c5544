// What a slide placeholder inherits from its layout, master and theme: the
// colour mapping in force, the box, alignment and anchor, and the text style
// (font family, size, colour, bold, italic, caps). All read the deck and
// allocate their results; none fails: a missing source moves on to the next.
//
// Each job has its header; this one gathers them:
// - binding.h: what a placeholder binds to on its layout and master;
// - passed_on_look.h: what that binding passes on;
// - designed_looks.h: the theme design's look where no package passes one on;
// - resolved_style.h: the style a text resolves to, and all a binding gives;
// - placeholder_ink.h: colour maps, and the colour shown through them;
// - placeholder_boxes.h: inherited boxes, and boxes and outlines made own;
// - stated_looks.h: what markup states, kept or followed on a new binding;
// - run_level_flags.h: the flags list levels give runs;
// - new_text_looks.h: the look of text typed into a shape.
#pragma once

#include "document/binding.h"
#include "document/designed_looks.h"
#include "document/new_text_looks.h"
#include "document/passed_on_look.h"
#include "document/placeholder_boxes.h"
#include "document/placeholder_ink.h"
#include "document/resolved_style.h"
#include "document/run_level_flags.h"
#include "document/stated_looks.h"
