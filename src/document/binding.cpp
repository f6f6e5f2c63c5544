/*
 * Works out what a slide placeholder takes from its layout and master, and rewrites a text's
 * paragraph formats when that changes. Binding itself is done in parts_binding, which the layout
 * and master lookups call with the other list left null, while functions given a ResolvedBinding
 * read a binding already made. Directions and alignments per list level are merged with over(),
 * nearest source first: the element's own list style, the layout placeholder or held shape, the
 * master placeholder, the master's text style, the presentation's defaults. The functions that
 * follow or show levels expand the element's paragraph formats to one per paragraph, change them
 * and store them normalised, so they alter the element in place.
 */
#include "document/binding.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "document/paragraph_formats.h"
#include "document/resolved_binding.h"
#include "document/shared.h"
#include "model/deck_lookups.h"
#include "model/placeholder_binding.h"
#include "model/text_origins.h"
#include "pptx/read/placeholder_element.h"
#include "pptx/read/placeholders.h"

namespace slides::document {

// The first entry of the kind wins, and the pointer leads into `looks`, so it lasts only as long
// as that container stays unchanged.
const model::PassedOnLook* look_of_kind(const model::KindLooks& looks, model::PlaceholderKind kind) {
  for (const auto& [each, look] : looks) {
    if (each == kind) return &look;
  }
  return nullptr;
}

namespace {

// The size a master's placeholders give one of the kind past its layout: its
// placeholder of the kind's, else for a subtitle its first body's.
std::optional<double> master_font_size(const model::Master& master, model::PlaceholderKind kind) {
  const model::Placeholder* inherited = master_placeholder_of_kind(master, kind);
  if (inherited != nullptr && inherited->fontSize) return inherited->fontSize;
  // Reached also when the master has a subtitle that states no size, so such a subtitle falls back
  // to the body as a missing one does.
  if (kind == model::PlaceholderKind::Subtitle) {
    for (const model::Placeholder& p : master.placeholders) {
      // The first body decides even when it states no size: its empty value is returned and later
      // bodies are not tried.
      if (p.kind == model::PlaceholderKind::Body) return p.fontSize;
    }
  }
  return std::nullopt;
}

}  // namespace

// Needs ref.kind to be set, as it is dereferenced unchecked. A layout placeholder that states no
// size counts like a missing one, and the master's text styles are not consulted here.
std::optional<double> resolved_font_size(const model::Layout* layout, const model::Master* master,
                                         const PlaceholderRef& ref) {
  if (layout == nullptr) return std::nullopt;
  const model::Placeholder* own = layout_placeholder_of(*layout, ref.idx, *ref.kind);
  if (own != nullptr && own->fontSize) return own->fontSize;
  return master != nullptr ? master_font_size(*master, *ref.kind) : std::nullopt;
}

namespace {

// The placeholder shape of the layout's part, left out of the list, that
// holds the idx; none when the list holds it or no such shape does.
const model::HeldPlaceholder* held_unlisted(const model::Layout& layout, uint32_t idx) {
  // A listed placeholder with the idx hides a held shape of the same idx, whatever the kind of
  // either.
  if (std::any_of(layout.placeholders.begin(), layout.placeholders.end(),
                  [&](const model::Placeholder& p) { return p.idx == idx; })) {
    return nullptr;
  }
  for (const model::HeldPlaceholder& held : layout.provenance->held) {
    if (held.idx == idx) return &held;
  }
  return nullptr;
}

// The idx a read binds a slide placeholder by: none for one without.
std::optional<uint32_t> own_idx_of(uint32_t idx) {
  // Both 0 and kNoIdx stand for "no idx", so callers may pass either and get a binding by kind
  // alone.
  return idx == 0 || idx == kNoIdx ? std::nullopt : std::optional<uint32_t>(idx);
}

}  // namespace

// The result points into the lists of the layout and master passed in. A null layout side may mean
// that a held shape took the idx, which callers find out through held_placeholder.
model::PartsBinding<model::Placeholder> parts_binding(const model::Layout* layout, const model::Master* master,
                                                      uint32_t idx, model::PlaceholderKind kind) {
  const std::optional<uint32_t> own_idx = own_idx_of(idx);
  // A held shape takes the whole layout list out of play. With a held shape of idx 12 and one
  // listed body of idx 1, a body of idx 12 would otherwise be matched by kind to the listed one.
  const bool held = layout != nullptr && own_idx && held_unlisted(*layout, *own_idx) != nullptr;
  return model::bind_on_parts(
      layout != nullptr && !held ? &layout->placeholders : nullptr, master != nullptr ? &master->placeholders : nullptr,
      own_idx, [](const model::Placeholder& p) { return p.idx == 0 ? std::nullopt : std::optional<uint32_t>(p.idx); },
      [&](const model::Placeholder& p) { return p.kind == kind; },
      [stand_in = pptx::master_stand_in_kind(kind)](const model::Placeholder& p) {
        return stand_in && p.kind == *stand_in;
      });
}

const model::Placeholder* layout_placeholder_of(const model::Layout& layout, uint32_t idx, model::PlaceholderKind kind) {
  return parts_binding(&layout, nullptr, idx, kind).layout;
}

const model::Placeholder* master_placeholder_of_kind(const model::Master& master, model::PlaceholderKind kind) {
  return parts_binding(nullptr, &master, 0, kind).master;
}

// Returns a reference into the master's own styles, and binding_level_lists keeps its address, so
// the master must outlive both.
const std::vector<model::LevelStyle>& master_text_style_of(const model::Master& master, model::PlaceholderKind kind) {
  const model::MasterTextStyles& styles = master.textStyles;
  return pptx::master_style_named(pptx::master_style_of(kind), styles.title, styles.body, styles.other);
}

LevelLists binding_level_lists(const model::Deck& deck, const PlaceholderRef& ref) {
  if (!ref.kind) return {};
  return binding_level_lists(resolve_binding(deck, ref));
}

LevelLists binding_level_lists(const ResolvedBinding& at) {
  // An ambiguous binding drops the master's text style too, unlike binding_level_aligns, which
  // still uses it.
  if (!at.ref.kind || at.layout == nullptr || at.binding.ambiguous) return {};
  const model::Placeholder* own = at.binding.layout;
  // The held shape is looked up only when no listed placeholder was bound; parts_binding leaves
  // the layout side null for such an idx, so the two never compete.
  const model::HeldPlaceholder* held = own == nullptr ? held_placeholder(*at.layout, at.ref.idx) : nullptr;
  const model::Placeholder* parent = at.binding.master;
  LevelLists lists;
  lists.layout = own != nullptr ? &own->levels : held != nullptr ? &held->levels : nullptr;
  lists.master = parent != nullptr ? &parent->levels : nullptr;
  lists.textStyle = at.master != nullptr ? &master_text_style_of(*at.master, *at.ref.kind) : nullptr;
  return lists;
}

namespace {

// The presentation's default text style's directions: the last list of every chain.
model::LevelDirections default_text_directions(const model::Deck& deck) {
  // 0x1FF sets bits 0 to 8, marking those nine levels as stated, so a clear bit in the second
  // value means left to right and not unknown.
  return {0x1FF, deck.provenance->textDefaultsRightToLeft};
}

}  // namespace

uint16_t binding_right_to_left(const ResolvedBinding& at) {
  if (!at.ref.kind) return default_text_directions(at.deck).rightToLeft;
  // Without a layout or with an ambiguous binding, each level is left to right; even the
  // presentation's default directions are not applied.
  if (at.layout == nullptr || at.binding.ambiguous) return 0;
  const model::Placeholder* own = at.binding.layout;
  const model::HeldPlaceholder* held = own == nullptr ? held_placeholder(*at.layout, at.ref.idx) : nullptr;
  model::LevelDirections out = own != nullptr ? own->provenance->directions
                               : held != nullptr ? held->directions
                                                 : model::LevelDirections{};
  // over() keeps what the left side states and fills the rest from the right, so the order of
  // these calls is the order of precedence.
  if (at.binding.master != nullptr) out = out.over(at.binding.master->provenance->directions);
  if (at.master != nullptr) {
    const model::MasterProvenance& master = *at.master->provenance;
    out = out.over(pptx::master_style_named(pptx::master_style_of(*at.ref.kind), master.titleDirections,
                                            master.bodyDirections, master.otherDirections));
  }
  return out.over(default_text_directions(at.deck)).rightToLeft;
}

model::LevelAligns binding_level_aligns(const ResolvedBinding& at) {
  const model::LevelAligns defaults = at.deck.provenance->textDefaultsAligns;
  if (!at.ref.kind) return defaults;
  // Starts with nothing stated, so when the block below is skipped the master's text style and the
  // defaults fill in alone.
  model::LevelAligns out;
  // Bound ambiguously, it draws what the text styles give.
  if (at.layout != nullptr && !at.binding.ambiguous) {
    const model::Placeholder* own = at.binding.layout;
    const model::HeldPlaceholder* held = own == nullptr ? held_placeholder(*at.layout, at.ref.idx) : nullptr;
    out = own != nullptr ? own->provenance->aligns : held != nullptr ? held->aligns : model::LevelAligns{};
    if (at.binding.master != nullptr) out = out.over(at.binding.master->provenance->aligns);
  }
  if (at.master != nullptr) {
    const model::MasterProvenance& master = *at.master->provenance;
    out = out.over(pptx::master_style_named(pptx::master_style_of(*at.ref.kind), master.titleAligns,
                                            master.bodyAligns, master.otherAligns));
  }
  return out.over(defaults);
}

model::LevelAligns element_level_aligns(const model::TextElement& element, const model::LevelAligns& beneath) {
  // What the element's own list style states wins; `beneath` answers for the other levels.
  return element.provenance->stated.ownAligns.over(beneath);
}

model::LevelAligns element_level_aligns(const model::Deck& deck, std::string_view layout_id,
                                        const model::TextElement& element) {
  // A missing idx becomes kNoIdx, so the element binds by its kind; a text box has no kind either
  // and ends up with the defaults.
  const PlaceholderRef ref{layout_id, element.placeholderIdx.value_or(kNoIdx), element.placeholder};
  return element_level_aligns(element, binding_level_aligns(resolve_binding(deck, ref)));
}

uint16_t element_right_to_left(const model::TextElement& element, uint16_t beneath) {
  // `beneath` is wrapped as stating all nine levels, so it fills each one the element leaves open.
  // With levels 0 and 1 right to left beneath (binary 11) and level 1 stated left to right by the
  // element, the result is binary 01.
  return element.provenance->stated.ownDirections.over({0x1FF, beneath}).rightToLeft;
}

uint16_t element_right_to_left(const model::Deck& deck, std::string_view layout_id, const model::TextElement& element) {
  const PlaceholderRef ref{layout_id, element.placeholderIdx.value_or(kNoIdx), element.placeholder};
  return element_right_to_left(element, binding_right_to_left(resolve_binding(deck, ref)));
}

namespace {

// Per "\n"-separated piece of the text, whether it stands on a paragraph of
// the text as read that states a look the origins record in `stated` (its
// direction, its alignment) by `stands_on`: one that keeps what it shows of
// it, whatever its level draws. Empty where none does.
std::vector<bool> pieces_stating(const model::TextElement& element,
                                 std::vector<model::ReadParagraphSpan> model::TextOrigins::*stated,
                                 bool (*stands_on)(const model::TextOrigins&, size_t, size_t)) {
  const model::TextOrigins& origins = *std::as_const(element.provenance)->origins;
  std::vector<bool> out;
  // An empty result is a shortcut for "no piece states it", which piece_states reads through its
  // bounds check.
  if ((origins.*stated).empty()) return out;
  const std::string_view text = element.text;
  // Ranges leave out the line feed: "ab\ncd" gives 0 to 2 and 3 to 5. Empty text gives one empty
  // piece and a trailing feed adds one, so the index matches that of the expanded paragraph
  // formats.
  for (size_t first = 0;;) {
    const size_t feed = text.find('\n', first);
    const size_t end = feed == std::string_view::npos ? text.size() : feed;
    out.push_back(stands_on(origins, first, end));
    if (feed == std::string_view::npos) break;
    first = feed + 1;
  }
  return out;
}

std::vector<bool> pieces_stating_direction(const model::TextElement& element) {
  return pieces_stating(element, &model::TextOrigins::statedDirections, model::states_direction_as_read);
}

std::vector<bool> pieces_stating_align(const model::TextElement& element) {
  return pieces_stating(element, &model::TextOrigins::statedAligns, model::states_align_as_read);
}

// Whether the piece stands on a paragraph that states the look.
bool piece_states(const std::vector<bool>& stating, size_t piece) {
  return piece < stating.size() && stating[piece];
}

}  // namespace

void follow_level_directions(model::TextElement& element, uint16_t was, uint16_t now) {
  if (was == now) return;
  // The stored formats are expanded to one per paragraph so that index i names the same paragraph
  // here and in `stating`.
  std::vector<model::ParagraphFormat> formats = paragraph_formats_for_text(element.text, element.paragraphs);
  const std::vector<bool> stating = pieces_stating_direction(element);
  for (size_t i = 0; i < formats.size(); ++i) {
    model::ParagraphFormat& format = formats[i];
    // With level 1 right to left in `was` but not in `now`, a right-to-left paragraph of level 1
    // turns left to right. One already left to right differed from its level and stays.
    if (!piece_states(stating, i) && format.rtl == model::level_right_to_left(was, format.level)) {
      format.rtl = model::level_right_to_left(now, format.level);
    }
  }
  element.paragraphs = normalize_paragraph_formats(element.text, std::move(formats));
}

void show_level_directions(model::TextElement& element, uint16_t levels) {
  std::vector<model::ParagraphFormat> formats = paragraph_formats_for_text(element.text, element.paragraphs);
  // Overwrites each paragraph's direction without asking whether it was stated, so it fits only
  // text whose paragraphs state none.
  for (model::ParagraphFormat& format : formats) format.rtl = model::level_right_to_left(levels, format.level);
  element.paragraphs = normalize_paragraph_formats(element.text, std::move(formats));
}

void follow_paragraph_levels(model::TextElement& element, const std::vector<model::ParagraphFormat>& before,
                             uint16_t levels) {
  // With no level drawn right to left, moving between levels cannot change a direction.
  if (levels == 0) return;
  // `before` is laid over the current text, so the text itself must be the same as when those
  // formats were taken, or paragraphs would be compared with the wrong ones.
  const std::vector<model::ParagraphFormat> was = paragraph_formats_for_text(element.text, before);
  std::vector<model::ParagraphFormat> formats = paragraph_formats_for_text(element.text, element.paragraphs);
  const std::vector<bool> stating = pieces_stating_direction(element);
  for (size_t i = 0; i < formats.size() && i < was.size(); ++i) {
    if (piece_states(stating, i)) continue;
    // With only level 1 right to left, a left-to-right paragraph moved from level 0 to 1 matched
    // its old level and becomes right to left.
    if (formats[i].level != was[i].level && formats[i].rtl == model::level_right_to_left(levels, was[i].level)) {
      formats[i].rtl = model::level_right_to_left(levels, formats[i].level);
    }
  }
  element.paragraphs = normalize_paragraph_formats(element.text, std::move(formats));
}

void follow_level_aligns(model::TextElement& element, model::ParagraphAlign old_align, const model::LevelAligns& was,
                         const model::LevelAligns& now) {
  // The element must already carry its new alignment, with the earlier one in `old_align`. A
  // change of that alone still needs work, since deeper paragraphs without their own alignment
  // were showing it.
  if (was == now && old_align == element.align) return;
  std::vector<model::ParagraphFormat> formats = paragraph_formats_for_text(element.text, element.paragraphs);
  const std::vector<bool> stating = pieces_stating_align(element);
  bool changed = false;
  for (size_t i = 0; i < formats.size(); ++i) {
    model::ParagraphFormat& format = formats[i];
    // First-level paragraphs without an alignment follow element.align by themselves, so nothing
    // is written for them.
    if (format.level == 0) continue;
    const model::ParagraphAlign shown = format.align.value_or(old_align);
    model::ParagraphAlign next = shown;
    if (!piece_states(stating, i) && shown == model::level_align(was, format.level)) {
      next = model::level_align(now, format.level);
    }
    // An unset alignment differs from any value, so what was shown gets written out. If the text
    // went from left to centred and a level 1 paragraph showed left while its level drew right, it
    // is pinned to left.
    if (format.align != next) {
      format.align = next;
      changed = true;
    }
  }
  if (!changed) return;
  element.paragraphs = normalize_paragraph_formats(element.text, std::move(formats));
  hoist_element_paragraph_align(element);
}

void show_level_aligns(model::TextElement& element, const model::LevelAligns& levels) {
  if (!has_deeper_levels(element.paragraphs)) return;
  std::vector<model::ParagraphFormat> formats = paragraph_formats_for_text(element.text, element.paragraphs);
  for (model::ParagraphFormat& format : formats) {
    // Fills only unset alignments, so one already given to a paragraph stays.
    if (format.level > 0 && !format.align) format.align = model::level_align(levels, format.level);
  }
  element.paragraphs = normalize_paragraph_formats(element.text, std::move(formats));
  hoist_element_paragraph_align(element);
}

void follow_paragraph_level_aligns(model::TextElement& element, const std::vector<model::ParagraphFormat>& before,
                                   model::ParagraphAlign before_align, const model::LevelAligns& levels) {
  const std::vector<model::ParagraphFormat> was = paragraph_formats_for_text(element.text, before);
  std::vector<model::ParagraphFormat> formats = paragraph_formats_for_text(element.text, element.paragraphs);
  const std::vector<bool> stating = pieces_stating_align(element);
  bool changed = false;
  for (size_t i = 0; i < formats.size() && i < was.size(); ++i) {
    if (formats[i].level == was[i].level || piece_states(stating, i)) continue;
    // What the paragraph showed is judged with the earlier formats and text alignment, not the
    // present ones. If it showed left as level 0 and level 1 draws centred, moving it to level 1
    // centres it.
    const model::ParagraphAlign shown = was[i].align.value_or(before_align);
    if (shown != model::level_align(levels, was[i].level)) continue;
    // Level 0 is included here, so a paragraph promoted to the first level gets that level's
    // alignment written out.
    formats[i].align = model::level_align(levels, formats[i].level);
    changed = true;
  }
  if (!changed) return;
  element.paragraphs = normalize_paragraph_formats(element.text, std::move(formats));
  hoist_element_paragraph_align(element);
}

const model::HeldPlaceholder* held_placeholder(const model::Deck& deck, std::string_view layout_id, uint32_t idx) {
  const model::Layout* layout = model::layout_by_id(deck, layout_id);
  return layout != nullptr ? held_placeholder(*layout, idx) : nullptr;
}

const model::HeldPlaceholder* held_placeholder(const model::Layout& layout, uint32_t idx) {
  // The guard keeps a placeholder without idx from matching a held shape whose idx is 0.
  if (idx == 0 || idx == kNoIdx) return nullptr;
  return held_unlisted(layout, idx);
}

ReadPlacement read_placement(const model::Deck& deck, std::string_view layout_id, uint32_t idx,
                             model::PlaceholderKind kind) {
  return read_placement(resolve_binding(deck, PlaceholderRef{layout_id, idx, kind}));
}

ReadPlacement read_placement(const ResolvedBinding& at) {
  if (at.layout == nullptr || !at.ref.kind) return {};
  const std::optional<uint32_t> own_idx = own_idx_of(at.ref.idx);
  if (own_idx) {
    // Checked before the binding because a held shape settles the placement by itself: if it has
    // no box, `box` is false and the master's box is not used instead.
    if (const model::HeldPlaceholder* held = held_unlisted(*at.layout, *own_idx)) {
      return {held->transform.has_value(), false, held->transform, true};
    }
  }
  const model::PartsBinding<model::Placeholder>& binding = at.binding;
  // Returned before any box is looked for, so `at` stays empty for an ambiguous binding.
  if (binding.ambiguous) return {false, true};
  // The layout comes first, so its box wins and the master's serves only where the layout states
  // none.
  const std::array<const model::Placeholder*, 2> bound{binding.layout, binding.master};
  if (std::optional<model::Transform> box = pptx::first_stated(bound, &model::Placeholder::transform)) {
    return {true, false, std::move(box)};
  }
  return {};
}

std::optional<model::LevelStyle> first_level_style(const std::vector<model::LevelStyle>& levels) {
  // Searches by level number, as the list need not start with level 0 or hold it at all.
  for (const model::LevelStyle& level : levels) {
    if (level.level == 0) return level;
  }
  return std::nullopt;
}

void fill_master_text_look(model::Placeholder& placeholder, const model::Master& master) {
  if (!placeholder.kind) return;
  const std::optional<model::LevelStyle> first = first_level_style(master_text_style_of(master, *placeholder.kind));
  if (first) pptx::show_text_style_settings(placeholder, first->size, first->align);
}

void fill_unbound_subtitle_size(model::Placeholder& placeholder, const model::Master& master) {
  using K = model::PlaceholderKind;
  // An unset kind also differs from Subtitle, so a placeholder without a kind leaves here.
  if (placeholder.kind != K::Subtitle || placeholder.fontSize) return;
  // What its slides show past the layout, where the master has no subtitle
  // of a size.
  const model::Placeholder* own_kind = master_placeholder_of_kind(master, K::Subtitle);
  if (own_kind == nullptr || !own_kind->fontSize) placeholder.fontSize = master_font_size(master, K::Subtitle);
}

void fill_layout_placeholder_look(model::Placeholder& placeholder, const model::Master& master) {
  if (!placeholder.kind) return;
  // Each step fills only what is still empty, so the order sets precedence. Size and alignment are
  // filled separately: the size may come from the master's placeholder and the alignment from its
  // text style.
  if (const model::Placeholder* parent = master_placeholder_of_kind(master, *placeholder.kind)) {
    if (!placeholder.fontSize) placeholder.fontSize = parent->fontSize;
    if (!placeholder.align) placeholder.align = parent->align;
  }
  fill_master_text_look(placeholder, master);
  fill_unbound_subtitle_size(placeholder, master);
}

bool layout_answers(const model::Layout* layout, uint32_t idx, model::PlaceholderKind kind) {
  if (layout == nullptr) return false;
  return std::any_of(layout->placeholders.begin(), layout->placeholders.end(), [&](const model::Placeholder& p) {
    // Without the test for 0, two placeholders that both lack an idx would match whatever their
    // kinds. Several of the kind still count as an answer, even where a binding would be
    // ambiguous, and held shapes do not count.
    return p.kind == kind || (idx != 0 && p.idx == idx);
  });
}

}  // namespace slides::document
