/*
 * Maps a lower-case Excel constant name to its 32-bit value through a table fixed at compile time.
 * The lookup is a binary search, so the rows must stay in byte order, and a compile-time check
 * over the same table stops the build when they do not. Case is not folded here: "xlup" gives
 * -4162, while "xlUp" gives none.
 */
#include "vba/runtime/excel_enums.h"

#include <algorithm>
#include <iterator>

namespace slides::vba {

namespace {

struct ExcelConstant {
  std::string_view name;
  int32_t value;
};

// Sorted by the bytes of the names. The rgb colours are in the 0x00BBGGRR layout of
// the RGB function.
constexpr ExcelConstant kExcelConstants[] = {
    {"rgbaliceblue", 16775408},
    {"rgbantiquewhite", 14150650},
    {"rgbaqua", 16776960},
    {"rgbblack", 0},
    {"rgbred", 255},
    {"rgbwhite", 16777215},
    {"xlall", -4104},
    {"xlautomatic", -4105},
    {"xlcenter", -4108},
    {"xlcontinuous", 1},
    {"xldown", -4121},
    {"xlformulas", -4123},
    {"xlguess", 0},
    {"xlleft", -4131},
    {"xlmedium", -4138},
    {"xlno", 2},
    {"xlnone", -4142},
    {"xlpart", 2},
    {"xlright", -4152},
    {"xlsolid", 1},
    {"xlthick", 4},
    {"xlthin", 2},
    {"xltoleft", -4159},
    {"xltoright", -4161},
    {"xlup", -4162},
    {"xlvalues", -4163},
    {"xlwhole", 1},
    {"xlyes", 1},
    {"xlzero", 2},
};

// The strict comparison also rejects a name entered twice.
constexpr bool strictly_sorted() {
  for (size_t i = 1; i < std::size(kExcelConstants); ++i) {
    if (!(kExcelConstants[i - 1].name < kExcelConstants[i].name)) return false;
  }
  return true;
}
static_assert(strictly_sorted(), "the Excel constants are looked up by binary search");

}  // namespace

std::optional<int32_t> lookup_excel_enum(std::string_view lower_case_name) {
  auto found = std::lower_bound(std::begin(kExcelConstants), std::end(kExcelConstants), lower_case_name,
                                [](const ExcelConstant& entry, std::string_view name) { return entry.name < name; });
  // The search yields the first name not below the wanted one, which need not match: "xlu" lands
  // on "xlup" and gives none. The end test must come first, since the end has no name to read.
  if (found == std::end(kExcelConstants) || found->name != lower_case_name) return std::nullopt;
  return found->value;
}

}  // namespace slides::vba
