/*
 * Turns the comment parts reached from a slide's relationships into model comments, in both the
 * modern and the legacy markup. Author names are collected beforehand from the presentation's
 * relationships and handed to the slide step, which looks up the author ids of comments and
 * replies in them. One Reader serves all of a slide's parts, so its id counter and its lazily
 * built element index carry over from part to part. A part, author or anchor that cannot be
 * resolved becomes a note, and reading goes on.
 */
#include "pptx/read/comments.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <utility>

#include "base/format.h"
#include "base/text.h"
#include "opc/xml_lookup.h"
#include "pptx/read/animations.h"
#include "pptx/read/part_access.h"

namespace slides::pptx {

namespace {

namespace ns = opc::ns;

constexpr std::string_view kModernAuthorsType = "http://schemas.microsoft.com/office/2018/10/relationships/authors";

std::string attribute_text(opc::XmlNode node, std::string_view name) {
  return std::string(node.attribute(name).value_or(""));
}

// A float as markup writes it: sign, digits, fraction, exponent, or the words
// for infinity and not-a-number in any case.
std::optional<double> parse_float(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string copy(text);
  // strtod alone would also take leading white space and hexadecimal such as "0x10"; the character
  // check rejects both before it runs.
  for (char c : copy) {
    bool allowed = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E' ||
                   std::string_view("infinityINFINITYnaNA").find(c) != std::string_view::npos;
    if (!allowed) return std::nullopt;
  }
  char* end = nullptr;
  double value = std::strtod(copy.c_str(), &end);
  // The whole text must be consumed, so "1.5e" and "12-3" pass the character check but give none.
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  return value;
}

std::optional<model::SlidePoint> read_point(opc::XmlNode pos, double scale) {
  if (!pos) return std::nullopt;
  std::optional<double> x = parse_float(pos.attribute("x").value_or(""));
  std::optional<double> y = parse_float(pos.attribute("y").value_or(""));
  // A point needs both coordinates; a missing attribute reads as empty text, which does not parse.
  // Callers then place the comment at 0, 0.
  if (!x || !y) return std::nullopt;
  return model::SlidePoint{opc::round_saturating(*x * scale), opc::round_saturating(*y * scale)};
}

// Holds views and references to the caller's data, so it must not outlive the read_comments call
// that makes it.
struct Reader {
  std::string_view slide_id;
  const std::vector<model::Element>& elements;
  const CommentAuthors& authors;
  LoadNotes& notes;
  uint64_t counter = 0;
  // The slide's elements by id, made when the first anchor is looked up.
  std::optional<ElementIndex> index{};

  bool is_element(std::string_view id) {
    if (!index) index.emplace(elements);
    return index->find(id) != nullptr;
  }

  std::string next_id() { return fill("{}-c{}", slide_id, ++counter); }

  std::string author(const std::map<std::string, std::string, std::less<>>& map, opc::XmlNode node) {
    std::optional<std::string_view> id = node.attribute("authorId");
    if (id) {
      auto it = map.find(*id);
      if (it != map.end()) return it->second;
    }
    // A missing id and an id without an entry end the same way: a note is recorded and the author
    // is the empty string, so the comment itself is kept.
    record_fidelity_note(notes, slide_id, "comment-author", id.value_or(""));
    return {};
  }

  static std::string modern_text(opc::XmlNode node) {
    opc::XmlNode body = opc::find_child(node, ns::kP188, "txBody");
    return body ? opc::plain_text(body) : std::string();
  }

