// Theme-wide edits (theme_colors, theme_fonts, theme_apply) on a real deck
// grown long (see grown_deck.h), against a snapshot of the same deck: a
// deck-wide edit should cost no more than reading and printing the deck
// (goal: x_snapshot at most 1). Each iteration opens the deck afresh outside
// the timed part, so that every request changes the deck from as read. Then
// the save after an edit (theme_apply; theme_colors, theme_fonts and a
// transition given to every slide at 5,000 slides) beside the unchanged save
// of the same deck, and what the save costs per slide part it rewrites
// against reading one.
// Medians in processor time; held_MB is what the session holds more once the
// edit is made (its reply gone), the most of any iteration.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/write.h"
#include "bench_support.h"
#include "cli/envelope.h"
#include "cli/load_report.h"
#include "cli/saving.h"
#include "cli/session.h"
#include "grown_deck.h"
#include "heap_peak.h"
#include "untimed_session.h"
#include "pptx/read/presentation.h"

namespace {

using namespace slides;

struct ThemeEdit {
  std::string_view op;
  std::string_view params;
};

constexpr ThemeEdit kEdits[] = {
    {"theme_colors", R"({"colorsId":"blue"})"},
    {"theme_fonts", R"({"fontsId":"arial"})"},
    {"theme_apply", R"({"themeId":"berlin"})"},
    // A transition given to every slide: the save writes every slide part again.
    {"history_batch",
     R"({"steps":[{"op":"transition_set","params":{"slideId":"slide1","kind":"fade"}},)"
     R"({"op":"transition_apply_all","params":{"slideId":"slide1"}}]})"},
};

// The fastest of a few snapshots of the deck: read, then printed as the
// snapshot command prints it.
double snapshot_seconds(const std::string& zip) {
  return bench::best_seconds(3, [&] {
    auto result = pptx::read_deck(zip, "bench");
    if (result.ok()) benchmark::DoNotOptimize(cli::print_load_report(result.value()));
  });
}

// The grown deck of range(0) slides, and in `line` the request of the edit
// range(1) of kEdits, which labels the benchmark; none, the benchmark
// skipped, without the corpus.
const bench::GrownDeck* grown_and_edit(benchmark::State& state, std::string& line) {
  const ThemeEdit& edit = kEdits[state.range(1)];
  state.SetLabel(std::string(edit.op));
  const bench::GrownDeck& grown = bench::grown_deck(static_cast<int>(state.range(0)));
  if (grown.zip.empty()) {
    state.SkipWithError("no corpus");
    return nullptr;
  }
  line = R"({"op":")" + std::string(edit.op) + R"(","author":"bench","params":)" + std::string(edit.params) + "}";
  return &grown;
}

void BM_ThemeEditGrown(benchmark::State& state) {
  std::string line;
  const bench::GrownDeck* grown = grown_and_edit(state, line);
  if (grown == nullptr) return;
  std::vector<double> edits;
  double held = 0;
  for (auto _ : state) {
    std::optional<cli::Session> session = bench::open_untimed(state, grown->zip);
    if (!session) return;
    const double before = bench::heap_live_bytes();
    {
      const double start = bench::cpu_seconds();
      json::Object reply = cli::handle_request_line(line, *session);
      edits.push_back(bench::cpu_seconds() - start);
      if (reply.find("code") != nullptr) {
        state.SkipWithError(json::to_compact(json::Value(reply)).c_str());
        return;
      }
    }
    held = std::max(held, bench::heap_live_bytes() - before);
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
  const double snapshot = snapshot_seconds(grown->zip);
  state.counters["edit_ms"] = bench::median(edits) * 1e3;
  state.counters["snapshot_ms"] = snapshot * 1e3;
  state.counters["x_snapshot"] = bench::median(edits) / snapshot;
  state.counters["held_MB"] = held / 1e6;
}
BENCHMARK(BM_ThemeEditGrown)
    ->Args({500, 0})
    ->Args({500, 1})
    ->Args({500, 2})
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Args({5000, 2})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The save that follows a theme-wide edit, against the save of the same
// session unchanged (goal: x_unchanged at most 2): range(0) slides, range(1)
// the edit of kEdits. Each iteration opens the deck and makes the edit
// outside the timed part; peak_MB is the most one save held.
void BM_SaveAfterThemeEditGrown(benchmark::State& state) {
  std::string line;
  const bench::GrownDeck* grown = grown_and_edit(state, line);
  if (grown == nullptr) return;
  std::vector<double> edited;
  std::vector<double> unchanged;
  double peak = 0;
  double rewritten = 0;
  for (auto _ : state) {
    for (const bool edit_first : {false, true}) {
      std::optional<cli::Session> session = bench::open_untimed(state, grown->zip);
      if (!session) return;
      state.PauseTiming();
      if (edit_first) {
        json::Object reply = cli::handle_request_line(line, *session);
        if (reply.find("code") != nullptr) {
          state.SkipWithError(json::to_compact(json::Value(reply)).c_str());
          return;
        }
      }
      state.ResumeTiming();
      bench::HeapPeak heap;
      const double start = bench::cpu_seconds();
      auto saved = cli::save_session_deck(*session);
      (edit_first ? edited : unchanged).push_back(bench::cpu_seconds() - start);
      if (edit_first) peak = std::max(peak, heap.bytes());
      if (!saved.ok()) {
        state.SkipWithError(saved.error().c_str());
        return;
      }
      if (edit_first) {
        rewritten = 0;
        for (const std::string& part : saved->touched) {
          if (part.starts_with("/ppt/slides/") && part.ends_with(".xml")) rewritten += 1;
        }
      }
      state.PauseTiming();
      session.reset();
      state.ResumeTiming();
    }
  }
  state.counters["save_ms"] = bench::median(edited) * 1e3;
  state.counters["unchanged_ms"] = bench::median(unchanged) * 1e3;
  state.counters["x_unchanged"] = bench::median(edited) / bench::median(unchanged);
  state.counters["peak_MB"] = peak / 1e6;
  // What the save costs more than the unchanged one per slide part it
  // rewrites, over what reading and printing one slide costs (goal: at most 1.5).
  const double per_slide_read = snapshot_seconds(grown->zip) / static_cast<double>(state.range(0));
  state.counters["rewritten"] = rewritten;
  if (rewritten > 0) {
    state.counters["x_read_per_part"] =
        (bench::median(edited) - bench::median(unchanged)) / rewritten / per_slide_read;
  }
}
BENCHMARK(BM_SaveAfterThemeEditGrown)
    ->Args({500, 2})
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Args({5000, 2})
    ->Args({5000, 3})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
