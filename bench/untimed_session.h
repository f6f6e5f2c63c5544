// A session opened inside a benchmark's loop, outside its timed part.
#pragma once

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <utility>

#include "cli/session.h"

namespace slides::bench {

// A session on the deck's bytes, opened with the timing paused; none, the
// benchmark skipped with the reason, when the deck does not open.
inline std::optional<cli::Session> open_untimed(benchmark::State& state, const std::string& zip) {
  state.PauseTiming();
  auto opened = cli::open_session(zip, "bench", std::nullopt);
  state.ResumeTiming();
  if (!opened.ok()) {
    state.SkipWithError("the deck does not open");
    return std::nullopt;
  }
  return std::move(opened).value();
}

}  // namespace slides::bench
