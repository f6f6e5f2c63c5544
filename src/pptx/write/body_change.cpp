#include "pptx/write/body_change.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "document/binding.h"
#include "document/passed_on_look.h"
#include "document/placeholder_ink.h"
#include "document/resolved_binding.h"
#include "document/resolved_style.h"
#include "document/paragraph_formats.h"
#include "document/text_runs.h"
#include "model/placeholder_binding.h"
#include "pptx/markup/markup_body.h"
#include "pptx/markup/markup_frame.h"
#include "pptx/read/text_style.h"

namespace slides::pptx {

namespace {

struct PlaceholderDefaults {
  std::optional<model::ParagraphAlign> align = model::ParagraphAlign::Left;
  std::optional<model::TextAnchor> anchor = model::TextAnchor::Top;
  // Body properties: none for the defaults.
  std::optional<model::TextBody> body;
};

// What a text element shows on a slide of the layout without a look of its
// own: for a placeholder what its binding passes on, as the deck works it out;
// without the deck what the layout's placeholder entries give.
PlaceholderDefaults placeholder_defaults(const model::Deck* deck,
                                         std::span<const LayoutPlaceholderEntry> placeholders,
                                         std::string_view layout_id, const model::TextElement& element,
                                         model::ParagraphAlign text_box_align) {
  if (!element.placeholder) return PlaceholderDefaults{text_box_align, model::TextAnchor::Top, std::nullopt};
  if (deck != nullptr) {
    const document::ResolvedBinding at = document::resolve_binding(
        *deck, document::PlaceholderRef{layout_id, element.placeholderIdx.value_or(0), element.placeholder});
    std::optional<model::PassedOnLook> passed = document::passed_on_look(at);
    if (!passed) {
      const auto [align, anchor] = document::inherited_placeholder_look(at);
      return PlaceholderDefaults{align, anchor, std::nullopt};
    }
    return PlaceholderDefaults{passed->align, passed->anchor, std::move(passed->body)};
  }
  const int32_t idx = element.placeholderIdx ? static_cast<int32_t>(*element.placeholderIdx) : -1;
  const LayoutPlaceholderEntry* found = nullptr;
  for (const LayoutPlaceholderEntry& e : placeholders) {
    if (e.layout_id == layout_id && e.idx == idx && e.kind == *element.placeholder) {
      found = &e;
      break;
    }
  }
  for (size_t i = 0; !found && i < placeholders.size(); ++i) {
    const LayoutPlaceholderEntry& e = placeholders[i];
    if (e.layout_id == layout_id && e.kind == *element.placeholder) found = &e;
  }
  if (!found) return {};
  return PlaceholderDefaults{found->align, found->anchor, std::nullopt};
}

std::optional<model::TextBody> body_of_change(const std::optional<model::TextBody>& base,
                                              const std::optional<model::TextBody>& next) {
  if (base == next) return std::nullopt;
  if (next) return next;
  return model::TextBody{};
}

// Body properties that differ from the text's own in each property: against
// them the writers state every one of its own.
model::TextBody unlike(const std::optional<model::TextBody>& own) {
  const model::TextInsets insets = markup::insets_of(own);
  model::TextBody out;
  out.insets = model::TextInsets{insets.left + 1, insets.top + 1, insets.right + 1, insets.bottom + 1};
  out.columns = model::TextColumns{static_cast<uint8_t>(markup::column_count_of(own) + 1),
                                   markup::column_spacing_of(own) + 1};
  out.vertical = markup::vertical_of(own) == model::TextVertical::Horz ? model::TextVertical::Vert
                                                                        : model::TextVertical::Horz;
  out.wrap = !markup::wrap_of(own);
  const model::TextAutofit autofit = own && own->autofit ? *own->autofit : model::TextAutofit::None;
  out.autofit = autofit == model::TextAutofit::None ? model::TextAutofit::Resize : model::TextAutofit::None;
  return out;
}

std::vector<model::ParagraphAlign> paragraph_aligns(const model::TextElement& element) {
  std::vector<model::ParagraphAlign> out;
  for (const model::ParagraphFormat& format : document::paragraph_formats_for_text(element.text, element.paragraphs)) {
    out.push_back(format.align.value_or(element.align));
  }
  return out;
}

}  // namespace

const LayoutPlaceholderEntry* bound_layout_placeholder(std::span<const LayoutPlaceholderEntry> placeholders,
                                                       std::string_view layout_id, const model::TextElement& element) {
  if (!element.placeholder) return nullptr;
  std::vector<const LayoutPlaceholderEntry*> on_layout;
  for (const LayoutPlaceholderEntry& entry : placeholders) {
    if (entry.layout_id == layout_id) on_layout.push_back(&entry);
  }
  const uint32_t idx = element.placeholderIdx.value_or(0);
  const auto binding = model::bind_in_list(
      on_layout, idx == 0 ? std::nullopt : std::optional<uint32_t>(idx),
      [](const LayoutPlaceholderEntry* entry) {
        return entry->idx <= 0 ? std::nullopt : std::optional<uint32_t>(static_cast<uint32_t>(entry->idx));
      },
      [&](const LayoutPlaceholderEntry* entry) { return entry->kind == *element.placeholder; });
  return binding.bound != nullptr ? *binding.bound : nullptr;
}

bool bound_to_unlisted(const model::Deck* deck, std::string_view layout_id, const model::TextElement& element) {
  return deck != nullptr && element.placeholder &&
         document::read_placement(*deck, layout_id, element.placeholderIdx.value_or(0), *element.placeholder)
             .unlisted;
}

FlagsOff unlisted_flags_off(const model::Deck* deck, std::string_view layout_id, const model::TextElement& element) {
  if (deck == nullptr || !element.placeholder) return {};
  const model::HeldPlaceholder* held =
      document::held_placeholder(*deck, layout_id, element.placeholderIdx.value_or(0));
  const std::optional<model::LevelStyle> first = held != nullptr ? document::first_level_style(held->levels) : std::nullopt;
  if (!first) return {};
  return {first->bold == true && element.style.bold != true, first->italic == true && element.style.italic != true};
}

std::vector<model::TextRun> runs_with_flags_off(const model::TextElement& element, std::vector<model::TextRun> runs,
                                                FlagsOff off) {
  if (!off.bold && !off.italic) return runs;
  runs = document::runs_of_text(element.text, std::move(runs));
  for (model::TextRun& run : runs) {
    if (off.bold && !run.bold) run.bold = false;
    if (off.italic && !run.italic) run.italic = false;
  }
  return document::normalize_runs(element.text, std::move(runs));
}

std::optional<model::TextStyle> inherited_text_style(const model::Deck* deck, std::string_view layout_id,
                                                     const model::TextElement& element,
                                                     const std::optional<model::ColorMapping>& slide_map) {
  if (deck == nullptr) return std::nullopt;
  if (!element.placeholder) return document::text_box_style(*deck, layout_id, slide_map);
  const document::ResolvedBinding at = document::resolve_binding(
      *deck, document::PlaceholderRef{layout_id, element.placeholderIdx.value_or(0), element.placeholder});
  model::TextStyle style = document::resolve_text_style(at);
  if (slide_map) {
    document::TextInk ink = document::inherited_ink(at, style, slide_map);
    style.color = std::move(ink.color);
    style.colorTheme = std::move(ink.colorTheme);
  }
  return style;
}

namespace {

// Whether a read takes the run for one in telling whether the runs part on a
// look: not a field, nor a paragraph break, but the end of an empty first
// paragraph, whose empty line draws in its look.
bool counts_as_run(const model::TextElement& element, const model::TextRun& run) {
  if (run.field || run.text.empty()) return false;
  return run.text != "\n" || &run == &element.runs.front();
}

}  // namespace

std::optional<std::string> list_font_to_state(const model::TextElement& element, std::string_view given) {
  const std::string& face = element.style.fontFamily;
  if (element.placeholder || face == given) return std::nullopt;
  // Each run's typeface as its markup names it: its own, a theme font's, or
  // the style's; fields and paragraph breaks, but for the end of an empty
  // first paragraph, are no runs to a read.
  using Named = std::pair<std::string_view, std::optional<model::ThemeFontSlot>>;
  std::optional<Named> first;
  for (const model::TextRun& run : element.runs) {
    if (!counts_as_run(element, run)) continue;
    const Named named{run.font ? std::string_view(*run.font) : std::string_view(face),
                      run.fontTheme ? run.fontTheme : run.provenance->sameFontTheme};
    if (!first) {
      first = named;
    } else if (named != *first) {
      return face;
    }
  }
  return std::nullopt;
}

namespace {

// Whether the runs a read takes for runs (paragraph breaks and fields aside)
// show more than one value of a look, each its own or the style's.
template <class Shown>
bool runs_part_on(const model::TextElement& element, const Shown& shown) {
  bool seen = false;
  decltype(shown(element.runs.front())) first{};
  for (const model::TextRun& run : element.runs) {
    if (!counts_as_run(element, run)) continue;
    auto each = shown(run);
    if (!seen) {
      first = std::move(each);
      seen = true;
    } else if (!(each == first)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool list_color_to_state(const model::TextElement& element, const model::TextStyle& given) {
  const model::TextStyle& style = element.style;
  if (element.placeholder || style.gradient || element.runs.empty()) return false;
  using Shown = std::pair<std::string, std::optional<model::ThemeColorRef>>;
  const bool parted = runs_part_on(element, [&style](const model::TextRun& run) {
    return run.color ? Shown{text::ascii_lowercase(*run.color), run.colorTheme}
                     : Shown{text::ascii_lowercase(style.color), style.colorTheme};
  });
  return parted && (!text::ascii_iequals(given.color, style.color) ||
                    given.colorTheme != pptx::style_color_link(style.colorTheme));
}

bool list_size_to_state(const model::TextElement& element, double given) {
  const model::TextStyle& style = element.style;
  if (element.placeholder || element.runs.empty() || given == style.fontSize) return false;
  return runs_part_on(element, [&style](const model::TextRun& run) { return run.size.value_or(style.fontSize); });
}

std::optional<InheritedColor> inherited_color(const model::Deck* deck, std::string_view layout_id,
                                              const model::TextElement& element,
                                              const std::optional<model::ColorMapping>& slide_map) {
  std::optional<model::TextStyle> shown = inherited_text_style(deck, layout_id, element, slide_map);
  if (!shown) return std::nullopt;
  return InheritedColor{std::move(shown->color), std::move(shown->colorTheme)};
}

bool shows_inherited_color(const SlideWriterContext& writers, std::string_view layout_id,
                           const model::TextElement& element) {
  if (bound_to_unlisted(writers.deck, layout_id, element)) return false;
  const std::optional<InheritedColor> shown = inherited_color(writers.deck, layout_id, element);
  return !shown || (shown->color == element.style.color && shown->colorTheme == element.style.colorTheme);
}

markup::TextBodyChange text_element_body_change(const SlideWriterContext& writers, SlideLayouts layouts,
                                                const model::TextElement* base, const model::TextElement& next) {
  const std::span<const LayoutPlaceholderEntry> placeholders = writers.layout_placeholders.of_layout(layouts.next);
  const PlaceholderDefaults defaults =
      placeholder_defaults(writers.deck, placeholders, layouts.next, next, writers.text_box_align);
  const PlaceholderDefaults before =
      base ? placeholder_defaults(writers.base_deck != nullptr ? writers.base_deck : writers.deck,
                                  writers.layout_placeholders.of_layout(layouts.base), layouts.base, *base,
                                  writers.text_box_align)
           : defaults;
  markup::TextBodyChange change;
  if (!base || base->anchor != next.anchor || before.anchor != defaults.anchor) {
    if (defaults.anchor == next.anchor) {
      change.anchor = std::optional<std::string>();
    } else {
      change.anchor = std::optional<std::string>(std::string(markup::anchor_token(next.anchor)));
    }
  }
  change.inheritedBody = defaults.body;
  if (!base) {
    // A new text states what it does not inherit.
    if (next.body != defaults.body) change.body = next.body.value_or(model::TextBody{});
  } else if (before.body != defaults.body) {
    change.body = next.body.value_or(model::TextBody{});
  } else {
    change.body = body_of_change(base->body, next.body);
  }
  const std::vector<model::ParagraphAlign> aligns = paragraph_aligns(next);
  if (!base || paragraph_aligns(*base) != aligns || before.align != defaults.align) {
    markup::AlignTokens tokens;
    // A paragraph of a deeper level that states none draws what its level's
    // lists give there, the first level's only where they give it too.
    const std::vector<model::ParagraphFormat> formats =
        writers.deck != nullptr && document::has_deeper_levels(next.paragraphs)
            ? document::paragraph_formats_for_text(next.text, next.paragraphs)
            : std::vector<model::ParagraphFormat>{};
    const model::LevelAligns levels =
        formats.empty() ? model::LevelAligns{} : document::element_level_aligns(*writers.deck, layouts.next, next);
    // One of the first level draws what the text's own list style states there, where it states one.
    const std::optional<model::ParagraphAlign> own_first = std::as_const(next.provenance)->stated.ownAligns.at(0);
    for (size_t i = 0; i < aligns.size(); ++i) {
      const model::ParagraphAlign align = aligns[i];
      const uint8_t level = i < formats.size() ? formats[i].level : 0;
      const bool by_level = level > 0 ? model::level_align(levels, level) == align : own_first == align;
      if (level > 0 || by_level) {
        change.alignByLevel.resize(aligns.size());
        change.alignByLevel[i] = by_level;
        if (by_level) {
          tokens.emplace_back();
        } else {
          tokens.emplace_back(std::string(markup::align_token(align)));
        }
      } else if (defaults.align == align) {
        tokens.emplace_back();
      } else {
        tokens.emplace_back(std::string(markup::align_token(align)));
      }
    }
    change.align = std::move(tokens);
    if (defaults.align) change.inheritedAlign = std::string(markup::align_token(*defaults.align));
    // Of the same text on the same binding, a paragraph whose alignment the
    // edit left keeps its markup's, whatever it states.
    if (base && base->text == next.text && layouts.base == layouts.next && before.align == defaults.align) {
      const std::vector<model::ParagraphAlign> was = paragraph_aligns(*base);
      change.alignKept.resize(aligns.size());
      for (size_t i = 0; i < aligns.size() && i < was.size(); ++i) change.alignKept[i] = was[i] == aligns[i];
    } else if (base && layouts.base == layouts.next && before.align == defaults.align) {
      // A text the edit changed: which new line stands on which old one is
      // the writer's to tell, from the edit's record of its characters.
      change.alignWas = paragraph_aligns(*base);
      change.alignNow = aligns;
    }
  }
  // Its paragraphs state the direction they show where the levels there draw another.
  if (writers.deck != nullptr) change.rightToLeft = document::element_right_to_left(*writers.deck, layouts.next, next);
  const model::Deck* was_deck = writers.base_deck != nullptr ? writers.base_deck : writers.deck;
  if (base && was_deck != nullptr &&
      document::element_right_to_left(*was_deck, layouts.base, *base) != change.rightToLeft) {
    for (const model::ParagraphFormat& format : document::paragraph_formats_for_text(next.text, next.paragraphs)) {
      change.directions.emplace_back(format.level, format.rtl);
    }
  }
  if (next.placeholder) {
    // Bound by idx to a layout placeholder of another kind, a read takes the
    // master's text style of its own kind: it states its size and typeface
    // as it does where nothing binds it.
    const LayoutPlaceholderEntry* bound = bound_to_unlisted(writers.deck, layouts.next, next)
                                              ? nullptr
                                              : bound_layout_placeholder(placeholders, layouts.next, next);
    const bool own_kind = bound != nullptr && bound->kind == *next.placeholder;
    change.size = !own_kind || bound->font_size != next.style.fontSize;
    change.font = !own_kind || bound->font != next.style.fontFamily;
  }
  // Bound by its idx to a placeholder shape the deck does not list, a read
  // shows the anchor, alignment and body properties that shape passes on,
  // which the session does not hold: a text that comes to be bound there
  // states its own.
  const model::Deck* base_deck = writers.base_deck != nullptr ? writers.base_deck : writers.deck;
  if (bound_to_unlisted(writers.deck, layouts.next, next) &&
      (!base || !bound_to_unlisted(base_deck, layouts.base, *base))) {
    change.anchor = std::optional<std::string>(std::string(markup::anchor_token(next.anchor)));
    change.body = next.body.value_or(model::TextBody{});
    change.inheritedBody = unlike(next.body);
    markup::AlignTokens tokens;
    for (model::ParagraphAlign align : aligns) tokens.emplace_back(std::string(markup::align_token(align)));
    change.align = std::move(tokens);
    change.alignKept.clear();
    change.alignWas.clear();
    change.alignNow.clear();
    change.alignByLevel.clear();
  }
  return change;
}

bool placed_by_layout(const model::Deck* deck, std::string_view layout_id, const model::TextElement& element) {
  if (!element.inherited || !element.placeholder || deck == nullptr) return element.inherited;
  const document::ReadPlacement placement =
      document::read_placement(*deck, layout_id, element.placeholderIdx.value_or(0), *element.placeholder);
  // A shape the deck does not list keeps its box where the session's moves on
  // (a page size, say): only its own box is left to it.
  if (placement.unlisted) return placement.box && placement.at == element.transform;
  return placement.box;
}

markup::TextBodyChange shape_body_change(const model::ShapeElement& base, const model::ShapeElement& next) {
  markup::TextBodyChange change;
  change.body = body_of_change(base.body, next.body);
  return change;
}

bool body_change_empty(const markup::TextBodyChange& change) {
  return !change.anchor && !change.body && !change.align && change.directions.empty();
}

}  // namespace slides::pptx
