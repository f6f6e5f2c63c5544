// The InkML reader: the text of one ink part read into a single stroke (its
// points in EMU, the space they live in, a colour and a pen width), with what
// it approximates listed and a short failure kind when it cannot be read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "model/element.h"
#include "opc/xml.h"

namespace slides::pptx {

inline constexpr std::string_view kInkNamespace = "http://www.w3.org/2003/InkML";

struct InkReading {
  std::vector<model::SlidePoint> points;
  model::PathSpace path;
  std::string color = "#000000";
  // The brush's themeColor annotation, trimmed.
  std::optional<std::string> themeColor;
  int64_t width = 12700;
  // Approximations, each at most once, in the order "ink-channels",
  // "ink-space", "ink-color", "ink-brush", "ink-width".
  std::vector<std::string> notes;
};

// The stroke of an ink part's text, or one of "ink-unreadable", "ink-traces",
// "ink-units", "ink-points".
Result<InkReading, std::string> read_ink(std::string_view text);

// The element a contextRef or brushRef names ("#" and an xml:id); without such
// a reference, or when nothing has that id, the first InkML element of that
// local name; the null node when there is none.
opc::XmlNode find_ink_element(const opc::XmlDocument& document, std::optional<std::string_view> reference,
                              std::string_view local_name);

// The points of InkML trace data (explicit values, first and second
// differences), each with at most `channels` values; none when a value does not
// read.
std::optional<std::vector<std::vector<double>>> parse_trace(std::string_view text, size_t channels);

// "#" and three or six hexadecimal digits as "#RRGGBB" in upper case; none for
// anything else.
std::optional<std::string> normalize_hex_color(std::string_view text);

}  // namespace slides::pptx
