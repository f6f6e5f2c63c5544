// The macro project of a deck: loading the part, its identity, and the
// listing of runnable macros, which compiles code nobody has consented to run.
#include <gtest/gtest.h>

#include "base/format.h"
#include "base/text.h"
#include "host_fixture.h"
#include "opc/package.h"
#include "support/test_support.h"
#include "support/vba_fixture.h"
#include "vba/runtime/compile.h"

namespace slides::vba::testing {
namespace {

fixture::ModulePlan module_plan(std::string name, std::string key, std::string source) {
  fixture::ModulePlan plan;
  plan.name = std::move(name);
  plan.project_key = std::move(key);
  plan.source = "Attribute VB_Name = \"" + plan.name + "\"\r\n" + source;
  return plan;
}

std::string two_module_part() {
  fixture::ProjectPlan plan;
  plan.references = {"stdole", "Office"};
  plan.modules = {module_plan("Module1", "Module", "Sub Main()\r\n  MsgBox \"hi\"\r\nEnd Sub\r\n"),
                  module_plan("Sheet", "Class", "Sub Inside()\r\nEnd Sub\r\n")};
  return fixture::build_vba_project(plan);
}

TEST(MacroProject, LoadsModulesReferencesAndTheIdentityOfThePartBytes) {
  const std::string part = two_module_part();
  auto loaded = load_vba_project(part);
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  const MacroProject& project = loaded.value();
  ASSERT_EQ(project.modules.size(), 2u);
  EXPECT_EQ(project.modules[0].name, "Module1");
  EXPECT_EQ(project.modules[0].kind, ModuleKind::Standard);
  EXPECT_NE(project.modules[0].source.find("MsgBox \"hi\""), std::string::npos);
  EXPECT_EQ(project.modules[1].kind, ModuleKind::Class);
  EXPECT_EQ(project.references, (std::vector<std::string>{"stdole", "Office"}));
  EXPECT_EQ(project.identity, project_identity(part));
  EXPECT_EQ(list_macros(project), (std::vector<std::string>{"Module1.Main"}));

  // The same bytes give the same identity; one byte more or changed does not.
  EXPECT_EQ(load_vba_project(part).value().identity, project.identity);
  std::string changed = part;
  changed.back() = static_cast<char>(changed.back() ^ 1);
  EXPECT_NE(project_identity(changed), project.identity);
}

TEST(MacroProject, IdentityIsLowerCaseHexSha256) {
  EXPECT_EQ(project_identity("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(project_identity(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(MacroProject, UnreadablePartsGiveTheReadersText) {
  for (const std::string& part : {std::string(), std::string("not a compound file at all")}) {
    auto loaded = load_vba_project(part);
    ASSERT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error().find("ppt/vbaProject.bin"), std::string::npos) << loaded.error();
  }
}

TEST(MacroListing, ListsParameterlessSubsOfStandardModulesInOrder) {
  const std::string procedures =
      "Sub Main()\nEnd Sub\n"
      "Sub WithArgument(x)\nEnd Sub\n"
      "Sub WithOptional(Optional x = 1)\nEnd Sub\n"
      "Function Answer()\nEnd Function\n"
      "Property Get Value()\nEnd Property\n"
      "Private Sub Hidden()\nEnd Sub\n";
  const MacroProject project = project_of({
      standard("Module1", procedures),
      of_kind(ModuleKind::Class, "Class1", "Sub Main()\nEnd Sub\n"),
      of_kind(ModuleKind::Form, "UserForm1", "Sub Main()\nEnd Sub\n"),
      of_kind(ModuleKind::Document, "ThisDocument", "Sub Main()\nEnd Sub\n"),
      standard("Tools", "Sub Second()\nEnd Sub\nSub First()\nEnd Sub\n"),
  });
  EXPECT_EQ(list_macros(project),
            (std::vector<std::string>{"Module1.Main", "Module1.Hidden", "Tools.Second", "Tools.First"}));
  EXPECT_TRUE(list_macros(project_of({of_kind(ModuleKind::Class, "C", "Sub Main()\nEnd Sub\n")})).empty());
}

TEST(MacroListing, AModuleThatDoesNotCompileLeavesTheOthersListed) {
  const std::string deep_expression = "Sub Deep()\n  x = " + std::string(5000, '(') + "1" + std::string(5000, ')') +
                                      "\nEnd Sub\nSub AfterDeep()\nEnd Sub\n";
  std::string deep_blocks = "Sub Nested()\n";
  for (int i = 0; i < 3000; ++i) deep_blocks += "If x Then\n";
  for (int i = 0; i < 3000; ++i) deep_blocks += "End If\n";
  deep_blocks += "End Sub\nSub AfterNested()\nEnd Sub\n";
  const std::string huge = "Sub Huge()\n" + std::string(5 << 20, '\'') + "\nEnd Sub\n";
  const MacroProject project = project_of({
      standard("Broken", "Sub Main(\n  x = = 1\nEnd Sub\nSub Fine()\nEnd Sub\n"),
      standard("Deep", deep_expression),
      standard("Nested", deep_blocks),
      standard("Huge", huge),
      standard("Last", "Sub Main()\nEnd Sub\n"),
  });
  // A procedure whose body is refused is still a procedure; the oversized
  // module is not compiled at all, so it lists nothing.
  EXPECT_EQ(list_macros(project), (std::vector<std::string>{"Broken.Fine", "Deep.Deep", "Deep.AfterDeep",
                                                            "Nested.Nested", "Nested.AfterNested", "Last.Main"}));

  // Running anything in such a project stops on the compile error; nothing crashes.
  DeckSession session;
  const MacroRun run = session.run_project(project, "Last.Main");
  EXPECT_EQ(run.outcome.find("kind")->as_string(), "stopped");
  EXPECT_EQ(run.outcome.find("tag")->as_string(), "excel-compile-error");
}

// The listing as compiling each standard module gives it: its parameterless
// Subs, in order.
std::vector<std::string> compiled_listing(const MacroProject& project) {
  std::vector<std::string> names;
  for (const MacroModule& module : project.modules) {
    if (module.kind != ModuleKind::Standard) continue;
    for (const IrProcedure& procedure : compile_module_source(module.source).procedures) {
      if (procedure.kind == ProcedureKind::Sub && procedure.parameters.empty()) {
        names.push_back(fill("{}.{}", module.name, procedure.name));
      }
    }
  }
  return names;
}

// The listing reads the parsed modules without lowering them: it must give
// exactly the procedures a compilation gives, in the same order, whatever the
// front end makes of the text.
TEST(MacroListing, ListsWhatCompilingTheModulesGives) {
  std::string too_deep;
  for (int i = 0; i < 1001; ++i) too_deep += "If x Then\n";
  const std::vector<std::pair<const char*, std::string>> sources = {
      {"kinds and parameters",
       "Sub A()\nEnd Sub\nSub B(x)\nEnd Sub\nFunction F()\nEnd Function\nProperty Let P(v)\nEnd Property\n"
       "Private Static Sub C\nEnd Sub\nPublic Sub [Odd Name]()\nEnd Sub\n"},
      {"conditional compilation",
       "#Const On = 1\n#If On Then\nSub Taken()\nEnd Sub\n#Else\nSub NotTaken()\nEnd Sub\n#End If\n"
       "#If Undefined Then\nSub Undecided()\nEnd Sub\n#End If\n"},
      {"unclosed and nested", "Sub Outer()\nSub Inner()\nEnd Sub\nSub Unclosed()\n"},
      {"continued and joined lines", "Sub _\nJoined()\nEnd Sub\nSub One(): End Sub: Sub Two(): End Sub\n"},
      {"syntax errors", "Sub Broken(\n  x = = 1\nEnd Sub\nSub Fine()\nEnd Sub\nEnd Sub\nSub (\n"},
      {"blocks and declarations that hold no procedure",
       "Enum E\nSub InEnum()\nEnd Enum\nType T\nSub InType()\nEnd Type\nDeclare Sub Beep Lib \"k\" ()\n"
       "Event Changed()\nSub After()\nAttribute After.VB_UserMemId = 0\nEnd Sub\n10 Sub Numbered()\nEnd Sub\n"},
      {"blocks nested too deep for a header", "Sub Deep()\n" + too_deep + "Sub Inside()\nEnd Sub\nSub Next()\nEnd Sub\n"},
  };
  for (const auto& [what, source] : sources) {
    const MacroProject project = project_of({standard("M", source), standard("Second", "Sub Z()\nEnd Sub\n")});
    EXPECT_EQ(list_macros(project), compiled_listing(project)) << what;
  }
  // And the projects of the corpus's macro-enabled decks.
  if (!slides::testing::shared_dir()) return;
  int decks = 0;
  for (const std::string& path : slides::testing::corpus_decks()) {
    if (!text::ends_with(path, ".pptm") && !text::ends_with(path, ".ppsm") && !text::ends_with(path, ".potm")) continue;
    ++decks;
    auto package = opc::open_package(slides::testing::read_file(path));
    ASSERT_TRUE(package.ok()) << path;
    auto part = opc::part_bytes(package.value(), "/ppt/vbaProject.bin");
    ASSERT_TRUE(part.ok()) << path;
    auto project = load_vba_project(part.value());
    ASSERT_TRUE(project.ok()) << path << ": " << project.error();
    EXPECT_FALSE(list_macros(project.value()).empty()) << path;
    EXPECT_EQ(list_macros(project.value()), compiled_listing(project.value())) << path;
  }
  EXPECT_GT(decks, 0);
}

// A standard module of `size` bytes: one Sub, then comment lines.
MacroModule module_of_size(std::string name, size_t size) {
  std::string source = "Sub " + name + "()\nEnd Sub\n";
  while (source.size() + 64 <= size) source += "' " + std::string(61, '-') + "\n";
  source += "'" + std::string(size - source.size() - 1, '-');
  return standard(std::move(name), std::move(source));
}

// The listing parses at most 16 MiB of source in all: a module that would go
// past it lists nothing, as one too large to compile does (which costs the
// listing nothing); the modules after it still list while they fit.
TEST(MacroListing, ParsesAtMostSixteenMiBOfSourceInAll) {
  constexpr size_t kModule = size_t{4} << 20;  // the largest module compiled
  struct Case {
    const char* what;
    std::vector<size_t> sizes;  // of modules M0, M1, ...
    std::vector<std::string> listed;
  };
  const Case cases[] = {
      {"four of the largest modules fill the budget", {kModule, kModule, kModule, kModule, 100},
       {"M0.M0", "M1.M1", "M2.M2", "M3.M3"}},
      {"a module too large to compile is not charged", {kModule, kModule + 1, kModule, kModule, 100},
       {"M0.M0", "M2.M2", "M3.M3", "M4.M4"}},
      {"one that would go past it is passed over", {kModule, kModule, kModule, kModule - 50, 100, 50},
       {"M0.M0", "M1.M1", "M2.M2", "M3.M3", "M5.M5"}},
  };
  for (const Case& c : cases) {
    std::vector<MacroModule> modules;
    for (size_t size : c.sizes) modules.push_back(module_of_size("M" + std::to_string(modules.size()), size));
    for (size_t i = 0; i < modules.size(); ++i) ASSERT_EQ(modules[i].source.size(), c.sizes[i]) << c.what;
    EXPECT_EQ(list_macros(project_of(std::move(modules))), c.listed) << c.what;
  }
}

}  // namespace
}  // namespace slides::vba::testing
