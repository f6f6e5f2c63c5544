#include "document/designed_looks.h"

#include <array>
#include <string>
#include <string_view>
#include <variant>

#include "catalogue/background_styles.h"
#include "catalogue/color_maps.h"
#include "document/placeholder_ink.h"
#include "document/shared.h"
#include "drawingml/color_map.h"
#include "model/chart_defaults.h"
#include "model/deck_lookups.h"
#include "pptx/read/run_props.h"
#include "pptx/read/text_levels.h"
#include "pptx/read/text_style.h"

namespace slides::document {

namespace {

// Whether a colour map maps the scheme name: bg1, tx1, bg2 or tx2.
bool is_mapped_scheme(std::string_view scheme) {
  return scheme == "bg1" || scheme == "tx1" || scheme == "bg2" || scheme == "tx2";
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

// What a design's ink is asked under: the theme of the master, the layout
// (null for what the master alone gives), the master (either may be null),
// the master's colour map and the one in force on the layout's slides.
struct InkGround {
  const model::Theme& theme;
  const model::Layout* layout;
  const model::Master* master;
  const model::ColorMapping& masterMap;
  const model::ColorMapping& layoutMap;
};

// The ink the theme's design gives a placeholder, as the list style states
// it: the title look of a title layout, the text colours of the master's
// background style, the design's place for the layout placeholder, the
// design's entry re-mapped by a layout's own colour map, else the design's
// default. Without a layout, only what the master gives (the text colours of
// the background style, the default).
std::optional<catalogue::DesignInk> stated_design_ink(const InkGround& at, const model::Layout* layout,
                                                      const PlaceholderRef& ref, bool title,
                                                      const catalogue::DesignVariant* design) {
  const model::Theme& theme = at.theme;
  const model::Master* master = at.master;
  if (const catalogue::TitleSlideLook* look = design_title_look(theme, layout)) {
    return std::string(title ? look->title_color : look->body_color);
  }
  if (master != nullptr) {
    if (auto column = catalogue::background_column(master->backgroundStyle)) {
      const catalogue::TextColors& pair = design->text_colors[*column];
      return slot_or_text_ink(theme, at.masterMap, title ? pair.title : pair.body);
    }
  }
  if (ref.kind && layout != nullptr) {
    if (auto ink = catalogue::theme_design_place(theme.id, *layout, ref.idx, *ref.kind)) {
      // The place's theme colour as the session resolves it: by its slot.
      if (auto* place_ref = std::get_if<model::ThemeColorRef>(&*ink)) place_ref->scheme.reset();
      if (catalogue::design_place_color(theme, *layout, ref.idx, *ref.kind)) return ink;
    }
    if (layout->colorMap) {
      const model::ColorMapping& master_map = at.masterMap;
      if (!(*layout->colorMap == master_map)) {
        if (auto remapped = remapped_kind_ref(theme, *layout->colorMap, master_map, *ref.kind)) return *remapped;
      }
    }
  }
  // The design's default text colour is what the master's text styles give:
  // the text colour tx1 of the master's map, where it is that colour.
  const std::string_view color = title ? design->title_color : design->body_color;
  if (master != nullptr) {
    const model::ThemeColorRef text{at.masterMap.tx1, {}, std::string("tx1")};
    if (pptx::resolve_theme_color_ref(text, theme.colors) == color) return text;
  }
  return std::string(color);
}

// A designed ink naming a theme colour by its scheme name (tx1, bg1, ...)
// reads, on a layout's slides, through the colour map in force there, which a
// layout with a map of its own changes: the list style states the scheme name.
std::optional<catalogue::DesignInk> through_layout_map(std::optional<catalogue::DesignInk> ink, const InkGround& at) {
  auto* link = ink ? std::get_if<model::ThemeColorRef>(&*ink) : nullptr;
  const bool mapped = link != nullptr && link->scheme && is_mapped_scheme(*link->scheme);
  if (!mapped || at.master == nullptr) return ink;
  const model::ColorMapping& slide_map = at.layoutMap;
  if (slide_map == at.masterMap) return ink;
  model::ThemeColorRef remapped = *link;
  remapped.slot = model::map_color_mapping_slot(slide_map, *link->scheme);
  if (!pptx::resolve_theme_color_ref(remapped, at.theme.colors)) return ink;
  return remapped;
}

// The ink the theme's design gives a placeholder on a layout's slides; none
// for a theme that is no built-in design. A placeholder its layout does not
// hold binds to the master's, so only what the master gives applies to it.
std::optional<catalogue::DesignInk> designed_ink(const InkGround& at, const PlaceholderRef& ref, bool title) {
  const catalogue::DesignVariant* design = theme_design(at.theme);
  if (design == nullptr) return std::nullopt;
  if (at.layout == nullptr) return stated_design_ink(at, nullptr, ref, title, design);
  const bool held = !ref.kind || layout_placeholder_of(*at.layout, ref.idx, *ref.kind) != nullptr;
  return through_layout_map(stated_design_ink(at, held ? at.layout : nullptr, ref, title, design), at);
}

std::string ink_color(const model::Theme& theme, const catalogue::DesignInk& ink) {
  if (const auto* text = std::get_if<std::string>(&ink)) return *text;
  const auto& ref = std::get<model::ThemeColorRef>(ink);
  return pptx::resolve_theme_color_ref(ref, theme.colors).value_or(ref.slot);
}

}  // namespace

const catalogue::DesignVariant* theme_design(const model::Theme& theme) {
  return catalogue::theme_design_variant(theme.id, theme.variant);
}

std::optional<catalogue::DesignInk> designed_master_placeholder_ink(const model::Deck& deck, const model::Master& master,
                                                                    model::PlaceholderKind kind) {
  const model::Theme& theme = model::theme_of(deck, &master);
  if (theme_design(theme) == nullptr) return std::nullopt;
  const model::ColorMapping master_map = master_color_map(deck, &master);
  return designed_ink(InkGround{theme, nullptr, &master, master_map, master_map}, PlaceholderRef{{}, 0, kind},
                      kind == model::PlaceholderKind::Title);
}

std::optional<catalogue::DesignInk> designed_placeholder_ink(const model::Deck& deck, const model::Layout& layout,
                                                             uint32_t idx, model::PlaceholderKind kind) {
  const model::Master* master = model::master_of_layout(deck, layout);
  if (master == nullptr && !deck.masters.empty()) master = &deck.masters.front();
  const model::Theme& theme = model::theme_of(deck, master);
  if (theme_design(theme) == nullptr) return std::nullopt;
  const model::ColorMapping master_map = master_color_map(deck, master);
  const model::ColorMapping layout_map = effective_color_map(deck, layout.id, std::nullopt);
  return designed_ink(InkGround{theme, &layout, master, master_map, layout_map}, PlaceholderRef{layout.id, idx, kind},
                      kind == model::PlaceholderKind::Title);
}

model::TextStyle designed_text_style(const model::Deck& deck, const PlaceholderRef& ref) {
  return designed_text_style(resolve_binding(deck, ref));
}

model::TextStyle designed_text_style(const ResolvedBinding& at) {
  using K = model::PlaceholderKind;
  const PlaceholderRef& ref = at.ref;
  const bool title = ref.kind == K::Title;
  const model::Layout* layout = ref.kind ? at.layout : nullptr;
  const model::Master* own_master = layout != nullptr ? at.master : nullptr;
  model::TextStyle style;
  style.fontSize = ref.kind ? resolved_font_size(layout, own_master, ref).value_or(pptx::kDefaultFontSize)
                            : pptx::kDefaultFontSize;
  // Past a layout without a master, the deck's first master and its theme.
  // Without a kind no layout is asked: the deck's first master's design.
  const model::Master* master = own_master;
  if (master == nullptr && !at.deck.masters.empty()) master = &at.deck.masters.front();
  const bool own_ground = master == at.master;
  const model::Theme& theme = own_ground ? at.theme : model::theme_of(at.deck, master);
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
  std::optional<catalogue::DesignInk> ink;
  if (theme_design(theme) != nullptr) {
    const std::optional<model::ColorMapping> other_map =
        own_ground ? std::nullopt : std::optional(master_color_map(at.deck, master));
    ink = designed_ink(InkGround{theme, layout, master, other_map ? *other_map : at.master_map(), at.layout_map()},
                       ref, title);
  }
  style.color = ink ? ink_color(theme, *ink) : theme.colors.dk1;
  // A placeholder's colour comes from list styles that name the theme colour;
  // a text box states its colour as it is.
  if (const auto* link = ink && ref.kind ? std::get_if<model::ThemeColorRef>(&*ink) : nullptr) {
    style.colorTheme = pptx::style_color_link(*link);
  }
  return style;
}

}  // namespace slides::document
