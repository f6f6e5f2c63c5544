// The namespace prefixes that markup spliced into a part must use: the ones the
// part's root binds, or defaults with declarations of their own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "opc/xml.h"

namespace slides::pptx {

// The relationship id a hyperlink target has in the part being written.
struct LinkBinding {
  std::string kind;  // "url", "slide", "jump" or "macro"
  std::string target;
  std::string relationship_id;  // empty for jump and macro links
  bool operator==(const LinkBinding&) const = default;
};

// The prefixes of the PresentationML, DrawingML and relationships namespaces,
// each with its colon, and the declarations (" xmlns:p=…" in the order p, a, r)
// that the outermost inserted element must carry for a namespace the part does
// not bind under a prefix.
struct MarkupPrefixes {
  std::string p = "p:";
  std::string a = "a:";
  std::string r = "r:";
  std::string pending_declarations;
  std::vector<LinkBinding> link_bindings;
  bool operator==(const MarkupPrefixes&) const = default;
};

// A part the writer creates: "p:", "a:", "r:" declared on its own root.
MarkupPrefixes default_prefixes();

// The prefixes an existing part binds on its root element.
MarkupPrefixes prefixes_of_root(opc::XmlNode root);

// A copy for a fragment nested inside another: no pending declarations.
MarkupPrefixes nested_prefixes(const MarkupPrefixes& prefixes);

// The prefix of an element's own qualified name with its colon ("p:"), or the
// empty text for an element written without a prefix.
std::string own_prefix(opc::XmlNode element);

}  // namespace slides::pptx
