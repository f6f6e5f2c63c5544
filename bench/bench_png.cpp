// The PNG codec on a 4000 x 3000 photograph-like picture, each against zlib
// alone doing its share of the work on the same pixel data (counter
// "vs_zlib": our processor time over zlib's; the reported times are
// processor times too), and picture_compress on that picture
// through the whole session, with the peak resident memory of the process.
// Run the last one alone (--benchmark_filter=PictureCompress) for a peak
// that is its own.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <ctime>
#include <memory>
#include <string>

#include "base/base64.h"
#include "bench_support.h"
#include "cli/envelope.h"
#include "cli/session.h"
#include "document/history.h"
#include "png_file.h"
#include "opc/package.h"
#include "raster/png.h"
#include "raster/png_format.h"

namespace {

using namespace slides;

constexpr uint32_t kWidth = 4000;
constexpr uint32_t kHeight = 3000;

// Row y of a photograph-like picture in RGB: smooth gradients with a little
// noise, about as compressible as a photograph.
void photograph_row(uint32_t y, uint8_t* row) {
  uint32_t seed = y * 2654435761u + 1;
  for (uint32_t x = 0; x < kWidth; ++x, row += 3) {
    seed = seed * 1664525u + 1013904223u;
    const unsigned noise = (seed >> 24) & 7;
    row[0] = static_cast<uint8_t>(x / 16 + noise);
    row[1] = static_cast<uint8_t>(y / 12 + noise);
    row[2] = static_cast<uint8_t>((x + y) / 28 + noise / 2);
  }
}

// The picture as a PNG with Paeth-filtered rows, written a row at a time, so
// that making it never holds the whole picture.
const std::string& photograph_png() {
  static const std::string png = [] {
    const size_t length = size_t{kWidth} * 3;
    std::vector<uint8_t> row(length), above(length, 0), filtered(length + 1);
    z_stream z{};
    deflateInit(&z, 6);
    std::string stream;
    std::vector<char> out(1 << 20);
    auto pump = [&](int flush) {
      do {
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, flush);
        stream.append(out.data(), out.size() - z.avail_out);
      } while (z.avail_out == 0);
    };
    for (uint32_t y = 0; y < kHeight; ++y) {
      photograph_row(y, row.data());
      filtered[0] = 4;
      for (size_t i = 0; i < length; ++i) {
        const int a = i >= 3 ? row[i - 3] : 0;
        const int c = i >= 3 ? above[i - 3] : 0;
        filtered[i + 1] = static_cast<uint8_t>(row[i] - raster::png_format::paeth(a, above[i], c));
      }
      z.next_in = filtered.data();
      z.avail_in = static_cast<uInt>(filtered.size());
      pump(y + 1 == kHeight ? Z_FINISH : Z_NO_FLUSH);
      row.swap(above);
    }
    deflateEnd(&z);
    return bench::rgb_png_file(kWidth, kHeight, stream);
  }();
  return png;
}

const raster::RgbaRaster& photograph() {
  static const raster::RgbaRaster picture = raster::decode_png(photograph_png()).value();
  return picture;
}

// The IDAT data of a PNG the encoder wrote (one IDAT chunk, right after IHDR).
std::string_view image_stream(const std::string& png) {
  const size_t at = 8 + 25;
  const auto* b = reinterpret_cast<const unsigned char*>(png.data() + at);
  const uint32_t length = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
  return std::string_view(png).substr(at + 8, length);
}

// Seconds of this thread's processor time, page faults included: on a busy
// machine a steadier measure than the wall clock.
double cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// zlib's share: inflating the same image data into a fresh buffer of the
// inflated size, as a decoder must fill fresh memory with its output.
void BM_PngDecode(benchmark::State& state) {
  const std::string& png = photograph_png();
  const std::string_view stream = image_stream(png);
  const size_t rows = (size_t{kWidth} * 3 + 1) * kHeight;
  double ours = 0, zlib = 0;
  for (auto _ : state) {
    double start = cpu_seconds();
    auto raster = raster::decode_png(png);
    benchmark::DoNotOptimize(raster);
    const double t = (cpu_seconds() - start);
    ours += t;
    state.SetIterationTime(t);
    start = cpu_seconds();
    std::unique_ptr<Bytef[]> out(new Bytef[rows]);
    uLongf size = rows;
    uncompress(out.get(), &size, reinterpret_cast<const Bytef*>(stream.data()), stream.size());
    benchmark::DoNotOptimize(out.get());
    out.reset();
    zlib += (cpu_seconds() - start);
  }
  state.counters["vs_zlib"] = ours / zlib;
  state.counters["png_MB"] = static_cast<double>(png.size()) / 1e6;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_PngDecode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The encoder compresses two filterings at level 9; zlib once, the unfiltered rows.
void BM_PngEncode(benchmark::State& state) {
  const raster::RgbaRaster& picture = photograph();
  const std::vector<uint8_t> rows = raster::filter_png_rows(picture, 3, 0);
  std::string out(compressBound(rows.size()), '\0');
  double ours = 0, zlib = 0;
  for (auto _ : state) {
    double start = cpu_seconds();
    auto png = raster::encode_png(picture);
    benchmark::DoNotOptimize(png);
    const double t = (cpu_seconds() - start);
    ours += t;
    state.SetIterationTime(t);
    start = cpu_seconds();
    uLongf size = out.size();
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, rows.data(), rows.size(), 9);
    benchmark::DoNotOptimize(out.data());
    zlib += (cpu_seconds() - start);
  }
  state.counters["vs_zlib"] = ours / zlib;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_PngEncode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void send(cli::Session& session, std::string_view line) {
  json::Object reply = cli::handle_request_line(line, session);
  benchmark::DoNotOptimize(reply);
}

// A new deck whose first slide shows the picture ten inches wide, the picture
// living only in a source package, as for a deck opened from a file.
cli::Session picture_session() {
  cli::Session session = cli::new_session();
  send(session, R"({"op":"deck_new"})");
  opc::Package package;
  opc::put_part(package, "/[Content_Types].xml",
                R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="png" ContentType="image/png"/></Types>)");
  opc::put_part(package, "/ppt/media/image1.png", photograph_png());
  session.source = cli::SessionSource{std::string(), std::move(package)};
  model::PictureElement picture;
  picture.id = "slide2-90";
  picture.mediaId = "/ppt/media/image1.png";
  picture.transform = model::Transform{0, 0, 9144000, 6858000, 0};
  session.document.deck->slides[0].elements.push_back(picture);
  session.document.slideValues.reset();
  session.document.revisions.reset();
  return session;
}

void BM_PictureCompress(benchmark::State& state) {
  cli::Session session = picture_session();
  const double before = bench::peak_resident_bytes();
  for (auto _ : state) {
    send(session, R"({"op":"picture_compress","params":{"ppi":96}})");
    state.PauseTiming();
    send(session, R"({"op":"history_undo"})");
    state.ResumeTiming();
  }
  state.counters["png_MB"] = static_cast<double>(photograph_png().size()) / 1e6;
  state.counters["peak_rss_MB"] = bench::peak_resident_bytes() / 1e6;
  state.counters["peak_before_MB"] = before / 1e6;
}
BENCHMARK(BM_PictureCompress)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
