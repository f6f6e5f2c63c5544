// Small files whose tables and chart caches ask for far more than their markup
// holds, opened and snapshot in a session, with the peak of the heap and of
// resident memory, the processor time and the size of the snapshot's reply:
// - tables of rows without a cell under a square grid, each row padded to the
//   grid (Args: how many tables, and the side: ten of 1,000 x 1,000 in a 7 KB
//   package, one of them, and ten of 300 x 300, the first of which takes
//   nearly all the cells one load reads);
// - a chart of 64 series whose caches each declare 1,048,576 points and hold
//   only the last;
// - one slide with a table of 316 x 316 cells that its rows hold (a package
//   of some 50 KB), opened and duplicated 10 or 40 times in a row (Args), with
//   the copies the session refused.
// Run one case at a time (--benchmark_filter) for a resident peak of its own.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/json/write.h"
#include "bench_support.h"
#include "cli/envelope.h"
#include "cli/session.h"
#include "heap_peak.h"
#include "opc/package.h"
#include "pptx/read/chart_markup.h"
#include "pptx/read/fixture.h"
#include "session_open.h"
#include "table_frames.h"

namespace {

using namespace slides;

// Opens the package in a new session and takes its snapshot, reporting what
// that costs.
void open_and_snapshot(benchmark::State& state, const std::string& zip) {
  const std::string line = bench::deck_open_line(zip);
  double heap_peak = 0, seconds = 0, reply_bytes = 0;
  bool refused = false;
  for (auto _ : state) {
    cli::Session session = cli::new_session();
    bench::HeapPeak heap;
    const double start = bench::cpu_seconds();
    json::Object opened = cli::handle_request_line(line, session);
    refused = opened.find("code") != nullptr;
    json::Object snapshot = cli::handle_request_line(R"({"op":"deck_snapshot"})", session);
    reply_bytes = static_cast<double>(json::to_compact(json::Value(std::move(snapshot))).size());
    seconds = bench::cpu_seconds() - start;
    heap_peak = heap.bytes();
  }
  state.counters["zip_KB"] = static_cast<double>(zip.size()) / 1e3;
  state.counters["cpu_s"] = seconds;
  state.counters["reply_MB"] = reply_bytes / 1e6;
  state.counters["heap_peak_MB"] = heap_peak / 1e6;
  state.counters["peak_rss_MB"] = bench::peak_resident_bytes() / 1e6;
  state.counters["refused"] = refused ? 1 : 0;
}

void BM_PaddedTables(benchmark::State& state) {
  const int64_t side = state.range(1);
  std::string grid;
  for (int64_t c = 0; c < side; ++c) grid += R"(<a:gridCol w="9144"/>)";
  std::string rows;
  for (int64_t r = 0; r < side; ++r) rows += R"(<a:tr h="3700"/>)";
  std::string tree;
  for (int64_t t = 0; t < state.range(0); ++t) {
    const std::string id = std::to_string(t + 2);
    tree += R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=")" + id + R"(" name="Table )" + id +
            R"("/><p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr><p:xfrm><a:off x="0" y="0"/>)"
            R"(<a:ext cx="9144000" cy="3700000"/></p:xfrm><a:graphic><a:graphicData )"
            R"(uri="http://schemas.openxmlformats.org/drawingml/2006/table"><a:tbl><a:tblGrid>)" +
            grid + "</a:tblGrid>" + rows + "</a:tbl></a:graphicData></a:graphic></p:graphicFrame>";
  }
  pptx::testing::DeckFixture deck;
  deck.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(tree);
  open_and_snapshot(state, opc::package_to_zip(deck.package()).value());
}
BENCHMARK(BM_PaddedTables)
    ->Args({1, 1000})
    ->Args({10, 1000})
    ->Args({10, 300})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_SparseChartCaches(benchmark::State& state) {
  std::string series;
  for (int s = 0; s < 64; ++s) {
    series += "<c:ser><c:idx val=\"" + std::to_string(s) + "\"/><c:order val=\"" + std::to_string(s) +
              "\"/><c:val><c:numRef><c:f>Sheet1!$B$2</c:f><c:numCache><c:ptCount val=\"1048576\"/>"
              "<c:pt idx=\"1048575\"><c:v>1</c:v></c:pt></c:numCache></c:numRef></c:val></c:ser>";
  }
  const std::string chart = pptx::testing::chart_space(pptx::testing::bar_group(series));
  open_and_snapshot(state, opc::package_to_zip(pptx::testing::chart_deck({chart}).package()).value());
}
BENCHMARK(BM_SparseChartCaches)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LargeTableDuplicated(benchmark::State& state) {
  pptx::testing::DeckFixture deck;
  deck.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(bench::square_table(316));
  const std::string zip = opc::package_to_zip(deck.package()).value();
  const std::string line = bench::deck_open_line(zip);
  double heap_peak = 0, seconds = 0, refused = 0;
  for (auto _ : state) {
    cli::Session session = cli::new_session();
    bench::HeapPeak heap;
    const double start = bench::cpu_seconds();
    json::Object opened = cli::handle_request_line(line, session);
    benchmark::DoNotOptimize(opened);
    for (int64_t i = 0; i < state.range(0); ++i) {
      json::Object copy = cli::handle_request_line(R"({"op":"slide_duplicate","params":{"slideId":"slide1"}})", session);
      if (copy.find("code") != nullptr) ++refused;
    }
    seconds = bench::cpu_seconds() - start;
    heap_peak = heap.bytes();
  }
  state.counters["zip_KB"] = static_cast<double>(zip.size()) / 1e3;
  state.counters["cpu_s"] = seconds;
  state.counters["heap_peak_MB"] = heap_peak / 1e6;
  state.counters["peak_rss_MB"] = bench::peak_resident_bytes() / 1e6;
  state.counters["refused"] = refused;
}
BENCHMARK(BM_LargeTableDuplicated)->Arg(10)->Arg(40)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
