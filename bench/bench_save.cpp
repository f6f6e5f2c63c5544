// Saving without changes, against the floor of any save that writes the
// package's ZIP form again (inflating every part and deflating it at the default
// level): every deck of the corpus in one process, and a real deck grown to 500
// and 5,000 slides (see grown_deck.h). Then the save command's own path, in the
// process and as the program a user runs, without edits and with a
// conversation of one text edit or of 100 new slides, each beside its floor
// measured in the same run; a deck whose media are stored uncompressed; and a
// long deck in two sections whose section list changes, or that gets comments.
// The benchmarks of corpus decks are skipped without the shared folder (see
// bench::shared_dir).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/format.h"
#include "base/json/value.h"
#include "bench_support.h"
#include "cli/load_report.h"
#include "cli/envelope.h"
#include "cli/saving.h"
#include "cli/session.h"
#include "grown_deck.h"
#include "heap_peak.h"
#include "model/deck.h"
#include "opc/package.h"
#include "pptx/read/presentation.h"
#include "pptx/write/save.h"
#include "program_runs.h"

namespace {

using namespace slides;

struct CorpusDeck {
  std::string bytes;
  model::Deck deck;
};

// Every corpus deck with the deck a session would hold for it.
const std::vector<CorpusDeck>& corpus() {
  static const std::vector<CorpusDeck> decks = [] {
    std::vector<CorpusDeck> out;
    for (const std::string& path : bench::corpus_deck_paths()) {
      std::string bytes = bench::read_file(path);
      auto read = pptx::read_deck(bytes, "bench");
      if (read.ok()) out.push_back({std::move(bytes), std::move(read.value().deck)});
    }
    return out;
  }();
  return decks;
}

double corpus_megabytes() {
  double total = 0;
  for (const CorpusDeck& d : corpus()) total += static_cast<double>(d.bytes.size());
  return total / 1e6;
}

void BM_SaveCorpusUnchanged(benchmark::State& state) {
  if (corpus().empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  for (auto _ : state) {
    for (const CorpusDeck& d : corpus()) {
      auto saved = pptx::save_deck(d.bytes, d.deck, {}, {});
      if (!saved.ok()) {
        state.SkipWithError("a corpus deck does not save");
        return;
      }
      benchmark::DoNotOptimize(saved->bytes.data());
    }
  }
  state.counters["decks"] = static_cast<double>(corpus().size());
  state.counters["zip_MB"] = corpus_megabytes();
  state.counters["peak_MB"] = bench::peak_resident_bytes() / 1e6;
}
BENCHMARK(BM_SaveCorpusUnchanged)->Unit(benchmark::kMillisecond);

// The floor: every part inflated and deflated again at the default level.
void BM_InflateAndDeflateCorpus(benchmark::State& state) {
  if (corpus().empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  for (auto _ : state) {
    for (const CorpusDeck& d : corpus()) {
      auto package = opc::open_package(d.bytes);
      if (!package.ok()) {
        state.SkipWithError("a corpus deck does not open");
        return;
      }
      auto zip = opc::package_to_zip(*package);
      benchmark::DoNotOptimize(zip.ok());
    }
  }
  state.counters["peak_MB"] = bench::peak_resident_bytes() / 1e6;
}
BENCHMARK(BM_InflateAndDeflateCorpus)->Unit(benchmark::kMillisecond);

// Compressing what a save writes anew: the XML parts of the grown deck of
// 5,000 slides (a save after a theme-wide edit rewrites most of its slide
// parts) written as new entries of an archive, against zlib at its best
// level over the same parts, as the writer compressed them before: x_zlib is
// the writer's time over zlib's, bytes_x_zlib its compressed bytes over
// zlib's (goal: about 1 for the bytes, well below for the time).
void BM_DeflateNewEntries(benchmark::State& state) {
  const bench::GrownDeck& grown = bench::grown_deck(5000);
  if (grown.zip.empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  auto opened = opc::open_package(grown.zip);
  if (!opened.ok()) {
    state.SkipWithError("no corpus");
    return;
  }
  opc::Package xml;
  for (const auto& [name, bytes] : opened->parts) {
    if (bench::grown::is_xml_name(name)) xml.parts.emplace(name, bytes);
  }
  double written = 1e300;
  double zlib = 1e300;
  double written_bytes = 0;
  double zlib_bytes = 0;
  std::string out;
  for (auto _ : state) {
    double start = bench::cpu_seconds();
    auto zip = opc::package_to_zip(xml);
    written = std::min(written, bench::cpu_seconds() - start);
    if (!zip.ok()) {
      state.SkipWithError("the package does not write");
      return;
    }
    written_bytes = static_cast<double>(zip->size());
    state.PauseTiming();
    start = bench::cpu_seconds();
    size_t total = 0;
    for (const auto& [name, bytes] : xml.parts) {
      z_stream z{};
      deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
      out.resize(deflateBound(&z, bytes.size()));
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
      z.avail_in = static_cast<uInt>(bytes.size());
      z.next_out = reinterpret_cast<Bytef*>(out.data());
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, Z_FINISH);
      total += z.total_out + 30 + 46 + 2 * name.size();
      deflateEnd(&z);
    }
    zlib = std::min(zlib, bench::cpu_seconds() - start);
    zlib_bytes = static_cast<double>(total);
    state.ResumeTiming();
  }
  state.counters["write_ms"] = written * 1e3;
  state.counters["zlib_ms"] = zlib * 1e3;
  state.counters["x_zlib"] = written / zlib;
  state.counters["bytes_x_zlib"] = written_bytes / zlib_bytes;
}
BENCHMARK(BM_DeflateNewEntries)->Iterations(3)->Unit(benchmark::kMillisecond);

// The fastest snapshot of the grown deck (read and printed), in processor seconds.
double snapshot_seconds(const bench::GrownDeck& grown) {
  return bench::best_seconds(2, [&] {
    auto result = pptx::read_deck(grown.zip, "bench");
    benchmark::DoNotOptimize(cli::print_load_report(result.value()));
  });
}

struct TimedSaves {
  double best = 1e300;  // the fastest save, in processor seconds
  double peak = 0;      // the most one save held, in bytes
};

// Saves once per iteration; none when a save fails, which the state is told.
template <class Save>
std::optional<TimedSaves> time_saves(benchmark::State& state, const Save& save) {
  TimedSaves timed;
  for (auto _ : state) {
    bench::HeapPeak heap;
    const double start = bench::cpu_seconds();
    auto saved = save();
    timed.best = std::min(timed.best, bench::cpu_seconds() - start);
    timed.peak = heap.bytes();
    if (!saved.ok()) {
      state.SkipWithError("the deck does not save");
      return std::nullopt;
    }
    benchmark::DoNotOptimize(saved->bytes.data());
  }
  return timed;
}

// The grown deck saved unchanged: x_floor is the fastest save over the fastest
// inflate and deflate of its parts (in processor time), x_snapshot over the fastest snapshot of
// the same deck (read and printed); peak_MB the most one save held.
void BM_SaveGrownUnchanged(benchmark::State& state) {
  const bench::GrownDeck& grown = bench::grown_deck(static_cast<int>(state.range(0)));
  if (grown.zip.empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  auto read = pptx::read_deck(grown.zip, "bench");
  if (!read.ok()) {
    state.SkipWithError("the deck does not read");
    return;
  }
  const model::Deck deck = std::move(read.value().deck);
  const double floor = bench::best_seconds(2, [&] {
    auto package = opc::open_package(grown.zip);
    benchmark::DoNotOptimize(opc::package_to_zip(package.value()));
  });
  const double snapshot = snapshot_seconds(grown);
  const auto timed = time_saves(state, [&] { return pptx::save_deck(grown.zip, deck, {}, {}); });
  if (!timed) return;
  state.counters["floor_ms"] = floor * 1e3;
  state.counters["x_floor"] = timed->best / floor;
  state.counters["x_snapshot"] = timed->best / snapshot;
  state.counters["peak_MB"] = timed->peak / 1e6;
  state.counters["xml_MB"] = grown.xml_bytes / 1e6;
}
BENCHMARK(BM_SaveGrownUnchanged)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// The same save from the source held open and read, as a session saves: the
// source is opened and read once, outside the timed part, and the deck saved
// is a copy of the deck read.
void BM_SaveGrownHeldUnchanged(benchmark::State& state) {
  const bench::GrownDeck& grown = bench::grown_deck(static_cast<int>(state.range(0)));
  if (grown.zip.empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  auto opened = pptx::open_deck(grown.zip, "bench");
  if (!opened.ok()) {
    state.SkipWithError("the deck does not read");
    return;
  }
  const pptx::OpenSource held{opened->package, opened->result, grown.zip};
  // The deck saved is a copy, as a session's document holds its own.
  const model::Deck deck = opened->result.deck;
  const double snapshot = snapshot_seconds(grown);
  const auto timed = time_saves(state, [&] { return pptx::save_deck(held, deck, {}, {}); });
  if (!timed) return;
  state.counters["x_snapshot"] = timed->best / snapshot;
  state.counters["peak_MB"] = timed->peak / 1e6;
}
BENCHMARK(BM_SaveGrownHeldUnchanged)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// A new deck of that many blank slides in two sections, the first section
// holding the first half: made through a session (one slide added) with the
// slide copied under new ids, and saved into a package of its own. Empty
// where a step fails.
std::string sectioned_deck(int slide_count) {
  cli::Session session = cli::new_session();
  for (const char* line : {R"({"op":"deck_new"})", R"({"op":"slide_add"})"}) {
    const json::Object reply = cli::handle_request_line(line, session);
    const json::Value* ok = reply.find("ok");
    if (ok == nullptr || !ok->is_bool() || !ok->as_bool()) return {};
  }
  model::Deck deck = *session.document.deck;
  const model::Slide blank = deck.slides.front();
  deck.slides.clear();
  deck.sections = {{"sec1", "First", {}}, {"sec2", "Second", {}}};
  for (int i = 0; i < slide_count; ++i) {
    model::Slide slide = blank;
    slide.id = fill("slide{}", i + 1);
    deck.sections[i < slide_count / 2 ? 0 : 1].slideIds.push_back(slide.id);
    deck.slides.push_back(std::move(slide));
  }
  auto saved = pptx::save_new_deck(deck, {}, {});
  return saved.ok() ? std::move(saved->bytes) : std::string();
}

// The deck of sectioned_deck saved with its first section renamed, so that
// the section list is written again, and read back by the save's own check:
// the slides of both sections are looked up by their ids. ms is the fastest
// save in processor time, x_unchanged that over the fastest save of the same
// deck unchanged.
void BM_SaveSectionRenamed(benchmark::State& state) {
  const std::string zip = sectioned_deck(static_cast<int>(state.range(0)));
  auto read = pptx::read_deck(zip, "bench");
  if (zip.empty() || !read.ok() || read->deck.sections.size() != 2) {
    state.SkipWithError("the deck is not made");
    return;
  }
  const model::Deck unchanged = std::move(read.value().deck);
  model::Deck renamed = unchanged;
  renamed.sections.front().name = "Renamed";
  const double floor = bench::best_seconds(2, [&] { benchmark::DoNotOptimize(pptx::save_deck(zip, unchanged, {}, {})); });
  const auto timed = time_saves(state, [&] { return pptx::save_deck(zip, renamed, {}, {}); });
  if (!timed) return;
  state.counters["ms"] = timed->best * 1e3;
  state.counters["x_unchanged"] = timed->best / floor;
  state.counters["peak_MB"] = timed->peak / 1e6;
}
BENCHMARK(BM_SaveSectionRenamed)->Arg(2000)->Arg(8000)->Iterations(3)->Unit(benchmark::kMillisecond);

// The deck of sectioned_deck of range(0) slides saved with a comment on 200
// of them: on 200 slides it holds (range(1) 0), or on 200 slides added after
// them (range(1) 1). Each slide whose comments change is looked up in the
// presentation's slide list. ms is the fastest save in processor time,
// x_unchanged that over the fastest save of the same deck unchanged.
void BM_SaveCommentedSlides(benchmark::State& state) {
  const std::string zip = sectioned_deck(static_cast<int>(state.range(0)));
  auto read = pptx::read_deck(zip, "bench");
  if (zip.empty() || !read.ok()) {
    state.SkipWithError("the deck is not made");
    return;
  }
  const model::Deck unchanged = std::move(read.value().deck);
  model::Deck commented = unchanged;
  const model::Comment comment{"cm1", "Ann", "2024-01-01T00:00:00Z", "A note", {}, {}, false, {}};
  const bool added = state.range(1) == 1;
  for (int i = 0; i < 200; ++i) {
    if (added) {
      model::Slide slide = unchanged.slides.back();
      slide.id = fill("slide{}", unchanged.slides.size() + static_cast<size_t>(i) + 1);
      commented.slides.push_back(std::move(slide));
    }
    commented.slides[added ? commented.slides.size() - 1 : static_cast<size_t>(i)].comments = {comment};
  }
  state.SetLabel(added ? "on new slides" : "on slides it holds");
  const double floor = bench::best_seconds(2, [&] { benchmark::DoNotOptimize(pptx::save_deck(zip, unchanged, {}, {})); });
  const auto timed = time_saves(state, [&] { return pptx::save_deck(zip, commented, {}, {}); });
  if (!timed) return;
  state.counters["ms"] = timed->best * 1e3;
  state.counters["x_unchanged"] = timed->best / floor;
}
BENCHMARK(BM_SaveCommentedSlides)->Args({8000, 0})->Args({8000, 1})->Iterations(3)->Unit(benchmark::kMillisecond);

// What the save command is given besides the deck: no conversation, one text
// edit, or 100 new slides.
enum class Conversation { None, OneEdit, HundredSlides };

const char* conversation_label(Conversation conversation) {
  switch (conversation) {
    case Conversation::None:
      return "no edit";
    case Conversation::OneEdit:
      return "one text edit";
    case Conversation::HundredSlides:
      return "100 new slides";
  }
  return "";
}

std::string conversation_lines(Conversation conversation, int slides) {
  switch (conversation) {
    case Conversation::None:
      return {};
    case Conversation::OneEdit:
      return bench::one_title_edit(slides);
    case Conversation::HundredSlides:
      return bench::slide_adds(100);
  }
  return {};
}

// The deck of the arguments: the grown deck of range(0) slides, its media
// stored uncompressed when range(2) is 1.
const bench::GrownDeck& deck_of(const benchmark::State& state) {
  const int slides = static_cast<int>(state.range(0));
  return state.range(2) != 0 ? bench::grown_deck_with_stored_media(slides) : bench::grown_deck(slides);
}

// The save command in the process: the conversation replayed over the opened
// source and the deck saved (the bytes are not written to a file). Its floor,
// measured in the same run: without a conversation the snapshot command's
// work on the same deck (read and printed), with one the save without it. The
// figures are medians of the iterations, in processor time; peak_MB is the
// most the command held, x_xml that over the deck's inflated XML.
void BM_SaveCommand(benchmark::State& state) {
  const bench::GrownDeck& grown = deck_of(state);
  if (grown.zip.empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  const auto conversation = static_cast<Conversation>(state.range(1));
  state.SetLabel(conversation_label(conversation));
  const std::string lines = conversation_lines(conversation, static_cast<int>(state.range(0)));
  auto save = [&](std::string_view with) { return cli::replay_conversation(grown.zip, "bench", with); };
  std::vector<double> work;
  std::vector<double> floor;
  double peak = 0;
  for (auto _ : state) {
    double start = bench::cpu_seconds();
    if (conversation == Conversation::None) {
      auto read = pptx::read_deck(grown.zip, "bench");
      if (!read.ok()) {
        state.SkipWithError("the deck does not read");
        return;
      }
      benchmark::DoNotOptimize(cli::print_load_report(read.value()));
    } else if (!save("").ok()) {
      state.SkipWithError("the deck does not save");
      return;
    }
    floor.push_back(bench::cpu_seconds() - start);
    bench::HeapPeak heap;
    start = bench::cpu_seconds();
    auto saved = save(lines);
    work.push_back(bench::cpu_seconds() - start);
    peak = std::max(peak, heap.bytes());
    if (!saved.ok()) {
      state.SkipWithError(saved.error().c_str());
      return;
    }
    state.SetIterationTime(work.back());
  }
  state.counters["ms"] = bench::median(work) * 1e3;
  state.counters["floor_ms"] = bench::median(floor) * 1e3;
  state.counters["x_floor"] = bench::median(work) / bench::median(floor);
  state.counters["peak_MB"] = peak / 1e6;
  state.counters["x_xml"] = peak / grown.xml_bytes;
}

// What one more new slide costs the save command in the process, by the
// deck's length: a conversation of 101 slide_adds against one of a single
// slide_add, both replayed and saved, so that what any new slide costs the
// save once (the content types and the presentation's relationships written
// and deflated anew) is in both. ms_per_slide is the difference of the
// medians over the 100 slides between them.
void BM_SaveNewSlide(benchmark::State& state) {
  const bench::GrownDeck& grown = bench::grown_deck(static_cast<int>(state.range(0)));
  if (grown.zip.empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  const std::string one = bench::slide_adds(1);
  const std::string many = bench::slide_adds(101);
  std::vector<double> work;
  std::vector<double> floor;
  for (auto _ : state) {
    double start = bench::cpu_seconds();
    auto single = cli::replay_conversation(grown.zip, "bench", one);
    floor.push_back(bench::cpu_seconds() - start);
    start = bench::cpu_seconds();
    auto saved = cli::replay_conversation(grown.zip, "bench", many);
    work.push_back(bench::cpu_seconds() - start);
    if (!single.ok() || !saved.ok()) {
      state.SkipWithError("the deck does not save");
      return;
    }
    state.SetIterationTime(work.back());
  }
  state.counters["ms"] = bench::median(work) * 1e3;
  state.counters["floor_ms"] = bench::median(floor) * 1e3;
  state.counters["ms_per_slide"] = (bench::median(work) - bench::median(floor)) * 1e3 / 100;
}
BENCHMARK(BM_SaveNewSlide)->Arg(48)->Arg(500)->Arg(5000)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

// The program a user runs, as a child process on files: `slides save` of the
// deck, with `--ops` and the conversation when there is one. Its floor in the
// same run: `slides snapshot` of the deck without a conversation, the save
// without one otherwise. Medians of the iterations, in processor time (user
// and system); peak_MB is the program's peak resident memory, x_xml that over
// the deck's inflated XML, and beside a save without edits the snapshot's.
// SLIDES_PROGRAM names another binary to measure.
void BM_SaveProgram(benchmark::State& state) {
  const bench::GrownDeck& grown = deck_of(state);
  bench::RunFolder folder;
  if (grown.zip.empty() || !folder.ok()) {
    state.SkipWithError("no corpus");
    return;
  }
  const auto conversation = static_cast<Conversation>(state.range(1));
  state.SetLabel(conversation_label(conversation));
  const std::string deck = folder.file("deck.pptx", grown.zip);
  const std::string saved = folder.path("saved.pptx");
  const std::string ops = folder.file("ops.jsonl", conversation_lines(conversation, static_cast<int>(state.range(0))));
  const std::vector<std::string> save = {"save", deck, saved};
  std::vector<std::string> save_with = save;
  if (conversation != Conversation::None) save_with.insert(save_with.end(), {"--ops", ops});
  const std::vector<std::string> floor_args =
      conversation == Conversation::None ? std::vector<std::string>{"snapshot", deck} : save;
  std::vector<double> work;
  std::vector<double> floor;
  double peak = 0;
  double floor_peak = 0;
  for (auto _ : state) {
    const bench::ProgramRun below = bench::run_program_once(floor_args);
    const bench::ProgramRun run = bench::run_program_once(save_with);
    if (!below.ok || !run.ok) {
      state.SkipWithError("the program failed");
      return;
    }
    floor.push_back(below.seconds);
    work.push_back(run.seconds);
    peak = std::max(peak, run.peak_bytes);
    floor_peak = std::max(floor_peak, below.peak_bytes);
    state.SetIterationTime(run.seconds);
  }
  state.counters["ms"] = bench::median(work) * 1e3;
  state.counters["floor_ms"] = bench::median(floor) * 1e3;
  state.counters["x_floor"] = bench::median(work) / bench::median(floor);
  state.counters["peak_MB"] = peak / 1e6;
  state.counters["x_xml"] = peak / grown.xml_bytes;
  if (conversation == Conversation::None) {
    state.counters["snapshot_peak_MB"] = floor_peak / 1e6;
    state.counters["snapshot_x_xml"] = floor_peak / grown.xml_bytes;
  }
}

// The grown decks of 500 and 5,000 slides with each conversation, and decks
// of 48 and 500 slides whose pictures and workbooks are stored uncompressed,
// saved without edits.
void command_args(benchmark::internal::Benchmark* b) {
  for (int slides : {500, 5000}) {
    for (int conversation = 0; conversation < 3; ++conversation) b->Args({slides, conversation, 0});
  }
  for (int slides : {48, 500}) b->Args({slides, 0, 1});
}
BENCHMARK(BM_SaveCommand)->Apply(command_args)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveProgram)->Apply(command_args)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
