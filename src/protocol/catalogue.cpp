/*
 * Keeps the operation, refusal-code and package-kind tables as compile-time constants and serves
 * them as spans, lookups and JSON. A row found by find_operation can go to operation_descriptor,
 * which operation_descriptors repeats over the whole table and protocol_description builds into
 * the greeting. The data never changes, so calls may come in any order, and spans, pointers and
 * references stay valid for the whole run. Row order shows in the spans, the name list and the
 * JSON arrays. Among the operation flags, batchable implies replicable and replicable implies
 * writes; history_batch is the one row that is replicable but not batchable.
 */
#include "protocol/catalogue.h"

#include <array>

namespace slides::protocol {

namespace {

// name, writes, replicable, batchable
constexpr std::array<OperationSpec, 131> kCatalogue{{
    {"deck_new", true, false, false},
    {"deck_open", true, false, false},
    {"deck_snapshot", false, false, false},
    {"slide_add", true, true, true},
    {"slide_remove", true, true, true},
    {"slide_duplicate", true, true, true},
    {"slide_reorder", true, true, true},
    {"slide_paste", true, true, true},
    {"section_add", true, true, true},
    {"section_rename", true, true, true},
    {"section_remove", true, true, true},
    {"section_move", true, true, true},
    {"element_insert", true, true, true},
    {"picture_insert", true, true, true},
    {"media_insert", true, true, true},
    {"element_update", true, true, true},
    {"elements_update", true, true, true},
    {"element_remove", true, true, true},
    {"table_insert", true, true, true},
    {"chart_insert", true, true, true},
    {"smartart_insert", true, true, true},
    {"smartart_convert", true, true, true},
    {"equation_insert", true, true, true},
    {"table_row_insert", true, true, true},
    {"table_column_insert", true, true, true},
    {"table_style_options", true, true, true},
    {"table_cell_format", true, true, true},
    {"table_text_format", true, true, true},
    {"table_cell_size", true, true, true},
    {"table_distribute", true, true, true},
    {"table_cells_merge", true, true, true},
    {"table_cell_split", true, true, true},
    {"element_paste", true, true, true},
    {"elements_remove", true, true, true},
    {"text_format", true, true, true},
    {"paragraph_format", true, true, true},
    {"text_body_set", true, true, true},
    {"field_insert", true, true, true},
    {"header_footer_set", true, true, true},
    {"header_footer_notes", true, true, true},
    {"notes_master_edit", true, true, true},
    {"handout_master_edit", true, true, true},
    {"history_undo", true, false, false},
    {"history_redo", true, false, false},
    {"history_batch", true, true, false},
    {"history_state", false, false, false},
    {"comment_add", true, true, true},
    {"comment_reply", true, true, true},
    {"comment_delete", true, true, true},
    {"comment_edit", true, true, true},
    {"comment_resolve", true, true, true},
    {"comments_clear", true, true, true},
    {"notes_get", false, false, false},
    {"notes_set", true, true, true},
    {"layout_list", false, false, false},
    {"master_list", false, false, false},
    {"placeholder_update", true, true, true},
    {"placeholder_insert", true, true, true},
    {"placeholder_remove", true, true, true},
    {"layout_insert", true, true, true},
    {"layout_remove", true, true, true},
    {"layout_rename", true, true, true},
    {"layout_duplicate", true, true, true},
    {"theme_list", false, false, false},
    {"theme_apply", true, true, true},
    {"theme_colors", true, true, true},
    {"theme_fonts", true, true, true},
    {"fonts_replace", true, true, true},
    {"theme_variant_apply", true, true, true},
    {"background_apply", true, true, true},
    {"slide_apply_layout", true, true, true},
    {"slide_reset", true, true, true},
    {"slide_hide", true, true, true},
    {"element_alt_text", true, true, true},
    {"element_decorative", true, true, true},
    {"element_visibility", true, true, true},
    {"element_lock", true, true, true},
    {"picture_compress", true, true, true},
    {"picture_crop", true, true, true},
    {"picture_transparency", true, true, true},
    {"shape_fill_alpha", true, true, true},
    {"shape_line_alpha", true, true, true},
    {"shape_gradient_fill", true, true, true},
    {"shape_style", true, true, true},
    {"shape_gradient_line", true, true, true},
    {"slide_background_gradient", true, true, true},
    {"slide_background_alpha", true, true, true},
    {"slide_background_picture", true, true, true},
    {"shape_picture_fill", true, true, true},
    {"shape_geometry", true, true, true},
    {"slide_hide_master_shapes", true, true, true},
    {"text_outline", true, true, true},
    {"text_effects", true, true, true},
    {"text_gradient_fill", true, true, true},
    {"custom_shows_set", true, true, true},
    {"master_preserve", true, true, true},
    {"slide_set_background", true, true, true},
    {"page_size_set", true, true, true},
    {"document_protect", true, true, true},
    {"slide_number_start", true, true, true},
    {"page_orientation_set", true, true, true},
    {"show_settings", true, true, true},
    {"element_arrange", true, true, true},
    {"element_group", true, true, true},
    {"element_ungroup", true, true, true},
    {"transition_set", true, true, true},
    {"transition_options", true, true, true},
    {"transition_duration", true, true, true},
    {"transition_sound", true, true, true},
    {"slide_advance", true, true, true},
    {"transition_apply_all", true, true, true},
    {"animation_add", true, true, true},
    {"animation_remove", true, true, true},
    {"animation_start", true, true, true},
    {"animation_duration", true, true, true},
    {"animation_reorder", true, true, true},
    {"animation_options", true, true, true},
    {"animation_trigger", true, true, true},
    {"media_start", true, true, true},
    {"media_options", true, true, true},
    {"media_trim", true, true, true},
    {"media_captions", true, true, true},
    {"media_bookmark_add", true, true, true},
    {"text_splice", true, true, true},
    {"media_bookmark_remove", true, true, true},
    {"animation_list", false, false, false},
    {"media_get", false, false, false},
    {"media_size", false, false, false},
    {"macro_list", false, false, false},
    {"macro_run", true, false, false},
    {"deck_save", false, false, false},
}};

// The array size is written out, so it has to change with the list. One code too many fails to
// compile, but one too few compiles and leaves an empty string_view at the end, which
// protocol_description would then send out as a code. The operation table above behaves the same
// way, with a nameless row whose flags are all false.
constexpr std::array<std::string_view, 66> kRefusalCodes{{
    "unknown-operation",
    "no-deck",
    "invalid-params",
    "invalid-element",
    "slide-not-found",
    "element-not-found",
    "layout-not-found",
    "last-slide",
    "index-out-of-range",
    "fill-not-applicable",
    "line-not-applicable",
    "text-not-applicable",
    "link-not-applicable",
    "effects-not-applicable",
    "picture-not-applicable",
    "paragraph-not-modelled",
    "preset-not-found",
    "preset-not-implemented",
    "nothing-to-undo",
    "nothing-to-redo",
    "hidden-not-a-boolean",
    "size-not-positive",
    "font-size-out-of-range",
    "unknown-theme",
    "unknown-color-scheme",
    "unknown-font-scheme",
    "unknown-theme-variant",
    "unknown-background-style",
    "no-background-styles",
    "unknown-shape-style",
    "no-shape-styles",
    "unknown-transition",
    "unknown-transition-option",
    "unknown-sound",
    "unknown-animation-effect",
    "unknown-animation-trigger",
    "unknown-animation-direction",
    "animation-not-applicable",
    "animation-not-found",
    "comment-not-found",
    "section-not-found",
    "master-not-found",
    "placeholder-not-found",
    "placeholder-exists",
    "layout-in-use",
    "last-layout",
    "time-out-of-range",
    "media-not-found",
    "media-too-large",
    "picture-format-unknown",
    "media-format-unknown",
    "open-unreadable",
    "open-not-pptx",
    "open-too-large",
    "save-no-source",
    "save-too-large",
    "save-failed",
    "stale-revision",
    "undo-conflict",
    "wasm-memory-envelope-exceeded",
    "no-macros",
    "macro-not-found",
    "macro-not-granted",
    "macro-failed",
    "invalid-request",
    "operation-not-implemented",
}};

// Each row gives the file extension, the MIME type of the whole file, and the content type of its
// main part. The last two are easily confused: the main-part form ends in ".main+xml", and for the
// macro-enabled kinds it also lacks the ".12" of the MIME type. The pptx row has to stay first,
// because package_kind_for_content_type falls back to index 0.
constexpr std::array<PackageKind, 6> kPackageKinds{{
    {"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation",
     "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml"},
    {"pptm", "application/vnd.ms-powerpoint.presentation.macroEnabled.12",
     "application/vnd.ms-powerpoint.presentation.macroEnabled.main+xml"},
    {"ppsx", "application/vnd.openxmlformats-officedocument.presentationml.slideshow",
     "application/vnd.openxmlformats-officedocument.presentationml.slideshow.main+xml"},
    {"ppsm", "application/vnd.ms-powerpoint.slideshow.macroEnabled.12",
     "application/vnd.ms-powerpoint.slideshow.macroEnabled.main+xml"},
    {"potx", "application/vnd.openxmlformats-officedocument.presentationml.template",
     "application/vnd.openxmlformats-officedocument.presentationml.template.main+xml"},
    {"potm", "application/vnd.ms-powerpoint.template.macroEnabled.12",
     "application/vnd.ms-powerpoint.template.macroEnabled.main+xml"},
}};

}  // namespace

// The three accessors return views of the static arrays without copying. Callers can keep the
// spans, and the string_views inside them, since the characters are string literals.
std::span<const OperationSpec> operation_catalogue() { return kCatalogue; }
std::span<const std::string_view> refusal_codes() { return kRefusalCodes; }
std::span<const PackageKind> package_kinds() { return kPackageKinds; }

// Scans the rows in order and returns a pointer into the static table, so the caller must not free
// it and may hold on to it. Were a name listed twice, the first row would win and the second would
// never be found. An empty name matches no row and gives null.
const OperationSpec* find_operation(std::string_view name) {
  for (const auto& row : kCatalogue) {
    // The whole name has to match: "slide" does not find "slide_add", as the lengths 5 and 9
    // already differ.
    if (row.name.size() == name.size() && row.name == name) return &row;
  }
  return nullptr;
}

bool is_known_operation(std::string_view name) { return find_operation(name) != nullptr; }

// Copies the names into strings the caller owns, in table order, so the result can be changed
// without touching the catalogue.
std::vector<std::string> catalogue_names() {
  std::vector<std::string> names;
  names.reserve(kCatalogue.size());
  // The conversion from string_view to std::string is explicit, so emplace_back works here where
  // push_back would not compile.
  for (const auto& row : kCatalogue) names.emplace_back(row.name);
  return names;
}

// Describes one row as JSON. The writes flag is not sent under its own name but decides two
// fields, so "expectsRevision" is true exactly when "kind" is "write".
json::Value operation_descriptor(const OperationSpec& row) {
  // For slide_add all three booleans come out true and the kind is "write". For deck_save they are
  // all false and the kind is "read", because its row has writes set to false even though the
  // operation is a save.
  return json::Object{
      {"batchable", row.batchable},
      {"expectsRevision", row.writes},
      {"kind", row.writes ? "write" : "read"},
      {"name", row.name},
      {"replicable", row.replicable},
  };
}

// Builds a new array on each call, one descriptor per row, so position i here matches position i
// in operation_catalogue and catalogue_names.
json::Array operation_descriptors() {
  json::Array out;
  out.reserve(kCatalogue.size());
  for (const auto& row : kCatalogue) out.push_back(operation_descriptor(row));
  return out;
}

// The caller's list goes out under "implemented" with its order and any duplicates kept, and is
// not checked against the catalogue. "operations" holds the full catalogue whatever that list
// contains, so a reader has to compare the two to learn which operations are available. An empty
// list gives an empty array, not a missing key.
json::Object protocol_description(const std::vector<std::string>& implemented) {
  json::Array names;
  names.reserve(implemented.size());
  for (const auto& n : implemented) names.emplace_back(n);
  json::Array codes;
  codes.reserve(kRefusalCodes.size());
  for (auto c : kRefusalCodes) codes.emplace_back(c);
  return json::Object{
      {"implemented", std::move(names)},
      {"kind", "slides_session_ready"},
      {"operations", operation_descriptors()},
      {"protocol", "jsonl-stdio"},
      {"refusalCodes", std::move(codes)},
  };
}

// Returns a reference into the static table and has no failure result: an absent type and an
// unrecognised one both give the pptx row. A caller that must tell a real pptx from the fallback
// has to compare main_content_type itself.
const PackageKind& package_kind_for_content_type(std::optional<std::string_view> content_type) {
  if (content_type) {
    for (const auto& kind : kPackageKinds) {
      // Compares with the main-part type, not the MIME type. The ppsx value ending in
      // "slideshow.main+xml" finds the ppsx row, while its MIME type ending in plain "slideshow"
      // matches nothing and yields pptx.
      if (kind.main_content_type == *content_type) return kind;
    }
  }
  return kPackageKinds[0];
}

}  // namespace slides::protocol
