/*
 * Builds the a:p elements of a text body along three paths: plain text, text with a markup per
 * character, and model runs. Plain text goes to a shared line helper; the other two gather runs,
 * ends and pPr entries paragraph by paragraph and have them assembled at the end. Both keep a
 * running position counted in characters, not bytes, which indexes the per-character markups,
 * keeps, breaks and ends. A line feed advances it by one whether it ends a paragraph or becomes a
 * kept break; otherwise later lookups would slide. The joined forms wrap the list forms.
 */
#include "pptx/markup/markup_text.h"

#include <algorithm>
#include <optional>

#include "base/format.h"
#include "base/guids.h"
#include "base/utf8.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_lists.h"
#include "pptx/read/run_props.h"

namespace slides::pptx::markup {

namespace {

// The characters of a text with their byte offsets.
struct Character {
  size_t start = 0;
  // One past the character's last byte, so neighbouring characters share a boundary and a slice
  // runs from one start to a later end.
  size_t end = 0;
};

// decode_at moves `pos` past the character it reads. "aé" gives {0, 1} and {1, 3}: two positions
// over three bytes.
std::vector<Character> characters_of(std::string_view text) {
  std::vector<Character> out;
  for (size_t pos = 0; pos < text.size();) {
    size_t start = pos;
    utf8::decode_at(text, pos);
    out.push_back({start, pos});
  }
  return out;
}

// The prefix `a` carries its own colon. `properties` goes in as finished markup; only the text is
// escaped here.
std::string run_element(std::string_view a, std::string_view properties, std::string_view text) {
  const std::string p(a);
  return "<" + p + "r>" + std::string(properties) + "<" + p + "t>" + opc::escape_xml(text) + "</" + p + "t></" + p + "r>";
}

// Returns a reference into `markups` or to `fallback`, so both must outlive its use. A position
// past the list counts as one without an entry.
const std::optional<std::string>& markup_at(std::span<const std::optional<std::string>> markups,
                                            const std::optional<std::string>& fallback, size_t position) {
  if (position < markups.size() && markups[position]) return markups[position];
  return fallback;
}

// Compares keeps by content, so equal keeps at different addresses stay in one run; null matches
// only null.
bool same_keep(const RunKeep* a, const RunKeep* b) {
  if (!a || !b) return a == b;
  return *a == *b;
}

// The break markup kept for the line feed at that position, or null.
const std::string* kept_break(KeptBreaks breaks, size_t position) {
  if (position < breaks.size() && breaks[position]) return &*breaks[position];
  return nullptr;
}

// Also serves the kept ends, which have the same span type.
bool any_break(KeptBreaks breaks) {
  for (const std::optional<std::string>& b : breaks) {
    if (b) return true;
  }
  return false;
}

// Collects paragraphs while runs are fed in text order. `paragraphs` and `paragraph_props` start
// with one entry and grow together, so index i means the same paragraph in both. The prefixes,
// template and spans are borrowed and must outlive the writer.
struct RunWriter {
  const MarkupPrefixes& prefixes;
  const RunTemplate& run_template;
  std::span<const std::string> ppr;
  KeptBreaks breaks;
  std::vector<ParagraphContent> paragraphs{1};
  // The pPr of each paragraph: that of its first line.
  std::vector<std::string> paragraph_props{std::string(paragraph_ppr(ppr, 0))};
  size_t position = 0;
  // Counts line feeds, kept breaks included, so it can run ahead of the paragraph index. In
  // "a\nb\nc" with the first break kept, the second paragraph takes pPr entry 2, not 1.
  size_t line = 0;
  // Goes into the seed of a field's id, so two fields of the same type and text have different
  // seeds.
  size_t fields = 0;
  // The template with the default language, for runs of none of their own.
  std::optional<RunTemplate> default_language;

  // A run of no language of its own reads as the default one: the template's
  // language (that of its text's first source run) is not its.
  const RunTemplate& template_of(const model::TextRun& run) {
    if (run.lang) return run_template;
    const auto has_other = [](const KeptAttribute& a) { return a.name == "lang" && a.value != kRunDefaultLanguage; };
    if (std::none_of(run_template.attributes.begin(), run_template.attributes.end(), has_other)) return run_template;
    // Copied at most once per writer, and only when the template states another language; later
    // runs share the copy.
    if (!default_language) {
      default_language = run_template;
      for (KeptAttribute& a : default_language->attributes) {
        if (a.name == "lang") a.value = std::string(kRunDefaultLanguage);
      }
    }
    return *default_language;
  }

