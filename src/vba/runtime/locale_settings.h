// The regional text settings of one macro run. The runtime never reads the
// machine's regional settings: separators, the currency symbol, the date order
// and the clock come from here.
#pragma once

#include <cstdint>
#include <string>

#include "vba/runtime/size_budget.h"

namespace slides::vba {

struct LocaleSettings {
  std::string currency_symbol = "$";
  char32_t date_separator = U'/';
  char32_t decimal_separator = U'.';
  char32_t thousands_separator = U',';
  char32_t time_separator = U':';
  bool pad_month = false;
  bool pad_day = false;
  bool twenty_four_hour_clock = false;
  // 0 day-month-year, 1 month-day-year, 2 or more year-month-day.
  uint8_t date_order = 1;
  // Layout codes of a currency amount: 0 to 3 for positive, 0 to 15 for negative amounts.
  uint8_t currency_positive_pattern = 0;
  uint8_t currency_negative_pattern = 0;
  // The run's memory allowance (see size_budget.h). It travels with the settings so
  // that every conversion, operator and builtin that receives them can charge it;
  // copies of the settings share the one allowance.
  SizeBudget size_budget;
};

// How texts are compared: by UTF-16 code units, or in the case-insensitive text
// order (Option Compare Text, vbTextCompare).
enum class CompareMode : uint8_t { Binary = 0, Text = 1 };

}  // namespace slides::vba
