// The presentation properties part: the slide show settings (p:showPr) and the
// recommendation to open the deck read-only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/deck.h"
#include "opc/xml.h"
#include "pptx/write/save_context.h"

namespace slides::pptx {

inline constexpr std::string_view kPresPropsPart = "/ppt/presProps.xml";
inline constexpr std::string_view kReadOnlyExtensionUri = "{1BD7E111-0CB8-44D6-8891-C1BB2F81B7CC}";
inline constexpr std::string_view kMediaControlsExtensionUri = "{2FDB2607-1784-4EEB-B798-7EB5836EED8A}";

// The show settings a deck without any stands for.
model::ShowSettings default_show_settings();

// Writes the show settings into p:showPr, which is made in its place (and the
// part with it) where the package has none.
SaveResult<void> write_show_settings(SaveContext& context, std::string_view presentation_part,
                                     const std::optional<model::ShowSettings>& base,
                                     const std::optional<model::ShowSettings>& deck);

// Creates the part when the flag is set and there is none.
SaveResult<void> write_pres_props(SaveContext& context, std::string_view presentation_part,
                                  const std::optional<bool>& base, const std::optional<bool>& deck);

// The read-only recommendation extension, with the extension list's prefix.
std::string readonly_recommended_ext(std::string_view prefix);

// The root element's first p:extLst child.
opc::XmlNode find_root_ext_list(const opc::XmlDocument& document);
// The element's parent when it is a p:extLst.
opc::XmlNode parent_ext_list(opc::XmlNode element);
// Whether the element is its parent's only element child.
bool is_only_element_child(opc::XmlNode element, opc::XmlNode parent);

}  // namespace slides::pptx
