/*
 * Builds the reader's errors and turns them into one line of English. An error carries its kind
 * and raw strings; the wording is chosen on display, by using the kind as an index into a table of
 * patterns whose {} marks are filled with the fields in order. The factories fix that field order,
 * so a factory and its pattern have to change together.
 */
#include "vba/project/ooxml_error.h"

#include <array>


namespace slides::vba::project {
namespace {

// Indexed by the numeric value of OoxmlErrorKind, so the rows must stay in the enum's order:
// VbaProjectParse = 8 picks the ninth row.
constexpr std::array<std::string_view, 17> kDisplayTexts = {
    "io failure at {}: {}",
    "zip failure at {}: {}",
    "json parse failure in {}: {}",
    "yaml parse failure in {}: {}",
    "xml parse failure in {}: {}",
    "xml tree parse failure in {}: {}",
    "xml document edit failure in {}: {}",
    "utf8 decode failure in {}: {}",
    "vba project parse failure in {}: {}",
    "text decode failure in {}: {}",
    "invalid OOXML path `{}`: {}",
    "missing required entry `{}` in {}",
    "unknown fixture selector `{}` in {}",
    "missing package part `{}` in `{}`",
    "invalid assertion `{}`: {}",
    "external tool `{}` failed while handling {}: {}",
    "cli usage error: {}",
};

}  // namespace

OoxmlError OoxmlError::io(std::string path, std::string cause) {
  return OoxmlError{OoxmlErrorKind::Io, {std::move(path), std::move(cause)}};
}

OoxmlError OoxmlError::vba_project_parse(std::string location, std::string message) {
  return OoxmlError{OoxmlErrorKind::VbaProjectParse, {std::move(location), std::move(message)}};
}

OoxmlError OoxmlError::text_decode(std::string location, std::string message) {
  return OoxmlError{OoxmlErrorKind::TextDecode, {std::move(location), std::move(message)}};
}

std::string display_ooxml_error(const OoxmlError& error) {
  std::string_view pattern = kDisplayTexts[static_cast<size_t>(error.kind)];
  std::string out;
  size_t field = 0;
  for (;;) {
    size_t at = pattern.find("{}");
    if (at == std::string_view::npos) break;
    out.append(pattern.substr(0, at));
    // A mark without a field is filled with nothing, and fields beyond the last mark are ignored.
    std::string_view value = field < error.fields.size() ? std::string_view(error.fields[field]) : "";
    if (error.kind == OoxmlErrorKind::Io && field == 0) {
      out += quoted_path(value);
    } else {
      out += value;
    }
    ++field;
    // Only the pattern is searched further, so a {} inside a field's value is printed as it
    // stands.
    pattern.remove_prefix(at + 2);
  }
  out.append(pattern);
  return out;
}

std::string quoted_path(std::string_view path) {
  std::string out = "\"";
  for (char c : path) {
    // As a signed char, a byte of 0x80 or more would be negative and pass the < 0x20 test;
    // unsigned, UTF-8 bytes go through unchanged.
    auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (u < 0x20 || u == 0x7F) {
          static constexpr char kHex[] = "0123456789abcdef";
          out += "\\u{";
          if (u >= 0x10) out += kHex[u >> 4];
          out += kHex[u & 0xF];
          out += '}';
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace slides::vba::project
