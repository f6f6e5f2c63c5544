// The session's macro operations on the macro-enabled fixture deck grown to 5
// and 500 slides: macro_list (which compiles the standard modules), a
// macro_run that edits one shape, as a preview and committed then undone, and
// one that only reads a shape's geometry and text, a few times over. A run
// copies only the slides it changes, and its reads look at one slide or
// element each, so neither should grow with the deck.
//
// Then macros that would take the machine, under the default budgets: a loop
// of InStr over a text of 2 MB, which the instruction budget ends (with the
// work of each search counted), and a loop of AddShape on one slide, whose cost
// should grow linearly with the shapes, previewed or committed and undone.
// Each reports its time and the peak memory of the process.
//
// Last, macro_list on projects of large standard modules (3 of 2 MB, 16 of
// 3.9 MB of source), asked twice on the same session: the time and the peak of
// the heap of the first listing and of the second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench_support.h"
#include "heap_peak.h"
#include "cli/envelope.h"
#include "cli/session.h"
#include "support/macro_deck.h"
#include "vba/host/macros.h"

namespace {

using namespace slides;

constexpr std::string_view kTools = R"(
Sub EditShape()
  ActivePresentation.Slides(1).Shapes(1).Left = 10.5
  ActivePresentation.Slides(1).Shapes(1).TextFrame.TextRange.Text = "Changed"
End Sub

Sub PlainLoop()
  Dim n As Long
  Do
    n = (n + 1) Mod 1000
  Loop
End Sub

Sub InStrLoop()
  Dim s As String, n As Long
  s = String(2000000, "a") & "b"
  Do
    n = n + InStr(s, "b")
  Loop
End Sub

Sub InStrTextLoop()
  Dim s As String, n As Long
  s = String(2000000, "a") & "b"
  Do
    n = n + InStr(1, s, "B", vbTextCompare)
  Loop
End Sub

Sub InStrRevLoop()
  Dim s As String, n As Long
  s = "b" & String(2000000, "a")
  Do
    n = n + InStrRev(s, "B", -1, vbTextCompare)
  Loop
End Sub

Sub ReplaceLoop()
  Dim s As String, t As String
  s = String(2000000, "a")
  Do
    t = Replace(s, "a", "b")
  Loop
End Sub

Sub SplitLoop()
  Dim s As String, parts
  s = String(200000, ",")
  Do
    parts = Split(s, ",")
  Loop
End Sub

Sub CompareTextLoop()
  Dim s As String, t As String, n As Long
  s = String(2000000, "a")
  t = s & ""
  Do
    n = n + StrComp(s, t, vbTextCompare)
  Loop
End Sub

Sub ConcatLoop()
  Dim s As String, t As String
  s = String(2000000, "a")
  Do
    t = s & "b"
  Loop
End Sub

Sub LikeLoop()
  Dim s As String, n As Boolean
  s = String(2000000, "a")
  Do
    n = s Like "*[bc]*"
  Loop
End Sub

Sub ArrayCopyLoop()
  Dim a(), b
  ReDim a(1000000)
  Do
    b = a
    b(0) = 1
  Loop
End Sub

Sub AddShapes()
  Set s = ActivePresentation.Slides(1).Shapes
  For i = 1 To Count
    s.AddShape 1, i, i, 10, 10
  Next
End Sub

Sub AddAndMoveShapes()
  AddShapes
  Set s = ActivePresentation.Slides(1).Shapes
  For i = 1 To s.Count
    s(i).Left = i + 1
  Next
End Sub

Sub ReadShape()
  Set sh = ActivePresentation.Slides(1).Shapes(1)
  For i = 1 To 10
    total = total + sh.Left + sh.Top + Len(sh.TextFrame.TextRange.Text)
  Next
  MsgBox total
End Sub
)";

struct MacroDeck {
  cli::Session session;
  std::string grant;
};

