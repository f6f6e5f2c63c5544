// The codec on real pictures: the PNG files of the shared media folder and
// every PNG part of the shared decks. Skips when the shared folder is absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "opc/package.h"
#include "raster/png.h"
#include "support/test_support.h"

namespace slides::raster {
namespace {

// (name, bytes) of every PNG the corpus holds.
std::vector<std::pair<std::string, std::string>> corpus_pngs() {
  std::vector<std::pair<std::string, std::string>> out;
  auto dir = testing::shared_dir();
  if (!dir) return out;
  const std::filesystem::path media = std::filesystem::path(*dir) / "corpus" / "media";
  if (std::filesystem::is_directory(media)) {
    for (const auto& entry : std::filesystem::directory_iterator(media)) {
      if (entry.path().extension() == ".png") {
        out.emplace_back(entry.path().filename().string(), testing::read_file(entry.path().string()));
      }
    }
  }
  for (const std::string& deck : testing::corpus_decks()) {
    auto package = opc::open_package(testing::read_file(deck));
    if (!package.ok()) continue;
    for (const auto& [name, bytes] : package->parts) {
      if (bytes.size() > 8 && bytes.str().compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) out.emplace_back(deck + name, bytes);
    }
  }
  return out;
}

TEST(PngCorpus, RealPicturesDecodeAndSurviveARoundTrip) {
  const auto pictures = corpus_pngs();
  if (pictures.empty()) GTEST_SKIP() << "no shared corpus";
  size_t decoded_count = 0;
  for (const auto& [name, bytes] : pictures) {
    SCOPED_TRACE(name);
    auto decoded = decode_png(bytes);
    if (!decoded.ok()) {
      // Forms the decoder does not take are refused as such, never as damage.
      EXPECT_EQ(decoded.error().kind, RasterError::Kind::Unsupported) << decoded.error().message;
      continue;
    }
    ++decoded_count;
    auto encoded = encode_png(*decoded);
    ASSERT_TRUE(encoded.ok());
    auto again = decode_png(*encoded);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(*again, *decoded);
  }
  EXPECT_GT(decoded_count, 0u);
}

}  // namespace
}  // namespace slides::raster
