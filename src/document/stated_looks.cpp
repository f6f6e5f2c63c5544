/*
 * Carries a placeholder's looks over from an old binding (`was`) to a new one (`now`). What the
 * markup states, by the record in the element's provenance, stays, and the rest follows the new
 * binding. Body and visual have a second way for elements without a record (`frameKnown` false),
 * which compares what they show with what the old binding gave. Letter looks use both tests at
 * once, so a value that differs from the old binding's stays even when the record does not name
 * it. Typeface and colour are resolved again through the new layout's theme, where the same slot
 * can give another value.
 */
#include "document/stated_looks.h"

#include <array>
#include <utility>

#include "catalogue/color_maps.h"
#include "document/follow.h"
#include "document/placeholder_ink.h"
#include "model/deck_lookups.h"
#include "pptx/read/body_props.h"
#include "pptx/read/run_props.h"
#include "pptx/read/text_style.h"

namespace slides::document {

namespace {

// Every body property, a default where the body holds none.
struct BodyValues {
  // Left, top, right, bottom: `edges` in rebased_by_record and the first four arguments of
  // normalize_text_body count on this order.
  std::array<int64_t, 4> insets{pptx::kDefaultInsetLeft, pptx::kDefaultInsetTop, pptx::kDefaultInsetRight,
                                pptx::kDefaultInsetBottom};
  uint8_t columnCount = 1;
  int64_t columnSpacing = 0;
  model::TextVertical vertical = model::TextVertical::Horz;
  model::TextAutofit autofit = model::TextAutofit::None;
  uint32_t fontScale = pptx::kDefaultFontScale;
  uint32_t lineSpacingReduction = 0;
  bool wrap = true;
};

// Flattens the optional fields, so that a property the body leaves out reads as its default and
// two bodies can be mixed one property at a time.
BodyValues body_values(const std::optional<model::TextBody>& body) {
  BodyValues out;
  if (!body) return out;
  if (body->insets) out.insets = {body->insets->left, body->insets->top, body->insets->right, body->insets->bottom};
  // The body holds count and spacing as one optional pair, but the record states them apart, so
  // they are split here.
  if (body->columns) {
    out.columnCount = body->columns->count;
    out.columnSpacing = body->columns->spacing;
  }
  out.vertical = body->vertical.value_or(out.vertical);
  out.autofit = body->autofit.value_or(out.autofit);
  out.fontScale = body->fontScale.value_or(out.fontScale);
  out.lineSpacingReduction = body->lineSpacingReduction.value_or(out.lineSpacingReduction);
  out.wrap = body->wrap.value_or(out.wrap);
  return out;
}

// Each property its markup states (by its record) stays; each other is what
// the new binding gives, as a read of its part on that binding takes it.
std::optional<model::TextBody> rebased_by_record(const std::optional<model::TextBody>& own,
                                                 const std::optional<model::TextBody>& now,
                                                 const model::StatedLooks& stated) {
  using L = model::TextLook;
  // A property that is stated but not held in `own` counts as its default: with Wrap stated and no
  // wrap in `own`, the result wraps even if the new binding passes on false.
  const BodyValues mine = body_values(own);
  BodyValues out = body_values(now);
  const L edges[] = {L::InsetLeft, L::InsetTop, L::InsetRight, L::InsetBottom};
  // Edges are settled one by one. With only InsetLeft stated, own insets {0, 5, 5, 5} and new ones
  // {10, 20, 30, 40} give {0, 20, 30, 40}.
  for (size_t i = 0; i < out.insets.size(); ++i) {
    if (stated.has(edges[i])) out.insets[i] = mine.insets[i];
  }
  if (stated.has(L::ColumnCount)) out.columnCount = mine.columnCount;
  if (stated.has(L::ColumnSpacing)) out.columnSpacing = mine.columnSpacing;
  if (stated.has(L::Vertical)) out.vertical = mine.vertical;
  if (stated.has(L::Wrap)) out.wrap = mine.wrap;
  // The autofit carries its scales.
  if (stated.has(L::Autofit)) {
    out.autofit = mine.autofit;
    out.fontScale = mine.fontScale;
    out.lineSpacingReduction = mine.lineSpacingReduction;
  }
  return pptx::normalize_text_body(out.insets[0], out.insets[1], out.insets[2], out.insets[3], out.columnCount,
                                   out.columnSpacing, out.vertical, out.autofit, out.fontScale,
                                   out.lineSpacingReduction, out.wrap);
}

}  // namespace

// Takes the way by record where the frame's record is known, else compares field by field. A
// binding that has a look but no body in it does not end the work: its body then counts as empty.
std::optional<model::TextBody> rebased_body(const std::optional<model::TextBody>& own,
                                            const std::optional<model::PassedOnLook>& was,
                                            const std::optional<model::PassedOnLook>& now,
                                            const model::StatedLooks& stated) {
  if (!was || !now) return own;
  if (stated.frameKnown) return rebased_by_record(own, now->body, stated);
  // Without a record, a property equal to the old binding's is taken for one
  // it passed on.
  const model::TextBody mine = own.value_or(model::TextBody{});
  // An absent body is read as one with no field set, so a field absent from both the element and
  // the old binding counts as equal and takes the new binding's.
  const model::TextBody old_body = was->body.value_or(model::TextBody{});
  const model::TextBody new_body = now->body.value_or(model::TextBody{});
  model::TextBody out;
  // Each field is compared as a whole, unlike the edge by edge choice by record: own insets {0,
  // 10, 10, 10} against old {10, 10, 10, 10} differ, so all four stay.
  const auto follow = [&](auto model::TextBody::*field) {
    out.*field = mine.*field;
    follow_change(out.*field, old_body.*field, new_body.*field);
  };
  follow(&model::TextBody::insets);
  follow(&model::TextBody::columns);
  follow(&model::TextBody::vertical);
  follow(&model::TextBody::autofit);
  follow(&model::TextBody::wrap);
  follow(&model::TextBody::fontScale);
  follow(&model::TextBody::lineSpacingReduction);
  // A body with no field set is given back as no body, because an optional holding an empty body
  // does not compare equal to an empty optional.
  if (out == model::TextBody{}) return std::nullopt;
  return out;
}

void rebase_visual(model::TextElement& element, const std::optional<model::PassedOnLook>& was,
                   const std::optional<model::PassedOnLook>& now, const model::StatedLooks& stated) {
  // Nothing passed on shows as nothing: an element without geometry or fill
  // shows what the new binding passes on, as a read of its part gives it.
  const std::optional<model::PlaceholderVisual> shown = model::visual_of(element);
  // Without a record, geometry and fill equal to the old binding's are taken
  // for what it passed on.
  const bool shows_was =
      stated.frameKnown ? !stated.has(model::TextLook::Drawn) : (was && was->drawn ? shown == was->drawn : !shown);
  // With nothing shown and nothing passed on there is nothing to write. An element that does show
  // the old visual goes on even when `now` has none, and the empty visual below then replaces it.
  if (!shows_was || (!shown && !(now && now->drawn))) return;
  model::show_visual(element, now && now->drawn ? *now->drawn : model::PlaceholderVisual{});
}

namespace {

// One look of the style as follow_letter_looks takes it: the element's own
// (`own`) where it states it or shows other than `was`, else `now`.
template <class Field>
void follow_letter_look(model::TextStyle& out, const model::TextStyle& own, const model::TextStyle& was,
                        const model::TextStyle& now, Field field, bool states) {
  // Worked out on a copy of the element's own value, so whatever `out` held before is overwritten.
  // For an unstated size of 24, was 24 and now 32 give 32, while was 20 leaves 24.
  auto value = own.*field;
  follow_unstated(value, was.*field, now.*field, states);
  out.*field = std::move(value);
}

}  // namespace

// With `letters` false the record's flags are disregarded and bold, italic and caps go by
// comparison with `was` alone.
void follow_letter_flags(model::TextStyle& out, const model::TextStyle& own, const model::TextStyle& was,
                         const model::TextStyle& now, const model::StatedLooks& stated, bool letters) {
  using L = model::TextLook;
  follow_letter_look(out, own, was, now, &model::TextStyle::bold, letters && stated.has(L::Bold));
  follow_letter_look(out, own, was, now, &model::TextStyle::italic, letters && stated.has(L::Italic));
  follow_letter_look(out, own, was, now, &model::TextStyle::caps, letters && stated.has(L::Caps));
}

void follow_letter_looks(model::TextStyle& out, const model::TextStyle& own, const model::TextStyle& was,
                         const model::TextStyle& now, const model::StatedLooks& stated, bool letters) {
  using L = model::TextLook;
  // Size, gradient, outline and effects heed the record whatever `letters` says; only the three
  // flags depend on it.
  follow_letter_look(out, own, was, now, &model::TextStyle::fontSize, stated.has(L::Size));
  follow_letter_flags(out, own, was, now, stated, letters);
  follow_letter_look(out, own, was, now, &model::TextStyle::gradient, stated.has(L::Gradient));
  follow_letter_look(out, own, was, now, &model::TextStyle::outline, stated.has(L::Outline));
  follow_letter_look(out, own, was, now, &model::TextStyle::effects, stated.has(L::Effects));
}

// Returns early where the record already agrees, so the provenance is written only on a real
// change.
void record_stated_look(model::TextElement& element, model::TextLook look, bool stated) {
  if (stated_looks(element).has(look) == stated) return;
  element.provenance->stated.looks.set(look, stated);
}

// Only the runs change here, not the style. A text that has runs already is left as it is,
// whatever fonts they name.
void pin_text_font(model::TextElement& element, std::string_view font) {
  if (!element.runs.empty() || element.style.fontFamily == font) return;
  model::TextRun run;
  run.text = element.text;
  // The run holds its own copy of the name, so a later change of the style's font does not reach
  // these letters.
  run.font = element.style.fontFamily;
  element.runs.push_back(std::move(run));
}

std::optional<std::string> referenced_font(const model::Deck& deck, std::string_view layout_id,
                                           const model::TextElement& element) {
  // Only the reference's slot is asked; a theme font stated by the text itself (`textFont`) plays
  // no part here.
  const std::optional<model::ThemeFontSlot> referenced = element.provenance->stated.referenceFont;
  if (!referenced) return std::nullopt;
  return pptx::theme_font(model::theme_of_layout(deck, layout_id).fonts, *referenced);
}

std::string keep_own_font_family(const model::Deck& deck, const model::TextElement& element,
                                 std::string_view new_layout_id, std::string new_value) {
  const model::StatedText& stated = element.provenance->stated;
  // A text box, a typeface stated by value and one given by an edit leave before any theme is
  // looked up.
  if (!element.placeholder || stated.fontByValue || stated.fontGivenByEdit) return element.style.fontFamily;
  // The text's own slot goes before the reference's: with both set, `textFont` decides.
  // `new_value` serves only where neither is set.
  const std::optional<model::ThemeFontSlot> slot = stated.textFont ? stated.textFont : stated.referenceFont;
  if (!slot) return new_value;
  return pptx::theme_font(model::theme_of_layout(deck, new_layout_id).fonts, *slot);
}

void keep_own_style_color_link(const model::Deck& deck, const model::TextElement& element,
                               const PlaceholderRef& now_ref, const model::TextStyle& now,
                               const std::optional<model::ColorMapping>& slide_map, model::TextStyle& out) {
  const model::StatedText& stated = element.provenance->stated;
  // The own pair is written first, so that each early return below leaves `out` with a colour and
  // link that belong together.
  out.color = element.style.color;
  out.colorTheme = element.style.colorTheme;
  // A gradient's colour is its first stop's.
  if (!element.placeholder || stated.colorByValue || element.style.gradient) return;
  // The order matters: the stated reference is mapped for the new layout and slide first, and the
  // mapped one gives both colour and link, so the two agree.
  if (stated.themeColor) {
    // The theme colour it states, through the colour map in force there.
    const model::ThemeColorRef mapped =
        pptx::mapped_ref(*stated.themeColor, effective_color_map(deck, now_ref.layoutId, slide_map));
    if (auto color = pptx::resolve_theme_color_ref(mapped, model::theme_of_layout(deck, now_ref.layoutId).colors)) {
      out.color = std::move(*color);
      out.colorTheme = pptx::style_color_link(mapped);
    }
    // Leaves even when the colour could not be resolved: `out` then keeps the element's own pair,
    // and an inherited colour does not replace a stated one.
    return;
  }
  // Colour and link come from the same ink, so neither is left over from the old binding.
  TextInk ink = inherited_ink(deck, now_ref, now, slide_map);
  out.color = std::move(ink.color);
  out.colorTheme = std::move(ink.colorTheme);
}

}  // namespace slides::document
