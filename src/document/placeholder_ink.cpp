#include "document/placeholder_ink.h"

#include <utility>

#include "catalogue/color_maps.h"
#include "document/passed_on_look.h"
#include "document/run_level_flags.h"
#include "document/shared.h"
#include "document/text_runs.h"
#include "model/deck_lookups.h"
#include "pptx/read/run_props.h"
#include "pptx/read/text_style.h"

namespace slides::document {

void follow_theme_color(std::string& color, std::optional<model::ThemeColorRef>& link, const model::Theme& theme,
                        const model::ColorMapping& mapping) {
  pptx::follow_theme_link(color, link, theme.colors, mapping);
}

std::optional<TextInk> slide_mapped_ink(const model::ThemeColorRef& link, const model::Theme& theme,
                                        const model::ColorMapping& slide_map) {
  if (!link.scheme) return std::nullopt;
  model::ThemeColorRef ref = pptx::mapped_ref(link, slide_map);
  std::optional<std::string> color = pptx::resolve_theme_color_ref(ref, theme.colors);
  if (!color) return std::nullopt;
  return TextInk{std::move(*color), pptx::style_color_link(std::move(ref))};
}

std::optional<TextInk> slide_binding_ink(const model::Deck& deck, const PlaceholderRef& ref, std::string_view shown,
                                         const model::ColorMapping& slide_map) {
  return slide_binding_ink(resolve_binding(deck, ref), shown, slide_map);
}

std::optional<TextInk> slide_binding_ink(const ResolvedBinding& at, std::string_view shown,
                                         const model::ColorMapping& slide_map) {
  if (at.layout == nullptr) return std::nullopt;
  const model::Theme& theme = at.theme;
  const std::optional<model::PassedOnLook> passed = passed_on_look(at);
  model::ThemeColorRef link;
  if (!passed) {
    // Nothing passes a look on: the text shows the text colour tx1 through
    // the colour map in force, as a read of the slide gives it.
    link = text_color_ref(at.layout_map());
    if (shown != pptx::resolve_theme_color_ref(link, theme.colors)) return std::nullopt;
  } else {
    if (!passed->style.colorTheme || shown != passed->style.color) return std::nullopt;
    link = *passed->style.colorTheme;
  }
  return slide_mapped_ink(link, theme, slide_map);
}

TextInk inherited_ink(const model::Deck& deck, const PlaceholderRef& ref, const model::TextStyle& resolved,
                      const std::optional<model::ColorMapping>& slide_map) {
  if (!slide_map) return TextInk{resolved.color, resolved.colorTheme};
  return inherited_ink(resolve_binding(deck, ref), resolved, slide_map);
}

TextInk inherited_ink(const ResolvedBinding& at, const model::TextStyle& resolved,
                      const std::optional<model::ColorMapping>& slide_map) {
  if (slide_map) {
    if (std::optional<TextInk> ink = slide_binding_ink(at, resolved.color, *slide_map)) return std::move(*ink);
  }
  return TextInk{resolved.color, resolved.colorTheme};
}

void follow_slide_color_map(model::TextElement& element, const model::Deck& deck, std::string_view layout_id,
                            const std::optional<model::ColorMapping>& slide_map) {
  // A colour the text states by value is its own, whatever colour its
  // binding shows under the slide's map: it keeps it.
  if (!slide_map || !element.placeholder || std::as_const(element.provenance)->stated.colorByValue) return;
  const PlaceholderRef ref{layout_id, element.placeholderIdx.value_or(0), element.placeholder};
  if (std::optional<TextInk> ink = slide_binding_ink(deck, ref, element.style.color, *slide_map)) {
    const model::TextStyle before = element.style;
    element.style.color = std::move(ink->color);
    element.style.colorTheme = std::move(ink->colorTheme);
    // An empty one's paragraph end now states that colour in a save.
    pin_recoloured_paragraph_end(element, before, deck, ref);
  }
}

std::optional<model::ColorMapping> layout_own_color_map(const model::Deck& deck, const model::Layout& layout) {
  const model::ColorMapping inherited = catalogue::layout_inherited_color_map(deck, layout);
  model::ColorMapping own = layout.colorMap ? *layout.colorMap : inherited;
  // A part stating none draws its master's map, and reads back as inheriting
  // what a design's title look gives it: a map of its own that equals its
  // master's but not that look's is stated, so that it reads back as its own.
  if (own == master_color_map(deck, model::master_of_layout(deck, layout)) && own == inherited) return std::nullopt;
  return own;
}

void show_runs_color_in_style(model::TextElement& element, bool stated) {
  const auto breaks_only = [](const model::TextRun& run) { return only_line_feeds(run.text); };
  const model::TextRun* first = nullptr;
  for (const model::TextRun& run : element.runs) {
    if (breaks_only(run)) continue;
    if (!run.color || run.colorAlpha || run.fillNone) return;
    if (first == nullptr) {
      first = &run;
    } else if (*run.color != *first->color ||
               pptx::style_color_link(run.colorTheme) != pptx::style_color_link(first->colorTheme)) {
      return;
    }
  }
  if (first == nullptr || element.style.gradient) return;
  const std::string old_color = element.style.color;
  const std::optional<model::ThemeColorRef> old_link = element.style.colorTheme;
  element.style.color = *first->color;
  element.style.colorTheme = pptx::style_color_link(first->colorTheme);
  // The plain text colour, which the style keeps unlinked, is named by the
  // text's stated colour, for the writer to name it again.
  if (stated && first->colorTheme && !element.style.colorTheme) {
    model::StatedText& looks = element.provenance->stated;
    looks.themeColor = first->colorTheme;
    looks.colorByValue = false;
  }
  for (model::TextRun& run : element.runs) {
    if (!breaks_only(run)) {
      run.color.reset();
      run.colorTheme.reset();
    } else if (!run.color && !run.fillNone) {
      run.color = old_color;
      run.colorTheme = old_link;
    }
  }
  element.runs = normalize_runs(element.text, std::move(element.runs));
}

}  // namespace slides::document
