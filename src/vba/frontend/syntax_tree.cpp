// Tearing syntax trees down without recursion: a node's children are moved into
// a work list before the node dies, so each destructor call stays shallow. A
// destructor must not fail: when memory for the list runs out, the children
// left out die with their parent instead, by recursion.
#include "vba/frontend/syntax_tree.h"

#include <new>

namespace slides::vba {
namespace {

void take(ExprPtr& child, std::vector<ExprPtr>& work) {
  if (!child) return;
  try {
    work.push_back(std::move(child));
  } catch (const std::bad_alloc&) {
  }
}

// Moves every direct sub-expression of `e` into `work`.
void detach_children(Expression& e, std::vector<ExprPtr>& work) {
  if (auto* u = e.as<Expression::Unary>()) {
    take(u->operand, work);
  } else if (auto* b = e.as<Expression::Binary>()) {
    take(b->left, work);
    take(b->right, work);
  } else if (auto* t = e.as<Expression::TypeOfIs>()) {
    take(t->object, work);
  } else if (auto* m = e.as<Expression::Member>()) {
    take(m->object, work);
  } else if (auto* g = e.as<Expression::Bang>()) {
    take(g->object, work);
  } else if (auto* c = e.as<Expression::Call>()) {
    take(c->callee, work);
    for (Argument& a : c->args) take(a.value, work);
  } else if (auto* p = e.as<Expression::Paren>()) {
    take(p->inner, work);
  }
}

void take_all(std::vector<Statement>& body, std::vector<Statement>& work) {
  try {
    for (Statement& s : body) work.push_back(std::move(s));
  } catch (const std::bad_alloc&) {
    return;
  }
  body.clear();
}

// Moves every nested statement of `s` into `work`.
void detach_children(Statement& s, std::vector<Statement>& work) {
  if (auto* i = s.as<Statement::If>()) {
    for (IfArm& arm : i->arms) take_all(arm.body, work);
    if (i->else_body) take_all(*i->else_body, work);
  } else if (auto* c = s.as<Statement::SelectCase>()) {
    for (CaseArm& arm : c->arms) take_all(arm.body, work);
  } else if (auto* f = s.as<Statement::For>()) {
    take_all(f->body, work);
  } else if (auto* e = s.as<Statement::ForEach>()) {
    take_all(e->body, work);
  } else if (auto* d = s.as<Statement::Do>()) {
    take_all(d->body, work);
  } else if (auto* w = s.as<Statement::While>()) {
    take_all(w->body, work);
  } else if (auto* x = s.as<Statement::With>()) {
    take_all(x->body, work);
  } else if (auto* p = s.as<Statement::Procedure>()) {
    take_all(p->body, work);
  }
}

}  // namespace

Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&& other) noexcept {
  if (this != &other) {
    Expression old(std::move(*this));  // torn down flat by its own destructor
    node = std::move(other.node);
  }
  return *this;
}

Expression::~Expression() {
  std::vector<ExprPtr> work;
  detach_children(*this, work);
  while (!work.empty()) {
    ExprPtr next = std::move(work.back());
    work.pop_back();
    detach_children(*next, work);
  }
}

Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    Statement old(std::move(*this));
    node = std::move(other.node);
  }
  return *this;
}

Statement::~Statement() {
  std::vector<Statement> work;
  detach_children(*this, work);
  while (!work.empty()) {
    Statement next = std::move(work.back());
    work.pop_back();
    detach_children(next, work);
  }
}

}  // namespace slides::vba
