// The VBA runtime's values on large inputs: Like against long texts and long
// patterns, the operators (Variant arithmetic, exact Currency, text comparison and
// concatenation), reading one element of a copied array, and Dictionary lookups.
// Each reports its time and the peak memory of the process.
//
// Links: slides_vba_runtime
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "vba/runtime/arrays.h"
#include "vba/runtime/dictionary.h"
#include "vba/runtime/like.h"
#include "vba/runtime/ops.h"

namespace {

using namespace slides::vba;

void report_memory(benchmark::State& state) {
  state.counters["peak_MB"] = slides::bench::peak_resident_bytes() / 1e6;
}

// A 10 MB text searched for a word near its end.
void BM_LikeWordInLongText(benchmark::State& state) {
  std::u32string text(10'000'000, U'x');
  text.replace(text.size() - 100, 6, U"needle");
  const std::u32string pattern = U"*need[a-z]e*";
  for (auto _ : state) benchmark::DoNotOptimize(match_like(text, pattern));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  report_memory(state);
}
BENCHMARK(BM_LikeWordInLongText)->Unit(benchmark::kMillisecond);

// 100,000 characters against 50,000 stars and letters that all match: every
// element works over the whole text.
void BM_LikeHundredThousandSquared(benchmark::State& state) {
  const std::u32string text(100'000, U'a');
  std::u32string pattern;
  for (int i = 0; i < 50'000; ++i) pattern += U"*a";
  for (auto _ : state) benchmark::DoNotOptimize(match_like(text, pattern));
  report_memory(state);
}
BENCHMARK(BM_LikeHundredThousandSquared)->Unit(benchmark::kMillisecond);

// 1,000 different lists against 100,000 letters (the character index).
void BM_LikeManyLists(benchmark::State& state) {
  std::u32string text;
  for (int i = 0; i < 100'000; ++i) text.push_back(U'a' + i % 26);
  std::u32string pattern = U"*";
  for (int i = 0; i < 1'000; ++i) {
    const char32_t low = U'a' + i % 26;
    pattern += U"[" + std::u32string(1, low) + U"-z" + std::u32string(1, U'0' + i % 10) + U"]";
  }
  for (auto _ : state) benchmark::DoNotOptimize(match_like(text, pattern));
  report_memory(state);
}
BENCHMARK(BM_LikeManyLists)->Unit(benchmark::kMillisecond);

// Variant Integer addition that widens to Long past 32,767.
void BM_VariantAddition(benchmark::State& state) {
  const LocaleSettings settings;
  VbaValue sum = VbaValue::from_integer(0);
  const VbaValue one = VbaValue::from_integer(1);
  for (auto _ : state) {
    auto next = apply_binary_operator(BinaryOperator::Addition, sum, one, settings, {}, false);
    sum = next.ok() ? *next : VbaValue::from_integer(0);
  }
  report_memory(state);
}
BENCHMARK(BM_VariantAddition);

void BM_CurrencyProduct(benchmark::State& state) {
  const LocaleSettings settings;
  const VbaValue a = VbaValue::from_currency(Currency{123456789});
  const VbaValue b = VbaValue::from_currency(Currency{98765});
  for (auto _ : state) {
    benchmark::DoNotOptimize(apply_binary_operator(BinaryOperator::Multiplication, a, b, settings, {}, false));
  }
}
BENCHMARK(BM_CurrencyProduct);

void BM_TextCompareEqual(benchmark::State& state) {
  const LocaleSettings settings;
  const VbaValue a = VbaValue::from_string(std::string(state.range(0), 'a') + "Straße");
  const VbaValue b = VbaValue::from_string(std::string(state.range(0), 'A') + "STRASSE");
  for (auto _ : state) {
    benchmark::DoNotOptimize(apply_binary_operator(BinaryOperator::Equal, a, b, settings, {}, true));
  }
}
BENCHMARK(BM_TextCompareEqual)->Arg(16)->Arg(4096);

// Two 1 MB texts joined, charged to and given back to the budget each time.
void BM_ConcatenateLargeTexts(benchmark::State& state) {
  const LocaleSettings settings;
  const VbaValue half = VbaValue::from_string(std::string(1 << 20, 'x'));
  for (auto _ : state) {
    benchmark::DoNotOptimize(apply_binary_operator(BinaryOperator::Concatenation, half, half, settings, {}, false));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (2 << 20));
  report_memory(state);
}
BENCHMARK(BM_ConcatenateLargeTexts)->Unit(benchmark::kMicrosecond);

// Reading one element of a copy of a 4,194,304-element array costs no copy.
void BM_ReadElementOfCopiedLargeArray(benchmark::State& state) {
  const SizeBudget budget;
  auto made = create_filled_array(ElementKind::Double, {{1, 2048}, {1, 2048}}, false, budget);
  const VbaValue array = VbaValue::from_array(std::move(*made));
  const std::vector<int32_t> index = {1024, 1024};
  for (auto _ : state) {
    const VbaValue copy = array;
    benchmark::DoNotOptimize(read_array_element(copy.array(), index));
  }
  report_memory(state);
}
BENCHMARK(BM_ReadElementOfCopiedLargeArray);

// 100,000 keys added, then each looked up once.
void BM_DictionaryKeys(benchmark::State& state) {
  const SizeBudget budget;
  for (auto _ : state) {
    VbaValue dictionary = new_dictionary(budget);
    for (int32_t i = 0; i < 100'000; ++i) {
      (void)dictionary_add(dictionary.dictionary(), VbaValue::from_string("key" + std::to_string(i)), VbaValue());
    }
    for (int32_t i = 0; i < 100'000; ++i) {
      benchmark::DoNotOptimize(
          find_dictionary_key(dictionary.dictionary(), VbaValue::from_string("key" + std::to_string(i))));
    }
  }
  report_memory(state);
}
BENCHMARK(BM_DictionaryKeys)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
