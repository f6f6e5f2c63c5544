#include "document/theme_reapply.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catalogue/color_maps.h"
#include "catalogue/theme_catalogue.h"
#include "document/designed_parts.h"
#include "document/follow.h"
#include "document/binding.h"
#include "document/passed_on_look.h"
#include "document/placeholder_ink.h"
#include "document/resolved_style.h"
#include "document/layout_commit.h"
#include "document/level_looks.h"
#include "document/shown_table_styles.h"
#include "document/text_runs.h"
#include "drawingml/color_map.h"
#include "model/chart_defaults.h"
#include "model/deck_lookups.h"
#include "pptx/read/backgrounds.h"
#include "pptx/read/chart.h"
#include "pptx/read/placeholder_element.h"
#include "pptx/read/run_props.h"
#include "pptx/read/style_sources.h"
#include "pptx/read/text_body.h"
#include "pptx/read/text_style.h"

namespace slides::document {

namespace {

InheritedLook inherited_look(const model::Deck& deck, const model::Slide& slide, const model::TextElement& text) {
  InheritedLook look;
  const ResolvedBinding at =
      resolve_binding(deck, PlaceholderRef{slide.layoutId, text.placeholderIdx.value_or(0), text.placeholder});
  if (text.placeholder) {
    const model::TextStyle resolved = resolve_text_style(at);
    look.font = resolved.fontFamily;
    // On a slide with a colour map of its own, a scheme colour its binding
    // passes on (tx1 where it passes none) shows through that map, as a read
    // of the slide resolves it.
    TextInk ink = inherited_ink(at, resolved, slide.colorMap);
    look.color = std::move(ink.color);
    look.colorTheme = std::move(ink.colorTheme);
  } else {
    const model::TextStyle style = text_box_style(at, slide.colorMap);
    look.font = style.fontFamily;
    look.color = style.color;
    look.colorTheme = style.colorTheme;
  }
  // Placeholders and text boxes alike draw with the theme of their slide's
  // master, as a read resolves their theme fonts.
  const model::Theme& theme = at.theme_or_first();
  look.major = theme.fonts.major;
  look.minor = theme.fonts.minor;
  return look;
}

// inherited_look of the texts of one state of a deck, made once for each
// binding and slide colour map: the many slides of a long deck are bound to
// few. Kept no longer than the deck's masters, layouts and themes stay as they are.
class InheritedLooks {
 public:
  explicit InheritedLooks(const model::Deck& deck) : deck_(deck) {}

  const InheritedLook& of(const model::Slide& slide, const model::TextElement& text) {
    binding_key(key_, PlaceholderRef{slide.layoutId, text.placeholderIdx.value_or(0), text.placeholder},
                slide.colorMap);
    auto found = made_.find(key_);
    if (found == made_.end()) found = made_.emplace(key_, inherited_look(deck_, slide, text)).first;
    return found->second;
  }

