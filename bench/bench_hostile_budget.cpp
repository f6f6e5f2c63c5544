// Small files and short conversations that ask for far more memory than their
// bytes, each run by the `slides` program as a user runs it (see
// program_runs.h: SLIDES_PROGRAM names another build, such as one of an
// earlier commit, to compare), with its processor time, its peak resident
// memory and whether it ran to the end (ok: 0 for a refusal, or for a program
// the memory limit stopped):
// - snapshot of a deck whose one ink part 300 content parts draw;
// - snapshot of a deck whose table holds bare cells padded with white space
//   to just over the bytes that pay for a cell (Arg: rows of 1,000 cells);
// - save --ops of layout_duplicate of a layout holding a table of 100 x 100,
//   20 times (Arg);
// - save --ops of slide_duplicate of a slide of 20,000 shapes, 40 times;
// - save --ops of slide_duplicate of a slide holding a table of 316 x 316 (Arg
//   times);
// - save --ops of five rounds of slide_duplicate and history_undo of a slide
//   holding a table of 300 x 300, then one more slide_duplicate;
// - save --ops of one history_batch of element_paste steps (Arg) on a slide;
// - save --ops of steps on every shape of a slide of Arg shapes: elements_remove
//   of them all and its undo, elements_update of each, element_group of them
//   all and its undo;
// - snapshot of a deck whose one text holds Arg empty runs;
// - snapshot of a deck whose chart part holds Arg bare nodes that no reader
//   models (a part whose tree takes a hundred bytes for each six of markup);
// - snapshot of a deck whose table-styles part holds Arg empty styles (each
//   some seventy bytes of markup, and a record of some nine kilobytes);
// - snapshot of a package of Arg entries whose directory records each hold 64
//   KB of empty extra fields (a record of libzip's each);
// - snapshot of a package whose directory holds Arg records;
// - save --ops of slide_duplicate of a slide holding 16 MB of one letter, Arg
//   times (its parts deflate past the ratio an open allows: the save stores
//   them, and refuses the duplicate that would pass the session's package
//   limit);
// - save --ops of 27 element_paste requests of 5,000 shapes (under a budget
//   they do not all fit in, the replay stops at the paste whose save would no
//   longer fit).
// The runs take the memory budget that VELLUMARK_MEMORY_BUDGET gives in the
// benchmark's environment. Run the benchmark under an address-space limit
// (prlimit --as) to keep a program that knows no budget from taking the
// machine (the runs inherit it), and with a budget below it:
//   VELLUMARK_MEMORY_BUDGET=2G prlimit --as=4000000000 bench/bench_hostile_budget
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "opc/package.h"
#include "opc/zip_builder.h"
#include "pptx/read/chart_markup.h"
#include "pptx/read/fixture.h"
#include "program_runs.h"
#include "table_frames.h"

