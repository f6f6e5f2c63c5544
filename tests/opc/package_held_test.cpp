#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "opc/package.h"
#include "opc/zip.h"
#include "support/utf16_bytes.h"
#include "zip_builder.h"

namespace slides::opc {
namespace {

using testing::RawEntry;

// A package opened with its archive, the archive shared as a session holds it,
// and the parts as opening made them.
struct HeldSource {
  std::string bytes;
  Package package;
  std::shared_ptr<const PackageZip> zip;
  Package opened;
};

HeldSource open_held_source(std::string bytes) {
  HeldSource held;
  held.bytes = std::move(bytes);
  auto opened = open_package_with_zip(held.bytes);
  EXPECT_TRUE(opened.ok()) << display_package_error(opened.error());
  if (!opened.ok()) return held;
  held.package = std::move(opened->package);
  held.zip = std::make_shared<const PackageZip>(std::move(opened->zip));
  held.opened = held.package;
  return held;
}

TEST(HoldPartsCompressed, PartsAsTheirEntriesHoldThemAreMadeWhenReadAndLetGoAtTheNextCall) {
  using slides::testing::ByteOrder;
  using slides::testing::utf16_bytes;
  const std::string text = "<p:sld>" + std::string(3000, 's') + "</p:sld>";
  const std::string utf16 =
      utf16_bytes(R"(<?xml version="1.0" encoding="UTF-16"?><kept>k</kept>)", ByteOrder::Little);
  RawEntry short_of_its_size{.name = "ppt/short.xml", .content = "tiny"};
  short_of_its_size.declared_size = 100;
  HeldSource held = open_held_source(testing::build_zip({
      {.name = "[Content_Types].xml", .content = "<Types/>"},
      {.name = "ppt/deflated.xml", .content = text},
      {.name = "ppt/stored.bin", .content = text, .deflate = false},
      {.name = "ppt/empty.xml", .content = ""},
      // Its data begins past an extra field that only its local header has.
      {.name = "ppt/extra.xml", .content = text, .local_extra = std::string("\x99\x99\x02\x00" "ab", 6)},
      {.name = "ppt/utf16.xml", .content = utf16},
      short_of_its_size,
      // Of two entries of one part, the later one gave it.
      {.name = "ppt/twice.xml", .content = "first"},
      {.name = "/ppt/twice.xml", .content = text + "second"},
  }));
  ASSERT_TRUE(held.zip);
  hold_parts_compressed(held.package, held.zip);

  const struct {
    std::string_view part;
    bool held;
  } cases[] = {{"/[Content_Types].xml", true}, {"/ppt/deflated.xml", true}, {"/ppt/stored.bin", true},
               {"/ppt/empty.xml", true},       {"/ppt/extra.xml", true},    {"/ppt/twice.xml", true},
               // Opening re-encoded it, and kept its text.
               {"/ppt/utf16.xml", false},
               // Its bytes are not of its entry's size.
               {"/ppt/short.xml", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.part);
    const PartBytes& part = held.package.parts.at(std::string(c.part));
    const PartBytes& opened = held.opened.parts.at(std::string(c.part));
    EXPECT_EQ(part.entry() != nullptr, c.held);
    EXPECT_EQ(part.made(), !c.held);
    // Its size is known unmade.
    EXPECT_EQ(part.size(), opened.size());
    EXPECT_EQ(part.made(), !c.held);
    EXPECT_EQ(part.str(), opened.str());
    EXPECT_TRUE(part.made());
  }
  EXPECT_EQ(held.package.parts.at("/ppt/twice.xml"), text + "second");

  // What was made goes at the next call; the bytes come again the same.
  hold_parts_compressed(held.package, held.zip);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.part);
    EXPECT_EQ(held.package.parts.at(std::string(c.part)).made(), !c.held);
  }
  EXPECT_TRUE(held.package == held.opened);
}

// After a request, what it made of the held parts goes; a request that made
// none leaves the package as it is, even a part it could hold.
TEST(HoldPartsCompressed, WhatWasMadeSinceGoesAndNothingElseIsLookedAt) {
  HeldSource held = open_held_source(testing::build_zip({
      {.name = "[Content_Types].xml", .content = "<Types/>"},
      {.name = "ppt/a.xml", .content = "<a>" + std::string(500, 'a') + "</a>"},
      {.name = "ppt/b.xml", .content = "<b>" + std::string(500, 'b') + "</b>"},
  }));
  ASSERT_TRUE(held.zip);
  hold_parts_compressed(held.package, held.zip);
  ASSERT_FALSE(held.package.parts.at("/ppt/a.xml").made());

  // Nothing made: a part put back as plain bytes stays as it was put.
  held.package.parts.at("/ppt/b.xml") = PartBytes(held.opened.parts.at("/ppt/b.xml").str());
  let_go_made_parts(held.package, held.zip);
  EXPECT_EQ(held.package.parts.at("/ppt/b.xml").entry(), nullptr);

  // A part read: it goes again, and the pass holds what it may hold.
  EXPECT_EQ(held.package.parts.at("/ppt/a.xml").str(), held.opened.parts.at("/ppt/a.xml").str());
  ASSERT_TRUE(held.package.parts.at("/ppt/a.xml").made());
  let_go_made_parts(held.package, held.zip);
  EXPECT_FALSE(held.package.parts.at("/ppt/a.xml").made());
  EXPECT_NE(held.package.parts.at("/ppt/b.xml").entry(), nullptr);
  EXPECT_TRUE(held.package == held.opened);
}

