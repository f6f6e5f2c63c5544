/*
 * Turns the designs' JSON texts into a map of layout sets and answers questions about them by
 * design key. The built-in map is made on first use and shared by the overloads that take no
 * catalogue, which pass it to the fuller forms. Ink look-ups go from key to set, then to a master
 * place or a matching layout's place, and end in design_ink; a failed step gives an empty result,
 * whereas a built-in text that cannot be read ends the program. The last function works apart from
 * the map and builds plain layouts from design layouts handed to it.
 */
#include "catalogue/theme_layouts.h"

#include <utility>

#include "base/fatal.h"
#include "base/format.h"
#include "base/json/parse.h"
#include "drawingml/color.h"
#include "drawingml/color_map.h"

namespace slides::catalogue {

namespace {

// The map's transparent std::less<> lets a string_view key be searched without building a
// std::string. The pointer refers into the map, so it must not outlive the catalogue passed in.
const model::ThemeLayoutSet* find_set(const ThemeLayoutCatalogue& catalogue, std::string_view key) {
  auto it = catalogue.find(key);
  return it == catalogue.end() ? nullptr : &it->second;
}

// An unset type and a set but empty one are different here, so they do not match.
bool types_match(const std::optional<std::string>& a, const std::optional<std::string>& b) { return a == b; }

}  // namespace

// Malformed JSON and well-formed JSON that does not fit the model both come back as a ReadError,
// so the caller has one failure to handle.
Result<model::ThemeLayoutSet, model::ReadError> read_theme_layout_set_text(std::string_view text) {
  auto value = json::parse(text);
  if (!value) return err(model::ReadError{value.error().to_string()});
  return model::from_json<model::ThemeLayoutSet>(*value);
}

ThemeLayoutCatalogue read_layout_catalogue(std::span<const DesignLayoutText> texts) {
  ThemeLayoutCatalogue catalogue;
  for (const DesignLayoutText& design : texts) {
    auto set = read_theme_layout_set_text(design.text);
    // The next line moves the value out of the result, so it relies on this call not returning.
    if (!set) fatal(fill("каталог макетов темы {}: {}", design.key, set.error().message));
    // If two texts share a key, the later one replaces the earlier.
    catalogue.insert_or_assign(std::string(design.key), std::move(*set));
  }
  return catalogue;
}

const ThemeLayoutCatalogue& theme_layout_catalogue() {
  // A function-local static is initialised once even when several threads arrive together, and
  // later calls return the same object, so pointers into it stay usable while the program runs.
  static const ThemeLayoutCatalogue catalogue = read_layout_catalogue(design_layout_texts());
  return catalogue;
}

DesignInk design_ink(const model::Ink& ink) {
  if (const auto* own = std::get_if<model::InkOwn>(&ink)) return own->rgb;
  const auto& theme = std::get<model::InkTheme>(ink);
  return model::ThemeColorRef{theme.slot, theme.ops, std::nullopt};
}

std::string_view master_place_name(model::PlaceholderKind kind) {
  switch (kind) {
    case model::PlaceholderKind::Title:
      return "title";
    case model::PlaceholderKind::Date:
      return "date";
    case model::PlaceholderKind::Footer:
      return "footer";
    case model::PlaceholderKind::Number:
      return "number";
    // These kinds leave the switch and share the final return. With no default label, a compiler
    // can warn when a new kind is added but not handled here.
    case model::PlaceholderKind::Subtitle:
    case model::PlaceholderKind::Body:
    case model::PlaceholderKind::Picture:
      break;
  }
  return "body";
}

std::optional<DesignInk> design_master_ink(const ThemeLayoutCatalogue& catalogue, std::string_view key,
                                           model::PlaceholderKind kind) {
  const model::ThemeLayoutSet* set = find_set(catalogue, key);
  if (set == nullptr) return std::nullopt;
  auto place = set->master.find(std::string(master_place_name(kind)));
  if (place == set->master.end() || !place->second.ink) return std::nullopt;
  return design_ink(*place->second.ink);
}

std::optional<DesignInk> design_master_ink(std::string_view key, model::PlaceholderKind kind) {
  return design_master_ink(theme_layout_catalogue(), key, kind);
}

const model::ThemeLayout* design_layout_for(const ThemeLayoutCatalogue& catalogue, std::string_view key,
                                           const model::Layout& layout) {
  const model::ThemeLayoutSet* set = find_set(catalogue, key);
  if (set == nullptr) return nullptr;
  // Candidates are tried in stored order, so the first wins if two share both name and type. A
  // matching name alone is not enough.
  for (const model::ThemeLayout& candidate : set->layouts) {
    if (candidate.name == layout.name && types_match(candidate.type, layout.layoutType)) return &candidate;
  }
  return nullptr;
}

std::optional<DesignInk> theme_design_place(const ThemeLayoutCatalogue& catalogue, std::string_view key,
                                            const model::Layout& layout, std::uint32_t idx,
                                            model::PlaceholderKind kind) {
  const model::ThemeLayout* design = design_layout_for(catalogue, key, layout);
  // A drawn layout yields no ink here, yet design_has_layout still answers true for it.
  if (design == nullptr || design->drawn) return std::nullopt;
  const model::Place* found = nullptr;
  for (const model::Place& place : design->places) {
    if (place.kind == kind && place.idx == idx) {
      found = &place;
      break;
    }
  }
  // The second pass runs only when no place has both the kind and the idx. With Body places at idx
  // 1 and 2, asking for Body 2 gives the second, while Body 7 falls back to the first.
  if (found == nullptr) {
    for (const model::Place& place : design->places) {
      if (place.kind == kind) {
        found = &place;
        break;
      }
    }
  }
  // An exact match without ink ends the search with nothing; other places of the same kind are not
  // tried for a colour.
  if (found == nullptr || !found->ink) return std::nullopt;
  return design_ink(*found->ink);
}

std::optional<DesignInk> theme_design_place(std::string_view key, const model::Layout& layout, std::uint32_t idx,
                                            model::PlaceholderKind kind) {
  return theme_design_place(theme_layout_catalogue(), key, layout, idx, kind);
}

std::optional<std::string> design_place_color(const ThemeLayoutCatalogue& catalogue, const model::Theme& theme,
                                              const model::Layout& layout, std::uint32_t idx,
                                              model::PlaceholderKind kind) {
  // The theme's id serves as the design key, so a theme whose id is not in the catalogue gets no
  // colour.
  auto ink = theme_design_place(catalogue, theme.id, layout, idx, kind);
  if (!ink) return std::nullopt;
  // An own ink is already colour text and is returned as it stands; only a slot reference depends
  // on the theme's colours.
  if (const auto* rgb = std::get_if<std::string>(&*ink)) return *rgb;
  const auto& ref = std::get<model::ThemeColorRef>(*ink);
  return drawingml::resolve_theme_color_ref(ref, theme.colors);
}

std::optional<std::string> design_place_color(const model::Theme& theme, const model::Layout& layout,
                                              std::uint32_t idx, model::PlaceholderKind kind) {
  return design_place_color(theme_layout_catalogue(), theme, layout, idx, kind);
}

bool design_has_layout(const ThemeLayoutCatalogue& catalogue, std::string_view key, const model::Layout& layout) {
  return design_layout_for(catalogue, key, layout) != nullptr;
}

bool design_has_layout(std::string_view key, const model::Layout& layout) {
  return design_has_layout(theme_layout_catalogue(), key, layout);
}

std::optional<std::string> design_format_scheme_text(std::string_view key) {
  const model::ThemeLayoutSet* set = find_set(theme_layout_catalogue(), key);
  // The text is returned as a copy, so the caller may keep or change it without touching the
  // catalogue.
  return set == nullptr ? std::nullopt : set->formatScheme;
}

std::optional<std::string> design_text_styles_text(std::string_view key) {
  const model::ThemeLayoutSet* set = find_set(theme_layout_catalogue(), key);
  return set == nullptr ? std::nullopt : set->textStyles;
}

std::vector<model::Layout> theme_layouts_to_layouts(std::span<const model::ThemeLayout> layouts,
                                                    std::string_view master_id,
                                                    const model::ThemeColors& colors) {
  std::vector<model::Layout> out;
  out.reserve(layouts.size());
  for (const model::ThemeLayout& design : layouts) {
    model::Layout layout;
    layout.colorMap = design.colorMap;
    layout.name = design.name;
    layout.masterId = std::string(master_id);
    layout.layoutType = design.type;
    if (design.background) {
      // A layout's background is the colour its theme colour gives, and keeps
      // the link, as a package's layout reads.
      layout.background =
          drawingml::resolve_theme_color_ref(model::ThemeColorRef{*design.background, design.backgroundOps, {}}, colors);
      // The reference is recorded only once a colour was found, so the stored colour and its link
      // to the slot are set together.
      if (layout.background) {
        layout.provenance->backgroundTheme =
            model::ThemeColorRef{*design.background, design.backgroundOps, std::nullopt};
      } else if (design.backgroundOps.empty()) {
        // Without transforms the unresolved slot text itself is kept as the background. With
        // transforms it is left unset, since the bare text would silently drop them.
        layout.background = design.background;
      }
    }
    layout.hidesMasterShapes = design.hidesMasterShapes;
    // The place's ink is not carried over to the placeholder. It can still be found through
    // theme_design_place, because the name, type, idx and kind that it matches on are all copied
    // unchanged.
    for (const model::Place& place : design.places) {
      model::Placeholder placeholder;
      placeholder.idx = place.idx;
      placeholder.kind = place.kind;
      // A place without a box leaves the transform as the placeholder's default, rather than
      // giving it a box of zeros.
      if (place.box) {
        placeholder.transform = model::Transform{place.box->x, place.box->y, place.box->width, place.box->height, 0.0};
      }
      placeholder.fontSize = place.size;
      placeholder.align = place.align;
      placeholder.anchor = place.anchor;
      placeholder.provenance->madeByDesign = true;
      layout.placeholders.push_back(std::move(placeholder));
    }
    out.push_back(std::move(layout));
  }
  return out;
}

}  // namespace slides::catalogue