MacroDeck open_macro_deck(int slides, std::string_view prelude = {}) {
  const std::string project =
      testing::macro_project({testing::macro_module("Tools", std::string(prelude) + std::string(kTools))});
  auto opened = cli::open_session(testing::zip_parts(testing::macro_deck_parts(project)), "bench", std::nullopt);
  if (!opened.ok()) std::abort();
  MacroDeck deck{std::move(opened).value(), vba::project_identity(project)};
  deck.session.macros_enabled = true;
  for (int i = 1; i < slides; ++i)
    cli::handle_request_line(R"({"op":"slide_duplicate","params":{"slideId":"slide1"}})", deck.session);
  return deck;
}

void send(cli::Session& session, std::string_view line) {
  json::Object reply = cli::handle_request_line(line, session);
  if (reply.find("ok") == nullptr || !reply.find("ok")->as_bool()) std::abort();
  benchmark::DoNotOptimize(reply);
}

void BM_MacroList(benchmark::State& state) {
  MacroDeck deck = open_macro_deck(static_cast<int>(state.range(0)));
  for (auto _ : state) send(deck.session, R"({"op":"macro_list"})");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MacroList)->Arg(5)->Arg(500)->Unit(benchmark::kMicrosecond);

// Runs one macro of the Tools module over and over as a preview.
void preview_runs(benchmark::State& state, std::string_view macro) {
  MacroDeck deck = open_macro_deck(static_cast<int>(state.range(0)));
  const std::string line = R"({"op":"macro_run","params":{"macro":"Tools.)" + std::string(macro) +
                           R"(","preview":true,"grant":")" + deck.grant + R"("}})";
  for (auto _ : state) send(deck.session, line);
  state.SetItemsProcessed(state.iterations());
}

void BM_MacroRunPreview(benchmark::State& state) { preview_runs(state, "EditShape"); }
BENCHMARK(BM_MacroRunPreview)->Arg(5)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_MacroRunReads(benchmark::State& state) { preview_runs(state, "ReadShape"); }
BENCHMARK(BM_MacroRunReads)->Arg(5)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_MacroRunCommitUndo(benchmark::State& state) {
  MacroDeck deck = open_macro_deck(static_cast<int>(state.range(0)));
  const std::string line = R"({"op":"macro_run","params":{"macro":"Tools.EditShape","grant":")" + deck.grant + R"("}})";
  for (auto _ : state) {
    send(deck.session, line);
    send(deck.session, R"({"op":"history_undo"})");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MacroRunCommitUndo)->Arg(5)->Arg(500)->Unit(benchmark::kMicrosecond);

// Loops over a large text or array under the default budgets: the instruction
// budget ends each, counting the work of every search, copy or comparison. The
// first is the loop of InStr over 2 MB; the last, a loop of plain arithmetic,
// shows what the budget's million steps cost without such work.
constexpr std::string_view kHostileLoops[] = {"InStrLoop",   "InStrTextLoop",   "InStrRevLoop", "ReplaceLoop",
                                              "SplitLoop",   "CompareTextLoop", "ConcatLoop",   "LikeLoop",
                                              "ArrayCopyLoop", "PlainLoop"};

void BM_MacroRunHostileLoop(benchmark::State& state) {
  const std::string_view macro = kHostileLoops[static_cast<size_t>(state.range(0))];
  state.SetLabel(std::string(macro));
  MacroDeck deck = open_macro_deck(5);
  const std::string line = R"({"op":"macro_run","params":{"macro":"Tools.)" + std::string(macro) +
                           R"(","preview":true,"grant":")" + deck.grant + R"("}})";
  for (auto _ : state) {
    json::Object reply = cli::handle_request_line(line, deck.session);
    const json::Value* outcome = reply.find("outcome");
    const json::Value* tag = outcome != nullptr ? outcome->get("tag") : nullptr;
    if (tag == nullptr || tag->as_string() != "instruction-budget") std::abort();
  }
  state.counters["peak_MB"] = bench::peak_resident_bytes() / 1e6;
}
BENCHMARK(BM_MacroRunHostileLoop)->DenseRange(0, 9)->Unit(benchmark::kMillisecond)->Iterations(2);

