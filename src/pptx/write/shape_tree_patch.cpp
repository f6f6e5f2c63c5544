/*
 * Brings the shape tree of a slide part in line with the model slide, as one patch over the source
 * text. Each element of the saved slide is looked up by id: a source shape with a base element is
 * patched, any other element is written new, and base elements missing from the saved slide are
 * deleted. Along the way TreePatcher records a plan (items, members, kept, deleted, gone); group
 * locks, emptied groups and finally the child order are settled from it, so these steps come after
 * the element passes. Where ids are ambiguous no shape is touched and notes are recorded instead.
 */
#include "pptx/write/shape_tree_patch.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include "base/text.h"
#include "opc/xml_lookup.h"
#include "pptx/markup/markup_patch.h"
#include "pptx/read/node_helpers.h"
#include "pptx/write/body_change.h"
#include "pptx/write/markup_opaque.h"
#include "pptx/write/new_elements.h"
#include "pptx/write/origin_markup.h"
#include "pptx/write/shape_patch.h"
#include "pptx/write/slide_relationships.h"
#include "pptx/write/source_shapes.h"
#include "pptx/write/tree_order.h"

namespace slides::pptx {

namespace {

using markup::uri::kDrawingML;
using markup::uri::kPresentationML;
using markup::uri::kRelationships;

struct Flipped {
  bool h = false;
  bool v = false;
  bool operator==(const Flipped&) const = default;
};

Flipped flips_of(const model::Element& element) {
  if (const auto* e = std::get_if<model::ShapeElement>(&element)) return {e->flipH, e->flipV};
  if (const auto* e = std::get_if<model::PictureElement>(&element)) return {e->flipH, e->flipV};
  if (const auto* e = std::get_if<model::OpaqueElement>(&element)) return {e->flipH, e->flipV};
  return {};
}

bool inherited_text(const model::Element& element) {
  const auto* text = std::get_if<model::TextElement>(&element);
  return text && text->inherited;
}

bool lists_equal(const std::vector<model::Element>& a, const std::vector<model::Element>& b) { return a == b; }

// The child of the tree on the node's ancestor path.
opc::XmlNode top_level_node(opc::XmlNode tree, opc::XmlNode node) {
  opc::XmlNode at = node;
  while (at && !(at.parent() == tree)) at = at.parent();
  // Leaving the root without meeting the tree means the node is not below it; the node then stands
  // for itself. For a shape in a group in the tree the answer is the group.
  return at ? at : node;
}

bool inside(opc::XmlNode node, opc::XmlNode ancestor) {
  for (opc::XmlNode at = node.parent(); at; at = at.parent()) {
    if (at == ancestor) return true;
  }
  return false;
}

// The group shift of every group moved as a whole: the members moved by one
// offset and kept their size, rotation and flips.
std::map<std::string, std::pair<int64_t, int64_t>> group_shifts(const model::Slide& base, const model::Slide& slide) {
  // An empty shift marks a group that did not move as one, and it sticks: a later member's shift
  // differs from it and resets it again.
  std::map<std::string, std::optional<std::pair<int64_t, int64_t>>> results;
  for (const model::Element& b : base.elements) {
    const std::optional<std::string>& group = model::element_group_id(b);
    if (!group) continue;
    std::optional<std::pair<int64_t, int64_t>> shift;
    const model::Element* m = model::find_element(slide.elements, model::element_id(b));
    if (m && model::element_group_id(*m) == group && flips_of(*m) == flips_of(b) && !inherited_text(*m) &&
        !inherited_text(b)) {
      const model::Transform& bt = model::element_transform(b);
      const model::Transform& mt = model::element_transform(*m);
      if (bt.width == mt.width && bt.height == mt.height && bt.rotation == mt.rotation) {
        // Members going from x 100 to 130 and from 200 to 230 agree on (30, 0); a third one moving
        // by 40, being resized or missing from the slide voids the shift of the whole group.
        shift = std::pair{markup::saturating_sub(mt.x, bt.x), markup::saturating_sub(mt.y, bt.y)};
      }
    }
    auto [at, first] = results.try_emplace(*group, shift);
    if (!first && at->second != shift) at->second.reset();
  }
  std::map<std::string, std::pair<int64_t, int64_t>> out;
  for (const auto& [group, shift] : results) {
    if (shift && (shift->first != 0 || shift->second != 0)) out.emplace(group, *shift);
  }
  return out;
}

// An aggregate: patch_shape_tree fills the first eight members by position, so their order is
// fixed, and assigns the lookup fields before move_groups and run. The references and nodes borrow
// from its locals and arguments.
struct TreePatcher {
  SaveContext& context;
  const SlideWriterContext& writers;
  std::string_view part;
  const opc::XmlDocument& document;
  opc::XmlPatch& patch;
  const model::Slide& base;
  const model::Slide& slide;
  ShapeIdMap& id_map;

