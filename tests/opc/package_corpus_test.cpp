#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "opc/package.h"
#include "support/test_support.h"

namespace slides::opc {
namespace {

TEST(PackageCorpus, EveryDeckOpensAndRoundTrips) {
  auto decks = slides::testing::corpus_decks();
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
    EXPECT_TRUE(zip.value() == again.value()) << "writing twice gave different bytes";

    auto reopened = open_package(zip.value());
    ASSERT_TRUE(reopened.ok()) << display_package_error(reopened.error());
    EXPECT_TRUE(reopened.value() == package) << "parts changed through a round trip";
  }
}

}  // namespace
}  // namespace slides::opc