  void read_modern(opc::XmlNode root, std::vector<model::Comment>& out) {
    for (opc::XmlNode cm : root.element_children()) {
      if (!cm.has_name(ns::kP188, "cm")) continue;
      model::Comment comment;
      std::optional<std::string_view> status = cm.attribute("status");
      if (status == "closed") record_fidelity_note(notes, slide_id, "comment-status", "closed");
      // One flag stands for both end states, which is why "closed" is noted above; any other
      // status, or none, leaves the comment unresolved.
      comment.resolved = status == "closed" || status == "resolved";

      std::optional<std::string_view> anchor;
      for (opc::XmlNode child : cm.element_children()) {
        std::string_view local = child.local_name();
        if (local.size() < 5 || !text::ends_with(local, "MkLst")) continue;
        auto range = child.descendants();
        // Walking backwards takes the last mark that names an object: for a list of docMk, sldMk,
        // spMk and txMk, txMk is passed over and the id of spMk becomes the anchor. Only the first
        // list with a matching name is examined.
        for (auto it = range.end(); it != range.begin();) {
          opc::XmlNode mark = *--it;
          std::string_view name = mark.local_name();
          if (!mark.is_element() || !text::ends_with(name, "Mk") || name == "txMk" || name == "docMk" || name == "sldMk") {
            continue;
          }
          anchor = mark.attribute("id");
          break;
        }
        break;
      }
      bool anchored = false;
      if (anchor) {
        // The lookup key carries the slide id as prefix, so on slide "s1" a mark id of 4 is looked
        // up as "s1-4".
        std::string key = fill("{}-{}", slide_id, *anchor);
        if (is_element(key)) {
          comment.elementId = std::move(key);
          anchored = true;
        } else {
          record_fidelity_note(notes, slide_id, "comment-anchor", *anchor);
        }
      }
      // The position is read only when no element took the comment, whether the mark was missing
      // or named an unknown element.
      if (!anchored) {
        comment.position =
            read_point(opc::find_child(cm, ns::kP188, "pos"), 1.0).value_or(model::SlidePoint{0, 0});
      }
      // The comment takes its id before its replies do: a first comment with two replies uses c1,
      // c2 and c3, and the next comment gets c4.
      comment.id = next_id();
      for (opc::XmlNode reply : opc::find_child(cm, ns::kP188, "replyLst").element_children()) {
        if (!reply.has_name(ns::kP188, "reply")) continue;
        model::CommentReply r;
        r.id = next_id();
        r.author = author(authors.modern, reply);
        r.created = attribute_text(reply, "created");
        r.text = modern_text(reply);
        comment.replies.push_back(std::move(r));
      }
      comment.author = author(authors.modern, cm);
      comment.created = attribute_text(cm, "created");
      comment.text = modern_text(cm);
      out.push_back(std::move(comment));
    }
  }

