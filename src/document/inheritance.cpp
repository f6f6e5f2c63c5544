#include "document/inheritance.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <tuple>

#include "catalogue/background_styles.h"
#include "catalogue/color_maps.h"
#include "catalogue/theme_layouts.h"
#include "document/designed_parts.h"
#include "document/level_looks.h"
#include "document/paragraph_formats.h"
#include "document/shared.h"
#include "document/text_runs.h"
#include "drawingml/color_map.h"
#include "model/chart_defaults.h"
#include "model/deck_lookups.h"
#include "model/placeholder_binding.h"
#include "pptx/markup/placeholder_shapes.h"
#include "pptx/read/body_props.h"
#include "pptx/read/placeholder_element.h"
#include "pptx/read/placeholders.h"
#include "pptx/read/run_props.h"
#include "pptx/read/shape_text_defaults.h"
#include "pptx/read/text_box_looks.h"
#include "pptx/read/text_levels.h"
#include "pptx/read/text_style.h"

namespace slides::document {

namespace {

// Whether a colour map maps the scheme name: bg1, tx1, bg2 or tx2.
bool is_mapped_scheme(std::string_view scheme) {
  return scheme == "bg1" || scheme == "tx1" || scheme == "bg2" || scheme == "tx2";
}

}  // namespace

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
  if (kind == model::PlaceholderKind::Subtitle) {
    for (const model::Placeholder& p : master.placeholders) {
      if (p.kind == model::PlaceholderKind::Body) return p.fontSize;
    }
  }
  return std::nullopt;
}

std::optional<double> resolved_font_size(const model::Layout* layout, const model::Master* master,
                                         const PlaceholderRef& ref) {
  if (layout == nullptr) return std::nullopt;
  const model::Placeholder* own = layout_placeholder_of(*layout, ref.idx, *ref.kind);
  if (own != nullptr && own->fontSize) return own->fontSize;
  return master != nullptr ? master_font_size(*master, *ref.kind) : std::nullopt;
}

// The theme colour a layout with its own mapping gives the kind's design
// entry, when it re-maps it and the slot it lands on has a colour.
std::optional<model::ThemeColorRef> remapped_kind_ref(const model::Theme& theme, const model::ColorMapping& layout_map,
                                                      const model::ColorMapping& master_map,
                                                      model::PlaceholderKind kind) {
  auto ink = catalogue::design_master_ink(theme.id, kind);
  if (!ink) return std::nullopt;
  const auto* ref = std::get_if<model::ThemeColorRef>(&*ink);
  if (ref == nullptr) return std::nullopt;
  for (std::string_view scheme : {"bg1", "tx1", "bg2", "tx2"}) {
    if (model::map_color_mapping_slot(master_map, scheme) != ref->slot) continue;
    model::ThemeColorRef remapped = *ref;
    remapped.slot = model::map_color_mapping_slot(layout_map, scheme);
    remapped.scheme.reset();
    if (!pptx::resolve_theme_color_ref(remapped, theme.colors)) return std::nullopt;
    return remapped;
  }
  return std::nullopt;
}

// A slot name stands for the theme colour of that slot, named by the scheme
// name the map gives it where it gives one (tx1 for dk1 under the usual map),
// as the master's text styles name it; any other text is a colour.
catalogue::DesignInk slot_or_text_ink(const model::Theme& theme, const model::ColorMapping& map, std::string_view text) {
  if (!drawingml::theme_color_by_slot(theme.colors, text)) return std::string(text);
  model::ThemeColorRef ref{std::string(text), {}, std::nullopt};
  for (std::string_view scheme : {"tx1", "bg1", "tx2", "bg2"}) {
    if (model::map_color_mapping_slot(map, scheme) == text) {
      ref.scheme = std::string(scheme);
      break;
    }
  }
  return ref;
}

// The ink the theme's design gives a placeholder, as the list style states
// it: the title look of a title layout, the text colours of the master's
// background style, the design's place for the layout placeholder, the
// design's entry re-mapped by a layout's own colour map, else the design's
// default. Without a layout, only what the master gives (the text colours of
// the background style, the default).
std::optional<catalogue::DesignInk> stated_design_ink(const model::Deck& deck, const model::Theme& theme,
                                                      const model::Layout* layout, const model::Master* master,
                                                      const PlaceholderRef& ref, bool title,
                                                      const catalogue::DesignVariant* design) {
  if (const catalogue::TitleSlideLook* look = design_title_look(theme, layout)) {
    return std::string(title ? look->title_color : look->body_color);
  }
  if (master != nullptr) {
    if (auto column = catalogue::background_column(master->backgroundStyle)) {
      const catalogue::TextColors& pair = design->text_colors[*column];
      return slot_or_text_ink(theme, master_color_map(deck, master), title ? pair.title : pair.body);
    }
  }
  if (ref.kind && layout != nullptr) {
    if (auto ink = catalogue::theme_design_place(theme.id, *layout, ref.idx, *ref.kind)) {
      // The place's theme colour as the session resolves it: by its slot.
      if (auto* place_ref = std::get_if<model::ThemeColorRef>(&*ink)) place_ref->scheme.reset();
      if (catalogue::design_place_color(theme, *layout, ref.idx, *ref.kind)) return ink;
    }
    if (layout->colorMap) {
      const model::ColorMapping master_map = master_color_map(deck, master);
      if (!(*layout->colorMap == master_map)) {
        if (auto remapped = remapped_kind_ref(theme, *layout->colorMap, master_map, *ref.kind)) return *remapped;
      }
    }
  }
  // The design's default text colour is what the master's text styles give:
  // the text colour tx1 of the master's map, where it is that colour.
  const std::string_view color = title ? design->title_color : design->body_color;
  if (master != nullptr) {
    const model::ThemeColorRef text{master_color_map(deck, master).tx1, {}, std::string("tx1")};
    if (pptx::resolve_theme_color_ref(text, theme.colors) == color) return text;
  }
  return std::string(color);
}