namespace {

using namespace slides;

void report(benchmark::State& state, const std::vector<std::string>& args, size_t deck_bytes) {
  bench::ProgramRun run;
  for (auto _ : state) run = bench::run_program_once(args);
  state.counters["deck_KB"] = static_cast<double>(deck_bytes) / 1e3;
  state.counters["cpu_s"] = run.seconds;
  state.counters["peak_rss_MB"] = run.peak_bytes / 1e6;
  state.counters["ok"] = run.ok ? 1 : 0;
}

std::string zip_of(const pptx::testing::DeckFixture& deck) { return opc::package_to_zip(deck.package()).value(); }

void snapshot(benchmark::State& state, const pptx::testing::DeckFixture& deck) {
  bench::RunFolder folder;
  const std::string zip = zip_of(deck);
  report(state, {"snapshot", folder.file("deck.pptx", zip)}, zip.size());
}

void save_after(benchmark::State& state, const pptx::testing::DeckFixture& deck, const std::string& conversation) {
  bench::RunFolder folder;
  const std::string zip = zip_of(deck);
  report(state,
         {"save", folder.file("deck.pptx", zip), folder.path("saved.pptx"), "--ops",
          folder.file("conversation.jsonl", conversation)},
         zip.size());
}

std::string lines(const std::string& line, int64_t count) {
  std::string out;
  for (int64_t i = 0; i < count; ++i) out += line + "\n";
  return out;
}

pptx::testing::DeckFixture slide_holding(const std::string& tree) {
  pptx::testing::DeckFixture deck;
  deck.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(tree);
  return deck;
}

void BM_InkPartDrawnManyTimes(benchmark::State& state) {
  std::string trace;
  for (int i = 0; i < 400000; ++i) trace += std::to_string(i % 9973) + " " + std::to_string(i % 7919) + ",";
  trace += "0 0";
  pptx::testing::DeckFixture deck;
  deck.parts["/ppt/ink/ink1.xml"] =
      R"(<ink xmlns="http://www.w3.org/2003/InkML"><definitions><context xml:id="ctx0"><inkSource xml:id="src">)"
      R"(<traceFormat><channel name="X" type="integer" min="0" max="10000" units="cm"/><channel name="Y")"
      R"( type="integer" min="0" max="10000" units="cm"/></traceFormat></inkSource></context></definitions><trace>)" +
      trace + "</trace></ink>";
  std::string tree;
  for (int i = 0; i < 300; ++i) {
    const std::string id = std::to_string(i + 2);
    tree += R"(<mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006">)"
            R"(<mc:Choice xmlns:p14="http://schemas.microsoft.com/office/powerpoint/2010/main" Requires="p14">)"
            R"(<p:contentPart r:id="rIdInk"><p:nvContentPartPr><p:cNvPr id=")" + id + R"(" name="Ink )" + id +
            R"("/><p:cNvContentPartPr/><p:nvPr/></p:nvContentPartPr><p14:xfrm><a:off x="0" y="0"/>)"
            R"(<a:ext cx="914400" cy="914400"/></p14:xfrm></p:contentPart></mc:Choice></mc:AlternateContent>)";
  }
  deck.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(tree);
  deck.add_rels("/ppt/slides/_rels/slide1.xml.rels",
                {{"rIdInk", "http://schemas.microsoft.com/office/2011/relationships/inkXml", "../ink/ink1.xml"}});
  snapshot(state, deck);
}
BENCHMARK(BM_InkPartDrawnManyTimes)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PaddedBareCells(benchmark::State& state) {
  constexpr int kColumns = 1000;
  std::string grid;
  for (int c = 0; c < kColumns; ++c) grid += R"(<a:gridCol w="9144"/>)";
  std::string row = R"(<a:tr h="3700">)";
  for (int c = 0; c < kColumns; ++c) row += "<a:tc/>" + std::string(26, ' ');
  row += "</a:tr>";
  std::string rows;
  for (int64_t r = 0; r < state.range(0); ++r) rows += row;
  snapshot(state, slide_holding(bench::frame_of_table(grid, rows)));
}
BENCHMARK(BM_PaddedBareCells)->Arg(1000)->Arg(3000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LayoutWithATableDuplicated(benchmark::State& state) {
  pptx::testing::DeckFixture deck;
  deck.parts["/ppt/slideLayouts/slideLayout1.xml"] = pptx::testing::layout_xml("Title Slide", bench::square_table(100));
  save_after(state, deck,
             lines(R"({"op":"layout_duplicate","params":{"layoutId":"slideLayout1"}})", state.range(0)));
}
BENCHMARK(BM_LayoutWithATableDuplicated)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);

// `count` text boxes, with the ids 2 onwards.
std::string many_shapes(int64_t count) {
  std::string tree;
  for (int64_t i = 0; i < count; ++i) {
    const std::string id = std::to_string(i + 2);
    tree += R"(<p:sp><p:nvSpPr><p:cNvPr id=")" + id + R"(" name="Box )" + id +
            R"("/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x="0" y="0"/>)"
            R"(<a:ext cx="9144" cy="9144"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr>)"
            R"(<p:txBody><a:bodyPr/><a:p><a:r><a:t>word )" + id + "</a:t></a:r></a:p></p:txBody></p:sp>";
  }
  return tree;
}

