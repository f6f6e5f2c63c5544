// Editing an XML part by splicing its text as it was read.
//
// A writer parses the part, records text edits against byte ranges of that text
// (the ranges the XML reader gives) in an XmlPatch, and renders the changed text
// in one pass. Markup the writer does not touch survives byte for byte.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "opc/xml.h"

namespace slides::opc {

// One edit: the bytes [start, end) of the source are replaced by text. An edit
// with start == end is an insertion; an empty text with start < end a deletion.
struct XmlEdit {
  size_t start = 0;
  size_t end = 0;
  std::string text;
  bool operator==(const XmlEdit&) const = default;
};

// The edits recorded against one source text, in the order they were added. The
// source is borrowed and must outlive the patch.
class XmlPatch {
 public:
  explicit XmlPatch(std::string_view source) : source_(source) {}

  std::string_view source() const { return source_; }
  const std::vector<XmlEdit>& edits() const { return edits_; }

  // Offsets must lie on character boundaries within the source and start must
  // not come after end; a caller that breaks this stops the program.
  void add(size_t start, size_t end, std::string_view text);

 private:
  std::string_view source_;
  std::vector<XmlEdit> edits_;
};

// Records that the text goes in at the position (before the byte there).
void patch_insert(XmlPatch& patch, size_t position, std::string_view text);
// Records that the bytes [start, end) are replaced by the text.
void patch_replace(XmlPatch& patch, size_t start, size_t end, std::string_view text);
// Records that the bytes [start, end) are removed.
void patch_delete(XmlPatch& patch, size_t start, size_t end);
// Records that the fragment becomes the element's last content: inserted just
// before its end tag, or, for a self-closing element, its "/>" replaced by
// ">" + fragment + "</" + tag name + ">". Fragments appended to one element
// follow one another in the order appended, a self-closing one's too. The
// element must come from the tree parsed from the patch's source.
void patch_append_child(XmlPatch& patch, XmlNode element, std::string_view fragment);

// The source bytes [from, to) with the edits that lie inside applied. Edits go
// by start; at one start insertions first (in the order added), then the longer
// replacement; an edit that starts inside text already replaced is dropped
// whole. Insertions exactly at `from` or `to` are applied only with
// boundary_insertions. The patch is unchanged.
std::string render_patched(const XmlPatch& patch, size_t from, size_t to, bool boundary_insertions);
// render_patched without boundary insertions: one element rendered with the
// edits made inside it.
std::string render_patch_range(const XmlPatch& patch, size_t from, size_t to);
// The whole source with every edit applied.
std::string finish_patch(XmlPatch&& patch);

// The element's qualified name as written (a view into the source).
std::string_view element_tag_name(std::string_view source, XmlNode element);
// The element's opening tag: a self-closing tag turned into an opening one
// (the "/>" and the white space before it dropped, ">" added); for an element
// with children the text up to its first child; otherwise the text up to its
// end tag. Its length added to the element's start is where its content starts.
std::string element_open_text(std::string_view source, XmlNode element);
// The text with "&", "<", ">", the double quote, the apostrophe, tab, line
// feed and carriage return written as references; for text content and
// attribute values alike, so that both read back unchanged.
std::string escape_xml(std::string_view text);
// A namespace declaration as a start tag writes it: ` xmlns:p="uri"`, or
// ` xmlns="uri"` for the default namespace.
std::string declaration_text(const XmlNamespaceDecl& declaration);
// The namespace declarations in scope at the element: its own, then those of
// the elements around it, the nearest one of each prefix.
std::vector<XmlNamespaceDecl> declarations_in_scope(XmlNode element);
// The offset of the last "</" in the text, or none.
std::optional<size_t> last_closing_tag_offset(std::string_view text);
inline std::optional<size_t> rfind_closing_tag(std::string_view text) { return last_closing_tag_offset(text); }

}  // namespace slides::opc
