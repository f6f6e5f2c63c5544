/*
 * Parses a theme part into a ParsedTheme in one pass, from the colour scheme through the fonts to
 * the format scheme. The table kSlots drives the colours: read_slot settles each slot and says
 * whether its value is the one written, which parse_theme turns into the list of approximated
 * slots. The first required node found missing ends the parse with an error naming it, and nothing
 * of the half-filled theme reaches the caller. The format scheme comes last and raises no error of
 * its own.
 */
#include "drawingml/theme.h"

#include <array>

#include "base/format.h"
#include "opc/xml_lookup.h"

namespace slides::drawingml {

using opc::XmlNode;

namespace {

XmlNode theme_child(XmlNode node, std::string_view name) { return opc::find_child(node, opc::ns::kDrawingML, name); }

struct SlotDefault {
  std::string_view slot;
  std::string_view color;
  std::string model::ThemeColors::*field;
};

// The order of the rows is the order of approximated_slots and decides which of several missing
// slots is reported. The array's size must match the number of rows: a row left out would be
// filled with a null member pointer, which parse_theme writes through.
const std::array<SlotDefault, 12> kSlots = {{
    {"dk1", "#000000", &model::ThemeColors::dk1},
    {"lt1", "#FFFFFF", &model::ThemeColors::lt1},
    {"dk2", "#44546A", &model::ThemeColors::dk2},
    {"lt2", "#E7E6E6", &model::ThemeColors::lt2},
    {"accent1", "#4472C4", &model::ThemeColors::accent1},
    {"accent2", "#ED7D31", &model::ThemeColors::accent2},
    {"accent3", "#A5A5A5", &model::ThemeColors::accent3},
    {"accent4", "#FFC000", &model::ThemeColors::accent4},
    {"accent5", "#5B9BD5", &model::ThemeColors::accent5},
    {"accent6", "#70AD47", &model::ThemeColors::accent6},
    {"hlink", "#0563C1", &model::ThemeColors::hlink},
    {"folHlink", "#954F72", &model::ThemeColors::folHlink},
}};

// The theme's own colour map for references inside the colour scheme.
std::string_view map_in_scheme(std::string_view name) {
  // The children of the colour scheme are called dk1, lt1 and so on, so a reference to tx1 would
  // find no element unless it is turned into dk1 first.
  if (name == "bg1") return "lt1";
  if (name == "tx1") return "dk1";
  if (name == "bg2") return "lt2";
  if (name == "tx2") return "dk2";
  return name;
}

// The value of one slot, and whether it is the colour as written.
struct SlotValue {
  std::string color;
  // True just for an RGB value without modifiers; a computed colour counts as approximated even if
  // its modifiers were all dropped.
  bool exact = false;
};

// `fallback` is the slot's built-in colour, taken when the theme's own cannot be used.
SlotValue read_slot(XmlNode clr_scheme, XmlNode slot_element, std::string_view slot, std::string_view fallback_color) {
  std::string fallback(fallback_color);
  auto color = read_child_color(slot_element);
  if (!color) return {fallback, false};
  if (const RgbBase* rgb = color->rgb()) {
    if (color->modifiers.empty()) return {rgb->text, true};
    return {apply_supported_modifiers(rgb->text, color->modifiers).value_or(fallback), false};
  }
  if (const SchemeBase* scheme = color->scheme()) {
    // References are followed one step only. If accent1 refers to accent2 and accent2 holds an RGB
    // value, that value is used; if accent2 is itself a reference, accent1 gets its built-in
    // colour. This also keeps circular references from looping.
    std::string_view target = map_in_scheme(scheme->name);
    // A reference to tx1 inside dk1 maps back to dk1, which leaves no colour to take.
    if (target == slot) return {fallback, false};
    XmlNode referenced = theme_child(clr_scheme, target);
    auto ref_color = referenced ? read_child_color(referenced) : std::nullopt;
    if (!ref_color || !ref_color->rgb()) return {fallback, false};
    // The referenced slot's own modifiers come first, because this slot's modifiers act on the
    // finished colour; most modifiers do not give the same result in the other order.
    auto base = apply_supported_modifiers(ref_color->rgb()->text, ref_color->modifiers);
    if (!base) return {fallback, false};
    return {apply_supported_modifiers(*base, color->modifiers).value_or(fallback), false};
  }
  return {fallback, false};
}

void read_fill_list(XmlNode list, std::vector<DrawingFill>& fills, std::vector<std::optional<GradFill>>& gradients,
                    std::vector<std::optional<BlipFill>>* pictures) {
  // Each child adds one entry to each list, with a placeholder for a fill that cannot be read.
  // Skipping a child would shift the later entries, and entry i would no longer describe the same
  // child in every list.
  for (XmlNode child : list.element_children()) {
    auto fill = read_fill_element(child);
    fills.push_back(fill ? std::move(*fill) : DrawingFill(UnsupportedFill{std::string(child.local_name())}));
    gradients.push_back(read_gradient_fill(child));
    // The pointer is null for fillStyleLst, as ParsedTheme keeps pictures for the background
    // styles only.
    if (pictures) pictures->push_back(read_blip_fill(child));
  }
}

}  // namespace

std::string ThemeError::text() const {
  return kind == Kind::NotXml ? fill("тема не XML: {}", detail) : fill("в теме нет узла {}", detail);
}

std::optional<std::string> apply_supported_modifiers(std::string_view base,
                                                     const std::vector<ColorModifier>& modifiers) {
  std::vector<ColorModifier> kept;
  // Each modifier is tried alone on a fixed valid colour, which separates an unsupported modifier
  // (dropped) from an unusable base (none, from the final call). The kept ones stay in their
  // written order.
  for (const ColorModifier& m : modifiers) {
    if (apply_color_transforms("#808080", {m}).ok()) kept.push_back(m);
  }
  auto result = apply_color_transforms(base, kept);
  if (!result.ok()) return std::nullopt;
  return std::move(result).value();
}

model::ScriptFonts read_script_fonts(XmlNode font_collection) {
  model::ScriptFonts out;
  auto typeface = [&](std::string_view child) -> std::optional<std::string> {
    auto value = attribute_value(theme_child(font_collection, child), "typeface");
    // An empty typeface counts as not given for the East Asian and complex-script fonts.
    if (!value || value->empty()) return std::nullopt;
    return std::string(*value);
  };
  out.eastAsian = typeface("ea");
  out.complex = typeface("cs");
  for (XmlNode child : font_collection.element_children()) {
    // The collection also holds latin, ea and cs elements, which are not per-script entries.
    if (!child.has_name(opc::ns::kDrawingML, "font")) continue;
    auto script = attribute_value(child, "script");
    auto face = attribute_value(child, "typeface");
    // An entry needs both attributes, but empty values pass here, and a script listed twice gives
    // two entries in document order.
    if (script && face) out.scripts.push_back(model::ScriptFont{std::string(*script), std::string(*face)});
  }
  return out;
}

void read_background_fill_styles(XmlNode list, ParsedTheme& theme) {
  // Entries are appended without clearing, so a theme that already has background styles keeps
  // them, ahead of the new ones.
  read_fill_list(list, theme.background_fill_styles, theme.background_fill_gradients, &theme.background_fill_pictures);
}

Result<ParsedTheme, ThemeError> parse_theme(std::string_view text) {
  auto parsed = opc::parse_xml(text);
  if (!parsed.ok()) return err(ThemeError::not_xml(parsed.error().text()));
  // This reference points into parsed, which must stay in place as long as the document is read.
  const opc::XmlDocument& doc = parsed.value();
  XmlNode root = doc.root_element();

  XmlNode elements = theme_child(root, "themeElements");
  if (!elements) return err(ThemeError::missing_node("a:themeElements"));
  XmlNode clr_scheme = theme_child(elements, "clrScheme");
  if (!clr_scheme) return err(ThemeError::missing_node("a:clrScheme"));

  ParsedTheme theme;
  for (const SlotDefault& slot : kSlots) {
    XmlNode element = theme_child(clr_scheme, slot.slot);
    // With lt2 missing, the error's path is "a:lt2".
    if (!element) return err(ThemeError::missing_node(fill("a:{}", slot.slot)));
    SlotValue value = read_slot(clr_scheme, element, slot.slot, slot.color);
    theme.colors.*slot.field = std::move(value.color);
    if (!value.exact) theme.approximated_slots.emplace_back(slot.slot);
  }

  XmlNode font_scheme = theme_child(elements, "fontScheme");
  if (!font_scheme) return err(ThemeError::missing_node("a:fontScheme"));
  // The name is optional; without it the theme's name stays empty.
  if (auto name = attribute_value(root, "name")) theme.name = std::string(*name);

  XmlNode collections[2];
  // The arrays run in parallel, with index 0 for the major and 1 for the minor font, so
  // kCollections must keep the same order.
  std::string* latin[2] = {&theme.fonts.major, &theme.fonts.minor};
  constexpr std::string_view kCollections[2] = {"majorFont", "minorFont"};
  for (size_t i = 0; i < 2; ++i) {
    collections[i] = theme_child(font_scheme, kCollections[i]);
    auto typeface = attribute_value(theme_child(collections[i], "latin"), "typeface");
    // Only an absent typeface is an error, with a path such as "a:minorFont/a:latin"; an empty one
    // is accepted, unlike those of ea and cs.
    if (!typeface) return err(ThemeError::missing_node(fill("a:{}/a:latin", kCollections[i])));
    *latin[i] = std::string(*typeface);
  }
  theme.fonts.majorScripts = read_script_fonts(collections[0]);
  theme.fonts.minorScripts = read_script_fonts(collections[1]);

  XmlNode fmt = theme_child(elements, "fmtScheme");
  read_fill_list(theme_child(fmt, "fillStyleLst"), theme.fill_styles, theme.fill_gradients, nullptr);
  read_background_fill_styles(theme_child(fmt, "bgFillStyleLst"), theme);
  for (XmlNode ln : theme_child(fmt, "lnStyleLst").element_children()) {
    // Children other than ln are skipped, so an index into line_styles counts ln elements only.
    if (!ln.has_name(opc::ns::kDrawingML, "ln")) continue;
    LineProps line;
    // Width, fill and preset dash are what is taken from a line style; what the element does not
    // give stays at the LineProps default. DrawingML writes the width in EMU, so 12700 is one
    // point.
    line.width = int_attribute(ln, "w");
    line.fill = find_fill(ln);
    if (auto dash = attribute_value(theme_child(ln, "prstDash"), "val")) line.dash = std::string(*dash);
    theme.line_styles.push_back(std::move(line));
  }
  return theme;
}

}  // namespace slides::drawingml
