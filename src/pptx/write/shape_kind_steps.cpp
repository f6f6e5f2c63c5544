// The kind steps of drawn shapes and of text elements (text boxes and
// placeholders).
#include "pptx/write/shape_kind_steps.h"

#include <algorithm>
#include <span>

#include "base/text.h"
#include "catalogue/color_maps.h"
#include "document/binding.h"
#include "document/level_looks.h"
#include "document/paragraph_formats.h"
#include "document/passed_on_look.h"
#include "document/resolved_style.h"
#include "document/run_level_flags.h"
#include "document/stated_looks.h"
#include "document/text_runs.h"
#include "drawingml/character.h"
#include "drawingml/color_map.h"
#include "drawingml/fill.h"
#include "model/deck_lookups.h"
#include "opc/xml_lookup.h"
#include "pptx/markup/markup_color.h"
#include "pptx/markup/markup_text.h"
#include "pptx/markup/placeholder_shapes.h"
#include "pptx/read/placeholder_element.h"
#include "pptx/read/run_props.h"
#include "pptx/read/shape_text_defaults.h"
#include "pptx/read/style_sources.h"
#include "pptx/read/text_body.h"
#include "pptx/read/text_style.h"
#include "pptx/write/body_change.h"
#include "pptx/write/element_edits.h"
#include "pptx/write/markup_fragments.h"
#include "pptx/write/markup_line.h"
#include "pptx/write/markup_paragraph.h"
#include "pptx/write/new_elements.h"
#include "pptx/write/run_matching.h"
#include "pptx/write/shape_properties_patch.h"
#include "pptx/write/slide_relationships.h"
#include "pptx/write/text_body_patch.h"

