/*
 * Supports the rebuilding of a slide's shape tree: it collects the numbers in use, relates model
 * elements to source nodes and writes the planned items out. Element ids are a prefix followed by
 * a key; the node index is keyed without the prefix, the element index by the whole id, and the
 * functions convert between the two. Groups appear both as ids on elements and as grpSp nodes, and
 * several functions check that the two views agree. The indexes borrow their elements, and the
 * order of elements or nodes carries over into the results.
 */
#include "pptx/write/markup_shape_tree.h"

#include <algorithm>
#include <limits>

#include "base/fatal.h"
#include "base/text.h"
#include "pptx/markup/markup_frame.h"
#include "pptx/write/markup_group.h"

namespace slides::pptx::markup {

namespace {

std::optional<uint32_t> parse_u32(std::string_view text) {
  // The limit makes 4294967296 fail instead of being cut down to 0 by the cast.
  std::optional<uint64_t> value = parse_unsigned(text, std::numeric_limits<uint32_t>::max());
  if (!value) return std::nullopt;
  return static_cast<uint32_t>(*value);
}

bool is_group(opc::XmlNode node) { return node.has_name(uri::kPresentationML, "grpSp"); }

// The walk starts at the parent, so a node does not count as its own ancestor.
bool has_ancestor(opc::XmlNode node, opc::XmlNode ancestor) {
  for (opc::XmlNode at = node.parent(); at; at = at.parent()) {
    if (at == ancestor) return true;
  }
  return false;
}

}  // namespace

std::optional<uint32_t> parse_id_attribute(opc::XmlNode element) {
  std::optional<std::string_view> id = element.attribute("id");
  return id ? parse_u32(*id) : std::nullopt;
}

// Accepts the prefix, an optional "g" and a number above 1. With prefix "s1-", both "s1-12" and
// "s1-g12" give 12, while "s1-1", "s1-g" and "s1-x" give none.
std::optional<uint32_t> parse_element_number(std::string_view prefix, std::string_view id) {
  if (!text::starts_with(id, prefix)) return std::nullopt;
  std::string_view rest = id.substr(prefix.size());
  if (!rest.empty() && rest.front() == 'g') rest.remove_prefix(1);
  std::optional<uint32_t> number = parse_u32(rest);
  if (!number || *number <= 1) return std::nullopt;
  return number;
}

std::set<uint32_t> cnvpr_ids_in_use(opc::XmlNode document_root) {
  std::set<uint32_t> out;
  for (opc::XmlNode node : document_root.descendants()) {
    // Matches by local name, so a cNvPr of any namespace and at any depth reserves its number.
    if (!node.is_element() || node.local_name() != "cNvPr") continue;
    if (std::optional<uint32_t> id = parse_id_attribute(node)) out.insert(*id);
  }
  return out;
}

std::set<std::string> group_ids_of(std::span<const model::Element> elements) {
  std::set<std::string> out;
  for (const model::Element& e : elements) {
    if (const auto& group = model::element_group_id(e)) out.insert(*group);
  }
  return out;
}

std::map<std::string, std::vector<size_t>> group_positions(std::span<const model::Element> elements) {
  std::map<std::string, std::vector<size_t>> out;
  for (size_t i = 0; i < elements.size(); ++i) {
    if (const auto& group = model::element_group_id(elements[i])) out[*group].push_back(i);
  }
  return out;
}

// Relies on the ascending positions that group_positions produces. Elements in groups A, A, none,
// A give A the list 0, 1, 3, which has a gap, so A is left out. A single member counts as
// contiguous.
std::set<std::string> contiguous_group_ids(const std::map<std::string, std::vector<size_t>>& positions) {
  std::set<std::string> out;
  for (const auto& [group, list] : positions) {
    bool consecutive = true;
    for (size_t i = 1; i < list.size(); ++i) consecutive = consecutive && list[i] == list[i - 1] + 1;
    if (consecutive) out.insert(group);
  }
  return out;
}

// Takes the numbers from element ids and from their group ids alike. Those already in used are
// left out, so the result holds what the model would add.
std::set<uint32_t> element_id_numbers(std::span<const model::Element> elements, std::string_view prefix,
                                      const std::set<uint32_t>& used) {
  std::set<uint32_t> out;
  auto take = [&](std::string_view id) {
    std::optional<uint32_t> n = parse_element_number(prefix, id);
    if (n && !used.contains(*n)) out.insert(*n);
  };
  for (const model::Element& e : elements) {
    take(model::element_id(e));
    if (const auto& group = model::element_group_id(e)) take(*group);
  }
  return out;
}

// Innermost group first. Ancestors that are not groups are walked through without being listed,
// and the walk ends at the shape tree.
std::vector<opc::XmlNode> group_ancestors(opc::XmlNode node) {
  std::vector<opc::XmlNode> out;
  for (opc::XmlNode at = node.parent(); at; at = at.parent()) {
    if (at.has_name(uri::kPresentationML, "spTree")) break;
    if (is_group(at)) out.push_back(at);
  }
  return out;
}

std::vector<opc::XmlNode> shape_children(opc::XmlNode node) {
  std::vector<opc::XmlNode> out;
  for (opc::XmlNode child : node.element_children()) {
    std::string_view local = child.local_name();
    // These children describe the group or tree itself, so they do not count as shapes.
    if (local == "nvGrpSpPr" || local == "grpSpPr" || local == "extLst") continue;
    out.push_back(child);
  }
  return out;
}

std::vector<opc::XmlNode> kept_plan_nodes(std::span<const TreePlanItem> plan) {
  std::vector<opc::XmlNode> out;
  for (const TreePlanItem& item : plan) {
    if (const auto* node = std::get_if<opc::XmlNode>(&item)) out.push_back(*node);
  }
  return out;
}

// The result follows the order of nodes, not of the plan: nodes A, B, C with a plan of C, new
// markup, A give A, C.
std::vector<opc::XmlNode> kept_children(std::span<const opc::XmlNode> nodes, std::span<const TreePlanItem> plan) {
  const std::vector<opc::XmlNode> kept = kept_plan_nodes(plan);
  std::vector<opc::XmlNode> out;
  for (opc::XmlNode node : nodes) {
    if (std::find(kept.begin(), kept.end(), node) != kept.end()) out.push_back(node);
  }
  return out;
}

// One node may stand for several elements, hence a list of positions.
std::vector<size_t> positions_of_node(std::span<const PlacedNode> entries, opc::XmlNode node) {
  std::vector<size_t> out;
  for (const auto& [position, at] : entries) {
    if (at == node) out.push_back(position);
  }
  return out;
}

std::vector<uint32_t> numbers_of_node(std::span<const PlacedNode> entries, opc::XmlNode node,
                                      std::span<const model::Element> elements, std::string_view prefix,
                                      const std::map<std::string, uint32_t, std::less<>>& numbers) {
  std::vector<uint32_t> out;
  for (size_t position : positions_of_node(entries, node)) {
    // Entries may hold positions beyond the elements given here; these are passed over, as are ids
    // with another prefix or without a number.
    if (position >= elements.size()) continue;
    std::string_view id = model::element_id(elements[position]);
    if (!text::starts_with(id, prefix)) continue;
    auto found = numbers.find(id.substr(prefix.size()));
    if (found != numbers.end()) out.push_back(found->second);
  }
  return out;
}

std::vector<std::string> ids_inside_node(const NodeIndex& index, opc::XmlNode node) {
  std::vector<std::string> out;
  for (const auto& [id, at] : index) {
    // Looks at any depth, so members of nested groups are included while the nested groups
    // themselves are not.
    if (!is_group(at) && has_ancestor(at, node)) out.push_back(id);
  }
  return out;
}

ElementIndex element_id_map(std::span<const model::Element> elements) {
  ElementIndex out;
  // A repeated id keeps the last element. The pointers lead into the span, so its elements must
  // stay in place while the map is in use.
  for (const model::Element& e : elements) out[model::element_id(e)] = &e;
  return out;
}

// Pairs the old and new state of each element inside the group, nested ones included. The pairs
// are complete only if unmatched is not set, because the loop stops at the first id missing on
// either side.
GroupMembers group_member_pairs(opc::XmlNode group, const NodeIndex& index, std::string_view prefix,
                                const std::set<std::string, std::less<>>& skip, const ElementIndex& base,
                                const ElementIndex& next) {
  GroupMembers out;
  for (const auto& [key, node] : index) {
    if (is_group(node) || !has_ancestor(node, group)) continue;
    const std::string id = std::string(prefix) + key;
    // Must precede the lookups: a skipped id may be missing from base or next without making the
    // group unmatched.
    if (skip.contains(id)) continue;
    auto b = base.find(id);
    auto m = next.find(id);
    if (b == base.end() || m == next.end()) {
      out.unmatched = true;
      break;
    }
    out.pairs.emplace_back(b->second, m->second);
  }
  return out;
}

std::vector<std::pair<std::string, uint32_t>> collect_named_ids(std::span<const TreeItem> items) {
  std::vector<std::pair<std::string, uint32_t>> out;
  for (const TreeItem& item : items) {
    if (const auto* group = std::get_if<GroupEntry>(&item)) out.emplace_back(group->group_id, group->shape_id);
  }
  return out;
}

void extend_string_u32_map(std::map<std::string, uint32_t, std::less<>>& map,
                           std::span<const std::pair<std::string, uint32_t>> pairs) {
  // A later pair overwrites an existing number, unlike insert, which would keep the old one.
  for (const auto& [id, number] : pairs) map[id] = number;
}

// The box is the union of the children's boxes: x 10 with width 20 and x 50 with width 30 give
// left 10, right 80 and width 70. Without children the box keeps its default, since the extreme
// starting values would otherwise end up in the markup.
std::string write_group_bounds(const MarkupPrefixes& prefixes, uint32_t id, std::span<const GroupChildItem> children,
                               std::string_view attributes) {
  GroupBox box;
  std::string markup;
  bool all_locked = true;
  if (!children.empty()) {
    int64_t left = std::numeric_limits<int64_t>::max();
    int64_t top = std::numeric_limits<int64_t>::max();
    int64_t right = std::numeric_limits<int64_t>::min();
    int64_t bottom = std::numeric_limits<int64_t>::min();
    for (const GroupChildItem& child : children) {
      const model::Transform& t = child.transform;
      left = std::min(left, t.x);
      top = std::min(top, t.y);
      // Saturates, so that an extreme position plus size stays at the limit instead of wrapping
      // round to the other side.
      right = std::max(right, saturating_add(t.x, t.width));
      bottom = std::max(bottom, saturating_add(t.y, t.height));
    }
    box = {left, top, saturating_sub(right, left), saturating_sub(bottom, top)};
  }
  for (const GroupChildItem& child : children) {
    markup += child.markup;
    // One selectable child is enough to clear the flag; for a group without children it stays
    // true.
    all_locked = all_locked && child.noSelect;
  }
  return write_new_group(prefixes, id, box, markup, all_locked, attributes);
}

std::string write_tree_items(std::span<const TreeItem> items, const MarkupPrefixes& prefixes,
                             const GroupMemberMap& members) {
  std::string out;
  for (const TreeItem& item : items) {
    if (const auto* markup = std::get_if<std::string>(&item)) {
      out += *markup;
    } else if (const auto* group = std::get_if<GroupEntry>(&item)) {
      auto found = members.find(group->group_id);
      // Each group entry needs its list in members, since the next line reads it. An empty list
      // passes this check.
      if (found == members.end()) fatal("у новой группы нет членов");
      out += write_group_bounds(prefixes, group->shape_id, found->second, group->attributes);
    }
  }
  return out;
}

// One entry per paragraph, in order; it is empty where the paragraph's alignment equals the
// inherited one and so need not be stated.
std::vector<std::optional<std::string>> paragraph_align_values(std::span<const model::ParagraphAlign> aligns,
                                                               model::ParagraphAlign inherited) {
  std::vector<std::optional<std::string>> out;
  for (model::ParagraphAlign align : aligns) {
    if (align == inherited) {
      out.emplace_back();
    } else {
      out.emplace_back(std::string(align_token(align)));
    }
  }
  return out;
}

}  // namespace slides::pptx::markup
