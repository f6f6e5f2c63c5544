// The lowering's own operations, shared by its files: statements, loops,
// expressions, member paths, argument lists, calls and procedure frames. Each
// appends to the procedure's builder; one that fails has recorded the cause
// with `fail_block` already, and its caller stops lowering the procedure.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vba/frontend/syntax_tree.h"
#include "vba/ir/builder.h"
#include "vba/ir/ir.h"

namespace slides::vba::lowering {

// ---- Expressions, paths and arguments

// The operand of an expression: a literal, or a temporary defined by exactly
// one instruction; never a name. A null expression (an absent one) fails.
std::optional<IrOperand> lower_expression(ProcedureBuilder& b, const Expression* e);

// An assignment statement: the Mid statement, an Err property write, a store
// to a variable, or a property or element write through a member path.
[[nodiscard]] bool lower_assignment(ProcedureBuilder& b, const Expression* target,
                                    const Expression* value, AssignKind kind);

// The member path an expression denotes; may append instructions.
std::optional<IrPath> lower_path(ProcedureBuilder& b, const Expression* e);

struct LoweredArguments {
  std::vector<IrOperand> positional;
  std::vector<std::optional<std::string>> positional_write_back;
  std::vector<IrNamedArgument> named;
  std::vector<std::optional<std::string>> named_write_back;

  // The positional write-backs followed by the named ones.
  std::vector<std::optional<std::string>> all_write_backs() const;
};

std::optional<LoweredArguments> lower_arguments(ProcedureBuilder& b,
                                                const std::vector<Argument>& args);

struct ByValueArguments {
  std::vector<IrOperand> positional;
  std::vector<IrNamedArgument> named;
};

std::optional<ByValueArguments> lower_arguments_by_value(ProcedureBuilder& b,
                                                         const std::vector<Argument>& args);

// Sets keep_object on the call of the current block that defined the operand.
void mark_keep_object(ProcedureBuilder& b, const IrOperand& operand);
// The object-argument rules of calls by name: CallByName, IsObject, TypeName.
void mark_object_arguments(ProcedureBuilder& b, std::string_view name,
                           const std::vector<IrOperand>& positional);
// The object-argument rule of calls through a path ending in .CallByName.
void mark_member_object_arguments(ProcedureBuilder& b, const IrPath& path,
                                  const std::vector<IrOperand>& positional);

// Number, Description and Source (ASCII case-insensitive); none for others.
std::optional<ErrProperty> err_property_code(std::string_view member);

// The text of a plain name expression, or null.
const std::string* plain_name(const Expression* e);
// Whether e is the plain name `name` (ASCII case-insensitive).
bool is_name(const Expression* e, std::string_view name);

// ---- Call statements

[[nodiscard]] bool lower_call_statement(ProcedureBuilder& b, const Expression* callee,
                                        const std::vector<Argument>& bare_args,
                                        bool explicit_call);

// ---- Statements

// Lowers the statements in order into the current block and the blocks they
// open. Stops at the first failure.
[[nodiscard]] bool lower_statement(ProcedureBuilder& b, const std::vector<Statement>& statements);

std::optional<std::vector<IrBound>> lower_bounds(ProcedureBuilder& b,
                                                 const std::vector<DeclaredBound>& bounds);

// The block of the first label of that name (ASCII case-insensitive); fails
// with "label-not-found-in-procedure" when the procedure has none.
std::optional<uint32_t> find_label_block(ProcedureBuilder& b, std::string_view label);

// For ... Next and For Each ... Next.
[[nodiscard]] bool lower_for(ProcedureBuilder& b, const Statement::For& loop);
[[nodiscard]] bool lower_for_each(ProcedureBuilder& b, const Statement::ForEach& loop);

// The text of a construct the lowering refuses inside a procedure, or none.
std::optional<std::string> refused_feature_text(const Statement& s);

// Uses up the front end's note on a construct refused inside a procedure, so
// that the next such construct gets its own line.
void take_refused_note(ModuleNotes& notes, const Statement& s);

}  // namespace slides::vba::lowering

namespace slides::vba::lowering {

// ---- Procedure frames

// What the procedures of one module share while they are lowered.
struct ModuleContext {
  const ParsedModule& parsed;
  const LoweringOptions& options;
  ModuleNotes& notes;
  uint32_t option_base = 0;
  size_t procedures_seen = 0;  // the procedures lowered so far
};

// Lowers one procedure: appends its IrProcedure and its ProcedureDiagnostics.
void lower_procedure(const Statement::Procedure& procedure, ModuleContext& context,
                     IrModule& module);

// The slots of the scalar variables declared in the list and its nested
// bodies, after those already in `slots`; the first declaration of a name wins.
void declare_variable_slots(const std::vector<Statement>& statements,
                            std::vector<VariableSlot>& slots, const LoweringOptions& options);

// The declarators without bounds and WithEvents whose type clause has New.
std::vector<const Declarator*> collect_new_declarators(const std::vector<Statement>& statements);

}  // namespace slides::vba::lowering
