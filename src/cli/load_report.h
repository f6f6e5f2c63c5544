// The JSON forms of a load: the snapshot command's load report, and the lists
// that the save command reports.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/value.h"
#include "pptx/read/reader_types.h"

namespace slides::cli {

// The load report, pretty-printed with the keys "deck", "skipped",
// "approximated", "parts" in that order and every record's keys in their
// declaration order. No line feed after the closing brace.
std::string print_load_report(const pptx::LoadResult& result);
// The same text and a line feed after it, handed to `sink` piece by piece as
// it is written, so that it is never held whole.
void print_load_report(const pptx::LoadResult& result, const std::function<void(std::string_view)>& sink);

json::Value part_names_to_value(const std::vector<std::string>& names);
json::Value load_note_to_value(const pptx::LoadNote& note);
json::Value load_notes_to_value(const std::vector<pptx::LoadNote>& notes);

// The title a deck takes when its core properties name none: the file name
// without its last extension ("Q3.review.pptx" gives "Q3.review", ".pptx"
// stays whole), or "presentation" when the path has no usable last component.
std::string deck_name_hint(std::string_view path);

}  // namespace slides::cli
