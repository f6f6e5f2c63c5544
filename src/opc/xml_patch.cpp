/*
 * Records edits against a source text and splices them in when it is rendered. The patch_ helpers
 * all end in XmlPatch::add, which checks the range and queues the edit; nothing is applied until
 * render_patched selects, orders and copies. Offsets therefore always mean the unedited source,
 * whatever was added before. patch_append_child also reads the queued edits, to learn whether an
 * earlier call has opened the element. The remaining functions cut tags out of the source or write
 * pieces of markup.
 */
#include "opc/xml_patch.h"

#include <algorithm>

#include "base/fatal.h"
#include "base/text.h"
#include "base/utf8.h"

namespace slides::opc {

namespace {

bool on_boundary(std::string_view s, size_t pos) {
  // UTF-8 continuation bytes have the form 10xxxxxx. The end is tested first, since there is no
  // byte to read there.
  return pos == s.size() || (static_cast<unsigned char>(s[pos]) & 0xC0) != 0x80;
}

bool is_insertion(const XmlEdit& e) { return e.start == e.end; }

// The element's whole markup, tags included, not its character data.
std::string_view element_text(std::string_view source, XmlNode element) {
  return source.substr(element.start(), element.end() - element.start());
}

bool ends_self_closed(std::string_view text) { return text.size() > 1 && text.ends_with("/>"); }

// The text without Unicode white space at its end.
std::string_view trim_end(std::string_view s) {
  // Goes back one whole character at a time: over the continuation bytes to the lead byte, then
  // decodes from there.
  size_t end = s.size();
  while (end > 0) {
    size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    // decode_at advances the position it is given, so it gets a copy and start still marks where
    // to cut.
    size_t pos = start;
    if (!text::is_white_space(utf8::decode_at(s, pos))) break;
    end = start;
  }
  return s.substr(0, end);
}

}  // namespace

void XmlPatch::add(size_t start, size_t end, std::string_view text) {
  // The order matters: the range tests come first, so on_boundary never indexes past the source.
  if (start > end || end > source_.size() || !on_boundary(source_, start) || !on_boundary(source_, end)) {
    fatal("правка лежит в тексте части");
  }
  // The text is copied, so callers may pass a temporary, as patch_append_child does with its end
  // tag.
  edits_.push_back(XmlEdit{start, end, std::string(text)});
}

void patch_insert(XmlPatch& patch, size_t position, std::string_view text) { patch.add(position, position, text); }

void patch_replace(XmlPatch& patch, size_t start, size_t end, std::string_view text) {
  patch.add(start, end, text);
}

void patch_delete(XmlPatch& patch, size_t start, size_t end) { patch.add(start, end, {}); }

void patch_append_child(XmlPatch& patch, XmlNode element, std::string_view fragment) {
  std::string_view source = patch.source();
  std::string_view text = element_text(source, element);
  if (ends_self_closed(text)) {
    // "/>" becomes ">" and the end tag, each of its two bytes replaced apart,
    // with the fragment inserted between them: a second fragment appended goes
    // in after the first (insertions at one place keep their order, before
    // the replacement there), where one edit of "/>" would stand in for the
    // other.
    const size_t slash = element.end() - 2;
    // Finds the edit a previous append left. For "<a/>" slash is 2: X and then Y queue ">" at 2,
    // the end tag at 3 and both insertions at 3, which render as "<a>XY</a>".
    const bool opened = std::any_of(patch.edits().begin(), patch.edits().end(), [&](const XmlEdit& e) {
      return e.start == slash && e.end == slash + 1 && e.text == ">";
    });
    if (!opened) {
      patch.add(slash, slash + 1, ">");
      patch.add(slash + 1, element.end(), "</" + std::string(element_tag_name(source, element)) + ">");
    }
    patch.add(slash + 1, slash + 1, fragment);
    return;
  }
  // The last "</" in an element's markup is its own end tag, as those of its descendants come
  // before it.
  auto closing = last_closing_tag_offset(text);
  if (!closing) fatal("закрывающий тег есть");
  patch.add(element.start() + *closing, element.start() + *closing, fragment);
}

std::string render_patched(const XmlPatch& patch, size_t from, size_t to, bool boundary_insertions) {
  std::string_view source = patch.source();
  std::vector<const XmlEdit*> selected;
  size_t extra = 0;
  for (const XmlEdit& e : patch.edits()) {
    // An edit that reaches only partly into the range is skipped whole.
    if (e.start < from || e.end > to) continue;
    // An insertion on the edge belongs to what surrounds the range, such as a sibling put before
    // the element.
    if (is_insertion(e) && !boundary_insertions && (e.start == from || e.start == to)) continue;
    selected.push_back(&e);
    extra += e.text.size();
  }
  // The sort must be stable: insertions at one place compare equal and keep the order they were
  // added in.
  std::stable_sort(selected.begin(), selected.end(), [](const XmlEdit* a, const XmlEdit* b) {
    if (a->start != b->start) return a->start < b->start;
    bool ai = is_insertion(*a), bi = is_insertion(*b);
    if (ai != bi) return ai;
    if (ai) return false;
    // The longer one comes first and moves the cursor, so a shorter one at the same start is
    // dropped below.
    return a->end > b->end;
  });
  std::string out;
  out.reserve(to - from + extra);
  size_t cursor = from;
  for (const XmlEdit* e : selected) {
    // After [1, 4) of "abcdef" is replaced by "X", an insertion at 3 is dropped, while one at 4
    // still goes in between "X" and "ef".
    if (e->start < cursor) continue;
    out.append(source.substr(cursor, e->start - cursor));
    out.append(e->text);
    cursor = e->end;
  }
  out.append(source.substr(cursor, to - cursor));
  return out;
}

std::string render_patch_range(const XmlPatch& patch, size_t from, size_t to) {
  return render_patched(patch, from, to, false);
}

std::string finish_patch(XmlPatch&& patch) {
  XmlPatch consumed = std::move(patch);
  // Nothing lies outside the whole source, so insertions at its very start and end belong to the
  // result.
  return render_patched(consumed, 0, consumed.source().size(), true);
}

std::string_view element_tag_name(std::string_view source, XmlNode element) {
  size_t begin = element.start() + 1;
  size_t pos = begin;
  while (pos < source.size()) {
    char ch = source[pos];
    // A prefix stays in the name: "<p:sp id=" gives "p:sp".
    if (ch == '/' || ch == '>') break;
    size_t next = pos;
    if (text::is_white_space(utf8::decode_at(source, next))) break;
    pos = next;
  }
  return source.substr(begin, pos - begin);
}

std::string element_open_text(std::string_view source, XmlNode element) {
  std::string_view text = element_text(source, element);
  if (ends_self_closed(text)) {
    // `<a b="1" />` gives `<a b="1">`.
    std::string out(trim_end(text.substr(0, text.size() - 2)));
    out.push_back('>');
    return out;
  }
  if (XmlNode child = element.first_child()) {
    return std::string(source.substr(element.start(), child.start() - element.start()));
  }
  auto closing = last_closing_tag_offset(text);
  return std::string(closing ? text.substr(0, *closing) : text);
}

std::string declaration_text(const XmlNamespaceDecl& declaration) {
  std::string out =
      declaration.prefix.empty() ? std::string(" xmlns=\"") : " xmlns:" + std::string(declaration.prefix) + "=\"";
  // Escaping keeps a quote in the URI from ending the attribute value.
  out += escape_xml(declaration.uri);
  out += '"';
  return out;
}

std::vector<XmlNamespaceDecl> declarations_in_scope(XmlNode element) {
  std::vector<XmlNamespaceDecl> out;
  // Walks outwards, so the first declaration met for a prefix is the nearest; the ones it hides
  // are skipped below. The default namespace follows the same rule with its empty prefix.
  for (XmlNode scope = element; scope; scope = scope.parent()) {
    if (!scope.is_element()) continue;
    for (const XmlNamespaceDecl& declaration : scope.namespace_declarations()) {
      const bool nearer = std::any_of(out.begin(), out.end(),
                                      [&](const XmlNamespaceDecl& d) { return d.prefix == declaration.prefix; });
      if (!nearer) out.push_back(declaration);
    }
  }
  return out;
}

std::string escape_xml(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  // Going byte by byte suits UTF-8: the bytes of a multi-byte character are all above the ASCII
  // ones matched here and pass through unchanged.
  for (char ch : text) {
    switch (ch) {
      case '&': out.append("&amp;"); break;
      case '<': out.append("&lt;"); break;
      case '>': out.append("&gt;"); break;
      case '"': out.append("&quot;"); break;
      case '\'': out.append("&apos;"); break;
      // Written as references so that a reader's white-space normalisation of
      // attribute values and line-end handling of text leave them as they are.
      case '\t': out.append("&#9;"); break;
      case '\n': out.append("&#10;"); break;
      case '\r': out.append("&#13;"); break;
      default: out.push_back(ch);
    }
  }
  return out;
}

std::optional<size_t> last_closing_tag_offset(std::string_view text) {
  size_t at = text.rfind("</");
  if (at == std::string_view::npos) return std::nullopt;
  return at;
}

}  // namespace slides::opc
