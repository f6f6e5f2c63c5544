// One writing request on a small and a large deck: slide_add followed by
// history_undo, and notes_set. The time per request should not grow with the
// deck, and a long run of edits should keep memory near that of the deck.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "base/json/parse.h"
#include "cli/session.h"
#include "document/core_document.h"
#include "document/request.h"

namespace {

using namespace slides;

json::Value params(std::string_view text) { return json::parse(text).value(); }

document::CoreDocument deck_of(int slides) {
  document::CoreDocument doc = document::empty_document(cli::catalogue_flags);
  (void)document::apply_request(doc, "deck_new", params("{}"));
  for (int i = 1; i < slides; ++i) (void)document::apply_request(doc, "slide_add", params("{}"));
  doc.author = "bench";
  return doc;
}

// Resident memory of the process in bytes.
size_t resident_bytes() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return 0;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  return static_cast<size_t>(resident) * 4096;
}

void BM_SlideAddUndo(benchmark::State& state) {
  document::CoreDocument doc = deck_of(static_cast<int>(state.range(0)));
  const json::Value add = params("{}");
  const json::Value none = params("{}");
  for (auto _ : state) {
    benchmark::DoNotOptimize(document::apply_request(doc, "slide_add", add));
    benchmark::DoNotOptimize(document::apply_request(doc, "history_undo", none));
  }
}
BENCHMARK(BM_SlideAddUndo)->Arg(5)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_NotesSet(benchmark::State& state) {
  document::CoreDocument doc = deck_of(static_cast<int>(state.range(0)));
  const json::Value notes = params(R"({"slideId":"slide2","notes":"speaker notes"})");
  for (auto _ : state) benchmark::DoNotOptimize(document::apply_request(doc, "notes_set", notes));
}
BENCHMARK(BM_NotesSet)->Arg(5)->Arg(500)->Unit(benchmark::kMicrosecond);

// 10,000 requests on the large deck: memory of the deck, and what the run added.
void BM_NotesSetMemory(benchmark::State& state) {
  for (auto _ : state) {
    size_t start = resident_bytes();
    document::CoreDocument doc = deck_of(500);
    size_t with_deck = resident_bytes();
    const json::Value notes = params(R"({"slideId":"slide200","notes":"speaker notes that change"})");
    for (int i = 0; i < 5000; ++i) {
      (void)document::apply_request(doc, "notes_set", notes);
      (void)document::apply_request(doc, "slide_add", params(R"({"after":"slide100"})"));
    }
    size_t after = resident_bytes();
    state.counters["deck_MB"] = static_cast<double>(with_deck - start) / 1e6;
    state.counters["after_MB"] = static_cast<double>(after - start) / 1e6;
    state.counters["ratio"] = static_cast<double>(after - start) / static_cast<double>(with_deck - start);
  }
}
BENCHMARK(BM_NotesSetMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
