// Lowering generated VBA modules of 10,000 and 100,000 lines: each module is
// parsed once, outside the timing, and lowered on every iteration. Reports
// source lines per second and the peak memory of the process; the time per
// line should stay flat as the module grows.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "vba/frontend/module_parser.h"
#include "vba/ir/lower.h"

namespace {

using namespace slides;

// One procedure of 25 lines that uses most statement families.
constexpr std::string_view kProcedure =
    "Sub P{}(items As Collection, Optional limit As Long = 10)\n"
    "    Dim total As Long, arr(1 To 3) As Double, s As String\n"
    "    On Error GoTo Fail\n"
    "    With items\n"
    "        For Each it In .Items\n"
    "            Select Case it.Kind\n"
    "            Case 1, 2 To 4\n"
    "                For i = .Count To 1 Step -1\n"
    "                    If i > limit Then Exit For Else total = total + arr(i Mod 3 + 1)\n"
    "                Next\n"
    "            Case Is >= 10\n"
    "                Do While total < 100\n"
    "                    total = total * 2 + Len(s & it.Name)\n"
    "                Loop\n"
    "            Case Else\n"
    "                Mid(s, 1, 1) = UCase$(Left$(it.Name, 1))\n"
    "            End Select\n"
    "        Next\n"
    "    End With\n"
    "    Debug.Print total; s\n"
    "    Exit Sub\n"
    "Fail:\n"
    "    Err.Raise 5, \"P\", Err.Description\n"
    "    Resume Next\n"
    "End Sub\n";
constexpr size_t kLinesPerProcedure = 25;

std::string generated_module(size_t lines) {
  std::string text;
  for (size_t i = 0; i * kLinesPerProcedure < lines; ++i) {
    std::string procedure(kProcedure);
    procedure.replace(procedure.find("{}"), 2, std::to_string(i));
    text += procedure;
  }
  return text;
}

void BM_LowerModule(benchmark::State& state) {
  const auto lines = static_cast<size_t>(state.range(0));
  const vba::ParsedModule parsed = vba::parse_module(generated_module(lines));
  size_t blocks = 0;
  for (auto _ : state) {
    vba::IrModule module = vba::lower_module(parsed);
    blocks = 0;
    for (const vba::IrProcedure& p : module.procedures) blocks += p.blocks.size();
    benchmark::DoNotOptimize(module);
  }
  state.counters["lines_per_second"] = benchmark::Counter(
      static_cast<double>(lines) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["blocks"] = static_cast<double>(blocks);
  state.counters["peak_bytes"] = bench::peak_resident_bytes();
}
BENCHMARK(BM_LowerModule)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
