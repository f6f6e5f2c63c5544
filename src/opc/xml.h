// The XML reader: a read-only, namespace-aware tree of a whole UTF-8 text that
// knows the byte range of every node and attribute in that text.
//
// The tree borrows the text: every name and every value that needs no resolving
// is a view into it, so the text must outlive the document. Values with entity
// or character references, or with line breaks to normalise, are resolved into
// storage that the document owns.
//
// Offsets are byte offsets into the text exactly as given (a leading byte order
// mark included), so writers can splice the text by them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace slides::opc {

// Why a text is not a document we read: what went wrong and the byte offset
// where the reader noticed it.
struct XmlError {
  std::string message;
  size_t offset = 0;
  // Set when the text may be well formed but its tree would have taken the
  // program past its memory budget (base/memory_budget.h), and the reader
  // stopped there: the bytes the program would have held.
  std::optional<uint64_t> over_budget;

  // "{message} at byte {offset}".
  std::string text() const;
  bool operator==(const XmlError&) const = default;
};

// Elements may nest at most this deep (the root element is at depth 1).
inline constexpr size_t kXmlMaxDepth = 512;

// The namespace that the prefix "xml" is always bound to.
inline constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

// Whether two namespace URIs are one. The reader holds the URIs of the
// markup it knows as the program's own constants, so most are told by their
// bytes' address before their bytes.
inline bool same_namespace(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a.data() == b.data() || a == b);
}

enum class XmlNodeKind : uint8_t {
  Root,                   // the document itself: the root element and the comments and
                          // processing instructions around it are its children
  Element,
  Text,                   // character data, references resolved
  CData,                  // a CDATA section; its text is the content between the markers
  Comment,                // its text is the content between "<!--" and "-->"
  ProcessingInstruction,  // its target and its text (the data after the target)
};

// A byte range [start, end) of the text.
struct XmlRange {
  size_t start = 0;
  size_t end = 0;
  size_t size() const { return end - start; }
  bool operator==(const XmlRange&) const = default;
};

struct XmlAttribute {
  std::string_view namespace_uri;   // empty when the attribute has no namespace
  std::string_view prefix;          // as written; empty when unprefixed
  std::string_view local_name;
  std::string_view qualified_name;  // as written
  std::string_view value;           // references resolved, white space normalised
  uint32_t start = 0;               // the first byte of the name
  uint32_t end = 0;                 // just past the closing quote
  uint32_t name_length = 0;         // bytes of the qualified name
  uint32_t eq_length = 0;           // bytes of "=" with the white space around it

  XmlRange range() const { return {start, end}; }
  // The value as written, quotes included.
  XmlRange value_range() const { return {start + name_length + eq_length, end}; }
  // The value as written, between the quotes.
  XmlRange value_inner_range() const { return {start + name_length + eq_length + 1, end - 1}; }
  bool has_namespace() const { return !namespace_uri.empty(); }
};

// One namespace declaration (xmlns="..." or xmlns:p="..."), kept apart from the
// attributes. An empty prefix is the default namespace; an empty URI undeclares
// it (xmlns="").
struct XmlNamespaceDecl {
  std::string_view prefix;
  std::string_view uri;
  uint32_t start = 0;
  uint32_t end = 0;
  XmlRange range() const { return {start, end}; }
};

class XmlDocument;

namespace detail {
inline constexpr uint32_t kNoNode = UINT32_MAX;

struct XmlNodeData {
  std::string_view name;  // element: qualified name; processing instruction: target
  std::string_view text;  // text, CDATA, comment, processing instruction data
  std::string_view ns;    // element: namespace URI
  uint32_t start = 0, end = 0;
  uint32_t open_end = 0;     // element: just past its start tag
  uint32_t close_start = 0;  // element: where its end tag starts ("</"), or end when self-closing
  uint32_t parent = kNoNode, first_child = kNoNode, last_child = kNoNode;
  uint32_t next_sibling = kNoNode, prev_sibling = kNoNode;
  uint32_t subtree_end = 0;  // the index just past the node's last descendant
  uint32_t attr_begin = 0, attr_end = 0;
  uint32_t decl_begin = 0, decl_end = 0;
  uint32_t prefix_length = 0;  // element: bytes of the prefix (without ":")
  XmlNodeKind kind = XmlNodeKind::Root;
  bool self_closing = false;
};

// What a document owns. It stays where it is while the document moves, so node
// handles survive the move.
struct XmlTree {
  std::string_view text;
  std::vector<XmlNodeData> nodes;
  std::vector<XmlAttribute> attributes;
  std::vector<XmlNamespaceDecl> decls;
  // Resolved texts, in chunks that never move.
  std::vector<std::unique_ptr<char[]>> storage;
  uint32_t root_element = 0;
};
}  // namespace detail

