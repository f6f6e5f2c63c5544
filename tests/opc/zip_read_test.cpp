#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/memory_budget.h"
#include "opc/zip.h"
#include "support/allocation_probe.h"
#include "support/memory_budget_room.h"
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

constexpr uint64_t kGiB = uint64_t{1} << 30;

TEST(ZipRead, EveryEntryReadsExactlyUnderEveryKindOfLimit) {
  std::string big;
  uint32_t state = 12345;
  for (int i = 0; i < 100000; ++i) {
    state = state * 1103515245u + 12345u;
    big += static_cast<char>('a' + (state >> 16) % 26);
  }
  const Entries expected = {{"a", ""}, {"b", "x"}, {"c", big}, {"d", std::string(4097, 'z')}, {"e", big}};
  std::vector<RawEntry> raw;
  for (const auto& [name, content] : expected) raw.push_back({name, content});
  raw.back().deflate = false;
  const uint64_t total = 1 + 2 * big.size() + 4097;
  const std::vector<zip::ReadLimits> limits = {
      {.max_total_bytes = 2 * kGiB},
      {.max_total_bytes = total, .max_entry_bytes = big.size()},
      // 4097 equal bytes deflate about 200 to 1: held to a ratio of 300 only.
      {.max_total_bytes = total, .max_ratio = 300, .ratio_free_bytes = 0},
      {.max_total_bytes = UINT64_MAX, .max_ratio = 3, .ratio_free_bytes = 5000},
  };
  for (const zip::ReadLimits& limit : limits) {
    auto read = read_all(build_zip(raw), limit);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value(), expected);
  }
}

TEST(ZipRead, DataBeyondTheDeclaredSizeIsRefused) {
  RawEntry bomb{"bomb", std::string(100000, '\0')};
  bomb.declared_size = 50000;
  auto read = read_all(build_zip({bomb}), {.max_total_bytes = 2 * kGiB});
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error(), "entry bomb inflates beyond its declared size of 50000 bytes");
}

TEST(ZipRead, DataShortOfTheDeclaredSizeIsKeptAsRead) {
  // The CRC-32 vouches for the bytes read; the directory overstated their number.
  RawEntry liar{"a", "tiny"};
  liar.declared_size = 100;
  auto read = read_all(build_zip({liar, {"b", "next"}}), {.max_total_bytes = 2 * kGiB});
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read.value(), (Entries{{"a", "tiny"}, {"b", "next"}}));
}

TEST(ZipRead, UnlimitedAllowanceReadsWhole) {
  const std::string content(40000, 'q');
  auto read = read_all(build_zip({{"a", content}, {"b", "small"}}), {.max_total_bytes = UINT64_MAX});
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read.value(), (Entries{{"a", content}, {"b", "small"}}));
}

