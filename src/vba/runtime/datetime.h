// The date and time builtins (Day, Month, Year, Hour, Minute, Second, Weekday,
// DateAdd, DateDiff, DatePart, DateSerial, TimeSerial, DateValue, TimeValue,
// MonthName, WeekdayName), the clock and random-number builtins (Now, Date, Time,
// Timer, Rnd, Randomize) and the lenient reader of date texts they share.
//
// A run never reads the machine's clock or random source: the current moment and
// the seed of Rnd come from the run's settings, and without them these builtins
// stop the run.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "vba/runtime/builtins_common.h"

namespace slides::vba {

// What a run knows of time and chance: the moment it treats as now (a Date
// serial) and the seed of Rnd, each absent unless the run was given one.
struct RunClock {
  std::optional<double> now;
  std::optional<uint32_t> rnd_seed;
};

// The state of Rnd for one run: started by its first Rnd or Randomize call.
struct RndState {
  bool started = false;
  uint32_t state = 0;  // 24 bits
};

bool is_date_builtin(std::string_view name);
BuiltinResult eval_date_builtin(std::string_view name, Arguments args, const LocaleSettings& locale,
                                std::optional<double> now);

bool is_clock_builtin(std::string_view name);
// `written` is the name as the macro wrote it, for the faults.
BuiltinResult eval_clock_builtin(std::string_view name, std::string_view written, Arguments args,
                                 const LocaleSettings& locale, const RunClock& clock, RndState& rnd);

// Reads a date argument given as text: English month names and their three-letter
// abbreviations, two-number dates in the current year, '3 PM', '10.30'. Fails with
// error 13, or stops the run when the year must come from a clock the run lacks.
Result<double, RunError> parse_date_argument_text(std::string_view text, uint8_t date_order,
                                                  std::optional<double> now);
// Whether a token is a time: it holds ":", or is digits with one "." inside.
bool looks_like_time_token(std::string_view token);

// The ten intervals of DateAdd, DateDiff and DatePart.
enum class DateInterval : uint8_t { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };
std::optional<DateInterval> parse_date_interval(std::string_view text);

}  // namespace slides::vba
