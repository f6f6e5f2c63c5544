/*
 * Reads an element's non-visual block into plain values and finds which locks apply to it. The
 * alternative text, the decorative mark and the hidden flag come from cNvPr, while the locks come
 * from the properties element beside it, picked by the element's local name from one shared table.
 * The functions that take an element reach its locks through find_lock_properties, so they agree
 * on which elements have them. read_common_non_visual gathers the results.
 */
#include "pptx/read/nv_props.h"

#include "opc/xml_lookup.h"
#include "pptx/read/node_helpers.h"

namespace slides::pptx {

namespace {

opc::XmlNode find_cnvpr(opc::XmlNode element) {
  return opc::find_child_by_name(find_nv_child(element), "cNvPr");
}

}  // namespace

std::optional<std::string> read_alt_text(opc::XmlNode element) {
  std::optional<std::string_view> descr = find_cnvpr(element).attribute("descr");
  if (!descr || descr->empty()) return std::nullopt;
  return std::string(*descr);
}

std::optional<bool> read_decorative_flag(opc::XmlNode element) {
  opc::XmlNode cnvpr = find_cnvpr(element);
  if (!cnvpr) return std::nullopt;
  // The mark can sit deeper than a direct child, inside the extension list, so the whole subtree
  // is searched.
  for (opc::XmlNode node : cnvpr.descendants()) {
    if (!node.has_name(kDecorativeNamespace, "decorative")) continue;
    if (opc::bool_attribute(node, "val")) return true;
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<bool> read_hidden_flag(opc::XmlNode element) {
  if (opc::bool_attribute(find_cnvpr(element), "hidden")) return true;
  return std::nullopt;
}

namespace {

// The locks of each kind of element that has them, made once: each shape read
// asks for those of its kind.
const LockKind* known_lock_kind(std::string_view local_name) {
  // Declared first because the shape and connector rows copy it and the picture row extends it.
  // The views point at string literals and the rows are static, so a pointer to a row stays valid
  // after the call.
  static const std::vector<std::string_view> shape_locks = {
      "noGrp", "noRot", "noMove", "noResize", "noEditPoints", "noAdjustHandles", "noChangeArrowheads",
      "noChangeShapeType"};
  static const LockKind shape{"cNvSpPr", "spLocks", shape_locks};
  static const LockKind connector{"cNvCxnSpPr", "cxnSpLocks", shape_locks};
  static const LockKind group{"cNvGrpSpPr", "grpSpLocks", {"noGrp", "noUngrp", "noRot", "noMove", "noResize"}};
  // Built in a lambda because a picture has the eight shape locks and noCrop as a ninth.
  static const LockKind picture = [] {
    std::vector<std::string_view> locks = shape_locks;
    locks.push_back("noCrop");
    return LockKind{"cNvPicPr", "picLocks", std::move(locks)};
  }();
  static const LockKind frame{"cNvGraphicFramePr", "graphicFrameLocks", {"noGrp", "noDrilldown", "noMove", "noResize"}};
  if (local_name == "sp") return &shape;
  if (local_name == "cxnSp") return &connector;
  if (local_name == "grpSp") return &group;
  if (local_name == "pic") return &picture;
  if (local_name == "graphicFrame") return &frame;
  return nullptr;
}

// The non-visual properties element that holds an element's locks, with the
// locks of its kind.
struct LockProperties {
  opc::XmlNode properties;
  const LockKind* kind = nullptr;
};

// Gives a kind only together with a properties node that exists; each failure returns both empty.
// Callers can therefore test kind alone.
LockProperties find_lock_properties(opc::XmlNode element) {
  if (!element.is_element()) return {};
  const LockKind* kind = known_lock_kind(element.local_name());
  if (kind == nullptr) return {};
  opc::XmlNode nv = find_nv_child(element);
  if (!nv) return {};
  opc::XmlNode properties = opc::find_child(nv, opc::ns::kPresentationML, kind->properties_name);
  if (!properties) return {};
  return {properties, kind};
}

}  // namespace

std::optional<LockKind> lock_kind_of(std::string_view local_name) {
  const LockKind* kind = known_lock_kind(local_name);
  if (kind == nullptr) return std::nullopt;
  return *kind;
}

std::optional<LockTarget> find_locks_element(opc::XmlNode element) {
  const LockProperties found = find_lock_properties(element);
  if (found.kind == nullptr) return std::nullopt;
  return LockTarget{found.properties, found.kind->properties_name, found.kind->locks_name, found.kind->locks};
}

opc::XmlNode find_locks(opc::XmlNode element) {
  const LockProperties found = find_lock_properties(element);
  if (found.kind == nullptr) return {};
  return opc::find_child(found.properties, opc::ns::kDrawingML, found.kind->locks_name);
}

bool read_lock_aspect(opc::XmlNode element) { return opc::bool_attribute(find_locks(element), "noChangeAspect"); }

bool read_no_select(opc::XmlNode element) {
  const LockProperties found = find_lock_properties(element);
  if (found.kind == nullptr) return false;
  opc::XmlNode locks = opc::find_child(found.properties, opc::ns::kDrawingML, found.kind->locks_name);
  if (!locks) return false;
  // One unset lock is enough to hand the decision to noSelect; with all of them set the answer is
  // true and noSelect is not read. A group with its five locks set reads true, and one without
  // noRot reads as its noSelect says.
  for (std::string_view lock : found.kind->locks) {
    if (!opc::bool_attribute(locks, lock)) return opc::bool_attribute(locks, "noSelect");
  }
  return true;
}

std::string element_id_for(const ReadContext& context, std::string_view cnvpr_id) {
  std::string id;
  // Room for both parts and the hyphen: owner "s1" and id "4" take 2 + 1 + 1 characters and give
  // "s1-4".
  id.reserve(context.owner_id.size() + 1 + cnvpr_id.size());
  id += context.owner_id;
  id += '-';
  id += cnvpr_id;
  return id;
}

CommonNonVisual read_common_non_visual(const ReadContext& context, opc::XmlNode element) {
  NonVisualProperties nv = read_non_visual_properties(element);
  CommonNonVisual out;
  out.id = element_id_for(context, nv.id);
  out.name = std::move(nv.name);
  out.altText = read_alt_text(element);
  out.decorative = read_decorative_flag(element);
  out.hidden = read_hidden_flag(element);
  if (read_no_select(element)) out.noSelect = true;
  return out;
}

}  // namespace slides::pptx