// A handle on one node of a document: cheap to copy, valid while the document
// lives (moving the document keeps it valid). A default-made handle is the null node; every navigation from it gives
// the null node again, so lookups can be chained.
class XmlNode {
 public:
  XmlNode() = default;

  explicit operator bool() const { return doc_ != nullptr; }
  bool operator==(const XmlNode& other) const { return doc_ == other.doc_ && index_ == other.index_; }

  // The node's position in document order (the root node is 0).
  uint32_t index() const { return index_; }
  // The node at a position in document order of the same document (the null
  // node past its end).
  XmlNode at(uint32_t index) const {
    return doc_ && index < doc_->nodes.size() ? XmlNode(doc_, index) : XmlNode();
  }

  // The null node answers Root.
  XmlNodeKind kind() const { return doc_ ? data().kind : XmlNodeKind::Root; }
  bool is_element() const { return doc_ && data().kind == XmlNodeKind::Element; }
  // Text or CDATA.
  bool is_text() const {
    return doc_ && (data().kind == XmlNodeKind::Text || data().kind == XmlNodeKind::CData);
  }

  // Elements: the expanded name and the name as written.
  std::string_view namespace_uri() const { return doc_ ? data().ns : std::string_view(); }
  std::string_view local_name() const;
  std::string_view qualified_name() const { return doc_ && is_element() ? data().name : std::string_view(); }
  std::string_view prefix() const;
  // The local name is compared first: it mostly tells two elements apart,
  // where the namespace URI mostly is the same long text.
  bool has_name(std::string_view ns, std::string_view local) const {
    if (!doc_) return false;
    const detail::XmlNodeData& d = data();
    return d.kind == XmlNodeKind::Element && local_name_is(d, local) && same_namespace(d.ns, ns);
  }
  // The first element child of that namespace and local name (find_child).
  XmlNode find_element_child(std::string_view ns, std::string_view local) const;

  // The node's bytes in the text: for an element from its "<" to the end of its
  // end tag or "/>"; for the root node the whole text.
  XmlRange range() const { return doc_ ? XmlRange{data().start, data().end} : XmlRange{}; }
  size_t start() const { return range().start; }
  size_t end() const { return range().end; }
  // Elements: just past the start tag (the end of "/>" for a self-closing one).
  size_t open_end() const { return doc_ ? data().open_end : 0; }
  // Elements: the "<" of the end tag (the element's end for a self-closing one).
  size_t close_start() const { return doc_ ? data().close_start : 0; }
  bool is_self_closing() const { return doc_ && data().self_closing; }

  // Text and CDATA: the character data; comments: the comment; processing
  // instructions: the data after the target (leading white space dropped).
  std::string_view text() const { return doc_ ? data().text : std::string_view(); }
  // Processing instructions: the target.
  std::string_view pi_target() const {
    return doc_ && data().kind == XmlNodeKind::ProcessingInstruction ? data().name : std::string_view();
  }

  XmlNode parent() const { return link(&detail::XmlNodeData::parent); }
  XmlNode first_child() const { return link(&detail::XmlNodeData::first_child); }
  XmlNode last_child() const { return link(&detail::XmlNodeData::last_child); }
  XmlNode next_sibling() const { return link(&detail::XmlNodeData::next_sibling); }
  XmlNode prev_sibling() const { return link(&detail::XmlNodeData::prev_sibling); }
  XmlNode first_element_child() const;
  XmlNode last_element_child() const;
  XmlNode next_element_sibling() const;
  XmlNode prev_element_sibling() const;
  bool has_children() const { return doc_ && data().first_child != detail::kNoNode; }

  class ChildIterator;
  class ChildRange;
  // All children in document order.
  ChildRange children() const;
  // Element children in document order.
  ChildRange element_children() const;

  // The node's descendants (not the node itself) are the nodes with the indices
  // [index() + 1, descendants_end()) of the document, in document order.
  uint32_t descendants_end() const { return doc_ ? data().subtree_end : 0; }
  class DescendantIterator;
  class DescendantRange;
  // All descendants in document order; iterate backwards (or through
  // std::views::reverse) for reverse document order.
  DescendantRange descendants() const;

