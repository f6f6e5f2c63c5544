#include "document/run_level_flags.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "document/follow.h"
#include "document/paragraph_formats.h"
#include "document/resolved_binding.h"
#include "document/stated_looks.h"
#include "document/text_runs.h"
#include "pptx/read/run_props.h"
#include "pptx/read/shape_text_defaults.h"
#include "pptx/read/text_box_looks.h"
#include "pptx/read/text_levels.h"

namespace slides::document {

BindingFlags binding_flags(const model::Deck& deck, const PlaceholderRef& ref) {
  if (!ref.kind) return {};
  return binding_flags(resolve_binding(deck, ref));
}

BindingFlags binding_flags(const ResolvedBinding& at) {
  // The level styles a placeholder of the reference binds to, first to last.
  BindingFlags out{};
  const LevelLists::Links lists = binding_level_lists(at).bound();
  if (lists.empty()) return out;
  for (const std::vector<model::LevelStyle>* levels : lists) {
    for (const model::LevelStyle& level : *levels) {
      if (level.level >= out.size()) continue;
      pptx::take_level_flags(out[level.level], pptx::level_flags_of(pptx::level_flag_properties(level)));
    }
  }
  // Beneath them all, the presentation's default text style, as a read of
  // the slide takes it.
  const std::vector<model::TextRun>& defaults = pptx::text_box_looks_of(*at.deck.provenance).level_flags();
  for (size_t level = 0; level < out.size() && level < defaults.size(); ++level) {
    pptx::take_level_flags(out[level], defaults[level]);
  }
  return out;
}

namespace {

bool shows_capitals(std::optional<model::TextCap> cap) {
  return cap == model::TextCap::All || cap == model::TextCap::Small;
}

// What a run stating no flag of its own must say so as to show what its level
// gives, where the element's style does not show it already: what a read
// gives the run, less what the style shows, since a run without a flag shows
// the style's.
std::optional<bool> shown_flag(std::optional<bool> level, std::optional<bool> style) {
  const std::optional<bool> read = pptx::run_flag_as_read(std::nullopt, level, style);
  return read == (style == true) ? std::nullopt : read;
}

std::optional<model::TextCap> shown_cap(std::optional<model::TextCap> level, std::optional<bool> style) {
  const std::optional<model::TextCap> read = pptx::run_cap_as_read(std::nullopt, level, style);
  return read == model::TextCap::All && style == true ? std::nullopt : read;
}

// What a run stating no flag of its own is given of what its level gives:
// all of it, as a read pins it on the runs of a text with letters (`letters`)
// or on an empty text's paragraph end (`as_read`), even where the style shows
// it too (and where the style shows a flag the level does not give, the runs
// say it is off): runs leaving it to the style are no form a read of the saved
// text gives. Only an empty text without such an end leaves to its style what
// that shows already.
std::optional<bool> pinned_flag(bool as_read, bool letters, std::optional<bool> level, std::optional<bool> style) {
  return as_read || letters ? pptx::run_flag_as_read(std::nullopt, level, style) : shown_flag(level, style);
}

// The same for capitals.
std::optional<model::TextCap> pinned_cap(bool as_read, bool letters, std::optional<model::TextCap> level,
                                         std::optional<bool> style) {
  return as_read || letters ? pptx::run_cap_as_read(std::nullopt, level, style) : shown_cap(level, style);
}

// The bold, italic, capitals and underline (with its kind of line) a run
// piece states none of, and the element does not state (`stated`), as
// `pinned_flag` gives them from what its level gives (`given`).
void pin_given_flags(model::TextRun& piece, const model::TextRun& given, const model::TextStyle& style, bool as_read,
                     bool letters, const model::StatedLooks& stated) {
  using L = model::TextLook;
  if (!piece.bold && !stated.has(L::Bold)) piece.bold = pinned_flag(as_read, letters, given.bold, style.bold);
  if (!piece.italic && !stated.has(L::Italic)) piece.italic = pinned_flag(as_read, letters, given.italic, style.italic);
  if (!piece.cap && !stated.has(L::Caps)) piece.cap = pinned_cap(as_read, letters, given.cap, style.caps);
  if (!piece.underline && !stated.has(L::Underline)) {
    piece.underline = shown_flag(given.underline, std::nullopt);
    if (piece.underline == true) piece.underlineStyle = given.underlineStyle;
  }
}

// The list level of each paragraph (at most 8), one entry per paragraph.
std::vector<size_t> paragraph_levels(std::string_view text, const std::vector<model::ParagraphFormat>& paragraphs) {
  std::vector<size_t> out;
  for (const model::ParagraphFormat& format : paragraph_formats_for_text(text, paragraphs)) {
    out.push_back(std::min<size_t>(format.level, 8));
  }
  return out;
}

// The element's runs cut so that each piece lies in one paragraph, each piece
// handed to `edit` with the list level of its paragraph (at most 8).
template <class Edit>
void edit_runs_by_level(model::TextElement& element, Edit edit) {
  const std::vector<size_t> levels = paragraph_levels(element.text, element.paragraphs);
  edit_runs_by_paragraph(element, [&](model::TextRun& piece, size_t paragraph) {
    edit(piece, paragraph < levels.size() ? levels[paragraph] : 0);
  });
}

// What each list level gives an element's runs: what its read found (its own
// list style; a text box's over the presentation's default text style), then
// for a placeholder its binding's level styles.
BindingFlags element_level_flags(const model::TextElement& element, const BindingFlags* bound) {
  BindingFlags flags{};
  const std::vector<model::TextRun>& own = element.provenance->stated.levelFlags;
  for (size_t level = 0; level < std::min(own.size(), flags.size()); ++level) {
    pptx::take_level_flags(flags[level], own[level]);
  }
  if (element.placeholder && bound != nullptr) {
    for (size_t level = 0; level < flags.size(); ++level) pptx::take_level_flags(flags[level], (*bound)[level]);
  }
  return flags;
}

BindingFlags element_level_flags(const model::TextElement& element, const model::Deck& deck,
                                 const PlaceholderRef& ref) {
  if (!element.placeholder) return element_level_flags(element, nullptr);
  const BindingFlags bound = binding_flags(deck, ref);
  return element_level_flags(element, &bound);
}

}  // namespace

void rebase_pinned_run_flags(model::TextElement& element, const model::TextStyle& old_style,
                             const model::Deck& old_deck, const PlaceholderRef& old_ref, const model::Deck& new_deck,
                             const PlaceholderRef& new_ref) {
  rebase_pinned_run_flags(element, old_style, binding_flags(old_deck, old_ref), binding_flags(new_deck, new_ref));
}

void rebase_pinned_run_flags(model::TextElement& element, const model::TextStyle& old_style,
                             const BindingFlags& old_bound, const BindingFlags& new_bound) {
  // The element's own list style outranks either binding's level styles.
  const BindingFlags was = element_level_flags(element, &old_bound);
  const BindingFlags now = element_level_flags(element, &new_bound);
  if (was == now && old_style.bold == element.style.bold && old_style.italic == element.style.italic &&
      old_style.caps == element.style.caps) {
    return;
  }
  const model::TextStyle& style = element.style;
  const model::StatedLooks stated = stated_looks(element);
  // An empty text's one run is its paragraph end, which a read gives all its
  // level gives, whatever the style shows; a run with letters says only what
  // the style does not show already. An empty text without a run has no
  // paragraph end that a read takes one from: its style shows the look.
  const bool end_only = element.text.empty() && !element.runs.empty();
  edit_runs_by_level(element, [&](model::TextRun& piece, size_t level) {
    // What a read pinned on a run stating no flag of its own.
    if (!stated.has(model::TextLook::Bold)) {
      follow_change(piece.bold, pptx::run_flag_as_read(std::nullopt, was[level].bold, old_style.bold),
                 pinned_flag(end_only, !element.text.empty(), now[level].bold, style.bold));
    }
    if (!stated.has(model::TextLook::Italic)) {
      follow_change(piece.italic, pptx::run_flag_as_read(std::nullopt, was[level].italic, old_style.italic),
                 pinned_flag(end_only, !element.text.empty(), now[level].italic, style.italic));
    }
    if (!stated.has(model::TextLook::Caps)) {
      follow_change(piece.cap, pptx::run_cap_as_read(std::nullopt, was[level].cap, old_style.caps),
                 pinned_cap(end_only, !element.text.empty(), now[level].cap, style.caps));
    }
    // No element style underlines: a run shows what its level gives, the
    // kind of line with it.
    if (stated.has(model::TextLook::Underline)) return;
    const std::optional<bool> pinned = pptx::run_flag_as_read(std::nullopt, was[level].underline, std::nullopt);
    // A kind of line of its own stays.
    if (piece.underline != pinned || (piece.underlineStyle && piece.underlineStyle != was[level].underlineStyle)) {
      return;
    }
    piece.underline = shown_flag(now[level].underline, std::nullopt);
    if (piece.underline == true) {
      piece.underlineStyle = now[level].underlineStyle;
    } else if (pinned == true) {
      piece.underlineStyle.reset();
    }
  });
}

void pin_recoloured_paragraph_end(model::TextElement& element, const model::TextStyle& old_style,
                                  const model::Deck& deck, const PlaceholderRef& ref) {
  if (!element.placeholder || !element.text.empty() || !element.runs.empty()) return;
  const model::TextStyle& style = element.style;
  if (style.color == old_style.color && style.colorTheme == old_style.colorTheme) return;
  const BindingFlags flags = element_level_flags(element, deck, ref);
  const model::StatedLooks stated = stated_looks(element);
  // Its one run is a new paragraph end, which states nothing yet.
  edit_runs_by_level(element, [&](model::TextRun& end, size_t level) {
    pin_given_flags(end, flags[level], style, true, false, stated);
  });
}

std::vector<model::TextRun> level_run_defaults(const model::TextElement& element, const model::Deck& deck,
                                               const PlaceholderRef& ref) {
  const BindingFlags flags = element_level_flags(element, deck, ref);
  return std::vector<model::TextRun>(flags.begin(), flags.end());
}

void follow_level_flags(model::TextRun& piece, const model::TextRun& from, const model::TextRun& to,
                        const model::TextStyle& old_style, const model::TextStyle& style,
                        const model::StatedLooks& stated) {
  // A run that shows what its old level gives (however it says so: pinned as
  // a read pins it, or left to the style that shows it) follows to what the
  // new one gives, pinned as a read pins it (pinned_flag); a flag its runs
  // state stays. Only a flag the two levels give otherwise moves.
  const auto follow = [](std::optional<bool>& value, std::optional<bool> was, std::optional<bool> now,
                         std::optional<bool> old_flag, std::optional<bool> flag) {
    if ((was == true) == (now == true) || value.value_or(old_flag == true) != (was == true)) return;
    value = pinned_flag(false, true, now, flag);
  };
  if (!stated.has(model::TextLook::Bold)) follow(piece.bold, from.bold, to.bold, old_style.bold, style.bold);
  if (!stated.has(model::TextLook::Italic)) {
    follow(piece.italic, from.italic, to.italic, old_style.italic, style.italic);
  }
  if (!stated.has(model::TextLook::Underline)) {
    // The kind of line goes with the underline the old level gave.
    const bool shows_from = piece.underline.value_or(false) == (from.underline == true) &&
                            (from.underline != true || piece.underlineStyle == from.underlineStyle);
    follow(piece.underline, from.underline, to.underline, std::nullopt, std::nullopt);
    if (shows_from && piece.underline == true && to.underline == true) {
      piece.underlineStyle = to.underlineStyle;
    } else if (shows_from && from.underline == true && piece.underline != true) {
      piece.underlineStyle.reset();
    }
  }
  // Capitals as drawn: all or small, else none.
  const auto drawn = [](std::optional<model::TextCap> cap) {
    return shows_capitals(cap) ? *cap : model::TextCap::None;
  };
  const auto style_cap = [](const model::TextStyle& of) {
    return of.caps == true ? model::TextCap::All : model::TextCap::None;
  };
  // A run that showed what its old level gave shows what the new one gives
  // as a read pins it on letters (pinned_cap).
  if (!stated.has(model::TextLook::Caps) && drawn(from.cap) != drawn(to.cap) &&
      (piece.cap ? drawn(piece.cap) : style_cap(old_style)) == drawn(from.cap)) {
    piece.cap = pinned_cap(false, true, to.cap, style.caps);
  }
}

void pin_level_flags(model::TextElement& element, const model::Deck& deck, const PlaceholderRef& ref) {
  pin_level_flags(element, binding_flags(deck, ref));
}

void pin_level_flags(model::TextElement& element, const BindingFlags& flags) {
  const model::TextStyle& style = element.style;
  const model::TextElement unpinned = element;
  const auto pin = [&](bool as_read) {
    edit_runs_by_level(element, [&](model::TextRun& piece, size_t level) {
      pin_given_flags(piece, flags[level], style, as_read, !element.text.empty(), model::StatedLooks{});
    });
  };
  pin(false);
  // An empty text's paragraph end that keeps a run (for an underline, say),
  // or that a save states for the letters' outline, fill or effects its style
  // shows, is read with all its level gives, whatever the style shows.
  const model::TextStyle& shown = element.style;
  const bool end_stated = shown.outline || shown.gradient || shown.effects;
  if (element.text.empty() && (!element.runs.empty() || end_stated)) {
    element.runs = unpinned.runs;
    pin(true);
  }
}

namespace {

// The kind of the layout's placeholder shape a slide placeholder of the
// reference binds to, where it is not the reference's own: one of another
// kind at its index, or a shape the layout's list leaves out (an object,
// table or chart placeholder, a content shape whose master placeholder and
// text style are the body's). None where it binds to one of its own kind.
std::optional<model::PlaceholderKind> other_kind_bound(const ResolvedBinding& at) {
  if (!at.ref.kind || at.layout == nullptr) return std::nullopt;
  if (read_placement(at).unlisted) return model::PlaceholderKind::Body;
  if (at.binding.layout != nullptr && at.binding.layout->kind && at.binding.layout->kind != at.ref.kind) {
    return at.binding.layout->kind;
  }
  return std::nullopt;
}

// Flags `more` gives on taken into `flags` where those give them not.
void take_flags_on(model::TextRun& flags, const model::TextRun& more) {
  if (more.bold == true) flags.bold = true;
  if (more.italic == true) flags.italic = true;
  if (more.underline == true && flags.underline != true) {
    flags.underline = true;
    flags.underlineStyle = more.underlineStyle;
  }
  if (shows_capitals(more.cap) && !shows_capitals(flags.cap)) flags.cap = more.cap;
}

}  // namespace

LevelFlagsUnshown level_flags_unshown(const model::TextElement& element, const model::Deck& deck,
                                      const PlaceholderRef& ref) {
  LevelFlagsUnshown out;
  BindingFlags flags = binding_flags(deck, ref);
  // Bound to a shape of another kind, readers part on what lies beneath it:
  // the master's placeholder and text style of the text's kind, or of the
  // shape's. The flags either gives on may draw.
  if (ref.kind) {
    const ResolvedBinding at = resolve_binding(deck, ref);
    if (const std::optional<model::PlaceholderKind> other = other_kind_bound(at)) {
      const BindingFlags beneath = binding_flags(deck, PlaceholderRef{ref.layoutId, ref.idx, other});
      for (size_t level = 0; level < flags.size(); ++level) take_flags_on(flags[level], beneath[level]);
    }
  }
  if (std::none_of(flags.begin(), flags.end(), [](const model::TextRun& f) {
        return f.bold == true || f.italic == true || f.underline == true || shows_capitals(f.cap);
      })) {
    return out;
  }
  model::TextElement pieces = element;
  const model::TextStyle& style = element.style;
  edit_runs_by_level(pieces, [&](model::TextRun& piece, size_t level) {
    // Only drawn characters: a paragraph's end keeps what its level gives.
    if (piece.text.find_first_not_of('\n') == std::string::npos) return;
    const model::TextRun& given = flags[level];
    if (given.bold == true && !piece.bold.value_or(style.bold == true)) out.bold[level] = true;
    if (given.italic == true && !piece.italic.value_or(style.italic == true)) out.italic[level] = true;
    if (given.underline == true && piece.underline != true) out.underline[level] = true;
    const bool capitals = piece.cap ? shows_capitals(piece.cap) : style.caps == true;
    if (shows_capitals(given.cap) && !capitals) out.caps[level] = true;
  });
  return out;
}

std::vector<model::TextRun> rebase_level_defaults(std::vector<model::TextRun> defaults,
                                                  const std::vector<uint8_t>& levels, const model::Deck& old_deck,
                                                  const PlaceholderRef& old_ref, const model::Deck& new_deck,
                                                  const PlaceholderRef& new_ref) {
  const BindingFlags was = binding_flags(old_deck, old_ref);
  const BindingFlags now = binding_flags(new_deck, new_ref);
  if (was == now) return defaults;
  if (defaults.size() < levels.size()) defaults.resize(levels.size());
  for (size_t p = 0; p < defaults.size(); ++p) {
    const size_t level = p < levels.size() ? std::min<size_t>(levels[p], 8) : 0;
    model::TextRun& entry = defaults[p];
    follow_change(entry.bold, was[level].bold, now[level].bold);
    follow_change(entry.italic, was[level].italic, now[level].italic);
    follow_change(entry.cap, was[level].cap, now[level].cap);
    follow_change(entry.underline, was[level].underline, now[level].underline);
  }
  return defaults;
}

}  // namespace slides::document
