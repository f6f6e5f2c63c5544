/*
 * Runs the editing operations that change how shapes and text boxes look, from fill opacity to
 * text body settings. A handler finds its target, checks its parameters, edits a copy of the
 * element or slide, and commits the copy when it differs from what the deck holds, so a refused
 * request leaves the deck as it was. Several edits of a text element also note in its provenance
 * which looks it now states itself, apart from those its binding gives. Answers are read from the
 * deck after the commit. register_property_ops, at the end, binds operation names to handlers.
 */
#include "document/property_ops.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "base/format.h"
#include "catalogue/shape_styles.h"
#include "document/apply_shape_style.h"
#include "document/element_ops.h"
#include "document/history.h"
#include "document/binding.h"
#include "document/new_text_looks.h"
#include "document/placeholder_ink.h"
#include "document/resolved_style.h"
#include "document/run_level_flags.h"
#include "document/stated_looks.h"
#include "document/look_params.h"
#include "document/number_params.h"
#include "document/param_checks.h"
#include "document/shared.h"
#include "document/slide_ops.h"
#include "document/targets.h"
#include "document/text_params.h"
#include "drawingml/color_map.h"
#include "drawingml/preset_gallery.h"
#include "model/deck_lookups.h"

namespace slides::document {

namespace {


// Commits the edited element when it differs from the one on the slide; the
// answer shows the element as the deck then holds it.
json::Object commit_if_changed(CoreDocument& document, const ElementTarget& target, model::Element edited) {
  // The reference points at the element as the deck holds it, so the comparison must come before
  // the commit. An edit that ends where it began, such as hiding an element that is already
  // hidden, answers with the present revision and adds no commit.
  const model::Element& current = target_element(document, target);
  if (edited == current) return element_answer(open_deck(document).rev, current);
  const uint64_t rev = commit_element_replace(document, target.slide, target.element, std::move(edited));
  return element_answer(rev, target_element(document, target));
}

// The text element a target names, or text-not-applicable with "{} <what>".
DocResult<ElementTarget> find_text_target(const CoreDocument& document, const Param& slide_id, const Param& element_id,
                                          std::string_view what) {
  // The element is found first, so an unknown slide or element is reported by that look-up's own
  // error. The variant test then refuses other kinds, which lets callers take the text alternative
  // from the variant without testing it again.
  auto target = find_element_target(document, slide_id, element_id);
  if (!target.ok()) return target;
  if (!std::holds_alternative<model::TextElement>(target_element(document, target.value()))) {
    return err(document_error("text-not-applicable", fill("{} {}", value_as_text(given(element_id)), what)));
  }
  return target;
}

// Calls the edit with the concrete shape or text element, so one generic lambda serves both types.
// It has to compile for both, and an element of another kind passes through untouched.
template <class F>
void on_filled(model::Element& element, F&& edit) {
  if (auto* shape = std::get_if<model::ShapeElement>(&element)) edit(*shape);
  else if (auto* text = std::get_if<model::TextElement>(&element)) edit(*text);
}

// A flag stored as true or left absent: true sets, false, null and absence clear.
DocResult<json::Object> set_flag(CoreDocument& document, const Param& slide_id, const Param& element_id,
                                 const Param& value, std::string_view key,
                                 std::optional<bool>& (*flag_of)(model::Element&)) {
  // flag_of hands back a reference to the optional inside the element it is given, so the same
  // steps serve both flags. It is called on the copy, not on the deck's element.
  auto target = find_element_target(document, slide_id, element_id);
  if (!target.ok()) return err(std::move(target).error());
  if (value && !value->is_bool() && !value->is_null()) return err(invalid_params(fill("{} must be a boolean or null", key)));
  const bool on = value && value->is_bool() && value->as_bool();
  model::Element edited = target_element(document, target.value());
  // False is stored as absence, so a flag set to true and later to false ends as the same empty
  // optional as one that was not set, and the two compare equal.
  flag_of(edited) = on ? std::optional<bool>(true) : std::nullopt;
  return commit_if_changed(document, target.value(), std::move(edited));
}

// A placeholder's fill set here is its own from now on, whatever its binding gives.
void record_own_fill(model::Element& element) {
  // Shapes are passed over: the stated look is recorded for text elements, so callers may hand in
  // either kind.
  if (auto* text = std::get_if<model::TextElement>(&element)) record_stated_look(*text, model::TextLook::Drawn, true);
}

// The body properties the patch sets are a placeholder's own from now on.
void record_own_body(model::Element& element, const TextBodyPatch& patch) {
  auto* text = std::get_if<model::TextElement>(&element);
  if (text == nullptr) return;
  using L = model::TextLook;
  // A property group the patch leaves out records nothing and clears nothing, so a look stated by
  // an earlier edit stays stated.
  const auto record = [text](bool given, std::initializer_list<L> looks) {
    for (L look : looks) {
      if (given) record_stated_look(*text, look, true);
    }
  };
  // Insets are recorded as a group: a patch with insets marks the four sides as stated together,
  // and columns mark count and spacing together in the same way.
  record(patch.insets.has_value(), {L::InsetLeft, L::InsetTop, L::InsetRight, L::InsetBottom});
  record(patch.columns.has_value(), {L::ColumnCount, L::ColumnSpacing});
  record(patch.vertical.has_value(), {L::Vertical});
  record(patch.autofit.has_value(), {L::Autofit});
  record(patch.wrap.has_value(), {L::Wrap});
}

std::optional<bool>& hidden_of(model::Element& element) { return model::element_hidden(element); }
std::optional<bool>& no_select_of(model::Element& element) { return model::element_no_select(element); }

}  // namespace

// ---- transparency -------------------------------------------------------------------------

DocResult<json::Object> handle_shape_fill_alpha(CoreDocument& document, const TransparencyParams& params) {
  auto target = find_filled_target(document, params.slideId, params.elementId, "fill-not-applicable");
  if (!target.ok()) return err(std::move(target).error());
  auto alpha = parse_transparency_param(given(params.transparency));
  if (!alpha.ok()) return err(std::move(alpha).error());
  model::Element edited = target_element(document, target.value());
  // An alpha of 40 is stored as 40, while 100 is stored as absence. Full opacity thus has one form
  // in the model, and setting it on an element without an alpha leaves this field as it was.
  on_filled(edited, [&alpha](auto& e) { e.fillAlpha = alpha.value() < 100 ? std::optional<int64_t>(alpha.value()) : std::nullopt; });
  record_own_fill(edited);
  return commit_if_changed(document, target.value(), std::move(edited));
}

DocResult<json::Object> handle_shape_line_alpha(CoreDocument& document, const TransparencyParams& params) {
  auto target = find_shape_target(document, params.slideId, params.elementId, "line-not-applicable");
  if (!target.ok()) return err(std::move(target).error());
  auto alpha = parse_transparency_param(given(params.transparency));
  if (!alpha.ok()) return err(std::move(alpha).error());
  model::Element edited = target_element(document, target.value());
  auto& shape = std::get<model::ShapeElement>(edited);
  shape.lineAlpha = alpha.value() < 100 ? std::optional<int64_t>(alpha.value()) : std::nullopt;
  return commit_if_changed(document, target.value(), std::move(edited));
}

// ---- gradients ----------------------------------------------------------------------------

DocResult<json::Object> handle_shape_gradient_fill(CoreDocument& document, const GradientParams& params) {
  auto target = find_filled_target(document, params.slideId, params.elementId, "fill-not-applicable");
  if (!target.ok()) return err(std::move(target).error());
  auto gradient = parse_gradient_param(given(params.gradient));
  if (!gradient.ok()) return err(invalid_params(std::move(gradient).error()));
  model::Element edited = target_element(document, target.value());
  on_filled(edited, [&gradient](auto& e) {
    using E = std::remove_reference_t<decltype(e)>;
    // Setting a gradient takes away the paints it would compete with, together with the theme
    // links that describe them; otherwise a link could outlive the colour it names. A null
    // gradient skips this block, so clearing removes the gradient and does not bring back an
    // earlier solid, picture or pattern fill.
    if (gradient.value()) {
      e.provenance->themeLooks.fill.reset();
      e.fill.reset();
      e.fillTheme.reset();
      e.provenance->themeLooks.ownFill.reset();
      e.pictureFill.reset();
      // The lambda is compiled for text elements too, so the test for a shape is made at compile
      // time and the pattern fill is named only in the shape's version.
      if constexpr (std::is_same_v<E, model::ShapeElement>) e.patternFill.reset();
    }
    e.gradient = gradient.value();
  });
  record_own_fill(edited);
  return commit_if_changed(document, target.value(), std::move(edited));
}

DocResult<json::Object> handle_shape_gradient_line(CoreDocument& document, const GradientParams& params) {
  auto target = find_filled_target(document, params.slideId, params.elementId, "line-not-applicable");
  if (!target.ok()) return err(std::move(target).error());
  auto gradient = parse_gradient_param(given(params.gradient));
  if (!gradient.ok()) return err(invalid_params(std::move(gradient).error()));
  model::Element edited = target_element(document, target.value());
  auto& shape = std::get<model::ShapeElement>(edited);
  if (gradient.value()) {
    shape.lineGradient = gradient.value()->gradient;
    // An outline holds one paint: a gradient line shows its first stop's
    // colour as the line's colour, and a style reference's colour stays
    // linked only while it is still that colour.
    const std::string& first = shape.lineGradient->stops.front().color;
    // A shape with no line gets the gradient, but no line is created for it here. With a red line
    // and a green first stop, the line turns green and both theme records are dropped; with equal
    // colours they stay.
    if (shape.line && shape.line->color != first) {
      shape.line->color = first;
      shape.lineTheme.reset();
      shape.provenance->themeLooks.ownLine.reset();
    }
  } else {
    // Clearing leaves the line's solid colour alone, so a line that took its first stop's colour
    // keeps it.
    shape.lineGradient.reset();
  }
  return commit_if_changed(document, target.value(), std::move(edited));
}

DocResult<json::Object> handle_text_gradient_fill(CoreDocument& document, const GradientParams& params) {
  auto target = find_text_target(document, params.slideId, params.elementId, "has no text of its own");
  if (!target.ok()) return err(std::move(target).error());
  auto gradient = parse_gradient_param(given(params.gradient));
  if (!gradient.ok()) return err(invalid_params(std::move(gradient).error()));
  const auto& current = std::get<model::TextElement>(target_element(document, target.value()));
  // Without a gradient the present colour and link are carried over, so clearing a gradient
  // changes neither. Both are copied here because the parsed gradient is moved from further down.
  const std::string color = gradient.value() ? gradient.value()->gradient.stops.front().color : current.style.color;
  // The colour of the first stop comes with its theme link, or none.
  const std::optional<model::ThemeColorRef> link =
      gradient.value() ? gradient.value()->gradient.stops.front().provenance->colorTheme : current.style.colorTheme;
  // The comparison covers colour and link as well as the gradient, since the same gradient may be
  // set over a text that shows another colour. An equal request returns before the stated look is
  // recorded.
  if (current.style.gradient == gradient.value() && current.style.color == color && current.style.colorTheme == link) {
    return element_answer(open_deck(document).rev, current);
  }
  model::Element edited = current;
  auto& text = std::get<model::TextElement>(edited);
  // The gradient paints every run without a colour of its own, in place of
  // the solid colour their opacity was of: a saved run has no solid fill to
  // hold it.
  if (gradient.value()) {
    // A run with a colour or theme link of its own keeps its opacity. Clearing a gradient skips
    // the loop and does not restore opacities dropped earlier.
    for (model::TextRun& run : text.runs) {
      if (!run.color && !run.colorTheme) run.colorAlpha.reset();
    }
  }
  text.style.gradient = std::move(gradient).value();
  text.style.color = color;
  text.style.colorTheme = link;
  record_stated_look(text, model::TextLook::Gradient, text.style.gradient.has_value());
  return commit_if_changed(document, target.value(), std::move(edited));
}

// ---- shape_style -------------------------------------------------------------------------

DocResult<json::Object> handle_shape_style(CoreDocument& document, const ShapeStyleParams& params) {
  auto slide_index = find_slide_index(document, given(params.slideId));
  if (!slide_index.ok()) return err(std::move(slide_index).error());
  const json::Array* list = params.elementIds ? params.elementIds->if_array() : nullptr;
  if (list == nullptr || list->empty() ||
      !std::all_of(list->begin(), list->end(), [](const json::Value& id) { return id.is_string(); })) {
    return err(invalid_params("elementIds must be a non-empty list of element ids"));
  }
  auto number = params.style && params.style->is_number() ? params.style->to_f64() : std::nullopt;
  // The finite test is needed beside the truncation test, because infinity equals its own
  // truncation and would pass as whole. So 3.0 is taken as 3, while 2.5 is refused here.
  if (!number || !std::isfinite(*number) || *number != std::trunc(*number)) return err(invalid_params("style must be an integer"));
  // Repeated ids are dropped and the first is kept, so a, b, a becomes a, b. handle_text_body_set
  // refuses repeats instead.
  std::vector<std::string> ids;
  for (const json::Value& id : *list) {
    if (std::find(ids.begin(), ids.end(), id.as_string()) == ids.end()) ids.push_back(id.as_string());
  }
  const model::Deck& deck = open_deck(document);
  const model::Slide& slide = deck.slides[slide_index.value()];
  // The ids are checked as a whole before the slide is copied, so one bad id refuses the request
  // and nothing is styled.
  for (const std::string& id : ids) {
    const model::Element* element = model::find_element(slide.elements, id);
    if (element == nullptr) return err(document_error("element-not-found", fill("no element {}", id)));
    if (!std::holds_alternative<model::ShapeElement>(*element) && !std::holds_alternative<model::TextElement>(*element)) {
      return err(document_error("fill-not-applicable", fill("{} is not a shape or a text box", id)));
    }
  }
  const model::Theme& theme = model::theme_of_layout(deck, slide.layoutId);
  const int64_t tile = saturated_whole(*number);
  // Numbers below 1 are turned away before the cast, since -1 as an unsigned size would become a
  // huge tile number. They share the unknown-number error with numbers the gallery does not have.
  auto look = tile < 1 ? Result<catalogue::ShapeStyleLook, catalogue::ShapeStyleMiss>(
                             err(catalogue::ShapeStyleMiss::UnknownNumber))
                       : catalogue::shape_style_entry(theme, static_cast<size_t>(tile));
  if (!look.ok()) {
    if (look.error() == catalogue::ShapeStyleMiss::NoFormatScheme) {
      return err(document_error("no-shape-styles",
                                fill("theme {} carries no format scheme: its theme styles are not read", theme.id)));
    }
    return err(document_error("unknown-shape-style", fill("no shape style {}: the gallery has {}", quoted_number(*params.style),
                                                          catalogue::kShapeStyleCount)));
  }
  // Where the look-up finds no such slot in the theme, the look's own text colour value is used as
  // it stands.
  const std::string text_color =
      drawingml::theme_color_by_slot(theme.colors, look->text_color).value_or(look->text_color);
  model::Slide edited = slide;
  for (model::Element& element : edited.elements) {
    if (std::find(ids.begin(), ids.end(), model::element_id(element)) != ids.end()) {
      const auto* text = std::get_if<model::TextElement>(&element);
      std::optional<model::TextStyle> inherited;
      // Only an empty text looks to what it inherits: a placeholder to its
      // binding, a text box to its own first list level, else to what a text
      // box on the slide is given.
      if (text != nullptr && text->placeholder && text->text.empty()) {
        inherited = resolve_text_style(
            deck, PlaceholderRef{slide.layoutId, text->placeholderIdx.value_or(0), *text->placeholder});
      } else if (text != nullptr && text->text.empty()) {
        // The slide's text box style is the base; the box's own first-level colour, where it
        // states one, replaces the colour and link and leaves the other properties.
        inherited = text_box_style(deck, slide);
        const model::LevelLooks& own = std::as_const(text->provenance)->stated.ownLevels;
        if (!own.empty() && own.front().color) {
          // Read under the map in force then: a theme colour takes its slot
          // under the slide's map now (a relayout may have changed it).
          inherited->color = *own.front().color;
          inherited->colorTheme = own.front().colorTheme;
          if (inherited->colorTheme) {
            follow_theme_color(inherited->color, inherited->colorTheme, theme,
                               catalogue::effective_color_map(deck, slide.layoutId, slide.colorMap));
          }
        }
      }
      // Kept from before the style is applied: the pin step needs the earlier text style, and the
      // last step needs the whole earlier element.
      const model::Element before = element;
      apply_shape_style(element, look.value(), text_color, inherited ? &*inherited : nullptr);
      // An empty placeholder whose colour is its own now: a save states it
      // on the paragraph end, which a read gives the flags its level gives.
      auto* now_text = std::get_if<model::TextElement>(&element);
      // The text is looked at again after styling, so the record tested is the one the styled
      // element has. as_const makes this a read through the provenance's const access.
      if (now_text != nullptr && now_text->placeholder && std::as_const(now_text->provenance)->stated.colorByValue) {
        pin_recoloured_paragraph_end(
            *now_text, std::get<model::TextElement>(before).style, deck,
            PlaceholderRef{slide.layoutId, now_text->placeholderIdx.value_or(0), *now_text->placeholder});
      }
      show_new_shape_text_as_read(deck, slide, before, element);
    }
  }
  uint64_t rev = deck.rev;
  if (!(edited == slide)) rev = commit_slide_edit(document, slide_index.value(), std::move(edited));
  json::Array answered;
  // The answer follows the slide's element order, not the request's: asking for c, a on a slide
  // holding a, b, c answers a, c.
  for (const model::Element& element : open_deck(document).slides[slide_index.value()].elements) {
    if (std::find(ids.begin(), ids.end(), model::element_id(element)) != ids.end()) {
      answered.push_back(element_value(element));
    }
  }
  json::Object answer;
  answer.insert_or_assign("elements", json::Value(std::move(answered)));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

// ---- shape_geometry ----------------------------------------------------------------------

DocResult<json::Object> handle_shape_geometry(CoreDocument& document, const ShapeGeometryParams& params) {
  auto target = find_shape_target(document, params.slideId, params.elementId, "invalid-element");
  if (!target.ok()) return err(std::move(target).error());
  const std::string name = params.preset && params.preset->is_string() ? params.preset->as_string() : std::string();
  auto row = drawingml::find_shape_preset(name);
  if (!row) return err(document_error("preset-not-found", fill("no shape preset {}", value_as_text(given(params.preset)))));
  if (!row->drawable) {
    return err(document_error("preset-not-implemented", fill("shape preset {} is catalogued but not drawable yet", name)));
  }
  const auto& shape = std::get<model::ShapeElement>(target_element(document, target.value()));
  // The handler does not remove a fill or text by itself: a filled shape has to lose its fill
  // before it can take a line-like preset. Both tests read the deck's shape, before a copy is
  // made.
  if (row->line_like) {
    if (shape.fill) return err(document_error("fill-not-applicable", fill("{} is stroke-only", name)));
    if (!shape.text.empty()) return err(document_error("text-not-applicable", fill("{} is stroke-only", name)));
  }
  model::ShapeElement edited = shape;
  edited.preset = name;
  // Adjustments belong to the preset they were set for. They are cleared even when the same preset
  // is named again, so such a request drops them. The refit comes after, when the new preset is in
  // place.
  edited.adjust.clear();
  refit_preset_outline(edited);
  return commit_if_changed(document, target.value(), std::move(edited));
}

// ---- text outline and effects ------------------------------------------------------------

DocResult<json::Object> handle_text_outline(CoreDocument& document, const TextOutlineParams& params) {
  auto target = find_text_target(document, params.slideId, params.elementId, "has no text");
  if (!target.ok()) return err(std::move(target).error());
  if (!params.line || (!params.line->is_null() && !params.line->is_object())) {
    return err(invalid_params("line must be null or { color, width, dash } fields to lay on the outline"));
  }
  const auto& current = std::get<model::TextElement>(target_element(document, target.value()));
  std::optional<model::ShapeLine> outline;
  if (!params.line->is_null()) {
    // The object is laid over the present outline, so the result depends on both. A null line
    // skips this and leaves the outline empty, which removes it.
    auto merged = parse_outline_param(current.style.outline, *params.line);
    if (!merged.ok()) return err(invalid_params(std::move(merged).error()));
    outline = std::move(merged).value();
  }
  // Returning here leaves the stated-look record untouched when the request ends in the outline
  // already shown.
  if (outline == current.style.outline) return element_answer(open_deck(document).rev, current);
  model::TextElement edited = current;
  // An outline of another colour, or none, no longer follows the theme
  // colour it was written as.
  if (!outline || !current.style.outline || outline->color != current.style.outline->color) {
    // Changing the width or dash alone keeps the colour equal, so the theme record stays.
    edited.provenance->themeLooks.textOutline.reset();
  }
  edited.style.outline = std::move(outline);
  record_stated_look(edited, model::TextLook::Outline, edited.style.outline.has_value());
  return commit_if_changed(document, target.value(), std::move(edited));
}

DocResult<json::Object> handle_text_effects(CoreDocument& document, const TextEffectsParams& params) {
  auto target = find_text_target(document, params.slideId, params.elementId, "has no text of its own");
  if (!target.ok()) return err(std::move(target).error());
  if (!params.effects) return err(invalid_params("effects must be named effects or null"));
  if (auto bad = parse_effects_param(*params.effects)) return err(invalid_params(std::move(*bad)));
  const auto& current = std::get<model::TextElement>(target_element(document, target.value()));
  std::optional<model::ShapeEffects> effects;
  // Null is no object, so effects stays empty and the text's effects are removed. An object is
  // merged over the present effects.
  if (const json::Object* object = params.effects->if_object()) effects = merge_effects_param(current.style.effects, *object);
  if (effects == current.style.effects) return element_answer(open_deck(document).rev, current);
  model::TextElement edited = current;
  edited.style.effects = std::move(effects);
  record_stated_look(edited, model::TextLook::Effects, edited.style.effects.has_value());
  return commit_if_changed(document, target.value(), std::move(edited));
}

// ---- element flags ------------------------------------------------------------------------

DocResult<json::Object> handle_element_lock(CoreDocument& document, const ElementLockParams& params) {
  return set_flag(document, params.slideId, params.elementId, params.noSelect, "noSelect", no_select_of);
}

DocResult<json::Object> handle_element_visibility(CoreDocument& document, const ElementVisibilityParams& params) {
  return set_flag(document, params.slideId, params.elementId, params.hidden, "hidden", hidden_of);
}

// ---- text_body_set ------------------------------------------------------------------------

DocResult<json::Object> handle_text_body_set(CoreDocument& document, const TextBodySetParams& params) {
  auto slide_index = find_slide_index(document, given(params.slideId));
  if (!slide_index.ok()) return err(std::move(slide_index).error());
  const json::Array* list = params.elementIds ? params.elementIds->if_array() : nullptr;
  if (list == nullptr || list->empty() ||
      !std::all_of(list->begin(), list->end(), [](const json::Value& id) { return id.is_string(); })) {
    return err(invalid_params("elementIds must be a non-empty list of names"));
  }
  std::vector<std::string> ids;
  for (const json::Value& id : *list) {
    if (std::find(ids.begin(), ids.end(), id.as_string()) != ids.end()) return err(invalid_params("each element is named once"));
    ids.push_back(id.as_string());
  }
  auto patch = parse_text_body_param(given(params.body));
  if (!patch.ok()) return err(invalid_params(std::move(patch).error()));
  const model::Slide& slide = open_deck(document).slides[slide_index.value()];
  // Errors can still arise inside the loop below, after earlier elements were edited. They return
  // with this copy dropped, so the deck gets either the whole set of edits or none.
  model::Slide edited = slide;
  std::vector<size_t> positions;
  for (const std::string& id : ids) {
    auto found = std::find_if(edited.elements.begin(), edited.elements.end(),
                              [&id](const model::Element& e) { return model::element_id(e) == id; });
    if (found == edited.elements.end()) return err(document_error("element-not-found", fill("no element {}", id)));
    if (std::holds_alternative<model::TableElement>(*found)) {
      return err(document_error("text-not-applicable", "a table keeps its text in cells"));
    }
    if (!std::holds_alternative<model::ShapeElement>(*found) && !std::holds_alternative<model::TextElement>(*found)) {
      return err(document_error("text-not-applicable", fill("{} has no text body", model::element_kind(*found))));
    }
    const model::Element before = *found;
    on_filled(*found, [&patch](auto& e) { e.body = effective_text_body(e.body, patch.value()); });
    record_own_body(*found, patch.value());
    show_new_text_body_as_read(open_deck(document), slide, before, *found);
    // Positions are kept instead of iterators, because the edited slide is moved into the commit.
    // The loop neither adds nor removes elements, and the answer relies on each position naming
    // the same element in the committed slide.
    positions.push_back(static_cast<size_t>(found - edited.elements.begin()));
  }
  uint64_t rev = open_deck(document).rev;
  if (!(edited == slide)) rev = commit_slide_edit(document, slide_index.value(), std::move(edited));
  const model::Slide& now = open_deck(document).slides[slide_index.value()];
  json::Array answered;
  // Answers in the order the ids were given, so a request for c, a is answered as c, a.
  for (size_t position : positions) answered.push_back(element_value(now.elements[position]));
  json::Object answer;
  answer.insert_or_assign("elements", json::Value(std::move(answered)));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

void register_property_ops(OperationTable& table) {
  // The string is the operation's name in the table and is written apart from the handler's, so
  // renaming a function does not change it. The handler is a template argument and thus fixed at
  // compile time.
  table.add<handle_shape_fill_alpha>("shape_fill_alpha");
  table.add<handle_shape_line_alpha>("shape_line_alpha");
  table.add<handle_shape_gradient_fill>("shape_gradient_fill");
  table.add<handle_shape_gradient_line>("shape_gradient_line");
  table.add<handle_text_gradient_fill>("text_gradient_fill");
  table.add<handle_shape_style>("shape_style");
  table.add<handle_shape_geometry>("shape_geometry");
  table.add<handle_text_outline>("text_outline");
  table.add<handle_text_effects>("text_effects");
  table.add<handle_element_lock>("element_lock");
  table.add<handle_element_visibility>("element_visibility");
  table.add<handle_text_body_set>("text_body_set");
}

}  // namespace slides::document
