// The VBA interpreter on loops of about 1,000,000 steps: arithmetic on typed
// locals, string building that stays within the run's memory, and Collection
// adds. Each reports steps per second, heap allocations per step (counted by
// this program's operator new) and the peak memory of the process.
//
// Links: slides_vba_interp
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "bench_support.h"
#include "vba/interp/run.h"

namespace {

std::atomic<uint64_t> g_allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace slides::vba;

void run_loop(benchmark::State& state, const std::string& source) {
  const IrProgram program = compile_program({ModuleSource{"Module1", ModuleKind::Standard, source}});
  RunEnvironment environment = default_environment();
  environment.instruction_budget = 2'000'000;
  uint64_t steps = 0;
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = g_allocations.load();
    RunOutcome outcome = run_procedure(program, "Module1", "Main", {}, environment, nullptr);
    allocations += g_allocations.load() - before;
    if (!std::holds_alternative<RunCompleted>(outcome.result)) state.SkipWithError("the loop did not complete");
    steps += outcome.steps;
    benchmark::DoNotOptimize(outcome);
  }
  state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
  state.counters["steps"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
  state.counters["peak_MB"] = slides::bench::peak_resident_bytes() / 1e6;
}

// Integer and Double arithmetic on typed locals: 70,000 passes of 14 steps.
void BM_ArithmeticLoop(benchmark::State& state) {
  run_loop(state,
           "Function Main()\n  Dim i As Long, total As Double, k As Integer\n"
           "  For i = 1 To 70000\n    total = total + i * 2\n    k = i Mod 7\n  Next\n  Main = total\nEnd Function\n");
}
BENCHMARK(BM_ArithmeticLoop)->Unit(benchmark::kMillisecond);

// A text grows one character a step and is cleared every 1,000 characters.
void BM_StringBuilding(benchmark::State& state) {
  run_loop(state,
           "Function Main()\n  Dim i As Long, s As String\n  For i = 1 To 77000\n    s = s & \"x\"\n"
           "    If Len(s) > 1000 Then s = \"\"\n  Next\n  Main = Len(s)\nEnd Function\n");
}
BENCHMARK(BM_StringBuilding)->Unit(benchmark::kMillisecond);

// 125,000 items added to a Collection.
void BM_CollectionAdds(benchmark::State& state) {
  run_loop(state,
           "Function Main()\n  Dim i As Long, c As New Collection\n  For i = 1 To 125000\n    c.Add i\n  Next\n"
           "  Main = c.Count\nEnd Function\n");
}
BENCHMARK(BM_CollectionAdds)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
