#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "opc/package.h"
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

TEST(PackageToZip, PartNamesWithSeveralLeadingSlashesLoseThemAll) {
  Package package;
  put_part(package, "//ppt/x.xml", "x");
  auto zip = package_to_zip(package);
  ASSERT_TRUE(zip.ok());
  EXPECT_EQ(list_zip(zip.value()).entries.at(0).name, "ppt/x.xml");
}

}  // namespace
}  // namespace slides::opc
