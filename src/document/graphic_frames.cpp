// Graphic frames made from defaults: chart_insert (the sample chart),
// smartart_insert (five boxes), smartart_convert (a text's lines as boxes) and
// equation_insert. Each adds or replaces one element and always commits.
#include "base/fatal.h"
#include "base/format.h"
#include "base/json/write.h"
#include "document/element_ops.h"
#include "document/grouping.h"
#include "document/history.h"
#include "document/placeholder_ink.h"
#include "document/operations.h"
#include "document/shared.h"
#include "document/slide_ops.h"
#include "document/targets.h"
#include "drawingml/color_map.h"
#include "model/chart_defaults.h"
#include "model/deck_lookups.h"
#include "model/smartart_default.h"
#include "model/wide_math.h"

namespace slides::document {

namespace {

// One parameter record serves chart_insert and smartart_insert: both build their content from
// defaults and need nothing but the slide.
struct SlideParams {
  Param slideId;
};
// Members are listed by hand, so a member added to the struct needs its own field entry here as
// well.
inline auto describe(model::Tag<SlideParams>) {
  return model::record<SlideParams>("SlideParams", model::field("slideId", &SlideParams::slideId));
}
struct SmartartConvertParams {
  Param slideId, elementId;
};
inline auto describe(model::Tag<SmartartConvertParams>) {
  using P = SmartartConvertParams;
  return model::record<P>("SmartartConvertParams", model::field("slideId", &P::slideId),
                          model::field("elementId", &P::elementId));
}
struct EquationInsertParams {
  Param slideId, text;
};
inline auto describe(model::Tag<EquationInsertParams>) {
  using P = EquationInsertParams;
  return model::record<P>("EquationInsertParams", model::field("slideId", &P::slideId), model::field("text", &P::text));
}

using model::Wide;

// Takes and divides a Wide and narrows only the result, so page sizes can be multiplied and
// subtracted beforehand without leaving the wide type. An odd rest loses its half: 401 gives 200.
int64_t half_floor(Wide v) { return static_cast<int64_t>(model::floor_div(v, 2)); }

// Appends (or puts in place of `replaced`) the element on a copy of the slide,
// commits it and answers {"element"}. A replaced element's id goes with it:
// its animations, with those it triggers, go as a removal takes them. Only
// the comments pinned to it stay pinned, to the element in its place, where
// they stood: a comment is about the place on the slide, which has not moved.
DocResult<json::Object> commit_new_element(CoreDocument& document, size_t slide_index, model::Element element,
                                           std::optional<size_t> replaced = std::nullopt) {
  // The edit is made on a full copy, so the slide in the open deck stays as it is until
  // commit_slide_edit takes the copy over.
  model::Slide edited = open_deck(document).slides[slide_index];
  json::Object answer;
  // The answer is built while `element` still holds its value; both branches below move it into
  // the slide.
  answer.insert_or_assign("element", element_value(element));
  if (replaced) {
    // Both ids are read before the assignment below, which overwrites the old element and empties
    // the new one. `replaced` must be a valid index into this slide's elements.
    const std::string old_id(model::element_id(edited.elements[*replaced]));
    const std::string new_id(model::element_id(element));
    for (model::Comment& comment : edited.comments) {
      if (comment.elementId == old_id) comment.elementId = new_id;
    }
    edited.elements[*replaced] = std::move(element);
    // Has to run after the replacement: the old id is gone from the slide by then, so animations
    // that name it count as orphaned. An append takes no id away and needs no such pass.
    drop_orphan_animations(edited);
  } else {
    // The end of the list is the top of the stacking order, so a new frame lies above what is
    // already on the slide.
    edited.elements.push_back(std::move(element));
  }
  const uint64_t rev = commit_slide_edit(document, slide_index, std::move(edited));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

DocResult<json::Object> handle_chart_insert(CoreDocument& document, const SlideParams& params) {
  auto slide_index = find_slide_index(document, given(params.slideId));
  if (!slide_index.ok()) return err(std::move(slide_index).error());
  const model::Deck& deck = open_deck(document);
  const model::Slide& slide = deck.slides[slide_index.value()];
  // The last argument tells an element's id from a group's: it is true where element_group asks
  // for a group id and false for elements.
  auto id = new_element_id(document, slide.id, false);
  if (!id.ok()) return err(std::move(id).error());
  // The colours come from the theme behind the slide's layout, which need not be the deck's first
  // theme. The lambda below holds them by reference, so it must not outlive this call.
  const model::ThemeColors& colors = model::theme_of_layout(deck, slide.layoutId).colors;
  auto resolve = [&colors](const model::ThemeColorRef& ref) -> std::optional<std::string> {
    drawingml::Color color = drawingml::scheme_color(ref.slot);
    // The modifiers keep the order of ref.ops, since applying the same colour changes in another
    // order can give another colour.
    for (const model::ColorOp& op : ref.ops) color.modifiers.push_back(drawingml::ColorModifier{op.op, op.value});
    auto resolved = drawingml::resolve_color(colors, color, drawingml::default_color_map());
    // A colour that does not resolve is passed on as none, with the error itself dropped.
    return resolved.ok() ? std::optional<std::string>(resolved.value()) : std::nullopt;
  };
  model::OpaqueElement chart = model::new_chart_element(deck.pageSize.width, deck.pageSize.height, std::move(id).value(),
                                                        effective_color_map(deck, slide.layoutId, slide.colorMap), resolve);
  return commit_new_element(document, slide_index.value(), std::move(chart));
}

DocResult<json::Object> handle_smartart_insert(CoreDocument& document, const SlideParams& params) {
  auto slide_index = find_slide_index(document, given(params.slideId));
  if (!slide_index.ok()) return err(std::move(slide_index).error());
  const model::Deck& deck = open_deck(document);
  auto id = new_element_id(document, deck.slides[slide_index.value()].id, false);
  if (!id.ok()) return err(std::move(id).error());
  model::OpaqueElement diagram;
  diagram.id = std::move(id).value();
  // The diagram takes the box that is computed for a new chart on a page of this size. The id and
  // the box are set first because the shapes below are built from both.
  diagram.transform = model::new_chart_box(deck.pageSize.width, deck.pageSize.height);
  diagram.part = model::OpaqueKind::Smartart;
  diagram.shapes =
      model::smartart_default_shapes(diagram.id, diagram.transform, model::smartart_fill_color(deck.theme.colors));
  return commit_new_element(document, slide_index.value(), std::move(diagram));
}

// Turns the text of an element into a row of boxes that takes over its frame and its place in the
// stacking order. The checks of the text and the frame come before new_element_id, so a request
// refused by them asks for no id.
DocResult<json::Object> handle_smartart_convert(CoreDocument& document, const SmartartConvertParams& params) {
  auto target = find_element_target(document, params.slideId, params.elementId);
  if (!target.ok()) return err(std::move(target).error());
  const model::Element& element = target_element(document, target.value());
  // A null pointer means that this kind of element carries no text at all; a text that is there
  // but yields no nodes is refused separately below.
  const std::string* text = element_text(element);
  if (text == nullptr) {
    return err(document_error("text-not-applicable", fill("{} has no text", model::element_kind(element))));
  }
  const std::vector<std::string> nodes = model::smartart_node_texts(*text);
  if (nodes.empty()) return err(document_error("invalid-params", "no paragraph of the text becomes a node: the text is empty"));
  const model::Transform frame = model::element_transform(element);
  // Tries the layout for this frame and number of nodes before anything is built, so that a frame
  // too small for the row becomes an error the caller can read.
  if (model::smartart_row_boxes(frame, nodes.size()).empty()) {
    return err(document_error("invalid-params", fill("a row of {} boxes does not fit a frame {} by {}", nodes.size(),
                                                     frame.width, frame.height)));
  }
  const model::Deck& deck = open_deck(document);
  auto id = new_element_id(document, deck.slides[target.value().slide].id, false);
  if (!id.ok()) return err(std::move(id).error());
  auto diagram =
      model::smartart_from_nodes(std::move(id).value(), frame, model::smartart_fill_color(deck.theme.colors), nodes);
  // The same frame and number of nodes passed the row check above, so an empty result here means
  // the two layouts disagree. That is an error of the program, not of the request, and so no
  // refusal is returned.
  if (!diagram) fatal("коробки посчитаны выше");
  // Passing the element's index makes this a replacement: the new diagram has a new id, and the
  // text element it was made from leaves the slide.
  return commit_new_element(document, target.value().slide, std::move(*diagram), target.value().element);
}

DocResult<json::Object> handle_equation_insert(CoreDocument& document, const EquationInsertParams& params) {
  auto slide_index = find_slide_index(document, given(params.slideId));
  if (!slide_index.ok()) return err(std::move(slide_index).error());
  // Leaving the parameter out gives an equation with empty text. A value that is present must be a
  // string, so a JSON null is refused like a number.
  std::string text;
  if (params.text) {
    if (!params.text->is_string()) {
      return err(document_error("invalid-params",
                                fill("equation text must be a string, got {}", json::to_compact(*params.text))));
    }
    text = params.text->as_string();
  }
  const model::Deck& deck = open_deck(document);
  auto id = new_element_id(document, deck.slides[slide_index.value()].id, false);
  if (!id.ok()) return err(std::move(id).error());
  const Wide page_width = deck.pageSize.width;
  const Wide page_height = deck.pageSize.height;
  // The frame covers three fifths of the page each way and is centred. On a page of 1000 by 500 it
  // is 600 by 300 at (200, 100). Multiplying before dividing keeps the precision: 1001 * 3 / 5 is
  // 600, while 1001 / 5 * 3 would also lose the remainder of the first division.
  const Wide width = page_width * 3 / 5;
  const Wide height = page_height * 3 / 5;
  model::OpaqueElement equation;
  equation.id = std::move(id).value();
  equation.transform = model::Transform{half_floor(page_width - width), half_floor(page_height - height),
                                        static_cast<int64_t>(width), static_cast<int64_t>(height), 0.0};
  equation.part = model::OpaqueKind::Equation;
  equation.equation = std::move(text);
  equation.reason = model::NoPreviewReason{};
  return commit_new_element(document, slide_index.value(), std::move(equation));
}

}  // namespace

// The handlers are local to this source, so the table entries made here are the way to reach them.
// The strings are the operation names that requests use.
void register_graphic_frame_ops(OperationTable& table) {
  table.add<handle_chart_insert>("chart_insert");
  table.add<handle_smartart_insert>("smartart_insert");
  table.add<handle_smartart_convert>("smartart_convert");
  table.add<handle_equation_insert>("equation_insert");
}

}  // namespace slides::document