  opc::XmlNode tree;
  markup::MarkupPrefixes prefixes;
  SourceShapeIndex index;
  std::string element_prefix;
  std::string group_prefix;
  markup::ElementIndex base_map;
  ShapeIds ids;
  std::set<std::string> new_groups;
  std::map<std::string, std::pair<int64_t, int64_t>> shifts;
  bool remapped = false;
  std::optional<SlideColors> recolored;
  // The namespaces the part's root declares, and the source slides pasted shapes come from.
  std::string in_scope;
  OriginSlides origins;

  std::vector<markup::TreePlanItem> items;
  markup::GroupMemberMap members;
  std::vector<KeptShape> kept;
  std::vector<opc::XmlNode> deleted;
  // Ids of elements whose source markup was cut out, whether removed or moved to another place; a
  // source group is emptied once all its members are in here.
  std::set<std::string, std::less<>> gone;

  void note(std::string_view kind, std::string_view detail) {
    record_fallback_note(context, slide.id, kind, detail);
  }

  // The source shape a model id names, or the null node.
  opc::XmlNode source_shape(std::string_view id, std::string_view prefix) const {
    // With slide id s1 the element id s1-7 looks up 7, and so does the group id s1-g7 with
    // group_prefix. An id with another beginning, such as one from a different slide, has no
    // source shape.
    if (!text::starts_with(id, prefix)) return {};
    auto found = index.find(id.substr(prefix.size()));
    return found == index.end() ? opc::XmlNode() : found->second;
  }

  void move_groups() {
    for (const auto& [group, shift] : shifts) {
      const opc::XmlNode node = source_shape(group, group_prefix);
      opc::XmlNode off;
      // Only a direct child of the tree has its offset in slide coordinates; a group within
      // another group is placed in that group's own space, where the shift would not fit. It
      // leaves off null.
      if (node && node.has_name(kPresentationML, "grpSp") && node.parent() == tree) {
        off = opc::find_child(opc::find_child_by_name(opc::find_child(node, kPresentationML, "grpSpPr"), "xfrm"),
                              kDrawingML, "off");
      }
      const std::optional<int64_t> x = opc::i64_attribute(off, "x");
      const std::optional<int64_t> y = opc::i64_attribute(off, "y");
      if (!x || !y) {
        note("group-geometry", group);
        continue;
      }
      // Changing off alone carries the members along, since their own coordinates refer to the
      // group's child space: off x 1000 and a shift of 30 give 1030, and the members' markup
      // stays.
      markup::patch_attribute(patch, off, "x", markup::i64_to_string(markup::saturating_add(*x, shift.first)));
      markup::patch_attribute(patch, off, "y", markup::i64_to_string(markup::saturating_add(*y, shift.second)));
    }
  }

  std::optional<std::string> placed_group(const std::optional<std::string>& group) const {
    return group && new_groups.contains(*group) ? group : std::nullopt;
  }

