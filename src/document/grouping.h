// Grouping of slide elements. A group has no record of its own: it is the
// group id its members share.
#pragma once

#include <string_view>

#include "base/json/value.h"
#include "document/core_document.h"
#include "model/slide.h"

namespace slides::document {

DocResult<json::Object> handle_element_group(CoreDocument& document, const json::Value& params);
DocResult<json::Object> handle_element_ungroup(CoreDocument& document, const json::Value& params);

// Whether an element of the slide has this id, or carries it as its group id.
bool slide_has_element(const model::Slide& slide, std::string_view id);
// Keeps only the animations whose element, and trigger element when set, are still on the slide.
void drop_orphan_animations(model::Slide& slide);

}  // namespace slides::document
