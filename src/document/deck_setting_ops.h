// Deck-wide settings and small flags: the page size and orientation, the
// read-only recommendation, the first slide number, the decorative flag of an
// element, plain slide backgrounds, section names and removal, custom shows.
#pragma once

#include "document/core_document.h"
#include "document/operations.h"

namespace slides::document {

// The parameter structs in this header hold their members as Param, not as bool, number or string,
// so the types here put no limit on the values. What a value may be is not stated by the
// declaration.
struct ElementDecorativeParams {
  Param slideId, elementId, decorative;
};
// The unnamed Tag argument carries no data and only selects the overload for this struct. Since
// the struct is a template argument of the Tag, argument-dependent lookup can find this function
// from another namespace, provided it stays in the namespace of the struct. It is inline because
// its body sits in a header that several sources may include.
inline auto describe(model::Tag<ElementDecorativeParams>) {
  using P = ElementDecorativeParams;
  // The members share one type, so a name paired with the wrong member pointer still compiles;
  // check each pair by eye when editing. The list is written by hand, so a member added to the
  // struct needs its own entry here.
  return model::record<P>("ElementDecorativeParams", model::field("slideId", &P::slideId),
                          model::field("elementId", &P::elementId), model::field("decorative", &P::decorative));
}
struct SlideNumberStartParams {
  Param from;
};
inline auto describe(model::Tag<SlideNumberStartParams>) {
  return model::record<SlideNumberStartParams>("SlideNumberStartParams",
                                               model::field("from", &SlideNumberStartParams::from));
}
struct DocumentProtectParams {
  Param readOnlyRecommended;
};
inline auto describe(model::Tag<DocumentProtectParams>) {
  return model::record<DocumentProtectParams>(
      "DocumentProtectParams", model::field("readOnlyRecommended", &DocumentProtectParams::readOnlyRecommended));
}
struct PageSizeParams {
  Param width, height;
};
inline auto describe(model::Tag<PageSizeParams>) {
  return model::record<PageSizeParams>("PageSizeParams", model::field("width", &PageSizeParams::width),
                                       model::field("height", &PageSizeParams::height));
}
// Both orientations travel in one request, apart from the width and height, which have their own
// struct and handler.
struct PageOrientationParams {
  Param slides, notes;
};
inline auto describe(model::Tag<PageOrientationParams>) {
  return model::record<PageOrientationParams>("PageOrientationParams",
                                              model::field("slides", &PageOrientationParams::slides),
                                              model::field("notes", &PageOrientationParams::notes));
}
// One background goes with a plural slideIds, unlike the element operation above, which names a
// single slide.
struct SlideSetBackgroundParams {
  Param slideIds, background;
};
inline auto describe(model::Tag<SlideSetBackgroundParams>) {
  using P = SlideSetBackgroundParams;
  return model::record<P>("SlideSetBackgroundParams", model::field("slideIds", &P::slideIds),
                          model::field("background", &P::background));
}
struct SectionRenameParams {
  Param sectionId, name;
};
inline auto describe(model::Tag<SectionRenameParams>) {
  return model::record<SectionRenameParams>("SectionRenameParams",
                                            model::field("sectionId", &SectionRenameParams::sectionId),
                                            model::field("name", &SectionRenameParams::name));
}
// Two ways to say what goes: one section by its id, or all. The struct itself does not stop a
// caller from giving both or neither.
struct SectionRemoveParams {
  Param sectionId, all;
};
inline auto describe(model::Tag<SectionRemoveParams>) {
  return model::record<SectionRemoveParams>("SectionRemoveParams",
                                            model::field("sectionId", &SectionRemoveParams::sectionId),
                                            model::field("all", &SectionRemoveParams::all));
}
struct CustomShowsParams {
  Param shows;
};
inline auto describe(model::Tag<CustomShowsParams>) {
  return model::record<CustomShowsParams>("CustomShowsParams", model::field("shows", &CustomShowsParams::shows));
}

// Each handler pairs with one parameter struct above and takes the document by non-const
// reference, so it can change it in place.
DocResult<json::Object> handle_element_decorative(CoreDocument& document, const ElementDecorativeParams& params);
DocResult<json::Object> handle_slide_number_start(CoreDocument& document, const SlideNumberStartParams& params);
DocResult<json::Object> handle_document_protect(CoreDocument& document, const DocumentProtectParams& params);
DocResult<json::Object> handle_page_size_set(CoreDocument& document, const PageSizeParams& params);
DocResult<json::Object> handle_page_orientation_set(CoreDocument& document, const PageOrientationParams& params);
DocResult<json::Object> handle_slide_set_background(CoreDocument& document, const SlideSetBackgroundParams& params);
DocResult<json::Object> handle_section_rename(CoreDocument& document, const SectionRenameParams& params);
DocResult<json::Object> handle_section_remove(CoreDocument& document, const SectionRemoveParams& params);
DocResult<json::Object> handle_custom_shows_set(CoreDocument& document, const CustomShowsParams& params);

void register_deck_setting_ops(OperationTable& table);

}  // namespace slides::document
