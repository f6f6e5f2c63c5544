// The params records of the session's own operations. Each field is the value
// as given (none when its key is absent): the session words its refusals
// itself, so a record reads from any params value, and params that are not an
// object read as an empty object. Where the session passes a request on to the
// core document unchanged, its record holds only the keys the session uses.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/json/value.h"
#include "document/operations.h"
#include "model/describe.h"

namespace slides::cli {

using document::Param;

// deck_open.
struct DeckOpenParams {
  Param name;
  Param data;
  Param now;
};
inline auto describe(model::Tag<DeckOpenParams>) {
  return model::record<DeckOpenParams>("DeckOpenParams", model::field("name", &DeckOpenParams::name),
                                       model::field("data", &DeckOpenParams::data),
                                       model::field("now", &DeckOpenParams::now));
}

// media_get and media_size, answered from the source package when the core
// document refuses.
struct MediaAnswerParams {
  Param mediaId;
};
inline auto describe(model::Tag<MediaAnswerParams>) {
  return model::record<MediaAnswerParams>("MediaAnswerParams", model::field("mediaId", &MediaAnswerParams::mediaId));
}

// The element whose video or sound media_trim, media_start and animation_add
// may need measured from the source package.
struct MediaTargetParams {
  Param slideId;
  Param elementId;
};
inline auto describe(model::Tag<MediaTargetParams>) {
  return model::record<MediaTargetParams>("MediaTargetParams", model::field("slideId", &MediaTargetParams::slideId),
                                          model::field("elementId", &MediaTargetParams::elementId));
}

// deck_new: whether it only previews the new deck.
struct PreviewParams {
  Param preview;
};
inline auto describe(model::Tag<PreviewParams>) {
  return model::record<PreviewParams>("PreviewParams", model::field("preview", &PreviewParams::preview));
}

// The element a stale text edit names.
struct TextTargetParams {
  Param elementId;
};
inline auto describe(model::Tag<TextTargetParams>) {
  return model::record<TextTargetParams>("TextTargetParams", model::field("elementId", &TextTargetParams::elementId));
}

// What the merge of a stale text edit reads: the element, and the whole new
// text (element_update) or the splice (text_splice).
struct StaleTextEditParams {
  Param elementId;
  Param text;
  Param at;
  Param remove;
  Param insert;
};
inline auto describe(model::Tag<StaleTextEditParams>) {
  using P = StaleTextEditParams;
  return model::record<P>("StaleTextEditParams", model::field("elementId", &P::elementId),
                          model::field("text", &P::text), model::field("at", &P::at),
                          model::field("remove", &P::remove), model::field("insert", &P::insert));
}

// macro_run.
struct MacroRunParams {
  Param macro;
  Param grant;
  Param preview;
};
inline auto describe(model::Tag<MacroRunParams>) {
  return model::record<MacroRunParams>("MacroRunParams", model::field("macro", &MacroRunParams::macro),
                                       model::field("grant", &MacroRunParams::grant),
                                       model::field("preview", &MacroRunParams::preview));
}

// The operations the session answers itself, before or instead of the core
// document, with the records their params are read into: the operations
// document lists them as the session's family.
struct SessionOperation {
  std::string_view name;
  document::ParamKeysOf params;
};
std::span<const SessionOperation> session_operations();

// Reads a request's params into one of the records above (compiled for those only).
template <class P>
P read_session_params(const json::Value& params);

// The text a param holds; null when it is absent or no string.
const std::string* string_param(const Param& param);
// Whether a param is the JSON value true.
bool is_true(const Param& param);

}  // namespace slides::cli
