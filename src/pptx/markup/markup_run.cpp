/*
 * Builds the run properties element from a run, the template of the source body and, where given,
 * the keep of the character's source run. A keep with a shown text short-circuits everything: that
 * text is returned under the requested tag. Otherwise the run is merged with the template's base,
 * the attributes are written, and fill, highlight, underline, fonts, link and tail are prepared as
 * separate fragments. The template's children are then walked in order and the fragments slotted
 * between them, so that the children come out in the order DrawingML's schema asks for.
 */
#include "pptx/markup/markup_run.h"

#include <algorithm>

#include "base/text.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_color.h"
#include "pptx/markup/markup_frame.h"

namespace slides::pptx::markup {

namespace {

// The fields that size, font, colour, bold, italic and capitals fall back to
// the template's base run.
struct EffectiveRun {
  // The members are references into the run and the template's base, so both must outlive this
  // struct.
  const std::optional<double>& size;
  const std::optional<std::string>& font;
  const std::optional<std::string>& color;
  // The theme colour the colour follows: the run's with its own colour, else
  // the base run's.
  const std::optional<model::ThemeColorRef>& colorTheme;
  const std::optional<bool>& bold;
  const std::optional<bool>& italic;
  const std::optional<model::TextCap>& cap;
};

EffectiveRun effective(const model::TextRun& run, const model::TextRun& base) {
  // Colour and theme reference are taken as a pair. If a run with its own plain colour inherited
  // the base's theme reference, run_fill_markup would write the theme colour instead of the run's.
  const bool own_color = run.color || run.colorTheme;
  return {run.size ? run.size : base.size,
          run.font ? run.font : base.font,
          own_color ? run.color : base.color,
          own_color ? run.colorTheme : base.colorTheme,
          run.bold ? run.bold : base.bold,
          run.italic ? run.italic : base.italic,
          run.cap ? run.cap : base.cap};
}

// The off spellings of the managed attributes: "0" and "false" for bold and italic, "none" for
// underline and capitals, "noStrike" for strike.
bool is_explicit_off(std::string_view value) {
  return value == "0" || value == "none" || value == "false" || value == "noStrike";
}

// Whether the effective run sets the field that owns a managed attribute;
// none for an attribute that is not managed.
std::optional<bool> managed_set(std::string_view name, const model::TextRun& run, const EffectiveRun& eff) {
  // Underline and strike look at the run itself because the base run does not supply them. The
  // empty result differs from false: false means managed but unset.
  if (name == "b") return eff.bold.has_value();
  if (name == "i") return eff.italic.has_value();
  if (name == "u") return run.underline.has_value();
  if (name == "sz") return eff.size.has_value();
  if (name == "cap") return eff.cap.has_value();
  if (name == "strike") return run.strike.has_value();
  return std::nullopt;
}

// The value goes in as it stands, so callers must pass it already escaped.
void append_attribute(std::string& out, std::string_view name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  out += value;
  out += '"';
}

bool has_attribute(const RunTemplate& t, std::string_view name) {
  return std::any_of(t.attributes.begin(), t.attributes.end(), [&](const KeptAttribute& a) { return a.name == name; });
}

// First copies what survives of the template's attributes, then appends those the model sets. An
// attribute must not come out of both steps, because a repeated name makes the XML malformed.
std::string attributes_text(const model::TextRun& run, const RunTemplate& t, const EffectiveRun& eff) {
  std::string out;
  // A run's language stands where the template's would; without one there, first.
  if (run.lang && !has_attribute(t, "lang")) append_attribute(out, "lang", opc::escape_xml(*run.lang));
  for (const KeptAttribute& kept : t.attributes) {
    const std::string& name = kept.name;
    // Spacing and baseline come from the run alone; the template's values are dropped even when
    // the run has none.
    if (name == "spc" || name == "baseline") continue;
    if (name == "lang") {
      append_attribute(out, name, run.lang ? opc::escape_xml(*run.lang) : kept.value);
      continue;
    }
    std::optional<bool> set = managed_set(name, run, eff);
    if (set) {
      // Skipped here because the effective value is written after the loop.
      if (*set) continue;
      // With nothing set, a template's b="1" is dropped, as it would turn on a look the model does
      // not state, while b="0" stays. A template's size stays whatever its value.
      if (name != "sz" && !is_explicit_off(kept.value)) continue;
    }
    append_attribute(out, name, kept.value);
  }
  // The model's percent becomes thousandths of a percent: 30 gives 30000. Spacing and size below
  // are written in hundredths, so 1.5 gives 150 and 18 gives 1800.
  if (run.baseline) append_attribute(out, "baseline", i64_to_string(nearest(*run.baseline / 100.0 * 100000.0)));
  if (run.spacing) append_attribute(out, "spc", i64_to_string(nearest(*run.spacing * 100.0)));
  if (eff.bold) append_attribute(out, "b", *eff.bold ? "1" : "0");
  if (eff.italic) append_attribute(out, "i", *eff.italic ? "1" : "0");
  if (run.underline) {
    append_attribute(out, "u", *run.underline ? opc::escape_xml(run.underlineStyle.value_or("sng")) : "none");
  }
  if (run.strike) {
    append_attribute(out, "strike", *run.strike ? opc::escape_xml(run.strikeStyle.value_or("sngStrike")) : "noStrike");
  }
  if (eff.size) append_attribute(out, "sz", i64_to_string(nearest(*eff.size * 100.0)));
  if (eff.cap) {
    append_attribute(out, "cap", *eff.cap == model::TextCap::All ? "all" : *eff.cap == model::TextCap::Small ? "small" : "none");
  }
  return out;
}

std::string fill_fragment(std::string_view a, const model::TextRun& run, const EffectiveRun& eff,
                          const RunTemplate& run_template) {
  // Opacity has no element of its own; it is written inside a colour. A run with opacity 50 and no
  // colour from itself or the base therefore borrows the template's seen colour.
  if (!eff.color && !run.colorTheme && run.colorAlpha && run_template.seenColor) {
    return run_fill_markup(a, run_template.seenColor, run_template.seenColorTheme, run.colorAlpha,
                           run.fillNone.value_or(false));
  }
  return run_fill_markup(a, eff.color, eff.colorTheme, run.colorAlpha, run.fillNone.value_or(false));
}

// Returns the first match as a pointer into the list, valid while the list is unchanged.
const KeptChild* find_named(const std::vector<KeptChild>& list, std::string_view name) {
  for (const KeptChild& c : list) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

std::string typeface(std::string_view a, std::string_view slot, std::string_view face) {
  return "<" + std::string(a) + std::string(slot) + " typeface=\"" + opc::escape_xml(face) + "\"/>";
}

// Writes the slots in the order latin, ea, cs, sym, which the schema prescribes. A slot the keep
// claims is copied from it, and if the keep holds no such element the slot stays out; the model's
// value does not step in.
std::string fonts_fragment(std::string_view a, const model::TextRun& run, const RunTemplate& t,
                           const EffectiveRun& eff, const RunKeep* keep) {
  std::string out;
  auto from_keep = [&](std::string_view slot) {
    if (const KeptChild* c = find_named(keep->fonts, slot)) out += c->markup;
  };
  if (keep && keep->latin) {
    from_keep("latin");
  } else if (run.fontTheme) {
    // Tested before the plain font, so a theme slot on the run wins over a typeface name. The
    // "+mj-lt" and "+mn-lt" names refer to the theme's major and minor latin fonts.
    out += typeface(a, "latin", *run.fontTheme == model::ThemeFontSlot::Major ? "+mj-lt" : "+mn-lt");
  } else if (!run.font && eff.font && t.base.fontTheme) {
    // The template's typeface, named by the theme font it follows.
    out += typeface(a, "latin", *t.base.fontTheme == model::ThemeFontSlot::Major ? "+mj-lt" : "+mn-lt");
  } else if (eff.font) {
    out += typeface(a, "latin", *eff.font);
  } else if (run.provenance->sameFontTheme) {
    // The theme font the run names, which is the text's typeface.
    out += typeface(a, "latin", *run.provenance->sameFontTheme == model::ThemeFontSlot::Major ? "+mj-lt" : "+mn-lt");
  } else if (const KeptChild* c = find_named(t.children, "latin")) {
    out += c->markup;
  }
  if (keep && keep->ea) {
    // Unlike latin, ea and cs have no fallback to the template's children.
    from_keep("ea");
  } else if (run.eastAsianFont) {
    out += typeface(a, "ea", *run.eastAsianFont);
  }
  if (keep && keep->cs) {
    from_keep("cs");
  } else if (run.complexFont) {
    out += typeface(a, "cs", *run.complexFont);
  }
  // The model has no field for sym, so a keep decides it alone: without a sym there, none is
  // written, even if the template has one.
  if (keep) {
    from_keep("sym");
  } else if (const KeptChild* c = find_named(t.children, "sym")) {
    out += c->markup;
  }
  return out;
}

// Emptying the fragment makes a second flush do nothing, so the caller may flush at each possible
// place and once more at the end.
void flush(std::optional<std::string>& fragment, std::string& out) {
  if (!fragment) return;
  out += *fragment;
  fragment.reset();
}

}  // namespace

std::string run_fill_markup(std::string_view a, const std::optional<std::string>& color,
                            const std::optional<model::ThemeColorRef>& theme, std::optional<int64_t> alpha,
                            bool none) {
  const std::string p(a);
  // An explicit absence of fill wins over a colour.
  if (none) return "<" + p + "noFill/>";
  if (!color) return {};
  const int64_t opacity = alpha.value_or(100);
  std::string written = theme ? write_theme_color_ref(a, *theme, opacity) : write_color(a, "#" + upper_hex(*color), opacity);
  return "<" + p + "solidFill>" + written + "</" + p + "solidFill>";
}

const RunKeep* keep_at(const RunTemplate& run_template, size_t position) {
  // A position past the list and an empty slot both give null. The result points into the
  // template's list.
  if (position >= run_template.keeps.size() || !run_template.keeps[position]) return nullptr;
  return &*run_template.keeps[position];
}

bool is_fill_child(std::string_view name) {
  return name_in(name, {"noFill", "solidFill", "gradFill", "blipFill", "pattFill", "grpFill"});
}

// These names are left out when the template's children are copied. The four underline names are
// listed again in write_run_props, which places them ahead of the fonts and the rest at the end.
bool is_character_child(std::string_view name) {
  return name_in(name, {"uLnTx", "uLn", "uFillTx", "uFill", "hlinkMouseOver", "rtl", "extLst"});
}

std::string retagged_run_props(std::string_view markup_text, std::string_view tag) {
  if (markup_text.size() < 2 || markup_text.front() != '<') return std::string(markup_text);
  const size_t name_end = markup_text.find_first_of(" \t\r\n/>", 1);
  if (name_end == std::string_view::npos) return std::string(markup_text);
  const std::string_view name = markup_text.substr(1, name_end - 1);
  const size_t colon = name.find(':');
  const std::string_view local = colon == std::string_view::npos ? name : name.substr(colon + 1);
  if (local == tag) return std::string(markup_text);
  const std::string renamed = std::string(name.substr(0, colon == std::string_view::npos ? 0 : colon + 1)) + std::string(tag);
  std::string out = "<" + renamed + std::string(markup_text.substr(name_end));
  const std::string closing = "</" + std::string(name) + ">";
  // Only the end of the text is compared, so nested elements stay untouched. A self-closing
  // element has no closing tag to match, and the renamed opening is enough.
  if (out.size() >= closing.size() && out.compare(out.size() - closing.size(), closing.size(), closing) == 0) {
    out.replace(out.size() - closing.size(), closing.size(), "</" + renamed + ">");
  }
  return out;
}

std::string write_run_props(const MarkupPrefixes& prefixes, const model::TextRun& run, const RunTemplate& run_template,
                            std::string_view tag, const RunKeep* keep) {
  if (keep && keep->shown) return retagged_run_props(*keep->shown, tag);
  const std::string& a = prefixes.a;
  const EffectiveRun eff = effective(run, run_template.base);
  const std::string attributes = attributes_text(run, run_template, eff);

  std::optional<std::string> fill = fill_fragment(a, run, eff, run_template);
  if (fill->empty()) fill.reset();
  // Recorded now because flushing empties the fragment, while the loop below must still know that
  // the template's own fill is replaced.
  const bool has_fill = fill.has_value();
  std::optional<std::string> highlight;
  if (run.highlight) {
    highlight = "<" + a + "highlight><" + a + "srgbClr val=\"" + opc::escape_xml(upper_hex(*run.highlight)) + "\"/></" +
                a + "highlight>";
  }
  std::optional<std::string> fonts = fonts_fragment(a, run, run_template, eff, keep);
  std::optional<std::string> link;
  // A link belongs to characters, so the properties of a paragraph's end get none.
  if (tag == "rPr" && run.link) {
    std::string written = write_hyperlink(prefixes, *run.link);
    if (!written.empty()) link = std::move(written);
  }

  // The characters' own underline, hover link, direction and extensions.
  std::optional<std::string> underline;
  std::optional<std::string> tail;
  if (keep) {
    for (const KeptChild& child : keep->own) {
      // Split in two because underline children come before the fonts and the others after the
      // link. Several children of one group are joined in source order.
      std::optional<std::string>& part = name_in(child.name, {"uLnTx", "uLn", "uFillTx", "uFill"}) ? underline : tail;
      part = part.value_or("") + child.markup;
    }
  }

  std::string children;
  for (const KeptChild& child : run_template.children) {
    const std::string_view name = child.name;
    if (name == "hlinkClick" || name == "highlight" || is_character_child(name)) continue;
    // The outline is the one child that precedes the fill. Template children ln, effectLst, latin
    // therefore give ln, the fill, effectLst, then highlight, underline and fonts.
    if (name != "ln") flush(fill, children);
    // The first font child marks the place for all the fonts. Later ones find the fragments
    // already flushed and are dropped.
    if (name_in(name, {"latin", "ea", "cs", "sym"})) {
      flush(highlight, children);
      flush(underline, children);
      flush(fonts, children);
      continue;
    }
    if (has_fill && is_fill_child(name)) continue;
    children += child.markup;
  }
  // Writes whatever the loop found no place for, such as the fonts when the template has no font
  // child. The order of these calls is the schema's order.
  flush(fill, children);
  flush(highlight, children);
  flush(underline, children);
  flush(fonts, children);
  flush(link, children);
  flush(tail, children);

  if (attributes.empty() && children.empty()) return {};
  if (children.empty()) return "<" + a + std::string(tag) + attributes + "/>";
  return "<" + a + std::string(tag) + attributes + ">" + children + "</" + a + std::string(tag) + ">";
}

}  // namespace slides::pptx::markup
