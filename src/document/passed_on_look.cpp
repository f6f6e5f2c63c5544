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
#include "pptx/markup/placeholder_shapes.h"
#include "pptx/read/run_props.h"
#include "pptx/read/text_box_looks.h"
#include "pptx/read/text_levels.h"
#include "pptx/read/text_style.h"

namespace slides::document {

model::ThemeColorRef text_color_ref(const model::Deck& deck, std::string_view layout_id) {
  return model::ThemeColorRef{effective_color_map(deck, layout_id, std::nullopt).tx1, {}, std::string("tx1")};
}

namespace {

// A placeholder that binds to nothing on its layout and master shows the first
// level of the master's text style of its kind over the designed look; as a
// package reads it, its size is that level's or the default size, whatever
// size the master's placeholders have.
model::PassedOnLook unbound_look(model::TextStyle designed, const model::Deck& deck, std::string_view layout_id,
                                 const model::Master& master, model::PlaceholderKind kind) {
  model::PassedOnLook look;
  look.style = std::move(designed);
  look.style.bold.reset();
  look.style.italic.reset();
  look.style.caps.reset();
  look.style.fontSize = pptx::kDefaultFontSize;
  // Its colour is the level's, else the text colour tx1 that the master's
  // text styles name, through the colour map in force on the layout's slides.
  const model::Theme& theme = catalogue::theme_of(deck, &master);
  const model::ThemeColorRef text = text_color_ref(deck, layout_id);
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
                ? pptx::mapped_ref(*styled->style.colorTheme, effective_color_map(deck, layout_id, std::nullopt))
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
model::PassedOnLook look_of_no_binding(const model::Deck& deck, const model::Master& master, model::PlaceholderKind kind) {
  model::PassedOnLook look;
  look.style = pptx::unstated_text_style(catalogue::theme_of(deck, &master), master_color_map(deck, &master),
                                         kind == model::PlaceholderKind::Title);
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
                                     const model::Deck& deck, const model::Layout& layout,
                                     const model::Master& master) {
  const model::ColorMapping map = effective_color_map(deck, layout.id, std::nullopt);
  if (map == master_color_map(deck, &master)) return look;
  if (source != nullptr) return source->on_layout_map(index, kind, map);
  if (look.style.colorTheme && look.style.colorTheme->scheme) {
    follow_theme_color(look.style.color, look.style.colorTheme, catalogue::theme_of(deck, &master), map);
  }
  return look;
}

}  // namespace

std::optional<model::PassedOnLook> passed_on_look(const model::Deck& deck, const PlaceholderRef& ref,
                                                  LooksFrom from) {
  if (!ref.kind) return std::nullopt;
  const auto passes_own = [from](const model::Placeholder& placeholder) {
    return placeholder.provenance->passedOn &&
           (from == LooksFrom::EveryPart || !placeholder.provenance->fromDesign);
  };
  const model::Layout* layout = find_layout(deck, ref.layoutId);
  if (layout == nullptr) return std::nullopt;
  const model::Master* master = catalogue::master_of_layout(deck, *layout);
  const model::PartsBinding<model::Placeholder> binding = parts_binding(layout, master, ref.idx, *ref.kind);
  // What the master's text styles pass on as the reader worked it out; none
  // from a master a design made, asked for what parts no design made pass on.
  static const model::TextStyleLooks no_styles;
  const model::TextStyleLooks& master_styles =
      master != nullptr && (from == LooksFrom::EveryPart || !master_made_by_design(*master))
          ? master->provenance->textStyleLooks
          : no_styles;
  // Several of the layout's or the master's placeholders it could bind to,
  // none more than the others: a read binds it to nothing, on the layout or
  // the master.
  if (binding.ambiguous) {
    return master != nullptr ? std::optional(look_of_no_binding(deck, *master, *ref.kind)) : std::nullopt;
  }
  // Bound by its idx to a placeholder shape the list leaves out: what that
  // shape passes on to a placeholder of its kind.
  if (const model::HeldPlaceholder* held = held_placeholder(deck, ref.layoutId, ref.idx)) {
    if (const model::PassedOnLook* look = look_of_kind(held->passedOnAs.looks(), *ref.kind)) return *look;
  }
  const model::Placeholder* own = binding.layout;
  // A placeholder of another kind bound by idx to a design's placeholder on
  // a master a design made takes the design's look of its kind, as the saved
  // slide states it.
  const bool other_kind_on_design = own != nullptr && own->kind != ref.kind && own->provenance->fromDesign &&
                                    master != nullptr && master_made_by_design(*master);
  if (own != nullptr && passes_own(*own) && !other_kind_on_design) {
    // A placeholder of another kind bound by idx shows what the read gave it.
    if (const model::PassedOnLook* look = look_of_kind(own->provenance->passedOnAs.looks(), *ref.kind)) return *look;
    return own->provenance->passedOn;
  }
  const model::Placeholder* parent = binding.master;
  // Bound by idx to a layout placeholder of another kind than its own.
  const bool of_other_kind = own != nullptr && own->kind && own->kind != ref.kind;
  // A placeholder made here on a layout of a read master: what the reader
  // works out for it, as its saved part states it (`saved`, else as it is),
  // over the master's placeholders and text styles as the source given works
  // them out (that of the master placeholder it binds to, where that passes
  // on what the source works out, or of the master's text styles).
  const auto made_here = [&](const std::shared_ptr<const model::KindLooksSource>& source,
                             const std::optional<catalogue::DesignInk>& ink = std::nullopt,
                             const model::Placeholder* saved = nullptr) -> std::optional<model::PassedOnLook> {
    if (own == nullptr || !source) return std::nullopt;
    return source->made_look(saved != nullptr ? *saved : *own, *ref.kind,
                             effective_color_map(deck, layout->id, std::nullopt), ink);
  };
  // The colour the save states in the layout's placeholder it binds to,
  // where no package gave it that placeholder. Asked for what parts no design
  // made pass on, only in one of another kind than the reference's: the
  // colour stated in one of its kind hangs on that answer.
  const auto own_ink = [&]() -> std::optional<catalogue::DesignInk> {
    if (own == nullptr || pptx::markup::package_look(*own) != nullptr) return std::nullopt;
    if (from != LooksFrom::EveryPart && !of_other_kind) return std::nullopt;
    return made_layout_placeholder_ink(deck, *layout, *own);
  };
  if (own == nullptr && parent == nullptr && master != nullptr) {
    // A read master gives what its text style of the kind passes on, as the
    // reader worked it out; a master made here, the design's look.
    if (const model::PassedOnLook* look = look_of_kind(master_styles.looks(), *ref.kind)) {
      return under_layout_map(*look, master_styles.source.get(), std::nullopt, *ref.kind, deck, *layout, *master);
    }
    return unbound_look(designed_text_style(deck, ref), deck, ref.layoutId, *master, *ref.kind);
  }
  if (parent == nullptr && master != nullptr) {
    // A placeholder made here of another kind, bound to it by idx, on a
    // layout whose master has none of the slide placeholder's kind: what a
    // read of the saved part gives it (that placeholder, with the colour the
    // save states in it, and the master's text style of the slide
    // placeholder's kind).
    if (of_other_kind && !other_kind_on_design) {
      if (auto look = made_here(master_styles.source, own_ink())) return look;
    }
    // Asked for what every part passes on, a placeholder made here of its own
    // kind shows what a read of its saved part gives it: the placeholder as
    // the part states it, with the colour the save states in it, over the
    // master's text style of its kind as the master's source works it out.
    // The part states the size its slides show where a read would give them
    // another (placeholders_as_saved).
    if (from == LooksFrom::EveryPart && own != nullptr && !of_other_kind &&
        look_of_kind(master_styles.looks(), *ref.kind) != nullptr) {
      model::Placeholder saved = *own;
      if (!saved.fontSize) {
        if (const std::optional<double> shown = resolved_font_size(layout, master, ref)) {
          saved.fontSize = size_to_state(deck, *layout, *ref.kind, *shown);
        }
      }
      return made_here(master_styles.source, own_ink(), &saved);
    }
    // What parts no design made pass on (the colour a save states in the
    // placeholder hangs on it), or a master no read worked out. A placeholder
    // made here on a layout whose master has none of its kind:
    // a date or footer or slide number of a read master shows what the
    // master's other-text style passes on, through the layout's colour map, as
    // does a title, subtitle, body or picture what the master's style of its
    // kind passes on while the theme is the package's own (a design gives
    // them its own ink); a body under a design shows the master's body text
    // style, its text colour through the colour map in force on the layout's
    // slides. Each with its own size and alignment.
    using K = model::PlaceholderKind;
    const bool styled_kind =
        (*ref.kind == K::Title || *ref.kind == K::Subtitle || *ref.kind == K::Body || *ref.kind == K::Picture) &&
        theme_design(catalogue::theme_of(deck, master)) == nullptr;
    if (is_other_text_kind(*ref.kind) || styled_kind) {
      // Its own placeholder is there (else it binds to none), and what the
      // master's text style passes on comes from the master's source.
      if (look_of_kind(master_styles.looks(), *ref.kind) != nullptr) {
        if (auto look = made_here(master_styles.source)) return look;
      }
    } else if (*ref.kind == model::PlaceholderKind::Body) {
      return with_own_settings(unbound_look(designed_text_style(deck, ref), deck, ref.layoutId, *master, *ref.kind),
                               own);
    }
  }
  if (parent == nullptr || !passes_own(*parent)) return std::nullopt;
  const model::PassedOnAs& as = parent->provenance->passedOnAs;
  const bool as_read = passes_on_as_read(*parent);
  if (as_read) {
    if (auto look = made_here(as.source, own_ink())) return look;
  }
  // The master's placeholder's source, where its look is what that works out.
  return with_own_settings(under_layout_map(*parent->provenance->passedOn, as_read ? as.source.get() : nullptr,
                                            as.index, *ref.kind, deck, *layout, *master),
                           own);
}

}  // namespace slides::document
