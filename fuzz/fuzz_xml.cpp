// Parses arbitrary bytes. A refusal must point into the text; a tree must have
// every range inside the text, children inside their parents in order, and
// names and attribute parts where the ranges say. Rendering a patch that
// appends to every element must give a text that parses again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "opc/xml.h"
#include "opc/xml_lookup.h"
#include "opc/xml_patch.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace slides::opc;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = parse_xml(text);
  if (!parsed.ok()) {
    check(parsed.error().offset <= size);
    check(!parsed.error().message.empty());
    return 0;
  }
  const XmlDocument& doc = *parsed;
  check(doc.root().range() == (XmlRange{0, size}));
  check(doc.root_element().is_element());
  check(doc.root().descendants_end() == doc.node_count());
  XmlPatch patch(text);
  // The appended children nest one deeper; a tag name cut short by a Unicode
  // space that XML takes as a name character (U+1680) closes under another name.
  std::vector<size_t> depth(doc.node_count(), 0);
  bool reparse = true;
  for (uint32_t i = 1; i < doc.node_count(); ++i) {
    XmlNode n = doc.node(i);
    XmlNode p = n.parent();
    check(static_cast<bool>(p) && p.index() < i);
    check(n.start() < n.end() && n.end() <= size);
    check(p.start() <= n.start() && n.end() <= p.end());
    check(i < n.descendants_end() && n.descendants_end() <= p.descendants_end());
    if (XmlNode prev = n.prev_sibling()) check(prev.end() <= n.start() && prev.next_sibling() == n);
    depth[i] = depth[p.index()] + 1;
    if (!n.is_element()) continue;
    check(depth[i] <= kXmlMaxDepth);
    if (depth[i] == kXmlMaxDepth) reparse = false;
    check(text[n.start()] == '<' && text[n.end() - 1] == '>');
    check(n.start() < n.open_end() && n.open_end() <= n.close_start() && n.close_start() <= n.end());
    check(text.substr(n.start() + 1, n.qualified_name().size()) == n.qualified_name());
    std::string_view tag = element_tag_name(text, n);
    check(n.qualified_name().starts_with(tag));
    if (tag != n.qualified_name()) reparse = false;
    check(n.local_name().size() <= n.qualified_name().size());
    if (p.is_element()) check(p.open_end() <= n.start() && n.end() <= p.close_start());
    for (const XmlAttribute& a : n.attributes()) {
      check(n.start() < a.start && a.end < n.open_end());
      check(text.substr(a.start, a.name_length) == a.qualified_name);
      XmlRange v = a.value_range();
      check(v.start < a.end && (text[v.start] == '"' || text[v.start] == '\''));
      check(text[a.end - 1] == text[v.start]);
      if (a.has_namespace()) check(n.lookup_namespace(a.prefix) == a.namespace_uri);
    }
    if (!n.namespace_uri().empty()) {
      check(n.lookup_namespace(n.prefix()) == n.namespace_uri());
      auto prefix = n.lookup_prefix(n.namespace_uri());
      check(prefix.has_value() && n.lookup_namespace(*prefix) == n.namespace_uri());
    }
    std::string open = element_open_text(text, n);
    check(!open.empty() && open.back() == '>');
    patch_append_child(patch, n, "<x/>");
    (void)find_child_by_name(n, "xfrm");
    (void)read_xfrm(n);
    (void)plain_text(n);
  }
  std::string rendered = finish_patch(std::move(patch));
  if (reparse) check(parse_xml(rendered).ok());
  return 0;
}