 private:
  const model::Deck& deck_;
  std::unordered_map<std::string, InheritedLook> made_;
  std::string key_;
};

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A slot name becomes the theme's colour for it; any other text stays.
std::string through_colors(const model::ThemeColors& colors, std::string_view text) {
  if (auto color = drawingml::theme_color_by_slot(colors, text)) return *color;
  return std::string(text);
}

// The title-slide background of the theme's design, resolved and upper-cased; none without a title look.
std::optional<std::string> title_key(const model::Theme& theme) {
  const catalogue::DesignVariant* design = catalogue::theme_design_variant(theme.id, theme.variant);
  if (design == nullptr || !design->title_slide) return std::nullopt;
  return upper(through_colors(theme.colors, design->title_slide->background_slot));
}

// A source of looks and the same under a new theme and map.
struct SourceUnder {
  const model::KindLooksSource* was = nullptr;
  std::shared_ptr<const model::KindLooksSource> now;
};

// The source under the theme and map now in force: the one `under` holds for
// it, else worked out again by the reader and kept in `under` for the next
// look of the same source.
std::shared_ptr<const model::KindLooksSource> source_under(const std::shared_ptr<const model::KindLooksSource>& source,
                                                           SourceUnder& under, const model::Theme& theme,
                                                           const model::ColorMapping& mapping) {
  if (source.get() != under.was) under = {source.get(), source->under(theme, mapping)};
  return under.now;
}

// Looks a source works out (a master's text styles', a held shape's) follow
// it under the new theme and map.
template <class Looks>
void refresh_looks(Looks& looks, SourceUnder& under, const model::Theme& theme, const model::ColorMapping& mapping) {
  if (looks.source) looks.source = source_under(looks.source, under, theme, mapping);
}

// The looks placeholders of a layout or master pass on under the theme and
// map now in force. Those that still pass on what the read gave them pass on
// what a read under the new theme and map gives: the reader works the looks
// out again. Answers the last source given the new theme (the part's one
// source, as read).
SourceUnder refresh_placeholders(std::vector<model::Placeholder>& placeholders, const model::Theme& theme,
                                 const model::ColorMapping& mapping) {
  SourceUnder under;
  for (model::Placeholder& placeholder : placeholders) {
    if (!passes_on_its_source_look(placeholder)) continue;
    model::PassedOnAs& as = placeholder.provenance->passedOnAs;
    as.source = source_under(as.source, under, theme, mapping);
    placeholder.provenance->passedOn = as.source->own_look(as.index);
  }
  return under;
}

// The masters' text styles and the looks their and the layouts' placeholders
// pass on follow the themes of their masters.
void refresh_inherited_looks(model::Deck& deck) {
  for (model::Master& master : deck.masters) {
    const model::Theme& theme = model::theme_of(deck, &master);
    for (auto* list : {&master.textStyles.title, &master.textStyles.body, &master.textStyles.other}) {
      for (model::LevelStyle& level : *list) {
        if (const auto& slot = std::as_const(level.provenance)->fontTheme) level.font = pptx::theme_font(theme.fonts, *slot);
      }
    }
    const model::ColorMapping mapping = master_color_map(deck, &master);
    SourceUnder under = refresh_placeholders(master.placeholders, theme, mapping);
    // What its text styles pass on: worked out again by the reader where a
    // read gave it (by the source its placeholders now share, where they
    // still share the read one), else following the theme through its links.
    refresh_looks(master.provenance->textStyleLooks, under, theme, mapping);
  }
  for (model::Layout& layout : deck.layouts) {
    const model::Theme& theme = model::theme_of(deck, model::master_of_layout(deck, layout));
    const model::ColorMapping mapping = effective_color_map(deck, layout.id, std::nullopt);
    SourceUnder under = refresh_placeholders(layout.placeholders, theme, mapping);
    // What the shapes its list leaves out pass on: worked out again by the
    // reader, as its placeholders' looks are, else following the theme.
    for (model::HeldPlaceholder& held : layout.provenance->held) refresh_looks(held.passedOnAs, under, theme, mapping);
  }
}

// The old design's title layouts (keyed by their background, or named so)
// take the new design's title background.
void restyle_title_layouts(model::Deck& deck, const model::Theme& old) {
  const std::optional<std::string> old_title = title_key(old);
  const catalogue::DesignVariant* design = catalogue::theme_design_variant(deck.theme.id, deck.theme.variant);
  std::optional<std::string> new_title;
  if (design != nullptr && design->title_slide) new_title = std::string(design->title_slide->background_slot);
  for (model::Layout& layout : deck.layouts) {
    if (layout.layoutType != std::optional<std::string>("title")) continue;
    const bool keyed = old_title && layout.background && upper(through_colors(old.colors, *layout.background)) == *old_title;
    if (!keyed && layout.name != "Title Slide") continue;
    // The colour of the design's slot, linked to it, as a package's layout reads.
    layout.background.reset();
    layout.provenance->backgroundTheme.reset();
    layout.provenance->backgroundRef.reset();
    if (new_title) {
      if (auto color = drawingml::theme_color_by_slot(deck.theme.colors, *new_title)) {
        layout.background = *color;
        layout.provenance->backgroundTheme = model::ThemeColorRef{*new_title, {}, std::nullopt};
      } else {
        layout.background = new_title;
      }
    }
    layout.backgroundGradient.reset();
    layout.backgroundPicture.reset();
  }
}

void install_theme(model::Deck& deck, model::Theme theme, const std::optional<BackgroundRequest>& request) {
  const model::Theme old = deck.theme;
  // A design or background change puts every master on the new theme. An edit
  // of the theme's own colours or fonts (no background request) reaches the
  // masters on it alone and keeps their colour maps: a master on a theme of
  // its own keeps that theme.
  std::vector<bool> on_deck_theme;
  for (const model::Master& master : deck.masters) {
    on_deck_theme.push_back(&model::theme_of(deck, &master) == &deck.theme);
  }
  // The deck's theme part keeps its background fill styles through a change
  // of design, whose scheme lists none: what references from 1001 on draw.
  if (!std::as_const(theme.provenance)->backgroundStyles) {
    if (const auto& kept = std::as_const(old.provenance)->backgroundStyles) theme.provenance->backgroundStyles = kept;
  }
  deck.theme = std::move(theme);
  if (request) deck.masterThemes.clear();
  for (size_t i = 0; i < deck.masters.size(); ++i) {
    model::Master& master = deck.masters[i];
    if (!request && !on_deck_theme[i]) continue;
    if (request) master.colorMap.reset();
    master.name = deck.theme.name;
    master.themeId = deck.theme.id;
    if (!request) continue;
    master.background = request->color;
    master.provenance->backgroundTheme.reset();
    master.provenance->backgroundRef.reset();
    master.backgroundGradient.reset();
    master.backgroundPicture.reset();
    master.backgroundStyle = request->explicitStyle ? std::optional<uint8_t>(request->style) : std::nullopt;
  }
  if (request) restyle_title_layouts(deck, old);
  // Layouts and slides show their own maps against the new masters' as their
  // parts read back.
  catalogue::settle_color_maps(deck);
  // What the placeholders pass on follows the theme under the colour maps in
  // force once the title layouts have their new backgrounds.
  refresh_inherited_looks(deck);
}

// A text's style after a change of what its binding, theme or colour map
// give (`now`, the look it inherits under the new ones): what its own markup
// states by value stays, a theme colour or font it states follows the theme
// under the mapping, and what it does not state is what it inherits now.
void refresh_text_look(model::TextElement& text, const InheritedLook& now, const model::ThemeColors& new_colors,
                       const model::ColorMapping& mapping) {
  model::TextStyle& style = text.style;
  const model::StatedText& stated = std::as_const(text.provenance)->stated;
  if (!style.gradient && !stated.colorByValue) {
    if (stated.themeColor) {
      model::ThemeColorRef mapped = pptx::mapped_ref(*stated.themeColor, mapping);
      if (auto next = pptx::resolve_theme_color_ref(mapped, new_colors)) {
        style.color = *next;
        style.colorTheme = pptx::style_color_link(mapped);
        text.provenance->stated.themeColor = std::move(mapped);
      }
    } else {
      style.color = now.color;
      style.colorTheme = now.colorTheme;
    }
  }
  if (stated.fontByValue || stated.fontGivenByEdit) return;
  const std::optional<model::ThemeFontSlot> slot = stated.textFont ? stated.textFont : stated.referenceFont;
  if (!slot) {
    style.fontFamily = now.font;
  } else {
    style.fontFamily = *slot == model::ThemeFontSlot::Major ? now.major : now.minor;
  }
}

// What a theme-linked colour becomes under the new theme and mapping.
struct Retheme {
  const model::ColorMapping& mapping;
  const model::ThemeColors& old_colors;
  const model::ThemeColors& new_colors;

  void operator()(std::optional<std::string>& stored, std::optional<model::ThemeColorRef>& ref) const {
    if (!ref) return;
    // A slide keeps a plain theme colour as its slot name: it names the slot
    // the new mapping gives.
    if (ref->ops.empty() && stored == ref->slot) {
      model::ThemeColorRef mapped = pptx::mapped_ref(*ref, mapping);
      stored = mapped.slot;
      ref = std::move(mapped);
      return;
    }
    // A colour no longer what its link gave under the old theme was set
    // since: it stays.
    if (pptx::resolve_theme_color_ref(*ref, old_colors) != stored) return;
    std::string color = stored.value_or(std::string());
    pptx::follow_theme_link(color, ref, new_colors, mapping);
    if (stored || !color.empty()) stored = std::move(color);
  }

  void operator()(std::string& stored, std::optional<model::ThemeColorRef>& ref) const {
    std::optional<std::string> held = stored;
    (*this)(held, ref);
    if (held) stored = std::move(*held);
  }

