#include "pptx/read/text_body.h"

#include <algorithm>
#include <optional>
#include <string>

#include "drawingml/character.h"
#include "opc/xml_lookup.h"

namespace slides::pptx {

namespace {

// A run whose text is "\n": from the end properties when given, else a copy of
// the last run (its link and field included), else a blank run.
void push_break_run(const ReadContext& context, const model::TextStyle* style, const InheritedRuns& inherited,
                    std::vector<model::TextRun>& runs, opc::XmlNode end_properties, size_t paragraph,
                    bool style_color_fixed) {
  model::TextRun run;
  if (end_properties) {
    run = read_run(context, style, inherited, end_properties, paragraph, style_color_fixed);
  } else if (!runs.empty()) {
    // The break shows the look of the run before it; it is no part of a field.
    run = runs.back();
    run.field.reset();
  }
  run.text.assign(1, '\n');
  runs.push_back(std::move(run));
}

// Whether a colour a run states, not as a theme colour, is the style's
// colour: a run that states it shows the style's.
bool stated_by_value(const ReadContext& context, const drawingml::Color& color, const model::TextStyle& style) {
  const drawingml::AlphaSplit split = split_color_alpha(color);
  if (!split.color) return false;
  const drawingml::ColorResolution resolved = resolve_run_color(context, *split.color);
  return resolved.ok() && resolved.value() == style.color;
}

// The theme colour a run's scheme colour reaches, whole (its transparency,
// which a link does not carry, aside).
std::optional<model::ThemeColorRef> named_theme_color(const ReadContext& context, const drawingml::Color& color) {
  const drawingml::AlphaSplit split = split_color_alpha(color);
  if (!split.color) return std::nullopt;
  const drawingml::ColorResolution resolved = resolve_run_color(context, *split.color);
  if (!resolved.ok()) return std::nullopt;
  return theme_color_of(context, color, resolved.value());
}

// The look a paragraph end or a line break gives the letter typed next where
// no letter comes before it. A colour it states by value is the run's even where the style
// shows the same (black beside a text colour that this theme draws black):
// the end keeps it where a design moves the style's. The opacity a level
// draws its letters with is no look of a text that has none to draw. Where
// the style took its colour from the end (`color_leads`) it is left to it.
model::TextRun end_look(const ReadContext& context, const model::TextStyle* style, const InheritedRuns& inherited,
                        opc::XmlNode end, size_t paragraph, bool color_leads, bool style_color_fixed) {
  const drawingml::CharacterProperties own = drawingml::read_character_properties(end);
  model::TextRun run = read_run(context, style, inherited, end, own, paragraph, style_color_fixed);
  if (!own.color) run.colorAlpha.reset();
  if (style != nullptr && !color_leads && !run.color && own.color && own.color->scheme() == nullptr &&
      stated_by_value(context, *own.color, *style)) {
    run.color = style->color;
  }
  return run;
}

}  // namespace

size_t paragraph_count(opc::XmlNode body) {
  size_t count = 0;
  for (opc::XmlNode child : body.element_children()) {
    if (child.has_name(opc::ns::kDrawingML, "p")) ++count;
  }
  return count;
}

std::vector<opc::XmlNode> paragraph_nodes(opc::XmlNode body) {
  std::vector<opc::XmlNode> out;
  out.reserve(paragraph_count(body));
  for (opc::XmlNode child : body.element_children()) {
    if (child.has_name(opc::ns::kDrawingML, "p")) out.push_back(child);
  }
  return out;
}

std::vector<model::TextRun> read_text_runs(const ReadContext& context, opc::XmlNode body, std::string_view text,
                                           const model::TextStyle* style, const InheritedRuns& inherited,
                                           std::vector<model::TextRun>* apart,
                                           std::vector<model::StatedRunLooks::Range>* stated_looks,
                                           bool end_color_leads, bool style_color_fixed) {
  std::vector<opc::XmlNode> paragraphs = paragraph_nodes(body);
  std::vector<model::TextRun> runs;
  size_t offset = 0;
  std::vector<model::StatedRunLooks::Range> stated;
  // Which of the runs the last of `stated` is the look of.
  std::optional<size_t> stated_run;
  const bool letterless = text.find_first_not_of('\n') == std::string_view::npos;
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    // However few bytes a paragraph's or a run's markup takes, its run takes hundreds.
    if (!room_to_read_on()) return {};
    if (i > 0) {
      opc::XmlNode end = opc::find_child(paragraphs[i - 1], opc::ns::kDrawingML, "endParaRPr");
      if (letterless && end) {
        model::TextRun run = end_look(context, style, inherited, end, i - 1, end_color_leads, style_color_fixed);
        run.text.assign(1, '\n');
        runs.push_back(std::move(run));
      } else {
        push_break_run(context, style, inherited, runs, end, i - 1, style_color_fixed);
      }
      ++offset;
    }
    for (opc::XmlNode child : paragraphs[i].element_children()) {
      if (!room_to_read_on()) return {};
      if (child.namespace_uri() != opc::ns::kDrawingML) continue;
      std::string_view name = child.local_name();
      if (name == "r" || name == "fld") {
        std::optional<std::string> t = opc::element_text(opc::find_child(child, opc::ns::kDrawingML, "t"));
        // A field's text is only the value last shown, so a field without one
        // is kept; a plain run without text says nothing.
        if (name == "r" && (!t || t->empty())) continue;
        if (!t) t.emplace();
        const opc::XmlNode properties = opc::find_child(child, opc::ns::kDrawingML, "rPr");
        // Read once, for the run and for what it states of the style's look.
        const drawingml::CharacterProperties own = properties ? drawingml::read_character_properties(properties)
                                                              : drawingml::CharacterProperties{};
        model::TextRun run = read_run(context, style, inherited, properties, own, i, style_color_fixed);
        run.text = std::move(*t);
        if (name == "fld") run.field = std::string(child.attribute("type").value_or(""));
        // A size, or a typeface or colour by value, that the run states and
        // the style shows is left to the style: it is kept apart, which a new
        // binding's or theme's does not reach. (A colour by value equal to
        // the text colour a theme gives, black beside tx1, is no link to it.)
        // So is a size, or a typeface by value, that the run states and its
        // list level draws: the run as read holds it as one taking it from
        // its level does, and it stays where the paragraph changes level.
        if (style != nullptr && !run.text.empty()) {
          model::StatedRunLooks::Range look{offset, offset + run.text.size()};
          const model::TextRun* level = i < inherited.size() ? &inherited[i] : nullptr;
          if (own.size && ((!run.size && *own.size == style->fontSize) ||
                           (level != nullptr && level->size && *own.size == *level->size))) {
            look.size = own.size;
          }
          const bool by_value = own.latin && !own.latin->empty() && own.latin->front() != '+';
          if (!std::as_const(run.provenance)->sameFontTheme && by_value &&
              ((!run.font && *own.latin == style->fontFamily) ||
               (level != nullptr && level->font && *own.latin == *level->font))) {
            look.font = own.latin;
          }
          // A theme font the run names, where its style or its level draws
          // that typeface: it stays the run's where the level changes.
          if (own.latin && !by_value && (!run.font || (level != nullptr && level->font && run.font == level->font))) {
            look.fontTheme = theme_font_of(*own.latin);
          }
          if (!run.color && own.color && own.color->scheme() == nullptr && stated_by_value(context, *own.color, *style)) {
            look.color = style->color;
          }
          // A theme colour the run names and its style shows, left to the
          // style: it stays the run's where the paragraph changes level.
          if (!run.color && own.color && own.color->scheme() != nullptr) {
            look.colorTheme = named_theme_color(context, *own.color);
          }
          // Bold and italic the run states are its own, whatever its level
          // comes to give: the run shows them as one that takes them from
          // its level does.
          look.bold = own.bold;
          look.italic = own.italic;
          look.underline = own.underline;
          if (own.underline == true) look.underlineStyle = run.underlineStyle.as_optional();
          if (look.size || look.font || look.fontTheme || look.color || look.colorTheme || look.bold || look.italic || look.underline) {
            stated.push_back(std::move(look));
            stated_run = runs.size();
          }
        }
        offset += run.text.size();
        runs.push_back(std::move(run));
      } else if (name == "br") {
        // A line break with no run before it shows the look its own
        // properties give the letter typed next, else, in a text without
        // letters, its paragraph's end's (where the writers put the look of
        // the letters an edit took out); any other shows the run's before it.
        opc::XmlNode mark;
        if (runs.empty()) mark = opc::find_child(child, opc::ns::kDrawingML, "rPr");
        if (!mark && letterless) mark = opc::find_child(paragraphs[i], opc::ns::kDrawingML, "endParaRPr");
        if (mark) {
          model::TextRun run = end_look(context, style, inherited, mark, i, end_color_leads, style_color_fixed);
          run.text.assign(1, '\n');
          runs.push_back(std::move(run));
        } else {
          // The break shows the look of the run just before it, and states
          // what that run states: a design that leaves the run its typeface
          // leaves the break the same.
          const bool copies_stated = stated_run && *stated_run + 1 == runs.size() && stated.back().end == offset;
          push_break_run(context, style, inherited, runs, opc::XmlNode(), i, style_color_fixed);
          if (copies_stated) {
            ++stated.back().end;
            stated_run = runs.size() - 1;
          }
        }
        ++offset;
      }
    }
  }
  if (text.empty() && !paragraphs.empty()) {
    opc::XmlNode end = opc::find_child(paragraphs.back(), opc::ns::kDrawingML, "endParaRPr");
    if (end) {
      runs.push_back(
          end_look(context, style, inherited, end, paragraphs.size() - 1, end_color_leads, style_color_fixed));
    }
  }
  if (apart != nullptr && !text.empty()) {
    const auto named = [](const model::TextRun& run) { return run.provenance->sameFontTheme; };
    const bool two = std::any_of(runs.begin(), runs.end(), [&](const model::TextRun& run) {
      return !run.text.empty() && named(run) != named(runs.front());
    });
    if (two) *apart = runs;
  }
  if (stated_looks != nullptr && !stated.empty() && offset == text.size()) *stated_looks = std::move(stated);
  return normalize_runs(text, std::move(runs));
}

