// Now, Date, Time, Timer, Rnd and Randomize, from the run's clock and seed only.
#include <bit>
#include <cmath>

#include "vba/runtime/datetime.h"

namespace slides::vba {

namespace {

// Answers the clock and random-number builtins from the moment and seed in RunClock, so equal
// settings and calls repeat the same values. eval_clock_builtin handles Rnd and Randomize first,
// as they need the seed and not the moment. The caller owns the RndState and must pass the same
// one throughout a run, since each Rnd value is computed from the one before.
constexpr uint32_t kMultiplier = 16598013;
constexpr uint32_t kIncrement = 12820163;
constexpr uint32_t kStateMask = 0xFFFFFF;

Fault no_source(std::string_view written) { return Fault::environment_source_pending(std::string(written)); }

// Only the first call takes the seed; later calls leave a running sequence alone.
void start(RndState& rnd, uint32_t seed) {
  if (rnd.started) return;
  rnd.state = seed & kStateMask;
  rnd.started = true;
}

// A 24-bit state fits a float exactly, so the result is at least 0 and below 1: state 0x800000
// gives 0.5.
VbaValue rnd_value(uint32_t state) { return VbaValue::from_single(static_cast<float>(state) * 0x1p-24f); }

BuiltinResult rnd(std::string_view written, Arguments args, const LocaleSettings& locale, const RunClock& clock,
                  RndState& state) {
  if (!clock.rnd_seed) return err(no_source(written));
  start(state, *clock.rnd_seed);
  bool advance = true;
  if (is_present(args, 0)) {
    if (args[0].is(ValueKind::Null)) return err(invalid_use_of_null());
    const auto x = static_cast<float>(SLIDES_TRY(coerce_to_double(args[0], locale)));
    if (x < 0) {
      const uint32_t b = std::bit_cast<uint32_t>(x);
      // A negative argument restarts the sequence from its own bits, so the same argument gives
      // the same number each time. The top byte is folded into the lowest one because the mask
      // would otherwise drop it.
      state.state = ((b ^ (b >> 24)) * kMultiplier + kIncrement) & kStateMask;
      return rnd_value(state.state);
    }
    advance = x != 0;  // zero repeats the last number; positive and NaN advance
  }
  // Unsigned overflow wraps at 2^32, which leaves the low 24 bits kept here correct.
  if (advance) state.state = (state.state * kMultiplier + kIncrement) & kStateMask;
  return rnd_value(state.state);
}

}  // namespace

bool is_clock_builtin(std::string_view name) {
  return name == "now" || name == "rnd" || name == "date" || name == "time" || name == "timer" ||
         name == "randomize";
}

BuiltinResult eval_clock_builtin(std::string_view name, std::string_view written, Arguments args,
                                 const LocaleSettings& locale, const RunClock& clock, RndState& state) {
  if (name == "rnd") return rnd(written, args, locale, clock, state);
  if (name == "randomize") {
    if (!clock.rnd_seed) return err(no_source(written));
    start(state, *clock.rnd_seed);
    return err(Fault::language_feature_pending(is_present(args, 0)
                                                   ? "randomize-mixing-function-is-not-measured"
                                                   : "randomize-without-an-argument-reads-the-system-timer"));
  }
  if (!clock.now) return err(no_source(written));
  const double now = *clock.now;
  // Date and Time split the moment at this value, so they add up to Now: 45000.75 gives 45000 and
  // 0.75, and Timer gives 64800 seconds.
  const double day = std::floor(now);
  if (name == "now") return VbaValue::from_date(now);
  if (name == "date") return VbaValue::from_date(day);
  if (name == "time") return VbaValue::from_date(now - day);
  if (name == "timer") return VbaValue::from_single(static_cast<float>((now - day) * 86400));
  return err(Fault::unknown_procedure(std::string(name)));
}

}  // namespace slides::vba
