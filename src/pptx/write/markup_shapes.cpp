/*
 * Builds the whole p:sp element of a shape, text box or placeholder by joining strings, and offers
 * some of its pieces (outline, theme style, list style, paragraphs) as functions of their own. The
 * two write_new functions first derive the nested prefixes, then prepare fragments such as
 * outline, body properties and paragraphs, and join them in the child order PresentationML fixes:
 * nvSpPr, spPr, style, txBody. A fragment that comes back as an empty string means that nothing is
 * stated, and the caller decides whether to leave it out or put an explicit value in its place.
 * Nothing is kept between calls. Prefix strings are joined straight to element names, so they must
 * bring their own colon.
 */
#include "pptx/write/markup_shapes.h"

#include <algorithm>

#include "base/format.h"
#include "document/paragraph_formats.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_body.h"
#include "pptx/markup/markup_color.h"
#include "pptx/markup/markup_frame.h"
#include "pptx/markup/markup_lists.h"
#include "pptx/markup/markup_text.h"
#include "pptx/write/markup_line.h"
#include "pptx/write/markup_run_template.h"

namespace slides::pptx::markup {

namespace {

// The lock that a placeholder states on top of those from its own flags; shapes and text boxes
// pass an empty list instead.
constexpr std::string_view kNoGrp[] = {"noGrp"};

// An empty `list_style` counts as not given, and the list style is then built from `defaults`.
// When one is given, `defaults` is ignored, so the caller must already have worked the defaults
// into it.
std::string text_body(const MarkupPrefixes& nested, std::string_view body_pr, std::string_view paragraphs,
                      const DefaultRunLooks& defaults = {}, std::string_view list_style = {}) {
  const std::string& p = nested.p;
  return "<" + p + "txBody>" + std::string(body_pr) +
         (list_style.empty() ? new_list_style(nested.a, defaults) : std::string(list_style)) +
         std::string(paragraphs) + "</" + p + "txBody>";
}

// The first match wins: picture, gradient, solid colour. A picture fill without a relationship id
// falls through to the gradient or colour, since a blip can't be written without the id it points
// to. An empty result means no fill is stated: a text box turns that into a:noFill, while a
// placeholder that keeps its own look just omits it.
std::string text_element_fill(const MarkupPrefixes& nested, const model::TextElement& text,
                              std::optional<std::string_view> picture_relationship_id) {
  if (text.pictureFill && picture_relationship_id) {
    return write_blip_fill(nested, *text.pictureFill, *picture_relationship_id);
  }
  if (text.gradient) return write_gradient_fill(nested, *text.gradient);
  if (text.fill) return write_solid_fill(nested, text.fill, text.fillTheme ? &*text.fillTheme : nullptr, text.fillAlpha);
  return {};
}

// The effects are written whether or not there is a line, and after it, because spPr takes a:ln
// before the effect list. The look only borrows pointers into `text`, which outlives the call.
std::string text_element_outline(const MarkupPrefixes& nested, const model::TextElement& text) {
  std::string out;
  if (text.line) {
    LineLook look;
    look.alpha = text.lineAlpha;
    look.theme = text.lineTheme ? &*text.lineTheme : nullptr;
    look.gradient = text.lineGradient ? &*text.lineGradient : nullptr;
    out += write_outline(nested, *text.line, look);
  }
  return out + write_effect_list(nested, text.effects);
}

// One reference of a p:style with the theme colour it names, if any.
std::string style_reference(std::string_view a, std::string_view name, const model::ThemeColorRef* theme) {
  // The start tag is left without its closing bracket so that it can end either as an empty
  // element or as one holding a colour.
  const std::string open = "<" + std::string(a) + std::string(name) + " idx=\"0\"";
  if (theme == nullptr) return open + "/>";
  return open + ">" + write_theme_color_ref(a, *theme, 100) + "</" + std::string(a) + std::string(name) + ">";
}

}  // namespace

std::string theme_link_style(const MarkupPrefixes& nested, const std::optional<model::ThemeColorRef>& fill_theme,
                             const std::optional<model::ThemeColorRef>& line_theme) {
  // The schema wants all four references in the order lnRef, fillRef, effectRef, fontRef, so one
  // given colour is enough to write them all. With only a fill theme, lnRef is an empty element
  // and fillRef holds the colour.
  if (!fill_theme && !line_theme) return {};
  const std::string& a = nested.a;
  const std::string& p = nested.p;
  return "<" + p + "style>" + style_reference(a, "lnRef", line_theme ? &*line_theme : nullptr) +
         style_reference(a, "fillRef", fill_theme ? &*fill_theme : nullptr) + style_reference(a, "effectRef", nullptr) +
         "<" + a + "fontRef idx=\"none\"/></" + p + "style>";
}

std::string shape_paragraphs(const MarkupPrefixes& nested, const model::ShapeElement& shape,
                             std::optional<std::string_view> text_run_markup) {
  // A shape has a single alignment, so one a:pPr string is made here and used in each of the
  // branches below.
  const std::string ppr = alignment_ppr(nested.a, shape.align);
  // Only a shape without text, runs and given run markup ends here, with a paragraph that has no
  // a:r. With run markup given, even an empty text goes on to the text writer, so that the markup
  // isn't lost. Where the shape has runs, they win over both its plain text and the given markup.
  if (shape.text.empty() && shape.runs.empty() && !text_run_markup) {
    return "<" + nested.a + "p>" + ppr + "</" + nested.a + "p>";
  }
  const std::string list[] = {ppr};
  if (shape.runs.empty()) return paragraphs_from_text(nested, shape.text, list, text_run_markup, "");
  return paragraphs_from_runs(nested, shape.runs, list, RunTemplate{}, "");
}

std::string shape_outline(const MarkupPrefixes& nested, const model::ShapeElement& shape) {
  // The line decides alone: without it, a line colour theme, gradient or end that is set has no
  // effect.
  if (!shape.line) return {};
  LineLook look;
  look.alpha = shape.lineAlpha;
  look.theme = shape.lineTheme ? &*shape.lineTheme : nullptr;
  look.gradient = shape.lineGradient ? &*shape.lineGradient : nullptr;
  // The ends are handed over as plain pointers that stay owned by the shape; an end that isn't set
  // is passed as null.
  look.head = shape.lineHead.get();
  look.tail = shape.lineTail.get();
  return write_outline(nested, *shape.line, look);
}

// The result is never an empty string: with nothing to state it is an empty a:lstStyle element.
// write_new_text_element relies on this, because text_body would take an empty string as a request
// to build the list style itself.
std::string new_list_style(std::string_view a, const DefaultRunLooks& defaults,
                           std::optional<std::string_view> level1_typeface, std::string_view level1_fill,
                           std::optional<double> level1_size) {
  // Despite its name, this local holds the prefix passed as `a`, so the elements below are
  // DrawingML ones.
  const std::string p(a);
  std::string levels;
  const bool level1_states = level1_typeface || !level1_fill.empty() || level1_size;
  // The first level is visited even when `defaults` is empty if a typeface, fill or size is given
  // for it. DrawingML has only lvl1pPr to lvl9pPr, so entries past the ninth are ignored. With no
  // defaults and a size of 18, one pass gives lvl1pPr with a defRPr of sz="1800".
  for (size_t i = 0; i < std::max<size_t>(defaults.size(), level1_states ? 1 : 0) && i < 9; ++i) {
    // The loop can run one past an empty `defaults`, so the index is checked and a look with
    // everything off stands in.
    const DefaultRunLook look = i < defaults.size() ? defaults[i] : DefaultRunLook{};
    const std::optional<std::string_view> typeface = i == 0 ? level1_typeface : std::nullopt;
    const std::string_view fill_markup = i == 0 ? level1_fill : std::string_view();
    const std::optional<double> size = i == 0 ? level1_size : std::nullopt;
    // A level with nothing to state is skipped, but later ones keep their own number: if only the
    // third look has bold on, the output is a lone lvl3pPr.
    if (look == DefaultRunLook{} && !typeface && fill_markup.empty() && !size) continue;
    std::string attributes;
    // sz is a whole number of hundredths of a point, hence the factor and the rounding: 10.5
    // becomes 1050.
    if (size) attributes += " sz=\"" + i64_to_string(nearest(*size * 100.0)) + "\"";
    // The sense is reversed from here on: a flag that is on in the defaults is written as off, to
    // cancel what the run would otherwise inherit.
    if (look.bold) attributes += " b=\"0\"";
    if (look.italic) attributes += " i=\"0\"";
    if (look.underline) attributes += " u=\"none\"";
    if (look.caps) attributes += " cap=\"none\"";
    std::string children;
    // The schema orders the children of defRPr as line, fill, then latin; appending them in
    // another order would make the markup invalid.
    if (look.outline) children += "<" + p + "ln><" + p + "noFill/></" + p + "ln>";
    children += fill_markup;
    if (typeface) children += "<" + p + "latin typeface=\"" + opc::escape_xml(*typeface) + "\"/>";
    const std::string level = p + "lvl" + std::to_string(i + 1) + "pPr";
    levels += "<" + level + "><" + p + "defRPr" + attributes;
    levels += children.empty() ? "/>" : ">" + children + "</" + p + "defRPr>";
    levels += "</" + level + ">";
  }
  if (levels.empty()) return "<" + p + "lstStyle/>";
  return "<" + p + "lstStyle>" + levels + "</" + p + "lstStyle>";
}

// The lines of a placeholder's text whose runs state nothing, in the
// template's look: on the run of a line with characters, and on the paragraph
// end of one without, where a read takes the look of a paragraph that has no
// characters (an empty run says nothing to it).
std::string styled_lines(const MarkupPrefixes& nested, std::string_view text, std::span<const std::string> ppr,
                         const RunTemplate& run_template) {
  const std::string& a = nested.a;
  // A blank run is passed so that the template alone decides what is stated. Both strings are the
  // same for each line, so they are made once before the loop.
  const std::string properties = write_run_props(nested, model::TextRun{}, run_template, "rPr", nullptr);
  const std::string end = write_run_props(nested, model::TextRun{}, run_template, "endParaRPr", nullptr);
  const std::vector<std::string_view> lines = split_lines(text);
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    out += "<" + a + "p>" + std::string(paragraph_ppr(ppr, i));
    // Lines "A", "" and "B" give three paragraphs: the first and last with one run each, the
    // middle one with only endParaRPr.
    if (lines[i].empty()) {
      out += end;
    } else {
      out += "<" + a + "r>" + properties + "<" + a + "t>" + opc::escape_xml(lines[i]) + "</" + a + "t></" + a + "r>";
    }
    out += "</" + a + "p>";
  }
  return out;
}