  SaveResult<void> write_new(const model::Element& element) {
    const std::string& id = model::element_id(element);
    const std::optional<std::string>& group = model::element_group_id(element);
    // Joining a group that exists in the source is not carried out: the element is placed without
    // a group and gets a note.
    if (group && !new_groups.contains(*group)) note("group", id);
    const uint32_t shape_id = allocate_shape_id(ids, id);
    // A pasted copy of a shape the source holds keeps its markup; others are
    // written from the model. It joins only copies placed before it.
    const CopyPlace place{part, in_scope, [this](std::string_view copy) -> std::optional<uint32_t> {
                            auto placed = id_map.find(copy);
                            if (placed == id_map.end()) return std::nullopt;
                            return placed->second;
                          }};
    std::optional<std::string> markup_text =
        SLIDES_TRY(copy_origin_shape(context, writers, origins, place, prefixes, slide, shape_id, element));
    if (!markup_text) markup_text = SLIDES_TRY(write_media_parts(context, writers, part, prefixes, shape_id, slide, element));
    if (!markup_text) return {};
    ids.used.insert(shape_id);
    id_map.insert_or_assign(id, shape_id);
    place_element_markup(items, members, placed_group(group), std::move(*markup_text), element, ids);
    return {};
  }

  SaveResult<void> write_matched(size_t position, const model::Element& element, opc::XmlNode node,
                                 const model::Element& base_element) {
    const std::string& id = model::element_id(element);
    const std::optional<std::string>& group = model::element_group_id(element);
    const std::optional<std::string>& base_group = model::element_group_id(base_element);
    const bool group_is_new = group && new_groups.contains(*group);
    // Leaving group A for the top level or for a new group B counts as regrouped, and so does
    // entering B from the top level. Going to a group that is not new does not: the shape is
    // patched in place and noted.
    const bool regrouped = base_group != group && (!group || group_is_new);
    if (group && group != base_group && !group_is_new) note("group", id);

    markup::TextBodyChange change;
    if (const auto* b = std::get_if<model::TextElement>(&base_element)) {
      if (const auto* m = std::get_if<model::TextElement>(&element)) {
        change = text_element_body_change(writers, {base.layoutId, slide.layoutId}, b, *m);
      }
    } else if (const auto* bs = std::get_if<model::ShapeElement>(&base_element)) {
      if (const auto* ms = std::get_if<model::ShapeElement>(&element)) change = shape_body_change(*bs, *ms);
    }
    const ShapePatchInput input{writers,      part, NoteTarget{slide.id, id, regrouped, base.layoutId != slide.layoutId},
                                base.layoutId, slide.layoutId, remapped, recolored, slide.colorMap};
    model::Element moved_base;
    const model::Element* patched_base = &base_element;
    // move_groups has already shifted the group, so the member must not move a second time. Giving
    // the base the new transform makes it compare as unchanged: a member at x 100 with a shift of
    // 30 has 130 on both sides.
    if (!regrouped && base_group && shifts.contains(*base_group)) {
      moved_base = base_element;
      model::element_transform(moved_base) = model::element_transform(element);
      patched_base = &moved_base;
    }
    SLIDES_TRY(patch_shape(context, patch, prefixes, input, node, *patched_base, element, change));

    if (regrouped) {
      const opc::XmlNode outer = outer_shape_node(node);
      // Rendered after patch_shape and before the delete, so the text taken along holds the edits
      // just made and the range is still there.
      std::string markup_text = opc::render_patch_range(patch, outer.start(), outer.end());
      opc::patch_delete(patch, outer.start(), outer.end());
      deleted.push_back(outer);
      gone.insert(id);
      place_element_markup(items, members, placed_group(group), std::move(markup_text), element, ids);
      return {};
    }
    const opc::XmlNode top = top_level_node(tree, node);
    kept.push_back(KeptShape{position, top, node});
    // Shapes of one source group share a top-level node, which is listed once, at the place of the
    // first of them; kept still has an entry for each shape.
    const bool listed = std::any_of(items.begin(), items.end(), [&](const markup::TreePlanItem& item) {
      const auto* kept_node = std::get_if<opc::XmlNode>(&item);
      return kept_node && *kept_node == top;
    });
    if (!listed) items.emplace_back(top);
    return {};
  }

