/*
 * Turns short lists of model values into DrawingML text by plain appending, without building a
 * tree. The prefix arrives with its colon, so adding it straight after the opening bracket gives
 * the qualified name. Guide names, formulas and text lines pass through opc::escape_xml, whereas
 * attribute names and pPr, run and end markup go in as given and must already be well formed.
 * Paragraphs are built in two stages, first one string per a:p and then joined_paragraphs, so a
 * caller can take either form.
 */
#include "pptx/markup/markup_lists.h"

#include <cctype>
#include <cmath>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "base/text.h"
#include "base/utf8.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_prefixes.h"

namespace slides::pptx::markup {

namespace {

std::string_view tab_token(model::TabAlign align) {
  switch (align) {
    case model::TabAlign::Left: return "l";
    case model::TabAlign::Center: return "ctr";
    case model::TabAlign::Right: return "r";
    case model::TabAlign::Decimal: return "dec";
  }
  // Reached only by a value that no case names; it then counts as left aligned.
  return "l";
}

// A modifier name is written as an element name: only a letter followed by
// letters and digits can stand there (every DrawingML colour transform is
// such a name); anything else would make the part unreadable.
bool is_element_name(std::string_view name) {
  // The cast is needed because std::isalpha is undefined for negative values, which UTF-8 bytes
  // from 0x80 up become where char is signed.
  if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Works on a string rather than a single character because full case mapping can lengthen the
// text: U+00DF becomes "SS". The root locale keeps the result independent of the language of the
// machine.
std::string upper_case(char32_t c) {
  icu::UnicodeString one(static_cast<UChar32>(c));
  one.toUpper(icu::Locale::getRoot());
  std::string out;
  one.toUTF8String(out);
  return out;
}

}  // namespace

std::string write_grid_columns(std::string_view a, std::span<const int64_t> widths) {
  std::string out;
  for (int64_t w : widths) {
    out += '<';
    out += a;
    out += "gridCol w=\"" + i64_to_string(w) + "\"/>";
  }
  return out;
}

std::string write_guides(std::string_view a, std::span<const model::ShapeAdjust> guides) {
  std::string out;
  for (const model::ShapeAdjust& g : guides) {
    out += '<';
    out += a;
    out += "gd name=\"" + opc::escape_xml(g.name) + "\" fmla=\"" + opc::escape_xml(g.formula) + "\"/>";
  }
  return out;
}

std::string write_color_modifiers(std::string_view a, std::span<const model::ColorOp> ops) {
  std::string out;
  for (const model::ColorOp& op : ops) {
    // "lumMod" passes, while "a:tint" fails at its colon and an empty name fails at once; the
    // other modifiers keep their order.
    if (!is_element_name(op.op)) continue;
    out += '<';
    out += a;
    out += opc::escape_xml(op.op) + " val=\"" + i64_to_string(op.value) + "\"/>";
  }
  return out;
}

std::string flag_attributes(std::span<const FlagAttribute> flags) {
  std::string out;
  for (const auto& [name, set] : flags) {
    if (!set) continue;
    out += ' ';
    out += name;
    out += "=\"1\"";
  }
  return out;
}

std::string relative_rect_attributes(std::span<const FractionAttribute> edges) {
  std::string out;
  for (const auto& [name, fraction] : edges) {
    // The test looks at the fraction before scaling: 0.25 gives "25000" and -0.1 gives "-10000",
    // but a tiny value such as 0.000001 is still written, as "0".
    if (fraction == 0.0) continue;
    out += ' ';
    out += name;
    out += "=\"" + i64_to_string(nearest(fraction * 100000.0)) + "\"";
  }
  return out;
}

std::string write_path_points(std::string_view a, std::span<const PathPoint> points) {
  std::string out;
  for (const auto& [x, y] : points) {
    out += '<';
    out += a;
    // The factor keeps three decimals of each coordinate, so 0.3333 becomes 333.
    out += "pt x=\"" + i64_to_string(nearest(x * 1000.0)) + "\" y=\"" + i64_to_string(nearest(y * 1000.0)) + "\"/>";
  }
  return out;
}

std::string write_tab_stops(std::string_view a, std::span<const model::TabStop> tabs) {
  std::string out;
  for (const model::TabStop& tab : tabs) {
    out += '<';
    out += a;
    out += "tab pos=\"" + i64_to_string(tab.position) + "\" algn=\"";
    out += tab_token(tab.align);
    out += "\"/>";
  }
  return out;
}

std::string_view paragraph_ppr(std::span<const std::string> ppr, size_t i) {
  // Must come first, since back() on an empty span is undefined. With two entries, paragraph 5
  // gets entry 1. The view points into the caller's strings and lives no longer than they do.
  if (ppr.empty()) return {};
  return i < ppr.size() ? std::string_view(ppr[i]) : std::string_view(ppr.back());
}

std::vector<std::string> text_line_paragraphs(std::string_view a, std::span<const std::string_view> lines,
                                              std::span<const std::string> ppr,
                                              std::optional<std::string_view> run_markup, std::string_view end) {
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string& p = out.emplace_back();
    p += '<';
    p += a;
    p += "p>";
    p += paragraph_ppr(ppr, i);
    // Tests whether the optional holds a value, not whether its text is empty, so an empty run
    // markup still forces a run on a blank line.
    if (run_markup || !lines[i].empty()) {
      p += '<';
      p += a;
      p += "r>";
      if (run_markup) p += *run_markup;
      p += '<';
      p += a;
      p += "t>" + opc::escape_xml(lines[i]) + "</";
      p += a;
      p += "t></";
      p += a;
      p += "r>";
    }
    // With no lines at all the loop never runs, so the end text is dropped too.
    if (i + 1 == lines.size()) p += end;
    p += "</";
    p += a;
    p += "p>";
  }
  return out;
}

std::string text_lines_as_paragraphs(std::string_view a, std::span<const std::string_view> lines,
                                     std::span<const std::string> ppr, std::optional<std::string_view> run_markup,
                                     std::string_view end) {
  return joined_paragraphs(text_line_paragraphs(a, lines, ppr, run_markup, end));
}

std::vector<std::string> assembled_paragraphs(std::string_view a, std::span<const ParagraphContent> paragraphs,
                                              std::span<const std::string> ppr) {
  std::vector<std::string> out;
  out.reserve(paragraphs.size());
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    std::string& p = out.emplace_back();
    p += '<';
    p += a;
    p += "p>";
    p += paragraph_ppr(ppr, i);
    p += paragraphs[i].runs;
    p += paragraphs[i].end;
    p += "</";
    p += a;
    p += "p>";
  }
  return out;
}

