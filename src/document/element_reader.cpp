// The element snapshot reader: a checked snapshot becomes an element, each key
// read on its own and falling back to the field's empty state when it does
// not read.
#include <algorithm>

#include "base/fatal.h"
#include "base/text.h"
#include "drawingml/color_map.h"
#include "document/element_snapshot.h"
#include "document/binding.h"
#include "document/resolved_style.h"
#include "document/look_params.h"
#include "document/param_checks.h"
#include "document/paragraph_formats.h"
#include "document/record_reads.h"
#include "document/text_runs.h"
#include "model/deck_lookups.h"
#include "pptx/read/run_props.h"

namespace slides::document {

namespace {

// Missing and wrongly typed keys both read as the empty string; use optional_text where the two
// must differ from a text that is really empty.
std::string text_of(const json::Object& object, std::string_view key) {
  const json::Value* value = object.find(key);
  return value != nullptr && value->is_string() ? value->as_string() : std::string();
}

// An empty string in the snapshot is returned as a value, not as none.
std::optional<std::string> optional_text(const json::Object& object, std::string_view key) {
  const json::Value* value = object.find(key);
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return value->as_string();
}

// Only a JSON true counts: 1, "true" and null all read as false.
bool flag(const json::Object& object, std::string_view key) {
  const json::Value* value = object.find(key);
  return value != nullptr && value->is_bool() && value->as_bool();
}

// False and a missing key give the same empty state, so a field read this way never holds an
// explicit false.
std::optional<bool> set_when_true(const json::Object& object, std::string_view key) {
  return flag(object, key) ? std::optional<bool>(true) : std::nullopt;
}

// 100 or more means fully opaque, which the model states by having no value: 40 is kept as 40, 0
// stays 0, and 100 becomes none. A number that does not read as an integer is none too.
std::optional<int64_t> percent_below_100(const json::Object& object, std::string_view key) {
  const json::Value* value = object.find(key);
  auto n = value != nullptr ? integer_value(*value) : std::nullopt;
  if (!n || *n >= 100) return std::nullopt;
  return n;
}

// Anything but a number becomes 0, so one bad size or coordinate does not stop the element from
// being read.
int64_t whole_emu(const json::Value* value) {
  if (value == nullptr || !value->is_number()) return 0;
  return saturated_whole(*value->to_f64());
}

// Missing and unreadable look the same to the caller: both are none.
template <class T>
std::optional<T> record_at(const json::Object& object, std::string_view key) {
  const json::Value* value = object.find(key);
  if (value == nullptr) return std::nullopt;
  return record_from_value<T>(*value);
}

// The list is converted as a whole, and if that conversion fails the result is an empty list.
template <class T>
std::vector<T> list_at(const json::Object& object, std::string_view key) {
  const json::Value* value = object.find(key);
  if (value == nullptr || !value->is_array()) return {};
  return record_from_value<std::vector<T>>(*value).value_or(std::vector<T>{});
}

// All or nothing: a list of three or five items, or one with an item that is not a number, gives
// no rectangle instead of a partly filled one.
std::optional<model::TextRect> text_rect_at(const json::Object& object) {
  const json::Value* value = object.find("textRect");
  const json::Array* list = value != nullptr ? value->if_array() : nullptr;
  if (list == nullptr || list->size() != 4) return std::nullopt;
  model::TextRect rect{};
  for (size_t i = 0; i < 4; ++i) {
    auto d = (*list)[i].to_f64();
    if (!d || !(*list)[i].is_number()) return std::nullopt;
    rect[i] = *d;
  }
  return rect;
}

// Values other than objects are turned away before the conversion is tried.
std::optional<model::BackgroundGradient> gradient_at(const json::Object& object, std::string_view key) {
  const json::Value* value = object.find(key);
  if (value == nullptr || !value->is_object()) return std::nullopt;
  return record_from_value<model::BackgroundGradient>(*value);
}

// Reads what the kinds have in common. The id and the group are not taken from the snapshot here;
// parse_slide_snapshot sets them afterwards.
template <class E>
void read_common(E& element, const json::Object& object) {
  // The merge starts from a default Transform, so the default stands for what the snapshot leaves
  // out.
  element.transform = merge_transform_param(model::Transform{}, object.find("transform"));
  // An empty alternative text is treated as having none.
  if (auto alt = optional_text(object, "altText"); alt && !alt->empty()) element.altText = std::move(*alt);
  element.hidden = set_when_true(object, "hidden");
  element.noSelect = set_when_true(object, "noSelect");
  element.decorative = set_when_true(object, "decorative");
}

// The size, typeface and colour of a snapshot's style object that differ from
// the look given, as a style object.
json::Value look_unlike(const json::Value& style, const model::TextStyle& given) {
  json::Object out;
  const json::Value* size = style.get("fontSize");
  const json::Value* family = style.get("fontFamily");
  const json::Value* color = style.get("color");
  // With a given look of 18 points, a style of 24 is carried over and a style of 18 is not, which
  // leaves the run free to follow the deck.
  if (size != nullptr && size->is_number() && *size->to_f64() != given.fontSize) out.insert_or_assign("fontSize", *size);
  if (family != nullptr && family->is_string() && family->as_string() != given.fontFamily) {
    out.insert_or_assign("fontFamily", *family);
  }
  // Letter case is ignored, so #ff0000 and #FF0000 are one colour and add nothing to the run.
  if (color != nullptr && color->is_string() && !text::ascii_iequals(color->as_string(), given.color)) {
    out.insert_or_assign("color", *color);
  }
  return json::Value(std::move(out));
}

// A style's colour as a run states it: a colour by value as it is, a theme
// colour a slide's text keeps by its slot's name (its gradient's first stop)
// as that theme colour of this deck's theme, linked to it.
void take_style_color(model::TextRun& run, const std::string& color, const model::ThemeColors& colors) {
  // A value that is no theme slot name is taken as a colour as it stands, without a link to the
  // theme.
  if (!is_theme_slot(color)) {
    run.color = color;
    return;
  }
  const std::optional<std::string> value = drawingml::theme_color_by_slot(colors, color);
  // If this theme has no colour for the slot, the run stays without one of its own.
  if (!value) return;
  // Both are set: the resolved value and the reference naming the slot it came from.
  run.color = *value;
  run.colorTheme = model::ThemeColorRef{color, {}, std::nullopt};
}

// A run takes the placeholder style's size, font and colour wherever it has none of its own.
std::vector<model::TextRun> runs_with_style_defaults(std::vector<model::TextRun> runs, const json::Value* style,
                                                     const model::ThemeColors& colors) {
  // Each property is filled in separately, so a run with its own size but no font keeps the size
  // and takes only the font. Without a style the runs come back unchanged.
  for (model::TextRun& run : runs) {
    if (style == nullptr) break;
    const json::Value* size = style->get("fontSize");
    const json::Value* family = style->get("fontFamily");
    const json::Value* color = style->get("color");
    if (!run.size && size != nullptr && size->is_number()) run.size = *size->to_f64();
    if (!run.font && family != nullptr && family->is_string()) run.font = family->as_string();
    // Colours go through take_style_color and are not copied, because a style may hold a slot name
    // where a run needs a value.
    if (!run.color && color != nullptr && color->is_string()) take_style_color(run, color->as_string(), colors);
  }
  return runs;
}

// A text box shows in its style the capitals its first run states (the first
// run a save writes: one with letters other than line feeds, not a field), as
// a read of the saved text takes them: all capitals make the style's, any
// other setting leaves the style none. Each run then says what it draws as a
// read pins it: capitals of its own, else off where the style shows them,
// else nothing.
void show_first_run_capitals(model::TextElement& element) {
  if (element.text.empty()) return;
  // A field or a run of bare line feeds is passed over: with runs "\n", a field and "Title", the
  // capitals of "Title" decide.
  const auto first = std::find_if(element.runs.begin(), element.runs.end(), [](const model::TextRun& run) {
    return !run.field && run.text.find_first_not_of('\n') != std::string::npos;
  });
  // A first run that states no capitals leaves the style as it was resolved; one that states small
  // capitals or none clears the style's setting.
  if (first != element.runs.end() && first->cap) {
    element.style.caps = *first->cap == model::TextCap::All ? std::optional<bool>(true) : std::nullopt;
  }
  // The runs are moved out here, so the iterator found above must not be used from this point on.
  std::vector<model::TextRun> runs = runs_of_text(element.text, std::move(element.runs));
  // Each run is compared with style.caps, so the style has to be settled before this loop.
  for (model::TextRun& run : runs) run.cap = pptx::run_cap_as_read(run.cap, std::nullopt, element.style.caps);
  element.runs = normalize_runs(element.text, std::move(runs));
}

// Builds a text box in the look of the target slide, then puts on the runs whatever the copied
// text showed differently. The steps depend on their order: the text comes before runs and
// paragraphs, and the resolved style before the comparison with it.
model::Element read_text(const CoreDocument& document, const model::Slide& slide, const json::Object& object) {
  if (!document.deck) fatal("колода открыта");
  model::TextElement element;
  read_common(element, object);
  element.text = text_of(object, "text");
  element.link = record_at<model::Hyperlink>(object, "link");
  // The copy lays its text out as the original does: its own autofit, wrap,
  // insets, columns and direction.
  element.body = record_at<model::TextBody>(object, "body");
  std::vector<model::TextRun> runs = runs_param(object);
  const json::Value* placeholder = object.find("placeholder");
  // Resolved from the layout of the slide that receives the text, not from anything in the
  // snapshot, so it is the look a new text gets there.
  element.style = resolve_text_style(*document.deck, PlaceholderRef{slide.layoutId, 0, std::nullopt});
  const model::ThemeColors& colors = model::theme_of_layout(*document.deck, slide.layoutId).colors;
  // A copied placeholder loses the tie to its layout, so its complete style is written into the
  // runs wherever they state nothing themselves.
  if (placeholder != nullptr && !placeholder->is_null()) {
    runs = runs_with_style_defaults(runs_of_text(element.text, std::move(runs)), object.find("style"), colors);
  } else if (const json::Value* style = object.find("style"); style != nullptr && style->is_object()) {
    // A text of its own keeps the size, typeface and colour its style shows
    // (those its runs share, as a read gives them) where this deck gives a
    // new text another.
    const json::Value unlike = look_unlike(*style, element.style);
    if (!unlike.as_object().empty()) {
      runs = runs_with_style_defaults(runs_of_text(element.text, std::move(runs)), &unlike, colors);
    }
  }
  // The outline and effects its style shows stay its own: its runs hold no
  // outline or effects (letters without fill of their own, drawn by their
  // outline alone, would not show).
  if (const json::Value* style = object.find("style"); style != nullptr && style->is_object()) {
    // Both are overwritten even when the snapshot's style lacks them, so an outline or effect from
    // the resolved style does not show through on the copy.
    element.style.outline = record_at<model::ShapeLine>(style->as_object(), "outline");
    element.style.effects = effects_from_value(style->get("effects"));
  }
  // Capitals are worked out next from element.runs, so the runs must be in place first.
  element.runs = normalize_runs(element.text, std::move(runs));
  // The paste makes a text box of every text, a placeholder's too.
  show_first_run_capitals(element);
  // The formats are normalised against element.text, which is why the text is read near the top.
  element.paragraphs = normalize_paragraph_formats(element.text, list_at<model::ParagraphFormat>(object, "paragraphs"));
  element.fillTheme = optional_theme_color_ref(object.find("fillTheme"));
  element.lineTheme = optional_theme_color_ref(object.find("lineTheme"));
  element.preset = text_of(object, "preset");
  element.paths = list_at<model::ShapePath>(object, "paths");
  element.textRect = text_rect_at(object);
  element.line = record_at<model::ShapeLine>(object, "line");
  element.lineAlpha = percent_below_100(object, "lineAlpha");
  element.lineGradient = record_at<model::ShapeGradient>(object, "lineGradient");
  element.fill = optional_text(object, "fill");
  element.fillAlpha = percent_below_100(object, "fillAlpha");
  element.gradient = gradient_at(object, "gradient");
  if (auto picture = record_at<model::PictureFill>(object, "pictureFill")) element.pictureFill = std::move(*picture);
  // Missing or unreadable alignment falls back to left, and the anchor to top.
  element.align = paragraph_align_from_value(object.find("align")).value_or(model::ParagraphAlign::Left);
  element.anchor = text_anchor_from_value(object.find("anchor")).value_or(model::TextAnchor::Top);
  element.lockAspect = flag(object, "lockAspect");
  element.effects = effects_from_value(object.find("effects"));
  if (!element.placeholder) {
    const model::ThemeFonts& fonts = model::theme_of_layout(*document.deck, slide.layoutId).fonts;
    // Done after the runs have received their style defaults, so typefaces added above are looked
    // at as well, against the style's typeface and the theme fonts of the slide's layout.
    for (model::TextRun& run : element.runs) leave_theme_font_to_style(run, element.style.fontFamily, fonts);
  }
  // Comes last, when both the element's alignment and its paragraph formats hold their values from
  // the snapshot.
  hoist_element_paragraph_align(element);
  return element;
}

// Needs neither document nor slide: unlike a text box, a shape keeps the runs as the snapshot
// states them, and nothing is compared with the look of the receiving deck.
model::ShapeElement read_shape(const json::Object& object) {
  model::ShapeElement element;
  read_common(element, object);
  element.text = text_of(object, "text");
  element.link = record_at<model::Hyperlink>(object, "link");
  element.body = record_at<model::TextBody>(object, "body");
  element.fillTheme = optional_theme_color_ref(object.find("fillTheme"));
  element.lineTheme = optional_theme_color_ref(object.find("lineTheme"));
  element.preset = text_of(object, "preset");
  element.fill = optional_text(object, "fill");
  element.line = record_at<model::ShapeLine>(object, "line");
  element.fillAlpha = percent_below_100(object, "fillAlpha");
  element.lineAlpha = percent_below_100(object, "lineAlpha");
  element.lineGradient = record_at<model::ShapeGradient>(object, "lineGradient");
  element.gradient = gradient_at(object, "gradient");
  if (auto picture = record_at<model::PictureFill>(object, "pictureFill")) element.pictureFill = std::move(*picture);
  element.patternFill = record_at<model::PatternFill>(object, "patternFill");
  // An end is written only when it reads; otherwise the element keeps the end it was constructed
  // with.
  if (auto head = record_at<model::LineEnd>(object, "lineHead")) element.lineHead = std::move(*head);
  if (auto tail = record_at<model::LineEnd>(object, "lineTail")) element.lineTail = std::move(*tail);
  // runs_param gives the runs as the snapshot has them, and normalize_runs fits them to
  // element.text, so the text must be read before this.
  element.runs = normalize_runs(element.text, runs_param(object));
  element.flipH = flag(object, "flipH");
  element.flipV = flag(object, "flipV");
  element.lockAspect = flag(object, "lockAspect");
  element.paths = list_at<model::ShapePath>(object, "paths");
  element.adjust = list_at<model::ShapeAdjust>(object, "adjust");
  element.textRect = text_rect_at(object);
  element.effects = effects_from_value(object.find("effects"));
  element.align = paragraph_align_from_value(object.find("align")).value_or(model::ParagraphAlign::Left);
  element.anchor = text_anchor_from_value(object.find("anchor")).value_or(model::TextAnchor::Top);
  return element;
}

// Also the reader for a snapshot whose kind is missing or unknown, so it has to cope with an
// object that holds none of these keys.
model::Element read_picture(const json::Object& object) {
  model::PictureElement element;
  read_common(element, object);
  element.link = record_at<model::Hyperlink>(object, "link");
  element.preset = text_of(object, "preset");
  element.paths = list_at<model::ShapePath>(object, "paths");
  element.line = record_at<model::ShapeLine>(object, "line");
  element.lineAlpha = percent_below_100(object, "lineAlpha");
  element.lineGradient = record_at<model::ShapeGradient>(object, "lineGradient");
  // Kept as plain text and not looked up here; a missing id becomes the empty string.
  element.mediaId = text_of(object, "mediaId");
  element.media = record_at<model::MediaLink>(object, "media");
  element.crop = record_at<model::Crop>(object, "crop");
  element.alpha = percent_below_100(object, "alpha");
  element.flipH = flag(object, "flipH");
  element.flipV = flag(object, "flipV");
  element.lockAspect = flag(object, "lockAspect");
  element.effects = effects_from_value(object.find("effects"));
  element.recolor = record_at<model::PictureRecolor>(object, "recolor");
  // A recolour that changes nothing is dropped, so an uncoloured picture has one form in the model
  // and not two.
  if (element.recolor && model::picture_recolor_is_empty(*element.recolor)) element.recolor.reset();
  return element;
}

// A value that is no object still gives a blank cell, so the cells after it keep their columns.
model::TableCell read_cell(const json::Value& value) {
  model::TableCell cell;
  const json::Object* object = value.if_object();
  if (object == nullptr) return cell;
  cell.text = text_of(*object, "text");
  // A missing key leaves the field as constructed, while a key that is present is always assigned:
  // its text, or an empty option for null and other types.
  if (const json::Value* fill_value = object->find("fill")) {
    cell.fill = fill_value->is_string() ? std::optional<std::string>(fill_value->as_string()) : std::nullopt;
  }
  if (auto borders = record_at<model::CellBorders>(*object, "borders")) cell.borders = std::move(*borders);
  // The spans keep their default unless the snapshot gives an integer.
  for (auto [key, span] : {std::pair{"gridSpan", &cell.gridSpan}, std::pair{"rowSpan", &cell.rowSpan}}) {
    const json::Value* item = object->find(key);
    if (item != nullptr) {
      if (auto n = integer_value(*item)) *span = *n;
    }
  }
  cell.hMerge = flag(*object, "hMerge");
  cell.vMerge = flag(*object, "vMerge");
  // Anchor, insets and direction stay optional; unlike the text and shape readers, no top anchor
  // is filled in here.
  cell.anchor = record_at<model::TextAnchor>(*object, "anchor");
  cell.insets = record_at<model::TextInsets>(*object, "insets");
  cell.vertical = record_at<model::TextVertical>(*object, "vertical");
  cell.paragraphs = normalize_paragraph_formats(cell.text, list_at<model::ParagraphFormat>(*object, "paragraphs"));
  cell.runs = normalize_runs(cell.text, runs_param(*object));
  return cell;
}

model::Element read_table(const json::Object& object) {
  model::TableElement element;
  read_common(element, object);
  if (const json::Value* columns = object.find("columns"); columns != nullptr && columns->is_array()) {
    for (const json::Value& width : columns->as_array()) {
      // Entries that are not numbers add no column: [914400, null, 457200] gives two columns.
      if (width.is_number()) element.columns.push_back(whole_emu(&width));
    }
  }
  if (const json::Value* rows = object.find("rows"); rows != nullptr && rows->is_array()) {
    for (const json::Value& row_value : rows->as_array()) {
      model::TableRow row;
      // A missing height becomes 0, and the row is still added, even when it has no cells.
      row.height = whole_emu(row_value.get("height"));
      if (const json::Value* cells = row_value.get("cells"); cells != nullptr && cells->is_array()) {
        for (const json::Value& cell : cells->as_array()) row.cells.push_back(read_cell(cell));
      }
      element.rows.push_back(std::move(row));
    }
  }
  element.style = optional_text(object, "style");
  element.firstRow = flag(object, "firstRow");
  element.bandRow = flag(object, "bandRow");
  element.firstCol = flag(object, "firstCol");
  element.lastRow = flag(object, "lastRow");
  element.lastCol = flag(object, "lastCol");
  element.bandCol = flag(object, "bandCol");
  return element;
}

model::Element read_ink(const json::Object& object) {
  model::InkElement element;
  read_common(element, object);
  // The drawing is read by the exported function, so code that already has an ink element can fill
  // it by the same rules.
  read_ink_drawing(element, object);
  return element;
}

// Reads an element the program shows but does not edit in detail, through its shapes, chart,
// equation or preview; what is absent stays empty.
model::Element read_opaque(const json::Object& object) {
  model::OpaqueElement element;
  read_common(element, object);
  element.shapes = list_at<model::ShapeElement>(object, "shapes");
  if (auto chart = record_at<model::ChartView>(object, "chart")) {
    // A chart shows a title with something to see; a blank one is none.
    if (chart->title && text::trim(*chart->title).empty()) chart->title.reset();
    element.chart = std::move(*chart);
  }
  element.equation = optional_text(object, "equation");
  element.reason = record_at<model::OpaqueReason>(object, "reason");
  // Set before the key is looked at, so a missing part and an unknown part name both end as Other.
  element.part = model::OpaqueKind::Other;
  if (const json::Value* part = object.find("part"); part != nullptr && part->is_string()) {
    element.part = record_from_value<model::OpaqueKind>(*part).value_or(model::OpaqueKind::Other);
  }
  element.flipH = flag(object, "flipH");
  element.flipV = flag(object, "flipV");
  element.title = optional_text(object, "title");
  element.preview = optional_text(object, "preview");
  // No digest is made when the snapshot has none, which keeps "unknown" apart from the digest of
  // an empty text.
  if (auto digest = optional_text(object, "digest")) element.digest = model::PartDigest(std::move(*digest));
  return element;
}

}  // namespace

// Points are appended, so the ink passed in should have none yet. Colour and width are overwritten
// even when missing, with the empty string and 0, while a missing path leaves the ink's path as it
// is.
void read_ink_drawing(model::InkElement& ink, const json::Object& snapshot) {
  if (const json::Value* path = snapshot.find("path")) {
    ink.path.width = whole_emu(path->get("width"));
    ink.path.height = whole_emu(path->get("height"));
  }
  if (const json::Value* points = snapshot.find("points"); points != nullptr && points->is_array()) {
    for (const json::Value& point : points->as_array()) {
      // Every entry gives a point, with 0 for a coordinate that does not read: { x: 5 } becomes
      // (5, 0). Dropping it would change how many points the stroke has.
      ink.points.push_back(model::SlidePoint{whole_emu(point.get("x")), whole_emu(point.get("y"))});
    }
  }
  ink.color = text_of(snapshot, "color");
  ink.width = whole_emu(snapshot.find("width"));
}

// Chooses the reader by the snapshot's kind and then stamps on the id and group the caller
// supplies, whatever the snapshot says about them.
model::Element parse_slide_snapshot(const CoreDocument& document, const model::Slide& slide,
                                    const json::Value& snapshot, std::string id, std::optional<std::string> group_id) {
  // Static because object may be bound to it by reference. A snapshot that is no object thus reads
  // as an empty one, has no kind and ends as a picture without media.
  static const json::Object kEmpty;
  const json::Object& object = snapshot.if_object() != nullptr ? *snapshot.if_object() : kEmpty;
  const std::string kind = text_of(object, "kind");
  model::Element element = kind == "text"     ? read_text(document, slide, object)
                           : kind == "shape"  ? model::Element(read_shape(object))
                           : kind == "table"  ? read_table(object)
                           : kind == "ink"    ? read_ink(object)
                           : kind == "opaque" ? read_opaque(object)
                                              : read_picture(object);
  // Written after the reader has run, in one place for all kinds, so the readers themselves leave
  // id and group alone.
  model::element_id(element) = std::move(id);
  model::element_group_id(element) = std::move(group_id);
  return element;
}

}  // namespace slides::document
