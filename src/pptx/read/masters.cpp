#include "pptx/read/masters.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <unordered_map>

#include "base/format.h"
#include "base/text.h"
#include "drawingml/preset_geometry.h"
#include "model/theme.h"
#include "opc/xml_lookup.h"
#include "pptx/read/backgrounds.h"
#include "pptx/read/body_props.h"
#include "pptx/read/inkml.h"
#include "pptx/read/level_looks.h"
#include "pptx/read/node_helpers.h"
#include "pptx/read/part_access.h"
#include "pptx/read/part_color_map.h"
#include "pptx/read/run_props.h"
#include "pptx/read/shape_fill.h"
#include "pptx/read/shape_tree_parts.h"
#include "pptx/read/shape_tree_services.h"
#include "pptx/read/style_sources.h"
#include "pptx/read/text_levels.h"

namespace slides::pptx {

namespace {

namespace ns = opc::ns;

ReadResult<std::vector<opc::Relationship>> relationships_of(const opc::Package& package, std::string_view part) {
  auto rels = opc::read_relationships(package, part);
  if (!rels.ok()) return err(ReadError::package_failure(std::move(rels).error()));
  return std::move(rels).value();
}

// Reads the theme part into the caches the first time a master names it.
ReadResult<void> cache_theme(ReadState& state, const std::string& theme_part) {
  if (state.themes.count(theme_part)) return {};
  auto text = opc::part_text(state.package, theme_part);
  if (!text.ok()) return err(ReadError::package_failure(std::move(text).error()));
  auto parsed = drawingml::parse_theme(*text);
  if (!parsed.ok()) return err(ReadError::theme_failure(parsed.error().text()));
  std::string theme_id = part_base_name(theme_part);
  for (const std::string& slot : parsed->approximated_slots) {
    record_fidelity_note(state.notes, theme_id, "theme-slot-approximated", slot);
  }
  auto rels = relationships_of(state.package, theme_part);
  if (!rels.ok()) return err(std::move(rels).error());
  auto doc = read_part_xml(state.package, theme_part);
  if (!doc.ok()) return err(std::move(doc).error());
  auto entry = std::make_unique<ThemeCacheEntry>(
      ThemeCacheEntry{std::move(parsed).value(), std::move(rels).value(), std::move(doc).value(), {}});
  entry->effect_styles = theme_effect_style_nodes(entry->document);
  state.themes.emplace(theme_part, std::move(entry));
  state.add_part_kind("theme");
  return {};
}

MasterTextDefaults read_master_styles(opc::XmlNode root, model::MasterTextStyles& levels) {
  opc::XmlNode tx_styles = opc::find_child(root, ns::kPresentationML, "txStyles");
  opc::XmlNode title = opc::find_child(tx_styles, ns::kPresentationML, "titleStyle");
  opc::XmlNode body = opc::find_child(tx_styles, ns::kPresentationML, "bodyStyle");
  opc::XmlNode other = opc::find_child(tx_styles, ns::kPresentationML, "otherStyle");
  levels.title = read_list_levels(title, 0, LIST_LEVELS - 1);
  levels.body = read_list_levels(body, 0, LIST_LEVELS - 1);
  levels.other = read_list_levels(other, 0, LIST_LEVELS - 1);
  return MasterTextDefaults{read_text_style_levels(title), read_text_style_levels(body),
                            read_text_style_levels(other)};
}

ReadContext shape_context(const ReadState& state, std::string owner_id, const ThemeCacheEntry& theme,
                          const std::string& theme_part, const drawingml::ColorMap& map,
                          const std::vector<opc::Relationship>& rels) {
  ReadContext context;
  context.owner_id = std::move(owner_id);
  context.theme = &theme.parsed;
  context.default_text_style = &state.default_text_style;
  context.relationships = &rels;
  context.package = &state.package;
  context.theme_colors = &theme.parsed.colors;
  auto main_theme = state.themes.find(state.first_theme_part);
  context.main_theme_colors = main_theme != state.themes.end() ? &main_theme->second->parsed.colors
                                                               : &theme.parsed.colors;
  context.slide_index = &state.slide_targets;
  context.theme_effect_styles = theme.effect_styles;
  context.color_map = &map;
  context.default_align = state.default_text_style.align;
  context.uses_main_theme = theme_part == state.first_theme_part;
  return context;
}

// The binding templates of a part's placeholder shapes: what was read of each
// shape, with its fill resolved in the part's own context.
std::vector<PlaceholderTemplate> placeholder_templates(const ReadContext& context, opc::XmlNode tree,
                                                       const std::vector<PlaceholderShape>& shapes,
                                                       LoadNotes& notes) {
  std::vector<PlaceholderTemplate> out;
  out.reserve(shapes.size());
  size_t next = 0;
  for (opc::XmlNode child : tree.element_children()) {
    if (next == shapes.size()) break;
    if (!child.has_name(ns::kPresentationML, "sp") || !is_placeholder_sp(child)) continue;
    const PlaceholderShape& shape = shapes[next++];
    PlaceholderTemplate t;
    t.transform = shape.transform;
    t.levels = shape.run_defaults.levels;
    t.directions = shape.run_defaults.directions;
    t.aligns = shape.run_defaults.aligns;
    t.body = read_body_properties(opc::find_child(child, ns::kPresentationML, "txBody"));
    if (opc::XmlNode sp_pr = opc::find_child(child, ns::kPresentationML, "spPr")) {
      NonVisualProperties nv = read_non_visual_properties(child);
      const opc::XmlNode style = opc::find_child(child, ns::kPresentationML, "style");
      ShapeFillReading fill = read_shape_fill(context, sp_pr, style, nv.name, notes);
      if (fill.fill) {
        t.fillTheme = own_theme_color(context, effective_fill_color(context_theme(context), sp_pr, style), fill.fill);
      }
      t.statesVisual = static_cast<bool>(drawingml::first_fill_child(sp_pr)) ||
                       opc::find_child(sp_pr, ns::kDrawingML, "prstGeom") ||
                       opc::find_child(sp_pr, ns::kDrawingML, "custGeom");
      t.fill = std::move(fill.fill);
      t.fillAlpha = fill.fillAlpha;
      t.gradient = std::move(fill.gradient);
      t.pictureFill = std::move(fill.pictureFill);
    }
    t.preset = shape.preset;
    t.paths = shape.paths;
    t.idx = shape.idx;
    t.type = shape.type;
    t.anchor = shape.anchor;
    t.align = shape.align;
    out.push_back(std::move(t));
  }
  return out;
}

// What a slide placeholder of a type shows bound to a template: the template
// with the master's placeholder of that type (for a layout's) and the
// master's text style of that type, as a slide's binding reads them.
model::PassedOnLook look_bound_as(const ReadContext& context, const PlaceholderTemplate& bound_template,
                                  const std::vector<PlaceholderTemplate>* master_templates,
                                  const MasterTextDefaults& styles, std::string_view type,
                                  StatedColors* known = nullptr) {
  std::vector<const PlaceholderTemplate*> bound{&bound_template};
  const TextStyleLevels* style = &style_for_type(styles, type);
  if (master_templates != nullptr) {
    PlaceholderMatch match = match_master_placeholder(*master_templates, type);
    if (const PlaceholderTemplate* const* parent = std::get_if<const PlaceholderTemplate*>(&match)) {
      bound.push_back(*parent);
    } else if (std::holds_alternative<AmbiguousBinding>(match)) {
      bound.clear();
      style = nullptr;
    }
  }
  return passed_on_look(context, bound, style, type == "title", known);
}

// The seven kinds of slide placeholder, by type.
constexpr std::string_view kSlideTypes[] = {"title", "subTitle", "body", "pic", "dt", "ftr", "sldNum"};

// Gives each model placeholder of a part what a slide placeholder bound to it
// shows: the part's placeholder shapes and templates run in step, shapes of no
// kind having no model placeholder; a layout's shapes bind to the master's
// placeholder of their type as a slide's would. Answers, per model
// placeholder given a look, the position of its template.
std::vector<size_t> attach_passed_on_looks(const ReadContext& context, const std::vector<PlaceholderShape>& shapes,
                                           const std::vector<PlaceholderTemplate>& templates,
                                           const std::vector<PlaceholderTemplate>* master_templates,
                                           const MasterTextDefaults& styles,
                                           std::vector<model::Placeholder>& placeholders, bool from_package = true) {
  std::vector<size_t> template_of;
  // The part's placeholders bind to the same master styles in one context.
  StatedColors known;
  for (size_t i = 0; i < shapes.size() && i < templates.size() && template_of.size() < placeholders.size(); ++i) {
    const std::string& type = shapes[i].type;
    if (!placeholder_kind_from_type(type)) continue;
    model::PlaceholderProvenance& provenance = *placeholders[template_of.size()].provenance;
    provenance.passedOn = look_bound_as(context, templates[i], master_templates, styles, type, &known);
    if (from_package) provenance.markupFromPackage = true;
    template_of.push_back(i);
  }
  return template_of;
}

// The placeholder shapes of a kind in `shapes`, one per placeholder of the
// list and of its kind, in order; none where they are not the list's.
std::optional<std::vector<size_t>> shapes_of_list(const std::vector<PlaceholderShape>& shapes,
                                                  const std::vector<model::Placeholder>& placeholders) {
  std::vector<size_t> template_of;
  for (size_t i = 0; i < shapes.size(); ++i) {
    const std::optional<model::PlaceholderKind> kind = placeholder_kind_from_type(shapes[i].type);
    if (!kind) continue;
    if (template_of.size() == placeholders.size() || placeholders[template_of.size()].kind.value_or(*kind) != *kind) {
      return std::nullopt;
    }
    template_of.push_back(i);
  }
  if (template_of.size() != placeholders.size()) return std::nullopt;
  return template_of;
}

// The looks a read layout's placeholders pass on: to slide placeholders of
// their own kind, and of other kinds bound to them by idx (each bound with the
// master's placeholder and text style of its own kind) where that is not what
// the placeholder passes on to its own kind. Worked out for the whole layout
// on first ask, in the layout's context as read, or under the theme and colour
// map a theme-wide edit gives it. After the placeholders come the shapes the
// layout's list leaves out (`held_of`, their templates' positions): what each
// passes on to a slide placeholder of every kind bound to it by idx.
class LayoutKindLooks final : public model::KindLooksSource {
 public:
  // `master_level`: the placeholders are the master's own, which bind to no
  // placeholder above them and pass on to their own kind only.
  LayoutKindLooks(std::shared_ptr<const MasterKindInputs> master,
                  std::shared_ptr<const std::vector<PlaceholderTemplate>> templates, std::vector<size_t> template_of,
                  std::vector<std::string> types, std::vector<size_t> held_of,
                  std::optional<drawingml::ColorMap> color_map, std::string owner_id, bool master_level)
      : master_(std::move(master)),
        templates_(std::move(templates)),
        template_of_(std::move(template_of)),
        types_(std::move(types)),
        held_of_(std::move(held_of)),
        color_map_(std::move(color_map)),
        owner_id_(std::move(owner_id)),
        master_level_(master_level) {}

