// VBA's Like operator: whether a text matches a wildcard pattern ("?" one
// character, "#" one digit, "*" any run, "[a-c]" and "[!a-c]" lists).
//
// The matcher gives the results of the classic memoised matcher, which tries the
// pattern from the left and the positions of a "*" from the nearest, and reports
// error 93 when it reaches a malformed list before a match. It works without
// recursion, one pattern element at a time from the right, on bit sets over the
// text positions, so its memory grows with the text alone and its time with the
// product of the lengths divided by 64. A match whose work would exceed
// kLikeWorkLimit (about 10^5 pattern elements against 10^5 characters fit) is
// refused with error 7 "Out of memory" instead.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/result.h"
#include "vba/runtime/locale_settings.h"
#include "vba/runtime/run_error.h"
#include "vba/runtime/value.h"

namespace slides::vba {

// Pattern elements times 64-position words of the text that a match may cost.
inline constexpr uint64_t kLikeWorkLimit = uint64_t{1} << 28;

// Null when either operand is Null; error 13 for an Error value; otherwise both are
// converted to text (their failures returned) and matched, case-insensitively under
// `text_compare`. The result is a Boolean.
Result<VbaValue, RunError> like_operator(const VbaValue& text, const VbaValue& pattern, const LocaleSettings& settings,
                                         bool text_compare);

// The match itself over code points (already folded for a text comparison):
// true or false, or error 93 "Invalid pattern string", or error 7 beyond the work limit.
Result<bool, VbaError> match_like(std::u32string_view text, std::u32string_view pattern);

}  // namespace slides::vba