  SaveResult<void> remove(const model::Element& removed) {
    const std::string& id = model::element_id(removed);
    const opc::XmlNode node = source_shape(id, element_prefix);
    if (!node) return {};
    const opc::XmlNode outer = outer_shape_node(node);
    if (node.has_name(kPresentationML, "contentPart")) {
      const std::optional<std::string_view> rid = node.attribute(kRelationships, "id");
      // A relationship may serve other markup too, so it goes only when nothing outside the
      // deleted node names its id.
      if (rid && !markup::relationship_ids_outside(document.root(), outer).contains(std::string(*rid))) {
        SLIDES_TRY(package_step(opc::remove_relationship(context.output, part, *rid)));
      }
    } else if (std::holds_alternative<model::OpaqueElement>(removed)) {
      SLIDES_TRY(package_step(markup::drop_removed_opaque_relationships(context.output, part, document.root(), node)));
    }
    opc::patch_delete(patch, outer.start(), outer.end());
    deleted.push_back(outer);
    gone.insert(id);
    return {};
  }

  // The non-group shapes of the index inside the group.
  std::vector<std::string> members_of(opc::XmlNode group) const {
    std::vector<std::string> out;
    for (const auto& [key, node] : index) {
      if (!node.has_name(kPresentationML, "grpSp") && inside(node, group)) out.push_back(element_prefix + key);
    }
    return out;
  }

  void lock_groups(const markup::ElementIndex& model_map) {
    for (const auto& [key, node] : index) {
      if (!node.has_name(kPresentationML, "grpSp")) continue;
      const markup::GroupMembers group = markup::group_member_pairs(node, index, element_prefix, gone, base_map, model_map);
      if (group.unmatched) continue;
      bool same = true;
      bool all_locked = true;
      for (const auto& [b, m] : group.pairs) {
        // An absent flag and false differ here, yet both count as not locked below. With no
        // changed member the group's own lock is left as the source has it.
        same = same && model::element_no_select(*b) == model::element_no_select(*m);
        all_locked = all_locked && model::element_no_select(*m).value_or(false);
      }
      if (same) continue;
      select_lock_patch(context, patch, prefixes, node, all_locked,
                        NoteTarget{slide.id, read_non_visual_properties(node).name, false});
    }
  }

  void delete_emptied_groups() {
    for (const auto& [key, node] : index) {
      if (!node.has_name(kPresentationML, "grpSp")) continue;
      const std::vector<std::string> ids_inside = members_of(node);
      // all_of is true for an empty list, so a group that had no shapes in the source would be
      // deleted without this test.
      if (ids_inside.empty()) continue;
      if (!std::all_of(ids_inside.begin(), ids_inside.end(), [&](const std::string& id) { return gone.contains(id); })) {
        continue;
      }
      opc::patch_delete(patch, node.start(), node.end());
      deleted.push_back(node);
    }
  }

