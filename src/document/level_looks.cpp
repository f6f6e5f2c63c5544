#include "document/level_looks.h"

#include <algorithm>
#include <iterator>

#include "base/utf16.h"
#include "catalogue/color_maps.h"
#include "document/follow.h"
#include "document/paragraph_formats.h"
#include "document/passed_on_look.h"
#include "document/run_level_flags.h"
#include "document/stated_looks.h"
#include "document/text_runs.h"
#include "model/deck_lookups.h"
#include "model/text_origins.h"
#include "pptx/read/level_looks.h"
#include "pptx/read/run_props.h"
#include "pptx/read/text_body.h"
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
  return {model::theme_of_layout(deck, layout_id), catalogue::effective_color_map(deck, layout_id, slide_map)};
}

model::LevelLooks default_looks(const model::Deck& deck, const Under& in) {
  return pptx::text_box_looks_of(*deck.provenance).level_looks(in.theme, in.mapping);
}

// What a run shows of one look: its own, else the style's.
struct Shown {
  std::string font;
  std::optional<model::ThemeFontSlot> slot;
  std::string color;
  std::optional<model::ThemeColorRef> link;
  // The colour is the run's own, with its link as it holds it (a style's
  // leaves the plain text colour unlinked).
  bool ownColor = false;
};

Shown shown_by(const model::TextRun& run, const model::TextStyle& style) {
  Shown out;
  out.font = run.font.value_or(style.fontFamily);
  out.slot = run.font ? run.fontTheme : std::as_const(run.provenance)->sameFontTheme;
  out.color = run.color.value_or(style.color);
  out.link = run.color ? run.colorTheme : style.colorTheme;
  out.ownColor = run.color.has_value();
  return out;
}

bool shows_font(const Shown& shown, const model::LevelLook& look) {
  return look.font && shown.font == *look.font && (!shown.slot || shown.slot == look.fontTheme);
}

bool shows_color(const Shown& shown, const model::LevelLook& look) {
  if (!look.color || shown.color != *look.color) return false;
  // A run's own colour by value is not the theme colour a level draws of the
  // same value (the text colour, say), nor is its own theme colour a level's
  // colour by value: it keeps it where the level comes to draw another.
  if (shown.ownColor && shown.link.has_value() != look.colorTheme.has_value()) return false;
  return pptx::style_color_link(shown.link) == pptx::style_color_link(look.colorTheme);
}

// The run shows the look's typeface or colour, left to the style where the
// style shows it.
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

// What the list levels give a paragraph's runs of flags, before and after a
// change, and which flags the element states (those stay).
struct FlagsChange {
  model::TextRun from;
  model::TextRun to;
  model::StatedLooks stated;
};

// One piece of a run that shows what the level `from` drew (under the
// style then, `old_style`) takes what `to` draws, left to the style `style`
// where that shows it; one showing another keeps it. Its flags follow alike
// where what the levels give of them is given (`flags`).
void follow_piece_look(model::TextRun& piece, const model::LevelLook& from, const model::LevelLook& to,
                       const model::TextStyle& old_style, const model::TextStyle& style,
                       const FlagsChange* flags = nullptr) {
  const Shown shown = shown_by(piece, old_style);
  if (from.size && to.size) follow_shown(piece.size, old_style.fontSize, style.fontSize, *from.size, *to.size);
  if (to.font && shows_font(shown, from)) take_font(piece, to, style);
  // The opacity the old level gave, on a colour the old level gave, is the new level's.
  const bool shows_level_ink = !piece.color || (from.color && shows_color(shown, from));
  if (!piece.fillNone && shows_level_ink && piece.colorAlpha == from.colorAlpha) piece.colorAlpha = to.colorAlpha;
  if (to.color && !piece.fillNone && shows_color(shown, from)) take_color(piece, to, style);
  if (flags != nullptr) follow_level_flags(piece, flags->from, flags->to, old_style, style, flags->stated);
}

// The list level of the paragraph each UTF-16 unit of the text lies in (a
// paragraph break in the one it ends), at most the ninth.
std::vector<uint8_t> unit_levels(std::u16string_view units, std::string_view text,
                                 const std::vector<model::ParagraphFormat>& paragraphs) {
  const std::vector<model::ParagraphFormat> formats = paragraph_formats_for_text(text, paragraphs);
  std::vector<uint8_t> out;
  out.reserve(units.size());
  size_t paragraph = 0;
  for (char16_t unit : units) {
    const uint8_t level = paragraph < formats.size() ? formats[paragraph].level : 0;
    out.push_back(std::min<uint8_t>(level, 8));
    if (unit == u'\n') ++paragraph;
  }
  return out;
}

}  // namespace

