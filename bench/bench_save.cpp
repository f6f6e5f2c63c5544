// Saving without changes, against the floor of any save that writes the
// package's ZIP form again (inflating every part and deflating it at the default
// level): every deck of the corpus in one process, and a real deck grown to 500
// and 5,000 slides (see grown_deck.h). The benchmarks are skipped without the
// shared folder (see bench::shared_dir).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "cli/load_report.h"
#include "grown_deck.h"
#include "heap_peak.h"
#include "model/deck.h"
#include "opc/package.h"
#include "pptx/read/presentation.h"
#include "pptx/write/save.h"

namespace {

using namespace slides;

struct CorpusDeck {
  std::string bytes;
  model::Deck deck;
};

// Every corpus deck with the deck a session would hold for it.
const std::vector<CorpusDeck>& corpus() {
  static const std::vector<CorpusDeck> decks = [] {
    std::vector<CorpusDeck> out;
    for (const std::string& path : bench::corpus_deck_paths()) {
      std::string bytes = bench::read_file(path);
      auto read = pptx::read_deck(bytes, "bench");
      if (read.ok()) out.push_back({std::move(bytes), std::move(read.value().deck)});
    }
    return out;
  }();
  return decks;
}

double corpus_megabytes() {
  double total = 0;
  for (const CorpusDeck& d : corpus()) total += static_cast<double>(d.bytes.size());
  return total / 1e6;
}

void BM_SaveCorpusUnchanged(benchmark::State& state) {
  if (corpus().empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  for (auto _ : state) {
    for (const CorpusDeck& d : corpus()) {
      auto saved = pptx::save_deck(d.bytes, d.deck, {}, {});
      if (!saved.ok()) {
        state.SkipWithError("a corpus deck does not save");
        return;
      }
      benchmark::DoNotOptimize(saved->bytes.data());
    }
  }
  state.counters["decks"] = static_cast<double>(corpus().size());
  state.counters["zip_MB"] = corpus_megabytes();
  state.counters["peak_MB"] = bench::peak_resident_bytes() / 1e6;
}
BENCHMARK(BM_SaveCorpusUnchanged)->Unit(benchmark::kMillisecond);

// The floor: every part inflated and deflated again at the default level.
void BM_InflateAndDeflateCorpus(benchmark::State& state) {
  if (corpus().empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  for (auto _ : state) {
    for (const CorpusDeck& d : corpus()) {
      auto package = opc::open_package(d.bytes);
      if (!package.ok()) {
        state.SkipWithError("a corpus deck does not open");
        return;
      }
      auto zip = opc::package_to_zip(*package);
      benchmark::DoNotOptimize(zip.ok());
    }
  }
  state.counters["peak_MB"] = bench::peak_resident_bytes() / 1e6;
}
BENCHMARK(BM_InflateAndDeflateCorpus)->Unit(benchmark::kMillisecond);

// The fastest snapshot of the grown deck (read and printed), in processor seconds.
double snapshot_seconds(const bench::GrownDeck& grown) {
  return bench::best_seconds(2, [&] {
    auto result = pptx::read_deck(grown.zip, "bench");
    benchmark::DoNotOptimize(cli::print_load_report(result.value()));
  });
}

struct TimedSaves {
  double best = 1e300;  // the fastest save, in processor seconds
  double peak = 0;      // the most one save held, in bytes
};

// Saves once per iteration; none when a save fails, which the state is told.
template <class Save>
std::optional<TimedSaves> time_saves(benchmark::State& state, const Save& save) {
  TimedSaves timed;
  for (auto _ : state) {
    bench::HeapPeak heap;
    const double start = bench::cpu_seconds();
    auto saved = save();
    timed.best = std::min(timed.best, bench::cpu_seconds() - start);
    timed.peak = heap.bytes();
    if (!saved.ok()) {
      state.SkipWithError("the deck does not save");
      return std::nullopt;
    }
    benchmark::DoNotOptimize(saved->bytes.data());
  }
  return timed;
}

// The grown deck saved unchanged: x_floor is the fastest save over the fastest
// inflate and deflate of its parts (in processor time), x_snapshot over the fastest snapshot of
// the same deck (read and printed); peak_MB the most one save held.
void BM_SaveGrownUnchanged(benchmark::State& state) {
  const bench::GrownDeck& grown = bench::grown_deck(static_cast<int>(state.range(0)));
  if (grown.zip.empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  auto read = pptx::read_deck(grown.zip, "bench");
  if (!read.ok()) {
    state.SkipWithError("the deck does not read");
    return;
  }
  const model::Deck deck = std::move(read.value().deck);
  const double floor = bench::best_seconds(2, [&] {
    auto package = opc::open_package(grown.zip);
    benchmark::DoNotOptimize(opc::package_to_zip(package.value()));
  });
  const double snapshot = snapshot_seconds(grown);
  const auto timed = time_saves(state, [&] { return pptx::save_deck(grown.zip, deck, {}, {}); });
  if (!timed) return;
  state.counters["floor_ms"] = floor * 1e3;
  state.counters["x_floor"] = timed->best / floor;
  state.counters["x_snapshot"] = timed->best / snapshot;
  state.counters["peak_MB"] = timed->peak / 1e6;
  state.counters["xml_MB"] = grown.xml_bytes / 1e6;
}
BENCHMARK(BM_SaveGrownUnchanged)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// The same save from the source held open and read, as a session saves: the
// source is opened and read once, outside the timed part, and the deck saved
// is a copy of the deck read.
void BM_SaveGrownHeldUnchanged(benchmark::State& state) {
  const bench::GrownDeck& grown = bench::grown_deck(static_cast<int>(state.range(0)));
  if (grown.zip.empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  auto opened = pptx::open_deck(grown.zip, "bench");
  if (!opened.ok()) {
    state.SkipWithError("the deck does not read");
    return;
  }
  const pptx::OpenSource held{opened->package, opened->result, grown.zip};
  // The deck saved is a copy, as a session's document holds its own.
  const model::Deck deck = opened->result.deck;
  const double snapshot = snapshot_seconds(grown);
  const auto timed = time_saves(state, [&] { return pptx::save_deck(held, deck, {}, {}); });
  if (!timed) return;
  state.counters["x_snapshot"] = timed->best / snapshot;
  state.counters["peak_MB"] = timed->peak / 1e6;
}
BENCHMARK(BM_SaveGrownHeldUnchanged)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
