/*
 * Parses XML text in one pass into flat vectors of nodes, attributes and namespace declarations,
 * refusing document type declarations. A cursor moves through the text; the loop in run hands each
 * piece of markup to its own method, and the first error stops everything with its byte offset.
 * Names and values are views into the text unless reading changes them, in which case they are
 * copied into storage of the tree, so the text must outlive the tree. Namespaces are resolved at
 * the end of a start tag from a stack of bindings. The XmlNode methods walk the same vectors by
 * index.
 */
#include "opc/xml.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/format.h"
#include "base/memory_budget.h"
#include "base/texts.h"
#include "base/utf8.h"
#include "opc/xml_lookup.h"

namespace slides::opc {

std::string XmlError::text() const { return fill("{} at byte {}", message, offset); }

XmlDocument::~XmlDocument() = default;

namespace {

constexpr std::string_view kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

// Byte classes.
enum : uint8_t {
  kNameStart = 1,  // ASCII letters and "_" (":" is handled by the name reader)
  kNameChar = 2,   // the above, digits, "-" and "." (multibyte characters are decoded)
  kSpace = 4,      // space, tab, line feed, carriage return
  kTextStop = 8,   // bytes the text scanner must look at
  kAttrStop = 16,  // bytes the attribute value scanner must look at
  kNonAscii = 32,
};

// Built at compile time, with a byte free to carry several classes: a carriage return, for one, is
// white space and also a stop for both scanners, because it has to be rewritten as a line feed or
// a space.
struct ByteClasses {
  uint8_t c[256] = {};
  constexpr ByteClasses() {
    for (int b = 'a'; b <= 'z'; ++b) c[b] |= kNameStart | kNameChar;
    for (int b = 'A'; b <= 'Z'; ++b) c[b] |= kNameStart | kNameChar;
    c[static_cast<int>('_')] |= kNameStart | kNameChar;
    for (int b = '0'; b <= '9'; ++b) c[b] |= kNameChar;
    c[static_cast<int>('-')] |= kNameChar;
    c[static_cast<int>('.')] |= kNameChar;
    for (int b = 0x80; b < 256; ++b) c[b] |= kNonAscii;
    for (int b : {' ', '\t', '\n', '\r'}) c[b] |= kSpace;
    // Control characters other than tab and line feed are not allowed anywhere;
    // carriage returns are normalised; 0xEF may start U+FFFE or U+FFFF.
    for (int b = 0; b < 0x20; ++b) {
      if (b != '\t' && b != '\n') c[b] |= kTextStop | kAttrStop;
    }
    // 0xEF starts the UTF-8 form of U+F000 to U+FFFF, so a character that stops a scanner here is
    // refused only after check_bad_char has looked at the next two bytes.
    c[0xEF] |= kTextStop | kAttrStop;
    for (int b : {'<', '&', ']'}) c[b] |= kTextStop;
    // Both quotes stop the scan because the table cannot know which one opened the value; tab and
    // line feed stop it because they turn into spaces.
    for (int b : {'<', '&', '"', '\'', '\t', '\n'}) c[b] |= kAttrStop;
  }
};
constexpr ByteClasses kClasses;

// The cast matters where char is signed: a byte of 0x80 or more would otherwise give a negative
// index.
inline uint8_t cls(char ch) { return kClasses.c[static_cast<unsigned char>(ch)]; }

// ASCII letters and "_" are missing from these ranges because names reach this function with
// non-ASCII characters alone; the byte table deals with the rest.
bool is_name_start_cp(char32_t c) {
  return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
         (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
         (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool is_name_char_cp(char32_t c) {
  return is_name_start_cp(c) || c == 0xB7 || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

bool is_xml_char(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

std::string describe_byte(unsigned char b) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "U+00";
  out.push_back(hex[b >> 4]);
  out.push_back(hex[b & 15]);
  return out;
}

}  // namespace

namespace {

class XmlParser {
 public:
  XmlParser(std::string_view text, detail::XmlTree& doc) : s_(text.data()), n_(text.size()), doc_(doc) {}

  bool run();
  XmlError take_error() { return std::move(error_); }

 private:
  struct Binding {
    std::string_view prefix;
    std::string_view uri;
    uint32_t shadowed;  // the binding of the same prefix this one hides, or kNone
  };
  static constexpr uint32_t kNone = UINT32_MAX;
  // Past this many bindings in scope, prefixes resolve through a map instead of
  // a scan, so no document makes resolving quadratic.
  static constexpr size_t kScanLimit = 32;

  // The result is false in every case, so a caller can write `return fail(...)`. The first error
  // stays, as later ones would merely follow from it.
  bool fail(std::string message, size_t at) {
    if (!failed_) {
      error_ = XmlError{std::move(message), at};
      failed_ = true;
    }
    return false;
  }

  // Whether one more entry of the vector fits the memory budget: a full vector
  // grows to twice its size, and a text of many small nodes or attributes
  // takes many times its bytes. Past the budget the tree is not built.
  template <class T>
  bool room_for_one_more(const std::vector<T>& entries, size_t at) {
    // With spare capacity the next entry needs no memory. This test must precede the push, because
    // the vector itself would allocate without asking the budget.
    if (entries.size() < entries.capacity()) return true;
    // The whole new block is counted, not the increase, since the old block still exists while
    // entries are moved over. A vector with room for 1000 entries asks for 2000 times the entry
    // size; an empty one asks for 2 entries.
    const uint64_t growth = uint64_t{2} * std::max<size_t>(entries.capacity(), 1) * sizeof(T);
    if (memory_budget_allows(growth)) return true;
    if (!failed_) {
      const uint64_t would_hold = heap_bytes_held() + growth;
      error_ = XmlError{fill(texts::kXmlOverBudget, would_hold, memory_budget(), texts::kMemoryBudgetVariable), at,
                        would_hold};
      failed_ = true;
      count_memory_budget_stop(would_hold);
    }
    return false;
  }

  // The length is compared first so that memcmp stays inside the text. The subtraction is unsigned
  // and relies on `pos_` not passing `n_`.
  bool at(std::string_view lit) const { return n_ - pos_ >= lit.size() && std::memcmp(s_ + pos_, lit.data(), lit.size()) == 0; }
  // Inlined into its callers, whose positions stay in registers around it.
  [[gnu::always_inline]] bool skip_space() {
    const size_t start = pos_;
    pos_ = scan_while(start, kSpace);
    return pos_ > start;
  }
  // The first position from `from` whose byte is not of `classes`, or the
  // end. The position is kept in a register, not in the parser: a store
  // through a char pointer could otherwise change it at each byte.
  [[gnu::always_inline]] size_t scan_while(size_t from, uint8_t classes) const {
    const char* const s = s_;
    const size_t n = n_;
    size_t p = from;
    while (p < n && (cls(s[p]) & classes)) ++p;
    return p;
  }
  // The first position from `from` whose byte is of `classes`, or the end.
  [[gnu::always_inline]] size_t scan_until(size_t from, uint8_t classes) const {
    const char* const s = s_;
    const size_t n = n_;
    size_t p = from;
    while (p < n && !(cls(s[p]) & classes)) ++p;
    return p;
  }

  std::string_view store(std::string_view text);
  uint32_t add_node(XmlNodeKind kind, size_t start);

  bool parse_declaration();
  bool parse_misc_outside_root();
  bool parse_name(size_t& prefix_length, bool qualified);
  bool check_bad_char(size_t at_pos);
  bool parse_reference(std::string& out);
  bool parse_text();
  bool parse_attribute_value(char quote, std::string_view& value);
  bool check_chars(size_t from, size_t to, bool& has_cr);
  std::string_view normalise_line_ends(size_t from, size_t to);
  bool parse_comment();
  bool parse_cdata();
  bool parse_pi();
  bool parse_start_tag();
  bool finish_start_tag(uint32_t index, uint32_t attr_begin, uint32_t decl_begin);
  bool parse_end_tag();
  std::optional<std::string_view> resolve(std::string_view prefix) const;
  std::optional<std::string_view> resolve_in_scope(std::string_view prefix) const;

  const char* s_;
  size_t n_;
  size_t pos_ = 0;
  detail::XmlTree& doc_;
  XmlError error_;
  bool failed_ = false;

  // A stack: the bindings of the innermost element lie at the end, and closing an element cuts the
  // stack back to its mark.
  std::vector<Binding> bindings_;
  std::unordered_map<std::string_view, uint32_t> latest_;  // prefix -> its binding in scope
  uint64_t generation_ = 0;                                 // counts the bindings made and undone
  struct Resolved {
    bool valid = false;
    uint64_t generation = 0;
    std::string_view prefix;
    std::optional<std::string_view> uri;
  };
  mutable Resolved resolved_;  // the last prefix resolved, while its generation holds
  std::unordered_set<std::string_view> declared_;           // prefixes of a tag with many declarations
  void bind(std::string_view prefix, std::string_view uri);
  void unbind_to(size_t mark);
  std::vector<uint32_t> open_;           // open elements, innermost last
  std::vector<uint32_t> binding_marks_;  // bindings_ size when each open element started
  std::string scratch_;
  char* chunk_ = nullptr;
  size_t chunk_left_ = 0;
  bool seen_root_ = false;
};

std::string_view XmlParser::store(std::string_view text) {
  if (text.empty()) return {};
  if (text.size() > chunk_left_) {
    // Chunks hold an eighth of the text, between 256 and 16384 bytes: a text of 1000 bytes gets
    // 256, one of 10000 gets 1250. A longer value gets a chunk of its own size, so it fits in one
    // piece.
    size_t size = std::max(std::clamp<size_t>(n_ / 8, 256, 16384), text.size());
    // The characters live in separate arrays, so growth of `storage` moves pointers and leaves the
    // views handed out earlier valid.
    doc_.storage.push_back(std::make_unique<char[]>(size));
    chunk_ = doc_.storage.back().get();
    chunk_left_ = size;
  }
  std::memcpy(chunk_, text.data(), text.size());
  std::string_view out(chunk_, text.size());
  chunk_ += text.size();
  chunk_left_ -= text.size();
  return out;
}

uint32_t XmlParser::add_node(XmlNodeKind kind, size_t start) {
  // Nodes are numbered in document order, which is what makes a subtree one unbroken range of
  // indices. Callers must have made sure of room, and must take references to nodes after this
  // call, since the vector may grow here.
  auto index = static_cast<uint32_t>(doc_.nodes.size());
  // Index 0 is the root node that run makes first; it is the parent of the root element and of the
  // comments around it.
  uint32_t parent = open_.empty() ? 0 : open_.back();
  auto& node = doc_.nodes.emplace_back();
  node.kind = kind;
  node.start = static_cast<uint32_t>(start);
  node.parent = parent;
  node.subtree_end = index + 1;
  auto& p = doc_.nodes[parent];
  if (p.last_child == detail::kNoNode) {
    p.first_child = index;
  } else {
    doc_.nodes[p.last_child].next_sibling = index;
    node.prev_sibling = p.last_child;
  }
  p.last_child = index;
  return index;
}

std::optional<std::string_view> XmlParser::resolve(std::string_view prefix) const {
  // Elements and attributes in a row mostly name one prefix: the last one
  // resolved holds while no binding came or went since.
  if (resolved_.valid && resolved_.generation == generation_ && resolved_.prefix == prefix) return resolved_.uri;
  std::optional<std::string_view> uri = resolve_in_scope(prefix);
  resolved_ = Resolved{true, generation_, prefix, uri};
  return uri;
}

std::optional<std::string_view> XmlParser::resolve_in_scope(std::string_view prefix) const {
  if (bindings_.size() > kScanLimit) {
    auto it = latest_.find(prefix);
    // An empty URI is the binding made by xmlns="", which takes the default namespace away, so the
    // answer is the same as for no binding.
    if (it == latest_.end() || bindings_[it->second].uri.empty()) return std::nullopt;
    return bindings_[it->second].uri;
  }
  // From the newest binding back, so an inner declaration hides an outer one of the same prefix.
  for (size_t i = bindings_.size(); i-- > 0;) {
    if (bindings_[i].prefix == prefix) {
      if (bindings_[i].uri.empty()) return std::nullopt;
      return bindings_[i].uri;
    }
  }
  return std::nullopt;
}

// The program's own constant for a namespace URI of the markup it reads, which
// same_namespace tells by its address; any other URI as the text has it.
std::string_view known_namespace(std::string_view uri) {
  for (std::string_view known : {ns::kDrawingML, ns::kPresentationML, ns::kRelationships}) {
    if (uri == known) return known;
  }
  return uri;
}

void XmlParser::bind(std::string_view prefix, std::string_view uri) {
  ++generation_;
  uri = known_namespace(uri);
  auto [it, inserted] = latest_.try_emplace(prefix, 0);
  // Say a prefix is bound at index 1 and again at index 5: the new entry remembers 1 as hidden and
  // the map now says 5. Undoing it puts 1 back, without a search.
  uint32_t shadowed = inserted ? kNone : it->second;
  it->second = static_cast<uint32_t>(bindings_.size());
  bindings_.push_back(Binding{prefix, uri, shadowed});
}

void XmlParser::unbind_to(size_t mark) {
  // A tag that declared nothing leaves the generation alone, so the cached prefix goes on serving
  // its neighbours.
  if (bindings_.size() > mark) ++generation_;
  while (bindings_.size() > mark) {
    const Binding& b = bindings_.back();
    if (b.shadowed == kNone) {
      latest_.erase(b.prefix);
    } else {
      latest_[b.prefix] = b.shadowed;
    }
    bindings_.pop_back();
  }
}

// A byte the scanners stopped at that is never allowed: a control character,
// U+FFFE or U+FFFF. Returns false (with the error) when the byte at `at_pos`
// starts such a character, true when it is fine.
bool XmlParser::check_bad_char(size_t at_pos) {
  auto b = static_cast<unsigned char>(s_[at_pos]);
  if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') {
    return fail(fill("character {} is not allowed in XML", describe_byte(b)), at_pos);
  }
  // U+FFFE is EF BF BE in UTF-8 and U+FFFF is EF BF BF; other characters that begin with EF pass.
  // The text is valid UTF-8 by now, but the length is tested before the bytes are read.
  if (b == 0xEF && at_pos + 2 < n_ && static_cast<unsigned char>(s_[at_pos + 1]) == 0xBF) {
    auto b2 = static_cast<unsigned char>(s_[at_pos + 2]);
    if (b2 == 0xBE || b2 == 0xBF) {
      return fail(b2 == 0xBE ? "character U+FFFE is not allowed in XML" : "character U+FFFF is not allowed in XML",
                  at_pos);
    }
  }
  return true;
}

// Checks every character of [from, to) and tells whether a carriage return is there.
bool XmlParser::check_chars(size_t from, size_t to, bool& has_cr) {
  // For comments, CDATA sections and processing instructions, whose end is found by search and
  // whose bytes no scanner has looked at. The carriage return is reported so that a body without
  // one can stay a view.
  has_cr = false;
  for (size_t i = from; i < to; ++i) {
    auto b = static_cast<unsigned char>(s_[i]);
    if (b == '\r') {
      has_cr = true;
    } else if ((b < 0x20 && b != '\t' && b != '\n') || b == 0xEF) {
      if (!check_bad_char(i)) return false;
    }
  }
  return true;
}

// The text of [from, to) with "\r\n" and lone "\r" turned into "\n".
std::string_view XmlParser::normalise_line_ends(size_t from, size_t to) {
  scratch_.clear();
  for (size_t i = from; i < to; ++i) {
    // The text a, CR, LF, b, CR, c comes out as a, LF, b, LF, c: the line feed of a pair is
    // skipped so that it does not count twice.
    if (s_[i] == '\r') {
      scratch_.push_back('\n');
      if (i + 1 < to && s_[i + 1] == '\n') ++i;
    } else {
      scratch_.push_back(s_[i]);
    }
  }
  return store(scratch_);
}

// Reads a name at pos_. A qualified name may have one ":" with a non-empty
// part on each side; prefix_length is then the length before it, else 0.
bool XmlParser::parse_name(size_t& prefix_length, bool qualified) {
  const size_t start = pos_;
  prefix_length = 0;
  // True at the start and right after the ":", where the stricter rule for a first character
  // applies: "-" and digits may continue a name but not begin a part of it.
  bool part_start = true;
  while (pos_ < n_) {
    uint8_t c = cls(s_[pos_]);
    if (c & kNonAscii) {
      size_t p = pos_;
      // Decoding can rely on valid UTF-8, which run checked before the first name. `p` moves past
      // the character, and `pos_` follows when it is accepted.
      char32_t cp = utf8::decode_at(std::string_view(s_, n_), p);
      if (!(part_start ? is_name_start_cp(cp) : is_name_char_cp(cp))) break;
      pos_ = p;
      part_start = false;
      continue;
    }
    if (s_[pos_] == ':') {
      if (!qualified) {
        ++pos_;
        part_start = false;
        continue;
      }
      // This refusal also keeps 0 free to mean that there is no prefix. For "p:sld" the length
      // becomes 1.
      if (pos_ == start) return fail("a name must not start with \":\"", pos_);
      if (prefix_length != 0) return fail("a name must not have more than one \":\"", pos_);
      prefix_length = pos_ - start;
      ++pos_;
      part_start = true;
      continue;
    }
    if (part_start ? (c & kNameStart) : (c & kNameChar)) {
      // The rest of an ASCII part at once: no ":" and no multibyte
      // character is among these bytes.
      pos_ = scan_while(pos_ + 1, kNameChar);
      part_start = false;
      continue;
    }
    break;
  }
  if (pos_ == start) {
    if (pos_ >= n_) return fail("unexpected end of text where a name was expected", pos_);
    return fail("a name was expected", pos_);
  }
  if (part_start) return fail("a name must not end with \":\"", pos_ - 1);
  return true;
}

// Reads a reference at pos_ ("&") and appends its character to out.
bool XmlParser::parse_reference(std::string& out) {
  const size_t start = pos_;
  ++pos_;
  if (pos_ < n_ && s_[pos_] == '#') {
    ++pos_;
    bool hex = pos_ < n_ && s_[pos_] == 'x';
    if (hex) ++pos_;
    uint32_t value = 0;
    size_t digits = 0;
    while (pos_ < n_) {
      char ch = s_[pos_];
      int d;
      if (ch >= '0' && ch <= '9') {
        d = ch - '0';
      } else if (hex && ch >= 'a' && ch <= 'f') {
        d = ch - 'a' + 10;
      } else if (hex && ch >= 'A' && ch <= 'F') {
        d = ch - 'A' + 10;
      } else {
        break;
      }
      // For "&#x41;" the value goes from 4 to 4 * 16 + 1 = 65, the letter A. The clamp below keeps
      // it at most 0x110000 between steps, so the next step fits in 32 bits.
      value = value * (hex ? 16 : 10) + static_cast<uint32_t>(d);
      if (value > 0x10FFFF) value = 0x110000;  // stays out of range without overflowing
      ++digits;
      ++pos_;
    }
    if (pos_ >= n_) return fail("unexpected end of text in a character reference", start);
    if (digits == 0 || s_[pos_] != ';') return fail("malformed character reference", start);
    ++pos_;
    if (!is_xml_char(value)) {
      return fail("character reference to a character that is not allowed in XML", start);
    }
    // The character goes straight to the output and is not scanned again: "&#13;" stays a carriage
    // return, and "&#10;" in an attribute stays a line feed, though the same bytes written plainly
    // would be changed.
    utf8::append(out, value);
    return true;
  }
  size_t name_start = pos_;
  while (pos_ < n_ && (cls(s_[pos_]) & kNameChar) && !(cls(s_[pos_]) & kNonAscii)) ++pos_;
  std::string_view name(s_ + name_start, pos_ - name_start);
  if (pos_ >= n_) return fail("unexpected end of text in an entity reference", start);
  if (s_[pos_] != ';') {
    if (name.empty()) return fail("\"&\" must start a reference (write \"&amp;\")", start);
    return fail("malformed entity reference", start);
  }
  ++pos_;
  char ch;
  // These five names are the whole set, because entities could be declared only in a document type
  // declaration, which the parser refuses.
  if (name == "lt") {
    ch = '<';
  } else if (name == "gt") {
    ch = '>';
  } else if (name == "amp") {
    ch = '&';
  } else if (name == "apos") {
    ch = '\'';
  } else if (name == "quot") {
    ch = '"';
  } else {
    return fail(fill("unknown entity &{};", name), start);
  }
  out.push_back(ch);
  return true;
}

// Character data at pos_ inside an element, up to the next "<" or the end.
bool XmlParser::parse_text() {
  const size_t start = pos_;
  bool resolved = false;
  for (;;) {
    // The first loop copies nothing. As long as it meets no reference and no carriage return, the
    // node's text is a view of the source.
    pos_ = scan_until(pos_, kTextStop);
    if (pos_ >= n_ || s_[pos_] == '<') break;
    char ch = s_[pos_];
    if (ch == ']') {
      if (at("]]>")) return fail("\"]]>\" is not allowed in text", pos_);
      ++pos_;
    } else if (ch == '&' || ch == '\r') {
      resolved = true;
      break;
    } else {
      if (!check_bad_char(pos_)) return false;
      ++pos_;
    }
  }
  if (resolved) {
    scratch_.assign(s_ + start, pos_ - start);
    for (;;) {
      size_t run = pos_;
      while (pos_ < n_ && !(cls(s_[pos_]) & kTextStop)) ++pos_;
      scratch_.append(s_ + run, pos_ - run);
      // The end of the text is no error here; run reports it as an element that is not closed.
      if (pos_ >= n_ || s_[pos_] == '<') break;
      char ch = s_[pos_];
      if (ch == '&') {
        if (!parse_reference(scratch_)) return false;
      } else if (ch == '\r') {
        scratch_.push_back('\n');
        ++pos_;
        if (pos_ < n_ && s_[pos_] == '\n') ++pos_;
      } else if (ch == ']') {
        if (at("]]>")) return fail("\"]]>\" is not allowed in text", pos_);
        scratch_.push_back(ch);
        ++pos_;
      } else {
        if (!check_bad_char(pos_)) return false;
        scratch_.push_back(ch);
        ++pos_;
      }
    }
  }
  uint32_t index = add_node(XmlNodeKind::Text, start);
  auto& node = doc_.nodes[index];
  // Start and end are positions in the source. The text may be shorter than the distance between
  // them, as "&amp;" takes five bytes and gives one.
  node.end = static_cast<uint32_t>(pos_);
  node.text = resolved ? store(scratch_) : std::string_view(s_ + start, pos_ - start);
  return true;
}

// An attribute value at pos_ (just after the opening quote); leaves pos_ after
// the closing quote.
bool XmlParser::parse_attribute_value(char quote, std::string_view& value) {
  const size_t start = pos_;
  for (;;) {
    pos_ = scan_until(pos_, kAttrStop);
    if (pos_ >= n_) return fail("unexpected end of text in an attribute value", start - 1);
    char ch = s_[pos_];
    if (ch == quote) {
      value = std::string_view(s_ + start, pos_ - start);
      ++pos_;
      return true;
    }
    if (ch == '"' || ch == '\'') {
      ++pos_;
    } else if (ch == '<') {
      return fail("\"<\" is not allowed in an attribute value", pos_);
    } else if (ch == '&' || ch == '\t' || ch == '\n' || ch == '\r') {
      break;
    } else {
      if (!check_bad_char(pos_)) return false;
      ++pos_;
    }
  }
  // Slow road: references to resolve or white space to normalise.
  scratch_.assign(s_ + start, pos_ - start);
  for (;;) {
    size_t run = pos_;
    while (pos_ < n_ && !(cls(s_[pos_]) & kAttrStop)) ++pos_;
    scratch_.append(s_ + run, pos_ - run);
    if (pos_ >= n_) return fail("unexpected end of text in an attribute value", start - 1);
    char ch = s_[pos_];
    if (ch == quote) {
      ++pos_;
      value = store(scratch_);
      return true;
    }
    if (ch == '&') {
      if (!parse_reference(scratch_)) return false;
    } else if (ch == '\t' || ch == '\n') {
      scratch_.push_back(' ');
      ++pos_;
    } else if (ch == '\r') {
      // A carriage return and the line feed after it make one space together; followed by a tab,
      // they make two.
      scratch_.push_back(' ');
      ++pos_;
      if (pos_ < n_ && s_[pos_] == '\n') ++pos_;
    } else if (ch == '<') {
      return fail("\"<\" is not allowed in an attribute value", pos_);
    } else if (ch == '"' || ch == '\'') {
      scratch_.push_back(ch);
      ++pos_;
    } else {
      if (!check_bad_char(pos_)) return false;
      scratch_.push_back(ch);
      ++pos_;
    }
  }
}

// "<!--" at pos_.
bool XmlParser::parse_comment() {
  const size_t start = pos_;
  // The search starts after the four bytes of "<!--", so the dashes of the opening cannot also
  // serve as the closing: "<!-->" is still open.
  const size_t body = pos_ + 4;
  size_t p = body;
  std::string_view all(s_, n_);
  for (;;) {
    p = all.find("--", p);
    if (p == std::string_view::npos) return fail("unexpected end of text in a comment", start);
    if (p + 2 < n_ && s_[p + 2] == '>') break;
    if (p + 2 >= n_) return fail("unexpected end of text in a comment", start);
    // "--" may appear only as part of "-->". A comment ending in "--->" is refused too, because
    // its first two dashes are followed by a third and not by ">".
    return fail("\"--\" is not allowed inside a comment", p);
  }
  bool has_cr;
  if (!check_chars(body, p, has_cr)) return false;
  uint32_t index = add_node(XmlNodeKind::Comment, start);
  auto& node = doc_.nodes[index];
  node.end = static_cast<uint32_t>(p + 3);
  node.text = has_cr ? normalise_line_ends(body, p) : std::string_view(s_ + body, p - body);
  pos_ = p + 3;
  return true;
}

// "<![CDATA[" at pos_.
bool XmlParser::parse_cdata() {
  const size_t start = pos_;
  const size_t body = pos_ + 9;
  // No reference is resolved in here: "&amp;" stays five characters, and "<" is text.
  size_t p = std::string_view(s_, n_).find("]]>", body);
  if (p == std::string_view::npos) return fail("unexpected end of text in a CDATA section", start);
  bool has_cr;
  if (!check_chars(body, p, has_cr)) return false;
  uint32_t index = add_node(XmlNodeKind::CData, start);
  auto& node = doc_.nodes[index];
  node.end = static_cast<uint32_t>(p + 3);
  node.text = has_cr ? normalise_line_ends(body, p) : std::string_view(s_ + body, p - body);
  pos_ = p + 3;
  return true;
}

// "<?" at pos_ (not the XML declaration).
bool XmlParser::parse_pi() {
  const size_t start = pos_;
  pos_ += 2;
  size_t prefix_length;
  const size_t target_start = pos_;
  if (!parse_name(prefix_length, false)) return false;
  std::string_view target(s_ + target_start, pos_ - target_start);
  if (size_t colon = target.find(':'); colon != std::string_view::npos) {
    return fail("a processing instruction target must not contain \":\"", target_start + colon);
  }
  // Setting bit 0x20 turns an ASCII capital into its small letter, so one comparison covers "XML",
  // "Xml" and the rest.
  if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l') {
    if (target == "xml") return fail("the XML declaration is allowed only at the start of the text", start);
    return fail("a processing instruction must not be named \"xml\" in any case", target_start);
  }
  size_t body = pos_;
  // A target may be followed at once by the closing, which leaves the body empty; otherwise white
  // space must part them, and it does not belong to the body.
  if (!at("?>")) {
    if (!skip_space()) return fail("white space or \"?>\" was expected after the target of a processing instruction", pos_);
    body = pos_;
  }
  size_t p = std::string_view(s_, n_).find("?>", body);
  if (p == std::string_view::npos) return fail("unexpected end of text in a processing instruction", start);
  bool has_cr;
  if (!check_chars(body, p, has_cr)) return false;
  uint32_t index = add_node(XmlNodeKind::ProcessingInstruction, start);
  auto& node = doc_.nodes[index];
  node.end = static_cast<uint32_t>(p + 2);
  node.name = target;
  node.text = has_cr ? normalise_line_ends(body, p) : std::string_view(s_ + body, p - body);
  pos_ = p + 2;
  return true;
}

// The XML declaration at pos_ ("<?xml" and white space).
bool XmlParser::parse_declaration() {
  const size_t start = pos_;
  pos_ += 5;
  // False has two meanings: the name is not at the cursor, which is no error and leaves the cursor
  // where it was, or the attribute is malformed. Callers tell them apart by `failed_`.
  auto pseudo_attribute = [&](std::string_view name, std::string_view& value) -> bool {
    if (!at(name)) return false;
    pos_ += name.size();
    skip_space();
    if (pos_ >= n_ || s_[pos_] != '=') return fail(fill("\"=\" was expected after {} in the XML declaration", name), pos_);
    ++pos_;
    skip_space();
    if (pos_ >= n_ || (s_[pos_] != '"' && s_[pos_] != '\'')) {
      return fail(fill("a quoted value was expected for {} in the XML declaration", name), pos_);
    }
    char quote = s_[pos_++];
    size_t v = pos_;
    while (pos_ < n_ && s_[pos_] != quote && s_[pos_] != '<' && s_[pos_] != '>') ++pos_;
    if (pos_ >= n_ || s_[pos_] != quote) return fail("unterminated value in the XML declaration", v - 1);
    value = std::string_view(s_ + v, pos_ - v);
    ++pos_;
    return true;
  };
  skip_space();
  std::string_view version;
  if (!pseudo_attribute("version", version)) {
    if (failed_) return false;
    return fail("the XML declaration must start with the version", pos_);
  }
  // "1.0", "1.1" and "1.10" pass; "1." and "2.0" do not. The length test comes first, so that at
  // least one digit follows the point.
  bool version_ok = version.size() >= 3 && version.substr(0, 2) == "1." &&
                    std::all_of(version.begin() + 2, version.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!version_ok) return fail(fill("unsupported XML version \"{}\"", version), start);
  bool space = skip_space();
  std::string_view encoding;
  if (space && pseudo_attribute("encoding", encoding)) {
    // Only the form of the name is checked. Whatever it says, the text is read as UTF-8, which run
    // has tested by then.
    bool enc_ok = !encoding.empty() &&
                  ((encoding[0] >= 'A' && encoding[0] <= 'Z') || (encoding[0] >= 'a' && encoding[0] <= 'z')) &&
                  std::all_of(encoding.begin(), encoding.end(), [](char c) {
                    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '_' || c == '-';
                  });
    if (!enc_ok) return fail(fill("malformed encoding name \"{}\" in the XML declaration", encoding), start);
    // White space must also come before standalone, so the flag is taken again after encoding.
    // Without an encoding, the flag from after the version still stands.
    space = skip_space();
  } else if (failed_) {
    return false;
  }
  std::string_view standalone;
  if (space && pseudo_attribute("standalone", standalone)) {
    if (standalone != "yes" && standalone != "no") {
      return fail("standalone must be \"yes\" or \"no\" in the XML declaration", start);
    }
    skip_space();
  } else if (failed_) {
    return false;
  }
  if (!at("?>")) {
    if (pos_ >= n_) return fail("unexpected end of text in the XML declaration", start);
    return fail("malformed XML declaration", pos_);
  }
  pos_ += 2;
  return true;
}

// Comments, processing instructions and white space before or after the root
// element; stops at the root element's "<" (or the end).
bool XmlParser::parse_misc_outside_root() {
  for (;;) {
    // A round adds a node at most, so one free place is enough. When the method stops at the root
    // element, the same place serves for its node.
    if (!room_for_one_more(doc_.nodes, pos_)) return false;
    skip_space();
    if (pos_ >= n_) return true;
    if (s_[pos_] != '<') {
      if (!check_bad_char(pos_)) return false;
      return fail(seen_root_ ? "text after the root element" : "text before the root element", pos_);
    }
    if (at("<!--")) {
      if (!parse_comment()) return false;
    } else if (at("<?")) {
      if (!parse_pi()) return false;
    } else if (at("<!DOCTYPE")) {
      // With no such declaration allowed there are no declared entities to expand and no default
      // attributes to add.
      return fail("document type declarations are not allowed", pos_);
    } else if (at("<!")) {
      return fail("markup not allowed outside the root element", pos_);
    } else if (at("</")) {
      return fail("end tag without a start tag", pos_);
    } else {
      if (seen_root_) return fail("a second root element", pos_);
      return true;
    }
  }
}

// "<" and a name at pos_.
bool XmlParser::parse_start_tag() {
  const size_t start = pos_;
  // The elements open now are the ancestors of this one, so an element at level kXmlMaxDepth is
  // still accepted and the next level is refused.
  if (open_.size() >= kXmlMaxDepth) {
    return fail(fill("elements nest deeper than {} levels", kXmlMaxDepth), start);
  }
  ++pos_;
  size_t prefix_length;
  if (!parse_name(prefix_length, true)) return false;
  uint32_t index = add_node(XmlNodeKind::Element, start);
  {
    auto& node = doc_.nodes[index];
    node.name = std::string_view(s_ + start + 1, pos_ - start - 1);
    node.prefix_length = static_cast<uint32_t>(prefix_length);
  }
  // Attributes of a tag lie side by side in the shared vector, as no other tag is read in between,
  // so a node needs no more than where its own begin and end. Declarations work the same way.
  const auto attr_begin = static_cast<uint32_t>(doc_.attributes.size());
  const auto decl_begin = static_cast<uint32_t>(doc_.decls.size());
  // The mark is taken before any declaration of this tag is bound, so that closing the element
  // undoes those and no others.
  binding_marks_.push_back(static_cast<uint32_t>(bindings_.size()));
  bool self_closing = false;
  for (;;) {
    bool space = skip_space();
    if (pos_ >= n_) return fail("unexpected end of text in a start tag", start);
    char ch = s_[pos_];
    if (ch == '>') {
      ++pos_;
      break;
    }
    if (ch == '/') {
      if (pos_ + 1 >= n_) return fail("unexpected end of text in a start tag", start);
      if (s_[pos_ + 1] != '>') return fail("\">\" was expected after \"/\"", pos_ + 1);
      pos_ += 2;
      self_closing = true;
      break;
    }
    // `space` tells of the white space before this attribute: a="1"b="2" is refused at b.
    if (!space) return fail("white space was expected before an attribute", pos_);
    const size_t attr_start = pos_;
    size_t attr_prefix_length;
    if (!parse_name(attr_prefix_length, true)) return false;
    const size_t name_end = pos_;
    skip_space();
    if (pos_ >= n_) return fail("unexpected end of text in a start tag", start);
    if (s_[pos_] != '=') return fail("\"=\" was expected after an attribute name", pos_);
    ++pos_;
    skip_space();
    if (pos_ >= n_) return fail("unexpected end of text in a start tag", start);
    const size_t quote_pos = pos_;
    char quote = s_[pos_];
    if (quote != '"' && quote != '\'') return fail("a quoted attribute value was expected", pos_);
    ++pos_;
    std::string_view value;
    if (!parse_attribute_value(quote, value)) return false;
    std::string_view qname(s_ + attr_start, name_end - attr_start);
    std::string_view prefix = qname.substr(0, attr_prefix_length);
    std::string_view local = attr_prefix_length ? qname.substr(attr_prefix_length + 1) : qname;
    if (qname == "xmlns" || prefix == "xmlns") {
      // xmlns alone declares the default namespace, kept under the empty prefix; xmlns:p declares
      // p.
      std::string_view declared = prefix.empty() ? std::string_view() : local;
      // Up to the 17th declaration a scan looks for a repeated prefix. The 17th, which finds 16
      // before it, also fills the set, and from the 18th on the set alone is asked, so many
      // declarations on one tag do not cost quadratic time.
      if (doc_.decls.size() - decl_begin <= 16) {
        for (size_t i = decl_begin; i < doc_.decls.size(); ++i) {
          if (doc_.decls[i].prefix == declared) return fail(fill("duplicate attribute {}", qname), attr_start);
        }
      } else if (!declared_.insert(declared).second) {
        return fail(fill("duplicate attribute {}", qname), attr_start);
      }
      if (doc_.decls.size() - decl_begin == 16) {
        // From here on the prefixes of this tag are checked through a set.
        declared_.clear();
        for (size_t i = decl_begin; i < doc_.decls.size(); ++i) declared_.insert(doc_.decls[i].prefix);
        declared_.insert(declared);
      }
      if (declared == "xmlns") return fail("the prefix xmlns must not be declared", attr_start);
      if (declared == "xml" && value != kXmlNamespace) {
        return fail("the prefix xml must not be bound to another namespace", attr_start);
      }
      if (declared != "xml" && value == kXmlNamespace) {
        return fail("only the prefix xml may be bound to the XML namespace", attr_start);
      }
      if (value == kXmlnsNamespace) return fail("the xmlns namespace must not be bound", attr_start);
      // xmlns="" is allowed and takes the default namespace away; a named prefix has no such form.
      if (!declared.empty() && value.empty()) {
        return fail(fill("the prefix {} must not be bound to an empty namespace", declared), attr_start);
      }
      if (!room_for_one_more(doc_.decls, attr_start)) return false;
      doc_.decls.push_back(XmlNamespaceDecl{declared, value, static_cast<uint32_t>(attr_start),
                                             static_cast<uint32_t>(pos_)});
      bind(declared, value);
    } else {
      XmlAttribute a;
      a.prefix = prefix;
      a.local_name = local;
      a.qualified_name = qname;
      a.value = value;
      a.start = static_cast<uint32_t>(attr_start);
      a.end = static_cast<uint32_t>(pos_);
      a.name_length = static_cast<uint32_t>(qname.size());
      // The "=" and the white space around it: for a = "1" the name takes 1 byte and this is 3, so
      // the opening quote is at start + 4.
      a.eq_length = static_cast<uint32_t>(quote_pos - name_end);
      if (!room_for_one_more(doc_.attributes, attr_start)) return false;
      doc_.attributes.push_back(a);
    }
  }
  auto& node = doc_.nodes[index];
  node.open_end = static_cast<uint32_t>(pos_);
  node.self_closing = self_closing;
  // Names are resolved before a self-closing element gives up its bindings, as its own
  // declarations apply to it too.
  if (!finish_start_tag(index, attr_begin, decl_begin)) return false;
  if (self_closing) {
    node.end = static_cast<uint32_t>(pos_);
    node.close_start = node.end;
    unbind_to(binding_marks_.back());
    binding_marks_.pop_back();
  } else {
    open_.push_back(index);
  }
  return true;
}

// Resolves the namespaces of an element and its attributes once the whole start
// tag is read (declarations may follow the attributes that use them).
bool XmlParser::finish_start_tag(uint32_t index, uint32_t attr_begin, uint32_t decl_begin) {
  auto& node = doc_.nodes[index];
  node.attr_begin = attr_begin;
  node.attr_end = static_cast<uint32_t>(doc_.attributes.size());
  node.decl_begin = decl_begin;
  node.decl_end = static_cast<uint32_t>(doc_.decls.size());
  std::string_view prefix = node.name.substr(0, node.prefix_length);
  if (prefix.empty()) {
    node.ns = resolve(std::string_view()).value_or(std::string_view());
  } else if (prefix == "xml") {
    node.ns = kXmlNamespace;
  } else if (prefix == "xmlns") {
    return fail("an element must not have the prefix xmlns", node.start);
  } else {
    auto uri = resolve(prefix);
    if (!uri) return fail(fill("undeclared namespace prefix {}", prefix), node.start + 1);
    node.ns = *uri;
  }
  XmlAttribute* attrs = doc_.attributes.data() + attr_begin;
  const size_t count = node.attr_end - attr_begin;
  for (size_t i = 0; i < count; ++i) {
    XmlAttribute& a = attrs[i];
    // An attribute without a prefix is in no namespace; the default one does not apply to it.
    if (a.prefix.empty()) continue;
    if (a.prefix == "xml") {
      a.namespace_uri = kXmlNamespace;
      continue;
    }
    auto uri = resolve(a.prefix);
    if (!uri) return fail(fill("undeclared namespace prefix {}", a.prefix), a.start);
    a.namespace_uri = *uri;
  }
  // No two attributes may share an expanded name.
  if (count <= 16) {
    for (size_t i = 1; i < count; ++i) {
      for (size_t j = 0; j < i; ++j) {
        // Names are compared with their namespaces, since two prefixes may be bound to one URI:
        // then a:x and b:x are the same attribute though they are written differently.
        if (attrs[i].local_name == attrs[j].local_name && attrs[i].namespace_uri == attrs[j].namespace_uri) {
          return fail(fill("duplicate attribute {}", attrs[i].qualified_name), attrs[i].start);
        }
      }
    }
  } else {
    // With more attributes sorting takes the place of comparing all pairs, of which 16 attributes
    // have 120. Equal names end up as neighbours.
    std::vector<uint32_t> order(count);
    for (size_t i = 0; i < count; ++i) order[i] = static_cast<uint32_t>(i);
    auto key = [&](uint32_t i) { return std::pair(attrs[i].namespace_uri, attrs[i].local_name); };
    std::sort(order.begin(), order.end(), [&](uint32_t l, uint32_t r) {
      return key(l) < key(r) || (key(l) == key(r) && l < r);
    });
    for (size_t i = 1; i < count; ++i) {
      if (key(order[i]) == key(order[i - 1])) {
        return fail(fill("duplicate attribute {}", attrs[order[i]].qualified_name), attrs[order[i]].start);
      }
    }
  }
  return true;
}

// "</" at pos_.
bool XmlParser::parse_end_tag() {
  const size_t start = pos_;
  if (open_.empty()) return fail("end tag without a start tag", start);
  pos_ += 2;
  uint32_t index = open_.back();
  auto& node = doc_.nodes[index];
  const size_t length = node.name.size();
  // The name of the element it closes, read when it opened, and no more of a
  // name after it: nothing to read again. Anything else is read as a name.
  if (n_ - pos_ > length && std::memcmp(s_ + pos_, node.name.data(), length) == 0 &&
      !(cls(s_[pos_ + length]) & (kNameChar | kNonAscii)) && s_[pos_ + length] != ':') {
    pos_ += length;
  } else {
    size_t prefix_length;
    if (!parse_name(prefix_length, true)) return false;
    std::string_view name(s_ + start + 2, pos_ - start - 2);
    if (name != node.name) {
      return fail(fill("end tag </{}> does not match the start tag <{}> at byte {}", name, node.name, node.start),
                  start);
    }
  }
  skip_space();
  if (pos_ >= n_) return fail("unexpected end of text in an end tag", start);
  if (s_[pos_] != '>') return fail("\">\" was expected to close the end tag", pos_);
  ++pos_;
  node.close_start = static_cast<uint32_t>(start);
  node.end = static_cast<uint32_t>(pos_);
  // All nodes added since the element opened are inside it, so its subtree runs from its own index
  // up to here.
  node.subtree_end = static_cast<uint32_t>(doc_.nodes.size());
  open_.pop_back();
  unbind_to(binding_marks_.back());
  binding_marks_.pop_back();
  return true;
}

bool XmlParser::run() {
  // Positions are stored in 32 bits, so a longer text could not be addressed.
  if (n_ >= UINT32_MAX - 1) return fail("the text is 4 GiB or larger", 0);
  // One check of the whole text up front spares the later methods from testing the form of
  // multibyte characters.
  if (auto bad = utf8::validate(std::string_view(s_, n_))) return fail(bad->message(), bad->valid_up_to);
  // Office markup runs about 33 bytes a node and 37 an attribute; big texts
  // grow their vectors as they go rather than reserve for the worst case.
  constexpr size_t kReserveCap = size_t{1} << 18;
  // A text of 2400 bytes reserves 104 nodes and 89 attributes. The cap holds the reservation to
  // 262144 entries in each vector.
  doc_.nodes.reserve(std::min(n_ / 24 + 4, kReserveCap));
  doc_.attributes.reserve(std::min(n_ / 28 + 4, kReserveCap));
  bindings_.reserve(16);
  open_.reserve(32);
  binding_marks_.reserve(32);
  bind("xml", kXmlNamespace);
  auto& root = doc_.nodes.emplace_back();
  root.kind = XmlNodeKind::Root;
  root.start = 0;
  root.end = static_cast<uint32_t>(n_);
  root.open_end = 0;
  root.close_start = static_cast<uint32_t>(n_);
  // The byte order mark is stepped over and not cut off, so that positions still count from the
  // start of the text.
  if (at("\xEF\xBB\xBF")) pos_ = 3;
  // The white space tells the declaration from a processing instruction such as
  // "<?xml-stylesheet".
  if (at("<?xml") && pos_ + 5 < n_ && (cls(s_[pos_ + 5]) & kSpace)) {
    if (!parse_declaration()) return false;
  }
  if (!parse_misc_outside_root()) return false;
  if (pos_ >= n_) return fail("no root element", pos_);
  // The index the next node will get; parse_start_tag adds the root element before anything else.
  doc_.root_element = static_cast<uint32_t>(doc_.nodes.size());
  if (!parse_start_tag()) return false;
  // Ends when the root element closes; a self-closing root is never put on `open_`, and the loop
  // does not run at all.
  while (!open_.empty()) {
    // Each round adds a node at most.
    if (!room_for_one_more(doc_.nodes, pos_)) return false;
    if (pos_ >= n_) {
      const auto& node = doc_.nodes[open_.back()];
      return fail(fill("unexpected end of text: element <{}> at byte {} is not closed", node.name, node.start), pos_);
    }
    if (s_[pos_] != '<') {
      if (!parse_text()) return false;
      continue;
    }
    if (pos_ + 1 >= n_) return fail("unexpected end of text after \"<\"", pos_);
    char next = s_[pos_ + 1];
    bool ok;
    if (next == '/') {
      ok = parse_end_tag();
    } else if (next == '!') {
      if (at("<!--")) {
        ok = parse_comment();
      } else if (at("<![CDATA[")) {
        ok = parse_cdata();
      } else if (at("<!DOCTYPE")) {
        ok = fail("document type declarations are not allowed", pos_);
      } else {
        ok = fail("unknown markup after \"<!\"", pos_);
      }
    } else if (next == '?') {
      ok = parse_pi();
    } else {
      ok = parse_start_tag();
    }
    if (!ok) return false;
  }
  // Set before the second call, which then refuses another element and words its error for text
  // after the root.
  seen_root_ = true;
  if (!parse_misc_outside_root()) return false;
  doc_.nodes[0].subtree_end = static_cast<uint32_t>(doc_.nodes.size());
  return true;
}

}  // namespace

bool declares_document_type(std::string_view text) {
  // Looks at the start of the text without parsing it: a byte order mark, white space, processing
  // instructions and comments are stepped over, and the first thing of another kind gives the
  // answer. Unfinished markup gives false, not an error.
  size_t at = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  for (;;) {
    at = text.find_first_not_of(" \t\r\n", at);
    if (at == std::string_view::npos) return false;
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("<!DOCTYPE")) return true;
    std::string_view close;
    if (rest.starts_with("<?")) {
      close = "?>";
    } else if (rest.starts_with("<!--")) {
      close = "-->";
    } else {
      return false;
    }
    const size_t end = text.find(close, at + 2);
    if (end == std::string_view::npos) return false;
    at = end + close.size();
  }
}

Result<XmlDocument, XmlError> XmlDocument::parse(std::string_view text) {
  // The tree is on the heap because nodes refer to it by address; moving the XmlDocument must not
  // move it. On failure it is dropped, half built.
  auto tree = std::make_unique<detail::XmlTree>();
  tree->text = text;
  XmlParser parser(text, *tree);
  if (!parser.run()) return err(parser.take_error());
  return XmlDocument(std::move(tree));
}

Result<OwnedXmlDocument, XmlError> OwnedXmlDocument::parse(std::string text) {
  // The string is put on the heap before it is parsed. Moving a short string can move its
  // characters, and the views of the document would then point at the old place.
  auto owned = std::make_unique<const std::string>(std::move(text));
  auto doc = XmlDocument::parse(*owned);
  if (!doc.ok()) return err(std::move(doc).error());
  return OwnedXmlDocument(std::move(owned), std::move(doc).value());
}

// Node navigation and lookups.

XmlNode XmlNode::first_element_child() const {
  // Navigation from an empty node gives an empty node, so calls can be chained without a test
  // between them.
  if (!doc_) return XmlNode();
  const std::vector<detail::XmlNodeData>& nodes = doc_->nodes;
  uint32_t i = nodes[index_].first_child;
  while (i != detail::kNoNode && nodes[i].kind != XmlNodeKind::Element) i = nodes[i].next_sibling;
  return i == detail::kNoNode ? XmlNode() : XmlNode(doc_, i);
}

XmlNode XmlNode::last_element_child() const {
  XmlNode c = last_child();
  while (c && !c.is_element()) c = c.prev_sibling();
  return c;
}

XmlNode XmlNode::next_element_sibling() const {
  if (!doc_) return XmlNode();
  const std::vector<detail::XmlNodeData>& nodes = doc_->nodes;
  uint32_t i = nodes[index_].next_sibling;
  while (i != detail::kNoNode && nodes[i].kind != XmlNodeKind::Element) i = nodes[i].next_sibling;
  return i == detail::kNoNode ? XmlNode() : XmlNode(doc_, i);
}

XmlNode XmlNode::prev_element_sibling() const {
  XmlNode c = prev_sibling();
  while (c && !c.is_element()) c = c.prev_sibling();
  return c;
}

std::span<const XmlAttribute> XmlNode::attributes() const {
  if (!is_element()) return {};
  const auto& d = data();
  return std::span<const XmlAttribute>(doc_->attributes.data() + d.attr_begin, d.attr_end - d.attr_begin);
}

const XmlAttribute* XmlNode::find_attribute(std::string_view ns, std::string_view local) const {
  // Callers looking for an attribute without a prefix pass an empty `ns`, as that is what such an
  // attribute has.
  for (const XmlAttribute& a : attributes()) {
    if (a.namespace_uri == ns && a.local_name == local) return &a;
  }
  return nullptr;
}

std::span<const XmlNamespaceDecl> XmlNode::namespace_declarations() const {
  if (!is_element()) return {};
  const auto& d = data();
  return std::span<const XmlNamespaceDecl>(doc_->decls.data() + d.decl_begin, d.decl_end - d.decl_begin);
}

std::optional<std::string_view> XmlNode::lookup_namespace(std::string_view prefix) const {
  // The nearest element that declares the prefix decides. A node that is not an element has no
  // declarations, so for it the search really begins at its parent.
  for (XmlNode e = *this; e; e = e.parent()) {
    for (const XmlNamespaceDecl& d : e.namespace_declarations()) {
      if (d.prefix == prefix) {
        if (d.uri.empty()) return std::nullopt;
        return d.uri;
      }
    }
  }
  if (prefix == "xml") return kXmlNamespace;
  return std::nullopt;
}

std::optional<std::string_view> XmlNode::lookup_prefix(std::string_view uri) const {
  // The result further down can be the empty prefix of a default namespace, which serves elements
  // but not attributes.
  if (uri.empty()) return std::nullopt;
  if (uri == kXmlNamespace) return std::string_view("xml");
  for (XmlNode e = *this; e; e = e.parent()) {
    for (const XmlNamespaceDecl& d : e.namespace_declarations()) {
      // The prefix may have been bound to something else nearer the node. If the outer element
      // binds a to u and the inner one binds a to v, then looking for u from inside finds a, sees
      // that a means v there and goes on.
      if (d.uri == uri && lookup_namespace(d.prefix) == uri) return d.prefix;
    }
  }
  return std::nullopt;
}

}  // namespace slides::opc
