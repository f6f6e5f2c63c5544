/*
 * Turns the constant scheme texts into ThemeFormats by three routes, each falling through to the
 * next: a theme's own formats, then the scheme named by its design variant, then the text at that
 * scheme's number. A lookup that finds nothing gives an absent result, while a built-in text that
 * does not parse or convert ends in fatal. Nothing is cached here, so each successful call that
 * reaches a text parses it again.
 */
#include "catalogue/format_schemes.h"

#include <utility>

#include "base/fatal.h"
#include "base/json/parse.h"
#include "catalogue/theme_catalogue.h"
#include "model/json_read.h"

namespace slides::catalogue {

// Reads in two steps, text to JSON value and then value to ThemeFormats, and each step has its own
// failure check. The only absent result is for an index out of range: with 25 schemes, 24 is read
// and 25 is refused.
std::optional<model::ThemeFormats> builtin_format_scheme(std::size_t index) {
  // This must come before the text is fetched, because indexing a span does no bounds check of its
  // own.
  if (index >= kFormatSchemeCount) return std::nullopt;
  // The parser takes the whole text: only white space may follow the value.
  auto value = json::parse(format_scheme_texts()[index]);
  // The text is a constant of the program and not user input, so a failure to parse is treated as
  // a broken build rather than as an absent scheme. The lines below dereference the result, so
  // they rely on fatal not returning.
  if (!value) fatal("схема каталога порождена — она читается");
  auto formats = model::from_json<model::ThemeFormats>(*value);
  // Valid JSON can still have the wrong shape for ThemeFormats, so this second check catches what
  // the parser alone would accept.
  if (!formats) fatal("схема каталога порождена — она читается");
  // Dereferencing gives an lvalue, so without the move the whole set of styles would be copied
  // into the returned optional.
  return std::move(*formats);
}

// Goes from design and variant to a scheme number through the theme catalogue, then leaves the
// reading to builtin_format_scheme.
std::optional<model::ThemeFormats> builtin_theme_formats(std::string_view design_id,
                                                         std::uint32_t variant) {
  const DesignVariant* look = theme_design_variant(design_id, variant);
  // The null test has to come first, since the second test reads through the pointer. Both cases
  // give the same absent result, so a caller cannot tell an unknown design from a variant without
  // a scheme.
  if (look == nullptr || !look->format_scheme) return std::nullopt;
  // A scheme number past the last needs no test here, because the range check in
  // builtin_format_scheme turns it into an absent result.
  return builtin_format_scheme(*look->format_scheme);
}

// Returns a value the caller owns on either path, so changing the result does not alter the theme
// or the built-in texts.
std::optional<model::ThemeFormats> master_format_scheme(const model::Theme& theme) {
  // The theme's own formats replace the built-in scheme as a whole: nothing is merged, and the
  // catalogue is not consulted when they are present.
  if (theme.formats) return theme.formats;
  return builtin_theme_formats(theme.id, theme.variant);
}

}  // namespace slides::catalogue
