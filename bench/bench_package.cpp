// Opening a package against the bare cost of inflating its entries with libzip.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "opc/package.h"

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

// Inflates every entry into one reused buffer: libzip's own work and nothing else.
size_t inflate_only(const std::string& bytes, std::string& buffer) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  zip_error_fini(&error);
  if (!archive) {
    zip_source_free(source);
    return 0;
  }
  size_t total = 0;
  zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    if (!file) continue;
    if (buffer.size() < stat.size + 1) buffer.resize(stat.size + 1);
    zip_int64_t n;
    while ((n = zip_fread(file, buffer.data(), buffer.size())) > 0) total += static_cast<size_t>(n);
    zip_fclose(file);
  }
  zip_discard(archive);
  return total;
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
      benchmark::DoNotOptimize(inflate_only(zip, buffer));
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

}  // namespace

BENCHMARK(BM_OpenLargestDeck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateLargestDeck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAllDecks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateAllDecks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteLargestDeck)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