namespace slides::pptx {

namespace {

using markup::uri::kDrawingML;
using markup::uri::kPresentationML;

bool is_drawingml_named(opc::XmlNode node, std::initializer_list<std::string_view> names) {
  return node.is_element() && node.namespace_uri() == kDrawingML && markup::name_in(node.local_name(), names);
}

// A preset's paths follow from its name, adjust values and box, which the
// markup states; only a custom geometry is written from its paths.
bool custom_paths_changed(std::string_view preset, std::span<const model::ShapePath> b,
                          std::span<const model::ShapePath> n) {
  return preset == "custGeom" && !std::equal(b.begin(), b.end(), n.begin(), n.end());
}

bool geometry_changed(const model::ShapeElement& b, const model::ShapeElement& n) {
  return b.preset != n.preset || !(b.adjust == n.adjust) || custom_paths_changed(n.preset, b.paths, n.paths);
}

bool shape_fill_changed(const model::ShapeElement& b, const model::ShapeElement& n) {
  return b.fill != n.fill || b.fillAlpha != n.fillAlpha || gradient_changed(b.gradient, n.gradient) ||
         !(b.pictureFill == n.pictureFill) || !(b.patternFill == n.patternFill);
}

// A fill the markup takes from its group (a:grpFill) is stated where the
// element leaves its group or goes into a group written anew, which do not
// hold the group's fill.
bool group_fill_left_behind(const KindStep& step) {
  if (!step.target().regrouped) return false;
  const opc::XmlNode fill = drawingml::first_fill_child(opc::find_child(step.node, kPresentationML, "spPr"));
  return fill && fill.has_name(kDrawingML, "grpFill");
}

// A fill the markup left to a style reference that the element now holds as
// its own (set in the session, perhaps to what the reference gave) is stated:
// under the theme saved the reference may give another.
template <class E>
bool fill_taken_as_own(const E& b, const E& n) {
  return b.provenance->themeLooks.fill && !n.provenance->themeLooks.fill;
}

bool text_fill_changed(const model::TextElement& b, const model::TextElement& n) {
  return b.fill != n.fill || b.fillAlpha != n.fillAlpha || gradient_changed(b.gradient, n.gradient) ||
         !(b.pictureFill == n.pictureFill);
}

// The new geometry in place of the old one, else after the a:xfrm, else first
// in p:spPr; an empty geometry removes the old one (the shape then takes its
// layout's).
void patch_geometry(const KindStep& step, const std::string& geometry) {
  const opc::XmlNode sp_pr = opc::find_child(step.node, kPresentationML, "spPr");
  if (!sp_pr) {
    step.note("preset");
    return;
  }
  for (opc::XmlNode child : sp_pr.element_children()) {
    if (!is_drawingml_named(child, {"prstGeom", "custGeom"})) continue;
    opc::patch_replace(step.patch, child.start(), child.end(), geometry);
    return;
  }
  if (geometry.empty()) return;
  if (opc::XmlNode xfrm = opc::find_child(sp_pr, kDrawingML, "xfrm")) {
    opc::patch_insert(step.patch, xfrm.end(), geometry);
  } else if (opc::XmlNode first = sp_pr.first_element_child()) {
    opc::patch_insert(step.patch, first.start(), geometry);
  } else {
    append_content(step.patch, sp_pr, geometry);
  }
}

// Every run of the text element carries the style's colour itself.
bool runs_carry_color(const model::TextElement& element) {
  if (element.runs.empty()) return false;
  for (const model::TextRun& run : element.runs) {
    if (run.color != element.style.color) return false;
  }
  return true;
}

// Whether the runs of the source text state a fill of their own.
bool source_runs_fill(opc::XmlNode node) {
  const opc::XmlNode body = opc::find_child(node, kPresentationML, "txBody");
  if (!body) return false;
  const std::vector<drawingml::CharacterProperties> runs = drawingml::collect_run_properties(body, true);
  return std::any_of(runs.begin(), runs.end(),
                     [](const drawingml::CharacterProperties& run) { return run.color || run.fill_none; });
}

// The shape's style reference to the theme's fonts (its fontRef), if any: a
// read of a placeholder takes the typeface and colour it gives before what
// its binding gives.
opc::XmlNode font_reference(opc::XmlNode node) {
  return opc::find_child(opc::find_child(node, kPresentationML, "style"), kDrawingML, "fontRef");
}

// Whether the shape's style reference gives its text a colour of its own.
bool font_reference_colors(opc::XmlNode node) {
  const opc::XmlNode ref = font_reference(node);
  return ref && ref.first_element_child();
}

// What a text inherits as a read of its spliced markup takes it: for a
// placeholder, the theme font its style reference names comes before what its
// binding gives.
std::optional<model::TextStyle> spliced_inherited_style(const KindStep& step, const model::Deck* deck,
                                                        std::string_view layout_id, const model::TextElement& element) {
  std::optional<model::TextStyle> style = inherited_text_style(deck, layout_id, element);
  const opc::XmlNode reference = font_reference(step.node);
  if (!style || deck == nullptr || !element.placeholder || !reference) return style;
  const std::optional<std::string> face = drawingml::read_font_ref(reference).latin;
  if (face) style->fontFamily = resolve_typeface(model::theme_of_layout(*deck, layout_id).fonts, *face);
  return style;
}

// A text's runs state only where they differ from its style, so a colour
// given to the style itself (a gallery style, say) has to be stated by the
// runs that have none of their own, as a read takes it from them. Where the
// source runs state a colour, a changed one takes its place, unless it keeps
// following the theme colour the markup names; where they state none, the
// colour is stated when it is not the one the element now inherits and the
// colour or what the element inherits changed. A gradient's colour and an
// empty text's have their own ways.
bool style_color_to_state(const KindStep& step, const model::TextElement& b, const model::TextElement& n) {
  if (n.style.gradient || gradient_changed(b.style.gradient, n.style.gradient)) return false;
  // A field carries the look of an otherwise empty text (a read takes the
  // style from it, not from the paragraph end).
  if (std::all_of(n.text.begin(), n.text.end(), [](char c) { return c == '\n'; }) && !document::has_field(n.runs)) {
    return false;
  }
  const bool changed = b.style.color != n.style.color || !(b.style.colorTheme == n.style.colorTheme);
  if (source_runs_fill(step.node)) {
    // Under another colour map a text box's runs that name a scheme colour
    // read as another colour: its own colour is stated instead.
    if (step.input.remapped && !n.placeholder && !n.style.colorTheme) return true;
    return changed && !(n.style.colorTheme && n.style.colorTheme == b.style.colorTheme);
  }
  const SlideWriterContext& writers = step.input.writers;
  // Bound to a placeholder shape the deck does not list, a read shows what
  // that shape passes on: the colour is stated once the binding or it changes.
  if (bound_to_unlisted(writers.deck, step.input.layout_id, n)) {
    return changed || !bound_to_unlisted(writers.base_deck, step.input.base_layout_id, b);
  }
  // A placeholder whose style reference colours its text shows that colour
  // where its runs state none, whatever its binding gives: another one
  // (the runs were reset, say) is stated.
  if (n.placeholder && font_reference_colors(step.node)) return changed || !(b.runs == n.runs);
  const std::optional<InheritedColor> now = inherited_color(writers.deck, step.input.layout_id, n);
  if (!now) return false;
  // On a slide with a colour map of its own, what it inherits shows through
  // that map, as a read resolves it: a colour set since that the map does
  // not give is stated (a dark title given a style's black text).
  if (changed && step.input.slide_map) {
    const std::optional<InheritedColor> through =
        inherited_color(writers.deck, step.input.layout_id, n, step.input.slide_map);
    if (through && through->color != n.style.color) return true;
  }
  if (now->color == n.style.color && now->colorTheme == n.style.colorTheme) return false;
  return changed || inherited_color(writers.base_deck, step.input.base_layout_id, b) != now;
}

// Whether a read of the saved slide binds the placeholder to several of its
// layout's or master's equally: it then shows none of their looks.
bool bound_ambiguously(const SlideWriterContext& writers, std::string_view layout_id, const model::TextElement& n) {
  return n.placeholder && writers.deck != nullptr &&
         document::read_placement(*writers.deck, layout_id, n.placeholderIdx.value_or(0), *n.placeholder).ambiguous;
}

// Whether the shape's p:spPr states a geometry or a fill of its own.
bool own_geometry_or_fill(opc::XmlNode node) {
  const opc::XmlNode sp_pr = opc::find_child(node, kPresentationML, "spPr");
  for (opc::XmlNode child : sp_pr.element_children()) {
    if (is_drawingml_named(child, {"prstGeom", "custGeom", "noFill", "solidFill", "gradFill", "blipFill", "pattFill",
                                   "grpFill"})) {
      return true;
    }
  }
  return false;
}

// The shape's own style reference to a fill, if any.
opc::XmlNode fill_reference(opc::XmlNode node) {
  return opc::find_child(opc::find_child(node, kPresentationML, "style"), kDrawingML, "fillRef");
}

// Whether the shape's own style reference fills it: a read draws that fill
// as the shape's, ahead of what its binding passes on.
bool own_fill_reference(opc::XmlNode node) {
  const opc::XmlNode ref = fill_reference(node);
  return ref && ref.attribute("idx").value_or("0") != "0";
}

// The shape's style reference to a fill made one to no fill and no colour: a
// reference of index 0 that names a colour is how a link of a fill of the
// shape's own is kept, which one showing what its binding passes on has not.
void clear_fill_reference(const KindStep& step) {
  const opc::XmlNode ref = fill_reference(step.node);
  if (!ref) return;
  opc::patch_replace(step.patch, ref.start(), ref.end(), "<" + step.prefixes.a + "fillRef idx=\"0\"/>");
}

// Whether the slide is saved on another layout than it was read with.
bool relaid(const KindStep& step) { return step.input.base_layout_id != step.input.layout_id; }

// Whether the placeholder's binding passes on a fill, which the placeholder
// shows where its markup states neither geometry nor fill.
bool binding_passes_fill(const KindStep& step, const model::TextElement& n) {
  if (!n.placeholder || step.input.writers.deck == nullptr) return false;
  const std::optional<model::PassedOnLook> look = document::passed_on_look(
      *step.input.writers.deck, document::PlaceholderRef{step.input.layout_id, n.placeholderIdx.value_or(0), n.placeholder});
  if (!look || !look->drawn) return false;
  const model::PlaceholderVisual& drawn = *look->drawn;
  return drawn.fill || drawn.gradient || drawn.pictureFill;
}

// Whether a text's fill goes into its markup as its own (or goes out of it).
bool own_fill_step(const KindStep& step, const model::TextElement& b, const model::TextElement& n,
                   markup::VisualUse visual, bool left_to_layout) {
  if (left_to_layout && visual == markup::VisualUse::Undrawn) return false;
  return visual != markup::VisualUse::PassedOn &&
         (text_fill_changed(b, n) || fill_taken_as_own(b, n) || step.input.restates(n.fill) ||
          group_fill_left_behind(step) || (left_to_layout && (n.fill || n.gradient || n.pictureFill)));
}

// A placeholder saved on another layout whose placeholder gives another
// typeface or size states its own.
bool relaid_look_to_state(const KindStep& step, const model::TextElement& b, const model::TextElement& n) {
  if (!n.placeholder || (!step.change.font && !step.change.size) || !relaid(step)) return false;
  if (bound_to_unlisted(step.input.writers.deck, step.input.layout_id, n)) return true;
  const std::optional<model::TextStyle> now =
      spliced_inherited_style(step, step.input.writers.deck, step.input.layout_id, n);
  const std::optional<model::TextStyle> was =
      spliced_inherited_style(step, step.input.writers.base_deck, step.input.base_layout_id, b);
  if (!now || !was) return step.change.font;
  return (step.change.font && now->fontFamily != was->fontFamily) ||
         (step.change.size && now->fontSize != was->fontSize);
}

// What each list level gives the runs of the text on its binding (level 1
// first).
std::vector<model::TextRun> level_defaults(const KindStep& step, const model::TextElement& n) {
  return document::level_run_defaults(
      n, *step.input.writers.deck,
      document::PlaceholderRef{step.input.layout_id, n.placeholderIdx.value_or(0), n.placeholder});
}

// The entry of those for a paragraph on `level`.
const model::TextRun& at_level(const std::vector<model::TextRun>& given, uint8_t level) {
  return given[std::min<size_t>(level, given.size() - 1)];
}

// The run defaults of a text read as `read`, where its paragraphs were put on
// other list levels (the text kept or rewritten): those paragraphs' are what
// their new level gives.
BaseRunTable levels_followed(BaseRunTable read, const KindStep& step, const model::TextElement& b,
                             const model::TextElement& n) {
  const SlideWriterContext& writers = step.input.writers;
  if (b.paragraphs == n.paragraphs || n.text.empty() || writers.deck == nullptr) return read;
  const std::vector<model::ParagraphFormat> was = document::paragraph_formats_for_text(b.text, b.paragraphs);
  const std::vector<model::ParagraphFormat> now = document::paragraph_formats_for_text(n.text, n.paragraphs);
  std::vector<model::TextRun> given;
  std::vector<model::TextRun>& defaults = read[n.id];
  for (size_t p = 0; p < std::min(was.size(), now.size()); ++p) {
    if (was[p].level == now[p].level) continue;
    if (given.empty()) given = level_defaults(step, n);
    if (defaults.size() <= p) defaults.resize(p + 1);
    defaults[p] = at_level(given, now[p].level);
  }
  if (defaults.empty()) read.erase(n.id);
  return read;
}

// The run defaults of a text its source read gave each paragraph, on another
// layout re-based onto what the new layout's level styles give.
BaseRunTable relaid_run_defaults(const KindStep& step, const model::TextElement& b, const model::TextElement& n) {
  const BaseRunTable& read = step.input.writers.base_runs;
  const SlideWriterContext& writers = step.input.writers;
  if (!n.placeholder || !b.placeholder || !relaid(step) || writers.deck == nullptr || writers.base_deck == nullptr) {
    return read;
  }
  // An empty text has no character to re-base: its style shows its look.
  if (n.text.empty()) return read;
  auto entry = read.find(n.id);
  std::vector<uint8_t> levels;
  for (const model::ParagraphFormat& format : document::paragraph_formats_for_text(n.text, n.paragraphs)) {
    levels.push_back(format.level);
  }
  std::vector<model::TextRun> rebased = document::rebase_level_defaults(
      entry != read.end() ? entry->second : std::vector<model::TextRun>(), levels, *writers.base_deck,
      document::PlaceholderRef{step.input.base_layout_id, b.placeholderIdx.value_or(0), b.placeholder}, *writers.deck,
      document::PlaceholderRef{step.input.layout_id, n.placeholderIdx.value_or(0), n.placeholder});
  return BaseRunTable{{n.id, std::move(rebased)}};
}

// Whether a placeholder gives up the list style of its own that its source
// has: remade from its layout (a reset), it holds none of the level flags its
// read found there. Its saved text then states none, as the text shows none.
bool own_list_dropped(const model::TextElement& b, const model::TextElement& n) {
  return n.placeholder && !b.provenance->stated.levelFlags.empty() && n.provenance->stated.levelFlags.empty();
}

// A flag a placeholder states (by its record) and each of its runs turns on
// is stated on them again, whatever its levels gave them when it was read.
void drop_stated_flags(BaseRunTable& table, const model::TextElement& n) {
  const model::StatedLooks stated = n.provenance->stated.looks;
  const auto entry = table.find(n.id);
  if (!n.placeholder || n.runs.empty() || entry == table.end()) return;
  const auto held = [&](model::TextLook look, auto on) {
    return stated.has(look) && std::all_of(n.runs.begin(), n.runs.end(), on);
  };
  const bool bold = held(model::TextLook::Bold, [](const model::TextRun& run) { return run.bold == true; });
  const bool italic = held(model::TextLook::Italic, [](const model::TextRun& run) { return run.italic == true; });
  const bool cap = held(model::TextLook::Caps, [](const model::TextRun& run) {
    return run.cap == model::TextCap::All || run.cap == model::TextCap::Small;
  });
  const bool underline =
      held(model::TextLook::Underline, [](const model::TextRun& run) { return run.underline == true; });
  for (model::TextRun& defaults : entry->second) {
    if (bold) defaults.bold.reset();
    if (italic) defaults.italic.reset();
    if (cap) defaults.cap.reset();
    if (underline) {
      defaults.underline.reset();
      defaults.underlineStyle.reset();
    }
  }
}

// The run defaults the runs of a text are stated against: those its source
// read gave each paragraph, on another layout re-based onto what the new
// layout's level styles give, and those of paragraphs on another list level,
// or past those the read saw (a text edit added them), what that level
// gives, as a read of the saved text takes them. A placeholder that gives up
// its own list style has only what its binding gives.
BaseRunTable run_defaults(const KindStep& step, const model::TextElement& b, const model::TextElement& n) {
  const bool dropped = own_list_dropped(b, n);
  BaseRunTable table = dropped ? BaseRunTable{{n.id, {}}} : levels_followed(relaid_run_defaults(step, b, n), step, b, n);
  drop_stated_flags(table, n);
  auto entry = table.find(n.id);
  if (entry == table.end() || n.text.empty() || step.input.writers.deck == nullptr) return table;
  const std::vector<model::ParagraphFormat> formats = document::paragraph_formats_for_text(n.text, n.paragraphs);
  if (entry->second.size() >= formats.size()) return table;
  const std::vector<model::TextRun> given = level_defaults(step, n);
  for (size_t p = entry->second.size(); p < formats.size(); ++p) entry->second.push_back(at_level(given, formats[p].level));
  return table;
}

// Whether the runs of the source text (its paragraph end, without runs)
// state a Latin typeface of their own that gives the text's typeface in the
// saved deck.
bool source_runs_font(const KindStep& step, const model::TextElement& n) {
  const opc::XmlNode body = opc::find_child(step.node, kPresentationML, "txBody");
  if (!body) return false;
  const std::vector<drawingml::CharacterProperties> runs = drawingml::collect_run_properties(body, true);
  const model::Deck* deck = step.input.writers.deck;
  return std::any_of(runs.begin(), runs.end(), [&](const drawingml::CharacterProperties& run) {
    if (!run.latin) return false;
    // A theme font states the text's typeface only where the theme of the
    // text's master still gives it: another master's theme keeps its own.
    if (deck == nullptr || !theme_font_of(*run.latin)) return true;
    return resolve_typeface(model::theme_of_layout(*deck, step.input.layout_id).fonts, *run.latin) ==
           n.style.fontFamily;
  });
}

// A style font that the source runs leave to what the text inherits is
// stated by the runs when the saved text would inherit another: the font
// changed, and not as what the text inherits changed (a font of the
// presentation's default text style or of another theme stays where the
// deck's theme fonts change).
bool style_font_to_state(const KindStep& step, const model::TextElement& b, const model::TextElement& n) {
  if (b.style.fontFamily == n.style.fontFamily || source_runs_font(step, n)) return false;
  const std::optional<model::TextStyle> was =
      spliced_inherited_style(step, step.input.writers.base_deck, step.input.base_layout_id, b);
  const std::optional<model::TextStyle> now =
      spliced_inherited_style(step, step.input.writers.deck, step.input.layout_id, n);
  if (!was || !now) return false;
  return was->fontFamily != b.style.fontFamily || now->fontFamily != n.style.fontFamily;
}

// What the shape's own list style and style reference give its text, as a
// read of the shape takes them.
ShapeTextTemplate text_template_of(const KindStep& step) {
  return read_shape_text_template(opc::find_child(step.node, kPresentationML, "txBody"),
                                  opc::find_child(step.node, kPresentationML, "style"));
}

// The typeface a read gives a text box whose runs name several: its list
// style's first level, the theme font its style reference names, or what the
// presentation's default text style gives; none without the deck.
std::optional<std::string> text_box_read_font(const KindStep& step) {
  const model::Deck* deck = step.input.writers.deck;
  if (deck == nullptr) return std::nullopt;
  const std::optional<std::string> face = text_template_of(step).typeface;
  if (!face) return document::text_box_style(*deck, step.input.layout_id, std::nullopt).fontFamily;
  return resolve_typeface(model::theme_of_layout(*deck, step.input.layout_id).fonts, *face);
}

// The colour, theme link and all, that a read of the saved slide gives a text
// box without letters as its style's: its list style's first level's, else
// its style reference's, each under the slide's theme and colour map, else
// what a text box on the slide is given; none without the deck.
std::optional<InheritedColor> letterless_box_read_color(const KindStep& step) {
  const model::Deck* deck = step.input.writers.deck;
  if (deck == nullptr) return std::nullopt;
  const std::optional<drawingml::Color> stated = text_template_of(step).color;
  if (!stated) {
    model::TextStyle given = document::text_box_style(*deck, step.input.layout_id, step.input.slide_map);
    return InheritedColor{std::move(given.color), std::move(given.colorTheme)};
  }
  const drawingml::AlphaSplit split = split_color_alpha(stated);
  if (!split.color) return std::nullopt;
  const model::ThemeColors& colors = model::theme_of_layout(*deck, step.input.layout_id).colors;
  const drawingml::ColorMap map =
      color_map_of(catalogue::effective_color_map(*deck, step.input.layout_id, step.input.slide_map));
  drawingml::ColorResolution resolved = drawingml::resolve_color(colors, *split.color, map);
  if (!resolved.ok()) return std::nullopt;
  std::optional<model::ThemeColorRef> link =
      style_color_link(linked_theme_color(*split.color, resolved.value(), colors, map));
  return InheritedColor{std::move(resolved).value(), std::move(link)};
}

// Whether a text box without letters states its style's colour at its list
// style's first level: a read takes the style of a text without runs from its
// list levels, not from its paragraph ends, so a colour it shows other than
// the one its markup gives is stated there.
bool letterless_box_color_to_state(const KindStep& step, const model::TextElement& n) {
  if (n.placeholder || n.style.gradient || document::has_field(n.runs)) return false;
  if (!document::only_line_feeds(n.text)) return false;
  const std::optional<InheritedColor> read = letterless_box_read_color(step);
  return read && (read->color != n.style.color || read->colorTheme != style_color_link(n.style.colorTheme));
}

// Runs whose languages the text no longer has (a reset clears them with the
// rest of the runs' properties) state the language a run of none reads as:
// left unsaid, each would take the language of the source run it is written
// over.
std::vector<model::TextRun> with_languages_cleared(const model::TextElement& b, const model::TextElement& n,
                                                   std::vector<model::TextRun> runs) {
  auto has_language = [](const model::TextRun& run) { return run.lang.has_value(); };
  if (!std::any_of(b.runs.begin(), b.runs.end(), has_language) ||
      std::any_of(n.runs.begin(), n.runs.end(), has_language)) {
    return runs;
  }
  if (runs.empty()) runs = document::runs_of_text(n.text, {});
  for (model::TextRun& run : runs) run.lang = std::string(kRunDefaultLanguage);
  return runs;
}

// The text's style as runs that state it write it: its colour named by the
// theme colour the text's markup states it by, where the style keeps no link
// for that one (the plain text colour tx1, which a style leaves unlinked) and
// it still gives the colour on the saved slide. A run stating it then names
// tx1 as its source did rather than the colour by value, and a design moves
// it in the file as it moves the text in the session.
//
// Where the style's colour is not the text's own but what it inherits (its
// runs part on colour), a source run that names the plain text colour giving
// the style's colour on the saved slide is one the read left to the style:
// the runs stating the style's colour name it as that run did.
model::TextStyle style_as_stated(const KindStep& step, const model::TextElement& n) {
  model::TextStyle style = n.style;
  const model::Deck* deck = step.input.writers.deck;
  const model::StatedText& stated = std::as_const(n.provenance)->stated;
  if (deck == nullptr || style.colorTheme || style.gradient || stated.colorByValue) return style;
  const model::ColorMapping mapping = catalogue::effective_color_map(*deck, step.input.layout_id, step.input.slide_map);
  const model::ThemeColors& colors = model::theme_of_layout(*deck, step.input.layout_id).colors;
  if (stated.themeColor) {
    model::ThemeColorRef link = pptx::mapped_ref(*stated.themeColor, mapping);
    const std::optional<std::string> given = pptx::resolve_theme_color_ref(link, colors);
    if (given && text::ascii_iequals(*given, style.color)) style.colorTheme = std::move(link);
    return style;
  }
  const std::optional<InheritedColor> now = inherited_color(deck, step.input.layout_id, n, step.input.slide_map);
  if (!now || !text::ascii_iequals(now->color, style.color)) return style;
  const opc::XmlNode body = opc::find_child(step.node, kPresentationML, "txBody");
  if (!body) return style;
  const drawingml::ColorMap map = color_map_of(mapping);
  for (const drawingml::CharacterProperties& run : drawingml::collect_run_properties(body, true)) {
    const drawingml::AlphaSplit split = split_color_alpha(run.color);
    if (!split.color || split.alpha) continue;
    drawingml::ColorResolution resolved = drawingml::resolve_color(colors, *split.color, map);
    if (!resolved.ok() || !text::ascii_iequals(resolved.value(), style.color)) continue;
    // Only the plain text colour, which the style shows unlinked: another
    // link would show where the session shows none.
    std::optional<model::ThemeColorRef> link = linked_theme_color(*split.color, resolved.value(), colors, map);
    if (link && !style_color_link(link)) {
      style.colorTheme = std::move(link);
      return style;
    }
  }
  return style;
}

// The theme font the text's style shows its typeface as, where it follows
// one: the one its markup names, else the one what its binding passes on
// follows; none where the text states its typeface by value, it is a text box
// that names none, or that font of the saved slide's theme is another
// typeface.
std::optional<model::ThemeFontSlot> style_font_slot(const KindStep& step, const model::TextElement& n) {
  const model::Deck* deck = step.input.writers.deck;
  const model::StatedText& stated = std::as_const(n.provenance)->stated;
  if (deck == nullptr || stated.fontByValue || stated.fontGivenByEdit) return std::nullopt;
  std::optional<model::ThemeFontSlot> slot = stated.textFont ? stated.textFont : stated.referenceFont;
  if (!slot && n.placeholder) {
    const std::optional<model::PassedOnLook> look = document::passed_on_look(
        *deck, document::PlaceholderRef{step.input.layout_id, n.placeholderIdx.value_or(0), n.placeholder});
    if (look) slot = look->fontTheme;
  }
  if (!slot || theme_font(model::theme_of_layout(*deck, step.input.layout_id).fonts, *slot) != n.style.fontFamily) {
    return std::nullopt;
  }
  return slot;
}

// The runs to write: with a style colour to state, every run without a colour
// of its own states the style's (`style`, as style_as_stated gives it); with
// a style font to state, every run without a font of its own states the
// style's.
std::vector<model::TextRun> runs_to_write(const model::TextElement& n, const model::TextStyle& style,
                                          bool state_color, bool state_font) {
  if (!state_color && !state_font) return n.runs;
  std::vector<model::TextRun> runs = document::runs_of_text(n.text, n.runs);
  for (model::TextRun& run : runs) {
    if (state_font && !run.font) run.font = style.fontFamily;
    if (!state_color || run.color || run.colorTheme) continue;
    run.color = style.color;
    run.colorTheme = style.colorTheme;
  }
  return document::normalize_runs(n.text, std::move(runs));
}

// Runs a read joined that name different theme fonts of the text's one
// typeface keep naming each its own: while the text shows the runs as read,
// the written runs part where those did, each part naming the theme font of
// the run it comes from where that font is still the text's typeface. Parted
// runs are not joined again.
std::vector<model::TextRun> with_theme_names(const KindStep& step, const model::TextElement& n,
                                             std::vector<model::TextRun> runs) {
  const std::vector<model::TextRun>& apart = n.provenance->runsApart;
  if (n.text.empty() || !shows_runs_apart(n)) return runs;
  // The name at each byte of the text, from the runs as read.
  std::vector<std::pair<size_t, std::optional<model::ThemeFontSlot>>> names;  // (end, name)
  size_t end = 0;
  for (const model::TextRun& run : apart) {
    end += run.text.size();
    names.emplace_back(end, run.provenance->sameFontTheme);
  }
  if (end != n.text.size()) return runs;
  runs = document::runs_of_text(n.text, std::move(runs));
  size_t total = 0;
  for (const model::TextRun& run : runs) total += run.text.size();
  if (total != end) return runs;
  const model::ThemeFonts* fonts = nullptr;
  if (const model::Deck* deck = step.input.writers.deck) {
    fonts = &model::theme_of_layout(*deck, step.input.layout_id).fonts;
  }
  const auto name_piece = [&](model::TextRun& piece, std::optional<model::ThemeFontSlot> slot) {
    piece.provenance->sameFontTheme = slot;
    if (!slot || !fonts || piece.fontTheme || (piece.font && *piece.font != n.style.fontFamily)) return;
    if (pptx::theme_font(*fonts, *slot) != n.style.fontFamily) return;
    piece.font = n.style.fontFamily;
    piece.fontTheme = slot;
  };
  std::vector<model::TextRun> out;
  size_t start = 0;
  size_t name = 0;
  for (const model::TextRun& run : runs) {
    const size_t run_end = start + run.text.size();
    for (size_t at = start; at < run_end;) {
      while (names[name].first <= at) ++name;
      const size_t piece_end = std::min(run_end, names[name].first);
      model::TextRun piece = run;
      piece.text = run.text.substr(at - start, piece_end - at);
      name_piece(piece, names[name].second);
      out.push_back(std::move(piece));
      at = piece_end;
    }
    start = run_end;
  }
  return out;
}

// Whether the text is a placeholder without letters (empty, or of empty
// paragraphs alone) whose paragraph ends carry no colour of their own: a read
// takes its colour from its last paragraph end, else from what it inherits.
bool letterless_placeholder_without_run_color(const model::TextElement& n) {
  return n.placeholder && document::only_line_feeds(n.text) &&
         std::all_of(n.runs.begin(), n.runs.end(), [](const model::TextRun& run) {
           return document::only_line_feeds(run.text) && !run.field && !run.color && !run.colorTheme;
         });
}

// The same of an empty placeholder.
bool empty_placeholder_without_run_color(const model::TextElement& n) {
  return n.text.empty() && letterless_placeholder_without_run_color(n);
}

// Whether the text's last paragraph end states a fill of its own, which a
// read of a text without letters takes for its colour.
bool end_states_fill(opc::XmlNode node) {
  const std::vector<opc::XmlNode> paragraphs =
      markup::source_paragraphs(opc::find_child(node, kPresentationML, "txBody"));
  if (paragraphs.empty()) return false;
  const opc::XmlNode end = opc::find_child(paragraphs.back(), kDrawingML, "endParaRPr");
  return static_cast<bool>(drawingml::first_fill_child(end));
}

// An empty placeholder shows its style's colour through its paragraph end
// alone (an empty text box keeps that as the look of its empty run), also
// where the end gives it a run of another size or typeface without a colour
// of its own: whether that colour changed.
bool empty_text_color_changed(const model::TextElement& b, const model::TextElement& n) {
  return empty_placeholder_without_run_color(n) &&
         (b.style.color != n.style.color || !(b.style.colorTheme == n.style.colorTheme));
}

// Whether an empty placeholder's paragraph end states its colour: one it
// changed, or one it kept where what it inherits is no longer that colour
// (a design or layout edit changed what it inherits), or where the runs that
// carried it are gone (a reset rewrites the paragraph end).
bool empty_text_color_to_state(const KindStep& step, const model::TextElement& b, const model::TextElement& n) {
  if (empty_text_color_changed(b, n)) return true;
  // Emptied by the edit, a text shows its letters' colour for what is typed
  // next, which its paragraph end then states in place of a fill of its own.
  if (!b.text.empty() && n.text.empty() && n.runs.empty() && end_states_fill(step.node)) return true;
  if (!empty_placeholder_without_run_color(n)) {
    // One of empty paragraphs alone whose style reference colours its text
    // shows that colour where its ends state none: another one it shows (its
    // runs were reset) is stated on its last end, where a read takes it.
    return letterless_placeholder_without_run_color(n) && font_reference_colors(step.node) && !(b.runs == n.runs);
  }
  if (bound_to_unlisted(step.input.writers.deck, step.input.layout_id, n)) {
    return !(b.runs == n.runs) || !bound_to_unlisted(step.input.writers.base_deck, step.input.base_layout_id, b);
  }
  if (font_reference_colors(step.node)) return !(b.runs == n.runs);
  const std::optional<InheritedColor> now = inherited_color(step.input.writers.deck, step.input.layout_id, n);
  if (!now || (now->color == n.style.color && now->colorTheme == n.style.colorTheme)) return false;
  if (!(b.runs == n.runs)) return true;
  return inherited_color(step.input.writers.base_deck, step.input.base_layout_id, b) != now;
}

// Whether the bold, italic or capitals of a text's style changed.
bool style_flags_changed(const model::TextStyle& b, const model::TextStyle& n) {
  return b.bold != n.bold || b.italic != n.italic || b.caps != n.caps;
}

// A placeholder's text size and its bold, italic and capitals are stated by
// its runs: a new one rewrites them; an empty text's colour by its paragraph
// end.
bool text_changed(const model::TextElement& b, const model::TextElement& n, bool state_color, bool empty_color) {
  return state_color || empty_color || b.text != n.text || !(b.runs == n.runs) || !(b.paragraphs == n.paragraphs) ||
         b.style.fontFamily != n.style.fontFamily || !(b.style.outline == n.style.outline) ||
         !(b.style.effects == n.style.effects) || gradient_changed(b.style.gradient, n.style.gradient) ||
         (n.placeholder && (b.style.fontSize != n.style.fontSize || style_flags_changed(b.style, n.style)));
}

// The bold, italic and capitals the runs of a rewritten text state in place
// of the source runs' own: those the style no longer shows as the source did,
// and those a paragraph's level gives (a run then states where it differs,
// and an own "off" of the source would hide what it inherits). A style that
// turns one off keeps the source's own setting.
markup::RunFlags restated_flags(const BaseRunTable& defaults, const model::TextElement& b,
                                const model::TextElement& n) {
  markup::RunFlags out{b.style.bold != n.style.bold, b.style.italic != n.style.italic, b.style.caps != n.style.caps};
  if (auto entry = defaults.find(n.id); entry != defaults.end()) {
    for (const model::TextRun& base : entry->second) {
      out.bold = out.bold || base.bold == true;
      out.italic = out.italic || base.italic == true;
      out.caps = out.caps || base.cap == model::TextCap::All || base.cap == model::TextCap::Small;
    }
  }
  out.bold = out.bold && n.style.bold != false;
  out.italic = out.italic && n.style.italic != false;
  out.caps = out.caps && n.style.caps != false;
  return out;
}

// A style change that the text markup does not carry: anything but the font,
// outline, gradient and effects, and the colour where no gradient change and
// no run of its own states it and the text does not inherit it.
bool style_change_unwritten(const model::TextElement& b, const model::TextElement& n, bool state_color,
                            bool inherits_color) {
  model::TextStyle written = b.style;
  if (inherits_color) {
    written.color = n.style.color;
    written.colorTheme = n.style.colorTheme;
  }
  written.fontFamily = n.style.fontFamily;
  written.outline = n.style.outline;
  written.gradient = n.style.gradient;
  written.effects = n.style.effects;
  if (gradient_changed(b.style.gradient, n.style.gradient) || runs_carry_color(n)) written.color = n.style.color;
  if (state_color) {
    written.color = n.style.color;
    written.colorTheme = n.style.colorTheme;
  }
  if (empty_text_color_changed(b, n)) {
    written.color = n.style.color;
    written.colorTheme = n.style.colorTheme;
  }
  return !(written == n.style);
}

// An empty placeholder shows the size and typeface it inherits: its paragraph
// end carries neither for a read.
bool empty_text_look_unwritten(const KindStep& step, const model::TextElement& n) {
  if (!n.placeholder || !n.text.empty() || !n.runs.empty()) return false;
  const std::optional<model::TextStyle> shown =
      spliced_inherited_style(step, step.input.writers.deck, step.input.layout_id, n);
  return shown && (shown->fontSize != n.style.fontSize || shown->fontFamily != n.style.fontFamily);
}

// The gradient and effects of a text's style are carried by its runs; a text
// without a character outside its paragraph breaks and fields (whose
// properties a package read does not take for the style) has none to carry them.
// An outline has no run either over fields alone (an empty text's paragraph
// end carries it).
bool runless_style_change(const model::TextElement& b, const model::TextElement& n) {
  if (document::has_character_outside_fields(n.text, n.runs)) return false;
  if (gradient_changed(b.style.gradient, n.style.gradient) || !(b.style.effects == n.style.effects)) return true;
  return document::has_field(n.runs) && !(b.style.outline == n.style.outline);
}

SaveResult<std::optional<std::string>> fill_relationship(const KindStep& step, const model::PictureFill* fill) {
  return picture_fill_relationship(step.context, step.input.part, fill, step.target().location, step.target().name);
}

std::optional<std::string> text_fill_markup(const KindStep& step, const model::TextElement& n,
                                            const std::optional<std::string>& picture) {
  if (n.pictureFill && picture) return markup::write_blip_fill(step.prefixes, *n.pictureFill, *picture);
  if (n.gradient) return markup::write_gradient_fill(step.prefixes, *n.gradient);
  if (n.fill) {
    return markup::write_solid_fill(step.prefixes, n.fill, n.fillTheme ? &*n.fillTheme : nullptr, n.fillAlpha);
  }
  return std::nullopt;
}

// The list levels the text draws with on the saved slide (its binding's
// there, under its own list style, in the slide's theme and colour map);
// none without the deck.
model::LevelLooks drawn_levels(const KindStep& step, const model::TextElement& text) {
  if (step.input.writers.deck == nullptr) return {};
  return document::element_level_looks(text, *step.input.writers.deck, step.input.layout_id, step.input.slide_map);
}

// What each line's list level draws on the saved slide, against the text's
// style: a line whose level draws what the first level draws shows the
// style's look there, but a typeface or colour the text states by value is
// its own, not its first level's, so there the first level's is taken (runs
// that state the style's typeface or colour then keep stating it). What
// every run of the text's markup states is put in place of its level's.
// `drawn`: the levels of the text on the saved slide, as drawn_levels gives them.
std::vector<model::LevelLook> saved_line_looks(const model::TextElement& text, const model::LevelLooks& drawn) {
  model::TextStyle style = text.style;
  const model::StatedText& stated = std::as_const(text.provenance)->stated;
  if (!drawn.empty() && stated.fontByValue && drawn.front().font) style.fontFamily = *drawn.front().font;
  if (!drawn.empty() && stated.colorByValue && drawn.front().color) {
    style.color = *drawn.front().color;
    style.colorTheme = drawn.front().colorTheme;
  }
  return document::shown_level_looks(drawn, text, style);
}

// The alignment with a size, typeface or colour marked changed on each
// character that stands on a source character of a line whose list level
// draws another one than its own line's (`now`, shown_level_looks of the new
// text): the source's run properties may leave it to that level, and read
// on the new line they would draw what the new level draws.
CharacterAlignment with_level_moves(CharacterAlignment alignment, const KindStep& step, const model::TextElement& b,
                                    const model::TextElement& n, const std::vector<model::LevelLook>& now) {
  if (step.input.writers.deck == nullptr || b.text.empty() || n.text.empty()) return alignment;
  // In a text of one level no character stands on another's.
  if (!document::has_deeper_levels(b.paragraphs) && !document::has_deeper_levels(n.paragraphs)) return alignment;
  const std::vector<model::ParagraphFormat> was_formats = document::paragraph_formats_for_text(b.text, b.paragraphs);
  const std::vector<model::ParagraphFormat> now_formats = document::paragraph_formats_for_text(n.text, n.paragraphs);
  const std::vector<size_t> was_lines = lines_of_characters(b.text);
  const std::vector<size_t> now_lines = lines_of_characters(n.text);
  if (was_lines.size() != alignment.old_count || now_lines.size() != alignment.characters.size() ||
      alignment.changed_fields.size() != now_lines.size()) {
    return alignment;
  }
  const auto level_at = [](const std::vector<model::ParagraphFormat>& formats, size_t line) {
    return line < formats.size() ? formats[line].level : uint8_t{0};
  };
  std::optional<std::vector<model::LevelLook>> was;
  const model::LevelLook none;
  // A size, typeface or colour that every run of the markup states alike is
  // the runs' own at any level, as the session keeps it: their markup of it
  // stays, whatever the levels draw (the same as theirs, say).
  const model::StatedLooks stated = document::stated_looks(n);
  const auto look_at = [&](const std::vector<model::LevelLook>& looks, size_t line) -> const model::LevelLook& {
    return line < looks.size() ? looks[line] : none;
  };
  for (size_t i = 0; i < now_lines.size(); ++i) {
    const markup::RunSourcePosition& item = alignment.characters[i];
    if (item.keep[0] == markup::kNoSourcePosition || item.position >= was_lines.size()) continue;
    const size_t old_line = was_lines[item.position];
    if (level_at(was_formats, old_line) == level_at(now_formats, now_lines[i])) continue;
    if (!was) {
      was = saved_line_looks(b, drawn_levels(step, b));
    }
    const model::LevelLook& from = look_at(*was, old_line);
    const model::LevelLook& to = look_at(now, now_lines[i]);
    uint32_t& fields = alignment.changed_fields[i];
    if (from.size != to.size && !stated.has(model::TextLook::Size)) fields |= kRunSize;
    if ((from.font != to.font || from.fontTheme != to.fontTheme) && !stated.has(model::TextLook::RunsTypeface)) {
      fields |= kRunFont;
    }
    if ((from.color != to.color || from.colorTheme != to.colorTheme || from.colorAlpha != to.colorAlpha) &&
        !stated.has(model::TextLook::RunsColor)) {
      fields |= kRunColor;
    }
  }
  return alignment;
}

// What a run stating no size, typeface or colour draws on each line of the
// text on the saved slide, as a read of it takes it: its paragraph's level on
// its binding (a text box's on the presentation's default text style), under
// its own list style, in the saved slide's theme and colour map (a shape of
// its idx that the layout's list leaves out gives what it passes on, as a
// read binds that shape). None where a read binds the placeholder
// ambiguously. A typeface or
// colour the text's style states by value, or a theme font other than the one
// the line inherits, is left out: a run showing that shows the text's own.
// `drawn`: the text's levels there, as drawn_levels gives them.
std::vector<model::LevelLook> unstated_line_looks(const KindStep& step, const model::TextElement& n,
                                                  const model::LevelLooks& drawn) {
  const SlideWriterContext& writers = step.input.writers;
  if (writers.deck == nullptr || bound_ambiguously(writers, step.input.layout_id, n)) return {};
  if (drawn.empty()) return {};
  const model::StatedText& stated = n.provenance->stated;
  const std::optional<model::ThemeFontSlot> slot = stated.textFont ? stated.textFont : stated.referenceFont;
  std::vector<model::LevelLook> out;
  for (const model::ParagraphFormat& format : document::paragraph_formats_for_text(n.text, n.paragraphs)) {
    model::LevelLook look = drawn[std::min<size_t>(format.level, drawn.size() - 1)];
    if (stated.fontByValue || (slot && look.fontTheme != slot)) look.font.reset();
    if (stated.colorByValue) look.color.reset();
    out.push_back(std::move(look));
  }
  return out;
}

// Whether the source markup of what an edit left alone in a text still shows
// it: the text would have stayed as it stands had its characters, runs and
// paragraphs not changed (its style, binding and what it inherits give no
// reason to write it again).
bool look_around_text_kept(const KindStep& step, const model::TextElement& b, const model::TextElement& n) {
  model::TextElement unedited = n;
  unedited.text = b.text;
  unedited.runs = b.runs;
  unedited.paragraphs = b.paragraphs;
  return !text_changed(b, unedited, style_color_to_state(step, b, unedited),
                       empty_text_color_to_state(step, b, unedited)) &&
         !relaid_look_to_state(step, b, unedited) && !own_list_dropped(b, unedited);
}

}  // namespace

SaveResult<void> patch_shape_element(const KindStep& step, const model::ShapeElement& b,
                                     const model::ShapeElement& n) {
  transform_step(step.context, step.patch, step.prefixes, step.node, b.transform, n.transform, Flips{b.flipH, b.flipV},
                 Flips{n.flipH, n.flipV}, step.target());
  aspect_lock_step(step.context, step.patch, step.prefixes, step.node, b.lockAspect, n.lockAspect, step.target());
  if (geometry_changed(b, n)) patch_geometry(step, markup::write_geometry(step.prefixes, n));
  if (shape_fill_changed(b, n) || fill_taken_as_own(b, n) || step.input.restates(n.fill) ||
      group_fill_left_behind(step)) {
    const std::optional<std::string> picture = SLIDES_TRY(fill_relationship(step, n.pictureFill.get()));
    std::optional<std::string_view> picture_id;
    if (picture) picture_id = *picture;
    const size_t noted = step.context.notes.size();
    patch_fill_element(step.context, step.patch, step.node, markup::write_element_fill(step.prefixes, n, picture_id),
                       step.target());
    const bool fill_noted = step.context.notes.size() != noted;
    if (n.fillAlpha && !carries_fill_alpha(n, picture.has_value()) && !fill_noted) step.note("fill");
  }
  const OutlineSide base_outline{b.lineAlpha, b.line, b.lineGradient};
  const OutlineSide next_outline{n.lineAlpha, n.line, n.lineGradient};
  const size_t outline_notes = step.context.notes.size();
  if (outline_step_needed(base_outline, next_outline) || line_taken_as_own(b, n) || !(b.lineHead == n.lineHead) ||
      !(b.lineTail == n.lineTail) ||
      (n.line && step.input.restates(n.line->color))) {
    markup::LineLook look;
    look.alpha = carried_line_alpha(next_outline);
    look.theme = n.lineTheme ? &*n.lineTheme : nullptr;
    look.gradient = n.lineGradient ? &*n.lineGradient : nullptr;
    look.head = n.lineHead.get();
    look.tail = n.lineTail.get();
    patch_outline(step.context, step.patch, step.prefixes, step.node, n.line, look, step.target());
    if (!n.line) clear_style_reference(step.patch, step.node, "lnRef");
    // A gradient paints an outline; without a line there is none to paint.
    if (n.lineGradient && !n.line) step.note("outline");
  }
  if (line_alpha_unwritten(base_outline, next_outline) && step.context.notes.size() == outline_notes) {
    step.note("outline");
  }
  if (effects_step_needed(b, n)) {
    patch_effect_list(step.context, step.patch, step.prefixes, step.node, n.effects, step.target());
    if (!n.effects) clear_style_reference(step.patch, step.node, "effectRef");
  }
  if (b.text == n.text && b.runs == n.runs) {
    if (!body_change_empty(step.change)) {
      patch_text_properties(step.context, step.patch, step.prefixes, step.node, step.change, step.target());
    }
  } else if (step.node.has_name(kPresentationML, "cxnSp")) {
    // A connector carries no text body.
    step.note("text-body");
  } else {
    std::vector<model::TextRun> runs = match_runs(step.input.writers.base_runs, n.id, n.text, n.runs);
    if (auto inherited = step.input.writers.default_runs.find(n.id); inherited != step.input.writers.default_runs.end()) {
      runs = document::normalize_runs(n.text, markup::relative_runs(runs, inherited->second));
    }
    // A shape's runs state every look its markup gives: where the text had
    // runs and now has none, it shows none of them, and a letter typed on no
    // source letter takes no size, typeface or colour of the source's first
    // run (a text retyped whole would draw its new letters in the old runs'
    // look between those the edit paired with old ones).
    if (runs.empty() && !b.runs.empty() && !n.text.empty()) runs = document::runs_of_text(n.text, {});
    const CharacterAlignment alignment =
        align_text_characters({b.text, b.runs, {}}, {n.text, n.runs, {}}, &*n.provenance->origins);
    patch_text_body(step.patch, step.prefixes, step.node, BodyText{n.text, runs, std::nullopt, nullptr}, step.change,
                    alignment);
  }
  return {};
}

SaveResult<void> patch_text_element(const KindStep& step, const model::TextElement& b, const model::TextElement& n) {
  // A placeholder that a read binds to none of several equal ones of its
  // layout reads back without the look the session gives it: relaid, or
  // given another inherited look (a reset).
  const bool look_rebound = relaid(step) || !(b.style == n.style && b.body == n.body && b.anchor == n.anchor &&
                                               b.inherited == n.inherited);
  if (b.placeholder != n.placeholder ||
      (look_rebound && bound_ambiguously(step.input.writers, step.input.layout_id, n))) {
    step.note("placeholder");
  } else if (n.placeholder && n.placeholderIdx && b.placeholderIdx != n.placeholderIdx &&
             *n.placeholderIdx != document::kNoIdx) {
    // Bound to another placeholder of its layout: a read binds it by the idx.
    markup::patch_placeholder_idx(step.patch, step.node, *n.placeholderIdx);
  }
  if (!placed_by_layout(step.input.writers.deck, step.input.layout_id, n)) {
    if (b.inherited || transform_changed(b.transform, n.transform, step.target())) {
      patch_element_xfrm(step.context, step.patch, step.prefixes, step.node, n.transform, std::nullopt, step.target());
    }
  } else if (!b.inherited) {
    const opc::XmlNode sp_pr = opc::find_child(step.node, kPresentationML, "spPr");
    if (opc::XmlNode xfrm = opc::find_child_by_name(sp_pr, "xfrm")) {
      opc::patch_delete(step.patch, xfrm.start(), xfrm.end());
    }
  }
  aspect_lock_step(step.context, step.patch, step.prefixes, step.node, b.lockAspect, n.lockAspect, step.target());
  // On another layout a placeholder whose markup leaves its geometry and
  // fill to the layout states its own, or that it has none; one that shows
  // what its binding passes on leaves them to it.
  const bool left_to_layout = n.placeholder && relaid(step) && !own_geometry_or_fill(step.node);
  const markup::VisualUse visual = step.input.writers.deck != nullptr
                                       ? placeholder_visual_use(*step.input.writers.deck, step.input.layout_id, n)
                                       : markup::VisualUse::Own;
  const bool fill_step = own_fill_step(step, b, n, visual, left_to_layout);
  // Showing no geometry or fill where its binding passes some on, it states a
  // rectangle without fill: on another layout, or where its fill went.
  const bool undrawn = visual == markup::VisualUse::Undrawn && (left_to_layout || fill_step);
  if (visual == markup::VisualUse::PassedOn) {
    // It shows what its binding passes on: a geometry or fill of its own that
    // it showed instead gives way to them.
    if ((own_geometry_or_fill(step.node) || own_fill_reference(step.node)) &&
        model::visual_of(b) != model::visual_of(n)) {
      patch_geometry(step, std::string());
      patch_fill_element(step.context, step.patch, step.node, std::nullopt, step.target());
      clear_fill_reference(step);
    }
  } else if (!undrawn && (b.preset != n.preset || custom_paths_changed(n.preset, b.paths, n.paths) ||
                          ((left_to_layout || (fill_step && !own_geometry_or_fill(step.node))) &&
                           visual == markup::VisualUse::Own && !n.preset.empty()))) {
    // On another layout, a geometry the markup left to the old one is stated;
    // so is one it left to the layout where a fill of its own goes in, which
    // a read draws in the geometry the markup states (a rectangle without).
    patch_geometry(step, n.preset.empty() ? std::string()
                                          : markup::write_geometry(step.prefixes, n.preset, {}, n.paths));
  }

  const bool state_color = style_color_to_state(step, b, n);
  const bool empty_color = empty_text_color_to_state(step, b, n);
  bool gradient_unshown = false;
  const bool list_dropped = own_list_dropped(b, n);
  const bool list_color = !list_dropped && letterless_box_color_to_state(step, n);
  if (!text_changed(b, n, state_color, empty_color) && !relaid_look_to_state(step, b, n) && !list_dropped &&
      !list_color) {
    if (!body_change_empty(step.change)) {
      patch_text_properties(step.context, step.patch, step.prefixes, step.node, step.change, step.target());
    }
  } else {
    const model::TextStyle stated_style = style_as_stated(step, n);
    const std::vector<model::TextRun> written =
        runs_to_write(n, stated_style, state_color, style_font_to_state(step, b, n));
    const BaseRunTable defaults = run_defaults(step, b, n);
    // What each line's list level draws on the saved slide: a run that shows
    // the style's size, typeface or colour where its level draws another
    // states it.
    const model::LevelLooks drawn = drawn_levels(step, n);
    const std::vector<model::LevelLook> looks =
        step.input.writers.deck != nullptr ? saved_line_looks(n, drawn) : std::vector<model::LevelLook>{};
    const model::StatedText& as_read = std::as_const(n.provenance)->stated;
    const std::vector<model::TextRun> stated = document::with_style_looks_stated(
        n.text, written, stated_style, looks, {as_read.fontByValue, as_read.colorByValue && !stated_style.gradient});
    // Bound to a placeholder shape the deck does not list, bold or italic
    // that shape gives on and the text shows off are stated off.
    std::vector<model::TextRun> runs = runs_with_flags_off(
        n,
        with_languages_cleared(b, n,
                               with_theme_names(step, n, match_runs(defaults, n.id, n.text, stated, &n.style))),
        unlisted_flags_off(step.input.writers.deck, step.input.layout_id, n));
    // An empty text's one run, which carries a look of another kind (its
    // spacing, say), is its paragraph end: the colour to state goes there.
    if (empty_color && n.text.empty() && runs.size() == 1) {
      runs.front().color = n.style.color;
      runs.front().colorTheme = n.style.colorTheme;
    }
    const CharacterAlignment alignment = with_level_moves(
        align_text_characters({b.text, b.runs, b.style.fontFamily}, {n.text, written, n.style.fontFamily},
                              &*n.provenance->origins),
        step, b, n, looks);
    // What the binding gives the text's letters of an outline: cancelled
    // where the text shows none, left to it where a text of breaks alone
    // shows the same.
    const bool letterless_outline = n.style.outline && document::only_line_feeds(n.text);
    const std::optional<model::TextStyle> inherited =
        n.style.outline && !letterless_outline
            ? std::nullopt
            : inherited_text_style(step.input.writers.deck, step.input.layout_id, n);
    // The style's colour, where the text is written from it (a paragraph end
    // stating it, runs that state none where the source runs part on
    // colour), is stated as the theme colour the text inherits it as, which a
    // style shows unlinked where it is the plain text colour: a later design
    // moves it as it moves the rest. A colour the text states by value stays
    // one.
    model::TextStyle end_style = n.style;
    const bool style_by_value = std::as_const(n.provenance)->stated.colorByValue;
    if (!end_style.colorTheme && !end_style.gradient && !drawn.empty() && (empty_color || !style_by_value)) {
      const model::LevelLook& first = drawn.front();
      if (first.colorTheme && !first.colorAlpha && first.color && text::ascii_iequals(*first.color, end_style.color) &&
          (empty_color || !pptx::style_color_link(first.colorTheme))) {
        end_style.colorTheme = first.colorTheme;
      }
    }
    BodyText body{n.text, runs, n.paragraphs, &end_style, empty_color,
                  !n.style.outline && inherited && inherited->outline, restated_flags(defaults, b, n)};
    body.outlineInherited = letterless_outline && inherited && inherited->outline == n.style.outline;
    if (step.input.writers.deck != nullptr) {
      body.themeFonts = &model::theme_of_layout(*step.input.writers.deck, step.input.layout_id).fonts;
    }
    const std::optional<std::string> read_font = n.placeholder ? std::nullopt : text_box_read_font(step);
    const std::optional<std::string> list_font = read_font ? list_font_to_state(n, *read_font) : std::nullopt;
    if (list_font) body.listFont = *list_font;
    body.endLookDropped = n.text.empty() && n.runs.empty() && !b.runs.empty();
    body.listDropped = list_dropped;
    body.listColor = list_color;
    // On another layout, what the text inherits there is stated where it
    // shows another: its source markup no longer shows what it shows.
    body.keepUntouched =
        look_around_text_kept(step, b, n) && !(relaid(step) && (step.change.size || step.change.font));
    body.levelLooks = looks;
    // Where the look around the text changed but not its letters' outline,
    // effects, gradient or flags, the characters keep their source markup
    // wherever what it states draws, on the saved slide, what the text shows.
    SourceRedraw redraw;
    std::vector<model::LevelLook> unstated;
    if (!body.keepUntouched && step.input.writers.deck != nullptr && !list_dropped && !body.cancelOutline &&
        !body.listFont && b.style.outline == n.style.outline && b.style.effects == n.style.effects &&
        !gradient_changed(b.style.gradient, n.style.gradient) && !style_flags_changed(b.style, n.style)) {
      const model::Deck& deck = *step.input.writers.deck;
      redraw.theme = &model::theme_of_layout(deck, step.input.layout_id);
      redraw.mapping = catalogue::effective_color_map(deck, step.input.layout_id, step.input.slide_map);
      // A size or typeface the binding on the saved slide gives otherwise
      // than the text shows is stated too.
      redraw.size = b.style.fontSize != n.style.fontSize || step.change.size;
      redraw.font = b.style.fontFamily != n.style.fontFamily || step.change.font;
      redraw.color = b.style.color != n.style.color || state_color;
      redraw.shownRuns = n.runs;
      unstated = unstated_line_looks(step, n, drawn);
      redraw.unstated = unstated;
      redraw.fontTheme = style_font_slot(step, n);
      body.redraw = &redraw;
    }
    patch_text_body(step.patch, step.prefixes, step.node, body, step.change, alignment);
    // Runs with fills of their own can leave the style's gradient nowhere.
    gradient_unshown = n.style.gradient && !markup::runs_show_template_fill(runs);
  }
  const std::optional<InheritedColor> inherited = inherited_color(step.input.writers.deck, step.input.layout_id, n);
  const bool inherits_color = inherited && !source_runs_fill(step.node) && inherited->color == n.style.color &&
                              inherited->colorTheme == n.style.colorTheme;
  // A style colour beside a gradient has no place of its own in the markup.
  if ((!n.placeholder && style_change_unwritten(b, n, state_color, inherits_color)) || runless_style_change(b, n) ||
      gradient_unshown || markup::style_color_beside_gradient(n.style) || empty_text_look_unwritten(step, n)) {
    step.note("text-style");
  }

  if (undrawn) {
    patch_geometry(step, markup::write_geometry(step.prefixes, "rect", {}, {}));
    patch_fill_element(step.context, step.patch, step.node,
                       "<" + step.prefixes.a + "noFill" + step.prefixes.pending_declarations + "/>", step.target());
    // No fill carries a transparency of its own.
    if (n.fillAlpha) step.note("fill");
  } else if (fill_step) {
    const std::optional<std::string> picture = SLIDES_TRY(fill_relationship(step, n.pictureFill.get()));
    std::optional<std::string> fill = text_fill_markup(step, n, picture);
    // A placeholder without a fill states that it has none where its binding
    // would give it one.
    if (!fill && (!n.placeholder || binding_passes_fill(step, n))) {
      fill = "<" + step.prefixes.a + "noFill" + step.prefixes.pending_declarations + "/>";
    }
    const size_t noted = step.context.notes.size();
    patch_fill_element(step.context, step.patch, step.node, fill, step.target());
    if (!fill) clear_style_reference(step.patch, step.node, "fillRef");
    const bool fill_noted = step.context.notes.size() != noted;
    if (n.fillAlpha && !carries_fill_alpha(n, picture.has_value()) && !fill_noted) step.note("fill");
  }
  const OutlineSide base_outline{b.lineAlpha, b.line, b.lineGradient};
  const OutlineSide next_outline{n.lineAlpha, n.line, n.lineGradient};
  const size_t outline_notes = step.context.notes.size();
  if (outline_step_needed(base_outline, next_outline) || line_taken_as_own(b, n) ||
      (n.line && step.input.restates(n.line->color))) {
    markup::LineLook look;
    look.alpha = carried_line_alpha(next_outline);
    look.theme = n.lineTheme ? &*n.lineTheme : nullptr;
    look.gradient = n.lineGradient ? &*n.lineGradient : nullptr;
    patch_outline(step.context, step.patch, step.prefixes, step.node, n.line, look, step.target());
    if (!n.line) clear_style_reference(step.patch, step.node, "lnRef");
  }
  if (line_alpha_unwritten(base_outline, next_outline) && step.context.notes.size() == outline_notes) {
    step.note("outline");
  }
  if (effects_step_needed(b, n)) {
    patch_effect_list(step.context, step.patch, step.prefixes, step.node, n.effects, step.target());
    if (!n.effects) clear_style_reference(step.patch, step.node, "effectRef");
  }
  return {};
}

}  // namespace slides::pptx
