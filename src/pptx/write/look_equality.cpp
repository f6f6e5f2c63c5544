#include "pptx/write/look_equality.h"

namespace slides::pptx {

namespace {

model::Layout without_patchable(model::Layout layout) {
  layout.name.clear();
  layout.placeholders.clear();
  layout.background.reset();
  layout.backgroundGradient.reset();
  layout.backgroundPicture.reset();
  layout.colorMap.reset();
  return layout;
}

}  // namespace

bool layouts_equal(const model::Layout& a, const model::Layout& b) { return a == b; }

bool masters_equal(const model::Master& a, const model::Master& b) { return a == b; }

bool layouts_core_equal(const model::Layout& a, const model::Layout& b) {
  // Equal layouts are equal in their core too, and are told so without copies.
  return a == b || without_patchable(a) == without_patchable(b);
}

}  // namespace slides::pptx
