// The interpreter's lookups in a lowered program.
#include "vba/ir/lookups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace slides::vba {
namespace {

// Checks the lookups by name and by position on small hand-built programs, without running the
// lowering. Name lookup and type collection take a list of entries that pair a name with a module,
// while the span lookups take a single procedure.
struct Entry {
  std::string name;
  IrModule module;
};

TEST(FindNameTest, ModuleNamesMatchUnderAsciiCaseFolding) {
  std::vector<Entry> program = {{"Module1", {}}, {"MODULE1", {}}, {"Ünit", {}}, {"Tools", {}}};
  struct Case {
    std::string wanted;
    bool found;
    size_t index;
  };
  const Case cases[] = {
      {"module1", true, 0},  // the earlier of two names differing in ASCII case
      {"tOOLS", true, 3},
      {"Ünit", true, 2},
      {"ünit", false, 0},  // non-ASCII letters are compared as they are
      {"Tool", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    NameMatch match = find_name_ci(program, c.wanted);
    EXPECT_EQ(match.found, c.found) << c.wanted;
    // The index is compared only for a match, so the 0 in the other rows is a filler.
    if (c.found) {
      EXPECT_EQ(match.index, c.index) << c.wanted;
    }
  }
  EXPECT_FALSE(find_name_ci(std::vector<Entry>{}, "x").found);
  // A plain list of strings can be searched too, with each element serving as its own name.
  EXPECT_EQ(find_name_ci(std::vector<std::string>{"a", "B"}, "b").index, 1u);
}

TEST(FindSpanTest, ASpanCoversItsStartButNotItsEnd) {
  IrProcedure p;
  p.statement_spans = {{0, 2, 2}, {1, 0, 4}, {0, 1, 3}, {0, 2, 5}};
  // The last three numbers are block, start and end. Both ranges, 0 to 2 and 1 to 3, cover
  // position 1, where the first wins; position 2 is the end of the first and falls to the second.
  p.resume_spans = {{ResumeSpanKind::ForHeader, 4, 5, 6, 0, 0, 2},
                    {ResumeSpanKind::Condition, 9, 0, 0, 0, 1, 3}};
  struct Case {
    uint32_t block, position;
    std::optional<StatementSpan> statement;
  };
  const Case cases[] = {
      {0, 1, StatementSpan{0, 1, 3}},  // the empty span (2, 2) never matches
      {0, 2, StatementSpan{0, 1, 3}},  // the first matching span wins
      {0, 3, StatementSpan{0, 2, 5}},  // 3 is the end of (1, 3)
      {0, 5, std::nullopt},
      {1, 3, StatementSpan{1, 0, 4}},
      {2, 0, std::nullopt},  // another block's range does not count
  };
  for (const Case& c : cases) {
    EXPECT_EQ(find_statement_span(p, c.block, c.position), c.statement)
        << c.block << ":" << c.position;
  }
  EXPECT_EQ(find_resume_span(p, 0, 1), p.resume_spans[0]);
  EXPECT_EQ(find_resume_span(p, 0, 2), p.resume_spans[1]);
  EXPECT_EQ(find_resume_span(p, 1, 1), std::nullopt);
}

TEST(CollectTypesTest, TypesOfEveryModuleAreCopiedInOrder) {
  IrTypeDecl point{"Point", {{"X", IrType::of(IrTypeKind::Long)}}, {}, {}};
  IrTypeDecl item{"Item",
                  {{"Name", IrType::of(IrTypeKind::String)}, {"Owner", IrType::named("Person")}},
                  {"Owner"},
                  {{"Cells", {{0, 3}}, IrType::of(IrTypeKind::Long)}}};
  // The middle module declares no types and adds nothing, while Point, declared in two modules, is
  // expected twice: duplicates are kept.
  std::vector<Entry> program(3);
  program[0].module.types = {point, item};
  program[2].module.types = {point};
  EXPECT_EQ(collect_declared_types(program), (std::vector<IrTypeDecl>{point, item, point}));
  EXPECT_TRUE(collect_declared_types(std::vector<Entry>(2)).empty());
}

}  // namespace
}  // namespace slides::vba