  // Elements: the attributes in document order, namespace declarations excepted.
  std::span<const XmlAttribute> attributes() const;
  // The attribute without namespace of that local name.
  const XmlAttribute* find_attribute(std::string_view local) const;
  // The attribute of that namespace and local name (an empty namespace finds one
  // without namespace).
  const XmlAttribute* find_attribute(std::string_view ns, std::string_view local) const;
  std::optional<std::string_view> attribute(std::string_view local) const {
    const XmlAttribute* a = find_attribute(local);
    return a ? std::optional<std::string_view>(a->value) : std::nullopt;
  }
  std::optional<std::string_view> attribute(std::string_view ns, std::string_view local) const {
    const XmlAttribute* a = find_attribute(ns, local);
    return a ? std::optional<std::string_view>(a->value) : std::nullopt;
  }

  // Elements: the namespace declarations written on this element.
  std::span<const XmlNamespaceDecl> namespace_declarations() const;
  // The namespace URI that a prefix stands for at this element ("" for the
  // default namespace); none when it is not bound (or the default namespace is
  // undeclared).
  std::optional<std::string_view> lookup_namespace(std::string_view prefix) const;
  // A prefix bound to the URI at this element, the nearest declaration first
  // ("" when it is the default namespace); none when no prefix in scope stands
  // for it.
  std::optional<std::string_view> lookup_prefix(std::string_view uri) const;

 private:
  friend class XmlDocument;
  XmlNode(const detail::XmlTree* doc, uint32_t index) : doc_(doc), index_(index) {}
  const detail::XmlNodeData& data() const { return doc_->nodes[index_]; }
  // Whether an element's local name is `local`: its length told first.
  static bool local_name_is(const detail::XmlNodeData& d, std::string_view local) {
    const size_t skip = d.prefix_length ? d.prefix_length + 1 : 0;
    return d.name.size() == skip + local.size() &&
           std::char_traits<char>::compare(d.name.data() + skip, local.data(), local.size()) == 0;
  }
  XmlNode link(uint32_t detail::XmlNodeData::*member) const;

  const detail::XmlTree* doc_ = nullptr;
  uint32_t index_ = 0;
};

class XmlNode::ChildIterator {
 public:
  using value_type = XmlNode;
  using difference_type = std::ptrdiff_t;
  ChildIterator() = default;
  ChildIterator(XmlNode node, bool elements_only) : node_(node), elements_only_(elements_only) {}
  XmlNode operator*() const { return node_; }
  ChildIterator& operator++() {
    node_ = elements_only_ ? node_.next_element_sibling() : node_.next_sibling();
    return *this;
  }
  ChildIterator operator++(int) {
    ChildIterator old = *this;
    ++*this;
    return old;
  }
  bool operator==(const ChildIterator& other) const { return node_ == other.node_; }

 private:
  XmlNode node_;
  bool elements_only_ = false;
};

class XmlNode::ChildRange {
 public:
  ChildRange(XmlNode first, bool elements_only) : first_(first), elements_only_(elements_only) {}
  ChildIterator begin() const { return ChildIterator(first_, elements_only_); }
  ChildIterator end() const { return ChildIterator(XmlNode(), elements_only_); }
  bool empty() const { return !first_; }

 private:
  XmlNode first_;
  bool elements_only_;
};

class XmlNode::DescendantIterator {
 public:
  using value_type = XmlNode;
  using difference_type = std::ptrdiff_t;
  using iterator_concept = std::bidirectional_iterator_tag;
  DescendantIterator() = default;
  DescendantIterator(XmlNode first, uint32_t index) : node_(first.doc_ ? XmlNode(first.doc_, index) : XmlNode()) {}
  XmlNode operator*() const { return node_; }
  DescendantIterator& operator++() {
    ++node_.index_;
    return *this;
  }
  DescendantIterator operator++(int) {
    DescendantIterator old = *this;
    ++*this;
    return old;
  }
  DescendantIterator& operator--() {
    --node_.index_;
    return *this;
  }
  DescendantIterator operator--(int) {
    DescendantIterator old = *this;
    --*this;
    return old;
  }
  bool operator==(const DescendantIterator& other) const { return node_ == other.node_; }

 private:
  XmlNode node_;
};

class XmlNode::DescendantRange {
 public:
  explicit DescendantRange(XmlNode node) : node_(node) {}
  DescendantIterator begin() const { return DescendantIterator(node_, node_.index_ + 1); }
  DescendantIterator end() const { return DescendantIterator(node_, node_.descendants_end()); }
  bool empty() const { return !node_ || node_.descendants_end() == node_.index_ + 1; }

 private:
  XmlNode node_;
};

inline XmlNode::DescendantRange XmlNode::descendants() const { return DescendantRange(*this); }

