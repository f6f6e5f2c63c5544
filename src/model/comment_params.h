// Checks of the parameters of a new comment or reply: its text, author and
// time, and the point a comment is pinned to. Each gives the message of the
// first failing check; the handler turns it into a refusal.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json/value.h"
#include "base/result.h"
#include "model/element.h"

namespace slides::model {

// "text" and "author" non-empty once trimmed, "created" an ISO 8601 date and
// time; none when all pass. A missing parameter is null here.
std::optional<std::string> check_comment_params(const json::Value* text, const json::Value* author,
                                                const json::Value* created);

// YYYY-MM-DDTHH:MM, optional :SS and fraction of one to nine digits, then
// nothing, "Z" or a +HH:MM / -HH:MM zone. The digits are not held to ranges.
bool is_iso_date_time(std::string_view text);

// An object with whole-number "x" and "y" (saturated to 64 bits).
Result<SlidePoint, std::string> parse_comment_position(const json::Value* value);

}  // namespace slides::model
