// The deck users have, grown long (wide_deck.h: the wide corpus's
// 2411-Performance_Up repeated to 500 and 5,000 slides), measured as a user
// meets it:
// - the snapshot (read and print) against the floor of inflating every part
//   with libzip and parsing the XML ones with expat (x_expat_floor, processor
//   time; goal at 5,000 slides at most 1.06 in instructions, which
//   bench/snapshot_instructions counts on a file) and against the project's own
//   reader as the floor (x_floor); peak_MB the most a snapshot held of what
//   operator new hands out, peak_x_xml that over the deck's inflated XML
//   (goal at most 4);
// - a save after one edit (open, edit, save): the heap's peak over the
//   deck's inflated XML (save_peak_x_xml; goal at most 6);
// - deck-wide edits (theme_apply, theme_colors, theme_fonts) in a session
//   opened on the deck, against a snapshot of the same deck (x_snapshot;
//   goal: theme_apply at most 1, the others well below);
// - separate inserts onto one slide of the deck, one request each: the mean
//   processor time of the requests around each count of elements the slide
//   holds (us_at_500 ... us_at_10000; goal: flat within 20 per cent);
// - separate slide_add and slide_duplicate requests growing the deck to
//   10,000 slides: the same at each count of slides (us_at_500 ...
//   us_at_10000; goal: flat within 20 per cent).
// Beside those, what writing the replies and weighing them takes around the
// last mark (us_write_at_..., us_weigh_at_...): the part of a request that
// its reply's lists (the slide's order of elements, the deck's of slides) make.
// Each iteration opens the deck afresh outside the timed part.
// Links: slides_cli
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/json/write.h"
#include "bench_support.h"
#include "cli/envelope.h"
#include "cli/load_report.h"
#include "cli/saving.h"
#include "cli/session.h"
#include "expat_floor.h"
#include "heap_peak.h"
#include "pptx/read/presentation.h"
#include "untimed_session.h"
#include "wide_deck.h"

namespace {

using namespace slides;

// As the snapshot command makes it: the report goes out as it is written.
bool snapshot(const std::string& zip) {
  auto result = pptx::read_deck(zip, "bench");
  if (!result.ok()) return false;
  size_t written = 0;
  cli::print_load_report(result.value(), [&written](std::string_view piece) { written += piece.size(); });
  benchmark::DoNotOptimize(written);
  return true;
}

const bench::GrownDeck* wide_or_skip(benchmark::State& state, int slides) {
  const bench::GrownDeck& deck = bench::grown_wide_deck(slides);
  if (deck.zip.empty()) {
    state.SkipWithError("no shared corpus");
    return nullptr;
  }
  return &deck;
}

void BM_WideSnapshot(benchmark::State& state) {
  const bench::GrownDeck* deck = wide_or_skip(state, static_cast<int>(state.range(0)));
  if (deck == nullptr) return;
  std::string buffer;
  double expat_floor = 1e300;
  double own_floor = 1e300;
  double best = 1e300;
  double peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    expat_floor =
        std::min(expat_floor, bench::best_seconds(1, [&] { bench::inflate_and_parse_with_expat(deck->zip, buffer); }));
    own_floor = std::min(own_floor, bench::best_seconds(1, [&] { bench::inflate_and_parse(deck->zip, buffer); }));
    state.ResumeTiming();
    bench::HeapPeak heap;
    const double start = bench::cpu_seconds();
    if (!snapshot(deck->zip)) {
      state.SkipWithError("the deck does not read");
      return;
    }
    best = std::min(best, bench::cpu_seconds() - start);
    peak = std::max(peak, heap.bytes());
  }
  state.counters["snapshot_ms"] = best * 1e3;
  state.counters["x_expat_floor"] = best / expat_floor;
  state.counters["x_floor"] = best / own_floor;
  state.counters["peak_MB"] = peak / 1e6;
  state.counters["peak_x_xml"] = peak / deck->xml_bytes;
  state.counters["xml_MB"] = deck->xml_bytes / 1e6;
}
BENCHMARK(BM_WideSnapshot)->Arg(500)->Arg(5000)->MinTime(2)->Unit(benchmark::kMillisecond);

