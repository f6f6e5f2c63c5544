// The questions the interpreter asks of a lowered program: which module has a
// name, which statement or resume point covers an instruction, and every
// user-defined type of the program. All of them only read.
//
// The program is the caller's list of module entries, in project order; an
// entry has at least `name` (the module's name) and `module` (its IrModule).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/text.h"
#include "vba/ir/ir.h"

namespace slides::vba {

struct NameMatch {
  bool found = false;
  size_t index = 0;  // meaningful only when found
};

// The first entry whose name equals `name` byte for byte after folding A-Z onto
// a-z (non-ASCII bytes must be equal as they are). An entry is a text or a
// record with a `name` field. Allocates nothing.
template <class Entries>
NameMatch find_name_ci(const Entries& entries, std::string_view name) {
  size_t index = 0;
  for (const auto& entry : entries) {
    std::string_view entry_name;
    if constexpr (std::is_convertible_v<decltype(entry), std::string_view>) {
      entry_name = entry;
    } else {
      entry_name = entry.name;
    }
    if (text::ascii_iequals(entry_name, name)) return {true, index};
    ++index;
  }
  return {};
}

// The first statement span of the block that covers the position.
std::optional<StatementSpan> find_statement_span(const IrProcedure& procedure, uint32_t block,
                                                 uint32_t position);
// The first resume span of the block that covers the position.
std::optional<ResumeSpan> find_resume_span(const IrProcedure& procedure, uint32_t block,
                                           uint32_t position);

// Copies of the user-defined types of every module, modules in list order, each
// module's types in declaration order; types of one name from several modules
// are all kept.
template <class Entries>
std::vector<IrTypeDecl> collect_declared_types(const Entries& entries) {
  std::vector<IrTypeDecl> types;
  for (const auto& entry : entries) {
    types.insert(types.end(), entry.module.types.begin(), entry.module.types.end());
  }
  return types;
}

}  // namespace slides::vba
