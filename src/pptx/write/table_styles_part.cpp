#include "pptx/write/table_styles_part.h"

#include <set>
#include <variant>
#include <vector>

#include "base/format.h"
#include "model/table_grid.h"
#include "opc/part_name.h"
#include "opc/relationships.h"
#include "opc/xml_lookup.h"
#include "opc/xml_patch.h"
#include "pptx/read/table_styles.h"
#include "pptx/write/element_edits.h"

namespace slides::pptx {

namespace {

namespace ns = opc::ns;

constexpr std::string_view kLocation = "presentation";
constexpr std::string_view kNoteKind = "table-style";
// White lines part the cells; a heavier one parts the header row (or the
// total row) from the body.
constexpr int64_t kCellLine = 12700;
constexpr int64_t kHeaderLine = 38100;

std::string scheme_fill(std::string_view a, std::string_view slot, std::string_view tint = {}) {
  const std::string colour = tint.empty() ? fill("<{}schemeClr val=\"{}\"/>", a, slot)
                                          : fill("<{}schemeClr val=\"{}\"><{}tint val=\"{}\"/></{}schemeClr>", a,
                                                 slot, a, tint, a);
  return fill("<{}solidFill>{}</{}solidFill>", a, colour, a);
}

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
  const std::string lines = borders.empty() ? fill("<{}tcBdr/>", a) : fill("<{}tcBdr>{}</{}tcBdr>", a, borders, a);
  const std::string filled = cell_fill.empty() ? std::string() : fill("<{}fill>{}</{}fill>", a, cell_fill, a);
  return fill("<{}tcStyle>{}{}</{}tcStyle>", a, lines, filled, a);
}

std::string style_part(std::string_view a, std::string_view name, std::string_view text, std::string_view cell) {
  return fill("<{}{}>{}{}</{}{}>", a, name, text, cell, a, name);
}

// The built-in styles that the tables of the elements name, by catalogue index.
void collect_named(const std::vector<model::Element>& elements, std::set<size_t>& named) {
  const auto styles = model::builtin_table_styles();
  for (const model::Element& element : elements) {
    const auto* table = std::get_if<model::TableElement>(&element);
    if (table == nullptr || !table->style) continue;
    if (const model::BuiltinTableStyle* style = model::find_builtin_table_style(*table->style)) {
      named.insert(static_cast<size_t>(style - styles.data()));
    }
  }
}

std::set<size_t> named_builtin_styles(const model::Deck& deck) {
  std::set<size_t> named;
  for (const model::Slide& slide : deck.slides) collect_named(slide.elements, named);
  for (const model::Layout& layout : deck.layouts) collect_named(layout.elements, named);
  for (const model::Master& master : deck.masters) collect_named(master.elements, named);
  return named;
}

std::string definitions(const std::vector<const model::BuiltinTableStyle*>& styles, std::string_view prefix) {
  std::string out;
  for (const model::BuiltinTableStyle* style : styles) out += builtin_table_style_markup(*style, prefix);
  return out;
}

// A new part holding the styles, its default the style new tables take.
std::string new_part_text(const std::vector<const model::BuiltinTableStyle*>& styles) {
  return fill("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<a:tblStyleLst xmlns:a=\"{}\" def=\"{}\">{}</a:tblStyleLst>",
              ns::kDrawingML, model::kNewTableStyle, definitions(styles, "a:"));
}

// The existing part with the styles it does not define added at the end of
// its list; none when it defines them all.
struct Added {
  std::optional<std::string> text;
  bool unreadable = false;
};

Added with_missing_styles(std::string_view text, const std::vector<const model::BuiltinTableStyle*>& wanted) {
  auto parsed = opc::OwnedXmlDocument::parse(std::string(text));
  if (!parsed.ok()) return Added{std::nullopt, true};
  const opc::XmlNode root = parsed->root_element();
  if (!root.has_name(ns::kDrawingML, "tblStyleLst")) return Added{std::nullopt, true};
  std::vector<opc::XmlNode> elements;
  collect_table_style_elements(root, elements);
  std::set<std::string_view> defined;
  for (opc::XmlNode element : elements) {
    if (std::optional<std::string_view> id = element.attribute("styleId")) defined.insert(*id);
  }
  std::vector<const model::BuiltinTableStyle*> missing;
  for (const model::BuiltinTableStyle* style : wanted) {
    if (!defined.contains(style->id)) missing.push_back(style);
  }
  if (missing.empty()) return {};
  opc::XmlPatch patch(parsed->text());
  opc::patch_append_child(patch, root, definitions(missing, own_prefix(root)));
  return Added{opc::finish_patch(std::move(patch)), false};
}

}  // namespace