// A designed ink naming a theme colour by its scheme name (tx1, bg1, ...)
// reads, on a layout's slides, through the colour map in force there, which a
// layout with a map of its own changes: the list style states the scheme name.
std::optional<catalogue::DesignInk> through_layout_map(std::optional<catalogue::DesignInk> ink,
                                                       const model::Deck& deck, const model::Theme& theme,
                                                       const model::Layout& layout, const model::Master* master) {
  auto* link = ink ? std::get_if<model::ThemeColorRef>(&*ink) : nullptr;
  const bool mapped = link != nullptr && link->scheme && is_mapped_scheme(*link->scheme);
  if (!mapped || master == nullptr) return ink;
  const model::ColorMapping slide_map = effective_color_map(deck, layout.id, std::nullopt);
  if (slide_map == master_color_map(deck, master)) return ink;
  model::ThemeColorRef remapped = *link;
  remapped.slot = model::map_color_mapping_slot(slide_map, *link->scheme);
  if (!pptx::resolve_theme_color_ref(remapped, theme.colors)) return ink;
  return remapped;
}

// The ink the theme's design gives a placeholder on a layout's slides; none
// for a theme that is no built-in design. A placeholder its layout does not
// hold binds to the master's, so only what the master gives applies to it.
std::optional<catalogue::DesignInk> designed_ink(const model::Deck& deck, const model::Theme& theme,
                                                 const model::Layout* layout, const model::Master* master,
                                                 const PlaceholderRef& ref, bool title) {
  const catalogue::DesignVariant* design = theme_design(theme);
  if (design == nullptr) return std::nullopt;
  if (layout == nullptr) return stated_design_ink(deck, theme, nullptr, master, ref, title, design);
  const bool held = !ref.kind || layout_placeholder_of(*layout, ref.idx, *ref.kind) != nullptr;
  return through_layout_map(stated_design_ink(deck, theme, held ? layout : nullptr, master, ref, title, design), deck,
                            theme, *layout, master);
}

std::string ink_color(const model::Theme& theme, const catalogue::DesignInk& ink) {
  if (const auto* text = std::get_if<std::string>(&ink)) return *text;
  const auto& ref = std::get<model::ThemeColorRef>(ink);
  return pptx::resolve_theme_color_ref(ref, theme.colors).value_or(ref.slot);
}

// The placeholder shape of the layout's part, left out of the list, that
// holds the idx; none when the list holds it or no such shape does.
const model::HeldPlaceholder* held_unlisted(const model::Layout& layout, uint32_t idx) {
  if (std::any_of(layout.placeholders.begin(), layout.placeholders.end(),
                  [&](const model::Placeholder& p) { return p.idx == idx; })) {
    return nullptr;
  }
  for (const model::HeldPlaceholder& held : layout.provenance->held) {
    if (held.idx == idx) return &held;
  }
  return nullptr;
}

}  // namespace

namespace {

// The idx a read binds a slide placeholder by: none for one without.
std::optional<uint32_t> own_idx_of(uint32_t idx) {
  return idx == 0 || idx == kNoIdx ? std::nullopt : std::optional<uint32_t>(idx);
}

// What a placeholder of (idx, kind) binds to on the layout's and the
// master's lists (either may be null), as a read binds it
// (model::bind_on_parts). A placeholder shape the layout's list leaves out
// that holds the idx binds it on the layout, as a read does: the layout's
// list then binds none.
model::PartsBinding<model::Placeholder> parts_binding(const model::Layout* layout, const model::Master* master,
                                                      uint32_t idx, model::PlaceholderKind kind) {
  const std::optional<uint32_t> own_idx = own_idx_of(idx);
  const bool held = layout != nullptr && own_idx && held_unlisted(*layout, *own_idx) != nullptr;
  return model::bind_on_parts(
      layout != nullptr && !held ? &layout->placeholders : nullptr, master != nullptr ? &master->placeholders : nullptr,
      own_idx, [](const model::Placeholder& p) { return p.idx == 0 ? std::nullopt : std::optional<uint32_t>(p.idx); },
      [&](const model::Placeholder& p) { return p.kind == kind; });
}

}  // namespace

const model::Placeholder* layout_placeholder_of(const model::Layout& layout, uint32_t idx, model::PlaceholderKind kind) {
  return parts_binding(&layout, nullptr, idx, kind).layout;
}

const model::Placeholder* master_placeholder_of_kind(const model::Master& master, model::PlaceholderKind kind) {
  return parts_binding(nullptr, &master, 0, kind).master;
}

const std::vector<model::LevelStyle>& master_text_style_of(const model::Master& master, model::PlaceholderKind kind) {
  const model::MasterTextStyles& styles = master.textStyles;
  return pptx::master_style_named(pptx::master_style_of(kind), styles.title, styles.body, styles.other);
}

LevelLists binding_level_lists(const model::Deck& deck, const PlaceholderRef& ref) {
  const model::Layout* layout = ref.kind ? find_layout(deck, ref.layoutId) : nullptr;
  if (layout == nullptr) return {};
  const model::Master* master = model::master_of_layout(deck, *layout);
  const model::PartsBinding<model::Placeholder> binding = parts_binding(layout, master, ref.idx, *ref.kind);
  if (binding.ambiguous) return {};
  const model::Placeholder* own = binding.layout;
  const model::HeldPlaceholder* held = own == nullptr ? held_placeholder(deck, ref.layoutId, ref.idx) : nullptr;
  const model::Placeholder* parent = binding.master;
  return {own != nullptr ? &own->levels : held != nullptr ? &held->levels : nullptr,
          parent != nullptr ? &parent->levels : nullptr,
          master != nullptr ? &master_text_style_of(*master, *ref.kind) : nullptr};
}

