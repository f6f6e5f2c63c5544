/*
 * Turns a box in slide coordinates into edits of the element's transform markup.
 * patch_element_xfrm first settles the group question: a rotated or flipped ancestor stops it, and
 * otherwise child_transform computes the box in the innermost group's child space. Only then does
 * it look for the markup to change, patching attributes where the transform is complete and
 * writing a new one where it is not. No state is kept here: edits go into the patch, and what
 * cannot be written becomes a note in the context with the markup left alone.
 */
#include "pptx/write/element_xfrm.h"

#include <cmath>

#include "opc/xml_lookup.h"
#include "pptx/markup/markup_frame.h"
#include "pptx/markup/markup_patch.h"
#include "pptx/write/element_edits.h"
#include "pptx/write/markup_opaque.h"

namespace slides::pptx {

namespace {

using markup::nearest;
using markup::uri::kDrawingML;
using markup::uri::kPresentationML;

// The first whole number c from the estimate outward (c0, c0 - 1, c0 + 1,
// c0 - 2, c0 + 2) that the mapping takes exactly onto the target.
template <class Map>
std::optional<int64_t> exact_candidate(int64_t estimate, int64_t target, Map map) {
  // Rounding can put the estimate slightly off, so its neighbours are tried as well. With a scale
  // of 3 and a target of 100 the estimate is 33, the candidates 31 to 35 give 93 to 105 in steps
  // of 3, and the result is none.
  for (int64_t step : {0, -1, 1, -2, 2}) {
    const int64_t c = markup::saturating_add(estimate, step);
    if (map(c) == target) return c;
  }
  return std::nullopt;
}

bool rotated_or_flipped(opc::XmlNode group) {
  opc::XmlNode properties = opc::find_child(group, kPresentationML, "grpSpPr");
  std::optional<opc::Xfrm> xfrm = properties ? opc::read_xfrm(properties) : std::nullopt;
  if (!xfrm) return false;
  // Written as a negated equality, so a rotation that is not a number also counts as rotated.
  return !(xfrm->rotation == 0.0) || xfrm->flip_h || xfrm->flip_v;
}

bool inside_rotated_or_flipped_group(opc::XmlNode node) {
  // Every ancestor is checked, not just the nearest group, since a turn further out also moves the
  // element on the slide.
  for (opc::XmlNode at = node.parent(); at; at = at.parent()) {
    if (at.has_name(kPresentationML, "grpSp") && rotated_or_flipped(at)) return true;
  }
  return false;
}

std::optional<std::string> rotation_value(int64_t rot) {
  if (rot == 0) return std::nullopt;
  return markup::i64_to_string(rot);
}

void patch_transform_attributes(opc::XmlPatch& patch, opc::XmlNode xfrm, opc::XmlNode off, opc::XmlNode ext,
                                const model::Transform& t, std::optional<Flips> flips) {
  markup::patch_attribute(patch, off, "x", markup::i64_to_string(t.x));
  markup::patch_attribute(patch, off, "y", markup::i64_to_string(t.y));
  markup::patch_attribute(patch, ext, "cx", markup::i64_to_string(t.width));
  markup::patch_attribute(patch, ext, "cy", markup::i64_to_string(t.height));
  // The markup counts in 60000ths of a degree: 45 degrees become 2700000.
  const int64_t rot = nearest(t.rotation * 60000.0);
  const int64_t present = opc::i64_attribute(xfrm, "rot").value_or(0);
  // A missing rot reads as 0, so an unrotated element gains no attribute and an explicit zero is
  // left as written.
  if (rot != present) markup::patch_attribute(patch, xfrm, "rot", rotation_value(rot));
  // No flips means that the element's kind has none in the model, so flipH and flipV in the source
  // are not touched.
  if (!flips) return;
  markup::patch_attribute(patch, xfrm, "flipH", flips->h ? std::optional<std::string>("1") : std::nullopt);
  markup::patch_attribute(patch, xfrm, "flipV", flips->v ? std::optional<std::string>("1") : std::nullopt);
}

std::string new_xfrm(const markup::MarkupPrefixes& prefixes, const model::Transform& t, std::optional<Flips> flips) {
  return markup::write_xfrm_with_flips(prefixes, t, flips && flips->h, flips && flips->v);
}

// Puts a new transform into p:spPr as its first element child.
void insert_first(opc::XmlPatch& patch, opc::XmlNode sp_pr, const std::string& xfrm) {
  // The schema wants the transform ahead of the geometry, fill and line in p:spPr.
  if (opc::XmlNode first = sp_pr.first_element_child()) {
    opc::patch_insert(patch, first.start(), xfrm);
  } else {
    append_content(patch, sp_pr, xfrm);
  }
}

}  // namespace

std::optional<model::Transform> child_transform(const opc::Xfrm& g, const model::Transform& t) {
  const opc::XfrmChildBox box = g.child.value_or(opc::XfrmChildBox{});
  // A child extent of zero gives no usable ratio, so that axis is taken as unscaled and the
  // division by zero is avoided.
  const double sx = box.ch_cx == 0 ? 1.0 : static_cast<double>(g.cx) / static_cast<double>(box.ch_cx);
  const double sy = box.ch_cy == 0 ? 1.0 : static_cast<double>(g.cy) / static_cast<double>(box.ch_cy);
  // When the rotation swaps the axes, the element's width lies along the group's vertical axis and
  // takes that scale. With sx 2 and sy 1, a slide width of 200 comes from a child width of 200
  // instead of 100.
  const bool swap = opc::rotation_swaps_axes(t.rotation);
  const double kw = swap ? sy : sx;
  const double kh = swap ? sx : sy;
  const auto size_of = [](double k, int64_t target) {
    return exact_candidate(nearest(static_cast<double>(target) / k), target,
                           [k](int64_t c) { return nearest(k * static_cast<double>(c)); });
  };
  // The sizes are solved before the positions, because a position depends on the child size
  // already chosen.
  const std::optional<int64_t> cw = size_of(kw, t.width);
  const std::optional<int64_t> ch = size_of(kh, t.height);
  if (!cw || !ch) return std::nullopt;
  const auto place = [](int64_t target, int64_t off, int64_t child_off, double s, double k, int64_t c_size) {
    const double half = 0.5 * static_cast<double>(c_size);
    // The group scales the centre of the box, so the estimate goes through the centre. With target
    // 300, off 100, child_off 0, both scales 2 and size 50: (300 - 100 + 50) / 2 - 25 = 100, and
    // the check below maps it back: (100 + 25) * 2 + 100 - 50 = 300.
    const double estimate = (static_cast<double>(target) - static_cast<double>(off) + 0.5 * k * static_cast<double>(c_size)) / s +
                            static_cast<double>(child_off) - half;
    return exact_candidate(nearest(estimate), target, [&](int64_t c) {
      const double from_child = static_cast<double>(markup::saturating_sub(c, child_off));
      return nearest((from_child + half) * s + static_cast<double>(off) - 0.5 * k * static_cast<double>(c_size));
    });
  };
  const std::optional<int64_t> cx = place(t.x, g.x, box.ch_x, sx, kw, *cw);
  const std::optional<int64_t> cy = place(t.y, g.y, box.ch_y, sy, kh, *ch);
  if (!cx || !cy) return std::nullopt;
  return model::Transform{*cx, *cy, *cw, *ch, t.rotation};
}

void patch_element_xfrm(SaveContext& context, opc::XmlPatch& patch, const markup::MarkupPrefixes& prefixes,
                        opc::XmlNode node, const model::Transform& transform, std::optional<Flips> flips,
                        const NoteTarget& target) {
  model::Transform values = transform;
  const std::optional<opc::Xfrm> group = markup::group_transform_of(node, target.regrouped);
  if (group && inside_rotated_or_flipped_group(node)) {
    record_note(context, target, "group-child-geometry");
    return;
  }
  // A group without a child box leaves the values in slide coordinates.
  if (group && group->child) {
    std::optional<model::Transform> mapped = child_transform(*group, transform);
    if (!mapped) {
      record_note(context, target, "group-child-geometry");
      return;
    }
    values = *mapped;
  }

  const bool content_part = node.has_name(kPresentationML, "contentPart");
  // A content part holds its transform directly, the other kinds inside p:spPr.
  const opc::XmlNode container = content_part ? node : opc::find_child(node, kPresentationML, "spPr");
  if (!container) {
    record_note(context, target, "geometry");
    return;
  }
  // Looked up by local name because the element's namespace differs between the two containers.
  const opc::XmlNode xfrm = opc::find_child_by_name(container, "xfrm");
  const opc::XmlNode off = opc::find_child(xfrm, kDrawingML, "off");
  const opc::XmlNode ext = opc::find_child(xfrm, kDrawingML, "ext");
  if (xfrm && off && ext) {
    patch_transform_attributes(patch, xfrm, off, ext, values, flips);
  } else if (content_part) {
    record_note(context, target, "geometry");
  } else if (xfrm) {
    // A transform lacking a:off or a:ext is replaced whole, since there are no attributes to patch
    // in the missing child.
    opc::patch_replace(patch, xfrm.start(), xfrm.end(), new_xfrm(prefixes, values, flips));
  } else {
    insert_first(patch, container, new_xfrm(prefixes, values, flips));
  }
}

}  // namespace slides::pptx