  const model::KindLooks& looks(size_t index) const override {
    static const model::KindLooks none;
    if (index >= template_of_.size()) {
      std::call_once(held_once_, [this] { work_out_held(); });
      const size_t held = index - template_of_.size();
      return held < held_looks_.size() ? held_looks_[held] : none;
    }
    std::call_once(once_, [this] { work_out(); });
    return index < looks_.size() ? looks_[index] : none;
  }

  const model::PassedOnLook& own_look(size_t index) const override {
    std::call_once(own_once_, [this] { work_out_own(); });
    static const model::PassedOnLook none;
    return index < own_.size() ? own_[index] : none;
  }

  std::shared_ptr<const model::KindLooksSource> under(const model::Theme& theme,
                                                      const model::ColorMapping& mapping) const override {
    auto out = copy_with(master_, templates_, color_map_of(mapping));
    out->theme_ = std::make_shared<const model::Theme>(theme);
    out->mapping_ = mapping;
    out->parsed_ = std::make_shared<const drawingml::ParsedTheme>(parsed_theme_of(theme));
    return out;
  }

  const model::KindLooks& text_style_looks() const override {
    std::call_once(styles_once_, [this] { work_out_text_styles(); });
    return text_styles_;
  }

  std::shared_ptr<const model::KindLooksSource> restated(size_t index, const model::Placeholder& before,
                                                         const model::Placeholder& now) const override {
    if (index >= template_of_.size()) return nullptr;
    std::vector<PlaceholderTemplate> templates = *templates_;
    restate(templates[template_of_[index]], before, now);
    auto out = copy_with(master_, templates_, color_map_);
    out->rebind(std::move(templates));
    return out;
  }