inline XmlNode::ChildRange XmlNode::children() const { return ChildRange(first_child(), false); }
inline XmlNode::ChildRange XmlNode::element_children() const {
  return ChildRange(first_element_child(), true);
}

class XmlDocument {
 public:
  // Parses the whole text. Refused: text that is not UTF-8, a document type
  // declaration, nesting deeper than kXmlMaxDepth, a text of 4 GiB or more, and
  // everything that is not well-formed or not namespace-well-formed. A leading
  // byte order mark is passed over. A tree that would take the program past its
  // memory budget is not built: the error says so (XmlError::over_budget).
  static Result<XmlDocument, XmlError> parse(std::string_view text);

  XmlDocument(XmlDocument&&) noexcept = default;
  XmlDocument& operator=(XmlDocument&&) noexcept = default;
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;
  ~XmlDocument();

  // The text the document was parsed from.
  std::string_view text() const { return tree_->text; }
  XmlNode root() const { return XmlNode(tree_.get(), 0); }
  XmlNode root_element() const { return XmlNode(tree_.get(), tree_->root_element); }
  size_t node_count() const { return tree_->nodes.size(); }
  // The node at a position in document order (the null node past the end).
  XmlNode node(uint32_t index) const { return root().at(index); }

 private:
  explicit XmlDocument(std::unique_ptr<detail::XmlTree> tree) : tree_(std::move(tree)) {}
  std::unique_ptr<detail::XmlTree> tree_;
};

// Parses the whole text (see XmlDocument::parse).
inline Result<XmlDocument, XmlError> parse_xml(std::string_view text) { return XmlDocument::parse(text); }

// Whether the text's prolog (a byte-order mark, the XML declaration, comments,
// processing instructions and white space before the root element) holds a
// document type declaration, which parsing refuses. Only the prolog is
// looked at, so a part is tested without being parsed.
bool declares_document_type(std::string_view text);

// A document that owns the text it was parsed from, for texts that have no
// other home (markup a writer has just rendered, say). Moving it keeps both the
// text and the node handles valid.
class OwnedXmlDocument {
 public:
  static Result<OwnedXmlDocument, XmlError> parse(std::string text);

  std::string_view text() const { return *text_; }
  const XmlDocument& document() const { return doc_; }
  XmlNode root() const { return doc_.root(); }
  XmlNode root_element() const { return doc_.root_element(); }

 private:
  OwnedXmlDocument(std::unique_ptr<const std::string> text, XmlDocument doc)
      : text_(std::move(text)), doc_(std::move(doc)) {}
  std::unique_ptr<const std::string> text_;
  XmlDocument doc_;
};

inline XmlNode XmlNode::link(uint32_t detail::XmlNodeData::*member) const {
  if (!doc_) return XmlNode();
  uint32_t i = data().*member;
  return i == detail::kNoNode ? XmlNode() : XmlNode(doc_, i);
}

// Inline, so that a name the caller spells out is compared as a constant.
inline XmlNode XmlNode::find_element_child(std::string_view ns, std::string_view local) const {
  if (!doc_) return XmlNode();
  const std::vector<detail::XmlNodeData>& nodes = doc_->nodes;
  // The children are walked by index, without a handle made for each.
  for (uint32_t i = nodes[index_].first_child; i != detail::kNoNode; i = nodes[i].next_sibling) {
    const detail::XmlNodeData& d = nodes[i];
    if (d.kind == XmlNodeKind::Element && local_name_is(d, local) && !d.ns.empty() && same_namespace(d.ns, ns)) {
      return XmlNode(doc_, i);
    }
  }
  return XmlNode();
}

inline const XmlAttribute* XmlNode::find_attribute(std::string_view local) const {
  if (!doc_) return nullptr;
  const detail::XmlNodeData& d = data();
  if (d.kind != XmlNodeKind::Element) return nullptr;
  const XmlAttribute* const attributes = doc_->attributes.data();
  for (uint32_t i = d.attr_begin; i < d.attr_end; ++i) {
    const XmlAttribute& a = attributes[i];
    if (a.local_name.size() == local.size() && a.namespace_uri.empty() &&
        std::char_traits<char>::compare(a.local_name.data(), local.data(), local.size()) == 0) {
      return &a;
    }
  }
  return nullptr;
}

inline std::string_view XmlNode::local_name() const {
  if (!is_element()) return {};
  const auto& d = data();
  return d.prefix_length ? d.name.substr(d.prefix_length + 1) : d.name;
}

inline std::string_view XmlNode::prefix() const {
  if (!is_element()) return {};
  return data().name.substr(0, data().prefix_length);
}

}  // namespace slides::opc
