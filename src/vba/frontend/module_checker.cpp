// The three checks of the module checker. The tree walks recurse over nested
// statements and expressions, whose depth the parser caps at kMaxNesting.
#include "vba/frontend/module_checker.h"

#include <algorithm>
#include <deque>
#include <span>
#include <string_view>
#include <unordered_map>

#include "base/format.h"
#include "base/text.h"
#include "base/utf8.h"
#include "vba/frontend/messages.h"

namespace slides::vba {
namespace {

using Names = std::vector<std::string_view>;

// The words of a text split at runs of Unicode white space (ASCII white space
// only when the text is not valid UTF-8).
Names split_words(std::string_view s) {
  const bool valid = utf8::is_valid(s);
  Names words;
  size_t start = 0, i = 0;
  while (i < s.size()) {
    size_t next = i;
    bool space;
    if (valid) {
      space = text::is_white_space(utf8::decode_at(s, next));
    } else {
      const unsigned char c = s[i];
      space = c == ' ' || (c >= '\t' && c <= '\r');
      next = i + 1;
    }
    // A word ends here only when at least one character was read since start, so leading, trailing
    // and repeated blanks give no empty words: Base and 2 with three blanks between them still
    // give two words. The words are views into the argument, which has to outlive them.
    if (space) {
      if (i > start) words.push_back(s.substr(start, i - start));
      start = next;
    }
    i = next;
  }
  if (s.size() > start) words.push_back(s.substr(start));
  return words;
}

LineSpan span_of(const NameReference& r) { return LineSpan{r.offset, r.line, r.column, r.width}; }

// Walks every nested statement list of one statement (If arms and else-list,
// Case arms, loop and With bodies), not procedure bodies.
template <class Visit>
void for_each_nested(const Statement& s, Visit&& visit) {
  auto all = [&](const std::vector<Statement>& body) {
    for (const Statement& child : body) visit(child);
  };
  if (auto* i = s.as<Statement::If>()) {
    for (const IfArm& arm : i->arms) all(arm.body);
    if (i->else_body) all(*i->else_body);
  } else if (auto* c = s.as<Statement::SelectCase>()) {
    for (const CaseArm& arm : c->arms) all(arm.body);
  } else if (auto* f = s.as<Statement::For>()) {
    all(f->body);
  } else if (auto* e = s.as<Statement::ForEach>()) {
    all(e->body);
  } else if (auto* d = s.as<Statement::Do>()) {
    all(d->body);
  } else if (auto* w = s.as<Statement::While>()) {
    all(w->body);
  } else if (auto* x = s.as<Statement::With>()) {
    all(x->body);
  }
}

// The type name is a view into the syntax tree and stays empty for a declaration without a type,
// which check_for_each_over_arrays treats like Variant.
struct DeclaredVariable {
  std::optional<std::string_view> type_name;
  bool is_array = false;
};
// Declared variables by name in ASCII lower case; the first declaration wins.
using Variables = std::unordered_map<std::string, DeclaredVariable>;

// Goes down into nested blocks because VBA gives a Dim procedure-wide scope wherever it stands.
// Procedures are not entered, as for_each_nested has no case for them, so the same function
// collects the module's variables without mixing in procedure locals.
void collect_declared_variables(const Statement& s, Variables& out) {
  if (auto* dim = s.as<Statement::Dim>()) {
    for (const Declarator& d : dim->declarators) {
      DeclaredVariable v{std::nullopt, d.bounds.has_value()};
      if (d.type) {
        v.type_name = d.type->type_name;
        v.is_array = v.is_array || d.type->is_array;
      }
      // emplace leaves an existing entry alone, which is what makes the first declaration win;
      // assigning by index would let the last one win.
      out.emplace(text::ascii_lowercase(d.name), v);
    }
  }
  for_each_nested(s, [&](const Statement& child) { collect_declared_variables(child, out); });
}

Variables declared_variables(const std::vector<Statement>& statements) {
  Variables out;
  for (const Statement& s : statements) collect_declared_variables(s, out);
  return out;
}

// A procedure's variables: its own declarations hide the module's.
const DeclaredVariable* find_variable(const Variables& locals, const Variables& module,
                                      std::string_view name) {
  const std::string key = text::ascii_lowercase(name);
  if (auto found = locals.find(key); found != locals.end()) return &found->second;
  if (auto found = module.find(key); found != module.end()) return &found->second;
  return nullptr;
}

struct ForEachPair {
  std::string_view element;
  std::string_view collection;
};

void collect_for_each_pairs(const Statement& s, std::vector<ForEachPair>& out) {
  if (auto* loop = s.as<Statement::ForEach>()) {
    auto* element = loop->element->as<Expression::Name>();
    auto* collection = loop->collection->as<Expression::Name>();
    // Only plain names can be looked up as declared variables, so a loop over a member such as
    // shp.Items or over a call gives no pair.
    if (element && collection) out.push_back(ForEachPair{element->text, collection->text});
  }
  // A loop's own pair goes in before those of its body, so the pairs come in source order; the
  // line queues in check_for_each_over_arrays depend on that.
  for_each_nested(s, [&](const Statement& child) { collect_for_each_pairs(child, out); });
}

// Name and procedure are views into the tree; procedure stays empty at module level.
struct WithReference {
  std::string_view name;
  bool outside_with = false;
  std::optional<std::string_view> procedure;
};

// The member accesses written with a leading "." («.Name»), in source order,
// with whether they stand inside a With block.
class WithReferenceWalk {
 public:
  // Also holds the references inside With, since check_leading_dots needs the full sequence to
  // stay in step with the module's reference list.
  std::vector<WithReference> found;