  std::shared_ptr<const model::KindLooksSource> reread(size_t index, std::string_view markup) const override {
    if (index >= template_of_.size()) return nullptr;
    const std::string text = "<p:spTree xmlns:a=\"" + std::string(ns::kDrawingML) + "\" xmlns:p=\"" +
                             std::string(ns::kPresentationML) + "\" xmlns:r=\"" + std::string(ns::kRelationships) +
                             "\">" + std::string(markup) + "</p:spTree>";
    auto doc = opc::parse_xml(text);
    if (!doc.ok()) return nullptr;
    const opc::XmlNode tree = doc->root_element();
    size_t children = 0;
    for ([[maybe_unused]] opc::XmlNode child : tree.element_children()) ++children;
    const std::vector<PlaceholderShape> shapes = read_placeholder_shapes(tree);
    if (children != 1 || shapes.size() != 1 || !placeholder_kind_from_type(shapes.front().type)) return nullptr;
    LoadNotes notes;
    std::vector<PlaceholderTemplate> read = placeholder_templates(context(), tree, shapes, notes);
    if (read.size() != 1) return nullptr;
    std::vector<PlaceholderTemplate> templates = *templates_;
    templates[template_of_[index]] = std::move(read.front());
    auto out = copy_with(master_, templates_, color_map_);
    out->types_[index] = shapes.front().type;
    out->rebind(std::move(templates));
    return out;
  }

  std::shared_ptr<const model::KindLooksSource> over_master(const model::KindLooksSource& was,
                                                            const model::KindLooksSource& now) const override {
    const auto* from = dynamic_cast<const LayoutKindLooks*>(&was);
    const auto* to = dynamic_cast<const LayoutKindLooks*>(&now);
    if (master_level_ || from == nullptr || to == nullptr || from->master_ != master_) return nullptr;
    return copy_with(to->master_, templates_, color_map_);
  }

  std::shared_ptr<const model::KindLooksSource> moved_onto(const model::KindLooksSource& was,
                                                           const model::KindLooksSource& now) const override {
    const auto* from = dynamic_cast<const LayoutKindLooks*>(&was);
    const auto* to = dynamic_cast<const LayoutKindLooks*>(&now);
    if (master_level_ || from == nullptr || to == nullptr || from->master_ != master_) return nullptr;
    const auto there = copy_with(to->master_, templates_, color_map_);
    std::vector<PlaceholderTemplate> templates = *templates_;
    for (size_t p = 0; p < template_of_.size(); ++p) {
      const model::PassedOnLook& shown = own_look(p);
      const model::PassedOnLook& given = there->own_look(p);
      PlaceholderTemplate& t = templates[template_of_[p]];
      drawingml::CharacterProperties first = t.levels.empty() ? drawingml::CharacterProperties{} : t.levels.front();
      if (shown.style.fontSize != given.style.fontSize) first.size = shown.style.fontSize;
      // A typeface by name stays whatever the theme; a theme font follows it.
      if (!shown.fontTheme && (given.fontTheme || shown.style.fontFamily != given.style.fontFamily)) {
        first.latin = shown.style.fontFamily;
      }
      const bool recoloured =
          shown.style.color != given.style.color || shown.style.colorTheme != given.style.colorTheme;
      if (!shown.colorUnstated && recoloured) {
        first.color = shown.style.colorTheme ? ink_color(*shown.style.colorTheme) : ink_color(shown.style.color);
      }
      if (t.levels.empty()) {
        if (first == drawingml::CharacterProperties{}) continue;
        t.levels.push_back(std::move(first));
      } else {
        t.levels.front() = std::move(first);
      }
    }
    auto out = copy_with(to->master_, templates_, color_map_);
    out->rebind(std::move(templates));
    return out;
  }

