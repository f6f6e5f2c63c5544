// Reading long decks: the whole snapshot (read and print) against the floor of
// inflating every part and parsing its XML once, on a 200-slide deck made from
// the slides of a small corpus deck and on a real deck grown to 500 and 5,000
// slides (see grown_deck.h), the read of a deck of a large embedded object,
// and the snapshot command run on each corpus deck. The benchmarks are
// skipped without the shared folder (see bench::shared_dir).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/format.h"
#include "bench_support.h"
#include "grown_deck.h"
#include "heap_peak.h"
#include "program_runs.h"
#include "cli/load_report.h"
#include "opc/content_types.h"
#include "opc/package.h"
#include "opc/relationships.h"
#include "opc/xml.h"
#include "pptx/read/presentation.h"

namespace {

using namespace slides;

constexpr int kSlides = 200;
constexpr std::string_view kSlideType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide";
constexpr std::string_view kSlideContentType = "application/vnd.openxmlformats-officedocument.presentationml.slide+xml";

// Gives the copy of a slide its own charts, diagrams and notes, as a deck of
// that many distinct slides has: the package's parts are then each read once
// by the floor below, as they are by the reader.
bool own_parts(opc::Package& package, const std::string& source, const std::string& copy, int i) {
  auto rels = opc::read_relationships(package, source);
  if (!rels.ok()) return true;
  auto rels_text = package.parts.find(opc::rels_part_name(copy));
  if (rels_text == package.parts.end()) return true;
  for (const opc::Relationship& r : *rels) {
    if (r.target_mode != opc::TargetMode::Internal) continue;
    if (!r.target.starts_with("/ppt/diagrams/") && !r.target.starts_with("/ppt/charts/") &&
        !r.target.starts_with("/ppt/notesSlides/")) {
      continue;
    }
    auto part = package.parts.find(r.target);
    if (part == package.parts.end() || !r.target.ends_with(".xml")) continue;
    const std::string target = r.target.substr(0, r.target.size() - 4) + fill("-b{}.xml", i);
    package.parts[target] = part->second;
    auto part_rels = package.parts.find(opc::rels_part_name(r.target));
    if (part_rels != package.parts.end()) package.parts[opc::rels_part_name(target)] = part_rels->second;
    auto type = opc::default_content_type(package, r.target);
    if (!type.ok() || !*type) return false;
    if (!opc::set_content_type_override(package, target, **type).ok()) return false;
    // Slide relationships are written relative to /ppt/slides/.
    const std::string from = "\"../" + r.target.substr(5) + "\"";
    const std::string to = "\"../" + target.substr(5) + "\"";
    std::string text = package.parts[opc::rels_part_name(copy)];
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
    package.parts[opc::rels_part_name(copy)] = std::move(text);
  }
  return true;
}

// The deck with its slide list replaced by kSlides copies of its slides, in turn.
std::string make_big_deck() {
  std::string bytes = bench::read_file(bench::shared_dir() + "/corpus/decks/ph-populated-placeholders.pptx");
  auto opened = opc::open_package(bytes);
  if (!opened.ok()) return {};
  opc::Package package = std::move(opened).value();
  const std::string main = "/ppt/presentation.xml";
  auto rels = opc::read_relationships(package, main);
  if (!rels.ok()) return {};
  std::vector<std::string> sources;
  for (const opc::Relationship& r : *rels) {
    if (r.type == kSlideType) sources.push_back(r.target);
  }
  if (sources.empty()) return {};
  std::string list = "<p:sldIdLst>";
  for (int i = 0; i < kSlides; ++i) {
    const std::string& source = sources[static_cast<size_t>(i) % sources.size()];
    const std::string name = fill("/ppt/slides/bench{}.xml", i);
    package.parts[name] = package.parts.at(source);
    auto source_rels = package.parts.find(opc::rels_part_name(source));
    if (source_rels != package.parts.end()) package.parts[opc::rels_part_name(name)] = source_rels->second;
    if (!own_parts(package, source, name, i)) return {};
    auto id = opc::add_internal_relationship(package, main, std::string(kSlideType), name);
    if (!id.ok()) return {};
    (void)opc::set_content_type_override(package, name, std::string(kSlideContentType));
    list += fill(R"(<p:sldId id="{}" r:id="{}"/>)", 256 + i, id.value());
  }
  list += "</p:sldIdLst>";
  std::string presentation = package.parts.at(main);
  size_t from = presentation.find("<p:sldIdLst>");
  size_t to = presentation.find("</p:sldIdLst>");
  if (from == std::string::npos || to == std::string::npos) return {};
  presentation.replace(from, to + 13 - from, list);
  package.parts.at(main) = std::move(presentation);
  auto zip = opc::package_to_zip(package);
  return zip.ok() ? zip.value() : std::string();
}

const std::string& big_deck() {
  static const std::string deck = make_big_deck();
  return deck;
}

// One snapshot of the deck: read, then printed as the snapshot command prints it.
bool snapshot(const std::string& deck) {
  auto result = pptx::read_deck(deck, "bench");
  if (!result.ok()) return false;
  benchmark::DoNotOptimize(cli::print_load_report(result.value()));
  return true;
}

// The snapshot of a deck against its floor: x_floor is the fastest snapshot
// over the fastest floor, in processor time, the floor being run (untimed)
// before each snapshot so that both meet the same load of the machine; peak_MB
// the most one snapshot held, and peak_x_xml that over the inflated bytes of
// the deck's XML.
void run_snapshot(benchmark::State& state, const std::string& deck, double xml_bytes) {
  if (deck.empty()) {
    state.SkipWithError("no corpus deck");
    return;
  }
  std::string buffer;
  double floor = 1e300;
  double best = 1e300;
  double peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    floor = std::min(floor, bench::best_seconds(1, [&] { bench::inflate_and_parse(deck, buffer); }));
    state.ResumeTiming();
    bench::HeapPeak heap;
    const double start = bench::cpu_seconds();
    if (!snapshot(deck)) {
      state.SkipWithError("the deck does not read");
      return;
    }
    best = std::min(best, bench::cpu_seconds() - start);
    peak = heap.bytes();
  }
  state.counters["floor_ms"] = floor * 1e3;
  state.counters["x_floor"] = best / floor;
  state.counters["peak_MB"] = peak / 1e6;
  if (xml_bytes > 0) state.counters["peak_x_xml"] = peak / xml_bytes;
  state.counters["zip_MB"] = static_cast<double>(deck.size()) / 1e6;
}

