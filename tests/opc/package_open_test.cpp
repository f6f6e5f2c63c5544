/*
 * Builds zip archives in memory and checks what the package openers and the stream scanner make of
 * them. Most tests start from a few plain entries, bend one RawEntry field such as crc, flags or
 * declared_size, and compare either the parts map or the exact error text. open_package is the
 * yardstick: open_package_partly and open_package_with_zip run on the same bytes and have to agree
 * with it. The PackageEndScan tests feed one byte string in pieces of several sizes, since the
 * answer may not depend on where the pieces cut. Many messages are compared whole, so rewording
 * one in the reader fails tests here.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "opc/package.h"
#include "opc/zip.h"
#include "support/allocation_probe.h"
#include "support/utf16_bytes.h"
#include "zip_builder.h"

namespace slides::opc {
namespace {

using testing::build_zip;
using testing::RawEntry;

// The whole detail for input that begins with the eight signature bytes of a compound file. The
// tests of other unreadable input use it as the text that must not turn up.
constexpr std::string_view CFB_DETAIL =
    "контейнер CFB, а не zip: файл зашифрован паролем или сохранён в двоичном формате 97–2003";

// Returned by value, so a test may append to the list or bend entries without touching another
// test. No entry quotes a Strict URI, so the parts come back exactly as stored.
std::vector<RawEntry> minimal_entries() {
  return {
      {"[Content_Types].xml", "<Types/>"},
      {"_rels/.rels", "<Relationships/>"},
      {"ppt/presentation.xml", "<p:presentation/>"},
  };
}

// Keeps the order in which the parts map iterates and sorts nothing itself, so a comparison with
// its result also checks the order of the parts.
std::vector<std::string> names_of(const Package& package) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : package.parts) names.push_back(name);
  return names;
}

TEST(PackageOpen, MinimalPackageGivesPartsInByteOrder) {
  auto entries = minimal_entries();
  // Added last but expected first: 'P' is 0x50, '[' 0x5B, '_' 0x5F and 'p' 0x70. The order
  // therefore comes from the bytes of the names, without folding case and whatever the order in
  // the archive.
  entries.push_back({"PPT/Upper.xml", "u"});
  auto opened = open_package(build_zip(entries));
  ASSERT_TRUE(opened.ok()) << display_package_error(opened.error());
  EXPECT_EQ(names_of(opened.value()),
            (std::vector<std::string>{"/PPT/Upper.xml", "/[Content_Types].xml", "/_rels/.rels",
                                      "/ppt/presentation.xml"}));
  EXPECT_EQ(opened.value().parts.at("/ppt/presentation.xml"), "<p:presentation/>");
}

TEST(PackageOpen, StoredAndDeflatedEntriesBothRead) {
  // Both entries hold the same bytes, so only the way they are stored can make their results
  // differ.
  std::string big(5000, 'x');
  auto opened = open_package(build_zip({{"a.bin", big, /*deflate=*/false}, {"b.bin", big, true}}));
  ASSERT_TRUE(opened.ok()) << display_package_error(opened.error());
  EXPECT_EQ(opened.value().parts.at("/a.bin"), big);
  EXPECT_EQ(opened.value().parts.at("/b.bin"), big);
}

