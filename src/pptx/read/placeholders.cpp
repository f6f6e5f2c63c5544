/*
 * Turns placeholder p:sp elements into PlaceholderShape records, converts those into model
 * placeholders, and picks the record that a shape inherits from. Data flows from
 * read_placeholder_shapes, which adds the outline to what read_placeholder_shape gives, into the
 * two *_to_model functions, where gaps in size and alignment are filled from the master's text
 * styles. The find_* lookups work on the same record vectors and return pointers into them, so a
 * vector must outlive and not be changed under a result. No state is kept between calls.
 */
#include "pptx/read/placeholders.h"

#include "drawingml/geometry_read.h"
#include "opc/xml_lookup.h"
#include "pptx/read/node_helpers.h"
#include "pptx/read/text_levels.h"

namespace slides::pptx {

namespace {

namespace ns = opc::ns;

// An absent attribute equals none of the three literals, so it ends up as "not stated", just as an
// unknown value does.
std::optional<model::TextAnchor> anchor_from(std::optional<std::string_view> anchor) {
  if (anchor == "t") return model::TextAnchor::Top;
  if (anchor == "ctr") return model::TextAnchor::Middle;
  if (anchor == "b") return model::TextAnchor::Bottom;
  return std::nullopt;
}

std::optional<double> level1_size(const TextStyleLevels& style) {
  return style.levels.empty() ? std::nullopt : style.levels.front().size;
}

model::Placeholder to_model(const PlaceholderShape& shape, model::PlaceholderKind kind,
                            const MasterTextDefaults& defaults) {
  const TextStyleLevels& style = style_for_type(defaults, shape.type);
  model::Placeholder out;
  // A missing idx and an idx of 0 can no longer be told apart in the model; lookups that need the
  // difference must use the PlaceholderShape.
  out.idx = shape.idx.value_or(0);
  out.kind = kind;
  out.transform = shape.transform;
  out.fontSize = level1_size(shape.run_defaults);
  out.align = shape.align;
  out.anchor = shape.anchor;
  // What the shape states of its own, where the record shows what it inherits.
  if (out.fontSize || shape.align || shape.anchor) {
    // Recorded before the master's style is applied below, since afterwards an inherited size
    // would look like one the shape states. A shape that states only an alignment gets alignStated
    // true and the other two false.
    model::PlaceholderProvenance& stated = *out.provenance;
    stated.sizeStated = out.fontSize.has_value();
    stated.alignStated = shape.align.has_value();
    stated.anchorStated = shape.anchor.has_value();
  }
  if (!shape.run_defaults.directions.empty()) out.provenance->directions = shape.run_defaults.directions;
  if (!shape.run_defaults.aligns.empty()) out.provenance->aligns = shape.run_defaults.aligns;
  // With no size on the shape and 44 at the first level of the master's style, fontSize becomes 44
  // while the provenance still does not call it stated. The anchor has no such source and stays
  // empty.
  show_text_style_settings(out, level1_size(style), style.align);
  out.levels = prune_placeholder_levels(shape.levels);
  return out;
}

}  // namespace

// Size and alignment are filled independently, and a value already present wins. An empty argument
// leaves its field empty.
void show_text_style_settings(model::Placeholder& placeholder, std::optional<double> size,
                              std::optional<model::ParagraphAlign> align) {
  if (!placeholder.fontSize) placeholder.fontSize = size;
  if (!placeholder.align) placeholder.align = align;
}

bool is_placeholder_sp(opc::XmlNode sp) { return static_cast<bool>(find_placeholder_element(sp)); }

std::optional<PlaceholderShape> read_placeholder_shape(opc::XmlNode sp) {
  opc::XmlNode ph = find_placeholder_element(sp);
  if (!ph) return std::nullopt;
  opc::XmlNode tx_body = opc::find_child(sp, ns::kPresentationML, "txBody");
  opc::XmlNode lst_style = opc::find_child(tx_body, ns::kDrawingML, "lstStyle");
  PlaceholderShape out;
  out.type = std::string(placeholder_type(ph));
  out.idx = placeholder_idx(ph);
  if (std::optional<opc::Xfrm> xfrm = opc::read_xfrm(opc::find_child(sp, ns::kPresentationML, "spPr"))) {
    out.transform = model::Transform{xfrm->x, xfrm->y, xfrm->cx, xfrm->cy, xfrm->rotation};
  }
  out.run_defaults = read_text_style_levels(lst_style);
  // Copied out of run_defaults, so the list style has to be read first.
  out.align = out.run_defaults.align;
  out.anchor = anchor_from(opc::find_child(tx_body, ns::kDrawingML, "bodyPr").attribute("anchor"));
  if (lst_style) out.levels = read_list_levels(lst_style, 0, LIST_LEVELS - 1);
  return out;
}

// Looks at direct children only: a placeholder inside a group, or one that is not a p:sp, gives no
// record.
std::vector<PlaceholderShape> read_placeholder_shapes(opc::XmlNode sp_tree) {
  std::vector<PlaceholderShape> out;
  for (opc::XmlNode child : sp_tree.element_children()) {
    if (!child.has_name(ns::kPresentationML, "sp")) continue;
    std::optional<PlaceholderShape> shape = read_placeholder_shape(child);
    if (!shape) continue;
    opc::XmlNode sp_pr = opc::find_child(child, ns::kPresentationML, "spPr");
    if (sp_pr) {
      std::vector<model::ShapeAdjust> adjust = drawingml::read_adjust_values(sp_pr);
      // A shape without a transform of its own has its geometry read at 0 by 0.
      int64_t w = shape->transform ? shape->transform->width : 0;
      int64_t h = shape->transform ? shape->transform->height : 0;
      if (auto geometry = drawingml::read_geometry(sp_pr, adjust, w, h)) {
        // A "rect" that does bring paths is kept. An empty preset therefore means either a plain
        // rectangle or no geometry read.
        if (!(geometry->preset == "rect" && geometry->paths.empty())) {
          shape->preset = std::move(geometry->preset);
          shape->paths = std::move(geometry->paths);
        }
      }
    }
    out.push_back(std::move(*shape));
  }
  return out;
}

// An empty kind compares unequal to each enumerator and so falls through to Other.
MasterStyleOf master_style_of(std::optional<model::PlaceholderKind> kind) {
  using K = model::PlaceholderKind;
  if (kind == K::Title) return MasterStyleOf::Title;
  if (kind == K::Subtitle || kind == K::Body) return MasterStyleOf::Body;
  return MasterStyleOf::Other;
}

// The result refers into `defaults`, which must outlive it.
const TextStyleLevels& style_for_type(const MasterTextDefaults& defaults, std::string_view type) {
  return master_style_named(master_style_of(placeholder_kind_from_type(type)), defaults.title, defaults.body,
                            defaults.other);
}

// The match is exact and case-sensitive. A type without a kind takes the other style in
// style_for_type and is dropped by master_placeholders_to_model.
std::optional<model::PlaceholderKind> placeholder_kind_from_type(std::string_view type) {
  using K = model::PlaceholderKind;
  if (type == "title") return K::Title;
  if (type == "subTitle") return K::Subtitle;
  if (type == "body") return K::Body;
  if (type == "pic") return K::Picture;
  if (type == "dt") return K::Date;
  if (type == "ftr") return K::Footer;
  if (type == "sldNum") return K::Number;
  return std::nullopt;
}

std::string_view master_stand_in_type(std::string_view type) { return type == "subTitle" ? "body" : ""; }

// Has to agree with master_stand_in_type, which states the same rule for type names.
std::optional<model::PlaceholderKind> master_stand_in_kind(model::PlaceholderKind kind) {
  using K = model::PlaceholderKind;
  if (kind == K::Subtitle) return K::Body;
  return std::nullopt;
}

std::vector<model::LevelStyle> prune_placeholder_levels(const std::vector<model::LevelStyle>& levels) {
  std::vector<model::LevelStyle> out;
  for (const model::LevelStyle& level : levels) {
    if (level.level != 0) {
      out.push_back(level);
      continue;
    }
    model::LevelStyle kept = level;
    kept.align.reset();
    kept.size.reset();
    // A level 0 that held only size 32 is dropped here; one that also sets something else stays
    // without the size. Deeper levels were copied whole above.
    if (kept == model::LevelStyle{}) continue;
    out.push_back(std::move(kept));
  }
  return out;
}

// Two "body" shapes with idx 1 and 2 give null, as do two without idx; one without idx beside one
// with idx 2 gives the former. A sole shape of the type is taken whatever its idx.
const PlaceholderShape* find_parent_placeholder(const std::vector<PlaceholderShape>& master_shapes,
                                                std::string_view type) {
  std::vector<const PlaceholderShape*> same;
  for (const PlaceholderShape& s : master_shapes) {
    if (s.type == type) same.push_back(&s);
  }
  if (same.empty()) return nullptr;
  if (same.size() == 1) return same.front();
  const PlaceholderShape* unindexed = nullptr;
  size_t count = 0;
  for (const PlaceholderShape* s : same) {
    if (!s->idx || *s->idx == 0) {
      unindexed = s;
      ++count;
    }
  }
  return count == 1 ? unindexed : nullptr;
}

std::vector<model::Placeholder> master_placeholders_to_model(const std::vector<PlaceholderShape>& shapes,
                                                             const MasterTextDefaults& defaults) {
  std::vector<model::Placeholder> out;
  for (const PlaceholderShape& shape : shapes) {
    // Shapes without a kind are left out, so positions in the result need not match those in
    // `shapes`.
    if (auto kind = placeholder_kind_from_type(shape.type)) out.push_back(to_model(shape, *kind, defaults));
  }
  return out;
}

std::vector<model::Placeholder> layout_placeholders_to_model(const std::vector<PlaceholderShape>& shapes,
                                                             const std::vector<PlaceholderShape>& master_shapes,
                                                             const MasterTextDefaults& defaults) {
  // The parent takes part only in the text-body defaults of the shape-tree
  // readers; size, alignment and anchor come from the shape or the master's
  // text styles.
  (void)master_shapes;
  return master_placeholders_to_model(shapes, defaults);
}

InheritedPlaceholder find_inherited_placeholder(const std::vector<PlaceholderShape>& candidates,
                                                std::string_view type, std::optional<uint32_t> idx) {
  using Outcome = InheritedPlaceholder::Outcome;
  if (idx) {
    // Of several sharing the idx, the one of the type; else the first.
    const PlaceholderShape* first = nullptr;
    for (const PlaceholderShape& c : candidates) {
      // `idx` is set here, so a candidate without one never matches, not even for idx 0.
      if (c.idx != idx) continue;
      if (c.type == type) return {Outcome::Found, &c};
      if (first == nullptr) first = &c;
    }
    // A shared idx outranks the type: "body" with idx 1 finds a "pic" with idx 1 when no "body"
    // has that idx.
    if (first != nullptr) return {Outcome::Found, first};
  }
  std::vector<const PlaceholderShape*> same;
  for (const PlaceholderShape& c : candidates) {
    if (c.type == type) same.push_back(&c);
  }
  if (same.empty()) return {Outcome::None, nullptr};
  // The only candidate of the type is accepted even when its idx differs from the one asked for.
  if (same.size() == 1) return {Outcome::Found, same.front()};
  const PlaceholderShape* match = nullptr;
  size_t count = 0;
  // A missing idx counts as 0 on both sides. Asked for idx 5, which no candidate has by this
  // point, several of the type end as Ambiguous; asked without idx, the single one with idx 0 or
  // none is found.
  uint32_t wanted = idx.value_or(0);
  for (const PlaceholderShape* c : same) {
    if (c->idx.value_or(0) == wanted) {
      match = c;
      ++count;
    }
  }
  if (count == 1) return {Outcome::Found, match};
  return {Outcome::Ambiguous, nullptr};
}

}  // namespace slides::pptx