  void read_legacy(opc::XmlNode root, std::vector<model::Comment>& out) {
    // Key (author id, idx) of this part's top-level comments to the index in
    // `out` of the first comment with that key.
    std::map<std::pair<std::string, std::string>, size_t> keys;
    for (opc::XmlNode cm : root.element_children()) {
      if (!cm.has_name(ns::kPresentationML, "cm")) continue;
      std::pair<std::string, std::string> key{attribute_text(cm, "authorId"), attribute_text(cm, "idx")};
      std::optional<std::pair<std::string, std::string>> parent;
      for (opc::XmlNode d : cm.descendants()) {
        if (d.has_name(ns::kP15, "parentCm")) {
          parent = std::make_pair(attribute_text(d, "authorId"), attribute_text(d, "idx"));
          break;
        }
      }
      std::string id = next_id();
      std::string name = author(authors.legacy, cm);
      std::string created = attribute_text(cm, "dt");
      opc::XmlNode text_node = opc::find_child(cm, ns::kPresentationML, "text");
      std::string text = text_node ? opc::element_text(text_node).value_or("") : std::string();
      if (parent) {
        // The parent is found only if it came earlier in this part and is itself a top-level
        // comment. Otherwise the reply is kept as a comment of its own, with its own position,
        // rather than dropped.
        auto it = keys.find(*parent);
        if (it != keys.end()) {
          out[it->second].replies.push_back(model::CommentReply{std::move(id), std::move(name), std::move(created),
                                                                std::move(text)});
          continue;
        }
      }
      // The index is taken before the comment is appended, so it names the slot filled below, and
      // it stays valid while the vector grows. emplace keeps the first comment when a key repeats.
      keys.emplace(std::move(key), out.size());
      model::Comment comment;
      comment.id = std::move(id);
      comment.author = std::move(name);
      comment.created = std::move(created);
      comment.text = std::move(text);
      // Legacy coordinates are scaled by 1587.5, so x="10" becomes 15875; modern ones are only
      // rounded.
      comment.position =
          read_point(opc::find_child(cm, ns::kPresentationML, "pos"), 1587.5).value_or(model::SlidePoint{0, 0});
      out.push_back(std::move(comment));
    }
  }
};

}  // namespace

CommentAuthors read_comment_authors(const opc::Package& package, std::string_view presentation_part,
                                    LoadNotes& notes) {
  auto relationships = opc::read_relationships(package, presentation_part);
  // Unreadable relationships give empty author lists without a note here; each author lookup then
  // records its own note and yields an empty name.
  if (!relationships.ok()) return CommentAuthors{};
  return read_comment_authors(package, *relationships, notes);
}

CommentAuthors read_comment_authors(const opc::Package& package,
                                    const std::vector<opc::Relationship>& presentation_relationships,
                                    LoadNotes& notes) {
  CommentAuthors out;
  auto map_of = [&out](const opc::Relationship& rel) -> std::map<std::string, std::string, std::less<>>* {
    if (rel.target_mode != opc::TargetMode::Internal) return nullptr;
    if (rel.type == kModernAuthorsType) return &out.modern;
    if (text::ends_with(rel.type, "/commentAuthors")) return &out.legacy;
    return nullptr;
  };
  // A part that several relationships name fills its list once, where the last
  // of them names it: a later part's entries take the place of an earlier
  // one's, so that is where its entries land when every relationship reads it.
  std::map<std::pair<const void*, std::string_view>, size_t> last;
  for (size_t i = 0; i < presentation_relationships.size(); ++i) {
    const opc::Relationship& rel = presentation_relationships[i];
    // Later indices overwrite earlier ones. With parts named in the order A, B, A, only the third
    // entry fills from A, so A's names win over B's where ids clash.
    if (const auto* map = map_of(rel)) last[{map, rel.target}] = i;
  }
  // Whether each part parses, for the note of every relationship naming one that does not.
  std::map<std::string_view, bool> readable;
  for (size_t i = 0; i < presentation_relationships.size(); ++i) {
    const opc::Relationship& rel = presentation_relationships[i];
    std::map<std::string, std::string, std::less<>>* map = map_of(rel);
    if (map == nullptr) continue;
    const bool fills = last.at({map, rel.target}) == i;
    auto known = readable.find(rel.target);
    // An earlier mention of a part is parsed just to learn whether it is readable, and further
    // ones that do not fill reuse that answer. The filling mention parses the part in any case, as
    // it needs the document.
    if (!fills && known != readable.end()) {
      if (!known->second) record_fallback_note(notes, "presentation", "comment-part", rel.target);
      continue;
    }
    auto doc = read_part_xml(package, rel.target);
    readable[rel.target] = doc.ok();
    if (!doc.ok()) {
      record_fallback_note(notes, "presentation", "comment-part", rel.target);
      continue;
    }
    if (!fills) continue;
    for (opc::XmlNode entry : doc->root_element().element_children()) {
      std::optional<std::string_view> id = entry.attribute("id");
      std::optional<std::string_view> name = entry.attribute("name");
      if (id && name) (*map)[std::string(*id)] = std::string(*name);
    }
  }
  return out;
}

std::vector<model::Comment> read_comments(const opc::Package& package,
                                          const std::vector<opc::Relationship>& slide_relationships,
                                          std::string_view slide_id, const std::vector<model::Element>& elements,
                                          const CommentAuthors& authors, LoadNotes& notes) {
  std::vector<model::Comment> out;
  Reader reader{slide_id, elements, authors, notes};
  // A part that several of the slide's relationships name holds the slide's
  // comments once: it is read at the first of them.
  std::set<std::string_view> read;
  for (const opc::Relationship& rel : slide_relationships) {
    if (rel.target_mode != opc::TargetMode::Internal || !text::ends_with(rel.type, "/comments")) continue;
    if (!read.insert(rel.target).second) continue;
    // Another slide's relationships may name the part as well.
    if (!take_part_read(notes, package, rel.target, slide_id)) continue;
    auto doc = read_part_xml(package, rel.target);
    if (!doc.ok()) {
      record_fallback_note(notes, slide_id, "comment-part", rel.target);
      continue;
    }
    opc::XmlNode root = doc->root_element();
    // The root element, not the relationship type, decides which markup is read, since both kinds
    // arrive through a type ending in "/comments".
    if (root.has_name(ns::kP188, "cmLst")) {
      reader.read_modern(root, out);
    } else if (root.has_name(ns::kPresentationML, "cmLst")) {
      reader.read_legacy(root, out);
    } else {
      record_fallback_note(notes, slide_id, "comment-part", rel.target);
    }
  }
  return out;
}

}  // namespace slides::pptx
