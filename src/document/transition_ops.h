// Slide transitions: the kind, its option, its duration, its sound, and one
// slide's transition given to every slide.
#pragma once

#include "document/core_document.h"
#include "document/operations.h"

namespace slides::document {

// The kind must be a string naming a known transition; anything else is answered with
// `unknown-transition`.
struct TransitionSetParams {
  Param slideId, kind;
};
// Pairs each parameter name with its member. The tag's type picks the overload, and `inline` lets
// several sources include the definition.
inline auto describe(model::Tag<TransitionSetParams>) {
  using P = TransitionSetParams;
  return model::record<P>("TransitionSetParams", model::field("slideId", &P::slideId), model::field("kind", &P::kind));
}
// The option is judged against the kind the slide has when the request runs, so a new kind has to
// be set first.
struct TransitionOptionsParams {
  Param slideId, option;
};
inline auto describe(model::Tag<TransitionOptionsParams>) {
  using P = TransitionOptionsParams;
  return model::record<P>("TransitionOptionsParams", model::field("slideId", &P::slideId),
                          model::field("option", &P::option));
}
// The duration is in milliseconds, from 10 to 86399000.
struct TransitionDurationParams {
  Param slideId, duration;
};
inline auto describe(model::Tag<TransitionDurationParams>) {
  using P = TransitionDurationParams;
  return model::record<P>("TransitionDurationParams", model::field("slideId", &P::slideId),
                          model::field("duration", &P::duration));
}
// Sound and loop may each be left out, which keeps the slide's value; a null sound removes it.
struct TransitionSoundParams {
  Param slideId, sound, loop;
};
inline auto describe(model::Tag<TransitionSoundParams>) {
  using P = TransitionSoundParams;
  return model::record<P>("TransitionSoundParams", model::field("slideId", &P::slideId),
                          model::field("sound", &P::sound), model::field("loop", &P::loop));
}
// Names the slide whose transition the others receive.
struct TransitionApplyAllParams {
  Param slideId;
};
inline auto describe(model::Tag<TransitionApplyAllParams>) {
  using P = TransitionApplyAllParams;
  return model::record<P>("TransitionApplyAllParams", model::field("slideId", &P::slideId));
}

// The handlers take the document and their own parameter struct, and each is passed to the
// operation table as a template argument.
DocResult<json::Object> handle_transition_set(CoreDocument& document, const TransitionSetParams& params);
DocResult<json::Object> handle_transition_options(CoreDocument& document, const TransitionOptionsParams& params);
DocResult<json::Object> handle_transition_duration(CoreDocument& document, const TransitionDurationParams& params);
DocResult<json::Object> handle_transition_sound(CoreDocument& document, const TransitionSoundParams& params);
DocResult<json::Object> handle_transition_apply_all(CoreDocument& document, const TransitionApplyAllParams& params);

void register_transition_ops(OperationTable& table);

}  // namespace slides::document
