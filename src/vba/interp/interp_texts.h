// The fixed texts of the interpreter: the stops for broken invariants (see
// base/fatal.h) and the texts of the errors and faults that a run reports.
#pragma once

#include <string_view>

namespace slides::vba::interp_texts {

// Broken invariants.
inline constexpr std::string_view kWrongStopSide = "остановка прогона другого вида";
inline constexpr std::string_view kLiveInstance = "live instance";
inline constexpr std::string_view kModuleIndex = "номер модуля вне программы";

// Hidden locals: names that no VBA identifier can take.
inline constexpr std::string_view kArrayElementLocal = " элемент массива";
inline constexpr std::string_view kCallResultLocal = " результат вызова";
inline constexpr std::string_view kDictionaryItemLocal = " элемент словаря";
inline constexpr std::string_view kCallByNameLocal = " callbyname объект";
inline constexpr std::string_view kOriginPrefix = " origin:";

}  // namespace slides::vba::interp_texts