void BM_Snapshot(benchmark::State& state) { run_snapshot(state, big_deck(), 0); }
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMillisecond);

// The floor: inflate every part and parse each XML part once.
void BM_InflateAndParse(benchmark::State& state) {
  const std::string& deck = big_deck();
  if (deck.empty()) {
    state.SkipWithError("no corpus deck");
    return;
  }
  std::string buffer;
  for (auto _ : state) benchmark::DoNotOptimize(bench::inflate_and_parse(deck, buffer));
}
BENCHMARK(BM_InflateAndParse)->Unit(benchmark::kMillisecond);

// The real deck grown long (goals at 5,000 slides: x_floor at most 1.06,
// peak_x_xml at most 4).
void BM_SnapshotGrown(benchmark::State& state) {
  const bench::GrownDeck& deck = bench::grown_deck(static_cast<int>(state.range(0)));
  run_snapshot(state, deck.zip, deck.xml_bytes);
  state.counters["xml_MB"] = deck.xml_bytes / 1e6;
}
BENCHMARK(BM_SnapshotGrown)->Arg(500)->Arg(5000)->MinTime(3)->Unit(benchmark::kMillisecond);

// A deck whose OLE object embeds a large part: the corpus deck of one OLE
// frame with its object part grown to 16 MiB. A read for a save or for a
// session that shows nothing of the frame has no use for the digest of the
// part, which only the frame's JSON form shows: read_x_floor is the read
// alone over the floor of inflating every part and parsing the XML ones
// (goal: about 1), snapshot_x_read the snapshot, which shows the digest,
// over the read.
std::string make_large_embedding_deck() {
  auto opened = opc::open_package(bench::read_file(bench::shared_dir() + "/corpus/decks/shp-access-ole-object.pptx"));
  if (!opened.ok()) return {};
  opc::Package package = std::move(opened).value();
  bool grown = false;
  for (auto& [name, bytes] : package.parts) {
    if (!name.starts_with("/ppt/embeddings/")) continue;
    std::string large(size_t{16} << 20, '\0');
    uint32_t x = 2463534242u;
    for (char& c : large) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      c = static_cast<char>(x);
    }
    bytes = std::move(large);
    grown = true;
  }
  if (!grown) return {};
  auto zip = opc::package_to_zip(package);
  return zip.ok() ? zip.value() : std::string();
}

