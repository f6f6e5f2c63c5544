// Checks and readers that the edit handlers run on their parameters before
// anything changes (colours, transforms, transparency, table borders, cell
// addresses, numbers), and the look-up of the slide and element a request
// names. Each is a pure function of the values; none changes the document.
//
// Two number tests recur and are never mixed up: an integer is a JSON number
// written without fraction or exponent that fits 64 signed bits (2.0 fails);
// a whole number is any JSON number whose value has no fraction (2.0 passes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json/value.h"
#include "document/core_document.h"
#include "model/element.h"
#include "model/table_split.h"

namespace slides::document {

// ---- numbers -------------------------------------------------------------------

std::optional<int64_t> integer_param(const json::Value* value);
// A whole number as a double (finite, no fraction).
std::optional<double> whole_number_param(const json::Value* value);
// A whole number written back as the refusals quote it: no fraction.
std::string whole_number_text(double value);

// ---- colours, transforms, transparency, borders --------------------------------

// null, "#" with three or six hexadecimal digits, or one of the twelve theme slots.
bool is_color_param(const json::Value* value);

// The shape of a transform object: numbers, positive sizes (a line may have one
// zero side), x, y, width and height all given when `required`. None when it passes.
std::optional<std::string> parse_transform_param(const json::Value* value, bool required, bool line);
// Whole EMU within the DrawingML range for x, y, width and height.
std::optional<std::string> check_transform_param(const json::Value& object);
// The given fields laid over the base (sizes truncated and saturated to whole EMU).
model::Transform merge_transform_param(const model::Transform& base, const json::Value& object);

// The opacity that "transparency" (a whole percent 0..100) asks for.
DocResult<int64_t> parse_transparency_param(const json::Value* value);

// Table cell borders: an object of sides, each {color, width, dash} exactly.
std::optional<std::string> check_borders_param(const json::Value* value);

// A cell address {row, column} of integers naming a cell of the rows; a
// malformed address is refused with `reason`, a missing cell with "no cell r:c".
DocResult<model::CellPosition> find_cell(const std::vector<model::TableRow>& rows, const json::Value* value,
                                         std::string_view reason);

// ---- targets -------------------------------------------------------------------

// Where an element stands: its slide's index and its index on the slide.
struct ElementTarget {
  size_t slide = 0;
  size_t element = 0;
};

// The slide, then the first element of it with that id (both named by string
// values): slide-not-found "no slide {}", element-not-found "no element {}".
DocResult<ElementTarget> find_element_target(const CoreDocument& document, const json::Value* slide_id,
                                             const json::Value* element_id);
const model::Element& target_element(const CoreDocument& document, const ElementTarget& target);

// The target when it is a picture, else picture-not-applicable "{} is not a picture".
DocResult<ElementTarget> find_picture_target(const CoreDocument& document, const json::Value* slide_id,
                                             const json::Value* element_id);

}  // namespace slides::document