model::LevelLooks binding_level_looks(const model::Deck& deck, const PlaceholderRef& ref,
                                      const std::optional<model::ColorMapping>& slide_map) {
  return binding_level_looks(resolve_binding(deck, ref), slide_map);
}

model::LevelLooks binding_level_looks(const ResolvedBinding& at, const std::optional<model::ColorMapping>& slide_map) {
  const Under in{at.theme, at.on_slide(slide_map)};
  const std::optional<model::PassedOnLook> passed = at.ref.kind ? passed_on_look(at) : std::nullopt;
  const model::LevelLooks beneath = default_looks(at.deck, in);
  const model::LevelLooks* stated[] = {passed ? &passed->levels : nullptr, &beneath};
  return pptx::drawn_level_looks(stated, in.theme.fonts, in.theme.colors, in.mapping,
                                 at.ref.kind == model::PlaceholderKind::Title);
}

model::LevelLooks element_level_looks(const model::TextElement& element, const model::LevelLooks& beneath,
                                      const model::Theme& theme, const model::ColorMapping& mapping) {
  const model::LevelLooks* stated[] = {&element.provenance->stated.ownLevels, &beneath};
  return pptx::drawn_level_looks(stated, theme.fonts, theme.colors, mapping,
                                 element.placeholder == model::PlaceholderKind::Title);
}

model::LevelLooks element_level_looks(const model::TextElement& element, const model::LevelLooks& beneath,
                                      const model::Deck& deck, std::string_view layout_id,
                                      const std::optional<model::ColorMapping>& slide_map) {
  const Under in = under(deck, layout_id, slide_map);
  return element_level_looks(element, beneath, in.theme, in.mapping);
}

model::LevelLooks element_level_looks(const model::TextElement& element, const model::Deck& deck,
                                      std::string_view layout_id, const std::optional<model::ColorMapping>& slide_map) {
  if (element.placeholder) {
    const ResolvedBinding at =
        resolve_binding(deck, PlaceholderRef{layout_id, element.placeholderIdx.value_or(kNoIdx), element.placeholder});
    return element_level_looks(element, binding_level_looks(at, slide_map), at.theme, at.on_slide(slide_map));
  }
  const Under in = under(deck, layout_id, slide_map);
  const model::LevelLooks beneath = default_looks(deck, in);
  return element_level_looks(element, beneath, deck, layout_id, slide_map);
}

void binding_key(std::string& key, const PlaceholderRef& ref, const std::optional<model::ColorMapping>& slide_map) {
  key.assign(ref.layoutId);
  key.push_back('\0');
  key.append(std::to_string(ref.idx));
  key.push_back('\0');
  key.append(ref.kind ? std::to_string(static_cast<int>(*ref.kind)) : std::string("-"));
  if (slide_map) {
    for (const std::string* slot : {&slide_map->bg1, &slide_map->tx1, &slide_map->bg2, &slide_map->tx2}) {
      key.push_back('\0');
      key.append(*slot);
    }
  }
}

const model::LevelLooks& BindingLevelLooks::of(const ResolvedBinding& at,
                                               const std::optional<model::ColorMapping>& slide_map) {
  binding_key(key_, at.ref, slide_map);
  auto found = made_.find(key_);
  if (found == made_.end()) found = made_.emplace(key_, binding_level_looks(at, slide_map)).first;
  return found->second;
}

model::LevelLooks element_level_looks(const model::TextElement& element, const model::Deck& deck,
                                      std::string_view layout_id, const std::optional<model::ColorMapping>& slide_map,
                                      BindingLevelLooks& bindings) {
  if (!element.placeholder) return element_level_looks(element, deck, layout_id, slide_map);
  const ResolvedBinding at =
      resolve_binding(deck, PlaceholderRef{layout_id, element.placeholderIdx.value_or(kNoIdx), element.placeholder});
  return element_level_looks(element, bindings.of(at, slide_map), at.theme, at.on_slide(slide_map));
}

