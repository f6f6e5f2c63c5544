// The shape that stands in for an equation element with equation text: one
// markup-compatibility block holding an Office Math paragraph for consumers of
// the DrawingML 2010 math extension and plain italic text for all others.
#pragma once

#include <cstdint>
#include <string>

#include "model/element.h"
#include "pptx/markup/markup_prefixes.h"

namespace slides::pptx::markup {

// The p:nvSpPr of the equation shape (name from the title, else "Equation
// {id}"; a text box whose locks follow noSelect).
std::string equation_shape_nv_props(const MarkupPrefixes& prefixes, uint32_t id, const model::OpaqueElement& equation);
// The p:spPr: the transform with flips and a rectangle.
std::string equation_shape_props(const MarkupPrefixes& prefixes, const model::OpaqueElement& equation);
// The whole mc:AlternateContent; the pending declarations go on it alone.
std::string write_equation_shape(const MarkupPrefixes& prefixes, uint32_t id, const model::OpaqueElement& equation);

}  // namespace slides::pptx::markup
