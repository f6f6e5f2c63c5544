/*
 * Checks the in-memory package: a map from part names to bytes, with helper functions that look
 * up, replace and remove parts and report failures as PackageError values. The tests build
 * packages directly, with no archive involved, and compare exact strings, so a change to the
 * wording of an error or to the initial XML shows up here. The later tests cover how PartBytes
 * shares content between package copies and puts off making it until it is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "opc/package.h"

namespace slides::opc {
namespace {

TEST(PackageError, DisplayTexts) {
  EXPECT_EQ(display_package_error(PackageError::not_zip("Not a zip archive")),
            "пакет не читается как zip: Not a zip archive");
  EXPECT_EQ(display_package_error(PackageError::missing_part("/ppt/presentation.xml")),
            "части /ppt/presentation.xml в пакете нет");
  EXPECT_EQ(display_package_error(PackageError::bad_part("/ppt/slides/slide1.xml", "плохо")),
            "часть /ppt/slides/slide1.xml не разбирается: плохо");
}

TEST(PackageParts, NewPackageHoldsOnlyTheContentTypes) {
  Package package = new_package();
  ASSERT_EQ(package.parts.size(), 1u);
  // The whole text is compared, so attribute order, the line break after the declaration and the
  // absence of any other whitespace all count.
  EXPECT_EQ(part_text(package, "/[Content_Types].xml").value(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" "
            "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>");
}

TEST(PackageParts, NamesAreOrderedByTheirBytes) {
  Package package;
  // Names go in out of order, so the map has to sort them. The first differing bytes decide: U is
  // 0x55, [ is 0x5B, _ is 0x5F and p is 0x70. Within /ppt/, é starts with 0xC3 and so follows z at
  // 0x7A, which holds only while bytes compare as unsigned.
  for (const char* name : {"/ppt/presentation.xml", "/_rels/.rels", "/[Content_Types].xml",
                           "/Upper.xml", "/ppt/é.png", "/ppt/z.png"}) {
    put_part(package, name, "x");
  }
  std::string order;
  for (const auto& [name, bytes] : package.parts) order += name + "|";
  EXPECT_EQ(order,
            "/Upper.xml|/[Content_Types].xml|/_rels/.rels|/ppt/presentation.xml|/ppt/z.png|"
            "/ppt/é.png|");
}

TEST(PackageParts, LookupsAreExactAndCaseSensitive) {
  Package package;
  put_part(package, "/ppt/a.xml", "A");
  EXPECT_TRUE(has_part(package, "/ppt/a.xml"));
  EXPECT_FALSE(has_part(package, "/ppt/A.xml"));
  // The leading slash belongs to the name; a lookup does not add it.
  EXPECT_FALSE(has_part(package, "ppt/a.xml"));
  auto missing = part_bytes(package, "/ppt/A.xml");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), PackageError::missing_part("/ppt/A.xml"));
  EXPECT_EQ(part_text(package, "/nope").error(), PackageError::missing_part("/nope"));
}

TEST(PackageParts, PartTextChecksUtf8AndKeepsTheByteOrderMark) {
  struct Case {
    std::string bytes;
    std::string detail;  // empty when the text reads
  };
  // Indexes in the details count bytes from zero. 0xFF can never occur in UTF-8, so it is invalid
  // at index 2, while 0xC3 opens a two-byte sequence that the text ends too soon to finish, so it
  // is incomplete.
  const Case cases[] = {
      {"\xEF\xBB\xBF<a/>", ""},
      {"plain <a/> é", ""},
      {"ab\xFF", "invalid utf-8 sequence of 1 bytes from index 2"},
      {"ab\xC3", "incomplete utf-8 byte sequence from index 2"},
  };
  for (const auto& c : cases) {
    Package package;
    put_part(package, "/p.xml", c.bytes);
    auto text = part_text(package, "/p.xml");
    if (c.detail.empty()) {
      ASSERT_TRUE(text.ok()) << c.bytes;
      EXPECT_EQ(text.value(), c.bytes);
    } else {
      ASSERT_FALSE(text.ok()) << c.bytes;
      EXPECT_EQ(text.error(), PackageError::bad_part("/p.xml", c.detail));
    }
    // Failing to read as text does not stop the raw bytes from being read, and they come back
    // unaltered.
    EXPECT_EQ(part_bytes(package, "/p.xml").value(), c.bytes);
  }
  Package bom;
  put_part(bom, "/b.xml", "\xEF\xBB\xBFx");
  EXPECT_TRUE(part_text(bom, "/b.xml").value().starts_with("\uFEFF"));
}

TEST(PackageParts, PutReplacesAndRemoveReturnsTheBytes) {
  Package package;
  put_part(package, "/a.xml", "old");
  put_part(package, "/a.xml", "new");
  EXPECT_EQ(package.parts.size(), 1u);
  EXPECT_EQ(part_bytes(package, "/a.xml").value(), "new");
  // A name without a leading slash is stored without being corrected or refused, which brings the
  // count to the two parts expected below.
  put_part(package, "not-absolute", "kept as given");
  EXPECT_TRUE(has_part(package, "not-absolute"));

  EXPECT_EQ(remove_part(package, "/absent"), std::nullopt);
  EXPECT_EQ(package.parts.size(), 2u);
  // The result carries the removed bytes, so a successful removal can be told from a name that was
  // absent.
  EXPECT_EQ(remove_part(package, "/a.xml"), std::optional<std::string>("new"));
  EXPECT_FALSE(has_part(package, "/a.xml"));
  EXPECT_EQ(remove_part(package, "/a.xml"), std::nullopt);
}

// A copy of a package shares its parts' bytes; changing a part in either one
// leaves the other as it was, and parts compare by their bytes wherever they
// are held.
TEST(PackageParts, CopiesShareBytesUntilOneChanges) {
  Package source;
  put_part(source, "/a.xml", "<a/>");
  put_part(source, "/b.xml", "<b/>");
  Package copy = source;
  // Equal pointers prove that the storage is shared; comparing contents would pass for a deep copy
  // too.
  EXPECT_EQ(part_bytes(copy, "/a.xml")->data(), part_bytes(source, "/a.xml")->data());

  put_part(copy, "/a.xml", "<changed/>");
  (void)remove_part(copy, "/b.xml");
  EXPECT_EQ(part_bytes(source, "/a.xml").value(), "<a/>");
  EXPECT_EQ(part_bytes(source, "/b.xml").value(), "<b/>");
  EXPECT_EQ(part_bytes(copy, "/a.xml").value(), "<changed/>");
  EXPECT_NE(copy, source);

  // The same bytes held apart are equal; other bytes of the same length are not.
  put_part(copy, "/a.xml", "<a/>");
  // This part was removed from the copy above, so it must be put back before the two packages can
  // be equal again.
  put_part(copy, "/b.xml", "<b/>");
  EXPECT_EQ(copy, source);
  put_part(copy, "/b.xml", "<c/>");
  EXPECT_NE(copy, source);
  EXPECT_EQ(PartBytes(), PartBytes(std::string()));
  EXPECT_EQ(PartBytes().size(), 0u);
}

// Bytes made when read are made once, whichever copy reads them first; a copy
// compares equal to its original without making them, and to other bytes by
// what they are.
TEST(PackageParts, BytesMadeWhenReadAreMadeOnceForEveryCopy) {
  // The maker below captures this counter by reference, so the counter is declared before the
  // packages and outlives them.
  int made = 0;
  Package package;
  package.parts.insert_or_assign("/a.xml", PartBytes::made_when_read([&made] {
                                   ++made;
                                   return std::string("<a/>");
                                 }));
  const Package copy = package;
  EXPECT_EQ(copy, package);
  // Checked right after the comparison and before any read, since the reads below do run the
  // maker.
  EXPECT_EQ(made, 0);
  EXPECT_EQ(part_text(copy, "/a.xml").value(), "<a/>");
  EXPECT_EQ(part_text(package, "/a.xml").value(), "<a/>");
  EXPECT_EQ(made, 1);

  Package plain;
  put_part(plain, "/a.xml", "<a/>");
  // Here the two sides have no common origin, so equality rests on the content itself.
  EXPECT_EQ(plain, package);
  put_part(plain, "/a.xml", "<b/>");
  EXPECT_NE(plain, package);
  // Bytes given later replace the ones to be made.
  PartBytes bytes = PartBytes::made_when_read([] { return std::string("<x/>"); });
  bytes = std::string("<y/>");
  EXPECT_EQ(bytes, "<y/>");
}

}  // namespace
}  // namespace slides::opc
