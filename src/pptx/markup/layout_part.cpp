/*
 * Builds layout and placeholder XML by filling text templates from the inside out: list levels
 * make up a list style, which goes into a placeholder shape, and the caller hands finished shapes
 * to the function that wraps a layout part around them. An unset optional generally becomes the
 * empty string, so the element or attribute drops out and its value is left to inheritance.
 * Attribute fragments carry their own leading blank, which lets the templates join them without
 * separators. No state passes from one call to the next.
 */
#include "pptx/markup/layout_part.h"

#include "base/format.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_body.h"
#include "pptx/markup/markup_color.h"
#include "pptx/markup/markup_frame.h"
#include "pptx/markup/markup_parts.h"

namespace slides::pptx::markup {

namespace {

using PlaceholderKind = model::PlaceholderKind;

// How a placeholder kind is named and typed in a shape.
struct KindWords {
  std::string_view name;
  std::string_view type;
  // A whole attribute with its leading blank, or empty, since the shape template sets it directly
  // after the type attribute.
  std::string_view size;
};

// The return after the switch gives a value outside the listed kinds the same words as Body, so a
// shape always gets a type.
KindWords kind_words(PlaceholderKind kind) {
  switch (kind) {
    case PlaceholderKind::Title: return {"Title", "title", ""};
    case PlaceholderKind::Subtitle: return {"Subtitle", "subTitle", ""};
    case PlaceholderKind::Body: return {"Text", "body", ""};
    case PlaceholderKind::Picture: return {"Picture", "pic", ""};
    case PlaceholderKind::Date: return {"Date", "dt", " sz=\"half\""};
    case PlaceholderKind::Footer: return {"Footer", "ftr", " sz=\"quarter\""};
    case PlaceholderKind::Number: return {"Slide Number", "sldNum", " sz=\"quarter\""};
  }
  return {"Text", "body", ""};
}

// The variant has just these two alternatives, so once the theme reference is ruled out the text
// can be taken without a further test.
std::string look_color(std::string_view a, const std::variant<model::ThemeColorRef, std::string>& look) {
  if (const auto* ref = std::get_if<model::ThemeColorRef>(&look)) return write_theme_color_ref(a, *ref, 100);
  return fill("<{}srgbClr val=\"{}\"/>", a, srgb_value(std::get<std::string>(look)));
}

// A level's spacing element, none where the level sets none.
std::string spacing_element(std::string_view a, std::string_view name, const std::optional<model::TextSpacing>& spacing) {
  return spacing ? spacing_markup(a, name, *spacing) : std::string();
}

// Keeps three states apart: unset writes nothing and lets the level inherit, while an explicit
// false writes "0" and so switches off an inherited bold or italic.
std::string flag_attribute(std::string_view name, const std::optional<bool>& flag) {
  return flag ? fill(" {}=\"{}\"", name, *flag ? "1" : "0") : std::string();
}

}  // namespace

// Alignment, size and colour come from the arguments alone; the level's own align and size are not
// consulted here, so a caller that wants them must pass them.
std::string write_list_level(std::string_view a, const model::LevelStyle& level,
                             std::optional<model::ParagraphAlign> align, std::optional<double> size,
                             const PlaceholderLook& look, const KeptLevelRun* kept) {
  static const KeptLevelRun kNothingKept;
  if (kept == nullptr) kept = &kNothingKept;
  std::string attributes;
  if (level.marginLeft) attributes += fill(" marL=\"{}\"", i64_to_string(*level.marginLeft));
  if (level.indent) attributes += fill(" indent=\"{}\"", i64_to_string(*level.indent));
  if (align) attributes += fill(" algn=\"{}\"", align_token(*align));
  // The schema fixes this sequence: line spacing, space before, space after, and only then the
  // defRPr appended further down.
  std::string children = spacing_element(a, "lnSpc", level.lineSpacing) +
                         spacing_element(a, "spcBef", level.spaceBefore) +
                         spacing_element(a, "spcAft", level.spaceAfter);
  std::string run_attributes = size ? fill(" sz=\"{}\"", font_size_value(*size)) : std::string();
  run_attributes += flag_attribute("b", level.bold) + flag_attribute("i", level.italic);
  // Capitals set to true give "all"; set to false they give "small" if the provenance marks small
  // capitals, else "none". Unset capitals write no attribute, even if small capitals are marked.
  if (level.caps)
    run_attributes += fill(" cap=\"{}\"", *level.caps ? "all" : level.provenance->smallCaps ? "small" : "none");
  if (level.provenance->underline) run_attributes += fill(" u=\"{}\"", *level.provenance->underline ? "sng" : "none");
  // These appends follow the child order the schema demands of run properties, so a new child has
  // to go in at its proper place, not simply at the end.
  std::string run_children = kept->beforeFill;
  if (look) run_children += fill("<{}solidFill>{}</{}solidFill>", a, look_color(a, *look), a);
  run_children += kept->beforeLatin;
  if (level.font) run_children += fill("<{}latin typeface=\"{}\"/>", a, opc::escape_xml(*level.font));
  run_children += kept->afterLatin;
  if (!run_children.empty()) {
    children += fill("<{}defRPr{}>{}</{}defRPr>", a, run_attributes, run_children, a);
  } else if (!run_attributes.empty()) {
    children += fill("<{}defRPr{}/>", a, run_attributes);
  }
  if (attributes.empty() && children.empty()) return std::string();
  // Levels count from 0 in the model but from 1 in the element names: level 0 becomes lvl1pPr,
  // level 8 becomes lvl9pPr.
  const unsigned number = static_cast<unsigned>(level.level) + 1;
  return fill("<{}lvl{}pPr{}>{}</{}lvl{}pPr>", a, number, attributes, children, a, number);
}

// The pointer refers to the link held in the layout's own record, so it must not outlive that
// record. Null means there is no link, no background, or a background that already names a theme
// slot.
const model::ThemeColorRef* layout_background_link(const model::Layout& layout) {
  const std::optional<model::ThemeColorRef>& link = layout.provenance->backgroundTheme;
  if (!link || !layout.background || is_theme_slot(*layout.background)) return nullptr;
  return &*link;
}

// For example, 18.5 points become "1850". Rounding also absorbs a product that lands just under a
// whole number in binary floating point, where truncation would lose a hundredth.
std::string font_size_value(double points) { return i64_to_string(nearest(points * 100.0)); }

std::string write_placeholder_list_style(const MarkupPrefixes& prefixes, const model::Placeholder& placeholder,
                                         const PlaceholderLook& look, const std::vector<KeptLevelRun>& kept) {
  const std::string& a = prefixes.a;
  // Levels past the end of `kept` yield null, which write_list_level takes as nothing kept, so the
  // vector may be shorter than nine entries or empty.
  const auto kept_at = [&](size_t level) { return level < kept.size() ? &kept[level] : nullptr; };
  model::LevelStyle first;
  for (const model::LevelStyle& level : placeholder.levels) {
    // Should several records claim level 0, the last one wins; the search for further levels below
    // works the same way.
    if (level.level == 0) first = level;
  }
  std::string out = write_list_level(a, first, placeholder.align, placeholder.fontSize, look, kept_at(0));
  // Levels in order; one the model holds nothing of is written where its
  // run properties state more.
  for (size_t number = 1; number <= 8; ++number) {
    const model::LevelStyle* listed = nullptr;
    for (const model::LevelStyle& level : placeholder.levels) {
      if (static_cast<size_t>(level.level) == number) listed = &level;
    }
    if (listed != nullptr) {
      // Further levels use their own alignment and size, and get no look: the placeholder's text
      // colour applies to its first level only.
      out += write_list_level(a, *listed, listed->align, listed->size, std::nullopt, kept_at(number));
    } else if (const KeptLevelRun* more = kept_at(number); more != nullptr && !more->empty()) {
      // Carries nothing but the number, which names the element: 3 here gives an lvl4pPr holding
      // just the kept run properties.
      model::LevelStyle bare;
      bare.level = static_cast<decltype(bare.level)>(number);
      out += write_list_level(a, bare, std::nullopt, std::nullopt, std::nullopt, more);
    }
  }
  return out;
}

// Only the properties of `body` reach the markup, through write_body_pr; its text does not. The
// shape gets a single empty paragraph, because a text body must hold at least one.
std::string write_placeholder_shape(const MarkupPrefixes& prefixes, uint32_t id,
                                    const model::Placeholder& placeholder, std::optional<uint32_t> forced_idx,
                                    const PlaceholderLook& look, const std::optional<model::TextBody>& body,
                                    const std::optional<model::TextBody>& inherited_body,
                                    const PlaceholderDrawing& drawing) {
  const std::string& p = prefixes.p;
  const std::string& a = prefixes.a;
  const KindWords words = kind_words(placeholder.kind.value_or(PlaceholderKind::Body));
  std::string idx;
  if (forced_idx) {
    // A forced 0 is spelled out, whereas the placeholder's own 0 is left off below, that being the
    // value the schema assumes for a missing idx.
    idx = fill(" idx=\"{}\"", *forced_idx);
  } else if (placeholder.idx != 0) {
    idx = fill(" idx=\"{}\"", placeholder.idx);
  }
  const std::string xfrm = placeholder.transform ? write_xfrm(prefixes, *placeholder.transform) : std::string();
  const std::string anchor =
      placeholder.anchor ? fill(" anchor=\"{}\"", anchor_token(*placeholder.anchor)) : std::string();
  // The arguments fill the holes strictly by position, so any change to the template needs the
  // matching change in the list. The number in the name is one less than the id: a title with id 2
  // is called "Title Placeholder 1".
  return fill(
      "<{}sp><{}nvSpPr><{}cNvPr id=\"{}\" name=\"{} Placeholder {}\"/><{}cNvSpPr><{}spLocks noGrp=\"1\"/></{}cNvSpPr>"
      "<{}nvPr><{}ph type=\"{}\"{}{}/></{}nvPr></{}nvSpPr><{}spPr>{}{}</{}spPr>{}<{}txBody>{}<{}lstStyle>{}"
      "</{}lstStyle><{}p><{}endParaRPr lang=\"en-US\"/></{}p></{}txBody></{}sp>",
      p, p, p, id, words.name, static_cast<uint64_t>(id) - 1, p, a, p, p, p, words.type, words.size, idx, p, p, p,
      xfrm, drawing.shapeProperties, p, drawing.style, p,
      write_body_pr(prefixes, "", anchor, body, false, inherited_body), a,
      write_placeholder_list_style(prefixes, placeholder, look, drawing.levelRuns), a, a, a, a, p, p);
}

std::string write_color_map_override(const MarkupPrefixes& prefixes,
                                     const std::optional<model::ColorMapping>& override_map) {
  const std::string& p = prefixes.p;
  const std::string& a = prefixes.a;
  if (!override_map) return fill("<{}clrMapOvr><{}masterClrMapping/></{}clrMapOvr>", p, a, p);
  return fill("<{}clrMapOvr><{}overrideClrMapping{}/></{}clrMapOvr>", p, a, color_map_attributes(*override_map), p);
}

// The schema requires all twelve attributes on a colour map, so the eight fixed ones are written
// out too. Only the four taken from the mapping can hold arbitrary text and need escaping.
std::string color_map_attributes(const model::ColorMapping& map) {
  return fill(
      " bg1=\"{}\" tx1=\"{}\" bg2=\"{}\" tx2=\"{}\" accent1=\"accent1\" accent2=\"accent2\" accent3=\"accent3\" "
      "accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\" folHlink=\"folHlink\"",
      opc::escape_xml(map.bg1), opc::escape_xml(map.tx1), opc::escape_xml(map.bg2), opc::escape_xml(map.tx2));
}

std::string write_layout_part(const model::Layout& layout, std::string_view background, std::string_view shapes,
                              const std::optional<model::ColorMapping>& override_map) {
  // The template below spells out the p: prefix, so the helpers that take prefixes must be given
  // the default set to agree with it.
  const MarkupPrefixes prefixes = default_prefixes();
  const std::string type = layout.layoutType ? fill(" type=\"{}\"", opc::escape_xml(*layout.layoutType)) : std::string();
  // `background` and `shapes` go in as finished markup, unescaped, while the name and type are
  // plain text and are escaped. showMasterSp appears only when master shapes are hidden, since
  // showing them is the schema's default.
  return fill(
      "{}<p:sldLayout {}{}{} preserve=\"1\"><p:cSld name=\"{}\">{}<p:spTree>{}{}</p:spTree></p:cSld>{}</p:sldLayout>",
      kXmlDeclaration, root_namespace_declarations(), layout.hidesMasterShapes ? " showMasterSp=\"0\"" : "", type,
      opc::escape_xml(layout.name), background, empty_group_properties(prefixes), shapes,
      write_color_map_override(prefixes, override_map));
}

}  // namespace slides::pptx::markup
