#include "pptx/read/text_style.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "drawingml/color_map.h"
#include "opc/xml_lookup.h"
#include "pptx/read/level_looks.h"
#include "pptx/read/placeholder_element.h"
#include "pptx/read/run_props.h"
#include "pptx/read/shape_fill.h"
#include "pptx/read/shape_tree_parts.h"
#include "pptx/read/text_body.h"

namespace slides::pptx {

namespace {

constexpr int64_t kDefaultOutlineWidth = 9525;

std::optional<std::string> resolve_split(const ReadContext& context, const std::optional<drawingml::Color>& color) {
  drawingml::AlphaSplit split = split_color_alpha(color);
  if (!split.color) return std::nullopt;
  auto resolved = resolve_run_color(context, *split.color);
  if (!resolved.ok()) return std::nullopt;
  return resolved.value();
}

// The colour of a text outline. Where the context keeps slot names (a slide's
// shapes), a plain theme colour stays the slot it names, the form text_outline
// stores, so an outline set in a session reads back as it was set.
std::optional<std::string> outline_color(const ReadContext& context, const std::optional<drawingml::Color>& color) {
  if (!context.keep_slots) return resolve_split(context, color);
  drawingml::AlphaSplit split = split_color_alpha(color);
  if (!split.color) return std::nullopt;
  auto resolved = resolve_context_color(context, *split.color);
  if (!resolved.ok()) return std::nullopt;
  return resolved.value();
}

// The DrawingML runs below a body, in document order.
std::vector<opc::XmlNode> run_nodes(opc::XmlNode body) {
  std::vector<opc::XmlNode> out;
  for (opc::XmlNode node : body.descendants()) {
    if (node.has_name(opc::ns::kDrawingML, "r")) out.push_back(node);
  }
  return out;
}

}  // namespace

std::string unstated_text_color(const model::ThemeColors& colors, const model::ThemeColorRef& text) {
  return resolve_theme_color_ref(text, colors).value_or(colors.dk1);
}

std::string default_text_color(const ReadContext& context) {
  const model::ThemeColors* colors =
      context.theme_colors ? context.theme_colors : context.theme ? &context.theme->colors : nullptr;
  if (colors == nullptr) return "#000000";
  static const drawingml::ColorMap fallback = drawingml::default_color_map();
  const drawingml::ColorMap& map = context.color_map ? *context.color_map : fallback;
  return unstated_text_color(*colors, model::ThemeColorRef{drawingml::map_scheme_color(map, "tx1"), {}, "tx1"});
}

std::optional<model::ThemeColorRef> level_color_theme(const ReadContext& context, PropertiesChain chain,
                                                      const std::string& color) {
  for (const drawingml::CharacterProperties* entry : chain) {
    if (!entry || !entry->color) continue;
    drawingml::AlphaSplit split = split_color_alpha(entry->color);
    if (!split.color || split.color->rgb()) return std::nullopt;
    return style_color_link(theme_color_of(context, split.color, color));
  }
  return std::nullopt;
}

std::optional<model::ThemeColorRef> style_color_link(std::optional<model::ThemeColorRef> link) {
  if (link && link->scheme == "tx1" && link->slot == "dk1" && link->ops.empty()) return std::nullopt;
  return link;
}

void take_chain_letter_looks(PropertiesChain chain, const model::ThemeFonts* fonts, bool use_major_font,
                             model::TextStyle& style) {
  const drawingml::CharacterProperties* with_face = nullptr;
  for (const drawingml::CharacterProperties* entry : chain) {
    if (!entry) continue;
    if (!with_face && entry->latin) with_face = entry;
    if (!style.bold && entry->bold) style.bold = entry->bold;
    if (!style.italic && entry->italic) style.italic = entry->italic;
  }
  for (const drawingml::CharacterProperties* entry : chain) {
    if (entry && entry->cap) {
      if (*entry->cap == "all") style.caps = true;
      break;
    }
  }
  if (with_face) {
    style.fontFamily = fonts != nullptr ? resolve_typeface(*fonts, *with_face->latin) : *with_face->latin;
  } else if (fonts != nullptr) {
    style.fontFamily = use_major_font ? fonts->major : fonts->minor;
  }
}

namespace {

// What a style takes of the colour its chain states first.
StyleColor style_color_of(const ReadContext& context, const drawingml::Color& stated) {
  StyleColor out;
  const drawingml::AlphaSplit split = split_color_alpha(stated);
  auto resolved = split.color ? resolve_run_color(context, *split.color)
                              : drawingml::ColorResolution(err(std::string("color-none")));
  if (resolved.ok()) {
    out.color = std::move(resolved).value();
  } else {
    out.unresolved = resolved.error();
    out.color = default_text_color(context);
  }
  // A theme colour the style follows where the colour names a scheme slot.
  if (split.color && !split.color->rgb()) {
    out.colorTheme = style_color_link(theme_color_of(context, split.color, out.color));
  }
  return out;
}

}  // namespace

model::TextStyle text_style_from_levels(const ReadContext& context, PropertiesChain chain,
                                        const drawingml::CharacterProperties* own, bool use_major_font,
                                        bool record_notes, std::string_view detail, LoadNotes& notes) {
  model::TextStyle style;
  const drawingml::CharacterProperties* with_size = nullptr;
  const drawingml::CharacterProperties* with_color = nullptr;
  const drawingml::CharacterProperties* with_line = nullptr;
  for (const drawingml::CharacterProperties* entry : chain) {
    if (!entry) continue;
    if (!with_size && entry->size) with_size = entry;
    if (!with_color && entry->color) with_color = entry;
    if (!with_line && entry->line) with_line = entry;
  }
  take_chain_letter_looks(chain, context.theme ? &context.theme->fonts : nullptr, use_major_font, style);

  style.fontSize = with_size ? *with_size->size : kDefaultFontSize;
  if (!with_size && record_notes && !(own && own->size == kDefaultFontSize)) {
    record_fidelity_note(notes, context.owner_id, "text-size-default", detail);
  }

  if (with_color) {
    // The colour a chain states first is mostly one of the few its level
    // lists state: each is taken once per context, where the read keeps a memo.
    const LevelLooksIn& in = context.level_looks;
    const auto take = [&] { return style_color_of(context, *with_color->color); };
    StyleColor taken_here;
    const StyleColor& taken =
        in.memo != nullptr ? in.memo->style_color(in.context, *with_color->color, take) : (taken_here = take());
    if (taken.unresolved) record_fidelity_note(notes, context.owner_id, *taken.unresolved, detail);
    style.color = taken.color;
    style.colorTheme = taken.colorTheme;
  } else {
    style.color = default_text_color(context);
    bool own_matches = own && own->color && resolve_split(context, own->color) == style.color;
    if (record_notes && !own_matches) record_fidelity_note(notes, context.owner_id, "text-color-default", detail);
    style.colorTheme = level_color_theme(context, chain, style.color);
  }

  if (with_line) {
    const drawingml::LineProps& line = *with_line->line;
    model::ShapeLine outline;
    if (line.fill) {
      if (const drawingml::SolidFill* solid = std::get_if<drawingml::SolidFill>(&*line.fill)) {
        outline.color = outline_color(context, solid->color);
      }
    }
    outline.width = line.width.value_or(kDefaultOutlineWidth);
    outline.dash = line.dash.value_or("solid");
    style.outline = std::move(outline);
  }
  return style;
}

bool same_markup(opc::XmlNode a, opc::XmlNode b) {
  if (!a || !b) return !a && !b;
  // Both subtrees are walked side by side in document order.
  uint32_t ia = a.index(), ib = b.index();
  const uint32_t end_a = a.descendants_end(), end_b = b.descendants_end();
  if (end_a - ia != end_b - ib) return false;
  for (; ia < end_a; ++ia, ++ib) {
    opc::XmlNode x = a.at(ia), y = b.at(ib);
    if (x.kind() != y.kind() || x.qualified_name() != y.qualified_name() || x.text() != y.text()) return false;
    if (x.descendants_end() - ia != y.descendants_end() - ib) return false;
    if (x.is_element()) {
      auto xa = x.attributes(), ya = y.attributes();
      if (xa.size() != ya.size()) return false;
      for (size_t k = 0; k < xa.size(); ++k) {
        if (xa[k].qualified_name != ya[k].qualified_name || xa[k].value != ya[k].value) return false;
      }
    }
  }
  return true;
}

RunDisagreement runs_disagree(opc::XmlNode body) { return drawingml::run_looks_disagreement(body); }

namespace {

// Whether every run and field of a text states a Latin typeface that is not
// a theme font, and a colour that is not a theme colour. Neither holds for a
// text without runs.
struct RunsStated {
  bool typeface = true;
  bool color = true;
};

RunsStated runs_stated(opc::XmlNode body) {
  RunsStated stated;
  bool any = false;
  for (opc::XmlNode paragraph : body.element_children()) {
    if (!paragraph.has_name(opc::ns::kDrawingML, "p")) continue;
    for (opc::XmlNode run : paragraph.element_children()) {
      if (!run.has_name(opc::ns::kDrawingML, "r") && !run.has_name(opc::ns::kDrawingML, "fld")) continue;
      any = true;
      const opc::XmlNode properties = opc::find_child(run, opc::ns::kDrawingML, "rPr");
      const std::optional<std::string_view> face =
          opc::find_child(properties, opc::ns::kDrawingML, "latin").attribute("typeface");
      if (!face || face->empty() || face->starts_with('+')) stated.typeface = false;
      const opc::XmlNode color = opc::find_child(properties, opc::ns::kDrawingML, "solidFill").first_element_child();
      if (!color || color.has_name(opc::ns::kDrawingML, "schemeClr")) stated.color = false;
      if (!stated.typeface && !stated.color) return stated;
    }
  }
  if (!any) return {false, false};
  return stated;
}

// What the element's own markup states of a style: the first entry of each
// chain that names a typeface, and a colour, is the element's own where it is
// among the chain's first `own` entries (the last of them its style
// reference); by value, or as a theme font or colour (a colour that names a
// theme slot and gives the style's colour).
void record_stated_font_and_color(const ReadContext& context, opc::XmlNode body, PropertiesChain faces, size_t faces_own,
                        PropertiesChain colors, size_t colors_own, const model::TextStyle& style,
                        model::StatedText& stated) {
  for (size_t i = 0; i < faces.size() && i < faces_own; ++i) {
    if (!faces[i] || !faces[i]->latin) continue;
    const std::optional<model::ThemeFontSlot> slot = theme_font_of(*faces[i]->latin);
    (i + 1 == faces_own ? stated.referenceFont : stated.textFont) = slot;
    stated.fontByValue = !slot;
    break;
  }
  for (size_t i = 0; i < colors.size() && i < colors_own && !style.gradient; ++i) {
    if (!colors[i] || !colors[i]->color) continue;
    stated.themeColor = theme_color_of(context, split_color_alpha(colors[i]->color).color, style.color);
    stated.colorByValue = !stated.themeColor;
    break;
  }
  // Runs whose look is the style's leave it to the style: where every run
  // and field states its typeface or colour by value, so does the style.
  const RunsStated every = body ? runs_stated(body) : RunsStated{false, false};
  if (every.typeface) {
    stated.fontByValue = true;
    stated.textFont.reset();
    stated.referenceFont.reset();
  }
  if (every.color && !style.gradient) {
    stated.colorByValue = true;
    stated.themeColor.reset();
  }
}

// The theme colour of the outline the chain gives first (the style's), where
// it is written as one.
std::optional<model::ThemeColorRef> outline_theme(const ReadContext& context, PropertiesChain chain,
                                                  const model::TextStyle& style) {
  if (!style.outline || !style.outline->color) return std::nullopt;
  for (const drawingml::CharacterProperties* entry : chain) {
    if (!entry || !entry->line) continue;
    const auto* solid = entry->line->fill ? std::get_if<drawingml::SolidFill>(&*entry->line->fill) : nullptr;
    if (solid == nullptr) return std::nullopt;
    return own_theme_color(context, split_color_alpha(solid->color).color, style.outline->color);
  }
  return std::nullopt;
}

}  // namespace

model::StatedLooks stated_letter_looks(opc::XmlNode body, const model::TextStyle& style) {
  model::StatedLooks out;
  out.set(model::TextLook::Gradient, style.gradient.has_value());
  out.set(model::TextLook::Effects, style.effects.has_value());
  if (!body) return out;
  std::vector<opc::XmlNode> properties;
  for (opc::XmlNode paragraph : body.element_children()) {
    if (!paragraph.has_name(opc::ns::kDrawingML, "p")) continue;
    for (opc::XmlNode run : paragraph.element_children()) {
      if (run.has_name(opc::ns::kDrawingML, "r") || run.has_name(opc::ns::kDrawingML, "fld")) {
        properties.push_back(opc::find_child(run, opc::ns::kDrawingML, "rPr"));
      }
    }
  }
  if (properties.empty()) {
    const std::vector<opc::XmlNode> paragraphs = paragraph_nodes(body);
    if (paragraphs.empty()) return out;
    properties.push_back(opc::find_child(paragraphs.back(), opc::ns::kDrawingML, "endParaRPr"));
  }
  static constexpr std::pair<std::string_view, model::TextLook> kAttributes[] = {
      {"sz", model::TextLook::Size},   {"b", model::TextLook::Bold},      {"i", model::TextLook::Italic},
      {"cap", model::TextLook::Caps}, {"u", model::TextLook::Underline}};
  for (const auto& attribute : kAttributes) {
    const std::string_view name = attribute.first;
    const std::optional<std::string_view> first = properties.front().attribute(name);
    const bool alike = first && std::all_of(properties.begin() + 1, properties.end(),
                                            [&](opc::XmlNode each) { return each.attribute(name) == first; });
    out.set(attribute.second, alike);
  }
  // One typeface and one colour that every run states alike, by their markup.
  const auto alike_child = [&](std::string_view child, bool (*states)(opc::XmlNode)) {
    const opc::XmlNode first = opc::find_child(properties.front(), opc::ns::kDrawingML, child);
    return states(first) && std::all_of(properties.begin() + 1, properties.end(), [&](opc::XmlNode each) {
             return same_markup(first, opc::find_child(each, opc::ns::kDrawingML, child));
           });
  };
  out.set(model::TextLook::RunsTypeface, alike_child("latin", [](opc::XmlNode latin) {
            const std::optional<std::string_view> face = latin.attribute("typeface");
            return face && !face->empty();
          }));
  out.set(model::TextLook::RunsColor, !style.gradient && alike_child("solidFill", [](opc::XmlNode fill) {
                                          return static_cast<bool>(fill.first_element_child());
                                        }));
  out.set(model::TextLook::Outline,
          style.outline && opc::find_child(properties.front(), opc::ns::kDrawingML, "ln"));
  return out;
}

namespace {

// Whether the first colour of the chain is stated by value, not as a theme colour.
bool first_color_by_value(PropertiesChain chain) {
  for (const drawingml::CharacterProperties* entry : chain) {
    if (!entry || !entry->color) continue;
    const drawingml::AlphaSplit split = split_color_alpha(entry->color);
    return split.color && split.color->scheme() == nullptr;
  }
  return false;
}

}  // namespace

model::TextStyle read_text_style(const ReadContext& context, opc::XmlNode body, PropertiesChain chain, size_t own,
                                 bool use_major_font, bool record_notes, std::string_view detail, LoadNotes& notes,
                                 bool end_color_leads, model::StatedText& stated,
                                 std::optional<model::ThemeColorRef>& text_outline, bool* color_by_value,
                                 const drawingml::RunLooksDisagreement* disagreement) {
  const auto by_value = [&](PropertiesChain colors, const model::TextStyle& style) {
    if (color_by_value != nullptr) *color_by_value = !style.gradient && first_color_by_value(colors);
  };
  std::vector<opc::XmlNode> runs = body ? run_nodes(body) : std::vector<opc::XmlNode>{};
  std::optional<drawingml::CharacterProperties> empty;
  opc::XmlNode end;
  if (body && runs.empty()) {
    std::vector<opc::XmlNode> paragraphs = paragraph_nodes(body);
    if (!paragraphs.empty()) {
      end = opc::find_child(paragraphs.back(), opc::ns::kDrawingML, "endParaRPr");
      if (end) empty = drawingml::read_character_properties(end);
    }
  }
  // An empty body keeps the look of the text typed into it on its paragraph
  // end, where the writers put it when there is no run to carry it: its
  // outline leads what the element inherits, and so does its colour in an
  // empty placeholder (an empty text box keeps the colour as the look of its
  // empty run).
  PropertiesChain levels = chain;
  size_t levels_own = own;
  drawingml::CharacterProperties end_look;
  std::vector<const drawingml::CharacterProperties*> led;
  if (empty) {
    if (end_color_leads) end_look.color = empty->color;
    end_look.line = empty->line;
  }
  if (end_look.color || end_look.line) {
    led.reserve(chain.size() + 1);
    led.push_back(&end_look);
    led.insert(led.end(), chain.begin(), chain.end());
    levels = led;
    ++levels_own;
  }
  model::TextStyle style = text_style_from_levels(context, levels, empty ? &*empty : nullptr, use_major_font,
                                                  record_notes, detail, notes);
  if (!body) {
    text_outline = outline_theme(context, levels, style);
    record_stated_font_and_color(context, body, levels, levels_own, levels, levels_own, style, stated);
    by_value(levels, style);
    return style;
  }

  // The first stop's colour is the style's, with the stop's theme link or none.
  auto take_gradient = [&](opc::XmlNode properties) {
    opc::XmlNode grad = opc::find_child(properties, opc::ns::kDrawingML, "gradFill");
    std::optional<drawingml::GradFill> parsed = grad ? drawingml::read_gradient_fill(grad) : std::nullopt;
    if (!parsed) return;
    std::optional<model::BackgroundGradient> gradient = resolve_gradient(context, *parsed, "text", detail, notes);
    if (!gradient) return;
    if (!gradient->gradient.stops.empty()) {
      style.color = gradient->gradient.stops.front().color;
      style.colorTheme = gradient->gradient.stops.front().provenance->colorTheme;
    }
    style.gradient = std::move(gradient);
  };
  // An empty body keeps the gradient and the effects of the text typed into
  // it on its paragraph end, as it keeps the outline.
  if (end) {
    take_gradient(end);
    if (std::optional<model::ShapeEffects> effects = read_effects(context, end, std::nullopt, detail, notes)) {
      style.effects = std::move(effects);
    }
  }

  if (!runs.empty()) {
    std::vector<opc::XmlNode> properties;
    for (opc::XmlNode r : runs) properties.push_back(opc::find_child(r, opc::ns::kDrawingML, "rPr"));
    auto differs = [&](std::string_view child) {
      opc::XmlNode first = opc::find_child(properties[0], opc::ns::kDrawingML, child);
      for (size_t i = 1; i < properties.size(); ++i) {
        if (!same_markup(first, opc::find_child(properties[i], opc::ns::kDrawingML, child))) return true;
      }
      return false;
    };
    if (differs("effectLst")) record_fidelity_note(notes, context.owner_id, "text-effects-run", detail);
    if (std::optional<model::ShapeEffects> effects = read_effects(context, properties[0], std::nullopt, detail, notes)) {
      style.effects = std::move(effects);
    }
    if (differs("gradFill")) record_fidelity_note(notes, context.owner_id, "text-gradient-run", detail);
    take_gradient(properties[0]);
  }

  const RunDisagreement disagree = disagreement != nullptr ? *disagreement : runs_disagree(body);
  if (!disagree.sizes && !disagree.typefaces && !disagree.colors) {
    text_outline = outline_theme(context, levels, style);
    record_stated_font_and_color(context, body, levels, levels_own, levels, levels_own, style, stated);
    by_value(levels, style);
    return style;
  }
  LoadNotes scratch;
  PropertiesChain rest = chain.empty() ? chain : chain.subspan(1);
  const size_t rest_own = own > 0 ? own - 1 : 0;
  model::TextStyle inherited =
      text_style_from_levels(context, rest, nullptr, use_major_font, record_notes, detail, scratch);
  if (disagree.sizes) style.fontSize = inherited.fontSize;
  if (disagree.typefaces) style.fontFamily = inherited.fontFamily;
  if (!style.outline) style.outline = inherited.outline;
  // Runs of other colours leave the style the inherited colour and the theme
  // colour it follows; runs of one colour keep the link the chain gives. A
  // gradient's colour stays its first stop's: the runs that state another
  // colour keep it as their own.
  if (disagree.colors && !style.gradient) {
    style.color = inherited.color;
    style.colorTheme = inherited.colorTheme;
  }
  text_outline = outline_theme(context, levels, style);
  record_stated_font_and_color(context, body, disagree.typefaces ? rest : levels, disagree.typefaces ? rest_own : levels_own,
                     disagree.colors ? rest : levels, disagree.colors ? rest_own : levels_own, style, stated);
  by_value(disagree.colors ? rest : levels, style);
  return style;
}

}  // namespace slides::pptx
