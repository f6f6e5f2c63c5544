/*
 * Judges the JSON form of slide elements and reads media ids and a few typed values out of it. A
 * check returns an empty optional when the value passes and otherwise the reason as text, and the
 * first failing step ends it. check_element_snapshot tests the kind, the box and the keys of that
 * kind, while parse_element_fields tests content such as links, text runs, lines and effects. A
 * shape nested in an opaque element goes through both. SnapshotUse travels down these calls and
 * loosens some rules for pasted content. The readers at the end report no reasons and give empty
 * results for what they cannot read.
 */
#include "document/element_snapshot.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "document/look_params.h"
#include "document/param_checks.h"
#include "document/paragraph_params.h"
#include "document/record_reads.h"
#include "document/shared.h"
#include "document/text_params.h"
#include "drawingml/preset_gallery.h"
#include "model/table_grid.h"

namespace slides::document {

namespace {

// A kind added here also needs its own branch in check_element_snapshot, whose last return treats
// whatever is left as a text or a picture.
constexpr std::string_view kKinds[] = {"shape", "text", "picture", "table", "ink", "opaque"};
constexpr std::string_view kFillReason = "fill must be a #RRGGBB colour, a theme colour slot or null";
constexpr std::string_view kPathsReason = "paths must be a list of { d }";
constexpr std::string_view kOpaqueKinds[] = {"chart", "smartart", "equation", "ole", "other"};


// A null pointer and a value that is not a string both count as not listed, so the result of
// find() can be passed straight in. A caller with an optional key has to test for null first, or
// an absent key would be refused.
bool is_string_among(const json::Value* value, std::span<const std::string_view> names) {
  return value != nullptr && value->is_string() && holds(names, value->as_string());
}

// An absent key passes. A JSON null does not, since it is present and is no boolean.
bool present_and_not_bool(const json::Object& object, std::string_view key) {
  const json::Value* value = object.find(key);
  return value != nullptr && !value->is_bool();
}

// One null answer covers both an absent key and a value of another type. That suits required
// strings; where a key may be absent but must not be wrong, as with the preset of a text or
// picture, find() is used instead.
const std::string* string_at(const json::Object& object, std::string_view key) {
  const json::Value* value = object.find(key);
  return value != nullptr ? value->if_string() : nullptr;
}

// A missing preset or one that the gallery does not know counts as not line-like, so such a shape
// gets the stricter reading of its box.
bool is_line_like(const json::Object& object) {
  const std::string* preset = string_at(object, "preset");
  if (preset == nullptr) return false;
  auto row = drawingml::find_shape_preset(*preset);
  return row && row->line_like;
}

// Tests only the form of the list: an empty list passes here, and check_custom_geometry adds the
// rule that a custGeom shape needs at least one entry.
Check check_paths_param(const json::Object& object) {
  const json::Value* paths = object.find("paths");
  if (paths == nullptr) return std::nullopt;
  const json::Array* list = paths->if_array();
  if (list == nullptr) return std::string(kPathsReason);
  for (const json::Value& path : *list) {
    const json::Value* d = path.get("d");
    if (!path.is_object() || d == nullptr || !d->is_string()) return std::string(kPathsReason);
  }
  return std::nullopt;
}

// Ties paths to the preset. For custGeom the list must exist and hold an entry; for another preset
// it may be absent or empty, but a list that is given must still be well formed.
Check check_custom_geometry(const json::Object& object) {
  const std::string* preset = string_at(object, "preset");
  const bool custom = preset != nullptr && *preset == "custGeom";
  if (const json::Value* paths = object.find("paths")) {
    if (auto bad = check_paths_param(object)) return bad;
    // as_array() relies on check_paths_param having passed just above, which proves that the value
    // is a list.
    if (custom && paths->as_array().empty()) return std::string(kPathsReason);
  } else if (custom) {
    return "custGeom shape needs paths";
  }
  return std::nullopt;
}

Check check_line_ends(const json::Object& object) {
  for (std::string_view key : {"lineHead", "lineTail"}) {
    const json::Value* end = object.find(key);
    if (end == nullptr) continue;
    const json::Object* fields = end->if_object();
    // Three required names together with a size of exactly 3 leave no room for an unknown fourth
    // key.
    const bool ok = fields != nullptr && fields->size() == 3 && is_string_among(fields->find("kind"), kLineEndKinds) &&
                    is_string_among(fields->find("width"), kLineEndSizes) &&
                    is_string_among(fields->find("length"), kLineEndSizes);
    if (!ok) {
      return fill("{} must name kind ({}), width and length ({})", key, join_names(kLineEndKinds),
                  join_names(kLineEndSizes));
    }
  }
  return std::nullopt;
}

Check check_picture_fill_keys(const json::Object& object) {
  // Null stands for no picture fill and passes like an absent key. The two theme keys below
  // differ: there a null is refused, so a shape without a theme colour must leave the key out.
  if (const json::Value* fill_value = object.find("pictureFill"); fill_value != nullptr && !fill_value->is_null()) {
    if (!record_from_value<model::PictureFill>(*fill_value)) {
      return "pictureFill must carry a mediaId, finite crop and stretch shares, a tile with whole offsets and finite "
             "scales, a whole alpha and two duotone colours";
    }
  }
  for (std::string_view key : {"fillTheme", "lineTheme"}) {
    const json::Value* ref = object.find(key);
    if (ref != nullptr && (ref->is_null() || !check_theme_color_ref(ref))) {
      return "fillTheme and lineTheme must name a theme colour slot and whole modifiers of { op, value }";
    }
  }
  return std::nullopt;
}

// The whole list is read as model records and the result thrown away; a failed read is the test.
Check check_adjust_param(const json::Object& object) {
  const json::Value* adjust = object.find("adjust");
  if (adjust == nullptr) return std::nullopt;
  if (!record_from_value<std::vector<model::ShapeAdjust>>(*adjust)) return "adjust must be a list of { name, formula }";
  return std::nullopt;
}

Check check_fill_key(const json::Object& object, bool required) {
  const json::Value* value = object.find("fill");
  // The condition picks its rule by presence: an absent fill fails only if required, while a
  // present one has to satisfy is_color_param either way. A shape passes true, a text box and a
  // table cell pass false.
  if (value == nullptr ? required : !is_color_param(value)) return std::string(kFillReason);
  return std::nullopt;
}

Check check_text_key(const json::Object& object) {
  if (string_at(object, "text") == nullptr) return "text must be a string";
  return std::nullopt;
}

// preset, fill and text are required, the remaining keys are tested only for what they hold. The
// order of the steps decides which reason is reported when several keys are wrong.
Check check_shape_snapshot(const json::Object& object) {
  static constexpr std::string_view kAlphas[] = {"fillAlpha", "lineAlpha"};
  if (string_at(object, "preset") == nullptr) return "preset must be a string";
  if (auto bad = check_fill_key(object, true)) return bad;
  if (auto bad = check_text_key(object)) return bad;
  if (auto bad = check_custom_geometry(object)) return bad;
  if (auto bad = check_percent_keys(object, kAlphas)) return bad;
  if (auto bad = check_gradient_key(object, "gradient", true)) return bad;
  if (auto bad = check_snapshot_pattern_fill(object)) return bad;
  if (auto bad = check_gradient_key(object, "lineGradient", false)) return bad;
  if (auto bad = check_line_ends(object)) return bad;
  if (auto bad = check_picture_fill_keys(object)) return bad;
  if (auto bad = check_adjust_param(object)) return bad;
  return read_text_rect_param(object);
}

// Line keys, preset and paths are common to both kinds; the flag then chooses between text with a
// fill and a mediaId with a picture alpha. Unlike in a shape, preset may be absent, and paths are
// tested for form without being tied to it.
Check check_text_or_picture_snapshot(const json::Object& object, bool text) {
  static constexpr std::string_view kLineAlpha[] = {"lineAlpha"};
  static constexpr std::string_view kFillAlpha[] = {"fillAlpha"};
  static constexpr std::string_view kAlpha[] = {"alpha"};
  if (auto bad = check_percent_keys(object, kLineAlpha)) return bad;
  if (auto bad = check_gradient_key(object, "lineGradient", false)) return bad;
  if (text) {
    if (auto bad = check_text_key(object)) return bad;
  } else if (string_at(object, "mediaId") == nullptr) {
    return "mediaId must be a string";
  }
  if (const json::Value* preset = object.find("preset"); preset != nullptr && !preset->is_string()) {
    return "preset must be a string";
  }
  if (auto bad = check_paths_param(object)) return bad;
  if (text) {
    if (auto bad = check_fill_key(object, false)) return bad;
    if (auto bad = check_percent_keys(object, kFillAlpha)) return bad;
    if (auto bad = check_gradient_key(object, "gradient", true)) return bad;
    if (auto bad = check_picture_fill_keys(object)) return bad;
    return read_text_rect_param(object);
  }
  return check_percent_keys(object, kAlpha);
}

// Folds an absent value and one that is not an integer into the same empty result.
std::optional<int64_t> whole_int(const json::Value* value) {
  if (value == nullptr) return std::nullopt;
  return integer_value(*value);
}

// r and c are the cell's place in the grid and must be below rows and columns: the room for a span
// is a subtraction of unsigned numbers and would wrap otherwise. check_table_snapshot ensures this
// by comparing the size of each row with the column count first.
Check check_table_cell(const json::Value& cell, size_t r, size_t c, size_t rows, size_t columns) {
  const json::Object* object = cell.if_object();
  if (object == nullptr || string_at(*object, "text") == nullptr) return "every cell needs a text";
  const auto span_ok = [object](std::string_view key, size_t room) {
    const json::Value* value = object->find(key);
    if (value == nullptr) return true;
    auto n = whole_int(value);
    // The lower bound is tested before the cast, so a negative number never turns into a huge
    // unsigned one. In a table of 4 columns a cell at c = 1 has room for 3, so gridSpan may be 2
    // or 3; at c = 3 the room is 1 and no gridSpan fits.
    return n && *n >= 2 && static_cast<uint64_t>(*n) <= room;
  };
  const auto flag_ok = [object](std::string_view key) {
    const json::Value* value = object->find(key);
    // A merge flag is either absent or true. An explicit false is refused, so an unmerged cell has
    // one spelling only.
    return value == nullptr || (value->is_bool() && value->as_bool());
  };
  if (!span_ok("gridSpan", columns - c) || !span_ok("rowSpan", rows - r) || !flag_ok("hMerge") || !flag_ok("vMerge")) {
    return "gridSpan and rowSpan must be whole numbers from 2 within the grid, hMerge and vMerge must be true";
  }
  if (auto bad = check_fill_key(*object, false)) return bad;
  if (const json::Value* borders = object->find("borders")) {
    if (auto bad = check_borders_param(borders)) return bad;
  }
  return parse_anchor_insets(*object);
}

// Needs a transform that has already passed parse_transform_param, because its members are read
// below without a null test. check_element_snapshot calls the two in that order.
Check check_table_snapshot(const json::Object& object) {
  const json::Value* columns = object.find("columns");
  const json::Array* widths = columns != nullptr ? columns->if_array() : nullptr;
  if (widths == nullptr || widths->empty() ||
      !std::all_of(widths->begin(), widths->end(), [](const json::Value& w) { return is_positive_emu(&w); })) {
    return "columns must be positive whole widths in EMU";
  }
  const json::Value* rows_value = object.find("rows");
  const json::Array* rows = rows_value != nullptr ? rows_value->if_array() : nullptr;
  if (rows == nullptr || rows->empty()) return "rows must be a non-empty list";
  // A snapshot may hold any table a deck can: one read from a file may run
  // past 75 rows or columns. What it costs grows with its cells, so those are
  // bounded by the largest table that table_insert makes.
  if (widths->size() > model::kMaxTableCells / rows->size()) {
    return fill("a table holds at most {} cells", model::kMaxTableCells);
  }
  // Negative zero is the neutral start of a floating-point sum. The comparison with the transform
  // treats both zeros as equal.
  double width_sum = -0.0;
  for (const json::Value& w : *widths) width_sum += *w.to_f64();
  double height_sum = -0.0;
  for (size_t r = 0; r < rows->size(); ++r) {
    const json::Value& row = (*rows)[r];
    const json::Value* cells_value = row.get("cells");
    const json::Array* cells = cells_value != nullptr ? cells_value->if_array() : nullptr;
    // Every row lists a cell for each column, including cells that a merge covers; those are
    // marked with hMerge or vMerge instead of being left out. The height is proven here, before
    // the sum below dereferences it.
    if (!row.is_object() || !is_positive_emu(row.get("height")) || cells == nullptr || cells->size() != widths->size()) {
      return "every row needs a height in EMU and a cell for every column";
    }
    height_sum += *row.get("height")->to_f64();
    for (size_t c = 0; c < cells->size(); ++c) {
      if (auto bad = check_table_cell((*cells)[c], r, c, rows->size(), widths->size())) return bad;
    }
  }
  if (const json::Value* style = object.find("style"); style != nullptr && !style->is_string()) {
    return "style must be a string";
  }
  const json::Value* first_row = object.find("firstRow");
  const json::Value* band_row = object.find("bandRow");
  if (first_row == nullptr || !first_row->is_bool() || band_row == nullptr || !band_row->is_bool()) {
    return "firstRow and bandRow must be booleans";
  }
  // These four may be absent, while firstRow and bandRow above must be present.
  for (std::string_view key : {"firstCol", "lastRow", "lastCol", "bandCol"}) {
    if (present_and_not_bool(object, key)) return "firstCol, lastRow, lastCol and bandCol must be booleans";
  }
  const json::Value* transform = object.find("transform");
  auto width = transform->get("width")->to_f64();
  auto height = transform->get("height")->to_f64();
  // The sums are compared exactly, with no tolerance. Two columns of 914400 need a transform width
  // of 1828800, and 1828801 is refused. Code that resizes a table has to give any rounding
  // remainder to a column or row so that the totals still agree.
  if (!width || !height || width_sum != *width || height_sum != *height) {
    return "table columns and rows must add up to its transform";
  }
  if (auto rotation = transform->get("rotation")->to_f64(); !rotation || *rotation != 0) return "a table does not rotate";
  return std::nullopt;
}

// Null is treated as absent for shapes, chart, equation and reason, but not for title, preview and
// digest, which must be strings whenever they are present.
Check check_opaque_snapshot(const json::Object& object, SnapshotUse use) {
  if (!is_string_among(object.find("part"), kOpaqueKinds)) return fill("part must be one of {}", join_names(kOpaqueKinds));
  for (std::string_view key : {"title", "preview", "digest"}) {
    if (const json::Value* text = object.find(key); text != nullptr && !text->is_string()) {
      return fill("{} must be a string", key);
    }
  }
  if (const json::Value* shapes = object.find("shapes"); shapes != nullptr && !shapes->is_null()) {
    static constexpr std::string_view kShapesReason = "shapes must be a list of snapshot shapes";
    const json::Array* list = shapes->if_array();
    if (list == nullptr) return std::string(kShapesReason);
    for (const json::Value& shape : *list) {
      const json::Value* kind = shape.get("kind");
      // The kind is tested before the calls, so the recursion goes one level deep: a shape has no
      // branch that leads back to this function. Both checks return a reason on failure, which
      // counts as true here; that inner reason is dropped in favour of the general one.
      if (!shape.is_object() || kind == nullptr || !kind->is_string() || kind->as_string() != "shape" ||
          check_element_snapshot(shape, use) || parse_element_fields(shape, use)) {
        return std::string(kShapesReason);
      }
    }
    // The loop judges the entries one by one; this reads the list as a whole into model shapes,
    // the form in which it has to be usable later.
    if (auto bad = read_snapshot_shapes_param(object)) return bad;
  }
  if (const json::Value* chart = object.find("chart"); chart != nullptr && !chart->is_null()) {
    if (!record_from_value<model::ChartView>(*chart)) {
      return "chart must be a chart view: a known kind, an axis with min, max and unit, and series with values";
    }
  }
  if (const json::Value* equation = object.find("equation");
      equation != nullptr && !equation->is_string() && !equation->is_null()) {
    return "equation must be a string";
  }
  if (const json::Value* reason = object.find("reason"); reason != nullptr && !reason->is_null()) {
    if (!record_from_value<model::OpaqueReason>(*reason)) return "reason must be chartKind with a value, noDrawing or noPreview";
  }
  return std::nullopt;
}

Check check_ink_snapshot(const json::Object& object) {
  const json::Value* path = object.find("path");
  if (path == nullptr || !path->is_object() || !is_positive_emu(path->get("width")) ||
      !is_positive_emu(path->get("height"))) {
    return "path must have a positive whole width and height in EMU";
  }
  constexpr size_t kMinPoints = 2;
  const json::Value* points_value = object.find("points");
  const json::Array* points = points_value != nullptr ? points_value->if_array() : nullptr;
  // The size test also turns away an empty list, so an ink element has at least a start and an
  // end.
  if (points == nullptr || points->size() < kMinPoints) return fill("points must be a list of at least {} points", kMinPoints);
  // Both dereferences rest on the is_positive_emu tests at the top of the function.
  const double width = *path->get("width")->to_f64();
  const double height = *path->get("height")->to_f64();
  for (const json::Value& point : *points) {
    const json::Value* x = point.get("x");
    const json::Value* y = point.get("y");
    if (x == nullptr || y == nullptr || !is_whole_number(*x) || !is_whole_number(*y)) {
      return "every point needs whole x and y in EMU";
    }
    const double px = *x->to_f64();
    const double py = *y->to_f64();
    // The edges belong to the path space. With a path of 100 by 50, the points (0, 0) and (100,
    // 50) pass and (101, 50) does not.
    if (px < 0 || px > width || py < 0 || py > height) return "every point must lie inside the path space";
  }
  const json::Value* color = object.find("color");
  // The string test keeps out null and other types whatever is_color_param would accept, because
  // an ink stroke needs a colour, whereas a shape may have a null fill.
  if (color == nullptr || !color->is_string() || !is_color_param(color)) {
    return "color must be a #RRGGBB colour or a theme colour slot";
  }
  const json::Value* line_width = object.find("width");
  // The limit is compared only after is_positive_emu has passed, which is what makes the
  // dereference valid.
  if (!is_positive_emu(line_width) || *line_width->to_f64() > static_cast<double>(kLineWidthMax)) {
    return fill("width must be a positive whole number of EMU not above {}", kLineWidthMax);
  }
  return std::nullopt;
}

// ---- the field check --------------------------------------------------------------------

constexpr std::string_view kRunsReason = "runs must be fragments with known text properties covering the text";

// The language, size, spacing and baseline of a pasted run as a read gives
// them: a language tag of any form ("x-none", or empty), and a size, spacing
// and baseline beyond what a text format sets.
bool pasted_run_values_pass(json::Object& rest) {
  // Each key is taken out of rest as it is tested. That matters as much as the test: a key left in
  // would reach apply_run_format in run_passes and be held to the narrower limits of a text
  // format.
  if (auto lang = rest.take("lang"); lang && !lang->is_string()) return false;
  if (auto size = rest.take("size")) {
    const std::optional<double> d = size->is_number() ? size->to_f64() : std::nullopt;
    if (!d || !std::isfinite(*d) || *d <= 0) return false;
  }
  // Zero and negative numbers pass here, unlike for size, since spacing can tighten and a baseline
  // can drop.
  for (std::string_view key : {"spacing", "baseline"}) {
    if (auto value = rest.take(key)) {
      const std::optional<double> d = value->is_number() ? value->to_f64() : std::nullopt;
      if (!d || !std::isfinite(*d)) return false;
    }
  }
  return true;
}

// Works by elimination on a copy: keys with rules of their own are tested and removed, and what
// remains must be a valid text format. With { text: "Hi", colorAlpha: 50, size: 18 } a pasted run
// has nothing left and passes, while in the other use { size: 18 } still goes to apply_run_format.
bool run_passes(const json::Object& run, std::string& joined, SnapshotUse use) {
  const std::string* text = string_at(run, "text");
  if (text == nullptr) return false;
  // The text is appended before the other keys are judged. A run that then fails leaves joined
  // partly filled, which does no harm because check_runs_param stops at the first failure.
  joined += *text;
  json::Object rest = run;
  rest.erase("text");
  if (use == SnapshotUse::Pasted && !pasted_run_values_pass(rest)) return false;
  if (auto field = rest.take("field"); field && !field->is_string()) return false;
  if (auto alpha = rest.take("colorAlpha")) {
    auto n = integer_value(*alpha);
    if (!n || *n < 0 || *n > 100) return false;
  }
  for (std::string_view key : {"eastAsianFont", "complexFont"}) {
    if (auto font = rest.take(key); font && !font->is_string()) return false;
  }
  if (auto theme = rest.take("fontTheme")) {
    const std::string* slot = theme->if_string();
    if (slot == nullptr || (*slot != "major" && *slot != "minor")) return false;
  }
  if (auto color = rest.take("colorTheme"); color && !check_theme_color_ref(&*color)) return false;
  if (auto cap = rest.take("cap")) {
    static constexpr std::string_view kCaps[] = {"all", "small", "none"};
    if (!is_string_among(&*cap, kCaps)) return false;
  }
  // A run states the values it has, so a null is refused here before apply_run_format gets to
  // interpret it.
  for (const auto& [key, value] : rest) {
    if (value.is_null()) return false;
  }
  if (const json::Value* size = rest.find("size"); size != nullptr && !size->is_number()) return false;
  // A run with no format keys left is plain text and passes without asking apply_run_format about
  // an empty object.
  if (rest.empty()) return true;
  const json::Value format(std::move(rest));
  return apply_run_format(&format).ok();
}

Check check_line_of_snapshot(const json::Object& object) {
  const json::Value* line = object.find("line");
  if (line == nullptr) return std::nullopt;
  const json::Object* fields = line->if_object();
  // Only the presence of the three keys is tested here; their values are left to check_line_param.
  // A snapshot has to describe its line in full, since there is no earlier line to fill a gap
  // from.
  if (fields == nullptr || !fields->contains("color") || !fields->contains("width") || !fields->contains("dash")) {
    return "line of a snapshot must carry color, width and dash";
  }
  return check_line_param(line);
}

Check check_alignment(const json::Object& object) {
  static constexpr std::string_view kAligns[] = {"left", "center", "right", "justify"};
  static constexpr std::string_view kAnchors[] = {"top", "middle", "bottom"};
  if (const json::Value* align = object.find("align"); align != nullptr && !is_string_among(align, kAligns)) {
    return "align must be one of left, center, right, justify";
  }
  if (const json::Value* anchor = object.find("anchor"); anchor != nullptr && !is_string_among(anchor, kAnchors)) {
    return "anchor must be one of top, middle, bottom";
  }
  return std::nullopt;
}

// crop and media are both optional, but neither may be partial: a crop names all four sides, and a
// media entry needs both its kind and its id.
Check check_picture_fields(const json::Object& object) {
  if (const json::Value* crop = object.find("crop")) {
    for (std::string_view key : {"left", "top", "right", "bottom"}) {
      const json::Value* share = crop->get(key);
      if (share == nullptr || !share->is_number()) return "crop must carry four finite shares";
    }
  }
  if (const json::Value* media = object.find("media")) {
    static constexpr std::string_view kMediaKinds[] = {"video", "audio"};
    const json::Value* id = media->get("mediaId");
    if (!is_string_among(media->get("kind"), kMediaKinds) || id == nullptr || !id->is_string()) {
      return "media must carry kind video or audio and a mediaId";
    }
  }
  return std::nullopt;
}

// A text box outside a placeholder needs no style. Once placeholder is set and not null, the style
// becomes required and must name font, size and colour.
Check check_text_fields(const json::Object& object, SnapshotUse use) {
  static constexpr std::string_view kSnapshotKinds[] = {"title", "subtitle", "body", "date", "footer", "number"};
  // A read gives a picture placeholder that holds no picture as a text.
  static constexpr std::string_view kPastedKinds[] = {"title", "subtitle", "body", "date", "footer", "number", "picture"};
  const json::Value* placeholder = object.find("placeholder");
  const bool is_placeholder = placeholder != nullptr && !placeholder->is_null();
  if (is_placeholder &&
      !(use == SnapshotUse::Pasted ? is_string_among(placeholder, kPastedKinds) : is_string_among(placeholder, kSnapshotKinds))) {
    return "placeholder must be title, subtitle, body, date, footer, number or null";
  }
  if (const json::Value* paragraphs = object.find("paragraphs")) {
    if (auto bad = parse_paragraph_formats_param(*paragraphs)) return bad;
  }
  if (!is_placeholder) return std::nullopt;
  static constexpr std::string_view kStyleReason = "style of a placeholder must name a font, a size and a #RRGGBB colour";
  const json::Value* style = object.find("style");
  const json::Object* fields = style != nullptr ? style->if_object() : nullptr;
  if (fields == nullptr) return std::string(kStyleReason);
  const json::Value* family = fields->find("fontFamily");
  const json::Value* size = fields->find("fontSize");
  const json::Value* color = fields->find("color");
  if (size == nullptr || !size->is_number() || family == nullptr || family->is_null() || color == nullptr ||
      color->is_null()) {
    return std::string(kStyleReason);
  }
  // The style keys are renamed to those of a run format, fontFamily to font and fontSize to size,
  // so that apply_run_format applies the same limits to a placeholder style as to a text run.
  const json::Value format(json::Object{{"font", *family}, {"size", *size}, {"color", *color}});
  if (!apply_run_format(&format).ok()) return std::string(kStyleReason);
  return std::nullopt;
}

}  // namespace

// Common keys come first and the kind decides the rest. The transform has to be tested before the
// branches, since the table check reads it without testing it again.
Check check_element_snapshot(const json::Value& value, SnapshotUse use) {
  const json::Object* object = value.if_object();
  if (object == nullptr) return "element must be an object";
  const json::Value* kind_value = object->find("kind");
  if (!is_string_among(kind_value, kKinds)) return fill("unknown kind {}", value_as_text(kind_value));
  // is_string_among has just proven that the value exists and is a string.
  const std::string& kind = kind_value->as_string();
  // A pasted element stands in the box the session showed it in: a read
  // gives flat shapes, text boxes and pictures, and connectors whose ends meet.
  const bool pasted = use == SnapshotUse::Pasted;
  // is_line_like is asked only for a shape that is not pasted; a pasted element gets the line rule
  // for its box whatever its kind.
  const bool line = pasted || (kind == "shape" && is_line_like(*object));
  if (auto bad = parse_transform_param(object->find("transform"), true, line, pasted)) return bad;
  if (const json::Value* alt = object->find("altText"); alt != nullptr && !alt->is_string()) {
    return "altText must be a string";
  }
  if (present_and_not_bool(*object, "decorative")) return "decorative must be a boolean";
  if (present_and_not_bool(*object, "hidden") || present_and_not_bool(*object, "noSelect")) {
    return "hidden and noSelect must be booleans";
  }
  if (kind == "table") return check_table_snapshot(*object);
  if (kind == "opaque") return check_opaque_snapshot(*object, use);
  if (kind == "ink") return check_ink_snapshot(*object);
  if (kind == "shape") return check_shape_snapshot(*object);
  // Only text and picture are left at this point, because kKinds admits no other kind without a
  // branch above.
  return check_text_or_picture_snapshot(*object, kind == "text");
}

// Covers what check_element_snapshot leaves out, and does not call it. A missing or unknown kind
// is no error here: it becomes an empty or unmatched name, the steps bound to a kind are skipped,
// and just link and lockAspect are tested.
Check parse_element_fields(const json::Value& value, SnapshotUse use) {
  const json::Object* object = value.if_object();
  if (object == nullptr) return "element must be an object";
  const std::string* kind_text = string_at(*object, "kind");
  const std::string_view kind = kind_text != nullptr ? std::string_view(*kind_text) : std::string_view();
  const bool shape_or_text = kind == "shape" || kind == "text";
  const bool drawn = shape_or_text || kind == "picture";
  if (kind != "table") {
    if (const json::Value* link = object->find("link")) {
      if (auto bad = parse_link_param(*link)) return bad;
    }
  }
  if (shape_or_text) {
    const std::string* text = string_at(*object, "text");
    if (auto bad = check_runs_param(object->find("runs"), text != nullptr ? *text : std::string_view(), use)) {
      return bad;
    }
  } else if (kind == "table") {
    const json::Value* rows = object->find("rows");
    // Rows or cells of the wrong form are passed over without a reason, because
    // check_table_snapshot is the one that judges the grid. This loop looks only at the runs of
    // the cells it can reach.
    if (rows != nullptr && rows->is_array()) {
      for (const json::Value& row : rows->as_array()) {
        const json::Value* cells = row.get("cells");
        if (cells == nullptr || !cells->is_array()) continue;
        for (const json::Value& cell : cells->as_array()) {
          const json::Value* text = cell.get("text");
          // A cell without a text string is compared as empty text, so runs given for it must join
          // to nothing.
          std::string_view cell_text = text != nullptr && text->is_string() ? std::string_view(text->as_string()) : "";
          if (auto bad = check_runs_param(cell.get("runs"), cell_text, use)) return bad;
        }
      }
    }
    // A table ends here, so the steps below, including the one for lockAspect, do not apply to it.
    return std::nullopt;
  }
  if (drawn) {
    if (auto bad = check_line_of_snapshot(*object)) return bad;
  }
  if (shape_or_text) {
    if (auto bad = check_alignment(*object)) return bad;
  }
  if (kind == "picture") {
    if (auto bad = check_picture_fields(*object)) return bad;
  }
  if (kind == "text") {
    if (auto bad = check_text_fields(*object, use)) return bad;
  }
  if (kind == "shape" || kind == "picture" || kind == "opaque") {
    if (present_and_not_bool(*object, "flipH") || present_and_not_bool(*object, "flipV")) {
      return "flipH and flipV must be booleans";
    }
  }
  if (present_and_not_bool(*object, "lockAspect")) return "lockAspect must be a boolean";
  if (drawn) {
    if (const json::Value* effects = object->find("effects")) {
      if (auto bad = check_snapshot_effects(*effects)) return bad;
    }
  }
  return std::nullopt;
}

// The runs have to spell out the text exactly, byte for byte and in order. For "Hello", the runs
// "Hel" and "lo" pass, while "Hel" and "l" fail. An empty list passes only with an empty text, and
// absent runs pass with any text.
Check check_runs_param(const json::Value* runs, std::string_view text, SnapshotUse use) {
  if (runs == nullptr) return std::nullopt;
  const json::Array* list = runs->if_array();
  if (list == nullptr) return std::string(kRunsReason);
  std::string joined;
  for (const json::Value& run : *list) {
    const json::Object* object = run.if_object();
    if (object == nullptr || !run_passes(*object, joined, use)) return std::string(kRunsReason);
  }
  if (joined != text) return std::string(kRunsReason);
  return std::nullopt;
}

// Used for table cells, whose text settings sit on the cell itself. Each key is optional, and the
// result of the paragraph check, the last step, is returned as it is.
Check parse_anchor_insets(const json::Object& object) {
  static constexpr std::string_view kAnchors[] = {"top", "middle", "bottom"};
  if (const json::Value* anchor = object.find("anchor"); anchor != nullptr && !is_string_among(anchor, kAnchors)) {
    return "anchor must be one of top, middle, bottom";
  }
  if (const json::Value* insets = object.find("insets"); insets != nullptr && !record_from_value<model::TextInsets>(*insets)) {
    return "insets must carry left, top, right and bottom in whole EMU";
  }
  if (const json::Value* vertical = object.find("vertical");
      vertical != nullptr && !record_from_value<model::TextVertical>(*vertical)) {
    return "vertical must be one of horz, vert, vert270, wordArtVert, eaVert, mongolianVert, wordArtVertRtl";
  }
  if (const json::Value* paragraphs = object.find("paragraphs")) return parse_paragraph_formats_param(*paragraphs);
  return std::nullopt;
}

// Null means the same as an absent key. The test covers the count and the type of the entries and
// sets no range for the shares.
Check read_text_rect_param(const json::Object& object) {
  const json::Value* rect = object.find("textRect");
  if (rect == nullptr || rect->is_null()) return std::nullopt;
  const json::Array* list = rect->if_array();
  if (list == nullptr || list->size() != 4 ||
      !std::all_of(list->begin(), list->end(), [](const json::Value& v) { return v.is_number(); })) {
    return "textRect must be four shares of the box";
  }
  return std::nullopt;
}

// Accepts an absent or null list by itself, so it can be called without the tests that
// check_opaque_snapshot makes first.
Check read_snapshot_shapes_param(const json::Object& object) {
  const json::Value* shapes = object.find("shapes");
  if (shapes == nullptr || shapes->is_null()) return std::nullopt;
  if (!shapes->is_array() || !record_from_value<std::vector<model::ShapeElement>>(*shapes)) {
    return "shapes must be a list of snapshot shapes";
  }
  return std::nullopt;
}

// Gives an empty list both for absent runs and for runs that cannot be read. A caller who has to
// tell these apart must run check_runs_param first.
std::vector<model::TextRun> runs_param(const json::Object& object) {
  const json::Value* runs = object.find("runs");
  if (runs == nullptr) return {};
  std::vector<model::TextRun> out =
      record_from_value<std::vector<model::TextRun>>(*runs).value_or(std::vector<model::TextRun>{});
  // A paragraph break is no part of a field: a run of breaks alone names
  // none, as a read of the saved text gives it.
  for (model::TextRun& run : out) {
    // A run of "\n\n" loses its field and "\n7" keeps it. An empty text has to be excluded by
    // name, because find_first_not_of gives npos for it too and the field would be dropped.
    if (run.field && !run.text.empty() && run.text.find_first_not_of('\n') == std::string::npos) run.field.reset();
  }
  return out;
}

// An empty result means either no value or one that names no known placeholder kind.
std::optional<model::PlaceholderKind> placeholder_kind_from_value(const json::Value* value) {
  if (value == nullptr) return std::nullopt;
  return record_from_value<model::PlaceholderKind>(*value);
}

// Values of other types are turned away before the record reader, so only a string can name an
// anchor. The reader for paragraph alignment below keeps the same rule.
std::optional<model::TextAnchor> text_anchor_from_value(const json::Value* value) {
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return record_from_value<model::TextAnchor>(*value);
}

std::optional<model::ParagraphAlign> paragraph_align_from_value(const json::Value* value) {
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return record_from_value<model::ParagraphAlign>(*value);
}

// ---- media references ----------------------------------------------------------------

std::vector<MediaRef> element_media_refs(const json::Value& snapshot) {
  // Collects without judging: an entry of the wrong form is skipped, and an id used twice is
  // listed twice. The order is fixed as the picture, then its video or audio, then the picture
  // fill.
  std::vector<MediaRef> refs;
  const json::Value* kind = snapshot.get("kind");
  if (kind != nullptr && kind->is_string() && kind->as_string() == "picture") {
    if (const json::Value* id = snapshot.get("mediaId"); id != nullptr && id->is_string()) {
      // The empty second part marks an image. A media file carries "video" or "audio" there, so a
      // picture with a film yields two entries, one for the still image and one for the film.
      refs.push_back({id->as_string(), std::nullopt});
    }
    if (const json::Value* media = snapshot.get("media")) {
      const json::Value* id = media->get("mediaId");
      const json::Value* link_kind = media->get("kind");
      if (id != nullptr && id->is_string() && link_kind != nullptr && link_kind->is_string() &&
          (link_kind->as_string() == "video" || link_kind->as_string() == "audio")) {
        refs.push_back({id->as_string(), link_kind->as_string()});
      }
    }
  }
  // Looked for whatever the kind is, since shapes and text boxes can both carry a picture fill.
  if (const json::Value* picture_fill = snapshot.get("pictureFill")) {
    if (const json::Value* id = picture_fill->get("mediaId"); id != nullptr && id->is_string()) {
      refs.push_back({id->as_string(), std::nullopt});
    }
  }
  return refs;
}

// Lists the media of the elements in slide order and the background picture last. Repeated ids
// stay in, so a caller who needs each file once has to remove them.
std::vector<MediaRef> slide_snapshot_media_refs(const json::Value& snapshot) {
  std::vector<MediaRef> refs;
  if (const json::Value* elements = snapshot.get("elements"); elements != nullptr && elements->is_array()) {
    for (const json::Value& element : elements->as_array()) {
      // The inner list is a temporary that lives until the loop ends, so its entries can be moved
      // out rather than copied.
      for (MediaRef& ref : element_media_refs(element)) refs.push_back(std::move(ref));
    }
  }
  if (const json::Value* background = snapshot.get("backgroundPicture")) {
    if (const json::Value* id = background->get("mediaId"); id != nullptr && id->is_string()) {
      refs.push_back({id->as_string(), std::nullopt});
    }
  }
  return refs;
}

}  // namespace slides::document
