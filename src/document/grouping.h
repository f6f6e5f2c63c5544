// Grouping of slide elements. A group has no record of its own: it is the
// group id its members share.
#pragma once

#include <string_view>

#include "base/json/value.h"
#include "document/core_document.h"
#include "document/operations.h"
#include "model/slide.h"

namespace slides::document {

struct ElementGroupParams {
  Param slideId, elementIds;
};
inline auto describe(model::Tag<ElementGroupParams>) {
  return model::record<ElementGroupParams>("ElementGroupParams", model::field("slideId", &ElementGroupParams::slideId),
                         model::field("elementIds", &ElementGroupParams::elementIds));
}
struct ElementUngroupParams {
  Param slideId, groupId;
};
inline auto describe(model::Tag<ElementUngroupParams>) {
  return model::record<ElementUngroupParams>("ElementUngroupParams", model::field("slideId", &ElementUngroupParams::slideId),
                         model::field("groupId", &ElementUngroupParams::groupId));
}

DocResult<json::Object> handle_element_group(CoreDocument& document, const ElementGroupParams& params);
DocResult<json::Object> handle_element_ungroup(CoreDocument& document, const ElementUngroupParams& params);

// Whether an element of the slide has this id, or carries it as its group id.
bool slide_has_element(const model::Slide& slide, std::string_view id);
// Keeps only the animations whose element, and trigger element when set, are still on the slide.
void drop_orphan_animations(model::Slide& slide);

}  // namespace slides::document
