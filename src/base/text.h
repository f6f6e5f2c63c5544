// Small text helpers shared by every layer.
#pragma once

#include <string>
#include <string_view>

namespace slides::text {

// The Unicode White_Space property.
bool is_white_space(char32_t c);
// The text without Unicode white space at either end (the text must be valid UTF-8).
std::string_view trim(std::string_view utf8);

// ASCII case-insensitive comparison: other bytes must match exactly.
bool ascii_iequals(std::string_view a, std::string_view b);
// Inline: the case-insensitive comparisons and foldings call it for every byte.
inline char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
std::string ascii_lowercase(std::string_view s);

bool starts_with(std::string_view s, std::string_view prefix);
bool ends_with(std::string_view s, std::string_view suffix);

}  // namespace slides::text