// A Strict package's parts that opening rewrote keep their text; those it
// left as their entries hold them are held there.
TEST(HoldPartsCompressed, PartsOpeningRewroteKeepTheirText) {
  HeldSource held = open_held_source(testing::build_zip({
      {.name = "[Content_Types].xml",
       .content = R"(<Types xmlns="http://purl.oclc.org/ooxml/package/content-types"/>)"},
      {.name = "ppt/plain.xml", .content = "<a/>"},
      {.name = "ppt/strict.xml", .content = "<b>http://purl.oclc.org/ooxml/presentationml/main</b>"},
  }));
  ASSERT_TRUE(held.zip);
  ASSERT_EQ(held.package.parts.at("/ppt/strict.xml"),
            "<b>http://schemas.openxmlformats.org/presentationml/2006/main</b>");
  hold_parts_compressed(held.package, held.zip);
  EXPECT_EQ(held.package.parts.at("/[Content_Types].xml").entry(), nullptr);
  EXPECT_EQ(held.package.parts.at("/ppt/strict.xml").entry(), nullptr);
  EXPECT_NE(held.package.parts.at("/ppt/plain.xml").entry(), nullptr);
  EXPECT_TRUE(held.package == held.opened);
}

// A part put in the place of a held one holds its own bytes, which the next
// call leaves alone; one read for a look stays unmade.
TEST(HoldPartsCompressed, PartsReplacedOrLookedAtStayAsTheyAre) {
  HeldSource held = open_held_source(testing::build_zip({
      {.name = "[Content_Types].xml", .content = "<Types/>"},
      {.name = "ppt/a.xml", .content = "<a/>"},
      {.name = "ppt/b.xml", .content = "<b/>"},
  }));
  ASSERT_TRUE(held.zip);
  hold_parts_compressed(held.package, held.zip);
  put_part(held.package, "/ppt/a.xml", "<b/>");
  const PartBytes& looked_at = held.package.parts.at("/ppt/b.xml");
  EXPECT_EQ(*looked_at.for_one_read(), "<b/>");
  EXPECT_FALSE(looked_at.made());
  hold_parts_compressed(held.package, held.zip);
  EXPECT_EQ(held.package.parts.at("/ppt/a.xml").entry(), nullptr);
  EXPECT_EQ(held.package.parts.at("/ppt/a.xml"), "<b/>");
  // Of one size, but not the entry's bytes: compared by them.
  EXPECT_FALSE(held.package.parts.at("/ppt/a.xml") == held.opened.parts.at("/ppt/a.xml"));
  EXPECT_TRUE(held.package.parts.at("/ppt/b.xml") == held.opened.parts.at("/ppt/b.xml"));
}

// Writing over a held source gives the bytes that writing over the source as
// opened gives, and copies the held parts' data without making their bytes.
TEST(HoldPartsCompressed, AWriteOverTheSourceCopiesHeldPartsUnmade) {
  const std::string text(4000, 'a');
  const std::string source = testing::build_zip({
      {.name = "[Content_Types].xml", .content = "<Types/>" + text},
      {.name = "ppt/kept.xml", .content = text, .stored_data = testing::deflate_raw(text, 0)},
      {.name = "ppt/stored.xml", .content = text, .deflate = false},
      {.name = "ppt/changed.xml", .content = text},
  });
  HeldSource held = open_held_source(source);
  ASSERT_TRUE(held.zip);
  auto as_opened = PackageZip::open(held.bytes);
  ASSERT_TRUE(as_opened.ok());
  Package output_as_opened = held.opened;
  put_part(output_as_opened, "/ppt/changed.xml", text + "c");
  auto expected = package_to_zip(output_as_opened, OpenedFrom{held.opened, held.bytes, &as_opened.value()});
  ASSERT_TRUE(expected.ok()) << display_package_error(expected.error());

  hold_parts_compressed(held.package, held.zip);
  Package output = held.package;
  put_part(output, "/ppt/changed.xml", text + "c");
  const std::vector<std::string> changed = {"/ppt/changed.xml"};
  for (const std::vector<std::string>* told : {static_cast<const std::vector<std::string>*>(nullptr), &changed}) {
    auto written = package_to_zip(output, OpenedFrom{held.package, held.bytes, held.zip.get(), told});
    ASSERT_TRUE(written.ok()) << display_package_error(written.error());
    EXPECT_EQ(written.value(), expected.value());
    for (const char* part : {"/[Content_Types].xml", "/ppt/kept.xml", "/ppt/stored.xml"}) {
      EXPECT_FALSE(held.package.parts.at(part).made()) << part;
    }
  }
}

// Inflating an entry again gives what reading the archive gave; an entry that
// does not come to its size is refused rather than given short.
TEST(ZipInflateAgain, EachEntryGivesWhatReadingTheArchiveGave) {
  const std::string text = "<p:sld>" + std::string(5000, 'x') + "</p:sld>";
  RawEntry short_of_its_size{.name = "short", .content = "tiny"};
  short_of_its_size.declared_size = 100;
  const std::string bytes = testing::build_zip({
      {.name = "deflated", .content = text},
      {.name = "stored", .content = text, .deflate = false},
      {.name = "empty", .content = ""},
      {.name = "extra", .content = text, .local_extra = std::string("\x99\x99\x03\x00xyz", 7)},
      {.name = "described", .content = text, .flags = 0x0008},
      short_of_its_size,
  });
  std::map<std::string, std::string> read;
  auto archive = zip::SourceArchive::open_and_read(bytes, {.max_total_bytes = UINT64_MAX},
                                                   [&](std::string name, std::string content) {
                                                     read.emplace(std::move(name), std::move(content));
                                                   });
  ASSERT_TRUE(archive.ok()) << archive.error();
  ASSERT_EQ(archive->entries().size(), 6u);
  for (const zip::StoredEntry& entry : archive->entries()) {
    SCOPED_TRACE(entry.name);
    auto again = archive->inflate(entry);
    if (entry.name == "short") {
      ASSERT_FALSE(again.ok());
      EXPECT_EQ(again.error(), "entry " + entry.name + " does not inflate to its 100 bytes again");
      continue;
    }
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_EQ(again.value(), read.at(entry.name));
  }
}

// An entry whose data no longer matches its CRC-32 is refused.
TEST(ZipInflateAgain, DataThatMissesItsCrcIsRefused) {
  RawEntry wrong{.name = "wrong", .content = "some text"};
  wrong.crc = testing::crc_of("other text");
  const std::string bytes = testing::build_zip({wrong});
  auto archive = zip::SourceArchive::open(bytes);
  ASSERT_TRUE(archive.ok()) << archive.error();
  ASSERT_EQ(archive->entries().size(), 1u);
  EXPECT_FALSE(archive->inflate(archive->entries().front()).ok());
}

// A copied entry's content is asked for only where the writer comes to store it.
TEST(ZipWrite, ACopiedEntryMakesItsContentOnlyToBeStored) {
  const std::string letters(size_t{256} << 10, 'a');
  const std::string text = "<p:sld>a slide</p:sld>";
  std::vector<zip::WriteEntry> first = {{"a1", letters, std::nullopt},
                                        {"a2", letters, std::nullopt},
                                        {"a3", letters, std::nullopt},
                                        {"t", text, std::nullopt}};
  auto written = zip::write_archive(first);
  ASSERT_TRUE(written.ok()) << written.error();
  auto source = zip::SourceArchive::open(*written);
  ASSERT_TRUE(source.ok()) << source.error();
  std::map<std::string, int> asked;
  std::vector<zip::WriteEntry> copies;
  for (const zip::StoredEntry& entry : source->entries()) {
    const std::string& content = entry.name == "t" ? text : letters;
    zip::WriteEntry copy{first[entry.index].name, {}, entry.index};
    copy.content_of = [&asked, &content, name = entry.name] {
      ++asked[name];
      return std::string_view(content);
    };
    copy.content_size = content.size();
    copies.push_back(std::move(copy));
  }
  const zip::ReadLimits rule{.max_total_bytes = UINT64_MAX, .max_ratio = 100, .ratio_free_bytes = 500000};
  auto again = zip::write_archive(copies, &source.value(), rule);
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ(asked, (std::map<std::string, int>{{"a1", 1}}));
  std::vector<std::string> stored;
  for (const testing::ListedEntry& entry : testing::list_zip(*again).entries) {
    if (entry.method == 0) stored.push_back(entry.name);
  }
  EXPECT_EQ(stored, std::vector<std::string>{"a1"});
  const std::map<std::string, std::string> entries = testing::inflated_entries(*again);
  EXPECT_EQ(entries.at("a1"), letters);
  EXPECT_EQ(entries.at("t"), text);
}

}  // namespace
}  // namespace slides::opc