  // See read_layout_of.
  std::shared_ptr<const model::KindLooksSource> layout_of(std::string_view markup, const std::string& layout_id,
                                                          std::vector<model::Placeholder>& placeholders) const {
    if (!master_level_) return nullptr;
    auto doc = opc::parse_xml(markup);
    if (!doc.ok() || !doc->root_element().has_name(ns::kPresentationML, "sldLayout")) return nullptr;
    const opc::XmlNode tree = find_sp_tree(*doc);
    const std::vector<PlaceholderShape> shapes = read_placeholder_shapes(tree);
    std::optional<std::vector<size_t>> listed = shapes_of_list(shapes, placeholders);
    if (!listed) return nullptr;
    std::vector<size_t> template_of = std::move(*listed);
    std::vector<std::string> types;
    for (size_t i : template_of) types.push_back(shapes[i].type);
    const drawingml::ColorMap map = part_color_map(*doc, color_map_ ? *color_map_ : master_->color_map);
    ReadContext read = context();
    read.owner_id = layout_id;
    read.color_map = &map;
    LoadNotes notes;
    auto templates = std::make_shared<const std::vector<PlaceholderTemplate>>(
        placeholder_templates(read, tree, shapes, notes));
    std::optional<drawingml::ColorMap> own_map;
    if (map != master_->color_map) own_map = map;
    auto out = std::make_shared<LayoutKindLooks>(master_, std::move(templates), std::move(template_of),
                                                 std::move(types), std::vector<size_t>{}, std::move(own_map), layout_id,
                                                 false);
    out->theme_ = theme_;
    out->mapping_ = theme_ ? resolve_color_mapping(map) : mapping_;
    out->parsed_ = parsed_;
    for (size_t p = 0; p < placeholders.size(); ++p) {
      model::PlaceholderProvenance& provenance = *placeholders[p].provenance;
      provenance.passedOn = out->own_look(p);
      provenance.passedOnAs = model::PassedOnAs{out, p};
    }
    return out;
  }

  model::PassedOnLook made_look(const model::Placeholder& made, model::PlaceholderKind kind,
                                const model::ColorMapping& layout_map,
                                const std::optional<std::variant<model::ThemeColorRef, std::string>>& ink) const override {
    const std::string_view type = slide_type_of(kind);
    ReadContext read = context();
    const drawingml::ColorMap map = color_map_of(layout_map);
    read.color_map = &map;
    // The layout's placeholder binds to the master's of the slide's type, as a
    // slide's binding reads them. The geometry and fill it shows are the
    // master placeholder's, read under the theme as read: under another, a
    // fill written as a theme colour takes that colour's slot there.
    model::PassedOnLook look =
        look_bound_as(read, made_template(made, ink), &master_->templates, master_->styles, type);
    if (theme_ && look.drawn) follow_visual_theme(*look.drawn, theme_->colors, layout_map);
    return look;
  }

  model::PassedOnLook on_layout_map(std::optional<size_t> index, model::PlaceholderKind kind,
                                    const model::ColorMapping& layout_map) const override {
    ReadContext read = context();
    const drawingml::ColorMap map = color_map_of(layout_map);
    read.color_map = &map;
    if (!index) {
      const std::string_view type = slide_type_of(kind);
      return passed_on_look(read, {}, &style_for_type(master_->styles, type), type == "title");
    }
    if (*index >= template_of_.size()) return {};
    return look_as(read, (*templates_)[template_of_[*index]], types_[*index]);
  }

 private:
  static std::string_view slide_type_of(model::PlaceholderKind kind) {
    for (std::string_view type : kSlideTypes) {
      if (placeholder_kind_from_type(type) == kind) return type;
    }
    return "body";
  }

  // A colour as a part states it: a theme colour by its scheme name (else
  // its slot) with its modifiers, any other as its hexadecimal value.
  static drawingml::Color ink_color(const std::variant<model::ThemeColorRef, std::string>& ink) {
    drawingml::Color color;
    if (const auto* ref = std::get_if<model::ThemeColorRef>(&ink)) {
      color.base = drawingml::SchemeBase{ref->scheme ? *ref->scheme : ref->slot};
      for (const model::ColorOp& op : ref->ops) color.modifiers.push_back({op.op, op.value});
      return color;
    }
    const std::string& text = std::get<std::string>(ink);
    color.base = drawingml::RgbBase{normalize_hex_color(text).value_or(text)};
    return color;
  }

  // A placeholder made here as the saved part states it: its box, anchor and
  // first level (size and alignment the placeholder's own, with that level's
  // bold, italic, capitals, underline and typeface, and the colour given);
  // no geometry or fill.
  static PlaceholderTemplate made_template(const model::Placeholder& made,
                                           const std::optional<std::variant<model::ThemeColorRef, std::string>>& ink) {
    PlaceholderTemplate t;
    t.transform = made.transform;
    drawingml::CharacterProperties first;
    for (const model::LevelStyle& level : made.levels) {
      if (level.level != 0) continue;
      first = level_letter_properties(level);
      if (first.underline) first.underline_style = *first.underline ? "sng" : "none";
    }
    first.size = made.fontSize;
    if (ink) first.color = ink_color(*ink);
    t.levels.push_back(std::move(first));
    t.anchor = made.anchor;
    t.align = made.align;
    if (made.idx != 0) t.idx = made.idx;
    if (made.kind) t.type = std::string(slide_type_of(*made.kind));
    return t;
  }

  // A size, alignment or anchor that changed from `before` to `now`, stated
  // in the template as the part's saved markup states it: the first level's
  // size and alignment, the body's anchor; none states nothing.
  static void restate(PlaceholderTemplate& t, const model::Placeholder& before, const model::Placeholder& now) {
    if (before.fontSize != now.fontSize) {
      if (t.levels.empty()) t.levels.resize(1);
      t.levels.front().size = now.fontSize;
    }
    if (before.align != now.align) t.align = now.align;
    if (before.anchor != now.anchor) t.anchor = now.anchor;
    // A new box: a preset outline drawn for the old one (with no adjust
    // values of its own) is drawn for it, as a read of the part draws it.
    if (before.transform != now.transform && before.transform && now.transform && t.transform &&
        *t.transform == *before.transform &&
        drawingml::is_plain_preset_outline(t.preset, t.paths, before.transform->width, before.transform->height)) {
      t.paths = drawingml::preset_outline(t.preset, {}, now.transform->width, now.transform->height).paths;
      t.transform = now.transform;
    }
  }

