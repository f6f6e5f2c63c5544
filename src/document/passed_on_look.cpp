#include "document/passed_on_look.h"

#include <array>
#include <memory>
#include <optional>
#include <utility>

#include "catalogue/color_maps.h"
#include "document/designed_looks.h"
#include "document/designed_parts.h"
#include "document/placeholder_ink.h"
#include "document/shared.h"
#include "model/deck_lookups.h"
#include "pptx/markup/placeholder_shapes.h"
#include "pptx/read/run_props.h"
#include "pptx/read/text_box_looks.h"
#include "pptx/read/text_levels.h"
#include "pptx/read/text_style.h"

namespace slides::document {

model::ThemeColorRef text_color_ref(const model::Deck& deck, std::string_view layout_id) {
  return text_color_ref(effective_color_map(deck, layout_id, std::nullopt));
}

model::ThemeColorRef text_color_ref(const model::ColorMapping& layout_map) {
  return model::ThemeColorRef{layout_map.tx1, {}, std::string("tx1")};
}

namespace {

// A placeholder that binds to nothing on its layout and master shows the first
// level of the master's text style of its kind over the designed look; as a
// package reads it, its size is that level's or the default size, whatever
// size the master's placeholders have.
model::PassedOnLook unbound_look(model::TextStyle designed, const ResolvedBinding& at, const model::Master& master,
                                 model::PlaceholderKind kind) {
  model::PassedOnLook look;
  look.style = std::move(designed);
  look.style.bold.reset();
  look.style.italic.reset();
  look.style.caps.reset();
  look.style.fontSize = pptx::kDefaultFontSize;
  // Its colour is the level's, else the text colour tx1 that the master's
  // text styles name, through the colour map in force on the layout's slides.
  const model::Theme& theme = at.theme;
  const model::ThemeColorRef text = text_color_ref(at.layout_map());
  if (auto color = pptx::resolve_theme_color_ref(text, theme.colors)) {
    look.style.color = *color;
    // What passes on keeps the link, so that a slide's colour map can follow.
    look.style.colorTheme = text;
  }
  // A text style naming a theme colour other than the text colour tx1 (dk1
  // itself, as other programs write it, or an accent) shows it, through the
  // colour map in force where it names it by its scheme name, with the link
  // a read gives it.
  const model::PassedOnLook* styled = look_of_kind(master.provenance->textStyleLooks.looks(), kind);
  std::optional<model::ThemeColorRef> named;
  if (styled != nullptr && !styled->colorUnstated && styled->style.colorTheme) {
    named = styled->style.colorTheme->scheme
                ? pptx::mapped_ref(*styled->style.colorTheme, at.layout_map())
                : *styled->style.colorTheme;
  }
  const std::optional<std::string> named_color =
      named ? pptx::resolve_theme_color_ref(*named, theme.colors) : std::nullopt;
  if (named_color) {
    look.style.color = *named_color;
    look.style.colorTheme = named;
  }
  // A read master's text style that states no colour leaves the text colour
  // unstated, as a read shows it: without a link of its own.
  const std::optional<model::LevelStyle> first = first_level_style(master_text_style_of(master, kind));
  look.colorUnstated = styled != nullptr && styled->colorUnstated;
  if (first) {
    if (!named_color && first->color && *first->color != look.style.color) {
      look.style.color = *first->color;
      look.style.colorTheme.reset();
    }
    if (first->size) look.style.fontSize = *first->size;
    // Its typeface by name and its flags, as the reader takes them from a level.
    const drawingml::CharacterProperties level = pptx::level_letter_properties(*first);
    const std::array<const drawingml::CharacterProperties*, 1> chain{&level};
    pptx::take_chain_letter_looks(chain, nullptr, false, look.style);
    look.fontTheme = first->provenance->fontTheme;
    if (first->align) look.align = *first->align;
  }
  return look;
}

// A placeholder whose master holds several of its kind, none of them the one
// it binds to, inherits nothing: the theme's font, the default size and the
// text colour of the master's colour map.
model::PassedOnLook look_of_no_binding(const ResolvedBinding& at, model::PlaceholderKind kind) {
  model::PassedOnLook look;
  const bool title = kind == model::PlaceholderKind::Title;
  look.style = pptx::unstated_text_style(at.theme, at.master_map(), title);
  // Its typeface is the theme's heading or body font, which it follows.
  look.fontTheme = title ? model::ThemeFontSlot::Major : model::ThemeFontSlot::Minor;
  return look;
}

// The look with the size, alignment and anchor the layout's placeholder
// states itself (none for a null placeholder).
model::PassedOnLook with_own_settings(model::PassedOnLook look, const model::Placeholder* own) {
  if (own == nullptr) return look;
  if (own->fontSize) look.style.fontSize = *own->fontSize;
  if (own->align) look.align = *own->align;
  if (own->anchor) look.anchor = *own->anchor;
  return look;
}

bool is_other_text_kind(model::PlaceholderKind kind) {
  using K = model::PlaceholderKind;
  return kind == K::Date || kind == K::Footer || kind == K::Number;
}

// What a master passes on (`look`, as its source works it out under the
// master's colour map) to a slide placeholder of the kind on a slide of a
// layout that holds no placeholder it binds to: where the layout's colour map
// is not the master's, what the source works out under the layout's map, as
// a read of the slide does (bound to the master's placeholder at `index`,
// else to none). Without a source, a theme colour the look names by its
// scheme name takes the slot the layout's map gives that name.
model::PassedOnLook under_layout_map(model::PassedOnLook look, const model::KindLooksSource* source,
                                     std::optional<size_t> index, model::PlaceholderKind kind,
                                     const ResolvedBinding& at) {
  const model::ColorMapping& map = at.layout_map();
  if (map == at.master_map()) return look;
  if (source != nullptr) return source->on_layout_map(index, kind, map);
  if (look.style.colorTheme && look.style.colorTheme->scheme) {
    follow_theme_color(look.style.color, look.style.colorTheme, at.theme, map);
  }
  return look;
}

// What the master's text styles pass on from a master a design made, asked
// for what parts no design made pass on: nothing.
const model::TextStyleLooks& no_text_styles() {
  static const model::TextStyleLooks none;
  return none;
}

// The question each case of passed_on_look answers: a reference with a kind
// on a layout of the deck, resolved (the layout's master, what the reference
// binds to there, the theme and maps in force).
struct Question {
  Question(const ResolvedBinding& at, DesignedParts designed)
      : at(at),
        deck(at.deck),
        ref(at.ref),
        kind(*ref.kind),
        designed(designed),
        layout(*at.layout),
        master(at.master),
        binding(at.binding),
        master_styles(master != nullptr &&
                              (designed == DesignedParts::PassOnTheirLooks || !master_made_by_design(*master))
                          ? master->provenance->textStyleLooks
                          : no_text_styles()),
        own(binding.layout),
        parent(binding.master),
        other_kind_on_design(own != nullptr && own->kind != ref.kind && own->provenance->madeByDesign &&
                             master != nullptr && master_made_by_design(*master)),
        of_other_kind(own != nullptr && own->kind && own->kind != ref.kind) {}

