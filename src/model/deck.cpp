/*
 * Finds out which table styles a deck's tables depend on. builtin_table_styles_named walks the
 * elements of slides, layouts and masters through collect_named, which sets one flag per catalogue
 * entry in a shared vector, so the result has no duplicates and keeps the catalogue order.
 * holds_table_as_read makes the comparison with a deck as read that an as_read filter needs.
 */
#include "model/deck.h"

#include <algorithm>

#include "model/builtin_table_styles.h"
#include "model/deck_lookups.h"

namespace slides::model {

bool names_undefined_table_style(const Deck& deck, const TableElement& table) {
  if (!table.style || find_builtin_table_style(*table.style) != nullptr) return false;
  return std::none_of(deck.tableStyles.begin(), deck.tableStyles.end(),
                      [&table](const TableStyle& style) { return style.id == *table.style; });
}

namespace {

void collect_named(const std::vector<Element>& elements, TableOwner owner, std::string_view owner_id,
                   const TableAsRead& as_read, std::vector<bool>& named) {
  const auto styles = builtin_table_styles();
  for (const Element& element : elements) {
    const auto* table = std::get_if<TableElement>(&element);
    if (table == nullptr || !table->style) continue;
    const BuiltinTableStyle* style = find_builtin_table_style(*table->style);
    // The subtraction gives the catalogue index, so find_builtin_table_style has to return a
    // pointer into the array that styles spans. A style already flagged needs no further as_read
    // call.
    if (style == nullptr || named[static_cast<size_t>(style - styles.data())]) continue;
    // Skips this table alone; another one naming the same style can still set the flag.
    if (as_read && as_read(owner, owner_id, *table)) continue;
    named[static_cast<size_t>(style - styles.data())] = true;
  }
}

}  // namespace

std::vector<const BuiltinTableStyle*> builtin_table_styles_named(const Deck& deck, const TableAsRead& as_read) {
  const auto styles = builtin_table_styles();
  std::vector<bool> named(styles.size());
  for (const Slide& slide : deck.slides) collect_named(slide.elements, TableOwner::Slide, slide.id, as_read, named);
  for (const Layout& layout : deck.layouts) {
    collect_named(layout.elements, TableOwner::Layout, layout.id, as_read, named);
  }
  for (const Master& master : deck.masters) {
    collect_named(master.elements, TableOwner::Master, master.id, as_read, named);
  }
  std::vector<const BuiltinTableStyle*> out;
  for (size_t i = 0; i < styles.size(); ++i) {
    if (named[i]) out.push_back(&styles[i]);
  }
  return out;
}

bool holds_table_as_read(const Deck& read, const Slide* read_slide, TableOwner owner, std::string_view id,
                         const TableElement& table) {
  const std::vector<Element>* held = nullptr;
  if (owner == TableOwner::Slide) {
    if (read_slide != nullptr) held = &read_slide->elements;
  } else if (owner == TableOwner::Layout) {
    if (const Layout* layout = layout_by_id(read, id)) held = &layout->elements;
  } else if (const Master* master = master_by_id(read, id)) {
    held = &master->elements;
  }
  // Id and style must both match, so a restyled table does not count as held; a part that was not
  // found gives false.
  return held != nullptr && std::any_of(held->begin(), held->end(), [&table](const Element& element) {
           const auto* was = std::get_if<TableElement>(&element);
           return was != nullptr && was->id == table.id && was->style == table.style;
         });
}

}  // namespace slides::model
