// A 200-slide deck written to its compact model form and read back.
#include <benchmark/benchmark.h>

#include <string>

#include "base/json/parse.h"
#include "base/json/write.h"
#include "model/deck.h"
#include "model/json_read.h"
#include "model/json_write.h"

namespace {

using namespace slides::model;

// Builds the same deck each time: 200 slides of 12 shapes, 2,400 shapes in all, with one animation
// per slide. The ids tie the parts together, slide to layout "title", layout to "master1" and
// master to theme "office", so a renamed id must change at both ends.
Deck make_deck() {
  Deck deck;
  deck.id = "deck1";
  deck.title = "Quarterly review";
  deck.pageSize = {12192000, 6858000};
  deck.theme.id = "office";
  deck.theme.name = "Office Theme";
  Master master;
  master.id = "master1";
  master.themeId = "office";
  master.background = "lt1";
  deck.masters.push_back(master);
  Layout layout;
  layout.id = "title";
  layout.masterId = "master1";
  deck.layouts.push_back(layout);
  for (int s = 0; s < 200; ++s) {
    Slide slide;
    slide.id = "slide" + std::to_string(s + 1);
    slide.layoutId = "title";
    // The line break has to be escaped in JSON, as do the quotes in the shape text below, which
    // also holds characters outside ASCII.
    slide.notes = "Speaker notes for slide " + std::to_string(s + 1) + "\nSecond paragraph";
    for (int e = 0; e < 12; ++e) {
      ShapeElement shape;
      shape.id = slide.id + "-" + std::to_string(e + 1);
      shape.preset = "rect";
      shape.transform = {914400 * e, 457200 * e, 3657600, 914400, e * 7.5};
      shape.text = "Quarterly results \u2014 \u0420\u043e\u0441\u0442 \"21%\"";
      shape.fill = "#1F4E79";
      slide.elements.push_back(std::move(shape));
    }
    Animation a;
    a.id = "anim" + std::to_string(s);
    // Names the slide's first shape, whose id ends in "-1" because the shape loop numbers from e +
    // 1.
    a.elementId = slide.id + "-1";
    a.effect = "fly-in";
    a.trigger = "on-click";
    a.duration = 500;
    slide.animations.push_back(a);
    deck.slides.push_back(std::move(slide));
  }
  return deck;
}

// Built on the first call and then shared, read-only, by the benchmarks below.
const Deck& deck() {
  static const Deck d = make_deck();
  return d;
}

void BM_DeckToCompactText(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = slides::json::to_compact(to_json(deck()));
    // Assigned, not summed: the deck never changes, so one length times the iteration count gives
    // the total.
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_DeckToCompactText);

void BM_DeckFromCompactText(benchmark::State& state) {
  // Written once outside the loop, so only parsing and rebuilding the deck are timed.
  const std::string text = slides::json::to_compact(to_json(deck()));
  for (auto _ : state) {
    auto value = slides::json::parse(text);
    auto back = from_json<Deck>(value.value());
    // A deck that can't be read back marks the benchmark as failed.
    if (!back.ok()) state.SkipWithError(back.error().message.c_str());
    benchmark::DoNotOptimize(back);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DeckFromCompactText);

// Goes from the deck to indented text in one call, and reports time only, with no byte rate.
void BM_DeckPrettyStream(benchmark::State& state) {
  for (auto _ : state) {
    std::string text = to_pretty_json(deck());
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_DeckPrettyStream);

}  // namespace

BENCHMARK_MAIN();