// A save of the deck after one edit, as the save command makes it: the most
// the heap held from opening the deck to the saved package (save_peak_MB),
// and that over the deck's inflated XML (save_peak_x_xml; goal at most 6).
void BM_WideSavePeak(benchmark::State& state) {
  const bench::GrownDeck* deck = wide_or_skip(state, static_cast<int>(state.range(0)));
  if (deck == nullptr) return;
  const std::string edit = R"({"op":"notes_set","params":{"slideId":"slide3","notes":"Turnover grew."}})";
  double peak = 0;
  double saved_bytes = 0;
  for (auto _ : state) {
    bench::HeapPeak heap;
    auto opened = cli::open_session(deck->zip, "bench", std::nullopt);
    if (!opened.ok()) {
      state.SkipWithError("the deck does not open");
      return;
    }
    cli::Session session = std::move(opened).value();
    json::Object reply = cli::handle_request_line(edit, session);
    if (reply.find("code") != nullptr) {
      state.SkipWithError(json::to_compact(json::Value(std::move(reply))).c_str());
      return;
    }
    auto saved = cli::save_session_deck(session);
    if (!saved.ok()) {
      state.SkipWithError(saved.error().c_str());
      return;
    }
    saved_bytes = static_cast<double>(saved->bytes.size());
    peak = std::max(peak, heap.bytes());
  }
  state.counters["save_peak_MB"] = peak / 1e6;
  state.counters["save_peak_x_xml"] = peak / deck->xml_bytes;
  state.counters["saved_MB"] = saved_bytes / 1e6;
}
BENCHMARK(BM_WideSavePeak)->Arg(5000)->Iterations(2)->Unit(benchmark::kMillisecond);

struct Edit {
  const char* op;
  const char* params;
};
constexpr Edit kEdits[] = {
    {"theme_apply", R"({"themeId":"berlin"})"},
    {"theme_colors", R"({"colorsId":"blue"})"},
    {"theme_fonts", R"({"fontsId":"arial"})"},
};

