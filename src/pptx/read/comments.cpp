#include "pptx/read/comments.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "base/format.h"
#include "base/text.h"
#include "opc/xml_lookup.h"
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
  for (char c : copy) {
    bool allowed = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E' ||
                   std::string_view("infinityINFINITYnaNA").find(c) != std::string_view::npos;
    if (!allowed) return std::nullopt;
  }
  char* end = nullptr;
  double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  return value;
}

std::optional<model::SlidePoint> read_point(opc::XmlNode pos, double scale) {
  if (!pos) return std::nullopt;
  std::optional<double> x = parse_float(pos.attribute("x").value_or(""));
  std::optional<double> y = parse_float(pos.attribute("y").value_or(""));
  if (!x || !y) return std::nullopt;
  return model::SlidePoint{opc::round_saturating(*x * scale), opc::round_saturating(*y * scale)};
}

struct Reader {
  std::string_view slide_id;
  const std::vector<model::Element>& elements;
  const CommentAuthors& authors;
  LoadNotes& notes;
  uint64_t counter = 0;

  std::string next_id() { return fill("{}-c{}", slide_id, ++counter); }

  std::string author(const std::map<std::string, std::string, std::less<>>& map, opc::XmlNode node) {
    std::optional<std::string_view> id = node.attribute("authorId");
    if (id) {
      auto it = map.find(*id);
      if (it != map.end()) return it->second;
    }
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
      comment.resolved = status == "closed" || status == "resolved";

      std::optional<std::string_view> anchor;
      for (opc::XmlNode child : cm.element_children()) {
        std::string_view local = child.local_name();
        if (local.size() < 5 || !text::ends_with(local, "MkLst")) continue;
        auto range = child.descendants();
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
        std::string key = fill("{}-{}", slide_id, *anchor);
        if (model::find_element(elements, key)) {
          comment.elementId = std::move(key);
          anchored = true;
        } else {
          record_fidelity_note(notes, slide_id, "comment-anchor", *anchor);
        }
      }
      if (!anchored) {
        comment.position =
            read_point(opc::find_child(cm, ns::kP188, "pos"), 1.0).value_or(model::SlidePoint{0, 0});
      }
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
    // Index in `out` and key (author id, idx) of this part's top-level comments.
    std::vector<std::pair<size_t, std::pair<std::string, std::string>>> keys;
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
        auto it = std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k.second == *parent; });
        if (it != keys.end()) {
          out[it->first].replies.push_back(model::CommentReply{std::move(id), std::move(name), std::move(created),
                                                               std::move(text)});
          continue;
        }
      }
      keys.emplace_back(out.size(), std::move(key));
      model::Comment comment;
      comment.id = std::move(id);
      comment.author = std::move(name);
      comment.created = std::move(created);
      comment.text = std::move(text);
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
  if (!relationships.ok()) return CommentAuthors{};
  return read_comment_authors(package, *relationships, notes);
}

CommentAuthors read_comment_authors(const opc::Package& package,
                                    const std::vector<opc::Relationship>& presentation_relationships,
                                    LoadNotes& notes) {
  CommentAuthors out;
  for (const opc::Relationship& rel : presentation_relationships) {
    if (rel.target_mode != opc::TargetMode::Internal) continue;
    std::map<std::string, std::string, std::less<>>* map = nullptr;
    if (rel.type == kModernAuthorsType) {
      map = &out.modern;
    } else if (text::ends_with(rel.type, "/commentAuthors")) {
      map = &out.legacy;
    } else {
      continue;
    }
    auto doc = read_part_xml(package, rel.target);
    if (!doc.ok()) {
      record_fallback_note(notes, "presentation", "comment-part", rel.target);
      continue;
    }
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
  for (const opc::Relationship& rel : slide_relationships) {
    if (rel.target_mode != opc::TargetMode::Internal || !text::ends_with(rel.type, "/comments")) continue;
    auto doc = read_part_xml(package, rel.target);
    if (!doc.ok()) {
      record_fallback_note(notes, slide_id, "comment-part", rel.target);
      continue;
    }
    opc::XmlNode root = doc->root_element();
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
