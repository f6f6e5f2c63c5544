// The macro project of a deck: loading the part, its identity, and the
// listing of runnable macros, which compiles code nobody has consented to run.
#include <gtest/gtest.h>

#include "host_fixture.h"
#include "support/vba_fixture.h"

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

}  // namespace
}  // namespace slides::vba::testing
