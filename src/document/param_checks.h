// The checks and readers that edit handlers run on their request parameters
// before anything changes: colours, transforms, transparency, outlines,
// borders, gradients, theme colour references, times and element numbers.
// Each is a pure function of a parameter value; a check gives none when it
// passes, else the reason text the handler refuses with.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json/value.h"
#include "document/core_document.h"
#include "model/element.h"
#include "model/fill.h"

namespace slides::document {

// None when a check passes, else its reason.
using Check = std::optional<std::string>;

// The kinds and sizes of a line's ends, as requests and snapshots name them.
inline constexpr std::string_view kLineEndKinds[] = {"triangle", "stealth", "diamond", "oval", "arrow"};
inline constexpr std::string_view kLineEndSizes[] = {"sm", "med", "lg"};
// The sides of a table cell's borders, as requests name them.
inline constexpr std::string_view kBorderSides[] = {"left", "right", "top", "bottom", "diagonalDown", "diagonalUp"};
// The insets of a text body that states none.
inline constexpr model::TextInsets kDefaultInsets{91440, 45720, 91440, 45720};

// Whether `names` holds `name`.
bool holds(std::span<const std::string_view> names, std::string_view name);

inline constexpr int64_t kEmuMin = -27273042329600;
inline constexpr int64_t kEmuMax = 27273042316900;
inline constexpr int64_t kLineWidthMax = 20116800;
// The widest rotation in degrees, either way: the markup writes an angle in
// 60,000ths of a degree as a signed 32-bit number, which holds 35,791 whole
// turns of a degree and a little more.
inline constexpr int64_t kRotationMax = 35791;

// The twelve theme slot names, in scheme order.
std::span<const std::string_view> theme_slot_names();
bool is_theme_slot(std::string_view name);

// Whether a typeface a client names is one a package takes for the theme's
// major or minor font ("+mj-lt", "+mn-ea", ...) rather than a font's name.
bool names_theme_font(std::string_view typeface);
// "#" and three or six hexadecimal digits of either case.
bool is_hex_color(std::string_view text);
// "#" and exactly six hexadecimal digits of either case.
bool is_hex6_color(std::string_view text);
// Six upper-case digits, three digits doubled; none for anything else.
std::optional<std::string> normalize_hex_color(std::string_view text);

// Number tests: an integer is a literal without fraction that fits a signed
// 64-bit integer; a whole number is any number equal to its truncation.
std::optional<int64_t> integer_value(const json::Value& value);
bool is_whole_number(const json::Value& value);
// A number taken as a double, truncated and saturated to the signed 64-bit range.
int64_t saturated_whole(double value);

// null, a hex colour or a theme slot name.
bool is_color_param(const json::Value* value);
// A colour text as a string parameter would pass is_color_param.
bool is_color_text(std::string_view text);

// With `line`, a width or a height may be 0, not both; with `point` as well,
// both may be (a connector whose ends meet).
Check parse_transform_param(const json::Value* value, bool required, bool line, bool point = false);
Check check_transform_param(const json::Value* value);
model::Transform merge_transform_param(model::Transform base, const json::Value* object);

// The alpha 100 − transparency, or the refusal.
DocResult<int64_t> parse_transparency_param(const json::Value* transparency);
Check check_percent_keys(const json::Object& object, std::span<const std::string_view> keys);

Check check_line_param(const json::Value* value);
model::ShapeLine merge_line_param(const std::optional<model::ShapeLine>& base, const json::Object& object);
Check check_borders_param(const json::Value* value);
bool is_positive_emu(const json::Value* value);

// The gradient form { angle, scaled, stops, path? } at `key`.
Check check_gradient_key(const json::Object& object, std::string_view key, bool path_allowed);
// Every stop has a position 0…100, a colour and an optional whole alpha 0…100.
bool check_gradient_stops(const json::Value& stops);
// An object of exactly kind (rect, shape, circle), left, top, right, bottom.
bool check_gradient_path(const json::Value& path);

bool check_theme_color_ref(const json::Value* value);
// The reference a value holds when check_theme_color_ref accepts it.
std::optional<model::ThemeColorRef> optional_theme_color_ref(const json::Value* value);

DocResult<uint32_t> parse_millis_param(const json::Value* value, std::string_view name, uint32_t minimum,
                                       uint32_t maximum);

// The (row, column) a "cell" parameter names in the rows; a malformed address
// is invalid-params with `reason`, one outside the rows index-out-of-range.
DocResult<std::pair<size_t, size_t>> find_cell(const std::vector<model::TableRow>& rows, const json::Value* value,
                                               std::string_view reason);

// The "gradient" parameter: none for null, the gradient, or the reason.
Result<std::optional<model::BackgroundGradient>, std::string> parse_gradient_param(const json::Value* value);
// None when every text of the request's params (keys included, at any depth)
// is one a saved deck can hold: no control character but tab, line feed and
// carriage return, neither U+FFFE nor U+FFFF (what XML 1.0 refuses). Else the
// reason, naming where the text stands ("name", "steps[0].params.text") and
// its first such character.
Check check_xml_texts(const json::Value& params);

// The "slideIds" parameter: the ids as given, every one naming a slide.
DocResult<std::vector<std::string>> resolve_slide_ids(const json::Value* value, const model::Deck& deck);

}  // namespace slides::document