TEST(PackageOpen, CompoundFileIsRefusedWithItsOwnText) {
  std::string cfb("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  cfb += build_zip(minimal_entries());  // nothing after the signature is looked at
  auto opened = open_package(cfb);
  ASSERT_FALSE(opened.ok());
  // The error itself carries just the detail; the words before the colon in the next check are
  // added by display_package_error.
  EXPECT_EQ(opened.error(), PackageError::not_zip(std::string(CFB_DETAIL)));
  EXPECT_EQ(display_package_error(opened.error()),
            "пакет не читается как zip: " + std::string(CFB_DETAIL));
}

struct RefusedCase {
  const char* label;
  std::string bytes;
};

TEST(PackageOpen, BytesTheReaderRefusesAreNotZip) {
  std::string zip = build_zip(minimal_entries());
  // Seven signature bytes are one short of a compound file's eight, so they must be refused as any
  // other bytes are. Cutting 5 bytes off the archive leaves 17 of the 22 that an end record needs.
  const std::vector<RefusedCase> cases = {
      {"empty input", ""},
      {"seven signature bytes", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A", 7)},
      {"plain text", "this is not an archive at all, just some words"},
      {"truncated end record", zip.substr(0, zip.size() - 5)},
      {"damaged directory", [&] {
         std::string z = zip;
         // With no archive comment the end record is the last 22 bytes, and the directory offset
         // starts 16 bytes into it. The XOR flips bits in its lowest byte, so the offset is sure
         // to change.
         z[z.size() - 22 + 16] ^= 0x55;  // directory offset
         return z;
       }()},
  };
  for (const auto& c : cases) {
    auto opened = open_package(c.bytes);
    ASSERT_FALSE(opened.ok()) << c.label;
    EXPECT_EQ(opened.error().kind, PackageError::Kind::NotZip) << c.label;
    // A refusal has to say something, but the wording is left open here; only the compound file
    // text is ruled out.
    EXPECT_FALSE(opened.error().detail.empty()) << c.label;
    EXPECT_NE(opened.error().detail, CFB_DETAIL) << c.label;
  }
}

// One entry that cannot be read fails the open as a whole, so a caller does not get a package that
// silently lacks a part.
TEST(PackageOpen, EntriesTheReaderCannotReadFailTheWholeOpen) {
  const std::string content = "<p:sld>some slide text to compress</p:sld>";
  struct EntryCase {
    const char* label;
    RawEntry entry;
  };
  std::vector<EntryCase> cases;
  {
    RawEntry e{"ppt/slides/slide1.xml", content};
    // The data stays intact and only the recorded checksum is wrong, so the reader can notice it
    // only by comparing checksums after inflating.
    e.crc = 0x12345678;
    cases.push_back({"CRC mismatch", e});
  }
  {
    // The third field, false, stores the data without Deflate, which shows that the checksum is
    // compared on that path as well.
    RawEntry e{"ppt/slides/slide1.xml", content, false};
    e.crc = 0x12345678;
    cases.push_back({"CRC mismatch of a stored entry", e});
  }
  {
    RawEntry e{"ppt/slides/slide1.xml", content};
    e.flags = 1;  // encrypted, and no password is offered
    cases.push_back({"encrypted entry", e});
  }
  {
    RawEntry e{"ppt/", ""};
    e.flags = 1;  // an encrypted directory fails too: entries are opened first
    cases.push_back({"encrypted directory", e});
  }
  {
    RawEntry e{"ppt/slides/slide1.xml", content};
    e.method = 77;
    cases.push_back({"unknown method", e});
  }
  {
    RawEntry e{"ppt/slides/slide1.xml", content};
    // The low three bits of the first byte are all set: a final block of type 3, which Deflate
    // reserves. Inflating fails at once, before a checksum could be compared.
    e.stored_data = std::string("\xFF\xFF\xFF\xFF\xFF\xFF", 6);
    cases.push_back({"corrupt deflate data", e});
  }
  for (auto& c : cases) {
    auto entries = minimal_entries();
    entries.push_back(c.entry);
    // A readable entry after the bad one makes sure that good data further on does not rescue the
    // open.
    entries.push_back({"ppt/slides/slide2.xml", "fine"});
    auto opened = open_package(build_zip(entries));
    ASSERT_FALSE(opened.ok()) << c.label;
    EXPECT_EQ(opened.error().kind, PackageError::Kind::NotZip) << c.label;
    EXPECT_FALSE(opened.error().detail.empty()) << c.label;
  }
}

TEST(PackageOpen, CrcErrorNamesTheReadersText) {
  RawEntry e{"a.xml", "abc"};
  e.crc = 1;
  auto opened = open_package(build_zip({e}));
  ASSERT_FALSE(opened.ok());
  // Only the letters CRC are looked for, so the rest of the message may change freely. It is
  // printed when the check fails.
  EXPECT_NE(opened.error().detail.find("CRC"), std::string::npos) << opened.error().detail;
}

TEST(PackageOpen, DirectoryEntriesAreSkippedAndLeadingSlashesDropped) {
  // Names ending in a slash or a backslash are directories and give no part, and "///" is dropped
  // too. For the rest, leading slashes are cut and one is put back, so "//ppt/y.xml" becomes
  // "/ppt/y.xml". Both "ppt/x.xml" and "/ppt/x.xml" become the same part name.
  auto opened = open_package(build_zip({
      {"ppt/", ""},
      {"ppt\\media\\", ""},
      {"ppt/x.xml", "first"},
      {"//ppt/y.xml", "y"},
      {"/ppt/x.xml", "second"},
      {"///", ""},
  }));
  ASSERT_TRUE(opened.ok()) << display_package_error(opened.error());
  EXPECT_EQ(names_of(opened.value()), (std::vector<std::string>{"/ppt/x.xml", "/ppt/y.xml"}));
  // When two entries give one part name, the later entry in the archive wins.
  EXPECT_EQ(opened.value().parts.at("/ppt/x.xml"), "second");
}

// Opening does not ask for content types or relationships. An archive that holds no entries is a
// valid empty package, while input of no bytes at all is refused as no zip.
TEST(PackageOpen, ArchiveWithOnlyDirectoriesIsAnEmptyPackage) {
  auto opened = open_package(build_zip({{"ppt/", ""}}));
  ASSERT_TRUE(opened.ok()) << display_package_error(opened.error());
  EXPECT_TRUE(opened.value().parts.empty());
  auto none = open_package(build_zip({}));
  ASSERT_TRUE(none.ok()) << display_package_error(none.error());
  EXPECT_TRUE(none.value().parts.empty());
}

TEST(PackageOpen, EntryInflatingBeyondItsDeclaredSizeIsRefused) {
  // A small entry whose directory record understates what its data inflates to.
  RawEntry bomb{"ppt/media/bomb.bin", std::string(1 << 20, '\0')};
  // 100 bytes is far less than 500 times the compressed data, so the check on declared sizes lets
  // the entry through. Only counting the bytes while they inflate can stop it.
  bomb.declared_size = 100;
  auto entries = minimal_entries();
  entries.push_back(bomb);
  auto opened = open_package(build_zip(entries));
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error().kind, PackageError::Kind::NotZip);
  EXPECT_EQ(opened.error().detail,
            "entry ppt/media/bomb.bin inflates beyond its declared size of 100 bytes");

  RawEntry zero{"zero.bin", "x"};
  // A declared size of 0 is taken at its word and not as "unknown": the first inflated byte is
  // already too many.
  zero.declared_size = 0;
  auto zero_opened = open_package(build_zip({zero}));
  ASSERT_FALSE(zero_opened.ok());
  EXPECT_EQ(zero_opened.error().detail, "entry zero.bin inflates beyond its declared size of 0 bytes");
}

TEST(PackageOpen, OverstatedSizeIsRefusedUnread) {
  // Declares almost 4 GiB for a few bytes: no buffer of that size is made, and
  // the claim is refused before the entry is read.
  RawEntry liar{"ppt/x.xml", "tiny"};
  // 0xFFFFFFF0 is 4294967280. The cap on the package is raised to 0xFFFFFFFF below, just above
  // this claim, so the refusal has to come from the ratio of declared to compressed bytes and not
  // from the total.
  liar.declared_size = 0xFFFFFFF0u;
  auto opened = open_package(build_zip({liar}), OpenLimits{0xFFFFFFFFu});
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error().detail, "entry ppt/x.xml would inflate to 4294967280 bytes from " +
                                       std::to_string(testing::deflate_raw("tiny").size()) +
                                       " compressed bytes, more than 500 times as many");
}

