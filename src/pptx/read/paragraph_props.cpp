/*
 * Turns DrawingML paragraph properties into model formats and keeps one format for each line of
 * the text, matched by position. read_paragraph_formats walks the paragraphs, reads each through
 * read_paragraph_properties, adds the alignment itself and repeats the format for line breaks;
 * normalize_paragraph_formats then fits the list to the text or empties it. hoist_paragraph_align
 * takes such a list, which may be empty, and moves the first line's alignment up to the element.
 * Nothing here reports an error: an unreadable value leaves its field unset or at a default.
 */
#include "pptx/read/paragraph_props.h"

#include <charconv>
#include <cmath>
#include <string>

#include "opc/xml_lookup.h"
#include "pptx/read/node_helpers.h"

namespace slides::pptx {

namespace {

opc::XmlNode a_child(opc::XmlNode node, std::string_view local) {
  return opc::find_child(node, opc::ns::kDrawingML, local);
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

// Reads the whole text as one number or gives none, so "12pt" and " 5" fail. from_chars accepts
// "inf" and "nan", which is why callers check for a finite value or a range.
std::optional<double> parse_decimal(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  if (*begin == '+') {
    ++begin;
    // from_chars takes no leading plus, so it is skipped by hand; the sign check keeps "+-5" from
    // then reading as -5.
    if (begin == end || *begin == '-' || *begin == '+') return std::nullopt;
  }
  double value = 0.0;
  auto [stop, ec] = std::from_chars(begin, end, value, std::chars_format::general);
  if (ec != std::errc() || stop != end) return std::nullopt;
  return value;
}

// Rounds to a whole number before dividing, so the result is in steps of a hundredth: 1250.4 gives
// 12.5.
double round_hundredths(double value) { return std::round(value) / 100.0; }

// a:lnSpc, a:spcBef, a:spcAft.
std::optional<model::TextSpacing> read_spacing(opc::XmlNode spacing) {
  if (!spacing) return std::nullopt;
  // val counts hundredths of a point: "600" gives 6 points. A missing, negative or unreadable val
  // does not end the reading; spcPct is tried next.
  if (opc::XmlNode pts = a_child(spacing, "spcPts")) {
    if (std::optional<std::string_view> val = pts.attribute("val")) {
      std::optional<double> v = parse_decimal(*val);
      if (v && std::isfinite(*v) && *v >= 0.0) return model::SpacingPoints{round_hundredths(*v)};
    }
  }
  if (opc::XmlNode pct = a_child(spacing, "spcPct")) {
    if (std::optional<std::string_view> val = pct.attribute("val")) {
      std::optional<double> p;
      // Both spellings become a percentage first and then a fraction: "90%" gives 90 and then 0.9,
      // "107000" gives 107 and then 1.07.
      if (val->ends_with('%')) {
        p = parse_decimal(val->substr(0, val->size() - 1));
      } else if ((p = parse_decimal(*val))) {
        *p /= 1000.0;
      }
      if (p && std::isfinite(*p) && *p >= 0.0) return model::TextSpacing(round_hundredths(*p));
    }
  }
  return std::nullopt;
}

// Mapped names such as "tx1" and "bg1" are not among the slots, so a bullet coloured with one of
// those gets no colour.
bool is_theme_slot_name(std::string_view name) {
  static constexpr std::string_view slots[] = {"dk1",     "lt1",     "dk2",     "lt2",     "accent1", "accent2",
                                               "accent3", "accent4", "accent5", "accent6", "hlink",   "folHlink"};
  for (std::string_view slot : slots) {
    if (slot == name) return true;
  }
  return false;
}

bool is_hex_char(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The colour of a:buClr when it is a plain RGB value or one of the twelve
// theme slots, without modifiers.
std::optional<std::string> read_bullet_color(opc::XmlNode bu_clr) {
  opc::XmlNode color;
  for (opc::XmlNode child : bu_clr.element_children()) {
    std::string_view name = child.local_name();
    if (name.size() >= 3 && name.ends_with("Clr")) {
      color = child;
      break;
    }
  }
  // A child such as lumMod alters the colour, so the colour is dropped instead of being read
  // without its modifier.
  if (!color || color.first_element_child()) return std::nullopt;
  std::string_view name = color.local_name();
  std::optional<std::string_view> val = color.attribute("val");
  if (!val) return std::nullopt;
  if (name == "srgbClr") {
    if (val->size() != 6) return std::nullopt;
    std::string out = "#";
    for (char c : *val) {
      if (!is_hex_char(c)) return std::nullopt;
      out += (c >= 'a' && c <= 'f') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return out;
  }
  if (name == "schemeClr" && is_theme_slot_name(*val)) return std::string(*val);
  return std::nullopt;
}

std::optional<model::BulletSize> read_bullet_size(opc::XmlNode properties) {
  opc::XmlNode pct = a_child(properties, "buSzPct");
  if (std::optional<std::string_view> val = pct.attribute("val")) {
    // The size is a fraction: "75%" and "75000" both give 0.75. A val on buSzPct settles the
    // matter, so one outside 0.25 to 4 gives no size and buSzPts is not tried.
    std::string_view v = trim(*val);
    std::optional<double> q;
    if (v.ends_with('%')) {
      if ((q = parse_decimal(trim(v.substr(0, v.size() - 1))))) *q /= 100.0;
    } else if ((q = parse_decimal(v))) {
      *q /= 100000.0;
    }
    if (q && *q >= 0.25 && *q <= 4.0) return model::BulletSize(*q);
    return std::nullopt;
  }
  if (std::optional<std::string_view> val = a_child(properties, "buSzPts").attribute("val")) {
    std::optional<double> v = parse_decimal(trim(*val));
    if (v) {
      double points = *v / 100.0;
      if (points >= 1.0 && points <= 4000.0) return model::BulletPoints{points};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<model::ParagraphAlign> paragraph_align_of(std::optional<std::string_view> algn) {
  if (!algn) return std::nullopt;
  if (*algn == "l") return model::ParagraphAlign::Left;
  if (*algn == "ctr") return model::ParagraphAlign::Center;
  if (*algn == "r") return model::ParagraphAlign::Right;
  if (*algn == "just") return model::ParagraphAlign::Justify;
  return std::nullopt;
}

model::ParagraphFormat read_paragraph_properties(opc::XmlNode properties, uint16_t right_to_left_levels) {
  model::ParagraphFormat out;
  // This is the answer for a null node, which takes the first level's direction; otherwise the
  // direction is set again below, once the level is known.
  out.rtl = model::level_right_to_left(right_to_left_levels, 0);
  if (!properties) return out;
  if (std::optional<std::string_view> lvl = properties.attribute("lvl")) {
    std::optional<uint32_t> level = parse_unsigned_u32(*lvl);
    // Levels past the ninth fold onto it, so "12" gives 8, while "300" is ignored and the level
    // keeps its default.
    if (level && *level <= 255) out.level = static_cast<uint8_t>(*level > 8 ? 8 : *level);
  }
  // The first usable bullet child in document order wins. A buChar without char or a buAutoNum
  // without type is passed over, so a later one can still count.
  for (opc::XmlNode child : properties.element_children()) {
    if (child.namespace_uri() != opc::ns::kDrawingML) continue;
    std::string_view name = child.local_name();
    if (name == "buNone") {
      out.bullet = model::BulletNone{};
      break;
    }
    if (name == "buChar") {
      std::optional<std::string_view> ch = child.attribute("char");
      if (!ch) continue;
      model::BulletChar bullet;
      bullet.char_ = std::string(*ch);
      std::optional<std::string_view> face = a_child(properties, "buFont").attribute("typeface");
      if (face && !face->empty()) bullet.font = std::string(*face);
      out.bullet = std::move(bullet);
      break;
    }
    if (name == "buBlip") {
      out.bullet = model::BulletPicture{};
      break;
    }
    if (name == "buAutoNum") {
      std::optional<std::string_view> type = child.attribute("type");
      if (!type) continue;
      model::BulletNumber bullet;
      bullet.scheme = std::string(*type);
      if (std::optional<std::string_view> start = child.attribute("startAt")) {
        std::optional<uint32_t> at = parse_unsigned_u32(*start);
        // A start of 1 is left unset, so that such a list equals one that states no start.
        if (at && *at != 1) bullet.startAt = *at;
      }
      out.bullet = std::move(bullet);
      break;
    }
  }
  if (opc::XmlNode bu_clr = a_child(properties, "buClr")) out.bulletColor = read_bullet_color(bu_clr);
  out.bulletSize = read_bullet_size(properties);
  if (opc::XmlNode tabs = a_child(properties, "tabLst")) {
    for (opc::XmlNode tab : tabs.element_children()) {
      if (!tab.has_name(opc::ns::kDrawingML, "tab")) continue;
      model::TabStop stop;
      if (std::optional<std::string_view> pos = tab.attribute("pos")) {
        stop.position = opc::parse_whole_i64(trim(*pos)).value_or(0);
      }
      std::optional<std::string_view> algn = tab.attribute("algn");
      if (algn == "ctr") stop.align = model::TabAlign::Center;
      if (algn == "r") stop.align = model::TabAlign::Right;
      if (algn == "dec") stop.align = model::TabAlign::Decimal;
      out.tabs.push_back(stop);
    }
  }
  if (std::optional<model::TextSpacing> line = read_spacing(a_child(properties, "lnSpc"))) {
    // The test comes after rounding, so a points val of "0.4" becomes 0 and is dropped too. The
    // spacing before and after keeps a zero.
    bool positive = std::holds_alternative<double>(*line) ? std::get<double>(*line) > 0.0
                                                          : std::get<model::SpacingPoints>(*line).points > 0.0;
    if (positive) out.lineSpacing = line;
  }
  out.spaceBefore = read_spacing(a_child(properties, "spcBef"));
  out.spaceAfter = read_spacing(a_child(properties, "spcAft"));
  // Has to follow the reading of lvl, since the fallback depends on it. A stated rtl="0" wins over
  // a right-to-left level.
  out.rtl = properties.attribute("rtl") ? opc::bool_attribute(properties, "rtl")
                                        : model::level_right_to_left(right_to_left_levels, out.level);
  // A margin or indent the paragraph states is its own whatever its value:
  // left out, its level's own would stand, and follow a change of level.
  out.marginLeft = opc::i64_attribute(properties, "marL");
  out.indent = opc::i64_attribute(properties, "indent");
  return out;
}

size_t text_piece_count(std::string_view text) {
  size_t count = 1;
  for (char c : text) count += c == '\n' ? 1 : 0;
  return count;
}

std::vector<model::ParagraphFormat> normalize_paragraph_formats(std::string_view text,
                                                                std::vector<model::ParagraphFormat> formats) {
  formats.resize(text_piece_count(text));
  for (const model::ParagraphFormat& format : formats) {
    // One format that differs from the empty one keeps the whole list, empty entries included,
    // because position ties a format to its piece.
    if (!(format == model::ParagraphFormat{})) return formats;
  }
  return {};
}

std::vector<model::ParagraphFormat> read_paragraph_formats(std::string_view text, opc::XmlNode body,
                                                           uint16_t right_to_left_levels) {
  const size_t pieces = text_piece_count(text);
  // The list comes to hold one format for each piece of the text (as
  // normalize_paragraph_formats sizes it): it takes that room at once.
  std::vector<model::ParagraphFormat> formats;
  formats.reserve(pieces);
  for (opc::XmlNode p : body.element_children()) {
    if (!p.has_name(opc::ns::kDrawingML, "p")) continue;
    // Lines past the text's pieces would be cut again; stop before building them.
    if (formats.size() >= pieces) break;
    opc::XmlNode p_pr = a_child(p, "pPr");
    model::ParagraphFormat format = read_paragraph_properties(p_pr, right_to_left_levels);
    format.align = paragraph_align_of(p_pr.attribute("algn"));
    size_t lines = 1;
    for (opc::XmlNode child : p.element_children()) lines += child.has_name(opc::ns::kDrawingML, "br") ? 1 : 0;
    // For the text "a\nb\nc" with one break in the first of two paragraphs, the list becomes
    // first, first, second.
    for (size_t i = 0; i < lines && formats.size() < pieces; ++i) formats.push_back(format);
  }
  // Pieces past the paragraphs draw as a paragraph of the first level.
  if (model::level_right_to_left(right_to_left_levels, 0)) {
    // normalize_paragraph_formats pads with empty formats, which would lose the direction, so the
    // padding is done here before it runs. The loop above stops at the number of pieces, so this
    // resize cuts nothing.
    model::ParagraphFormat first_level;
    first_level.rtl = true;
    formats.resize(pieces, first_level);
  }
  return normalize_paragraph_formats(text, std::move(formats));
}

HoistedAlignment hoist_paragraph_align(std::string_view text, std::vector<model::ParagraphFormat> formats,
                                       model::ParagraphAlign align, const model::LevelAligns* levels) {
  // Sized first so that each piece has an entry; a text has at least one piece, so front() below
  // is valid.
  formats.resize(text_piece_count(text));
  for (model::ParagraphFormat& format : formats) {
    if (!format.align) {
      format.align = levels != nullptr && format.level > 0 ? model::level_align(*levels, format.level) : align;
    }
  }
  HoistedAlignment out;
  out.align = formats.front().align.value_or(align);
  for (model::ParagraphFormat& format : formats) {
    // With align Left, the alignments Center, none, Center fill to Center, Left, Center; the
    // element takes Center and only the second line keeps its own. Its Left has to be written out,
    // or it would pass for the element's Center.
    if (format.align == out.align) format.align.reset();
  }
  out.paragraphs = normalize_paragraph_formats(text, std::move(formats));
  return out;
}

}  // namespace slides::pptx
