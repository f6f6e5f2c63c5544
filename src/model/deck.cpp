#include "model/deck.h"

#include <algorithm>

#include "model/builtin_table_styles.h"

namespace slides::model {

bool names_undefined_table_style(const Deck& deck, const TableElement& table) {
  if (!table.style || find_builtin_table_style(*table.style) != nullptr) return false;
  return std::none_of(deck.tableStyles.begin(), deck.tableStyles.end(),
                      [&table](const TableStyle& style) { return style.id == *table.style; });
}

namespace {

void collect_named(const std::vector<Element>& elements, std::vector<bool>& named) {
  const auto styles = builtin_table_styles();
  for (const Element& element : elements) {
    const auto* table = std::get_if<TableElement>(&element);
    if (table == nullptr || !table->style) continue;
    if (const BuiltinTableStyle* style = find_builtin_table_style(*table->style)) {
      named[static_cast<size_t>(style - styles.data())] = true;
    }
  }
}

}  // namespace

std::vector<const BuiltinTableStyle*> builtin_table_styles_named(const Deck& deck) {
  const auto styles = builtin_table_styles();
  std::vector<bool> named(styles.size());
  for (const Slide& slide : deck.slides) collect_named(slide.elements, named);
  for (const Layout& layout : deck.layouts) collect_named(layout.elements, named);
  for (const Master& master : deck.masters) collect_named(master.elements, named);
  std::vector<const BuiltinTableStyle*> out;
  for (size_t i = 0; i < styles.size(); ++i) {
    if (named[i]) out.push_back(&styles[i]);
  }
  return out;
}

}  // namespace slides::model
