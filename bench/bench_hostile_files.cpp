// Files made to take the machine, through a whole session, with the peak of
// the heap and of resident memory and the time each costs:
// - a package of 6.4 MB holding 31 entries of 64 MiB of zeros beside 4.4 MB of
//   stored noise, opened twice in a row (the second open while the first deck
//   is held);
// - picture_compress of a 4096 x 4096 picture of two-valued noise, cropped by
//   1 % on each side and shown large enough that only the crop comes off, so
//   that it is encoded whole at its full size.
// Run one case at a time (--benchmark_filter) for a resident peak of its own.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "base/json/write.h"
#include "bench_support.h"
#include "cli/envelope.h"
#include "cli/saving.h"
#include "cli/session.h"
#include "heap_peak.h"
#include "opc/package.h"
#include "opc/zip_builder.h"
#include "png_file.h"
#include "pptx/read/fixture.h"
#include "raster/png.h"
#include "session_open.h"

namespace {

using namespace slides;
using opc::testing::RawEntry;

std::string fixture_zip(const pptx::testing::DeckFixture& fixture, std::vector<RawEntry> extra) {
  std::vector<RawEntry> entries;
  for (const auto& [name, bytes] : fixture.parts) entries.push_back({name.substr(1), bytes});
  entries.insert(entries.end(), std::make_move_iterator(extra.begin()), std::make_move_iterator(extra.end()));
  return opc::testing::build_zip(entries);
}

void BM_MultiEntryPackageOpenedTwice(benchmark::State& state) {
  std::vector<RawEntry> extra;
  for (int i = 0; i < 31; ++i) extra.push_back(opc::testing::deflate_bomb("ppt/media/zeros" + std::to_string(i) + ".bin", 64));
  RawEntry noise{"ppt/media/noise.bin", "", /*deflate=*/false};
  std::mt19937 random(1);
  noise.content.resize(4400000);
  for (char& c : noise.content) c = static_cast<char>(random());
  extra.push_back(std::move(noise));
  const std::string zip = fixture_zip(pptx::testing::DeckFixture(), std::move(extra));
  const std::string line = bench::deck_open_line(zip);
  double heap_peak = 0, resident_peak = 0;
  bool refused = false;
  for (auto _ : state) {
    cli::Session session = cli::new_session();
    bench::HeapPeak heap;
    for (int i = 0; i < 2; ++i) {
      json::Object reply = cli::handle_request_line(line, session);
      refused = reply.find("code") != nullptr;
      benchmark::DoNotOptimize(reply);
    }
    heap_peak = heap.bytes();
    resident_peak = bench::peak_resident_bytes();
  }
  state.counters["zip_MB"] = static_cast<double>(zip.size()) / 1e6;
  state.counters["heap_peak_MB"] = heap_peak / 1e6;
  state.counters["peak_rss_MB"] = resident_peak / 1e6;
  state.counters["refused"] = refused ? 1 : 0;
}
BENCHMARK(BM_MultiEntryPackageOpenedTwice)->Iterations(1)->Unit(benchmark::kMillisecond);

// A PNG of 4096 x 4096 pixels whose every channel is 0 or 255 at random:
// level 9's search finds a match at every byte and follows its whole chain.
std::string two_valued_noise_png() {
  const uint32_t side = 4096;
  std::mt19937 random(2);
  raster::PixelBytes pixels(size_t{side} * side * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    const uint32_t bits = random();
    pixels[i] = (bits & 1) ? 255 : 0;
    pixels[i + 1] = (bits & 2) ? 255 : 0;
    pixels[i + 2] = (bits & 4) ? 255 : 0;
    pixels[i + 3] = 255;
  }
  const raster::RgbaRaster raster = raster::make_raster(side, side, std::move(pixels)).value();
  // Unfiltered rows at level 6, as a plain exporter writes them.
  const std::string stream = raster::zlib_compress_rows(raster::filter_png_rows(raster, 3, 0), 6, UINT64_MAX)
                                 .value()
                                 .value();
  return bench::rgb_png_file(side, side, stream);
}

void BM_PictureCompressNoise4096(benchmark::State& state) {
  const std::string png = two_valued_noise_png();
  pptx::testing::DeckFixture fixture;
  // Twenty inches wide at 220 pixels per inch is more than the picture's 4096
  // pixels: the crop comes off and the rest is encoded at its full size.
  fixture.parts["/ppt/slides/slide1.xml"] = pptx::testing::slide_xml(
      R"(<p:pic><p:nvPicPr><p:cNvPr id="2" name="Picture 2"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>)"
      R"(<p:blipFill><a:blip r:embed="rId2"/><a:srcRect l="1000" t="1000" r="1000" b="1000"/>)"
      R"(<a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr><a:xfrm><a:off x="0" y="0"/>)"
      R"(<a:ext cx="18288000" cy="18288000"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr></p:pic>)");
  fixture.add_rels("/ppt/slides/_rels/slide1.xml.rels", {{"rId2", "image", "../media/image1.png"}});
  const std::string zip = fixture_zip(fixture, {RawEntry{"ppt/media/image1.png", png, /*deflate=*/false}});
  cli::Session session = cli::new_session();
  json::Object opened = cli::handle_request_line(bench::deck_open_line(zip), session);
  if (opened.find("code") != nullptr) {
    state.SkipWithError("the deck did not open");
    return;
  }
  double heap_peak = 0, seconds = 0, now = 0;
  for (auto _ : state) {
    bench::HeapPeak heap;
    const double start = bench::cpu_seconds();
    json::Object reply = cli::handle_request_line(
        R"({"op":"picture_compress","params":{"ppi":220,"discardCropped":true}})", session);
    seconds = bench::cpu_seconds() - start;
    heap_peak = heap.bytes();
    if (const json::Value* total = reply.find("now")) now = static_cast<double>(total->as_uint());
    state.PauseTiming();
    (void)cli::handle_request_line(R"({"op":"history_undo"})", session);
    state.ResumeTiming();
  }
  state.counters["png_MB"] = static_cast<double>(png.size()) / 1e6;
  state.counters["now_MB"] = now / 1e6;
  state.counters["cpu_s"] = seconds;
  state.counters["heap_peak_MB"] = heap_peak / 1e6;
  state.counters["peak_rss_MB"] = bench::peak_resident_bytes() / 1e6;
}
BENCHMARK(BM_PictureCompressNoise4096)->Iterations(1)->Unit(benchmark::kMillisecond);

// Argument: how many unused image relationships the slide holds, each naming
// the one picture of the package.
void BM_SaveDroppingUnusedImageRelationships(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  pptx::testing::DeckFixture fixture;
  std::vector<pptx::testing::Rel> images;
  for (int i = 0; i < count; ++i) images.push_back({"rIdI" + std::to_string(i), "image", "../media/image1.png"});
  fixture.add_rels("/ppt/slides/_rels/slide1.xml.rels", images);
  const std::string zip = fixture_zip(fixture, {RawEntry{"ppt/media/image1.png", "png", /*deflate=*/false}});
  double heap_peak = 0, seconds = 0, saved = 0;
  bool refused = false;
  for (auto _ : state) {
    bench::HeapPeak heap;
    const double start = bench::cpu_seconds();
    auto outcome = cli::replay_conversation(zip, "images.pptx", "");
    seconds = bench::cpu_seconds() - start;
    heap_peak = heap.bytes();
    refused = !outcome.ok();
    saved = refused ? 0 : static_cast<double>(outcome.value().bytes.size());
  }
  state.counters["zip_KB"] = static_cast<double>(zip.size()) / 1e3;
  state.counters["save_s"] = seconds;
  state.counters["heap_peak_MB"] = heap_peak / 1e6;
  state.counters["saved_KB"] = saved / 1e3;
  state.counters["refused"] = refused ? 1 : 0;
  state.counters["peak_rss_MB"] = bench::peak_resident_bytes() / 1e6;
}
BENCHMARK(BM_SaveDroppingUnusedImageRelationships)->Arg(2000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
