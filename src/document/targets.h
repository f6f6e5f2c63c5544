// The look-ups that turn "slideId" and "elementId" into a target: the slide's
// index in the deck and the element's index in its slide, with the kind check
// of a family of operations. The slide is looked up first, then the element,
// then its kind.
#pragma once

#include <string_view>

#include "base/json/value.h"
#include "document/core_document.h"
#include "document/operations.h"

namespace slides::document {

struct ElementTarget {
  size_t slide = 0;
  size_t element = 0;
};

// Any kind.
DocResult<ElementTarget> find_element_target(const CoreDocument& document, const Param& slide_id,
                                             const Param& element_id);
// Shapes only; another kind is refused with `code` and "{} is not a shape".
DocResult<ElementTarget> find_shape_target(const CoreDocument& document, const Param& slide_id,
                                           const Param& element_id, std::string_view code);
// Pictures only: picture-not-applicable "{} is not a picture".
DocResult<ElementTarget> find_picture_target(const CoreDocument& document, const Param& slide_id,
                                             const Param& element_id);
// Shapes and, with fill-not-applicable, text elements; another kind is refused
// with `code` and "{} is not a shape".
DocResult<ElementTarget> find_filled_target(const CoreDocument& document, const Param& slide_id,
                                            const Param& element_id, std::string_view code);

// The element a target names.
const model::Element& target_element(const CoreDocument& document, const ElementTarget& target);

}  // namespace slides::document
