// The session's macro operations on the macro-enabled fixture deck grown to 5
// and 500 slides: macro_list (which compiles the standard modules), a
// macro_run that edits one shape, as a preview and committed then undone, and
// one that only reads a shape's geometry and text, a few times over. A run
// copies the whole document first, so its cost grows with the deck; its reads
// look at one slide or element each.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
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

MacroDeck open_macro_deck(int slides) {
  const std::string project = testing::macro_project({testing::macro_module("Tools", kTools)});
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

}  // namespace

BENCHMARK_MAIN();