// A macro of the shapes loops on one slide, with Count = the benchmark's
// argument, previewed or committed and then undone: time per shape should stay
// flat.
void run_shapes_macro(benchmark::State& state, std::string_view macro, bool commit = false) {
  const int64_t count = state.range(0);
  MacroDeck deck = open_macro_deck(5, "Const Count = " + std::to_string(count) + "\n");
  const std::string line = R"({"op":"macro_run","params":{"macro":"Tools.)" + std::string(macro) + R"(",)" +
                           (commit ? "" : R"("preview":true,)") + R"("grant":")" + deck.grant + R"("}})";
  for (auto _ : state) {
    send(deck.session, line);
    if (commit) send(deck.session, R"({"op":"history_undo"})");
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["peak_MB"] = bench::peak_resident_bytes() / 1e6;
}

// AddShape over and over.
void BM_MacroRunAddShapes(benchmark::State& state) { run_shapes_macro(state, "AddShapes"); }
BENCHMARK(BM_MacroRunAddShapes)->Arg(300)->Arg(1200)->Arg(2400)->Unit(benchmark::kMillisecond);

// The same shapes added, then each moved once.
void BM_MacroRunAddAndMoveShapes(benchmark::State& state) { run_shapes_macro(state, "AddAndMoveShapes"); }
BENCHMARK(BM_MacroRunAddAndMoveShapes)->Arg(300)->Arg(1200)->Arg(2400)->Unit(benchmark::kMillisecond);

// The shapes added and moved, committed as one step, then that step undone.
void BM_MacroRunAddAndMoveShapesCommitUndo(benchmark::State& state) {
  run_shapes_macro(state, "AddAndMoveShapes", true);
}
BENCHMARK(BM_MacroRunAddAndMoveShapesCommitUndo)->Arg(300)->Arg(1200)->Arg(2400)->Unit(benchmark::kMillisecond);

// A standard module of `size` bytes of source: parameterless Subs of a few
// lines each.
vba::fixture::ModulePlan large_module(const std::string& name, size_t size) {
  std::string code;
  for (int i = 0; code.size() < size; ++i) {
    const std::string n = std::to_string(i);
    code += "Sub Step" + n + "()\r\n  Dim i As Long\r\n  For i = 1 To " + n + "\r\n" +
            "    ActivePresentation.Slides(1).Shapes(1).Left = i * 2 + " + n + "\r\n  Next\r\nEnd Sub\r\n";
  }
  vba::fixture::ModulePlan module = testing::macro_module(name, code);
  module.raw = true;
  return module;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Args: the modules and the kilobytes of source of each.
void BM_MacroListLargeModules(benchmark::State& state) {
  std::vector<vba::fixture::ModulePlan> modules;
  for (int64_t i = 0; i < state.range(0); ++i) {
    modules.push_back(large_module("Module" + std::to_string(i), static_cast<size_t>(state.range(1)) * 1000));
  }
  const std::string deck = testing::zip_parts(testing::macro_deck_parts(testing::macro_project(modules)));
  modules.clear();
  double first = 0, again = 0, first_peak = 0, again_peak = 0;
  for (auto _ : state) {
    auto opened = cli::open_session(deck, "bench", std::nullopt);
    if (!opened.ok()) std::abort();
    cli::Session session = std::move(opened).value();
    auto start = std::chrono::steady_clock::now();
    {
      bench::HeapPeak heap;
      send(session, R"({"op":"macro_list"})");
      first_peak = heap.bytes();
    }
    first = seconds_since(start);
    start = std::chrono::steady_clock::now();
    {
      bench::HeapPeak heap;
      send(session, R"({"op":"macro_list"})");
      again_peak = heap.bytes();
    }
    again = seconds_since(start);
  }
  state.counters["first_s"] = first;
  state.counters["first_heap_peak_MB"] = first_peak / 1e6;
  state.counters["again_s"] = again;
  state.counters["again_heap_peak_MB"] = again_peak / 1e6;
}
BENCHMARK(BM_MacroListLargeModules)->Args({3, 2000})->Args({16, 3900})->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
