/*
 * Turns syntax trees, single-line statements and their parts into compact text that shows their
 * structure. The text_of overloads are the way in: those for expressions, statements and lines
 * dispatch with std::visit to a function object that has one overload per node kind, and these
 * call text_of again on their children, so recursion depth follows nesting depth. Expressions come
 * out in prefix form within parentheses and statement bodies within braces, which makes grouping
 * explicit. Enum names come from tables indexed by enumerator value, so their order must follow
 * the enum declarations. The last function stands apart and supplies the tokens of a source's
 * first logical line.
 */
#include "tree_text.h"

namespace slides::vba::testing {
namespace {

// The enumerator's value is the index: 0 gives "Imp", 14 gives "+" and 20 gives "^". An operator
// added to BinaryOp needs its text at the same position, or later ones print wrongly and the last
// reads past the table. The order runs from the loosest binding operator to the tightest.
const char* op_text(BinaryOp op) {
  static const char* const kTexts[] = {"Imp", "Eqv", "Xor", "Or", "And",  "=",  "<>",
                                       "<",   ">",   "<=",  ">=", "Like", "Is", "&",
                                       "+",   "-",   "Mod", "\\", "*",    "/",  "^"};
  return kTexts[static_cast<int>(op)];
}

// Indexed like op_text, so the order must match Scope. The last entry prints a bare "-", giving
// headers such as "Sub[-] f()".
const char* scope_text(Scope scope) {
  static const char* const kTexts[] = {"Public", "Private", "Friend", "Dim", "Static", "-"};
  return kTexts[static_cast<int>(scope)];
}

// The separator is skipped while the output is still empty, which works because a statement's text
// is never empty.
template <class T>
std::string join(const std::vector<T>& items, const char* separator) {
  std::string out;
  for (const T& item : items) {
    if (!out.empty()) out += separator;
    out += text_of(item);
  }
  return out;
}

// Default passing prints nothing, so only an explicit ByVal or ByRef shows. A null value prints
// "_" rather than the "-" that text_of gives a null expression, so the three values a, null, b
// read "a, _, b" once joined. A named argument reads "x:=1".
std::string argument_text(const Argument& a) {
  std::string out;
  if (a.passing == ArgPassing::ByVal) out += "ByVal ";
  if (a.passing == ArgPassing::ByRef) out += "ByRef ";
  if (a.name) out += *a.name + ":=";
  out += a.value ? text_of(*a.value) : "_";
  return out;
}

std::string arguments_text(const std::vector<Argument>& args) {
  std::string out;
  for (const Argument& a : args) {
    if (!out.empty()) out += ", ";
    out += argument_text(a);
  }
  return out;
}

// A missing lower bound is left out instead of being filled in: an upper bound of 5 followed by a
// range from 1 to 10 gives "(5, 1 To 10)". An empty list still gives "()", which lets callers tell
// an array without bounds from a plain variable.
std::string bounds_text(const std::vector<DeclaredBound>& bounds) {
  std::string out = "(";
  for (size_t i = 0; i < bounds.size(); ++i) {
    if (i) out += ", ";
    if (bounds[i].lower) out += text_of(bounds[i].lower) + " To ";
    out += text_of(bounds[i].upper);
  }
  return out + ")";
}

// The leading blank belongs to the result, so callers append it directly and an absent type leaves
// no stray space.
std::string optional_type(const std::optional<TypeClause>& type) {
  return type ? " " + text_of(*type) : "";
}

// Tries the alternatives in turn and takes Is as the last one. Should the variant gain another
// kind, std::get would throw std::bad_variant_access here instead of printing something
// misleading.
std::string condition_text(const CaseCondition& c) {
  if (auto* v = std::get_if<CaseCondition::Value>(&c.node)) return text_of(v->value);
  if (auto* r = std::get_if<CaseCondition::Range>(&c.node)) {
    return text_of(r->low) + " To " + text_of(r->high);
  }
  const auto& is = std::get<CaseCondition::Is>(c.node);
  return std::string("Is ") + op_text(is.op) + " " + text_of(is.value);
}

// An empty list gives an empty string, so an else arm without conditions prints as "CaseElse()".
std::string conditions_text(const std::vector<CaseCondition>& conditions) {
  std::string out;
  for (const CaseCondition& c : conditions) {
    if (!out.empty()) out += ", ";
    out += condition_text(c);
  }
  return out;
}

// An absent condition gives an empty string, and the line then prints as "DoLine()" or
// "LoopLine()". Any kind other than NoCondition and While is printed as Until.
std::string loop_condition_text(const LoopCondition& c) {
  if (c.kind == LoopConditionKind::NoCondition) return "";
  return std::string(c.kind == LoopConditionKind::While ? "While " : "Until ") +
         text_of(c.condition);
}

std::string declarator_text(const Declarator& d) {
  std::string out = d.with_events ? "WithEvents " + d.name : d.name;
  if (d.bounds) out += bounds_text(*d.bounds);
  return out + optional_type(d.type);
}

// Field bounds are held as numbers, not expressions, hence std::to_string here instead of
// bounds_text. The test on `lower` is for presence, not value: a lower bound of 0 with an upper
// bound of 5 prints "(0 To 5)".
std::string field_text(const TypeField& f) {
  std::string out = f.name;
  if (f.bounds) {
    out += "(";
    for (size_t i = 0; i < f.bounds->size(); ++i) {
      if (i) out += ", ";
      const FieldBound& b = (*f.bounds)[i];
      if (b.lower) out += std::to_string(*b.lower) + " To ";
      out += std::to_string(b.upper);
    }
    out += ")";
  }
  return out + optional_type(f.type);
}

std::string params_text(const std::vector<Parameter>& params) {
  std::string out = "(";
  for (size_t i = 0; i < params.size(); ++i) {
    if (i) out += ", ";
    out += text_of(params[i]);
  }
  return out + ")";
}

// std::visit needs an overload for each alternative, so a new expression kind fails to compile
// until it is given a text here. Prefix form shows how operators were grouped: 1 + 2 * 3 with the
// product nested prints "(+ 1 (* 2 3))". Literals print their stored text, without evaluation.
struct ExpressionText {
  std::string operator()(const Expression::Number& n) const { return n.text; }
  std::string operator()(const Expression::StringLit& s) const { return s.text; }
  std::string operator()(const Expression::DateLit& d) const { return d.text; }
  std::string operator()(const Expression::Boolean& b) const { return b.value ? "True" : "False"; }
  std::string operator()(const Expression::Nothing&) const { return "Nothing"; }
  std::string operator()(const Expression::Null&) const { return "Null"; }
  std::string operator()(const Expression::Empty&) const { return "Empty"; }
  std::string operator()(const Expression::Me&) const { return "Me"; }
  std::string operator()(const Expression::Name& n) const { return n.text; }
  std::string operator()(const Expression::New& n) const { return "(New " + n.class_name + ")"; }
  std::string operator()(const Expression::Unary& u) const {
    // The order must match UnaryOp, as the operator's value is the index.
    static const char* const kTexts[] = {"Not", "+", "-"};
    return std::string("(") + kTexts[static_cast<int>(u.op)] + " " + text_of(u.operand) + ")";
  }
  std::string operator()(const Expression::Binary& b) const {
    return std::string("(") + op_text(b.op) + " " + text_of(b.left) + " " + text_of(b.right) + ")";
  }
  std::string operator()(const Expression::TypeOfIs& t) const {
    return "(TypeOf " + text_of(t.object) + " " + t.type_name + ")";
  }
  // The object is tested first so that a member without one prints "(. name)"; text_of would
  // otherwise put a "-" in its place. Bang does the same.
  std::string operator()(const Expression::Member& m) const {
    return m.object ? "(. " + text_of(m.object) + " " + m.name + ")" : "(. " + m.name + ")";
  }
  std::string operator()(const Expression::Bang& b) const {
    return b.object ? "(! " + text_of(b.object) + " " + b.name + ")" : "(! " + b.name + ")";
  }
  // Arguments are separated by blanks, not commas, so f with a and an omitted argument prints
  // "(call f a _)".
  std::string operator()(const Expression::Call& c) const {
    std::string out = "(call " + text_of(c.callee);
    for (const Argument& a : c.args) out += " " + argument_text(a);
    return out + ")";
  }
  // Parentheses have their own node and their own text, so (x) prints "(paren x)" and differs from
  // a plain x.
  std::string operator()(const Expression::Paren& p) const {
    return "(paren " + text_of(p.inner) + ")";
  }
};

// Block statements print a head followed by their bodies in braces, which recurse through text_of.
// Optional parts are mostly left out when absent, so adding a part to a node changes only the
// texts of trees that have it.
struct StatementText {
  std::string operator()(const Statement::Attribute& a) const {
    return "Attribute(" + a.name + (a.value ? ", " + text_of(a.value) : "") + ")";
  }
  std::string operator()(const Statement::Option& o) const { return "Option(" + o.text + ")"; }
  // The static flag is separate from the scope and adds to it, as in "Dim[Private static](x)".
  std::string operator()(const Statement::Dim& d) const {
    std::string out =
        std::string("Dim[") + scope_text(d.scope) + (d.is_static ? " static" : "") + "](";
    for (size_t i = 0; i < d.declarators.size(); ++i) {
      if (i) out += ", ";
      out += declarator_text(d.declarators[i]);
    }
    return out + ")";
  }
  std::string operator()(const Statement::ReDim& r) const {
    std::string out = r.preserve ? "ReDim[Preserve](" : "ReDim(";
    for (size_t i = 0; i < r.items.size(); ++i) {
      if (i) out += ", ";
      out += r.items[i].name + bounds_text(r.items[i].bounds) + optional_type(r.items[i].type);
    }
    return out + ")";
  }
  std::string operator()(const Statement::Erase& e) const {
    std::string out = "Erase(";
    for (size_t i = 0; i < e.names.size(); ++i) out += (i ? ", " : "") + e.names[i];
    return out + ")";
  }
  std::string operator()(const Statement::Open& o) const {
    return "Open(" + text_of(o.path) + ", " + text_of(o.file_number) +
           (o.append ? ", Append)" : ", Output)");
  }
  // Each separator is attached to the item before it. Item a with a semicolon and item b with a
  // comma, on file 1, give "PrintFile(1: a; b,)", so a trailing separator stays visible. Other
  // separator values print nothing.
  std::string operator()(const Statement::PrintFile& p) const {
    std::string out = "PrintFile(" + text_of(p.file_number) + ":";
    for (const PrintItem& item : p.items) {
      out += " " + text_of(item.value);
      if (item.separator == PrintSeparator::Semicolon) out += ";";
      if (item.separator == PrintSeparator::Comma) out += ",";
    }
    return out + ")";
  }
  std::string operator()(const Statement::Close& c) const {
    std::string out = "Close(";
    for (size_t i = 0; i < c.file_numbers.size(); ++i) {
      out += (i ? ", " : "") + text_of(c.file_numbers[i]);
    }
    return out + ")";
  }
  std::string operator()(const Statement::Const& c) const {
    std::string out = std::string("Const[") + scope_text(c.scope) + "](";
    for (size_t i = 0; i < c.declarators.size(); ++i) {
      if (i) out += ", ";
      const ConstDeclarator& d = c.declarators[i];
      out += d.name + optional_type(d.type) + " = " + text_of(d.value);
    }
    return out + ")";
  }
  std::string operator()(const Statement::Assign& a) const {
    // The order must match the kind enum. Let and Assign have different texts, so "Let(x, 1)" and
    // "Assign(x, 1)" are told apart.
    static const char* const kKinds[] = {"Set", "Let", "Assign"};
    return std::string(kKinds[static_cast<int>(a.kind)]) + "(" + text_of(a.target) + ", " +
           text_of(a.value) + ")";
  }
  // The head records whether the call was explicit. The colon appears only with arguments:
  // "CallStmt(f: 1, 2)" against "CallStmt(f)".
  std::string operator()(const Statement::CallStmt& c) const {
    return std::string(c.explicit_call ? "Call(" : "CallStmt(") + text_of(c.callee) +
           (c.args.empty() ? "" : ": " + arguments_text(c.args)) + ")";
  }
  // Arms are separated by " | " and the else body comes last, as in "If(c: {End} | Else: {End})".
  // The else body is tested for presence, so an empty one prints "Else: {}" and differs from
  // having none.
  std::string operator()(const Statement::If& i) const {
    std::string out = i.single_line ? "If1(" : "If(";
    for (size_t k = 0; k < i.arms.size(); ++k) {
      if (k) out += " | ";
      out += text_of(i.arms[k].condition) + ": " + text_of(i.arms[k].body);
    }
    if (i.else_body) out += " | Else: " + text_of(*i.else_body);
    return out + ")";
  }
  // Arms follow the subject in stored order, each with its own body: "Select(x) Case(1, 2){End}
  // CaseElse(){End}".
  std::string operator()(const Statement::SelectCase& s) const {
    std::string out = "Select(" + text_of(s.subject) + ")";
    for (const CaseArm& arm : s.arms) {
      out += arm.is_else ? " CaseElse(" : " Case(";
      out += conditions_text(arm.conditions) + ")" + text_of(arm.body);
    }
    return out;
  }
  // A null step is left out, so a loop without a step has three parts in the parentheses and one
  // with a step has four.
  std::string operator()(const Statement::For& f) const {
    return "For(" + text_of(f.counter) + ", " + text_of(f.start) + ", " + text_of(f.end) +
           (f.step ? ", " + text_of(f.step) : "") + ")" + text_of(f.body);
  }
  std::string operator()(const Statement::ForEach& f) const {
    return "ForEach(" + text_of(f.element) + ", " + text_of(f.collection) + ")" + text_of(f.body);
  }
  // The condition is read only when its place is not Absent; otherwise the head is "Do()". The
  // suffix keeps the two positions apart, as in "Do(Until x @Loop){End}" for a test at the bottom
  // of the loop.
  std::string operator()(const Statement::Do& d) const {
    std::string condition;
    if (d.condition_place != LoopConditionPlace::Absent) {
      condition = std::string(d.until ? "Until " : "While ") + text_of(d.condition) +
                  (d.condition_place == LoopConditionPlace::AtDo ? " @Do" : " @Loop");
    }
    return "Do(" + condition + ")" + text_of(d.body);
  }
  std::string operator()(const Statement::While& w) const {
    return "While(" + text_of(w.condition) + ")" + text_of(w.body);
  }
  std::string operator()(const Statement::With& w) const {
    return "With(" + text_of(w.object) + ")" + text_of(w.body);
  }
  std::string operator()(const Statement::Exit& e) const {
    // The order must match the enum behind `what`, whose value is the index.
    static const char* const kKinds[] = {"Sub", "Function", "Property", "For", "Do"};
    return std::string("Exit(") + kKinds[static_cast<int>(e.what)] + ")";
  }
  std::string operator()(const Statement::End&) const { return "End"; }
  // The two targets without data are tested first; the remaining one must hold a label, or
  // std::get throws. Resume follows the same pattern.
  std::string operator()(const Statement::OnError& o) const {
    if (std::holds_alternative<OnErrorTarget::GoToZero>(o.target.node)) return "OnError(GoTo 0)";
    if (std::holds_alternative<OnErrorTarget::ResumeNext>(o.target.node)) {
      return "OnError(Resume Next)";
    }
    return "OnError(GoTo " + std::get<OnErrorTarget::GoToLabel>(o.target.node).label + ")";
  }
  std::string operator()(const Statement::Resume& r) const {
    if (std::holds_alternative<ResumeTarget::Plain>(r.target.node)) return "Resume";
    if (std::holds_alternative<ResumeTarget::Next>(r.target.node)) return "Resume(Next)";
    return "Resume(" + std::get<ResumeTarget::Label>(r.target.node).label + ")";
  }
  std::string operator()(const Statement::Label& l) const { return "Label(" + l.name + ")"; }
  std::string operator()(const Statement::TypeDecl& t) const {
    std::string out = "Type(" + t.name + "){";
    for (size_t i = 0; i < t.fields.size(); ++i) out += (i ? "; " : "") + field_text(t.fields[i]);
    return out + "}";
  }
  // A member's value is printed only if it has one, so implicit values are not worked out:
  // "Enum(E){A; B = 5}".
  std::string operator()(const Statement::EnumDecl& e) const {
    std::string out = "Enum(" + e.name + "){";
    for (size_t i = 0; i < e.members.size(); ++i) {
      if (i) out += "; ";
      out += e.members[i].name;
      if (e.members[i].value) out += " = " + text_of(e.members[i].value);
    }
    return out + "}";
  }
  std::string operator()(const Statement::GoTo& g) const { return "GoTo(" + g.label + ")"; }
  // The library and alias are quoted, and the alias is omitted when absent. A private PtrSafe Sub
  // f in library k with one parameter prints as Declare[Private PtrSafe Sub](f, "k", (ByVal x)). A
  // return type brings its own leading blank.
  std::string operator()(const Statement::Declare& d) const {
    std::string out = std::string("Declare[") + scope_text(d.scope) +
                      (d.ptr_safe ? " PtrSafe" : "") + (d.is_function ? " Function](" : " Sub](") +
                      d.name + ", \"" + d.lib + "\"";
    if (d.alias) out += ", alias \"" + *d.alias + "\"";
    return out + ", " + params_text(d.params) + optional_type(d.return_type) + ")";
  }
  std::string operator()(const Statement::Event& e) const {
    return std::string("Event[") + scope_text(e.scope) + "](" + e.name + params_text(e.params) +
           ")";
  }
  std::string operator()(const Statement::RaiseEvent& r) const {
    return "RaiseEvent(" + r.name + (r.args.empty() ? "" : ": " + arguments_text(r.args)) + ")";
  }
  std::string operator()(const Statement::Implements& i) const {
    return "Implements(" + i.interface_name + ")";
  }
  std::string operator()(const Statement::Procedure& p) const {
    return "Procedure(" + text_of(p.header) + ")" + text_of(p.body);
  }
  std::string operator()(const Statement::Unsupported& u) const {
    return "Unsupported(" + u.feature + ")";
  }
  // The message becomes part of the text, so rewording it changes the output for every tree
  // holding such a node.
  std::string operator()(const Statement::SyntaxError& e) const {
    return "SyntaxError(" + e.message + ")";
  }
};

// Covers statements seen one line at a time. Block openers and closers are separate items here and
// print no body, unlike their StatementText counterparts. As with the other visitors, each
// alternative needs an overload.
struct LineText {
  // Passed through without a wrapper, so a simple statement reads the same as a line and inside a
  // tree.
  std::string operator()(const LineStatement::Simple& s) const { return text_of(s.statement); }
  std::string operator()(const LineStatement::KeywordStatement& k) const {
    return "Keyword(" + k.keyword + ": " + text_of(k.statement) + ")";
  }
  std::string operator()(const LineStatement::UnsupportedLine& u) const {
    return "UnsupportedLine(" + u.text + ")";
  }
  std::string operator()(const LineStatement::IfLine& l) const {
    return "IfLine(" + text_of(l.condition) + ")";
  }
  std::string operator()(const LineStatement::ElseIfLine& l) const {
    return "ElseIfLine(" + text_of(l.condition) + ")";
  }
  std::string operator()(const LineStatement::ElseLine&) const { return "ElseLine"; }
  std::string operator()(const LineStatement::EndIfLine&) const { return "EndIfLine"; }
  std::string operator()(const LineStatement::SelectCaseLine& l) const {
    return "SelectCaseLine(" + text_of(l.subject) + ")";
  }
  std::string operator()(const LineStatement::CaseLine& l) const {
    return "CaseLine(" + conditions_text(l.conditions) + ")";
  }
  std::string operator()(const LineStatement::CaseElseLine&) const { return "CaseElseLine"; }
  std::string operator()(const LineStatement::EndSelectLine&) const { return "EndSelectLine"; }
  std::string operator()(const LineStatement::ForLine& l) const {
    return "ForLine(" + text_of(l.counter) + ", " + text_of(l.start) + ", " + text_of(l.end) +
           (l.step ? ", " + text_of(l.step) : "") + ")";
  }
  std::string operator()(const LineStatement::ForEachLine& l) const {
    return "ForEachLine(" + text_of(l.element) + ", " + text_of(l.collection) + ")";
  }
  // A line with no names prints "NextLine()"; with several, they keep their order, as in
  // "NextLine(j, i)".
  std::string operator()(const LineStatement::NextLine& l) const {
    std::string out = "NextLine(";
    for (size_t i = 0; i < l.names.size(); ++i) out += (i ? ", " : "") + l.names[i];
    return out + ")";
  }
  std::string operator()(const LineStatement::DoLine& l) const {
    return "DoLine(" + loop_condition_text(l.condition) + ")";
  }
  std::string operator()(const LineStatement::LoopLine& l) const {
    return "LoopLine(" + loop_condition_text(l.condition) + ")";
  }
  std::string operator()(const LineStatement::WhileLine& l) const {
    return "WhileLine(" + text_of(l.condition) + ")";
  }
  std::string operator()(const LineStatement::WendLine&) const { return "WendLine"; }
  std::string operator()(const LineStatement::WithLine& l) const {
    return "WithLine(" + text_of(l.object) + ")";
  }
  std::string operator()(const LineStatement::EndWithLine&) const { return "EndWithLine"; }
  std::string operator()(const LineStatement::ProcedureLine& l) const {
    return "ProcedureLine(" + text_of(l.header) + ")";
  }
  std::string operator()(const LineStatement::EndProcedureLine& l) const {
    return "EndProcedureLine(" + l.keyword + ")";
  }
  std::string operator()(const LineStatement::TypeStart& l) const {
    return "TypeStart(" + l.name + ")";
  }
  std::string operator()(const LineStatement::EnumStart& l) const {
    return "EnumStart(" + l.name + ")";
  }
};

}  // namespace

std::string text_of(const Expression& e) { return std::visit(ExpressionText{}, e.node); }
// Accepts null and prints "-", so children can be passed on unchecked. Callers that want an absent
// child to vanish or look different test the pointer before calling.
std::string text_of(const ExprPtr& e) { return e ? text_of(*e) : "-"; }
std::string text_of(const Statement& s) { return std::visit(StatementText{}, s.node); }
// The braces are printed even for an empty body, giving "{}", and statements are separated by ";
// ".
std::string text_of(const std::vector<Statement>& body) { return "{" + join(body, "; ") + "}"; }
std::string text_of(const LineStatement& line) { return std::visit(LineText{}, line.node); }

// An outcome is either a line number or a line statement; the number is printed from its stored
// digits, not converted.
std::string text_of(const StatementOutcome& outcome) {
  if (auto* number = std::get_if<LineNumber>(&outcome)) return "LineNumber(" + number->digits + ")";
  return text_of(std::get<LineStatement>(outcome));
}

// Suffixes follow the type name in a fixed order, length before array mark: "As String * 10" or
// "As Long()".
std::string text_of(const TypeClause& type) {
  std::string out = type.is_new ? "As New " + type.type_name : "As " + type.type_name;
  if (type.fixed_length) out += " * " + text_of(type.fixed_length);
  if (type.is_array) out += "()";
  return out;
}

// Modifiers print in a fixed order whatever the source had, followed by the name, array mark, type
// and default: "Optional ByVal x As Long = 5".
std::string text_of(const Parameter& p) {
  std::string out;
  if (p.optional) out += "Optional ";
  if (p.passing == ArgPassing::ByVal) out += "ByVal ";
  if (p.passing == ArgPassing::ByRef) out += "ByRef ";
  if (p.param_array) out += "ParamArray ";
  out += p.name;
  if (p.is_array) out += "()";
  out += optional_type(p.type);
  if (p.default_value) out += " = " + text_of(p.default_value);
  return out;
}

// The kind is the table index, so the order must match the enum. A typical result is
// "Function[Private static] f(x) As Long"; the parentheses stay when there are no parameters.
std::string text_of(const ProcedureHeader& h) {
  static const char* const kKinds[] = {"Sub", "Function", "Property Get", "Property Let",
                                       "Property Set"};
  return std::string(kKinds[static_cast<int>(h.kind)]) + "[" + scope_text(h.scope) +
         (h.is_static ? " static" : "") + "] " + h.name + params_text(h.params) +
         optional_type(h.return_type);
}

// Only the first logical line is kept and the rest of the source is dropped. An empty source has
// no lines, so indexing is guarded and an empty vector is returned; a blank first line gives an
// empty vector too. The tokens can be moved out because `lines` is local and about to be
// destroyed.
std::vector<Token> first_line_tokens(std::string_view source) {
  std::vector<LogicalLine> lines = split_logical_lines(tokenize(source));
  return lines.empty() ? std::vector<Token>{} : std::move(lines[0].tokens);
}

}  // namespace slides::vba::testing
