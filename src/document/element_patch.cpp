/*
 * Checks a patch against one element and lays it over a copy, so a refused patch leaves the
 * document as it was. apply_element_snapshot finds the element, then check_patch tests the given
 * keys and hands back the parsed cell address and hyperlink. The apply functions edit the copy in
 * a fixed order: transform, text, fill, pattern, line, link, flags, effects. They rely on what
 * check_patch let through and stop the program where that would not hold. The flags are the
 * exception: apply_flags checks them itself, when part of the copy is already edited.
 */
#include "document/element_patch.h"

#include <cmath>

#include "base/fatal.h"
#include "base/format.h"
#include "document/element_index.h"
#include "document/history.h"
#include "document/new_text_looks.h"
#include "document/stated_looks.h"
#include "document/look_params.h"
#include "document/number_params.h"
#include "document/param_checks.h"
#include "document/paragraph_formats.h"
#include "document/record_reads.h"
#include "document/shared.h"
#include "document/text_params.h"
#include "document/text_runs.h"
#include "drawingml/preset_gallery.h"
#include "pptx/read/table_reader.h"

namespace slides::document {

namespace {


DocumentError refuse(std::string_view code, std::string reason) { return document_error(code, std::move(reason)); }

// Compares by the kind's name, so the names listed by callers must match what model::element_kind
// returns; a misspelt one simply never matches.
bool is_kind(const model::Element& element, std::initializer_list<std::string_view> kinds) {
  const std::string_view kind = model::element_kind(element);
  for (std::string_view k : kinds) {
    if (k == kind) return true;
  }
  return false;
}

// Null counts as a line end because it takes the end off. An object must hold kind, width and
// length and nothing else.
bool is_line_end(const json::Value& value) {
  if (value.is_null()) return true;
  const json::Object* object = value.if_object();
  // A missing key arrives as a null pointer and fails here, so the callers need no presence test
  // of their own.
  const auto among = [](const json::Value* v, std::span<const std::string_view> names) {
    return v != nullptr && v->is_string() && std::find(names.begin(), names.end(), v->as_string()) != names.end();
  };
  // A size of exactly 3 together with three successful lookups rules out unknown extra keys.
  return object != nullptr && object->size() == 3 && among(object->find("kind"), kLineEndKinds) &&
         among(object->find("width"), kLineEndSizes) && among(object->find("length"), kLineEndSizes);
}

// The "line" object without "head" and "tail"; none when nothing else is left.
std::optional<json::Value> line_rest(const json::Value& line) {
  // A value that is not an object, or an object with neither end, comes back unchanged, so
  // check_line_param still gets to judge it. An empty object therefore comes back as an empty
  // object, not as none.
  const json::Object* object = line.if_object();
  if (object == nullptr || (!object->contains("head") && !object->contains("tail"))) return line;
  json::Object rest = *object;
  rest.erase("head");
  rest.erase("tail");
  // { head: null } leaves nothing and gives none, which tells apply_line to keep the outline's
  // other properties; { head: null, width: 3 } gives { width: 3 }.
  if (rest.empty()) return std::nullopt;
  return json::Value(std::move(rest));
}

// Passing this test is what lets check_cell dereference the key and its number without looking
// again.
bool is_whole_number_key(const json::Value& object, std::string_view key) {
  const json::Value* value = object.get(key);
  return value != nullptr && is_whole_number(*value);
}

// Zero-based position in a table, made by check_cell after its range test, so apply_text can index
// with it directly.
struct CellAddress {
  size_t row = 0;
  size_t column = 0;
};

DocResult<CellAddress> check_cell(const model::TableElement& table, const json::Value& cell) {
  if (!is_whole_number_key(cell, "row") || !is_whole_number_key(cell, "column")) {
    return err(refuse("invalid-params", "cell must name a whole row and column"));
  }
  // The range is tested on doubles before the conversion to size_t, because a negative or huge
  // value cannot be converted first and compared afterwards.
  const double row = *cell.get("row")->to_f64();
  const double column = *cell.get("column")->to_f64();
  const size_t columns = table.columns.size();
  // In a table of 3 rows and 4 columns, row 2 with column 3 is the last cell accepted; row 3,
  // column 4 or -1 is refused.
  if (row < 0 || row >= static_cast<double>(table.rows.size()) || column < 0 || column >= static_cast<double>(columns)) {
    return err(refuse("index-out-of-range", fill("no cell {}:{} in a {}\u00d7{} table", quoted_number(*cell.get("row")),
                                                 quoted_number(*cell.get("column")), table.rows.size(), columns)));
  }
  return CellAddress{static_cast<size_t>(row), static_cast<size_t>(column)};
}

// Checks 2 to 12: the kind against each given key, then the values.
std::optional<DocumentError> check_patch(const model::Deck& deck, const model::Element& element,
                                         const ElementPatch& patch, std::optional<CellAddress>& cell,
                                         std::optional<model::Hyperlink>& link) {
  // The first fault found is the answer, so the order of the tests decides which code a caller
  // sees: a number given as the text of a picture is text-not-applicable, not invalid-element.
  // Nothing is edited here; only cell and link are filled in, for the apply step.
  const std::string kind(model::element_kind(element));
  // A given key counts even when its value is null, so clearing the fill of a picture is refused
  // like setting one.
  if (patch.fill && !is_kind(element, {"text", "shape"})) return refuse("fill-not-applicable", fill("{} has no fill", kind));
  if (patch.patternFill && kind != "shape") return refuse("fill-not-applicable", fill("{} has no fill", kind));
  if (patch.line) {
    if (is_kind(element, {"table", "ink", "opaque"})) return refuse("line-not-applicable", fill("{} has no outline", kind));
    const json::Object* object = patch.line->if_object();
    // An end that is null still counts, since taking an arrowhead off makes as little sense on a
    // picture as putting one on.
    const bool ends = object != nullptr && (object->contains("head") || object->contains("tail"));
    if (ends) {
      if (kind != "shape") return refuse("line-not-applicable", fill("{} takes no line ends", kind));
      for (std::string_view key : {"head", "tail"}) {
        const json::Value* end = object->find(key);
        if (end != nullptr && !is_line_end(*end)) {
          return refuse("invalid-params",
                        fill("line.head and line.tail must be null or { kind, width, length } with kind of {} and "
                             "sizes of {}",
                             join_names(kLineEndKinds), join_names(kLineEndSizes)));
        }
      }
    }
    // The ends were tested above and are left out here, so check_line_param sees only the
    // remaining keys. With nothing but ends in the patch there is nothing left to test.
    if (auto rest = line_rest(*patch.line)) {
      if (auto bad = check_line_param(&*rest)) return refuse("invalid-element", std::move(*bad));
    }
  }
  if (patch.effects) {
    if (is_kind(element, {"table", "ink", "opaque"})) {
      return refuse("effects-not-applicable", fill("{} takes no effects", kind));
    }
    if (auto bad = parse_effects_param(*patch.effects)) return refuse("invalid-element", std::move(*bad));
  }
  if (patch.text && is_kind(element, {"picture", "ink", "opaque"})) return refuse("text-not-applicable", fill("{} has no text", kind));
  if (patch.link) {
    if (kind == "table") return refuse("link-not-applicable", "a table takes links in its text, not as an object");
    if (is_kind(element, {"ink", "opaque"})) return refuse("link-not-applicable", fill("{} takes no link", kind));
    // For a null link the output stays empty, and apply_link then writes that empty value over the
    // old link.
    if (!patch.link->is_null()) {
      // The form is checked before read_link builds the hyperlink, and the target slide is looked
      // up last because it needs the built link.
      if (auto bad = parse_link_param(*patch.link)) return refuse("invalid-params", std::move(*bad));
      link = read_link(*patch.link);
      if (auto bad = check_link_slide_target(deck, link)) return refuse("slide-not-found", std::move(*bad));
    }
  }
  if (patch.cell && kind != "table") return refuse("invalid-params", fill("{} has no cells", kind));
  if (kind == "table") {
    // For a table, cell and text are accepted only together: a cell alone changes nothing, and a
    // text alone does not say where it goes.
    if (patch.cell && !patch.text) return refuse("invalid-params", "cell names where text goes: give the text");
    if (patch.text && !patch.cell) return refuse("text-not-applicable", "a table keeps its text in cells: name the cell");
    if (patch.cell) {
      auto address = check_cell(std::get<model::TableElement>(element), *patch.cell);
      if (!address.ok()) return std::move(address).error();
      // Kept for apply_text, which stops the program if it reaches a table without an address.
      cell = address.value();
    }
  }
  if (patch.fill && !is_color_param(given(patch.fill))) {
    return refuse("invalid-element", "fill must be a #RRGGBB colour, a theme colour slot or null");
  }
  if (patch.patternFill) {
    auto read = parse_pattern_fill_param(*patch.patternFill);
    if (!read.ok()) return refuse("invalid-element", std::move(read).error());
  }
  // The as_string calls on the text further down, here and in apply_element_snapshot, depend on
  // this test coming first.
  if (patch.text && !patch.text->is_string()) return refuse("invalid-element", "text must be a string");
  // Presets drawn as a bare stroke can hold neither fill nor text. Null and the empty string still
  // pass, since they only clear; a preset not found in the gallery is not restricted.
  if (const auto* shape = std::get_if<model::ShapeElement>(&element)) {
    auto row = drawingml::find_shape_preset(shape->preset);
    if (row && row->line_like) {
      if ((patch.fill && !patch.fill->is_null()) || (patch.patternFill && !patch.patternFill->is_null())) {
        return refuse("fill-not-applicable", fill("{} is stroke-only", shape->preset));
      }
      if (patch.text && !patch.text->as_string().empty()) {
        return refuse("text-not-applicable", fill("{} is stroke-only", shape->preset));
      }
    }
  }
  if (patch.transform) {
    // The transform is parsed before it is checked, and both come before the rotation below is
    // read as a number.
    if (auto bad = parse_transform_param(given(patch.transform), false, false)) return refuse("invalid-element", std::move(*bad));
    if (auto bad = check_transform_param(given(patch.transform))) return refuse("invalid-element", std::move(*bad));
    if (kind == "table") {
      // A rotation of 0 is accepted, so a whole transform may be sent back for a table with its
      // angle unchanged.
      const json::Value* rotation = patch.transform->get("rotation");
      if (rotation != nullptr && *rotation->to_f64() != 0) return refuse("invalid-element", "a table does not rotate");
    }
  }
  return std::nullopt;
}

// Lays the transform keys over the current box, then brings along what depends on the box: the
// placeholder's inheritance, the preset outline and the grid of a table.
void apply_transform(model::Element& element, const json::Value& transform) {
  model::Transform& box = model::element_transform(element);
  // Kept so that a patch repeating the present values counts as no change: the placeholder goes on
  // inheriting and the outline is not refitted.
  const model::Transform before = box;
  box = merge_transform_param(box, &transform);
  // A placeholder moved or resized holds a box of its own from now on, which
  // the saved slide must state instead of leaving it to the layout.
  auto* text = std::get_if<model::TextElement>(&element);
  if (text && text->inherited && !(box == before)) text->inherited = false;
  // A placeholder that shows the outline its layout passes on (without a text
  // rectangle of its own) keeps showing it, as a read of the saved slide does.
  const bool passed_on_outline = text && text->placeholder && !text->textRect;
  if (!(box == before) && !passed_on_outline) refit_preset_outline(element);
  if (auto* table = std::get_if<model::TableElement>(&element)) {
    // Columns and rows are distributed again from their former sizes over the new width and
    // height, so the grid follows the frame. This runs for a table whenever a transform is given,
    // changed or not.
    table->columns = pptx::distribute_sizes(table->columns, box.width);
    std::vector<int64_t> heights;
    for (const model::TableRow& row : table->rows) heights.push_back(row.height);
    heights = pptx::distribute_sizes(heights, box.height);
    for (size_t i = 0; i < table->rows.size() && i < heights.size(); ++i) table->rows[i].height = heights[i];
  }
}

void apply_text(model::Element& element, const std::string& text, const std::optional<CellAddress>& cell) {
  if (auto* table = std::get_if<model::TableElement>(&element)) {
    if (!cell) fatal("адрес ячейки проверен выше");
    model::TableCell& target = table->rows[cell->row].cells[cell->column];
    // Paragraph formats and runs are both mapped from the old text to the new, so target.text must
    // be replaced last; assigned earlier, the remapping would compare the new text with itself.
    target.paragraphs = remap_paragraph_formats(target.text, target.paragraphs, text);
    target.runs = remap_runs(target.text, target.runs, text);
    target.text = text;
    return;
  }
  // Picture, ink and opaque elements were refused by check_patch, so arriving here without a text
  // is a broken rule of the program, not a fault of the request.
  if (element_text(element) == nullptr) fatal("у картинки, штриха и непрозрачной части текста нет — отказ выше");
  set_element_text(element, text);
}

// Empties the fill in its several forms, solid, themed, gradient, picture and pattern, along with
// its alpha, so that what apply_fill writes next does not compete with a leftover.
template <class E>
void clear_fills(E& element) {
  // The fill set here is the element's own, no longer the one its style
  // reference gives: a new theme leaves it as it is, and a save states it.
  element.provenance->themeLooks.fill.reset();
  element.fill.reset();
  element.fillTheme.reset();
  element.provenance->themeLooks.ownFill.reset();
  element.fillAlpha.reset();
  element.gradient.reset();
  element.pictureFill.reset();
  // Of the two element types this is used with, the pattern is handled for the shape alone, hence
  // the compile-time test.
  if constexpr (std::is_same_v<E, model::ShapeElement>) element.patternFill.reset();
}

// Clears first and then writes, so null needs no branch of its own: it ends with no fill. A
// string, a #RRGGBB colour or a theme slot name, is stored as given.
void apply_fill(model::Element& element, const json::Value& value) {
  auto set = [&value](auto& e) {
    clear_fills(e);
    if (value.is_string()) e.fill = value.as_string();
  };
  if (auto* shape = std::get_if<model::ShapeElement>(&element)) {
    set(*shape);
  } else if (auto* text = std::get_if<model::TextElement>(&element)) {
    set(*text);
    // A placeholder's fill, or that it has none, is its own from now on.
    record_stated_look(*text, model::TextLook::Drawn, true);
  }
}

// Null takes off the pattern alone and leaves a solid, gradient or picture fill in place. A real
// pattern replaces those, since a shape shows one fill.
void apply_pattern(model::ShapeElement& shape, const json::Value& value) {
  auto read = parse_pattern_fill_param(value);
  // The value is parsed a second time here because check_patch keeps only its verdict, not the
  // parsed pattern.
  if (!read.ok() || !read.value()) {
    shape.patternFill.reset();
    return;
  }
  shape.provenance->themeLooks.fill.reset();
  shape.fill.reset();
  shape.fillAlpha.reset();
  shape.gradient.reset();
  shape.pictureFill.reset();
  shape.patternFill = std::move(read).value();
}

// Merges the outline keys into the element's line, and for shapes sets or clears the line ends,
// which are stored outside the line itself.
void apply_line(model::Element& element, const json::Value& line) {
  auto rest = line_rest(line);
  const json::Object* object = line.if_object();
  auto lay = [&rest](auto& e) {
    // With only head or tail in the patch the outline stays as it is, its theme sources included.
    if (!rest) return;
    const json::Object& fields = rest->as_object();
    e.line = merge_line_param(e.line, fields);
    // What is set here is the element's own, no longer what its style
    // reference gives.
    model::ThemeLookSources& sources = e.provenance->themeLooks;
    // Only the properties named in the patch stop following the theme: { width: 12700 } fixes the
    // width, while colour and dash go on changing with it.
    if (fields.contains("width")) sources.lineWidth = false;
    if (fields.contains("dash")) sources.lineDash = false;
    // A new colour also drops the alpha, gradient and theme link of the former one; otherwise they
    // would still act on the colour just set.
    if (fields.contains("color")) {
      sources.lineColor = false;
      e.lineAlpha.reset();
      e.lineGradient.reset();
      // Pictures are left out at compile time, as this lambda is instantiated for the three
      // element types that take an outline.
      if constexpr (!std::is_same_v<std::remove_reference_t<decltype(e)>, model::PictureElement>) e.lineTheme.reset();
      e.provenance->themeLooks.ownLine.reset();
    }
  };
  if (auto* shape = std::get_if<model::ShapeElement>(&element)) {
    lay(*shape);
    const bool ends = object != nullptr && (object->contains("head") || object->contains("tail"));
    if (ends) {
      // Line ends are drawn on an outline, so a shape without one gets the default outline first.
      if (!shape->line) shape->line = model::default_outline();
      for (auto [key, end] : {std::pair{"head", &shape->lineHead}, std::pair{"tail", &shape->lineTail}}) {
        const json::Value* value = object->find(key);
        // A missing key keeps that end, whereas null clears it: { head: null } takes off the head
        // and leaves the tail alone.
        if (value == nullptr) continue;
        auto read = value->is_null() ? std::nullopt : record_from_value<model::LineEnd>(*value);
        if (read) *end = std::move(*read);
        else end->reset();
      }
    }
  } else if (auto* text = std::get_if<model::TextElement>(&element)) {
    lay(*text);
  } else if (auto* picture = std::get_if<model::PictureElement>(&element)) {
    lay(*picture);
  } else {
    fatal("у таблицы, штриха и непрозрачной части контура нет — отказ выше");
  }
}

// An empty link clears the present one. The link passed in is the one check_patch built and
// matched against the deck's slides.
void apply_link(model::Element& element, const std::optional<model::Hyperlink>& link) {
  if (auto* shape = std::get_if<model::ShapeElement>(&element)) shape->link = link;
  else if (auto* text = std::get_if<model::TextElement>(&element)) text->link = link;
  else if (auto* picture = std::get_if<model::PictureElement>(&element)) picture->link = link;
}

// Refuses or sets the two flips and the aspect lock. A refusal this late is harmless, because the
// caller then drops the edited copy.
std::optional<DocumentError> apply_flags(model::Element& element, const ElementPatch& patch) {
  const std::string kind(model::element_kind(element));
  // Null is refused as well as numbers and strings, so a flag cannot be cleared by null; send
  // false. The as_bool calls below depend on this.
  for (const Param* flag : {&patch.flipH, &patch.flipV, &patch.lockAspect}) {
    if (*flag && !(*flag)->is_bool()) return refuse("invalid-element", "flipH, flipV and lockAspect must be booleans");
  }
  // The key being given is enough: flipH: false on a table is refused too, although it would
  // change nothing.
  if ((patch.flipH || patch.flipV) && is_kind(element, {"ink", "text", "table"})) {
    return refuse("invalid-element", fill("a {} does not flip", kind));
  }
  if (patch.lockAspect && is_kind(element, {"ink", "table", "opaque"})) {
    return refuse("invalid-element", fill("{} keeps no aspect lock", kind));
  }
  // The compile-time tests skip the flags a type is not given here. The refusals above match them,
  // so no flag from the patch is dropped in silence.
  auto set = [&patch](auto& e) {
    using E = std::remove_reference_t<decltype(e)>;
    if constexpr (!std::is_same_v<E, model::TextElement>) {
      if (patch.flipH) e.flipH = patch.flipH->as_bool();
      if (patch.flipV) e.flipV = patch.flipV->as_bool();
    }
    if constexpr (!std::is_same_v<E, model::OpaqueElement>) {
      if (patch.lockAspect) e.lockAspect = patch.lockAspect->as_bool();
    }
  };
  if (auto* shape = std::get_if<model::ShapeElement>(&element)) set(*shape);
  else if (auto* picture = std::get_if<model::PictureElement>(&element)) set(*picture);
  else if (auto* text = std::get_if<model::TextElement>(&element)) set(*text);
  else if (auto* opaque = std::get_if<model::OpaqueElement>(&element)) set(*opaque);
  return std::nullopt;
}

void apply_effects(model::Element& element, const json::Value& value) {
  auto lay = [&value](auto& e) {
    // Null clears the effects, while an object is merged, so effects it does not mention are
    // handled by merge_effects_param together with the present ones.
    const json::Object* object = value.if_object();
    e.effects = object != nullptr ? merge_effects_param(e.effects, *object) : std::nullopt;
    // The effects set here are the element's own, no longer those its style
    // reference gives: a new theme leaves them as they are, and a save states them.
    e.provenance->themeLooks.effects.reset();
  };
  if (auto* shape = std::get_if<model::ShapeElement>(&element)) lay(*shape);
  else if (auto* text = std::get_if<model::TextElement>(&element)) lay(*text);
  else if (auto* picture = std::get_if<model::PictureElement>(&element)) lay(*picture);
}

}  // namespace

// A missing link and a link that does not lead to a slide both pass; only a slide id absent from
// the deck gives a message.
std::optional<std::string> check_link_slide_target(const model::Deck& deck, const std::optional<model::Hyperlink>& link) {
  if (!link) return std::nullopt;
  const auto* slide_link = std::get_if<model::SlideLink>(&*link);
  if (slide_link == nullptr) return std::nullopt;
  for (const model::Slide& slide : deck.slides) {
    if (slide.id == slide_link->slideId) return std::nullopt;
  }
  return fill("no slide {}", slide_link->slideId);
}

// slide_index must already be a valid index, since it is used on the deck's slides directly. An
// unknown elementId, by contrast, is an ordinary refusal.
DocResult<std::pair<size_t, model::Element>> apply_element_snapshot(const CoreDocument& document, size_t slide_index,
                                                                    const ElementPatch& patch) {
  if (!document.deck) fatal("колода открыта");
  const model::Deck& deck = *document.deck;
  const model::Slide& slide = deck.slides[slide_index];
  const json::Value* element_id = given(patch.elementId);
  // The element count stands for "not found". A missing or non-string elementId keeps that value
  // and so ends in the same refusal as an unknown id.
  size_t index = slide.elements.size();
  if (element_id != nullptr && element_id->is_string()) {
    index = element_position(slide, element_id->as_string(), element_index_of(document)).value_or(index);
  }
  if (index == slide.elements.size()) {
    return err(refuse("element-not-found", fill("no element {}", value_as_text(element_id))));
  }
  std::optional<CellAddress> cell;
  std::optional<model::Hyperlink> link;
  // This must come before the edits: it fills cell and link, and the as_string and std::get calls
  // below rest on its tests.
  if (auto refusal = check_patch(deck, slide.elements[index], patch, cell, link)) return err(std::move(*refusal));

  model::Element edited = slide.elements[index];
  if (patch.transform) apply_transform(edited, *patch.transform);
  if (patch.text) {
    apply_text(edited, patch.text->as_string(), cell);
    if (auto* text = std::get_if<model::TextElement>(&edited)) hoist_element_paragraph_align(*text);
    // Given both the untouched element and the edited one, so it must follow the text change and
    // cannot work from the copy alone.
    show_new_shape_text_as_read(deck, slide, slide.elements[index], edited);
  }
  // Fill goes before pattern. With fill #FF0000 and a real pattern in one patch, the pattern wins
  // and the colour is dropped; with patternFill null, the colour stays.
  if (patch.fill) apply_fill(edited, *patch.fill);
  if (patch.patternFill) apply_pattern(std::get<model::ShapeElement>(edited), *patch.patternFill);
  if (patch.line) apply_line(edited, *patch.line);
  if (patch.link) apply_link(edited, link);
  if (auto refusal = apply_flags(edited, patch)) return err(std::move(*refusal));
  if (patch.effects) apply_effects(edited, *patch.effects);
  return std::pair<size_t, model::Element>{index, std::move(edited)};
}

}  // namespace slides::document