// What a hostile package can do to the reader, each met by the default limits
// before the memory it asks for is taken.
TEST(PackageOpen, HostilePackagesAreRefusedWithTheLimitTheyMeet) {
  // Sizes that depend on how well the data deflates are left as placeholders and filled in once
  // the archive is built. "{entries}" stands for the compressed sizes of the case's entries added
  // up.
  struct Case {
    const char* label;
    std::vector<RawEntry> entries;
    std::string detail;  // with "{zip}" for the archive's size, "{c}" for the last entry's compressed size
  };
  // Appends the extra entries, so the last one given is also the last of the archive. The "{c}"
  // placeholder relies on that.
  auto with = [](std::vector<RawEntry> extra) {
    auto entries = minimal_entries();
    entries.insert(entries.end(), extra.begin(), extra.end());
    return entries;
  };
  // Entries that would be read if they were reached: 2 GiB declared for 4.4 MB
  // of data is within the ratio; their bytes are never inflated.
  RawEntry big{"ppt/media/film.mp4", ""};
  big.stored_data = std::string(4400000, 'x');
  // 500 times 4,400,000 is 2,200,000,000, more than the 2,147,483,649 bytes declared, so the ratio
  // lets the entry by. It passes the bound of an entry by a single byte.
  big.declared_size = static_cast<uint32_t>(MAX_INFLATED_ENTRY_BYTES + 1);
  RawEntry half{"ppt/media/a.mp4", ""};
  half.stored_data = std::string(2600000, 'x');
  // 1200 MiB is 1,258,291,200 bytes, below 500 times 2,600,000 and below the bound of one entry.
  // Two such entries come to 2,516,582,400, past the 2,147,483,648 that the package may hold.
  half.declared_size = 1200u << 20;
  RawEntry other_half = half;
  other_half.name = "ppt/media/b.mp4";
  // Small bombs, each within what may inflate beyond the ratio, beside 4.4 MB
  // of stored noise that inflates to no more than itself.
  std::vector<RawEntry> many;
  uint64_t beyond = 0;
  std::string passing;
  // Zeros deflate to about a thousandth, so each 2 MiB bomb goes roughly 1 MiB beyond 500 times
  // its data. The 64 MiB allowed for all entries together run out after some sixty of the 80.
  for (int i = 0; i < 80; ++i) {
    many.push_back(testing::deflate_bomb("ppt/media/z" + std::to_string(i) + ".bin", 2));
    // The tally stops with the first entry that takes the sum past the allowance, because the
    // reader's message gives that entry's name and the sum reached there. A sum equal to the
    // allowance still passes.
    if (beyond <= RATIO_FREE_INFLATED_BYTES) {
      // The subtraction is unsigned, so a bomb used here must inflate to more than 500 times its
      // compressed size; otherwise the sum would wrap.
      beyond += (uint64_t{2} << 20) - MAX_INFLATE_RATIO * many.back().stored_data->size();
      passing = many.back().name;
    }
  }
  RawEntry noise{"ppt/media/noise.bin", ""};
  noise.deflate = false;
  uint32_t state = 1;
  // A linear congruential generator whose unsigned state wraps at 32 bits, of which the top byte
  // is taken. The fixed start gives the same noise on each run.
  for (int i = 0; i < 4400000; ++i) noise.content += static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
  // Placed before the bombs, so its unused share of the ratio, about 2.2 GB, is there when they
  // are weighed. Taken together the archive is far below 500 to 1, and a check of running totals
  // alone would let all 80 bombs pass.
  many.insert(many.begin(), noise);

  RawEntry lying{"ppt/slides/slide1.xml", "<p:sld/>"};
  // Claims 2147483647 compressed bytes for a few real ones. The claim alone exceeds the length of
  // the archive, so it can be refused from the directory record.
  lying.declared_compressed = 0x7fffffffu;

  // The 3 GiB bomb also exceeds the bound of an entry, yet the text about the ratio is expected,
  // which fixes the order of the two checks. At 140 MiB about half the size lies beyond 500 times
  // the data, a little more than the 64 MiB that are allowed.
  const std::vector<Case> cases = {
      {"a 3 GiB bomb in about 3 MB",
       with({testing::deflate_bomb("ppt/media/bomb.bin", 3072)}),
       "entry ppt/media/bomb.bin would inflate to 3221225472 bytes from {c} compressed bytes, more than 500 "
       "times as many"},
      {"the bomb understating its size",
       with({testing::deflate_bomb("ppt/media/bomb.bin", 3072, 1u << 20)}),
       "entry ppt/media/bomb.bin inflates beyond its declared size of 1048576 bytes"},
      {"an entry past the ratio", with({testing::deflate_bomb("ppt/media/zeros.bin", 140)}),
       "entry ppt/media/zeros.bin would inflate to 146800640 bytes from {c} compressed bytes, more than 500 "
       "times as many"},
      {"an entry past its bound", with({big}),
       "entry ppt/media/film.mp4 would inflate to 2147483649 bytes, more than the 2147483648 bytes an entry "
       "may hold"},
      {"entries past the package's bound", with({half, other_half}),
       "the entries inflate beyond 2147483648 bytes in all"},
      {"small entries past the ratio together", with(many),
       "the entries up to " + passing + " would inflate to " + std::to_string(beyond) +
           " bytes more than 500 times their compressed bytes, beyond the 67108864 bytes all entries may"},
      {"a compressed size the archive cannot hold", with({lying}),
       "entry ppt/slides/slide1.xml declares 2147483647 compressed bytes, and the entries up to it {entries} in "
       "all, more than the archive's {zip} bytes"},
  };
  for (const Case& c : cases) {
    const std::string zip = build_zip(c.entries);
    std::string detail = c.detail;
    // Replaces the first occurrence of the key and does nothing if the text lacks it, so each
    // placeholder can be tried on each case.
    auto put = [&](std::string_view key, size_t value) {
      if (size_t at = detail.find(key); at != std::string::npos) detail.replace(at, key.size(), std::to_string(value));
    };
    put("{zip}", zip.size());
    if (c.entries.back().stored_data) put("{c}", c.entries.back().stored_data->size());
    // Adds up what the directory claims: the declared compressed size if set, else the length of
    // the ready-made data, else the deflated or plain content. The sum covers all entries, which
    // matches "up to it" in the message because the lying entry is the last one.
    uint64_t compressed = 0;
    for (const RawEntry& entry : c.entries) {
      compressed += entry.declared_compressed ? *entry.declared_compressed
                                              : (entry.stored_data ? entry.stored_data->size()
                                                 : entry.deflate ? testing::deflate_raw(entry.content).size()
                                                                 : entry.content.size());
    }
    put("{entries}", compressed);
    // The optional lets the probe end at a chosen point. It spans just the open: the largest
    // allocation is read first, then the probe is destroyed before the checks below allocate
    // strings of their own.
    std::optional<slides::testing::AllocationProbe> probe(std::in_place);
    auto opened = open_package(zip);
    const size_t largest = probe->largest();
    probe.reset();
    ASSERT_FALSE(opened.ok()) << c.label;
    EXPECT_EQ(opened.error(), PackageError::not_zip(detail)) << c.label;
    // Where the probe is not available only the memory check is left out; the error has been
    // compared already.
    if (slides::testing::AllocationProbe::available()) {
      // The limit is strict, so even a buffer for one whole 2 MiB bomb would fail it. The 1 MiB
      // that the understating bomb declares still fits.
      EXPECT_LT(largest, size_t{2} << 20) << c.label;
    }
  }
}

TEST(PackageOpen, TotalInflatedBytesAreCapped) {
  const std::string part(600, 'a');
  const std::string zip = build_zip({{"a.bin", part}, {"b.bin", part}});
  struct Case {
    uint64_t limit;
    bool opens;
  };
  // The cap is inclusive: 600 + 600 bytes open with 1200 and fail with 1199. With 600 the first
  // entry fills the cap and the second breaks it. A cap of 0 means that nothing may inflate, not
  // that there is no cap.
  for (const Case& c : {Case{1200, true}, Case{1199, false}, Case{600, false}, Case{0, false}}) {
    auto opened = open_package(zip, OpenLimits{c.limit});
    EXPECT_EQ(opened.ok(), c.opens) << c.limit;
    if (!opened.ok()) {
      EXPECT_EQ(opened.error(),
                PackageError::not_zip("the entries inflate beyond " + std::to_string(c.limit) +
                                      " bytes in all"))
          << c.limit;
    }
  }
  // Starting from uint64_t keeps the product from overflowing, as 2^31 does not fit a 32-bit int.
  EXPECT_EQ(MAX_INFLATED_PACKAGE_BYTES, uint64_t{2} * 1024 * 1024 * 1024);
}

TEST(PackageOpen, DuplicateEntriesCountTowardsTheCap) {
  const std::string part(600, 'a');
  // Both entries name the part "/a.bin", so the package would end up with 600 bytes. The work of
  // inflating is what counts: 1200 bytes against a cap of 1000.
  auto opened = open_package(build_zip({{"a.bin", part}, {"/a.bin", part}}), OpenLimits{1000});
  ASSERT_FALSE(opened.ok());
}

