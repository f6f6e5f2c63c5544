#include "pptx/write/element_edits.h"

#include "base/format.h"

namespace slides::pptx {

namespace {

bool is_xml_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

const opc::XmlAttribute* unprefixed_attribute(opc::XmlNode element, std::string_view name) {
  for (const opc::XmlAttribute& attribute : element.attributes()) {
    if (attribute.prefix.empty() && attribute.local_name == name) return &attribute;
  }
  return nullptr;
}

}  // namespace

void patch_attribute(opc::XmlPatch& patch, opc::XmlNode element, std::string_view name,
                     std::optional<std::string_view> value) {
  const opc::XmlAttribute* attribute = unprefixed_attribute(element, name);
  if (attribute != nullptr) {
    if (value) {
      if (attribute->value == *value) return;
      opc::XmlRange inner = attribute->value_inner_range();
      opc::patch_replace(patch, inner.start, inner.end, opc::escape_xml(*value));
      return;
    }
    size_t start = attribute->start;
    if (start > 0 && is_xml_space(patch.source()[start - 1])) --start;
    opc::patch_delete(patch, start, attribute->end);
    return;
  }
  if (!value) return;
  size_t after_name = element.start() + 1 + opc::element_tag_name(patch.source(), element).size();
  opc::patch_insert(patch, after_name, fill(" {}=\"{}\"", name, opc::escape_xml(*value)));
}

void append_content(opc::XmlPatch& patch, opc::XmlNode element, std::string_view fragment) {
  std::string_view source = patch.source();
  std::string_view text = source.substr(element.start(), element.end() - element.start());
  if (text.size() > 1 && text.ends_with("/>")) {
    // The slash and the closing bracket are replaced apart and the fragment goes
    // in between, so that content appended to the same element again, and
    // attribute edits of the element, all land.
    const size_t bracket = element.end() - 1;
    opc::patch_replace(patch, bracket - 1, bracket, ">");
    opc::patch_insert(patch, bracket, fragment);
    opc::patch_replace(patch, bracket, element.end(), fill("</{}>", opc::element_tag_name(source, element)));
    return;
  }
  auto closing = opc::rfind_closing_tag(text);
  opc::patch_insert(patch, element.start() + closing.value_or(text.size()), fragment);
}

}  // namespace slides::pptx
