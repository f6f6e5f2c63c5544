/*
 * Tests request parameters held as JSON values and turns accepted ones into model values, without
 * changing the deck or rows it reads. Functions that return Check give an empty optional for a
 * pass and a reason text for a refusal; those that return DocResult give the value or an error
 * with a code. The merge functions refuse nothing, so the matching checks have to run first if a
 * bad field is to be reported. The colour tests, integer_value and saturated_whole are the shared
 * base of the transform, line, border and gradient code. The text walk at the end covers a whole
 * params value, keys included.
 */
#include "document/param_checks.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "base/format.h"
#include "document/number_params.h"
#include "document/record_reads.h"
#include "document/shared.h"
#include "document/text_params.h"
#include "pptx/read/placeholder_element.h"
#include "pptx/read/run_props.h"

namespace slides::document {

namespace {

constexpr std::string_view kThemeSlots[] = {"dk1",     "lt1",     "dk2",     "lt2",     "accent1", "accent2",
                                            "accent3", "accent4", "accent5", "accent6", "hlink",   "folHlink"};
// The order decides which fault is reported first: parse_transform_param walks this list and stops
// at the first bad or missing key.
constexpr std::string_view kTransformKeys[] = {"x", "y", "width", "height", "rotation"};
constexpr std::string_view kLineDashes[] = {"solid",  "sysDot",    "sysDash",   "dash",
                                            "dashDot", "lgDash", "lgDashDot", "lgDashDotDot"};
// Wider than kLineDashes by "dot", "sysDashDot" and "sysDashDotDot", so the two lists can't be
// merged without changing what a line or a border accepts.
constexpr std::string_view kBorderDashes[] = {"solid",     "dot",     "dash",   "lgDash",     "dashDot",      "lgDashDot",
                                              "lgDashDotDot", "sysDash", "sysDot", "sysDashDot", "sysDashDotDot"};

}  // namespace

// A linear search by exact, case-sensitive comparison, so "Accent1" is not found among the theme
// slots.
bool holds(std::span<const std::string_view> names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::span<const std::string_view> theme_slot_names() { return kThemeSlots; }

bool is_theme_slot(std::string_view name) { return holds(kThemeSlots, name); }

bool names_theme_font(std::string_view typeface) { return pptx::theme_font_of(typeface).has_value(); }

bool is_hex_color(std::string_view text) {
  // The length test comes first, so an empty text is refused before text[0] is read. The lengths 4
  // and 7 count the "#".
  if ((text.size() != 4 && text.size() != 7) || text[0] != '#') return false;
  // The cast matters because isxdigit is undefined for a negative char, which a byte of a
  // non-ASCII character can be.
  return std::all_of(text.begin() + 1, text.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

bool is_hex6_color(std::string_view text) { return text.size() == 7 && is_hex_color(text); }

// Works for both lengths in one pass: each digit is upper-cased, then written a second time when
// the input had only three. "#1af" becomes "#11AAFF", and "#1a2b3c" becomes "#1A2B3C".
std::optional<std::string> normalize_hex_color(std::string_view text) {
  if (!is_hex_color(text)) return std::nullopt;
  std::string out = "#";
  for (size_t i = 1; i < text.size(); ++i) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    out += c;
    if (text.size() == 4) out += c;
  }
  return out;
}

std::optional<int64_t> integer_value(const json::Value& value) {
  if (value.is_int()) return value.as_int();
  // An unsigned value is taken only when it fits the signed range, so 9223372036854775808 gives
  // none instead of wrapping to a negative number.
  if (value.is_uint() && value.as_uint() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
    return static_cast<int64_t>(value.as_uint());
  }
  return std::nullopt;
}

bool is_whole_number(const json::Value& value) {
  auto d = json_number(&value);
  // The finite test is needed because infinity equals its own truncation and would otherwise pass
  // as whole.
  return d && std::isfinite(*d) && *d == std::trunc(*d);
}

// Truncates toward zero, so 10.9 gives 10 and -10.9 gives -10. NaN gives 0, and values beyond the
// range give the nearest limit, since casting an out-of-range double to an integer is undefined in
// C++.
int64_t saturated_whole(double value) {
  if (std::isnan(value)) return 0;
  const double t = std::trunc(value);
  // The bound is 2^63, one more than the largest int64_t, because that largest value has no exact
  // double. With >= every double that reaches the cast below fits.
  if (t >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (t <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(t);
}

bool is_color_text(std::string_view text) {
  // A leading "#" settles the form: "#12" is refused here and is never tried as a slot name.
  if (!text.empty() && text[0] == '#') return is_hex_color(text);
  return is_theme_slot(text);
}

bool is_color_param(const json::Value* value) {
  // A null pointer, meaning the key is absent, fails, while a JSON null passes as an explicit "no
  // colour". Callers with an optional colour must therefore test for the key themselves, as
  // check_line_param does.
  if (value == nullptr) return false;
  if (value->is_null()) return true;
  const std::string* text = value->if_string();
  return text != nullptr && is_color_text(*text);
}

// ---- transforms ---------------------------------------------------------------------

Check parse_transform_param(const json::Value* value, bool required, bool line, bool point) {
  const json::Object* object = value != nullptr ? value->if_object() : nullptr;
  if (object == nullptr) return "transform must be an object";
  for (std::string_view key : kTransformKeys) {
    const json::Value* item = object->find(key);
    if (item == nullptr) {
      if (required) return fill("transform.{} is missing", key);
      continue;
    }
    auto d = json_number(item);
    if (!d || !std::isfinite(*d)) return fill("transform.{} must be a finite number", key);
    if (key == "width" || key == "height") {
      // A zero size is let through here only for a line; the test after the loop then decides
      // whether both sizes may be zero.
      if (*d < 0 || (*d == 0 && !line)) return std::string("width and height must be positive");
    }
  }
  if (line && !point) {
    auto w = json_number(object->find("width"));
    auto h = json_number(object->find("height"));
    // Fires only when both sizes are given and both are 0. A partial transform with just width 0
    // passes, because the height it will be merged with isn't known here.
    if (w && *w == 0 && h && *h == 0) return std::string("a line needs a width or a height");
  }
  return std::nullopt;
}

// A missing or non-object transform passes, as do fields that are not numbers, because
// parse_transform_param is the one that refuses those. A pass here alone doesn't prove that the
// transform is well formed.
Check check_transform_param(const json::Value* value) {
  const json::Object* object = value != nullptr ? value->if_object() : nullptr;
  if (object == nullptr) return std::nullopt;
  for (std::string_view key : {std::string_view("x"), std::string_view("y"), std::string_view("width"),
                               std::string_view("height")}) {
    auto d = json_number(object->find(key));
    if (!d) continue;
    // Tested before the range so that 100.5 is reported as not whole. The finite test is needed
    // because an infinity equals its truncation.
    if (!std::isfinite(*d) || *d != std::trunc(*d)) return fill("transform.{} must be a whole number of EMU", key);
    // Both limits are far below 2^53, so converting them to double is exact and a value equal to a
    // limit passes.
    if (*d < static_cast<double>(kEmuMin) || *d > static_cast<double>(kEmuMax)) {
      return fill("transform.{} is outside the EMU range", key);
    }
  }
  // Written as a negated <= so that NaN, which fails every ordered comparison, is refused too.
  // 35791 and -35791 pass; 35791.5 doesn't.
  if (auto d = json_number(object->find("rotation")); d && !(std::abs(*d) <= static_cast<double>(kRotationMax))) {
    return fill("transform.rotation must be a number of degrees from -{} to {}", kRotationMax, kRotationMax);
  }
  return std::nullopt;
}

// Overlays the numeric fields of the value on a copy of `base`; absent fields keep the base's
// values, and a value that is no object returns the base unchanged. Positions and sizes lose any
// fraction, while rotation stays a double and keeps its own.
model::Transform merge_transform_param(model::Transform base, const json::Value* value) {
  const json::Object* object = value != nullptr ? value->if_object() : nullptr;
  if (object == nullptr) return base;
  if (auto d = json_number(object->find("x"))) base.x = saturated_whole(*d);
  if (auto d = json_number(object->find("y"))) base.y = saturated_whole(*d);
  if (auto d = json_number(object->find("width"))) base.width = saturated_whole(*d);
  if (auto d = json_number(object->find("height"))) base.height = saturated_whole(*d);
  if (auto d = json_number(object->find("rotation"))) base.rotation = *d;
  return base;
}

// ---- percents -----------------------------------------------------------------------

DocResult<int64_t> parse_transparency_param(const json::Value* transparency) {
  auto d = json_number(transparency);
  if (!d || !std::isfinite(*d) || *d != std::trunc(*d) || *d < 0 || *d > 100) {
    return err(document_error("invalid-params", "transparency must be a whole percent 0\u2026100"));
  }
  return int64_t{100} - static_cast<int64_t>(*d);
}

// Absent keys pass, and the first bad one in the order of `keys` is named. Uses integer_value, so
// the percent must be written as an integer, unlike the transparency parameter, which takes any
// number without a fractional part.
Check check_percent_keys(const json::Object& object, std::span<const std::string_view> keys) {
  for (std::string_view key : keys) {
    const json::Value* value = object.find(key);
    if (value == nullptr) continue;
    auto n = integer_value(*value);
    if (!n || *n < 0 || *n > 100) return fill("{} must be a whole percent from 0 to 100", key);
  }
  return std::nullopt;
}

// ---- lines and borders --------------------------------------------------------------

Check check_line_param(const json::Value* value) {
  const json::Object* object = value != nullptr ? value->if_object() : nullptr;
  if (object == nullptr) return "line must be an object";
  if (object->empty()) return "line must name color, width or dash";
  for (const auto& [key, item] : *object) {
    if (key != "color" && key != "width" && key != "dash") return "line must name color, width or dash";
  }
  if (const json::Value* color = object->find("color"); color != nullptr && !is_color_param(color)) {
    return "line.color must be a #RRGGBB colour, a theme colour slot or null";
  }
  if (const json::Value* width = object->find("width")) {
    auto n = integer_value(*width);
    if (!n || *n < 1 || *n > kLineWidthMax) return fill("line.width must be a whole number of EMU from 1 to {}", kLineWidthMax);
  }
  if (const json::Value* dash = object->find("dash")) {
    if (!dash->is_string() || !holds(kLineDashes, dash->as_string())) {
      return fill("line.dash must be one of {}", join_names(kLineDashes));
    }
  }
  return std::nullopt;
}

// An absent key and a null colour differ: leaving out "color" keeps the base's colour, while null
// clears it. Without a base the line starts from the default outline, so {"width": 25400} alone
// yields that outline with only its width replaced. A width or dash of the wrong type is skipped
// silently, so check_line_param should have passed first.
model::ShapeLine merge_line_param(const std::optional<model::ShapeLine>& base, const json::Object& object) {
  model::ShapeLine line = base ? *base : model::default_outline();
  if (const json::Value* color = object.find("color")) {
    if (color->is_string()) line.color = color->as_string();
    else line.color.reset();
  }
  if (const json::Value* width = object.find("width")) {
    if (auto n = integer_value(*width)) line.width = *n;
  }
  if (const json::Value* dash = object.find("dash"); dash != nullptr && dash->is_string()) line.dash = dash->as_string();
  return line;
}

// Every fault gets the same reason text. An empty object passes, since no side is then wrong. Each
// named side must be complete, unlike the outline parameter, because nothing is merged here.
Check check_borders_param(const json::Value* value) {
  const std::string reason =
      fill("borders must name sides ({}) with a color, a width in EMU from 1 to {} and a dash ({})",
           join_names(kBorderSides), kLineWidthMax, join_names(kBorderDashes));
  const json::Object* object = value != nullptr ? value->if_object() : nullptr;
  if (object == nullptr) return reason;
  for (const auto& [key, side] : *object) {
    if (!holds(kBorderSides, key)) return reason;
    const json::Object* fields = side.if_object();
    // Exactly three fields, together with the lookups of color, width and dash below, rules out
    // any extra key without a separate loop.
    if (fields == nullptr || fields->size() != 3) return reason;
    const json::Value* color = fields->find("color");
    if (color == nullptr || !is_color_param(color)) return reason;
    const json::Value* width = fields->find("width");
    auto n = width != nullptr ? integer_value(*width) : std::nullopt;
    if (!n || *n < 1 || *n > kLineWidthMax) return reason;
    const json::Value* dash = fields->find("dash");
    if (dash == nullptr || !dash->is_string() || !holds(kBorderDashes, dash->as_string())) return reason;
  }
  return std::nullopt;
}

// Zero is refused, and the upper limit itself is accepted. NaN and infinities fail the finite
// test.
bool is_positive_emu(const json::Value* value) {
  auto d = json_number(value);
  return d && std::isfinite(*d) && *d == std::trunc(*d) && *d > 0 && *d <= static_cast<double>(kEmuMax);
}

// ---- gradients ----------------------------------------------------------------------

bool check_gradient_stops(const json::Value& stops) {
  const json::Array* list = stops.if_array();
  if (list == nullptr || list->empty()) return false;
  for (const json::Value& stop : *list) {
    auto position = json_number(stop.get("position"));
    if (!position || *position < 0 || *position > 100) return false;
    const json::Value* color = stop.get("color");
    // The null test is needed on top of is_color_param, which accepts null: a gradient stop must
    // have a colour. Positions may carry a fraction, such as 33.5, but an alpha must be an
    // integer.
    if (color == nullptr || color->is_null() || !is_color_param(color)) return false;
    if (const json::Value* alpha = stop.get("alpha")) {
      auto n = integer_value(*alpha);
      if (!n || *n < 0 || *n > 100) return false;
    }
  }
  return true;
}

bool check_gradient_path(const json::Value& path) {
  const json::Object* object = path.if_object();
  // The count of five plus the five lookups below means that no other key can be present. The four
  // sides only have to be numbers; their range isn't tested.
  if (object == nullptr || object->size() != 5) return false;
  const json::Value* kind = object->find("kind");
  if (kind == nullptr || !kind->is_string()) return false;
  const std::string& k = kind->as_string();
  if (k != "rect" && k != "shape" && k != "circle") return false;
  for (std::string_view key : {"left", "top", "right", "bottom"}) {
    const json::Value* side = object->find(key);
    if (side == nullptr || !side->is_number()) return false;
  }
  return true;
}

// An absent key passes, so a caller that needs a gradient must test for the key itself. When
// `path_allowed` is false, the mere presence of a path is refused, even a well-formed one.
Check check_gradient_key(const json::Object& object, std::string_view key, bool path_allowed) {
  const json::Value* value = object.find(key);
  if (value == nullptr) return std::nullopt;
  const std::string reason = fill("{} must name angle, scaled and stops of { position, color, alpha? }", key);
  const json::Object* gradient = value->if_object();
  if (gradient == nullptr) return reason;
  const json::Value* angle = gradient->find("angle");
  const json::Value* scaled = gradient->find("scaled");
  const json::Value* stops = gradient->find("stops");
  if (angle == nullptr || !angle->is_number() || scaled == nullptr || !scaled->is_bool()) return reason;
  if (stops == nullptr || !check_gradient_stops(*stops)) return reason;
  if (const json::Value* path = gradient->find("path")) {
    if (!path_allowed || !check_gradient_path(*path)) return reason;
  }
  return std::nullopt;
}

// Three outcomes: a JSON null succeeds with an empty optional, a valid record succeeds with the
// gradient, and all else, a null pointer included, is an error. A caller must therefore test for
// success before looking at the optional.
Result<std::optional<model::BackgroundGradient>, std::string> parse_gradient_param(const json::Value* value) {
  static constexpr std::string_view kShape =
      "gradient must be null or { angle, scaled, stops: [{ position, color }, \u2026] } with two stops at least";
  if (value == nullptr) return err(std::string(kShape));
  if (value->is_null()) return std::optional<model::BackgroundGradient>();
  if (!value->is_object()) return err(std::string(kShape));
  auto gradient = record_from_value<model::BackgroundGradient>(*value);
  if (!gradient || gradient->gradient.stops.size() < 2) return err(std::string(kShape));
  // Compares neighbours only, which is enough to prove the whole list ordered. Equal positions
  // pass: 0, 50, 50, 100 is accepted, while 0, 60, 40 is refused.
  for (size_t i = 0; i + 1 < gradient->gradient.stops.size(); ++i) {
    if (gradient->gradient.stops[i].position > gradient->gradient.stops[i + 1].position) {
      return err(std::string("gradient stops must go by position"));
    }
  }
  for (model::GradientStop& stop : gradient->gradient.stops) {
    if (stop.position < 0 || stop.position > 100) return err(std::string("gradient stop positions are percents 0\u2026100"));
    // A stop named by a theme slot is that slot's colour, linked as a read of
    // its saved schemeClr links it.
    if (is_theme_slot(stop.color)) stop.provenance->colorTheme = model::ThemeColorRef{stop.color, {}, std::nullopt};
  }
  return std::optional<model::BackgroundGradient>(std::move(*gradient));
}

// ---- theme colour references ----------------------------------------------------------

bool check_theme_color_ref(const json::Value* value) {
  if (value == nullptr) return false;
  auto ref = record_from_value<model::ThemeColorRef>(*value);
  if (!ref) return false;
  std::string_view slot = ref->slot;
  // The four aliases are mapped only for this test: "bg1" is looked up as "lt1". The reference
  // itself isn't rewritten, so optional_theme_color_ref returns one that still says "bg1".
  if (slot == "bg1") slot = "lt1";
  else if (slot == "tx1") slot = "dk1";
  else if (slot == "bg2") slot = "lt2";
  else if (slot == "tx2") slot = "dk2";
  return is_theme_slot(slot);
}

// Reads the record a second time after the check has passed. A missing value and a refused one
// both give none, so a caller that must tell them apart has to run the check itself.
std::optional<model::ThemeColorRef> optional_theme_color_ref(const json::Value* value) {
  if (value == nullptr || !check_theme_color_ref(value)) return std::nullopt;
  return record_from_value<model::ThemeColorRef>(*value);
}

// ---- times --------------------------------------------------------------------------

DocResult<uint32_t> parse_millis_param(const json::Value* value, std::string_view name, uint32_t minimum,
                                       uint32_t maximum) {
  auto d = json_number(value);
  if (!d) return err(document_error("invalid-params", fill("{} must be a number of milliseconds", name)));
  if (!std::isfinite(*d) || *d != std::trunc(*d)) {
    return err(document_error("invalid-params", fill("{} must be a whole number of milliseconds", name)));
  }
  if (*d < minimum || *d > maximum) {
    return err(document_error("time-out-of-range",
                              fill("{} {} is outside {}..={}", name, quoted_number(*value), minimum, maximum)));
  }
  // Can't overflow, because the value is whole and no greater than `maximum`, itself a uint32_t.
  return static_cast<uint32_t>(*d);
}

// ---- table cells --------------------------------------------------------------------

DocResult<std::pair<size_t, size_t>> find_cell(const std::vector<model::TableRow>& rows, const json::Value* value,
                                               std::string_view reason) {
  const json::Value* row_value = value != nullptr ? value->get("row") : nullptr;
  const json::Value* column_value = value != nullptr ? value->get("column") : nullptr;
  auto row = row_value != nullptr ? integer_value(*row_value) : std::nullopt;
  auto column = column_value != nullptr ? integer_value(*column_value) : std::nullopt;
  if (!row || !column) return err(document_error("invalid-params", std::string(reason)));
  // The order of the || terms matters: the row is proven in range before rows[*row] is read. The
  // column is measured against that row's own cells, so rows of unequal length are handled.
  if (*row < 0 || *column < 0 || static_cast<uint64_t>(*row) >= rows.size() ||
      static_cast<uint64_t>(*column) >= rows[static_cast<size_t>(*row)].cells.size()) {
    return err(document_error("index-out-of-range", fill("no cell {}:{}", *row, *column)));
  }
  return std::pair<size_t, size_t>{static_cast<size_t>(*row), static_cast<size_t>(*column)};
}

// ---- slide lists ----------------------------------------------------------------------

DocResult<std::vector<std::string>> resolve_slide_ids(const json::Value* value, const model::Deck& deck) {
  const json::Array* list = value != nullptr ? value->if_array() : nullptr;
  if (list == nullptr || list->empty() ||
      !std::all_of(list->begin(), list->end(), [](const json::Value& v) { return v.is_string(); })) {
    return err(document_error("invalid-params", "slideIds must be a non-empty list of slide ids"));
  }
  std::vector<std::string> ids;
  ids.reserve(list->size());
  for (const json::Value& id : *list) {
    if (!slide_index_of_value(deck, &id)) {
      return err(document_error("slide-not-found", fill("no slide {}", id.as_string())));
    }
    ids.push_back(id.as_string());
  }
  return ids;
}

namespace {

// The first character of the text that XML cannot hold. Request texts are
// valid UTF-8 (the request parser sees to it), so only control characters and
// U+FFFE and U+FFFF (EF BF BE, EF BF BF) need looking for, byte by byte.
std::optional<char32_t> first_non_xml_char(std::string_view text) {
  for (size_t at = 0; at < text.size(); ++at) {
    const auto b = static_cast<unsigned char>(text[at]);
    if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') return static_cast<char32_t>(b);
    if (b == 0xEF && at + 2 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0xBF) {
      const auto last = static_cast<unsigned char>(text[at + 2]);
      // Rebuilds the code point from the last byte: BE & 3F is 3E, giving FFFE, and BF gives FFFF.
      if (last == 0xBE || last == 0xBF) return static_cast<char32_t>(0xFFC0 | (last & 0x3F));
    }
  }
  return std::nullopt;
}

// "U+" and at least four upper-case hexadecimal digits.
std::string code_point_name(char32_t c) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string digits;
  // Takes four bits at a time from the low end and puts each digit in front. The size test pads
  // with zeros: 1F yields F, 1, 0, 0 and so "U+001F", and even 0 gets four digits.
  for (uint32_t v = static_cast<uint32_t>(c); v != 0 || digits.size() < 4; v >>= 4) {
    digits.insert(digits.begin(), kDigits[v & 0xF]);
  }
  return "U+" + digits;
}

Check refuse_text(std::string_view where, char32_t c) {
  return fill("{} holds the character {}, which a saved deck cannot hold", where, code_point_name(c));
}

// Walks depth first and stops at the first bad text. `where` is the path so far, empty at the
// root, so a root key "name" is reported without a leading dot.
Check check_value(const json::Value& value, const std::string& where) {
  if (value.is_string()) {
    if (auto bad = first_non_xml_char(value.as_string())) return refuse_text(where, *bad);
  } else if (value.is_array()) {
    const json::Array& items = value.as_array();
    for (size_t i = 0; i < items.size(); ++i) {
      // Skips numbers, booleans and nulls before the path text is built, which spares a long
      // numeric array one formatted string per item.
      if (!items[i].is_string() && !items[i].is_array() && !items[i].is_object()) continue;
      if (Check c = check_value(items[i], fill("{}[{}]", where, i))) return c;
    }
  } else if (value.is_object()) {
    for (const auto& [key, member] : value.as_object()) {
      const std::string inner = where.empty() ? key : where + "." + key;
      // The key is tested before its value, and the message names the object that holds it, so the
      // bad key itself isn't copied into the reason.
      if (auto bad = first_non_xml_char(key)) return refuse_text(where.empty() ? "a key" : "a key of " + where, *bad);
      if (Check c = check_value(member, inner)) return c;
    }
  }
  return std::nullopt;
}

}  // namespace

Check check_xml_texts(const json::Value& params) { return check_value(params, ""); }

}  // namespace slides::document