// Opening only some parts: the others are known by their directory records.
TEST(PackageOpenPartly, ReadsThePartsPickedAndListsTheOthers) {
  const std::string zip = build_zip({
      {"[Content_Types].xml", "<Types/>"},
      {"ppt/", ""},
      {"ppt/a.xml", "<a/>"},
      {"/ppt/b.bin", std::string(300, 'b'), false},
  });
  // The fully read package supplies the real bytes against which the listed sizes and checksums
  // are checked below.
  const Package whole = open_package(zip).value();
  std::vector<std::string> asked;
  auto partly = open_package_partly(zip, [&](std::string_view name) {
    asked.emplace_back(name);
    return name == "/ppt/a.xml";
  });
  ASSERT_TRUE(partly.ok()) << display_package_error(partly.error());
  // The picker is asked once for each part and gets the part name with its leading slash, not the
  // name in the archive. The directory "ppt/" is not offered to it.
  EXPECT_EQ(asked, (std::vector<std::string>{"/[Content_Types].xml", "/ppt/a.xml", "/ppt/b.bin"}));
  ASSERT_EQ(partly->package.parts.size(), 1u);
  EXPECT_EQ(partly->package.parts.at("/ppt/a.xml"), "<a/>");
  ASSERT_EQ(partly->listed.size(), 2u);
  for (const auto& [name, listed] : partly->listed) {
    EXPECT_EQ(listed.size, whole.parts.at(name).size()) << name;
    EXPECT_EQ(listed.crc, zip::crc32_of(whole.parts.at(name))) << name;
    // The checksum is compared with two computations, the library's and the test builder's, so a
    // slip in one of them cannot hide.
    EXPECT_EQ(listed.crc, testing::crc_of(whole.parts.at(name))) << name;
  }
  EXPECT_FALSE(partly->repeated_names);

  // "a.xml" and "/a.xml" are two entries but one part name. The picker declines both, so the
  // repetition has to be noticed from the names alone, without reading data.
  auto repeated = open_package_partly(build_zip({{"a.xml", "1"}, {"/a.xml", "2"}}),
                                      [](std::string_view) { return false; });
  ASSERT_TRUE(repeated.ok());
  EXPECT_TRUE(repeated->repeated_names);
}

TEST(PackageOpenPartly, FailsAsTheWholeOpenDoes) {
  auto none = [](std::string_view) { return false; };
  // The second view is a default one, with a null data pointer and length 0. It must give the same
  // error as the whole open, like the text that is no zip.
  for (std::string_view bytes : {std::string_view("not a zip"), std::string_view()}) {
    auto partly = open_package_partly(bytes, none);
    auto whole = open_package(bytes);
    ASSERT_FALSE(partly.ok());
    ASSERT_FALSE(whole.ok());
    EXPECT_EQ(partly.error(), whole.error());
  }
  // Listed parts count towards the cap on inflated bytes with their declared size.
  const std::string part(600, 'a');
  const std::string zip = build_zip({{"a.bin", part}, {"b.bin", part}});
  // Nothing is picked and so nothing is inflated, yet 1199 must fail exactly where the whole open
  // fails. A caller who reads only a few parts thus learns that the package as a whole would be
  // refused.
  for (uint64_t limit : {uint64_t{1200}, uint64_t{1199}, uint64_t{600}}) {
    auto partly = open_package_partly(zip, none, OpenLimits{limit});
    auto whole = open_package(zip, OpenLimits{limit});
    ASSERT_EQ(partly.ok(), whole.ok()) << limit;
    if (!whole.ok()) {
      EXPECT_EQ(partly.error(), whole.error()) << limit;
    }
  }
}

// Strict packages.

constexpr std::string_view STRICT_RELS =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument\" "
    "Target=\"ppt/presentation.xml\"/></Relationships>";
// Differs from STRICT_RELS in the Type URI alone. The xmlns is the same in both, so that namespace
// says nothing about strictness.
constexpr std::string_view TRANSITIONAL_RELS =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"ppt/presentation.xml\"/></Relationships>";
constexpr std::string_view STRICT_SLIDE =
    "<p:sld xmlns:p=\"http://purl.oclc.org/ooxml/presentationml/main\"/>";
// What STRICT_SLIDE must become: the host changes and "2006" is put in after the first path
// segment, so "presentationml/main" turns into "presentationml/2006/main".
constexpr std::string_view TRANSITIONAL_SLIDE =
    "<p:sld xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"/>";
// A Strict URI quoted as plain words. It has to survive in a part that is not XML, and in the
// slide text of a package that is not Strict.
constexpr std::string_view USER_TEXT = "see http://purl.oclc.org/ooxml/presentationml/main here";

TEST(PackageOpen, StrictPackageHasItsXmlPartsRewritten) {
  // 0x89 and 0xFF cannot occur like this in UTF-8. The Strict URI appended next would be altered
  // if the rewrite ran over each part's bytes regardless of kind.
  std::string png("\x89PNG\r\n\x1a\n\xff", 9);
  png += "http://purl.oclc.org/ooxml/x";
  // The package relationships carry the Strict URI that turns the rewrite on. The names cover
  // ".xml", ".rels" and an upper-case ".XML", all of which count as XML parts.
  auto opened = open_package(build_zip({
      {"[Content_Types].xml", "<Types/>"},
      {"_rels/.rels", std::string(STRICT_RELS)},
      {"ppt/slides/slide1.xml", std::string(STRICT_SLIDE)},
      {"ppt/slides/_rels/slide1.xml.rels", "<x a=\"http://purl.oclc.org/ooxml/officeDocument/relationships/image\"/>"},
      {"docProps/app.XML", "<x a=\"http://purl.oclc.org/ooxml/officeDocument/extendedProperties\"/>"},
      {"ppt/media/image1.png", png},
      {"ppt/notes.txt", std::string(USER_TEXT)},
  }));
  ASSERT_TRUE(opened.ok()) << display_package_error(opened.error());
  const auto& parts = opened.value().parts;
  EXPECT_EQ(parts.at("/_rels/.rels"), TRANSITIONAL_RELS);
  EXPECT_EQ(parts.at("/ppt/slides/slide1.xml"), TRANSITIONAL_SLIDE);
  EXPECT_EQ(parts.at("/ppt/slides/_rels/slide1.xml.rels"),
            "<x a=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\"/>");
  // The last part of the URI is renamed as well as moved: "extendedProperties" becomes
  // "extended-properties".
  EXPECT_EQ(parts.at("/docProps/app.XML"),
            "<x a=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\"/>");
  EXPECT_EQ(parts.at("/ppt/media/image1.png"), png);       // not UTF-8
  EXPECT_EQ(parts.at("/ppt/notes.txt"), USER_TEXT);         // not an XML part
}

TEST(PackageOpen, StrictnessIsDeclaredByContentTypesOrPackageRelationships) {
  // The slide is Strict in all the cases; what varies is the two parts that speak for the package.
  // One Strict URI in either of them is enough.
  struct Case {
    const char* label;
    std::string content_types;
    std::string rels;
    bool strict;
  };
  const std::vector<Case> cases = {
      {"strict package relationships", "<Types/>", std::string(STRICT_RELS), true},
      {"strict content types", "<Types a=\"http://purl.oclc.org/ooxml/x/y\"/>",
       std::string(TRANSITIONAL_RELS), true},
      {"transitional", "<Types/>", std::string(TRANSITIONAL_RELS), false},
  };
  for (const auto& c : cases) {
    auto opened = open_package(build_zip({
        {"[Content_Types].xml", c.content_types},
        {"_rels/.rels", c.rels},
        {"ppt/slides/slide1.xml", std::string(STRICT_SLIDE)},
    }));
    ASSERT_TRUE(opened.ok()) << c.label;
    // In the transitional case the Strict slide comes back unchanged, so a single part cannot
    // switch the rewrite on, not even for itself.
    EXPECT_EQ(opened.value().parts.at("/ppt/slides/slide1.xml"),
              c.strict ? TRANSITIONAL_SLIDE : STRICT_SLIDE)
        << c.label;
  }
}

