/*
 * Reads one set of character properties into a TextRun and tidies the run lists built from such
 * runs. Size, typeface and colour come from the run's own markup first, then from its paragraph's
 * list-level record, and stay unset where the element's style already shows the same. Colours are
 * resolved through the context's theme colours and colour map, and a theme link is kept beside a
 * colour only if the link resolves back to it. The list functions build on this sparse form: a run
 * with nothing set counts as plain, and equal neighbours can be merged.
 */
#include "pptx/read/run_props.h"

#include <algorithm>
#include <cmath>

#include "drawingml/color_map.h"
#include "drawingml/fill.h"
#include "model/chart_defaults.h"
#include "opc/xml_lookup.h"
#include "pptx/read/hyperlink.h"
#include "pptx/read/text_style.h"

namespace slides::pptx {

namespace {

// One shared instance that lives until the program ends, so read_run can hold a reference to it
// when a paragraph has no inherited entry.
const model::TextRun& blank_run() {
  static const model::TextRun blank;
  return blank;
}

// The result refers either to the context's own map or to the static default, so it must not be
// kept longer than the context's map lives.
const drawingml::ColorMap& context_map(const ReadContext& context) {
  static const drawingml::ColorMap fallback = drawingml::default_color_map();
  return context.color_map ? *context.color_map : fallback;
}

// Colours given directly in the context win over those of its theme. With neither, the set is
// empty, and the reference stays valid because it is static.
const model::ThemeColors& context_colors(const ReadContext& context) {
  static const model::ThemeColors empty;
  if (context.theme_colors) return *context.theme_colors;
  if (context.theme) return context.theme->colors;
  return empty;
}

// The match is exact. Names such as bg1 or tx1 are not slots themselves, so they have to go
// through the colour map before this test.
bool is_theme_slot(std::string_view name) {
  static constexpr std::string_view slots[] = {"dk1",     "lt1",     "dk2",     "lt2",     "accent1", "accent2",
                                               "accent3", "accent4", "accent5", "accent6", "hlink",   "folHlink"};
  for (std::string_view slot : slots) {
    if (slot == name) return true;
  }
  return false;
}

}  // namespace

// An absent value equals none of the literals and falls through to no result. "none" is kept as a
// value of its own, because run_cap_as_read must tell a run that switches capitals off from one
// that says nothing.
std::optional<model::TextCap> text_cap_of(const std::optional<std::string>& value) {
  if (value == "all") return model::TextCap::All;
  if (value == "small") return model::TextCap::Small;
  if (value == "none") return model::TextCap::None;
  return std::nullopt;
}

std::optional<bool> run_flag_as_read(std::optional<bool> own, std::optional<bool> level, std::optional<bool> style) {
  // This asks whether the run states the flag, not whether it is on, so a stated false beats a
  // level's true.
  const std::optional<bool> effective = own ? own : level;
  if (effective == true) return true;
  // An off is stored only where something beneath would turn the flag on. Own false over level
  // true gives false; own false with level and style both unset gives nothing, as there is nothing
  // to cancel.
  if (level == true || style == true) return false;
  return std::nullopt;
}

std::optional<model::TextCap> run_cap_as_read(std::optional<model::TextCap> own, std::optional<model::TextCap> level,
                                              std::optional<bool> style_caps) {
  const auto capitals = [](std::optional<model::TextCap> cap) {
    return cap == model::TextCap::All || cap == model::TextCap::Small;
  };
  // As with the flags, a stated None hides the level's capitals: own None over level All makes the
  // effective value None, and the test of the level below then returns an explicit None. Own Small
  // over a style with capitals returns Small.
  const std::optional<model::TextCap> effective = own ? own : level;
  if (capitals(effective)) return effective;
  if (capitals(level) || style_caps == true) return model::TextCap::None;
  return std::nullopt;
}

bool is_known_underline_style(std::string_view value) {
  static constexpr std::string_view styles[] = {
      "sng",      "dbl",         "heavy",   "words",       "dotted",        "dottedHeavy",
      "dash",     "dashHeavy",   "dashLong", "dashLongHeavy", "dotDash",    "dotDashHeavy",
      "dotDotDash", "dotDotDashHeavy", "wavy", "wavyHeavy", "wavyDbl"};
  for (std::string_view s : styles) {
    if (s == value) return true;
  }
  return false;
}

// The prefixes must stay the same as those in resolve_typeface, or a run could link to one theme
// font and carry the name of the other.
std::optional<model::ThemeFontSlot> theme_font_of(std::string_view typeface) {
  if (typeface.starts_with("+mj")) return model::ThemeFontSlot::Major;
  if (typeface.starts_with("+mn")) return model::ThemeFontSlot::Minor;
  return std::nullopt;
}

std::string resolve_typeface(const model::ThemeFonts& fonts, std::string_view typeface) {
  if (typeface.starts_with("+mj")) return fonts.major;
  if (typeface.starts_with("+mn")) return fonts.minor;
  return std::string(typeface);
}

const std::string& theme_font(const model::ThemeFonts& fonts, model::ThemeFontSlot slot) {
  return slot == model::ThemeFontSlot::Major ? fonts.major : fonts.minor;
}

void place_run_typeface(model::TextRun& run, std::string font, std::optional<model::ThemeFontSlot> slot,
                        const std::string* style_font) {
  // Without a style there is nothing to leave the typeface to, so the run always keeps it.
  if (style_font == nullptr || font != *style_font) {
    run.fontTheme = slot;
    run.font = std::move(font);
    // Tested through const access first, so that provenance is opened for writing only when there
    // is a link to clear.
    if (std::as_const(run.provenance)->sameFontTheme) run.provenance->sameFontTheme.reset();
    return;
  }
  // The style shows this font already. If "+mn-lt" resolves to the style's own font, the run ends
  // with no font and no fontTheme, and only sameFontTheme records Minor.
  run.font.reset();
  run.fontTheme.reset();
  if (slot) run.provenance->sameFontTheme = slot;
}

// With no theme a "+mj" or "+mn" name comes back as written, since there are no fonts to look it
// up in.
std::string resolve_typeface(const drawingml::ParsedTheme* theme, std::string_view typeface) {
  return theme ? resolve_typeface(theme->fonts, typeface) : std::string(typeface);
}

drawingml::AlphaSplit split_color_alpha(const std::optional<drawingml::Color>& color) {
  return drawingml::split_alpha(color);
}

drawingml::ColorResolution resolve_run_color(const ReadContext& context, const drawingml::Color& color) {
  return drawingml::resolve_color(context_colors(context), color, context_map(context));
}

namespace {

// The theme slot a scheme colour reaches through `map`, with its modifiers;
// `drop_alpha` leaves out its transparency, which a theme link does not carry.
std::optional<model::ThemeColorRef> slot_reached(const drawingml::Color& color, const drawingml::ColorMap& map,
                                                 bool drop_alpha) {
  const drawingml::SchemeBase* scheme = color.scheme();
  if (!scheme) return std::nullopt;
  std::string slot = drawingml::map_scheme_color(map, scheme->name);
  // A name the map does not lead to one of the twelve slots gives no link.
  if (!is_theme_slot(slot)) return std::nullopt;
  model::ThemeColorRef ref;
  // The written name is kept only where the map changed it. With bg1 mapped to lt1 the reference
  // holds slot lt1 and scheme bg1, so mapped_ref can move it later; accent1 mapped to itself holds
  // the slot alone.
  if (slot != scheme->name) ref.scheme = scheme->name;
  ref.slot = std::move(slot);
  ref.ops.reserve(color.modifiers.size());
  // The modifiers keep their written order, as applying them in another order can give another
  // colour.
  for (const drawingml::ColorModifier& m : color.modifiers) {
    if (drop_alpha && m.name == "alpha") continue;
    ref.ops.push_back(model::ColorOp{m.name, m.val});
  }
  return ref;
}

}  // namespace

std::optional<model::ThemeColorRef> theme_slot_of_style_color(const drawingml::Color& color,
                                                              const drawingml::ColorMap& map) {
  // Alpha modifiers stay among the operations here, unlike in linked_theme_color.
  return slot_reached(color, map, false);
}

model::ThemeColorRef mapped_ref(model::ThemeColorRef ref, const model::ColorMapping& mapping) {
  // A reference without a scheme name keeps its slot under every mapping.
  if (ref.scheme) ref.slot = model::map_color_mapping_slot(mapping, *ref.scheme);
  return ref;
}

void follow_theme_link(std::string& color, std::optional<model::ThemeColorRef>& link,
                       const model::ThemeColors& colors, const model::ColorMapping& mapping) {
  if (!link) return;
  model::ThemeColorRef ref = mapped_ref(*link, mapping);
  // The mapped reference is tried on a copy, so colour and link change together or not at all.
  if (auto resolved = resolve_theme_color_ref(ref, colors)) {
    color = std::move(*resolved);
    link = std::move(ref);
  }
}

std::optional<model::ThemeColorRef> linked_theme_color(const drawingml::Color& color, std::string_view hex,
                                                       const model::ThemeColors& colors,
                                                       const drawingml::ColorMap& map) {
  // Only a scheme colour has a slot: other colours are not copied to find that out.
  if (!hex.starts_with('#')) return std::nullopt;
  std::optional<model::ThemeColorRef> ref = slot_reached(color, map, true);
  if (!ref) return std::nullopt;
  // An exact text comparison. A slot the colours cannot resolve gives no value, which differs from
  // any hex and so also ends without a link.
  if (resolve_theme_color_ref(*ref, colors) != hex) return std::nullopt;
  return ref;
}

std::optional<model::ThemeColorRef> theme_color_of(const ReadContext& context,
                                                   const std::optional<drawingml::Color>& color,
                                                   const std::optional<std::string>& hex) {
  if (!color || !hex) return std::nullopt;
  return linked_theme_color(*color, *hex, context_colors(context), context_map(context));
}

std::optional<model::ThemeColorRef> own_theme_color(const ReadContext& context,
                                                    const std::optional<drawingml::Color>& color,
                                                    const std::optional<std::string>& value) {
  // Only a value kept as a slot name goes on past this line; a "#" value needs the stricter check
  // that the link resolves to it.
  if (!color || !value || value->starts_with('#')) return theme_color_of(context, color, value);
  std::optional<model::ThemeColorRef> ref = slot_reached(*color, context_map(context), true);
  // A modifier would make the colour differ from the bare slot, so it rules the link out; alpha
  // has been dropped already and does not count. With bg2 mapped to lt2 and the value "lt2", the
  // result has slot lt2 and scheme bg2.
  if (!ref || !ref->ops.empty() || ref->slot != *value) return std::nullopt;
  return ref;
}

model::TextRun read_run(const ReadContext& context, const model::TextStyle* style, const InheritedRuns& inherited,
                        opc::XmlNode properties, size_t paragraph, bool style_color_fixed) {
  // The null node becomes properties that state nothing, so the run then takes what its inherited
  // record and style give.
  const drawingml::CharacterProperties own = properties ? drawingml::read_character_properties(properties)
                                                        : drawingml::CharacterProperties{};
  return read_run(context, style, inherited, properties, own, paragraph, style_color_fixed);
}

model::TextRun read_run(const ReadContext& context, const model::TextStyle* style, const InheritedRuns& inherited,
                        opc::XmlNode properties, const drawingml::CharacterProperties& own, size_t paragraph,
                        bool style_color_fixed) {
  const model::TextRun& from = paragraph < inherited.size() ? inherited[paragraph] : blank_run();
  model::TextRun run;

  // What the run does not state it takes from its paragraph's list level
  // (`from`, where the reader worked that out), which may draw other than the
  // element's style, the look of the first level.
  if (own.size) {
    // A stated size ends the search even when it is not stored. With a style of 18 and a level of
    // 24, a run stating 18 stores nothing and so shows the style's 18, while a run stating no size
    // stores the level's 24.
    if (!style || *own.size != style->fontSize) run.size = own.size;
  } else if (from.size && style && *from.size != style->fontSize) {
    run.size = from.size;
  }

  if (own.latin) {
    // Any of the theme's heading or body slots (the Latin, East Asian or
    // complex script one) names the font it resolves to: a link to the theme.
    const std::optional<model::ThemeFontSlot> slot = theme_font_of(*own.latin);
    place_run_typeface(run, resolve_typeface(context.theme, *own.latin), slot, style ? &style->fontFamily : nullptr);
  } else if (from.font && style && *from.font != style->fontFamily) {
    // The level's font is resolved already, so it is passed on as it is, together with its theme
    // link.
    place_run_typeface(run, *from.font, from.fontTheme, &style->fontFamily);
  }

  if (own.color) {
    drawingml::AlphaSplit split = split_color_alpha(own.color);
    // Set apart from the colour, so the opacity survives when the colour itself is left to the
    // style.
    run.colorAlpha = split.alpha;
    if (split.color) {
      auto resolved = resolve_run_color(context, *split.color);
      if (resolved.ok()) {
        // own.color still carries its alpha here; the lookup drops it, which lets the link match
        // the value resolved without alpha.
        std::optional<model::ThemeColorRef> link = theme_color_of(context, own.color, resolved.value());
        // The style's colour is the run's only with the same theme link: a
        // fixed colour beside a theme colour of the same value stays the run's,
        // and so does the plain text colour beside a style's fixed colour.
        if (!style || resolved.value() != style->color || style_color_link(link) != style->colorTheme ||
            (style_color_fixed && link)) {
          run.color = resolved.value();
          run.colorTheme = std::move(link);
        }
      }
    }
  }

  // A fill of the run's own (a gradient, a picture, none) is no colour to take.
  const bool own_fill = own.color || own.fill_none ||
                        opc::find_child(properties, opc::ns::kDrawingML, "gradFill") ||
                        opc::find_child(properties, opc::ns::kDrawingML, "blipFill") ||
                        opc::find_child(properties, opc::ns::kDrawingML, "pattFill") ||
                        opc::find_child(properties, opc::ns::kDrawingML, "grpFill");
  // The level's colour passes the same double test as a stated one: an equal value with a
  // different theme link still counts as another colour.
  if (!own_fill && from.color && style &&
      (*from.color != style->color || style_color_link(from.colorTheme) != style->colorTheme)) {
    run.color = from.color;
    run.colorTheme = from.colorTheme;
  }
  // The opacity of the colour its level draws, which no style holds.
  if (!own_fill && from.colorAlpha) run.colorAlpha = from.colorAlpha;

  // These two faces are compared with neither level nor style. Any non-empty name is kept as
  // written, so a theme name such as "+mn-ea" stays unresolved.
  for (std::string_view script : {"ea", "cs"}) {
    std::optional<std::string_view> face =
        opc::find_child(properties, opc::ns::kDrawingML, script).attribute("typeface");
    if (face && !face->empty()) (script == "ea" ? run.eastAsianFont : run.complexFont) = std::string(*face);
  }

  run.bold = run_flag_as_read(own.bold, from.bold, style ? style->bold : std::nullopt);
  run.italic = run_flag_as_read(own.italic, from.italic, style ? style->italic : std::nullopt);
  // No element style underlines.
  run.underline = run_flag_as_read(own.underline, from.underline, std::nullopt);
  // A style the run states hides the level's, even when its name is not a known one: the field is
  // then left unset.
  if (!own.underline_style) {
    // This can copy a style onto a run whose underline is off; normalize_run_styles clears it at
    // the end.
    run.underlineStyle = from.underlineStyle;
  } else if (is_known_underline_style(*own.underline_style)) {
    run.underlineStyle = own.underline_style;
  }

  if (std::optional<std::string_view> strike = properties.attribute("strike")) {
    // Any value but these three turns the strike on, but only the two DrawingML names are recorded
    // as a style.
    if (*strike != "noStrike" && *strike != "false" && *strike != "0") {
      run.strike = true;
      if (*strike == "sngStrike" || *strike == "dblStrike") run.strikeStyle = std::string(*strike);
    }
  }

  run.cap = run_cap_as_read(text_cap_of(own.cap), from.cap, style ? style->caps : std::nullopt);

  if (own.fill_none) run.fillNone = true;

  if (std::optional<int64_t> baseline = opc::i64_attribute(properties, "baseline")) {
    // The attribute counts thousandths of a percent and the field holds percent: 30000 becomes
    // 30.0 and -25000 becomes -25.0. Rounding before the last division removes the error the first
    // two steps can leave.
    run.baseline = std::round(static_cast<double>(*baseline) / 100000.0 * 100000.0) / 1000.0;
  }
  if (std::optional<int64_t> spc = opc::i64_attribute(properties, "spc")) {
    // Hundredths of a point become points: 150 gives 1.5.
    run.spacing = static_cast<double>(*spc) / 100.0;
  }
  if (opc::XmlNode highlight = opc::find_child(properties, opc::ns::kDrawingML, "highlight")) {
    if (std::optional<drawingml::Color> color = drawingml::read_child_color(highlight)) {
      auto resolved = resolve_run_color(context, *color);
      if (resolved.ok()) {
        run.highlight = resolved.value();
        // Provenance is written only when there is a link to keep, so a fixed highlight leaves it
        // untouched.
        if (auto theme = theme_color_of(context, color, resolved.value())) run.provenance->highlightTheme = std::move(theme);
      }
    }
  }
  if (std::optional<std::string_view> lang = properties.attribute("lang")) {
    if (*lang != kRunDefaultLanguage) run.lang = std::string(*lang);
  }
  run.link = link_of(read_hyperlink_action(context, opc::find_child(properties, opc::ns::kDrawingML, "hlinkClick")));
  // Has to come after the underline and strike fields are filled, since it judges each style by
  // its flag.
  normalize_run_styles(run);
  return run;
}

void normalize_run_styles(model::TextRun& run) {
  // An unset flag and a false one both clear the style. Dropping "sng" gives a single underline
  // one form, so runs that spell it out equal runs that do not.
  if (run.underline != true || run.underlineStyle == "sng") run.underlineStyle.reset();
  if (run.strike != true || run.strikeStyle == "sngStrike") run.strikeStyle.reset();
}

bool same_run_properties(const model::TextRun& a, const model::TextRun& b) {
  // Copies the whole run, text included; the helpers below avoid that for the loops in
  // normalize_runs.
  model::TextRun x = a;
  x.text = b.text;
  return x == b;
}

bool is_plain_run(const model::TextRun& run) { return same_run_properties(run, blank_run()); }

namespace {

// Whether `run` is `bare` (a run without text) but for its text, which is held
// aside meanwhile rather than copied with the run.
bool same_but_text(const model::TextRun& bare, model::TextRun& run) {
  std::string text = std::move(run.text);
  // A moved-from string has no specified content, so it must be cleared before the comparison.
  // `bare` has to have an empty text for the two to match.
  run.text.clear();
  const bool same = bare == run;
  run.text = std::move(text);
  return same;
}

// Whether two runs are the same but for their texts, which are held aside
// meanwhile: neither run is copied.
bool same_but_texts(model::TextRun& a, model::TextRun& b) {
  // The two must be different objects: with the same run passed twice, the second restore would
  // overwrite the text put back by the first.
  std::string text_a = std::move(a.text);
  std::string text_b = std::move(b.text);
  a.text.clear();
  b.text.clear();
  const bool same = a == b;
  a.text = std::move(text_a);
  b.text = std::move(text_b);
  return same;
}

}  // namespace

std::vector<model::TextRun> normalize_runs(std::string_view text, std::vector<model::TextRun> runs) {
  // `text` is only tested for being empty. What follows is built from the runs' own texts, which
  // are not checked against it.
  if (text.empty()) {
    if (runs.empty()) return {};
    model::TextRun first = std::move(runs.front());
    // The text goes first, so that only formatting decides whether the run is worth keeping.
    first.text.clear();
    normalize_run_styles(first);
    if (is_plain_run(first)) return {};
    return {std::move(first)};
  }
  std::vector<model::TextRun> out;
  out.reserve(runs.size());
  for (model::TextRun& run : runs) {
    if (run.text.empty()) continue;
    // Done before the comparison, so that two spellings of the same look do not keep neighbours
    // apart.
    normalize_run_styles(run);
    // Each field is one of its own, however alike its neighbours look. The
    // last run kept is compared with its text held aside, so neither its
    // growing text nor the run is copied.
    if (!out.empty() && !out.back().field && !run.field && same_but_texts(out.back(), run)) {
      // Bold "Hel", bold "lo" and plain " you" become bold "Hello" and plain " you".
      out.back().text += run.text;
    } else {
      out.emplace_back(std::move(run));
    }
  }
  for (model::TextRun& run : out) {
    // One run that is not plain keeps the whole list, plain runs included, because together they
    // carry the text.
    if (!same_but_text(blank_run(), run)) {
      // The runs are held as long as the text: without the room of those merged away.
      if (out.capacity() > out.size()) out.shrink_to_fit();
      return out;
    }
  }
  // Reached when each run kept is plain, or when none had any text.
  return {};
}

std::vector<model::TextRun> runs_of_text(std::string_view text, std::vector<model::TextRun> runs) {
  // Undoes the empty list normalize_runs gives for plain text. An empty text without runs still
  // yields one run, so the result is never empty.
  if (!runs.empty()) return runs;
  model::TextRun run;
  run.text = std::string(text);
  return {std::move(run)};
}

}  // namespace slides::pptx