model::LevelLooks element_level_looks(const model::TextElement& element, const model::Deck& deck,
                                      const model::Theme& theme, const model::ColorMapping& mapping) {
  const Under in{theme, mapping};
  const model::LevelLooks beneath = default_looks(deck, in);
  const model::LevelLooks* stated[] = {&element.provenance->stated.ownLevels, &beneath};
  return pptx::drawn_level_looks(stated, theme.fonts, theme.colors, mapping, false);
}

bool end_may_show_level_looks(const model::TextElement& element) {
  return element.text.empty() && !std::as_const(element.provenance)->stated.ownLevels.empty();
}

bool may_show_level_looks(const model::TextElement& element) {
  if (element.text.empty()) return false;
  if (!std::as_const(element.provenance)->stated.ownLevels.empty()) return true;
  return has_deeper_levels(element.paragraphs);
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
  return shown_level_looks(levels, element.provenance->stated.ownLevels, element.text, element.paragraphs, style);
}

void follow_level_looks(model::TextElement& element, const std::vector<model::LevelLook>& was,
                        const std::vector<model::LevelLook>& now, const model::TextStyle& old_style,
                        bool with_empty_end) {
  if (was == now && old_style == element.style) return;
  const model::TextStyle& style = element.style;
  const auto follow = [&](model::TextRun& piece, size_t paragraph) {
    if (paragraph >= was.size() || paragraph >= now.size()) return;
    follow_piece_look(piece, was[paragraph], now[paragraph], old_style, style);
  };
  // Runs a read joined that name different theme fonts follow their levels
  // each as its own markup does (one naming the body font where its level
  // names the heading font keeps the body font), then join again.
  if (!element.text.empty() && pptx::shows_runs_apart(element)) {
    std::vector<model::TextRun>& apart = element.provenance->runsApart;
    apart = runs_cut_by_paragraph(element.text, std::move(apart), follow);
    element.runs = normalize_runs(element.text, apart);
    return;
  }
  // An empty text's paragraph end keeps what it shows, unless asked: it
  // shows no letters.
  edit_runs_by_paragraph(element, follow, with_empty_end);
}

void follow_carried_levels(model::TextElement& element, const model::TextElement& before, const model::Deck& deck,
                           std::string_view layout_id, const std::optional<model::ColorMapping>& slide_map,
                           const CarriedEnds* given) {
  if (element.runs.empty() || element.text.empty() || before.text.empty()) return;
  // Typing into a text of one level moves no run to another.
  if (!has_deeper_levels(before.paragraphs) && !has_deeper_levels(element.paragraphs)) return;
  const std::u16string o = utf16::from_utf8(before.text);
  const std::u16string n = utf16::from_utf8(element.text);
  const bool fits = given != nullptr && given->head <= std::min(o.size(), n.size()) &&
                    given->tail <= std::min(o.size(), n.size()) - given->head;
  const CarriedEnds ends = fits ? *given : carried_ends(o, n);
  const std::vector<uint8_t> was = unit_levels(o, before.text, before.paragraphs);
  const std::vector<uint8_t> now = unit_levels(n, element.text, element.paragraphs);
  // The level each unit's run came from: its own in the unchanged ends, that
  // of the unit before the change in the middle, as remap_runs carries them.
  const size_t lo = o.size();
  const size_t ln = n.size();
  const size_t before_change = ends.head > 0 ? ends.head - 1 : 0;
  std::vector<uint8_t> from(ln);
  bool moved = false;
  for (size_t i = 0; i < ln; ++i) {
    const size_t origin = i < ends.head ? i : i >= ln - ends.tail ? lo - (ln - i) : before_change;
    from[i] = was[std::min(origin, lo - 1)];
    moved = moved || from[i] != now[i];
  }
  if (!moved) return;
  const model::LevelLooks drawn = element_level_looks(element, deck, layout_id, slide_map);
  const model::LevelLooks& own = element.provenance->stated.ownLevels;
  const PlaceholderRef ref{layout_id, element.placeholderIdx.value_or(kNoIdx), element.placeholder};
  const std::vector<model::TextRun> flags = level_run_defaults(element, deck, ref);
  const model::StatedLooks stated = stated_looks(element);
  std::vector<model::TextRun> out;
  out.reserve(element.runs.size() + 2);
  for (size_t a = 0; a < ln;) {
    size_t b = a + 1;
    while (b < ln && from[b] == from[a] && now[b] == now[a]) ++b;
    const size_t first = out.size();
    append_run_pieces(element.runs, a, b, out);
    if (from[a] != now[a]) {
      const model::LevelLook was_look = pptx::shown_level_look(drawn, own, from[a], before.style);
      const model::LevelLook now_look = pptx::shown_level_look(drawn, own, now[a], element.style);
      std::optional<FlagsChange> change;
      if (from[a] < flags.size() && now[a] < flags.size()) change = FlagsChange{flags[from[a]], flags[now[a]], stated};
      for (size_t k = first; k < out.size(); ++k) {
        follow_piece_look(out[k], was_look, now_look, before.style, element.style, change ? &*change : nullptr);
      }
    }
    a = b;
  }
  element.runs = normalize_runs(element.text, std::move(out));
}

