// Small shared functions of the core document: parameter texts, numbers inside
// ids, look-ups by id.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json/value.h"
#include "model/deck.h"

namespace slides::document {

// The text of a parameter value as refusal reasons quote it ("undefined" when missing).
std::string value_as_text(const json::Value* value);

size_t utf16_length(std::string_view text);

// An unsigned 64-bit decimal number: optional "+", then digits only.
std::optional<uint64_t> parse_u64(std::string_view text);

// The number of "{prefix}-N" or "{prefix}-gN"; none for anything else.
std::optional<uint64_t> numbered_id_value(std::string_view prefix, std::string_view id);
// The highest such number among the slide's element and group ids, 0 when none.
uint64_t max_element_number(const model::Slide& slide);

std::optional<size_t> slide_index_of_value(const model::Deck& deck, const json::Value* value);

// The value under a key of an object value; null when missing or not an object.
const json::Value* param(const json::Value& params, std::string_view key);


// Re-derives the outline that a shape, text element or picture drawn from a
// preset keeps at its box (paths, and the text rectangle of shapes and text
// elements), as reading the saved element gives it; custom geometries, whose
// paths scale with the box, and other kinds are left alone.
void refit_preset_outline(model::Element& element);
void refit_preset_outline(model::ShapeElement& shape);
void refit_preset_outline(model::TextElement& text);

}  // namespace slides::document