std::string builtin_table_style_markup(const model::BuiltinTableStyle& style, std::string_view a) {
  const std::string_view ink = style.ink;
  std::string grid;
  for (std::string_view side : {"left", "right", "top", "bottom", "insideH", "insideV"}) {
    grid += border(a, side, kCellLine);
  }
  const std::string band = cell_style(a, "", scheme_fill(a, ink, "40000"));
  const std::string plain_band = cell_style(a, "", "");
  const std::string edge_text = text_style(a, "lt1", true);
  const std::string edge = cell_style(a, "", scheme_fill(a, ink));
  std::string parts;
  parts += style_part(a, "wholeTbl", text_style(a, "dk1", false), cell_style(a, grid, scheme_fill(a, ink, "20000")));
  parts += style_part(a, "band1H", "", band);
  parts += style_part(a, "band2H", "", plain_band);
  parts += style_part(a, "band1V", "", band);
  parts += style_part(a, "band2V", "", plain_band);
  parts += style_part(a, "lastCol", edge_text, edge);
  parts += style_part(a, "firstCol", edge_text, edge);
  parts += style_part(a, "lastRow", edge_text, cell_style(a, border(a, "top", kHeaderLine), scheme_fill(a, ink)));
  parts += style_part(a, "firstRow", edge_text, cell_style(a, border(a, "bottom", kHeaderLine), scheme_fill(a, ink)));
  return fill("<{}tblStyle styleId=\"{}\" styleName=\"{}\">{}</{}tblStyle>", a, style.id, style.name, parts, a);
}

SaveResult<void> write_table_styles(SaveContext& context, std::string_view presentation_part,
                                    const model::Deck& deck) {
  const std::set<size_t> named = named_builtin_styles(deck);
  if (named.empty()) return {};
  std::vector<const model::BuiltinTableStyle*> wanted;
  for (size_t index : named) wanted.push_back(&model::builtin_table_styles()[index]);

  const std::optional<std::string> target =
      SLIDES_TRY(package_step(opc::relationship_target_by_type(context.output, presentation_part, "/tableStyles")));
  if (target && opc::has_part(context.output, *target)) {
    const std::string_view text = SLIDES_TRY(package_step(opc::part_text(context.output, *target)));
    Added added = with_missing_styles(text, wanted);
    if (added.unreadable) {
      for (const model::BuiltinTableStyle* style : wanted) record_fallback_note(context, kLocation, kNoteKind, style->id);
      return {};
    }
    if (!added.text) return {};
    claim_part(context, *target);
    opc::put_part(context.output, *target, std::move(*added.text));
    return {};
  }
  // A relationship to a part the package lacks leads to the new part; without
  // one, the part takes the usual name where that is free.
  std::string part = target ? *target : std::string(kTableStylesPart);
  if (!target && (opc::has_part(context.output, part) || opc::has_part(context.source, part))) {
    part = next_free_part_name(context, "/ppt/tableStyles");
  }
  claim_part(context, part);
  claim_part(context, opc::CONTENT_TYPES_PART);
  opc::put_part(context.output, part, new_part_text(wanted));
  SLIDES_TRY(set_output_content_type(context, part, kTableStylesContentType));
  if (!target) {
    claim_part(context, opc::rels_part_name(presentation_part));
    SLIDES_TRY(add_output_relationship(context, presentation_part, fill("{}/tableStyles", ns::kRelationships), part));
  }
  return {};
}

}  // namespace slides::pptx
