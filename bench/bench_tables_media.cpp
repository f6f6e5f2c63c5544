// Table and picture operations on large inputs: table_cell_format over every
// cell and table_cells_merge of the whole table on square tables of 10 to 200
// rows and columns, and picture_insert of a 10 MB picture, each timed from the
// call to its answer (building the deck is not timed). Each request runs
// either through its handler alone or through the request entry (with the
// revisions and the change report). Google Benchmark fits the time against
// the number of cells: a table operation must stay linear in them. The peak
// memory of the process is reported as a counter.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "base/base64.h"
#include "base/format.h"
#include "base/json/parse.h"
#include "bench_support.h"
#include "cli/session.h"
#include "document/core_document.h"
#include "document/request.h"
#include "model/table_grid.h"

namespace {

using namespace slides;

json::Value params(std::string_view text) { return json::parse(text).value(); }

// A new deck whose slide holds an n x n table "slide2-90" with a word in every cell.
document::CoreDocument table_deck(size_t n) {
  document::CoreDocument made = document::empty_document(cli::catalogue_flags);
  (void)document::apply_request(made, "deck_new", params("{}"));
  model::Deck deck = *made.deck;
  model::TableElement table = model::new_table_element(12192000, 6858000, n, n, "slide2-90");
  for (model::TableRow& row : table.rows) {
    for (model::TableCell& cell : row.cells) cell.text = "cell";
  }
  deck.slides[0].elements.push_back(std::move(table));
  return document::open_document(std::move(deck), cli::catalogue_flags);
}

void run_table_request(benchmark::State& state, std::string_view op, const std::string& request) {
  const size_t n = static_cast<size_t>(state.range(0));
  const bool whole_request = state.range(1) != 0;
  const json::Value value = params(request);
  {
    // One request before timing, so that the process has the memory it needs
    // mapped: page faults of a fresh heap otherwise dominate the first runs.
    document::CoreDocument warm = table_deck(n);
    (void)document::apply_request(warm, op, value);
  }
  for (auto _ : state) {
    document::CoreDocument doc = table_deck(n);
    const auto start = std::chrono::steady_clock::now();
    auto answer = whole_request ? document::apply_request(doc, op, value) : document::dispatch_operation(doc, op, value);
    const auto stop = std::chrono::steady_clock::now();
    if (!answer.ok()) {
      state.SkipWithError(answer.error().reason.c_str());
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
  }
  state.SetComplexityN(static_cast<int64_t>(n * n));
  state.counters["cells"] = static_cast<double>(n * n);
  state.counters["peak_MB"] = bench::peak_resident_bytes() / 1e6;
}

// Args: rows and columns of the table; 1 for the whole request, 0 for the handler alone.
void BM_TableCellFormat(benchmark::State& state) {
  run_table_request(state, "table_cell_format",
                    R"({"slideId":"slide2","elementId":"slide2-90","fill":"#ABCDEF","anchor":"middle"})");
}
BENCHMARK(BM_TableCellFormat)
    ->ArgsProduct({{10, 50, 100, 200}, {0}})
    ->Complexity(benchmark::oN)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableCellFormat)->Args({100, 1})->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TableCellsMerge(benchmark::State& state) {
  const int64_t last = state.range(0) - 1;
  run_table_request(state, "table_cells_merge",
                    fill(R"({"slideId":"slide2","elementId":"slide2-90","from":{"row":0,"column":0},"to":{"row":{},"column":{}}})",
                         last, last));
}
BENCHMARK(BM_TableCellsMerge)
    ->ArgsProduct({{10, 50, 100, 200}, {0}})
    ->Complexity(benchmark::oN)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableCellsMerge)->Args({100, 1})->UseManualTime()->Unit(benchmark::kMillisecond);

// The bytes of a PNG whose header says 4000 x 3000 pixels, filled to `size` bytes.
std::string large_png(size_t size) {
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x0f\xa0\0\0\x0b\xb8\x08\x02\0\0\0\0\0\0\0", 33);
  png.resize(size, '\x5a');
  return png;
}

// Arg: 1 for the whole request, 0 for the handler alone.
void BM_PictureInsert(benchmark::State& state) {
  const bool whole_request = state.range(0) != 0;
  const json::Value request = params(fill(R"({"slideId":"slide2","name":"big.png","data":"{}"})",
                                          base64::encode(large_png(10 * 1000 * 1000))));
  {
    document::CoreDocument warm = table_deck(1);
    (void)document::apply_request(warm, "picture_insert", request);
  }
  for (auto _ : state) {
    document::CoreDocument doc = table_deck(1);
    const auto start = std::chrono::steady_clock::now();
    auto answer = whole_request ? document::apply_request(doc, "picture_insert", request)
                                : document::dispatch_operation(doc, "picture_insert", request);
    const auto stop = std::chrono::steady_clock::now();
    if (!answer.ok()) {
      state.SkipWithError(answer.error().reason.c_str());
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 10 * 1000 * 1000);
  state.counters["peak_MB"] = bench::peak_resident_bytes() / 1e6;
}
BENCHMARK(BM_PictureInsert)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
