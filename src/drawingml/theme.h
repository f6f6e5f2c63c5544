// The theme part parser: a theme part's text turned into its name, twelve
// scheme colours, fonts and the fill, background and line style lists of its
// format scheme. Only the skeleton is required (the colour scheme with its
// twelve slots and the Latin typefaces of both font collections); a scheme
// colour that is not a plain RGB value is computed or replaced by a built-in
// one and its slot listed for the caller to report.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "drawingml/color.h"
#include "drawingml/fill.h"
#include "model/theme.h"
#include "opc/xml.h"

namespace slides::drawingml {

struct ParsedTheme {
  std::string name;
  model::ThemeColors colors;
  // The slots whose value is not their plain RGB colour as written, in slot order.
  std::vector<std::string> approximated_slots;
  model::ThemeFonts fonts;
  // One entry per element child of fillStyleLst / bgFillStyleLst; entry i of
  // each list of one style list describes the same child.
  std::vector<DrawingFill> fill_styles;
  std::vector<DrawingFill> background_fill_styles;
  // One entry per ln child of lnStyleLst.
  std::vector<LineProps> line_styles;
  std::vector<std::optional<GradFill>> fill_gradients;
  std::vector<std::optional<GradFill>> background_fill_gradients;
  std::vector<std::optional<BlipFill>> background_fill_pictures;
};

struct ThemeError {
  enum class Kind : uint8_t { NotXml, MissingNode };
  Kind kind = Kind::NotXml;
  // NotXml: the XML reader's message; MissingNode: the path of the missing node.
  std::string detail;

  static ThemeError not_xml(std::string message) { return {Kind::NotXml, std::move(message)}; }
  static ThemeError missing_node(std::string path) { return {Kind::MissingNode, std::move(path)}; }
  // "тема не XML: {}" or "в теме нет узла {}".
  std::string text() const;
  bool operator==(const ThemeError&) const = default;
};

Result<ParsedTheme, ThemeError> parse_theme(std::string_view text);

// The children of a bgFillStyleLst element appended to the theme's background
// lists, as parse_theme reads those of the part's.
void read_background_fill_styles(opc::XmlNode list, ParsedTheme& theme);

// The East Asian, complex-script and per-script typefaces of a majorFont or
// minorFont element.
model::ScriptFonts read_script_fonts(opc::XmlNode font_collection);

// Applies the modifiers that the colour arithmetic supports and drops the
// others silently; none when the base is not a colour text.
std::optional<std::string> apply_supported_modifiers(std::string_view base,
                                                     const std::vector<ColorModifier>& modifiers);

}  // namespace slides::drawingml
