/*
 * Writes a slide master as one XML text by filling a fixed frame with the placeholder shapes, the
 * colour map, the caller's background and layout entries, and the text styles. Shapes and looks
 * are matched by index. Each text style is written level by level, and a first level is added
 * where the record has none.
 */
#include "pptx/markup/master_part.h"

#include <vector>

#include "base/format.h"
#include "opc/xml_patch.h"
#include "pptx/markup/markup_parts.h"

namespace slides::pptx::markup {

namespace {

// The name a level gives a theme font by in a part.
std::string_view theme_font_token(model::ThemeFontSlot slot) {
  return slot == model::ThemeFontSlot::Major ? "+mj-lt" : "+mn-lt";
}

// One text style's levels: the first with the look given, the others with
// the colour they state of their own.
std::string write_text_style(std::string_view a, const std::vector<model::LevelStyle>& levels,
                             model::ThemeFontSlot slot, const PlaceholderLook& look) {
  std::string out;
  bool first = false;
  for (const model::LevelStyle& each : levels) {
    // Levels count from 0, and DrawingML list styles end at lvl9pPr, so 8 is the last one written.
    if (each.level > 8) continue;
    model::LevelStyle level = each;
    // A named theme font replaces the level's font, so the part refers to the theme instead of
    // fixing a typeface.
    if (const std::optional<model::ThemeFontSlot>& named = level.provenance->fontTheme) {
      level.font = std::string(theme_font_token(*named));
    }
    PlaceholderLook color = level.color ? PlaceholderLook(*level.color) : PlaceholderLook();
    if (level.level == 0) {
      first = true;
      // The caller's look replaces the first level's own colour, even when that look is empty.
      color = look;
    }
    out += write_list_level(a, level, level.align, level.size, color);
  }
  if (first) return out;
  model::LevelStyle named{.level = 0, .font = std::string(theme_font_token(slot))};
  // Goes in front to keep level order: a style with only level 1 gets a new level 0, then its own.
  return write_list_level(a, named, std::nullopt, std::nullopt, look) + out;
}

}  // namespace

std::string write_master_text_styles(const MarkupPrefixes& prefixes, const model::MasterTextStyles& styles,
                                     const MasterTextLooks& looks) {
  const std::string& p = prefixes.p;
  const std::string& a = prefixes.a;
  using Slot = model::ThemeFontSlot;
  return fill("<{}txStyles><{}titleStyle>{}</{}titleStyle><{}bodyStyle>{}</{}bodyStyle><{}otherStyle>{}</{}otherStyle>"
              "</{}txStyles>",
              p, p, write_text_style(a, styles.title, Slot::Major, looks.title), p, p,
              write_text_style(a, styles.body, Slot::Minor, looks.body), p, p,
              write_text_style(a, styles.other, Slot::Minor, looks.other), p, p);
}

std::string write_master_part(const model::Master& master, const model::ColorMapping& map,
                              std::span<const PlaceholderLook> placeholder_looks, const MasterTextLooks& text_looks,
                              const MasterPartPieces& pieces) {
  const MarkupPrefixes prefixes = default_prefixes();
  std::string shapes;
  uint32_t shape_id = 2;
  for (size_t i = 0; i < master.placeholders.size(); ++i) {
    const PlaceholderLook look = i < placeholder_looks.size() ? placeholder_looks[i] : PlaceholderLook();
    shapes += write_placeholder_shape(prefixes, shape_id++, master.placeholders[i], std::nullopt, look);
  }
  // Elements stand in the order the PresentationML schema sets for a master. The name is escaped
  // here, while the background and layout entries go in as they are and must already be markup.
  return fill(
      "{}<p:sldMaster {}{}><p:cSld name=\"{}\">{}<p:spTree>{}{}</p:spTree></p:cSld><p:clrMap{}/>"
      "<p:sldLayoutIdLst>{}</p:sldLayoutIdLst>{}</p:sldMaster>",
      kXmlDeclaration, root_namespace_declarations(), master.preserve ? " preserve=\"1\"" : "",
      opc::escape_xml(master.name), pieces.background, empty_group_properties(prefixes), shapes,
      color_map_attributes(map), pieces.layout_ids, write_master_text_styles(prefixes, master.textStyles, text_looks));
}

}  // namespace slides::pptx::markup
