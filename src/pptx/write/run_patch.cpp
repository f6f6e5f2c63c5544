#include "pptx/write/run_patch.h"

#include <array>
#include <optional>
#include <span>

#include "base/text.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_color.h"
#include "pptx/markup/markup_frame.h"
#include "pptx/markup/markup_patch.h"
#include "pptx/markup/markup_run.h"
#include "pptx/markup/markup_source.h"
#include "pptx/read/run_props.h"
#include "pptx/read/text_style.h"
#include "pptx/write/run_matching.h"

namespace slides::pptx {

namespace {

using markup::uri::kDrawingML;

// The children of run properties in the order the schema gives them.
constexpr std::array<std::string_view, 22> kChildOrder = {
    "ln",      "noFill",  "solidFill", "gradFill", "blipFill", "pattFill",   "grpFill",        "effectLst",
    "effectDag", "highlight", "uLnTx",  "uLn",      "uFillTx",  "uFill",      "latin",          "ea",
    "cs",      "sym",     "hlinkClick", "hlinkMouseOver", "rtl", "extLst"};

size_t order_of(std::string_view name) {
  for (size_t i = 0; i < kChildOrder.size(); ++i) {
    if (kChildOrder[i] == name) return i;
  }
  return kChildOrder.size();
}

std::string hundredths(double value) { return markup::i64_to_string(markup::nearest(value * 100.0)); }

std::optional<std::string> flag_value(const std::optional<bool>& flag) {
  if (!flag) return std::nullopt;
  return std::string(*flag ? "1" : "0");
}

// The size to state: the run's, else the style's, where the level draws another.
std::optional<double> size_to_state(const RunLookToWrite& look) {
  const model::TextRun& run = *look.run;
  if (look.style == nullptr) return run.size;
  const double shown = run.size.value_or(look.style->fontSize);
  if (look.stateShown) return shown;
  const double level = look.level != nullptr ? look.level->size.value_or(look.style->fontSize) : look.style->fontSize;
  if (shown == level) return std::nullopt;
  return shown;
}

struct Typeface {
  std::string face;
  std::optional<model::ThemeFontSlot> slot;
  bool operator==(const Typeface&) const = default;
};

std::optional<Typeface> typeface_to_state(const RunLookToWrite& look) {
  const model::TextRun& run = *look.run;
  if (look.style == nullptr) {
    if (!run.font) return std::nullopt;
    return Typeface{*run.font, run.fontTheme};
  }
  Typeface shown = run.font ? Typeface{*run.font, run.fontTheme}
                            : Typeface{look.style->fontFamily, std::as_const(run.provenance)->sameFontTheme};
  if (look.stateShown) {
    if (!run.font && !shown.slot) shown.slot = look.styleFontTheme;
    if (shown.slot && (look.fonts == nullptr || theme_font(*look.fonts, *shown.slot) != shown.face)) {
      shown.slot.reset();
    }
    return shown;
  }
  if (look.level != nullptr && look.level->font) {
    if (shown.face == *look.level->font && (!shown.slot || shown.slot == look.level->fontTheme)) return std::nullopt;
  } else if (!run.font) {
    return std::nullopt;
  }
  return shown;
}

struct Ink {
  std::string color;
  std::optional<model::ThemeColorRef> theme;
  std::optional<int64_t> alpha;
  bool operator==(const Ink&) const = default;
};

std::optional<Ink> ink_to_state(const RunLookToWrite& look) {
  const model::TextRun& run = *look.run;
  if (look.style == nullptr) {
    if (!run.color) return std::nullopt;
    return Ink{*run.color, run.colorTheme, run.colorAlpha};
  }
  const Ink shown = run.color ? Ink{*run.color, run.colorTheme, run.colorAlpha}
                              : Ink{look.style->color, look.style->colorTheme, run.colorAlpha};
  if (look.stateShown || look.stateInk) return shown;
  const Ink level = look.level != nullptr && look.level->color
                        ? Ink{*look.level->color, look.level->colorTheme, std::nullopt}
                        : Ink{look.style->color, look.style->colorTheme, std::nullopt};
  if (shown.color == level.color && style_color_link(shown.theme) == style_color_link(level.theme) && !shown.alpha) {
    return std::nullopt;
  }
  return shown;
}

// Whether the run properties fill their characters with the colour `color`
// stated by value (a solid fill of that colour, no modifiers).
bool fill_states_value(opc::XmlNode properties, std::string_view color) {
  for (opc::XmlNode child : properties.element_children()) {
    if (!child.has_name(kDrawingML, child.local_name()) || !markup::is_fill_child(child.local_name())) continue;
    if (child.local_name() != "solidFill") return false;
    const opc::XmlNode value = child.first_element_child();
    if (!value || !value.has_name(kDrawingML, "srgbClr") || value.first_element_child()) return false;
    return text::ascii_iequals(value.attribute("val").value_or(""), markup::upper_hex(color));
  }
  return false;
}

// Puts the fragment in place of the children named `names` (the empty
// fragment takes them away), or, where there is none, where the schema puts
// a child named `name`.
void set_child(opc::XmlPatch& patch, opc::XmlNode properties, std::span<const std::string_view> names,
               std::string_view name, const std::string& fragment) {
  bool placed = false;
  for (opc::XmlNode child : properties.element_children()) {
    if (!child.has_name(kDrawingML, child.local_name())) continue;
    bool named = false;
    for (std::string_view n : names) named = named || child.local_name() == n;
    if (!named) continue;
    if (!placed) {
      opc::patch_replace(patch, child.start(), child.end(), fragment);
      placed = true;
    } else {
      opc::patch_delete(patch, child.start(), child.end());
    }
  }
  if (placed || fragment.empty()) return;
  const size_t order = order_of(name);
  for (opc::XmlNode child : properties.element_children()) {
    if (order_of(child.local_name()) > order) {
      opc::patch_insert(patch, child.start(), fragment);
      return;
    }
  }
  opc::patch_append_child(patch, properties, fragment);
}

// Sets, replaces or removes an attribute; one it lacks goes after those it has.
void set_attribute(opc::XmlPatch& patch, opc::XmlNode properties, std::string_view name,
                   const std::optional<std::string>& value) {
  bool present = false;
  for (const opc::XmlAttribute& attribute : properties.attributes()) {
    present = present || (!attribute.has_namespace() && attribute.local_name == name);
  }
  const std::span<const opc::XmlAttribute> attributes = properties.attributes();
  if (present || !value || attributes.empty()) {
    markup::patch_attribute(patch, properties, name, value);
    return;
  }
  opc::patch_insert(patch, attributes.back().end, " " + std::string(name) + "=\"" + opc::escape_xml(*value) + "\"");
}

}  // namespace

std::string patch_run_properties(std::string_view source, opc::XmlNode properties,
                                 const markup::MarkupPrefixes& prefixes, uint32_t fields,
                                 const RunLookToWrite& look, std::string_view tag) {
  const model::TextRun& run = *look.run;
  const std::string& a = prefixes.a;
  if (!properties) {
    // Nothing stands there: what changed is all the run states.
    model::TextRun stated;
    if (fields & kRunBold) stated.bold = run.bold;
    if (fields & kRunItalic) stated.italic = run.italic;
    if (fields & kRunUnderline) {
      stated.underline = run.underline;
      stated.underlineStyle = run.underlineStyle;
    }
    if (fields & kRunStrike) {
      stated.strike = run.strike;
      stated.strikeStyle = run.strikeStyle;
    }
    if (fields & kRunSize) stated.size = size_to_state(look);
    if (fields & kRunFont) {
      if (const std::optional<Typeface> face = typeface_to_state(look)) {
        stated.font = face->face;
        stated.fontTheme = face->slot;
      }
    }
    if (fields & kRunEastAsianFont) stated.eastAsianFont = run.eastAsianFont;
    if (fields & kRunComplexFont) stated.complexFont = run.complexFont;
    if (fields & (kRunColor | kRunFillNone)) {
      stated.fillNone = run.fillNone;
      if (const std::optional<Ink> ink = ink_to_state(look)) {
        stated.color = ink->color;
        stated.colorTheme = ink->theme;
        stated.colorAlpha = ink->alpha;
      }
    }
    if (fields & kRunBaseline) stated.baseline = run.baseline;
    if (fields & kRunHighlight) stated.highlight = run.highlight;
    if (fields & kRunSpacing) stated.spacing = run.spacing;
    if (fields & kRunLanguage) stated.lang = run.lang;
    if (fields & kRunCap) stated.cap = run.cap;
    return markup::write_run_props(prefixes, stated, markup::RunTemplate{}, tag, nullptr);
  }

  opc::XmlPatch patch(source);
  if (fields & kRunLanguage) {
    set_attribute(patch, properties, "lang", run.lang.value_or(std::string(kRunDefaultLanguage)));
  }
  if (fields & kRunBold) set_attribute(patch, properties, "b", flag_value(run.bold));
  if (fields & kRunItalic) set_attribute(patch, properties, "i", flag_value(run.italic));
  if (fields & kRunUnderline) {
    std::optional<std::string> value;
    if (run.underline) value = *run.underline ? run.underlineStyle.value_or("sng") : "none";
    set_attribute(patch, properties, "u", value);
  }
  if (fields & kRunStrike) {
    std::optional<std::string> value;
    if (run.strike) value = *run.strike ? run.strikeStyle.value_or("sngStrike") : "noStrike";
    set_attribute(patch, properties, "strike", value);
  }
  if (fields & kRunSize) {
    const std::optional<double> size = size_to_state(look);
    set_attribute(patch, properties, "sz", size ? std::optional<std::string>(hundredths(*size)) : std::nullopt);
  }
  if (fields & kRunCap) {
    std::optional<std::string> value;
    if (run.cap) value = *run.cap == model::TextCap::All ? "all" : *run.cap == model::TextCap::Small ? "small" : "none";
    set_attribute(patch, properties, "cap", value);
  }
  if (fields & kRunBaseline) {
    set_attribute(patch, properties, "baseline",
                            run.baseline ? std::optional<std::string>(markup::i64_to_string(
                                               markup::nearest(*run.baseline / 100.0 * 100000.0)))
                                         : std::nullopt);
  }
  if (fields & kRunSpacing) {
    set_attribute(patch, properties, "spc",
                            run.spacing ? std::optional<std::string>(hundredths(*run.spacing)) : std::nullopt);
  }
  if (fields & (kRunColor | kRunFillNone)) {
    static constexpr std::string_view kFills[] = {"noFill", "solidFill", "gradFill", "blipFill", "pattFill", "grpFill"};
    const std::optional<Ink> ink = ink_to_state(look);
    // A colour by value the run is given that its markup states already
    // stays stated: the text's style may show it only because its runs state
    // it, and without it the run would draw what its level passes on.
    const bool kept = !ink && run.color && !run.colorTheme && !run.colorAlpha && !run.fillNone.value_or(false) &&
                      fill_states_value(properties, *run.color);
    if (!kept) {
      const std::string fill =
          markup::run_fill_markup(a, ink ? std::optional<std::string>(ink->color) : std::nullopt,
                                  ink ? ink->theme : std::nullopt, ink ? ink->alpha : std::nullopt,
                                  run.fillNone.value_or(false));
      set_child(patch, properties, kFills, "solidFill", fill);
    }
  }
  if (fields & kRunHighlight) {
    static constexpr std::string_view kNames[] = {"highlight"};
    std::string fragment;
    if (run.highlight) {
      fragment = "<" + a + "highlight><" + a + "srgbClr val=\"" + opc::escape_xml(markup::upper_hex(*run.highlight)) + "\"/></" +
                 a + "highlight>";
    }
    set_child(patch, properties, kNames, "highlight", fragment);
  }
  const auto typeface_child = [&](std::string_view slot, const std::optional<std::string>& face) {
    const std::string_view names[] = {slot};
    std::string fragment;
    if (face) fragment = "<" + a + std::string(slot) + " typeface=\"" + opc::escape_xml(*face) + "\"/>";
    set_child(patch, properties, names, slot, fragment);
  };
  if (fields & kRunFont) {
    const std::optional<Typeface> face = typeface_to_state(look);
    // The typeface the run's markup names now.
    const opc::XmlNode latin = opc::find_child(properties, kDrawingML, "latin");
    const std::string_view named = latin ? latin.attribute("typeface").value_or("") : std::string_view();
    // A typeface by value the run shows that its markup names already, by
    // value, stays named as it is: the level may draw the same face only
    // through a theme font, which a later design changes, and the run's own
    // face is not the theme's.
    bool named_by_value = false;
    if (!face && look.style != nullptr && !std::as_const(run.provenance)->sameFontTheme &&
        (!run.font || !run.fontTheme)) {
      const std::string& shown = run.font ? *run.font : look.style->fontFamily;
      named_by_value = !named.empty() && named.front() != '+' && named == shown;
    }
    // A theme font the run's markup names already by another slot's name
    // (the East Asian or complex script one), whose typeface the run shows,
    // stays named as it is, though the level draws the same: the run follows
    // that theme font as it did, and a reader that takes the name by its
    // slot finds it still. The Latin slot's own name is the level's link, and
    // is left to it.
    bool named_theme_font = false;
    if (!face && look.style != nullptr) {
      const std::optional<model::ThemeFontSlot> slot = theme_font_of(named);
      if (slot && named != (*slot == model::ThemeFontSlot::Major ? "+mj-lt" : "+mn-lt")) {
        const std::optional<model::ThemeFontSlot> shown_slot =
            run.font ? run.fontTheme : std::as_const(run.provenance)->sameFontTheme;
        const std::string& shown = run.font ? *run.font : look.style->fontFamily;
        const bool follows = shown_slot ? shown_slot == slot : look.level != nullptr && look.level->fontTheme == slot;
        named_theme_font = follows && (look.fonts == nullptr || theme_font(*look.fonts, *slot) == shown);
      }
    }
    std::optional<std::string> written;
    if (face) {
      written = face->slot ? std::string(*face->slot == model::ThemeFontSlot::Major ? "+mj-lt" : "+mn-lt") : face->face;
      // A slot of the same font the run names already (the East Asian or
      // complex script one, say) stays as it is named.
      if (face->slot && theme_font_of(named) == face->slot) written = std::string(named);
    }
    if (!named_by_value && !named_theme_font) typeface_child("latin", written);
  }
  if (fields & kRunEastAsianFont) typeface_child("ea", run.eastAsianFont.as_optional());
  if (fields & kRunComplexFont) typeface_child("cs", run.complexFont.as_optional());
  return markup::retagged_run_props(opc::render_patched(patch, properties.start(), properties.end(), true), tag);
}

}  // namespace slides::pptx
