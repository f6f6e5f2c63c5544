// Packages whose lists name one part many times, through a whole session, with
// the processor time and the heap peak each step costs:
// - one slide part of some 200 KB that 300 or 2,000 entries of the slide list
//   name, each through a relationship of its own: the open, one text edit, the
//   save (2,000 such slides saved apart would not fit in a session's save);
// - one layout of 200 shapes that its master reaches through 2,000
//   relationships: the open;
// - one small slide part that 5,000 or 20,000 entries of the slide list name,
//   each through a relationship of its own: the save with no edit, and with
//   every slide hidden first.
// Run one case at a time (--benchmark_filter) for a resident peak of its own.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "base/base64.h"
#include "bench_support.h"
#include "cli/envelope.h"
#include "cli/session.h"
#include "heap_peak.h"
#include "opc/package.h"
#include "pptx/read/fixture.h"
#include "session_open.h"

namespace {

using namespace slides;

// A text box of forty words drawn from a small list with numbers beside them:
// text that compresses about as much as a real slide's.
std::string text_box(int shape_id, std::mt19937& random) {
  static const char* const kWords[] = {"alpha", "quartz", "lumen", "vector", "orbit", "tangle", "ember", "cobalt"};
  std::string text;
  for (int i = 0; i < 40; ++i) {
    if (i > 0) text += ' ';
    text += kWords[random() % 8];
    text += std::to_string(random() % 100000);
  }
  const std::string id = std::to_string(shape_id);
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + id + "\" name=\"Text " + id +
         "\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x=\"0\" y=\"" + id +
         "\"/><a:ext cx=\"914400\" cy=\"914400\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>"
         "</p:spPr><p:txBody><a:bodyPr/><a:p><a:r><a:t>" + text + "</a:t></a:r></a:p></p:txBody></p:sp>";
}

std::string text_boxes(int count) {
  std::mt19937 random(3);
  std::string out;
  for (int i = 0; i < count; ++i) out += text_box(i + 2, random);
  return out;
}

// The fixture's slide holding `shapes` text boxes, named by `slides` entries of
// the slide list, each through a relationship of its own.
std::string slide_listed_many_times(int shapes, int slides) {
  pptx::testing::DeckFixture fixture;
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(text_boxes(shapes));
  std::string list;
  std::vector<pptx::testing::Rel> relationships;
  for (int i = 0; i < slides; ++i) {
    const std::string rid = "rIdS" + std::to_string(i);
    list += "<p:sldId id=\"" + std::to_string(256 + i) + "\" r:id=\"" + rid + "\"/>";
    relationships.push_back({rid, "slide", "slides/slide1.xml"});
  }
  fixture.parts["/ppt/presentation.xml"] = pptx::testing::presentation_xml(list);
  fixture.add_rels("/ppt/_rels/presentation.xml.rels", relationships);
  return opc::package_to_zip(fixture.package()).value();
}

// The fixture's layout holding `shapes` text boxes, reached by its master
// through `relationships` relationships, each listed.
std::string layout_reached_many_times(int shapes, int relationships) {
  pptx::testing::DeckFixture fixture;
  fixture.parts["/ppt/slideLayouts/slideLayout1.xml"] = pptx::testing::layout_xml("Title Slide", text_boxes(shapes));
  std::string list;
  std::vector<pptx::testing::Rel> rels;
  for (int i = 0; i < relationships; ++i) {
    const std::string rid = "rIdL" + std::to_string(i);
    list += "<p:sldLayoutId id=\"" + std::to_string(2147483650u + i) + "\" r:id=\"" + rid + "\"/>";
    rels.push_back({rid, "slideLayout", "../slideLayouts/slideLayout1.xml"});
  }
  std::string& master = fixture.parts["/ppt/slideMasters/slideMaster1.xml"];
  master.insert(master.find("</p:sldLayoutIdLst>"), list);
  fixture.add_rels("/ppt/slideMasters/_rels/slideMaster1.xml.rels", rels);
  return opc::package_to_zip(fixture.package()).value();
}

// One request of the session, with the processor time and heap peak it took.
struct Step {
  json::Object reply;
  double seconds = 0;
  double heap_bytes = 0;
  bool refused() const { return reply.find("code") != nullptr; }
};

Step run(const std::string& line, cli::Session& session) {
  bench::HeapPeak heap;
  const double start = bench::cpu_seconds();
  Step step{cli::handle_request_line(line, session)};
  step.seconds = bench::cpu_seconds() - start;
  step.heap_bytes = heap.bytes();
  return step;
}

// The bytes of the package a deck_save answer hands out; 0 for a refusal.
double saved_bytes(const Step& save) {
  const json::Value* data = save.reply.find("data");
  return data == nullptr ? 0 : static_cast<double>(base64::decoded_length(data->as_string()));
}

// Argument: how many entries name the part. A session that refuses the deck
// at its open reports the open alone.
void BM_LargeSlidePartNamedByManySlidesEditedAndSaved(benchmark::State& state) {
  const std::string zip = slide_listed_many_times(260, static_cast<int>(state.range(0)));
  const std::string open_line = bench::deck_open_line(zip, "listed.pptx");
  Step open, edit, save;
  for (auto _ : state) {
    cli::Session session = cli::new_session();
    open = run(open_line, session);
    if (open.refused()) continue;
    edit = run(R"({"op":"text_splice","params":{"slideId":"slide2","elementId":"slide2-2","at":0,"insert":"new "}})",
               session);
    save = run(R"({"op":"deck_save"})", session);
  }
  state.counters["zip_KB"] = static_cast<double>(zip.size()) / 1e3;
  state.counters["open_s"] = open.seconds;
  state.counters["open_heap_MB"] = open.heap_bytes / 1e6;
  state.counters["open_refused"] = open.refused() ? 1 : 0;
  state.counters["edit_s"] = edit.seconds;
  state.counters["save_s"] = save.seconds;
  state.counters["save_heap_MB"] = save.heap_bytes / 1e6;
  state.counters["saved_KB"] = saved_bytes(save) / 1e3;
  state.counters["save_refused"] = save.refused() ? 1 : 0;
  state.counters["peak_rss_MB"] = bench::peak_resident_bytes() / 1e6;
}
BENCHMARK(BM_LargeSlidePartNamedByManySlidesEditedAndSaved)
    ->Arg(300)
    ->Arg(2000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_LayoutReachedThrough2000Relationships(benchmark::State& state) {
  const std::string zip = layout_reached_many_times(200, 2000);
  const std::string open_line = bench::deck_open_line(zip, "listed.pptx");
  Step open;
  for (auto _ : state) {
    cli::Session session = cli::new_session();
    open = run(open_line, session);
    if (open.refused()) state.SkipWithError("the deck did not open");
  }
  state.counters["zip_KB"] = static_cast<double>(zip.size()) / 1e3;
  state.counters["open_s"] = open.seconds;
  state.counters["open_heap_MB"] = open.heap_bytes / 1e6;
  state.counters["peak_rss_MB"] = bench::peak_resident_bytes() / 1e6;
}
BENCHMARK(BM_LayoutReachedThrough2000Relationships)->Iterations(1)->Unit(benchmark::kMillisecond);

// Arguments: how many entries name the part; whether every slide is hidden
// before the save.
void BM_SlidePartNamedByManySlidesSaved(benchmark::State& state) {
  const int slides = static_cast<int>(state.range(0));
  const bool edited = state.range(1) != 0;
  const std::string zip = slide_listed_many_times(1, slides);
  const std::string open_line = bench::deck_open_line(zip, "listed.pptx");
  Step save;
  for (auto _ : state) {
    state.PauseTiming();
    cli::Session session = cli::new_session();
    if (run(open_line, session).refused()) {
      state.SkipWithError("the deck did not open");
      return;
    }
    for (int i = 0; edited && i < slides; ++i) {
      const std::string hide =
          R"({"op":"slide_hide","params":{"slideId":"slide)" + std::to_string(i + 1) + R"(","hidden":true}})";
      if (run(hide, session).refused()) state.SkipWithError("a slide did not hide");
    }
    state.ResumeTiming();
    save = run(R"({"op":"deck_save"})", session);
  }
  state.counters["zip_KB"] = static_cast<double>(zip.size()) / 1e3;
  state.counters["save_s"] = save.seconds;
  state.counters["save_heap_MB"] = save.heap_bytes / 1e6;
  state.counters["saved_KB"] = saved_bytes(save) / 1e3;
  state.counters["save_refused"] = save.refused() ? 1 : 0;
}
BENCHMARK(BM_SlidePartNamedByManySlidesSaved)
    ->Args({5000, 0})
    ->Args({20000, 0})
    ->Args({5000, 1})
    ->Args({20000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