namespace {

// The text colour tx1 that the master's text styles name, through the colour
// map in force on the layout's slides.
model::ThemeColorRef text_color_ref(const model::Deck& deck, std::string_view layout_id) {
  return model::ThemeColorRef{effective_color_map(deck, layout_id, std::nullopt).tx1, {}, std::string("tx1")};
}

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
  const model::Theme& theme = model::theme_of(deck, &master);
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

model::TextStyle designed_text_style(const model::Deck& deck, const PlaceholderRef& ref);

// A placeholder whose master holds several of its kind, none of them the one
// it binds to, inherits nothing: the theme's font, the default size and the
// text colour of the master's colour map.
model::PassedOnLook look_of_no_binding(const model::Deck& deck, const model::Master& master, model::PlaceholderKind kind) {
  model::PassedOnLook look;
  look.style = pptx::unstated_text_style(model::theme_of(deck, &master), master_color_map(deck, &master),
                                         kind == model::PlaceholderKind::Title);
  return look;
}

}  // namespace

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

namespace {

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
    follow_theme_color(look.style.color, look.style.colorTheme, model::theme_of(deck, &master), map);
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
  const model::Master* master = model::master_of_layout(deck, *layout);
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
        theme_design(model::theme_of(deck, master)) == nullptr;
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

std::optional<TextInk> slide_binding_ink(const model::Deck& deck, const PlaceholderRef& ref, std::string_view shown,
                                         const model::ColorMapping& slide_map) {
  const model::Layout* layout = find_layout(deck, ref.layoutId);
  if (layout == nullptr) return std::nullopt;
  const model::Theme& theme = model::theme_of(deck, model::master_of_layout(deck, *layout));
  const std::optional<model::PassedOnLook> passed = passed_on_look(deck, ref);
  model::ThemeColorRef link;
  if (!passed) {
    // Nothing passes a look on: the text shows the text colour tx1 through
    // the colour map in force, as a read of the slide gives it.
    link = text_color_ref(deck, ref.layoutId);
    if (shown != pptx::resolve_theme_color_ref(link, theme.colors)) return std::nullopt;
  } else {
    if (!passed->style.colorTheme || shown != passed->style.color) return std::nullopt;
    link = *passed->style.colorTheme;
  }
  return slide_mapped_ink(link, theme, slide_map);
}

TextInk inherited_ink(const model::Deck& deck, const PlaceholderRef& ref, const model::TextStyle& resolved,
                      const std::optional<model::ColorMapping>& slide_map) {
  if (slide_map) {
    if (std::optional<TextInk> ink = slide_binding_ink(deck, ref, resolved.color, *slide_map)) return std::move(*ink);
  }
  return TextInk{resolved.color, resolved.colorTheme};
}

void follow_slide_color_map(model::TextElement& element, const model::Deck& deck, std::string_view layout_id,
                            const std::optional<model::ColorMapping>& slide_map) {
  // A colour the text states by value is its own, whatever colour its
  // binding shows under the slide's map: it keeps it.
  if (!slide_map || !element.placeholder || std::as_const(element.provenance)->themeLooks.colorStated) return;
  const PlaceholderRef ref{layout_id, element.placeholderIdx.value_or(0), element.placeholder};
  if (std::optional<TextInk> ink = slide_binding_ink(deck, ref, element.style.color, *slide_map)) {
    const model::TextStyle before = element.style;
    element.style.color = std::move(ink->color);
    element.style.colorTheme = std::move(ink->colorTheme);
    // An empty one's paragraph end now states that colour in a save.
    pin_recoloured_paragraph_end(element, before, deck, ref);
  }
}

namespace {

// Every body property, a default where the body holds none.
struct BodyValues {
  std::array<int64_t, 4> insets{pptx::kDefaultInsetLeft, pptx::kDefaultInsetTop, pptx::kDefaultInsetRight,
                                pptx::kDefaultInsetBottom};
  uint8_t columnCount = 1;
  int64_t columnSpacing = 0;
  model::TextVertical vertical = model::TextVertical::Horz;
  model::TextAutofit autofit = model::TextAutofit::None;
  uint32_t fontScale = pptx::kDefaultFontScale;
  uint32_t lineSpacingReduction = 0;
  bool wrap = true;
};

BodyValues body_values(const std::optional<model::TextBody>& body) {
  BodyValues out;
  if (!body) return out;
  if (body->insets) out.insets = {body->insets->left, body->insets->top, body->insets->right, body->insets->bottom};
  if (body->columns) {
    out.columnCount = body->columns->count;
    out.columnSpacing = body->columns->spacing;
  }
  out.vertical = body->vertical.value_or(out.vertical);
  out.autofit = body->autofit.value_or(out.autofit);
  out.fontScale = body->fontScale.value_or(out.fontScale);
  out.lineSpacingReduction = body->lineSpacingReduction.value_or(out.lineSpacingReduction);
  out.wrap = body->wrap.value_or(out.wrap);
  return out;
}

// Each property its markup states (by its record) stays; each other is what
// the new binding gives, as a read of its part on that binding takes it.
std::optional<model::TextBody> rebased_by_record(const std::optional<model::TextBody>& own,
                                                 const std::optional<model::TextBody>& now,
                                                 const model::StatedLooks& stated) {
  using L = model::StatedLook;
  const BodyValues mine = body_values(own);
  BodyValues out = body_values(now);
  const L edges[] = {L::InsetLeft, L::InsetTop, L::InsetRight, L::InsetBottom};
  for (size_t i = 0; i < out.insets.size(); ++i) {
    if (stated.has(edges[i])) out.insets[i] = mine.insets[i];
  }
  if (stated.has(L::ColumnCount)) out.columnCount = mine.columnCount;
  if (stated.has(L::ColumnSpacing)) out.columnSpacing = mine.columnSpacing;
  if (stated.has(L::Vertical)) out.vertical = mine.vertical;
  if (stated.has(L::Wrap)) out.wrap = mine.wrap;
  // The autofit carries its scales.
  if (stated.has(L::Autofit)) {
    out.autofit = mine.autofit;
    out.fontScale = mine.fontScale;
    out.lineSpacingReduction = mine.lineSpacingReduction;
  }
  return pptx::normalize_text_body(out.insets[0], out.insets[1], out.insets[2], out.insets[3], out.columnCount,
                                   out.columnSpacing, out.vertical, out.autofit, out.fontScale,
                                   out.lineSpacingReduction, out.wrap);
}

}  // namespace

std::optional<model::TextBody> rebased_body(const std::optional<model::TextBody>& own,
                                            const std::optional<model::PassedOnLook>& was,
                                            const std::optional<model::PassedOnLook>& now,
                                            const model::StatedLooks& stated) {
  if (!was || !now) return own;
  if (stated.frameKnown) return rebased_by_record(own, now->body, stated);
  // Without a record, a property equal to the old binding's is taken for one
  // it passed on.
  const model::TextBody mine = own.value_or(model::TextBody{});
  const model::TextBody old_body = was->body.value_or(model::TextBody{});
  const model::TextBody new_body = now->body.value_or(model::TextBody{});
  model::TextBody out;
  const auto follow = [&](auto model::TextBody::*field) {
    out.*field = mine.*field == old_body.*field ? new_body.*field : mine.*field;
  };
  follow(&model::TextBody::insets);
  follow(&model::TextBody::columns);
  follow(&model::TextBody::vertical);
  follow(&model::TextBody::autofit);
  follow(&model::TextBody::wrap);
  follow(&model::TextBody::fontScale);
  follow(&model::TextBody::lineSpacingReduction);
  if (out == model::TextBody{}) return std::nullopt;
  return out;
}

void rebase_visual(model::TextElement& element, const std::optional<model::PassedOnLook>& was,
                   const std::optional<model::PassedOnLook>& now, const model::StatedLooks& stated) {
  // Nothing passed on shows as nothing: an element without geometry or fill
  // shows what the new binding passes on, as a read of its part gives it.
  const std::optional<model::PlaceholderVisual> shown = model::visual_of(element);
  // Without a record, geometry and fill equal to the old binding's are taken
  // for what it passed on.
  const bool shows_was =
      stated.frameKnown ? !stated.has(model::StatedLook::Drawn) : (was && was->drawn ? shown == was->drawn : !shown);
  if (!shows_was || (!shown && !(now && now->drawn))) return;
  model::show_visual(element, now && now->drawn ? *now->drawn : model::PlaceholderVisual{});
}

const catalogue::DesignVariant* theme_design(const model::Theme& theme) {
  return catalogue::theme_design_variant(theme.id, theme.variant);
}

std::optional<model::ColorMapping> layout_own_color_map(const model::Deck& deck, const model::Layout& layout) {
  model::ColorMapping own = layout.colorMap ? *layout.colorMap : catalogue::layout_inherited_color_map(deck, layout);
  if (own == master_color_map(deck, model::master_of_layout(deck, layout))) return std::nullopt;
  return own;
}

const model::HeldPlaceholder* held_placeholder(const model::Deck& deck, std::string_view layout_id, uint32_t idx) {
  const model::Layout* layout = find_layout(deck, layout_id);
  if (layout == nullptr || idx == 0 || idx == kNoIdx) return nullptr;
  return held_unlisted(*layout, idx);
}

ReadPlacement read_placement(const model::Deck& deck, std::string_view layout_id, uint32_t idx,
                             model::PlaceholderKind kind) {
  const model::Layout* layout = find_layout(deck, layout_id);
  if (layout == nullptr) return {};
  const std::optional<uint32_t> own_idx = own_idx_of(idx);
  if (own_idx) {
    if (const model::HeldPlaceholder* held = held_unlisted(*layout, *own_idx)) {
      return {held->transform.has_value(), false, held->transform, true};
    }
  }
  const model::PartsBinding<model::Placeholder> binding =
      parts_binding(layout, model::master_of_layout(deck, *layout), idx, kind);
  if (binding.ambiguous) return {false, true};
  const std::array<const model::Placeholder*, 2> bound{binding.layout, binding.master};
  if (std::optional<model::Transform> box = pptx::first_stated(bound, &model::Placeholder::transform)) {
    return {true, false, std::move(box)};
  }
  return {};
}

namespace {

// Whether a text shows a preset geometry of its own in the file: it is bound
// to no placeholder, or its binding passes on another geometry or fill.
bool own_visual(const model::Deck& deck, std::string_view layout_id, const model::TextElement& text) {
  if (text.preset.empty() || text.textRect) return false;
  const std::optional<model::PlaceholderVisual> own = model::visual_of(text);
  if (!own) return false;
  if (!text.placeholder) return true;
  const std::optional<model::PassedOnLook> look =
      passed_on_look(deck, PlaceholderRef{layout_id, text.placeholderIdx.value_or(0), text.placeholder});
  return !look || !look->drawn || !(*own == *look->drawn);
}

}  // namespace

void own_layout_outline(const model::Deck& deck, std::string_view layout_id, model::Element& element) {
  const auto* text = std::get_if<model::TextElement>(&element);
  if (text != nullptr && own_visual(deck, layout_id, *text)) refit_preset_outline(element);
}

void own_layout_outlines(const model::Deck& deck, model::Slide& slide) {
  for (model::Element& element : slide.elements) own_layout_outline(deck, slide.layoutId, element);
}

void own_unpassed_boxes(const model::Deck& deck, model::Slide& slide) {
  own_layout_outlines(deck, slide);
  for (model::Element& element : slide.elements) {
    auto* text = std::get_if<model::TextElement>(&element);
    if (text == nullptr || !text->placeholder || !text->inherited) continue;
    const ReadPlacement placement =
        read_placement(deck, slide.layoutId, text->placeholderIdx.value_or(0), *text->placeholder);
    if (placement.at != text->transform) text->inherited = false;
  }
}

namespace {

// The box a placeholder of the kind inherits, placed as `placement` says.
std::optional<model::Transform> inherited_box(const model::Deck& deck, std::string_view layout_id,
                                              model::PlaceholderKind kind, const ReadPlacement& placement) {
  if (!placement.unlisted || placement.at) return placement.at;
  // A placeholder shape the list leaves out without a box of its own: the
  // master's placeholder of the kind gives the box, as a read takes it.
  const model::Master* master = model::master_of_layout_id(deck, layout_id);
  const model::Placeholder* inherited = master != nullptr ? master_placeholder_of_kind(*master, kind) : nullptr;
  return inherited != nullptr ? inherited->transform : std::nullopt;
}

}  // namespace

std::optional<model::Transform> inherited_placeholder_box(const model::Deck& deck, std::string_view layout_id,
                                                          uint32_t idx, model::PlaceholderKind kind) {
  return inherited_box(deck, layout_id, kind, read_placement(deck, layout_id, idx, kind));
}

std::pair<model::ParagraphAlign, model::TextAnchor> inherited_placeholder_look(const model::Deck& deck,
                                                                               const PlaceholderRef& ref) {
  if (auto passed = passed_on_look(deck, ref)) return {passed->align, passed->anchor};
  const model::Layout* layout = find_layout(deck, ref.layoutId);
  if (!ref.kind || layout == nullptr) return {model::ParagraphAlign::Left, model::TextAnchor::Top};
  // Parts whose looks no read worked out: what the reader passes on from the
  // placeholders bound to and the master's text style of the kind.
  const model::Master* master = model::master_of_layout(deck, *layout);
  const model::PartsBinding<model::Placeholder> binding = parts_binding(layout, master, ref.idx, *ref.kind);
  const std::array<const model::Placeholder*, 2> bound{binding.layout, binding.master};
  std::optional<model::ParagraphAlign> style_align;
  if (master != nullptr && !binding.ambiguous) {
    if (const std::optional<model::LevelStyle> first = first_level_style(master_text_style_of(*master, *ref.kind))) {
      style_align = first->align;
    }
  }
  return pptx::passed_on_settings(bound, &model::Placeholder::align, &model::Placeholder::anchor, style_align);
}

std::string inherited_placeholder_string(const model::Deck& deck, std::string_view layout_id, uint32_t idx,
                                         model::PlaceholderKind kind) {
  // The model keeps no own text colour of placeholders, so every path ends in
  // the resolved text style.
  static_cast<void>(kNoIdx);
  return resolve_text_style(deck, PlaceholderRef{layout_id, idx, kind}).color;
}

std::string inherited_placeholder_font(const model::Deck& deck, std::string_view layout_id, uint32_t idx,
                                       model::PlaceholderKind kind) {
  return resolve_text_style(deck, PlaceholderRef{layout_id, idx, kind}).fontFamily;
}

std::optional<model::LevelStyle> first_level_style(const std::vector<model::LevelStyle>& levels) {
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
  if (placeholder.kind != K::Subtitle || placeholder.fontSize) return;
  // What its slides show past the layout, where the master has no subtitle
  // of a size.
  const model::Placeholder* own_kind = master_placeholder_of_kind(master, K::Subtitle);
  if (own_kind == nullptr || !own_kind->fontSize) placeholder.fontSize = master_font_size(master, K::Subtitle);
}

void fill_layout_placeholder_look(model::Placeholder& placeholder, const model::Master& master) {
  if (!placeholder.kind) return;
  if (const model::Placeholder* parent = master_placeholder_of_kind(master, *placeholder.kind)) {
    if (!placeholder.fontSize) placeholder.fontSize = parent->fontSize;
    if (!placeholder.align) placeholder.align = parent->align;
  }
  fill_master_text_look(placeholder, master);
  fill_unbound_subtitle_size(placeholder, master);
}

std::optional<catalogue::DesignInk> designed_master_placeholder_ink(const model::Deck& deck, const model::Master& master,
                                                                    model::PlaceholderKind kind) {
  return designed_ink(deck, model::theme_of(deck, &master), nullptr, &master, PlaceholderRef{{}, 0, kind},
                      kind == model::PlaceholderKind::Title);
}

std::optional<catalogue::DesignInk> designed_placeholder_ink(const model::Deck& deck, const model::Layout& layout,
                                                             uint32_t idx, model::PlaceholderKind kind) {
  const model::Master* master = model::master_of_layout(deck, layout);
  if (master == nullptr && !deck.masters.empty()) master = &deck.masters.front();
  return designed_ink(deck, model::theme_of(deck, master), &layout, master, PlaceholderRef{layout.id, idx, kind},
                      kind == model::PlaceholderKind::Title);
}

std::string text_box_color(const model::Deck& deck, std::string_view layout_id,
                           const std::optional<model::ColorMapping>& slide_map) {
  return text_box_style(deck, layout_id, slide_map).color;
}

model::TextStyle text_box_look(const model::Deck& deck, const model::Theme& theme, const model::ColorMapping& map) {
  return pptx::text_box_looks_of(*deck.provenance).look(theme, map);
}

model::TextStyle text_box_style(const model::Deck& deck, std::string_view layout_id,
                                const std::optional<model::ColorMapping>& slide_map) {
  const model::Layout* layout = find_layout(deck, layout_id);
  const model::Master* master = layout != nullptr ? model::master_of_layout(deck, *layout) : nullptr;
  if (master == nullptr && !deck.masters.empty()) master = &deck.masters.front();
  const model::ColorMapping map = slide_map || layout != nullptr ? effective_color_map(deck, layout_id, slide_map)
                                                                 : master_color_map(deck, master);
  return text_box_look(deck, model::theme_of(deck, master), map);
}

model::TextStyle text_box_style(const model::Deck& deck, const model::Slide& slide) {
  return text_box_style(deck, slide.layoutId, slide.colorMap);
}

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
                                 model::Element& after) {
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
      follow_carried_levels(*now_text, *was_text, deck, slide.layoutId, slide.colorMap);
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

namespace {

// The style a placeholder shows of what its binding passes on: what passes on
// keeps every link for a theme change; the placeholder's own style keeps
// those a package read gives it.
model::TextStyle shown_style(model::PassedOnLook passed) {
  passed.style.colorTheme = pptx::style_color_link(std::move(passed.style.colorTheme));
  if (passed.colorUnstated) passed.style.colorTheme.reset();
  return std::move(passed.style);
}

}  // namespace

model::TextStyle resolve_text_style(const model::Deck& deck, const PlaceholderRef& ref, LooksFrom from) {
  if (auto passed = passed_on_look(deck, ref, from)) return shown_style(std::move(*passed));
  return designed_text_style(deck, ref);
}

namespace {

// The look of the theme's design and the master's text styles, for what
// passes on no look of a package's.
model::TextStyle designed_text_style(const model::Deck& deck, const PlaceholderRef& ref) {
  using K = model::PlaceholderKind;
  const bool title = ref.kind == K::Title;
  const model::Layout* layout = ref.kind ? find_layout(deck, ref.layoutId) : nullptr;
  const model::Master* own_master = layout != nullptr ? model::master_of_layout(deck, *layout) : nullptr;
  model::TextStyle style;
  style.fontSize = ref.kind ? resolved_font_size(layout, own_master, ref).value_or(pptx::kDefaultFontSize)
                            : pptx::kDefaultFontSize;
  const model::Master* master = own_master;
  if (master == nullptr && !deck.masters.empty()) master = &deck.masters.front();
  const model::Theme& theme = model::theme_of(deck, master);
  style.fontFamily = title ? theme.fonts.major : theme.fonts.minor;
  if (ref.kind && layout != nullptr) {
    const model::Placeholder* own = layout_placeholder_of(*layout, ref.idx, *ref.kind);
    const model::Placeholder* inherited =
        own_master != nullptr ? master_placeholder_of_kind(*own_master, *ref.kind) : nullptr;
    const std::optional<model::LevelStyle> sources[] = {
        own != nullptr ? first_level_style(own->levels) : std::nullopt,
        inherited != nullptr ? first_level_style(inherited->levels) : std::nullopt,
        own_master != nullptr ? first_level_style(master_text_style_of(*own_master, *ref.kind)) : std::nullopt};
    // Their typeface and flags, as a package read takes them from the levels.
    std::array<drawingml::CharacterProperties, 3> levels;
    std::array<const drawingml::CharacterProperties*, 3> chain{};
    for (size_t i = 0; i < levels.size(); ++i) {
      if (!sources[i]) continue;
      levels[i] = pptx::level_letter_properties(*sources[i]);
      chain[i] = &levels[i];
    }
    pptx::take_chain_letter_looks(chain, &theme.fonts, title, style);
    // The text outline of the master's text style of the kind, as a read
    // took it: a design leaves it in the master's part, where a read of the
    // slide finds it.
    if (own_master != nullptr) {
      if (const model::PassedOnLook* read = look_of_kind(own_master->provenance->textStyleLooks.looks(), *ref.kind)) {
        style.outline = read->style.outline;
      }
    }
  }
  // The design's colour, and the theme colour it is, as a package that states
  // it in the layout's list style reads it.
  const std::optional<catalogue::DesignInk> ink = designed_ink(deck, theme, layout, master, ref, title);
  style.color = ink ? ink_color(theme, *ink) : theme.colors.dk1;
  // A placeholder's colour comes from list styles that name the theme colour;
  // a text box states its colour as it is.
  if (const auto* link = ink && ref.kind ? std::get_if<model::ThemeColorRef>(&*ink) : nullptr) {
    style.colorTheme = pptx::style_color_link(*link);
  }
  return style;
}

}  // namespace

BindingFlags binding_flags(const model::Deck& deck, const PlaceholderRef& ref) {
  // The level styles a placeholder of the reference binds to, first to last.
  BindingFlags out{};
  const LevelLists lists = binding_level_lists(deck, ref);
  if (std::all_of(lists.begin(), lists.end(), [](const auto* levels) { return levels == nullptr; })) return out;
  for (const std::vector<model::LevelStyle>* levels : lists) {
    if (levels == nullptr) continue;
    for (const model::LevelStyle& level : *levels) {
      if (level.level >= out.size()) continue;
      pptx::take_level_flags(out[level.level], pptx::level_flags_of(pptx::level_flag_properties(level)));
    }
  }
  // Beneath them all, the presentation's default text style, as a read of
  // the slide takes it.
  const std::vector<model::TextRun>& defaults = pptx::text_box_looks_of(*deck.provenance).level_flags();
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
// all of it, as a read pins it on an empty text's paragraph end (`as_read`),
// or only what the element's style does not show already.
std::optional<bool> pinned_flag(bool as_read, std::optional<bool> level, std::optional<bool> style) {
  return as_read ? pptx::run_flag_as_read(std::nullopt, level, style) : shown_flag(level, style);
}

std::optional<model::TextCap> pinned_cap(bool as_read, std::optional<model::TextCap> level, std::optional<bool> style) {
  return as_read ? pptx::run_cap_as_read(std::nullopt, level, style) : shown_cap(level, style);
}

// The bold, italic, capitals and underline (with its kind of line) a run
// piece states none of, and the element does not state (`stated`), as
// `pinned_flag` gives them from what its level gives (`given`).
void pin_given_flags(model::TextRun& piece, const model::TextRun& given, const model::TextStyle& style, bool as_read,
                     const model::StatedLooks& stated) {
  using L = model::StatedLook;
  if (!piece.bold && !stated.has(L::Bold)) piece.bold = pinned_flag(as_read, given.bold, style.bold);
  if (!piece.italic && !stated.has(L::Italic)) piece.italic = pinned_flag(as_read, given.italic, style.italic);
  if (!piece.cap && !stated.has(L::Caps)) piece.cap = pinned_cap(as_read, given.cap, style.caps);
  if (!piece.underline && !stated.has(L::Underline)) {
    piece.underline = shown_flag(given.underline, std::nullopt);
    if (piece.underline == true) piece.underlineStyle = given.underlineStyle;
  }
}

template <class T>
void follow_pin(std::optional<T>& value, const std::optional<T>& was, const std::optional<T>& now) {
  if (value == was) value = now;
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
  const std::vector<model::TextRun>& own = element.provenance->levelFlags;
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
    if (!stated.has(model::StatedLook::Bold)) {
      follow_pin(piece.bold, pptx::run_flag_as_read(std::nullopt, was[level].bold, old_style.bold),
                 pinned_flag(end_only, now[level].bold, style.bold));
    }
    if (!stated.has(model::StatedLook::Italic)) {
      follow_pin(piece.italic, pptx::run_flag_as_read(std::nullopt, was[level].italic, old_style.italic),
                 pinned_flag(end_only, now[level].italic, style.italic));
    }
    if (!stated.has(model::StatedLook::Caps)) {
      follow_pin(piece.cap, pptx::run_cap_as_read(std::nullopt, was[level].cap, old_style.caps),
                 pinned_cap(end_only, now[level].cap, style.caps));
    }
    // No element style underlines: a run shows what its level gives, the
    // kind of line with it.
    if (stated.has(model::StatedLook::Underline)) return;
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
    pin_given_flags(end, flags[level], style, true, stated);
  });
}