// Declared sizes are checked against the limits before anything is read, so a
// refusal comes before the first entry reaches the visitor.
TEST(ZipRead, DeclaredSizesBeyondTheLimitsAreRefusedUnread) {
  const std::string zeros(20000, '\0');
  const std::string zeros_deflated = testing::deflate_raw(zeros);
  const uint64_t ratio = zeros.size() / zeros_deflated.size();
  ASSERT_GT(ratio, 100u);
  RawEntry huge{"huge", "tiny"};
  huge.declared_size = 3000000000u;
  const std::string huge_deflated = testing::deflate_raw("tiny");
  struct Case {
    const char* label;
    std::vector<RawEntry> entries;
    zip::ReadLimits limits;
    std::string refusal;  // empty: the archive reads
  };
  const std::vector<Case> cases = {
      {"entry at its bound", {{"first", "1"}, {"z", zeros}}, {.max_total_bytes = UINT64_MAX, .max_entry_bytes = 20000}, ""},
      {"entry past its bound",
       {{"first", "1"}, {"z", zeros}},
       {.max_total_bytes = UINT64_MAX, .max_entry_bytes = 19999},
       "entry z would inflate to 20000 bytes, more than the 19999 bytes an entry may hold"},
      {"huge declared size",
       {{"first", "1"}, huge},
       {.max_total_bytes = UINT64_MAX, .max_entry_bytes = 2 * kGiB},
       "entry huge would inflate to 3000000000 bytes, more than the 2147483648 bytes an entry may hold"},
      {"entry over the ratio",
       {{"first", "1"}, {"z", zeros}},
       {.max_total_bytes = UINT64_MAX, .max_ratio = 100, .ratio_free_bytes = 1000},
       "entry z would inflate to 20000 bytes from " + std::to_string(zeros_deflated.size()) +
           " compressed bytes, more than 100 times as many"},
      {"entry over the ratio but small enough to go free",
       {{"first", "1"}, {"z", zeros}},
       {.max_total_bytes = UINT64_MAX, .max_ratio = 100, .ratio_free_bytes = 20000},
       ""},
      {"declared size over the ratio",
       {{"first", "1"}, huge},
       {.max_total_bytes = UINT64_MAX, .max_ratio = 1000, .ratio_free_bytes = 1000},
       "entry huge would inflate to 3000000000 bytes from " + std::to_string(huge_deflated.size()) +
           " compressed bytes, more than 1000 times as many"},
      {"entries over the total",
       {{"first", "1"}, {"z", zeros}, {"y", zeros}},
       {.max_total_bytes = 40000},
       "the entries inflate beyond 40000 bytes in all"},
      {"entries at the total", {{"z", zeros}, {"y", zeros}}, {.max_total_bytes = 40000}, ""},
  };
  for (const Case& c : cases) {
    const std::string zip = build_zip(c.entries);
    size_t visited = 0;
    auto read = zip::read_archive(zip, c.limits, [&](std::string, std::string) { ++visited; });
    if (c.refusal.empty()) {
      EXPECT_TRUE(read.ok()) << c.label << ": " << read.error();
      EXPECT_EQ(visited, c.entries.size()) << c.label;
    } else {
      ASSERT_FALSE(read.ok()) << c.label;
      EXPECT_EQ(read.error(), c.refusal) << c.label;
      EXPECT_EQ(visited, 0u) << c.label;
    }
  }
}

TEST(ZipRead, ManySmallEntriesAreHeldToTheRatioAsAWhole) {
  // Each entry alone stays within what may inflate beyond the ratio; together
  // they inflate a thousandfold. Stored bytes beside them, however many, earn
  // them nothing.
  const std::string zeros(20000, '\0');
  const uint64_t beyond = zeros.size() - 100 * testing::deflate_raw(zeros).size();
  std::vector<RawEntry> entries;
  for (int i = 0; i < 10; ++i) entries.push_back({"z" + std::to_string(i), zeros});
  std::string noise;
  uint32_t state = 7;
  for (int i = 0; i < 300000; ++i) noise += static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
  entries.push_back({"noise", noise, /*deflate=*/false});
  const zip::ReadLimits limits{.max_total_bytes = UINT64_MAX, .max_ratio = 100, .ratio_free_bytes = 50000};
  auto read = read_all(build_zip(entries), limits);
  ASSERT_FALSE(read.ok());
  const uint64_t allowed_entries = 50000 / beyond;
  EXPECT_EQ(read.error(), "the entries up to z" + std::to_string(allowed_entries) + " would inflate to " +
                              std::to_string((allowed_entries + 1) * beyond) +
                              " bytes more than 100 times their compressed bytes, beyond the 50000 bytes all "
                              "entries may");
  auto fewer = read_all(build_zip({entries[0], entries[1]}), limits);
  EXPECT_TRUE(fewer.ok()) << fewer.error();
}

