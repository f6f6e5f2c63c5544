// Every module of the corpus's macro-enabled decks lowers with no error in any
// procedure, and keeps the lowering's promises.
#include <gtest/gtest.h>

#include "base/text.h"
#include "invariants.h"
#include "opc/package.h"
#include "support/test_support.h"
#include "vba/frontend/module_parser.h"
#include "vba/ir/lower.h"
#include "vba/project/vba_project.h"

namespace slides::vba {
namespace {

// Picks the macro-enabled decks of the shared corpus by file extension, takes the VBA project out
// of each package, and parses and lowers its modules. A deck that cannot be opened or read ends
// the test, because the later steps need its contents, while a faulty module is only recorded so
// that the others are still checked.
bool macro_enabled(const std::string& path) {
  return text::ends_with(path, ".pptm") || text::ends_with(path, ".ppsm") ||
         text::ends_with(path, ".potm");
}

TEST(LoweringCorpus, EveryModuleLowersWithoutErrors) {
  if (!slides::testing::shared_dir()) GTEST_SKIP() << "no shared corpus";
  int procedures = 0;
  for (const std::string& path : slides::testing::corpus_decks()) {
    if (!macro_enabled(path)) continue;
    auto package = opc::open_package(slides::testing::read_file(path));
    ASSERT_TRUE(package.ok()) << path;
    auto part = opc::part_bytes(package.value(), "/ppt/vbaProject.bin");
    ASSERT_TRUE(part.ok()) << path;
    auto project = project::read_vba_project(part.value(), "ppt/vbaProject.bin");
    ASSERT_TRUE(project.ok()) << path;
    for (const project::VbaModule& source : project.value().modules) {
      IrModule module = lower_module(parse_module(source.source));
      // Comparing with an empty list makes a failure print the broken invariants themselves.
      EXPECT_EQ(test::broken_invariants(module), std::vector<std::string>{})
          << path << " " << source.name;
      for (const ProcedureDiagnostics& d : module.procedure_diagnostics) {
        ++procedures;
        // The check for an empty list is needed because front() on an empty vector is undefined.
        EXPECT_TRUE(d.ok) << path << " " << source.name << "." << d.name << ": "
                          << (d.errors.empty() ? "" : d.errors.front());
      }
    }
  }
  // Without this, a corpus with no matching decks or procedures would pass without checking
  // anything.
  EXPECT_GT(procedures, 0);
}

}  // namespace
}  // namespace slides::vba
