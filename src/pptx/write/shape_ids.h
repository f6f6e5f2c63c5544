// The cNvPr ids of the shapes a slide writer writes: every written element
// keeps the number its model id carries while that number is free in the
// part, and the groups of the model that can be written as p:grpSp elements
// collect their members as they are placed.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/element.h"
#include "pptx/write/markup_shape_tree.h"

namespace slides::pptx {

// Model element id (or group id) to the cNvPr id given to it in a part.
using ShapeIdMap = std::map<std::string, uint32_t, std::less<>>;

// The ids of one slide part being written.
struct ShapeIds {
  std::string prefix;            // the slide id and "-"
  std::set<uint32_t> used;       // ids already given in the part
  std::set<uint32_t> reserved;   // numbers the model ids of the slide carry
};

// The ids of a part that already uses `used` (1, the tree's own id, always
// counts as used), reserving the numbers of the elements' ids and group ids.
ShapeIds new_shape_ids(std::string_view slide_id, std::set<uint32_t> used, std::span<const model::Element> elements);

// The cNvPr id for an element or group id: its own number while that is free,
// else the first number above every id in use that no model id reserves. The
// id is not marked as used: the caller does that once the shape is written.
uint32_t allocate_shape_id(const ShapeIds& ids, std::string_view id);

// The group ids (less those to ignore) whose members stand next to each other
// in the element list; a single member counts.
std::set<std::string> contiguous_groups(std::span<const model::Element> elements,
                                        const std::set<std::string>& ignore = {});

// Places an element's markup: at top level without a group, else among the
// members of the group, whose entry (with a cNvPr id of its own) the first
// member puts where it stands.
template <class Item>
void place_element_markup(std::vector<Item>& tree, markup::GroupMemberMap& members,
                          const std::optional<std::string>& group, std::string fragment,
                          const model::Element& element, ShapeIds& ids) {
  if (!group) {
    tree.emplace_back(std::move(fragment));
    return;
  }
  auto entry = members.find(*group);
  if (entry == members.end()) {
    const uint32_t id = allocate_shape_id(ids, *group);
    ids.used.insert(id);
    tree.emplace_back(markup::GroupEntry{*group, id});
    entry = members.emplace(*group, std::vector<markup::GroupChildItem>{}).first;
  }
  const std::optional<bool>& no_select = model::element_no_select(element);
  entry->second.push_back(
      markup::GroupChildItem{std::move(fragment), model::element_transform(element), no_select.value_or(false)});
}

}  // namespace slides::pptx