void follow_letter_looks(model::TextStyle& out, const model::TextStyle& own, const model::TextStyle& was,
                         const model::TextStyle& now, const model::StatedLooks& stated, bool letters) {
  using L = model::StatedLook;
  const auto follow = [&](auto model::TextStyle::*field, bool states) {
    auto value = own.*field;
    follow_unstated(value, was.*field, now.*field, states);
    out.*field = std::move(value);
  };
  follow(&model::TextStyle::fontSize, stated.has(L::Size));
  follow(&model::TextStyle::bold, letters && stated.has(L::Bold));
  follow(&model::TextStyle::italic, letters && stated.has(L::Italic));
  follow(&model::TextStyle::caps, letters && stated.has(L::Caps));
  follow(&model::TextStyle::gradient, stated.has(L::Gradient));
  follow(&model::TextStyle::outline, stated.has(L::Outline));
  follow(&model::TextStyle::effects, stated.has(L::Effects));
}

void record_stated_look(model::TextElement& element, model::StatedLook look, bool stated) {
  if (stated_looks(element).has(look) == stated) return;
  element.provenance->themeLooks.looks.set(look, stated);
}

std::vector<model::TextRun> level_run_defaults(const model::TextElement& element, const model::Deck& deck,
                                               const PlaceholderRef& ref) {
  const BindingFlags flags = element_level_flags(element, deck, ref);
  return std::vector<model::TextRun>(flags.begin(), flags.end());
}

