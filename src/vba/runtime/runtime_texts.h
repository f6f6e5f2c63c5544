// The fixed texts of the VBA runtime's stops for broken invariants (see base/fatal.h).
#pragma once

#include <string_view>

namespace slides::vba::texts {

// A value asked for the payload of a kind it does not hold.
inline constexpr std::string_view kWrongValueKind = "значение VBA другого вида";
// A RunError asked for the side it does not hold.
inline constexpr std::string_view kWrongRunErrorSide = "ошибка прогона другого вида";
// The stores of the shared objects, found poisoned by an earlier failed access.
inline constexpr std::string_view kCollectionPoisoned = "a VBA collection is touched only by the single run that owns it";
inline constexpr std::string_view kDictionaryPoisoned = "словарь трогает только тот прогон, которому он принадлежит";

}  // namespace slides::vba::texts