namespace {

// The looks given (what a run stating nothing shows in each paragraph, as
// shown_level_looks gives them) with the element's style's size, typeface and
// colour in place of those every run of its markup states (its stated looks:
// the style shows them, and they are the runs' own at any level).
std::vector<model::LevelLook> with_looks_the_runs_state(std::vector<model::LevelLook> looks,
                                                       const model::TextElement& element) {
  const model::StatedLooks stated = stated_looks(element);
  const model::TextStyle& style = element.style;
  for (model::LevelLook& look : looks) {
    if (stated.has(model::TextLook::Size)) look.size = style.fontSize;
    if (stated.has(model::TextLook::RunsTypeface)) {
      look.font = style.fontFamily;
      look.fontTheme.reset();
    }
    if (stated.has(model::TextLook::RunsColor)) {
      look.color = style.color;
      look.colorTheme = style.colorTheme;
      look.colorAlpha.reset();
    }
  }
  return looks;
}

// The runs of the text, left as `before` as read, keep the typeface and its
// theme font where their markup names a theme font that their style or level
// drew (its record's ranges): a list level that changes gives them none.
void keep_stated_theme_fonts(model::TextElement& element, const model::TextElement& before) {
  const std::vector<model::StatedRunLooks::Range>& ranges = std::as_const(before.provenance)->stated.runLooks.ranges;
  if (std::none_of(ranges.begin(), ranges.end(), [](const auto& range) { return range.fontTheme.has_value(); })) {
    return;
  }
  const std::vector<model::TextRun> was = runs_of_text(before.text, before.runs);
  std::vector<size_t> cuts;
  size_t offset = 0;
  for (const model::TextRun& run : was) cuts.push_back(offset += run.text.size());
  for (const model::StatedRunLooks::Range& range : ranges) {
    if (!range.fontTheme) continue;
    cuts.push_back(range.start);
    cuts.push_back(range.end);
  }
  std::sort(cuts.begin(), cuts.end());
  const auto was_at = [&](size_t at) -> const model::TextRun* {
    size_t start = 0;
    for (const model::TextRun& run : was) {
      if (at < start + run.text.size()) return &run;
      start += run.text.size();
    }
    return nullptr;
  };
  std::vector<model::TextRun> out;
  size_t at = 0;
  for (model::TextRun& run : runs_of_text(element.text, std::move(element.runs))) {
    const size_t end = at + run.text.size();
    size_t from = at;
    while (from < end) {
      const auto next = std::upper_bound(cuts.begin(), cuts.end(), from);
      const size_t stop = next == cuts.end() ? end : std::min(end, *next);
      model::TextRun piece = run;
      piece.text = run.text.substr(from - at, stop - from);
      const bool named = std::any_of(ranges.begin(), ranges.end(), [&](const model::StatedRunLooks::Range& range) {
        return range.fontTheme && range.start <= from && from < range.end;
      });
      if (const model::TextRun* source = named ? was_at(from) : nullptr) {
        piece.font = source->font;
        piece.fontTheme = source->fontTheme;
        const std::optional<model::ThemeFontSlot>& same = std::as_const(source->provenance)->sameFontTheme;
        if (same != std::as_const(piece.provenance)->sameFontTheme) piece.provenance->sameFontTheme = same;
      }
      out.push_back(std::move(piece));
      from = stop;
    }
    at = end;
  }
  element.runs = normalize_runs(element.text, std::move(out));
}

}  // namespace

