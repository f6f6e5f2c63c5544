/*
 * Runs each deck of the shared corpus through opening, checking, writing and reopening. The checks
 * in between cover part names, relationships and content types, and the reopened package must
 * equal the first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "opc/content_types.h"
#include "opc/package.h"
#include "opc/relationships.h"
#include "support/test_support.h"

namespace slides::opc {
namespace {

TEST(PackageCorpus, EveryDeckOpensAndRoundTrips) {
  auto decks = slides::testing::corpus_decks();
  // Without a corpus the loop would pass having tested nothing, so the test reports itself as
  // skipped.
  if (decks.empty()) GTEST_SKIP() << "no shared corpus";
  for (const std::string& path : decks) {
    SCOPED_TRACE(std::filesystem::path(path).filename().string());
    auto opened = open_package(slides::testing::read_file(path));
    ASSERT_TRUE(opened.ok()) << display_package_error(opened.error());
    const Package& package = opened.value();
    EXPECT_TRUE(has_part(package, "/[Content_Types].xml"));
    for (const auto& [name, bytes] : package.parts) {
      EXPECT_TRUE(name.starts_with("/") && !name.starts_with("//")) << name;
    }

    auto zip = package_to_zip(package);
    ASSERT_TRUE(zip.ok()) << display_package_error(zip.error());
    auto again = package_to_zip(package);
    ASSERT_TRUE(again.ok());
    // Comparing inside EXPECT_TRUE keeps a failure from printing both archives.
    EXPECT_TRUE(zip.value() == again.value()) << "writing twice gave different bytes";

    // Every relationships part reads, the main part is reachable from the root,
    // and every part has a content type.
    for (const auto& [name, bytes] : package.parts) {
      if (!name.ends_with(".rels")) continue;
      size_t rels_dir = name.rfind("/_rels/");
      ASSERT_NE(rels_dir, std::string::npos) << name;
      // Turns the name of a relationships part into that of its source, where 7 is the length of
      // "/_rels/" and 5 that of ".rels". From /ppt/slides/_rels/slide1.xml.rels comes
      // /ppt/slides/slide1.xml.
      std::string source = name.substr(0, rels_dir) + "/" +
                           name.substr(rels_dir + 7, name.size() - rels_dir - 7 - 5);
      // The package's own /_rels/.rels leaves nothing on either side of the slash, and that bare
      // slash stands for the root.
      if (source == "/") source = std::string(PACKAGE_ROOT);
      auto read = read_relationships(package, source);
      EXPECT_TRUE(read.ok()) << name << ": " << display_package_error(read.error());
    }
    auto main_part = relationship_target_by_type(package, PACKAGE_ROOT, "/officeDocument");
    ASSERT_TRUE(main_part.ok());
    ASSERT_TRUE(main_part.value().has_value());
    auto reached = reachable_parts(package);
    EXPECT_TRUE(reached.contains(*main_part.value()));
    for (const auto& [name, bytes] : package.parts) {
      // The part that assigns the types is not required to have one itself.
      if (name == CONTENT_TYPES_PART) continue;
      auto type = default_content_type(package, name);
      ASSERT_TRUE(type.ok()) << display_package_error(type.error());
      EXPECT_TRUE(type.value().has_value()) << name;
    }

    auto reopened = open_package(zip.value());
    ASSERT_TRUE(reopened.ok()) << display_package_error(reopened.error());
    EXPECT_TRUE(reopened.value() == package) << "parts changed through a round trip";
  }
}

}  // namespace
}  // namespace slides::opc
