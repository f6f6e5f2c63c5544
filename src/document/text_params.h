// Readers of the text parameters of requests: character ranges, links and the
// run "format" object. They change nothing; a failure is a refusal value.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "base/json/value.h"
#include "document/core_document.h"
#include "model/text.h"

namespace slides::document {

// A stretch of a text in UTF-16 units: start included, end excluded.
struct CharRange {
  size_t start = 0;
  size_t end = 0;
  bool operator==(const CharRange&) const = default;
};

DocResult<CharRange> parse_range_param(const json::Value* value, std::string_view text);

// None when the link object is acceptable, else the message that refuses it.
std::optional<std::string> parse_link_param(const json::Value& value);
// The link of an accepted object.
model::Hyperlink read_link(const json::Value& value);

enum class TextCase { Sentence, Lower, Upper, Title, Toggle };

// One property of a format: none leaves it, a held none clears it, a held value sets it.
template <class T>
using FormatEntry = std::optional<std::optional<T>>;

struct SizeChange {
  enum class Kind { Points, Grow, Shrink };
  Kind kind = Kind::Points;
  double points = 0.0;
  bool operator==(const SizeChange&) const = default;
};

struct RunFormat {
  FormatEntry<bool> bold, italic, underline, strike, fillNone;
  FormatEntry<SizeChange> size;
  FormatEntry<std::string> font, color, highlight, lang, underlineStyle, strikeStyle;
  FormatEntry<double> baseline, spacing;
  FormatEntry<model::Hyperlink> link;
  FormatEntry<int64_t> colorAlpha;
  FormatEntry<model::TextCap> cap;
  std::optional<TextCase> textCase;
  // True when the format sets nothing but the case.
  bool only_case() const;
};

inline constexpr double kMinFontSize = 1.0;
inline constexpr double kMaxFontSize = 4000.0;

// Reads the "format" parameter (null when it is missing).
DocResult<RunFormat> apply_run_format(const json::Value* value);

// A language tag: 2 or 3 letters, then hyphen-separated parts of 2 to 8 letters or digits.
bool is_language_tag(std::string_view tag);
// Empty, or only Unicode white space and U+FEFF.
bool is_blank(std::string_view text);
// The names joined by ", ", as refusal reasons list accepted values.
std::string join_names(std::span<const std::string_view> names);
// The shortest decimal text that reads back as the number, without a fraction when whole.
std::string number_text(double v);

}  // namespace slides::document
