/*
 * Builds DrawingML table styles as text from small helpers that nest: a colour goes into a fill,
 * fills go into border lines and cell styles, and a text style with a cell style makes one named
 * part of the table. The element builder joins those parts into a style, and the list builders
 * join styles, bare or wrapped as a whole part. The caller's prefix includes its colon and must be
 * bound where the text lands, since only the whole part declares a namespace.
 */
#include "pptx/markup/table_style_markup.h"

#include <cstdint>

#include "base/format.h"
#include "model/table_grid.h"
#include "opc/xml_lookup.h"

namespace slides::pptx::markup {

namespace {

// White lines part the cells; a heavier one parts the header row (or the
// total row) from the body.
constexpr int64_t kCellLine = 12700;
constexpr int64_t kHeaderLine = 38100;

// The tint is in thousandths of a percent, so "40000" is 40%; left empty, the slot's colour goes
// in unchanged.
std::string scheme_fill(std::string_view a, std::string_view slot, std::string_view tint = {}) {
  const std::string colour = tint.empty() ? fill("<{}schemeClr val=\"{}\"/>", a, slot)
                                          : fill("<{}schemeClr val=\"{}\"><{}tint val=\"{}\"/></{}schemeClr>", a,
                                                 slot, a, tint, a);
  return fill("<{}solidFill>{}</{}solidFill>", a, colour, a);
}

// The width is in EMU, 12700 to the point, so the two constants give lines of 1 pt and 3 pt.
std::string border(std::string_view a, std::string_view side, int64_t width) {
  return fill("<{}{}><{}ln w=\"{}\" cmpd=\"sng\">{}</{}ln></{}{}>", a, side, a, width, scheme_fill(a, "lt1"), a, a,
              side);
}

// The letters of a part: the theme's minor font in the colour of the slot.
std::string text_style(std::string_view a, std::string_view slot, bool bold) {
  return fill("<{}tcTxStyle{}><{}fontRef idx=\"minor\"><{}prstClr val=\"black\"/></{}fontRef>"
              "<{}schemeClr val=\"{}\"/></{}tcTxStyle>",
              a, bold ? " b=\"on\"" : "", a, a, a, a, slot, a);
}

// A part's cell style: its borders (none of its own when empty) and its fill.
std::string cell_style(std::string_view a, std::string_view borders, std::string_view cell_fill) {
  // Empty borders still write their element, while an empty fill writes none, so the whole table's
  // fill stays in force.
  const std::string lines = borders.empty() ? fill("<{}tcBdr/>", a) : fill("<{}tcBdr>{}</{}tcBdr>", a, borders, a);
  const std::string filled = cell_fill.empty() ? std::string() : fill("<{}fill>{}</{}fill>", a, cell_fill, a);
  return fill("<{}tcStyle>{}{}</{}tcStyle>", a, lines, filled, a);
}

std::string style_part(std::string_view a, std::string_view name, std::string_view text, std::string_view cell) {
  return fill("<{}{}>{}{}</{}{}>", a, name, text, cell, a, name);
}

}  // namespace

std::string builtin_table_style_markup(const model::BuiltinTableStyle& style, std::string_view a) {
  const std::string_view ink = style.ink;
  std::string grid;
  // The schema fixes this order of sides, as it does the order of the parts added below.
  for (std::string_view side : {"left", "right", "top", "bottom", "insideH", "insideV"}) {
    grid += border(a, side, kCellLine);
  }
  const std::string band = cell_style(a, "", scheme_fill(a, ink, "40000"));
  const std::string plain_band = cell_style(a, "", "");
  const std::string edge_text = text_style(a, "lt1", true);
  const std::string edge = cell_style(a, "", scheme_fill(a, ink));
  std::string parts;
  parts += style_part(a, "wholeTbl", text_style(a, "dk1", false), cell_style(a, grid, scheme_fill(a, ink, "20000")));
  // The first band of each direction lays a 40% tint over the table's 20%; the second states
  // neither lines nor fill, so the 20% shows.
  parts += style_part(a, "band1H", "", band);
  parts += style_part(a, "band2H", "", plain_band);
  parts += style_part(a, "band1V", "", band);
  parts += style_part(a, "band2V", "", plain_band);
  parts += style_part(a, "lastCol", edge_text, edge);
  parts += style_part(a, "firstCol", edge_text, edge);
  parts += style_part(a, "lastRow", edge_text, cell_style(a, border(a, "top", kHeaderLine), scheme_fill(a, ink)));
  parts += style_part(a, "firstRow", edge_text, cell_style(a, border(a, "bottom", kHeaderLine), scheme_fill(a, ink)));
  // Id, name and ink go in unescaped, so they must hold no character special to XML.
  return fill("<{}tblStyle styleId=\"{}\" styleName=\"{}\">{}</{}tblStyle>", a, style.id, style.name, parts, a);
}

std::string builtin_table_styles_markup(const std::vector<const model::BuiltinTableStyle*>& styles,
                                        std::string_view prefix) {
  std::string out;
  // Each pointer is dereferenced unchecked, so none may be null; an empty list gives empty text.
  for (const model::BuiltinTableStyle* style : styles) out += builtin_table_style_markup(*style, prefix);
  return out;
}

std::string builtin_table_styles_part(const std::vector<const model::BuiltinTableStyle*>& styles) {
  return fill("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<a:tblStyleLst xmlns:a=\"{}\" def=\"{}\">{}</a:tblStyleLst>",
              opc::ns::kDrawingML, model::kNewTableStyle, builtin_table_styles_markup(styles, "a:"));
}

}  // namespace slides::pptx::markup
