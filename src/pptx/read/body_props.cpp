/*
 * Turns an a:bodyPr element into the model's TextBody in two stages that can also be run apart.
 * The first stage parses attributes into optional fields and applies hardly any defaults, so a
 * caller can still tell an unset value from one that equals the default and fill it from
 * elsewhere. The second stage puts defaults in the remaining gaps and then drops whatever equals
 * them. text_body_from_properties runs both stages back to back, with no filling in between.
 */
#include "pptx/read/body_props.h"

#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "opc/xml_lookup.h"
#include "pptx/read/node_helpers.h"

namespace slides::pptx {

namespace {

// A decimal floating-point number written wholly in the text; no white space.
std::optional<double> parse_double(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const char* begin = text.data();
  // from_chars takes a leading minus but no plus, so the plus is skipped by hand. The check after
  // it refuses a lone "+" and "++5", and also "+-5", which would otherwise read as -5.
  if (*begin == '+') {
    ++begin;
    if (begin == text.data() + text.size() || *begin == '-' || *begin == '+') return std::nullopt;
  }
  double value = 0.0;
  auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value, std::chars_format::general);
  // from_chars stops at the first character it cannot use, so the end check is what refuses
  // "12abc" or "50 ". It does accept "inf" and "nan", which the caller has to filter out.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<uint32_t> parse_text_percentage(std::string_view text) {
  std::optional<double> value;
  // The scaled value is rounded because a binary product can land just beside the whole number
  // meant; the plain form is truncated, so "62500.9" gives 62500.
  if (text.ends_with('%')) {
    value = parse_double(text.substr(0, text.size() - 1));
    if (!value) return std::nullopt;
    *value = std::round(*value * 1000.0);
  } else {
    value = parse_double(text);
    if (!value) return std::nullopt;
    *value = std::trunc(*value);
  }
  // Must come before the cast, since converting a double outside the range of uint32_t is
  // undefined. NaN passes both comparisons, hence the isfinite test.
  if (!std::isfinite(*value) || *value < 0.0 || *value > 4294967295.0) return std::nullopt;
  return static_cast<uint32_t>(*value);
}

std::optional<model::TextVertical> text_vertical_from_name(std::string_view name) {
  using V = model::TextVertical;
  static constexpr std::pair<std::string_view, V> names[] = {
      {"horz", V::Horz},       {"vert", V::Vert},     {"vert270", V::Vert270},
      {"wordArtVert", V::WordArtVert}, {"eaVert", V::EaVert}, {"mongolianVert", V::MongolianVert},
      {"wordArtVertRtl", V::WordArtVertRtl}};
  for (const auto& entry : names) {
    if (entry.first == name) return entry.second;
  }
  return std::nullopt;
}

BodyProperties read_body_properties(opc::XmlNode text_body) {
  BodyProperties out;
  opc::XmlNode body_pr = opc::find_child(text_body, opc::ns::kDrawingML, "bodyPr");
  if (!body_pr) return out;
  out.left = opc::i64_attribute(body_pr, "lIns");
  out.top = opc::i64_attribute(body_pr, "tIns");
  out.right = opc::i64_attribute(body_pr, "rIns");
  out.bottom = opc::i64_attribute(body_pr, "bIns");
  out.column_spacing = opc::i64_attribute(body_pr, "spcCol");
  if (std::optional<std::string_view> num = body_pr.attribute("numCol")) {
    std::optional<uint32_t> count = parse_unsigned_u32(*num);
    // The range is checked before narrowing to uint8_t; otherwise 257 would wrap to 1. Values such
    // as 0 or 17 leave the count unset.
    if (count && *count >= 1 && *count <= 16) out.column_count = static_cast<uint8_t>(*count);
  }
  if (std::optional<std::string_view> vert = body_pr.attribute("vert")) out.vertical = text_vertical_from_name(*vert);
  if (std::optional<std::string_view> wrap = body_pr.attribute("wrap")) {
    if (*wrap == "square") out.wrap = true;
    if (*wrap == "none") out.wrap = false;
  }
  // The first recognised autofit element wins and ends the loop. An explicit noAutofit still sets
  // out.autofit, with kind None, which differs from leaving it unset when gaps are filled later.
  for (opc::XmlNode child : body_pr.element_children()) {
    if (child.namespace_uri() != opc::ns::kDrawingML) continue;
    std::string_view name = child.local_name();
    Autofit autofit;
    if (name == "noAutofit") {
      autofit.kind = model::TextAutofit::None;
    } else if (name == "normAutofit") {
      autofit.kind = model::TextAutofit::Shrink;
    } else if (name == "spAutoFit") {
      autofit.kind = model::TextAutofit::Resize;
    } else {
      continue;
    }
    if (std::optional<std::string_view> scale = child.attribute("fontScale")) {
      // An unreadable scale falls back to full size instead of discarding the autofit: "92.5%"
      // gives 92500, "abc" gives 100000.
      autofit.font_scale = parse_text_percentage(*scale).value_or(kDefaultFontScale);
    }
    if (std::optional<std::string_view> reduction = child.attribute("lnSpcReduction")) {
      autofit.line_spacing_reduction = parse_text_percentage(*reduction).value_or(0);
    }
    out.autofit = autofit;
    break;
  }
  return out;
}

std::optional<model::TextBody> normalize_text_body(int64_t left, int64_t top, int64_t right, int64_t bottom,
                                                   uint8_t column_count, int64_t column_spacing,
                                                   model::TextVertical vertical, model::TextAutofit autofit,
                                                   uint32_t font_scale, uint32_t line_spacing_reduction, bool wrap) {
  model::TextBody body;
  // The four insets are stored as a group, so left = 0 with the rest at default keeps 0, 45720,
  // 91440, 45720.
  if (left != kDefaultInsetLeft || top != kDefaultInsetTop || right != kDefaultInsetRight ||
      bottom != kDefaultInsetBottom) {
    body.insets = model::TextInsets{left, top, right, bottom};
  }
  if (column_count != 1 || column_spacing != 0) body.columns = model::TextColumns{column_count, column_spacing};
  if (vertical != model::TextVertical::Horz) body.vertical = vertical;
  if (autofit != model::TextAutofit::None) body.autofit = autofit;
  if (autofit == model::TextAutofit::Shrink) {
    if (font_scale != kDefaultFontScale) body.fontScale = font_scale;
    if (line_spacing_reduction != 0) body.lineSpacingReduction = line_spacing_reduction;
  }
  if (!wrap) body.wrap = false;
  if (body == model::TextBody{}) return std::nullopt;
  return body;
}

std::optional<model::TextBody> text_body_from_body_properties(const BodyProperties& p) {
  // From here on a missing autofit and an explicit noAutofit are the same.
  Autofit autofit = p.autofit.value_or(Autofit{});
  return normalize_text_body(p.left.value_or(kDefaultInsetLeft), p.top.value_or(kDefaultInsetTop),
                             p.right.value_or(kDefaultInsetRight), p.bottom.value_or(kDefaultInsetBottom),
                             p.column_count.value_or(1), p.column_spacing.value_or(0),
                             p.vertical.value_or(model::TextVertical::Horz), autofit.kind, autofit.font_scale,
                             autofit.line_spacing_reduction, p.wrap.value_or(true));
}

std::optional<model::TextBody> text_body_from_properties(opc::XmlNode text_body) {
  return text_body_from_body_properties(read_body_properties(text_body));
}

}  // namespace slides::pptx
