/*
 * Runs tables of cases through share_pixels, crop_fractions and downscale_nearest. Source rasters
 * carry each pixel's own column and row in its colour bytes, and reading those bytes back from a
 * result shows which source pixels were taken, so the expectations are coordinates and not
 * pictures. Accepted cases check size and origins; refused ones compare the error's kind and
 * message together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "raster/resample.h"

namespace slides::raster {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A raster whose every pixel tells where it came from: R = column, G = row.
RgbaRaster numbered(uint32_t width, uint32_t height) {
  // Coordinates are stored in one byte each, so origins are unique only while both sides are at
  // most 256.
  std::vector<uint8_t> pixels;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      pixels.insert(pixels.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7, 255});
    }
  }
  return RgbaRaster{PixelBytes(std::span<const uint8_t>(pixels)), width, height};
}

// The (column, row) origins of a raster made from `numbered`, row by row.
std::vector<std::pair<int, int>> origins(const RgbaRaster& raster) {
  std::vector<std::pair<int, int>> out;
  // Four bytes make a pixel; blue and alpha are skipped, so a change to them goes unnoticed here.
  for (size_t i = 0; i < raster.pixels.size(); i += 4) out.emplace_back(raster.pixels[i], raster.pixels[i + 1]);
  return out;
}

// A share is rounded down to whole pixels: 0.25 of 10 is 2.5 and gives 2, 0.999 of 4 gives 3.
// Finite shares above 1 stop at the side, while NaN, negative and infinite ones give 0, positive
// infinity included.
TEST(Resample, SharePixels) {
  const struct {
    double share;
    uint32_t side;
    uint32_t pixels;
  } cases[] = {
      {0.25, 10, 2}, {0.5, 3, 1},  {1.0, 7, 7},    {2.5, 7, 7},   {0.0, 9, 0},          {-0.1, 9, 0},
      {kNaN, 9, 0},  {kInf, 9, 0}, {-kInf, 9, 0}, {0.999, 4, 3}, {1.0, 4294967295u, 4294967295u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(share_pixels(c.share, c.side), c.pixels) << c.share << " of " << c.side;
  }
}

// Each edge is rounded by itself before the cut: a quarter from both sides of 10 takes 2 and 2,
// leaving 6 columns from column 2.
TEST(Resample, CropKeepsTheMiddle) {
  const struct {
    const char* name;
    uint32_t width, height;
    double left, top, right, bottom;
    uint32_t kept_width, kept_height;
    std::pair<int, int> first;  // origin of the top-left kept pixel
  } cases[] = {
      {"nothing cut", 4, 3, 0, 0, 0, 0, 4, 3, {0, 0}},
      {"NaN, negative and infinite shares cut nothing", 4, 3, kNaN, -1, kInf, -kInf, 4, 3, {0, 0}},
      {"a quarter from each side of 10", 10, 2, 0.25, 0, 0.25, 0, 6, 2, {2, 0}},
      {"halves of 3 keep the middle column", 3, 1, 0.5, 0, 0.5, 0, 1, 1, {1, 0}},
      {"halves of 1 cut nothing", 1, 1, 0.5, 0.5, 0.5, 0.5, 1, 1, {0, 0}},
      {"top and bottom", 2, 8, 0, 0.25, 0, 0.125, 2, 5, {0, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RgbaRaster source = numbered(c.width, c.height);
    auto cropped = crop_fractions(source, c.left, c.top, c.right, c.bottom);
    ASSERT_TRUE(cropped.ok()) << cropped.error().message;
    EXPECT_EQ(cropped->width, c.kept_width);
    EXPECT_EQ(cropped->height, c.kept_height);
    // Stops the test on a wrong size before front() and back() are called, which are undefined on
    // an empty vector.
    ASSERT_EQ(cropped->pixels.size(), size_t{c.kept_width} * c.kept_height * 4);
    const auto kept = origins(*cropped);
    EXPECT_EQ(kept.front(), c.first);
    // The last pixel lies kept size minus one past the first: 2 + 6 - 1 = column 7 in the quarter
    // case.
    EXPECT_EQ(kept.back(), std::make_pair(c.first.first + static_cast<int>(c.kept_width) - 1,
                                          c.first.second + static_cast<int>(c.kept_height) - 1));
  }
  // Comparing whole rasters also covers the blue and alpha bytes that origins leaves out.
  EXPECT_EQ(crop_fractions(numbered(4, 3), 0, 0, 0, 0).value(), numbered(4, 3));
}

// Halves of 4 take 2 + 2 and leave nothing, where halves of 3 take 1 + 1 and keep a column. A
// share of 7 cuts the whole side, unlike an infinite one.
TEST(Resample, CropRefusesWhenNothingRemains) {
  const struct {
    const char* name;
    uint32_t width, height;
    double left, top, right, bottom;
  } cases[] = {
      {"halves of an even width", 4, 4, 0.5, 0, 0.5, 0},
      {"a left share of 1", 4, 4, 1, 0, 0, 0},
      {"a left share above 1", 4, 4, 7, 0, 0, 0},
      {"a right share of 1", 4, 4, 0, 0, 1, 0},
      {"a top share of 1 after the width passed", 4, 4, 0, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto cropped = crop_fractions(numbered(c.width, c.height), c.left, c.top, c.right, c.bottom);
    ASSERT_FALSE(cropped.ok());
    EXPECT_EQ(cropped.error(), (RasterError{RasterError::Kind::Dimensions, texts::kNothingVisible}));
  }
}

// Target index i takes source index i * from / to, rounded down: for 5 to 2, column 1 takes 5 / 2
// = 2, where sampling at pixel centres would take 3.
TEST(Resample, DownscaleSamplesFromTheTopLeft) {
  const struct {
    const char* name;
    uint32_t width, height, to_width, to_height;
    std::vector<std::pair<int, int>> taken;
  } cases[] = {
      {"4 x 4 to 2 x 2", 4, 4, 2, 2, {{0, 0}, {2, 0}, {0, 2}, {2, 2}}},
      {"width 3 to 2", 3, 1, 2, 1, {{0, 0}, {1, 0}}},
      {"5 x 3 to 2 x 2", 5, 3, 2, 2, {{0, 0}, {2, 0}, {0, 1}, {2, 1}}},
      {"to one pixel", 9, 9, 1, 1, {{0, 0}}},
      {"the same size", 2, 2, 2, 2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto scaled = downscale_nearest(numbered(c.width, c.height), c.to_width, c.to_height);
    ASSERT_TRUE(scaled.ok()) << scaled.error().message;
    EXPECT_EQ(scaled->width, c.to_width);
    EXPECT_EQ(scaled->height, c.to_height);
    EXPECT_EQ(origins(*scaled), c.taken);
  }
}

// The messages also fix which refusal wins: 0 x 50 reports the zero side and 2^31 x 2^31 the pixel
// count, though both also enlarge the 10 x 10 source. One longer side is enough to refuse, as 11 x
// 5 has fewer pixels than the source.
TEST(Resample, DownscaleRefusals) {
  const struct {
    const char* name;
    uint32_t to_width, to_height;
    std::string_view message;
  } cases[] = {
      {"an enlargement", 11, 5, texts::kNoEnlarging},
      {"a zero side, the other an enlargement", 0, 50, texts::kZeroSide},
      {"a zero height", 5, 0, texts::kZeroSide},
      {"2^62 pixels or more", 0x80000000u, 0x80000000u, texts::kTooManyPixels},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto scaled = downscale_nearest(numbered(10, 10), c.to_width, c.to_height);
    ASSERT_FALSE(scaled.ok());
    EXPECT_EQ(scaled.error(), (RasterError{RasterError::Kind::Dimensions, c.message}));
  }
}

}  // namespace
}  // namespace slides::raster
