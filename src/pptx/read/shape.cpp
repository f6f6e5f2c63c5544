#include "pptx/read/shape.h"

#include <algorithm>
#include <initializer_list>

#include "drawingml/character.h"
#include "drawingml/fill.h"
#include "drawingml/geometry_read.h"
#include "drawingml/preset_geometry.h"
#include "pptx/read/body_props.h"
#include "pptx/read/hyperlink.h"
#include "pptx/read/level_looks.h"
#include "pptx/read/list_style.h"
#include "pptx/read/node_helpers.h"
#include "pptx/read/nv_props.h"
#include "pptx/read/paragraph_props.h"
#include "pptx/read/placeholders.h"
#include "pptx/read/run_props.h"
#include "pptx/read/shape_fill.h"
#include "pptx/read/shape_text_defaults.h"
#include "pptx/read/shape_tree_parts.h"
#include "pptx/read/style_sources.h"
#include "pptx/read/text_body.h"
#include "pptx/read/text_levels.h"
#include "pptx/read/text_style.h"

namespace slides::pptx {

namespace {

// What each level of a text draws for a run that states nothing of its own:
// context_level_looks over the text's own looks, what `bound` states and the
// default text style's looks. The looks of a chain are the read's to work out
// once (its memo, where it keeps one), and a text whose own markup states
// nothing draws them as they are.
const model::LevelLooks& drawn_looks(const ReadContext& context, const model::LevelLooks& own,
                                     std::span<const LevelList> bound, bool major, model::LevelLooks& worked_out) {
  static const model::LevelLooks kNone;
  const LevelLooksIn& in = context.level_looks;
  if (in.memo != nullptr) {
    if (own.empty()) return in.memo->drawn(in.context, context, bound, major);
    worked_out = context_level_looks({&own, bound.empty() ? &kNone : &in.memo->stated(in.context, context, bound),
                                      &in.memo->beneath(in.context, context)},
                                     context, major);
    return worked_out;
  }
  const model::LevelLooks binding = bound.empty() ? model::LevelLooks{} : stated_level_looks(context, bound);
  const model::LevelLooks beneath = default_level_looks(context);
  worked_out = context_level_looks({&own, &binding, &beneath}, context, major);
  return worked_out;
}

using drawingml::CharacterProperties;

model::Transform transform_of(const opc::Xfrm& x) { return model::Transform{x.x, x.y, x.cx, x.cy, x.rotation}; }

// What every road reads before the road is chosen.
struct Common {
  CommonNonVisual nv;
  opc::XmlNode sp_pr, style, body;
  std::optional<opc::Xfrm> own;  // mapped through the group's transform
  bool lock_aspect = false;
  std::optional<model::Hyperlink> link;
  std::string text;
  drawingml::RunPropertiesSummary uniform;
  // Whether the body's runs and fields show more than one size, typeface or
  // colour, read in the walk that reads `uniform`.
  drawingml::RunLooksDisagreement disagreement;
};

// The text rectangle as shares of the box, for preset geometries only.
std::optional<model::TextRect> text_rect_of(opc::XmlNode sp_pr, const std::string& preset,
                                            const std::vector<model::ShapeAdjust>& adjust,
                                            const model::Transform& box) {
  if (!sp_pr || preset.empty() || drawingml::has_custom_geometry(sp_pr)) return std::nullopt;
  return drawingml::preset_box_text_rect(preset, adjust, box.width, box.height);
}

// What a placeholder's markup states of its frame: the body properties its
// a:bodyPr gives (the rest it takes from its binding) and whether it draws a
// geometry or fill of its own (or none) in place of its binding's.
void take_stated_frame(const BodyProperties& own, bool drawn, model::StatedLooks& out) {
  using L = model::TextLook;
  out.frameKnown = true;
  out.set(L::InsetLeft, own.left.has_value());
  out.set(L::InsetTop, own.top.has_value());
  out.set(L::InsetRight, own.right.has_value());
  out.set(L::InsetBottom, own.bottom.has_value());
  out.set(L::ColumnCount, own.column_count.has_value());
  out.set(L::ColumnSpacing, own.column_spacing.has_value());
  out.set(L::Vertical, own.vertical.has_value());
  out.set(L::Wrap, own.wrap.has_value());
  out.set(L::Autofit, own.autofit.has_value());
  out.set(L::Drawn, drawn);
}

// Whether the element's markup states a colour of its own for its fill
// (`fill`) or its outline other than the one its style reference names: a
// colour value, or a theme colour that is not the reference's (tx1 darkened
// where the reference names dk1 darkened: the two draw alike under one colour
// map, and part under another).
bool states_own_colour(opc::XmlNode sp_pr, bool fill, const std::optional<drawingml::Color>& reference) {
  const opc::XmlNode holder = fill ? group_fill_source(sp_pr) : opc::find_child(sp_pr, opc::ns::kDrawingML, "ln");
  const opc::XmlNode solid = drawingml::first_fill_child(holder);
  if (!solid.has_name(opc::ns::kDrawingML, "solidFill")) return false;
  const opc::XmlNode color = solid.first_element_child();
  if (!color) return false;
  if (!color.has_name(opc::ns::kDrawingML, "schemeClr")) return true;
  // An opacity is the element's own (its fill or line alpha) beside the
  // colour the reference names.
  return !reference ||
         !(drawingml::split_alpha(drawingml::read_color(color)).color == drawingml::split_alpha(*reference).color);
}

// fillTheme and lineTheme: the style references' colours, kept only when they
// reproduce the element's own colours and the element states no other colour
// of its own there (LibreOffice writes the colour a reference gives beside it,
// which paints the element whatever theme comes); then the hidden links of the
// colours the element's own fill and outline were written as.
template <class E>
void theme_refs(const ReadContext& context, const Common& c, E& e) {
  const std::optional<std::string> line = e.line ? e.line->color : std::nullopt;
  opc::XmlNode fill_ref = opc::find_child(c.style, opc::ns::kDrawingML, "fillRef");
  if (fill_ref) {
    const std::optional<drawingml::Color> named = drawingml::read_style_ref(fill_ref).color;
    if (!states_own_colour(c.sp_pr, true, named)) e.fillTheme = theme_color_of(context, named, e.fill);
  }
  opc::XmlNode line_ref = opc::find_child(c.style, opc::ns::kDrawingML, "lnRef");
  if (line_ref) {
    const std::optional<drawingml::Color> named = drawingml::read_style_ref(line_ref).color;
    if (!states_own_colour(c.sp_pr, false, named)) e.lineTheme = theme_color_of(context, named, line);
  }
  record_own_theme_colors(context, c.sp_pr, c.style, e.fill, line, e.fillTheme.has_value(), e.lineTheme.has_value(),
                          e.provenance->themeLooks);
}

CharacterProperties font_ref_of(opc::XmlNode style) {
  opc::XmlNode ref = opc::find_child(style, opc::ns::kDrawingML, "fontRef");
  return ref ? drawingml::read_font_ref(ref) : CharacterProperties{};
}

void text_notes(const ReadContext& context, const Common& c, LoadNotes& notes) {
  if (c.own && (c.own->flip_h || c.own->flip_v)) record_fidelity_note(notes, context.owner_id, "flip", c.nv.name);
  if (c.uniform.has_outline && c.uniform.outline_mixed) {
    record_fidelity_note(notes, context.owner_id, "text-outline-run", c.nv.name);
  }
}

void apply_outline(const OutlineReading& outline, std::optional<model::ShapeLine>& line,
                   std::optional<int64_t>& line_alpha, std::optional<model::ShapeGradient>& gradient) {
  line = outline.line;
  gradient = outline.gradient;
  if (outline.alpha && line && line->color) line_alpha = outline.alpha;
}

void apply_fill(ShapeFillReading fill, model::TextElement& e) {
  e.fill = std::move(fill.fill);
  if (e.fill) e.fillAlpha = fill.fillAlpha;
  e.gradient = std::move(fill.gradient);
  e.pictureFill = std::move(fill.pictureFill);
}

// The list levels (bit i for level i) at which a text's paragraphs that
// state no direction draw right to left: at each level, the direction of the
// nearest of its lists that states one.
uint16_t drawn_right_to_left(std::initializer_list<model::LevelDirections> nearest_first) {
  model::LevelDirections out;
  for (const model::LevelDirections& list : nearest_first) out = out.over(list);
  return out.rightToLeft;
}

// The fields the text roads share: identity, flags, link and text.
model::TextElement text_element_base(const Common& c, const std::optional<std::string>& group_id) {
  model::TextElement e;
  e.id = c.nv.id;
  e.link = c.link;
  e.text = c.text;
  e.groupId = group_id;
  e.altText = c.nv.altText;
  e.decorative = c.nv.decorative;
  e.hidden = c.nv.hidden;
  e.noSelect = c.nv.noSelect;
  e.lockAspect = c.lock_aspect;
  return e;
}

// The text and runs a record of the sizes and typefaces runs state is valid for.
void record_stated_run_looks_as_read(model::TextElement& e) {
  if (std::as_const(e.provenance)->stated.runLooks.ranges.empty()) return;
  e.provenance->stated.runLooks.text = e.text;
  e.provenance->stated.runLooks.runs = e.runs;
}

// Which line feeds of the text as read are line breaks within a paragraph,
// for the edits that join or split paragraphs beside them, and which
// paragraphs state their direction, for the edits that change their level and
// the bindings that change theirs.
void keep_paragraph_bytes_as_read(model::TextElement& e, opc::XmlNode body) {
  ReadParagraphBytes read = read_paragraph_bytes(body);
  // A text of as many line feeds as it has paragraph breaks has no line break.
  const size_t feeds = static_cast<size_t>(std::count(e.text.begin(), e.text.end(), '\n'));
  if (feeds + 1 != read.paragraphs && !read.lineBreaks.empty()) {
    e.provenance->origins->lineBreaks = std::move(read.lineBreaks);
  }
  // Paragraphs that do not add up to the text state nothing of where they stand.
  if (read.size == e.text.size() && !read.statedDirections.empty()) {
    e.provenance->origins->statedDirections = std::move(read.statedDirections);
  }
  if (read.size == e.text.size() && !read.statedAligns.empty()) {
    e.provenance->origins->statedAligns = std::move(read.statedAligns);
  }
}

void read_text_box(const ReadContext& context, const Common& c, const std::optional<std::string>& group_id,
                   std::vector<model::Element>& out, LoadNotes& notes) {
  model::TextElement e = text_element_base(c, group_id);
  if (c.own) e.transform = transform_of(*c.own);
  text_notes(context, c, notes);
  const OutlineReading outline = read_outline(context, c.sp_pr, c.style, c.nv.name, notes);
  apply_outline(outline, e.line, e.lineAlpha, e.lineGradient);

  const std::vector<CharacterProperties> own_levels =
      read_level_run_defaults(opc::find_child(c.body, opc::ns::kDrawingML, "lstStyle"));
  const CharacterProperties font_ref = font_ref_of(c.style);
  std::vector<const CharacterProperties*> chain{&c.uniform.first, &own_levels[0], &font_ref};
  if (context.default_text_style && !context.default_text_style->levels.empty()) {
    chain.push_back(&context.default_text_style->levels[0]);
  }
  // What the text's own markup states, recorded as it is read.
  model::StatedText& stated = e.provenance->stated;
  std::optional<model::ThemeColorRef> text_outline;
  bool color_by_value = false;
  e.style = read_text_style(context, c.body, chain, 3, false, false, c.nv.name, notes, false, stated, text_outline,
                            &color_by_value, &c.disagreement);
  stated.looks = stated_letter_looks(c.body, e.style);

  // The body's own list style over the presentation's default text style.
  std::vector<LevelList> lists{&own_levels};
  if (context.default_text_style) lists.push_back(&context.default_text_style->levels);
  stated.levelFlags = level_flag_runs(lists);
  InheritedRuns run_defaults = read_paragraph_run_defaults(context, c.body, lists, e.id, notes);
  stated.ownLevels = own_level_looks(context, own_levels, font_ref);
  if (c.body) {
    model::LevelLooks worked_out;
    take_level_looks(c.body, drawn_looks(context, stated.ownLevels, {}, false, worked_out),
                     stated.ownLevels, e.style, run_defaults);
    e.runs = read_text_runs(context, c.body, e.text, &e.style, run_defaults, &e.provenance->runsApart,
                            &stated.runLooks.ranges, false, color_by_value);
    record_stated_run_looks_as_read(e);
    keep_paragraph_bytes_as_read(e, c.body);
  }

  // Its own list style's directions over the presentation's default text style's.
  stated.ownDirections = read_level_directions(opc::find_child(c.body, opc::ns::kDrawingML, "lstStyle"));
  const uint16_t right_to_left = drawn_right_to_left(
      {stated.ownDirections,
       context.default_text_style ? context.default_text_style->directions : model::LevelDirections{}});
  // So are its levels' alignments.
  stated.ownAligns = read_level_aligns(opc::find_child(c.body, opc::ns::kDrawingML, "lstStyle"));
  const model::LevelAligns level_aligns = stated.ownAligns.over(
      context.default_text_style ? context.default_text_style->aligns : model::LevelAligns{});
  AnchorAndParagraphs text =
      read_text_anchor_and_paragraphs(c.body, e.text, context.default_align, right_to_left, &level_aligns);
  e.anchor = text.anchor;
  e.align = text.align;
  e.paragraphs = std::move(text.paragraphs);

  ShapeFillReading fill = read_text_element_fill(context, c.sp_pr, c.style, c.nv.name, notes);
  e.provenance->themeLooks = theme_look_sources(&fill, outline, effect_style_source(c.sp_pr, c.style));
  e.provenance->themeLooks.textOutline = text_outline;
  apply_fill(std::move(fill), e);

  std::vector<model::ShapeAdjust> adjust = drawingml::read_adjust_values(c.sp_pr);
  if (std::optional<drawingml::ShapeGeometry> geometry =
          drawingml::read_geometry(c.sp_pr, adjust, e.transform.width, e.transform.height)) {
    if (!(geometry->preset == "rect" && geometry->paths.empty())) {
      e.preset = geometry->preset;
      e.paths = std::move(geometry->paths);
    }
    e.textRect = text_rect_of(c.sp_pr, geometry->preset, adjust, e.transform);
  }
  theme_refs(context, c, e);
  e.body = text_body_from_properties(c.body);
  e.effects = read_shape_effects(context, c.sp_pr, c.style, c.nv.name, notes);
  model::drop_defaults(e.provenance);
  out.push_back(std::move(e));
}

void read_placeholder(const ReadContext& context, const PlaceholderSources& sources, const Common& c,
                      opc::XmlNode ph, model::PlaceholderKind kind, std::string_view type,
                      const std::optional<std::string>& group_id, std::vector<model::Element>& out,
                      LoadNotes& notes) {
  const std::optional<uint32_t> idx = placeholder_idx(ph);
  const model::PartsBinding<PlaceholderTemplate> bound_on = bind_placeholder(sources, type, idx);
  const std::optional<std::vector<const PlaceholderTemplate*>> bound = bound_templates(bound_on);
  model::TextElement e = text_element_base(c, group_id);
  if (c.own) {
    e.transform = transform_of(*c.own);
  } else {
    if (!bound) {
      record_fallback_note(notes, context.owner_id, "placeholder-ambiguous", c.nv.name);
      return;
    }
    const std::optional<model::Transform> box = first_stated(*bound, &PlaceholderTemplate::transform);
    if (!box) {
      record_fallback_note(notes, context.owner_id, "placeholder-without-geometry", c.nv.name);
      return;
    }
    e.transform = *box;
    e.inherited = true;
  }
  const std::vector<const PlaceholderTemplate*> templates = bound.value_or(std::vector<const PlaceholderTemplate*>{});
  const TextStyleLevels* master_style = bound ? master_style_for_type(sources, type) : nullptr;
  if (!bound) record_fidelity_note(notes, context.owner_id, "placeholder-style-ambiguous", c.nv.name);

  const CharacterProperties font_ref = font_ref_of(c.style);
  const std::vector<CharacterProperties> own_levels =
      read_level_run_defaults(opc::find_child(c.body, opc::ns::kDrawingML, "lstStyle"));
  // The body's own list style, then what it binds to, and beneath them all
  // the presentation's default text style; an ambiguous binding gives it
  // nothing past its own.
  model::LevelChain<std::vector<CharacterProperties>> inherited;
  inherited.own = &own_levels;
  if (bound) {
    inherited.layout = bound_on.layout != nullptr ? &bound_on.layout->levels : nullptr;
    inherited.master = bound_on.master != nullptr ? &bound_on.master->levels : nullptr;
    inherited.textStyle = master_style != nullptr ? &master_style->levels : nullptr;
    inherited.presentation = context.default_text_style != nullptr ? &context.default_text_style->levels : nullptr;
  }
  const auto levels = inherited.bound();
  const auto lists = inherited.nearest_first();
  InheritedRuns run_defaults = read_paragraph_run_defaults(context, c.body, lists, e.id, notes);
  // What the text's own markup states, recorded as it is read.
  model::StatedText& stated = e.provenance->stated;
  const LevelList own_list[] = {&own_levels};
  stated.levelFlags = level_flag_runs(own_list);
  stated.ownLevels = own_level_looks(context, own_levels, font_ref);
  text_notes(context, c, notes);
  const OutlineReading outline = read_outline(context, c.sp_pr, c.style, c.nv.name, notes);
  apply_outline(outline, e.line, e.lineAlpha, e.lineGradient);

  std::vector<const CharacterProperties*> chain{&c.uniform.first, &font_ref};
  for (LevelList list : levels) {
    if (!list->empty()) chain.push_back(&(*list)[0]);
  }
  std::optional<model::ThemeColorRef> text_outline;
  bool color_by_value = false;
  e.style = read_text_style(context, c.body, chain, 2, kind == model::PlaceholderKind::Title, true, c.nv.name, notes,
                            true, stated, text_outline, &color_by_value, &c.disagreement);
  if (c.body) {
    // What the binding passes on at each level, as passed_on_look gives it
    // (nothing where it binds ambiguously), beneath the body's own list
    // style, over the default text style.
    model::LevelLooks worked_out;
    take_level_looks(
        c.body,
        drawn_looks(context, stated.ownLevels,
                    bound ? std::span<const LevelList>(levels.data(), levels.size()) : std::span<const LevelList>(),
                    kind == model::PlaceholderKind::Title, worked_out),
        stated.ownLevels, e.style, run_defaults);
  }
  if (c.body) {
    e.runs = read_text_runs(context, c.body, e.text, &e.style, run_defaults, &e.provenance->runsApart,
                            &stated.runLooks.ranges, true, color_by_value);
    record_stated_run_looks_as_read(e);
    keep_paragraph_bytes_as_read(e, c.body);
  }

  // Alignment: the body's own level 1, the templates, the master style, left.
  std::optional<model::ParagraphAlign> align;
  if (c.body) align = read_level1_alignment(opc::find_child(c.body, opc::ns::kDrawingML, "lstStyle"));
  const bool own_align = align.has_value();
  if (!align) align = first_stated(templates, &PlaceholderTemplate::align);
  if (!align && master_style) align = master_style->align;
  std::optional<model::TextAnchor> anchor = c.body ? body_anchor(c.body) : std::nullopt;
  stated.looks = stated_letter_looks(c.body, e.style);
  stated.looks.set(model::TextLook::Anchor, anchor.has_value());
  if (!anchor) anchor = first_stated(templates, &PlaceholderTemplate::anchor);
  e.anchor = anchor.value_or(model::TextAnchor::Top);
  // The directions of its own list style, then of what it binds to (nothing
  // where it binds ambiguously) and of the default text style.
  stated.ownDirections = read_level_directions(opc::find_child(c.body, opc::ns::kDrawingML, "lstStyle"));
  uint16_t right_to_left = drawn_right_to_left({stated.ownDirections});
  if (bound) {
    right_to_left = drawn_right_to_left(
        {stated.ownDirections,
         bound_on.layout != nullptr ? bound_on.layout->directions : model::LevelDirections{},
         bound_on.master != nullptr ? bound_on.master->directions : model::LevelDirections{},
         master_style != nullptr ? master_style->directions : model::LevelDirections{},
         context.default_text_style != nullptr ? context.default_text_style->directions : model::LevelDirections{}});
  }
  std::vector<model::ParagraphFormat> formats = c.body ? read_paragraph_formats(e.text, c.body, right_to_left)
                                                       : std::vector<model::ParagraphFormat>{};
  // The alignment is its own where its list style or its first paragraph states it.
  stated.looks.set(model::TextLook::Align, own_align || (!formats.empty() && formats.front().align));
  // A deeper level's paragraphs that state none draw the nearest alignment
  // their level's lists state, as their direction; bound ambiguously, what
  // the master's text style of its kind and the default text style give.
  stated.ownAligns = read_level_aligns(opc::find_child(c.body, opc::ns::kDrawingML, "lstStyle"));
  model::LevelAligns level_aligns = stated.ownAligns;
  const TextStyleLevels* kind_style = master_style_for_type(sources, type);
  for (const model::LevelAligns* beneath :
       {bound && bound_on.layout != nullptr ? &bound_on.layout->aligns : nullptr,
        bound && bound_on.master != nullptr ? &bound_on.master->aligns : nullptr,
        kind_style != nullptr ? &kind_style->aligns : nullptr,
        context.default_text_style != nullptr ? &context.default_text_style->aligns : nullptr}) {
    if (beneath != nullptr) level_aligns = level_aligns.over(*beneath);
  }
  HoistedAlignment hoisted =
      hoist_paragraph_align(e.text, std::move(formats), align.value_or(model::ParagraphAlign::Left), &level_aligns);
  e.align = hoisted.align;
  e.paragraphs = std::move(hoisted.paragraphs);

  ShapeFillReading fill = read_text_element_fill(context, c.sp_pr, c.style, c.nv.name, notes);
  const bool fill_read = fill.fill || fill.gradient || fill.pictureFill;
  e.provenance->themeLooks =
      theme_look_sources(fill_read ? &fill : nullptr, outline, effect_style_source(c.sp_pr, c.style));
  e.provenance->themeLooks.textOutline = text_outline;
  apply_fill(std::move(fill), e);
  std::vector<model::ShapeAdjust> adjust = drawingml::read_adjust_values(c.sp_pr);
  std::optional<drawingml::ShapeGeometry> geometry =
      c.sp_pr ? drawingml::read_geometry(c.sp_pr, adjust, e.transform.width, e.transform.height) : std::nullopt;
  if (geometry) {
    if (geometry->preset != "rect") e.preset = geometry->preset;
    e.paths = geometry->paths;
  }
  // A part that states no fill (a:noFill) draws none, whatever its binding
  // passes on: it states its fill as much as one that names a colour.
  const opc::XmlNode fill_child = drawingml::first_fill_child(c.sp_pr);
  const bool states_no_fill = fill_child && fill_child.has_name(opc::ns::kDrawingML, "noFill");
  const bool drawn_stated = e.fill || e.gradient || e.pictureFill || geometry || states_no_fill;
  std::optional<model::PlaceholderVisual> passed_on;
  if (!drawn_stated) passed_on = bound_visual(templates);
  if (passed_on) model::show_visual(e, *passed_on);
  if (geometry) e.textRect = text_rect_of(c.sp_pr, geometry->preset, adjust, e.transform);
  theme_refs(context, c, e);
  // A fill passed on follows the theme colour its layout or master wrote it as.
  if (passed_on && !e.provenance->themeLooks.ownFill)
    e.provenance->themeLooks.ownFill = passed_on->provenance->colorTheme;
  const BodyProperties own_body = read_body_properties(c.body);
  e.body = text_body_from_body_properties(merge_body_properties(own_body, templates));
  take_stated_frame(own_body, drawn_stated, stated.looks);
  e.effects = read_shape_effects(context, c.sp_pr, c.style, c.nv.name, notes);
  e.placeholder = kind;
  e.placeholderIdx = idx.value_or(0);
  model::drop_defaults(e.provenance);
  out.push_back(std::move(e));
}

void read_drawn_shape(const ReadContext& context, const Common& c, const std::optional<std::string>& group_id,
                      std::vector<model::Element>& out, LoadNotes& notes) {
  model::ShapeElement e;
  e.id = c.nv.id;
  if (c.own) {
    e.transform = transform_of(*c.own);
    e.flipH = c.own->flip_h;
    e.flipV = c.own->flip_v;
  }
  std::vector<model::ShapeAdjust> adjust = drawingml::read_adjust_values(c.sp_pr);
  std::optional<drawingml::ShapeGeometry> geometry =
      drawingml::read_geometry(c.sp_pr, adjust, e.transform.width, e.transform.height);
  if (!geometry) {
    record_fallback_note(notes, context.owner_id,
                         drawingml::has_custom_geometry(c.sp_pr) ? "custom-geometry" : "shape-without-preset",
                         c.nv.name);
    return;
  }
  e.preset = geometry->preset;
  e.paths = std::move(geometry->paths);
  e.adjust = adjust;
  const OutlineReading outline = read_outline(context, c.sp_pr, c.style, c.nv.name, notes);
  apply_outline(outline, e.line, e.lineAlpha, e.lineGradient);
  ShapeFillReading fill = read_shape_fill(context, c.sp_pr, c.style, c.nv.name, notes);
  e.provenance->themeLooks = theme_look_sources(&fill, outline, effect_style_source(c.sp_pr, c.style));
  e.fill = std::move(fill.fill);
  if (e.fill) e.fillAlpha = fill.fillAlpha;
  e.gradient = std::move(fill.gradient);
  e.pictureFill = std::move(fill.pictureFill);
  e.patternFill = std::move(fill.patternFill);
  e.text = c.text;
  if (c.body) {
    const model::TextRun look = shape_text_template(context, c.body, c.style, c.nv.name, notes);
    e.runs = read_shape_text(context, c.body, look, e.text, e.id, notes);
    if (e.text.empty()) e.provenance->newTextLook = look;
  } else {
    // No text shows a colour the font reference fails to give: that goes unnoted.
    LoadNotes unrecorded;
    e.provenance->newTextLook = shape_text_template(context, c.body, c.style, c.nv.name, unrecorded);
  }
  e.textRect = text_rect_of(c.sp_pr, e.preset, adjust, e.transform);
  theme_refs(context, c, e);
  if (e.line) {
    if (std::optional<model::LineEnd> head = read_line_end(c.sp_pr, "headEnd")) e.lineHead = std::move(*head);
    if (std::optional<model::LineEnd> tail = read_line_end(c.sp_pr, "tailEnd")) e.lineTail = std::move(*tail);
  }
  e.align = read_text_anchor_and_paragraphs(c.body, e.text, std::nullopt).align;
  e.anchor = c.body ? body_anchor(c.body).value_or(model::TextAnchor::Top) : model::TextAnchor::Top;
  e.body = text_body_from_properties(c.body);
  e.effects = read_shape_effects(context, c.sp_pr, c.style, c.nv.name, notes);
  e.link = c.link;
  e.groupId = group_id;
  e.altText = c.nv.altText;
  e.decorative = c.nv.decorative;
  e.hidden = c.nv.hidden;
  e.noSelect = c.nv.noSelect;
  e.lockAspect = c.lock_aspect;
  model::drop_defaults(e.provenance);
  out.push_back(std::move(e));
}

bool looks_like_text_box(opc::XmlNode sp, opc::XmlNode sp_pr) {
  opc::XmlNode cnv_sp_pr = opc::find_child(find_nv_child(sp), opc::ns::kPresentationML, "cNvSpPr");
  if (cnv_sp_pr && opc::bool_attribute(cnv_sp_pr, "txBox")) return true;
  if (drawingml::has_custom_geometry(sp_pr) || drawingml::preset_geometry_name(sp_pr)) return false;
  for (std::string_view fill : {"solidFill", "gradFill", "blipFill", "pattFill", "grpFill"}) {
    if (opc::find_child(sp_pr, opc::ns::kDrawingML, fill)) return false;
  }
  return true;
}

}  // namespace

void read_shape_with(const ReadContext& context, const PlaceholderSources& sources, opc::XmlNode sp,
                     const std::optional<opc::Xfrm>& parent, const std::optional<std::string>& group_id,
                     std::vector<model::Element>& out, LoadNotes& notes) {
  Common c;
  c.nv = read_common_non_visual(context, sp);
  c.sp_pr = opc::find_child(sp, opc::ns::kPresentationML, "spPr");
  c.style = opc::find_child(sp, opc::ns::kPresentationML, "style");
  c.body = opc::find_child(sp, opc::ns::kPresentationML, "txBody");
  if (c.sp_pr) {
    c.own = opc::read_xfrm(c.sp_pr);
    if (c.own && parent) c.own = opc::apply_group_transform(*parent, *c.own);
  }
  c.lock_aspect = read_lock_aspect(sp);
  opc::XmlNode cnvpr = opc::find_child(find_nv_child(sp), opc::ns::kPresentationML, "cNvPr");
  c.link = link_of(read_hyperlink_action(context, opc::find_child(cnvpr, opc::ns::kDrawingML, "hlinkClick")));
  if (c.body) {
    c.text = opc::plain_text(c.body);
    c.uniform = drawingml::summarize_run_properties(c.body, c.disagreement);
  }
  check_link_actions(context, sp, c.nv.name, notes);

  if (opc::XmlNode ph = find_placeholder_element(sp)) {
    std::string_view type = placeholder_type(ph);
    std::optional<model::PlaceholderKind> kind = placeholder_kind_from_type(type);
    if (!kind) {
      record_fallback_note(notes, context.owner_id, "placeholder-" + std::string(type), c.nv.name);
      return;
    }
    read_placeholder(context, sources, c, ph, *kind, type, group_id, out, notes);
    return;
  }
  if (!c.sp_pr) {
    record_fallback_note(notes, context.owner_id, "shape-without-geometry", c.nv.name);
    return;
  }
  if (looks_like_text_box(sp, c.sp_pr)) {
    read_text_box(context, c, group_id, out, notes);
  } else {
    read_drawn_shape(context, c, group_id, out, notes);
  }
}

void read_shape(const ReadContext& context, opc::XmlNode sp, const std::optional<opc::Xfrm>& parent,
                const std::optional<std::string>& group_id, std::vector<model::Element>& out, LoadNotes& notes) {
  read_shape_with(context, placeholder_sources(context), sp, parent, group_id, out, notes);
}

}  // namespace slides::pptx