  void statements(const std::vector<Statement>& list) {
    for (const Statement& s : list) statement(s);
  }

 private:
  void expression(const Expression* e) {
    // Optional parts such as a For step, a parameter default or an omitted argument come in as
    // null, so the callers need no tests of their own.
    if (!e) return;
    if (auto* u = e->as<Expression::Unary>()) return expression(u->operand.get());
    if (auto* b = e->as<Expression::Binary>()) {
      expression(b->left.get());
      return expression(b->right.get());
    }
    if (auto* t = e->as<Expression::TypeOfIs>()) return expression(t->object.get());
    if (auto* m = e->as<Expression::Member>()) {
      // A member with an object has no leading dot itself, so the walk goes on to its left. For
      // .Font.Size the outer node is Size, its object is .Font, and just Font is recorded.
      if (m->object) return expression(m->object.get());
      found.push_back(WithReference{m->name, !inside_with_, procedure_});
      return;
    }
    if (auto* g = e->as<Expression::Bang>()) return expression(g->object.get());
    if (auto* c = e->as<Expression::Call>()) {
      expression(c->callee.get());
      return arguments(c->args);
    }
    if (auto* p = e->as<Expression::Paren>()) return expression(p->inner.get());
  }

  void arguments(const std::vector<Argument>& args) {
    for (const Argument& a : args) expression(a.value.get());
  }
  void type_clause(const std::optional<TypeClause>& type) {
    if (type) expression(type->fixed_length.get());
  }
  void bounds(const std::vector<DeclaredBound>& list) {
    for (const DeclaredBound& b : list) {
      expression(b.lower.get());
      expression(b.upper.get());
    }
  }
  void parameters(const std::vector<Parameter>& params) {
    for (const Parameter& p : params) {
      type_clause(p.type);
      expression(p.default_value.get());
    }
  }

  void statement(const Statement& s) {
    // The overload for the node's own type is chosen at compile time, and the empty template takes
    // the rest. A new statement kind that holds expressions needs its own visit, or its leading
    // dots are passed over without any notice.
    std::visit([&](const auto& node) { visit(node); }, s.node);
  }

