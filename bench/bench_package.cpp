// Opening a package against the bare cost of inflating its entries with libzip,
// on the corpus and on a real deck grown to 500 and 5,000 slides; and refusing a
// zip bomb. The corpus cases are skipped without the shared folder (see
// bench::shared_dir).
// Links: slides_opc
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "grown_deck.h"
#include "heap_peak.h"
#include "opc/package.h"
#include "opc/zip_builder.h"

namespace {

// The largest deck of the corpus, or all of them together.
std::vector<std::string> inputs(bool largest_only) {
  std::vector<std::string> all;
  for (const auto& path : slides::bench::corpus_deck_paths()) all.push_back(slides::bench::read_file(path));
  if (largest_only && !all.empty()) {
    auto it = std::max_element(all.begin(), all.end(),
                               [](const auto& a, const auto& b) { return a.size() < b.size(); });
    return {*it};
  }
  return all;
}

void run_open(benchmark::State& state, bool largest_only) {
  auto packages = inputs(largest_only);
  if (packages.empty()) {
    state.SkipWithError("no shared corpus");
    return;
  }
  int64_t bytes = 0;
  for (auto _ : state) {
    for (const auto& zip : packages) {
      auto opened = slides::opc::open_package(zip);
      if (!opened.ok()) state.SkipWithError("a deck did not open");
      benchmark::DoNotOptimize(opened);
      bytes += static_cast<int64_t>(zip.size());
    }
  }
  state.SetBytesProcessed(bytes);
}

void run_inflate(benchmark::State& state, bool largest_only) {
  auto packages = inputs(largest_only);
  if (packages.empty()) {
    state.SkipWithError("no shared corpus");
    return;
  }
  std::string buffer;
  int64_t bytes = 0;
  for (auto _ : state) {
    for (const auto& zip : packages) {
      benchmark::DoNotOptimize(slides::bench::inflate_only(zip, buffer));
      bytes += static_cast<int64_t>(zip.size());
    }
  }
  state.SetBytesProcessed(bytes);
}

void BM_OpenLargestDeck(benchmark::State& state) { run_open(state, true); }
void BM_InflateLargestDeck(benchmark::State& state) { run_inflate(state, true); }
void BM_OpenAllDecks(benchmark::State& state) { run_open(state, false); }
void BM_InflateAllDecks(benchmark::State& state) { run_inflate(state, false); }

void BM_WriteLargestDeck(benchmark::State& state) {
  auto packages = inputs(true);
  if (packages.empty()) {
    state.SkipWithError("no shared corpus");
    return;
  }
  auto opened = slides::opc::open_package(packages.front());
  if (!opened.ok()) {
    state.SkipWithError("the deck did not open");
    return;
  }
  for (auto _ : state) {
    auto zip = slides::opc::package_to_zip(opened.value());
    benchmark::DoNotOptimize(zip);
  }
}

// Opening the grown deck; x_floor is the fastest open over the fastest inflation
// of its entries alone, in processor time, the inflation being run (untimed)
// before each open so that both meet the same load of the machine (goal: at
// most 1.3); peak_MB the most the open held.
void BM_OpenGrownDeck(benchmark::State& state) {
  const slides::bench::GrownDeck& deck = slides::bench::grown_deck(static_cast<int>(state.range(0)));
  if (deck.zip.empty()) {
    state.SkipWithError("no shared corpus");
    return;
  }
  std::string buffer;
  double floor = 1e300;
  double best = 1e300;
  double peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    floor = std::min(floor, slides::bench::best_seconds(1, [&] { slides::bench::inflate_only(deck.zip, buffer); }));
    state.ResumeTiming();
    slides::bench::HeapPeak heap;
    const double start = slides::bench::cpu_seconds();
    auto opened = slides::opc::open_package(deck.zip);
    best = std::min(best, slides::bench::cpu_seconds() - start);
    peak = heap.bytes();
    if (!opened.ok()) state.SkipWithError("the deck did not open");
    benchmark::DoNotOptimize(opened);
  }
  state.counters["floor_ms"] = floor * 1e3;
  state.counters["x_floor"] = best / floor;
  state.counters["peak_MB"] = peak / 1e6;
  state.counters["inflated_MB"] = deck.inflated_bytes / 1e6;
  state.counters["zip_MB"] = static_cast<double>(deck.zip.size()) / 1e6;
}

// A package of about 3 MB whose one entry inflates to 3 GiB: the time and the
// most memory it takes to refuse it (goal: under a second and 100 MB).
void BM_RefuseZipBomb(benchmark::State& state) {
  using slides::opc::testing::RawEntry;
  const std::string bomb = slides::opc::testing::build_zip(
      {RawEntry{"[Content_Types].xml", "<Types/>"}, slides::opc::testing::deflate_bomb("ppt/media/bomb.bin", 3072)});
  double peak = 0;
  for (auto _ : state) {
    slides::bench::HeapPeak heap;
    auto opened = slides::opc::open_package(bomb);
    peak = heap.bytes();
    if (opened.ok()) state.SkipWithError("the bomb opened");
    benchmark::DoNotOptimize(opened);
  }
  state.counters["peak_MB"] = peak / 1e6;
  state.counters["zip_MB"] = static_cast<double>(bomb.size()) / 1e6;
}

}  // namespace

BENCHMARK(BM_OpenGrownDeck)->Arg(500)->Arg(5000)->MinTime(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuseZipBomb)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenLargestDeck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateLargestDeck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAllDecks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateAllDecks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteLargestDeck)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