void BM_WideThemeEdit(benchmark::State& state) {
  const bench::GrownDeck* deck = wide_or_skip(state, static_cast<int>(state.range(0)));
  if (deck == nullptr) return;
  const Edit& edit = kEdits[state.range(1)];
  state.SetLabel(edit.op);
  const std::string line = std::string(R"({"op":")") + edit.op + R"(","params":)" + edit.params + "}";
  const double snapshot_seconds = bench::best_seconds(3, [&] { snapshot(deck->zip); });
  std::vector<double> took;
  for (auto _ : state) {
    std::optional<cli::Session> session = bench::open_untimed(state, deck->zip);
    if (!session) return;
    const double start = bench::cpu_seconds();
    json::Object reply = cli::handle_request_line(line, *session);
    took.push_back(bench::cpu_seconds() - start);
    if (reply.find("code") != nullptr) {
      state.SkipWithError(json::to_compact(json::Value(std::move(reply))).c_str());
      return;
    }
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
  state.counters["edit_ms"] = bench::median(took) * 1e3;
  state.counters["x_snapshot"] = bench::median(took) / snapshot_seconds;
}
BENCHMARK(BM_WideThemeEdit)
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Args({5000, 2})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The mean processor time of the requests around each mark, for requests
// `line(i)` (i from 1) applied one by one in a session opened on the deck,
// where `count(i)` is how many of the measured things (elements of the slide,
// slides of the deck) the deck holds after request i.
// Beside each request, untimed by it, the reply is written out as the
// session writes it and weighed as the session weighs it (json::held_bytes):
// the means of those around the last mark go to `write_at_last` and
// `weigh_at_last`.
template <class Line, class Count>
bool time_around_marks(benchmark::State& state, const bench::GrownDeck& deck, const std::vector<int>& marks,
                       const Line& line, const Count& count, std::vector<double>& at_mark, double& write_at_last,
                       double& weigh_at_last) {
  constexpr int kAround = 50;
  std::optional<cli::Session> session = bench::open_untimed(state, deck.zip);
  if (!session) return false;
  // The memory that the open and the benchmarks before let go is given back
  // to the system. Each request keeps what it adds (a new slide asks some
  // five pages of the system), and a request finds that memory as a long
  // session does: otherwise the first marks would reuse what was let go, and
  // measure a younger session rather than a smaller deck.
  state.PauseTiming();
  malloc_trim(0);
  state.ResumeTiming();
  std::vector<double> sums(marks.size());
  double write_sum = 0;
  double weigh_sum = 0;
  std::string written;
  for (int i = 1; count(i) <= marks.back(); ++i) {
    const std::string request = line(i);
    const double start = bench::cpu_seconds();
    json::Object reply = cli::handle_request_line(request, *session);
    const double took = bench::cpu_seconds() - start;
    if (reply.find("code") != nullptr) {
      state.SkipWithError(json::to_compact(json::Value(std::move(reply))).c_str());
      return false;
    }
    const int held = count(i);
    for (size_t m = 0; m < marks.size(); ++m) {
      if (held > marks[m] - kAround && held <= marks[m]) sums[m] += took;
    }
    if (held > marks.back() - kAround) {
      written.clear();
      const double write_start = bench::cpu_seconds();
      json::append_compact(written, reply);
      const double weigh_start = bench::cpu_seconds();
      benchmark::DoNotOptimize(json::held_bytes(reply));
      weigh_sum += bench::cpu_seconds() - weigh_start;
      write_sum += weigh_start - write_start;
    }
  }
  for (size_t m = 0; m < marks.size(); ++m) at_mark[m] = sums[m] / kAround;
  write_at_last = write_sum / kAround;
  weigh_at_last = weigh_sum / kAround;
  state.PauseTiming();
  session.reset();
  state.ResumeTiming();
  return true;
}

void report_marks(benchmark::State& state, const std::vector<int>& marks, const std::vector<double>& at_mark,
                  double write_at_last, double weigh_at_last) {
  for (size_t m = 0; m < marks.size(); ++m) state.counters[fill("us_at_{}", marks[m])] = at_mark[m] * 1e6;
  state.counters[fill("x_{}", marks.front())] = at_mark.back() / at_mark.front();
  state.counters[fill("us_write_at_{}", marks.back())] = write_at_last * 1e6;
  state.counters[fill("us_weigh_at_{}", marks.back())] = weigh_at_last * 1e6;
}

// Separate inserts onto one slide of the 500-slide deck: the cost per insert
// at each count of elements the slide holds.
void BM_WideSeparateInserts(benchmark::State& state) {
  const bench::GrownDeck* deck = wide_or_skip(state, 500);
  if (deck == nullptr) return;
  const std::string line =
      R"({"op":"element_insert","params":{"slideId":"slide1","element":{"kind":"shape","preset":"rect",)"
      R"("transform":{"x":0,"y":0,"width":914400,"height":914400,"rotation":0},"fill":"accent1","text":"one more"}}})";
  const std::vector<int> marks = {500, 1000, 2000, 4000, 10000};
  std::vector<double> at_mark(marks.size());
  double write_at_last = 0;
  double weigh_at_last = 0;
  for (auto _ : state) {
    if (!time_around_marks(
            state, *deck, marks, [&line](int) { return line; }, [](int i) { return i; }, at_mark, write_at_last,
            weigh_at_last)) {
      return;
    }
  }
  report_marks(state, marks, at_mark, write_at_last, weigh_at_last);
}
BENCHMARK(BM_WideSeparateInserts)->Iterations(1)->Unit(benchmark::kMillisecond);

// Separate slide_add (argument 0) or slide_duplicate (argument 1) requests on
// the 400-slide deck, up to 10,000 slides: the cost per request at each count
// of slides the deck holds, from 500 (the first requests, which make what the
// session keeps of every slide, come before the first mark). New slides go
// after the first, duplicates are of the deck's second slide (a chart and a
// diagram of its own).
void BM_WideSeparateSlideAdds(benchmark::State& state) {
  constexpr int kSlides = 400;
  const bench::GrownDeck* deck = wide_or_skip(state, kSlides);
  if (deck == nullptr) return;
  const bool duplicate = state.range(0) == 1;
  state.SetLabel(duplicate ? "slide_duplicate" : "slide_add");
  const std::string line = duplicate ? R"({"op":"slide_duplicate","params":{"slideId":"slide2"}})"
                                     : R"({"op":"slide_add","params":{"after":"slide1"}})";
  const std::vector<int> marks = {500, 1000, 2000, 5000, 10000};
  std::vector<double> at_mark(marks.size());
  double write_at_last = 0;
  double weigh_at_last = 0;
  for (auto _ : state) {
    if (!time_around_marks(
            state, *deck, marks, [&line](int) { return line; }, [](int i) { return kSlides + i; }, at_mark,
            write_at_last, weigh_at_last)) {
      return;
    }
  }
  report_marks(state, marks, at_mark, write_at_last, weigh_at_last);
}
BENCHMARK(BM_WideSeparateSlideAdds)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