  void visit(const Statement::Procedure& p) {
    // A With block does not reach into a procedure, so the flag starts as false there, and both
    // values are put back afterwards for the items that follow.
    const bool outer_with = inside_with_;
    const auto outer_procedure = procedure_;
    inside_with_ = false;
    procedure_ = p.header.name;
    parameters(p.header.params);
    type_clause(p.header.return_type);
    statements(p.body);
    inside_with_ = outer_with;
    procedure_ = outer_procedure;
  }
  void visit(const Statement::With& w) {
    // The object comes before the flag is set because it belongs to the enclosing scope: With
    // .Font outside another With is itself a reference outside With.
    expression(w.object.get());
    const bool outer = inside_with_;
    inside_with_ = true;
    statements(w.body);
    // Restored rather than cleared, so that statements after an inner With still count as inside
    // the outer one.
    inside_with_ = outer;
  }
  void visit(const Statement::Attribute& a) { expression(a.value.get()); }
  void visit(const Statement::Dim& d) {
    for (const Declarator& decl : d.declarators) {
      if (decl.bounds) bounds(*decl.bounds);
      type_clause(decl.type);
    }
  }
  void visit(const Statement::ReDim& r) {
    for (const ReDimItem& item : r.items) {
      bounds(item.bounds);
      type_clause(item.type);
    }
  }
  void visit(const Statement::Open& o) {
    expression(o.path.get());
    expression(o.file_number.get());
  }
  void visit(const Statement::PrintFile& p) {
    expression(p.file_number.get());
    for (const PrintItem& item : p.items) expression(item.value.get());
  }
  void visit(const Statement::Close& c) {
    for (const ExprPtr& n : c.file_numbers) expression(n.get());
  }
  void visit(const Statement::Const& c) {
    for (const ConstDeclarator& d : c.declarators) {
      type_clause(d.type);
      expression(d.value.get());
    }
  }
  void visit(const Statement::Assign& a) {
    expression(a.target.get());
    expression(a.value.get());
  }
  void visit(const Statement::CallStmt& c) {
    expression(c.callee.get());
    arguments(c.args);
  }
  void visit(const Statement::If& i) {
    for (const IfArm& arm : i.arms) {
      expression(arm.condition.get());
      statements(arm.body);
    }
    if (i.else_body) statements(*i.else_body);
  }
  void visit(const Statement::SelectCase& c) {
    expression(c.subject.get());
    for (const CaseArm& arm : c.arms) {
      for (const CaseCondition& condition : arm.conditions) {
        if (auto* v = std::get_if<CaseCondition::Value>(&condition.node))
          expression(v->value.get());
        if (auto* r = std::get_if<CaseCondition::Range>(&condition.node)) {
          expression(r->low.get());
          expression(r->high.get());
        }
        if (auto* is = std::get_if<CaseCondition::Is>(&condition.node)) expression(is->value.get());
      }
      statements(arm.body);
    }
  }
  void visit(const Statement::For& f) {
    expression(f.counter.get());
    expression(f.start.get());
    expression(f.end.get());
    expression(f.step.get());
    statements(f.body);
  }
  void visit(const Statement::ForEach& f) {
    expression(f.element.get());
    expression(f.collection.get());
    statements(f.body);
  }
  void visit(const Statement::Do& d) {
    // The condition is walked where it stands, before the body for Do While and after it for Loop
    // While; otherwise found would leave source order and check_leading_dots would pair names with
    // the wrong references.
    if (d.condition_place == LoopConditionPlace::AtDo) expression(d.condition.get());
    statements(d.body);
    if (d.condition_place == LoopConditionPlace::AtLoop) expression(d.condition.get());
  }
  void visit(const Statement::While& w) {
    expression(w.condition.get());
    statements(w.body);
  }
  void visit(const Statement::TypeDecl& t) {
    for (const TypeField& f : t.fields) type_clause(f.type);
  }
  void visit(const Statement::EnumDecl& e) {
    for (const EnumMember& m : e.members) expression(m.value.get());
  }
  void visit(const Statement::Declare& d) {
    parameters(d.params);
    type_clause(d.return_type);
  }
  void visit(const Statement::Event& e) { parameters(e.params); }
  void visit(const Statement::RaiseEvent& r) { arguments(r.args); }
  // Statements without expressions.
  template <class Other>
  void visit(const Other&) {}

  bool inside_with_ = false;
  std::optional<std::string_view> procedure_;
};

class Checker {
 public:
  explicit Checker(const ParsedModule& m) : m_(m) {
    // The references of each logical line, as a range of indices.
    line_refs_.assign(m.diagnostics.size(), {0, 0});
    for (size_t k = 0; k < m.references.size(); ++k) {
      const uint64_t line = m.references[k].line_index;
      if (line >= line_refs_.size()) continue;
      if (line_refs_[line].second == 0) line_refs_[line].first = k;
      line_refs_[line].second = k + 1;
    }
  }

