/*
 * Writes the layout and master markup a save would produce for placeholders a design made, then
 * runs the package reader over that text, so that the looks passed on to slides come from the same
 * reader as those of a real package. Control goes from masters to layouts: read_designed_masters
 * stores each master's read result as its text style source, and read_designed_layouts skips a
 * layout whose master has none. The two therefore have to run in that order. They share the
 * provenance records of the deck, which they update in place. The writing functions take the deck
 * as const and return text or copies.
 */
#include "document/designed_parts.h"

#include <algorithm>

#include "catalogue/color_maps.h"
#include "catalogue/theme_layouts.h"
#include "document/binding.h"
#include "document/designed_looks.h"
#include "document/passed_on_look.h"
#include "document/placeholder_ink.h"
#include "document/resolved_style.h"
#include "model/deck_lookups.h"
#include "pptx/markup/layout_part.h"
#include "pptx/markup/theme_part.h"
#include "pptx/read/masters.h"
#include "pptx/read/text_style.h"

namespace slides::document {

// PassOnNothing keeps looks that were read back from designed parts out of the lookup. Without it,
// a second read would find the result of the first and state no colour.
std::optional<catalogue::DesignInk> made_layout_placeholder_ink(const model::Deck& deck, const model::Layout& layout,
                                                                const model::Placeholder& placeholder) {
  // A placeholder without a kind is treated as Body, in the lookup and in the design's colour
  // alike.
  const model::PlaceholderKind kind = placeholder.kind.value_or(model::PlaceholderKind::Body);
  if (passed_on_look(deck, PlaceholderRef{layout.id, placeholder.idx, kind}, DesignedParts::PassOnNothing)) {
    return std::nullopt;
  }
  return designed_placeholder_ink(deck, layout, placeholder.idx, kind);
}

const model::PassedOnLook* master_passes_on(const model::Deck& deck, const model::Layout& layout,
                                            model::PlaceholderKind kind) {
  const model::Master* master = model::master_of_layout(deck, layout);
  if (master == nullptr) return nullptr;
  // A master placeholder of the kind settles the answer even when it passes nothing on: the result
  // is then null, and the text style below is not asked.
  if (const model::Placeholder* parent = master_placeholder_of_kind(*master, kind)) {
    return parent->provenance->passedOn ? &*parent->provenance->passedOn : nullptr;
  }
  return look_of_kind(master->provenance->textStyleLooks.looks(), kind);
}

// The comparison is exact. With 18 inherited, a shown size of 18 gives none and 20 gives 20; with
// nothing known from the master, 18 is stated too.
std::optional<double> size_to_state(const model::Deck& deck, const model::Layout& layout, model::PlaceholderKind kind,
                                    double shown) {
  const model::PassedOnLook* inherited = master_passes_on(deck, layout, kind);
  if (inherited != nullptr && shown == inherited->style.fontSize) return std::nullopt;
  return shown;
}

std::vector<model::Placeholder> placeholders_as_saved(const model::Deck& deck, const model::Layout& layout) {
  const model::Master* master = model::master_of_layout(deck, layout);
  // A layout without a master takes the second branch, as does one whose master has no
  // placeholders, since an empty list does not count as made by a design.
  const DesignedParts designed = master != nullptr && master_made_by_design(*master)
                                     ? DesignedParts::PassOnNothing
                                     : DesignedParts::PassOnTheirLooks;
  // Sizes are filled in on a copy, so the layout in the deck keeps its placeholders without a
  // size.
  std::vector<model::Placeholder> out = layout.placeholders;
  for (model::Placeholder& placeholder : out) {
    if (placeholder.fontSize || !placeholder.kind) continue;
    const double shown =
        resolve_text_style(deck, PlaceholderRef{layout.id, placeholder.idx, placeholder.kind}, designed).fontSize;
    placeholder.fontSize = size_to_state(deck, layout, *placeholder.kind, shown);
  }
  return out;
}

std::string designed_layout_part(const model::Deck& deck, const model::Layout& layout) {
  const pptx::markup::MarkupPrefixes prefixes = pptx::markup::default_prefixes();
  std::string shapes;
  // Ids follow the order of the placeholders: three of them get 2, 3 and 4.
  uint32_t id = 2;
  for (const model::Placeholder& placeholder : placeholders_as_saved(deck, layout)) {
    shapes += pptx::markup::write_placeholder_shape(prefixes, id++, placeholder, std::nullopt,
                                                    made_layout_placeholder_ink(deck, layout, placeholder));
  }
  return pptx::markup::write_layout_part(layout, "", shapes, layout_own_color_map(deck, layout));
}

std::string designed_master_part(const model::Deck& deck, const model::Master& master,
                                 const pptx::markup::MasterPartPieces& pieces) {
  const model::ColorMapping map = master_color_map(deck, &master);
  std::vector<pptx::markup::PlaceholderLook> looks;
  looks.reserve(master.placeholders.size());
  // The looks are matched to placeholders by position, so push exactly one for each, even when the
  // design gives no ink.
  for (const model::Placeholder& placeholder : master.placeholders) {
    const model::PlaceholderKind kind = placeholder.kind.value_or(model::PlaceholderKind::Body);
    looks.push_back(designed_master_placeholder_ink(deck, master, kind));
  }
  const pptx::markup::PlaceholderLook text = model::ThemeColorRef{map.tx1, {}, std::string("tx1")};
  return pptx::markup::write_master_part(master, map, looks, pptx::markup::MasterTextLooks{text, text, text}, pieces);
}

namespace {

// Whether there are placeholders and a design made every one of them.
bool all_made_by_design(const std::vector<model::Placeholder>& placeholders) {
  // The empty check is needed because all_of is true for an empty range.
  return !placeholders.empty() &&
         std::all_of(placeholders.begin(), placeholders.end(),
                     [](const model::Placeholder& placeholder) { return placeholder.provenance->madeByDesign; });
}

// Whether a design made the layout's placeholders, the layout whole.
bool layout_made_by_design(const model::Layout& layout) { return all_made_by_design(layout.placeholders); }

}  // namespace

bool master_made_by_design(const model::Master& master) { return all_made_by_design(master.placeholders); }

void read_designed_masters(model::Deck& deck) {
  // Theme parts are cached by theme id, so masters that share an id are read over one text,
  // written once.
  std::vector<std::pair<std::string, std::string>> themes;
  for (model::Master& master : deck.masters) {
    if (!master_made_by_design(master)) continue;
    const model::Theme& theme = model::theme_of(deck, &master);
    auto known = std::find_if(themes.begin(), themes.end(), [&](const auto& entry) { return entry.first == theme.id; });
    // Inserting may move the vector's storage, so the iterator is taken again from the result of
    // insert.
    if (known == themes.end()) known = themes.insert(themes.end(), {theme.id, pptx::markup::write_theme_part(theme)});
    // What the part states of each placeholder hangs on nothing the reader
    // gives it (see designed_master_placeholder_ink), so the master's own may
    // be given the reader's in place.
    const std::string part = designed_master_part(deck, master);
    master.provenance->textStyleLooks.source =
        pptx::read_master_of(part, known->second, master.id, master.placeholders);
  }
}

std::vector<std::string> read_designed_layouts(model::Deck& deck, bool on_designed_masters) {
  std::vector<std::string> read_again;
  for (model::Layout& layout : deck.layouts) {
    const model::Master* master = model::master_of_layout(deck, layout);
    // This check also guards the dereferences of the source further down.
    if (master == nullptr || !master->provenance->textStyleLooks.source) continue;
    if (on_designed_masters && !master_made_by_design(*master)) continue;
    const bool whole = layout_made_by_design(layout);
    // A layout a design made on a master a design made, since given a
    // placeholder here: its part is written whole from its record too, and
    // the design's placeholders take what a read of it gives them.
    const bool mixed = !whole && master_made_by_design(*master) &&
                       std::any_of(layout.placeholders.begin(), layout.placeholders.end(),
                                   [](const model::Placeholder& p) { return p.provenance->madeByDesign; }) &&
                       std::none_of(layout.placeholders.begin(), layout.placeholders.end(),
                                    [](const model::Placeholder& p) { return p.provenance->markupFromPackage; });
    // Take three placeholders with madeByDesign true, true and false: the layout is not whole, but
    // is mixed if its master was made by a design and no placeholder has markup from a package.
    // Otherwise it is skipped.
    if (!whole && !mixed) continue;
    // What the part states of each placeholder hangs on no design's
    // placeholder's looks (see made_layout_placeholder_ink), so the layout's
    // own may be given the reader's in place.
    const std::string part = designed_layout_part(deck, layout);
    if (whole) {
      // A whole layout is read straight into its own placeholders, and its id is reported only
      // when the read succeeds.
      if (pptx::read_layout_of(*master->provenance->textStyleLooks.source, part, layout.id, layout.placeholders)) {
        read_again.push_back(layout.id);
      }
      continue;
    }
    // A mixed layout is read into a copy, so that a failed read changes nothing and the
    // placeholders no design made keep their records.
    std::vector<model::Placeholder> read = layout.placeholders;
    if (!pptx::read_layout_of(*master->provenance->textStyleLooks.source, part, layout.id, read)) continue;
    // Entries are paired by index, which relies on the read keeping the order and adding no
    // entries.
    for (size_t p = 0; p < read.size(); ++p) {
      if (layout.placeholders[p].provenance->madeByDesign) layout.placeholders[p] = std::move(read[p]);
    }
    read_again.push_back(layout.id);
  }
  return read_again;
}

}  // namespace slides::document
