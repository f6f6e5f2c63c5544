// The list builders of DrawingML markup: each walks a short list of model
// values in order and writes one text per item with a fixed template, the
// texts joined with nothing between them (an empty list gives the empty text).
// "a" is the DrawingML prefix of the part, colon included.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/element.h"
#include "model/text.h"

namespace slides::pptx::markup {

// <a:gridCol w="{width}"/> per column.
std::string write_grid_columns(std::string_view a, std::span<const int64_t> widths);

// <a:gd name="{name}" fmla="{formula}"/> per adjust value, both escaped.
std::string write_guides(std::string_view a, std::span<const model::ShapeAdjust> guides);

// <a:{op} val="{value}"/> per colour modifier; a modifier whose name cannot
// be an element name (a letter, then letters and digits) is left out.
std::string write_color_modifiers(std::string_view a, std::span<const model::ColorOp> ops);

// ` {name}="1"` for every pair whose flag is set.
using FlagAttribute = std::pair<std::string_view, bool>;
std::string flag_attributes(std::span<const FlagAttribute> flags);

// ` {name}="{nearest(fraction x 100000)}"` for every pair whose fraction is not
// 0 (a NaN is not 0 and is written as "0").
using FractionAttribute = std::pair<std::string_view, double>;
std::string relative_rect_attributes(std::span<const FractionAttribute> edges);

// <a:pt x="{nearest(x x 1000)}" y="{nearest(y x 1000)}"/> per point.
using PathPoint = std::pair<double, double>;
std::string write_path_points(std::string_view a, std::span<const PathPoint> points);

// <a:tab pos="{position}" algn="{l|ctr|r|dec}"/> per tab stop.
std::string write_tab_stops(std::string_view a, std::span<const model::TabStop> tabs);

// The pPr text of paragraph i: entry i, the last entry past the end, nothing
// for an empty list.
std::string_view paragraph_ppr(std::span<const std::string> ppr, size_t i);

// One <a:p> per line: with a run markup (even an empty one)
// <a:p>{pPr}<a:r>{rPr}<a:t>{line}</a:t></a:r>{end}</a:p>; without one an
// empty line has no run. The end text goes into the last paragraph only; lines
// are escaped.
std::string text_lines_as_paragraphs(std::string_view a, std::span<const std::string_view> lines,
                                     std::span<const std::string> ppr, std::optional<std::string_view> run_markup,
                                     std::string_view end);
// The same, one text per a:p.
std::vector<std::string> text_line_paragraphs(std::string_view a, std::span<const std::string_view> lines,
                                              std::span<const std::string> ppr,
                                              std::optional<std::string_view> run_markup, std::string_view end);

// The content of one paragraph already written: its runs and its end markup.
struct ParagraphContent {
  std::string runs;
  std::string end;
};
// <a:p>{pPr}{runs}{end}</a:p> per paragraph.
std::string assemble_paragraphs(std::string_view a, std::span<const ParagraphContent> paragraphs,
                                std::span<const std::string> ppr);
// The same, one text per a:p.
std::vector<std::string> assembled_paragraphs(std::string_view a, std::span<const ParagraphContent> paragraphs,
                                              std::span<const std::string> ppr);
// The a:p texts one after another.
std::string joined_paragraphs(std::span<const std::string> paragraphs);

// The upper-case first characters of the first `count` words of the name
// (words split at Unicode white space), each in its full upper-case form.
std::string word_initials(std::string_view name, size_t count);

// The text split at every line feed: n line feeds give n + 1 lines.
std::vector<std::string_view> split_lines(std::string_view text);

}  // namespace slides::pptx::markup