void follow_level_look_changes(model::TextElement& element, const model::TextElement& before,
                               const model::Deck& deck, std::string_view layout_id,
                               const std::optional<model::ColorMapping>& slide_map) {
  const std::vector<model::ParagraphFormat> was = paragraph_formats_for_text(element.text, before.paragraphs);
  const std::vector<model::ParagraphFormat> now = paragraph_formats_for_text(element.text, element.paragraphs);
  const auto moved = [&](size_t paragraph) {
    return paragraph < was.size() && paragraph < now.size() && was[paragraph].level != now[paragraph].level;
  };
  bool any = false;
  for (size_t paragraph = 0; paragraph < was.size() && !any; ++paragraph) any = moved(paragraph);
  if (!any) return;
  const model::LevelLooks levels = element_level_looks(element, deck, layout_id, slide_map);
  const model::LevelLooks& own = element.provenance->stated.ownLevels;
  const PlaceholderRef ref{layout_id, element.placeholderIdx.value_or(kNoIdx), element.placeholder};
  const std::vector<model::TextRun> flags = level_run_defaults(element, deck, ref);
  // A flag the element's runs state (by its record) is their own, whatever
  // level gives the same; so is a size, typeface or colour every run of its
  // markup states: the looks each paragraph drew and draws are worked out
  // before any run changes, with those in place.
  const model::StatedLooks stated = stated_looks(element);
  const model::TextStyle style = element.style;
  std::vector<model::LevelLook> was_looks;
  std::vector<model::LevelLook> now_looks;
  for (size_t paragraph = 0; paragraph < was.size() && paragraph < now.size(); ++paragraph) {
    was_looks.push_back(pptx::shown_level_look(levels, own, was[paragraph].level, style));
    now_looks.push_back(pptx::shown_level_look(levels, own, now[paragraph].level, style));
  }
  was_looks = with_looks_the_runs_state(std::move(was_looks), element);
  now_looks = with_looks_the_runs_state(std::move(now_looks), element);
  // Only the paragraphs put on another level move; an empty text's paragraph
  // end, which shows no letters, takes the new level's flags alone.
  edit_runs_by_paragraph(element, [&](model::TextRun& piece, size_t paragraph) {
    if (!moved(paragraph)) return;
    const size_t from = std::min<size_t>(was[paragraph].level, flags.size() - 1);
    const size_t to = std::min<size_t>(now[paragraph].level, flags.size() - 1);
    const FlagsChange change{flags[from], flags[to], stated};
    if (element.text.empty()) {
      follow_level_flags(piece, change.from, change.to, style, style, stated);
      return;
    }
    follow_piece_look(piece, was_looks[paragraph], now_looks[paragraph], style, style, &change);
  });
  // Runs as read that state the size or typeface their style shows keep it,
  // and still show what they were read with.
  if (shows_stated_run_looks_as_read(before) && element.text == before.text) {
    keep_stated_theme_fonts(element, before);
    keep_stated_run_looks(element, &model::theme_of_layout(deck, layout_id).fonts);
  } else if (element.text == before.text) {
    // Edited since the read, the runs that still show the typeface or colour
    // their markup stated by value keep it by value.
    keep_stated_run_values(element, stated_run_values(before));
  }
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

bool shows_stated_run_looks_as_read(const model::TextElement& element) {
  const model::TextProvenance& record = *std::as_const(element.provenance);
  return !record.stated.runLooks.ranges.empty() && element.text == record.stated.runLooks.text &&
         element.runs == record.stated.runLooks.runs;
}

namespace {

// A piece showing `face` by value, as its markup states it: no theme font,
// and the typeface left to the style where the style shows it.
void show_typeface_by_value(model::TextRun& piece, const std::string& face, const std::string& style_face) {
  piece.fontTheme.reset();
  if (std::as_const(piece.provenance)->sameFontTheme) piece.provenance->sameFontTheme.reset();
  if (face == style_face) {
    piece.font.reset();
  } else {
    piece.font = face;
  }
}

// Whether a style shows the theme colour `named` a run names: it holds the
// same link (the plain text colour, tx1 reaching dk1, it holds as none where
// it states no colour by value).
bool style_shows_theme_color(const model::ThemeColorRef& named, const model::TextStyle& style, bool by_value) {
  const std::optional<model::ThemeColorRef> link = pptx::style_color_link(named);
  if (!link) return !style.colorTheme && !by_value;
  return link == style.colorTheme;
}

}  // namespace

void keep_stated_run_looks(model::TextElement& element, const model::ThemeFonts* fonts) {
  const model::TextProvenance& record = *std::as_const(element.provenance);
  if (record.stated.runLooks.ranges.empty() || element.text != record.stated.runLooks.text) return;
  const model::TextStyle& shown = element.style;
  // The runs cut at the bounds of the ranges, those inside one taking its size.
  std::vector<model::TextRun> out;
  size_t at = 0;
  size_t next = 0;
  const std::vector<model::StatedRunLooks::Range>& ranges = record.stated.runLooks.ranges;
  for (model::TextRun& run : runs_of_text(element.text, std::move(element.runs))) {
    const size_t end = at + run.text.size();
    size_t from = at;
    while (from < end) {
      while (next < ranges.size() && ranges[next].end <= from) ++next;
      size_t stop = end;
      const model::StatedRunLooks::Range* inside = nullptr;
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
      // A typeface by value the markup states follows no theme font, whatever
      // link the level it shows now gave the piece: a font set leaves it.
      if (inside != nullptr && inside->font) show_typeface_by_value(piece, *inside->font, shown.fontFamily);
      // A theme font the markup names is the run's own, not its level's: it
      // shows that font's typeface, left to the style where the style shows
      // it.
      if (inside != nullptr && inside->fontTheme && fonts != nullptr) {
        pptx::place_run_typeface(piece, pptx::theme_font(*fonts, *inside->fontTheme), inside->fontTheme,
                                 &shown.fontFamily);
      }
      // A colour by value is the style's only where the style shows it by
      // value too.
      if (inside != nullptr && inside->color) {
        piece.colorTheme.reset();
        if (*inside->color == shown.color && !shown.colorTheme) {
          piece.color.reset();
        } else {
          piece.color = inside->color;
        }
      }
      // A theme colour the markup names is the run's own, not its level's:
      // where the style shows that colour, the piece is left to it.
      if (inside != nullptr && inside->colorTheme &&
          style_shows_theme_color(*inside->colorTheme, shown, record.stated.colorByValue)) {
        piece.color.reset();
        piece.colorTheme.reset();
      }
      // Bold or italic the markup states: on where it states it on, off
      // where it states it off and the piece shows it (a level it takes
      // now, or pinned as a read pins it, gives it).
      if (inside != nullptr) {
        const auto keep_flag = [](std::optional<bool>& value, std::optional<bool> stated) {
          if (stated == true) {
            value = true;
          } else if (stated == false && value == true) {
            value = false;
          }
        };
        keep_flag(piece.bold, inside->bold);
        keep_flag(piece.italic, inside->italic);
        // An underline with the kind of line the markup states.
        if (inside->underline == true) {
          piece.underline = true;
          piece.underlineStyle = inside->underlineStyle;
        } else if (inside->underline == false && piece.underline == true) {
          piece.underline = false;
          piece.underlineStyle.reset();
        }
      }
      out.push_back(std::move(piece));
      from = stop;
    }
    at = end;
  }
  element.runs = normalize_runs(element.text, std::move(out));
  // The runs show what their markup states as read still: a later change of
  // the theme or the levels around them (a font set after a design) keeps it
  // again, from their record.
  element.provenance->stated.runLooks.runs = element.runs;
}

StatedRunValues stated_run_values(const model::TextElement& text) {
  const model::TextProvenance& record = *std::as_const(text.provenance);
  const std::vector<model::StatedRunLooks::Range>& ranges = record.stated.runLooks.ranges;
  StatedRunValues out;
  const bool fonts = std::any_of(ranges.begin(), ranges.end(), [](const auto& range) { return range.font.has_value(); });
  const bool colors =
      std::any_of(ranges.begin(), ranges.end(), [](const auto& range) { return range.color.has_value(); });
  if (!fonts && !colors) return out;
  if (fonts) out.fonts.assign(text.text.size(), std::nullopt);
  if (colors) out.colors.assign(text.text.size(), std::nullopt);
  const model::TextOrigins& origins = *record.origins;
  size_t at = 0;
  for (const model::TextRun& run : runs_of_text(text.text, text.runs)) {
    const size_t end = at + run.text.size();
    // What the run shows, and whether by value: no theme font or colour.
    const bool font_by_value = !run.fontTheme && !std::as_const(run.provenance)->sameFontTheme;
    const std::string& face = run.font ? *run.font : text.style.fontFamily;
    const bool color_by_value = run.color ? !run.colorTheme : !text.style.colorTheme;
    const std::string& color = run.color ? *run.color : text.style.color;
    for (; at < end; ++at) {
      const std::optional<size_t> read = model::read_byte(origins, at);
      if (!read) continue;
      // The ranges stand in the order of the runs as read, apart.
      const auto next = std::upper_bound(ranges.begin(), ranges.end(), *read,
                                         [](size_t byte, const auto& range) { return byte < range.start; });
      if (next == ranges.begin()) continue;
      const model::StatedRunLooks::Range& range = *std::prev(next);
      if (*read >= range.end) continue;
      if (fonts && font_by_value && range.font && *range.font == face) out.fonts[at] = range.font;
      if (colors && color_by_value && range.color && *range.color == color) out.colors[at] = range.color;
    }
  }
  return out;
}

void keep_stated_run_values(model::TextElement& element, const StatedRunValues& values) {
  const size_t size = element.text.size();
  if ((values.fonts.empty() || values.fonts.size() != size) && (values.colors.empty() || values.colors.size() != size)) {
    return;
  }
  const auto font_at = [&](size_t at) -> const std::optional<std::string>& {
    static const std::optional<std::string> none;
    return values.fonts.size() == size ? values.fonts[at] : none;
  };
  const auto color_at = [&](size_t at) -> const std::optional<std::string>& {
    static const std::optional<std::string> none;
    return values.colors.size() == size ? values.colors[at] : none;
  };
  const model::TextStyle& style = element.style;
  const bool style_color_by_value = std::as_const(element.provenance)->stated.colorByValue && !style.colorTheme;
  std::vector<model::TextRun> out;
  size_t at = 0;
  for (model::TextRun& run : runs_of_text(element.text, std::move(element.runs))) {
    const size_t end = at + run.text.size();
    for (size_t from = at; from < end;) {
      size_t stop = from + 1;
      while (stop < end && font_at(stop) == font_at(from) && color_at(stop) == color_at(from)) ++stop;
      model::TextRun piece = run;
      piece.text = run.text.substr(from - at, stop - from);
      if (const std::optional<std::string>& face = font_at(from)) {
        show_typeface_by_value(piece, *face, style.fontFamily);
      }
      // A colour by value is left to the style only where the style shows it
      // by value too.
      if (const std::optional<std::string>& color = color_at(from)) {
        piece.colorTheme.reset();
        if (*color == style.color && style_color_by_value) {
          piece.color.reset();
        } else {
          piece.color = *color;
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
                                                    const std::vector<model::LevelLook>& shown,
                                                    LooksByValue by_value) {
  const auto other_font = [&](const model::LevelLook& look) {
    return look.font != style.fontFamily || (by_value.font && look.fontTheme);
  };
  const auto other_color = [&](const model::LevelLook& look) {
    return look.color != style.color || (by_value.color && !style.colorTheme && look.colorTheme);
  };
  const auto differs = [&](const model::LevelLook& look) {
    return look.size != style.fontSize || other_font(look) || other_color(look) || look.colorAlpha;
  };
  if (text.empty() || std::none_of(shown.begin(), shown.end(), differs)) return runs;
  return runs_cut_by_paragraph(text, std::move(runs), [&](model::TextRun& piece, size_t paragraph) {
    if (paragraph >= shown.size()) return;
    const model::LevelLook& look = shown[paragraph];
    if (!piece.size && look.size != style.fontSize) piece.size = style.fontSize;
    if (!piece.font && other_font(look)) {
      piece.font = style.fontFamily;
      piece.fontTheme = std::as_const(piece.provenance)->sameFontTheme;
    }
    // A colour shown whole where the level draws it see-through is stated whole.
    if (!piece.color && !piece.fillNone && (other_color(look) || (look.colorAlpha && !piece.colorAlpha))) {
      piece.color = style.color;
      piece.colorTheme = style.colorTheme;
    }
  });
}

}  // namespace slides::document
