// Saving every deck of the corpus without changes, in one process, against the
// floor of any save that writes the package's ZIP form again: inflating every
// part and deflating it at the default level. Set SLIDES_SHARED_DIR to the
// shared folder (default ../shared from the working directory); the benchmark
// is skipped without it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "model/deck.h"
#include "opc/package.h"
#include "pptx/read/presentation.h"
#include "pptx/write/save.h"

namespace {

using namespace slides;

std::string shared_dir() {
  const char* dir = std::getenv("SLIDES_SHARED_DIR");
  return dir != nullptr ? dir : "../shared";
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

struct CorpusDeck {
  std::string bytes;
  model::Deck deck;
};

// Every corpus deck with the deck a session would hold for it.
const std::vector<CorpusDeck>& corpus() {
  static const std::vector<CorpusDeck> decks = [] {
    std::vector<CorpusDeck> out;
    std::error_code error;
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(shared_dir() + "/corpus/decks", error)) {
      paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) {
      std::string bytes = read_file(path);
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

}  // namespace

BENCHMARK_MAIN();
