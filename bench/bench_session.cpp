// Writing requests through the whole session (envelope, revision bookkeeping,
// core document) on a small and a large deck: slide_add followed by
// history_undo, notes_set, element_update, element_paste and slide_duplicate. Also the heap that 10,000 such requests leave
// behind next to the heap of the deck alone, and the first request of a
// session opened on a real deck grown long (see grown_deck.h) against the
// same request once the session has served one.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/format.h"
#include "base/json/write.h"
#include "bench_support.h"
#include "cli/envelope.h"
#include "cli/session.h"
#include "grown_deck.h"
#include "untimed_session.h"
#include "heap_peak.h"

namespace {

using namespace slides;

// Bytes of heap in use right now.
double heap_in_use() {
  struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

void send(cli::Session& session, std::string_view line) {
  json::Object reply = cli::handle_request_line(line, session);
  benchmark::DoNotOptimize(reply);
}

cli::Session deck_session(int slides) {
  cli::Session session = cli::new_session();
  send(session, R"({"op":"deck_new"})");
  for (int i = 1; i < slides; ++i) send(session, R"({"op":"slide_add"})");
  return session;
}

void BM_SessionSlideAddUndo(benchmark::State& state) {
  cli::Session session = deck_session(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    send(session, R"({"op":"slide_add","author":"bench"})");
    send(session, R"({"op":"history_undo","author":"bench"})");
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_SessionSlideAddUndo)->Arg(5)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_SessionNotesSet(benchmark::State& state) {
  cli::Session session = deck_session(static_cast<int>(state.range(0)));
  const std::string lines[2] = {R"({"op":"notes_set","params":{"slideId":"slide2","notes":"first notes"}})",
                                R"({"op":"notes_set","params":{"slideId":"slide2","notes":"second notes"}})"};
  size_t i = 0;
  for (auto _ : state) send(session, lines[i++ & 1]);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SessionNotesSet)->Arg(5)->Arg(500)->Unit(benchmark::kMicrosecond);

// Element edits on a small and a large deck: each should cost about the same,
// since only the touched slide is copied, compared and reported.
void BM_SessionElementUpdate(benchmark::State& state) {
  cli::Session session = deck_session(static_cast<int>(state.range(0)));
  const std::string lines[2] = {
      R"({"op":"element_update","params":{"slideId":"slide2","elementId":"slide2-2","text":"first","transform":{"x":10}}})",
      R"({"op":"element_update","params":{"slideId":"slide2","elementId":"slide2-2","text":"second","transform":{"x":20}}})"};
  size_t i = 0;
  for (auto _ : state) send(session, lines[i++ & 1]);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SessionElementUpdate)->Arg(5)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// Each paste or copy is taken away again outside the timed part, by removing
// what it added, so that every timed request meets the same deck. An undo would
// answer the whole deck and leave the caches and the heap to the next request,
// which would then pay for it: the figure is the operation's own.
void BM_SessionElementPaste(benchmark::State& state) {
  cli::Session session = deck_session(static_cast<int>(state.range(0)));
  const std::string paste =
      R"({"op":"element_paste","params":{"slideId":"slide2","elements":[{"kind":"shape","preset":"rect",)"
      R"("transform":{"x":0,"y":0,"width":914400,"height":914400,"rotation":0},"fill":"accent1","text":"pasted"}]}})";
  for (auto _ : state) {
    json::Object reply = cli::handle_request_line(paste, session);
    state.PauseTiming();
    const std::string& id = reply.find("elements")->as_array().front().get("id")->as_string();
    send(session, fill(R"({"op":"element_remove","params":{"slideId":"slide2","elementId":"{}"}})", id));
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SessionElementPaste)->Arg(5)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_SessionSlideDuplicate(benchmark::State& state) {
  cli::Session session = deck_session(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    json::Object reply = cli::handle_request_line(R"({"op":"slide_duplicate","params":{"slideId":"slide3"}})", session);
    state.PauseTiming();
    const std::string& id = reply.find("slide")->get("id")->as_string();
    send(session, fill(R"({"op":"slide_remove","params":{"slideId":"{}"}})", id));
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SessionSlideDuplicate)->Arg(5)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// One-slide edits of each family of operations, each alternating between two
// requests that both change slide2, on a small and a large deck: the session's
// bookkeeping (the changed-answer, the revisions, the caches) should cost the
// same on both.
struct EditPair {
  const char* name;
  std::string first;
  std::string second;
};

const std::vector<EditPair>& edit_pairs() {
  static const std::vector<EditPair> pairs = {
      {"text_splice",
       R"({"op":"text_splice","params":{"slideId":"slide2","elementId":"slide2-2","at":0,"insert":"ab","fresh":true}})",
       R"({"op":"text_splice","params":{"slideId":"slide2","elementId":"slide2-2","at":0,"remove":2,"fresh":true}})"},
      {"text_format",
       R"({"op":"text_format","params":{"slideId":"slide2","elementId":"slide2-2","format":{"bold":true}}})",
       R"({"op":"text_format","params":{"slideId":"slide2","elementId":"slide2-2","format":{"bold":false}}})"},
      {"slide_hide", R"({"op":"slide_hide","params":{"slideId":"slide2","hidden":true}})",
       R"({"op":"slide_hide","params":{"slideId":"slide2","hidden":false}})"},
      {"transition_set", R"({"op":"transition_set","params":{"slideId":"slide2","kind":"fade"}})",
       R"({"op":"transition_set","params":{"slideId":"slide2","kind":"push"}})"},
      {"element_alt_text", R"({"op":"element_alt_text","params":{"slideId":"slide2","elementId":"slide2-2","altText":"a"}})",
       R"({"op":"element_alt_text","params":{"slideId":"slide2","elementId":"slide2-2","altText":"b"}})"},
      {"element_arrange", R"({"op":"element_arrange","params":{"slideId":"slide2","elementId":"slide2-2","to":"front"}})",
       R"({"op":"element_arrange","params":{"slideId":"slide2","elementId":"slide2-2","to":"back"}})"},
      {"shape_fill_alpha",
       R"({"op":"shape_fill_alpha","params":{"slideId":"slide2","elementId":"slide2-2","transparency":20}})",
       R"({"op":"shape_fill_alpha","params":{"slideId":"slide2","elementId":"slide2-2","transparency":40}})"},
      {"text_body_set",
       R"({"op":"text_body_set","params":{"slideId":"slide2","elementIds":["slide2-2"],"body":{"wrap":false}}})",
       R"({"op":"text_body_set","params":{"slideId":"slide2","elementIds":["slide2-2"],"body":{"wrap":true}}})"},
      // An undo answers with the whole deck, so these pairs grow with it; the
      // batches below make and take back the same edits without that answer.
      {"comment_add_undo",
       R"({"op":"comment_add","params":{"slideId":"slide2","position":{"x":1,"y":1},"author":"a","created":"2024-01-01T00:00:00","text":"c"}})",
       R"({"op":"history_undo"})"},
      {"animation_add_undo",
       R"({"op":"animation_add","params":{"slideId":"slide2","elementId":"slide2-2","effect":"fade"}})",
       R"({"op":"history_undo"})"},
      {"comment_add_delete",
       R"({"op":"history_batch","params":{"steps":[{"op":"comment_add","params":{"slideId":"slide2","position":{"x":1,"y":1},"author":"a","created":"2024-01-01T00:00:00","text":"c"}},{"op":"comment_delete","params":{"slideId":"slide2","commentId":{"$ref":"0.comment.id"}}}]}})",
       R"({"op":"history_batch","params":{"steps":[{"op":"comment_add","params":{"slideId":"slide2","position":{"x":1,"y":1},"author":"a","created":"2024-01-01T00:00:00","text":"c"}},{"op":"comment_delete","params":{"slideId":"slide2","commentId":{"$ref":"0.comment.id"}}}]}})"},
      {"animation_add_remove",
       R"({"op":"history_batch","params":{"steps":[{"op":"animation_add","params":{"slideId":"slide2","elementId":"slide2-2","effect":"fade"}},{"op":"animation_remove","params":{"slideId":"slide2","animationId":{"$ref":"0.animation.id"}}}]}})",
       R"({"op":"history_batch","params":{"steps":[{"op":"animation_add","params":{"slideId":"slide2","elementId":"slide2-2","effect":"fade"}},{"op":"animation_remove","params":{"slideId":"slide2","animationId":{"$ref":"0.animation.id"}}}]}})"},
      {"history_batch",
       R"({"op":"history_batch","params":{"steps":[{"op":"slide_hide","params":{"slideId":"slide2","hidden":true}},{"op":"element_alt_text","params":{"slideId":"slide2","elementId":"slide2-2","altText":"x"}}]}})",
       R"({"op":"history_batch","params":{"steps":[{"op":"slide_hide","params":{"slideId":"slide2","hidden":false}},{"op":"element_alt_text","params":{"slideId":"slide2","elementId":"slide2-2","altText":"y"}}]}})"},
  };
  return pairs;
}

void BM_SessionOneSlideEdit(benchmark::State& state) {
  const EditPair& pair = edit_pairs()[static_cast<size_t>(state.range(0))];
  state.SetLabel(pair.name);
  cli::Session session = deck_session(static_cast<int>(state.range(1)));
  size_t i = 0;
  for (auto _ : state) {
    json::Object reply = cli::handle_request_line((i++ & 1) != 0 ? pair.second : pair.first, session);
    if (reply.find("code") != nullptr) {
      state.SkipWithError(json::to_compact(json::Value(std::move(reply))).c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
void one_slide_edit_args(benchmark::internal::Benchmark* b) {
  for (size_t i = 0; i < edit_pairs().size(); ++i) {
    for (int slides : {5, 500}) b->Args({static_cast<int64_t>(i), slides});
  }
}
BENCHMARK(BM_SessionOneSlideEdit)->Apply(one_slide_edit_args)->Unit(benchmark::kMicrosecond);

// 10,000 requests on one deck: the heap they leave next to the heap of the deck.
void BM_SessionHeapAfter10000Requests(benchmark::State& state) {
  const int slides = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const double start = heap_in_use();
    cli::Session session = deck_session(slides);
    const double deck = heap_in_use() - start;
    for (int i = 0; i < 2500; ++i) {
      send(session, R"({"op":"slide_add"})");
      send(session, R"({"op":"history_undo"})");
    }
    for (int i = 0; i < 5000; ++i) {
      send(session, fill(R"({"op":"notes_set","params":{"slideId":"slide2","notes":"notes {}"}})", i));
    }
    const double after = heap_in_use() - start;
    state.counters["deck_MB"] = deck / 1e6;
    state.counters["after_MB"] = after / 1e6;
    state.counters["ratio"] = after / deck;
    state.counters["peak_rss_MB"] = bench::peak_resident_bytes() / 1e6;
  }
}
BENCHMARK(BM_SessionHeapAfter10000Requests)->Arg(5)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);

// Separate requests that each put one more element on one slide of a new
// deck: range(0) requests, range(1) 0 element_insert, 1 element_paste. Each
// request should cost about what the first one does, however many elements
// the slide holds already (a batch of them is linear, and so should a
// conversation of single steps be). per_request_us is the mean; x_first is
// the mean of the last tenth of the requests over that of the first tenth.
void BM_SessionSeparateInserts(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const bool paste = state.range(1) != 0;
  state.SetLabel(paste ? "element_paste" : "element_insert");
  const std::string element =
      R"({"kind":"shape","preset":"rect","transform":{"x":0,"y":0,"width":914400,"height":914400,"rotation":0},)"
      R"("fill":"accent1","text":"one more"})";
  const std::string line =
      paste ? R"({"op":"element_paste","params":{"slideId":"slide2","elements":[)" + element + "]}}"
            : R"({"op":"element_insert","params":{"slideId":"slide2","element":)" + element + "}}";
  std::vector<double> totals;
  double first_tenth = 0;
  double last_tenth = 0;
  for (auto _ : state) {
    state.PauseTiming();
    cli::Session session = deck_session(2);
    state.ResumeTiming();
    const double start = bench::cpu_seconds();
    const int tenth = std::max(1, count / 10);
    for (int i = 0; i < count; ++i) {
      const double at = bench::cpu_seconds();
      json::Object reply = cli::handle_request_line(line, session);
      const double took = bench::cpu_seconds() - at;
      if (i < tenth) first_tenth += took;
      if (i >= count - tenth) last_tenth += took;
      if (reply.find("code") != nullptr) {
        state.SkipWithError(json::to_compact(json::Value(std::move(reply))).c_str());
        return;
      }
    }
    totals.push_back(bench::cpu_seconds() - start);
    state.PauseTiming();
    { cli::Session gone = std::move(session); }
    state.ResumeTiming();
  }
  state.counters["total_s"] = bench::median(totals);
  state.counters["per_request_us"] = bench::median(totals) / count * 1e6;
  state.counters["x_first"] = first_tenth > 0 ? last_tenth / first_tenth : 0;
}
BENCHMARK(BM_SessionSeparateInserts)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A request on the title of the grown deck's slide at that index (the fifth
// slide of the source deck, and every ninth after it, holds a title).
std::string title_request(int kind, int index) {
  const std::string slide = fill("slide{}", index + 1);
  if (kind == 0) {
    return fill(R"({"op":"element_update","params":{"slideId":"{}","elementId":"{}-2","text":"A changed title"}})", slide,
                slide);
  }
  return fill(R"({"op":"text_splice","params":{"slideId":"{}","elementId":"{}-2","at":0,"insert":"x"}})", slide, slide);
}

// The first request of a session, or of the conversation the save command
// replays, on the grown deck of range(0) slides: one title edit (range(1): 0
// element_update, 1 text_splice of one character). Its floor is the same
// request on another slide right after it. Each iteration opens the deck
// afresh outside the timed part. Medians in processor time; x_floor is the
// first over its floor, peak_MB the most the first request held.
void BM_SessionFirstRequest(benchmark::State& state) {
  const int slides = static_cast<int>(state.range(0));
  const int kind = static_cast<int>(state.range(1));
  state.SetLabel(kind == 0 ? "element_update" : "text_splice");
  const bench::GrownDeck& grown = bench::grown_deck(slides);
  if (grown.zip.empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  const int middle = slides / 2 / 9 * 9 + 4;
  const std::string first = title_request(kind, middle);
  const std::string second = title_request(kind, middle + 9);
  std::vector<double> firsts;
  std::vector<double> seconds;
  double peak = 0;
  for (auto _ : state) {
    std::optional<cli::Session> session = bench::open_untimed(state, grown.zip);
    if (!session) return;
    bench::HeapPeak heap;
    double start = bench::cpu_seconds();
    json::Object reply = cli::handle_request_line(first, *session);
    firsts.push_back(bench::cpu_seconds() - start);
    peak = std::max(peak, heap.bytes());
    start = bench::cpu_seconds();
    json::Object next = cli::handle_request_line(second, *session);
    seconds.push_back(bench::cpu_seconds() - start);
    if (reply.find("code") != nullptr || next.find("code") != nullptr) {
      state.SkipWithError(json::to_compact(json::Value(reply.find("code") ? reply : next)).c_str());
      return;
    }
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
  state.counters["first_ms"] = bench::median(firsts) * 1e3;
  state.counters["floor_ms"] = bench::median(seconds) * 1e3;
  state.counters["x_floor"] = bench::median(firsts) / bench::median(seconds);
  state.counters["peak_MB"] = peak / 1e6;
}
BENCHMARK(BM_SessionFirstRequest)
    ->Args({500, 0})
    ->Args({500, 1})
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