// The compressed sizes the directory declares are the archive's own: all
// entries together declare no more than the archive holds, and each entry's
// data lies within it, where a save that copies the entry will look for it.
TEST(ZipRead, CompressedSizesBeyondTheArchiveAreRefused) {
  const std::string content = "<p:sld>a slide</p:sld>";
  const size_t data = testing::deflate_raw(content).size();
  struct Case {
    const char* label;
    std::vector<RawEntry> entries;
    std::string refusal;  // "{zip}" stands for the archive's size
  };
  auto lying = [&](uint32_t declared) {
    RawEntry entry{"s", content};
    entry.declared_compressed = declared;
    return entry;
  };
  // The first entry's data would run one byte past the archive's end: with
  // a one-letter name its data begins 31 bytes in, and the empty stored entry
  // after it leaves room in the sum for the lie.
  std::vector<RawEntry> past_end = {lying(0), {"e", "", /*deflate=*/false}};
  const uint32_t to_the_end = static_cast<uint32_t>(build_zip(past_end).size() - 31);
  past_end[0].declared_compressed = to_the_end + 1;
  // The same with an extra field (an unknown one, empty) in the local header
  // only: the data begins after it, four bytes further in than the directory
  // record's fields would place it, in an archive as much longer.
  std::vector<RawEntry> past_end_after_local_fields = past_end;
  past_end_after_local_fields[0].local_extra = std::string("\x99\x99\0\0", 4);
  past_end_after_local_fields[0].declared_compressed = to_the_end + 1;
  std::vector<RawEntry> to_the_end_after_local_fields = past_end_after_local_fields;
  to_the_end_after_local_fields[0].declared_compressed = to_the_end;
  const std::vector<Case> cases = {
      {"a size of 0x7fffffff", {{"a", "x"}, lying(0x7fffffffu)},
       "entry s declares 2147483647 compressed bytes, and the entries up to it 2147483650 in all, more than "
       "the archive's {zip} bytes"},
      {"data past the archive's end", past_end,
       "entry s declares " + std::to_string(to_the_end + 1) +
           " compressed bytes, more than the archive holds after its header"},
      {"data running to the archive's end", {lying(to_the_end), {"e", "", false}}, ""},
      {"data past the archive's end after the local header's fields", past_end_after_local_fields,
       "entry s declares " + std::to_string(to_the_end + 1) +
           " compressed bytes, more than the archive holds after its header"},
      {"data running to the archive's end after the local header's fields", to_the_end_after_local_fields, ""},
      {"the sizes as they are", {{"a", "x"}, lying(static_cast<uint32_t>(data))}, ""},
  };
  for (const Case& c : cases) {
    const std::string zip = build_zip(c.entries);
    std::string refusal = c.refusal;
    if (size_t at = refusal.find("{zip}"); at != std::string::npos) refusal.replace(at, 5, std::to_string(zip.size()));
    auto read = read_all(zip, {.max_total_bytes = UINT64_MAX});
    if (refusal.empty()) {
      ASSERT_TRUE(read.ok()) << c.label << ": " << read.error();
      EXPECT_EQ(read.value().front(), (std::pair<std::string, std::string>{c.entries[0].name, c.entries[0].content}))
          << c.label;
    } else {
      ASSERT_FALSE(read.ok()) << c.label;
      EXPECT_EQ(read.error(), refusal) << c.label;
    }
  }
}

// The records of an archive's directory, as many as it holds.
struct DirectoryRecords {
  std::string bytes;
  uint16_t count = 0;
};

DirectoryRecords directory_records_of(const std::string& zip) {
  const size_t end = zip.size() - 22;
  return {zip.substr(testing::get32(zip, end + 16), testing::get32(zip, end + 12)),
          static_cast<uint16_t>(testing::get16(zip, end + 10))};
}

// The archive with more directories after its entries' data, each named by an
// end record of its own within reach of the end, before its own directory and
// end record: a reader that weighs every end record near the end reads them all.
std::string with_more_directories(const std::string& zip, const std::vector<DirectoryRecords>& more) {
  const DirectoryRecords own = directory_records_of(zip);
  std::string out = zip.substr(0, testing::get32(zip, zip.size() - 22 + 16));
  std::vector<size_t> offsets;
  for (const DirectoryRecords& directory : more) {
    offsets.push_back(out.size());
    out += directory.bytes;
  }
  for (size_t i = 0; i < more.size(); ++i) {
    testing::put_end_record(out, more[i].count, static_cast<uint32_t>(more[i].bytes.size()),
                            static_cast<uint32_t>(offsets[i]));
  }
  const auto own_offset = static_cast<uint32_t>(out.size());
  out += own.bytes;
  testing::put_end_record(out, own.count, static_cast<uint32_t>(own.bytes.size()), own_offset);
  return out;
}

