// What a long run of slide steps costs a session's history, with the time and
// the peak of the heap each takes: 8,000 slide_add steps in one history_batch,
// the same with every slide put after the first one, and 8,000 slide_add
// requests one after another, on a new deck with as many
// sections as the argument: none (for comparison), one holding every slide,
// or that one and an empty one after it.
// Run one case at a time (--benchmark_filter) for a resident peak of its own.
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <vector>

#include "base/json/value.h"
#include "bench_support.h"
#include "cli/envelope.h"
#include "cli/session.h"
#include "heap_peak.h"

namespace {

using namespace slides;

constexpr int kSlides = 8000;

// Seconds of processor time of the process: on a busy machine a steadier
// measure than the wall clock.
double cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

bool refused(const json::Object& reply) { return reply.find("code") != nullptr; }

// A session on a new deck of one slide, with that many sections (at most two).
bool start(cli::Session& session, int64_t sections) {
  json::Object created = cli::handle_request_line(R"({"op":"deck_new"})", session);
  if (refused(created)) return false;
  if (sections == 0) return true;
  const json::Value* slides = created.find("deck")->get("slides");
  const std::string first = slides->as_array().front().get("id")->as_string();
  if (refused(cli::handle_request_line(
          R"({"op":"section_add","params":{"name":"All","slideId":")" + first + R"("}})", session))) {
    return false;
  }
  return sections == 1 || !refused(cli::handle_request_line(R"({"op":"section_add"})", session));
}

// Serves the requests on a new deck with as many sections as the argument,
// with the time and the heap's peak they take.
void serve_measured(benchmark::State& state, const std::vector<std::string>& requests) {
  double seconds = 0, heap_peak = 0;
  for (auto _ : state) {
    cli::Session session = cli::new_session();
    if (!start(session, state.range(0))) {
      state.SkipWithError("the deck did not start");
      return;
    }
    bench::HeapPeak heap;
    const double begin = cpu_seconds();
    for (const std::string& request : requests) {
      if (refused(cli::handle_request_line(request, session))) {
        state.SkipWithError("a request was refused");
        return;
      }
    }
    seconds = cpu_seconds() - begin;
    heap_peak = heap.bytes();
  }
  state.counters["cpu_s"] = seconds;
  state.counters["heap_peak_MB"] = heap_peak / 1e6;
  state.counters["peak_rss_MB"] = bench::peak_resident_bytes() / 1e6;
}

void BM_SlideAddsInOneBatch(benchmark::State& state) {
  std::string line = R"({"op":"history_batch","params":{"steps":[)";
  for (int i = 0; i < kSlides; ++i) line += i == 0 ? R"({"op":"slide_add"})" : R"(,{"op":"slide_add"})";
  line += "]}}";
  serve_measured(state, {line});
}
BENCHMARK(BM_SlideAddsInOneBatch)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

// Each new slide put after the first one: in the middle of the first
// section's list, not at the end of the deck.
void BM_SlideAddsAfterTheFirstInOneBatch(benchmark::State& state) {
  std::string line = R"({"op":"history_batch","params":{"steps":[)";
  for (int i = 0; i < kSlides; ++i) {
    line += i == 0 ? "" : ",";
    line += R"({"op":"slide_add","params":{"after":"slide2"}})";
  }
  line += "]}}";
  serve_measured(state, {line});
}
BENCHMARK(BM_SlideAddsAfterTheFirstInOneBatch)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SlideAddsOneByOne(benchmark::State& state) {
  serve_measured(state, std::vector<std::string>(kSlides, R"({"op":"slide_add"})"));
}
BENCHMARK(BM_SlideAddsOneByOne)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