  void operator()(model::Box<std::string>& stored, std::optional<model::ThemeColorRef>& ref) const {
    std::optional<std::string> held = stored.as_optional();
    (*this)(held, ref);
    stored = std::move(held);
  }
};

void refresh_stops(std::vector<model::GradientStop>& stops, const Retheme& retheme) {
  for (model::GradientStop& stop : stops) {
    if (std::as_const(stop.provenance)->colorTheme) retheme(stop.color, stop.provenance->colorTheme);
  }
}

// The colours of an element's own effects (shadow, glow, fill overlay) that
// were written as theme colours.
void refresh_effects(std::optional<model::ShapeEffects>& effects, const Retheme& retheme) {
  if (!effects) return;
  const auto linked = [](const auto& effect) { return effect && std::as_const(effect->provenance)->colorTheme; };
  if (linked(effects->shadow)) retheme(effects->shadow->color, effects->shadow->provenance->colorTheme);
  if (linked(effects->glow)) retheme(effects->glow->color, effects->glow->provenance->colorTheme);
  if (effects->fillOverlay) {
    if (linked(effects->fillOverlay)) retheme(effects->fillOverlay->color, effects->fillOverlay->provenance->colorTheme);
    if (effects->fillOverlay->gradient) refresh_stops(effects->fillOverlay->gradient->stops, retheme);
  }
}

// The two tones of a duotone recolouring that were written as theme colours.
template <class Recolored>
void refresh_duotone(Recolored& recolored, const Retheme& retheme) {
  if (!recolored.duotone) return;
  for (size_t i = 0; i < 2; ++i) {
    if (std::as_const(recolored.provenance)->duotoneTheme[i]) {
      retheme((*recolored.duotone)[i], recolored.provenance->duotoneTheme[i]);
    }
  }
}

void refresh_picture_fill(model::Box<model::PictureFill>& fill, const Retheme& retheme) {
  if (fill) refresh_duotone(*fill, retheme);
}

// The two colours of a pattern that were written as theme colours.
void refresh_pattern(std::optional<model::PatternFill>& pattern, const Retheme& retheme) {
  if (!pattern) return;
  const std::array<std::optional<model::ThemeColorRef>, 2>& links = std::as_const(pattern->provenance)->colorThemes;
  if (links[0]) retheme(pattern->foreground, pattern->provenance->colorThemes[0]);
  if (links[1]) retheme(pattern->background, pattern->provenance->colorThemes[1]);
}

// A table style fill linked to the theme: a slot name stays a slot name (the
// one the new mapping gives), a colour text takes the new theme's colour,
// each only where it still is what the old theme gave.
void refresh_style_fill(std::optional<model::StyleFill>& fill, const Retheme& retheme) {
  if (fill && std::as_const(fill->provenance)->colorTheme) retheme(fill->color, fill->provenance->colorTheme);
}

// The deck's table styles follow the new theme as they would when read again
// under it: the styles the package's part gives under the old theme and under
// the new one, each value taking the new one where it is still the old one.
// Without the part's text, their fills follow the theme colours they were
// read from.
void refresh_table_styles(model::Deck& deck, const TableStylesLook& old) {
  const TableStylesLook look = table_styles_look(deck);
  if (const std::shared_ptr<const std::string>& source = std::as_const(deck.provenance)->tableStylesSource) {
    std::vector<model::TableStyle> was = pptx::table_styles_under(*source, pptx::style_theme_of(old.theme), old.mapping);
    std::vector<model::TableStyle> now = pptx::table_styles_under(*source, pptx::style_theme_of(look.theme), look.mapping);
    if (was.size() != deck.tableStyles.size() || now.size() != was.size()) return;
    for (size_t i = 0; i < now.size(); ++i) {
      model::TableStyle& style = deck.tableStyles[i];
      if (style.id != was[i].id) continue;
      follow_change(style.background, was[i].background, now[i].background);
      follow_change(style.backgroundGradient, was[i].backgroundGradient, now[i].backgroundGradient);
      follow_change(style.backgroundEffects, was[i].backgroundEffects, now[i].backgroundEffects);
      const auto parts = model::table_style_part_slots(style.parts);
      const auto parts_was = model::table_style_part_slots(was[i].parts);
      const auto parts_now = model::table_style_part_slots(now[i].parts);
      for (size_t p = 0; p < parts.size(); ++p) follow_change(*parts[p], *parts_was[p], *parts_now[p]);
    }
    return;
  }
  const Retheme retheme{look.mapping, old.theme.colors, look.theme.colors};
  for (model::TableStyle& style : deck.tableStyles) {
    refresh_style_fill(style.background, retheme);
    for (std::optional<model::TableStylePart>* part : model::table_style_part_slots(style.parts)) {
      if (*part) refresh_style_fill((*part)->fill, retheme);
    }
  }
}

// `style_font`: the typeface of the text the runs belong to, where runs that
// name it state no font of their own.
void refresh_runs(std::vector<model::TextRun>& runs, const model::ThemeFonts& fonts, const Retheme& retheme,
                  const std::string* style_font = nullptr) {
  for (model::TextRun& run : runs) {
    // A run that names a theme font shows the new theme's, as its markup
    // reads back: its own where the text's typeface is another, else the
    // text's (one left to the style as the text's typeface included).
    std::optional<model::ThemeFontSlot> slot = run.fontTheme;
    if (!slot && style_font != nullptr && !run.font) slot = std::as_const(run.provenance)->sameFontTheme;
    if (slot) pptx::place_run_typeface(run, pptx::theme_font(fonts, *slot), slot, style_font);
    retheme(run.color, run.colorTheme);
    if (std::as_const(run.provenance)->highlightTheme) retheme(run.highlight, run.provenance->highlightTheme);
  }
}

// Runs that a read joined, naming theme fonts that were one typeface, part
// where the new fonts differ, as their markup reads back: the runs as read
// follow the theme and are joined again. Only while the text still shows the
// runs as read; false (the runs as read forgotten) otherwise.
bool part_joined_runs(model::TextElement& text, const model::ThemeFonts& fonts, const Retheme& retheme) {
  if (!pptx::shows_runs_apart(text)) {
    if (!std::as_const(text.provenance)->runsApart.empty()) text.provenance->runsApart.clear();
    return false;
  }
  std::vector<model::TextRun>& apart = text.provenance->runsApart;
  refresh_runs(apart, fonts, retheme, &text.style.fontFamily);
  text.runs = pptx::normalize_runs(text.text, apart);
  return true;
}

// The runs a read joined and keeps apart, once the runs shown were given back
// what their markup states (keep_stated_run_looks): the runs shown, cut where
// the runs apart part, each piece that names no typeface keeping the theme
// font its run apart followed. They still show the runs shown joined, so that
// a later theme that gives those theme fonts other typefaces parts them again
// (a design whose heading and body fonts are one, then a font set).
void keep_runs_apart_in_step(model::TextElement& text) {
  const std::vector<model::TextRun>& apart = std::as_const(text.provenance)->runsApart;
  if (apart.empty()) return;
  std::vector<size_t> ends;
  size_t at = 0;
  for (const model::TextRun& run : apart) ends.push_back(at += run.text.size());
  if (at != text.text.size()) return;
  std::vector<model::TextRun> out;
  size_t from = 0;
  size_t each = 0;
  for (const model::TextRun& run : runs_of_text(text.text, text.runs)) {
    const size_t end = from + run.text.size();
    for (size_t start = from; start < end;) {
      while (each < ends.size() && ends[each] <= start) ++each;
      if (each == ends.size()) return;
      const size_t stop = std::min(end, ends[each]);
      model::TextRun piece = run;
      piece.text = run.text.substr(start - from, stop - start);
      const std::optional<model::ThemeFontSlot>& followed = std::as_const(apart[each].provenance)->sameFontTheme;
      if (!piece.font && std::as_const(piece.provenance)->sameFontTheme != followed) {
        piece.provenance->sameFontTheme = followed;
      }
      out.push_back(std::move(piece));
      start = stop;
    }
    from = end;
  }
  text.provenance->runsApart = std::move(out);
}

// The fill and outline colours linked to the theme: through the visible
// references, through the hidden links of the colours the element was written
// with, and stop by stop in its gradients.
template <class E>
void refresh_fill_and_line(E& element, const Retheme& retheme) {
  const model::ThemeLookSources& own = std::as_const(element.provenance)->themeLooks;
  retheme(element.fill, element.fillTheme);
  if (own.ownFill) retheme(element.fill, element.provenance->themeLooks.ownFill);
  if (element.line) {
    retheme(element.line->color, element.lineTheme);
    if (own.ownLine) retheme(element.line->color, element.provenance->themeLooks.ownLine);
  }
  if (element.gradient) refresh_stops(element.gradient->gradient.stops, retheme);
  if (element.lineGradient) refresh_stops(element.lineGradient->stops, retheme);
  // A gradient line shows its first stop's colour as the line's colour, as
  // its markup reads back: a style reference's colour stays linked only while
  // it is still that colour.
  if (element.line && element.lineGradient && !element.lineGradient->stops.empty()) {
    const std::string& first = element.lineGradient->stops.front().color;
    if (element.line->color != first) {
      element.line->color = first;
      element.lineTheme.reset();
      if (own.ownLine) element.provenance->themeLooks.ownLine.reset();
    }
  }
  refresh_effects(element.effects, retheme);
  refresh_picture_fill(element.pictureFill, retheme);
  if constexpr (requires { element.patternFill; }) refresh_pattern(element.patternFill, retheme);
}

// The looks of a text's letters written as theme colours: the gradient they
// are filled with stop by stop (the text's colour is its first stop's, as a
// read gives it), their outline and their effects.
void refresh_letter_looks(model::TextElement& text, const Retheme& retheme) {
  model::TextStyle& style = text.style;
  if (style.gradient && !style.gradient->gradient.stops.empty()) {
    std::vector<model::GradientStop>& stops = style.gradient->gradient.stops;
    const bool first_stop_colour = style.color == stops.front().color;
    refresh_stops(stops, retheme);
    if (first_stop_colour) {
      style.color = stops.front().color;
      style.colorTheme = std::as_const(stops.front().provenance)->colorTheme;
    }
  }
  if (style.outline && std::as_const(text.provenance)->themeLooks.textOutline) {
    retheme(style.outline->color, text.provenance->themeLooks.textOutline);
  }
  refresh_effects(style.effects, retheme);
}

void refresh_series(std::vector<model::ChartSeries>& series, const Retheme& retheme) {
  for (model::ChartSeries& one : series) {
    const model::SeriesProvenance& links = *std::as_const(one.provenance);
    if (links.colorTheme) retheme(one.color, one.provenance->colorTheme);
    if (links.pointThemes.empty()) continue;
    std::vector<std::optional<model::ThemeColorRef>>& themes = one.provenance->pointThemes;
    for (size_t i = 0; i < themes.size() && i < one.points.size(); ++i) retheme(one.points[i], themes[i]);
  }
}

// A palette drawn from the theme's accents by a chart style is drawn again
// from the new accents.
void refresh_palette(model::ChartView& chart, const model::ThemeColors& old_colors,
                     const model::ThemeColors& new_colors) {
  const std::optional<uint32_t>& palette_style = std::as_const(chart.provenance)->paletteStyle;
  if (!palette_style) return;
  const uint32_t style = *palette_style;
  const size_t count = pptx::chart_palette_count(chart);
  if (pptx::chart_style_palette(style, pptx::accent_palette(old_colors), count) != chart.palette) return;
  if (auto palette = pptx::chart_style_palette(style, pptx::accent_palette(new_colors), count)) {
    chart.palette = std::move(*palette);
  }
}

void refresh_chart(model::ChartView& chart, const Retheme& retheme) {
  for (auto& [part, text] : chart.text) retheme(text.color, text.colorTheme);
  retheme(chart.gridColor, chart.gridTheme);
  retheme(chart.axisColor, chart.axisTheme);
  refresh_series(chart.series, retheme);
  for (model::ChartLayer& layer : chart.combo) refresh_series(layer.series, retheme);
  refresh_palette(chart, retheme.old_colors, retheme.new_colors);
}

// A table cell's runs, and its fill and border lines written as theme
// colours.
void refresh_cell(model::TableCell& cell, const model::ThemeFonts& fonts, const Retheme& retheme) {
  refresh_runs(cell.runs, fonts, retheme);
  if (!std::as_const(cell.provenance)->themeColors) return;
  model::Box<model::CellThemeColors>& links = cell.provenance->themeColors;
  if (cell.fill && *cell.fill) retheme(**cell.fill, links->fill);
  std::optional<model::ShapeLine>* sides[] = {&cell.borders.left,   &cell.borders.right,
                                              &cell.borders.top,    &cell.borders.bottom,
                                              &cell.borders.diagonalDown, &cell.borders.diagonalUp};
  for (size_t side = 0; side < std::size(sides); ++side) {
    if (*sides[side]) retheme((*sides[side])->color, links->borders[side]);
  }
}

void refresh_element(model::Element& element, const model::ThemeFonts& fonts, const Retheme& retheme) {
  if (auto* shape = std::get_if<model::ShapeElement>(&element)) {
    refresh_runs(shape->runs, fonts, retheme);
    refresh_fill_and_line(*shape, retheme);
  } else if (auto* text = std::get_if<model::TextElement>(&element)) {
    // Runs that state the typeface or size the style showed keep it where
    // the style's follows the theme, as their markup does.
    const bool looks_as_read = shows_stated_run_looks_as_read(*text);
    const bool parted = part_joined_runs(*text, fonts, retheme);
    if (!parted) refresh_runs(text->runs, fonts, retheme, &text->style.fontFamily);
    if (looks_as_read) {
      keep_stated_run_looks(*text, &fonts);
      if (parted) keep_runs_apart_in_step(*text);
    }
    refresh_fill_and_line(*text, retheme);
    refresh_letter_looks(*text, retheme);
  } else if (auto* picture = std::get_if<model::PictureElement>(&element)) {
    if (picture->line && std::as_const(picture->provenance)->themeLooks.ownLine) {
      retheme(picture->line->color, picture->provenance->themeLooks.ownLine);
    }
    if (picture->lineGradient) refresh_stops(picture->lineGradient->stops, retheme);
    refresh_effects(picture->effects, retheme);
    if (picture->recolor) refresh_duotone(*picture->recolor, retheme);
  } else if (auto* table = std::get_if<model::TableElement>(&element)) {
    for (model::TableRow& row : table->rows) {
      for (model::TableCell& cell : row.cells) refresh_cell(cell, fonts, retheme);
    }
  } else if (auto* opaque = std::get_if<model::OpaqueElement>(&element)) {
    if (opaque->chart) refresh_chart(*opaque->chart, retheme);
    for (model::ShapeElement& drawn : opaque->shapes) {
      refresh_runs(drawn.runs, fonts, retheme);
      refresh_fill_and_line(drawn, retheme);
    }
  }
}

// Calls `visit` on every shape, text and picture element of a tree, the drawn
// shapes of diagram frames included, in tree order.
template <class Elements, class Visit>
void for_each_styled(Elements& elements, Visit&& visit) {
  for (auto& element : elements) {
    if (auto* shape = std::get_if<model::ShapeElement>(&element)) {
      visit(*shape);
    } else if (auto* text = std::get_if<model::TextElement>(&element)) {
      visit(*text);
    } else if (auto* picture = std::get_if<model::PictureElement>(&element)) {
      visit(*picture);
    } else if (auto* opaque = std::get_if<model::OpaqueElement>(&element)) {
      for (auto& drawn : opaque->shapes) visit(drawn);
    }
  }
}

// The element's style-reference sources; none when no look came through one.
const model::ThemeLookSources* referenced_sources(const model::ThemeLookSources& sources) {
  return sources.fill || sources.line || sources.effects ? &sources : nullptr;
}

// One shape tree of the deck (a slide's, a layout's or a master's) with the
// theme and colour map its shapes are read under.
struct ShapeTree {
  std::vector<model::Element>* elements = nullptr;
  const model::Theme* theme = nullptr;
  model::ColorMapping mapping;
  // Slides keep a plain theme colour as its slot name.
  bool keep_slots = false;
  // The slide whose tree it is; none for a layout's or master's.
  const model::Slide* slide = nullptr;
};

// The slides', layouts' and masters' trees, always in that order.
std::vector<ShapeTree> shape_trees(model::Deck& deck) {
  std::vector<ShapeTree> trees;
  trees.reserve(deck.slides.size() + deck.layouts.size() + deck.masters.size());
  for (model::Slide& slide : deck.slides) {
    trees.push_back({&slide.elements, &model::theme_of_layout(deck, slide.layoutId),
                     catalogue::effective_color_map(deck, slide.layoutId, slide.colorMap), true, &slide});
  }
  for (model::Layout& layout : deck.layouts) {
    const model::Master* master = model::master_of_layout(deck, layout);
    trees.push_back({&layout.elements, &model::theme_of(deck, master),
                     catalogue::effective_color_map(deck, layout.id, std::nullopt)});
  }
  for (model::Master& master : deck.masters) {
    trees.push_back({&master.elements, &model::theme_of(deck, &master), master_color_map(deck, &master)});
  }
  return trees;
}

// What a text of a tree shows of its levels, where it may show other than its
// style, with its style then.
struct ShownLevels {
  model::TextStyle style;
  std::vector<model::LevelLook> shown;
  // The text showed what its runs state of the looks its style showed, as
  // read (shows_stated_run_looks_as_read): they keep it once their levels are
  // followed.
  bool statedRunLooksAsRead = false;
};
// Per tree (as shape_trees lists them), per element of its list.
using TreeLevels = std::vector<std::vector<std::optional<ShownLevels>>>;

// The levels a slide's texts draw come from their bindings and the
// presentation's default text style; a layout's or master's own text box
// draws the default text style's under its tree's theme and map. What a
// layout's or master's placeholder passes on follows its own records.
TreeLevels shown_levels(const model::Deck& deck, const std::vector<ShapeTree>& trees) {
  TreeLevels out(trees.size());
  BindingLevelLooks bindings;
  for (size_t t = 0; t < trees.size(); ++t) {
    const model::Slide* slide = trees[t].slide;
    std::vector<std::optional<ShownLevels>>& levels = out[t];
    levels.reserve(trees[t].elements->size());
    for (const model::Element& element : *trees[t].elements) {
      std::optional<ShownLevels>& entry = levels.emplace_back();
      const auto* text = std::get_if<model::TextElement>(&element);
      if (text == nullptr || !(may_show_level_looks(*text) || end_may_show_level_looks(*text))) continue;
      if (slide != nullptr) {
        entry = ShownLevels{text->style, shown_level_looks(element_level_looks(*text, deck, slide->layoutId,
                                                                               slide->colorMap, bindings),
                                                           *text, text->style),
                            shows_stated_run_looks_as_read(*text)};
      } else if (!text->placeholder) {
        entry = ShownLevels{text->style,
                            shown_level_looks(element_level_looks(*text, deck, *trees[t].theme, trees[t].mapping),
                                              *text, text->style),
                            shows_stated_run_looks_as_read(*text)};
      }
    }
  }
  return out;
}

// Runs that showed what their level drew show what it draws under the theme
// and map now in force, as their markup reads back (a level naming the
// heading font where the first names the body font, say, once the two
// differ). Installing a theme keeps every tree and element in place.
void follow_shown_levels(const model::Deck& deck, const std::vector<ShapeTree>& trees, const TreeLevels& before) {
  const TreeLevels after = shown_levels(deck, trees);
  for (size_t t = 0; t < trees.size() && t < before.size() && t < after.size(); ++t) {
    std::vector<model::Element>& elements = *trees[t].elements;
    for (size_t e = 0; e < elements.size() && e < before[t].size() && e < after[t].size(); ++e) {
      auto* text = std::get_if<model::TextElement>(&elements[e]);
      const std::optional<ShownLevels>& was = before[t][e];
      const std::optional<ShownLevels>& now = after[t][e];
      // An empty text's paragraph end, which shows the look the next
      // character typed takes, follows its own list style's first level.
      if (text != nullptr && was && now) {
        follow_level_looks(*text, was->shown, now->shown, was->style, end_may_show_level_looks(*text));
        if (was->statedRunLooksAsRead) keep_stated_run_looks(*text, &trees[t].theme->fonts);
      }
    }
  }
}

// Per tree, per shape, text or picture element (as for_each_styled visits them): what
// the element takes through its style references under the tree's theme.
using StyledTrees = std::vector<std::vector<std::optional<pptx::StyledLooks>>>;

StyledTrees styled_trees(const std::vector<ShapeTree>& trees) {
  std::vector<std::pair<const model::Theme*, pptx::StyleTheme>> parsed;
  auto parsed_of = [&parsed](const model::Theme& theme) -> const pptx::StyleTheme& {
    for (const auto& entry : parsed) {
      if (entry.first == &theme) return entry.second;
    }
    parsed.emplace_back(&theme, pptx::style_theme_of(theme));
    return parsed.back().second;
  };
  StyledTrees out(trees.size());
  for (size_t t = 0; t < trees.size(); ++t) {
    const ShapeTree& tree = trees[t];
    std::vector<std::optional<pptx::StyledLooks>>& looks = out[t];
    for_each_styled(std::as_const(*tree.elements), [&](const auto& element) {
      std::optional<pptx::StyledLooks>& entry = looks.emplace_back();
      const model::ThemeLookSources* sources = referenced_sources(element.provenance->themeLooks);
      if (sources != nullptr) {
        entry = pptx::styled_looks(*sources, parsed_of(*tree.theme), tree.mapping, tree.keep_slots);
      }
    });
  }
  return out;
}

// The looks shapes take through their style references follow the new
// theme, where they are still what the old one gave. Installing a theme keeps
// every tree and element in place; one that is not is left as it is.
void restyle_trees(const std::vector<ShapeTree>& trees, const StyledTrees& before, const StyledTrees& after) {
  for (size_t t = 0; t < trees.size() && t < before.size() && t < after.size(); ++t) {
    const std::vector<std::optional<pptx::StyledLooks>>& was = before[t];
    const std::vector<std::optional<pptx::StyledLooks>>& now = after[t];
    size_t e = 0;
    for_each_styled(*trees[t].elements, [&](auto& element) {
      const size_t at = e++;
      if (at < was.size() && at < now.size() && was[at] && now[at]) pptx::restyle_element(element, *was[at], *now[at]);
    });
  }
}

void take_ref_color(std::optional<std::string>& background, std::optional<std::string> color, const model::Theme&) {
  background = std::move(color);
}
// A master always shows a background: the theme's first light colour where
// its reference draws none, as the reader gives it.
void take_ref_color(std::string& background, std::optional<std::string> color, const model::Theme& theme) {
  background = color.value_or(theme.colors.lt1);
}

// A background drawn through a reference into the theme's fill or
// background fill styles is what that reference draws under the new theme
// and colour map, by the reader's rule: a style that was a gradient may now
// be a plain colour, and the other way. A picture the style names is bound
// through the theme part's relationships, which the model does not keep: such
// a background keeps the picture it shows, its recolouring following the
// theme.
template <class Background>
bool reread_background_ref(Background& owner, const model::Theme& theme, const model::ColorMapping& mapping,
                           bool keep_slot) {
  const std::optional<model::StyleReference>& reference = std::as_const(owner).provenance->backgroundRef;
  if (!reference || !pptx::names_theme_style(*reference)) return false;
  const drawingml::ParsedTheme parsed = pptx::parsed_theme_of(theme);
  const drawingml::StyleRef drawn = pptx::drawing_style_ref(*reference);
  if (drawingml::theme_background_picture_for_ref(parsed, drawn)) return false;
  const drawingml::ColorMap map = pptx::color_map_of(mapping);
  const pptx::BackgroundContext context{&parsed, &map, nullptr, nullptr, keep_slot};
  pptx::LoadNotes notes;
  pptx::ParsedBackground read = pptx::background_of_ref(drawn, context, "", notes);
  take_ref_color(owner.background, std::move(read.color), theme);
  owner.provenance->backgroundTheme = std::move(read.colorTheme);
  owner.backgroundGradient = std::move(read.gradient);
  owner.backgroundPicture = std::move(read.picture);
  return true;
}

// A background's colour and gradient stops given as theme colours follow the
// new theme, where they are still what the old one gave; one drawn through a
// fill style reference is drawn afresh from it.
template <class Background>
void refresh_background(Background& owner, const Retheme& retheme, const model::Theme& theme, bool keep_slot) {
  if (reread_background_ref(owner, theme, retheme.mapping, keep_slot)) return;
  if (std::as_const(owner.provenance)->backgroundTheme) retheme(owner.background, owner.provenance->backgroundTheme);
  if (owner.backgroundGradient) refresh_stops(owner.backgroundGradient->gradient.stops, retheme);
  if (owner.backgroundPicture) refresh_duotone(*owner.backgroundPicture, retheme);
}

// The look a text box of a layout or master inherits under the tree's theme
// and colour map, as on a slide (text_box_look).
InheritedLook tree_text_look(const model::Deck& deck, const model::Theme& theme, const model::ColorMapping& mapping) {
  model::TextStyle style = text_box_look(deck, theme, mapping);
  return InheritedLook{std::move(style.fontFamily), std::move(style.color), std::move(style.colorTheme),
                       theme.fonts.major, theme.fonts.minor};
}

// The layouts' theme colours, then the masters', in deck order: what their
// own shapes were shown in before the change.
std::vector<model::ThemeColors> tree_colors(const model::Deck& deck) {
  std::vector<model::ThemeColors> colors;
  colors.reserve(deck.layouts.size() + deck.masters.size());
  for (const model::Layout& layout : deck.layouts) {
    colors.push_back(model::theme_of(deck, model::master_of_layout(deck, layout)).colors);
  }
  for (const model::Master& master : deck.masters) colors.push_back(model::theme_of(deck, &master).colors);
  return colors;
}

// The own shapes of a layout or master follow its theme and colour map:
// theme-linked colours where they still show what the old ones gave them,
// theme fonts, and a text box's look as refresh_text_look brings it.
void refresh_tree_elements(const model::Deck& deck, std::vector<model::Element>& elements,
                           const model::ThemeColors& was, const model::Theme& theme,
                           const model::ColorMapping& mapping) {
  const Retheme retheme{mapping, was, theme.colors};
  const InheritedLook now = tree_text_look(deck, theme, mapping);
  for (model::Element& element : elements) {
    if (auto* text = std::get_if<model::TextElement>(&element)) refresh_text_look(*text, now, theme.colors, mapping);
    refresh_element(element, theme.fonts, retheme);
  }
}

// A layout's or master's background and own shapes, as its part reads back
// under the new theme and colour map.
template <class Owner>
void refresh_tree(const model::Deck& deck, Owner& owner, const model::ThemeColors& was, const model::Theme& theme,
                  const model::ColorMapping& mapping) {
  refresh_background(owner, Retheme{mapping, was, theme.colors}, theme, false);
  refresh_tree_elements(deck, owner.elements, was, theme, mapping);
}

void refresh_trees(model::Deck& deck, const std::vector<model::ThemeColors>& was) {
  size_t at = 0;
  for (model::Layout& layout : deck.layouts) {
    if (at >= was.size()) return;
    const model::Theme& theme = model::theme_of(deck, model::master_of_layout(deck, layout));
    refresh_tree(deck, layout, was[at++], theme, catalogue::effective_color_map(deck, layout.id, std::nullopt));
  }
  for (model::Master& master : deck.masters) {
    if (at >= was.size()) return;
    refresh_tree(deck, master, was[at++], model::theme_of(deck, &master), master_color_map(deck, &master));
  }
}

// What the slides' texts edited since the read state by value of the
// typeface and colour their style shows (stated_run_values), per slide, per
// element; nothing for a text that shows its runs as read, whose record
// keep_stated_run_looks reads. Taken before a theme change, kept after it by
// keep_slides_run_values: the slides keep every element in place.
using SlidesRunValues = std::vector<std::vector<StatedRunValues>>;

SlidesRunValues slides_run_values(const model::Deck& deck) {
  SlidesRunValues out(deck.slides.size());
  for (size_t s = 0; s < deck.slides.size(); ++s) {
    const std::vector<model::Element>& elements = deck.slides[s].elements;
    out[s].resize(elements.size());
    for (size_t e = 0; e < elements.size(); ++e) {
      const auto* text = std::get_if<model::TextElement>(&elements[e]);
      if (text != nullptr && !shows_stated_run_looks_as_read(*text)) out[s][e] = stated_run_values(*text);
    }
  }
  return out;
}

void keep_slides_run_values(model::Deck& deck, const SlidesRunValues& values) {
  for (size_t s = 0; s < deck.slides.size() && s < values.size(); ++s) {
    std::vector<model::Element>& elements = deck.slides[s].elements;
    for (size_t e = 0; e < elements.size() && e < values[s].size(); ++e) {
      if (auto* text = std::get_if<model::TextElement>(&elements[e])) keep_stated_run_values(*text, values[s][e]);
    }
  }
}

}  // namespace

void follow_slide_colors(model::Slide& slide, const model::Theme& old_theme, const model::ColorMapping& old_map,
                         const model::Theme& new_theme, const model::ColorMapping& new_map) {
  if (&old_theme == &new_theme && old_map == new_map) return;
  const std::vector<ShapeTree> before{{&slide.elements, &old_theme, old_map, true}};
  const std::vector<ShapeTree> after{{&slide.elements, &new_theme, new_map, true}};
  restyle_trees(after, styled_trees(before), styled_trees(after));
  const Retheme retheme{new_map, old_theme.colors, new_theme.colors};
  refresh_background(slide, retheme, new_theme, true);
  for (model::Element& element : slide.elements) {
    refresh_element(element, new_theme.fonts, retheme);
    // A text's own colour that names a theme colour follows it as its runs' do.
    if (auto* text = std::get_if<model::TextElement>(&element)) retheme(text->style.color, text->style.colorTheme);
  }
}

void follow_slide_master(model::Slide& slide, const model::Deck& old_deck, const model::Slide& old_slide,
                         const model::Deck& new_deck) {
  const model::Theme& old_theme = model::theme_of_layout(old_deck, old_slide.layoutId);
  const model::Theme& new_theme = model::theme_of_layout(new_deck, slide.layoutId);
  const model::ColorMapping old_map = catalogue::effective_color_map(old_deck, old_slide.layoutId, old_slide.colorMap);
  const model::ColorMapping new_map = catalogue::effective_color_map(new_deck, slide.layoutId, slide.colorMap);
  // Each text box is paired with itself on the old slide by its id: a layout
  // change adds and drops placeholders around it.
  for (model::Element& element : slide.elements) {
    auto* text = std::get_if<model::TextElement>(&element);
    if (text == nullptr || text->placeholder) continue;
    const auto old = std::find_if(old_slide.elements.begin(), old_slide.elements.end(), [&](const model::Element& e) {
      return model::element_id(e) == text->id;
    });
    const auto* old_text = old != old_slide.elements.end() ? std::get_if<model::TextElement>(&*old) : nullptr;
    if (old_text == nullptr || old_text->placeholder) continue;
    refresh_text_look(*text, inherited_look(new_deck, slide, *text), new_theme.colors, new_map);
    // Its runs that showed what their level drew show what it draws under
    // the new master's theme and map.
    if (may_show_level_looks(*old_text)) {
      follow_level_looks(
          *text,
          shown_level_looks(element_level_looks(*old_text, old_deck, old_theme, old_map), *old_text, old_text->style),
          shown_level_looks(element_level_looks(*text, new_deck, new_theme, new_map), *text, text->style),
          old_text->style);
    }
  }
  follow_slide_colors(slide, old_theme, old_map, new_theme, new_map);
}

void follow_tree_theme(const model::Deck& deck, std::vector<model::Element>& elements, const model::Theme& old_theme,
                       const model::ColorMapping& old_map, const model::Theme& new_theme,
                       const model::ColorMapping& new_map) {
  const std::vector<ShapeTree> before{{&elements, &old_theme, old_map, false}};
  const std::vector<ShapeTree> after{{&elements, &new_theme, new_map, false}};
  const TreeLevels levels = shown_levels(deck, before);
  restyle_trees(after, styled_trees(before), styled_trees(after));
  refresh_tree_elements(deck, elements, old_theme.colors, new_theme, new_map);
  follow_shown_levels(deck, after, levels);
}

void follow_table_styles(model::Deck& deck, const model::Deck& old) {
  deck.tableStyles = old.tableStyles;
  refresh_table_styles(deck, table_styles_look(old));
}

void reapply_theme(model::Deck& deck, model::Theme theme, const std::optional<BackgroundRequest>& request) {
  std::vector<model::ThemeColors> old_colors;
  old_colors.reserve(deck.slides.size());
  for (const model::Slide& slide : deck.slides) {
    old_colors.push_back(model::theme_of_layout(deck, slide.layoutId).colors);
  }

  const std::vector<ShapeTree> trees_before = shape_trees(deck);
  const StyledTrees styled = styled_trees(trees_before);
  const TreeLevels levels = shown_levels(deck, trees_before);
  const std::vector<model::ThemeColors> trees_were = tree_colors(deck);
  const SlidesRunValues run_values = slides_run_values(deck);

  const TableStylesLook old_tables = table_styles_look(deck);
  install_theme(deck, std::move(theme), request);
  // The masters and layouts a design made pass on what the reader reads of
  // their parts under the new theme: their parts state the new design's
  // colours.
  read_designed_masters(deck);
  read_designed_layouts(deck);
  refresh_table_styles(deck, old_tables);
  const std::vector<ShapeTree> trees = shape_trees(deck);
  restyle_trees(trees, styled, styled_trees(trees));
  refresh_trees(deck, trees_were);

  // The loop below changes slides only: their bindings' looks stay.
  InheritedLooks inherited(deck);
  for (size_t s = 0; s < deck.slides.size(); ++s) {
    model::Slide& slide = deck.slides[s];
    const model::Theme& now = model::theme_of_layout(deck, slide.layoutId);
    const model::ColorMapping mapping = catalogue::effective_color_map(deck, slide.layoutId, slide.colorMap);
    for (model::Element& element : slide.elements) {
      auto* text = std::get_if<model::TextElement>(&element);
      if (text != nullptr) refresh_text_look(*text, inherited.of(slide, *text), now.colors, mapping);
    }
    const Retheme retheme{mapping, old_colors[s], now.colors};
    refresh_background(slide, retheme, now, true);
    for (model::Element& element : slide.elements) refresh_element(element, now.fonts, retheme);
  }
  follow_shown_levels(deck, trees, levels);
  // Runs typed beside since the read that still showed the typeface or
  // colour their markup states by value keep it, as their markup does.
  keep_slides_run_values(deck, run_values);
}

namespace {

// The theme, shared with the looks shown under it before: a session shows
// its slides under one theme or a few (one per master at most), and every
// step asks again, so the last few themes asked for are kept.
SharedTheme shared_theme(const model::Theme& theme) {
  constexpr size_t kKept = 8;
  thread_local std::vector<std::shared_ptr<const model::Theme>> kept;
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    if (**it == theme) {
      std::rotate(kept.begin(), it, it + 1);
      return {kept.front()};
    }
  }
  if (kept.size() == kKept) kept.pop_back();
  kept.insert(kept.begin(), std::make_shared<const model::Theme>(theme));
  return {kept.front()};
}

}  // namespace