void follow_level_flags(model::TextRun& piece, const model::TextRun& from, const model::TextRun& to,
                        const model::TextStyle& style, const model::StatedLooks& stated) {
  // A run that shows what its old level gives (however it says so: pinned as
  // a read pins it, or left to the style that shows it) follows to what the
  // new one gives; a text whose style turns a flag off keeps it off, as its
  // saved runs do.
  const auto follow = [](std::optional<bool>& value, std::optional<bool> was, std::optional<bool> now,
                         std::optional<bool> style_flag) {
    if (style_flag == false || (was == true) == (now == true) || value.value_or(style_flag == true) != (was == true)) {
      return;
    }
    value = shown_flag(now, style_flag);
  };
  const auto drawn_cap = [](std::optional<model::TextCap> cap) {
    return shows_capitals(cap) ? *cap : model::TextCap::None;
  };
  if (!stated.has(model::StatedLook::Bold)) follow(piece.bold, from.bold, to.bold, style.bold);
  if (!stated.has(model::StatedLook::Italic)) follow(piece.italic, from.italic, to.italic, style.italic);
  if (!stated.has(model::StatedLook::Underline)) {
    // The kind of line goes with the underline the old level gave.
    const bool shows_from = piece.underline.value_or(false) == (from.underline == true) &&
                            (from.underline != true || piece.underlineStyle == from.underlineStyle);
    follow(piece.underline, from.underline, to.underline, std::nullopt);
    if (shows_from && piece.underline == true && to.underline == true) {
      piece.underlineStyle = to.underlineStyle;
    } else if (shows_from && from.underline == true && piece.underline != true) {
      piece.underlineStyle.reset();
    }
  }
  const model::TextCap shown = piece.cap.value_or(style.caps == true ? model::TextCap::All : model::TextCap::None);
  if (!stated.has(model::StatedLook::Caps) && style.caps != false && drawn_cap(from.cap) != drawn_cap(to.cap) &&
      drawn_cap(shown) == drawn_cap(from.cap)) {
    piece.cap = shown_cap(to.cap, style.caps);
  }
}

