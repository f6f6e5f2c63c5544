/*
 * Turns loosely typed request values into text, numbers and slide positions, and redraws preset
 * outlines to fit an element's box. The id functions build on one another: digits are parsed
 * first, then the number inside an id, then the highest number on a slide. A value that cannot be
 * parsed or found comes back as an empty optional or a null pointer, which leaves the refusal to
 * the caller. No state is kept here, and only the outline functions change their argument.
 */
#include "document/shared.h"

#include "base/json/write.h"
#include "base/utf16.h"
#include "document/history.h"
#include "drawingml/preset_geometry.h"

namespace slides::document {

namespace {

void append_value_text(std::string& out, const json::Value& value, bool in_array) {
  switch (value.kind()) {
    case json::Kind::Null:
      // Null is written only outside an array; inside one it leaves an empty place, so
      // [1,null,["a","b"]] gives "1,,a,b", nested arrays being flattened by the same commas.
      if (!in_array) out += "null";
      break;
    case json::Kind::String:
      out += value.as_string();
      break;
    case json::Kind::Object:
      out += "[object Object]";
      break;
    case json::Kind::Array: {
      bool first = true;
      for (const json::Value& item : value.as_array()) {
        if (!first) out += ',';
        first = false;
        append_value_text(out, item, true);
      }
      break;
    }
    default:
      out += json::to_compact(value);
  }
}

}  // namespace

std::string value_as_text(const json::Value* value) {
  if (value == nullptr) return "undefined";
  std::string out;
  append_value_text(out, *value, false);
  return out;
}

size_t utf16_length(std::string_view text) { return utf16::length(text); }

std::optional<uint64_t> parse_u64(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  uint64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tested before multiplying, so n never wraps: after 1844674407370955161 a last digit 5 still
    // fits, while 6 gives none.
    if (n > (UINT64_MAX - digit) / 10) return std::nullopt;
    n = n * 10 + digit;
  }
  return n;
}

std::optional<uint64_t> numbered_id_value(std::string_view prefix, std::string_view id) {
  // The dash must follow the prefix directly, so prefix "s1" takes "s1-4" and "s1-g4" but not
  // "s12-4"; "s1-" is too short.
  if (id.size() <= prefix.size() + 1 || id.substr(0, prefix.size()) != prefix || id[prefix.size()] != '-') {
    return std::nullopt;
  }
  std::string_view rest = id.substr(prefix.size() + 1);
  if (!rest.empty() && rest.front() == 'g') rest.remove_prefix(1);
  return parse_u64(rest);
}

uint64_t max_element_number(const model::Slide& slide) {
  uint64_t highest = 0;
  for (const model::Element& element : slide.elements) {
    // Element and group ids feed one maximum, so a number above it is free for both.
    if (auto n = numbered_id_value(slide.id, model::element_id(element))) highest = std::max(highest, *n);
    if (const auto& group = model::element_group_id(element)) {
      if (auto n = numbered_id_value(slide.id, *group)) highest = std::max(highest, *n);
    }
  }
  return highest;
}

std::optional<size_t> slide_index_of_value(const model::Deck& deck, const json::Value* value) {
  if (value == nullptr || !value->is_string()) return std::nullopt;
  for (size_t i = 0; i < deck.slides.size(); ++i) {
    if (deck.slides[i].id == value->as_string()) return i;
  }
  return std::nullopt;
}

const json::Value* param(const json::Value& params, std::string_view key) {
  const json::Object* object = params.if_object();
  return object == nullptr ? nullptr : object->find(key);
}

namespace {

template <class E>
void refit_outline(E& e, std::span<const model::ShapeAdjust> adjust) {
  // Without a preset there is nothing to derive paths from, so the element keeps those it has.
  if (e.preset.empty() || e.preset == "custGeom") return;
  drawingml::PresetOutline outline = drawingml::preset_outline(e.preset, adjust, e.transform.width, e.transform.height);
  e.paths = std::move(outline.paths);
  // Decided at compile time, so the template also serves pictures, whose text rectangle is not
  // set.
  if constexpr (!std::is_same_v<E, model::PictureElement>) e.textRect = outline.textRect;
}

}  // namespace

void refit_preset_outline(model::ShapeElement& shape) { refit_outline(shape, shape.adjust); }
void refit_preset_outline(model::TextElement& text) { refit_outline(text, {}); }

void refit_preset_outline(model::Element& element) {
  if (auto* shape = std::get_if<model::ShapeElement>(&element)) refit_outline(*shape, shape->adjust);
  else if (auto* text = std::get_if<model::TextElement>(&element)) refit_outline(*text, {});
  else if (auto* picture = std::get_if<model::PictureElement>(&element)) refit_outline(*picture, {});
}

}  // namespace slides::document
