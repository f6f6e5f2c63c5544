/*
 * Three independent helpers for writing changes against existing markup. One finds the transforms
 * that belong to an element, one pairs characters of the edited text with those of the source, and
 * one strips run properties that a base run already supplies. They share no state and leave their
 * inputs unchanged.
 */
#include "pptx/write/markup_fragments.h"

#include "base/fatal.h"
#include "pptx/markup/markup_prefixes.h"

namespace slides::pptx::markup {

// Climbs from the node towards the element and fails at the first group on the way. The element
// itself is not tested, so a group passed as the element does not rule out its own content.
bool outside_nested_group(opc::XmlNode node, opc::XmlNode element) {
  for (opc::XmlNode at = node; at && !(at == element); at = at.parent()) {
    if (at.has_name(uri::kPresentationML, "grpSp")) return false;
  }
  return true;
}

std::vector<opc::XmlNode> collect_element_xfrms(opc::XmlNode element) {
  std::vector<opc::XmlNode> out;
  for (opc::XmlNode node : element.descendants()) {
    if (!node.is_element() || node.local_name() != "xfrm") continue;
    std::string_view parent = node.parent().local_name();
    // Namespaces are not compared, so a shape's a:xfrm and a graphic frame's p:xfrm both pass. A
    // group's own transform sits in grpSpPr and is left out.
    if (parent != "spPr" && parent != "graphicFrame") continue;
    if (outside_nested_group(node, element)) out.push_back(node);
  }
  return out;
}

std::vector<RunSourcePosition> map_characters_to_source(std::span<const CharacterFont> model,
                                                        std::span<const CharacterFont> source, size_t prefix,
                                                        size_t suffix, size_t from, size_t to) {
  std::vector<RunSourcePosition> out;
  for (size_t i = from; i < to; ++i) {
    RunSourcePosition item;
    // Between the common prefix and suffix a character is new and gets the marker instead of a
    // position. Adding the suffix to i avoids an unsigned subtraction that could wrap.
    if (i >= prefix && i + suffix < model.size()) {
      item.keep[0] = kNoSourcePosition;
      out.push_back(item);
      continue;
    }
    // Suffix characters shift by the length difference. With 6 model and 5 source characters,
    // prefix 2 and suffix 3, index 2 is new and index 3 maps to 3 + 5 - 6 = 2.
    item.position = i < prefix ? i : i + source.size() - model.size();
    if (i >= model.size() || item.position >= source.size()) fatal("позиция символа вне исходного текста");
    const CharacterFont& m = model[i];
    const CharacterFont& s = source[item.position];
    // One flag per script slot, 1 where the font is the same as in the source.
    item.keep = {static_cast<uint8_t>(m.latin == s.latin), static_cast<uint8_t>(m.east_asian == s.east_asian),
                 static_cast<uint8_t>(m.complex == s.complex)};
    out.push_back(item);
  }
  return out;
}

std::vector<model::TextRun> relative_runs(std::span<const model::TextRun> runs, const model::TextRun& base) {
  std::vector<model::TextRun> out(runs.begin(), runs.end());
  for (model::TextRun& run : out) {
    // A typeface named outright stays where the base reaches the same one
    // through a theme font: left out, the run would follow the theme.
    if (run.font && base.font && *run.font == *base.font && run.fontTheme == base.fontTheme) run.font.reset();
    // The theme colour behind the value must match as well: a run whose colour
    // names another theme slot keeps it.
    if (run.color && base.color && *run.color == *base.color && run.colorAlpha == base.colorAlpha &&
        run.colorTheme == base.colorTheme) {
      // Value, alpha and theme slot are dropped together or not at all: a run differing only in
      // alpha keeps all three.
      run.color.reset();
      run.colorAlpha.reset();
      run.colorTheme.reset();
    }
  }
  return out;
}

}  // namespace slides::pptx::markup
