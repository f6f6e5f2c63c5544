/*
 * Decides whether a theme link of an element would still draw what the model shows once it stands
 * on a given slide, and resets it if not. links_of_slide gathers the slide's colours, colour
 * mapping and fonts; the drop_broken_links overloads go through an element's links and leave the
 * decision to drop_broken_link and drop_broken_font_link. The shown colours and typefaces are only
 * read, so the look can be written from them.
 */
#include "pptx/write/slide_theme_links.h"

#include "base/text.h"
#include "catalogue/color_maps.h"
#include "model/chart_defaults.h"
#include "model/deck_lookups.h"
#include "pptx/markup/markup_color.h"
#include "pptx/read/run_props.h"

namespace slides::pptx {

namespace {

// Both links of each run are tested, as |= does not short-circuit; a run can lose its colour link
// and keep its font link.
bool drop_broken_run_links(std::vector<model::TextRun>& runs, const SlideLinks& slide) {
  bool seen = false;
  for (model::TextRun& run : runs) {
    seen |= drop_broken_link(run.colorTheme, run.color, slide.colors);
    seen |= drop_broken_font_link(run.fontTheme, run.font, slide.fonts);
  }
  return seen;
}

template <class E>
bool drop_broken_outline_links(E& element, const SlideColors& slide) {
  bool seen = drop_broken_link(element.fillTheme, element.fill, slide);
  seen |= drop_broken_link(element.lineTheme, element.line ? element.line->color : std::nullopt, slide);
  if (element.gradient) drop_broken_stop_links(element.gradient->gradient.stops, slide);
  if (element.lineGradient) drop_broken_stop_links(element.lineGradient->stops, slide);
  return seen;
}

}  // namespace

SlideTheme theme_of_slide(const model::Deck& deck, const model::Slide& slide) {
  const model::Theme& theme = model::theme_of_layout(deck, slide.layoutId);
  return SlideTheme{&theme, catalogue::effective_color_map(deck, slide.layoutId, slide.colorMap)};
}

SlideLinks links_of_slide(const model::Deck& deck, const model::Slide& slide) {
  const SlideTheme drawn = theme_of_slide(deck, slide);
  return SlideLinks{SlideColors{drawn.theme->colors, drawn.map}, drawn.theme->fonts};
}

const model::Slide* find_slide(const model::Deck* deck, std::string_view slide_id) {
  if (deck == nullptr) return nullptr;
  for (const model::Slide& slide : deck->slides) {
    if (slide.id == slide_id) return &slide;
  }
  return nullptr;
}

std::optional<SlideLinks> slide_links(const model::Deck* deck, std::string_view slide_id) {
  const model::Slide* slide = find_slide(deck, slide_id);
  if (slide == nullptr) return std::nullopt;
  return links_of_slide(*deck, *slide);
}

bool drop_broken_link(std::optional<model::ThemeColorRef>& link, const std::optional<std::string>& shown,
                      const SlideColors& slide) {
  // A colour named by its slot is drawn from the slot wherever it goes.
  if (!link || !shown || markup::is_theme_slot(*shown)) return false;
  // The mapping is applied to a copy, so a link that is kept leaves here unchanged.
  model::ThemeColorRef mapped = *link;
  if (mapped.scheme) mapped.slot = model::map_color_mapping_slot(slide.map, *mapped.scheme);
  const std::optional<std::string> given = resolve_theme_color_ref(mapped, slide.colors);
  // Case is ignored: with 4472C4 given and 4472c4 shown the link stays, with FF0000 shown it goes.
  // A link that resolves to no colour goes too.
  if (given && text::ascii_iequals(*given, *shown)) return false;
  link.reset();
  return true;
}

bool drop_broken_font_link(std::optional<model::ThemeFontSlot>& link, const std::optional<std::string>& shown,
                           const model::ThemeFonts& fonts) {
  if (!link || !shown) return false;
  // Unlike colours, typefaces have to match exactly, case included.
  if (*shown == pptx::theme_font(fonts, *link)) return false;
  link.reset();
  return true;
}

void drop_broken_stop_links(std::vector<model::GradientStop>& stops, const SlideColors& slide) {
  for (model::GradientStop& stop : stops) drop_broken_link(stop.provenance->colorTheme, stop.color, slide);
}

bool drop_broken_links(model::ShapeElement& shape, const SlideLinks& slide) {
  const bool seen = drop_broken_outline_links(shape, slide.colors);
  // The call stands to the left of the or, so that the runs are gone through even when seen is
  // already true.
  return drop_broken_run_links(shape.runs, slide) || seen;
}

bool drop_broken_links(model::TextElement& text, const SlideLinks& slide) {
  bool seen = drop_broken_outline_links(text, slide.colors);
  // An empty style colour means none is shown, so the link stays; compared as text it would match
  // no resolved colour and the link would go.
  const std::optional<std::string> style_color =
      text.style.color.empty() ? std::nullopt : std::optional<std::string>(text.style.color);
  seen |= drop_broken_link(text.style.colorTheme, style_color, slide.colors);
  return drop_broken_run_links(text.runs, slide) || seen;
}

bool drop_broken_links(model::TableElement& table, const SlideLinks& slide) {
  bool seen = false;
  for (model::TableRow& row : table.rows) {
    for (model::TableCell& cell : row.cells) seen |= drop_broken_run_links(cell.runs, slide);
  }
  return seen;
}

}  // namespace slides::pptx
