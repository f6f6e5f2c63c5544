// Every module of the corpus's macro-enabled decks parses without problems.
#include <gtest/gtest.h>

#include "base/text.h"
#include "opc/package.h"
#include "support/test_support.h"
#include "vba/frontend/module_checker.h"
#include "vba/frontend/module_parser.h"
#include "vba/project/vba_project.h"

namespace slides::vba {
namespace {

// The test asserts that the VBA part of each deck let through here can be read, so the three
// suffixes decide which decks must carry one.
bool macro_enabled(const std::string& path) {
  return text::ends_with(path, ".pptm") || text::ends_with(path, ".ppsm") ||
         text::ends_with(path, ".potm");
}

TEST(FrontEndCorpus, EveryModuleParsesCleanly) {
  if (!slides::testing::shared_dir()) GTEST_SKIP() << "no shared corpus";
  int modules = 0;
  for (const std::string& path : slides::testing::corpus_decks()) {
    if (!macro_enabled(path)) continue;
    auto package = opc::open_package(slides::testing::read_file(path));
    // A failed ASSERT leaves the whole test, so later decks go unparsed; it also keeps value()
    // from being called on a failed result.
    ASSERT_TRUE(package.ok()) << path;
    auto part = opc::part_bytes(package.value(), "/ppt/vbaProject.bin");
    ASSERT_TRUE(part.ok()) << path;
    auto project = project::read_vba_project(part.value(), "ppt/vbaProject.bin");
    ASSERT_TRUE(project.ok()) << path;
    for (const project::VbaModule& module : project.value().modules) {
      ++modules;
      const ParsedModule parsed = parse_module(module.source);
      // Anything but Clean fails, so an unsupported statement or a line in an #If branch not taken
      // counts as a problem too. EXPECT lets the loop go on and list each such line of the module.
      for (size_t i = 0; i < parsed.diagnostics.size(); ++i) {
        EXPECT_EQ(parsed.diagnostics[i].kind, DiagnosticKind::Clean)
            << path << " " << module.name << " line " << parsed.diagnostics[i].first_line << ": "
            << parsed.diagnostics[i].message.value_or("");
      }
      EXPECT_TRUE(check_module(parsed).empty()) << path << " " << module.name;
      EXPECT_FALSE(parsed.items.empty()) << path << " " << module.name;
    }
  }
  // Without this a corpus with no macro-enabled deck would pass with nothing parsed.
  EXPECT_GT(modules, 0);
}

}  // namespace
}  // namespace slides::vba
