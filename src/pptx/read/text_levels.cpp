/*
 * Reads the nine levels of a DrawingML list style in two shapes. One keeps a fixed slot per level
 * for text style defaults: character properties, alignments and directions. The other builds a
 * sparse list of model level styles that leaves out levels setting nothing. Both find a level's
 * element through one lookup by zero-based index, and spacing goes through one number parser and
 * one range check. The flag and letter functions go the other way, turning a model level back into
 * character properties.
 */
#include "pptx/read/text_levels.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <string>

#include "opc/xml_lookup.h"
#include "pptx/read/list_style.h"
#include "pptx/read/paragraph_props.h"
#include "pptx/read/run_props.h"

namespace slides::pptx {

namespace {

namespace ns = opc::ns;

opc::XmlNode level_element(opc::XmlNode style, size_t level) {
  static constexpr std::string_view kNames[] = {"lvl1pPr", "lvl2pPr", "lvl3pPr", "lvl4pPr", "lvl5pPr",
                                                "lvl6pPr", "lvl7pPr", "lvl8pPr", "lvl9pPr"};
  // An index of 9 or more gives a null node instead of reading past the names; read_list_level
  // turns that into no level.
  if (level >= std::size(kNames)) return {};
  return opc::find_child(style, ns::kDrawingML, kNames[level]);
}

// A decimal floating-point number, the whole text (sign, fraction, exponent and
// the words inf, infinity and nan in any case).
std::optional<double> parse_level_number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string_view body = text;
  // from_chars takes a minus sign but no plus, so one plus is dropped here. What follows must not
  // be a second sign, or "+-5" would read as -5.
  if (body.front() == '+') {
    body.remove_prefix(1);
    if (body.empty() || body.front() == '-' || body.front() == '+') return std::nullopt;
  }
  double value = 0.0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  // Trailing characters refuse the whole text, so "12pt" gives none rather than 12; a value out of
  // double's range fails through ec.
  if (ec != std::errc() || end != body.data() + body.size()) return std::nullopt;
  return value;
}

double round_half_away(double v) { return std::round(v); }

// The parser lets "inf" and "nan" through, so they are stopped here along with negative values;
// zero passes.
bool usable(double v) { return std::isfinite(v) && !(v < 0.0); }

}  // namespace

std::vector<drawingml::CharacterProperties> read_master_text_styles(opc::XmlNode style) {
  // Sized up front so that the index is the level: a missing level stays a blank record and does
  // not shift those after it.
  std::vector<drawingml::CharacterProperties> out(LIST_LEVELS);
  if (!style) return out;
  for (size_t i = 0; i < LIST_LEVELS; ++i) {
    opc::XmlNode def = opc::find_child(level_element(style, i), ns::kDrawingML, "defRPr");
    if (def) out[i] = drawingml::read_character_properties(def);
  }
  return out;
}

TextStyleLevels read_text_style_levels(opc::XmlNode style) {
  return TextStyleLevels{read_master_text_styles(style), read_level1_alignment(style), read_level_directions(style),
                         read_level_aligns(style)};
}

model::LevelAligns read_level_aligns(opc::XmlNode style) {
  model::LevelAligns out;
  if (!style) return out;
  for (size_t i = 0; i < LIST_LEVELS; ++i) {
    if (std::optional<model::ParagraphAlign> align = paragraph_align_of(level_element(style, i).attribute("algn"))) {
      out.set(static_cast<uint8_t>(i), *align);
    }
  }
  return out;
}

model::LevelDirections read_level_directions(opc::XmlNode style) {
  model::LevelDirections out;
  if (!style) return out;
  for (size_t i = 0; i < LIST_LEVELS; ++i) {
    const opc::XmlNode level = level_element(style, i);
    if (!level || !level.attribute("rtl")) continue;
    // Bit i stands for level i, so index 2 sets 4. Nine levels do not fit in a byte. A rightToLeft
    // bit is set only together with its stated bit.
    const auto bit = static_cast<uint16_t>(1u << i);
    out.stated = static_cast<uint16_t>(out.stated | bit);
    if (opc::bool_attribute(level, "rtl")) out.rightToLeft = static_cast<uint16_t>(out.rightToLeft | bit);
  }
  return out;
}

