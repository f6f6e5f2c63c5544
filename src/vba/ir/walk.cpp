/*
 * Collects pointers to the statement lists directly inside one compound statement, adds nothing
 * for other kinds, and leaves deeper levels to the caller's walk.
 */
#include "vba/ir/walk.h"

namespace slides::vba::lowering {

void append_nested_bodies(const Statement& s, std::vector<const std::vector<Statement>*>& out) {
  if (const auto* i = s.as<Statement::If>()) {
    for (const IfArm& arm : i->arms) out.push_back(&arm.body);
    // Takes the address of the list inside the optional, not of a copy, so the pointer lasts only
    // as long as the tree.
    if (i->else_body) out.push_back(&*i->else_body);
  } else if (const auto* c = s.as<Statement::SelectCase>()) {
    for (const CaseArm& arm : c->arms) out.push_back(&arm.body);
  } else if (const auto* f = s.as<Statement::For>()) {
    out.push_back(&f->body);
  } else if (const auto* e = s.as<Statement::ForEach>()) {
    out.push_back(&e->body);
  } else if (const auto* d = s.as<Statement::Do>()) {
    out.push_back(&d->body);
  } else if (const auto* w = s.as<Statement::While>()) {
    out.push_back(&w->body);
  } else if (const auto* x = s.as<Statement::With>()) {
    out.push_back(&x->body);
  }
}

}  // namespace slides::vba::lowering
