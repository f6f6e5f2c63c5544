// The animations of a slide: adding an effect to an element, and changing the
// start, duration, direction, trigger element and place of an animation, or
// removing it.
#pragma once

#include "document/core_document.h"
#include "document/operations.h"

namespace slides::document {

struct AnimationAddParams {
  Param slideId, elementId, effect, trigger, duration;
};
inline auto describe(model::Tag<AnimationAddParams>) {
  using P = AnimationAddParams;
  return model::record<P>("AnimationAddParams", model::field("slideId", &P::slideId),
                          model::field("elementId", &P::elementId), model::field("effect", &P::effect),
                          model::field("trigger", &P::trigger), model::field("duration", &P::duration));
}
// The params of the operations on one animation; each reads the keys it names.
struct AnimationEditParams {
  Param slideId, animationId, trigger, duration, direction, elementId, index;
};
inline auto describe(model::Tag<AnimationEditParams>) {
  using P = AnimationEditParams;
  return model::record<P>("AnimationEditParams", model::field("slideId", &P::slideId),
                          model::field("animationId", &P::animationId), model::field("trigger", &P::trigger),
                          model::field("duration", &P::duration), model::field("direction", &P::direction),
                          model::field("elementId", &P::elementId), model::field("index", &P::index));
}

DocResult<json::Object> handle_animation_add(CoreDocument& document, const AnimationAddParams& params);
DocResult<json::Object> handle_animation_remove(CoreDocument& document, const AnimationEditParams& params);
DocResult<json::Object> handle_animation_start(CoreDocument& document, const AnimationEditParams& params);
DocResult<json::Object> handle_animation_duration(CoreDocument& document, const AnimationEditParams& params);
DocResult<json::Object> handle_animation_reorder(CoreDocument& document, const AnimationEditParams& params);
DocResult<json::Object> handle_animation_options(CoreDocument& document, const AnimationEditParams& params);
DocResult<json::Object> handle_animation_trigger(CoreDocument& document, const AnimationEditParams& params);

void register_animation_ops(OperationTable& table);

}  // namespace slides::document
