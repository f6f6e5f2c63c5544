/*
 * Records edits against the source text of an XML part instead of writing the part anew, so text
 * outside the edited ranges stays as it was. patch_attribute handles one attribute, and
 * patch_font_children uses it before exchanging the fonts of a properties element and rendering
 * that element alone.
 */
#include "pptx/markup/markup_patch.h"

#include "pptx/markup/markup_prefixes.h"

namespace slides::pptx::markup {

namespace {

// An attribute with a prefix, such as r:id, does not match the plain name id.
const opc::XmlAttribute* unprefixed_attribute(opc::XmlNode element, std::string_view name) {
  for (const opc::XmlAttribute& a : element.attributes()) {
    if (a.local_name == name && !a.has_namespace() && a.prefix.empty()) return &a;
  }
  return nullptr;
}

bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

void patch_attribute(opc::XmlPatch& patch, opc::XmlNode element, std::string_view name,
                     const std::optional<std::string>& value) {
  const opc::XmlAttribute* found = unprefixed_attribute(element, name);
  if (found && value) {
    // Recording nothing keeps the source spelling of an equal value.
    if (found->value == *value) return;
    opc::XmlRange inner = found->value_inner_range();
    opc::patch_replace(patch, inner.start, inner.end, opc::escape_xml(*value));
    return;
  }
  if (found) {
    size_t start = found->start;
    // Takes one preceding white space along, so removing b from <x b="1" c="2"/> leaves <x
    // c="2"/>.
    if (start > 0 && is_white(patch.source()[start - 1])) --start;
    opc::patch_delete(patch, start, found->end);
    return;
  }
  if (!value) return;
  size_t at = element.start() + 1 + opc::element_tag_name(patch.source(), element).size();
  opc::patch_insert(patch, at, " " + std::string(name) + "=\"" + opc::escape_xml(*value) + "\"");
}

bool is_font_element(opc::XmlNode node) {
  if (!node.is_element() || node.namespace_uri() != uri::kDrawingML) return false;
  std::string_view local = node.local_name();
  return local == "latin" || local == "ea" || local == "cs" || local == "sym";
}

std::string patch_font_children(std::string_view source, opc::XmlNode properties, std::string_view fonts,
                                std::span<const std::string_view> dropped) {
  opc::XmlPatch patch(source);
  for (std::string_view name : dropped) patch_attribute(patch, properties, name, std::nullopt);
  bool replaced = false;
  opc::XmlNode before;
  for (opc::XmlNode child : properties.element_children()) {
    if (is_font_element(child)) {
      // The first font element gives way to the whole new text and later ones are deleted, so the
      // fonts appear once. Empty fonts simply remove them.
      if (!replaced) {
        opc::patch_replace(patch, child.start(), child.end(), fonts);
        replaced = true;
      } else {
        opc::patch_delete(patch, child.start(), child.end());
      }
      continue;
    }
    std::string_view local = child.local_name();
    // The schema puts these children after the fonts, so the first of them marks where new fonts
    // must go in.
    if (!before && (local == "rtl" || local == "hlinkClick" || local == "hlinkMouseOver" || local == "extLst")) {
      before = child;
    }
  }
  if (!replaced && !fonts.empty()) {
    if (before) {
      opc::patch_insert(patch, before.start(), fonts);
    } else {
      opc::patch_append_child(patch, properties, fonts);
    }
  }
  return opc::render_patched(patch, properties.start(), properties.end(), true);
}

}  // namespace slides::pptx::markup