  void line_break(const model::TextRun& run) {
    ++line;
    if (const std::string* kept = kept_break(breaks, position)) {
      paragraphs.back().runs += *kept;
      ++position;
      return;
    }
    const RunKeep* keep = keep_at(run_template, position);
    std::string end = write_run_props(prefixes, run, template_of(run), "endParaRPr", keep);
    // A paragraph end that shows what it showed states no more than it did.
    if (keep && keep->shown) {
      paragraphs.back().end = std::move(end);
    } else {
      // Without a shown keep, empty properties still leave a bare endParaRPr on the paragraph.
      paragraphs.back().end = end.empty() ? "<" + prefixes.a + "endParaRPr/>" : std::move(end);
    }
    paragraphs.emplace_back();
    paragraph_props.emplace_back(paragraph_ppr(ppr, line));
    ++position;
  }

  void piece(const model::TextRun& run, std::string_view text) {
    const std::vector<Character> chars = characters_of(text);
    std::string& out = paragraphs.back().runs;
    // A field is written as one element with the keep of its first position, even where the keeps
    // change within its text.
    if (run.field) {
      ++fields;
      std::string properties = write_run_props(prefixes, run, template_of(run), "rPr", keep_at(run_template, position));
      std::string id = guids::guid_from_id(fill("field {} {} {}", *run.field, fields, text));
      const std::string& a = prefixes.a;
      out += "<" + a + "fld id=\"" + opc::escape_xml(id) + "\" type=\"" + opc::escape_xml(*run.field) + "\">" +
             properties + "<" + a + "t>" + opc::escape_xml(text) + "</" + a + "t></" + a + "fld>";
    } else {
      size_t group = 0;
      // Extends each group while the keeps are equal: keeps A, A, B over "abc" write the runs "ab"
      // and "c".
      while (group < chars.size()) {
        const RunKeep* keep = keep_at(run_template, position + group);
        size_t end = group + 1;
        while (end < chars.size() && same_keep(keep_at(run_template, position + end), keep)) ++end;
        std::string_view slice = text.substr(chars[group].start, chars[end - 1].end - chars[group].start);
        out += run_element(prefixes.a, write_run_props(prefixes, run, template_of(run), "rPr", keep), slice);
        group = end;
      }
    }
    // Adds characters, not bytes; a field with empty text adds nothing.
    position += chars.size();
  }
};

}  // namespace

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "é" is C3 A9 and counts one.
size_t scalar_count(std::string_view text) {
  size_t count = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

std::vector<std::string> paragraph_list_from_text(const MarkupPrefixes& prefixes, std::string_view text,
                                                  std::span<const std::string> ppr,
                                                  std::optional<std::string_view> run_markup, std::string_view end) {
  const std::vector<std::string_view> lines = split_lines(text);
  return text_line_paragraphs(prefixes.a, lines, ppr, run_markup, end);
}

std::string paragraphs_from_text(const MarkupPrefixes& prefixes, std::string_view text,
                                 std::span<const std::string> ppr, std::optional<std::string_view> run_markup,
                                 std::string_view end) {
  return joined_paragraphs(paragraph_list_from_text(prefixes, text, ppr, run_markup, end));
}

// Passes no kept ends, so a caller that has them needs the list form.
std::string paragraphs_from_styled_text(const MarkupPrefixes& prefixes, std::string_view text,
                                        std::span<const std::string> ppr,
                                        const std::optional<std::string>& default_markup,
                                        std::span<const std::optional<std::string>> markups, std::string_view end,
                                        KeptBreaks breaks) {
  return joined_paragraphs(paragraph_list_from_styled_text(prefixes, text, ppr, default_markup, markups, end, breaks));
}

std::vector<std::string> paragraph_list_from_styled_text(const MarkupPrefixes& prefixes, std::string_view text,
                                                         std::span<const std::string> ppr,
                                                         const std::optional<std::string>& default_markup,
                                                         std::span<const std::optional<std::string>> markups,
                                                         std::string_view end, KeptBreaks breaks, KeptEnds ends) {
  bool any = false;
  for (const auto& m : markups) any = any || m.has_value();
  // With no entry in any of the three lists, the text is handled as plain text under the default
  // markup.
  if (!any && !any_break(breaks) && !any_break(ends)) {
    std::optional<std::string_view> run_markup;
    if (default_markup) run_markup = *default_markup;
    return paragraph_list_from_text(prefixes, text, ppr, run_markup, end);
  }
  const std::vector<std::string_view> lines = split_lines(text);
  std::vector<ParagraphContent> paragraphs(1);
  std::vector<std::string> paragraph_props{std::string(paragraph_ppr(ppr, 0))};
  size_t first = 0;
  bool joined_before = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::vector<Character> chars = characters_of(lines[i]);
    const size_t line_feed = first + chars.size();
    const std::string* kept = i + 1 < lines.size() ? kept_break(breaks, line_feed) : nullptr;
    // Taken anew for each line, since adding a paragraph below can move the vector's elements and
    // leave an older reference dangling.
    std::string& runs = paragraphs.back().runs;
    // An empty line gets an empty run only when no kept break touches it on either side. Its
    // markup is looked up at `first`, which is then the position of its own line feed.
    if (chars.empty() && !joined_before && kept == nullptr) {
      if (const auto& m = markup_at(markups, default_markup, first)) runs += run_element(prefixes.a, *m, "");
    }
    size_t group = 0;
    while (group < chars.size()) {
      const std::optional<std::string>& m = markup_at(markups, default_markup, first + group);
      size_t stop = group + 1;
      while (stop < chars.size() && markup_at(markups, default_markup, first + stop) == m) ++stop;
      std::string_view slice = lines[i].substr(chars[group].start, chars[stop - 1].end - chars[group].start);
      // A character with neither an entry nor a default still gets a run, one without properties.
      runs += run_element(prefixes.a, m ? std::string_view(*m) : std::string_view(), slice);
      group = stop;
    }
    if (kept != nullptr) {
      runs += *kept;
    } else if (i + 1 < lines.size()) {
      // The end belongs to the paragraph being closed, so it is set before the next one is added.
      if (line_feed < ends.size() && ends[line_feed]) paragraphs.back().end = *ends[line_feed];
      paragraphs.emplace_back();
      // The pPr entry follows the line index, so lines joined by kept breaks use up entries too.
      paragraph_props.emplace_back(paragraph_ppr(ppr, i + 1));
    }
    joined_before = kept != nullptr;
    // Steps over the line feed: in "ab\n\nc" the lines start at 0, 3 and 4.
    first = line_feed + 1;
  }
  paragraphs.back().end = std::string(end);
  return assembled_paragraphs(prefixes.a, paragraphs, paragraph_props);
}

bool runs_show_template_fill(std::span<const model::TextRun> runs) {
  if (runs.empty()) return true;
  auto own_fill = [](const model::TextRun& run) { return run.color.has_value() || run.fillNone.value_or(false); };
  bool all_empty = true;
  for (const model::TextRun& run : runs) {
    // The first run with a visible character decides alone; later runs are not looked at.
    if (run.text.find_first_not_of('\n') != std::string::npos) return !own_fill(run);
    all_empty = all_empty && run.text.empty();
  }
  // Runs of line feeds alone clear `all_empty` and give false, even without a fill of their own.
  return all_empty && !own_fill(runs.front());
}

bool style_color_beside_gradient(const model::TextStyle& style) {
  // The check for no stops must come before front(), which is undefined on an empty list.
  if (!style.gradient || style.gradient->gradient.stops.empty()) return false;
  return style.color != style.gradient->gradient.stops.front().color;
}

std::string paragraphs_from_runs(const MarkupPrefixes& prefixes, std::span<const model::TextRun> runs,
                                 std::span<const std::string> ppr, const RunTemplate& run_template,
                                 std::string_view end, KeptBreaks breaks) {
  return joined_paragraphs(paragraph_list_from_runs(prefixes, runs, ppr, run_template, end, breaks));
}

// Paragraphs follow line feeds, not run borders: runs "a\nb" and "c" give the paragraphs "a" and
// "bc".
std::vector<std::string> paragraph_list_from_runs(const MarkupPrefixes& prefixes, std::span<const model::TextRun> runs,
                                                  std::span<const std::string> ppr, const RunTemplate& run_template,
                                                  std::string_view end, KeptBreaks breaks) {
  RunWriter writer{prefixes, run_template, ppr, breaks};
  bool all_empty = true;
  for (const model::TextRun& run : runs) {
    all_empty = all_empty && run.text.empty();
    // A field whose text is empty is still a field: a viewer works its value
    // out again, so it is written with an empty a:t.
    if (run.field && run.text.empty()) {
      writer.piece(run, "");
      continue;
    }
    const std::vector<std::string_view> pieces = split_lines(run.text);
    for (size_t k = 0; k < pieces.size(); ++k) {
      // The break comes before the piece that follows it, and takes the properties of the run that
      // holds the line feed.
      if (k > 0) writer.line_break(run);
      if (!pieces[k].empty()) writer.piece(run, pieces[k]);
    }
  }
  // Where every run is empty, the first run's properties make the paragraph end and the `end`
  // argument is not used. An empty run list takes `end`.
  if (all_empty && !runs.empty()) {
    std::string last = write_run_props(prefixes, runs.front(), run_template, "endParaRPr", nullptr);
    writer.paragraphs.back().end = last.empty() ? "<" + prefixes.a + "endParaRPr/>" : std::move(last);
  } else {
    writer.paragraphs.back().end = std::string(end);
  }
  return assembled_paragraphs(prefixes.a, writer.paragraphs, writer.paragraph_props);
}

}  // namespace slides::pptx::markup
