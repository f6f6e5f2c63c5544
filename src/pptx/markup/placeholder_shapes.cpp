#include "pptx/markup/placeholder_shapes.h"

#include <algorithm>
#include <cstdint>

#include "base/format.h"
#include "opc/xml_lookup.h"
#include "pptx/markup/markup_frame.h"
#include "pptx/markup/markup_patch.h"
#include "pptx/markup/markup_run.h"
#include "pptx/read/node_helpers.h"
#include "pptx/read/placeholders.h"

namespace slides::pptx::markup {

namespace {

namespace ns = opc::ns;
using PlaceholderKind = model::PlaceholderKind;

struct ShapeOfPlaceholder {
  opc::XmlNode shape;
  PlaceholderKind kind = PlaceholderKind::Body;
};

std::vector<ShapeOfPlaceholder> placeholder_shapes(opc::XmlNode tree) {
  std::vector<ShapeOfPlaceholder> out;
  for (opc::XmlNode child : tree.element_children()) {
    const opc::XmlNode ph = ph_of(child);
    if (!ph) continue;
    if (const std::optional<PlaceholderKind> kind = placeholder_kind_from_type(placeholder_type(ph))) out.push_back({child, *kind});
  }
  return out;
}

PlaceholderKind kind_of(const model::Placeholder& placeholder) { return placeholder.kind.value_or(PlaceholderKind::Body); }

// The largest cNvPr id and every ph idx in the tree.
struct TreeNumbers {
  uint32_t next_shape_id = 2;
  std::vector<uint32_t> used_idx;
};

TreeNumbers tree_numbers(opc::XmlNode tree) {
  TreeNumbers out;
  std::optional<uint64_t> largest;
  for (opc::XmlNode node : tree.descendants()) {
    if (node.has_name(ns::kPresentationML, "cNvPr")) {
      if (auto id = parse_unsigned(node.attribute("id").value_or(""), UINT32_MAX)) {
        largest = std::max(largest.value_or(0), *id);
      }
    } else if (node.has_name(ns::kPresentationML, "ph")) {
      if (auto idx = parse_unsigned(node.attribute("idx").value_or(""), UINT32_MAX)) {
        out.used_idx.push_back(static_cast<uint32_t>(*idx));
      }
    }
  }
  if (largest) out.next_shape_id = static_cast<uint32_t>(std::min<uint64_t>(*largest + 1, UINT32_MAX));
  return out;
}

// A placeholder a design made anew (`redesigned`) where the part's shape
// passes on what a read gave it (the design's layout equal to the one read):
// the shape's own text look is not the one the session shows.
bool drops_read_look(const model::Placeholder& before, const model::Placeholder& now, bool redesigned) {
  return redesigned && look_as_read(now) == nullptr && look_as_read(before) != nullptr;
}

std::optional<std::string> size_text(const model::Placeholder& placeholder) {
  if (!placeholder.fontSize) return std::nullopt;
  return font_size_value(*placeholder.fontSize);
}

void edit_transform(opc::XmlPatch& patch, opc::XmlNode shape, const MarkupPrefixes& prefixes,
                    const model::Placeholder& now) {
  const std::string xfrm = now.transform ? write_xfrm(prefixes, *now.transform) : std::string();
  if (const opc::XmlNode properties = opc::find_child(shape, ns::kPresentationML, "spPr")) {
    if (const opc::XmlNode old = opc::find_child(properties, ns::kDrawingML, "xfrm")) {
      opc::patch_replace(patch, old.start(), old.end(), xfrm);
    } else {
      insert_first_child(patch, properties, xfrm);
    }
  } else if (const opc::XmlNode nv = opc::find_child(shape, ns::kPresentationML, "nvSpPr")) {
    opc::patch_insert(patch, nv.end(), fill("<{}spPr>{}</{}spPr>", prefixes.p, xfrm, prefixes.p));
  }
}

void edit_level_one(opc::XmlPatch& patch, opc::XmlNode level, const MarkupPrefixes& prefixes,
                    const model::Placeholder& before, const model::Placeholder& now) {
  if (before.align != now.align) {
    patch_attribute(patch, level, "algn",
                    now.align ? std::optional<std::string>(std::string(align_token(*now.align))) : std::nullopt);
  }
  if (before.fontSize == now.fontSize) return;
  const std::optional<std::string> size = size_text(now);
  if (const opc::XmlNode properties = opc::find_child(level, ns::kDrawingML, "defRPr")) {
    patch_attribute(patch, properties, "sz", size);
    return;
  }
  if (!size) return;
  const std::string fragment = fill("<{}defRPr sz=\"{}\"/>", prefixes.a, *size);
  if (const opc::XmlNode extensions = opc::find_child(level, ns::kDrawingML, "extLst")) {
    opc::patch_insert(patch, extensions.start(), fragment);
  } else if (level.is_self_closing()) {
    insert_first_child(patch, level, fragment);
  } else {
    opc::patch_insert(patch, level.close_start(), fragment);
  }
}

void edit_text_body(opc::XmlPatch& patch, opc::XmlNode body, const MarkupPrefixes& prefixes,
                    const model::Placeholder& before, const model::Placeholder& now,
                    const AddedPlaceholderLook& look_of, bool redesigned) {
  const opc::XmlNode body_properties = opc::find_child(body, ns::kDrawingML, "bodyPr");
  const std::optional<std::string> anchor =
      now.anchor ? std::optional<std::string>(std::string(anchor_token(*now.anchor))) : std::nullopt;
  const std::string anchor_only =
      fill("<{}bodyPr{}/>", prefixes.a, anchor ? fill(" anchor=\"{}\"", *anchor) : std::string());
  if (body_properties && drops_read_look(before, now, redesigned)) {
    // The shape's insets, autofit, wrap, columns and direction were the read
    // look's, which the slides no longer show: the body properties state what
    // a layout written whole states, the anchor alone.
    opc::patch_replace(patch, body_properties.start(), body_properties.end(), anchor_only);
  } else if (before.anchor != now.anchor) {
    if (body_properties) {
      patch_attribute(patch, body_properties, "anchor", anchor);
    } else {
      insert_first_child(patch, body, anchor_only);
    }
  }
  // A placeholder that no longer has list levels of its own, or no longer
  // the look the shape passed on, keeps none of the shape's: its list style
  // is written anew from its size and alignment, and the colour a placeholder
  // of a design states, as a layout written whole states it.
  const bool levels_dropped = (now.levels.empty() && !before.levels.empty()) || drops_read_look(before, now, redesigned);
  if (!levels_dropped && before.align == now.align && before.fontSize == now.fontSize) return;
  const PlaceholderLook look = levels_dropped && look_of ? look_of(now) : std::nullopt;
  const std::string list_style = write_placeholder_list_style(prefixes, now, look);
  const std::string fragment = fill("<{}lstStyle>{}</{}lstStyle>", prefixes.a, list_style, prefixes.a);
  // A first level the part lacks states only what changed: a size or
  // alignment that stayed is the one the part's silence gives (a master's
  // placeholder's, which may change on its own), not to be pinned.
  model::Placeholder changed = now;
  if (before.fontSize == now.fontSize) changed.fontSize.reset();
  if (before.align == now.align) changed.align.reset();
  const std::string changed_style = write_placeholder_list_style(prefixes, changed, std::nullopt);
  const opc::XmlNode styles = opc::find_child(body, ns::kDrawingML, "lstStyle");
  if (!styles) {
    const size_t at = body_properties ? body_properties.end() : patch.source().find('>', body.start()) + 1;
    opc::patch_insert(patch, at, fill("<{}lstStyle>{}</{}lstStyle>", prefixes.a, changed_style, prefixes.a));
    return;
  }
  if (levels_dropped) {
    opc::patch_replace(patch, styles.start(), styles.end(), fragment);
    return;
  }
  const opc::XmlNode level = opc::find_child(styles, ns::kDrawingML, "lvl1pPr");
  if (!level) {
    insert_first_child(patch, styles, changed_style);
    return;
  }
  edit_level_one(patch, level, prefixes, before, now);
}

}  // namespace

opc::XmlNode ph_of(opc::XmlNode shape) {
  const opc::XmlNode nv = find_nv_child(shape);
  const opc::XmlNode properties = nv ? opc::find_child(nv, opc::ns::kPresentationML, "nvPr") : opc::XmlNode();
  return properties ? opc::find_child(properties, opc::ns::kPresentationML, "ph") : opc::XmlNode();
}

void patch_placeholder_idx(opc::XmlPatch& patch, opc::XmlNode shape, uint32_t idx) {
  const opc::XmlNode ph = ph_of(shape);
  if (!ph) return;
  patch_attribute(patch, ph, "idx", idx == 0 ? std::nullopt : std::optional<std::string>(std::to_string(idx)));
}

void insert_first_child(opc::XmlPatch& patch, opc::XmlNode element, std::string_view fragment) {
  if (fragment.empty()) return;
  const std::string_view source = patch.source();
  const std::string rendered = opc::render_patch_range(patch, element.start(), element.end());
  if (rendered.ends_with("/>") && !element.has_children()) {
    opc::patch_replace(patch, element.start(), element.end(),
                       fill("{}>{}</{}>", std::string_view(rendered).substr(0, rendered.size() - 2), fragment,
                            opc::element_tag_name(source, element)));
    return;
  }
  opc::patch_insert(patch, source.find('>', element.start()) + 1, fragment);
}

bool drops_read_visual(const model::Placeholder& before, const model::Placeholder& now) {
  const model::PassedOnLook* read = look_as_read(before);
  return look_as_read(now) == nullptr && read != nullptr && read->drawn;
}

bool placeholders_unchanged_in_part(const std::vector<model::Placeholder>& before,
                                    const std::vector<model::Placeholder>& now, bool redesigned) {
  if (before != now) return false;
  for (size_t n = 0; n < now.size(); ++n) {
    if (drops_read_visual(before[n], now[n]) || drops_read_look(before[n], now[n], redesigned)) return false;
  }
  return true;
}

namespace {

void drop_read_visual(opc::XmlPatch& patch, opc::XmlNode shape, const model::Placeholder& before,
                      const model::Placeholder& now) {
  if (!drops_read_visual(before, now)) return;
  const opc::XmlNode properties = opc::find_child(shape, ns::kPresentationML, "spPr");
  for (opc::XmlNode child : properties.element_children()) {
    const std::string_view name = child.local_name();
    if (child.namespace_uri() != ns::kDrawingML) continue;
    if (name == "prstGeom" || name == "custGeom" || is_fill_child(name)) {
      opc::patch_delete(patch, child.start(), child.end());
    }
  }
}

void edit_shape(opc::XmlPatch& patch, opc::XmlNode shape, const MarkupPrefixes& prefixes,
                const model::Placeholder& before, const model::Placeholder& now, const AddedPlaceholderLook& look_of,
                bool redesigned) {
  if (before.idx != now.idx) patch_placeholder_idx(patch, shape, now.idx);
  if (before.transform != now.transform) edit_transform(patch, shape, prefixes, now);
  drop_read_visual(patch, shape, before, now);
  if (const opc::XmlNode body = opc::find_child(shape, ns::kPresentationML, "txBody")) {
    edit_text_body(patch, body, prefixes, before, now, look_of, redesigned);
    return;
  }
  if (before.anchor == now.anchor && before.align == now.align && before.fontSize == now.fontSize) return;
  if (shape.is_self_closing()) return;
  const std::string& a = prefixes.a;
  const std::string anchor = now.anchor ? fill(" anchor=\"{}\"", anchor_token(*now.anchor)) : std::string();
  // The new body states only what changed, as a first level the part lacks
  // does: a size or alignment that stayed is what the part's silence gives,
  // and the looks it passes on to other kinds bound to it by idx with it.
  model::Placeholder changed = now;
  if (before.fontSize == now.fontSize) changed.fontSize.reset();
  if (before.align == now.align) changed.align.reset();
  opc::patch_insert(patch, shape.close_start(),
                    fill("<{}txBody><{}bodyPr{}/><{}lstStyle>{}</{}lstStyle><{}p/></{}txBody>", prefixes.p, a, anchor,
                         a, write_placeholder_list_style(prefixes, changed, std::nullopt), a, a, prefixes.p));
}

std::vector<PlaceholderKind> kind_order(const std::vector<model::Placeholder>& before, const std::vector<model::Placeholder>& now) {
  std::vector<PlaceholderKind> out;
  for (const auto* list : {&before, &now}) {
    for (const model::Placeholder& placeholder : *list) {
      if (std::find(out.begin(), out.end(), kind_of(placeholder)) == out.end()) out.push_back(kind_of(placeholder));
    }
  }
  return out;
}

// For each new placeholder of a kind, the index into the old positions of the
// kind whose shape it takes: the first unpaired one with its idx, else (by
// rank) the next unpaired one in order; none when every old shape is taken.
std::vector<std::optional<size_t>> pair_placeholders(const std::vector<model::Placeholder>& before,
                                                     const std::vector<size_t>& old_positions,
                                                     const std::vector<const model::Placeholder*>& fresh, bool by_rank) {
  std::vector<std::optional<size_t>> pairs(fresh.size());
  std::vector<bool> taken(old_positions.size(), false);
  for (size_t n = 0; n < fresh.size(); ++n) {
    for (size_t k = 0; k < old_positions.size(); ++k) {
      if (taken[k] || before[old_positions[k]].idx != fresh[n]->idx) continue;
      pairs[n] = k;
      taken[k] = true;
      break;
    }
  }
  size_t next = 0;
  for (size_t n = 0; by_rank && n < fresh.size(); ++n) {
    if (pairs[n]) continue;
    while (next < old_positions.size() && taken[next]) ++next;
    if (next == old_positions.size()) break;
    pairs[n] = next;
    taken[next] = true;
  }
  return pairs;
}

// For each placeholder of the new list, the position in the old list of the
// placeholder whose shape it takes; none where it gets a new shape.
using Pairing = std::vector<std::optional<size_t>>;

Pairing pair_by_kind(const std::vector<model::Placeholder>& before, const std::vector<model::Placeholder>& now,
                     bool by_rank) {
  Pairing out(now.size());
  for (PlaceholderKind kind : kind_order(before, now)) {
    std::vector<size_t> old_positions;
    for (size_t n = 0; n < before.size(); ++n) {
      if (kind_of(before[n]) == kind) old_positions.push_back(n);
    }
    std::vector<size_t> new_positions;
    std::vector<const model::Placeholder*> fresh;
    for (size_t n = 0; n < now.size(); ++n) {
      if (kind_of(now[n]) != kind) continue;
      new_positions.push_back(n);
      fresh.push_back(&now[n]);
    }
    const std::vector<std::optional<size_t>> pairs = pair_placeholders(before, old_positions, fresh, by_rank);
    for (size_t n = 0; n < fresh.size(); ++n) {
      if (pairs[n]) out[new_positions[n]] = old_positions[*pairs[n]];
    }
  }
  return out;
}

// The new list's positions in the order the patched part lists them: the
// kept shapes where they stand, the added ones after them, kind by kind.
std::vector<size_t> patched_order(const Pairing& pairing, const std::vector<model::Placeholder>& before,
                                  const std::vector<model::Placeholder>& now) {
  std::vector<std::pair<size_t, size_t>> kept;
  for (size_t n = 0; n < now.size(); ++n) {
    if (pairing[n]) kept.emplace_back(*pairing[n], n);
  }
  std::sort(kept.begin(), kept.end());
  std::vector<size_t> out;
  for (const auto& [old_position, n] : kept) out.push_back(n);
  for (PlaceholderKind kind : kind_order(before, now)) {
    for (size_t n = 0; n < now.size(); ++n) {
      if (!pairing[n] && kind_of(now[n]) == kind) out.push_back(n);
    }
  }
  return out;
}

bool in_list_order(const std::vector<size_t>& order) {
  for (size_t n = 0; n < order.size(); ++n) {
    if (order[n] != n) return false;
  }
  return true;
}

// A placeholder keeps the shape of its idx; the others of a kind take the old
// shapes left over in order, unless the part would then list the placeholders
// in another order than the model (a placeholder removed and another of its
// kind added, which the list holds last, would take the old one's place): they
// then get new shapes.
Pairing pair_shapes(const std::vector<model::Placeholder>& before, const std::vector<model::Placeholder>& now) {
  Pairing pairing = pair_by_kind(before, now, true);
  if (in_list_order(patched_order(pairing, before, now))) return pairing;
  Pairing by_idx = pair_by_kind(before, now, false);
  return in_list_order(patched_order(by_idx, before, now)) ? by_idx : pairing;
}

// One idx less among the used ones: a shape that no longer holds it gives it up.
void give_up_idx(std::vector<uint32_t>& used, uint32_t idx) {
  if (idx == 0) return;
  if (auto found = std::find(used.begin(), used.end(), idx); found != used.end()) used.erase(found);
}

// The shape of an added placeholder, and the kept shape it goes before: that
// of the next placeholder of the list the part holds, so that the part lists
// the placeholders in the list's order (none: after every shape).
struct AddedShape {
  size_t placeholder = 0;
  std::optional<size_t> before_shape;
  std::string markup;
};

// Records the edits of every kind; returns the shapes of added placeholders,
// in list order. An added placeholder keeps its idx unless a shape that stays
// in the tree holds it: the idx of shapes removed or given another idx here
// are free.
std::vector<AddedShape> edit_placeholders(opc::XmlPatch& patch, const std::vector<ShapeOfPlaceholder>& shapes,
                              const MarkupPrefixes& prefixes, TreeNumbers& numbers, const Pairing& pairing,
                              const std::vector<model::Placeholder>& before, const std::vector<model::Placeholder>& now,
                              const AddedPlaceholderLook& added_look, bool redesigned) {
  std::vector<bool> kept(before.size(), false);
  for (size_t n = 0; n < now.size(); ++n) {
    if (!pairing[n]) continue;
    kept[*pairing[n]] = true;
    const model::Placeholder& old = before[*pairing[n]];
    if (old == now[n] && !drops_read_visual(old, now[n]) && !drops_read_look(old, now[n], redesigned)) continue;
    edit_shape(patch, shapes[*pairing[n]].shape, prefixes, old, now[n], added_look, redesigned);
    if (old.idx != now[n].idx) {
      give_up_idx(numbers.used_idx, old.idx);
      if (now[n].idx != 0) numbers.used_idx.push_back(now[n].idx);
    }
  }
  for (size_t n = 0; n < before.size(); ++n) {
    if (kept[n]) continue;
    opc::patch_delete(patch, shapes[n].shape.start(), shapes[n].shape.end());
    give_up_idx(numbers.used_idx, before[n].idx);
  }
  std::vector<std::string> markup(now.size());
  const std::vector<size_t> order = patched_order(pairing, before, now);
  for (size_t n : order) {
    if (pairing[n]) continue;
    const model::Placeholder& placeholder = now[n];
    std::optional<uint32_t> forced;
    if (placeholder.idx != 0) {
      auto& used = numbers.used_idx;
      if (std::find(used.begin(), used.end(), placeholder.idx) == used.end()) {
        used.push_back(placeholder.idx);
      } else {
        const uint32_t largest = *std::max_element(used.begin(), used.end());
        forced = largest == UINT32_MAX ? largest : largest + 1;
        used.push_back(*forced);
      }
    }
    const PlaceholderLook look = added_look ? added_look(placeholder) : std::nullopt;
    markup[n] = write_placeholder_shape(prefixes, numbers.next_shape_id, placeholder, forced, look);
    if (numbers.next_shape_id < UINT32_MAX) ++numbers.next_shape_id;
  }
  std::vector<AddedShape> added;
  std::optional<size_t> next_kept;
  for (size_t n = now.size(); n-- > 0;) {
    if (pairing[n]) {
      next_kept = *pairing[n];
    } else {
      added.push_back({n, next_kept, std::move(markup[n])});
    }
  }
  std::reverse(added.begin(), added.end());
  return added;
}

// The new list's positions in the order the patched part holds their
// shapes: the kept shapes in the order they stood, each added one right before
// the kept shape it went in before, those that went after every shape last.
std::vector<size_t> shapes_in_part(const Pairing& pairing, const std::vector<AddedShape>& added, size_t old_count) {
  std::vector<std::optional<size_t>> kept_at(old_count);
  for (size_t n = 0; n < pairing.size(); ++n) {
    if (pairing[n]) kept_at[*pairing[n]] = n;
  }
  std::vector<size_t> out;
  for (size_t old = 0; old < old_count; ++old) {
    if (!kept_at[old]) continue;
    for (const AddedShape& shape : added) {
      if (shape.before_shape == old) out.push_back(shape.placeholder);
    }
    out.push_back(*kept_at[old]);
  }
  for (const AddedShape& shape : added) {
    if (!shape.before_shape) out.push_back(shape.placeholder);
  }
  return out;
}

// The patched text with its placeholder shapes moved into the list's order:
// the n-th placeholder shape of the tree becomes the shape of the n-th
// placeholder, `order` naming the placeholder each shape of the text holds.
// Shapes of no placeholder keep their places, and every shape its bytes.
std::string moved_into_list_order(std::string text, const std::vector<size_t>& order) {
  auto parsed = opc::parse_xml(text);
  if (!parsed) return text;
  const opc::XmlNode common = opc::find_child(parsed->root_element(), ns::kPresentationML, "cSld");
  const opc::XmlNode tree = common ? opc::find_child(common, ns::kPresentationML, "spTree") : opc::XmlNode();
  const std::vector<ShapeOfPlaceholder> shapes = tree ? placeholder_shapes(tree) : std::vector<ShapeOfPlaceholder>();
  if (shapes.size() != order.size()) return text;
  std::vector<size_t> shape_of(order.size(), order.size());
  for (size_t n = 0; n < order.size(); ++n) {
    if (order[n] < order.size()) shape_of[order[n]] = n;
  }
  if (std::find(shape_of.begin(), shape_of.end(), order.size()) != shape_of.end()) return text;
  opc::XmlPatch patch(text);
  for (size_t n = 0; n < shapes.size(); ++n) {
    if (shape_of[n] == n) continue;
    const opc::XmlNode moved = shapes[shape_of[n]].shape;
    opc::patch_replace(patch, shapes[n].shape.start(), shapes[n].shape.end(),
                       std::string_view(text).substr(moved.start(), moved.end() - moved.start()));
  }
  return opc::finish_patch(std::move(patch));
}

}  // namespace

std::optional<std::string> patched_placeholder_part(std::string_view text, opc::XmlNode root,
                                                    const std::optional<std::string>& new_name,
                                                    const std::vector<model::Placeholder>& before,
                                                    const std::vector<model::Placeholder>& now,
                                                    const AddedPlaceholderLook& added_look, bool redesigned) {
  const MarkupPrefixes prefixes = nested_prefixes(prefixes_of_root(root));
  opc::XmlPatch patch(text);
  const opc::XmlNode common = opc::find_child(root, ns::kPresentationML, "cSld");
  if (new_name && common) patch_attribute(patch, common, "name", *new_name);
  const opc::XmlNode tree = common ? opc::find_child(common, ns::kPresentationML, "spTree") : opc::XmlNode();
  const std::vector<ShapeOfPlaceholder> shapes = tree ? placeholder_shapes(tree) : std::vector<ShapeOfPlaceholder>();
  bool lined_up = tree && shapes.size() == before.size();
  for (size_t n = 0; lined_up && n < shapes.size(); ++n) lined_up = shapes[n].kind == kind_of(before[n]);
  if (!lined_up) return std::nullopt;
  TreeNumbers numbers = tree_numbers(tree);
  const Pairing pairing = pair_shapes(before, now);
  const std::vector<AddedShape> added =
      edit_placeholders(patch, shapes, prefixes, numbers, pairing, before, now, added_look, redesigned);
  // Shapes going to one place go there in one insertion, in list order.
  for (size_t i = 0; i < added.size();) {
    std::string markup;
    size_t j = i;
    for (; j < added.size() && added[j].before_shape == added[i].before_shape; ++j) markup += added[j].markup;
    if (added[i].before_shape) {
      opc::patch_insert(patch, shapes[*added[i].before_shape].shape.start(), markup);
    } else {
      const opc::XmlNode last = tree.last_element_child();
      opc::patch_insert(patch, last ? last.end() : tree.close_start(), markup);
    }
    i = j;
  }
  // Kept shapes stand where they stood: where the list holds them in another
  // order (a design's layout taking over a part whose title came last, say),
  // they are moved, as a read of the part lists its placeholders in the
  // shapes' order.
  const std::vector<size_t> order = shapes_in_part(pairing, added, before.size());
  if (in_list_order(order)) return opc::finish_patch(std::move(patch));
  return moved_into_list_order(opc::finish_patch(std::move(patch)), order);
}

}  // namespace slides::pptx::markup