void BM_ReadLargeEmbedding(benchmark::State& state) {
  static const std::string deck = make_large_embedding_deck();
  if (deck.empty()) {
    state.SkipWithError("no corpus deck");
    return;
  }
  std::string buffer;
  double floor = 1e300;
  double read = 1e300;
  double shown = 1e300;
  for (auto _ : state) {
    state.PauseTiming();
    floor = std::min(floor, bench::best_seconds(1, [&] { bench::inflate_and_parse(deck, buffer); }));
    state.ResumeTiming();
    double start = bench::cpu_seconds();
    auto result = pptx::read_deck(deck, "bench");
    read = std::min(read, bench::cpu_seconds() - start);
    if (!result.ok()) {
      state.SkipWithError("the deck does not read");
      return;
    }
    start = bench::cpu_seconds();
    if (!snapshot(deck)) return;
    shown = std::min(shown, bench::cpu_seconds() - start);
  }
  state.counters["floor_ms"] = floor * 1e3;
  state.counters["read_ms"] = read * 1e3;
  state.counters["read_x_floor"] = read / floor;
  state.counters["snapshot_x_read"] = shown / read;
}
BENCHMARK(BM_ReadLargeEmbedding)->Iterations(5)->Unit(benchmark::kMillisecond);

// The snapshot command as a user runs it, a child process for each corpus
// deck, the output thrown away: the median and the most of the decks'
// processor times (each deck's fastest run) and their sum. The corpus decks
// are small, and their runs mostly the program's start and the reading of
// its masters and layouts. SLIDES_PROGRAM names another build, to measure
// it beside this one.
void BM_SnapshotCorpusProgram(benchmark::State& state) {
  const std::vector<std::string> decks = bench::corpus_deck_paths();
  if (decks.empty()) {
    state.SkipWithError("no corpus deck");
    return;
  }
  std::vector<double> fastest(decks.size(), 1e300);
  for (auto _ : state) {
    double all = 0;
    for (size_t i = 0; i < decks.size(); ++i) {
      const bench::ProgramRun run = bench::run_program_once({"snapshot", decks[i]});
      if (!run.ok) {
        state.SkipWithError("the program failed");
        return;
      }
      fastest[i] = std::min(fastest[i], run.seconds);
      all += run.seconds;
    }
    state.SetIterationTime(all);
  }
  double sum = 0;
  for (double seconds : fastest) sum += seconds;
  state.counters["decks"] = static_cast<double>(decks.size());
  state.counters["median_ms"] = bench::median(fastest) * 1e3;
  state.counters["most_ms"] = *std::max_element(fastest.begin(), fastest.end()) * 1e3;
  state.counters["sum_ms"] = sum * 1e3;
}
BENCHMARK(BM_SnapshotCorpusProgram)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
