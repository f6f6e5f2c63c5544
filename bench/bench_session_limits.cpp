// The largest requests a session accepts, with their time and peak memory:
// the longest request line (a text as long as the line bound allows, and a
// list of as many values as the value budget allows), a history_batch of 4,000
// slide_add steps, and 20,000 one-letter insertions at the start of one text.
// Then what ordinary editing keeps and what small requests may cost: 200 moves
// of a 75x75 table, 300 keystrokes at the start of a 10 MB text, a batch of
// 100 moves, a batch whose references copy one answer many times, and a
// pasted 600x600 table.
// Peak memory is the process's high-water mark of resident memory, reset
// before each run (Linux: /proc/self/clear_refs), beside the size of what the
// request carried. Run one case at a time (--benchmark_filter) for figures of
// its own.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/format.h"
#include "cli/envelope.h"
#include "cli/session.h"
#include "document/request.h"
#include "heap_peak.h"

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

// Serves `setup`, then `measured`, each a list of request lines, through one
// session: the peaks of resident memory and of the heap over the measured
// lines, the heap they leave held, and the heap the setup left (the document
// they work on).
void serve_measured(benchmark::State& state, const std::vector<std::string>& setup,
                    const std::vector<std::string>& measured) {
  for (auto _ : state) {
    cli::Session session = cli::new_session();
    const double empty = heap_in_use();
    std::string reply;
    for (const std::string& line : setup) cli::answer_raw_line(line + "\n", session, reply);
    const double start = heap_in_use();
    const double resident = resident_now();
    reset_peak();
    const bench::HeapPeak heap;
    size_t refused = 0;
    double reply_bytes = 0;
    for (const std::string& line : measured) {
      cli::answer_raw_line(line + "\n", session, reply);
      reply_bytes += static_cast<double>(reply.size());
      if (reply.find("\"ok\":false") != std::string::npos) ++refused;
    }
    state.counters["peak_MB"] = (peak_resident() - resident) / 1e6;
    state.counters["heap_peak_MB"] = heap.bytes() / 1e6;
    state.counters["heap_after_MB"] = (heap_in_use() - start) / 1e6;
    state.counters["document_MB"] = (start - empty) / 1e6;
    state.counters["reply_MB"] = reply_bytes / 1e6;
    state.counters["refused"] = static_cast<double>(refused);
  }
}

const std::string kNewDeck = R"({"op":"deck_new"})";
const std::string kBigTable = R"({"op":"table_insert","params":{"slideId":"slide2","rows":75,"columns":75}})";

std::string table_move(int i) {
  return fill(R"({"op":"element_update","params":{"slideId":"slide2","elementId":"slide2-4","transform":{"x":{}}}})",
              10000 + i);
}

// 200 moves of a 75x75 table, each a request of its own: what the history keeps of them.
void BM_TwoHundredMovesOfALargeTable(benchmark::State& state) {
  std::vector<std::string> moves;
  for (int i = 0; i < 200; ++i) moves.push_back(table_move(i));
  serve_measured(state, {kNewDeck, kBigTable}, moves);
}
BENCHMARK(BM_TwoHundredMovesOfALargeTable)->Iterations(1)->Unit(benchmark::kMillisecond);

// 300 one-letter insertions at the start of a 10 MB text, each a step of its
// own: what the history and the session's text history keep of them.
void BM_ThreeHundredKeystrokesAtTheStartOfALongText(benchmark::State& state) {
  const std::string text(10'000'000, 'a');
  const std::string fill_text =
      R"({"op":"element_update","params":{"slideId":"slide2","elementId":"slide2-2","text":")" + text + "\"}}";
  std::vector<std::string> keystrokes(
      300, R"({"op":"text_splice","params":{"slideId":"slide2","elementId":"slide2-2","at":0,"insert":"x"}})");
  serve_measured(state, {kNewDeck, fill_text}, keystrokes);
}
BENCHMARK(BM_ThreeHundredKeystrokesAtTheStartOfALongText)->Iterations(1)->Unit(benchmark::kMillisecond);

// One history_batch of 100 moves of a 75x75 table.
void BM_BatchOfAHundredTableMoves(benchmark::State& state) {
  std::string batch = R"({"op":"history_batch","params":{"steps":[)";
  for (int i = 0; i < 100; ++i) {
    if (i > 0) batch += ",";
    batch += fill(R"({"op":"element_update","params":{"slideId":"slide2","elementId":"slide2-4","transform":{"x":{}}}})",
                  10000 + i);
  }
  batch += "]}}";
  serve_measured(state, {kNewDeck, kBigTable}, {batch});
}
BENCHMARK(BM_BatchOfAHundredTableMoves)->Iterations(1)->Unit(benchmark::kMillisecond);

// A 1 MB history_batch whose second step names the first step's answer (a
// new slide) in every item of one list.
void BM_BatchOfReferencesToOneAnswer(benchmark::State& state) {
  std::string batch = R"({"op":"history_batch","params":{"steps":[{"op":"slide_add"},)"
                      R"({"op":"slide_hide","params":{"slideId":"slide2","hidden":true,"copies":[)";
  for (int i = 0; batch.size() < 1'000'000; ++i) batch += i == 0 ? R"({"$ref":"0"})" : R"(,{"$ref":"0"})";
  batch += "]}}]}}";
  serve_measured(state, {kNewDeck}, {batch});
}
BENCHMARK(BM_BatchOfReferencesToOneAnswer)->Iterations(1)->Unit(benchmark::kMillisecond);

// element_paste of a 600x600 table snapshot (about 5 MB).
void BM_PasteOfA600By600Table(benchmark::State& state) {
  constexpr int kTracks = 600;
  constexpr int64_t kWidth = 20000;
  constexpr int64_t kHeight = 10000;
  std::string paste = R"({"op":"element_paste","params":{"slideId":"slide2","elements":[{"kind":"table",)";
  paste += fill(R"("transform":{"x":0,"y":0,"width":{},"height":{},"rotation":0},)", kWidth * kTracks,
                kHeight * kTracks);
  paste += R"("firstRow":true,"bandRow":true,"columns":[)";
  for (int c = 0; c < kTracks; ++c) paste += fill(c == 0 ? "{}" : ",{}", kWidth);
  paste += R"(],"rows":[)";
  for (int r = 0; r < kTracks; ++r) {
    paste += fill(r == 0 ? R"({"height":{},"cells":[)" : R"(,{"height":{},"cells":[)", kHeight);
    for (int c = 0; c < kTracks; ++c) paste += c == 0 ? R"({"text":""})" : R"(,{"text":""})";
    paste += "]}";
  }
  paste += "]}]}}";
  serve_measured(state, {kNewDeck}, {paste});
  state.counters["line_MB"] = static_cast<double>(paste.size()) / 1e6;
}
BENCHMARK(BM_PasteOfA600By600Table)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
