#include "model/deck.h"

#include <algorithm>

#include "model/builtin_table_styles.h"

namespace slides::model {

const Theme& theme_of_master(const Deck& deck, const Master& master) {
  if (master.themeId == deck.theme.id) return deck.theme;
  for (const Theme& t : deck.masterThemes) {
    if (t.id == master.themeId) return t;
  }
  return deck.theme;
}

bool names_undefined_table_style(const Deck& deck, const TableElement& table) {
  if (!table.style || find_builtin_table_style(*table.style) != nullptr) return false;
  return std::none_of(deck.tableStyles.begin(), deck.tableStyles.end(),
                      [&table](const TableStyle& style) { return style.id == *table.style; });
}

}  // namespace slides::model
