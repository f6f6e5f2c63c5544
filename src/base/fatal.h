// The stop for broken internal invariants: input never reaches it.
#pragma once

#include <string_view>

namespace slides {

// Writes the message and a line feed to standard error and ends the process.
[[noreturn]] void fatal(std::string_view message);

}  // namespace slides
