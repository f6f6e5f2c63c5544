// The background styles of a theme design: style numbers 1 to 12 run through
// the four background columns of the design's menu.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace slides::catalogue {

// The background column of a background style number 1 to 12: 0 lt1, 1 lt2,
// 2 dk2, 3 dk1; none without a style or outside that range.
std::optional<size_t> background_column(const std::optional<uint8_t>& style);

}  // namespace slides::catalogue
