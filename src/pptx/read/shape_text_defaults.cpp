/*
 * Works out what a shape's text inherits and applies it to runs that state nothing themselves.
 * Lists of level records are searched nearest first, and each flag is taken separately from the
 * first list that gives it. For drawn shapes, shape_text_template first resolves a colour and
 * font, and read_shape_text then reads the runs with the level flags and fills the gaps with that
 * template. The flags and the template are also stored in LoadNotes under the element id.
 */
#include "pptx/read/shape_text_defaults.h"

#include "opc/xml_lookup.h"
#include "pptx/read/list_style.h"
#include "pptx/read/node_helpers.h"
#include "pptx/read/paragraph_props.h"
#include "pptx/read/placeholder_element.h"
#include "pptx/read/run_props.h"
#include "pptx/read/text_body.h"
#include "pptx/read/text_levels.h"

namespace slides::pptx {

size_t paragraph_level(opc::XmlNode paragraph) {
  opc::XmlNode p_pr = opc::find_child(paragraph, opc::ns::kDrawingML, "pPr");
  std::optional<std::string_view> lvl = p_pr.attribute("lvl");
  if (!lvl) return 0;
  std::optional<uint32_t> level = parse_unsigned_u32(*lvl);
  if (!level) return 0;
  // The result indexes nine-record level lists, so it must stay within 0 to 8: a lvl of "12" gives
  // 8.
  return *level > 8 ? 8 : *level;
}

std::optional<std::string> known_underline_style(const drawingml::CharacterProperties& level) {
  // An unknown style name is dropped alone; level_flags_of still keeps the underline itself.
  if (level.underline_style && is_known_underline_style(*level.underline_style)) return level.underline_style;
  return std::nullopt;
}

model::TextRun level_flags_of(const drawingml::CharacterProperties& level) {
  model::TextRun run;
  run.bold = level.bold;
  run.italic = level.italic;
  run.underline = level.underline;
  if (level.underline) run.underlineStyle = known_underline_style(level);
  run.cap = text_cap_of(level.cap);
  return run;
}

void take_level_flags(model::TextRun& into, const model::TextRun& given) {
  if (!into.bold) into.bold = given.bold;
  if (!into.italic) into.italic = given.italic;
  // Style and underline move as a pair. If a nearer list gives an underline without a style, a
  // farther list's style is not borrowed for it.
  if (!into.underline && given.underline) {
    into.underline = given.underline;
    into.underlineStyle = given.underlineStyle;
  }
  if (!into.cap) into.cap = given.cap;
}

model::TextRun level_flag_run(std::span<const LevelList> chain, size_t level) {
  model::TextRun run;
  for (LevelList list : chain) {
    // A null list or one with too few records is passed over, and the search goes on. If the first
    // list gives bold at this level and the second gives bold and italic, bold comes from the
    // first and italic from the second.
    if (!list || level >= list->size()) continue;
    const drawingml::CharacterProperties& record = (*list)[level];
    if (record.bold || record.italic || record.underline || record.cap) take_level_flags(run, level_flags_of(record));
  }
  return run;
}

namespace {

// Whether any level of the lists states bold, italic, underline or capitals:
// where none does, every level gives runs nothing, and no run is worked out.
bool states_level_flags(std::span<const LevelList> lists) {
  for (LevelList list : lists) {
    if (!list) continue;
    for (size_t level = 0; level < list->size() && level < LIST_LEVELS; ++level) {
      const drawingml::CharacterProperties& record = (*list)[level];
      if (record.bold || record.italic || record.underline || record.cap) return true;
    }
  }
  return false;
}

}  // namespace

// Returns either nothing or exactly LIST_LEVELS entries, so an index is always the level, with
// blank runs for levels that give nothing.
std::vector<model::TextRun> level_flag_runs(std::span<const LevelList> lists) {
  if (!states_level_flags(lists)) return {};
  std::vector<model::TextRun> out;
  bool any = false;
  for (size_t level = 0; level < LIST_LEVELS; ++level) {
    out.push_back(level_flag_run(lists, level));
    any = any || !(out.back() == model::TextRun{});
  }
  if (!any) out.clear();
  return out;
}

InheritedRuns read_paragraph_run_defaults(const ReadContext&, opc::XmlNode body, std::span<const LevelList> lists,
                                          const std::string& element_id, LoadNotes& notes) {
  // An empty result means no paragraph inherits any flag; otherwise there is one entry per
  // paragraph, in order, blank ones included.
  if (!body || !states_level_flags(lists)) return {};
  InheritedRuns runs;
  // The writer's table holds one entry per line of the text, as its
  // paragraph formats do: a line break starts a line of the same paragraph.
  InheritedRuns lines;
  bool any = false;
  for (opc::XmlNode p : paragraph_nodes(body)) {
    runs.push_back(level_flag_run(lists, paragraph_level(p)));
    any = any || !(runs.back() == model::TextRun{});
    // The two lists differ in length once there are breaks: two paragraphs, the first with one
    // line break, give two runs but three lines. The runs go to the caller and the lines to the
    // notes.
    lines.push_back(runs.back());
    for (opc::XmlNode child : p.element_children()) {
      if (child.has_name(opc::ns::kDrawingML, "br")) lines.push_back(runs.back());
    }
  }
  if (any) notes.paragraph_run_defaults[element_id] = std::move(lines);
  return runs;
}

std::optional<model::TextAnchor> body_anchor(opc::XmlNode body) {
  std::optional<std::string_view> anchor =
      opc::find_child(body, opc::ns::kDrawingML, "bodyPr").attribute("anchor");
  // A missing attribute compares unequal to all three names and falls through to none, which lets
  // the caller tell it from a written "t".
  if (anchor == "t") return model::TextAnchor::Top;
  if (anchor == "ctr") return model::TextAnchor::Middle;
  if (anchor == "b") return model::TextAnchor::Bottom;
  return std::nullopt;
}

AnchorAndParagraphs read_text_anchor_and_paragraphs(opc::XmlNode body, std::string_view text,
                                                    std::optional<model::ParagraphAlign> default_align,
                                                    uint16_t right_to_left_levels,
                                                    const model::LevelAligns* levels) {
  AnchorAndParagraphs out;
  // Without a body the anchor stays at the top, no formats are read, and this alignment alone goes
  // into the hoisting.
  model::ParagraphAlign align = default_align.value_or(model::ParagraphAlign::Left);
  std::vector<model::ParagraphFormat> formats;
  if (body) {
    out.anchor = body_anchor(body).value_or(model::TextAnchor::Top);
    formats = read_paragraph_formats(text, body, right_to_left_levels);
    // The body's own first level overrides the inherited alignment. It must be settled before
    // hoisting, which takes it as the starting alignment and may return another for the element.
    if (std::optional<model::ParagraphAlign> own =
            read_level1_alignment(opc::find_child(body, opc::ns::kDrawingML, "lstStyle"))) {
      align = *own;
    }
  }
  HoistedAlignment hoisted = hoist_paragraph_align(text, std::move(formats), align, levels);
  out.align = hoisted.align;
  out.paragraphs = std::move(hoisted.paragraphs);
  return out;
}

ShapeTextTemplate read_shape_text_template(opc::XmlNode body, opc::XmlNode style) {
  // Index 0 is read below without a size check, which relies on read_level_run_defaults giving at
  // least one record even when there is no lstStyle.
  std::vector<drawingml::CharacterProperties> own =
      read_level_run_defaults(opc::find_child(body, opc::ns::kDrawingML, "lstStyle"));
  opc::XmlNode font_ref_node = opc::find_child(style, opc::ns::kDrawingML, "fontRef");
  drawingml::CharacterProperties font_ref =
      font_ref_node ? drawingml::read_font_ref(font_ref_node) : drawingml::CharacterProperties{};
  ShapeTextTemplate out;
  out.color_from_reference = !own[0].color && font_ref.color;
  // Colour and typeface are chosen independently: a list style that sets only a colour still
  // leaves the typeface to the fontRef.
  out.color = own[0].color ? std::move(own[0].color) : std::move(font_ref.color);
  out.typeface = own[0].latin ? std::move(own[0].latin) : std::move(font_ref.latin);
  return out;
}

model::TextRun shape_text_template(const ReadContext& context, opc::XmlNode body, opc::XmlNode style,
                                   std::string_view name, LoadNotes& notes) {
  const ShapeTextTemplate own = read_shape_text_template(body, style);
  model::TextRun tmpl;
  const bool from_ref = own.color_from_reference;
  const std::optional<drawingml::Color>& color = own.color;
  if (color) {
    drawingml::AlphaSplit split = split_color_alpha(color);
    // A split that yields no colour is turned into a failed resolution, so it takes the same path
    // to a note as a colour the resolver refuses.
    auto resolved = split.color ? resolve_run_color(context, *split.color)
                                : drawingml::ColorResolution(err(std::string("color-none")));
    if (resolved.ok()) {
      tmpl.color = resolved.value();
      tmpl.colorAlpha = split.alpha;
      tmpl.colorTheme = theme_color_of(context, color, tmpl.color);
    } else {
      // The note says where the colour came from: "text-fontref" for the font reference, otherwise
      // the resolver's own error. The template then has no colour, but its font is still filled
      // in.
      record_fidelity_note(notes, context.owner_id, from_ref ? std::string("text-fontref") : resolved.error(), name);
    }
  }
  if (const std::optional<std::string>& face = own.typeface) {
    tmpl.font = resolve_typeface(context.theme, *face);
    // A theme font (a fontRef's major or minor) stays linked to the theme.
    tmpl.fontTheme = theme_font_of(*face);
  }
  return tmpl;
}

std::vector<model::TextRun> with_shape_text_look(std::string_view text, std::vector<model::TextRun> runs,
                                                 const model::TextRun& look) {
  if (!look.color && !look.font) return runs;
  runs = runs_of_text(text, std::move(runs));
  for (model::TextRun& run : runs) {
    // Alpha and theme link come only together with the colour. A run with its own colour must not
    // pick up the look's transparency or a link to a different theme colour.
    if (look.color && !run.color) {
      run.color = look.color;
      run.colorAlpha = look.colorAlpha;
      run.colorTheme = look.colorTheme;
    }
    if (look.font && !run.font) {
      run.font = look.font;
      run.fontTheme = look.fontTheme;
    }
  }
  // Filling can make runs equal that differed before, so the list is normalised once more.
  return normalize_runs(text, std::move(runs));
}

std::vector<model::TextRun> read_shape_text(const ReadContext& context, opc::XmlNode body, const model::TextRun& tmpl,
                                            std::string_view text, const std::string& element_id, LoadNotes& notes) {
  const std::vector<drawingml::CharacterProperties> own_levels =
      read_level_run_defaults(opc::find_child(body, opc::ns::kDrawingML, "lstStyle"));
  // The lists are held by pointer, so own_levels has to outlive them. The shape's own levels come
  // first and therefore win over the presentation's default text style.
  std::vector<LevelList> lists{&own_levels};
  if (context.default_text_style) lists.push_back(&context.default_text_style->levels);
  InheritedRuns run_defaults = read_paragraph_run_defaults(context, body, lists, element_id, notes);
  std::vector<model::TextRun> runs =
      with_shape_text_look(text, read_text_runs(context, body, text, nullptr, run_defaults), tmpl);
  // Kept per element so the inherited look can later be told from what the runs state; a blank
  // template adds no entry.
  if (!(tmpl == model::TextRun{})) notes.shape_run_templates[element_id] = tmpl;
  return runs;
}

}  // namespace slides::pptx
