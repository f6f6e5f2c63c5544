// The helpers of the rebase tests (rebase_*_test.cpp): JSON written as text and
// read back as text.
#pragma once

#include <string>
#include <string_view>

#include "base/json/value.h"

namespace slides::cli::rebasing {

// The JSON value of the text (null, and a test failure, where it is no JSON).
json::Value parse(std::string_view text);

// The value as compact JSON text.
std::string compact(const json::Value& value);

}  // namespace slides::cli::rebasing