  std::vector<CompileError> run() {
    check_options();
    check_for_each_over_arrays();
    check_leading_dots();
    // The checks run one after the other over the whole module, so their errors are brought into
    // source order here; those at the same position keep the order of the checks.
    std::stable_sort(errors_.begin(), errors_.end(),
                     [](const CompileError& a, const CompileError& b) {
                       if (a.position.line != b.position.line)
                         return a.position.line < b.position.line;
                       return a.position.column < b.position.column;
                     });
    return std::move(errors_);
  }

 private:
  std::span<const NameReference> refs_of(size_t line) const {
    const auto [first, end] = line_refs_[line];
    return std::span<const NameReference>(m_.references).subspan(first, end - first);
  }

  // The first procedure whose span encloses the line. The parser closes
  // procedures in source order, so the spans are sorted by both ends and the
  // first span that ends at or after the line is the only candidate.
  std::optional<std::string> procedure_at(size_t line) const {
    auto p = std::partition_point(
        m_.procedures.begin(), m_.procedures.end(),
        [&](const ProcedureSpan& span) { return span.last_line_index < line; });
    if (p != m_.procedures.end() && p->first_line_index <= line) return p->name;
    return std::nullopt;
  }

  void check_options() {
    // Lines are taken in order, each once: a search for a setting word resumes
    // after the line its previous search took (only Base and Compare are sought).
    size_t next_line[2] = {0, 0};
    for (const Statement& s : m_.items) {
      const auto* option = s.as<Statement::Option>();
      if (!option) continue;
      const Names words = split_words(option->text);
      if (words.size() < 2) continue;
      std::string_view message;
      size_t kind;
      if (text::ascii_iequals(words[0], "Base")) {
        if (words[1] == "0" || words[1] == "1") continue;
        message = messages::kExpectedBase;
        kind = 0;
      } else if (text::ascii_iequals(words[0], "Compare")) {
        if (text::ascii_iequals(words[1], "Binary") || text::ascii_iequals(words[1], "Text")) {
          continue;
        }
        message = messages::kExpectedCompare;
        kind = 1;
      } else {
        continue;
      }
      std::optional<size_t> line;
      for (size_t i = next_line[kind]; i < line_refs_.size() && !line; ++i) {
        const auto refs = refs_of(i);
        if (refs.size() >= 2 && text::ascii_iequals(refs[0].text, "Option") &&
            text::ascii_iequals(refs[1].text, words[0])) {
          line = i;
        }
      }
      if (!line) {
        // No line is left for this word, so later statements with it end their search at once
        // instead of scanning the module again.
        next_line[kind] = line_refs_.size();
        continue;
      }
      next_line[kind] = *line + 1;
      std::optional<LineSpan> position;
      for (const NameReference& r : refs_of(*line)) {
        // A wrong word that is a name, as in Option Compare Fast, has a reference to point at. A
        // number has none, so for Option Base 2 the span of the whole line stands in.
        if (text::ascii_iequals(r.text, words[1])) {
          position = span_of(r);
          break;
        }
      }
      if (!position && *line < m_.line_spans.size()) position = m_.line_spans[*line];
      if (!position) continue;
      errors_.push_back(CompileError{slides::fill(messages::kOptionSource, option->text),
                                     std::string(message), procedure_at(*line), *position});
    }
  }

