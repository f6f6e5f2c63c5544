// Click actions (a:hlinkClick of a run, or of a shape's or picture's cNvPr)
// mapped onto the model's Hyperlink: an external address, a slide of the deck,
// a relative jump or a macro. Any other action has no model form; the result
// tells that apart from no link at all so that callers can report it.
#pragma once

#include <optional>
#include <variant>

#include "model/text.h"
#include "opc/xml.h"
#include "pptx/read/reader_types.h"

namespace slides::pptx {

struct NoLink {
  bool operator==(const NoLink&) const = default;
};
struct UnmappedLink {
  bool operator==(const UnmappedLink&) const = default;
};
using LinkReading = std::variant<NoLink, UnmappedLink, model::Hyperlink>;

// Reads an a:hlinkClick (or the null node) against the part's relationships
// and the deck's slide index.
LinkReading read_hyperlink_action(const ReadContext& context, opc::XmlNode hlink_click);

// The link of a reading; none for no link and for an action without model form.
std::optional<model::Hyperlink> link_of(const LinkReading& reading);

}  // namespace slides::pptx
