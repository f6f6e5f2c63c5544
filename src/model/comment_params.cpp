/*
 * Checks JSON parameters one after another and reports the first failure as a message. Values
 * arrive as pointers, and a null one fails its check. Date and time text is matched against digit
 * patterns, while positions go through whole_emu, which accepts whole numbers and clamps them to
 * 64 bits.
 */
#include "model/comment_params.h"

#include <cmath>

#include "base/text.h"

namespace slides::model {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The bytes from `at` match the pattern, "D" standing for a digit.
bool matches(std::string_view text, size_t at, std::string_view pattern) {
  // The first test keeps the unsigned subtraction in the second from wrapping when at is past the
  // end.
  if (at > text.size() || text.size() - at < pattern.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = text[at + i];
    if (pattern[i] == 'D' ? !is_digit(c) : c != pattern[i]) return false;
  }
  return true;
}

bool is_non_blank_string(const json::Value* value) {
  return value != nullptr && value->is_string() && !text::trim(value->as_string()).empty();
}

std::optional<int64_t> whole_emu(const json::Value* value) {
  if (value == nullptr) return std::nullopt;
  const std::optional<double> number = value->to_f64();
  if (!number || !std::isfinite(*number) || std::trunc(*number) != *number) return std::nullopt;
  // The exact integer goes first, since a double cannot hold every whole number above 2^53. The
  // upper bound below, written as a double, is 2^63 itself; it has to be clamped too, as casting
  // it would be undefined.
  if (const auto exact = value->to_i64()) return *exact;
  if (*number >= 9223372036854775807.0) return INT64_MAX;
  if (*number <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(*number);
}

}  // namespace

std::optional<std::string> check_comment_params(const json::Value* text, const json::Value* author,
                                                const json::Value* created) {
  if (!is_non_blank_string(text)) return "text must be a non-empty string";
  if (!is_non_blank_string(author)) return "author must be a non-empty string";
  if (created == nullptr || !created->is_string() || !is_iso_date_time(created->as_string())) {
    return "created must be an ISO 8601 date and time";
  }
  return std::nullopt;
}

// Moves at past each optional piece and requires the rest to be a zone: after the minutes,
// ":15.25+02:00" takes at from 16 to 19 to 22 and leaves "+02:00". A fraction without seconds is
// refused.
bool is_iso_date_time(std::string_view text) {
  if (!matches(text, 0, "DDDD-DD-DDTDD:DD")) return false;
  size_t at = 16;
  if (at < text.size() && text[at] == ':') {
    if (!matches(text, at, ":DD")) return false;
    at += 3;
    if (at < text.size() && text[at] == '.') {
      size_t digits = 0;
      while (at + 1 + digits < text.size() && is_digit(text[at + 1 + digits])) ++digits;
      if (digits < 1 || digits > 9) return false;
      at += 1 + digits;
    }
  }
  const std::string_view zone = text.substr(at);
  if (zone.empty() || zone == "Z") return true;
  return zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && matches(zone, 1, "DD:DD");
}

Result<SlidePoint, std::string> parse_comment_position(const json::Value* value) {
  if (value == nullptr || !value->is_object()) return err(std::string("position must be an object"));
  const std::optional<int64_t> x = whole_emu(value->get("x"));
  const std::optional<int64_t> y = whole_emu(value->get("y"));
  if (!x || !y) return err(std::string("position x and y must be whole EMU"));
  return SlidePoint{*x, *y};
}

}  // namespace slides::model
