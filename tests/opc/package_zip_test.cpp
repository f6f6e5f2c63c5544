#include <gtest/gtest.h>
#include <libdeflate.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "opc/package.h"
#include "support/utf16_bytes.h"
#include "zip_builder.h"

namespace slides::opc {
namespace {

using testing::list_zip;

Package sample_package() {
  Package package = new_package();
  put_part(package, "/_rels/.rels", "<Relationships/>");
  put_part(package, "/ppt/presentation.xml", std::string(3000, 'p'));
  put_part(package, "/ppt/media/image1.png", std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11));
  put_part(package, "/ppt/media/empty.bin", "");
  put_part(package, "/ppt/media/тест é.png", "unicode name");
  put_part(package, "/Zebra.xml", "upper case sorts first");
  return package;
}

// The listed entry of that name; null when the archive has none.
const testing::ListedEntry* listed_entry(const testing::Listing& listing, std::string_view name) {
  auto entry = std::find_if(listing.entries.begin(), listing.entries.end(),
                            [&](const testing::ListedEntry& e) { return e.name == name; });
  return entry == listing.entries.end() ? nullptr : &*entry;
}

TEST(PackageToZip, ContentTypesFirstThenByteOrderWithoutLeadingSlash) {
  auto zip = package_to_zip(sample_package());
  ASSERT_TRUE(zip.ok()) << display_package_error(zip.error());
  auto listing = list_zip(zip.value());
  std::vector<std::string> names;
  for (const auto& e : listing.entries) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"[Content_Types].xml", "Zebra.xml", "_rels/.rels",
                                            "ppt/media/empty.bin", "ppt/media/image1.png",
                                            "ppt/media/тест é.png", "ppt/presentation.xml"}));
}

TEST(PackageToZip, EveryEntryIsDeflatedAndDatedTheSame) {
  auto zip = package_to_zip(sample_package());
  ASSERT_TRUE(zip.ok());
  auto listing = list_zip(zip.value());
  EXPECT_EQ(listing.comment_length, 0);
  for (const auto& e : listing.entries) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(e.method, 8);
    EXPECT_EQ(e.date, 0x0021);
    EXPECT_EQ(e.time, 0x0000);
    EXPECT_EQ(e.local_date, 0x0021);
    EXPECT_EQ(e.local_time, 0x0000);
    // No extra fields (no ZIP64, no time stamps, no padding) and no data descriptor.
    EXPECT_EQ(e.central_extra, 0);
    EXPECT_EQ(e.local_extra, 0);
    EXPECT_EQ(e.flags & 0x0009, 0);  // neither encrypted nor with a data descriptor
    EXPECT_LT(e.version_needed, 45);  // ZIP64 needs 4.5
    // Names outside ASCII are flagged as UTF-8.
    bool ascii = true;
    for (unsigned char c : e.name) ascii = ascii && c < 0x80;
    EXPECT_EQ((e.flags & 0x0800) != 0, !ascii);
  }
}

TEST(PackageToZip, SamePackageGivesTheSameBytes) {
  auto first = package_to_zip(sample_package());
  auto second = package_to_zip(sample_package());
  ASSERT_TRUE(first.ok() && second.ok());
  EXPECT_EQ(first.value(), second.value());
}

TEST(PackageToZip, RoundTripKeepsNamesAndBytes) {
  Package without_content_types = sample_package();
  remove_part(without_content_types, "/[Content_Types].xml");
  for (const Package& package : {sample_package(), without_content_types, Package{}}) {
    auto zip = package_to_zip(package);
    ASSERT_TRUE(zip.ok()) << display_package_error(zip.error());
    auto reopened = open_package(zip.value());
    ASSERT_TRUE(reopened.ok()) << display_package_error(reopened.error());
    EXPECT_EQ(reopened.value(), package);
  }
}

