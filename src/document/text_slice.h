// A piece of a text cut by UTF-16 positions, the unit of text positions on
// the wire and in the history.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace slides::document {

// The text of `count` units from `start`; none past the end or when a cut
// falls inside a surrogate pair.
std::optional<std::string> utf16_slice(std::string_view text, size_t start, size_t count);

}  // namespace slides::document