// What an archive would have the program hold is asked of the memory budget
// before it is taken: the directories libzip reads as it opens the archive,
// by the bytes of their records (an entry's empty extra fields take a record
// each in libzip, thirty bytes of the heap for every four of the directory),
// and the entries read, by the sizes they declare. libzip reads the directory
// of every end record near the end, holding two at once as it weighs one
// against the other, and with them the extra fields of the local headers of
// their entries; a directory of more records than its end record declares
// grows its table of entries by 65536 at a time. Past the budget the read is
// refused, counted as a stop of the budget, with what it would hold; the heap
// holds next to nothing more meanwhile. With room, the same archives read
// (but for the one whose count is wrong), and the heap takes more than the
// room for those that only what the last end record names leaves out; an
// ordinary archive reads within the room.
TEST(ZipRead, WhatWouldPassTheMemoryBudgetIsRefusedBeforeItIsTaken) {
  if (!slides::testing::MemoryBudgetRoom::counted()) GTEST_SKIP() << "the heap is not counted in this build";
  constexpr uint64_t kRoom = uint64_t{2} << 20;
  auto empty_fields = [](int count) {
    std::string fields;
    for (int i = 0; i < count; ++i) fields += std::string("\x99\x99\0\0", 4);
    return fields;
  };
  auto entries_with_fields = [&](int count, int fields) {
    std::vector<RawEntry> entries;
    for (int i = 0; i < count; ++i) {
      entries.push_back({"e" + std::to_string(i), "x", /*deflate=*/false});
      entries.back().central_extra = empty_fields(fields);
    }
    return entries;
  };
  struct Case {
    const char* label;
    std::string bytes;
    std::string refusal_start;
    bool takes_more_than_the_room = false;  // when read without a budget
    bool reads = true;
  };
  const std::string directory_refusal = "the archive's directory would take the program past";
  const std::string small = build_zip({{"[Content_Types].xml", "<Types/>"}, {"a.xml", "<a/>"}});
  std::vector<RawEntry> many_records;
  for (int i = 0; i < 20000; ++i) many_records.push_back({"r" + std::to_string(i), "", /*deflate=*/false});
  // An entry whose local header holds many empty extra fields, and a
  // directory of many records of it.
  RawEntry fielded{"e", "x", /*deflate=*/false};
  fielded.local_extra = empty_fields(16000);
  const std::string fielded_zip = build_zip({fielded});
  DirectoryRecords fielded_records;
  for (int i = 0; i < 60; ++i) fielded_records.bytes += directory_records_of(fielded_zip).bytes;
  fielded_records.count = 60;
  // A directory whose end record declares none of its one record.
  std::string miscounted = build_zip({{"a", "x", /*deflate=*/false}});
  miscounted.replace(miscounted.size() - 22 + 8, 4, std::string(4, '\0'));
  const std::vector<Case> cases = {
      {"records of many empty extra fields", build_zip(entries_with_fields(40, 16000)), directory_refusal},
      {"many records", build_zip(many_records), directory_refusal},
      {"an entry that inflates past the room", build_zip({testing::deflate_bomb("bomb", 8)}),
       "the entries, inflating to 8388608 bytes, would take the program past"},
      {"another end record, of a directory of many empty extra fields",
       with_more_directories(small, {directory_records_of(build_zip(entries_with_fields(40, 16000)))}),
       directory_refusal, true},
      {"two more end records, of directories that each fit the room alone",
       with_more_directories(small, {directory_records_of(build_zip(entries_with_fields(4, 12500))),
                                     directory_records_of(build_zip(entries_with_fields(4, 12500)))}),
       directory_refusal, true},
      {"another end record, of entries whose local headers hold many empty extra fields",
       with_more_directories(fielded_zip, {fielded_records}), directory_refusal, true},
      {"a directory of more records than its end record declares", miscounted, directory_refusal, true, false},
  };
  const zip::ReadLimits limits{.max_total_bytes = UINT64_MAX};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    {
      const uint64_t stops = memory_budget_stops();
      slides::testing::MemoryBudgetRoom room(kRoom);
      HeapPeak peak;
      size_t visited = 0;
      auto read = zip::read_archive(c.bytes, limits, [&](std::string, std::string) { ++visited; });
      ASSERT_FALSE(read.ok());
      EXPECT_EQ(read.error().rfind(c.refusal_start, 0), 0u) << read.error();
      EXPECT_NE(read.error().find("VELLUMARK_MEMORY_BUDGET"), std::string::npos) << read.error();
      EXPECT_EQ(memory_budget_stops(), stops + 1);
      EXPECT_GT(memory_budget_stop_held(), memory_budget());
      EXPECT_EQ(visited, 0u);
      EXPECT_LT(peak.rise(), kRoom);
    }
    HeapPeak peak;
    auto read = read_all(c.bytes, limits);
    EXPECT_EQ(read.ok(), c.reads) << (read.ok() ? "" : read.error());
    // (Under a sanitizer the peak is seen only where the test looks.)
    if (c.takes_more_than_the_room && slides::testing::AllocationProbe::available()) {
      EXPECT_GT(peak.rise(), kRoom);
    }
  }
  slides::testing::MemoryBudgetRoom room(kRoom);
  auto read = read_all(small, limits);
  EXPECT_TRUE(read.ok()) << read.error();
}

