// The element operations of a slide: insert, update, remove, arrange and the
// alternative text; grouping is in grouping.h and pasting in element_paste.h.
#pragma once

#include "document/core_document.h"
#include "document/element_patch.h"
#include "document/operations.h"

namespace slides::document {

// Param keeps what the request gave, null included, so a key being present says nothing yet about
// the type of its value.
struct ElementInsertParams {
  Param slideId, element;
};
inline auto describe(model::Tag<ElementInsertParams>) {
  using P = ElementInsertParams;
  // The strings are the JSON key names and the member pointers say where each value lands, so
  // renaming a key here changes what a request must send.
  return model::record<P>("ElementInsertParams", model::field("slideId", &P::slideId),
                          model::field("element", &P::element));
}

struct ElementUpdateParams {
  Param slideId;
  ElementPatch patch;
};
inline auto describe(model::Tag<ElementUpdateParams>) {
  using P = ElementUpdateParams;
  // flatten puts the patch keys beside slideId instead of under a key of their own: { slideId,
  // elementId, fill } and not { slideId, patch: { elementId, fill } }.
  return model::record<P>("ElementUpdateParams", model::field("slideId", &P::slideId),
                          model::field("patch", &P::patch).flatten());
}

// updates stays one raw value here; unlike ElementUpdateParams, this record does not turn its
// content into ElementPatch fields.
struct ElementsUpdateParams {
  Param slideId, updates;
};
inline auto describe(model::Tag<ElementsUpdateParams>) {
  using P = ElementsUpdateParams;
  return model::record<P>("ElementsUpdateParams", model::field("slideId", &P::slideId),
                          model::field("updates", &P::updates));
}

// Names a single element by slide and id; the removal of several takes ElementsRemoveParams, whose
// ids come as one raw value.
struct ElementTargetParams {
  Param slideId, elementId;
};
inline auto describe(model::Tag<ElementTargetParams>) {
  using P = ElementTargetParams;
  return model::record<P>("ElementTargetParams", model::field("slideId", &P::slideId),
                          model::field("elementId", &P::elementId));
}

struct ElementsRemoveParams {
  Param slideId, elementIds;
};
inline auto describe(model::Tag<ElementsRemoveParams>) {
  using P = ElementsRemoveParams;
  return model::record<P>("ElementsRemoveParams", model::field("slideId", &P::slideId),
                          model::field("elementIds", &P::elementIds));
}

// The record carries the value of "to" through as given and sets no limit on it.
struct ElementArrangeParams {
  Param slideId, elementId, to;
};
inline auto describe(model::Tag<ElementArrangeParams>) {
  using P = ElementArrangeParams;
  return model::record<P>("ElementArrangeParams", model::field("slideId", &P::slideId),
                          model::field("elementId", &P::elementId), model::field("to", &P::to));
}

// A null altText and a missing one stay apart in a Param, so the two can be answered differently.
struct ElementAltTextParams {
  Param slideId, elementId, altText;
};
inline auto describe(model::Tag<ElementAltTextParams>) {
  using P = ElementAltTextParams;
  return model::record<P>("ElementAltTextParams", model::field("slideId", &P::slideId),
                          model::field("elementId", &P::elementId), model::field("altText", &P::altText));
}

// The handlers share one form: the document comes by mutable reference, the params are read only,
// and the answer is a JSON object or a DocumentError. Test the result before reading the object.
DocResult<json::Object> handle_element_insert(CoreDocument& document, const ElementInsertParams& params);
DocResult<json::Object> handle_element_update(CoreDocument& document, const ElementUpdateParams& params);
DocResult<json::Object> handle_elements_update(CoreDocument& document, const ElementsUpdateParams& params);
DocResult<json::Object> handle_element_remove(CoreDocument& document, const ElementTargetParams& params);
DocResult<json::Object> handle_elements_remove(CoreDocument& document, const ElementsRemoveParams& params);
DocResult<json::Object> handle_element_arrange(CoreDocument& document, const ElementArrangeParams& params);
DocResult<json::Object> handle_element_alt_text(CoreDocument& document, const ElementAltTextParams& params);

// The ids of a run of elements, in order, as a JSON list.
json::Value element_ids_value(const std::vector<model::Element>& elements);
// The JSON form of an element; the one place of this layer that writes elements.
json::Value element_value(const model::Element& element);
// {"element": the element's JSON form} with "rev".
json::Object element_answer(uint64_t rev, const model::Element& element);

}  // namespace slides::document
