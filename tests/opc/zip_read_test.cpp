#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "opc/zip.h"
#include "zip_builder.h"

namespace slides::opc {
namespace {

using testing::build_zip;
using testing::RawEntry;

using Entries = std::vector<std::pair<std::string, std::string>>;

Result<Entries, std::string> read_all(const std::string& bytes, const zip::ReadLimits& limits) {
  Entries entries;
  auto read = zip::read_archive(bytes, limits, [&](std::string name, std::string content) {
    entries.emplace_back(std::move(name), std::move(content));
  });
  if (!read.ok()) return err(std::move(read).error());
  return entries;
}

TEST(ZipRead, BuffersGrowWithTheDataFromASmallStart) {
  std::string big;
  for (int i = 0; i < 100000; ++i) big += static_cast<char>('a' + (i * 7919) % 26);
  const Entries expected = {{"a", ""}, {"b", "x"}, {"c", big}, {"d", std::string(4097, 'z')}};
  std::vector<RawEntry> raw;
  for (const auto& [name, content] : expected) raw.push_back({name, content});
  raw.push_back({"e", big, /*deflate=*/false});
  Entries with_stored = expected;
  with_stored.emplace_back("e", big);
  for (uint64_t first : {uint64_t{1}, uint64_t{16}, uint64_t{64} << 20}) {
    auto read = read_all(build_zip(raw), {.max_total_bytes = uint64_t{1} << 31, .first_buffer_max = first});
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value(), with_stored) << first;
  }
}

TEST(ZipRead, DeclaredSizeStopsAGrowingBuffer) {
  RawEntry bomb{"bomb", std::string(100000, '\0')};
  bomb.declared_size = 50000;
  auto read = read_all(build_zip({bomb}), {.max_total_bytes = uint64_t{1} << 31, .first_buffer_max = 16});
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error(), "entry bomb inflates beyond its declared size of 50000 bytes");
}

TEST(ZipRead, UnlimitedAllowanceReadsWhole) {
  const std::string content(40000, 'q');
  auto read = read_all(build_zip({{"a", content}, {"b", "small"}}),
                       {.max_total_bytes = UINT64_MAX, .first_buffer_max = UINT64_MAX});
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read.value(), (Entries{{"a", content}, {"b", "small"}}));
}

}  // namespace
}  // namespace slides::opc
