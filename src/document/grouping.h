// Grouping of slide elements. A group has no record of its own: it is the
// group id its members share.
#pragma once

#include "base/json/value.h"
#include "document/core_document.h"

namespace slides::document {

DocResult<json::Object> handle_element_group(CoreDocument& document, const json::Value& params);

}  // namespace slides::document
