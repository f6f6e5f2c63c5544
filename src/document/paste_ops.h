// Pasting: elements onto a slide and whole slides into the deck, from
// snapshots that may come from another deck, with the media they use.
#pragma once

#include <optional>
#include <string>

#include "document/core_document.h"
#include "document/operations.h"

namespace slides::document {

struct ElementPasteParams {
  Param slideId, elements, media;
};
inline auto describe(model::Tag<ElementPasteParams>) {
  using P = ElementPasteParams;
  return model::record<P>("ElementPasteParams", model::field("slideId", &P::slideId),
                          model::field("elements", &P::elements), model::field("media", &P::media));
}

struct SlidePasteParams {
  Param after, slides, media, layouts;
};
inline auto describe(model::Tag<SlidePasteParams>) {
  using P = SlidePasteParams;
  return model::record<P>("SlidePasteParams", model::field("after", &P::after), model::field("slides", &P::slides),
                          model::field("media", &P::media), model::field("layouts", &P::layouts));
}

DocResult<json::Object> handle_element_paste(CoreDocument& document, const ElementPasteParams& params);
DocResult<json::Object> handle_slide_paste(CoreDocument& document, const SlidePasteParams& params);

// What a pasted slide's layout was in its own deck.
struct LayoutDescriptor {
  std::string id;
  std::string name;
  std::optional<std::string> layoutType;
};
// The layout of this deck a pasted slide goes onto, or none.
std::optional<std::string> match_pasted_layout(const model::Deck& deck, const std::optional<std::string>& anchor_master,
                                               const json::Value& snapshot, const LayoutDescriptor& descriptor);

}  // namespace slides::document
