/*
 * Replaces the layouts of the masters in use with those of a chosen design and moves everything
 * onto one target master. It first works out, without touching the deck, which new or kept layout
 * succeeds each old one in use and what id it gets. Only then does it swap the layouts, drop the
 * other masters in use, put the design's geometry on the target's placeholders and repoint the
 * slides. A nullopt result therefore leaves the deck unchanged.
 */
#include "catalogue/apply_theme.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

#include "catalogue/builtin_layouts.h"

namespace slides::catalogue {

namespace {

// The names double as keys of the geometry map, whose entries for a catalogue design come under
// the catalogue's own names, so a changed spelling here would miss them.
std::string_view kind_name(model::PlaceholderKind kind) {
  switch (kind) {
    case model::PlaceholderKind::Title:
      return "title";
    case model::PlaceholderKind::Subtitle:
      return "subtitle";
    case model::PlaceholderKind::Body:
      return "body";
    case model::PlaceholderKind::Picture:
      return "picture";
    case model::PlaceholderKind::Date:
      return "date";
    case model::PlaceholderKind::Footer:
      return "footer";
    case model::PlaceholderKind::Number:
      break;
  }
  return "number";
}

// An absent field means the design says nothing about it, and the master's placeholder keeps its
// own value.
struct Geometry {
  std::optional<model::Transform> box;
  std::optional<double> size;
};

// Where an old layout went: a layout of the new run or a kept one.
struct Successor {
  // Tells which vector the index points into: the kept layouts when true, the new ones when false.
  // An index stays good while the kept vector grows, where a pointer would not.
  bool kept = false;
  std::size_t index = 0;
};

template <class T>
bool contains(const std::vector<T>& items, const T& item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

}  // namespace

bool is_office_design(std::string_view design_id) {
  return design_id == "office-2013-2022-theme" || design_id == "office-theme";
}

// Each run of other characters, non-ASCII bytes included, becomes one hyphen, with none at either
// end: "Title & Content" gives "title-content". A name without ASCII letters or digits gives
// "layout".
std::string layout_slug(std::string_view name) {
  std::string slug;
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') {
      slug.push_back(static_cast<char>(c - 'A' + 'a'));
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      slug.push_back(c);
    } else if (!slug.empty() && slug.back() != '-') {
      slug.push_back('-');
    }
  }
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  return slug.empty() ? std::string("layout") : slug;
}

std::optional<std::string> apply_office_theme(model::Deck& deck, std::string_view design_id,
                                              const model::ThemeColors& colors,
                                              const std::set<std::string>& layouts_in_use) {
  return apply_office_theme(theme_layout_catalogue(), deck, design_id, colors, layouts_in_use);
}