std::string alignment_ppr(std::string_view a, model::ParagraphAlign align) {
  if (align == model::ParagraphAlign::Left) return {};
  return "<" + std::string(a) + "pPr algn=\"" + std::string(align_token(align)) + "\"/>";
}

std::string write_new_shape(const MarkupPrefixes& prefixes, uint32_t id, const model::ShapeElement& shape,
                            std::optional<std::string_view> picture_relationship_id, const DefaultRunLooks& defaults) {
  // The pending declarations go on the p:sp start tag, so the pieces inside must be written with
  // the nested prefixes.
  const MarkupPrefixes nested = nested_prefixes(prefixes);
  const std::string& p = prefixes.p;

  const std::string outline = shape_outline(nested, shape);
  const std::string anchor = " anchor=\"" + std::string(anchor_token(shape.anchor)) + "\"";
  const std::string body_pr = write_body_pr(nested, " rtlCol=\"0\"", anchor, shape.body, false);

  // The id also gives the name, so id 7 is called "Shape 7". Within spPr the order is transform,
  // geometry, fill, outline, effects, as the schema requires. The line's theme colour reaches the
  // style only when the shape has a line, so that the style names no colour for an outline that
  // isn't written.
  return "<" + p + "sp" + prefixes.pending_declarations + "><" + p + "nvSpPr>" +
         write_cnvpr(nested, id, fill("Shape {}", id), shape.link, shape.altText, shape.hidden.value_or(false),
                     shape.decorative.value_or(false)) +
         write_locks(nested, "sp", "", element_lock_attributes("sp", {}, shape.lockAspect, shape.noSelect.value_or(false))) +
         "<" + p + "nvPr/></" + p + "nvSpPr><" + p + "spPr>" +
         write_xfrm_with_flips(nested, shape.transform, shape.flipH, shape.flipV) + write_geometry(nested, shape) +
         write_element_fill(nested, shape, picture_relationship_id) + outline + write_effect_list(nested, shape.effects) +
         "</" + p + "spPr>" + theme_link_style(nested, shape.fillTheme, shape.line ? shape.lineTheme : std::nullopt) +
         text_body(nested, body_pr, shape_paragraphs(nested, shape), defaults) + "</" + p + "sp>";
}

