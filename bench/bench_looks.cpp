// Deck-wide look edits on a small and a large deck. theme_apply,
// page_orientation_set and a master placeholder's edit touch every slide, so
// their cost may grow with the deck but no faster than the slides;
// transition_set touches one slide and should cost about the same whatever
// the deck's size.
#include <benchmark/benchmark.h>

#include <string>

#include "base/json/parse.h"
#include "cli/session.h"
#include "document/core_document.h"
#include "document/request.h"

namespace {

using namespace slides;

json::Value params(std::string_view text) { return json::parse(text).value(); }

document::CoreDocument deck_of(int slides) {
  document::CoreDocument doc = document::empty_document(cli::catalogue_flags);
  (void)document::apply_request(doc, "deck_new", params("{}"));
  for (int i = 1; i < slides; ++i) (void)document::apply_request(doc, "slide_add", params("{}"));
  doc.author = "bench";
  return doc;
}

// Sends the two requests by turns, so that every request changes the deck.
void alternate(benchmark::State& state, std::string_view op, std::string_view first, std::string_view second) {
  document::CoreDocument doc = deck_of(static_cast<int>(state.range(0)));
  const json::Value values[2] = {params(first), params(second)};
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(document::apply_request(doc, op, values[i++ & 1]));
  state.SetComplexityN(state.range(0));
}

void BM_ThemeApply(benchmark::State& state) {
  alternate(state, "theme_apply", R"({"themeId":"berlin"})", R"({"themeId":"office-theme"})");
}
BENCHMARK(BM_ThemeApply)->Arg(5)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond)->Complexity();

void BM_PageOrientationSet(benchmark::State& state) {
  alternate(state, "page_orientation_set", R"({"slides":"portrait"})", R"({"slides":"landscape"})");
}
BENCHMARK(BM_PageOrientationSet)->Arg(5)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond)->Complexity();

// The master's title sized by turns: every slide's title is bound again to
// what its layout now passes on, keeping what it states itself.
void BM_MasterPlaceholderUpdate(benchmark::State& state) {
  alternate(state, "placeholder_update",
            R"({"target":{"kind":"master","id":"master1"},"kind":"title","idx":0,"fontSize":40})",
            R"({"target":{"kind":"master","id":"master1"},"kind":"title","idx":0,"fontSize":48})");
}
BENCHMARK(BM_MasterPlaceholderUpdate)->Arg(5)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond)->Complexity();

void BM_TransitionSet(benchmark::State& state) {
  alternate(state, "transition_set", R"({"slideId":"slide2","kind":"fade"})",
            R"({"slideId":"slide2","kind":"push"})");
}
BENCHMARK(BM_TransitionSet)->Arg(5)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