void BM_SlideOfManyShapesDuplicated(benchmark::State& state) {
  save_after(state, slide_holding(many_shapes(20000)),
             lines(R"({"op":"slide_duplicate","params":{"slideId":"slide1"}})", state.range(0)));
}
BENCHMARK(BM_SlideOfManyShapesDuplicated)->Arg(40)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LargeTableDuplicated(benchmark::State& state) {
  save_after(state, slide_holding(bench::square_table(316)),
             lines(R"({"op":"slide_duplicate","params":{"slideId":"slide1"}})", state.range(0)));
}
BENCHMARK(BM_LargeTableDuplicated)->Arg(5)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LargeTableDuplicatedAndUndone(benchmark::State& state) {
  const std::string round = lines(R"({"op":"slide_duplicate","params":{"slideId":"slide1"}})", 1) +
                            lines(R"({"op":"history_undo"})", 1);
  save_after(state, slide_holding(bench::square_table(300)),
             lines(round, 5) + R"({"op":"slide_duplicate","params":{"slideId":"slide1"}})" + "\n");
}
BENCHMARK(BM_LargeTableDuplicatedAndUndone)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PastesInOneBatch(benchmark::State& state) {
  const std::string element =
      R"({"kind":"shape","id":"src-1","preset":"rect","transform":{"x":0,"y":0,"width":100,"height":100,)"
      R"("rotation":0},"fill":null,"text":"pasted"})";
  std::string steps;
  for (int64_t i = 0; i < state.range(0); ++i) {
    steps += std::string(i == 0 ? "" : ",") + R"({"op":"element_paste","params":{"slideId":"slide1","elements":[)" +
             element + "]}}";
  }
  save_after(state, pptx::testing::DeckFixture(), R"({"op":"history_batch","params":{"steps":[)" + steps + "]}}\n");
}
BENCHMARK(BM_PastesInOneBatch)->Arg(1000)->Arg(2000)->Arg(4000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StepsOnEveryShapeOfASlide(benchmark::State& state) {
  std::string ids;
  std::string updates;
  for (int64_t i = 0; i < state.range(0); ++i) {
    const std::string id = "\"slide1-" + std::to_string(i + 2) + "\"";
    ids += (i == 0 ? "" : ",") + id;
    updates += std::string(i == 0 ? "" : ",") + R"({"elementId":)" + id + R"(,"text":"changed"})";
  }
  const std::string conversation =
      R"({"op":"elements_remove","params":{"slideId":"slide1","elementIds":[)" + ids + "]}}\n" +
      R"({"op":"history_undo"})" + "\n" +
      R"({"op":"elements_update","params":{"slideId":"slide1","updates":[)" + updates + "]}}\n" +
      R"({"op":"element_group","params":{"slideId":"slide1","elementIds":[)" + ids + "]}}\n" +
      R"({"op":"history_undo"})" + "\n";
  save_after(state, slide_holding(many_shapes(state.range(0))), conversation);
}
BENCHMARK(BM_StepsOnEveryShapeOfASlide)->Arg(5000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TextOfManyRuns(benchmark::State& state) {
  std::string runs;
  for (int64_t i = 0; i < state.range(0); ++i) runs += "<a:r><a:t/></a:r>";
  snapshot(state, slide_holding(R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="Text"/><p:cNvSpPr txBox="1"/><p:nvPr/>)"
                                R"(</p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:p>)" +
                                runs + "</a:p></p:txBody></p:sp>"));
}
BENCHMARK(BM_TextOfManyRuns)->Arg(1000000)->Arg(4000000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ChartPartOfManyBareNodes(benchmark::State& state) {
  std::string nodes;
  for (int64_t i = 0; i < state.range(0); ++i) nodes += "<a:x/>";
  snapshot(state, pptx::testing::chart_deck({pptx::testing::chart_space(
                      "", "", "",
                      R"(<c:extLst><c:ext uri="{0A1B2C3D-0000-0000-0000-000000000000}">)" + nodes +
                          "</c:ext></c:extLst>")}));
}
BENCHMARK(BM_ChartPartOfManyBareNodes)->Arg(4000000)->Arg(16000000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TableStylesPartOfEmptyStyles(benchmark::State& state) {
  std::string styles;
  for (int64_t i = 0; i < state.range(0); ++i) {
    char id[40];
    std::snprintf(id, sizeof id, "{%08X-0000-0000-0000-000000000000}", static_cast<unsigned>(i));
    styles += std::string(R"(<a:tblStyle styleId=")") + id + R"(" styleName="x"/>)";
  }
  pptx::testing::DeckFixture deck;
  deck.add_rels("/ppt/_rels/presentation.xml.rels", {{"rId9", "tableStyles", "tableStyles.xml"}});
  deck.parts["/ppt/tableStyles.xml"] =
      R"(<a:tblStyleLst xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main">)" + styles +
      "</a:tblStyleLst>";
  snapshot(state, deck);
}
BENCHMARK(BM_TableStylesPartOfEmptyStyles)->Arg(50000)->Arg(200000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The deck's parts, then the entries: a package written byte by byte.
std::string package_with(const pptx::testing::DeckFixture& deck, std::vector<opc::testing::RawEntry> more) {
  std::vector<opc::testing::RawEntry> entries;
  for (const auto& [name, bytes] : deck.parts) entries.push_back({name.substr(1), bytes});
  for (opc::testing::RawEntry& entry : more) entries.push_back(std::move(entry));
  return opc::testing::build_zip(entries);
}

void snapshot_of(benchmark::State& state, const std::string& zip) {
  bench::RunFolder folder;
  report(state, {"snapshot", folder.file("deck.pptx", zip)}, zip.size());
}

void BM_DirectoryOfEmptyExtraFields(benchmark::State& state) {
  std::string fields;
  for (int i = 0; i < 16383; ++i) fields += std::string("\x99\x99\0\0", 4);
  std::vector<opc::testing::RawEntry> entries;
  for (int64_t i = 0; i < state.range(0); ++i) {
    entries.push_back({"ppt/unused" + std::to_string(i) + ".bin", "x", /*deflate=*/false});
    entries.back().central_extra = fields;
  }
  snapshot_of(state, package_with(pptx::testing::DeckFixture(), std::move(entries)));
}
BENCHMARK(BM_DirectoryOfEmptyExtraFields)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ManyDirectoryRecords(benchmark::State& state) {
  std::vector<opc::testing::RawEntry> entries;
  for (int64_t i = 0; i < state.range(0); ++i) {
    entries.push_back({"ppt/x" + std::to_string(i) + ".bin", "", /*deflate=*/false});
  }
  snapshot_of(state, package_with(pptx::testing::DeckFixture(), std::move(entries)));
}
BENCHMARK(BM_ManyDirectoryRecords)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SlideOfOneLetterDuplicated(benchmark::State& state) {
  const std::string text_box =
      R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="Text"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr/>)"
      R"(<p:txBody><a:bodyPr/><a:p><a:r><a:t>)" +
      std::string(size_t{16} << 20, 'a') + "</a:t></a:r></a:p></p:txBody></p:sp>";
  save_after(state, slide_holding(text_box),
             lines(R"({"op":"slide_duplicate","params":{"slideId":"slide1"}})", state.range(0)));
}
BENCHMARK(BM_SlideOfOneLetterDuplicated)->Arg(8)->Arg(40)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PastesNearTheBudget(benchmark::State& state) {
  std::string elements;
  for (int i = 0; i < 5000; ++i) {
    elements += std::string(i == 0 ? "" : ",") +
                R"({"kind":"shape","preset":"rect","transform":{"x":0,"y":0,"width":100,"height":100,)"
                R"("rotation":0},"fill":null,"text":"pasted"})";
  }
  const std::string paste = R"({"op":"element_paste","params":{"slideId":"slide1","elements":[)" + elements + "]}}";
  save_after(state, pptx::testing::DeckFixture(), lines(paste, 27));
}
BENCHMARK(BM_PastesNearTheBudget)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