// Parts of several megabytes, one that Deflate cannot shrink (so the archive
// outgrows the room the writer set aside for it) and one it shrinks to little,
// come back as they were.
TEST(PackageToZip, LargePartsRoundTrip) {
  std::string noise(3 << 20, '\0');
  uint64_t state = 88172645463325252ull;
  for (char& c : noise) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    c = static_cast<char>(state);
  }
  Package package = sample_package();
  put_part(package, "/ppt/media/noise.bin", noise);
  put_part(package, "/ppt/slides/slide1.xml", std::string(2 << 20, 's'));
  auto zip = package_to_zip(package);
  ASSERT_TRUE(zip.ok()) << display_package_error(zip.error());
  EXPECT_GT(zip.value().size(), noise.size());
  auto reopened = open_package(zip.value());
  ASSERT_TRUE(reopened.ok()) << display_package_error(reopened.error());
  EXPECT_TRUE(reopened.value() == package);
}

TEST(PackageToZip, PartNamesWithSeveralLeadingSlashesLoseThemAll) {
  Package package;
  put_part(package, "//ppt/x.xml", "x");
  auto zip = package_to_zip(package);
  ASSERT_TRUE(zip.ok());
  EXPECT_EQ(list_zip(zip.value()).entries.at(0).name, "ppt/x.xml");
}

// A part the package would hold under a name no reader gives back (against
// the naming rules, with a control character, or where another part stands
// as its folder or in it) is refused, naming the part; the same names in the
// source a package is written over are its own, and are written as they are.
TEST(PackageToZip, NamesNoReaderGivesBackAreRefused) {
  struct Case {
    std::string name;
    std::vector<std::string> parts;
    std::string refused;  // empty: written
  };
  const Case cases[] = {
      {"a part under a part", {"/ppt/slides/slide1.xml", "/ppt/slides/slide1.xml/ts.xml"}, "/ppt/slides/slide1.xml"},
      {"a part where parts lie", {"/ppt/slides", "/ppt/slides/slide1.xml"}, "/ppt/slides"},
      {"a drive", {"/c:/ts.xml"}, "/c:/ts.xml"},
      {"a dot segment", {"/ppt/./ts.xml"}, "/ppt/./ts.xml"},
      {"a control character", {std::string("/ppt/ts\0x.xml", 14)}, std::string("/ppt/ts\0x.xml", 14)},
      {"names that only share a start", {"/ppt/slides", "/ppt/slides-old/slide1.xml", "/ppt/slides2.xml"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Package package;
    for (const std::string& name : c.parts) put_part(package, name, "x");
    auto zip = package_to_zip(package);
    if (c.refused.empty()) {
      EXPECT_TRUE(zip.ok()) << display_package_error(zip.error());
      continue;
    }
    ASSERT_FALSE(zip.ok());
    EXPECT_EQ(zip.error().kind, PackageError::Kind::BadPart);
    EXPECT_EQ(zip.error().part, c.refused);
    // Written over a source that holds them, they are the source's own.
    auto source_zip = testing::build_zip({testing::RawEntry{.name = "ppt/other.xml", .content = "y"}});
    Package source = package;
    put_part(source, "/ppt/other.xml", "y");
    EXPECT_TRUE(package_to_zip(package, OpenedFrom{source, source_zip}).ok());
  }
}

// A part written anew is compressed by libdeflate at its level 9, and one of
// half a mebibyte or more at its level 7, each of about the bytes zlib's best
// and default levels give; the headers mark the level as zlib's writer would
// (maximum, normal), and the archive reads back as the package either way.
// A part that does not deflate to fewer bytes is compressed all the same, as
// zlib's writer compressed it.
TEST(PackageToZip, CompressesALargePartAtTheDefaultLevel) {
  std::string lines;
  for (int i = 0; lines.size() < 600 * 1024; ++i) {
    lines += "<Override PartName=\"/ppt/slides/slide" + std::to_string(i) +
             ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slide+xml\"/>";
  }
  const std::string small = lines.substr(0, 100 * 1024);
  const std::string tiny = "a";
  Package package;
  put_part(package, "/[Content_Types].xml", lines);
  put_part(package, "/ppt/small.xml", small);
  put_part(package, "/ppt/tiny.xml", tiny);
  auto zip = package_to_zip(package);
  ASSERT_TRUE(zip.ok()) << display_package_error(zip.error());
  auto reopened = open_package(zip.value());
  ASSERT_TRUE(reopened.ok()) << display_package_error(reopened.error());
  EXPECT_TRUE(reopened.value() == package);
  const auto libdeflate_size = [](const std::string& content, int level) {
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
    std::string out(libdeflate_deflate_compress_bound(compressor, content.size()), '\0');
    const size_t n = libdeflate_deflate_compress(compressor, content.data(), content.size(), out.data(), out.size());
    libdeflate_free_compressor(compressor);
    return n;
  };
  const struct {
    std::string_view entry;
    const std::string& content;
    int level;
    int zlib_level;
    uint16_t level_flags;
  } cases[] = {{"[Content_Types].xml", lines, 7, 6, 0},
               {"ppt/small.xml", small, 9, 9, 0x0002},
               {"ppt/tiny.xml", tiny, 9, 9, 0x0002}};
  const testing::Listing listing = list_zip(zip.value());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const testing::ListedEntry* entry = listed_entry(listing, c.entry);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->method, 8);
    EXPECT_EQ(entry->compressed_size, libdeflate_size(c.content, c.level));
    // Within a percent of what zlib makes at the level it stands for (a text
    // of a few bytes takes a few bytes more).
    if (c.content.size() > 1024) {
      EXPECT_LE(entry->compressed_size, testing::deflate_raw(c.content, c.zlib_level, 9).size() * 101 / 100);
    }
    EXPECT_EQ(entry->flags & 0x0006, c.level_flags);
    EXPECT_EQ(entry->local_flags & 0x0006, c.level_flags);
    EXPECT_EQ(entry->version_needed, 20);
  }
}

