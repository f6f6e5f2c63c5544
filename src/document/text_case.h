// Character formats applied to a range of a text's runs, and letter case changes
// that keep every UTF-16 position where it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/text_params.h"
#include "model/text.h"

namespace slides::document {

// The next size up or down the ladder of font sizes, in points.
double grow_font_size(double current);
double shrink_font_size(double current);

// The run with the format applied; its text and field stay.
model::TextRun format_one_run(const model::TextRun& run, const RunFormat& format, double inherited_size);

// The runs with the format applied to the units [start, end), normalized.
std::vector<model::TextRun> format_run_range(std::string_view text, const std::vector<model::TextRun>& runs,
                                             size_t start, size_t end, const RunFormat& format,
                                             double inherited_size);

// The letters of [start, end) in the new case. A character whose mapping has
// another UTF-16 length stays as it is, so the text keeps its length.
std::string change_text_case(std::string_view text, size_t start, size_t end, TextCase text_case);

struct FormattedText {
  std::string text;
  std::vector<model::TextRun> runs;
};
FormattedText apply_text_format(std::string_view text, const std::vector<model::TextRun>& runs, size_t start,
                                size_t end, const RunFormat& format, double inherited_size);

}  // namespace slides::document
