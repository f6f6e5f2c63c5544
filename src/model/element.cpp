/*
 * Answers questions about slide elements without the caller having to know which of the six kinds
 * it holds. Shared fields are reached through accessors that visit the variant, and id lookup, the
 * duplicate check and owner renaming are built on those accessors. Ids have the form owner, dash,
 * key, which splitting and renaming both rely on. The last functions lift a text element's drawn
 * look out as one value and put such a value onto another.
 */
#include "model/element.h"
#include "model/element_owner.h"
#include "model/slide.h"

#include <string_view>
#include <unordered_set>
#include <utility>

namespace slides::model {

// The names repeat those of the OpaqueKind description in the header, so a new kind has to be
// added to both.
std::optional<OpaqueKind> opaque_kind_from_name(std::string_view name) {
  static constexpr std::pair<std::string_view, OpaqueKind> kNames[] = {{"chart", OpaqueKind::Chart},
                                                                     {"smartart", OpaqueKind::Smartart},
                                                                     {"equation", OpaqueKind::Equation},
                                                                     {"ole", OpaqueKind::Ole},
                                                                     {"other", OpaqueKind::Other}};
  for (const auto& [text, kind] : kNames) {
    if (text == name) return kind;
  }
  return std::nullopt;
}

// The variant's index picks the name, so the tags in Element's description must stand in the order
// of the variant's alternatives: index 1 is "text".
std::string_view element_kind(const Element& element) {
  return description<Element>().names[element.index()];
}

bool frame_made_from_model(const OpaqueElement& frame) {
  switch (frame.part) {
    case OpaqueKind::Chart:
      // A chart frame without a view gives false before its kind is read.
      return frame.chart && chart_written_from_view(frame.chart->kind);
    case OpaqueKind::Smartart:
      return !frame.shapes.empty();
    case OpaqueKind::Equation:
      return frame.equation.has_value();
    case OpaqueKind::Ole:
    case OpaqueKind::Other:
      break;
  }
  return false;
}

// Defines the const and the mutable accessor of one shared field. The explicit reference return
// types make the lambdas hand out the field itself, not a copy, and a kind lacking the field, or
// holding it as another type, fails to compile.
#define SLIDES_SHARED_FIELD(fn, field, type)                                              \
  const type& fn(const Element& element) {                                                \
    return std::visit([](const auto& e) -> const type& { return e.field; }, element);     \
  }                                                                                       \
  type& fn(Element& element) {                                                            \
    return std::visit([](auto& e) -> type& { return e.field; }, element);                 \
  }

SLIDES_SHARED_FIELD(element_id, id, std::string)
SLIDES_SHARED_FIELD(element_transform, transform, Transform)
SLIDES_SHARED_FIELD(element_group_id, groupId, std::optional<std::string>)
SLIDES_SHARED_FIELD(element_alt_text, altText, std::optional<std::string>)
SLIDES_SHARED_FIELD(element_decorative, decorative, std::optional<bool>)
SLIDES_SHARED_FIELD(element_hidden, hidden, std::optional<bool>)
SLIDES_SHARED_FIELD(element_no_select, noSelect, std::optional<bool>)

#undef SLIDES_SHARED_FIELD

const Element* find_element(const std::vector<Element>& elements, std::string_view id) {
  for (const Element& element : elements) {
    if (element_id(element) == id) return &element;
  }
  return nullptr;
}

bool has_repeated_ids(const std::vector<Element>& elements) {
  // Holds views into the elements' own ids, which stay valid because the list is not changed
  // during the scan.
  std::unordered_set<std::string_view> seen;
  seen.reserve(elements.size());
  for (const Element& element : elements) {
    if (!seen.insert(element_id(element)).second) return true;
  }
  return false;
}

std::optional<ElementIdParts> split_element_id(std::string_view id) {
  // Only the first dash splits: "slide3-g7" gives "slide3" and "g7", and later dashes stay in the
  // key. Both parts are views into the caller's text and must not outlive it.
  const size_t dash = id.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  return ElementIdParts{id.substr(0, dash), id.substr(dash + 1)};
}

Element* find_element(std::vector<Element>& elements, std::string_view id) {
  for (Element& element : elements) {
    if (element_id(element) == id) return &element;
  }
  return nullptr;
}

namespace {

void move_to_owner(std::string& id, std::string_view from, std::string_view to) {
  // The size test comes first so that the character after the prefix exists. Requiring a dash
  // there keeps "slide1" from matching "slide12-4", while "slide1-4" moved to "slide9" becomes
  // "slide9-4".
  if (id.size() > from.size() && id.compare(0, from.size(), from) == 0 && id[from.size()] == '-') {
    id.replace(0, from.size(), to);
  }
}

}  // namespace

void move_elements_to_owner(std::vector<Element>& elements, std::string_view from, std::string_view to) {
  for (Element& element : elements) {
    move_to_owner(element_id(element), from, to);
    // Group ids carry the owner too, and are renamed alongside so that members of a group still
    // share one id.
    if (std::optional<std::string>& group = element_group_id(element)) move_to_owner(*group, from, to);
  }
}

bool paragraph_range_in_text(const Element& element, uint32_t start, uint32_t end) {
  const std::string* text = nullptr;
  if (const auto* shape = std::get_if<ShapeElement>(&element)) text = &shape->text;
  if (const auto* box = std::get_if<TextElement>(&element)) text = &box->text;
  if (text == nullptr || end < start) return false;
  // Text without a line feed, even empty text, is one paragraph. "a\nb" has two, so an end of 1 is
  // accepted and 2 is not; start needs no check of its own, being at most end.
  uint64_t paragraphs = 1;
  for (char c : *text) paragraphs += c == '\n';
  return end < paragraphs;
}

std::optional<PlaceholderVisual> visual_of(const TextElement& element) {
  // Paths or a fill alpha alone do not count as a visual.
  if (element.preset.empty() && !element.fill && !element.gradient && !element.pictureFill) return std::nullopt;
  return PlaceholderVisual{element.preset,   element.paths,       element.fill,
                           element.fillAlpha, element.gradient,    element.pictureFill,
                           ColorProvenance{element.provenance->themeLooks.ownFill}};
}

// Replaces all of these fields, so whatever the visual leaves empty is cleared on the element. Of
// the provenance, only the fill's own theme colour changes.
void show_visual(TextElement& element, PlaceholderVisual visual) {
  element.preset = std::move(visual.preset);
  element.paths = std::move(visual.paths);
  element.fill = std::move(visual.fill);
  element.fillAlpha = visual.fillAlpha;
  element.gradient = std::move(visual.gradient);
  element.pictureFill = std::move(visual.pictureFill);
  element.provenance->themeLooks.ownFill = std::move(visual.provenance->colorTheme);
}

}  // namespace slides::model

// The one instantiation that the header's extern template declaration refers to; removing it can
// leave other units with unresolved vector members at link time.
template class std::vector<slides::model::Element>;