// An archive written to pass a read's inflate ratio: entries that would
// deflate past it are stored as they are, those that inflate furthest past it
// first, and no more of them than the archive needs to pass; every other
// entry keeps its compression, and the archive reads back whole within the
// rule. Without a ratio nothing is stored.
TEST(ZipWrite, StoresEntriesThatWouldTakeTheArchivePastTheInflateRatio) {
  // 256 KiB of one letter deflates about a thousand to one: with a ratio of
  // 100 each such entry inflates some 230 KiB past it, the larger 460 KiB.
  const std::string letters(size_t{256} << 10, 'a');
  const std::string more_letters(size_t{512} << 10, 'b');
  const std::string text = "<p:sld>a slide</p:sld>";
  const zip::ReadLimits rule{.max_total_bytes = UINT64_MAX, .max_ratio = 100, .ratio_free_bytes = 500000};
  struct Case {
    const char* label;
    std::vector<std::pair<std::string, std::string>> entries;
    zip::ReadLimits rule;
    std::vector<std::string> stored;
  };
  const std::vector<Case> cases = {
      {"within the ratio", {{"a1", letters}, {"a2", letters}, {"t", text}}, rule, {}},
      {"one entry past it", {{"a1", letters}, {"a2", letters}, {"a3", letters}, {"t", text}}, rule, {"a1"}},
      {"the furthest past it first",
       {{"a1", letters}, {"b", more_letters}, {"a2", letters}, {"t", text}},
       rule,
       {"b"}},
      {"no ratio", {{"a1", letters}, {"a2", letters}, {"a3", letters}, {"a4", letters}}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<zip::WriteEntry> entries;
    for (const auto& [name, content] : c.entries) entries.push_back({name, content, std::nullopt});
    auto written = zip::write_archive(entries, nullptr, c.rule);
    ASSERT_TRUE(written.ok()) << written.error();
    std::vector<std::string> stored;
    for (const testing::ListedEntry& entry : testing::list_zip(*written).entries) {
      if (entry.method == 0) stored.push_back(entry.name);
      else EXPECT_EQ(entry.method, 8) << entry.name;
    }
    EXPECT_EQ(stored, c.stored);
    auto read = read_all(*written, c.rule.max_ratio != 0 ? c.rule : zip::ReadLimits{.max_total_bytes = UINT64_MAX});
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_TRUE(*read == c.entries);
  }
}

// The time zone is named only where none is set; a set one, even empty (UTC),
// stays as it is.
TEST(ZipTimeZone, SettlingNamesTheDefaultZoneOnlyWhereNoneIsSet) {
  const char* before = std::getenv("TZ");
  const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
  struct Case {
    std::optional<std::string> given;
    std::string settled;
  };
  for (const Case& c : {Case{std::nullopt, ":/etc/localtime"}, Case{"", ""}, Case{"Europe/Moscow", "Europe/Moscow"}}) {
    if (c.given) {
      ::setenv("TZ", c.given->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    zip::settle_time_zone();
    const char* now = std::getenv("TZ");
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(std::string(now), c.settled);
  }
  if (kept) {
    ::setenv("TZ", kept->c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
}

}  // namespace
}  // namespace slides::opc