  // Works its looks out from `templates` in place of those it was made
  // with; a master's placeholders are what its layouts bind to as well.
  void rebind(std::vector<PlaceholderTemplate> templates) {
    if (master_level_) {
      auto inputs = std::make_shared<MasterKindInputs>(*master_);
      inputs->templates = std::move(templates);
      master_ = inputs;
      templates_ = {master_, &master_->templates};
    } else {
      templates_ = std::make_shared<const std::vector<PlaceholderTemplate>>(std::move(templates));
    }
  }

  // The same source over the inputs and colour map given, under the same
  // theme and map (which `under` replaces).
  std::shared_ptr<LayoutKindLooks> copy_with(std::shared_ptr<const MasterKindInputs> master,
                                             std::shared_ptr<const std::vector<PlaceholderTemplate>> templates,
                                             std::optional<drawingml::ColorMap> color_map) const {
    auto out = std::make_shared<LayoutKindLooks>(std::move(master), std::move(templates), template_of_, types_,
                                                 held_of_, std::move(color_map), owner_id_, master_level_);
    out->theme_ = theme_;
    out->mapping_ = mapping_;
    out->parsed_ = parsed_;
    return out;
  }

  ReadContext context() const {
    ReadContext context;
    context.owner_id = owner_id_;
    context.theme = parsed_ ? parsed_.get() : &master_->theme;
    context.theme_colors = parsed_ ? &theme_->colors : &master_->theme.colors;
    context.color_map = color_map_ ? &*color_map_ : &master_->color_map;
    return context;
  }

  // What `bound` passes on to a slide placeholder of `type`. The fills of the
  // placeholders were read under the theme as read: under another, a fill
  // written as a theme colour takes that colour's slot there.
  model::PassedOnLook look_as(const ReadContext& context, const PlaceholderTemplate& bound,
                              std::string_view type) const {
    model::PassedOnLook look =
        look_bound_as(context, bound, master_level_ ? nullptr : &master_->templates, master_->styles, type);
    if (theme_ && look.drawn) follow_visual_theme(*look.drawn, theme_->colors, mapping_);
    return look;
  }

  void work_out_own() const {
    const ReadContext read = context();
    own_.reserve(template_of_.size());
    for (size_t p = 0; p < template_of_.size(); ++p) {
      own_.push_back(look_as(read, (*templates_)[template_of_[p]], types_[p]));
    }
  }

  void work_out_text_styles() const {
    if (!master_level_) return;
    const ReadContext read = context();
    for (std::string_view type : kSlideTypes) {
      text_styles_.emplace_back(*placeholder_kind_from_type(type),
                                passed_on_look(read, {}, &style_for_type(master_->styles, type), type == "title"));
    }
  }

  void work_out() const {
    looks_.resize(template_of_.size());
    if (master_level_) return;
    const ReadContext read = context();
    for (size_t p = 0; p < template_of_.size(); ++p) {
      const PlaceholderTemplate& bound = (*templates_)[template_of_[p]];
      const model::PassedOnLook& own = own_look(p);
      for (std::string_view other : kSlideTypes) {
        if (other == types_[p]) continue;
        model::PassedOnLook look = look_as(read, bound, other);
        if (look == own) continue;
        looks_[p].emplace_back(*placeholder_kind_from_type(other), std::move(look));
      }
    }
  }

  void work_out_held() const {
    const ReadContext read = context();
    held_looks_.resize(held_of_.size());
    for (size_t h = 0; h < held_of_.size(); ++h) {
      // A shape of the idx with no template (not a p:sp) passes nothing on.
      if (held_of_[h] >= templates_->size()) continue;
      for (std::string_view type : kSlideTypes) {
        held_looks_[h].emplace_back(*placeholder_kind_from_type(type), look_as(read, (*templates_)[held_of_[h]], type));
      }
    }
  }