// Writing over the source a package was opened from: the parts it left as they
// are keep their data from there, compressed (at level 0 here, so that a copy
// is told from a fresh compression by its size) or stored uncompressed as the
// source stored them; every other part is compressed anew, and the archive
// reads back as the package either way.
TEST(PackageToZipOverSource, CopiesTheDataOfUnchangedEntriesAsTheyStand) {
  using testing::RawEntry;
  const std::string text(4000, 'a');
  const std::string level0 = testing::deflate_raw(text, 0);
  auto stored_as_level0 = [&](std::string name, std::string content) {
    return RawEntry{.name = std::move(name), .content = content, .stored_data = testing::deflate_raw(content, 0)};
  };
  const std::string source_zip = testing::build_zip({
      stored_as_level0("[Content_Types].xml", "<Types/>" + text),
      stored_as_level0("ppt/kept.xml", text),
      stored_as_level0("ppt/changed.xml", text),
      RawEntry{.name = "ppt/stored.xml", .content = text, .deflate = false},
      RawEntry{.name = "ppt/stored-changed.xml", .content = text, .deflate = false},
      // Written with a data descriptor flagged (its sizes in the records all the same).
      RawEntry{.name = "ppt/described.xml", .content = text, .flags = 0x0008, .stored_data = level0},
      // Two entries of one part: the later one gave the part.
      RawEntry{.name = "ppt/twice.xml", .content = text + "b"},
      stored_as_level0("/ppt/twice.xml", text),
  });
  auto source = open_package(source_zip);
  ASSERT_TRUE(source.ok()) << display_package_error(source.error());
  Package package = source.value();
  put_part(package, "/ppt/changed.xml", text + "c");
  put_part(package, "/ppt/stored-changed.xml", text + "c");
  put_part(package, "/ppt/new.xml", text);

  auto zip = package_to_zip(package, OpenedFrom{source.value(), source_zip});
  ASSERT_TRUE(zip.ok()) << display_package_error(zip.error());
  auto reopened = open_package(zip.value());
  ASSERT_TRUE(reopened.ok()) << display_package_error(reopened.error());
  EXPECT_TRUE(reopened.value() == package);

  // How each entry comes out: copied compressed, copied stored, or compressed anew.
  enum class Data { Copied, Stored, Fresh };
  const struct {
    std::string_view entry;
    Data data;
  } cases[] = {{"[Content_Types].xml", Data::Copied}, {"ppt/kept.xml", Data::Copied},
               {"ppt/twice.xml", Data::Copied},       {"ppt/described.xml", Data::Copied},
               {"ppt/stored.xml", Data::Stored},      {"ppt/changed.xml", Data::Fresh},
               {"ppt/stored-changed.xml", Data::Fresh}, {"ppt/new.xml", Data::Fresh}};
  const testing::Listing listing = list_zip(zip.value());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const testing::ListedEntry* entry = listed_entry(listing, c.entry);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->method, c.data == Data::Stored ? 0 : 8);
    EXPECT_EQ(entry->date, 0x0021);
    EXPECT_EQ(entry->time, 0x0000);
    EXPECT_EQ(entry->flags & 0x0009, 0);
    EXPECT_EQ(entry->central_extra, 0);
    EXPECT_EQ(entry->local_extra, 0);
    if (c.data == Data::Stored) {
      EXPECT_EQ(entry->compressed_size, text.size());
    } else {
      EXPECT_EQ(entry->compressed_size >= level0.size(), c.data == Data::Copied) << entry->compressed_size;
    }
  }
  // The same package over the same source gives the same bytes.
  auto again = package_to_zip(package, OpenedFrom{source.value(), source_zip});
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again.value(), zip.value());
}

