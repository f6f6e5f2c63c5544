// Reading VBA project parts: a project of 40 modules of 25 KB of source each
// (1 MB in all), the decompression of one large module and the decoding of its
// text under a single-byte, a double-byte and the UTF-8 code page. Bytes per
// second count the decompressed source. Then a hostile part: designer storages
// whose streams all name the sectors of one stream of 4 MiB, with the time and
// the peak of the heap of its read.
//
// Links: slides_vba_project
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench_support.h"
#include "heap_peak.h"
#include "vba/project/code_pages.h"
#include "vba/project/ovba.h"
#include "support/vba_fixture.h"
#include "vba/project/vba_project.h"

namespace {

using namespace slides::vba;

std::string module_source(const std::string& name, size_t size) {
  std::string body;
  for (int i = 0; body.size() < size; ++i) {
    body += "  Cells(" + std::to_string(i) + ", 1).Value = \"Row \" & " + std::to_string(i * 7) + "\r\n";
  }
  return fixture::standard_module(name, body).source;
}

void BM_ReadProject(benchmark::State& state) {
  fixture::ProjectPlan plan;
  plan.references = {"stdole", "Office"};
  size_t total = 0;
  for (int i = 0; i < 40; ++i) {
    fixture::ModulePlan m = fixture::standard_module("Module" + std::to_string(i));
    m.source = module_source(m.name, 25'000);
    total += m.source.size();
    plan.modules.push_back(std::move(m));
  }
  const std::string part = fixture::build_vba_project(plan);
  for (auto _ : state) {
    auto project = project::read_vba_project(part, "ppt/vbaProject.bin");
    if (!project.ok()) state.SkipWithError("the project does not read");
    benchmark::DoNotOptimize(project);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total));
  state.counters["peak_rss_mb"] = slides::bench::peak_resident_bytes() / 1e6;
}
BENCHMARK(BM_ReadProject)->Unit(benchmark::kMillisecond);

void BM_Decompress(benchmark::State& state) {
  const std::string source = module_source("Big", 4'000'000);
  const std::string packed = fixture::compress_ovba(source);
  for (auto _ : state) {
    auto out = project::decompress_ovba(packed, "bench");
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_Decompress)->Unit(benchmark::kMillisecond);

// Arg: the code page. The text is ASCII with a share of characters of the code page.
void BM_DecodeModuleText(benchmark::State& state) {
  const auto code_page = static_cast<uint16_t>(state.range(0));
  const std::string wide = code_page == 932 ? "\x82\xA0\x82\xA2" : code_page == 65001 ? "\xD0\x9F\xD1\x80" : "\xC0\xE1";
  std::string text;
  while (text.size() < 4'000'000) text += "  MsgBox \"" + wide + wide + "\" & x\r\n";
  for (auto _ : state) {
    auto out = project::decode_module_text(text, code_page, "bench");
    if (!out.ok()) state.SkipWithError("the text does not decode");
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DecodeModuleText)->Arg(1251)->Arg(932)->Arg(65001)->Unit(benchmark::kMillisecond);

// Arg: the designer storages, each with an f and an o stream that name the
// sectors of the first one's f stream of 4 MiB.
void BM_ReadProjectAliasedDesigners(benchmark::State& state) {
  const int designers = static_cast<int>(state.range(0));
  fixture::ProjectPlan plan;
  plan.modules = {fixture::standard_module("Module1")};
  std::vector<fixture::CompoundItem> items = fixture::project_items(plan);
  auto storage = [](int i) { return "/Designer" + std::to_string(i); };
  items.push_back({storage(0) + "/f", std::string(size_t{4} << 20, 'f')});
  for (int i = 0; i < designers; ++i) {
    if (i > 0) items.push_back({storage(i) + "/f", "f"});
    items.push_back({storage(i) + "/o", "o"});
  }
  fixture::CompoundImage image = fixture::write_compound_file(items);
  for (int i = 0; i < designers; ++i) {
    if (i > 0) fixture::alias_stream(image, storage(i) + "/f", storage(0) + "/f");
    fixture::alias_stream(image, storage(i) + "/o", storage(0) + "/f");
  }
  double peak = 0;
  for (auto _ : state) {
    slides::bench::HeapPeak heap;
    auto project = project::read_vba_project(image.bytes, "ppt/vbaProject.bin");
    benchmark::DoNotOptimize(project);
    peak = std::max(peak, heap.bytes());
  }
  state.counters["heap_peak_MB"] = peak / 1e6;
}
BENCHMARK(BM_ReadProjectAliasedDesigners)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