  SaveResult<void> run() {
    // List order matters: it sets the order of items, and a pasted shape can refer only to copies
    // already in id_map.
    for (size_t i = 0; i < slide.elements.size(); ++i) {
      const model::Element& element = slide.elements[i];
      const std::string& id = model::element_id(element);
      const opc::XmlNode node = source_shape(id, element_prefix);
      auto base_element = base_map.find(id);
      // Both are needed: the node to edit and the base element to compare with. An id with just
      // one of them is written as new.
      if (node && base_element != base_map.end()) {
        SLIDES_TRY(write_matched(i, element, node, *base_element->second));
      } else {
        SLIDES_TRY(write_new(element));
      }
    }
    for (markup::TreePlanItem& item : items) {
      auto* group = std::get_if<markup::GroupEntry>(&item);
      if (group == nullptr) continue;
      id_map.insert_or_assign(group->group_id, group->shape_id);
      // A group pasted whole keeps the name and descriptions of its origin.
      group->attributes = copy_origin_group_attributes(context, writers, origins, slide, group->group_id);
    }
    const markup::ElementIndex model_map = markup::element_id_map(slide.elements);
    for (const model::Element& b : base.elements) {
      if (!model_map.contains(model::element_id(b))) SLIDES_TRY(remove(b));
    }
    // Both group steps read gone, which is complete only after the regroupings and removals above.
    lock_groups(model_map);
    delete_emptied_groups();
    const std::vector<opc::XmlNode> children = listed_tree_children(tree);
    rewrite_tree_order(context, slide.id, patch, prefixes, TreeOrder{tree, children, items, members, kept, deleted});
    return {};
  }
};

// Every id of a differing list position, once each.
void note_ambiguous(SaveContext& context, const model::Slide& base, const model::Slide& slide) {
  std::set<std::string> noted;
  const auto note = [&](const model::Element& e) {
    const std::string& id = model::element_id(e);
    if (noted.insert(id).second) record_fallback_note(context, slide.id, "ambiguous-id", id);
  };
  const size_t count = std::max(base.elements.size(), slide.elements.size());
  // For ids x, y in base and y in slide, position 0 notes x and y, and position 1 meets y again,
  // which the set holds back.
  for (size_t i = 0; i < count; ++i) {
    const bool both = i < base.elements.size() && i < slide.elements.size();
    if (both && base.elements[i] == slide.elements[i]) continue;
    if (i < base.elements.size()) note(base.elements[i]);
    if (i < slide.elements.size()) note(slide.elements[i]);
  }
}

}  // namespace

SaveResult<std::string> patch_shape_tree(SaveContext& context, const SlideWriterContext& writers,
                                         std::string_view part, std::string_view text, const model::Slide& base,
                                         const model::Slide& slide, ShapeIdMap& ids) {
  const opc::XmlDocument document = SLIDES_TRY(parse_part_xml(part, text));
  const opc::XmlNode root = document.root_element();
  // Edits are given as positions in text, so it must be the very text the document was parsed
  // from.
  opc::XmlPatch patch(text);
  // A shown slide needs no attribute, as show is true by default. This comes first so that a slide
  // differing in nothing else still gets it.
  if (slide.hidden != base.hidden) {
    markup::patch_attribute(patch, root, "show", slide.hidden ? std::optional<std::string>("0") : std::nullopt);
  }
  if (lists_equal(base.elements, slide.elements) && base.layoutId == slide.layoutId) {
    return opc::finish_patch(std::move(patch));
  }
  const opc::XmlNode tree = find_sp_tree(document);
  if (!tree) {
    record_fallback_note(context, slide.id, "slide-without-tree", "");
    return opc::finish_patch(std::move(patch));
  }

  TreePatcher patcher{context, writers, part, document, patch, base, slide, ids};
  patcher.tree = tree;
  patcher.prefixes = markup::prefixes_of_root(root);
  patcher.in_scope = declarations_of(root);
  patcher.prefixes.link_bindings =
      SLIDES_TRY(write_link_relationships(context, part, writers.slide_parts, slide));
  auto index = index_source_shapes(tree);
  // Without unique ids an element cannot be tied to its base or source shape, so the shapes stay
  // as they are; a change of hidden is still returned.
  if (model::has_repeated_ids(base.elements) || !index.ok()) {
    note_ambiguous(context, base, slide);
    return opc::finish_patch(std::move(patch));
  }
  patcher.index = std::move(index).value();
  patcher.element_prefix = slide.id + "-";
  patcher.group_prefix = slide.id + "-g";
  patcher.base_map = markup::element_id_map(base.elements);
  // Ids in use are gathered from the whole document, not the tree alone, so that a new shape does
  // not clash with one of them.
  patcher.ids = new_shape_ids(slide.id, markup::cnvpr_ids_in_use(document.root()), slide.elements);
  patcher.new_groups = contiguous_groups(slide.elements, markup::group_ids_of(base.elements));
  patcher.shifts = group_shifts(base, slide);
  patcher.remapped = color_map_changed(writers, base, slide);
  patcher.recolored = slide_colors_changed(writers, base, slide);
  patcher.move_groups();
  SLIDES_TRY(patcher.run());
  return opc::finish_patch(std::move(patch));
}

}  // namespace slides::pptx