// Whether `placeholder_attributes` holds a value picks the branch; an empty string still makes a
// placeholder. Of `change`, only the alignment tokens, direction bits, anchor and inherited body
// are read, and the body properties themselves come from `text`.
std::string write_new_text_element(const MarkupPrefixes& prefixes, uint32_t id, const model::TextElement& text,
                                   const std::optional<std::string>& placeholder_attributes,
                                   const TextBodyChange& change,
                                   std::optional<std::string_view> picture_relationship_id, NewTextLook stated) {
  const MarkupPrefixes nested = nested_prefixes(prefixes);
  const std::string& p = prefixes.p;
  const std::string& a = prefixes.a;
  const bool placeholder = placeholder_attributes.has_value();

  const std::vector<model::ParagraphFormat> formats = document::paragraph_formats_for_text(text.text, text.paragraphs);
  const std::vector<std::string> ppr = paragraph_props_markup(nested, formats, change.align, change.rightToLeft);
  // The anchor is optional twice over: both unset and set to none write no attribute, and only a
  // held token does.
  const std::string anchor = change.anchor && *change.anchor ? " anchor=\"" + opc::escape_xml(**change.anchor) + "\"" : "";
  const std::string fill_markup = text_element_fill(nested, text, picture_relationship_id);
  const std::string outline = text_element_outline(nested, text);

  RunTemplate run_template;
  if (placeholder) {
    // The style's outline, fill and effects enter the template first, then the base fields are set
    // from `stated` rather than from the style. A field that is none there stays unstated, so the
    // run goes on inheriting it.
    run_template = apply_text_outline(std::move(run_template), nested, &text.style);
    run_template = apply_text_fill(std::move(run_template), nested, &text.style);
    run_template = apply_text_effects(std::move(run_template), nested, &text.style);
    run_template.base.size = stated.size;
    // `stated` is this function's own copy, so its font and colour can be moved out. Neither may
    // be read from it afterwards; the fields used further down are left untouched.
    run_template.base.font = std::move(stated.font);
    run_template.base.fontTheme = stated.fontTheme;
    run_template.base.color = std::move(stated.color);
    // A stated colour keeps the theme colour it follows.
    if (run_template.base.color) run_template.base.colorTheme = text.style.colorTheme;
    run_template.base.bold = stated.bold;
    run_template.base.italic = stated.italic;
    run_template.base.cap = stated.cap;
    // A run that states only its opacity shows the style's colour through it.
    if (!text.style.gradient) {
      run_template.seenColor = text.style.color;
      run_template.seenColorTheme = text.style.colorTheme;
    }
  } else {
    // A text box has no placeholder to inherit from, so its template is made from the whole style
    // instead of a list of differences.
    run_template = run_template_for_style(nested, text.style);
  }
  std::string paragraphs;
  if (text.runs.empty() && placeholder) {
    paragraphs = styled_lines(nested, text.text, ppr, run_template);
  } else if (text.runs.empty()) {
    // A text box's empty run is the look a read gives its style.
    const std::string properties = write_run_props(nested, model::TextRun{}, run_template, "rPr", nullptr);
    paragraphs = paragraphs_from_text(nested, text.text, ppr, properties, "");
  } else {
    paragraphs = paragraphs_from_runs(nested, text.runs, ppr, run_template, "");
  }

  const bool locked = text.noSelect.value_or(false);
  const std::string cnvpr = write_cnvpr(nested, id, fill(placeholder ? "Placeholder {}" : "TextBox {}", id), text.link,
                                        text.altText, text.hidden.value_or(false), text.decorative.value_or(false));
  std::string out = "<" + p + "sp" + prefixes.pending_declarations + "><" + p + "nvSpPr>" + cnvpr;
  if (placeholder) {
    out += write_locks(nested, "sp", "", element_lock_attributes("sp", kNoGrp, text.lockAspect, locked));
    // The attributes are pasted in as they are, so they must start with a space and already be
    // escaped.
    out += "<" + p + "nvPr><" + p + "ph" + *placeholder_attributes + "/></" + p + "nvPr></" + p + "nvSpPr>";
    // A placeholder drawn from a preset of its own states it; an empty preset
    // leaves the outline to the layout.
    std::string geometry = text.preset.empty() ? std::string() : write_geometry(nested, text.preset, {}, text.paths);
    // A copy is taken because the visual use may replace or drop the fill. The outline and effects
    // aren't affected by that choice.
    std::string own_fill = fill_markup;
    if (stated.visual == VisualUse::PassedOn) {
      geometry.clear();
      own_fill.clear();
    } else if (stated.visual == VisualUse::Undrawn) {
      // Leaving both out would let the binding's geometry and fill show through, so a plain
      // rectangle and a:noFill are stated to override them.
      geometry = write_geometry(nested, "rect", {}, {});
      own_fill = "<" + a + "noFill/>";
    }
    // An inherited placeholder writes no transform, which leaves its position and size to the
    // layout.
    std::string shape_properties =
        (text.inherited ? std::string() : write_xfrm(nested, text.transform)) + geometry + own_fill + outline;
    // p:spPr is a required child of p:sp, so it is written as an empty element when there is
    // nothing to put in it.
    out += shape_properties.empty() ? "<" + p + "spPr/>" : "<" + p + "spPr>" + shape_properties + "</" + p + "spPr>";
    out += theme_link_style(nested, text.fillTheme, text.line ? text.lineTheme : std::nullopt);
    out += text_body(nested, write_body_pr(nested, "", anchor, text.body, false, change.inheritedBody), paragraphs,
                     stated.defaults);
  } else {
    out += write_locks(nested, "sp", " txBox=\"1\"", element_lock_attributes("sp", {}, text.lockAspect, locked));
    // An empty preset means a rectangle here, unlike in the placeholder branch, where it leaves
    // the geometry unstated.
    const std::string geometry = text.preset.empty() || text.preset == "rect"
                                     ? "<" + a + "prstGeom prst=\"rect\"><" + a + "avLst/></" + a + "prstGeom>"
                                     : write_geometry(nested, text.preset, {}, text.paths);
    // A text box without a fill says so with a:noFill, where a placeholder would stay silent and
    // inherit.
    out += "<" + p + "nvPr/></" + p + "nvSpPr><" + p + "spPr>" + write_xfrm(nested, text.transform) + geometry +
           (fill_markup.empty() ? "<" + a + "noFill/>" : fill_markup) + outline + "</" + p + "spPr>";
    out += theme_link_style(nested, text.fillTheme, text.line ? text.lineTheme : std::nullopt);
    // A read gives the style of a text box whose runs part on a look what
    // its list levels give: the style's own is stated there.
    const std::string list_style =
        new_list_style(nested.a, stated.defaults, stated.listFont,
                       stated.listColor ? style_solid_fill(nested.a, text.style) : std::string(),
                       stated.listSize ? std::optional<double>(text.style.fontSize) : std::nullopt);
    // `list_style` already covers the defaults and is never empty, so text_body uses it and
    // doesn't look at the defaults passed beside it.
    out += text_body(nested, write_body_pr(nested, " rtlCol=\"0\"", anchor, text.body, false), paragraphs,
                     stated.defaults, list_style);
  }
  return out + "</" + p + "sp>";
}

}  // namespace slides::pptx::markup
