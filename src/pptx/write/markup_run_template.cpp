/*
 * Folds a text style into a run template, which holds attributes, kept child markup and a base run
 * with the values for runs that set none. The children are kept in schema order throughout:
 * outline, fill, effects, then highlight, fonts and links. Each step therefore removes the old
 * entry and inserts the new one at a computed place. The template is moved through the steps and
 * returned, and without a style the outline, fill and effects steps hand it back untouched.
 */
#include "pptx/write/markup_run_template.h"

#include <algorithm>

#include "opc/xml_patch.h"
#include "pptx/markup/markup_color.h"
#include "pptx/write/markup_line.h"
#include "pptx/write/markup_source_runs.h"

namespace slides::pptx::markup {

namespace {

// The children of a run's properties that the schema places after the effect list. A name missing
// here would let the effects land behind that child, out of order.
bool follows_effects(std::string_view name) {
  static constexpr std::string_view kNames[] = {"highlight", "uLnTx", "uLn", "uFillTx", "uFill", "latin", "ea",
                                                "cs",        "sym",   "hlinkClick", "hlinkMouseOver", "rtl", "extLst"};
  return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

}  // namespace

std::string style_solid_fill(std::string_view a, std::string_view color) {
  const std::string p(a);
  return "<" + p + "solidFill><" + p + "srgbClr val=\"" + opc::escape_xml(upper_hex(color)) + "\"/></" + p + "solidFill>";
}

std::string style_solid_fill(std::string_view a, const model::TextStyle& style) {
  if (!style.colorTheme) return style_solid_fill(a, style.color);
  const std::string p(a);
  return "<" + p + "solidFill>" + write_theme_color_ref(a, *style.colorTheme, 100) + "</" + p + "solidFill>";
}

RunTemplate restyle_run_template(RunTemplate t, bool size, bool font, bool color, const model::TextStyle* style) {
  if (size) remove_size_attribute(t.attributes);
  remove_replaced_run_children(t.children, color, font);
  if (style) {
    // Starts from an empty run, so that values whose flag is not set stay unset instead of
    // surviving from the earlier base.
    t.base = model::TextRun{};
    if (size) t.base.size = style->fontSize;
    if (font) t.base.font = style->fontFamily;
    if (color) {
      t.base.color = style->color;
      // Set together with the colour, even when empty, so that the two come from the same style.
      t.base.colorTheme = style->colorTheme;
    }
  }
  return t;
}

RunTemplate apply_text_outline(RunTemplate t, const MarkupPrefixes& prefixes, const model::TextStyle* style,
                               bool cancel_inherited) {
  if (!style) return t;
  // Read before the kept outlines are removed below, since their markup is the only source of
  // these extras. With several "ln" children the last one counts.
  OutlineExtras extras;
  for (const KeptChild& child : t.children) {
    if (child.name == "ln") extras = outline_extras_of_markup(child.markup, prefixes.a);
  }
  remove_ln_entries(t.children);
  if (std::optional<KeptChild> entry = write_line_entry(prefixes, style->outline)) {
    entry->markup = with_outline_extras(std::move(entry->markup), extras, prefixes.a);
    // The outline comes first among a run's property children, and apply_text_fill looks for it
    // there.
    t.children.insert(t.children.begin(), std::move(*entry));
  } else if (cancel_inherited) {
    const std::string& a = prefixes.a;
    t.children.insert(t.children.begin(), KeptChild{"ln", "<" + a + "ln><" + a + "noFill/></" + a + "ln>"});
  }
  return t;
}

RunTemplate apply_text_effects(RunTemplate t, const MarkupPrefixes& prefixes, const model::TextStyle* style) {
  if (!style) return t;
  // Goes before the check for effects, so a style without any also clears the kept list.
  remove_effect_list_entries(t.children);
  if (!style->effects) return t;
  // The list is nested inside other markup, so it must not bring the pending namespace
  // declarations with it.
  std::string list = write_effect_list(nested_prefixes(prefixes), style->effects);
  if (list.empty()) return t;
  // Without such a child the search ends at end() and the list is appended.
  auto at = std::find_if(t.children.begin(), t.children.end(), [](const KeptChild& c) { return follows_effects(c.name); });
  t.children.insert(at, KeptChild{"effectLst", std::move(list)});
  return t;
}

RunTemplate apply_text_fill(RunTemplate t, const MarkupPrefixes& prefixes, const model::TextStyle* style) {
  if (!style) return t;
  if (style->gradient) {
    // The gradient fills the letters that have no colour of their own: a
    // colour of the style's would be written in its place.
    t.base.color.reset();
    remove_fill_entries(t.children);
    auto at = t.children.begin();
    // The fill's place is right after the outline: [ln, latin] becomes [ln, gradFill, latin], and
    // [latin] becomes [gradFill, latin].
    if (at != t.children.end() && at->name == "ln") ++at;
    t.children.insert(at, KeptChild{"gradFill", write_gradient_fill(nested_prefixes(prefixes), *style->gradient)});
    return t;
  }
  // Only a kept gradient is replaced; a kept solid fill stays, and so does a template without a
  // fill. Assigning in place keeps the order of the children.
  auto gradient = std::find_if(t.children.begin(), t.children.end(), [](const KeptChild& c) { return c.name == "gradFill"; });
  if (gradient != t.children.end()) *gradient = KeptChild{"solidFill", style_solid_fill(prefixes.a, *style)};
  return t;
}

RunTemplate run_template_for_style(const MarkupPrefixes& prefixes, const model::TextStyle& style) {
  RunTemplate t;
  // The sz attribute counts hundredths of a point, so a font size of 10.5 is written as 1050.
  t.attributes = {{"lang", "en-US"}, {"sz", i64_to_string(nearest(style.fontSize * 100.0))}, {"dirty", "0"}};
  if (std::optional<KeptChild> outline = write_line_entry(prefixes, style.outline)) t.children.push_back(std::move(*outline));
  if (style.gradient) {
    t.children.push_back({"gradFill", write_gradient_fill(nested_prefixes(prefixes), *style.gradient)});
  } else {
    t.children.push_back({"solidFill", style_solid_fill(prefixes.a, style)});
    // A run that sets only its colour's transparency shows the style's colour
    // through it.
    t.base.color = style.color;
    t.base.colorTheme = style.colorTheme;
  }
  t.children.push_back({"latin", "<" + prefixes.a + "latin typeface=\"" + opc::escape_xml(style.fontFamily) + "\"/>"});
  // A text box states its whole look in its runs: a run that sets no bold or
  // italic of its own shows the style's, on or off.
  t.base.bold = style.bold;
  t.base.italic = style.italic;
  // Comes last because the effects find their place by the children already there: [ln, solidFill,
  // latin] becomes [ln, solidFill, effectLst, latin].
  return apply_text_effects(std::move(t), prefixes, &style);
}

}  // namespace slides::pptx::markup
