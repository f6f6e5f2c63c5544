// Saving every deck of the corpus without changes, in one process, against the
// floor of any save that writes the package's ZIP form again: inflating every
// part and deflating it at the default level. The benchmark is skipped without
// the shared folder (see bench::shared_dir).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_support.h"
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

}  // namespace

BENCHMARK_MAIN();
