// The cost of saving one edited slide in a large deck: a 200-slide deck (the
// corpus's "minimal" deck given a slide with a text box, duplicated through a
// session and saved once) gets one text edit on one slide and is saved; the no-op save of the
// same deck is the baseline. What the edit adds must stay in proportion to the
// edited slide, not to the deck. The same two saves run again from the source
// held open and read, as a session saves, beside the snapshot of the deck (read
// and printed) that a no-op save is measured against. Skipped without the
// shared folder.
#include <benchmark/benchmark.h>

#include <string>

#include "base/base64.h"
#include "base/json/parse.h"
#include "bench_support.h"
#include "cli/envelope.h"
#include "cli/load_report.h"
#include "cli/session.h"
#include "model/deck.h"
#include "model/element.h"
#include "opc/package.h"
#include "pptx/read/presentation.h"
#include "pptx/write/save.h"

namespace {

using namespace slides;

constexpr size_t kSlides = 200;

struct LargeDeck {
  std::string bytes;
  model::Deck deck;
  bool ok = false;
};

std::string request(std::string_view op, std::string_view params) {
  return "{\"op\":\"" + std::string(op) + "\",\"params\":" + std::string(params) + "}\n";
}

bool answered_ok(const std::optional<json::Object>& answer) {
  const json::Value* ok = answer ? answer->find("ok") : nullptr;
  return ok && ok->is_bool() && ok->as_bool();
}

// The minimal corpus deck with a text box on its first slide (added when the
// deck has none), duplicated to kSlides slides and saved.
LargeDeck build_large_deck() {
  LargeDeck out;
  const std::string source = bench::read_file(bench::shared_dir() + "/corpus/decks/minimal.pptx");
  auto opened = cli::open_session(source, "bench", std::nullopt);
  if (source.empty() || !opened.ok()) return out;
  cli::Session session = std::move(opened).value();
  if (!session.document.deck) return out;
  if (session.document.deck->slides.empty() && !answered_ok(cli::reply_to_raw_line(request("slide_add", "{}"), session))) {
    return out;
  }
  const std::string slide = session.document.deck->slides.front().id;
  const std::string box =
      R"({"kind":"text","transform":{"x":914400,"y":914400,"width":4572000,"height":914400,"rotation":0},"text":"Quarterly figures\nand a second line"})";
  if (!answered_ok(cli::reply_to_raw_line(request("element_insert", "{\"slideId\":\"" + slide + "\",\"element\":" + box + "}"), session))) {
    return out;
  }
  while (session.document.deck->slides.size() < kSlides) {
    const std::string last = session.document.deck->slides.back().id;
    if (!answered_ok(cli::reply_to_raw_line(request("slide_duplicate", "{\"slideId\":\"" + last + "\"}"), session))) return out;
  }
  auto saved = cli::reply_to_raw_line(request("deck_save", "{}"), session);
  const json::Value* data = saved ? saved->find("data") : nullptr;
  if (!answered_ok(saved) || !data) return out;
  auto bytes = base64::decode(data->as_string());
  if (!bytes.ok()) return out;
  auto read = pptx::read_deck(bytes.value(), "bench");
  if (!read.ok()) return out;
  out.bytes = std::move(bytes).value();
  out.deck = std::move(read.value().deck);
  out.ok = out.deck.slides.size() == kSlides;
  return out;
}

const LargeDeck& large_deck() {
  static const LargeDeck deck = build_large_deck();
  return deck;
}

// The deck with the text of the middle slide's text box changed.
model::Deck with_one_text_edit(const model::Deck& deck) {
  model::Deck edited = deck;
  for (model::Element& element : edited.slides.at(kSlides / 2).elements) {
    if (auto* text = std::get_if<model::TextElement>(&element)) {
      text->text = "Quarterly figures, revised\nand a second line";
      break;
    }
  }
  return edited;
}

void save_loop(benchmark::State& state, const model::Deck& deck) {
  const LargeDeck& source = large_deck();
  for (auto _ : state) {
    auto saved = pptx::save_deck(source.bytes, deck, {}, {});
    if (!saved.ok()) {
      state.SkipWithError("the deck does not save");
      return;
    }
    state.counters["touched"] = static_cast<double>(saved->touched.size());
    benchmark::DoNotOptimize(saved->bytes.data());
  }
  state.counters["slides"] = static_cast<double>(deck.slides.size());
  state.counters["zip_MB"] = static_cast<double>(source.bytes.size()) / 1e6;
}

void BM_SaveLargeDeckUnchanged(benchmark::State& state) {
  if (!large_deck().ok) {
    state.SkipWithError("no corpus");
    return;
  }
  save_loop(state, large_deck().deck);
}
BENCHMARK(BM_SaveLargeDeckUnchanged)->Unit(benchmark::kMillisecond);

void BM_SaveLargeDeckOneTextEdit(benchmark::State& state) {
  if (!large_deck().ok) {
    state.SkipWithError("no corpus");
    return;
  }
  save_loop(state, with_one_text_edit(large_deck().deck));
}
BENCHMARK(BM_SaveLargeDeckOneTextEdit)->Unit(benchmark::kMillisecond);

// The source opened and read once, as a session holds it.
struct HeldSource {
  opc::Package package;
  pptx::LoadResult read;
  bool ok = false;
};

const HeldSource& held_source() {
  static const HeldSource held = [] {
    HeldSource out;
    if (!large_deck().ok) return out;
    auto opened = pptx::open_deck(large_deck().bytes, "bench");
    if (!opened.ok()) return out;
    out.package = std::move(opened.value().package);
    out.read = std::move(opened.value().result);
    out.ok = true;
    return out;
  }();
  return held;
}

void held_save_loop(benchmark::State& state, const model::Deck& deck) {
  const HeldSource& held = held_source();
  for (auto _ : state) {
    auto saved = pptx::save_deck(pptx::OpenSource{held.package, held.read, large_deck().bytes}, deck, {}, {});
    if (!saved.ok()) {
      state.SkipWithError("the deck does not save");
      return;
    }
    state.counters["touched"] = static_cast<double>(saved->touched.size());
    benchmark::DoNotOptimize(saved->bytes.data());
  }
  state.counters["slides"] = static_cast<double>(deck.slides.size());
}

void BM_HeldSourceSaveUnchanged(benchmark::State& state) {
  if (!held_source().ok) {
    state.SkipWithError("no corpus");
    return;
  }
  held_save_loop(state, large_deck().deck);
}
BENCHMARK(BM_HeldSourceSaveUnchanged)->Unit(benchmark::kMillisecond);

void BM_HeldSourceSaveOneTextEdit(benchmark::State& state) {
  if (!held_source().ok) {
    state.SkipWithError("no corpus");
    return;
  }
  held_save_loop(state, with_one_text_edit(large_deck().deck));
}
BENCHMARK(BM_HeldSourceSaveOneTextEdit)->Unit(benchmark::kMillisecond);

// The yardstick of a no-op save: the snapshot command's work on the same deck.
void BM_SnapshotLargeDeck(benchmark::State& state) {
  if (!large_deck().ok) {
    state.SkipWithError("no corpus");
    return;
  }
  for (auto _ : state) {
    auto read = pptx::read_deck(large_deck().bytes, "bench");
    if (!read.ok()) {
      state.SkipWithError("the deck does not read");
      return;
    }
    std::string text = cli::print_load_report(read.value());
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_SnapshotLargeDeck)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
