// Slide order, duplication, advance and show settings, and the renumbering
// that makes a copied slide new in the deck.
#pragma once

#include <set>

#include "document/core_document.h"
#include "document/id_counters.h"
#include "document/operations.h"

namespace slides::document {

struct SlideReorderParams {
  Param slideId, index;
};
inline auto describe(model::Tag<SlideReorderParams>) {
  using P = SlideReorderParams;
  return model::record<P>("SlideReorderParams", model::field("slideId", &P::slideId), model::field("index", &P::index));
}

struct SlideDuplicateParams {
  Param slideId;
};
inline auto describe(model::Tag<SlideDuplicateParams>) {
  return model::record<SlideDuplicateParams>("SlideDuplicateParams",
                                             model::field("slideId", &SlideDuplicateParams::slideId));
}

struct SlideAdvanceParams {
  Param slideId, onClick, after;
};
inline auto describe(model::Tag<SlideAdvanceParams>) {
  using P = SlideAdvanceParams;
  return model::record<P>("SlideAdvanceParams", model::field("slideId", &P::slideId),
                          model::field("onClick", &P::onClick), model::field("after", &P::after));
}

struct ShowSettingsParams {
  Param useTimings, loop, showNarration, showAnimation, showMediaControls, customShow, range;
};
inline auto describe(model::Tag<ShowSettingsParams>) {
  using P = ShowSettingsParams;
  return model::record<P>("ShowSettingsParams", model::field("useTimings", &P::useTimings),
                          model::field("loop", &P::loop), model::field("showNarration", &P::showNarration),
                          model::field("showAnimation", &P::showAnimation),
                          model::field("showMediaControls", &P::showMediaControls),
                          model::field("customShow", &P::customShow), model::field("range", &P::range));
}

DocResult<json::Object> handle_slide_reorder(CoreDocument& document, const SlideReorderParams& params);
DocResult<json::Object> handle_slide_duplicate(CoreDocument& document, const SlideDuplicateParams& params);
DocResult<json::Object> handle_slide_advance(CoreDocument& document, const SlideAdvanceParams& params);
DocResult<json::Object> handle_show_settings(CoreDocument& document, const ShowSettingsParams& params);

// Commits a new transition of a slide when it differs; the answer carries it.
json::Object commit_transition(CoreDocument& document, size_t index, model::Transition transition);

// A copied slide with fresh ids for itself, its elements, groups, animations,
// comments and replies; references inside the copy follow the new ids, copied
// elements go back to their source and placeholder text keeps its font.
// Refuses only when the document has used up its numbers; the copy's element
// counter goes into `counters` before it changes, so the caller can give the ids back.
// With `copied`, only the elements of those old ids are copies of their
// source (what of a pasted slide this document holds); without, every element
// is (a slide of the deck itself).
DocResult<model::Slide> renumber_slide(CoreDocument& document, model::Slide slide, IdCountersMark& counters,
                                       const std::set<std::string>* copied = nullptr);

// The ids of the deck's slides as a JSON list.
json::Value slide_ids_value(const model::Deck& deck);

}  // namespace slides::document