std::string assemble_paragraphs(std::string_view a, std::span<const ParagraphContent> paragraphs,
                                std::span<const std::string> ppr) {
  return joined_paragraphs(assembled_paragraphs(a, paragraphs, ppr));
}

std::string joined_paragraphs(std::span<const std::string> paragraphs) {
  size_t size = 0;
  // Adds up the sizes first so that the appends below need no reallocation.
  for (const std::string& p : paragraphs) size += p.size();
  std::string out;
  out.reserve(size);
  for (const std::string& p : paragraphs) out += p;
  return out;
}

std::string word_initials(std::string_view name, size_t count) {
  std::string out;
  size_t words = 0;
  bool in_word = false;
  // The header has no increment because decode_at moves pos past the character it reads. The limit
  // counts words, not output characters: "quarterly sales report" with count 2 gives "QS".
  for (size_t pos = 0; pos < name.size() && words < count;) {
    char32_t c = utf8::decode_at(name, pos);
    if (text::is_white_space(c)) {
      in_word = false;
      continue;
    }
    if (in_word) continue;
    in_word = true;
    ++words;
    out += upper_case(c);
  }
  return out;
}

// The views point into the given text, which must outlive them. An empty text gives one empty
// line, "a\n" gives "a" and an empty line, and a carriage return before the line feed stays at the
// end of its line.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> out;
  size_t from = 0;
  for (;;) {
    size_t at = text.find('\n', from);
    if (at == std::string_view::npos) {
      out.push_back(text.substr(from));
      return out;
    }
    out.push_back(text.substr(from, at - from));
    from = at + 1;
  }
}

}  // namespace slides::pptx::markup
