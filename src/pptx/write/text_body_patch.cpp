#include "pptx/write/text_body_patch.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "document/paragraph_formats.h"
#include "document/text_runs.h"
#include "drawingml/character.h"
#include "opc/xml_lookup.h"
#include "pptx/markup/markup_body.h"
#include "pptx/markup/markup_lists.h"
#include "pptx/markup/markup_patch.h"
#include "pptx/markup/markup_run.h"
#include "pptx/markup/markup_source.h"
#include "pptx/markup/markup_text.h"
#include "pptx/read/run_props.h"
#include "pptx/write/body_change.h"
#include "pptx/write/body_properties_patch.h"
#include "pptx/write/markup_paragraph.h"
#include "pptx/write/markup_run_template.h"
#include "pptx/write/markup_shapes.h"
#include "pptx/write/markup_source_runs.h"
#include "pptx/read/level_looks.h"
#include "pptx/read/text_style.h"
#include "pptx/write/run_patch.h"

namespace slides::pptx {

namespace {

using markup::uri::kDrawingML;
using markup::uri::kPresentationML;

std::string text_of(std::string_view source, opc::XmlNode node) {
  return std::string(source.substr(node.start(), node.end() - node.start()));
}

std::string anchor_attribute(const markup::TextBodyChange& change) {
  if (!change.anchor || !*change.anchor) return {};
  return " anchor=\"" + opc::escape_xml(**change.anchor) + "\"";
}

// The body properties of a text body the markup gains: where the body does
// not change, the text states none of them and keeps showing what it inherits.
std::string new_body_properties(const markup::MarkupPrefixes& nested, const markup::TextBodyChange& change) {
  const std::optional<model::TextBody>& own = change.body ? change.body : change.inheritedBody;
  return markup::write_body_pr(nested, "", anchor_attribute(change), own, false, change.inheritedBody);
}

// The element's source text with its algn set (or removed).
std::string with_align(std::string_view source, opc::XmlNode ppr, const std::optional<std::string>& align) {
  opc::XmlPatch patch(source);
  markup::patch_attribute(patch, ppr, "algn", align);
  return opc::render_patch_range(patch, ppr.start(), ppr.end());
}

// A source pPr as it stands (the empty text for none), its algn following the
// override where there is one.
std::string kept_paragraph_props(std::string_view source, const markup::MarkupPrefixes& nested, opc::XmlNode props,
                                 const markup::AlignOverride& align) {
  if (!align) return props ? text_of(source, props) : std::string();
  if (props) return with_align(source, props, *align);
  if (!*align) return {};
  return "<" + nested.a + "pPr algn=\"" + opc::escape_xml(**align) + "\"/>";
}

// The declarations of `pending` that the opening tag does not make itself.
std::string missing_declarations(std::string_view open_tag, std::string_view pending) {
  std::string out;
  size_t at = 0;
  while (at < pending.size()) {
    size_t next = pending.find(" xmlns:", at + 1);
    if (next == std::string_view::npos) next = pending.size();
    const std::string_view declaration = pending.substr(at, next - at);
    const std::string_view name = declaration.substr(0, declaration.find('=') + 1);  // " xmlns:a="
    if (open_tag.find(name) == std::string_view::npos) out += declaration;
    at = next;
  }
  return out;
}

// Whether the runs of a text body differ among themselves in size, latin
// typeface and fill colour, and in bold, italic, underline or caps.
struct RunsVary {
  bool size = false;
  bool font = false;
  bool color = false;
  bool flags = false;
};
RunsVary runs_vary(opc::XmlNode body) {
  const std::vector<drawingml::CharacterProperties> runs = drawingml::collect_run_properties(body);
  RunsVary out;
  for (size_t i = 1; i < runs.size(); ++i) {
    const drawingml::CharacterProperties& run = runs[i];
    const drawingml::CharacterProperties& first = runs[0];
    out.size = out.size || run.size != first.size;
    out.font = out.font || run.latin != first.latin;
    out.color = out.color || run.color != first.color || run.fill_none != first.fill_none;
    out.flags = out.flags || run.bold != first.bold || run.italic != first.italic || run.underline != first.underline ||
                run.underline_style != first.underline_style || run.cap != first.cap;
  }
  return out;
}

std::string size_value(double size) { return markup::i64_to_string(markup::nearest(size * 100.0)); }

// The kept size attribute's value when it is not the style's size.
std::optional<std::string> replaced_size(const std::vector<markup::KeptAttribute>& attributes, double size) {
  for (const markup::KeptAttribute& attribute : attributes) {
    if (attribute.name == "sz" && attribute.value != size_value(size)) return attribute.value;
  }
  return std::nullopt;
}

bool names_latin(const std::vector<markup::KeptChild>& children) {
  return std::any_of(children.begin(), children.end(), [](const markup::KeptChild& child) { return child.name == "latin"; });
}

bool states_size(const std::vector<markup::KeptAttribute>& attributes) {
  return std::any_of(attributes.begin(), attributes.end(),
                     [](const markup::KeptAttribute& attribute) { return attribute.name == "sz"; });
}

// A paragraph end's properties that state no size, with the size after their
// other attributes; an empty text or one that states it already stays.
std::string with_size(std::string end, double size) {
  if (end.empty() || end.find(" sz=\"") != std::string::npos) return end;
  size_t at = end.find('>');
  if (at == std::string::npos) return end;
  if (at > 0 && end[at - 1] == '/') --at;
  end.insert(at, " sz=\"" + size_value(size) + "\"");
  return end;
}

// The latin typeface named in a kept child's text, as written.
std::optional<std::string> written_typeface(std::string_view markup_text) {
  static constexpr std::string_view kOpening = "typeface=\"";
  const size_t at = markup_text.find(kOpening);
  if (at == std::string_view::npos) return std::nullopt;
  const size_t start = at + kOpening.size();
  const size_t end = markup_text.find('"', start);
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(markup_text.substr(start, end - start));
}

struct TypefaceChange {
  std::string old_typeface;
  std::string new_typeface;  // escaped
};

// The style's font family put into the template's kept latin child, unless
// that child is a theme font reference naming it.
std::optional<TypefaceChange> replace_typeface(markup::RunTemplate& run_template, const model::TextStyle& style,
                                               const model::ThemeFonts* fonts) {
  const std::string family = opc::escape_xml(style.fontFamily);
  for (markup::KeptChild& child : run_template.children) {
    if (child.name != "latin") continue;
    std::optional<std::string> old = written_typeface(child.markup);
    if (!old) continue;
    if (*old == family) continue;
    // A theme font reference, read as the reader reads it.
    if (fonts != nullptr && old->starts_with('+') && pptx::resolve_typeface(*fonts, *old) == style.fontFamily) continue;
    const size_t name_at = child.markup.find("latin");
    const std::string prefix = child.markup.substr(1, name_at == std::string::npos ? 0 : name_at - 1);
    child.markup = "<" + prefix + "latin typeface=\"" + family + "\"/>";
    return TypefaceChange{std::move(*old), family};
  }
  return std::nullopt;
}

void replace_all(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// Per model line of a source body, the pPr of the paragraph that holds it
// (the null node when it has none): a paragraph with n line breaks holds
// n + 1 lines.
std::vector<opc::XmlNode> source_line_props(opc::XmlNode body) {
  std::vector<opc::XmlNode> out;
  for (opc::XmlNode paragraph : markup::source_paragraphs(body)) {
    const opc::XmlNode props = opc::find_child(paragraph, kDrawingML, "pPr");
    out.push_back(props);
    for (opc::XmlNode child : paragraph.element_children()) {
      if (markup::is_drawingml(child, "br")) out.push_back(props);
    }
  }
  return out;
}

// Per line of the new text, the pPr of the source paragraph that holds the old
// line it keeps its paragraph properties from; none when the source's lines
// are not the old text's. Where the characters stand where the edits put
// them, a line that follows a line break the source holds goes on the
// paragraph of the line before it, as the model carries it: the text after
// the break may have been joined to it from another paragraph.
std::optional<std::vector<opc::XmlNode>> carried_line_props(std::span<const opc::XmlNode> props,
                                                            const CharacterAlignment& alignment,
                                                            std::string_view text, std::string_view source,
                                                            opc::XmlNode body) {
  if (props.size() != alignment.old_lines || alignment.lines.size() != document::paragraph_count(text)) {
    return std::nullopt;
  }
  std::vector<opc::XmlNode> out;
  out.reserve(alignment.lines.size());
  for (size_t line : alignment.lines) {
    if (line >= props.size()) return std::nullopt;
    out.push_back(props[line]);
  }
  if (!alignment.from_origins) return out;
  const markup::BreakPositions breaks = markup::source_break_positions(source, body);
  if (breaks.size() != alignment.old_count) return out;
  size_t line = 0;
  size_t index = 0;
  for (size_t at = 0; at < text.size() && index < alignment.characters.size(); ++index) {
    if (utf8::decode_at(text, at) != U'\n') continue;
    ++line;
    const markup::RunSourcePosition& item = alignment.characters[index];
    if (item.keep[0] == markup::kNoSourcePosition || item.position >= breaks.size()) continue;
    if (breaks[item.position] && line < out.size()) out[line] = out[line - 1];
  }
  return out;
}

bool has_drawingml_child(opc::XmlNode node, std::string_view local) {
  return static_cast<bool>(opc::find_child(node, kDrawingML, local));
}

// Whether the text has characters but no letters: line feeds alone, no field.
bool is_letterless(const BodyText& text) {
  return !text.text.empty() && document::only_line_feeds(text.text) &&
         std::none_of(text.runs.begin(), text.runs.end(), [](const model::TextRun& run) { return run.field.has_value(); });
}

// An empty text, or one of empty paragraphs alone, whose style colour
// changed states it in its last paragraph end, where a read takes it from.
bool states_end_color(const BodyText& text) {
  if (!text.endColor || !text.style) return false;
  if (text.text.empty()) return text.runs.empty();
  return is_letterless(text) && std::none_of(text.runs.begin(), text.runs.end(), [](const model::TextRun& run) {
           return run.color.has_value() || run.colorTheme.has_value();
         });
}

// The paragraph end's properties as a template (none where `end` is null);
// with `look_dropped`, none of its own but a language, which is then the one a
// run of no language of its own reads as.
markup::RunTemplate end_template(std::string_view source, opc::XmlNode end, bool look_dropped) {
  markup::RunTemplate own;
  if (!end) return own;
  own.attributes = markup::collect_original_attributes(end);
  if (look_dropped) {
    std::erase_if(own.attributes, [](const markup::KeptAttribute& a) { return a.name != "lang"; });
    for (markup::KeptAttribute& a : own.attributes) a.value = std::string(kRunDefaultLanguage);
    return own;
  }
  own.children = markup::collect_source_children(source, end);
  return own;
}

std::string end_markup(const markup::MarkupPrefixes& nested, const markup::RunTemplate& own) {
  std::string out = markup::write_run_props(nested, model::TextRun{}, own, "endParaRPr", nullptr);
  return out.empty() ? "<" + nested.a + "endParaRPr/>" : out;
}

// The paragraph end's properties with the style's colour in place of a fill
// of their own.
std::string end_with_style_color(const markup::MarkupPrefixes& nested, markup::RunTemplate own,
                                 const model::TextStyle& style) {
  return end_markup(nested, markup::restyle_run_template(std::move(own), false, false, true, &style));
}

// Whether the template run properties or a character of the source text has
// children that belong to its own characters (an underline colour, a hover
// link): the text is then written through the run writer, which gives each
// character its own.
bool has_character_children(opc::XmlNode run_properties, std::span<const std::optional<markup::RunKeep>> keeps) {
  for (opc::XmlNode child : run_properties.element_children()) {
    if (markup::is_character_child(child.local_name()) && child.has_name(kDrawingML, child.local_name())) return true;
  }
  return std::any_of(keeps.begin(), keeps.end(), [](const auto& keep) { return keep && !keep->own.empty(); });
}

// The source's run properties as a text written without runs takes them: the
// character spacing and baseline they state are looks of runs only, which
// such a text does not show (a line break before the first run, stating
// neither, gave the text its look), so their attributes are left out.
std::string without_run_only_looks(std::string_view source, opc::XmlNode run_properties) {
  opc::XmlPatch own(source);
  markup::patch_attribute(own, run_properties, "spc", std::nullopt);
  markup::patch_attribute(own, run_properties, "baseline", std::nullopt);
  return opc::render_patch_range(own, run_properties.start(), run_properties.end());
}

// The paragraph end's markup (one element) stating `language`, or no
// language where it is none: a text emptied whole keeps its first run's look
// for what is typed into it next, and a read of a text without letters takes
// that look, language and all, from its paragraph end.
std::string with_language(std::string end, std::optional<std::string_view> language) {
  const size_t tag_end = end.find('>');
  if (tag_end == std::string::npos) return end;
  static constexpr std::string_view kOpening = " lang=\"";
  const size_t at = end.substr(0, tag_end).find(kOpening);
  if (at != std::string::npos) {
    const size_t close = end.find('"', at + kOpening.size());
    if (close == std::string::npos || close > tag_end) return end;
    if (language) return end.replace(at + kOpening.size(), close - at - kOpening.size(), opc::escape_xml(*language));
    return end.erase(at, close + 1 - at);
  }
  if (!language) return end;
  const size_t name_end = end.find_first_of(" />", 1);
  if (name_end == std::string::npos) return end;
  return end.insert(name_end, std::string(kOpening) + opc::escape_xml(*language) + "\"");
}

// Whether the markup is a paragraph end's properties (a:endParaRPr, under
// whatever prefix).
bool is_paragraph_end_markup(std::string_view markup_text) {
  if (markup_text.size() < 2 || markup_text.front() != '<') return false;
  const size_t name_end = markup_text.find_first_of(" />", 1);
  if (name_end == std::string_view::npos) return false;
  std::string_view name = markup_text.substr(1, name_end - 1);
  if (const size_t colon = name.find(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
  return name == "endParaRPr";
}

// The change with each paragraph left to the alignment it inherits stating
// that alignment, where the body's own list style gives its first level
// another one: a read takes that level's alignment in place of the binding's.
markup::TextBodyChange with_own_list_align(markup::TextBodyChange change, opc::XmlNode body) {
  if (!change.align || !change.inheritedAlign) return change;
  const opc::XmlNode level1 = opc::find_child(opc::find_child(body, kDrawingML, "lstStyle"), kDrawingML, "lvl1pPr");
  const std::optional<std::string_view> own = level1.attribute("algn");
  if (!own || *own == *change.inheritedAlign) return change;
  markup::AlignTokens& tokens = *change.align;
  if (tokens.empty()) tokens.emplace_back();
  for (size_t i = 0; i < tokens.size(); ++i) {
    const bool by_level = i < change.alignByLevel.size() && change.alignByLevel[i];
    if (!tokens[i] && !by_level) tokens[i] = *change.inheritedAlign;
  }
  return change;
}

// The change with each paragraph whose alignment the edit left (alignKept)
// stating the algn its markup states, or none where it states none; a line
// of a paragraph broken into several takes its paragraph's.
markup::TextBodyChange with_kept_aligns(markup::TextBodyChange change, opc::XmlNode body) {
  if (!change.align || change.alignKept.empty() || !body) return change;
  markup::AlignTokens& tokens = *change.align;
  size_t line = 0;
  for (opc::XmlNode p : markup::source_paragraphs(body)) {
    size_t lines = 1;
    for (opc::XmlNode child : p.element_children()) lines += child.has_name(kDrawingML, "br") ? 1 : 0;
    const std::optional<std::string_view> own = opc::find_child(p, kDrawingML, "pPr").attribute("algn");
    for (size_t i = 0; i < lines; ++i, ++line) {
      if (line >= tokens.size() || line >= change.alignKept.size()) return change;
      if (!change.alignKept[line]) continue;
      tokens[line] = own ? std::optional<std::string>(std::string(*own)) : std::nullopt;
    }
  }
  return change;
}

// The change with each line of a changed text that stands on an old line
// whose alignment the edit left (alignWas against alignNow) stating the algn
// of the source paragraph it keeps its properties from, or none where that
// states none: as with_kept_aligns does for an unchanged text, with the lines
// paired by the edit's own record rather than by their places.
markup::TextBodyChange with_carried_aligns(markup::TextBodyChange change, opc::XmlNode body, std::string_view source,
                                           std::string_view text, const CharacterAlignment& alignment) {
  if (!change.align || change.alignWas.empty() || !body || !alignment.from_origins) return change;
  markup::AlignTokens& tokens = *change.align;
  if (tokens.size() != change.alignNow.size() || alignment.lines.size() != change.alignNow.size()) return change;
  const std::vector<opc::XmlNode> props = source_line_props(body);
  if (props.size() != change.alignWas.size()) return change;
  const std::optional<std::vector<opc::XmlNode>> carried = carried_line_props(props, alignment, text, source, body);
  if (!carried || carried->size() != tokens.size()) return change;
  for (size_t line = 0; line < tokens.size(); ++line) {
    const size_t old = alignment.lines[line];
    if (old >= change.alignWas.size() || change.alignWas[old] != change.alignNow[line]) continue;
    const std::optional<std::string_view> own = (*carried)[line].attribute("algn");
    tokens[line] = own ? std::optional<std::string>(std::string(*own)) : std::nullopt;
  }
  return change;
}

// Whether what the edit left alone may stay as it stands: not where an
// empty text states its colour anew or the text loses its own list style or
// its paragraph end's look.
bool keeps_untouched(const BodyText& text) {
  return (text.keepUntouched || (text.redraw != nullptr && text.style != nullptr)) && !text.endColor &&
         !text.endLookDropped && !text.listDropped;
}

// The paragraphs of an existing text body written from the model.
struct ParagraphsWriter {
  std::string_view source;
  const markup::MarkupPrefixes& nested;
  opc::XmlNode body;
  const BodyText& text;
  const markup::TextBodyChange& change;
  const CharacterAlignment& alignment;

  // Each new line keeps the pPr of the source line it was carried over from
  // (a line the source lacks, that of the first), with what the model holds
  // written over it.
  std::vector<std::string> paragraph_props() const {
    const std::vector<opc::XmlNode> props = source_line_props(body);
    const opc::XmlNode first = props.empty() ? opc::XmlNode() : props.front();
    const std::optional<std::vector<opc::XmlNode>> carried =
        carried_line_props(props, alignment, text.text, source, body);
    const std::span<const opc::XmlNode> sources = carried ? std::span<const opc::XmlNode>(*carried) : props;
    if (!text.formats) {
      if (!carried) return {kept_paragraph_props(source, nested, first, markup::align_override_at(change.align, 0))};
      std::vector<std::string> out;
      out.reserve(sources.size());
      for (size_t i = 0; i < sources.size(); ++i) {
        out.push_back(kept_paragraph_props(source, nested, sources[i], markup::align_override_at(change.align, i)));
      }
      return out;
    }
    const std::vector<model::ParagraphFormat> given(text.formats->begin(), text.formats->end());
    return markup::patched_paragraph_props(nested, document::paragraph_formats_for_text(text.text, given), sources,
                                           first, change.align, source, change.rightToLeft);
  }

  opc::XmlNode end_node() const {
    const std::vector<opc::XmlNode> paragraphs = markup::source_paragraphs(body);
    return paragraphs.empty() ? opc::XmlNode() : opc::find_child(paragraphs.back(), kDrawingML, "endParaRPr");
  }

  // The paragraphs written, one text each, and the pPr texts of the lines.
  struct Written {
    std::vector<std::string> paragraphs;
    std::vector<std::string> ppr;
    // Per character, the line break kept in place of a line feed.
    std::vector<std::optional<std::string>> breaks;
    // Per character, whether it shows its source run properties as they
    // stand (empty where no character was matched to the source).
    std::vector<bool> unchanged;
  };

  Written write() const {
    const std::vector<std::string> ppr = paragraph_props();
    const markup::TemplateRunProperties found = markup::template_run_properties(body);
    const opc::XmlNode run_properties = found.from_run ? found.node : opc::XmlNode();

    markup::RunTemplate run_template;
    run_template.attributes = markup::collect_original_attributes(found.node);
    run_template.children = markup::collect_source_children(source, found.node);
    RunsVary vary{true, true, true, true};
    // The first run's properties stand for the whole text only where every
    // source run shares them; else the text is written from the style.
    const bool measured = text.style && run_properties;
    if (measured) vary = runs_vary(body);
    const bool mixed = measured && (vary.size || vary.font || vary.color || vary.flags);
    // One size shared by every source run that is no longer the style's goes with it.
    const std::optional<std::string> old_size =
        text.style && !vary.size ? replaced_size(run_template.attributes, text.style->fontSize) : std::nullopt;
    if (old_size) vary.size = true;
    // A size the source leaves to the layout, which now gives another, is stated.
    const bool new_size = text.style && change.size && !vary.size && !states_size(run_template.attributes);
    if (new_size) vary.size = true;
    // So is a typeface that the source leaves to the layout.
    const bool unnamed_font = text.style && change.font && !names_latin(run_template.children);
    const bool new_font = unnamed_font && !vary.font;
    if (new_font) vary.font = true;
    run_template = markup::restyle_run_template(std::move(run_template), vary.size, vary.font, vary.color, text.style);
    // The runs say what there is to say of bold, italic and capitals where the
    // source runs' own setting of them gives way.
    const bool flags = markup::remove_flag_attributes(run_template.attributes, text.restated);
    // An outline the binding draws as the style shows it stays the
    // binding's where the source runs state none of their own.
    const bool outline_left =
        text.outlineInherited && std::none_of(run_template.children.begin(), run_template.children.end(),
                                              [](const markup::KeptChild& child) { return child.name == "ln"; });
    if (!outline_left) {
      run_template = markup::apply_text_outline(std::move(run_template), nested, text.style, text.cancelOutline);
    }
    run_template = markup::apply_text_effects(std::move(run_template), nested, text.style);
    run_template = markup::apply_text_fill(std::move(run_template), nested, text.style);
    std::optional<TypefaceChange> typeface;
    // The typeface every source run shares stands for the style's font, also
    // under runs that state other things (a script font, a size) but no
    // Latin font of their own.
    if (text.style) typeface = replace_typeface(run_template, *text.style, text.themeFonts);

    const markup::SourceRunPositions positions = markup::source_run_positions(source, body);
    std::vector<bool> unchanged;
    if (positions.fonts.size() == alignment.old_count) {
      run_template.keeps = markup::font_children_per_run(alignment.characters, positions.fonts, positions.own);
      if (keeps_untouched(text)) unchanged = show_kept_properties(run_template.keeps, positions);
    }
    // A character that named no typeface showed the one now to be stated.
    if (unnamed_font) {
      for (std::optional<markup::RunKeep>& keep : run_template.keeps) {
        if (keep && keep->latin && !names_latin(keep->fonts)) keep->latin = false;
      }
    }

    const std::vector<opc::XmlNode> paragraphs = markup::source_paragraphs(body);
    std::string end;
    if (!paragraphs.empty()) {
      if (opc::XmlNode last_end = opc::find_child(paragraphs.back(), kDrawingML, "endParaRPr")) {
        end = text_of(source, last_end);
      }
    }
    // A text of empty paragraphs keeps the outline of the letters typed into
    // it on its last paragraph end, where a read takes it from.
    const opc::XmlNode last_end = end_node();
    if (text.style && !text.text.empty() && document::only_line_feeds(text.text) &&
        ((text.style->outline && !outline_left) || (last_end && has_drawingml_child(last_end, "ln")))) {
      end = end_markup(nested, markup::apply_text_outline(end_template(source, last_end, false), nested, text.style));
    }
    if (typeface) {
      replace_all(end, "latin typeface=\"" + typeface->old_typeface + "\"",
                  "latin typeface=\"" + typeface->new_typeface + "\"");
    }
    if (old_size) replace_all(end, " sz=\"" + *old_size + "\"", " sz=\"" + size_value(text.style->fontSize) + "\"");
    if (new_size) end = with_size(end, text.style->fontSize);
    if (states_end_color(text)) {
      end = end_with_style_color(nested, end_template(source, end_node(), text.endLookDropped), *text.style);
    } else if (text.endLookDropped) {
      end = end_markup(nested, end_template(source, end_node(), true));
    }
    if (text.text.empty() && run_properties && !end.empty())
      end = with_language(std::move(end), run_properties.attribute("lang"));

    Written out;
    out.unchanged = std::move(unchanged);
    out.breaks = kept_breaks(ppr, run_template);
    if (!text.runs.empty()) {
      out.paragraphs = markup::paragraph_list_from_runs(nested, text.runs, ppr, run_template, end, out.breaks);
    } else {
      out.paragraphs =
          styled_paragraphs(ppr, run_template, run_properties,
                            typeface.has_value() || old_size || new_size || new_font || mixed || flags, end, out.breaks);
    }
    out.ppr = ppr;
    return out;
  }

  // The line of each of the text's first `count` characters (0 for any past
  // its end).
  std::vector<size_t> character_lines(size_t count) const {
    std::vector<size_t> lines = lines_of_characters(text.text);
    lines.resize(count);
    return lines;
  }

  // Per character, the properties (RunField bits) its source run's markup
  // must have written anew to show what the text shows: those that changed
  // where the look around the text is the one the source was read under;
  // where it changed, a size, typeface or colour its source markup does not
  // state, or states otherwise than the text shows it (read under the saved
  // slide's theme and colour map), with the rest that changed.
  std::vector<uint32_t> fields_to_write(const markup::SourceRunPositions& positions) const {
    std::vector<uint32_t> out = alignment.changed_fields;
    if (text.keepUntouched || text.redraw == nullptr) return out;
    const pptx::ReadContextUnder under(*text.redraw->theme, text.redraw->mapping);
    // What each source run's markup states, read once per run.
    std::map<uint32_t, RunPropertiesLook> stated;
    const std::vector<model::TextRun> runs =
        document::runs_of_text(text.text, std::vector<model::TextRun>(text.runs.begin(), text.runs.end()));
    std::vector<size_t> run_of;
    for (size_t r = 0; r < runs.size(); ++r) run_of.insert(run_of.end(), markup::scalar_count(runs[r].text), r);
    const model::TextRun plain;
    const model::TextStyle& style = *text.style;
    // The line of each character, whose level draws what its source leaves unstated.
    const std::vector<size_t> lines = character_lines(out.size());
    // Per character, whether the run the session shows states a colour of its own.
    std::vector<bool> own_color;
    for (const model::TextRun& shown : document::runs_of_text(
             text.text, std::vector<model::TextRun>(text.redraw->shownRuns.begin(), text.redraw->shownRuns.end()))) {
      own_color.insert(own_color.end(), markup::scalar_count(shown.text),
                       shown.color.has_value() || shown.colorTheme.has_value() || shown.fillNone.value_or(false));
    }
    if (own_color.size() != out.size()) own_color.assign(out.size(), true);
    for (size_t index = 0; index < out.size(); ++index) {
      const model::LevelLook* level = lines[index] < text.levelLooks.size() ? &text.levelLooks[lines[index]] : nullptr;
      const markup::RunSourcePosition& item = alignment.characters[index];
      uint32_t& fields = out[index];
      if (item.keep[0] == markup::kNoSourcePosition || item.position >= positions.nodes.size()) continue;
      const opc::XmlNode node = positions.nodes[item.position];
      const uint32_t key = node ? node.index() : UINT32_MAX;
      auto found = stated.find(key);
      if (found == stated.end()) found = stated.emplace(key, run_properties_look(under, node)).first;
      const RunPropertiesLook& own = found->second;
      const model::TextRun& run = run_of.size() == out.size() ? runs[run_of[index]] : plain;
      const SourceRedraw& redraw = *text.redraw;
      // What the source states stays where it shows what the text shows, and
      // is written anew where it does not; what it leaves unstated is stated
      // where the text shows it anew.
      const auto decide = [&](RunField field, bool states, bool shows, bool anew) {
        if (states ? !shows : anew) {
          fields |= field;
        } else {
          fields &= ~field;
        }
      };
      // Left unstated, the source draws what its line inherits on the saved
      // slide: where that is the style's look the run shows, with its theme
      // link, the style's look moving gives no reason to state it.
      const model::LevelLook* inherits =
          lines[index] < redraw.unstated.size() ? &redraw.unstated[lines[index]] : nullptr;
      const bool inherits_size = inherits != nullptr && !run.size && inherits->size == style.fontSize;
      const bool inherits_font = inherits != nullptr && !run.font && inherits->font == style.fontFamily;
      const bool inherits_color =
          inherits != nullptr && !run.color && !run.fillNone.value_or(false) && inherits->color == style.color &&
          pptx::style_color_link(inherits->colorTheme) == pptx::style_color_link(style.colorTheme) &&
          inherits->colorAlpha == run.colorAlpha;
      const bool changed_size = (alignment.changed_fields[index] & kRunSize) != 0;
      const bool changed_font = (alignment.changed_fields[index] & kRunFont) != 0;
      const bool changed_color = (alignment.changed_fields[index] & (kRunColor | kRunFillNone)) != 0;
      // Left unstated, the source shows what its level draws where that is
      // other than the style: where that is what the text shows now, nothing
      // is restated.
      const double shown_size = run.size.value_or(style.fontSize);
      const bool level_size = level != nullptr && level->size && *level->size != style.fontSize &&
                              *level->size == shown_size;
      // A level naming a theme font draws it whether or not the style shows
      // the same typeface.
      const bool level_font = level != nullptr && level->font &&
                              (*level->font != style.fontFamily || level->fontTheme) &&
                              *level->font == run.font.value_or(style.fontFamily) &&
                              (!run.font || !run.fontTheme || run.fontTheme == level->fontTheme);
      decide(kRunSize, own.look.size.has_value(), own.look.size == shown_size,
             !level_size && (changed_size || (!run.size && redraw.size && !inherits_size)));
      decide(kRunFont, own.look.font.has_value(), own.look.font == run.font.value_or(style.fontFamily),
             !level_font && (changed_font || (!run.font && redraw.font && !inherits_font)));
      if (own.filled) {
        // A fill other than a colour stays where the text keeps it, and where
        // only the style's colour moved for a run that shows none of its own:
        // the session shows the style's colour there in place of the fill.
        decide(kRunColor, true, !changed_color || !own_color[index], false);
      } else {
        // A colour stated through a theme colour other than the one the
        // text shows (tx1 with modifiers that give white where it shows
        // tx1) draws the same now but parts from it under another theme.
        // A colour of the run's own without a link is one by value, which the
        // plain text colour tx1 of the same value is not (a style leaves only
        // that link unstated).
        const std::optional<model::ThemeColorRef>& shown_link = run.color ? run.colorTheme : style.colorTheme;
        const bool by_value = run.color && !run.colorTheme;
        decide(kRunColor, own.look.color.has_value(),
               !run.fillNone && own.look.color == run.color.value_or(style.color) &&
                   (by_value ? !own.look.colorTheme
                             : pptx::style_color_link(own.look.colorTheme) == pptx::style_color_link(shown_link)),
               changed_color || (!run.color && redraw.color && !inherits_color));
      }
    }
    return out;
  }

  // Each character that shows the run properties of the source character it
  // stands on, or of a neighbour's in its run (its donor), writes them as they
  // stand; one that stands on a source character and shows other properties
  // writes that character's with what changed written anew. Answers, per
  // character, whether it shows its source run properties as they stand.
  std::vector<bool> show_kept_properties(std::vector<std::optional<markup::RunKeep>>& keeps,
                                         const markup::SourceRunPositions& positions) const {
    const std::vector<std::string>& properties = positions.properties;
    if (alignment.donors.size() != keeps.size() || properties.size() != alignment.old_count ||
        alignment.changed_fields.size() != keeps.size()) {
      return {};
    }
    const std::vector<uint32_t> fields = fields_to_write(positions);
    std::vector<bool> unchanged(keeps.size());
    const std::vector<std::optional<markup::RunKeep>> given = keeps;
    // The run each character is written from, and its line.
    const std::vector<model::TextRun> runs =
        document::runs_of_text(text.text, std::vector<model::TextRun>(text.runs.begin(), text.runs.end()));
    std::vector<size_t> run_of;
    run_of.reserve(keeps.size());
    for (size_t r = 0; r < runs.size(); ++r) run_of.insert(run_of.end(), markup::scalar_count(runs[r].text), r);
    const bool one_run = run_of.size() != keeps.size();
    const model::TextRun plain;
    // A text of line feeds alone draws no letters: what its level draws is not
    // its style, which a read takes from its paragraph ends, so a colour they
    // are given anew is stated there.
    const bool letterless = text.style != nullptr && is_letterless(text);
    // A character standing on a source character shows its markup, with
    // what changed written anew.
    const auto own_shown = [&](size_t i, size_t line) -> std::optional<std::string> {
      if (!given[i] || alignment.characters[i].keep[0] == markup::kNoSourcePosition) return std::nullopt;
      const size_t position = alignment.characters[i].position;
      if (fields[i] == 0) return properties[position];
      if ((fields[i] & (kRunLink | kRunField)) != 0) return std::nullopt;
      const model::TextRun& run = one_run ? plain : runs[run_of[i]];
      const model::LevelLook* level = line < text.levelLooks.size() ? &text.levelLooks[line] : nullptr;
      // Where the look around the text changed, what the source does not
      // state as the text shows it is stated.
      const bool stated = !text.keepUntouched && text.redraw != nullptr;
      RunLookToWrite look{&run, text.style, stated ? nullptr : level, stated};
      if (stated) {
        look.fonts = &text.redraw->theme->fonts;
        look.styleFontTheme = text.redraw->fontTheme;
      }
      look.stateInk = letterless;
      return patch_run_properties(source, positions.nodes[position], nested, fields[i], look, "rPr");
    };
    const std::vector<size_t> lines = character_lines(keeps.size());
    // Where a design or a new look around the text decides what is written
    // anew, the donors follow that decision rather than the runs alone.
    const std::vector<std::optional<size_t>> donors =
        fields == alignment.changed_fields ? alignment.donors
                                           : donors_of_fields(alignment, text.text, text.runs, fields);
    for (size_t i = 0; i < keeps.size(); ++i) {
      const std::optional<size_t>& donor = donors[i];
      if (donor && *donor < given.size() && given[*donor]) {
        // What belongs to a character's own (an underline colour, a hover
        // link) goes to no character typed beside it.
        if (*donor != i && !given[*donor]->own.empty()) continue;
        const std::optional<std::string> shown = own_shown(*donor, lines[*donor]);
        if (!shown) continue;
        keeps[i] = given[*donor];
        keeps[i]->shown = *shown;
        unchanged[i] = *donor == i && fields[i] == 0;
      } else if (const std::optional<std::string> shown = own_shown(i, lines[i])) {
        keeps[i]->shown = *shown;
        unchanged[i] = fields[i] == 0;
      }
    }
    return unchanged;
  }

  // Per character of the new text, for a line feed that stands where the
  // source has a line break (a:br), the markup of the break written in its
  // place: the line feed stays a break within its paragraph unless the lines
  // it joins were given different paragraph properties. The source's break is
  // kept as it is while the line feed keeps its properties; one whose
  // properties changed states the new ones. A line feed the user typed ends a
  // paragraph.
  std::vector<std::optional<std::string>> kept_breaks(const std::vector<std::string>& ppr,
                                                      const markup::RunTemplate& run_template) const {
    // The empty runs before a kept break stay before it: a read weighs them
    // when it asks whether the runs share one look, as it did the source's.
    markup::BreakPositions empties;
    const markup::BreakPositions sources = markup::source_break_positions(source, body, &empties);
    const size_t count = alignment.characters.size();
    if (sources.size() != alignment.old_count || count != markup::scalar_count(text.text) ||
        empties.size() != sources.size()) {
      return {};
    }
    const auto flag = [&](const std::vector<bool>& flags, size_t index) {
      return flags.size() != count || flags[index];
    };
    std::vector<model::TextRun> runs;
    std::vector<size_t> run_of;
    if (!text.runs.empty()) {
      runs = document::runs_of_text(text.text, std::vector<model::TextRun>(text.runs.begin(), text.runs.end()));
      for (size_t i = 0; i < runs.size(); ++i) run_of.insert(run_of.end(), markup::scalar_count(runs[i].text), i);
    }
    const model::TextRun plain;
    // A text of empty paragraphs and breaks alone shows the outline of its
    // letters on its paragraph end, where a read takes it from where no run
    // stands before it: the empty runs before its breaks go, and the breaks
    // state the outline too. One the binding draws as it is needs no stating.
    const bool outlined_letterless =
        text.style != nullptr && text.style->outline && !text.outlineInherited && is_letterless(text);
    std::vector<std::optional<std::string>> out(count);
    size_t line = 0;
    size_t index = 0;
    for (size_t at = 0; at < text.text.size(); ++index) {
      if (utf8::decode_at(text.text, at) != U'\n') continue;
      const markup::RunSourcePosition& item = alignment.characters[index];
      const bool mapped = item.keep[0] != markup::kNoSourcePosition && item.position < sources.size();
      const bool same_props = markup::paragraph_ppr(ppr, line) == markup::paragraph_ppr(ppr, line + 1);
      ++line;
      if (!mapped || !sources[item.position] || !same_props) continue;
      const std::string before = outlined_letterless ? std::string() : empties[item.position].value_or(std::string());
      if (flag(alignment.same_properties, index) && !outlined_letterless) {
        out[index] = before + *sources[item.position];
        continue;
      }
      const model::TextRun& run = index < run_of.size() ? runs[run_of[index]] : plain;
      const std::string props =
          markup::write_run_props(nested, run, run_template, "rPr", markup::keep_at(run_template, index));
      out[index] = before + (props.empty() ? "<" + nested.a + "br/>"
                                           : "<" + nested.a + "br>" + props + "</" + nested.a + "br>");
    }
    return out;
  }

  std::vector<std::string> styled_paragraphs(const std::vector<std::string>& ppr,
                                             const markup::RunTemplate& run_template, opc::XmlNode run_properties,
                                             bool template_replaced, const std::string& end,
                                             markup::KeptBreaks breaks) const {
    const model::TextStyle* style = text.style;
    const bool regenerate = (style && style->outline) || text.cancelOutline ||
                            has_drawingml_child(run_properties, "ln") || (style && style->effects) || has_drawingml_child(run_properties, "effectLst") ||
                            (style && style->gradient) || has_drawingml_child(run_properties, "gradFill") ||
                            template_replaced || has_character_children(run_properties, run_template.keeps);
    std::optional<std::string> default_markup;
    if (regenerate) {
      default_markup = markup::write_run_props(nested, model::TextRun{}, run_template, "rPr", nullptr);
    } else if (run_properties) {
      default_markup = without_run_only_looks(source, run_properties);
    }
    std::vector<std::optional<std::string>> markups;
    if (run_properties) {
      markups = markup::run_props_texts(run_template.keeps, regenerate, nested, run_template, source, run_properties);
    }
    const std::vector<std::optional<std::string>> ends = kept_ends(run_template);
    return markup::paragraph_list_from_styled_text(nested, text.text, ppr, default_markup, markups, end, breaks, ends);
  }

  // Per character, for a line feed standing on a source paragraph end whose
  // properties it shows as they stand, that end's markup: what is typed into
  // a paragraph leaves the end it had.
  std::vector<std::optional<std::string>> kept_ends(const markup::RunTemplate& run_template) const {
    std::vector<std::optional<std::string>> out;
    size_t index = 0;
    for (size_t at = 0; at < text.text.size(); ++index) {
      if (utf8::decode_at(text.text, at) != U'\n') continue;
      const markup::RunKeep* keep = markup::keep_at(run_template, index);
      if (keep == nullptr || !keep->shown || !is_paragraph_end_markup(*keep->shown)) continue;
      out.resize(index + 1);
      out[index] = *keep->shown;
    }
    return out;
  }
};

// A source paragraph the new text holds whole and as it was, with the lines
// of the new text it stands on.
struct UntouchedParagraph {
  size_t first_line = 0;
  size_t last_line = 0;
  opc::XmlNode node;
};

// The source paragraphs the new text holds whole and as it was: each
// character of theirs standing on its own, in order, showing the run
// properties it showed, its paragraph end too where the text goes on, between
// line feeds or the text's ends; its lines given the paragraph properties it
// has as it stands.
std::vector<UntouchedParagraph> untouched_paragraphs(std::string_view source, opc::XmlNode body,
                                                     std::string_view text, const CharacterAlignment& alignment,
                                                     std::span<const std::string> ppr, const std::vector<bool>& unchanged,
                                                     bool redrawn) {
  const std::vector<opc::XmlNode> paragraphs = markup::source_paragraphs(body);
  // Each source paragraph's first position and count of positions (its
  // characters and line breaks), counted as the alignment counts them.
  std::vector<std::pair<size_t, size_t>> spans;
  size_t at = 0;
  for (opc::XmlNode paragraph : paragraphs) {
    size_t count = 0;
    for (opc::XmlNode child : paragraph.element_children()) {
      if (markup::is_drawingml(child, "br")) {
        ++count;
      } else if (markup::is_drawingml(child, "r") || markup::is_drawingml(child, "fld")) {
        count += markup::scalar_count(
            opc::element_text(opc::find_child(child, kDrawingML, "t")).value_or(std::string()));
      }
    }
    spans.emplace_back(at, count);
    at += count + 1;
  }
  const size_t old_count = paragraphs.empty() ? 0 : at - 1;
  const size_t count = alignment.characters.size();
  if (paragraphs.empty() || old_count != alignment.old_count || unchanged.size() != count) return {};

  std::vector<char32_t> chars;
  chars.reserve(count);
  for (size_t pos = 0; pos < text.size();) chars.push_back(utf8::decode_at(text, pos));
  if (chars.size() != count) return {};
  std::vector<std::optional<size_t>> new_of_old(old_count);
  for (size_t i = 0; i < count; ++i) {
    const markup::RunSourcePosition& item = alignment.characters[i];
    if (item.keep[0] != markup::kNoSourcePosition && item.position < old_count) new_of_old[item.position] = i;
  }
  std::vector<size_t> line_before(count + 1, 0);
  for (size_t i = 0; i < count; ++i) line_before[i + 1] = line_before[i] + (chars[i] == U'\n' ? 1 : 0);
  const auto kept_at = [&](size_t old_position) -> std::optional<size_t> {
    const std::optional<size_t>& i = new_of_old[old_position];
    if (!i || !unchanged[*i]) return std::nullopt;
    return i;
  };

  std::vector<UntouchedParagraph> out;
  for (size_t j = 0; j < paragraphs.size(); ++j) {
    const auto [first, length] = spans[j];
    const bool last = j + 1 == paragraphs.size();
    // Where the paragraph starts in the new text.
    std::optional<size_t> start;
    if (length > 0) {
      start = kept_at(first);
    } else if (!last) {
      // An empty paragraph: where its own end stands (a line feed typed
      // before it, beside the one before it, moves it on).
      if (const std::optional<size_t> feed = kept_at(first)) start = *feed;
    } else if (j > 0) {
      // The empty last one: where the line feed before it stands.
      if (const std::optional<size_t> feed = kept_at(first - 1)) start = *feed + 1;
    }
    // The one paragraph of an empty text is never kept: it is the text's
    // paragraph end, whose look its runs give, and is written from them.
    if (!start) continue;
    // Where its characters were read again under another look, a paragraph
    // without one has nothing that says it still shows what it showed.
    if (length == 0 && redrawn) continue;
    bool whole = true;
    for (size_t t = 1; t < length && whole; ++t) whole = kept_at(first + t) == *start + t;
    const size_t end = *start + length;
    if (!whole || end > count) continue;
    if (*start > 0 && chars[*start - 1] != U'\n') continue;
    if (end < count && chars[end] != U'\n') continue;
    // Its paragraph end, where the text goes on after it, stands on its own.
    if (!last && end < count && kept_at(first + length) != end) continue;
    if (!last && end == count) continue;
    UntouchedParagraph kept{line_before[*start], line_before[end], paragraphs[j]};
    const opc::XmlNode props = opc::find_child(paragraphs[j], kDrawingML, "pPr");
    const std::string own = props ? text_of(source, props) : std::string();
    bool same_props = true;
    for (size_t line = kept.first_line; line <= kept.last_line && same_props; ++line) {
      same_props = markup::paragraph_ppr(ppr, line) == own;
    }
    if (same_props) out.push_back(kept);
  }
  return out;
}

// The written paragraphs that stand on lines of an untouched source paragraph
// give way to it as it stands, where they cover just its lines.
void keep_untouched_paragraphs(std::string_view source, opc::XmlNode body, std::string_view text,
                               const CharacterAlignment& alignment, ParagraphsWriter::Written& written, bool redrawn) {
  const std::vector<UntouchedParagraph> kept =
      untouched_paragraphs(source, body, text, alignment, written.ppr, written.unchanged, redrawn);
  if (kept.empty()) return;
  // The lines each written paragraph covers: a line feed ends one unless a
  // break is kept in its place.
  std::vector<std::pair<size_t, size_t>> covers;
  size_t line = 0;
  size_t first = 0;
  size_t index = 0;
  for (size_t pos = 0; pos < text.size(); ++index) {
    if (utf8::decode_at(text, pos) != U'\n') continue;
    const bool kept_break = index < written.breaks.size() && written.breaks[index].has_value();
    ++line;
    if (!kept_break) {
      covers.emplace_back(first, line - 1);
      first = line;
    }
  }
  covers.emplace_back(first, line);
  if (covers.size() != written.paragraphs.size()) return;
  std::vector<std::string> out;
  out.reserve(written.paragraphs.size());
  size_t k = 0;
  size_t next = 0;
  while (k < covers.size()) {
    while (next < kept.size() && kept[next].first_line < covers[k].first) ++next;
    if (next < kept.size() && kept[next].first_line == covers[k].first) {
      size_t stop = k;
      while (stop < covers.size() && covers[stop].second < kept[next].last_line) ++stop;
      if (stop < covers.size() && covers[stop].second == kept[next].last_line) {
        out.push_back(text_of(source, kept[next].node));
        k = stop + 1;
        ++next;
        continue;
      }
    }
    out.push_back(std::move(written.paragraphs[k]));
    ++k;
  }
  written.paragraphs = std::move(out);
}

// A style whose outline, effects or gradient only run properties can carry.
bool style_needs_runs(const model::TextStyle* style) {
  return style != nullptr && (style->outline || style->effects || style->gradient);
}

// The run properties that carry such a style over plain text; none for
// another style, so that the text takes what it inherits.
std::optional<std::string> styled_run_markup(const markup::MarkupPrefixes& nested, const model::TextStyle* style) {
  if (!style_needs_runs(style)) return std::nullopt;
  markup::RunTemplate run_template;
  run_template = markup::apply_text_outline(std::move(run_template), nested, style);
  run_template = markup::apply_text_effects(std::move(run_template), nested, style);
  run_template = markup::apply_text_fill(std::move(run_template), nested, style);
  return markup::write_run_props(nested, model::TextRun{}, run_template, "rPr", nullptr);
}

// The fragment put into `parent` before `before`, or at its end where there
// is none.
void put_child(opc::XmlPatch& patch, opc::XmlNode parent, opc::XmlNode before, std::string_view fragment) {
  if (before) {
    opc::patch_insert(patch, before.start(), fragment);
  } else {
    opc::patch_append_child(patch, parent, fragment);
  }
}

// The list style with the typeface at its first level: the source's (none
// for a null node) with its a:latin there replaced or added, each element
// where the schema puts it.
std::string list_style_with_level1_typeface(std::string_view source, const markup::MarkupPrefixes& nested,
                                            opc::XmlNode list_style, std::string_view typeface) {
  const std::string& a = nested.a;
  const std::string latin = "<" + a + "latin typeface=\"" + opc::escape_xml(typeface) + "\"/>";
  if (!list_style) return markup::new_list_style(a, {}, typeface);
  const auto first_named = [](opc::XmlNode parent, std::initializer_list<std::string_view> names) {
    for (opc::XmlNode child : parent.element_children()) {
      for (std::string_view name : names) {
        if (child.has_name(kDrawingML, name)) return child;
      }
    }
    return opc::XmlNode();
  };
  opc::XmlPatch own(source);
  const opc::XmlNode level = opc::find_child(list_style, kDrawingML, "lvl1pPr");
  const opc::XmlNode defaults = opc::find_child(level, kDrawingML, "defRPr");
  if (!level) {
    const std::string fragment =
        "<" + a + "lvl1pPr><" + a + "defRPr>" + latin + "</" + a + "defRPr></" + a + "lvl1pPr>";
    put_child(own, list_style,
              first_named(list_style, {"lvl2pPr", "lvl3pPr", "lvl4pPr", "lvl5pPr", "lvl6pPr", "lvl7pPr", "lvl8pPr",
                                       "lvl9pPr", "extLst"}),
              fragment);
  } else if (!defaults) {
    put_child(own, level, opc::find_child(level, kDrawingML, "extLst"),
              "<" + a + "defRPr>" + latin + "</" + a + "defRPr>");
  } else if (const opc::XmlNode face = opc::find_child(defaults, kDrawingML, "latin")) {
    opc::patch_replace(own, face.start(), face.end(), latin);
  } else {
    put_child(own, defaults,
              first_named(defaults, {"ea", "cs", "sym", "hlinkClick", "hlinkMouseOver", "rtl", "extLst"}), latin);
  }
  return opc::render_patch_range(own, list_style.start(), list_style.end());
}

// The list style with the style's colour at its first level: the source's
// (none for a null node) with that level's default run properties given the
// colour in place of a fill of their own, each element where the schema puts it.
std::string list_style_with_level1_color(std::string_view source, const markup::MarkupPrefixes& nested,
                                         opc::XmlNode list_style, const model::TextStyle& style) {
  const std::string& a = nested.a;
  const std::string fill = markup::style_solid_fill(a, style);
  const std::string level_markup = "<" + a + "lvl1pPr><" + a + "defRPr>" + fill + "</" + a + "defRPr></" + a + "lvl1pPr>";
  if (!list_style) return "<" + a + "lstStyle>" + level_markup + "</" + a + "lstStyle>";
  opc::XmlPatch own(source);
  const opc::XmlNode level = opc::find_child(list_style, kDrawingML, "lvl1pPr");
  const opc::XmlNode defaults = opc::find_child(level, kDrawingML, "defRPr");
  if (!level) {
    // Level 1 comes first of the levels, after a default paragraph's.
    opc::XmlNode before;
    for (opc::XmlNode child : list_style.element_children()) {
      if (!child.has_name(kDrawingML, "defPPr")) {
        before = child;
        break;
      }
    }
    put_child(own, list_style, before, level_markup);
  } else if (!defaults) {
    put_child(own, level, opc::find_child(level, kDrawingML, "extLst"),
              "<" + a + "defRPr>" + fill + "</" + a + "defRPr>");
  } else {
    markup::RunTemplate kept = end_template(source, defaults, false);
    kept = markup::restyle_run_template(std::move(kept), false, false, true, &style);
    opc::patch_replace(own, defaults.start(), defaults.end(),
                       markup::write_run_props(nested, model::TextRun{}, kept, "defRPr", nullptr));
  }
  return opc::render_patch_range(own, list_style.start(), list_style.end());
}

// A container without a text body gets a new one after p:style, else after
// p:spPr, else as its last child.
void add_text_body(opc::XmlPatch& patch, const markup::MarkupPrefixes& prefixes, opc::XmlNode container,
                   const BodyText& text, const markup::TextBodyChange& change) {
  const markup::MarkupPrefixes nested = markup::nested_prefixes(prefixes);
  const std::vector<model::ParagraphFormat> formats =
      text.formats ? std::vector<model::ParagraphFormat>(text.formats->begin(), text.formats->end())
                   : std::vector<model::ParagraphFormat>();
  const std::vector<std::string> ppr =
      markup::write_paragraph_props_list(nested, text.text, formats, change.align, change.rightToLeft);
  const std::optional<std::string> run_markup = styled_run_markup(nested, text.style);
  const std::string end = states_end_color(text) ? end_with_style_color(nested, {}, *text.style)
                                                : std::string();
  const std::string paragraphs =
      text.runs.empty() ? markup::paragraphs_from_text(nested, text.text, ppr, run_markup, end)
                        : markup::paragraphs_from_runs(nested, text.runs, ppr, markup::RunTemplate{}, "");
  const std::string list = text.listColor && text.style != nullptr
                               ? list_style_with_level1_color({}, nested, opc::XmlNode(), *text.style)
                               : markup::new_list_style(prefixes.a, {}, text.listFont);
  const std::string markup_text = "<" + prefixes.p + "txBody" + prefixes.pending_declarations + ">" +
                                  new_body_properties(nested, change) + list + paragraphs +
                                  "</" + prefixes.p + "txBody>";
  if (opc::XmlNode style = opc::find_child(container, kPresentationML, "style")) {
    opc::patch_insert(patch, style.end(), markup_text);
  } else if (opc::XmlNode sp_pr = opc::find_child(container, kPresentationML, "spPr")) {
    opc::patch_insert(patch, sp_pr.end(), markup_text);
  } else {
    opc::patch_append_child(patch, container, markup_text);
  }
}

// The rtl a paragraph's markup (its pPr, or none) comes to state where the
// direction its levels draw changed: none where it draws the one the text
// shows; else set (to "1" or "0" where its level draws another, without a
// value where the level draws it).
markup::AlignOverride restated_direction(const markup::TextBodyChange& change, size_t paragraph, opc::XmlNode ppr) {
  if (paragraph >= change.directions.size()) return std::nullopt;
  const auto [level, shown] = change.directions[paragraph];
  const bool level_draws = model::level_right_to_left(change.rightToLeft, level);
  const bool draws = ppr.attribute("rtl") ? opc::bool_attribute(ppr, "rtl") : level_draws;
  if (draws == shown) return std::nullopt;
  if (shown == level_draws) return std::optional<std::string>();
  return std::optional<std::string>(shown ? "1" : "0");
}

opc::XmlNode text_body_of(opc::XmlNode container) {
  opc::XmlNode body = opc::find_child(container, kPresentationML, "txBody");
  return body ? body : opc::find_child(container, kDrawingML, "txBody");
}

}  // namespace

void patch_text_body(opc::XmlPatch& patch, const markup::MarkupPrefixes& prefixes, opc::XmlNode container,
                     const BodyText& text, const markup::TextBodyChange& given, const CharacterAlignment& alignment) {
  const opc::XmlNode body = text_body_of(container);
  const markup::TextBodyChange change =
      text.listDropped ? given
                       : with_carried_aligns(with_kept_aligns(with_own_list_align(given, body), body), body,
                                             patch.source(), text.text, alignment);
  if (!body) {
    // Nothing to say: no text, no paragraph format but the default one and no
    // change of the body properties.
    const bool plain_formats = !text.formats || std::all_of(text.formats->begin(), text.formats->end(),
                                                            [](const model::ParagraphFormat& f) {
                                                              return document::is_default_paragraph(f);
                                                            });
    if (!text.text.empty() || !text.runs.empty() || !plain_formats || style_needs_runs(text.style) ||
        states_end_color(text) || text.listColor || !body_change_empty(change)) {
      add_text_body(patch, prefixes, container, text, change);
    }
    return;
  }
  const std::string_view source = patch.source();
  const markup::MarkupPrefixes nested = markup::nested_prefixes(prefixes);

  std::string body_properties;
  if (opc::XmlNode existing = opc::find_child(body, kDrawingML, "bodyPr")) {
    opc::XmlPatch own(source);
    if (change.anchor) markup::patch_attribute(own, existing, "anchor", *change.anchor);
    if (change.body) patch_body_properties(own, nested, existing, *change.body, change.inheritedBody);
    body_properties = opc::render_patch_range(own, existing.start(), existing.end());
  } else {
    body_properties = new_body_properties(nested, change);
  }
  const opc::XmlNode list_style = opc::find_child(body, kDrawingML, "lstStyle");
  const std::string list =
      text.listDropped                        ? "<" + nested.a + "lstStyle/>"
      : text.listColor && text.style != nullptr ? list_style_with_level1_color(source, nested, list_style, *text.style)
      : text.listFont ? list_style_with_level1_typeface(source, nested, list_style, *text.listFont)
      : list_style    ? text_of(source, list_style)
                      : std::string();
  const ParagraphsWriter writer{source, nested, body, text, change, alignment};
  ParagraphsWriter::Written written = writer.write();
  if (keeps_untouched(text)) {
    keep_untouched_paragraphs(source, body, text.text, alignment, written, !text.keepUntouched);
  }

  std::string open = opc::element_open_text(source, body);
  open.pop_back();  // its ">"
  const std::string replacement = open + missing_declarations(open, prefixes.pending_declarations) + ">" +
                                  body_properties + list + markup::joined_paragraphs(written.paragraphs) + "</" +
                                  std::string(opc::element_tag_name(source, body)) + ">";
  opc::patch_replace(patch, body.start(), body.end(), replacement);
}

void patch_text_properties(SaveContext& context, opc::XmlPatch& patch, const markup::MarkupPrefixes& prefixes,
                           opc::XmlNode shape, const markup::TextBodyChange& given, const NoteTarget& target) {
  const opc::XmlNode body = opc::find_child(shape, kPresentationML, "txBody");
  const markup::TextBodyChange change = with_kept_aligns(with_own_list_align(given, body), body);
  if (!body) {
    // A shape without text gets an empty text body that carries the change; a
    // connector can carry none.
    if (body_change_empty(change)) return;
    if (shape.has_name(kPresentationML, "cxnSp")) {
      record_note(context, target, "text-body");
    } else {
      add_text_body(patch, prefixes, shape, BodyText{}, change);
    }
    return;
  }
  const markup::MarkupPrefixes nested = markup::nested_prefixes(prefixes);
  if (opc::XmlNode existing = opc::find_child(body, kDrawingML, "bodyPr")) {
    if (change.anchor) markup::patch_attribute(patch, existing, "anchor", *change.anchor);
    if (change.body) patch_body_properties(patch, nested, existing, *change.body, change.inheritedBody);
  } else if ((change.anchor && *change.anchor) || change.body) {
    opc::patch_insert(patch, body.start() + opc::element_open_text(patch.source(), body).size(),
                      new_body_properties(nested, change));
  }
  if (!change.align && change.directions.empty()) return;
  size_t paragraph = 0;
  for (opc::XmlNode p : markup::source_paragraphs(body)) {
    const std::optional<std::string> entry = markup::align_override_at(change.align, paragraph).value_or(std::nullopt);
    const opc::XmlNode ppr = opc::find_child(p, kDrawingML, "pPr");
    const markup::AlignOverride direction = restated_direction(change, paragraph, ppr);
    if (ppr) {
      if (change.align) markup::patch_attribute(patch, ppr, "algn", entry);
      if (direction) markup::patch_attribute(patch, ppr, "rtl", *direction);
    } else if (entry || (direction && *direction)) {
      std::string attributes;
      if (entry) attributes += " algn=\"" + opc::escape_xml(*entry) + "\"";
      if (direction && *direction) attributes += " rtl=\"" + **direction + "\"";
      const std::string markup_text = "<" + nested.a + "pPr" + attributes + "/>";
      if (p.is_self_closing()) {
        const std::string_view source = patch.source();
        opc::patch_replace(patch, p.start(), p.end(),
                           opc::element_open_text(source, p) + markup_text + "</" +
                               std::string(opc::element_tag_name(source, p)) + ">");
      } else {
        opc::patch_insert(patch, p.start() + opc::element_open_text(patch.source(), p).size(), markup_text);
      }
    }
    size_t breaks = 0;
    for (opc::XmlNode child : p.element_children()) breaks += markup::is_drawingml(child, "br") ? 1 : 0;
    paragraph += 1 + breaks;
  }
}

}  // namespace slides::pptx