std::optional<std::string> apply_office_theme(const ThemeLayoutCatalogue& catalogue, model::Deck& deck,
                                              std::string_view design_id, const model::ThemeColors& colors,
                                              const std::set<std::string>& layouts_in_use) {
  // 1. The source of the layout set.
  const bool office = is_office_design(design_id);
  const model::ThemeLayoutSet* set = nullptr;
  if (!office) {
    auto it = catalogue.find(design_id);
    if (it == catalogue.end()) return std::nullopt;
    set = &it->second;
  }

  // 2. The masters in use and the target.
  std::vector<std::string> in_use_masters;
  for (const model::Master& master : deck.masters) {
    // A master counts as in use when at least one of its layouts is in the caller's set; the first
    // such master in deck order becomes the target.
    bool used = std::any_of(deck.layouts.begin(), deck.layouts.end(), [&](const model::Layout& layout) {
      return layout.masterId == master.id && layouts_in_use.count(layout.id) > 0;
    });
    if (used && !contains(in_use_masters, master.id)) in_use_masters.push_back(master.id);
  }
  if (in_use_masters.empty()) return std::nullopt;
  const std::string target = in_use_masters.front();
  auto master_in_use = [&](const std::string& id) { return contains(in_use_masters, id); };

  // 3. The new layouts and the ids they propose.
  std::vector<model::Layout> fresh;
  std::vector<std::string> proposed;
  if (office) {
    fresh = builtin_layouts();
    for (model::Layout& layout : fresh) {
      // The built-in ids are only proposals. They are set aside here and cleared from the layouts
      // below, so that ids of the old layouts can take precedence.
      proposed.push_back(layout.id);
      layout.masterId = target;
    }
  } else {
    fresh = theme_layouts_to_layouts(set->layouts, target, colors);
    proposed.assign(fresh.size(), std::string());
  }
  for (model::Layout& layout : fresh) layout.id.clear();
  std::vector<bool> has_id(fresh.size(), false);

  // 4. The master geometry.
  std::map<std::string, Geometry, std::less<>> geometry;
  if (office) {
    for (const model::Placeholder& placeholder : office_master().placeholders) {
      if (!placeholder.kind) continue;
      geometry.insert_or_assign(std::string(kind_name(*placeholder.kind)),
                                Geometry{placeholder.transform, placeholder.fontSize});
    }
  } else {
    // The set is not null here, because a design that is neither an office one nor in the
    // catalogue has already returned.
    for (const auto& [name, place] : set->master) {
      Geometry entry;
      if (place.box) entry.box = model::Transform{place.box->x, place.box->y, place.box->width, place.box->height, 0.0};
      entry.size = place.size;
      geometry.insert_or_assign(name, entry);
    }
  }

  // 5. Successors of the old layouts in use.
  std::vector<model::Layout> old_layouts;
  for (const model::Layout& layout : deck.layouts) {
    if (master_in_use(layout.masterId)) old_layouts.push_back(layout);
  }
  // The standard names come from this one catalogue entry whichever design is applied; without it
  // rule b is skipped.
  const model::ThemeLayoutSet* reference = nullptr;
  if (auto it = catalogue.find(std::string_view("office-theme")); it != catalogue.end()) reference = &it->second;
  auto first_fresh_of_type = [&](const std::string& type) -> std::optional<std::size_t> {
    for (std::size_t i = 0; i < fresh.size(); ++i) {
      if (fresh[i].layoutType == type) return i;
    }
    return std::nullopt;
  };

  std::vector<model::Layout> kept;
  std::vector<std::pair<std::string, Successor>> pairs;
  for (const model::Layout& old : old_layouts) {
    // An old layout outside the set gets no successor and no entry in the id map, and goes away
    // with the others in step 8. The set must therefore name the layouts that slides stand on.
    if (layouts_in_use.count(old.id) == 0) continue;
    std::optional<Successor> successor;
    // a. A new layout of the same name.
    for (std::size_t i = 0; i < fresh.size() && !successor; ++i) {
      if (fresh[i].name == old.name) successor = Successor{false, i};
    }
    // b. A standard layout name whose standard type the old layout has.
    if (!successor && reference != nullptr && old.layoutType) {
      // Both name and type must agree with the standard. The old layout then goes to the first new
      // one of that type, even though the new design calls it something else.
      auto standard = std::find_if(reference->layouts.begin(), reference->layouts.end(),
                                   [&](const model::ThemeLayout& l) { return l.name == old.name; });
      if (standard != reference->layouts.end() && standard->type == old.layoutType) {
        if (auto i = first_fresh_of_type(*old.layoutType)) successor = Successor{false, *i};
      }
    }
    // c. An empty layout goes by its type alone.
    if (!successor && old.placeholders.empty() && old.elements.empty() && old.layoutType) {
      if (auto i = first_fresh_of_type(*old.layoutType)) successor = Successor{false, *i};
    }
    // d. A layout kept earlier with the same type.
    if (!successor && old.layoutType) {
      for (std::size_t i = 0; i < kept.size() && !successor; ++i) {
        // A second old layout of a type already kept joins that one instead of being kept as well,
        // so its slides move to the earlier layout.
        if (kept[i].layoutType == old.layoutType) successor = Successor{true, i};
      }
    }
    // e. The old layout is kept.
    if (!successor) {
      // The copy keeps its id and contents; only its master changes.
      model::Layout copy = old;
      copy.masterId = target;
      kept.push_back(std::move(copy));
      successor = Successor{true, kept.size() - 1};
    }
    // The first old layout to land on a new one gives it its id. If "a" and "b" both land on the
    // same new layout, it becomes "a" and the slides of both end up there.
    if (!successor->kept && !has_id[successor->index]) {
      fresh[successor->index].id = old.id;
      has_id[successor->index] = true;
    }
    pairs.emplace_back(old.id, *successor);
  }

  // 6. Ids for the new layouts still without one.
  std::set<std::string, std::less<>> taken;
  for (const model::Layout& layout : deck.layouts) {
    if (!master_in_use(layout.masterId)) taken.insert(layout.id);
  }
  for (std::size_t i = 0; i < fresh.size(); ++i) {
    if (has_id[i]) taken.insert(fresh[i].id);
  }
  for (const model::Layout& layout : kept) taken.insert(layout.id);
  for (std::size_t i = 0; i < fresh.size(); ++i) {
    if (has_id[i]) continue;
    model::Layout& layout = fresh[i];
    std::optional<std::string> id;
    for (const model::Layout& old : old_layouts) {
      // An old layout with the same name and type passes on its id first, then comes the proposed
      // id, then one made from the name.
      if (old.name == layout.name && old.layoutType == layout.layoutType && taken.count(old.id) == 0) {
        id = old.id;
        break;
      }
    }
    if (!id && !proposed[i].empty() && taken.count(proposed[i]) == 0) id = proposed[i];
    if (!id) {
      const std::string slug = layout_slug(layout.name);
      std::string candidate = slug;
      // With "blank" and "blank-2" taken, the result is "blank-3".
      for (int n = 2; taken.count(candidate) > 0; ++n) candidate = slug + "-" + std::to_string(n);
      id = candidate;
    }
    layout.id = *id;
    has_id[i] = true;
    taken.insert(*id);
  }

  // 7. Old id -> the successor's final id.
  std::map<std::string, std::string> id_map;
  // Has to come before step 8, which moves the layouts, ids included, out of both vectors.
  for (const auto& [old_id, successor] : pairs) {
    id_map.insert_or_assign(old_id, successor.kept ? kept[successor.index].id : fresh[successor.index].id);
  }

  // 8. Placement of the new run.
  std::size_t position = deck.layouts.size();
  for (std::size_t i = 0; i < deck.layouts.size(); ++i) {
    // Everything before the first layout to be removed belongs to other masters and stays, so this
    // index still holds after the erase below.
    if (master_in_use(deck.layouts[i].masterId)) {
      position = i;
      break;
    }
  }
  std::erase_if(deck.layouts, [&](const model::Layout& layout) { return master_in_use(layout.masterId); });
  std::erase_if(deck.masters,
                [&](const model::Master& master) { return master.id != target && master_in_use(master.id); });
  std::vector<model::Layout> run = std::move(fresh);
  run.insert(run.end(), std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
  // If other masters remain, the target moves to the end of the list and its layouts go after all
  // the others: masters A, B, C with target B become A, C, B. A sole master leaves its layouts at
  // the old position.
  if (deck.masters.size() >= 2) {
    auto it = std::find_if(deck.masters.begin(), deck.masters.end(),
                           [&](const model::Master& master) { return master.id == target; });
    if (it != deck.masters.end()) std::rotate(it, it + 1, deck.masters.end());
    position = deck.layouts.size();
  } else {
    position = std::min(position, deck.layouts.size());
  }
  deck.layouts.insert(deck.layouts.begin() + static_cast<std::ptrdiff_t>(position),
                      std::make_move_iterator(run.begin()), std::make_move_iterator(run.end()));

  // 9. The master's placeholders on the design's geometry.
  for (model::Master& master : deck.masters) {
    if (master.id != target) continue;
    for (model::Placeholder& placeholder : master.placeholders) {
      if (placeholder.kind) {
        // Placeholders without a kind, or of a kind the design does not place, stay as they are.
        auto entry = geometry.find(kind_name(*placeholder.kind));
        if (entry != geometry.end()) {
          if (entry->second.box) placeholder.transform = entry->second.box;
          if (entry->second.size) placeholder.fontSize = entry->second.size;
        }
      }
    }
  }

  // 10. Slides follow their layouts.
  for (model::Slide& slide : deck.slides) {
    // Slides on layouts of masters not in use have no entry here and keep their layout.
    auto it = id_map.find(slide.layoutId);
    if (it != id_map.end()) slide.layoutId = it->second;
  }
  return target;
}

}  // namespace slides::catalogue