  void check_for_each_over_arrays() {
    const Variables module_vars = declared_variables(m_.items);
    size_t count = 0;
    for (const Statement& s : m_.items) {
      const auto* procedure = s.as<Statement::Procedure>();
      if (!procedure) continue;
      // The counter goes up for every procedure, also those without loops, because it serves as an
      // index into the spans, which are expected in the same order as the procedures.
      const ProcedureSpan* span = find_procedure_span(count++, procedure->header.name);
      std::vector<ForEachPair> pairs;
      for (const Statement& child : procedure->body) collect_for_each_pairs(child, pairs);
      if (pairs.empty()) continue;
      const Variables vars = declared_variables(procedure->body);
      std::optional<ForEachLines> lines;
      for (const ForEachPair& pair : pairs) {
        const DeclaredVariable* element = find_variable(vars, module_vars, pair.element);
        if (!element || !element->type_name ||
            text::ascii_iequals(*element->type_name, "Variant")) {
          continue;
        }
        const DeclaredVariable* collection = find_variable(vars, module_vars, pair.collection);
        if (!collection || !collection->is_array) continue;
        if (!lines) lines = for_each_lines(span);
        auto queue = lines->find(pair_key(pair.element, pair.collection));
        if (queue == lines->end() || queue->second.empty()) continue;
        // Taking the front line off the queue gives two loops with the same names two positions:
        // both get the same verdict, so the first pair takes the first line and the second the
        // next.
        const size_t line = queue->second.front();
        queue->second.pop_front();
        std::optional<std::string> in = procedure_at(line);
        if (!in) in = procedure->header.name;
        // Reference 2 of the line is the control variable, after For and Each; for_each_lines lets
        // through just lines with five or more references, so the index is valid.
        errors_.push_back(CompileError{
            slides::fill(messages::kForEachSource, pair.element, pair.collection),
            std::string(messages::kForEachOverArray), std::move(in), span_of(refs_of(line)[2])});
      }
    }
  }

  const ProcedureSpan* find_procedure_span(size_t hint, std::string_view name) const {
    // The index is tried first because names can repeat: Property Get and Property Let share one,
    // and a search by name returns the first of them. The name test guards against lists that do
    // not line up.
    if (hint < m_.procedures.size() && text::ascii_iequals(m_.procedures[hint].name, name)) {
      return &m_.procedures[hint];
    }
    for (const ProcedureSpan& p : m_.procedures) {
      if (text::ascii_iequals(p.name, name)) return &p;
    }
    return nullptr;
  }

  static std::string pair_key(std::string_view element, std::string_view collection) {
    // The null character keeps the two names apart: without it, ab with c and a with bc would give
    // the same key.
    return text::ascii_lowercase(element) + '\0' + text::ascii_lowercase(collection);
  }

  // The lines within the span (all lines without one) whose references start
  // For, Each, element, In, collection, by element and collection, in line order.
  using ForEachLines = std::unordered_map<std::string, std::deque<size_t>>;
  ForEachLines for_each_lines(const ProcedureSpan* span) const {
    ForEachLines lines;
    const size_t first = span ? span->first_line_index : 0;
    // With no lines at all, size() - 1 wraps round to the largest value; the second test in the
    // loop below is what stops it then.
    const size_t last = span ? std::min<uint64_t>(span->last_line_index, line_refs_.size() - 1)
                             : line_refs_.size() - 1;
    for (size_t i = first; i <= last && i < line_refs_.size(); ++i) {
      const auto refs = refs_of(i);
      if (refs.size() >= 5 && text::ascii_iequals(refs[0].text, "For") &&
          text::ascii_iequals(refs[1].text, "Each") && text::ascii_iequals(refs[3].text, "In")) {
        lines[pair_key(refs[2].text, refs[4].text)].push_back(i);
      }
    }
    return lines;
  }

  void check_leading_dots() {
    WithReferenceWalk walk;
    walk.statements(m_.items);
    size_t search = 0;
    for (const WithReference& collected : walk.found) {
      // The search moves forward and does not restart, so equal names are paired in order: the
      // second .Value of the tree meets the second .Value in the list. References inside With use
      // up their match too, which is why they are skipped after the search and not before it.
      while (search < m_.references.size() &&
             !(m_.references[search].leading_dot &&
               text::ascii_iequals(m_.references[search].text, collected.name))) {
        ++search;
      }
      if (search >= m_.references.size()) return;
      const NameReference& found = m_.references[search++];
      if (!collected.outside_with) continue;
      std::optional<std::string> procedure;
      if (collected.procedure) procedure = std::string(*collected.procedure);
      errors_.push_back(CompileError{slides::fill(messages::kLeadingDotSource, collected.name),
                                     std::string(messages::kUnqualifiedReference), procedure,
                                     span_of(found)});
    }
  }

  const ParsedModule& m_;
  // Half-open index ranges into m_.references, one for each logical line.
  std::vector<std::pair<size_t, size_t>> line_refs_;
  std::vector<CompileError> errors_;
};

}  // namespace

std::vector<CompileError> check_module(const ParsedModule& module) { return Checker(module).run(); }

}  // namespace slides::vba
