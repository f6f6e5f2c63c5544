// The property editors of elements: transparency, gradients, shape styles,
// geometry, text outline and effects, element flags and text body properties.
#pragma once

#include "document/core_document.h"
#include "document/operations.h"

namespace slides::document {

// The fields are held as received, and the handlers check them. The same struct serves fill and
// line opacity.
struct TransparencyParams {
  Param slideId, elementId, transparency;
};
// Ties each member to its name as text. A field added to the struct needs an entry here as well,
// since the member alone carries no such name.
inline auto describe(model::Tag<TransparencyParams>) {
  using P = TransparencyParams;
  return model::record<P>("TransparencyParams", model::field("slideId", &P::slideId),
                          model::field("elementId", &P::elementId), model::field("transparency", &P::transparency));
}

// Shared by the shape fill, shape line and text gradient operations. A gradient that parses to
// nothing clears the present one.
struct GradientParams {
  Param slideId, elementId, gradient;
};
inline auto describe(model::Tag<GradientParams>) {
  using P = GradientParams;
  return model::record<P>("GradientParams", model::field("slideId", &P::slideId),
                          model::field("elementId", &P::elementId), model::field("gradient", &P::gradient));
}

// elementIds must be a non-empty list of strings; repeats are dropped. style is a whole number
// counted from 1, so 0 is refused.
struct ShapeStyleParams {
  Param slideId, elementIds, style;
};
inline auto describe(model::Tag<ShapeStyleParams>) {
  using P = ShapeStyleParams;
  return model::record<P>("ShapeStyleParams", model::field("slideId", &P::slideId),
                          model::field("elementIds", &P::elementIds), model::field("style", &P::style));
}

// preset is a name. Line-like presets are refused for a shape that still has a fill or text.
struct ShapeGeometryParams {
  Param slideId, elementId, preset;
};
inline auto describe(model::Tag<ShapeGeometryParams>) {
  using P = ShapeGeometryParams;
  return model::record<P>("ShapeGeometryParams", model::field("slideId", &P::slideId),
                          model::field("elementId", &P::elementId), model::field("preset", &P::preset));
}

// line is null to remove the outline, or an object of fields to lay over it; leaving it out is an
// error.
struct TextOutlineParams {
  Param slideId, elementId, line;
};
inline auto describe(model::Tag<TextOutlineParams>) {
  using P = TextOutlineParams;
  return model::record<P>("TextOutlineParams", model::field("slideId", &P::slideId),
                          model::field("elementId", &P::elementId), model::field("line", &P::line));
}

// effects works like line above: null removes them, an object is merged over the present ones, and
// absence is an error.
struct TextEffectsParams {
  Param slideId, elementId, effects;
};
inline auto describe(model::Tag<TextEffectsParams>) {
  using P = TextEffectsParams;
  return model::record<P>("TextEffectsParams", model::field("slideId", &P::slideId),
                          model::field("elementId", &P::elementId), model::field("effects", &P::effects));
}

// noSelect may be left out, which clears the flag just as false and null do.
struct ElementLockParams {
  Param slideId, elementId, noSelect;
};
inline auto describe(model::Tag<ElementLockParams>) {
  using P = ElementLockParams;
  return model::record<P>("ElementLockParams", model::field("slideId", &P::slideId),
                          model::field("elementId", &P::elementId), model::field("noSelect", &P::noSelect));
}

// hidden follows the same rule, so a request without it clears the flag.
struct ElementVisibilityParams {
  Param slideId, elementId, hidden;
};
inline auto describe(model::Tag<ElementVisibilityParams>) {
  using P = ElementVisibilityParams;
  return model::record<P>("ElementVisibilityParams", model::field("slideId", &P::slideId),
                          model::field("elementId", &P::elementId), model::field("hidden", &P::hidden));
}

// elementIds must hold no repeats here, unlike for shape styles. The one body patch is applied to
// each named element in turn.
struct TextBodySetParams {
  Param slideId, elementIds, body;
};
inline auto describe(model::Tag<TextBodySetParams>) {
  using P = TextBodySetParams;
  return model::record<P>("TextBodySetParams", model::field("slideId", &P::slideId),
                          model::field("elementIds", &P::elementIds), model::field("body", &P::body));
}

// A handler returns either an error or an answer that carries the deck's revision, which stays the
// same where the request changed nothing.
DocResult<json::Object> handle_shape_fill_alpha(CoreDocument& document, const TransparencyParams& params);
DocResult<json::Object> handle_shape_line_alpha(CoreDocument& document, const TransparencyParams& params);
DocResult<json::Object> handle_shape_gradient_fill(CoreDocument& document, const GradientParams& params);
DocResult<json::Object> handle_shape_gradient_line(CoreDocument& document, const GradientParams& params);
DocResult<json::Object> handle_text_gradient_fill(CoreDocument& document, const GradientParams& params);
DocResult<json::Object> handle_shape_style(CoreDocument& document, const ShapeStyleParams& params);
DocResult<json::Object> handle_shape_geometry(CoreDocument& document, const ShapeGeometryParams& params);
DocResult<json::Object> handle_text_outline(CoreDocument& document, const TextOutlineParams& params);
DocResult<json::Object> handle_text_effects(CoreDocument& document, const TextEffectsParams& params);
DocResult<json::Object> handle_element_lock(CoreDocument& document, const ElementLockParams& params);
DocResult<json::Object> handle_element_visibility(CoreDocument& document, const ElementVisibilityParams& params);
DocResult<json::Object> handle_text_body_set(CoreDocument& document, const TextBodySetParams& params);

}  // namespace slides::document
