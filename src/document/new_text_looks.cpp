#include "document/new_text_looks.h"

#include <utility>
#include <vector>

#include "catalogue/color_maps.h"
#include "document/level_looks.h"
#include "document/placeholder_ink.h"
#include "document/resolved_style.h"
#include "document/run_level_flags.h"
#include "document/text_runs.h"
#include "model/deck_lookups.h"
#include "pptx/read/run_props.h"
#include "pptx/read/shape_text_defaults.h"

namespace slides::document {

namespace {

// The look the shape was read to give text typed into it; it followed the
// theme it was read under, the slide's now gives its theme colour and font.
model::TextRun new_text_look(const model::Deck& deck, const model::Slide& slide, const model::ShapeElement& was) {
  model::TextRun look = was.provenance->newTextLook;
  if (!look.color && !look.font) return look;
  const model::Theme& theme = model::theme_of_layout(deck, slide.layoutId);
  if (look.color && look.colorTheme) {
    follow_theme_color(*look.color, look.colorTheme,
                       theme, catalogue::effective_color_map(deck, slide.layoutId, slide.colorMap));
  }
  if (look.fontTheme) look.font = pptx::theme_font(theme.fonts, *look.fontTheme);
  return look;
}

}  // namespace

void show_new_shape_text_as_read(const model::Deck& deck, const model::Slide& slide, const model::Element& before,
                                 model::Element& after, const CarriedEnds* ends) {
  const auto* was_text = std::get_if<model::TextElement>(&before);
  auto* now_text = std::get_if<model::TextElement>(&after);
  if (was_text != nullptr && now_text != nullptr) {
    if (was_text->placeholder && was_text->text.empty() && was_text->runs.empty() && !now_text->text.empty() &&
        now_text->runs.empty()) {
      pin_level_flags(*now_text, deck,
                      PlaceholderRef{slide.layoutId, now_text->placeholderIdx.value_or(0), now_text->placeholder});
    }
    // The first letters of an empty text show the opacity their levels draw with.
    if (was_text->text.empty() && !now_text->text.empty()) {
      show_level_opacity(*now_text, deck, slide.layoutId, slide.colorMap);
    }
    if (was_text->text != now_text->text) {
      follow_carried_levels(*now_text, *was_text, deck, slide.layoutId, slide.colorMap, ends);
    }
    // An emptied text has no letters to draw with the opacity their level
    // gave them: its paragraph end keeps one only with a colour of its own.
    if (!was_text->text.empty() && now_text->text.empty() && !now_text->runs.empty()) {
      for (model::TextRun& end : now_text->runs) {
        if (!end.color) end.colorAlpha.reset();
      }
      now_text->runs = normalize_runs(now_text->text, std::move(now_text->runs));
    }
    return;
  }
  const auto* was = std::get_if<model::ShapeElement>(&before);
  auto* now = std::get_if<model::ShapeElement>(&after);
  if (was == nullptr || now == nullptr || !was->text.empty() || !was->runs.empty()) return;
  if (now->text.empty() && now->runs.empty()) return;
  const model::TextStyle defaults = text_box_style(deck, slide);
  const bool bold = defaults.bold == true;
  const bool italic = defaults.italic == true;
  const model::TextRun look = new_text_look(deck, slide, *was);
  if (!bold && !italic && !look.color && !look.font) return;
  std::vector<model::TextRun> runs = runs_of_text(now->text, now->runs);
  for (model::TextRun& run : runs) {
    if (bold && !run.bold) run.bold = true;
    if (italic && !run.italic) run.italic = true;
  }
  now->runs = pptx::with_shape_text_look(now->text, normalize_runs(now->text, std::move(runs)), look);
}

void show_new_text_body_as_read(const model::Deck& deck, const model::Slide& slide, const model::Element& before,
                                model::Element& after) {
  const auto* was = std::get_if<model::ShapeElement>(&before);
  auto* now = std::get_if<model::ShapeElement>(&after);
  if (was == nullptr || now == nullptr || !was->text.empty() || !was->runs.empty()) return;
  if (!now->text.empty() || !now->runs.empty() || now->body == was->body) return;
  now->runs = pptx::with_shape_text_look(now->text, {}, new_text_look(deck, slide, *was));
}

}  // namespace slides::document
