// Procedure frames: a procedure's labels, its entry code (local arrays and As
// New declarations), its body, its blocks, its error list, its variable
// slots, static names and return type.
#include <unordered_set>
#include <utility>

#include "base/text.h"
#include "vba/ir/declared_types.h"
#include "vba/ir/lowering.h"
#include "vba/ir/lowering_errors.h"
#include "vba/ir/walk.h"

namespace slides::vba::lowering {
namespace {

namespace errors = lowering_errors;

// Node must be named by the caller, while Visit is deduced. The walk enters nested bodies, so a
// Dim inside an If or a loop is found too, which suits VBA, where a local belongs to the whole
// procedure.
template <class Node, class Visit>
void for_each_statement_of(const std::vector<Statement>& statements, Visit&& visit) {
  walk_statements(statements, [&](const Statement& s) {
    if (const Node* node = s.as<Node>()) visit(*node);
  });
}

// The declarators of Dim statements that declare local arrays.
std::vector<const Declarator*> collect_array_declarators(const std::vector<Statement>& body) {
  std::vector<const Declarator*> out;
  for_each_statement_of<Statement::Dim>(body, [&](const Statement::Dim& dim) {
    for (const Declarator& d : dim.declarators) {
      // The pointers lead into the statement tree, so they hold only while the tree stays alive
      // and unchanged.
      if (d.bounds && !d.with_events) out.push_back(&d);
    }
  });
  return out;
}

std::vector<std::string> collect_static_names(const std::vector<Statement>& body,
                                              bool procedure_is_static) {
  std::vector<std::string> names;
  for_each_statement_of<Statement::Dim>(body, [&](const Statement::Dim& dim) {
    // Any one of three things makes the names static: the procedure itself, the statement's own
    // flag, or its scope.
    if (!procedure_is_static && !dim.is_static && dim.scope != Scope::Static) return;
    for (const Declarator& d : dim.declarators) {
      // Arrays and WithEvents names are left out of the list even in a static procedure.
      if (!d.bounds && !d.with_events) names.push_back(d.name);
    }
  });
  return names;
}

std::vector<std::string> collect_unsupported_features(const std::vector<Statement>& body) {
  std::vector<std::string> features;
  walk_statements(body, [&](const Statement& s) {
    if (std::optional<std::string> text = refused_feature_text(s)) features.push_back(*text);
  });
  return features;
}

// The slots of a frame or module with the names they hold, in lower case.
class SlotTable {
 public:
  // Seeding from the slots already present makes a later table over the same vector aware of
  // earlier names; this is how a local that repeats a parameter's name is noticed.
  explicit SlotTable(std::vector<VariableSlot>& slots) : slots_(slots) {
    for (const VariableSlot& slot : slots_) names_.insert(text::ascii_lowercase(slot.name));
  }

  // Lower-casing on both sides makes Total and TOTAL one name, as VBA does.
  bool has(std::string_view name) const { return names_.count(text::ascii_lowercase(name)) > 0; }
  void append(VariableSlot slot) {
    // The name is recorded before the move below, which may leave slot.name empty. Whether the
    // name is already taken is not checked here; callers that care ask has() first.
    names_.insert(text::ascii_lowercase(slot.name));
    slots_.push_back(std::move(slot));
  }

