/*
 * Reads the VBA project out of decks in the shared corpus and checks the whole path, from the deck
 * file through its package part to decoded module source. One test holds every macro-enabled deck
 * to general rules, the other pins a small deck to exact values. Both skip when there is no shared
 * directory.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/text.h"
#include "opc/package.h"
#include "support/test_support.h"
#include "vba/project/vba_project.h"

namespace slides::vba::project {
namespace {

bool macro_enabled(const std::string& path) {
  return text::ends_with(path, ".pptm") || text::ends_with(path, ".ppsm") || text::ends_with(path, ".potm");
}

// The part is looked up with a leading slash, but the location handed to the reader has none.
OoxmlResult<VbaProject> read_deck_project(const std::string& path) {
  auto package = opc::open_package(slides::testing::read_file(path));
  EXPECT_TRUE(package.ok()) << path;
  auto part = opc::part_bytes(package.value(), "/ppt/vbaProject.bin");
  EXPECT_TRUE(part.ok()) << path;
  return read_vba_project(part.value(), "ppt/vbaProject.bin");
}

TEST(VbaProjectCorpus, EveryMacroEnabledDeckReads) {
  if (!slides::testing::shared_dir()) GTEST_SKIP() << "no shared corpus";
  int decks = 0;
  for (const std::string& path : slides::testing::corpus_decks()) {
    if (!macro_enabled(path)) continue;
    ++decks;
    auto project = read_deck_project(path);
    ASSERT_TRUE(project.ok()) << path << ": " << display_ooxml_error(project.error());
    EXPECT_FALSE(project.value().modules.empty()) << path;
    for (const VbaModule& m : project.value().modules) {
      // A module can carry a decode error while the project as a whole still reads, so each one is
      // checked.
      EXPECT_EQ(m.decode_error, std::nullopt) << path << " " << m.name;
      EXPECT_TRUE(text::starts_with(m.source, "Attribute VB_Name = \"" + m.name + "\"")) << path << " " << m.name;
    }
  }
  // Keeps a corpus without macro-enabled decks from passing with nothing checked.
  EXPECT_GT(decks, 0);
}

TEST(VbaProjectCorpus, TheActionPropertiesDeckHoldsOneStandardModule) {
  auto dir = slides::testing::shared_dir();
  if (!dir) GTEST_SKIP() << "no shared corpus";
  auto project = read_deck_project(*dir + "/corpus/decks/act-props.pptm");
  ASSERT_TRUE(project.ok()) << display_ooxml_error(project.error());
  const VbaProject& p = project.value();
  EXPECT_EQ(p.code_page, 1252);
  EXPECT_EQ(p.references, (std::vector<std::string>{"stdole", "Office"}));
  EXPECT_TRUE(p.designers.empty());
  ASSERT_EQ(p.modules.size(), 1u);
  const VbaModule& m = p.modules[0];
  EXPECT_EQ(m.name, "Module1");
  EXPECT_EQ(m.kind, ModuleKind::Standard);
  EXPECT_EQ(m.stream_path, "/VBA/Module1");
  EXPECT_EQ(m.text_offset, 849u);
  EXPECT_EQ(m.source, "Attribute VB_Name = \"Module1\"\r\nSub Dummy_Macro()\r\n\r\nEnd Sub\r\n");
  // The four lines of source take 31 + 19 + 2 + 9 = 61 bytes, line ends included.
  EXPECT_EQ(m.decompressed_size, 61u);
  EXPECT_EQ(m.compressed_size, 71u);
}

}  // namespace
}  // namespace slides::vba::project
