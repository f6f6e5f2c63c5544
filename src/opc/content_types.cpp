#include "opc/content_types.h"

#include <algorithm>

#include "base/format.h"
#include "base/text.h"
#include "opc/part_name.h"
#include "opc/package_markup.h"
#include "opc/xml_patch.h"

namespace slides::opc {

namespace {

// The content types part, read and parsed; the document borrows the package's
// storage until the package next changes.
struct ParsedContentTypes {
  std::string_view text;
  XmlDocument document;
};

PackageResult<ParsedContentTypes> parse_content_types(const Package& package) {
  std::string_view text = SLIDES_TRY(part_bytes(package, CONTENT_TYPES_PART));
  // The parser refuses text that is not UTF-8; only then is the text looked at
  // again, for the error that says so.
  auto parsed = parse_xml(text);
  if (!parsed.ok()) {
    if (auto checked = part_text(package, CONTENT_TYPES_PART); !checked.ok()) return err(std::move(checked).error());
    return err(PackageError::bad_part(std::string(CONTENT_TYPES_PART), parsed.error().text()));
  }
  return ParsedContentTypes{text, std::move(parsed).value()};
}

// The first element of that local name in the content types namespace whose
// un-prefixed attribute `key` matches the value ignoring ASCII case.
XmlNode find_declaration(const XmlDocument& document, std::string_view local,
                         std::string_view key, std::string_view value) {
  for (uint32_t i = 0; i < document.node_count(); ++i) {
    XmlNode node = document.node(i);
    if (!node.has_name(CONTENT_TYPES_NAMESPACE, local)) continue;
    auto written = node.attribute(key);
    if (written && text::ascii_iequals(*written, value)) return node;
  }
  return XmlNode();
}

std::optional<std::string> content_type_of(XmlNode element) {
  auto value = element.attribute("ContentType");
  return value ? std::optional<std::string>(std::string(*value)) : std::nullopt;
}

// Just past the last attribute or namespace declaration of the element's start tag.
size_t end_of_attributes(XmlNode element) {
  size_t end = element.start() + 1 + element.qualified_name().size();
  for (const XmlAttribute& a : element.attributes()) end = std::max<size_t>(end, a.end);
  for (const XmlNamespaceDecl& d : element.namespace_declarations()) end = std::max<size_t>(end, d.end);
  return end;
}

}  // namespace

XmlNode find_content_type_override(const XmlDocument& document, std::string_view part_name) {
  return find_declaration(document, "Override", "PartName", part_name);
}

PackageResult<std::optional<std::string>> default_content_type(const Package& package,
                                                               std::string_view part_name) {
  ParsedContentTypes types = SLIDES_TRY(parse_content_types(package));
  if (XmlNode override_element = find_content_type_override(types.document, part_name)) {
    return content_type_of(override_element);
  }
  std::string_view extension = part_name_extension(part_name);
  if (XmlNode default_element = find_declaration(types.document, "Default", "Extension", extension)) {
    return content_type_of(default_element);
  }
  return std::optional<std::string>();
}

PackageResult<void> set_content_type_override(Package& package, std::string_view part_name,
                                              std::string_view content_type) {
  const std::string escaped_type = escape_xml(content_type);
  ParsedContentTypes types = SLIDES_TRY(parse_content_types(package));
  XmlPatch patch(types.text);
  XmlNode existing = find_content_type_override(types.document, part_name);
  // The ContentType the lookup reads is the one without a namespace prefix.
  const XmlAttribute* type_attribute = existing ? existing.find_attribute("ContentType") : nullptr;
  if (type_attribute) {
    XmlRange inner = type_attribute->value_inner_range();
    patch_replace(patch, inner.start, inner.end, escaped_type);
  } else if (existing) {
    // The part's Override lacks a ContentType: give it one rather than add a
    // second Override that the lookup would never reach.
    patch_insert(patch, end_of_attributes(existing), fill(" ContentType=\"{}\"", escaped_type));
  } else {
    // The element must land in the content types namespace to be found again,
    // also when the root binds it to a prefix.
    XmlNode root = types.document.root_element();
    patch_append_child(patch, root,
                       fill("{} PartName=\"{}\" ContentType=\"{}\"/>",
                            start_tag_in_scope(root, CONTENT_TYPES_NAMESPACE, "Override"),
                            escape_xml(part_name), escaped_type));
  }
  std::string text = finish_patch(std::move(patch));
  put_part(package, std::string(CONTENT_TYPES_PART), std::move(text));
  return {};
}

PackageResult<bool> remove_content_type_override(Package& package, std::string_view part_name) {
  ParsedContentTypes types = SLIDES_TRY(parse_content_types(package));
  XmlNode existing = find_content_type_override(types.document, part_name);
  if (!existing) return false;
  XmlPatch patch(types.text);
  patch_delete(patch, existing.start(), existing.end());
  std::string text = finish_patch(std::move(patch));
  put_part(package, std::string(CONTENT_TYPES_PART), std::move(text));
  return true;
}

}  // namespace slides::opc
