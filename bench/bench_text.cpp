// Typing into one element of a 200-slide deck: 10,000 single-character
// text_splice requests, each timed on its own. The median time per request, the
// medians of the first and last thousand (the text grows from 0 to 10,000
// characters over the run) and the peak memory of the process are reported.
// The time per request may grow with the text only by copying it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "base/format.h"
#include "base/json/parse.h"
#include "bench_support.h"
#include "cli/session.h"
#include "document/core_document.h"
#include "document/history.h"
#include "document/request.h"
#include "model/element.h"

namespace {

using namespace slides;

json::Value params(std::string_view text) { return json::parse(text).value(); }

// A 200-slide deck whose first slide has a text element holding `prefill` characters.
document::CoreDocument typing_deck(size_t prefill, std::string& slide_id, std::string& element_id) {
  document::CoreDocument doc = document::empty_document(cli::catalogue_flags);
  (void)document::apply_request(doc, "deck_new", params("{}"));
  for (int i = 1; i < 200; ++i) (void)document::apply_request(doc, "slide_add", params("{}"));
  model::Slide& slide = doc.deck->slides.front();
  for (model::Element& element : slide.elements) {
    if (document::element_text(element) == nullptr) continue;
    document::set_element_text(element, std::string(prefill, 'x'));
    element_id = model::element_id(element);
    break;
  }
  slide_id = slide.id;
  doc.author = "bench";
  return doc;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

constexpr int kRequests = 10000;

// Arg 0: characters already in the element before the typing starts; arg 1: 1 to
// send each request through the request entry (revisions and the change report
// of the whole deck), 0 to call the operation's handler alone.
void BM_TextSpliceTyping(benchmark::State& state) {
  const size_t prefill = static_cast<size_t>(state.range(0));
  const bool whole_request = state.range(1) != 0;
  for (auto _ : state) {
    std::string slide_id;
    std::string element_id;
    document::CoreDocument doc = typing_deck(prefill, slide_id, element_id);
    std::vector<double> micros;
    micros.reserve(kRequests);
    for (int i = 0; i < kRequests; ++i) {
      const json::Value request = params(fill(R"({"slideId":"{}","elementId":"{}","at":{},"insert":"a"})", slide_id,
                                              element_id, prefill + static_cast<size_t>(i)));
      const auto start = std::chrono::steady_clock::now();
      auto answer = whole_request ? document::apply_request(doc, "text_splice", request)
                                  : document::dispatch_operation(doc, "text_splice", request);
      const auto stop = std::chrono::steady_clock::now();
      if (!answer.ok()) {
        state.SkipWithError(answer.error().reason.c_str());
        return;
      }
      micros.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
    }
    state.counters["median_us"] = median(micros);
    state.counters["first1000_median_us"] = median(std::vector<double>(micros.begin(), micros.begin() + 1000));
    state.counters["last1000_median_us"] = median(std::vector<double>(micros.end() - 1000, micros.end()));
    state.counters["undo_steps"] = static_cast<double>(doc.undo.size());
    state.counters["peak_MB"] = bench::peak_resident_bytes() / 1e6;
  }
}
BENCHMARK(BM_TextSpliceTyping)
    ->Args({0, 1})
    ->Args({100000, 1})
    ->Args({0, 0})
    ->Args({100000, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