TEST(PackageOpen, IsStrictPackageLooksAtContentTypesAndPackageRelationshipsOnly) {
  Package package;
  put_part(package, "/ppt/slides/slide1.xml", std::string(STRICT_SLIDE));
  EXPECT_FALSE(is_strict_package(package));
  put_part(package, "/_rels/.rels", std::string(STRICT_RELS));
  EXPECT_TRUE(is_strict_package(package));
  // Without this removal the last check would pass because of the relationships and would say
  // nothing about the content types.
  remove_part(package, "/_rels/.rels");
  put_part(package, "/[Content_Types].xml", "<Types a=\"http://purl.oclc.org/ooxml/x\"/>");
  EXPECT_TRUE(is_strict_package(package));
}

TEST(PackageOpen, TransitionalPackageKeepsUserTextThatLooksStrict) {
  // A hyperlink and a run of text that quote a Strict URI in an ordinary deck.
  std::string slide =
      "<p:sld xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><a:t>" +
      std::string(USER_TEXT) + "</a:t></p:sld>";
  // These are the relationships of a slide, not of the package, so the Strict URI in them does not
  // declare the package Strict.
  std::string rels =
      "<Relationships><Relationship Id=\"rId2\" Target=\"http://purl.oclc.org/ooxml/info\" "
      "TargetMode=\"External\"/></Relationships>";
  auto opened = open_package(build_zip({
      {"[Content_Types].xml", "<Types/>"},
      {"_rels/.rels", std::string(TRANSITIONAL_RELS)},
      {"ppt/slides/slide1.xml", slide},
      {"ppt/slides/_rels/slide1.xml.rels", rels},
  }));
  ASSERT_TRUE(opened.ok());
  EXPECT_EQ(opened.value().parts.at("/ppt/slides/slide1.xml"), slide);
  EXPECT_EQ(opened.value().parts.at("/ppt/slides/_rels/slide1.xml.rels"), rels);
}

// Opening with the archive kept gives what open_package gives, parts or
// error, and keeps the record of the entry that gave each part.
// An XML part encoded in UTF-16, in either byte order, with a byte order mark
// or with a declaration that names UTF-16, is read as its UTF-8 text, its
// declaration naming UTF-8, and keeps the bytes it was read from for a save.
// Every open reads it so.
TEST(PackageOpen, XmlPartsInUtf16AreReadAsUtf8) {
  using slides::testing::ByteOrder;
  using slides::testing::utf16_bytes;
  // The text mixes character widths on purpose. The emoji is U+1F600, which UTF-16 writes as the
  // pair D83D DE00, so both halves must be joined into one four-byte UTF-8 sequence. The entity
  // &amp; has to stay as written.
  const std::string body = "<p:sld>Привет, \xF0\x9F\x98\x80 &amp; 中文</p:sld>";
  // Only the encoding name in the declaration may change: the quotes, the spaces around "=", the
  // standalone attribute and a line break stay. A missing declaration or encoding is not added,
  // and the byte order mark is dropped from the text. The last argument false of utf16_bytes
  // leaves out the mark.
  const struct {
    const char* label;
    std::string name;
    std::string stored;
    std::string text;
  } cases[] = {
      {"little endian, marked", "ppt/slides/slide1.xml",
       utf16_bytes(R"(<?xml version="1.0" encoding="UTF-16" standalone="yes"?>)" + body, ByteOrder::Little),
       R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)" + body},
      {"big endian, marked, the name in lower case and quoted once", "ppt/slides/slide2.xml",
       utf16_bytes("<?xml version='1.0' encoding = 'utf-16'?>\n" + body, ByteOrder::Big),
       "<?xml version='1.0' encoding = 'UTF-8'?>\n" + body},
      {"marked, no declaration", "ppt/slides/slide3.xml", utf16_bytes(body, ByteOrder::Big), body},
      {"marked, a declaration without an encoding", "_rels/.rels",
       utf16_bytes(R"(<?xml version="1.0"?><Relationships/>)", ByteOrder::Little),
       R"(<?xml version="1.0"?><Relationships/>)"},
      {"unmarked, declared UTF-16", "[Content_Types].xml",
       utf16_bytes(R"(<?xml version="1.0" encoding="UTF-16"?><Types/>)", ByteOrder::Little, false),
       R"(<?xml version="1.0" encoding="UTF-8"?><Types/>)"},
      {"unmarked big endian, declared UTF-16BE", "ppt/slides/slide4.XML",
       utf16_bytes(R"(<?xml version="1.0" encoding="UTF-16BE"?>)" + body, ByteOrder::Big, false),
       R"(<?xml version="1.0" encoding="UTF-8"?>)" + body},
  };
  std::vector<RawEntry> entries;
  for (const auto& c : cases) entries.push_back({c.name, c.stored});
  const std::string zip = build_zip(entries);
  auto opened = open_package(zip);
  ASSERT_TRUE(opened.ok()) << display_package_error(opened.error());
  auto with_zip = open_package_with_zip(zip);
  ASSERT_TRUE(with_zip.ok());
  // Picks each part, so the partial open has to decode the same parts as the other two.
  auto partly = open_package_partly(zip, [](std::string_view) { return true; });
  ASSERT_TRUE(partly.ok());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const PartBytes& part = opened->parts.at("/" + c.name);
    EXPECT_EQ(part, c.text);
    EXPECT_TRUE(part.re_encoded());
    // The part compares as its UTF-8 text, while saved_form gives the UTF-16 bytes of the archive,
    // mark included. Both have to be available from the same part.
    EXPECT_EQ(part.saved_form(), c.stored);
    EXPECT_TRUE(with_zip->package.parts.at("/" + c.name) == part);
    EXPECT_EQ(with_zip->package.parts.at("/" + c.name).saved_form(), c.stored);
    EXPECT_TRUE(partly->package.parts.at("/" + c.name) == part);
    auto text = part_text(opened.value(), "/" + c.name);
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(text.value(), c.text);
  }
}

