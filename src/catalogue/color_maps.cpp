#include "catalogue/color_maps.h"

#include <cctype>
#include <string>
#include <vector>

#include "catalogue/background_styles.h"
#include "drawingml/color_map.h"
#include "model/deck_lookups.h"

namespace slides::catalogue {

namespace {

// A slot name becomes the theme's colour for it, upper-cased with any other text.
std::string resolved_upper(const model::Theme& theme, std::string_view text) {
  std::string out(text);
  if (auto color = drawingml::theme_color_by_slot(theme.colors, text)) out = *color;
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::optional<size_t> background_column(const std::optional<uint8_t>& style) {
  if (!style || *style < 1 || *style > 12) return std::nullopt;
  return static_cast<size_t>((*style - 1) % 4);
}

model::ColorMapping color_mapping_of(const DesignColorMap& pairs) {
  model::ColorMapping map;
  for (const ColorMapPair& pair : pairs) {
    if (pair.role == "bg1") map.bg1 = pair.slot;
    else if (pair.role == "tx1") map.tx1 = pair.slot;
    else if (pair.role == "bg2") map.bg2 = pair.slot;
    else if (pair.role == "tx2") map.tx2 = pair.slot;
  }
  return map;
}

model::ColorMapping master_color_map(const model::Deck& deck, const model::Master* master) {
  if (master != nullptr && master->colorMap) return *master->colorMap;
  if (master != nullptr) {
    if (auto column = background_column(master->backgroundStyle)) {
      return *column >= 2 ? color_mapping_of(kDarkColorMap) : model::ColorMapping{};
    }
  }
  const model::Theme& theme = model::theme_of(deck, master);
  const DesignVariant* design = theme_design_variant(theme.id, theme.variant);
  return design != nullptr ? color_mapping_of(design->color_map) : model::ColorMapping{};
}

const TitleSlideLook* design_title_look(const model::Theme& theme, const model::Layout* layout) {
  const DesignVariant* design = theme_design_variant(theme.id, theme.variant);
  if (design == nullptr || !design->title_slide || layout == nullptr) return nullptr;
  if (layout->layoutType != std::optional<std::string>("title") || !layout->background) return nullptr;
  // A background linked to the title look's slot stays that look's under
  // other theme colours.
  const std::optional<model::ThemeColorRef>& link = layout->provenance->backgroundTheme;
  if (link && link->ops.empty() && link->slot == design->title_slide->background_slot) return &*design->title_slide;
  if (resolved_upper(theme, *layout->background) != resolved_upper(theme, design->title_slide->background_slot)) {
    return nullptr;
  }
  return &*design->title_slide;
}

model::ColorMapping layout_inherited_color_map(const model::Deck& deck, const model::Layout& layout) {
  const model::Master* master = model::master_of_layout(deck, layout);
  return layout_inherited_color_map(model::theme_of(deck, master), layout, master_color_map(deck, master));
}

model::ColorMapping layout_inherited_color_map(const model::Theme& theme, const model::Layout& layout,
                                               const model::ColorMapping& master_map) {
  const TitleSlideLook* look = design_title_look(theme, &layout);
  if (look != nullptr && look->color_map) return color_mapping_of(*look->color_map);
  return master_map;
}

model::ColorMapping effective_color_map(const model::Deck& deck, std::string_view layout_id,
                                        const std::optional<model::ColorMapping>& slide_map) {
  if (slide_map) return *slide_map;
  const model::Layout* layout = model::layout_by_id(deck, layout_id);
  if (layout == nullptr) return master_color_map(deck, nullptr);
  if (layout->colorMap) return *layout->colorMap;
  return layout_inherited_color_map(deck, *layout);
}

namespace {

// A layout's or slide's own map against the one it inherits: one equal to it
// goes into the stated map, a stated one that is no longer it comes back.
template <class Record>
void settle_color_map(Record& record, const model::ColorMapping& inherited) {
  if (record.colorMap) {
    if (!(*record.colorMap == inherited)) return;
    record.provenance->statedColorMap = std::move(record.colorMap);
    record.colorMap.reset();
  } else if (const std::optional<model::ColorMapping>& stated = record.provenance->statedColorMap;
             stated && !(*stated == inherited)) {
    record.colorMap = stated;
  }
}

}  // namespace

void settle_color_maps(model::Deck& deck) {
  // Layouts first: what a slide inherits is its layout's map in force.
  for (model::Layout& layout : deck.layouts) settle_color_map(layout, layout_inherited_color_map(deck, layout));
  for (model::Slide& slide : deck.slides) settle_slide_color_map(deck, slide);
}

void settle_slide_color_map(const model::Deck& deck, model::Slide& slide) {
  settle_color_map(slide, effective_color_map(deck, slide.layoutId, std::nullopt));
}

void drop_redundant_color_maps(model::Deck& deck) {
  std::vector<model::ColorMapping> inherited;
  for (const model::Master& master : deck.masters) {
    model::Master bare = master;
    bare.colorMap.reset();
    inherited.push_back(master_color_map(deck, &bare));
  }
  for (size_t i = 0; i < deck.masters.size(); ++i) {
    if (deck.masters[i].colorMap == inherited[i]) deck.masters[i].colorMap.reset();
  }
  // As read, no layout or slide keeps a stated map yet: settling drops those
  // equal to what they inherit and keeps them as stated.
  settle_color_maps(deck);
}

}  // namespace slides::catalogue
