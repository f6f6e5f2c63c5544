// Comparisons of whole layouts and masters, elements included. They are kept
// in one file of their own: comparing element lists is heavy to compile.
#pragma once

#include "model/deck.h"

namespace slides::pptx {

bool layouts_equal(const model::Layout& a, const model::Layout& b);
bool masters_equal(const model::Master& a, const model::Master& b);

// Equal once name, placeholders, background (colour, gradient, picture) and
// colour map are set aside on both sides: a layout's part is patched for those.
bool layouts_core_equal(const model::Layout& a, const model::Layout& b);

}  // namespace slides::pptx
