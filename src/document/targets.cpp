/*
 * Turns the slide and element ids of a request into a pair of indexes and, for some operations,
 * checks that the element is of a kind they accept. The kind-checked look-ups start with
 * find_element_target, pass its error on unchanged, and then test the variant found through
 * target_element. A target holds positions, not references, so it is valid only while the deck's
 * slides and elements stay in place.
 */
#include "document/targets.h"

#include "base/format.h"
#include "document/element_index.h"
#include "document/shared.h"

namespace slides::document {

namespace {

DocumentError not_a(std::string_view code, const Param& element_id, std::string_view what) {
  return document_error(code, fill("{} is not a {}", value_as_text(given(element_id)), what));
}

}  // namespace

// With both ids wrong, the slide is the one reported. An element id that is not a string is
// treated as an unknown element, not as a malformed parameter.
DocResult<ElementTarget> find_element_target(const CoreDocument& document, const Param& slide_id,
                                             const Param& element_id) {
  const model::Deck& deck = open_deck(document);
  auto slide = slide_index_of_value(deck, given(slide_id));
  if (!slide) return err(document_error("slide-not-found", fill("no slide {}", value_as_text(given(slide_id)))));
  if (element_id && element_id->is_string()) {
    const auto at = element_position(deck.slides[*slide], element_id->as_string(), element_index_of(document));
    if (at) return ElementTarget{*slide, *at};
  }
  return err(document_error("element-not-found", fill("no element {}", value_as_text(given(element_id)))));
}

// Indexes without a range check, so the target must come from a look-up in the same, unchanged
// document.
const model::Element& target_element(const CoreDocument& document, const ElementTarget& target) {
  return open_deck(document).slides[target.slide].elements[target.element];
}

DocResult<ElementTarget> find_shape_target(const CoreDocument& document, const Param& slide_id,
                                           const Param& element_id, std::string_view code) {
  auto target = find_element_target(document, slide_id, element_id);
  if (!target.ok()) return target;
  if (!std::holds_alternative<model::ShapeElement>(target_element(document, target.value()))) {
    return err(not_a(code, element_id, "shape"));
  }
  return target;
}

DocResult<ElementTarget> find_picture_target(const CoreDocument& document, const Param& slide_id,
                                             const Param& element_id) {
  auto target = find_element_target(document, slide_id, element_id);
  if (!target.ok()) return target;
  if (!std::holds_alternative<model::PictureElement>(target_element(document, target.value()))) {
    return err(not_a("picture-not-applicable", element_id, "picture"));
  }
  return target;
}

DocResult<ElementTarget> find_filled_target(const CoreDocument& document, const Param& slide_id,
                                            const Param& element_id, std::string_view code) {
  auto target = find_element_target(document, slide_id, element_id);
  if (!target.ok()) return target;
  const model::Element& element = target_element(document, target.value());
  // The error code doubles as a switch: this one value also lets text elements through, while any
  // other code means shapes only.
  const bool text_allowed = code == "fill-not-applicable";
  if (std::holds_alternative<model::ShapeElement>(element) ||
      (text_allowed && std::holds_alternative<model::TextElement>(element))) {
    return target;
  }
  return err(not_a(code, element_id, "shape"));
}

}  // namespace slides::document