// What is not an XML part in UTF-16 stays as it stands: a UTF-8 part with its
// byte order mark, a part of another name, UTF-16 that no mark or declaration
// says is UTF-16. A part whose start says UTF-16 but whose units are no
// UTF-16 XML further on is refused as text, naming the flaw.
TEST(PackageOpen, PartsThatAreNoXmlInUtf16StayAsTheyStand) {
  using slides::testing::ByteOrder;
  using slides::testing::utf16_bytes;
  // The mark takes 2 bytes and "<a>" 6, which puts the bad unit at byte 8. 00 D8 is U+D800 in
  // little endian order, a high surrogate, and the "<" after it is no low one. The length 2 is
  // needed because the literal starts with a zero byte.
  const std::string lone_surrogate = utf16_bytes("<a>", ByteOrder::Little) + std::string("\x00\xD8", 2) +
                                     utf16_bytes("</a>", ByteOrder::Little, false);
  // Unmarked UTF-16 of plain ASCII is also valid UTF-8 with zero bytes in it, so those parts are
  // given back as text. The marked note.txt fails at index 0, as 0xFF begins no UTF-8 sequence. In
  // the last case the mark and four units fill 10 bytes, so the odd byte stands at 10.
  const struct {
    const char* label;
    std::string name;
    std::string bytes;
    std::string refusal;  // what part_text says; empty when it gives the bytes
  } cases[] = {
      {"UTF-8 with its mark", "ppt/a.xml", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>é</a>", ""},
      {"UTF-16 of no XML part", "ppt/media/note.txt", utf16_bytes("<a/>", ByteOrder::Little),
       "invalid utf-8 sequence of 1 bytes from index 0"},
      {"unmarked, declared UTF-8", "ppt/b.xml",
       utf16_bytes(R"(<?xml version="1.0" encoding="UTF-8"?><b/>)", ByteOrder::Little, false), ""},
      {"unmarked, declared UTF-16LE in big endian order", "ppt/c.xml",
       utf16_bytes(R"(<?xml version="1.0" encoding="UTF-16LE"?><c/>)", ByteOrder::Big, false), ""},
      {"an unpaired surrogate", "ppt/d.xml", lone_surrogate, "UTF-16 text with an unpaired surrogate at byte 8"},
      {"U+0000, which no XML holds", "ppt/f.xml",
       utf16_bytes("<f>", ByteOrder::Big) + std::string(2, '\0') + utf16_bytes("</f>", ByteOrder::Big, false),
       "UTF-16 text holding U+0000 at byte 8"},
      {"half a unit at the end", "ppt/e.xml", utf16_bytes("<e/>", ByteOrder::Big) + "x",
       "UTF-16 text ending in half a unit at byte 10"},
  };
  std::vector<RawEntry> entries;
  for (const auto& c : cases) entries.push_back({c.name, c.bytes});
  auto opened = open_package(build_zip(entries));
  // Broken UTF-16 does not fail the open. The part is kept as bytes, and the refusal comes only
  // when part_text is asked for its text.
  ASSERT_TRUE(opened.ok()) << display_package_error(opened.error());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const PartBytes& part = opened->parts.at("/" + c.name);
    EXPECT_EQ(part, c.bytes);
    EXPECT_FALSE(part.re_encoded());
    auto text = part_text(opened.value(), "/" + c.name);
    if (c.refusal.empty()) {
      ASSERT_TRUE(text.ok());
      EXPECT_EQ(text.value(), c.bytes);
    } else {
      ASSERT_FALSE(text.ok());
      EXPECT_EQ(text.error(), PackageError::bad_part("/" + c.name, c.refusal));
    }
  }
}

