// Readers of the look parameters of requests: text body properties, effects,
// pattern fills, crops, picture tiles and text outlines. Each checks a JSON
// value and gives the record or the message the handler refuses with.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/json/value.h"
#include "base/result.h"
#include "document/core_document.h"
#include "model/fill.h"
#include "model/text.h"

namespace slides::document {

// ---- text body ----------------------------------------------------------------------

// The body properties a request gives; each either not given or a value.
struct TextBodyPatch {
  std::optional<model::TextInsets> insets;
  std::optional<model::TextColumns> columns;
  std::optional<model::TextVertical> vertical;
  std::optional<model::TextAutofit> autofit;
  std::optional<bool> wrap;
  bool operator==(const TextBodyPatch&) const = default;
};

inline constexpr uint8_t kMaxTextColumns = 16;

Result<TextBodyPatch, std::string> parse_text_body_param(const json::Value* value);
// The body with the patch laid over its values (defaults where unset), in its
// shortest form: none when everything is a default. Shrink scales are dropped.
std::optional<model::TextBody> effective_text_body(const std::optional<model::TextBody>& current,
                                                   const TextBodyPatch& patch);

// ---- effects ------------------------------------------------------------------------

// The "effects" of text_effects and of element patches: null passes.
std::optional<std::string> parse_effects_param(const json::Value& value);
// The "effects" of an element snapshot: at least one effect, none of them null.
std::optional<std::string> check_snapshot_effects(const json::Value& value);
std::optional<std::string> check_effect_object(std::string_view name, const json::Value& value);
// The current effects with every named part replaced (null or unreadable
// removes it); none when no part is left.
std::optional<model::ShapeEffects> merge_effects_param(const std::optional<model::ShapeEffects>& current,
                                                       const json::Object& patch);
// The effects a snapshot value reads as; none when it does not read or sets none.
std::optional<model::ShapeEffects> effects_from_value(const json::Value* value);

// ---- pattern fill, crop, tile -------------------------------------------------------

inline constexpr std::string_view kPatternFillReason =
    "patternFill must be null or { preset, foreground, background, foregroundAlpha?, backgroundAlpha? } with a "
    "preset from ST_PresetPatternVal, colours as fill takes them and whole percents 0\u2026100";

// None for null, the pattern fill, or kPatternFillReason.
Result<std::optional<model::PatternFill>, std::string> parse_pattern_fill_param(const json::Value& value);
std::optional<std::string> check_snapshot_pattern_fill(const json::Object& snapshot);
// None for null or four zeros, the crop, or the message.
Result<std::optional<model::Crop>, std::string> parse_crop_param(const json::Value* value);

// The "name" and "data" strings of a picture parameter.
DocResult<std::pair<std::string, std::string>> picture_name_data_param(const json::Value* name, const json::Value* data);

// ---- text outline -------------------------------------------------------------------

// The outline with the fields of a non-null "line" laid over the current one
// (or the default outline), or the message.
Result<model::ShapeLine, std::string> parse_outline_param(const model::Box<model::ShapeLine>& current,
                                                          const json::Value& value);

}  // namespace slides::document