// A Strict package is opened with its namespaces rewritten: a part so changed
// is no longer the data of its entry and is compressed anew.
TEST(PackageToZipOverSource, PartsRewrittenOnOpeningAreCompressedAnew) {
  const std::string strict_types =
      R"(<Types xmlns="http://purl.oclc.org/ooxml/package/content-types"/>)";
  // Namespaces at the end of the text, with and without a path after them.
  const std::string source_zip = testing::build_zip(
      {{.name = "[Content_Types].xml", .content = strict_types},
       {.name = "ppt/a.xml", .content = "<a/>"},
       {.name = "ppt/b.xml", .content = "<b>http://purl.oclc.org/ooxml/"},
       {.name = "ppt/c.xml", .content = "<c>http://purl.oclc.org/ooxml/x"},
       {.name = "ppt/d.xml", .content = "<d>http://purl.oclc.org/ooxml/officeDocument/extendedProperties"}});
  auto source = open_package(source_zip);
  ASSERT_TRUE(source.ok());
  ASSERT_NE(source->parts.at("/[Content_Types].xml"), strict_types);
  ASSERT_EQ(source->parts.at("/ppt/a.xml"), "<a/>");
  auto zip = package_to_zip(source.value(), OpenedFrom{source.value(), source_zip});
  ASSERT_TRUE(zip.ok());
  // The entries as they stand, with no namespace rewritten on the way.
  auto reopened = open_package_partly(zip.value(), [](std::string_view) { return true; });
  ASSERT_TRUE(reopened.ok());
  EXPECT_TRUE(reopened->package == source.value());
}

