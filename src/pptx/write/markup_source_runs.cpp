/*
 * Measures a source text body in character positions and turns what stood at a position into run
 * properties for newly written text. source_run_positions fills four parallel lists, one entry per
 * paragraph break, line break and character; source_break_positions makes a walk of its own that
 * has to count the same way. font_children_per_run looks such positions up for the new runs, and
 * run_props_texts turns the resulting keeps into rPr text. Functions that take `source` cut markup
 * out of it by node offsets, so the nodes must have been parsed from that same text.
 */
#include "pptx/write/markup_source_runs.h"

#include <algorithm>

#include "base/fatal.h"
#include "base/utf8.h"
#include "opc/xml_lookup.h"
#include "pptx/markup/markup_patch.h"
#include "pptx/markup/markup_text.h"
#include "pptx/write/markup_paragraph.h"

namespace slides::pptx::markup {

namespace {

opc::XmlNode run_properties(opc::XmlNode run) { return opc::find_child(run, uri::kDrawingML, "rPr"); }

// A run or field without a t element reads as the empty string, so it takes up no position in the
// walks below.
std::string text_of(opc::XmlNode run) {
  return opc::element_text(opc::find_child(run, uri::kDrawingML, "t")).value_or(std::string());
}

// Compares the stored local name alone, without a namespace, and leaves the remaining children in
// their order.
template <class Pred>
void remove_children(std::vector<KeptChild>& children, Pred pred) {
  std::erase_if(children, [&](const KeptChild& c) { return pred(c.name); });
}

}  // namespace

TemplateRunProperties template_run_properties(opc::XmlNode body) {
  for (opc::XmlNode node : body.descendants()) {
    if (!is_drawingml(node, "r")) continue;
    if (opc::XmlNode props = run_properties(node)) return {props, true};
    // Later runs are not asked: with two runs of which only the second has an rPr, the result
    // still comes from the endParaRPr.
    break;
  }
  std::vector<opc::XmlNode> paragraphs = source_paragraphs(body);
  if (paragraphs.empty()) return {};
  // The node is null when the first paragraph has no endParaRPr, so a caller has to test it even
  // for a body that has paragraphs.
  return {opc::find_child(paragraphs.front(), uri::kDrawingML, "endParaRPr"), false};
}

std::vector<KeptChild> collect_font_children(std::string_view source, opc::XmlNode properties) {
  std::vector<KeptChild> out;
  for (opc::XmlNode child : properties.element_children()) {
    if (!is_font_element(child)) continue;
    out.push_back({std::string(child.local_name()), std::string(source.substr(child.start(), child.end() - child.start()))});
  }
  return out;
}

void repeat_per_character(std::string_view text, const std::vector<KeptChild>& fonts, FontPositions& out) {
  // Counts characters, not bytes: "aé" takes three bytes in UTF-8 but adds two entries. An empty
  // text adds none.
  for (size_t n = scalar_count(text); n > 0; --n) out.push_back(fonts);
}

namespace {

// The children of run properties that belong to their characters.
std::vector<KeptChild> collect_character_children(std::string_view source, opc::XmlNode properties) {
  std::vector<KeptChild> out;
  for (opc::XmlNode child : properties.element_children()) {
    // The second test passes the child's own name, so it only adds the namespace check: an element
    // of the right name from an extension namespace is left out.
    if (!is_character_child(child.local_name()) || !is_drawingml(child, child.local_name())) continue;
    out.push_back({std::string(child.local_name()), std::string(source.substr(child.start(), child.end() - child.start()))});
  }
  return out;
}

}  // namespace

// Example: a first paragraph with the run "ab", an a:br and the run "c", then a second with the
// run "d", gives six entries: a at 0, b at 1, the a:br at 2, c at 3, the paragraph break at 4 and
// d at 5.
SourceRunPositions source_run_positions(std::string_view source, opc::XmlNode body) {
  SourceRunPositions out;
  // The run properties that stand at the next position, or, for a run or a
  // field, at one position per character of `text`.
  const auto add = [&](opc::XmlNode properties, std::optional<std::string_view> text) {
    std::vector<KeptChild> fonts = collect_font_children(source, properties);
    std::vector<KeptChild> own = collect_character_children(source, properties);
    std::string written =
        properties ? std::string(source.substr(properties.start(), properties.end() - properties.start())) : std::string();
    // No text means exactly one position, while an empty text means none at all, which is why the
    // parameter is optional rather than an empty view.
    if (!text) {
      out.fonts.push_back(std::move(fonts));
      out.own.push_back(std::move(own));
      out.properties.push_back(std::move(written));
      out.nodes.push_back(properties);
      return;
    }
    // The four lists must grow by the same count here, since one position indexes all of them.
    repeat_per_character(*text, fonts, out.fonts);
    repeat_per_character(*text, own, out.own);
    const size_t count = scalar_count(*text);
    out.properties.insert(out.properties.end(), count, written);
    out.nodes.insert(out.nodes.end(), count, properties);
  };
  // A break is recorded on reaching the paragraph after it, so n paragraphs give n - 1 breaks and
  // the last paragraph's endParaRPr gets no position.
  opc::XmlNode previous;
  for (opc::XmlNode paragraph : source_paragraphs(body)) {
    if (previous) {
      const opc::XmlNode end = opc::find_child(previous, uri::kDrawingML, "endParaRPr");
      // With nothing recorded yet, as after an empty first paragraph, there is no entry to copy.
      // The null node is then added as an entry without properties, which keeps back() below off
      // an empty list.
      if (end || out.fonts.empty()) {
        add(end, std::nullopt);
      } else {
        // A paragraph end stating nothing reads as a copy of the run before
        // it: its break stands in for that run's characters.
        out.fonts.push_back(out.fonts.back());
        out.own.push_back(out.own.back());
        // It states nothing as it stands; what it shows is what that run's
        // properties state, written anew from them where it changed.
        out.properties.emplace_back();
        out.nodes.push_back(out.nodes.back());
      }
    }
    previous = paragraph;
    for (opc::XmlNode child : paragraph.element_children()) {
      if (is_drawingml(child, "br")) {
        add(run_properties(child), std::nullopt);
      } else if (is_drawingml(child, "r") || is_drawingml(child, "fld")) {
        add(run_properties(child), text_of(child));
      }
    }
  }
  return out;
}

FontPositions source_font_positions(std::string_view source, opc::XmlNode body) {
  return source_run_positions(source, body).fonts;
}

namespace {

// Whether run properties (or none) state no size, typeface or fill.
bool states_no_look(opc::XmlNode properties) {
  if (!properties) return true;
  if (properties.attribute("sz")) return false;
  for (opc::XmlNode child : properties.element_children()) {
    if (child.namespace_uri() != uri::kDrawingML) continue;
    // Of the typeface elements only latin counts, so a run stating just ea, cs or sym still passes
    // as having no look. An explicit noFill does count as a look.
    if (name_in(child.local_name(), {"latin", "solidFill", "gradFill", "noFill", "blipFill", "pattFill", "grpFill"})) {
      return false;
    }
  }
  return true;
}

}  // namespace

BreakPositions source_break_positions(std::string_view source, opc::XmlNode body, BreakPositions* empties_before) {
  BreakPositions out;
  if (empties_before != nullptr) empties_before->clear();
  // Adds positions holding none, and keeps the second list at the same length so that one index
  // serves both.
  const auto advance = [&](size_t count) {
    out.resize(out.size() + count);
    if (empties_before != nullptr) empties_before->resize(out.size());
  };
  bool first = true;
  for (opc::XmlNode paragraph : source_paragraphs(body)) {
    if (!first) advance(1);
    first = false;
    // Declared per paragraph, so empty runs at the end of one paragraph are not credited to an
    // a:br in the next.
    std::string empties;
    for (opc::XmlNode child : paragraph.element_children()) {
      if (is_drawingml(child, "br")) {
        advance(1);
        // advance(1) has just made the last entry the position of this a:br, so back() is the
        // place to fill in both lists.
        out.back() = std::string(source.substr(child.start(), child.end() - child.start()));
        if (empties_before != nullptr && !empties.empty()) empties_before->back() = std::move(empties);
        empties.clear();
      } else if (is_drawingml(child, "r") || is_drawingml(child, "fld")) {
        const std::string text = text_of(child);
        if (empties_before != nullptr && is_drawingml(child, "r") && text.empty() &&
            states_no_look(run_properties(child))) {
          empties += source.substr(child.start(), child.end() - child.start());
        } else {
          // A run with text or a look, or a field, cuts the chain: in empty run, "x", empty run,
          // a:br, just the second empty run is recorded.
          empties.clear();
        }
        advance(scalar_count(text));
      }
    }
  }
  return out;
}

std::vector<std::optional<RunKeep>> font_children_per_run(std::span<const RunSourcePosition> items,
                                                          const FontPositions& positions,
                                                          const FontPositions& own) {
  // `own` is used only when it has as many entries as `positions`; left at its default, it gives
  // keeps without character children.
  const bool with_own = own.size() == positions.size();
  std::vector<std::optional<RunKeep>> out;
  out.reserve(items.size());
  for (const RunSourcePosition& item : items) {
    // Tested before the position is looked at, because the position of such an item means nothing
    // and may lie outside the list.
    if (item.keep[0] == kNoSourcePosition) {
      out.emplace_back();
      continue;
    }
    if (item.position >= positions.size()) fatal("позиция исходного текста вне списка");
    // Example: keep {1, 0, 1} marks the latin and cs fonts as unchanged and the ea font as
    // changed. The font children are copied whole either way.
    out.push_back(RunKeep{positions[item.position], item.keep[0] == 1, item.keep[1] == 1, item.keep[2] == 1,
                          with_own ? own[item.position] : std::vector<KeptChild>{}});
  }
  return out;
}

std::vector<std::optional<std::string>> run_props_texts(std::span<const std::optional<RunKeep>> entries, bool rewrite,
                                                        const MarkupPrefixes& prefixes, const RunTemplate& run_template,
                                                        std::string_view source, opc::XmlNode template_properties) {
  std::vector<std::optional<std::string>> out;
  out.reserve(entries.size());
  for (const std::optional<RunKeep>& entry : entries) {
    if (!entry) {
      out.emplace_back();
    } else if (entry->shown) {
      // Properties to be shown as they are win over `rewrite`, so this test has to come before it.
      out.push_back(retagged_run_props(*entry->shown, "rPr"));
    } else if (rewrite) {
      // The run passed is an empty one, so it states no formatting of its own beside the template
      // and the entry.
      out.push_back(write_run_props(prefixes, model::TextRun{}, run_template, "rPr", &*entry));
    } else {
      // This branch uses the entry's fonts alone; its flags and character children play no part.
      // The fonts are joined in their source order.
      std::string fonts;
      for (const KeptChild& font : entry->fonts) fonts += font.markup;
      // The character spacing and baseline are looks of runs, which a text
      // written without them does not show.
      static constexpr std::string_view kRunOnly[] = {"spc", "baseline"};
      out.push_back(patch_font_children(source, template_properties, fonts, kRunOnly));
    }
  }
  return out;
}

void remove_size_attribute(std::vector<KeptAttribute>& attributes) {
  std::erase_if(attributes, [](const KeptAttribute& a) { return a.name == "sz"; });
}

bool remove_flag_attributes(std::vector<KeptAttribute>& attributes, const RunFlags& flags) {
  // With no flag chosen nothing matches and the result is false.
  return std::erase_if(attributes, [&](const KeptAttribute& a) {
           return (flags.bold && a.name == "b") || (flags.italic && a.name == "i") || (flags.caps && a.name == "cap");
         }) > 0;
}

void remove_replaced_run_children(std::vector<KeptChild>& children, bool color_given, bool font_given) {
  if (color_given) remove_fill_entries(children);
  // The ea, cs and sym children stay, because the font given replaces the latin typeface alone.
  if (font_given) remove_children(children, [](std::string_view name) { return name == "latin"; });
}

void remove_fill_entries(std::vector<KeptChild>& children) {
  remove_children(children, [](std::string_view name) { return is_fill_child(name); });
}

void remove_ln_entries(std::vector<KeptChild>& children) {
  remove_children(children, [](std::string_view name) { return name == "ln"; });
}

void remove_effect_list_entries(std::vector<KeptChild>& children) {
  remove_children(children, [](std::string_view name) { return name == "effectLst"; });
}

std::vector<opc::XmlNode> autofit_children(opc::XmlNode body_properties) {
  std::vector<opc::XmlNode> out;
  for (opc::XmlNode child : body_properties.element_children()) {
    if (is_drawingml(child, "normAutofit") || is_drawingml(child, "noAutofit") || is_drawingml(child, "spAutoFit")) {
      out.push_back(child);
    }
  }
  return out;
}

std::vector<CharacterFont> character_fonts(std::span<const model::TextRun> runs,
                                           const std::optional<std::string>& default_latin) {
  std::vector<CharacterFont> out;
  for (const model::TextRun& run : runs) {
    std::optional<std::string> latin = default_latin;
    // A theme font wins over a font name set on the same run, and either one wins over the
    // default.
    if (run.fontTheme) {
      latin = *run.fontTheme == model::ThemeFontSlot::Major ? "+mj-lt" : "+mn-lt";
    } else if (run.font) {
      latin = run.font;
    }
    // decode_at moves `pos` past the character it reads, which is why the loop has no step of its
    // own. The text "aé" gives two entries with the same fonts.
    for (size_t pos = 0; pos < run.text.size();) {
      out.push_back({utf8::decode_at(run.text, pos), latin, run.eastAsianFont.as_optional(), run.complexFont.as_optional()});
    }
  }
  return out;
}

}  // namespace slides::pptx::markup