 private:
  // The vector belongs to the caller and must outlive the table. While the table is in use, slots
  // must be added through append, or names_ falls out of step.
  std::vector<VariableSlot>& slots_;
  std::unordered_set<std::string> names_;
};

// Appends a slot unless the type cannot be expressed or the name is taken.
void declare_slot(SlotTable& slots, const std::string& name,
                  const std::optional<TypeClause>& clause, bool typed, SlotInit init,
                  bool by_value, bool is_public, const std::vector<std::string>& class_names) {
  IrType type = resolve_declared_type(clause, class_names);
  // The first declaration of a name wins, and a later one is dropped without an error.
  if (type.is_unsupported() || slots.has(name)) return;
  // Mind the order of the two flags: the slot takes by_value before typed, while this function
  // receives typed first.
  slots.append(VariableSlot{std::move(init), name, std::move(type), by_value, typed, is_public});
}

SlotInit slot_init(SlotInitKind kind) {
  SlotInit init;
  init.kind = kind;
  return init;
}

// How a parameter gets its value when the caller passes none.
SlotInit parameter_init(const Parameter& p) {
  if (!p.default_value) {
    return slot_init(p.optional ? SlotInitKind::OptionalMissing : SlotInitKind::Required);
  }
  // A plain literal is tried first and the constant tree only when that yields nothing. A default
  // that fits neither is still recorded, as UnusableDefault, so the parameter keeps its slot.
  if (std::optional<IrLiteral> literal = lower_literal(*p.default_value)) {
    SlotInit init = slot_init(SlotInitKind::LiteralDefault);
    init.literal = std::move(*literal);
    return init;
  }
  if (std::optional<ConstExpr> tree = lower_const_expr(p.default_value.get())) {
    SlotInit init = slot_init(SlotInitKind::ConstDefault);
    init.value = std::move(*tree);
    return init;
  }
  return slot_init(SlotInitKind::UnusableDefault);
}

std::vector<VariableSlot> parameter_slots(const std::vector<Parameter>& params,
                                          const LoweringOptions& options) {
  std::vector<VariableSlot> out;
  SlotTable slots(out);
  const IrType variant = IrType::of(IrTypeKind::Variant);
  for (const Parameter& p : params) {
    // ParamArray and array parameters become untyped Variants that are not by value, whatever
    // their clause says. A parameter in the last branch gets no slot when its type is unsupported,
    // so slots need not line up with the parameter list by position.
    if (p.param_array) {
      slots.append({slot_init(SlotInitKind::ParamArray), p.name, variant, false, false, false});
    } else if (p.is_array) {
      slots.append({slot_init(SlotInitKind::Required), p.name, variant, false, false, false});
    } else {
      SlotInit init = parameter_init(p);
      // Read before init is moved into the call below. A parameter that is optional or has a
      // default counts as untyped, even with an As clause.
      bool typed = init.kind == SlotInitKind::Required;
      declare_slot(slots, p.name, p.type, typed, std::move(init), p.passing == ArgPassing::ByVal,
                   false, options.class_names);
    }
  }
  return out;
}

// The module's record of where a procedure's lines are: the entry at `hint`
// when it has the name, else the first that has it.
const ProcedureSpan* find_procedure_span(const ParsedModule& parsed, size_t hint,
                                         std::string_view name) {
  // Position is tried before name because Property Get and Property Let procedures may share a
  // name, and a search by name alone would return the first of them for both.
  if (hint < parsed.procedures.size() && text::ascii_iequals(parsed.procedures[hint].name, name)) {
    return &parsed.procedures[hint];
  }
  for (const ProcedureSpan& span : parsed.procedures) {
    if (text::ascii_iequals(span.name, name)) return &span;
  }
  return nullptr;
}

// The source line of the given occurrence (counted from 0) of a named label
// inside a procedure: the lines of its body that begin with that name, in
// order. 0 when it cannot be told (line-number labels leave no name behind).
uint32_t label_line(const ParsedModule& parsed, const ProcedureSpan* span, std::string_view label,
                    size_t occurrence) {
  if (!span || label.empty() || (label.front() >= '0' && label.front() <= '9')) return 0;
  std::optional<uint64_t> previous_line;
  for (const NameReference& ref : parsed.references) {
    if (ref.line_index <= span->first_line_index || ref.line_index > span->last_line_index) continue;
    if (previous_line == ref.line_index) continue;  // only a line's first name
    previous_line = ref.line_index;
    const std::optional<LineSpan>* start =
        ref.line_index < parsed.line_spans.size() ? &parsed.line_spans[ref.line_index] : nullptr;
    // The name must start exactly where the line's recorded span starts; otherwise the line begins
    // with something else and cannot be this label.
    if (!start || !*start || (*start)->offset != ref.offset) continue;
    if (!text::ascii_iequals(ref.text, label)) continue;
    // Counts down on each match: for occurrence 1 the first match lowers it to 0 and the second
    // returns its line.
    if (occurrence-- == 0) return ref.line;
  }
  return 0;
}

// Gives every label of the body its own block. A name used by two labels is
// refused: a jump to it could not tell which one is meant.
bool declare_labels(ProcedureBuilder& b, const Statement::Procedure& procedure,
                    const ModuleContext& context) {
  std::optional<std::string> repeated;
  for_each_statement_of<Statement::Label>(procedure.body, [&](const Statement::Label& label) {
    const uint32_t block = b.new_block();
    b.labels.push_back(LabelBlock{label.name, block});
    // emplace keeps the first block under a repeated name, while b.labels lists both. Only the
    // first repeat is remembered: labels A, B, B, A report B.
    if (!b.label_index.emplace(text::ascii_lowercase(label.name), block).second && !repeated) {
      repeated = label.name;
    }
  });
  if (!repeated) return true;
  const ProcedureSpan* span =
      find_procedure_span(context.parsed, context.procedures_seen, procedure.header.name);
  // Occurrence 1 is the second label of that name, the one that repeats.
  b.fail_block(std::string(errors::kDuplicateLabel),
               label_line(context.parsed, span, *repeated, 1), false);
  return false;
}

// The procedure's local arrays and As New objects, declared in the entry block.
bool lower_entry_declarations(ProcedureBuilder& b, const std::vector<Statement>& body) {
  for (const Declarator* d : collect_array_declarators(body)) {
    IrType element_type = parse_value_type(d->type);
    // An array whose element type cannot be expressed gets no instruction here, and the loop goes
    // on with the next one.
    if (element_type.is_unsupported()) continue;
    std::optional<std::vector<IrBound>> bounds = lower_bounds(b, *d->bounds);
    if (!bounds) return false;
    // Must be read before the bounds are moved away on the next line. An empty list means an array
    // declared without bounds.
    const bool has_bounds = !bounds->empty();
    b.push_instruction(ir::DimArray{d->name, std::move(*bounds), std::move(element_type), has_bounds});
  }
  for (const Declarator* d : collect_new_declarators(body)) {
    // The type can be dereferenced without a test, since collect_new_declarators takes only
    // declarators that have one.
    b.push_instruction(ir::DeclareAsNew{d->name, d->type->type_name});
  }
  return true;
}

// A header without a return clause, or with an array as its result, yields the unsupported type as
// a marker.
IrType return_type_of(const ProcedureHeader& header, const LoweringOptions& options) {
  if (!header.return_type || header.return_type->is_array) return IrType::unsupported();
  return resolve_declared_type(header.return_type, options.class_names);
}

}  // namespace

std::vector<const Declarator*> collect_new_declarators(const std::vector<Statement>& statements) {
  std::vector<const Declarator*> out;
  for_each_statement_of<Statement::Dim>(statements, [&](const Statement::Dim& dim) {
    for (const Declarator& d : dim.declarators) {
      if (!d.bounds && !d.with_events && d.type && d.type->is_new) out.push_back(&d);
    }
  });
  return out;
}

// Adds to whatever the vector already holds, so parameters must be in it before the locals for a
// repeated name to be skipped.
void declare_variable_slots(const std::vector<Statement>& statements,
                            std::vector<VariableSlot>& declared, const LoweringOptions& options) {
  SlotTable slots(declared);
  for_each_statement_of<Statement::Dim>(statements, [&](const Statement::Dim& dim) {
    const bool is_public = dim.scope == Scope::Public;
    for (const Declarator& d : dim.declarators) {
      if (d.with_events) {
        if (!slots.has(d.name)) {
          // A WithEvents variable is given the type Object, whatever its clause says; a plain
          // array gets no slot at all.
          slots.append({slot_init(SlotInitKind::Variable), d.name, IrType::of(IrTypeKind::Object),
                        false, true, is_public});
        }
      } else if (!d.bounds) {
        declare_slot(slots, d.name, d.type, true, slot_init(SlotInitKind::Variable), false,
                     is_public, options.class_names);
      }
    }
  });
}

void lower_procedure(const Statement::Procedure& procedure, ModuleContext& context,
                     IrModule& module) {
  const ProcedureHeader& header = procedure.header;
  ProcedureBuilder b(context.options, context.notes, context.option_base);
  // Labels come first so that a jump forward in the body finds its block, and the entry
  // declarations precede the body's code. A step that fails skips the rest, yet the blocks built
  // so far are still finished and the procedure is still recorded below.
  if (declare_labels(b, procedure, context) && lower_entry_declarations(b, procedure.body) &&
      lower_statement(b, procedure.body)) {
    // Running off the end of the body returns from whichever block is current by then.
    b.set_terminator(b.current_block, ir::Return{});
  }

  IrProcedure out;
  out.name = header.name;
  for (const Parameter& p : header.params) out.parameters.push_back(p.name);
  out.blocks = b.finish_blocks();
  out.statement_spans = std::move(b.statement_spans);
  out.resume_spans = std::move(b.resume_spans);
  out.slots = parameter_slots(header.params, context.options);
  declare_variable_slots(procedure.body, out.slots, context.options);
  out.static_names = collect_static_names(procedure.body, header.is_static);
  out.return_type = return_type_of(header, context.options);
  out.kind = header.kind;

  std::vector<std::string> errors = collect_unsupported_features(procedure.body);
  // Refused constructs come before the lowering's own errors, each group in its own order.
  errors.insert(errors.end(), b.errors.begin(), b.errors.end());
  // Taken before the list is moved into the diagnostics, after which it could no longer be relied
  // on.
  const bool ok = errors.empty();
  module.procedure_diagnostics.push_back(ProcedureDiagnostics{header.name, std::move(errors), ok});
  module.procedures.push_back(std::move(out));
  // Counted even after a failure, because declare_labels uses it as this procedure's index in the
  // parsed module.
  ++context.procedures_seen;
}

}  // namespace slides::vba::lowering
