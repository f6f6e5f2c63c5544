/*
 * Validates and reads request parameters, and finds the slide element or table cell that a request
 * names. Checks return an empty optional on a pass and a reason text otherwise; the DocResult
 * functions return the value or an error with a code. A transform goes through
 * parse_transform_param for its shape, check_transform_param for whole numbers and range, then
 * merge_transform_param, which refuses nothing. Element lookups return indexes, not pointers, and
 * target_element turns these back into a reference, so the deck's slides and elements must not be
 * rearranged in between.
 */
#include "document/param_validators.h"

#include <array>
#include <cmath>
#include <limits>

#include "base/format.h"
#include "document/shared.h"
#include "document/slide_ops.h"
#include "document/text_params.h"

namespace slides::document {

namespace {

// Held as doubles so that they compare directly with the JSON numbers. Both are whole and well
// below 2^53, hence exact.
constexpr double kEmuMin = -27273042329600.0;
constexpr double kEmuMax = 27273042316900.0;
constexpr int64_t kMaxLineWidth = 20116800;

constexpr std::array<std::string_view, 12> kThemeSlots = {"dk1",     "lt1",     "dk2",     "lt2",
                                                          "accent1", "accent2", "accent3", "accent4",
                                                          "accent5", "accent6", "hlink",   "folHlink"};
constexpr std::array<std::string_view, 6> kBorderSides = {"left", "right", "top", "bottom", "diagonalDown", "diagonalUp"};
constexpr std::array<std::string_view, 11> kBorderDashes = {"solid",   "dot",       "dash",         "lgDash",
                                                            "dashDot", "lgDashDot", "lgDashDotDot", "sysDash",
                                                            "sysDot",  "sysDashDot", "sysDashDotDot"};
constexpr std::array<std::string_view, 5> kTransformKeys = {"x", "y", "width", "height", "rotation"};

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The array size is a template parameter, so the same search serves each of the name lists here.
// The comparison is exact and case-sensitive.
template <size_t N>
bool is_one_of(std::string_view value, const std::array<std::string_view, N>& names) {
  for (std::string_view name : names) {
    if (name == value) return true;
  }
  return false;
}

int64_t truncate_saturated(double v) {
  if (std::isnan(v)) return 0;
  // This literal has no exact double and rounds to 2^63, so >= catches every value too large for
  // the cast below. The cast itself drops the fraction toward zero: -1.9 gives -1.
  if (v >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

}  // namespace

// An absent value and one that is no integer both give none, so callers cover the two with a
// single test, as the border width does.
std::optional<int64_t> integer_param(const json::Value* value) {
  if (value == nullptr) return std::nullopt;
  return value->to_i64();
}

// Judges the value, not how it is written, so 5.0 counts as whole. The result stays a double, and
// a caller must test its range before casting, as parse_transparency_param does.
std::optional<double> whole_number_param(const json::Value* value) {
  if (value == nullptr) return std::nullopt;
  const std::optional<double> number = value->to_f64();
  if (!number || !std::isfinite(*number) || std::trunc(*number) != *number) return std::nullopt;
  return number;
}

std::string whole_number_text(double value) { return number_text(value); }

bool is_color_param(const json::Value* value) {
  // A null pointer, for an absent key, fails, but a JSON null passes as "no colour".
  // check_borders_param relies on the first to refuse a side without a color.
  if (value == nullptr) return false;
  if (value->is_null()) return true;
  const std::string* text = value->if_string();
  if (text == nullptr) return false;
  if (!text->empty() && (*text)[0] == '#') {
    // A view into the value's own string, without the "#", so the lengths tested are 3 and 6. A
    // text that starts with "#" never falls through to the slot names.
    const std::string_view digits = std::string_view(*text).substr(1);
    if (digits.size() != 3 && digits.size() != 6) return false;
    for (char c : digits) {
      if (!is_hex_digit(c)) return false;
    }
    return true;
  }
  return is_one_of(*text, kThemeSlots);
}

// `required` demands x, y, width and height; otherwise absent keys are skipped. `line` lets one of
// the two sizes be 0, as for a horizontal or vertical line, but never both when both are given.
std::optional<std::string> parse_transform_param(const json::Value* value, bool required, bool line) {
  if (value == nullptr || !value->is_object()) return "transform must be an object";
  for (std::string_view key : kTransformKeys) {
    const json::Value* field = value->get(key);
    if (field == nullptr) {
      // A complete box names its position and size; the rotation may stay 0.
      if (required && key != "rotation") return fill("transform.{} is missing", key);
      continue;
    }
    if (!field->is_number()) return fill("transform.{} must be a finite number", key);
    if (key != "width" && key != "height") continue;
    const double size = *field->to_f64();
    if (size < 0 || (size == 0 && !line)) return std::string("width and height must be positive");
  }
  if (line) {
    const json::Value* width = value->get("width");
    const json::Value* height = value->get("height");
    // The dereferences rely on the loop above, which has already returned for any width or height
    // that isn't a number.
    if (width != nullptr && height != nullptr && *width->to_f64() == 0 && *height->to_f64() == 0) {
      return std::string("a line needs a width or a height");
    }
  }
  return std::nullopt;
}

// Skips absent and non-numeric fields, which parse_transform_param is there to refuse.
std::optional<std::string> check_transform_param(const json::Value& object) {
  for (std::string_view key : {"x", "y", "width", "height"}) {
    const json::Value* field = object.get(key);
    if (field == nullptr || !field->is_number()) continue;
    const double v = *field->to_f64();
    // NaN is refused here because it is unequal to everything, itself included. An infinity equals
    // its truncation and gets past this line, but the range test below refuses it.
    if (std::trunc(v) != v) return fill("transform.{} must be a whole number of EMU", key);
    if (v < kEmuMin || v > kEmuMax) return fill("transform.{} is outside the EMU range", key);
  }
  return std::nullopt;
}

model::Transform merge_transform_param(const model::Transform& base, const json::Value& object) {
  model::Transform out = base;
  // Pairs each key with a pointer to the member it sets, so one loop handles the four integer
  // fields. Rotation is handled apart because it is a double.
  struct Field {
    std::string_view key;
    int64_t model::Transform::*member;
  };
  static constexpr Field kFields[] = {{"x", &model::Transform::x},
                                      {"y", &model::Transform::y},
                                      {"width", &model::Transform::width},
                                      {"height", &model::Transform::height}};
  for (const Field& field : kFields) {
    const json::Value* v = object.get(field.key);
    if (v == nullptr || !v->is_number()) continue;
    // The integer reading is tried first so that a large value isn't rounded by a trip through
    // double. Only when it gives none is the number truncated and saturated, so 10.9 becomes 10.
    if (auto exact = v->to_i64()) out.*field.member = *exact;
    else out.*field.member = truncate_saturated(*v->to_f64());
  }
  if (const json::Value* rotation = object.get("rotation"); rotation != nullptr && rotation->is_number()) {
    out.rotation = *rotation->to_f64();
  }
  return out;
}

// Returns the alpha, the complement of the percent given: 25 gives 75. An absent value is refused
// like a malformed one.
DocResult<int64_t> parse_transparency_param(const json::Value* value) {
  const std::optional<double> t = whole_number_param(value);
  if (!t || *t < 0 || *t > 100) {
    return err(document_error("invalid-params", "transparency must be a whole percent 0\u2026100"));
  }
  return 100 - static_cast<int64_t>(*t);
}

std::optional<std::string> check_borders_param(const json::Value* value) {
  // Static, so the text is built once, on the first call, and each refusal returns a copy.
  static const std::string reason =
      fill("borders must name sides ({}) with a color, a width in EMU from 1 to {} and a dash ({})",
           join_names(kBorderSides), kMaxLineWidth, join_names(kBorderDashes));
  const json::Object* sides = value != nullptr ? value->if_object() : nullptr;
  if (sides == nullptr) return reason;
  for (const auto& [key, line] : *sides) {
    if (!is_one_of(key, kBorderSides)) return reason;
    const json::Object* fields = line.if_object();
    // Three fields in all, with color, width and dash each required below, leaves no room for an
    // unknown key.
    if (fields == nullptr || fields->size() != 3) return reason;
    if (!is_color_param(fields->find("color"))) return reason;
    const std::optional<int64_t> width = integer_param(fields->find("width"));
    if (!width || *width < 1 || *width > kMaxLineWidth) return reason;
    const json::Value* dash = fields->find("dash");
    if (dash == nullptr || !dash->is_string() || !is_one_of(dash->as_string(), kBorderDashes)) return reason;
  }
  return std::nullopt;
}

DocResult<model::CellPosition> find_cell(const std::vector<model::TableRow>& rows, const json::Value* value,
                                         std::string_view reason) {
  const std::optional<int64_t> row = value != nullptr ? integer_param(value->get("row")) : std::nullopt;
  const std::optional<int64_t> column = value != nullptr ? integer_param(value->get("column")) : std::nullopt;
  if (value == nullptr || !value->is_object() || !row || !column) {
    return err(document_error("invalid-params", std::string(reason)));
  }
  // The row is checked before it is used as an index, since || stops at the first true term. With
  // two rows, row 2 is out of range and rows[2] is never read.
  if (*row < 0 || *column < 0 || static_cast<uint64_t>(*row) >= rows.size() ||
      static_cast<uint64_t>(*column) >= rows[static_cast<size_t>(*row)].cells.size()) {
    return err(document_error("index-out-of-range", fill("no cell {}:{}", *row, *column)));
  }
  return model::CellPosition{static_cast<size_t>(*row), static_cast<size_t>(*column)};
}

// The slide is resolved first, so a bad slide is reported even if the element is wrong too. An
// element id that is absent or not a string gets the same element-not-found error as an unknown
// one. The search covers that slide's list only, and the first match wins.
DocResult<ElementTarget> find_element_target(const CoreDocument& document, const json::Value* slide_id,
                                             const json::Value* element_id) {
  auto slide = find_slide_index(document, slide_id);
  if (!slide.ok()) return err(std::move(slide).error());
  const auto& elements = open_deck(document).slides[slide.value()].elements;
  if (element_id != nullptr && element_id->is_string()) {
    for (size_t i = 0; i < elements.size(); ++i) {
      if (model::element_id(elements[i]) == element_id->as_string()) return ElementTarget{slide.value(), i};
    }
  }
  return err(document_error("element-not-found", fill("no element {}", value_as_text(element_id))));
}

// Does no bounds check: the target must come from a lookup on this document, with no slide or
// element added, removed or moved since. The reference points into the open deck and lives no
// longer than the element there.
const model::Element& target_element(const CoreDocument& document, const ElementTarget& target) {
  return open_deck(document).slides[target.slide].elements[target.element];
}

// Passes a failed slide or element lookup on unchanged, so picture-not-applicable is returned only
// for an element that exists but is of another kind.
DocResult<ElementTarget> find_picture_target(const CoreDocument& document, const json::Value* slide_id,
                                             const json::Value* element_id) {
  auto target = find_element_target(document, slide_id, element_id);
  if (!target.ok()) return target;
  if (!std::holds_alternative<model::PictureElement>(target_element(document, target.value()))) {
    return err(document_error("picture-not-applicable", fill("{} is not a picture", value_as_text(element_id))));
  }
  return target;
}

}  // namespace slides::document
