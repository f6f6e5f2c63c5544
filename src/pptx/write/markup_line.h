// Outlines, effect lists and geometry: a:ln with its fill, dash and arrow
// ends, the outline of a text style, a:effectLst, a:prstGeom with its adjust
// guides and a:custGeom built from the model's path texts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/element.h"
#include "model/fill.h"
#include "pptx/markup/markup_prefixes.h"
#include "pptx/markup/markup_source.h"

namespace slides::pptx::markup {

// The companions of a line on its element.
struct LineLook {
  std::optional<int64_t> alpha;
  const model::ThemeColorRef* theme = nullptr;
  const model::ShapeGradient* gradient = nullptr;
  const model::LineEnd* head = nullptr;
  const model::LineEnd* tail = nullptr;
};

// <a:ln w="…"> with the line's fill (a line gradient: the gradient; else no
// colour: noFill; else the solid colour), its dash (always written) and its
// ends. The element carries the pending declarations.
std::string write_outline(const MarkupPrefixes& prefixes, const model::ShapeLine& line, const LineLook& look = {});

// <a:ln> with only the look's ends, for a shape without a line: the outline
// draws nothing of its own (its fill is the style's, if any). Empty without
// ends.
std::string write_line_ends_only(const MarkupPrefixes& prefixes, const LineLook& look);

// <a:headEnd …/> or <a:tailEnd …/> with the end's type, w and len, escaped.
std::string write_line_end(std::string_view a, std::string_view name, const model::LineEnd& end);

// The ("ln", <a:ln …>) entry of a text outline; none without a line. The dash
// is left out when it is "solid".
std::optional<KeptChild> write_line_entry(const MarkupPrefixes& prefixes, const model::Box<model::ShapeLine>& line);

// What a source outline holds beyond the fill, width, dash and ends the model
// gives it: its compound line, cap and pen alignment (as attribute text) and
// its line join (as markup with the prefix `a`). An outline written in its
// place keeps them.
struct OutlineExtras {
  std::string attributes;
  std::string join;
};
OutlineExtras outline_extras(opc::XmlNode ln, std::string_view a);
// The same of an outline kept as markup (a run's "ln" entry); none when the
// markup cannot be read on its own.
OutlineExtras outline_extras_of_markup(std::string_view markup, std::string_view a);
// The written <a:ln> with the extras: the attributes after its own, the join
// before the ends.
std::string with_outline_extras(std::string written, const OutlineExtras& extras, std::string_view a);

// <a:effectLst> with the fill overlay, glow, shadow, reflection and soft edges
// that are present; empty without effects.
std::string write_effect_list(const MarkupPrefixes& prefixes, const std::optional<model::ShapeEffects>& effects);

// The geometry of a preset: "custGeom" gives the custom geometry of the
// paths, anything else <a:prstGeom> with the adjust values as guides.
std::string write_geometry(const MarkupPrefixes& prefixes, std::string_view preset,
                           std::span<const model::ShapeAdjust> adjust, std::span<const model::ShapePath> paths);
std::string write_geometry(const MarkupPrefixes& prefixes, const model::ShapeElement& shape);

// <a:custGeom> whose paths live in a 100000 x 100000 box: each path text is
// read as M/L/Q/C commands with coordinates in percent of the shape box; any
// other letter closes the path.
std::string write_custom_geometry(std::string_view a, std::span<const model::ShapePath> paths);

}  // namespace slides::pptx::markup
