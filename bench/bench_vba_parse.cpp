// Parsing generated VBA modules of 10,000 and 100,000 lines (procedures with
// declarations, loops, conditions, Select Case, With blocks and calls). The time
// per line must stay flat as the module grows; lines per second and the peak
// memory of the process are reported.
//
// Links: slides_vba_frontend
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "vba/frontend/module_checker.h"
#include "vba/frontend/module_parser.h"

namespace {

// One procedure of 20 lines.
void append_procedure(std::string& out, int n) {
  const std::string id = std::to_string(n);
  out += "Public Function Compute" + id +
         "(ByVal count As Long, Optional name As String = \"x\") As Double\r\n";
  out += "    Dim i As Long, total As Double, items(1 To 10) As String\r\n";
  out += "    On Error GoTo Failed\r\n";
  out += "    For i = 1 To count Step 2\r\n";
  out += "        total = total + i ^ 2 / (count + 1) - i Mod 3 ' running sum\r\n";
  out += "        If total > 1000# Then Exit For Else items(i Mod 10 + 1) = CStr(i)\r\n";
  out += "    Next i\r\n";
  out += "    Select Case total\r\n";
  out += "        Case Is < 0, 1 To 5: total = 0\r\n";
  out += "        Case Else: total = total * 2\r\n";
  out += "    End Select\r\n";
  out += "    With ActivePresentation.Slides(1).Shapes(\"Title\" & " + id + ")\r\n";
  out += "        .TextFrame.TextRange.Text = name & \": \" & Format$(total, \"0.00\")\r\n";
  out += "        .Left = .Left + 10: .Top = .Top - 10\r\n";
  out += "    End With\r\n";
  out += "    Compute" + id + " = total\r\n";
  out += "    Exit Function\r\n";
  out += "Failed:\r\n";
  out += "    Resume Next\r\n";
  out += "End Function\r\n";
}

std::string generated_module(int lines) {
  std::string out = "Attribute VB_Name = \"Generated\"\r\nOption Explicit\r\n";
  for (int n = 0; static_cast<int>(n * 20 + 2) < lines; ++n) append_procedure(out, n);
  return out;
}

// Arg: lines of the module; the checker runs too when the second arg is 1.
void BM_ParseModule(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const bool check = state.range(1) != 0;
  const std::string source = generated_module(lines);
  // One untimed parse first, so that every size is measured on a warm heap rather
  // than the largest one alone paying for the process's first page faults.
  benchmark::DoNotOptimize(slides::vba::parse_module(source).items.data());
  for (auto _ : state) {
    slides::vba::ParsedModule module = slides::vba::parse_module(source);
    if (check) benchmark::DoNotOptimize(slides::vba::check_module(module));
    benchmark::DoNotOptimize(module.items.data());
  }
  state.SetComplexityN(lines);
  state.counters["lines_per_second"] =
      benchmark::Counter(static_cast<double>(lines) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.counters["peak_MB"] = slides::bench::peak_resident_bytes() / 1e6;
}
BENCHMARK(BM_ParseModule)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
