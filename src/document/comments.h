// Review comments of slides (comment_add, comment_reply, comment_edit,
// comment_delete, comment_resolve, comments_clear).
#pragma once

#include <cstddef>
#include <utility>

#include "base/json/value.h"
#include "document/core_document.h"
#include "document/operations.h"

namespace slides::document {

// (slide index, comment index) of the comment that the ids name: slide-not-found
// "no slide {}", comment-not-found "no comment {}" (replies are not searched).
DocResult<std::pair<size_t, size_t>> find_comment(const CoreDocument& document, const json::Value* slide_id,
                                                  const json::Value* comment_id);

}  // namespace slides::document
