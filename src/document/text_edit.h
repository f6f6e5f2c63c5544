// The text operations of the core document: text_splice, text_format,
// paragraph_format and field_insert.
#pragma once

#include <optional>
#include <string_view>

#include "base/json/value.h"
#include "document/core_document.h"

namespace slides::document {

// The answer of a text operation, or none when `op` is not one of them.
std::optional<DocResult<json::Object>> dispatch_text_operation(CoreDocument& document, std::string_view op,
                                                               const json::Value& params);

DocResult<json::Object> handle_text_splice(CoreDocument& document, const json::Value& params);
DocResult<json::Object> handle_text_format(CoreDocument& document, const json::Value& params);
DocResult<json::Object> handle_paragraph_format(CoreDocument& document, const json::Value& params);
DocResult<json::Object> handle_field_insert(CoreDocument& document, const json::Value& params);

// The (alignment, anchor) that a text element's placeholder inherits from its
// layout and master; left and top for an element that is no placeholder.
std::pair<model::ParagraphAlign, model::TextAnchor> inherited_placeholder_look(const model::Deck& deck,
                                                                               const model::Slide& slide,
                                                                               const model::TextElement& element);

}  // namespace slides::document
