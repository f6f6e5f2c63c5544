// One normal form of a deck snapshot, for comparing what a session shows with
// what a saved deck reads back.
//
// Two snapshots that draw the same slides and keep the same settings can still
// differ in form: a look that every run of a text shares may sit in the runs
// or in the text's style; a layout without a name reads back named by its id;
// ids that a save writes afresh (sections, comments, replies, animations,
// caption tracks, a diagram's inner shapes) come back different; a frame's
// default name reads back as its title. normal_form() maps each such pair of
// forms onto one, so that whatever still differs after it is a real
// difference: something drawn, kept or linked differently.
#pragma once

#include "base/json/value.h"

namespace slides::cli::roundtrip {

// The deck in normal form (made of the value given, which a caller that needs
// it no longer may move in).
json::Value normal_form(json::Value deck);

}  // namespace slides::cli::roundtrip
