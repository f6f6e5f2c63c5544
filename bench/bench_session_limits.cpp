// The largest requests a session accepts, with their time and peak memory:
// the longest request line (a text as long as the line bound allows, and a
// list of as many values as the value budget allows), a history_batch of 4,000
// slide_add steps, and 20,000 one-letter insertions at the start of one text.
// Peak memory is the process's high-water mark of resident memory, reset
// before each run (Linux: /proc/self/clear_refs), beside the size of what the
// request carried. Run one case at a time (--benchmark_filter) for figures of
// its own.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/format.h"
#include "cli/envelope.h"
#include "cli/session.h"
#include "document/request.h"

namespace {

using namespace slides;

// Bytes of heap in use right now.
double heap_in_use() {
  struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

// Starts a new high-water mark of resident memory.
void reset_peak() {
  malloc_trim(0);
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

// The high-water mark of resident memory since reset_peak, in bytes.
double peak_resident() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return 0;
  char line[256];
  unsigned long kb = 0;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::sscanf(line, "VmHWM: %lu kB", &kb) == 1) break;
  }
  std::fclose(f);
  return static_cast<double>(kb) * 1024.0;
}

double resident_now() {
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return 0;
  long pages = 0, resident = 0;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  return static_cast<double>(resident) * 4096.0;
}

class LineSource : public cli::ByteSource {
 public:
  explicit LineSource(const std::string& text) : text_(text) {}
  Result<size_t, std::string> read(char* buffer, size_t size) override {
    const size_t n = std::min(size, text_.size() - at_);
    std::memcpy(buffer, text_.data() + at_, n);
    at_ += n;
    return n;
  }

 private:
  const std::string& text_;
  size_t at_ = 0;
};

class CountingSink : public cli::ByteSink {
 public:
  Result<void, std::string> write(std::string_view bytes) override {
    written += bytes.size();
    return {};
  }
  Result<void, std::string> flush() override { return {}; }
  size_t written = 0;
};

// Serves `input` through a whole session; the peak and the size of the input
// go into the counters.
void serve_through_session(benchmark::State& state, const std::string& input) {
  for (auto _ : state) {
    cli::Session session = cli::new_session();
    LineSource source(input);
    CountingSink sink;
    const double before = resident_now();
    reset_peak();
    auto ended = cli::run_session(source, sink, session);
    state.counters["peak_MB"] = (peak_resident() - before) / 1e6;
    state.counters["line_MB"] = static_cast<double>(input.size()) / 1e6;
    state.counters["peak_per_line_byte"] = (peak_resident() - before) / static_cast<double>(input.size());
    state.counters["reply_MB"] = static_cast<double>(sink.written) / 1e6;
    if (!ended.ok()) state.SkipWithError("the session broke");
  }
}

// A deck_new whose params carry one text that fills the line to the bound.
void BM_LongestLineOfText(benchmark::State& state) {
  std::string line = R"({"op":"deck_new","params":{"padding":")";
  const std::string end = "\"}}";
  line.append(cli::kMaxRequestLine - line.size() - end.size(), 'a');
  line += end;
  line += "\n";
  serve_through_session(state, line);
}
BENCHMARK(BM_LongestLineOfText)->Iterations(1)->Unit(benchmark::kMillisecond);

// A deck_new whose params carry as many small values as the budget allows:
// the most memory per line byte a request can cost.
void BM_MostValuesInALine(benchmark::State& state) {
  std::string line = R"({"op":"deck_new","params":{"x":[)";
  const size_t zeros = cli::kMaxRequestValues - 7;
  line.reserve(line.size() + 2 * zeros + 8);
  for (size_t i = 0; i < zeros; ++i) line += i == 0 ? "0" : ",0";
  line += "]}}\n";
  serve_through_session(state, line);
}
BENCHMARK(BM_MostValuesInALine)->Iterations(1)->Unit(benchmark::kMillisecond);

// One history_batch of 4,000 slide_add steps on a new deck.
void BM_Batch4000SlideAdds(benchmark::State& state) {
  std::string line = R"({"op":"deck_new"})"
                     "\n"
                     R"({"op":"history_batch","params":{"steps":[)";
  for (int i = 0; i < 4000; ++i) line += i == 0 ? R"({"op":"slide_add"})" : R"(,{"op":"slide_add"})";
  line += "]}}\n";
  serve_through_session(state, line);
}
BENCHMARK(BM_Batch4000SlideAdds)->Iterations(1)->Unit(benchmark::kMillisecond);

// 20,000 one-letter text_splice requests at the start of one shape's text,
// each a step of its own: the heap they leave beside the text they made.
void BM_TwentyThousandInsertsAtTheStart(benchmark::State& state) {
  for (auto _ : state) {
    cli::Session session = cli::new_session();
    (void)cli::handle_request_line(R"({"op":"deck_new"})", session);
    const double start = heap_in_use();
    reset_peak();
    const double resident = resident_now();
    for (int i = 0; i < 20000; ++i) {
      json::Object reply = cli::handle_request_line(
          R"({"op":"text_splice","params":{"slideId":"slide2","elementId":"slide2-2","at":0,"insert":"x"}})",
          session);
      if (reply.find("code") != nullptr) {
        state.SkipWithError("text_splice refused");
        break;
      }
    }
    state.counters["heap_after_MB"] = (heap_in_use() - start) / 1e6;
    state.counters["peak_MB"] = (peak_resident() - resident) / 1e6;
    state.counters["undo_steps"] = static_cast<double>(session.document.undo.size());
  }
}
BENCHMARK(BM_TwentyThousandInsertsAtTheStart)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
