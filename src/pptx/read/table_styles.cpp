/*
 * Turns the table-style part of a presentation into model styles, each with the note kinds of what
 * could not be kept. read_deck_table_styles builds the context; read_table_styles fetches the
 * part, checks the memory budget and parses; read_style_elements then passes each valid tblStyle
 * to read_style, which reads the background and the style parts. Notes go two ways: trouble with
 * the whole part or with a style's id or name goes to the caller's LoadNotes, while a loss inside
 * a style goes to its TableStyleNoteEntry, where the tables that use the style find it.
 */
#include "pptx/read/table_styles.h"

#include <array>
#include <utility>

#include "base/format.h"
#include "base/memory_budget.h"
#include "base/text.h"
#include "drawingml/character.h"
#include "drawingml/color_map.h"
#include "drawingml/fill.h"
#include "opc/relationships.h"
#include "opc/xml_lookup.h"
#include "pptx/read/effects.h"
#include "pptx/read/masters.h"
#include "pptx/read/run_props.h"
#include "pptx/read/shape_fill.h"
#include "pptx/read/shape_tree_parts.h"
#include "pptx/read/style_sources.h"

namespace slides::pptx {

namespace {

using opc::XmlNode;
namespace ns = opc::ns;

constexpr std::string_view kLocation = "tableStyles";
constexpr std::string_view kTableStyleKind = "table-style";
constexpr std::string_view kBackgroundEffectKind = "table-background-effect";
constexpr int64_t kDefaultStyleBorderWidth = 9525;

// Each name serves as the element to look for, as the key of the model's slot and as the key of
// the notes. table_style_notes compares that last key by its exact spelling, so a name added here
// needs a case there too, or its notes never show.
constexpr std::array<std::string_view, 13> kPartNames = {
    "wholeTbl", "band1V",  "band2V",   "band1H", "band2H", "lastCol", "firstCol",
    "lastRow",  "firstRow", "seCell", "swCell", "neCell", "nwCell"};

const model::ThemeColors& theme_colors(const ReadContext& context) { return context_theme(context).colors; }

// A colour resolved as the table styles keep it: a plain scheme colour as its slot.
drawingml::ColorResolution keep_slot(const ReadContext& context, const drawingml::Color& color) {
  return drawingml::resolve_color_keep_slot(theme_colors(context), color, context_color_map(context));
}

// The theme colour behind a colour that keep_slot gave as `stored`: a slot
// name stands for the plain slot, a colour text for the slot with the
// colour's modifiers when they give exactly that text.
std::optional<model::ThemeColorRef> theme_link(const ReadContext& context, const drawingml::Color& color,
                                               const std::string& stored) {
  // The link is made only when it agrees with what was stored. A stored "accent1" needs a
  // reference to accent1 without modifiers; a stored text starting with "#" needs slot and
  // modifiers to resolve to that same text again.
  std::optional<model::ThemeColorRef> ref = theme_slot_of_style_color(color, context_color_map(context));
  if (!ref) return std::nullopt;
  const bool exact = stored.starts_with('#') ? resolve_theme_color_ref(*ref, theme_colors(context)) == stored
                                             : ref->ops.empty() && ref->slot == stored;
  if (!exact) return std::nullopt;
  return ref;
}

// A Choice is taken when it lists its required prefixes and each is bound, on
// the Choice, to a namespace this reader knows.
bool choice_is_taken(XmlNode choice) {
  std::optional<std::string_view> requires_attr = choice.attribute("Requires");
  if (!requires_attr) return false;
  std::string_view rest = *requires_attr;
  while (!rest.empty()) {
    size_t start = 0;
    while (start < rest.size() && text::is_white_space(rest[start])) ++start;
    size_t end = start;
    while (end < rest.size() && !text::is_white_space(rest[end])) ++end;
    std::string_view prefix = rest.substr(start, end - start);
    rest = rest.substr(end);
    // White space at the end leaves one last empty prefix: "a r " gives "a", "r" and then "",
    // which must not be looked up as a namespace.
    if (prefix.empty()) continue;
    std::optional<std::string_view> uri = choice.lookup_namespace(prefix);
    // The test is on the namespace and not on the prefix's spelling, so a document may bind any
    // prefix to DrawingML. One unknown or unbound prefix rules the whole Choice out.
    if (!uri || (*uri != ns::kPresentationML && *uri != ns::kDrawingML && *uri != ns::kRelationships)) return false;
  }
  // A Requires attribute that is empty or blank also ends here, since it names no prefix that
  // could fail.
  return true;
}

// The first Choice taken wins even if a later one would be taken too. The result may be a null
// node, which the caller has to test.
XmlNode chosen_branch(XmlNode alternate) {
  for (XmlNode child : alternate.element_children()) {
    if (child.has_name(ns::kMarkupCompatibility, "Choice") && choice_is_taken(child)) return child;
  }
  return opc::find_child(alternate, ns::kMarkupCompatibility, "Fallback");
}

// What one style part or the background records.
using Kinds = std::vector<std::string>;

// b or i of a tcTxStyle: only "on" is true.
std::optional<bool> on_off(XmlNode node, std::string_view name) {
  // An absent attribute stays none, so that a part that says nothing about bold or italic differs
  // from one that switches it off.
  std::optional<std::string_view> value = node.attribute(name);
  if (!value) return std::nullopt;
  return *value == "on";
}

// One border of a tcBdr; none (with the kind recorded) when it cannot be kept.
std::optional<model::ShapeLine> read_border(const ReadContext& context, XmlNode border, Kinds& kinds) {
  // Only colour, width and dash are set from the markup below; the line's other fields keep the
  // values of the default outline.
  model::ShapeLine line = model::default_outline();
  // A theme line reference goes before an a:ln: once there is an lnRef, both its success and its
  // failure return from this block.
  if (XmlNode ref_node = opc::find_child(border, ns::kDrawingML, "lnRef")) {
    drawingml::StyleRef ref = drawingml::read_style_ref(ref_node);
    auto resolved = drawingml::resolve_line(context_theme(context), ref, context_color_map(context), true);
    if (!resolved.ok()) {
      kinds.push_back(resolved.error());
      return std::nullopt;
    }
    const std::optional<drawingml::ResolvedLineStyle>& theme_line = resolved.value();
    // The default outline's own colour must not show through. A reference that resolves to no
    // theme line still gives a border, one with no colour, the default width and a solid dash.
    line.color.reset();
    line.width = kDefaultStyleBorderWidth;
    line.dash = "solid";
    if (theme_line) {
      if (theme_line->width && *theme_line->width > 0) line.width = *theme_line->width;
      // A dash that is not a preset is passed over without a note, and the line stays solid.
      if (theme_line->dash && drawingml::is_preset_dash(*theme_line->dash)) line.dash = *theme_line->dash;
      line.color = theme_line->color;
    }
    return line;
  }
  XmlNode ln = opc::find_child(border, ns::kDrawingML, "ln");
  // A border element without an a:ln, or with one that is more than a plain line, is dropped whole
  // and noted, not kept in part.
  if (!ln || !drawingml::is_plain_border_line(ln)) {
    kinds.emplace_back(kTableStyleKind);
    return std::nullopt;
  }
  line.color.reset();
  std::optional<drawingml::DrawingFill> fill = drawingml::find_fill(ln);
  // Without a solid fill the colour stays empty and the border is still returned, so a line
  // without colour is not the same as no line.
  if (const auto* solid = fill ? std::get_if<drawingml::SolidFill>(&*fill) : nullptr) {
    // A plain line is opaque; an alpha of 100 % is dropped before resolving.
    drawingml::AlphaSplit split = drawingml::split_alpha(solid->color);
    auto color = keep_slot(context, *split.color);
    if (!color.ok()) {
      kinds.push_back(color.error());
      return std::nullopt;
    }
    line.color = std::move(color).value();
  }
  std::optional<int64_t> width = opc::i64_attribute(ln, "w");
  // A missing, zero or negative width takes the default: w="0" gives 9525, while w="12700" stays
  // 12700.
  line.width = width && *width > 0 ? *width : kDefaultStyleBorderWidth;
  std::optional<std::string_view> dash = opc::find_child(ln, ns::kDrawingML, "prstDash").attribute("val");
  line.dash = dash ? std::string(*dash) : std::string("solid");
  return line;
}

// The pointer leads into the borders passed in, so it is good only as long as they live. Null
// marks a border without a place in the model, such as the diagonal tl2br, which the caller notes.
std::optional<model::ShapeLine>* border_slot(model::StyleBorders& borders, std::string_view name) {
  if (name == "left") return &borders.left;
  if (name == "right") return &borders.right;
  if (name == "top") return &borders.top;
  if (name == "bottom") return &borders.bottom;
  if (name == "insideH") return &borders.insideH;
  if (name == "insideV") return &borders.insideV;
  return nullptr;
}

model::TableStylePart read_style_part(const ReadContext& context, XmlNode part, Kinds& kinds) {
  model::TableStylePart out;
  if (XmlNode text = opc::find_child(part, ns::kDrawingML, "tcTxStyle")) {
    out.bold = on_off(text, "b");
    out.italic = on_off(text, "i");
    // A colour written directly in the tcTxStyle wins; the one inside its fontRef is read only
    // when there is none.
    std::optional<drawingml::Color> color = drawingml::read_child_color(text);
    if (!color) color = drawingml::read_font_ref(opc::find_child(text, ns::kDrawingML, "fontRef")).color;
    if (color) {
      auto ink = keep_slot(context, *color);
      if (ink.ok()) {
        out.ink = std::move(ink).value();
      } else {
        // Only the text colour is lost here; bold and italic, read above, stay.
        kinds.push_back(ink.error());
      }
    }
    if (opc::find_child(text, ns::kDrawingML, "font")) kinds.emplace_back(kTableStyleKind);
  }
  if (XmlNode cell = opc::find_child(part, ns::kDrawingML, "tcStyle")) {
    for (XmlNode border : opc::find_child(cell, ns::kDrawingML, "tcBdr").element_children()) {
      std::optional<model::ShapeLine>* slot = border_slot(out.borders, border.local_name());
      if (!slot) {
        kinds.emplace_back(kTableStyleKind);
        continue;
      }
      // When read_border gives none it has already recorded why, so the slot is left unset and
      // nothing is added here.
      if (std::optional<model::ShapeLine> line = read_border(context, border, kinds)) *slot = std::move(line);
    }
    CellStyleFill fill = read_cell_style_fill(context, cell);
    out.fill = std::move(fill.fill);
    if (fill.kind) kinds.push_back(std::move(*fill.kind));
    if (opc::find_child(cell, ns::kDrawingML, "cell3D")) kinds.emplace_back(kTableStyleKind);
  }
  return out;
}

// The background of a style: its fill or gradient and its effects.
void read_background(const ReadContext& context, XmlNode background, model::TableStyle& style, Kinds& kinds) {
  // The gradient and effect readers write to LoadNotes, but their notes belong to this style. They
  // are caught here, and the kinds of the approximated ones are copied to `kinds` at the end.
  LoadNotes local;
  std::optional<drawingml::GradFill> own;
  XmlNode fill_node = opc::find_child(background, ns::kDrawingML, "fill");
  std::optional<drawingml::DrawingFill> first = drawingml::find_fill(fill_node);
  // find_fill reports a gradient as an unsupported fill named "gradFill", so the gradient has to
  // be read again by its own reader.
  if (const auto* other = first ? std::get_if<drawingml::UnsupportedFill>(&*first) : nullptr) {
    if (other->name == "gradFill") own = drawingml::read_gradient_child(fill_node);
  }
  std::optional<drawingml::GradFill> referenced;
  if (XmlNode ref = opc::find_child(background, ns::kDrawingML, "fillRef")) {
    referenced = drawingml::theme_fill_for_ref(context_theme(context), drawingml::read_style_ref(ref));
  }
  // The background's own gradient goes before one reached through its fillRef. Only when neither
  // exists is the background read as a plain fill, so backgroundGradient and background are never
  // both set here.
  if (own || referenced) {
    std::optional<model::BackgroundGradient> gradient =
        own ? resolve_gradient(context, *own, "fill", "tblBg", local)
            : resolve_gradient(context, *referenced, "fill-style", "tblBg", local);
    if (gradient) {
      if (gradient->path) record_fidelity_note(local, kLocation, "fill-gradient-path", "tblBg");
      style.backgroundGradient = std::move(gradient->gradient);
    }
  } else {
    CellStyleFill fill = read_cell_style_fill(context, background);
    style.background = std::move(fill.fill);
    if (fill.kind) kinds.push_back(std::move(*fill.kind));
  }

  XmlNode source;
  std::optional<drawingml::Color> override_color;
  bool past_the_end = false;
  XmlNode effect_ref = opc::find_child(background, ns::kDrawingML, "effectRef");
  drawingml::StyleRef reference = effect_ref ? drawingml::read_style_ref(effect_ref) : drawingml::StyleRef{};
  // Effects come from one of three places: the model theme's records, the theme's effect elements,
  // or the background's own a:effect when there is no effectRef or its index is below 1. The first
  // sets the effects at once and leaves `source` null, which skips the reading further down.
  if (effect_ref && reference.idx >= 1 && context.theme_effect_records != nullptr) {
    // A model theme gives its effect styles as records.
    if (std::optional<model::StyleReference> model_reference = model_style_reference(reference)) {
      style.backgroundEffects = styled_effects(context, *context.theme_effect_records, *model_reference);
    }
  } else if (effect_ref && reference.idx >= 1) {
    const std::vector<XmlNode>& styles = context.theme_effect_styles;
    // The index counts from 1: with three effect styles, 3 takes styles[2] and 4 is past the end.
    // The cast to unsigned cannot wrap, because this branch has idx at 1 or more.
    if (static_cast<uint64_t>(reference.idx) > styles.size()) {
      kinds.emplace_back(kBackgroundEffectKind);
      past_the_end = true;
    } else {
      source = styles[static_cast<size_t>(reference.idx - 1)];
      // The reference's colour travels with the theme's effect element, so that read_effects
      // receives both.
      override_color = reference.color;
    }
  } else {
    source = opc::find_child(background, ns::kDrawingML, "effect");
  }
  if (source && !past_the_end) {
    // The 3-D children are only noted; the element's effects are still read.
    if (has_3d_child(source)) kinds.emplace_back(kBackgroundEffectKind);
    style.backgroundEffects = read_effects(context, source, override_color, "tblBg", local);
  }
  for (const LoadNote& note : local.approximated) kinds.push_back(note.kind);
}

model::TableStyle read_style(const ReadContext& context, XmlNode element, TableStyleNoteEntry& entry) {
  model::TableStyle style;
  // read_style_elements has checked that both attributes are there before it calls, so the empty
  // defaults do not come into play for its styles.
  style.id = std::string(element.attribute("styleId").value_or(""));
  style.name = std::string(element.attribute("styleName").value_or(""));
  if (XmlNode background = opc::find_child(element, ns::kDrawingML, "tblBg")) {
    read_background(context, background, style, entry.style);
  }
  for (std::string_view name : kPartNames) {
    XmlNode part = opc::find_child(element, ns::kDrawingML, name);
    if (!part) continue;
    // Each part gets a list of its own, so that a table reports a loss only if its options switch
    // on the part that had it.
    Kinds kinds;
    model::TableStylePart read = read_style_part(context, part, kinds);
    if (std::optional<model::TableStylePart>* slot = model::table_style_part_slot(style.parts, name)) {
      *slot = std::move(read);
    }
    // A part without losses gets no key, so the map names only parts that have something to
    // report.
    if (!kinds.empty()) entry.parts[std::string(name)] = std::move(kinds);
  }
  return style;
}

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

bool is_braced_guid(std::string_view text) {
  // The size is tested first because front and back need a text that is not empty.
  if (text.size() < 2 || text.front() != '{' || text.back() != '}') return false;
  std::string_view inner = text.substr(1, text.size() - 2);
  constexpr std::array<size_t, 5> kLengths = {8, 4, 4, 4, 12};
  size_t piece = 0;
  size_t length = 0;
  for (char c : inner) {
    if (c == '-') {
      // The index is tested before kLengths is read. A dash after a full fifth group moves `piece`
      // to 5, and one more dash would otherwise read past the array.
      if (piece >= kLengths.size() || length != kLengths[piece]) return false;
      ++piece;
      length = 0;
      continue;
    }
    if (!is_hex_digit(c)) return false;
    ++length;
  }
  // No dash follows the last group, so its length is checked here. "{12345678-1234}" gets this far
  // with piece 1 and length 4 and fails, since piece must be 4 and length 12.
  return piece == kLengths.size() - 1 && length == kLengths.back();
}

// Walks with a stack of its own instead of recursion, so deeply nested alternate content does not
// use up the call stack. Styles come out in document order: A, an alternate holding B, then C
// gives A, B, C.
void collect_table_style_elements(XmlNode node, std::vector<XmlNode>& out) {
  // The children still to visit at each level of alternate content, innermost last.
  std::vector<XmlNode> pending{node.first_child()};
  while (!pending.empty()) {
    XmlNode child = pending.back();
    if (!child) {
      pending.pop_back();
      continue;
    }
    // The level moves on to the next sibling before a branch is pushed: the walk then resumes
    // after the alternate content, and no reference to back() is used once push_back may have
    // moved the elements.
    pending.back() = child.next_sibling();
    if (child.has_name(ns::kDrawingML, "tblStyle")) {
      out.push_back(child);
    } else if (child.has_name(ns::kMarkupCompatibility, "AlternateContent")) {
      // A chosen branch without children pushes a null node, which the next turn pops.
      if (XmlNode branch = chosen_branch(child)) pending.push_back(branch.first_child());
    }
  }
}

bool has_3d_child(XmlNode node) {
  return opc::find_child(node, ns::kDrawingML, "scene3d") || opc::find_child(node, ns::kDrawingML, "sp3d");
}

CellStyleFill read_cell_style_fill(const ReadContext& context, XmlNode node) {
  CellStyleFill out;
  // A fillRef settles the result even when it fails; an a:fill beside it is then not looked at.
  if (XmlNode ref = opc::find_child(node, ns::kDrawingML, "fillRef")) {
    auto resolved = drawingml::resolve_fill(context_theme(context), std::nullopt, drawingml::read_style_ref(ref),
                                            context_color_map(context), true);
    if (resolved.ok()) {
      out.fill = model::StyleFill{std::move(resolved).value(), std::nullopt, {}};
    } else {
      out.kind = resolved.error();
    }
    return out;
  }
  XmlNode fill_node = opc::find_child(node, ns::kDrawingML, "fill");
  if (!fill_node) return out;
  std::optional<drawingml::DrawingFill> fill = drawingml::find_fill(fill_node);
  if (!fill) {
    out.kind = std::string(kTableStyleKind);
  } else if (std::holds_alternative<drawingml::NoFill>(*fill)) {
    // "No fill" is a StyleFill with nothing set, distinct from the absent fill returned above when
    // there is no a:fill.
    out.fill = model::StyleFill{};
  } else if (const auto* solid = std::get_if<drawingml::SolidFill>(&*fill)) {
    // The alpha is split off and kept beside the colour, so that a scheme colour whose only
    // modifier is an alpha can still be stored as its slot name.
    drawingml::AlphaSplit split = drawingml::split_alpha(solid->color);
    auto color = keep_slot(context, *split.color);
    if (color.ok()) {
      out.fill = model::StyleFill{std::move(color).value(), split.alpha, {}};
      // The link is checked against the text now in out.fill, because `color` has been moved from.
      out.fill->provenance->colorTheme = theme_link(context, *split.color, *out.fill->color);
    } else {
      out.kind = color.error();
    }
  } else {
    // The kind carries the element's name, so a gradient gives "fill-gradFill". Nothing but an
    // unsupported fill is left in this branch.
    out.kind = "fill-" + std::get<drawingml::UnsupportedFill>(*fill).name;
  }
  return out;
}

namespace {

// What one style read holds at the least, however little markup it takes (an
// empty a:tblStyle of some seventy bytes): its record, with a place for every
// style part, and its entry among the notes.
constexpr uint64_t kHeldPerStyle = sizeof(model::TableStyle) + 512;

bool is_xml_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Bytes from 0x80 up belong to characters outside ASCII in UTF-8. They count as part of a name, so
// a tag with such a prefix is not missed.
bool is_name_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

// How many tblStyle elements the text may hold, counted by their start tags
// ("<tblStyle" or "<prefix:tblStyle", then white space, "/" or ">"): at least
// as many as it holds, for a tag in a comment counts too.
uint64_t style_start_tags(std::string_view text) {
  constexpr std::string_view kName = "tblStyle";
  uint64_t count = 0;
  for (size_t at = text.find(kName); at != std::string_view::npos; at = text.find(kName, at + kName.size())) {
    const size_t after = at + kName.size();
    // The name has to end here: in "<a:tblStyleLst" an "L" follows, so the list element is not
    // counted as a style.
    if (after < text.size() && !is_xml_space(text[after]) && text[after] != '/' && text[after] != '>') continue;
    size_t start = at;
    if (start > 0 && text[start - 1] == ':') {
      --start;
      while (start > 0 && is_name_byte(text[start - 1])) --start;
    }
    // In "<a:tblStyle>" the walk back over ":" and "a" stops at "<", and the tag counts. In
    // "</a:tblStyle>" it stops at "/", so an end tag does not.
    if (start > 0 && text[start - 1] == '<') ++count;
  }
  return count;
}

// The styles of the part's parsed text, with their notes.
void read_style_elements(const opc::XmlDocument& document, const ReadContext& context, TableStylesReading& reading,
                         LoadNotes& notes) {
  std::vector<XmlNode> elements;
  collect_table_style_elements(document.root_element(), elements);
  reading.styles.reserve(elements.size());
  for (XmlNode element : elements) {
    std::optional<std::string_view> id = element.attribute("styleId");
    if (!id || !is_braced_guid(*id) || !element.attribute("styleName")) {
      // The note carries the id as written, or an empty text when there is none, and the styles
      // after this one are still read.
      record_fallback_note(notes, kLocation, "table-style-invalid", id.value_or(""));
      continue;
    }
    TableStyleNoteEntry entry;
    reading.styles.push_back(read_style(context, element, entry));
    // An entry is stored even when it is empty, so a later style with the same id also clears the
    // notes of the earlier one.
    reading.notes.styles.insert_or_assign(std::string(*id), std::move(entry));
  }
}

}  // namespace

TableStylesReading read_table_styles(const opc::Package& package,
                                     const std::vector<opc::Relationship>& presentation_relationships,
                                     const ReadContext& context, LoadNotes& notes) {
  TableStylesReading reading;
  const std::optional<std::string> target =
      opc::relationship_target_by_type(presentation_relationships, "/tableStyles");
  if (!target) return reading;
  const std::string& part = *target;

  // The part is optional: one that is missing or broken costs its styles, not the deck.
  auto text = opc::part_text(package, part);
  if (!text.ok()) {
    record_fallback_note(notes, kLocation, "table-styles-unreadable", part);
    return reading;
  }
  // The styles the part holds must fit the memory budget before it is read:
  // past it the part is left unread, as a tree that the XML reader does not
  // build for the budget is, and the stop counted fails the load.
  const uint64_t holding = style_start_tags(text.value()) * kHeldPerStyle;
  // The estimate is made from the raw text, before parsing, so that a part with very many tiny
  // styles is stopped before its tree and records take memory. The count passed on is what is held
  // now plus what the styles would need.
  if (!memory_budget_allows(holding)) {
    count_memory_budget_stop(heap_bytes_held() + holding);
    return reading;
  }
  auto source = std::make_shared<const std::string>(text.value());
  auto document = opc::parse_xml(*source);
  if (!document.ok()) {
    record_fallback_note(notes, kLocation, "table-styles-unreadable", part);
    return reading;
  }
  read_style_elements(document.value(), context, reading, notes);
  // The source is handed over only after a successful parse, so every earlier return leaves it
  // null. Moving the pointer does not move the string, so the text that `document` was parsed from
  // stays in place.
  reading.source = std::move(source);
  return reading;
}

// Unlike read_table_styles, this makes no budget check of its own before parsing, and `source` is
// not set.
std::vector<model::TableStyle> read_table_styles_text(std::string_view text, const ReadContext& context) {
  auto document = opc::parse_xml(text);
  if (!document.ok()) return {};
  TableStylesReading reading;
  LoadNotes notes;
  read_style_elements(document.value(), context, reading, notes);
  return std::move(reading.styles);
}

TableStylesReading read_deck_table_styles(ReadState& state, const std::vector<opc::Relationship>& presentation_relationships) {
  // The main theme must already be in state.themes, and the masters must have been read if their
  // colour map is to count; with no master the default map is used.
  const ThemeCacheEntry& theme = *state.themes.at(state.first_theme_part);
  const drawingml::ColorMap color_map =
      state.masters.empty() ? drawingml::default_color_map() : state.masters.front()->color_map;
  ReadContext context;
  context.owner_id = std::string(kLocation);
  context.theme = &theme.parsed;
  context.default_text_style = &state.default_text_style;
  context.package = &state.package;
  context.theme_colors = &theme.parsed.colors;
  context.main_theme_colors = &theme.parsed.colors;
  context.slide_index = &state.slide_targets;
  context.theme_effect_styles = theme.effect_styles;
  // The context points to this local map and to the load state. That holds because the context is
  // used only during the call below.
  context.color_map = &color_map;
  context.keep_slots = true;
  context.default_align = state.default_text_style.align;
  context.uses_main_theme = true;
  return read_table_styles(state.package, presentation_relationships, context, state.notes);
}

}  // namespace slides::pptx
