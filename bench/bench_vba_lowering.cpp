// Lowering generated VBA modules of 10,000 and 100,000 lines: each module is
// parsed once, outside the timing, and lowered on every iteration. Reports
// source lines per second and the peak memory of the process; the time per
// line should stay flat as the module grows, also for one procedure that is
// nothing but labels and jumps, declarations, Set statements or module-level
// Declare statements (shapes whose lookups would grow with the module if they
// scanned lists).
//
// Links: slides_vba_ir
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

// One procedure of `lines` lines of one kind (arg 1): 0 labels, each followed by
// a jump to a label further on; 1 variable declarations; 2 Set statements; 3
// Declare statements at module level, before a procedure that refuses one.
std::string hostile_module(size_t lines, int64_t shape) {
  std::string text;
  if (shape == 3) {
    for (size_t i = 0; i < lines; ++i) text += "Declare Sub S" + std::to_string(i) + " Lib \"k\" ()\n";
    return text + "Sub T()\nDeclare Sub Late Lib \"k\" ()\nEnd Sub\n";
  }
  text = "Sub T()\n";
  for (size_t i = 0; i < lines; ++i) {
    const std::string n = std::to_string(i);
    if (shape == 0) text += "L" + n + ": GoTo L" + std::to_string(lines - 1 - i) + "\n";
    if (shape == 1) text += "Dim v" + n + " As Long\n";
    if (shape == 2) text += "Set x" + n + " = y\n";
  }
  return text + "End Sub\n";
}

void BM_LowerOneShape(benchmark::State& state) {
  const auto lines = static_cast<size_t>(state.range(0));
  const vba::ParsedModule parsed = vba::parse_module(hostile_module(lines, state.range(1)));
  for (auto _ : state) {
    vba::IrModule module = vba::lower_module(parsed);
    benchmark::DoNotOptimize(module);
  }
  state.counters["lines_per_second"] = benchmark::Counter(
      static_cast<double>(lines) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["peak_bytes"] = bench::peak_resident_bytes();
}
BENCHMARK(BM_LowerOneShape)
    ->ArgsProduct({{10000, 100000}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