  // Whether a placeholder passes on a look of its own, as `designed` has it.
  bool passes_own(const model::Placeholder& placeholder) const {
    return placeholder.provenance->passedOn &&
           (designed == DesignedParts::PassOnTheirLooks || !placeholder.provenance->madeByDesign);
  }

  // A placeholder made here on a layout of a read master: what the reader
  // works out for it, as its saved part states it (`saved`, else as it is),
  // over the master's placeholders and text styles as the source given works
  // them out (that of the master placeholder it binds to, where that passes
  // on what the source works out, or of the master's text styles).
  std::optional<model::PassedOnLook> made_here(const std::shared_ptr<const model::KindLooksSource>& source,
                                               const std::optional<catalogue::DesignInk>& ink = std::nullopt,
                                               const model::Placeholder* saved = nullptr) const {
    if (own == nullptr || !source) return std::nullopt;
    return source->made_look(saved != nullptr ? *saved : *own, kind, at.layout_map(), ink);
  }

  // The colour the save states in the layout's placeholder it binds to,
  // where no package gave it that placeholder. Asked for what parts no design
  // made pass on, only in one of another kind than the reference's: the
  // colour stated in one of its kind hangs on that answer.
  std::optional<catalogue::DesignInk> own_ink() const {
    if (own == nullptr || pptx::markup::look_as_read(*own) != nullptr) return std::nullopt;
    if (designed != DesignedParts::PassOnTheirLooks && !of_other_kind) return std::nullopt;
    return made_layout_placeholder_ink(deck, layout, *own);
  }

