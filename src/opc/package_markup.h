// Markup that the relationships and content types operations add to a part.
#pragma once

#include <string>
#include <string_view>

#include "opc/xml.h"

namespace slides::opc {

// The start of a new element "<name" that lands in the namespace `ns` when it
// is written inside `scope`: unprefixed where `ns` is the default namespace
// there, with the prefix bound to `ns` where there is one, and otherwise
// unprefixed with a declaration of its own.
inline std::string start_tag_in_scope(XmlNode scope, std::string_view ns, std::string_view local) {
  std::string out = "<";
  auto prefix = scope.lookup_prefix(ns);
  if (prefix && !prefix->empty()) {
    out += *prefix;
    out += ':';
  }
  out += local;
  if (!prefix) {
    out += " xmlns=\"";
    out += ns;  // namespace URIs of ours need no escaping
    out += '"';
  }
  return out;
}

}  // namespace slides::opc
