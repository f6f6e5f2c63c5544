/*
 * Builds the fallback outline and tests recolourings for emptiness.
 */
#include "model/fill.h"

namespace slides::model {

ShapeLine default_outline() { return ShapeLine{"dk1", 9525, "solid"}; }

bool picture_recolor_is_empty(const PictureRecolor& recolor) {
  // Presence counts, not value: brightness set to 0.0 makes this false.
  return !recolor.grayscale && !recolor.duotone && !recolor.brightness && !recolor.contrast &&
         !recolor.colorChange;
}

}  // namespace slides::model
