/*
 * Tests records for emptiness by comparing them with default ones, and reaches the regions of a
 * table style by name or by position through one table of member pointers. The pointers handed out
 * lead into the caller's own parts, so writing through them changes that object, and they must not
 * outlive it.
 */
#include "model/table.h"

#include <iterator>

namespace slides::model {

bool cell_borders_is_empty(const CellBorders& borders) { return borders == CellBorders{}; }

bool style_borders_is_empty(const StyleBorders& borders) { return borders == StyleBorders{}; }

bool table_style_parts_is_empty(const TableStyleParts& parts) {
  return parts == TableStyleParts{};
}

namespace {

struct Slot {
  std::string_view name;
  std::optional<TableStylePart> TableStyleParts::*field;
};

constexpr Slot kSlots[] = {
    {"wholeTbl", &TableStyleParts::wholeTbl}, {"band1V", &TableStyleParts::band1V},
    {"band2V", &TableStyleParts::band2V},     {"band1H", &TableStyleParts::band1H},
    {"band2H", &TableStyleParts::band2H},     {"lastCol", &TableStyleParts::lastCol},
    {"firstCol", &TableStyleParts::firstCol}, {"lastRow", &TableStyleParts::lastRow},
    {"firstRow", &TableStyleParts::firstRow}, {"seCell", &TableStyleParts::seCell},
    {"swCell", &TableStyleParts::swCell},     {"neCell", &TableStyleParts::neCell},
    {"nwCell", &TableStyleParts::nwCell},
};
// Catches a missing entry, but not a wrong order: the entries must follow the declaration order by
// hand, as table_style_part_slots returns them in this order.
static_assert(std::size(kSlots) == kTableStylePartCount);

}  // namespace

std::optional<TableStylePart>* table_style_part_slot(TableStyleParts& parts,
                                                     std::string_view name) {
  for (const Slot& slot : kSlots) {
    if (slot.name == name) return &(parts.*slot.field);
  }
  return nullptr;
}

std::array<std::optional<TableStylePart>*, kTableStylePartCount> table_style_part_slots(TableStyleParts& parts) {
  std::array<std::optional<TableStylePart>*, kTableStylePartCount> out{};
  for (size_t i = 0; i < kTableStylePartCount; ++i) out[i] = &(parts.*kSlots[i].field);
  return out;
}

}  // namespace slides::model
