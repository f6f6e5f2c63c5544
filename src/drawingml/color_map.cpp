/*
 * Turns colours, fills and lines as written in a document into concrete values, using the theme,
 * the colour map and a shape's style references. A scheme name goes through the map to a theme
 * slot, and the slot's colour then through apply_color_transforms. A style reference picks a theme
 * entry by index, and its own colour replaces the placeholder "phClr" in a copy of that entry,
 * leaving the theme unchanged. The resolve functions tell "no fill" (an empty optional) from
 * failure (an error code), while the functions giving unresolved colours, gradients or pictures
 * answer both with an empty optional.
 */
#include "drawingml/color_map.h"

#include <algorithm>
#include <array>

#include "base/format.h"

namespace slides::drawingml {

using opc::XmlNode;

namespace {

// Looks at the name as written, before any colour map is applied.
bool is_placeholder(const Color& color) {
  const SchemeBase* scheme = color.scheme();
  return scheme && scheme->name == "phClr";
}

// Where a fill reference's idx points: nowhere (0 and 1000 mean no style), an
// entry of the fill list (1 to 999) or of the background list (1001 and
// above), or outside both (negative). The index is checked against the list
// by the caller.
struct FillSlot {
  enum class Where : uint8_t { None, Fill, Background, Invalid } where = Where::None;
  uint64_t index = 0;
};

// Indexes in the file count from 1, list positions from 0: 3 is position 2 of the fill list and
// 1002 is position 1 of the background list.
FillSlot fill_slot(int64_t idx) {
  if (idx == 0 || idx == 1000) return {};
  if (idx < 0) return {FillSlot::Where::Invalid, 0};
  if (idx < 1000) return {FillSlot::Where::Fill, static_cast<uint64_t>(idx - 1)};
  return {FillSlot::Where::Background, static_cast<uint64_t>(idx - 1001)};
}

// Null when the index is past the end. The pointer leads into the list itself, so it lasts only as
// long as the theme's vector stays unchanged.
template <class T>
const T* entry(const std::vector<T>& list, uint64_t index) {
  return index < list.size() ? &list[index] : nullptr;
}

// Null stands for no style, a negative index and one past the list alike; resolve_reference tests
// for no style first because that case is not an error.
const DrawingFill* style_fill_entry(const ParsedTheme& theme, const FillSlot& slot) {
  switch (slot.where) {
    case FillSlot::Where::Fill: return entry(theme.fill_styles, slot.index);
    case FillSlot::Where::Background: return entry(theme.background_fill_styles, slot.index);
    default: return nullptr;
  }
}

FillResolution resolve_reference(const ParsedTheme& theme, const StyleRef& reference, const ColorMap& map,
                                 ColorResolver resolver) {
  FillSlot slot = fill_slot(reference.idx);
  if (slot.where == FillSlot::Where::None) return std::optional<std::string>();
  const DrawingFill* theme_fill = style_fill_entry(theme, slot);
  // The code carries the index as written, not the list position: 7 in a theme with three fills
  // gives "fill-style-7".
  if (!theme_fill) return err(fill("fill-style-{}", reference.idx));
  return resolve_style_fill(theme, *theme_fill, reference, map, resolver);
}

// Wraps a resolved colour as a present fill and passes an error code through unchanged.
FillResolution from_color(ColorResolution r) {
  if (!r.ok()) return err(std::move(r).error());
  return std::optional<std::string>(std::move(r).value());
}

}  // namespace

// Takes slot names, compared byte for byte. Names such as "tx1" or "bg1" are not slots and have to
// go through map_scheme_color first.
std::optional<std::string> theme_color_by_slot(const model::ThemeColors& c, std::string_view slot) {
  const std::array<std::pair<std::string_view, const std::string*>, 12> slots = {{
      {"dk1", &c.dk1},
      {"lt1", &c.lt1},
      {"dk2", &c.dk2},
      {"lt2", &c.lt2},
      {"accent1", &c.accent1},
      {"accent2", &c.accent2},
      {"accent3", &c.accent3},
      {"accent4", &c.accent4},
      {"accent5", &c.accent5},
      {"accent6", &c.accent6},
      {"hlink", &c.hlink},
      {"folHlink", &c.folHlink},
  }};
  for (const auto& [name, value] : slots) {
    if (name == slot) return *value;
  }
  return std::nullopt;
}

ColorMap default_color_map() { return {{"bg1", "lt1"}, {"tx1", "dk1"}, {"bg2", "lt2"}, {"tx2", "dk2"}}; }

// Attributes override the defaults one by one: bg1="dk1" replaces "lt1", while an absent tx1 still
// leads to "dk1".
ColorMap read_color_map(XmlNode element) {
  ColorMap map = default_color_map();
  for (const opc::XmlAttribute& a : element.attributes()) {
    map.insert_or_assign(std::string(a.local_name), std::string(a.value));
  }
  return map;
}

// A name without an entry stands for itself, so "accent1" needs none. Just one step is taken; the
// result is not looked up again.
std::string map_scheme_color(const ColorMap& map, std::string_view name) {
  auto it = map.find(name);
  return it == map.end() ? std::string(name) : it->second;
}

// The error names the scheme colour as written, not the slot it was mapped to. A "phClr" that was
// not substituted beforehand fails here too, unless the map leads it to a slot.
ColorResolution resolve_color(const model::ThemeColors& colors, const Color& color, const ColorMap& map) {
  std::string base;
  if (const UnsupportedBase* u = color.unsupported()) return err("color-" + u->name);
  if (const SchemeBase* scheme = color.scheme()) {
    auto value = theme_color_by_slot(colors, map_scheme_color(map, scheme->name));
    if (!value) return err("color-scheme-" + scheme->name);
    base = std::move(*value);
  } else {
    // With the unsupported and scheme cases handled above, the variant holds an RgbBase, so rgb()
    // is not null.
    base = color.rgb()->text;
  }
  return apply_color_transforms(base, color.modifiers);
}

// Gives the slot name instead of the hexadecimal colour when the scheme colour has no modifiers:
// "tx1" gives "dk1" under the default map. With modifiers the name alone would lose them, so the
// colour is worked out.
ColorResolution resolve_color_keep_slot(const model::ThemeColors& colors, const Color& color, const ColorMap& map) {
  const SchemeBase* scheme = color.scheme();
  if (!scheme || !color.modifiers.empty()) return resolve_color(colors, color, map);
  std::string slot = map_scheme_color(map, scheme->name);
  // The slot's colour is not used, but an unknown slot must still fail as it does in
  // resolve_color.
  if (!theme_color_by_slot(colors, slot)) return err("color-scheme-" + scheme->name);
  return slot;
}

// The reference's modifiers go first and the placeholder's own after them, and the order shows in
// the result: at lightness 0.4, a reference's lumOff 20000 and then a placeholder's lumMod 50000
// give 0.3, the other way round 0.4.
void substitute_placeholder_color(Color& color, const Color& reference) {
  if (!is_placeholder(color)) return;
  std::vector<ColorModifier> modifiers = reference.modifiers;
  modifiers.insert(modifiers.end(), color.modifiers.begin(), color.modifiers.end());
  color = Color{reference.base, std::move(modifiers)};
}

// The resolver decides whether plain scheme colours come back as slot names or as hexadecimal. The
// reference's colour is needed only where the theme's fill is the placeholder.
FillResolution resolve_style_fill(const ParsedTheme& theme, const DrawingFill& theme_fill, const StyleRef& reference,
                                  const ColorMap& map, ColorResolver resolver) {
  if (const auto* solid = std::get_if<SolidFill>(&theme_fill)) {
    if (!is_placeholder(solid->color)) return from_color(resolver(theme.colors, solid->color, map));
    if (!reference.color) return err(std::string("color-phClr"));
    Color color = solid->color;
    substitute_placeholder_color(color, *reference.color);
    return from_color(resolver(theme.colors, color, map));
  }
  if (std::holds_alternative<NoFill>(theme_fill)) return std::optional<std::string>();
  // UnsupportedFill is what remains here; std::get throws if the variant holds something else.
  return err("fill-style-" + std::get<UnsupportedFill>(theme_fill).name);
}

// An explicit fill decides alone: noFill or an unsupported fill does not fall back to the
// reference. The prefix "fill-" marks an error from the explicit fill, "fill-style-" one from the
// theme's entry. With neither fill nor reference there is no fill.
FillResolution resolve_fill(const ParsedTheme& theme, const std::optional<DrawingFill>& explicit_fill,
                            const std::optional<StyleRef>& reference, const ColorMap& map, bool keep_slot) {
  ColorResolver resolver = keep_slot ? &resolve_color_keep_slot : &resolve_color;
  if (explicit_fill) {
    if (const auto* solid = std::get_if<SolidFill>(&*explicit_fill)) {
      return from_color(resolver(theme.colors, solid->color, map));
    }
    if (std::holds_alternative<NoFill>(*explicit_fill)) return std::optional<std::string>();
    return err("fill-" + std::get<UnsupportedFill>(*explicit_fill).name);
  }
  if (reference) return resolve_reference(theme, *reference, map, resolver);
  return std::optional<std::string>();
}

FillResolution resolve_fill_ref(const ParsedTheme& theme, const StyleRef& reference, const ColorMap& map) {
  return resolve_reference(theme, reference, map, &resolve_color);
}

// Index 0 means no line; others count from 1, so 2 is line_styles[1]. Negative or too large
// indexes are errors.
LineResolution resolve_line(const ParsedTheme& theme, const StyleRef& reference, const ColorMap& map,
                            bool keep_slot) {
  if (reference.idx == 0) return std::optional<ResolvedLineStyle>();
  const LineProps* line =
      reference.idx > 0 ? entry(theme.line_styles, static_cast<uint64_t>(reference.idx - 1)) : nullptr;
  if (!line) return err(fill("line-style-{}", reference.idx));
  // The colour stays empty both for a line without a fill and for noFill; the copied fill tells
  // the two apart.
  ResolvedLineStyle out{line->width, line->fill, line->dash, std::nullopt};
  if (line->fill) {
    FillResolution color = resolve_style_fill(theme, *line->fill, reference, map,
                                              keep_slot ? &resolve_color_keep_slot : &resolve_color);
    if (!color.ok()) return err(std::move(color).error());
    out.color = std::move(color).value();
  }
  return std::optional<ResolvedLineStyle>(std::move(out));
}

// The colour comes back unresolved, its scheme name and modifiers kept, so no colour map is
// needed.
std::optional<Color> fill_style_color(const DrawingFill& theme_fill, const StyleRef& reference) {
  const auto* solid = std::get_if<SolidFill>(&theme_fill);
  if (!solid) return std::nullopt;
  Color color = solid->color;
  if (is_placeholder(color)) {
    if (!reference.color) return std::nullopt;
    substitute_placeholder_color(color, *reference.color);
  }
  return color;
}

// Follows the same precedence as resolve_fill: an explicit fill that is not solid gives none, even
// where the reference has a colour.
std::optional<Color> fill_color_for_ref(const ParsedTheme& theme, const std::optional<DrawingFill>& explicit_fill,
                                        const std::optional<StyleRef>& reference) {
  if (explicit_fill) {
    if (const auto* solid = std::get_if<SolidFill>(&*explicit_fill)) return solid->color;
    return std::nullopt;
  }
  if (!reference) return std::nullopt;
  const DrawingFill* fill = style_fill_entry(theme, fill_slot(reference->idx));
  if (!fill) return std::nullopt;
  return fill_style_color(*fill, *reference);
}

std::optional<Color> line_style_color(const ParsedTheme& theme, const StyleRef& reference) {
  // Keeps the subtraction below from going negative and turning into a huge unsigned index.
  if (reference.idx < 1) return std::nullopt;
  const LineProps* line = entry(theme.line_styles, static_cast<uint64_t>(reference.idx - 1));
  if (!line || !line->fill) return std::nullopt;
  return fill_style_color(*line->fill, reference);
}

// The gradient lists are indexed like the fill lists, with an empty optional for an entry that
// holds no gradient.
std::optional<GradFill> theme_fill_for_ref(const ParsedTheme& theme, const StyleRef& reference) {
  FillSlot slot = fill_slot(reference.idx);
  const std::optional<GradFill>* found = nullptr;
  if (slot.where == FillSlot::Where::Fill) found = entry(theme.fill_gradients, slot.index);
  if (slot.where == FillSlot::Where::Background) found = entry(theme.background_fill_gradients, slot.index);
  // found is null for an index outside the list; *found is empty for an entry without a gradient.
  if (!found || !*found) return std::nullopt;
  GradFill out = **found;
  if (reference.color) {
    // Stops that are not the placeholder keep their colour; without a reference colour,
    // placeholder stops stay as they are.
    for (GradStop& stop : out.stops) substitute_placeholder_color(stop.color, *reference.color);
  }
  return out;
}

// Limits theme_fill_for_ref to the background list.
std::optional<GradFill> theme_background_gradient_for_ref(const ParsedTheme& theme, const StyleRef& reference) {
  if (reference.idx < 1001) return std::nullopt;
  return theme_fill_for_ref(theme, reference);
}

std::optional<BlipFill> theme_background_picture_for_ref(const ParsedTheme& theme, const StyleRef& reference) {
  if (reference.idx < 1001) return std::nullopt;
  const std::optional<BlipFill>* found =
      entry(theme.background_fill_pictures, static_cast<uint64_t>(reference.idx - 1001));
  if (!found || !*found) return std::nullopt;
  BlipFill out = **found;
  // Both duotone colours may be placeholders, and each takes the same reference colour.
  if (reference.color && out.duotone) {
    substitute_placeholder_color(out.duotone->first, *reference.color);
    substitute_placeholder_color(out.duotone->second, *reference.color);
  }
  return out;
}

namespace {

// "#RRGGBB" in capitals: what working out a colour with no modifiers gives back.
bool is_plain_hex(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return false;
  return std::all_of(text.begin() + 1, text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

}  // namespace

// The slot is looked up without a colour map, so "tx1" gives none. An error code from the
// arithmetic is dropped and also becomes none.
std::optional<std::string> resolve_theme_color_ref(const model::ThemeColorRef& ref,
                                                   const model::ThemeColors& colors) {
  std::optional<std::string> base = theme_color_by_slot(colors, ref.slot);
  if (!base) return std::nullopt;
  // A shortcut with the same result as the full path. A lower-case "#ff8800" does not qualify and
  // goes through the arithmetic, which returns it in capitals.
  if (ref.ops.empty() && is_plain_hex(*base)) return base;
  std::vector<ColorModifier> modifiers;
  modifiers.reserve(ref.ops.size());
  for (const model::ColorOp& op : ref.ops) modifiers.push_back(ColorModifier{op.op, op.value});
  auto applied = apply_color_transforms(*base, modifiers);
  if (!applied.ok()) return std::nullopt;
  return std::move(applied).value();
}

}  // namespace slides::drawingml
