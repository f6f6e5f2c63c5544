#include "pptx/markup/markup_source.h"

#include <algorithm>

#include "opc/xml_patch.h"
#include "pptx/markup/markup_prefixes.h"

namespace slides::pptx::markup {

std::vector<KeptAttribute> collect_original_attributes(opc::XmlNode element) {
  // Attributes and the namespace declarations written on the element, in
  // document order: a rewritten element whose kept attributes or children use
  // a prefix declared on it must declare that prefix again.
  struct Positioned {
    uint32_t start;
    KeptAttribute attribute;
  };
  std::vector<Positioned> all;
  for (const opc::XmlAttribute& attribute : element.attributes()) {
    // A namespaced attribute is always written with a prefix bound in the
    // element's scope, so its name as written is its qualified name there.
    all.push_back({attribute.start, {std::string(attribute.qualified_name), opc::escape_xml(attribute.value)}});
  }
  for (const opc::XmlNamespaceDecl& decl : element.namespace_declarations()) {
    std::string name = decl.prefix.empty() ? "xmlns" : "xmlns:" + std::string(decl.prefix);
    all.push_back({decl.start, {std::move(name), opc::escape_xml(decl.uri)}});
  }
  std::sort(all.begin(), all.end(), [](const Positioned& a, const Positioned& b) { return a.start < b.start; });
  std::vector<KeptAttribute> out;
  out.reserve(all.size());
  for (Positioned& p : all) out.push_back(std::move(p.attribute));
  return out;
}

std::vector<KeptChild> collect_source_children(std::string_view source, opc::XmlNode element) {
  std::vector<KeptChild> out;
  for (opc::XmlNode child : element.element_children()) {
    out.push_back({std::string(child.local_name()), std::string(source.substr(child.start(), child.end() - child.start()))});
  }
  return out;
}

void push_extra_attributes(std::span<const KeptAttribute> attributes, std::string& out) {
  for (const KeptAttribute& a : attributes) {
    out += ' ';
    out += a.name;
    out += "=\"";
    out += a.value;
    out += '"';
  }
}

std::string optional_attributes(std::span<const OptionalAttribute> attributes) {
  std::string out;
  for (const OptionalAttribute& a : attributes) {
    if (!a.value) continue;
    out += ' ';
    out += a.name;
    out += "=\"";
    out += *a.value;
    out += '"';
  }
  return out;
}

std::string copy_attributes(opc::XmlNode element, std::span<const std::string_view> names) {
  std::string out;
  for (std::string_view name : names) {
    std::optional<std::string_view> value = element.attribute(name);
    if (!value) continue;
    out += ' ';
    out += name;
    out += "=\"";
    out += opc::escape_xml(*value);
    out += '"';
  }
  return out;
}

bool is_drawingml(opc::XmlNode node, std::string_view local) { return node.has_name(uri::kDrawingML, local); }

}  // namespace slides::pptx::markup