std::optional<model::TextSpacing> read_spacing_value(opc::XmlNode spacing) {
  opc::XmlNode pts = opc::find_child(spacing, ns::kDrawingML, "spcPts");
  if (std::optional<std::string_view> val = pts.attribute("val")) {
    std::optional<double> v = parse_level_number(*val);
    // Hundredths of a point: "1250" gives 12.5 points. A value that does not parse or is out of
    // range falls through to spcPct.
    if (v && usable(*v)) return model::TextSpacing{model::SpacingPoints{round_half_away(*v) / 100.0}};
  }
  opc::XmlNode pct = opc::find_child(spacing, ns::kDrawingML, "spcPct");
  std::optional<std::string_view> val = pct.attribute("val");
  if (!val) return std::nullopt;
  // Percentages come in two notations: "90%" here, and thousandths of a percent below.
  if (!val->empty() && val->back() == '%') {
    std::optional<double> p = parse_level_number(val->substr(0, val->size() - 1));
    if (!p || !usable(*p)) return std::nullopt;
    return model::TextSpacing{round_half_away(*p) / 100.0};
  }
  std::optional<double> v = parse_level_number(*val);
  if (!v || !usable(*v)) return std::nullopt;
  // Rounded to a whole percent before it becomes a proportion: "92500" is 92.5, rounds to 93 and
  // gives 0.93.
  return model::TextSpacing{round_half_away(*v / 1000.0) / 100.0};
}

std::optional<std::string> read_typeface_child(opc::XmlNode run_properties, std::string_view name) {
  opc::XmlNode child = opc::find_child(run_properties, ns::kDrawingML, name);
  std::optional<std::string_view> face = child.attribute("typeface");
  if (!face || face->empty()) return std::nullopt;
  return std::string(*face);
}

std::optional<model::LevelStyle> read_list_level(opc::XmlNode list_style, size_t level) {
  opc::XmlNode el = level_element(list_style, level);
  if (!el) return std::nullopt;
  model::LevelStyle out;
  out.level = static_cast<uint8_t>(level);
  out.marginLeft = opc::i64_attribute(el, "marL");
  out.indent = opc::i64_attribute(el, "indent");
  out.align = paragraph_align_of(el.attribute("algn"));
  out.lineSpacing = read_spacing_value(opc::find_child(el, ns::kDrawingML, "lnSpc"));
  out.spaceBefore = read_spacing_value(opc::find_child(el, ns::kDrawingML, "spcBef"));
  out.spaceAfter = read_spacing_value(opc::find_child(el, ns::kDrawingML, "spcAft"));
  opc::XmlNode def = opc::find_child(el, ns::kDrawingML, "defRPr");
  if (def) {
    drawingml::CharacterProperties props = drawingml::read_character_properties(def);
    out.size = props.size;
    out.font = props.latin;
    out.bold = props.bold;
    out.italic = props.italic;
    if (props.cap) {
      // Small capitals count as caps false, with the provenance flag telling them from "none";
      // level_flag_properties needs both to restore the word.
      out.caps = *props.cap == "all";
      if (*props.cap == "small") out.provenance->smallCaps = true;
    }
    if (props.underline) {
      out.provenance->underline = props.underline;
      if (*props.underline && props.underline_style && is_known_underline_style(*props.underline_style)) {
        out.provenance->underlineStyle = props.underline_style;
      }
    }
  }
  // The blank record takes the same level number, so that the number alone cannot make a level
  // count as setting something.
  model::LevelStyle empty;
  empty.level = out.level;
  if (out == empty) return std::nullopt;
  return out;
}

drawingml::CharacterProperties level_flag_properties(const model::LevelStyle& level) {
  drawingml::CharacterProperties props;
  props.bold = level.bold;
  props.italic = level.italic;
  if (level.caps) props.cap = *level.caps ? "all" : level.provenance->smallCaps ? "small" : "none";
  props.underline = level.provenance->underline;
  props.underline_style = level.provenance->underlineStyle;
  return props;
}

// The level's size is not carried over.
drawingml::CharacterProperties level_letter_properties(const model::LevelStyle& level) {
  drawingml::CharacterProperties props = level_flag_properties(level);
  props.latin = level.font;
  return props;
}

std::vector<model::LevelStyle> read_list_levels(opc::XmlNode list_style, size_t first, size_t last) {
  std::vector<model::LevelStyle> out;
  // Entries are packed: if only levels 0 and 2 set something, the result has two entries, so look
  // at each entry's level field, not its position.
  for (size_t i = first; i <= last && i < LIST_LEVELS; ++i) {
    if (auto level = read_list_level(list_style, i)) out.push_back(std::move(*level));
  }
  return out;
}

}  // namespace slides::pptx