  std::shared_ptr<const MasterKindInputs> master_;
  std::shared_ptr<const std::vector<PlaceholderTemplate>> templates_;
  std::vector<size_t> template_of_;
  std::vector<std::string> types_;
  std::vector<size_t> held_of_;
  // The layout's own colour map, where it is not the master's.
  std::optional<drawingml::ColorMap> color_map_;
  std::string owner_id_;
  bool master_level_ = false;
  // The theme a theme-wide edit gave, in place of the master's as read.
  std::shared_ptr<const model::Theme> theme_;
  model::ColorMapping mapping_;
  std::shared_ptr<const drawingml::ParsedTheme> parsed_;
  mutable std::once_flag once_;
  mutable std::vector<model::KindLooks> looks_;
  mutable std::once_flag own_once_;
  mutable std::vector<model::PassedOnLook> own_;
  mutable std::once_flag styles_once_;
  mutable model::KindLooks text_styles_;
  mutable std::once_flag held_once_;
  mutable std::vector<model::KindLooks> held_looks_;
};

// Gives the placeholders that attach_passed_on_looks gave a look (one per
// entry of `template_of`, in order) and a layout's held shapes (one per entry
// of `held_of`) one source of what they pass on. Answers the source, made
// even where no placeholder has a look: a master's holds what its text styles
// pass on.
std::shared_ptr<const model::KindLooksSource> attach_looks_source(
    std::vector<model::Placeholder>& placeholders, std::vector<model::HeldPlaceholder>& held,
    const std::vector<PlaceholderShape>& shapes, std::vector<size_t> template_of, std::vector<size_t> held_of,
    std::shared_ptr<const MasterKindInputs> master, std::shared_ptr<const std::vector<PlaceholderTemplate>> templates,
    const drawingml::ColorMap& color_map, const std::string& owner_id, bool master_level) {
  const size_t count = template_of.size();
  const size_t held_count = held_of.size();
  if (count == 0 && held_count == 0 && !master_level) return nullptr;
  std::vector<std::string> types;
  types.reserve(count);
  for (size_t i : template_of) types.push_back(shapes[i].type);
  std::optional<drawingml::ColorMap> own_map;
  if (color_map != master->color_map) own_map = color_map;
  auto source = std::make_shared<const LayoutKindLooks>(std::move(master), std::move(templates), std::move(template_of),
                                                        std::move(types), std::move(held_of), std::move(own_map),
                                                        owner_id, master_level);
  for (size_t p = 0; p < count; ++p) {
    placeholders[p].provenance->passedOnAs.source = source;
    placeholders[p].provenance->passedOnAs.index = p;
  }
  for (size_t h = 0; h < held_count && h < held.size(); ++h) {
    held[h].passedOnAs.source = source;
    held[h].passedOnAs.index = count + h;
  }
  return source;
}

// The layout relationships of a master in reading order: those listed in
// p:sldLayoutIdLst in list order, then the others in relationship order.
std::vector<const opc::Relationship*> ordered_layouts(opc::XmlNode root, const std::vector<opc::Relationship>& rels) {
  std::vector<std::string_view> listed;
  opc::XmlNode list = opc::find_child(root, ns::kPresentationML, "sldLayoutIdLst");
  for (opc::XmlNode id : list.element_children()) {
    if (!id.has_name(ns::kPresentationML, "sldLayoutId")) continue;
    if (auto rid = id.attribute(ns::kRelationships, "id")) listed.push_back(*rid);
  }
  std::vector<const opc::Relationship*> out;
  for (const opc::Relationship& r : rels) {
    if (text::ends_with(r.type, "/slideLayout")) out.push_back(&r);
  }
  // The first position of each Id in the list.
  std::unordered_map<std::string_view, size_t> position;
  for (size_t i = 0; i < listed.size(); ++i) position.emplace(listed[i], i);
  auto rank = [&](const opc::Relationship* r) {
    auto it = position.find(r->id);
    return it == position.end() ? listed.size() : it->second;
  };
  std::stable_sort(out.begin(), out.end(),
                   [&](const opc::Relationship* a, const opc::Relationship* b) { return rank(a) < rank(b); });
  return out;
}

// Reads one layout of the master; a layout that cannot be read is skipped with
// a note, so one broken layout does not cost the deck.
void read_layout(ReadState& state, const MasterEntry& master, const opc::Relationship& rel,
                 const ThemeCacheEntry& theme, std::vector<std::unique_ptr<LayoutEntry>>& out) {
  const std::string& master_id = master.master.id;
  if (rel.target_mode != opc::TargetMode::Internal) {
    record_fallback_note(state.notes, master_id, "layout-outside-package", rel.id);
    return;
  }
  // A layout that a relationship reaches again is the layout read already.
  if (!state.layouts_reached.insert(rel.target).second) {
    record_fidelity_note(state.notes, master_id, "layout-part-shared", rel.target);
    return;
  }
  auto doc = read_part_xml(state.package, rel.target);
  auto rels = relationships_of(state.package, rel.target);
  if (!doc.ok() || !rels.ok()) {
    record_fallback_note(state.notes, master_id, "layout-unreadable", rel.target);
    return;
  }
  auto entry = std::make_unique<LayoutEntry>();
  entry->part_name = rel.target;
  entry->master_index = state.masters.size();
  entry->color_map = part_color_map(*doc, master.color_map);
  model::Layout& layout = entry->layout;
  layout.id = part_base_name(rel.target);
  opc::XmlNode tree = find_sp_tree(*doc);
  entry->placeholder_shapes = read_placeholder_shapes(tree);

  BackgroundContext bg{&theme.parsed, &entry->color_map, &*rels, &theme.relationships};
  ParsedBackground background = read_background(*doc, bg, layout.id, state.notes);
  layout.background = background.color;
  layout.provenance->backgroundTheme = background.colorTheme;
  if (auto reference = background_reference(*doc)) layout.provenance->backgroundRef = std::move(reference);
  layout.backgroundGradient = background.gradient;
  layout.backgroundPicture = background.picture;
  entry->background_approximated = background.unresolved;

  ReadContext context = shape_context(state, layout.id, theme, master.theme_part, entry->color_map, *rels);
  context.master = &master;
  entry->templates = std::make_shared<const std::vector<PlaceholderTemplate>>(
      placeholder_templates(context, tree, entry->placeholder_shapes, state.notes));
  layout.elements = read_non_placeholder_elements(context, *doc, state.notes);
  layout.placeholders =
      layout_placeholders_to_model(entry->placeholder_shapes, master.placeholder_shapes, master.styles);
  std::vector<size_t> held_of;
  for (const PlaceholderShape& shape : entry->placeholder_shapes) {
    if (!shape.idx || *shape.idx == 0) continue;
    const bool listed = std::any_of(layout.placeholders.begin(), layout.placeholders.end(),
                                    [&](const model::Placeholder& p) { return p.idx == *shape.idx; });
    if (listed) continue;
    model::HeldPlaceholder held{*shape.idx, shape.transform, {}, {}, {}};
    // Its levels and what it passes on, as a read binds a placeholder of its
    // idx: to the first shape of the idx that has a template.
    const auto first = std::find_if(entry->templates->begin(), entry->templates->end(),
                                    [&](const PlaceholderTemplate& t) { return t.idx == shape.idx; });
    const size_t at = static_cast<size_t>(first - entry->templates->begin());
    held_of.push_back(at);
    if (at < entry->placeholder_shapes.size()) {
      held.levels = prune_placeholder_levels(entry->placeholder_shapes[at].levels);
      held.directions = entry->placeholder_shapes[at].run_defaults.directions;
      held.aligns = entry->placeholder_shapes[at].run_defaults.aligns;
    }
    layout.provenance->held.push_back(std::move(held));
  }
  std::vector<size_t> template_of = attach_passed_on_looks(context, entry->placeholder_shapes, *entry->templates,
                                                           &master.templates, master.styles, layout.placeholders);
  attach_looks_source(layout.placeholders, layout.provenance->held, entry->placeholder_shapes, std::move(template_of),
                      std::move(held_of), master.kind_inputs, entry->templates, entry->color_map, layout.id, false);
  layout.colorMap = read_color_map_override(*doc);
  layout.name = read_csld_name(*doc).value_or(layout.id);
  layout.masterId = master_id;
  if (auto type = doc->root_element().attribute("type")) layout.layoutType = std::string(*type);
  layout.hidesMasterShapes = !switch_attribute(doc->root_element(), "showMasterSp");
  out.push_back(std::move(entry));
  state.add_part_kind("layout");
}

}  // namespace

std::shared_ptr<const model::KindLooksSource> read_master_of(std::string_view markup, std::string_view theme_markup,
                                                             const std::string& master_id,
                                                             std::vector<model::Placeholder>& placeholders) {
  auto parsed = drawingml::parse_theme(theme_markup);
  auto doc = opc::parse_xml(markup);
  if (!parsed.ok() || !doc.ok() || !doc->root_element().has_name(ns::kPresentationML, "sldMaster")) return nullptr;
  const opc::XmlNode root = doc->root_element();
  const opc::XmlNode tree = find_sp_tree(*doc);
  if (!tree) return nullptr;
  const std::vector<PlaceholderShape> shapes = read_placeholder_shapes(tree);
  if (!shapes_of_list(shapes, placeholders)) return nullptr;
  const opc::XmlNode clr_map = opc::find_child(root, ns::kPresentationML, "clrMap");
  auto inputs = std::make_shared<MasterKindInputs>();
  inputs->theme = std::move(parsed).value();
  inputs->color_map = clr_map ? drawingml::read_color_map(clr_map) : drawingml::default_color_map();
  model::MasterTextStyles levels;
  inputs->styles = read_master_styles(root, levels);
  // The master's own part is read as a package's first master is, in the
  // theme it names; its shapes need no relationships to pass a look on.
  ReadContext context;
  context.owner_id = master_id;
  context.theme = &inputs->theme;
  context.theme_colors = &inputs->theme.colors;
  context.main_theme_colors = &inputs->theme.colors;
  context.color_map = &inputs->color_map;
  context.uses_main_theme = true;
  LoadNotes notes;
  inputs->templates = placeholder_templates(context, tree, shapes, notes);
  std::vector<size_t> template_of =
      attach_passed_on_looks(context, shapes, inputs->templates, nullptr, inputs->styles, placeholders, false);
  std::shared_ptr<const MasterKindInputs> master = inputs;
  std::vector<model::HeldPlaceholder> no_held;
  return attach_looks_source(placeholders, no_held, shapes, std::move(template_of), {}, master,
                             {master, &master->templates}, master->color_map, master_id, true);
}

std::shared_ptr<const model::KindLooksSource> read_layout_of(const model::KindLooksSource& master,
                                                             std::string_view markup, const std::string& layout_id,
                                                             std::vector<model::Placeholder>& placeholders) {
  const auto* source = dynamic_cast<const LayoutKindLooks*>(&master);
  return source != nullptr ? source->layout_of(markup, layout_id, placeholders) : nullptr;
}

void ReadState::add_part_kind(std::string_view kind) {
  if (std::find(parts.begin(), parts.end(), kind) == parts.end()) parts.emplace_back(kind);
}

std::optional<std::string> relationship_target_in_list(const std::vector<opc::Relationship>& list,
                                                       std::string_view type_suffix) {
  for (const opc::Relationship& r : list) {
    if (r.target_mode == opc::TargetMode::Internal && text::ends_with(r.type, type_suffix)) return r.target;
  }
  return std::nullopt;
}

model::MasterTextStyles resolve_level_fonts(model::MasterTextStyles styles, std::string_view major,
                                            std::string_view minor) {
  for (auto* list : {&styles.title, &styles.body, &styles.other}) {
    for (model::LevelStyle& level : *list) {
      if (!level.font || level.font->size() < 3) continue;
      level.provenance->fontTheme = theme_font_of(*level.font);
      if (text::starts_with(*level.font, "+mj")) {
        level.font = std::string(major);
      } else if (text::starts_with(*level.font, "+mn")) {
        level.font = std::string(minor);
      }
    }
  }
  return styles;
}

ReadResult<void> read_master_entry(ReadState& state, std::string_view master_part) {
  const std::string master_name(master_part);
  auto doc = read_part_xml(state.package, master_name);
  if (!doc.ok()) return err(std::move(doc).error());
  auto rels = relationships_of(state.package, master_name);
  if (!rels.ok()) return err(std::move(rels).error());
  std::optional<std::string> theme_part = relationship_target_in_list(*rels, "/theme");
  if (!theme_part) return err(ReadError::not_presentation(fill("у {} нет темы", master_name)));
  if (auto cached = cache_theme(state, *theme_part); !cached.ok()) return err(std::move(cached).error());
  const ThemeCacheEntry& theme = *state.themes.at(*theme_part);

  auto entry = std::make_unique<MasterEntry>();
  entry->theme_part = *theme_part;
  model::Master& master = entry->master;
  master.id = part_base_name(master_name);
  opc::XmlNode root = doc->root_element();

  if (opc::XmlNode clr_map = opc::find_child(root, ns::kPresentationML, "clrMap")) {
    entry->color_map = drawingml::read_color_map(clr_map);
  } else {
    record_fidelity_note(state.notes, master.id, "color-map-default", "");
    entry->color_map = drawingml::default_color_map();
  }
  opc::XmlNode tree = find_sp_tree(*doc);
  if (!tree) return err(ReadError::not_presentation(fill("у {} нет p:spTree", master_name)));
  model::MasterTextStyles levels;
  entry->styles = read_master_styles(root, levels);
  if (!entry->styles.title.directions.empty() || !entry->styles.body.directions.empty() ||
      !entry->styles.other.directions.empty()) {
    master.provenance->titleDirections = entry->styles.title.directions;
    master.provenance->bodyDirections = entry->styles.body.directions;
    master.provenance->otherDirections = entry->styles.other.directions;
  }
  if (!entry->styles.title.aligns.empty() || !entry->styles.body.aligns.empty() ||
      !entry->styles.other.aligns.empty()) {
    master.provenance->titleAligns = entry->styles.title.aligns;
    master.provenance->bodyAligns = entry->styles.body.aligns;
    master.provenance->otherAligns = entry->styles.other.aligns;
  }
  if (state.masters.empty() && state.first_theme_part.empty()) state.first_theme_part = *theme_part;

  ReadContext context = shape_context(state, master.id, theme, *theme_part, entry->color_map, *rels);
  entry->placeholder_shapes = read_placeholder_shapes(tree);
  entry->templates = placeholder_templates(context, tree, entry->placeholder_shapes, state.notes);
  master.elements = read_non_placeholder_elements(context, *doc, state.notes);

  // A master background of a plain theme colour stays that theme slot, so it
  // follows the theme as the file does.
  BackgroundColorOutcome outcome = read_background_color(*doc, theme.parsed, entry->color_map, true);
  const std::string& lt1 = theme.parsed.colors.lt1;
  if (const auto* plain = std::get_if<BackgroundColor>(&outcome)) {
    if (plain->color) {
      master.background = *plain->color;
      master.provenance->backgroundTheme = background_theme_link(*doc, theme.parsed, entry->color_map, plain->color);
    } else {
      record_fidelity_note(state.notes, master.id, "background-none", "");
      master.background = lt1;
    }
  } else if (const auto* unresolved = std::get_if<BackgroundUnresolved>(&outcome)) {
    BackgroundContext bg{&theme.parsed, &entry->color_map, &*rels, &theme.relationships};
    ParsedBackground background = read_background(*doc, bg, master.id, state.notes);
    if (background.unresolved || (!background.gradient && !background.picture)) {
      record_fidelity_note(state.notes, master.id, "background-" + unresolved->code, "");
      master.background = lt1;
    } else {
      master.background = background.color.value_or(lt1);
      master.provenance->backgroundTheme = background.colorTheme;
      master.backgroundGradient = std::move(background.gradient);
      master.backgroundPicture = std::move(background.picture);
    }
  } else {
    master.background = "#FFFFFF";
  }

  if (auto reference = background_reference(*doc)) master.provenance->backgroundRef = std::move(reference);
  master.colorMap = resolve_color_mapping(entry->color_map);
  master.name = read_csld_name(*doc).value_or(master.id);
  master.themeId = part_base_name(*theme_part);
  master.placeholders = master_placeholders_to_model(entry->placeholder_shapes, entry->styles);
  std::vector<size_t> template_of = attach_passed_on_looks(context, entry->placeholder_shapes, entry->templates,
                                                           nullptr, entry->styles, master.placeholders);
  master.textStyles = resolve_level_fonts(std::move(levels), theme.parsed.fonts.major, theme.parsed.fonts.minor);
  master.preserve = opc::bool_attribute(root, "preserve");
  state.add_part_kind("master");

  std::vector<std::unique_ptr<LayoutEntry>> layouts;
  entry->kind_inputs = std::make_shared<const MasterKindInputs>(
      MasterKindInputs{entry->templates, entry->styles, theme.parsed, entry->color_map});
  // The master's placeholders, for working out again what they pass on under
  // another theme; and what a slide placeholder bound to no placeholder shape
  // shows, the master's text style of its kind alone, worked out on first ask.
  std::vector<model::HeldPlaceholder> no_held;
  master.provenance->textStyleLooks.source = attach_looks_source(
      master.placeholders, no_held, entry->placeholder_shapes, std::move(template_of), {}, entry->kind_inputs,
      {entry->kind_inputs, &entry->kind_inputs->templates}, entry->color_map, master.id, true);
  for (const opc::Relationship* rel : ordered_layouts(root, *rels)) read_layout(state, *entry, *rel, theme, layouts);

  state.masters.push_back(std::move(entry));
  for (auto& layout : layouts) {
    state.layout_index[layout->part_name] = state.layouts.size();
    state.layouts.push_back(std::move(layout));
  }
  return {};
}

PlaceholderSources placeholder_sources(const ReadContext& context) {
  PlaceholderSources sources;
  if (context.layout) sources.layout = context.layout->templates.get();
  if (context.master) {
    sources.master = &context.master->templates;
    sources.title_style = &context.master->styles.title;
    sources.body_style = &context.master->styles.body;
    sources.other_style = &context.master->styles.other;
  }
  return sources;
}

std::vector<model::Theme> build_master_themes(const ReadState& state) {
  std::vector<model::Theme> out;
  for (const auto& entry : state.masters) {
    if (entry->theme_part == state.first_theme_part) continue;
    bool seen = std::any_of(out.begin(), out.end(),
                            [&](const model::Theme& t) { return t.id == entry->master.themeId; });
    if (seen) continue;
    const ThemeCacheEntry& theme = *state.themes.at(entry->theme_part);
    out.push_back(theme_from_parsed(entry->theme_part, theme.parsed, theme.document));
  }
  return out;
}

}  // namespace slides::pptx
