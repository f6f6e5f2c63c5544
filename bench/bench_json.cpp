// Our JSON parser and compact writer against nlohmann::json on a 10 MB
// document shaped like a deck snapshot.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "base/json/parse.h"
#include "base/json/write.h"

namespace {

// Times parsing and compact writing of one shared JSON text, once with the slides code and once
// with nlohmann::json. The text is built on the first call and kept in a function-local static, so
// the benchmarks that follow reuse the same bytes. Each benchmark fetches it before its loop,
// which keeps the building out of the timing.
const std::string& snapshot_text() {
  static const std::string text = [] {
    using slides::json::Array;
    using slides::json::Object;
    using slides::json::Value;
    // The fixed seed repeats the same number sequence on every run with a given standard library,
    // so results stay comparable.
    std::mt19937_64 rng(42);
    std::uniform_int_distribution<int64_t> emu(0, 12192000);
    std::uniform_real_distribution<double> share(0.0, 1.0);
    Array slides;
    std::string body;
    for (int s = 0; body.size() < 10'000'000; ++s) {
      Array elements;
      for (int e = 0; e < 12; ++e) {
        Array runs;
        for (int r = 0; r < 3; ++r) {
          runs.push_back(Object{{"text", "Quarterly results \u2014 \u0420\u043e\u0441\u0442 \"21%\"\n"},
                                {"bold", r == 0},
                                {"size", 18.5 + r},
                                {"color", "#1F4E79"},
                                {"font", "Calibri"}});
        }
        elements.push_back(Object{
            {"kind", "shape"},
            {"id", "slide" + std::to_string(s) + "-" + std::to_string(e)},
            {"transform", Object{{"x", emu(rng)}, {"y", emu(rng)}, {"width", emu(rng)}, {"height", emu(rng)},
                                 {"rotation", share(rng) * 360}}},
            {"runs", std::move(runs)},
            {"crop", Array{share(rng), share(rng), share(rng), share(rng)}},
            {"hidden", nullptr},
            {"altText", "Chart of sales in the northern region"}});
      }
      slides.push_back(Object{{"id", "slide" + std::to_string(s)}, {"layoutId", "slideLayout2"},
                              {"elements", std::move(elements)}, {"hidden", false}});
      // Serializing only every 50th slide keeps the size check cheap. The loop can therefore end
      // only after slide 0, 50, 100 and so on. The array is copied because later rounds still
      // append to it.
      if (s % 50 == 0) body = slides::json::to_compact(Value(Array(slides)));
    }
    return slides::json::to_compact(Value(Object{{"deck", Object{{"slides", std::move(slides)}}}}));
  }();
  return text;
}

void BM_ParseOurs(benchmark::State& state) {
  const std::string& text = snapshot_text();
  for (auto _ : state) {
    // The result is destroyed within each iteration, so freeing the tree is timed too.
    auto v = slides::json::parse(text);
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ParseNlohmann(benchmark::State& state) {
  const std::string& text = snapshot_text();
  for (auto _ : state) {
    auto v = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_WriteOurs(benchmark::State& state) {
  const std::string& text = snapshot_text();
  // Parsed outside the loop, so only writing is timed.
  auto value = *slides::json::parse(text);
  for (auto _ : state) {
    std::string out = slides::json::to_compact(value);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_WriteNlohmann(benchmark::State& state) {
  const std::string& text = snapshot_text();
  auto value = nlohmann::json::parse(text);
  for (auto _ : state) {
    std::string out = value.dump();
    benchmark::DoNotOptimize(out);
  }
  // Counts the input's length, not that of out, so both writers are rated against the same number
  // of bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_ParseOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseNlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteNlohmann)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
