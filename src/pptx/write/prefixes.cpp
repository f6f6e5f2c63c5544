/*
 * Works out which namespace prefixes inserted markup has to use and collects the declarations it
 * must bring along. prefixes_of_root asks the root once per namespace and lets each miss add to
 * one shared declaration string.
 */
#include "pptx/write/prefixes.h"

#include "base/format.h"
#include "opc/xml_lookup.h"

namespace slides::pptx {

namespace {

std::string prefix_for_namespace(opc::XmlNode root, std::string& pending, std::string_view uri,
                                 std::string_view fallback) {
  auto bound = root.lookup_prefix(uri);
  // An empty prefix is turned down like a missing one: attributes such as r:id need a real prefix,
  // since a default namespace does not apply to attributes.
  if (bound && !bound->empty()) return fill("{}:", *bound);
  pending += fill(" xmlns:{}=\"{}\"", fallback, uri);
  return fill("{}:", fallback);
}

}  // namespace

MarkupPrefixes default_prefixes() { return MarkupPrefixes{}; }

MarkupPrefixes prefixes_of_root(opc::XmlNode root) {
  MarkupPrefixes out;
  out.p = prefix_for_namespace(root, out.pending_declarations, opc::ns::kPresentationML, "p");
  out.a = prefix_for_namespace(root, out.pending_declarations, opc::ns::kDrawingML, "a");
  out.r = prefix_for_namespace(root, out.pending_declarations, opc::ns::kRelationships, "r");
  return out;
}

MarkupPrefixes nested_prefixes(const MarkupPrefixes& prefixes) {
  MarkupPrefixes out = prefixes;
  out.pending_declarations.clear();
  return out;
}

std::string own_prefix(opc::XmlNode element) {
  std::string_view prefix = element.prefix();
  return prefix.empty() ? std::string() : fill("{}:", prefix);
}

}  // namespace slides::pptx
