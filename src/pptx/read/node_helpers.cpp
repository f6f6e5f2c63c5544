/*
 * Finds the parts of slide markup that several readers need and converts the texts found there
 * into numbers, ids and normalized names. Lookups go step by step from a root or shape to a child
 * and answer with a null node or an empty value when a step finds nothing, so callers test the
 * result instead of catching errors. Slide ids and sldId numbers are converted both ways with the
 * same offset and upper limit, which must stay in step.
 */
#include "pptx/read/node_helpers.h"

#include <array>
#include <limits>
#include <set>

#include "opc/xml_lookup.h"

namespace slides::pptx {

namespace p = opc::ns;

opc::XmlNode find_nv_child(opc::XmlNode node) {
  for (opc::XmlNode child : node.element_children()) {
    std::string_view local = child.local_name();
    if (local.size() >= 2 && local.substr(0, 2) == "nv") return child;
  }
  return {};
}

opc::XmlNode find_sp_tree(const opc::XmlDocument& document) {
  opc::XmlNode csld = opc::find_child(document.root_element(), p::kPresentationML, "cSld");
  return opc::find_child(csld, p::kPresentationML, "spTree");
}

opc::XmlNode find_placeholder_element(opc::XmlNode shape) {
  opc::XmlNode nv_pr = opc::find_child(find_nv_child(shape), p::kPresentationML, "nvPr");
  return opc::find_child(nv_pr, p::kPresentationML, "ph");
}

std::string_view placeholder_type(opc::XmlNode ph) {
  std::optional<std::string_view> type = ph.attribute("type");
  if (!type || *type == "obj" || *type == "body") return "body";
  if (*type == "title" || *type == "ctrTitle") return "title";
  static constexpr std::array<std::string_view, 12> kept{"subTitle", "dt",    "sldNum", "ftr",
                                                         "hdr",      "pic",   "tbl",    "chart",
                                                         "dgm",      "media", "clipArt", "sldImg"};
  for (std::string_view k : kept) {
    // The table's own entry is returned, not the attribute's view, so the result refers to a
    // string literal and stays valid after the document is gone.
    if (*type == k) return k;
  }
  return "other";
}

std::optional<uint64_t> parse_unsigned_u64(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tests before multiplying, so the value never wraps. With 1844674407370955161 read so far, a
    // next digit of 5 reaches exactly the 64-bit maximum and passes, while a 6 is refused.
    if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::optional<uint32_t> parse_unsigned_u32(std::string_view text) {
  std::optional<uint64_t> v = parse_unsigned_u64(text);
  if (!v || *v > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  return static_cast<uint32_t>(*v);
}

std::optional<uint32_t> placeholder_idx(opc::XmlNode ph) {
  std::optional<std::string_view> idx = ph.attribute("idx");
  if (!idx) return std::nullopt;
  return parse_unsigned_u32(*idx);
}

NonVisualProperties read_non_visual_properties(opc::XmlNode node) {
  opc::XmlNode c_nv_pr = opc::find_child_by_name(find_nv_child(node), "cNvPr");
  NonVisualProperties out;
  if (!c_nv_pr) return out;
  out.id = std::string(c_nv_pr.attribute("id").value_or(""));
  out.name = std::string(c_nv_pr.attribute("name").value_or(""));
  return out;
}

std::optional<std::string> read_csld_name(const opc::XmlDocument& document) {
  opc::XmlNode csld = opc::find_child(document.root_element(), p::kPresentationML, "cSld");
  std::optional<std::string_view> name = csld.attribute("name");
  if (!name || name->empty()) return std::nullopt;
  return std::string(*name);
}

namespace {
constexpr uint64_t kFirstSldId = 256;
constexpr uint64_t kLastSldId = 2147483647;
constexpr uint64_t kSldIdOffset = 255;

// The number must be at least 256, or the unsigned subtraction would give zero or wrap.
std::string slide_id_text(uint64_t sld_id) { return "slide" + std::to_string(sld_id - kSldIdOffset); }
}  // namespace

// Works in two passes, because fresh numbers must lie above every valid number in the list,
// including later ones. For 256, none, 256, 300 the first pass gives "slide1" and "slide45" to the
// first and last entries; the second continues from 300 and gives "slide46" and "slide47" to the
// two between.
std::vector<std::string> slide_id_from_sld_id(const std::vector<std::optional<uint64_t>>& numbers) {
  std::vector<std::string> ids(numbers.size());
  std::vector<bool> assigned(numbers.size(), false);
  std::set<uint64_t> taken;
  uint64_t next = kSldIdOffset;
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (!numbers[i] || *numbers[i] < kFirstSldId || *numbers[i] > kLastSldId) continue;
    uint64_t v = *numbers[i];
    if (v > next) next = v;
    if (!taken.insert(v).second) continue;
    ids[i] = slide_id_text(v);
    assigned[i] = true;
  }
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (assigned[i]) continue;
    if (next < kLastSldId) {
      ++next;
      ids[i] = slide_id_text(next);
    } else {
      // No number is left for this entry; the counter stays put so it never wraps.
      ids[i].clear();
    }
  }
  return ids;
}

std::optional<uint32_t> sld_id_from_slide_id(std::string_view slide_id) {
  constexpr std::string_view prefix = "slide";
  if (slide_id.substr(0, prefix.size()) != prefix) return std::nullopt;
  std::string_view digits = slide_id.substr(prefix.size());
  // The number parser accepts a leading plus and leading zeros, so both are ruled out here;
  // otherwise "slide045" and "slide45" would both give 300.
  if (digits.empty() || digits.front() == '0' || digits.front() == '+') return std::nullopt;
  std::optional<uint64_t> n = parse_unsigned_u64(digits);
  // The range is checked before the offset is added, so the sum is at most 2147483647 and fits in
  // 32 bits.
  if (!n || *n < 1 || *n > kLastSldId - kSldIdOffset) return std::nullopt;
  return static_cast<uint32_t>(*n + kSldIdOffset);
}

opc::XmlNode find_notes_body_shape(const opc::XmlDocument& document) {
  opc::XmlNode tree = find_sp_tree(document);
  if (!tree) return {};
  // The descendants are walked in document order without recursion.
  for (opc::XmlNode node : tree.descendants()) {
    if (!node.has_name(p::kPresentationML, "sp")) continue;
    opc::XmlNode ph = find_placeholder_element(node);
    // The type is compared after normalizing, so a placeholder with no type, or with type "obj",
    // counts as the body too.
    if (ph && placeholder_type(ph) == "body") return node;
  }
  return {};
}

std::string read_notes_text(const opc::XmlDocument& document) {
  opc::XmlNode body = opc::find_child(find_notes_body_shape(document), p::kPresentationML, "txBody");
  if (!body) return {};
  return opc::plain_text(body);
}

bool switch_attribute(opc::XmlNode node, std::string_view name) {
  std::optional<std::string_view> v = node.attribute(name);
  return !(v && (*v == "false" || *v == "0"));
}

}  // namespace slides::pptx
