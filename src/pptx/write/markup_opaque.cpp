/*
 * Writes a new position, size, rotation and flips into markup that otherwise stays as it stood,
 * and removes the relationships that leave the slide with such an element. The group walk comes
 * first: with a group transform around the element nothing is patched, and a note kind goes back
 * instead. The removal compares the ids found inside the element with those outside it, so it
 * needs the document tree that still holds the element.
 */
#include "pptx/write/markup_opaque.h"

#include "opc/relationships.h"
#include "pptx/markup/markup_patch.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/write/markup_fragments.h"
#include "pptx/write/markup_shape_tree.h"

namespace slides::pptx::markup {

namespace {

// Matches by namespace and not by local name, so r:id, r:embed and r:link all count as references.
void add_relationship_ids(opc::XmlNode node, std::set<std::string>& out) {
  for (const opc::XmlAttribute& a : node.attributes()) {
    if (a.namespace_uri == uri::kRelationships) out.insert(std::string(a.value));
  }
}

// An absent attribute equals neither spelling and so reads as false.
bool flag_set(opc::XmlNode xfrm, std::string_view name) {
  std::optional<std::string_view> value = xfrm.attribute(name);
  return value == "1" || value == "true";
}

}  // namespace

std::optional<opc::Xfrm> group_transform_of(opc::XmlNode node, bool regrouped) {
  if (regrouped) return std::nullopt;
  std::vector<opc::XmlNode> groups = group_ancestors(node);
  if (groups.empty()) return std::nullopt;
  std::optional<opc::Xfrm> running;
  for (auto at = groups.rbegin(); at != groups.rend(); ++at) {
    const opc::XmlNode group = *at;
    opc::XmlNode properties = opc::find_child(group, uri::kPresentationML, "grpSpPr");
    std::optional<opc::Xfrm> own = properties ? opc::read_xfrm(properties) : std::nullopt;
    // One group without a transform voids the whole chain, even when the others have theirs.
    if (!own) return std::nullopt;
    if (!running) {
      running = own;
      continue;
    }
    // The mapped box is in slide space, but the child space must stay this group's own, because
    // the next group inward states its box in those coordinates.
    opc::Xfrm mapped = opc::apply_group_transform(*running, *own);
    mapped.child = own->child;
    running = mapped;
  }
  return running;
}

std::optional<std::string> patch_opaque_xfrm(opc::XmlPatch& patch, opc::XmlNode element,
                                             const model::Transform& transform, bool flip_h, bool flip_v,
                                             bool regrouped) {
  // Inside such a group the offsets are in the group's child space, so slide-space numbers written
  // there would land elsewhere.
  if (group_transform_of(element, regrouped)) return "group-child-geometry";
  const std::vector<opc::XmlNode> xfrms = collect_element_xfrms(element);
  if (xfrms.empty()) return "geometry";
  for (opc::XmlNode xfrm : xfrms) {
    opc::XmlNode off = opc::find_child(xfrm, uri::kDrawingML, "off");
    opc::XmlNode ext = opc::find_child(xfrm, uri::kDrawingML, "ext");
    if (!off || !ext) continue;
    patch_attribute(patch, off, "x", i64_to_string(transform.x));
    patch_attribute(patch, off, "y", i64_to_string(transform.y));
    patch_attribute(patch, ext, "cx", i64_to_string(transform.width));
    patch_attribute(patch, ext, "cy", i64_to_string(transform.height));
    // The attribute counts 60000ths of a degree: 45 degrees gives 2700000. Zero removes the
    // attribute.
    const int64_t rot = nearest(transform.rotation * 60000.0);
    patch_attribute(patch, xfrm, "rot", rot != 0 ? std::optional<std::string>(i64_to_string(rot)) : std::nullopt);
    // Comparing states instead of text leaves a source flipH="true" or "0" untouched when it
    // already says what is wanted.
    if (flag_set(xfrm, "flipH") != flip_h) {
      patch_attribute(patch, xfrm, "flipH", flip_h ? std::optional<std::string>("1") : std::nullopt);
    }
    if (flag_set(xfrm, "flipV") != flip_v) {
      patch_attribute(patch, xfrm, "flipV", flip_v ? std::optional<std::string>("1") : std::nullopt);
    }
  }
  return std::nullopt;
}

std::set<std::string> relationship_ids_inside(opc::XmlNode element) {
  std::set<std::string> out;
  add_relationship_ids(element, out);
  for (opc::XmlNode node : element.descendants()) add_relationship_ids(node, out);
  return out;
}

std::set<std::string> relationship_ids_outside(opc::XmlNode document_root, opc::XmlNode element) {
  std::set<std::string> out;
  // A subtree fills one run of indexes, with the end exclusive: an element at 10 whose descendants
  // end at 15 covers 10 to 14.
  const uint32_t first = element.index();
  const uint32_t past = element.descendants_end();
  for (opc::XmlNode node : document_root.descendants()) {
    if (node.index() >= first && node.index() < past) continue;
    add_relationship_ids(node, out);
  }
  return out;
}

opc::PackageResult<void> drop_removed_opaque_relationships(opc::Package& package, std::string_view slide_part,
                                                           opc::XmlNode document_root, opc::XmlNode element) {
  const std::set<std::string> outside = relationship_ids_outside(document_root, element);
  for (const std::string& id : relationship_ids_inside(element)) {
    // An id that the rest of the slide also uses must keep its relationship, or that other
    // reference would dangle.
    if (outside.contains(id)) continue;
    auto removed = opc::remove_relationship(package, slide_part, id);
    // Nothing is rolled back here: relationships removed earlier in the loop stay removed.
    if (!removed.ok()) return err(std::move(removed).error());
  }
  return {};
}

}  // namespace slides::pptx::markup
