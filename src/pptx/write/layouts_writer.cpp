// The layout and master writer: unchanged layouts stay byte for byte, layouts
// changed only in name, placeholders, background or colour map are patched,
// others are rewritten; layouts whose id changed keep their part, removed ones
// lose their master's relationship, new ones get a part named after their id
// (a copy of an equal layout when there is one), and the masters whose
// layouts changed get their sldLayoutIdLst rebuilt.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/format.h"
#include "base/text.h"
#include "catalogue/color_maps.h"
#include "catalogue/theme_layouts.h"
#include "document/designed_parts.h"
#include "document/placeholder_ink.h"
#include "document/theme_reapply.h"
#include "drawingml/fill.h"
#include "model/deck_lookups.h"
#include "model/element_owner.h"
#include "opc/part_name.h"
#include "opc/relationships.h"
#include "opc/xml_lookup.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_parts.h"
#include "pptx/markup/markup_patch.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/markup/placeholder_shapes.h"
#include "pptx/read/backgrounds.h"
#include "pptx/read/node_helpers.h"
#include "pptx/read/part_access.h"
#include "pptx/read/placeholders.h"
#include "pptx/write/layout_markup.h"
#include "pptx/write/layout_patches.h"
#include "pptx/write/look_equality.h"
#include "pptx/write/new_deck.h"
#include "pptx/write/origin_markup.h"
#include "pptx/write/relationship_lookups.h"
#include "pptx/write/theme_layout_comment_writers.h"