void follow_paragraph_levels(model::TextElement& element, const std::vector<model::ParagraphFormat>& old_paragraphs,
                             const model::Deck& deck, const PlaceholderRef& ref) {
  const std::vector<size_t> was = paragraph_levels(element.text, old_paragraphs);
  const std::vector<size_t> now = paragraph_levels(element.text, element.paragraphs);
  if (was == now) return;
  const BindingFlags flags = element_level_flags(element, deck, ref);
  // A flag the element's runs state (by its record) is their own, whatever
  // level gives the same.
  const model::StatedLooks stated = stated_looks(element);
  edit_runs_by_paragraph(element, [&](model::TextRun& piece, size_t paragraph) {
    if (paragraph >= was.size() || paragraph >= now.size() || was[paragraph] == now[paragraph]) return;
    follow_level_flags(piece, flags[was[paragraph]], flags[now[paragraph]], element.style, stated);
  });
}

void pin_level_flags(model::TextElement& element, const model::Deck& deck, const PlaceholderRef& ref) {
  const BindingFlags flags = binding_flags(deck, ref);
  const model::TextStyle& style = element.style;
  const model::TextElement unpinned = element;
  const auto pin = [&](bool as_read) {
    edit_runs_by_level(element, [&](model::TextRun& piece, size_t level) {
      pin_given_flags(piece, flags[level], style, as_read, model::StatedLooks{});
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

LevelFlagsUnshown level_flags_unshown(const model::TextElement& element, const model::Deck& deck,
                                      const PlaceholderRef& ref) {
  LevelFlagsUnshown out;
  const BindingFlags flags = binding_flags(deck, ref);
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
    follow_pin(entry.bold, was[level].bold, now[level].bold);
    follow_pin(entry.italic, was[level].italic, now[level].italic);
    follow_pin(entry.cap, was[level].cap, now[level].cap);
    follow_pin(entry.underline, was[level].underline, now[level].underline);
  }
  return defaults;
}

void pin_text_font(model::TextElement& element, std::string_view font) {
  if (!element.runs.empty() || element.style.fontFamily == font) return;
  model::TextRun run;
  run.text = element.text;
  run.font = element.style.fontFamily;
  element.runs.push_back(std::move(run));
}

std::optional<std::string> referenced_font(const model::Deck& deck, std::string_view layout_id,
                                           const model::TextElement& element) {
  const std::optional<model::ThemeFontSlot> referenced = element.provenance->themeLooks.styleFont;
  if (!referenced) return std::nullopt;
  return pptx::theme_font(model::theme_of_layout(deck, layout_id).fonts, *referenced);
}

std::string keep_own_font_family(const model::Deck& deck, const model::TextElement& element,
                                 std::string_view new_layout_id, std::string new_value) {
  const model::ThemeLookSources& stated = element.provenance->themeLooks;
  if (!element.placeholder || stated.fontStated) return element.style.fontFamily;
  const std::optional<model::ThemeFontSlot> slot = stated.ownFont ? stated.ownFont : stated.styleFont;
  if (!slot) return new_value;
  return pptx::theme_font(model::theme_of_layout(deck, new_layout_id).fonts, *slot);
}

void keep_own_style_color_link(const model::Deck& deck, const model::TextElement& element,
                               const PlaceholderRef& now_ref, const model::TextStyle& now,
                               const std::optional<model::ColorMapping>& slide_map, model::TextStyle& out) {
  const model::ThemeLookSources& stated = element.provenance->themeLooks;
  out.color = element.style.color;
  out.colorTheme = element.style.colorTheme;
  // A gradient's colour is its first stop's.
  if (!element.placeholder || stated.colorStated || element.style.gradient) return;
  if (stated.styleColor) {
    // The theme colour it states, through the colour map in force there.
    const model::ThemeColorRef mapped =
        pptx::mapped_ref(*stated.styleColor, effective_color_map(deck, now_ref.layoutId, slide_map));
    if (auto color = pptx::resolve_theme_color_ref(mapped, model::theme_of_layout(deck, now_ref.layoutId).colors)) {
      out.color = std::move(*color);
      out.colorTheme = pptx::style_color_link(mapped);
    }
    return;
  }
  TextInk ink = inherited_ink(deck, now_ref, now, slide_map);
  out.color = std::move(ink.color);
  out.colorTheme = std::move(ink.colorTheme);
}

bool layout_answers(const model::Layout* layout, uint32_t idx, model::PlaceholderKind kind) {
  if (layout == nullptr) return false;
  return std::any_of(layout->placeholders.begin(), layout->placeholders.end(), [&](const model::Placeholder& p) {
    return p.kind == kind || (idx != 0 && p.idx == idx);
  });
}

BindingLook binding_look(const model::Deck& deck, const PlaceholderRef& ref,
                         const std::optional<model::ColorMapping>& slide_map) {
  // As resolve_text_style and inherited_placeholder_look give them, what
  // passes on asked once.
  BindingLook look;
  look.answered = layout_answers(find_layout(deck, ref.layoutId), ref.idx, *ref.kind);
  const ReadPlacement placement = read_placement(deck, ref.layoutId, ref.idx, *ref.kind);
  look.box = inherited_box(deck, ref.layoutId, *ref.kind, placement);
  look.placed = placement.box;
  look.ambiguous = placement.ambiguous;
  look.passedOn = passed_on_look(deck, ref);
  if (look.passedOn) {
    look.style = shown_style(*look.passedOn);
    look.align = look.passedOn->align;
    look.anchor = look.passedOn->anchor;
  } else {
    look.style = designed_text_style(deck, ref);
    std::tie(look.align, look.anchor) = inherited_placeholder_look(deck, ref);
  }
  look.ink = inherited_ink(deck, ref, look.style, slide_map).color;
  look.levelFlags = binding_flags(deck, ref);
  look.levelLooks = binding_level_looks(deck, ref, slide_map);
  return look;
}

}  // namespace slides::document