// A part that opening re-encoded from UTF-16 is written as its entry holds it
// while it is unchanged (its entry's data copied, stored or compressed as it
// stands), and as its UTF-8 text once it is changed; the package reads back
// as it was written, whether the writing is told the changed parts or finds them.
TEST(PackageToZipOverSource, PartsReEncodedOnOpeningComeBackAsTheirEntriesHoldThem) {
  using slides::testing::ByteOrder;
  using slides::testing::utf16_bytes;
  const std::string text = R"(<?xml version="1.0" encoding="UTF-16"?><kept>)" + std::string(2000, 'k') + "</kept>";
  const std::string little = utf16_bytes(text, ByteOrder::Little);
  const std::string big = utf16_bytes(text, ByteOrder::Big);
  const std::string level0 = testing::deflate_raw(little, 0);
  const std::string source_zip = testing::build_zip({
      {.name = "[Content_Types].xml", .content = "<Types/>"},
      {.name = "ppt/kept.xml", .content = little, .stored_data = level0},
      {.name = "ppt/stored.xml", .content = big, .deflate = false},
      {.name = "ppt/changed.xml", .content = little},
  });
  auto source = open_package(source_zip);
  ASSERT_TRUE(source.ok()) << display_package_error(source.error());
  ASSERT_TRUE(source->parts.at("/ppt/kept.xml").re_encoded());
  Package package = source.value();
  put_part(package, "/ppt/changed.xml", "<changed/>");
  const std::vector<std::string> changed = {"/ppt/changed.xml"};
  auto zip = package_to_zip(package, OpenedFrom{source.value(), source_zip});
  ASSERT_TRUE(zip.ok()) << display_package_error(zip.error());
  auto told = package_to_zip(package, OpenedFrom{source.value(), source_zip, nullptr, &changed});
  ASSERT_TRUE(told.ok());
  EXPECT_EQ(told.value(), zip.value());

  const std::map<std::string, std::string> entries = testing::inflated_entries(zip.value());
  EXPECT_EQ(entries.at("ppt/kept.xml"), little);
  EXPECT_EQ(entries.at("ppt/stored.xml"), big);
  EXPECT_EQ(entries.at("ppt/changed.xml"), "<changed/>");
  const testing::Listing listing = list_zip(zip.value());
  const testing::ListedEntry* kept = listed_entry(listing, "ppt/kept.xml");
  ASSERT_NE(kept, nullptr);
  EXPECT_GE(kept->compressed_size, level0.size()) << "the entry's data is copied";
  const testing::ListedEntry* stored = listed_entry(listing, "ppt/stored.xml");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->method, 0);
  auto reopened = open_package(zip.value());
  ASSERT_TRUE(reopened.ok());
  EXPECT_TRUE(reopened.value() == package);
}

// A part of a Strict package that opening re-encoded and then rewrote is
// neither its entry's bytes nor what they read as: it is written as its text,
// even where the text is exactly as long as the entry.
TEST(PackageToZipOverSource, APartReEncodedAndRewrittenOnOpeningIsWrittenAsItsText) {
  using slides::testing::ByteOrder;
  using slides::testing::utf16_bytes;
  const std::string strict_types = R"(<Types xmlns="http://purl.oclc.org/ooxml/package/content-types"/>)";
  // Each letter of three UTF-8 bytes and two of UTF-16 brings the text, as
  // long as its entry at first, one byte closer to it.
  for (int letters = 0; letters < 400; ++letters) {
    std::string text = R"(<?xml version="1.0" encoding="UTF-16"?>)"
                       R"(<p:sld xmlns:p="http://purl.oclc.org/ooxml/presentationml/main">)";
    for (int i = 0; i < letters; ++i) text += "中";
    text += "</p:sld>";
    const std::string stored = utf16_bytes(text, ByteOrder::Little);
    const std::string source_zip = testing::build_zip(
        {{.name = "[Content_Types].xml", .content = strict_types}, {.name = "ppt/slide.xml", .content = stored}});
    auto source = open_package(source_zip);
    ASSERT_TRUE(source.ok());
    const PartBytes& part = source->parts.at("/ppt/slide.xml");
    ASSERT_NE(part.str().find("http://schemas.openxmlformats.org/presentationml/2006/main"), std::string::npos);
    if (part.size() != stored.size()) continue;
    auto zip = package_to_zip(source.value(), OpenedFrom{source.value(), source_zip});
    ASSERT_TRUE(zip.ok());
    EXPECT_EQ(testing::inflated_entries(zip.value()).at("ppt/slide.xml"), part.str());
    auto reopened = open_package(zip.value());
    ASSERT_TRUE(reopened.ok());
    EXPECT_TRUE(reopened.value() == source.value());
    return;
  }
  FAIL() << "no text as long as its entry";
}

}  // namespace
}  // namespace slides::opc