ReadParagraphBytes read_paragraph_bytes(opc::XmlNode body) {
  ReadParagraphBytes out;
  size_t& at = out.size;
  for (opc::XmlNode p : body.element_children()) {
    if (!p.has_name(opc::ns::kDrawingML, "p")) continue;
    if (out.paragraphs++ > 0) ++at;
    const size_t start = at;
    // Counted as the plain text is made: by local name.
    for (opc::XmlNode piece : p.element_children()) {
      const std::string_view name = piece.local_name();
      if (name == "r" || name == "fld") {
        if (auto text = opc::element_text(opc::find_child(piece, opc::ns::kDrawingML, "t"))) at += text->size();
      } else if (name == "br") {
        out.lineBreaks.push_back(at);
        ++at;
      }
    }
    const opc::XmlNode properties = opc::find_child(p, opc::ns::kDrawingML, "pPr");
    if (properties && properties.attribute("rtl")) out.statedDirections.push_back({start, at});
    if (properties && properties.attribute("algn")) out.statedAligns.push_back({start, at});
  }
  return out;
}

bool shows_runs_apart(const model::TextElement& text) {
  const std::vector<model::TextRun>& apart = text.provenance->runsApart;
  if (apart.empty()) return false;
  // The runs apart hold the text as read: once typing changed the text they
  // no longer show it, even where both join to no runs at all (every run
  // plain), and runs made from them would leave out what was typed.
  size_t at = 0;
  for (const model::TextRun& run : apart) {
    if (run.text.size() > text.text.size() - at || text.text.compare(at, run.text.size(), run.text) != 0) {
      return false;
    }
    at += run.text.size();
  }
  return at == text.text.size() && normalize_runs(text.text, apart) == text.runs;
}

}  // namespace slides::pptx
