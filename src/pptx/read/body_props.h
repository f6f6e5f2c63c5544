// The body properties of a text body (a:bodyPr): insets, columns, text
// direction, wrapping and autofit, read with every value optional so that a
// placeholder's gaps can be filled from the placeholders it follows, and
// turned into the model's TextBody, which keeps only what differs from the
// defaults.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "model/text.h"
#include "opc/xml.h"

namespace slides::pptx {

inline constexpr int64_t kDefaultInsetLeft = 91440;
inline constexpr int64_t kDefaultInsetTop = 45720;
inline constexpr int64_t kDefaultInsetRight = 91440;
inline constexpr int64_t kDefaultInsetBottom = 45720;
inline constexpr uint32_t kDefaultFontScale = 100000;

struct Autofit {
  model::TextAutofit kind = model::TextAutofit::None;
  uint32_t font_scale = kDefaultFontScale;  // thousandths of a percent
  uint32_t line_spacing_reduction = 0;      // thousandths of a percent
  bool operator==(const Autofit&) const = default;
};

struct BodyProperties {
  std::optional<int64_t> left;
  std::optional<int64_t> top;
  std::optional<int64_t> right;
  std::optional<int64_t> bottom;
  std::optional<uint8_t> column_count;  // 1 to 16
  std::optional<int64_t> column_spacing;
  std::optional<model::TextVertical> vertical;
  std::optional<bool> wrap;
  std::optional<Autofit> autofit;
  bool operator==(const BodyProperties&) const = default;
};

// The a:bodyPr of a text body; every field unset without a body or a:bodyPr.
BodyProperties read_body_properties(opc::XmlNode text_body);

// Fills the unset values with the defaults and keeps what differs from them;
// none when nothing does.
std::optional<model::TextBody> text_body_from_body_properties(const BodyProperties& properties);

// read_body_properties and the conversion.
std::optional<model::TextBody> text_body_from_properties(opc::XmlNode text_body);

// The model's TextBody of a full set of body values: insets kept when any
// differs from the defaults, columns when not one column without spacing,
// vertical unless horz, autofit unless none, font scale and line-spacing
// reduction only with shrink and a value other than the default, wrap only when
// off; none when nothing is kept.
std::optional<model::TextBody> normalize_text_body(int64_t left, int64_t top, int64_t right, int64_t bottom,
                                                   uint8_t column_count, int64_t column_spacing,
                                                   model::TextVertical vertical, model::TextAutofit autofit,
                                                   uint32_t font_scale, uint32_t line_spacing_reduction, bool wrap);

// "horz", "vert", "vert270", "wordArtVert", "eaVert", "mongolianVert",
// "wordArtVertRtl" (exact); none for any other text.
std::optional<model::TextVertical> text_vertical_from_name(std::string_view name);

// A percentage in thousandths of a percent: "62.5%" is 62500; any other text is
// read as a number already in thousandths, its fraction cut off. None unless
// the result is finite and within 0..4294967295; no white space allowed.
std::optional<uint32_t> parse_text_percentage(std::string_view text);

}  // namespace slides::pptx
