/*
 * Edits single pieces of a shape that already exists in a slide part, and decides which model
 * changes call for such an edit. The patchers look up the container in the source markup, then
 * replace, delete or insert one child through the XmlPatch. Child order inside p:spPr is fixed by
 * the schema (xfrm, geometry, fill, ln, effectLst), so an insert looks for the last sibling that
 * must come before it. The comparison functions let unchanged markup stay untouched, and the step
 * functions join a comparison to its patcher.
 */
#include "pptx/write/shape_properties_patch.h"

#include "opc/xml_lookup.h"
#include "pptx/markup/markup_patch.h"
#include "pptx/markup/placeholder_shapes.h"
#include "pptx/read/node_helpers.h"
#include "pptx/read/nv_props.h"
#include "pptx/write/element_edits.h"

namespace slides::pptx {

namespace {

using markup::uri::kDrawingML;
using markup::uri::kPresentationML;

bool is_fill(opc::XmlNode node) {
  // noFill and grpFill count as fills as well: a shape holds one fill element, so a new fill has
  // to replace an explicit noFill instead of standing beside it.
  return node.is_element() && node.namespace_uri() == kDrawingML &&
         markup::name_in(node.local_name(), {"noFill", "solidFill", "gradFill", "blipFill", "pattFill", "grpFill"});
}

bool is_drawing_element(opc::XmlNode node, std::initializer_list<std::string_view> names) {
  return node.is_element() && node.namespace_uri() == kDrawingML && markup::name_in(node.local_name(), names);
}

opc::XmlNode shape_properties(opc::XmlNode node) { return opc::find_child(node, kPresentationML, "spPr"); }

// The last element child (scanning from the end) that the predicate accepts.
template <class Pred>
opc::XmlNode last_child_where(opc::XmlNode parent, Pred pred) {
  // With xfrm, prstGeom and ln as children and a test for xfrm or geometry, the answer is
  // prstGeom; an insert at its end then lands before ln.
  for (opc::XmlNode child = parent.last_element_child(); child; child = child.prev_element_sibling()) {
    if (pred(child)) return child;
  }
  return {};
}

// A NaN on either side counts as a difference, even against another NaN, so such a value is
// written again instead of being taken for unchanged.
bool doubles_differ(double a, double b) { return !(a == b); }

bool linear_changed(const model::ShapeGradient& a, const model::ShapeGradient& b) {
  return doubles_differ(a.angle, b.angle) || a.scaled != b.scaled || !(a.stops == b.stops);
}

}  // namespace

// A picture fill rules out the solid fill only once its picture is written: with just fill and
// pictureFill set, picture_written false gives true, and picture_written true gives false.
bool carries_fill_alpha(const model::ShapeElement& element, bool picture_written) {
  return element.fill && !element.patternFill && !(element.pictureFill && picture_written) && !element.gradient;
}
bool carries_fill_alpha(const model::TextElement& element, bool picture_written) {
  return element.fill && !(element.pictureFill && picture_written) && !element.gradient;
}

std::vector<std::string_view> unkept_shape_looks(const model::ShapeElement& shape, bool picture_written) {
  std::vector<std::string_view> kinds;
  const OutlineSide side{shape.lineAlpha, shape.line, shape.lineGradient};
  // A gradient paints an outline; without a line there is none to paint.
  // Only a solid line carries a transparency.
  if ((shape.lineGradient && !shape.line) || (shape.lineAlpha && !carried_line_alpha(side))) kinds.push_back("outline");
  // Only a solid fill carries a transparency.
  if (shape.fillAlpha && !carries_fill_alpha(shape, picture_written)) kinds.push_back("fill");
  return kinds;
}

opc::XmlNode cnvpr_of(opc::XmlNode node) { return opc::find_child_by_name(find_nv_child(node), "cNvPr"); }

void patch_fill_element(SaveContext& context, opc::XmlPatch& patch, opc::XmlNode node,
                        const std::optional<std::string>& fill, const NoteTarget& target) {
  const opc::XmlNode sp_pr = shape_properties(node);
  if (!sp_pr) {
    record_note(context, target, "fill");
    return;
  }
  for (opc::XmlNode child : sp_pr.element_children()) {
    if (!is_fill(child)) continue;
    if (fill) {
      opc::patch_replace(patch, child.start(), child.end(), *fill);
    } else {
      opc::patch_delete(patch, child.start(), child.end());
    }
    return;
  }
  if (!fill) return;
  // The fill belongs after the transform and geometry and before ln. Taking the last of the three
  // names handles a shape with both xfrm and geometry: for xfrm, prstGeom, ln the fill goes in
  // behind prstGeom.
  const opc::XmlNode after = last_child_where(sp_pr, [](opc::XmlNode c) {
    return is_drawing_element(c, {"xfrm", "prstGeom", "custGeom"});
  });
  if (after) {
    opc::patch_insert(patch, after.end(), *fill);
  } else if (!markup::ph_of(node)) {
    // A shape stating no geometry has none to fill.
    record_note(context, target, "fill");
  } else if (const opc::XmlNode first = sp_pr.first_element_child()) {
    // A placeholder leaving its box and geometry to its layout: the fill
    // comes first.
    opc::patch_insert(patch, first.start(), *fill);
  } else {
    append_content(patch, sp_pr, *fill);
  }
}

void patch_effect_list(SaveContext& context, opc::XmlPatch& patch, const markup::MarkupPrefixes& prefixes,
                       opc::XmlNode node, const std::optional<model::ShapeEffects>& effects, const NoteTarget& target) {
  const opc::XmlNode sp_pr = shape_properties(node);
  if (!sp_pr) {
    record_note(context, target, "effects");
    return;
  }
  if (opc::XmlNode existing = opc::find_child(sp_pr, kDrawingML, "effectLst")) {
    if (effects) {
      opc::patch_replace(patch, existing.start(), existing.end(), markup::write_effect_list(prefixes, effects));
    } else {
      // With no effectLst of its own the shape can show the effect of its p:style again;
      // clear_style_reference is what turns that one off.
      opc::patch_delete(patch, existing.start(), existing.end());
    }
    return;
  }
  if (!effects) return;
  const std::string list = markup::write_effect_list(prefixes, effects);
  // effectLst follows ln in the schema, so ln and the fills join the elements to insert behind.
  // The order of the names does not matter, as the last match in the markup wins: solidFill, ln
  // gives a place after ln.
  const opc::XmlNode after = last_child_where(sp_pr, [](opc::XmlNode c) {
    return is_fill(c) || is_drawing_element(c, {"ln", "prstGeom", "custGeom", "xfrm"});
  });
  if (after) {
    opc::patch_insert(patch, after.end(), list);
  } else {
    append_content(patch, sp_pr, list);
  }
}

void patch_outline(SaveContext& context, opc::XmlPatch& patch, const markup::MarkupPrefixes& prefixes, opc::XmlNode node,
                   const std::optional<model::ShapeLine>& line, const markup::LineLook& look, const NoteTarget& target) {
  const opc::XmlNode sp_pr = shape_properties(node);
  if (!sp_pr) {
    record_note(context, target, "outline");
    return;
  }
  // Without a line, arrow heads and tails stay in an outline that draws
  // nothing of its own, for a line given later to show them.
  const std::string ends_only = line ? std::string() : markup::write_line_ends_only(prefixes, look);
  if (opc::XmlNode existing = opc::find_child(sp_pr, kDrawingML, "ln")) {
    if (line) {
      // What the model does not hold of the old outline (its compound line,
      // cap, pen alignment and join) stays.
      opc::patch_replace(patch, existing.start(), existing.end(),
                         markup::with_outline_extras(markup::write_outline(prefixes, *line, look),
                                                     markup::outline_extras(existing, prefixes.a), prefixes.a));
    } else if (!ends_only.empty()) {
      opc::patch_replace(patch, existing.start(), existing.end(), ends_only);
    } else {
      opc::patch_delete(patch, existing.start(), existing.end());
    }
    return;
  }
  if (!line && ends_only.empty()) return;
  const std::string outline = line ? markup::write_outline(prefixes, *line, look) : ends_only;
  // ln stands between the fill and the effects. Without a fill, geometry or xfrm to follow, it
  // goes before the first child, so an a:effectLst alone in p:spPr ends up behind the new outline.
  const opc::XmlNode after = last_child_where(sp_pr, [](opc::XmlNode c) {
    return is_fill(c) || is_drawing_element(c, {"prstGeom", "custGeom", "xfrm"});
  });
  if (after) {
    opc::patch_insert(patch, after.end(), outline);
  } else if (opc::XmlNode first = sp_pr.first_element_child()) {
    opc::patch_insert(patch, first.start(), outline);
  } else {
    append_content(patch, sp_pr, outline);
  }
}

void clear_style_reference(opc::XmlPatch& patch, opc::XmlNode node, std::string_view reference) {
  const opc::XmlNode ref = opc::find_child(opc::find_child(node, kPresentationML, "style"), kDrawingML, reference);
  // Only the text 0 counts as already cleared; a reference lacking idx gets one. The rest of the
  // reference, such as its colour child, stays.
  if (!ref || ref.attribute("idx") == std::optional<std::string_view>("0")) return;
  markup::patch_attribute(patch, ref, "idx", std::string("0"));
}

void patch_lock_attributes(SaveContext& context, opc::XmlPatch& patch, const markup::MarkupPrefixes& prefixes,
                           opc::XmlNode node, std::span<const markup::OptionalAttribute> attributes,
                           std::string_view kind, const NoteTarget& target) {
  const std::optional<LockTarget> locks_target = find_locks_element(node);
  if (!locks_target) {
    record_note(context, target, kind);
    return;
  }
  if (opc::XmlNode locks = opc::find_child(locks_target->properties, kDrawingML, locks_target->locks_name)) {
    for (const markup::OptionalAttribute& a : attributes) markup::patch_attribute(patch, locks, a.name, a.value);
    return;
  }
  const std::string text = markup::optional_attributes(attributes);
  // Nothing but removals was asked for and there is no locks element to remove from, so no empty
  // one is created.
  if (text.empty()) return;
  append_content(patch, locks_target->properties,
                          "<" + prefixes.a + std::string(locks_target->locks_name) + text + "/>");
}

bool gradient_changed(const std::optional<model::ShapeGradient>& base, const std::optional<model::ShapeGradient>& next) {
  if (base.has_value() != next.has_value()) return true;
  return base && linear_changed(*base, *next);
}

namespace {

// Common ground of the optional and the Box overload: both hand over plain pointers, null standing
// for no gradient. Besides angle, scaling and stops, a differing path counts as a change.
bool background_gradient_changed(const model::BackgroundGradient* base, const model::BackgroundGradient* next) {
  if ((base == nullptr) != (next == nullptr)) return true;
  return base != nullptr && (linear_changed(base->gradient, next->gradient) || !(base->path == next->path));
}

}  // namespace

bool gradient_changed(const std::optional<model::BackgroundGradient>& base,
                      const std::optional<model::BackgroundGradient>& next) {
  return background_gradient_changed(base ? &*base : nullptr, next ? &*next : nullptr);
}

bool gradient_changed(const model::Box<model::BackgroundGradient>& base,
                      const model::Box<model::BackgroundGradient>& next) {
  return background_gradient_changed(base.get(), next.get());
}

bool line_changed(const OutlineSide& base, const OutlineSide& next) {
  if (base.line.has_value() != next.line.has_value()) return true;
  if (base.line && (base.line->width != next.line->width || base.line->color != next.line->color ||
                    base.line->dash != next.line->dash)) {
    return true;
  }
  // The transparency and gradient are compared even when neither side has a line.
  // outline_step_needed filters out a transparency that has no markup before it calls this.
  return base.alpha != next.alpha || gradient_changed(base.gradient, next.gradient);
}

// An empty result means either that the outline cannot hold a transparency or that the side has
// none; callers that must tell these apart test the side's alpha as well.
std::optional<int64_t> carried_line_alpha(const OutlineSide& side) {
  if (!side.line || !side.line->color || side.gradient) return std::nullopt;
  return side.alpha;
}

// A gradient line whose alpha goes from 10 to 20 carries none on either side, so no outline is
// written, while line_alpha_unwritten is true for the same pair. The locals must outlive the
// temporary sides, which refer to them.
bool outline_step_needed(const OutlineSide& base, const OutlineSide& next) {
  const std::optional<int64_t> base_alpha = carried_line_alpha(base);
  const std::optional<int64_t> next_alpha = carried_line_alpha(next);
  return line_changed({base_alpha, base.line, base.gradient}, {next_alpha, next.line, next.gradient});
}

// The raw sides are compared, so a transparency that cannot be carried but belongs to an unchanged
// outline is not reported again on each save.
bool line_alpha_unwritten(const OutlineSide& base, const OutlineSide& next) {
  return next.alpha && !carried_line_alpha(next) && line_changed(base, next);
}

void alt_text_step(opc::XmlPatch& patch, opc::XmlNode node, const std::optional<std::string>& base,
                   const std::optional<std::string>& next) {
  if (base == next) return;
  const opc::XmlNode cnvpr = cnvpr_of(node);
  if (!cnvpr) return;
  markup::patch_attribute(patch, cnvpr, "descr", next && !next->empty() ? next : std::nullopt);
}

void aspect_lock_step(SaveContext& context, opc::XmlPatch& patch, const markup::MarkupPrefixes& prefixes,
                      opc::XmlNode node, bool base, bool next, const NoteTarget& target) {
  if (base == next) return;
  const markup::OptionalAttribute lock{"noChangeAspect", next ? std::optional<std::string>("1") : std::nullopt};
  patch_lock_attributes(context, patch, prefixes, node, std::span(&lock, 1), "aspect-lock", target);
}

bool transform_changed(const model::Transform& base, const model::Transform& next, const NoteTarget& target) {
  return target.regrouped || base.x != next.x || base.y != next.y || base.width != next.width ||
         base.height != next.height || doubles_differ(base.rotation, next.rotation);
}

void transform_step(SaveContext& context, opc::XmlPatch& patch, const markup::MarkupPrefixes& prefixes,
                    opc::XmlNode node, const model::Transform& base, const model::Transform& next,
                    std::optional<Flips> base_flips, std::optional<Flips> next_flips, const NoteTarget& target) {
  const bool flips_changed =
      base_flips && next_flips && (base_flips->h != next_flips->h || base_flips->v != next_flips->v);
  // The box sits directly under the node in a p:graphicFrame and inside spPr in shapes and
  // pictures, so both places are searched.
  const bool own_box = opc::find_child_by_name(node, "xfrm") ||
                       opc::find_child_by_name(opc::find_child_by_name(node, "spPr"), "xfrm");
  // A shape that takes its box from the layout would jump to the new layout's box. With x 100 in
  // both base and next, nothing has changed in the model, yet the box must be written to keep the
  // shape at 100.
  const bool box_from_layout = target.relaid && !own_box;
  if (!transform_changed(base, next, target) && !flips_changed && !box_from_layout) return;
  patch_element_xfrm(context, patch, prefixes, node, next, next_flips, target);
}

}  // namespace slides::pptx