namespace slides::pptx {

namespace {

namespace ns = opc::ns;

constexpr std::string_view kLayoutType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideLayout";
constexpr std::string_view kMasterType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideMaster";
constexpr std::string_view kLayoutContentType =
    "application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml";

using PartIndex = std::map<std::string, std::string, std::less<>>;

struct Indexes {
  PartIndex layouts;
  PartIndex masters;
};

const std::string* find_in(const PartIndex& index, std::string_view key) {
  auto it = index.find(key);
  return it == index.end() ? nullptr : &it->second;
}

SaveResult<Indexes> part_indexes(const SaveContext& context, std::string_view presentation) {
  Indexes out;
  const auto relationships = SLIDES_TRY(package_step(context.relationships_read.read(context.output, presentation)));
  for (const opc::Relationship& master : relationships) {
    if (master.target_mode != opc::TargetMode::Internal || !master.type.ends_with("/slideMaster")) continue;
    const auto layouts = SLIDES_TRY(package_step(opc::read_relationships(context.output, master.target)));
    for (const opc::Relationship& layout : layouts) {
      if (layout.target_mode != opc::TargetMode::Internal || !layout.type.ends_with("/slideLayout")) continue;
      out.layouts[part_base_name(layout.target)] = layout.target;
    }
    out.masters[part_base_name(master.target)] = master.target;
  }
  return out;
}

// `a` is the layout as its part was read.
bool different_backgrounds(const model::Layout& a, const model::Layout& b) {
  if (pptx::background_follows_reference(a, b)) return false;
  return pptx::background_leaves_reference(a, b) || a.background != b.background ||
         a.backgroundGradient != b.backgroundGradient || a.backgroundPicture != b.backgroundPicture;
}

const model::Layout* twin_of(const std::vector<model::Layout>& list, const model::Layout& layout) {
  for (const model::Layout& other : list) {
    if (other.id == layout.id && other.masterId == layout.masterId) return &other;
  }
  return nullptr;
}

bool contains(const std::vector<std::string>& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

void add_once(std::vector<std::string>& list, const std::string& value) {
  if (!contains(list, value)) list.push_back(value);
}

struct Run {
  SaveContext& context;
  const model::Deck& base;
  const model::Deck& deck;
  Indexes indexes;
  TextKeyedMap<std::string> added;
  std::vector<std::string> taken;
  std::vector<std::string> renumber;
  // Whether a layout part, in the source package or the output, holds only
  // the placeholder shapes its model list names.
  std::map<std::pair<const opc::Package*, std::string>, bool> plain_parts;
  // The layouts whose parts this save wrote afresh without their elements.
  std::vector<std::string> stored_without_elements;
};

opc::XmlNode shape_tree(opc::XmlNode root) {
  const opc::XmlNode common = opc::find_child(root, ns::kPresentationML, "cSld");
  return common ? opc::find_child(common, ns::kPresentationML, "spTree") : opc::XmlNode();
}

// The part the layout was read from: that of the package's layout of its id,
// which holds the same shapes beside its list. None for a layout the package
// did not give.
const std::string* read_from_part(const Run& run, const model::Layout& layout) {
  const model::Layout* old = model::layout_by_id(run.base, layout.id);
  if (old == nullptr) return nullptr;
  const auto& was = std::as_const(old->provenance)->held;
  const auto& is = std::as_const(layout.provenance)->held;
  const bool same = std::equal(was.begin(), was.end(), is.begin(), is.end(),
                               [](const model::HeldPlaceholder& a, const model::HeldPlaceholder& b) {
                                 return a.idx == b.idx && a.transform == b.transform;
                               });
  return same ? find_in(run.indexes.layouts, old->id) : nullptr;
}

// A layout's part in the source package, from which markup is copied into
// the part `to`: the relationships the markup names are carried over there
// once each (kept where `to` is that part and still holds them).
struct CopySource {
  std::string from;
  std::string to;
  ParsedPart read;
  RelationshipCarry relationships;
};

SaveResult<CopySource> open_copy_source(Run& run, const std::string& from, const std::string& to) {
  const opc::Package& source = run.context.source.get();
  CopySource out{from, to, SLIDES_TRY(read_parsed_part(source, from)), {}};
  out.relationships.from = SLIDES_TRY(package_step(opc::read_relationships(source, from)));
  if (to == from) out.relationships.kept = SLIDES_TRY(package_step(opc::read_relationships(run.context.output, to)));
  return out;
}

// The placeholder shapes of the part's tree that a layout's list holds (those
// of a slide placeholder's kind), in order.
std::vector<opc::XmlNode> listed_shapes(opc::XmlNode tree) {
  std::vector<opc::XmlNode> out;
  for (opc::XmlNode shape : tree.element_children()) {
    if (!shape.has_name(ns::kPresentationML, "sp")) continue;
    const opc::XmlNode ph = markup::ph_of(shape);
    if (ph && placeholder_kind_from_type(placeholder_type(ph))) out.push_back(shape);
  }
  return out;
}

// What the shape draws beside its box, as the part it was read from states it,
// its relationships carried over and its namespaces declared for a part
// written afresh.
SaveResult<markup::PlaceholderDrawing> read_drawing(Run& run, CopySource& copy, opc::XmlNode shape) {
  const std::string in_scope = " " + markup::root_namespace_declarations();
  opc::XmlPatch patch(copy.read.text());
  const auto copied = [&](opc::XmlNode node) -> SaveResult<std::string> {
    SLIDES_TRY(carry_relationship_ids(run.context, copy.to, copy.relationships, patch, node, true));
    return with_declarations(opc::render_patch_range(patch, node.start(), node.end()), node, in_scope);
  };
  markup::PlaceholderDrawing out;
  if (const opc::XmlNode properties = opc::find_child(shape, ns::kPresentationML, "spPr")) {
    for (opc::XmlNode child : properties.element_children()) {
      if (child.has_name(ns::kDrawingML, "xfrm")) continue;
      out.shapeProperties += SLIDES_TRY(copied(child));
    }
  }
  if (const opc::XmlNode style = opc::find_child(shape, ns::kPresentationML, "style")) {
    out.style = SLIDES_TRY(copied(style));
  }
  // What its list levels' run properties state that the model's levels do
  // not hold (a letters' outline, effects, the other scripts' typefaces):
  // the levels written afresh keep it.
  const opc::XmlNode body = opc::find_child(shape, ns::kPresentationML, "txBody");
  const opc::XmlNode list = body ? opc::find_child(body, ns::kDrawingML, "lstStyle") : opc::XmlNode();
  if (!list) return out;
  for (opc::XmlNode level : list.element_children()) {
    const std::string_view name = level.local_name();
    if (!name.starts_with("lvl") || !name.ends_with("pPr") || name.size() != 7) continue;
    const size_t number = static_cast<size_t>(name[3] - '1');
    if (number > 8) continue;
    const opc::XmlNode run = opc::find_child(level, ns::kDrawingML, "defRPr");
    if (!run) continue;
    markup::KeptLevelRun kept;
    for (opc::XmlNode child : run.element_children()) {
      const std::string_view part = child.local_name();
      // The fill and the Latin typeface are the model's to write.
      if (drawingml::is_fill_element(child) || part == "latin") continue;
      const bool after_latin =
          markup::name_in(part, {"ea", "cs", "sym", "hlinkClick", "hlinkMouseOver", "rtl", "extLst"});
      std::string& place = part == "ln" ? kept.beforeFill : after_latin ? kept.afterLatin : kept.beforeLatin;
      place += SLIDES_TRY(copied(child));
    }
    if (kept.empty()) continue;
    if (out.levelRuns.size() <= number) out.levelRuns.resize(number + 1);
    out.levelRuns[number] = std::move(kept);
  }
  return out;
}

// What each placeholder of the layout's list that a package's part gave it
// draws of its own (a geometry, fill, line, effects, a style's references),
// as that part states it: a part written afresh draws it so, as the session
// shows it, where its slides take it from. A placeholder keeps the shape of
// its idx and kind in the part its layout was read from. None where the
// part's shapes do not line up with the list read.
SaveResult<PlaceholderDrawings> read_drawings(Run& run, CopySource* copy, const model::Layout& layout) {
  const model::Layout* old = model::layout_by_id(run.base, layout.id);
  if (copy == nullptr || old == nullptr) return PlaceholderDrawings{};
  const std::vector<opc::XmlNode> shapes = listed_shapes(shape_tree(copy->read.root()));
  if (shapes.size() != old->placeholders.size()) return PlaceholderDrawings{};
  for (size_t n = 0; n < shapes.size(); ++n) {
    const std::optional<model::PlaceholderKind> kind =
        placeholder_kind_from_type(placeholder_type(markup::ph_of(shapes[n])));
    if (old->placeholders[n].kind.value_or(*kind) != *kind) return PlaceholderDrawings{};
  }
  PlaceholderDrawings out(layout.placeholders.size());
  std::vector<bool> taken(shapes.size(), false);
  for (size_t n = 0; n < layout.placeholders.size(); ++n) {
    const model::Placeholder& placeholder = layout.placeholders[n];
    if (look_as_read(placeholder) == nullptr) continue;
    for (size_t k = 0; k < shapes.size(); ++k) {
      const model::Placeholder& was = old->placeholders[k];
      if (taken[k] || look_as_read(was) == nullptr || was.idx != placeholder.idx || was.kind != placeholder.kind) {
        continue;
      }
      taken[k] = true;
      out[n] = SLIDES_TRY(read_drawing(run, *copy, shapes[k]));
      break;
    }
  }
  return out;
}

// The placeholder shapes a layout's list leaves out (a chart or clip art
// placeholder, say), which a part written from the list lacks, copied into
// `part` from the part they were read from as they stand there: slides bound
// to them draw them as read. Their relationships come along (kept where the
// part is the one they were read from), their shape ids follow the part's.
SaveResult<void> keep_held_shapes(Run& run, CopySource* copy, const std::string& part, const model::Layout& layout) {
  const std::vector<model::HeldPlaceholder>& held = std::as_const(layout.provenance)->held;
  if (held.empty()) return {};
  const std::string* from = read_from_part(run, layout);
  if (from == nullptr || copy == nullptr || copy->from != *from) {
    record_fallback_note(run.context, layout.id, "layouts", "placeholders");
    return {};
  }
  const ParsedPart written = SLIDES_TRY(read_output_part(run.context, part));
  const opc::XmlNode read_tree = shape_tree(copy->read.root());
  const opc::XmlNode written_tree = shape_tree(written.root());
  if (!read_tree || !written_tree) {
    record_fallback_note(run.context, layout.id, "layouts", "placeholders");
    return {};
  }
  uint64_t next_id = 1;
  for (opc::XmlNode node : written_tree.descendants()) {
    if (!node.is_element() || node.local_name() != "cNvPr") continue;
    if (auto id = markup::parse_unsigned(node.attribute("id").value_or(""), UINT32_MAX)) {
      next_id = std::max(next_id, *id + 1);
    }
  }
  const std::string in_scope = declarations_of(written.root());
  std::string shapes;
  for (opc::XmlNode shape : read_tree.element_children()) {
    const opc::XmlNode ph = markup::ph_of(shape);
    const std::optional<uint64_t> idx = ph ? markup::parse_unsigned(ph.attribute("idx").value_or(""), UINT32_MAX)
                                           : std::nullopt;
    if (!idx) continue;
    const uint64_t number = *idx;
    if (std::none_of(held.begin(), held.end(), [number](const model::HeldPlaceholder& h) { return h.idx == number; })) {
      continue;
    }
    opc::XmlPatch patch(copy->read.text());
    SLIDES_TRY(carry_relationship_ids(run.context, copy->to, copy->relationships, patch, shape, true));
    for (opc::XmlNode node : shape.descendants()) {
      if (!node.is_element() || node.local_name() != "cNvPr") continue;
      if (const opc::XmlAttribute* id = node.find_attribute("id")) {
        const opc::XmlRange value = id->value_inner_range();
        opc::patch_replace(patch, value.start, value.end, std::to_string(next_id++));
        break;
      }
    }
    shapes += with_declarations(opc::render_patch_range(patch, shape.start(), shape.end()), shape, in_scope);
  }
  if (shapes.empty()) return {};
  opc::XmlPatch patch(written.text());
  opc::patch_insert(patch, written_tree.close_start(), shapes);
  opc::put_part(run.context.output, part, opc::finish_patch(std::move(patch)));
  return {};
}

SaveResult<void> store_layout(Run& run, const std::string& part, const model::Layout& layout) {
  // The part the layout was read from, whose markup of its shapes the part
  // written afresh takes over.
  std::optional<CopySource> copy;
  const bool copies = !std::as_const(layout.provenance)->held.empty() ||
                      std::any_of(layout.placeholders.begin(), layout.placeholders.end(),
                                  [](const model::Placeholder& p) { return look_as_read(p) != nullptr; });
  const model::Layout* old = copies ? model::layout_by_id(run.base, layout.id) : nullptr;
  if (const std::string* from = old != nullptr ? find_in(run.indexes.layouts, old->id) : nullptr) {
    copy = SLIDES_TRY(open_copy_source(run, *from, part));
  }
  CopySource* source = copy ? &*copy : nullptr;
  const PlaceholderDrawings drawings = SLIDES_TRY(read_drawings(run, source, layout));
  const std::string text =
      write_layout_part(layout, "", document::layout_own_color_map(run.deck, layout), run.deck, drawings);
  opc::put_part(run.context.output, part, text);
  claim_part(run.context, part);
  SLIDES_TRY(keep_held_shapes(run, source, part, layout));
  if (copy && !copy->relationships.carried.empty()) claim_part(run.context, opc::rels_part_name(part));
  if (layout.background) SLIDES_TRY(patch_layout_background(run.context, part, layout));
  if (!layout.elements.empty()) {
    record_fallback_note(run.context, layout.id, "layouts", "elements");
    add_once(run.stored_without_elements, layout.id);
  }
  return {};
}

SaveResult<void> patch_color_map(Run& run, const std::string& part, const std::optional<model::ColorMapping>& map) {
  const ParsedPart parsed = SLIDES_TRY(read_output_part(run.context, part));
  const opc::XmlNode root = parsed.root();
  const std::string fragment =
      markup::write_color_map_override(markup::nested_prefixes(markup::prefixes_of_root(root)), map);
  opc::XmlPatch patch(parsed.text());
  if (const opc::XmlNode old = opc::find_child(root, ns::kPresentationML, "clrMapOvr")) {
    opc::patch_replace(patch, old.start(), old.end(), fragment);
  } else if (const opc::XmlNode common = opc::find_child(root, ns::kPresentationML, "cSld")) {
    opc::patch_insert(patch, common.end(), fragment);
  } else {
    return {};
  }
  opc::put_part(run.context.output, part, opc::finish_patch(std::move(patch)));
  claim_part(run.context, part);
  return {};
}

// The colours the shapes of placeholders added to a layout's part state.
AddedPlaceholderLook added_looks(const model::Deck& deck, const model::Layout& layout) {
  return [&deck, &layout](const model::Placeholder& placeholder) {
    return layout_placeholder_look(deck, layout, placeholder);
  };
}

SaveResult<void> patch_layout(Run& run, const model::Layout& before, const model::Layout& now) {
  const std::string* part = find_in(run.indexes.layouts, now.id);
  if (different_backgrounds(before, now)) {
    if (part == nullptr) {
      record_fallback_note(run.context, now.id, "layouts", "background");
    } else {
      SLIDES_TRY(patch_layout_background(run.context, *part, now));
    }
  }
  const auto old_map = document::layout_own_color_map(run.base, before);
  const auto new_map = document::layout_own_color_map(run.deck, now);
  if (old_map != new_map) {
    if (part == nullptr) {
      record_fallback_note(run.context, now.id, "layouts", "color-map");
    } else {
      SLIDES_TRY(patch_color_map(run, *part, new_map));
    }
  }
  const bool redesigned = run.base.theme.id != run.deck.theme.id;
  if (before.name == now.name && placeholders_unchanged_in_part(before.placeholders, now.placeholders, redesigned)) {
    return {};
  }
  if (part == nullptr) {
    record_fallback_note(run.context, now.id, "layouts", "");
    return {};
  }
  const std::optional<std::string> name = before.name != now.name ? std::optional(now.name) : std::nullopt;
  return patch_placeholder_shapes(run.context, *part, name, before.placeholders,
                                  document::placeholders_as_saved(run.deck, now), now.id, added_looks(run.deck, now),
                                  redesigned);
}

// The source layout as its part reads back in the saved deck: its own shapes
// name theme colours and fonts, and show those of the theme and colour map
// the layout has there. None where it reads back as it was read (no shapes of
// its own, or the same theme and colour map).
std::optional<model::Layout> read_back_as(const Run& run, const model::Layout& base, const model::Layout& now) {
  if (base.elements.empty()) return std::nullopt;
  const model::Theme& was = model::theme_of(run.base, model::master_of_layout(run.base, base));
  const model::Theme& is = model::theme_of(run.deck, model::master_of_layout(run.deck, now));
  const model::ColorMapping old_map = catalogue::effective_color_map(run.base, base.id, std::nullopt);
  const model::ColorMapping new_map = catalogue::effective_color_map(run.deck, now.id, std::nullopt);
  if (was == is && old_map == new_map) return std::nullopt;
  model::Layout out = base;
  document::follow_tree_theme(run.deck, out.elements, was, old_map, is, new_map);
  return out;
}

// Whether the source layout as its part reads back equals the layout but for
// what patch_layout writes.
bool core_reads_back(const Run& run, const model::Layout& base, const model::Layout& now) {
  const std::optional<model::Layout> read_back = read_back_as(run, base, now);
  return layouts_core_equal(read_back ? *read_back : base, now);
}

SaveResult<void> write_twins(Run& run) {
  const bool theme_changed = run.base.theme.id != run.deck.theme.id;
  for (const model::Layout& layout : run.deck.layouts) {
    const model::Layout* twin = twin_of(run.base.layouts, layout);
    if (twin == nullptr) continue;
    // A layout of the new design's own set is written anew in the design's
    // look, unless the session kept the record read (equal to the design's),
    // whose placeholders show the looks its part passes on.
    const bool kept_as_read =
        std::any_of(layout.placeholders.begin(), layout.placeholders.end(),
                    [](const model::Placeholder& p) { return look_as_read(p) != nullptr; });
    const bool rewrite =
        (theme_changed && catalogue::design_has_layout(run.deck.theme.id, layout) && !kept_as_read) ||
        !core_reads_back(run, *twin, layout);
    if (!rewrite) {
      SLIDES_TRY(patch_layout(run, *twin, layout));
      continue;
    }
    const std::string* part = find_in(run.indexes.layouts, layout.id);
    if (part == nullptr) {
      record_fallback_note(run.context, layout.id, "layouts", "");
      continue;
    }
    SLIDES_TRY(store_layout(run, *part, layout));
  }
  return {};
}

SaveResult<void> write_masters(Run& run) {
  for (const model::Master& master : run.deck.masters) {
    const model::Master* before = model::master_by_id(run.base, master.id);
    if (before == nullptr || placeholders_unchanged_in_part(before->placeholders, master.placeholders)) continue;
    const std::string* part = find_in(run.indexes.masters, master.id);
    if (part == nullptr) {
      record_fallback_note(run.context, master.id, "masters", "");
      continue;
    }
    SLIDES_TRY(patch_placeholder_shapes(run.context, *part, std::nullopt, before->placeholders, master.placeholders,
                                        master.id));
  }
  return {};
}

// A copy of the layout under another id, its elements named as the reader
// names them in a part of that id.
model::Layout carrying_id(const model::Layout& layout, const std::string& id) {
  model::Layout copy = layout;
  model::move_elements_to_owner(copy.elements, layout.id, id);
  copy.id = id;
  return copy;
}

// A layout saved where a read gives it another id: noted under both ids and
// on the slides that use it, whose layout reads back under the other.
void note_read_back_id(SaveContext& context, const model::Deck& deck, std::string_view id, std::string_view read_id,
                       std::string_view name) {
  record_fallback_note(context, id, "layouts", name);
  record_fallback_note(context, read_id, "layouts", name);
  for (const model::Slide& slide : deck.slides) {
    if (slide.layoutId == id) record_fallback_note(context, slide.id, "layouts", name);
  }
}

// A new layout equal to one the deck dropped takes over that one's part: the
// part keeps its name and bytes, and a read gives the layout the dropped one's
// id. The save says so: the layout the session named is not saved as such,
// and the dropped one's id comes back.
void take_over_renamed(Run& run) {
  for (const model::Layout& layout : run.deck.layouts) {
    if (twin_of(run.base.layouts, layout) != nullptr) continue;
    for (const model::Layout& old : run.base.layouts) {
      if (twin_of(run.deck.layouts, old) != nullptr || contains(run.taken, old.id)) continue;
      if (!layouts_equal(carrying_id(layout, old.id), old)) continue;
      if (const std::string* part = find_in(run.indexes.layouts, old.id)) {
        run.taken.push_back(old.id);
        run.added[layout.id] = *part;
        note_read_back_id(run.context, run.deck, layout.id, old.id, "");
      }
      break;
    }
  }
}

// The relationships a master drops, removed from its relationships part in one
// go: `left` is what is left of them after those taken so far.
struct MasterDrops {
  std::string master;
  std::vector<opc::Relationship> left;
  std::vector<std::string> ids;
};

SaveResult<void> remove_dropped(Run& run) {
  std::vector<MasterDrops> drops;
  for (const model::Layout& old : run.base.layouts) {
    if (twin_of(run.deck.layouts, old) != nullptr || contains(run.taken, old.id)) continue;
    const std::string* part = find_in(run.indexes.layouts, old.id);
    const std::string* master = find_in(run.indexes.masters, old.masterId);
    if (part == nullptr || master == nullptr) {
      record_fallback_note(run.context, old.id, "layouts", "");
      continue;
    }
    auto of_master = std::find_if(drops.begin(), drops.end(), [&](const MasterDrops& d) { return d.master == *master; });
    if (of_master == drops.end()) {
      drops.push_back({*master, SLIDES_TRY(package_step(opc::read_relationships(run.context.output, *master))), {}});
      of_master = std::prev(drops.end());
    }
    // Each relationship to the layout takes the first one left of its Id, as
    // a removal by Id does.
    std::vector<opc::Relationship>& left = of_master->left;
    const std::vector<opc::Relationship> before = left;
    for (const opc::Relationship& relationship : before) {
      if (relationship.target_mode != opc::TargetMode::Internal || relationship.target != *part) continue;
      of_master->ids.push_back(relationship.id);
      auto first = std::find_if(left.begin(), left.end(), [&](const opc::Relationship& r) { return r.id == relationship.id; });
      if (first != left.end()) left.erase(first);
    }
    claim_part(run.context, *master);
    claim_part(run.context, opc::rels_part_name(*master));
    add_once(run.renumber, *master);
  }
  for (const MasterDrops& dropped : drops) {
    const std::vector<std::string_view> ids(dropped.ids.begin(), dropped.ids.end());
    SLIDES_TRY(package_step(opc::remove_relationships(run.context.output, dropped.master, ids)));
  }
  return {};
}

// How closely a layout of the package can serve as the source of a new one:
// equal placeholders, or placeholders that differ only in their properties
// and in some added or removed ones (each idx keeping its kind), which the
// copy then has patched into its shapes.
enum class Likeness { Same, Patchable };

using PlaceholderKey = std::pair<uint32_t, std::optional<model::PlaceholderKind>>;

std::vector<PlaceholderKey> sorted_keys(const std::vector<model::Placeholder>& placeholders) {
  std::vector<PlaceholderKey> keys;
  for (const model::Placeholder& placeholder : placeholders) keys.emplace_back(placeholder.idx, placeholder.kind);
  std::sort(keys.begin(), keys.end());
  return keys;
}

// The keys of `from`'s placeholders that `other` holds too, in `from`'s order.
std::vector<PlaceholderKey> shared_keys(const std::vector<model::Placeholder>& from,
                                        const std::vector<PlaceholderKey>& other) {
  std::vector<PlaceholderKey> keys;
  for (const model::Placeholder& placeholder : from) {
    PlaceholderKey key{placeholder.idx, placeholder.kind};
    if (std::binary_search(other.begin(), other.end(), key)) keys.push_back(std::move(key));
  }
  return keys;
}

// One list's placeholders, by idx and kind, are all in the other, and those
// both hold come in the same order: the copy keeps its shapes' order, which
// is the order the layout draws them in.
bool placeholders_patchable(const std::vector<model::Placeholder>& a, const std::vector<model::Placeholder>& b) {
  const std::vector<PlaceholderKey> x = sorted_keys(a);
  const std::vector<PlaceholderKey> y = sorted_keys(b);
  if (!std::includes(x.begin(), x.end(), y.begin(), y.end()) && !std::includes(y.begin(), y.end(), x.begin(), x.end())) {
    return false;
  }
  return shared_keys(a, y) == shared_keys(b, x);
}

// The part holds no placeholder shape beside those of the model's list: a
// chart or table placeholder, say, whose idx a placeholder patched into a
// copy could not take, and which the new layout does not have.
bool plain_part(Run& run, const opc::Package& package, const std::string& part) {
  auto [entry, fresh] = run.plain_parts.try_emplace({&package, part}, false);
  if (fresh) {
    auto parsed = read_parsed_part(package, part);
    entry->second = parsed.ok() && holds_only_model_placeholders(parsed.value().root());
  }
  return entry->second;
}

bool serves_as_template(Run& run, const opc::Package& package, const model::Layout& candidate,
                        const model::Layout& layout, Likeness likeness) {
  const bool placeholders = likeness == Likeness::Same ? candidate.placeholders == layout.placeholders
                                                       : placeholders_patchable(candidate.placeholders, layout.placeholders);
  if (!placeholders || !layouts_core_equal(candidate, carrying_id(layout, candidate.id))) return false;
  const std::string* part = find_in(run.indexes.layouts, candidate.id);
  return part != nullptr && (likeness == Likeness::Same || plain_part(run, package, *part));
}

// Whether each placeholder of the two lists passes on the same look. Layouts
// the deck shows alike may pass on other looks (their parts hold them, their
// equality leaves them out): a copy of a layout is told from the others by
// them, so that it is copied from its origin.
bool passes_on_alike(const model::Layout& a, const model::Layout& b) {
  return std::equal(a.placeholders.begin(), a.placeholders.end(), b.placeholders.begin(), b.placeholders.end(),
                    [](const model::Placeholder& x, const model::Placeholder& y) {
                      return std::as_const(x.provenance)->passedOn == std::as_const(y.provenance)->passedOn;
                    });
}

// The candidate that serves as the layout's template: the first that also
// passes on what the layout does, else the first.
template <class Serves>
const model::Layout* best_template(const std::vector<model::Layout>& candidates, const model::Layout& layout,
                                   Serves&& serves) {
  const model::Layout* first = nullptr;
  for (const model::Layout& candidate : candidates) {
    if (!serves(candidate)) continue;
    if (passes_on_alike(candidate, layout)) return &candidate;
    if (first == nullptr) first = &candidate;
  }
  return first;
}

const model::Layout* template_for(Run& run, const model::Layout& layout, Likeness likeness) {
  return best_template(run.base.layouts, layout, [&](const model::Layout& candidate) {
    return serves_as_template(run, run.context.source.get(), candidate, layout, likeness);
  });
}

// A layout of the package that the deck now shows equal to the new one, its
// part already brought in line by this save: the source of a copy made after
// the layout was edited (a page size change rescales every layout).
const model::Layout* edited_template_for(Run& run, const model::Layout& layout, Likeness likeness) {
  return best_template(run.deck.layouts, layout, [&](const model::Layout& candidate) {
    return candidate.id != layout.id && twin_of(run.base.layouts, candidate) != nullptr &&
           serves_as_template(run, run.context.output, candidate, layout, likeness);
  });
}

// The closest source of a new layout, with the package its part stands in.
struct Template {
  const model::Layout* layout = nullptr;
  const opc::Package* package = nullptr;
};

Template closest_template(Run& run, const model::Layout& layout) {
  for (Likeness likeness : {Likeness::Same, Likeness::Patchable}) {
    if (const model::Layout* source = template_for(run, layout, likeness)) return {source, &run.context.source.get()};
    if (const model::Layout* edited = edited_template_for(run, layout, likeness)) return {edited, &run.context.output};
  }
  return {};
}

// Copies the part of `source` as it stands in `package`: the source package
// for a layout equal to the base's, the output for one this save edited.
SaveResult<void> copy_template(Run& run, const opc::Package& package, const model::Layout& source,
                               const model::Layout& layout, const std::string& part) {
  const std::string& from = *find_in(run.indexes.layouts, source.id);
  const std::string bytes(SLIDES_TRY(package_step(opc::part_bytes(package, from))));
  opc::put_part(run.context.output, part, bytes);
  if (opc::has_part(package, opc::rels_part_name(from))) {
    const std::string rels(SLIDES_TRY(package_step(opc::part_bytes(package, opc::rels_part_name(from)))));
    opc::put_part(run.context.output, opc::rels_part_name(part), rels);
    // Targets are written relative to the part's folder: a copy in another
    // folder names the template's parts anew.
    if (from.substr(0, from.rfind('/')) != part.substr(0, part.rfind('/'))) {
      const auto relationships = SLIDES_TRY(package_step(opc::read_relationships(package, from)));
      for (const opc::Relationship& r : relationships) {
        if (r.target_mode != opc::TargetMode::Internal) continue;
        SLIDES_TRY(package_step(opc::retarget_relationship(run.context.output, part, r.id, r.target)));
      }
    }
  }
  if (source.name != layout.name) {
    const ParsedPart parsed = SLIDES_TRY(read_output_part(run.context, part));
    if (const opc::XmlNode common = opc::find_child(parsed.root(), ns::kPresentationML, "cSld")) {
      opc::XmlPatch patch(parsed.text());
      markup::patch_attribute(patch, common, "name", layout.name);
      opc::put_part(run.context.output, part, opc::finish_patch(std::move(patch)));
    }
  }
  if (different_backgrounds(source, layout)) SLIDES_TRY(patch_layout_background(run.context, part, layout));
  return {};
}

// The part of a new layout is named after its id, so that the reader, which
// names a layout after its part, gives the layout its id back. An id that
// cannot name a part, or whose name a part already has (part names ignore
// case), takes the first free numbered name and reads back under the id that
// name gives (noted as such).
std::string new_layout_part_name(SaveContext& context, const model::Deck& deck, std::string_view id) {
  if (std::optional<std::string> name = part_name_for_id(context, "/ppt/slideLayouts/", id)) return std::move(*name);
  std::string name = next_free_part_name(context, "/ppt/slideLayouts/slideLayout");
  note_read_back_id(context, deck, id, part_base_name(name), "id");
  return name;
}

SaveResult<void> add_new_layouts(Run& run) {
  for (const model::Layout& layout : run.deck.layouts) {
    if (twin_of(run.base.layouts, layout) != nullptr || run.added.contains(layout.id)) continue;
    const std::string* master = find_in(run.indexes.masters, layout.masterId);
    if (master == nullptr) {
      record_fallback_note(run.context, layout.id, "layouts", "");
      continue;
    }
    const std::string part = new_layout_part_name(run.context, run.deck, layout.id);
    if (const Template source = closest_template(run, layout); source.layout != nullptr) {
      SLIDES_TRY(copy_template(run, *source.package, *source.layout, layout, part));
      // A copy of a part this save wrote without its layout's elements lacks them too.
      if (source.package == &run.context.output && !layout.elements.empty() &&
          contains(run.stored_without_elements, source.layout->id)) {
        record_fallback_note(run.context, layout.id, "layouts", "elements");
      }
      // The copy states the template's colour map: the new layout states its own.
      const model::Deck& template_deck = source.package == &run.context.output ? run.deck : run.base;
      const std::optional<model::ColorMapping> own_map = document::layout_own_color_map(run.deck, layout);
      if (document::layout_own_color_map(template_deck, *source.layout) != own_map) {
        SLIDES_TRY(patch_color_map(run, part, own_map));
      }
      // A placeholder the session made on the new layout passes on what its
      // master gives, not the look the template's shape passed on: that
      // shape's list style and body properties are written anew, as those of
      // a layout written whole are (the template's look read is dropped, as
      // a design's placeholders made anew drop theirs).
      if (!placeholders_unchanged_in_part(source.layout->placeholders, layout.placeholders, true)) {
        SLIDES_TRY(patch_placeholder_shapes(run.context, part, std::nullopt, source.layout->placeholders,
                                            document::placeholders_as_saved(run.deck, layout), layout.id,
                                            added_looks(run.deck, layout), true));
      }
    } else {
      SLIDES_TRY(store_layout(run, part, layout));
      SLIDES_TRY(package_step(opc::add_internal_relationship(run.context.output, part, kMasterType, *master)));
    }
    SLIDES_TRY(set_output_content_type(run.context, part, kLayoutContentType));
    SLIDES_TRY(package_step(opc::add_internal_relationship(run.context.output, *master, kLayoutType, part)));
    for (const std::string& name : {part, opc::rels_part_name(part), *master, opc::rels_part_name(*master),
                                    std::string(opc::CONTENT_TYPES_PART)}) {
      claim_part(run.context, name);
    }
    add_once(run.renumber, *master);
    run.added[layout.id] = part;
  }
  return {};
}

// One more than the largest sldLayoutId or sldMasterId in the masters, and
// never below 2^31.
SaveResult<uint64_t> first_free_layout_id(const Run& run) {
  uint64_t largest = 0;
  for (const auto& [name, part] : run.indexes.masters) {
    const ParsedPart parsed = SLIDES_TRY(read_output_part(run.context, part));
    for (opc::XmlNode node : parsed.root().descendants()) {
      if (!node.has_name(ns::kPresentationML, "sldLayoutId") && !node.has_name(ns::kPresentationML, "sldMasterId")) {
        continue;
      }
      if (auto id = markup::parse_unsigned(node.attribute("id").value_or(""), UINT64_MAX)) {
        largest = std::max(largest, *id);
      }
    }
  }
  return largest <= 2147483647u ? uint64_t{2147483648u} : largest + 1;
}

// The parts of a master's layouts, in the order of the list given: the parts
// this save gave the deck's layouts where `added` is given.
std::vector<std::string> master_layout_parts(const Run& run, const std::vector<model::Layout>& layouts,
                                             const std::string& master, const TextKeyedMap<std::string>* added) {
  std::vector<std::string> parts;
  for (const model::Layout& layout : layouts) {
    const std::string* layout_master = find_in(run.indexes.masters, layout.masterId);
    if (layout_master == nullptr || *layout_master != master) continue;
    const std::string* part = added != nullptr ? find_in(*added, layout.id) : nullptr;
    if (part == nullptr) part = find_in(run.indexes.layouts, layout.id);
    if (part != nullptr) parts.push_back(*part);
  }
  return parts;
}

// A master whose layouts the session put in another order, none added or
// removed (a design's kept layout follows the design's own), lists them anew.
void renumber_reordered(Run& run) {
  for (const auto& [id, master] : run.indexes.masters) {
    if (master_layout_parts(run, run.deck.layouts, master, &run.added) !=
        master_layout_parts(run, run.base.layouts, master, nullptr)) {
      add_once(run.renumber, master);
    }
  }
}

SaveResult<void> rebuild_layout_list(Run& run, const std::string& master, uint64_t& next_id) {
  const std::vector<std::string> parts = master_layout_parts(run, run.deck.layouts, master, &run.added);
  const ParsedPart parsed = SLIDES_TRY(read_output_part(run.context, master));
  const opc::XmlNode root = parsed.root();
  const markup::MarkupPrefixes prefixes = markup::nested_prefixes(markup::prefixes_of_root(root));
  const auto relationships = SLIDES_TRY(package_step(opc::read_relationships(run.context.output, master)));
  const opc::XmlNode list = opc::find_child(root, ns::kPresentationML, "sldLayoutIdLst");
  std::vector<opc::XmlNode> entries;
  if (list) {
    for (opc::XmlNode child : list.element_children()) {
      if (child.has_name(ns::kPresentationML, "sldLayoutId")) entries.push_back(child);
    }
  }
  std::string text;
  for (const std::string& part : parts) {
    auto relationship = std::find_if(relationships.begin(), relationships.end(), [&](const opc::Relationship& r) {
      return r.target_mode == opc::TargetMode::Internal && r.target == part;
    });
    if (relationship == relationships.end()) continue;
    auto kept = std::find_if(entries.begin(), entries.end(), [&](opc::XmlNode entry) {
      return entry.attribute(ns::kRelationships, "id") == std::optional<std::string_view>(relationship->id);
    });
    if (kept != entries.end()) {
      text += parsed.text().substr(kept->start(), kept->end() - kept->start());
    } else {
      text += fill("<{}sldLayoutId id=\"{}\" {}id=\"{}\"/>", prefixes.p, next_id++, prefixes.r,
                   opc::escape_xml(relationship->id));
    }
  }
  const std::string fragment = fill("<{}sldLayoutIdLst>{}</{}sldLayoutIdLst>", prefixes.p, text, prefixes.p);
  opc::XmlPatch patch(parsed.text());
  if (list) {
    opc::patch_replace(patch, list.start(), list.end(), fragment);
  } else if (const opc::XmlNode map = opc::find_child(root, ns::kPresentationML, "clrMap")) {
    opc::patch_insert(patch, map.end(), fragment);
  } else {
    record_fallback_note(run.context, part_base_name(master), "layouts", "");
    return {};
  }
  opc::put_part(run.context.output, master, opc::finish_patch(std::move(patch)));
  claim_part(run.context, master);
  return {};
}

}  // namespace

SaveResult<TextKeyedMap<std::string>> write_layouts(SaveContext& context, std::string_view presentation_part,
                                                    const model::Deck& base, const model::Deck& deck) {
  Run run{context, base, deck, SLIDES_TRY(part_indexes(context, presentation_part)), {}, {}, {}};
  SLIDES_TRY(write_twins(run));
  SLIDES_TRY(write_masters(run));
  take_over_renamed(run);
  SLIDES_TRY(remove_dropped(run));
  SLIDES_TRY(add_new_layouts(run));
  renumber_reordered(run);
  if (!run.renumber.empty()) {
    uint64_t next_id = SLIDES_TRY(first_free_layout_id(run));
    for (const std::string& master : run.renumber) SLIDES_TRY(rebuild_layout_list(run, master, next_id));
  }
  return std::move(run.added);
}

}  // namespace slides::pptx
