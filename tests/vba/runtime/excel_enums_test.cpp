/*
 * Checks that the Excel constant lookup finds exact lower-case names.
 */
#include <gtest/gtest.h>

#include "vba/runtime/excel_enums.h"

namespace slides::vba {
namespace {

TEST(ExcelEnums, ExactLowerCaseNamesOnly) {
  EXPECT_EQ(lookup_excel_enum("xlup"), -4162);
  EXPECT_EQ(lookup_excel_enum("rgbred"), 255);
  EXPECT_EQ(lookup_excel_enum("rgbaliceblue"), 16775408);
  EXPECT_EQ(lookup_excel_enum("xlzero"), 2);
  EXPECT_EQ(lookup_excel_enum("xlall"), -4104);
  // Prefixes, longer names, other casing, bare family prefixes and the empty name must give no
  // value, not a nearby match.
  for (const char* unknown : {"xlu", "xlupx", "xlUp", "XLUP", "", "xl", "rgb", "zzz", "a"}) {
    EXPECT_EQ(lookup_excel_enum(unknown), std::nullopt) << unknown;
  }
}

}  // namespace
}  // namespace slides::vba
