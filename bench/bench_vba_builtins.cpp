// Format on large inputs: long number, date and text pictures, a long text, and
// many values through one named format. Each run reports the peak resident
// memory of the process so far.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "vba/runtime/format.h"

namespace {

using namespace slides::vba;

// Times one Format call per iteration. The arguments and locale are built before the loop, so
// their construction stays out of the measured time.
void format_once(benchmark::State& state, const VbaValue& value, const std::string& picture) {
  const LocaleSettings locale;
  const VbaValue args[] = {value, VbaValue::from_string(picture)};
  size_t bytes = 0;
  for (auto _ : state) {
    auto r = eval_format_builtin("format", args, locale);
    if (!r.ok()) state.SkipWithError("Format failed");
    // The text is read only from a successful result. The counter below keeps the size from the
    // last iteration, or 0 if that one failed.
    bytes = r.ok() ? r->text().size() : 0;
    benchmark::DoNotOptimize(r);
  }
  state.counters["result_bytes"] = static_cast<double>(bytes);
  // This is a high-water mark, so a run that follows a hungrier one still shows the earlier peak.
  state.counters["peak_rss_bytes"] = slides::bench::peak_resident_bytes();
}

void BM_FormatLongNumberPicture(benchmark::State& state) {
  std::string picture = "#,##0.";
  // The argument counts only the appended zeros: 1024 gives a picture of 1030 characters.
  picture.append(static_cast<size_t>(state.range(0)), '0');
  format_once(state, VbaValue::from_double(1234567.891), picture);
}
BENCHMARK(BM_FormatLongNumberPicture)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20);

void BM_FormatLongDatePicture(benchmark::State& state) {
  // Grows by whole copies of a 37-character piece, so the length can pass the argument: 1024 gives
  // 28 copies, 1036 characters.
  std::string picture;
  while (picture.size() < static_cast<size_t>(state.range(0))) picture += "dddd, mmmm d, yyyy hh:nn:ss AM/PM ww ";
  format_once(state, VbaValue::from_date(45285.63), picture);
}
BENCHMARK(BM_FormatLongDatePicture)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20);

void BM_FormatLongTextByTextPicture(benchmark::State& state) {
  const std::string text(static_cast<size_t>(state.range(0)), 'x');
  // Here the picture stays fixed at 14 characters and only the text grows.
  format_once(state, VbaValue::from_string(text), ">@@@@@@@@-@@@@");
}
BENCHMARK(BM_FormatLongTextByTextPicture)->Arg(1 << 10)->Arg(1 << 20)->Arg(1 << 24);

void BM_FormatManyNumbers(benchmark::State& state) {
  const LocaleSettings locale;
  std::vector<VbaValue> values;
  // With 100000 values the range is -500000 to -375001.25, so each one is negative.
  for (int64_t i = 0; i < state.range(0); ++i) values.push_back(VbaValue::from_double(static_cast<double>(i) * 1.25 - 5e5));
  const VbaValue picture = VbaValue::from_string("Currency");
  for (auto _ : state) {
    for (const VbaValue& v : values) {
      // Built anew for each value, so this cost is part of the time.
      const VbaValue args[] = {v, picture};
      auto r = eval_format_builtin("format", args, locale);
      benchmark::DoNotOptimize(r);
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["peak_rss_bytes"] = slides::bench::peak_resident_bytes();
}
BENCHMARK(BM_FormatManyNumbers)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
