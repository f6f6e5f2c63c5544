#include "document/level_looks.h"

#include <algorithm>

#include "catalogue/color_maps.h"
#include "document/paragraph_formats.h"
#include "document/text_runs.h"
#include "pptx/read/level_looks.h"
#include "pptx/read/run_props.h"
#include "pptx/read/text_box_looks.h"
#include "pptx/read/text_style.h"

namespace slides::document {

namespace {

// The theme and colour map a text on a slide of the layout is read under.
struct Under {
  const model::Theme& theme;
  model::ColorMapping mapping;
};

Under under(const model::Deck& deck, std::string_view layout_id, const std::optional<model::ColorMapping>& slide_map) {
  return {catalogue::theme_of_layout(deck, layout_id), catalogue::effective_color_map(deck, layout_id, slide_map)};
}

model::LevelLooks default_looks(const model::Deck& deck, const Under& in) {
  return pptx::text_box_looks_of(*deck.provenance).level_looks(in.theme, in.mapping);
}

// What a run shows of one look: its own, else the style's.
struct Shown {
  double size = 0;
  std::string font;
  std::optional<model::ThemeFontSlot> slot;
  std::string color;
  std::optional<model::ThemeColorRef> link;
};

Shown shown_by(const model::TextRun& run, const model::TextStyle& style) {
  Shown out;
  out.size = run.size.value_or(style.fontSize);
  out.font = run.font.value_or(style.fontFamily);
  out.slot = run.font ? run.fontTheme : std::as_const(run.provenance)->sameFontTheme;
  out.color = run.color.value_or(style.color);
  out.link = run.color ? run.colorTheme : style.colorTheme;
  return out;
}

bool shows_size(const Shown& shown, const model::LevelLook& look) { return look.size && shown.size == *look.size; }

bool shows_font(const Shown& shown, const model::LevelLook& look) {
  return look.font && shown.font == *look.font && (!shown.slot || shown.slot == look.fontTheme);
}

bool shows_color(const Shown& shown, const model::LevelLook& look) {
  return look.color && shown.color == *look.color &&
         pptx::style_color_link(shown.link) == pptx::style_color_link(look.colorTheme);
}

// The run shows the look's size, typeface or colour, left to the style where
// the style shows it.
void take_size(model::TextRun& run, const model::LevelLook& look, const model::TextStyle& style) {
  if (*look.size == style.fontSize) {
    run.size.reset();
  } else {
    run.size = look.size;
  }
}

void take_font(model::TextRun& run, const model::LevelLook& look, const model::TextStyle& style) {
  pptx::place_run_typeface(run, *look.font, look.fontTheme, &style.fontFamily);
}

void take_color(model::TextRun& run, const model::LevelLook& look, const model::TextStyle& style) {
  if (*look.color == style.color && pptx::style_color_link(look.colorTheme) == style.colorTheme) {
    run.color.reset();
    run.colorTheme.reset();
  } else {
    run.color = look.color;
    run.colorTheme = look.colorTheme;
  }
}

}  // namespace

model::LevelLooks binding_level_looks(const model::Deck& deck, const PlaceholderRef& ref,
                                      const std::optional<model::ColorMapping>& slide_map) {
  const Under in = under(deck, ref.layoutId, slide_map);
  const std::optional<model::PassedOnLook> passed = ref.kind ? passed_on_look(deck, ref) : std::nullopt;
  const model::LevelLooks beneath = default_looks(deck, in);
  const model::LevelLooks* stated[] = {passed ? &passed->levels : nullptr, &beneath};
  return pptx::drawn_level_looks(stated, in.theme.fonts, in.theme.colors, in.mapping,
                                 ref.kind == model::PlaceholderKind::Title);
}

model::LevelLooks element_level_looks(const model::TextElement& element, const model::LevelLooks& beneath,
                                      const model::Deck& deck, std::string_view layout_id,
                                      const std::optional<model::ColorMapping>& slide_map) {
  const Under in = under(deck, layout_id, slide_map);
  const model::LevelLooks* stated[] = {&element.provenance->ownLevels, &beneath};
  return pptx::drawn_level_looks(stated, in.theme.fonts, in.theme.colors, in.mapping,
                                 element.placeholder == model::PlaceholderKind::Title);
}

model::LevelLooks element_level_looks(const model::TextElement& element, const model::Deck& deck,
                                      std::string_view layout_id, const std::optional<model::ColorMapping>& slide_map) {
  if (element.placeholder) {
    const PlaceholderRef ref{layout_id, element.placeholderIdx.value_or(kNoIdx), element.placeholder};
    return element_level_looks(element, binding_level_looks(deck, ref, slide_map), deck, layout_id, slide_map);
  }
  const Under in = under(deck, layout_id, slide_map);
  const model::LevelLooks beneath = default_looks(deck, in);
  return element_level_looks(element, beneath, deck, layout_id, slide_map);
}

std::vector<model::LevelLook> shown_level_looks(const model::LevelLooks& levels, const model::LevelLooks& own,
                                                std::string_view text,
                                                const std::vector<model::ParagraphFormat>& paragraphs,
                                                const model::TextStyle& style) {
  std::vector<model::LevelLook> out;
  for (const model::ParagraphFormat& format : paragraph_formats_for_text(text, paragraphs)) {
    out.push_back(pptx::shown_level_look(levels, own, format.level, style));
  }
  return out;
}

std::vector<model::LevelLook> shown_level_looks(const model::LevelLooks& levels, const model::TextElement& element,
                                                const model::TextStyle& style) {
  return shown_level_looks(levels, element.provenance->ownLevels, element.text, element.paragraphs, style);
}

void follow_level_looks(model::TextElement& element, const std::vector<model::LevelLook>& was,
                        const std::vector<model::LevelLook>& now, const model::TextStyle& old_style) {
  if (was == now && old_style == element.style) return;
  const model::TextStyle& style = element.style;
  // An empty text's paragraph end keeps what it states: it shows no letters.
  edit_runs_by_paragraph(element, [&](model::TextRun& piece, size_t paragraph) {
    if (paragraph >= was.size() || paragraph >= now.size()) return;
    const model::LevelLook& from = was[paragraph];
    const model::LevelLook& to = now[paragraph];
    const Shown shown = shown_by(piece, old_style);
    if (to.size && shows_size(shown, from)) take_size(piece, to, style);
    if (to.font && shows_font(shown, from)) take_font(piece, to, style);
    // The opacity the old level gave, on a colour the old level gave, is the new level's.
    const bool shows_level_ink = !piece.color || (from.color && shows_color(shown, from));
    if (!piece.fillNone && shows_level_ink && piece.colorAlpha == from.colorAlpha) piece.colorAlpha = to.colorAlpha;
    if (to.color && !piece.fillNone && shows_color(shown, from)) take_color(piece, to, style);
  }, false);
}

void follow_level_look_changes(model::TextElement& element, const std::vector<model::ParagraphFormat>& old_paragraphs,
                               const model::Deck& deck, std::string_view layout_id,
                               const std::optional<model::ColorMapping>& slide_map) {
  const model::LevelLooks levels = element_level_looks(element, deck, layout_id, slide_map);
  const model::LevelLooks& own = element.provenance->ownLevels;
  const std::vector<model::LevelLook> was = shown_level_looks(levels, own, element.text, old_paragraphs, element.style);
  const std::vector<model::LevelLook> now =
      shown_level_looks(levels, own, element.text, element.paragraphs, element.style);
  if (was == now) return;
  follow_level_looks(element, was, now, element.style);
}

void show_level_looks(model::TextElement& element, const model::Deck& deck, std::string_view layout_id,
                      const std::optional<model::ColorMapping>& slide_map) {
  const model::TextStyle& style = element.style;
  const std::vector<model::LevelLook> now =
      shown_level_looks(element_level_looks(element, deck, layout_id, slide_map), element, style);
  model::LevelLook plain;
  plain.size = style.fontSize;
  plain.font = style.fontFamily;
  plain.color = style.color;
  plain.colorTheme = style.colorTheme;
  follow_level_looks(element, std::vector<model::LevelLook>(now.size(), plain), now, style);
}

void show_level_opacity(model::TextElement& element, const model::Deck& deck, std::string_view layout_id,
                        const std::optional<model::ColorMapping>& slide_map) {
  const std::vector<model::LevelLook> shown =
      shown_level_looks(element_level_looks(element, deck, layout_id, slide_map), element, element.style);
  if (std::none_of(shown.begin(), shown.end(), [](const model::LevelLook& look) { return look.colorAlpha; })) return;
  edit_runs_by_paragraph(
      element,
      [&](model::TextRun& piece, size_t paragraph) {
        if (paragraph < shown.size() && !piece.color && !piece.fillNone && !piece.colorAlpha) {
          piece.colorAlpha = shown[paragraph].colorAlpha;
        }
      },
      false);
}

bool shows_stated_looks_as_read(const model::TextElement& element) {
  const model::TextProvenance& record = *std::as_const(element.provenance);
  return !record.statedLooks.empty() && element.text == record.statedLooksText &&
         element.runs == record.statedLooksRuns;
}

void keep_stated_run_looks(model::TextElement& element) {
  const model::TextProvenance& record = *std::as_const(element.provenance);
  if (record.statedLooks.empty() || element.text != record.statedLooksText) return;
  const model::TextStyle& shown = element.style;
  // The runs cut at the bounds of the ranges, those inside one taking its size.
  std::vector<model::TextRun> out;
  size_t at = 0;
  size_t next = 0;
  const std::vector<model::TextProvenance::StatedRunLook>& ranges = record.statedLooks;
  for (model::TextRun& run : runs_of_text(element.text, std::move(element.runs))) {
    const size_t end = at + run.text.size();
    size_t from = at;
    while (from < end) {
      while (next < ranges.size() && ranges[next].end <= from) ++next;
      size_t stop = end;
      const model::TextProvenance::StatedRunLook* inside = nullptr;
      if (next < ranges.size()) {
        if (ranges[next].start <= from) {
          inside = &ranges[next];
          stop = std::min(end, ranges[next].end);
        } else {
          stop = std::min(end, ranges[next].start);
        }
      }
      model::TextRun piece = run;
      piece.text = run.text.substr(from - at, stop - from);
      if (inside != nullptr && inside->size) {
        if (*inside->size == shown.fontSize) {
          piece.size.reset();
        } else {
          piece.size = inside->size;
        }
      }
      if (inside != nullptr && inside->font) {
        piece.fontTheme.reset();
        if (*inside->font == shown.fontFamily) {
          piece.font.reset();
        } else {
          piece.font = inside->font;
        }
      }
      out.push_back(std::move(piece));
      from = stop;
    }
    at = end;
  }
  element.runs = normalize_runs(element.text, std::move(out));
}

std::vector<model::TextRun> with_style_looks_stated(std::string_view text, std::vector<model::TextRun> runs,
                                                    const model::TextStyle& style,
                                                    const std::vector<model::LevelLook>& shown) {
  const auto differs = [&](const model::LevelLook& look) {
    return look.size != style.fontSize || look.font != style.fontFamily || look.color != style.color ||
           look.colorAlpha;
  };
  if (text.empty() || std::none_of(shown.begin(), shown.end(), differs)) return runs;
  return runs_cut_by_paragraph(text, std::move(runs), [&](model::TextRun& piece, size_t paragraph) {
    if (paragraph >= shown.size()) return;
    const model::LevelLook& look = shown[paragraph];
    if (!piece.size && look.size != style.fontSize) piece.size = style.fontSize;
    if (!piece.font && look.font != style.fontFamily) {
      piece.font = style.fontFamily;
      piece.fontTheme = std::as_const(piece.provenance)->sameFontTheme;
    }
    // A colour shown whole where the level draws it see-through is stated whole.
    if (!piece.color && !piece.fillNone && (look.color != style.color || (look.colorAlpha && !piece.colorAlpha))) {
      piece.color = style.color;
      piece.colorTheme = style.colorTheme;
    }
  });
}

}  // namespace slides::document