  const ResolvedBinding& at;
  const model::Deck& deck;
  const PlaceholderRef& ref;
  model::PlaceholderKind kind;
  DesignedParts designed;
  const model::Layout& layout;
  const model::Master* master;
  const model::PartsBinding<model::Placeholder>& binding;
  // What the master's text styles pass on as the reader worked it out; none
  // from a master a design made, asked for what parts no design made pass on.
  const model::TextStyleLooks& master_styles;
  // The layout's placeholder it binds to, and the master's.
  const model::Placeholder* own;
  const model::Placeholder* parent;
  // A placeholder of another kind bound by idx to a design's placeholder on
  // a master a design made takes the design's look of its kind, as the saved
  // slide states it.
  bool other_kind_on_design;
  // Bound by idx to a layout placeholder of another kind than its own.
  bool of_other_kind;
};

// What one case says: nothing where it does not apply (the next case is
// asked), else its answer, which may be that nothing passes on.
struct Verdict {
  bool answers = false;
  std::optional<model::PassedOnLook> look;
};

// The case does not apply.
Verdict next_case() { return {}; }

Verdict answer(std::optional<model::PassedOnLook> look) { return Verdict{true, std::move(look)}; }

// Several of the layout's or the master's placeholders it could bind to,
// none more than the others: a read binds it to nothing, on the layout or
// the master.
Verdict bound_ambiguously(const Question& q) {
  if (!q.binding.ambiguous) return next_case();
  return answer(q.master != nullptr ? std::optional(look_of_no_binding(q.at, q.kind)) : std::nullopt);
}

// Bound by its idx to a placeholder shape the list leaves out: what that
// shape passes on to a placeholder of its kind.
Verdict bound_to_unlisted_shape(const Question& q) {
  if (const model::HeldPlaceholder* held = held_placeholder(q.layout, q.ref.idx)) {
    if (const model::PassedOnLook* look = look_of_kind(held->passedOnAs.looks(), q.kind)) return answer(*look);
  }
  return next_case();
}

// The layout's placeholder it binds to passes on a look of its own (not one
// of another kind on a master a design made, `other_kind_on_design`).
Verdict layout_passes_own(const Question& q) {
  if (q.own == nullptr || !q.passes_own(*q.own) || q.other_kind_on_design) return next_case();
  // A placeholder of another kind bound by idx shows what the read gave it.
  if (const model::PassedOnLook* look = look_of_kind(q.own->provenance->passedOnAs.looks(), q.kind)) {
    return answer(*look);
  }
  return answer(q.own->provenance->passedOn);
}

// Bound to no placeholder of the layout or the master. A read master gives
// what its text style of the kind passes on, as the reader worked it out; a
// master made here, the design's look.
Verdict bound_to_no_placeholder(const Question& q) {
  if (q.own != nullptr || q.parent != nullptr || q.master == nullptr) return next_case();
  if (const model::PassedOnLook* look = look_of_kind(q.master_styles.looks(), q.kind)) {
    return answer(under_layout_map(*look, q.master_styles.source.get(), std::nullopt, q.kind, q.at));
  }
  return answer(unbound_look(designed_text_style(q.at), q.at, *q.master, q.kind));
}

// The cases that follow, up to body_under_design, are those of a placeholder
// made here on a layout whose master has none of its kind: bound to no
// placeholder of the master.
bool master_has_none_of_kind(const Question& q) { return q.parent == nullptr && q.master != nullptr; }

// A placeholder made here of another kind, bound to it by idx, on a layout
// whose master has none of the slide placeholder's kind: what a read of the
// saved part gives it (that placeholder, with the colour the save states in
// it, and the master's text style of the slide placeholder's kind), where the
// master's source works that out.
Verdict made_here_of_other_kind(const Question& q) {
  if (!master_has_none_of_kind(q) || !q.of_other_kind || q.other_kind_on_design) return next_case();
  if (auto look = q.made_here(q.master_styles.source, q.own_ink())) return answer(std::move(look));
  return next_case();
}

// Asked for what every part passes on, a placeholder made here of its own
// kind shows what a read of its saved part gives it: the placeholder as
// the part states it, with the colour the save states in it, over the
// master's text style of its kind as the master's source works it out.
// The part states the size its slides show where a read would give them
// another (placeholders_as_saved).
Verdict made_here_as_saved(const Question& q) {
  if (!master_has_none_of_kind(q) || q.designed != DesignedParts::PassOnTheirLooks || q.own == nullptr ||
      q.of_other_kind || look_of_kind(q.master_styles.looks(), q.kind) == nullptr) {
    return next_case();
  }
  model::Placeholder saved = *q.own;
  if (!saved.fontSize) {
    if (const std::optional<double> shown = resolved_font_size(&q.layout, q.master, q.ref)) {
      saved.fontSize = size_to_state(q.deck, q.layout, q.kind, *shown);
    }
  }
  return answer(q.made_here(q.master_styles.source, q.own_ink(), &saved));
}

// Whether the theme of the layout's master is a built-in design.
bool under_design(const Question& q) { return theme_design(q.at.theme) != nullptr; }

// What parts no design made pass on (the colour a save states in the
// placeholder hangs on it), or a master no read worked out. A placeholder
// made here on a layout whose master has none of its kind:
// a date or footer or slide number of a read master shows what the
// master's other-text style passes on, through the layout's colour map, as
// does a title, subtitle, body or picture what the master's style of its
// kind passes on while the theme is the package's own (a design gives
// them its own ink). Its own placeholder is there (else it binds to none),
// and what the master's text style passes on comes from the master's source.
// Each with its own size and alignment.
Verdict made_here_over_master_style(const Question& q) {
  using K = model::PlaceholderKind;
  if (!master_has_none_of_kind(q)) return next_case();
  const bool styled_kind =
      (q.kind == K::Title || q.kind == K::Subtitle || q.kind == K::Body || q.kind == K::Picture) && !under_design(q);
  if (!is_other_text_kind(q.kind) && !styled_kind) return next_case();
  if (look_of_kind(q.master_styles.looks(), q.kind) != nullptr) {
    if (auto look = q.made_here(q.master_styles.source)) return answer(std::move(look));
  }
  return next_case();
}

// A body made here under a design, on a layout whose master has none of its
// kind, shows the master's body text style, its text colour through the
// colour map in force on the layout's slides, with its own size and
// alignment.
Verdict body_under_design(const Question& q) {
  if (!master_has_none_of_kind(q) || q.kind != model::PlaceholderKind::Body || !under_design(q)) return next_case();
  return answer(with_own_settings(
      unbound_look(designed_text_style(q.at), q.at, *q.master, q.kind), q.own));
}

// No placeholder of the master that passes on a look of its own, as
// `designed` has it: nothing passes on.
Verdict master_passes_none(const Question& q) {
  if (q.parent != nullptr && q.passes_own(*q.parent)) return next_case();
  return answer(std::nullopt);
}

// The master's placeholder passes on what its part's source works out: a
// placeholder made here on the layout shows what that source works out for
// it, with the colour the save states in it.
Verdict made_here_over_master_placeholder(const Question& q) {
  if (q.parent == nullptr || !passes_on_its_source_look(*q.parent)) return next_case();
  if (auto look = q.made_here(q.parent->provenance->passedOnAs.source, q.own_ink())) return answer(std::move(look));
  return next_case();
}

// What the master's placeholder passes on, through the layout's colour map
// (by its part's source, where its look is what that works out), with the
// size, alignment and anchor the layout's placeholder states itself. Asked
// only past master_passes_none: the master's placeholder is there and passes
// on a look of its own.
Verdict master_passes_on(const Question& q) {
  const model::PassedOnAs& as = q.parent->provenance->passedOnAs;
  const bool as_read = passes_on_its_source_look(*q.parent);
  return answer(with_own_settings(
      under_layout_map(*q.parent->provenance->passedOn, as_read ? as.source.get() : nullptr, as.index, q.kind, q.at),
      q.own));
}

// The cases of passed_on_look, tried in order: the first that answers says
// what passes on. The last always answers.
using PassedOnCase = Verdict (*)(const Question&);
constexpr PassedOnCase kPassedOnCases[] = {
    bound_ambiguously,                  // nothing, or what a master gives a placeholder bound to none
    bound_to_unlisted_shape,            // what the layout's unlisted shape passes on
    layout_passes_own,                  // what the layout's placeholder passes on
    bound_to_no_placeholder,            // the master's text style of the kind, or the design's look
    made_here_of_other_kind,            // on a master without the kind: a read of the saved part
    made_here_as_saved,                 // likewise, of its own kind, every part asked
    made_here_over_master_style,        // likewise, over the master's text style
    body_under_design,                  // likewise, a body: the master's body text style
    master_passes_none,                 // nothing
    made_here_over_master_placeholder,  // over the master's placeholder as its source works it out
    master_passes_on,                   // what the master's placeholder passes on
};

}  // namespace

std::optional<model::PassedOnLook> passed_on_look(const model::Deck& deck, const PlaceholderRef& ref,
                                                  DesignedParts designed) {
  if (!ref.kind) return std::nullopt;
  return passed_on_look(resolve_binding(deck, ref), designed);
}

std::optional<model::PassedOnLook> passed_on_look(const ResolvedBinding& at, DesignedParts designed) {
  if (!at.ref.kind || at.layout == nullptr) return std::nullopt;
  const Question question(at, designed);
  for (const PassedOnCase each : kPassedOnCases) {
    if (Verdict verdict = each(question); verdict.answers) return std::move(verdict.look);
  }
  return std::nullopt;
}

}  // namespace slides::document
