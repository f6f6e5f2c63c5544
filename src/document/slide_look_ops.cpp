#include "document/slide_look_ops.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <utility>

#include "base/format.h"
#include "catalogue/color_maps.h"
#include "document/grouping.h"
#include "document/history.h"
#include "document/id_counters.h"
#include "document/binding.h"
#include "document/passed_on_look.h"
#include "document/placeholder_boxes.h"
#include "document/placeholder_ink.h"
#include "document/resolved_style.h"
#include "document/run_level_flags.h"
#include "document/stated_looks.h"
#include "document/layout_commit.h"
#include "document/layout_keys.h"
#include "document/level_looks.h"
#include "document/media_store.h"
#include "document/number_params.h"
#include "document/paragraph_formats.h"
#include "document/param_checks.h"
#include "document/request.h"
#include "document/shared.h"
#include "document/slide_ops.h"
#include "document/theme_reapply.h"
#include "model/deck_lookups.h"
#include "model/json_write.h"
#include "model/picture_params.h"
#include "pptx/read/backgrounds.h"

namespace slides::document {

namespace {

using model::PlaceholderKind;

std::string keep_own_font(const model::Deck& deck, const model::TextElement& element, const std::string& new_layout,
                          uint32_t idx, PlaceholderKind kind) {
  const std::string font = resolve_text_style(deck, PlaceholderRef{new_layout, idx, kind}).fontFamily;
  return keep_own_font_family(deck, element, new_layout, font);
}

// The runs of a placeholder bound anew (`result`, from `before`) that showed
// what their levels drew under the old binding, worked out under the old
// layout's theme, show what they draw under the new one's.
void follow_rebound_levels(model::TextElement& result, const model::TextElement& before, const model::Deck& deck,
                           const PlaceholderRef& old_ref, const PlaceholderRef& new_ref,
                           const std::optional<model::ColorMapping>& slide_map) {
  follow_level_looks(result,
                     shown_level_looks(element_level_looks(before, binding_level_looks(deck, old_ref, slide_map), deck,
                                                           old_ref.layoutId, slide_map),
                                       before, before.style),
                     shown_level_looks(element_level_looks(result, binding_level_looks(deck, new_ref, slide_map), deck,
                                                           new_ref.layoutId, slide_map),
                                       result, result.style),
                     before.style);
}

// A matched title, subtitle, body or picture placeholder on the new layout.
model::Element rebound_placeholder(const model::Deck& deck, const model::TextElement& element,
                                   const std::string& old_layout, const std::string& new_layout,
                                   const PlaceholderKey& key, const std::optional<model::ColorMapping>& slide_map) {
  const auto old_look = inherited_placeholder_look(
      deck, PlaceholderRef{old_layout, element.placeholderIdx.value_or(0), element.placeholder});
  BoundLook new_look = bound_look(resolve_binding(deck, PlaceholderRef{new_layout, key.idx, key.kind}));
  const model::StatedLooks stated = stated_looks(element);
  model::ParagraphAlign align = element.align;
  follow_unstated(align, old_look.first, new_look.align, stated.has(model::TextLook::Align));
  model::TextAnchor anchor = element.anchor;
  follow_unstated(anchor, old_look.second, new_look.anchor, stated.has(model::TextLook::Anchor));
  const model::TextStyle bound = std::move(new_look.style);
  const std::string font = keep_own_font(deck, element, new_layout, key.idx, key.kind);
  model::TextElement result;
  std::optional<model::Element> fresh;
  if (element.inherited) {
    fresh = new_placeholder_element(deck, new_layout, key.idx, key.kind, element.id, element.text);
  }
  const bool rebuilt = fresh && std::holds_alternative<model::TextElement>(*fresh);
  if (rebuilt) {
    result = std::get<model::TextElement>(std::move(*fresh));
    result.runs = element.runs;
    result.paragraphs = element.paragraphs;
    // Its text is the one read from its markup, as edited: where its
    // characters stand in that text, and which of its line feeds are line
    // breaks, stays known.
    result.provenance->origins = element.provenance->origins;
    // What its markup states stays with it, as in its saved part: its list
    // style and style reference of its own, the sizes and typefaces its runs
    // state as read, and what it states of its looks.
    result.provenance->stated = element.provenance->stated;
  } else {
    result = element;
    result.style = bound;
    result.body.reset();
    result.groupId.reset();
    result.inherited = false;
    // Where a read would bind it by its own idx to another placeholder of the
    // layout (one of another kind holding that idx), or to none, it takes the
    // idx of the one it is bound to, as a new one would.
    if (const model::Layout* layout = model::layout_by_id(deck, new_layout)) {
      const model::Placeholder* by_own =
          layout_placeholder_of(*layout, element.placeholderIdx.value_or(kNoIdx), *element.placeholder);
      if (by_own != layout_placeholder_of(*layout, key.idx, key.kind)) result.placeholderIdx = key.idx;
    }
  }
  // The body properties it does not state follow the new layout's placeholder.
  const auto was =
      passed_on_look(deck, PlaceholderRef{old_layout, element.placeholderIdx.value_or(kNoIdx), element.placeholder});
  const auto now = passed_on_look(deck, PlaceholderRef{new_layout, key.idx, key.kind});
  if (was && now) result.body = rebased_body(element.body, was, now, stated);
  // So do the geometry and fill; made afresh, it shows the new one's, or
  // those it states.
  if (!rebuilt) {
    rebase_visual(result, was, now, stated);
  } else if (stated.frameKnown && stated.has(model::TextLook::Drawn)) {
    model::show_visual(result, model::visual_of(element).value_or(model::PlaceholderVisual{}));
    result.textRect = element.textRect;
    refit_preset_outline(result);
  }
  result.align = align;
  result.anchor = anchor;
  keep_own_style_color_link(deck, element, PlaceholderRef{new_layout, key.idx, key.kind}, bound, slide_map,
                            result.style);
  result.style.fontFamily = font;
  // Its letters' size, flags, gradient, outline and effects: what it states
  // or shows other than its old binding gave stays, the rest is the new one's.
  const model::TextStyle given = result.style;
  follow_letter_looks(
      result.style, element.style,
      resolve_text_style(deck, PlaceholderRef{old_layout, element.placeholderIdx.value_or(0), element.placeholder}),
      given, stated, !element.text.empty());
  const PlaceholderRef old_ref{old_layout, element.placeholderIdx.value_or(0), element.placeholder};
  const PlaceholderRef new_ref{new_layout, key.idx, key.kind};
  rebase_pinned_run_flags(result, element.style, deck, old_ref, deck, new_ref);
  follow_rebound_levels(result, element, deck, old_ref, new_ref, slide_map);
  // A size runs stated, which the style showed, stays theirs.
  if (shows_stated_run_looks_as_read(element)) {
    keep_stated_run_looks(result, &model::theme_of_layout(deck, new_layout).fonts);
  } else if (result.text == element.text) {
    // Edited since the read, what its runs still showed by value of what
    // their markup states stays.
    keep_stated_run_values(result, stated_run_values(element));
  }
  pin_recoloured_paragraph_end(result, element.style, deck, PlaceholderRef{new_layout, key.idx, key.kind});
  pin_text_font(result, referenced_font(deck, new_layout, result)
                            .value_or(inherited_placeholder_font(deck, new_layout, key.idx, key.kind)));
  hoist_element_paragraph_align(result);
  follow_level_aligns(result, element.align,
                      element_level_aligns(element, binding_level_aligns(resolve_binding(deck, old_ref))),
                      element_level_aligns(result, binding_level_aligns(resolve_binding(deck, new_ref))));
  // Its paragraphs that showed the direction their levels drew show what they draw there.
  follow_level_directions(result, element_right_to_left(element, binding_right_to_left(resolve_binding(deck, old_ref))),
                          element_right_to_left(result, binding_right_to_left(resolve_binding(deck, new_ref))));
  // Runs that all come to state one colour (their levels' on the new layout)
  // show it as the text's, as a read of the saved slide does.
  show_runs_color_in_style(result, true);
  return result;
}

}  // namespace

DocResult<json::Object> handle_slide_apply_layout(CoreDocument& document, const SlideApplyLayoutParams& params) {
  auto index = find_slide_index(document, given(params.slideId));
  if (!index.ok()) return err(std::move(index).error());
  const std::string layout_id = value_as_text(given(params.layoutId));
  const model::Deck& deck = open_deck(document);
  const model::Layout* layout = model::layout_by_id(deck, layout_id);
  if (layout == nullptr) return err(document_error("layout-not-found", fill("no layout {}", layout_id)));
  const model::Slide& slide = deck.slides[index.value()];
  const std::string old_layout = slide.layoutId;
  // On the new layout the slide shows its own colour map as a read of its
  // part does: none where the layout gives it anyway, and the one its part
  // states where the layout no longer gives that. Its colours follow the map
  // in force there; the map it shows now gives the one in force on the old
  // layout too.
  model::Slide placed = slide;
  placed.layoutId = layout_id;
  catalogue::settle_slide_color_map(deck, placed);
  const std::optional<model::ColorMapping> slide_map = slide.colorMap ? slide.colorMap : placed.colorMap;
  const std::vector<PlaceholderKey> keys = collect_placeholder_keys(layout->placeholders);
  std::vector<uint32_t> used;
  std::vector<model::Element> elements;
  for (const model::Element& element : slide.elements) {
    const auto* text = std::get_if<model::TextElement>(&element);
    if (text == nullptr || !text->placeholder) {
      elements.push_back(element);
      continue;
    }
    const PlaceholderKind kind = *text->placeholder;
    const uint32_t own_idx = text->placeholderIdx.value_or(0);
    const PlaceholderRef now_ref{layout_id, own_idx, kind};
    if (!is_matched_kind(kind)) {
      model::TextElement kept = *text;
      const model::TextStyle bound_now = resolve_text_style(deck, now_ref);
      keep_own_style_color_link(deck, *text, now_ref, bound_now, slide_map, kept.style);
      // So does its typeface, where it showed the old binding's, and so do
      // the bold, italic and capitals it does not state, as its runs' flags
      // follow the new binding's levels.
      const PlaceholderRef old_ref{old_layout, own_idx, kind};
      const model::TextStyle bound_was = resolve_text_style(deck, old_ref);
      if (text->style.fontFamily == bound_was.fontFamily) {
        kept.style.fontFamily = keep_own_font_family(deck, *text, layout_id, bound_now.fontFamily);
      }
      follow_letter_flags(kept.style, text->style, bound_was, bound_now, stated_looks(*text), !text->text.empty());
      rebase_pinned_run_flags(kept, text->style, deck, old_ref, deck, now_ref);
      follow_rebound_levels(kept, *text, deck, old_ref, now_ref, slide_map);
      if (auto box = inherited_placeholder_box(deck, layout_id, text->placeholderIdx.value_or(kNoIdx), kind);
          box && text->inherited) {
        kept.transform = *box;
      }
      elements.push_back(std::move(kept));
      continue;
    }
    auto key = match_layout_placeholder(keys, used, kind, text->placeholderIdx);
    if (key) {
      elements.push_back(rebound_placeholder(deck, *text, old_layout, layout_id, *key, slide_map));
    } else if (!text->text.empty()) {
      model::TextElement orphan = *text;
      orphan.inherited = false;
      keep_own_style_color_link(deck, *text, now_ref, resolve_text_style(deck, now_ref), slide_map, orphan.style);
      // What it still shows of its old binding (its geometry and fill among
      // them) follows the one a package gives it on the new layout.
      reinherit_placeholder(orphan, deck, old_layout, deck, layout_id, slide_map);
      follow_slide_color_map(orphan, deck, layout_id, slide_map);
      elements.push_back(std::move(orphan));
    }
  }
  std::vector<model::Element> added;
  // A slide without a counter yet keeps none when nothing is added.
  IdCountersMark counters(document);
  counters.keep(document, slide.id);
  for (const PlaceholderKey& key : keys) {
    if (std::find(used.begin(), used.end(), key.idx) != used.end()) continue;
    if (!inherited_placeholder_box(deck, layout_id, key.idx, key.kind)) continue;
    auto id = new_element_id(document, slide.id, false);
    if (!id.ok()) {
      counters.restore(document);
      return err(std::move(id).error());
    }
    auto fresh = new_placeholder_element(deck, layout_id, key.idx, key.kind, std::move(id).value(), "");
    if (!fresh) continue;
    if (auto* text = std::get_if<model::TextElement>(&*fresh)) {
      follow_slide_color_map(*text, deck, layout_id, slide_map);
      pin_level_flags(*text, deck, PlaceholderRef{layout_id, key.idx, key.kind});
    }
    added.push_back(std::move(*fresh));
  }
  model::Slide edited = slide;
  edited.layoutId = layout_id;
  edited.colorMap = slide_map;
  edited.elements = std::move(elements);
  for (model::Element& element : added) edited.elements.push_back(std::move(element));
  // A placeholder that a package read of the slide gives no box keeps its own.
  for (model::Element& element : edited.elements) {
    auto* text = std::get_if<model::TextElement>(&element);
    if (text == nullptr || !text->inherited || !text->placeholder) continue;
    if (!read_placement(deck, layout_id, text->placeholderIdx.value_or(0), *text->placeholder).box) {
      text->inherited = false;
    }
  }
  // Its text boxes' inherited looks and its colours that follow the colour
  // map and theme in force follow the new layout's.
  follow_slide_master(edited, deck, slide, deck);
  // The animations of a placeholder that went with the old layout go too.
  drop_orphan_animations(edited);
  edited.colorMap = placed.colorMap;
  edited.provenance->statedColorMap = placed.provenance->statedColorMap;
  uint64_t rev = deck.rev;
  if (!(edited == slide)) {
    rev = commit_slide_edit(document, index.value(), edited);
  } else {
    counters.restore(document);
  }
  json::Object answer;
  answer.insert_or_assign("slide", model::to_json(open_deck(document).slides[index.value()]));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}

// ---- backgrounds ------------------------------------------------------------------------

namespace {

// Gives each listed slide its new state where it changes; commits the whole
// slide list as one step when one did.
using SlideUpdate = std::function<std::optional<model::Slide>(const model::Slide&)>;

json::Object update_slides(CoreDocument& document, const std::vector<std::string>& ids, const SlideUpdate& update) {
  const model::Deck& deck = open_deck(document);
  const std::set<std::string> wanted(ids.begin(), ids.end());
  change::ReplaceSlideList replace;
  json::Array changed;
  std::vector<std::optional<model::Slide>> edits(deck.slides.size());
  for (size_t i = 0; i < deck.slides.size(); ++i) {
    if (!wanted.count(deck.slides[i].id)) continue;
    edits[i] = update(deck.slides[i]);
    if (edits[i]) changed.emplace_back(deck.slides[i].id);
  }
  uint64_t rev = deck.rev;
  if (!changed.empty()) {
    for (size_t i = 0; i < deck.slides.size(); ++i) {
      replace.before.push_back(std::make_shared<const model::Slide>(deck.slides[i]));
      replace.after.push_back(edits[i] ? std::make_shared<const model::Slide>(std::move(*edits[i]))
                                       : replace.before.back());
    }
    rev = commit_change(document, DeckChange{std::move(replace)});
  }
  json::Object answer;
  answer.insert_or_assign("slideIds", json::Value(std::move(changed)));
  return reply_with_rev(rev, json::Value(std::move(answer)));
}


}  // namespace

DocResult<json::Object> handle_slide_background_alpha(CoreDocument& document, const SlideBackgroundParams& params) {
  auto ids = resolve_slide_ids(given(params.slideIds), open_deck(document));
  if (!ids.ok()) return err(std::move(ids).error());
  const std::optional<double> transparency = json_number(given(params.transparency));
  if (!transparency || *transparency != std::trunc(*transparency) || *transparency < 0 || *transparency > 100) {
    return err(invalid_params("transparency must be a whole percent 0…100"));
  }
  const auto percent = static_cast<int64_t>(*transparency);
  const std::optional<int64_t> alpha = percent > 0 ? std::optional<int64_t>(100 - percent) : std::nullopt;
  return update_slides(document, ids.value(), [&](const model::Slide& slide) -> std::optional<model::Slide> {
    if (slide.backgroundAlpha == alpha) return std::nullopt;
    model::Slide edited = slide;
    edited.backgroundAlpha = alpha;
    return edited;
  });
}

DocResult<json::Object> handle_slide_hide_master_shapes(CoreDocument& document, const SlideBackgroundParams& params) {
  auto ids = resolve_slide_ids(given(params.slideIds), open_deck(document));
  if (!ids.ok()) return err(std::move(ids).error());
  const json::Value* hidden = given(params.hidden);
  if (hidden == nullptr || !hidden->is_bool()) return err(invalid_params("hidden must be true or false"));
  return update_slides(document, ids.value(), [&](const model::Slide& slide) -> std::optional<model::Slide> {
    if (slide.hidesMasterShapes == hidden->as_bool()) return std::nullopt;
    model::Slide edited = slide;
    edited.hidesMasterShapes = hidden->as_bool();
    return edited;
  });
}

DocResult<json::Object> handle_slide_background_gradient(CoreDocument& document, const SlideBackgroundParams& params) {
  auto ids = resolve_slide_ids(given(params.slideIds), open_deck(document));
  if (!ids.ok()) return err(std::move(ids).error());
  const json::Value* value = given(params.gradient);
  if (value == nullptr) {
    return err(invalid_params("gradient must be null or { angle, scaled, stops: [{ position, color }, …] } with two stops at least"));
  }
  auto read = parse_gradient_param(value);
  if (!read.ok()) return err(invalid_params(std::move(read).error()));
  const std::optional<model::BackgroundGradient> gradient = read.value();
  return update_slides(document, ids.value(), [&](const model::Slide& slide) -> std::optional<model::Slide> {
    model::Slide edited = slide;
    if (!gradient) {
      if (!slide.backgroundGradient) return std::nullopt;
      edited.backgroundGradient.reset();
      return edited;
    }
    const std::string& first = gradient->gradient.stops.front().color;
    if (slide.backgroundGradient == gradient && slide.background == first && !slide.backgroundPicture) {
      return std::nullopt;
    }
    edited.backgroundGradient = gradient;
    edited.background = first;
    edited.provenance->backgroundTheme.reset();
    edited.provenance->backgroundRef.reset();
    edited.backgroundPicture.reset();
    return edited;
  });
}

DocResult<json::Object> handle_slide_background_picture(CoreDocument& document, const SlideBackgroundParams& params) {
  auto ids = resolve_slide_ids(given(params.slideIds), open_deck(document));
  if (!ids.ok()) return err(std::move(ids).error());
  const json::Value* name = given(params.name);
  const json::Value* data = given(params.data);
  if (name == nullptr || data == nullptr || !name->is_string() || !data->is_string()) {
    return err(invalid_params("name and data must be strings"));
  }
  std::optional<model::PictureTile> tile;
  if (const json::Value* value = given(params.tile)) {
    auto read = model::parse_tile_param(*value);
    if (!read.ok()) return err(invalid_params(std::move(read).error()));
    tile = std::move(read).value();
  }
  auto picture = decode_picture_param(document, name->as_string(), data->as_string());
  if (!picture.ok()) return err(std::move(picture).error());
  model::PictureFill fill_record;
  fill_record.mediaId = picture.value().mediaId;
  fill_record.tile = tile;
  const model::Deck& deck = open_deck(document);
  return update_slides(document, ids.value(), [&](const model::Slide& slide) -> std::optional<model::Slide> {
    if (slide.backgroundPicture == fill_record && slide.background && !slide.backgroundGradient) return std::nullopt;
    model::Slide edited = slide;
    // No colour is written under the picture: the slide shows the one a read
    // of it gives, the background colour of the colour map in force.
    pptx::ColourUnderPicture under = pptx::slide_colour_under_picture(deck, slide.layoutId, slide.colorMap);
    edited.background = std::move(under.color);
    edited.provenance->backgroundTheme = std::move(under.colorTheme);
    edited.provenance->backgroundRef.reset();
    edited.backgroundGradient.reset();
    edited.backgroundPicture = fill_record;
    return edited;
  });
}

void register_slide_look_ops(OperationTable& table) {
  table.add<handle_slide_apply_layout>("slide_apply_layout");
  table.add<handle_slide_background_alpha>("slide_background_alpha");
  table.add<handle_slide_hide_master_shapes>("slide_hide_master_shapes");
  table.add<handle_slide_background_gradient>("slide_background_gradient");
  table.add<handle_slide_background_picture>("slide_background_picture");
}

}  // namespace slides::document
