/*
 * Tests the compound file reader on images built in memory by the fixture's writer, which also
 * returns a layout saying where each sector and directory entry lies. Intact images must list
 * their entries and give back their streams; the other tests overwrite single fields at offsets
 * taken from the layout and expect an exact message. Some damage is found when the file is opened,
 * the rest only when the affected stream is read, so the cases state which of the two must fail.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/format.h"
#include "vba/project/compound_file.h"
#include "support/vba_fixture.h"

namespace slides::vba::project {
namespace {

using fixture::CompoundImage;
using fixture::CompoundItem;
using fixture::get_u32;
using fixture::put_u32;

// Seven times the index alone would repeat every 256 bytes and make all 512-byte sectors equal.
// The added i / 251 shifts each sector against its neighbour, so a reader that swaps or repeats
// sectors gives different bytes. The seed keeps the streams apart.
std::string pattern(size_t size, char seed) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>(seed + i * 7 + i / 251);
  return s;
}

// The sizes lie on both sides of the 4096-byte limit below which a stream is kept in the mini
// stream. 700 bytes take 11 mini sectors of 64 bytes, and 9000 bytes take 18 sectors of 512.
// Parents such as /VBA are not items here but are made by the writer; only the empty /Storage has
// to be asked for.
const std::vector<CompoundItem>& sample_items() {
  static const std::vector<CompoundItem> items = {
      {"/PROJECT", "ID=\"{1}\"\r\n"},
      {"/VBA/dir", pattern(700, 'd')},          // mini stream, several mini sectors
      {"/VBA/Module1", pattern(9000, 'm')},     // regular sectors
      {"/VBA/Empty", ""},
      {"/UserForm1/f", "ff"},
      {"/UserForm1/i05/o", pattern(5000, 'o')},
      {"/Storage", "", true},
  };
  return items;
}

// Gives a text in both cases, so a file that opens when it should fail shows up as "opened"
// against the expected message.
std::string message(const Result<CompoundFile, std::string>& opened) { return opened.ok() ? "opened" : opened.error(); }

TEST(CompoundFile, ListsEveryEntryAndReadsEveryStream) {
  // Version 3 uses sectors of 512 bytes and version 4 sectors of 4096, so every offset and chain
  // differs between the two runs.
  for (uint16_t version : {3, 4}) {
    CompoundImage image = fixture::write_compound_file(sample_items(), version);
    auto opened = CompoundFile::open(image.bytes);
    ASSERT_TRUE(opened.ok()) << message(opened);
    const CompoundFile& file = opened.value();
    std::vector<CompoundEntry> expected = {
        {"/", EntryKind::Root},
        {"/PROJECT", EntryKind::Stream},
        {"/Storage", EntryKind::Storage},
        {"/UserForm1", EntryKind::Storage},
        {"/UserForm1/f", EntryKind::Stream},
        {"/UserForm1/i05", EntryKind::Storage},
        {"/UserForm1/i05/o", EntryKind::Stream},
        {"/VBA", EntryKind::Storage},
        {"/VBA/dir", EntryKind::Stream},
        {"/VBA/Empty", EntryKind::Stream},
        {"/VBA/Module1", EntryKind::Stream},
    };
    // Both lists are sorted by path before the comparison, so the test does not depend on the
    // order in which the reader walks the directory tree.
    std::vector<CompoundEntry> listed = file.entries();
    std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    EXPECT_EQ(listed, expected) << "version " << version;
    for (const CompoundItem& item : sample_items()) {
      // Storages have no data to read; reading one is an error, which the next test covers.
      if (item.storage) continue;
      auto read = file.read_stream(item.path);
      ASSERT_TRUE(read.ok()) << item.path << ": " << read.error();
      EXPECT_EQ(read.value(), item.data) << item.path;
      EXPECT_EQ(file.stream_size(item.path).value(), item.data.size());
    }
  }
}

// Two errors are kept apart: a path that leads nowhere, or that goes on below a stream, gives "No
// such stream", while a path that ends at a storage or at the root gives "Not a stream". The
// leading slash may be left out.
TEST(CompoundFile, PathsNameStreamsOnly) {
  CompoundImage image = fixture::write_compound_file(sample_items());
  const CompoundFile file = CompoundFile::open(image.bytes).value();
  EXPECT_EQ(file.read_stream("/vba/DIR").value(), pattern(700, 'd'));  // names compare without ASCII case
  EXPECT_EQ(file.read_stream("VBA/dir").value(), pattern(700, 'd'));
  EXPECT_EQ(file.read_stream("/VBA/Missing").error(), "No such stream: \"/VBA/Missing\"");
  EXPECT_EQ(file.read_stream("/VBA/dir/x").error(), "No such stream: \"/VBA/dir/x\"");
  EXPECT_EQ(file.read_stream("/VBA").error(), "Not a stream: \"/VBA\"");
  EXPECT_EQ(file.stream_size("/").error(), "Not a stream: \"/\"");
  // Quotes and backslashes of the path are escaped in the message, so its end stays recognisable.
  EXPECT_EQ(file.read_stream("/a\"b\\c").error(), "No such stream: \"/a\\\"b\\\\c\"");
}

// Enough allocation table sectors that their list continues in DIFAT sectors.
TEST(CompoundFile, ReadsTheAllocationTableThroughDifatSectors) {
  // The header lists 109 allocation table sectors. Each covers 128 sectors of 512 bytes, together
  // 7,143,424 bytes, so a stream of 7,500,000 bytes needs more of them than the header can name.
  std::vector<CompoundItem> items = {{"/Big", pattern(7'500'000, 'b')}, {"/Small", "s"}};
  CompoundImage image = fixture::write_compound_file(items);
  // These two checks guard the test itself: if the writer needed no DIFAT sector, the reads below
  // would pass without touching the code in question.
  ASSERT_GT(image.layout.fat_sectors.size(), 109u);
  ASSERT_EQ(image.layout.difat_sectors.size(), 1u);
  auto opened = CompoundFile::open(image.bytes);
  ASSERT_TRUE(opened.ok()) << message(opened);
  EXPECT_EQ(opened.value().read_stream("/Big").value(), items[0].data);
  EXPECT_EQ(opened.value().read_stream("/Small").value(), "s");
}

// One way of breaking an image and what must follow from it. If open_error is set, the other two
// texts are not looked at; if it and stream are both empty, it is enough that the file opens.
struct Damage {
  const char* what;
  std::function<void(std::string&, const fixture::CompoundLayout&)> apply;
  std::string open_error;  // empty: the file opens
  std::string stream;      // read after opening
  std::string read_error;
};

// Damaged files fail with a message; none crashes, hangs or allocates what a
// field merely claims.
TEST(CompoundFile, DamagedFilesFail) {
  CompoundImage image = fixture::write_compound_file(sample_items());
  const fixture::CompoundLayout& layout = image.layout;
  // One is taken off for the 512-byte header, which is not a numbered sector.
  const uint32_t sectors = static_cast<uint32_t>(image.bytes.size() / 512 - 1);
  const size_t module_entry = layout.entry_offset("/VBA/Module1");
  // Start sectors are read back from the intact image, so the expected messages follow the writer
  // if it places streams differently.
  const uint32_t module_start = get_u32(image.bytes, module_entry + fixture::kEntryStart);
  const size_t dir_entry = layout.entry_offset("/VBA/dir");
  const uint32_t dir_start = get_u32(image.bytes, dir_entry + fixture::kEntryStart);
  const uint32_t vba = layout.entry_index.at("/VBA");
  // The size in the root's entry is the length of the mini stream, and dividing it by 64 gives the
  // number of mini sectors a chain may use.
  const uint32_t mini_sectors = get_u32(image.bytes, layout.entry_offset(0u) + fixture::kEntrySize) / 64;

  // The chain cases rely on the writer laying a stream out in consecutive sectors. Ending the
  // chain at start + 5 leaves sectors start to start + 5, which is 6 of the 18 needed, and start +
  // 17 is the last sector, so cutting 100 bytes into it spoils only the end. A size of 4294967280
  // bytes needs 8388608 sectors once the last, partly filled one is counted. The 12 directory
  // entries are the 11 in use, rounded up to three sectors of four.
  const std::vector<Damage> cases = {
      {"short file", [](std::string& b, const auto&) { b.resize(100); },
       "a compound file needs a header of 512 bytes, the data has 100"},
      {"no signature", [](std::string& b, const auto&) { b[0] = 'X'; }, "not a compound file: no signature"},
      {"sector shift", [](std::string& b, const auto&) { b.replace(30, 2, fixture::le16(10)); },
       "unsupported sector shift 10"},
      {"mini sector shift", [](std::string& b, const auto&) { b.replace(32, 2, fixture::le16(7)); },
       "unsupported mini sector shift 7"},
      {"FAT sector count beyond the file", [](std::string& b, const auto&) { put_u32(b, 44, 0x10000000); },
       fill("the allocation table claims 268435456 sectors, the file has {}", sectors)},
      {"FAT sector out of range", [](std::string& b, const auto&) { put_u32(b, 76, 0xFFFF0000); },
       fill("allocation table sector 4294901760 is out of range ({} sectors)", sectors)},
      {"FAT sector list holding free entries", [&](std::string& b, const auto&) { put_u32(b, 44, sectors); },
       fill("allocation table sector 4294967295 is out of range ({} sectors)", sectors)},
      {"directory chain loops", [](std::string& b, const auto& l) {
         // The second directory sector is linked back to the first, so the walk returns to its own
         // start and must notice it instead of reading on for ever.
         put_u32(b, l.fat_entry_offset(l.first_directory_sector + 1), l.first_directory_sector);
       }, fill("the sector chain starting at {} loops at {}", layout.first_directory_sector, layout.first_directory_sector)},
      {"first entry is no root", [](std::string& b, const auto& l) { b[l.entry_offset(0u) + fixture::kEntryType] = 1; },
       "the directory does not start with the root entry"},
      {"a stream's child is not followed",
       [&](std::string& b, const auto& l) { put_u32(b, module_entry + fixture::kEntryChild, 0); (void)l; },
       ""},
      {"storage holding its own parent",
       [&](std::string& b, const auto& l) { put_u32(b, l.entry_offset(vba) + fixture::kEntryChild, vba); },
       fill("directory entry {} is reached twice", vba)},
      {"sibling out of range",
       [&](std::string& b, const auto&) { put_u32(b, module_entry + fixture::kEntryLeft, 9999); },
       fill("directory entry 9999 is out of range ({} entries)", 12)},
      {"reachable entry of no kind",
       [&](std::string& b, const auto&) { b[module_entry + fixture::kEntryType] = 0; },
       fill("directory entry {} has the type 0 where a storage or stream belongs", layout.entry_index.at("/VBA/Module1"))},
      {"regular chain loops",
       [&](std::string& b, const auto& l) { put_u32(b, l.fat_entry_offset(module_start + 3), module_start + 1); }, "",
       "/VBA/Module1", fill("the sector chain starting at {} loops at {}", module_start, module_start + 1)},
      {"regular chain ends early",
       [&](std::string& b, const auto& l) { put_u32(b, l.fat_entry_offset(module_start + 5), 0xFFFFFFFE); }, "",
       "/VBA/Module1", fill("the sector chain starting at {} ends after 6 of the 18 sectors its stream needs", module_start)},
      {"start sector out of range",
       [&](std::string& b, const auto&) { put_u32(b, module_entry + fixture::kEntryStart, 0xFFFF0000); }, "",
       "/VBA/Module1", fill("sector index 4294901760 is out of range ({} sectors)", sectors)},
      {"size beyond the file",
       [&](std::string& b, const auto&) { put_u32(b, module_entry + fixture::kEntrySize, 0xFFFFFFF0); }, "",
       "/VBA/Module1", fill("a stream of 4294967280 bytes needs 8388608 sectors, the file has {}", sectors)},
      {"mini chain loops",
       [&](std::string& b, const auto& l) { put_u32(b, l.mini_fat_entry_offset(dir_start + 2), dir_start); }, "",
       "/VBA/dir", fill("the mini sector chain starting at {} loops at {}", dir_start, dir_start)},
      {"mini start out of range",
       [&](std::string& b, const auto&) { put_u32(b, dir_entry + fixture::kEntryStart, 5000); }, "", "/VBA/dir",
       fill("mini sector index 5000 is out of range ({} mini sectors)", mini_sectors)},
      {"mini stream gone",
       [&](std::string& b, const auto& l) { put_u32(b, l.entry_offset(0u) + fixture::kEntrySize, 0); }, "",
       "/VBA/dir", "a stream of 700 bytes needs 11 mini sectors, the file has 0"},
      {"file cut inside a stream",
       [&](std::string& b, const auto& l) { b.resize(l.sector_offset(module_start + 17) + 100); }, "", "/VBA/Module1",
       fill("sector {} lies beyond the end of the file", module_start + 17)},
  };
  for (const Damage& c : cases) {
    // Each case damages its own copy, so the changes do not add up and the offsets of the layout
    // stay true.
    std::string bytes = image.bytes;
    c.apply(bytes, layout);
    auto opened = CompoundFile::open(bytes);
    if (!c.open_error.empty()) {
      EXPECT_EQ(message(opened), c.open_error) << c.what;
      // Without an open file there is no stream to read, so the case ends here.
      continue;
    }
    ASSERT_TRUE(opened.ok()) << c.what << ": " << message(opened);
    // These cases only ask that the file opens, for example when a stream's child field is set but
    // has no meaning.
    if (c.stream.empty()) continue;
    auto read = opened.value().read_stream(c.stream);
    EXPECT_EQ(read.ok() ? "read" : read.error(), c.read_error) << c.what;
  }
}

// A size within one sector of 2^64 needs more sectors than any file has; the
// count must not wrap to a few sectors, or the reader would set out to hold
// the size itself. Version 3 files keep only the low half of a size.
TEST(CompoundFile, SizesNearTheTopOfTheRangeAreBeyondTheFile) {
  // The largest 64-bit value, 2^64 - 1. Rounding it up to whole sectors by adding first and
  // dividing afterwards would overflow.
  constexpr uint64_t kTop = ~uint64_t{0};
  struct Case {
    const char* what;
    uint16_t version;
    std::string path;  // whose size is set
    uint64_t size;
    std::string open_error;  // empty: the file opens, and the path is read
    std::string read_error;  // empty: it reads as written
  };
  // With sectors of 4096 bytes, 2^64 - 4096 is an exact multiple and needs 2^52 - 1 sectors,
  // 4503599627370495; one byte more needs 2^52. The entry of /VBA/dir, now far over the limit for
  // small streams, is counted in regular sectors. The root's size is already checked on opening,
  // because it belongs to the mini stream. In the version 3 case only the low half, 9000, counts.
  const std::vector<Case> cases = {
      {"largest size", 4, "/VBA/Module1", kTop, "",
       "a stream of 18446744073709551615 bytes needs 4503599627370496 sectors, the file has {}"},
      {"one sector below 2^64", 4, "/VBA/Module1", kTop - 4095, "",
       "a stream of 18446744073709547520 bytes needs 4503599627370495 sectors, the file has {}"},
      {"one byte over a sector below 2^64", 4, "/VBA/Module1", kTop - 4094, "",
       "a stream of 18446744073709547521 bytes needs 4503599627370496 sectors, the file has {}"},
      {"a mini stream's entry", 4, "/VBA/dir", kTop, "",
       "a stream of 18446744073709551615 bytes needs 4503599627370496 sectors, the file has {}"},
      {"the root's mini stream", 4, "/", kTop,
       "a stream of 18446744073709551615 bytes needs 4503599627370496 sectors, the file has {}", ""},
      {"junk in the high half, version 3", 3, "/VBA/Module1", (kTop << 32) | 9000, "", ""},
  };
  for (const Case& c : cases) {
    CompoundImage image = fixture::write_compound_file(sample_items(), c.version);
    // The sector size depends on the version, and the header takes up one sector of that size,
    // hence the minus one.
    const uint32_t sectors = static_cast<uint32_t>(image.bytes.size() / image.layout.sector_size - 1);
    fixture::set_stream_size(image, c.path, c.size);
    auto opened = CompoundFile::open(image.bytes);
    if (!c.open_error.empty()) {
      EXPECT_EQ(message(opened), fill(c.open_error, sectors)) << c.what;
      continue;
    }
    ASSERT_TRUE(opened.ok()) << c.what << ": " << message(opened);
    auto read = opened.value().read_stream(c.path);
    if (c.read_error.empty()) {
      // Only the version 3 case comes here, with /VBA/Module1, so the expected bytes can be
      // written out.
      EXPECT_EQ(read.ok() ? read.value() : read.error(), pattern(9000, 'm')) << c.what;
    } else {
      EXPECT_EQ(read.ok() ? "read" : read.error(), fill(c.read_error, sectors)) << c.what;
    }
  }
}

// Each entry's path repeats the names above it: storages nested deep enough
// would make the list of paths far larger than the file.
TEST(CompoundFile, DeeplyNestedStoragesAreRefused) {
  std::string path;
  // Each level adds a slash and 31 letters, the longest name an entry can hold, so a path grows by
  // 32 bytes per level. Listing the paths of all 600 levels takes 32 * (1 + ... + 600), about 5.8
  // million bytes, from a file with only some 600 entries of 128 bytes.
  for (int depth = 0; depth < 600; ++depth) path += "/" + std::string(31, static_cast<char>('a' + depth % 26));
  CompoundImage image = fixture::write_compound_file({{path + "/s", "x"}});
  // The reader's own limit is worked out again here, four times the file's size plus 1 MiB, so the
  // two have to be changed together.
  uint64_t budget = 4 * uint64_t{image.bytes.size()} + (uint64_t{1} << 20);
  EXPECT_EQ(message(CompoundFile::open(image.bytes)),
            fill("the paths of the directory's entries take more than {} bytes", budget));
  // Nested a little, the same names read.
  CompoundImage shallow = fixture::write_compound_file({{path.substr(0, 32 * 20) + "/s", "x"}});
  auto opened = CompoundFile::open(shallow.bytes);
  ASSERT_TRUE(opened.ok()) << message(opened);
  EXPECT_EQ(opened.value().read_stream(path.substr(0, 32 * 20) + "/s").value(), "x");
}

TEST(CompoundFile, DifatChainsThatLoopOrStopShortFail) {
  // The stream takes 391 sectors, so sector 300 exists and a claim of 300 table sectors is still
  // below the size of the file. Both must hold, or an earlier check would answer first.
  std::vector<CompoundItem> items = {{"/Big", pattern(200'000, 'b')}};
  CompoundImage image = fixture::write_compound_file(items);
  std::string bytes = image.bytes;
  const uint32_t difat = 300;  // a sector of the stream serves as a DIFAT sector pointing at itself
  // The header names 109 of the 300 claimed sectors and one DIFAT sector adds at most 127, which
  // makes 236. The reader therefore has to follow the link to a second DIFAT sector, and that link
  // leads back to 300.
  put_u32(bytes, 44, 300);
  put_u32(bytes, 68, difat);
  // All header places get a table sector that exists, since a free entry among them would be
  // reported as out of range before the DIFAT chain matters.
  for (uint32_t i = 0; i < 109; ++i) put_u32(bytes, 76 + 4 * i, image.layout.fat_sectors[0]);
  // The last four bytes of a 512-byte DIFAT sector, at 508, hold the number of the next one.
  put_u32(bytes, image.layout.sector_offset(difat) + 508, difat);
  EXPECT_EQ(message(CompoundFile::open(bytes)), "the chain of DIFAT sectors loops at 300");
  // Now there is no DIFAT chain at all, so the list ends with the header's 109 sectors while the
  // count still says 300.
  put_u32(bytes, 68, fixture::kEndOfChain);
  EXPECT_EQ(message(CompoundFile::open(bytes)), "the allocation table lists 109 of its 300 sectors");
}

}  // namespace
}  // namespace slides::vba::project
