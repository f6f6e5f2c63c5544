/*
 * Works out how an element's outline is drawn from its a:ln and, where that leaves something open,
 * from the theme line its lnRef names. read_outline settles the colour first, then the width, then
 * the dash, and flags each one that comes from the theme. A case that ends before the width
 * returns without a line, though it may still carry the alpha or the theme reference.
 * effective_line_color finds the colour alone and leaves it unresolved, and read_line_end reads
 * the ends independently of both.
 */
#include "pptx/read/outline.h"

#include <algorithm>
#include <array>
#include <variant>

#include "drawingml/color_map.h"
#include "drawingml/fill.h"
#include "opc/xml_lookup.h"
#include "pptx/read/shape_fill.h"
#include "pptx/read/shape_tree_parts.h"

namespace slides::pptx {

namespace {

// Presets outside this list, such as sysDashDot, are read as solid by read_outline, with a note.
constexpr std::array<std::string_view, 8> kModelDashes{"solid",     "dash",         "lgDash",  "dashDot",
                                                       "lgDashDot", "lgDashDotDot", "sysDash", "sysDot"};

}  // namespace

bool is_model_dash(std::string_view dash) {
  for (std::string_view d : kModelDashes) {
    if (d == dash) return true;
  }
  return false;
}

OutlineReading read_outline(const ReadContext& context, opc::XmlNode sp_pr, opc::XmlNode style,
                            std::string_view name, LoadNotes& notes) {
  OutlineReading out;
  opc::XmlNode ln = opc::find_child(sp_pr, opc::ns::kDrawingML, "ln");
  opc::XmlNode fill_node = drawingml::first_fill_child(ln);
  std::optional<drawingml::DrawingFill> fill = drawingml::read_fill_element(fill_node);
  if (fill) {
    // The pointer leads into fill, so taking the alpha out here changes the colour that
    // resolve_fill gets below; the alpha travels separately in out.alpha.
    if (auto* solid = std::get_if<drawingml::SolidFill>(&*fill)) {
      drawingml::AlphaSplit split = drawingml::split_alpha(solid->color);
      solid->color = std::move(*split.color);
      out.alpha = split.alpha;
    }
  }

  const drawingml::ParsedTheme& theme = context_theme(context);
  bool has_reference = false;
  std::optional<drawingml::StyleRef> reference;
  std::optional<drawingml::ResolvedLineStyle> theme_line;
  bool theme_failed = false;
  // Resolved even when the a:ln has a fill of its own, because the width and dash may still come
  // from the theme line. A failure is only remembered here, since it matters just when the colour
  // has to come from the theme.
  if (opc::XmlNode ref = opc::find_child(style, opc::ns::kDrawingML, "lnRef")) {
    has_reference = true;
    reference = drawingml::read_style_ref(ref);
    auto resolved = drawingml::resolve_line(theme, *reference, context_color_map(context), context.keep_slots);
    if (resolved.ok()) {
      theme_line = std::move(resolved).value();
    } else {
      theme_failed = true;
    }
  }

  model::ShapeLine line;
  bool no_fill = false;
  bool colour_done = false;
  // When read_linear_gradient gives nothing, colour_done stays false and the fill goes through
  // resolve_fill like a solid one.
  if (fill && fill_node.local_name() == "gradFill") {
    if (auto gradient = read_linear_gradient(context, ln, "outline", name, notes)) {
      // The line's own colour is a single value, so the first stop stands for the gradient, which
      // is kept whole beside it.
      if (!gradient->stops.empty()) line.color = gradient->stops.front().color;
      out.gradient = std::move(gradient);
      colour_done = true;
    }
  }
  if (!colour_done) {
    if (fill && std::holds_alternative<drawingml::NoFill>(*fill)) {
      no_fill = true;
    } else if (!fill) {
      if (!has_reference) return out;
      if (theme_failed || !theme_line) {
        // The reference draws no line under the theme read (or none the
        // reader can draw): where it names a line style the outline is
        // still its, so that a theme whose line style draws one gives it
        // the line it names (its colour, and its width and dash where the
        // outline states none).
        if (theme_failed) record_fidelity_note(notes, context.owner_id, "outline-style", name);
        // An idx below 1 names no line style, so no reference is kept.
        if (reference->idx < 1) return out;
        out.source = reference;
        out.color_from_source = true;
        out.width_from_source = !opc::i64_attribute(ln, "w").has_value();
        out.dash_from_source = !opc::find_child(ln, opc::ns::kDrawingML, "prstDash") &&
                               !opc::find_child(ln, opc::ns::kDrawingML, "custDash");
        return out;
      }
      line.color = theme_line->color;
      out.color_from_source = true;
    } else {
      auto resolved = drawingml::resolve_fill(theme, fill, std::nullopt, context_color_map(context), context.keep_slots);
      if (!resolved.ok()) {
        record_fidelity_note(notes, context.owner_id, "outline", name);
        return out;
      }
      line.color = std::move(resolved).value();
    }
  }

  // An explicit noFill shuts out the theme's width and dash as well: without a width or dash of
  // its own, the line gets the default width, a solid dash and no source.
  const drawingml::ResolvedLineStyle* used_theme_line = no_fill || !theme_line ? nullptr : &*theme_line;
  if (auto w = opc::i64_attribute(ln, "w")) {
    // A width that is written counts as stated even when it is not positive: w="0" gives 9525 and
    // not the theme's width.
    line.width = *w > 0 ? *w : kDefaultLineWidth;
  } else if (used_theme_line && used_theme_line->width && *used_theme_line->width > 0) {
    line.width = *used_theme_line->width;
    out.width_from_source = true;
  } else {
    line.width = kDefaultLineWidth;
  }

  opc::XmlNode preset_dash = opc::find_child(ln, opc::ns::kDrawingML, "prstDash");
  // A prstDash without val does not count here, so custDash and then the theme's dash get their
  // turn.
  auto dash_value = preset_dash ? preset_dash.attribute("val") : std::nullopt;
  if (dash_value) {
    if (is_model_dash(*dash_value)) {
      line.dash = std::string(*dash_value);
    } else {
      record_fidelity_note(notes, context.owner_id, "outline-dash", name);
      line.dash = "solid";
    }
  } else if (opc::find_child(ln, opc::ns::kDrawingML, "custDash")) {
    record_fidelity_note(notes, context.owner_id, "outline-dash", name);
    line.dash = "solid";
  } else if (used_theme_line && used_theme_line->dash) {
    line.dash = *used_theme_line->dash;
    out.dash_from_source = true;
  } else {
    line.dash = "solid";
  }
  // The reference is kept only when some part came from it; an a:ln that states colour, width and
  // dash gives no source even with an lnRef present.
  if (out.color_from_source || out.width_from_source || out.dash_from_source) out.source = reference;
  out.line = std::move(line);
  return out;
}

std::optional<drawingml::Color> effective_line_color(const drawingml::ParsedTheme& theme, opc::XmlNode sp_pr,
                                                     opc::XmlNode style) {
  opc::XmlNode ln = opc::find_child(sp_pr, opc::ns::kDrawingML, "ln");
  if (drawingml::first_fill_child(ln).local_name() == "gradFill") {
    // A gradient line's colour is its first stop by position (the first
    // written of stops at one position), as read_outline takes it.
    std::optional<drawingml::GradFill> gradient = drawingml::read_gradient_child(ln);
    if (!gradient || gradient->stops.empty()) return std::nullopt;
    const auto first = std::ranges::min_element(
        gradient->stops, [](const drawingml::GradStop& a, const drawingml::GradStop& b) { return a.pos < b.pos; });
    return drawingml::split_alpha(first->color).color;
  }
  if (auto fill = drawingml::find_fill(ln)) {
    const auto* solid = std::get_if<drawingml::SolidFill>(&*fill);
    if (!solid) return std::nullopt;
    return drawingml::split_alpha(solid->color).color;
  }
  opc::XmlNode ref = opc::find_child(style, opc::ns::kDrawingML, "lnRef");
  if (!ref) return std::nullopt;
  return drawingml::line_style_color(theme, drawingml::read_style_ref(ref));
}

std::optional<model::LineEnd> read_line_end(opc::XmlNode sp_pr, std::string_view end_name) {
  opc::XmlNode end = opc::find_child(opc::find_child(sp_pr, opc::ns::kDrawingML, "ln"), opc::ns::kDrawingML, end_name);
  if (!end) return std::nullopt;
  auto type = end.attribute("type");
  if (!type) return std::nullopt;
  bool known = false;
  // A type outside these five, "none" included, gives no line end at all.
  for (std::string_view k : {"oval", "arrow", "stealth", "diamond", "triangle"}) known = known || k == *type;
  if (!known) return std::nullopt;
  auto size = [&end](std::string_view attr) {
    auto v = end.attribute(attr);
    // A missing or unknown size reads as "med": w="lg" without len gives "lg" and "med".
    return v && (*v == "sm" || *v == "med" || *v == "lg") ? std::string(*v) : std::string("med");
  };
  return model::LineEnd{std::string(*type), size("w"), size("len")};
}

}  // namespace slides::pptx