std::optional<ElementThemeLook> element_theme_look(const model::Deck& deck, const model::Slide& slide,
                                                   const model::Element& element) {
  const auto* text = std::get_if<model::TextElement>(&element);
  if (text == nullptr && !std::holds_alternative<model::ShapeElement>(element) &&
      !std::holds_alternative<model::PictureElement>(element) && !std::holds_alternative<model::TableElement>(element) &&
      !std::holds_alternative<model::OpaqueElement>(element)) {
    return std::nullopt;
  }
  const model::Theme& theme = model::theme_of_layout(deck, slide.layoutId);
  ElementThemeLook look{std::nullopt, slide.layoutId, std::nullopt, shared_theme(theme),
                        catalogue::effective_color_map(deck, slide.layoutId, slide.colorMap)};
  if (text != nullptr) look.text = inherited_look(deck, slide, *text);
  if (text != nullptr && text->placeholder) {
    const PlaceholderRef ref{slide.layoutId, text->placeholderIdx.value_or(kNoIdx), text->placeholder};
    look.binding = binding_look(deck, ref, slide.colorMap);
  }
  return look;
}

bool follow_theme_since(model::Element& element, const ElementThemeLook& was, const model::Deck& deck,
                        const model::Slide& slide) {
  const std::optional<ElementThemeLook> now = element_theme_look(deck, slide, element);
  if (!now || *now == was) return false;
  const model::Element before = element;
  auto* text = std::get_if<model::TextElement>(&element);
  const StatedRunValues run_values =
      text != nullptr && !shows_stated_run_looks_as_read(*text) ? stated_run_values(*text) : StatedRunValues{};
  // A placeholder is bound again first, as an edit of layouts, masters or
  // the theme binds the placeholders of the slides again (on a slide put on
  // another layout since, whatever either gives it: it may no longer place
  // it); the looks its style references give follow, then its theme colours.
  if (text != nullptr && text->placeholder && was.binding && now->binding &&
      (!(*was.binding == *now->binding) || was.layoutId != now->layoutId)) {
    reinherit_placeholder(*text, *was.binding, *was.theme.theme, was.mapping, deck, slide.layoutId, slide.colorMap);
  }
  const model::Theme& left_in = *was.theme.theme;
  const model::Theme& shown_in = *now->theme.theme;
  // The element alone as a tree, under the theme it left in and the one in
  // force.
  std::vector<model::Element> alone;
  alone.push_back(std::move(element));
  const std::vector<ShapeTree> left{{&alone, &left_in, was.mapping, true}};
  const std::vector<ShapeTree> here{{&alone, &shown_in, now->mapping, true}};
  restyle_trees(here, styled_trees(left), styled_trees(here));
  element = std::move(alone.front());
  text = std::get_if<model::TextElement>(&element);
  const model::ColorMapping& mapping = now->mapping;
  if (text != nullptr && now->text) refresh_text_look(*text, *now->text, shown_in.colors, mapping);
  refresh_element(element, shown_in.fonts, Retheme{mapping, left_in.colors, shown_in.colors});
  if (text != nullptr) keep_stated_run_values(*text, run_values);
  return !(element == before);
}

}  // namespace slides::document