TEST(PackageOpenWithZip, GivesWhatOpenPackageGivesAndTheRecordOfEachPart) {
  RawEntry bad_crc{"ppt/slides/slide1.xml", "<p:sld/>"};
  bad_crc.crc = 0x12345678;
  RawEntry runs_on{"ppt/x.xml", "more than declared"};
  runs_on.declared_size = 4;
  // Cases that open and cases that fail stand side by side. Each is compared with what
  // open_package gives, so no expected text is repeated here.
  const struct {
    const char* label;
    std::string bytes;
  } cases[] = {
      {"minimal", build_zip(minimal_entries())},
      {"strict", build_zip({{"[Content_Types].xml", "<Types/>"},
                            {"_rels/.rels", std::string(STRICT_RELS)},
                            {"ppt/slides/slide1.xml", std::string(STRICT_SLIDE)}})},
      {"compound file", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + build_zip(minimal_entries())},
      {"no zip", "not a zip at all"},
      {"empty", ""},
      {"CRC mismatch", build_zip({{"[Content_Types].xml", "<Types/>"}, bad_crc})},
      {"runs past its size", build_zip({{"[Content_Types].xml", "<Types/>"}, runs_on})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto plain = open_package(c.bytes);
    auto kept = open_package_with_zip(c.bytes);
    ASSERT_EQ(kept.ok(), plain.ok());
    if (!plain.ok()) {
      EXPECT_EQ(kept.error(), plain.error());
      // Without a package there is nothing further to compare, and reading the result would not be
      // valid.
      continue;
    }
    EXPECT_TRUE(kept->package == plain.value());
  }

  // Of two entries with one part name the later gave the part, and its record is the part's.
  auto twice = open_package_with_zip(
      build_zip({{"[Content_Types].xml", "<Types/>"}, {"ppt/a.xml", "first"}, {"/ppt/a.xml", "second!"}}));
  ASSERT_TRUE(twice.ok());
  EXPECT_EQ(twice->package.parts.at("/ppt/a.xml"), "second!");
  const zip::StoredEntry* entry = twice->zip.entry_of("/ppt/a.xml");
  ASSERT_NE(entry, nullptr);
  // "second!" has 7 bytes and "first" has 5, so the size already tells whose record was kept.
  EXPECT_EQ(entry->size, 7u);
  EXPECT_EQ(entry->crc, zip::crc32_of("second!"));
  EXPECT_TRUE(entry->recorded);
  // A name that no entry gave is answered with a null pointer, so callers have to test the result
  // before using it.
  EXPECT_EQ(twice->zip.entry_of("/ppt/b.xml"), nullptr);
}

// Where a stream's package ends, fed in pieces of every size: the bound lies
// the reader's search back past the start of the last end record that
// follows the directory it names, wherever the pieces cut it.
TEST(PackageEndScan, FindsTheEndRecordAReaderFindsHoweverTheBytesCome) {
  const std::string zip = build_zip(minimal_entries());
  // An end record without a comment is 22 bytes long and closes the archive. The next check makes
  // sure that the offset really hits its signature, since the edits below count from it.
  const uint64_t record = zip.size() - 22;  // no comment
  ASSERT_EQ(zip.substr(record, 4), std::string("PK\5\6", 4));
  // The same record with a directory it does not follow, and one that leaves
  // its directory to a ZIP64 record.
  std::string displaced = zip;
  displaced[record + 16] = static_cast<char>(displaced[record + 16] + 1);
  std::string zip64 = zip;
  // An offset of all ones is the ZIP format's sign that the real value stands in a ZIP64 record,
  // so this record alone cannot place the directory.
  zip64.replace(record + 16, 4, "\xFF\xFF\xFF\xFF");
  // A package, then ten bytes and the end record of an empty archive that
  // begins there: the later record counts.
  const uint64_t later = zip.size() + 10;
  std::string empty_end("PK\5\6", 4);
  // Twelve zero bytes cover the disk numbers, the entry counts and the directory size. The four
  // bytes of the offset follow in little endian order, then two for an empty comment: 4 + 12 + 4 +
  // 2 is 22. An empty directory ends where it begins, so the offset is the record's own position.
  empty_end += std::string(12, '\0');
  for (int shift = 0; shift < 32; shift += 8) empty_end.push_back(static_cast<char>((later >> shift) & 0xFF));
  empty_end += std::string(2, '\0');
  struct Case {
    const char* label;
    std::string bytes;
    std::optional<uint64_t> bound;
  };
  // The last case stops one byte short of a full end record, so no bound may be given yet. Zeros
  // after the package do not move the bound, but a later valid end record does.
  const std::vector<Case> cases = {
      {"a package", zip, record + END_RECORD_SEARCH_BYTES},
      {"a package, then zeros", zip + std::string(100000, '\0'), record + END_RECORD_SEARCH_BYTES},
      {"a package, then another end record", zip + std::string(10, 'x') + empty_end, later + END_RECORD_SEARCH_BYTES},
      {"an end record that does not follow its directory", displaced, std::nullopt},
      {"a ZIP64 archive's end record", zip64, std::nullopt},
      {"no end record yet", zip.substr(0, record + 21), std::nullopt},
  };
  for (const Case& c : cases) {
    // Pieces of 21 and 22 bytes lie just below and at the length of the end record. Single bytes
    // cut the record at each possible place, and the last size feeds the input in one go.
    for (size_t piece : {size_t{1}, size_t{3}, size_t{21}, size_t{22}, size_t{4096}, c.bytes.size()}) {
      PackageEndScan scan;
      for (size_t at = 0; at < c.bytes.size(); at += piece) scan.feed(std::string_view(c.bytes).substr(at, piece));
      EXPECT_EQ(scan.bound(), c.bound) << c.label << ", pieces of " << piece;
    }
  }
}

// A local header of these fields, version 20, that gives no date, CRC-32 or sizes.
std::string local_header_of(uint16_t flags, uint16_t method, std::string name = "") {
  // The explicit length keeps the closing zero byte, the high half of version 20 (0x14), which a
  // plain C string would lose.
  std::string header("PK\3\4\x14\0", 6);
  testing::put16(header, flags);
  testing::put16(header, method);
  // Sixteen zero bytes stand for time, date, CRC-32 and the two sizes: 2 + 2 + 4 + 4 + 4. With the
  // lengths of the name and the extra field the fixed header comes to 30 bytes.
  header += std::string(16, '\0');
  testing::put16(header, static_cast<uint32_t>(name.size()));
  testing::put16(header, 0);
  return header + name;
}

// Zeros cannot be Deflate data: the first byte opens a stored block of length 0 whose complement
// would have to be 0xFFFF but is 0 as well. The scan therefore fails inside the entry and reports
// its header.
std::string local_header_then_zeros(uint16_t flags, uint16_t method, std::string name = "") {
  return local_header_of(flags, method, std::move(name)) + std::string(1000, '\0');
}

// Where a stream's records stop following one another, fed in pieces of
// every size: a ZIP written from its start is a run of records, each where the
// one before ends, and the first place where none begins ends what the stream
// can hold, whatever came before. An entry whose local header leaves its size
// to a data descriptor after its data, or to a ZIP64 field, is followed
// through: Deflate data to where it ends, other data to the first descriptor
// that gives its length and CRC-32. Where that cannot be, the records break
// at the entry's header, which says why.
TEST(PackageEndScan, FollowsTheRecordsAndFindsWhereTheyStop) {
  const std::vector<RawEntry> entries = minimal_entries();
  const std::string zip = build_zip(entries);
  // The local records end where the directory begins.
  auto directory_of = [](const std::string& bytes) -> uint64_t {
    // Reads the directory offset from the end record and so holds only for archives without a
    // comment.
    return testing::get32(bytes, bytes.size() - 22 + 16);
  };
  const uint64_t directory = directory_of(zip);
  std::vector<RawEntry> mixed = entries;
  mixed[0].deflate = false;
  // The CRC-32 of no bytes is 0, so this entry's descriptor is zeros apart from a signature. The
  // entry added next begins with the same zeros but is not empty.
  mixed.push_back({"ppt/media/empty.bin", "", /*deflate=*/false});
  // Its first bytes would describe an empty entry but for the record after them.
  mixed.push_back({"ppt/media/zeros.bin", std::string(64, '\0') + "and more", /*deflate=*/false});
  // The data contains a descriptor signature followed by zeros. It must not be taken for the end
  // of the entry, since the CRC-32 and the length it gives do not fit the bytes before it.
  mixed.push_back(
      {"ppt/media/image1.png", std::string(5000, '\x89') + "PK\x07\x08" + std::string(300, '\0'), /*deflate=*/false});
  // A descriptor takes 12 bytes, 4 more with a signature and 8 more with ZIP64 sizes. The variants
  // together cover all four lengths: 12, 16, 20 and 24.
  const std::vector<std::pair<const char*, std::string>> streamed = {
      {"Deflate data with signed descriptors", testing::build_streamed_zip(entries)},
      {"Deflate data with descriptors without a signature",
       testing::build_streamed_zip(entries, {.signed_descriptors = false})},
      {"ZIP64 local headers and descriptors", testing::build_streamed_zip(entries, {.zip64 = true})},
      {"stored and Deflate data with signed descriptors", testing::build_streamed_zip(mixed)},
      {"stored and Deflate data with descriptors without a signature",
       testing::build_streamed_zip(mixed, {.signed_descriptors = false})},
      {"stored and Deflate data with ZIP64 descriptors without a signature",
       testing::build_streamed_zip(mixed, {.signed_descriptors = false, .zip64 = true})},
  };
  // A local header that gives its sizes in a ZIP64 field, and one that
  // claims to without the field.
  std::vector<RawEntry> wide = entries;
  for (RawEntry& entry : wide) {
    const std::string data = testing::deflate_raw(entry.content);
    entry.stored_data = data;
    entry.crc = testing::crc_of(entry.content);
    // All ones in both size fields send the reader to the ZIP64 extra field, which is built next:
    // id 1, a length of 16, then two 8-byte values. The format puts the original size before the
    // compressed one.
    entry.declared_compressed = 0xFFFFFFFF;
    entry.declared_size = 0xFFFFFFFF;
    testing::put16(entry.local_extra, 0x0001);
    testing::put16(entry.local_extra, 16);
    testing::put64(entry.local_extra, entry.content.size());
    testing::put64(entry.local_extra, data.size());
    entry.central_extra = entry.local_extra;
  }
  const std::string wide_zip = build_zip(wide);
  std::vector<RawEntry> claimed = entries;
  // Only the second entry makes the claim, so the records must break at its header and not at the
  // start of the archive.
  claimed[1].declared_compressed = 0xFFFFFFFF;
  // Where the first entry's data ends: the second local header begins there,
  // or the first descriptor.
  const uint64_t second = 30 + entries[0].name.size() + testing::deflate_raw(entries[0].content).size();
  // Deflate data whose descriptor gives another compressed size.
  std::string misdescribed = testing::build_streamed_zip(entries);
  // The descriptor has 4 bytes of signature and 4 of CRC-32, so the compressed size begins at its
  // byte 8. Adding 1 there makes it disagree with the data just inflated.
  misdescribed[second + 8] = static_cast<char>(misdescribed[second + 8] + 1);
  struct Case {
    std::string label;
    std::string bytes;
    std::optional<uint64_t> broken_at;
    std::string broken_entry;  // how it starts
  };
  // If the records simply stop, the break lies where the next one should begin and no entry is
  // blamed. A bare "PK\3\4" with zeros is a complete header of an empty entry, hence 30. "PK"
  // alone may still grow into a record, so nothing is broken yet. Flag 0x0008 leaves the sizes to
  // a descriptor, and 0x0009 adds encryption.
  std::vector<Case> cases = {
      {"a package", zip, std::nullopt, ""},
      {"a package, then zeros", zip + std::string(1000, '\0'), std::nullopt, ""},
      {"a local header, then zeros", std::string("PK\3\4", 4) + std::string(1000, '\0'), 30, ""},
      {"the local records, then zeros", zip.substr(0, directory) + std::string(1000, '\0'), directory, ""},
      {"the local records, then text", zip.substr(0, directory) + "not a record", directory, ""},
      {"a record cut short", zip.substr(0, directory) + "PK", std::nullopt, ""},
      {"ZIP64 local headers", wide_zip, std::nullopt, ""},
      {"ZIP64 local records, then zeros", wide_zip.substr(0, directory_of(wide_zip)) + std::string(1000, '\0'),
       directory_of(wide_zip), ""},
      {"a local header that claims ZIP64 sizes without the field", build_zip(claimed), second,
       "gives ZIP64 sizes without the ZIP64 field"},
      {"a header of Deflate data with a descriptor, then zeros",
       local_header_then_zeros(0x0008, 8, "a.xml"), 0, "holds Deflate data that does not inflate (invalid"},
      {"a descriptor of another compressed size", misdescribed, 0, "has no data descriptor after its Deflate data"},
      {"a header of stored data with a descriptor and no name, then zeros", local_header_then_zeros(0x0008, 0), 0,
       "has no name"},
      {"a header of encrypted data with a descriptor, then zeros", local_header_then_zeros(0x0009, 0, "a.xml"), 0,
       "is encrypted"},
      {"a header of data the reader cannot inflate with a descriptor, then zeros",
       local_header_then_zeros(0x0008, 1, "a.xml"), 0,
       "is compressed with method 1, which the reader cannot inflate"},
  };
  for (const auto& [label, bytes] : streamed) {
    cases.push_back({label, bytes, std::nullopt, ""});
    // With the directory replaced by zeros, the break must fall exactly where the directory began.
    // That works only if the scan measured the data and descriptor of each entry to the byte.
    const uint64_t records_end = directory_of(bytes);
    cases.push_back({std::string(label) + ": the local records, then zeros",
                     bytes.substr(0, records_end) + std::string(1000, '\0'), records_end, ""});
  }
  for (const Case& c : cases) {
    for (size_t piece : {size_t{1}, size_t{3}, size_t{17}, size_t{29}, size_t{4096}, c.bytes.size()}) {
      PackageEndScan scan;
      for (size_t at = 0; at < c.bytes.size(); at += piece) scan.feed(std::string_view(c.bytes).substr(at, piece));
      EXPECT_EQ(scan.records_broken_at(), c.broken_at) << c.label << ", pieces of " << piece;
      // rfind from position 0 tests for a prefix, which lets a message go on after the expected
      // words. An empty prefix fits any text, so the check after it also requires that both are
      // empty or neither is.
      EXPECT_EQ(scan.broken_entry().rfind(c.broken_entry, 0), 0u)
          << c.label << ", pieces of " << piece << ": " << scan.broken_entry();
      EXPECT_EQ(scan.broken_entry().empty(), c.broken_entry.empty()) << c.label << ", pieces of " << piece;
    }
  }
}

// Deflate data with a descriptor is inflated no further than an entry, and
// all entries together, may inflate to when a package is opened within the
// limits; stored data with a descriptor runs on no further than an entry may
// hold.
TEST(PackageEndScan, FollowsDataNoFurtherThanThePackageMayHold) {
  // Small limits, 12 MiB for the package and 8 MiB for an entry, keep the inputs small. A 9 MiB
  // bomb breaks the second limit, while two of 7 MiB each respect it and break the first with 14
  // MiB.
  const OpenLimits limits{.max_inflated_bytes = uint64_t{12} << 20, .max_entry_bytes = uint64_t{8} << 20};
  const std::vector<RawEntry> one = {testing::deflate_bomb("ppt/media/bomb.bin", 9)};
  const std::vector<RawEntry> two = {testing::deflate_bomb("ppt/media/a.bin", 7),
                                     testing::deflate_bomb("ppt/media/b.bin", 7)};
  // Where the second local header begins: 30 bytes of header, the name, the data, then a signed
  // descriptor of 16 bytes.
  const uint64_t second = 30 + two[0].name.size() + two[0].stored_data->size() + 16;
  // Each limit is met exactly: 6 + 6 MiB inflate to the 12 MiB of the package, and the stored
  // entry is as long as one entry may be. Its 8 MiB do not count towards the 12, or the case would
  // break.
  const std::vector<RawEntry> within = {testing::deflate_bomb("ppt/media/a.bin", 6),
                                        testing::deflate_bomb("ppt/media/b.bin", 6),
                                        {"ppt/media/c.bin", std::string(size_t{8} << 20, '\0'), /*deflate=*/false}};
  struct Case {
    const char* label;
    std::string bytes;
    std::optional<uint64_t> broken_at;
    std::string broken_entry;
  };
  const Case cases[] = {
      {"entries within the bounds", testing::build_streamed_zip(within), std::nullopt, ""},
      {"an entry past the bound of an entry", testing::build_streamed_zip(one), 0,
       "inflates past the 8388608 bytes an entry may hold"},
      {"entries past the bound of a package", testing::build_streamed_zip(two), second,
       "inflates, with the entries before it, past the 12582912 bytes all entries of a package may hold"},
      {"stored data that runs on", local_header_of(0x0008, 0, "a.bin") + std::string((size_t{8} << 20) + 100, 'x'),
       0, "has no data descriptor within the 8388608 bytes its data may hold"},
  };
  for (const Case& c : cases) {
    for (size_t piece : {size_t{4096}, c.bytes.size()}) {
      PackageEndScan scan(limits);
      for (size_t at = 0; at < c.bytes.size(); at += piece) scan.feed(std::string_view(c.bytes).substr(at, piece));
      EXPECT_EQ(scan.records_broken_at(), c.broken_at) << c.label << ", pieces of " << piece;
      // Here the reason is compared in full, including the limits in bytes: 8 MiB is 8388608 and
      // 12 MiB is 12582912.
      EXPECT_EQ(scan.broken_entry(), c.broken_entry) << c.label << ", pieces of " << piece;
    }
  }
}

// The function works on text alone and does not ask whether a package is Strict; that decision
// belongs to the opening code, as the tests above show.
TEST(StrictNamespaceRewrite, RewritesEveryStrictUri) {
  struct Case {
    std::string_view in;
    std::string_view out;
  };
  // The first path segment is kept, "/2006/" follows it, then the rest. A URI without a rest
  // therefore ends in "/2006/", and one with no path at all gives "//2006/". A quote, an
  // apostrophe, "<", a space or the end of the text closes a URI, so two in one attribute are
  // rewritten separately.
  const Case cases[] = {
      {"xmlns:p=\"http://purl.oclc.org/ooxml/presentationml/main\"",
       "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\""},
      {"http://purl.oclc.org/ooxml/officeDocument/relationships/extendedProperties",
       "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties"},
      {"'http://purl.oclc.org/ooxml/officeDocument/customProperties'",
       "'http://schemas.openxmlformats.org/officeDocument/2006/custom-properties'"},
      // "extendedProperties" in the head is left alone.
      {"http://purl.oclc.org/ooxml/extendedProperties/extendedProperties<",
       "http://schemas.openxmlformats.org/extendedProperties/2006/extended-properties<"},
      {"\"http://purl.oclc.org/ooxml/abc\"", "\"http://schemas.openxmlformats.org/abc/2006/\""},
      {"\"http://purl.oclc.org/ooxml/\"", "\"http://schemas.openxmlformats.org//2006/\""},
      {"a=\"http://purl.oclc.org/ooxml/x/1 http://purl.oclc.org/ooxml/y/2\"",
       "a=\"http://schemas.openxmlformats.org/x/2006/1 http://schemas.openxmlformats.org/y/2006/2\""},
      {"end http://purl.oclc.org/ooxml/drawingml/main",
       "end http://schemas.openxmlformats.org/drawingml/2006/main"},
      {"nothing here", "nothing here"},
  };
  for (const auto& c : cases) EXPECT_EQ(strict_namespace_rewrite(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace slides::opc
